#include "data/Database.h"
#include "data/StatementTrace.h"
#include "data/TextCompare.h"
#include "data/TextFold.h"
#include <QCollator>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <sqlite3.h>

namespace kelmo {

// ---------------------------------------------------------------- Row

int Row::indexOf(const QString &name) const
{
    // Most readers name a column as the statement did: that is tried first.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return i;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value Row::value(const QString &name) const
{
    int i = indexOf(name);
    return i < 0 ? Value() : values_[i];
}

void Row::set(const QString &name, const Value &v)
{
    int i = indexOf(name);
    if (i < 0) {
        names_.append(name);
        values_.append(v);
    } else {
        values_[i] = v;
    }
}

void Row::remove(const QString &name)
{
    int i = indexOf(name);
    if (i >= 0) {
        names_.removeAt(i);
        values_.removeAt(i);
    }
}

// ---------------------------------------------------------------- SQLite extras

static int ptbrCollate(void *, int n1, const void *s1, int n2, const void *s2)
{
    return compareText(QStringView(static_cast<const QChar *>(s1), n1 / 2),
                       QStringView(static_cast<const QChar *>(s2), n2 / 2));
}

static void ptbrFold(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const void *p = sqlite3_value_text16(argv[0]);
    int n = sqlite3_value_bytes16(argv[0]);
    QString folded = foldText(QStringView(static_cast<const QChar *>(p), n / 2));
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// ---------------------------------------------------------------- Database

Database::~Database()
{
    for (const Cached &c : lru_)
        delete c.query;
    lru_.clear();
    cache_.clear();
    qDeleteAll(retired_);
    retired_.clear();
    if (db_.isOpen()) {
        if (depth_ > 0)
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        trace_.reset();
        db_.close();
    }
    trace_.reset();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
}

DbResult<std::unique_ptr<Database>> Database::open(const QString &spec)
{
    std::unique_ptr<Database> d(new Database());
    d->spec_ = spec;
    d->connName_ = QStringLiteral("kelmo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const bool pg = spec.startsWith(QLatin1String("postgresql://")) || spec.startsWith(QLatin1String("postgres://"));
    if (pg) {
        d->engine_ = Engine::PostgreSQL;
        QUrl url(spec);
        QUrlQuery q(url);
        d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->connName_);
        if (!url.host().isEmpty())
            d->db_.setHostName(url.host());
        if (url.port() > 0)
            d->db_.setPort(url.port());
        QString dbname = url.path().mid(1);
        d->db_.setDatabaseName(dbname);
        QString user = q.queryItemValue(QStringLiteral("user"));
        if (user.isEmpty())
            user = url.userName();
        if (!user.isEmpty())
            d->db_.setUserName(user);
        QString host = q.queryItemValue(QStringLiteral("host"));
        if (!host.isEmpty())
            d->db_.setHostName(host);
        // Without a limit, libpq waits for ever on a server that takes the connection
        // and never answers, and the start-up shows nothing.
        bool given = false;
        int timeout = q.queryItemValue(QStringLiteral("connect_timeout")).toInt(&given);
        if (!given || timeout <= 0)
            timeout = DefaultConnectTimeout;
        d->db_.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
        // The schema is named as an unquoted name would be stored, so a site that
        // wrote it in capitals finds the schema it has always used.
        d->schema_ = foldIdentifier(q.queryItemValue(QStringLiteral("schema")));
        d->name_ = dbname;
    } else {
        d->engine_ = Engine::SQLite;
        QString path = QDir::fromNativeSeparators(spec);
        d->name_ = spec;
        QFileInfo fi(path);
        if (!fi.absoluteDir().exists())
            return {nullptr, DbStatus::error(DbCode::FileNotFound,
                QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(spec))};
        d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connName_);
        d->db_.setDatabaseName(path);
        d->db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    }
    if (!d->db_.open()) {
        QSqlError e = d->db_.lastError();
        return {nullptr, DbStatus::error(DbCode::FileNotFound, e.text(), e.nativeErrorCode())};
    }
    DbStatus st = d->configure();
    if (!st.ok())
        return {nullptr, st};
    return {std::move(d), DbStatus()};
}

DbStatus Database::configure()
{
    trace_ = attachStatementLog();
    QSqlQuery q(db_);
    if (isSQLite()) {
        QVariant h = db_.driver()->handle();
        sqlite3 *handle = h.isValid() ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
        if (!handle)
            return DbStatus::error(DbCode::Other, QStringLiteral("SQLite handle unavailable"));
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_create_collation_v2(handle, "PTBR", SQLITE_UTF16_ALIGNED, nullptr, ptbrCollate, nullptr);
        sqlite3_create_function(handle, "ptbr_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ptbrFold,
                                nullptr, nullptr);
        // WAL suits a local file; on a network share SQLite is unsafe in any mode.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA busy_timeout=2000"));
        // Touch the file so that an unreadable one fails here rather than later.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return DbStatus::error(DbCode::FileNotFound, q.lastError().text(), q.lastError().nativeErrorCode());
    } else {
        // The schema itself is created by migrate(), under the schema lock.
        if (!schema_.isEmpty() && !q.exec(QStringLiteral("SET search_path TO %1").arg(quoteIdentifier(schema_))))
            return DbStatus(mapError(q.lastError(), true));
        q.exec(QStringLiteral("SET lock_timeout = '2s'"));
        q.exec(QStringLiteral("SET client_min_messages = warning"));
    }
    return DbStatus();
}

QString Database::ident(const QString &name) const
{
    static const QStringList reserved = {
        "default", "user", "order", "group", "select", "from", "where", "table", "check", "limit", "offset",
        "end", "to", "desc", "asc", "all", "and", "or", "not", "in", "as", "case", "when", "primary",
        "references", "unique", "column", "constraint", "both", "leading", "trailing", "only", "window",
        "with", "do", "else", "then", "for", "grant", "having", "into", "is", "null", "true", "false",
        "union", "using", "array", "cast", "collate", "create", "distinct", "except", "fetch", "foreign",
        "intersect", "returning", "some", "current_date", "current_time", "current_user", "analyse",
        "analyze", "initially", "lateral", "localtime", "localtimestamp", "placing", "symmetric",
        "variadic", "on", "any", "authorization", "binary", "cross", "full", "ilike", "inner", "join",
        "left", "like", "natural", "outer", "right", "similar", "verbose", "deferrable", "session_user"};
    if (reserved.contains(name.toLower()))
        return QLatin1Char('"') + (isSQLite() ? name : name.toLower()) + QLatin1Char('"');
    return name;
}

QString Database::foldIdentifier(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QString Database::quoteIdentifier(const QString &name)
{
    QString n = name;
    n.remove(QChar(0));
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Database::foldExpr(const QString &expr) const
{
    return isSQLite() ? QStringLiteral("ptbr_fold(%1)").arg(expr)
                      : QStringLiteral("(ptbr_fold(CAST(%1 AS text)) COLLATE \"C\")").arg(expr);
}

QString Database::startsWithExpr(const QString &expr) const
{
    return foldExpr(expr) + QStringLiteral(" LIKE ") + (isSQLite() ? QStringLiteral("ptbr_fold(?)")
                                                                 : QStringLiteral("ptbr_fold(CAST(? AS text))"))
        + QStringLiteral(" ESCAPE '!'");
}

QString Database::likePrefix(const QString &typed)
{
    QString out;
    for (QChar c : typed) {
        if (c == u'%' || c == u'_' || c == u'!')
            out += u'!';
        out += c;
    }
    return out + u'%';
}

QVariant Database::toDb(const Value &v, std::optional<ColType> type) const
{
    using K = Value::Kind;
    if (v.isNullOrEmpty())
        return QVariant();
    ColType t = type.value_or(ColType::Text);
    if (!type) {
        switch (v.kind()) {
        case K::Int: t = ColType::Long; break;
        case K::Double: t = ColType::Double; break;
        case K::Money: t = ColType::Money; break;
        case K::Date: t = ColType::Date; break;
        case K::Time: t = ColType::Time; break;
        case K::DateTime: t = ColType::DateTime; break;
        case K::Bool: t = ColType::YesNo; break;
        default: t = ColType::Text; break;
        }
    }
    switch (t) {
    case ColType::Text:
    case ColType::Memo:
        return v.plainText();
    case ColType::Int:
    case ColType::Long: {
        bool ok = false;
        qint64 i = v.toInt(&ok);
        return ok ? QVariant(i) : QVariant();
    }
    case ColType::Double: {
        bool ok = false;
        double d = v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case ColType::Money: {
        bool ok = false;
        Money m = v.toMoney(&ok);
        if (!ok) return QVariant();
        return isSQLite() ? QVariant(m.raw()) : QVariant(m.toCString());
    }
    case ColType::Date: {
        QDate d = v.toDate();
        if (!d.isValid()) return QVariant();
        return isSQLite() ? QVariant(d.toString(Qt::ISODate)) : QVariant(d);
    }
    case ColType::DateTime: {
        QDateTime dt = v.kind() == K::Text ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        if (!dt.isValid()) return QVariant();
        return isSQLite() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                          : QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case ColType::Time: {
        QTime tm = v.toTime();
        if (!tm.isValid()) return QVariant();
        return tm.toString(QStringLiteral("HH:mm:ss"));
    }
    case ColType::YesNo:
        return isSQLite() ? QVariant(v.toBool() ? 1 : 0) : QVariant(v.toBool());
    }
    return QVariant();
}

Value Database::fromDb(const QVariant &v, std::optional<ColType> type) const
{
    if (!v.isValid() || v.isNull())
        return Value::null();
    if (!type) {
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort:
            return Value(v.toLongLong());
        case QMetaType::Double: {
            if (v.typeId() == QMetaType::QString) { // PostgreSQL numeric in high precision
                auto m = Money::parseC(v.toString());
                if (m) return Value(*m);
            }
            return Value(v.toDouble());
        }
        case QMetaType::Bool: return Value(v.toBool());
        case QMetaType::QDate: return Value(v.toDate());
        case QMetaType::QTime: return Value(v.toTime());
        case QMetaType::QDateTime: return Value(v.toDateTime());
        default: {
            // PostgreSQL numeric arrives as text; SQLite integers as numbers.
            const QString s = v.toString();
            return Value(s);
        }
        }
    }
    switch (*type) {
    case ColType::Text:
    case ColType::Memo:
        if (v.typeId() == QMetaType::QString)
            return Value(*static_cast<const QString *>(v.constData()));
        return Value(v.toString());
    case ColType::Int:
    case ColType::Long:
        if (v.typeId() == QMetaType::Int)
            return Value(qint64(*static_cast<const int *>(v.constData())));
        if (v.typeId() == QMetaType::LongLong)
            return Value(qint64(*static_cast<const qlonglong *>(v.constData())));
        return Value(v.toLongLong());
    case ColType::Double:
        return Value(v.toDouble());
    case ColType::Money: {
        if (isSQLite()) {
            if (v.typeId() == QMetaType::Double) return Value(Money::fromRaw(qint64(std::llround(v.toDouble()))));
            return Value(Money::fromRaw(v.toLongLong()));
        }
        auto m = v.typeId() == QMetaType::QString ? Money::parseC(*static_cast<const QString *>(v.constData()))
                                                   : Money::parseC(v.toString());
        return m ? Value(*m) : Value(Money::fromDouble(v.toDouble()));
    }
    case ColType::Date: {
        if (v.typeId() == QMetaType::QDate) return Value(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) return Value(v.toDateTime().date());
        if (v.typeId() == QMetaType::QString) {
            // "yyyy-mm-dd", as SQLite holds every date, read in place.
            const QString &s = *static_cast<const QString *>(v.constData());
            const auto digito = [&s](int i) { return s[i] >= u'0' && s[i] <= u'9'; };
            if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-' && digito(0) && digito(1) && digito(2) && digito(3)
                && digito(5) && digito(6) && digito(8) && digito(9)) {
                const auto n = [&s](int i, int k) {
                    int x = 0;
                    for (int j = i; j < i + k; ++j)
                        x = x * 10 + (s[j].unicode() - u'0');
                    return x;
                };
                const QDate d(n(0, 4), n(5, 2), n(8, 2));
                return d.isValid() ? Value(d) : Value::null();
            }
        }
        QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? Value(d) : Value::null();
    }
    case ColType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime) return Value(v.toDateTime());
        if (v.typeId() == QMetaType::QDate) return Value(QDateTime(v.toDate(), QTime(0, 0)));
        QString s = v.toString();
        QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
        return dt.isValid() ? Value(dt) : Value::null();
    }
    case ColType::Time: {
        if (v.typeId() == QMetaType::QTime) return Value(v.toTime());
        QTime t = QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? Value(t) : Value::null();
    }
    case ColType::YesNo:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().toLower();
            return Value(s == u"t" || s == u"true" || s == u"1" || s == u"-1");
        }
        return Value(v.toLongLong() != 0 || v.toBool());
    }
    return Value::null();
}

DbError Database::mapError(const QSqlError &e, bool writing) const
{
    DbError r;
    r.native = e.nativeErrorCode();
    r.text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const QString low = r.text.toLower();
    if (isSQLite()) {
        int code = r.native.toInt();
        int primary = code & 0xff;
        if (code == 2067 || code == 1555 || (primary == 19 && low.contains(QLatin1String("unique"))))
            r.code = DbCode::DuplicateKey;
        else if (primary == 5 || primary == 6)
            r.code = writing ? DbCode::RecordLocked : DbCode::TableLocked;
        else if (low.contains(QLatin1String("no such table")))
            r.code = DbCode::TableMissing;
        else if (primary == 14)
            r.code = DbCode::FileNotFound;
        else
            r.code = DbCode::Other;
    } else {
        const QString s = r.native;
        if (s == u"23505") r.code = DbCode::DuplicateKey;
        else if (s == u"55P03") r.code = DbCode::RecordLocked; // lock not available: a row held elsewhere
        else if (s == u"40P01" || s == u"40001") r.code = writing ? DbCode::RecordLocked : DbCode::TableLocked;
        else if (s == u"42P01") r.code = DbCode::TableMissing;
        else r.code = DbCode::Other;
    }
    return r;
}

QSqlQuery *Database::prepared(const QString &sql, DbStatus &st)
{
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it.value());
        return it.value()->query;
    }
    auto *q = new QSqlQuery(db_);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    ++counts_.prepared;
    if (!q->prepare(sql)) {
        st = DbStatus(mapError(q->lastError(), false));
        delete q;
        return nullptr;
    }
    // Room for it: the least recently used statements go.
    while (int(lru_.size()) >= cacheLimit_) {
        cache_.remove(lru_.back().sql);
        delete lru_.back().query;
        ++counts_.released;
        lru_.pop_back();
    }
    lru_.push_front({sql, q});
    cache_.insert(sql, lru_.begin());
    return q;
}

