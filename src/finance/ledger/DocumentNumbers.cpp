#include "finance/ledger/DocumentNumbers.h"
#include "platform/Clock.h"

namespace kelmo {

namespace {

using Result = DocumentNumbers::Outcome::Result;

DocumentNumbers::Outcome failedWith(const DbStatus &st)
{
    DocumentNumbers::Outcome o;
    o.result = Result::Failed;
    o.status = st;
    return o;
}

DocumentNumbers::Outcome with(Result r)
{
    DocumentNumbers::Outcome o;
    o.result = r;
    return o;
}

} // namespace

QString DocumentNumbers::Outcome::message() const
{
    switch (result) {
    case Result::Exhausted:
        return QStringLiteral("Atenção!!! Todos os números de 000001 a 999999 já foram gerados. Não é possível gerar "
                              "outro número de documento automático.");
    case Result::Taken:
        return QStringLiteral("Atenção!!! Este número de documento já foi gerado por outro usuário. VERIFIQUE!!!");
    default:
        return QString();
    }
}

QString DocumentNumbers::codeFor(qint64 value)
{
    return QStringLiteral("%1").arg(value, 6, 10, QLatin1Char('0'));
}

QString DocumentNumbers::documentFor(const QDate &day, qint64 value)
{
    return day.toString(QStringLiteral("ddMM")) + QString::number(value);
}

DocumentNumbers::Outcome DocumentNumbers::numbered(qint64 value) const
{
    Outcome o;
    o.result = Result::Issued;
    o.number = {value, codeFor(value), documentFor(clock_.today(), value)};
    return o;
}

DbResult<qint64> DocumentNumbers::next()
{
    // Numerically: a value written with other leading zeros, or with more digits
    // than six, is still the number it reads as.
    const QString sql = db_.isSQLite()
        ? QStringLiteral("SELECT MAX(CASE WHEN TRIM(codigo) <> '' AND TRIM(codigo) NOT GLOB '*[^0-9]*' "
                         "AND LENGTH(TRIM(codigo)) <= 18 THEN CAST(TRIM(codigo) AS INTEGER) END) AS Ultimo FROM GeraCodigo")
        : QStringLiteral("SELECT MAX(CASE WHEN TRIM(codigo) COLLATE \"C\" ~ '^[0-9]{1,18}$' "
                         "THEN CAST(TRIM(codigo) AS bigint) END) AS Ultimo FROM GeraCodigo");
    auto r = db_.selectOne(sql, {}, {{QStringLiteral("ultimo"), ColType::Long}});
    if (!r.ok())
        return {0, r.status};
    if (!r.value || r.value->value(QStringLiteral("Ultimo")).isNullOrEmpty())
        return {1, {}};
    return {r.value->integer(QStringLiteral("Ultimo")) + 1, {}};
}

DocumentNumbers::Outcome DocumentNumbers::propose()
{
    auto n = next();
    if (!n.ok())
        return failedWith(n.status);
    if (n.value > Highest)
        return with(Result::Exhausted);
    return numbered(n.value);
}

DocumentNumbers::Outcome DocumentNumbers::store(qint64 value)
{
    if (value > Highest)
        return with(Result::Exhausted);
    if (value < 1)
        return failedWith(DbStatus::error(DbCode::Other, QStringLiteral("invalid document-number value %1").arg(value)));
    Transaction tx(db_);
    if (!tx.ok())
        return failedWith(tx.status());
    auto ins = db_.table(QStringLiteral("GeraCodigo")).insert({{QStringLiteral("codigo"), codeFor(value)}});
    if (!ins.ok())
        return ins.status.code() == DbCode::DuplicateKey ? with(Result::Taken) : failedWith(ins.status);
    if (DbStatus st = tx.commit(); !st.ok())
        return failedWith(st);
    return numbered(value);
}

DocumentNumbers::Outcome DocumentNumbers::issue()
{
    // One try: the next value and its row, in a transaction of its own (a savepoint
    // in a caller's transaction), rolled back unless the row is stored.
    auto tenta = [this]() -> Outcome {
        Transaction tx(db_);
        if (!tx.ok())
            return failedWith(tx.status());
        // Issuers take turns: without it, a workstation drawing in a quick series
        // would keep taking the value another one reads as next. SQLite's
        // transaction holds the file's write lock already. The unique key stays the
        // guard against writers that take no turn.
        if (!db_.isSQLite())
            if (auto lock = db_.exec(QStringLiteral("LOCK TABLE GeraCodigo IN EXCLUSIVE MODE")); !lock.ok())
                return failedWith(lock.status);
        auto value = next();
        if (!value.ok())
            return failedWith(value.status);
        if (value.value > Highest)
            return with(Result::Exhausted);
        auto ins = db_.table(QStringLiteral("GeraCodigo")).insert({{QStringLiteral("codigo"), codeFor(value.value)}});
        if (!ins.ok())
            return failedWith(ins.status);
        if (DbStatus st = tx.commit(); !st.ok())
            return failedWith(st);
        return numbered(value.value);
    };
    for (int n = 1;; ++n) {
        const Outcome o = tenta();
        // Another workstation stored the value first, or still holds the turn: the
        // next try reads again and takes the value after the last stored.
        const int code = o.status.code();
        if (o.result != Result::Failed || (code != DbCode::DuplicateKey && code != DbCode::RecordLocked) ||
            n >= attempts)
            return o;
    }
}

} // namespace kelmo
