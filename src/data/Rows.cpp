// Rows and values: the row type, the walk over a result's rows and the
// conversions of values to and from the engines' forms.
#include "data/Database.h"
#include "data/VigiaResposta.h"
#include "data/ResultadoLeitura.h"
#include <QSqlError>
#include <cmath>

namespace kelmo {

// ---------------------------------------------------------------- Row

int Row::indexOf(const QString &name) const
{
    // Most readers name a column as the statement did: that is tried first.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return i;
    // Runs when no name matches exactly, so an exact match wins over an earlier one in another
    // case: with columns "ID" and "id", "id" finds the second and "Id" the first.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value Row::value(const QString &name) const
{
    int i = indexOf(name);
    // A missing column gives a default Value, whereas a database null read through fromDb is
    // Value::null(); contains tells whether the column is there.
    return i < 0 ? Value() : values_[i];
}

// An existing column keeps its place and the spelling of its name; a new one goes last, so
// positions already in use stay right.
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
        // Both lists lose the same index, as names and values are matched by position. Later
        // columns move down by one, which changes what at(i) returns for them.
        names_.removeAt(i);
        values_.removeAt(i);
    }
}

// ---------------------------------------------------------------- values

QVariant Database::toDb(const Value &v, std::optional<ColType> type) const
{
    using K = Value::Kind;
    // An invalid variant stands for NULL, whatever type was asked for.
    if (v.isNullOrEmpty())
        return QVariant();
    // A given type decides the form of the value; without one, the value's own kind does.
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
        // A value that does not convert is bound as NULL rather than as 0; the double and money
        // cases do the same.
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
        // SQLite holds money as the raw integer, PostgreSQL receives it as decimal text. fromDb
        // reverses this with fromRaw and parseC, so the two must change together.
        return isSQLite() ? QVariant(m.raw()) : QVariant(m.toCString());
    }
    case ColType::Date: {
        QDate d = v.toDate();
        if (!d.isValid()) return QVariant();
        // SQLite has no date type: dates are kept as "yyyy-MM-dd" text, which also sorts in date
        // order.
        return isSQLite() ? QVariant(d.toString(Qt::ISODate)) : QVariant(d);
    }
    case ColType::DateTime: {
        // A text value is taken as a date and set to midnight; other kinds go through toDateTime.
        // The text written below stops at whole seconds.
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
        // SQLite has no boolean type, so yes and no are stored as 1 and 0.
        return isSQLite() ? QVariant(v.toBool() ? 1 : 0) : QVariant(v.toBool());
    }
    return QVariant();
}

Value Database::fromDb(const QVariant &v, std::optional<ColType> type) const
{
    // Nulls leave here for all types, so the conversions below can count on a value being present.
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
        // The type is checked before the cast, since constData points at whatever the variant
        // holds; reading in place skips a general conversion.
        if (v.typeId() == QMetaType::QString)
            return Value(*static_cast<const QString *>(v.constData()));
        return Value(v.toString());
    case ColType::Int:
    case ColType::Long:
        if (v.typeId() == QMetaType::Int)
            return Value(qint64(*static_cast<const int *>(v.constData())));
        if (v.typeId() == QMetaType::LongLong)
            return Value(qint64(*static_cast<const qlonglong *>(v.constData())));
        // Takes the remaining forms, among them the qulonglong that LeituraPq gives for an int8
        // that is not negative.
        return Value(v.toLongLong());
    case ColType::Double:
        return Value(v.toDouble());
    case ColType::Money: {
        if (isSQLite()) {
            // A raw amount can come from SQLite as a real, for instance out of an expression. It
            // is rounded, not cut: 1234.9999999 becomes 1235, where a cast would give 1234.
            if (v.typeId() == QMetaType::Double) return Value(Money::fromRaw(qint64(std::llround(v.toDouble()))));
            return Value(Money::fromRaw(v.toLongLong()));
        }
        // The digits are parsed as decimal text first, so that a numeric does not pass through a
        // double; the double is the fallback for text parseC does not take.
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
            // The length test must come first, as the indexing after it needs ten characters.
            // Longer text passes too, and its time part is ignored.
            if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-' && digito(0) && digito(1) && digito(2) && digito(3)
                && digito(5) && digito(6) && digito(8) && digito(9)) {
                // Reads k digits from position i, relying on the digit checks above. "2024-05-17"
                // gives 2024, 5 and 17; a well-formed but impossible date such as 2024-02-30
                // becomes null.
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
        // Other variant types and text of another shape go through Qt's parser, again on the first
        // ten characters.
        QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? Value(d) : Value::null();
    }
    case ColType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime) return Value(v.toDateTime());
        if (v.typeId() == QMetaType::QDate) return Value(QDateTime(v.toDate(), QTime(0, 0)));
        QString s = v.toString();
        // Nineteen characters are exactly "yyyy-MM-dd HH:mm:ss", so a fraction of a second or an
        // offset after them is dropped. Text that does not fit, such as a bare date, becomes
        // midnight of the date in its first ten characters.
        QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
        return dt.isValid() ? Value(dt) : Value::null();
    }
    case ColType::Time: {
        if (v.typeId() == QMetaType::QTime) return Value(v.toTime());
        // Eight characters cover "HH:mm:ss"; a fraction after them is dropped.
        QTime t = QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? Value(t) : Value::null();
    }
    case ColType::YesNo:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().toLower();
            // Text counts as yes in these four forms, in upper or lower case, and as no otherwise.
            // Numbers count as yes when they are not zero.
            return Value(s == u"t" || s == u"true" || s == u"1" || s == u"-1");
        }
        return Value(v.toLongLong() != 0 || v.toBool());
    }
    return Value::null();
}

