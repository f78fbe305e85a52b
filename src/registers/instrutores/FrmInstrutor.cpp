// The instructor register: personal data, address, phones, education, dates,
// notes and the working timetable the time clock applies.
#include "core/AppContext.h"
#include "core/Adiamento.h"
#include "core/Codigo.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "registers/endereco/EnderecoRegras.h"
#include "registers/instrutores/InstrutorRegras.h"
#include "ui/patterns/BlocoEndereco.h"
#include "ui/patterns/CadastroPessoa.h"
#include "ui/patterns/CodigoExterno.h"
#include "core/BusyCursor.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

using namespace instrutores;

namespace {

using T = Conversao::Tipo;

// The boxes in entry order, one row each (rows 360 twips apart from 240).
const Campo kCampos[] = {
    {.nome = "TxtCodigo", .rotulo = {"LblCodigo", "Código......:", 240, 1400}, .em = {1680, 240, 600},
     .maximo = 4, .digitacao = SoDigitos | SoInteiro,
     .dica = "Digite o codigo do instrutor ou pressione <Enter> para número sequencial.",
     .exigido = "O campo do código do instrutor não deve ficar vazio.",
     .coluna = "Codigo", .conversao = {T::Codigo, 4},
     .botao = {"CmdCodigo", 2310, "Abre uma janela de consulta de instrutores cadastrados."}},
    {.nome = "TxtNome", .rotulo = {"LblNome", "Nome........:", 240, 1400}, .em = {1680, 600, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio,
     .dica = "Digite aqui o nome do instrutor ou pressione <Enter> para consultar.",
     .exigido = "O campo referente ao nome do instrutor não deve ficar vazio.", .coluna = "Nome"},
    {.nome = "TxtCpf", .rotulo = {"LblCpf", "C.P.F.......:", 240, 1400}, .em = {1680, 960, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cpf, .dica = "Digite aqui o nº do C.P.F. do instrutor.",
     .coluna = "Cpf", .conversao = {T::Mascara, 1}},
    {.nome = "TxtRg", .rotulo = {"LblRg", "RG..........:", 240, 1400}, .em = {1680, 1320, 2400},
     .maximo = 20, .digitacao = SemBrancoInicial | Maiusculas,
     .dica = "Digite aqui o nº da identidade do instrutor.", .coluna = "Rg"},
    {.nome = "TxtEndereco", .rotulo = {"LblEndereco", "Endereço....:", 240, 1400}, .em = {1680, 1680, 5500},
     .maximo = 50, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o endereço.",
     .coluna = "Endereco"},
    {.nome = "Txtcidade", .rotulo = {"LblCidade", "Cidade......:", 240, 1400}, .em = {1680, 2040, 3300},
     .maximo = 45, .digitacao = SemBrancoInicial,
     .dica = "Digite aqui a cidade ou pressione <Enter> para consultar.", .coluna = "Cidade",
     .botao = {"CmdCidade", 5010, "Abre uma janela de consulta de cidades cadastradas."}},
    {.nome = "LblEstado", .rotulo = {"LblUf", "Estado.:", 5520, 900}, .em = {6480, 2040, 420, 255},
     .caixa = Caixa::Exibicao, .dica = "Sigla do estado da cidade selecionada.", .coluna = "Uf"},
    {.nome = "TxtBairro", .rotulo = {"LblBairro", "Bairro......:", 240, 1400}, .em = {1680, 2400, 3300},
     .maximo = 30, .digitacao = SemBrancoInicial,
     .dica = "Digite aqui o bairro ou pressione <Enter> para consultar.", .coluna = "Bairro",
     .botao = {"CmdBairro", 5010, "Abre uma janela de consulta de bairros cadastrados."}},
    {.nome = "TxtCep", .rotulo = {"LblCep", "CEP.......:", 240, 1400}, .em = {1680, 2760, 1500},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cep, .vazio = "0__.___-___", .selecao = 1,
     .dica = "Digite aqui o cep.", .coluna = "Cep", .conversao = {T::Mascara, 5}},
    {.nome = "TxtTelefone", .rotulo = {"LblTelefone", "Telefone....:", 240, 1400}, .em = {1680, 3120, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o nº do telefone.", .coluna = "Telefone", .conversao = {T::Mascara, 2}},
    {.nome = "TxtCelular", .rotulo = {"LblCelular", "Celular...:", 240, 1400}, .em = {1680, 3480, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o nº do celular.", .coluna = "Celular", .conversao = {T::Mascara, 2}},
    {.nome = "TxtEmail", .rotulo = {"LblEmail", "e-mail......:", 240, 1400}, .em = {1680, 3840, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial, .dica = "Digite aqui o endereço.", .coluna = "Email",
     .botao = {"CmdEmail", 6210, "Abre a tela de envio de mensagem eletrônica."}},
    {.nome = "TxtFormacao", .rotulo = {"LblFormacao", "Formação....:", 240, 1400}, .em = {1680, 4200, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio,
     .dica = "Digite aqui a o grau de formação do instrutor.", .coluna = "Formacao"},
    {.nome = "TxtNaturalidade", .rotulo = {"LblNaturalidade", "Naturalidade:", 240, 1400},
     .em = {1680, 4560, 4500}, .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio,
     .dica = "Digite aqui a cidade onde o instrutor nasceu.", .coluna = "Naturalidade"},
    {.nome = "TxtPai", .rotulo = {"LblPai", "Pai.........:", 240, 1400}, .em = {1680, 4920, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o nome do pai do instrutor.",
     .coluna = "Pai"},
    {.nome = "TxtMae", .rotulo = {"LblMae", "Mãe.........:", 240, 1400}, .em = {1680, 5280, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o nome da mãe do instrutor.",
     .coluna = "Mae"},
    {.nome = "TxtHorario", .rotulo = {"LblHorario", "Horário.....:", 240, 1400}, .em = {1680, 5640, 900},
     .maximo = 6, .digitacao = SoNumero, .dica = "Digite aqui o código do horário.", .coluna = "Horario",
     .conversao = {T::Codigo, 6},
     .botao = {"CmdHorario", 2610, "Abre uma tela de consulta de Horarios cadastrados."}},
    {.nome = "LblDescHorario", .em = {3120, 5640, 4200, 255}, .caixa = Caixa::Exibicao},
    {.nome = "TxtDataCadastro", .rotulo = {"LblDataCadastro", "Data de Cadastramento.:", 240, 2500},
     .em = {2760, 6000, 1300}, .caixa = Caixa::Data,
     .dica = "Digite aqui a data de cadastramento deste instrutor.",
     .exigido = "O campo referente à data de cadastramento do instrutor não deve ficar vazio.",
     .coluna = "DataCadastro", .conversao = {T::Data},
     .botao = {"CmdDataCadastro", 4110, "Clique aqui para selecionar uma data do calendário."}},
    {.nome = "TxtDataNasc", .rotulo = {"LblDataNasc", "Data de Nascimento....:", 240, 2500},
     .em = {2760, 6360, 1300}, .caixa = Caixa::DataNascimento,
     .dica = "Digite aqui a data de nascimento deste instrutor.", .coluna = "DataNasc", .conversao = {T::Data}},
    {.nome = "CmdObservacoes", .rotulo = {"LblObservacoes", "&Observações..:", 240, 2500},
     .em = {2760, 6720, 420}, .caixa = Caixa::Botao,
     .dica = "Abre uma tela para digitação de observações sobre Instrutor.", .coluna = "Observacoes"},
};

// The notes have no text box of their own: the button's entry in the field table carries the text,
// so it is read from a record and saved through the Observacoes column like the other fields.
const QString kObservacoes = QStringLiteral("CmdObservacoes");

// The entries are positional, so their order must follow the CodigoExterno structure. The width of
// 6 agrees with the Codigo column of Horario and with the maximum of TxtHorario. CodHorario is
// where both the timetable lookup and a committed timetable save leave their code.
const CodigoExterno kHorario = {"TxtHorario", "CmdHorario", "LblDescHorario", "Horario", "Horario1", "Nome", 6,
                                &AppState::CodHorario, "PesquisaHorario", "FrmHorario",
                                "Atenção!!! Este horário não está cadastrado. Deseja cadastrar?",
                                "Atenção!!! Este horário não está cadastrado.", "TxtDataCadastro"};

} // namespace

// Form driven by the kCampos table: the constructor creates the boxes from it and attaches the
// handlers for entering, leaving, Enter and the buttons. An instructor record reaches the screen
// through mostraDados, whether it came from a typed code, the lookup or a match on name or CPF,
// and goes back to the tables through gravaDados. limpaCampos sets the mode to new and mostraDados
// sets it to existing.
class FrmInstrutor : public RegisterForm {
    Q_OBJECT
public:
    FrmInstrutor(AppContext &ctx, QWidget *parent);

private:
    void limpaCampos() override;
    void limpaCamposFoco() override;
    // The clear action ends in the same state as a successful save: an empty screen with the focus
    // on the code.
    void limpa() override { limpaCamposFoco(); }
    void grava() override { gravaDados(true); }
    void altera() override { gravaDados(false); }
    void exclui() override;

    void gravaDados(bool novo);
    QString proposta(bool *lida = nullptr);
    void mostraDados(const Row &r);
    bool exigeNome();
    // Shared by the code box and both lookup calls, so that they seek an instructor in the same
    // way.
    DbResult<std::optional<Row>> porCodigo(const QString &codigo) { return buscaInstrutor(ctx(), codigo); }
    // The code of a record read, as the code box shows it.
    auto codigoDe()
    {
        // Gives the form that saiCodigo writes into TxtCodigo, so the code of a record found can
        // be compared with the one on the screen. The returned function holds this and must not
        // outlive the form.
        return [this](const Row &r) { return codigos().formata(r.text("Codigo")); };
    }

    void saiCodigo();
    void saiNome();
    void saiCpf();
    void saiEmail();
    void email();

    // These hold no value until the constructor has looked the boxes up by name, so no handler
    // that uses them may run before that.
    QLineEdit *TxtCodigo, *TxtNome, *TxtEmail, *TxtHorario;
    MaskedEdit *TxtCpf, *TxtTelefone;
    DateBox *TxtDataCadastro, *TxtDataNasc;
    QLabel *LblDescHorario;
    BlocoEndereco *endereco_;
    // The name and the CPF last dealt with. saiNome compares against the first, so that passing
    // through an unchanged name does not repeat the question about a namesake; the second is
    // handed to aceitaCpf.
    QString tagNome_, tagCpf_;
};

FrmInstrutor::FrmInstrutor(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmInstrutor"), QStringLiteral("Cadastro de Instrutores"))
{
    // Lives until the constructor ends, so it also covers opening the tables at the bottom.
    BusyCursor ocupado(ctx);
    setSizeTwips(7500, 8500);
    setCentreOffset(-210);
    // Creates the widgets, so it has to come before any lookup by name below.
    criaCampos(kCampos);
    setMensagemGeometry(0, 7080, 7500, 255);
    criaBotoes(600, 7440, 1300);
    setDica(this, QStringLiteral("Tela para cadastramento de instrutores."));

    const TabelaCampos &c = campos();
    // The names must repeat the .nome entries of kCampos, and the type asked for must suit the
    // kind of box declared there: a masked box for Caixa::Mascara, a date box for the two date
    // kinds, a label for Caixa::Exibicao.
    TxtCodigo = c.caixa<QLineEdit>(QStringLiteral("TxtCodigo"));
    TxtNome = c.caixa<QLineEdit>(QStringLiteral("TxtNome"));
    TxtCpf = c.caixa<MaskedEdit>(QStringLiteral("TxtCpf"));
    TxtTelefone = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone"));
    TxtEmail = c.caixa<QLineEdit>(QStringLiteral("TxtEmail"));
    TxtHorario = c.caixa<QLineEdit>(QStringLiteral("TxtHorario"));
    LblDescHorario = c.caixa<QLabel>(QStringLiteral("LblDescHorario"));
    TxtDataCadastro = c.caixa<DateBox>(QStringLiteral("TxtDataCadastro"));
    TxtDataNasc = c.caixa<DateBox>(QStringLiteral("TxtDataNasc"));

    // Nothing but the code and the name before the name.
    for (QWidget *w : c.ordem().mid(2))
        if (qobject_cast<QLineEdit *>(w))
            exigePreenchido(w, TxtNome);

    // Code: entering proposes the next free code; leaving seeks it.
    aoEntrar(TxtCodigo, [this] {
        propoe(TxtCodigo, proposta());
        // Selected so that the first key typed replaces the proposal instead of adding to it.
        TxtCodigo->selectAll();
    });
    // The result says whether the next code could be read; proposta has already reported a failure
    // by then.
    enterLeDeNovo(TxtCodigo, [this] {
        bool lida = false;
        propoe(TxtCodigo, proposta(&lida));
        return lida;
    });
    aoSair(TxtCodigo, [this] { saiCodigo(); });
    connect(c.botao(QStringLiteral("CmdCodigo")), &QToolButton::clicked, this, [this] {
        // Differs from the lookup opened from the name box: this one asks for Limpa::Sempre, goes
        // on to the name once a record is shown, and names the code box as the place to return to
        // when the code is not found.
        devolve(this->ctx(), {.formulario = QStringLiteral("PesquisaInstrutor"),
                              .variavel = &AppState::CodInstrutor,
                              .busca = [this](const QString &k) { return porCodigo(k); },
                              .limpa = Devolucao::Limpa::Sempre,
                              .aoAchar = [this](const QString &, const Row &r) { mostraDados(r); },
                              .focoAchou = TxtNome,
                              .focoVazia = TxtCodigo,
                              .focoNaoAchou = TxtCodigo});
    });

    // Name: Enter in the empty box opens the lookup, which leaves the code chosen.
    aoEnter(TxtNome, [this] {
        // With a name already typed, Enter just moves on to the CPF. The move leaves the box, and
        // that is what runs saiNome and its search for a namesake.
        if (!TxtNome->text().isEmpty())
            return TxtCpf->setFocus();
        // The user came from the name box, so a record found sends the focus past it, to the CPF.
        // Leaving the lookup without a choice returns to the code.
        devolve(this->ctx(), {.formulario = QStringLiteral("PesquisaInstrutor"),
                              .variavel = &AppState::CodInstrutor,
                              .busca = [this](const QString &k) { return porCodigo(k); },
                              .aoAchar = [this](const QString &, const Row &r) { mostraDados(r); },
                              .focoAchou = TxtCpf,
                              .focoVazia = TxtCodigo});
    });
    aoSair(TxtNome, [this] { saiNome(); });
    aoSair(TxtCpf, [this] { saiCpf(); });

    // City, district, CEP and state are handled together by this block, which works on the boxes
    // already created and on the four address functions passed in. The focus target after the
    // block is the telephone.
    endereco_ = new BlocoEndereco(this,
                                  {.cidade = c.caixa<QLineEdit>(QStringLiteral("Txtcidade")),
                                   .bairro = c.caixa<QLineEdit>(QStringLiteral("TxtBairro")),
                                   .cep = c.caixa<MaskedEdit>(QStringLiteral("TxtCep")),
                                   .estado = c.caixa<QLabel>(QStringLiteral("LblEstado")),
                                   .botaoCidade = c.botao(QStringLiteral("CmdCidade")),
                                   .botaoBairro = c.botao(QStringLiteral("CmdBairro")),
                                   .depois = TxtTelefone},
                                  {&endereco::buscaCidade, &endereco::buscaBairro, &endereco::completaCidade,
                                   &endereco::completaBairro});
    endereco_->antesDoBotao = [this] { return exigeNome(); };

    // E-mail: lower case, blue text, checked on leaving.
    emailEmMinusculas(TxtEmail);
    // Works on a copy of the box's own palette, so the text colour changes and the other colours
    // stay as they were.
    QPalette azul = TxtEmail->palette();
    azul.setColor(QPalette::Text, QColor(0, 0, 192));
    TxtEmail->setPalette(azul);
    aoSair(TxtEmail, [this] { saiEmail(); });
    connect(c.botao(QStringLiteral("CmdEmail")), &QToolButton::clicked, this, [this] { email(); });

    // Timetable: a six-digit code of the timetable register.
    ligaCodigoExterno(*this, c, kHorario, [this] { return exigeNome(); });

    // Dates and notes.
    TxtDataCadastro->setProximo([this] { TxtDataNasc->setFocus(); });
    // The two setProximo calls carry the entry order from the registration date to the birth date
    // and on to the notes button, as the rows stand in kCampos.
    TxtDataNasc->setProximo([this] { campos().widget(kObservacoes)->setFocus(); });
    connect(c.botao(QStringLiteral("CmdDataCadastro")), &QToolButton::clicked, this, [this] {
        if (exigeNome())
            TxtDataCadastro->calendario();
    });
    // The cast is unchecked and relies on the Caixa::Botao entry in kCampos being created as a
    // QToolButton.
    connect(static_cast<QToolButton *>(c.widget(kObservacoes)), &QToolButton::clicked, this, [this] {
        if (!exigeNome())
            return;
        // The editor starts from the present notes and its result replaces them in the field
        // table; the database is not touched until the record is saved. The focus then goes to
        // whichever of the two saving buttons the current mode has enabled.
        campos().setValor(kObservacoes, editaTexto(this->ctx(), campos().valor(kObservacoes),
                                                   QStringLiteral("Observações")));
        (CmdGravar->isEnabled() ? CmdGravar : CmdAlterar)->setFocus();
    });

    // Load: no start-up routine and no preset; an empty screen.
    limpaCampos();
    // The dialog is not running yet while its constructor executes, so closing it here would not
    // stop it from being shown afterwards. The reject is therefore deferred.
    if (!abreTabelas(ctx, {QStringLiteral("Instrutor"), QStringLiteral("Cidade"), QStringLiteral("Bairro"),
                           QStringLiteral("Horario")}))
        adia(this, &QDialog::reject);
    else
        focaEntrando(TxtCodigo); // the form opens with the next code proposed
}

// ---------------------------------------------------------------- record

void FrmInstrutor::limpaCampos()
{
    // The remembered name goes with the boxes. Otherwise the same name typed for the next
    // instructor would count as unchanged and the namesake search would be skipped.
    campos().limpa();
    tagNome_.clear();
    setModo(Modo::Novo);
}

void FrmInstrutor::limpaCamposFoco()
{
    // The base step comes first and the focus last, because entering the code box writes the next
    // free code into it and a later clearing would wipe that proposal.
    RegisterForm::limpaCamposFoco();
    focaEntrando(TxtCodigo);
}

void FrmInstrutor::mostraDados(const Row &r)
{
    {
        // The guard exists while the boxes are being filled from the record, so that the address
        // block can tell this from typing by the user. The inner braces end it before the
        // remaining steps.
        BlocoEndereco::Mostrando mostrando(*endereco_);
        campos().mostra(r);
    }
    // The timetable name has no column in kCampos, so mostra cannot fill it. It is looked up from
    // the code, which must already be in TxtHorario at this point.
    LblDescHorario->setText(nomeHorario(ctx(), TxtHorario->text()));
    // A name that comes from the table counts as already checked, so leaving the box without a
    // change raises no question.
    tagNome_ = TxtNome->text();
    setModo(Modo::Existente);
}

// The next free code for the code box; a failed read is reported (`lida` false) and
// proposes nothing.
QString FrmInstrutor::proposta(bool *lida)
{
    auto p = proximoCodigo(ctx());
    if (!p.ok())
        mostraErro(ctx(), p.status);
    // The flag is optional: callers that simply write the text into the box pass nothing.
    if (lida)
        *lida = p.ok();
    return p.value;
}

// Each failed try asks whether to try again, however many times the user answers
// Yes; the tries run in a loop.
void FrmInstrutor::gravaDados(bool novo)
{
    // A new record and a change have separate permissions. A refusal clears the screen, while a
    // field that fails the checks below leaves it as it is for correction.
    if (!ChecaPermissao(ctx(), novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return limpaCamposFoco();
    // The dates are checked after the required boxes have passed, so one save does not complain
    // about both.
    if (!checaExigidos() || !checaDatas())
        return;
    BusyCursor ocupado(ctx());
    QString codigo;
    // This reading serves just to name the instructor in messages. It is taken once, before the
    // tries, so the user is told of the code that was on the screen at the start.
    const Row tela = campos().le();
    const QString nome =
        QStringLiteral("instrutor %1, %2").arg(tela.text(QStringLiteral("Codigo")), tela.text(QStringLiteral("Nome")));
    const Resultado r = repeteGravacao(ctx(), this,
        [&] {
            // Read from the screen again for every try, so nothing a failed try left in the row is
            // carried into the next one.
            Row instrutor = campos().le();
            const Resultado g = gravaInstrutor(ctx(), instrutor, novo);
            // Taken from the row after the call and not from the screen, so a code changed during
            // the save is the one handed back.
            codigo = instrutor.text(QStringLiteral("Codigo"));
            return g;
        },
        [this](const DbStatus &st) { return tentaSalvarDeNovo(ctx(), st); },
        {.nome = nome, .chave = {}, .tipo = novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
    if (!r.feito()) {
        // Nothing was stored: no code is handed back and the screen stays as it is.
        TxtNome->setFocus();
        return;
    }
    // The variable in which the instructor lookup also leaves its choice. It is written after a
    // successful save alone, so a failed one leaves the earlier value in place.
    ctx().st.CodInstrutor = codigo;
    limpaCamposFoco();
}

// Permission is tested before the confirmation is asked, so a user without it gets no question.
// Every path ends by clearing the screen, be it a refusal, a cancelled confirmation, a failure or
// a removal.
void FrmInstrutor::exclui()
{
    if (ChecaPermissao(ctx(), ctx().st.PermiteExcluir) && confirmaExclusao()) {
        // The box can be emptied after a record was shown, and the code is the key of the removal,
        // so without it there is nothing to identify the record by.
        if (TxtCodigo->text().isEmpty()) {
            msg(ctx(), 16, QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações "
                                          "ou exclusão no mesmo registro."));
        } else {
            const Resultado r = excluiInstrutor(ctx(), TxtCodigo->text());
            // Just a failed outcome shows the error; the others go straight on to the cleared
            // screen.
            if (r.desfecho == Desfecho::Falhou)
                mostraErro(ctx(), r.status);
        }
    }
    limpaCamposFoco();
}

// ---------------------------------------------------------------- boxes

void FrmInstrutor::saiCodigo()
{
    // The code proposed, untouched, is worked out again (another workstation may
    // have stored an instructor under it since), never sought.
    if (renovaProposta(TxtCodigo, [this] { return proposta(); }))
        return;
    // An emptied box gets the proposal back, so the user does not go on without a code unless the
    // next one cannot be read.
    if (TxtCodigo->text().isEmpty())
        return propoe(TxtCodigo, proposta());
    // The typed text is brought to the common form of the codes and written back before the
    // search, so the box shows exactly what is sought.
    const QString codigo = codigos().formata(TxtCodigo->text());
    escreve(TxtCodigo, codigo);
    auto r = porCodigo(codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // A stored code turns the screen into a change of that record. From here on the code is known
    // to be free.
    if (r.value)
        return mostraDados(*r.value);
    // A free code up to the next one stays (a gap is filled); a higher one does not.
    auto proximo = buscaCodigo(ctx());
    if (!proximo.ok())
        return mostraErro(ctx(), proximo.status);
    // If the next code is 12, a free 5 or 12 is kept for the new record, while 40 is replaced by
    // the proposal. The comparison is by number, so leading zeros do not matter.
    if (codigo.toLongLong() > proximo.value)
        propoe(TxtCodigo, proposta());
}

void FrmInstrutor::saiNome()
{
    const QString nome = TxtNome->text();
    // An empty name and one equal to the last checked are passed over. The current code goes along
    // with the search result, in the same form as codigoDe gives, so the record on the screen can
    // be told from another instructor.
    if (!nome.isEmpty() && nome != tagNome_)
        ofereceOutro(ctx(), buscaPorNome(ctx(), nome), TxtCodigo->text(), codigoDe(), 292,
                     QStringLiteral("Já existe um instrutor cadastrado com este mesmo nome. Pressione 'sim' se deseja "
                                    "selecionar o instrutor já cadastrado ou 'não' para continuar cadastrando o atual."),
                     [this](const Row &r) { mostraDados(r); });
    // Read from the box again, not from nome, because accepting the offer shows the other record
    // and changes the box. After a refusal it holds the typed name, so the question is not
    // repeated on the next exit.
    tagNome_ = TxtNome->text();
}

void FrmInstrutor::saiCpf()
{
    const QString cpf = TxtCpf->texto();
    if (!TxtCpf->estaVazio()) {
        // A number that is not accepted ends the handler here: no search is made and the
        // remembered CPF is not updated by the last line.
        if (!aceitaCpf(ctx(), TxtCpf, tagCpf_))
            return;
        // Stricter than for a repeated name: declining the instructor found sends the user back to
        // the CPF box, whereas a shared name may be kept.
        if (ofereceOutro(ctx(), buscaPorCpf(ctx(), cpf), TxtCodigo->text(), codigoDe(), 324,
                         QStringLiteral("Já existe um instrutor cadastrado com mesmo número de CPF. Deseja selecionar "
                                        "este instrutor?"),
                         [this](const Row &r) { mostraDados(r); })
            == Outro::Recusado)
            TxtCpf->setFocus();
    }
    // Read again after the offer, since accepting it replaces the box with the CPF of the other
    // record. An empty box is remembered too.
    tagCpf_ = TxtCpf->texto();
}

void FrmInstrutor::saiEmail()
{
    // Leaving the box turns the text from the darker blue of the constructor (192) to full blue
    // (255). This happens before the check and does not depend on its result.
    QPalette p = TxtEmail->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 255));
    TxtEmail->setPalette(p);
    checaEmail(ctx(), TxtEmail);
}

// ---------------------------------------------------------------- buttons

// The timetable, city, district, calendar and notes buttons first require a name.
bool FrmInstrutor::exigeNome()
{
    return exigeTexto(TxtNome);
}

// Opens the user's mail program on the address; a rejected address opens nothing.
void FrmInstrutor::email()
{
    abreEmail(ctx(), TxtEmail);
}

KELMO_FORM(FrmInstrutor);

} // namespace kelmo

#include "FrmInstrutor.moc"
