#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace kelmo {

struct AppContext;

// The desk calculator's working values and operations, apart from its keypad.
// Every operation reads the number from the display text and writes its result
// back as text with a decimal comma; the four operations chain from left to right.
class MotorCalculadora {
public:
    enum Operador { Nenhum = 0, Divisao = 1, Multiplicacao = 2, Subtracao = 3, Adicao = 4 };

    // Called for each failure with its fixed title and text (a style-16 box), after
    // the working values were cleared; the keypad draws its keys raised.
    std::function<void(const QString &titulo, const QString &texto)> aviso;

    // The window opens: display "0,", exit mode off. The other values stay.
    void abre();

    void digito(int d);          // DigitaNumero
    void virgula();              // decimal comma
    void operador(int codigo);   // 1 "/", 2 "*", 3 "-", 4 "+"
    void igual();                // "="
    void percento();
    void raiz();
    void trocaSinal();
    void apaga();                // Back
    void limpaEntrada();         // CE
    void limpa();                // C (does not touch the exit mode)
    void alternaModoSair();      // Ctrl alone

    const QString &visor() const { return visor_; }
    bool modoSair() const { return modoSair_; }

    // Working values, readable for tests.
    double operando1() const { return op1_; }
    double operando2() const { return op2_; }
    int operacao() const { return operacao_; }
    bool novoNumero() const { return novoNumero_; }

    // The number a display text holds: decimal comma, leading "-", optional trailing
    // comma, optional exponent. Empty, "-" and anything else: no number.
    static std::optional<double> leNumero(const QString &texto);
    // The display conversion: 15 significant digits, no trailing zeros, exponent
    // form for magnitudes of 10^15 and above or below 0,0001, "0" for zero.
    static QString textoNumero(double v);

    static const char *const TituloNaoSuportado;
    static const char *const TextoDivisaoZero;
    static const char *const TextoForaFaixa;
    static const char *const TextoSubfluxo;
    static const char *const TituloNulo;
    static const char *const TextoRaizNegativa;

private:
    double valorVisor() const { return leNumero(visor_).value_or(0.0); }
    void setVisor(const QString &t);
    void completaVirgula();
    void saiModoSair() { modoSair_ = false; }
    std::optional<double> calculaOperacao();
    // C and the message; the square root shows its message before C.
    void falha(const char *titulo, const char *texto, bool limpaAntes = true);

    QString visor_ = QStringLiteral("0,");
    double op1_ = 0, op2_ = 0;
    int operacao_ = 0, operacaoAnterior_ = 0, repeteIgual_ = 0;
    bool operadorAplicado_ = false, virgulaPendente_ = false, novoNumero_ = false, negativoPendente_ = false;
    bool modoSair_ = false;
};

// The calculator of this run: its working values outlive the window, so that a
// pending operation still applies when the calculator is opened again.
MotorCalculadora &calculadoraDaSessao(AppContext &ctx);

} // namespace kelmo
