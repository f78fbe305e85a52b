// The rules of the two bank-account registers: what each variant stores on save and
// on alteration, the boxes each requires and its wording, the refusals, the entry
// test with blanks, failures midway, and the lines, filters and cuts of the two
// account lookups.
#include "support/TestContext.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using contas::Variante;

// Lets the variant travel through QVariant, which is how addColumn and QFETCH carry a column of a
// data table. The macro specialises a Qt template, so it has to stay outside every namespace and
// name the type in full.
Q_DECLARE_METATYPE(kelmo::contas::Variante)

namespace {

// Builds an account with the money boxes filled as a form would show them. The two opening
// balances differ, 1.000,00 and 1.500,00, so a save that mixed up their columns would show in the
// expected lists. Tests change only the boxes they are about.
contas::Conta conta(const QString &banco, const QString &agencia, const QString &numero)
{
    contas::Conta c;
    c.codigo = banco;
    c.descbanco = QStringLiteral("BB");
    c.agencia = agencia;
    c.descagencia = QStringLiteral("Centro");
    c.conta = numero;
    c.correntista = QStringLiteral("Academia Forma");
    c.limitec = QStringLiteral("1.000,00");
    c.limitet = QStringLiteral("250,50");
    c.saldoinicial = QStringLiteral("1.000,00");
    c.saldocinicial = QStringLiteral("1.500,00");
    c.totalcredito = QStringLiteral("0,00");
    c.totaldebito = QStringLiteral("0,00");
    c.balancofinal = true;
    return c;
}

// Gives back an empty Row both when the read fails and when the account is not there, so a caller
// cannot tell the two apart. The row is returned by value and stays usable after later writes, but
// it does not follow them: read again after each change.
Row guardada(TestContext &t, const QString &banco, const QString &agencia, const QString &numero)
{
    auto r = contas::buscaConta(t.ctx, banco, agencia, numero);
    if (!r.ok() || !r.value)
        return Row();
    return *r.value;
}

// Keeps no value apart from zero: a null or empty column gives the word Null, a stored zero goes
// through formataValor and gives 0,00. The expected lists are written with these same two forms.
QString dinheiro(const Row &r, const char *coluna)
{
    const Value v = r.value(QString::fromLatin1(coluna));
    return v.isNullOrEmpty() ? QStringLiteral("Null") : contas::formataValor(v);
}

// Writes the posting straight to its table, so blanks around the agency or account go in just as
// the caller passed them. QVERIFY2 leaves only this helper when the insert fails; the calling test
// records the failure but goes on.
void lancamento(TestContext &t, const QString &banco, const QString &agencia, const QString &numero)
{
    auto r = t.db().table("LancContaCorrente")
                 .insert(Row{{"banco", banco}, {"agencia", agencia}, {"conta", numero}, {"historico", "001"},
                             {"documento", "1"}, {"valor", Value(Money::fromUnits(10))}, {"conciliacao", "N"},
                             {"controle", ""}});
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

// A trigger that makes every write of the kind fail with "disco cheio".
void falhaAo(TestContext &t, const char *quando)
{
    // The event name is pasted into the statement because CREATE TRIGGER takes no bound parameter
    // there. Callers pass INSERT, UPDATE or DELETE.
    QSqlQuery q(t.db().handle());
    // PostgreSQL wants the trigger body in a function of its own, created first; the other branch,
    // in SQLite's syntax, holds the body inside the trigger.
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE OR REPLACE FUNCTION falha_cc() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                        "'disco cheio'; END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        // FOR EACH ROW fires only when a row is really touched. An UPDATE or DELETE that matches
        // nothing would pass without an error, so those cases need an account already stored.
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON ContaCorrente FOR EACH ROW EXECUTE "
                                       "FUNCTION falha_cc()")
                            .arg(QLatin1String(quando))),
                 qPrintable(q.lastError().text()));
    } else {
        // ABORT undoes the failing statement but leaves the surrounding transaction open, so the
        // rollback is still up to the code under test.
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON ContaCorrente BEGIN SELECT RAISE(ABORT, "
                                       "'disco cheio'); END")
                            .arg(QLatin1String(quando))),
                 qPrintable(q.lastError().text()));
    }
}

} // namespace

