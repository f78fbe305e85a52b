/*
 * Turns what the cheque's date and amount boxes show into an outcome, the text to put back and the
 * value read, without touching a widget. A date goes through the century completion, then the
 * calendar and digit tests, and last the comparison with today. An amount is parsed, formatted and
 * parsed again, so the limit is applied to the text the user will see. Nothing is kept between
 * calls; today's date comes in as an argument.
 */
#include "finance/impcheque/DataValorChequeRegras.h"
#include "core/Formatacao.h"

namespace kelmo::impcheque {

namespace {

// isDigit also accepts digits of other scripts, hence the limit of 127. Empty text is refused
// first, as the loop alone would pass it.
bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

const QString FormatoValor = QStringLiteral("##,###,##0.00");

} // namespace

QString textoDataInvalida()
{
    return QStringLiteral("Data inválida. Digite a data no formato 'dd/mm/aaaa'");
}

QString textoDataPassada()
{
    return QStringLiteral(
        "ATENÇÃO!!! Não é permitido data de pagamento de Títulos menos que a data de hoje. VERIFIQUE!!!");
}

QString completaAnoCheque(const QString &mostrado, const QDate &hoje)
{
    const QString ano = mostrado.mid(6, 4);
    if (ehNumero(ano))
        return mostrado;
    const QString yy = mostrado.mid(6, 2);
    const QString dm = mostrado.left(6);
    const int seculo = hoje.year() / 100;
    // Compared as text, as typed: prompts sort after the digits.
    const int cc = (yy >= QLatin1String("00") && yy <= QLatin1String("50")) ? seculo : seculo - 1;
    // With today in 2025, "10/03/25__" becomes "10/03/2025" and "10/03/99__" becomes "10/03/1999".
    // A lone digit, "5_", sorts after "50" and gives "195_", which is no date.
    const QString completo = dm + QStringLiteral("%1").arg(cc, 2, 10, QChar(u'0')) + yy;
    const QDate d = QDate::fromString(completo, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : completo;
}

SaidaData saidaDataCheque(const QString &mostrado, bool comEnter, const QDate &hoje)
{
    SaidaData r;
    // Tested before the completion, which would turn the empty mask into "__/__/19__" and have it
    // refused as invalid.
    if (mostrado == DataVazia) {
        if (comEnter) {
            r.desfecho = SaidaData::Aceita;
            r.data = hoje;
            r.texto = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        } else {
            r.texto = DataVazia;
        }
        return r;
    }
    const QString texto = completaAnoCheque(mostrado, hoje);
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    const bool valida = d.isValid() && soDigitos(texto.left(2)) && soDigitos(texto.mid(3, 2))
        && soDigitos(texto.mid(6, 4)) && texto.size() == 10;
    if (!valida) {
        r.desfecho = SaidaData::Invalida;
        r.texto = DataVazia;
        return r;
    }
    // Strictly before: a cheque dated today is accepted.
    if (d < hoje) {
        r.desfecho = SaidaData::Passada;
        r.texto = DataVazia;
        return r;
    }
    r.desfecho = SaidaData::Aceita;
    r.data = d;
    r.texto = texto;
    return r;
}

Money valorMaximoCheque()
{
    return Money::fromCents(999999999);
}

QString textoValorMaximo()
{
    return formataValorCheque(valorMaximoCheque());
}

int tamanhoCaixaValor()
{
    // Measured on the formatted maximum, so the width follows the limit and the mask.
    return int(textoValorMaximo().size());
}

QString textoValorAcimaDoMaximo()
{
    return QStringLiteral("Atenção!!! O valor do cheque não pode ser maior que ") + textoValorMaximo()
        + QStringLiteral(". Verifique!!!");
}

QString formataValorCheque(const Money &valor)
{
    return FormataValor(Value(valor), FormatoValor);
}

ValorCheque valorCheque(const Money &valor)
{
    ValorCheque r;
    const QString texto = formataValorCheque(valor);
    // Judged as shown, to the centavo: what the words will be written for.
    const auto mostrado = Money::parse(texto);
    // Text that does not parse back shares the outcome of an amount over the limit; `texto` and
    // `valor` then keep their defaults.
    if (!mostrado || *mostrado > valorMaximoCheque()) {
        r.desfecho = ValorCheque::Acima;
        return r;
    }
    r.desfecho = ValorCheque::Aceito;
    r.texto = texto;
    r.valor = *mostrado;
    return r;
}

ValorCheque leValorCheque(const QString &texto)
{
    if (texto.isEmpty())
        return ValorCheque{};
    const auto v = Money::parse(texto);
    if (!v) {
        ValorCheque r;
        r.desfecho = ValorCheque::NaoNumero;
        return r;
    }
    return valorCheque(*v);
}

QChar teclaValorCheque(QChar tecla)
{
    return tecla == u'.' ? QChar(u',') : tecla;
}

} // namespace kelmo::impcheque
