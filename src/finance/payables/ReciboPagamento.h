#pragma once
#include "finance/payables/PagarComum.h"

namespace kelmo {
struct AppContext;
}

// The receipt of a payment of a title: a row of the receipts register, in its
// numbering, with the default company as payer and the supplier as receiver.
namespace kelmo::pagar {

struct DadosRecibo {
    QString titulo;         // the title paid: tells one payment's receipt from another's
    QString fornecedor;     // the title's supplier code
    QString nomeFornecedor; // the supplier's name as the form shows it
    std::optional<Money> valor; // the amount of the payment
    QString proveniente;    // the title's note
    QDate data;             // the title's processing date
};

struct ResultadoRecibo {
    enum class Fim { Gerado, SemFornecedor, SemEmpresa, Falhou };
    Fim fim = Fim::Gerado;
    QString codigo; // "00000", once stored (Falhou: the number tried, when it got that far)
    DbStatus status;
    QString semEmpresa; // SemEmpresa: why, and where to register the default company
    bool jaGravada = false; // Gerado without storing: an earlier receipt not known then was stored
    bool falhou() const { return fim == Fim::Falhou; }
    bool gerado() const { return fim == Fim::Gerado; }
};

// Stores the receipt under the next number of the register (a number taken meanwhile
// moves it on). A supplier that is not there ends it without a row and without a
// message; a default company that is not there ends it without a row, the reason
// in `semEmpresa` for the caller to show.
ResultadoRecibo geraRecibo(AppContext &ctx, const DadosRecibo &d);
// The same, asking "Deseja tentar novamente?" after a failure. With `dono` (the
// form), a receipt of its whose commit was not known is settled first. The receipt
// of the same payment found stored: the user is told so and its number is handed
// back (jaGravada), nothing stored again. Another payment's: the user is told what
// became of it and this one is stored. Still not known: nothing is stored and that
// is said.
ResultadoRecibo geraReciboPerguntando(AppContext &ctx, const DadosRecibo &d, QObject *dono = nullptr);

extern const char *const PerguntaRecibo;       // style 292
extern const char *const TituloReciboPagamento; // the report's title
// The report's selection of the receipt stored.
QString formulaRecibo(const QString &codigo);

} // namespace kelmo::pagar