// Qt Test runs the slots in the order declared, and a slot with a _data partner once for each row
// of it. Each test that uses the database builds its own TestContext, so nothing stored by one row
// or slot may be counted on by another. Most tests drive the contas functions and then read the
// table back; where a state must exist without the checks of gravaConta, they insert the result of
// linhaNova directly. A failed QVERIFY or QCOMPARE ends the slot at that point.
class TstContaCorrenteRegras : public QObject {
    Q_OBJECT
private slots:
    void valores_data();
    void valores();
    void gravaPorVariante_data();
    void gravaPorVariante();
    void alteraPorVariante_data();
    void alteraPorVariante();
    void exigidosEPalavras_data();
    void exigidosEPalavras();
    void jaGravadaRecusada();
    void chaveUnicaRecusaAOutraEstacao();
    void alteracaoComparaBancoEAgencia_data();
    void alteracaoComparaBancoEAgencia();
    void alteracaoNaoAchada();
    void falhaNoMeioNaoGrava_data();
    void falhaNoMeioNaoGrava();
    void lancamentosComBrancos_data();
    void lancamentosComBrancos();
    void excluiReleDentro();
    void pesquisaConta();
    void pesquisaContaCorrente();
    void cortes_data();
    void cortes();
};

// The dot groups thousands and the comma marks decimals: 1500,5 becomes 1.500,50. The already
// formatted 1.500,00 must come back unchanged, so pressing Enter twice on a box does not alter the
// amount.
void TstContaCorrenteRegras::valores_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("aoEnter");
    QTest::newRow("vazio") << "" << "0,00";
    QTest::newRow("inteiro") << "1500" << "1.500,00";
    QTest::newRow("decimal") << "1500,5" << "1.500,50";
    QTest::newRow("formatado") << "1.500,00" << "1.500,00";
    QTest::newRow("milhões") << "1234567,8" << "1.234.567,80";
    QTest::newRow("negativo") << "-5" << "-5,00";
}

void TstContaCorrenteRegras::valores()
{
    QFETCH(QString, texto);
    QFETCH(QString, aoEnter);
    QCOMPARE(contas::valorAoEnter(texto), aoEnter);
    // The two conversions treat an empty box differently: valorAoEnter shows 0,00, while valorDe
    // gives null. That null is what lets an account be stored with no limit instead of a limit of
    // zero.
    QVERIFY(contas::valorDe(QString()).isNull());
    QCOMPARE(contas::saldoNegativo(contas::valorDe("-0,50")), true);
    QCOMPARE(contas::saldoNegativo(contas::valorDe("0,00")), false);
    // No value counts as not negative, just as zero does; only an amount below zero, such as
    // -0,50, answers true.
    QCOMPARE(contas::saldoNegativo(Value::null()), false);
}

// Both rows start from the same filled account. The first variant keeps the limits but stores 0,00
// as opening book balance, although 1.000,00 was given; the second keeps that 1.000,00 and stores
// no limits. In both, each running balance starts equal to its opening one: 1.500,00 goes to
// saldocinicial and saldocatual alike.
void TstContaCorrenteRegras::gravaPorVariante_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<QStringList>("esperado"); // column=value, amounts formatted, Null for none
    QTest::newRow("principal") << Variante::Principal
                               << QStringList{"limitec=1.000,00", "limitet=250,50", "saldoinicial=0,00",
                                              "saldoatual=0,00", "saldocinicial=1.500,00", "saldocatual=1.500,00",
                                              "totalcredito=0,00", "totaldebito=0,00"};
    QTest::newRow("segunda") << Variante::Segunda
                             << QStringList{"limitec=Null", "limitet=Null", "saldoinicial=1.000,00",
                                            "saldoatual=1.000,00", "saldocinicial=1.500,00", "saldocatual=1.500,00",
                                            "totalcredito=0,00", "totaldebito=0,00"};
}

