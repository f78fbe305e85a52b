// The instructor register: personal data, address, phones, education, dates,
// notes and the working timetable the time clock applies.
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/CpfCnpj.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "registers/endereco/EnderecoRegras.h"
#include "registers/instrutores/InstrutorRegras.h"
#include "tools/observacoes/FrmObservacoes.h"
#include "core/BusyCursor.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TypeAhead.h"
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

namespace kelmo {

using namespace instrutores;

static const QString CepNovo = QStringLiteral("0__.___-___");
static const QString CpfVazio = QStringLiteral("___.___.___-__");
static const QString FoneVazio = QStringLiteral("(__)____-____");

class FrmInstrutor : public RegisterForm {
    Q_OBJECT
public:
    FrmInstrutor(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtCodigo, *TxtNome, *TxtRg, *TxtEndereco, *Txtcidade, *TxtBairro, *TxtEmail, *TxtFormacao,
        *TxtNaturalidade, *TxtPai, *TxtMae, *TxtHorario;
    MaskedEdit *TxtCpf, *TxtCep, *TxtTelefone, *TxtCelular;
    DateBox *TxtDataCadastro, *TxtDataNasc;
    QLabel *LblEstado, *LblDescHorario;
    QToolButton *CmdCodigo, *CmdCidade, *CmdBairro, *CmdHorario, *CmdDataCadastro, *CmdObservacoes, *CmdEmail;
    // The notes of the record on screen.
    QString TextoObservacoes;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void limpa() override { limpaCamposFoco(); }
    void grava() override { gravaDados(true); }
    void altera() override { gravaDados(false); }
    void exclui() override;

    QLineEdit *texto(const QString &nome, int maximo, int linha, int largura);
    MaskedEdit *mascara(const QString &nome, const char *mask, int linha, int largura);
    int topo(int linha) const { return 240 + linha * 360; }

    bool checaCampos();
    void gravaDados(bool novo);
    void mostraDados(const Row &r);
    Instrutor daTela() const;
    bool exigeNome();

    void saiCodigo();
    void enterNome();
    void saiNome();
    void saiCpf();
    void tomaCep(const Value &cep);
    void saiCidade();
    void enterBairro();
    void pesquisaBairro();
    void saiBairro();
    void saiHorario();
    void saiEmail();
    void pesquisaCodigo();
    void pesquisaHorario();
    void pesquisaCidade();
    void calendario();
    void observacoes();
    void email();

    TypeAhead *completaCidade_, *completaBairro_;
    QString tagNome_, tagCpf_;
};

QLineEdit *FrmInstrutor::texto(const QString &nome, int maximo, int linha, int largura)
{
    return caixa(nome, maximo, 1680, topo(linha), largura);
}

MaskedEdit *FrmInstrutor::mascara(const QString &nome, const char *mask, int linha, int largura)
{
    return caixaMascara(nome, mask, 1680, topo(linha), largura);
}

FrmInstrutor::FrmInstrutor(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmInstrutor"), QStringLiteral("Cadastro de Instrutores"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(7500, 8500);
    setCentreOffset(-210);
    const char *rotulos[][2] = {
        {"LblCodigo", "Código......:"},     {"LblNome", "Nome........:"},     {"LblCpf", "C.P.F.......:"},
        {"LblRg", "RG..........:"},         {"LblEndereco", "Endereço....:"}, {"LblCidade", "Cidade......:"},
        {"LblBairro", "Bairro......:"},     {"LblCep", "CEP.......:"},        {"LblTelefone", "Telefone....:"},
        {"LblCelular", "Celular...:"},      {"LblEmail", "e-mail......:"},    {"LblFormacao", "Formação....:"},
        {"LblNaturalidade", "Naturalidade:"}, {"LblPai", "Pai.........:"},    {"LblMae", "Mãe.........:"},
        {"LblHorario", "Horário.....:"},
    };
    int n = 0;
    for (auto &r : rotulos)
        rotulo(QString::fromLatin1(r[0]), QString::fromUtf8(r[1]), 240, topo(n++) + 30, 1400);
    rotulo(QStringLiteral("LblDataCadastro"), QStringLiteral("Data de Cadastramento.:"), 240, topo(16) + 30, 2500);
    rotulo(QStringLiteral("LblDataNasc"), QStringLiteral("Data de Nascimento....:"), 240, topo(17) + 30, 2500);
    QLabel *lblObservacoes =
        rotulo(QStringLiteral("LblObservacoes"), QStringLiteral("&Observações..:"), 240, topo(18) + 30, 2500);

    TxtCodigo = texto(QStringLiteral("TxtCodigo"), 4, 0, 600);
    CmdCodigo = botaoPesquisa(QStringLiteral("CmdCodigo"), 2310, topo(0), 420, 315);
    TxtNome = texto(QStringLiteral("TxtNome"), 40, 1, 4500);
    TxtCpf = mascara(QStringLiteral("TxtCpf"), MaskedEdit::Cpf, 2, 1800);
    TxtRg = texto(QStringLiteral("TxtRg"), 20, 3, 2400);
    TxtEndereco = texto(QStringLiteral("TxtEndereco"), 50, 4, 5500);
    Txtcidade = texto(QStringLiteral("Txtcidade"), 45, 5, 3300);
    CmdCidade = botaoPesquisa(QStringLiteral("CmdCidade"), 5010, topo(5), 420, 315);
    rotulo(QStringLiteral("LblUf"), QStringLiteral("Estado.:"), 5520, topo(5) + 30, 900);
    LblEstado = rotulo(QStringLiteral("LblEstado"), QString(), 6480, topo(5) + 30, 420);
    TxtBairro = texto(QStringLiteral("TxtBairro"), 30, 6, 3300);
    CmdBairro = botaoPesquisa(QStringLiteral("CmdBairro"), 5010, topo(6), 420, 315);
    TxtCep = mascara(QStringLiteral("TxtCep"), MaskedEdit::Cep, 7, 1500);
    TxtCep->setAoEntrar(MaskedEdit::AoEntrar::DaPosicao1);
    corFoco(TxtCep, 1);
    TxtTelefone = mascara(QStringLiteral("TxtTelefone"), MaskedEdit::Telefone, 8, 1800);
    TxtCelular = mascara(QStringLiteral("TxtCelular"), MaskedEdit::Telefone, 9, 1800);
    TxtEmail = texto(QStringLiteral("TxtEmail"), 40, 10, 4500);
    CmdEmail = botaoPesquisa(QStringLiteral("CmdEmail"), 6210, topo(10), 420, 315);
    TxtFormacao = texto(QStringLiteral("TxtFormacao"), 40, 11, 4500);
    TxtNaturalidade = texto(QStringLiteral("TxtNaturalidade"), 40, 12, 4500);
    TxtPai = texto(QStringLiteral("TxtPai"), 40, 13, 4500);
    TxtMae = texto(QStringLiteral("TxtMae"), 40, 14, 4500);
    TxtHorario = texto(QStringLiteral("TxtHorario"), 6, 15, 900);
    CmdHorario = botaoPesquisa(QStringLiteral("CmdHorario"), 2610, topo(15), 420, 315);
    LblDescHorario = rotulo(QStringLiteral("LblDescHorario"), QString(), 3120, topo(15) + 30, 4200);
    TxtDataCadastro = new DateBox(ctx, this, DateBox::Tipo::Cadastro);
    TxtDataNasc = new DateBox(ctx, this, DateBox::Tipo::Nascimento);
    for (auto [box, nome, linha] : {std::tuple{TxtDataCadastro, "TxtDataCadastro", 16},
                                    std::tuple{TxtDataNasc, "TxtDataNasc", 17}}) {
        box->setObjectName(QString::fromLatin1(nome));
        box->setFont(fonteFixa());
        place(box, 2760, topo(linha), 1300, 315);
        corFoco(box);
    }
    CmdDataCadastro = botaoPesquisa(QStringLiteral("CmdDataCadastro"), 4110, topo(16), 420, 315);
    CmdObservacoes = botaoPesquisa(QStringLiteral("CmdObservacoes"), 2760, topo(18), 420, 315);
    lblObservacoes->setBuddy(CmdObservacoes); // Alt+O: the "&" is an access key, not a character
    setMensagemGeometry(0, topo(19), 7500, 255);
    criaBotoes(600, topo(19) + 360, 1300);

    QList<QWidget *> ordem{TxtCodigo, TxtNome, TxtCpf, TxtRg, TxtEndereco, Txtcidade, TxtBairro, TxtCep,
                           TxtTelefone, TxtCelular, TxtEmail, TxtFormacao, TxtNaturalidade, TxtPai, TxtMae,
                           TxtHorario, TxtDataCadastro, TxtDataNasc, CmdObservacoes, CmdGravar, CmdAlterar,
                           CmdExcluir, CmdLimpar, CmdFechar, CmdCodigo, CmdCidade, CmdBairro, CmdEmail,
                           CmdHorario, CmdDataCadastro};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // Nothing but the code and the name before the name; no district before the city.
    for (qsizetype i = 2; i < 18; ++i)
        exigePreenchido(ordem[i], TxtNome);
    exigePreenchido(TxtBairro, Txtcidade);
    for (QLineEdit *b : {TxtNome, TxtRg, TxtEndereco, Txtcidade, TxtBairro, TxtEmail, TxtFormacao, TxtNaturalidade,
                         TxtPai, TxtMae})
        semBrancoInicial(b);
    for (QLineEdit *b : {TxtNome, TxtEndereco, TxtFormacao, TxtNaturalidade, TxtPai, TxtMae})
        nomeProprioAoDigitar(b);
    maiusculasAoDigitar(TxtRg);

    // Code: digits only; entering proposes the next free code.
    aoTeclar(TxtCodigo, [](QKeyEvent *ev) {
        const QString t = ev->text();
        return !t.isEmpty() && t[0].unicode() >= 32 && !(t[0] >= u'0' && t[0] <= u'9');
    });
    aoMudar(TxtCodigo, [this](const QString &t) {
        bool ok = false;
        t.toInt(&ok);
        if (!t.isEmpty() && !ok)
            escreve(TxtCodigo, QString());
    });
    aoEntrar(TxtCodigo, [this] {
        escreve(TxtCodigo, proximoCodigo(this->ctx()));
        TxtCodigo->selectAll();
    });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    aoEnter(TxtNome, [this] { enterNome(); });
    aoSair(TxtNome, [this] { saiNome(); });
    aoSair(TxtCpf, [this] { saiCpf(); });

    // City and district: completed from the address registers.
    completaCidade_ = new TypeAhead(Txtcidade, [this](const QString &t) { return endereco::completaCidade(this->ctx(), t); },
                                    TypeAhead::Apagar::Liga);
    completaCidade_->aoEsvaziar = [this] {
        escreve(TxtCep, CepNovo);
        LblEstado->clear();
    };
    completaBairro_ = new TypeAhead(TxtBairro, [this](const QString &t) {
        return completaBairro(this->ctx(), Txtcidade->text(), t);
    }, TypeAhead::Apagar::Liga);
    ForeignCodeSpec fc;
    fc.tabela = QStringLiteral("Cidade");
    fc.indice = QStringLiteral("Cidade2");
    fc.pergunta = QStringLiteral("Atenção!!! Esta cidade não está cadastrada. Deseja cadastrar?");
    fc.perguntaPendente = false;
    fc.cadastro = QStringLiteral("FrmCidade");
    fc.pesquisa = QStringLiteral("PesquisaCidade");
    fc.devolucao = &AppState::NomeCidade;
    fc.aparaCadastro = fc.aparaPesquisa = fc.limpaDevolucao = true;
    auto *cidade = new ForeignCodeField(this, Txtcidade, fc);
    cidade->aoEncontrar = [this](const Row &, ForeignCodeField::Origem) { TxtBairro->setFocus(); };
    cidade->aoRecusar = [this] { escreve(Txtcidade, QString()); };
    cidade->aoVoltarVazio = [this](ForeignCodeField::Origem o) {
        if (o == ForeignCodeField::Origem::Pesquisa)
            TxtTelefone->setFocus();
    };
    aoSair(Txtcidade, [this] { saiCidade(); });
    aoEnter(TxtBairro, [this] {
        if (TxtBairro->text().isEmpty())
            pesquisaBairro();
        else
            enterBairro();
    });
    aoSair(TxtBairro, [this] { saiBairro(); });

    // E-mail: lower case, blue text, checked on leaving.
    aoMudar(TxtEmail, [this](const QString &t) {
        if (!t.isEmpty() && t != t.toLower()) {
            const int pos = TxtEmail->cursorPosition();
            TxtEmail->setText(t.toLower());
            TxtEmail->setCursorPosition(pos);
        }
    });
    QPalette azul = TxtEmail->palette();
    azul.setColor(QPalette::Text, QColor(0, 0, 192));
    TxtEmail->setPalette(azul);
    aoSair(TxtEmail, [this] { saiEmail(); });

    // Timetable: a six-digit code of the timetable register.
    aoMudar(TxtHorario, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            escreve(TxtHorario, QString());
        else if (t.isEmpty())
            LblDescHorario->clear();
    });
    ForeignCodeSpec fh;
    fh.tabela = QStringLiteral("Horario");
    fh.indice = QStringLiteral("Horario1");
    fh.largura = 6;
    fh.pergunta = QStringLiteral("Atenção!!! Este horário não está cadastrado. Deseja cadastrar?");
    fh.cadastro = QStringLiteral("FrmHorario");
    fh.pesquisa = QStringLiteral("PesquisaHorario");
    fh.devolucao = &AppState::CodHorario;
    fh.limpaDevolucao = true;
    auto *horario = new ForeignCodeField(this, TxtHorario, fh);
    horario->aoEncontrar = [this](const Row &, ForeignCodeField::Origem) { TxtDataCadastro->setFocus(); };
    horario->aoRecusar = [this] { escreve(TxtHorario, QString()); };
    horario->aoVoltarVazio = [](ForeignCodeField::Origem) {};
    aoSair(TxtHorario, [this] { saiHorario(); });

