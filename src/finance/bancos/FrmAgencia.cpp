// The agency register: an agency is its bank (three digits) and its number exactly
// as typed (0123 and 123 are two agencies), with name, address, city, state, CEP,
// phones and fax. A caller's bank arrives through CodBanco, taken by the bank box
// whenever it is entered; an agency saved or altered goes back in CodAgencia.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/comum/GravacaoNomeada.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/bancos/FrmTelefonesAgencia.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/BlocoEndereco.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

using namespace bancos;

namespace {

// The boxes in entry order, one row each (rows 360 twips apart from 285).
const Campo kCampos[] = {
    {.nome = "TxtBanco", .rotulo = {"LblUf", "Banco.......:", 240, 1335}, .em = {1620, 285, 540}, .maximo = 3,
     .digitacao = SoNumero, .dica = "Digite aqui o nome do banco ou Pressione <Enter> p/ consultar.",
     .exigido = "O campo de nome do banco não deve ficar vazio.", .coluna = "codigo",
     .botao = {"CmdPesquisa", 2190, "Abre uma janela de consulta de bancos cadastrados."}},
    {.nome = "LblDescBanco", .em = {2700, 285, 2400, 255}, .caixa = Caixa::Exibicao, .coluna = "descbanco"},
    {.nome = "TxtAgencia", .rotulo = {"LblDescricao", "Agencia.....:", 240, 1335}, .em = {1620, 645, 1380},
     .maximo = 10, .digitacao = SemBrancoInicial, .dica = "Digite aqui a agência ou Pressione <Enter> p/ consultar.",
     .exigido = "O campo do nº da agência não deve ficar vazio.", .coluna = "agencia",
     .botao = {"CmdPesquisa1", 3030, "Abre uma janela de consulta de agências cadastradas."}},
    {.nome = "TxtNome", .rotulo = {"Label1", "Nome Agencia:", 240, 1335}, .em = {1620, 1005, 3375}, .maximo = 25,
     .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o nome da agência.",
     .exigido = "O campo do nome da agência não deve ficar vazio.", .coluna = "nome"},
    {.nome = "TxtEndereco", .rotulo = {"Label2", "Endereço....:", 240, 1335}, .em = {1620, 1365, 5520},
     .maximo = 50, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o endereço da agência.",
     .coluna = "endereco"},
    {.nome = "Txtcidade", .rotulo = {"Label3", "Cidade......:", 240, 1335}, .em = {1620, 1725, 4020}, .maximo = 45,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui o cidade ou Pressione <Enter> p/ consultar.",
     .exigido = "O campo refererente a cidade nome da agência não deve ficar vazio.", .coluna = "cidade",
     .botao = {"CmdPesquisa2", 5670, "Abre uma janela de consulta de cidades cadastradas."}},
    {.nome = "LblEstado", .rotulo = {"Label5", "UF..:", 6180, 600}, .em = {6780, 1725, 420, 255},
     .caixa = Caixa::Exibicao, .dica = "Sigla do estado da cidade selecionada.", .coluna = "uf"},
    {.nome = "TxtCep", .rotulo = {"Label4", "CEP.........:", 240, 1335}, .em = {1620, 2085, 1500},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cep, .vazio = "0__.___-___", .dica = "Digite aqui o CEP.",
     .coluna = "cep"},
    {.nome = "TxtTelefone", .rotulo = {"Label10", "Telefone....:", 240, 1335}, .em = {1620, 2445, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o número de telefone da agência", .coluna = "telefone"},
    {.nome = "CmdTelefoneR", .em = {3450, 2445, 420}, .caixa = Caixa::Botao,
     .dica = "Clique aqui para digitar mais telefones."},
    {.nome = "TxtFax", .rotulo = {"Label11", "Fax.:", 4200, 600}, .em = {4800, 2445, 1800}, .caixa = Caixa::Mascara,
     .mascara = MaskedEdit::Telefone, .digitacao = Telefone, .dica = "Digite aqui o número do Fax", .coluna = "fax"},
    // The extra phones, edited in their own dialog; never shown on the form.
    {.nome = "TxtTelefone1", .em = {6120, 2445, 1080}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone,
     .digitacao = Telefone, .coluna = "telefone1"},
    {.nome = "TxtTelefone2", .em = {6120, 2445, 1080}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone,
     .digitacao = Telefone, .coluna = "telefone2"},
    {.nome = "TxtTelefone3", .em = {6120, 2445, 1080}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone,
     .digitacao = Telefone, .coluna = "telefone3"},
};

const QString kCepVazio = QStringLiteral("___.___-___");

// How the clerk is told of an agency's save, alteration or deletion: its number,
// bank and name.
QString nomeDaAgencia(const Agencia &a)
{
    return nomeDoRegistro(QStringLiteral("agência"), a.agencia, {}, QStringList{a.codigo, a.nome}.join(QStringLiteral(", ")));
}

} // namespace

class FrmAgencia : public RegisterForm {
    Q_OBJECT
public:
    FrmAgencia(AppContext &ctx, QWidget *parent);

    void LimpaCampos() { limpaCampos(); }
    void LimpaCamposFoco() { limpaCamposFoco(); }

    QLineEdit *TxtBanco, *TxtAgencia, *TxtNome, *TxtEndereco, *Txtcidade;
    QLabel *LblDescBanco, *LblEstado;
    MaskedEdit *TxtCep, *TxtTelefone, *TxtFax, *TxtTelefone1, *TxtTelefone2, *TxtTelefone3;
    QToolButton *CmdPesquisa, *CmdPesquisa1, *CmdPesquisa2, *CmdTelefoneR;

protected:
    void limpaCampos() override;
    void limpa() override;
    void grava() override;
    void altera() override;
    void exclui() override;

private:
    void limpaAbaixo();
    void desligaRegistro();
    void recusaELimpa(const QString &texto, bool beep = false);
    void devolveAgencia(const QString &agencia);
    void mostraAgencia(const Row &r);
    Agencia agencia() const;
    std::optional<Row> achaBanco();
    void mostraBanco(const QString &descricao);

    void entraBanco();
    void enterBanco();
    void pesquisaBancoEnter();
    void cadastraBanco();
    void saiBanco();
    void pesquisaBanco();

    void buscaAgencia(bool enter);
    void pesquisaAgencia();
    void telefonesExtras();

    BlocoEndereco *endereco_ = nullptr;
    QString bancoMostrado_; // the bank whose description the label shows
};

FrmAgencia::FrmAgencia(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmAgencia"), QStringLiteral("Cadastro de Agências"))
{
    setSizeTwips(7440, 4500);
    moldura(120, 120, 7200, 2820);
    criaCampos(kCampos);
    setMensagemGeometry(0, 3060, 7440, 255);
    const int folga = (7440 - 5 * 855) / 6;
    criaBotoes(folga, 3480, 855 + folga);
    setDica(this, QStringLiteral("Tela para cadastramento de bancos."));

    const TabelaCampos &c = campos();
    TxtBanco = c.caixa<QLineEdit>(QStringLiteral("TxtBanco"));
    TxtAgencia = c.caixa<QLineEdit>(QStringLiteral("TxtAgencia"));
    TxtNome = c.caixa<QLineEdit>(QStringLiteral("TxtNome"));
    TxtEndereco = c.caixa<QLineEdit>(QStringLiteral("TxtEndereco"));
    Txtcidade = c.caixa<QLineEdit>(QStringLiteral("Txtcidade"));
    LblDescBanco = c.caixa<QLabel>(QStringLiteral("LblDescBanco"));
    LblEstado = c.caixa<QLabel>(QStringLiteral("LblEstado"));
    TxtCep = c.caixa<MaskedEdit>(QStringLiteral("TxtCep"));
    TxtTelefone = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone"));
    TxtFax = c.caixa<MaskedEdit>(QStringLiteral("TxtFax"));
    TxtTelefone1 = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone1"));
    TxtTelefone2 = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone2"));
    TxtTelefone3 = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone3"));
    CmdPesquisa = c.botao(QStringLiteral("CmdPesquisa"));
    CmdPesquisa1 = c.botao(QStringLiteral("CmdPesquisa1"));
    CmdPesquisa2 = c.botao(QStringLiteral("CmdPesquisa2"));
    CmdTelefoneR = static_cast<QToolButton *>(c.widget(QStringLiteral("CmdTelefoneR")));
    for (MaskedEdit *m : {TxtTelefone1, TxtTelefone2, TxtTelefone3})
        m->hide();

    // The lookup buttons follow the record buttons: banks, cities, agencies; the
    // hidden phones come last.
    setTabOrder(CmdFechar, CmdPesquisa);
    setTabOrder(CmdPesquisa, CmdPesquisa2);
    setTabOrder(CmdPesquisa2, CmdPesquisa1);
    setTabOrder(CmdPesquisa1, TxtTelefone1);
    setTabOrder(TxtTelefone1, TxtTelefone2);
    setTabOrder(TxtTelefone2, TxtTelefone3);

    // Entering the CEP puts the caret after its leading 0.
    TxtCep->setAoEntrar(MaskedEdit::AoEntrar::CaretNaPosicao1);

    // A box entered before the one it depends on sends the focus there.
    exigePreenchido(TxtAgencia, TxtBanco);
    exigePreenchido(TxtNome, TxtAgencia);
    exigePreenchido(TxtEndereco, TxtNome);
    exigePreenchido(Txtcidade, TxtAgencia);
    exigePreenchido(TxtCep, Txtcidade);
    exigePreenchido(TxtTelefone, TxtNome);
    exigePreenchido(TxtFax, TxtNome);

    // Bank: an emptied box empties everything below it.
    aoMudar(TxtBanco, [this](const QString &t) {
        if (!t.isEmpty())
            return;
        LblDescBanco->clear();
        escreve(TxtAgencia, QString());
        limpaAbaixo();
        setModo(Modo::Vazio);
    });
    aoClicar(TxtBanco, [this] {
        escreve(TxtBanco, QString());
        LblDescBanco->clear();
        escreve(TxtAgencia, QString());
        limpaAbaixo();
        TxtBanco->setFocus();
    });
    aoEntrar(TxtBanco, [this] { entraBanco(); });
    aoEnter(TxtBanco, [this] {
        if (TxtBanco->text().isEmpty())
            pesquisaBancoEnter();
        else
            enterBanco();
    });
    aoSair(TxtBanco, [this] { saiBanco(); });
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisaBanco(); });

    // Agency: an emptied box empties the boxes below it.
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (!t.isEmpty())
            return;
        limpaAbaixo();
        desligaRegistro();
    });
    aoClicar(TxtAgencia, [this] {
        escreve(TxtAgencia, QString());
        limpaAbaixo();
    });
    aoEnter(TxtAgencia, [this] {
        if (!TxtAgencia->text().isEmpty())
            return buscaAgencia(true);
        limpaAbaixo();
        pesquisaAgencia();
    });
    aoSair(TxtAgencia, [this] {
        if (!TxtAgencia->text().isEmpty())
            buscaAgencia(false);
    });
    connect(CmdPesquisa1, &QToolButton::clicked, this, [this] {
        if (TxtBanco->text().isEmpty())
            return TxtBanco->setFocus();
        escreve(TxtAgencia, QString());
        limpaAbaixo();
        desligaRegistro();
        this->ctx().st.CodAgencia.clear();
        pesquisaAgencia();
    });

    aoEnter(TxtNome, [this] { TxtEndereco->setFocus(); });
    aoEnter(TxtEndereco, [this] { Txtcidade->setFocus(); });

    // City, its state and CEP.
    OpcoesEndereco o;
    o.perguntaCidade = QStringLiteral("Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?");
    o.perguntaPendente = true;
    o.alternaApagar = true;
    o.confereAoSair = false;
    o.cadastroComDigitado = true;
    o.botaoEsvazia = true;
    o.aoAcharCidade = [this] { this->ctx().st.NomeCidade = Txtcidade->text(); };
    endereco_ = new BlocoEndereco(this, {.cidade = Txtcidade, .cep = TxtCep, .estado = LblEstado,
                                         .botaoCidade = CmdPesquisa2},
                                  {.buscaCidade = &endereco::buscaCidade, .completaCidade = &endereco::completaCidade},
                                  std::move(o));
    endereco_->antesDoBotao = [this] {
        if (!TxtAgencia->text().isEmpty())
            return true;
        TxtAgencia->setFocus();
        return false;
    };
    aoClicar(Txtcidade, [this] {
        escreve(Txtcidade, QString());
        escreve(TxtCep, CepAgenciaVazio);
        LblEstado->clear();
    });

    // CEP, phone and fax.
    aoEnter(TxtCep, [this] { TxtTelefone->setFocus(); });
    aoEnter(TxtTelefone, [this] { TxtFax->setFocus(); });
    aoEnter(TxtFax, [this] {
        if (CmdGravar->isEnabled())
            CmdGravar->setFocus();
        else if (CmdAlterar->isEnabled())
            CmdAlterar->setFocus();
    });
    connect(CmdTelefoneR, &QToolButton::clicked, this, [this] { telefonesExtras(); });

    // Load: the start-up routine, the buttons off, the tables; only the CEP is preset.
    carrega({QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("Cidade")});
    escreve(TxtCep, CepAgenciaVazio);
    TxtBanco->setFocus();
    if (carregou())
        entraBanco(); // the first entry into the bank box: a caller's bank
}

