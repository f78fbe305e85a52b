// The typing limit of a box (limitaDigitacao): it refuses what is typed or pasted
// past it exactly as the widget's own maximum length does, and never cuts the text
// the program writes into the box.
#include "support/FormDriver.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

enum class Acao { Digita, Cola, CtrlV, Tecla, PontoVirgula, Maiusculas };

// Does to the box what the row asks: types character by character, pastes through
// the call a paste makes or through the clipboard and the key, sends one key whose
// text holds several characters (an input method's compose), or types into a box
// whose handler writes another character (a point becomes a comma; letters upper
// case).
void faz(QLineEdit *box, Acao acao, const QString &entrada)
{
    switch (acao) {
    case Acao::Digita:
    case Acao::PontoVirgula:
    case Acao::Maiusculas:
        digita(box, entrada);
        break;
    case Acao::Cola:
        cola(box, entrada);
        break;
    case Acao::CtrlV:
        QApplication::clipboard()->setText(entrada);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Acao::Tecla: {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, entrada);
        QApplication::sendEvent(box, &press);
        break;
    }
    }
}

void regras(QLineEdit *box, Acao acao)
{
    if (acao == Acao::PontoVirgula)
        aoTeclar(box, [box](QKeyEvent *ev) {
            if (ev->text() != u".")
                return false;
            insereDigitado(box, QStringLiteral(","));
            return true;
        });
    if (acao == Acao::Maiusculas)
        maiusculasAoDigitar(box);
}

struct Host {
    explicit Host(TestContext &t, bool formulario)
    {
        if (formulario)
            janela = std::make_unique<FormBase>(t.ctx, nullptr, QStringLiteral("FrmTeste"));
        else
            janela = std::make_unique<QWidget>();
        janela->resize(400, 100);
        ok = abre(janela.get());
    }
    std::unique_ptr<QWidget> janela;
    bool ok = false;
};

} // namespace

Q_DECLARE_METATYPE(Acao)

class TstLimiteDigitacao : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::processEvents(); }
    void comoOLimiteDoWidget_data();
    void comoOLimiteDoWidget();
    void programaEscreveInteiro();
    void textoLongoDoPrograma_data();
    void textoLongoDoPrograma();
    void metodoDeEntrada();
    void caixaDeLinhas();
    void linhasComoUmaLinha_data();
    void linhasComoUmaLinha();
    void semOutroLimiteNoCodigo();
};

void TstLimiteDigitacao::comoOLimiteDoWidget_data()
{
    QTest::addColumn<bool>("formulario");
    QTest::addColumn<int>("limite");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("selInicio");
    QTest::addColumn<int>("selTamanho");
    QTest::addColumn<Acao>("acao");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("depois");
    for (bool formulario : {true, false}) {
        const char *onde = formulario ? "form" : "solta";
        auto row = [&](const char *nome, int limite, const char *antes, int s, int n, Acao a, const QString &entrada,
                       const char *depois) {
            QTest::addRow("%s %s", onde, nome)
                << formulario << limite << QString::fromUtf8(antes) << s << n << a << entrada << QString::fromUtf8(depois);
        };
        row("digita ate o limite", 5, "", -1, 0, Acao::Digita, "1234567", "12345");
        row("cheia recusa", 5, "12345", -1, 0, Acao::Digita, "9", "12345");
        row("cheia troca a selecao", 5, "12345", 1, 2, Acao::Digita, "9", "1945");
        row("troca a selecao e para", 5, "12345", 1, 2, Acao::Digita, "9876", "19845");
        row("cola ate o limite", 5, "12", -1, 0, Acao::Cola, "34567", "12345");
        row("cola sobre a selecao", 5, "12345", 0, 5, Acao::Cola, "abcdefg", "abcde");
        row("cola cheia", 5, "12345", -1, 0, Acao::Cola, "6", "12345");
        row("ctrl+v ate o limite", 4, "a", -1, 0, Acao::CtrlV, "bcdef", "abcd");
        row("tecla de varios caracteres", 5, "123", -1, 0, Acao::Tecla, "abc", "123ab");
        row("par substituto nao se parte", 5, "123", -1, 0, Acao::Cola, QStringLiteral("a\U0001F600b"), "123a");
        row("ponto vira virgula", 6, "1234", -1, 0, Acao::PontoVirgula, "5.6", "12345,");
        row("virgula recusada cheia", 5, "12345", -1, 0, Acao::PontoVirgula, ".", "12345");
        row("maiusculas ate o limite", 3, "", -1, 0, Acao::Maiusculas, "abcd", "ABC");
    }
}