// ---------------------------------------------------------------- rows read

static bool isWrite(const QString &sql)
{
    const QString s = sql.trimmed().left(8).toUpper();
    return !s.startsWith(QLatin1String("SELECT")) && !s.startsWith(QLatin1String("WITH"));
}

// No column types are known for parameters, so toDb goes by each value's kind: a Money parameter
// reaches SQLite as its raw integer, matching what the column stores.
static QList<QVariant> paraMotor(const Database &db, const Params &params)
{
    QList<QVariant> values;
    values.reserve(params.size());
    for (const Value &p : params)
        values.append(db.toDb(p));
    return values;
}

// Hands the rows to cada one at a time until it returns false, which ends the walk without an
// error. The last `chaves` columns are left out of the row and go to valoresChave when that is
// given.
DbStatus Database::percorre(const QString &sql, const QList<QVariant> &bound, const TypeHints &hints, int chaves,
                            QList<QVariantList> *valoresChave, const std::function<bool(Row &)> &cada, bool guarda)
{
    const VigiaResposta::Espera espera(vigia_.get()); // the rows come as they are read
    // When this hook is set and answers with an error, that error is returned and the statement
    // does not run.
    if (falhaDeLeitura_)
        if (std::optional<DbError> e = falhaDeLeitura_(sql))
            return DbStatus(*e);
    const bool escrita = isWrite(sql);
    // Read on a session that had ended before a row came: read again, once, on a new one.
    for (int vez = 0;; ++vez) {
        qsizetype entregues = 0;
        DbStatus st = percorreUmaVez(sql, bound, escrita, hints, chaves, valoresChave, cada, guarda, entregues);
        // A second run after rows were delivered would hand them to cada, and their keys to
        // valoresChave, twice; hence the test on entregues. The test on vez makes the second
        // attempt final.
        if (vez > 0 || entregues > 0 || !repeteNaNovaSessao(st, escrita))
            return st;
    }
}

