/*
 * Builds the two windows in which a user asks for a cheque listing, one taking only a period, the
 * other a period and, optionally, one client or destination. Both send a request down the same
 * path: the entries are checked, a query finds out whether any row matches, and the listing then
 * goes to the viewer or the printer. The report kind given at construction is kept and picks
 * titles, messages and, in the second window, the table behind the code box. Focus handlers
 * enforce the order of entry: filter first, then initial date, then final date. Entries are
 * emptied only when a request counts as done.
 */
#include "finance/relcheques/RelChequeSelecao.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "finance/relcheques/RelChequeV.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace relcheques;

namespace {

// The text of an empty date box. Tests for emptiness must compare with this and not with
// isEmpty(), and clearing a box means writing it back.
const QString kVazia = QString::fromLatin1(DateBox::Vazia);

// The format must stay the one dataDe parses, since dates written here are read back from the
// boxes there.
QString textoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Text that does not parse, the empty mask included, gives an invalid QDate, so callers test for
// kVazia or isValid() before using the result.
QDate dataDe(const DateBox *b)
{
    return QDate::fromString(b->texto(), QStringLiteral("dd/MM/yyyy"));
}

// The captions are padded with dots to 14 characters ("Data Inicial.:", "Data Final...:",
// "Cliente......:"), so in this fixed-pitch font their colons line up.
QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    return l;
}

