// The city register: a city name (the key) with its state and CEP.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

using namespace endereco;

// Keeps one city on screen at a time and stores, changes or deletes it by the name typed. The
// constructor wires the boxes so that Enter in the name box reads the city and sets the mode:
// Existente when found, Novo when not. The state box works through estado_, and a state found
// reaches the screen by mostraEstado. grava, altera and exclui go through gravaDoDono and then
// clear the form, unless the outcome keeps it as it is. NomeCidade in the shared state carries a
// name in on opening, back from the lookup, and out after a save or alteration.
class FrmCidade : public RegisterForm {
    Q_OBJECT
public:
    FrmCidade(AppContext &ctx, QWidget *parent);

private:
    void limpaCampos() override;
    void grava() override;
    void altera() override;
    void exclui() override;

    void reiniciaEstado();
    void enterCidade();
    void mostraCidade(const Row &c);
    void pesquisaCidade(bool guardaNome);
    void mostraEstado(const Row &e);
    Cidade daTela() const;

    QLineEdit *TxtCidade, *TxtSigla;
    MaskedEdit *TxtCep;
    QLabel *LblDescricao;
    QToolButton *CmdPesquisa, *CmdPesquisa1;
    ForeignCodeField *estado_;
};

FrmCidade::FrmCidade(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmCidade"), QStringLiteral("Cadastro de Cidade"))
{
    setSizeTwips(5895, 3135);
    moldura(120, 120, 5655, 1380);
    rotulo(QStringLiteral("Label1"), QStringLiteral("Cidade.:"), 240, 330, 960);
    TxtCidade = caixa(QStringLiteral("TxtCidade"), 45, 1200, 285, 3960);
    CmdPesquisa1 = botaoPesquisa(QStringLiteral("CmdPesquisa1"), 5190, 285, 420, 315);
    rotulo(QStringLiteral("LblUf"), QStringLiteral("Estado.:"), 240, 735, 960);
    TxtSigla = caixa(QStringLiteral("TxtSigla"), 2, 1200, 690, 420);
    CmdPesquisa = botaoPesquisa(QStringLiteral("CmdPesquisa"), 1650, 690, 420, 315);
    LblDescricao = rotulo(QStringLiteral("LblDescricao"), QString(), 2130, 735, 3480);
    rotulo(QStringLiteral("LblCep"), QStringLiteral("Cep....:"), 240, 1140, 960);
    // This label reaches 45 twips past the CEP box on the left, top and right: 1155 against 1200,
    // 1050 against 1095, 2685 against 2640. It gets the same hint as the box, so the margin
    // answers like the box itself.
    QLabel *label2 = rotulo(QStringLiteral("Label2"), QString(), 1155, 1050, 1530, 405);
    TxtCep = caixaMascara(QStringLiteral("TxtCep"), MaskedEdit::Cep, 1200, 1095, 1440);
    TxtCep->setAoEntrar(MaskedEdit::AoEntrar::CaretNaPosicao1);
    setMensagemGeometry(0, 1620, 5895, 255);
    criaBotoes(173, 2130, 1028);
    // Tab runs through the boxes and the register buttons and reaches the two lookup buttons last.
    // The first pair spells out its type because the bare braces after it give the compiler
    // nothing to deduce from.
    for (auto [a, b] : {std::pair<QWidget *, QWidget *>{TxtCidade, TxtSigla}, {TxtSigla, TxtCep}, {TxtCep, CmdGravar},
                        {CmdGravar, CmdAlterar}, {CmdAlterar, CmdExcluir}, {CmdExcluir, CmdLimpar},
                        {CmdLimpar, CmdFechar}, {CmdFechar, CmdPesquisa}, {CmdPesquisa, CmdPesquisa1}})
        setTabOrder(a, b);

    setDica(this, QStringLiteral("Tela para cadastramento de cidades."));
    setDica(TxtCidade, QStringLiteral("Digite aqui a cidade."));
    setDica(TxtSigla, QStringLiteral("Digite aqui a sigla do estado."));
    setDica(label2, QStringLiteral("Digite aqui o CEP da cidade."));
    setDica(TxtCep, QStringLiteral("Digite aqui o CEP da cidade."));
    setDica(CmdPesquisa1, QStringLiteral("Abre uma janela de consulta de cidades cadastradas."));
    setDica(CmdPesquisa, QStringLiteral("Abre uma janela de consulta de estados cadastrados."));

    // The name box.
    semBrancoInicial(TxtCidade);
    nomeProprioAoDigitar(TxtCidade);
    // With the name gone no city is on screen, so the state and CEP that belonged to it go too and
    // the mode falls back to Vazio.
    aoMudar(TxtCidade, [this](const QString &t) {
        if (t.isEmpty()) {
            reiniciaEstado();
            setModo(Modo::Vazio);
        }
    });
    aoEnter(TxtCidade, [this] { enterCidade(); });
    connect(CmdPesquisa1, &QToolButton::clicked, this, [this] { pesquisaCidade(true); });

    // The state box: a key of the state register.
    maiusculasAoDigitar(TxtSigla);
    apagaSeNumero(TxtSigla);
    exigePreenchido(TxtSigla, TxtCidade);
    aoMudar(TxtSigla, [this](const QString &t) {
        if (t.isEmpty())
            LblDescricao->clear();
    });
    ForeignCodeSpec fk;
    fk.tabela = QStringLiteral("Estado");
    fk.indice = QStringLiteral("Estado1");
    fk.pergunta = QStringLiteral("Atenção!!! Este estado não está cadastrado. Deseja cadastrar?");
    fk.cadastro = QStringLiteral("FrmEstado");
    fk.pesquisa = QStringLiteral("PesquisaEstado");
    // FrmEstado and PesquisaEstado name this same member in their own specs. The three have to
    // agree for a state registered or chosen there to come back to this box.
    fk.devolucao = &AppState::SiglaEstado;
    estado_ = new ForeignCodeField(this, TxtSigla, fk);
    estado_->aoEncontrar = [this](const Row &e, ForeignCodeField::Origem) { mostraEstado(e); };
    // Leaving the box seeks the state without asking anything: an unknown state or a failed read
    // changes nothing on screen here. A state that is found also sends the focus on to the CEP
    // box, through mostraEstado.
    aoSair(TxtSigla, [this] {
        if (TxtSigla->text().isEmpty())
            return;
        auto r = estado_->busca(TxtSigla->text());
        if (r.ok() && r.value)
            mostraEstado(*r.value);
    });
    exigePreenchido(CmdPesquisa, TxtCidade);
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] {
        if (TxtCidade->text().isEmpty()) {
            TxtCidade->setFocus();
            return;
        }
        // The old state goes before the lookup opens, so it does not stay on screen beside a new
        // search.
        escreve(TxtSigla, QString());
        LblDescricao->clear();
        estado_->pesquisa();
    });

    // The CEP box.
    exigePreenchido(TxtCep, TxtSigla);
    // CmdExcluir is not among the candidates, so Enter in the CEP box does not lead to a deletion.
    aoEnter(TxtCep, [this] { focaPrimeiroBotao({CmdGravar, CmdAlterar, CmdLimpar}); });

    // Load.
    carrega({QStringLiteral("Cidade"), QStringLiteral("Estado")});
    escreve(TxtCep, CepNovo);
    // A name left in NomeCidade fills the box, but its record is not read yet; that takes Enter in
    // the box, through enterCidade.
    escreve(TxtCidade, ctx.st.NomeCidade);
    TxtCidade->setFocus();
}

