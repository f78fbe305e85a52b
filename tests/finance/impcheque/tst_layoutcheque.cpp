// The cheque's page layouts and texts, on the recording page printer: the nine
// banks' forms, the cut of the amount in words and its "X" filler, the back of the
// cheque and the plain-paper copy.
#include "finance/impcheque/LayoutChequeRegras.h"
#include "platform/ImpressaoPagina.h"
#include <QTest>
#include <cmath>

using namespace kelmo;
using namespace kelmo::impcheque;
using report::TextItem;

namespace {

struct Pos {
    int x, y;
};

// The recorded text items of a page, in the order printed.
QList<TextItem> itens(const ImpressaoPagina &p, int pagina = 0)
{
    // An out-of-range page number yields a default, empty page, so the list comes back empty and
    // the callers' size checks fail instead of the test crashing.
    QList<TextItem> r;
    for (const auto &i : p.documento().pages.value(pagina).items)
        if (const auto *t = std::get_if<TextItem>(&i))
            r << *t;
    return r;
}

// The twips of a position in millimetres from the printable area's corner of the
// default recorder (a quarter inch inside the paper).
QPointF emTwips(const ImpressaoPagina &p, int x, int y)
{
    const QPointF canto(360, 360);
    Q_UNUSED(p);
    // The product is rounded to single precision on purpose. 143 * 56.7 is 8108.1, but as a float
    // it becomes about 8108.1001, and that difference is far larger than the tolerance in
    // mesmoPonto. A plain double here would make correct positions fail.
    return canto + QPointF(double(float(x * 56.7)), double(float(y * 56.7)));
}

bool mesmoPonto(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Builds the record for one bank and amount. The valor text must parse as money, since the result
// is dereferenced at once. The due date lies after the issue date, so the cheque counts as
// post-dated and its ninth text is filled.
DadosCheque registro(const QString &banco, const QString &valor)
{
    ChequeImpresso c;
    c.banco = banco;
    c.valor = *Money::parse(valor);
    c.nominal = QStringLiteral("Maria Da Silva");
    c.cidadeAgencia = QStringLiteral("São Paulo");
    c.processamento = QDate(2024, 3, 5);
    c.vencimento = QDate(2024, 12, 25);
    // The first flag asks for the payee and the second for the post-date mark; textosDoRegistro
    // checks what each one leaves empty when false.
    return novoDadosCheque(c, true, true);
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the _data
// slot with the same name. Each test builds its own record and recorder, so no state passes
// between them.
class TstLayoutCheque : public QObject {
    Q_OBJECT
private slots:
    void layoutDeCadaBanco_data();
    void layoutDeCadaBanco();
    void bancoSemLayout();
    void divideExtenso_data();
    void divideExtenso();
    void enchimentoDoExtenso_data();
    void enchimentoDoExtenso();
    void textosDoRegistro();
    void versoDoCheque();
    void paginaDaCopia();
    void copiaSemNominalNemBomPara();
    void folhaDaImpressao();
};

void TstLayoutCheque::layoutDeCadaBanco_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QList<int>>("p"); // x, y of the nine items, then the two line lengths
    // The bank code serves both as the row's name and as its data. A row needs exactly 20 numbers:
    // indexes 0 to 17 are the coordinates in millimetres, 18 and 19 the line lengths in
    // characters.
    auto linha = [](const char *b, std::initializer_list<int> v) { QTest::newRow(b) << QString(b) << QList<int>(v); };
    linha("001", {128, 140, 26, 147, 4, 154, 7, 160, 67, 167, 107, 167, 122, 167, 154, 167, 107, 191, 57, 66});
    linha("237", {125, 142, 21, 149, 3, 156, 6, 162, 71, 169, 112, 169, 123, 169, 159, 169, 107, 191, 63, 71});
    linha("341", {123, 138, 31, 146, 6, 153, 10, 160, 63, 167, 108, 168, 120, 168, 155, 168, 107, 191, 57, 66});
    linha("399", {123, 141, 25, 149, 4, 155, 7, 162, 74, 168, 115, 168, 126, 168, 158, 168, 107, 189, 62, 68});
    linha("031", {136, 143, 22, 151, 4, 157, 7, 164, 74, 170, 120, 170, 132, 170, 166, 170, 107, 191, 62, 68});
    linha("104", {127, 138, 34, 146, 3, 154, 4, 162, 71, 168, 117, 168, 128, 168, 160, 168, 107, 191, 55, 67});
    linha("748", {130, 138, 23, 147, 6, 153, 8, 159, 71, 165, 110, 165, 122, 165, 159, 165, 107, 186, 62, 63});
    linha("756", {130, 138, 23, 147, 6, 153, 8, 159, 71, 165, 110, 165, 122, 165, 159, 165, 107, 191, 62, 63});
    linha("003", {129, 138, 25, 151, 4, 157, 7, 160, 76, 166, 117, 166, 128, 166, 160, 166, 107, 191, 62, 68});
}

void TstLayoutCheque::layoutDeCadaBanco()
{
    QFETCH(QString, banco);
    QFETCH(QList<int>, p);
    QVERIFY(bancosComLayout().contains(banco));
    DadosCheque d = registro(banco, QStringLiteral("1234,56"));
    // The base offsets are already in the record before PosicoesBanco runs, and are the same for
    // the nine banks.
    QCOMPARE(d.BaseX, 2);
    QCOMPARE(d.BaseY, 143);
    // This call changes d: it sets the positions, finishes the texts and cuts the amount in words.
    // Everything compared below depends on it having run first.
    const Preparo pr = PosicoesBanco(d);
    QVERIFY(pr.temLayout);
    QVERIFY(pr.extensoCabe());
    // The order must match both the coordinate pairs in the table and the order of printing,
    // because one index i walks all three. Pointers are kept so that the fields are read as
    // PosicoesBanco left them.
    const CampoCheque *campos[] = {&d.Valor, &d.Extenso1, &d.Extenso2, &d.Nominal, &d.Cidade,
                                   &d.Dia,   &d.Mes,      &d.Ano,      &d.BomPara};
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(campos[i]->X, p[2 * i]);
        QCOMPARE(campos[i]->Y, p[2 * i + 1]);
    }
    // The words are cut at the table's lengths: 1.234,56 runs past line 1 everywhere.
    const int l1 = p[18], l2 = p[19];
    QVERIFY(d.TamanhoLinha1 <= l1 && d.TamanhoLinha1 > l1 - 12);
    QCOMPARE(d.TamanhoLinha2, qint16(l2));
    QVERIFY(d.Extenso1.Texto.endsWith(u' '));
    QCOMPARE(d.Extenso1.Texto.size(), d.TamanhoLinha1);
    // The filler runs one character past the line length. On 001, "SEIS CENTAVOS" (13) plus a
    // blank plus 53 X makes 67, which is 66 + 1.
    QCOMPARE(d.Extenso2.Texto.size(), l2 + 1);

    // On the page: landscape, each text with its top-left corner at its place, in its font.
    ImpressaoPagina pg;
    desenhaCheque(pg, d);
    QVERIFY(pg.fimDocumento());
    QVERIFY(pg.paisagem());
    QVERIFY(pg.tamanhoPapel().width() > pg.tamanhoPapel().height());
    const QList<TextItem> t = itens(pg);
    // Only nine items are recorded although textos() also lists two empty lines first: an empty
    // print moves the line but leaves no text item.
    QCOMPARE(t.size(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(t[i].text, campos[i]->Texto);
        QVERIFY(mesmoPonto(t[i].pos, emTwips(pg, p[2 * i], p[2 * i + 1])));
        QCOMPARE(t[i].font.family, QString("Courier New"));
        const double tamanho = i == 0 ? 13 : i == 8 ? 14 : 11;
        QCOMPARE(t[i].font.size, tamanho);
        QCOMPARE(t[i].font.bold, i == 0 || i == 8);
    }
    QCOMPARE(t[0].text, QString("(1.234,56)"));
    QCOMPARE(t[8].text, QString("Bom P/ 25/12/24"));
    // Two empty lines (11 pt, then 13 pt bold) come before the amount.
    QCOMPARE(pg.textos().mid(0, 2), QStringList({"", ""}));
}

void TstLayoutCheque::bancoSemLayout()
{
    // The code is compared as text, not as a number: "1" and "0001" find no layout although "001"
    // has one.
    for (const QString &banco : {QString(), QStringLiteral("033"), QStringLiteral("1"), QStringLiteral("0001")}) {
        QVERIFY(!layoutDoBanco(banco));
        DadosCheque d = registro(banco, QStringLiteral("10"));
        const Preparo pr = PosicoesBanco(d);
        QVERIFY(!pr.temLayout);
        QCOMPARE(d.Valor.X, 0);
        QCOMPARE(d.BomPara.Y, 0);
        QCOMPARE(d.TamanhoLinha1, 0);
        // The texts are still prepared (the copy prints them): no line 1 at all.
        QCOMPARE(d.Valor.Texto, QString("(10,00)"));
        QCOMPARE(d.Extenso1.Texto, QString());
        QCOMPARE(d.Extenso2.Texto, QString("DEZ REAIS "));
    }
    QCOMPARE(bancosComLayout().size(), 9);
}

void TstLayoutCheque::divideExtenso_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("t1");
    QTest::addColumn<int>("t2");
    QTest::addColumn<QString>("linha1");
    QTest::addColumn<QString>("linha2");
    QTest::addColumn<int>("t1Depois");
    QTest::addColumn<int>("t2Depois");
    QTest::addColumn<QString>("resto"); // the text afterwards: what followed line 1
    QTest::newRow("empty") << "" << 57 << 66 << "" << "" << 57 << 66 << "";
    QTest::newRow("shorter than line 1") << "UM REAL" << 57 << 66 << "UM REAL" << "" << 57 << 66 << "";
    // Seven characters in a line of seven already count as too long. The cut falls after the last
    // blank, giving "ABC " and a length of 4.
    QTest::newRow("as long as line 1: the last word goes down")
        << "ABC DEF" << 7 << 10 << "ABC " << "DEF" << 4 << 10 << "DEF";
    QTest::newRow("blank right at the length") << "AB CD" << 3 << 10 << "AB " << "CD" << 3 << 10 << "CD";
    QTest::newRow("line 2 cut, the rest dropped")
        << "AAA BBB CCC DDD" << 5 << 6 << "AAA " << "BBB " << 4 << 4 << "BBB CCC DDD";
    QTest::newRow("line 2 exactly full: its last word goes")
        << "AAA BB BB" << 4 << 5 << "AAA " << "BB " << 4 << 3 << "BB BB";
    QTest::newRow("line 2 one short") << "AAA BBB" << 4 << 4 << "AAA " << "BBB" << 4 << 4 << "BBB";
    QTest::newRow("no blank in line 1") << "ABCDEFG HI" << 3 << 5 << "" << "" << 0 << 0 << "ABCDEFG HI";
    QTest::newRow("no length") << "DEZ REAIS" << 0 << 0 << "" << "DEZ REAIS" << 0 << 0 << "DEZ REAIS";
    QTest::newRow("line 2 at most 300")
        << "A " + QString(350, u'B') << 2 << 400 << "A " << QString(300, u'B') << 2 << 400 << QString(300, u'B');
    QTest::newRow("1.234,56 on 001")
        << "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA E SEIS CENTAVOS" << 57 << 66
        << "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA E " << "SEIS CENTAVOS" << 55 << 66
        << "SEIS CENTAVOS";
}

void TstLayoutCheque::divideExtenso()
{
    QFETCH(QString, texto);
    QFETCH(int, t1);
    QFETCH(int, t2);
    qint16 a = qint16(t1), b = qint16(t2);
    QString l1, l2;
    // The text and both lengths are passed as variables that the call rewrites, so the last three
    // checks look at them after the cut and not at the row's input.
    DivideExtenso(texto, a, b, l1, l2);
    QTEST(l1, "linha1");
    QTEST(l2, "linha2");
    QTEST(int(a), "t1Depois");
    QTEST(int(b), "t2Depois");
    QTEST(texto, "resto");
}

void TstLayoutCheque::enchimentoDoExtenso_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("extenso1");
    QTest::addColumn<QString>("extenso2");
    QTest::addColumn<bool>("cabe");
    const QString x66 = u' ' + QString(66, u'X');
    QTest::newRow("short: X up to line 1 + 1, line 2 all X")
        << "001" << "1" << "UM REAL " + QString(50, u'X') << x66 << true;
    // An amount of zero has no words. Both lines are still filled with X, yet extensoCabe()
    // answers false, so a full-looking line does not mean the amount was written.
    QTest::newRow("empty words") << "001" << "0" << u' ' + QString(57, u'X') << x66 << false;
    QTest::newRow("into line 2")
        << "001" << "1234,56" << "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA E "
        << "SEIS CENTAVOS " + QString(66 - 13, u'X') << true;
    QTest::newRow("line 2 nearly full")
        << "001" << "1234567,89" << "UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E "
        << "SESSENTA E SETE REAIS E OITENTA E NOVE CENTAVOS " + QString(66 - 47, u'X') << true;
    // Past line 2: cut after its last blank, one more blank, no X; the rest would be lost.
    QTest::newRow("does not fit 001")
        << "001" << "1454454,54" << "UM MILHÃO, QUATROCENTOS E CINQÜENTA E QUATRO MIL, "
        << "QUATROCENTOS E CINQÜENTA E QUATRO REAIS E CINQÜENTA E QUATRO  " << false;
    QTest::newRow("fits 237")
        << "237" << "1454454,54" << "UM MILHÃO, QUATROCENTOS E CINQÜENTA E QUATRO MIL, QUATROCENTOS "
        << "E CINQÜENTA E QUATRO REAIS E CINQÜENTA E QUATRO CENTAVOS " + QString(71 - 56, u'X') << true;
    QTest::newRow("largest amount") << "237" << "9999999,99"
        << "NOVE MILHÕES, NOVECENTOS E NOVENTA E NOVE MIL, NOVECENTOS E "
        << "NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS " + QString(71 - 46, u'X') << true;
    // One cent past the previous row there are no words any more: the result has the shape of the
    // zero amount and does not fit.
    QTest::newRow("above the largest") << "237" << "10000000" << u' ' + QString(63, u'X')
                                       << u' ' + QString(71, u'X') << false;
}

