/*
 * Tests the masked box and the key rules that can be hung on a plain QLineEdit, by driving widgets
 * with keys, clipboard, menu and drop events and then reading text, caret and selection. Masked
 * boxes are mostly read through texto, which keeps the prompts of empty places, so caret positions
 * count prompts and literals too. Pasted text has to obey the same rules as typed text. Part of
 * the caret placing on entry is deferred, so some checks run the event loop first while others
 * read the box before it runs.
 */
#include "support/FormDriver.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MaskedEdit.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TstMaskedEdit : public QObject {
    Q_OBJECT
private slots:
    void mascaraQt_data();
    void mascaraQt();
    void textoMostraOsPrompts();
    void digitarPreencheAsPosicoes();
    void trocaDeMascara();
    void entrarSelecionaConformeACaixa();
    void depoisDoUltimoDigito_data();
    void depoisDoUltimoDigito();
    void telefoneDigitadoLogoAoEntrar();
    void telefoneDeNoveDigitos_data();
    void telefoneDeNoveDigitos();
    void outraMascara();
    void nomeProprio_data();
    void nomeProprio();
    void larguraECorte();
    void maiusculasSoAoDigitar();
    void brancoInicialEhIgnorado();
    void numeroEhApagado();
    void nomeProprioSoComCaretNoFim();
    void escritaDoProgramaNaoRecasa();
    void enterDaCaixaVemAntesDoFormulario();
    void colarPassaPelasRegrasDaCaixa_data();
    void colarPassaPelasRegrasDaCaixa();
    void colarMudaACaixaUmaVez();
    void colarNoFormularioComTudoSelecionado();
    void colarPeloMenuESoltar();
};

void TstMaskedEdit::mascaraQt_data()
{
    QTest::addColumn<QString>("vb");
    QTest::addColumn<QString>("qt");
    // A # becomes 0, Qt's digit place that may stay empty, so a half-filled box is still legal
    // input. The part after the semicolon sets the character shown in empty places.
    QTest::newRow("cep") << "###.###-###" << "000.000-000;_";
    QTest::newRow("data") << "##/##/####" << "00/00/0000;_";
    QTest::newRow("telefone") << "(##)####-####" << "(00)0000-0000;_";
    QTest::newRow("letras") << "?-&A" << "a-xn;_";
    // An unescaped > would switch Qt to upper case from there on, so a literal one needs the
    // backslash.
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
        // An empty box still shows literals and prompts, so texto is not an empty string here;
        // estaVazio is the check to use.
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
    // A null text brings the prompts back.
    cep.setTexto(QString());
    QCOMPARE(cep.texto(), QString("___.___-___"));
}

void TstMaskedEdit::digitarPreencheAsPosicoes()
{
    MaskedEdit cep(QString::fromLatin1(MaskedEdit::Cep));
    cep.setTexto("0__.___-___");
    cep.setCursorPosition(1);
    // From position 1 the digits 1 and 2 fill places 1 and 2, the caret passes over the dot, and 3
    // and 4 land in places 4 and 5.
    QTest::keyClicks(&cep, "1234");
    QCOMPARE(cep.texto(), QString("012.34_-___"));
    // The x is refused without using up a place, so 5 still goes to place 6 and 678 follow the
    // dash.
    QTest::keyClicks(&cep, "x5678");
    QCOMPARE(cep.texto(), QString("012.345-678"));
}