void TstContaCorrenteRegras::gravaPorVariante()
{
    QFETCH(Variante, variante);
    QFETCH(QStringList, esperado);
    TestContext t;
    QVERIFY(contas::gravaConta(t.ctx, conta("001", "1234", "55.1"), variante).feito());
    const Row r = guardada(t, "001", "1234", "55.1");
    QCOMPARE(r.text("correntista"), QString("Academia Forma"));
    QCOMPARE(r.text("descbanco"), QString("BB"));
    QCOMPARE(r.text("descagencia"), QString("Centro"));
    QVERIFY(r.yes("balancofinal"));
    QStringList obtido;
    // The column name is the part before the equals sign: limitec=1.000,00 gives limitec. The
    // obtained list is built in the order of the expected one, so a single comparison covers all
    // columns and reports the first pair that differs.
    for (const QString &e : esperado) {
        const QString coluna = e.section('=', 0, 0);
        // The temporary made by toLatin1 lives until the end of this statement, so the pointer is
        // valid throughout the call. Storing constData in a variable first would leave it
        // dangling.
        obtido << coluna + '=' + dinheiro(r, coluna.toLatin1().constData());
    }
    QCOMPARE(obtido, esperado);

    // An empty limit stores no value.
    contas::Conta semLimite = conta("001", "1234", "77");
    semLimite.limitec.clear();
    // Number 77 is not stored yet in this context; reusing 55.1 would be refused as an account
    // already there.
    QVERIFY(contas::gravaConta(t.ctx, semLimite, Variante::Principal).feito());
    QCOMPARE(dinheiro(guardada(t, "001", "1234", "77"), "limitec"), QString("Null"));
}

// The first variant takes the typed limits and puts saldoinicial back to 0,00. The second leaves
// the stored limits alone, 1.000,00 and 250,50 despite the typed 2.000,00 and 300,00, and has
// 1.000,00 as opening book balance.
void TstContaCorrenteRegras::alteraPorVariante_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<QStringList>("esperado");
    // The postings moved the running balances after the account was shown: the
    // alteration leaves them as the postings set them.
    QTest::newRow("principal") << Variante::Principal
                               << QStringList{"limitec=2.000,00", "limitet=300,00", "saldoinicial=0,00",
                                              "saldoatual=70,00", "saldocinicial=1.500,00", "saldocatual=90,00",
                                              "totalcredito=100,00", "totaldebito=30,00"};
    QTest::newRow("segunda") << Variante::Segunda
                             << QStringList{"limitec=1.000,00", "limitet=250,50", "saldoinicial=1.000,00",
                                            "saldoatual=70,00", "saldocinicial=1.500,00", "saldocatual=90,00",
                                            "totalcredito=100,00", "totaldebito=30,00"};
}

void TstContaCorrenteRegras::alteraPorVariante()
{
    QFETCH(Variante, variante);
    QFETCH(QStringList, esperado);
    TestContext t;
    // Saved with the first variant whichever one alters it afterwards. That is why the second row
    // expects limits in the table: they come from this save.
    QVERIFY(contas::gravaConta(t.ctx, conta("001", "1234", "55"), Variante::Principal).feito());
    // A posting elsewhere, and an opening book balance the second form once wrote.
    auto antes = guardada(t, "001", "1234", "55");
    // Writes by record id, past the contas rules, to put the row in a state that saving alone does
    // not produce. The values 70, 90, 100 and 30 all differ, so a column overwritten or swapped by
    // the alteration would be noticed.
    QVERIFY(t.db().table("ContaCorrente")
                .update(antes.regId(), Row{{"saldoatual", Value(Money::fromUnits(70))},
                                           {"saldocatual", Value(Money::fromUnits(90))},
                                           {"totalcredito", Value(Money::fromUnits(100))},
                                           {"totaldebito", Value(Money::fromUnits(30))},
                                           {"saldoinicial", Value(Money::fromUnits(1000))}})
                .ok());
    contas::Conta c = conta("001", "1234", "55");
    c.correntista = "Academia Forma Ltda";
    c.limitec = "2.000,00";
    c.limitet = "300,00";
    c.totalcredito = "999,00"; // what the labels showed: never written back
    c.totaldebito = "-999,00";
    c.balancofinal = false;
    const contas::Alteracao a = contas::alteraConta(t.ctx, c, variante);
    QVERIFY(a.resultado.feito());
    const Row r = guardada(t, "001", "1234", "55");
    QCOMPARE(r.text("correntista"), QString("Academia Forma Ltda"));
    QVERIFY(!r.yes("balancofinal"));
    QStringList obtido;
    for (const QString &e : esperado) {
        const QString coluna = e.section('=', 0, 0);
        obtido << coluna + '=' + dinheiro(r, coluna.toLatin1().constData());
    }
    QCOMPARE(obtido, esperado);
    // Depth zero means the alteration closed the transaction it worked in. One left open would
    // hold the changes uncommitted and swallow later writes.
    QCOMPARE(t.db().transactionDepth(), 0);
}

