// "Ficha Fornecedor": the parameters of the supplier ledger card.
#include "finance/fichaforn/FrmFichaFornecedor.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "core/Validacoes.h"
#include "data/TextCompare.h"
#include "finance/fichaforn/FichaFornecedorRegras.h"
#include "finance/fichaforn/FrmFichaFornecedorV.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TypeAhead.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(FrmFichaFornecedor);

using namespace fichaforn;

namespace {
// Enter in the code or the name box uses the first message; leaving the code box uses the second.
const QString kNaoCadastradoEnter = QStringLiteral("Atenção!!! Este fornecedor não está cadastrado. Verifique!!!");
const QString kNaoCadastradoSaida = QStringLiteral("Atenção!!! Este fornecedor não está cadastrado.");
const QString kFantasia = QStringLiteral("fantasia");
const QString kCodigo = QStringLiteral("codigo");
} // namespace

// Creates the controls, chains the tab order and then attaches the behaviour of each box. The
// handlers enforce an order of supplier, initial date, final date and command by sending the focus
// back when an earlier box is empty.
FrmFichaFornecedor::FrmFichaFornecedor(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmFichaFornecedor"), QStringLiteral("Ficha Fornecedor"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::Ampulheta);
    setSizeTwips(6660, 3780);

    auto rotulo = [this](const char *nome, const QString &texto, int left, int top, int width) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(fonteFixa());
        place(l, left, top, width, 285);
        return l;
    };
    auto botaoFigura = [this](const char *nome, QStyle::StandardPixmap icone, int left, int top) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(icone));
        b->setAutoRaise(false);
        place(b, left, top, 420, 315);
        return b;
    };

    LblTitulo = new QLabel(QStringLiteral("Ficha Financeira do Fornecedor"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont titulo = LblTitulo->font();
    titulo.setPointSize(14);
    titulo.setBold(true);
    LblTitulo->setFont(titulo);
    LblTitulo->setAlignment(Qt::AlignCenter);
    place(LblTitulo, 120, 120, 6420, 420);

    LblCodigo = rotulo("LblCodigo", QStringLiteral("Fornecedor...:"), 120, 750, 1560);
    TxtCliente = new QLineEdit(this);
    TxtCliente->setObjectName(QStringLiteral("TxtCliente"));
    TxtCliente->setFont(fonteFixa());
    limitaDigitacao(TxtCliente, 5);
    place(TxtCliente, 1680, 720, 735, 315);
    CmdCliente = botaoFigura("CmdCliente", QStyle::SP_DirOpenIcon, 2460, 720);
    TxtDescCliente = new QLineEdit(this);
    TxtDescCliente->setObjectName(QStringLiteral("TxtDescCliente"));
    TxtDescCliente->setFont(fonteFixa());
    limitaDigitacao(TxtDescCliente, 40);
    place(TxtDescCliente, 2940, 720, 3600, 315);

    auto caixaData = [this](const char *nome, int top) {
        auto *d = new DateBox(this->ctx(), this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setFont(fonteFixa());
        place(d, 1680, top, 1275, 315);
        // The validator receives the text by reference, so ValidaData can rewrite what was typed
        // as well as judge it.
        d->setValidador([this](QString &t) { return ValidaData(this->ctx(), t); }, DateBox::Aviso::DoValidador);
        return d;
    };
    LblDataInicial = rotulo("LblDataInicial", QStringLiteral("Data Inicial.:"), 120, 1230, 1560);
    TxtDataInicial = caixaData("TxtDataInicial", 1200);
    CmdDataInicial = botaoFigura("CmdDataInicial", QStyle::SP_FileDialogDetailedView, 3000, 1200);
    LblDataFinal = rotulo("LblDataFinal", QStringLiteral("Data Final.:"), 120, 1710, 1560);
    TxtDataFinal = caixaData("TxtDataFinal", 1680);
    CmdDataFinal = botaoFigura("CmdDataFinal", QStyle::SP_FileDialogDetailedView, 3000, 1680);

    auto comando = [this](const char *nome, const QString &texto, int left) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a QDialog a push button is auto-default and would be clicked by Enter. Here Enter
        // belongs to the boxes, which use it to look up a supplier or move on.
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, left, 2520, 1215, 855);
        return b;
    };
    CmdVideo = comando("CmdVideo", QStringLiteral("&Vídeo"), 1320);
    CmdLimpar = comando("CmdLimpar", QStringLiteral("&Limpa"), 2700);
    cmdFechar = comando("cmdFechar", QStringLiteral("Fecha"), 4080);

    setTabOrder(TxtCliente, CmdCliente);
    setTabOrder(CmdCliente, TxtDescCliente);
    setTabOrder(TxtDescCliente, TxtDataInicial);
    setTabOrder(TxtDataInicial, CmdDataInicial);
    setTabOrder(CmdDataInicial, TxtDataFinal);
    setTabOrder(TxtDataFinal, CmdDataFinal);
    setTabOrder(CmdDataFinal, CmdVideo);
    setTabOrder(CmdVideo, CmdLimpar);
    setTabOrder(CmdLimpar, cmdFechar);

    // ---- the code box
    corFoco(TxtCliente);
    maiusculasAoDigitar(TxtCliente);
    semBrancoInicial(TxtCliente);
    // This also runs when code sends the focus here, as after an unknown code, so the period is
    // emptied then too.
    aoEntrar(TxtCliente, [this] {
        // A supplier chosen always starts a new period.
        if (TxtCliente->hasFocus())
            esvaziaDatas();
    });
    // One character that does not fit empties the whole box: "12A" leaves nothing. The second test
    // reads the box again instead of `t`, which is out of date after clear(), and an empty code
    // takes the name away with it.
    aoMudar(TxtCliente, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            TxtCliente->clear();
        if (TxtCliente->text().isEmpty())
            TxtDescCliente->clear();
    });
    aoEnter(TxtCliente, [this] { enterCodigo(); });
    aoSair(TxtCliente, [this] { saiCodigo(); });
    connect(CmdCliente, &QToolButton::clicked, this, [this] { pesquisa(true); });

    // ---- the name box, completed while typed
    corFoco(TxtDescCliente);
    semBrancoInicial(TxtDescCliente);
    completa_ = new TypeAhead(
        TxtDescCliente,
        [this](const QString &t) {
            DbStatus falha;
            std::optional<QString> nome = completaFantasia(this->ctx().database(), t, &falha);
            mostraFalhaLeitura(this->ctx(), falha); // a failed read is never taken for no name
            return nome;
        },
        TypeAhead::Apagar::Liga);
    aoEnter(TxtDescCliente, [this] { enterNome(); });
    aoSair(TxtDescCliente, [this] { saiNome(); });

    // ---- the period
    corFoco(TxtDataInicial, 0, 10);
    corFoco(TxtDataFinal, 0, 10);
    // Without a supplier the focus goes back to the code box. Otherwise the final date is emptied,
    // so an end chosen for an earlier start has to be given again.
    aoEntrar(TxtDataInicial, [this] {
        if (!TxtDataInicial->hasFocus())
            return;
        if (TxtCliente->text().isEmpty())
            TxtCliente->setFocus();
        else
            TxtDataFinal->setTexto(QString()); // coming back to the start empties the end
    });
    aoEntrar(TxtDataFinal, [this] {
        if (TxtDataFinal->hasFocus() && TxtDataInicial->estaVazio())
            TxtDataInicial->setFocus();
    });
    // Enter moves on; a date taken from the calendar with F2 leaves the focus in its box.
    TxtDataInicial->setProximo([this] { (f2_ ? static_cast<QWidget *>(TxtDataInicial) : TxtDataFinal)->setFocus(); });
    TxtDataFinal->setProximo([this] { (f2_ ? static_cast<QWidget *>(TxtDataFinal) : CmdVideo)->setFocus(); });
    // Ctrl+Enter fills in a date from the current month, through PrimeiroDiaMes, and goes on to
    // the final date.
    TxtDataInicial->setCtrlEnter([this] {
        escreve(TxtDataInicial, PrimeiroDiaMes(this->ctx().today()).toString(QStringLiteral("dd/MM/yyyy")));
        TxtDataFinal->setFocus();
    });
    // The end is worked out from the initial date, not from today, so a start in an earlier month
    // gets the end of that month. If the start cannot be read, the box stays as it is and the
    // focus still moves on.
    TxtDataFinal->setCtrlEnter([this] {
        const QDate inicio = lerData(TxtDataInicial->texto());
        if (inicio.isValid())
            escreve(TxtDataFinal, UltimoDiaMes(inicio).toString(QStringLiteral("dd/MM/yyyy")));
        CmdVideo->setFocus();
    });
    // Shift+F2 puts the date chosen last in the calendar into the box.
    for (DateBox *d : {TxtDataInicial, TxtDataFinal})
        aoTeclar(d, [this, d](QKeyEvent *ev) {
            // Only the three named modifiers are compared, so others, such as the keypad flag, do
            // not matter, while Ctrl+Shift+F2 is left to the normal handling.
            const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (ev->key() != Qt::Key_F2 || mods != Qt::ShiftModifier)
                return false;
            // With no date chosen yet the box keeps its text, but the key still counts as handled.
            if (!this->ctx().st.DataCalendario.isEmpty())
                escreve(d, this->ctx().st.DataCalendario);
            return true;
        });
    // Asks for the supplier before opening the calendar. An empty answer means no date was chosen:
    // the focus returns to the box, whose entry handler then empties the final date.
    connect(CmdDataInicial, &QToolButton::clicked, this, [this] {
        if (TxtCliente->text().isEmpty())
            return TxtCliente->setFocus();
        const QString data = escolheData(this->ctx());
        if (data.isEmpty())
            return TxtDataInicial->setFocus();
        escreve(TxtDataInicial, data);
        TxtDataFinal->setFocus();
    });
    // The same steps for the end of the period, which needs the initial date filled in first.
    connect(CmdDataFinal, &QToolButton::clicked, this, [this] {
        if (TxtDataInicial->estaVazio())
            return TxtDataInicial->setFocus();
        const QString data = escolheData(this->ctx());
        if (data.isEmpty())
            return TxtDataFinal->setFocus();
        escreve(TxtDataFinal, data);
        CmdVideo->setFocus();
    });

    // ---- the commands
    connect(CmdVideo, &QPushButton::clicked, this, &FrmFichaFornecedor::video);
    connect(CmdLimpar, &QPushButton::clicked, this, &FrmFichaFornecedor::LimpaCamposFicha);
    fechaSoComMouse(this, cmdFechar, FechaBotao::Qualquer, FechaTeclado::Nada);

    // The tables are not tried when the initialisation failed. Closing is handed to adia because
    // reject() inside the constructor would come before the dialog's exec(), and would not end it.
    const DbStatus st = InicializaSistema(ctx);
    if (!st.ok())
        mostraErro(ctx, st);
    if (!st.ok() || !abreTabelasFicha())
        adia(this, &QDialog::reject);
}

