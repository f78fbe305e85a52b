// "Montagem de Programas": a member's training programme, its header and its
// ordered exercises.
#include "gym/programas/FrmPrograma.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "core/Validacoes.h"
#include "gym/programas/ProgramaRegras.h"
#include "gym/programas/TicketProgramaRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/RegisterForm.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace programas;

// Edits one training programme at a time: a header in boxes, and its exercises as text lines in
// LstItens, which is the only place the screen keeps them. The focus drives the work: entering,
// leaving or pressing Enter in a box checks codes, proposes a new one or loads a stored programme,
// and the boxes open in the order member, code, date, equipment. modoNovo switches the commands
// between a new and a stored programme, and grava and exclui end by emptying the screen.
// LimparCabecalho decides whether LimpaPrograma drops the header, and selecionando_ silences the
// list's selection handler while the code itself changes the list.
KELMO_FORM(FrmPrograma);

namespace {

// Reads through the index named after the table plus "1", so "Plano" is searched in "Plano1". A
// status that is not ok means the read failed; ok without a row means the code does not exist.
// Callers treat the two differently.
DbResult<std::optional<Row>> porCodigo(AppContext &ctx, const QString &tabela, const QString &codigo)
{
    return busca(ctx, tabela, tabela + QStringLiteral("1"), {codigo});
}

bool tecla(QKeyEvent *ev, std::initializer_list<int> keys)
{
    for (int k : keys)
        if (ev->key() == k)
            return true;
    return false;
}

// Qt reports the main key as Return and the keypad one as Enter, so both are tested.
bool ehEnter(QKeyEvent *ev) { return tecla(ev, {Qt::Key_Return, Qt::Key_Enter}); }

// A printable character typed (code 32 or more).
bool imprimivel(QKeyEvent *ev) { return !ev->text().isEmpty() && ev->text().at(0).unicode() >= 32; }

// What LimpaPrograma writes to empty a date box, in place of the empty text used for the other
// boxes.
const QString kDataVazia = QString::fromLatin1(DateBox::Vazia);

} // namespace

// The widgets must exist before the handlers are tied to them, so monta runs ahead of ligaCodigos
// and ligaItens. A failure to open the tables is only remembered in carregou_; showEvent acts on
// it.
FrmPrograma::FrmPrograma(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmPrograma"), QStringLiteral("Montagem de Programas"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(10080, 8010);
    setCentreOffset(-210);
    monta();
    ligaCodigos();
    ligaItens();

    carregou_ = abreTabelas(ctx, {QStringLiteral("Programa"), QStringLiteral("ProgramaItens"), QStringLiteral("Aluno"),
                                  QStringLiteral("Instrutor"), QStringLiteral("Plano"), QStringLiteral("Aparelho")});
    AtualizaTotalItens();
    // A member preset by the caller is fixed for the life of the screen.
    if (carregou_ && !ctx.st.CodAluno.isEmpty()) {
        // The preset code locks the member only when its row is found. After a failed read, or
        // with an unknown code, the box stays open for typing and the code stays in the shared
        // state.
        auto r = porCodigo(ctx, QStringLiteral("Aluno"), ctx.st.CodAluno);
        if (!r.ok())
            mostraErro(ctx, r.status);
        else if (r.value) {
            escreve(TxtAluno, ctx.st.CodAluno);
            LblDescAluno->setText(r.value->text(QStringLiteral("Nome")));
            TxtAluno->setEnabled(false);
            CmdAluno->setEnabled(false);
            ctx.st.CodAluno.clear();
        }
    }
    // Nothing has been loaded into the header yet, so the first LimpaPrograma may empty it. Only
    // saiAluno sets this to false.
    LimparCabecalho = true;
}

void FrmPrograma::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    // Without its tables the screen is of no use. The closing is put off with adia, because
    // rejecting the dialog here would act on it in the middle of being shown.
    if (!carregou_)
        return void(adia(this, &QDialog::reject));
    (TxtAluno->isEnabled() ? TxtAluno : TxtCodigo)->setFocus();
}

// ---------------------------------------------------------------- building