// The order of the boxes is part of what is tested. The second variant adds TxtSaldoInicial, and
// it comes before TxtSaldoCInicial, not at the end.
void TstContaCorrenteRegras::exigidosEPalavras_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<QStringList>("grava");
    QTest::addColumn<QString>("atencao");
    QTest::newRow("principal") << Variante::Principal
                               << QStringList{"TxtBanco", "TxtAgencia", "TxtConta", "TxtCorrentista",
                                              "TxtSaldoCInicial"}
                               << "Atenção!!!";
    QTest::newRow("segunda") << Variante::Segunda
                             << QStringList{"TxtBanco", "TxtAgencia", "TxtConta", "TxtCorrentista", "TxtSaldoInicial",
                                            "TxtSaldoCInicial"}
                             << "ATENÇÃO!!!";
}

void TstContaCorrenteRegras::exigidosEPalavras()
{
    QFETCH(Variante, variante);
    QFETCH(QStringList, grava);
    QFETCH(QString, atencao);
    QStringList caixas;
    for (const contas::Exigido &e : contas::exigidosGrava(variante))
        caixas << e.caixa;
    QCOMPARE(caixas, grava);
    caixas.clear();
    for (const contas::Exigido &e : contas::exigidosAltera(variante))
        caixas << e.caixa;
    // An alteration requires only the first four boxes: bank, agency, account and holder. The
    // opening balances, from index 4 on, are required on saving but not here, so a new required
    // box placed among the first four changes both lists.
    QCOMPARE(caixas, grava.mid(0, 4));
    const auto exigidos = contas::exigidosGrava(variante);
    QCOMPARE(exigidos[0].mensagem, QString("O campo de nome do banco não deve ficar vazio."));
    QCOMPARE(exigidos[3].mensagem, QString("O campo do nome do correntista não deve ficar vazio."));
    // Taken from the end because its index depends on the variant: 4 in the first, 5 in the
    // second. Index 4 of the second is the opening book balance, checked just below.
    QCOMPARE(exigidos.last().mensagem,
             QString("O campo refente ao saldo conciliado inicial não pode ficar vazio."));
    if (variante == Variante::Segunda)
        QCOMPARE(exigidos[4].mensagem, QString("O campo refente ao saldo inicial não pode ficar vazio."));

    const contas::Textos &x = contas::textos(variante);
    // Each of these messages opens with the attention word of its own variant and one space, and
    // the two variants differ in case. The full texts that follow are compared letter by letter,
    // so any rewording must be made here too.
    for (const QString &s : {x.jaCadastrada, x.codigoDeOutra, x.movimentacao, x.bancoNaoCadastrado,
                             x.agenciaNaoCadastrada, x.erroGravacao})
        QVERIFY2(s.startsWith(atencao + ' '), qPrintable(s));
    QCOMPARE(x.jaCadastrada, atencao + " Você esta tentando gravar uma conta já cadastrado no sistema com o mesmo nº "
                                       "do banco e de agência. VERIFIQUE!!!");
    QCOMPARE(x.bancoNaoCadastrado, atencao + " Este banco não está cadastro. Deseja cadastrar?");
    QCOMPARE(x.agenciaNaoCadastrada, atencao + " Esta agência não está cadastra. Deseja cadastrar?");
}

