/*
 * Runs one report from the settings gathered in a control and either prints it or previews it in a
 * modal window. Printing calls executa directly; previewing opens the window, whose first showing
 * starts a timer that calls back into executa and hands the resulting document to the page view.
 * Both paths try once more without formula 20 when the report does not know a formula, and both
 * end by clearing the settings. A capture registered in the context takes the place of the report
 * engine.
 */
#include "ui/patterns/VisRelatorio.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Navigator.h"
#include "ui/patterns/VisaoPagina.h"
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {

// The text of a report's failure; one that came without a text says so rather than
// show an empty reason.
static QString motivo(const ControleRelatorio &cr)
{
    if (!cr.LastErrorString.trimmed().isEmpty())
        return cr.LastErrorString;
    return QStringLiteral("O relatório falhou sem informar o motivo.");
}

using report::ReportError::UnknownFormula;

// ---------------------------------------------------------------- control

report::ReportRequest ControleRelatorio::pedido() const
{
    report::ReportRequest r;
    r.fileName = ReportFileName;
    // Entries go in by ascending index. One with blank text and no typed value is left out, which
    // is how setFormulas(20, QString()) withdraws the title: the slot stays in the map but the
    // request no longer carries it.
    for (auto it = Formulas.cbegin(); it != Formulas.cend(); ++it)
        if (!it->text.trimmed().isEmpty() || it->typed)
            r.formulas.append(*it);
    r.selection = Selecao;
    r.selectionText = SelectionFormula;
    r.parameters = Parametros;
    return r;
}

// ---------------------------------------------------------------- capture

CapturaRelatorios::CapturaRelatorios(AppContext &ctx) : ctx_(ctx) { ctx.capturaRelatorios = this; }
// A capture made later on the same context has taken over the pointer, so only the one still
// registered clears it.
CapturaRelatorios::~CapturaRelatorios()
{
    if (ctx_.capturaRelatorios == this)
        ctx_.capturaRelatorios = nullptr;
}
CapturaRelatorios *CapturaRelatorios::de(AppContext &ctx) { return ctx.capturaRelatorios; }

// ---------------------------------------------------------------- viewer

VisRelatorio::VisRelatorio(AppContext &ctx) : ctx_(ctx) {}

VisRelatorio::~VisRelatorio()
{
    ocupado(false);
}

void VisRelatorio::setFormulas(int i, const report::NamedValue &f)
{
    cr_.Formulas[i] = report::FormulaInput{report::formulaText(f), f};
}

// Drops any typed tree set before, since pedido sends both the tree and the text and the two must
// describe the same selection.
void VisRelatorio::setSelectionFormula(const QString &texto)
{
    cr_.SelectionFormula = texto;
    cr_.Selecao = nullptr;
}

void VisRelatorio::setSelectionFormula(const report::ExprPtr &selecao)
{
    cr_.Selecao = selecao;
    cr_.SelectionFormula = report::toText(selecao);
}

// Not a counter: a second true keeps the pointer already held, and a single false releases it
// however many times it was asked for.
void VisRelatorio::ocupado(bool sim)
{
    if (!sim)
        ocupado_.reset();
    else if (!ocupado_)
        ocupado_.emplace(ctx_, Ponteiro::Forma::SetaAmpulheta);
}

void VisRelatorio::poeTitulo()
{
    // The text shows the name between quotes as it is; the value goes typed, so a
    // name with an apostrophe reaches the report whole.
    const QString nome = BuscaNomeEmpresaPadrao(ctx_);
    cr_.Formulas[20] = report::FormulaInput{QStringLiteral("Titulo = '") + nome + u'\'',
                                            report::NamedValue{QStringLiteral("Titulo"), Value(nome)}};
}

QString VisRelatorio::nomeTrabalho() const
{
    // The report's title (the preview's caption once the preview has taken it), or
    // its file's name when it has none.
    const QString titulo = cr_.Destination == 0 ? legenda_ : cr_.WindowTitle;
    // A title of blanks counts as none. For example, a file "rel/Ficha.v2.rpt" without a title
    // gives the job name "Ficha.v2", as only the last suffix is cut.
    return titulo.trimmed().isEmpty() ? QFileInfo(cr_.ReportFileName).completeBaseName() : titulo;
}

// Clears the last error too, so a failure has to be shown before this runs.
void VisRelatorio::descarrega()
{
    cr_ = ControleRelatorio();
    legenda_.clear();
    documento_.reset();
}

int VisRelatorio::executa()
{
    const report::ReportRequest req = cr_.pedido();
    report::ReportResult res;
    CapturaRelatorios *cap = CapturaRelatorios::de(ctx_);
    if (cap) {
        // A preview is recorded with legenda_ because Visualizar has emptied WindowTitle by now.
        cap->execucoes.append({req, cr_.Destination, cr_.Destination == 0 ? legenda_ : cr_.WindowTitle});
        if (cap->resposta)
            res = cap->resposta(req);
        else
            res.document = std::make_shared<report::Document>();
    } else {
        res = report::runReport(ctx_, req);
    }
    // A captured run stops short of the printer. When printing fails, the error replaces the run's
    // success, so Imprimir reports it the same way as a report that failed to run.
    if (res.ok() && cr_.Destination == 1 && res.document && !cap) {
        QString erro;
        if (!ctx_.imprime(*res.document, nomeTrabalho(), &erro)) {
            res.error = report::ReportError::PrintFailed;
            res.errorText = erro;
        }
    }
    cr_.LastErrorNumber = res.error;
    cr_.LastErrorString = res.errorText;
    documento_ = res.ok() ? res.document : nullptr;
    return res.error;
}

void VisRelatorio::falhaImpressao()
{
    ocupado(false);
    ctx_.st.MsgBotoes = 48;
    ctx_.st.MsgTexto = QStringLiteral("Error Number: ") + QString::number(cr_.LastErrorNumber) + u'\r' + motivo(cr_);
    ctx_.st.MsgResposta = ctx_.msgs().show(ctx_.st.MsgTexto, ctx_.st.MsgBotoes,
                                           ctx_.st.MsgTitulo + QStringLiteral(" - Falha no Relatório"));
}

// The order matters: the caption is moved to legenda_ before the window opens, because
// setVisualizador reads it from there, and the settings are cleared only after showModal comes
// back, because the window runs the report and prints through this object while it is up.
void VisRelatorio::Visualizar()
{
    ocupado(true);
    cr_.Destination = 0;
    legenda_ = cr_.WindowTitle;
    cr_.WindowTitle.clear();
    poeTitulo();
    ctx_.nav().showModal(QStringLiteral("VisRelatorio"), [this](QWidget *w) {
        if (auto *j = qobject_cast<JanelaRelatorio *>(w))
            j->setVisualizador(this);
    });
    descarrega();
    ocupado(false);
}

void VisRelatorio::Imprimir()
{
    ocupado(true);
    cr_.Destination = 1;
    poeTitulo();
    int r = executa();
    // Runs the report at most twice. If the first run ends in UnknownFormula with slot 20 filled,
    // the title is blanked and the report runs again; if another formula was the unknown one, the
    // second run fails alike, but slot 20 is now empty, so the message shows and the loop ends.
    while (r > 0) {
        if (!Formulas(20).isEmpty() && cr_.LastErrorNumber == UnknownFormula) {
            setFormulas(20, QString());
            r = executa();
        } else {
            falhaImpressao();
            break;
        }
    }
    descarrega();
    ocupado(false);
}

// Prints the pages already made, without running the report again. A failure keeps documento_, so
// the user can try again from the open preview.
void VisRelatorio::imprimeDocumento()
{
    if (!documento_)
        return;
    QString erro;
    if (!ctx_.imprime(*documento_, nomeTrabalho(), &erro)) {
        cr_.LastErrorNumber = report::ReportError::PrintFailed;
        cr_.LastErrorString = erro;
        falhaImpressao();
    }
}

// ---------------------------------------------------------------- window

JanelaRelatorio::JanelaRelatorio(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("VisRelatorio"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setEnterMovesOn(false);
    focoLembrado_ = this;
    // The preview fills the screen's free area (all of it but the task bars) from
    // its first showing: it comes up maximized, at that size already, so that no
    // window manager places it first at a size of its own.
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    auto *barra = new QWidget(this);
    auto *h = new QHBoxLayout(barra);
    h->setContentsMargins(4, 2, 4, 2);
    auto botao = [&](QStyle::StandardPixmap icone, const QString &nome, const QString &dica) {
        auto *b = new QToolButton(barra);
        b->setObjectName(nome);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
        return b;
    };
    visao_ = new VisaoPagina(this);
    QToolButton *primeira = botao(QStyle::SP_MediaSkipBackward, QStringLiteral("CmdPrimeira"), QStringLiteral("Primeira página"));
    QToolButton *anterior = botao(QStyle::SP_MediaSeekBackward, QStringLiteral("CmdAnterior"), QStringLiteral("Página anterior"));
    rotulo_ = new QLabel(barra);
    rotulo_->setObjectName(QStringLiteral("LblPagina"));
    h->addWidget(rotulo_);
    QToolButton *proxima = botao(QStyle::SP_MediaSeekForward, QStringLiteral("CmdProxima"), QStringLiteral("Próxima página"));
    QToolButton *ultima = botao(QStyle::SP_MediaSkipForward, QStringLiteral("CmdUltima"), QStringLiteral("Última página"));
    h->addSpacing(16);
    imprimir_ = botao(QStyle::SP_FileIcon, QStringLiteral("CmdImprimir"), QStringLiteral("Imprimir"));
    imprimir_->setText(QStringLiteral("Imprimir"));
    imprimir_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h->addStretch(1);
    connect(primeira, &QToolButton::clicked, visao_, &VisaoPagina::PageFirst);
    connect(anterior, &QToolButton::clicked, visao_, &VisaoPagina::PagePrevious);
    connect(proxima, &QToolButton::clicked, visao_, &VisaoPagina::PageNext);
    connect(ultima, &QToolButton::clicked, visao_, &VisaoPagina::PageLast);
    connect(imprimir_, &QToolButton::clicked, this, [this] { if (vis_) vis_->imprimeDocumento(); });
    connect(visao_, &VisaoPagina::paginaMudou, this, &JanelaRelatorio::mostraPagina);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(barra);
    v->addWidget(visao_, 1);

    TmrLoad = new QTimer(this);
    TmrLoad->setObjectName(QStringLiteral("TmrLoad"));
    // The short wait lets the window's show handling finish and control return to the event loop
    // before executa, which holds this thread until it is done.
    TmrLoad->setInterval(1);
    TmrLoad->setSingleShot(true);
    connect(TmrLoad, &QTimer::timeout, this, &JanelaRelatorio::tmrLoad);
    TmrFocus = new QTimer(this);
    TmrFocus->setObjectName(QStringLiteral("TmrFocus"));
    TmrFocus->setInterval(500);
    connect(TmrFocus, &QTimer::timeout, this, &JanelaRelatorio::tmrFocus);
}

// Keeps a plain pointer without owning it, so the viewer must outlive the window's use of it.
void JanelaRelatorio::setVisualizador(VisRelatorio *v)
{
    vis_ = v;
    setWindowTitle(v->legenda());
}

void JanelaRelatorio::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (vis_ && !vis_->documento())
        TmrLoad->start();
}

void JanelaRelatorio::mostraPagina(int pagina, int paginas)
{
    // Pages count from 0, so page 0 of 3 reads "Página 1 de 3"; with no pages the label is empty.
    rotulo_->setText(paginas > 0 ? QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas) : QString());
}