void Database::setStatementCacheLimit(int limit)
{
    cacheLimit_ = std::max(1, limit);
    while (int(lru_.size()) > cacheLimit_) {
        cache_.remove(lru_.back().sql);
        delete lru_.back().query;
        ++counts_.released;
        lru_.pop_back();
    }
}

// Drops a cached statement, to be prepared again when next used.
void Database::forget(const QString &sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end())
        return;
    QSqlQuery *q = it.value()->query;
    lru_.erase(it.value());
    cache_.erase(it);
    if (depth_ > 0 && !isSQLite()) {
        retired_.append(q);
        return;
    }
    delete q;
    ++counts_.released;
}

bool Database::runOnce(QSqlQuery &q, const QString &sql)
{
    ++counts_.executed;
    return q.exec(sql);
}

QSqlQuery *Database::run(const QString &sql, const QList<QVariant> &values, bool writing, DbStatus &st)
{
    QSqlQuery *q = prepared(sql, st);
    if (!q)
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    ++counts_.executed;
    if (!q->exec()) {
        st = DbStatus(mapError(q->lastError(), writing));
        q->finish();
        // A statement refused for the data it met (a duplicate key, a lock) is sound;
        // after any other failure it may be stale and is prepared again next time.
        const int code = st.code();
        if (code != DbCode::DuplicateKey && code != DbCode::RecordLocked && code != DbCode::TableLocked)
            forget(sql);
        return nullptr;
    }
    return q;
}

