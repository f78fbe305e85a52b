/*
 * Picks the window a new one can stand on without being destroyed along with it. Windows that
 * close by themselves carry a dynamic property, set by marcaFechadaPeloPrograma() directly or
 * through the JanelaDoPrograma constructor, and janelaParaNova() tests for it while walking down
 * the parent chain.
 */
#include "ui/JanelaDeCima.h"
#include <QApplication>
#include <QVariant>

namespace kelmo {

namespace {

constexpr char kFechadaPeloPrograma[] = "kelmoFechadaPeloPrograma";

// The window `janela` stands on: its parent's window, or none.
QWidget *abaixoDe(const QWidget *janela)
{
    QWidget *pai = janela->parentWidget();
    return pai ? pai->window() : nullptr;
}

} // namespace

void marcaFechadaPeloPrograma(QWidget *janela)
{
    if (janela)
        janela->setProperty(kFechadaPeloPrograma, true);
}

bool fechadaPeloPrograma(const QWidget *janela)
{
    if (!janela)
        return false;
    switch (janela->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
        return true;
    default:
        return janela->property(kFechadaPeloPrograma).toBool();
    }
}

JanelaDoPrograma::JanelaDoPrograma(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    marcaFechadaPeloPrograma(this);
}

QWidget *janelaParaNova(const QObject *form)
{
    QWidget *janela = QApplication::activeModalWidget();
    if (!janela && form && form->isWidgetType())
        janela = static_cast<const QWidget *>(form)->window();
    if (!janela)
        janela = QApplication::activeWindow();
    if (janela)
        janela = janela->window();
    // Repeats until the window is visible and nothing in its chain closes by itself. For a dialog
    // on a wait window on a main form, vai ends as the wait window and the main form is taken; if
    // that is hidden, the next turn goes on to its parent.
    while (janela) {
        // The lowest window of the chain that closes by itself takes all above it along.
        QWidget *vai = nullptr;
        for (QWidget *j = janela; j; j = abaixoDe(j))
            if (fechadaPeloPrograma(j))
                vai = j;
        if (vai)
            janela = abaixoDe(vai);
        else if (!janela->isVisible())
            janela = abaixoDe(janela);
        else
            break;
    }
    return janela;
}

} // namespace kelmo
