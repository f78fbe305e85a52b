/*
 * Draws and drives the calculator window: hand-painted keys, a display label and a help panel on
 * scientific notation. A mouse click or a mapped keyboard key ends in roda, which runs the
 * operation stored for that key on the session's MotorCalculadora and then copies the engine's
 * display text back to the window. The engine outlives the window, so the constructor plugs in its
 * message callback and the destructor takes it out again. Exit mode, held in the engine, turns the
 * C key into Sair, and releasing that key or Esc then closes the window.
 */
#include "tools/calculadora/FrmCalc.h"
#include "core/AppContext.h"
#include "tools/calculadora/MotorCalculadora.h"
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace kelmo {

namespace {
const QColor kFace(212, 208, 200);
const QColor kAzul(0, 0, 192);
const QColor kVermelho(255, 0, 0);
const QColor kAzulEscuro(0, 0, 128);
const QColor kVerde(0, 128, 0);

QFont tahoma(double pt, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// Converts twips to pixels at 15 to the pixel, rounded to the nearest: 10 and 20 both give 1, 25
// gives 2.
int px(int twips) { return qRound(twips / 15.0); }

// The help panel: white, with the raised frame once it has had the focus.
class PainelAjuda : public QWidget {
public:
    std::function<void()> aoReceberFoco;
    explicit PainelAjuda(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }
    void setMoldura(bool on) { moldura_ = on; update(); }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (moldura_)
            desenhaRelevo(p, size(), 1);
    }
    void focusInEvent(QFocusEvent *ev) override
    {
        QWidget::focusInEvent(ev);
        setMoldura(true);
        if (aoReceberFoco)
            aoReceberFoco();
    }
private:
    bool moldura_ = false;
};
} // namespace

void desenhaRelevo(QPainter &p, const QSize &tamanho, int aparencia)
{
    // The size goes back to twips so that the edge offsets can be given in twips and rounded by
    // px. A key 33 pixels wide has W = 495: W - 10 lands on pixel 32, its last column, and W - 25
    // on pixel 31, just inside it.
    const int W = tamanho.width() * 15, H = tamanho.height() * 15;
    const bool alto = aparencia != 2;
    const QColor contornoAlto(alto ? 255 : 0, alto ? 255 : 0, alto ? 255 : 0);
    const QColor internoAlto = alto ? QColor(220, 220, 220) : QColor(128, 128, 128);
    const QColor internoBaixo = alto ? QColor(128, 128, 128) : QColor(220, 220, 220);
    const QColor contornoBaixo = alto ? QColor(0, 0, 0) : QColor(255, 255, 255);
    auto linha = [&p](const QColor &c, int x1, int y1, int x2, int y2) {
        p.setPen(c);
        p.drawLine(px(x1), px(y1), px(x2), px(y2));
    };
    linha(contornoAlto, 0, 0, W - 10, 0);
    linha(contornoAlto, 0, 0, 0, H - 10);
    linha(internoAlto, 10, 10, W - 10, 10);
    linha(internoAlto, 10, 10, 10, H - 20);
    linha(internoBaixo, 10, H - 25, W - 25, H - 25);
    linha(internoBaixo, W - 25, 10, W - 25, H - 20);
    linha(contornoBaixo, 0, H - 10, W - 10, H - 10);
    linha(contornoBaixo, W - 10, 0, W - 10, H);
}

// ---------------------------------------------------------------- TeclaCalc

TeclaCalc::TeclaCalc(const QString &nome, const QString &rotulo, const QColor &cor, QWidget *parent)
    : QWidget(parent), cor_(cor)
{
    setObjectName(nome);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(tahoma(9, true));
    setRotulo(rotulo);
    setAparencia(1);
}

void TeclaCalc::setAparencia(int aparencia)
{
    aparencia_ = aparencia;
    setProperty("aparencia", aparencia);
    update();
}

void TeclaCalc::setRotulo(const QString &rotulo)
{
    rotulo_ = rotulo;
    // FrmCalc::atualizaVisor reads this property back to see whether the label of C must change,
    // so it has to follow rotulo_.
    setProperty("rotulo", rotulo);
    update();
}

void TeclaCalc::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kFace);
    desenhaRelevo(p, size(), aparencia_);
    const QFontMetrics fm(font());
    const int lw = fm.horizontalAdvance(rotulo_), lh = fm.height();
    int x = (width() - lw) / 2, y = (height() - lh) / 2;
    // A pressed key shifts its label one pixel right and one down, since px(20) and px(10) both
    // round to 1, so the label seems to sink with the frame.
    if (aparencia_ == 2) {
        x += px(20);
        y += px(10);
    }
    p.setPen(cor_);
    p.drawText(QRect(x, y, lw, lh), Qt::AlignLeft | Qt::AlignVCenter, rotulo_);
}

