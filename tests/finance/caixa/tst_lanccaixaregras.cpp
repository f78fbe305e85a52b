/*
 * Exercises the rules that number, store, change, delete and date the cash entries of LancCaixa.
 * Tests that need a database open their own TestContext, seed rows with poe, call the rules, then
 * read the table back with numeros, so both the returned outcome and the stored rows are checked.
 * The seeding writes past the numbering rules, which lets a test start from gaps or high numbers.
 * The date checks need no table: they pass text, reference date, level and today's date straight
 * to checaData.
 */
#include "support/TestContext.h"
#include "core/TableGateway.h"
#include "finance/caixa/LancCaixaRegras.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::caixa;
using namespace kelmo::test;

namespace {

// Stores an entry under a number the test picks, without going through gravaLancamento. A failed
// insert marks the test as failed, but QVERIFY2 returns only from this helper, so the caller still
// runs on.
void poe(TestContext &t, const QString &codigo, const char *historico = "001", qint64 centavos = 1000)
{
    Lancamento l;
    l.codigo = codigo;
    l.valor = Money::fromCents(centavos);
    l.processamento = QDate(2024, 3, 5);
    l.historico = QString::fromLatin1(historico);
    auto r = t.db().table("LancCaixa").insert(linhaDe(l));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

// Reads the codes in the order of LancCaixa1. The tests that compare whole lists expect them
// ascending, so that order matters here.
QStringList numeros(TestContext &t)
{
    QStringList out;
    auto r = t.db().table("LancCaixa").rows("LancCaixa1");
    for (const Row &row : std::as_const(r.value))
        out << row.text("codigo");
    return out;
}

// Leaves codigo unset because the save assigns it. The value is 123.45, given in cents.
Lancamento novo()
{
    Lancamento l;
    l.valor = Money::fromCents(12345);
    l.processamento = QDate(2024, 3, 5);
    l.responsavel = "001";
    l.descresponsavel = "Carlos";
    l.historico = "083";
    l.deschistorico = "Repasse";
    l.observacoes = "Pago Em Dinheiro";
    return l;
}

// A failure the database raises when a cash entry is inserted.
void injetaFalha(TestContext &t)
{
    QSqlQuery q(t.db().handle());
    // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open, so
    // rolling back is still up to the code under test.
    if (!onPostgres()) {
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON LancCaixa BEGIN SELECT RAISE(ABORT, 'falha injetada'); "
                        "END"),
                 qPrintable(q.lastError().text()));
        return;
    }
    // PostgreSQL triggers can only call a function, hence two statements here. The function needs
    // no RETURN since it raises every time.
    QVERIFY2(q.exec("CREATE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$"),
             qPrintable(q.lastError().text()));
    QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON lanccaixa FOR EACH ROW EXECUTE FUNCTION falha_injetada()"),
             qPrintable(q.lastError().text()));
}

} // namespace

// QtTest runs the private slots as tests, in the order declared. One whose name ends in _data is
// not a test but fills the table for the slot with the rest of its name, so such a pair must be
// renamed together.
class TstLancCaixaRegras : public QObject {
    Q_OBJECT
private slots:
    void numeracao_data();
    void numeracao();
    void gravaGuardaCadaCampo();
    void numeroTomadoVaiParaOProximo();
    void numeroAlemDeSeisDigitosRecusado();
    void falhaNaoGuardaNada();
    void dentroDaTransacaoDoChamador();
    void exclusaoEReuso();
    void alteracaoEscreveTudoOuNada();
    // The test itself is called data, which makes data_data its table.
    void data_data();
    void data();
    void nivelDoLogin();
};

// Each row gives the codes already stored, the starting number passed by the caller and the code
// expected. The starting number counts only while the table is empty: with 500001 stored, a cash
// book save gets 500002 and does not go back to 000001.
void TstLancCaixaRegras::numeracao_data()
{
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<qint64>("primeiro");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("empty table, cash book") << QStringList{} << PrimeiroDoCaixa << "000001";
    QTest::newRow("empty table, payables") << QStringList{} << PrimeiroDoPagamento << "500001";
    QTest::newRow("last number plus one") << QStringList{"000001", "000041"} << PrimeiroDoCaixa << "000042";
    QTest::newRow("numbered from 500001 by payables") << QStringList{"500001"} << PrimeiroDoCaixa << "500002";
    QTest::newRow("past the old 16-bit counter") << QStringList{"032767"} << PrimeiroDoCaixa << "032768";
    QTest::newRow("a gap below the last is not reused") << QStringList{"000001", "000005"} << PrimeiroDoCaixa
                                                       << "000006";
}

