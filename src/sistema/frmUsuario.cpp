/*
 * Runs the user register as a small state machine over one window. Typing or looking up a name
 * decides whether the buttons offer a new record or a change to an existing one; Gravar, Alterar
 * and Excluir then each need several presses, with incluindo_, verificandoSenha_, alterando_ and
 * excluindo_ recording the stage. Leaving the password box, or pressing Enter in it, has regras_
 * check the current password, and the commands ask afterwards whether the name counts as verified.
 * limpaUsuario is the way back to the start from each of these stages. The rules themselves and
 * the writes belong to CadastroUsuarios; this form reacts to the Recusa it returns.
 */
#include "sistema/frmUsuario.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include "platform/MessageService.h"
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(frmUsuario);

namespace {
const char *kNivelVazio = "O campo referente ao nível de acesso do usuário não deve ser vazio.";

// The two layouts: compact (password row hidden) and expanded. Heights of the
// window's inner area.
constexpr int AlturaCompacta = 3810, AlturaExpandida = 4410;
// Shared by both layouts. mostraSenhas takes 120 off it: a frame of 6375 - 120 = 6255 placed at 60
// leaves a margin of 60 on each side.
constexpr int Largura = 6375;
}

// The form passes itself to regras_ as the owner, so an alteration or deletion whose commit stayed
// unknown is kept with this window and settled at its next write.
frmUsuario::frmUsuario(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("frmUsuario"), QStringLiteral("Cadastro de Usuários")), regras_(ctx, this)
{
    setPassKeysWithModifiers(true);
    setSizeTwips(Largura, AlturaCompacta);

    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::TypeWriter);
    setFont(fixa);

    shape1_ = new QFrame(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setFrameShape(QFrame::Box);
    // The frame is decoration around the boxes; mouse events pass through it to what lies beneath.
    shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto rotulo = [this](const QString &texto, const char *nome, int left, int top, int width) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromUtf8(nome));
        place(l, left, top, width, 285);
        return l;
    };
    // Builds one input box with its length limit: 30 for the name, 1 for the level, 6 for each
    // password. corFoco is applied to each of them as well.
    auto caixa = [this](const char *nome, int max, int left, int top, int width, bool senha) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(nome));
        limitaDigitacao(e, max);
        if (senha)
            e->setEchoMode(QLineEdit::Password);
        place(e, left, top, width, 315);
        corFoco(e);
        return e;
    };
    rotulo(QStringLiteral("Nome...:"), "lblNome", 180, 315, 1000);
    txtNome_ = caixa("txtNome", 30, 1200, 300, 3680, false);
    // Picture buttons, the caption under the picture, as on the other registers.
    auto botao = [this](const QString &texto, const char *nome, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromUtf8(nome));
        b->setText(texto);
        b->setIcon(style()->standardIcon(icone));
        b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        // A tool button by default takes focus by Tab but not by a click. With StrongFocus,
        // pressing one with the mouse first takes the focus from the current box, so the FocusOut
        // steps in eventFilter have run before the clicked handler reads their results.
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    cmdPesqNome_ = botao(QString(), "CmdPesqNome", QStyle::SP_FileDialogContentsView);
    place(cmdPesqNome_, 5000, 285, 405, 345);
    rotulo(QStringLiteral("Nível..:"), "lblNivel", 180, 735, 1000);
    txtNivel_ = caixa("txtNivel", 1, 1200, 720, 255, false);

    auto *shape2 = new QFrame(this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setStyleSheet(QStringLiteral("background: #808080;"));
    shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(shape2, 1200, 1320, 3680, 735);
    QFont negrito = font();
    negrito.setBold(true);
    auto legenda = [&](const QString &texto, const char *nome, int top) {
        QLabel *l = rotulo(texto, nome, 1320, top, 3400);
        l->setFont(negrito);
        l->setStyleSheet(QStringLiteral("color: white;"));
        return l;
    };
    QLabel *lblAG = legenda(QStringLiteral("1 - Acesso Geral "), "lblAG", 1425);
    QLabel *lblAGU = legenda(QStringLiteral("6 - Caixa"), "lblAGU", 1710);

    lblSenha_ = rotulo(QStringLiteral("Senha..:"), "lblSenha", 180, 2535, 1600);
    txtSenha_ = caixa("txtSenha", 6, 1200, 2520, 1095, true);
    lblConfSenha_ = rotulo(QStringLiteral("Confirma Senha:"), "lblConfSenha", 2880, 2535, 1800);
    txtConfSenha_ = caixa("txtConfSenha", 6, 4680, 2520, 1095, true);

    cmdGravar_ = botao(QStringLiteral("&Gravar"), "CmdGravar", QStyle::SP_DialogSaveButton);
    cmdAlterar_ = botao(QStringLiteral("&Alterar"), "CmdAlterar", QStyle::SP_BrowserReload);
    cmdExcluir_ = botao(QStringLiteral("&Excluir"), "CmdExcluir", QStyle::SP_TrashIcon);
    cmdLimpar_ = botao(QStringLiteral("&Limpar"), "CmdLimpar", QStyle::SP_DialogResetButton);
    cmdFechar_ = botao(QStringLiteral("&Fechar"), "CmdFechar", QStyle::SP_DialogCloseButton);
    // Five buttons of 855 at a step of 1320: they start at 120, 1440, 2760, 4080 and 5400, the
    // last ending at 6255.
    int left = 120;
    for (QToolButton *b : {cmdGravar_, cmdAlterar_, cmdExcluir_, cmdLimpar_, cmdFechar_}) {
        place(b, left, 2880, 855, 855);
        left += 1320;
    }

    // Enter moves along this chain too, through focusNextChild. Hidden and disabled widgets are
    // passed over, so in the compact layout Enter in the level box goes straight to the first
    // enabled command.
    setTabOrder(txtNome_, txtNivel_);
    setTabOrder(txtNivel_, txtSenha_);
    setTabOrder(txtSenha_, txtConfSenha_);
    setTabOrder(txtConfSenha_, cmdGravar_);
    setTabOrder(cmdGravar_, cmdAlterar_);
    setTabOrder(cmdAlterar_, cmdExcluir_);
    setTabOrder(cmdExcluir_, cmdLimpar_);
    setTabOrder(cmdLimpar_, cmdFechar_);
    setTabOrder(cmdFechar_, cmdPesqNome_);

    setDica(this, QStringLiteral("Tela de Cadastro de Usuarios."));
    setDica(txtNome_, QStringLiteral("Digite aqui o nome do usuario."));
    setDica(txtNivel_, QStringLiteral("Digite aqui o nivel do usuario."));
    setDica(txtSenha_, QStringLiteral("Digite aqui a senha do usuario."));
    setDica(txtConfSenha_, QStringLiteral("Digite aqui a confirmação da usuario."));
    setDica(lblAG, QStringLiteral("Digite <1> no campo de nível para Acesso Geral."));
    setDica(lblAGU, QStringLiteral("Digite <2> no nível para Acesso Geral menos Cadastro de Usuários."));
    setDica(cmdPesqNome_, QStringLiteral("Abre uma pesquisa de usuarios existentes."));
    setDica(cmdGravar_, QStringLiteral("Grava o registro em evidência na tela."));
    setDica(cmdAlterar_, QStringLiteral("Grava as alterações feitas no registro em evidência."));
    setDica(cmdExcluir_, QStringLiteral("Exclui o registro em evidência na tela."));
    setDica(cmdLimpar_, QStringLiteral("Limpa todos os campos."));
    setDica(cmdFechar_, QStringLiteral("Fecha a tela atual."));

    // A blank into an empty box is not entered, typed or pasted.
    for (QLineEdit *e : {txtNome_, txtNivel_, txtSenha_, txtConfSenha_})
        semBrancoInicial(e);

    // textChanged also fires for setText and clear, so nomeMudou and nivelMudou run when the code
    // fills the boxes, not just when the user types.
    connect(txtNome_, &QLineEdit::textChanged, this, &frmUsuario::nomeMudou);
    connect(txtNivel_, &QLineEdit::textChanged, this, &frmUsuario::nivelMudou);
    connect(cmdGravar_, &QToolButton::clicked, this, &frmUsuario::gravar);
    connect(cmdAlterar_, &QToolButton::clicked, this, &frmUsuario::alterar);
    connect(cmdExcluir_, &QToolButton::clicked, this, &frmUsuario::excluir);
    connect(cmdLimpar_, &QToolButton::clicked, this, &frmUsuario::limpaUsuario);
    connect(cmdFechar_, &QToolButton::clicked, this, &QDialog::reject);
    connect(cmdPesqNome_, &QToolButton::clicked, this, &frmUsuario::pesquisa);

    // Puts the window in the starting state that limpaUsuario returns to later.
    mostraSenhas(false);
    botoesInclusao();
}

