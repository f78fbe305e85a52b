#pragma once
#include "data/Database.h"
#include "data/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelmo {
class ImpressaoPagina;
}

// The supplier ledger card, its parameters and the supplier's payables lookup,
// apart from any widget.
namespace kelmo::fichaforn {

// ---- the parameters

// The trade name the completion proposes for what was typed: the first, in the
// order of trade names, that begins with the text (letter case and accents aside;
// "%", "_" and every other character taken as themselves). Nothing when none does
// or the search failed; `falha`, when given, takes the failure of the read.
std::optional<QString> completaFantasia(Database &db, const QString &digitado, DbStatus *falha = nullptr);
// The supplier of that code, as stored ("00012"), or of that trade name (without
// regard to letter case), the first in code order when several bear it.
DbResult<std::optional<Row>> fornecedorPorCodigo(Database &db, const QString &codigo);
DbResult<std::optional<Row>> fornecedorPorFantasia(Database &db, const QString &fantasia);
// Whether the supplier has a card entry dated within the period, both ends included.
DbResult<bool> temLancamentoNoPeriodo(Database &db, const QString &fornecedor, const QDate &inicio, const QDate &fim);

// What the card is built from: the supplier's code and trade name and the period,
// as the parameter form held them when the card was asked for.
struct ParametrosFicha {
    QString codigo, nome;
    QString textoInicial, textoFinal; // "dd/mm/yyyy"
    QDate inicio, fim;
};

// ---- the card

// An amount or balance as the card shows it: "##,###,##0.00" right-aligned in 10;
// a longer one is shown whole.
QString campoValor(Money m);
// The lines of the card, the same on screen and on paper.
QString linhaDebito(const QDate &data, const QString &numero, const QString &historico, Money valor, Money saldo);
QString linhaCredito(const QDate &data, const QString &numero, const QString &historico, Money valor, Money saldo);
QString linhaSaldoAcumulado(Money saldo);
// The totals; `textoSaldo` is the balance text of the last line that showed one.
QString linhaTotais(Money debito, Money credito, const QString &textoSaldo);
inline QString linhaRegua() { return QString(93, u'-'); }
inline QString linhaBranca() { return QStringLiteral(" "); }

struct Ficha {
    QStringList linhas;
    Money saldoAnterior, debito, credito, saldo;
    bool temSaldoAnterior = false;
    // The entries could not be read (a database failure, not a fault in the data).
    bool naoLida = false;
};

// Builds the card of the supplier for the period from the supplier's entries in
// order of date: the entries before the period (and those without a date) make
// the balance brought forward, shown when there is any; each entry of the period
// gets its line with the running balance, its note (when it has one) and a blank
// line; the entries after the period are left out. A credit is an entry whose
// history code is registered with a type other than "D"; every other entry is a
// debit. A failed read, or an entry of the supplier whose amount cannot be read,
// stops the build: the failure comes back and no line does.
DbResult<Ficha> montaFicha(Database &db, const QString &fornecedor, const QDate &inicio, const QDate &fim);

// The entry number of a card line (characters 14 to 19) when the line can be one:
// its 14th character is "5".
std::optional<QString> numeroDaLinha(const QString &linha);
// The payable an entry belongs to (its CodigoVenda); "" when the entry is not found
// or belongs to none.
DbResult<QString> contaDoLancamento(Database &db, const QString &numero);
QString textoContaPagar(const QString &controle); // "Conta a Pagar N.º 00012"

// The printed page header of the card: two empty lines, the title centred, the
// period with today's date and the sheet number, a rule, the supplier, the column
// heads between rules; it leaves Courier New 10 set for the lines.
void cabecalhoFicha(ImpressaoPagina &p, const QString &titulo, const ParametrosFicha &f, const QDate &hoje);
// The mark printed before a page break.
inline QString marcaQuebraFicha() { return QString(94, u'-') + QStringLiteral(">>>"); }
// A sheet laid landscape as the card is printed (a recorder, for tests and previews).
ImpressaoPagina folhaPaisagem();

// ---- the supplier's payables lookup

// A title's line, 80 characters: number, document (right in 10), due date, last
// payment, amount, paid and still due ("##,##0.00" right in 13, shown whole when
// longer); an empty value leaves its field blank.
QString linhaDocumentoF(const Row &titulo);
struct ListaDocumentos {
    QStringList linhas;
    Money total; // of the amounts still due, each rounded to cents
};
// The open (or paid) titles, of one supplier when given (bound as given, empty
// included), by due date and number.
DbResult<ListaDocumentos> listaDocumentosF(Database &db, bool baixados, const std::optional<QString> &fornecedor);

} // namespace kelmo::fichaforn
