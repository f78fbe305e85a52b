/*
 * Checks the cheque listings line by line against text composed here, so a change in column,
 * order, rounding or wording shows up as a differing line. A test fills a fresh TestContext from
 * the small register below, builds a listing into a SaidaGravada through constroi or listagem, and
 * compares the recorded lines with those the helpers dir, esq, ini and tot put together. Later
 * tests send the same listing to an ImpressaoPagina and check header, page breaks and width. The
 * fixture's cheques and the expected totals depend on each other: changing one amount or date
 * means reworking the tables.
 */
#include "support/TestContext.h"
#include "core/Listagem.h"
#include "finance/relcheques/RelChequesRegras.h"
#include "platform/ImpressaoPagina.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::relcheques;
using namespace kelmo::test;

// Lets the enum travel through QTest::addColumn and QFETCH, which keep test data as QVariant.
Q_DECLARE_METATYPE(kelmo::relcheques::Relatorio)

namespace {

// The period is inclusive in the tests' terms, and cheque 000707, due on 1 April, lies one day
// past its end.
const QDate kIni(2024, 3, 1), kFim(2024, 3, 31);

// Texts are UTF-8 literals. A null destino or observacao, or an invalid pagamento, means the
// column is left out of the inserted row.
struct Cheque {
    const char *banco, *agencia, *conta, *numero, *correntista, *codCliente, *cliente;
    qint64 valorRaw; // ten-thousandths
    QDate vencimento;
    const char *baixado;
    QDate pagamento;
    const char *destino, *observacao;
};

// Four cheques are open in March and three are settled. Settlement dates differ from due dates, so
// grouping by one or the other gives different days: 000102 and 000505 are due on the 2nd and 8th
// but both settled on the 6th. Clients 000012 and 000099 share a name, and one place appears in
// two capitalisations. The amount 801250 is 80,125 and must print as 80,13, which exercises the
// rounding.
const QList<Cheque> kCheques = {
    {"1", "1234", "55501", "000101", "MARIA SILVA", "000012", "MARIA SILVA", 1500000, {2024, 3, 5}, "N", {}, nullptr,
     "Entregue na recepção"},
    {"237", "0001", "9988", "000202", "JOÃO PEREIRA", "000007", "ANA COSTA", 12345000, {2024, 3, 5}, "N", {},
     nullptr, nullptr},
    {"341", "77", "123", "000303", "CARLOS", "000012", "MARIA SILVA", 801250, {2024, 3, 10}, "N", {}, nullptr,
     nullptr},
    {"001", "1", "2", "000808", "MARIA S", "000099", "MARIA SILVA", 100000, {2024, 3, 7}, "N", {}, nullptr, nullptr},
    {"001", "1234", "55501", "000102", "MARIA SILVA", "000012", "MARIA SILVA", 2000000, {2024, 3, 2}, "S",
     {2024, 3, 6}, "Banco do Brasil", "Depositado"},
    {"104", "12", "777", "000505", "PEDRO", "000007", "ANA COSTA", 500000, {2024, 3, 8}, "S", {2024, 3, 6},
     "BANCO DO BRASIL", nullptr},
    {"033", "5", "6", "000606", "ROBERTO", "000012", "MARIA SILVA", 999900, {2024, 3, 9}, "S", {2024, 3, 7},
     "Caixa Econômica", nullptr},
    {"001", "1", "1", "000707", "FORA", "000012", "MARIA SILVA", 50000, {2024, 4, 1}, "N", {}, nullptr, nullptr},
};

// Columns without a value are not set at all, which keeps "absent" apart from "empty text".
void insereCheque(TestContext &t, const Cheque &c)
{
    Row r{{"codigo", QString::fromUtf8(c.banco)},          {"Agencia", QString::fromUtf8(c.agencia)},
          {"conta", QString::fromUtf8(c.conta)},           {"cheque", QString::fromUtf8(c.numero)},
          {"correntista", QString::fromUtf8(c.correntista)}, {"codigocliente", QString::fromUtf8(c.codCliente)},
          {"cliente", QString::fromUtf8(c.cliente)},       {"valor", Value(Money::fromRaw(c.valorRaw))},
          {"vencimento", c.vencimento},                    {"baixado", QString::fromUtf8(c.baixado)}};
    if (c.pagamento.isValid())
        r.set("Pagamento", c.pagamento);
    if (c.destino)
        r.set("Destino", QString::fromUtf8(c.destino));
    if (c.observacao)
        r.set("observacao", QString::fromUtf8(c.observacao));
    auto i = t.db().table("ChequeC").insert(r);
    // QVERIFY2 returns from this helper only: after a failed insert the calling test is marked
    // failed but goes on running.
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

// Only client 000007 goes into Clientes. Listing A takes the client's name from there, so 000007
// prints as "ANA COSTA/JOÃO PEREIRA" while 000012 prints as "/MARIA SILVA", although its cheque
// carries a client name. The listings by client still show the name held on the cheque.
void fixture(TestContext &t)
{
    for (const Cheque &c : kCheques)
        insereCheque(t, c);
    auto i = t.db().table("Clientes").insert(Row{{"Codigo", "000007"}, {"Nome", "ANA COSTA"}});
    QVERIFY(i.ok());
}

// Fields written out independently of the listing's own helpers.
QString dir(const QString &s, int n) { return QStringLiteral("%1").arg(s, n); }
// A negative width makes arg pad on the right. Neither helper truncates: a text longer than its
// field widens the expected line, so callers pass text already cut.
QString esq(const QString &s, int n) { return QStringLiteral("%1").arg(s, -n); }
// The start shared by the detail lines: 3 + 10 + 15 + 8 characters, each field followed by a
// space, 40 columns in all. The bank is given as printed, with zeros: the register's "1" is
// expected as "001".
QString ini(const char *b, const char *ag, const char *cc, const char *ch)
{
    return dir(b, 3) + " " + dir(ag, 10) + " " + dir(cc, 15) + " " + dir(ch, 8) + " ";
}
// The single rule closes a day or a group. The double one encloses the grand total in the listings
// grouped by client or place.
const QString R = QString(104, u'-');
const QString RR = QString(104, u'=');
// 31 stars, 31 characters of wording, the 10 of the date, a space and 31 stars make 104 columns;
// the settlement heading below reaches the same width with 34 stars a side.
QString venc(const char *d) { return QString(31, u'*') + " Cheques com Vencimento no dia " + d + " " + QString(31, u'*'); }
QString baix(const char *d) { return QString(34, u'*') + " Cheques Baixados no dia " + d + " " + QString(34, u'*'); }
// The labels passed in are 26 characters long, so 26 + 10 + 48 + 7 + 13 gives 104. A new label of
// another length would shift the amount out of its column.
QString tot(const char *rot, const char *n, const char *v)
{
    return QString::fromUtf8(rot) + dir(n, 10) + QString(48, u' ') + "Valor: " + dir(v, 13);
}
QString dia(const char *n, const char *v) { return tot("Total da Data >> Cheques: ", n, v); }
QString geral(const char *n, const char *v) { return tot("Total Geral >>>> Cheques: ", n, v); }
QString cli(const char *n, const char *v) { return tot("Total Cliente >> Cheques: ", n, v); }
QString loc(const char *n, const char *v) { return tot("Total Local >>>> Cheques: ", n, v); }
// The note is right-aligned in 60 columns. A cheque without one still gets its line, made of 60
// spaces.
QString nota(const QString &s = {}) { return dir(s, 60); }
// A settled cheque's line in the listings by date and by place: the issuer, the
// client's code, the other date and the amount.
QString baixado(const QString &chave, const char *nome, const char *cliente, const char *data, const char *valor)
{
    // 40 for the start, 32 for the name, then code, date and amount with their spaces: 104 in all.
    // The client code falls in columns 74 to 79 and the date starts at 81.
    return chave + esq(QString::fromUtf8(nome), 32) + " " + cliente + " " + data + " " + dir(valor, 13);
}

// The filter is a client code for CA and CB and a place for DB; empty means no restriction. A
// failed build only warns and hands back what was recorded, so the caller's comparison is what
// fails the test.
QStringList constroi(TestContext &t, Relatorio r, const QString &filtro = {}, bool papel = false)
{
    ListagemAgrupada l(t.db(), modelo(t.db(), r, {filtro, kIni, kFim}));
    SaidaGravada s(papel);
    const DbStatus st = l.constroi(s);
    if (!st.ok())
        qWarning("%s", qPrintable(st.text()));
    return s.linhas;
}

} // namespace

// Qt Test runs a slot ending in _data first and then the slot of the same name once for each row
// it added. Tests that touch the register create their own TestContext, since some insert more
// cheques or drop the table and the totals count on a known start.
class TstRelChequesRegras : public QObject {
    Q_OBJECT
private slots:
    void listagens_data();
    void listagens();
    void filtros();
    void umLocalEmGrafiasDiferentes();
    void emitente_data();
    void emitente();
    void camposLargosENulos();
    void periodoSemCheques();
    void telaIgualAoPapel_data();
    void telaIgualAoPapel();
    void quebraDePaginaComCabecalho();
    void linhaMaisLargaCabeNoA4();
    void consultaQueFalha();
};

void TstRelChequesRegras::listagens_data()
{
    QTest::addColumn<Relatorio>("r");
    QTest::addColumn<QStringList>("linhas");
    // With no name found in Clientes the issuer field begins with the slash, still padded to 45.
    const QString semNome = esq("/MARIA SILVA", 45);
    // The detail line is 40 + 45 + 8 + 13 = 106 columns, two more than the rules. The totals work
    // on the full amounts: 1.234,50 + 150,00 + 10,00 + 80,125 is 1.474,625, printed as 1.474,63.
    QTest::newRow("A: open by due date, issuer from Clientes")
        << Relatorio::A
        << QStringList{venc("05/03/2024"), "",
                       ini("237", "0001", "9988", "000202") + esq("ANA COSTA/JOÃO PEREIRA", 45) + " 000007 "
                           + dir("1.234,50", 13),
                       nota(),
                       ini("001", "1234", "55501", "000101") + semNome + " 000012 " + dir("150,00", 13),
                       nota("Entregue na recepção"), "", dia("2", "1.384,50"), R,
                       venc("07/03/2024"), "",
                       ini("001", "1", "2", "000808") + esq("/MARIA S", 45) + " 000099 " + dir("10,00", 13), nota(),
                       "", dia("1", "10,00"), R,
                       venc("10/03/2024"), "",
                       ini("341", "77", "123", "000303") + esq("/CARLOS", 45) + " 000012 " + dir("80,13", 13), nota(),
                       "", dia("1", "80,13"), R,
                       geral("4", "1.474,63"), R};
    // Grouped by due date, the detail shows the settlement date, the one the heading does not
    // give.
    QTest::newRow("B: settled by due date, client code whole in 74-79")
        << Relatorio::B
        << QStringList{venc("02/03/2024"), "",
                       baixado(ini("001", "1234", "55501", "000102"), "MARIA SILVA", "000012", "06/03/2024", "200,00"),
                       nota("Depositado"), "", dia("1", "200,00"), R,
                       venc("08/03/2024"), "",
                       baixado(ini("104", "12", "777", "000505"), "PEDRO", "000007", "06/03/2024", "50,00"),
                       nota(), "", dia("1", "50,00"), R,
                       venc("09/03/2024"), "",
                       baixado(ini("033", "5", "6", "000606"), "ROBERTO", "000012", "07/03/2024", "99,99"),
                       nota(), "", dia("1", "99,99"), R,
                       geral("3", "349,99"), R};
    // The same three cheques as in B with the dates swapped: the heading gives the settlement date
    // and the detail the due date. Two cheques now share the 6th, hence 200,00 + 50,00 = 250,00.
    QTest::newRow("PB: settled by settlement date")
        << Relatorio::PB
        << QStringList{baix("06/03/2024"), "",
                       baixado(ini("001", "1234", "55501", "000102"), "MARIA SILVA", "000012", "02/03/2024", "200,00"),
                       nota("Depositado"),
                       baixado(ini("104", "12", "777", "000505"), "PEDRO", "000007", "08/03/2024", "50,00"),
                       nota(), "", dia("2", "250,00"), R,
                       baix("07/03/2024"), "",
                       baixado(ini("033", "5", "6", "000606"), "ROBERTO", "000012", "09/03/2024", "99,99"),
                       nota(), "", dia("1", "99,99"), R,
                       geral("3", "349,99"), R};
    // The break must follow the client's code, not the name: 000012 and 000099 are both MARIA
    // SILVA yet have separate headings and totals. Client 000012 sums 150,00 + 80,125 = 230,125,
    // printed as 230,13. There is no note line here, and the last client's total is followed by
    // the double rule in place of the single one.
    QTest::newRow("CA: open by client, one name two clients apart")
        << Relatorio::CA
        << QStringList{"Cliente >>> 000007 - ANA COSTA", R, venc("05/03/2024"), "",
                       ini("237", "0001", "9988", "000202") + esq("JOÃO PEREIRA", 50) + " " + dir("1.234,50", 13),
                       "", dia("1", "1.234,50"), R, cli("1", "1.234,50"), R,
                       "Cliente >>> 000012 - MARIA SILVA", R, venc("05/03/2024"), "",
                       ini("001", "1234", "55501", "000101") + esq("MARIA SILVA", 50) + " " + dir("150,00", 13),
                       "", dia("1", "150,00"), R,
                       venc("10/03/2024"), "",
                       ini("341", "77", "123", "000303") + esq("CARLOS", 50) + " " + dir("80,13", 13),
                       "", dia("1", "80,13"), R, cli("2", "230,13"), R,
                       "Cliente >>> 000099 - MARIA SILVA", R, venc("07/03/2024"), "",
                       ini("001", "1", "2", "000808") + esq("MARIA S", 50) + " " + dir("10,00", 13),
                       "", dia("1", "10,00"), R, cli("1", "10,00"), RR,
                       geral("4", "1.474,63"), RR};
    // The issuer narrows from 50 to 39 columns to make room for the due date: 40 + 39 + 12 + 13 is
    // again 104.
    QTest::newRow("CB: settled by client")
        << Relatorio::CB
        << QStringList{"Cliente >>> 000007 - ANA COSTA", R, baix("06/03/2024"), "",
                       ini("104", "12", "777", "000505") + esq("PEDRO", 39) + " 08/03/2024 " + dir("50,00", 13),
                       "", dia("1", "50,00"), R, cli("1", "50,00"), R,
                       "Cliente >>> 000012 - MARIA SILVA", R, baix("06/03/2024"), "",
                       ini("001", "1234", "55501", "000102") + esq("MARIA SILVA", 39) + " 02/03/2024 "
                           + dir("200,00", 13),
                       "", dia("1", "200,00"), R,
                       baix("07/03/2024"), "",
                       ini("033", "5", "6", "000606") + esq("ROBERTO", 39) + " 09/03/2024 " + dir("99,99", 13),
                       "", dia("1", "99,99"), R, cli("2", "299,99"), RR,
                       geral("3", "349,99"), RR};
    // "Banco do Brasil" and "BANCO DO BRASIL" fall in one group, whose heading keeps the spelling
    // of its first cheque.
    QTest::newRow("DB: settled by place, one place in two spellings")
        << Relatorio::DB
        << QStringList{"Local de Destino >>> Banco do Brasil", R, baix("06/03/2024"), "",
                       baixado(ini("001", "1234", "55501", "000102"), "MARIA SILVA", "000012", "02/03/2024", "200,00"),
                       baixado(ini("104", "12", "777", "000505"), "PEDRO", "000007", "08/03/2024", "50,00"),
                       "", dia("2", "250,00"), R, loc("2", "250,00"), R,
                       "Local de Destino >>> Caixa Econômica", R, baix("07/03/2024"), "",
                       baixado(ini("033", "5", "6", "000606"), "ROBERTO", "000012", "09/03/2024", "99,99"),
                       "", dia("1", "99,99"), R, loc("1", "99,99"), RR,
                       geral("3", "349,99"), RR};
}

void TstRelChequesRegras::listagens()
{
    QFETCH(Relatorio, r);
    QFETCH(QStringList, linhas);
    TestContext t;
    fixture(t);
    const QStringList got = constroi(t, r);
    // Lines are compared before the counts so that a failure points at the first differing line;
    // the count afterwards catches lines missing or left over at the end.
    for (int i = 0; i < std::min(got.size(), linhas.size()); ++i)
        QCOMPARE(got[i], linhas[i]);
    QCOMPARE(got.size(), linhas.size());
    // Rules, totals and the detail lines but the reference's keep their 104 columns.
    for (const QString &l : got)
        if (l.startsWith("Total") || l.startsWith("---") || (r != Relatorio::A && l.size() > 60
                                                                && !l.startsWith("Cliente") && !l.startsWith("Local")))
            QCOMPARE(l.size(), 104);
}

// A listing ends with the grand total and its rule, so last(2).first() picks the total whatever
// the number of groups.
void TstRelChequesRegras::filtros()
{
    TestContext t;
    fixture(t);
    // One client: only its rows, under one heading.
    QStringList l = constroi(t, Relatorio::CA, "000012");
    // count matches whole lines while filter matches parts: together they show that this heading
    // occurs once and that no other client's does.
    QCOMPARE(l.count("Cliente >>> 000012 - MARIA SILVA"), 1);
    QCOMPARE(l.filter("Cliente >>>").size(), 1);
    QCOMPARE(l.last(2).first(), geral("2", "230,13"));
    l = constroi(t, Relatorio::CB, "000007");
    QCOMPARE(l.last(2).first(), geral("1", "50,00"));
    // One place, compared as the register's text is (letter case apart).
    l = constroi(t, Relatorio::DB, "Banco do Brasil");
    // Both spellings pass the filter: 200,00 + 50,00.
    QCOMPARE(l.last(2).first(), geral("2", "250,00"));
    // A place whose name holds a quote is bound, not written into the query.
    insereCheque(t, {"001", "9", "9", "000909", "ZÉ", "000012", "MARIA SILVA", 10000, {2024, 3, 9}, "S",
                     {2024, 3, 9}, "Casa D'Ávila", nullptr});
    l = constroi(t, Relatorio::DB, "Casa D'Ávila");
    QCOMPARE(l.first(), QString("Local de Destino >>> Casa D'Ávila"));
    QCOMPARE(l.last(2).first(), geral("1", "1,00"));
    // The whole string is taken as a place name and matches no cheque, leaving just the zero total
    // and its rule: two lines.
    QVERIFY(constroi(t, Relatorio::DB, "Casa D'Avila'; DROP TABLE ChequeC; --").size() == 2);
    // This query can only succeed while the table still exists.
    QVERIFY(t.db().selectOne("SELECT COUNT(*) FROM ChequeC").ok());
}

// One place written with other capitals, a letter no decomposition reaches, or its
// accents apart (decomposed) is one group on both engines: the order folds the
// places as the grouping does.
void TstRelChequesRegras::umLocalEmGrafiasDiferentes()
{
    // The amounts 1, 2, 4, 8 and 16 double each time, so a sum tells exactly which cheques entered
    // a group.
    TestContext t;
    fixture(t);
    insereCheque(t, {"001", "9", "9", "000901", "ZÉ", "000012", "MARIA SILVA", 10000, {2024, 3, 9}, "S",
                     {2024, 3, 9}, "Åsa Depósito", nullptr});
    // Here the accent is a combining mark after a plain O, so the bytes differ from the
    // precomposed letter in the other spellings.
    insereCheque(t, {"001", "9", "9", "000902", "ZÉ", "000012", "MARIA SILVA", 20000, {2024, 3, 9}, "S",
                     {2024, 3, 10}, "ASA DEPO\u0301SITO", nullptr});
    insereCheque(t, {"001", "9", "9", "000903", "ZÉ", "000012", "MARIA SILVA", 40000, {2024, 3, 9}, "S",
                     {2024, 3, 11}, "asa depósito", nullptr});
    insereCheque(t, {"001", "9", "9", "000904", "ZÉ", "000012", "MARIA SILVA", 80000, {2024, 3, 9}, "S",
                     {2024, 3, 12}, "Øster", nullptr});
    insereCheque(t, {"001", "9", "9", "000905", "ZÉ", "000012", "MARIA SILVA", 160000, {2024, 3, 9}, "S",
                     {2024, 3, 13}, "OSTER", nullptr});
    const QStringList l = constroi(t, Relatorio::DB);
    // The fixture's two places plus the two added here. Grouping by raw text would give more
    // headings, and an order that separated the spellings would open a group twice.
    QCOMPARE(l.filter("Local de Destino >>> ").size(), 4);
    QCOMPARE(l.filter("Local de Destino >>> Åsa Depósito").size(), 1);
    QCOMPARE(l.filter("Local de Destino >>> Øster").size(), 1);
    // 1,00 + 2,00 + 4,00 for the first place, then 8,00 + 16,00 for the second. The headings
    // checked above use the spelling with the earliest settlement date.
    QCOMPARE(l.filter(loc("3", "7,00")).size(), 1);
    QCOMPARE(l.filter(loc("2", "24,00")).size(), 1);
}

// The issuer field holds 45 characters, with a slash between client and drawer. The papel and tela
// columns hold the results for paper and screen, which shorten long names by different steps.
void TstRelChequesRegras::emitente_data()
{
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("correntista");
    QTest::addColumn<QString>("papel");
    QTest::addColumn<QString>("tela");
    const QString c30 = "CLIENTE COM TRINTA CARACTERES.";
    const QString d30 = "SACADOR COM TRINTA CARACTERES.";
    QTest::newRow("the drawer is the client") << "ANA" << "ANA" << esq("ANA", 45) << esq("ANA", 45);
    QTest::newRow("no client name") << "" << "PEDRO" << esq("/PEDRO", 45) << esq("/PEDRO", 45);
    // On paper 20 + 1 + 24 fills the 45 exactly. On screen the drawer's limit of 40 leaves its 30
    // letters whole, making 51, and the final cut to 45 drops the last six; for these names both
    // end in the same text.
    QTest::newRow("30 and 30: cut to 20 and 24 (40 on screen)")
        << c30 << d30 << esq(c30.left(20).trimmed() + "/" + d30.left(44 - 20), 45)
        << (c30.left(20).trimmed() + "/" + d30.left(40)).left(45);
    // 20 + 1 + 25 is 46, one over the field, so the cut takes the final D.
    QTest::newRow("20 and 25: not shortened, the last letter lost")
        << QString(20, u'C') << QString(25, u'D') << (QString(20, u'C') + "/" + QString(24, u'D'))
        << (QString(20, u'C') + "/" + QString(24, u'D'));
}

void TstRelChequesRegras::emitente()
{
    QFETCH(QString, cliente);
    QFETCH(QString, correntista);
    QFETCH(QString, papel);
    QFETCH(QString, tela);
    // The third argument chooses between the paper and the screen form.
    QCOMPARE(relcheques::emitente(cliente, correntista, true), papel);
    QCOMPARE(relcheques::emitente(cliente, correntista, false), tela);
}

void TstRelChequesRegras::camposLargosENulos()
{
    TestContext t;
    // Long texts keep their first characters; Null texts show blank; a Null amount
    // counts as zero; an amount wider than its field is shown whole.
    Row r{{"codigo", "12"},        {"Agencia", "AGENCIA-LONGA"}, {"conta", "1234567890123456789"},
          {"cheque", "1234567890"}, {"correntista", QString(40, u'X')}, {"codigocliente", "000012"},
          {"cliente", "MARIA"},     {"valor", Value(Money::fromUnits(123456789))}, {"vencimento", QDate(2024, 3, 5)},
          {"baixado", "S"},         {"Pagamento", QDate(2024, 3, 5)}, {"observacao", QString(80, u'n')}};
    QVERIFY(t.db().table("ChequeC").insert(r).ok());
    // Drawer, client, client code, amount and note are left unset. The due date is one day later
    // than the first cheque's, which puts this one in a group of its own.
    Row n{{"codigo", "13"}, {"Agencia", "1"}, {"conta", "1"}, {"cheque", "1"}, {"vencimento", QDate(2024, 3, 6)},
          {"baixado", "S"}, {"Pagamento", QDate(2024, 3, 5)}};
    QVERIFY(t.db().table("ChequeC").insert(n).ok());
    // A one-cheque group takes seven lines: heading, blank, detail, note, blank, total, rule. The
    // second detail is therefore at 9 and the grand total at 14.
    const QStringList l = constroi(t, Relatorio::B);
    QCOMPARE(l[2], ini("012", "AGENCIA-LO", "123456789012345", "12345678") + QString(32, u'X') + " 000012 05/03/2024 "
                       + "123.456.789,00");
    QCOMPARE(l[3], QString(60, u'n'));
    QCOMPARE(l[5], dia("1", "123.456.789,00"));
    // The amount has 14 characters in a field of 13, so the line grows by one column and no digit
    // is lost.
    QCOMPARE(l[5].size(), 105);
    // The missing name and code leave 32 and 6 blanks, so the date stays in its column.
    QCOMPARE(l[9], ini("013", "1", "1", "1") + QString(32, u' ') + "        05/03/2024 " + dir("0,00", 13));
    QCOMPARE(l[10], nota());
    QCOMPARE(l[14], geral("2", "123.456.789,00"));
}

// With no fixture the register is empty: no heading is printed, only the zero total and the rule
// that the listing uses for its end.
void TstRelChequesRegras::periodoSemCheques()
{
    TestContext t;
    QCOMPARE(constroi(t, Relatorio::A), (QStringList{geral("0", "0,00"), R}));
    QCOMPARE(constroi(t, Relatorio::CB), (QStringList{geral("0", "0,00"), RR}));
}

// The number is the column, counted from one, where the extra date head starts. The test only asks
// whether it is zero: the listings with 0 have no second date.
void TstRelChequesRegras::telaIgualAoPapel_data()
{
    QTest::addColumn<Relatorio>("r");
    QTest::addColumn<int>("colunaExtra");
    QTest::newRow("A") << Relatorio::A << 0;
    QTest::newRow("B") << Relatorio::B << 81;
    QTest::newRow("PB") << Relatorio::PB << 81;
    QTest::newRow("CA") << Relatorio::CA << 0;
    QTest::newRow("CB") << Relatorio::CB << 81;
    QTest::newRow("DB") << Relatorio::DB << 81;
}

void TstRelChequesRegras::telaIgualAoPapel()
{
    QFETCH(Relatorio, r);
    QFETCH(int, colunaExtra);
    TestContext t;
    fixture(t);
    // The header prints the time, so the clock must be fixed before printing for the text to be
    // comparable.
    t.clock->set(QDateTime(QDate(2024, 3, 31), QTime(17, 5, 9)));
    // The same object is built for the screen and then printed, which also shows that a listing
    // can be run twice with equal results.
    auto l = listagem(t.ctx, r, {QString(), kIni, kFim});
    SaidaGravada tela;
    QVERIFY(l->constroi(tela).ok());
    ImpressaoPagina p;
    QVERIFY(imprimeListagem(t.ctx, *l, p));
    const QStringList papel = p.textos();
    // The header: two empty lines, the title, the period with the time and the page, the heads between rules.
    QCOMPARE(papel[0], QString());
    QCOMPARE(papel[1], QString());
    QCOMPARE(papel[2], titulo(r));
    // Fields of 49 and 44 characters put the page number at column 94.
    QCOMPARE(papel[3], esq("Período de 01/03/2024 a 31/03/2024", 49) + esq("Data - 31/03/2024 17:05:09", 44)
                           + "Folha: 1");
    QCOMPARE(papel[4], R);
    QString heads = esq("Bco", 7) + esq("Agência", 13) + esq("Conta", 12) + esq("Cheque", 22) + "Emitente";
    // B groups by due date and so shows the settlement date; the others with this column group by
    // settlement and show the due date.
    if (colunaExtra)
        heads = esq(heads, 80) + (r == Relatorio::B ? "Data Baixa" : "Vencimento");
    heads = esq(heads, 95) + "Valor";
    QCOMPARE(papel[5], heads);
    QCOMPARE(papel[6], R);
    QStringList corpo = papel.mid(7);
    if (r == Relatorio::DB) {
        // The place heading is worded otherwise on paper.
        QCOMPARE(corpo.filter("Local Destino >>> ").size(), 2);
        corpo.replaceInStrings("Local Destino >>> ", "Local de Destino >>> ");
    }
    QCOMPARE(corpo, tela.linhas);
    // The caption writes "à" between the dates where the printed header writes "a".
    QCOMPARE(l->legenda(), titulo(r) + " Período de 01/03/2024 à 31/03/2024.");
    // The body is in Courier New 9.
    QCOMPARE(p.fonte().family, QString("Courier New"));
    QCOMPARE(p.fonte().size, 9.0);
}

// Takes headers and break markers out of a printout of several pages and requires what is left to
// equal the screen's lines, so a break neither loses nor repeats a line. One listing with single
// and one with double closing rules are tried.
void TstRelChequesRegras::quebraDePaginaComCabecalho()
{
    TestContext t;
    fixture(t);
    for (Relatorio r : {Relatorio::A, Relatorio::CB}) {
        auto l = listagem(t.ctx, r, {QString(), kIni, kFim});
        SaidaGravada tela;
        QVERIFY(l->constroi(tela).ok());
        // A short page: a few body lines each.
        ImpressaoPagina p(QSizeF(11660, 4000), QPointF(0, 0), QSizeF(11906, 4000));
        QVERIFY(imprimeListagem(t.ctx, *l, p));
        // Without a real break the loop below would pass without testing anything.
        QVERIFY(p.documento().pageCount() > 1);
        const auto &linhas = p.linhas();
        // 101 dashes and three arrows fill the 104 columns. This line closes a page that has
        // another after it.
        const QString marca = QString(101, u'-') + ">>>";
        QStringList corpo;
        int paginas = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            // The test for i == 0 must come first, as there is no earlier line to look at.
            const bool primeira = i == 0 || linhas[i - 1].pagina != linhas[i].pagina;
            if (primeira) {
                ++paginas;
                QCOMPARE(linhas[i].pagina, paginas);
                QCOMPARE(linhas[i + 2].texto, titulo(r));
                QVERIFY(linhas[i + 3].texto.endsWith("Folha: " + QString::number(paginas)));
                // Six here and one from the loop's own step pass over the seven header lines and
                // land on the page's first body line.
                i += 6;
                continue;
            }
            // The last line before a change of page has to be the marker and is not part of the
            // body. The last page has no following line, so its final rule is kept.
            if (i + 1 < linhas.size() && linhas[i + 1].pagina != linhas[i].pagina) {
                QCOMPARE(linhas[i].texto, marca);
                continue;
            }
            corpo << linhas[i].texto;
        }
        QCOMPARE(paginas, p.documento().pageCount());
        QCOMPARE(corpo, tela.linhas);
    }
}

