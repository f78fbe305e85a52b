// The rules of the entry screen and of its lookups that need no screen: the rows
// and lines of both lookups, the boxes' own texts and the checks of a save.
#include "finance/lancamentos/LancamentoRegras.h"
#include "support/TestContext.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::lancamentos;
using namespace kelmo::test;

namespace {

// Defaults describe one complete entry of bank 001, agency 1234, account 56789-0 and history 005,
// flagged N, for 100,00. A test changes only the fields it is about, so an entry left at its
// defaults matches the presets most lookups here are called with.
struct Lanc {
    QString banco = "001", agencia = "1234", conta = "56789-0", historico = "005", documento;
    QString conciliacao = "N";
    // An empty but non-null string: insere stores it as an empty text, whereas a null QString
    // would be stored as the database's null. The two differ on the line, as an empty controle
    // shows CC and a null one CP.
    QString controle = "";
    qint64 centavos = 10000;
    QDate data{2024, 3, 1}, processamento{2024, 3, 5};
    QString deschistorico = "DEPOSITO";
};

// A failed insert marks the running test as failed, but QVERIFY2 returns only from this helper, so
// the caller goes on with the entry absent.
void insere(TestContext &t, const Lanc &l)
{
    Row r{{"banco", l.banco},
          {"agencia", l.agencia},
          {"conta", l.conta},
          {"historico", l.historico},
          {"deschistorico", l.deschistorico},
          {"documento", l.documento},
          {"data", l.data},
          {"processamento", l.processamento},
          {"valor", Money::fromCents(l.centavos)},
          {"conciliacao", l.conciliacao}};
    // The test is isNull, not isEmpty, so that an empty text reaches the table as an empty text.
    // Set apart from the initializer list because the two outcomes are different kinds of Value.
    r.set("controle", l.controle.isNull() ? Value::null() : Value(l.controle));
    auto ins = t.db().table("LancContaCorrente").insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// Reduces a result to its document numbers in the order the lookup returned them, so one
// comparison checks both the selection and the sorting.
QStringList docs(const DbResult<QList<Row>> &r)
{
    // QVERIFY2 expands to a plain return and cannot be used in a function that returns a value.
    // qFatal ends the program instead, so a failed query is not mistaken for an empty list.
    if (!r.ok())
        qFatal("%s", qPrintable(r.status.text()));
    QStringList d;
    for (const Row &e : r.value)
        d << e.text("documento");
    return d;
}

} // namespace

namespace {
// Drains a line source with requests for a single line, the smallest step, so that errors at the
// borders between reads would show as lost, repeated or reordered lines.
QStringList umaAUma(FonteLinhas &f)
{
    QStringList l;
    // The limit of 100 reads ends the loop even if the source never reports its end. The tests
    // insert at most twelve entries, so a complete reading stays well below it.
    for (int i = 0; i < 100 && !f.acabou(); ++i) {
        auto m = f.mais(1);
        // The error text becomes the only element of the list, so the caller's comparison fails
        // and prints the cause.
        if (!m.ok())
            return {"failed: " + m.status.text()};
        l << m.value;
    }
    return l;
}

// Builds the expected lines from rows already read. It does not look at the status, so callers
// pass the result through docs first, which stops the program on a failed query.
QStringList linhasDe(const DbResult<QList<Row>> &r, bool comHistorico)
{
    QStringList l;
    for (const Row &e : r.value)
        l << linhaDocumento(e, comHistorico);
    return l;
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. The tests that touch the database create their own TestContext for
// every row, so the entries they insert are written anew each time.
class TstLancamentoRegras : public QObject {
    Q_OBJECT
private slots:
    void linhas_data();
    void linhas();
    void cortesDasLinhas();
    void umaContaUmHistorico_data();
    void umaContaUmHistorico();
    void todosOsHistoricos_data();
    void todosOsHistoricos();
    void apostrofoEVazios();
    void buscaNoBancoComoLista_data();
    void buscaNoBancoComoLista();
    void valorDaCaixa_data();
    void valorDaCaixa();
    void enterNaData_data();
    void enterNaData();
    void primeiraFalta_data();
    void primeiraFalta();
    void entradaDaTela();
};

// Both line layouts, column by column.
void TstLancamentoRegras::linhas_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("controle"); // "<null>": no value
    QTest::addColumn<QString>("deschistorico");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("linhaG");
    // The document is right-aligned in 10 columns, the flag centred in 5 and the amount
    // right-aligned in 13; with the separators and the two-letter origin that makes 65. The longer
    // layout puts 25 in front: code and blank (4), description padded to 20, blank. The processing
    // date (05/03) comes before the entry's date (01/03).
    QTest::newRow("six characters, CC")
        << "123456" << qint64(123450) << "" << "DEPOSITO"
        << "    123456 | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC"
        << "005 DEPOSITO                 123456 | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC";
    // A controle with any text gives CP, while the empty one above gives CC.
    QTest::newRow("cheque, CP") << "1" << qint64(99) << "99999" << "CHEQUE"
                                << "         1 | 05/03/2024 | 01/03/2024 |   N   |          0,99 | CP"
                                << "005 CHEQUE                        1 | 05/03/2024 | 01/03/2024 |   N   |          0,99 | CP";
    // 99.999.999,99 is 13 characters and fills its column without widening the line. The
    // description is cut after 20 characters, at "PAGAMENTO DE FORNECE".
    QTest::newRow("payable, exactly 13")
        << "0000000001" << qint64(9999999999) << "00012" << "PAGAMENTO DE FORNECEDOR X"
        << "0000000001 | 05/03/2024 | 01/03/2024 |   N   | 99.999.999,99 | CP"
        << "005 PAGAMENTO DE FORNECE 0000000001 | 05/03/2024 | 01/03/2024 |   N   | 99.999.999,99 | CP";
    // 123.456.789,00 takes 14 characters. The amount is not cut but pushes the origin one column
    // right, giving lines of 66 and 91. A null controle counts as CP, unlike an empty one.
    QTest::newRow("amount wider than 13 whole, no origin value")
        << "77" << qint64(12345678900) << "<null>" << ""
        << "        77 | 05/03/2024 | 01/03/2024 |   N   | 123.456.789,00 | CP"
        << "005                              77 | 05/03/2024 | 01/03/2024 |   N   | 123.456.789,00 | CP";
    // A character beyond the BMP where a column ends is not cut in half: a blank
    // takes its place.
    QTest::newRow("description cut inside an emoji")
        << "42" << qint64(123450) << "" << QString::fromUtf8("PAGAMENTO FORNECEDO\U0001F600ABC")
        << "        42 | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC"
        << "005 PAGAMENTO FORNECEDO          42 | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC";
    // 18 letters and the two UTF-16 units of the emoji make exactly 20, so nothing is cut and only
    // the separating blank follows.
    QTest::newRow("description ending in an emoji that fits")
        << "42" << qint64(123450) << "" << QString::fromUtf8("PAGAMENTO FORNECED\U0001F600")
        << "        42 | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC"
        << QString::fromUtf8("005 PAGAMENTO FORNECED\U0001F600         42 | 05/03/2024 | 01/03/2024 |   N   |"
                             "      1.234,50 | CC");
    // Nine digits leave one column, but the emoji needs two UTF-16 units. The column becomes the
    // digits and a blank, and the trailing 1 is dropped.
    QTest::newRow("document cut inside an emoji")
        << QString::fromUtf8("123456789\U0001F6001") << qint64(123450) << "" << "DEPOSITO"
        << "123456789  | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC"
        << "005 DEPOSITO             123456789  | 05/03/2024 | 01/03/2024 |   N   |      1.234,50 | CC";
}

void TstLancamentoRegras::linhas()
{
    QFETCH(QString, documento);
    QFETCH(qint64, centavos);
    QFETCH(QString, controle);
    QFETCH(QString, deschistorico);
    QFETCH(QString, linha);
    QFETCH(QString, linhaG);
    // The row is built in memory, with no database, and holds just the fields the two layouts read
    // here. The dates differ so that swapping their columns would fail the test.
    Row r{{"historico", "005"},
          {"deschistorico", deschistorico},
          {"documento", documento},
          {"processamento", QDate(2024, 3, 5)},
          {"data", QDate(2024, 3, 1)},
          {"conciliacao", "N"},
          {"valor", Money::fromCents(centavos)},
          {"controle", controle == u"<null>" ? Value::null() : Value(controle)}};
    QCOMPARE(linhaDocumento(r, false), linha);
    QCOMPARE(linhaDocumento(r, false).size(), linha.size());
    QCOMPARE(linhaDocumento(r, true), linhaG);
    QCOMPARE(linhaDocumento(r, true).size(), linhaG.size());
    // 65 and 90 characters, one more for each character of an amount wider than 13.
    const qsizetype mais = qMax<qsizetype>(0, Money::fromCents(centavos).format(2, true).size() - 13);
    // Measures the expected texts of the table, not the function, so a mistyped row is noticed.
    // For 123.456.789,00 the surplus is 14 - 13 = 1.
    QCOMPARE(linha.size(), 65 + mais);
    QCOMPARE(linhaG.size(), 90 + mais);
}

// Takes the chosen line apart again: the document and the history are read back from fixed
// columns, so the layout and these cuts must change together.
void TstLancamentoRegras::cortesDasLinhas()
{
    // Both dates are null. Their columns must still be filled to full width, otherwise the flag
    // and the length checked below would shift.
    Row r{{"historico", "012"}, {"deschistorico", "TARIFA"}, {"documento", "4567"}, {"conciliacao", "S"},
          {"processamento", Value::null()}, {"data", Value::null()},
          {"valor", Money::fromCents(100)}, {"controle", ""}};
    const QString l = linhaDocumento(r, false), g = linhaDocumento(r, true);
    // The document comes back with all ten columns, leading blanks included; it is not trimmed.
    QCOMPARE(documentoDaLinha(l, false), QStringLiteral("      4567"));
    QCOMPARE(documentoDaLinha(g, true), QStringLiteral("      4567"));
    QCOMPARE(historicoDaLinha(g), QStringLiteral("012"));
    // A document longer than ten characters is shown and handed back cut.
    r.set("documento", "12345678901");
    QCOMPARE(documentoDaLinha(linhaDocumento(r, false), false), QStringLiteral("1234567890"));
    // The flag stands at column 41 of the short layout (10 + 3 + 10 + 3 + 10 + 3, then two
    // blanks), and the 25 columns of history and description move it to 66.
    QCOMPARE(g.mid(66, 1), QStringLiteral("S"));
    QCOMPARE(g.size(), 90);
    // Nothing chosen: nothing handed back.
    QCOMPARE(documentoDaLinha(QString(), true), QString());
}

// The lookup of one account and one history: options, exact comparisons, the
// account without its blanks under "not reconciled" only.
void TstLancamentoRegras::umaContaUmHistorico_data()
{
    // The option travels as an int and is cast back to Opcao in the test.
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QString>("agencia"); // the preset
    QTest::addColumn<QStringList>("documentos");
    // Entries: A N, B S, C "s", D "n", E "" (flag empty), F N with agency "1234 ",
    // G N of history 006, H N of another agency, I N with agency "1234" in lower
    // case letters ("abc") elsewhere, J S with agency " 1234".
    QTest::newRow("not reconciled") << int(Opcao::NaoConciliados) << "1234" << QStringList{"A", "F"};
    // Only a capital S counts: C, flagged "s", stays out. So does J, whose agency begins with a
    // blank.
    QTest::newRow("reconciled") << int(Opcao::Conciliados) << "1234" << QStringList{"B"};
    // Without the flag condition the agency is compared exactly, so F, stored as "1234 ", is
    // absent here although the first row finds it.
    QTest::newRow("all") << int(Opcao::Geral) << "1234" << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("letter case counts") << int(Opcao::Geral) << "ABC" << QStringList{};
    QTest::newRow("letter case, lower") << int(Opcao::Geral) << "abc" << QStringList{"I"};
    // Blanks are removed from the stored agency, not from the preset: "1234" is then compared with
    // "1234 " and even F, stored with that same blank, is not found.
    QTest::newRow("preset with a blank") << int(Opcao::NaoConciliados) << "1234 " << QStringList{};
}

void TstLancamentoRegras::umaContaUmHistorico()
{
    QFETCH(int, opcao);
    QFETCH(QString, agencia);
    QFETCH(QStringList, documentos);
    TestContext t;
    // The last argument is the day in March of the entry's date, which decides the order. The
    // processing date keeps its default and is the same for all entries.
    auto l = [&](const char *doc, const char *flag, const char *ag = "1234", const char *hist = "005", int dia = 1) {
        Lanc x;
        x.documento = QString::fromLatin1(doc);
        x.conciliacao = QString::fromLatin1(flag);
        x.agencia = QString::fromLatin1(ag);
        x.historico = QString::fromLatin1(hist);
        x.data = QDate(2024, 3, dia);
        insere(t, x);
    };
    // Inserted out of order: the list follows the due date.
    l("E", "", "1234", "005", 5);
    l("A", "N", "1234", "005", 1);
    l("C", "s", "1234", "005", 3);
    l("B", "S", "1234", "005", 2);
    l("D", "n", "1234", "005", 4);
    l("F", "N", "1234 ", "005", 6);
    l("G", "N", "1234", "006", 1);
    l("H", "N", "9999", "005", 1);
    l("I", "N", "abc", "005", 1);
    l("J", "S", " 1234", "005", 1);
    auto r = documentosDaConta(t.db(), "001", agencia, "56789-0", "005", Opcao(opcao));
    QCOMPARE(docs(r), documentos);
    // Read a line at a time, the lookup lists the same lines in the same order.
    QCOMPARE(umaAUma(*linhasDaConta(t.db(), "001", agencia, "56789-0", "005", Opcao(opcao))), linhasDe(r, false));
}

void TstLancamentoRegras::todosOsHistoricos_data()
{
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QStringList>("documentos");
    // P4, flagged "n", is left out, as the comparison with N respects letter case.
    QTest::newRow("not reconciled: exactly N") << int(Opcao::NaoConciliados) << QStringList{"P1", "P3"};
    // Here the lower-case "s" of P5 does count, unlike in the lookup of a single history, where C
    // is left out. The two lookups must not be merged on the assumption that their conditions are
    // equal.
    QTest::newRow("reconciled: the engine's comparison") << int(Opcao::Conciliados) << QStringList{"P2", "P5"};
    QTest::newRow("all, by processing date") << int(Opcao::Geral) << QStringList{"P1", "P2", "P3", "P4", "P5"};
}

void TstLancamentoRegras::todosOsHistoricos()
{
    QFETCH(int, opcao);
    QFETCH(QStringList, documentos);
    TestContext t;
    // The day goes into the processing date, in January, while the entry's date stays at its
    // default for all. The order P1 to P5 can therefore come only from the processing date.
    auto l = [&](const char *doc, const char *flag, const char *hist, int dia, const char *conta = "56789-0") {
        Lanc x;
        x.documento = QString::fromLatin1(doc);
        x.conciliacao = QString::fromLatin1(flag);
        x.historico = QString::fromLatin1(hist);
        x.conta = QString::fromLatin1(conta);
        x.processamento = QDate(2024, 1, dia);
        insere(t, x);
    };
    l("P3", "N", "007", 3);
    l("P1", "N", "005", 1);
    l("P5", "s", "005", 5);
    l("P2", "S", "006", 2);
    l("P4", "n", "005", 4);
    // Like P1 in flag, history and day, but on another account: it proves that the account limits
    // the list.
    l("X1", "N", "005", 1, "11111-1");
    const auto r = documentosDaContaG(t.db(), "001", "1234", "56789-0", Opcao(opcao));
    QCOMPARE(docs(r), documentos);
    QCOMPARE(umaAUma(*linhasDaContaG(t.db(), "001", "1234", "56789-0", Opcao(opcao))), linhasDe(r, true));
}

void TstLancamentoRegras::buscaNoBancoComoLista_data()
{
    // Across histories the document's column comes after the code and the
    // description of "DEPOSITO".
    QTest::addColumn<bool>("comHistorico");
    QTest::addColumn<QString>("texto");
    // The number is also the document's index in the test's list, because the entries are dated in
    // that order.
    QTest::addColumn<int>("linha"); // the first line that begins with the text, -1: none
    const auto brancos = [](int n) { return QString(n, u' '); };
    const QList<std::pair<QString, int>> casos{
        {brancos(1), 0}, {brancos(4), 0}, {brancos(5), 1}, {brancos(8), 1}, {brancos(9), 2},
        {brancos(10), 6}, {brancos(11), 6}, {brancos(12), -1},
        {brancos(8) + "1", 1}, {brancos(8) + "4", 3}, {brancos(9) + "1", 2}, {brancos(8) + "7", -1},
        {brancos(9) + "7", 11}, {brancos(4) + "12", 0}, {brancos(5) + "12", 9}, {brancos(7) + "abc", 10},
        {"  12345678", 4}, {"123456789 ", 5}, {"123456789", 5}, {"0000000001", 8}, {"1", 5}, {"2", -1}};
    for (const auto &[texto, linha] : casos)
        QTest::newRow(qPrintable("one history, '" + texto + "'")) << false << texto << linha;
    // 12 characters and 13 blanks make the 25 columns in front of the document: 12 blanks fill the
    // description up to 20 and one separates it.
    const QString antes = "005 DEPOSITO" + brancos(13);
    // The shorter texts without a leading blank, "123456789", "1" and "2", run for one history
    // only.
    for (const auto &[texto, linha] : casos)
        if (texto.startsWith(u' ') || texto.size() == 10)
            QTest::newRow(qPrintable("every history, '" + texto + "'")) << true << antes + texto << linha;
}

// A text typed into a lookup is sought in the database and found on the line a plain
// list holding every line finds, whatever the documents hold: blanks in front (older
// or imported data), more than ten characters, a character beyond the BMP where the
// column cuts them, nothing; and a text of blanks is sought as any other.
void TstLancamentoRegras::buscaNoBancoComoLista()
{
    QFETCH(bool, comHistorico);
    QFETCH(QString, texto);
    QFETCH(int, linha);
    TestContext t;
    // The column shows these differently from how they are stored: "   45" gains five blanks in
    // front, "  123456789012" is cut to "  12345678", and both the blanks ending in an emoji and
    // the empty document become ten blanks.
    const QStringList documentos{"123456", "        12", "1", "   45", "  123456789012",
                                 QString::fromUtf8("123456789\U0001F6001"),
                                 QString::fromUtf8("         \U0001F600"), "", "0000000001", "12345", "ABC", " 7"};
    for (int i = 0; i < documentos.size(); ++i) {
        Lanc x;
        x.documento = documentos[i];
        // One lookup sorts by the entry's date and the other by the processing date, so both get
        // the same rising day and line i is documentos[i] in either list.
        x.data = x.processamento = QDate(2024, 1, 1).addDays(i);
        insere(t, x);
    }
    const auto todas = comHistorico ? documentosDaContaG(t.db(), "001", "1234", "56789-0", Opcao::Geral)
                                    : documentosDaConta(t.db(), "001", "1234", "56789-0", "005", Opcao::Geral);
    // Makes sure that the documents were stored unchanged, blanks included, and listed in the
    // order of insertion; the expected line numbers rest on both.
    QCOMPARE(docs(todas), documentos);
    const QStringList linhas = linhasDe(todas, comHistorico);
    // The reference answer: the first line that begins with the text, ignoring letter case. It is
    // checked against the table before the database search is measured by the same number.
    int naLista = -1;
    for (int i = 0; i < linhas.size() && naLista < 0; ++i)
        if (linhas[i].startsWith(texto, Qt::CaseInsensitive))
            naLista = i;
    QCOMPARE(naLista, linha);

    auto fonte = comHistorico ? linhasDaContaG(t.db(), "001", "1234", "56789-0", Opcao::Geral)
                              : linhasDaConta(t.db(), "001", "1234", "56789-0", "005", Opcao::Geral);
    // An empty optional means the source did not search in the database at all, which is distinct
    // from a search that failed and from one that found nothing.
    auto achada = fonte->procura(texto);
    QVERIFY2(achada.has_value(), "the text is not sought in the database");
    QVERIFY2(achada->ok(), qPrintable(achada->status.text()));
    // On a hit this is the number of lines before the found one, hence its index; without a hit it
    // is -1.
    QCOMPARE(achada->value.antes, qsizetype(linha));
    if (linha >= 0) {
        // The result carries a source of its own that starts at the found line, so its first line
        // must be that very line of the full list.
        const auto primeira = achada->value.daLinha->mais(1);
        QVERIFY(primeira.ok());
        QCOMPARE(primeira.value, QStringList{linhas[linha]});
    }
}

// The presets are bound: an apostrophe is a character, and empty presets find only
// entries stored with empty codes.
void TstLancamentoRegras::apostrofoEVazios()
{
    // The only entry has an apostrophe in its account. Being found under "12'3" shows the value
    // passes intact in both directions, and the empty presets below must not act as "any account".
    TestContext t;
    Lanc x;
    x.documento = "Q1";
    x.conta = "12'3";
    insere(t, x);
    QCOMPARE(docs(documentosDaContaG(t.db(), "001", "1234", "12'3", Opcao::Geral)), QStringList{"Q1"});
    QCOMPARE(docs(documentosDaConta(t.db(), "001", "1234", "12'3", "005", Opcao::NaoConciliados)),
             QStringList{"Q1"});
    QCOMPARE(docs(documentosDaConta(t.db(), "", "", "", "005", Opcao::NaoConciliados)), QStringList{});
    QCOMPARE(docs(documentosDaContaG(t.db(), "", "", "", Opcao::Geral)), QStringList{});
}

void TstLancamentoRegras::valorDaCaixa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QString>("formatado");
    // An empty box is accepted and reads as zero; refusing a zero amount is left to primeiraFalta.
    QTest::newRow("empty") << "" << true << "0,00";
    QTest::newRow("digits") << "1234" << true << "1.234,00";
    QTest::newRow("comma at the end") << "1234," << true << "1.234,00";
    QTest::newRow("decimals") << "1234,5" << true << "1.234,50";
    QTest::newRow("grouped") << "1.234,56" << true << "1.234,56";
    QTest::newRow("letter") << "12a" << false << "";
    QTest::newRow("minus") << "-" << false << "";
    QTest::newRow("signed") << "-5" << false << "";
    // A comma needs a digit before it but none after it: ",5" is refused while "1234," becomes
    // 1.234,00.
    QTest::newRow("leading comma") << ",5" << false << "";
    QTest::newRow("two commas") << "1,2,3" << false << "";
}

void TstLancamentoRegras::valorDaCaixa()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    QFETCH(QString, formatado);
    QCOMPARE(valorAceito(texto), aceito);
    // Refused texts have no formatted value, so the empty string in their rows is only a filler
    // and is not compared.
    if (aceito)
        QCOMPARE(valorFormatado(texto), formatado);
    // Negative amounts can be shown though the box refuses a minus sign. The sign must survive
    // when the whole part is zero, as in -0,50.
    QCOMPARE(formataValor(Money::fromCents(-50)), QStringLiteral("-0,50"));
    QCOMPARE(formataValor(Money::fromCents(-50000)), QStringLiteral("-500,00"));
}

