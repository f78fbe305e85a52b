#pragma once
// The record a report form's filter looks up, written once for every form that
// filters by it (ui/patterns/FormularioRelatorio.h).
#include "ui/patterns/FormularioRelatorio.h"

namespace kelmo {

// A record a report filter looks up: the name of the filter's controls ("Empresa":
// TxtEmpresa, CmdEmpresa, ...), the digits of its code, its table with the key and
// description columns, the lookup form and the variable the lookup hands the code
// back in.
struct CadastroFiltro {
    const char *nome;
    int largura;
    const char *tabela, *chave, *descricao;
    const char *pesquisa;
    QString AppState::*variavel;
};

// A filter of the record `c`; the form adds its style, captions and messages.
FiltroRelatorio filtroDoCadastro(const CadastroFiltro &c);

} // namespace kelmo