// An account is identified by bank, agency and number together, whichever variant saved it: a row
// stored by the first is refused to the second as well. A refusal must leave the stored holder
// untouched, not replace it with the new one.
void TstContaCorrenteRegras::jaGravadaRecusada()
{
    TestContext t;
    QVERIFY(contas::gravaConta(t.ctx, conta("001", "1234", "55"), Variante::Principal).feito());
    contas::Conta outra = conta("001", "1234", "55");
    outra.correntista = "Outro";
    for (Variante v : {Variante::Principal, Variante::Segunda})
        QCOMPARE(contas::gravaConta(t.ctx, outra, v).desfecho, Desfecho::Recusado);
    QCOMPARE(guardada(t, "001", "1234", "55").text("correntista"), QString("Academia Forma"));
    QCOMPARE(t.db().table("ContaCorrente").count().value, 1);
    // Agency and account are taken as typed: 0123 is not 123.
    QVERIFY(contas::gravaConta(t.ctx, conta("001", "01234", "55"), Variante::Principal).feito());
    // Only the leading zero of the number differs here, and only that of the agency in the save
    // before. Both are new accounts, so any normalising of these boxes would turn them into
    // refusals.
    QVERIFY(contas::gravaConta(t.ctx, conta("001", "1234", "055"), Variante::Principal).feito());
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstContaCorrenteRegras::chaveUnicaRecusaAOutraEstacao()
{
    // Another workstation stores the same account between the existence test and the
    // insert: the unique key refuses the second row, which comes back as a failure.
    TestContext t;
    // Both inserts go straight to the table, past the existence test in gravaConta. Only this way
    // does the second one reach the unique key.
    QVERIFY(t.db().table("ContaCorrente").insert(contas::linhaNova(conta("001", "1234", "55"), Variante::Principal)).ok());
    auto r = t.db().table("ContaCorrente").insert(contas::linhaNova(conta("001", "1234", "55"), Variante::Principal));
    QVERIFY(!r.ok());
    QCOMPARE(r.status.code(), 3022);
    QCOMPARE(t.db().table("ContaCorrente").count().value, 1);
}

// Stored 12a and typed 12A must end as a refusal, not as an account not found. The search
// therefore has to reach the row despite the case, and an exact comparison of the agency
// afterwards turns it down.
void TstContaCorrenteRegras::alteracaoComparaBancoEAgencia_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("feito");
    QTest::newRow("principal, caixa diferente") << Variante::Principal << "12a" << "12A" << false;
    QTest::newRow("segunda, caixa diferente") << Variante::Segunda << "12a" << "12A" << false;
    QTest::newRow("principal, igual") << Variante::Principal << "12a" << "12a" << true;
    QTest::newRow("segunda, igual") << Variante::Segunda << "12a" << "12a" << true;
}

void TstContaCorrenteRegras::alteracaoComparaBancoEAgencia()
{
    QFETCH(Variante, variante);
    QFETCH(QString, guardada);
    QFETCH(QString, digitada);
    QFETCH(bool, feito);
    TestContext t;
    QVERIFY(t.db().table("ContaCorrente").insert(contas::linhaNova(conta("001", guardada, "55"), variante)).ok());
    contas::Conta c = conta("001", digitada, "55");
    c.correntista = "Novo";
    const contas::Alteracao a = contas::alteraConta(t.ctx, c, variante);
    // The local guardada, fetched from the data table, hides the helper of that name in this slot,
    // so the row is read directly. It is the only one in the table, and it is read after the
    // alteration has ended.
    auto r = t.db().table("ContaCorrente").first("ContaCorrente3");
    if (feito) {
        QVERIFY(a.resultado.feito());
        QCOMPARE(r.value->text("correntista"), QString("Novo"));
    } else {
        QCOMPARE(a.resultado.desfecho, Desfecho::Recusado);
        // A refusal for this reason carries the agency as stored, 12a and not the typed 12A, so a
        // caller can tell which one the register holds.
        QVERIFY(a.agenciaDiferente);
        QCOMPARE(a.agenciaGravada, guardada);
        QCOMPARE(r.value->text("correntista"), QString("Academia Forma"));
    }
    QCOMPARE(t.db().transactionDepth(), 0);
}

