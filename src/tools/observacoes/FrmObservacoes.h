#pragma once
#include "ui/patterns/FormBase.h"

class QPushButton;

namespace kelmo {

class CaixaLinhas;

// The notes editor: one multi-line box for a member's notes or restrictions or an
// instructor's notes. The text goes in through `Observacoes` before the editor is
// shown and comes back in it however the editor is closed.
class FrmObservacoes : public FormBase {
    Q_OBJECT
    // The same text, for a caller that opens the editor by name through the navigator.
    Q_PROPERTY(QString Observacoes MEMBER Observacoes)
public:
    FrmObservacoes(AppContext &ctx, QWidget *parent);

    QString Observacoes;

signals:
    // The text as it was when the editor closed.
    void fechado(const QString &texto);

protected:
    void showEvent(QShowEvent *ev) override;
    void done(int r) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    CaixaLinhas *txt_ = nullptr;
    bool carregado_ = false;
};

// Opens the editor on `texto` with the caption `titulo` ("Observações",
// "Restrições") and returns the text it holds when it closes.
QString editaObservacoes(AppContext &ctx, const QString &texto, const QString &titulo);

} // namespace kelmo
