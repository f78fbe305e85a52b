#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

namespace kelmo {

struct AppContext;

// What follows a save once it is stored (a transfer's direct posting, a receipt's
// print question, a cheque's print), as plain data: a save the workstation keeps
// carries it, its file too, so that the step still runs when that save is found
// stored after its form has gone, even in a later run.
struct Seguimento {
    QString tipo;      // the name its step is registered under (KELMO_SEGUIMENTO); empty: none
    QVariantMap dados; // what the step needs: texts, numbers and yes/no only
    bool vazio() const { return tipo.isEmpty(); }
};

// A step, by what it does where it can run and what is said where it cannot.
struct PassoSeguinte {
    // Runs the step (its own questions included) on the screen the save is told on.
    std::function<void(AppContext &, const QVariantMap &)> roda;
    // What is still to do, in the clerk's words, where the step cannot run (the
    // program starting, before a login; the program ending).
    std::function<QString(const QVariantMap &)> falta;
};

class PassosSeguintes {
public:
    static PassosSeguintes &instance();
    void add(const QString &tipo, PassoSeguinte p) { passos_.insert(tipo, std::move(p)); }
    const PassoSeguinte *find(const QString &tipo) const;

private:
    QHash<QString, PassoSeguinte> passos_;
};

struct RegistraPassoSeguinte {
    RegistraPassoSeguinte(const char *tipo, PassoSeguinte p)
    {
        PassosSeguintes::instance().add(QString::fromUtf8(tipo), std::move(p));
    }
};

// Whether what follows the save may run now: a step that runs without its form (one
// without `roda` is only named), not while the program starts or ends, nor where
// messages are not boxes the clerk answers (AppContext::semSeguimento), nor in the
// silence after a form's way out.
bool seguimentoPodeRodar(const AppContext &ctx, const Seguimento &s);
// Runs the step of `s` (nothing for none, or for a name no step has).
void rodaSeguimento(AppContext &ctx, const Seguimento &s);
// What is still to do for `s`, as a sentence to add to a message; empty for none.
QString faltaDoSeguimento(const Seguimento &s);

} // namespace kelmo

#define KELMO_SEGUIMENTO_CAT2(a, b) a##b
#define KELMO_SEGUIMENTO_CAT(a, b) KELMO_SEGUIMENTO_CAT2(a, b)
// Registers the step `tipo`: `roda` and `falta` as PassoSeguinte says.
#define KELMO_SEGUIMENTO(tipo, roda, falta) \
    static ::kelmo::RegistraPassoSeguinte KELMO_SEGUIMENTO_CAT(kelmoSeguimentoReg_, __LINE__)( \
        tipo, ::kelmo::PassoSeguinte{roda, falta})
