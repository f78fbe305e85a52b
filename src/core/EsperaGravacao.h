#pragma once
#include "core/TableGateway.h"
#include "platform/Clock.h"
#include <QDateTime>
#include <QString>
#include <functional>

class QObject;

namespace kelmo {

// A save whose commit's answer was lost, held until the server tells what became of
// it: the screen it was made on takes nothing meanwhile. Each step asks the server
// once (bounded as every wait for it is); the window shows the record, what it waits
// for and when it last asked.
class EsperaGravacao {
public:
    // Between the end of one question and the start of the next.
    static constexpr int IntervaloMs = 1000;
    using Pergunta = std::function<Database::Apurada()>;

    EsperaGravacao(const Clock &relogio, Pergunta pergunta, const QString &nome, TipoGravacao tipo);

    // Incerta while not known.
    Database::Apurada estado() const { return estado_; }
    // Asks the server once, unless the outcome is known already.
    Database::Apurada passo();
    int perguntas() const { return perguntas_; }

    // What the window says: the record and what it waits for; when it last asked.
    QString mensagem() const;
    QString ultimaPergunta() const;
    // The one way out, and what it does.
    static QString textoFechar();
    static QString textoSaida();

private:
    const Clock &relogio_;
    Pergunta pergunta_;
    QString nome_;
    TipoGravacao tipo_;
    Database::Apurada estado_ = Database::Apurada::Incerta;
    QDateTime ultima_;
    int perguntas_ = 0;
};

// Holds the screen while a save is not known: the program's window over the form, or a
// test's stand-in.
class AguardaGravacao {
public:
    virtual ~AguardaGravacao() = default;
    // Holds `form` and the windows above it (nothing typed, pasted, chosen or clicked
    // reaches them) until the wait knows the outcome (true), or the clerk takes the
    // way out (false: the form is to be closed).
    virtual bool aguarda(EsperaGravacao &espera, QObject *form) = 0;
    // Closes `form` and the windows above it, from the top down, once the save that
    // was held has unwound (later, from the event loop); then calls `feito`.
    virtual void fecha(QObject *form, std::function<void()> feito) = 0;
};

} // namespace kelmo
