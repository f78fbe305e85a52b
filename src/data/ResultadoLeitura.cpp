/*
 * Reads statement results from two engines behind one interface and writes bound values as
 * PostgreSQL text. LeituraQt forwards to a query it does not own. LeituraPq walks a result held in
 * memory with a row cursor that starts before the first row, so proxima must come before valor;
 * its values are converted from text by the type tipoDoDriver picks for the column's oid.
 * textoDoValor goes the other way, from a variant to text.
 */
#include "data/ResultadoLeitura.h"
#include "data/LibPq.h"
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <cmath>
#include <cstdlib>

namespace kelmo {

// ---------------------------------------------------------------- the Qt driver's query

LeituraQt::LeituraQt(QSqlQuery *q) : q_(q)
{
    // Names are copied once here, so nome needs no record per call; a column outside the list
    // gives an empty name.
    const QSqlRecord r = q_->record();
    for (int i = 0; i < r.count(); ++i)
        nomes_.append(r.fieldName(i));
}

// The query is released for its next execution, not deleted.
LeituraQt::~LeituraQt() { q_->finish(); }
int LeituraQt::colunas() const { return int(nomes_.size()); }
QString LeituraQt::nome(int coluna) const { return nomes_.value(coluna); }
bool LeituraQt::proxima() { return q_->next(); }
QVariant LeituraQt::valor(int coluna) const { return q_->value(coluna); }
bool LeituraQt::nulo(int coluna) const { return q_->isNull(coluna); }
int LeituraQt::afetadas() const { return q_->numRowsAffected(); }
QSqlError LeituraQt::erro() const { return q_->lastError(); }

// ---------------------------------------------------------------- the client library's result

namespace {

// PostgreSQL's type oids the driver tells apart.
enum : unsigned {
    OidBool = 16,
    OidBytea = 17,
    OidInt8 = 20,
    OidInt2 = 21,
    OidInt4 = 23,
    OidFloat4 = 700,
    OidFloat8 = 701,
    OidDate = 1082,
    OidTime = 1083,
    OidTimestamp = 1114,
    OidTimestampTz = 1184,
    OidTimeTz = 1266,
    OidNumeric = 1700,
};

// Expects the zero-terminated text of a value that is not null: callers ask getisnull first. The
// oid is needed because numeric and the float types share the Double case.
QVariant converte(const char *val, unsigned oid, QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Bool:
        return QVariant(bool(val[0] == 't'));
    case QMetaType::LongLong: {
        // The bytes are wrapped without a copy, which holds because they are parsed before the
        // result can go away. "-5" gives a qlonglong and "5" a qulonglong, so the variant's type
        // can differ from the column's.
        const QByteArray t = QByteArray::fromRawData(val, qsizetype(qstrlen(val)));
        return val[0] == '-' ? QVariant(t.toLongLong()) : QVariant(t.toULongLong());
    }
    case QMetaType::Int:
        return QVariant(std::atoi(val));
    case QMetaType::Double: {
        if (oid == OidNumeric)
            return QVariant(QString::fromLatin1(val)); // high precision: the digits as they came
        bool ok = false;
        double d = QByteArray::fromRawData(val, qsizetype(qstrlen(val))).toDouble(&ok);
        if (!ok) {
            if (qstricmp(val, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(val, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(val, "-Infinity") == 0)
                d = -qInf();
            else
                return QVariant();
        }
        return QVariant(d);
    }
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(val), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(val), Qt::ISODate));
    case QMetaType::QDateTime:
        // Text with an offset is moved to local time; text without one is read as local time
        // already, so its clock time stays.
        return QVariant(QDateTime::fromString(QString::fromLatin1(val), Qt::ISODate).toLocalTime());
    case QMetaType::QByteArray: {
        const LibPq &pq = libPq();
        size_t n = 0;
        // The library allocates the unescaped bytes: they are copied into the array before freemem
        // releases them.
        unsigned char *d = pq.unescapeBytea(reinterpret_cast<const unsigned char *>(val), &n);
        QByteArray b(reinterpret_cast<const char *>(d), qsizetype(n));
        pq.freemem(d);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(val));
    }
}

// The shortest text of `d` that reads back as it, written out without an exponent,
// as the driver's numeric literal reads (text of a number: its digits).
QByteArray semExpoente(double d)
{
    // With 1.5e-07 the mantissa digits become "15" and the point moves from 1 to -6, giving "0."
    // plus six zeros plus "15": 0.00000015. With 2.5e+20 the point moves to 21, past the two
    // digits, so 19 zeros are appended.
    const QByteArray g = QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
    const qsizetype e = g.indexOf('e');
    if (e < 0)
        return g;
    QByteArray m = g.left(e);
    const int expoente = g.mid(e + 1).toInt();
    // The sign comes off first so that it is not counted as a digit when the point is placed, and
    // goes back on at the end.
    const bool negativo = m.startsWith('-');
    if (negativo)
        m.remove(0, 1);
    const qsizetype ponto = m.indexOf('.');
    qsizetype inteiros = ponto < 0 ? m.size() : ponto;
    if (ponto >= 0)
        m.remove(ponto, 1);
    // From here inteiros is the number of digits left of the point; zero or less means the number
    // starts with "0.".
    inteiros += expoente;
    QByteArray r;
    if (inteiros <= 0)
        r = "0." + QByteArray(-inteiros, '0') + m;
    else if (inteiros >= m.size())
        r = m + QByteArray(inteiros - m.size(), '0');
    else
        r = m.left(inteiros) + '.' + m.mid(inteiros);
    return negativo ? '-' + r : r;
}

} // namespace