void TstLancCaixaRegras::numeracao()
{
    QFETCH(QStringList, existentes);
    QFETCH(qint64, primeiro);
    QFETCH(QString, gravado);
    TestContext t;
    for (const QString &c : existentes)
        poe(t, c);
    // Asking for the next number reserves nothing: the save below works it out again and must
    // arrive at the same one.
    auto p = proximoNumero(t.db(), primeiro);
    QVERIFY(p.ok());
    QCOMPARE(formataNumero(p.value), gravado);
    Lancamento l = novo();
    const Resultado r = gravaLancamento(t.db(), l, primeiro);
    QVERIFY2(r.feito(), qPrintable(r.status.text()));
    // The save writes the number it used back into the caller's entry.
    QCOMPARE(l.codigo, gravado);
    QVERIFY(numeros(t).contains(gravado));
    QCOMPARE(numeros(t).size(), existentes.size() + 1);
    // The save must close the transaction it opened, on the same connection the next caller would
    // use.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstLancCaixaRegras::gravaGuardaCadaCampo()
{
    TestContext t;
    Lancamento l = novo();
    l.codigo = "777777"; // whatever the screen showed: the save numbers it
    QVERIFY(gravaLancamento(t.db(), l).feito());
    QCOMPARE(l.codigo, QString("000001"));
    // The search takes the number as typed, without the leading zeros: "1" finds 000001.
    auto r = buscaLancamento(t.db(), "1");
    QVERIFY(r.ok() && r.value);
    const Lancamento g = lancamentoDe(*r.value);
    QCOMPARE(g.codigo, QString("000001"));
    QCOMPARE(g.valor, std::optional<Money>(Money::fromCents(12345)));
    QCOMPARE(g.processamento, QDate(2024, 3, 5));
    QCOMPARE(g.responsavel, QString("001"));
    QCOMPARE(g.descresponsavel, QString("Carlos"));
    QCOMPARE(g.historico, QString("083"));
    QCOMPARE(g.deschistorico, QString("Repasse"));
    QCOMPARE(g.observacoes, QString("Pago Em Dinheiro"));
    // The save also hands back the regId of the new row, which alteraLancamento later needs to
    // address it.
    QCOMPARE(g.regId, l.regId);
}

void TstLancCaixaRegras::numeroTomadoVaiParaOProximo()
{
    // The number worked out before another workstation stored it: the entry goes to
    // the next number, without a question.
    TestContext t;
    poe(t, "000001");
    poe(t, "000002");
    Lancamento l = novo();
    // Passes 2 as the number worked out earlier. The seeded 000002 already holds it, so the first
    // insert meets a duplicate key and the entry ends up as 000003.
    Resultado r = gravaLancamentoComo(t.db(), l, 2);
    QVERIFY2(r.feito(), qPrintable(r.status.text()));
    QCOMPARE(l.codigo, QString("000003"));
    QCOMPARE(numeros(t), (QStringList{"000001", "000002", "000003"}));

    // The tries are bounded: with one try the duplicate is the outcome.
    Lancamento m = novo();
    // Number 3 now belongs to the entry saved above, and the last argument allows a single try, so
    // the duplicate key reaches the caller.
    r = gravaLancamentoComo(t.db(), m, 3, PrimeiroDoCaixa, 1);
    QVERIFY(!r.feito());
    QCOMPARE(r.status.code(), int(DbCode::DuplicateKey));
    QCOMPARE(numeros(t).size(), 3);
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstLancCaixaRegras::numeroAlemDeSeisDigitosRecusado()
{
    TestContext t;
    // 999999 is the last number with six digits. The next would be 1000000, which cabe refuses, so
    // the save stops with its own message and stores nothing.
    poe(t, "999999");
    Lancamento l = novo();
    const Resultado r = gravaLancamento(t.db(), l);
    QVERIFY(!r.feito());
    QCOMPARE(r.status.text(), QString::fromUtf8(TextoNumeroEsgotado));
    QCOMPARE(numeros(t), QStringList{"999999"});
    QVERIFY(!cabe(1000000));
    QVERIFY(cabe(999999));
}

void TstLancCaixaRegras::falhaNaoGuardaNada()
{
    TestContext t;
    poe(t, "000001");
    // Has to come after the seeding, because from here on every insert into LancCaixa fails.
    injetaFalha(t);
    Lancamento l = novo();
    const Resultado r = gravaLancamento(t.db(), l);
    QVERIFY(!r.feito());
    // The database's own text must survive into the status; unlike a duplicate key, this error is
    // not answered by moving to another number.
    QVERIFY(r.status.text().contains("falha injetada"));
    QCOMPARE(numeros(t), QStringList{"000001"});
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstLancCaixaRegras::dentroDaTransacaoDoChamador()
{
    // The payables number their cash part from 500001 inside their payment: a save
    // that fails leaves the payment's transaction usable, one that succeeds is undone
    // with the payment.
    TestContext t;
    {
        Transaction pagamento(t.db());
        Lancamento l = novo();
        QVERIFY(gravaLancamento(t.db(), l, PrimeiroDoPagamento).feito());
        QCOMPARE(l.codigo, QString("500001"));
        // Depth 1 means the save closed its own level and left the caller's transaction open.
        QCOMPARE(t.db().transactionDepth(), 1);
    } // rolled back
    QVERIFY(numeros(t).isEmpty());
    poe(t, "000001");
    {
        Transaction pagamento(t.db());
        Lancamento l = novo();
        // Number 1 is taken and only one try is allowed, so this save fails inside the payment.
        // PostgreSQL rejects further statements in a transaction after an error until it is rolled
        // back, at least to a savepoint; the save that follows works only if the failed one undid
        // its own part.
        QVERIFY(!gravaLancamentoComo(t.db(), l, 1, PrimeiroDoPagamento, 1).feito());
        Lancamento m = novo();
        QVERIFY(gravaLancamento(t.db(), m, PrimeiroDoPagamento).feito());
        // Not 500001: the table already holds 000001, so the last number plus one applies to the
        // payables too.
        QCOMPARE(m.codigo, QString("000002"));
        QVERIFY(pagamento.commit().ok());
    }
    QCOMPARE(numeros(t), (QStringList{"000001", "000002"}));
}

void TstLancCaixaRegras::exclusaoEReuso()
{
    TestContext t;
    for (const char *c : {"000001", "000002", "000003"})
        poe(t, c);
    // Deletion takes the typed number as well, padded or not, and reports a missing one as
    // NaoEncontrado.
    QCOMPARE(excluiLancamento(t.db(), "3").desfecho, Desfecho::Feito);
    QCOMPARE(excluiLancamento(t.db(), "1").desfecho, Desfecho::Feito);
    QCOMPARE(excluiLancamento(t.db(), "000009").desfecho, Desfecho::NaoEncontrado);
    // The highest deleted is the next again; a lower one is not reused.
    QCOMPARE(proximoNumero(t.db()).value, qint64(3));
    QCOMPARE(numeros(t), QStringList{"000002"});
}

void TstLancCaixaRegras::alteracaoEscreveTudoOuNada()
{
    TestContext t;
    Lancamento l = novo();
    QVERIFY(gravaLancamento(t.db(), l).feito());
    // The copy keeps the code and regId of the saved entry; only the fields a user may edit
    // change.
    Lancamento m = l;
    m.valor = Money::fromCents(50);
    m.processamento = QDate(2024, 3, 1);
    m.responsavel = "002";
    m.descresponsavel = "Dora";
    m.historico = "026";
    m.deschistorico = "Suprimento";
    m.observacoes = "Outra";
    QVERIFY(alteraLancamento(t.ctx, l.regId, m).ok());
    const Lancamento g = lancamentoDe(*buscaLancamento(t.db(), l.codigo).value);
    QCOMPARE(g.valor, m.valor);
    QCOMPARE(g.processamento, m.processamento);
    // Joined so that one comparison covers five text fields.
    QCOMPARE(g.responsavel + g.descresponsavel + g.historico + g.deschistorico + g.observacoes,
             QString("002Dora026SuprimentoOutra"));
    // Deleted by another workstation meanwhile: the deleted-record error, nothing written.
    QVERIFY(excluiLancamento(t.db(), l.codigo).feito());
    const DbStatus st = alteraLancamento(t.ctx, l.regId, m);
    QCOMPARE(st.code(), int(DbCode::RecordDeleted));
    // An empty table shows that the change did not insert the deleted entry again.
    QVERIFY(numeros(t).isEmpty());
}

// The reference is the date an entry may keep: today for a new entry, the stored date for an
// existing one. Messages are compared word for word, so a new wording in the rules must be
// repeated here.
void TstLancCaixaRegras::data_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<bool>("vaziaRecusada");
    QTest::addColumn<QString>("resultado"); // the completed text, or the message
    const QString invalida = QString::fromUtf8(TextoDataInvalida);
    // Must stay the same day as the date passed as today in data().
    const QString hoje = "05/03/2024";
    const QString deHoje = "Data inválida. Seu nível não permite digitar um data diferente de hoje.";
    const QString armazenada = "Data inválida. Seu nível não permite digitar um data diferente da armazenada.";
    QTest::newRow("empty box passes") << "__/__/____" << hoje << "3" << false << "__/__/____";
    QTest::newRow("empty box refused by the save") << "__/__/____" << hoje << "1" << true << invalida;
    // The year is completed before the level is checked: 26 becomes 2026, which equals the
    // reference, so even level 3 passes.
    QTest::newRow("two-digit year") << "25/12/26__" << "25/12/2026" << "3" << false << "25/12/2026";
    QTest::newRow("two-digit year, other century") << "25/12/95__" << hoje << "1" << false << "25/12/1995";
    QTest::newRow("no such day, any level") << "31/02/2026" << hoje << "1" << false << invalida;
    QTest::newRow("half typed") << "25/1_/____" << hoje << "1" << false << invalida;
    QTest::newRow("level 1 may re-date") << "01/01/2020" << hoje << "1" << false << "01/01/2020";
    QTest::newRow("new entry dated yesterday, level 2") << "04/03/2024" << hoje << "2" << false << deHoje;
    QTest::newRow("new entry dated today, level 3") << "05/03/2024" << hoje << "3" << false << "05/03/2024";
    // The reference differs from today, so the refusal speaks of the stored date. The next row
    // shows that moving such an entry to today is refused as well.
    QTest::newRow("stored entry re-dated, level 2") << "02/03/2024" << "01/03/2024" << "2" << false << armazenada;
    QTest::newRow("stored entry to today, level 3") << "05/03/2024" << "01/03/2024" << "3" << false << armazenada;
    QTest::newRow("stored date typed again") << "01/03/2024" << "01/03/2024" << "2" << false << "01/03/2024";
    QTest::newRow("no reference: today") << "05/03/2024" << "" << "2" << false << "05/03/2024";
}

void TstLancCaixaRegras::data()
{
    QFETCH(QString, texto);
    QFETCH(QString, referencia);
    QFETCH(QString, nivel);
    QFETCH(bool, vaziaRecusada);
    QFETCH(QString, resultado);
    // Today is passed in and not read from the clock, so the rows give the same result on any day.
    const ChecagemData c = checaData(texto, referencia, nivel, QDate(2024, 3, 5), vaziaRecusada);
    QCOMPARE(c.aceita ? c.texto : c.mensagem, resultado);
}

void TstLancCaixaRegras::nivelDoLogin()
{
    // A manager's authorisation for another operation does not re-date entries.
    TestContext t;
    // NivelUsuario stays at 1 throughout. It decides until a login is recorded; after that
    // nivelLogin wins, and the answer becomes 3.
    t.ctx.st.NivelUsuario = "1";
    QCOMPARE(nivelDoUsuario(t.ctx), QString("1"));
    t.ctx.st.logado = true;
    t.ctx.st.nivelLogin = "3";
    QCOMPARE(nivelDoUsuario(t.ctx), QString("3"));
}

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TstLancCaixaRegras)
#include "tst_lanccaixaregras.moc"