void TstMaskedEdit::trocaDeMascara()
{
    MaskedEdit e(QString::fromLatin1(MaskedEdit::Cpf));
    QCOMPARE(e.mascara(), QString::fromLatin1(MaskedEdit::Cpf));
    e.setMascara(QString::fromLatin1(MaskedEdit::Cnpj));
    QCOMPARE(e.mascara(), QString::fromLatin1(MaskedEdit::Cnpj));
    QCOMPARE(e.vazio(), QString("__.___.___/____-__"));
    QCOMPARE(e.texto(), QString("__.___.___/____-__"));
    e.setTexto("11.222.333/0001-81");
    QCOMPARE(e.texto(), QString("11.222.333/0001-81"));
    e.setMascara(QString::fromLatin1(MaskedEdit::Cpf));
    e.setTexto(QString());
    QCOMPARE(e.texto(), QString("___.___.___-__"));
    QVERIFY(e.estaVazio());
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
    // The three boxes hold the same text, so the differences below come from the entering mode
    // alone; the first keeps the default, which selects everything.
    for (MaskedEdit *m : {tudo, daPosicao1, caret1})
        m->setTexto("012.345-678");
    QVERIFY(abre(&form));
    primeiro->setFocus();

    tudo->setFocus();
    // The selection is placed after the focus change, so the event loop has to run before it can
    // be read.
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

    // The caret at the start of a filled box, nothing selected.
    auto *caret0 = new MaskedEdit(MaskedEdit::Cnpj, &form);
    caret0->setAoEntrar(MaskedEdit::AoEntrar::CaretNoInicio);
    caret0->setTexto("11.222.333/0001-81");
    // A child made after its parent is shown stays hidden until show is called, and a hidden box
    // cannot take the focus.
    caret0->show();
    caret0->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(!caret0->hasSelectedText());
    QCOMPARE(caret0->cursorPosition(), 0);
}

// A box that changes its mask (a CNPJ or a CPF) takes the new empty text and typing
// fills the new mask.
void TstMaskedEdit::outraMascara()
{
    MaskedEdit doc(QString::fromLatin1(MaskedEdit::Cnpj));
    doc.setMascara(QString::fromLatin1(MaskedEdit::Cpf));
    QCOMPARE(doc.vazio(), QString("___.___.___-__"));
    QCOMPARE(doc.texto(), QString("___.___.___-__"));
    QVERIFY(doc.estaVazio());
    // Typing starts where the caret stands, so it is set to 0 after the mask change; eleven digits
    // then fill three groups of three and the final two.
    doc.setCursorPosition(0);
    QTest::keyClicks(&doc, "52998224725");
    QCOMPARE(doc.texto(), QString("529.982.247-25"));
    doc.setMascara(QString::fromLatin1(MaskedEdit::Cnpj));
    doc.setTexto(QString());
    QCOMPARE(doc.texto(), QString("__.___.___/____-__"));
}

void TstMaskedEdit::nomeProprio_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::newRow("estado") << "rio grande do sul" << "Rio Grande Do Sul";
    QTest::newRow("acentos") << "SÃO PAULO" << "São Paulo";
    // A capital comes at the start or after a blank: runs of blanks keep their length, and the
    // part after a hyphen stays in lower case.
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
    // The nine characters of the name get three blanks to reach 12, while a longer text is cut on
    // the right.
    QCOMPARE(ajustaLargura("São Paulo", 12), QString("São Paulo   "));
    QCOMPARE(ajustaLargura("abcdef", 3), QString("abc"));
    QCOMPARE(corta("São Paulo                      - SP", 34, 2), QString("SP"));
    // Five characters do not reach the start at 34, which gives an empty text.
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
    // Pasted text passes the same rule.
    e.clear();
    QApplication::clipboard()->setText("rj");
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.text(), QString("RJ"));
}

void TstMaskedEdit::brancoInicialEhIgnorado()
{
    QLineEdit e;
    semBrancoInicial(&e);
    // The first blank meets an empty box and is ignored; the second follows the a and is kept.
    QTest::keyClicks(&e, " a b");
    QCOMPARE(e.text(), QString("a b"));
}

void TstMaskedEdit::numeroEhApagado()
{
    QLineEdit e;
    apagaSeNumero(&e);
    // The rule looks at the whole text after a change: 1 is a number and is wiped, while neither A
    // nor A1 is one.
    QTest::keyClicks(&e, "1");
    QCOMPARE(e.text(), QString());
    QTest::keyClicks(&e, "A1");
    QCOMPARE(e.text(), QString("A1"));
    // A plain setText is wiped as well, so the rule is not limited to keys.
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
    // The X goes in at 4 and leaves the caret at 5 of 10, not at the end, so nothing is recased.
    QTest::keyClicks(&e, "X");
    QCOMPARE(e.text(), QString("São XPaulo"));
    e.end(false);
    // With the caret back at the end, one more letter recases the whole text, including the X
    // typed earlier.
    QTest::keyClicks(&e, "s");
    QCOMPARE(e.text(), QString("São Xpaulos"));
}

