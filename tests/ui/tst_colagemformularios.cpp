// Pasted text and text an input method commits end as typed text would, in the
// boxes of the forms whose own rules decide what a box takes: each text is typed
// key by key into a fresh form, pasted into another and committed into a third, and
// all end the same.
#include "support/FormDriver.h"
#include "core/Navigator.h"
#include "sistema/FrmSenha.h"
#include "sistema/Usuarios.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// What a box holds, one line or several.
QString texto(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->text();
    return static_cast<QPlainTextEdit *>(box)->toPlainText();
}

// A key of the keyboard for a character, as typing sends it.
void tecla(QWidget *box, QChar c)
{
    const int k = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
}

// Types the text as keys: its characters, and for a line break Enter where Enter
// starts a new line (elsewhere Enter and Tab leave the box and type nothing in it).
void digitaTudo(QWidget *box, const QString &t)
{
    const auto *linhas = qobject_cast<CaixaLinhas *>(box);
    const bool quebra = linhas && linhas->quebras() == CaixaLinhas::Quebras::Digitadas;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n')
                continue;
            if (quebra)
                QTest::keyClick(box, Qt::Key_Return);
            continue;
        }
        if (c.isPrint())
            tecla(box, c);
    }
    QCoreApplication::processEvents();
}

// What an input method commits into the box.
void compromete(QWidget *box, const QString &t)
{
    QInputMethodEvent ev;
    ev.setCommitString(t);
    QApplication::sendEvent(box, &ev);
    QCoreApplication::processEvents();
}

// The box's text written by the program and all of it selected.
void escreveSelecionado(QWidget *box, const QString &t)
{
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        escreve(e, t);
        e->selectAll();
    } else {
        auto *l = static_cast<CaixaLinhas *>(box);
        escreve(l, t);
        l->selectAll();
    }
}

QString selecionado(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->selectedText();
    return static_cast<QPlainTextEdit *>(box)->textCursor().selectedText();
}

enum class Via { Digita, Cola, MetodoDeEntrada };

void entra(QWidget *box, Via via, const QString &t)
{
    switch (via) {
    case Via::Digita:
        digitaTudo(box, t);
        break;
    case Via::Cola:
        QApplication::clipboard()->setText(t);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        break;
    case Via::MetodoDeEntrada:
        compromete(box, t);
        break;
    }
}

// The form on screen with the box ready to take text.
struct Tela {
    Tela(TestContext &t, const QString &form, const QString &caixa)
    {
        t.msgs->lenient = true;
        if (form == "FrmSenhaGeral" || form == "FrmSenha")
            QCOMPARE(CadastroUsuarios(t.ctx).grava("Ana", "1", "abc", "abc"), CadastroUsuarios::Recusa::Nenhuma);
        if (form == "FrmSenhaGeral")
            t.ctx.st.UsuarioSelecionado = "Ana";
        const FormFactory *f = FormRegistry::instance().find(form);
        QVERIFY2(f, qPrintable(form));
        w.reset((*f)(t.ctx, nullptr));
        QVERIFY(w && abre(w.get()));
        if (auto *login = qobject_cast<FrmSenha *>(w.get()))
            login->timer1Tick();
        QCoreApplication::processEvents();
        box = w->findChild<QWidget *>(caixa);
        QVERIFY2(box, qPrintable(caixa));
        if (form == "frmUsuario" && caixa.startsWith("txt") && caixa.contains("Senha")) {
            // The password row shows once a new user is under way.
            escreve(w->findChild<QLineEdit *>("txtNome"), "Zeca");
            escreve(w->findChild<QLineEdit *>("txtNivel"), "1");
            w->findChild<QAbstractButton *>("CmdGravar")->click();
            QCoreApplication::processEvents();
            if (caixa == "txtConfSenha")
                escreve(w->findChild<QLineEdit *>("txtSenha"), "abc");
        }
        foca(box);
        QVERIFY2(box->hasFocus(), qPrintable(caixa));
        QTest::qWait(0); // the selection made on entering
    }
    std::unique_ptr<QWidget> w;
    QWidget *box = nullptr;
};

} // namespace

class TstColagemFormularios : public QObject {
    Q_OBJECT
private slots:
    void coladoComoDigitado_data();
    void coladoComoDigitado();
    void sobreSelecao_data();
    void sobreSelecao();
};

