/*
 * Checks the page printer and the listings printed through it, mostly without a real printer. An
 * ImpressaoPagina keeps its printed lines with their page numbers, and the tests compare those
 * lines and the cursor position with worked-out values. ListagemTeste gives predictable content,
 * so one listing can go to a recorder, to the form's on-screen list and to paper and be compared.
 * The later tests drive FormularioVideo through its buttons, with a printer handed to the context
 * and message answers given beforehand. Dates in the expected text rely on the fixed clock of
 * TestContext, 05/03/2024 10:00:00.
 */
#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "platform/ImpressaoPagina.h"
#include "ui/patterns/FormularioVideo.h"
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// A listing of `n` numbered lines with a header of its own.
class ListagemTeste : public Listagem {
public:
    // Keeps a reference to the context, which must outlive the listing. The body is n lines plus a
    // closing rule, so ListagemTeste(5) gives six lines.
    explicit ListagemTeste(int n, AppContext &ctx) : n_(n), ctx_(ctx) {}
    QString legenda() const override { return QStringLiteral("Listagem de teste. Período de 01/03/2004 à 31/03/2004."); }
    void cabecalho(ImpressaoPagina &p) override
    {
        ++cabecalhos;
        CabecalhoListagem c;
        c.titulo = QStringLiteral("Listagem de teste.");
        c.periodo = QStringLiteral("Período de 01/03/2004 a 31/03/2004");
        // Column numbers count characters from 1: "Bco" fills columns 1 to 3, and "Agência" at 8
        // leaves four blanks between them.
        c.colunas = {{1, "Bco"}, {8, "Agência"}, {96, "Valor"}};
        imprimeCabecalho(p, c, ctx_.now());
    }
    DbStatus constroi(SaidaListagem &saida) override
    {
        saida.inicio();
        for (int i = 1; i <= n_; ++i)
            saida.linha(campoDireita(QString::number(i), 3) + u' ' + campoEsquerda(QStringLiteral("Linha"), 10)
                        + campoDireita(QStringLiteral("1.234,50"), 13));
        saida.linha(QString(104, u'-'));
        return DbStatus();
    }
    int cabecalhos = 0;
private:
    int n_;
    AppContext &ctx_;
};
} // namespace

class TstImpressaoPagina : public QObject {
    Q_OBJECT
private slots:
    void fieldsPadAndCut();
    void linesAdvanceByTheFontAndColumnsByItsCharacters();
    void pageBreakRuleBeforeEveryLine();
    void headerCarriesPageNumbers();
    void twinListHoldsThePrintedLines();
    void abandonedJobPrintsNothing();
    void printsToPdfThroughThePrinter();
    void listingPrintsAgainAfterAFailedPrint();
    void closeButtonActsOnMouseReleaseOnly();
};

void TstImpressaoPagina::fieldsPadAndCut()
{
    // Both helpers return exactly the asked width: "15,00" has 5 characters, so 8 blanks go before
    // it to make 13. Text that is too long loses its end in both, even in the right-aligned one,
    // and a null string becomes all blanks.
    QCOMPARE(campoDireita("15,00", 13), QString("        15,00"));
    QCOMPARE(campoEsquerda("Ana", 5), QString("Ana  "));
    QCOMPARE(campoDireita("ABCDEFGHIJ", 4), QString("ABCD"));
    QCOMPARE(campoEsquerda("ABCDEFGHIJ", 4), QString("ABCD"));
    QCOMPARE(campoDireita(QString(), 3), QString("   "));
}

