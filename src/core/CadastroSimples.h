#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"

namespace kelmo {

// A register of a key and a description: the table, its two indexes (key "...1",
// description "...2") and its two fields. No widget: the register form calls it.
struct CadastroSimples {
    QString tabela, campoChave, campoDescricao, indiceChave, indiceDescricao;
    // The description is a key its lookup hands back (a place's name): it is stored
    // and sought without blanks at either end, as the lookup hands it back.
    bool descricaoChave = false;

    // The description as it is stored and sought.
    QString descricaoGuardada(const QString &descricao) const;

    DbResult<std::optional<Row>> buscaChave(AppContext &ctx, const QString &chave) const;
    DbResult<std::optional<Row>> buscaDescricao(AppContext &ctx, const QString &descricao) const;
    // Stores a new record (with the further fields `extras`) in one transaction;
    // refused when the description is already stored.
    Resultado grava(AppContext &ctx, const QString &chave, const QString &descricao, const Row &extras = {}) const;
    // Alters the record that has the description (refused when it is stored under
    // another key), else the record of the key (not found when there is none).
    Resultado altera(AppContext &ctx, const QString &chave, const QString &descricao, const Row &extras = {}) const;
    Resultado exclui(AppContext &ctx, const QString &chave) const;

    // The code generator of a register that numbers its records: codes of
    // `largura` digits, the last code in key order plus one; codes that do not read
    // as a number are passed over; a gap left by a deletion is never proposed.
    GeradorCodigo gerador(int largura, int tentativas = 3) const;
    // The next code (1 for an empty table), whether or not it fits a width.
    DbResult<int> proximoCodigo(AppContext &ctx) const;
    // Stores a new record under a freshly generated code of `largura` digits,
    // whatever code the screen showed. A code taken meanwhile by another
    // workstation is replaced by the next one, at most `tentativas` tries in all;
    // when the codes of that width are used up nothing is stored. `codigo` receives
    // the code stored, and only when the record was stored or may have been (its
    // commit not known).
    Resultado gravaComCodigoNovo(AppContext &ctx, int largura, const QString &descricao, const Row &extras,
                                 QString *codigo, int tentativas = 3) const;
};

} // namespace kelmo
