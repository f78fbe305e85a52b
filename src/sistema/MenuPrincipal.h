#pragma once
#include "ui/patterns/FormBase.h"
#include <QPixmap>
#include <QTimer>

class QLabel;
class QMenu;
class QMenuBar;

namespace kelmo {

struct ComandoMenu;
struct DefinicaoMenu;

// The main window of a level: clock, date and marquee strip, menu bar and button
// bar from the level's command table (core/Menus), status line with the user name
// and a hint, function keys, and the exit. FrmMenu, FrmMenu2 and FrmMenu3 are
// this frame configured per level.
class MenuPrincipal : public FormBase {
    Q_OBJECT
public:
    MenuPrincipal(AppContext &ctx, QWidget *parent, const QString &form);

    const DefinicaoMenu &definicao() const { return def_; }
    QLabel *hora() const { return hora_; }
    QLabel *data() const { return data_; }
    QLabel *letreiro() const { return letreiro_; }
    QLabel *status2() const { return status2_; }
    QMenuBar *barra() const { return barra_; }
    QTimer &timer1() { return timer1_; }
    QTimer &timer2() { return timer2_; }
    // The background picture: null when there is none.
    const QPixmap &fundo() const;
    bool fundoEmbutido() const { return fundoEmbutido_; }

    // Sets the hint line only when the text differs from the one shown.
    void mostraDica(const QString &texto);

public slots:
    void timer1Tick(); // marquee: one character to the left
    void timer2Tick(); // clock

protected:
    void closeEvent(QCloseEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void montaMenu(QMenu *menu, const ComandoMenu &c);
    void carregaFundo();

    const DefinicaoMenu &def_;
    QWidget *area_ = nullptr;
    QMenuBar *barra_ = nullptr;
    QLabel *hora_ = nullptr;
    QLabel *data_ = nullptr;
    QLabel *letreiro_ = nullptr;
    QLabel *status2_ = nullptr;
    QString textoLetreiro_;
    QTimer timer1_, timer2_;
    bool fundoEmbutido_ = false;
};

} // namespace kelmo
