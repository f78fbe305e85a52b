/*
 * Lays out three labelled phone boxes and a close button on the shared phones dialog, which
 * supplies the boxes. A free function hands the caller's list to the shared editor together with
 * this form's name and returns the resulting list.
 */
#include "finance/bancos/FrmTelefonesAgencia.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/JanelaDeCima.h"
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

FrmTelefonesAgencia::FrmTelefonesAgencia(AppContext &ctx, QWidget *parent)
    : DialogoTelefones(ctx, parent, QStringLiteral("FrmTelefonesAgencia"), QStringLiteral("Outros Telefones"),
                       {QStringLiteral("TxtTelefone1"), QStringLiteral("TxtTelefone2"),
                        QStringLiteral("TxtTelefone3")})
{
    setSizeTwips(3960, 1980);
    // No status strip of its own: the hints go into the agency form's, the window
    // that opens it.
    usaMensagemDe(parent ? parent : janelaParaNova());
    // Addresses of the members, so that the loop can fill each one; the order ties box index 0 to
    // TxtTelefone1.
    MaskedEdit **caixas[] = {&TxtTelefone1, &TxtTelefone2, &TxtTelefone3};
    for (int i = 0; i < 3; ++i) {
        // Rows are 390 twips apart: tops at 180, 570 and 960.
        const int top = 180 + i * 390;
        auto *l = new QLabel(QStringLiteral("Telefone %1..:").arg(i + 1), this);
        l->setObjectName(QStringLiteral("LblTelefone%1").arg(i + 1));
        l->setFont(fonteFixa());
        place(l, 240, top + 30, 1500, 255);
        MaskedEdit *m = caixaTelefone(i);
        place(m, 1800, top, 1800, 315);
        setDica(m, QStringLiteral("Digite aqui o número de telefone da agência"));
        *caixas[i] = m;
    }
    auto *fechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fecha"), this);
    fechar->setObjectName(QStringLiteral("CmdFechar"));
    // An auto-default button in a QDialog is pressed by Enter, so Enter in a phone box could close
    // the window.
    fechar->setAutoDefault(false);
    place(fechar, 2400, 1410, 1200, 405);
    setDica(fechar, QStringLiteral("Fecha a janela atual."));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Must follow the loop, since TxtTelefone3 is null until then.
    setTabOrder(TxtTelefone3, fechar);
}

QStringList editaTelefonesAgencia(AppContext &ctx, const QStringList &telefones)
{
    return editaTelefones(ctx, QStringLiteral("FrmTelefonesAgencia"), telefones);
}

KELMO_FORM(FrmTelefonesAgencia);

} // namespace kelmo
