#include "ui/QtNavigator.h"
#include "core/AppContext.h"
#include "core/TableGateway.h"
#include "ui/JanelaDeCima.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace kelmo {

// The window shown for a form that this build does not have yet.
static QDialog *placeholder(const QString &form, QWidget *parent)
{
    auto *d = new QDialog(parent);
    d->setWindowTitle(form);
    auto *lay = new QVBoxLayout(d);
    auto *lbl = new QLabel(QStringLiteral("A tela \"%1\" ainda não está disponível nesta versão do sistema.").arg(form), d);
    lbl->setObjectName(QStringLiteral("LblAviso"));
    lbl->setWordWrap(true);
    lay->addWidget(lbl);
    auto *ok = new QPushButton(QStringLiteral("&Fechar"), d);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::reject);
    lay->addWidget(ok);
    d->setObjectName(form);
    d->resize(420, 120);
    return d;
}

int QtNavigator::showModal(const QString &form, const std::function<void(QWidget *)> &preset)
{
    QWidget *parent = janelaParaNova();
    QWidget *w = nullptr;
    if (const FormFactory *f = FormRegistry::instance().find(form))
        w = (*f)(ctx_, parent);
    else
        w = placeholder(form, parent);
    QPointer<QWidget> guard(w);
    open_.insert(form.toLower(), w);
    if (preset)
        preset(w);
    int result = 0;
    if (auto *d = qobject_cast<QDialog *>(w)) {
        result = d->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        while (guard && w->isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    open_.remove(form.toLower());
    if (guard)
        delete w;
    return result;
}

bool QtNavigator::isVisible(const QString &form) const
{
    const QPointer<QWidget> w = open_.value(form.toLower());
    return w && w->isVisible();
}

void QtNavigator::showMain(const QString &form)
{
    QWidget *w = nullptr;
    if (const FormFactory *f = FormRegistry::instance().find(form))
        w = (*f)(ctx_, nullptr);
    else
        w = placeholder(form, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    open_.insert(form.toLower(), w);
    w->show();
    // The program's main window takes the keyboard as it shows, also where a message
    // shown before it (at the start) left it with no window.
    w->activateWindow();
}

void QtNavigator::quit()
{
    // What the workstation still keeps of its saves is told, or kept for its next start.
    terminaGravacoes(ctx_);
    std::exit(0);
}

} // namespace kelmo
