#pragma once
#include <QTimer>
#include <functional>

namespace kelmo {

// What paces a step repeated at an interval: a repeating timer, started with its
// interval and its step. The program's runs on the event loop; a test's runs the
// step only when the test says an interval has passed.
class Compasso {
public:
    virtual ~Compasso() = default;
    virtual void inicia(int intervaloMs, std::function<void()> passo) = 0;
    virtual void para() = 0;
    virtual bool ativo() const = 0;
};

class CompassoQt : public Compasso {
public:
    void inicia(int intervaloMs, std::function<void()> passo) override;
    void para() override { timer_.stop(); }
    bool ativo() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    QMetaObject::Connection ligacao_;
};

} // namespace kelmo