void TstRelChequesRegras::linhaMaisLargaCabeNoA4()
{
    TestContext t;
    fixture(t);
    const QStringList l = constroi(t, Relatorio::A, {}, true);
    // The width is asserted first so that the measurement below is known to use the listing's
    // widest layout, the 40 + 45 + 8 + 13 columns of A.
    QCOMPARE(l[2].size(), 106);
    // A4 portrait at a printer's minimum margins: about 583 pt printable.
    ImpressaoPagina p(QSizeF(583 * 20, 16000), QPointF(0, 0), QSizeF(11906, 16838));
    // Nothing is printed in this test, so the font the listing uses has to be set by hand before
    // measuring. Courier New advances 0.6 of its size, 5.4 pt at size 9: 106 characters take about
    // 572 pt of the 583.
    p.setFonte("Courier New", 9);
    QVERIFY(p.TextWidth(l[2]) <= p.larguraImpressao());
    QVERIFY(p.TextWidth(QString(104, u'-')) <= p.larguraImpressao());
}

void TstRelChequesRegras::consultaQueFalha()
{
    TestContext t;
    fixture(t);
    // Dropping the table makes the query itself fail, a different case from a period without
    // cheques, which succeeds with a zero total.
    QVERIFY(t.db().exec("DROP TABLE ChequeC").ok());
    auto l = listagem(t.ctx, Relatorio::PB, {QString(), kIni, kFim});
    SaidaGravada s;
    QVERIFY(!l->constroi(s).ok());
    // A failed query must leave no heading or zero total behind that could be taken for an empty
    // period.
    QVERIFY(s.linhas.isEmpty());
    // The check for existing records has to report the failure too, not answer that there are
    // none.
    QVERIFY(!existeRegistros(t.db(), Relatorio::PB, {QString(), kIni, kFim}).ok());
    // Printing reports it and hands nothing to the printer.
    t.msgs->lenient = true;
    ImpressaoPagina p;
    QVERIFY(!imprimeListagem(t.ctx, *l, p));
    // Exactly one message: the failure is neither silent nor reported twice on its way up.
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(!p.terminado());
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TstRelChequesRegras)
#include "tst_relchequesregras.moc"
