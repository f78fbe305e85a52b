#include "finance/bancos/FrmTelefonesAgencia.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

FrmTelefonesAgencia::FrmTelefonesAgencia(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmTelefonesAgencia"), QStringLiteral("Outros Telefones"))
{
    setSizeTwips(3960, 1980);
    MaskedEdit **caixas[] = {&TxtTelefone1, &TxtTelefone2, &TxtTelefone3};
    for (int i = 0; i < 3; ++i) {
        const int top = 180 + i * 390;
        auto *l = new QLabel(QStringLiteral("Telefone %1..:").arg(i + 1), this);
        l->setObjectName(QStringLiteral("LblTelefone%1").arg(i + 1));
        l->setFont(fonteFixa());
        place(l, 240, top + 30, 1500, 255);
        auto *m = new MaskedEdit(QString::fromLatin1(MaskedEdit::Telefone), this);
        m->setObjectName(QStringLiteral("TxtTelefone%1").arg(i + 1));
        m->setFont(fonteFixa());
        m->setAoEntrar(MaskedEdit::AoEntrar::TudoOuCaretNoInicio);
        place(m, 1800, top, 1800, 315);
        corFoco(m);
        setDica(m, QStringLiteral("Digite aqui o número de telefone da agência"));
        *caixas[i] = m;
    }
    auto *fechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fecha"), this);
    fechar->setObjectName(QStringLiteral("CmdFechar"));
    fechar->setAutoDefault(false);
    place(fechar, 2400, 1410, 1200, 405);
    setDica(fechar, QStringLiteral("Fecha a janela atual."));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Enter moves on from box to box; in the last one it closes.
    aoEnter(TxtTelefone3, [this] { accept(); });
    setTabOrder(TxtTelefone1, TxtTelefone2);
    setTabOrder(TxtTelefone2, TxtTelefone3);
    setTabOrder(TxtTelefone3, fechar);
    TxtTelefone1->setFocus();
}

QStringList FrmTelefonesAgencia::telefones() const
{
    return {TxtTelefone1->texto(), TxtTelefone2->texto(), TxtTelefone3->texto()};
}

void FrmTelefonesAgencia::setTelefones(const QStringList &t)
{
    MaskedEdit *caixas[] = {TxtTelefone1, TxtTelefone2, TxtTelefone3};
    for (int i = 0; i < 3; ++i)
        escreve(caixas[i], t.value(i));
}

void FrmTelefonesAgencia::done(int r)
{
    emit fechado(telefones());
    FormBase::done(r);
}

QStringList editaTelefonesAgencia(AppContext &ctx, const QStringList &telefones)
{
    QStringList devolvidos = telefones;
    ctx.nav().showModal(QStringLiteral("FrmTelefonesAgencia"), [&](QWidget *w) {
        auto *f = qobject_cast<FrmTelefonesAgencia *>(w);
        if (!f)
            return;
        f->setTelefones(telefones);
        QObject::connect(f, &FrmTelefonesAgencia::fechado, f,
                         [&devolvidos](const QStringList &t) { devolvidos = t; });
    });
    return devolvidos;
}

KELMO_FORM(FrmTelefonesAgencia);

} // namespace kelmo