void FrmPrograma::monta()
{
    const QFont fixa = fonteFixa();
    // The label sits 30 twips lower than the top it is given, which centres its 255 on a box of
    // 315 with the same top: for 240, the label runs from 270 to 525 and the box from 240 to 555,
    // both centred on 397.5.
    const auto rotulo = [&](const char *nome, const QString &texto, int left, int top, int width) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(fixa);
        place(l, left, top + 30, width, 255);
        return l;
    };
    // The max given here has to agree with the code widths used in ligaCodigos and in the leave
    // handlers: 6 for member and programme, 4 for instructor, 3 for plan and equipment.
    const auto caixa = [&](const char *nome, int max, int left, int top, int width, bool direita = false) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setFont(fixa);
        limitaDigitacao(t, max);
        if (direita)
            t->setAlignment(Qt::AlignRight);
        place(t, left, top, width, 315);
        corFoco(t);
        return t;
    };
    // Both date boxes share this validator, which gets the text by reference. A partly typed date
    // can still be there when the user saves, which is why ValidaCampos checks the dates again.
    const auto data = [&](const char *nome, int left, int top) {
        auto *d = new DateBox(ctx(), this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setFont(fixa);
        place(d, left, top, 1260, 315);
        d->setValidador([this](QString &t) { return ValidaDataNascimento(this->ctx(), t); },
                        DateBox::Aviso::DoValidador);
        corFoco(d);
        return d;
    };
    const auto figura = [&](const char *nome, QStyle::StandardPixmap icone, int left, int top) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(icone));
        // A tool button takes the focus only by Tab unless told otherwise. With StrongFocus a
        // click takes it too, so the box being edited is left before the button's command runs.
        b->setFocusPolicy(Qt::StrongFocus);
        place(b, left, top, 420, 315);
        return b;
    };
    const auto lupa = QStyle::SP_FileDialogContentsView;
    const auto calendario = QStyle::SP_FileDialogDetailedView;

    // Header, left column.
    rotulo("Label1", QStringLiteral("Aluno.......:"), 240, 240, 1400);
    TxtAluno = caixa("TxtAluno", 6, 1680, 240, 900);
    CmdAluno = figura("CmdAluno", lupa, 2610, 240);
    LblDescAluno = rotulo("LblDescAluno", QString(), 3120, 240, 5640);
    rotulo("Label2", QStringLiteral("Código......:"), 240, 708, 1400);
    TxtCodigo = caixa("TxtCodigo", 6, 1680, 708, 900);
    CmdCodigo = figura("CmdCodigo", lupa, 2610, 708);
    rotulo("Label3", QStringLiteral("Instrutor...:"), 240, 1176, 1400);
    TxtInstrutor = caixa("TxtInstrutor", 4, 1680, 1176, 900);
    CmdInstrutor = figura("CmdInstrutor", lupa, 2610, 1176);
    LblDescInstrutor = rotulo("LblDescInstrutor", QString(), 3120, 1176, 5640);
    rotulo("Label4", QStringLiteral("Plano.......:"), 240, 1644, 1400);
    TxtPlano = caixa("TxtPlano", 3, 1680, 1644, 900);
    CmdPlano = figura("CmdPlano", lupa, 2610, 1644);
    LblDescPlano = rotulo("LblDescPlano", QString(), 3120, 1644, 5640);
    rotulo("MovData", QStringLiteral("Data........:"), 240, 2112, 1400);
    TxtData = data("TxtData", 1680, 2112);
    CmdData = figura("CmdData", calendario, 2970, 2112);
    rotulo("Label6", QStringLiteral("Inter. Série:"), 240, 2580, 1400);
    TxtInterSerie = caixa("TxtInterSerie", 10, 1680, 2580, 1260);

    // Header, right column.
    rotulo("Label7", QStringLiteral("Sequência...:"), 5520, 708, 1500);
    TxtSequencia = caixa("TxtSequencia", 1, 7080, 708, 420);
    rotulo("MovRevisao", QStringLiteral("Revisão.....:"), 5520, 2112, 1500);
    TxtRevisao = data("TxtRevisao", 7080, 2112);
    CmdRevisao = figura("CmdRevisao", calendario, 8370, 2112);
    rotulo("Label8", QStringLiteral("Inter. Aparelho:"), 5160, 2580, 1860);
    TxtInterAparelho = caixa("TxtInterAparelho", 10, 7080, 2580, 1260);

    // The item row under its column captions, the list and its commands.
    const QStringList titulos{QStringLiteral("Aparelho"), QStringLiteral("S"),     QStringLiteral("R"),
                              QStringLiteral("C"),        QStringLiteral("Tempo"), QStringLiteral("Observação")};
    // Each left edge repeats that of the box underneath, except that TxtDescAparelho at 750 has no
    // caption of its own: six captions serve seven boxes. The loop runs by titulos, so a new
    // caption needs its position here as well.
    const int colunas[] = {240, 4080, 4590, 5100, 5610, 6840};
    for (int i = 0; i < titulos.size(); ++i) {
        auto *l = rotulo("LblHeader", titulos[i], colunas[i], 3060, 1200);
        // The captions share one object name and are told apart by this property, from 0 to 5.
        l->setProperty("Index", i);
    }
    TxtAparelho = caixa("TxtAparelho", 3, 240, 3360, 480);
    TxtDescAparelho = caixa("TxtDescAparelho", 30, 750, 3360, 3300);
    TxtSerie = caixa("TxtSerie", 3, 4080, 3360, 480, true);
    TxtRepeticao = caixa("TxtRepeticao", 3, 4590, 3360, 480, true);
    TxtCarga = caixa("TxtCarga", 3, 5100, 3360, 480, true);
    TxtTempo = caixa("TxtTempo", 10, 5610, 3360, 1200, true);
    TxtObservacao = caixa("TxtObservacao", 20, 6840, 3360, 1935, true);
    LstItens = new QListWidget(this);
    LstItens->setObjectName(QStringLiteral("LstItens"));
    LstItens->setFont(fixa);
    place(LstItens, 240, 3780, 8535, 2775);
    LblItens = rotulo("LblItens", QString(), 240, 6570, 4000);
    CmdUp = figura("CmdUp", QStyle::SP_ArrowUp, 6540, 6600);
    CmdDown = figura("CmdDown", QStyle::SP_ArrowDown, 6990, 6600);
    CmdRemover = new QPushButton(QStringLiteral("&Remover"), this);
    CmdRemover->setObjectName(QStringLiteral("CmdRemover"));
    place(CmdRemover, 7440, 6600, 1335, 345);

    rotulo("Label9", QStringLiteral("Observações........:"), 240, 7080, 2200);
    TxtObs = caixa("TxtObs", 60, 2520, 7080, 6255);
    setMensagemGeometry(0, 7620, 10080, 255);

    const auto botao = [&](const char *nome, const QString &texto, int top) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        place(b, 9000, top, 915, 855);
        return b;
    };
    CmdGravar = botao("CmdGravar", QStringLiteral("&Grava"), 240);
    CmdAlterar = botao("CmdAlterar", QStringLiteral("&Altera"), 1140);
    CmdExcluir = botao("CmdExcluir", QStringLiteral("&Exclui"), 2040);
    CmdImprimir = botao("CmdImprimir", QStringLiteral("&Imprimir"), 2940);
    CmdLimpar = botao("CmdLimpar", QStringLiteral("&Limpa"), 3840);
    CmdFechar = botao("CmdFechar", QStringLiteral("Fecha"), 4740);

    // The order of Tab, which is not quite the order on the screen: the sequence letter follows
    // the programme code, and CmdLimpar comes before CmdImprimir although it is drawn below it. A
    // new widget that takes the focus belongs in this list.
    const QList<QWidget *> ordem{TxtAluno,     CmdAluno,     TxtCodigo,        CmdCodigo,   TxtSequencia,
                                 TxtInstrutor, CmdInstrutor, TxtPlano,         CmdPlano,    TxtData,
                                 CmdData,      TxtRevisao,   CmdRevisao,       TxtInterSerie, TxtInterAparelho,
                                 TxtAparelho,  TxtDescAparelho, TxtSerie,      TxtRepeticao, TxtCarga,
                                 TxtTempo,     TxtObservacao, LstItens,        CmdUp,       CmdDown,
                                 CmdRemover,   TxtObs,       CmdGravar,        CmdAlterar,  CmdExcluir,
                                 CmdLimpar,    CmdImprimir,  CmdFechar};
    // Each call links one neighbour to the next, so the loop starts at the second entry.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // Without tracking, Qt sends the form mouse moves only while a button is held down.
    setMouseTracking(true);
    setDica(this, QStringLiteral("Tela de montagem de programas de treinamento."));
    setDica(CmdGravar, QStringLiteral("Grava o registro contido nos campos."));
    setDica(CmdAlterar, QStringLiteral("Grava a alteração feita no registro."));
    setDica(CmdExcluir, QStringLiteral("Exclui o registro contido nos campos."));
    setDica(CmdLimpar, QStringLiteral("Limpa os campos da tela."));
    setDica(CmdFechar, QStringLiteral("Fecha a janela atual."));
    setDica(CmdAluno, QStringLiteral("Abre uma tela de consulta de alunos cadastrados."));
    setDica(CmdInstrutor, QStringLiteral("Abre uma tela de consulta de instrutores cadastrados."));
    setDica(CmdPlano, QStringLiteral("Abre uma tela de consulta de planos cadastrados."));
    setDica(CmdData, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(CmdRevisao, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(CmdUp, QStringLiteral("Move para cima o item selcionado."));
    setDica(CmdDown, QStringLiteral("Move para baixo o item selecionado."));
    setDica(TxtData, QStringLiteral("Digite aqui a data deste programa."));
    setDica(TxtRevisao, QStringLiteral("Abre um calendário para seleção de uma data."));
    setDica(TxtAluno, QStringLiteral("Digite aqui o código do aluno."));
    setDica(TxtCodigo, QStringLiteral("Digite aqui o código do programa."));
    setDica(TxtSequencia, QStringLiteral("Digite aqui a sequência deste programa."));
    setDica(TxtInstrutor, QStringLiteral("Digite aqui o código do instrutor."));
    setDica(TxtPlano, QStringLiteral("Digite aqui o código do plano."));
    setDica(TxtInterSerie, QStringLiteral("Digite aqui o tempo de intervalo entre as séries."));
    setDica(TxtInterAparelho, QStringLiteral("Digite aqui o tempo de intervalo entre os aparelhos."));
    setDica(TxtObs, QStringLiteral("Digite aqui alguma observação sobre este programa."));
    setDica(TxtAparelho, QStringLiteral("Digite aqui o código do Aparelho."));
    setDica(TxtDescAparelho,
            QStringLiteral("Digite aqui a descrição do aparelho ou pressione <Enter> para consultar."));
    setDica(TxtSerie, QStringLiteral("Digite aqui o número de séries a realizar."));
    setDica(TxtRepeticao, QStringLiteral("Digite aqui o número de repetições a realizar."));
    setDica(TxtCarga, QStringLiteral("Digite aqui a carga com a qual será realizada as repetições."));
    setDica(TxtTempo, QStringLiteral("Digite aqui o tempo de realização do aparelho."));
    setDica(TxtObservacao, QStringLiteral("Digite aqui alguma observação sobre a realização deste aparelho."));
}

// ---------------------------------------------------------------- header boxes

void FrmPrograma::ligaCodigos()
{
    // Each box enters only when the box it depends on is filled.
    const auto exige = [](QWidget *box, std::function<bool()> vazio, QWidget *alvo) {
        // The focus is tested again inside the handler, so a box that has already been left does
        // not pull the focus away from where it went.
        aoEntrar(box, [box, vazio, alvo] {
            if (box->hasFocus() && vazio())
                alvo->setFocus();
        });
    };
    // The tests form a chain. On an empty screen a click in TxtCarga is sent to TxtAparelho, which
    // asks for the date, which asks for the code, which asks for the member, so the focus ends in
    // TxtAluno. A new box should hang on the nearest one it needs, not on the start of the chain.
    const auto semCodigo = [this] { return TxtCodigo->text().isEmpty(); };
    const auto semData = [this] { return TxtData->estaVazio(); };
    const auto semAparelho = [this] { return TxtAparelho->text().isEmpty(); };
    exige(TxtCodigo, [this] { return TxtAluno->text().isEmpty(); }, TxtAluno);
    for (QWidget *w : std::initializer_list<QWidget *>{TxtSequencia, TxtInstrutor, TxtPlano, TxtData})
        exige(w, semCodigo, TxtCodigo);
    for (QWidget *w : std::initializer_list<QWidget *>{TxtRevisao, TxtInterSerie, TxtInterAparelho, TxtObs,
                                                      TxtAparelho, TxtDescAparelho})
        exige(w, semData, TxtData);
    for (QWidget *w : std::initializer_list<QWidget *>{TxtSerie, TxtRepeticao, TxtCarga, TxtTempo, TxtObservacao})
        exige(w, semAparelho, TxtAparelho);

    // Foreign codes: only digits; an emptied box empties its name.
    const auto numerico = [](QLineEdit *box, std::function<void()> vazio) {
        aoMudar(box, [box, vazio](const QString &t) {
            // One wrong character empties the whole box, so pasting "12a" leaves nothing rather
            // than 12. The keys are not filtered here; the text is judged after each change.
            if (!t.isEmpty() && !ehNumero(t))
                return escreve(box, QString());
            if (t.isEmpty() && vazio)
                vazio();
        });
    };
    numerico(TxtAluno, [this] { LblDescAluno->clear(); });
    numerico(TxtInstrutor, [this] { LblDescInstrutor->clear(); });
    numerico(TxtPlano, [this] { LblDescPlano->clear(); });
    numerico(TxtCodigo, {});

    // Builds the link between a code box and its table: what to search, which form registers a
    // missing code, which form looks one up, the state field the code comes back in, and the box
    // that follows. The caller adds where the name is shown.
    const auto campo = [this](QLineEdit *box, const QString &tabela, int largura, const QString &nome,
                              const QString &cadastro, const QString &pesquisa, QString AppState::*devolucao,
                              QWidget *proximo) {
        ForeignCodeSpec s{.tabela = tabela,
                          .indice = tabela + QStringLiteral("1"),
                          .largura = largura,
                          .pergunta = QStringLiteral("Atenção!!! Este %1 não está cadastrado. Deseja cadastrar?").arg(nome),
                          .perguntaPendente = true,
                          .cadastro = cadastro,
                          .pesquisa = pesquisa,
                          .devolucao = devolucao,
                          .limpaDevolucao = true};
        auto *f = new ForeignCodeField(this, box, s);
        // Default for a code that was found: the box gets the code in its full width and the focus
        // moves on. The equipment box replaces this handler below.
        f->aoEncontrar = [box, largura, proximo](const Row &, ForeignCodeField::Origem) {
            escreve(box, formataCodigo(box->text(), largura));
            proximo->setFocus();
        };
        f->aoRecusar = [box] { escreve(box, QString()); };
        return f;
    };
    // Enter in the empty equipment box moves on to its description.
    aoTeclar(TxtAparelho, [this](QKeyEvent *ev) {
        // Returning true swallows the key. With a code in the box false is returned, and the key
        // goes on to the ordinary handling of a foreign code.
        if (!ehEnter(ev) || !TxtAparelho->text().isEmpty())
            return false;
        TxtDescAparelho->setFocus();
        return true;
    });
    campo(TxtAluno, QStringLiteral("Aluno"), 6, QStringLiteral("aluno"), QStringLiteral("FrmAluno"),
          QStringLiteral("PesquisaAluno"), &AppState::CodAluno, TxtCodigo)
        ->descreveEm(LblDescAluno, QStringLiteral("Nome"));
    campo(TxtInstrutor, QStringLiteral("Instrutor"), 4, QStringLiteral("instrutor"), QStringLiteral("FrmInstrutor"),
          QStringLiteral("PesquisaInstrutor"), &AppState::CodInstrutor, TxtPlano)
        ->descreveEm(LblDescInstrutor, QStringLiteral("Nome"));
    campo(TxtPlano, QStringLiteral("Plano"), 3, QStringLiteral("Plano"), QStringLiteral("FrmPlano"),
          QStringLiteral("PesquisaPlano"), &AppState::CodPlano, TxtData)
        ->descreveEm(LblDescPlano, QStringLiteral("Descricao"));
    // The equipment's description goes into its own box.
    auto *aparelho = campo(TxtAparelho, QStringLiteral("Aparelho"), 3, QStringLiteral("aparelho"),
                           QStringLiteral("FrmAparelho"), QString(), &AppState::CodAparelho, TxtSerie);
    // Replaces the default set in campo, because the found row has to fill two boxes, the code and
    // the description.
    aparelho->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        tomaAparelho(r);
        TxtSerie->setFocus();
    };
    // Leaving a box by mouse or Tab passes through these handlers, so a code is also checked when
    // Enter was never pressed.
    aoSair(TxtAluno, [this] { saiAluno(); });
    aoSair(TxtInstrutor, [this] { saiInstrutor(); });
    aoSair(TxtPlano, [this] { saiPlano(); });
    aoSair(TxtAparelho, [this] { saiAparelho(); });

    // Programme code.
    // A box waiting for its code (none could be proposed), or showing one proposed
    // late, keeps the screen.
    aoEntrar(TxtCodigo, [this] {
        // Coming back to the code box starts the programme over, code, letter and items included.
        // It must not happen without a member, while CodPrograma still carries a code from a
        // search, or while mantemTela holds the screen.
        if (TxtCodigo->hasFocus() && !TxtAluno->text().isEmpty() && ctx().st.CodPrograma.isEmpty() &&
            !mantemTela(TxtCodigo))
            LimpaPrograma();
    });
    aoEnter(TxtCodigo, [this] { enterCodigo(); });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    // Sequence letter: upper case, letters A to Z only.
    maiusculasAoDigitar(TxtSequencia);
    aoTeclar(TxtSequencia, [this](QKeyEvent *ev) {
        // Enter is swallowed even when the box is empty, so the user stays here until a letter is
        // typed or the box is left some other way.
        if (ehEnter(ev)) {
            if (!TxtSequencia->text().isEmpty())
                TxtInstrutor->setFocus();
            return true;
        }
        // True refuses the key. Keys without printable text, such as Backspace with code 8 or the
        // arrows, fail imprimivel and so keep working.
        return imprimivel(ev) && !ChecaLetras(ev->text().left(1));
    });
    // The key filter does not see pasted text, so the content is judged again on each change and
    // on leaving.
    const auto letra = [this] {
        if (!ChecaLetras(TxtSequencia->text()))
            escreve(TxtSequencia, QString());
    };
    aoMudar(TxtSequencia, [letra](const QString &) { letra(); });
    aoSair(TxtSequencia, letra);

    // Dates.
    TxtData->setProximo([this] { TxtRevisao->setFocus(); });
    TxtRevisao->setProximo([this] { TxtInterSerie->setFocus(); });
    connect(CmdData, &QToolButton::clicked, this, [this] {
        // The button keeps the same rule as the date box it serves: no date before the programme
        // has a code.
        if (TxtCodigo->text().isEmpty())
            return TxtCodigo->setFocus();
        TxtData->calendario();
    });
    connect(CmdRevisao, &QToolButton::clicked, this, [this] {
        // Likewise the review date waits for the programme's date.
        if (TxtData->estaVazio())
            return TxtData->setFocus();
        TxtRevisao->calendario();
    });

    // Free texts.
    for (QLineEdit *t : {TxtInterSerie, TxtInterAparelho, TxtObs, TxtTempo, TxtObservacao})
        semBrancoInicial(t);
    aoEnter(TxtInterSerie, [this] { TxtInterAparelho->setFocus(); });
    aoEnter(TxtInterAparelho, [this] { TxtAparelho->setFocus(); });
    // modoNovo keeps one of the two buttons enabled and the other disabled, so the focus lands on
    // the command that applies.
    aoEnter(TxtObs, [this] { (CmdGravar->isEnabled() ? CmdGravar : CmdAlterar)->setFocus(); });

    // Look-up buttons and commands.
    connect(CmdAluno, &QToolButton::clicked, this, [this] { pesquisaAluno(); });
    connect(CmdCodigo, &QToolButton::clicked, this, [this] { pesquisaCodigo(); });
    connect(CmdInstrutor, &QToolButton::clicked, this, [this] { pesquisaInstrutor(); });
    connect(CmdPlano, &QToolButton::clicked, this, [this] { pesquisaPlano(); });
    connect(CmdGravar, &QPushButton::clicked, this, [this] { grava(true); });
    connect(CmdAlterar, &QPushButton::clicked, this, [this] { grava(false); });
    connect(CmdExcluir, &QPushButton::clicked, this, [this] { exclui(); });
    connect(CmdImprimir, &QPushButton::clicked, this, [this] {
        // Without a code there is nothing to print, and the click is ignored without a message.
        if (!TxtCodigo->text().isEmpty())
            Imprimir(TxtCodigo->text(), true);
    });
    connect(CmdLimpar, &QPushButton::clicked, this, [this] {
        BusyCursor b(ctx());
        // Clearing takes two steps. While an equipment code is in the item row, the first click
        // gives up only that row; a second click empties the screen.
        if (!TxtAparelho->text().isEmpty()) {
            escreve(TxtAparelho, QString());
            TxtAparelho->setFocus();
            return;
        }
        // An explicit clear drops the header too, even when it was filled from the member's last
        // programme and would otherwise be kept.
        LimparCabecalho = true;
        LimpaCamposFoco();
    });
    fechaSoComMouse(this, CmdFechar);
}

