#include "ui/patterns/RegisterFormA.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "data/TextCompare.h"
#include "ui/patterns/FieldKit.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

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

static Row registro(const CadastroSimples &c, const QString &chave, const QString &descricao, const Row &extras)
{
    Row r = extras;
    r.set(c.campoChave, chave);
    r.set(c.campoDescricao, descricao);
    return r;
}

Resultado CadastroSimples::grava(AppContext &ctx, const QString &chave, const QString &descricao,
                                 const Row &extras) const
{
    auto d = buscaDescricao(ctx, descricao);
    if (!d.ok())
        return Resultado::falha(d.status);
    if (d.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(tabela).insert(registro(*this, chave, descricao, extras));
    return ins.ok() ? Resultado{} : Resultado::falha(ins.status);
}

DbResult<int> CadastroSimples::proximoCodigo(AppContext &ctx) const
{
    auto r = ctx.database().table(tabela).last(indiceChave);
    if (!r.ok())
        return {0, r.status};
    if (!r.value)
        return {1, {}};
    bool ok = false;
    const int ultimo = r.value->text(campoChave).trimmed().toInt(&ok);
    if (ok)
        return {ultimo + 1, {}};
    // The last key is no number (a table filled by other means): the highest
    // numeric code of the others.
    auto todos = ctx.database().table(tabela).rows(indiceChave);
    if (!todos.ok())
        return {0, todos.status};
    int maior = 0;
    for (const Row &row : std::as_const(todos.value)) {
        const int n = row.text(campoChave).trimmed().toInt(&ok);
        if (ok)
            maior = std::max(maior, n);
    }
    return {maior + 1, {}};
}

Resultado CadastroSimples::gravaComCodigoNovo(AppContext &ctx, int largura, const QString &descricao,
                                              const Row &extras, QString *codigo, int tentativas) const
{
    int limite = 1;
    for (int i = 0; i < largura; ++i)
        limite *= 10;
    Resultado r;
    for (int n = 0; n < tentativas; ++n) {
        auto proximo = proximoCodigo(ctx);
        if (!proximo.ok())
            return Resultado::falha(proximo.status);
        if (proximo.value >= limite)
            return Resultado::falha(DbStatus::error(
                DbCode::Other, QStringLiteral("Todos os códigos de %1 a %2 já foram usados.")
                                   .arg(formataCodigo(QStringLiteral("1"), largura), QString::number(limite - 1))));
        const QString novo = formataCodigo(QString::number(proximo.value), largura);
        r = grava(ctx, novo, descricao, extras);
        if (r.feito())
            *codigo = novo;
        // A duplicate code means another workstation stored that code meanwhile: a
        // fresh code is taken. A duplicate description is found by grava next time.
        if (r.desfecho != Desfecho::Falhou || r.status.code() != DbCode::DuplicateKey)
            return r;
    }
    return r;
}

Resultado CadastroSimples::altera(AppContext &ctx, const QString &chave, const QString &descricao,
                                  const Row &extras) const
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
    DbStatus st = editaRegistro(ctx, tabela, alvo.value->regId(), registro(*this, chave, descricao, extras));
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
    moldura(120, 120, spec_.largura - 240, spec_.alturaMoldura);
    rotulo(spec_.rotuloChave, spec_.textoChave, 240, 330, 1335);
    chave_ = caixa(spec_.caixaChave, spec_.tamanhoChave, 1620, 285, larguraChave);
    CmdPesquisa = botaoPesquisa(QStringLiteral("CmdPesquisa"), 1620 + larguraChave + 30, 285, larguraChave, 315);
    rotulo(spec_.rotuloDescricao, spec_.textoDescricao, 240, 735, 1335);
    descricao_ = caixa(spec_.caixaDescricao, spec_.tamanhoDescricao, 1620, 690, 3375);
    setMensagemGeometry(0, spec_.alturaMoldura + 240, spec_.largura, 255);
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

    if (gerado()) {
        (spec_.configuraChave ? spec_.configuraChave : codigoNumerico)(chave_);
        aoEntrar(chave_, [this] { entraCodigo(); });
        aoEnter(chave_, [this] { enterCodigo(); });
        aoSair(chave_, [this] { saiCodigo(); });
    } else {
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
    }
    aoClicar(chave_, [this] {
        setModo(Modo::Vazio);
        limpaCampos();
    });

    semBrancoInicial(descricao_);
    nomeProprioAoDigitar(descricao_);
    aoEnter(descricao_, [this] {
        if (descricao_->text().isEmpty())
            pesquisa(false);
        else
            enterDescricao();
    });
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisa(); });

    if (carrega(spec_.tabelas.isEmpty() ? QStringList{spec_.cadastro.tabela} : spec_.tabelas) && gerado())
        entraCodigo(); // the first entry into the key box
    chave_->setFocus();
}

