/*
 * Builds the selection form shared by three bank statements and drives it from the first keystroke
 * to the printout or the viewer. The user fills bank, agency, account and the two dates in that
 * order; entering an earlier box empties what depends on it. Lookup and calendar windows hand
 * their pick back through the shared AppState, whose fields are mostly emptied before a window
 * opens. Both output commands pass through confere, then the derived class prints or opens its
 * viewer with a copy of the selection. The statement type tipo_ picks titles, message wording and
 * small differences in the lookups.
 */
#include "finance/extratos/RelExtrato.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/contas/CaixasLancamento.h"
#include "finance/extratos/RelExtratoVideo.h"
#include "platform/ImpressaoPagina.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

using extratos::DataVazia;
using extratos::Extrato;

namespace {

const QColor kNavy(0, 0, 128);

// Accepts ASCII digits alone, where QChar::isDigit would also let other scripts' digits through.
// An empty text gives true, so the bank box tests for emptiness first.
bool soDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Geral leaves the switch and takes the return below, so every path yields a title. With no
// default label, a compiler can warn when an enumerator is added and not handled here.
QString tituloDe(Extrato t)
{
    switch (t) {
    case Extrato::AConciliar: return QStringLiteral("Extrato a Conciliar");
    case Extrato::Conciliado: return QStringLiteral("Extrato Conciliado");
    case Extrato::Geral: break;
    }
    return QStringLiteral("Extrato Geral");
}

using contas::Achado;
using contas::mostraAchado;

} // namespace

// monta must run first, since the liga methods and the connects below use the widgets it creates.
// The buttons reach the output through confere, so imprimir and video may count on filled boxes.
RelExtrato::RelExtrato(AppContext &ctx, QWidget *parent, Extrato tipo, const QString &nome)
    : FormBase(ctx, parent, nome), tipo_(tipo)
{
    monta();
    ligaDatas();
    ligaBanco();
    ligaAgencia();
    ligaConta();
    connect(CmdLimpar, &QPushButton::clicked, this, [this] { LimpaCampos(); });
    connect(CmdImpressora, &QPushButton::clicked, this, [this] {
        if (confere(true))
            imprimir();
    });
    connect(CmdVideo, &QPushButton::clicked, this, [this] {
        if (confere(false))
            video();
    });
    connect(CmdPesquisaContaC, &QPushButton::clicked, this, [this] { pesquisaContaC(); });
    setCentreOffset(-200);
}

