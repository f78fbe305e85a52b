// The lookup of one member's load tests: the test dates of the member in CodAluno,
// newest first; every selection of a line hands its date back in DataTCM.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "gym/tcm/TcmRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaTCM : public LookupDialog {
public:
    PesquisaTCM(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaTCM");
        s.lista = QStringLiteral("CmbTCM");
        s.tabela = QStringLiteral("TCM");
        s.registros = [](AppContext &ctx) {
            DbResult<QList<Row>> out;
            auto datas = tcm::datasDoAluno(ctx, ctx.st.CodAluno);
            out.status = datas.status;
            for (const QDate &d : std::as_const(datas.value))
                out.value << Row{{"Data", d}};
            return out;
        };
        // The line is the date itself, in exactly ten characters.
        s.linha = [](const Row &r) {
            return r.date(QStringLiteral("Data")).toString(QStringLiteral("dd/MM/yyyy")).left(10).leftJustified(10);
        };
        s.chave = [](const QString &linha) { return linha.left(10); };
        s.devolucao = &AppState::DataTCM;
        s.escreveAoSelecionar = true;
        s.dicaForm = QStringLiteral("Tela de consulta de TCMs cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos TCMs cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaTCM);

} // namespace kelmo
