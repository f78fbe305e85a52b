/*
 * Recodes text for the printer one byte at a time through a 256-entry table, built at compile time
 * from a list of source codes; the text overload encodes first and then uses the byte one.
 */
#include "core/Abicomp.h"
#include "platform/Cp1252.h"
#include <array>

namespace kelmo {

namespace {

// Windows-1252 codes in table order; the character in row k (from 1) becomes 160 + k.
constexpr unsigned char Origem[63] = {
    192, 193, 194, 195, 196, 199, 200, 201, 202, 203, 204, 205, 206, 207, 209, 210, // À..Ò
    211, 212, 213, 214, 198, 217, 218, 219, 220, 159, 168, 163, 180, 167, 176, 161, // Ó..¡
    224, 225, 226, 227, 228, 231, 232, 233, 234, 235, 236, 237, 238, 239, 241, 242, // à..ò
    243, 244, 245, 246, 230, 249, 250, 251, 252, 255, 223, 170, 186, 191, 177};     // ó..±

constexpr std::array<unsigned char, 256> tabela()
{
    std::array<unsigned char, 256> t{};
    // Starts as the identity, so bytes missing from Origem stay as they are.
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<unsigned char>(b);
    // From index 0 here: 192 becomes 161, and the last, 177, becomes 223.
    for (int k = 0; k < 63; ++k)
        t[Origem[k]] = static_cast<unsigned char>(161 + k);
    return t;
}

constexpr auto Conversao = tabela();

} // namespace

QByteArray ConverteAbicomp(const QByteArray &cp1252)
{
    QByteArray out(cp1252.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < cp1252.size(); ++i)
        out[i] = char(Conversao[static_cast<unsigned char>(cp1252[i])]);
    return out;
}

QByteArray ConverteAbicomp(const QString &texto)
{
    return ConverteAbicomp(cp1252::encode(texto));
}

} // namespace kelmo