// ---------------------------------------------------------------- clearing

// The boxes below the agency number.
void FrmAgencia::limpaAbaixo()
{
    for (QLineEdit *e : {TxtNome, TxtEndereco, Txtcidade})
        escreve(e, QString());
    LblEstado->clear();
    escreve(TxtCep, CepAgenciaVazio);
    for (MaskedEdit *m : {TxtTelefone, TxtTelefone1, TxtTelefone2, TxtTelefone3})
        escreve(m, TelefoneVazio);
    escreve(TxtFax, FaxVazio);
}

// The record buttons off, the mode left as it is.
void FrmAgencia::desligaRegistro()
{
    CmdGravar->setEnabled(false);
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
}

// A refused store or alteration: said, and the form emptied.
void FrmAgencia::recusaELimpa(const QString &texto, bool beep)
{
    recusa(texto, beep);
    limpaCampos();
    setModo(Modo::Vazio);
}

// A stored or altered agency: its number handed back in CodAgencia, the form and
// the caller's bank emptied.
void FrmAgencia::devolveAgencia(const QString &agencia)
{
    ctx().st.CodAgencia = agencia;
    limpaCampos();
    ctx().st.CodBanco.clear();
    setModo(Modo::Vazio);
}

void FrmAgencia::limpaCampos()
{
    campos().limpa();
    TxtBanco->setFocus();
}