bool TeclaCalc::dentro(const QPoint &p) const
{
    return p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
}

void TeclaCalc::mousePressEvent(QMouseEvent *)
{
    setAparencia(2);
    emit pressionada();
}

void TeclaCalc::mouseMoveEvent(QMouseEvent *ev)
{
    // The key follows the pointer only while the left button alone is held. No signal goes out
    // here, so clicada depends only on where the release happens.
    if (ev->buttons() == Qt::LeftButton)
        setAparencia(dentro(ev->position().toPoint()) ? 2 : 1);
}

void TeclaCalc::mouseReleaseEvent(QMouseEvent *ev)
{
    // solta must go out before the click test: in exit mode its handler on the C key closes the
    // window, and the isVisible check then keeps clicada from running an operation on a closed
    // window. solta is sent for a release anywhere, clicada only for the left button released on
    // the key.
    setAparencia(1);
    emit solta();
    if (ev->button() == Qt::LeftButton && dentro(ev->position().toPoint()) && window()->isVisible())
        emit clicada();
}

// ---------------------------------------------------------------- FrmCalc

FrmCalc::FrmCalc(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmCalc"), QStringLiteral("Calculadora")),
      m_(calculadoraDaSessao(ctx))
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPassFunctionKeys(false);
    // Esc and Enter have meanings of their own here, handled in teclaFormulario: Esc works the C
    // key and Enter the = key.
    setEscCloses(false);
    setEnterMovesOn(false);
    setSizeTwips(2760, 2670);
    setFont(tahoma(8.25, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFace);
    setPalette(pal);
    setAutoFillBackground(true);

    // Placed at top 20000 in a window 2670 high, the field stays out of sight. It holds the
    // keyboard focus, which the keys themselves refuse, and its text is never read in this class.
    txt_ = new QLineEdit(this);
    txt_->setObjectName(QStringLiteral("Txt"));
    place(txt_, 600, 20000, 75, 195);

    visor_ = new QLabel(this);
    visor_->setObjectName(QStringLiteral("Visor"));
    visor_->setAutoFillBackground(true);
    QPalette vp = visor_->palette();
    vp.setColor(QPalette::Window, Qt::white);
    vp.setColor(QPalette::WindowText, Qt::black);
    visor_->setPalette(vp);
    visor_->setFrameStyle(QFrame::Box | QFrame::Plain);
    visor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    visor_->setFont(tahoma(9.75, false));
    place(visor_, 60, 60, 2655, 315);

    lblAjuda_ = new QLabel(QStringLiteral("?"), this);
    lblAjuda_->setObjectName(QStringLiteral("LblAjuda"));
    QPalette ap = lblAjuda_->palette();
    ap.setColor(QPalette::WindowText, kVermelho);
    lblAjuda_->setPalette(ap);
    lblAjuda_->setCursor(Qt::PointingHandCursor);
    place(lblAjuda_, 120, 120, 90, 195);
    lblAjuda_->hide();

    // Keypad
    const int col[] = {60, 600, 1140, 1680, 2220};
    const int row[] = {540, 960, 1380, 1800, 2220};
    // Digits 1 to 9 fill three columns from the bottom up, with 0 below the 1. For 5, (5 - 1) % 3
    // = 1 picks column 600 and 3 - (5 - 1) / 3 = 2 picks row 1380.
    for (int d = 0; d <= 9; ++d) {
        const int left = d == 0 ? col[0] : col[(d - 1) % 3];
        const int top = d == 0 ? row[4] : row[3 - (d - 1) / 3];
        numeros_[d] = tecla(QStringLiteral("CmdNumero%1").arg(d), QString::number(d), false, left, top,
                            [this, d] { m_.digito(d); });
    }
    maisMenos_ = tecla(QStringLiteral("CmdMaisMenos"), QStringLiteral("+/-"), true, col[1], row[4],
                       [this] { m_.trocaSinal(); });
    decimal_ = tecla(QStringLiteral("CmdDecimal"), QStringLiteral(","), true, col[2], row[4],
                     [this] { m_.virgula(); });
    const char *ops[] = {"/", "*", "-", "+"};
    // The index is one below the engine's operator code, so the order of ops has to match the
    // enum: "/" at 0 calls operador(1), "+" at 3 calls operador(4). teclaFormulario relies on the
    // same order.
    for (int i = 0; i < 4; ++i)
        operadores_[i] = tecla(QStringLiteral("CmdOperador%1").arg(i), QString::fromLatin1(ops[i]), true, col[3],
                               row[i + 1], [this, i] { m_.operador(i + 1); });
    raiz_ = tecla(QStringLiteral("CmdRaiz"), QStringLiteral("Sqr"), false, col[4], row[1], [this] { m_.raiz(); });
    percento_ = tecla(QStringLiteral("CmdPercento"), QStringLiteral("%"), false, col[4], row[2],
                      [this] { m_.percento(); });
    // At 795 high the = key covers the last two rows: 1800 + 795 ends at 2595, as does 2220 + 375.
    retorna_ = tecla(QStringLiteral("CmdRetorna"), QStringLiteral("="), true, col[4], row[3],
                     [this] { m_.igual(); }, 495, 795);
    back_ = tecla(QStringLiteral("CmdBack"), QStringLiteral("Back"), true, col[1], row[0], [this] { m_.apaga(); },
                  1035);
    cancelEntry_ = tecla(QStringLiteral("CmdCancelEntry"), QStringLiteral("CE"), true, col[3], row[0],
                         [this] { m_.limpaEntrada(); });
    cancel_ = tecla(QStringLiteral("CmdCancel"), QStringLiteral("C"), true, col[4], row[0], [this] { m_.limpa(); });
    connect(cancel_, &TeclaCalc::solta, this, [this] {
        if (m_.modoSair())
            close();
    });

    // Help panel, over the keypad
    auto *painel = new PainelAjuda(this);
    picAjuda_ = painel;
    picAjuda_->setObjectName(QStringLiteral("PicAjuda"));
    place(picAjuda_, 60, 540, 2655, 2055);
    auto rotulo = [this](const char *nome, const QString &texto, const QColor &cor, const QFont &f) {
        auto *l = new QLabel(texto, picAjuda_);
        l->setObjectName(QString::fromLatin1(nome));
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, cor);
        l->setPalette(lp);
        l->setFont(f);
        return l;
    };
    const QFont negrito = tahoma(8.25, true);
    QFont normal = tahoma(8.25, false);
    // The wider stand-ins for Tahoma are narrowed so the panel's sentences keep to two lines.
    if (QFontInfo(normal).family() != u"Tahoma")
        normal.setStretch(88);
    QLabel *l1 = rotulo("Label1", QStringLiteral("O  resultado  deste  cálculo é  uma notação científica:"), Qt::black,
                        normal);
    l1->setWordWrap(true);
    place(l1, 80, 60, 2480, 375);
    lblBase_ = rotulo("LblBase", QStringLiteral("000000000"), kVerde, negrito);
    lblE_ = rotulo("LblE", QStringLiteral("e"), Qt::black, negrito);
    lblNota_ = rotulo("LblNota", QStringLiteral("-10"), kAzulEscuro, negrito);
    auto quadrado = [this](const char *nome, int left, int top, const QColor &cor) {
        auto *q = new QWidget(picAjuda_);
        q->setObjectName(QString::fromLatin1(nome));
        q->setAutoFillBackground(true);
        QPalette qp = q->palette();
        qp.setColor(QPalette::Window, cor);
        q->setPalette(qp);
        place(q, left, top, 135, 135);
    };
    quadrado("Shape1", 480, 900, kVerde);
    place(rotulo("Label3", QStringLiteral("X"), Qt::black, normal), 660, 855, 300, 225);
    quadrado("Shape2", 1800, 900, kAzulEscuro);
    place(rotulo("Label4", QStringLiteral("Y"), Qt::black, normal), 1980, 855, 300, 225);
    QLabel *l2 = rotulo("Label2", QStringLiteral("Multiplica-se  X  por  uma  potência de base 10 com expoente Y."),
                        Qt::black, normal);
    l2->setWordWrap(true);
    place(l2, 75, 1200, 2475, 375);
    lblBase2_ = rotulo("LblBase2", QStringLiteral("2,5"), kVerde, negrito);
    lblE2_ = rotulo("LblE2", QStringLiteral(". 10"), Qt::black, negrito);
    lblExp_ = rotulo("LblExp", QStringLiteral("2"), kAzulEscuro, tahoma(6.75, true));
    centraLinhas();
    // Splits the display at the e: "2,5e+20" gives mantissa "2,5" and exponent "+20", each shown
    // once in the numeral and once in the power of ten. The new texts change the label widths, so
    // the lines are centred again.
    preencheAjuda_ = [this] {
        const QString v = visor_->text();
        const int p = v.indexOf(u'e');
        lblBase_->setText(v.left(p));
        lblBase2_->setText(v.left(p));
        lblNota_->setText(v.mid(p + 1));
        lblExp_->setText(v.mid(p + 1));
        centraLinhas();
    };
    painel->aoReceberFoco = preencheAjuda_;
    picAjuda_->hide();


    m_.aviso = [this](const QString &titulo, const QString &texto) { aviso(titulo, texto); };
    // An operation left pending by an earlier window survives this call, which resets only the
    // display text and exit mode. atualizaVisor has to come after it to show the fresh "0,".
    m_.abre();
    levantaBotoes();
    atualizaVisor();
    txt_->setFocus();
}

