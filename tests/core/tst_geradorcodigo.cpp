// The generated-code rule of the registers, once, from tables of cases: the next
// code by each strategy, gaps, codes that are no number, the width limit, the one
// formatter, the save that moves on to the next free code (as a whole operation
// and inside a caller's transaction), the insert of a save of many records, and a
// failed read that is reported.
#include "support/TestContext.h"
#include "core/GeradorCodigo.h"
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Departments: a unique key and a unique description.
GeradorCodigo departamentos(int tentativas = 3, SeNaoNumero naoNumero = SeNaoNumero::Um)
{
    return GeradorCodigo{.tabela = "Departamento",
                         .coluna = "codigo",
                         .indice = "Departamento1",
                         .largura = 3,
                         .estrategia = ProximoPor::UltimaChave,
                         .tentativas = tentativas,
                         .naoNumero = naoNumero};
}

// Timetables: six digits, the SQL maximum.
GeradorCodigo horarios(SeNaoNumero naoNumero = SeNaoNumero::Um)
{
    return GeradorCodigo{.tabela = "Horario",
                         .coluna = "Codigo",
                         .indice = "Horario1",
                         .largura = 6,
                         .estrategia = ProximoPor::Maximo,
                         .naoNumero = naoNumero};
}

// A row of the generator's table under `codigo` (the other fields filled so that
// they stay unique).
Row linha(const GeradorCodigo &g, const QString &codigo, const QString &descricao = QString())
{
    const QString d = descricao.isEmpty() ? QStringLiteral("Item ") + codigo : descricao;
    if (g.tabela == u"Horario")
        return Row{{"Codigo", codigo}, {"Nome", d}};
    return Row{{"codigo", codigo}, {"descricao", d}};
}

void poe(TestContext &t, const GeradorCodigo &g, const QStringList &codigos)
{
    for (const QString &c : codigos)
        QVERIFY2(t.db().table(g.tabela).insert(linha(g, c)).ok(), qPrintable(c));
}

QStringList codigos(TestContext &t, const GeradorCodigo &g)
{
    QStringList l;
    auto r = t.db().table(g.tabela).rows(g.indice);
    for (const Row &row : std::as_const(r.value))
        l << row.text(g.coluna);
    return l;
}

} // namespace

class TstGeradorCodigo : public QObject {
    Q_OBJECT
private slots:
    void formata();
    void proximo();
    void grava();
    void falhaDeLeituraEhDita();
    void operacaoInteiraDesfeitaAntesDoProximoCodigo();
    void dentroDaTransacaoDeQuemChama();
    void outraEstacaoTomaOsCodigos();
    void insercaoNaTransacao();
};

void TstGeradorCodigo::formata()
{
    struct Caso {
        int largura;
        QString texto, esperado;
    };
    const Caso casos[] = {
        {3, "7", "007"},     {3, "07", "007"},     {3, "123", "123"},  {3, "", ""},
        {3, " 8 ", "008"},   {3, "1234", "1234"},  {3, "ABC", "ABC"},  {6, "9", "000009"},
        {6, "000010", "000010"}, {4, "0", "0000"},
    };
    for (const Caso &c : casos) {
        GeradorCodigo g;
        g.largura = c.largura;
        QCOMPARE(g.formata(c.texto), c.esperado);
    }
    GeradorCodigo g;
    QCOMPARE(g.formata(qint64(12)), QString("012"));
    QCOMPARE(g.maior(), qint64(999));
    QVERIFY(g.cabe(999));
    QVERIFY(!g.cabe(1000));
    QVERIFY(!g.cabe(0));
    g.largura = 6;
    QCOMPARE(g.maior(), qint64(999999));
}

void TstGeradorCodigo::proximo()
{
    struct Caso {
        const char *nome;
        GeradorCodigo g;
        QStringList guardados;
        qint64 proximo;
        QString proposta;
    };
    const Caso casos[] = {
        {"vazia", departamentos(), {}, 1, "001"},
        {"vazia, máximo", horarios(), {}, 1, "000001"},
        {"a última mais um", departamentos(), {"001", "005", "002"}, 6, "006"},
        {"máximo mais um", horarios(), {"000009", "000002"}, 10, "000010"},
        {"lacuna não é proposta", departamentos(), {"001", "003"}, 4, "004"},
        {"a última em ordem de chave", departamentos(), {"002", "01"}, 2, "002"},
        {"não número dá 1", departamentos(), {"001", "XYZ"}, 1, "001"},
        {"não número dá 1, máximo", horarios(), {"000001", "ABCDEF"}, 1, "000001"},
        {"não número passa adiante", departamentos(3, SeNaoNumero::MaiorNumero), {"001", "004", "XYZ"}, 5, "005"},
        {"não número passa adiante, máximo", horarios(SeNaoNumero::MaiorNumero), {"000007", "ABCDEF"}, 8, "000008"},
        {"negativo não é número", departamentos(), {"-5"}, 1, "001"},
        {"o último da largura", departamentos(), {"998"}, 999, "999"},
        {"largura esgotada", departamentos(), {"999"}, 1000, ""},
        {"largura esgotada, máximo", horarios(), {"999999"}, 1000000, ""},
    };
    for (const Caso &c : casos) {
        TestContext t;
        poe(t, c.g, c.guardados);
        const auto p = c.g.proximo(t.db());
        QVERIFY2(p.ok(), c.nome);
        QVERIFY2(p.value == c.proximo, qPrintable(QString("%1: %2").arg(c.nome).arg(p.value)));
        const auto s = c.g.proposta(t.db());
        QVERIFY2(s.ok(), c.nome);
        QVERIFY2(s.value == c.proposta, qPrintable(QString("%1: %2").arg(c.nome, s.value)));
    }
}