// The same keys and pastes given to a box kept by our limit and to one kept by the
// widget's own maximum length end the same.
void TstLimiteDigitacao::comoOLimiteDoWidget()
{
    QFETCH(bool, formulario);
    QFETCH(int, limite);
    QFETCH(QString, antes);
    QFETCH(int, selInicio);
    QFETCH(int, selTamanho);
    QFETCH(Acao, acao);
    QFETCH(QString, entrada);
    QFETCH(QString, depois);
    TestContext t;
    Host h(t, formulario);
    QVERIFY(h.ok);
    auto *nosso = new QLineEdit(h.janela.get());
    auto *widget = new QLineEdit(h.janela.get());
    limitaDigitacao(nosso, limite);
    widget->setMaxLength(limite);
    QCOMPARE(nosso->maxLength(), 32767);
    QCOMPARE(limiteDigitacao(nosso), limite);
    for (QLineEdit *box : {nosso, widget}) {
        regras(box, acao);
        box->show();
        box->setText(antes);
        foca(box);
        if (selInicio >= 0)
            box->setSelection(selInicio, selTamanho);
        else
            box->end(false);
        QSignalSpy editado(box, &QLineEdit::textEdited);
        faz(box, acao, entrada);
        QCOMPARE(box->text(), depois);
        // A refused key changes nothing, not even as an edit.
        if (depois == antes && selInicio < 0)
            QCOMPARE(editado.count(), 0);
    }
}

void TstLimiteDigitacao::programaEscreveInteiro()
{
    TestContext t;
    FormBase form(t.ctx, nullptr, QStringLiteral("FrmTeste"));
    auto *valor = new QLineEdit(&form);
    limitaDigitacao(valor, 10);
    QVERIFY(abre(&form));
    foca(valor);
    // The program writes an amount longer than what may be typed: it stays whole, as
    // the change handlers see it.
    QStringList vistos;
    aoMudar(valor, [&vistos](const QString &t) { vistos << t; });
    escreve(valor, "1.234.567,89");
    QCOMPARE(valor->text(), QString("1.234.567,89"));
    QCOMPARE(vistos, QStringList{"1.234.567,89"});
    valor->setText("9.999.999.999,00");
    QCOMPARE(valor->text(), QString("9.999.999.999,00"));
    // Limiting a box that holds a longer text does not cut it.
    limitaDigitacao(valor, 3);
    QCOMPARE(valor->text(), QString("9.999.999.999,00"));
    // No limit (0): what the widget itself takes.
    limitaDigitacao(valor, 0);
    QCOMPARE(limiteDigitacao(valor), 32767);
    valor->clear();
    digita(valor, QString(40, u'7'));
    QCOMPARE(valor->text(), QString(40, u'7'));
}

void TstLimiteDigitacao::textoLongoDoPrograma_data()
{
    QTest::addColumn<int>("selInicio");
    QTest::addColumn<int>("selTamanho");
    QTest::addColumn<Acao>("acao");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("depois");
    // The box (limit 10) holds "1.234.567,89" (12 characters) written by the program.
    QTest::newRow("digitar no fim") << -1 << 0 << Acao::Digita << "5" << "1.234.567,89";
    QTest::newRow("colar no fim") << -1 << 0 << Acao::Cola << "5" << "1.234.567,89";
    QTest::newRow("tudo selecionado") << 0 << 12 << Acao::Digita << "98765432101" << "9876543210";
    QTest::newRow("colar sobre tudo") << 0 << 12 << Acao::Cola << "98765432101" << "9876543210";
    QTest::newRow("apagar") << -1 << 0 << Acao::Tecla << "\b" << "1.234.567,8";
}

// A text the program wrote past the limit can be erased or replaced as a whole,
// never lengthened.
void TstLimiteDigitacao::textoLongoDoPrograma()
{
    QFETCH(int, selInicio);
    QFETCH(int, selTamanho);
    QFETCH(Acao, acao);
    QFETCH(QString, entrada);
    QFETCH(QString, depois);
    TestContext t;
    FormBase form(t.ctx, nullptr, QStringLiteral("FrmTeste"));
    auto *valor = new QLineEdit(&form);
    limitaDigitacao(valor, 10);
    QVERIFY(abre(&form));
    escreve(valor, "1.234.567,89");
    foca(valor);
    if (selInicio >= 0)
        valor->setSelection(selInicio, selTamanho);
    else
        valor->end(false);
    if (entrada == u"\b")
        QTest::keyClick(valor, Qt::Key_Backspace);
    else
        faz(valor, acao, entrada);
    QCOMPARE(valor->text(), depois);
}

// What an input method commits is cut at the limit, as the widget's limit does.
void TstLimiteDigitacao::metodoDeEntrada()
{
    QLineEdit nosso, widget;
    limitaDigitacao(&nosso, 4);
    widget.setMaxLength(4);
    for (QLineEdit *box : {&nosso, &widget}) {
        box->setText("ab");
        box->end(false);
        QInputMethodEvent ev;
        ev.setCommitString(QStringLiteral("çãõé"));
        QApplication::sendEvent(box, &ev);
        QCOMPARE(box->text(), QString("abçã"));
    }
}