QLabel *titulo(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("LblTitulo"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(14.25);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    l->setPalette(p);
    // A QLabel does not paint its Window colour by itself; without this the grey band set above
    // would not show.
    l->setAutoFillBackground(true);
    return l;
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    // In a dialog, push buttons are auto-default and Enter pressed in another field can trigger
    // one. Turning that off leaves Enter to the handlers that move from box to box.
    b->setAutoDefault(false);
    return b;
}

QToolButton *figura(QWidget *pai, const QString &nome, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    // A tool button takes only tab focus by default. With StrongFocus a click moves the focus to
    // it as well, so the box being edited is left before the click is handled.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

DateBox *caixaData(AppContext &ctx, QWidget *pai, const QString &nome)
{
    auto *b = new DateBox(ctx, pai);
    b->setObjectName(nome);
    b->setFont(QFont(QStringLiteral("Courier New"), 9));
    return b;
}

// The twips placing of the forms, for the helpers below that build their rows.
struct Twips : FormBase {
    using FormBase::place;
};

// One date line of a selection: the caption, the box and its calendar button, named
// after `qual` ("Inicial"/"Final"); the caption stands 45 twips below the box's top.
struct LinhaData {
    // Left edges of the three widgets, the top of the box and the side of the square button, all
    // in twips. With {360, 1920, 3360, 840, 330} the caption stands at 360 x 885, the box spans
    // 1920 to 3255, and the button starts at 3360.
    int xRotulo, xCaixa, xFigura, y, ladoFigura;
};

// The new widgets come back through the reference parameters, which the forms bind to their own
// members. `qual` ends up in the object names, as in "TxtDataInicial".
void linhaData(AppContext &ctx, QWidget *pai, const QString &qual, const QString &texto, const LinhaData &g,
               QLabel *&rot, DateBox *&caixa, QToolButton *&fig)
{
    rot = rotulo(pai, QStringLiteral("LblData") + qual, texto);
    Twips::place(rot, g.xRotulo, g.y + 45, 1515, 255);
    caixa = caixaData(ctx, pai, QStringLiteral("TxtData") + qual);
    Twips::place(caixa, g.xCaixa, g.y, 1335, 330);
    fig = figura(pai, QStringLiteral("CmdData") + qual, QStyle::SP_FileDialogDetailedView);
    Twips::place(fig, g.xFigura, g.y, g.ladoFigura, g.ladoFigura);
}

// The two request buttons, side by side on the bottom row.
void botoesPedido(QWidget *pai, int xVideo, int xImpressora, int largura, QPushButton *&video,
                  QPushButton *&impressora)
{
    video = botao(pai, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    Twips::place(video, xVideo, 2160, largura, 855);
    impressora =
        botao(pai, QStringLiteral("CmdImpressora"), QStringLiteral("&Impressora"), QStyle::SP_DialogSaveButton);
    Twips::place(impressora, xImpressora, 2160, largura, 855);
}

// The wiring both selections give the final date: Enter moves on, Ctrl+Enter fills the
// last day of the initial date's month, and neither the box nor its calendar is reached
// while the initial date is empty.
void ligaDataFinal(DateBox *ini, DateBox *fim, QToolButton *cmdFim, QWidget *seguinte)
{
    ini->setProximo([fim] { fim->setFocus(); });
    fim->setProximo([seguinte] { seguinte->setFocus(); });
    // With 10/02/2024 as the initial date this writes 29/02/2024. An initial date that does not
    // parse leaves the final box as it was, but the focus still moves on.
    fim->setCtrlEnter([ini, fim, seguinte] {
        const QDate d = dataDe(ini);
        if (d.isValid())
            escreve(fim, textoData(UltimoDiaMes(d)));
        seguinte->setFocus();
    });
    aoEntrar(fim, [ini, fim] {
        if (fim->hasFocus() && ini->texto() == kVazia)
            ini->setFocus();
    });
    // The calendar button can be clicked without passing through the final box, so it repeats the
    // test for an empty initial date. Naming `fim` as the context object ends the connection when
    // that box is destroyed.
    QObject::connect(cmdFim, &QToolButton::clicked, fim, [ini, fim] {
        if (ini->texto() == kVazia)
            return ini->setFocus();
        fim->calendario();
    });
}

// The wording follows porBaixa(r): the period is one of settlement dates for the reports it
// accepts and of due dates for the others.
QString vazioInicial(Relatorio r)
{
    return porBaixa(r) ? QStringLiteral("Você deve preencher a data inicial de baixa.")
                       : QStringLiteral("Você deve preencher a data inicial de vencimento.");
}

QString vazioFinal(Relatorio r)
{
    return porBaixa(r) ? QStringLiteral("Você deve preencher a data final de baixa.")
                       : QStringLiteral("Você deve preencher a data final de vencimento.");
}

// There is no default label, so a compiler that checks enum switches can point out a new report
// kind lacking a title; such a kind would get an empty one.
QString tituloSelecao(Relatorio r)
{
    switch (r) {
    case Relatorio::A: return QStringLiteral("Em Aberto por Vencimento");
    case Relatorio::B: return QStringLiteral("Baixados por Vencimento");
    case Relatorio::PB: return QStringLiteral("Baixados por Data de Baixa");
    case Relatorio::CA: return QStringLiteral("Cheques em Aberto por Cliente");
    case Relatorio::CB: return QStringLiteral("Cheques Baixados por Cliente");
    case Relatorio::DB: return QStringLiteral("Cheques Baixados por Local de Destino");
    }
    return {};
}

// The checks the two request buttons share: the period filled and in order.
bool periodoValido(AppContext &ctx, Relatorio r, DateBox *ini, DateBox *fim)
{
    // Emptiness is tested before the order, because the empty mask parses to an invalid date and
    // the comparison below would then say nothing about the period.
    if (ini->texto() == kVazia) {
        msg(ctx, 16, vazioInicial(r));
        ini->setFocus();
        return false;
    }
    if (fim->texto() == kVazia) {
        msg(ctx, 16, vazioFinal(r));
        fim->setFocus();
        return false;
    }
    // Equal dates pass, giving a period of one day. On a reversed period only the final date is
    // emptied; the initial one stays for the user to work from.
    if (dataDe(ini) > dataDe(fim)) {
        msg(ctx, 16, QStringLiteral("A data final não deve ser menor que a data inicial."));
        escreve(fim, kVazia);
        fim->setFocus();
        return false;
    }
    return true;
}

// The pre-check and the viewer or the printer. True when the request is done
// (listed, printed, or refused for want of rows); a failing query or printer has
// been reported and leaves the entries as they are.
bool executa(AppContext &ctx, Relatorio r, const Selecao &s, bool papel, const QString &semRegistros)
{
    DbResult<bool> existe;
    {
        // The inner block limits the busy pointer to the query: it is destroyed before an error
        // message, the "no rows" message or the viewer comes up.
        BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
        existe = existeRegistros(ctx.database(), r, s);
    }
    if (!existe.ok()) {
        mostraErro(ctx, existe.status);
        return false;
    }
    if (!existe.value) {
        msg(ctx, 16, semRegistros);
        // No rows still counts as done, so the caller empties its entries just as after a listing.
        return true;
    }
    if (!papel) {
        RelChequeV::Abre(ctx, r, s);
        return true;
    }
    // Only the printer's own result can turn a request with rows into a failure; the viewer branch
    // above reports success as soon as it has been opened.
    return RelChequeV::Imprime(ctx, r, s);
}

} // namespace

// ------------------------------------------------------------------ period only

RelChequePeriodo::RelChequePeriodo(AppContext &ctx, QWidget *parent, Relatorio r)
    : FormBase(ctx, parent, nomeSelecao(r), QStringLiteral("Relatório de Cheques")), r_(r)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    // A failed InicializaSistema is shown but does not stop the construction: the window is still
    // built in full. For PB the call is not made.
    if (r != Relatorio::PB) {
        const DbStatus st = InicializaSistema(ctx);
        if (!st.ok())
            mostraErro(ctx, st);
    }
    setSizeTwips(5175, 3150);
    LblTitulo = titulo(this, tituloSelecao(r));
    place(LblTitulo, 240, 240, 4695, 375);
    linhaData(ctx, this, QStringLiteral("Inicial"), QStringLiteral("Data Inicial.:"), {360, 1920, 3360, 840, 330},
              LblDataInicial, TxtDataInicial, CmdDataInicial);
    linhaData(ctx, this, QStringLiteral("Final"), QStringLiteral("Data Final...:"), {360, 1920, 3360, 1320, 330},
              LblDataFinal, TxtDataFinal, CmdDataFinal);
    botoesPedido(this, 240, 1860, 1455, CmdVideo, CmdImpressora);
    CmdFechar = botao(this, QStringLiteral("CmdFechar"), QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 3480, 2160, 1455, 855);
    // The pairs are linked from first to last. Each call places its second widget right after its
    // first, so a new widget needs both neighbouring calls adjusted, in sequence.
    setTabOrder(TxtDataInicial, CmdDataInicial);
    setTabOrder(CmdDataInicial, TxtDataFinal);
    setTabOrder(TxtDataFinal, CmdDataFinal);
    setTabOrder(CmdDataFinal, CmdVideo);
    setTabOrder(CmdVideo, CmdImpressora);
    setTabOrder(CmdImpressora, CmdFechar);
    corFoco(TxtDataInicial);
    corFoco(TxtDataFinal);

    ligaDataFinal(TxtDataInicial, TxtDataFinal, CmdDataFinal, CmdVideo);
    // Ctrl+Enter: the whole current month, the first box from today, the last from the first.
    TxtDataInicial->setCtrlEnter([this] {
        // Written with this-> because the constructor's parameter `ctx` hides the accessor of the
        // same name; the lambda captures only `this`.
        const QDate hoje = this->ctx().today();
        escreve(TxtDataInicial, textoData(PrimeiroDiaMes(hoje)));
        // With today at 17/05/2024 the first box now holds 01/05/2024. B and PB go on to the final
        // box, where a second Ctrl+Enter gives 31/05/2024; A goes to the calendar button of the
        // final date.
        if (r_ == Relatorio::A)
            CmdDataFinal->setFocus();
        else
            TxtDataFinal->setFocus();
    });
    connect(CmdDataInicial, &QToolButton::clicked, this, [this] { TxtDataInicial->calendario(); });
    connect(CmdVideo, &QPushButton::clicked, this, [this] { pede(false); });
    connect(CmdImpressora, &QPushButton::clicked, this, [this] { pede(true); });
    connect(CmdFechar, &QPushButton::clicked, this, &QWidget::close);
}

void RelChequePeriodo::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    // A window can be shown more than once. The flag limits this to the first time, so a later
    // show leaves the focus where it was.
    if (!mostrado_) {
        mostrado_ = true;
        TxtDataInicial->setFocus();
    }
}

