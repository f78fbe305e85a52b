// The name lookup of the receipts register: the names of NomesRecibo in name
// order; the name chosen goes back in CodCliente.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "data/Schema.h"
#include "finance/recibos/ReciboRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/LookupDialog.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace kelmo {

class PesquisaNomes : public LookupDialog {
public:
    PesquisaNomes(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec())
    {
        // Typing selects: the first name that begins with the typed text (case and
        // accents ignored) is selected and shown, its tail selected so that the next
        // letter typed goes on from the typed text; Backspace and Delete select
        // nothing new.
        QLineEdit *e = lista()->edicao();
        aoTeclar(e, [this](QKeyEvent *ev) {
            apagando_ = ev->key() == Qt::Key_Backspace || ev->key() == Qt::Key_Delete;
            return false;
        });
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &t) {
            if (apagando_ || t.isEmpty())
                return;
            const QString chave = searchKey(KeyKind::Folded, t);
            ListaLinhas *l = lista()->lista();
            // The lines still to come are read as the search reaches them.
            for (int i = 0; l->modelo()->garante(i); ++i) {
                const QString linha = l->linha(i);
                if (!searchKey(KeyKind::Folded, linha).startsWith(chave))
                    continue;
                {
                    const QSignalBlocker calado(l);
                    l->setCurrentRow(i);
                }
                this->ctx().st.CodCliente = linha;
                e->setText(linha);
                e->setSelection(int(t.size()), int(linha.size() - t.size()));
                return;
            }
        });
    }

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaNomes");
        s.lista = QStringLiteral("CmbNomes");
        dimensiona(s, 6930);
        s.tabela = QStringLiteral("Recibo");
        s.registros = [](AppContext &c) {
            auto nomes = recibos::nomesRecibo(c.database());
            DbResult<QList<Row>> out;
            out.status = nomes.status;
            for (const QString &n : std::as_const(nomes.value))
                out.value << Row{{"Nome", n}};
            return out;
        };
        s.linha = [](const Row &r) { return r.textAt(0); };
        s.chave = [](const QString &linha) { return linha; };
        s.devolucao = &AppState::CodCliente;
        s.dicaForm = QStringLiteral("Tela de consulta de nomes.");
        s.dicaLista = QStringLiteral("Listagem dos nomes.");
        return s;
    }

private:
    bool apagando_ = false;
};

KELMO_FORM(PesquisaNomes);

} // namespace kelmo
