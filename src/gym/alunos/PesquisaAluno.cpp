// The member lookup: every member by name, filled after the window has come up
// while a bar counts the lines; the code of the line selected last is handed back
// in CodAluno.
#include "core/Navigator.h"
#include "gym/alunos/AlunoRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaAluno : public LookupDialog {
public:
    PesquisaAluno(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaAluno");
        s.lista = QStringLiteral("CmbAluno");
        s.tabela = QStringLiteral("Aluno");
        s.indice = QStringLiteral("Aluno2");
        s.registros = [](AppContext &c) { return alunos::membrosPorNome(c); };
        s.linha = [](const Row &r) { return alunos::linhaPesquisa(r.text("Nome"), r.text("Codigo")); };
        s.chave = [](const QString &l) { return alunos::chavePesquisa(l); };
        s.devolucao = &AppState::CodAluno;
        s.moveComCtrl = true;
        s.passaAtalhos = false;
        // The list with its column titles, the hint line and the return button; below
        // them the strip of the bar, cut off when the list is full.
        s.largura = 6600;
        s.altura = 5385;
        s.titulos = {{QStringLiteral("LblUf"), QStringLiteral("Nome"), QRect(150, 60, 1500, 255)},
                     {QStringLiteral("Label2"), QStringLiteral("Código"), QRect(5160, 60, 1000, 255)}};
        s.listaRect = QRect(120, 300, 6360, 3180);
        s.mensagemRect = QRect(0, 3600, 6600, 255);
        s.voltarRect = QRect(2872, 3990, 855, 615);
        s.label1Rect = QRect(0, 0, 6600, 4965);
        s.preencheDepois = true;
        s.progressoRect = QRect(120, 5025, 6360, 255);
        s.alturaPronta = 4965;
        s.dicaForm = QStringLiteral("Tela de consulta de alunos cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos alunos cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaAluno);

} // namespace kelmo
