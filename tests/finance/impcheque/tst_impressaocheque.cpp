// The cheque's printing dialogue: its questions in order, the documents it prints
// (each its own), the refusals, and printer failures that abandon their document
// while the questions go on.
#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/impcheque/ImpressaoChequeRegras.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

using namespace kelmo;
using namespace kelmo::impcheque;
using namespace kelmo::test;

namespace {

// The question texts are written out in full because the tests compare them, character by
// character, with the boxes shown.
const QString QNominal = QStringLiteral("Preencher o nominal do cheque?");
const QString QPre = QStringLiteral(
    "Atenção!!! A data de vencimento que você informou é maior que a data de hoje, classificando assim o cheque como "
    "PRÉ-DATADO. Deseja imprimir a data de vencimento do cheque no mesmo?");
const QString QCheque = QStringLiteral("Deseja imprimir o cheque?");
const QString QVerso = QStringLiteral("Deseja imprimir as observações de pagamento no verso do cheque?");
const QString QCopia = QStringLiteral("Deseja imprimir a cópia do cheque?");
const QString QOutra = QStringLiteral("Deseja imprimir outra cópia do cheque?");

// The starting cheque for the tests. It is due on its issue date, so the post-date question does
// not come up, and it has a note, so the question about the back does. Tests that need another
// path change the due date, the note, the bank or the amount.
ChequeImpresso cheque(const QString &banco = QStringLiteral("001"), const QString &valor = QStringLiteral("1234,56"))
{
    ChequeImpresso c;
    c.banco = banco;
    c.agencia = QStringLiteral("0001");
    c.conta = QStringLiteral("12345-6");
    c.numero = QStringLiteral("000123");
    // The parse result is dereferenced at once, so valor must be an amount that parses, written
    // with the decimal comma.
    c.valor = *Money::parse(valor);
    c.nominal = QStringLiteral("Maria Da Silva");
    c.processamento = QDate(2024, 3, 5);
    c.vencimento = QDate(2024, 3, 5);
    c.observacao = QStringLiteral("Pagamento da nota 123");
    c.autorizador = QStringLiteral("Joaquim");
    c.nomeBanco = QStringLiteral("Banco do Brasil S/A");
    c.cidadeAgencia = QStringLiteral("Campinas");
    return c;
}

// Queues the answers in the order the boxes will appear. Message boxes take one as well as
// questions, so a list needs an OK at the place of each expected message; one entry too few or too
// many shifts the answers that follow.
void responde(TestContext &t, std::initializer_list<int> respostas)
{
    for (int r : respostas)
        t.msgs->answer(r);
}

// The (text, style) of every box shown.
QList<QPair<QString, int>> caixas(const TestContext &t)
{
    QList<QPair<QString, int>> r;
    // Text and style are kept together, so a single comparison checks which boxes appeared, in
    // what order and in what style.
    for (const auto &s : t.msgs->shown)
        r.append({s.text, s.style});
    return r;
}

constexpr int S = Resp::Yes, N = Resp::No, OK = Resp::Ok;

} // namespace

// The slots share no members: each builds its own context and printer, so printer settings, queued
// answers and recorded boxes do not pass from one test to the next.
class TstImpressaoCheque : public QObject {
    Q_OBJECT
private slots:
    void tudoImpresso();
    void perguntasQueNaoSeFazem();
    void chequeRecusado_data();
    void chequeRecusado();
    void falhaNoChequeAbandonaEContinua();
    void falhaNoVerso();
    void falhasDaCopia();
    void cidadeDaAgencia();
    void impressoraDaAplicacao();
    void frenteEVersoCadaUmEmSeuArquivo();
};

