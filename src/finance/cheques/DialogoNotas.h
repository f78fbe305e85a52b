#pragma once
#include "ui/patterns/FormBase.h"
#include <QAbstractItemView>
#include <functional>

class QLabel;
class QListWidget;
class QToolButton;

namespace kelmo {

// What the receivable-note dialogs share: keys acting on release, Enter not moving
// on, the note list under a row of column headings, the totals under it and the
// button that goes back.
class DialogoNotas : public FormBase {
    Q_OBJECT
public:
    QListWidget *LstDados = nullptr;
    QToolButton *CmdVoltar = nullptr;

protected:
    DialogoNotas(AppContext &ctx, QWidget *parent, const QString &nome, int largura);

    // A caption in the list's font, one line high.
    QLabel *legenda(const QString &nome, const QString &texto, int left, int top, int width);
    // The headings of the open notes (code, due date, amount, interest, total, sale);
    // the total's heading is returned.
    QLabel *titulosAbertas();
    // A total under the list, right-aligned, "0,00" until filled.
    QLabel *total(const QString &nome, int left, int width);
    // The note list, `largura` wide.
    void criaLista(QAbstractItemView::SelectionMode modo, int largura);
    // The back button at `left`, closing the dialog.
    void criaVoltar(int left);
    // A double click or Enter on the list chooses.
    void escolheNaLista(std::function<void()> escolhe);
};

} // namespace kelmo