// Only the first showing sets the focus. Doing it again at a later one would run the entry handler
// of the code box and empty the dates.
void FrmFichaFornecedor::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        TxtCliente->setFocus();
    }
}

// f2_ tells the setProximo handlers whether the last key in a date box was F2. Each key rewrites
// it, so an Enter pressed after F2 moves on as usual.
bool FrmFichaFornecedor::eventFilter(QObject *obj, QEvent *ev)
{
    // Every key pressed is offered as a shortcut first, before the box's own handling.
    if (ev->type() == QEvent::ShortcutOverride && (obj == TxtDataInicial || obj == TxtDataFinal))
        f2_ = static_cast<QKeyEvent *>(ev)->key() == Qt::Key_F2;
    return FormBase::eventFilter(obj, ev);
}

// Called by the constructor and again by video() before a card is asked for; each caller closes
// the form when it returns false.
bool FrmFichaFornecedor::abreTabelasFicha()
{
    return abreTabelas(ctx(), {QStringLiteral("Fornecedores"), QStringLiteral("LancFornecedor")});
}

void FrmFichaFornecedor::esvaziaFornecedor()
{
    TxtCliente->clear();
    TxtDescCliente->clear();
}

void FrmFichaFornecedor::esvaziaDatas()
{
    TxtDataInicial->setTexto(QString());
    TxtDataFinal->setTexto(QString());
}