void FrmAgencia::limpa()
{
    setModo(Modo::Vazio);
    ctx().st.CodBanco.clear();
    limpaCampos();
}

// ---------------------------------------------------------------- record

// A stored agency into the boxes below its key, as stored; its city is shown, not
// completed. The bank label is left as it is.
void FrmAgencia::mostraAgencia(const Row &r)
{
    mostraGuardado(TxtAgencia, r.text(QStringLiteral("agencia")));
    {
        BlocoEndereco::Mostrando mostrando(*endereco_);
        escreve(TxtNome, r.text(QStringLiteral("nome")));
        escreve(TxtEndereco, r.text(QStringLiteral("endereco")));
        escreve(Txtcidade, r.text(QStringLiteral("cidade")));
    }
    const QString cep = r.text(QStringLiteral("cep"));
    escreve(TxtCep, cep.isEmpty() || cep == kCepVazio ? CepAgenciaVazio : cep);
    LblEstado->setText(r.text(QStringLiteral("uf")));
    escreve(TxtTelefone, r.text(QStringLiteral("telefone")));
    escreve(TxtTelefone1, r.text(QStringLiteral("telefone1")));
    escreve(TxtTelefone2, r.text(QStringLiteral("telefone2")));
    escreve(TxtTelefone3, r.text(QStringLiteral("telefone3")));
    escreve(TxtFax, r.text(QStringLiteral("fax")));
    TxtNome->setFocus();
}

