// The supplier's three extra phones, edited in a small dialog: the register hands
// its three texts in when the dialog opens and takes them back when it closes,
// whichever way it closes. There is no cancel.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TelefonesExtras.h"
#include <QLabel>
#include <QPushButton>

namespace kelmo {

class FrmTelefoneF : public DialogoTelefones {
    Q_OBJECT
public:
    FrmTelefoneF(AppContext &ctx, QWidget *parent);
    QPushButton *CmdLimpar = nullptr;
};

FrmTelefoneF::FrmTelefoneF(AppContext &ctx, QWidget *parent)
    : DialogoTelefones(ctx, parent, QStringLiteral("FrmTelefoneF"), QStringLiteral("Cadatro de Telefones"),
                       {QStringLiteral("TxtTelefoneT1"), QStringLiteral("TxTTelefoneT2"),
                        QStringLiteral("TxtTelefoneT3")})
{
    // Function keys do nothing here; Esc closes.
    setPassFunctionKeys(false);
    setSizeTwips(3300, 1995);
    auto *l = new QLabel(QStringLiteral("Telefone.:"), this);
    l->setObjectName(QStringLiteral("Label10"));
    l->setFont(fonteFixa());
    place(l, 240, 270, 1100, 255);
    for (int i = 0; i < 3; ++i)
        place(caixaTelefone(i), 1380, 240 + i * 360, 1695, 315);
    CmdLimpar = new QPushButton(QStringLiteral("&Limpa"), this);
    CmdLimpar->setObjectName(QStringLiteral("CmdLimpar"));
    CmdLimpar->setAutoDefault(false);
    place(CmdLimpar, 1380, 1380, 1695, 405);
    setTabOrder(caixaTelefone(2), CmdLimpar);
    // Empties the three boxes; the register's phones change only when the dialog closes.
    connect(CmdLimpar, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 3; ++i)
            escreve(caixaTelefone(i), QString());
        caixaTelefone(0)->setFocus();
    });
}

KELMO_FORM(FrmTelefoneF);

} // namespace kelmo

#include "FrmTelefoneF.moc"