// `papel` is true for the printer and false for the viewer. The entries survive a refused period
// or a failed request, so the user can correct or repeat it.
void RelChequePeriodo::pede(bool papel)
{
    if (!periodoValido(ctx(), r_, TxtDataInicial, TxtDataFinal))
        return;
    const relcheques::Selecao s{QString(), dataDe(TxtDataInicial), dataDe(TxtDataFinal)};
    if (!executa(ctx(), r_, s, papel, QStringLiteral("Não existe registros para este intervalo de datas.")))
        return;
    escreve(TxtDataInicial, kVazia);
    escreve(TxtDataFinal, kVazia);
    TxtDataInicial->setFocus();
}

// ------------------------------------------------------------ period and filter

RelChequeFiltro::RelChequeFiltro(AppContext &ctx, QWidget *parent, Relatorio r)
    : FormBase(ctx, parent, nomeSelecao(r), QStringLiteral("Relatório de Cheques")), r_(r)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    const DbStatus st = InicializaSistema(ctx);
    if (!st.ok())
        mostraErro(ctx, st);
    const bool d = destino();
    // Goes into the object names, so the member TxtCodigo is called "TxtDestino" or "TxtCliente"
    // depending on the report; code that finds widgets by name has to allow for both.
    const QString nome = d ? QStringLiteral("Destino") : QStringLiteral("Cliente");
    setSizeTwips(7575, 3150);
    LblTitulo = titulo(this, tituloSelecao(r));
    place(LblTitulo, 240, 240, 7095, 375);
    OptTudo = new QRadioButton(d ? QStringLiteral("&Todos os Destinos") : QStringLiteral("&Todos os Clientes"), this);
    OptTudo->setObjectName(QStringLiteral("OptTudo"));
    place(OptTudo, 720, 720, 2295, 255);
    OptSel = new QRadioButton(d ? QStringLiteral("&Selecionar Destino") : QStringLiteral("&Selecionar Cliente"), this);
    OptSel->setObjectName(QStringLiteral("OptSel"));
    place(OptSel, 4200, 720, 2295, 255);
    for (QRadioButton *o : {OptTudo, OptSel}) {
        o->setFont(QFont(QStringLiteral("Courier New"), 9));
        o->setFocusPolicy(Qt::StrongFocus);
    }
    LblCodigo = rotulo(this, QStringLiteral("Lbl") + nome, d ? QStringLiteral("Destino......:") : QStringLiteral("Cliente......:"));
    place(LblCodigo, 240, 1125, 1515, 255);
    TxtCodigo = new QLineEdit(this);
    TxtCodigo->setObjectName(QStringLiteral("Txt") + nome);
    TxtCodigo->setFont(QFont(QStringLiteral("Courier New"), 9));
    // The code's defined size: Aluno.Codigo 6, LocalEC.codigo 3.
    limitaDigitacao(TxtCodigo, d ? 3 : 6);
    place(TxtCodigo, 1740, 1080, d ? 435 : 735, 330);
    CmdCodigo = figura(this, QStringLiteral("Cmd") + nome, QStyle::SP_FileDialogContentsView);
    place(CmdCodigo, d ? 2280 : 2520, 1080, 375, 330);
    LblDescricao = rotulo(this, QStringLiteral("LblDesc") + nome, QString());
    place(LblDescricao, d ? 2760 : 3000, 1125, d ? 4575 : 4455, 255);
    linhaData(ctx, this, QStringLiteral("Inicial"), QStringLiteral("Data Inicial.:"), {240, 1740, 3180, 1560, 300},
              LblDataInicial, TxtDataInicial, CmdDataInicial);
    linhaData(ctx, this, QStringLiteral("Final"), QStringLiteral("Data Final...:"), {4080, 5580, 7020, 1560, 300},
              LblDataFinal, TxtDataFinal, CmdDataFinal);
    botoesPedido(this, 120, 2160, 1215, CmdVideo, CmdImpressora);
    CmdLimpar = botao(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    place(CmdLimpar, 4200, 2160, 1215, 855);
    CmdFechar = botao(this, QStringLiteral("CmdFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 6240, 2160, 1215, 855);
    // Links the widgets in the order of the list, starting from OptTudo; `antes` holds the end of
    // the chain so far. A new control joins the tab order by its place in the list.
    QWidget *antes = OptTudo;
    for (QWidget *w : std::initializer_list<QWidget *>{OptSel, TxtCodigo, CmdCodigo, TxtDataInicial, CmdDataInicial,
                                                        TxtDataFinal, CmdDataFinal, CmdVideo, CmdImpressora,
                                                        CmdLimpar, CmdFechar}) {
        setTabOrder(antes, w);
        antes = w;
    }
    corFoco(TxtCodigo);
    corFoco(TxtDataInicial);
    corFoco(TxtDataFinal);

    // An option becomes chosen when it takes the focus, and empties the code and the dates.
    aoEntrar(OptTudo, [this] {
        if (OptTudo->hasFocus())
            opcao(false);
    });
    aoEntrar(OptSel, [this] {
        if (OptSel->hasFocus())
            opcao(true);
    });
    for (QRadioButton *o : {OptTudo, OptSel})
        aoEnter(o, [this] {
            if (OptSel->isChecked())
                TxtCodigo->setFocus();
            else
                TxtDataInicial->setFocus();
        });

    // The code box takes a code, not a name: any other text empties it.
    aoMudar(TxtCodigo, [this](const QString &t) {
        // The range is spelled out as '0' to '9' because QChar::isDigit would also accept digits
        // of other scripts. "12a" is therefore emptied as a whole, not cut back to "12".
        bool digitos = !t.isEmpty();
        for (QChar c : t)
            digitos = digitos && c >= u'0' && c <= u'9';
        if (!t.isEmpty() && !digitos)
            return escreve(TxtCodigo, QString());
        if (t.isEmpty())
            LblDescricao->clear();
    });
    // Coming back to the code box means the filter may change, so the dates are asked for again.
    // This also applies when a failed lookup returns the focus here.
    aoEntrar(TxtCodigo, [this] {
        if (TxtCodigo->hasFocus())
            esvaziaDatas();
    });
    aoEnter(TxtCodigo, [this] { enterCodigo(); });
    aoSair(TxtCodigo, [this] { saiCodigo(); });
    // The search button opens the lookup without the user entering the code box, so it empties the
    // dates itself.
    connect(CmdCodigo, &QToolButton::clicked, this, [this] {
        esvaziaDatas();
        pesquisa();
    });

    // The dates come after the filter.
    aoEntrar(TxtDataInicial, [this] {
        if (TxtDataInicial->hasFocus() && semCodigo())
            TxtCodigo->setFocus();
    });
    // The guards work as a chain: the final date sends the user back to an empty initial date, and
    // the initial date sends them back to a missing code.
    ligaDataFinal(TxtDataInicial, TxtDataFinal, CmdDataFinal, CmdVideo);
    if (d) {
        TxtDataInicial->setCtrlEnter([this] {
            escreve(TxtDataInicial, textoData(PrimeiroDiaMes(this->ctx().today())));
            TxtDataFinal->setFocus();
        });
    } else {
        // The client listings' own check: a two-digit year is widened, nothing completed;
        // Ctrl+Enter does nothing.
        for (DateBox *b : {TxtDataInicial, TxtDataFinal}) {
            b->setValidador([this](QString &t) { return ValidaDataNascimento(this->ctx(), t); },
                            DateBox::Aviso::DoValidador);
            // Has to run after ligaDataFinal, which gives the final box a Ctrl+Enter that fills
            // the month's last day; in the client listings this empty handler takes its place.
            b->setCtrlEnter([] {});
        }
    }
    // The calendar would fill the date without the box being entered, so the missing-code test is
    // made here too.
    connect(CmdDataInicial, &QToolButton::clicked, this, [this] {
        if (semCodigo())
            return TxtCodigo->setFocus();
        TxtDataInicial->calendario();
    });
    connect(CmdVideo, &QPushButton::clicked, this, [this] { pede(false); });
    connect(CmdImpressora, &QPushButton::clicked, this, [this] { pede(true); });
    connect(CmdLimpar, &QPushButton::clicked, this, &RelChequeFiltro::LimpaCampos);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);
    // Sets the starting state, "all" with the code widgets hidden. It must stay after the creation
    // of every widget that opcao writes to or hides.
    opcao(false);
}

void RelChequeFiltro::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        OptTudo->setFocus();
    }
}

