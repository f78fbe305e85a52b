// The payment authoriser lookup: authorisers by name, the code handed back in CodAutorizador.
#include "core/Codigo.h"
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// Describes the authoriser lookup for LookupDialog, which does the listing and the choosing. The
// constructor passes spec() to the base, so spec() must stay static.
class PesquisaAutorizador : public LookupDialog {
public:
    PesquisaAutorizador(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaAutorizador");
        s.lista = QStringLiteral("CmbAutoriza");
        s.listaRect = QRect(60, 120, 4695, 2820);
        s.tabela = QStringLiteral("Autorizacao");
        // The index on nome, which puts the list in name order; Autorizacao1 would order it by
        // code.
        s.indice = QStringLiteral("Autorizacao2");
        // Widths as in the Autorizacao table. A code 7 is listed as "007", as the register writes
        // it.
        colunasComChave(s, QStringLiteral("nome"), 30, QStringLiteral("codigo"), 3,
                        [](const QString &codigo) { return formataCodigo(codigo, 3); });
        s.devolucao = &AppState::CodAutorizador;
        s.dicaForm = QStringLiteral("Tela de consulta de autorizadores cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos autorizadores cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaAutorizador);

} // namespace kelmo
