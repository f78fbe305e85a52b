// Every phone and fax box of every register, entered each way a user enters a box
// (Tab, Enter, a click) and typed each way a user types (fast, key by key, with
// Backspace, pasted, after a click into the box): the digits land whole and in
// order, as shown and as stored once the register is saved. On each screen the
// phone box and its neighbour (the mobile or the fax) are typed alike. Numbers of
// eight digits after the area code and of nine (a mobile's), written bare, as
// people write them and with the country code, are all shown and stored whole; a
// pasted text that is no number leaves the box as it was, with a beep, and so do
// digits typed that no number can take. A digit typed inside a number is inserted.
#include "support/CadaJanela.h"
#include "support/FormDriver.h"
#include "core/Telefone.h"
#include "ui/patterns/FieldKit.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/TelefonesExtras.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A box of a register: its name, the box whose Enter leads into it, where it is
// stored, and the digits typed with the text they make.
struct Fone {
    const char *nome, *antesPorEnter, *coluna;
};

const QString kFone = QStringLiteral("1133334444"), kFoneMostrado = QStringLiteral("(11)3333-4444");

// A number as typed or pasted, and as the box shows and stores it.
struct Numero {
    const char *nome;
    QString digitado, mostrado;
};

const Numero kNumeros[] = {
    {"8 digitos", QStringLiteral("1133334444"), QStringLiteral("(11)3333-4444")},
    {"9 digitos", QStringLiteral("(11) 98765-4321"), QStringLiteral("(11)98765-4321")},
    {"8 digitos com o pais", QStringLiteral("+55 11 3333-4444"), QStringLiteral("(11)3333-4444")},
    {"9 digitos com o pais", QStringLiteral("5511987654321"), QStringLiteral("(11)98765-4321")},
};

// Whether the box shows the whole of its text: it has not scrolled it to show the
// end (the caret's way from the start to the end is the width of the text).
bool mostraInteiro(QLineEdit *b)
{
    const int caret = b->cursorPosition();
    b->setCursorPosition(0);
    const int inicio = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    b->setCursorPosition(int(b->displayText().size()));
    const int fim = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    b->setCursorPosition(caret);
    return fim - inicio >= b->fontMetrics().horizontalAdvance(b->displayText()) - 1;
}

// A number edited in a box: what the box holds first (the program's write), where
// the caret is then put (-1: as entering the box puts it), the keys ("<" Backspace,
// ">" Delete, "v:" a paste of the rest), what the box shows after and its beeps.
struct Edicao {
    const char *nome;
    QString inicio;
    int caret;
    QString teclas, mostrado;
    int bipes;
};

const Edicao kEdicoes[] = {
    {"marcas de direcao digitadas", "", -1, QStringLiteral("\u202A(11) 98765-4321\u202C\u200E"),
     QStringLiteral("(11)98765-4321"), 0},
    {"marcas de direcao coladas", "", -1, QStringLiteral("v:\u202A+55 11 98765-4321\u202C\u200E"),
     QStringLiteral("(11)98765-4321"), 0},
    {"0800 digitado", "", -1, QStringLiteral("0800 123 4567"), QStringLiteral("(__)____-____"), 1},
    {"0300 digitado sobre um numero", QStringLiteral("(21)2222-3333"), -1, QStringLiteral("0300 123 4567"),
     QStringLiteral("(21)2222-3333"), 1},
    {"digitos demais", "", -1, QStringLiteral("11 3333-44445"), QStringLiteral("(__)____-____"), 1},
    {"9 inserido num numero de 8", QStringLiteral("(11)9876-5432"), 4, QStringLiteral("9"),
     QStringLiteral("(11)99876-5432"), 0},
    {"digito num numero de 9 inteiro", QStringLiteral("(11)98765-4321"), 4, QStringLiteral("9"),
     QStringLiteral("(11)98765-4321"), 1},
    {"delete fecha o vazio", QStringLiteral("(11)99876-5432"), 4, QStringLiteral(">"),
     QStringLiteral("(11)9876-5432"), 0},
    {"backspace fecha o vazio", QStringLiteral("(11)99876-5432"), 5, QStringLiteral("<"),
     QStringLiteral("(11)9876-5432"), 0},
};

