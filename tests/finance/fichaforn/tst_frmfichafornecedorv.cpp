// The supplier ledger card on screen: its build from the values handed over, the
// payable of an entry, the payables lookup, and its printout laid landscape.
#include "FichaFixture.h"
#include "finance/fichaforn/FrmFichaFornecedorV.h"
#include "platform/ImpressaoPagina.h"
#include "support/FormDriver.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::fichaforn;

namespace {

ParametrosFicha parametros()
{
    ParametrosFicha p;
    p.codigo = "00007";
    p.nome = "Pesos & Cia";
    p.textoInicial = "01/03/2024";
    p.textoFinal = "31/03/2024";
    p.inicio = QDate(2024, 3, 1);
    p.fim = QDate(2024, 3, 31);
    return p;
}

// The values go in through Abre before the window is shown. The result is null when the form did
// not come up, so callers check it before use. The form works on t.ctx, so the context must be
// declared first and outlive it.
std::unique_ptr<FrmFichaFornecedorV> abreCartao(TestContext &t, const ParametrosFicha &p = parametros())
{
    auto f = std::make_unique<FrmFichaFornecedorV>(t.ctx, nullptr);
    f->Abre(p);
    if (!abre(f.get()))
        return nullptr;
    return f;
}

// n entries in March, every third with a note, after one in February.
void movimento(TestContext &t, int n)
{
    historicos(t);
    // Dated before 1 March, this entry falls outside the period and reaches the card only through
    // the opening balance line.
    lanca(t, {"500001", QDate(2024, 2, 10), "020", "Saldo a Receber", 50000, {}, "00001"});
    // For i = 0 the entry is 500002 of 1 March, with a note and no payable; i = 1 gives 500003 of
    // 2 March, no note, payable 00001. The day wraps after 28, so even 60 entries stay inside
    // March. Payables are missing at every fourth entry.
    for (int i = 0; i < n; ++i)
        lanca(t, {QString::number(500002 + i), QDate(2024, 3, 1 + i % 28), i % 2 ? "021" : "020",
                  i % 2 ? "Pagamento Fornecedor" : "Saldo a Receber", 1000 + i, i % 3 ? QString() : "nota " + QString::number(i),
                  i % 4 ? QString("%1").arg(i, 5, 10, QChar(u'0')) : QString()});
}

// Right edge of a printed text: its left position plus its width in its own font, in the units of
// the page.
double direita(const report::TextItem &it) { return it.pos.x() + it.font.textWidth(it.text); }

} // namespace

// Qt Test runs the private slots in the order declared. Each one builds its own TestContext, so
// nothing carries over between them.
class TstFrmFichaFornecedorV : public QObject {
    Q_OBJECT
private slots:
    void montaEMostra();
    void contaDoLancamento();
    void impressaoEmPaisagem();
    void impressoraDaAplicacao();
    void leituraQueFalha();
    void consultaNotaEFecha();
};