void TstLayoutCheque::enchimentoDoExtenso()
{
    QFETCH(QString, banco);
    QFETCH(QString, valor);
    DadosCheque d = registro(banco, valor);
    const Preparo p = PosicoesBanco(d);
    QTEST(d.Extenso1.Texto, "extenso1");
    QTEST(d.Extenso2.Texto, "extenso2");
    QTEST(p.extensoCabe(), "cabe");
}

void TstLayoutCheque::textosDoRegistro()
{
    ChequeImpresso c;
    c.banco = QStringLiteral("341");
    // A single decimal digit means tenths: ",8" must come out as ",80".
    c.valor = *Money::parse(QStringLiteral("1234567,8"));
    c.nominal = QStringLiteral("José Da Silva");
    c.cidadeAgencia = QStringLiteral("São José dos Campos do Sul");
    c.processamento = QDate(2024, 3, 5);
    c.vencimento = QDate(2024, 3, 5);
    DadosCheque d = novoDadosCheque(c, true, true);
    QCOMPARE(d.Banco, QString("341"));
    // The amount has no parentheses yet. They are added by PosicoesBanco, as are the capitals and
    // the cut of the city, so the same fields are checked before and after that call.
    QCOMPARE(d.Valor.Texto, QString("1.234.567,80"));
    QCOMPARE(d.Nominal.Texto, QString("José Da Silva"));
    QCOMPARE(d.Dia.Texto, QString("05"));
    QCOMPARE(d.Mes.Texto, QString("Março"));
    QCOMPARE(d.Ano.Texto, QString("24"));
    QCOMPARE(d.BomPara.Texto, QString()); // due on the issue date: not post-dated
    QVERIFY(!preDatado(c));
    PosicoesBanco(d);
    QCOMPARE(d.Valor.Texto, QString("(1.234.567,80)"));
    QCOMPARE(d.Nominal.Texto, QString("JOSÉ DA SILVA"));
    // The city is cut at 17 characters, even in the middle of a word.
    QCOMPARE(d.Cidade.Texto, QString("SÃO JOSÉ DOS CAMP"));
    QCOMPARE(d.Mes.Texto, QString("MARÇO"));

    // Post-dated: the mark only when asked for; no payee when not to be filled.
    c.vencimento = QDate(2024, 12, 25);
    QVERIFY(preDatado(c));
    QCOMPARE(novoDadosCheque(c, false, true).BomPara.Texto, QString("Bom P/ 25/12/24"));
    QCOMPARE(novoDadosCheque(c, false, false).BomPara.Texto, QString());
    QCOMPARE(novoDadosCheque(c, false, true).Nominal.Texto, QString());
    // Day, month and year come from the issue date, not the due date.
    c.processamento = QDate(2009, 12, 31);
    c.vencimento = QDate(2010, 1, 2);
    d = novoDadosCheque(c, true, true);
    // The two dates fall in different years, so a mix-up between them would show in all three
    // parts. The year keeps its leading zero.
    QCOMPARE(d.Dia.Texto + d.Mes.Texto + d.Ano.Texto, QString("31Dezembro09"));
    for (int m = 1; m <= 12; ++m)
        QVERIFY(!nomeMes(m).isEmpty());
    QCOMPARE(nomeMes(2), QString("Fevereiro"));
    // A month outside 1 to 12 gives an empty name.
    QCOMPARE(nomeMes(13), QString());
    // The conversion itself must round through single precision, the same rule emTwips relies on.
    QCOMPARE(twips(143), double(float(143 * 56.7)));
}