// Writes the number into the box, enters it, puts the caret and types the keys.
void edita(MaskedEdit *b, const Edicao &e)
{
    b->setTexto(e.inicio);
    b->clearFocus(); // a dialog's first box has it from the start
    foca(b);
    QCoreApplication::processEvents();
    if (e.caret >= 0) {
        b->deselect();
        b->setCursorPosition(e.caret);
    }
    if (e.teclas.startsWith(QLatin1String("v:"))) {
        QApplication::clipboard()->setText(e.teclas.mid(2));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (QChar ch : e.teclas) {
        if (ch == u'<')
            QTest::keyClick(b, Qt::Key_Backspace);
        else if (ch == u'>')
            QTest::keyClick(b, Qt::Key_Delete);
        else if (ch.unicode() < 128)
            QTest::keyClick(b, ch.toLatin1());
        else
            digita(b, QString(ch)); // an invisible mark, as a keyboard or input method types one
        QCoreApplication::processEvents();
    }
}

struct Registro {
    const char *form, *tabela, *indice;
    Fone caixas[2];
    // Stores what the screen needs and fills it up to its phone boxes.
    std::function<void(TestContext &, RegisterForm *)> prepara;
};

void cidade(TestContext &t)
{
    QVERIFY(endereco::gravaCidade(t.ctx, {"Campinas", "SP", QString(), "013.000-000"}).feito());
}

QLineEdit *box(QWidget *f, const char *nome)
{
    return f->findChild<QLineEdit *>(QString::fromLatin1(nome));
}

// Typed into the box as keys, then Enter.
void confirma(QWidget *f, const char *nome, const QString &texto)
{
    QLineEdit *b = box(f, nome);
    foca(b);
    b->selectAll();
    QTest::keyClicks(b, texto);
    enter(b);
}

void nomeado(QWidget *f, const char *nome, const QString &texto)
{
    QLineEdit *b = box(f, nome);
    foca(b);
    digita(b, texto);
}

const QList<Registro> &registros()
{
    static const QList<Registro> r{
        {"FrmAluno", "Aluno", "Aluno1",
         {{"TxtTelefone", "TxtCep", "Telefone"}, {"TxtCelular", "TxtTelefone", "Celular"}},
         [](TestContext &, RegisterForm *f) {
             nomeado(f, "TxtNome", "Ana Souza");
             static_cast<MaskedEdit *>(box(f, "TxtDataCadastro"))->setTexto("05/03/2024");
         }},
        {"FrmInstrutor", "Instrutor", "Instrutor1",
         {{"TxtTelefone", "TxtCep", "Telefone"}, {"TxtCelular", "TxtTelefone", "Celular"}},
         [](TestContext &, RegisterForm *f) {
             nomeado(f, "TxtNome", "Carlos Lima");
             static_cast<MaskedEdit *>(box(f, "TxtDataCadastro"))->setTexto("05/03/2024");
         }},
        {"FrmAgencia", "agencia", "agencia2",
         {{"TxtTelefone", "TxtCep", "telefone"}, {"TxtFax", "TxtTelefone", "fax"}},
         [](TestContext &t, RegisterForm *f) {
             QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "001"}, {"nome", "Banco Do Brasil"},
                                                      {"abreviacao", "BB"}}).ok());
             cidade(t);
             confirma(f, "TxtBanco", "1");
             confirma(f, "TxtAgencia", "55");
             nomeado(f, "TxtNome", "agencia centro");
             confirma(f, "Txtcidade", "Campinas");
         }},
        {"FrmEmpresa", "Empresa", "Empresa1",
         {{"TxtTelefone", "txtCep", "telefone"}, {"TxtFax", "TxtTelefone", "fax"}},
         [](TestContext &, RegisterForm *f) {
             QLineEdit *codigo = box(f, "TxtCodigo");
             foca(codigo);
             enter(codigo);
             digita(box(f, "TxtEmpresa"), "Academia Nova");
             enter(box(f, "TxtEmpresa"));
             digita(box(f, "TxtFantasia"), "Nova");
         }},
        {"FrmFornecedor", "Fornecedores", "fornecedor1",
         {{"TxtTelefone", "txtCep", "telefone"}, {"TxtFax", "TxtTelefone", "fax"}},
         [](TestContext &t, RegisterForm *f) {
             cidade(t);
             QLineEdit *codigo = box(f, "TxtCodigo");
             foca(codigo);
             enter(codigo);
             nomeado(f, "TxtFornecedor", "acme comercio");
             nomeado(f, "TxtFantasia", "acme");
         }},
    };
    return r;
}

enum class Entrada { Tab, Enter, Clique };
enum class Jeito { Rapida, TeclaATecla, Backspace, Colada, CliqueNoFim };

// The control before the box in the tab order that a user can Tab from.
QWidget *antesPorTab(QWidget *b)
{
    for (QWidget *w = b->previousInFocusChain(); w && w != b; w = w->previousInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == b->window())
            return w;
    return nullptr;
}

// Brings the focus into the box; `espera` runs the events that follow, otherwise
// the typing comes before them, as from a fast typist.
void entra(QWidget *f, MaskedEdit *b, const Fone &c, Entrada e, bool espera)
{
    switch (e) {
    case Entrada::Tab: {
        QWidget *antes = antesPorTab(b);
        QVERIFY(antes);
        foca(antes);
        QTest::keyClick(antes, Qt::Key_Tab);
        break;
    }
    case Entrada::Enter: {
        if (!c.antesPorEnter)
            break; // the box the focus starts in
        QLineEdit *antes = box(f, c.antesPorEnter);
        QVERIFY(antes);
        if (!antes->hasFocus())
            foca(antes);
        QTest::keyClick(antes, Qt::Key_Return);
        break;
    }
    case Entrada::Clique:
        QTest::mousePress(b, Qt::LeftButton);
        if (espera)
            QCoreApplication::processEvents();
        QTest::mouseRelease(b, Qt::LeftButton);
        break;
    }
    QVERIFY2(b->hasFocus(), c.nome);
    if (espera)
        QCoreApplication::processEvents();
}

void teclas(MaskedEdit *b, const QString &t)
{
    for (QChar ch : t) {
        QTest::keyClick(b, ch.toLatin1());
        QCoreApplication::processEvents();
    }
}

