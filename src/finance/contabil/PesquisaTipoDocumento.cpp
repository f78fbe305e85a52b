// The document-type lookup: descriptions in order, the code handed back in CodTipoDocumento.
#include "core/Codigo.h"
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// As in PesquisaHistorico, the dialog is wholly described by spec() and overrides nothing.
// FrmTipoDocumento opens it by the name given there.
class PesquisaTipoDocumento : public LookupDialog {
public:
    PesquisaTipoDocumento(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaTipoDocumento");
        s.lista = QStringLiteral("CmbTipoDoc");
        s.tabela = QStringLiteral("TipoDocumento");
        s.indice = QStringLiteral("TipoDocumento2");
        // The code column and its formatter share the width of 3, which is also the key width in
        // FrmTipoDocumento.
        colunasComChave(s, QStringLiteral("descricao"), 30,
                        QStringLiteral("codigo"), 3,
                        [](const QString &codigo) { return formataCodigo(codigo, 3); });
        s.devolucao = &AppState::CodTipoDocumento;
        s.dicaForm = QStringLiteral("Tela de consulta de tipo de documentos cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos tipos de documentos cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaTipoDocumento);

} // namespace kelmo
