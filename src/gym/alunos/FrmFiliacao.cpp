/*
 * Edits a member's father's and mother's names in a small modal dialog. The opening function
 * copies the caller's two strings into the form's public fields, the first show moves them into
 * the boxes, and closing reads the boxes back and emits them in a signal that writes the caller's
 * strings. The form's fields are thus only a relay between the caller and the boxes.
 */
#include "gym/alunos/FrmFiliacao.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

FrmFiliacao::FrmFiliacao(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmFiliacao"), QStringLiteral("Dados Filiação"))
{
    setSizeTwips(7155, 1200);
    auto *lblPai = new QLabel(QStringLiteral("Pai.......:"), this);
    lblPai->setObjectName(QStringLiteral("LblPai"));
    auto *lblMae = new QLabel(QStringLiteral("Mãe.......:"), this);
    lblMae->setObjectName(QStringLiteral("LblMae"));
    TxtPai = new QLineEdit(this);
    TxtPai->setObjectName(QStringLiteral("TxtPai"));
    TxtMae = new QLineEdit(this);
    TxtMae->setObjectName(QStringLiteral("TxtMae"));
    for (QWidget *w : {static_cast<QWidget *>(lblPai), static_cast<QWidget *>(lblMae),
                       static_cast<QWidget *>(TxtPai), static_cast<QWidget *>(TxtMae)})
        w->setFont(fonteFixa());
    place(lblPai, 120, 210, 1215, 255);
    place(TxtPai, 1380, 180, 4500, 315);
    place(lblMae, 120, 690, 1215, 255);
    place(TxtMae, 1380, 660, 4500, 315);
    CmdLimpar = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("&Limpa"), this);
    CmdLimpar->setObjectName(QStringLiteral("CmdLimpar"));
    place(CmdLimpar, 6000, 180, 1035, 795);
    setTabOrder(TxtPai, TxtMae);
    setTabOrder(TxtMae, CmdLimpar);

    for (QLineEdit *b : {TxtPai, TxtMae}) {
        limitaDigitacao(b, 40);
        corFoco(b);
        semBrancoInicial(b);
        nomeProprioAoDigitar(b);
    }
    // Enter moves on even from an empty box, so a member with only the mother's name can be filled
    // in by keyboard.
    aoEnter(TxtPai, [this] { TxtMae->setFocus(); });
    aoEnter(TxtMae, [this] { close(); });
    // Clearing empties only the boxes; Pai and Mae follow when the dialog closes, so clearing and
    // then closing hands back two empty names.
    connect(CmdLimpar, &QPushButton::clicked, this, [this] {
        TxtPai->clear();
        TxtMae->clear();
        TxtPai->setFocus();
    });
}

void FrmFiliacao::showEvent(QShowEvent *ev)
{
    // Only the first show loads the boxes; a later show event would otherwise overwrite names
    // already typed.
    if (!carregado_) {
        carregado_ = true;
        escreve(TxtPai, Pai);
        escreve(TxtMae, Mae);
        TxtPai->setFocus();
    }
    FormBase::showEvent(ev);
}

void FrmFiliacao::done(int r)
{
    // Whichever way it closes, the names go back.
    Pai = TxtPai->text();
    Mae = TxtMae->text();
    // Emitted before the base class finishes the dialog, so a listener has the names by the time
    // the closing completes.
    emit fechado(Pai, Mae);
    FormBase::done(r);
}

void editaFiliacao(AppContext &ctx, QString &pai, QString &mae)
{
    // The fields must be set before the first show event, which reads them.
    ctx.nav().showModal(QStringLiteral("FrmFiliacao"), [&](QWidget *w) {
        auto *f = qobject_cast<FrmFiliacao *>(w);
        if (!f)
            return;
        f->Pai = pai;
        f->Mae = mae;
        // The caller's strings are captured by reference, so they must still exist when the dialog
        // closes.
        QObject::connect(f, &FrmFiliacao::fechado, f, [&pai, &mae](const QString &p, const QString &m) {
            pai = p;
            mae = m;
        });
    });
}

KELMO_FORM(FrmFiliacao);

} // namespace kelmo
