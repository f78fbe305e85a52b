// Every line the program builds with an amount in it (lookups, lists, pages): an
// amount wider than its column is written whole, the columns after it moved on by
// as much; an amount that fits leaves the line as it always was, character for
// character; what is read back from a line (keys, sums) reads the same either way.
#include "finance/caixa/FechamentoRegras.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/NotaRegras.h"
#include "finance/emissao/EmissaoRegras.h"
#include "finance/lancamentos/LancamentoRegras.h"
#include "finance/payables/PesquisaCPRegras.h"
#include <QTest>
#include <functional>

using namespace kelmo;

namespace {

// A builder's line(s) for an amount, and what it reads back from them: the amounts
// (sums) and keys it takes from a line, as text, each after a blank.
struct Construtor {
    // Three places must agree on this name: the rows of both data functions, the lookup in
    // construtor() and the branches of esperadoLido(). It is compared as Latin-1 text, case
    // included.
    const char *nome;
    std::function<QStringList(const Money &)> linhas;
    // Left null when nothing is read back from the line, as for "fechamento do caixa"; both tests
    // then skip the read-back comparison.
    std::function<QString(const QStringList &)> lido;
    // The amounts the lines show for the amount given; none: that amount alone.
    std::function<QList<Money>(const Money &)> mostrados = nullptr;
};

// nota() writes the same 2,50 and 5,00 as literals of 250 and 500 cents. Both pairs must change
// together, or the amounts expected here no longer match the ones the note lines show.
const Money kJuros = Money::fromCents(250), kPago = Money::fromCents(500);

QString lancamento(const Money &m, bool geral)
{
    const Row r{{"historico", "005"},
                {"deschistorico", "DEPOSITO"},
                {"documento", "123456"},
                {"processamento", QDate(2024, 3, 5)},
                {"data", QDate(2024, 3, 1)},
                {"conciliacao", "N"},
                {"valor", m},
                {"controle", ""}};
    return lancamentos::linhaDocumento(r, geral);
}

// Shared by the open-note and all-notes builders. The paid part is not zero, so the two lines show
// different amounts: for 1.234,56 the open note shows 1.234,56 - 5,00 = 1.229,56, while the
// client's note shows 1.234,56 itself.
Row nota(const Money &m)
{
    return Row{{"Codigo", "000012"},        {"CodigoVenda", "000034"}, {"Processamento", QDate(2024, 1, 5)},
               {"Vencimento", QDate(2024, 3, 10)}, {"Valor", m},       {"Juros", Money::fromCents(250)},
               {"ValorPago", Money::fromCents(500)}, {"Baixado", "N"}};
}

Row chequeRecebido(const Money &m)
{
    return Row{{"codigo", "001"},       {"Agencia", "1234"},          {"conta", "5678-9"},
               {"cheque", "000123"},    {"correntista", "MARIA SOUZA"}, {"valor", m},
               {"vencimento", QDate(2024, 3, 10)}, {"baixado", "N"}};
}

// The same format(2, true) that inteiro() searches the lines for, so sums read back and amounts
// shown are compared in one notation, such as 1.234,56.
QString texto(const Money &m) { return m.format(2, true); }

// Built once on first use and kept for the whole run, so the references that construtor() hands
// out stay valid.
const std::vector<Construtor> &construtores()
{
    static const std::vector<Construtor> c = {
        {"PesquisaDocumento", [](const Money &m) { return QStringList{lancamento(m, false)}; },
         [](const QStringList &l) { return lancamentos::documentoDaLinha(l[0], false); }},
        {"PesquisaDocumentoG", [](const Money &m) { return QStringList{lancamento(m, true)}; },
         [](const QStringList &l) {
             // Reads two keys from one line: the document and the history code that opens the
             // general line. Both must survive a widened amount, and the blank between them
             // matches the text in esperadoLido().
             return lancamentos::documentoDaLinha(l[0], true) + u' ' + lancamentos::historicoDaLinha(l[0]);
         }},
        {"PesquisaDocumentoCP",
         [](const Money &m) {
             // The control number goes in as "12" and is expected back as "00012", so the padding
             // done by the line is checked together with the key.
             return QStringList{pagar::linhaDocumento(Row{{"Controle", "12"},
                                                          {"Documento", "NF123"},
                                                          {"Fornecedor", "7"},
                                                          {"DescFornecedor", "ACADEMIA FORMA"},
                                                          {"Data", QDate(2024, 3, 5)},
                                                          {"Valor", m}})};
         },
         [](const QStringList &l) { return pagar::codigoDaLinha(l[0]); }},
        {"titulos do cheque",
         [](const Money &m) {
             // The amount is the last thing in this line and is parsed from offset 50 to the end,
             // with no fixed width, so a wider one is still read whole. Text that does not parse
             // falls back to a default Money.
             return QStringList{emissao::linhaTitulo(
                 Row{{"Controle", "00012"}, {"DescFornecedor", "ACADEMIA FORMA"}, {"ValorAtual", m}})};
         },
         [](const QStringList &l) {
             // The amount the list sums is read from the line's end.
             return emissao::tituloDaLinha(l[0]) + u' '
                 + Money::parse(l[0].mid(50).trimmed()).value_or(Money()).format(2, true);
         }},
        {"cheques emitidos",
         [](const Money &m) {
             // Gives two lines, the cheque and the total, both carrying the amount; the key is
             // read from the first one only.
             return QStringList{emissao::linhaCheque(Row{{"Cheque", "000100"},
                                                         {"Processamento", QDate(2024, 3, 5)},
                                                         {"Vencimento", QDate(2024, 3, 10)},
                                                         {"Valor", m}}),
                                emissao::linhaTotal(m)};
         },
         [](const QStringList &l) { return emissao::chequeDaLinha(l[0]); }},
        {"cheques recebidos da conta",
         [](const Money &m) { return QStringList{cheques::linhaCheque(chequeRecebido(m))}; },
         [](const QStringList &l) { return cheques::chequeDaLinha(l[0]); }},
        {"cheques em aberto",
         [](const Money &m) { return cheques::linhasCheques({chequeRecebido(m)}, cheques::FormaValor::Formatado); },
         [](const QStringList &l) {
             // The list also holds a date heading, blank lines, rulers and totals. Those must give
             // no key: with one cheque in, the text collected has to be exactly one entry, "
             // 001/1234/5678-9/000123", and a total taken for a cheque would add a second one.
             QString lido;
             for (const QString &linha : l)
                 if (auto k = cheques::chaveDaLinha(linha))
                     lido += u' ' + k->codigo + u'/' + k->agencia + u'/' + k->conta + u'/' + k->cheque;
             return lido;
         }},
        {"notas em aberto", [](const Money &m) { return QStringList{notas::linhaAberta(nota(m))}; },
         [](const QStringList &l) {
             // Fresh totals, so after one line they hold that line's own amounts. For 1.234,56
             // they are 1.229,56 open, 2,50 interest and 1.232,06 overall.
             notas::Totais t;
             t.somaAberta(l[0]);
             return texto(t.valor) + u' ' + texto(t.juros) + u' ' + texto(t.geral);
         },
         [](const Money &m) { return QList<Money>{m - kPago, m - kPago + kJuros}; }},
        {"notas do cliente", [](const Money &m) { return QStringList{notas::linhaTodas(nota(m))}; },
         [](const QStringList &l) {
             // Here the paid amount is a total of its own: 1.234,56 + 2,50 - 5,00 gives the
             // overall 1.232,06.
             notas::Totais t;
             t.somaTodas(l[0]);
             return texto(t.valor) + u' ' + texto(t.juros) + u' ' + texto(t.pago) + u' ' + texto(t.geral);
         },
         [](const Money &m) { return QList<Money>{m, m + kJuros - kPago}; }},
        {"fechamento do caixa",
         [](const Money &m) {
             // The amount and its opposite stand side by side, so whichever sign is given, one of
             // the two columns has to make room for a minus as well.
             return caixa::adicionaLinha("12", "VENDA A VISTA", caixa::valorTexto(m), caixa::valorTexto(-m));
         },
         nullptr, [](const Money &m) { return QList<Money>{m, -m}; }},
    };
    return c;
}

const Construtor &construtor(const QString &nome)
{
    for (const Construtor &c : construtores())
        if (nome == QLatin1String(c.nome))
            return c;
    // qFatal ends the program, so a misspelt name stops the run here and no reference has to be
    // returned.
    qFatal("no builder %s", qPrintable(nome));
}

// What a builder reads back from its lines, for the amount given.
QString esperadoLido(const QString &nome, const Money &m)
{
    const Money juros = kJuros, pago = kPago;
    // The key does not depend on the amount, so the text is fixed. Its four leading blanks belong
    // to it: the document comes back as the ten-character column it fills in the line.
    if (nome == u"PesquisaDocumento")
        return QStringLiteral("    123456");
    if (nome == u"PesquisaDocumentoG")
        return QStringLiteral("    123456 005");
    if (nome == u"PesquisaDocumentoCP")
        return QStringLiteral("00012");
    if (nome == u"titulos do cheque")
        return QStringLiteral("00012 ") + texto(m);
    if (nome == u"cheques emitidos")
        return QStringLiteral("000100");
    if (nome == u"cheques recebidos da conta")
        return QStringLiteral("000123");
    if (nome == u"cheques em aberto")
        return QStringLiteral(" 001/1234/5678-9/000123");
    // Worked out from the amount instead of from the line, so it checks the parsing: 1.234,56
    // gives "1.229,56 2,50 1.232,06".
    if (nome == u"notas em aberto")
        return texto(m - pago) + u' ' + texto(juros) + u' ' + texto(m - pago + juros);
    if (nome == u"notas do cliente")
        return texto(m) + u' ' + texto(juros) + u' ' + texto(pago) + u' ' + texto(m + juros - pago);
    // Reached by "fechamento do caixa", which has no read-back to compare. A new builder that has
    // one needs a branch above, or it is compared with an empty text.
    return QString();
}

} // namespace

