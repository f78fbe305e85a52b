// The company register: the gym's own companies, with their address, CNPJ,
// phones and default bank account. The code is generated; the legal name is held
// by one company only.
#include "core/AppContext.h"
#include "core/Adiamento.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/empresas/EmpresaRegras.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/TypeAhead.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <iterator>

namespace kelmo {

using namespace empresas;

namespace {

using T = Conversao::Tipo;

// The boxes after the code and the legal name (which the register pattern builds),
// in entry order, rows 405 twips apart.
const Campo kCampos[] = {
    {.nome = "TxtFantasia", .rotulo = {"LblFantasia", "Fantasia...:", 240, 1335}, .em = {1620, 1095, 2805},
     .maximo = 25, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o nome fantasia da empresa.",
     .coluna = "abreviacao"},
    {.nome = "TxtCnpj", .rotulo = {"LblCnpj", "C.N.P.J....:", 240, 1335}, .em = {1620, 1500, 2100},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cnpj, .dica = "Digite aqui o nº do C.N.P.J. da empresa.",
     .coluna = "cgc", .conversao = {T::Mascara, 0}},
    {.nome = "TxtInscricao", .rotulo = {"LblInscricao", "Inscrição..:", 240, 1335}, .em = {1620, 1905, 2400},
     .maximo = 20, .digitacao = SemBrancoInicial | Maiusculas, .dica = "Digite aqui o nº da inscrição da empresa.",
     .coluna = "inscricao"},
    {.nome = "TxtEndereco", .rotulo = {"LblEndereco", "Endereço...:", 240, 1335}, .em = {1620, 2310, 5400},
     .maximo = 50, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o endereço.",
     .coluna = "endereco"},
    {.nome = "Txtcidade", .rotulo = {"LblCidade", "Cidade.....:", 240, 1335}, .em = {1620, 2715, 3900},
     .maximo = 45, .digitacao = SemBrancoInicial, .dica = "Digite aqui a cidade ou Pressione <Enter> p/ consultar.",
     .coluna = "cidade",
     .botao = {"CmdPesquisa1", 5550, "Abre uma janela de consulta de cidades cadastradas."}},
    {.nome = "LblEstado", .rotulo = {"LblUf", "UF.:", 6060, 540}, .em = {6630, 2715, 420, 255},
     .caixa = Caixa::Exibicao, .dica = "Sigla do estado da cidade selecionada.", .coluna = "uf"},
    {.nome = "TxtBairro", .rotulo = {"LblBairro", "Bairro.....:", 240, 1335}, .em = {1620, 3120, 3300},
     .maximo = 30, .digitacao = SemBrancoInicial, .dica = "Digite aqui o bairro ou Pressione <Enter> p/ consultar.",
     .coluna = "bairro",
     .botao = {"CmdPesquisa2", 4950, "Abre uma janela de consulta de bairros cadastrados."}},
    {.nome = "txtCep", .rotulo = {"LblCep", "CEP........:", 240, 1335}, .em = {1620, 3525, 1500},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cep, .vazio = "0__.___-___", .dica = "Digite aqui o cep.",
     .coluna = "cep", .conversao = {T::Mascara, 5}},
    {.nome = "TxtTelefone", .rotulo = {"LblTelefone", "Telefone...:", 240, 1335}, .em = {1620, 3930, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o nº do telefone.", .coluna = "telefone", .conversao = {T::Mascara, 2}},
    {.nome = "TxtFax", .rotulo = {"LblFax", "Fax.:", 3600, 600}, .em = {4230, 3930, 1800}, .caixa = Caixa::Mascara,
     .mascara = MaskedEdit::Telefone, .digitacao = Telefone, .dica = "Digite aqui o nº do fax.", .coluna = "fax",
     .conversao = {T::Mascara, 2}},
    {.nome = "TxtBanco", .rotulo = {"LblBanco", "Banco......:", 240, 1335}, .em = {1620, 4335, 600}, .maximo = 3,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui o banco ou Pressione <Enter> p/ consultar.",
     .coluna = "banco", .botao = {"CmdPesquisa3", 2250, "Abre uma janela de consulta de bancos cadastrados."}},
    {.nome = "LblDescBanco", .em = {2730, 4335, 2500, 255}, .caixa = Caixa::Exibicao, .coluna = "descbanco"},
    {.nome = "TxtAgencia", .rotulo = {"LblAgencia", "Agência....:", 240, 1335}, .em = {1620, 4740, 1300},
     .maximo = 10, .digitacao = SemBrancoInicial, .dica = "Digite aqui a agência ou Pressione <Enter> p/ consultar.",
     .coluna = "agencia",
     .botao = {"CmdPesquisa4", 2950, "Abre uma janela de consulta de agências cadastradas."}},
    {.nome = "LblDescAgencia", .em = {3430, 4740, 3700, 255}, .caixa = Caixa::Exibicao, .coluna = "descagencia"},
    {.nome = "TxtConta", .rotulo = {"LblConta", "Conta......:", 240, 1335}, .em = {1620, 5145, 1800}, .maximo = 15,
     .digitacao = SemBrancoInicial,
     .dica = "Digite aqui o nº da conta corrente ou Pressione <Enter> p/ consultar.", .coluna = "conta",
     .botao = {"CmdPesquisa5", 3450, "Abre uma janela de consulta de contas correntes cadastradas."}},
    {.nome = "LblDescConta", .em = {3930, 5145, 3200, 255}, .caixa = Caixa::Exibicao, .coluna = "descconta"},
};

// The entry area's frame and the record buttons' column at its right, in twips.
constexpr int kLargura = 8295, kAltura = 6135, kMoldura = 7080, kAlturaMoldura = 5580;

// A city's or district's CEP stored as the empty mask (or not at all) means none.
bool temCep(const Value &cep)
{
    return !cep.isNullOrEmpty() && cep.plainText() != endereco::CepVazio;
}

bool ehEnter(const QKeyEvent *ev)
{
    return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
}

} // namespace

class FrmEmpresa : public RegisterFormA {
    Q_OBJECT
public:
    FrmEmpresa(AppContext &ctx, QWidget *parent);
    static RegisterSpec spec();

    // Enter in the empty legal-name box: the company lookup, then on to the trade name.
    void pesquisaPeloNome();

protected:
    void limpaDados() override;
    void mostraDetalhes(const Row &r) override;
    Row detalhes() const override { return campos().le(); }
    bool detalhesPreenchidos() override;
    void depoisDaDescricao() override { TxtFantasia->setFocus(); }
    void grava() override;

private:
    // The field lookups and the boxes of this form first require a trade name.
    bool exigeFantasia();
    void tomaCep(const Value &cep);
    void mostraCidade(const Row &cidade);

    void saiCnpj();
    void pesquisaCidade();
    void enterBairro();
    void pesquisaBairro(bool botao);
    DbResult<std::optional<Row>> buscaBairro(const QString &bairro);

    void limpaBanco();
    void mostraBanco(const Row &banco);
    void pesquisaBanco();
    void saiBanco();

    // A code box whose code is registered under the boxes before it (the agency
    // under the bank, the account under both): its description label, the field
    // the label shows, and its search.
    struct Vinculo {
        QLineEdit *caixa;
        QLabel *descricao;
        QString campo;
        DbResult<std::optional<Row>> (FrmEmpresa::*busca)(const QString &);
        QString chave; // the column the box's text is sought in
    };
    Vinculo agencia();
    Vinculo conta();
    std::function<DbResult<std::optional<Row>>(const QString &)> buscaDevolvida(const Vinculo &v,
                                                                                std::function<void()> antes);
    void enterVinculo(const Vinculo &v, const QString &pergunta, const std::function<void(const Row &)> &achou,
                      const std::function<void()> &cadastra);
    void saiVinculo(const Vinculo &v, QString AppState::*guarda, QLineEdit *fonte, const QString &recusa);

    void limpaAgencia();
    DbResult<std::optional<Row>> buscaAgencia(const QString &agencia);
    void mostraAgencia(const Row &a);
    void enterAgencia();
    void pesquisaAgencia();
    void saiAgencia();

    DbResult<std::optional<Row>> buscaConta(const QString &conta);
    void mostraConta(const Row &c);
    void enterConta();
    void pesquisaConta(bool botao);
    void saiConta();

    QLineEdit *TxtFantasia, *TxtInscricao, *TxtEndereco, *Txtcidade, *TxtBairro, *TxtBanco, *TxtAgencia, *TxtConta;
    MaskedEdit *TxtCnpj, *txtCep, *TxtTelefone, *TxtFax;
    QLabel *LblEstado, *LblDescBanco, *LblDescAgencia, *LblDescConta;
    TypeAhead *completaCidade_ = nullptr, *completaBairro_ = nullptr;
};

RegisterSpec FrmEmpresa::spec()
{
    RegisterSpec s;
    s.nome = QStringLiteral("FrmEmpresa");
    s.titulo = QStringLiteral("Cadastro de Empresas");
    s.largura = kLargura;
    s.altura = kAltura;
    s.alturaMoldura = kAlturaMoldura;
    s.cadastro = empresas::empresas();
    s.tamanhoChave = 3;
    s.tamanhoDescricao = 40;
    s.caixaChave = QStringLiteral("TxtCodigo");
    s.caixaDescricao = QStringLiteral("TxtEmpresa");
    s.rotuloChave = QStringLiteral("LblCodigo");
    s.rotuloDescricao = QStringLiteral("LblEmpresa");
    s.textoChave = QStringLiteral("Código.....:");
    s.textoDescricao = QStringLiteral("Razão Soc..:");
    s.codigoGerado = 3;
    // A code box of digits; Enter in the empty legal-name box is this form's own,
    // ahead of the pattern's.
    s.configuraChave = [](QLineEdit *box) {
        codigoNumerico(box);
        auto *nome = box->window()->findChild<QLineEdit *>(QStringLiteral("TxtEmpresa"));
        if (!nome)
            return;
        aoTeclar(nome, [nome](QKeyEvent *ev) {
            if (!ehEnter(ev) || !nome->text().isEmpty())
                return false;
            auto *f = dynamic_cast<FrmEmpresa *>(nome->window());
            if (!f)
                return false;
            f->pesquisaPeloNome();
            return true;
        });
    };
    s.limpaDevolucaoAposPesquisa = false;
    s.devolucao = &AppState::CodEmpresa;
    s.pesquisa = QStringLiteral("PesquisaEmpresa");
    s.tabelas = {QStringLiteral("Empresa"), QStringLiteral("Cidade"),  QStringLiteral("Bairro"),
                 QStringLiteral("Banco"),   QStringLiteral("agencia"), QStringLiteral("ContaCorrente")};
    s.textos.chaveVazia = s.textos.chaveVaziaAltera =
        QStringLiteral("O campo do código do empresa não deve ficar vazio.");
    s.textos.descricaoVazia = s.textos.descricaoVaziaAltera =
        QStringLiteral("O campo referente a razão social da empresa não deve ficar vazio.");
    s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um empresa já "
                                               "cadastrado no sistema com outro código. VERIFIQUE!!!");
    s.textos.precisaChave =
        QStringLiteral("Atenção!!! Você deve preencher o codigo do empresa de um registro novo.");
    textosOperacaoIlegal(s, QStringLiteral("o codigo"));
    s.dicas.form = QStringLiteral("Tela para cadastramento de empresas.");
    s.dicas.chave = QStringLiteral("Digite o codigo da empresa ou Pressione <Enter> p/ sequencial aleatória.");
    s.dicas.descricao = QStringLiteral("Digite aqui o nome da empresa ou Pressione <Enter> p/ consultar.");
    s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de empresas cadastrados.");
    return s;
}

FrmEmpresa::FrmEmpresa(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec())
{
    criaCampos(kCampos);
    const TabelaCampos &c = campos();
    TxtFantasia = c.caixa<QLineEdit>(QStringLiteral("TxtFantasia"));
    TxtCnpj = c.caixa<MaskedEdit>(QStringLiteral("TxtCnpj"));
    TxtInscricao = c.caixa<QLineEdit>(QStringLiteral("TxtInscricao"));
    TxtEndereco = c.caixa<QLineEdit>(QStringLiteral("TxtEndereco"));
    Txtcidade = c.caixa<QLineEdit>(QStringLiteral("Txtcidade"));
    LblEstado = c.caixa<QLabel>(QStringLiteral("LblEstado"));
    TxtBairro = c.caixa<QLineEdit>(QStringLiteral("TxtBairro"));
    txtCep = c.caixa<MaskedEdit>(QStringLiteral("txtCep"));
    TxtTelefone = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone"));
    TxtFax = c.caixa<MaskedEdit>(QStringLiteral("TxtFax"));
    TxtBanco = c.caixa<QLineEdit>(QStringLiteral("TxtBanco"));
    LblDescBanco = c.caixa<QLabel>(QStringLiteral("LblDescBanco"));
    TxtAgencia = c.caixa<QLineEdit>(QStringLiteral("TxtAgencia"));
    LblDescAgencia = c.caixa<QLabel>(QStringLiteral("LblDescAgencia"));
    TxtConta = c.caixa<QLineEdit>(QStringLiteral("TxtConta"));
    LblDescConta = c.caixa<QLabel>(QStringLiteral("LblDescConta"));

    // The frame around the boxes, the record buttons in one column at its right.
    auto linha = [this](const char *nome, int l, int t, int w, int h) {
        if (auto *f = findChild<QFrame *>(QString::fromLatin1(nome)))
            place(f, l, t, w, h);
    };
    linha("Line1", 120, 120, kMoldura, 30);
    linha("Line2", 120, 120 + kAlturaMoldura - 30, kMoldura, 30);
    linha("Line3", 120, 120, 30, kAlturaMoldura);
    linha("Line4", 120 + kMoldura - 30, 120, 30, kAlturaMoldura);
    const int passo = 855 + (kAlturaMoldura - 5 * 855) / 4;
    int top = 120;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar}) {
        place(b, 120 + kMoldura + 120, top, 855, 855);
        top += passo;
    }