// The agency as the boxes hold it, masked values with their literals and prompts;
// the bank number zero-filled as every form seeks it.
Agencia FrmAgencia::agencia() const
{
    Agencia a = Agencia::de(campos().le());
    a.codigo = numeroBanco(a.codigo);
    return a;
}

void FrmAgencia::grava()
{
    if (!permite(ctx().st.PermiteGravar))
        return;
    if (!checaExigidos())
        return;
    // A failed store asks whether to try again (Yes seeks the pair again); a store
    // that did not happen hands nothing back and leaves the boxes as typed.
    const Agencia a = agencia();
    const Resultado r = repeteGravacao(
        ctx(), this, [&] { return gravaAgencia(ctx(), a); },
        [this](const DbStatus &st) { return tentaGravarDeNovo(ctx(), st); },
        {.nome = nomeDaAgencia(a), .chave = {}});
    if (r.desfecho == Desfecho::Falhou)
        return;
    if (r.desfecho == Desfecho::Recusado)
        return recusaELimpa(QStringLiteral("Atenção!!! Esta agência já foi cadastrada. VERIFIQUE!!!"), true);
    devolveAgencia(numeroAgencia(a.agencia));
}

void FrmAgencia::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (!checaExigidos())
        return;
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it.
    const Agencia a = agencia();
    const Resultado r = gravaDoDono(ctx(), this, [&] { return alteraAgencia(ctx(), a); },
                                    {.nome = nomeDaAgencia(a), .chave = {}, .tipo = TipoGravacao::Alteracao});
    if (r.desfecho == Desfecho::Falhou) {
        // Locked, deleted meanwhile, refused or not known: said, and the boxes stay as typed.
        mostraErro(ctx(), r.status);
        return;
    }
    if (r.desfecho == Desfecho::NaoEncontrado)
        return recusaELimpa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo da agência ou "
                                           "do banco e tentar fazer modificações ou exclusão no mesmo registro."));
    devolveAgencia(a.agencia);
}

