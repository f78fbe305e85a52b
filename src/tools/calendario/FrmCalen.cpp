/*
 * Builds the month picker and turns clicks, list choices and keys into changes of cal_, which
 * holds the date while the widgets only draw it. A change of month or year goes to cal_ first and
 * then to mostra(), which sets the lists and refills the day labels; a new day in the same month
 * needs only desenhaSelecao(). The line edit txtDia_ stands for the grid's focus: arrow keys move
 * the date only while it has the focus, and the selection is highlighted only then. Confirming
 * stores the date text in the context before the dialog is accepted.
 */
#include "tools/calendario/FrmCalen.h"
#include "core/AppContext.h"
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

namespace {
// In the units of place(). The last column starts at 180 + 6 * 300 = 1980 and ends at 2235, inside
// the width of 2430; the sixth row ends at 1080 + 5 * 300 + 210 = 2790, above the buttons at 2910.
constexpr int kGradeLeft = 180, kGradeTop = 1080, kPasso = 300, kCelulaW = 255, kCelulaH = 210;
// Property in which each day label keeps its unselected colour: mostra() writes it,
// desenhaSelecao() reads it to undo the highlight.
const char *const kCor = "corNormal";

void pinta(QWidget *w, QPalette::ColorRole papel, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(papel, c);
    w->setPalette(p);
}
} // namespace

FrmCalen::FrmCalen(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmCalen"), QStringLiteral("Calendário"))
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setPassFunctionKeys(false);
    setEnterMovesOn(false);
    setSizeTwips(2430, 3330);
    setAutoFillBackground(true);
    pinta(this, QPalette::Window, QColor(224, 224, 224));

    // TxtDia holds the keyboard focus for the grid; it sits outside the visible area.
    txtDia_ = new QLineEdit(this);
    txtDia_->setObjectName(QStringLiteral("TxtDia"));
    place(txtDia_, 0, 20000, 300, 285);

    lblDiaSemana_ = new QLabel(this);
    lblDiaSemana_->setObjectName(QStringLiteral("LblDiaSemana"));
    lblDiaSemana_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblDiaSemana_->font();
    bold.setBold(true);
    lblDiaSemana_->setFont(bold);
    place(lblDiaSemana_, 900, 60, 1410, 240);

    cmbMes_ = new QComboBox(this);
    cmbMes_->setObjectName(QStringLiteral("CmbMes"));
    for (int m = 1; m <= 12; ++m)
        cmbMes_->addItem(Calendario::nomeMes(m));
    place(cmbMes_, 60, 360, 1365, 330);
    cmbAno_ = new QComboBox(this);
    cmbAno_->setObjectName(QStringLiteral("CmbAno"));
    for (int a = Calendario::AnoMinimo; a <= Calendario::AnoMaximo; ++a)
        cmbAno_->addItem(QString::number(a));
    place(cmbAno_, 1470, 360, 900, 330);
    // List positions count from 0: position 0 is January, and in the year list position 125 is
    // 1900 + 125 = 2025.
    connect(cmbMes_, &QComboBox::activated, this, [this](int i) { cal_.escolheMes(i + 1); mostra(); });
    connect(cmbAno_, &QComboBox::activated, this, [this](int i) {
        cal_.escolheAno(Calendario::AnoMinimo + i);
        mostra();
    });

    const char *cab[] = {"LblDom", "LblSeg", "LblTer", "LblQua", "LblQui", "LblSex", "LblSab"};
    const char *letras = "DSTQQSS";
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(QString(QChar::fromLatin1(letras[c])), this);
        l->setObjectName(QString::fromLatin1(cab[c]));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        pinta(l, QPalette::Window, QColor(128, 128, 128));
        pinta(l, QPalette::WindowText, Qt::white);
        l->setFont(bold);
        place(l, kGradeLeft + c * kPasso, kGradeTop - kPasso, kCelulaW, kCelulaH);
    }

    foco_ = new QFrame(this);
    foco_->setObjectName(QStringLiteral("Foco"));
    foco_->setAutoFillBackground(true);
    // Taller than a day label (255 against 210) and 20 higher, so it shows above and below the
    // number it marks.
    place(foco_, kGradeLeft, kGradeTop - 20, kCelulaW, kCelulaW);

    for (int i = 0; i < Calendario::Celulas; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblDia%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        // Cell 16 falls in column 16 % 7 = 2 and row 16 / 7 = 2, so at 780, 1680. The labels paint
        // no background of their own, which lets foco_ show through from beneath.
        place(l, kGradeLeft + (i % 7) * kPasso, kGradeTop + (i / 7) * kPasso, kCelulaW, kCelulaH);
        l->hide();
        lblDia_[i] = l;
    }

    struct Botao { const char *nome, *figura, *dica; std::function<void()> acao; };
    const Botao botoes[] = {
        {"CmdLeftAno", "«", "Ano Anterior", [this] { cal_.mudaAno(-1); mostra(); }},
        {"CmdLeftMes", "‹", "Mês Anterior", [this] { cal_.mudaMes(-1); mostra(); }},
        {"CmdData", "●", "Hoje", [this] {
             if (cal_.data() != this->ctx().today())
                 mostraData(this->ctx().today());
         }},
        {"CmdRightMes", "›", "Próximo Mês", [this] { cal_.mudaMes(1); mostra(); }},
        {"CmdRightAno", "»", "Próximo Ano", [this] { cal_.mudaAno(1); mostra(); }},
    };
    int x = 90;
    for (const Botao &b : botoes) {
        auto *t = new QToolButton(this);
        t->setObjectName(QString::fromLatin1(b.nome));
        t->setText(QString::fromUtf8(b.figura));
        t->setToolTip(QString::fromUtf8(b.dica));
        t->setFont(bold);
        // The buttons never keep the focus: pressing one gives it back to the grid.
        t->setFocusPolicy(Qt::NoFocus);
        place(t, x, 2910, 420, 330);
        // pressed comes before clicked, so the grid already has the focus when the action redraws
        // the selection.
        connect(t, &QToolButton::pressed, txtDia_, qOverload<>(&QWidget::setFocus));
        connect(t, &QToolButton::clicked, this, b.acao);
        x += 450;
    }

    setTabOrder(txtDia_, cmbMes_);
    setTabOrder(cmbMes_, cmbAno_);
    mostraData(ctx.today());
    txtDia_->setFocus();
}

