#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kelmo::horarios {

// The weekday columns of a band, Sunday to Saturday.
extern const std::array<QString, 7> kDias;

// One time band as the editor shows it: the two times as their boxes show them
// ("08:30", or "__:__" when empty) and the weekdays it is valid on.
struct Faixa {
    QString inicio = QStringLiteral("__:__"), fim = QStringLiteral("__:__");
    std::array<bool, 7> dias{true, true, true, true, true, true, true};
};

struct Horario {
    QString codigo, nome;
    QList<Faixa> faixas;
};

// The code generator of the timetables: six digits, zero-padded; the highest
// stored code plus one, 1 when there is none or it does not read as a number.
const GeradorCodigo &gerador();

// A timetable with its bands in band order; nullopt when the code is not stored.
DbResult<std::optional<Horario>> carrega(AppContext &ctx, const QString &codigo);

// What is missing before a save: the message, which box it concerns and, for a
// band, its row (0-based).
struct Falta {
    enum class Campo { Nenhuma, Codigo, Nome, Inicio, Fim, Dias } campo = Campo::Nenhuma;
    int linha = -1;
    QString texto;
    bool ok() const { return campo == Campo::Nenhuma; }
};
Falta checaCampos(const Horario &h);

// Stores the timetable and all its bands in one transaction (new: a new record;
// otherwise the stored one is altered, or added when it is gone). Bands are
// numbered 1..n in list order and surplus bands of the code are removed.
// A code taken meanwhile by another workstation is replaced by the next free code
// without a question, at most `tentativasCodigo` times, within the transaction;
// any other failure rolls the whole save back and asks whether to try again,
// once per failed try. `h.codigo` receives the code used; CodHorario receives it
// only once the save was committed.
// With `dono` (the form), a save of its whose commit was not known is settled
// first: found stored, the user is told so and it counts as saved, storing nothing again
// (`h.codigo` and CodHorario receive the code it was stored under).
Resultado grava(AppContext &ctx, Horario &h, bool novo, int tentativasCodigo = 5, QObject *dono = nullptr);

// Removes a timetable with its bands, all or nothing. With `dono` (the form), a
// save of its whose commit was not known is settled first; this removal found done
// already counts as done (jaGravada), removing nothing again. `nome` is the
// timetable's name, to tell the user of it.
Resultado exclui(AppContext &ctx, const QString &codigo, QObject *dono = nullptr, const QString &nome = QString());

} // namespace kelmo::horarios
