// The rules of the direct bank posting: what each caller's mode presets, the date,
// amount and reconcile box rules, the save's checks in their order, the posting's
// entry and balance moves, the document number, the refusals and a failure at
// every step rolled back whole.
#include "core/Codigo.h"
#include "finance/diretos/BaixaDepCRegras.h"
#include "finance/ledger/LedgerFixture.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::diretos;
using Desfecho = Postagem::Desfecho;
using Passo = LancamentoDireto::Passo;
using Step = BankLedger::Step;

// The macro specialises a Qt template, so it stands at global scope with the fully qualified name,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(kelmo::diretos::Postagem::Desfecho)

namespace {

// Both cenario and tela take their key from here, so the filled screen points at the account that
// was seeded.
const AccountKey kConta;

// An account with 1.000,00 booked and 500,00 reconciled, a credit and a debit history.
void cenario(TestContext &t)
{
    // reais takes cents: 100000 is 1.000,00.
    conta(t, kConta, reais(100000), reais(50000));
    historico(t, "010", "C", "DEPOSITO");
    historico(t, "020", "D", "SAQUE");
}

// A screen filled in full, as the form hands it to the save.
Tela tela(const QString &historico = QStringLiteral("010"), const QString &conciliar = QStringLiteral("N"),
          const QString &valor = QStringLiteral("1.234,50"))
{
    Tela t;
    t.banco = kConta.banco;
    t.descbanco = "BB";
    t.agencia = kConta.agencia;
    t.descagencia = "CENTRO";
    t.conta = kConta.conta;
    t.descconta = "ACADEMIA KELMO";
    t.historico = historico;
    // Stays the same when a test passes another history code, so the text on the screen can differ
    // from the name stored with the history.
    t.deschistorico = "DEPOSITO";
    // Differs from the test clock's 5 March 2024, so a mix-up of due date and processing date
    // would show.
    t.data = "28/02/2024";
    t.conciliar = conciliar;
    t.valor = valor;
    t.empresa = "001";
    t.descempresa = "KELMO";
    t.grupo = "0101";
    t.descgrupo = "RECEITAS";
    // Stays "D" for credit histories too; the sign of a posting comes from the history's type.
    t.tipogrupo = "D";
    t.observacao = "Repasse Do Caixa";
    return t;
}

// Lists the drawn numbers in the order of the index geracodigo1. It returns a value, so QVERIFY
// cannot be used here and an unreadable table ends the run through qFatal.
QStringList numeros(TestContext &t)
{
    QStringList out;
    auto rows = t.db().table("GeraCodigo").rows("geracodigo1");
    if (!rows.ok())
        qFatal("GeraCodigo not readable: %s", qPrintable(rows.status.text()));
    for (const Row &r : std::as_const(rows.value))
        out << r.text("codigo");
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the test
// of the same name. Tests that touch the database build their own TestContext, so none depends on
// rows left by another.
class TstBaixaDepCRegras : public QObject {
    Q_OBJECT
private slots:
    void aberturas_data();
    void aberturas();
    void dataAoEnter_data();
    void dataAoEnter();
    void caixasDeValorEConciliar();
    void ordemDasChecagens_data();
    void ordemDasChecagens();
    void movimentos_data();
    void movimentos();
    void registroDoLancamento();
    void numeroDoDocumento_data();
    void numeroDoDocumento();
    void historicoInutilizavel_data();
    void historicoInutilizavel();
    void contaInexistente();
    void dataNaoInteiraRecusada_data();
    void dataNaoInteiraRecusada();
    void falhaEmCadaPasso_data();
    void falhaEmCadaPasso();
    void pergunta();
};

// ---------------------------------------------------------------- opening

void TstBaixaDepCRegras::aberturas_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("esperado"); // date, amount, company; "-" for nothing preset
    QTest::newRow("cash book") << "LancCaixa" << "05/03/2024" << "1.234,50"
                               << QStringList{"05/03/2024", "1.234,50", "001"};
    // The amount is brought into the box's format on opening: "1500" shows as "1.500,00".
    QTest::newRow("cash book, amount unformatted") << "LancCaixa" << "05/03/2024" << "1500"
                                                   << QStringList{"05/03/2024", "1.500,00", "001"};
    QTest::newRow("cash book, empty date") << "LancCaixa" << "__/__/____" << "10,00"
                                           << QStringList{"__/__/____", "10,00", "001"};
    // This mode presets date and company but leaves the amount alone, even though 99,00 was handed
    // over.
    QTest::newRow("cheque settlement") << "BaixaCheque" << "04/03/2024" << "99,00"
                                       << QStringList{"04/03/2024", "-", "001"};
    // An empty date text becomes the blank mask, which is still a preset value and not the "-" of
    // an untouched box.
    QTest::newRow("cheque settlement, no date") << "BaixaCheque" << "" << ""
                                                << QStringList{"__/__/____", "-", "001"};
    QTest::newRow("unknown word") << "BaixaNota" << "04/03/2024" << "99,00" << QStringList{"-", "-", "-"};
    QTest::newRow("no mode") << "" << "04/03/2024" << "99,00" << QStringList{"-", "-", "-"};
    QTest::newRow("case counts") << "lanccaixa" << "04/03/2024" << "99,00" << QStringList{"-", "-", "-"};
}

void TstBaixaDepCRegras::aberturas()
{
    QFETCH(QString, modo);
    QFETCH(QString, data);
    QFETCH(QString, valor);
    QFETCH(QStringList, esperado);
    const Abertura a = abertura(modo, data, valor);
    // value_or turns a missing preset into "-", which keeps it apart from a preset that is blank.
    QCOMPARE(a.data.value_or("-"), esperado[0]);
    QCOMPARE(a.valor.value_or("-"), esperado[1]);
    QCOMPARE(a.empresa.value_or("-"), esperado[2]);
}

// ---------------------------------------------------------------- boxes

void TstBaixaDepCRegras::dataAoEnter_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("depois");
    // valida says whether the text made a date, segue whether Enter may go on to the next box.
    QTest::addColumn<bool>("valida");
    QTest::addColumn<bool>("segue");
    QTest::newRow("full date") << "28/02/2024" << "28/02/2024" << true << true;
    // Completing the year changes the text, so Enter stays on the box with 28/02/2023 in it. On a
    // text that is already whole, as in the next row, segue is true.
    QTest::newRow("two-digit year") << "28/02/23__" << "28/02/2023" << true << false;
    QTest::newRow("completed already") << "05/03/2099" << "05/03/2099" << true << true;
    // A date that does not exist is wiped back to the blank mask, not moved to a neighbouring day.
    QTest::newRow("31 February") << "31/02/2024" << "__/__/____" << false << false;
    // 2024 has a 29 February, so the short year is completed first and the day judged against the
    // full year; the same day in 2023 is wiped.
    QTest::newRow("29 February of a leap year, short") << "29/02/24__" << "29/02/2024" << true << false;
    QTest::newRow("29 February, not leap") << "29/02/2023" << "__/__/____" << false << false;
    QTest::newRow("day only") << "05/__/____" << "__/__/____" << false << false;
    QTest::newRow("month 13") << "01/13/2024" << "__/__/____" << false << false;
}