void FrmAgencia::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    if (!confirmaExclusao()) {
        setModo(Modo::Vazio);
        limpaCamposFoco();
        return;
    }
    if (TxtBanco->text().isEmpty()) {
        recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer modificações ou exclusão "
                              "no mesmo registro."));
    } else {
        // Likewise for the deletion.
        const Resultado r = gravaDoDono(
            ctx(), this, [this] { return excluiAgencia(ctx(), numeroBanco(TxtBanco->text()), TxtAgencia->text()); },
            {.nome = nomeDaAgencia(agencia()), .chave = {}, .tipo = TipoGravacao::Exclusao});
        if (r.desfecho == Desfecho::NaoEncontrado)
            recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode modificar o codigo do banco ou da agência e tentar "
                                  "fazer modificações ou exclusão no mesmo registro."));
        else if (r.desfecho == Desfecho::Falhou) {
            mostraErro(ctx(), r.status);
            // Not known whether the agency is gone, or found not done: it stays on the screen.
            if (ficaComoTentada(r.status))
                return;
        }
    }
    limpaCamposFoco();
    setModo(Modo::Vazio);
}

// ---------------------------------------------------------------- bank

std::optional<Row> FrmAgencia::achaBanco()
{
    auto r = buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return std::nullopt;
    }
    return r.value;
}

void FrmAgencia::mostraBanco(const QString &descricao)
{
    LblDescBanco->setText(descricao);
    bancoMostrado_ = TxtBanco->text();
    ligaLimpar();
}

// Entering the bank box with a bank in CodBanco sets that bank and passes on to the
// agency. CodBanco is left as it is, so every entry does it again.
void FrmAgencia::entraBanco()
{
    if (ctx().st.CodBanco.isEmpty())
        return;
    escreve(TxtBanco, numeroBanco(ctx().st.CodBanco));
    if (TxtBanco->text().isEmpty())
        return;
    if (auto b = achaBanco()) {
        mostraBanco(b->text(QStringLiteral("abreviacao")));
        TxtAgencia->setFocus();
    }
}

void FrmAgencia::enterBanco()
{
    escreve(TxtBanco, numeroBanco(TxtBanco->text()));
    auto r = buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraBanco(r.value->text(QStringLiteral("abreviacao")));
        TxtAgencia->setFocus();
        return;
    }
    if (perguntaPendente(QStringLiteral("Atenção!!! Este banco não está cadastro. Deseja cadastrar?")))
        return cadastraBanco();
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    TxtBanco->setFocus();
}