    // Entry order: the boxes with the bank, agency and account buttons among them,
    // then the record buttons, then the other lookup buttons.
    QWidget *ordem[] = {chave(),     descricao(),    TxtFantasia,  TxtCnpj,      TxtInscricao,
                        TxtEndereco, Txtcidade,      TxtBairro,    txtCep,       TxtTelefone,
                        TxtFax,      TxtBanco,       c.botao(QStringLiteral("CmdPesquisa3")),
                        TxtAgencia,  c.botao(QStringLiteral("CmdPesquisa4")), TxtConta,
                        c.botao(QStringLiteral("CmdPesquisa5")), CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar,
                        CmdFechar,   CmdPesquisa,    c.botao(QStringLiteral("CmdPesquisa1")),
                        c.botao(QStringLiteral("CmdPesquisa2"))};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // The legal name first, then the trade name, then the rest in its order.
    exigePreenchido(TxtFantasia, descricao());
    for (QWidget *w : {static_cast<QWidget *>(TxtCnpj), static_cast<QWidget *>(TxtInscricao),
                       static_cast<QWidget *>(TxtEndereco), static_cast<QWidget *>(Txtcidade),
                       static_cast<QWidget *>(TxtBairro), static_cast<QWidget *>(txtCep),
                       static_cast<QWidget *>(TxtTelefone), static_cast<QWidget *>(TxtFax),
                       static_cast<QWidget *>(TxtBanco), static_cast<QWidget *>(TxtAgencia),
                       static_cast<QWidget *>(TxtConta)})
        exigePreenchido(w, TxtFantasia);
    exigePreenchido(TxtBairro, Txtcidade);
    exigePreenchido(TxtAgencia, TxtBanco);
    exigePreenchido(TxtConta, TxtAgencia);

