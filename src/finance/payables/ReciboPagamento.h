#pragma once
#include "finance/payables/PagarComum.h"

namespace kelmo {
struct AppContext;
}

// The receipt of a payment of a title: a row of the receipts register, in its
// numbering, with the default company as payer and the supplier as receiver.
namespace kelmo::pagar {

struct DadosRecibo {
    QString fornecedor;     // the title's supplier code
    QString nomeFornecedor; // the supplier's name as the form shows it
    std::optional<Money> valor; // the amount of the payment
    QString proveniente;    // the title's note
    QDate data;             // the title's processing date
};

struct ResultadoRecibo {
    enum class Fim { Gerado, SemFornecedor, SemEmpresa, Falhou };
    Fim fim = Fim::Gerado;
    QString codigo; // "00000", once stored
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
// form), a receipt of its whose commit was not known is settled first: that one was
// an earlier payment's, so found stored the user is told so and this one is stored
// after it; still not known, nothing is stored and the failure is said.
ResultadoRecibo geraReciboPerguntando(AppContext &ctx, const DadosRecibo &d, QObject *dono = nullptr);

extern const char *const PerguntaRecibo;       // style 292
extern const char *const TituloReciboPagamento; // the report's title
// The report's selection of the receipt stored.
QString formulaRecibo(const QString &codigo);

} // namespace kelmo::pagar