void JanelaRelatorio::tmrLoad()
{
    TmrLoad->stop();
    if (!vis_)
        return;
    int erro = vis_->executa();
    if (erro == UnknownFormula && !vis_->Formulas(20).isEmpty()) {
        vis_->setFormulas(20, QString());
        erro = vis_->executa();
    }
    // The control still holds the error here, as Visualizar clears it only after reject has closed
    // the window.
    if (erro != 0) {
        vis_->ocupado(false);
        AppContext &c = ctx();
        c.st.MsgBotoes = 48;
        const ControleRelatorio &cr = vis_->CR();
        const QString texto = QStringLiteral("Erro em: '") + vis_->FileName() + QStringLiteral("'.") + u'\r'
            + motivo(cr) + u'\r' + QStringLiteral("Error Number: ") + QString::number(cr.LastErrorNumber);
        c.st.MsgResposta = c.msgs().show(texto, 48, c.st.MsgTitulo);
        reject();
        return;
    }
    visao_->setDocumento(vis_->documento());
    // From 0, with room to scroll, the bar goes to 20, 40 and back to 20, so the view starts one
    // step to the right; when the sheet fits the width the range is 0 and nothing moves.
    visao_->rola(VisaoPagina::Rolagem::LinhaDireita);
    visao_->rola(VisaoPagina::Rolagem::LinhaDireita);
    visao_->rola(VisaoPagina::Rolagem::LinhaEsquerda);
    visao_->PageZoom(100);
    TmrFocus->start();
    vis_->ocupado(false);
}