void TstImpressaoPagina::linesAdvanceByTheFontAndColumnsByItsCharacters()
{
    ImpressaoPagina p;
    p.setFonte("Courier New", 9);
    // Lengths are in twentieths of a point: 9 pt is 180 units, and 0.6 of that is the 108 expected
    // for a character; 10.2 pt is 204 a line.
    const double h9 = p.TextHeight();
    // Courier New 9 pt is the metric twin's: 0.6 em a character, about 10.2 pt a line.
    QVERIFY(qAbs(p.larguraCaractere() - 108) < 1);
    QVERIFY(qAbs(h9 - 204) < 3);
    p.imprime();
    QCOMPARE(p.CurrentY, h9);
    p.setFonte("Courier New", 10);
    p.imprime();
    QCOMPARE(p.CurrentY, h9 + p.TextHeight());
    p.setFonte("Courier New", 9);
    const double y = p.CurrentY;
    p.imprimeColunas({{1, "a"}, {50, "b"}, {94, "c"}});
    QCOMPARE(p.linhas().last().texto, QString("a") + QString(48, ' ') + "b" + QString(43, ' ') + "c");
    const auto &items = p.documento().pages[0].items;
    // The last three items on the page are the columns just printed. Their positions include a
    // left offset of 360 units, taken off here so that column c is expected at c - 1 character
    // widths: column 50 at 49 × 108, about 5292.
    auto x = [&](int i) { return std::get<report::TextItem>(items[items.size() - 3 + i]).pos.x() - 360; };
    QCOMPARE(x(1), 49 * p.larguraCaractere());
    QCOMPARE(x(2), 93 * p.larguraCaractere());
    QCOMPARE(p.CurrentY, y + h9);
    // Times New Roman and bold switching inside a line keep the x advance.
    p.setFonte("Times New Roman", 11);
    p.escreve("Saldo: ");
    const double x0 = p.CurrentX;
    p.setNegrito(true);
    p.escreve("1.234,50");
    QCOMPARE(p.CurrentX, x0 + p.TextWidth("1.234,50"));
    QVERIFY(p.fonte().qfont().family().startsWith("Liberation Serif"));
}

void TstImpressaoPagina::pageBreakRuleBeforeEveryLine()
{
    // A small sheet: the break comes when CurrentY passes the height less twice "0".
    ImpressaoPagina p(QSizeF(11000, 3000), QPointF(0, 0), QSizeF(11000, 3000));
    p.setFonte("Courier New", 9);
    // With lines of about 204 units the limit is near 3000 - 408 = 2592. Twelve lines end at 2448
    // and still allow another, thirteen end at 2652 and force a break, so the loop breaks at i =
    // 13, 25 and 37; later pages hold one numbered line fewer because of the header.
    const double limite = p.alturaImpressao() - 2 * p.TextHeight("0");
    int cab = 0;
    auto cabecalho = [&] { ++cab; p.imprime("CAB"); };
    const QString marca = QString(101, '-') + ">>>";
    int quebras = 0;
    for (int i = 0; i < 40; ++i) {
        const double antes = p.CurrentY;
        const int pagina = p.pagina();
        const bool quebrou = p.quebraPagina(marca, cabecalho);
        // The comparison is strict and made in float: a cursor exactly at the limit does not
        // break, and differences below float precision do not count.
        QCOMPARE(quebrou, float(antes) > float(limite));
        if (quebrou) {
            ++quebras;
            QCOMPARE(p.pagina(), pagina + 1);
            // A break prints two lines, the mark at the foot of the old page and then the header
            // on the new one, so the mark is second to last and carries the old page number.
            QCOMPARE(p.linhas()[p.linhas().size() - 2].texto, marca);
            QCOMPARE(p.linhas()[p.linhas().size() - 2].pagina, pagina);
            QCOMPARE(p.linhas().last().texto, QString("CAB"));
            QCOMPARE(p.CurrentY, p.TextHeight());
        }
        p.imprime(QString("linha %1").arg(i));
        // The mark is the only line that may go past the limit.
        QVERIFY(p.CurrentY <= limite + 2 * p.TextHeight());
    }
    QVERIFY(quebras >= 2);
    QCOMPARE(cab, quebras);
    QCOMPARE(p.documento().pageCount(), quebras + 1);
}