void RelExtrato::monta()
{
    setSizeTwips(8175, 3735);
    // Removes these two buttons and keeps the other flags. Qt hides a widget whose window flags
    // change, so this belongs here, before the form is shown.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // This title is also what imprimeDocumento hands to the printing call, so changing it changes
    // more than the window.
    setWindowTitle(tipo_ == Extrato::AConciliar ? QStringLiteral("Relatório Conta Corrente")
                                                : QStringLiteral("Relatório de Conta Corrente"));
    // The style hint makes Qt fall back on another fixed-width font where Courier New is not
    // installed.
    QFont fixa(QStringLiteral("Courier New"), 9);
    fixa.setStyleHint(QFont::Monospace);

    auto *moldura = new QFrame(this);
    moldura->setObjectName(tipo_ == Extrato::AConciliar ? QStringLiteral("Shape1") : QStringLiteral("Lne"));
    moldura->setFrameShape(QFrame::Box);
    place(moldura, 120, 120, 7930, 2530);

    // Labels, boxes and buttons made by these helpers are children of the form, which deletes
    // them. That is why a returned pointer may be dropped, as for most of the captions.
    auto rotulo = [&](const char *nome, const QString &texto, int l, int t, int w = 1500, int h = 255) {
        auto *x = new QLabel(texto, this);
        x->setObjectName(QString::fromLatin1(nome));
        QPalette p = x->palette();
        p.setColor(QPalette::WindowText, kNavy);
        x->setPalette(p);
        place(x, l, t, w, h);
        return x;
    };
    // Wraps only when taller than 300: of the three descriptions that is LblDescConta, at 495,
    // whose holder name may need two lines.
    auto descricao = [&](const char *nome, int l, int t, int w, int h = 255) {
        auto *x = new QLabel(this);
        x->setObjectName(QString::fromLatin1(nome));
        x->setWordWrap(h > 300);
        place(x, l, t, w, h);
        return x;
    };
    auto caixa = [&](const char *nome, int l, int t, int w, int maximo) {
        auto *x = new QLineEdit(this);
        x->setObjectName(QString::fromLatin1(nome));
        x->setFont(fixa);
        limitaDigitacao(x, maximo);
        place(x, l, t, w, 330);
        corFoco(x);
        return x;
    };
    auto data = [&](const char *nome, int l, int t) {
        auto *x = new MaskedEdit(QString::fromLatin1(MaskedEdit::Data), this);
        x->setObjectName(QString::fromLatin1(nome));
        x->setFont(fixa);
        x->setAoEntrar(MaskedEdit::AoEntrar::CaretNoInicio);
        place(x, l, t, 1335, 330);
        corFoco(x, 0, 0);
        return x;
    };
    // Without setAutoDefault(false), a button in a dialog could take Enter for itself, while here
    // Enter in a box means "check and go on".
    auto figura = [&](const char *nome, int l, int t, int w, int h, QStyle::StandardPixmap icone) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(icone));
        b->setAutoDefault(false);
        place(b, l, t, w, h);
        return b;
    };
    // All commands share one row, so only the left edge varies. The row's top, 2760, lies just
    // below the frame, which ends at 120 + 2530 = 2650.
    auto comando = [&](const char *nome, const QString &texto, int l, QStyle::StandardPixmap icone) {
        QPushButton *b = figura(nome, l, 2760, 1215, 855, icone);
        b->setText(texto);
        return b;
    };

    Label2 = rotulo("Label2", tituloDe(tipo_), 240, 240, 7695, tipo_ == Extrato::AConciliar ? 330 : 390);
    Label2->setAlignment(Qt::AlignCenter);
    // A label does not paint its palette's Window colour by itself; without this the grey set
    // below would not show.
    Label2->setAutoFillBackground(true);
    {
        QPalette p = Label2->palette();
        p.setColor(QPalette::Window, QColor(224, 224, 224));
        Label2->setPalette(p);
        QFont f = Label2->font();
        f.setBold(true);
        Label2->setFont(f);
    }
    rotulo("Label10", QStringLiteral("Banco........:"), 240, 765);
    TxtBanco = caixa("TxtBanco", 1800, 720, 375, 3);
    CmdPesquisa1 = figura("CmdPesquisa1", 2280, 720, 375, 330, QStyle::SP_FileDialogContentsView);
    LblDescBanco = descricao("LblDescBanco", 2760, 765, 2775);
    CmdPesquisaContaC = new QPushButton(QStringLiteral("Pesquisa Contas"), this);
    CmdPesquisaContaC->setObjectName(QStringLiteral("CmdPesquisaContaC"));
    CmdPesquisaContaC->setAutoDefault(false);
    place(CmdPesquisaContaC, 6120, 720, 1815, 330);

    rotulo("Label11", QStringLiteral("Agência......:"), 240, 1245);
    TxtAgencia = caixa("TxtAgencia", 1800, 1200, 1125, 10);
    CmdPesquisa2 = figura("CmdPesquisa2", 3020, 1200, 375, 330, QStyle::SP_FileDialogContentsView);
    LblDescAgencia = descricao("LblDescAgencia", 3480, 1245, 2775);

    rotulo("Label12", QStringLiteral("C.Corrente...:"), 240, 1725);
    TxtConta = caixa("TxtConta", 1800, 1680, 1635, 15);
    CmdPesquisa3 = figura("CmdPesquisa3", 3540, 1680, 375, 330, QStyle::SP_FileDialogContentsView);
    LblDescConta = descricao("LblDescConta", 4080, 1725, 3855, 495);

    // The reconciled form has both calendar buttons 60 further left, at 3180 and 7380. The date
    // boxes end at 1800 + 1335 = 3135 and 6000 + 1335 = 7335, so a gap of 45 remains.
    const int calendario = tipo_ == Extrato::Conciliado ? 60 : 0;
    rotulo("Label3", QStringLiteral("Data Inicial.:"), 240, 2205);
    TxtDataInicial = data("TxtDataInicial", 1800, 2160);
    CmdCalendario2 = figura("CmdCalendario2", 3240 - calendario, 2175, 300, 300, QStyle::SP_FileDialogDetailedView);
    rotulo("Label1", QStringLiteral("Data Final...:"), 4440, 2205);
    TxtDataFinal = data("TxtDataFinal", 6000, 2160);
    SSCommand1 = figura("SSCommand1", 7440 - calendario, 2175, 300, 300, QStyle::SP_FileDialogDetailedView);

    CmdVideo = comando("CmdVideo", QStringLiteral("&Vídeo"), 120, QStyle::SP_ComputerIcon);
    CmdImpressora = comando("CmdImpressora", QStringLiteral("&Impressora"), 2340, QStyle::SP_DialogSaveButton);
    CmdLimpar = comando("CmdLimpar", QStringLiteral("&Limpar"), 4620, QStyle::SP_DialogResetButton);
    CmdFechar = comando("CmdFechar", QStringLiteral("Fechar"), 6840, QStyle::SP_DialogCloseButton);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    // Tab order: the boxes in filling order, then the commands, then the buttons.
    QWidget *ordem[] = {TxtBanco,      TxtAgencia,   TxtConta,     TxtDataInicial, TxtDataFinal, CmdVideo,
                        CmdImpressora, CmdFechar,    CmdLimpar,    CmdPesquisa1,   CmdPesquisa2, CmdPesquisa3,
                        SSCommand1,    CmdCalendario2, CmdPesquisaContaC};
    // Each call places one widget right after the previous one, so the pairs must be linked from
    // first to last. Fifteen widgets give fourteen pairs, and the bound i + 1 keeps the second
    // index inside the array.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
}