class TstLinhasDeValor : public QObject {
    Q_OBJECT
private slots:
    void inteiro_data();
    void inteiro();
    void comoSempre_data();
    void comoSempre();
};

void TstLinhasDeValor::inteiro_data()
{
    QTest::addColumn<QString>("construtor");
    QTest::addColumn<qint64>("centavos");
    for (const Construtor &c : construtores())
        for (qint64 centavos : {qint64(999999999900), qint64(-10000000000), qint64(100000000000000)})
            QTest::addRow("%s %lld", c.nome, centavos) << QString::fromLatin1(c.nome) << centavos;
}

// The largest amount typed, a negative one of hundreds of millions and a sum of a
// trillion: whole in the line, and read back as before.
void TstLinhasDeValor::inteiro()
{
    QFETCH(QString, construtor);
    QFETCH(qint64, centavos);
    // QFETCH has just declared a local text named construtor, which hides the function; the
    // leading :: reaches past it.
    const Construtor &c = ::construtor(construtor);
    const Money m = Money::fromCents(centavos);
    const QStringList l = c.linhas(m);
    // The amounts searched for are the ones shown, not always the one given: for -100.000.000,00
    // the open note is searched for -100.000.005,00, the 5,00 paid being taken off.
    for (const Money &v : c.mostrados ? c.mostrados(m) : QList<Money>{m}) {
        const QString agrupado = v.format(2, true);
        // The amount whole, between blanks (or a line's ends): no digit cut off, no
        // sign or digit run into it.
        bool inteiro = false;
        for (const QString &linha : l) {
            // The search goes on after a rejected match, because the same digits may first turn up
            // inside another number. In the cash closing for -100.000.000,00, the positive amount
            // is found first behind the minus of its opposite and refused there; the next match,
            // after a blank, is the one that counts.
            for (qsizetype i = linha.indexOf(agrupado); i >= 0; i = linha.indexOf(agrupado, i + 1)) {
                const qsizetype fim = i + agrupado.size();
                // The line's ends are tested before the neighbouring characters are read, so no
                // index falls outside the line.
                inteiro |= (i == 0 || linha[i - 1] == u' ') && (fim == linha.size() || linha[fim] == u' ');
            }
        }
        QVERIFY2(inteiro, qPrintable(agrupado + u'\n' + l.join(u'\n')));
    }
    if (c.lido)
        QCOMPARE(c.lido(l), esperadoLido(construtor, m));
}

