#pragma once
#include "core/AppState.h"
#include "data/Database.h"
#include <functional>
#include <optional>

class QWidget;

namespace kelmo {

struct AppContext;

// The hand-back of a lookup or register opened for a key: the shared variable is
// emptied (or preset), the form opened modally, the key it left in the variable
// read (trimmed when asked), sought, a failed read reported, and the focus moved
// by the outcome. One call does all of it:
//
//   devolve(ctx, {.formulario = "PesquisaHorario", .variavel = &AppState::CodHorario,
//                 .busca = [&](const QString &k) { return busca(ctx, "Horario", "Horario1", {k}); },
//                 .limpa = Devolucao::Limpa::SeNaoAchou,
//                 .aoAchar = [&](const QString &k, const Row &r) { ... },
//                 .focoAchou = TxtDataCadastro, .focoVazia = TxtHorario, .focoNaoAchou = TxtHorario,
//                 .focoFalhou = TxtHorario});
struct Devolucao {
    // What happens to the variable once the key has been read and sought.
    enum class Limpa {
        Nunca,      // it keeps what the form left in it
        Sempre,     // emptied
        SeNaoAchou, // emptied unless the key was found
    };

    QString formulario = {};                // the lookup or register to open
    QString AppState::*variavel = nullptr;  // the hand-back variable
    QString inicial = {};                   // what the variable holds when the form opens
    // Seeks the key handed back; without it any key counts as found.
    std::function<DbResult<std::optional<Row>>(const QString &chave)> busca = {};
    bool apara = false;                     // the variable trimmed at both ends once read
    Limpa limpa = Limpa::Nunca;
    // A found key, before the focus moves.
    std::function<void(const QString &chave, const Row &registro)> aoAchar = {};
    // Where the focus goes by the outcome (null: it stays where it is).
    QWidget *focoAchou = nullptr;
    QWidget *focoVazia = nullptr;
    QWidget *focoNaoAchou = nullptr;
    QWidget *focoFalhou = nullptr;
};

struct Devolvido {
    enum class Volta { Vazia, Achou, NaoAchou, Falhou };
    Volta volta = Volta::Vazia;
    QString chave;  // the key handed back (trimmed when asked)
    Row registro;   // the record found
    bool achou() const { return volta == Volta::Achou; }
};

Devolvido devolve(AppContext &ctx, const Devolucao &d);

// The notes editor (FrmObservacoes) opened by name on `texto` under the caption
// `titulo` ("Observações", "Restrições"); the text it holds when it closes, however
// it is closed, comes back through its `Observacoes` variable.
QString editaTexto(AppContext &ctx, const QString &texto, const QString &titulo);

} // namespace kelmo
