/*
 * Asks for a user's name and password and leaves the answer in the shared state, not in the dialog
 * result. The constructor first sets SenhaGeralOk to "Nao", so a form left early has already
 * answered no. A filled-in name is looked up on Enter and when focus leaves its box; an unknown
 * one closes the form. Enter in the password box checks name and password together, then closes
 * the form whatever the outcome.
 */
#include "sistema/FrmSenhaGeral.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "sistema/Usuarios.h"
#include "sistema/CaixaTexto.h"
#include "ui/patterns/FieldKit.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kelmo {

KELMO_FORM(FrmSenhaGeral);

FrmSenhaGeral::FrmSenhaGeral(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmSenhaGeral"))
{
    setPassFunctionKeys(false);
    setSizeTwips(4470, 1470);
    setCentreOffset(-210);

    // The white frame around the boxes and its shadow.
    auto *sombra = new QFrame(this);
    sombra->setObjectName(QStringLiteral("Shape1"));
    sombra->setStyleSheet(QStringLiteral("background: #808080;"));
    // Both frames are 4170 by 1170 twips, the shadow 60 further right and down; created first, it
    // lies under the white one and shows only as a strip on two sides.
    place(sombra, 180, 180, 4170, 1170);
    auto *moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("Shp"));
    moldura->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
    place(moldura, 120, 120, 4170, 1170);

    auto *lblNome = new QLabel(QStringLiteral("Nome:"), this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    place(lblNome, 240, 330, 720, 285);
    txtNome_ = new QLineEdit(this);
    txtNome_->setObjectName(QStringLiteral("txtNome"));
    limitaDigitacao(txtNome_, 30);
    place(txtNome_, 960, 300, 3180, 315);
    auto *lblSenha = new QLabel(QStringLiteral("Senha:"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    place(lblSenha, 240, 810, 720, 285);
    txtSenha_ = new QLineEdit(this);
    txtSenha_->setObjectName(QStringLiteral("txtSenha"));
    limitaDigitacao(txtSenha_, 6);
    txtSenha_->setEchoMode(QLineEdit::Password);
    place(txtSenha_, 960, 780, 1320, 315);
    setTabOrder(txtNome_, txtSenha_);
    corFoco(txtNome_);
    corFoco(txtSenha_);

    connect(txtNome_, &QLineEdit::textChanged, this, [this] { aplicaNomeProprio(txtNome_); });
    connect(txtSenha_, &QLineEdit::textChanged, this, [this] { aplicaNomeProprio(txtSenha_); });

    ctx.st.SenhaGeralOk = QStringLiteral("Nao");
    // A user already chosen is filled in; showEvent then finds the name box full and starts in the
    // password box.
    if (!ctx.st.UsuarioSelecionado.isEmpty()) {
        txtNome_->setText(ctx.st.UsuarioSelecionado);
        setTabOrder(txtSenha_, txtNome_);
    }
}

void FrmSenhaGeral::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    (txtNome_->text().isEmpty() ? txtNome_ : txtSenha_)->setFocus();
}

void FrmSenhaGeral::fecha()
{
    // Set before reject(): hiding the dialog moves the focus, and nomeSaiu and the refocus in
    // eventFilter test this flag so as not to act on a closing form. reject() serves a right
    // password too, so the dialog result does not tell success from refusal.
    fechando_ = true;
    reject();
}

bool FrmSenhaGeral::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed || (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter))
        return false;
    if (txtNome_->hasFocus() && !txtNome_->text().isEmpty()) {
        nomeEnter();
        return true;
    }
    if (txtSenha_->hasFocus() && !txtSenha_->text().isEmpty()) {
        senhaEnter();
        return true;
    }
    return true; // Enter in an empty box stays there
}

bool FrmSenhaGeral::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == txtNome_ && saiuDentro(ev))
        depois([this] { nomeSaiu(); });
    // The password box does not keep the focus while the name is empty. fechando_ is tested when
    // the lambda runs, since the form may have begun to close by then.
    if (obj == txtSenha_ && ev->type() == QEvent::FocusIn && txtNome_->text().isEmpty())
        depois([this] { if (!fechando_) txtNome_->setFocus(); });
    return FormBase::eventFilter(obj, ev);
}

void FrmSenhaGeral::recusaNome()
{
    msg(ctx(), 16, QStringLiteral("Nome de usuário inválido."));
    ctx().st.SenhaGeralOk = QStringLiteral("Nao");
    fecha();
}

void FrmSenhaGeral::nomeEnter()
{
    // erro separates a failed search from a name not found: after a failure the form stays open,
    // and only a name really missing is refused.
    bool erro = false;
    if (buscaUsuario(ctx(), txtNome_->text(), &erro))
        txtSenha_->setFocus();
    else if (!erro)
        recusaNome();
}

void FrmSenhaGeral::nomeSaiu()
{
    if (fechando_ || !isVisible() || txtNome_->text().isEmpty())
        return;
    bool erro = false;
    if (!buscaUsuario(ctx(), txtNome_->text(), &erro) && !erro)
        recusaNome();
}

void FrmSenhaGeral::senhaEnter()
{
    if (!confereSenhaGeral(ctx(), txtNome_->text(), txtSenha_->text()))
        msg(ctx(), 16, QStringLiteral("Senha inválida."));
    fecha();
}

} // namespace kelmo
