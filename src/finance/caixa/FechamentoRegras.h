#pragma once
#include "data/Database.h"
#include "data/Money.h"
#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace kelmo {
class ImpressaoPagina;
}

namespace kelmo::caixa {

// ---- the daily cash statement ("Fechamento do Caixa")
//
// One day's sales, note settlements, cash-book entries and returned-cheque payments
// as lines of 97 characters, then the totals block. The day is bound in every query.

constexpr int LarguraLinha = 97;

// An amount as the statement writes it ("##,##0.00").
QString valorTexto(Money m);

// The lines of one statement row (AdicionaLinha): the row number right-aligned in 6,
// a blank, the first 52 characters of the description, a blank, the entry and the
// exit amounts right-aligned in 18 with a blank between them (an empty text for an
// empty column); each further 52 characters of the description on a line of their
// own after 7 blanks.
QStringList adicionaLinha(const QString &numero, const QString &descricao, const QString &entrada,
                          const QString &saida);

// The description of a note settlement (HistoricoBaixa): "Recebimento " with the
// orders, sales and notes it paid, each item marked "T" (paid in full) or "P", and
// " de " with the customer's trade name when there is one.
DbResult<QString> historicoBaixa(Database &db, const QString &codigo);

// The day's cash-book entries under the entry description "026" (SomaHistorico026);
// 0 when there are none.
DbResult<Money> somaHistorico026(Database &db, const QDate &dia);

// The statement of a day (MontaFechamento) with the totals it was built from.
struct Fechamento {
    QStringList linhas;
    Money vendasVista, vendasPrazo;
    Money recDinheiro, recCheque, recCartao, recDeposito, recCarteira, recOutros;
    Money creditado, debitado, troco, soma026;
    Money dinheiroNoCaixa() const { return recDinheiro + vendasVista - debitado - troco + soma026; }
    Money saldo() const { return creditado - debitado; }
    // The line the list shows selected: "Saldo Atual do Dia".
    int linhaSaldo() const { return int(linhas.size()) - 2; }
};
DbResult<Fechamento> montaFechamento(Database &db, const QDate &dia);

// ---- the note of the day (table FechamentoCaixa)

// The note of a day; "" when the day has none.
DbResult<QString> observacaoDoDia(Database &db, const QDate &dia);
// Stores the note of a day: a new row for a day without one, else the day's row.
DbStatus gravaObservacao(Database &db, const QDate &dia, const QString &texto);

// ---- the printout

// The page header (Cabecalho): two empty lines, the gym's title centred in Times New
// Roman 16 bold, an empty line, then in Courier New 9 the time of printing, the day
// as its box shows it with today's date and the page number, and the column heads
// between two rules.
void cabecalhoFechamento(ImpressaoPagina &p, const QString &titulo, const QString &textoData, const QDateTime &agora);
// The mark printed before a page break (QuebraPagina).
QString marcaQuebraFechamento();

} // namespace kelmo::caixa