DbStatus Database::percorreUmaVez(const QString &sql, const QList<QVariant> &bound, bool escrita,
                                  const TypeHints &hints, int chaves, QList<QVariantList> *valoresChave,
                                  const std::function<bool(Row &)> &cada, bool guarda, qsizetype &entregues)
{
    DbStatus st;
    const std::unique_ptr<ResultadoLeitura> q = run(sql, bound, escrita, st);
    // Without a result, run has put the reason in st.
    if (!q)
        return st;
    // Where each column's value goes, worked out once for the whole result: a name
    // repeated (without regard to case) keeps one place, holding the last value.
    const int total = q->colunas();
    // With five columns and chaves 2, n is 3: columns 0 to 2 form the row, 3 and 4 the key. The
    // maximum keeps n from going negative when the result has fewer columns than chaves.
    const int n = std::max(0, total - chaves);
    QList<std::optional<ColType>> types;
    QList<int> place;
    QStringList names;
    int regCol = -1;
    const Catalogue &cat = Catalogue::instance();
    for (int i = 0; i < n; ++i) {
        const QString name = q->nome(i);
        if (name.compare(QLatin1String("RegId"), Qt::CaseInsensitive) == 0) {
            regCol = i;
            // The hidden key goes to the row's regId, not among its names. The placeholders keep
            // place and types aligned with the result's column numbers.
            place.append(-1);
            types.append(std::nullopt);
            continue;
        }
        int at = -1;
        // Columns A, B, a give the names A, B and the places 0, 1, 0, so the third column's value
        // overwrites the first's.
        for (int k = 0; k < names.size() && at < 0; ++k)
            if (names[k].compare(name, Qt::CaseInsensitive) == 0)
                at = k;
        if (at < 0) {
            at = int(names.size());
            names.append(name);
        }
        place.append(at);
        // Hints are keyed in lower case, hence the conversion. A hint for this result wins over
        // the type the catalogue has for the name.
        auto h = hints.find(name.toLower());
        if (h != hints.end())
            types.append(*h);
        else
            types.append(cat.typeOfColumnName(name));
    }
    // Every place is written for every row: rows handed over one by one share one
    // list of values, rows that are all kept get one each.
    QList<Value> row(names.size());
    while (q->proxima()) {
        // The list is still shared when the previous row was kept. A new one is made because
        // writing into the shared one would first copy old values that are about to be replaced.
        if (guarda && !row.isDetached())
            row = QList<Value>(names.size());
        // Stays -1 when the result has no RegId column.
        qint64 regId = -1;
        for (int i = 0; i < n; ++i) {
            if (i == regCol)
                regId = q->valor(i).toLongLong();
            else
                row[place[i]] = fromDb(q->valor(i), types[i]);
        }
        if (valoresChave) {
            QVariantList k;
            k.reserve(total - n);
            // Keys keep the engine's own variants, without fromDb, so they have the form that
            // bound values take; a null loses its column type and becomes an invalid variant.
            for (int i = n; i < total; ++i)
                k.append(q->nulo(i) ? QVariant() : q->valor(i));
            valoresChave->append(std::move(k));
        }
        // Names and values are shared with the row, not copied, until one side is changed.
        Row r(names, row);
        r.setRegId(regId);
        // Counted before cada runs, so a walk it stops at the first row also counts as delivered
        // and is not repeated.
        ++entregues;
        if (!cada(r))
            return st;
    }
    // The rows end early when the session does: a failure, not the end of the rows.
    if (const QSqlError e = q->erro(); e.isValid())
        st = DbStatus(mapError(e, escrita));
    return st;
}

DbResult<QList<Row>> Database::selectValores(const QString &sql, const QList<QVariant> &bound, const TypeHints &hints,
                                             int chaves, QList<QVariantList> *valoresChave)
{
    DbResult<QList<Row>> r;
    r.status = percorre(sql, bound, hints, chaves, valoresChave,
                        [&r](Row &row) {
                            // Moving is allowed because the walk does not use the row after this
                            // call. The true passed as guarda gives each kept row its own list of
                            // values.
                            r.value.append(std::move(row));
                            return true;
                        },
                        true);
    // A failure partway leaves the rows read before it in value, so callers must look at the
    // status before taking the list as complete.
    return r;
}

DbResult<QList<Row>> Database::select(const QString &sql, const Params &params, const TypeHints &hints)
{
    return selectValores(sql, paraMotor(*this, params), hints, 0, nullptr);
}

DbStatus Database::selectEach(const QString &sql, const Params &params, const TypeHints &hints,
                              const std::function<bool(const Row &)> &cada)
{
    // Rows are not gathered, so a long result does not build up here. A copy that cada keeps stays
    // right: writing the next row then detaches the shared list.
    return percorre(sql, paraMotor(*this, params), hints, 0, nullptr, [&cada](Row &row) { return cada(row); }, false);
}

DbResult<std::optional<Row>> Database::selectOne(const QString &sql, const Params &params, const TypeHints &hints)
{
    // The whole result is read and its first row taken, so a statement that can match many rows
    // should limit itself.
    auto rows = select(sql, params, hints);
    DbResult<std::optional<Row>> r;
    r.status = rows.status;
    // No value comes back both on failure and when no row matched; the status tells them apart.
    if (rows.ok() && !rows.value.isEmpty())
        r.value = rows.value.first();
    return r;
}

} // namespace kelmo