static bool isWrite(const QString &sql)
{
    const QString s = sql.trimmed().left(8).toUpper();
    return !s.startsWith(QLatin1String("SELECT")) && !s.startsWith(QLatin1String("WITH"));
}

static QList<QVariant> paraMotor(const Database &db, const Params &params)
{
    QList<QVariant> values;
    values.reserve(params.size());
    for (const Value &p : params)
        values.append(db.toDb(p));
    return values;
}

DbStatus Database::percorre(const QString &sql, const QList<QVariant> &bound, const TypeHints &hints, int chaves,
                            QList<QVariantList> *valoresChave, const std::function<bool(Row &)> &cada, bool guarda)
{
    DbStatus st;
    QSqlQuery *q = run(sql, bound, isWrite(sql), st);
    if (!q)
        return st;
    // Where each column's value goes, worked out once for the whole result: a name
    // repeated (without regard to case) keeps one place, holding the last value.
    QSqlRecord rec = q->record();
    const int total = rec.count();
    const int n = std::max(0, total - chaves);
    QList<std::optional<ColType>> types;
    QList<int> place;
    QStringList names;
    int regCol = -1;
    const Catalogue &cat = Catalogue::instance();
    for (int i = 0; i < n; ++i) {
        const QString name = rec.fieldName(i);
        if (name.compare(QLatin1String("RegId"), Qt::CaseInsensitive) == 0) {
            regCol = i;
            place.append(-1);
            types.append(std::nullopt);
            continue;
        }
        int at = -1;
        for (int k = 0; k < names.size() && at < 0; ++k)
            if (names[k].compare(name, Qt::CaseInsensitive) == 0)
                at = k;
        if (at < 0) {
            at = int(names.size());
            names.append(name);
        }
        place.append(at);
        auto h = hints.find(name.toLower());
        if (h != hints.end())
            types.append(*h);
        else
            types.append(cat.typeOfColumnName(name));
    }
    // Every place is written for every row: rows handed over one by one share one
    // list of values, rows that are all kept get one each.
    QList<Value> row(names.size());
    while (q->next()) {
        if (guarda && !row.isDetached())
            row = QList<Value>(names.size());
        qint64 regId = -1;
        for (int i = 0; i < n; ++i) {
            if (i == regCol)
                regId = q->value(i).toLongLong();
            else
                row[place[i]] = fromDb(q->value(i), types[i]);
        }
        if (valoresChave) {
            QVariantList k;
            k.reserve(total - n);
            for (int i = n; i < total; ++i)
                k.append(q->isNull(i) ? QVariant() : q->value(i));
            valoresChave->append(std::move(k));
        }
        Row r(names, row);
        r.setRegId(regId);
        if (!cada(r))
            break;
    }
    q->finish();
    return st;
}

