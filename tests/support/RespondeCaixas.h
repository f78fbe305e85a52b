#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace kelmo::test {

// The program's own windows (GuiMessageService's boxes, QtNavigator's forms) met as the
// clerk meets them, each as it shows, from its own event loop: a message box has its
// words and the window it stands over noted, `aoMostrar` run (when set) and then its
// button pressed: the one whose label (without '&') is the next answer queued, else its
// default button. A window named in `aoAbrir` runs what is set for it, then is closed
// (rejected) unless that closed it already.
class RespondeCaixas : public QObject {
public:
    struct Caixa {
        QString texto;
        QString sobre; // the object name of the window it stands over; empty: none
    };
    RespondeCaixas() { qApp->installEventFilter(this); }
    ~RespondeCaixas() override { qApp->removeEventFilter(this); }
    RespondeCaixas(const RespondeCaixas &) = delete;
    RespondeCaixas &operator=(const RespondeCaixas &) = delete;

    void responde(const QString &botao) { botoes_ << botao; }
    QStringList textos() const
    {
        QStringList l;
        for (const Caixa &c : caixas)
            l << c.texto;
        return l;
    }

    QList<Caixa> caixas;
    // The windows seen shown, by object name, in order.
    QStringList abertas;
    std::function<void(QMessageBox *)> aoMostrar;
    QHash<QString, std::function<void(QDialog *)>> aoAbrir;

protected:
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (ev->type() != QEvent::Show || !o->isWidgetType() || !static_cast<QWidget *>(o)->isWindow())
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(o)) {
            const QWidget *pai = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            caixas.append({box->text(), pai ? pai->objectName() : QString()});
            const QString botao = botoes_.isEmpty() ? QString() : botoes_.takeFirst();
            const QPointer<QMessageBox> b(box);
            QTimer::singleShot(0, box, [this, b, botao] {
                if (aoMostrar && b)
                    aoMostrar(b);
                // A turn of the box's loop later: what that posted has run.
                QTimer::singleShot(0, b, [b, botao] {
                    if (b)
                        pressiona(b, botao);
                });
            });
            return false;
        }
        auto *janela = qobject_cast<QDialog *>(o);
        if (!janela)
            return false;
        abertas << janela->objectName();
        if (const auto passo = aoAbrir.value(janela->objectName())) {
            const QPointer<QDialog> j(janela);
            QTimer::singleShot(0, janela, [j, passo] {
                if (j)
                    passo(j);
                if (j && j->isVisible())
                    j->reject();
            });
        }
        return false;
    }

private:
    static void pressiona(QMessageBox *box, const QString &botao)
    {
        QAbstractButton *escolhido = box->defaultButton();
        for (QAbstractButton *b : box->buttons())
            if (!botao.isEmpty() && b->text().remove(u'&') == botao)
                escolhido = b;
        if (escolhido)
            escolhido->click();
        else
            box->reject();
    }
    QStringList botoes_;
};

} // namespace kelmo::test