// Altering never turns into saving: with no such account both variants answer NaoEncontrado and
// the table stays empty.
void TstContaCorrenteRegras::alteracaoNaoAchada()
{
    TestContext t;
    for (Variante v : {Variante::Principal, Variante::Segunda})
        QCOMPARE(contas::alteraConta(t.ctx, conta("001", "1234", "55"), v).resultado.desfecho,
                 Desfecho::NaoEncontrado);
    QCOMPARE(t.db().table("ContaCorrente").count().value, 0);
}

// One word serves twice: it is the event of the trigger and it chooses which contas function is
// called.
void TstContaCorrenteRegras::falhaNoMeioNaoGrava_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("grava") << "INSERT";
    QTest::newRow("altera") << "UPDATE";
    QTest::newRow("exclui") << "DELETE";
}

void TstContaCorrenteRegras::falhaNoMeioNaoGrava()
{
    // The write fails after the checks inside the same transaction: the table keeps
    // what it held and no transaction is left open.
    QFETCH(QString, operacao);
    TestContext t;
    // UPDATE and DELETE need a stored account; without one the functions would answer
    // NaoEncontrado and never reach the write. It has to be saved before the trigger is created,
    // while for INSERT the table stays empty.
    if (operacao != "INSERT")
        QVERIFY(contas::gravaConta(t.ctx, conta("001", "1234", "55"), Variante::Principal).feito());
    falhaAo(t, operacao.toLatin1().constData());
    // A QVERIFY2 that fails inside falhaAo returns only from falhaAo. Going on without the trigger
    // would let the write succeed and bury the real cause under later failures.
    if (QTest::currentTestFailed())
        return;
    contas::Conta c = conta("001", "1234", "55");
    c.correntista = "Mudou";
    Resultado r;
    if (operacao == "INSERT")
        r = contas::gravaConta(t.ctx, c, Variante::Principal);
    else if (operacao == "UPDATE")
        r = contas::alteraConta(t.ctx, c, Variante::Principal).resultado;
    else
        r = contas::excluiConta(t.ctx, "001", "1234", "55");
    // An error from the database is Falhou, apart from Recusado, which is the answer of a rule.
    // The status must still hold the trigger's own text.
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QVERIFY(r.status.text().contains("disco cheio"));
    QCOMPARE(t.db().table("ContaCorrente").count().value, operacao == "INSERT" ? 0 : 1);
    if (operacao != "INSERT")
        QCOMPARE(guardada(t, "001", "1234", "55").text("correntista"), QString("Academia Forma"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

// The first two columns are the posting as stored, the next two the account as typed. Outer blanks
// do not count on either side, but leading zeros do: 0123 is not 123. Letters match loosely: É
// equals E followed by a combining accent, and Ø equals a small o.
void TstContaCorrenteRegras::lancamentosComBrancos_data()
{
    QTest::addColumn<QString>("agenciaLanc");
    QTest::addColumn<QString>("contaLanc");
    QTest::addColumn<QString>("agenciaDigitada");
    QTest::addColumn<QString>("contaDigitada");
    QTest::addColumn<bool>("tem");
    QTest::newRow("iguais") << "1234" << "55" << "1234" << "55" << true;
    QTest::newRow("branco digitado na conta") << "1234" << "55" << "1234" << "55 " << true;
    QTest::newRow("brancos no lançamento") << "1234 " << " 55" << "1234" << "55" << true;
    QTest::newRow("brancos dos dois lados") << " 1234" << "55  " << "1234  " << " 55" << true;
    QTest::newRow("outra conta") << "1234" << "56" << "1234" << "55" << false;
    QTest::newRow("outra agência") << "0123" << "55" << "123" << "55" << false;
    QTest::newRow("dígito com acento decomposto") << "1234" << "55-É" << "1234" << "55-E\u0301" << true;
    QTest::newRow("dígito Ø") << "1234-Ø" << "55" << "1234-o" << "55" << true;
}

void TstContaCorrenteRegras::lancamentosComBrancos()
{
    QFETCH(QString, agenciaLanc);
    QFETCH(QString, contaLanc);
    QFETCH(QString, agenciaDigitada);
    QFETCH(QString, contaDigitada);
    QFETCH(bool, tem);
    TestContext t;
    QVERIFY(contas::gravaConta(t.ctx, conta("001", agenciaDigitada, contaDigitada), Variante::Principal).feito());
    lancamento(t, "001", agenciaLanc, contaLanc);
    // Same agency and number under another bank. In the rows that expect false, a search that left
    // the bank out would find this posting and answer true.
    lancamento(t, "002", agenciaDigitada.trimmed(), contaDigitada.trimmed()); // another bank
    auto r = contas::temLancamentos(t.ctx, "001", agenciaDigitada, contaDigitada);
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    QCOMPARE(r.value, tem);
    // The delete reads it again: an account with entries stays.
    const Resultado x = contas::excluiConta(t.ctx, "001", agenciaDigitada, contaDigitada);
    // The delete must reach the same answer as temLancamentos did, with the same blanks in the
    // typed boxes: refused with the row kept, or done with the table empty.
    QCOMPARE(x.desfecho, tem ? Desfecho::Recusado : Desfecho::Feito);
    QCOMPARE(t.db().table("ContaCorrente").count().value, tem ? 1 : 0);
    QCOMPARE(t.db().transactionDepth(), 0);
}

// Deleting an account that is not there is NaoEncontrado, not a failure. The same call succeeds
// once the account exists and has no postings.
void TstContaCorrenteRegras::excluiReleDentro()
{
    TestContext t;
    QCOMPARE(contas::excluiConta(t.ctx, "001", "1234", "55").desfecho, Desfecho::NaoEncontrado);
    QVERIFY(contas::gravaConta(t.ctx, conta("001", "1234", "55"), Variante::Principal).feito());
    QVERIFY(contas::excluiConta(t.ctx, "001", "1234", "55").feito());
    QCOMPARE(t.db().table("ContaCorrente").count().value, 0);
}

void TstContaCorrenteRegras::pesquisaConta()
{
    TestContext t;
    // Returns nothing because QVERIFY leaves the function it stands in with a bare return. A
    // failed insert therefore ends the lambda, not the test.
    auto grava = [&](const QString &banco, const QString &agencia, const QString &numero, const QString &titular) {
        contas::Conta c = conta(banco, agencia, numero);
        c.correntista = titular;
        QVERIFY(t.db().table("ContaCorrente").insert(contas::linhaNova(c, Variante::Principal)).ok());
    };
    grava("001", "1234", "55", "Zeca");
    grava("001", "1234", "1234567890123456789", "Um Correntista De Nome Muito Comprido Demais Da Conta");
    grava("1", "1234", "77", "Sem Zeros");
    // The blank after 1234 keeps this account off the list, although the search for postings
    // ignores such blanks. The next two differ by a longer agency and by the bank, so three of the
    // six remain.
    grava("001", "1234 ", "88", "Agência Com Branco");
    grava("001", "12345", "99", "Outra Agência");
    grava("002", "1234", "66", "Outro Banco");
    auto r = contas::contasDaAgencia(t.ctx, "001", "1234");
    QVERIFY(r.ok());
    QStringList linhas;
    for (const Row &x : std::as_const(r.value))
        linhas << contas::linhaConta(x);
    // The bank compared formatted "000" (a stored 1 is 001), the agency exactly.
    QCOMPARE(linhas.size(), 3);
    QVERIFY(linhas.contains(QString("Zeca").leftJustified(40) + " - 55"));
    QVERIFY(linhas.contains(QString("Sem Zeros").leftJustified(40) + " - 77"));
    // The holder is cut at 40 characters, here after "De", so the account always starts after 43:
    // the 40 of the name and the 3 of the separator.
    const QString comprida = QString("Um Correntista De Nome Muito Comprido De") + " - 1234567890123456789";
    QVERIFY(linhas.contains(comprida));
    // The way back takes at most 15 characters: the line shows all 19 digits, but only
    // 123456789012345 is returned.
    QCOMPARE(contas::contaDaLinha(comprida), QString("123456789012345"));
    QCOMPARE(contas::contaDaLinha(QString("Zeca").leftJustified(40) + " - 55"), QString("55"));
    QVERIFY(contas::contasDaAgencia(t.ctx, "", "").value.isEmpty());
}

void TstContaCorrenteRegras::pesquisaContaCorrente()
{
    TestContext t;
    contas::Conta a = conta("001", "12", "3456");
    a.correntista = "Academia";
    contas::Conta b = conta("1", "99", "1");
    b.correntista = "Sem Zeros";
    contas::Conta fora = conta("001", "12", "777");
    fora.balancofinal = false;
    for (const contas::Conta &c : {a, b, fora})
        QVERIFY(t.db().table("ContaCorrente").insert(contas::linhaNova(c, Variante::Principal)).ok());
    // An account whose final-balance flag holds nothing is not listed either.
    QVERIFY(t.db().exec("UPDATE ContaCorrente SET balancofinal = NULL WHERE conta = ?", {"1"}).ok());
    auto r = contas::contasDoBalanco(t.ctx);
    QVERIFY(r.ok());
    QCOMPARE(r.value.size(), 1);
    const QString linha = contas::linhaContaCorrente(r.value.first());
    QCOMPARE(linha, QString("001 12         3456            - ") + QString("Academia").leftJustified(40));
    // Bank 3, a blank, agency padded to 10, a blank, account padded to 15, a separator of 3 and
    // the holder padded to 40: 3+1+10+1+15+3+40 = 73. chaveDaLinha cuts at these fixed places, so
    // a change of width must be made on both sides.
    QCOMPARE(linha.size(), 73);
    const contas::ChaveConta k = contas::chaveDaLinha(linha);
    QCOMPARE(k.banco, QString("001"));
    // The cut pieces keep their padding: 12 comes back with eight blanks after it and 3456 with
    // eleven. A caller that compares them exactly with stored values has to allow for that.
    QCOMPARE(k.agencia, QString("12        "));
    QCOMPARE(k.conta, QString("3456           "));
    // A stored bank without its zeros is shown formatted.
    QVERIFY(t.db().exec("UPDATE ContaCorrente SET balancofinal = ? WHERE conta = ?", {true, "1"}).ok());
    QStringList linhas;
    for (const Row &x : contas::contasDoBalanco(t.ctx).value)
        linhas << contas::linhaContaCorrente(x);
    QVERIFY(linhas.contains(QString("001 99         1               - ") + QString("Sem Zeros").leftJustified(40)));
}

// These rows fix the borders of the cuts. The account starts at the 44th character, so 43 give
// nothing and a 9 after them gives 9. The bank is the first 3 characters and the agency the 10
// that follow the 4th; abc is all bank and leaves the agency empty.
void TstContaCorrenteRegras::cortes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("agencia");
    QTest::newRow("vazio") << "" << "" << "" << "";
    QTest::newRow("curto") << "abc" << "" << "abc" << "";
    QTest::newRow("até 43") << QString(43, 'x') << "" << "xxx" << "xxxxxxxxxx";
    QTest::newRow("44") << QString(43, 'x') + "9" << "9" << "xxx" << "xxxxxxxxxx";
}

void TstContaCorrenteRegras::cortes()
{
    // Text typed without choosing a line is cut as it stands.
    QFETCH(QString, texto);
    QFETCH(QString, conta);
    QFETCH(QString, banco);
    QFETCH(QString, agencia);
    // The same text goes through the cuts of both lookups, whose lines are laid out differently:
    // the account comes from one, bank and agency from the other. Short or empty text must give
    // shorter or empty pieces.
    QCOMPARE(contas::contaDaLinha(texto), conta);
    QCOMPARE(contas::chaveDaLinha(texto).banco, banco);
    QCOMPARE(contas::chaveDaLinha(texto).agencia, agencia);
}

// Supplies main with an application object and runs the slots. As the class is declared in a .cpp,
// the moc output has to be included here, after the class, or the program does not link.
QTEST_MAIN(TstContaCorrenteRegras)
#include "tst_contacorrenteregras.moc"
