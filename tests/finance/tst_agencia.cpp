// The agency register's rules: the pair of bank and agency number as the key (the
// number taken exactly as typed), the thirteen fields with their empty masks, the
// refusals, a failed write, and the agency lookup's lines and cut.
#include "support/TestContext.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "ui/patterns/LookupDialog.h"
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Only bank, number, name, descbanco and cidade are filled; the phones, fax, cep and address stay
// unset, so the save sees them as empty. The descbanco is "BB" whatever bank is passed, "002"
// included.
bancos::Agencia agencia(const QString &banco, const QString &numero, const QString &nome)
{
    bancos::Agencia a;
    a.codigo = banco;
    a.descbanco = QStringLiteral("BB");
    a.agencia = numero;
    a.nome = nome;
    a.cidade = QStringLiteral("Campinas");
    return a;
}

// Counts the whole table, not one bank's agencies, so an expected number must include each row the
// test has saved.
int quantas(TestContext &t)
{
    return t.db().table("agencia").count().value;
}

} // namespace

// Each test that touches the database builds its own TestContext and counts from an empty table,
// so the slots do not depend on their order. corteDaLinha works on plain text and needs none.
class TstAgencia : public QObject {
    Q_OBJECT
private slots:
    void gravaComMascarasVazias();
    void numeroComEsemZeroSaoDuas();
    void parJaGravadoRecusado();
    void alteraEExclui();
    void falhaNoMeioNaoGrava();
    void linhasDaPesquisa();
    void corteDaLinha_data();
    void corteDaLinha();
};

void TstAgencia::gravaComMascarasVazias()
{
    TestContext t;
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "1234", "Centro")).feito());
    auto r = bancos::buscaAgencia(t.ctx, "001", "1234");
    // Two separate conditions: ok() says the query ran, while an empty value means no such agency.
    // Both must hold before the row is dereferenced.
    QVERIFY(r.ok() && r.value);
    const Row &row = *r.value;
    // An empty field with a mask is stored as the mask itself, not as empty text, so the
    // comparison needs each underscore and dot in place.
    QCOMPARE(row.text("cep"), QString("0__.___-___"));
    for (const char *f : {"telefone", "telefone1", "telefone2", "telefone3"})
        QCOMPARE(row.text(f), QString("(__)____-____"));
    QCOMPARE(row.text("fax"), QString("(__)____-____"));
    QCOMPARE(row.text("descbanco"), QString("BB"));
    // The address has no mask, so left unset it reads back empty.
    QCOMPARE(row.text("endereco"), QString());
}

void TstAgencia::numeroComEsemZeroSaoDuas()
{
    TestContext t;
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "0123", "Com Zero")).feito());
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "123", "Sem Zero")).feito());
    // "0123" and "123" under bank 001 are two different keys: the second save is accepted, and
    // each search below must return its own name.
    QCOMPARE(quantas(t), 2);
    QCOMPARE(bancos::buscaAgencia(t.ctx, "001", "0123").value->text("nome"), QString("Com Zero"));
    QCOMPARE(bancos::buscaAgencia(t.ctx, "001", "123").value->text("nome"), QString("Sem Zero"));
    // Number 123 exists, but under bank 001; the bank is half of the key, so bank 002 finds
    // nothing.
    QVERIFY(!bancos::buscaAgencia(t.ctx, "002", "123").value);
}

void TstAgencia::parJaGravadoRecusado()
{
    TestContext t;
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "1234", "Centro")).feito());
    // The name differs but the pair is the same, and the pair alone decides the refusal.
    QCOMPARE(bancos::gravaAgencia(t.ctx, agencia("001", "1234", "Outra")).desfecho, Desfecho::Recusado);
    QCOMPARE(quantas(t), 1);
    // A refusal must also close the transaction in which the existence check ran.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstAgencia::alteraEExclui()
{
    TestContext t;
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "1234", "Centro")).feito());
    // The pair is left as saved because the alteration finds its row by it; only the name and one
    // phone change.
    bancos::Agencia a = agencia("001", "1234", "Centro Novo");
    a.telefone1 = "(19)3232-1111";
    QVERIFY(bancos::alteraAgencia(t.ctx, a).feito());
    auto r = bancos::buscaAgencia(t.ctx, "001", "1234");
    QCOMPARE(r.value->text("nome"), QString("Centro Novo"));
    QCOMPARE(r.value->text("telefone1"), QString("(19)3232-1111"));
    // Altering or deleting an absent pair gives NaoEncontrado and leaves the stored row alone; the
    // delete of 1234 further down still finds it.
    QCOMPARE(bancos::alteraAgencia(t.ctx, agencia("001", "999", "X")).desfecho, Desfecho::NaoEncontrado);
    QCOMPARE(bancos::excluiAgencia(t.ctx, "001", "999").desfecho, Desfecho::NaoEncontrado);
    QVERIFY(bancos::excluiAgencia(t.ctx, "001", "1234").feito());
    QCOMPARE(quantas(t), 0);
}