FrmCalc::~FrmCalc()
{
    // The callback captures this window, but the engine lives on in the context. Without this
    // reset the next failure could call into a destroyed object.
    m_.aviso = nullptr;
}

// Creates a key, places it and files it twice: in teclas_, so that levantaBotoes can raise it, and
// in operacoes_, where roda looks up its operation.
TeclaCalc *FrmCalc::tecla(const QString &nome, const QString &rotulo, bool vermelha, int left, int top,
                          std::function<void()> operacao, int width, int height)
{
    auto *t = new TeclaCalc(nome, rotulo, vermelha ? kVermelho : kAzul, this);
    place(t, left, top, width, height);
    teclas_.append(t);
    operacoes_.insert(t, std::move(operacao));
    connect(t, &TeclaCalc::pressionada, this, [this] { txt_->setFocus(); });
    connect(t, &TeclaCalc::clicada, this, [this, t] { roda(t); });
    return t;
}

void FrmCalc::roda(TeclaCalc *t)
{
    // For a key that is not in the table, value returns an empty function, and calling that
    // throws, so t must come from tecla.
    operacoes_.value(t)();
    atualizaVisor();
}

void FrmCalc::executa(TeclaCalc *t)
{
    // The key stays drawn pressed after the operation; the key release in teclaFormulario raises
    // it, or aviso does if the operation fails.
    t->setAparencia(2);
    roda(t);
}