void frmUsuario::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    txtNome_->setFocus();
}

bool frmUsuario::senhaConferida() const
{
    // Once editing is unlocked the name box may hold a new name, so the question is asked for
    // nomeAnterior_, the name the password was checked for.
    return regras_.conferido(nomeAnterior_.isEmpty() ? txtNome_->text() : nomeAnterior_);
}

bool frmUsuario::senhasVisiveis() const
{
    // isHidden reports what setVisible asked of the box itself. isVisible would also be false
    // while the window is not yet on the screen.
    return !txtSenha_->isHidden();
}

// ---- layouts and button sets -------------------------------------------------

void frmUsuario::botoesInclusao()
{
    // The set for a name not in the table: storing is the one command open. nomeMudou enables
    // cmdLimpar_ again afterwards when there is text to clear.
    cmdGravar_->setEnabled(true);
    cmdAlterar_->setEnabled(false);
    cmdExcluir_->setEnabled(false);
    cmdLimpar_->setEnabled(false);
}

void frmUsuario::botoesAlteracao()
{
    // The set for a name that exists. Storing is closed, so the record can be altered or deleted
    // but not added a second time.
    cmdGravar_->setEnabled(false);
    cmdAlterar_->setEnabled(true);
    cmdExcluir_->setEnabled(true);
    cmdLimpar_->setEnabled(true);
}