// True only while one client or destination is to be chosen and none is entered yet. The date box,
// its calendar and the request buttons all rely on it.
bool RelChequeFiltro::semCodigo() const
{
    return OptSel->isChecked() && TxtCodigo->text().isEmpty();
}

void RelChequeFiltro::esvaziaDatas()
{
    escreve(TxtDataInicial, kVazia);
    escreve(TxtDataFinal, kVazia);
}

// `uma` is true for a single client or destination, false for all. Radio buttons sharing a parent
// are exclusive by default, so checking one clears the other. Code and dates are emptied on every
// call, even when the option was already chosen.
void RelChequeFiltro::opcao(bool uma)
{
    (uma ? OptSel : OptTudo)->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{LblCodigo, TxtCodigo, CmdCodigo, LblDescricao})
        w->setVisible(uma);
    escreve(TxtCodigo, QString());
    esvaziaDatas();
}

void RelChequeFiltro::LimpaCampos()
{
    // The code is emptied before the focus moves, so that saiCodigo finds nothing to look up when
    // the box is left.
    escreve(TxtCodigo, QString());
    LblDescricao->clear();
    esvaziaDatas();
    // The focus moves before opcao hides the code widgets; hiding a widget that holds the focus
    // would make Qt pass it to some other one.
    OptTudo->setFocus();
    opcao(false);
}

