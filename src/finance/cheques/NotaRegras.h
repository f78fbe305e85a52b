#pragma once
#include "core/TableGateway.h"
#include "data/Money.h"

namespace kelmo::notas {

// A text in exactly `n` characters: left-aligned (blanks after it) or right-aligned
// (blanks before it); a longer text keeps its first `n` characters.
QString esquerda(const QString &texto, int n);
QString direita(const QString &texto, int n);
// The amount a column's text shows ("1.234,50", blanks around it); zero when it
// shows none.
Money leValor(const QString &texto);
// An amount as the columns show it: "##,##0.00".
QString valor(Money m);

// The open-note line (70 characters): code, due date, amount due (amount less paid),
// interest, total and sale. The amounts are computed from the column texts; an
// amount wider than its column is written whole and the columns after it move on.
QString linhaAberta(const Row &nota);
// The all-notes line (92 characters): code, sale, entry date, due date, amount,
// interest, paid, current value (amount plus interest less paid) and the state; an
// amount wider than its column whole, as above.
QString linhaTodas(const Row &nota);

// The running sums of the money columns of a list, read back from the lines.
struct Totais {
    Money valor, juros, geral, pago;
    // An open-note line's amount due, interest and total, added (or taken out); each
    // column read where the one before it ended.
    void somaAberta(const QString &linha, int sinal = 1);
    // An all-notes line's amount, interest, paid and current value (geral).
    void somaTodas(const QString &linha);
};

// "nenhuma nota", "1 nota", "2 notas", "1.234 notas".
QString textoNotas(int n);

// The customer's open notes by due date and code; all of its notes by sale and due
// date. The customer's code is bound as given.
DbResult<QList<Row>> notasAbertas(AppContext &ctx, const QString &cliente);
DbResult<QList<Row>> notasDoCliente(AppContext &ctx, const QString &cliente);
// The note of a code (Nota1).
DbResult<std::optional<Row>> buscaNota(AppContext &ctx, const QString &codigo);

} // namespace kelmo::notas