void frmUsuario::mostraSenhas(bool mostra)
{
    setFixedHeight(tw(mostra ? AlturaExpandida : AlturaCompacta));
    place(shape1_, 60, 120, Largura - 120, mostra ? 2895 : 2295);
    setMensagemGeometry(60, mostra ? 3120 : 2520, Largura - 120, 300);
    const int topoBotoes = mostra ? 3480 : 2880;
    for (QToolButton *b : {cmdGravar_, cmdAlterar_, cmdExcluir_, cmdLimpar_, cmdFechar_})
        b->move(b->x(), tw(topoBotoes));
    for (QWidget *w : {static_cast<QWidget *>(lblSenha_), static_cast<QWidget *>(txtSenha_),
                       static_cast<QWidget *>(lblConfSenha_), static_cast<QWidget *>(txtConfSenha_)})
        w->setVisible(mostra);
}

void frmUsuario::mostraSenhaNova(bool nova)
{
    // The longer caption needs more room, so the box moves right with it; its vertical position is
    // kept.
    lblSenha_->setText(nova ? QStringLiteral("Senha Nova..:") : QStringLiteral("Senha..:"));
    txtSenha_->move(tw(nova ? 1800 : 1320), txtSenha_->y());
}

// Returns to an empty compact form. The order matters: flags and nomeAnterior_ are reset before
// the boxes are cleared, because clearing the name runs nomeMudou, which behaves differently while
// nomeAnterior_ is set.
void frmUsuario::limpaUsuario()
{
    txtNome_->setEnabled(true);
    txtNivel_->setEnabled(true);
    incluindo_ = verificandoSenha_ = senhaConfirmada_ = alterando_ = excluindo_ = false;
    // nomeAnterior_ is filled only at the stage that shows the new-password caption, so it also
    // tells whether that caption has to be put back.
    if (!nomeAnterior_.isEmpty()) {
        mostraSenhaNova(false);
        nomeAnterior_.clear();
    }
    txtNome_->clear();
    txtNivel_->clear();
    // Cleared before mostraSenhas hides the boxes: an empty password box that loses the focus
    // starts no check.
    txtSenha_->clear();
    txtConfSenha_->clear();
    // Called explicitly because nomeMudou forgets the verification only when the name's text
    // really changes.
    regras_.esquece();
    botoesInclusao();
    mostraSenhas(false);
    txtNome_->setFocus();
}

