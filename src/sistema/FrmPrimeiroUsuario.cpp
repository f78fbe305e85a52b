/*
 * Takes a name and a password typed twice, and stores them through gravaPrimeiroUsuario. The
 * dialog is accepted when that succeeds or when another user turns out to exist already; otherwise
 * it stays open for a new try. The button and Enter in the last box both lead to gravar.
 */
#include "sistema/FrmPrimeiroUsuario.h"
#include "core/AppContext.h"
#include "sistema/Usuarios.h"
#include "sistema/CaixaTexto.h"
#include "ui/patterns/FieldKit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelmo {

KELMO_FORM(FrmPrimeiroUsuario);

FrmPrimeiroUsuario::FrmPrimeiroUsuario(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmPrimeiroUsuario"), QStringLiteral("Cadastro do Primeiro Usuário"))
{
    setPassFunctionKeys(false);
    setSizeTwips(5640, 2880);

    auto *aviso = new QLabel(QStringLiteral("Nenhum usuário está cadastrado. Cadastre o primeiro usuário do "
                                            "sistema, com nível 1 - Acesso Geral."), this);
    aviso->setObjectName(QStringLiteral("LblAviso"));
    aviso->setWordWrap(true);
    place(aviso, 120, 120, 5400, 600);

    // Makes one row, with the label 15 twips lower than its box; senha hides what is typed.
    auto linha = [this](const QString &legenda, const QString &nome, int top, int largura, int max, bool senha) {
        auto *l = new QLabel(legenda, this);
        place(l, 120, top + 15, 1800, 285);
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        limitaDigitacao(e, max);
        if (senha)
            e->setEchoMode(QLineEdit::Password);
        place(e, 1920, top, largura, 300);
        corFoco(e);
        return e;
    };
    txtNome_ = linha(QStringLiteral("Nome:"), QStringLiteral("txtNome"), 840, 3600, 30, false);
    txtSenha_ = linha(QStringLiteral("Senha:"), QStringLiteral("txtSenha"), 1260, 1320, 6, true);
    txtConfSenha_ = linha(QStringLiteral("Confirma Senha:"), QStringLiteral("txtConfSenha"), 1680, 1320, 6, true);
    cmdGravar_ = new QPushButton(QStringLiteral("&Gravar"), this);
    cmdGravar_->setObjectName(QStringLiteral("CmdGravar"));
    place(cmdGravar_, 2160, 2220, 1320, 480);
    connect(cmdGravar_, &QPushButton::clicked, this, &FrmPrimeiroUsuario::gravar);
    connect(txtNome_, &QLineEdit::textChanged, this, [this] { aplicaNomeProprio(txtNome_); });
}

void FrmPrimeiroUsuario::gravar()
{
    if (gravaPrimeiroUsuario(ctx(), txtNome_->text(), txtSenha_->text(), txtConfSenha_->text())) {
        accept();
        return;
    }
    // Another workstation may have stored the first user meanwhile.
    if (!txtNome_->text().trimmed().isEmpty() && !txtSenha_->text().isEmpty()
        && txtSenha_->text() == txtConfSenha_->text() && !semUsuarios(ctx())) {
        // The input was complete and the two passwords matched, and the table is no longer empty,
        // so a first user is no longer needed and the dialog can end.
        accept();
        return;
    }
    // Both passwords must be typed again, while the name is kept. The focus goes to the name only
    // if it is blank.
    txtSenha_->clear();
    txtConfSenha_->clear();
    (txtNome_->text().trimmed().isEmpty() ? txtNome_ : txtSenha_)->setFocus();
}

bool FrmPrimeiroUsuario::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    // In the other boxes Enter is not taken here, so saving waits for the confirmation.
    if (pressed && (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) && txtConfSenha_->hasFocus()) {
        gravar();
        return true;
    }
    return false;
}

} // namespace kelmo
