// Printer setup: the setup's choice is taken and printed to, after a failed print
// too; a setup cancelled changes nothing. A print to a file is offered in the
// user's documents folder, says where it went, writes over the chosen file once
// when the user agreed to, and has the copies chosen.
#include "support/PastaPessoal.h"
#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "platform/report/Document.h"
#include "tools/impressora/FrmImpressora.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A document of one page per text.
report::Document documento(const QStringList &paginas)
{
    report::Document d;
    for (const QString &linha : paginas)
        d.newPage().items.append(report::TextItem{QPointF(720, 720), report::DocFont{}, linha});
    return d;
}
report::Document documento(const QString &linha) { return documento(QStringList{linha}); }

// Runs the setup; the dialog, once up, chooses the PDF file `arquivo` and is
// confirmed, or is cancelled when `arquivo` is empty. True when the dialog came up.
bool configura(TestContext &t, const QString &arquivo)
{
    bool viu = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto *nome = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        viu = d->printer() == &t.ctx.printer() && nome;
        if (arquivo.isEmpty() || !nome) {
            d->reject();
            return;
        }
        nome->setText(arquivo);
        d->accept();
    });
    FrmImpressora::Configurar(t.ctx);
    return viu;
}

// What the user does in the setup's dialog: prints to a PDF file (the one offered
// when `arquivo` is empty), with the copies and collation given (0: as offered),
// confirms with the OK button as a click does and answers the dialog's question,
// if it asks one, with `resposta`.
struct Escolha {
    QString arquivo;
    int copias = 0;
    bool agrupadas = true;
    QMessageBox::StandardButton resposta = QMessageBox::Yes;
};
// What the dialog showed: the file it offered, the question it asked.
struct Visto {
    bool dialogo = false;
    QString oferecido;
    QString pergunta;
};

Visto configuraPdf(TestContext &t, const Escolha &e)
{
    Visto v;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto *impressoras = d->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *nome = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *copias = d->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *agrupa = d->findChild<QCheckBox *>(QStringLiteral("collate"));
        auto *botoes = d->findChild<QDialogButtonBox *>();
        if (!impressoras || !nome || !copias || !agrupa || !botoes) {
            d->reject();
            return;
        }
        v.dialogo = d->printer() == &t.ctx.printer();
        impressoras->setCurrentIndex(impressoras->count() - 1); // "Print to File (PDF)"
        v.oferecido = nome->text();
        if (!e.arquivo.isEmpty())
            nome->setText(e.arquivo);
        if (e.copias > 0) {
            copias->setValue(e.copias);
            agrupa->setChecked(e.agrupadas);
        }
        // The dialog's question, when it asks one, is answered from its own loop;
        // once the dialog is closed nothing is left to answer.
        QTimer::singleShot(0, d, [&] {
            if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                v.pergunta = m->text();
                if (QAbstractButton *b = m->button(e.resposta))
                    b->click();
                else // a warning with OK alone ("... is a directory"): closed
                    m->reject();
            }
        });
        botoes->button(QDialogButtonBox::Ok)->click();
        if (d->isVisible()) // the question answered No, or a warning: the dialog stays, and is left
            d->reject();
    });
    FrmImpressora::Configurar(t.ctx);
    return v;
}

QString gravado(const QString &arquivo) { return "A impressão foi gravada no arquivo '" + arquivo + "'."; }

// The first line of each page of a PDF file.
QStringList paginas(const QString &pdf)
{
    QStringList out;
    for (int i = 1; i <= paginasPdf(pdf); ++i)
        out << textoPdf(pdf, i).simplified();
    return out;
}

} // namespace

class TstImpressora : public QObject {
    Q_OBJECT
private slots:
    void setupAfterAFailedPrint();
    void offersTheDocumentsFolder();
    void writingOverAgreedOnce();
    void copiesChosenReachThePdf_data();
    void copiesChosenReachThePdf();
};