void TstBaixaDepCRegras::dataAoEnter()
{
    QFETCH(QString, texto);
    QFETCH(QString, depois);
    QFETCH(bool, valida);
    QFETCH(bool, segue);
    // The qualifier is needed: inside the class the plain name finds the test slot, which hides
    // the free function. The reference day is passed in, so the result does not hang on the real
    // date.
    const DataAoEnter r = diretos::dataAoEnter(texto, QDate(2024, 3, 5));
    QCOMPARE(r.texto, depois);
    QCOMPARE(r.valida, valida);
    QCOMPARE(r.segue, segue);
}

void TstBaixaDepCRegras::caixasDeValorEConciliar()
{
    // Empty text stays empty while "0" becomes "0,00". A dot groups thousands on the way in, so
    // "1.234,5" gives "1.234,50", and a third decimal is dropped from the result.
    const QList<std::pair<QString, QString>> valores{
        {"12,5", "12,50"}, {"1500", "1.500,00"}, {"0", "0,00"}, {"", ""}, {"1234567,891", "1.234.567,89"},
        {"1.234,5", "1.234,50"}};
    for (const auto &[texto, esperado] : valores)
        QCOMPARE(valorFormatado(texto), esperado);
    for (const QString &s : QStringList{"S", "N"})
        QVERIFY(conciliarValido(s));
    // Just the single capital letters count: lower case, a longer text and an empty box are
    // refused.
    for (const QString &s : QStringList{"", "X", "s", "SN"})
        QVERIFY2(!conciliarValido(s), qPrintable(s));
}