void TstMaskedEdit::escritaDoProgramaNaoRecasa()
{
    QLineEdit e;
    nomeProprioAoDigitar(&e);
    bool viuPrograma = false;
    // The handler asks during the change itself, when the mark of a program write is set, and
    // keeps the answer of the latest change.
    aoMudar(&e, [&](const QString &) { viuPrograma = escritaDoPrograma(&e); });
    escreve(&e, "rio de janeiro");
    QCOMPARE(e.text(), QString("rio de janeiro"));
    QVERIFY(viuPrograma);
    // escreve leaves the caret at the start, unlike a plain setText, which puts it at the end.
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
    // The hook is set before the hint, which makes the form the later watcher of the box; the
    // box's own Enter has to win in this order too.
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

namespace {
// A box with the key rules of one of the program's kinds of box.
std::unique_ptr<QLineEdit> caixa(const QString &tipo, int maximo)
{
    // A kind that matches none of the tests below, such as "simples", gives a plain box without
    // rules.
    std::unique_ptr<QLineEdit> e;
    if (tipo == u"cep")
        e = std::make_unique<MaskedEdit>(MaskedEdit::Cep);
    else
        e = std::make_unique<QLineEdit>();
    if (maximo > 0)
        e->setMaxLength(maximo);
    if (tipo == u"sem branco")
        semBrancoInicial(e.get());
    if (tipo == u"maiusculas")
        maiusculasAoDigitar(e.get());
    if (tipo == u"nome") {
        // The two rules stack: blanks at the start are ignored and the rest is recased.
        semBrancoInicial(e.get());
        nomeProprioAoDigitar(e.get());
    }
    if (tipo == u"digitos") // as the registers' code boxes
        aoTeclar(e.get(), [](QKeyEvent *ev) {
            // Returning true refuses the key. Keys without text or with a control character, such
            // as Backspace, pass, so editing still works; a printable character that is no digit
            // is held back.
            const QString t = ev->text();
            return !t.isEmpty() && t[0].unicode() >= 32 && !t[0].isDigit();
        });
    return e;
}
} // namespace

void TstMaskedEdit::colarPassaPelasRegrasDaCaixa_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("maximo"); // 0: the default
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("caret"); // -1: the whole text selected
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("depois");
    // Built from a QChar because a C string literal would end at the NUL.
    const QString nul(QChar(0));
    // One visible character but two units of a QString, so it uses up two of the maximum length.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair
    QTest::newRow("plain keeps blanks") << "simples" << 0 << "" << 0 << "  Centro  " << "  Centro  ";
    QTest::newRow("plain drops tab, line breaks, NUL") << "simples" << 0 << "" << 0
                                                       << "Cen\ttro\r\n" + nul + "!" << "Centro!";
    // The literal is broken after \x85 because a hex escape takes in the hex digits that follow
    // and would swallow the b.
    QTest::newRow("plain drops other controls") << "simples" << 0 << "" << 0
                                                << QString::fromUtf8("a\x1B\x7F\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9")
                                                << "abc";
    QTest::newRow("plain drops half a pair") << "simples" << 0 << "" << 0 << QString("a") + QChar(0xD83D) + "b"
                                             << "ab";
    QTest::newRow("plain keeps a whole pair") << "simples" << 0 << "" << 0 << "a" + emoji << "a" + emoji;
    QTest::newRow("plain replaces the selection") << "simples" << 0 << "Rua" << -1 << "Av." << "Av.";
    QTest::newRow("plain inserts at the caret") << "simples" << 0 << "Rua" << 3 << " A\n" << "Rua A";
    QTest::newRow("no leading blank") << "sem branco" << 0 << "" << 0 << "  Centro  " << "Centro  ";
    // The selected text counts as already gone, so blanks that replace Sul are leading blanks.
    QTest::newRow("no leading blank over a selection") << "sem branco" << 0 << "Sul" << -1 << " \t Centro"
                                                       << "Centro";
    QTest::newRow("blank after text") << "sem branco" << 0 << "Rua" << 3 << "  X" << "Rua  X";
    QTest::newRow("upper case") << "maiusculas" << 2 << "" << 0 << "rj" << "RJ";
    // The tab vanishes without leaving a blank, so the two words become one with a single capital.
    QTest::newRow("proper name") << "nome" << 0 << "" << 0 << "  são\tpaulo\n" << QString::fromUtf8("Sãopaulo");
    QTest::newRow("digits only") << "digitos" << 6 << "" << 0 << " 12a3\n4" << "1234";
    QTest::newRow("cut at the maximum") << "simples" << 5 << "" << 0 << "abcdefgh" << "abcde";
    // abcd leaves one unit of the 5 and the pair needs two. The pair is not split, and the e
    // behind it is not taken although it would fit.
    QTest::newRow("pair that does not fit") << "simples" << 5 << "" << 0 << "abcd" + emoji + "e" << "abcd";
    QTest::newRow("pair that fits") << "simples" << 6 << "" << 0 << "abcd" + emoji + "e" << "abcd" + emoji;
    // Text already in the box counts: ab and c make 3 units, and the pair would reach 5 where 4
    // are allowed.
    QTest::newRow("pair after the caret") << "simples" << 4 << "ab" << 2 << "c" + emoji << "abc";
    // Ignored blanks do not count towards the maximum, so abcd is still taken whole.
    QTest::newRow("maximum with rules") << "sem branco" << 5 << "" << 0 << "  abcd" + emoji << "abcd";
    // Separators in the pasted text fall on the literals of the mask and use up no digit place.
    QTest::newRow("cep from text") << "cep" << 0 << "" << 0 << "012.345-678\n" << "012.345-678";
    QTest::newRow("cep with controls") << "cep" << 0 << "" << 0 << "\t0123" + nul + "45678" << "012.345-678";
}