bool FrmCalen::gradeComFoco() const
{
    return txtDia_->hasFocus();
}

void FrmCalen::mostraData(const QDate &d)
{
    cal_.mostraData(d);
    mostra();
}

void FrmCalen::mostra()
{
    // Selections made here are not a user's choice: `activated` does not fire.
    cmbMes_->setCurrentIndex(cal_.mes() - 1);
    cmbAno_->setCurrentIndex(cal_.ano() - Calendario::AnoMinimo);
    // The month shown before may have used cells that this one leaves empty.
    for (QLabel *l : lblDia_)
        l->hide();
    for (int d = 1; d <= cal_.ultimoDia(); ++d) {
        // In a month that starts on Saturday (7), day 1 goes to cell 1 + 7 - 2 = 6, the end of the
        // first row, and day 2 to cell 7, the Sunday below. The highest cell is 31 + 7 - 2 = 36,
        // within the 42 labels.
        const int c = cal_.celulaDoDia(d);
        QLabel *l = lblDia_[c];
        l->setText(QString::number(d));
        const QColor cor = c % 7 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0);
        l->setProperty(kCor, cor);
        pinta(l, QPalette::WindowText, cor);
        l->show();
    }
    // Each label in use has just received its own colour, so there is no earlier mark to undo.
    diaMarcado_ = 0;
    selecionaDia(cal_.dia());
}

void FrmCalen::selecionaDia(int dia)
{
    cal_.selecionaDia(dia);
    desenhaSelecao();
}

