#include "ui/GuiMessageService.h"
#include "core/Adiamento.h"
#include "ui/JanelaDeCima.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kelmo {

int GuiMessageService::show(const QString &text, int style, const QString &title)
{
    // What was typed while an answer was late, and is still queued, never answers it.
    descartaEntradaDaEspera();
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    // Over the window on top, never one the program closes by itself (its end would
    // take the box along).
    QWidget *janela = janelaParaNova();
    const QPointer<QWidget> dona(janela);
    QMessageBox box(janela);
    box.setWindowTitle(title);
    box.setText(shown);
    switch (style & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const int buttons = style & 0x7;
    const bool secondDefault = (style & 0x300) == 256;
    struct B { QPushButton *b; int answer; };
    QList<B> list;
    auto add = [&](const QString &label, QMessageBox::ButtonRole role, int answer) {
        list.append({box.addButton(label, role), answer});
    };
    switch (buttons) {
    case 1: add(QStringLiteral("OK"), QMessageBox::AcceptRole, Resp::Ok); add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, Resp::Cancel); break;
    case 2: add(QStringLiteral("&Anular"), QMessageBox::RejectRole, Resp::Abort); add(QStringLiteral("&Repetir"), QMessageBox::AcceptRole, Resp::Retry); add(QStringLiteral("&Ignorar"), QMessageBox::AcceptRole, Resp::Ignore); break;
    case 3: add(QStringLiteral("&Sim"), QMessageBox::YesRole, Resp::Yes); add(QStringLiteral("&Não"), QMessageBox::NoRole, Resp::No); add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, Resp::Cancel); break;
    case 4: add(QStringLiteral("&Sim"), QMessageBox::YesRole, Resp::Yes); add(QStringLiteral("&Não"), QMessageBox::NoRole, Resp::No); break;
    case 5: add(QStringLiteral("&Repetir"), QMessageBox::AcceptRole, Resp::Retry); add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, Resp::Cancel); break;
    default: add(QStringLiteral("OK"), QMessageBox::AcceptRole, Resp::Ok); break;
    }
    box.setDefaultButton(list[secondDefault && list.size() > 1 ? 1 : 0].b);
    // Esc answers Cancel where there is one, else the single OK, else nothing.
    for (const B &b : list)
        if (b.answer == Resp::Cancel || (list.size() == 1))
            box.setEscapeButton(b.b);
    box.exec();
    // The window that asked takes the keyboard back, however the box was closed.
    devolveTeclado(dona);
    QAbstractButton *clicked = box.clickedButton();
    for (const B &b : list)
        if (b.b == clicked)
            return b.answer;
    return buttons == 4 ? Resp::No : Resp::Cancel;
}

void devolveTeclado(QWidget *dona)
{
    if (!dona || !dona->isVisible())
        return;
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != dona)
        return;
    QApplication::setActiveWindow(dona);
    dona->activateWindow();
}

void GuiMessageService::beep() { QApplication::beep(); }

} // namespace kelmo
