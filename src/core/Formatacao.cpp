#include "core/Formatacao.h"
#include <QLocale>
#include <QRegularExpression>

namespace kelmo {

static QString formatNumber(Money m, const QString &pattern)
{
    int dot = pattern.indexOf(u'.');
    QString intPat = dot < 0 ? pattern : pattern.left(dot);
    int decimals = dot < 0 ? 0 : int(pattern.mid(dot + 1).count(u'0') + pattern.mid(dot + 1).count(u'#'));
    int minDecimals = dot < 0 ? 0 : int(pattern.mid(dot + 1).count(u'0'));
    bool group = intPat.contains(u',');
    int minInt = int(intPat.count(u'0'));
    Money r = m.rounded(std::min(decimals, 4));
    qint64 a = r.raw() < 0 ? -r.raw() : r.raw();
    QString digits = QString::number(a / Money::Scale);
    if (digits == u"0" && minInt == 0)
        digits.clear();
    while (digits.size() < minInt)
        digits.prepend(u'0');
    if (group)
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, u'.');
    QString out = digits;
    if (decimals > 0) {
        QString f = QStringLiteral("%1").arg(a % Money::Scale, 4, 10, QChar(u'0')).left(decimals);
        while (f.size() > minDecimals && f.endsWith(u'0'))
            f.chop(1);
        if (!f.isEmpty() || minDecimals > 0)
            out += u',' + f;
        else if (dot >= 0)
            out += u',';
    }
    if (r.raw() < 0)
        out.prepend(u'-');
    return out;
}

static QString qtDatePattern(const QString &p)
{
    // dd/mm/yyyy hh:nn:ss in the old notation; "mm" after "h" means minutes.
    QString out;
    bool afterHour = false;
    for (int i = 0; i < p.size();) {
        QChar c = p[i].toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        QString run(n, c);
        if (c == u'd') out += QString(n, u'd');
        else if (c == u'y') out += QString(n, u'y');
        else if (c == u'h') { out += QString(n, u'H'); afterHour = true; }
        else if (c == u'n') out += QString(n, u'm');
        else if (c == u's') out += QString(n, u's');
        else if (c == u'm') out += afterHour && n <= 2 ? QString(n, u'm') : QString(n, u'M');
        else out += p.mid(i, n);
        i += n;
    }
    return out;
}

bool ehNumero(const QString &texto)
{
    return Money::parse(texto).has_value();
}

QString FormataValor(const Value &valor, const QString &formato)
{
    if (formato.isEmpty() || formato == u"&")
        return valor.plainText();
    Value v = valor;
    if (v.isNullOrEmpty() || v.plainText().trimmed().isEmpty())
        v = Value(qint64(0));
    static const QRegularExpression numeric(QStringLiteral("^[#0,.]+$"));
    if (numeric.match(formato).hasMatch()) {
        bool ok = false;
        Money m = v.toMoney(&ok);
        if (!ok)
            return v.plainText();
        return formatNumber(m, formato);
    }
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString qp = qtDatePattern(formato);
    switch (v.kind()) {
    case Value::Kind::Date: return br.toString(v.toDate(), qp);
    case Value::Kind::Time: return br.toString(v.toTime(), qp);
    case Value::Kind::DateTime: return br.toString(v.toDateTime(), qp);
    case Value::Kind::Text: {
        Value d = TextoParaData(v.plainText());
        if (!d.isNull())
            return FormataValor(d, formato);
        return v.plainText();
    }
    default:
        return v.plainText();
    }
}

static int expandYear(int y, int digits)
{
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

Value TextoParaData(const QString &texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression dateRe(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    static const QRegularExpression timeRe(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    static const QRegularExpression bothRe(QStringLiteral("^(\\S+)\\s+(\\S+)$"));
    auto parseDate = [](const QString &s) -> QDate {
        auto m = dateRe.match(s);
        if (!m.hasMatch()) return QDate();
        int y = expandYear(m.captured(3).toInt(), int(m.captured(3).size()));
        return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
    };
    auto parseTime = [](const QString &s) -> QTime {
        auto m = timeRe.match(s);
        if (!m.hasMatch()) return QTime();
        return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    };
    if (QDate d = parseDate(t); d.isValid())
        return Value(d);
    if (QTime tm = parseTime(t); tm.isValid())
        return Value(tm);
    if (auto m = bothRe.match(t); m.hasMatch()) {
        QDate d = parseDate(m.captured(1));
        QTime tm = parseTime(m.captured(2));
        if (d.isValid() && tm.isValid())
            return Value(QDateTime(d, tm));
    }
    return Value::null();
}

Value TextoParaValor(const QString &texto, const Value &fallback)
{
    auto m = Money::parse(texto);
    return m ? Value(*m) : fallback;
}

QString mascaraVazia(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("__.___.___/____-__");
    case 1: return QStringLiteral("___.___.___-__");
    case 2: return QStringLiteral("(__)____-____");
    case 4: return QStringLiteral("____-____");
    case 5: return QStringLiteral("___.___-___");
    case 6: return QStringLiteral("__/__/____");
    case 8: return QStringLiteral("__:__");
    default: return QString();
    }
}

QString FormataMascara(const Value &valor, int tipo)
{
    if (tipo == 7)
        return valor.isNull() ? QString() : valor.plainText();
    const QString mask = mascaraVazia(tipo);
    if (mask.isEmpty())
        return QString();
    Value v = valor;
    if (tipo == 6) {
        if (v.kind() == Value::Kind::Date || v.kind() == Value::Kind::DateTime)
            v = Value(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        else if (v.isText()) {
            Value d = TextoParaData(v.plainText());
            if (d.kind() == Value::Kind::Date)
                v = Value(d.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    QString plain = v.plainText();
    if (tipo == 8 && v.kind() == Value::Kind::Time)
        plain = v.toTime().toString(QStringLiteral("HH:mm"));
    if (v.isNullOrEmpty() || plain.trimmed().isEmpty())
        return mask;
    QString src;
    for (QChar c : plain) {
        if (c == u'.' || c == u'/' || c == u'-' || c == u'(' || c == u')' || (tipo == 8 && c == u':'))
            continue;
        src += c;
    }
    QString out = mask;
    int k = 0;
    for (int i = 0; i < out.size(); ++i) {
        if (out[i] != u'_')
            continue;
        if (k < src.size() && src[k].unicode() >= u'0' && src[k].unicode() <= u'9')
            out[i] = src[k];
        ++k;
    }
    return out;
}

} // namespace kelmo
