#pragma once
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kelmo::test {

// The screen's hold of a save not known, as a test plays it: each wait records what
// its window would say, then asks the server until it knows, at most `limite` times,
// running `aCadaPergunta` (given the question's number, from 1) before each question;
// `fechaNa` is the question before which the clerk takes the way out (0: never). The
// form is closed as the program's window closes it, from the event loop.
class SeguraDeTeste : public AguardaGravacao {
public:
    bool aguarda(EsperaGravacao &espera, QObject *form) override
    {
        mensagens << espera.mensagem();
        saidas << espera.saida();
        formularios << form;
        for (int n = 1; n <= limite; ++n) {
            ++perguntas;
            if (aCadaPergunta)
                aCadaPergunta(n);
            if (fechaNa == n)
                return false;
            if (espera.passo() != Database::Apurada::Incerta)
                return true;
        }
        return false;
    }
    void fecha(QObject *form, std::function<void()> feito) override
    {
        ++fechamentos;
        const QPointer<QObject> alvo(form);
        QTimer::singleShot(0, qApp, [alvo, feito = std::move(feito)] {
            if (alvo && alvo->isWidgetType())
                static_cast<QWidget *>(alvo.data())->close();
            feito();
        });
    }
    QStringList mensagens;
    QStringList saidas; // what each window's way out says
    QList<QObject *> formularios;
    std::function<void(int)> aCadaPergunta;
    int limite = 20;
    int fechaNa = 0;
    int perguntas = 0;
    int fechamentos = 0;
};

// The hold installed on `ctx`, which owns it: the clerk takes its way out before
// question `fechaNa` (0: never).
inline SeguraDeTeste *seguraEm(AppContext &ctx, int fechaNa = 0)
{
    auto *s = new SeguraDeTeste;
    s->fechaNa = fechaNa;
    ctx.aguardaGravacao.reset(s);
    return s;
}

} // namespace kelmo::test