void FrmCalc::atualizaVisor()
{
    visor_->setText(m_.visor());
    lblAjuda_->setVisible(m_.visor().contains(u'e'));
    lblAjuda_->raise();
    const QString c = m_.modoSair() ? QStringLiteral("Sair") : QStringLiteral("C");
    // Changing the label also raises the key, so it is done only when the label differs. Doing it
    // on each refresh would lift C while its keyboard key is still held.
    if (cancel_->property("rotulo").toString() != c) {
        cancel_->setRotulo(c);
        cancel_->setAparencia(1);
    }
}

void FrmCalc::levantaBotoes()
{
    for (TeclaCalc *t : std::as_const(teclas_))
        t->setAparencia(1);
}

void FrmCalc::aviso(const QString &titulo, const QString &texto)
{
    // This runs in the middle of an engine operation, before roda refreshes the display. The keys
    // are raised now, since the release of the key may go to the message box and not reach this
    // window.
    levantaBotoes();
    atualizaVisor(); // the display as the operation left it when the message comes
    ctx().msgs().show(texto, 16, titulo);
}

void FrmCalc::mostraAjuda(bool visivel)
{
    if (visivel) {
        picAjuda_->show();
        picAjuda_->raise();
        static_cast<PainelAjuda *>(picAjuda_)->setMoldura(true);
        preencheAjuda_();
        picAjuda_->setFocus();
    } else {
        picAjuda_->hide();
        txt_->setFocus();
    }
}