void apaga(MaskedEdit *b, int vezes)
{
    for (int i = 0; i < vezes; ++i) {
        QTest::keyClick(b, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
}

// Enters the box and types the digits.
void preenche(QWidget *f, MaskedEdit *b, const Fone &c, Entrada e, Jeito d, const QString &digitos)
{
    entra(f, b, c, e, d != Jeito::Rapida);
    if (QTest::currentTestFailed())
        return;
    switch (d) {
    case Jeito::Rapida:
        QTest::keyClicks(b, digitos);
        break;
    case Jeito::TeclaATecla:
        teclas(b, digitos);
        break;
    case Jeito::Backspace:
        // A wrong digit after the first two taken back, then the last four again.
        teclas(b, digitos.left(2) + u'9');
        apaga(b, 1);
        teclas(b, digitos.mid(2));
        apaga(b, 4);
        teclas(b, digitos.right(4));
        break;
    case Jeito::Colada:
        QApplication::clipboard()->setText(digitos);
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        break;
    case Jeito::CliqueNoFim: {
        // After the first two digits a click at the box's right end, past them.
        teclas(b, digitos.left(2));
        const QPoint fim(b->width() - 3, b->height() / 2);
        QTest::mousePress(b, Qt::LeftButton, {}, fim);
        QCoreApplication::processEvents();
        QTest::mouseRelease(b, Qt::LeftButton, {}, fim);
        QCoreApplication::processEvents();
        teclas(b, digitos.mid(2));
        break;
    }
    }
    QCoreApplication::processEvents();
}

// ---- every phone box of the program, edited inside

// Every phone, mobile and fax box of the program, as the forms make them: the
// registers' shown boxes, their extra phones held hidden (edited in a dialog) and
// the dialogs' boxes. `coluna`: where the register stores it; `nome`: how the save's
// refusal names it; `registro`: the row of registros(), -1 for a dialog.
struct CaixaDeFone {
    const char *form, *caixa;
    int registro;
    const char *coluna, *nome;
    bool escondida = false;
};

const CaixaDeFone kTodasAsCaixas[] = {
    {"FrmAluno", "TxtTelefone", 0, "Telefone", "Telefone"},
    {"FrmAluno", "TxtCelular", 0, "Celular", "Celular"},
    {"FrmInstrutor", "TxtTelefone", 1, "Telefone", "Telefone"},
    {"FrmInstrutor", "TxtCelular", 1, "Celular", "Celular"},
    {"FrmAgencia", "TxtTelefone", 2, "telefone", "Telefone"},
    {"FrmAgencia", "TxtFax", 2, "fax", "Fax"},
    {"FrmAgencia", "TxtTelefone1", 2, "telefone1", "Telefone 1", true},
    {"FrmAgencia", "TxtTelefone2", 2, "telefone2", "Telefone 2", true},
    {"FrmAgencia", "TxtTelefone3", 2, "telefone3", "Telefone 3", true},
    {"FrmEmpresa", "TxtTelefone", 3, "telefone", "Telefone"},
    {"FrmEmpresa", "TxtFax", 3, "fax", "Fax"},
    {"FrmFornecedor", "TxtTelefone", 4, "telefone", "Telefone"},
    {"FrmFornecedor", "TxtFax", 4, "fax", "Fax"},
    {"FrmFornecedor", "TxtTelefoneT1", 4, "telefoneT1", "Telefone 1", true},
    {"FrmFornecedor", "TxtTelefoneT2", 4, "telefonet2", "Telefone 2", true},
    {"FrmFornecedor", "TxtTelefoneT3", 4, "telefonet3", "Telefone 3", true},
    {"FrmTelefonesAgencia", "TxtTelefone1", -1, nullptr, nullptr},
    {"FrmTelefonesAgencia", "TxtTelefone2", -1, nullptr, nullptr},
    {"FrmTelefonesAgencia", "TxtTelefone3", -1, nullptr, nullptr},
    {"FrmTelefoneF", "TxtTelefoneT1", -1, nullptr, nullptr},
    {"FrmTelefoneF", "TxTTelefoneT2", -1, nullptr, nullptr},
    {"FrmTelefoneF", "TxtTelefoneT3", -1, nullptr, nullptr},
    {"FrmCelular", "TxtTelefoneR1", -1, nullptr, nullptr},
    {"FrmCelular", "TxTTelefoneR2", -1, nullptr, nullptr},
    {"FrmCelular", "TxtTelefoneR3", -1, nullptr, nullptr},
};

// An edit inside a number: what the program writes into the box, the selection
// then made (a length of 0: the caret only; a start of -1: as entering leaves it),
// the keys ("<" Backspace, ">" Delete, "~" a pause of three seconds on the clock,
// "z" Ctrl+Z, "y" Ctrl+Y, "Z" Ctrl+Shift+Z, "x" Ctrl+X, "X" Shift+Delete, "m" the
// context menu's Cut), what the box shows after, its beeps, and what a cut put on
// the clipboard.
struct EdicaoDentro {
    const char *nome;
    QString inicio;
    int de, quantos;
    QString teclas, mostrado;
    int bipes;
    const char *recortado = nullptr;
};

const EdicaoDentro kEdicoesDentro[] = {
    {"87 selecionado e 0", "(11)98765-4321", 5, 2, "0", "(11)9065-4321", 0},
    {"5-4 selecionado e 0", "(11)98765-4321", 8, 3, "0", "(11)9876-0321", 0},
    {"um digito selecionado e 0", "(11)98765-4321", 6, 1, "0", "(11)98065-4321", 0},
    {"o ddd e um digito selecionados", "(11)3322-1100", 2, 3, "9", "(19)3221-100_", 0},
    {"digito num vazio depois de outro vazio", "(11)3322-____", 11, 0, "5", "(11)3322-5___", 0},
    {"3 recusado e 9 depois de uma pausa", "(11)3322-1100", 4, 0, "3~9", "(11)93322-1100", 1},
    {"3 recusado e 9 em seguida", "(11)3322-1100", 4, 0, "39", "(11)93322-1100", 1},
    {"0800 recusado e um numero depois de uma pausa", "", -1, 0, "0800 123 4567~11 98765-4321",
     "(11)98765-4321", 1},
    {"0800 recusado e o resto no mesmo lance", "", -1, 0, "0800 123 4567 11 98765-4321", "(__)____-____", 1},
    {"desfaz o digito inserido", "(11)9876-5432", 4, 0, "9z", "(11)9876-5432", 0},
    {"refaz o digito inserido", "(11)9876-5432", 4, 0, "9zy", "(11)99876-5432", 0},
    {"desfaz o backspace", "(11)98765-4321", 14, 0, "<z", "(11)98765-4321", 0},
    {"refaz o backspace com shift", "(11)98765-4321", 14, 0, "<zZ", "(11)9876-5432", 0},
    {"desfaz a troca da selecao", "(11)98765-4321", 5, 2, "0z", "(11)98765-4321", 0},
    {"desfaz o numero digitado", "(11)3322-1100", -1, 0, "21 98765-4321z", "(11)3322-1100", 0},
    {"desfaz duas vezes", "(11)3322-1100", 13, 0, "<~5zz", "(11)3322-1100", 0},
    {"desfaz uma de duas", "(11)3322-1100", 13, 0, "<5z", "(11)3322-110_", 0},
    {"nada a desfazer", "(11)3322-1100", 4, 0, "zy", "(11)3322-1100", 0},
    // A cut closes up as Delete on the same selection does.
    {"87 selecionado e delete", "(11)98765-4321", 5, 2, ">", "(11)9654-321_", 0},
    {"87 recortado", "(11)98765-4321", 5, 2, "x", "(11)9654-321_", 0, "87"},
    {"87 recortado com shift+delete", "(11)98765-4321", 5, 2, "X", "(11)9654-321_", 0, "87"},
    {"87 recortado pelo menu", "(11)98765-4321", 5, 2, "m", "(11)9654-321_", 0, "87"},
    {"5-4 recortado", "(11)98765-4321", 8, 3, "x", "(11)9876-321_", 0, "5-4"},
    {"o ddd e um digito recortados", "(11)3322-1100", 2, 3, "x", "(13)2211-00__", 0, "1)3"},
    {"desfaz o recorte", "(11)98765-4321", 5, 2, "xz", "(11)98765-4321", 0, "87"},
    {"refaz o recorte", "(11)98765-4321", 5, 2, "xzy", "(11)9654-321_", 0, "87"},
    {"recorte sem selecao", "(11)98765-4321", 5, 0, "x", "(11)98765-4321", 0, "nada"},
};

// The context menu's Cut, as the user picks it.
void recortaPeloMenu(QLineEdit *b)
{
    const QPoint p(2, b->height() / 2);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, b->mapToGlobal(p));
    QApplication::sendEvent(b, &menu);
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QAction *recortar = nullptr;
    for (QAction *a : popup->actions())
        if (a->text().startsWith(QLatin1String("Cu&t")))
            recortar = a;
    QVERIFY(recortar);
    QVERIFY(recortar->isEnabled());
    recortar->trigger();
    popup->close();
}

void editaDentro(TestContext &t, MaskedEdit *b, const EdicaoDentro &e)
{
    QApplication::clipboard()->setText(QStringLiteral("nada"));
    b->clearFocus(); // a dialog's first box has it from the start
    escreve(b, e.inicio);
    foca(b);
    if (e.de >= 0) {
        b->deselect();
        if (e.quantos > 0)
            b->setSelection(e.de, e.quantos);
        else
            b->setCursorPosition(e.de);
    }
    for (QChar ch : e.teclas) {
        switch (ch.unicode()) {
        case u'<': QTest::keyClick(b, Qt::Key_Backspace); break;
        case u'>': QTest::keyClick(b, Qt::Key_Delete); break;
        case u'~': t.clock->advance(3); break;
        case u'z': QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier); break;
        case u'y': QTest::keyClick(b, Qt::Key_Y, Qt::ControlModifier); break;
        case u'Z': QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
        case u'x': QTest::keyClick(b, Qt::Key_X, Qt::ControlModifier); break;
        case u'X': QTest::keyClick(b, Qt::Key_Delete, Qt::ShiftModifier); break;
        case u'm': recortaPeloMenu(b); break;
        default: QTest::keyClick(b, ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }
}

// The shown phone boxes of a register or a dialog, of the table above.
QList<const CaixaDeFone *> caixasMostradas()
{
    QList<const CaixaDeFone *> l;
    for (const CaixaDeFone &c : kTodasAsCaixas)
        if (!c.escondida)
            l << &c;
    return l;
}

} // namespace

class TstCaixasTelefone : public QObject {
    Q_OBJECT
private slots:
    void digitosInteirosEmOrdem_data();
    void digitosInteirosEmOrdem();
    void dialogosDeTelefones_data();
    void dialogosDeTelefones();
    void numerosInteiros_data();
    void numerosInteiros();
    void dialogosNumerosInteiros_data();
    void dialogosNumerosInteiros();
    void telefonesExtrasGuardados_data();
    void telefonesExtrasGuardados();
    void colagemRecusada_data();
    void colagemRecusada();
    void numeroEditado_data();
    void numeroEditado();
    void caixasDeCadaJanela_data();
    void caixasDeCadaJanela();
    void editadoDentro_data();
    void editadoDentro();
    void vagaRecusadaNaGravacao_data();
    void vagaRecusadaNaGravacao();
};

void TstCaixasTelefone::digitosInteirosEmOrdem_data()
{
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("digitacao");
    const char *entradas[] = {"tab", "enter", "clique"};
    const char *digitacoes[] = {"rapida", "tecla a tecla", "backspace", "colada", "clique no fim"};
    for (int r = 0; r < registros().size(); ++r)
        for (int e = 0; e < 3; ++e)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s %s %s", registros()[r].form, entradas[e], digitacoes[d]) << r << e << d;
}

void TstCaixasTelefone::digitosInteirosEmOrdem()
{
    QFETCH(int, registro);
    QFETCH(int, entrada);
    QFETCH(int, digitacao);
    const Registro &reg = registros()[registro];
    TestContext t;
    auto f = abreForm<RegisterForm>(t, QString::fromLatin1(reg.form));
    QVERIFY(f);
    reg.prepara(t, f.get());
    if (QTest::currentTestFailed())
        return;
    // The fax takes its area code as a phone does.
    for (const Fone &c : reg.caixas) {
        auto *b = f->findChild<MaskedEdit *>(QString::fromLatin1(c.nome));
        QVERIFY2(b, c.nome);
        preenche(f.get(), b, c, Entrada(entrada), Jeito(digitacao), kFone);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b->texto(), kFoneMostrado);
    }
    QVERIFY(t.msgs->shown.isEmpty());
    clica(f->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(r.value->text(QString::fromLatin1(reg.caixas[i].coluna)), kFoneMostrado);
}

// Every register's phone boxes, typed each way or pasted, with numbers of eight and
// nine digits, with and without the country code: shown whole and stored whole.
void TstCaixasTelefone::numerosInteiros_data()
{
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("digitacao");
    QTest::addColumn<int>("numero");
    const char *digitacoes[] = {"rapida", "tecla a tecla", "backspace", "colada", "clique no fim"};
    for (int r = 0; r < registros().size(); ++r)
        for (int d = 0; d < 5; ++d)
            for (int n = 0; n < 4; ++n)
                QTest::addRow("%s %s %s", registros()[r].form, digitacoes[d], kNumeros[n].nome) << r << d << n;
}

void TstCaixasTelefone::numerosInteiros()
{
    QFETCH(int, registro);
    QFETCH(int, digitacao);
    QFETCH(int, numero);
    const Registro &reg = registros()[registro];
    const Numero &num = kNumeros[numero];
    TestContext t;
    auto f = abreForm<RegisterForm>(t, QString::fromLatin1(reg.form));
    QVERIFY(f);
    reg.prepara(t, f.get());
    if (QTest::currentTestFailed())
        return;
    for (const Fone &c : reg.caixas) {
        auto *b = f->findChild<MaskedEdit *>(QString::fromLatin1(c.nome));
        QVERIFY2(b, c.nome);
        // Each way of entering the box, in turn.
        preenche(f.get(), b, c, Entrada(digitacao % 3), Jeito(digitacao), num.digitado);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b->texto(), num.mostrado);
        QVERIFY2(mostraInteiro(b), c.nome);
    }
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.msgs->beeps, 0);
    clica(f->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    for (const Fone &c : reg.caixas)
        QCOMPARE(r.value->text(QString::fromLatin1(c.coluna)), num.mostrado);
    // Written into an emptied box again, as a register shows what it stored.
    for (const Fone &c : reg.caixas) {
        auto *b = f->findChild<MaskedEdit *>(QString::fromLatin1(c.nome));
        escreve(b, b->vazio());
        escreve(b, r.value->text(QString::fromLatin1(c.coluna)));
        QCOMPARE(b->texto(), num.mostrado);
    }
}