// Writes the name when the code is found and otherwise leaves both boxes alone. Erro means the
// failure has already been shown; for NaoAchou the message is left to the caller, since Enter and
// leaving the box word it differently.
FrmFichaFornecedor::Busca FrmFichaFornecedor::porCodigo(const QString &codigo)
{
    auto r = fornecedorPorCodigo(ctx().database(), codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Erro;
    }
    if (!r.value)
        return Busca::NaoAchou;
    escreve(TxtDescCliente, r.value->text(kFantasia));
    return Busca::Achou;
}

void FrmFichaFornecedor::enterCodigo()
{
    if (TxtCliente->text().isEmpty())
        return TxtDescCliente->setFocus();
    // Codes are stored with leading zeros, so "12" has to become "00012" before the search.
    escreve(TxtCliente, formataCodigo(TxtCliente->text(), 5));
    switch (porCodigo(TxtCliente->text())) {
    case Busca::Achou:
        // Moving the focus makes the code box run saiCodigo, which looks the completed code up
        // once more.
        TxtDataInicial->setFocus();
        break;
    case Busca::NaoAchou:
        msg(ctx(), 16, kNaoCadastradoEnter);
        esvaziaFornecedor();
        TxtCliente->setFocus();
        break;
    // A failed read says nothing about the code, so the text stays for another try.
    case Busca::Erro:
        break;
    }
}