// Shared by the leave handlers of the foreign codes. It returns nothing both for a failed read and
// for an unknown code; the user has been told in either case, so callers simply stop.
std::optional<Row> FrmPrograma::confereCodigo(QLineEdit *box, int largura, const QString &tabela,
                                              const QString &nome)
{
    escreve(box, formataCodigo(box->text(), largura));
    auto r = porCodigo(ctx(), tabela, box->text());
    // After a failed read the typed code stays, since nothing says it is wrong. Only a code known
    // to be missing is erased, with the focus brought back.
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return std::nullopt;
    }
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este %1 não está cadastrado.").arg(nome), true);
        escreve(box, QString());
        box->setFocus();
    }
    return r.value;
}

void FrmPrograma::saiAluno()
{
    // A disabled box holds the member preset by the caller, already looked up in the constructor.
    if (TxtAluno->text().isEmpty() || !TxtAluno->isEnabled())
        return;
    const auto r = confereCodigo(TxtAluno, 6, QStringLiteral("Aluno"), QStringLiteral("aluno"));
    if (!r)
        return;
    LblDescAluno->setText(r->text(QStringLiteral("Nome")));
    // The header of the member's latest programme serves as the starting point of the new one, so
    // the instructor, plan, dates and intervals need not be typed again.
    CarregaUltimoPrograma();
    // Protects the header just loaded: entering TxtCodigo runs LimpaPrograma, which would
    // otherwise empty it at once.
    LimparCabecalho = false;
}