    // Legal name: erased by the user, the form is cleared as by the clear button.
    aoMudar(descricao(), [this](const QString &t) {
        if (t.isEmpty() && !escritaDoPrograma(descricao()))
            limpa();
    });

    // Trade name: left empty under a legal name, it keeps the focus colours.
    aoSair(TxtFantasia, [this] {
        if (!descricao()->text().isEmpty() && TxtFantasia->text().isEmpty()) {
            QPalette p = TxtFantasia->palette();
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                p.setColor(g, QPalette::Base, QColor(0, 0, 128));
                p.setColor(g, QPalette::Text, QColor(Qt::white));
            }
            TxtFantasia->setPalette(p);
        }
    });

    // CNPJ: the caret at the start on entering; checked on leaving.
    aoEntrar(TxtCnpj, [this] {
        // After the masked box's own placing of the caret, which is deferred too.
        adia(TxtCnpj, [this] {
            if (TxtCnpj->hasFocus()) {
                TxtCnpj->deselect();
                TxtCnpj->setCursorPosition(0);
            }
        });
    });
    aoSair(TxtCnpj, [this] { saiCnpj(); });

    // CEP: the caret after its leading 0.
    txtCep->setAoEntrar(MaskedEdit::AoEntrar::CaretNaPosicao1);

    // City: completed while typed; emptied, it takes the CEP and the state with it.
    completaCidade_ = new TypeAhead(
        Txtcidade, [this](const QString &t) { return endereco::completaCidade(this->ctx(), t); },
        TypeAhead::Apagar::Liga);
    completaCidade_->aoEsvaziar = [this] {
        escreve(txtCep, CepVazio);
        LblEstado->clear();
    };
    ForeignCodeSpec fc;
    fc.tabela = QStringLiteral("Cidade");
    fc.indice = QStringLiteral("Cidade2");
    fc.pergunta = QStringLiteral("Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?");
    fc.cadastro = QStringLiteral("FrmCidade");
    fc.pesquisa = QStringLiteral("PesquisaCidade");
    fc.devolucao = &AppState::NomeCidade;
    fc.presetDigitado = true; // the city register opens on the name typed
    fc.aparaPesquisa = true;
    auto *cidade = new ForeignCodeField(this, Txtcidade, fc);
    cidade->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem o) {
        mostraCidade(r);
        if (o == ForeignCodeField::Origem::Digitado)
            this->ctx().st.NomeCidade = Txtcidade->text();
        TxtBairro->setFocus();
    };
    cidade->aoRecusar = [this] {
        escreve(Txtcidade, QString());
        Txtcidade->setFocus();
    };
    cidade->aoVoltarVazio = [this](ForeignCodeField::Origem o) {
        (o == ForeignCodeField::Origem::Pesquisa ? static_cast<QWidget *>(TxtTelefone) : Txtcidade)->setFocus();
    };
    aoClicar(Txtcidade, [this] {
        escreve(Txtcidade, QString());
        escreve(txtCep, CepVazio);
        LblEstado->clear();
    });
    connect(c.botao(QStringLiteral("CmdPesquisa1")), &QToolButton::clicked, this, [this] {
        if (exigeFantasia())
            pesquisaCidade();
    });

    // District: completed within the city; Enter checks it or opens the lookup.
    completaBairro_ = new TypeAhead(
        TxtBairro,
        [this](const QString &t) { return endereco::completaBairro(this->ctx(), Txtcidade->text(), t); },
        TypeAhead::Apagar::Alterna);
    aoEnter(TxtBairro, [this] {
        if (TxtBairro->text().isEmpty())
            pesquisaBairro(false);
        else
            enterBairro();
    });
    connect(c.botao(QStringLiteral("CmdPesquisa2")), &QToolButton::clicked, this, [this] {
        if (!exigeFantasia())
            return;
        if (Txtcidade->text().isEmpty())
            return Txtcidade->setFocus();
        pesquisaBairro(true);
    });

    // Bank: digits only, zero-filled; emptied, it takes the agency and account with it.
    aoMudar(TxtBanco, [this](const QString &t) {
        if (t.isEmpty()) {
            LblDescBanco->clear();
            escreve(TxtAgencia, QString());
            LblDescAgencia->clear();
            escreve(TxtConta, QString());
            LblDescConta->clear();
        }
        if (!ehNumero(t))
            escreve(TxtBanco, QString());
    });
    aoTeclar(TxtBanco, [this](QKeyEvent *ev) {
        if (ehEnter(ev) && !TxtBanco->text().isEmpty())
            escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
        return false;
    });
    ForeignCodeSpec fb;
    fb.tabela = QStringLiteral("Banco");
    fb.indice = QStringLiteral("Banco1");
    fb.largura = 3;
    fb.pergunta = QStringLiteral("Atenção!!! Este banco não está cadastro. Deseja cadastrar?");
    fb.cadastro = QStringLiteral("FrmBanco");
    fb.pesquisa = QStringLiteral("PesquisaBanco");
    fb.devolucao = &AppState::CodBanco;
    auto *banco = new ForeignCodeField(this, TxtBanco, fb);
    banco->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem o) {
        mostraBanco(r);
        if (o != ForeignCodeField::Origem::Pesquisa)
            this->ctx().st.CodBanco = TxtBanco->text();
        TxtAgencia->setFocus();
    };
    banco->aoRecusar = [this] {
        limpaBanco();
        TxtBanco->setFocus();
    };
    banco->antesDoCadastro = [this] { LblDescBanco->clear(); };
    banco->aoVoltarVazio = [this](ForeignCodeField::Origem o) {
        if (o == ForeignCodeField::Origem::Pesquisa && (CmdGravar->isEnabled() || CmdAlterar->isEnabled()))
            focaGravaOuAltera();
        else
            TxtBanco->setFocus();
    };
    aoClicar(TxtBanco, [this] { limpaBanco(); });
    aoSair(TxtBanco, [this] { saiBanco(); });
    connect(c.botao(QStringLiteral("CmdPesquisa3")), &QToolButton::clicked, this, [this] {
        if (exigeFantasia())
            pesquisaBanco();
    });

    // Agency: as typed, within the bank.
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (t.isEmpty()) {
            LblDescAgencia->clear();
            escreve(TxtConta, QString());
            LblDescConta->clear();
        }
    });
    aoClicar(TxtAgencia, [this] { limpaAgencia(); });
    aoEnter(TxtAgencia, [this] {
        if (TxtAgencia->text().isEmpty())
            pesquisaAgencia();
        else
            enterAgencia();
    });
    aoSair(TxtAgencia, [this] { saiAgencia(); });
    connect(c.botao(QStringLiteral("CmdPesquisa4")), &QToolButton::clicked, this, [this] {
        if (!exigeFantasia())
            return;
        if (TxtBanco->text().isEmpty())
            return TxtBanco->setFocus();
        pesquisaAgencia();
    });

    // Account: as typed, within the bank and the agency.
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty())
            LblDescConta->clear();
    });
    aoClicar(TxtConta, [this] {
        escreve(TxtConta, QString());
        LblDescConta->clear();
    });
    aoEnter(TxtConta, [this] {
        if (TxtConta->text().isEmpty())
            pesquisaConta(false);
        else
            enterConta();
    });
    aoSair(TxtConta, [this] { saiConta(); });
    connect(c.botao(QStringLiteral("CmdPesquisa5")), &QToolButton::clicked, this, [this] {
        if (!exigeFantasia())
            return;
        if (TxtAgencia->text().isEmpty())
            return TxtAgencia->setFocus();
        pesquisaConta(true);
    });

    // The boxes as a new record shows them.
    campos().limpa();
}