// ---------------------------------------------------------------- checks

void TstBaixaDepCRegras::ordemDasChecagens_data()
{
    QTest::addColumn<int>("vazio");      // the first of the checked boxes left empty
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("mensagem");
    // The position in this list becomes the column vazio and indexes the pointer arrays in the
    // test, so both must keep the same order.
    const QList<std::pair<QString, QString>> ordem{
        {"TxtBanco", "O campo referente ao banco não deve ficar vazio."},
        {"TxtAgencia", "O campo referente a agência não deve ficar vazio."},
        {"TxtConta", "O campo referente a conta corrente não deve ficar vazio."},
        {"TxtHistorico", "O campo referente ao histórico do lançamento não deve ficar vazio."},
        {"TxtData", "O campo referente a data não deve ficar vazio."},
        {"TxtValor", "O campo referente ao valor não pode ser zerado."},
        {"TxtEmpresa", "O campo referente a empresa não deve ficar vazio."},
        {"TxtGrupo", "O campo referente ao grupo não deve ficar vazio."},
    };
    for (int i = 0; i < ordem.size(); ++i)
        QTest::newRow(qPrintable(ordem[i].first)) << i << ordem[i].first << ordem[i].second;
}

// Every box from the first empty one on is empty: only the first is reported.
void TstBaixaDepCRegras::ordemDasChecagens()
{
    QFETCH(int, vazio);
    QFETCH(QString, caixa);
    QFETCH(QString, mensagem);
    Tela t = tela();
    // Pointers to the checked fields in the order of the checks. Index 4 is the date, whose empty
    // state is the mask DataVazia and not an empty string.
    QString *campos[] = {&t.banco, &t.agencia, &t.conta, &t.historico, &t.data, &t.valor, &t.empresa, &t.grupo};
    // With vazio at 2, the fields from conta to grupo are emptied while bank and agency stay
    // filled, and the message must be the one for TxtConta.
    for (int i = vazio; i < 8; ++i)
        *campos[i] = i == 4 ? DataVazia : QString();
    const auto f = checa(t);
    QVERIFY(f);
    QCOMPARE(f->caixa, caixa);
    QCOMPARE(f->mensagem, mensagem);

    // Each box alone.
    Tela so = tela();
    // Emptying one field of a fresh screen shows that its check fires without help from empty
    // fields after it.
    QString *proprio[] = {&so.banco, &so.agencia, &so.conta, &so.historico, &so.data, &so.valor, &so.empresa, &so.grupo};
    *proprio[vazio] = vazio == 4 ? DataVazia : QString();
    QCOMPARE(checa(so)->caixa, caixa);
}

// ---------------------------------------------------------------- posting