void TstGeradorCodigo::grava()
{
    const QString esgotados = "Todos os códigos de 001 a 999 já foram usados.";
    struct Caso {
        const char *nome;
        int tentativas;
        QStringList guardados;
        QString codigo, descricao;
        Desfecho desfecho;
        int erro;       // the failure's number (0: none)
        QString texto;  // the failure's text, when it is ours
        QString usado;  // the code of the last try
        QStringList depois;
    };
    const Caso casos[] = {
        {"livre", 3, {"001"}, "002", "Nova", Desfecho::Feito, 0, "", "002", {"001", "002"}},
        {"sem código toma a proposta", 3, {"001", "004"}, "", "Nova", Desfecho::Feito, 0, "", "005",
         {"001", "004", "005"}},
        {"uma lacuna livre serve", 3, {"001", "004"}, "002", "Nova", Desfecho::Feito, 0, "", "002",
         {"001", "002", "004"}},
        {"tomado passa ao próximo livre", 3, {"001", "002"}, "002", "Nova", Desfecho::Feito, 0, "", "003",
         {"001", "002", "003"}},
        {"lacuna tomada passa ao próximo", 3, {"001", "003", "005"}, "003", "Nova", Desfecho::Feito, 0, "", "006",
         {"001", "003", "005", "006"}},
        {"duplicada noutro índice para", 3, {"001"}, "002", "Item 001", Desfecho::Falhou, DbCode::DuplicateKey, "",
         "002", {"001"}},
        {"duplicada noutro índice depois da troca", 3, {"001", "002"}, "002", "Item 001", Desfecho::Falhou,
         DbCode::DuplicateKey, "", "003", {"001", "002"}},
        {"duplicada noutro índice numa lacuna fica no código", 3, {"001", "005"}, "003", "Item 001",
         Desfecho::Falhou, DbCode::DuplicateKey, "", "003", {"001", "005"}},
        {"a proposta é a recusada", 3, {"002", "01"}, "002", "Nova", Desfecho::Falhou, DbCode::DuplicateKey, "",
         "002", {"002", "01"}},
        {"uma tentativa só", 1, {"001", "002"}, "002", "Nova", Desfecho::Falhou, DbCode::DuplicateKey, "", "002",
         {"001", "002"}},
        {"esgotados sem código", 3, {"999"}, "", "Nova", Desfecho::Falhou, DbCode::Other, esgotados, "", {"999"}},
        {"esgotados depois da duplicada", 3, {"010", "999"}, "010", "Nova", Desfecho::Falhou, DbCode::Other, esgotados,
         "010", {"010", "999"}},
        {"um código abaixo dos esgotados serve", 3, {"999"}, "010", "Nova", Desfecho::Feito, 0, "", "010",
         {"010", "999"}},
    };
    for (const Caso &c : casos) {
        TestContext t;
        const GeradorCodigo g = departamentos(c.tentativas);
        poe(t, g, c.guardados);
        QString codigo = c.codigo;
        const Resultado r = g.insere(t.db(), codigo, Row{{"descricao", c.descricao}});
        QVERIFY2(r.desfecho == c.desfecho, c.nome);
        QVERIFY2(r.status.code() == c.erro, qPrintable(QString("%1: %2").arg(c.nome).arg(r.status.code())));
        if (!c.texto.isEmpty())
            QVERIFY2(r.status.text() == c.texto, c.nome);
        QVERIFY2(codigo == c.usado, qPrintable(QString("%1: %2").arg(c.nome, codigo)));
        QVERIFY2(codigos(t, g) == c.depois, qPrintable(QString("%1: %2").arg(c.nome, codigos(t, g).join(' '))));
        QCOMPARE(t.db().transactionDepth(), 0);
    }
}