// The extra phones' dialogs of the registers: every box, entered by Tab, Enter or
// a click and typed each way, hands back the number whole.
void TstCaixasTelefone::dialogosDeTelefones_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("digitacao");
    const char *entradas[] = {"tab", "enter", "clique"};
    const char *digitacoes[] = {"rapida", "tecla a tecla", "backspace", "colada", "clique no fim"};
    for (const char *form : {"FrmTelefonesAgencia", "FrmTelefoneF", "FrmCelular"})
        for (int e = 0; e < 3; ++e)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s %s %s", form, entradas[e], digitacoes[d]) << QString(form) << e << d;
}

void TstCaixasTelefone::dialogosDeTelefones()
{
    QFETCH(QString, form);
    QFETCH(int, entrada);
    QFETCH(int, digitacao);
    TestContext t;
    auto f = abreForm<QWidget>(t, form);
    QVERIFY(f);
    QList<MaskedEdit *> caixas = f->findChildren<MaskedEdit *>();
    QCOMPARE(caixas.size(), 3);
    std::sort(caixas.begin(), caixas.end(), [](MaskedEdit *a, MaskedEdit *b) { return a->y() < b->y(); });
    // The focus starts in the first box, which is so entered by Enter; Enter moves
    // from a box to the next.
    QVERIFY(caixas[0]->hasFocus());
    QStringList mostrados;
    for (int i = 0; i < 3; ++i) {
        MaskedEdit *b = caixas[i];
        const QByteArray nome = b->objectName().toLatin1();
        const QByteArray antes = i > 0 ? caixas[i - 1]->objectName().toLatin1() : QByteArray();
        const Fone c{nome.constData(), i > 0 ? antes.constData() : nullptr, nullptr};
        preenche(f.get(), b, c, Entrada(entrada), Jeito(digitacao), kFone);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b->texto(), kFoneMostrado);
        mostrados << b->texto();
    }
    if (auto *d = qobject_cast<DialogoTelefones *>(f.get())) {
        QStringList devolvidos;
        connect(d, &DialogoTelefones::fechado, this, [&devolvidos](const QStringList &l) { devolvidos = l; });
        d->close();
        QCOMPARE(devolvidos, mostrados);
    }
}