void TstLayoutCheque::versoDoCheque()
{
    QString nota;
    // The alphabet repeats every 26 letters, which does not divide 60, so each line of the note
    // begins with a different letter and a wrong cut would be noticed.
    for (int i = 0; i < 200; ++i)
        nota += QChar(u'a' + i % 26);
    ImpressaoPagina p;
    desenhaVerso(p, nota);
    QVERIFY(p.fimDocumento());
    QVERIFY(p.paisagem());
    const QList<TextItem> t = itens(p);
    QCOMPARE(t.size(), 4); // 60, 60, 60 and 20 characters; the fifth line is empty
    const QString m = nota.toUpper();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(t[i].text, m.mid(60 * i, 60));
        // The lines start at 30 mm and go down 5 mm at a time from 140 mm: 140, 145, 150 and 155.
        QVERIFY(mesmoPonto(t[i].pos, emTwips(p, 30, 140 + 5 * i)));
        QCOMPARE(t[i].font.size, 11.0);
        QCOMPARE(t[i].font.bold, false);
    }
    QCOMPARE(t[3].text.size(), 20);
    // Characters past the 300th are not printed.
    ImpressaoPagina q;
    // 320 characters against five lines of 60: the fifth line is full, at 140 + 5 * 4 = 160 mm,
    // and the last 20 characters are left out.
    desenhaVerso(q, QString(320, u'n'));
    const QList<TextItem> u = itens(q);
    QCOMPARE(u.size(), 5);
    QVERIFY(mesmoPonto(u[4].pos, emTwips(q, 30, 160)));
    QCOMPARE(u[4].text, QString(60, u'N'));
}

