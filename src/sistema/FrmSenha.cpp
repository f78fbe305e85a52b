/*
 * Shows an opening picture while the system starts, then asks for name and password and opens the
 * menu for the user's level. The constructor runs the start-up and sets a timer; timer1Tick makes
 * sure a user exists, reveals the boxes and releases the held keys. An unknown name or a wrong
 * password ends the program, while a database error leaves the login open. Work queued from events
 * tests encerrado_, because it may run after encerra has asked the program to quit.
 */
#include "sistema/FrmSenha.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Atalhos.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "sistema/Usuarios.h"
#include "sistema/CaixaTexto.h"
#include "ui/patterns/FieldKit.h"
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <future>

namespace kelmo {

KELMO_FORM(FrmSenha);

FrmSenha::FrmSenha(AppContext &ctx, QWidget *parent) : FormBase(ctx, parent, QStringLiteral("FrmSenha"))
{
    setPassFunctionKeys(false);
    // Esc is handled in teclaFormulario, where it ends the whole program instead of just closing
    // this window.
    setEscCloses(false);
    // The boxes, at top 2295, lie below this height of 2280; timer1Tick later raises it to 2640.
    setSizeTwips(7500, 2280);
    setCentreOffset(-800);

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    place(image1_, 0, 0, 7500, 2250);
    // The picture is drawn on a thread of its own while the boxes are made and the
    // start-up runs.
    std::future<QImage> desenho = std::async(std::launch::async, [largura = tw(7500), altura = tw(2250)] {
        // A QImage is used because a QPixmap belongs to the GUI thread. The sizes are worked out
        // before the thread starts and copied into it.
        return imagemKelmo(largura, altura, QStringLiteral("Controle de Acessos - Controle Financeiro"));
    });

    lblNome_ = new QLabel(QStringLiteral("Nome:"), this);
    lblNome_->setObjectName(QStringLiteral("lblNome"));
    place(lblNome_, 120, 2310, 600, 285);
    txtNome_ = new QLineEdit(this);
    txtNome_->setObjectName(QStringLiteral("txtNome"));
    limitaDigitacao(txtNome_, 30);
    place(txtNome_, 720, 2295, 3615, 300);
    lblSenha_ = new QLabel(QStringLiteral("Senha:"), this);
    lblSenha_->setObjectName(QStringLiteral("lblSenha"));
    place(lblSenha_, 4560, 2310, 660, 285);
    txtSenha_ = new QLineEdit(this);
    txtSenha_->setObjectName(QStringLiteral("txtSenha"));
    limitaDigitacao(txtSenha_, 6);
    txtSenha_->setEchoMode(QLineEdit::Password);
    place(txtSenha_, 5220, 2295, 1320, 300);
    setTabOrder(txtNome_, txtSenha_);
    for (QWidget *w : {static_cast<QWidget *>(lblNome_), static_cast<QWidget *>(txtNome_),
                       static_cast<QWidget *>(lblSenha_), static_cast<QWidget *>(txtSenha_)})
        w->hide();
    corFoco(txtNome_);
    corFoco(txtSenha_);
    // Without tracking, moves arrive only while a mouse button is held, and the hint would not
    // appear.
    txtNome_->setMouseTracking(true);
    txtSenha_->setMouseTracking(true);

    // The floating hint stands in a small window of its own, so the window's
    // lower edge, just below the boxes, does not cut it.
    flut_ = new QLabel(this, Qt::ToolTip);
    flut_->setObjectName(QStringLiteral("Flut"));
    flut_->setAutoFillBackground(true);
    flut_->setFrameShape(QFrame::Box);
    flut_->setPalette(QPalette(QColor(255, 255, 225)));
    flut_->hide();

    connect(txtNome_, &QLineEdit::textChanged, this, [this] { aplicaNomeProprio(txtNome_); });
    connect(txtSenha_, &QLineEdit::textChanged, this, [this] { aplicaNomeProprio(txtNome_); });

    // Start-up; a failure ends the program with its message before the login shows.
    DbStatus st = InicializaSistema(ctx);
    // Waits for the drawing if it is not done yet, then turns it into a pixmap here, on the GUI
    // thread.
    image1_->setPixmap(QPixmap::fromImage(desenho.get()));
    if (!st.ok()) {
        // A start-up that failed early may not have set the title, and the error message needs
        // one.
        if (ctx.st.MsgTitulo.isEmpty())
            ctx.st.MsgTitulo = QString::fromUtf8(TituloPadrao);
        mostraErro(ctx, st);
        encerra();
        return;
    }
    // What is typed over the opening picture waits for the row; Esc ends at once.
    retidas_ = std::make_unique<TeclasRetidas>(this, [](const QKeyEvent *k) { return k->key() == Qt::Key_Escape; });
    timer1_.setSingleShot(true);
    timer1_.setInterval(3000);
    connect(&timer1_, &QTimer::timeout, this, &FrmSenha::timer1Tick);
    timer1_.start();
}

void FrmSenha::encerra()
{
    // Set before quitting, so that calls already queued stop at their first test.
    encerrado_ = true;
    timer1_.stop();
    ctx().nav().quit();
}

void FrmSenha::timer1Tick()
{
    timer1_.stop();
    if (encerrado_)
        return;
    // First start: nobody can log in until the first user exists.
    if (semUsuarios(ctx())) {
        ctx().nav().showModal(QStringLiteral("FrmPrimeiroUsuario"));
        // Asked again because the dialog can be closed without storing anybody; the program then
        // ends.
        if (semUsuarios(ctx())) {
            encerra();
            return;
        }
    }
    for (QWidget *w : {static_cast<QWidget *>(lblNome_), static_cast<QWidget *>(txtNome_),
                       static_cast<QWidget *>(lblSenha_), static_cast<QWidget *>(txtSenha_)})
        w->show();
    setFixedHeight(tw(2640));
    activateWindow();
    txtNome_->setFocus();
    // What was typed meanwhile comes once the window has the keyboard (its coming
    // selects nothing typed then), or a moment later where it never does.
    if (isActiveWindow()) {
        retidas_.reset();
        return;
    }
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (isActiveWindow())
            retidas_.reset();
    });
    // Both ways may come to pass; resetting an empty pointer does nothing, so the order does not
    // matter.
    adia(this, [this] { retidas_.reset(); }, 500);
}