void TstBaixaDepCRegras::movimentos_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("conciliar");
    // The expected balances are in cents and describe the account after one posting.
    QTest::addColumn<qint64>("saldoatual");
    QTest::addColumn<qint64>("totalcredito");
    QTest::addColumn<qint64>("totaldebito");
    QTest::addColumn<qint64>("saldocatual");
    // 100,00 on an account of 1.000,00 booked and 500,00 reconciled.
    QTest::newRow("credit, not reconciled") << "010" << "N" << qint64(110000) << qint64(10000) << qint64(0)
                                            << qint64(50000);
    QTest::newRow("credit, reconciled") << "010" << "S" << qint64(110000) << qint64(10000) << qint64(0)
                                        << qint64(60000);
    QTest::newRow("debit, not reconciled") << "020" << "N" << qint64(90000) << qint64(0) << qint64(10000)
                                           << qint64(50000);
    // 1.000,00 less 100,00 leaves 90000 booked, the debit total rises to 10000, and the reconciled
    // balance falls from 50000 to 40000.
    QTest::newRow("debit, reconciled") << "020" << "S" << qint64(90000) << qint64(0) << qint64(10000)
                                       << qint64(40000);
    // Any text but "N" reconciles (the box only ever holds "S" or "N").
    QTest::newRow("debit, other text") << "020" << "X" << qint64(90000) << qint64(0) << qint64(10000)
                                       << qint64(40000);
    // The group's type moves nothing: every screen here books to a group of type "D".
    QTest::newRow("history typed as one digit") << "10" << "N" << qint64(110000) << qint64(10000) << qint64(0)
                                                << qint64(50000);
}

void TstBaixaDepCRegras::movimentos()
{
    QFETCH(QString, historico);
    QFETCH(QString, conciliar);
    QFETCH(qint64, saldoatual);
    QFETCH(qint64, totalcredito);
    QFETCH(qint64, totaldebito);
    QFETCH(qint64, saldocatual);
    TestContext t;
    cenario(t);
    LancamentoDireto l(t.ctx);
    const Postagem p = l.grava(tela(historico, conciliar, "100,00"));
    // The output joins status and message because a failure is reported in the one and a refusal
    // in the other.
    QVERIFY2(p.feito(), qPrintable(p.status.text() + p.mensagem));
    const Saldos s = saldos(t.db(), kConta);
    QCOMPARE(s.saldoatual, reais(saldoatual));
    QCOMPARE(s.totalcredito, reais(totalcredito));
    QCOMPARE(s.totaldebito, reais(totaldebito));
    QCOMPARE(s.saldocatual, reais(saldocatual));
    // The opening balances keep their seeded values; a posting moves the current balances and the
    // totals.
    QCOMPARE(s.saldoinicial, reais(100000));
    QCOMPARE(s.saldocinicial, reais(50000));
    // The entry is filed under the padded history code and the document number that grava
    // returned, so the key is built from those and not from the raw screen text.
    const auto e = guardado(t.db(), chave(kConta, formataCodigo(historico, 3), p.documento));
    QVERIFY(e);
    const bool reconciliado = conciliar != u"N";
    QCOMPARE(e->text("conciliacao"), reconciliado ? QString("S") : QString("N"));
    if (reconciliado)
        QCOMPARE(e->date("dataconciliacao"), QDate(2024, 2, 28)); // the due date, not today
    else
        QVERIFY(e->value("dataconciliacao").isNull());
}