// The extra phones' dialogs and the mobile dialog: every box, typed each way or
// pasted, with numbers of eight and nine digits, with and without the country code.
void TstCaixasTelefone::dialogosNumerosInteiros_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("digitacao");
    QTest::addColumn<int>("numero");
    const char *digitacoes[] = {"rapida", "tecla a tecla", "backspace", "colada", "clique no fim"};
    for (const char *form : {"FrmTelefonesAgencia", "FrmTelefoneF", "FrmCelular"})
        for (int d = 0; d < 5; ++d)
            for (int n = 0; n < 4; ++n)
                QTest::addRow("%s %s %s", form, digitacoes[d], kNumeros[n].nome) << QString(form) << d << n;
}

void TstCaixasTelefone::dialogosNumerosInteiros()
{
    QFETCH(QString, form);
    QFETCH(int, digitacao);
    QFETCH(int, numero);
    const Numero &num = kNumeros[numero];
    TestContext t;
    auto f = abreForm<QWidget>(t, form);
    QVERIFY(f);
    QList<MaskedEdit *> caixas = f->findChildren<MaskedEdit *>();
    QCOMPARE(caixas.size(), 3);
    std::sort(caixas.begin(), caixas.end(), [](MaskedEdit *a, MaskedEdit *b) { return a->y() < b->y(); });
    QStringList mostrados;
    for (int i = 0; i < 3; ++i) {
        MaskedEdit *b = caixas[i];
        const QByteArray nome = b->objectName().toLatin1();
        const QByteArray antes = i > 0 ? caixas[i - 1]->objectName().toLatin1() : QByteArray();
        const Fone c{nome.constData(), i > 0 ? antes.constData() : nullptr, nullptr};
        preenche(f.get(), b, c, Entrada((digitacao + i) % 3), Jeito(digitacao), num.digitado);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b->texto(), num.mostrado);
        QVERIFY2(mostraInteiro(b), nome.constData());
        mostrados << b->texto();
    }
    QCOMPARE(t.msgs->beeps, 0);
    if (auto *d = qobject_cast<DialogoTelefones *>(f.get())) {
        QStringList devolvidos;
        connect(d, &DialogoTelefones::fechado, this, [&devolvidos](const QStringList &l) { devolvidos = l; });
        d->close();
        QCOMPARE(devolvidos, mostrados);
    }
}