// Runs whenever the code box loses the focus, by mouse or Tab as well. A short code is searched
// for as typed, and a failed read changes nothing here.
void FrmFichaFornecedor::saiCodigo()
{
    // The text as it stands, not completed to five digits.
    if (TxtCliente->text().isEmpty())
        return;
    if (porCodigo(TxtCliente->text()) == Busca::NaoAchou) {
        msg(ctx(), 16, kNaoCadastradoSaida);
        esvaziaFornecedor();
        TxtCliente->setFocus();
    }
}

// From the button, the supplier in the boxes is kept and the dates are emptied; from the empty
// name box, the supplier is emptied and the dates are kept.
void FrmFichaFornecedor::pesquisa(bool doBotao)
{
    if (doBotao)
        esvaziaDatas();
    else
        esvaziaFornecedor();
    AppState &st = ctx().st;
    // The search form answers through this shared field. video() writes to it too, so without
    // clearing it a search closed with no choice would look like the supplier of the last card.
    st.CodFornecedor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaFornecedor"));
    const QString codigo = st.CodFornecedor;
    if (!codigo.isEmpty()) {
        // Read again to get the trade name and to make sure the code exists; the boxes are written
        // only when it does. In the other cases control reaches the last lines, where the button's
        // path returns to the code box.
        auto r = fornecedorPorCodigo(ctx().database(), codigo);
        if (!r.ok()) {
            mostraErro(ctx(), r.status);
        } else if (r.value) {
            escreve(TxtCliente, codigo);
            escreve(TxtDescCliente, r.value->text(kFantasia));
            TxtDataInicial->setFocus();
            return;
        }
    }
    if (doBotao)
        TxtCliente->setFocus();
}

// Enter on an empty name opens the search. When several suppliers bear the name, the first in code
// order is taken. An unknown name empties both boxes without moving the focus.
void FrmFichaFornecedor::enterNome()
{
    if (TxtDescCliente->text().isEmpty())
        return pesquisa(false);
    auto r = fornecedorPorFantasia(ctx().database(), TxtDescCliente->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, kNaoCadastradoEnter);
        esvaziaFornecedor();
        return;
    }
    escreve(TxtCliente, r.value->text(kCodigo));
    TxtDataInicial->setFocus();
}

