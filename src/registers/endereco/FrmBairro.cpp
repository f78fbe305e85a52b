// The district register: a district name within a city, with the city's state and
// a CEP of its own.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TypeAhead.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

using namespace endereco;

// Works in two steps: a city is confirmed first, then a district within it is searched, and the
// result sets the mode to new or existing. The thread between the steps is lembrada_: mostraBairro
// fills it, limpaCampos empties it, and altera and exclui act on it rather than on the typed name,
// which is what makes renaming a district possible. Names travel to and from other windows through
// NomeCidade and NomeBairro in the shared state.
class FrmBairro : public RegisterForm {
    Q_OBJECT
public:
    FrmBairro(AppContext &ctx, QWidget *parent);

private:
    void limpaCampos() override;
    void limpa() override;
    void grava() override;
    void altera() override;
    void exclui() override;

    void tomaCidade(const Row &c, ForeignCodeField::Origem origem);
    void pesquisaCidade();
    void enterBairro();
    void pesquisaBairro(bool botao);
    void mostraBairro(const Row &b);
    void mostraCep(const Value &cep);
    bool haBairroLocalizado(const QString &texto);
    Bairro daTela() const;

    QLineEdit *TxtCidade, *txtBairro;
    MaskedEdit *txtCep;
    QLabel *LblUf;
    QToolButton *CmdPesquisa, *CmdPesquisa1;
    TypeAhead *completaCidade_;
    // The key (city, name) of the district found last.
    ChaveBairro lembrada_;
};