void TstBaixaDepCRegras::registroDoLancamento()
{
    TestContext t;
    cenario(t);
    LancamentoDireto l(t.ctx);
    Tela tl = tela("020", "S");
    tl.banco = "1"; // the bank box written "000"
    // The account is seeded under "001" while the screen says "1", so the posting succeeds only if
    // the bank code is padded before the account is read.
    conta(t, {"001", "99", "77"}, Money(), Money());
    tl.agencia = "99";
    tl.conta = "77";
    const Postagem p = l.grava(tl);
    QVERIFY2(p.feito(), qPrintable(p.status.text() + p.mensagem));
    // Day 05, month 03 and the number 1 without its leading zeros, the day and month coming from
    // the clock and not from the due date.
    QCOMPARE(p.documento, QString("05031"));
    const auto e = guardado(t.db(), chave({"001", "99", "77"}, "020", "05031"));
    QVERIFY(e);
    // The descriptions come from the screen: history 020 is stored as SAQUE, yet the entry carries
    // the screen's "DEPOSITO". controle is left empty by this kind of posting.
    const QList<std::pair<const char *, QString>> campos{
        {"banco", "001"},         {"descbanco", "BB"},          {"agencia", "99"},
        {"descagencia", "CENTRO"}, {"conta", "77"},             {"descconta", "ACADEMIA KELMO"},
        {"historico", "020"},     {"deschistorico", "DEPOSITO"}, {"documento", "05031"},
        {"empresa", "001"},       {"descempresa", "KELMO"},     {"grupo", "0101"},
        {"descgrupo", "RECEITAS"}, {"tipogrupo", "D"},          {"observacao", "Repasse Do Caixa"},
        {"conciliacao", "S"},     {"controle", ""}};
    for (const auto &[campo, valor] : campos)
        QCOMPARE(e->text(campo), valor);
    // Three dates are told apart: data and dataconciliacao take the due date on the screen,
    // processamento the day on the clock.
    QCOMPARE(e->date("data"), QDate(2024, 2, 28));
    QCOMPARE(e->date("processamento"), QDate(2024, 3, 5));
    QCOMPARE(e->date("dataconciliacao"), QDate(2024, 2, 28));
    QCOMPARE(e->money("valor"), reais(123450));
    // The counter keeps the number in six digits, while the document carries it unpadded.
    QCOMPARE(numeros(t), QStringList{"000001"});
}

void TstBaixaDepCRegras::numeroDoDocumento_data()
{
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("documento");
    // 12 November and number 1 give "12" + "11" + "1". An empty counter table starts at 000001.
    QTest::newRow("empty counter") << QStringList{} << QDate(2024, 11, 12) << "000001" << "12111";
    QTest::newRow("after 000123") << QStringList{"000123"} << QDate(2024, 3, 5) << "000124" << "0503124";
    // The number may outgrow three digits: "0503" + "1000" makes a document of eight characters.
    // The highest stored code is the one counted on from.
    QTest::newRow("after 000999") << QStringList{"000998", "000999"} << QDate(2024, 3, 5) << "001000" << "05031000";
}

void TstBaixaDepCRegras::numeroDoDocumento()
{
    QFETCH(QStringList, antes);
    QFETCH(QDate, hoje);
    QFETCH(QString, codigo);
    QFETCH(QString, documento);
    TestContext t;
    cenario(t);
    // The clock is set before the posting because the document number begins with its day and
    // month.
    t.clock->setDate(hoje);
    for (const QString &c : antes)
        QVERIFY(t.db().table("GeraCodigo").insert({{"codigo", c}}).ok());
    LancamentoDireto l(t.ctx);
    const Postagem p = l.grava(tela());
    QVERIFY2(p.feito(), qPrintable(p.status.text() + p.mensagem));
    QCOMPARE(p.documento, documento);
    // Drawing a number adds a row and leaves the earlier ones in place.
    QCOMPARE(numeros(t), antes + QStringList{codigo});
    QVERIFY(guardado(t.db(), chave(kConta, "010", documento)));
    // The next posting draws the next number.
    const Postagem p2 = l.grava(tela());
    QVERIFY(p2.feito());
    QCOMPARE(numeros(t).size(), antes.size() + 2);
    QVERIFY(p2.documento != p.documento);
}

void TstBaixaDepCRegras::historicoInutilizavel_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("missing") << "030";
    QTest::newRow("typed X") << "040";
    // The type is compared exactly, so a lower-case "c" does not pass as a credit.
    QTest::newRow("typed lower-case c") << "050";
    QTest::newRow("typed empty") << "060";
}