void FrmPrograma::saiInstrutor()
{
    // The instructor may stay empty: ValidaCampos does not ask for one, nor for a plan.
    if (TxtInstrutor->text().isEmpty())
        return;
    if (const auto r = confereCodigo(TxtInstrutor, 4, QStringLiteral("Instrutor"), QStringLiteral("instrutor")))
        LblDescInstrutor->setText(r->text(QStringLiteral("Nome")));
}

void FrmPrograma::saiPlano()
{
    if (TxtPlano->text().isEmpty())
        return;
    if (const auto r = confereCodigo(TxtPlano, 3, QStringLiteral("Plano"), QStringLiteral("plano")))
        LblDescPlano->setText(r->text(QStringLiteral("Descricao")));
}

void FrmPrograma::enterCodigo()
{
    AppState &st = ctx().st;
    // A typed code needs no search; saiCodigo checks it when the focus leaves the box.
    if (!TxtCodigo->text().isEmpty())
        return TxtSequencia->setFocus();
    // The member's code is handed to the search form through the shared state. CodPrograma is
    // emptied first, so that any value found there afterwards is the user's choice in this search.
    st.CodAluno = TxtAluno->text();
    st.CodPrograma.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaPrograma"));
    QCoreApplication::processEvents();
    bool achou = false;
    if (!st.CodPrograma.isEmpty()) {
        auto r = porCodigo(ctx(), QStringLiteral("Programa"), st.CodPrograma);
        if (!r.ok())
            mostraErro(ctx(), r.status);
        // A failed read counts as not found, so the flow goes on to propose a code after the error
        // has been shown.
        achou = r.ok() && r.value;
        // Only the code is written here. The programme itself is loaded by saiCodigo, when the
        // focus moves on to TxtSequencia.
        if (achou)
            escreve(TxtCodigo, st.CodPrograma);
        st.CodPrograma.clear();
    }
    // Closing the search without a choice means that a new programme is wanted.
    if (!achou) {
        // A code coming late keeps a letter the clerk typed meanwhile.
        propoeCodigo(esperaCodigo(TxtCodigo) && !TxtSequencia->text().isEmpty() && !propostaIntocada(TxtSequencia));
    }
    st.CodAluno.clear();
    // When no code could be proposed the box is still empty, and the focus stays on it.
    if (!TxtCodigo->text().isEmpty())
        TxtSequencia->setFocus();
}