void TstLancamentoRegras::enterNaData_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("depois");
    using A = EnterNaData::Acao;
    // Completing the year changes the text, so the cursor stays and the user sees 2012 before a
    // second Enter moves on, as the next row shows.
    QTest::newRow("two-digit year stays") << "05/03/12__" << int(A::Fica) << "05/03/2012";
    QTest::newRow("full date moves on") << "05/03/2012" << int(A::Segue) << "05/03/2012";
    QTest::newRow("impossible") << "31/02/2012" << int(A::Invalida) << "31/02/2012";
    // A refused date is handed back as typed, with the year not completed, so the user can correct
    // it.
    QTest::newRow("impossible, short year") << "31/02/12__" << int(A::Invalida) << "31/02/12__";
    QTest::newRow("partial") << "05/__/____" << int(A::Invalida) << "05/__/____";
}

void TstLancamentoRegras::enterNaData()
{
    QFETCH(QString, texto);
    QFETCH(int, acao);
    QFETCH(QString, depois);
    // The reference date is fixed, so the test does not hand in the day on which it runs.
    const EnterNaData r = lancamentos::enterNaData(texto, QDate(2024, 7, 10));
    QCOMPARE(int(r.acao), acao);
    QCOMPARE(r.texto, depois);
    // dataDe gives a date only for a day that exists: 29 February is accepted in the leap year
    // 2024, while 31 February and the empty mask give none.
    QCOMPARE(dataDe("29/02/2024"), std::optional<QDate>(QDate(2024, 2, 29)));
    QVERIFY(!dataDe("31/02/2004"));
    QVERIFY(!dataDe(DataVazia));
}

