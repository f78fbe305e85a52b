/*
 * Turns the texts of the report boxes into requests for the report engine, and completes, checks
 * and steps the month text. Each request carries a title, a report file, named date values and,
 * when a selection is asked for, one comparison of a field with the code; a null selection means
 * no restriction. `verificaMes` must come first for a month typed by hand, since the other month
 * functions expect its complete "mm/yyyy" form. Nothing is kept between calls, and the current
 * date is passed in.
 */
#include "gym/entrada/RelatoriosEntradaRegras.h"
#include "core/Validacoes.h"

namespace kelmo::entrada {

using namespace report;

QDate dataDaCaixa(const QString &texto) { return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")); }

static QList<NamedValue> periodo(const QString &inicial, const QString &final)
{
    return {NamedValue{QStringLiteral("DataInicial"), Value(dataDaCaixa(inicial))},
            NamedValue{QStringLiteral("DataFinal"), Value(dataDaCaixa(final))}};
}

PedidoRelatorio pedidoLiberacao(const QString &inicial, const QString &final)
{
    return {QStringLiteral("Relatório de Liberações. De ") + inicial + QStringLiteral(" a ") + final + u'.',
            QString::fromLatin1(ArquivoLiberacao), periodo(inicial, final), nullptr};
}

PedidoRelatorio pedidoPonto(const QString &inicial, const QString &final, bool selecionar, const QString &instrutor)
{
    return {QStringLiteral("Relatório de Ponto de Funcionários. De ") + inicial + QStringLiteral(" a ") + final + u'.',
            QString::fromLatin1(ArquivoPonto), periodo(inicial, final),
            selecionar ? sel::compara(sel::campo(QStringLiteral("Ponto.Instrutor")), QStringLiteral("="), Value(instrutor))
                       : nullptr};
}

PedidoRelatorio pedidoFrequenciaM(const QString &mes, bool selecionar, const QString &classificacao)
{
    // The month travels as its first day: "10/2006" becomes 1 October 2006. An incomplete text
    // would give an invalid date.
    const QDate primeiro = QDate::fromString(QStringLiteral("01/") + mes, QStringLiteral("dd/MM/yyyy"));
    return {QStringLiteral("Relatório de Mensalidades a Receber por Modalidade. Em ") + mes + u'.',
            QString::fromLatin1(ArquivoFrequenciaM), {NamedValue{QStringLiteral("Mes"), Value(primeiro)}},
            selecionar
                ? sel::compara(sel::campo(QStringLiteral("Aluno.Classificacao")), QStringLiteral("="), Value(classificacao))
                : nullptr};
}

// Day 28 of a "mm/yyyy" text, the day every month has; invalid when it is no month.
static QDate dia28(const QString &mes)
{
    if (mes.size() != 7 || mes[2] != u'/')
        return QDate();
    return QDate::fromString(QStringLiteral("28/") + mes, QStringLiteral("dd/MM/yyyy"));
}

MesVerificado verificaMes(const QString &texto, const QDate &hoje)
{
    QString t = texto;
    const QString fmt = QStringLiteral("MM/yyyy");
    // Exactly two blanks at the end, as in "10/06__". One typed year digit ("10/2___") matches
    // neither branch and ends as MesInvalido.
    if (t.endsWith(QLatin1String("__")) && !t.endsWith(QLatin1String("___"))) {
        // A two-digit year: 00 to 29 this century, 30 to 99 the last.
        const QDate d = QDate::fromString(QStringLiteral("28/") + t.left(5), QStringLiteral("dd/MM/yy"));
        if (d.isValid()) {
            // Only the last two digits are kept from the parsed year and the century is chosen
            // here: 06 gives 2006, 85 gives 1985, which the range check below then refuses.
            const int aa = d.year() % 100;
            t = QDate(aa < 30 ? 2000 + aa : 1900 + aa, d.month(), 28).toString(fmt);
        }
    } else if (t.endsWith(QLatin1String("____"))) {
        // With no year typed, the current one is used: "10/____" in 2006 becomes "10/2006". A
        // wholly empty box fails here too, so callers test for that first.
        const QDate d = QDate::fromString(QStringLiteral("28/") + t.left(3) + hoje.toString(QStringLiteral("yyyy")),
                                          QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            t = d.toString(fmt);
    }
    const QDate d = dia28(t);
    if (!d.isValid())
        return {MesVerificado::Estado::MesInvalido, QString()};
    if (d.year() < AnoMinimo || d.year() > AnoMaximo)
        return {MesVerificado::Estado::AnoInvalido, QString()};
    return {MesVerificado::Estado::Valido, d.toString(fmt)};
}

std::optional<QString> passoMes(const QString &texto, int meses)
{
    const QDate d = dia28(texto);
    if (!d.isValid())
        return std::nullopt;
    // The month survives the wrap: 12/2100 plus one gives 01/2101, hence "01/1990", and 01/1990
    // less one gives "12/2100".
    QDate n = d.addMonths(meses);
    if (n.year() > AnoMaximo)
        n = QDate(AnoMinimo, n.month(), 28);
    else if (n.year() < AnoMinimo)
        n = QDate(AnoMaximo, n.month(), 28);
    return n.toString(QStringLiteral("MM/yyyy"));
}

QString mesExtenso(const QString &texto)
{
    const QDate d = dia28(texto);
    return d.isValid() ? MesExtenso(d) : QString();
}

} // namespace kelmo::entrada