// Proposes the next free code with the member's next sequence letter; `renova` works
// a proposal out again, and keeps a letter the user changed. A failed read is
// reported, never proposed as code 1 or letter "A".
void FrmPrograma::propoeCodigo(bool renova)
{
    // Code and letter are both read before any box is touched, so one failed read cannot leave a
    // new code beside an old letter.
    auto codigo = geradorPrograma().proposta(ctx().database());
    auto letra = ProximaSequencia(ctx().database(), TxtAluno->text());
    if (!codigo.ok() || !letra.ok()) {
        // The code proposed may be taken by now: nothing is proposed, and the box
        // waits for its code.
        if (renova && propostaIntocada(TxtCodigo))
            propoe(TxtCodigo, QString());
        // Marks the box as waiting, which makes its enter handler spare the rest of the screen
        // while the user tries again.
        aguardaCodigo(TxtCodigo);
        return mostraErro(ctx(), codigo.ok() ? letra.status : codigo.status);
    }
    // A successful read with an empty code means that no free code is left, and has its own
    // message.
    if (codigo.value.isEmpty())
        return mostraErro(ctx(), geradorPrograma().esgotados());
    propoe(TxtCodigo, codigo.value);
    // The first proposal always sets the letter. On a renewal, a letter C typed by the user
    // survives while the code beside it is replaced.
    if (!renova || propostaIntocada(TxtSequencia))
        propoe(TxtSequencia, letra.value);
}

void FrmPrograma::saiCodigo()
{
    if (TxtCodigo->text().isEmpty())
        return;
    // The code the form proposed, untouched, is the next free one as it stands now: a
    // programme another workstation stored under it meanwhile is never shown for it.
    if (propostaIntocada(TxtCodigo))
        return propoeCodigo(true);
    escreve(TxtCodigo, formataCodigo(TxtCodigo->text(), 6));
    auto r = porCodigo(ctx(), QStringLiteral("Programa"), TxtCodigo->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // A code already stored switches the screen to altering that programme. Everything below
    // concerns codes that are still free.
    if (r.value)
        return MostraPrograma(TxtCodigo->text());
    auto proximo = ProximoCodigo(ctx().database());
    if (!proximo.ok())
        return mostraErro(ctx(), proximo.status);
    // A code beyond the next free one is brought back to it: with 13 as the next, a typed 50
    // becomes 13, while an unused 7 is accepted as typed.
    if (TxtCodigo->text().toLongLong() > proximo.value)
        escreve(TxtCodigo, geradorPrograma().formata(proximo.value));
}

// The search form returns the code in CodAluno and devolve reads the member's row; the boxes are
// written only when that row exists. In the other outcomes the focus returns to the member box.
void FrmPrograma::pesquisaAluno()
{
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaAluno"),
                    .variavel = &AppState::CodAluno,
                    .busca = [this](const QString &k) { return porCodigo(ctx(), QStringLiteral("Aluno"), k); },
                    .limpa = Devolucao::Limpa::SeNaoAchou,
                    .aoAchar = [this](const QString &k, const Row &r) {
                        escreve(TxtAluno, k);
                        LblDescAluno->setText(r.text(QStringLiteral("Nome")));
                        CarregaUltimoPrograma();
                    },
                    .focoAchou = TxtCodigo,
                    .focoVazia = TxtAluno,
                    .focoNaoAchou = TxtAluno,
                    .focoFalhou = TxtAluno});
}

void FrmPrograma::pesquisaCodigo()
{
    AppState &st = ctx().st;
    if (TxtAluno->text().isEmpty())
        return TxtAluno->setFocus();
    // Tells the search form whose programmes to look for.
    st.CodAluno = TxtAluno->text();
    const Devolvido d = devolve(
        ctx(), {.formulario = QStringLiteral("PesquisaPrograma"),
                .variavel = &AppState::CodPrograma,
                .busca = [this](const QString &k) { return porCodigo(ctx(), QStringLiteral("Programa"), k); },
                .aoAchar = [this](const QString &k, const Row &) { MostraPrograma(k); },
                .focoAchou = TxtData,
                .focoVazia = TxtSequencia,
                .focoNaoAchou = TxtSequencia,
                .focoFalhou = TxtSequencia});
    // After a search without a result neither code may linger: the enter handler of TxtCodigo
    // takes a filled CodPrograma as a reason not to start over.
    if (!d.achou()) {
        st.CodPrograma.clear();
        st.CodAluno.clear();
    }
}

// Common part of the instructor and plan searches. The form's name is made from the table's, so
// "Plano" opens "PesquisaPlano"; another table can use this only if its search form is named the
// same way.
void FrmPrograma::pesquisaCabecalho(const QString &tabela, QString AppState::*variavel, QLineEdit *box,
                                    QLabel *descricao, const QString &campo, QWidget *focoAchou)
{
    if (TxtCodigo->text().isEmpty())
        return TxtCodigo->setFocus();
    devolve(ctx(), {.formulario = QStringLiteral("Pesquisa") + tabela,
                    .variavel = variavel,
                    .busca = [this, tabela](const QString &k) { return porCodigo(ctx(), tabela, k); },
                    .aoAchar = [box, descricao, campo](const QString &k, const Row &r) {
                        escreve(box, k);
                        descricao->setText(r.text(campo));
                    },
                    .focoAchou = focoAchou,
                    .focoVazia = box,
                    .focoNaoAchou = box,
                    .focoFalhou = box});
}

// After a find the focus goes to the item row, past the plan and the dates. If the date is still
// empty, the rule set in ligaCodigos sends it back to TxtData.
void FrmPrograma::pesquisaInstrutor()
{
    pesquisaCabecalho(QStringLiteral("Instrutor"), &AppState::CodInstrutor, TxtInstrutor, LblDescInstrutor,
                      QStringLiteral("Nome"), TxtAparelho);
}

void FrmPrograma::pesquisaPlano()
{
    pesquisaCabecalho(QStringLiteral("Plano"), &AppState::CodPlano, TxtPlano, LblDescPlano,
                      QStringLiteral("Descricao"), TxtData);
}

// ---------------------------------------------------------------- item row and list

