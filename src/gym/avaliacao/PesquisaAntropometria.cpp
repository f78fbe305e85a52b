// The lookup of one member's physical assessments: the assessment dates of the
// member in CodAluno, newest first; only a double click or Enter hands the date
// back in DataAntropometria.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaAntropometria : public LookupDialog {
public:
    PesquisaAntropometria(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaAntropometria");
        s.lista = QStringLiteral("CmbItens");
        s.tabela = QStringLiteral("Antropometria");
        s.registros = [](AppContext &ctx) {
            return ctx.database().select(
                QStringLiteral("SELECT Data FROM Antropometria WHERE Aluno = ? ORDER BY Data DESC"), {ctx.st.CodAluno},
                {{QStringLiteral("data"), ColType::Date}});
        };
        // The line is the date itself, in exactly ten characters.
        s.linha = [](const Row &r) {
            return r.date(QStringLiteral("Data")).toString(QStringLiteral("dd/MM/yyyy")).left(10).leftJustified(10);
        };
        s.chave = [](const QString &linha) { return linha.left(10); };
        s.devolucao = &AppState::DataAntropometria;
        s.escreveAoSelecionar = false;
        s.dicaForm = QStringLiteral("Tela de consulta de antropometrias registradas.");
        s.dicaLista = QStringLiteral("Listagem das antropometrias registradas.");
        return s;
    }
};

KELMO_FORM(PesquisaAntropometria);

} // namespace kelmo