// ---- boxes ---------------------------------------------------------------------

void frmUsuario::nomeMudou()
{
    if (aplicaNomeProprio(txtNome_))
        return;
    // A verified password belongs to the name it was verified for.
    if (nomeAnterior_.isEmpty())
        regras_.esquece();
    if (txtNome_->text().isEmpty()) {
        cmdLimpar_->setEnabled(false);
        return;
    }
    // While a user is being altered, the name typed is the new one. Looking it up then would load
    // another user's level and switch the buttons in the middle of the alteration.
    if (nomeAnterior_.isEmpty()) {
        if (std::optional<QString> nivel = regras_.nivel(txtNome_->text())) {
            txtNivel_->setText(*nivel);
            botoesAlteracao();
        } else {
            txtNivel_->clear();
            botoesInclusao();
        }
    }
    // Comes after the lookup because botoesInclusao has just disabled this button.
    cmdLimpar_->setEnabled(true);
}

void frmUsuario::nivelMudou()
{
    // Keeps a single digit and clears anything else. clear fires this slot once more with empty
    // text, which passes the test and ends there.
    const QString t = txtNivel_->text();
    if (!t.isEmpty() && !(t.size() == 1 && t[0].isDigit()))
        txtNivel_->clear();
}

// The enter functions return true when they have dealt with the focus themselves, which stops
// teclaFormulario from moving on. Here an empty name turns Enter into the lookup.
bool frmUsuario::enterNome()
{
    if (txtNome_->text().isEmpty()) {
        abrePesquisa();
        return true;
    }
    if (std::optional<QString> nivel = regras_.nivel(txtNome_->text()))
        txtNivel_->setText(*nivel);
    return false;
}

// Refuses 7, 8 and 9 at once, while the user is still in the box. What passes here is tested again
// by nivelValido when the row is built.
bool frmUsuario::enterNivel()
{
    const QString t = txtNivel_->text();
    if (t.size() == 1 && t[0].isDigit() && t[0] > u'6') {
        msg(ctx(), 64, textoNivelInexistente());
        txtNivel_->clear();
        txtNivel_->setFocus();
        return true;
    }
    return false;
}

// The outcome of the check is not announced here. A wrong password is reported when the focus
// enters the confirmation box, in confirmacaoEntrou, or when the command is pressed again.
bool frmUsuario::enterSenha()
{
    if (txtSenha_->text().isEmpty()) {
        msg(ctx(), 64, QStringLiteral("Este campo não pode ficar vazio."));
        txtSenha_->setFocus();
        return true;
    }
    if (verificandoSenha_)
        confereSenhaDigitada();
    return false;
}

// An empty or differing confirmation drops the whole operation through limpaUsuario, not just this
// box, so the user starts again from the name.
bool frmUsuario::enterConfirmacao()
{
    if (txtConfSenha_->text().isEmpty()) {
        msg(ctx(), 64, QStringLiteral("Este campo não pode ser vazio."));
        limpaUsuario();
        return true;
    }
    if (txtConfSenha_->text() == txtSenha_->text()) {
        senhaConfirmada_ = true;
        return false;
    }
    msg(ctx(), 64, QStringLiteral("A confirmação da senha não confere."));
    limpaUsuario();
    return true;
}