// Completes the typed code, looks it up and shows its description. The three results keep a failed
// query apart from an unknown code: a failure leaves the code in the box, an unknown code empties
// it.
RelChequeFiltro::Busca RelChequeFiltro::procura()
{
    const QString t = TxtCodigo->text();
    const int n = limiteDigitacao(TxtCodigo);
    // Pads with zeros on the left up to the box's typing limit: a client "42" becomes "000042", a
    // destination "7" becomes "007". A code already at full length is unchanged, so repeating the
    // lookup does no harm.
    const QString codigo = t.size() < n ? QString(n - t.size(), u'0') + t : t;
    // The padded code goes back into the box because pede later reads the client filter from
    // there.
    escreve(TxtCodigo, codigo);
    // Both statements return the code first and the name or description second, so the code below
    // needs no further distinction between the tables.
    auto r = destino() ? ctx().database().selectOne(
                             QStringLiteral("SELECT codigo, descricao FROM LocalEC WHERE codigo = ?"), {Value(codigo)})
                       : ctx().database().selectOne(QStringLiteral("SELECT Codigo, Nome FROM Aluno WHERE Codigo = ?"),
                                                    {Value(codigo)});
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Falhou;
    }
    if (!*r) {
        msg(ctx(), 16, destino() ? QStringLiteral("Atenção!!! Este local não está cadastrado.")
                                 : QStringLiteral("ATENÇÃO!!! Este cliente não está cadastrado."));
        escreve(TxtCodigo, QString());
        return Busca::NaoAchou;
    }
    LblDescricao->setText((*r)->textAt(1));
    return Busca::Achou;
}