// The fields are filled by position and all are QString, so swapping two of them would still
// compile. The texts go out as they stand in the boxes, an unfilled date as DataVazia.
extratos::Selecao RelExtrato::selecao() const
{
    return {TxtBanco->text(), TxtAgencia->text(), TxtConta->text(), TxtDataInicial->texto(), TxtDataFinal->texto()};
}

// DataVazia is the form's mark for "no date": entraData, saiData, calendarioFinal and confere all
// compare against it.
void RelExtrato::resetDatas()
{
    TxtDataInicial->setTexto(DataVazia);
    TxtDataFinal->setTexto(DataVazia);
}

// The boxes are emptied before the focus moves, so a leave handler of bank, agency or account that
// runs then finds an empty box and skips its lookup.
void RelExtrato::LimpaCampos()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    escreve(TxtConta, QString());
    LblDescConta->clear();
    resetDatas();
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- dates

void RelExtrato::ligaDatas()
{
    // Both boxes share the same handlers, which tell them apart by comparing the pointer with
    // TxtDataInicial.
    for (MaskedEdit *box : {TxtDataInicial, TxtDataFinal}) {
        box->setTexto(DataVazia);
        aoEntrar(box, [this, box] { entraData(box); });
        aoSair(box, [this, box] { saiData(box); });
        aoTeclar(box, [this, box](QKeyEvent *ev) {
            // Masking to these three modifiers ignores others, such as the keypad flag, so F2
            // counts as plain unless Shift, Ctrl or Alt is held.
            const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (ev->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
                f2Data(box);
                return true;
            }
            if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
                // Must be set before setFocus: the focus change runs saiData at once, and that
                // reads the flag to tell Enter from Tab or the mouse.
                TeclouEnter = 1;
                if (box == TxtDataInicial)
                    TxtDataFinal->setFocus();
                else
                    CmdVideo->setFocus();
                return true;
            }
            return false;
        });
    }
    connect(CmdCalendario2, &QPushButton::clicked, this, [this] { calendarioInicial(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { calendarioFinal(); });
}

// Enforces the filling order: the initial date needs an account, the final date needs an initial
// one, and otherwise the focus goes back to what is lacking. Entering the initial date also
// empties the final one, so a period is entered afresh from its start.
void RelExtrato::entraData(MaskedEdit *box)
{
    AppState &st = ctx().st;
    if (box == TxtDataInicial) {
        if (TxtConta->text().isEmpty())
            return TxtConta->setFocus();
        TxtDataFinal->setTexto(DataVazia);
    } else if (TxtDataInicial->texto() == DataVazia) {
        return TxtDataInicial->setFocus();
    }
    // Entering a box empties it unless a calendar pick is pending. Without this test,
    // calendarioFinal would lose the date it has just written when it moves the focus here. The
    // pick is then cleared, so it protects a single entry.
    if (st.DataCalendario.isEmpty())
        box->setTexto(DataVazia);
    st.DataCalendario.clear();
    box->setCursorPosition(0);
    // Forgets an Enter pressed in the other date box, so saiData reacts to one pressed in this
    // box.
    TeclouEnter = 0;
}

// An empty box left with Enter becomes today's date; left in another way it stays empty, and
// confere reports it later. Other texts must be a real date, possibly after the year is completed,
// or they are refused and the focus returns.
void RelExtrato::saiData(MaskedEdit *box)
{
    QString t = box->texto();
    if (t == DataVazia) {
        if (TeclouEnter == 1)
            box->setTexto(ctx().today().toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    // With a current year of 20xx, "05/03/24__" becomes "05/03/" + "20" + "24" = "05/03/2024". A
    // single year digit, "05/03/2___", becomes "05/03/202_", which does not parse and falls
    // through to the message.
    if (t.mid(6, 4).contains(u'_')) {
        // The year completed with the current century and the first two digits typed.
        t = t.left(6) + QString::number(ctx().today().year()).left(2) + t.mid(6, 2);
        box->setTexto(t);
        const QDate d = QDate::fromString(box->texto(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            box->setTexto(d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Parsing also checks the calendar, so a complete text such as "31/02/2024" is refused too.
    if (QDate::fromString(box->texto(), QStringLiteral("dd/MM/yyyy")).isValid())
        return;
    msg(ctx(), 16, QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"), true);
    // Emptied before the focus returns, so leaving the box again takes the empty path instead of
    // repeating the message.
    box->setTexto(DataVazia);
    box->setFocus();
}

// DataCalendario is cleared before the window opens, so an empty value afterwards means that
// nothing was picked, and the box keeps its text. A pick for the initial date moves on to the
// final one; a pick for the final date leaves the focus alone.
void RelExtrato::f2Data(MaskedEdit *box)
{
    AppState &st = ctx().st;
    st.DataCalendario.clear();
    ctx().nav().showModal(QStringLiteral("FrmCalen"));
    if (st.DataCalendario.isEmpty())
        return;
    box->setTexto(st.DataCalendario);
    if (box == TxtDataInicial)
        TxtDataFinal->setFocus();
}

// Applies the same condition as entraData, an account first, before opening the calendar rather
// than after a date has been picked.
void RelExtrato::calendarioInicial()
{
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    AppState &st = ctx().st;
    st.DataCalendario.clear();
    ctx().nav().showModal(QStringLiteral("FrmCalen"));
    if (!st.DataCalendario.isEmpty()) {
        TxtDataInicial->setTexto(st.DataCalendario);
        TxtDataFinal->setFocus();
    } else {
        // Nothing was picked, so DataCalendario is empty and entraData empties both dates as the
        // focus arrives.
        TxtDataInicial->setFocus();
    }
}

void RelExtrato::calendarioFinal()
{
    if (TxtDataInicial->texto() == DataVazia)
        return TxtDataInicial->setFocus();
    AppState &st = ctx().st;
    st.DataCalendario.clear();
    ctx().nav().showModal(QStringLiteral("FrmCalen"));
    // DataCalendario is deliberately still filled when the focus moves: entraData sees it, keeps
    // the date written here and then clears it.
    if (!st.DataCalendario.isEmpty())
        TxtDataFinal->setTexto(st.DataCalendario);
    TxtDataFinal->setFocus();
}

// ---------------------------------------------------------------- the checks

bool RelExtrato::confere(bool impressora)
{
    // Which pair of date messages the command uses.
    const bool vencimento = impressora ? tipo_ == Extrato::Geral : tipo_ != Extrato::Conciliado;
    // Only the unreconciled statement words its two commands differently: "processamento" for the
    // printer, matching the DataSelecao that its imprimir passes, and "vencimento" for the viewer.
    // The reconciled one says "processamento" and the general one "vencimento" for both.
    const QString qual = vencimento ? QStringLiteral("vencimento") : QStringLiteral("processamento");
    // Returns false so that each check below can report, move the focus and refuse in a single
    // return statement.
    auto recusa = [this](const QString &texto, QWidget *foco) {
        msg(ctx(), 16, texto);
        foco->setFocus();
        return false;
    };
    // The checks follow the filling order, so the first box lacking is the one reported and
    // focused. With both agency and account empty, the agency is named.
    if (TxtBanco->text().isEmpty())
        return recusa(QStringLiteral("ATENÇÃO!!! Você deve selecionar um banco."), TxtBanco);
    if (TxtAgencia->text().isEmpty())
        return recusa(QStringLiteral("ATENÇÃO!!! Você deve selecionar uma agência."), TxtAgencia);
    if (TxtConta->text().isEmpty())
        return recusa(QStringLiteral("ATENÇÃO!!! Você deve selecionar uma conta corrente."), TxtConta);
    if (TxtDataInicial->texto() == DataVazia)
        return recusa(QStringLiteral("ATENÇÃO!!! Você deve preencher a Data Inicial de %1.").arg(qual), TxtDataInicial);
    if (TxtDataFinal->texto() == DataVazia)
        return recusa(QStringLiteral("ATENÇÃO!!! Você deve preencher a Data Final de %1.").arg(qual), TxtDataFinal);
    const extratos::Selecao s = selecao();
    // The order is compared only when both texts parse. Equal dates pass and give a one-day
    // statement; an initial 02/03/2024 with a final 01/03/2024 is refused, and just the final date
    // is emptied.
    if (s.inicial().isValid() && s.final_().isValid() && s.inicial() > s.final_()) {
        msg(ctx(), 16, QStringLiteral("A Data Final não deve ser menor que a Data Inicial."));
        TxtDataFinal->setTexto(DataVazia);
        TxtDataFinal->setFocus();
        return false;
    }
    return true;
}

// Returns whether the document was printed, which the imprimir methods use to decide if the
// selection may be emptied. The body draws the pages and reports a failed read through its
// DbStatus.
bool RelExtrato::imprimeDocumento(const std::function<DbStatus(ImpressaoPagina &)> &corpo)
{
    return imprimeExtratoEm(ctx(), destinoImpressao, windowTitle(), corpo);
}

// Takes the selection first and captures it by value, so the viewer's setup does not depend on the
// boxes, which are emptied further down for the next statement. The cast gives null for a window
// of another class, which then receives no selection.
void RelExtrato::abreVideo(const QString &nome)
{
    const extratos::Selecao s = selecao();
    ctx().nav().showModal(nome, [s](QWidget *w) {
        if (auto *v = qobject_cast<RelExtratoVideo *>(w))
            v->setSelecao(s);
    });
    escreve(TxtBanco, QString());
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    escreve(TxtConta, QString());
    LblDescConta->clear();
    // Entering the bank box empties the dates.
    resetDatas();
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- bank

void RelExtrato::ligaBanco()
{
    // One character other than a digit empties the whole box: "12a" leaves nothing, not "12". The
    // agency and account boxes have no such test.
    aoMudar(TxtBanco, [this](const QString &t) {
        if (t.isEmpty())
            LblDescBanco->clear();
        else if (!soDigitos(t))
            escreve(TxtBanco, QString());
    });
    aoClicar(TxtBanco, [this] {
        escreve(TxtBanco, QString());
        LblDescBanco->clear();
    });
    aoEntrar(TxtBanco, [this] { resetDatas(); });
    aoEnter(TxtBanco, [this] { enterBanco(); });
    aoSair(TxtBanco, [this] { saiBanco(); });
    connect(CmdPesquisa1, &QPushButton::clicked, this, [this] { pesquisaBanco(); });
}

// The bank of the code, its short name shown; false when it is not registered or
// the read failed (reported).
bool RelExtrato::mostraBanco(const QString &codigo)
{
    // Anything but Achado::Sim is reported as false here. checaBanco calls mostraAchado itself
    // because it must tell "not found" from a failed read.
    return mostraAchado(ctx(), bancos::buscaBanco(ctx(), codigo), LblDescBanco, QStringLiteral("abreviacao")) ==
           Achado::Sim;
}

// Writes the code back in the form numeroBanco gives it, then looks it up with that text, so box
// and search agree.
bool RelExtrato::checaBanco()
{
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    const Achado a =
        mostraAchado(ctx(), bancos::buscaBanco(ctx(), TxtBanco->text()), LblDescBanco, QStringLiteral("abreviacao"));
    // Achado::Nao alone goes on to the message and the emptying. After a failed read the code
    // stays in the box, since nothing has shown it to be wrong.
    if (a != Achado::Nao)
        return a == Achado::Sim;
    msg(ctx(), 16, QStringLiteral("ATENÇÃO!!! Este banco não está cadastrado no sistema. VERIFIQUE."));
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    return false;
}

// With a code typed, checks it and goes on; with an empty box, opens the bank lookup instead.
// Moving the focus to the agency also runs saiBanco, so a code accepted here is looked up once
// more.
void RelExtrato::enterBanco()
{
    if (!TxtBanco->text().isEmpty()) {
        if (checaBanco())
            TxtAgencia->setFocus();
        return;
    }
    AppState &st = ctx().st;
    LblDescBanco->clear();
    st.CodBanco.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaBanco"));
    escreve(TxtBanco, st.CodBanco);
    if (TxtBanco->text().isEmpty())
        return;
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    if (mostraBanco(TxtBanco->text()))
        TxtAgencia->setFocus();
}

// Checks again for users who leave with Tab or the mouse, where enterBanco has not run. An empty
// box may be left freely.
void RelExtrato::saiBanco()
{
    if (!TxtBanco->text().isEmpty() && !checaBanco())
        TxtBanco->setFocus();
    // Publishes the bank for other windows, empty box included. abrePesquisaAgencia does not write
    // CodBanco itself, while pesquisaConta does.
    ctx().st.CodBanco = bancos::numeroBanco(TxtBanco->text());
}

// The button starts the selection over: agency, account and dates belong to the old bank and go
// before the lookup opens, even if nothing is then picked.
void RelExtrato::pesquisaBanco()
{
    escreve(TxtBanco, QString());
    escreve(TxtAgencia, QString());
    escreve(TxtConta, QString());
    resetDatas();
    AppState &st = ctx().st;
    st.CodBanco.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaBanco"));
    escreve(TxtBanco, st.CodBanco);
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    if (mostraBanco(TxtBanco->text()))
        TxtAgencia->setFocus();
    else
        TxtBanco->setFocus();
}

// ---------------------------------------------------------------- agency

void RelExtrato::ligaAgencia()
{
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (t.isEmpty())
            LblDescAgencia->clear();
    });
    aoClicar(TxtAgencia, [this] {
        escreve(TxtAgencia, QString());
        LblDescAgencia->clear();
    });
    exigePreenchido(TxtAgencia, TxtBanco);
    // Account and dates hang on the agency, so coming back to this box discards them. This also
    // happens when the focus is returned here after a refusal.
    aoEntrar(TxtAgencia, [this] {
        escreve(TxtConta, QString());
        LblDescConta->clear();
        resetDatas();
    });
    aoEnter(TxtAgencia, [this] { enterAgencia(); });
    aoSair(TxtAgencia, [this] { saiAgencia(); });
    connect(CmdPesquisa2, &QPushButton::clicked, this, [this] {
        if (tipo_ == Extrato::Conciliado)
            pesquisaAgenciaConciliado();
        else
            pesquisaAgencia();
    });
}

// The agency of the bank box and the agency box as they stand, its name shown.
bool RelExtrato::mostraAgencia()
{
    return mostraAchado(ctx(), bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text()), LblDescAgencia,
                        QStringLiteral("nome"), TxtAgencia, QStringLiteral("agencia")) == Achado::Sim;
}

// The bank must already be in its numeroBanco form, because the agency is searched under the text
// of the bank box; enterAgencia sees to that before calling. As for the bank, a failed read
// returns false without the message and keeps the typed text.
bool RelExtrato::checaAgencia()
{
    const Achado a = mostraAchado(ctx(), bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text()),
                                  LblDescAgencia, QStringLiteral("nome"), TxtAgencia, QStringLiteral("agencia"));
    if (a != Achado::Nao)
        return a == Achado::Sim;
    msg(ctx(), 16,
        QStringLiteral("ATENÇÃO!!! Esta agência não está cadastrada ou não se encontra relacionada a este banco."),
        true);
    escreve(TxtAgencia, QString());
    return false;
}

void RelExtrato::enterAgencia()
{
    if (!TxtAgencia->text().isEmpty()) {
        escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
        if (checaAgencia())
            TxtConta->setFocus();
        return;
    }
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    abrePesquisaAgencia();
}

// The agency lookup of the bank box; the agency picked is shown and the account
// box takes the focus, an unknown one is cleared.
void RelExtrato::abrePesquisaAgencia()
{
    AppState &st = ctx().st;
    ctx().nav().showModal(QStringLiteral("PesquisaAgencia"));
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    // Trimmed because the code may come back padded: blanks alone would otherwise pass the
    // emptiness test below as a pick.
    escreve(TxtAgencia, st.CodAgencia.trimmed());
    if (TxtAgencia->text().isEmpty())
        return;
    if (mostraAgencia())
        TxtConta->setFocus();
    else
        escreve(TxtAgencia, QString());
}

// Runs on every way out of the box. CodAgencia is written last, after checaAgencia may have
// emptied the box, so a refused agency is not published.
void RelExtrato::saiAgencia()
{
    if (!TxtAgencia->text().isEmpty() && !checaAgencia())
        TxtAgencia->setFocus();
    ctx().st.CodAgencia = TxtAgencia->text();
}

// The search button of the unreconciled and general forms. It repeats the emptying done on
// entering the agency box, because clicking the button need not pass through that box.
void RelExtrato::pesquisaAgencia()
{
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    escreve(TxtAgencia, QString());
    escreve(TxtConta, QString());
    resetDatas();
    abrePesquisaAgencia();
}

// The reconciled form first asks whether the bank has an agency and, if not, says so and returns
// to an emptied bank box instead of opening the lookup. CodAgencia is cleared beforehand, so
// leaving the lookup without a pick gives an empty agency.
void RelExtrato::pesquisaAgenciaConciliado()
{
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    escreve(TxtAgencia, QString());
    escreve(TxtConta, QString());
    resetDatas();
    AppState &st = ctx().st;
    st.CodAgencia.clear();
    auto tem = verificaAgencia();
    // A failed read must be handled before value is looked at: value is false then as well, and
    // would wrongly tell the user that the bank has no agency.
    if (!tem.ok())
        return mostraErro(ctx(), tem.status);
    if (!tem.value) {
        msg(ctx(), 64, QStringLiteral("Não existe agência cadastrada para este banco."), true);
        escreve(TxtBanco, QString());
        return TxtBanco->setFocus();
    }
    ctx().nav().showModal(QStringLiteral("PesquisaAgencia"));
    escreve(TxtAgencia, st.CodAgencia);
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (mostraAgencia())
        TxtConta->setFocus();
    else
        TxtAgencia->setFocus();
}

// Whether the bank of the bank box has an agency: the codes compared as "000".
DbResult<bool> RelExtrato::verificaAgencia()
{
    DbResult<bool> r;
    // One placeholder is made for each stored form of the code. A box holding "1" gives "001",
    // "01" and "1", hence IN (?, ?, ?) with three bound values; both counts come from the same
    // list and so cannot drift apart.
    const QStringList formas = extratos::formasDoBanco(TxtBanco->text());
    Params params;
    for (const QString &f : formas)
        params << Value(f);
    auto row = ctx().database().selectOne(
        QStringLiteral("SELECT codigo FROM agencia WHERE codigo IN (%1)")
            .arg(QStringList(formas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        params);
    r.status = row.status;
    // No row found is a successful read with the value false; the status tells that apart from a
    // failure.
    r.value = row.ok() && row.value.has_value();
    return r;
}

// ---------------------------------------------------------------- account

void RelExtrato::ligaConta()
{
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty())
            LblDescConta->clear();
    });
    aoClicar(TxtConta, [this] { escreve(TxtConta, QString()); });
    exigePreenchido(TxtConta, TxtAgencia);
    // The dates belong to the account, so choosing it again empties them, whether or not the
    // account then changes.
    aoEntrar(TxtConta, [this] { resetDatas(); });
    aoEnter(TxtConta, [this] { enterConta(); });
    aoSair(TxtConta, [this] { saiConta(); });
    connect(CmdPesquisa3, &QPushButton::clicked, this, [this] { pesquisaConta(true); });
}

// The account of the three boxes as they stand, its holder shown.
bool RelExtrato::mostraConta()
{
    return mostraAchado(ctx(), contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text()),
                        LblDescConta, QStringLiteral("correntista"), TxtConta, QStringLiteral("conta")) == Achado::Sim;
}

// Puts the bank in its numeroBanco form before searching by all three boxes. An account not found
// empties only its own box; bank and agency stay for another try.
bool RelExtrato::checaConta()
{
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    const Achado a =
        mostraAchado(ctx(), contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text()),
                     LblDescConta, QStringLiteral("correntista"), TxtConta, QStringLiteral("conta"));
    if (a != Achado::Nao)
        return a == Achado::Sim;
    msg(ctx(), 16,
        QStringLiteral("ATENÇÃO!!! Esta conta corrente não está cadastrada ou não se encontra relacionada a esta "
                       "agência."),
        true);
    escreve(TxtConta, QString());
    return false;
}

void RelExtrato::enterConta()
{
    if (TxtConta->text().isEmpty())
        return pesquisaConta(false);
    if (checaConta())
        TxtDataInicial->setFocus();
}

// Unlike the bank and the agency, the account is not published on leaving; pesquisaConta clears
// CodConta and reads back the pick.
void RelExtrato::saiConta()
{
    if (!TxtConta->text().isEmpty() && !checaConta())
        TxtConta->setFocus();
}

// botao tells the search button from Enter in the empty box. The button needs an agency and
// empties the dates itself; with Enter the focus is already in the account box, whose entry has
// emptied them.
void RelExtrato::pesquisaConta(bool botao)
{
    if (botao) {
        if (TxtAgencia->text().isEmpty())
            return TxtAgencia->setFocus();
        resetDatas();
    }
    escreve(TxtConta, QString());
    LblDescConta->clear();
    AppState &st = ctx().st;
    st.CodConta.clear();
    // Agency and bank are set from the boxes right before the window opens, so values left by an
    // earlier lookup do not linger. CodConta starts empty and thus shows whether an account was
    // picked.
    st.CodAgencia = TxtAgencia->text();
    st.CodBanco = bancos::numeroBanco(TxtBanco->text());
    ctx().nav().showModal(QStringLiteral("PesquisaConta"));
    escreve(TxtConta, st.CodConta);
    if (TxtConta->text().isEmpty()) {
        // Only the general form puts the focus back in the account box when its button's lookup
        // ends without a pick.
        if (botao && tipo_ == Extrato::Geral)
            TxtConta->setFocus();
        return;
    }
    if (mostraConta())
        TxtDataInicial->setFocus();
}

// Fills all three boxes from a single account lookup, after emptying the form and the shared codes
// so that no old value can pass for a pick.
void RelExtrato::pesquisaContaC()
{
    LimpaCampos();
    AppState &st = ctx().st;
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaContaCorrente"));
    escreve(TxtBanco, st.CodBanco);
    if (!TxtBanco->text().isEmpty())
        mostraBanco(TxtBanco->text());
    else
        TxtBanco->setFocus();
    escreve(TxtAgencia, st.CodAgencia.trimmed());
    if (!TxtAgencia->text().isEmpty())
        mostraAgencia();
    else
        TxtAgencia->setFocus();
    // Has to come after the agency step: if the focus went to the agency box there, entering it
    // emptied the account box, and a value written earlier would be lost.
    escreve(TxtConta, st.CodConta.trimmed());
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    // The account must be in its box before the focus moves, since entraData sends the focus back
    // when that box is empty.
    if (mostraConta())
        TxtDataInicial->setFocus();
}

// ---------------------------------------------------------------- the three forms

RelExtratoAConciliar::RelExtratoAConciliar(AppContext &ctx, QWidget *parent)
    : RelExtrato(ctx, parent, Extrato::AConciliar, QStringLiteral("RelExtratoAConciliar"))
{
}

// The statement is read inside the print callback, so a failed read goes back as its DbStatus and
// no page is drawn. An empty period is not refused: the statement still has its opening and
// closing balances to show.
void RelExtratoAConciliar::imprimir()
{
    bool impresso = false;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        const extratos::Selecao s = selecao();
        impresso = imprimeDocumento([&](ImpressaoPagina &p) {
            auto e = extratos::extratoAConciliar(ctx().database(), s, extratos::DataSelecao::Processamento);
            if (!e.ok())
                return e.status;
            extratos::PaginaExtrato pg(p, extratos::Variante::AConciliar, {ctx().st.MsgTitulo, s, ctx().now()});
            extratos::imprimeAConciliar(pg, e.value);
            return DbStatus();
        });
    }
    // A statement cut short keeps the selection for another try.
    if (impresso)
        LimpaCampos();
}

// Opens the viewer without reading first, in contrast to the period statements, which refuse an
// empty period beforehand.
void RelExtratoAConciliar::video()
{
    abreVideo(QStringLiteral("RelExtratoAConciliarVideo"));
}

RelExtratoPeriodo::RelExtratoPeriodo(AppContext &ctx, QWidget *parent, Extrato tipo, const QString &nome)
    : RelExtrato(ctx, parent, tipo, nome)
{
}

// Reads the statement and returns it only if it has entries. Both other outcomes have already been
// reported when nullopt comes back, so the callers simply stop.
std::optional<extratos::ExtratoPeriodo> RelExtratoPeriodo::procura()
{
    // Declared outside the block so that the busy cursor's scope ends before a message box opens,
    // while the result lives on.
    DbResult<extratos::ExtratoPeriodo> e;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        e = extratos::extratoPeriodo(ctx().database(), selecao(), tipo());
    }
    if (!e.ok()) {
        mostraErro(ctx(), e.status);
        return std::nullopt;
    }
    if (!e.value.comLancamentos()) {
        msg(ctx(), 16, extratos::SemRegistros);
        // Only the dates are emptied, so the user can try another period on the same account.
        resetDatas();
        TxtDataInicial->setFocus();
        return std::nullopt;
    }
    return e.value;
}