void TstColagemFormularios::coladoComoDigitado_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("fica");
    auto linha = [](const char *nome, const char *form, const char *caixa, const QString &colado, const QString &fica) {
        QTest::newRow(nome) << QString(form) << QString(caixa) << colado << fica;
    };
    // The parameters: days and codes take digits, the rate five characters and one comma.
    linha("days, minus sign", "FrmParametros", "TxtDiasBloqueio", "-5", "5");
    linha("days, letters and length", "FrmParametros", "TxtDiasBloqueio", " 1a2\t34", "123");
    linha("rate, too long", "FrmParametros", "TxtJuros", "12345678", "12345");
    linha("rate, minus sign", "FrmParametros", "TxtJuros", "-9,50", "9,50");
    linha("rate, full stop and second comma", "FrmParametros", "TxtJuros", "1.5,2", "1,52");
    linha("company code", "FrmParametros", "TxtEmpresa", " 0a1-2", "012");
    linha("timetable code", "FrmParametros", "TxtHorario", "12-34-56", "123456");
    linha("title", "FrmParametros", "TxtTitulo", "minha academia", "Minha Academia");
    linha("payment place", "FrmParametros", "TxtLocalPagamento", "Banco\tdo povo", "Bancodo povo");
    linha("instructions, line breaks", "FrmParametros", "TxtInstrucao", "Pagar até\r\no vencimento\n",
          QString::fromUtf8("Pagar atéo vencimento"));
    // The user register: no blank into an empty box.
    linha("user name", "frmUsuario", "txtNome", "  Zeca", "Zeca");
    linha("user name, proper case", "frmUsuario", "txtNome", " \tzeca da silva", "Zeca Da Silva");
    linha("user level", "frmUsuario", "txtNivel", "  2", "2");
    linha("user level, a letter", "frmUsuario", "txtNivel", "x", "");
    linha("user password", "frmUsuario", "txtSenha", "  abc", "abc");
    linha("user confirmation", "frmUsuario", "txtConfSenha", " abc", "abc");
    // The first user, the login and the manager's authorisation.
    linha("first user name", "FrmPrimeiroUsuario", "txtNome", "ana maria", "Ana Maria");
    linha("first user password", "FrmPrimeiroUsuario", "txtSenha", "ab\tc", "abc");
    linha("login name", "FrmSenha", "txtNome", "ana\r\n", "Ana");
    linha("authorisation password", "FrmSenhaGeral", "txtSenha", "abc", "Abc");
    // The notes editor: no blank into the empty box, a capital at the very start,
    // and a new line for each line break.
    linha("notes", "FrmObservacoes", "TxtObservacoes", QString::fromUtf8("  aula de\tmanhã\r\ntarde "),
          QString::fromUtf8("Aula demanhã\ntarde "));
    // Decomposed accents (a letter, then a combining mark) end composed.
    linha("title, decomposed accents", "FrmParametros", "TxtTitulo",
          QString::fromUtf8("pa\u0303o de ac\u0327u\u0301car"), QString::fromUtf8("Pão De Açúcar"));
    linha("notes, kinds of line break", "FrmObservacoes", "TxtObservacoes", QString("um\rdois") + QChar(0x2029) + "tres",
          "Um\ndois\ntres");
}

void TstColagemFormularios::coladoComoDigitado()
{
    QFETCH(QString, form);
    QFETCH(QString, caixa);
    QFETCH(QString, colado);
    QFETCH(QString, fica);

    QString digitado;
    {
        TestContext t;
        Tela tela(t, form, caixa);
        if (QTest::currentTestFailed())
            return;
        digitaTudo(tela.box, colado);
        digitado = texto(tela.box);
    }
    QCOMPARE(digitado, fica);
    {
        TestContext t;
        Tela tela(t, form, caixa);
        if (QTest::currentTestFailed())
            return;
        QApplication::clipboard()->setText(colado);
        QTest::keyClick(tela.box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(texto(tela.box), digitado);
    }
    {
        TestContext t;
        Tela tela(t, form, caixa);
        if (QTest::currentTestFailed())
            return;
        compromete(tela.box, colado);
        QCOMPARE(texto(tela.box), digitado);
    }
}

void TstColagemFormularios::sobreSelecao_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("fica");
    auto linha = [](const char *nome, const char *form, const char *caixa, const char *antes, const QString &entrada,
                    const char *fica) {
        QTest::newRow(nome) << QString(form) << QString(caixa) << QString::fromUtf8(antes) << entrada
                            << QString::fromUtf8(fica);
    };
    // Nothing the box takes: the selection stays, with the text.
    linha("days, sign and letter", "FrmParametros", "TxtDiasBloqueio", "12", "-a", "12");
    linha("rate, letters", "FrmParametros", "TxtJuros", "1,5", "x-y", "1,5");
    linha("company code, blank and letter", "FrmParametros", "TxtEmpresa", "012", " a", "012");
    linha("instructions, tab and line breaks", "FrmParametros", "TxtInstrucao", "pagar", "\t\r\n", "pagar");
    linha("notes, a tab", "FrmObservacoes", "TxtObservacoes", "Aula", "\t", "Aula");
    // Something the box takes: it replaces the selection where it enters.
    linha("user level, a letter empties it", "frmUsuario", "txtNivel", "1", "x", "");
    linha("days, sign then digit", "FrmParametros", "TxtDiasBloqueio", "12", "-5", "5");
    linha("rate, letter then digits", "FrmParametros", "TxtJuros", "1,5", "x2,5", "2,5");
    linha("user name, blank over a name", "frmUsuario", "txtNome", "Ana", " zeca", "Zeca");
    linha("notes, blank then text over a note", "FrmObservacoes", "TxtObservacoes", "Aula", " tarde", "Tarde");
    linha("authorisation password, upper case", "FrmSenhaGeral", "txtSenha", "xyz", "abc", "Abc");
}

// Keys typed, a paste and an input method's text over a selection of all the box
// holds end the same; what the box refuses entirely leaves the selection as it was.
void TstColagemFormularios::sobreSelecao()
{
    QFETCH(QString, form);
    QFETCH(QString, caixa);
    QFETCH(QString, antes);
    QFETCH(QString, entrada);
    QFETCH(QString, fica);
    for (Via via : {Via::Digita, Via::Cola, Via::MetodoDeEntrada}) {
        TestContext t;
        Tela tela(t, form, caixa);
        if (QTest::currentTestFailed())
            return;
        escreveSelecionado(tela.box, antes);
        QCOMPARE(selecionado(tela.box), antes);
        entra(tela.box, via, entrada);
        QVERIFY2(texto(tela.box) == fica, qPrintable(QString("via %1: %2").arg(int(via)).arg(texto(tela.box))));
        if (fica == antes)
            QVERIFY2(selecionado(tela.box) == antes, qPrintable(QString("via %1").arg(int(via))));
    }
}

QTEST_MAIN(TstColagemFormularios)
#include "tst_colagemformularios.moc"