// The result of the check is not used here because regras_ remembers it; senhaConferida asks for
// it later, under the same choice of name.
void frmUsuario::confereSenhaDigitada()
{
    const QString nome = nomeAnterior_.isEmpty() ? txtNome_->text() : nomeAnterior_;
    regras_.confereSenha(nome, txtSenha_->text());
}

// The message comes first, while the form still shows the user concerned; the reset then ends the
// operation.
void frmUsuario::recusaSenhaNaoConfere()
{
    msg(ctx(), 16, QString::fromUtf8(TextoUsuario::NaoConfere));
    limpaUsuario();
    botoesInclusao();
}

void frmUsuario::confirmacaoEntrou()
{
    // The call was deferred by the event filter, so the focus may have gone elsewhere meanwhile;
    // in that case there is nothing to check.
    if (!txtConfSenha_->hasFocus())
        return;
    if (txtSenha_->text().isEmpty()) {
        msg(ctx(), 64, QStringLiteral("O campo referente a senha não deve ficar vazia."));
        txtConfSenha_->setFocus();
    } else if (verificandoSenha_ && !senhaConferida()) {
        recusaSenhaNaoConfere();
    }
}

bool frmUsuario::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed)
        return false;
    QLineEdit *box = nullptr;
    for (QLineEdit *b : {txtNome_, txtNivel_, txtSenha_, txtConfSenha_})
        if (b->hasFocus())
            box = b;
    // Enter on a button or on no box at all is left to the other handlers.
    if (!box)
        return false;
    if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
        return false;
    // The box's own Enter action; where it placed the focus itself, Enter stops there.
    bool focoPosto = false;
    if (box == txtNome_)
        focoPosto = enterNome();
    else if (box == txtNivel_)
        focoPosto = enterNivel();
    else if (box == txtSenha_)
        focoPosto = enterSenha();
    else
        focoPosto = enterConfirmacao();
    // Moves on only if the action left the focus where it was. After a reset or a refusal the
    // focus has been placed on purpose, and stepping on would leave the box the user has to fill.
    if (!focoPosto && box->hasFocus())
        focusNextChild();
    return true;
}

bool frmUsuario::eventFilter(QObject *obj, QEvent *ev)
{
    // Skipped for a new user, whose password has nothing to be compared with. While alterando_ is
    // set the box holds the new password, which is checked against the old name; a mismatch is
    // harmless there, as confereSenha leaves the earlier verification in place.
    if (obj == txtSenha_ && ev->type() == QEvent::FocusOut && !incluindo_ && !txtSenha_->text().isEmpty())
        confereSenhaDigitada();
    // Only a real entry into the box checks: the window taking the focus back when
    // a message box closes would bring that message up again and again.
    if (obj == txtConfSenha_ && ev->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(ev)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            depois([this] { confirmacaoEntrou(); });
    }
    // Worked out again each time the box is left, so a user who clicks Gravar without pressing
    // Enter is covered as well. gravar relies on this flag.
    if (obj == txtConfSenha_ && ev->type() == QEvent::FocusOut)
        senhaConfirmada_ = !txtConfSenha_->text().isEmpty() && txtConfSenha_->text() == txtSenha_->text();
    return FormBase::eventFilter(obj, ev);
}

// ---- lookup --------------------------------------------------------------------

void frmUsuario::abrePesquisa()
{
    // The form is emptied and UsuarioSelecionado cleared before the lookup opens, so a name from
    // an earlier use cannot be mistaken for a new choice. If nothing is chosen, the form stays
    // empty.
    limpaUsuario();
    ctx().st.UsuarioSelecionado.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaUsuario"));
    const QString escolhido = ctx().st.UsuarioSelecionado;
    if (escolhido.isEmpty())
        return;
    // Setting the text runs nomeMudou first. The lookup after it therefore uses the text as the
    // box then holds it, not `escolhido`.
    txtNome_->setText(escolhido);
    if (std::optional<QString> nivel = regras_.nivel(txtNome_->text())) {
        txtNivel_->setText(*nivel);
        botoesAlteracao();
    } else {
        botoesInclusao();
    }
}