void TstImpressaoCheque::tudoImpresso()
{
    TestContext t;
    ImpressoraGravadora imp;
    ChequeImpresso c = cheque();
    // Due after the issue date of 05/03/2024, which brings in the post-date question right after
    // the payee question.
    c.vencimento = QDate(2024, 12, 25);
    // Yes to payee, post-date mark, cheque, back, first copy and one more copy, then No. The
    // question about another copy returns after each copy, so two copies mean it is shown twice.
    responde(t, {S, S, S, S, S, S, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, c, imp, [] { return QStringLiteral("Jundiaí"); });
    QCOMPARE(caixas(t), (QList<QPair<QString, int>>{{QNominal, 36}, {QPre, 36}, {QCheque, 36}, {QVerso, 36},
                                                     {QCopia, 36}, {QOutra, 292}, {QOutra, 292}}));
    QCOMPARE(t.msgs->beeps, 7); // every question beeps
    QVERIFY(r.chequeImpresso);
    QVERIFY(r.versoImpresso);
    QCOMPARE(r.copias, 2);
    QCOMPARE(r.cidadeAgencia, QString("Jundiaí"));
    // Each item its own document: cheque, back, two copies.
    QCOMPARE(imp.documentos.size(), size_t(4));
    QCOMPARE(imp.impressos().size(), 4);
    // The recorder keeps documents in the order they were started: index 0 is the cheque, 1 the
    // back, 2 and 3 the copies.
    const ImpressaoPagina &ch = *imp.documentos[0];
    QVERIFY(ch.paisagem());
    const QStringList textos = ch.documento().allTextLines();
    // On the list, contains wants a whole line equal to the amount with its parentheses. On the
    // joined text it finds a piece inside a line, which is enough for the payee and the city.
    QVERIFY(textos.contains("(1.234,56)"));
    QVERIFY(textos.join(u'|').contains("MARIA DA SILVA"));
    QVERIFY(textos.join(u'|').contains("JUNDIAÍ"));
    QVERIFY(textos.join(u'|').contains("Bom P/ 25/12/24"));
    QVERIFY(imp.documentos[1]->paisagem());
    QVERIFY(imp.documentos[1]->documento().allTextLines().join(u'|').contains("PAGAMENTO DA NOTA 123"));
    for (int i : {2, 3}) {
        // 190 x 160 mm at 56.7 units to the millimetre: 190 x 56.7 = 10773 and 160 x 56.7 = 9072.
        QCOMPARE(imp.documentos[i]->tamanhoPapel(), QSizeF(10773, 9072));
        const QString copia = imp.documentos[i]->documento().allTextLines().join(u'|');
        // The copy is dated by the issue date, 05/03/2024, not by the due date of 25/12/2024, and
        // shows the year with two digits.
        QVERIFY(copia.contains("JUNDIAÍ, 05 DE MARÇO DE 24"));
        QVERIFY(copia.contains("000123"));
        QVERIFY(copia.contains("BANCO DO BRASIL S/A"));
    }
    QCOMPARE(r.dados.Valor.Texto, QString("(1.234,56)"));
    if (!qEnvironmentVariableIsEmpty("KELMO_KEEP_PDF")) { // a look by eye
        const QString base = qEnvironmentVariable("KELMO_KEEP_PDF");
        // The variable's value is put straight before the index, so a folder needs its final
        // slash. With "/tmp/" the cheque becomes /tmp/0.pdf.
        for (size_t i = 0; i < imp.documentos.size(); ++i)
            imp.documentos[i]->documento().writePdf(base + QString::number(i) + ".pdf");
    }
}

void TstImpressaoCheque::perguntasQueNaoSeFazem()
{
    // Due on the issue date: no post-date question; no note: no back question;
    // No to the cheque: no page, and the copies question still comes.
    TestContext t;
    ImpressoraGravadora imp;
    ChequeImpresso c = cheque();
    c.observacao.clear();
    // Four answers for four boxes: No to the payee, No to the cheque, Yes to a copy, No to
    // another. The post-date and back questions take none.
    responde(t, {N, N, S, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, c, imp, [] { return QStringLiteral("Campinas"); });
    QCOMPARE(caixas(t), (QList<QPair<QString, int>>{{QNominal, 36}, {QCheque, 36}, {QCopia, 36}, {QOutra, 292}}));
    QVERIFY(!r.chequeImpresso);
    QCOMPARE(r.copias, 1);
    QCOMPARE(imp.documentos.size(), size_t(1));
    // No payee on the copy either; no post-date mark.
    QCOMPARE(r.dados.Nominal.Texto, QString());
    QCOMPARE(r.dados.BomPara.Texto, QString());
    // With no cheque printed, the copy is document 0. The payee refused at the first question must
    // be missing from it too, since that answer also governs the copy.
    QVERIFY(!imp.documentos[0]->documento().allTextLines().join(u'|').contains("MARIA"));

    // Post-dated, the mark refused: nothing printed for it; No to the copies: nothing at all.
    TestContext u;
    ImpressoraGravadora imp2;
    // One day after the issue date is enough to count as post-dated. The note is still empty from
    // above, so the four answers go to payee, post-date mark, cheque and copy.
    c.vencimento = QDate(2024, 3, 6);
    u.msgs->answer(S);
    u.msgs->answer(N);
    u.msgs->answer(N);
    u.msgs->answer(N);
    const ResultadoImpressao r2 = DialogoImpressaoCheque(u.ctx, c, imp2, [] { return QString(); });
    QCOMPARE(u.msgs->shown.size(), 4);
    QCOMPARE(u.msgs->shown[1].text, QPre);
    QCOMPARE(r2.dados.BomPara.Texto, QString());
    QCOMPARE(r2.dados.Nominal.Texto, QString("MARIA DA SILVA"));
    QVERIFY(imp2.documentos.empty());
}

void TstImpressaoCheque::chequeRecusado_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("no layout") << "033" << "10" << textoSemLayout("033");
    QTest::newRow("no bank") << "" << "10" << textoSemLayout("");
    // For 1.454.454,54 the amount in words is too long for the two lines on bank 001's cheque. The
    // message carries the bank code because the room depends on that bank's layout.
    QTest::newRow("words past line 2") << "001" << "1454454,54" << textoExtensoNaoCabe("001");
    // 10.000.000,00 is one cent past the largest amount that can be written in words, so there is
    // no text to print.
    QTest::newRow("no words") << "237" << "10000000" << textoSemExtenso();
}

void TstImpressaoCheque::chequeRecusado()
{
    QFETCH(QString, banco);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    TestContext t;
    ImpressoraGravadora imp;
    // One list serves all the rows because each refusal comes at the same place: after Yes to the
    // cheque question, as a message that takes the OK.
    responde(t, {S, S, OK, S, S, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(banco, valor), imp, [] { return QString(); });
    QCOMPARE(caixas(t), (QList<QPair<QString, int>>{{QNominal, 36}, {QCheque, 36}, {mensagem, 48}, {QVerso, 36},
                                                     {QCopia, 36}, {QOutra, 292}}));
    QVERIFY(!r.chequeImpresso);
    // The back and the copy print all the same.
    QVERIFY(r.versoImpresso);
    QCOMPARE(r.copias, 1);
    // A refused cheque starts no document at all, so index 0 is the back here. A printer failure
    // differs: it leaves an abandoned document in the list.
    QCOMPARE(imp.documentos.size(), size_t(2));
    QVERIFY(!imp.documentos[0]->documento().allTextLines().join(u'|').contains("(" ));
}

void TstImpressaoCheque::falhaNoChequeAbandonaEContinua()
{
    TestContext t;
    ImpressoraGravadora imp;
    // The numbers count documents from 1, while documentos counts from 0: failing document 1 shows
    // up as documentos[0].
    imp.falhaNoFim = {1};
    responde(t, {S, S, OK, N, S, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(), imp, [] { return QString(); });
    const QString esperado = "Ocorreu um problema com a impressora.\r\rA impressora não está respondendo.\r\r"
                             "Por favor, verifique as conecções e a configuração da impressora.";
    QCOMPARE(caixas(t), (QList<QPair<QString, int>>{{QNominal, 36}, {QCheque, 36}, {esperado, 48}, {QVerso, 36},
                                                     {QCopia, 36}, {QOutra, 292}}));
    QCOMPARE(t.msgs->beeps, 5); // the questions only
    QVERIFY(!r.chequeImpresso);
    QCOMPARE(r.copias, 1);
    QVERIFY(imp.documentos[0]->abandonado());
    // An abandoned document stays in documentos without pages, while impressos leaves it out. The
    // one left there is the copy, compared by address to prove it is the same object.
    QCOMPARE(imp.documentos[0]->documento().pageCount(), 0);
    QCOMPARE(imp.impressos().size(), 1);
    QCOMPARE(imp.impressos()[0], imp.documentos[1].get());
}

void TstImpressaoCheque::falhaNoVerso()
{
    TestContext t;
    ImpressoraGravadora imp;
    // Document 2 is the back, as the cheque before it prints. The failure box is therefore the
    // fourth shown, after three questions, and the copy question still follows.
    imp.falhaNoFim = {2};
    responde(t, {N, S, S, OK, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(), imp, [] { return QString(); });
    QVERIFY(r.chequeImpresso);
    QVERIFY(!r.versoImpresso);
    QCOMPARE(t.msgs->shown[3].text, textoFalhaImpressora("A impressora não está respondendo."));
    QCOMPARE(t.msgs->shown[3].style, 48);
    QCOMPARE(t.msgs->shown[4].text, QCopia);
    QVERIFY(imp.documentos[1]->abandonado());
}

void TstImpressaoCheque::falhasDaCopia()
{
    // The printer cannot take the copy's page (484); then a printer refusing the job;
    // each abandoned and reported without a beep, then the next copy is offered.
    TestContext t;
    ImpressoraGravadora imp;
    // Cheque and back are refused in this test, so documents 1 to 3 are all copies: the first
    // fails on its paper, the second at its end and the third prints.
    imp.recusaPapel = {1};
    imp.falhaNoFim = {2};
    // After three No answers, each of the two failing copies takes a Yes and an OK; then comes the
    // Yes for the copy that prints and the closing No.
    responde(t, {N, N, N, S, OK, S, OK, S, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(), imp, [] { return QString(); });
    const QString e484 = "A impressora selecionada não oferece condições apropriadas para esta impressão.";
    const QString eOutro = "Erro 482.\r'A impressora não está respondendo.'";
    QCOMPARE(caixas(t), (QList<QPair<QString, int>>{{QNominal, 36}, {QCheque, 36}, {QVerso, 36}, {QCopia, 36},
                                                     {e484, 48}, {QOutra, 292}, {eOutro, 48}, {QOutra, 292},
                                                     {QOutra, 292}}));
    // Nine boxes were shown and two of them were failure messages, which leaves seven questions to
    // beep.
    QCOMPARE(t.msgs->beeps, 7);
    // Failed copies are not counted, and a failure does not end the loop: another copy is offered
    // after it just as after a good one.
    QCOMPARE(r.copias, 1);
    QCOMPARE(imp.documentos.size(), size_t(3));
    QVERIFY(imp.documentos[0]->abandonado());
    QVERIFY(imp.documentos[1]->abandonado());
    QCOMPARE(imp.impressos(), QList<const ImpressaoPagina *>{imp.documentos[2].get()});
    QCOMPARE(textoFalhaCopia(484, "x"), e484);
}

void TstImpressaoCheque::cidadeDaAgencia()
{
    TestContext t;
    bancos::Agencia a;
    a.codigo = QStringLiteral("001");
    a.agencia = QStringLiteral("0001");
    a.nome = QStringLiteral("Centro");
    a.cidade = QStringLiteral("São José dos Campos do Sul");
    QVERIFY(bancos::gravaAgencia(t.ctx, a).feito());
    // Sought again by bank and agency as typed: found, its city, cut to 17 on the cheque.
    QCOMPARE(impcheque::cidadeDaAgencia(t.ctx, "001", "0001", "Campinas"), a.cidade);
    // The agency is compared as text: "1" does not find "0001", and an empty agency finds nothing.
    // In both cases the city passed in comes back.
    QCOMPARE(impcheque::cidadeDaAgencia(t.ctx, "001", "1", "Campinas"), QString("Campinas"));
    QCOMPARE(impcheque::cidadeDaAgencia(t.ctx, "001", "", "Campinas"), QString("Campinas"));
    ImpressoraGravadora imp;
    responde(t, {N, N, N, N});
    // No city function is passed here, so the dialogue looks up the agency itself. The cheque
    // carries bank 001 and agency 0001, the pair saved above, and the stored city replaces
    // "Campinas".
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(), imp);
    QCOMPARE(r.cidadeAgencia, a.cidade);
    // The result keeps the full city name while the printed field is upper-cased and cut to 17
    // characters. The field is filled even though every question was answered No.
    QCOMPARE(r.dados.Cidade.Texto, QString("SÃO JOSÉ DOS CAMP"));

    // A failing seek is reported and the city kept.
    t.msgs->clear();
    // Without its table the seek fails instead of finding nothing. That shows one message, unlike
    // the quiet misses above, and still gives back the city passed in.
    QVERIFY(t.db().exec(QStringLiteral("DROP TABLE agencia")).ok());
    t.msgs->answer(OK);
    QCOMPARE(impcheque::cidadeDaAgencia(t.ctx, "001", "0001", "Campinas"), QString("Campinas"));
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstImpressaoCheque::impressoraDaAplicacao()
{
    // Through the application's printer (a PDF file): the cheque on the printer's
    // paper in landscape, the copy on its own paper, 190 x 160 mm; the printer keeps
    // its own settings.
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("copia.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // The context takes ownership of the printer below. This plain pointer stays usable for as
    // long as the context keeps that printer.
    QPrinter *pr = printer.get();
    t.ctx.setPrinter(std::move(printer));
    // The page size is read from the PDF's own bytes, in points. Reading them as Latin-1 turns
    // each byte into one character, so binary parts cannot upset the search.
    const QRegularExpression caixa(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    auto mediaBox = [&] {
        QFile f(pdf);
        // A missing file or one without a page box yields QSizeF(), whose sides are -1, so the
        // size checks below fail instead of passing by chance.
        if (!f.open(QIODevice::ReadOnly))
            return QSizeF();
        const auto m = caixa.match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    };
    // The cheque: the printer's paper (A4) in landscape.
    pr->setPageSize(QPageSize(QPageSize::A4));
    pr->setPageOrientation(QPageLayout::Portrait);
    const QPageLayout antes = pr->pageLayout();
    // The OK answers the box that tells which file was written; the two No answers are for the
    // back and the copy.
    responde(t, {S, S, OK, N, N});
    QVERIFY(DialogoImpressaoCheque(t.ctx, cheque(), [] { return QStringLiteral("Campinas"); }).chequeImpresso);
    QSizeF folha = mediaBox();
    // A4 is 595 x 842 points upright, so landscape must read 842 x 595. The margin of 1.5 allows
    // for rounding.
    QVERIFY2(std::abs(folha.width() - 842) < 1.5 && std::abs(folha.height() - 595) < 1.5,
             qPrintable(QString::number(folha.width())));
    // Landscape applied to the cheque's job alone; the printer itself is upright again.
    QCOMPARE(pr->pageLayout().orientation(), QPageLayout::Portrait);
    if (!qEnvironmentVariableIsEmpty("KELMO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KELMO_KEEP_PDF") + "cheque.pdf");
    // The copy has to find this name free. If the cheque's file stayed, the copy would go to a
    // file of its own and mediaBox would measure the cheque again.
    QFile::remove(pdf);
    t.msgs->clear();
    responde(t, {S, N, N, S, OK, N});
    const ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(), [] { return QStringLiteral("Campinas"); });
    QCOMPARE(r.copias, 1);
    folha = mediaBox();
    // 190 x 160 mm is 538.6 x 453.6 points, wider than high.
    QVERIFY2(std::abs(folha.width() - 538.6) < 1.5 && std::abs(folha.height() - 453.6) < 1.5,
             qPrintable(QString::number(folha.width())));
    // The printer has its own paper back.
    QVERIFY(pr->pageLayout().isEquivalentTo(antes));
    if (!qEnvironmentVariableIsEmpty("KELMO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KELMO_KEEP_PDF") + "copia.pdf");

    // A printer that cannot write its job: the copy reported with its number, nothing kept.
    pr->setOutputFileName(QDir(t.dir()).filePath("sem/pasta/copia.pdf"));
    t.msgs->clear();
    responde(t, {N, N, N, S, OK, N});
    const ResultadoImpressao r2 = DialogoImpressaoCheque(t.ctx, cheque(), [] { return QString(); });
    QCOMPARE(r2.copias, 0);
    // Four questions come first, so the error is box 4. Its start is compared and the printer's
    // own description after the quote is left open.
    QVERIFY(t.msgs->shown[4].text.startsWith("Erro 482.\r'"));
    QCOMPARE(t.msgs->shown[5].text, QOutra);
}

void TstImpressaoCheque::frenteEVersoCadaUmEmSeuArquivo()
{
    // Printing to a PDF file: the back, printed right after the front, and the next
    // cheque each go to a file of their own; none replaces another.
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    t.ctx.setPrinter(std::move(printer));
    // Runs of white space become single spaces, so line breaks in the extracted text do not affect
    // the comparisons.
    const auto texto = [&](const QString &nome) { return textoPdf(QDir(t.dir()).filePath(nome)).simplified(); };
    responde(t, {S, S, OK, S, OK, N});
    ResultadoImpressao r = DialogoImpressaoCheque(t.ctx, cheque(), [] { return QStringLiteral("Campinas"); });
    QVERIFY(r.chequeImpresso && r.versoImpresso);
    const QString verso = QStringLiteral("Verso do Cheque 2024-03-05.pdf");
    // The front takes the printer's file name while it is free; the back finds it used and gets a
    // name made of its title and the cheque's date. Ignoring case in the sort puts print.pdf
    // before Verso.
    QCOMPARE(QDir(t.dir()).entryList({"*.pdf"}, QDir::Files, QDir::Name | QDir::IgnoreCase), (QStringList{"print.pdf", verso}));
    QVERIFY2(texto("print.pdf").contains("MARIA DA SILVA"), qPrintable(texto("print.pdf")));
    QVERIFY(!texto("print.pdf").contains("PAGAMENTO"));
    QCOMPARE(texto(verso), QString("PAGAMENTO DA NOTA 123"));

    // Same context and printer as before, so print.pdf already exists and this front must go to
    // "Cheque 2024-03-05.pdf". The checks below also read the two older files again to prove they
    // kept their contents.
    ChequeImpresso outro = cheque();
    outro.nominal = QStringLiteral("João Pereira");
    responde(t, {S, S, OK, N, N});
    r = DialogoImpressaoCheque(t.ctx, outro, [] { return QStringLiteral("Campinas"); });
    QVERIFY(r.chequeImpresso);
    QCOMPARE(QDir(t.dir()).entryList({"*.pdf"}, QDir::Files, QDir::Name | QDir::IgnoreCase),
             (QStringList{"Cheque 2024-03-05.pdf", "print.pdf", verso}));
    QVERIFY(texto("Cheque 2024-03-05.pdf").contains("JOÃO PEREIRA"));
    QVERIFY(texto("print.pdf").contains("MARIA DA SILVA"));
    QCOMPARE(texto(verso), QString("PAGAMENTO DA NOTA 123"));
    // Each file said where it went, right after its print.
    QStringList ditos;
    // The boxes were not cleared between the two dialogues, so picking out style 64 gives the
    // three file messages in print order.
    for (const auto &m : t.msgs->shown)
        if (m.style == 64)
            ditos << m.text;
    const auto dito = [&](const QString &nome) {
        return "A impressão foi gravada no arquivo '" + QDir(t.dir()).filePath(nome) + "'.";
    };
    QCOMPARE(ditos, (QStringList{dito("print.pdf"), dito(verso), dito("Cheque 2024-03-05.pdf")}));
    // An empty queue proves that every answer was taken, so no expected box was skipped in either
    // dialogue.
    QVERIFY(t.msgs->answers.isEmpty());
}

QTEST_MAIN(TstImpressaoCheque)
#include "tst_impressaocheque.moc"