// Numeric maps to double although converte returns its digits as text, so a null numeric is a null
// double while a present one is a string.
QMetaType LeituraPq::tipoDoDriver(unsigned oid)
{
    switch (oid) {
    case OidBool: return QMetaType::fromType<bool>();
    case OidInt8: return QMetaType::fromType<qlonglong>();
    case OidInt2:
    case OidInt4: return QMetaType::fromType<int>();
    case OidNumeric:
    case OidFloat4:
    case OidFloat8: return QMetaType::fromType<double>();
    case OidDate: return QMetaType::fromType<QDate>();
    case OidTime:
    case OidTimeTz: return QMetaType::fromType<QTime>();
    case OidTimestamp:
    case OidTimestampTz: return QMetaType::fromType<QDateTime>();
    case OidBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// Takes ownership of the result. Column types hold for all its rows, so they are worked out once.
LeituraPq::LeituraPq(void *res) : res_(res)
{
    const LibPq &pq = libPq();
    linhas_ = pq.ntuples(res_);
    colunas_ = pq.nfields(res_);
    tipos_.reserve(colunas_);
    for (int i = 0; i < colunas_; ++i)
        tipos_.append(tipoDoDriver(pq.ftype(res_, i)));
}

LeituraPq::~LeituraPq() { libPq().clear(res_); }

QString LeituraPq::nome(int coluna) const { return QString::fromUtf8(libPq().fname(res_, coluna)); }

QVariant LeituraPq::valor(int coluna) const
{
    // Before the first proxima, past the last row or outside the columns the answer is an invalid
    // variant, unlike a database null, which keeps its column's type.
    if (linha_ < 0 || linha_ >= linhas_ || coluna < 0 || coluna >= colunas_)
        return QVariant();
    const LibPq &pq = libPq();
    // Asked before getvalue, which gives an empty string for a null and could not be told from
    // empty text.
    if (pq.getisnull(res_, linha_, coluna))
        return QVariant(tipos_[coluna], nullptr);
    return converte(pq.getvalue(res_, linha_, coluna), pq.ftype(res_, coluna), tipos_[coluna]);
}

bool LeituraPq::nulo(int coluna) const
{
    return linha_ < 0 || linha_ >= linhas_ || coluna < 0 || coluna >= colunas_
        || libPq().getisnull(res_, linha_, coluna);
}

int LeituraPq::afetadas() const
{
    // The count comes as text, empty for a statement that has none, such as CREATE TABLE; toInt
    // makes that 0.
    const char *n = libPq().cmdTuples(res_);
    return QByteArray::fromRawData(n, qsizetype(qstrlen(n))).toInt();
}

// Works like valor but without a cursor or range check: the caller gives a valid row and column
// and keeps ownership of the result.
QVariant LeituraPq::valorDoDriver(const void *res, int linha, int coluna)
{
    const LibPq &pq = libPq();
    const unsigned oid = pq.ftype(res, coluna);
    if (pq.getisnull(res, linha, coluna))
        return QVariant(tipoDoDriver(oid), nullptr);
    return converte(pq.getvalue(res, linha, coluna), oid, tipoDoDriver(oid));
}

// When this returns false, texto is left as it was and the caller must bind a null instead.
bool LeituraPq::textoDoValor(const QVariant &v, QByteArray &texto)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        // A variant holding a null QString is not itself null in Qt 6, hence this second test. An
        // empty string that is not null goes on as empty text.
        if (s.isNull())
            return false;
        texto = s.toUtf8();
        return true;
    }
    case QMetaType::Bool:
        texto = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        texto = QByteArray::number(v.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        // Unsigned values have their own path so that those above the signed 64-bit maximum keep
        // their value.
        texto = QByteArray::number(v.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A float is widened first, so 0.1f is written as 0.10000000149011612.
        const double d = v.toDouble();
        if (std::isnan(d))
            texto = QByteArrayLiteral("NaN");
        else if (std::isinf(d))
            texto = d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        else
            texto = semExpoente(d);
        return true;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return false;
        texto = d.toString(Qt::ISODate).toLatin1();
        return true;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return false;
        texto = t.toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
        return true;
    }
    case QMetaType::QDateTime: {
        // The instant with its offset: a column with time zone takes the instant, as
        // the driver's literal gave it; one without takes the clock time the value
        // shows, as it was read from it.
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return false;
        // Fixing the offset makes toString write it: 14:30 at three hours behind UTC ends in
        // "T14:30:00.000-03:00". A plain local time would be written without one.
        texto = dt.toOffsetFromUtc(dt.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1();
        return true;
    }
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        if (b.isNull())
            return false;
        // PostgreSQL's hex form: the bytes 1 and 255 become \x01ff, and an empty array that is not
        // null becomes \x, an empty bytea.
        texto = "\\x" + b.toHex();
        return true;
    }
    default:
        texto = v.toString().toUtf8();
        return true;
    }
}

} // namespace kelmo
