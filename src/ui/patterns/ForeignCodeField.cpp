#include "ui/patterns/ForeignCodeField.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include "core/TableGateway.h"
#include <QLineEdit>

namespace kelmo {

ForeignCodeField::ForeignCodeField(FormBase *form, QLineEdit *campo, ForeignCodeSpec spec)
    : QObject(campo), form_(form), campo_(campo), spec_(std::move(spec))
{
    aoEnter(campo_, [this] {
        if (campo_->text().isEmpty())
            pesquisa();
        else
            confirma();
    });
}

DbResult<std::optional<Row>> ForeignCodeField::busca(const QString &codigo) const
{
    const QString chave = spec_.largura > 0 && ehNumero(codigo) ? formataCodigo(codigo, spec_.largura) : codigo;
    return kelmo::busca(form_->ctx(), spec_.tabela, spec_.indice, {chave});
}

void ForeignCodeField::confirma()
{
    AppContext &ctx = form_->ctx();
    auto r = busca(campo_->text());
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        return;
    }
    if (r.value) {
        if (aoEncontrar)
            aoEncontrar(*r.value, Origem::Digitado);
        return;
    }
    const bool sim = spec_.perguntaPendente ? form_->perguntaPendente(spec_.pergunta)
                                            : msg(ctx, 36, spec_.pergunta) == Resp::Yes;
    if (!sim) {
        if (aoRecusar)
            aoRecusar();
        return;
    }
    const QString digitado = campo_->text();
    escreve(campo_, QString());
    if (antesDoCadastro)
        antesDoCadastro();
    ctx.st.*spec_.devolucao = spec_.presetDigitado ? digitado : QString();
    ctx.nav().showModal(spec_.cadastro);
    volta(Origem::Cadastro);
}

void ForeignCodeField::pesquisa()
{
    form_->ctx().st.*spec_.devolucao = QString();
    form_->ctx().nav().showModal(spec_.pesquisa);
    volta(Origem::Pesquisa);
}

void ForeignCodeField::volta(Origem origem)
{
    AppContext &ctx = form_->ctx();
    QString &devolucao = ctx.st.*spec_.devolucao;
    const bool apara = origem == Origem::Cadastro ? spec_.aparaCadastro : spec_.aparaPesquisa;
    escreve(campo_, apara ? devolucao.trimmed() : devolucao);
    if (spec_.limpaDevolucao)
        devolucao.clear();
    if (campo_->text().isEmpty()) {
        if (aoVoltarVazio)
            aoVoltarVazio(origem);
        else
            campo_->setFocus();
        return;
    }
    auto r = busca(campo_->text());
    if (!r.ok())
        mostraErro(ctx, r.status);
    else if (r.value && aoEncontrar)
        aoEncontrar(*r.value, origem);
}

} // namespace kelmo
