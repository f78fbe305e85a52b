#pragma once
#include "data/DbStatus.h"
#include "data/Row.h"
#include "data/Schema.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelmo {

class Database;

// Access to one table by its named indexes, as the forms use it.
class Table {
public:
    Table(Database &db, const TableDef *def, QString name) : db_(&db), def_(def), name_(std::move(name)) {}

    bool exists() const { return def_ != nullptr; }
    const TableDef *def() const { return def_; }

    // First row whose index key compares with `keys` by `op` ("=", ">=", ">", "<=", "<"),
    // in index order (descending for "<" and "<="). Fewer keys than columns seek a prefix.
    DbResult<std::optional<Row>> seek(const QString &index, const Params &keys, const QString &op = QStringLiteral("="));
    DbResult<std::optional<Row>> first(const QString &index);
    DbResult<std::optional<Row>> last(const QString &index);
    // Every row in index order; optional filter on an index prefix. With `columns`,
    // only those columns, in that order (rows without their hidden key).
    DbResult<QList<Row>> rows(const QString &index, const Params &prefix = {}, const QStringList &columns = {});
    DbStatus scan(const QString &index, const std::function<bool(const Row &)> &fn);
    DbResult<int> count();

    // Stores a new row; returns it with its hidden key.
    DbResult<Row> insert(const Row &row);
    // Changes the row found by regId; 3167 when it is gone.
    DbStatus update(qint64 regId, const Row &changes);
    DbStatus remove(qint64 regId);
    // Re-reads a row by its hidden key; nullopt when it is gone.
    DbResult<std::optional<Row>> reload(qint64 regId);
    // Inside a transaction: takes the row's lock for the transaction and reads it, in
    // one statement; 3260 when another workstation holds it, nullopt when it is gone.
    // (On SQLite the transaction itself holds the file's write lock.)
    DbResult<std::optional<Row>> lockAndRead(qint64 regId);

private:
    DbResult<std::optional<Row>> oneRow(const QString &index, const Params &keys, const QString &op, bool descending);
    DbResult<QList<Row>> query(const IndexDef *idx, const Params &keys, const QString &op, int limit, bool descending,
                               const QStringList &columns = {});
    DbStatus missing() const;
    Database *db_;
    const TableDef *def_;
    QString name_;
};

} // namespace kelmo
