#pragma once
#include "data/Database.h"
#include <QStringList>
#include <QVariant>
#include <functional>

class QObject;

namespace kelmo {

struct AppContext;

// The database side of the register forms, apart from any widget.

// How an operation of a register ended.
enum class Desfecho {
    Feito,         // stored, altered or deleted
    NaoEncontrado, // the record to act on is not there
    Recusado,      // a rule of the register refused it (a name already taken, ...)
    Falhou,        // the database refused it: see `status`
};

struct Resultado {
    Desfecho desfecho = Desfecho::Feito;
    DbStatus status;
    // Feito without saving: an earlier save whose outcome was not known is stored.
    bool jaGravada = false;
    bool feito() const { return desfecho == Desfecho::Feito; }
    static Resultado falha(const DbStatus &st) { return {Desfecho::Falhou, st}; }
};

// Makes sure the tables a form works on can be read. A failed attempt shows
// TrataErro's message for the error numbers it knows and is tried again, at most
// `tentativas` times in all; then the reason is shown and the answer is false, and
// the form closes.
bool abreTabelas(AppContext &ctx, const QStringList &tabelas, int tentativas = 3);

// The first record of `tabela` whose index `indice` equals `chaves`.
DbResult<std::optional<Row>> busca(AppContext &ctx, const QString &tabela, const QString &indice, const Params &chaves);

// Alters one record under a pessimistic lock: takes the record's lock and reads it
// again in one statement (3260 when another workstation holds it, 3167 when it was
// deleted meanwhile), writes `campos` in one update and releases the lock with the
// commit. Nothing is written when the record cannot be locked or found.
DbStatus editaRegistro(AppContext &ctx, const QString &tabela, qint64 regId, const Row &campos);

// After a store that failed: TrataErro's message for the numbers it knows (the
// answer is false), otherwise the question whether to try again, with the
// database's description of the error (the answer is true on Yes).
bool tentaGravarDeNovo(AppContext &ctx, const DbStatus &st);

// The question after a save that failed, of the registers that ask it with style
// 52 and no beep: `aviso` ("Atenção!!! Ocorreu um problema no salvamento deste
// registro." when empty), the database's description of the error and "Deseja
// tentar novamente?", apart by two carriage returns. True on Yes.
bool tentaSalvarDeNovo(AppContext &ctx, const DbStatus &st, const QString &aviso = QString());

// Runs `grava` until it ends in anything but a failure, or until `tentaDeNovo`
// (the register's question, given the failure) answers false. Each failed try
// costs one question, and nothing piles up between tries however often the user
// answers Yes. The outcome is that of the last try.
Resultado repeteGravacao(const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo);

// The same for a save of `dono` (the form), which keeps a save of its whose commit
// was not known until the server says what became of it. Each try first asks about
// that one: stored, the user is told so and the outcome is Feito without saving
// again (the form goes on as after a save); not stored, the save runs; still not
// known, nothing is stored and the failure goes to `tentaDeNovo` as any other.
Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo);
// One try of such a save, for a form with a loop of its own.
Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava);

// The same for a save that works out what it hands back (the code it stored under,
// which it may move on to the next free one inside its transaction): `grava` leaves
// it in `tentado`. The value of the try whose commit was not known is kept with that
// try; found stored, `tentado` receives it, so that the form hands back what that
// save stored, as after it.
Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, QVariant &tentado);
template <class T>
Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, T &tentado)
{
    QVariant v;
    const Resultado r = gravaDoDono(
        ctx, dono,
        [&] {
            const Resultado feito = grava();
            v = QVariant::fromValue(tentado);
            return feito;
        },
        v);
    if (r.jaGravada && v.isValid())
        tentado = v.value<T>();
    return r;
}
template <class T>
Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, T &tentado,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo)
{
    return repeteGravacao([&] { return gravaDoDono(ctx, dono, grava, tentado); }, tentaDeNovo);
}
// What the user is told when that earlier save is found stored.
QString textoGravacaoConfirmada();

} // namespace kelmo
