/*
 * Keeps the calculator's number as display text and does arithmetic on it: operations read the
 * text with leNumero, compute in double and write back through textoNumero. operador stores the
 * first operand and the pending operation, digito then starts a new number, and a further operator
 * or igual has calculaOperacao combine the two. A failure goes through falha, which clears the
 * values and tells the window through aviso. The object lives in the AppContext, so this state
 * passes from one window to the next.
 */
#include "tools/calculadora/MotorCalculadora.h"
#include "core/AppContext.h"
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <utility>

namespace kelmo {

const char *const MotorCalculadora::TituloNaoSuportado = "Resultado não suportado";
const char *const MotorCalculadora::TextoDivisaoZero =
    "O resultado deste cálculo é Ø (vazio). Você deve ter dividido um valor por zero.";
const char *const MotorCalculadora::TextoForaFaixa =
    "O resultado deste cálculo é menor que -1,79769313486232e+308 ou maior que 1,79769313486232e+308.";
const char *const MotorCalculadora::TextoSubfluxo =
    "O resultado deste cálculo é menor que 4,94065645841247e-324 ou -4,94065645841247e-324.";
const char *const MotorCalculadora::TituloNulo = "Resultado Nulo";
const char *const MotorCalculadora::TextoRaizNegativa =
    "O resultado deste calculo é nulo, pois não existe raiz de numero negativo.";

// Sign, digits with an optional decimal comma (a trailing one too), optional exponent.
static const QRegularExpression &formaNumerica()
{
    static const QRegularExpression re(QStringLiteral("^-?(\\d+,?\\d*|,\\d+)(e[+-]?\\d+)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

std::optional<double> MotorCalculadora::leNumero(const QString &texto)
{
    if (!formaNumerica().match(texto).hasMatch())
        return std::nullopt;
    QString c = texto.toLower();
    c.replace(u',', u'.');
    const int e = c.indexOf(u'e');
    QString mant = e < 0 ? c : c.left(e);
    if (mant.endsWith(u'.'))
        mant.chop(1);
    const QString exp = e < 0 ? QString() : c.mid(e);
    bool ok = false;
    const double v = (mant + exp).toDouble(&ok);
    // Text beyond the double range, such as 1e+309, has a valid form but is refused here; digito
    // uses that difference to tell an overflow from a malformed text.
    if (std::isinf(v) || std::isnan(v))
        return std::nullopt;
    // A magnitude below the smallest double reads as zero.
    return ok || v == 0.0 ? std::optional<double>(v) : std::nullopt;
}

QString MotorCalculadora::textoNumero(double v)
{
    if (v == 0.0 || !std::isfinite(v))
        return QStringLiteral("0");
    // Digits and exponent are taken apart and laid out by size. 1234.5 gives digits 12345 and
    // exponent 3, so four digits go before the comma: "1234,5". 0.05 gives 5 and -2, so one more
    // zero follows "0,": "0,05". 2.5e20 becomes "2,5e+20".
    QString e = QString::number(v, 'e', 14); // d.dddddddddddddde±XX: 15 significant digits
    const bool negativo = e.startsWith(u'-');
    if (negativo)
        e.remove(0, 1);
    const int pe = e.indexOf(u'e');
    QString digitos = e.left(pe);
    digitos.remove(u'.');
    const int exp = e.mid(pe + 1).toInt();
    while (digitos.size() > 1 && digitos.endsWith(u'0'))
        digitos.chop(1);
    QString out;
    if (exp >= 15 || exp < -4) {
        out = digitos.left(1);
        if (digitos.size() > 1)
            out += u',' + digitos.mid(1);
        out += u'e' + QString(exp < 0 ? u'-' : u'+') + QString::number(std::abs(exp)).rightJustified(2, u'0');
    } else if (exp >= 0) {
        const int inteiros = exp + 1;
        if (digitos.size() <= inteiros)
            out = digitos + QString(inteiros - digitos.size(), u'0');
        else
            out = digitos.left(inteiros) + u',' + digitos.mid(inteiros);
    } else {
        out = QStringLiteral("0,") + QString(-exp - 1, u'0') + digitos;
    }
    return negativo ? u'-' + out : out;
}

void MotorCalculadora::setVisor(const QString &t)
{
    visor_ = t.toLower();
}

void MotorCalculadora::completaVirgula()
{
    // A whole number carries a trailing comma, "12,", which digito and apaga strip again; exponent
    // form gets none.
    if (!visor_.contains(u',') && !visor_.contains(u'e'))
        visor_ += u',';
}

void MotorCalculadora::falha(const char *titulo, const char *texto, bool limpaAntes)
{
    if (limpaAntes)
        limpa();
    if (aviso)
        aviso(QString::fromUtf8(titulo), QString::fromUtf8(texto));
    if (!limpaAntes)
        limpa();
}

void MotorCalculadora::abre()
{
    visor_ = QStringLiteral("0,");
    modoSair_ = false;
}

void MotorCalculadora::digito(int d)
{
    // The comma counts in the length: 16 digits and the comma make 17, and further digits are
    // ignored until a new number starts.
    if (visor_.size() > 16 && !novoNumero_)
        return;
    operadorAplicado_ = false;
    if (novoNumero_) {
        visor_ = QStringLiteral("0,");
        novoNumero_ = false;
    }
    const QString ds = QString::number(d);
    QString t;
    // The last character is left out of the search, so the trailing comma of "12," does not count
    // as typed: comma and then 5 gives "12,5".
    if (virgulaPendente_ && !visor_.chopped(1).contains(u','))
        t = textoNumero(valorVisor()) + u',' + ds;
    else if (visor_ == u"0,")
        t = ds;
    else if (visor_.endsWith(u'0') || valorVisor() == 0.0)
        t = visor_ + ds;
    else
        t = (visor_.endsWith(u',') ? visor_.chopped(1) : visor_) + ds;

    bool aceito = true;
    if (!leNumero(t)) {
        // A digit after an exponent can leave a text that is no number (a comma
        // after the exponent) or one beyond the double range.
        aceito = false;
        // "1e+30" followed by 9 reads 1e+309, the right form but too large, so it fails with a
        // message. A malformed text merely leaves the display as it was.
        if (formaNumerica().match(t).hasMatch()) {
            falha(TituloNaoSuportado, TextoForaFaixa);
            saiModoSair();
            return;
        }
    }
    if (aceito) {
        if (negativoPendente_)
            t = textoNumero(*leNumero(t) * -1);
        setVisor(t);
    }
    negativoPendente_ = false;
    completaVirgula();
    virgulaPendente_ = false;
    operacaoAnterior_ = 0;
    saiModoSair();
}

void MotorCalculadora::virgula()
{
    saiModoSair();
    virgulaPendente_ = true;
}

std::optional<double> MotorCalculadora::calculaOperacao()
{
    double r = 0;
    switch (operacao_) {
    case Divisao: r = op1_ / op2_; break;
    case Multiplicacao: r = op1_ * op2_; break;
    case Subtracao: r = op1_ - op2_; break;
    case Adicao: r = op1_ + op2_; break;
    default: return std::nullopt;
    }
    if (!std::isfinite(r)) {
        falha(TituloNaoSuportado, op2_ == 0.0 ? TextoDivisaoZero : TextoForaFaixa);
        return std::nullopt;
    }
    if (r == 0.0 && op1_ != 0.0 && op2_ != 0.0 && std::fabs(op1_) != std::fabs(op2_))
        falha(TituloNaoSuportado, TextoSubfluxo); // and go on with 0
    setVisor(textoNumero(r));
    op1_ = op2_;
    completaVirgula();
    return r;
}

// Chains from left to right: in 2 + 3 * 4 the * first computes 5 and makes it op1_, so = gives 20.
// operadorAplicado_ then keeps another operator, pressed before a digit, from calculating again;
// it only replaces the pending one.
void MotorCalculadora::operador(int c)
{
    saiModoSair();
    if (!operadorAplicado_) {
        if (repeteIgual_ == 0) {
            if (operacao_ == Nenhum || operacao_ == operacaoAnterior_) {
                if (op1_ == 0.0)
                    operacaoAnterior_ = c;
                op1_ = valorVisor();
                op2_ = 0;
            } else {
                op2_ = valorVisor();
                calculaOperacao();
                operacaoAnterior_ = operacao_;
                op1_ = valorVisor();
                operadorAplicado_ = true;
                op2_ = 0;
            }
        } else {
            operacaoAnterior_ = c;
            op1_ = valorVisor();
            op2_ = 0;
        }
    }
    repeteIgual_ = 0;
    operacao_ = c;
    // With 0 as the first operand, - is taken as the sign of the next number: - and then 5 shows
    // "-5," with no operation pending.
    if (op1_ == 0.0 && c == Subtracao) {
        negativoPendente_ = true;
        operacao_ = Nenhum;
    }
    novoNumero_ = true;
}

void MotorCalculadora::igual()
{
    saiModoSair();
    if (operacao_ == Nenhum)
        return;
    op2_ = valorVisor();
    // After 5 + 3 = the display holds 8 and op1_ holds 3, left there by calculaOperacao. The next
    // = reads 8 into op2_, and the swap restores the order, 8 + 3 = 11, which matters for - and /.
    if (repeteIgual_ != 0)
        std::swap(op1_, op2_);
    calculaOperacao();
    novoNumero_ = true;
    repeteIgual_ = repeteIgual_ == 0 ? 1 : 2;
}

void MotorCalculadora::percento()
{
    saiModoSair();
    if (operacao_ == Nenhum) {
        limpa();
    } else {
        op2_ = valorVisor();
        // The percentage is taken of the first operand: 200 + 10 % puts 20 in the display, and =
        // then gives 220.
        const double p = (op1_ * op2_) / 100;
        if (!std::isfinite(p)) {
            falha(TituloNaoSuportado, TextoForaFaixa);
        } else {
            const QString t = textoNumero(p);
            op2_ = leNumero(t).value_or(0.0);
            setVisor(t);
        }
    }
    completaVirgula();
}

void MotorCalculadora::raiz()
{
    saiModoSair();
    const double v = valorVisor();
    if (v < 0)
        falha(TituloNulo, TextoRaizNegativa, false); // the message shows over the negative value, then C
    else
        setVisor(textoNumero(std::sqrt(v)));
    completaVirgula();
}

void MotorCalculadora::trocaSinal()
{
    saiModoSair();
    setVisor(textoNumero(valorVisor() * -1));
    completaVirgula();
}

void MotorCalculadora::apaga()
{
    saiModoSair();
    // A trailing comma goes together with the digit before it: "12," becomes "1,". What is left
    // may be empty or just "-", which is no number and shows as 0.
    const int n = visor_.endsWith(u',') ? 2 : 1;
    const QString resto = visor_.chopped(std::min<int>(n, int(visor_.size())));
    setVisor(leNumero(resto) ? resto : QStringLiteral("0"));
    operacao_ = Nenhum;
    completaVirgula();
}

void MotorCalculadora::limpaEntrada()
{
    saiModoSair();
    virgulaPendente_ = false;
    // The first operand and the pending operation stay, so only the number being typed is lost.
    visor_ = QStringLiteral("0,");
}

void MotorCalculadora::limpa()
{
    op1_ = 0;
    op2_ = 0;
    operacao_ = Nenhum;
    virgulaPendente_ = false;
    repeteIgual_ = 0;
    operadorAplicado_ = false;
    negativoPendente_ = false;
    visor_ = QStringLiteral("0,");
}

void MotorCalculadora::alternaModoSair()
{
    modoSair_ = !modoSair_;
}

MotorCalculadora &calculadoraDaSessao(AppContext &ctx)
{
    // Created on first use and held by the context's shared pointer; the returned reference stays
    // good while the context keeps that object.
    if (!ctx.calculadora)
        ctx.calculadora = std::make_shared<MotorCalculadora>();
    return *ctx.calculadora;
}

} // namespace kelmo