void FrmCalen::desenhaSelecao()
{
    // 0 means no day is marked. The upper limit keeps out a day the shown month lacks, such as 31
    // in a month of 30 days.
    if (diaMarcado_ > 0 && diaMarcado_ <= cal_.ultimoDia()) {
        QLabel *antes = lblDia_[cal_.celulaDoDia(diaMarcado_)];
        pinta(antes, QPalette::WindowText, antes->property(kCor).value<QColor>());
    }
    diaMarcado_ = cal_.dia();
    QLabel *l = lblDia_[cal_.celulaDoDia(diaMarcado_)];
    const bool foco = gradeComFoco();
    const QPalette sys = QApplication::palette();
    pinta(l, QPalette::WindowText, foco ? sys.color(QPalette::HighlightedText) : l->property(kCor).value<QColor>());
    pinta(foco_, QPalette::Window, foco ? sys.color(QPalette::Highlight) : sys.color(QPalette::Base));
    // The frame follows the label's position and goes beneath its siblings; on top it would cover
    // the number.
    foco_->move(l->x(), l->y() - tw(20));
    foco_->lower();
    lblDiaSemana_->setText(cal_.diaSemana());
}

void FrmCalen::escolhe()
{
    ctx().st.DataCalendario = cal_.texto();
    accept();
}

// Returning true consumes the key. Esc, Enter and the page keys work wherever the focus is, the
// lists included; the arrows act only on the grid.
bool FrmCalen::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed)
        return false;
    const int k = ev->key();
    // Other modifier bits are dropped because some platforms flag arrow keys as keypad keys, and
    // the exact comparisons below would then fail.
    const Qt::KeyboardModifiers mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (k) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Return: case Qt::Key_Enter: escolhe(); return true;
    case Qt::Key_PageUp: cal_.mudaAno(1); mostra(); return true;
    case Qt::Key_PageDown: cal_.mudaAno(-1); mostra(); return true;
    default: break;
    }
    if (!gradeComFoco())
        return false;
    const bool seta = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
    if (seta) {
        const bool volta = k == Qt::Key_Up || k == Qt::Key_Left;
        if (mods == Qt::NoModifier) {
            using D = Calendario::Direcao;
            cal_.moveSelecao(k == Qt::Key_Up ? D::Cima : k == Qt::Key_Down ? D::Baixo
                             : k == Qt::Key_Left ? D::Esquerda : D::Direita);
            desenhaSelecao();
        } else if (mods == Qt::ControlModifier) {
            // Ctrl with an arrow steps a month and Ctrl+Alt a year, Up and Left going back. Any
            // other combination, such as Shift with an arrow, is consumed without effect.
            cal_.mudaMes(volta ? -1 : 1);
            mostra();
        } else if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
            cal_.mudaAno(volta ? -1 : 1);
            mostra();
        }
        return true;
    }
    // Nothing else acts on the grid; Tab still moves to the lists.
    return k != Qt::Key_Tab && k != Qt::Key_Backtab;
}

bool FrmCalen::eventFilter(QObject *obj, QEvent *ev)
{
    // Gaining or losing the focus changes only the colours of the selected day, not the date. The
    // event still goes on to the base class.
    if (obj == txtDia_ && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)) {
        diaMarcado_ = cal_.dia();
        desenhaSelecao();
    }
    for (int i = 0; i < Calendario::Celulas; ++i) {
        if (obj != lblDia_[i])
            continue;
        if (ev->type() == QEvent::MouseButtonPress) {
            // The focus comes first so that the selection is drawn highlighted. A hidden label
            // gets no mouse events, so cell i holds a real day here.
            txtDia_->setFocus();
            selecionaDia(cal_.diaDaCelula(i));
            return true;
        }
        if (ev->type() == QEvent::MouseButtonDblClick) {
            // The first press of the double click has already selected this day.
            escolhe();
            return true;
        }
    }
    return FormBase::eventFilter(obj, ev);
}

void FrmCalen::done(int r)
{
    // Let the caller's window repaint before the caller goes on.
    hide();
    // User input stays queued meanwhile, so no key or click is handled between hiding the form and
    // ending it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FormBase::done(r);
}

KELMO_FORM(FrmCalen);

} // namespace kelmo