// The checks of a save and an alteration, in their order: only the first missing
// box is reported.
void TstLancamentoRegras::primeiraFalta_data()
{
    QTest::addColumn<int>("vazios"); // how many boxes from the first are empty
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("mensagem");
    // The order is that of the checks and must match the order of the pointers in primeiraFalta,
    // since the row number i is used as an index there.
    const QStringList caixas{"TxtBanco", "TxtAgencia", "TxtConta", "TxtHistorico", "TxtDocumento",
                             "TxtData", "TxtValor", "TxtEmpresa", "TxtGrupo"};
    const QStringList textos{"O campo referente ao banco não deve ficar vazio.",
                             "O campo referente a agência não deve ficar vazio.",
                             "O campo referente a conta corrente não deve ficar vazio.",
                             "O campo referente ao histórico do lançamento não deve ficar vazio.",
                             "O campo referente ao número do documento não deve ficar vazio.",
                             "O campo referente a data não deve ficar vazio.",
                             "O campo referente ao valor não pode ser zerado.",
                             "O campo referente a empresa não deve ficar vazio.",
                             "O campo referente à conta não deve ficar vazio."};
    // Row i empties box i and all after it: row 0 leaves the nine boxes empty and must name
    // TxtBanco, row 8 empties TxtGrupo alone.
    for (int i = 0; i < caixas.size(); ++i)
        QTest::newRow(qPrintable(caixas[i])) << i << caixas[i] << textos[i];
}