bool FrmSenha::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed)
        return false;
    if (ev->key() == Qt::Key_Escape) {
        encerra();
        return true;
    }
    if ((ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) && txtSenha_->hasFocus()) {
        senhaEnter();
        return true;
    }
    return false;
}

bool FrmSenha::eventFilter(QObject *obj, QEvent *ev)
{
    // Handled after the focus change is over, since nomeSaiu may move the focus or show a message.
    if (obj == txtNome_ && saiuDentro(ev))
        depois([this] { nomeSaiu(); });
    if (obj == txtSenha_ && ev->type() == QEvent::FocusIn && txtNome_->text().isEmpty())
        depois([this] { if (!encerrado_) txtNome_->setFocus(); });
    if (ev->type() == QEvent::MouseMove && (obj == txtNome_ || obj == txtSenha_))
        movimentoSobre(static_cast<QLineEdit *>(obj), static_cast<QMouseEvent *>(ev)->position().toPoint());
    return FormBase::eventFilter(obj, ev);
}

void FrmSenha::nomeSaiu()
{
    // The name box is hidden until the timer fires, and leaving it before then must not count.
    if (encerrado_ || !isVisible() || !txtNome_->isVisible())
        return;
    if (txtNome_->text().isEmpty()) {
        txtNome_->setFocus();
        return;
    }
    bool erro = false;
    // A failed lookup is not an unknown name: the user stays at the login and can try again.
    if (buscaUsuario(ctx(), txtNome_->text(), &erro) || erro)
        return;
    msg(ctx(), 64, QStringLiteral("Nome de usuário inexistente."));
    encerra();
}

void FrmSenha::senhaEnter()
{
    if (encerrado_ || txtSenha_->text().isEmpty())
        return;
    const ResultadoLogin r = confereLogin(ctx(), txtNome_->text(), txtSenha_->text());
    // The password could not be compared, so this does not count as a wrong one.
    if (r.tipo == ResultadoLogin::Erro)
        return;
    if (r.tipo != ResultadoLogin::Aceito) {
        msg(ctx(), 64, QStringLiteral("Senha incorreta."));
        encerra();
        return;
    }
    // A level without a menu leaves the login as it is, with no message.
    if (r.menu.isEmpty())
        return;
    registraLogin(ctx(), txtNome_->text(), QString::number(r.nivel.toInt()));
    // The menu is shown before this window closes, so the program is not left without a window in
    // between.
    ctx().nav().showMain(r.menu);
    close();
}

void FrmSenha::movimentoSobre(QLineEdit *box, const QPoint &pos)
{
    // Counting from 0, five moves pass and the sixth shows the hint. The count then goes beyond 5,
    // so a hidden hint stays away until mouseMoveEvent sets it back to 0.
    if (flut_->isHidden() && movimentos_ == 5) {
        flut_->setText(box == txtNome_ ? QStringLiteral(" Digite seu nome aqui ")
                                       : QStringLiteral(" Digite sua senha aqui "));
        flut_->adjustSize();
        flut_->move(mapToGlobal(QPoint(box->x() + pos.x() - tw(50), box->y() + pos.y() + tw(150))));
        flut_->show();
    }
    ++movimentos_;
}

void FrmSenha::mouseMoveEvent(QMouseEvent *ev)
{
    // The mouse is over the window itself and not a box, so the hint goes and the count starts
    // again.
    flut_->hide();
    movimentos_ = 0;
    FormBase::mouseMoveEvent(ev);
}

} // namespace kelmo