// The read comes before the printing starts, so an empty period or a failed read produces no
// document. The callback only draws what is in memory and therefore returns a plain DbStatus.
void RelExtratoPeriodo::imprimir()
{
    auto e = procura();
    if (!e)
        return;
    bool impresso = false;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        const extratos::Selecao s = selecao();
        const auto v = tipo() == Extrato::Conciliado ? extratos::Variante::Conciliado : extratos::Variante::Geral;
        impresso = imprimeDocumento([&](ImpressaoPagina &p) {
            extratos::PaginaExtrato pg(p, v, {ctx().st.MsgTitulo, s, ctx().now()});
            extratos::imprimePeriodo(pg, *e);
            return DbStatus();
        });
    }
    // A statement cut short keeps the selection for another try.
    if (!impresso)
        return;
    if (tipo() == Extrato::Geral)
        return LimpaCampos();
    // The reconciled statement empties the bank box, which empties the dates when it
    // takes the focus; agency and account stay.
    escreve(TxtBanco, QString());
    resetDatas();
    TxtBanco->setFocus();
}

// The statement read here serves as a test and is dropped; abreVideo passes on the selection, not
// the entries.
void RelExtratoPeriodo::video()
{
    if (!procura())
        return;
    abreVideo(tipo() == Extrato::Conciliado ? QStringLiteral("RelExtratoConciliadoVideo")
                                            : QStringLiteral("RelExtratoGeralVideo"));
}

// This class and the next only fix the statement type and the form's name; the differences in
// behaviour come from tests on that type.
RelExtratoConciliado::RelExtratoConciliado(AppContext &ctx, QWidget *parent)
    : RelExtratoPeriodo(ctx, parent, Extrato::Conciliado, QStringLiteral("RelExtratoConciliado"))
{
}

RelExtratoGeral::RelExtratoGeral(AppContext &ctx, QWidget *parent)
    : RelExtratoPeriodo(ctx, parent, Extrato::Geral, QStringLiteral("RelExtratoGeral"))
{
}

KELMO_FORM(RelExtratoAConciliar);
KELMO_FORM(RelExtratoConciliado);
KELMO_FORM(RelExtratoGeral);

} // namespace kelmo
