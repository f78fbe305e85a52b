// The chart of accounts kept as a tree, without a screen: depths and dotted numbers
// through saves, moves and deletes, the refused parents, the lookup's two orders,
// and saves and deletes that fail midway leaving nothing half-written.
#include "support/TestContext.h"
#include "finance/contabil/PlanoContaRegras.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace kelmo;
using namespace kelmo::contabil;
using namespace kelmo::test;

namespace {

// Runs the rules of the account tree directly on a database: saves and moves through gravaConta,
// deletes through excluiConta, and the queries that list or measure the tree. The tests build
// their trees with grava, which also checks that each account kept the code it was given, and
// compare the whole tree as one text from arvore. Parents must be saved before their children, and
// a move must name the parent it leaves so that both families are renumbered. For the rollback
// tests falhaEm plants a trigger that makes one account's statement fail partway through the work.
void grava(TestContext &t, const QString &codigo, const QString &descricao, const QString &pai = {},
           const QString &paiAnterior = {}, bool novo = true)
{
    const GravacaoConta g = gravaConta(t.db(), Conta{codigo, descricao, pai, QStringLiteral("C")}, novo, paiAnterior);
    QVERIFY2(g.resultado.feito(), qPrintable(codigo + " " + g.resultado.status.text()));
    QCOMPARE(g.codigo, codigo);
}

// Codigo=Contabil/Nivel of every account, in code order.
QString arvore(TestContext &t)
{
    // Plain SQL, so the stored numbers and depths are seen without passing through the rules under
    // test.
    auto r = t.db().select("SELECT Codigo, Contabil, Nivel FROM PlanoConta ORDER BY Codigo");
    QStringList s;
    for (const Row &c : r.value)
        s << c.text("Codigo") + "=" + c.text("Contabil") + "/" + c.text("Nivel");
    return s.join(' ');
}

// A trigger that fails the statement of `evento` on the account `codigo`.
void falhaEm(TestContext &t, const QString &evento, const QString &codigo)
{
    // The trigger is created on the test's own connection, outside the rules, and must be planted
    // after the starting tree is saved.
    QSqlQuery q(t.db().handle());
    if (t.db().isSQLite()) {
        // ABORT undoes the failing statement but leaves the transaction open, so taking back the
        // earlier statements falls to the rules. A DELETE trigger has only OLD to look at; the
        // others use NEW.
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON PlanoConta WHEN %2.Codigo = '%3' "
                                "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                            .arg(evento, evento == "DELETE" ? "OLD" : "NEW", codigo)),
                 qPrintable(q.lastError().text()));
    } else {
        // PostgreSQL keeps the trigger's body in a function. It returns the row because a null
        // from a BEFORE trigger would silently skip the statement for every other account.
        QVERIFY2(q.exec(QString("CREATE FUNCTION falha_teste() RETURNS trigger AS $$ BEGIN "
                                "IF %1.codigo = '%2' THEN RAISE EXCEPTION 'disco cheio'; END IF; "
                                "RETURN %1; END $$ LANGUAGE plpgsql")
                            .arg(evento == "DELETE" ? "OLD" : "NEW", codigo)),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON PlanoConta FOR EACH ROW EXECUTE FUNCTION "
                                "falha_teste()")
                            .arg(evento)),
                 qPrintable(q.lastError().text()));
    }
}

} // namespace

class TstPlanoContaRegras : public QObject {
    Q_OBJECT
private slots:
    void niveisENumeros_data();
    void niveisENumeros();
    void excluiSubarvore();
    void excluiNaoApagaSoRenumera();
    void paiRecusado();
    void codigoTomadoVaiParaOProximo();
    void gravacaoQueFalhaDepoisDoRegistroNaoDeixaNada();
    void exclusaoQueFalhaNoMeioNaoApagaNada();
    void listas();
    void filhosPorConta();
};