void FrmCalc::centraLinhas()
{
    const int pw = picAjuda_->width();
    // The labels must first take the size of their new text, as each position below is summed from
    // their widths.
    for (QLabel *l : {lblBase_, lblE_, lblNota_, lblBase2_, lblE2_, lblExp_})
        l->adjustSize();
    const int b = (pw - (lblE_->width() + lblBase_->width() + lblNota_->width() + tw(30))) / 2;
    lblBase_->move(b, tw(550));
    lblE_->move(b + lblBase_->width() + tw(20), tw(550));
    lblNota_->move(b + lblBase_->width() + lblE_->width() + tw(20), tw(550));
    const int b2 = (pw - (lblE2_->width() + lblBase2_->width() + lblExp_->width() + tw(60))) / 2;
    lblBase2_->move(b2, tw(1702));
    lblE2_->move(b2 + lblBase2_->width() + tw(40), tw(1702));
    lblExp_->move(b2 + lblBase2_->width() + lblE2_->width() + tw(20), tw(1670));
}

// Turns key presses into calculator keys and uses releases to raise them. Each path returns true,
// even for a key with no meaning here. While the help panel is open only the press of Esc does
// anything, and it closes the panel.
bool FrmCalc::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    const int k = ev->key();
    if (!pressed) {
        if (picAjuda_->isVisible())
            return true;
        levantaBotoes();
        // Esc in exit mode works in two halves: the press runs limpa, which leaves exit mode on,
        // and the release closes the window here.
        if (k == Qt::Key_Escape && m_.modoSair())
            close();
        return true;
    }
    if (picAjuda_->isVisible()) {
        if (k == Qt::Key_Escape)
            mostraAjuda(false);
        return true;
    }
    // The keypad flag is left out of mods, so digits and Enter work alike on both parts of the
    // keyboard. It is tested apart for the operators and the decimal key, which without Shift
    // count only from the keypad.
    const Qt::KeyboardModifiers mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool keypad = ev->modifiers() & Qt::KeypadModifier;
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    TeclaCalc *t = nullptr;
    if (mods == Qt::NoModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            t = numeros_[k - Qt::Key_0];
        else if (enter)
            t = retorna_;
        else if (k == Qt::Key_Space)
            t = maisMenos_;
        else if (k == Qt::Key_Backspace)
            t = back_;
        else if (k == Qt::Key_Delete)
            t = cancelEntry_;
        else if (k == Qt::Key_Escape)
            t = cancel_;
        else if (keypad) {
            switch (k) {
            case Qt::Key_Slash: t = operadores_[0]; break;
            case Qt::Key_Asterisk: t = operadores_[1]; break;
            case Qt::Key_Minus: t = operadores_[2]; break;
            case Qt::Key_Plus: t = operadores_[3]; break;
            // The keypad's decimal key, whichever symbol the layout gives it.
            case Qt::Key_Comma: case Qt::Key_Period: t = decimal_; break;
            default: break;
            }
        }
    } else if (mods == Qt::ShiftModifier) {
        // The event may name the shifted symbol or the plain digit, so Shift+5 is accepted as well
        // as %, and Shift+8 as well as *.
        if (k == Qt::Key_Percent || k == Qt::Key_5)
            t = percento_;
        else if (enter)
            t = raiz_;
        else if (!keypad && (k == Qt::Key_Asterisk || k == Qt::Key_8))
            t = operadores_[1];
    } else if (mods == Qt::ControlModifier && k == Qt::Key_Control) {
        alternaModoSair();
        return true;
    }
    if (t)
        executa(t);
    return true;
}

void FrmCalc::alternaModoSair()
{
    m_.alternaModoSair();
    atualizaVisor();
    cancel_->setAparencia(1);
}

// A press on the help panel itself arrives here too, because plain widgets and labels ignore it
// and Qt hands it to the parent. Clicking the panel therefore closes it.
void FrmCalc::mousePressEvent(QMouseEvent *ev)
{
    if (picAjuda_->isVisible())
        mostraAjuda(false);
    FormBase::mousePressEvent(ev);
}

// Raising the keys and closing with Esc both depend on releases being passed on from here.
void FrmCalc::keyReleaseEvent(QKeyEvent *ev)
{
    teclaFormulario(ev, false);
}

bool FrmCalc::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == visor_ && ev->type() == QEvent::MouseButtonPress && picAjuda_->isVisible())
        mostraAjuda(false);
    if (obj == lblAjuda_ && ev->type() == QEvent::MouseButtonRelease)
        mostraAjuda(!picAjuda_->isVisible());
    return FormBase::eventFilter(obj, ev);
}

KELMO_FORM(FrmCalc);

} // namespace kelmo