void TstGeradorCodigo::falhaDeLeituraEhDita()
{
    // A table that cannot be read gives no code: the failure comes back.
    for (const GeradorCodigo &g : {departamentos(), horarios()}) {
        TestContext t;
        QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE " + g.tabela));
        const auto p = g.proximo(t.db());
        QVERIFY(!p.ok());
        QVERIFY(p.status.code() != 0);
        const auto s = g.proposta(t.db());
        QVERIFY(!s.ok());
        QCOMPARE(s.value, QString());
        // A save that must take the proposal stores nothing and says why.
        QString codigo;
        Resultado r = g.insere(t.db(), codigo, linha(g, QString()));
        QCOMPARE(r.desfecho, Desfecho::Falhou);
        QCOMPARE(r.status.code(), p.status.code());
        QCOMPARE(codigo, QString());
        // A save with a code fails on its own write, which is no duplicate.
        codigo = g.formata(qint64(5));
        r = g.insere(t.db(), codigo, linha(g, QString()));
        QCOMPARE(r.desfecho, Desfecho::Falhou);
        QVERIFY(r.status.code() != DbCode::DuplicateKey);
        QCOMPARE(codigo, g.formata(qint64(5)));
        QCOMPARE(t.db().transactionDepth(), 0);
    }
}

void TstGeradorCodigo::operacaoInteiraDesfeitaAntesDoProximoCodigo()
{
    // A save of several rows under the code: the bands are written before the
    // header, whose code was taken. The whole try is undone before the next code
    // is tried, so no band is left under the refused code.
    TestContext t;
    const GeradorCodigo g = horarios();
    poe(t, g, {"000001"});
    int tentativas = 0;
    QString codigo = "000001";
    const Resultado r = g.grava(t.db(), codigo, [&](const QString &c) {
        ++tentativas;
        Table itens = t.db().table("HorarioItens");
        const auto i = itens.insert(Row{{"Codigo", c}, {"Item", qint64(1)}, {"DOM", true}});
        if (!i.ok())
            return Resultado::falha(i.status);
        const auto h = t.db().table("Horario").insert(Row{{"Codigo", c}, {"Nome", "Novo"}});
        return h.ok() ? Resultado{} : Resultado::falha(h.status);
    });
    QVERIFY(r.feito());
    QCOMPARE(tentativas, 2);
    QCOMPARE(codigo, QString("000002"));
    QCOMPARE(codigos(t, g), (QStringList{"000001", "000002"}));
    QCOMPARE(t.db().table("HorarioItens").rows("HorarioItens1", {"000001"}).value.size(), 0);
    QCOMPARE(t.db().table("HorarioItens").rows("HorarioItens1", {"000002"}).value.size(), 1);
    QCOMPARE(t.db().transactionDepth(), 0);

    // A try refused by a rule of its own ends the save, undone.
    codigo.clear();
    const Resultado recusa = g.grava(t.db(), codigo, [&](const QString &c) {
        t.db().table("Horario").insert(Row{{"Codigo", c}, {"Nome", "Recusado"}});
        return Resultado{Desfecho::Recusado, {}};
    });
    QCOMPARE(recusa.desfecho, Desfecho::Recusado);
    QCOMPARE(codigo, QString("000003"));
    QCOMPARE(codigos(t, g), (QStringList{"000001", "000002"}));
}

void TstGeradorCodigo::dentroDaTransacaoDeQuemChama()
{
    struct Caso {
        const char *nome;
        QString codigo, descricao;
        bool grava;
        QString usado;
    };
    // Inside an open transaction: a taken code moves on through a savepoint, and a
    // failed insert leaves the caller's transaction usable, its earlier writes kept.
    const Caso casos[] = {
        {"tomado passa ao próximo", "001", "Nova", true, "003"},
        {"duplicada noutro índice", "003", "Item 001", false, "003"},
    };
    for (const Caso &c : casos) {
        TestContext t;
        const GeradorCodigo g = departamentos();
        poe(t, g, {"001", "002"});
        {
            Transaction tx(t.db());
            QVERIFY(tx.ok());
            QVERIFY(t.db().table("Aparelho").insert(Row{{"Codigo", "001"}, {"Descricao", "Antes"}}).ok());
            QString codigo = c.codigo;
            const Resultado r = g.insere(t.db(), codigo, Row{{"descricao", c.descricao}});
            QVERIFY2(r.feito() == c.grava, c.nome);
            QCOMPARE(codigo, c.usado);
            QCOMPARE(t.db().transactionDepth(), 1);
            // The caller goes on and commits.
            QVERIFY2(t.db().table("Aparelho").insert(Row{{"Codigo", "002"}, {"Descricao", "Depois"}}).ok(), c.nome);
            QVERIFY2(tx.commit().ok(), c.nome);
        }
        QCOMPARE(t.db().table("Aparelho").count().value, 2);
        QCOMPARE(codigos(t, g), c.grava ? (QStringList{"001", "002", c.usado}) : (QStringList{"001", "002"}));
    }

    // The caller's rollback undoes the record stored under the moved code too.
    TestContext t;
    const GeradorCodigo g = departamentos();
    poe(t, g, {"001"});
    {
        Transaction tx(t.db());
        QString codigo = "001";
        QVERIFY(g.insere(t.db(), codigo, Row{{"descricao", "Nova"}}).feito());
        QCOMPARE(codigo, QString("002"));
    }
    QCOMPARE(codigos(t, g), QStringList{"001"});
}