void TstLayoutCheque::paginaDaCopia()
{
    ChequeImpresso c;
    c.banco = QStringLiteral("001");
    c.valor = *Money::parse(QStringLiteral("1234,56"));
    c.nominal = QStringLiteral("Maria Da Silva");
    c.cidadeAgencia = QStringLiteral("São José dos Campos do Sul");
    c.processamento = QDate(2024, 3, 5);
    c.vencimento = QDate(2024, 12, 25);
    c.numero = QStringLiteral("000123");
    c.nomeBanco = QStringLiteral("Banco do Brasil S/A");
    c.conta = QStringLiteral("12345-6");
    QString nota;
    for (int i = 0; i < 200; ++i)
        nota += QChar(u'a' + i % 26);
    c.observacao = nota;
    c.autorizador = QStringLiteral("Joaquim Manuel Pereira Lim"); // 26 characters
    DadosCheque d = novoDadosCheque(c, true, true);
    // The copy prints the texts as PosicoesBanco leaves them, so the record has to be prepared
    // before it is drawn.
    PosicoesBanco(d);

    ImpressaoPagina p;
    // The paper is chosen before drawing. At 56.7 twips per millimetre, 10773 by 9072 is 190 by
    // 160 mm; being wider than high, it counts as landscape.
    QVERIFY(p.setTamanhoPapel(QSizeF(LarguraCopia, AlturaCopia)));
    desenhaCopia(p, d, c);
    QVERIFY(p.fimDocumento());
    QCOMPARE(p.tamanhoPapel(), QSizeF(10773, 9072));
    QVERIFY(p.paisagem());
    const QList<TextItem> t = itens(p);
    QCOMPARE(t.size(), 13);
    const QString N = nota.toUpper();
    struct Esperado {
        QString texto;
        int x, y; // x -1: right-aligned
        double tamanho;
        bool negrito;
    };
    // Rows follow the order of printing. The note is cut at 60 characters on its first line, which
    // starts further right at 34 mm, and at 72 on the next ones, leaving 68 for the third. The
    // authoriser's 26 characters are cut to 19.
    const QList<Esperado> e = {
        {"(1.234,56)", -1, 21, 13, true},
        {d.Extenso1.Texto, 3, 27, 11, false},
        {d.Extenso2.Texto, 3, 34, 11, false},
        {"MARIA DA SILVA", 3, 41, 11, false},
        {"SÃO JOSÉ DOS CAMP, 05 DE MARÇO DE 24", -1, 54, 11, false},
        {"Bom P/ 25/12/24", 100, 63, 14, true},
        {"000123", 78, 87, 11, false},
        {"BANCO DO BRASIL S/A", 34, 96, 11, false},
        {"12345-6", 94, 96, 11, false},
        {N.mid(0, 60), 34, 103, 11, false},
        {N.mid(60, 72), 5, 110, 11, false},
        {N.mid(132, 68), 5, 117, 11, false},
        {"JOAQUIM MANUEL PERE", 131, 138, 11, false},
    };
    for (int i = 0; i < e.size(); ++i) {
        QCOMPARE(t[i].text, e[i].texto);
        QCOMPARE(t[i].font.family, QString("Courier New"));
        QCOMPARE(t[i].font.size, e[i].tamanho);
        QCOMPARE(t[i].font.bold, e[i].negrito);
        QVERIFY(std::abs(t[i].pos.y() - emTwips(p, 0, e[i].y).y()) < 1e-6);
        if (e[i].x >= 0) {
            QVERIFY(std::abs(t[i].pos.x() - emTwips(p, e[i].x, 0).x()) < 1e-6);
        } else {
            // Right-aligned by its measured width: a whole millimetre, the end near
            // 176 mm for the amount and 173 mm for the place and date.
            const double xmm = (t[i].pos.x() - 360) / 56.7;
            // The tolerance is wider than for the other positions because single-precision
            // rounding of the twips leaves a few millionths of a millimetre after the division.
            QVERIFY(std::abs(xmm - std::nearbyint(xmm)) < 1e-4);
            const double fim = xmm + t[i].font.textWidth(t[i].text) / 56.7;
            const double alvo = i == 0 ? 176 : 173;
            // Rounding the left edge to a whole millimetre can shift the right end by at most half
            // a millimetre either way.
            QVERIFY2(std::abs(fim - alvo) <= 0.5, qPrintable(QString::number(fim)));
        }
    }
    // Guards the expected table itself: 60 + 72 + 68 covers the whole note, so no character is
    // lost between the lines.
    QCOMPARE(e[10].texto.size() + e[11].texto.size() + e[9].texto.size(), 200);
    QCOMPARE(localEData(d, c.cidadeAgencia), e[4].texto);
}