// The bank register, opened for a number not registered: the bank it hands back in
// CodBanco is shown by its name.
void FrmAgencia::cadastraBanco()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    devolve(ctx(), {.formulario = QStringLiteral("FrmBanco"),
                    .variavel = &AppState::CodBanco,
                    .inicial = ctx().st.CodBanco,
                    .busca =
                        [this](const QString &k) {
                            escreve(TxtBanco, numeroBanco(k));
                            return buscaBanco(ctx(), TxtBanco->text());
                        },
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = [this](const QString &, const Row &b) { mostraBanco(b.text(QStringLiteral("nome"))); },
                    .focoAchou = TxtAgencia,
                    .focoVazia = TxtBanco});
}

// Enter in the empty bank box: the bank lookup; the bank chosen stays in CodBanco.
void FrmAgencia::pesquisaBancoEnter()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaBanco"),
                    .variavel = &AppState::CodBanco,
                    .busca =
                        [this](const QString &k) {
                            escreve(TxtBanco, numeroBanco(k));
                            return buscaBanco(ctx(), TxtBanco->text());
                        },
                    .aoAchar =
                        [this](const QString &, const Row &b) { mostraBanco(b.text(QStringLiteral("abreviacao"))); },
                    .focoAchou = TxtAgencia,
                    .focoVazia = TxtBanco});
}

// Leaving the bank box: a bank not registered takes the focus back, without a word.
void FrmAgencia::saiBanco()
{
    if (TxtBanco->text().isEmpty())
        return;
    escreve(TxtBanco, numeroBanco(TxtBanco->text()));
    auto r = buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return TxtBanco->setFocus();
    // The label of the bank it already shows stays (the name of a bank just
    // registered).
    if (LblDescBanco->text().isEmpty() || bancoMostrado_ != TxtBanco->text())
        mostraBanco(r.value->text(QStringLiteral("abreviacao")));
    else
        ligaLimpar();
}

// The bank lookup button: the screen and CodBanco emptied, the bank chosen shown;
// CodBanco is emptied again once read.
void FrmAgencia::pesquisaBanco()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    escreve(TxtAgencia, QString());
    limpaAbaixo();
    setModo(Modo::Vazio);
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaBanco"),
                    .variavel = &AppState::CodBanco,
                    .busca =
                        [this](const QString &k) {
                            escreve(TxtBanco, numeroBanco(k));
                            return buscaBanco(ctx(), TxtBanco->text());
                        },
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar =
                        [this](const QString &, const Row &b) {
                            LblDescBanco->setText(b.text(QStringLiteral("abreviacao")));
                        },
                    .focoAchou = TxtAgencia,
                    .focoVazia = TxtBanco});
}

// ---------------------------------------------------------------- agency

// The pair sought as it stands. Found: shown, alter and delete on. Not found: a new
// agency, the other boxes as they are; by Enter the focus goes on to the name.
void FrmAgencia::buscaAgencia(bool enter)
{
    auto r = bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraAgencia(*r.value);
        setModo(Modo::Existente);
        return;
    }
    setModo(Modo::Novo);
    if (enter)
        TxtNome->setFocus();
}

// The agency lookup over the bank's agencies; the number it leaves in CodAgencia
// (which it may have held before) is trimmed and sought.
void FrmAgencia::pesquisaAgencia()
{
    ctx().st.CodBanco = TxtBanco->text();
    ctx().nav().showModal(QStringLiteral("PesquisaAgencia"));
    ctx().st.CodBanco.clear();
    escreve(TxtAgencia, ctx().st.CodAgencia.trimmed());
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    auto r = bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraAgencia(*r.value);
        setModo(Modo::Existente);
    }
}

// ---------------------------------------------------------------- phones

void FrmAgencia::telefonesExtras()
{
    if (TxtNome->text().isEmpty())
        return TxtNome->setFocus();
    const QStringList t = editaTelefonesAgencia(ctx(), {TxtTelefone1->texto(), TxtTelefone2->texto(),
                                                        TxtTelefone3->texto()});
    escreve(TxtTelefone1, t.value(0));
    escreve(TxtTelefone2, t.value(1));
    escreve(TxtTelefone3, t.value(2));
    TxtFax->setFocus();
}

KELMO_FORM(FrmAgencia);

} // namespace kelmo

#include "FrmAgencia.moc"