// Leaves the name box and the focus alone, so enterCidade can use it while a new name is standing
// in the box.
void FrmCidade::reiniciaEstado()
{
    escreve(TxtSigla, QString());
    LblDescricao->clear();
    escreve(TxtCep, CepNovo);
}

// The mode is not set here. grava and altera set Vazio right after calling it.
void FrmCidade::limpaCampos()
{
    escreve(TxtCidade, QString());
    reiniciaEstado();
    TxtCidade->setFocus();
}

// The state's name comes with the city's row, as descestado, so no separate read of the state
// table is made here. Mode and focus are left to the callers.
void FrmCidade::mostraCidade(const Row &c)
{
    escreve(TxtSigla, c.text("estado"));
    if (!c.text("descestado").isEmpty())
        LblDescricao->setText(c.text("descestado"));
    if (c.text("cep") != CepVazio)
        escreve(TxtCep, cepParaMostrar(c.value("cep")));
}

void FrmCidade::mostraEstado(const Row &e)
{
    LblDescricao->setText(e.text("descricao"));
    TxtCep->setFocus();
}

// Decides between a new and an existing city by the name alone. A failed read returns before
// anything on screen or the mode changes; otherwise the focus ends in the state box, found or not.
void FrmCidade::enterCidade()
{
    if (TxtCidade->text().isEmpty())
        return pesquisaCidade(false);
    auto r = buscaCidade(ctx(), TxtCidade->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraCidade(*r.value);
        setModo(Modo::Existente);
    } else {
        // An unknown name starts a new city, which must not inherit the state and CEP of the one
        // shown before.
        reiniciaEstado();
        setModo(Modo::Novo);
    }
    TxtSigla->setFocus();
}