void TstLayoutCheque::copiaSemNominalNemBomPara()
{
    ChequeImpresso c;
    c.banco = QStringLiteral("237");
    c.valor = *Money::parse(QStringLiteral("10"));
    c.nominal = QStringLiteral("Maria");
    c.cidadeAgencia = QStringLiteral("Campinas");
    // Equal dates mean the cheque is not post-dated, so the mark stays empty even though it is
    // asked for below.
    c.processamento = c.vencimento = QDate(2024, 3, 5);
    c.observacao = QString(50, u'o');
    // The payee is set in the cheque but the flag is false, so it must not reach the copy.
    DadosCheque d = novoDadosCheque(c, false, true);
    PosicoesBanco(d);
    ImpressaoPagina p;
    QVERIFY(p.setTamanhoPapel(QSizeF(LarguraCopia, AlturaCopia)));
    desenhaCopia(p, d, c);
    QStringList textos;
    for (const TextItem &t : itens(p))
        textos << t.text;
    // No payee, no post-date mark, no number, bank, account or authoriser: nothing
    // printed at their places; a 50-character note fills only its first line.
    QCOMPARE(textos, QStringList({"(10,00)", d.Extenso1.Texto, d.Extenso2.Texto, "CAMPINAS, 05 DE MARÇO DE 24",
                                  QString(50, u'O')}));
    // Three lines are returned even when the note needs only one; the unused ones are empty
    // strings and print nothing.
    QCOMPARE(notasCopia(QString(50, u'o')), QStringList({QString(50, u'O'), QString(), QString()}));
}