// Refused before anything is stored, with a clear message; a credit posted before
// does not lend its sign.
void TstBaixaDepCRegras::historicoInutilizavel()
{
    QFETCH(QString, codigo);
    TestContext t;
    cenario(t);
    historico(t, "040", "X");
    historico(t, "050", "c");
    historico(t, "060", "");
    LancamentoDireto l(t.ctx);
    // Goes through the same object as the refused posting, so a type remembered from this credit
    // would be caught.
    QVERIFY(l.grava(tela("010")).feito());
    // The snapshot is taken after the first posting; the refusal must leave the database equal to
    // it.
    const QString antes = retrato(t.db());
    const Postagem p = l.grava(tela(codigo));
    QCOMPARE(p.desfecho, Desfecho::Recusado);
    // arg replaces both places marked %1, so the history code appears twice in the message.
    QCOMPARE(p.mensagem, QString("Atenção!!! O histórico %1 não está cadastrado ou o seu tipo não é C (crédito) nem D "
                                 "(débito). Cadastre novamente o histórico %1 com o seu tipo na tela de históricos e "
                                 "repita a operação.")
                             .arg(codigo));
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(numeros(t), QStringList{"000001"});
}

void TstBaixaDepCRegras::contaInexistente()
{
    TestContext t;
    cenario(t);
    LancamentoDireto l(t.ctx);
    Tela tl = tela();
    // Bank and agency still match the seeded account; the changed account number alone must cause
    // the refusal.
    tl.conta = "00000-0";
    const QString antes = retrato(t.db());
    const Postagem p = l.grava(tl);
    QCOMPARE(p.desfecho, Desfecho::Recusado);
    QCOMPARE(p.mensagem, QString("Atenção!!! A conta corrente deste lançamento não está cadastrada. VERIFIQUE!!!"));
    QCOMPARE(retrato(t.db()), antes);
}

void TstBaixaDepCRegras::dataNaoInteiraRecusada_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("year not typed") << "28/02/____";
    QTest::newRow("two digits of the year") << "28/02/24__";
    // Enter on the date box would complete this to 2024, but the save does not complete it and
    // refuses the text as it stands.
    QTest::newRow("day only") << "28/__/____";
    QTest::newRow("31 February") << "31/02/2024";
    // grava answers the blank mask with the invalid date message, not with the text that checa
    // gives for an empty date box.
    QTest::newRow("empty mask") << "__/__/____";
}