void TstFrmFichaFornecedorV::montaEMostra()
{
    TestContext t;
    movimento(t, 3);
    auto f = abreCartao(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Ficha Financeira do fornecedor no período de 01/03/2024 a 31/03/2024"));
    QCOMPARE(f->LblCliente->text(), QString("00007 - Pesos & Cia"));
    // Opening the card also leaves its supplier in the shared state, where the payables lookup
    // finds it.
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00007"));
    QCOMPARE(f->LstLanc->objectName(), QString("LstLanc"));
    QCOMPARE(f->cmdImprimir->text(), QString("&Imprimir"));
    QCOMPARE(f->CmdConsultaNota->text(), QString("Consulta No&ta"));
    QCOMPARE(f->cmdVoltar->text(), QString("Voltar"));
    QVERIFY(!f->findChild<QPushButton *>("CmdFicha"));
    // The expected lines come from montaFicha run straight on the same database, so the form may
    // neither add, drop nor reorder any.
    const auto ficha = montaFicha(t.db(), "00007", QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(f->linhas(), ficha->linhas);
    // Opening balance, 3 entries with one note: 2 + 2*3 + 1 + 3 lines; the totals selected.
    QCOMPARE(f->linhas().size(), 12);
    QVERIFY(f->linhas()[0].contains("SALDO ACUMULADO"));
    QCOMPARE(f->LstLanc->currentRow(), 10);
    QVERIFY(f->LstLanc->currentItem()->text().startsWith("Total Débito"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmFichaFornecedorV::contaDoLancamento()
{
    TestContext t;
    movimento(t, 3);
    auto f = abreCartao(t);
    QVERIFY(f);
    QListWidget *l = f->LstLanc;
    // Lines: 0 opening, 1 blank, 2 entry 500002 (no payable), 3 note, 4 blank,
    // 5 entry 500003 (payable 00001), ...
    QVERIFY(l->item(5)->text().mid(13, 6) == "500003");
    // Queued before the double click because the message is raised while the signal is being
    // handled.
    t.msgs->answer(Resp::Ok);
    l->setCurrentRow(5);
    emit l->itemDoubleClicked(l->item(5));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Conta a Pagar N.º 00001"));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->beeps, 1);
    // Enter does the same.
    t.msgs->answer(Resp::Ok);
    l->setFocus();
    enter(l);
    QCOMPARE(t.msgs->shown.size(), 2);
    // The opening line, a blank one, a note, an entry without payable, the totals: nothing.
    for (int row : {0, 1, 2, 3, l->count() - 2, l->count() - 1}) {
        l->setCurrentRow(row);
        emit l->itemDoubleClicked(l->item(row));
        enter(l);
    }
    // Still the two messages from row 5: twelve more attempts, a double click and an Enter on six
    // rows, raised none.
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(f->linhas().size(), 12);
}

void TstFrmFichaFornecedorV::impressaoEmPaisagem()
{
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia Teste";
    // Sixty entries make 2 + 2*60 + 20 notes + 3 = 145 lines, enough to spread over three pages or
    // more.
    movimento(t, 60);
    auto f = abreCartao(t);
    QVERIFY(f);
    const QStringList lista = f->linhas();
    ImpressaoPagina p = folhaPaisagem();
    QVERIFY(f->imprimeEm(p));
    QVERIFY(p.terminado());
    QVERIFY(p.documento().landscape);
    QVERIFY(p.documento().pageCount() >= 3);
    // The continuation mark that closes every page except the last.
    const QString marca = QString(94, u'-') + ">>>";
    const QList<ImpressaoPagina::Linha> &l = p.linhas();
    QStringList corpo;
    int paginas = 0;
    // Walks the printed lines page by page and sorts them into header, continuation mark and body;
    // only the body is kept for comparison with the list.
    for (int i = 0; i < l.size(); ++i) {
        const int pagina = l[i].pagina;
        if (i == 0 || l[i - 1].pagina != pagina) {
            // Every page begins with the whole header and its own sheet number.
            ++paginas;
            QCOMPARE(pagina, paginas);
            // Guards the fixed offsets below and also demands at least one line after the ten of
            // the header.
            QVERIFY(i + 10 < l.size());
            QCOMPARE(l[i].texto, QString());
            QCOMPARE(l[i + 1].texto, QString());
            QCOMPARE(l[i + 2].texto.trimmed(), QString("Academia Teste"));
            QCOMPARE(l[i + 3].texto, QString());
            const QString periodo = l[i + 4].texto;
            QVERIFY2(periodo.startsWith("Ficha Financeira do Fornecedor no período de 01/03/2024 a 31/03/2024."),
                     qPrintable(periodo));
            QVERIFY2(periodo.contains("Data -   05/03/24"), qPrintable(periodo));
            QVERIFY(periodo.contains("Folha:"));
            QVERIFY(periodo.endsWith(" " + QString::number(pagina)));
            QCOMPARE(l[i + 5].texto, QString(175, u'-'));
            QCOMPARE(l[i + 6].texto, QString("Fornecedor: 00007 - Pesos & Cia"));
            QCOMPARE(l[i + 7].texto, QString(121, u'-'));
            QCOMPARE(l[i + 8].texto, QString("    Data" + QString(16, u' ') + "Historico" + QString(24, u' ') + "Débito"
                                             + QString(9, u' ') + "Crédito" + QString(9, u' ') + "Saldo"));
            QCOMPARE(l[i + 9].texto, QString(121, u'-'));
            // Nine here and one from the loop step over the ten header lines, so the next line
            // looked at is the first of the body.
            i += 9;
            continue;
        }
        // The next line lies on another page, so this one is the last of its page and must be the
        // mark. The last page has no such line and ends in body text.
        if (i + 1 < l.size() && l[i + 1].pagina != pagina) {
            QCOMPARE(l[i].texto, marca);
            continue;
        }
        corpo << l[i].texto;
    }
    QCOMPARE(paginas, p.documento().pageCount());
    // The paper shows exactly the list's lines, in Courier New 10.
    QCOMPARE(corpo, lista);
    // Landscape: the header's rules and sheet number fit the printable width.
    const double limite = 16838 - 360 + 0.5;
    for (const report::DocPage &pg : p.documento().pages)
        for (const report::DocItem &it : pg.items)
            if (auto *tx = std::get_if<report::TextItem>(&it))
                QVERIFY2(direita(*tx) <= limite, qPrintable(tx->text));
    // The period line's items at their columns of Times New Roman 11 (88,2 twips).
    QHash<QString, double> x;
    // Positions are keyed by the whole text and taken from the left margin. A text that was not
    // printed reads as 0 and so fails the comparisons below.
    for (const report::DocItem &it : p.documento().pages.first().items)
        if (auto *tx = std::get_if<report::TextItem>(&it))
            x.insert(tx->text, tx->pos.x() - 360);
    // 11 points are 220 twips, and 220 * 821 / 2048 gives 88.19 twips a column, so column 89
    // starts at about 7849.
    QCOMPARE(qRound(x.value("Data - ")), qRound(89 * 220 * 821 / 2048.0));
    QCOMPARE(qRound(x.value("Folha:")), qRound(119 * 220 * 821 / 2048.0));
    QCOMPARE(qRound(x.value(" 1")), qRound(131 * 220 * 821 / 2048.0));
    // On a portrait sheet they would not.
    ImpressaoPagina retrato;
    QVERIFY(f->imprimeEm(retrato));
    // The sheet number alone starts at 360 + 131 * 88.19, about 11913, already past the portrait
    // limit of 11906 - 360 = 11546.
    double maior = 0;
    for (const report::DocItem &it : retrato.documento().pages.first().items)
        if (auto *tx = std::get_if<report::TextItem>(&it))
            maior = std::max(maior, direita(*tx));
    QVERIFY(maior > 11906 - 360);
    QCOMPARE(f->linhas(), lista);
}

void TstFrmFichaFornecedorV::impressoraDaAplicacao()
{
    TestContext t;
    movimento(t, 2);
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    // Set to portrait on purpose, so that a landscape setting left behind by the job would show.
    printer->setPageOrientation(QPageLayout::Portrait);
    const QString pdf = QDir(t.dir()).filePath("ficha.pdf");
    printer->setOutputFileName(pdf);
    // The context takes ownership in setPrinter; this plain pointer is kept to inspect the printer
    // later and is valid only while the context holds it.
    QPrinter *impressora = printer.get();
    t.ctx.setPrinter(std::move(printer));
    auto f = abreCartao(t);
    QVERIFY(f);
    t.msgs->answer(Resp::Ok);
    clica(f->cmdImprimir);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    // The job went out landscape; the printer is left as it was for the next jobs.
    QCOMPARE(impressora->pageLayout().orientation(), QPageLayout::Portrait);
    QFile arquivo(pdf);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    // The page box in the PDF gives width, then height; a width above the height proves the sheet
    // itself was turned. Latin-1 keeps one character per byte, so the binary parts do no harm to
    // the search.
    const auto m = QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])")
                       .match(QString::fromLatin1(conteudo));
    QVERIFY(m.hasMatch());
    QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());

    // A printer that cannot take the job: reported, the card stays open as it was.
    const QStringList lista = f->linhas();
    impressora->setOutputFileName(QDir(t.dir()).filePath("sem/pasta/ficha.pdf"));
    t.msgs->answer(Resp::Ok);
    clica(f->cmdImprimir);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(t.msgs->lastText().startsWith("Não foi possível imprimir."));
    QVERIFY(f->isVisible());
    QCOMPARE(f->linhas(), lista);
    // The orientation is put back after a failed job as well.
    QCOMPARE(impressora->pageLayout().orientation(), QPageLayout::Portrait);
}

void TstFrmFichaFornecedorV::leituraQueFalha()
{
    TestContext t;
    movimento(t, 2);
    // An entry without a value cannot be read into the card. It lies among good ones, so the test
    // can tell a stopped build from a skipped line.
    lanca(t, {"509999", QDate(2024, 3, 20), "020", "SEM VALOR", std::nullopt});
    // The build runs while the card is being opened, so the answer has to be waiting before
    // abreCartao.
    t.msgs->answer(Resp::Ok);
    auto f = abreCartao(t);
    QVERIFY(f);
    // The build stops with the message; no part of the card is shown.
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(t.msgs->lastText().contains("509999"));
    QCOMPARE(f->LstLanc->count(), 0);
}

void TstFrmFichaFornecedorV::consultaNotaEFecha()
{
    TestContext t;
    movimento(t, 1);
    auto f = abreCartao(t);
    QVERIFY(f);
    // A foreign code is planted here so that the reset by MontaFicha below can be told from the
    // value left by the opening.
    t.ctx.st.CodFornecedor = "99999";
    clica(f->CmdConsultaNota);
    QCOMPARE(t.nav->opened, QStringList({"PesquisaDocumentoCPF"}));
    QCOMPARE(f->linhas().size(), 2 + 2 + 1 + 3);
    // A rebuild puts the card's supplier back for the lookup.
    f->MontaFicha();
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00007"));
    // Voltar closes on a left mouse release.
    QTest::mousePress(f->cmdVoltar, Qt::RightButton);
    QTest::mouseRelease(f->cmdVoltar, Qt::RightButton);
    // Lets a close that was only queued take effect before the window is looked at.
    QCoreApplication::processEvents();
    QVERIFY(f->isVisible());
    QTest::mouseClick(f->cmdVoltar, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
}

// Creates the QApplication that widgets need before any slot runs.
QTEST_MAIN(TstFrmFichaFornecedorV)
#include "tst_frmfichafornecedorv.moc"
