#include "ui/patterns/RegisterFormA.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "data/TextCompare.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace kelmo {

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
        enterLeDeNovo(chave_, [this] {
            buscaCodigo();
            propoe(chave_, proposta());
            return codigoNovo_ > 0;
        });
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
        if (spec_.buscaAoSair)
            aoSair(chave_, [this] {
                if (!chave_->text().isEmpty())
                    buscaChave();
            });
    }
    aoClicar(chave_, [this] {
        // A box waiting for its code, or showing one proposed late, keeps the screen.
        if (gerado() && mantemTela(chave_))
            return;
        setModo(Modo::Vazio);
        if (!gerado())
            return limpaCampos();
        // The click entered the box already: it is emptied, not proposed again.
        escreve(chave_, QString());
        limpaDados();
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

void textosOperacaoIlegal(RegisterSpec &s, const QString &chave)
{
    const QString resto = QStringLiteral(" e tentar fazer modificações ou exclusão no mesmo registro.");
    s.textos.alteraIlegal = QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar ") + chave + resto;
    s.textos.excluiIlegal = QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ") + chave + resto;
}

void RegisterFormA::limpaCampos()
{
    escreve(chave_, QString());
    limpaDados();
    // A generated code is proposed afresh even when the key box has the focus.
    if (gerado())
        focaEntrando(chave_);
    else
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
        escreve(chave_, spec_.cadastro.gerador(spec_.codigoGerado).formata(chave_->text()));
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
    // A failed read is said, and nothing is proposed.
    auto r = spec_.cadastro.proximoCodigo(ctx());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    codigoNovo_ = r.ok() ? r.value : 0;
}

QString RegisterFormA::proposta() const
{
    // No proposal once the codes of the width are used up.
    const GeradorCodigo g = spec_.cadastro.gerador(spec_.codigoGerado);
    return g.cabe(codigoNovo_) ? g.formata(qint64(codigoNovo_)) : QString();
}

void RegisterFormA::entraCodigo()
{
    // Waiting for its code (none could be proposed, or a save refused the box
    // empty), or showing one proposed late, the box starts nothing over: the screen
    // stays as typed.
    if (entraSemRecomecar(chave_, [this] { return buscaCodigo(), proposta(); }))
        return;
    buscaCodigo();
    propoe(chave_, proposta());
    limpaDados();
    setModo(Modo::Vazio);
    chave_->selectAll();
}

void RegisterFormA::enterCodigo()
{
    // The proposal shown, untouched, is worked out again: another workstation may
    // have stored a record under it since.
    if (renovaProposta(chave_, [this] { return buscaCodigo(), proposta(); }) || chave_->text().isEmpty()) {
        // Not read (the failure said): the focus stays in the box, waiting for its code.
        if (chave_->text().isEmpty() && codigoNovo_ == 0)
            return;
        propoe(chave_, proposta());
        setModo(Modo::Novo);
    } else {
        buscaChave();
    }
    descricao_->setFocus();
}

void RegisterFormA::saiCodigo()
{
    if (renovaProposta(chave_, [this] { return buscaCodigo(), proposta(); })) {
        setModo(Modo::Novo);
        return;
    }
    if (!spec_.saiComoDigitado)
        escreve(chave_, spec_.cadastro.gerador(spec_.codigoGerado).formata(chave_->text()));
    // The next code, when its last read failed, is read again.
    if (chave_->text().isEmpty() && codigoNovo_ == 0)
        buscaCodigo();
    // Above the proposal (compared as text) no code can be stored yet. With the
    // codes used up there is no proposal: the code stays, and the save says why.
    const QString p = proposta();
    if (chave_->text().isEmpty() || (!p.isEmpty() && chave_->text() > p)) {
        propoe(chave_, p);
        setModo(Modo::Novo);
    } else if (spec_.saiComoDigitado) {
        buscaComoDigitada();
    } else {
        buscaChave();
    }
}

void RegisterFormA::buscaComoDigitada()
{
    auto r = spec_.cadastro.buscaChave(ctx(), chave_->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return;
    }
    if (r.value)
        mostraRegistro(*r.value);
    setModo(r.value ? Modo::Existente : Modo::Novo);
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
        if (gerado() && esperaCodigo(chave_)) {
            // No code could be proposed: the screen stays as typed, and entering the
            // key box reads the code again.
            chave_->setFocus();
            return;
        }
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
    if (spec_.devolveDescricao)
        return pesquisaDescricao(modoVazio);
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
    if (!modoVazio && spec_.pesquisaDaDescricaoSegue)
        depoisDaDescricao();
    else
        descricao_->setFocus();
}

// The description a lookup handed back, sought on the description index.
void RegisterFormA::pesquisaDescricao(bool modoVazio)
{
    QString &devolucao = ctx().st.*spec_.devolucao;
    escreve(descricao_, devolucao);
    if (spec_.limpaDevolucaoAposPesquisa)
        devolucao.clear();
    if (descricao_->text().isEmpty()) {
        chave_->setFocus();
        return;
    }
    auto r = spec_.cadastro.buscaDescricao(ctx(), descricao_->text());
    if (!r.ok() || !r.value) {
        if (!r.ok())
            mostraErro(ctx(), r.status);
        return;
    }
    escreve(chave_, r.value->text(spec_.cadastro.campoChave));
    mostraDetalhes(*r.value);
    setModo(Modo::Existente);
    if (!modoVazio && spec_.pesquisaDaDescricaoSegue)
        depoisDaDescricao();
    else
        descricao_->setFocus();
}

void RegisterFormA::grava()
{
    // A failed store asks whether to try again; Yes runs the whole save again, from
    // the rights check on. A loop: each try costs one question and nothing piles up.
    for (;;) {
        if (!permite(ctx().st.PermiteGravar))
            return;
        if (gerado() && spec_.gravaCodigoDaCaixa && chave_->text().isEmpty() && codigoNovo_ > 0 &&
            proposta().isEmpty()) {
            // No code left to take: said as a failed store, and nothing is handed back.
            if (tentaGravarDeNovo(ctx(), spec_.cadastro.gerador(spec_.codigoGerado).esgotados()))
                continue;
            return;
        }
        if (chave_->text().isEmpty())
            return aviso(spec_.textos.chaveVazia, chave_);
        if (descricao_->text().isEmpty())
            return aviso(spec_.textos.descricaoVazia, descricao_);
        if (!detalhesPreenchidos())
            return;
        // A register that generates its codes stores a fresh code whatever the box shows;
        // one that stores the box's code moves its own proposal, untouched, on to the
        // next free code when another workstation stored that code meanwhile.
        const bool proposta = gerado() && propostaIntocada(chave_);
        // What is handed back as the try stored it: an earlier save found stored hands
        // back what that one stored.
        QString devolve;
        const Resultado r = gravaDoDono(
            ctx(), this,
            [&] {
                QString codigo = chave_->text();
                const auto tenta = [&](const QString &c) {
                    return spec_.cadastro.grava(ctx(), c, descricao_->text(), detalhes());
                };
                Resultado feito;
                if (gerado() && !spec_.gravaCodigoDaCaixa)
                    feito = spec_.cadastro.gravaComCodigoNovo(ctx(), spec_.codigoGerado, descricao_->text(),
                                                              detalhes(), &codigo);
                else if (proposta)
                    feito = spec_.cadastro.gerador(spec_.codigoGerado).grava(ctx().database(), codigo, tenta);
                else
                    feito = tenta(codigo);
                devolve = spec_.devolveDescricao ? spec_.cadastro.descricaoGuardada(descricao_->text()) : codigo;
                return feito;
            },
            devolve, {.nome = nomeDoRegistro(spec_.textoChave, chave_->text(), descricao_->text())});
        if (r.desfecho == Desfecho::Falhou) {
            // The screen keeps what was typed and nothing is handed back.
            if (tentaGravarDeNovo(ctx(), r.status))
                continue;
            return;
        }
        if (r.desfecho == Desfecho::Recusado)
            recusa(spec_.textos.nomeDeOutraChave, true);
        else
            ctx().st.*spec_.devolucao = devolve;
        limpaCampos();
        setModo(Modo::Vazio);
        return;
    }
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
    // An earlier save of this form whose commit was not known is settled first; this
    // alteration found done already goes on as after it.
    const Resultado r = gravaDoDono(
        ctx(), this, [&] { return spec_.cadastro.altera(ctx(), chave_->text(), descricao_->text(), detalhes()); },
        {.nome = nomeDoRegistro(spec_.textoChave, chave_->text(), descricao_->text()),
         .chave = {},
         .tipo = TipoGravacao::Alteracao});
    switch (r.desfecho) {
    case Desfecho::Falhou:
        // Not locked, gone or not stored: said, and the screen keeps what was typed.
        mostraErro(ctx(), r.status);
        return;
    case Desfecho::Recusado: recusa(spec_.textos.nomeDeOutraChave, spec_.bipeAlteraOutraChave); break;
    case Desfecho::NaoEncontrado: recusa(spec_.textos.alteraIlegal); break;
    case Desfecho::Feito:
        ctx().st.*spec_.devolucao =
            spec_.devolveDescricao ? spec_.cadastro.descricaoGuardada(descricao_->text()) : chave_->text();
        break;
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
    const bool sim = spec_.textos.perguntaExclusao.isEmpty()
        ? confirmaExclusao()
        : msg(ctx(), 36, spec_.textos.perguntaExclusao) == Resp::Yes;
    if (!sim) {
        setModo(Modo::Vazio);
        limpaCamposFoco();
        return;
    }
    if (chave_->text().isEmpty()) {
        recusa(spec_.textos.excluiIlegal);
    } else {
        const Resultado r = gravaDoDono(
            ctx(), this, [&] { return spec_.cadastro.exclui(ctx(), chave_->text()); },
            {.nome = nomeDoRegistro(spec_.textoChave, chave_->text(), descricao_->text()),
             .chave = {},
             .tipo = TipoGravacao::Exclusao});
        if (r.desfecho == Desfecho::Falhou) {
            mostraErro(ctx(), r.status);
            // Not known whether it was deleted, or found not done: the record stays on screen.
            if (ficaComoTentada(r.status))
                return;
        }
        if (gerado())
            buscaCodigo();
    }
    limpaCamposFoco();
    setModo(Modo::Vazio);
}

} // namespace kelmo