void FrmPrograma::ligaItens()
{
    // Emptying the equipment code empties the row and the list's selection.
    aoMudar(TxtAparelho, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAparelho, QString());
        // Only an emptied code goes further; changing one code into another leaves the rest of the
        // row to saiAparelho.
        if (!t.isEmpty())
            return;
        for (QLineEdit *b : {TxtDescAparelho, TxtSerie, TxtRepeticao, TxtCarga, TxtTempo, TxtObservacao})
            escreve(b, QString());
        // The flag keeps the selection handler below from reading a line back into the row that is
        // being emptied.
        selecionando_ = true;
        LstItens->setCurrentRow(-1);
        LstItens->clearSelection();
        selecionando_ = false;
    });
    aoMudar(TxtDescAparelho, [this](const QString &t) {
        // Code and description are emptied together whichever goes first. The test on the code
        // ends the exchange: when the code was emptied first, there is nothing more to do here.
        if (t.isEmpty() && !TxtAparelho->text().isEmpty())
            escreve(TxtAparelho, QString());
    });
    aoEnter(TxtDescAparelho, [this] { enterDescAparelho(); });
    aoSair(TxtDescAparelho, [this] { saiDescAparelho(); });

    // Quantities: digits only, formatted on leaving, zero refused.
    for (QLineEdit *b : {TxtSerie, TxtRepeticao, TxtCarga}) {
        // Stops letters as they are typed; the change handler after it catches what arrives by
        // pasting.
        aoTeclar(b, [](QKeyEvent *ev) {
            return imprimivel(ev) && !ev->text().at(0).isDigit();
        });
        aoMudar(b, [b](const QString &t) {
            if (!t.isEmpty() && !ehNumero(t))
                escreve(b, QString());
        });
    }
    aoSair(TxtSerie, [this] { saiQuantidade(TxtSerie, QStringLiteral("Atenção!!! O número de séries deve ser maior que zero.")); });
    aoSair(TxtRepeticao, [this] {
        saiQuantidade(TxtRepeticao, QStringLiteral("Atenção!!! O número de repetições deve ser maior que zero e menor."));
    });
    aoSair(TxtCarga, [this] { saiQuantidade(TxtCarga, QStringLiteral("Atenção!!! A carga deve ser maior que zero.")); });
    // An exercise without series skips repetitions and load and goes straight to the time, as for
    // one measured by duration.
    aoEnter(TxtSerie, [this] { (TxtSerie->text().isEmpty() ? TxtTempo : TxtRepeticao)->setFocus(); });
    aoEnter(TxtRepeticao, [this] {
        // Once there are series, Enter does not pass an empty repetition box. Tab and the mouse
        // still do.
        if (!TxtRepeticao->text().isEmpty())
            TxtCarga->setFocus();
    });
    aoEnter(TxtCarga, [this] { TxtTempo->setFocus(); });
    aoEnter(TxtTempo, [this] { TxtObservacao->setFocus(); });
    // Enter in the last box of the row is what puts the item into the list; no button does it.
    aoEnter(TxtObservacao, [this] { IncluiItem(); });

    // The list: a selected line comes back into the row.
    // (The list taking the focus makes a line current without selecting it.)
    connect(LstItens, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        // Ignores changes made by the code itself and the event of a selection being removed.
        if (selecionando_ || sel.isEmpty())
            return;
        // Only the code is taken from the line here. saiAparelho then checks it, fetches the
        // description and finds the line again, and MostraItem fills the quantities.
        escreve(TxtAparelho, CodigoDaLinha(sel.first()->text()));
        saiAparelho();
    });
    connect(LstItens, &QListWidget::itemDoubleClicked, this, [this] {
        if (LstItens->currentRow() >= 0)
            TxtSerie->setFocus();
    });
    aoEnter(LstItens, [this] {
        if (LstItens->currentRow() >= 0)
            TxtSerie->setFocus();
    });
    connect(CmdUp, &QToolButton::clicked, this, [this] { move(-1); });
    // A step of 1 is towards the end of the list.
    connect(CmdDown, &QToolButton::clicked, this, [this] { move(1); });
    connect(CmdRemover, &QPushButton::clicked, this, [this] { remove(); });
}

void FrmPrograma::saiAparelho()
{
    if (TxtAparelho->text().isEmpty())
        return;
    // The table is asked even for a line already in the list, so the row shows the description
    // registered now, not the one in the line.
    const auto r = confereCodigo(TxtAparelho, 3, QStringLiteral("Aparelho"), QStringLiteral("aparelho"));
    if (!r)
        return;
    escreve(TxtDescAparelho, r->text(QStringLiteral("Descricao")));
    // An equipment already in the programme brings its line back for alteration, whether it was
    // typed or selected. This is how the list keeps to one line for each equipment.
    selecionaLinha(LocalizaItem(linhas(), TxtAparelho->text()));
}

void FrmPrograma::selecionaLinha(int indice)
{
    // A negative index is LocalizaItem's answer for an equipment not in the list: the row stays as
    // it is, ready for a new item.
    if (indice < 0)
        return;
    // Without the flag this selection would fire the handler in ligaItens, which calls
    // saiAparelho, which comes back here.
    selecionando_ = true;
    LstItens->setCurrentRow(indice);
    selecionando_ = false;
    MostraItem(indice);
}

// Takes the code from the row read, not from what was typed, so every way of finding an equipment
// leaves the same format in the box. The quantities are not touched.
void FrmPrograma::tomaAparelho(const Row &r)
{
    escreve(TxtAparelho, formataCodigo(r.text(QStringLiteral("Codigo")), 3));
    escreve(TxtDescAparelho, r.text(QStringLiteral("Descricao")));
}

