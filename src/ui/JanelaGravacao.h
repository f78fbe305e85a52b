#pragma once
#include "core/EsperaGravacao.h"
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace kelmo {

class Compasso;

// The window that holds a form while one of its saves is not known: it names the
// record, asks the server again by itself (the next question begun an interval after
// the last one ended) and shows when it last asked. It closes by itself once the
// server tells (accepted). Its one way out is its button, pressed with the mouse:
// keys typed meanwhile (Enter, Esc and Space among them) do nothing, and it has no
// close box.
class JanelaGravacao : public QDialog {
    Q_OBJECT
public:
    JanelaGravacao(EsperaGravacao &espera, std::shared_ptr<Compasso> compasso, QWidget *parent = nullptr);
    ~JanelaGravacao() override;

    QLabel *LblMensagem = nullptr;
    QLabel *LblPergunta = nullptr;
    QLabel *LblSaida = nullptr;
    QPushButton *CmdFechar = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void keyReleaseEvent(QKeyEvent *ev) override;

private:
    void passo();
    void mostra();
    EsperaGravacao &espera_;
    std::shared_ptr<Compasso> compasso_;
    bool saindo_ = false;
};

// The context's AguardaGravacao on the screen: each wait in a JanelaGravacao of its
// own, application-modal over the topmost window.
class AguardaGravacaoComJanela : public AguardaGravacao {
public:
    // `fabrica` makes what paces the window (a Qt timer when unset).
    explicit AguardaGravacaoComJanela(std::function<std::shared_ptr<Compasso>()> fabrica = {});
    bool aguarda(EsperaGravacao &espera, QObject *form) override;
    void fecha(QObject *form, std::function<void()> feito) override;

private:
    std::function<std::shared_ptr<Compasso>()> fabrica_;
};

} // namespace kelmo