void TstLancamentoRegras::primeiraFalta()
{
    QFETCH(int, vazios);
    QFETCH(QString, caixa);
    QFETCH(QString, mensagem);
    Tela t;
    QString *campos[] = {&t.banco, &t.agencia, &t.conta, &t.historico, &t.documento, &t.data, &t.valor, &t.empresa,
                         &t.grupo};
    const QString cheios[] = {"001", "1234", "5", "005", "77", "01/03/2024", "10,00", "001", "0101"};
    for (int i = 0; i < 9; ++i)
        *campos[i] = cheios[i];
    // The filled screen must pass first; otherwise the fault found below might not come from the
    // emptied boxes.
    QVERIFY(!lancamentos::primeiraFalta(t));
    // The box `vazios` empty, and every box after it too: only it is named.
    for (int i = vazios; i < 9; ++i)
        *campos[i] = i == 5 ? DataVazia : QString();
    // An empty date box holds its mask, DataVazia, and not an empty string, hence the special case
    // for index 5. An empty amount is reported with the message for a zero one.
    auto f = lancamentos::primeiraFalta(t);
    QVERIFY(f);
    QCOMPARE(f->caixa, caixa);
    QCOMPARE(f->mensagem, mensagem);
}

void TstLancamentoRegras::entradaDaTela()
{
    Tela t;
    t.banco = "001";
    t.agencia = "1234";
    t.conta = "5";
    t.historico = "005";
    t.documento = "77";
    t.data = "31/02/2004";
    t.processamento = "05/03/2024";
    t.valor = "1.234,50";
    t.conciliado = "N";
    // An impossible date passes the checks but makes no entry: it is never stored empty.
    t.empresa = "001";
    t.grupo = "0101";
    QVERIFY(!lancamentos::primeiraFalta(t));
    // Two stages guard a save: primeiraFalta looks for boxes not filled in, and entradaDaTela
    // converts the texts and gives no entry when the date does not exist. A caller has to test the
    // second result too.
    QVERIFY(!lancamentos::entradaDaTela(t));
    t.data = "01/03/2024";
    auto e = lancamentos::entradaDaTela(t);
    QVERIFY(e);
    QCOMPARE(e->valor, Money::fromCents(123450));
    QCOMPARE(e->data, QDate(2024, 3, 1));
    QCOMPARE(e->processamento, QDate(2024, 3, 5));
    QCOMPARE(e->controle, QStringLiteral(""));
    // QCOMPARE treats null and empty strings as equal, so this needs its own check. It matters
    // because insere and the line's origin tell them apart: a null controle would show as CP.
    QVERIFY(!e->controle.isNull());
    QCOMPARE(e->observacao, QStringLiteral(""));
    // With the flag N there is no reconciliation date.
    QVERIFY(!e->dataconciliacao);
    t.valor = "0,00";
    // Zero written out is refused just like an empty amount.
    QCOMPARE(lancamentos::primeiraFalta(t)->caixa, QStringLiteral("TxtValor"));
    // The amount is made valid again so that the partial date is the one thing left that can
    // prevent the entry.
    t.valor = "1,00";
    t.data = "01/__/____";
    QVERIFY(!lancamentos::primeiraFalta(t)); // a date partly typed passes the check
    QVERIFY(!lancamentos::entradaDaTela(t));
    // The database's error text is quoted on a line of its own between CRLF breaks; what follows
    // it is not compared.
    QVERIFY(perguntaErroGravacao("x").startsWith("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'x'\r\n"));
}

// The macro supplies main and runs the slots. The .moc file is included at the end because a class
// with Q_OBJECT is declared in this source file, and its generated code needs the full declaration
// above it.
QTEST_MAIN(TstLancamentoRegras)
#include "tst_lancamentoregras.moc"
