/*
 * Checks the two final digits of a CPF or CNPJ by recomputing each from the digits before it.
 */
#include "core/CpfCnpj.h"
#include <array>
#include <initializer_list>

namespace kelmo {

namespace {

// Check digit of d[0..] weighted by `pesos`: 0 when the remainder is 0 or 1, 11 - r otherwise.
int digitoVerificador(const std::array<int, 14> &d, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int p : pesos)
        soma += d[i++] * p;
    // A sum of 162 leaves 8 and gives the digit 3.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

bool ValidaCpfCnpj(const QString &numero)
{
    QString digitos;
    for (QChar c : numero)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    if (digitos.size() < 11)
        return false;
    // Equal digits can pass the arithmetic: eleven 1s sum to 54, leave 10 and give 1 again. The
    // size test above makes digitos[0] valid.
    if (digitos.count(digitos[0]) == digitos.size())
        return false;

    std::array<int, 14> d{};
    for (int i = 0; i < 14 && i < digitos.size(); ++i)
        d[i] = digitos[i].unicode() - u'0';

    if (digitos.size() >= 14) {
        const int c1 = digitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
        auto e = d;
        // The second digit is weighted over the computed first one, and both are compared at the
        // end.
        e[12] = c1;
        const int c2 = digitoVerificador(e, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
        return c1 == d[12] && c2 == d[13];
    }
    const int c1 = digitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    auto e = d;
    e[9] = c1;
    const int c2 = digitoVerificador(e, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return c1 == d[9] && c2 == d[10];
}

} // namespace kelmo