void frmUsuario::pesquisa()
{
    abrePesquisa();
}

// ---- commands ------------------------------------------------------------------

void frmUsuario::gravar()
{
    // Takes two presses. The first opens the password row and sets incluindo_; the second stores
    // the user. Name and level are tested on both, since they stay editable in between.
    if (txtNome_->text().isEmpty()) {
        msg(ctx(), 64, QString::fromUtf8(TextoUsuario::NomeVazio));
        txtNome_->setFocus();
        return;
    }
    if (txtNivel_->text().isEmpty()) {
        msg(ctx(), 64, QString::fromUtf8(kNivelVazio));
        txtNivel_->setFocus();
        return;
    }
    if (!incluindo_) {
        msg(ctx(), 64, QStringLiteral("Agora digite a senha, confirme-a e grave o novo usuário."));
        mostraSenhas(true);
        cmdGravar_->setEnabled(true);
        cmdLimpar_->setEnabled(true);
        // Set before the focus enters the password box, so leaving that box does not start a check
        // against the database.
        incluindo_ = true;
        txtSenha_->setFocus();
        return;
    }
    if (txtSenha_->text().isEmpty()) {
        msg(ctx(), 64, QString::fromUtf8(TextoUsuario::SenhaVazia));
        txtSenha_->clear();
        txtSenha_->setFocus();
        return;
    }
    // The flag comes from enterConfirmacao or from leaving the confirmation box. grava compares
    // the two passwords again before writing.
    if (!senhaConfirmada_) {
        msg(ctx(), 64, QString::fromUtf8(TextoUsuario::Confirmacao));
        limpaUsuario();
        return;
    }
    using R = CadastroUsuarios::Recusa;
    // A stored user and a differing confirmation both empty the form. A bad level clears just that
    // box, and other results, such as a database error, keep what was typed for another try.
    switch (regras_.grava(txtNome_->text(), txtNivel_->text(), txtSenha_->text(), txtConfSenha_->text())) {
    case R::Nenhuma:
    case R::Confirmacao:
        limpaUsuario();
        break;
    case R::Nivel:
        txtNivel_->clear();
        txtNivel_->setFocus();
        break;
    default:
        break;
    }
}

