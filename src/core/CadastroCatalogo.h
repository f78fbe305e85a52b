#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <QStringList>
#include <optional>

namespace kelmo {

// A catalogue of a generated three-digit code and a description, with optional
// further text fields: the table, its key index ("...1", unique, on Codigo) and
// its description index ("...2"). No widget: the register form calls it.
struct CadastroCatalogo {
    QString tabela, indiceChave, indiceDescricao;
    QString campoDescricao = QStringLiteral("Descricao");
    QStringList extras; // further fields, stored as typed
    ProximoPor proximo = ProximoPor::UltimaChave;

    static inline const QString campoChave = QStringLiteral("Codigo");
    // How many times a save taken by another record's code moves on to the next free code.
    static constexpr int TentativasDuplicada = 3;

    // The code generator: three digits, `proximo`, a last code that does not read
    // as a number gives 1, one try and TentativasDuplicada moves.
    GeradorCodigo gerador() const;
    // The code as stored ("7" -> "007").
    QString formata(const QString &codigo) const { return gerador().formata(codigo); }

    // The next free code; nullopt when every code up to 999 above the last is
    // taken (the register holds at most 999 codes). A code that does not read as
    // a number gives 1.
    DbResult<std::optional<int>> proximoCodigo(AppContext &ctx) const;
    // The proposal as the code box shows it ("006"), or "" when there is none.
    DbResult<QString> proposta(AppContext &ctx) const;

    DbResult<std::optional<Row>> buscaCodigo(AppContext &ctx, const QString &codigo) const;
    DbResult<std::optional<Row>> buscaDescricao(AppContext &ctx, const QString &descricao) const;

    struct Gravacao {
        Resultado resultado;
        QString codigo; // the code used: the one given, or the next free one after a duplicate
    };
    // Stores the description (and the extras, by name) under the code. `novo`: a new
    // record; otherwise the record of the code is altered, or stored again when it
    // is gone. A code taken meanwhile moves the record to the next free code, at
    // most TentativasDuplicada times; a duplicate that persists (or no free code
    // left) comes back as the failure it is.
    Gravacao grava(AppContext &ctx, bool novo, const QString &codigo, const Row &campos) const;
    // Deletes the record of the code; nothing to delete is no failure.
    Resultado exclui(AppContext &ctx, const QString &codigo) const;
};

} // namespace kelmo