void TstLinhasDeValor::comoSempre_data()
{
    QTest::addColumn<QString>("construtor");
    QTest::addColumn<QStringList>("linhas");
    // 1.234,56: every line as it was before amounts were written whole.
    QTest::newRow("PesquisaDocumento") << "PesquisaDocumento" << QStringList{
        "    123456 | 05/03/2024 | 01/03/2024 |   N   |      1.234,56 | CC"};
    QTest::newRow("PesquisaDocumentoG") << "PesquisaDocumentoG" << QStringList{
        "005 DEPOSITO                 123456 | 05/03/2024 | 01/03/2024 |   N   |      1.234,56 | CC"};
    QTest::newRow("PesquisaDocumentoCP") << "PesquisaDocumentoCP" << QStringList{
        "00012       NF123  00007 - ACADEMIA FORMA                           05/03/2024      1.234,56"};
    QTest::newRow("titulos do cheque") << "titulos do cheque" << QStringList{
        "00012 - ACADEMIA FORMA                           -     1.234,56"};
    // Two lines in the order the builder gives them. The list is compared as a whole, so a missing
    // or extra line fails as well.
    QTest::newRow("cheques emitidos") << "cheques emitidos" << QStringList{
        "000100         05/03/2024     10/03/2024       1.234,56",
        "                               Valor Total.:   1.234,56"};
    QTest::newRow("cheques recebidos da conta") << "cheques recebidos da conta" << QStringList{
        "000123    10/03/2024       1.234,56  N"};
    // With a single cheque on a single date, the count is 1 in both totals, and the day's total
    // and the general total are the same amount.
    QTest::newRow("cheques em aberto") << "cheques em aberto" << QStringList{
        "******************************* Cheques com Vencimento no dia 10/03/2024 ******************************",
        "",
        "001       1234          5678-9   000123 MARIA SOUZA                                            1.234,56",
        "",
        "TOTAL DE CHEQUES >>          1                                          TOTAL DA DATA >>>      1.234,56",
        "=======================================================================================================",
        "TOTAL DE CHEQUES >>          1                                          TOTAL GERAL >>>>>      1.234,56",
        "======================================================================================================="};
    // The amounts are 1.234,56 - 5,00 = 1.229,56, the interest of 2,50 and their sum, 1.232,06.
    QTest::newRow("notas em aberto") << "notas em aberto" << QStringList{
        "000012  10/03/2024       1.229,56        2,50       1.232,06    000034"};
    QTest::newRow("notas do cliente") << "notas do cliente" << QStringList{
        "000012 000034 05/01/2024 10/03/2024      1.234,56       2,50          5,00      1.232,06   N"};
    QTest::newRow("fechamento do caixa") << "fechamento do caixa" << QStringList{
        "    12 VENDA A VISTA                                                  1.234,56          -1.234,56"};
}

// An amount that fits: the lines are the same, character for character.
void TstLinhasDeValor::comoSempre()
{
    QFETCH(QString, construtor);
    QFETCH(QStringList, linhas);
    const Construtor &c = ::construtor(construtor);
    const Money m = Money::fromCents(123456);
    const QStringList l = c.linhas(m);
    // Compared before the read-back: a failure here returns at once, so the read-back below runs
    // only on lines known to have the expected layout.
    QCOMPARE(l, linhas);
    if (c.lido)
        QCOMPARE(c.lido(l), esperadoLido(construtor, m));
}

QTEST_MAIN(TstLinhasDeValor)
#include "tst_linhasdevalor.moc"