void TstImpressaoPagina::headerCarriesPageNumbers()
{
    TestContext t;
    ImpressaoPagina p(QSizeF(11000, 5000), QPointF(0, 0), QSizeF(11000, 5000));
    ListagemTeste l(45, t.ctx);
    QVERIFY(imprimeListagem(t.ctx, l, p));
    QVERIFY(p.terminado());
    QVERIFY2(l.cabecalhos >= 3, qPrintable(QString::number(l.cabecalhos)));
    QCOMPARE(p.documento().pageCount(), l.cabecalhos);
    int folha = 0;
    for (const auto &linha : p.linhas()) {
        // The period line puts its three parts in columns 1, 50 and 94: 34 characters and 15
        // blanks bring "Data" to 50, then 26 characters and 18 blanks bring "Folha" to 94. The
        // sheet number must rise by one with each page.
        if (linha.texto.startsWith("Período de 01/03/2004 a 31/03/2004")) {
            ++folha;
            QCOMPARE(linha.texto, QString("Período de 01/03/2004 a 31/03/2004") + QString(15, ' ')
                         + "Data - 05/03/2024 10:00:00" + QString(18, ' ') + "Folha: " + QString::number(folha));
            QCOMPARE(linha.pagina, folha);
        }
    }
    QCOMPARE(folha, l.cabecalhos);
    // The header's two empty lines: 10 pt then 9 pt; its rules have 104 dashes.
    QCOMPARE(p.linhas()[0].texto, QString());
    QCOMPARE(p.linhas()[2].texto, QString("Listagem de teste."));
    QCOMPARE(p.linhas()[3].pagina, 1);
    QCOMPARE(p.linhas()[4].texto, QString(104, '-'));
    QCOMPARE(p.linhas()[5].texto, QString("Bco    Agência") + QString(81, ' ') + "Valor");
}

void TstImpressaoPagina::twinListHoldsThePrintedLines()
{
    TestContext t;
    ListagemTeste l(60, t.ctx);
    SaidaGravada gravada;
    QVERIFY(l.constroi(gravada).ok());

    FormularioVideo f(t.ctx, nullptr, "RelTesteV");
    f.monta(11000, 6000, {{"Bco", 60, 500}, {"Valor", 9000, 1000}});
    f.setListagem(std::make_unique<ListagemTeste>(60, t.ctx));
    f.constroiLista();
    QStringList lista;
    for (int i = 0; i < f.LstDescricao->count(); ++i)
        lista << f.LstDescricao->item(i)->text();
    QCOMPARE(lista, gravada.linhas);
    QCOMPARE(f.windowTitle(), l.legenda());

    ImpressaoPagina p(QSizeF(11000, 5000), QPointF(0, 0), QSizeF(11000, 5000));
    QVERIFY(imprimeListagem(t.ctx, l, p));
    // Paper = the same lines, with the headers and break marks between them.
    const QString marca = QString(101, '-') + ">>>";
    QStringList corpo;
    int cabecalho = 0;
    // Headers are dropped by counting three lines on each side of the period line. At the top of a
    // page two empty lines and the title bring the count to 3, which sets -1; the period line
    // resets it to 0, three more lines set -1 again, and from there lines are body until the break
    // mark starts the next header.
    for (const auto &linha : p.linhas()) {
        if (linha.texto.startsWith("Período de") || linha.texto == marca) { cabecalho = 0; continue; }
        if (cabecalho < 0) { corpo << linha.texto; continue; }
        // A header is 7 lines; the period line is its fourth.
        if (++cabecalho == 3) cabecalho = -1;
    }
    QCOMPARE(corpo, gravada.linhas);
}