// The extra phones of the agency and the supplier, edited in their dialogs, are
// stored whole with the register, and shown whole when the dialog opens again.
void TstCaixasTelefone::telefonesExtrasGuardados_data()
{
    QTest::addColumn<int>("registro");
    QTest::addColumn<bool>("colada");
    for (int r : {2, 4})
        for (bool colada : {false, true})
            QTest::addRow("%s %s", registros()[r].form, colada ? "colada" : "digitada") << r << colada;
}

void TstCaixasTelefone::telefonesExtrasGuardados()
{
    QFETCH(int, registro);
    QFETCH(bool, colada);
    const Registro &reg = registros()[registro];
    const bool agencia = QByteArray(reg.form) == "FrmAgencia";
    const char *dialogo = agencia ? "FrmTelefonesAgencia" : "FrmTelefoneF";
    const QStringList colunas = agencia ? QStringList{"telefone1", "telefone2", "telefone3"}
                                        : QStringList{"telefoneT1", "telefonet2", "telefonet3"};
    TestContext t;
    auto f = abreForm<RegisterForm>(t, QString::fromLatin1(reg.form));
    QVERIFY(f);
    reg.prepara(t, f.get());
    if (QTest::currentTestFailed())
        return;
    QStringList aoAbrir;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != QLatin1String(dialogo) || !abre(w))
            return -1;
        QList<MaskedEdit *> caixas = w->findChildren<MaskedEdit *>();
        std::sort(caixas.begin(), caixas.end(), [](MaskedEdit *a, MaskedEdit *b) { return a->y() < b->y(); });
        aoAbrir.clear();
        for (int i = 0; i < 3; ++i) {
            aoAbrir << caixas[i]->texto();
            foca(caixas[i]);
            if (colada)
                cola(caixas[i], kNumeros[i + 1].digitado);
            else
                teclas(caixas[i], kNumeros[i + 1].digitado);
        }
        enter(caixas[2]);
        return 1;
    };
    const QStringList extras = agencia ? QStringList{"TxtTelefone1", "TxtTelefone2", "TxtTelefone3"}
                                       : QStringList{"TxtTelefoneT1", "TxtTelefoneT2", "TxtTelefoneT3"};
    clica(botao(f.get(), "CmdTelefoneR"));
    QVERIFY(abre(f.get()));
    QCOMPARE(aoAbrir, (QStringList{"(__)____-____", "(__)____-____", "(__)____-____"}));
    // The register's own boxes take them back whole; opened again, the dialog shows them so.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f->findChild<MaskedEdit *>(extras[i])->texto(), kNumeros[i + 1].mostrado);
    clica(botao(f.get(), "CmdTelefoneR"));
    QVERIFY(abre(f.get()));
    QCOMPARE(aoAbrir, (QStringList{kNumeros[1].mostrado, kNumeros[2].mostrado, kNumeros[3].mostrado}));
    clica(f->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    QCOMPARE(t.msgs->beeps, 0);
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(r.value->text(colunas[i]), kNumeros[i + 1].mostrado);
}