FrmBairro::FrmBairro(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmBairro"), QStringLiteral("Cadastro de Bairro"))
{
    setSizeTwips(5895, 3135);
    moldura(120, 120, 5655, 1380);
    rotulo(QStringLiteral("Label1"), QStringLiteral("Cidade.:"), 240, 330, 960);
    TxtCidade = caixa(QStringLiteral("TxtCidade"), 45, 1200, 285, 3960);
    CmdPesquisa1 = botaoPesquisa(QStringLiteral("CmdPesquisa1"), 5190, 285, 420, 315);
    rotulo(QStringLiteral("lblBairro"), QStringLiteral("Bairro.:"), 240, 735, 960);
    txtBairro = caixa(QStringLiteral("txtBairro"), 30, 1200, 690, 3240);
    CmdPesquisa = botaoPesquisa(QStringLiteral("CmdPesquisa"), 4470, 690, 420, 315);
    rotulo(QStringLiteral("LblUf2"), QStringLiteral("Estado.:"), 240, 1140, 960);
    LblUf = rotulo(QStringLiteral("LblUf"), QString(), 1200, 1140, 420);
    rotulo(QStringLiteral("LblCep"), QStringLiteral("Cep....:"), 1710, 1140, 870);
    // An empty label that surrounds the CEP box: it starts at 2595 and is 1530 wide, the box
    // starts at 2640 and is 1440 wide, which leaves 45 twips on either side. Both get the same
    // hint below.
    QLabel *label2 = rotulo(QStringLiteral("Label2"), QString(), 2595, 1050, 1530, 405);
    txtCep = caixaMascara(QStringLiteral("txtCep"), MaskedEdit::Cep, 2640, 1095, 1440);
    txtCep->setAoEntrar(MaskedEdit::AoEntrar::DaPosicao1);
    setMensagemGeometry(0, 1620, 5895, 255);
    criaBotoes(173, 2130, 1028);
    // Chained in pairs, so the order of the list matters: each pair starts with the widget that
    // ended the one before. The two lookup buttons come last, although they sit beside their
    // boxes.
    for (auto [a, b] : {std::pair<QWidget *, QWidget *>{TxtCidade, txtBairro}, {txtBairro, txtCep}, {txtCep, CmdGravar},
                        {CmdGravar, CmdAlterar}, {CmdAlterar, CmdExcluir}, {CmdExcluir, CmdLimpar},
                        {CmdLimpar, CmdFechar}, {CmdFechar, CmdPesquisa1}, {CmdPesquisa1, CmdPesquisa}})
        setTabOrder(a, b);

    setDica(this, QStringLiteral("Tela para cadastramento de bairros."));
    setDica(TxtCidade, QStringLiteral("Digite aqui a cidade do bairro."));
    setDica(txtBairro, QStringLiteral("Digite aqui a descrição do bairro."));
    setDica(label2, QStringLiteral("Digite aqui o CEP do bairro."));
    setDica(txtCep, QStringLiteral("Digite aqui o CEP do bairro."));
    setDica(LblUf, QStringLiteral("Sigla do estado da cidade em evidência nos campos."));
    setDica(CmdPesquisa1, QStringLiteral("Abre uma janela de consulta de cidades cadastradas."));
    setDica(CmdPesquisa, QStringLiteral("Abre uma janela de consulta de bairros cadastrados."));

    // The city box: completed from the registered cities, a key of the city register.
    semBrancoInicial(TxtCidade);
    // Written this->ctx() because the constructor's parameter ctx hides the method and is not
    // captured by the lambda.
    completaCidade_ = new TypeAhead(TxtCidade, [this](const QString &t) { return completaCidade(this->ctx(), t); });
    completaCidade_->aoEsvaziar = [this] {
        limpaCampos();
        setModo(Modo::Vazio);
    };
    // A click on the city box starts over, exactly as emptying it does: the district, state, CEP
    // and remembered key go as well.
    aoClicar(TxtCidade, [this] {
        limpaCampos();
        setModo(Modo::Vazio);
    });
    ForeignCodeSpec fk;
    fk.tabela = QStringLiteral("Cidade");
    fk.indice = QStringLiteral("Cidade2");
    fk.pergunta = QStringLiteral("Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?");
    fk.cadastro = QStringLiteral("FrmCidade");
    fk.pesquisa = QStringLiteral("PesquisaCidade");
    // The shared variable in which the city windows leave the chosen name; pesquisaCidade reads
    // the same one.
    fk.devolucao = &AppState::NomeCidade;
    fk.aparaPesquisa = true;
    fk.limpaDevolucao = true;
    auto *cidade = new ForeignCodeField(this, TxtCidade, fk);
    cidade->aoEncontrar = [this](const Row &c, ForeignCodeField::Origem o) { tomaCidade(c, o); };
    cidade->aoRecusar = [this] { limpaCampos(); };
    // Coming back empty-handed clears the screen only after the city register; for other origins
    // this callback leaves the boxes alone.
    cidade->aoVoltarVazio = [this](ForeignCodeField::Origem o) {
        if (o == ForeignCodeField::Origem::Cadastro)
            limpaCampos();
    };
    connect(CmdPesquisa1, &QToolButton::clicked, this, [this] { pesquisaCidade(); });

    // The district box.
    exigePreenchido(txtBairro, TxtCidade);
    semBrancoInicial(txtBairro);
    nomeProprioAoDigitar(txtBairro);
    // An emptied district box resets the CEP and the mode but keeps lembrada_, so a new name can
    // still be typed for the district found before.
    aoMudar(txtBairro, [this](const QString &t) {
        if (t.isEmpty()) {
            escreve(txtCep, CepNovo);
            setModo(Modo::Vazio);
        }
    });
    aoEnter(txtBairro, [this] {
        if (txtBairro->text().isEmpty())
            pesquisaBairro(false);
        else
            enterBairro();
    });
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisaBairro(true); });

    // The CEP box.
    exigePreenchido(txtCep, txtBairro);
    aoEnter(txtCep, [this] { focaPrimeiroBotao({CmdGravar, CmdAlterar, CmdLimpar}); });

    // Load.
    carrega({QStringLiteral("Cidade"), QStringLiteral("Bairro")});
    escreve(txtCep, CepNovo);
    // Names left in the shared state prefill the boxes as text only: no search runs here, so the
    // state label stays blank and lembrada_ stays empty until the user confirms them.
    if (!ctx.st.NomeCidade.isEmpty())
        escreve(TxtCidade, ctx.st.NomeCidade);
    if (!ctx.st.NomeBairro.isEmpty())
        escreve(txtBairro, ctx.st.NomeBairro);
    TxtCidade->setFocus();
}

// Forgetting the remembered key here is essential: a key that outlived the cleared boxes would let
// altera or exclui act on a district no longer shown. The mode is not touched, so callers that
// need it reset call setModo themselves.
void FrmBairro::limpaCampos()
{
    escreve(TxtCidade, QString());
    escreve(txtBairro, QString());
    LblUf->clear();
    escreve(txtCep, CepNovo);
    TxtCidade->setFocus();
    lembrada_ = {};
}

// Also drops the city held in the shared state, which would otherwise prefill the box when the
// form is next opened.
void FrmBairro::limpa()
{
    RegisterForm::limpa();
    ctx().st.NomeCidade.clear();
}

// A stored empty mask is skipped, so the box keeps its present content, for instance the
// "0__.___-___" of a new record.
void FrmBairro::mostraCep(const Value &cep)
{
    if (cep.plainText() != CepVazio)
        escreve(txtCep, cep.plainText());
}

// A city confirmed: typed (its CEP taken as stored), or handed back by the city
// register or lookup.
void FrmBairro::tomaCidade(const Row &c, ForeignCodeField::Origem origem)
{
    // The difference shows with an empty stored mask: a typed city writes it over the box, while a
    // city handed back goes through mostraCep, which leaves the box as it was.
    if (origem == ForeignCodeField::Origem::Digitado)
        escreve(txtCep, c.text("cep"));
    else
        mostraCep(c.value("cep"));
    LblUf->setText(c.text("estado"));
    ligaLimpar();
    txtBairro->setFocus();
}

