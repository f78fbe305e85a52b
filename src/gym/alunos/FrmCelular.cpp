#include "gym/alunos/FrmCelular.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

namespace {

// The caller's box of that name: its text as shown (a masked box with its prompts).
QLineEdit *caixaDoChamador(QWidget *chamador, const char *nome)
{
    return chamador ? chamador->findChild<QLineEdit *>(QString::fromLatin1(nome)) : nullptr;
}

QString textoDe(QLineEdit *b)
{
    if (auto *m = qobject_cast<MaskedEdit *>(b))
        return m->texto();
    return b->text();
}

const char *const kChamador[] = {"TxtCelularR1", "TxtCelularR2", "TxtCelularR3"};

} // namespace

FrmCelular::FrmCelular(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmCelular"), QStringLiteral("Cadastro de Celular")), chamador_(parent)
{
    setSizeTwips(4185, 1755);
    auto *rotulo = new QLabel(QStringLiteral("Celular..:"), this);
    rotulo->setObjectName(QStringLiteral("LblCelular"));
    rotulo->setFont(fonteFixa());
    place(rotulo, 120, 150, 1095, 255);
    const char *nomes[] = {"TxtTelefoneR1", "TxTTelefoneR2", "TxtTelefoneR3"};
    MaskedEdit **campos[] = {&TxtTelefoneR1, &TxTTelefoneR2, &TxtTelefoneR3};
    for (int i = 0; i < 3; ++i) {
        auto *b = new MaskedEdit(QString::fromLatin1(MaskedEdit::Telefone), this);
        b->setObjectName(QString::fromLatin1(nomes[i]));
        b->setFont(fonteFixa());
        place(b, 1260, 120 + i * 480, 1695, 315);
        // Entering: a number is selected whole, an empty box gets the caret on its
        // first digit place.
        b->setTelefone(true);
        corFoco(b);
        *campos[i] = b;
    }
    CmdLimpar = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("&Limpa"), this);
    CmdLimpar->setObjectName(QStringLiteral("CmdLimpar"));
    place(CmdLimpar, 3075, 120, 990, 795);
    setTabOrder(TxtTelefoneR1, TxTTelefoneR2);
    setTabOrder(TxTTelefoneR2, TxtTelefoneR3);
    setTabOrder(TxtTelefoneR3, CmdLimpar);

    // Enter moves on from a box that holds something; in the third box it closes.
    aoEnter(TxtTelefoneR1, [this] {
        if (!TxtTelefoneR1->estaVazio())
            TxTTelefoneR2->setFocus();
    });
    aoEnter(TxTTelefoneR2, [this] {
        if (!TxTTelefoneR2->estaVazio())
            TxtTelefoneR3->setFocus();
    });
    aoEnter(TxtTelefoneR3, [this] { close(); });
    connect(CmdLimpar, &QPushButton::clicked, this, [this] {
        for (MaskedEdit *b : caixas())
            b->setTexto(QString::fromLatin1(Vazio));
        TxtTelefoneR1->setFocus();
    });
}

void FrmCelular::showEvent(QShowEvent *ev)
{
    if (!carregado_) {
        carregado_ = true;
        const QList<MaskedEdit *> minhas = caixas();
        for (int i = 0; i < 3; ++i)
            if (QLineEdit *c = caixaDoChamador(chamador_, kChamador[i]))
                minhas[i]->setTexto(textoDe(c));
        TxtTelefoneR1->setFocus();
    }
    FormBase::showEvent(ev);
}

void FrmCelular::done(int r)
{
    // Whichever way it closes, the numbers go back into the caller's boxes.
    const QList<MaskedEdit *> minhas = caixas();
    for (int i = 0; i < 3; ++i)
        if (QLineEdit *c = caixaDoChamador(chamador_, kChamador[i]))
            escreve(c, minhas[i]->texto()); // a caller's phone box takes a number of nine digits whole
    FormBase::done(r);
}

void editaCelulares(AppContext &ctx, QWidget *chamador)
{
    ctx.nav().showModal(QStringLiteral("FrmCelular"), [chamador](QWidget *w) {
        if (auto *f = qobject_cast<FrmCelular *>(w))
            f->setChamador(chamador);
    });
}

KELMO_FORM(FrmCelular);

} // namespace kelmo