// A pasted text that cannot be a phone number is refused whole: the box keeps
// what it held and where its caret stood, and beeps; nothing else is stored.
void TstCaixasTelefone::colagemRecusada_data()
{
    QTest::addColumn<QString>("colado");
    QTest::newRow("letters") << "Fone: 11 3333-4444";
    QTest::newRow("a word") << "abc";
    QTest::newRow("another country") << "+1 212 555 1234";
    QTest::newRow("country and a short number") << "+55 11 333-4444";
    QTest::newRow("area code with 0") << "(01) 3333-4444";
    QTest::newRow("nine not starting with 9") << "(11) 88765-4321";
    QTest::newRow("twelve digits") << "11 98765-43210";
    QTest::newRow("two numbers") << "11 3333-4444 11 5555-6666";
    QTest::newRow("area code and part of a number") << "113333444";
}

void TstCaixasTelefone::colagemRecusada()
{
    QFETCH(QString, colado);
    const Registro &reg = registros()[0];
    TestContext t;
    auto f = abreForm<RegisterForm>(t, QString::fromLatin1(reg.form));
    QVERIFY(f);
    reg.prepara(t, f.get());
    if (QTest::currentTestFailed())
        return;
    auto *fone = f->findChild<MaskedEdit *>("TxtTelefone");
    auto *celular = f->findChild<MaskedEdit *>("TxtCelular");
    foca(fone);
    teclas(fone, "2122223333");
    foca(celular);
    teclas(celular, "21998");
    int mudancas = 0;
    connect(celular, &QLineEdit::textChanged, this, [&mudancas] { ++mudancas; });
    // Into a whole number selected as entering selects it, and after a part typed.
    foca(fone);
    QCOMPARE(fone->selectedText(), QString("(21)2222-3333"));
    QApplication::clipboard()->setText(colado);
    QTest::keyClick(fone, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fone->texto(), QString("(21)2222-3333"));
    QCOMPARE(fone->selectedText(), QString("(21)2222-3333"));
    QCOMPARE(t.msgs->beeps, 1);
    foca(celular);
    celular->deselect();
    celular->setCursorPosition(celular->depoisDoUltimoDigito());
    cola(celular, colado);
    QCOMPARE(celular->texto(), QString("(21)998_-____"));
    QCOMPARE(celular->cursorPosition(), 7);
    QCOMPARE(mudancas, 0);
    QCOMPARE(t.msgs->beeps, 2);
    QVERIFY(t.msgs->shown.isEmpty());
    clica(f->CmdGravar);
    auto r = t.db().table("Aluno").first("Aluno1");
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->text("Telefone"), QString("(21)2222-3333"));
    QCOMPARE(r.value->text("Celular"), QString("(21)998_-____"));
}

// Every phone, mobile and fax box of the registers and of the extra phones' and the
// mobiles' dialogs: invisible marks passed over, digits no number can take refused
// whole with the box as it was, a digit typed inside a number inserted, Backspace
// and Delete closing the gap. The registers store what their boxes show.
void TstCaixasTelefone::numeroEditado_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("registro"); // -1: a dialog
    QTest::addColumn<int>("edicao");
    for (int e = 0; e < int(std::size(kEdicoes)); ++e) {
        for (int r = 0; r < registros().size(); ++r)
            QTest::addRow("%s %s", registros()[r].form, kEdicoes[e].nome) << QString(registros()[r].form) << r << e;
        for (const char *form : {"FrmTelefonesAgencia", "FrmTelefoneF", "FrmCelular"})
            QTest::addRow("%s %s", form, kEdicoes[e].nome) << QString(form) << -1 << e;
    }
}