void TstPlanoContaRegras::niveisENumeros_data()
{
    // Steps "codigo pai [paiAnterior]" saved in order, then the whole tree.
    QTest::addColumn<QStringList>("passos");
    // What arvore must give after the last step, each account as code=number/depth.
    QTest::addColumn<QString>("esperado");
    QTest::newRow("top level numbered alone") << QStringList{"0001 -", "0002 -"} << "0001=1/1 0002=2/1";
    // 0004 is the second child of 0002 and gets 2.2; 0006 below it gets 2.2.1 at depth 3.
    QTest::newRow("children and a grandchild")
        << QStringList{"0001 -", "0002 -", "0005 0001", "0003 0002", "0004 0002", "0006 0004"}
        << "0001=1/1 0002=2/1 0003=2.1/2 0004=2.2/2 0005=1.1/2 0006=2.2.1/3";
    // Ten children need two digits, so the first becomes 1.01 and the tenth 1.10. With equal
    // widths the numbers sort as text in the same order as the places.
    QTest::newRow("a family growing past nine")
        << QStringList{"0001 -", "0002 0001", "0003 0001", "0004 0001", "0005 0001", "0006 0001", "0007 0001",
                       "0008 0001", "0009 0001", "0010 0001", "0011 0001"}
        << "0001=1/1 0002=1.01/2 0003=1.02/2 0004=1.03/2 0005=1.04/2 0006=1.05/2 0007=1.06/2 0008=1.07/2 "
           "0009=1.08/2 0010=1.09/2 0011=1.10/2";
    // 0004 moves from 0002 to 0001: both families renumbered, its child's depth at
    // once, its child's number only when that family is renumbered.
    QTest::newRow("a move renumbers both families")
        << QStringList{"0001 -", "0002 -", "0003 0002", "0004 0002", "0005 0004", "0006 0005", "0004 0001 0002"}
        << "0001=1/1 0002=2/1 0003=2.1/2 0004=1.1/2 0005=2.2.1/3 0006=2.2.1.1/4";
    // 0002 becomes the second top account and 0003 rises to depth 2 at once, but keeps its old
    // number 1.1.1 because its own family was not renumbered.
    QTest::newRow("moved to the top level")
        << QStringList{"0001 -", "0002 0001", "0003 0002", "0002 - 0001"}
        << "0001=1/1 0002=2/1 0003=1.1.1/2";
    // Saved last, 0002 still gets 1.1 and pushes 0005 to 1.2 and 0006 to 1.3.
    QTest::newRow("a lower code takes its place in code order")
        << QStringList{"0001 -", "0005 0001", "0006 0001", "0002 0001"}
        << "0001=1/1 0002=1.1/2 0005=1.2/2 0006=1.3/2";
}

