// The member register: personal data, address, phones, dates, timetable, category,
// classification, fee terms, notes, parents, photo and status of each member.
#include "gym/alunos/FrmAluno.h"
#include "core/AppContext.h"
#include "core/GravacaoDoDono.h"
#include "gym/alunos/LstAlunoComum.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include "gym/alunos/FrmFiliacao.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/BlocoEndereco.h"
#include "ui/patterns/CadastroPessoa.h"
#include "ui/patterns/CodigoExterno.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/MaskedEdit.h"
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

namespace {

using T = Conversao::Tipo;

// The boxes in entry order, one row each (rows 360 twips apart from 240; the
// second column of a row starts at 3720). The photo and the status stand on the
// right, from 7800.
const Campo kCampos[] = {
    {.nome = "TxtCodigo", .rotulo = {"LblCodigo", "Código......:", 240, 1400}, .em = {1680, 240, 900},
     .maximo = 6, .digitacao = SoDigitos | SoInteiro,
     .dica = "Digite o codigo do aluno ou pressione <Enter> para número sequencial.", .coluna = "Codigo",
     .conversao = {T::Codigo, 6},
     .botao = {"CmdCodigo", 2610, "Abre uma janela de consulta de alunos cadastradas."}},
    {.nome = "TxtNome", .rotulo = {"LblNome", "Nome........:", 240, 1400}, .em = {1680, 600, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio,
     .dica = "Digite aqui o nome do aluno ou pressione <Enter> para consultar.", .coluna = "Nome"},
    {.nome = "TxtCpf", .rotulo = {"LblCpf", "C.P.F.......:", 240, 1400}, .em = {1680, 960, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cpf, .dica = "Digite aqui o nº do C.P.F. do aluno.",
     .coluna = "Cpf", .conversao = {T::Mascara, 1}},
    {.nome = "TxtEndereco", .rotulo = {"LblEndereco", "Endereço....:", 240, 1400}, .em = {1680, 1320, 5500},
     .maximo = 50, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o endereço.",
     .coluna = "Endereco"},
    {.nome = "Txtcidade", .rotulo = {"LblCidade", "Cidade......:", 240, 1400}, .em = {1680, 1680, 3300},
     .maximo = 45, .digitacao = SemBrancoInicial,
     .dica = "Digite aqui a cidade ou pressione <Enter> para consultar.", .coluna = "Cidade",
     .botao = {"CmdCidade", 5010, "Abre uma janela de consulta de cidades cadastradas."}},
    {.nome = "LblEstado", .rotulo = {"LblUf", "Estado.:", 5520, 900}, .em = {6480, 1680, 420, 255},
     .caixa = Caixa::Exibicao, .dica = "Sigla do estado da cidade selecionada.", .coluna = "Uf"},
    {.nome = "TxtBairro", .rotulo = {"LblBairro", "Bairro......:", 240, 1400}, .em = {1680, 2040, 3300},
     .maximo = 30, .digitacao = SemBrancoInicial,
     .dica = "Digite aqui o bairro ou pressione <Enter> para consultar.", .coluna = "Bairro",
     .botao = {"CmdBairro", 5010, "Abre uma janela de consulta de bairros cadastrados."}},
    {.nome = "TxtCep", .rotulo = {"LblCep", "CEP.........:", 240, 1400}, .em = {1680, 2400, 1500},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cep, .vazio = "0__.___-___", .selecao = 1,
     .dica = "Digite aqui o cep.", .coluna = "Cep", .conversao = {T::Mascara, 5}},
    {.nome = "TxtTelefone", .rotulo = {"LblTelefone", "Telefone....:", 240, 1400}, .em = {1680, 2760, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o nº do telefone.", .coluna = "Telefone", .conversao = {T::Mascara, 2}},
    {.nome = "TxtCelular", .rotulo = {"LblCelular", "Celular.....:", 3720, 1400}, .em = {5160, 2760, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o nº do celular.", .coluna = "Celular", .conversao = {T::Mascara, 2}},
    {.nome = "TxtEmail", .rotulo = {"LblEmail", "e-mail......:", 240, 1400}, .em = {1680, 3120, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial, .dica = "Digite aqui o endereço.", .coluna = "Email",
     .botao = {"CmdEmail", 6210, "Abre a tela de envio de mensagem eletrônica."}},
    {.nome = "TxtDataCadastro", .rotulo = {"LblDataCadastro", "Cadastro....:", 240, 1400},
     .em = {1680, 3480, 1300}, .caixa = Caixa::Data, .dica = "Digite aqui a data de cadastramento deste aluno.",
     .coluna = "DataCadastro", .conversao = {T::Data},
     .botao = {"CmdDataCadastro", 3010, "Clique aqui para selecionar uma data do calendário."}},
    {.nome = "TxtDataNasc", .rotulo = {"LblDataNasc", "Nascimento..:", 3720, 1400}, .em = {5160, 3480, 1300},
     .caixa = Caixa::DataNascimento, .dica = "Digite aqui a data de nascimento deste aluno.",
     .coluna = "DataNasc", .conversao = {T::Data}},
    {.nome = "TxtHorario", .rotulo = {"LblHorario", "Horário.....:", 240, 1400}, .em = {1680, 3840, 900},
     .maximo = 6, .digitacao = SoNumero, .dica = "Digite aqui o código do horário.", .coluna = "Horario",
     .conversao = {T::Codigo, 6},
     .botao = {"CmdHorario", 2610, "Abre uma tela de consulta de Horarios cadastrados."}},
    {.nome = "LblDescHorario", .em = {3120, 3840, 4200, 255}, .caixa = Caixa::Exibicao},
    {.nome = "TxtCategoria", .rotulo = {"LblCategoria", "Categoria...:", 240, 1400}, .em = {1680, 4200, 600},
     .maximo = 3, .digitacao = SoNumero, .dica = "Digite aqui o código da categoria.", .coluna = "Categoria",
     .conversao = {T::Codigo, 3},
     .botao = {"CmdCategoria", 2310, "Abre uma tela de consulta de categorias cadastradas."}},
    {.nome = "LblDescCategoria", .em = {2820, 4200, 4500, 255}, .caixa = Caixa::Exibicao},
    {.nome = "TxtClassificacao", .rotulo = {"LblClassificacao", "Modalidade..:", 240, 1400},
     .em = {1680, 4560, 600}, .maximo = 3, .digitacao = SoNumero,
     .dica = "Digite aqui o código da Classificacao.", .coluna = "Classificacao", .conversao = {T::Codigo, 3},
     .botao = {"CmdClassificacao", 2310, "Abre uma tela de consulta de classificacões cadastradas."}},
    {.nome = "LblDescClassificacao", .em = {2820, 4560, 4500, 255}, .caixa = Caixa::Exibicao},
    {.nome = "TxtValor", .rotulo = {"LblValor", "Mensalidade.:", 240, 1400}, .em = {1680, 4920, 1300},
     .maximo = 10, .digitacao = Decimal, .direita = true, .dica = "Digite aqui o valor da mensalidade.",
     .coluna = "Valor", .conversao = {T::Dinheiro}},
    {.nome = "TxtDiaVencimento", .rotulo = {"LblDiaVencimento", "Vencimento..:", 3720, 1400},
     .em = {5160, 4920, 450}, .maximo = 2, .digitacao = Decimal | SoNumero, .direita = true,
     .dica = "Digite aqui o dia do vencimento das mensalidades.", .coluna = "DiaVencimento",
     .conversao = {T::Inteiro}},
    {.nome = "CmdRestricoes", .rotulo = {"LblRestricoes", "&Restrições.:", 240, 1400}, .em = {1680, 5280, 420},
     .caixa = Caixa::Botao, .dica = "Abre uma tela para digitação das restrições do aluno.",
     .coluna = "Restricoes"},
    {.nome = "CmdObservacoes", .rotulo = {"LblObservacoes", "&Observações:", 2400, 1400},
     .em = {3840, 5280, 420}, .caixa = Caixa::Botao,
     .dica = "Abre uma tela para digitação de observações sobre aluno.", .coluna = "Observacoes"},
    {.nome = "ChkImprimir", .em = {4560, 5280, 2400}, .caixa = Caixa::Marcador, .vazio = "1", .coluna = "imprimir",
     .conversao = {T::SimNao}, .legenda = "Imprimir Programa"},
    {.nome = "lblArquivo", .em = {7800, 4290, 3000, 255}, .caixa = Caixa::Exibicao, .coluna = "Foto"},
};

// The three codes of other registers, alike but for these values.
const CodigoExterno kCodigosExternos[] = {
    {"TxtHorario", "CmdHorario", "LblDescHorario", "Horario", "Horario1", "Nome", 6, &AppState::CodHorario, "PesquisaHorario",
     "FrmHorario", "Atenção!!! Este horário não está cadastrado. Deseja cadastrar?",
     "Atenção!!! Este horário não está cadastrado.", "TxtCategoria"},
    {"TxtCategoria", "CmdCategoria", "LblDescCategoria", "Categoria", "Categoria1", "Descricao", 3, &AppState::CodCategoria,
     "PesquisaCategoria", "FrmCategoria", "Atenção!!! Esta Categoria não está cadastrada. Deseja cadastrar?",
     "Atenção!!! Esta Categoria não está cadastrada.", "TxtClassificacao"},
    {"TxtClassificacao", "CmdClassificacao", "LblDescClassificacao", "Classificacao", "Classificacao1", "Descricao", 3,
     &AppState::CodClassificacao, "PesquisaClassificacao", "FrmClassificacao",
     "Atenção!!! Esta Classificacao não está cadastrada. Deseja cadastrar?",
     "Atenção!!! Esta Classificacao não está cadastrada.", "TxtValor"},
};

// The text colour of a box when it does not have the focus.
void corDoTexto(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::Text, cor);
    w->setPalette(p);
}

// The code of a member read, as the code box shows it.
QString codigoDe(const Aluno &a)
{
    return a.codigo;
}

const QColor kEmailAntes(0, 0, 192), kEmailDepois(0, 0, 255), kVencimento(255, 0, 0);

// A plain button with its caption (the parents and photo buttons).
QPushButton *botaoSimples(QWidget *parent, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QToolButton *botaoDeComando(QWidget *parent, const char *nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

FrmAluno::FrmAluno(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmAluno"), QStringLiteral("Cadastro de Alunos"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(11370, 6825);
    setCentreOffset(-210);
    criaCampos(kCampos);
    setMensagemGeometry(0, 6570, 11370, 255);
    criaBotoes(600, 5700, 1300);
    setDica(this, QStringLiteral("Tela para cadastramento de alunos."));

    const TabelaCampos &c = campos();
    TxtCodigo = c.caixa<QLineEdit>(QStringLiteral("TxtCodigo"));
    TxtNome = c.caixa<QLineEdit>(QStringLiteral("TxtNome"));
    TxtCpf = c.caixa<MaskedEdit>(QStringLiteral("TxtCpf"));
    TxtTelefone = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone"));
    TxtEmail = c.caixa<QLineEdit>(QStringLiteral("TxtEmail"));
    TxtDataCadastro = c.caixa<DateBox>(QStringLiteral("TxtDataCadastro"));
    TxtDataNasc = c.caixa<DateBox>(QStringLiteral("TxtDataNasc"));
    TxtDiaVencimento = c.caixa<QLineEdit>(QStringLiteral("TxtDiaVencimento"));
    lblArquivo = c.caixa<QLabel>(QStringLiteral("lblArquivo"));
    lblArquivo->setAlignment(Qt::AlignCenter);

    // The status, the photo and the commands that act on the member on screen.
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    LblSituacao->setAlignment(Qt::AlignCenter);
    LblSituacao->setAutoFillBackground(true);
    LblSituacao->setFrameShape(QFrame::Panel);
    LblSituacao->setFrameShadow(QFrame::Sunken);
    QFont negrito = fonteFixa(10);
    negrito.setBold(true);
    LblSituacao->setFont(negrito);
    place(LblSituacao, 7800, 240, 3000, 315);
    PictureBox = new QLabel(this);
    PictureBox->setObjectName(QStringLiteral("PictureBox"));
    PictureBox->setFrameShape(QFrame::Panel);
    PictureBox->setFrameShadow(QFrame::Sunken);
    PictureBox->setScaledContents(true); // the photo is drawn stretched to the box
    place(PictureBox, 7800, 660, 3000, 3600);
    CmdBloqueio = botaoDeComando(this, "CmdBloqueio", QStringLiteral("&Bloquear"), QStyle::SP_MessageBoxWarning);
    place(CmdBloqueio, 8000, 5700, 1200, 855);
    CmdFuncoes = botaoDeComando(this, "CmdFuncoes", QStringLiteral("Operaçõe&s"), QStyle::SP_FileDialogDetailedView);
    place(CmdFuncoes, 9400, 5700, 1400, 855);
    setDica(CmdBloqueio, QString()); // clears the status line
    setTabOrder(CmdFechar, CmdBloqueio);
    setTabOrder(CmdBloqueio, CmdFuncoes);
    criaComandos();

    // Nothing but the code and the name before the name.
    for (QWidget *w : c.ordem().mid(2))
        if (qobject_cast<QLineEdit *>(w))
            exigePreenchido(w, TxtNome);

    // Code: entering starts a new member with the next free code; leaving seeks it.
    aoEntrar(TxtCodigo, [this] { entraCodigo(); });
    enterLeDeNovo(TxtCodigo, [this] {
        bool lida = false;
        propoe(TxtCodigo, proposta(&lida));
        return lida;
    });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    // Name: Enter in the empty box opens the member lookup; leaving asks about a
    // member of the same name.
    aoEnter(TxtNome, [this] { enterNome(); });
    aoSair(TxtNome, [this] { saiNome(); });
    aoSair(TxtCpf, [this] { saiCpf(); });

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

    // E-mail: lower case, dark blue until first left and blue afterwards, checked on leaving.
    emailEmMinusculas(TxtEmail);
    corDoTexto(TxtEmail, kEmailAntes);
    aoSair(TxtEmail, [this] { saiEmail(); });

    // Dates.
    TxtDataCadastro->setProximo([this] { TxtDataNasc->setFocus(); });
    TxtDataNasc->setProximo([this] { campos().widget(QStringLiteral("TxtHorario"))->setFocus(); });

    criaCodigosExternos();

    // Fee due day: red, a day of the month.
    corDoTexto(TxtDiaVencimento, kVencimento);
    aoSair(TxtDiaVencimento, [this] { saiDiaVencimento(); });

    // Load: the start-up routine again (the overdue blocking among it), then the
    // tables; a member preset in CodAluno is shown in the locked mode.
    limpaCampos();
    if (carrega(tabelasDoCadastro()) && !abreNoAluno()) {
        entraCodigo();
        TxtCodigo->setFocus();
    }
}

// The commands on the member and the side buttons of the boxes.
void FrmAluno::criaComandos()
{
    CmdImprimir = botaoDeComando(this, "CmdImprimir", QStringLiteral("&Imprimir"), QStyle::SP_FileIcon);
    place(CmdImprimir, 6900, 5700, 855, 855);
    setDica(CmdImprimir, QStringLiteral("Imprime o programa de exercícios do aluno."));
    aoEnter(CmdImprimir, [this] { CmdImprimir->click(); });
    connect(CmdImprimir, &QToolButton::clicked, this, &FrmAluno::imprimir);

    // Under the photo: choose and remove it; on the right, the parents.
    CmdProcurarPic = botaoSimples(this, "CmdProcurarPic", QStringLiteral("Foto"));
    place(CmdProcurarPic, 7800, 4620, 1440, 375);
    cmdLimparPic = botaoSimples(this, "cmdLimparPic", QStringLiteral("Limpar"));
    place(cmdLimparPic, 9360, 4620, 1440, 375);
    CmdFiliacao = botaoSimples(this, "CmdFiliacao", QStringLiteral("Filiação"));
    place(CmdFiliacao, 7800, 5220, 3000, 375);
    connect(CmdProcurarPic, &QPushButton::clicked, this, &FrmAluno::procuraFoto);
    connect(cmdLimparPic, &QPushButton::clicked, this, &FrmAluno::limpaFoto);
    connect(CmdFiliacao, &QPushButton::clicked, this, [this] { editaFiliacao(ctx(), pai_, mae_); });

    setTabOrder(CmdFuncoes, CmdImprimir);
    setTabOrder(CmdImprimir, CmdFiliacao);
    setTabOrder(CmdFiliacao, CmdProcurarPic);
    setTabOrder(CmdProcurarPic, cmdLimparPic);

    connect(CmdBloqueio, &QToolButton::clicked, this, &FrmAluno::bloqueio);
    aoEnter(CmdBloqueio, [this] { CmdBloqueio->click(); });
    connect(CmdFuncoes, &QToolButton::clicked, this, &FrmAluno::funcoes);
    aoEnter(CmdFuncoes, [this] { CmdFuncoes->click(); });
    criaMenu();

    const TabelaCampos &c = campos();
    connect(c.botao(QStringLiteral("CmdCodigo")), &QToolButton::clicked, this, &FrmAluno::pesquisaCodigo);
    connect(c.botao(QStringLiteral("CmdDataCadastro")), &QToolButton::clicked, this, [this] {
        if (exigeNome())
            TxtDataCadastro->calendario();
    });
    connect(c.botao(QStringLiteral("CmdEmail")), &QToolButton::clicked, this, &FrmAluno::email);
    connect(static_cast<QToolButton *>(c.widget(QStringLiteral("CmdRestricoes"))), &QToolButton::clicked, this,
            [this] { editaTextos(QStringLiteral("CmdRestricoes"), QStringLiteral("Restrições")); });
    connect(static_cast<QToolButton *>(c.widget(QStringLiteral("CmdObservacoes"))), &QToolButton::clicked, this,
            [this] { editaTextos(QStringLiteral("CmdObservacoes"), QStringLiteral("Observações")); });
}

// The pop-up menu of the operations button: the member's load tests, programmes,
// card, fee list and fee generation.
void FrmAluno::criaMenu()
{
    MnuFuncoes = new QMenu(this);
    MnuFuncoes->setObjectName(QStringLiteral("MnuFuncoes"));
    auto item = [this](const char *nome, const QString &texto, void (FrmAluno::*acao)()) {
        QAction *a = MnuFuncoes->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    MnuTCM = item("MnuTCM", QStringLiteral("TCM"), &FrmAluno::tcm);
    MnuPrograma = item("MnuPrograma", QStringLiteral("Programas"), &FrmAluno::programa);
    MnuCarteira = item("MnuCarteira", QStringLiteral("Carteirinha"), &FrmAluno::carteira);
    MnuFuncoes->addSeparator()->setObjectName(QStringLiteral("MnuStep"));
    MnuMensalidades = item("MnuMensalidades", QStringLiteral("Mensalidades"), &FrmAluno::mensalidades);
    MnuGeracaoMensal = item("MnuGeracaoMensal", QStringLiteral("Gerar Mensalidade"), &FrmAluno::geracaoMensal);
}

// CodAluno preset by the caller: a registered member is shown with the code box,
// its lookup and the clear button switched off, and CodAluno emptied; a code that
// is not registered leaves CodAluno as it is and the screen empty.
bool FrmAluno::abreNoAluno()
{
    const QString codigo = ctx().st.CodAluno;
    if (codigo.isEmpty())
        return false;
    auto r = buscaAluno(ctx(), codigo);
    if (!r.ok()) {
        mostraFalhaLeitura(ctx(), r.status);
        return false;
    }
    if (!r.value)
        return false;
    TxtCodigo->setEnabled(false);
    campos().botao(QStringLiteral("CmdCodigo"))->setEnabled(false);
    escreve(TxtCodigo, r.value->codigo);
    MostraDados(*r.value);
    ctx().st.CodAluno.clear();
    TxtNome->setFocus();
    return true;
}

bool FrmAluno::travado() const
{
    return !TxtCodigo->isEnabled();
}

// The timetable, category and classification boxes: Enter looks the code up or
// offers its register, leaving checks it and shows its name.
void FrmAluno::criaCodigosExternos()
{
    for (const CodigoExterno &d : kCodigosExternos)
        ligaCodigoExterno(*this, campos(), d, [this] { return exigeNome(); });
}

// ---------------------------------------------------------------- record

void FrmAluno::limpaCampos()
{
    campos().limpa();
    // The default city with its state and postcode, shown as they are set.
    const Aluno novo = alunos::LimpaCampos(ctx());
    {
        BlocoEndereco::Mostrando mostrando(*endereco_);
        escreve(campos().caixa<QLineEdit>(QStringLiteral("Txtcidade")), novo.cidade);
    }
    campos().caixa<QLabel>(QStringLiteral("LblEstado"))->setText(novo.uf);
    escreve(campos().caixa<MaskedEdit>(QStringLiteral("TxtCep")), novo.cep);
    tagNome_.clear();
    PictureBox->clear();
    fotoEscolhida_.clear();
    situacao_ = mostrada_ = novo.situacao;
    pai_ = novo.pai;
    mae_ = novo.mae;
    MostraSituacao();
    modo(Modo::Novo);
}

void FrmAluno::limpaCamposFoco()
{
    limpaCampos();
    if (travado())
        close();
    else
        focaEntrando(TxtCodigo);
}

void FrmAluno::modo(Modo m)
{
    setModo(m);
    // Opened on one member, the screen is never cleared.
    if (travado())
        CmdLimpar->setEnabled(false);
    CmdBloqueio->setEnabled(m == Modo::Existente);
    CmdFuncoes->setEnabled(m == Modo::Existente);
}

void FrmAluno::MostraDados(const Aluno &a)
{
    {
        BlocoEndereco::Mostrando mostrando(*endereco_);
        campos().mostra(alunos::PreencheRegistro(a));
    }
    const Descricoes d = descricoes(ctx(), a);
    campos().caixa<QLabel>(QStringLiteral("LblDescHorario"))->setText(d.horario);
    campos().caixa<QLabel>(QStringLiteral("LblDescCategoria"))->setText(d.categoria);
    campos().caixa<QLabel>(QStringLiteral("LblDescClassificacao"))->setText(d.classificacao);
    tagNome_ = TxtNome->text();
    situacao_ = mostrada_ = a.situacao;
    pai_ = a.pai;
    mae_ = a.mae;
    fotoEscolhida_.clear();
    mostraFoto(caminhoFoto(ctx(), a.foto));
    MostraSituacao();
    modo(Modo::Existente);
}

Aluno FrmAluno::PreencheRegistro() const
{
    Aluno a = doRegistro(campos().le());
    a.situacao = situacao_;
    a.pai = pai_;
    a.mae = mae_;
    return a;
}

bool FrmAluno::ChecaCampos()
{
    const auto recusa = alunos::ChecaCampos(
        {TxtCodigo->text(), TxtNome->text(), TxtDataCadastro->texto(), TxtDataNasc->texto()});
    if (!recusa)
        return true;
    msg(ctx(), recusa->estilo, recusa->texto, recusa->bip);
    aguardaSeCodigo(campos().widget(recusa->campo));
    campos().widget(recusa->campo)->setFocus();
    return false;
}

bool FrmAluno::GravaDados(bool novo)
{
    Aluno a = PreencheRegistro();
    if (!alunos::GravaDados(ctx(), a, {.novo = novo, .dono = this, .fotoEscolhida = fotoEscolhida_, .mostrada = mostrada_}))
        return false;
    escreve(TxtCodigo, a.codigo);
    lblArquivo->setText(a.foto);
    fotoEscolhida_.clear();
    mostrada_ = situacao_;
    return true;
}

void FrmAluno::MostraSituacao()
{
    const ExibicaoSituacao e = alunos::MostraSituacao(situacao_);
    QPalette p = LblSituacao->palette();
    p.setColor(QPalette::Window, e.cor);
    p.setColor(QPalette::WindowText, Qt::white);
    LblSituacao->setPalette(p);
    if (e.legenda)
        LblSituacao->setText(*e.legenda);
    CmdBloqueio->setText(e.botao);
}

// The save and the alteration: the rights, the checks, then the member stored; a
// refused save leaves the screen as it was, with the focus on the name.
void FrmAluno::salva(bool novo)
{
    if (!ChecaPermissao(ctx(), novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return limpaCamposFoco();
    if (!ChecaCampos())
        return;
    BusyCursor ocupado(ctx());
    if (GravaDados(novo))
        limpaCamposFoco();
    else
        TxtNome->setFocus();
}

QString FrmAluno::proposta(bool *lida)
{
    auto p = proximoCodigo(ctx());
    if (!p.ok())
        mostraFalhaLeitura(ctx(), p.status);
    if (lida)
        *lida = p.ok();
    return p.value;
}

void FrmAluno::setFiliacao(const QString &pai, const QString &mae)
{
    pai_ = pai;
    mae_ = mae;
}

void FrmAluno::escolheFoto(const QString &arquivo)
{
    fotoEscolhida_ = arquivo;
    mostraFoto(arquivo);
}

// The picture box emptied, then the picture drawn when it can be read; a missing
// or unreadable file leaves it empty without a word.
void FrmAluno::mostraFoto(const QString &caminho)
{
    PictureBox->clear();
    if (caminho.isEmpty())
        return;
    QPixmap foto;
    if (foto.load(caminho))
        PictureBox->setPixmap(foto);
}

// ---------------------------------------------------------------- boxes

// Entering the code box always starts a new member: the form emptied and the next
// free code proposed; a box waiting for its code, or showing one proposed late,
// keeps the screen (entraSemRecomecar).
void FrmAluno::entraCodigo()
{
    if (entraSemRecomecar(TxtCodigo, [this] { return proposta(); }))
        return;
    limpaCampos();
    propoe(TxtCodigo, proposta());
    TxtCodigo->selectAll();
}

void FrmAluno::saiCodigo()
{
    // The code proposed, untouched, is worked out again (another workstation may
    // have stored a member under it since), never sought.
    if (renovaProposta(TxtCodigo, [this] { return proposta(); }))
        return;
    if (TxtCodigo->text().isEmpty())
        return propoe(TxtCodigo, proposta());
    const QString codigo = geradorCodigo().formata(TxtCodigo->text());
    escreve(TxtCodigo, codigo);
    auto r = buscaAluno(ctx(), codigo);
    if (!r.ok())
        return mostraFalhaLeitura(ctx(), r.status);
    if (r.value)
        return MostraDados(*r.value);
    // A free code up to the next one stays (a gap is filled); a higher one does not.
    auto livre = codigoLivre(ctx(), codigo);
    if (!livre.ok())
        return mostraFalhaLeitura(ctx(), livre.status);
    escreve(TxtCodigo, livre.value);
}

void FrmAluno::enterNome()
{
    if (!TxtNome->text().isEmpty())
        return TxtCpf->setFocus();
    // The member chosen stays in CodAluno.
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaAluno"),
                    .variavel = &AppState::CodAluno,
                    .busca = [this](const QString &k) { return busca(ctx(), QStringLiteral("Aluno"),
                                                                     QStringLiteral("Aluno1"), {k}); },
                    .aoAchar = [this](const QString &, const Row &r) { MostraDados(doRegistro(r)); },
                    .focoAchou = TxtCpf,
                    .focoVazia = TxtCodigo});
}

void FrmAluno::saiNome()
{
    const QString nome = TxtNome->text();
    if (!nome.isEmpty() && nome != tagNome_)
        ofereceOutro(ctx(), buscaPorNome(ctx(), nome), TxtCodigo->text(), codigoDe, 292,
                     QStringLiteral("Já existe uma aluno cadastrada com este mesmo nome. Pressione 'sim' se deseja "
                                    "selecionar a aluno já cadastrada ou 'não' para continuar cadastrando a atual."),
                     [this](const Aluno &a) { MostraDados(a); });
    tagNome_ = TxtNome->text();
}

void FrmAluno::saiCpf()
{
    const QString cpf = TxtCpf->texto();
    if (!TxtCpf->estaVazio()) {
        if (!aceitaCpf(ctx(), TxtCpf, tagCpf_))
            return;
        if (ofereceOutro(ctx(), buscaPorCpf(ctx(), cpf), TxtCodigo->text(), codigoDe, 324,
                         QStringLiteral("Já existe uma aluno cadastrado com mesmo número de CPF. Deseja selecionar "
                                        "este aluno?"),
                         [this](const Aluno &a) { MostraDados(a); })
            == Outro::Recusado)
            TxtCpf->setFocus();
    }
    tagCpf_ = TxtCpf->texto();
}

void FrmAluno::saiEmail()
{
    corDoTexto(TxtEmail, kEmailDepois);
    checaEmail(ctx(), TxtEmail);
}

// The due day, already written as a whole number when the box was left: a day of
// the month stays, anything else is refused.
void FrmAluno::saiDiaVencimento()
{
    corDoTexto(TxtDiaVencimento, kVencimento);
    const QString t = TxtDiaVencimento->text();
    if (t.isEmpty())
        return;
    bool ok = false;
    const qint64 dia = TextoParaValor(t, Value::null()).toInt(&ok);
    if (ok && dia >= 1 && dia <= 31)
        return;
    msg(ctx(), 64, QStringLiteral("Por favor, informe um valor entre 1 e 31."));
    escreve(TxtDiaVencimento, QString());
    TxtDiaVencimento->setFocus();
}

// The lookup buttons first require a name.
bool FrmAluno::exigeNome()
{
    return exigeTexto(TxtNome);
}

// ---------------------------------------------------------------- commands

// Delete: refused with fee rows (paid or open), otherwise asked first. The screen
// is cleared afterwards whatever happened (closed in the locked mode).
void FrmAluno::exclui()
{
    if (!ChecaPermissao(ctx(), ctx().st.PermiteExcluir))
        return limpaCamposFoco();
    const QString codigo = TxtCodigo->text();
    if (codigo.isEmpty()) {
        msg(ctx(), 16, QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações ou "
                                      "exclusão no mesmo registro."));
        return limpaCamposFoco();
    }
    auto fees = temMensalidades(ctx(), codigo);
    if (!fees.ok()) {
        mostraFalhaLeitura(ctx(), fees.status);
    } else if (fees.value) {
        msg(ctx(), 16, textoExclusaoComMensalidades());
    } else if (msg(ctx(), 36, QStringLiteral("Deseja excluir este aluno?")) == Resp::Yes) {
        // Checked again as it deletes: a fee stored meanwhile still stops it.
        const Resultado r = excluiAluno(ctx(), codigo);
        if (r.desfecho == Desfecho::Recusado)
            msg(ctx(), 16, textoExclusaoComMensalidades());
        else if (r.desfecho == Desfecho::Falhou)
            mostraErro(ctx(), r.status);
    }
    limpaCamposFoco();
}

// Manual block and unblock of the member on screen; stored by the next alteration.
void FrmAluno::bloqueio()
{
    if (const auto recusa = alternaBloqueio(situacao_)) {
        msg(ctx(), 64, *recusa);
        TxtNome->setFocus();
    }
    MostraSituacao();
}

// The operations menu pops up to the left of its button, level with its top.
void FrmAluno::funcoes()
{
    const QPoint canto = CmdFuncoes->mapToGlobal(QPoint(0, 0));
    TxtNome->setFocus();
    MnuFuncoes->popup(QPoint(canto.x() - MnuFuncoes->sizeHint().width(), canto.y()));
}

void FrmAluno::focaNome()
{
    if (TxtNome->isVisible())
        TxtNome->setFocus();
}

bool FrmAluno::abreComAluno(const QString &formulario, bool esvazia)
{
    if (TxtNome->text().isEmpty()) {
        TxtNome->setFocus();
        return false;
    }
    ctx().st.CodAluno = TxtCodigo->text();
    const int r = ctx().nav().showModal(formulario);
    if (esvazia)
        ctx().st.CodAluno.clear();
    return r != NaoAbriu;
}

// The load test and the programme sheet take the member and empty CodAluno themselves.
void FrmAluno::tcm()
{
    abreComAluno(QStringLiteral("FrmTCM"), false);
    focaNome();
}

void FrmAluno::programa()
{
    abreComAluno(QStringLiteral("FrmPrograma"), false);
    focaNome();
}

void FrmAluno::geracaoMensal()
{
    abreComAluno(QStringLiteral("FrmGeracaoMensal"), true);
    focaNome();
}

// The fee list; the member is read again afterwards, since a settlement there may
// have lifted its automatic block.
void FrmAluno::mensalidades()
{
    if (abreComAluno(QStringLiteral("FrmMensalidades"), true)) {
        auto r = buscaAluno(ctx(), TxtCodigo->text());
        if (!r.ok())
            mostraFalhaLeitura(ctx(), r.status);
        else if (r.value)
            MostraDados(*r.value);
    }
    focaNome();
}

// The member's card, previewed from the card report.
void FrmAluno::carteira()
{
    if (TxtNome->text().isEmpty())
        return TxtNome->setFocus();
    visualizaListagem(ctx(), {QStringLiteral("Carteirinha"), QString::fromUtf8(ArquivoCarteira),
                              report::sel::compara(report::sel::campo(QStringLiteral("Aluno.Codigo")),
                                                   QStringLiteral("="), Value(TxtCodigo->text()))});
    focaNome();
}

// The member's next programme printed as a ticket and the visit recorded.
void FrmAluno::imprimir()
{
    const QString codigo = TxtCodigo->text();
    if (codigo.isEmpty())
        return;
    if (msg(ctx(), 36, QStringLiteral("Deseja imprimir o programa deste aluno?")) == Resp::Yes) {
        const ResultadoPrograma r = alunos::ImprimirPrograma(ctx(), codigo, true, false, this);
        if (r.falhou())
            msg(ctx(), 48, mensagemFalhaPrograma(r));
    }
    TxtNome->setFocus();
}

// The picture file dialog; the file picked is shown and copied by the next save.
void FrmAluno::procuraFoto()
{
    if (!CommonDialog) {
        CommonDialog = new QFileDialog(this);
        CommonDialog->setObjectName(QStringLiteral("CommonDialog"));
        CommonDialog->setFileMode(QFileDialog::ExistingFile);
        CommonDialog->setAcceptMode(QFileDialog::AcceptOpen);
        CommonDialog->setNameFilter(QStringLiteral("Imagens  (*.jpg *jpeg *.bmp *.gif)"));
        connect(CommonDialog, &QFileDialog::fileSelected, this, [this](const QString &arquivo) {
            if (!arquivo.isEmpty())
                escolheFoto(arquivo);
        });
    }
    CommonDialog->open();
}

// The photo removed from the member: the file in the photo folder stays.
void FrmAluno::limpaFoto()
{
    PictureBox->clear();
    lblArquivo->clear();
    fotoEscolhida_.clear();
}

// The user's mail program opened on the address; a refused address opens nothing.
void FrmAluno::email()
{
    abreEmail(ctx(), TxtEmail);
}

// The member lookup, needing no name: CodAluno emptied before and after.
void FrmAluno::pesquisaCodigo()
{
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaAluno"),
                    .variavel = &AppState::CodAluno,
                    .busca = [this](const QString &k) { return busca(ctx(), QStringLiteral("Aluno"),
                                                                     QStringLiteral("Aluno1"), {k}); },
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = [this](const QString &, const Row &r) { MostraDados(doRegistro(r)); },
                    .focoAchou = TxtNome,
                    .focoVazia = TxtCodigo,
                    .focoNaoAchou = TxtCodigo,
                    .focoFalhou = TxtCodigo});
}

// The notes and the restrictions, held by their buttons in the field table.
void FrmAluno::editaTextos(const QString &botao, const QString &titulo)
{
    if (!exigeNome())
        return;
    campos().setValor(botao, editaTexto(ctx(), campos().valor(botao), titulo));
    if (botao == u"CmdRestricoes")
        campos().widget(QStringLiteral("CmdObservacoes"))->setFocus();
    else
        (CmdGravar->isEnabled() ? CmdGravar : CmdAlterar)->setFocus();
}

KELMO_FORM(FrmAluno);

} // namespace kelmo