// Unlike Enter, leaving with an unknown name empties the supplier without a message.
void FrmFichaFornecedor::saiNome()
{
    // Leaving the name brings the code in line with it.
    const QString nome = TxtDescCliente->text();
    if (nome.isEmpty())
        return;
    auto r = fornecedorPorFantasia(ctx().database(), nome);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        esvaziaFornecedor();
        return;
    }
    const QString doNome = formataCodigo(r.value->text(kCodigo), 5);
    // Example: 00012 and 00030 share a name and the box holds 00030. The search by name returns
    // 00012, but 00030 bears the name as well, so it stays. An empty or different code is
    // replaced.
    auto atual = fornecedorPorCodigo(ctx().database(), TxtCliente->text());
    if (!atual.ok())
        return mostraErro(ctx(), atual.status);
    // A code whose supplier bears this name (letter case aside) is kept.
    if (!atual.value || !sameText(atual.value->text(kFantasia), nome))
        escreve(TxtCliente, doNome);
}

// Checks the fields from top to bottom and stops at the first problem with the focus on its box.
// Then it confirms that the period has entries, opens the card and clears the form for the next
// one.
void FrmFichaFornecedor::video()
{
    if (TxtCliente->text().isEmpty()) {
        msg(ctx(), 16, QStringLiteral("O campo referente ao fornecedor não deve ficar vazio."));
        return TxtCliente->setFocus();
    }
    if (TxtDataInicial->estaVazio()) {
        msg(ctx(), 16, QStringLiteral("O campo referente a data inicial não deve ficar vazio."));
        return TxtDataInicial->setFocus();
    }
    if (TxtDataFinal->estaVazio()) {
        msg(ctx(), 16, QStringLiteral("O campo referente a data final não deve ficar vazio."));
        return TxtDataFinal->setFocus();
    }
    // A date not yet checked (the button pressed straight from its box) is checked now.
    for (DateBox *d : {TxtDataInicial, TxtDataFinal})
        if (!lerData(d->texto()).isValid() && !d->valida())
            return;
    // The tables are opened once more before reading; if that fails the form closes.
    if (!abreTabelasFicha())
        return reject();
    // The values are gathered here once, so the check, the shared state and the card work from the
    // same supplier and period. The dates are kept both as typed and parsed.
    ParametrosFicha p;
    p.codigo = TxtCliente->text();
    p.nome = TxtDescCliente->text();
    p.textoInicial = TxtDataInicial->texto();
    p.textoFinal = TxtDataFinal->texto();
    p.inicio = lerData(p.textoInicial);
    p.fim = lerData(p.textoFinal);
    // Equal dates pass and make a period of one day.
    if (p.inicio > p.fim) {
        msg(ctx(), 16, QStringLiteral("A data final não deve ser menor que a data Inicial."));
        TxtDataFinal->setTexto(QString());
        return TxtDataFinal->setFocus();
    }
    // Declared outside the block so that the busy pointer ends with the query, before a message
    // can appear, while the result remains available.
    DbResult<bool> tem;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        tem = temLancamentoNoPeriodo(ctx().database(), p.codigo, p.inicio, p.fim);
    }
    if (!tem.ok())
        return mostraErro(ctx(), tem.status);
    // Only entries inside the period count. A supplier with nothing but earlier ones stops here,
    // as montaFicha would show no balance for them.
    if (!tem.value) {
        msg(ctx(), 16, QStringLiteral("Não existe registros para este fornecedor neste período."));
        esvaziaDatas();
        return TxtDataInicial->setFocus();
    }
    AppState &st = ctx().st;
    // Published before the card opens, so that the shared state already names this supplier and
    // period while it is on screen.
    st.CodFornecedor = p.codigo;
    st.DataInicialFicha = p.textoInicial;
    st.DataFinalFicha = p.textoFinal;
    // `p` is captured by value, so the card's parameters do not depend on this form's boxes. The
    // cast gives null for a widget of another type, and then Abre is not called.
    ctx().nav().showModal(QStringLiteral("FrmFichaFornecedorV"), [p](QWidget *w) {
        if (auto *card = qobject_cast<FrmFichaFornecedorV *>(w))
            card->Abre(p);
    });
    // Reached after the modal card has closed, so the form is empty and ready for another
    // supplier.
    LimpaCamposFicha();
    ponteiroPadrao(ctx());
}

// The dates are emptied explicitly because setFocus() triggers no entry handler when the code box
// already has the focus.
void FrmFichaFornecedor::LimpaCamposFicha()
{
    esvaziaFornecedor();
    esvaziaDatas();
    TxtCliente->setFocus();
}

} // namespace kelmo