void TstMaskedEdit::colarPassaPelasRegrasDaCaixa()
{
    QFETCH(QString, tipo);
    QFETCH(int, maximo);
    QFETCH(QString, antes);
    QFETCH(int, caret);
    QFETCH(QString, colado);
    QFETCH(QString, depois);
    // Through the clipboard and the key, and through the call a paste makes.
    for (bool peloTeclado : {true, false}) {
        // Each way of pasting gets a fresh box, since the first paste has changed the text.
        auto e = caixa(tipo, maximo);
        if (auto *m = qobject_cast<MaskedEdit *>(e.get()))
            m->setTexto(antes);
        else
            e->setText(antes);
        if (caret < 0)
            e->selectAll();
        else
            e->setCursorPosition(caret);
        if (peloTeclado) {
            QApplication::clipboard()->setText(colado);
            QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        } else {
            cola(e.get(), colado);
        }
        QCOMPARE(qobject_cast<MaskedEdit *>(e.get()) ? e->displayText() : e->text(), depois);
    }
}

void TstMaskedEdit::colarMudaACaixaUmaVez()
{
    QLineEdit e;
    semBrancoInicial(&e);
    QStringList mudancas, editados;
    // Both signals are recorded because handlers must see one step with the final text, not the
    // raw paste followed by a correction.
    aoMudar(&e, [&](const QString &t) { mudancas << t; });
    QObject::connect(&e, &QLineEdit::textEdited, [&](const QString &t) { editados << t; });
    QApplication::clipboard()->setText("  ab\tc");
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(mudancas, QStringList{"abc"});
    QCOMPARE(editados, QStringList{"abc"});
    QCOMPARE(e.cursorPosition(), 3);
    // Nothing that typing could enter: nothing changes.
    QApplication::clipboard()->setText("\r\n");
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(mudancas.size(), 1);
    // Shift+Insert pastes as well.
    QApplication::clipboard()->setText("\td");
    // The tab is dropped and the d goes in at the caret, which the first paste left at 3.
    QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(e.text(), QString("abcd"));
}