void TstPlanoContaRegras::niveisENumeros()
{
    QFETCH(QStringList, passos);
    QFETCH(QString, esperado);
    TestContext t;
    // The first step for a code saves it as new and a later one alters it. Saved as new twice, it
    // would be stored under the next free code.
    QSet<QString> gravadas;
    for (const QString &p : passos) {
        const QStringList c = p.split(' ');
        const QString pai = c[1] == "-" ? QString() : c[1];
        // The third word is the parent being left; a missing word and a dash both mean none.
        const QString antes = c.size() > 2 ? (c[2] == "-" ? QString() : c[2]) : QString();
        grava(t, c[0], "Conta " + c[0], pai, antes, !gravadas.contains(c[0]));
        gravadas.insert(c[0]);
        // A failed check in grava returns only from grava, so the loop has to stop by itself.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(arvore(t), esperado);
}

void TstPlanoContaRegras::excluiSubarvore()
{
    TestContext t;
    // A chain 0002, 0004, 0005, 0006 below 0001, with 0003 as a sibling and 0007 outside the
    // family.
    for (const char *p : {"0001 -", "0002 0001", "0003 0001", "0004 0002", "0005 0004", "0006 0005", "0007 -"}) {
        const QStringList c = QString(p).split(' ');
        grava(t, c[0], "Conta", c[1] == "-" ? QString() : c[1]);
    }
    QCOMPARE(temFilhos(t.db(), "0002").value, true);
    QCOMPARE(temFilhos(t.db(), "0003").value, false);
    // The whole chain below the account, without the account itself.
    QCOMPARE(descendentes(t.db(), "0002").value, (QStringList{"0004", "0005", "0006"}));
    // With true the account and everything under it are deleted. 0003 then moves from 1.2 to 1.1,
    // and 0007 keeps its number.
    QVERIFY(excluiConta(t.db(), "0002", true).feito());
    // Three generations below it gone, its family renumbered.
    QCOMPARE(arvore(t), QString("0001=1/1 0003=1.1/2 0007=2/1"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

// With false, excluiConta deletes nothing and still renumbers the account's family. The number x
// planted by SQL is the witness: it must come back as 1.1.
void TstPlanoContaRegras::excluiNaoApagaSoRenumera()
{
    TestContext t;
    grava(t, "0001", "A");
    grava(t, "0002", "B", "0001");
    QVERIFY(t.db().exec("UPDATE PlanoConta SET Contabil = 'x' WHERE Codigo = '0002'").ok());
    QVERIFY(excluiConta(t.db(), "0002", false).feito());
    QCOMPARE(arvore(t), QString("0001=1/1 0002=1.1/2"));
}

void TstPlanoContaRegras::paiRecusado()
{
    TestContext t;
    grava(t, "0001", "A");
    grava(t, "0002", "B", "0001");
    grava(t, "0003", "C", "0002");
    const QString antes = arvore(t);
    struct Caso {
        QString codigo, pai;
        RecusaConta recusa;
    };
    // In the chain 0001, 0002, 0003 a parent is refused when it is the account itself, a
    // grandchild or a child. 0099 is refused for the other reason, not being stored.
    for (const Caso &c : {Caso{"0001", "0001", RecusaConta::PaiCircular}, Caso{"0001", "0003", RecusaConta::PaiCircular},
                          Caso{"0002", "0003", RecusaConta::PaiCircular},
                          Caso{"0002", "0099", RecusaConta::PaiNaoCadastrado}}) {
        // Saved as alterations, since these codes exist and only a stored account can have
        // descendants to loop through.
        const GravacaoConta g = gravaConta(t.db(), Conta{c.codigo, "X", c.pai, "D"}, false, {});
        QCOMPARE(g.resultado.desfecho, Desfecho::Recusado);
        QCOMPARE(g.recusa, c.recusa);
    }
    QCOMPARE(arvore(t), antes);
    // A loop stored by other means: the depth walk stops.
    QVERIFY(t.db().exec("UPDATE PlanoConta SET Pai = '0003' WHERE Codigo = '0001'").ok());
    // From 0003 the walk goes to 0002, 0001 and 0003 again without meeting a top account, so the
    // limit ends it and is its result.
    QCOMPARE(nivelDaConta(t.db(), "0003").value, ProfundidadeMaxima);
    // The recalculation downwards meets the same loop and must also end, without an error.
    QVERIFY(recalculaNivel(t.db(), "0001").ok());
}

void TstPlanoContaRegras::codigoTomadoVaiParaOProximo()
{
    TestContext t;
    grava(t, "0001", "A");
    // Grava on a code taken meanwhile: stored under the next free code, handed back.
    const GravacaoConta g = gravaConta(t.db(), Conta{"0001", "B", {}, "C"}, true, {});
    QVERIFY(g.resultado.feito());
    QCOMPARE(g.codigo, QString("0002"));
    QCOMPARE(arvore(t), QString("0001=1/1 0002=2/1"));
    // The next code comes as a number, here one above the highest stored, not as four-digit text.
    QCOMPARE(proximoCodigo(t.db()).value, 3);
}

void TstPlanoContaRegras::gravacaoQueFalhaDepoisDoRegistroNaoDeixaNada()
{
    TestContext t;
    grava(t, "0001", "A");
    grava(t, "0002", "B", "0001");
    grava(t, "0003", "C", "0001");
    const QString antes = arvore(t);
    // The renumbering of the family the account joins fails on its sibling.
    falhaEm(t, "UPDATE", "0003");
    // The insert of 0004 passes the trigger, which watches only updates of 0003. The failure comes
    // afterwards, while the children of 0001 are renumbered.
    GravacaoConta g = gravaConta(t.db(), Conta{"0004", "D", "0001", "C"}, true, {});
    QCOMPARE(g.resultado.desfecho, Desfecho::Falhou);
    // The database's own message reaches the caller in the status.
    QVERIFY(g.resultado.status.text().contains("disco cheio"));
    QCOMPARE(arvore(t), antes); // the account itself is not stored either
    // A move that fails renumbering a family: the account stays where it was.
    g = gravaConta(t.db(), Conta{"0002", "B", {}, "C"}, false, "0001");
    QCOMPARE(g.resultado.desfecho, Desfecho::Falhou);
    QCOMPARE(arvore(t), antes);
    // Both failures must have closed their transactions, or the next save would run inside a
    // leftover one.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstPlanoContaRegras::exclusaoQueFalhaNoMeioNaoApagaNada()
{
    TestContext t;
    for (const char *p : {"0001 -", "0002 0001", "0003 0002", "0004 0003", "0005 0001"}) {
        const QStringList c = QString(p).split(' ');
        grava(t, c[0], "Conta", c[1] == "-" ? QString() : c[1]);
    }
    const QString antes = arvore(t);
    // The deepest family goes first; the next one fails.
    falhaEm(t, "DELETE", "0003");
    const Resultado r = excluiConta(t.db(), "0002", true);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(arvore(t), antes);
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstPlanoContaRegras::listas()
{
    TestContext t;
    // Writes to the table directly, because gravaConta would refuse 0009, whose parent is not
    // stored.
    auto poe = [&](const QString &c, const QString &d, const QString &pai, int nivel) {
        QVERIFY(t.db()
                    .table("PlanoConta")
                    .insert(Row{{"Codigo", c}, {"Descricao", d}, {"Pai", pai}, {"Tipo", "C"}, {"Nivel", qint64(nivel)}})
                    .ok());
    };
    poe("0001", "Receitas", "", 1);
    poe("0002", "Despesas", "", 1);
    poe("0003", "  Energia  ", "0002", 2); // stored blanks
    poe("0004", "Aluguel", "0002", 2);
    poe("0005", "Mensalidades", "0001", 2);
    poe("0006", "Outros", "0001", 2);
    poe("0007", "Outros", "0002", 2);
    // Longer than the 60 characters of the description column, to show where the text is cut.
    poe("0008", QString(70, 'L'), "0005", 3);
    poe("0009", "Orfa", "0099", 2); // a parent not in the table
    auto h = listaHierarquica(t.db());
    QVERIFY(h.ok());
    // Siblings in the order of the stored text: the blanks in front of Energia put it
    // first, yet they do not show.
    QStringList esperado{linhaConta("Despesas", 0, "0002"),     linhaConta("Energia", 2, "0003"),
                         linhaConta("Aluguel", 2, "0004"),      linhaConta("Outros", 2, "0007"),
                         linhaConta("Receitas", 0, "0001"),     linhaConta("Mensalidades", 2, "0005"),
                         linhaConta(QString(70, 'L'), 4, "0008"), linhaConta("Outros", 2, "0006"),
                         linhaConta("Orfa", 0, "0009")};
    // Each top account is followed by its branch. The orphan is not lost: it stands without indent
    // among the top accounts, though its stored depth is 2.
    QCOMPARE(h.value, esperado);
    for (const QString &l : h.value)
        QCOMPARE(l.size(), 67);
    // Two blanks for each level below the top: depth 3 gives 4, which leaves 56 of the 60
    // characters for the text.
    QCOMPARE(h.value[6], QString("    " + QString(56, 'L') + " - 0008"));
    // The stored blanks are trimmed before the indent of depth 2 is put in front.
    QCOMPARE(h.value[1], QString("  Energia").leftJustified(60) + " - 0003");
    QCOMPARE(codigoDaLinha(h.value[6]), QString("0008"));
    auto a = listaAlfabetica(t.db());
    QVERIFY(a.ok());
    // The alphabetical list holds every account, the orphan included, with no indent.
    QCOMPARE(a.value.size(), 9);
    QCOMPARE(a.value.first(), linhaConta("Energia", 0, "0003")); // stored with a leading blank
    QCOMPARE(codigoDaLinha(a.value.last()), QString("0001")); // Receitas
}

void TstPlanoContaRegras::filhosPorConta()
{
    TestContext t;
    grava(t, "0001", "A");
    grava(t, "0002", "B", "0001");
    grava(t, "0003", "C", "0001");
    grava(t, "0004", "D");
    auto r = t.db().select("SELECT Nivel, Filhos FROM FilhosPorConta ORDER BY Nivel");
    QVERIFY(r.ok());
    // The two top accounts make one row and the two children of 0001 the other, each counting two.
    // The order by Nivel puts the top row first.
    QCOMPARE(r.value.size(), 2);
    QCOMPARE(r.value[0].value("Filhos").toInt(), 2);
    QCOMPARE(r.value[1].value("Nivel").toInt(), 2);
    QCOMPARE(r.value[1].value("Filhos").toInt(), 2);
}

QTEST_MAIN(TstPlanoContaRegras)
#include "tst_planocontaregras.moc"