DbResult<QList<Row>> Database::selectValores(const QString &sql, const QList<QVariant> &bound, const TypeHints &hints,
                                             int chaves, QList<QVariantList> *valoresChave)
{
    DbResult<QList<Row>> r;
    r.status = percorre(sql, bound, hints, chaves, valoresChave,
                        [&r](Row &row) {
                            r.value.append(std::move(row));
                            return true;
                        },
                        true);
    return r;
}

DbResult<QList<Row>> Database::select(const QString &sql, const Params &params, const TypeHints &hints)
{
    return selectValores(sql, paraMotor(*this, params), hints, 0, nullptr);
}

DbStatus Database::selectEach(const QString &sql, const Params &params, const TypeHints &hints,
                              const std::function<bool(const Row &)> &cada)
{
    return percorre(sql, paraMotor(*this, params), hints, 0, nullptr, [&cada](Row &row) { return cada(row); }, false);
}

DbResult<std::optional<Row>> Database::selectOne(const QString &sql, const Params &params, const TypeHints &hints)
{
    auto rows = select(sql, params, hints);
    DbResult<std::optional<Row>> r;
    r.status = rows.status;
    if (rows.ok() && !rows.value.isEmpty())
        r.value = rows.value.first();
    return r;
}

DbResult<int> Database::exec(const QString &sql, const Params &params)
{
    DbResult<int> r;
    if (params.isEmpty()) {
        // Statements without values run as they are (PostgreSQL prepares no DDL).
        QSqlQuery q(db_);
        if (!runOnce(q, sql))
            r.status = DbStatus(mapError(q.lastError(), true));
        else
            r.value = q.numRowsAffected();
        return r;
    }
    QList<QVariant> values;
    values.reserve(params.size());
    for (const Value &p : params)
        values.append(toDb(p));
    QSqlQuery *q = run(sql, values, true, r.status);
    if (!q)
        return r;
    r.value = q->numRowsAffected();
    q->finish();
    return r;
}

