/*
 * Checks and tidies what is typed into date, time and e-mail boxes, and offers small text and
 * month helpers. The date and time checks work on a copy and write the caller's text only once it
 * has parsed, reporting a failure through the message box. The e-mail check shows nothing and
 * leaves its result in the shared state of the context. The other functions depend on their
 * arguments alone.
 */
#include "core/Validacoes.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "platform/Cp1252.h"
#include <QRegularExpression>

namespace kelmo {

// With today at 10/04/2024, "05/03/24__" has its year widened, "05/03/____" becomes "05/03/2024"
// and "05/__/____" becomes "05/04/2024". The last two need `completaDeHoje`.
static bool validaData(AppContext &ctx, QString &texto, bool completaDeHoje)
{
    const QDate hoje = ctx.today();
    QString t = texto;
    // The fuller forms are tried first, because a text ending in "____" also ends in "__". Each
    // completion must parse before it is taken, so "31/__/____" in April stays incomplete and is
    // refused below.
    if (t.endsWith(u"__") && lerData(t.left(8)).isValid())
        t = lerData(t.left(8)).toString(QStringLiteral("dd/MM/yyyy"));
    else if (!completaDeHoje)
        ;
    else if (t.endsWith(u"____") && lerData(t.left(6) + hoje.toString(QStringLiteral("yyyy"))).isValid())
        t = t.left(6) + hoje.toString(QStringLiteral("yyyy"));
    else if (t.endsWith(u"__/____") && lerData(t.left(3) + hoje.toString(QStringLiteral("MM/yyyy"))).isValid())
        t = t.left(3) + hoje.toString(QStringLiteral("MM/yyyy"));

    const QDate d = lerData(t);
    if (d.isValid()) {
        texto = d.toString(QStringLiteral("dd/MM/yyyy"));
        return true;
    }
    msg(ctx, 16, AvisoDataInvalida, true);
    return false;
}

bool ValidaData(AppContext &ctx, QString &texto) { return validaData(ctx, texto, true); }
bool ValidaDataNascimento(AppContext &ctx, QString &texto) { return validaData(ctx, texto, false); }

std::optional<QDate> dataInteira(const QString &texto)
{
    static const QRegularExpression inteira(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!inteira.match(texto).hasMatch())
        return std::nullopt;
    // The pattern has fixed the positions, so the conversions cannot fail; QDate then judges the
    // calendar, refusing 31/02 and the year 0000.
    const QDate d(texto.mid(6, 4).toInt(), texto.mid(3, 2).toInt(), texto.left(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool ValidaHora(AppContext &ctx, QString &texto)
{
    // Only the last five characters count: a date before the time is dropped from the result.
    QString h = texto.right(5);
    // "14:__" becomes "14:00", while "__:__" becomes "__:00" and fails the pattern.
    if (h.endsWith(u"__"))
        h = h.left(3) + QStringLiteral("00");
    static const QRegularExpression hhmm(QStringLiteral("^\\d\\d:\\d\\d$"));
    const QTime hora = hhmm.match(h).hasMatch() ? lerHora(h) : QTime();
    if (hora.isValid()) {
        texto = hora.toString(QStringLiteral("HH:mm"));
        return true;
    }
    msg(ctx, 16, QStringLiteral("Hora inválida. Digite a hora no formato 'hh:mm'."), true);
    return false;
}

bool ValidaEmail(AppContext &ctx, const QString &email)
{
    // The failure is recorded before the search, so an empty text leaves with 10001.
    ctx.st.ErroEmail = QStringLiteral("Caractere '@' não encontrado.");
    ctx.st.CodErroEmail = 10001;
    const qsizetype p = email.indexOf(u'@');
    if (p < 0)
        return false;
    // Tested before the domain, so "@" alone gives 10002.
    if (p == 0) {
        ctx.st.ErroEmail = QStringLiteral("Usuário não informado.");
        ctx.st.CodErroEmail = 10002;
        return false;
    }
    if (p == email.size() - 1) {
        ctx.st.ErroEmail = QStringLiteral("Domínio não informado.");
        ctx.st.CodErroEmail = 10003;
        return false;
    }
    ctx.st.ErroEmail.clear();
    ctx.st.CodErroEmail = 0;
    return true;
}

bool ChecaLetras(const QString &texto)
{
    // Only the ASCII letters: an accented letter, or one whose capital happens to be
    // ASCII (dotless i, long s), is refused.
    for (QChar c : texto)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

QString DobraAspas(const QString &texto)
{
    const QByteArray in = cp1252::encode(texto);
    QByteArray out;
    out.reserve(in.size() + 8);
    // Windows-1252 has one byte per character, so a byte equal to a quote is a quote: "D'Ávila"
    // gives "D''Ávila".
    for (char b : in) {
        out += b;
        if (b == '\'' || b == '"')
            out += b;
    }
    return cp1252::decode(out);
}

QDate PrimeiroDiaMes(const QDate &data)
{
    return data.isValid() ? QDate(data.year(), data.month(), 1) : QDate();
}

QDate UltimoDiaMes(const QDate &data)
{
    // February 2024 ends on the 29th; an invalid date gives a null one.
    return data.isValid() ? QDate(data.year(), data.month(), data.daysInMonth()) : QDate();
}

QString MesExtenso(const QDate &data)
{
    static const char16_t *const Meses[12] = {u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
        u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    // An invalid date has month 0, which would index before the table.
    if (!data.isValid())
        return QString();
    return QString::fromUtf16(Meses[data.month() - 1]) + QStringLiteral(" de ")
        + QStringLiteral("%1").arg(data.year(), 4, 10, QChar(u'0'));
}

} // namespace kelmo
