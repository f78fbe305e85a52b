#pragma once
#include "data/DbStatus.h"
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QLabel;
class QPushButton;

namespace kelmo {

// Over a list whose lines could not be read: the list shows, in itself, that it was
// not read (with the reason) and a "Ler novamente" button, so an emptied list is never
// taken for one with no lines. The caller says the failure once (its message box),
// empties the list and calls mostra(); the button calls `releia`, and the caller
// hides the mark with esconde() once a read works.
class AvisoNaoLida : public QWidget {
    Q_OBJECT
public:
    AvisoNaoLida(QAbstractItemView *lista, std::function<void()> releia);

    void mostra(const DbStatus &st);
    void esconde();
    bool ativo() const { return ativo_; }
    QLabel *texto() const { return texto_; }
    QPushButton *botao() const { return botao_; }

    // The words over the list.
    static QString textoDe(const DbStatus &st);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void ajusta();
    QAbstractItemView *lista_;
    QLabel *texto_;
    QPushButton *botao_;
    bool ativo_ = false;
};

} // namespace kelmo
