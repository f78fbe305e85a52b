#pragma once
#include "finance/payables/PagarComum.h"

namespace kelmo {
struct AppContext;
}

// The title commands of the payables screen that the title services leave out:
// the delete and the re-file, apart from any widget.
namespace kelmo::pagar {

struct Exclusao {
    enum class Fim {
        Excluido,
        NaoEncontrado, // the title is no longer stored
        NaoAberto,     // a payment was made meanwhile: nothing is removed
        Falhou,        // the database refused; nothing was removed
    };
    Fim fim = Fim::Excluido;
    DbStatus status;
    QString mensagem() const; // the refusal's text; empty for Excluido and Falhou
};
extern const char *const TextoExclusaoNaoAberto;
extern const char *const TextoTituloNaoEncontrado;

// Removes the title and its supplier-card rows in one transaction; the title is read
// again under its lock and must still be open (nothing paid).
Exclusao excluiTitulo(AppContext &ctx, const QString &controle, const InjetaFalha &falha = {});

// The re-file: the stored title takes another account and note; its payments and
// card rows keep theirs. False in `value` when the title is no longer stored.
DbResult<bool> mudaGrupo(Database &db, const QString &controle, const QString &grupo, const QString &descgrupo,
                         const QString &observacao);

} // namespace kelmo::pagar