void TstGeradorCodigo::outraEstacaoTomaOsCodigos()
{
    // Another workstation stores each code just before this one does, twice: the
    // save moves on twice, and with one move allowed it stops with the duplicate.
    // A second connection writes while this one holds a transaction: PostgreSQL
    // only, since SQLite's immediate transaction keeps the other writer out.
    if (!onPostgres())
        QSKIP("two workstations share a database on PostgreSQL");
    for (int tentativas : {3, 2}) {
        TestContext t;
        auto outra = Database::open(t.dbSpec);
        QVERIFY(outra.ok());
        const GeradorCodigo g = departamentos(tentativas);
        poe(t, g, {"001"});
        int tomados = 0;
        QString codigo = "002";
        const Resultado r = g.grava(t.db(), codigo, [&](const QString &c) {
            if (tomados < 2) {
                ++tomados;
                const auto o = outra.value->table("Departamento").insert(Row{{"codigo", c}, {"descricao", "Outra " + c}});
                if (!o.ok())
                    return Resultado::falha(o.status);
            }
            const auto ins = t.db().table("Departamento").insert(Row{{"codigo", c}, {"descricao", "Nossa"}});
            return ins.ok() ? Resultado{} : Resultado::falha(ins.status);
        });
        if (tentativas == 3) {
            QVERIFY(r.feito());
            QCOMPARE(codigo, QString("004"));
            QCOMPARE(codigos(t, g), (QStringList{"001", "002", "003", "004"}));
        } else {
            QCOMPARE(r.status.code(), DbCode::DuplicateKey);
            QCOMPARE(codigo, QString("003"));
            QCOMPARE(codigos(t, g), (QStringList{"001", "002", "003"}));
        }
    }
}

void TstGeradorCodigo::insercaoNaTransacao()
{
    struct Caso {
        const char *nome;
        QString codigo, descricao;
        int tentativas;
        int erro; // 0: stored
        QString usado;
    };
    // Inside the caller's transaction, without a savepoint: a stored code is passed
    // over by the insert itself and the save moves on, at most `tentativas` tries; a
    // duplicate on another index is the failure it is.
    const Caso casos[] = {
        {"tomado passa ao próximo", "001", "Nova", 3, 0, "003"},
        {"sem código, a proposta", "", "Nova", 3, 0, "003"},
        {"tentativas esgotadas", "002", "Nova", 1, DbCode::DuplicateKey, "002"},
        {"duplicada noutro índice", "003", "Item 001", 3, DbCode::DuplicateKey, "003"},
    };
    for (const Caso &c : casos) {
        TestContext t;
        const GeradorCodigo g = departamentos(c.tentativas);
        poe(t, g, {"001", "002"});
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        const GeradorCodigo::InsercaoNaTransacao insercao = g.insercaoNaTransacao(t.db(), {"descricao"});
        QString codigo = c.codigo;
        const Resultado r = insercao.grava(codigo, {c.descricao});
        QVERIFY2(r.status.code() == c.erro, qPrintable(QString::fromUtf8(c.nome) + ": " + r.status.text()));
        QVERIFY2(r.feito() == (c.erro == 0), c.nome);
        QCOMPARE(codigo, c.usado);
        QCOMPARE(t.db().transactionDepth(), 1);
        if (c.erro != 0)
            continue;
        // The next record goes through the same statement, prepared once.
        const qint64 preparados = t.db().statementCounts().prepared;
        codigo.clear();
        QVERIFY2(insercao.grava(codigo, {"Outra"}).feito(), c.nome);
        QCOMPARE(codigo, QString("004"));
        QCOMPARE(t.db().statementCounts().prepared, preparados);
        QVERIFY2(tx.commit().ok(), c.nome);
        QCOMPARE(codigos(t, g), (QStringList{"001", "002", "003", "004"}));
    }
}

QTEST_MAIN(TstGeradorCodigo)
#include "tst_geradorcodigo.moc"