void TstLayoutCheque::folhaDaImpressao()
{
    // The recorder's A4 turns to landscape with its margins, and takes a paper of its own.
    ImpressaoPagina p;
    const QSizeF a4 = p.tamanhoPapel();
    const double area = p.larguraImpressao();
    QVERIFY(!p.paisagem());
    p.setPaisagem(true);
    QCOMPARE(p.tamanhoPapel(), a4.transposed());
    // The printable height in landscape equals the printable width in portrait, which holds only
    // if the margins on those sides are alike.
    QCOMPARE(p.alturaImpressao(), area);
    p.setPaisagem(false);
    QCOMPARE(p.tamanhoPapel(), a4);
    QVERIFY(p.setTamanhoPapel(QSizeF(10773, 9072)));
    // The orientation follows from the paper's own sides: it was set back to portrait above, and
    // the wider sheet alone makes it landscape.
    QVERIFY(p.paisagem());
    // The printable width loses 360 twips, a quarter inch, on each side.
    QCOMPARE(p.larguraImpressao(), 10773 - 720.0);
    // A paper with a zero side is refused through the return value.
    QVERIFY(!p.setTamanhoPapel(QSizeF(0, 10)));
}

QTEST_MAIN(TstLayoutCheque)
#include "tst_layoutcheque.moc"
