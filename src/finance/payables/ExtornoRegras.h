#pragma once
#include "finance/payables/PagarComum.h"

namespace kelmo {
struct AppContext;
}

// The reversal of a title's last payment apart from any widget.
namespace kelmo::pagar {

// The last payment of a title: the latest Data, then the highest Codigo. The view,
// the number kept for the reversal and the reversal itself all take this one.
DbResult<std::optional<Row>> ultimaBaixa(Database &db, const QString &controle);
// The latest payment date of a title, invalid when it has none.
DbResult<QDate> ultimaDataPagamento(Database &db, const QString &controle);

// Whether a cheque was issued for the payment (a bank part under history "001" or
// "031" whose document names a row of Cheque): the question is asked before the
// reversal begins.
DbResult<bool> chequeEmitido(Database &db, const Row &baixa);
extern const char *const PerguntaExcluiCheque; // style 292

// The steps of a reversal that cheque issuing shares, inside the caller's transaction.
// The received cheques spent on the payment `codigoBaixa` are open again.
DbStatus reabreChequesDaBaixa(Database &db, const QString &codigoBaixa);
// The payment row goes and `titulo` (read under its lock; absent when it is gone)
// takes it out of its totals, DataPagamento the latest remaining payment.
DbStatus retiraBaixaDoTitulo(Database &db, const Row &baixa, const std::optional<Row> &titulo);

struct ResultadoExtorno {
    enum class Fim {
        Extornado,
        SemBaixa,      // the title has no payment left
        Mudou,         // the last payment is no longer the one shown
        PorNotas,      // paid through receivable notes
        SemLancamento, // the bank entry is not there (beep)
        Conciliado,    // the bank entry is reconciled (beep)
        Falhou,        // the database refused a step (`frase`, `status`)
    };
    Fim fim = Fim::Extornado;
    DbStatus status;
    QString frase;
    QString mensagem;
    bool jaGravada = false; // Extornado without reversing: an earlier reversal not known then was stored
    bool falhou() const { return fim == Fim::Falhou; }
    bool feito() const { return fim == Fim::Extornado; }
    bool bipa() const { return fim == Fim::SemLancamento || fim == Fim::Conciliado; }
};

// Reverses the payment `codigoBaixa` of title `controle` in one transaction: it must
// still be the title's last payment. Its cheques are open again, its bank entry is
// deleted and the balances restored, the issued cheque deleted when `excluiCheque`,
// the title's totals taken back (DataPagamento the latest remaining payment), the
// payment row and its "021" card row deleted. The cash-book row and the receipt stay.
ResultadoExtorno efetuaExtorno(AppContext &ctx, const QString &controle, const QString &codigoBaixa,
                               bool excluiCheque, const InjetaFalha &falha = {});
// The same with the questions: the issued cheque's before the transaction, a
// refusal's message, a failed step's retry question after the rollback. With `dono`
// (the form), a reversal of its whose commit was not known is settled before
// anything is asked: stored, the user is told so and it is Extornado with
// jaGravada, reversing nothing again.
ResultadoExtorno efetuaExtornoPerguntando(AppContext &ctx, const QString &controle, const QString &codigoBaixa,
                                          const InjetaFalha &falha = {}, QObject *dono = nullptr);

} // namespace kelmo::pagar