void TstMaskedEdit::colarNoFormularioComTudoSelecionado()
{
    // A district box of a form: entering selects its text; a pasted "  Centro  "
    // with a line break must not keep its leading blanks.
    TestContext t;
    FormBase form(t.ctx, nullptr, "FrmTeste");
    auto *primeiro = new QLineEdit(&form);
    auto *bairro = new QLineEdit(&form);
    bairro->setMaxLength(30);
    semBrancoInicial(bairro);
    nomeProprioAoDigitar(bairro);
    bairro->setText("Sul");
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    primeiro->setFocus();
    bairro->setFocus();
    bairro->selectAll();
    QApplication::clipboard()->setText("  centro\r\n");
    // Both rules act on one paste: Sul is replaced, the two blanks and the line break go, and
    // centro gets its capital.
    QTest::keyClick(bairro, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(bairro->text(), QString("Centro"));
}

void TstMaskedEdit::colarPeloMenuESoltar()
{
    QLineEdit e;
    semBrancoInicial(&e);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The context menu's Paste.
    QApplication::clipboard()->setText(" a\tb");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), e.mapToGlobal(QPoint(2, 2)));
    // QLineEdit opens its menu without waiting for a choice, so the call returns and the menu can
    // be found as the active popup.
    QApplication::sendEvent(&e, &menu);
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QAction *colar = nullptr;
    // The text is Qt's untranslated one and may carry the shortcut behind it, hence the comparison
    // of the beginning only.
    for (QAction *a : popup->actions())
        if (a->text().startsWith("&Paste"))
            colar = a;
    QVERIFY(colar);
    colar->trigger();
    // The menu deletes itself when closed, so neither popup nor colar may be used after this.
    popup->close();
    QCOMPARE(e.text(), QString("ab"));
    // Text dropped from elsewhere.
    e.clear();
    // The drag events keep only a pointer to this object, so it has to outlive both of them.
    QMimeData dados;
    dados.setText(QString("\n c") + QChar(0) + "d");
    QDragEnterEvent entra(QPoint(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e, &entra);
    QDropEvent solta(QPointF(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e, &solta);
    QVERIFY(solta.isAccepted());
    QCOMPARE(e.text(), QString("cd"));
}

void TstMaskedEdit::depoisDoUltimoDigito_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("posicao");
    // Places of the phone mask: parentheses at 0 and 3, area code at 1 and 2, digits at 4 to 7,
    // the dash at 8 and digits at 9 to 12.
    QTest::newRow("telefone vazio") << MaskedEdit::Telefone << "" << 1;
    // The last digit is at 2; place 3 is a literal and is passed over, which gives 4.
    QTest::newRow("so o ddd") << MaskedEdit::Telefone << "(11)____-____" << 4;
    // Only the last digit counts: the 3 stands at 4, so the answer is 5 in spite of the gap at 2.
    QTest::newRow("com buraco") << MaskedEdit::Telefone << "(1_)3___-____" << 5;
    QTest::newRow("ate o traco") << MaskedEdit::Telefone << "(11)3333-____" << 9;
    QTest::newRow("telefone cheio") << MaskedEdit::Telefone << "(11)3333-4444" << 13;
    QTest::newRow("fax vazio") << "####-####" << "" << 0;
    QTest::newRow("fax pela metade") << "####-####" << "3333-____" << 5;
}

void TstMaskedEdit::depoisDoUltimoDigito()
{
    QFETCH(QString, mascara);
    QFETCH(QString, texto);
    QFETCH(int, posicao);
    MaskedEdit e(mascara);
    e.setTexto(texto);
    QCOMPARE(e.depoisDoUltimoDigito(), posicao);
}

// A phone box typed into at once after it takes the focus, before any deferred
// placing runs: the digits start on the first digit place and the deferred placing
// leaves them alone. A number already there is selected whole; a click past the
// last digit puts the caret just after it.
void TstMaskedEdit::telefoneDigitadoLogoAoEntrar()
{
    TestContext t;
    FormBase form(t.ctx, nullptr, "FrmTeste");
    auto *primeiro = new QLineEdit(&form);
    auto *fone = new MaskedEdit(MaskedEdit::Telefone, &form);
    auto *fax = new MaskedEdit(MaskedEdit::Telefone, &form); // the fax takes its area code
    fone->setGeometry(0, 40, 240, 24);
    fax->setGeometry(0, 80, 240, 24);
    for (MaskedEdit *m : {fone, fax}) {
        m->setTelefone(true);
        m->setCursorPosition(int(m->vazio().size())); // where writing the box leaves it
    }
    QVERIFY(abre(&form));
    foca(primeiro);

    fone->setFocus();
    // Read without running the event loop: the caret must already have moved from 13 to the first
    // digit place.
    QCOMPARE(fone->cursorPosition(), 1);
    QTest::keyClicks(fone, "11");
    QCOMPARE(fone->cursorPosition(), 4);
    QCoreApplication::processEvents();
    QCOMPARE(fone->cursorPosition(), 4);
    QVERIFY(!fone->hasSelectedText());
    QTest::keyClicks(fone, "33334444");
    QCOMPARE(fone->texto(), QString("(11)3333-4444"));

    fax->setFocus();
    QCOMPARE(fax->cursorPosition(), 1);
    QTest::keyClicks(fax, "1133");
    // The deferred placing runs in the middle of the number here; if it moved the caret or
    // selected the text, the next digits would land in the wrong place.
    QCoreApplication::processEvents();
    QTest::keyClicks(fax, "335555");
    QCOMPARE(fax->texto(), QString("(11)3333-5555"));

    // Entered again, a number is selected whole.
    foca(fone);
    QCOMPARE(fone->selectedText(), QString("(11)3333-4444"));

    // A click past the last digit, and one among the digits.
    fax->setTexto("(11)3333-____");
    foca(fax);
    const QPoint fim(fax->width() - 3, fax->height() / 2);
    QTest::mouseClick(fax, Qt::LeftButton, {}, fim);
    // The last digit is at 7 and the dash at 8, so the caret is brought back from the empty places
    // to 9.
    QCOMPARE(fax->cursorPosition(), 9);
    QPoint meio;
    // Pixel positions depend on the font, so the x that gives caret 6 is searched for. A found
    // point has a y above 0 and so cannot be mistaken for the null point.
    for (int x = 0; x < fax->width() && meio.isNull(); ++x)
        if (fax->cursorPositionAt(QPoint(x, fax->height() / 2)) == 6)
            meio = QPoint(x, fax->height() / 2);
    QVERIFY(!meio.isNull());
    QTest::mouseClick(fax, Qt::LeftButton, {}, meio);
    QCOMPARE(fax->cursorPosition(), 6);
}