void chaveDigitada(QLineEdit *box)
{
    maiusculasAoDigitar(box);
    semBrancoInicial(box);
    apagaSeNumero(box);
}

void codigoNumerico(QLineEdit *box)
{
    aoMudar(box, [box](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            escreve(box, QString());
    });
}

void RegisterFormA::limpaCampos()
{
    escreve(chave_, QString());
    limpaDados();
    chave_->setFocus();
}

void RegisterFormA::limpaDados()
{
    escreve(descricao_, QString());
}

void RegisterFormA::mostraRegistro(const Row &r)
{
    escreve(descricao_, r.text(spec_.cadastro.campoDescricao));
    mostraDetalhes(r);
}

void RegisterFormA::buscaChave()
{
    if (gerado())
        escreve(chave_, formataCodigo(chave_->text(), spec_.codigoGerado));
    auto r = spec_.cadastro.buscaChave(ctx(), chave_->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return;
    }
    if (!r.value) {
        // A typed key not stored is a new record; a generated one keeps what was typed.
        if (!gerado())
            escreve(descricao_, QString());
        setModo(Modo::Novo);
    } else {
        mostraRegistro(*r.value);
        setModo(Modo::Existente);
    }
}

// ---- generated codes

void RegisterFormA::buscaCodigo()
{
    auto r = spec_.cadastro.proximoCodigo(ctx());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    codigoNovo_ = r.ok() ? r.value : 0;
}

QString RegisterFormA::proposta() const
{
    // No proposal once the codes of the width are used up.
    const QString p = formataCodigo(QString::number(codigoNovo_), spec_.codigoGerado);
    return codigoNovo_ > 0 && p.size() == spec_.codigoGerado ? p : QString();
}

void RegisterFormA::entraCodigo()
{
    buscaCodigo();
    escreve(chave_, proposta());
    limpaDados();
    setModo(Modo::Vazio);
    chave_->selectAll();
}

void RegisterFormA::enterCodigo()
{
    if (chave_->text().isEmpty()) {
        escreve(chave_, proposta());
        setModo(Modo::Novo);
    } else {
        buscaChave();
    }
    descricao_->setFocus();
}

void RegisterFormA::saiCodigo()
{
    escreve(chave_, formataCodigo(chave_->text(), spec_.codigoGerado));
    // Above the proposal (compared as text) no code can be stored yet. With the
    // codes used up there is no proposal: the code stays, and the save says why.
    const QString p = proposta();
    if (chave_->text().isEmpty() || (!p.isEmpty() && chave_->text() > p)) {
        escreve(chave_, p);
        setModo(Modo::Novo);
    } else {
        buscaChave();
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
        mostraDetalhes(*r.value);
        setModo(Modo::Existente);
    } else if (chave_->text().isEmpty()) {
        recusa(spec_.textos.precisaChave);
        escreve(chave_, QString());
        limpaDados();
        chave_->setFocus();
        return;
    } else if (spec_.novoComDescricaoNova) {
        setModo(Modo::Novo);
    }
    depoisDaDescricao();
}

void RegisterFormA::focaGravaOuAltera()
{
    if (CmdGravar->isEnabled())
        CmdGravar->setFocus();
    else if (CmdAlterar->isEnabled())
        CmdAlterar->setFocus();
}

void RegisterFormA::pesquisa(bool modoVazio)
{
    QString &devolucao = ctx().st.*spec_.devolucao;
    escreve(chave_, QString());
    limpaDados();
    devolucao.clear();
    if (modoVazio)
        setModo(Modo::Vazio);
    ctx().nav().showModal(spec_.pesquisa);
    escreve(chave_, devolucao);
    if (spec_.limpaDevolucaoAposPesquisa)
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
    mostraRegistro(*r.value);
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
    if (!detalhesPreenchidos())
        return;
    // A register that generates its codes stores a fresh code whatever the box shows.
    QString codigo = chave_->text();
    const Resultado r = gerado()
        ? spec_.cadastro.gravaComCodigoNovo(ctx(), spec_.codigoGerado, descricao_->text(), detalhes(), &codigo)
        : spec_.cadastro.grava(ctx(), codigo, descricao_->text(), detalhes());
    if (r.desfecho == Desfecho::Falhou) {
        // The screen keeps what was typed and nothing is handed back.
        if (tentaGravarDeNovo(ctx(), r.status))
            grava();
        return;
    }
    if (r.desfecho == Desfecho::Recusado)
        recusa(spec_.textos.nomeDeOutraChave, true);
    else
        ctx().st.*spec_.devolucao = codigo;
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
    if (!detalhesPreenchidos())
        return;
    const Resultado r = spec_.cadastro.altera(ctx(), chave_->text(), descricao_->text(), detalhes());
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
    if (gerado())
        buscaCodigo();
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
        if (gerado())
            buscaCodigo();
    }
    limpaCamposFoco();
    setModo(Modo::Vazio);
}

} // namespace kelmo
