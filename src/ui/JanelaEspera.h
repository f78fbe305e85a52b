#pragma once
#include "core/EsperaEstacao.h"
#include "ui/JanelaDeCima.h"
#include <functional>
#include <memory>

class QLabel;

namespace kelmo {

class Compasso;

// The small window of a start that waits for another workstation: what it waits
// for and the time left, counting down. At each interval the wait tries the work
// again; the window closes once the wait is over, accepted when the work went
// through, rejected when the limit passed. It has no close button and Esc does
// not close it: the wait ends by itself, and never later than its limit.
class JanelaEspera : public JanelaDoPrograma {
    Q_OBJECT
public:
    JanelaEspera(EsperaEstacao &espera, std::shared_ptr<Compasso> compasso, QWidget *parent = nullptr);
    ~JanelaEspera() override;

    QLabel *LblMensagem = nullptr;
    QLabel *LblTempo = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *ev) override;

private:
    void passo();
    void mostra();
    EsperaEstacao &espera_;
    std::shared_ptr<Compasso> compasso_;
};

// The context's AguardaEstacao on the screen: each wait in a JanelaEspera of its
// own, modal, its event loop keeping the screen alive meanwhile.
class AguardaComJanela : public AguardaEstacao {
public:
    // `fabrica` makes what paces the window (a Qt timer when unset).
    explicit AguardaComJanela(std::function<std::shared_ptr<Compasso>()> fabrica = {});
    void aguarda(EsperaEstacao &espera) override;

private:
    std::function<std::shared_ptr<Compasso>()> fabrica_;
};

} // namespace kelmo
