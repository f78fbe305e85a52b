/*
 * Edits one text in a modal box and hands it back however the box is closed. The caller sets
 * Observacoes before showing the form; the first showEvent() copies it into the box, and done()
 * copies the box back and emits fechado. editaObservacoes() wraps that sequence for callers that
 * just want a string returned.
 */
#include "tools/observacoes/FrmObservacoes.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace kelmo {

FrmObservacoes::FrmObservacoes(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmObservacoes"), QStringLiteral("Observações"))
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setEnterMovesOn(false); // Enter starts a new line
    setSizeTwips(6255, 3570);

    auto *moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("Lne"));
    moldura->setFrameStyle(QFrame::Box | QFrame::Plain);
    place(moldura, 90, 90, 6075, 2835);

    txt_ = new CaixaLinhas(this);
    txt_->setObjectName(QStringLiteral("TxtObservacoes"));
    txt_->setQuebras(CaixaLinhas::Quebras::Digitadas);
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setPointSize(9);
    txt_->setFont(f);
    place(txt_, 120, 120, 6015, 2775);
    corFoco(txt_);
    // A space typed into the empty box is not entered; a first letter typed at the
    // very start of the text is a capital. Pasted text passes the same rules.
    semBrancoInicial(txt_);
    aoTeclar(txt_, [this](QKeyEvent *ev) {
        if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const QString t = ev->text();
        // Only plain a to z are raised; an accented first letter stays as typed. Testing the start
        // of the selection also covers typing over a selection that begins at the start of the
        // text.
        if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z' && txt_->textCursor().selectionStart() == 0) {
            insereDigitado(txt_, t.toUpper());
            return true;
        }
        return false;
    });

    auto *limpar = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("&Limpa"), this);
    limpar->setObjectName(QStringLiteral("CmdLimpar"));
    place(limpar, 3660, 3045, 1200, 405);
    auto *fechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fecha"), this);
    fechar->setObjectName(QStringLiteral("CmdFechar"));
    place(fechar, 4965, 3045, 1200, 405);
    connect(limpar, &QPushButton::clicked, this, [this] {
        txt_->clear();
        txt_->setFocus();
    });
    // Rejecting loses nothing: reject() ends in done(), which stores the text.
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(txt_, limpar);
    setTabOrder(limpar, fechar);
}

void FrmObservacoes::showEvent(QShowEvent *ev)
{
    // Only the first showing loads the text; a later one would overwrite what has been typed
    // since. The constructor is too early, as Observacoes is set after it.
    if (!carregado_) {
        carregado_ = true;
        txt_->setPlainText(Observacoes);
        txt_->setFocus();
    }
    FormBase::showEvent(ev);
}

void FrmObservacoes::done(int r)
{
    // Whichever way it closes, the text goes back.
    Observacoes = txt_->toPlainText();
    emit fechado(Observacoes);
    FormBase::done(r);
}

bool FrmObservacoes::eventFilter(QObject *obj, QEvent *ev)
{
    // A mouse click that brings the focus places the cursor after this event and would undo a
    // selection made now. The focus is tested again because it may have moved on by then.
    if (obj == txt_ && ev->type() == QEvent::FocusIn)
        adia(txt_, [this] { if (txt_->hasFocus()) txt_->selectAll(); });
    return FormBase::eventFilter(obj, ev);
}

QString editaObservacoes(AppContext &ctx, const QString &texto, const QString &titulo)
{
    // Starts as the given text, so the caller gets its own text back if the form is not the
    // expected type and fechado is never connected.
    QString devolvido = texto;
    ctx.nav().showModal(QStringLiteral("FrmObservacoes"), [&](QWidget *w) {
        auto *f = qobject_cast<FrmObservacoes *>(w);
        if (!f)
            return;
        f->Observacoes = texto;
        f->setWindowTitle(titulo);
        QObject::connect(f, &FrmObservacoes::fechado, f, [&devolvido](const QString &t) { devolvido = t; });
    });
    return devolvido;
}

KELMO_FORM(FrmObservacoes);

} // namespace kelmo
