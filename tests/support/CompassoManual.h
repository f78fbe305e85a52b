#pragma once
#include "core/Compasso.h"

namespace kelmo::test {

// What paces a step in a test: the step runs only when the test says an interval
// has passed.
class CompassoManual : public Compasso {
public:
    void inicia(int intervaloMs, std::function<void()> passo) override
    {
        intervalo = intervaloMs;
        passo_ = std::move(passo);
        ativo_ = true;
    }
    void para() override { ativo_ = false; }
    bool ativo() const override { return ativo_; }
    // One interval has passed.
    void dispara()
    {
        if (ativo_ && passo_)
            passo_();
    }
    int intervalo = 0;

private:
    std::function<void()> passo_;
    bool ativo_ = false;
};

} // namespace kelmo::test