void FrmBairro::pesquisaCidade()
{
    escreve(txtBairro, QString());
    escreve(TxtCidade, QString());
    LblUf->clear();
    escreve(txtCep, CepNovo);
    // Cleared before the lookup opens, so that an empty value afterwards can only mean that
    // nothing was chosen.
    ctx().st.NomeCidade.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaCidade"));
    escreve(TxtCidade, ctx().st.NomeCidade);
    if (TxtCidade->text().isEmpty()) {
        TxtCidade->setFocus();
        return;
    }
    auto r = buscaCidade(ctx(), TxtCidade->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    LblUf->setText(r.value->text("estado"));
    // Plain digits are put in the mask before they are shown: 12345678 is padded to 012345678 and
    // becomes "012.345-678".
    if (r.value->text("cep") != CepVazio)
        escreve(txtCep, cepParaMostrar(r.value->value("cep")));
    // The mode says existing although only a city has been confirmed. If no district is
    // remembered, haBairroLocalizado is what stops an alteration or deletion.
    setModo(Modo::Existente);
    txtBairro->setFocus();
}

void FrmBairro::mostraBairro(const Row &b)
{
    LblUf->setText(b.text("estado"));
    mostraCep(b.value("cep"));
    // The key is taken from the stored row, not from what was typed, because alteraBairro compares
    // it exactly and buscaLembrada searches with it unchanged.
    lembrada_ = {b.text("Cidade"), b.text("Descricao")};
    setModo(Modo::Existente);
}

void FrmBairro::enterBairro()
{
    auto r = buscaBairro(ctx(), TxtCidade->text(), txtBairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraBairro(*r.value);
    } else {
        // A name not registered in the city: a new name for the district found last,
        // while that one is still there; otherwise a new district.
        auto l = lembrada_.vazia() ? decltype(r){} : buscaBairro(ctx(), lembrada_.cidade, lembrada_.descricao);
        // With "Centro" found and "Centro Sul" then typed, the new name is not stored but the
        // remembered one is, so the mode is existing and altera renames it. With nothing
        // remembered, l holds no row and the mode is new.
        setModo(l.ok() && l.value ? Modo::Existente : Modo::Novo);
    }
    txtCep->setFocus();
}

// Enter in the empty district box, or the district lookup button (which leaves
// both hand-back variables as the lookup left them).
void FrmBairro::pesquisaBairro(bool botao)
{
    if (botao && TxtCidade->text().isEmpty()) {
        TxtCidade->setFocus();
        mensagem()->setText(QStringLiteral("Primeiro selecione uma cidade!"));
        return;
    }
    if (botao)
        escreve(txtBairro, QString());
    // NomeBairro must be empty beforehand to tell a choice from none, and NomeCidade tells the
    // lookup which city is meant, trimmed because city names are stored without outer blanks.
    ctx().st.NomeBairro.clear();
    ctx().st.NomeCidade = TxtCidade->text().trimmed();
    ctx().nav().showModal(QStringLiteral("PesquisaBairro"));
    if (!botao)
        ctx().st.NomeCidade.clear();
    escreve(txtBairro, ctx().st.NomeBairro);
    if (txtBairro->text().isEmpty()) {
        // Nothing chosen: the button had emptied the box, so the mode is reset to match; after
        // Enter the box was already empty and nothing else changes.
        if (botao) {
            txtBairro->setFocus();
            setModo(Modo::Vazio);
        }
        return;
    }
    auto r = buscaBairro(ctx(), TxtCidade->text(), txtBairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // The name handed back is not stored under the city in the box, so it is treated as a new
    // district.
    if (!r.value)
        return setModo(Modo::Novo);
    mostraBairro(*r.value);
    txtCep->setFocus();
}

// Gives the texts as typed; linhaBairro trims the city and the name before they are stored. The
// state is the one the label shows, never typed here.
Bairro FrmBairro::daTela() const
{
    return {TxtCidade->text(), txtBairro->text(), LblUf->text(), txtCep->texto()};
}

void FrmBairro::grava()
{
    // Yes to the retry question runs the whole save again, in a loop.
    for (;;) {
        // Inside the loop, so permission and both boxes are checked again on a retry.
        if (!permite(ctx().st.PermiteGravar))
            return;
        if (TxtCidade->text().isEmpty())
            return aviso(QStringLiteral("O campo da cidade não deve ficar vazio."), TxtCidade);
        if (txtBairro->text().isEmpty())
            return aviso(QStringLiteral("O campo do bairro não deve ficar vazio."), txtBairro);
        // The two names are passed to a single arg call, so a "%2" inside a district name is not
        // taken for a placeholder.
        const Resultado r = gravaDoDono(ctx(), this, [&] { return gravaBairro(ctx(), daTela()); },
                                            {.nome = QStringLiteral("bairro %1, %2").arg(txtBairro->text(),
                                                                                         TxtCidade->text()),
                                             .chave = {}});
        if (r.desfecho == Desfecho::Falhou) {
            // The screen keeps what was typed and nothing is handed back.
            if (tentaGravarDeNovo(ctx(), r.status))
                continue;
            return;
        }
        // Refused means gravaBairro found the same city and name already stored. The form is
        // cleared afterwards just as after a successful save, but no name is handed back.
        if (r.desfecho == Desfecho::Recusado) {
            recusa(QStringLiteral("OPERAÇÃO ILEGAL!!! Você está tentando gravar um bairro já cadastrado no sistema com a "
                                  "mesma cidade, VERIFIQUE."));
        } else {
            // Handed back trimmed, so that it equals the name as stored.
            ctx().st.NomeBairro = nomeGuardado(txtBairro->text());
            ctx().st.NomeCidade.clear();
        }
        limpaCampos();
        setModo(Modo::Vazio);
        return;
    }
}

// Alteration and deletion act on the district found last; with none found (only
// the city confirmed) they say so and leave the screen as it is.
bool FrmBairro::haBairroLocalizado(const QString &texto)
{
    if (!lembrada_.vazia())
        return true;
    aviso(texto, txtBairro);
    return false;
}

void FrmBairro::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (TxtCidade->text().isEmpty())
        return aviso(QStringLiteral("O campo referente ao nome da cidade não deve ficar vazio."), TxtCidade);
    if (txtBairro->text().isEmpty())
        return aviso(QStringLiteral("O campo da descrição do bairro não deve ficar vazio."), txtBairro);
    // Checked last, after the boxes, so an empty box is reported before a missing district.
    if (!haBairroLocalizado(QStringLiteral("Atenção!!! Não há bairro localizado para alterar.")))
        return;
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it. Failed or
    // not known, the screen stays as it is.
    const Resultado r = gravaDoDono(ctx(), this, [&] { return alteraBairro(ctx(), daTela(), lembrada_); },
                                    {.nome = QStringLiteral("bairro %1, %2").arg(txtBairro->text(), TxtCidade->text()),
                                     .chave = {},
                                     .tipo = TipoGravacao::Alteracao});
    // A district deleted in the meantime also arrives here, since alteraBairro reports it as a
    // failure with RecordDeleted; excluiBairro answers not found instead.
    if (r.desfecho == Desfecho::Falhou)
        return mostraErro(ctx(), r.status);
    // The district may be renamed but not moved: if the remembered one belongs to city A and the
    // box now says B, alteraBairro refuses.
    if (r.desfecho == Desfecho::Recusado) {
        recusa(QStringLiteral("OPERAÇÃO ILEGAL!!! Você não pode alterar o nome da cidade e fazer alteração no registro."));
    } else {
        ctx().st.NomeBairro = nomeGuardado(txtBairro->text());
        ctx().st.NomeCidade.clear();
    }
    limpaCampos();
    setModo(Modo::Vazio);
}

void FrmBairro::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    // Unlike altera, the boxes are not checked for being empty here; excluiBairro refuses when
    // they no longer match the remembered district.
    if (!haBairroLocalizado(QStringLiteral("Atenção!!! Não há bairro localizado para excluir.")))
        return;
    if (confirmaExclusao()) {
        // Likewise for the deletion.
        const Resultado r = gravaDoDono(
            ctx(), this, [&] { return excluiBairro(ctx(), lembrada_, TxtCidade->text(), txtBairro->text()); },
            {.nome = QStringLiteral("bairro %1, %2").arg(txtBairro->text(), TxtCidade->text()),
             .chave = {},
             .tipo = TipoGravacao::Exclusao});
        if (r.desfecho == Desfecho::Recusado)
            recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode alterar a cidade ou o bairro e tentar fazer "
                                  "modificações ou exclusão no mesmo registro."));
        if (r.desfecho == Desfecho::Falhou) {
            mostraErro(ctx(), r.status);
            // Not known whether the district is gone, or found not done: it stays on the screen.
            if (ficaComoTentada(r.status))
                return;
        }
        // A refusal or a district already gone leaves NomeCidade as it was; the latter shows no
        // message from this method.
        if (r.desfecho == Desfecho::Feito || r.desfecho == Desfecho::Falhou)
            ctx().st.NomeCidade.clear();
    }
    // Reached also when the user answers no to the confirmation, so the screen is cleared in that
    // case too; only the early return above keeps it.
    setModo(Modo::Vazio);
    limpaCamposFoco();
}

KELMO_FORM(FrmBairro);

} // namespace kelmo

#include "FrmBairro.moc"