// A box of several lines takes its limit through the same call.
void TstLimiteDigitacao::caixaDeLinhas()
{
    CaixaLinhas nota;
    limitaDigitacao(&nota, 5);
    QCOMPARE(nota.maxLength(), 5);
    digita(&nota, "abcdefg");
    QCOMPARE(nota.text(), QString("abcde"));
}

void TstLimiteDigitacao::linhasComoUmaLinha_data()
{
    QTest::addColumn<bool>("formulario");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<bool>("tudo");
    QTest::addColumn<int>("via");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("depois");
    // Both boxes limited to 5; `antes` written by the program; `via` 0 typed keys,
    // 1 a paste, 2 Ctrl+V, 3 one key of several characters, 4 an input method.
    for (bool formulario : {true, false}) {
        const char *onde = formulario ? "form" : "solta";
        auto row = [&](const char *nome, const char *antes, bool tudo, int via, const char *entrada, const char *depois) {
            QTest::addRow("%s %s", onde, nome) << formulario << QString::fromUtf8(antes) << tudo << via
                                               << QString::fromUtf8(entrada) << QString::fromUtf8(depois);
        };
        row("programa escreve 10, nada mais", "0123456789", false, -1, "", "0123456789");
        row("programa escreve 10, digita", "0123456789", false, 0, "x", "0123456789");
        row("programa escreve 10, cola", "0123456789", false, 1, "x", "0123456789");
        row("programa escreve 10, ctrl+v", "0123456789", false, 2, "x", "0123456789");
        row("programa escreve 10, metodo de entrada", "0123456789", false, 4, "x", "0123456789");
        row("programa escreve 10, digita sobre tudo", "0123456789", true, 0, "abcdefg", "abcde");
        row("programa escreve 10, cola sobre tudo", "0123456789", true, 1, "abcdefg", "abcde");
        row("digita ate o limite", "", false, 0, "1234567", "12345");
        row("cola ate o limite", "12", false, 1, "34567", "12345");
        row("ctrl+v ate o limite", "1", false, 2, "234567", "12345");
        row("tecla de varios caracteres", "123", false, 3, "abc", "123ab");
        row("metodo de entrada ate o limite", "ab", false, 4, "çãõé", "abçãõ");
    }
}

// A box of several lines keeps the limit as a one-line box does: what the program
// writes stays whole, what is typed, pasted or committed stops at the limit.
void TstLimiteDigitacao::linhasComoUmaLinha()
{
    QFETCH(bool, formulario);
    QFETCH(QString, antes);
    QFETCH(bool, tudo);
    QFETCH(int, via);
    QFETCH(QString, entrada);
    QFETCH(QString, depois);
    TestContext t;
    Host h(t, formulario);
    QVERIFY(h.ok);
    auto *linha = new QLineEdit(h.janela.get());
    auto *linhas = new CaixaLinhas(h.janela.get());
    limitaDigitacao(linha, 5);
    limitaDigitacao(linhas, 5);
    const auto faz = [&](QWidget *box, auto *caixa) {
        box->show();
        escreve(caixa, antes);
        foca(box);
        if (tudo)
            caixa->selectAll();
        else
            caixa->setCursorPosition(int(caixa->text().size()));
        switch (via) {
        case 0:
            digita(box, entrada);
            break;
        case 1:
            cola(caixa, entrada);
            break;
        case 2:
            QApplication::clipboard()->setText(entrada);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case 3: {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, entrada);
            QApplication::sendEvent(box, &press);
            break;
        }
        case 4: {
            QInputMethodEvent ev;
            ev.setCommitString(entrada);
            QApplication::sendEvent(box, &ev);
            break;
        }
        default:
            break;
        }
        return caixa->text();
    };
    QCOMPARE(faz(linha, linha), depois);
    QCOMPARE(faz(linhas, linhas), depois);
}

// No box keeps a limit of its own beside this one: the widget's maximum length is
// set nowhere else in the program (a multi-line box keeps its own).
void TstLimiteDigitacao::semOutroLimiteNoCodigo()
{
    const QString raiz = QStringLiteral(KELMO_SOURCE_DIR "/src/");
    const QStringList permitidos = {"ui/patterns/CaixaLinhas.h", "ui/patterns/CaixaLinhas.cpp",
                                    "ui/patterns/Digitacao.cpp"};
    QStringList achados;
    QDirIterator it(raiz, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString rel = caminho.mid(raiz.size());
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(f.readAll()).contains(QStringLiteral("setMaxLength(")) && !permitidos.contains(rel))
            achados << rel;
    }
    QVERIFY2(achados.isEmpty(), qPrintable(achados.join(u' ')));
}

QTEST_MAIN(TstLimiteDigitacao)
#include "tst_limitedigitacao.moc"