DbStatus Database::begin()
{
    QSqlQuery q(db_);
    bool ok;
    if (depth_ == 0)
        ok = runOnce(q, isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        ok = runOnce(q, QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    if (!ok)
        return DbStatus(mapError(q.lastError(), true));
    ++depth_;
    return DbStatus();
}

DbStatus Database::commit()
{
    if (depth_ == 0)
        return DbStatus::error(DbCode::Other, QStringLiteral("no transaction"));
    QSqlQuery q(db_);
    bool ok;
    if (depth_ == 1)
        ok = runOnce(q, QStringLiteral("COMMIT"));
    else
        ok = runOnce(q, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
    if (!ok) {
        DbStatus st(mapError(q.lastError(), true));
        rollback();
        return st;
    }
    --depth_;
    releaseRetired();
    return DbStatus();
}

DbStatus Database::rollback()
{
    if (depth_ == 0)
        return DbStatus();
    QSqlQuery q(db_);
    bool ok;
    if (depth_ == 1)
        ok = runOnce(q, QStringLiteral("ROLLBACK"));
    else
        ok = runOnce(q, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_ - 1))
            && runOnce(q, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
    --depth_;
    releaseRetired();
    return ok ? DbStatus() : DbStatus(mapError(q.lastError(), true));
}

// Statements dropped inside a transaction are released once it has ended.
void Database::releaseRetired()
{
    if (depth_ > 0 || retired_.isEmpty())
        return;
    counts_.released += retired_.size();
    qDeleteAll(retired_);
    retired_.clear();
}

// ---------------------------------------------------------------- schema

QString Database::columnDdl(const Column &c) const
{
    QString t;
    const bool lite = isSQLite();
    switch (c.type) {
    case ColType::Text:
    case ColType::Memo:
        if (c.key != KeyKind::None) // a search key compares byte by byte
            t = lite ? QStringLiteral("TEXT COLLATE BINARY") : QStringLiteral("text COLLATE \"C\"");
        else
            t = lite ? QStringLiteral("TEXT COLLATE PTBR") : QStringLiteral("text COLLATE ptbr");
        break;
    case ColType::Int: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("integer"); break;
    case ColType::Long: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("bigint"); break;
    case ColType::Double: t = lite ? QStringLiteral("REAL") : QStringLiteral("double precision"); break;
    case ColType::Money: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("numeric(19,4)"); break;
    case ColType::Date: t = lite ? QStringLiteral("TEXT") : QStringLiteral("date"); break;
    case ColType::DateTime: t = lite ? QStringLiteral("TEXT") : QStringLiteral("timestamp"); break;
    case ColType::Time: t = lite ? QStringLiteral("TEXT") : QStringLiteral("time"); break;
    case ColType::YesNo: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("boolean"); break;
    }
    return ident(c.name) + u' ' + t;
}

DbStatus Database::createTable(const TableDef &t)
{
    QStringList cols;
    cols << (isSQLite() ? QStringLiteral("RegId INTEGER PRIMARY KEY") : QStringLiteral("RegId bigserial PRIMARY KEY"));
    for (const Column &c : t.columns)
        cols << columnDdl(c);
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")))))
        return DbStatus(mapError(q.lastError(), true));
    return DbStatus();
}

static QString indexSqlName(const TableDef &t, const IndexDef &i)
{
    return (QStringLiteral("ix_") + t.name + u'_' + i.name).toLower();
}

QString Database::indexDdl(const TableDef &t, const IndexDef &i) const
{
    QStringList cols;
    for (const QString &c : i.columns)
        cols << ident(c);
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), indexSqlName(t, i), t.name, cols.join(QStringLiteral(", ")));
}

QString Database::viewSql(const ViewDef &v) const
{
    return (!isSQLite() && !v.pgSql.isEmpty()) ? v.pgSql : v.sql;
}

DbStatus Database::syncTable(const TableDef &t)
{
    QSqlRecord rec = db_.record(isSQLite() ? t.name : t.name.toLower());
    if (rec.isEmpty()) {
        DbStatus st = createTable(t);
        if (!st.ok())
            return st;
        rec = db_.record(isSQLite() ? t.name : t.name.toLower());
    } else {
        for (const Column &c : t.columns) {
            if (rec.indexOf(isSQLite() ? c.name : c.name.toLower()) < 0 && rec.indexOf(c.name) < 0) {
                QSqlQuery q(db_);
                if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, columnDdl(c))))
                    return DbStatus(mapError(q.lastError(), true));
            }
        }
    }
    for (const IndexDef &i : t.indexes) {
        QSqlQuery q(db_);
        if (!q.exec(indexDdl(t, i)))
            return DbStatus(mapError(q.lastError(), true));
    }
    return DbStatus();
}

static const char *const kPgCollation =
    "CREATE COLLATION IF NOT EXISTS ptbr (provider = icu, locale = 'pt-BR-u-ks-level2', deterministic = false)";