    TxtDataCadastro->setProximo([this] { TxtDataNasc->setFocus(); });
    TxtDataNasc->setProximo([this] { CmdObservacoes->setFocus(); });

    connect(CmdCodigo, &QToolButton::clicked, this, [this] { pesquisaCodigo(); });
    connect(CmdHorario, &QToolButton::clicked, this, [this] { pesquisaHorario(); });
    connect(CmdCidade, &QToolButton::clicked, this, [this] { pesquisaCidade(); });
    connect(CmdBairro, &QToolButton::clicked, this, [this] {
        if (!exigeNome())
            return;
        if (Txtcidade->text().isEmpty())
            return Txtcidade->setFocus();
        pesquisaBairro();
    });
    connect(CmdDataCadastro, &QToolButton::clicked, this, [this] { calendario(); });
    connect(CmdObservacoes, &QToolButton::clicked, this, [this] { observacoes(); });
    connect(CmdEmail, &QToolButton::clicked, this, [this] { email(); });

    setDica(this, QStringLiteral("Tela para cadastramento de instrutores."));
    const std::pair<QWidget *, const char *> dicas[] = {
        {CmdCodigo, "Abre uma janela de consulta de instrutores cadastrados."},
        {CmdCidade, "Abre uma janela de consulta de cidades cadastradas."},
        {CmdBairro, "Abre uma janela de consulta de bairros cadastrados."},
        {CmdHorario, "Abre uma tela de consulta de Horarios cadastrados."},
        {CmdDataCadastro, "Clique aqui para selecionar uma data do calendário."},
        {CmdObservacoes, "Abre uma tela para digitação de observações sobre Instrutor."},
        {CmdEmail, "Abre a tela de envio de mensagem eletrônica."},
        {LblEstado, "Sigla do estado da cidade selecionada."},
        {TxtCodigo, "Digite o codigo do instrutor ou pressione <Enter> para número sequencial."},
        {TxtNome, "Digite aqui o nome do instrutor ou pressione <Enter> para consultar."},
        {TxtCpf, "Digite aqui o nº do C.P.F. do instrutor."},
        {TxtRg, "Digite aqui o nº da identidade do instrutor."},
        {TxtEndereco, "Digite aqui o endereço."},
        {Txtcidade, "Digite aqui a cidade ou pressione <Enter> para consultar."},
        {TxtBairro, "Digite aqui o bairro ou pressione <Enter> para consultar."},
        {TxtCep, "Digite aqui o cep."},
        {TxtTelefone, "Digite aqui o nº do telefone."},
        {TxtCelular, "Digite aqui o nº do celular."},
        {TxtEmail, "Digite aqui o endereço."},
        {TxtFormacao, "Digite aqui a o grau de formação do instrutor."},
        {TxtNaturalidade, "Digite aqui a cidade onde o instrutor nasceu."},
        {TxtPai, "Digite aqui o nome do pai do instrutor."},
        {TxtMae, "Digite aqui o nome da mãe do instrutor."},
        {TxtHorario, "Digite aqui o código do horário."},
        {TxtDataCadastro, "Digite aqui a data de cadastramento deste instrutor."},
        {TxtDataNasc, "Digite aqui a data de nascimento deste instrutor."},
    };
    for (auto &[w, d] : dicas)
        setDica(w, QString::fromUtf8(d));

