#pragma once
#include "core/Listagem.h"

namespace kelmo {

// A listing whose lines are built beforehand (the on-screen list holds them): paper
// shows exactly what the screen shows and reads nothing again. Each listing gives
// its caption, page header and break mark.
class ListagemLinhas : public Listagem {
public:
    DbStatus constroi(SaidaListagem &saida) override
    {
        saida.inicio();
        for (const QString &l : std::as_const(linhas))
            saida.linha(l);
        return {};
    }
    QStringList linhas;
};

} // namespace kelmo
