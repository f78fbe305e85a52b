#pragma once
#include "ui/patterns/FormBase.h"
#include <QTimer>
#include <array>

class QLabel;

namespace kelmo {

// The About box: picture, program name and maker; the texts slide in from the
// right one after the other when it opens.
class FrmSobre : public FormBase {
    Q_OBJECT
public:
    FrmSobre(AppContext &ctx, QWidget *parent);

    static constexpr int Repouso = 3480; // left edge at rest, twips
    static constexpr int Fora = 7320;    // left edge before the slide (just outside the window)
    // Left edges of the sliding labels (Tarsk, DescTarsk, DP, Vantro, lblNome), in twips.
    const std::array<int, 5> &esquerdas() const { return esquerda_; }
    QTimer &timer1() { return timer1_; }
    QTimer &timer2() { return timer2_; }

public slots:
    void timer1Tick(); // the window state back to normal
    void timer2Tick(); // up to 2001 steps of the slide

private:
    QTimer timer1_, timer2_;
    std::array<QLabel *, 5> deslizantes_{};
    std::array<int, 5> esquerda_{};
    std::array<int, 5> topo_{};
    int fora_ = Fora; // outside the window as wide as its texts made it
};

} // namespace kelmo
