#pragma once
#include "data/Database.h"
#include "platform/PlatformContext.h"
#include "data/Money.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelmo {

// The five fields that name one entry of a bank account (index Lancamento2): the
// bank code, the agency and the account number, the history code and the document
// number, as the entry screen's boxes hold them.
struct EntryKey {
    QString banco;
    QString agencia;
    QString conta;
    QString historico;
    QString documento;
};

// One row of LancContaCorrente as its writers fill it. The entry carries no sign:
// its direction comes from `controle` and its history (BankLedger::direction).
struct LedgerEntry {
    QString banco, descbanco;
    QString agencia, descagencia;
    QString conta, descconta;
    QString historico, deschistorico;
    QString documento;
    QDate data;          // the due date
    QDate processamento; // the day the entry was made
    Money valor;
    QString empresa, descempresa;
    QString grupo, descgrupo, tipogrupo;
    QString observacao;
    // "N" for an entry not reconciled; "S" for a posting reconciled at once (direct
    // postings, payables), which moves the reconciled balance too.
    QString conciliacao = QStringLiteral("N");
    std::optional<QDate> dataconciliacao; // left unset when absent
    // "" typed on the entry screen or posted directly; "99999" a cheque; otherwise the
    // control number of the payable whose payment made the entry.
    QString controle;

    EntryKey key() const { return {banco, agencia, conta, historico, documento}; }
};

enum class Direction { Credit, Debit };

// The date an entry's reconciliation date holds after a reversal: the date value 0.
inline QDate reversalDate() { return QDate(1899, 12, 30); }

// What each operation of the ledger did, for the forms to turn into their messages.
struct LedgerOutcome {
    enum class Operation { Post, Alter, Delete, Reconcile, Reverse };
    enum class Result {
        Done,
        NotFound,        // no entry under the five keys
        AlreadyStored,   // post: an entry under the five keys is stored already
        Reconciled,      // alter, delete, reconcile: the entry is reconciled (its flag is not "N")
        NotReconciled,   // reverse: the entry is not reconciled (its flag is "N")
        OtherOrigin,     // delete: the entry belongs to cheque issuing or to a payable (`controle`)
        HistoryUnusable, // the entry's history is missing or typed neither "C" nor "D" (`historico`)
        AccountNotFound, // no bank account under the entry's bank, agency and account
        Failed,          // the database refused a step (`status`); nothing was written
    };

    Operation operation = Operation::Post;
    Result result = Result::Done;
    DbStatus status;
    // Once the entry was read: its direction, the amount moved (post, alter: the new
    // amount; delete, reconcile, reverse: the stored amount) and, for an alteration,
    // the stored amount taken out.
    Direction direction = Direction::Credit;
    Money amount;
    Money previous;
    QString historico; // the history code of the entry
    QString controle;  // the stored origin of the entry (OtherOrigin)

    bool done() const { return result == Result::Done; }
    // The text of a refusal, as the entry screen shows it (style 16 or 64); empty for
    // Done and Failed (a failure is shown by the error's number or text).
    QString message() const;
};

// The one way every screen writes a bank-account entry: the entry row and the
// account's balances in ContaCorrente move together or not at all. Each operation
// is one transaction, which is a savepoint when the caller holds one open (payables
// and cheque issuing add their own rows around it); what it checks is read again
// inside it, every balance moves by the amount in the statement itself and a
// balance holding no value counts as zero. No widget and no message box.
//
// Balance rule, v the amount (the entry's stored amount, read inside the
// transaction; only an alteration's new amount comes from the caller):
//   post       credit: saldoatual + v, totalcredito + v   debit: saldoatual - v, totaldebito + v
//              reconciled at once, besides: saldocatual + v (credit) or - v (debit)
//   alter      the stored amount taken out as by a deletion, the new one put in as by a posting
//   delete     credit: saldoatual - v, totalcredito - v   debit: saldoatual + v, totaldebito - v
//   reconcile  credit: saldocatual + v                    debit: saldocatual - v
//   reverse    credit: saldocatual - v                    debit: saldocatual + v
// so that saldoatual - totalcredito + totaldebito never changes and saldocatual is
// saldocinicial plus the reconciled credits minus the reconciled debits.
class BankLedger {
public:
    BankLedger(Database &db, const Clock &clock) : db_(db), clock_(clock) {}
    // On the run's connection and clock.
    explicit BankLedger(PlatformContext &ctx) : BankLedger(ctx.database(), ctx.clk()) {}

    // A new entry; reconciled at once when its `conciliacao` is not "N".
    LedgerOutcome post(const LedgerEntry &entry);
    // Rewrites the unreconciled entry that the five keys of `entry` name with its
    // other fields; `controle` and the reconciliation flag keep their stored values,
    // the reconciliation date is written only when given.
    LedgerOutcome alter(const LedgerEntry &entry);
    // Deletes an unreconciled entry whose stored `controle` is `origin` ("" for the
    // entry screen, "99999" for cheque issuing, a payable's control number).
    LedgerOutcome remove(const EntryKey &key, const QString &origin = QString());
    // Marks an unreconciled entry "S" with today's date.
    LedgerOutcome reconcile(const EntryKey &key);
    // Marks a reconciled entry "N" with the date value 0.
    LedgerOutcome reverse(const EntryKey &key);

    // The sign rule: an entry with a non-empty `controle` is a debit whatever its
    // history; any other takes its history's type. Nullopt when that history is
    // missing or typed neither "C" nor "D"; a failed read in `status`.
    DbResult<std::optional<Direction>> direction(const QString &controle, const QString &historico);

    // The steps of an operation, each of which a test can make fail.
    enum class Step { ReadEntry, ReadHistory, ReadAccount, WriteEntry, MoveBalance, Commit };
    // For tests: asked after each step; an error makes the operation fail there.
    std::function<DbStatus(Step)> faultAt;

private:
    // The balance columns an operation moves, each by its amount.
    struct Move {
        const char *column;
        Money by;
    };
    using Moves = QList<Move>;
    // The skeleton of the operations on a stored entry: find and lock it, `check`
    // its state (Done goes on), find its direction and its account, `write` it, then
    // move the balances `moves` gives for its direction.
    LedgerOutcome onStored(LedgerOutcome::Operation op, const EntryKey &key,
                           const std::function<LedgerOutcome::Result(const Row &stored, LedgerOutcome &out)> &check,
                           const std::function<DbStatus(const Row &stored)> &write,
                           const std::function<Moves(Direction d, const LedgerOutcome &out)> &moves);
    std::optional<LedgerOutcome> directionAndAccount(LedgerOutcome &out, const EntryKey &key);
    LedgerOutcome finish(Transaction &tx, LedgerOutcome out, const EntryKey &key, const Moves &moves);
    DbResult<std::optional<Row>> readEntry(const EntryKey &key);
    DbResult<bool> accountExists(const EntryKey &key);
    // One statement for the account's row; false when no row was there to move.
    DbResult<bool> moveBalances(const EntryKey &key, const Moves &moves);
    DbStatus step(Step s);

    Database &db_;
    const Clock &clock_;
};

} // namespace kelmo