void RelChequeFiltro::enterCodigo()
{
    // Enter in an empty box opens the lookup window, and the focus afterwards is decided by the
    // settings pesquisa makes.
    if (TxtCodigo->text().isEmpty()) {
        pesquisa();
        return;
    }
    if (procura() == Busca::Achou)
        TxtDataInicial->setFocus();
    else
        TxtCodigo->setFocus();
}

void RelChequeFiltro::saiCodigo()
{
    // An empty box may be left freely, since the date box catches the missing code. The visibility
    // test covers a box that opcao(false) has hidden, where a lookup and its message would be out
    // of place.
    if (TxtCodigo->text().isEmpty() || !TxtCodigo->isVisible())
        return;
    if (procura() != Busca::Achou)
        TxtCodigo->setFocus();
}

// Describes the lookup in a Devolucao and hands it to devolve. The result tells whether a row was
// found and written into the code box and its description.
bool RelChequeFiltro::pesquisa()
{
    const bool d = destino();
    Devolucao dv;
    dv.formulario = d ? QStringLiteral("PesquisaLocal") : QStringLiteral("PesquisaAluno");
    dv.variavel = d ? &AppState::CodLocal : &AppState::CodAluno;
    dv.apara = d;
    dv.limpa = d ? Devolucao::Limpa::Nunca : Devolucao::Limpa::Sempre;
    Database *db = &ctx().database();
    // The key to search by differs: a destination is found again by its description, a client by
    // its code. The columns keep the order used in procura, which aoAchar depends on.
    dv.busca = [db, d](const QString &k) {
        return d ? db->selectOne(QStringLiteral("SELECT codigo, descricao FROM LocalEC WHERE descricao = ?"), {Value(k)})
                 : db->selectOne(QStringLiteral("SELECT Codigo, Nome FROM Aluno WHERE Codigo = ?"), {Value(k)});
    };
    bool achou = false;
    // Captures the local `achou` by reference, so it must run before pesquisa returns; a call made
    // later would write to a variable that no longer exists.
    dv.aoAchar = [this, &achou](const QString &, const Row &r) {
        // Holds back the box's signals while the code is set, so the change handler does not react
        // to a code that comes straight from the table.
        QSignalBlocker b(TxtCodigo);
        TxtCodigo->setText(r.textAt(0));
        LblDescricao->setText(r.textAt(1));
        achou = true;
    };
    // A found row leads on to the dates; an empty choice, an unknown key or a failed query leads
    // back to the code box.
    dv.focoAchou = TxtDataInicial;
    dv.focoVazia = TxtCodigo;
    dv.focoNaoAchou = TxtCodigo;
    dv.focoFalhou = TxtCodigo;
    devolve(ctx(), dv);
    return achou;
}

