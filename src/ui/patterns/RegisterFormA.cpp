#include "ui/patterns/RegisterFormA.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "data/TextCompare.h"
#include "ui/patterns/FieldKit.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

// ---------------------------------------------------------------- rules

DbResult<std::optional<Row>> CadastroSimples::buscaChave(AppContext &ctx, const QString &chave) const
{
    return busca(ctx, tabela, indiceChave, {chave});
}

DbResult<std::optional<Row>> CadastroSimples::buscaDescricao(AppContext &ctx, const QString &descricao) const
{
    return busca(ctx, tabela, indiceDescricao, {descricao});
}

Resultado CadastroSimples::grava(AppContext &ctx, const QString &chave, const QString &descricao) const
{
    auto d = buscaDescricao(ctx, descricao);
    if (!d.ok())
        return Resultado::falha(d.status);
    if (d.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(tabela).insert(Row{{campoChave, chave}, {campoDescricao, descricao}});
    return ins.ok() ? Resultado{} : Resultado::falha(ins.status);
}

Resultado CadastroSimples::altera(AppContext &ctx, const QString &chave, const QString &descricao) const
{
    auto alvo = buscaDescricao(ctx, descricao);
    if (!alvo.ok())
        return Resultado::falha(alvo.status);
    if (alvo.value && !sameText(alvo.value->text(campoChave), chave))
        return {Desfecho::Recusado, {}};
    if (!alvo.value) {
        alvo = buscaChave(ctx, chave);
        if (!alvo.ok())
            return Resultado::falha(alvo.status);
        if (!alvo.value)
            return {Desfecho::NaoEncontrado, {}};
    }
    DbStatus st = editaRegistro(ctx, tabela, alvo.value->regId(), Row{{campoChave, chave}, {campoDescricao, descricao}});
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado CadastroSimples::exclui(AppContext &ctx, const QString &chave) const
{
    auto r = buscaChave(ctx, chave);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = ctx.database().table(tabela).remove(r.value->regId());
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// ---------------------------------------------------------------- form

RegisterFormA::RegisterFormA(AppContext &ctx, QWidget *parent, RegisterSpec spec)
    : RegisterForm(ctx, parent, spec.nome, spec.titulo), spec_(std::move(spec))
{
    setSizeTwips(spec_.largura, spec_.altura);
    const int larguraChave = spec_.tamanhoChave * 120 + 180;
    moldura(120, 120, spec_.largura - 240, 1020);
    rotulo(QStringLiteral("LblUf"), spec_.textoChave, 240, 330, 1335);
    chave_ = caixa(spec_.caixaChave, spec_.tamanhoChave, 1620, 285, larguraChave);
    CmdPesquisa = botaoPesquisa(QStringLiteral("CmdPesquisa"), 1620 + larguraChave + 30, 285, larguraChave, 315);
    rotulo(QStringLiteral("LblDescricao"), spec_.textoDescricao, 240, 735, 1335);
    descricao_ = caixa(spec_.caixaDescricao, spec_.tamanhoDescricao, 1620, 690, 3375);
    setMensagemGeometry(0, 1260, spec_.largura, 255);
    const int folga = (spec_.largura - 5 * 855) / 6;
    criaBotoes(folga, spec_.altura - 855 - 150, 855 + folga);
    setTabOrder(chave_, descricao_);
    setTabOrder(descricao_, CmdGravar);
    setTabOrder(CmdGravar, CmdAlterar);
    setTabOrder(CmdAlterar, CmdExcluir);
    setTabOrder(CmdExcluir, CmdLimpar);
    setTabOrder(CmdLimpar, CmdFechar);
    setTabOrder(CmdFechar, CmdPesquisa);

    setDica(this, spec_.dicas.form);
    setDica(chave_, spec_.dicas.chave);
    setDica(descricao_, spec_.dicas.descricao);
    setDica(CmdPesquisa, spec_.dicas.pesquisa);

    (spec_.configuraChave ? spec_.configuraChave : chaveDigitada)(chave_);
    aoMudar(chave_, [this](const QString &t) {
        if (t.isEmpty()) {
            escreve(descricao_, QString());
            setModo(Modo::Vazio);
        }
    });
    aoEnter(chave_, [this] {
        if (!chave_->text().isEmpty())
            buscaChave();
        descricao_->setFocus();
    });
    aoSair(chave_, [this] {
        if (!chave_->text().isEmpty())
            buscaChave();
    });
    aoClicar(chave_, [this] {
        setModo(Modo::Vazio);
        limpaCampos();
    });

    semBrancoInicial(descricao_);
    nomeProprioAoDigitar(descricao_);
    aoEnter(descricao_, [this] {
        if (descricao_->text().isEmpty())
            pesquisa();
        else
            enterDescricao();
    });
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisa(); });

    carrega({spec_.cadastro.tabela});
    chave_->setFocus();
}

void chaveDigitada(QLineEdit *box)
{
    maiusculasAoDigitar(box);
    semBrancoInicial(box);
    apagaSeNumero(box);
}

void RegisterFormA::limpaCampos()
{
    escreve(chave_, QString());
    escreve(descricao_, QString());
    chave_->setFocus();
}

void RegisterFormA::buscaChave()
{
    auto r = spec_.cadastro.buscaChave(ctx(), chave_->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return;
    }
    if (!r.value) {
        escreve(descricao_, QString());
        setModo(Modo::Novo);
    } else {
        escreve(descricao_, r.value->text(spec_.cadastro.campoDescricao));
        setModo(Modo::Existente);
    }
}

void RegisterFormA::enterDescricao()
{
    auto r = spec_.cadastro.buscaDescricao(ctx(), descricao_->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return;
    }
    if (r.value) {
        escreve(chave_, r.value->text(spec_.cadastro.campoChave));
        setModo(Modo::Existente);
    } else if (chave_->text().isEmpty()) {
        recusa(spec_.textos.precisaChave);
        escreve(chave_, QString());
        escreve(descricao_, QString());
        chave_->setFocus();
        return;
    }
    if (CmdGravar->isEnabled())
        CmdGravar->setFocus();
    else if (CmdAlterar->isEnabled())
        CmdAlterar->setFocus();
}

void RegisterFormA::pesquisa()
{
    QString &devolucao = ctx().st.*spec_.devolucao;
    escreve(chave_, QString());
    escreve(descricao_, QString());
    devolucao.clear();
    setModo(Modo::Vazio);
    ctx().nav().showModal(spec_.pesquisa);
    escreve(chave_, devolucao);
    devolucao.clear();
    if (chave_->text().isEmpty()) {
        chave_->setFocus();
        return;
    }
    auto r = spec_.cadastro.buscaChave(ctx(), chave_->text());
    if (!r.ok() || !r.value) {
        if (!r.ok())
            mostraErro(ctx(), r.status);
        return;
    }
    escreve(descricao_, r.value->text(spec_.cadastro.campoDescricao));
    setModo(Modo::Existente);
    descricao_->setFocus();
}

void RegisterFormA::grava()
{
    if (!permite(ctx().st.PermiteGravar))
        return;
    if (chave_->text().isEmpty())
        return aviso(spec_.textos.chaveVazia, chave_);
    if (descricao_->text().isEmpty())
        return aviso(spec_.textos.descricaoVazia, descricao_);
    const Resultado r = spec_.cadastro.grava(ctx(), chave_->text(), descricao_->text());
    if (r.desfecho == Desfecho::Falhou) {
        // The screen keeps what was typed and nothing is handed back.
        if (tentaGravarDeNovo(ctx(), r.status))
            grava();
        return;
    }
    if (r.desfecho == Desfecho::Recusado)
        recusa(spec_.textos.nomeDeOutraChave, true);
    else
        ctx().st.*spec_.devolucao = chave_->text();
    limpaCampos();
    setModo(Modo::Vazio);
}

void RegisterFormA::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (chave_->text().isEmpty())
        return aviso(spec_.textos.chaveVaziaAltera, chave_);
    if (descricao_->text().isEmpty())
        return aviso(spec_.textos.descricaoVaziaAltera, descricao_);
    const Resultado r = spec_.cadastro.altera(ctx(), chave_->text(), descricao_->text());
    switch (r.desfecho) {
    case Desfecho::Falhou:
        // Not locked, gone or not stored: said, and the screen keeps what was typed.
        mostraErro(ctx(), r.status);
        return;
    case Desfecho::Recusado: recusa(spec_.textos.nomeDeOutraChave, true); break;
    case Desfecho::NaoEncontrado: recusa(spec_.textos.alteraIlegal); break;
    case Desfecho::Feito: ctx().st.*spec_.devolucao = chave_->text(); break;
    }
    limpaCampos();
    setModo(Modo::Vazio);
}

void RegisterFormA::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    if (!confirmaExclusao()) {
        setModo(Modo::Vazio);
        limpaCamposFoco();
        return;
    }
    if (chave_->text().isEmpty()) {
        recusa(spec_.textos.excluiIlegal);
    } else {
        const Resultado r = spec_.cadastro.exclui(ctx(), chave_->text());
        if (r.desfecho == Desfecho::Falhou)
            mostraErro(ctx(), r.status);
    }
    limpaCamposFoco();
    setModo(Modo::Vazio);
}

} // namespace kelmo
