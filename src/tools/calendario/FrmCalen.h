#pragma once
#include "tools/calendario/Calendario.h"
#include "ui/patterns/FormBase.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmo {

// The calendar date picker. It opens on today; choosing a day (Enter, a double
// click) writes it to DataCalendario as "dd/mm/yyyy" and closes; any other way of
// closing leaves DataCalendario as it was.
class FrmCalen : public FormBase {
    Q_OBJECT
public:
    FrmCalen(AppContext &ctx, QWidget *parent);
    const Calendario &calendario() const { return cal_; }

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void done(int r) override;

private:
    void mostraData(const QDate &d);
    void mostra();           // the grid, the lists and the selection from cal_
    void desenhaSelecao();   // Foco and the selected day's colours
    void selecionaDia(int dia);
    void escolhe();          // hands the selected date back and closes
    bool gradeComFoco() const;

    Calendario cal_;
    int diaMarcado_ = 0; // the day whose label carries the selection colours
    QLabel *lblDiaSemana_ = nullptr;
    QComboBox *cmbMes_ = nullptr, *cmbAno_ = nullptr;
    QLabel *lblDia_[Calendario::Celulas] = {};
    QFrame *foco_ = nullptr;
    QLineEdit *txtDia_ = nullptr;
};

} // namespace kelmo