QString Database::schemaFingerprint() const
{
    // Everything the schema work creates, in a form that does not depend on the
    // order in which the modules declare their tables and columns.
    auto byName = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    QStringList out{QStringLiteral("kelmo schema 1"), isSQLite() ? QStringLiteral("sqlite") : QStringLiteral("postgresql")};
    const Catalogue &cat = Catalogue::instance();
    QList<const TableDef *> tables;
    for (const TableDef &t : cat.tables())
        tables << &t;
    std::sort(tables.begin(), tables.end(), [&](const TableDef *a, const TableDef *b) { return byName(a->name, b->name); });
    for (const TableDef *t : tables) {
        out << QStringLiteral("table ") + t->name.toLower();
        QStringList cols, idxs;
        for (const Column &c : t->columns)
            cols << QStringLiteral("column ") + columnDdl(c);
        for (const IndexDef &i : t->indexes)
            idxs << QStringLiteral("index ") + indexDdl(*t, i);
        std::sort(cols.begin(), cols.end(), byName);
        std::sort(idxs.begin(), idxs.end(), byName);
        out << cols << idxs;
    }
    QStringList views;
    for (const ViewDef &v : cat.views())
        views << QStringLiteral("view ") + v.name.toLower() + u' ' + viewSql(v);
    std::sort(views.begin(), views.end(), byName);
    out << views;
    if (!isSQLite())
        out << QStringLiteral("collation ") + QString::fromUtf8(kPgCollation)
            << QStringLiteral("function ") + pgFoldFunction();
    return QString::fromLatin1(
        QCryptographicHash::hash(out.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

int Database::storedSchemaVersion()
{
    auto r = selectOne(QStringLiteral("SELECT Versao FROM VersaoEsquema"), {}, {{"versao", ColType::Long}});
    if (!r.ok() || !r.value)
        return 0;
    return int(r.value->integer(QStringLiteral("Versao")));
}

DbStatus Database::newerSchema(int storedVersion) const
{
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O banco de dados '%1' é de uma versão mais nova do sistema (versão %2 do banco; este programa "
                       "conhece até a versão %3). Instale nesta estação a versão mais nova do programa.")
            .arg(name_).arg(storedVersion).arg(Catalogue::instance().schemaVersion()));
}

namespace {
constexpr int kSchemaLockClass = 0x4b4c4d4f; // this program's advisory locks

// One schema lock per schema (never an empty text: that would bind a null).
Value schemaLockKey(const Database &db) { return Value(QStringLiteral("schema:") + db.schemaName()); }

// What a start says when another workstation held its schema work up for good.
DbStatus heldUpBy(Database::SchemaBusy why, const DbStatus &cause)
{
    const QString text = why == Database::SchemaBusy::Updating
        ? QStringLiteral("Outra estação está atualizando o banco de dados. Tente novamente em instantes.")
        : QStringLiteral("Outra estação está usando o banco de dados. Tente novamente em instantes.");
    return DbStatus::error(DbCode::Other, text, cause.err() ? cause.err()->native : QString());
}

// A lock another connection holds that a statement waited for in vain.
bool lockWaitedFor(const DbStatus &st)
{
    return st.code() == DbCode::RecordLocked || st.code() == DbCode::TableLocked;
}

// How long this connection waits for a lock another one holds (PostgreSQL's
// lock_timeout, SQLite's busy timeout), changed while the object lives and put
// back afterwards. Made outside any transaction: a rollback would undo the change
// on PostgreSQL, and the setting must outlive it.
class LockWait {
public:
    LockWait(Database &db, int ms) : db_(db)
    {
        auto was = db_.selectOne(db_.isSQLite() ? QStringLiteral("PRAGMA busy_timeout")
                                                : QStringLiteral("SELECT current_setting('lock_timeout') AS t"));
        if (was.ok() && was.value)
            was_ = was.value->at(0);
        if (db_.isSQLite())
            db_.select(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
        else
            db_.exec(QStringLiteral("SET lock_timeout = '%1ms'").arg(ms));
    }
    ~LockWait()
    {
        if (was_.isNullOrEmpty())
            return;
        if (db_.isSQLite())
            db_.select(QStringLiteral("PRAGMA busy_timeout = %1").arg(was_.toInt()));
        else
            db_.select(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {was_});
    }
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

private:
    Database &db_;
    Value was_;
};

// Holds the PostgreSQL session lock that serialises the schema work of every
// workstation on one schema, from before the schema is created until the work
// has committed or rolled back (the transaction ends before this is released).
// Waiting for it, or only trying it.
class SchemaLock {
public:
    SchemaLock(Database &db, bool wait) : db_(db)
    {
        if (!wait) {
            auto r = db_.tryLockSchema();
            held_ = r.ok() && r.value;
            elsewhere_ = r.ok() && !r.value;
            status_ = r.status;
            return;
        }
        // Another workstation's schema work may take a while: wait for it longer
        // than for a row.
        auto antes = db_.selectOne(QStringLiteral("SELECT current_setting('lock_timeout') AS t"));
        db_.exec(QStringLiteral("SET lock_timeout = '120s'"));
        auto r = db_.select(QStringLiteral("SELECT pg_advisory_lock(%1, hashtext(?))").arg(kSchemaLockClass),
                            {schemaLockKey(db_)});
        if (antes.ok() && antes.value)
            db_.select(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {antes.value->value("t")});
        held_ = r.ok();
        elsewhere_ = lockWaitedFor(r.status);
        status_ = r.status;
    }
    ~SchemaLock()
    {
        if (held_)
            db_.unlockSchema();
    }
    SchemaLock(const SchemaLock &) = delete;
    SchemaLock &operator=(const SchemaLock &) = delete;
    const DbStatus &status() const { return status_; }
    // Another workstation holds it.
    bool elsewhere() const { return elsewhere_; }

private:
    Database &db_;
    DbStatus status_;
    bool held_ = false;
    bool elsewhere_ = false;
};

struct StoredSchema {
    int version = 0;      // 0: none yet
    QString fingerprint;  // empty: none yet
    DbStatus status;
};
}

// What the database holds of its schema; a missing table means nothing stored yet,
// any other failure is returned (the migrations must never run again on a
// version that merely could not be read).
static StoredSchema readStoredSchema(Database &db)
{
    StoredSchema s;
    auto v = db.selectOne(QStringLiteral("SELECT Versao FROM VersaoEsquema"), {}, {{"versao", ColType::Long}});
    if (!v.ok() && v.status.code() != DbCode::TableMissing) {
        s.status = v.status;
        return s;
    }
    if (v.ok() && v.value)
        s.version = int(v.value->integer(QStringLiteral("Versao")));
    auto f = db.selectOne(QStringLiteral("SELECT Assinatura FROM AssinaturaEsquema"), {}, {{"assinatura", ColType::Text}});
    if (!f.ok() && f.status.code() != DbCode::TableMissing) {
        s.status = f.status;
        return s;
    }
    if (f.ok() && f.value)
        s.fingerprint = f.value->text(QStringLiteral("Assinatura"));
    return s;
}

QString Database::storedSchemaFingerprint()
{
    return readStoredSchema(*this).fingerprint;
}

DbResult<bool> Database::tryLockSchema()
{
    if (isSQLite()) {
        if (depth_ > 0)
            return {false, DbStatus::error(DbCode::Other, QStringLiteral("the schema lock needs a connection without a transaction"))};
        DbStatus st = begin();
        if (lockWaitedFor(st))
            return {false, DbStatus()};
        return {st.ok(), st};
    }
    auto r = selectOne(QStringLiteral("SELECT pg_try_advisory_lock(%1, hashtext(?)) AS held").arg(kSchemaLockClass),
                       {schemaLockKey(*this)}, {{"held", ColType::YesNo}});
    if (!r.ok())
        return {false, r.status};
    return {r.value && r.value->yes(QStringLiteral("held")), DbStatus()};
}

void Database::unlockSchema()
{
    if (isSQLite()) {
        if (depth_ == 1)
            rollback();
        return;
    }
    select(QStringLiteral("SELECT pg_advisory_unlock(%1, hashtext(?))").arg(kSchemaLockClass), {schemaLockKey(*this)});
}

DbStatus Database::migrate() { return migrateWith(nullptr); }

DbStatus Database::tryMigrate(SchemaBusy &busy)
{
    busy = SchemaBusy::No;
    return migrateWith(&busy);
}

DbStatus Database::migrateWith(SchemaBusy *busy)
{
    const QString wanted = schemaFingerprint();
    const int known = Catalogue::instance().schemaVersion();
    // A start on a current schema reads two values and changes nothing. Anything
    // else is decided again under the lock.
    {
        const StoredSchema s = readStoredSchema(*this);
        if (s.status.ok() && s.version > known)
            return newerSchema(s.version);
        if (s.status.ok() && s.version == known && s.fingerprint == wanted)
            return DbStatus();
    }
    // Held up by another workstation: said as such (never as a record locked), and
    // told to a caller that waits.
    const auto heldUp = [busy](SchemaBusy why, const DbStatus &cause) {
        if (busy)
            *busy = why;
        return heldUpBy(why, cause);
    };
    const auto checked = [&heldUp](const DbStatus &st) {
        return lockWaitedFor(st) ? heldUp(SchemaBusy::Writing, st) : st;
    };
    // A try waits for another workstation's locks no longer than a moment.
    std::optional<LockWait> brief;
    if (busy)
        brief.emplace(*this, SchemaTryWaitMs);
    if (isSQLite()) {
        // BEGIN IMMEDIATE: the file's one writer until the work commits.
        Transaction tx(*this);
        if (!tx.ok())
            return checked(tx.status());
        const StoredSchema s = readStoredSchema(*this);
        if (!s.status.ok())
            return checked(s.status);
        if (s.version > known)
            return newerSchema(s.version);
        if (s.version == known && s.fingerprint == wanted)
            return checked(tx.commit());
        DbStatus st = buildSchema(s.version, wanted);
        return checked(st.ok() ? tx.commit() : st);
    }
    SchemaLock lock(*this, busy == nullptr);
    if (lock.elsewhere())
        return heldUp(SchemaBusy::Updating, lock.status());
    if (!lock.status().ok())
        return checked(lock.status());
    QSqlQuery q(db_);
    if (!schema_.isEmpty()) {
        const QString name = quoteIdentifier(schema_);
        if (!q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(name))
            || !q.exec(QStringLiteral("SET search_path TO %1").arg(name)))
            return checked(DbStatus(mapError(q.lastError(), true)));
    }
    // Another workstation may have done the work while this one waited.
    const StoredSchema s = readStoredSchema(*this);
    if (!s.status.ok())
        return checked(s.status);
    if (s.version > known)
        return newerSchema(s.version);
    if (s.version == known && s.fingerprint == wanted)
        return DbStatus();
    // The collation is created on its own, committed at once, like the schema:
    // creating one locks the database's whole catalogue of collations until
    // commit, which would hold up the schema work of every other schema of the
    // database for as long as this one's takes.
    if (!q.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'ptbr' AND "
                               "collnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"))
        || (!q.next() && !q.exec(QString::fromUtf8(kPgCollation))))
        return checked(DbStatus(mapError(q.lastError(), true)));
    Transaction tx(*this);
    if (!tx.ok())
        return checked(tx.status());
    if (!q.exec(pgFoldFunction()))
        return checked(DbStatus(mapError(q.lastError(), true)));
    DbStatus st = buildSchema(s.version, wanted);
    return checked(st.ok() ? tx.commit() : st);
}

