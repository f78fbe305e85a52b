/*
 * Marks the shared Origem with a caller's word while another form is open; the word still being
 * there means an answer is waiting. abreCadastro sets it and shows the form, and toma clears it on
 * collecting, so a second toma gives nothing.
 */
#include "ui/patterns/MarcadorCadastro.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include <QWidget>

namespace kelmo {

MarcadorCadastro::MarcadorCadastro(AppContext &ctx, QString palavra, QWidget *caixa)
    : ctx_(ctx), palavra_(std::move(palavra)), caixa_(caixa)
{
}

bool MarcadorCadastro::pendente() const
{
    return ctx_.st.Origem == palavra_;
}

void MarcadorCadastro::marca()
{
    ctx_.st.Origem = palavra_;
}

void MarcadorCadastro::abreCadastro(const QString &formulario, const std::function<void(QWidget *)> &preset)
{
    marca();
    ctx_.nav().showModal(formulario, preset);
    if (!pendente())
        return;
    if (caixa_ && caixa_->isEnabled() && caixa_->isVisible())
        caixa_->setFocus();
    if (aoVoltar)
        aoVoltar();
}

std::optional<QString> MarcadorCadastro::toma(QString AppState::*variavel, bool limpa)
{
    if (!pendente())
        return std::nullopt;
    ctx_.st.Origem.clear();
    QString &v = ctx_.st.*variavel;
    // Copied before the clearing, because v refers to the shared variable itself.
    const QString valor = v;
    if (limpa)
        v.clear();
    return valor;
}

} // namespace kelmo
