#pragma once
// The bank statements of one company bank account over a period: the rows they
// read, the sign and the balances, the page header and the printed and listed
// lines. No widget: the selection forms and the viewers call these.
#include "data/Database.h"
#include "data/Money.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelmo {
class ImpressaoPagina;
}

namespace kelmo::extratos {

// The three statements.
enum class Extrato { AConciliar, Conciliado, Geral };

// The six forms that print a statement page: each selection form and its viewer.
enum class Variante { AConciliar, AConciliarVideo, Conciliado, ConciliadoVideo, Geral, GeralVideo };

// The empty text of a masked date box.
inline const QString DataVazia = QStringLiteral("__/__/____");

// The account and the period a statement is made for, as the selection form's boxes
// hold them (the dates "dd/mm/yyyy").
struct Selecao {
    QString banco, agencia, conta;
    QString dataInicial, dataFinal;
    QDate inicial() const;
    QDate final_() const;
};

// ---- the sign of an entry

// The bank ledger's rule: an entry with a non-empty `controle` (payables, cheque
// issuing) is a debit; any other takes its history's type, "D" a debit, "C" a
// credit (exactly, in upper case); a missing history or any other type gives none.
enum class Sinal { Nenhum, Debito, Credito };
Sinal sinalDe(const QString &controle, const std::optional<QString> &tipo);
// "-" for a debit, "+" for a credit, "" for none.
QString textoSinal(Sinal s);
// The balance moved by an entry of that sign (none moves nothing).
Money aplica(Money saldo, Sinal s, Money valor);

// ---- texts

// An amount as the statements write it ("##,###,##0.00": groups of three, two
// decimals, a leading minus). The printed and listed lines give an amount or a
// balance 13 columns, right-aligned; a wider one is written whole, never cut.
QString valorExtrato(Money m);
// A date as the short date form writes it ("dd/mm/yyyy"); "" for none.
QString dataExtrato(const QDate &d);

// ---- reading

// The texts an entry's bank code may be stored as and still be the bank of the box
// once both are formatted "000": "001", "01" and "1" for a box holding "1" or
// "001". A text that is not a number stands for itself.
QStringList formasDoBanco(const QString &banco);

// One entry of a statement, with its sign.
struct Lancamento {
    QDate data, processamento, dataconciliacao;
    QString deschistorico, documento, observacao;
    Money valor;
    Sinal sinal = Sinal::Nenhum;
};

// The date an unreconciled statement selects its entries on.
enum class DataSelecao { Processamento, Vencimento };

// The account's unreconciled entries (`conciliacao` exactly "N") with the selecting
// date up to the final date, by ascending selecting date: one bound query on the
// account's index (Lancamento11 for the processing date, Lancamento3 for the due
// date). The account matches as the statements match it: the bank as "000", the
// agency and the account as the house compares text.
DbResult<QList<Lancamento>> lancamentosAConciliar(Database &db, const Selecao &s, DataSelecao por);

// BuscaSaldo: the account's reconciled balance (`saldocatual`); zero for an account
// not found or a balance holding no value.
DbResult<Money> saldoConciliado(Database &db, const Selecao &s);

// ---- the unreconciled statement

struct Item {
    Lancamento lancamento;
    Money saldo; // the running balance after the entry
};

// What an unreconciled statement shows: the opening balance (the reconciled balance
// plus the signed entries before the period), whether an entry of the period was
// met, the entries of the period with the running balance after each, and the
// closing balance (the running balance, or the opening balance when no entry of the
// period was met).
struct ExtratoAConciliar {
    Money saldoInicial;
    bool comLancamentos = false;
    QList<Item> itens;
    Money saldoFinal;
};
ExtratoAConciliar calculaAConciliar(Money saldoConta, const QList<Lancamento> &lancamentos, const QDate &inicial,
                                    const QDate &final_, DataSelecao por);
// Reads and computes it.
DbResult<ExtratoAConciliar> extratoAConciliar(Database &db, const Selecao &s, DataSelecao por);

// ---- the page

// What every page header prints besides the selection: the title of every message
// box (centred on the first line) and the moment of printing.
struct DadosCabecalho {
    QString msgTitulo;
    Selecao selecao;
    QDateTime agora;
};

// The form's page header (Cabecalho). Afterwards the font is Courier New 11, not
// bold. Returns the line count a page starts with (Linhas = 8).
int cabecalho(ImpressaoPagina &p, Variante v, const DadosCabecalho &d);

// A statement page in the making: the header, the line count `Linhas` and the page
// test, which breaks the page when the count is above the form's limit.
class PaginaExtrato {
public:
    PaginaExtrato(ImpressaoPagina &p, Variante v, DadosCabecalho d);
    void inicia();
    // True when it broke the page (the mark, a new page, the header).
    bool testaQuebra();
    ImpressaoPagina &p;
    int Linhas = 0;

private:
    Variante v_;
    DadosCabecalho d_;
};

// Prints the statement (Imprimir of the selection form, or the viewer's print),
// up to the end of the document, which is left to the caller.
void imprimeAConciliar(PaginaExtrato &pg, const ExtratoAConciliar &e);
void imprimeAConciliarVideo(PaginaExtrato &pg, const ExtratoAConciliar &e);

// The items of the viewer's list: entries without a sign are left out.
QStringList listaAConciliar(const ExtratoAConciliar &e);

// The viewer's caption.
QString legendaAConciliarVideo(const Selecao &s);

// ---- the reconciled and general statements

// What the reconciled statement (entries reconciled in the period, by their
// reconciliation date) and the general statement (every entry due in the period)
// show: the balance brought forward (the signed entries of the account before the
// period), the entries of the period with the running balance after each, the
// closing balance and the period's debit and credit totals. An entry without a sign
// is shown and moves no balance and no total, so the closing balance is the balance
// brought forward plus the credits minus the debits.
struct ExtratoPeriodo {
    Extrato tipo = Extrato::Geral;
    Money saldoAnterior;
    QList<Item> itens;
    Money saldoFinal;
    Money debitos, creditos;
    bool comLancamentos() const { return !itens.isEmpty(); }
};

// The account's entries up to the final date by ascending selecting date, with
// their signs, in one bound query on the account's index: for the reconciled
// statement those reconciled (`conciliacao` exactly "S") by `dataconciliacao`
// (Lancamento4), for the general statement every one by `data` (Lancamento3). The
// account matches by rule A, as for the unreconciled statement.
DbResult<QList<Lancamento>> lancamentosDoPeriodo(Database &db, const Selecao &s, Extrato tipo);
ExtratoPeriodo calculaPeriodo(const QList<Lancamento> &lancamentos, const QDate &inicial, const QDate &final_,
                              Extrato tipo);
DbResult<ExtratoPeriodo> extratoPeriodo(Database &db, const Selecao &s, Extrato tipo);

// The printout of the selection form, and the viewer's print with two lines and an
// empty one per entry; up to the end of the document, which is left to the caller.
void imprimePeriodo(PaginaExtrato &pg, const ExtratoPeriodo &e);
void imprimePeriodoVideo(PaginaExtrato &pg, const ExtratoPeriodo &e);
// The items of the viewer's list: entries without a sign are left out.
QStringList listaPeriodo(const ExtratoPeriodo &e);
// The viewer's caption: "Extrato Conciliado. Período de ..." or "Extrato Geral. ...".
QString legendaPeriodoVideo(const Selecao &s, Extrato tipo);

// The message of a period in which the account has no entry to show.
inline const QString SemRegistros = QStringLiteral("Não existe registros para este intervalo de datas.");

} // namespace kelmo::extratos