// ---------------------------------------------------------------- record

void FrmEmpresa::limpaDados()
{
    RegisterFormA::limpaDados();
    campos().limpa();
}

// A stored company is shown as stored: its city and district are not completed.
void FrmEmpresa::mostraDetalhes(const Row &r)
{
    ctx().st.Carregando = 1;
    completaCidade_->semCompletar = completaBairro_->semCompletar = true;
    campos().mostra(r);
    completaCidade_->semCompletar = completaBairro_->semCompletar = false;
    ctx().st.Carregando = 0;
}

bool FrmEmpresa::detalhesPreenchidos()
{
    if (!TxtFantasia->text().isEmpty())
        return true;
    aviso(QStringLiteral("O campo referente a fantasia da empresa não deve ficar vazio."), TxtFantasia);
    return false;
}

// Past code 999 no company can be stored: said before anything else.
void FrmEmpresa::grava()
{
    buscaCodigo();
    if (CodigoNovo() > codigos().maior()) {
        recusa(QStringLiteral("Atenção!!! Todos os códigos de empresa, de 001 a 999, já foram usados. "
                              "Não é possível cadastrar outra empresa."),
               true);
        return;
    }
    RegisterFormA::grava();
}

void FrmEmpresa::pesquisaPeloNome()
{
    escreve(chave(), QString());
    escreve(descricao(), QString());
    ctx().st.CodEmpresa.clear();
    ctx().nav().showModal(spec_.pesquisa);
    escreve(chave(), ctx().st.CodEmpresa);
    if (chave()->text().isEmpty())
        return chave()->setFocus();
    auto r = buscaEmpresa(ctx(), chave()->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    mostraRegistro(*r.value);
    setModo(Modo::Existente);
    TxtFantasia->setFocus();
}

bool FrmEmpresa::exigeFantasia()
{
    if (!TxtFantasia->text().isEmpty())
        return true;
    TxtFantasia->setFocus();
    return false;
}

// ---------------------------------------------------------------- CNPJ

void FrmEmpresa::saiCnpj()
{
    if (cnpjAceito(TxtCnpj->texto()))
        return;
    if (msg(ctx(), 68, QStringLiteral("( Cgc Informado não está Correto ) Você deseja gravar o Cgc mesmo assim?"), true)
        == Resp::No) {
        escreve(TxtCnpj, CnpjVazio);
        TxtCnpj->setFocus();
        return;
    }
    TxtInscricao->setFocus();
}

// ---------------------------------------------------------------- address

void FrmEmpresa::tomaCep(const Value &cep)
{
    if (temCep(cep))
        escreve(txtCep, FormataMascara(cep, 5));
}

void FrmEmpresa::mostraCidade(const Row &cidade)
{
    tomaCep(cidade.value(QStringLiteral("cep")));
    LblEstado->setText(cidade.text(QStringLiteral("estado")));
}

// The city button: the city, district, state and CEP start again from the lookup.
void FrmEmpresa::pesquisaCidade()
{
    escreve(Txtcidade, QString());
    escreve(TxtBairro, QString());
    LblEstado->clear();
    escreve(txtCep, CepVazio);
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaCidade"),
                    .variavel = &AppState::NomeCidade,
                    .busca =
                        [this](const QString &m) {
                            escreve(Txtcidade, m);
                            return endereco::buscaCidade(ctx(), Txtcidade->text());
                        },
                    .apara = true,
                    .aoAchar = [this](const QString &, const Row &r) { mostraCidade(r); },
                    .focoAchou = TxtBairro,
                    .focoVazia = Txtcidade});
}

