// The programme lookup: one member's programmes (every member's when no member is
// given) by plan and letter; a click on a line already hands its code back in
// CodPrograma.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "gym/programas/ProgramaRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaPrograma : public LookupDialog {
public:
    PesquisaPrograma(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaPrograma");
        s.lista = QStringLiteral("CmbPrograma");
        s.tabela = QStringLiteral("Programa");
        s.indice = QStringLiteral("Programa1");
        // The member is read once, when the dialog loads.
        s.registros = [](AppContext &c) { return programas::ProgramasParaPesquisa(c, c.st.CodAluno); };
        s.linha = [](const Row &r) {
            return programas::LinhaPesquisa(r.text(QStringLiteral("DescPlano")), r.text(QStringLiteral("Sequencia")),
                                            r.text(QStringLiteral("Observacao")), r.text(QStringLiteral("Codigo")));
        };
        s.chave = [](const QString &l) { return programas::ChavePesquisa(l); };
        s.devolucao = &AppState::CodPrograma;
        // Lines of 76 characters in the fixed-pitch font.
        s.largura = 8640;
        s.altura = 4215;
        s.listaRect = QRect(120, 120, 8385, 2820);
        s.mensagemRect = QRect(0, 3060, 8640, 255);
        s.voltarRect = QRect(3892, 3420, 855, 615);
        s.label1Rect = QRect(0, 0, 8640, 4215);
        s.dicaForm = QStringLiteral("Tela de consulta de programas cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos programas cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaPrograma);

} // namespace kelmo