void JanelaRelatorio::tmrFocus()
{
    // A click into the preview keeps the focus there for one tick; then the
    // viewer takes it back, so its keys keep working.
    QWidget *f = QApplication::focusWidget();
    if (!f || f == this || !isAncestorOf(f))
        return;
    // With the window remembered, a child found focused is only noted; the next tick, 500 ms
    // later, finds a child remembered and takes the focus back, which makes the window the
    // remembered one again.
    if (focoLembrado_ != this)
        setFocus();
    focoLembrado_ = QApplication::focusWidget();
}

bool JanelaRelatorio::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed)
        return true;
    // Other flags are masked out: arrows on the numeric keypad carry KeypadModifier and would
    // otherwise fail the comparison with NoModifier.
    const Qt::KeyboardModifiers mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    using R = VisaoPagina::Rolagem;
    const int key = ev->key();
    // Tested before the modifiers, so Escape closes the preview with or without them.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up: visao_->rola(R::LinhaAcima); break;
        case Qt::Key_Down: visao_->rola(R::LinhaAbaixo); break;
        case Qt::Key_PageUp: visao_->rola(R::PaginaAcima); break;
        case Qt::Key_PageDown: visao_->rola(R::PaginaAbaixo); break;
        case Qt::Key_Home: visao_->rola(R::Topo); break;
        case Qt::Key_End: visao_->rola(R::Fim); break;
        case Qt::Key_Left: visao_->rola(R::LinhaEsquerda); break;
        case Qt::Key_Right: visao_->rola(R::LinhaDireita); break;
        case Qt::Key_F12: ctx().nav().showModal(QStringLiteral("FrmImpressora")); break;
        default: break;
        }
    } else if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_PageUp: visao_->PagePrevious(); break;
        case Qt::Key_PageDown: visao_->PageNext(); break;
        case Qt::Key_Home: visao_->PageFirst(); break;
        case Qt::Key_End: visao_->PageLast(); break;
        case Qt::Key_P: imprimir_->click(); break;
        default: break;
        }
    }
    return true;
}

// The name has to match the one Visualizar passes to showModal.
static FormRegistrar registraJanela("VisRelatorio", [](AppContext &c, QWidget *p) -> QWidget * {
    return new JanelaRelatorio(c, p);
});

} // namespace kelmo
