#include "ui/patterns/RegisterFormB.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/BusyCursor.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

LookupSpec pesquisaCatalogo(const CadastroCatalogo &c, int largura, QString AppState::*devolucao)
{
    LookupSpec s;
    s.tabela = c.tabela;
    s.indice = c.indiceDescricao;
    s.largura = 4950;
    s.listaRect = QRect(120, 120, 4695, 2820);
    s.mensagemRect = QRect(0, 3060, 4950, 255);
    s.voltarRect = QRect(2047, 3420, 855, 615);
    s.label1Rect = QRect(0, 0, 4950, 4215);
    colunasComChave(s, c.campoDescricao, largura, CadastroCatalogo::campoChave, 3,
                    [c](const QString &codigo) { return c.formata(codigo); });
    s.devolucao = devolucao;
    return s;
}

// ---------------------------------------------------------------- form

// The code box takes digits only; Backspace (or, when `todos`, every control
// character) passes; any other character is dropped.
static void soDigitos(QLineEdit *box, bool todos)
{
    aoTeclar(box, [todos](QKeyEvent *ev) {
        const QString t = ev->text();
        if (t.isEmpty() || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
            return false;
        const char16_t c = t.at(0).unicode();
        if ((c >= u'0' && c <= u'9') || c == 127)
            return false;
        if (c < 32)
            return !(todos || c == 8);
        return true;
    });
    // A pasted text that is no number goes at once.
    aoMudar(box, [box](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            escreve(box, QString());
    });
}

RegisterFormB::RegisterFormB(AppContext &ctx, QWidget *parent, CatalogoSpec spec)
    : RegisterForm(ctx, parent, spec.nome, spec.titulo), spec_(std::move(spec))
{
    const int extraAltura = spec_.extra ? 405 : 0;
    setSizeTwips(spec_.largura, spec_.altura + extraAltura);
    moldura(120, 120, spec_.largura - 240, 1020 + extraAltura);
    QLabel *lblCodigo = rotulo(QStringLiteral("LblCodigo"), spec_.textoCodigo, 240, 330, 1335);
    TxtCodigo = caixa(QStringLiteral("TxtCodigo"), 3, 1620, 285, 540);
    lblCodigo->setBuddy(TxtCodigo);
    CmdCodigo = botaoPesquisa(QStringLiteral("CmdCodigo"), 2190, 285, 540, 315);
    QLabel *lblDescricao = rotulo(spec_.rotuloDescricao, spec_.textoDescricao, 240, 735, 1335);
    descricao_ = caixa(spec_.caixaDescricao, spec_.tamanhoDescricao, 1620, 690, spec_.tamanhoDescricao * 105 + 225);
    lblDescricao->setBuddy(descricao_);
    if (spec_.extra) {
        const CampoExtra &e = *spec_.extra;
        QLabel *lblExtra = rotulo(e.rotulo, e.textoRotulo, 240, 1140, 1335);
        extra_ = caixa(e.caixa, e.tamanho, 1620, 1095, e.tamanho * 105 + 225);
        lblExtra->setBuddy(extra_);
    }
    setMensagemGeometry(0, 1260 + extraAltura, spec_.largura, 255);
    const int folga = (spec_.largura - 5 * 855) / 6;
    criaBotoes(folga, spec_.altura + extraAltura - 855 - 150, 855 + folga);
    QWidget *ordem[] = {TxtCodigo, CmdCodigo, descricao_, extra_, CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar};
    QWidget *antes = nullptr;
    for (QWidget *w : ordem) {
        if (!w)
            continue;
        if (antes)
            setTabOrder(antes, w);
        antes = w;
    }

    setDica(this, spec_.dicas.form);
    setDica(TxtCodigo, spec_.dicas.codigo);
    setDica(descricao_, spec_.dicas.descricao);
    setDica(CmdCodigo, spec_.dicas.pesquisa);
    if (!spec_.dicas.fecharTeclado.isEmpty()) {
        // Written after the usual sentence, in its place.
        connect(CmdFechar, &QToolButton::clicked, this, [this] { mensagem()->setText(spec_.dicas.fecharTeclado); });
    }

    enterLeDeNovo(TxtCodigo, [this] {
        bool lida = false;
        propoe(TxtCodigo, proposta(&lida));
        return lida;
    });
    aoEnter(TxtCodigo, [this] { descricao_->setFocus(); });
    soDigitos(TxtCodigo, spec_.todosControles);
    aoEntrar(TxtCodigo, [this] {
        if (TxtCodigo->hasFocus())
            entraCodigo();
    });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    semBrancoInicial(descricao_);
    nomeProprioAoDigitar(descricao_);
    aoEnter(descricao_, [this] {
        if (descricao_->text().isEmpty())
            enterDescricao();
        else if (extra_)
            extra_->setFocus();
        else
            focaPrimeiroBotao({CmdGravar, CmdAlterar});
    });
    aoSair(descricao_, [this] { saiDescricao(); });
    connect(CmdCodigo, &QToolButton::clicked, this, [this] {
        pesquisa();
        descricao_->setFocus();
    });

    if (extra_) {
        setDica(extra_, spec_.extra->dica);
        // No unit before a name.
        exigePreenchido(extra_, descricao_);
        aoEnter(extra_, [this] { focaPrimeiroBotao({CmdGravar, CmdAlterar}); });
    }

    setModo(Modo::Novo);
    TxtCodigo->setFocus();
    if (abreTabelas(ctx, {spec_.cadastro.tabela}))
        entraCodigo(); // the first entry comes with the window, not as a focus change
    else
        adia(this, &QDialog::reject);
}

QString RegisterFormB::proposta(bool *lida)
{
    auto p = spec_.cadastro.proposta(ctx());
    if (!p.ok())
        mostraErro(ctx(), p.status);
    if (lida)
        *lida = p.ok();
    return p.value;
}

void RegisterFormB::entraCodigo()
{
    // Waiting for its code, or showing one proposed late, the box starts nothing
    // over: the screen stays as typed.
    if (entraSemRecomecar(TxtCodigo, [this] { return proposta(); }))
        return;
    limpaCampos();
    propoe(TxtCodigo, proposta());
    TxtCodigo->selectAll();
}

void RegisterFormB::saiCodigo()
{
    // The proposal, untouched, is worked out again (another workstation may have
    // taken it), never sought.
    if (renovaProposta(TxtCodigo, [this] { return proposta(); }))
        return;
    const QString texto = TxtCodigo->text();
    if (texto.isEmpty()) {
        propoe(TxtCodigo, proposta());
        return;
    }
    const QString codigo = spec_.cadastro.formata(texto);
    escreve(TxtCodigo, codigo);
    auto r = spec_.cadastro.buscaCodigo(ctx(), codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        return MostraDados(*r.value);
    // A free code below the next one may be reused; one above it is not.
    const QString p = proposta();
    if (!p.isEmpty() && codigo > p)
        propoe(TxtCodigo, p);
}

void RegisterFormB::saiDescricao()
{
    if (descricao_->text().isEmpty())
        return;
    auto r = spec_.cadastro.buscaDescricao(ctx(), descricao_->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        MostraDados(*r.value);
}

void RegisterFormB::enterDescricao()
{
    if (pesquisa() && extra_)
        extra_->setFocus();
}

bool RegisterFormB::pesquisa()
{
    QString &devolucao = ctx().st.*spec_.devolucao;
    devolucao.clear();
    ctx().nav().showModal(spec_.pesquisa);
    bool achou = false;
    if (!devolucao.isEmpty()) {
        auto r = spec_.cadastro.buscaCodigo(ctx(), devolucao);
        if (!r.ok())
            mostraErro(ctx(), r.status);
        else if (r.value) {
            MostraDados(*r.value);
            achou = true;
        }
    }
    devolucao.clear();
    return achou;
}

void RegisterFormB::MostraDados(const Row &r)
{
    escreve(TxtCodigo, spec_.cadastro.formata(r.text(CadastroCatalogo::campoChave)));
    escreve(descricao_, r.text(spec_.cadastro.campoDescricao));
    if (extra_)
        escreve(extra_, r.text(spec_.extra->campo));
    setModo(Modo::Existente);
}

void RegisterFormB::limpaCampos()
{
    for (QLineEdit *b : {TxtCodigo, descricao_, extra_})
        if (b)
            escreve(b, QString());
    setModo(Modo::Novo);
}

void RegisterFormB::limpaCamposFoco()
{
    limpaCores();
    limpaCampos();
    // Entering the code box proposes the next code; a box that has the focus
    // already is entered here.
    if (TxtCodigo->hasFocus())
        entraCodigo();
    else
        TxtCodigo->setFocus();
}

void RegisterFormB::limpa()
{
    BusyCursor espera(ctx());
    limpaCamposFoco();
}

bool RegisterFormB::validaCampos()
{
    auto falta = [this](const QString &texto, QLineEdit *box) {
        msg(ctx(), 64, texto);
        aguardaSeCodigo(box);
        box->setFocus();
        return false;
    };
    if (TxtCodigo->text().isEmpty())
        return falta(spec_.codigoVazio, TxtCodigo);
    if (descricao_->text().isEmpty())
        return falta(spec_.descricaoVazia, descricao_);
    if (extra_ && extra_->text().isEmpty())
        return falta(spec_.extra->vazio, extra_);
    return true;
}

Row RegisterFormB::campos() const
{
    Row r{{spec_.cadastro.campoDescricao, descricao_->text()}};
    if (extra_)
        r.set(spec_.extra->campo, extra_->text());
    return r;
}

bool RegisterFormB::GravaRegistro(bool novo)
{
    // Nothing stored means nothing handed back; the user decides whether to try
    // again, once per failed try. An earlier save found stored hands back the code
    // that one stored under.
    // The code box is written only once the record is stored: a try whose commit was
    // not known leaves the screen as typed, so that Grava pressed again is known to
    // be for the same record.
    QString codigo;
    const Resultado r = repeteGravacao(
        ctx(), this,
        [&] {
            const auto g = spec_.cadastro.grava(ctx(), novo, TxtCodigo->text(), campos());
            codigo = g.codigo;
            return g.resultado;
        },
        codigo, [&](const DbStatus &st) { return tentaSalvarDeNovo(ctx(), st); },
        {.nome = nomeDoRegistro(spec_.textoCodigo, TxtCodigo->text(), descricao_->text()),
         .chave = {},
         .tipo = novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
    if (r.feito()) {
        if (codigo != TxtCodigo->text())
            escreve(TxtCodigo, codigo);
        ctx().st.*spec_.devolucao = codigo;
    }
    return r.feito();
}

void RegisterFormB::salva(bool novo, const QString &flag)
{
    if (!(novo ? CmdGravar : CmdAlterar)->isEnabled())
        return;
    if (!permite(flag)) {
        limpaCamposFoco();
        return;
    }
    if (!validaCampos())
        return;
    bool gravou;
    {
        BusyCursor espera(ctx());
        gravou = GravaRegistro(novo);
    }
    if (gravou)
        limpaCamposFoco();
    else
        descricao_->setFocus();
}

void RegisterFormB::grava()
{
    salva(true, ctx().st.PermiteGravar);
}

void RegisterFormB::altera()
{
    salva(false, ctx().st.PermiteAlterar);
}

void RegisterFormB::exclui()
{
    if (!CmdExcluir->isEnabled())
        return;
    if (!permite(ctx().st.PermiteExcluir)) {
        limpaCamposFoco();
        return;
    }
    if (confirmaExclusao()) {
        if (TxtCodigo->text().isEmpty()) {
            recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações ou "
                                  "exclusão no mesmo registro."));
        } else {
            // An earlier save of this form whose commit was not known is settled first;
            // this deletion found done already goes on as after it.
            const Resultado r = gravaDoDono(
                ctx(), this, [&] { return spec_.cadastro.exclui(ctx(), TxtCodigo->text()); },
                {.nome = nomeDoRegistro(spec_.textoCodigo, TxtCodigo->text(), descricao_->text()),
                 .chave = {},
                 .tipo = TipoGravacao::Exclusao});
            if (!r.feito()) {
                mostraErro(ctx(), r.status);
                // Not known whether it was deleted, or found not done: the record stays on screen.
                if (ficaComoTentada(r.status))
                    return;
            }
        }
    }
    limpaCamposFoco();
}

} // namespace kelmo
