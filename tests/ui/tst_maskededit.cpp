#include "support/FormDriver.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MaskedEdit.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstMaskedEdit : public QObject {
    Q_OBJECT
private slots:
    void mascaraQt_data();
    void mascaraQt();
    void textoMostraOsPrompts();
    void digitarPreencheAsPosicoes();
    void entrarSelecionaConformeACaixa();
    void nomeProprio_data();
    void nomeProprio();
    void larguraECorte();
    void maiusculasSoAoDigitar();
    void brancoInicialEhIgnorado();
    void numeroEhApagado();
    void nomeProprioSoComCaretNoFim();
    void escritaDoProgramaNaoRecasa();
    void enterDaCaixaVemAntesDoFormulario();
};

void TstMaskedEdit::mascaraQt_data()
{
    QTest::addColumn<QString>("vb");
    QTest::addColumn<QString>("qt");
    QTest::newRow("cep") << "###.###-###" << "000.000-000;_";
    QTest::newRow("data") << "##/##/####" << "00/00/0000;_";
    QTest::newRow("telefone") << "(##)####-####" << "(00)0000-0000;_";
    QTest::newRow("letras") << "?-&A" << "a-xn;_";
    QTest::newRow("literal especial") << "#>#" << "0\\>0;_";
}

void TstMaskedEdit::mascaraQt()
{
    QFETCH(QString, vb);
    QFETCH(QString, qt);
    QCOMPARE(MaskedEdit::mascaraQt(vb, u'_'), qt);
}

void TstMaskedEdit::textoMostraOsPrompts()
{
    const struct {
        const char *mascara, *vazio;
    } casos[] = {{MaskedEdit::Cep, "___.___-___"}, {MaskedEdit::Cpf, "___.___.___-__"},
                 {MaskedEdit::Cnpj, "__.___.___/____-__"}, {MaskedEdit::Telefone, "(__)____-____"},
                 {MaskedEdit::Data, "__/__/____"}, {MaskedEdit::Hora, "__:__"}};
    for (const auto &c : casos) {
        MaskedEdit e(QString::fromLatin1(c.mascara));
        QCOMPARE(e.vazio(), QString::fromLatin1(c.vazio));
        QCOMPARE(e.texto(), QString::fromLatin1(c.vazio));
        QVERIFY(e.estaVazio());
    }
    MaskedEdit cep(QString::fromLatin1(MaskedEdit::Cep));
    cep.setTexto("0__.___-___");
    QCOMPARE(cep.texto(), QString("0__.___-___"));
    QVERIFY(!cep.estaVazio());
    cep.setTexto("012.345-678");
    QCOMPARE(cep.texto(), QString("012.345-678"));
    cep.setTexto(QString());
    QCOMPARE(cep.texto(), QString("___.___-___"));
}

void TstMaskedEdit::digitarPreencheAsPosicoes()
{
    MaskedEdit cep(QString::fromLatin1(MaskedEdit::Cep));
    cep.setTexto("0__.___-___");
    cep.setCursorPosition(1);
    QTest::keyClicks(&cep, "1234");
    QCOMPARE(cep.texto(), QString("012.34_-___"));
    QTest::keyClicks(&cep, "x5678");
    QCOMPARE(cep.texto(), QString("012.345-678"));
}

void TstMaskedEdit::entrarSelecionaConformeACaixa()
{
    TestContext t;
    FormBase form(t.ctx, nullptr, "FrmTeste");
    auto *primeiro = new QLineEdit(&form);
    auto *tudo = new MaskedEdit(MaskedEdit::Cep, &form);
    auto *daPosicao1 = new MaskedEdit(MaskedEdit::Cep, &form);
    auto *caret1 = new MaskedEdit(MaskedEdit::Cep, &form);
    daPosicao1->setAoEntrar(MaskedEdit::AoEntrar::DaPosicao1);
    caret1->setAoEntrar(MaskedEdit::AoEntrar::CaretNaPosicao1);
    for (MaskedEdit *m : {tudo, daPosicao1, caret1})
        m->setTexto("012.345-678");
    QVERIFY(abre(&form));
    primeiro->setFocus();

    tudo->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(tudo->selectedText(), QString("012.345-678"));

    daPosicao1->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(daPosicao1->selectionStart(), 1);
    QCOMPARE(daPosicao1->selectedText(), QString("12.345-678"));

    caret1->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(!caret1->hasSelectedText());
    QCOMPARE(caret1->cursorPosition(), 1);
}

