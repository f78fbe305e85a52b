// Access to one table by its named indexes.
#include "data/Database.h"
#include "data/VigiaResposta.h"
#include "data/ResultadoLeitura.h"
#include <QSqlError>

namespace kelmo {

// Turns calls on a table and its named indexes into SQL, run through the Database that the Table
// points to and must not outlive. The definition comes from the catalogue and may be null, so the
// operations test it before building any SQL. Indexed reads by seek, first, last, rows and scan
// end in query, which writes the filter and the order; reload and lockAndRead go straight to a row
// by RegId. Insert and update write only columns the definition knows, and repeat once when the
// session was lost before the write ran.
Table Database::table(const QString &name)
{
    return Table(*this, Catalogue::instance().table(name), name);
}

// ---------------------------------------------------------------- Table

static TypeHints hintsFor(const TableDef &def)
{
    // Keyed by lower-cased name, since PostgreSQL reports unquoted column names in lower case
    // whatever the definition's spelling.
    TypeHints hints;
    for (const Column &c : def.columns)
        hints.insert(c.name.toLower(), c.type);
    return hints;
}

DbStatus Table::missing() const
{
    // Uses name_ because def_ is null whenever this is called.
    return DbStatus::error(DbCode::TableMissing, QStringLiteral("no such table: %1").arg(name_));
}

DbResult<QList<Row>> Table::query(const IndexDef *idx, const Params &keys, const QString &op, int limit, bool descending,
                                  const QStringList &columns)
{
    if (!def_)
        return {{}, missing()};
    QStringList cols;
    if (idx)
        for (const QString &c : idx->columns)
            cols << db_->ident(c);
    QString where;
    Params bound;
    // Keys pair with the index's leading columns, and surplus keys are ignored. With no keys there
    // is no WHERE at all, which is how first and last range over the whole table.
    const int n = idx ? std::min<int>(keys.size(), cols.size()) : 0;
    if (n > 0) {
        QStringList lhs = cols.mid(0, n);
        if (op == u"=") {
            QStringList parts;
            for (const QString &c : lhs)
                parts << c + QStringLiteral(" = ?");
            where = parts.join(QStringLiteral(" AND "));
        } else if (n == 1) {
            where = lhs[0] + u' ' + op + QStringLiteral(" ?");
        } else {
            // A row comparison goes by the first column that differs, as the index order does.
            // With keys (1, 5) and ">=", the row (2, 0) qualifies; testing each column separately
            // would lose it.
            QStringList qs(n, QStringLiteral("?"));
            where = QStringLiteral("(%1) %2 (%3)").arg(lhs.join(u','), op, qs.join(u','));
        }
        // Keys compare as the column stores them: text as text, dates and amounts typed.
        for (int i = 0; i < n; ++i) {
            // Looked up by the index's own column name, because cols may already hold quoted
            // names. A date key that does not convert to a valid date falls through and is bound
            // unchanged.
            const Column *c = def_->column(idx->columns[i]);
            const Value &k = keys[i];
            if (c && (c->type == ColType::Text || c->type == ColType::Memo))
                bound << Value(k.plainText());
            else if (c && c->type == ColType::Date && k.toDate().isValid())
                bound << Value(k.toDate());
            else if (c && c->type == ColType::Money)
                bound << Value(k.toMoney());
            else
                bound << k;
        }
    }
    // Each column takes the same direction, RegId included, so descending is the exact reverse of
    // ascending and last finds the true end. Without an index RegId is the whole order, so the
    // list is never empty.
    QStringList order;
    for (const QString &c : cols)
        order << c + (descending ? QStringLiteral(" DESC") : QString());
    // The hidden key breaks the ties of an index that allows them. A unique index
    // orders its rows by itself (rows without a key apart), and so PostgreSQL reads
    // them in the index's order instead of sorting them again.
    if (!idx || !idx->unique)
        order << (descending ? QStringLiteral("RegId DESC") : QStringLiteral("RegId"));
    QString what = QStringLiteral("*");
    if (!columns.isEmpty()) {
        QStringList list;
        for (const QString &c : columns)
            list << db_->ident(c);
        what = list.join(QStringLiteral(", "));
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(what, def_->name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // Zero means no limit; rows passes it to read everything.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return db_->select(sql, bound, hintsFor(*def_));
}

static const IndexDef *findIndex(const TableDef *def, const QString &index)
{
    // Null stands for a missing table as well as an unknown index, so callers test def_ first to
    // report the right error.
    return def ? def->index(index) : nullptr;
}

DbResult<std::optional<Row>> Table::oneRow(const QString &index, const Params &keys, const QString &op, bool descending)
{
    DbResult<std::optional<Row>> r;
    const IndexDef *idx = findIndex(def_, index);
    if (!def_) { r.status = missing(); return r; }
    // An empty index name is allowed and means RegId order; only a name that is given but not
    // found is an error.
    if (!idx && !index.isEmpty()) { r.status = DbStatus::error(DbCode::Other, QStringLiteral("index %1 not found").arg(index)); return r; }
    auto rows = query(idx, keys, op, 1, descending);
    r.status = rows.status;
    // No matching row is not an error: the status stays good and the value stays empty.
    if (rows.ok() && !rows.value.isEmpty())
        r.value = rows.value.first();
    return r;
}

DbResult<std::optional<Row>> Table::seek(const QString &index, const Params &keys, const QString &op)
{
    // Going backwards gives the nearest row below the key. Among 10, 20 and 30, "<" with 25
    // returns 20; ascending order would return 10.
    return oneRow(index, keys, op, op == u"<" || op == u"<=");
}

DbResult<std::optional<Row>> Table::first(const QString &index) { return oneRow(index, {}, QStringLiteral("="), false); }
DbResult<std::optional<Row>> Table::last(const QString &index) { return oneRow(index, {}, QStringLiteral("="), true); }

DbResult<QList<Row>> Table::rows(const QString &index, const Params &prefix, const QStringList &columns)
{
    const IndexDef *idx = findIndex(def_, index);
    if (!def_) return {{}, missing()};
    if (!idx && !index.isEmpty()) return {{}, DbStatus::error(DbCode::Other, QStringLiteral("index %1 not found").arg(index))};
    return query(idx, prefix, QStringLiteral("="), 0, false, columns);
}

DbStatus Table::scan(const QString &index, const std::function<bool(const Row &)> &fn)
{
    // All rows are read into memory before the first call to fn, so stopping early saves calls but
    // not the reading. A stop requested by fn still returns a good status.
    auto r = rows(index);
    if (!r.ok())
        return r.status;
    for (const Row &row : r.value)
        if (!fn(row))
            break;
    return DbStatus();
}

DbResult<int> Table::count()
{
    if (!def_) return {0, missing()};
    auto r = db_->selectOne(QStringLiteral("SELECT count(*) AS n FROM %1").arg(def_->name), {}, {{"n", ColType::Long}});
    // A failed count also gives 0, so the status must be checked to tell it from an empty table.
    return {r.ok() && r.value ? int(r.value->integer(QStringLiteral("n"))) : 0, r.status};
}

DbResult<Row> Table::insert(const Row &given)
{
    DbResult<Row> r;
    if (!def_) { r.status = missing(); return r; }
    // The statement is built from what withSearchKeys returns, not from the caller's row, and that
    // is also the row handed back.
    const Row row = withSearchKeys(*def_, given);
    QStringList cols, marks;
    Params vals;
    for (int i = 0; i < row.size(); ++i) {
        const Column *c = def_->column(row.names()[i]);
        // Names that the definition lacks are skipped without an error.
        if (!c)
            continue;
        cols << db_->ident(c->name);
        marks << QStringLiteral("?");
        vals << row.values()[i];
    }
    // An empty column list is not valid SQL, so a row with no known columns is stored with DEFAULT
    // VALUES.
    QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING RegId").arg(def_->name)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING RegId")
                                       .arg(def_->name, cols.join(u','), marks.join(u','));
    // Bind with the columns' types.
    QList<QVariant> bound;
    // Must skip the same columns as the loop above, in the same order, or values would bind to the
    // wrong placeholders.
    for (int i = 0; i < row.size(); ++i) {
        const Column *c = def_->column(row.names()[i]);
        if (!c)
            continue;
        bound << db_->toDb(row.values()[i], c->type);
    }
    const VigiaResposta::Espera espera(db_->vigia()); // the key comes with the row
    std::unique_ptr<ResultadoLeitura> q = db_->run(sql, bound, true, r.status);
    // The session ended before the write ran: once more on a new one; cut off while
    // it ran: not known whether it was done.
    if (!q && db_->repeteNaNovaSessao(r.status, true))
        q = db_->run(sql, bound, true, r.status);
    if (!q)
        return r;
    // A successful insert returns exactly one row, so finding none here is treated as a failure
    // and mapped from the result's error.
    if (!q->proxima()) {
        r.status = DbStatus(db_->mapError(q->erro(), true));
        return r;
    }
    // The row is returned as sent, with RegId added from the only column returned; it is not read
    // again, so defaults filled in by the engine do not show.
    r.value = row;
    r.value.setRegId(q->valor(0).toLongLong());
    return r;
}

DbStatus Table::update(qint64 regId, const Row &given)
{
    if (!def_) return missing();
    const Row changes = withSearchKeys(*def_, given);
    QStringList sets;
    QList<QVariant> vals;
    for (int i = 0; i < changes.size(); ++i) {
        const Column *c = def_->column(changes.names()[i]);
        if (!c)
            continue;
        sets << db_->ident(c->name) + QStringLiteral(" = ?");
        vals << db_->toDb(changes.values()[i], c->type);
    }
    // With nothing to set, no statement is sent, so success here does not prove that the row still
    // exists.
    if (sets.isEmpty())
        return DbStatus();
    // Bound last because the WHERE placeholder follows all those of SET.
    vals << regId;
    DbStatus st;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE RegId = ?").arg(def_->name, sets.join(QStringLiteral(", ")));
    std::unique_ptr<ResultadoLeitura> q = db_->run(sql, vals, true, st);
    // The session ended before the write ran: once more on a new one; cut off while
    // it ran: not known whether it was done.
    if (!q && db_->repeteNaNovaSessao(st, true))
        q = db_->run(sql, vals, true, st);
    if (!q)
        return st;
    const int changed = q->afetadas();
    // Both engines count the rows matched even when the new values equal the old ones, so zero
    // means no row has this RegId.
    if (changed == 0)
        return DbStatus::error(DbCode::RecordDeleted, QStringLiteral("record not found"));
    return DbStatus();
}

DbStatus Table::remove(qint64 regId)
{
    if (!def_) return missing();
    auto r = db_->exec(QStringLiteral("DELETE FROM %1 WHERE RegId = ?").arg(def_->name), {Value(regId)});
    if (!r.ok())
        return r.status;
    // Deleting a row that is already gone is reported as RecordDeleted, as in update.
    if (r.value == 0)
        return DbStatus::error(DbCode::RecordDeleted, QStringLiteral("record not found"));
    return DbStatus();
}

DbResult<std::optional<Row>> Table::reload(qint64 regId)
{
    if (!def_) return {std::nullopt, missing()};
    return db_->selectOne(QStringLiteral("SELECT * FROM %1 WHERE RegId = ?").arg(def_->name), {Value(regId)}, hintsFor(*def_));
}

DbResult<std::optional<Row>> Table::lockAndRead(qint64 regId)
{
    if (!def_) return {std::nullopt, missing()};
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE RegId = ?").arg(def_->name);
    // NOWAIT makes PostgreSQL fail at once when another session holds the row, instead of blocking
    // until it lets go. SQLite has no such clause.
    if (!db_->isSQLite())
        sql += QStringLiteral(" FOR UPDATE NOWAIT");
    auto r = db_->selectOne(sql, {Value(regId)}, hintsFor(*def_));
    // Read as a lock taken: a row held elsewhere is a locked record.
    if (!r.ok() && r.status.code() == DbCode::TableLocked)
        r.status = DbStatus::error(DbCode::RecordLocked, r.status.text(), r.status.err()->native);
    return r;
}

} // namespace kelmo