DbResult<std::optional<Row>> FrmEmpresa::buscaBairro(const QString &bairro)
{
    return endereco::buscaBairro(ctx(), Txtcidade->text(), bairro);
}

// Enter on a district: found, its CEP and on to the CEP box; otherwise the offer
// to register it in the city typed.
void FrmEmpresa::enterBairro()
{
    auto r = buscaBairro(TxtBairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        tomaCep(r.value->value(QStringLiteral("cep")));
        txtCep->setFocus();
        return;
    }
    if (!perguntaPendente(QStringLiteral("Atenção!!! Este bairro não está cadastro. Deseja cadastrar?"))) {
        escreve(TxtBairro, QString());
        TxtBairro->setFocus();
        return;
    }
    ctx().st.NomeCidade = Txtcidade->text();
    const Devolvido d = devolve(ctx(), {.formulario = QStringLiteral("FrmBairro"),
                                        .variavel = &AppState::NomeBairro,
                                        .inicial = TxtBairro->text(),
                                        .busca =
                                            [this](const QString &b) {
                                                escreve(TxtBairro, b);
                                                return buscaBairro(TxtBairro->text());
                                            },
                                        .aoAchar = [this](const QString &,
                                                          const Row &b) { tomaCep(b.value(QStringLiteral("cep"))); },
                                        .focoAchou = txtCep,
                                        .focoVazia = TxtBairro});
    if (d.volta == Devolvido::Volta::Vazia)
        escreve(TxtBairro, QString());
}