void TstAgencia::falhaNoMeioNaoGrava()
{
    // The insert fails after the existence check inside the same transaction:
    // nothing is stored and no transaction is left open.
    TestContext t;
    // Runs on the test database's own connection, so the trigger sits on the very table the save
    // will write to.
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        // PostgreSQL triggers can only call a function, so that is created first. SQLite takes the
        // RAISE in the trigger body.
        QVERIFY2(q.exec("CREATE FUNCTION falha_ag() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON agencia FOR EACH ROW EXECUTE FUNCTION falha_ag()"),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON agencia BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"),
                 qPrintable(q.lastError().text()));
    }
    // The trigger fires on INSERT only: the existence check passes and the failure comes at the
    // write.
    const Resultado r = bancos::gravaAgencia(t.ctx, agencia("001", "1234", "Centro"));
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    // The database's own message must survive into the result's status.
    QVERIFY(r.status.text().contains("disco cheio"));
    QCOMPARE(quantas(t), 0);
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstAgencia::linhasDaPesquisa()
{
    TestContext t;
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "0123", "Uma Agência De Nome Bem Comprido")).feito());
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("001", "55", "Centro")).feito());
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("002", "77", "Outro Banco")).feito());
    // Bank "1" is not zero-filled to "001", so this agency must stay out of the list for bank 001.
    QVERIFY(bancos::gravaAgencia(t.ctx, agencia("1", "88", "Sem Zeros")).feito());
    // The lookup takes its bank from the shared state, so this is set before the dialog is made.
    t.ctx.st.CodBanco = "001";
    const FormFactory *f = FormRegistry::instance().find("PesquisaAgencia");
    QVERIFY(f);
    // The factory gets no parent, so the unique_ptr is the only owner. The cast gives null if the
    // form is of another class, which the next check catches.
    std::unique_ptr<LookupDialog> d(qobject_cast<LookupDialog *>((*f)(t.ctx, nullptr)));
    QVERIFY(d);
    d->show();
    QCoreApplication::processEvents();
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QCOMPARE(d->lista()->objectName(), QString("CmbAgencia"));
    // The expected lines are in name order, not in the order saved: Centro comes first though 0123
    // was stored before it.
    ListaLinhas *l = d->lista()->lista();
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->linha(i);
    // Only the bank's agencies, compared as stored; names cut at 25 characters.
    QCOMPARE(linhas, (QStringList{"Centro                    - 55", "Uma Agência De Nome Bem C - 0123"}));
    // Cleared first, so that the 0123 read below can only come from choosing the second line.
    t.ctx.st.CodAgencia.clear();
    d->lista()->setCurrentIndex(1);
    QCOMPARE(t.ctx.st.CodAgencia, QString("0123"));
    QCOMPARE(t.ctx.st.CodBanco, QString("001")); // the caller's business
}

void TstAgencia::corteDaLinha_data()
{
    // The name takes 25 characters and " - " three more, so the number starts at the 29th.
    // "Centro" ends before that and gives an empty number; the eleven digits of the long line are
    // cut to ten, 1234567890.
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("agencia");
    QTest::newRow("curta") << "Centro" << "";
    QTest::newRow("sem número") << "Centro                    - " << "";
    QTest::newRow("normal") << "Centro                    - 55" << "55";
    QTest::newRow("longa") << "Centro                    - 12345678901" << "1234567890";
}

void TstAgencia::corteDaLinha()
{
    QFETCH(QString, linha);
    QFETCH(QString, agencia);
    QCOMPARE(bancos::agenciaDaLinha(linha), agencia);
}

QTEST_MAIN(TstAgencia)
#include "tst_agencia.moc"