    // Load: no start-up routine and no preset; an empty screen.
    limpaCampos();
    if (!abreTabelas(ctx, {QStringLiteral("Instrutor"), QStringLiteral("Cidade"), QStringLiteral("Bairro"),
                           QStringLiteral("Horario")}))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    TxtCodigo->setFocus();
}

bool FrmInstrutor::eventFilter(QObject *obj, QEvent *ev)
{
    // After the area code the caret skips the closing parenthesis.
    if (obj == TxtTelefone && ev->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(ev)->key() != Qt::Key_Backspace && TxtTelefone->cursorPosition() == 4)
        TxtTelefone->setCursorPosition(5);
    return RegisterForm::eventFilter(obj, ev);
}

// ---------------------------------------------------------------- record

void FrmInstrutor::limpaCampos()
{
    for (QLineEdit *b : {TxtCodigo, TxtNome, TxtRg, TxtEndereco, Txtcidade, TxtBairro, TxtEmail, TxtFormacao,
                         TxtNaturalidade, TxtPai, TxtMae, TxtHorario})
        escreve(b, QString());
    LblEstado->clear();
    escreve(TxtCpf, CpfVazio);
    escreve(TxtCep, CepNovo);
    escreve(TxtTelefone, FoneVazio);
    escreve(TxtCelular, FoneVazio);
    escreve(TxtDataCadastro, QString::fromLatin1(DateBox::Vazia));
    escreve(TxtDataNasc, QString::fromLatin1(DateBox::Vazia));
    tagNome_.clear();
    TextoObservacoes.clear();
    setModo(Modo::Novo);
}

void FrmInstrutor::limpaCamposFoco()
{
    RegisterForm::limpaCamposFoco();
    TxtCodigo->setFocus();
}

void FrmInstrutor::mostraDados(const Row &r)
{
    const Instrutor i = doRegistro(r);
    // A stored city or district is shown as stored, not completed to a longer name.
    completaCidade_->semCompletar = completaBairro_->semCompletar = true;
    const std::pair<QLineEdit *, QString> campos[] = {
        {TxtCodigo, i.codigo}, {TxtNome, i.nome},     {TxtCpf, i.cpf},         {TxtRg, i.rg},
        {TxtEndereco, i.endereco}, {Txtcidade, i.cidade}, {TxtBairro, i.bairro}, {TxtCep, i.cep},
        {TxtTelefone, i.telefone}, {TxtCelular, i.celular}, {TxtEmail, i.email}, {TxtFormacao, i.formacao},
        {TxtNaturalidade, i.naturalidade}, {TxtPai, i.pai}, {TxtMae, i.mae}, {TxtHorario, i.horario},
        {TxtDataCadastro, i.dataCadastro}, {TxtDataNasc, i.dataNasc},
    };
    for (auto &[b, t] : campos)
        escreve(b, t);
    completaCidade_->semCompletar = completaBairro_->semCompletar = false;
    LblEstado->setText(i.uf);
    LblDescHorario->setText(nomeHorario(ctx(), i.horario));
    tagNome_ = i.nome;
    TextoObservacoes = i.observacoes;
    setModo(Modo::Existente);
}

Instrutor FrmInstrutor::daTela() const
{
    return {TxtCodigo->text(), TxtNome->text(), TxtCpf->texto(), TxtRg->text(), TxtEndereco->text(),
            Txtcidade->text(), LblEstado->text(), TxtBairro->text(), TxtCep->texto(), TxtTelefone->texto(),
            TxtCelular->texto(), TxtEmail->text(), TxtFormacao->text(), TxtNaturalidade->text(), TxtPai->text(),
            TxtMae->text(), TxtHorario->text(), TxtDataCadastro->texto(), TxtDataNasc->texto(), TextoObservacoes};
}

bool FrmInstrutor::checaCampos()
{
    if (TxtCodigo->text().isEmpty())
        return aviso(QStringLiteral("O campo do código do instrutor não deve ficar vazio."), TxtCodigo), false;
    if (TxtNome->text().isEmpty())
        return aviso(QStringLiteral("O campo referente ao nome do instrutor não deve ficar vazio."), TxtNome), false;
    if (TxtDataCadastro->texto() == QLatin1String(DateBox::Vazia))
        return aviso(QStringLiteral("O campo referente à data de cadastramento do instrutor não deve ficar vazio."),
                     TxtDataCadastro),
               false;
    return true;
}

void FrmInstrutor::gravaDados(bool novo)
{
    QApplication::processEvents();
    if (!ChecaPermissao(ctx(), novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return limpaCamposFoco();
    if (!checaCampos())
        return;
    BusyCursor ocupado(ctx());
    for (;;) {
        Instrutor i = daTela();
        const Resultado r = gravaInstrutor(ctx(), i, novo);
        if (r.feito()) {
            ctx().st.CodInstrutor = i.codigo;
            return limpaCamposFoco();
        }
        // Nothing was stored: no code is handed back and the screen stays as it is.
        const QString cr = QStringLiteral("\r");
        if (msg(ctx(), 52,
                QStringLiteral("Atenção!!! Ocorreu um problema no salvamento deste registro.") + cr + cr + r.status.text()
                    + cr + cr + QStringLiteral("Deseja tentar novamente?"))
            != Resp::Yes) {
            TxtNome->setFocus();
            return;
        }
    }
}

void FrmInstrutor::exclui()
{
    QApplication::processEvents();
    if (ChecaPermissao(ctx(), ctx().st.PermiteExcluir) && confirmaExclusao()) {
        if (TxtCodigo->text().isEmpty()) {
            msg(ctx(), 16, QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações "
                                          "ou exclusão no mesmo registro."));
        } else {
            const Resultado r = excluiInstrutor(ctx(), TxtCodigo->text());
            if (r.desfecho == Desfecho::Falhou)
                mostraErro(ctx(), r.status);
        }
    }
    limpaCamposFoco();
}

// ---------------------------------------------------------------- boxes

void FrmInstrutor::saiCodigo()
{
    if (TxtCodigo->text().isEmpty())
        return escreve(TxtCodigo, proximoCodigo(ctx()));
    const QString codigo = formataCodigo(TxtCodigo->text(), 4);
    escreve(TxtCodigo, codigo);
    auto r = buscaInstrutor(ctx(), codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        return mostraDados(*r.value);
    if (codigo.toInt() > buscaCodigo(ctx()))
        escreve(TxtCodigo, proximoCodigo(ctx()));
}

void FrmInstrutor::enterNome()
{
    if (!TxtNome->text().isEmpty())
        return TxtCpf->setFocus();
    ctx().st.CodInstrutor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaInstrutor"));
    if (ctx().st.CodInstrutor.isEmpty())
        return TxtCodigo->setFocus();
    auto r = buscaInstrutor(ctx(), ctx().st.CodInstrutor);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraDados(*r.value);
        TxtCpf->setFocus();
    }
}

void FrmInstrutor::saiNome()
{
    const QString nome = TxtNome->text();
    if (!nome.isEmpty() && nome != tagNome_) {
        auto r = buscaPorNome(ctx(), nome);
        if (!r.ok()) {
            mostraErro(ctx(), r.status);
        } else if (r.value && formataCodigo(r.value->text("Codigo"), 4) != TxtCodigo->text()) {
            QApplication::processEvents();
            if (msg(ctx(), 292,
                    QStringLiteral("Já existe um instrutor cadastrado com este mesmo nome. Pressione 'sim' se deseja "
                                   "selecionar o instrutor já cadastrado ou 'não' para continuar cadastrando o atual."))
                == Resp::Yes)
                mostraDados(*r.value);
        }
    }
    tagNome_ = TxtNome->text();
}

void FrmInstrutor::saiCpf()
{
    const QString cpf = TxtCpf->texto();
    if (cpf != CpfVazio) {
        if (!ValidaCpfCnpj(cpf) && cpf != tagCpf_) {
            QApplication::processEvents();
            if (msg(ctx(), 68,
                    QStringLiteral("Atenção!!! Este número de CPF não está correto. Você deseja passar mesmo assim?"),
                    true)
                != Resp::Yes) {
                TxtCpf->setFocus();
                return;
            }
        }
        auto r = buscaPorCpf(ctx(), cpf);
        if (!r.ok()) {
            mostraErro(ctx(), r.status);
        } else if (r.value && formataCodigo(r.value->text("Codigo"), 4) != TxtCodigo->text()) {
            QApplication::processEvents();
            if (msg(ctx(), 324,
                    QStringLiteral("Já existe um instrutor cadastrado com mesmo número de CPF. Deseja selecionar este "
                                   "instrutor?"))
                == Resp::Yes)
                mostraDados(*r.value);
            else
                TxtCpf->setFocus();
        }
    }
    tagCpf_ = TxtCpf->texto();
}

// A registered postcode of the city or district replaces the box's; one stored as
// the empty mask leaves it.
void FrmInstrutor::tomaCep(const Value &cep)
{
    if (cep.plainText().right(10) != QLatin1String("__.___-___"))
        escreve(TxtCep, FormataMascara(cep, 5));
}

void FrmInstrutor::saiCidade()
{
    if (Txtcidade->text().isEmpty())
        return;
    auto r = endereco::buscaCidade(ctx(), Txtcidade->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return void(msg(ctx(), 16, QStringLiteral("Atenção!!! Esta cidade não está cadastrada.")));
    tomaCep(r.value->value("cep"));
    LblEstado->setText(r.value->text("estado"));
}

// Enter on a district: found, on to the postcode; otherwise the offer to register it.
void FrmInstrutor::enterBairro()
{
    auto r = endereco::buscaBairro(ctx(), Txtcidade->text(), TxtBairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        return TxtCep->setFocus();
    const bool sim = msg(ctx(), 36, QStringLiteral("Atenção!!! Este bairro não está cadastrado. Deseja cadastrar?"))
                     == Resp::Yes;
    escreve(TxtBairro, QString());
    if (!sim)
        return;
    ctx().st.NomeCidade = Txtcidade->text();
    ctx().st.NomeBairro.clear();
    ctx().nav().showModal(QStringLiteral("FrmBairro"));
    const QString bairro = ctx().st.NomeBairro.trimmed();
    if (!bairro.isEmpty()) {
        auto b = endereco::buscaBairro(ctx(), Txtcidade->text(), bairro);
        if (b.ok() && b.value) {
            escreve(TxtBairro, bairro);
            TxtCep->setFocus();
        }
    }
    ctx().st.NomeCidade.clear();
    ctx().st.NomeBairro.clear();
}

// The district lookup (Enter in the empty box, or its button): the districts of the city.
void FrmInstrutor::pesquisaBairro()
{
    const bool botao = !TxtBairro->hasFocus();
    ctx().st.NomeBairro.clear();
    ctx().st.NomeCidade = Txtcidade->text();
    ctx().nav().showModal(QStringLiteral("PesquisaBairro"));
    ctx().st.NomeBairro = ctx().st.NomeBairro.trimmed();
    if (!ctx().st.NomeBairro.isEmpty()) {
        auto r = endereco::buscaBairro(ctx(), Txtcidade->text(), ctx().st.NomeBairro);
        if (r.ok() && r.value) {
            escreve(TxtBairro, ctx().st.NomeBairro);
            if (botao)
                tomaCep(r.value->value("cep"));
            TxtCep->setFocus();
            if (!botao) {
                ctx().st.NomeCidade.clear();
                ctx().st.NomeBairro.clear();
            }
            return;
        }
        if (!r.ok())
            mostraErro(ctx(), r.status);
        ctx().st.NomeBairro.clear();
        ctx().st.NomeCidade.clear();
        // Enter in the box: a district not found leaves the focus where it is.
        if (!botao)
            return;
    }
    ctx().st.NomeCidade.clear();
    (botao ? static_cast<QWidget *>(TxtBairro) : TxtTelefone)->setFocus();
}

void FrmInstrutor::saiBairro()
{
    if (TxtBairro->text().isEmpty())
        return;
    auto r = endereco::buscaBairro(ctx(), Txtcidade->text(), TxtBairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return void(msg(ctx(), 16, QStringLiteral("Atenção!!! Este bairro não está cadastrado.")));
    tomaCep(r.value->value("cep"));
}

void FrmInstrutor::saiHorario()
{
    if (TxtHorario->text().isEmpty())
        return;
    const QString codigo = formataCodigo(TxtHorario->text(), 6);
    escreve(TxtHorario, codigo);
    auto r = busca(ctx(), QStringLiteral("Horario"), QStringLiteral("Horario1"), {codigo});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este horário não está cadastrado."), true);
        escreve(TxtHorario, QString());
        TxtHorario->setFocus();
        return;
    }
    LblDescHorario->setText(r.value->text("Nome"));
}

void FrmInstrutor::saiEmail()
{
    QPalette p = TxtEmail->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 255));
    TxtEmail->setPalette(p);
    const QString t = TxtEmail->text();
    if (t.isEmpty() || ValidaEmail(ctx(), t))
        return;
    msg(ctx(), 64, QStringLiteral("Este endereço eletrônico não é válido.") + u'\r' + ctx().st.ErroEmail);
    TxtEmail->setFocus();
    TxtEmail->selectAll();
    QApplication::processEvents();
    if (ctx().st.CodErroEmail == 10002)
        TxtEmail->setCursorPosition(0);
    else if (ctx().st.CodErroEmail == 10003)
        TxtEmail->setCursorPosition(int(t.size()));
}

// ---------------------------------------------------------------- buttons

bool FrmInstrutor::exigeNome()
{
    if (!TxtNome->text().isEmpty())
        return true;
    TxtNome->setFocus();
    return false;
}

void FrmInstrutor::pesquisaCodigo()
{
    ctx().st.CodInstrutor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaInstrutor"));
    if (ctx().st.CodInstrutor.isEmpty())
        return TxtCodigo->setFocus();
    auto r = buscaInstrutor(ctx(), ctx().st.CodInstrutor);
    ctx().st.CodInstrutor.clear();
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return TxtCodigo->setFocus();
    mostraDados(*r.value);
    TxtNome->setFocus();
}

void FrmInstrutor::pesquisaHorario()
{
    if (!exigeNome())
        return;
    ctx().st.CodHorario.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaHorario"));
    if (!ctx().st.CodHorario.isEmpty()) {
        auto r = busca(ctx(), QStringLiteral("Horario"), QStringLiteral("Horario1"), {ctx().st.CodHorario});
        if (r.ok() && r.value) {
            escreve(TxtHorario, ctx().st.CodHorario);
            LblDescHorario->setText(r.value->text("Nome"));
            return TxtDataCadastro->setFocus();
        }
        if (!r.ok())
            mostraErro(ctx(), r.status);
        ctx().st.CodHorario.clear();
    }
    TxtHorario->setFocus();
}

void FrmInstrutor::pesquisaCidade()
{
    if (!exigeNome())
        return;
    ctx().st.NomeCidade.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaCidade"));
    if (!ctx().st.NomeCidade.isEmpty()) {
        auto r = endereco::buscaCidade(ctx(), ctx().st.NomeCidade);
        if (!r.ok())
            return mostraErro(ctx(), r.status);
        if (r.value) {
            escreve(Txtcidade, r.value->text("municipio"));
            tomaCep(r.value->value("cep"));
            LblEstado->setText(r.value->text("estado"));
            return TxtBairro->setFocus();
        }
    }
    Txtcidade->setFocus();
}

void FrmInstrutor::calendario()
{
    if (!exigeNome())
        return;
    ctx().nav().showModal(QStringLiteral("FrmCalen"));
    if (ctx().st.DataCalendario.isEmpty())
        return TxtDataCadastro->setFocus();
    escreve(TxtDataCadastro, ctx().st.DataCalendario);
    TxtDataNasc->setFocus();
}

void FrmInstrutor::observacoes()
{
    if (!exigeNome())
        return;
    TextoObservacoes = editaObservacoes(ctx(), TextoObservacoes, QStringLiteral("Observações"));
    (CmdGravar->isEnabled() ? CmdGravar : CmdAlterar)->setFocus();
}

// Opens the user's mail program on the address; a rejected address opens nothing.
void FrmInstrutor::email()
{
    const QString endereco = TxtEmail->text();
    if (ValidaEmail(ctx(), endereco)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(endereco);
        QDesktopServices::openUrl(url);
    }
    TxtEmail->setFocus();
}

KELMO_FORM(FrmInstrutor);

} // namespace kelmo

#include "FrmInstrutor.moc"
