/*
 * Keeps the entries of LancContaCorrente and the balances of their ContaCorrente row in step: an
 * operation writes the entry and moves the balances inside one transaction. Posting runs its own
 * sequence, while altering, deleting, reconciling and reversing hand a check, a write and a list
 * of balance moves to one common routine. Both paths read the entry first, settle its direction
 * and look for the account, write, and end in the same closing step, the only place that commits.
 * A LedgerOutcome is filled along the way and says how the operation ended, with a message text
 * for refusals.
 */
#include "finance/ledger/BankLedger.h"
#include "platform/Clock.h"

namespace kelmo {

namespace {

// Serves both as the table written to and as the name under which its column types are looked up.
const QString kEntries = QStringLiteral("LancContaCorrente");

using Op = LedgerOutcome::Operation;
using Res = LedgerOutcome::Result;

// The amount as it moves a balance that a credit raises.
Money signedBy(Direction d, Money v) { return d == Direction::Credit ? v : -v; }
// The total of either side grows by the plain amount, whatever the direction: a debit of 100,00
// takes 100 from saldoatual through signedBy but adds 100 to totaldebito.
const char *totalOf(Direction d) { return d == Direction::Credit ? "totalcredito" : "totaldebito"; }

// The column types of a table, for reading its rows back typed.
TypeHints hintsOf(const QString &table)
{
    TypeHints h;
    // A table the catalogue doesn't know gives an empty set of hints, not an error. The names are
    // lower-cased to serve as keys.
    if (const TableDef *t = Catalogue::instance().table(table))
        for (const Column &c : t->columns)
            h.insert(c.name.toLower(), c.type);
    return h;
}

// A text never written as Null: the empty text stays the empty text.
Value textValue(const QString &s) { return Value(s.isNull() ? QStringLiteral("") : s); }

// The stored origin of an entry, Null read as the empty text.
QString originOf(const Row &stored) { return stored.text(QStringLiteral("controle")); }
// Anything but exactly "N" counts as reconciled, an empty flag included. Such an entry can be
// reversed but not altered, deleted or reconciled; post applies the same test when it decides
// whether saldocatual moves.
bool reconciled(const Row &stored) { return stored.text(QStringLiteral("conciliacao")) != u"N"; }

// Takes the outcome by value and hands back the copy, so whatever was gathered before the failure
// (operation, history, origin, amount) still reaches the caller beside the status.
LedgerOutcome failed(LedgerOutcome out, const DbStatus &st)
{
    out.result = Res::Failed;
    out.status = st;
    return out;
}

// For a rule that stops the operation, not a database error: the status is left as it was, and
// message() builds its text from the result, the operation, the origin and the history.
LedgerOutcome refused(LedgerOutcome out, Res r)
{
    out.result = r;
    return out;
}

// The fields an entry screen writes, from banco to dataconciliacao; `controle` and
// `conciliacao` are the caller's to add.
Row fieldsOf(const LedgerEntry &e)
{
    // The five key columns are part of the row, so an alteration writes them again with the values
    // it was sought by. An invalid data or processamento becomes Null, whereas texts go through
    // textValue and never do.
    Row r{{QStringLiteral("banco"), textValue(e.banco)},
          {QStringLiteral("descbanco"), textValue(e.descbanco)},
          {QStringLiteral("agencia"), textValue(e.agencia)},
          {QStringLiteral("descagencia"), textValue(e.descagencia)},
          {QStringLiteral("conta"), textValue(e.conta)},
          {QStringLiteral("descconta"), textValue(e.descconta)},
          {QStringLiteral("historico"), textValue(e.historico)},
          {QStringLiteral("deschistorico"), textValue(e.deschistorico)},
          {QStringLiteral("documento"), textValue(e.documento)},
          {QStringLiteral("data"), e.data.isValid() ? Value(e.data) : Value::null()},
          {QStringLiteral("processamento"), e.processamento.isValid() ? Value(e.processamento) : Value::null()},
          {QStringLiteral("valor"), Value(e.valor)},
          {QStringLiteral("empresa"), textValue(e.empresa)},
          {QStringLiteral("descempresa"), textValue(e.descempresa)},
          {QStringLiteral("grupo"), textValue(e.grupo)},
          {QStringLiteral("descgrupo"), textValue(e.descgrupo)},
          {QStringLiteral("tipogrupo"), textValue(e.tipogrupo)},
          {QStringLiteral("observacao"), textValue(e.observacao)}};
    // Without a value the column is left out of the row altogether, not set to Null.
    if (e.dataconciliacao)
        r.set(QStringLiteral("dataconciliacao"), Value(*e.dataconciliacao));
    return r;
}

} // namespace

// ---------------------------------------------------------------- messages

QString LedgerOutcome::message() const
{
    switch (result) {
    // Neither has a text here: after Failed the caller has the database's error in `status`.
    case Res::Done:
    case Res::Failed:
        return QString();
    case Res::NotFound:
        // The same result reads differently by operation, since each screen action explains a
        // missing entry in its own way. Post never gives it, because for a new entry not being
        // found is the normal case.
        switch (operation) {
        case Op::Reconcile:
            return QStringLiteral("Atenção!!! Verifique o número do documento correto pois o digitado não foi encontrado.");
        case Op::Reverse:
            return QStringLiteral("Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!");
        default:
            return QStringLiteral("Atenção!!!. Você não deve modificar o campo de nº do documento. Exclua o documento "
                                  "errado e cadastre outro com o nº correto.");
        }
    case Res::AlreadyStored:
        return QStringLiteral("Atenção!!! Este nº de documento já foi cadastrado para esta conta e este histórico. "
                              "VERIFIQUE!!!");
    case Res::Reconciled:
        return QStringLiteral("Atenção!!! Este lançamento está conciliado. Para alterá-lo, excluí-lo ou conciliá-lo "
                              "é preciso extorná-lo antes. VERIFIQUE!!!");
    case Res::NotReconciled:
        return QStringLiteral("Atenção!!! Este lançamento não está conciliado, portanto, não pode ser extornado. "
                              "VERIFIQUE!!!");
    case Res::OtherOrigin:
        // The origin "99999" has its own text; any other origin is shown to the user as the
        // control number within the message.
        if (controle == u"99999")
            return QStringLiteral("Atenção!!! Este lançamento foi efetuado através da tela de impressão de cheques, "
                                  "portanto, ele deve ser excluido pela tela de impressão de cheques.");
        return QStringLiteral("Atenção!!! Este lançamento foi efetuado através da tela de contas a pagar referente ao "
                              "controle nº ") + controle +
            QStringLiteral(", portanto, ele deve ser extornado pela tela de contas a pagar pela opção de extorno.");
    case Res::HistoryUnusable:
        return QStringLiteral("Atenção!!! O histórico %1 não está cadastrado ou o seu tipo não é C (crédito) nem D "
                              "(débito). Cadastre novamente o histórico %1 com o seu tipo na tela de históricos e "
                              "repita a operação.")
            .arg(historico);
    case Res::AccountNotFound:
        return QStringLiteral("Atenção!!! A conta corrente deste lançamento não está cadastrada. VERIFIQUE!!!");
    }
    return QString();
}

// ---------------------------------------------------------------- reads

DbStatus BankLedger::step(Step s)
{
    // Called after a database step has succeeded, or just before the commit. With no faultAt set
    // it passes; with one, an error it returns ends the operation through the same path as a real
    // failure at that point.
    return faultAt ? faultAt(s) : DbStatus();
}

// Must run inside an open transaction, since the row lock lasts only as long as that. No matching
// entry is a successful read with an empty value, so callers test the status first and the value
// afterwards.
DbResult<std::optional<Row>> BankLedger::readEntry(const EntryKey &k)
{
    // Locked for the transaction: on PostgreSQL a writer elsewhere is waited for (up
    // to the connection's lock timeout) and the row is read as it left it; on SQLite
    // the transaction holds the file's write lock already.
    QString sql = QStringLiteral("SELECT * FROM LancContaCorrente WHERE banco = ? AND agencia = ? AND conta = ? "
                                 "AND historico = ? AND documento = ?");
    if (!db_.isSQLite())
        sql += QStringLiteral(" FOR UPDATE");
    // The key parts pass through textValue because a Null bound to "=" matches no row in SQL.
    auto r = db_.selectOne(sql, {textValue(k.banco), textValue(k.agencia), textValue(k.conta), textValue(k.historico),
                                 textValue(k.documento)},
                           hintsOf(kEntries));
    // What is being waited for here is a single entry, so the lock error is reported as one on the
    // record; its text and native code are kept.
    if (!r.ok() && r.status.code() == DbCode::TableLocked)
        r.status = DbStatus::error(DbCode::RecordLocked, r.status.text(), r.status.err()->native);
    return r;
}

// An entry with an origin is a debit whatever its history says, and the history isn't even read.
// Without one, the history's tipo decides, and only an exact "C" or "D" counts. A missing history
// or another tipo gives a successful result without a value, which becomes HistoryUnusable.
DbResult<std::optional<Direction>> BankLedger::direction(const QString &controle, const QString &historico)
{
    DbResult<std::optional<Direction>> r;
    if (!controle.isEmpty()) {
        r.value = Direction::Debit;
        return r;
    }
    auto h = db_.selectOne(QStringLiteral("SELECT tipo FROM Historico WHERE codigo = ?"), {textValue(historico)},
                           hintsOf(QStringLiteral("Historico")));
    if (!h.ok()) {
        r.status = h.status;
        return r;
    }
    if (!h.value)
        return r;
    const QString tipo = h.value->text(QStringLiteral("tipo"));
    if (tipo == u"C")
        r.value = Direction::Credit;
    else if (tipo == u"D")
        r.value = Direction::Debit;
    return r;
}

// False also comes back when the read failed, so the status has to be looked at before the value.
DbResult<bool> BankLedger::accountExists(const EntryKey &k)
{
    auto a = db_.selectOne(QStringLiteral("SELECT RegId FROM ContaCorrente WHERE codigo = ? AND agencia = ? AND conta = ?"),
                           {textValue(k.banco), textValue(k.agencia), textValue(k.conta)});
    return {a.ok() && a.value.has_value(), a.status};
}

// `moves` must hold at least one item, or the SET list would be empty. Column names go into the
// SQL text, so they may only be the literals of this code; amounts and key are bound, in the order
// of their question marks: amounts first, then the key.
DbResult<bool> BankLedger::moveBalances(const EntryKey &k, const Moves &moves)
{
    // Each balance moves from the value stored at this moment, in the statement
    // itself; one holding no value counts as zero.
    QStringList sets;
    Params vals;
    for (const Move &m : moves) {
        const QString c = QString::fromLatin1(m.column);
        sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(c);
        vals << Value(m.by);
    }
    vals << textValue(k.banco) << textValue(k.agencia) << textValue(k.conta);
    auto r = db_.exec(QStringLiteral("UPDATE ContaCorrente SET %1 WHERE codigo = ? AND agencia = ? AND conta = ?")
                          .arg(sets.join(QStringLiteral(", "))),
                      vals);
    // True only when exactly one account row was changed; a successful statement that matched none
    // gives false, which finish turns into AccountNotFound.
    return {r.ok() && r.value == 1, r.status};
}

// ---------------------------------------------------------------- operations

LedgerOutcome BankLedger::finish(Transaction &tx, LedgerOutcome out, const EntryKey &key, const Moves &moves)
{
    // The entry is already written when this runs, so each early return below leaves the
    // transaction uncommitted, and with it the entry's change.
    auto moved = moveBalances(key, moves);
    if (!moved.ok())
        return failed(out, moved.status);
    if (DbStatus st = step(Step::MoveBalance); !st.ok())
        return failed(out, st);
    if (!moved.value) // the account went away since it was read
        return refused(out, Res::AccountNotFound);
    if (DbStatus st = step(Step::Commit); !st.ok())
        return failed(out, st);
    if (DbStatus st = tx.commit(); !st.ok())
        return failed(out, st);
    out.result = Res::Done;
    return out;
}

// The entry's direction (from its origin and history) into `out`, then its account
// sought; an outcome when either stops the operation.
std::optional<LedgerOutcome> BankLedger::directionAndAccount(LedgerOutcome &out, const EntryKey &key)
{
    auto dir = direction(out.controle, out.historico);
    if (!dir.ok())
        return failed(out, dir.status);
    if (DbStatus st = step(Step::ReadHistory); !st.ok())
        return failed(out, st);
    if (!dir.value)
        return refused(out, Res::HistoryUnusable);
    // Set through the reference, because the callers build their balance moves from out.direction
    // once this returns nullopt.
    out.direction = *dir.value;

    auto account = accountExists(key);
    if (!account.ok())
        return failed(out, account.status);
    if (DbStatus st = step(Step::ReadAccount); !st.ok())
        return failed(out, st);
    if (!account.value)
        return refused(out, Res::AccountNotFound);
    return std::nullopt;
}

LedgerOutcome BankLedger::post(const LedgerEntry &e)
{
    LedgerOutcome out;
    out.operation = Op::Post;
    out.historico = e.historico;
    out.controle = e.controle;
    out.amount = e.valor;
    const EntryKey key = e.key();

    // Opened before the first read, so that the search, the insert and the balance update belong
    // to one transaction.
    Transaction tx(db_);
    if (!tx.ok())
        return failed(out, tx.status());
    // When no entry exists there is no row for the lock to hold, so another workstation can still
    // insert the same key before this one does; the insert below handles that case.
    auto stored = readEntry(key);
    if (!stored.ok())
        return failed(out, stored.status);
    if (DbStatus st = step(Step::ReadEntry); !st.ok())
        return failed(out, st);
    if (stored.value)
        return refused(out, Res::AlreadyStored);

    if (auto stop = directionAndAccount(out, key))
        return *stop;

    Row row = fieldsOf(e);
    row.set(QStringLiteral("conciliacao"), textValue(e.conciliacao));
    row.set(QStringLiteral("controle"), textValue(e.controle));
    auto ins = db_.table(kEntries).insert(row);
    if (!ins.ok()) // stored meanwhile by another workstation: the unique Lancamento2
        return ins.status.code() == DbCode::DuplicateKey ? refused(out, Res::AlreadyStored) : failed(out, ins.status);
    if (DbStatus st = step(Step::WriteEntry); !st.ok())
        return failed(out, st);

    // A debit of 100,00 flagged "N" moves saldoatual by -100 and totaldebito by +100. With any
    // other flag saldocatual moves by -100 as well, as if the entry had been posted and then
    // reconciled.
    Moves moves{{"saldoatual", signedBy(out.direction, e.valor)}, {totalOf(out.direction), e.valor}};
    if (e.conciliacao != u"N")
        moves.append({"saldocatual", signedBy(out.direction, e.valor)});
    return finish(tx, out, key, moves);
}

// The order matters to the callbacks: `check` sees the stored row and may change `out`, `write`
// runs only once check, direction and account have passed, and `moves` reads `out` as check left
// it.
LedgerOutcome BankLedger::onStored(Op op, const EntryKey &key,
                                   const std::function<Res(const Row &stored, LedgerOutcome &out)> &check,
                                   const std::function<DbStatus(const Row &stored)> &write,
                                   const std::function<Moves(Direction d, const LedgerOutcome &out)> &moves)
{
    LedgerOutcome out;
    out.operation = op;
    out.historico = key.historico;

    Transaction tx(db_);
    if (!tx.ok())
        return failed(out, tx.status());
    auto found = readEntry(key);
    if (!found.ok())
        return failed(out, found.status);
    if (DbStatus st = step(Step::ReadEntry); !st.ok())
        return failed(out, st);
    if (!found.value)
        return refused(out, Res::NotFound);
    const Row &stored = *found.value;
    // History and origin come from the stored row, so the direction follows what is stored and not
    // what the caller passed.
    out.historico = stored.text(QStringLiteral("historico"));
    out.controle = originOf(stored);
    out.amount = stored.money(QStringLiteral("valor")); // Null counts as zero
    // Done from `check` means only "go on"; any other result ends the operation before anything is
    // written.
    if (Res r = check(stored, out); r != Res::Done)
        return refused(out, r);

    if (auto stop = directionAndAccount(out, key))
        return *stop;

    if (DbStatus st = write(stored); !st.ok())
        return failed(out, st);
    if (DbStatus st = step(Step::WriteEntry); !st.ok())
        return failed(out, st);
    return finish(tx, out, key, moves(out.direction, out));
}

LedgerOutcome BankLedger::alter(const LedgerEntry &e)
{
    return onStored(
        Op::Alter, e.key(),
        [&](const Row &stored, LedgerOutcome &out) {
            // onStored has put the stored amount in out.amount, so it must be saved before the new
            // one replaces it.
            out.previous = out.amount;
            out.amount = e.valor;
            return reconciled(stored) ? Res::Reconciled : Res::Done;
        },
        [&](const Row &stored) {
            // controle and the flag keep their stored values ("N", checked above).
            return db_.table(kEntries).update(stored.regId(), fieldsOf(e));
        },
        [&](Direction d, const LedgerOutcome &out) {
            // The stored amount taken out, the new one put in.
            const Money net = out.amount - out.previous;
            // A debit altered from 100,00 to 130,00 has a net of 30: saldoatual moves by -30 and
            // totaldebito by +30. saldocatual stays out of it because reconciled entries were
            // refused.
            return Moves{{"saldoatual", signedBy(d, net)}, {totalOf(d), net}};
        });
}

LedgerOutcome BankLedger::remove(const EntryKey &key, const QString &origin)
{
    return onStored(
        Op::Delete, key,
        [&](const Row &stored, LedgerOutcome &out) {
            // Tested before the flag, so a reconciled entry of another origin is reported as
            // OtherOrigin.
            if (out.controle != origin) // a null origin is the empty text
                return Res::OtherOrigin;
            return reconciled(stored) ? Res::Reconciled : Res::Done;
        },
        [&](const Row &stored) { return db_.table(kEntries).remove(stored.regId()); },
        [&](Direction d, const LedgerOutcome &out) {
            // The opposite of what post moved for an entry flagged "N": deleting a debit of 130,00
            // gives saldoatual +130 and totaldebito -130.
            return Moves{{"saldoatual", -signedBy(d, out.amount)}, {totalOf(d), -out.amount}};
        });
}

LedgerOutcome BankLedger::reconcile(const EntryKey &key)
{
    // Only saldocatual moves, as saldoatual and the totals took the amount in when the entry was
    // posted. Reconciling a debit of 80,00 moves it by -80, and reverse moves it back by +80.
    return onStored(
        Op::Reconcile, key,
        [&](const Row &stored, LedgerOutcome &) { return reconciled(stored) ? Res::Reconciled : Res::Done; },
        [&](const Row &stored) {
            return db_.table(kEntries).update(stored.regId(), {{QStringLiteral("conciliacao"), Value("S")},
                                                               {QStringLiteral("dataconciliacao"), Value(clock_.today())}});
        },
        [&](Direction d, const LedgerOutcome &out) { return Moves{{"saldocatual", signedBy(d, out.amount)}}; });
}

LedgerOutcome BankLedger::reverse(const EntryKey &key)
{
    // The check is the mirror of the other three: here a reconciled entry is the one that may go
    // on.
    return onStored(
        Op::Reverse, key,
        [&](const Row &stored, LedgerOutcome &) { return reconciled(stored) ? Res::Done : Res::NotReconciled; },
        [&](const Row &stored) {
            return db_.table(kEntries).update(stored.regId(), {{QStringLiteral("conciliacao"), Value("N")},
                                                               {QStringLiteral("dataconciliacao"), Value(reversalDate())}});
        },
        [&](Direction d, const LedgerOutcome &out) { return Moves{{"saldocatual", -signedBy(d, out.amount)}}; });
}

} // namespace kelmo