// A phone box holds eight digits after the area code or nine: the box grows as the
// ninth is typed past a whole number and goes back as digits are taken back; the
// program's writes show a stored number in its form; pasted numbers are taken
// whole. Each step: what is done, the text shown after it and the caret.
void TstMaskedEdit::telefoneDeNoveDigitos_data()
{
    QTest::addColumn<QString>("inicio");  // written by the program first
    QTest::addColumn<int>("caret");       // then the caret placed (-1: the end)
    QTest::addColumn<QString>("passos");  // keys typed: "<" Backspace, ">" Delete, "|" Home, "^" select all, "v:..." paste
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<int>("caretFinal");
    QTest::addColumn<int>("bipes");
    // The first ten digits fill the shorter form as (11)9876-5432; the eleventh makes the box
    // grow, which moves the dash from 8 to 9 and the end from 13 to 14.
    QTest::newRow("nine typed") << "" << 1 << "11987654321" << "(11)98765-4321" << 14 << 0;
    QTest::newRow("ninth past a whole eight") << "(11)9876-5432" << -1 << "1" << "(11)98765-4321" << 14 << 0;
    QTest::newRow("tenth past a whole nine") << "(11)98765-4321" << -1 << "0" << "(11)98765-4321" << 14 << 1;
    // The box grows only from a whole number: with place 6 empty, a digit typed at the end is
    // refused.
    QTest::newRow("past a number with a place empty") << "(11)98_6-5432" << -1 << "1" << "(11)98_6-5432" << 13 << 1;
    // Nine digits beginning with 3 are not taken as a number; the rows that end with nine digits
    // have a 9 in front.
    QTest::newRow("a digit that makes no number") << "(11)3333-4444" << -1 << "5" << "(11)3333-4444" << 13 << 1;
    QTest::newRow("typed as written") << "" << 1 << "(11) 98765-4321" << "(11)98765-4321" << 14 << 0;
    // A 55 after a plus sign is dropped without a beep, and so is the leading 0 two rows below.
    QTest::newRow("country code typed") << "" << 1 << "+55 11 3333-4444" << "(11)3333-4444" << 13 << 0;
    QTest::newRow("country code and nine") << "" << 1 << "+55 (11) 98765-4321" << "(11)98765-4321" << 14 << 0;
    QTest::newRow("trunk prefix passed over") << "" << 1 << "011 3333-4444" << "(11)3333-4444" << 13 << 0;
    // The remaining digits close up and the dash is set anew: 98765-432 becomes 9876-5432.
    QTest::newRow("last digit taken back") << "(11)98765-4321" << -1 << "<" << "(11)9876-5432" << 13 << 0;
    QTest::newRow("taken back and typed again") << "(11)98765-4321" << -1 << "<<1" << "(11)9876-5431" << 13 << 0;
    QTest::newRow("taken back then the ninth again") << "(11)98765-4321" << -1 << "<<<<4321"
                                                     << "(11)98765-4321" << 14 << 0;
    // The digit before caret 7 is the 7 at place 6; the others close up to 9865-4321 and the caret
    // stays at 6.
    QTest::newRow("a digit taken inside closes the gap") << "(11)98765-4321" << 7 << "<" << "(11)9865-4321" << 6 << 0;
    QTest::newRow("taken and typed again") << "(11)98765-4321" << 7 << "<7" << "(11)98765-4321" << 7 << 0;
    QTest::newRow("deleted inside") << "(11)3333-4444" << 4 << ">" << "(11)3334-444_" << 4 << 0;
    // The parenthesis stands before the caret, so Backspace takes the digit in front of it, at
    // place 2. The digits behind move up across the literals, and the first 3 becomes part of the
    // area code.
    QTest::newRow("backspace over the parenthesis") << "(11)3333-4444" << 4 << "<" << "(13)3334-444_" << 2 << 0;
    QTest::newRow("inserted into eight") << "(11)9876-5432" << 4 << "9" << "(11)99876-5432" << 5 << 0;
    // The new 3 takes place 7 and pushes the 4 over the dash to 9; the caret also passes the dash
    // and stops at 9.
    QTest::newRow("inserted into a part") << "(11)3334-____" << 7 << "3" << "(11)3333-4___" << 9 << 0;
    QTest::newRow("inserted into a whole nine") << "(11)98765-4321" << 4 << "9" << "(11)98765-4321" << 4 << 1;
    QTest::newRow("inserted making no number") << "(11)3333-4444" << 4 << "3" << "(11)3333-4444" << 4 << 1;
    // A refused run of digits is undone as a whole: the box goes back to the text and caret it had
    // before, with one beep for the run. In the next row that brings back the number typed over.
    QTest::newRow("0800 typed") << "" << 1 << "0800 123 4567" << "(__)____-____" << 1 << 1;
    QTest::newRow("0300 typed over a number") << "(11)3333-4444" << -1 << "^0300 123 4567" << "(11)3333-4444" << 13 << 1;
    QTest::newRow("twelve digits typed") << "" << 1 << "11 98765-43210" << "(__)____-____" << 1 << 1;
    // Home ends the refused run, so the digits after it are taken as a new number and the single
    // beep belongs to 0800.
    QTest::newRow("refused, then typed after a move") << "" << 1 << "0800|11 3333-4444" << "(11)3333-4444" << 13 << 1;
    QTest::newRow("direction marks typed") << "" << 1 << "\u202A(11) 98765-4321\u202C\u200E"
                                           << "(11)98765-4321" << 14 << 0;
    // The marks are skipped and the special hyphen counts as a separator, which leaves 55 and the
    // eleven digits of the number.
    QTest::newRow("direction marks pasted") << "" << 1 << "v:\u202A+55 11 98765\u20114321\u202C\u200E"
                                            << "(11)98765-4321" << 14 << 0;
    QTest::newRow("marks and zero widths pasted in a part") << "(19)____-____" << 4 << "v:\u200B3232\u2060\uFEFF"
                                                            << "(19)3232-____" << 9 << 0;
    // Place 13 holds the final 1; without it the box is 13 characters long again and the caret
    // stands at its end.
    QTest::newRow("delete at the end of nine") << "(11)98765-4321" << 13 << ">" << "(11)9876-5432" << 13 << 0;
    QTest::newRow("all selected and typed") << "(11)98765-4321" << -1 << "^2" << "(2_)____-____" << 2 << 0;
    QTest::newRow("all selected and deleted") << "(11)98765-4321" << -1 << "^<" << "(__)____-____" << 1 << 0;
    QTest::newRow("stored nine written") << "(11)98765-4321" << -1 << "" << "(11)98765-4321" << 14 << 0;
    QTest::newRow("stored nine bare") << "11987654321" << -1 << "" << "(11)98765-4321" << 14 << 0;
    // Eight digits without an area code go to the places after the parenthesis, so the area code
    // can be typed later, as in the next row.
    QTest::newRow("old fax written") << "3333-4444" << -1 << "" << "(__)3333-4444" << 13 << 0;
    QTest::newRow("old fax, area code typed") << "3333-4444" << 1 << "19" << "(19)3333-4444" << 4 << 0;
    // A pasted number with its area code replaces the old one wherever the caret stands.
    QTest::newRow("pasted whole over eight") << "(11)3333-4444" << 5 << "v:+55 21 99876-5432" << "(21)99876-5432"
                                             << 14 << 0;
    QTest::newRow("pasted eight over nine") << "(11)98765-4321" << 5 << "v:(19) 3232-4545" << "(19)3232-4545" << 13 << 0;
    QTest::newRow("pasted without area code") << "(19)____-____" << 4 << "v:98765-4321" << "(19)98765-4321" << 14 << 0;
    // The caret is on the area code, yet eight digits are read as a number without one and do not
    // start there.
    QTest::newRow("pasted without area code, empty") << "" << 1 << "v:3333 4444" << "(__)3333-4444" << 13 << 0;
    QTest::newRow("pasted part") << "(19)____-____" << 4 << "v:3232" << "(19)3232-____" << 9 << 0;
    QTest::newRow("pasted part past the end") << "(19)9876-5432" << -1 << "v:1" << "(19)98765-4321" << 14 << 0;
    // One place is free and two digits come. Nine digits beginning with 3 make no number, so the
    // paste is refused whole and not even the 5 is taken.
    QTest::newRow("pasted part that does not fit") << "(19)3232-454_" << 12 << "v:56" << "(19)3232-454_" << 12 << 1;
    QTest::newRow("pasted no number") << "(19)9876-543_" << 12 << "v:abc" << "(19)9876-543_" << 12 << 1;
}

