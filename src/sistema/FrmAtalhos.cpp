/*
 * Shows a frameless box of five shortcuts and runs the chosen one. The constructor lays out two
 * columns of labels, showEvent puts the box near the screen's lower-right corner, and
 * teclaFormulario closes it before handing the key code to ExecutaAtalho.
 */
#include "sistema/FrmAtalhos.h"
#include "core/AppContext.h"
#include "core/Atalhos.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace kelmo {

KELMO_FORM(FrmAtalhos);

FrmAtalhos::FrmAtalhos(AppContext &ctx, QWidget *parent) : FormBase(ctx, parent, QStringLiteral("FrmAtalhos"))
{
    setPassFunctionKeys(false);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setSizeTwips(2310, 1935);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("FrmAtalhos { border: 1px solid black; }"));

    // Control array LblDesc: 0-4 the descriptions, 5-9 the key names.
    const char *desc[] = {"Calendário", "Calculadora", "Consulta Aluno", "Ponto Entrada", "Impressoras"};
    const char *teclas[] = {"F5", "F4", "F3", "F2", "F12"};
    // Row of each key name, so labels 5-9 can keep their own order: label 5 ("F5") goes to row 3,
    // at top 120 + 360 * 3 = 1200, beside "Ponto Entrada".
    const int linhaDaTecla[] = {3, 2, 1, 0, 4};
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    for (int i = 0; i < 10; ++i) {
        const bool tecla = i >= 5;
        const int linha = tecla ? linhaDaTecla[i - 5] : i;
        auto *l = new QLabel(QString::fromUtf8(tecla ? teclas[i - 5] : desc[i]), this);
        l->setObjectName(QStringLiteral("LblDesc_%1").arg(i));
        l->setFont(f);
        if (tecla) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::blue);
            l->setPalette(p);
        }
        place(l, tecla ? 120 : 600, 120 + 360 * linha, tecla ? 480 : 1650, 255);
    }
}

void FrmAtalhos::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (windowState() != Qt::WindowNoState)
        return;
    // Placed after the base class has handled the event, so this position stands. The whole screen
    // is measured, taskbar included, and the gap of 880 twips is kept below the frame.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.x() + g.width() - frameGeometry().width() - tw(210),
             g.y() + g.height() - frameGeometry().height() - tw(880));
    }
}

bool FrmAtalhos::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed || ev->isAutoRepeat())
        return false;
    const int code = codigoTecla(ev->key());
    switch (code) {
    case Tecla::F2:
    case Tecla::F3:
    case Tecla::F4:
    case Tecla::F5:
    case Tecla::F12:
        // The box closes first, so the tool never stands above it.
        reject();
        ExecutaAtalho(ctx(), QString::number(code));
        return true;
    default:
        // The remaining codes from F1 to F12 count as handled and do nothing; other keys go on to
        // their usual handling.
        return code >= Tecla::F1 && code <= Tecla::F12;
    }
}

} // namespace kelmo