// The districts of the city: from Enter in the empty box or from the button, which
// also puts the CEP back to empty first.
void FrmEmpresa::pesquisaBairro(bool botao)
{
    escreve(TxtBairro, QString());
    if (botao)
        escreve(txtCep, CepVazio);
    ctx().st.NomeCidade = Txtcidade->text().trimmed();
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaBairro"),
                    .variavel = &AppState::NomeBairro,
                    .busca =
                        [this](const QString &b) {
                            escreve(TxtBairro, b);
                            return buscaBairro(TxtBairro->text());
                        },
                    .aoAchar = [this](const QString &, const Row &b) { tomaCep(b.value(QStringLiteral("cep"))); },
                    .focoAchou = txtCep,
                    .focoVazia = TxtBairro});
}

// ---------------------------------------------------------------- bank

void FrmEmpresa::limpaBanco()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    escreve(TxtConta, QString());
    LblDescConta->clear();
}

void FrmEmpresa::mostraBanco(const Row &banco)
{
    escreve(TxtBanco, bancos::numeroBanco(banco.text(QStringLiteral("codigo"))));
    LblDescBanco->setText(banco.text(QStringLiteral("abreviacao")));
    ligaLimpar();
}

// The bank button: the bank, agency and account start again from the lookup.
void FrmEmpresa::pesquisaBanco()
{
    limpaBanco();
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaBanco"),
                    .variavel = &AppState::CodBanco,
                    .busca =
                        [this](const QString &b) {
                            escreve(TxtBanco, bancos::numeroBanco(b));
                            return bancos::buscaBanco(ctx(), TxtBanco->text());
                        },
                    .aoAchar = [this](const QString &, const Row &r) { mostraBanco(r); },
                    .focoAchou = TxtAgencia,
                    .focoVazia = TxtBanco});
}