void RelChequeFiltro::pede(bool papel)
{
    // Comes before the period check, in keeping with the order of entry: the code box empties the
    // dates when entered, so dates asked for first would be lost.
    if (semCodigo()) {
        msg(ctx(), 16,
            !destino() ? QStringLiteral("ATENÇÃO!!! Você deve selecionar um cliente.")
            : papel    ? QStringLiteral("Atenção!!! Você deve selecionar um local de destino.")
                       : QStringLiteral("Atenção!!! Você deve selecionar um destino."));
        TxtCodigo->setFocus();
        return;
    }
    if (!periodoValido(ctx(), r_, TxtDataInicial, TxtDataFinal))
        return;
    QString filtro;
    // For a destination the filter is the description on the label, not the code. That label is
    // therefore data as well as display, and altering its text alters what is listed. With "all"
    // chosen the filter stays empty.
    if (OptSel->isChecked())
        filtro = destino() ? LblDescricao->text() : TxtCodigo->text();
    const relcheques::Selecao s{filtro, dataDe(TxtDataInicial), dataDe(TxtDataFinal)};
    const QString sem = destino() ? QStringLiteral("Não existe registros para este destino neste intervalo de datas.")
                                  : QStringLiteral("Não existe registros para este cliente neste intervalo de datas.");
    if (!executa(ctx(), r_, s, papel, sem))
        return;
    // Once the request is done the window returns to its starting state, including the option
    // "all".
    LimpaCampos();
}

// Defines a static registrar whose constructor runs during static initialisation and ties the
// form's name to a function creating it. `Nome` serves both as the registered text and as part of
// the variable's name, so it must be unique in this namespace.
#define KELMO_REL_CHEQUE(Nome, Classe, Tipo)                                                                        \
    static FormRegistrar kelmoReg##Nome(#Nome, [](AppContext &c, QWidget *p) -> QWidget * {                          \
        return new Classe(c, p, Relatorio::Tipo);                                                                   \
    })
KELMO_REL_CHEQUE(RelChequeA, RelChequePeriodo, A);
KELMO_REL_CHEQUE(RelChequeB, RelChequePeriodo, B);
KELMO_REL_CHEQUE(RelChequePB, RelChequePeriodo, PB);
// From here on the reports take a client or destination filter. This line registers "RelChequeCA",
// which creates a RelChequeFiltro with Relatorio::CA. The class chosen must suit the report, since
// RelChequePeriodo never passes a filter.
KELMO_REL_CHEQUE(RelChequeCA, RelChequeFiltro, CA);
KELMO_REL_CHEQUE(RelChequeCB, RelChequeFiltro, CB);
KELMO_REL_CHEQUE(RelChequeDB, RelChequeFiltro, DB);

} // namespace kelmo
