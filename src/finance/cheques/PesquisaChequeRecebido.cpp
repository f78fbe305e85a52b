// The received-cheque lookup: the cheques of the account named in CodBanco,
// CodAgencia and CodConta, by number, with due date, amount and state; the chosen
// number is handed back in NumCheque.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/cheques/ChequeRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaChequeRecebido : public LookupDialog {
public:
    PesquisaChequeRecebido(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaChequeRecebido");
        s.lista = QStringLiteral("CmbCheque");
        dimensiona(s, 6000);
        // The column titles stand above a shorter list.
        s.listaRect = QRect(120, 480, 5745, 2460);
        s.tabela = QStringLiteral("ChequeC");
        s.registros = [](AppContext &ctx) {
            return cheques::chequesDaConta(ctx, ctx.st.CodBanco, ctx.st.CodAgencia, ctx.st.CodConta);
        };
        s.linha = cheques::linhaCheque;
        s.chave = cheques::chequeDaLinha;
        s.devolucao = &AppState::NumCheque;
        s.titulos = {{QStringLiteral("LblCheque"), QStringLiteral("Cheque"), QRect(180, 180, 1200, 255)},
                     {QStringLiteral("LblVencimento"), QStringLiteral("Vencimento"), QRect(1200, 180, 1500, 255)},
                     {QStringLiteral("LblValor"), QStringLiteral("Valor"), QRect(3300, 180, 900, 255)},
                     {QStringLiteral("LblBaixado"), QStringLiteral("Bx"), QRect(4400, 180, 400, 255)}};
        s.dicaForm = QStringLiteral("Tela de consulta de cheques cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos cheques deste emitente.");
        return s;
    }
};

KELMO_FORM(PesquisaChequeRecebido);

} // namespace kelmo