// A bank that is not registered cannot stay in the box.
void FrmEmpresa::saiBanco()
{
    if (TxtBanco->text().isEmpty())
        return;
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        ctx().st.CodBanco = TxtBanco->text();
        LblDescBanco->setText(r.value->text(QStringLiteral("abreviacao")));
        return;
    }
    msg(ctx(), 16, QStringLiteral("Atenção!!! O banco que você informou não está cadastrado, VERIFIQUE."), true);
    escreve(TxtBanco, QString());
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- agency and account

// The agency and the account are codes registered under the boxes before them.
FrmEmpresa::Vinculo FrmEmpresa::agencia()
{
    return {TxtAgencia, LblDescAgencia, QStringLiteral("nome"), &FrmEmpresa::buscaAgencia, QStringLiteral("agencia")};
}

FrmEmpresa::Vinculo FrmEmpresa::conta()
{
    return {TxtConta, LblDescConta, QStringLiteral("correntista"), &FrmEmpresa::buscaConta, QStringLiteral("conta")};
}

// The hand-back's search: `antes` runs first, then the code is written into its box
// and sought as the box shows it.
std::function<DbResult<std::optional<Row>>(const QString &)> FrmEmpresa::buscaDevolvida(const Vinculo &v,
                                                                                        std::function<void()> antes)
{
    return [this, v, antes = std::move(antes)](const QString &k) {
        antes();
        escreve(v.caixa, k);
        return (this->*v.busca)(v.caixa->text());
    };
}

// Enter on the code: found, `achou` takes the record; otherwise the question whether
// to register it, with the box and its description emptied: No puts the focus back
// in the box, Yes runs `cadastra`.
void FrmEmpresa::enterVinculo(const Vinculo &v, const QString &pergunta, const std::function<void(const Row &)> &achou,
                              const std::function<void()> &cadastra)
{
    auto r = (this->*v.busca)(v.caixa->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraGuardado(v.caixa, r.value->text(v.chave));
        achou(*r.value);
        return;
    }
    const bool sim = perguntaPendente(pergunta);
    escreve(v.caixa, QString());
    v.descricao->clear();
    if (!sim) {
        v.caixa->setFocus();
        return;
    }
    cadastra();
}

// A code that is not registered under the boxes before it cannot stay in its box.
// Found: `guarda` takes the text of `fonte`, the description is shown.
void FrmEmpresa::saiVinculo(const Vinculo &v, QString AppState::*guarda, QLineEdit *fonte, const QString &recusa)
{
    if (v.caixa->text().isEmpty())
        return;
    auto r = (this->*v.busca)(v.caixa->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraGuardado(v.caixa, r.value->text(v.chave));
        ctx().st.*guarda = fonte->text();
        v.descricao->setText(r.value->text(v.campo));
        return;
    }
    msg(ctx(), 16, recusa, true);
    escreve(v.caixa, QString());
    v.caixa->setFocus();
}

// ---------------------------------------------------------------- agency

void FrmEmpresa::limpaAgencia()
{
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    escreve(TxtConta, QString());
    LblDescConta->clear();
}

DbResult<std::optional<Row>> FrmEmpresa::buscaAgencia(const QString &agencia)
{
    return bancos::buscaAgencia(ctx(), TxtBanco->text(), agencia);
}

// The agency found: its name, and it is handed on as the current agency.
void FrmEmpresa::mostraAgencia(const Row &a)
{
    LblDescAgencia->setText(a.text(QStringLiteral("nome")));
    ctx().st.CodAgencia = TxtAgencia->text();
}