void TstMaskedEdit::nomeProprio_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::newRow("estado") << "rio grande do sul" << "Rio Grande Do Sul";
    QTest::newRow("acentos") << "SÃO PAULO" << "São Paulo";
    QTest::newRow("brancos") << "  dois  brancos " << "  Dois  Brancos ";
    QTest::newRow("hifen") << "embu-guaçu" << "Embu-guaçu";
    QTest::newRow("vazio") << "" << "";
}

void TstMaskedEdit::nomeProprio()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QCOMPARE(kelmo::nomeProprio(entrada), saida);
}

void TstMaskedEdit::larguraECorte()
{
    QCOMPARE(ajustaLargura("São Paulo", 12), QString("São Paulo   "));
    QCOMPARE(ajustaLargura("abcdef", 3), QString("abc"));
    QCOMPARE(corta("São Paulo                      - SP", 34, 2), QString("SP"));
    QCOMPARE(corta("curto", 34, 2), QString());
}

void TstMaskedEdit::maiusculasSoAoDigitar()
{
    QLineEdit e;
    e.setMaxLength(2);
    maiusculasAoDigitar(&e);
    QTest::keyClicks(&e, "sp");
    QCOMPARE(e.text(), QString("SP"));
    e.clear();
    digita(&e, "ç");
    QCOMPARE(e.text(), QString("Ç"));
    // Pasted text stays as it was.
    e.clear();
    QApplication::clipboard()->setText("rj");
    e.paste();
    QCOMPARE(e.text(), QString("rj"));
}

void TstMaskedEdit::brancoInicialEhIgnorado()
{
    QLineEdit e;
    semBrancoInicial(&e);
    QTest::keyClicks(&e, " a b");
    QCOMPARE(e.text(), QString("a b"));
}

void TstMaskedEdit::numeroEhApagado()
{
    QLineEdit e;
    apagaSeNumero(&e);
    QTest::keyClicks(&e, "1");
    QCOMPARE(e.text(), QString());
    QTest::keyClicks(&e, "A1");
    QCOMPARE(e.text(), QString("A1"));
    e.setText("12");
    QCOMPARE(e.text(), QString());
}

void TstMaskedEdit::nomeProprioSoComCaretNoFim()
{
    QLineEdit e;
    nomeProprioAoDigitar(&e);
    digita(&e, "são paulo");
    QCOMPARE(e.text(), QString("São Paulo"));
    // A change in the middle is left as typed.
    e.setCursorPosition(4);
    QTest::keyClicks(&e, "X");
    QCOMPARE(e.text(), QString("São XPaulo"));
    e.end(false);
    QTest::keyClicks(&e, "s");
    QCOMPARE(e.text(), QString("São Xpaulos"));
}

void TstMaskedEdit::escritaDoProgramaNaoRecasa()
{
    QLineEdit e;
    nomeProprioAoDigitar(&e);
    bool viuPrograma = false;
    aoMudar(&e, [&](const QString &) { viuPrograma = escritaDoPrograma(&e); });
    escreve(&e, "rio de janeiro");
    QCOMPARE(e.text(), QString("rio de janeiro"));
    QVERIFY(viuPrograma);
    QCOMPARE(e.cursorPosition(), 0);
    QTest::keyClicks(&e, "x");
    QVERIFY(!viuPrograma);
}

void TstMaskedEdit::enterDaCaixaVemAntesDoFormulario()
{
    // The form moves on with Enter; a box with its own Enter keeps it.
    TestContext t;
    FormBase form(t.ctx, nullptr, "FrmTeste");
    auto *a = new QLineEdit(&form);
    auto *b = new QLineEdit(&form);
    int enters = 0;
    aoEnter(a, [&] { ++enters; });
    form.setDica(a, "dica"); // the form watches the box again after the hook
    QVERIFY(abre(&form));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(enters, 1);
    QVERIFY(a->hasFocus());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(!b->hasFocus());
}

QTEST_MAIN(TstMaskedEdit)
#include "tst_maskededit.moc"
