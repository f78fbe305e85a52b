#pragma once
#include "core/TableGateway.h"
#include <functional>

namespace kelmo {

// How a register finds its next code.
enum class ProximoPor {
    UltimaChave, // the last code in the order of the key index, plus 1
    Maximo,      // the SQL maximum of the code column, plus 1
};

// What the next code is when the last code does not read as a number (a table
// filled by other means).
enum class SeNaoNumero {
    Um,           // 1
    MaiorNumero,  // the highest code that reads as a number, plus 1
};

// The generated code of a register: proposes the next code, formats codes, and
// stores a new record under a code, moving on to the next free code when another
// workstation took it meanwhile. No widget: the forms and the rules of every
// register that numbers its records call it.
//
// Codes are texts of `largura` digits, padded with zeros ("007"). A code reads as
// a number when its trimmed text is a whole number of 0 or more.
struct GeradorCodigo {
    QString tabela, coluna, indice; // the key column and its unique index
    int largura = 3;
    ProximoPor estrategia = ProximoPor::UltimaChave;
    // Tries of a save in all: the first code and the free codes taken after a
    // duplicate key.
    int tentativas = 3;
    SeNaoNumero naoNumero = SeNaoNumero::Um;

    // The one formatter of codes: a number is padded with zeros to the width; empty
    // text stays empty; any other text is kept (formataCodigo).
    QString formata(const QString &codigo) const;
    QString formata(qint64 numero) const;
    // The highest code of the width (999 for three digits).
    qint64 maior() const;
    bool cabe(qint64 numero) const { return numero >= 1 && numero <= maior(); }

    // The next code as a number, whether or not it fits the width: 1 for an empty
    // table. A failed read comes back as the failure it is, never as a code.
    DbResult<qint64> proximo(Database &db) const;
    // The next code as the code box shows it; empty when the codes of the width are
    // used up. A failed read comes back as the failure.
    DbResult<QString> proposta(Database &db) const;
    // The failure of a save when no code of the width is left: "Todos os códigos
    // de 001 a 999 já foram usados."
    DbStatus esgotados() const;

    // One try of a save: stores a new record under `codigo`.
    using Tentativa = std::function<Resultado(const QString &codigo)>;

    // Stores a new record under a code. `codigo` is the code to try first; when it
    // is empty, the proposal (the codes used up: `esgotados`). Each try runs in a
    // transaction of its own, which is a savepoint when the caller holds a
    // transaction open: a try that ends in anything but Feito is rolled back,
    // leaving the caller's transaction as it was; one that succeeds is committed (or
    // released into the caller's transaction).
    // A try refused by a duplicate key whose code is found stored afterwards (taken
    // meanwhile by another workstation) is tried again with the next free code, at
    // most `tentativas` tries in all; a duplicate on another index, a next code that
    // is the one just refused, no code left, a failed read or any other outcome
    // ends the save with that outcome. `codigo` receives the code of the last try.
    Resultado grava(Database &db, QString &codigo, const Tentativa &tenta) const;
    // The usual try: `linha` inserted into the table with the code in its column.
    Resultado insere(Database &db, QString &codigo, const Row &linha) const;

    // The insert of a save of many records inside the caller's transaction, with
    // no savepoint of its own: for saves whose every failure rolls the caller's
    // whole transaction back (on PostgreSQL a failed statement ends it). Built once
    // for records of the same columns; each record is inserted only under a free
    // code (ON CONFLICT on the code column DO NOTHING), so a code found stored
    // moves on to the next free code, at most `tentativas` tries in all, as `grava`
    // does after a duplicate key.
    class InsercaoNaTransacao;
    // The insert into the table of records of `colunas` and the code (`colunas`
    // names the columns besides the code column). `db` must outlive it.
    InsercaoNaTransacao insercaoNaTransacao(Database &db, const QStringList &colunas) const;

private:
    DbResult<std::optional<Row>> ultima(Database &db) const;
    // Moves `codigo` on to the proposal. What ends the save instead: a failed read,
    // no code left, or `recusa` when the proposal is the code just refused.
    std::optional<Resultado> passaAoSeguinte(Database &db, QString &codigo, const Resultado &recusa) const;
};

class GeradorCodigo::InsercaoNaTransacao {
public:
    // Stores a new record of `valores` (in the order of the columns the insert
    // was built for) under a code; `codigo` as for `grava`. Any failure is
    // returned as it is.
    Resultado grava(QString &codigo, const Params &valores) const;

private:
    friend struct GeradorCodigo;
    InsercaoNaTransacao(const GeradorCodigo &g, Database &db, QString sql) : g_(g), db_(db), sql_(std::move(sql)) {}
    GeradorCodigo g_;
    Database &db_;
    QString sql_;
};

} // namespace kelmo