// Takes three presses: the first asks for the current password, the second verifies it and unlocks
// the fields, the third stores. The stages are tested from last to first, each by its own flag.
void frmUsuario::alterar()
{
    if (txtNome_->text().isEmpty()) {
        msg(ctx(), 64, QString::fromUtf8(TextoUsuario::NomeVazio));
        txtNome_->setFocus();
        return;
    }
    if (txtNivel_->text().isEmpty()) {
        msg(ctx(), 64, QString::fromUtf8(kNivelVazio));
        txtNivel_->setFocus();
        return;
    }
    using R = CadastroUsuarios::Recusa;
    if (alterando_) {
        // nomeAnterior_ finds the record, the boxes give its new contents. A new password is
        // required even when just the name or level changes, because linhaDoUsuario refuses an
        // empty one.
        switch (regras_.altera(nomeAnterior_, txtNome_->text(), txtNivel_->text(), txtSenha_->text(),
                               txtConfSenha_->text())) {
        case R::Nenhuma:
        case R::NaoConferida:
            limpaUsuario();
            break;
        case R::Nivel:
            txtNivel_->clear();
            txtNivel_->setFocus();
            break;
        // The boxes keep their contents: the verification still holds, so the user can type level
        // 1 and press again.
        case R::UltimoNivel1:
            txtNivel_->setFocus();
            break;
        case R::Senha:
        case R::Confirmacao:
            txtSenha_->clear();
            txtConfSenha_->clear();
            txtSenha_->setFocus();
            break;
        // After a database error the form stays as it is. Pressing again with the same contents
        // gives escreve the same key, by which an earlier try of unknown outcome can be
        // recognised.
        default:
            break;
        }
        return;
    }
    if (verificandoSenha_) {
        if (txtSenha_->text().isEmpty()) {
            msg(ctx(), 64, QString::fromUtf8(TextoUsuario::SenhaVazia));
            txtSenha_->clear();
            txtSenha_->setFocus();
            return;
        }
        // Compared directly, without senhaConfirmada_, so the texts as they are now decide.
        if (txtConfSenha_->text() != txtSenha_->text()) {
            msg(ctx(), 64, QString::fromUtf8(TextoUsuario::Confirmacao));
            limpaUsuario();
            return;
        }
        // Editing is unlocked only for the user whose password was verified.
        if (!senhaConferida()) {
            recusaSenhaNaoConfere();
            return;
        }
        msg(ctx(), 64, QStringLiteral("Agora faça as alterações desejadas."));
        verificandoSenha_ = false;
        alterando_ = true;
        txtNome_->setEnabled(true);
        txtNivel_->setEnabled(true);
        // From here on nomeMudou neither forgets the verification nor looks names up, so the name
        // can be edited freely while the old one still identifies the record.
        nomeAnterior_ = txtNome_->text();
        // The current password has done its work; the same two boxes now take the new one.
        txtSenha_->clear();
        txtConfSenha_->clear();
        mostraSenhaNova(true);
        txtNome_->setFocus();
        return;
    }
    msg(ctx(), 64, QStringLiteral("Agora siga as intruções abaixo:") + QString(23, u' ')
                       + QStringLiteral("\n\r    1. Digite a senha atual deste usuário."
                                        "\n\r    2. Confirme-a redigitando no campo."
                                        "\n\r    3. Pressione o botão alterar."));
    mostraSenhas(true);
    botoesAlteracao();
    // Name and level are locked while the password is being checked: a change of name would make
    // nomeMudou drop the verification.
    txtNome_->setEnabled(false);
    txtNivel_->setEnabled(false);
    cmdAlterar_->setEnabled(true);
    cmdLimpar_->setEnabled(true);
    verificandoSenha_ = true;
    txtSenha_->setFocus();
    // Must follow botoesAlteracao, which enables it. An alteration in progress cannot be turned
    // into a deletion.
    cmdExcluir_->setEnabled(false);
}

// The first press opens the password row, the second deletes after a question. The password goes
// through the same checks as in alterar, because verificandoSenha_ is set here too.
void frmUsuario::excluir()
{
    if (!excluindo_) {
        msg(ctx(), 64, QStringLiteral("Agora digite a senha, confirme-a e pressione excluir novamente para "
                                      "eliminar o re gistro atual."));
        mostraSenhas(true);
        verificandoSenha_ = true;
        cmdLimpar_->setEnabled(true);
        excluindo_ = true;
        txtSenha_->setFocus();
        // Closed so that the stage flags of alterar and excluir do not mix.
        cmdAlterar_->setEnabled(false);
        return;
    }
    // The name box stays open during a deletion. Changing the name makes nomeMudou forget the
    // verification, so the password of one user does not reach this point for another.
    if (!senhaConferida()) {
        recusaSenhaNaoConfere();
        return;
    }
    if (msg(ctx(), 36, QStringLiteral("Elimina o registro atual?")) != Resp::Yes)
        return;
    using R = CadastroUsuarios::Recusa;
    const R r = regras_.exclui(txtNome_->text());
    // Refusals such as the last level-1 user or the logged-in user also empty the form. A database
    // error alone keeps it, so that the same deletion can be tried again.
    if (r != R::Erro)
        limpaUsuario();
}

} // namespace kelmo