// A due date that is no whole date is the user's to mend: refused with the screen's
// date message on the date box, nothing stored and no number used, so no retry
// question is ever asked about it.
void TstBaixaDepCRegras::dataNaoInteiraRecusada()
{
    QFETCH(QString, data);
    TestContext t;
    cenario(t);
    LancamentoDireto l(t.ctx);
    // One good posting comes first, so there are stored rows and a used number that the refusal
    // could disturb.
    QVERIFY(l.grava(tela()).feito());
    const QString antes = retrato(t.db());
    Tela tl = tela();
    tl.data = data;
    const Postagem p = l.grava(tl);
    QCOMPARE(p.desfecho, Desfecho::Recusado);
    QCOMPARE(p.mensagem, QString("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
    QCOMPARE(p.foco, QString("TxtData"));
    // A depth of zero shows that the refusal left no transaction open.
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(numeros(t), QStringList{"000001"});
}

void TstBaixaDepCRegras::falhaEmCadaPasso_data()
{
    // onde is split at the colons: a trigger row names table and operation, the other two kinds
    // name a step. The first part picks the way the failure is injected.
    QTest::addColumn<QString>("onde");
    QTest::addColumn<QString>("conciliar");
    // Failures the engine raises on a table, and failures at each step of the posting.
    QTest::newRow("counter row") << "trigger:GeraCodigo:INSERT" << "N";
    QTest::newRow("entry row") << "trigger:LancContaCorrente:INSERT" << "N";
    QTest::newRow("book balance and total") << "trigger:ContaCorrente:UPDATE" << "N";
    QTest::newRow("book and reconciled balances") << "trigger:ContaCorrente:UPDATE" << "S";
    QTest::newRow("after the history") << "passo:Historico" << "N";
    QTest::newRow("after the counter") << "passo:Numero" << "N";
    QTest::newRow("after the entry and balances") << "passo:Lancamento" << "S";
    QTest::newRow("before the commit") << "passo:Confirma" << "S";
    QTest::newRow("ledger: history read") << "ledger:ReadHistory" << "N";
    QTest::newRow("ledger: account read") << "ledger:ReadAccount" << "N";
    QTest::newRow("ledger: entry written") << "ledger:WriteEntry" << "N";
    QTest::newRow("ledger: balances moved") << "ledger:MoveBalance" << "S";
    QTest::newRow("ledger: its commit") << "ledger:Commit" << "S";
}

// Nothing is stored, no number is used, and the next posting goes through.
void TstBaixaDepCRegras::falhaEmCadaPasso()
{
    QFETCH(QString, onde);
    QFETCH(QString, conciliar);
    TestContext t;
    cenario(t);
    LancamentoDireto l(t.ctx);
    // A debit goes first, so the balances and the counter have already moved when the snapshot is
    // taken. The failing posting is a credit, whose partial effect would show against it.
    QVERIFY(l.grava(tela("020", "S")).feito());
    const QString antes = retrato(t.db());
    const QStringList partes = onde.split(u':');
    const DbStatus falha = DbStatus::error(DbCode::Other, "falha injetada");
    Tela tl = tela("010", conciliar);
    if (partes[0] == u"trigger") {
        injeta(t.db(), partes[1], partes[2]);
    } else if (partes[0] == u"passo") {
        const QStringList nomes{"Historico", "Numero", "Lancamento", "Confirma"};
        // The position in the list is cast to the enum, so the names must stand in the order of
        // Passo. A name that is not listed gives -1 instead of a step.
        const auto alvo = Passo(nomes.indexOf(partes[1]));
        // The hook is asked at the steps of the posting: the chosen one gets the error, the others
        // a default status that lets them go on.
        l.falhaEm = [alvo, falha](Passo p) { return p == alvo ? falha : DbStatus(); };
    } else {
        // "ReadEntry" is used by no row but holds its place, since the positions after it are cast
        // to Step.
        const QStringList nomes{"ReadEntry", "ReadHistory", "ReadAccount", "WriteEntry", "MoveBalance", "Commit"};
        const auto alvo = Step(nomes.indexOf(partes[1]));
        l.ledger.faultAt = [alvo, falha](Step s) { return s == alvo ? falha : DbStatus(); };
    }
    const Postagem p = l.grava(tl);
    // Falhou stands for a technical failure and brings an error status; a refusal is Recusado and
    // brings a message for the user.
    QCOMPARE(p.desfecho, Desfecho::Falhou);
    QVERIFY(!p.status.ok());
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(retrato(t.db()), antes);

    // The injected trigger lives in the database and would fail the next posting as well, so it is
    // removed before the retry. The two hooks are cleared for the same reason.
    if (partes[0] == u"trigger")
        retiraFalha(t.db(), partes[1]);
    l.falhaEm = {};
    l.ledger.faultAt = {};
    // The same object posts again, which shows that the failure left nothing behind in it.
    const Postagem depois = l.grava(tela("010", conciliar));
    QVERIFY2(depois.feito(), qPrintable(depois.status.text() + depois.mensagem));
    // The retry gets 000002, so the number drawn by the failed attempt was rolled back with the
    // rest. The extra parentheses keep the comma inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(numeros(t), (QStringList{"000001", "000002"}));
}

void TstBaixaDepCRegras::pergunta()
{
    // The database's own error text is set in single quotes on a line of its own, between CR LF
    // pairs. The wording is compared letter for letter.
    QCOMPARE(perguntaRegravar(DbStatus::error(DbCode::Other, "disco cheio")),
             QString("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'disco cheio'\r\nDeseja tentar a "
                     "gravação novamento?"));
}

// These rules need no widgets, so the guiless main creates a core application without a GUI. The
// moc include below is needed because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TstBaixaDepCRegras)
#include "tst_baixadepcregras.moc"
