#pragma once
#include "core/AppState.h"
#include <functional>

namespace kelmo {

class FormBase;
class TabelaCampos;

// A box of a register form that holds the code of another register's record (the
// timetable, category, classification, ...), with the label showing that record's
// name and the lookup button beside the box. The names are those of the form's
// field table.
struct CodigoExterno {
    const char *caixa, *botao, *descricao; // the box, its lookup button and the name label
    const char *tabela, *indice, *campoNome; // where the code is sought and the column shown
    int largura;                             // the code padded with zeros to this width
    QString AppState::*devolucao;            // the variable the lookup and register hand back in
    const char *pesquisa, *cadastro;         // the lookup dialog and the register
    const char *pergunta;                    // asked when a typed code is not registered
    const char *aviso;                       // shown when a code left in the box is not registered
    const char *proxima;                     // the box that takes the focus once a code is found
};

// Wires the box: emptied, it empties the label; Enter looks the code up or offers
// its register; leaving pads the code, checks it (refused: the warning, the box
// emptied and focused) and shows its name; the button (after `antesDoBotao`
// agrees) opens the lookup, the code picked going into the box with its name.
void ligaCodigoExterno(FormBase &form, const TabelaCampos &campos, const CodigoExterno &d,
                       std::function<bool()> antesDoBotao);

} // namespace kelmo