void TstImpressora::setupAfterAFailedPrint()
{
    TestContext t;
    // The printer as a machine without one has it: PDF with no file, so no job starts.
    t.ctx.printer().setOutputFormat(QPrinter::PdfFormat);
    QString erro;
    QVERIFY(!t.ctx.imprime(documento("Mensalidades"), "Mensalidades", &erro));
    QCOMPARE(erro, QString("A impressora não pôde iniciar o trabalho de impressão."));

    // The setup then chooses a PDF file: taken, and the report is written there.
    const QString pdf = QDir(t.dir()).filePath("relatorio.pdf");
    QVERIFY(configura(t, pdf));
    QCOMPARE(t.ctx.printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(t.ctx.printer().outputFileName(), pdf);
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento("Mensalidades"), "Mensalidades", &erro), qPrintable(erro));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Mensalidades"));
    QCOMPARE(t.msgs->lastText(), gravado(pdf));

    // A setup cancelled changes nothing: the next print goes the same way, to a file
    // of its own.
    QVERIFY(configura(t, QString()));
    QCOMPARE(t.ctx.printer().outputFileName(), pdf);
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento("Recibo"), "Recibo", &erro), qPrintable(erro));
    const QString recibo = QDir(t.dir()).filePath("Recibo 2024-03-05.pdf");
    QCOMPARE(textoPdf(recibo).simplified(), QString("Recibo"));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Mensalidades"));
    QCOMPARE(t.msgs->lastText(), gravado(recibo));
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstImpressora::offersTheDocumentsFolder()
{
    // The documents folder as the desktop names it: the setup offers "print.pdf" in
    // it; confirmed as offered, the report is written there, and the program says so.
    TestContext t;
    QTemporaryDir casa;
    QVERIFY(QDir(casa.path()).mkdir("Documentos"));
    PastaPessoal pessoal(casa.path(), "Documentos");
    const QString esperado = QDir(casa.path()).filePath("Documentos/print.pdf");
    const Visto v = configuraPdf(t, Escolha{});
    QVERIFY(v.dialogo);
    QCOMPARE(v.oferecido, esperado);
    QCOMPARE(v.pergunta, QString());
    QCOMPARE(t.ctx.printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(t.ctx.printer().outputFileName(), esperado);

    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(documento("Mensalidades"), "Mensalidades", &erro), qPrintable(erro));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->shown[0].text, gravado(esperado));
    QCOMPARE(t.msgs->shown[0].style, 64);
    QCOMPARE(textoPdf(esperado).simplified(), QString("Mensalidades"));
    QCOMPARE(QDir(t.dir()).entryList({"*.pdf"}, QDir::Files), QStringList{});

    // The next setup offers the file chosen.
    QCOMPARE(configuraPdf(t, Escolha{"", 0, true, QMessageBox::No}).oferecido, esperado);
}

void TstImpressora::writingOverAgreedOnce()
{
    // The setup names a file that is there and its question is answered Yes: the next
    // print writes over it, the one after takes a name of its own.
    TestContext t;
    QTemporaryDir casa;
    QVERIFY(QDir(casa.path()).mkdir("Documentos"));
    PastaPessoal pessoal(casa.path(), "Documentos");
    const QString pdf = QDir(casa.path()).filePath("Documentos/print.pdf");
    QCOMPARE(configuraPdf(t, Escolha{pdf}).pergunta, QString());
    QString erro;
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento("Primeiro"), "Primeiro", &erro), qPrintable(erro));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Primeiro"));

    const Visto v = configuraPdf(t, Escolha{pdf, 0, true, QMessageBox::Yes});
    QVERIFY2(v.pergunta.contains(pdf), qPrintable(v.pergunta));
    QCOMPARE(t.ctx.printer().outputFileName(), pdf);
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento("Segundo"), "Segundo", &erro), qPrintable(erro));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Segundo"));
    QCOMPARE(t.msgs->lastText(), gravado(pdf));

    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento("Terceiro"), "Terceiro", &erro), qPrintable(erro));
    const QString terceiro = QDir(casa.path()).filePath("Documentos/Terceiro 2024-03-05.pdf");
    QCOMPARE(textoPdf(terceiro).simplified(), QString("Terceiro"));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Segundo"));
    QCOMPARE(t.msgs->lastText(), gravado(terceiro));

    // Answered No, the dialog stays for another name; left with Cancel, nothing is
    // written over.
    const Visto nao = configuraPdf(t, Escolha{pdf, 0, true, QMessageBox::No});
    QVERIFY(nao.pergunta.contains(pdf));
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento("Quarto"), "Quarto", &erro), qPrintable(erro));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Segundo"));
    QCOMPARE(textoPdf(QDir(casa.path()).filePath("Documentos/Quarto 2024-03-05.pdf")).simplified(), QString("Quarto"));
    QCOMPARE(t.msgs->shown.size(), 4);
}

void TstImpressora::copiesChosenReachThePdf_data()
{
    QTest::addColumn<int>("copias");
    QTest::addColumn<bool>("agrupadas");
    QTest::addColumn<QStringList>("relatorio"); // the text of each page of the report
    QTest::addColumn<QStringList>("esperado");  // the text of each page of the file
    const QStringList dois{"Página 1", "Página 2"};
    QTest::newRow("two collated") << 2 << true << dois << QStringList{"Página 1", "Página 2", "Página 1", "Página 2"};
    QTest::newRow("two not collated") << 2 << false << dois
                                      << QStringList{"Página 1", "Página 1", "Página 2", "Página 2"};
    QTest::newRow("three of one page") << 3 << true << QStringList{"Página 1"}
                                       << QStringList{"Página 1", "Página 1", "Página 1"};
}

void TstImpressora::copiesChosenReachThePdf()
{
    QFETCH(int, copias);
    QFETCH(bool, agrupadas);
    QFETCH(QStringList, relatorio);
    QFETCH(QStringList, esperado);
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("copias.pdf");
    QVERIFY(configuraPdf(t, Escolha{pdf, copias, agrupadas}).dialogo);
    QCOMPARE(t.ctx.printer().copyCount(), copias);
    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(documento(relatorio), "Cópias", &erro), qPrintable(erro));
    QCOMPARE(paginasPdf(pdf), esperado.size());
    QCOMPARE(paginas(pdf), esperado);
    QCOMPARE(t.msgs->lastText(), gravado(pdf));
}

QTEST_MAIN(TstImpressora)
#include "tst_impressora.moc"
