#pragma once
#include "core/GravacaoDoDono.h"
#include "data/Money.h"
#include <optional>

namespace kelmo {

// What tells a new record from another by what was typed, without the code its save
// takes (RegistroDaGravacao::chave), and how the record on screen is named before
// that save (RegistroDaGravacao::nomeNaTela).
struct Digitado {
    Digitado(const QString &chave, const QString &nomeNaTela = QString(), const Seguimento *seguimento = nullptr)
        : chave(chave), nomeNaTela(nomeNaTela), seguimento(seguimento)
    {
    }
    QString chave, nomeNaTela;
    // What follows the save once stored (RegistroDaGravacao::seguimento).
    const Seguimento *seguimento = nullptr;
};

// A save of `dono` (gravaDoDono) of a new record whose code the save itself takes
// (the next free number, moved on when another workstation took it). `digitado`
// tells the record from another; `grava` writes the record's name into `nome` once
// its try knows the code, so that a save left not known is told to the clerk by the
// code that try stored. `tentado`, when given, is what the try hands back, as
// gravaDoDono keeps it.
inline Resultado gravaNomeadaDoDono(AppContext &ctx, QObject *dono, const Digitado &digitado,
                                    const std::function<Resultado(QString &nome)> &grava)
{
    RegistroDaGravacao registro{.nome = QString(),
                                .chave = digitado.chave,
                                .nomeNaTela = digitado.nomeNaTela,
                                .seguimento = digitado.seguimento};
    return gravaDoDono(ctx, dono, [&] { return grava(registro.nome); }, registro);
}
template <class T>
Resultado gravaNomeadaDoDono(AppContext &ctx, QObject *dono, const Digitado &digitado,
                             const std::function<Resultado(QString &nome)> &grava, T &tentado)
{
    RegistroDaGravacao registro{.nome = QString(),
                                .chave = digitado.chave,
                                .nomeNaTela = digitado.nomeNaTela,
                                .seguimento = digitado.seguimento};
    return gravaDoDono(ctx, dono, std::function<Resultado()>([&] { return grava(registro.nome); }), tentado,
                       registro);
}

// A record's name as the clerk is told of it: what it is, its code and its amount
// ("lançamento 000012, 700,00"); an empty part is left out.
inline QString nomeDoRegistro(const QString &tipo, const QString &codigo, const std::optional<Money> &valor = {},
                              const QString &mais = QString())
{
    QString r = tipo;
    if (!codigo.isEmpty())
        r += u' ' + codigo;
    if (!mais.isEmpty())
        r += QStringLiteral(", ") + mais;
    if (valor)
        r += QStringLiteral(", ") + valor->format();
    return r;
}

// The parts of what was typed, as one key (RegistroDaGravacao::chave).
inline QString chaveDosCampos(const QStringList &campos) { return campos.join(QChar(0x1f)); }

} // namespace kelmo