// The schema work proper, inside the caller's transaction.
DbStatus Database::buildSchema(int stored, const QString &fingerprint)
{
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS VersaoEsquema (Versao INTEGER)"))
        || !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AssinaturaEsquema (Assinatura TEXT)")))
        return DbStatus(mapError(q.lastError(), true));
    const Catalogue &cat = Catalogue::instance();
    for (const TableDef &t : cat.tables()) {
        DbStatus st = syncTable(t);
        if (!st.ok())
            return st;
    }
    for (const ViewDef &v : cat.views()) {
        if (!q.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v.name))
            || !q.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(v.name, viewSql(v))))
            return DbStatus(mapError(q.lastError(), true));
    }
    int target = stored;
    for (const Migration &m : cat.migrations()) {
        if (m.version <= stored)
            continue;
        DbStatus st = m.run ? m.run(*this) : DbStatus();
        if (!st.ok())
            return st;
        target = m.version;
    }
    target = std::max(target, cat.schemaVersion());
    if (target != stored) {
        auto d = exec(QStringLiteral("DELETE FROM VersaoEsquema"));
        if (!d.ok()) return d.status;
        auto i = exec(QStringLiteral("INSERT INTO VersaoEsquema (Versao) VALUES (?)"), {Value(qint64(target))});
        if (!i.ok()) return i.status;
    }
    auto d = exec(QStringLiteral("DELETE FROM AssinaturaEsquema"));
    if (!d.ok()) return d.status;
    auto i = exec(QStringLiteral("INSERT INTO AssinaturaEsquema (Assinatura) VALUES (?)"), {Value(fingerprint)});
    return i.status;
}