// Enter on an agency: found, on to the account; otherwise the offer to register it
// at the bank typed.
void FrmEmpresa::enterAgencia()
{
    enterVinculo(
        agencia(), QStringLiteral("Atenção!!! Esta agência não está cadastra. Deseja cadastrar?"),
        [this](const Row &a) {
            mostraAgencia(a);
            TxtConta->setFocus();
        },
        [this] {
            ctx().st.CodBanco = TxtBanco->text();
            devolve(ctx(), {.formulario = QStringLiteral("FrmAgencia"),
                            .variavel = &AppState::CodAgencia,
                            .busca = buscaDevolvida(agencia(), [this] { ctx().st.CodBanco.clear(); }),
                            .aoAchar = [this](const QString &, const Row &a) { mostraAgencia(a); },
                            .focoAchou = TxtConta,
                            .focoVazia = TxtAgencia});
            ctx().st.CodBanco.clear();
        });
}

// The agencies of the bank: from Enter in the empty box or from the button.
void FrmEmpresa::pesquisaAgencia()
{
    LblDescAgencia->clear();
    ctx().st.CodBanco = TxtBanco->text();
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaAgencia"),
                    .variavel = &AppState::CodAgencia,
                    .busca = buscaDevolvida(agencia(), [this] { ctx().st.CodBanco.clear(); }),
                    .aoAchar = [this](const QString &,
                                      const Row &a) { LblDescAgencia->setText(a.text(QStringLiteral("nome"))); },
                    .focoAchou = TxtConta,
                    .focoVazia = TxtAgencia});
    ctx().st.CodBanco.clear();
}

// An agency that is not registered at the bank cannot stay in the box.
void FrmEmpresa::saiAgencia()
{
    saiVinculo(agencia(), &AppState::CodAgencia, TxtAgencia,
               QStringLiteral("Atenção!!! A agência que você informou não está cadastrada ou não está relacionada a "
                              "este banco, VERIFIQUE."));
}

// ---------------------------------------------------------------- account

DbResult<std::optional<Row>> FrmEmpresa::buscaConta(const QString &conta)
{
    return empresas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), conta);
}

// The account found: its holder, it is handed on as the current account, and on to
// the record buttons.
void FrmEmpresa::mostraConta(const Row &c)
{
    LblDescConta->setText(c.text(QStringLiteral("correntista")));
    ctx().st.CodConta = TxtConta->text();
    focaGravaOuAltera();
}

// Enter on an account: found, its holder and on to the record buttons; otherwise
// the offer to register it at the bank and agency typed.
void FrmEmpresa::enterConta()
{
    enterVinculo(
        conta(), QStringLiteral("Atenção!!! Esta conta não está cadastra. Deseja cadastrar?"),
        [this](const Row &c) { mostraConta(c); },
        [this] {
            ctx().st.CodBanco = TxtBanco->text();
            ctx().st.CodAgencia = TxtAgencia->text();
            devolve(ctx(), {.formulario = QStringLiteral("FrmContaCorrente"),
                            .variavel = &AppState::CodConta,
                            .busca = buscaDevolvida(conta(),
                                                    [this] {
                                                        ctx().st.CodBanco.clear();
                                                        ctx().st.CodAgencia.clear();
                                                    }),
                            .aoAchar = [this](const QString &, const Row &c) { mostraConta(c); },
                            .focoVazia = TxtConta});
            ctx().st.CodBanco.clear();
            ctx().st.CodAgencia.clear();
        });
}

// The accounts of the bank and agency: from Enter in the empty box (the bank and
// agency handed over are emptied afterwards) or from the button (they stay).
void FrmEmpresa::pesquisaConta(bool botao)
{
    LblDescConta->clear();
    ctx().st.CodBanco = TxtBanco->text();
    ctx().st.CodAgencia = TxtAgencia->text();
    const auto esquece = [this, botao] {
        if (!botao) {
            ctx().st.CodBanco.clear();
            ctx().st.CodAgencia.clear();
        }
    };
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaConta"),
                    .variavel = &AppState::CodConta,
                    .busca = buscaDevolvida(conta(), esquece),
                    .aoAchar =
                        [this](const QString &, const Row &c) {
                            LblDescConta->setText(c.text(QStringLiteral("correntista")));
                            focaGravaOuAltera();
                        },
                    .focoVazia = TxtConta});
    esquece();
}

// An account that is not registered at the bank and agency cannot stay in the box;
// found, the bank (not the account) is what is handed on.
void FrmEmpresa::saiConta()
{
    saiVinculo(conta(), &AppState::CodBanco, TxtBanco,
               QStringLiteral("Atenção!!! A conta que você informou não está cadastra ou não está relacionada a esta "
                              "agência, VERIFIQUE."));
}

KELMO_FORM(FrmEmpresa);

} // namespace kelmo

#include "FrmEmpresa.moc"
