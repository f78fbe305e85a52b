#pragma once
#include "data/Database.h"
#include "data/Money.h"
#include "finance/ledger/BankLedger.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace kelmo {
struct AppContext;
}

namespace kelmo::diretos {

// ---- opening

// The screens that open the direct posting name themselves by a mode word.
inline const QString ModoCaixa = QStringLiteral("LancCaixa");      // the cash book, after a transfer
inline const QString ModoCheque = QStringLiteral("BaixaCheque");   // the received-cheque settlement
// The company every posting opened by one of those screens starts with.
inline const QString EmpresaPadrao = QStringLiteral("001");
// What a caller hands over, as properties of the opened form (the Navigator's
// preset): the mode word, the date as its own date box shows it ("dd/mm/yyyy" or
// the empty mask) and, from the cash book, the amount ("##,##0.00").
constexpr const char *PresetOrigem = "Origem";
constexpr const char *PresetData = "Data";
constexpr const char *PresetValor = "Valor";

// What the form shows when it opens in a mode; nothing for a word of no known caller.
struct Abertura {
    std::optional<QString> data;    // the date box's text
    std::optional<QString> valor;   // the amount box's text
    std::optional<QString> empresa; // the company box
};
Abertura abertura(const QString &modo, const QString &data, const QString &valor);

// ---- field entry

inline const QString DataVazia = QStringLiteral("__/__/____");
// The screen's refusal of a date (style 16, with a beep).
inline const QString TextoDataInvalida =
    QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>");

// Enter in the date box holding `texto` (not the empty mask).
struct DataAoEnter {
    QString texto;       // what the box shows afterwards (the empty mask after a refusal)
    bool valida = false; // false: "Data inválida..." and the box reset
    bool segue = false;  // the focus moves on to the reconcile box
};
// A four-digit year: a valid date moves on. A year not typed in full: the first two
// digits of the current year before the two typed, then the date is checked and the
// focus stays for a second Enter.
DataAoEnter dataAoEnter(const QString &texto, const QDate &hoje);
// The date a full "dd/mm/yyyy" text holds; invalid for anything else.
QDate dataDe(const QString &texto);

// The amount box after Enter or after leaving it: "##,###,##0.00", "0,00" for an
// empty box on Enter; a text that is no amount stays as it is.
QString valorFormatado(const QString &texto);
// The reconcile box may hold only "S" or "N".
bool conciliarValido(const QString &texto);

// ---- the posting

// The screen as the save reads it: boxes and labels as they stand.
struct Tela {
    QString banco, descbanco, agencia, descagencia, conta, descconta;
    QString historico, deschistorico;
    QString data = DataVazia;
    QString conciliar = QStringLiteral("N");
    QString valor;
    QString empresa, descempresa;
    QString grupo, descgrupo, tipogrupo;
    QString observacao;
};

// The first of the save's checks that fails, in their order: the box's object name
// and the message.
struct Falta {
    QString caixa, mensagem;
};
std::optional<Falta> checa(const Tela &t);

// How a posting ended.
struct Postagem {
    enum class Desfecho {
        Feito,    // counter row, entry and balances stored
        Recusado, // the ledger or the counter refused it (`mensagem`): nothing stored
        Falhou,   // the database refused a step (`status`): nothing stored
    };
    Desfecho desfecho = Desfecho::Falhou;
    QString mensagem;
    DbStatus status;
    QString documento; // Feito: the document number of the entry
    QString foco;      // Recusado: the box the refusal is about ("TxtHistorico", "TxtConta"), or ""
    bool feito() const { return desfecho == Desfecho::Feito; }
};

// One direct posting: the counter's next number, the entry and the account's
// balances, in one transaction. A due date that is not a whole date refuses the
// posting (TextoDataInvalida, on "TxtData") before anything is read or stored. What
// the posting needs is read inside the transaction: the history's sign first (a
// history missing or typed neither "C" nor "D" refuses the posting before anything
// is stored), then the counter, then the ledger writes the entry and moves the
// balances by the amount. Any failure rolls everything back, so a number is used
// only by a stored entry.
class LancamentoDireto {
public:
    explicit LancamentoDireto(AppContext &ctx);

    Postagem grava(const Tela &t);

    // The steps a test can make fail, beside the ledger's own (`ledger.faultAt`).
    enum class Passo { Historico, Numero, Lancamento, Confirma };
    std::function<DbStatus(Passo)> falhaEm;
    BankLedger ledger;

    // The ledger's entry of a screen and a document number; an unreadable due date
    // gives no date.
    LedgerEntry entrada(const Tela &t, const QString &documento) const;

private:
    DbStatus passo(Passo p) const { return falhaEm ? falhaEm(p) : DbStatus(); }
    AppContext &ctx_;
};

// The three lines of the question after a failed posting (style 20).
QString perguntaRegravar(const DbStatus &st);

} // namespace kelmo::diretos
