/*
 * Passes three phone texts through a modal dialog and back: editaTelefones loads them with
 * setTelefones and listens for fechado, which done emits with the boxes' current texts, and that
 * list becomes its result.
 */
#include "ui/patterns/TelefonesExtras.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"

namespace kelmo {

DialogoTelefones::DialogoTelefones(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo,
                                   const QStringList &nomesCaixas)
    : FormBase(ctx, parent, nome, titulo)
{
    for (int i = 0; i < 3; ++i) {
        auto *m = new MaskedEdit(QString::fromLatin1(MaskedEdit::Telefone), this);
        m->setObjectName(nomesCaixas.value(i));
        m->setFont(fonteFixa());
        m->setTelefone(true);
        corFoco(m);
        caixas_[i] = m;
    }
    setTabOrder(caixas_[0], caixas_[1]);
    setTabOrder(caixas_[1], caixas_[2]);
    aoEnter(caixas_[0], [this] { caixas_[1]->setFocus(); });
    aoEnter(caixas_[1], [this] { caixas_[2]->setFocus(); });
    aoEnter(caixas_[2], [this] { accept(); });
    caixas_[0]->setFocus();
}

QStringList DialogoTelefones::telefones() const
{
    return {caixas_[0]->texto(), caixas_[1]->texto(), caixas_[2]->texto()};
}

void DialogoTelefones::setTelefones(const QStringList &t)
{
    // A list shorter than three leaves the remaining boxes with an empty text, since value()
    // tolerates a missing index; a fourth entry is ignored.
    for (int i = 0; i < 3; ++i)
        escreve(caixas_[i], t.value(i));
}

void DialogoTelefones::done(int r)
{
    // Emitted whatever `r` is, so a rejected dialog also returns its edits, and before the base
    // class finishes the closing.
    emit fechado(telefones());
    FormBase::done(r);
}

QStringList editaTelefones(AppContext &ctx, const QString &formulario, const QStringList &telefones)
{
    QStringList devolvidos = telefones;
    ctx.nav().showModal(formulario, [&](QWidget *w) {
        auto *f = qobject_cast<DialogoTelefones *>(w);
        if (!f)
            return;
        f->setTelefones(telefones);
        // `devolvidos` is a local captured by reference, so showModal must not return before the
        // dialog closes.
        QObject::connect(f, &DialogoTelefones::fechado, f, [&devolvidos](const QStringList &t) { devolvidos = t; });
    });
    return devolvidos;
}

} // namespace kelmo
