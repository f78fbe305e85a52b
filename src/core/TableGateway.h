#pragma once
#include "core/Seguimento.h"
#include "data/Database.h"
#include <QStringList>
#include <QVariant>
#include <functional>
#include <type_traits>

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
    // Feito without saving: an earlier try of the same record, whose outcome was not
    // known, is stored (a save named by its key: RegistroDaGravacao::chaveDoRegistro).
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

// What a save does to its record: stores it (new or as typed over), alters the
// record found, or deletes it. The user is told of each in its own words.
enum class TipoGravacao { Gravacao, Alteracao, Exclusao };

// The record a save is for, as the clerk knows it and as it was typed.
struct RegistroDaGravacao {
    // How the clerk is told of it: its code and amount or name ("lançamento 000012,
    // 700,00"; for fees the month; for a payment the title). Empty: not named.
    QString nome = {};
    // With chaveDoRegistro, what tells it from another record: its key.
    QString chave = {};
    TipoGravacao tipo = TipoGravacao::Gravacao;
    // How the record on screen is named before its save, where `nome` is known only
    // once the save took its code (empty: `nome`).
    QString nomeNaTela = {};
    // `chave` names the record itself (a member's visit in a given minute, at the
    // entrance terminal, where nobody watches the screen): the screen is not held, and
    // a try with the same key is that record, never another one.
    bool chaveDoRegistro = false;
    // What follows the save once it is stored, read as its try ends (the form may fill
    // it in then, with the code the try took): a save kept by the workstation carries
    // it, and runs it when found stored (core/Seguimento.h). None: nothing follows.
    const Seguimento *seguimento = nullptr;
};

// The same for a save of `dono` (the form, or an object of it). From the moment its
// commit is left not known until the server tells what became of it, the form's screen
// is held (AppContext::aguardaGravacao): nothing reaches the form or the windows above
// it, and the hold asks the server again by itself. Stored, the commit succeeds and the
// form goes on as after any save; not stored, the save fails saying so. The clerk may
// close the form instead: the workstation keeps the save (AppContext::gravacoesSoltas)
// and tells it once the server answers. Every save first tells those the workstation
// keeps, and a write of the program's own left not known: the screen is held for them
// the same way before the save runs. Without a hold, a save left not known is kept by
// the workstation at once.
// A save whose key names its record (chaveDoRegistro) is not held: its owner keeps it,
// and the next try of the same key is that record (stored: the user is told so, and the
// outcome is Feito without saving again); with another key, the user is told what
// became of the earlier one first; still not known, nothing is stored.
Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo,
                         const RegistroDaGravacao &registro = {});
// One try of such a save, for a form with a loop of its own.
Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                      const RegistroDaGravacao &registro = {});

// The same for a save that works out what it hands back (the code it stored under,
// which it may move on to the next free one inside its transaction): `grava` leaves
// it in `tentado`. The value of the try whose commit was not known is kept with that
// try; found stored, `tentado` receives it, so that the form hands back what that
// save stored, as after it.
Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, QVariant &tentado,
                      const RegistroDaGravacao &registro = {});
template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, RegistroDaGravacao>)
Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, T &tentado,
                      const RegistroDaGravacao &registro = {})
{
    QVariant v;
    const Resultado r = gravaDoDono(
        ctx, dono,
        [&] {
            const Resultado feito = grava();
            v = QVariant::fromValue(tentado);
            return feito;
        },
        v, registro);
    if (r.jaGravada && v.isValid())
        tentado = v.value<T>();
    return r;
}
template <class T>
Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, T &tentado,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo,
                         const RegistroDaGravacao &registro = {})
{
    return repeteGravacao([&] { return gravaDoDono(ctx, dono, grava, tentado, registro); }, tentaDeNovo);
}

// Settles, if the server answers, the saves the workstation keeps and those named by
// their key left not known of `form` and of its direct children, telling the user what
// became of each, naming its record; one still not known stays pending, and nothing is
// said of it. For the moment the form leaves the record it was for (Limpa, another
// record).
void apuraGravacoesDe(AppContext &ctx, QObject *form);
// Whether `form` or one of its direct children keeps a save named by its key left not
// known.
bool temGravacaoIncerta(const QObject *form);
// As `form` closes: its saves left not known are settled if the server answers;
// each one still not known is said (naming its record) and kept by the workstation
// (AppContext::gravacoesSoltas), to be told of when the server answers.
void guardaGravacoesDe(AppContext &ctx, QObject *form);
// Tells the user what became of the saves the workstation keeps from forms closed
// since, each once, if the server answers now; nothing is said of those still not
// known. Every save does this first, and does not run while one is still not known.
void apuraGravacoesSoltas(AppContext &ctx);
// A save left not known is on the workstation's file (GravacoesPendentes.json in the
// program folder, written whole) from that moment, before its window shows, with the
// record's name and what follows it, until it is told: a program killed, crashed or
// powered off meanwhile tells it at its next start.
// A write of the program's own (no form's save: the start's, a save of no form) left
// not known is put there too, as the connection finds it not known, and taken off once
// the server tells of it; it is told only as the program ends, or at the next start.
// Set on the context's connection as it opens.
void vigiaGravacoesProprias(AppContext &ctx);
// As the program ends: the saves the workstation keeps (and a write of the program's
// own still not known) are settled if the server answers, each told (what follows one
// found stored is named); one still not known is named, and stays on the file for the
// next start. Said each time, whatever way the program ends.
void terminaGravacoes(AppContext &ctx);
// At the start, once the database is open: the saves an earlier run on this
// workstation left on the file for this database (of no run still running) are taken
// up again; those the server can tell of are told now (what follows one found stored
// is named: nobody has logged in), the others before anything is stored.
void retomaGravacoes(AppContext &ctx);
// What the clerk is told as the program ends with a save of `nome` not known.
QString textoGravacaoAteProximoInicio(const QString &nome, TipoGravacao tipo = TipoGravacao::Gravacao);

// What the user is told when that earlier save is found stored, of the record on
// screen; of another record, stored or not; and while it is still not known with
// another record on screen. `nome` is the record's name (RegistroDaGravacao::nome),
// `tipo` what the save did to it.
QString textoGravacaoConfirmada(const QString &nome = QString(), TipoGravacao tipo = TipoGravacao::Gravacao);
QString textoGravacaoAnteriorFeita(const QString &nome, TipoGravacao tipo = TipoGravacao::Gravacao);
QString textoGravacaoAnteriorNaoFeita(const QString &nome, TipoGravacao tipo = TipoGravacao::Gravacao);
QString textoGravacaoAnteriorIncerta(const QString &nome, TipoGravacao tipo = TipoGravacao::Gravacao);
// What the user is told as a form closes with a save of `nome` not known.
QString textoGravacaoGuardada(const QString &nome, TipoGravacao tipo = TipoGravacao::Gravacao);

} // namespace kelmo
