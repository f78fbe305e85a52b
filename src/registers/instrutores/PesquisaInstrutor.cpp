// The instructor lookup: instructors by name, the code handed back in CodInstrutor.
#include "core/Navigator.h"
#include "registers/instrutores/InstrutorRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// Describes the instructor lookup and leaves the running of it to LookupDialog. spec() is static
// because the constructor calls it for the base's argument, before the object exists.
class PesquisaInstrutor : public LookupDialog {
public:
    PesquisaInstrutor(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaInstrutor");
        s.lista = QStringLiteral("CmbInstrutor");
        s.tabela = QStringLiteral("Instrutor");
        s.indice = QStringLiteral("Instrutor2");
        // The generator's own format is used, so the list writes a code as the register does.
        colunasComChave(s, QStringLiteral("Nome"), 40, QStringLiteral("Codigo"), 4,
                        [](const QString &codigo) { return instrutores::codigos().formata(codigo); });
        s.largura = 6000;
        s.listaRect = QRect(120, 120, 5745, 2820);
        s.mensagemRect = QRect(0, 3060, 6000, 255);
        // Centred by hand: half of 855 added to 2572 is about 3000, the middle of the 6000 width.
        // A change of largura means moving it too.
        s.voltarRect = QRect(2572, 3420, 855, 615);
        s.label1Rect = QRect(0, 0, 6000, 4215);
        s.devolucao = &AppState::CodInstrutor;
        s.dicaForm = QStringLiteral("Tela de consulta de instrutores cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos instrutores cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaInstrutor);

} // namespace kelmo
