/*
 * Spells a money amount in Portuguese words. EscreveExtenso has valorNoIntervalo check the range
 * and turn the value into Money, rounds that to centavos, splits it into millions, thousands and
 * units, and has grupo word each group of three digits. An amount refused or rounded to nothing
 * gives an empty text. The words in the tables end in a space so that pieces join directly, and
 * semEspacos goes over the joined text before its first letter is raised.
 */
#include "core/Extenso.h"
#include "core/Formatacao.h"
#include <optional>

namespace kelmo {

namespace {

const char16_t *const Unidades[20] = {u"", u"um ", u"dois ", u"três ", u"quatro ", u"cinco ", u"seis ",
    u"sete ", u"oito ", u"nove ", u"dez ", u"onze ", u"doze ", u"treze ", u"quatorze ", u"quinze ",
    u"dezesseis ", u"dezessete ", u"dezoito ", u"dezenove "};
const char16_t *const Dezenas[10] = {u"", u"dez ", u"vinte ", u"trinta ", u"quarenta ", u"cinqüenta ",
    u"sessenta ", u"setenta ", u"oitenta ", u"noventa "};
const char16_t *const Centenas[10] = {u"", u"cento ", u"duzentos ", u"trezentos ", u"quatrocentos ",
    u"quinhentos ", u"seiscentos ", u"setecentos ", u"oitocentos ", u"novecentos "};

constexpr qint64 Limite = 9999999 * Money::Scale + 9900; // 9.999.999,99

// The words of a group of three digits (0..999); empty for 0.
QString grupo(int n)
{
    // For 123, h is 1 and resto 23, giving "cento e vinte e três "; 15 is below 20 and comes whole
    // from Unidades. 100 alone is "cem ", while 101 is "cento e um ".
    const int h = n / 100, resto = n % 100, d = resto / 10, u = n % 10;
    auto ateCem = [&]() -> QString {
        if (resto >= 20)
            return QString::fromUtf16(Dezenas[d]) + (u ? QStringLiteral("e ") + QString::fromUtf16(Unidades[u]) : QString());
        return QString::fromUtf16(Unidades[resto]);
    };
    if (n < 100)
        return ateCem();
    if (resto == 0)
        return h == 1 ? QStringLiteral("cem ") : QString::fromUtf16(Centenas[h]);
    return QString::fromUtf16(Centenas[h]) + QStringLiteral("e ") + ateCem();
}

// The amount as exact ten-thousandths, when the value is a positive number no larger
// than the limit before any rounding.
std::optional<Money> valorNoIntervalo(const Value &valor)
{
    switch (valor.kind()) {
    case Value::Kind::Int: {
        const qint64 i = valor.toInt();
        // Whole division drops the centavos of the limit: 9999999 is the last integer accepted,
        // and it is tested before being scaled.
        if (i <= 0 || i > Limite / Money::Scale)
            return std::nullopt;
        return Money::fromUnits(i);
    }
    case Value::Kind::Double: {
        const double d = valor.toDouble();
        // The negated test also turns away NaN, which a plain d <= 0 would let through.
        if (!(d > 0) || d > 9999999.99)
            return std::nullopt;
        return Money::fromDouble(d);
    }
    case Value::Kind::Money: {
        const Money m = valor.toMoney();
        if (m.raw() <= 0 || m.raw() > Limite)
            return std::nullopt;
        return m;
    }
    case Value::Kind::Text: {
        // The range is judged on the digits as written, before the reader rounds
        // the fifth decimal: 9.999.999,98999 is inside, 9.999.999,99001 is not.
        const QString t = valor.plainText().trimmed();
        const auto contraLimite = Money::compareText(t, Money::fromRaw(Limite));
        const auto contraZero = Money::compareText(t, Money());
        if (!contraLimite || *contraLimite > 0 || *contraZero <= 0)
            return std::nullopt;
        const Value lido = TextoParaValor(t, Value::null());
        if (lido.isNull())
            return std::nullopt;
        return lido.toMoney();
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QString EscreveExtenso(const Value &valor, bool moeda)
{
    const auto lido = valorNoIntervalo(valor);
    if (!lido)
        return QString();
    const Money::Digits arredondado = lido->roundedDigits(2);
    // fraction counts ten-thousandths, so 1.2345 rounded to two places has fraction 2300, and 1 *
    // 100 + 23 gives 123 centavos.
    const qint64 centavosTotal = qint64(arredondado.units) * 100 + arredondado.fraction / 100;
    if (centavosTotal == 0)
        return QString(); // below half a centavo: nothing to write
    const qint64 inteiro = centavosTotal / 100;
    const int c = int(centavosTotal % 100);
    // 1.234,56 makes inteiro 1234 and c 56, hence g1 0, g2 1 and g3 234: "Um mil, duzentos e
    // trinta e quatro reais e cinqüenta e seis centavos".
    const int g1 = int(inteiro / 1000000), g2 = int(inteiro / 1000 % 1000), g3 = int(inteiro % 1000);
    const QString centavos = c == 1 ? QStringLiteral("centavo") : QStringLiteral("centavos");

    QString s;
    if (inteiro == 0) {
        s = grupo(c) + centavos;
    } else {
        if (g1) {
            s += grupo(g1) + (g1 > 1 ? QStringLiteral("milhões") : QStringLiteral("milhão"));
            s += g2 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        // inteiro is not 0 here, so both groups at zero mean exact millions: 2.000.000 reads "Dois
        // milhões de reais".
        if (g2 == 0 && g3 == 0) {
            s += QStringLiteral("de ");
        } else if (g2) {
            s += grupo(g2) + QStringLiteral("mil");
            s += g3 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        s += grupo(g3);
        if (moeda)
            s += inteiro == 1 ? QStringLiteral("real ") : QStringLiteral("reais ");
        if (c)
            s += QStringLiteral("e ") + grupo(c) + centavos;
    }
    s = semEspacos(s);
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace kelmo