void TstCaixasTelefone::numeroEditado()
{
    QFETCH(QString, form);
    QFETCH(int, registro);
    QFETCH(int, edicao);
    const Edicao &e = kEdicoes[edicao];
    TestContext t;
    auto f = abreForm<QWidget>(t, form);
    QVERIFY(f);
    QList<MaskedEdit *> caixas;
    if (registro >= 0) {
        registros()[registro].prepara(t, static_cast<RegisterForm *>(f.get()));
        if (QTest::currentTestFailed())
            return;
        for (const Fone &c : registros()[registro].caixas)
            caixas << f->findChild<MaskedEdit *>(QString::fromLatin1(c.nome));
    } else {
        caixas = f->findChildren<MaskedEdit *>();
        QCOMPARE(caixas.size(), 3);
    }
    for (MaskedEdit *b : caixas) {
        QVERIFY(b);
        edita(b, e);
        QCOMPARE(b->texto(), e.mostrado);
    }
    QCOMPARE(t.msgs->beeps, e.bipes * int(caixas.size()));
    QVERIFY(t.msgs->shown.isEmpty());
    if (registro < 0)
        return;
    const Registro &reg = registros()[registro];
    auto *rf = static_cast<RegisterForm *>(f.get());
    clica(rf->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    for (const Fone &c : reg.caixas)
        QCOMPARE(r.value->text(QString::fromLatin1(c.coluna)), e.mostrado);
}

// The table of phone boxes is the program's: every window opened bare holds as
// phone boxes (MaskedEdit::setTelefone) those the table gives it, and no other.
void TstCaixasTelefone::caixasDeCadaJanela_data()
{
    linhaPorJanela();
}

void TstCaixasTelefone::caixasDeCadaJanela()
{
    QFETCH(QString, form);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    auto w = abreJanela(t, form);
    QStringList esperadas;
    for (const CaixaDeFone &c : kTodasAsCaixas)
        if (form.compare(QLatin1String(c.form), Qt::CaseInsensitive) == 0) // registered in lower case
            esperadas << QString::fromLatin1(c.caixa);
    if (!w) {
        QVERIFY2(esperadas.isEmpty(), qPrintable(form + " did not open"));
        QSKIP("the window does not open bare");
    }
    QStringList achadas;
    for (MaskedEdit *m : w->findChildren<MaskedEdit *>())
        if (m->telefone() && m->window() == w.get())
            achadas << m->objectName();
    achadas.sort();
    esperadas.sort();
    QCOMPARE(achadas, esperadas);
}

// Every shown phone, mobile and fax box of every register and dialog, edited inside
// a number: selected places give way to the digit typed, the rest closing up; a digit
// refused inside a number, or a refused number's rest after a pause, does not stop
// what is typed next from being judged; a cut (Ctrl+X, Shift+Delete, the context
// menu's Cut) puts the selection on the clipboard and closes up as Delete on the
// same selection does; Ctrl+Z takes the last edit back (a cut too) and Ctrl+Y
// or Ctrl+Shift+Z does it again. A register stores what the box shows, with no
// place empty between its digits.
void TstCaixasTelefone::editadoDentro_data()
{
    QTest::addColumn<int>("caixa");
    QTest::addColumn<int>("edicao");
    const QList<const CaixaDeFone *> caixas = caixasMostradas();
    for (int c = 0; c < caixas.size(); ++c)
        for (int e = 0; e < int(std::size(kEdicoesDentro)); ++e)
            QTest::addRow("%s %s %s", caixas[c]->form, caixas[c]->caixa, kEdicoesDentro[e].nome) << c << e;
}

void TstCaixasTelefone::editadoDentro()
{
    QFETCH(int, caixa);
    QFETCH(int, edicao);
    const CaixaDeFone &c = *caixasMostradas()[caixa];
    const EdicaoDentro &e = kEdicoesDentro[edicao];
    TestContext t;
    auto f = abreForm<QWidget>(t, QString::fromLatin1(c.form));
    QVERIFY(f);
    if (c.registro >= 0) {
        registros()[c.registro].prepara(t, static_cast<RegisterForm *>(f.get()));
        if (QTest::currentTestFailed())
            return;
    }
    auto *b = f->findChild<MaskedEdit *>(QString::fromLatin1(c.caixa));
    QVERIFY(b);
    int mudancas = 0;
    connect(b, &QLineEdit::textChanged, this, [&mudancas] { ++mudancas; });
    editaDentro(t, b, e);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(b->texto(), QString(e.mostrado));
    if (e.recortado)
        QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(e.recortado));
    QCOMPARE(t.msgs->beeps, e.bipes);
    QVERIFY(t.msgs->shown.isEmpty());
    if (e.mostrado != e.inicio && !(e.inicio.isEmpty() && e.mostrado == b->vazio()))
        QVERIFY(mudancas > 0);
    if (c.registro < 0)
        return;
    const Registro &reg = registros()[c.registro];
    clica(static_cast<RegisterForm *>(f.get())->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    const QString guardado = r.value->text(QString::fromLatin1(c.coluna));
    QCOMPARE(guardado, QString(e.mostrado));
    QVERIFY(!vagaEntreDigitos(guardado));
}

// A phone box of a register (shown, or an extra phone held hidden) left with a place
// empty between two digits, as a number stored so before is shown: Grava and Altera
// refuse it by the box's name, style 16 with a beep, the focus in it when it is
// shown, and nothing is stored. Mended, the number is stored.
void TstCaixasTelefone::vagaRecusadaNaGravacao_data()
{
    QTest::addColumn<int>("caixa");
    QTest::addColumn<bool>("grava");
    QTest::addColumn<QString>("texto");
    for (int c = 0; c < int(std::size(kTodasAsCaixas)); ++c) {
        if (kTodasAsCaixas[c].registro < 0)
            continue;
        const char *caixa = kTodasAsCaixas[c].caixa, *form = kTodasAsCaixas[c].form;
        QTest::addRow("%s %s grava", form, caixa) << c << true << "(11)90_65-4321";
        QTest::addRow("%s %s altera", form, caixa) << c << false << "(11)98760-_321";
        QTest::addRow("%s %s ddd pela metade", form, caixa) << c << true << "(1_)3322-1100";
    }
}

void TstCaixasTelefone::vagaRecusadaNaGravacao()
{
    QFETCH(int, caixa);
    QFETCH(bool, grava);
    QFETCH(QString, texto);
    const CaixaDeFone &c = kTodasAsCaixas[caixa];
    const Registro &reg = registros()[c.registro];
    TestContext t;
    auto f = abreForm<RegisterForm>(t, QString::fromLatin1(c.form));
    QVERIFY(f);
    reg.prepara(t, f.get());
    if (QTest::currentTestFailed())
        return;
    auto *b = f->findChild<MaskedEdit *>(QString::fromLatin1(c.caixa));
    QVERIFY(b);
    escreve(b, texto);
    QCOMPARE(b->texto(), texto);
    QToolButton *botao = grava ? f->CmdGravar : f->CmdAlterar;
    botao->setEnabled(true);
    t.msgs->answer(Resp::Ok);
    clica(botao);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), avisoTelefoneComVaga(QString::fromLatin1(c.nome)));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    if (!c.escondida)
        QVERIFY(b->hasFocus());
    QCOMPARE(b->texto(), texto);
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok());
    QVERIFY(!r.value);
    if (!grava)
        return;
    // Mended, the register is stored with it.
    escreve(b, "(11)98765-4321");
    t.msgs->clear();
    clica(f->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->text(QString::fromLatin1(c.coluna)), QString("(11)98765-4321"));
}

QTEST_MAIN(TstCaixasTelefone)
#include "tst_caixastelefone.moc"