// Enter in the empty name box, and the city lookup button, which leaves the chosen
// name in NomeCidade.
void FrmCidade::pesquisaCidade(bool guardaNome)
{
    escreve(TxtCidade, QString());
    reiniciaEstado();
    // Cleared before the lookup opens, so that a name from an earlier operation is not taken for a
    // choice when the user picks nothing.
    ctx().st.NomeCidade.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaCidade"));
    // The name is copied to the box before the shared value may be cleared. With guardaNome false
    // only the box keeps it.
    escreve(TxtCidade, ctx().st.NomeCidade);
    if (!guardaNome)
        ctx().st.NomeCidade.clear();
    if (TxtCidade->text().isEmpty()) {
        TxtCidade->setFocus();
        return;
    }
    auto r = buscaCidade(ctx(), TxtCidade->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // The chosen name is no longer found: it stays in the box, and the mode is not set to
    // Existente.
    if (!r.value)
        return;
    mostraCidade(*r.value);
    setModo(Modo::Existente);
    TxtSigla->setFocus();
}

// The values fill Cidade by position, so this order (name, state, state name, CEP) must follow the
// order of its members.
Cidade FrmCidade::daTela() const
{
    return {TxtCidade->text(), TxtSigla->text(), LblDescricao->text(), TxtCep->texto()};
}

void FrmCidade::grava()
{
    // Yes to the retry question runs the whole save again, in a loop.
    for (;;) {
        if (!permite(ctx().st.PermiteGravar))
            return;
        if (TxtCidade->text().isEmpty())
            return aviso(QStringLiteral("O campo da cidade não deve ficar vazio."), TxtCidade);
        if (TxtSigla->text().isEmpty())
            return aviso(QStringLiteral("O campo da sigla do estado não deve ficar vazio."), TxtSigla);
        // The callback reads the boxes when it is called, not when it is made, and a retry builds
        // a new one.
        const Resultado r = gravaDoDono(ctx(), this, [&] { return gravaCidade(ctx(), daTela()); },
                                            {.nome = QStringLiteral("cidade %1, %2").arg(TxtCidade->text(),
                                                                                         TxtSigla->text()),
                                             .chave = {}});
        if (!r.feito()) {
            // The screen keeps what was typed and nothing is handed back.
            if (tentaGravarDeNovo(ctx(), r.status))
                continue;
            return;
        }
        // Taken from the box before limpaCampos empties it; the other way round an empty name
        // would be handed back.
        ctx().st.NomeCidade = nomeGuardado(TxtCidade->text());
        limpaCampos();
        setModo(Modo::Vazio);
        return;
    }
}

// The record is sought by the name now in the box, as no earlier name is passed along. A name
// edited after the city was read can therefore end as NaoEncontrado.
void FrmCidade::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (TxtCidade->text().isEmpty())
        return aviso(QStringLiteral("O campo referente ao nome da cidade não deve ficar vazio."), TxtCidade);
    if (TxtSigla->text().isEmpty())
        return aviso(QStringLiteral("O campo da sigla do estado não deve ficar vazio."), TxtSigla);
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it. Failed or
    // not known, the screen stays as it is.
    const Resultado r = gravaDoDono(ctx(), this, [&] { return alteraCidade(ctx(), daTela()); },
                                    {.nome = QStringLiteral("cidade %1, %2").arg(TxtCidade->text(), TxtSigla->text()),
                                     .chave = {},
                                     .tipo = TipoGravacao::Alteracao});
    // Only a failure keeps the screen. A city not found is refused and the form is cleared just as
    // after success, but NomeCidade is then left untouched.
    if (r.desfecho == Desfecho::Falhou)
        return mostraErro(ctx(), r.status);
    if (r.desfecho == Desfecho::NaoEncontrado)
        recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar a cidade e tentar fazer modificações "
                              "ou exclusão no mesmo registro."));
    else
        ctx().st.NomeCidade = nomeGuardado(TxtCidade->text());
    limpaCampos();
    setModo(Modo::Vazio);
}

// The confirmation comes before the check for an empty name, and declining it clears the form.
// Unlike grava and altera, this leaves NomeCidade as it was.
void FrmCidade::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    if (!confirmaExclusao()) {
        setModo(Modo::Vazio);
        return limpaCamposFoco();
    }
    if (TxtCidade->text().isEmpty()) {
        recusa(QStringLiteral(
            "OPERAÇÃO ILEGAL. Você não pode apagar a cidade e tentar fazer modificações ou exclusão no mesmo registro."));
    } else {
        // Likewise for the deletion.
        const Resultado r = gravaDoDono(ctx(), this, [&] { return excluiCidade(ctx(), TxtCidade->text()); },
                                        {.nome = QStringLiteral("cidade %1, %2").arg(TxtCidade->text(), TxtSigla->text()),
                                         .chave = {},
                                         .tipo = TipoGravacao::Exclusao});
        if (r.desfecho == Desfecho::NaoEncontrado)
            recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode modificar o nome da cidade e tentar fazer "
                                  "modificações ou exclusão no mesmo registro."));
        else if (r.desfecho == Desfecho::Falhou) {
            // The error is shown first in either case; ficaComoTentada then decides whether the
            // form is kept or cleared below.
            mostraErro(ctx(), r.status);
            // Not known whether the city is gone, or found not done: it stays on the screen.
            if (ficaComoTentada(r.status))
                return;
        }
    }
    limpaCamposFoco();
    setModo(Modo::Vazio);
}

KELMO_FORM(FrmCidade);

} // namespace kelmo

#include "FrmCidade.moc"
