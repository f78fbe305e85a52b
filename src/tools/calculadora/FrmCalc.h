#pragma once
#include "ui/patterns/FormBase.h"
#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace kelmo {

class MotorCalculadora;

// Draws the raised (1) or pressed (2) frame of a calculator key or of the help panel.
void desenhaRelevo(QPainter &p, const QSize &tamanho, int aparencia);

// A key of the calculator: a picture area it draws itself, raised or pressed, that
// follows the mouse while the button is held.
class TeclaCalc : public QWidget {
    Q_OBJECT
public:
    TeclaCalc(const QString &nome, const QString &rotulo, const QColor &cor, QWidget *parent);
    void setAparencia(int aparencia); // StateButton
    int aparencia() const { return aparencia_; }
    void setRotulo(const QString &rotulo);

signals:
    void pressionada();
    void solta();
    void clicada();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *ev) override;
    void mouseMoveEvent(QMouseEvent *ev) override;
    void mouseReleaseEvent(QMouseEvent *ev) override;

private:
    bool dentro(const QPoint &p) const;
    QString rotulo_;
    QColor cor_;
    int aparencia_ = 1;
};

// The desk calculator. Its working values belong to the run (calculadoraDaSessao);
// the window only shows them and drives them with the keypad and the keyboard.
class FrmCalc : public FormBase {
    Q_OBJECT
public:
    FrmCalc(AppContext &ctx, QWidget *parent);
    ~FrmCalc() override;

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    void mousePressEvent(QMouseEvent *ev) override;
    void keyReleaseEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    TeclaCalc *tecla(const QString &nome, const QString &rotulo, bool vermelha, int left, int top,
                     std::function<void()> operacao, int width = 495, int height = 375);
    void roda(TeclaCalc *t);    // runs the key's operation
    void executa(TeclaCalc *t); // draws the key pressed, then runs it (keyboard)
    void atualizaVisor();
    void levantaBotoes();
    void alternaModoSair();
    void mostraAjuda(bool visivel);
    void centraLinhas();
    void aviso(const QString &titulo, const QString &texto);

    MotorCalculadora &m_;
    QLabel *visor_ = nullptr;
    QLineEdit *txt_ = nullptr;
    QLabel *lblAjuda_ = nullptr;
    QWidget *picAjuda_ = nullptr;
    QLabel *lblBase_ = nullptr, *lblE_ = nullptr, *lblNota_ = nullptr;
    QLabel *lblBase2_ = nullptr, *lblE2_ = nullptr, *lblExp_ = nullptr;
    std::function<void()> preencheAjuda_; // mantissa and exponent of the display into the panel
    QList<TeclaCalc *> teclas_;
    QHash<TeclaCalc *, std::function<void()>> operacoes_;
    TeclaCalc *numeros_[10] = {};
    TeclaCalc *operadores_[4] = {};
    TeclaCalc *maisMenos_ = nullptr, *decimal_ = nullptr, *raiz_ = nullptr, *percento_ = nullptr,
              *retorna_ = nullptr, *back_ = nullptr, *cancelEntry_ = nullptr, *cancel_ = nullptr;
};

} // namespace kelmo