void TstMaskedEdit::telefoneDeNoveDigitos()
{
    QFETCH(QString, inicio);
    QFETCH(int, caret);
    QFETCH(QString, passos);
    QFETCH(QString, mostrado);
    QFETCH(int, caretFinal);
    QFETCH(int, bipes);
    TestContext t;
    FormBase form(t.ctx, nullptr, "FrmTeste");
    auto *fone = new MaskedEdit(MaskedEdit::Telefone, &form);
    fone->setGeometry(0, 40, 240, 24);
    fone->setTelefone(true);
    QVERIFY(abre(&form));
    foca(fone);
    // The start text goes in as a program's write, so the rows without steps test how a stored
    // number is fitted to its form.
    escreve(fone, inicio);
    fone->deselect();
    // The end is 13 or 14 depending on the form, so it is taken from the text just written.
    fone->setCursorPosition(caret < 0 ? int(fone->texto().size()) : caret);
    int avisos = 0;
    QString visto;
    // Connected after the start text is written, so the count covers the steps alone; visto keeps
    // what the handler saw at the last change.
    connect(fone, &QLineEdit::textChanged, this, [&] {
        ++avisos;
        visto = fone->texto();
    });
    const QString antes = fone->texto();
    // Everything after v: is a single paste, so such a row cannot mix in keys.
    if (passos.startsWith("v:")) {
        QApplication::clipboard()->setText(passos.mid(2));
        QTest::keyClick(fone, Qt::Key_V, Qt::ControlModifier);
    } else {
        for (QChar c : passos) {
            if (c == u'<')
                QTest::keyClick(fone, Qt::Key_Backspace);
            else if (c == u'>')
                QTest::keyClick(fone, Qt::Key_Delete);
            else if (c == u'^')
                fone->selectAll();
            else if (c == u'|')
                QTest::keyClick(fone, Qt::Key_Home);
            else if (c.unicode() < 128)
                QTest::keyClick(fone, c.toLatin1());
            else
                digita(fone, QString(c)); // an invisible mark, as a keyboard may type one
        }
    }
    QCOMPARE(fone->texto(), mostrado);
    QCOMPARE(fone->cursorPosition(), caretFinal);
    // A change is heard of, and the handlers see the end result; a refused paste
    // changes nothing.
    if (mostrado != antes) {
        QVERIFY(avisos > 0);
        QCOMPARE(visto, mostrado);
    }
    if (passos.startsWith("v:") && mostrado == antes)
        QCOMPARE(avisos, 0);
    // A refused paste, or refused digits, beep once.
    QCOMPARE(t.msgs->beeps, bipes);
}

// QTEST_MAIN supplies main(), so this file needs an executable of its own.
QTEST_MAIN(TstMaskedEdit)
#include "tst_maskededit.moc"