void TstImpressaoPagina::abandonedJobPrintsNothing()
{
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("nada.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ImpressaoPagina p(printer);
    p.setFonte("Courier New", 9);
    // Something is printed first, so the test shows that recorded pages are dropped and not just
    // that an empty job writes nothing.
    p.imprime("algo");
    p.abandona();
    QVERIFY(p.abandonado());
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(p.documento().pageCount(), 0);
}

void TstImpressaoPagina::printsToPdfThroughThePrinter()
{
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("listagem.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    t.ctx.setPrinter(std::move(printer));
    FormularioVideo f(t.ctx, nullptr, "RelTesteV");
    f.setListagem(std::make_unique<ListagemTeste>(5, t.ctx));
    f.constroiLista();
    // The answer must be given before the click, because the print shows its message while click()
    // is still running.
    t.msgs->answer(Resp::Ok);
    f.CmdImpressora->click();
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QCOMPARE(f.LstDescricao->count(), 6); // the list stays as it was
    if (!qEnvironmentVariableIsEmpty("KELMO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KELMO_KEEP_PDF"));
}

void TstImpressaoPagina::listingPrintsAgainAfterAFailedPrint()
{
    // A printer that cannot start a job: the listing's print fails and says so; the
    // PDF file chosen afterwards gets the listing, and the next print a file of its own.
    TestContext t;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // Ownership passes to the context on the next line. This plain pointer lets the test name an
    // output file later and is valid only while the context keeps that printer.
    QPrinter *pr = printer.get();
    t.ctx.setPrinter(std::move(printer));
    FormularioVideo f(t.ctx, nullptr, "RelTesteV");
    f.setListagem(std::make_unique<ListagemTeste>(3, t.ctx));
    f.constroiLista();
    t.msgs->answer(Resp::Ok);
    f.CmdImpressora->click();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Não foi possível imprimir.\rA impressora não pôde iniciar o trabalho de impressão."));

    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    pr->setOutputFileName(pdf);
    QCOMPARE(pr->outputFileName(), pdf);
    t.msgs->answer(Resp::Ok);
    t.msgs->answer(Resp::Ok);
    f.CmdImpressora->click();
    f.CmdImpressora->click();
    // The second job's name is made from the listing's caption, with "/" turned into "-", and the
    // date of the test clock, in the same folder as the first file.
    const QString segundo = QDir(t.dir()).filePath("Listagem de teste. Período de 01-03-2004 à 31-03-2004. 2024-03-05.pdf");
    QCOMPARE(t.msgs->shown.size(), 3);
    QCOMPARE(t.msgs->shown[1].text, "A impressão foi gravada no arquivo '" + pdf + "'.");
    QCOMPARE(t.msgs->shown[2].text, "A impressão foi gravada no arquivo '" + segundo + "'.");
    for (const QString &arquivo : {pdf, segundo}) {
        const QString texto = textoPdf(arquivo);
        QVERIFY2(texto.contains("Listagem de teste."), qPrintable(arquivo + ": " + texto));
        QVERIFY(texto.contains("Data - 05/03/2024 10:00:00"));
        QCOMPARE(texto.count("1.234,50"), 3);
    }
}

void TstImpressaoPagina::closeButtonActsOnMouseReleaseOnly()
{
    TestContext t;
    FormularioVideo f(t.ctx, nullptr, "RelTesteV");
    f.monta(11000, 6000, {{"Bco", 60, 500}, {"Agência", 600, 900}, {"Valor", 9000, 1000}});
    f.setListagem(std::make_unique<ListagemTeste>(30, t.ctx));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (qEnvironmentVariableIsSet("KELMO_HOLD_MS")) // a look at it by hand (xvfb-run + import)
        QTest::qWait(qEnvironmentVariableIntValue("KELMO_HOLD_MS"));
    // click() fires the button's signals without a mouse event, so the form must stay open; the
    // release sent by mouseClick below is what closes it.
    f.CmdFechar->click(); // as the keyboard does
    QVERIFY(f.isVisible());
    QTest::mouseClick(f.CmdFechar, Qt::LeftButton);
    QTRY_VERIFY(!f.isVisible());
}

QTEST_MAIN(TstImpressaoPagina)
#include "tst_impressaopagina.moc"
