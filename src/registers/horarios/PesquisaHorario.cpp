// The timetable lookup: timetables by name, the code handed back in CodHorario
// only when a line is chosen (double click or Enter).
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaHorario : public LookupDialog {
public:
    PesquisaHorario(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaHorario");
        s.lista = QStringLiteral("CmbHorario");
        s.largura = 7755;
        s.altura = 4215;
        s.listaRect = {120, 120, 7515, 2820};
        s.mensagemRect = {120, 3060, 7515, 255};
        s.voltarRect = {3450, 3480, 855, 615};
        s.label1Rect = {0, 0, 7755, 4215};
        s.tabela = QStringLiteral("Horario");
        s.indice = QStringLiteral("Horario2");
        colunasComChave(s, QStringLiteral("Nome"), 50, QStringLiteral("Codigo"), 6,
                        [](const QString &codigo) { return codigo.left(6).leftJustified(6); });
        s.devolucao = &AppState::CodHorario;
        s.escreveAoSelecionar = false;
        s.dicaForm = QStringLiteral("Tela de consulta de horários cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos horários cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaHorario);

} // namespace kelmo