Table Database::table(const QString &name)
{
    return Table(*this, Catalogue::instance().table(name), name);
}

// ---------------------------------------------------------------- Table

static TypeHints hintsFor(const TableDef &def)
{
    TypeHints hints;
    for (const Column &c : def.columns)
        hints.insert(c.name.toLower(), c.type);
    return hints;
}

DbStatus Table::missing() const
{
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
            QStringList qs(n, QStringLiteral("?"));
            where = QStringLiteral("(%1) %2 (%3)").arg(lhs.join(u','), op, qs.join(u','));
        }
        // Keys compare as the column stores them: text as text, dates and amounts typed.
        for (int i = 0; i < n; ++i) {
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
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return db_->select(sql, bound, hintsFor(*def_));
}

static const IndexDef *findIndex(const TableDef *def, const QString &index)
{
    return def ? def->index(index) : nullptr;
}

DbResult<std::optional<Row>> Table::oneRow(const QString &index, const Params &keys, const QString &op, bool descending)
{
    DbResult<std::optional<Row>> r;
    const IndexDef *idx = findIndex(def_, index);
    if (!def_) { r.status = missing(); return r; }
    if (!idx && !index.isEmpty()) { r.status = DbStatus::error(DbCode::Other, QStringLiteral("index %1 not found").arg(index)); return r; }
    auto rows = query(idx, keys, op, 1, descending);
    r.status = rows.status;
    if (rows.ok() && !rows.value.isEmpty())
        r.value = rows.value.first();
    return r;
}

DbResult<std::optional<Row>> Table::seek(const QString &index, const Params &keys, const QString &op)
{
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
    return {r.ok() && r.value ? int(r.value->integer(QStringLiteral("n"))) : 0, r.status};
}

DbResult<Row> Table::insert(const Row &given)
{
    DbResult<Row> r;
    if (!def_) { r.status = missing(); return r; }
    const Row row = withSearchKeys(*def_, given);
    QStringList cols, marks;
    Params vals;
    for (int i = 0; i < row.size(); ++i) {
        const Column *c = def_->column(row.names()[i]);
        if (!c)
            continue;
        cols << db_->ident(c->name);
        marks << QStringLiteral("?");
        vals << row.values()[i];
    }
    QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING RegId").arg(def_->name)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING RegId")
                                       .arg(def_->name, cols.join(u','), marks.join(u','));
    // Bind with the columns' types.
    QList<QVariant> bound;
    for (int i = 0; i < row.size(); ++i) {
        const Column *c = def_->column(row.names()[i]);
        if (!c)
            continue;
        bound << db_->toDb(row.values()[i], c->type);
    }
    QSqlQuery *q = db_->run(sql, bound, true, r.status);
    if (!q)
        return r;
    if (!q->next()) {
        r.status = DbStatus(db_->mapError(q->lastError(), true));
        q->finish();
        return r;
    }
    r.value = row;
    r.value.setRegId(q->value(0).toLongLong());
    q->finish();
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
    if (sets.isEmpty())
        return DbStatus();
    vals << regId;
    DbStatus st;
    QSqlQuery *q = db_->run(QStringLiteral("UPDATE %1 SET %2 WHERE RegId = ?").arg(def_->name, sets.join(QStringLiteral(", "))),
                            vals, true, st);
    if (!q)
        return st;
    const int changed = q->numRowsAffected();
    q->finish();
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
    if (!db_->isSQLite())
        sql += QStringLiteral(" FOR UPDATE NOWAIT");
    auto r = db_->selectOne(sql, {Value(regId)}, hintsFor(*def_));
    // Read as a lock taken: a row held elsewhere is a locked record.
    if (!r.ok() && r.status.code() == DbCode::TableLocked)
        r.status = DbStatus::error(DbCode::RecordLocked, r.status.text(), r.status.err()->native);
    return r;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : db_(db)
{
    begun_ = db_.begin();
    open_ = begun_.ok();
}

Transaction::~Transaction()
{
    if (open_)
        db_.rollback();
}

DbStatus Transaction::commit()
{
    if (!open_)
        return begun_.ok() ? DbStatus::error(DbCode::Other, QStringLiteral("transaction already ended")) : begun_;
    open_ = false;
    return db_.commit();
}

void Transaction::rollback()
{
    if (open_) {
        open_ = false;
        db_.rollback();
    }
}

} // namespace kelmo