void FrmPrograma::enterDescAparelho()
{
    const auto porCodigoAparelho = [this](const QString &k) { return porCodigo(ctx(), QStringLiteral("Aparelho"), k); };
    // Enter in an empty description opens the search. When nothing is chosen the focus goes to
    // TxtObs, which ends the entry of items and leads to the saving of the programme.
    if (TxtDescAparelho->text().isEmpty()) {
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaAparelho"),
                        .variavel = &AppState::CodAparelho,
                        .busca = porCodigoAparelho,
                        .limpa = Devolucao::Limpa::Sempre,
                        .aoAchar = [this](const QString &, const Row &r) { tomaAparelho(r); },
                        .focoAchou = TxtSerie,
                        .focoVazia = TxtObs,
                        .focoNaoAchou = TxtObs,
                        .focoFalhou = TxtObs});
        return;
    }
    // The second index of the table looks up the description, where the code look-ups use the
    // first.
    auto r = busca(ctx(), QStringLiteral("Aparelho"), QStringLiteral("Aparelho2"), {TxtDescAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // Moving the focus is enough: leaving the box runs saiDescAparelho, which fills in the code.
    if (r.value)
        return TxtSerie->setFocus();
    const bool sim = perguntaPendente(
        QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome. Deseja cadastrar?"));
    // Emptied before the registration form opens and also when the answer is no, so the unknown
    // name is not left for saiDescAparelho to refuse a second time.
    escreve(TxtDescAparelho, QString());
    if (!sim)
        return;
    // The new equipment comes back by its code, as from the search, and its registered description
    // is what the row shows.
    devolve(ctx(), {.formulario = QStringLiteral("FrmAparelho"),
                    .variavel = &AppState::CodAparelho,
                    .busca = porCodigoAparelho,
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = [this](const QString &, const Row &r) { tomaAparelho(r); },
                    .focoAchou = TxtSerie});
}

// Turns a typed description into a code, the counterpart of saiAparelho. Enter has usually looked
// the name up already, but a box left by mouse or Tab is checked only here.
void FrmPrograma::saiDescAparelho()
{
    if (TxtDescAparelho->text().isEmpty())
        return;
    auto r = busca(ctx(), QStringLiteral("Aparelho"), QStringLiteral("Aparelho2"), {TxtDescAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome."), true);
        escreve(TxtDescAparelho, QString());
        TxtDescAparelho->setFocus();
        return;
    }
    // The code goes in first, since the list is searched by it. If the equipment is already there,
    // its quantities are shown.
    escreve(TxtAparelho, formataCodigo(r.value->text(QStringLiteral("Codigo")), 3));
    selecionaLinha(LocalizaItem(linhas(), TxtAparelho->text()));
}

void FrmPrograma::saiQuantidade(QLineEdit *box, const QString &mensagemZero)
{
    // An empty quantity is accepted; only a zero that was typed is refused.
    if (box->text().isEmpty())
        return;
    // Null stands for text that cannot be read as a number, which keeps it apart from a real zero:
    // the first is erased without a message, the second is explained.
    const Value v = TextoParaValor(box->text(), Value::null());
    if (v.isNull())
        return escreve(box, QString());
    if (v.toMoney().isZero()) {
        msg(ctx(), 16, mensagemZero, true);
        escreve(box, QString());
        box->setFocus();
        return;
    }
    // The box is rewritten from the value, so "012" becomes "12".
    escreve(box, FormataValor(v, QStringLiteral("##,##0")));
}

// Reads the items in the order shown. That order is the programme's order, because grava passes
// these lines on as they are.
QStringList FrmPrograma::linhas() const
{
    QStringList l;
    for (int i = 0; i < LstItens->count(); ++i)
        l << LstItens->item(i)->text();
    return l;
}

void FrmPrograma::IncluiItem()
{
    const QString linha = LinhaItem({TxtAparelho->text(), TxtDescAparelho->text(), TxtSerie->text(),
                                     TxtRepeticao->text(), TxtCarga->text(), TxtTempo->text(),
                                     TxtObservacao->text()});
    // The code is taken from the finished line, so it is compared in the same form as the codes in
    // the existing lines.
    const int i = LocalizaItem(linhas(), CodigoDaLinha(linha));
    const QString pergunta = i < 0 ? QStringLiteral("Deseja incluir este aparelho?")
                                   : QStringLiteral("Deseja alterar este aparelho?");
    // The answer no keeps the row as typed, so it can be corrected and confirmed again.
    if (msg(ctx(), 36, pergunta) != Resp::Yes)
        return;
    selecionando_ = true;
    if (i < 0) {
        LstItens->addItem(linha);
        LstItens->setCurrentRow(LstItens->count() - 1);
        LstItens->scrollToItem(LstItens->item(LstItens->count() - 1));
    } else {
        // An altered item keeps its place; only a new one goes to the end and is scrolled into
        // view.
        LstItens->item(i)->setText(linha);
    }
    // Nothing stays selected, so the next equipment typed starts from a clean row and CmdRemover
    // does not act on the item just entered.
    LstItens->setCurrentRow(-1);
    LstItens->clearSelection();
    selecionando_ = false;
    AtualizaTotalItens();
    // Only the code is emptied here; the other boxes of the row are left to its change handler in
    // ligaItens.
    escreve(TxtAparelho, QString());
    TxtAparelho->setFocus();
}

// Splits a line back into the item's parts and shows the quantities; code and description are
// already in the row. The index must be that of an existing line, which selecionaLinha makes sure
// of.
void FrmPrograma::MostraItem(int indice)
{
    const ItemPrograma item = LeItem(LstItens->item(indice)->text());
    escreve(TxtSerie, item.serie);
    escreve(TxtRepeticao, item.repeticao);
    escreve(TxtCarga, item.carga);
    escreve(TxtTempo, item.tempo);
    escreve(TxtObservacao, item.observacao);
}

void FrmPrograma::AtualizaTotalItens() { LblItens->setText(TotalItens(LstItens->count())); }

void FrmPrograma::move(int passo)
{
    const int i = LstItens->currentRow();
    const int j = i + passo;
    // A line can be current without being selected, as when the list merely takes the focus, so
    // both are tested. At either end of the list the target falls outside and nothing moves.
    if (i >= 0 && LstItens->item(i)->isSelected() && j >= 0 && j < LstItens->count()) {
        selecionando_ = true;
        QListWidgetItem *it = LstItens->takeItem(i);
        LstItens->insertItem(j, it);
        // The moved line stays selected, so repeated clicks carry the same item further.
        LstItens->setCurrentRow(j);
        selecionando_ = false;
    }
    LstItens->setFocus();
}

void FrmPrograma::remove()
{
    // Events still queued are handled before the fields and the selection are looked at.
    QCoreApplication::processEvents();
    if (!ValidaCampos())
        return;
    const int i = LstItens->currentRow();
    if (i >= 0 && LstItens->item(i)->isSelected()) {
        if (msg(ctx(), 292, QStringLiteral("Deseja remover o item selecionado?")) == Resp::Yes) {
            selecionando_ = true;
            // The list no longer owns an item that was taken out, so it has to be deleted here.
            delete LstItens->takeItem(i);
            LstItens->setCurrentRow(-1);
            selecionando_ = false;
            AtualizaTotalItens();
            escreve(TxtAparelho, QString());
        }
        LstItens->setFocus();
    } else if (LstItens->count() > 0) {
        msg(ctx(), 64, QStringLiteral("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
        LstItens->setFocus();
    } else {
        msg(ctx(), 64, QStringLiteral("Nenhum item foi incluído neste Programa."));
        TxtAparelho->setFocus();
    }
}

// ---------------------------------------------------------------- the programme

bool FrmPrograma::ValidaCampos()
{
    // Shows the message, brings the user to the box and returns false, so each check can return
    // its result directly. aguardaSeCodigo comes before setFocus because entering TxtCodigo would
    // otherwise empty the programme being checked.
    const auto falta = [this](const QString &texto, QWidget *foco) {
        msg(ctx(), 64, texto);
        aguardaSeCodigo(foco);
        foco->setFocus();
        return false;
    };
    // The checks follow the order in which the boxes open, so the first gap is the one reported.
    // The letter, the instructor, the plan and an empty list are not refused here.
    if (TxtAluno->text().isEmpty())
        return falta(QStringLiteral("O campo referente ao aluno não deve ficar vazio."), TxtAluno);
    if (TxtCodigo->text().isEmpty())
        return falta(QStringLiteral("O campo referente ao código não deve ficar vazio."), TxtCodigo);
    if (TxtData->estaVazio())
        return falta(QStringLiteral("O campo referente à data do teste não deve ficar vazio."), TxtData);
    // A date left partly typed, or that is none, is refused with the box as it is.
    return exigeDatasInteiras(ctx(), {TxtData, TxtRevisao});
}

// A new programme can only be stored; one already stored can be altered, deleted and printed. The
// state of CmdGravar doubles as the record of the mode, and LimpaPrograma and TxtObs read it.
void FrmPrograma::modoNovo(bool novo)
{
    CmdGravar->setEnabled(novo);
    CmdAlterar->setEnabled(!novo);
    CmdExcluir->setEnabled(!novo);
    CmdImprimir->setEnabled(!novo);
}

void FrmPrograma::MostraPrograma(const QString &codigo)
{
    // The whole programme is read before any box changes, so a failed read leaves the screen as it
    // was.
    auto r = CarregaPrograma(ctx(), codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    const CabecalhoPrograma &c = r.value->cabecalho;
    // The member shown becomes the programme's own, whoever was in the box before: a typed code
    // can belong to someone else.
    escreve(TxtAluno, c.aluno);
    LblDescAluno->setText(BuscaCampoTexto(QStringLiteral("Nome"), QStringLiteral("Aluno"), c.aluno));
    escreve(TxtCodigo, c.codigo);
    escreve(TxtSequencia, c.sequencia);
    MostraCabecalho(c);
    // The list is replaced as a whole, and no line of the old or new content may find its way into
    // the item row meanwhile.
    selecionando_ = true;
    LstItens->clear();
    LstItens->addItems(r.value->linhas);
    selecionando_ = false;
    AtualizaTotalItens();
    // From here on the commands alter this programme instead of storing a new one.
    modoNovo(false);
}

// Serves only to show names beside codes. A failed read and a missing row both give an empty text
// without a message, so it is not fit for deciding whether a code exists.
QString FrmPrograma::BuscaCampoTexto(const QString &campo, const QString &tabela, const QString &codigo)
{
    if (codigo.isEmpty())
        return QString();
    auto r = porCodigo(ctx(), tabela, codigo);
    return r.ok() && r.value ? r.value->text(campo) : QString();
}

// Fills only the header. Code, letter and items stay untouched, since they belong to the new
// programme, and a member without programmes leaves the header as it is.
void FrmPrograma::CarregaUltimoPrograma()
{
    auto r = UltimoPrograma(ctx(), TxtAluno->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    MostraCabecalho(*r.value);
}

void FrmPrograma::MostraCabecalho(const CabecalhoPrograma &c)
{
    // An invalid date is passed on as null, so a programme without a review date does not show a
    // made-up one.
    const auto data = [](const QDate &d) { return FormataMascara(d.isValid() ? Value(d) : Value::null(), 6); };
    escreve(TxtData, data(c.data));
    escreve(TxtRevisao, data(c.revisao));
    escreve(TxtInstrutor, c.instrutor);
    LblDescInstrutor->setText(BuscaCampoTexto(QStringLiteral("Nome"), QStringLiteral("Instrutor"), c.instrutor));
    escreve(TxtPlano, c.plano);
    LblDescPlano->setText(BuscaCampoTexto(QStringLiteral("Descricao"), QStringLiteral("Plano"), c.plano));
    escreve(TxtInterSerie, c.interSerie);
    escreve(TxtInterAparelho, c.interAparelho);
    escreve(TxtObs, c.observacao);
}

void FrmPrograma::LimpaPrograma()
{
    escreve(TxtCodigo, QString());
    escreve(TxtSequencia, QString());
    // The header goes when a stored programme is on the screen or when the flag asks for it. It
    // stays in one case: a new programme whose header saiAluno has just filled from the member's
    // last one.
    if (!CmdGravar->isEnabled() || LimparCabecalho) {
        for (QLineEdit *b : {TxtInstrutor, TxtPlano, TxtInterSerie, TxtInterAparelho, TxtObs})
            escreve(b, QString());
        escreve(TxtData, kDataVazia);
        escreve(TxtRevisao, kDataVazia);
        LimparCabecalho = true;
    }
    escreve(TxtAparelho, QString());
    selecionando_ = true;
    LstItens->clear();
    selecionando_ = false;
    AtualizaTotalItens();
    // Has to come after the test on CmdGravar above, which still needs the mode of the programme
    // being cleared.
    modoNovo(true);
}

void FrmPrograma::LimpaCampos()
{
    // A member fixed by the caller survives the clearing, so several programmes can be entered for
    // the same person.
    if (TxtAluno->isEnabled())
        escreve(TxtAluno, QString());
    LimpaPrograma();
}

void FrmPrograma::LimpaCamposFoco()
{
    limpaCores();
    // With a fixed member the focus is asked for TxtData. The code has just been emptied, so the
    // rule in ligaCodigos passes it on to TxtCodigo.
    LimpaCampos();
    (TxtAluno->isEnabled() ? static_cast<QWidget *>(TxtAluno) : TxtData)->setFocus();
}

void FrmPrograma::grava(bool novo)
{
    QPushButton *b = novo ? CmdGravar : CmdAlterar;
    // Leaving the code box can load a stored programme and switch the mode, so the button is
    // checked again before its command is carried out.
    if (!comandoSegueHabilitado(b))
        return;
    // Without permission the command ends with the screen emptied, not with the typed data kept.
    if (!ChecaPermissao(ctx(), novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return LimpaCamposFoco();
    if (!ValidaCampos())
        return;
    CabecalhoPrograma c;
    c.codigo = TxtCodigo->text();
    c.aluno = TxtAluno->text();
    c.sequencia = TxtSequencia->text();
    // Tells GravaPrograma whether the letter is still the proposed one or the user's own choice.
    // It matters only for a new programme; an alteration passes false.
    c.sequenciaProposta = novo && propostaIntocada(TxtSequencia);
    c.data = TextoParaData(TxtData->texto()).toDate();
    c.revisao = TextoParaData(TxtRevisao->texto()).toDate();
    c.instrutor = TxtInstrutor->text();
    c.plano = TxtPlano->text();
    c.interSerie = TxtInterSerie->text();
    c.interAparelho = TxtInterAparelho->text();
    c.observacao = TxtObs->text();
    Resultado r;
    {
        // The block ends the busy cursor as soon as the saving returns.
        BusyCursor ocupado(ctx());
        r = GravaPrograma(ctx(), novo, c, linhas(), this);
    }
    if (!r.feito())
        return; // the failure was asked about; the screen keeps everything typed
    // The next programme starts with an empty header. An alteration needs no flag, because
    // CmdGravar is disabled then and LimpaPrograma empties the header for that reason.
    if (novo)
        LimparCabecalho = true;
    LimpaCamposFoco();
}

void FrmPrograma::exclui()
{
    if (!comandoSegueHabilitado(CmdExcluir))
        return;
    // A refused permission and the answer no both skip the deletion and still empty the screen;
    // only a deletion that did not succeed keeps the programme in view.
    if (ChecaPermissao(ctx(), ctx().st.PermiteExcluir)
        && msg(ctx(), 36, QStringLiteral("Elimina o registro atual?")) == Resp::Yes) {
        // The description built here from the member's name and the letter must be taken before
        // the screen is emptied below.
        const Resultado r =
            ExcluiPrograma(ctx(), TxtCodigo->text(), this,
                           nomeDoPrograma(TxtCodigo->text(), LblDescAluno->text(), TxtSequencia->text()));
        if (!r.feito()) {
            // The screen keeps the programme: not deleted, or not known whether it was.
            mostraErro(ctx(), r.status);
            return;
        }
    }
    LimpaCamposFoco();
}

// Returns true only when the programme was printed; any other state gives false. With verMsg false
// a failure shows no message here, and the caller has just the result to go by.
bool FrmPrograma::Imprimir(const QString &codigo, bool verMsg)
{
    // The namespace is needed: inside the class the plain name would mean this method.
    const alunos::ImpressaoPrograma r = programas::Imprimir(ctx(), codigo, verMsg);
    if (r.estado == alunos::ImpressaoPrograma::Estado::Falha && verMsg)
        msg(ctx(), 48, QStringLiteral("Atenção!!! Não foi possível imprimir o programa deste aluno.\r\r") + r.erro);
    return r.estado == alunos::ImpressaoPrograma::Estado::Impresso;
}

} // namespace kelmo
