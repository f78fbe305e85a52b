#pragma once
#include "core/GravacaoDoDono.h"
#include "finance/comum/GravacaoNomeada.h"
#include "data/Database.h"
#include "data/Money.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace kelmo {
struct AppContext;
}

// What the services of the payables share: number formatting, the optional values
// as they are stored, the numbered insert and the retry question.
namespace kelmo::pagar {

QString formata(qint64 numero, int largura);
// A code as the boxes pad it ("12" with 5 digits is "00012"); a text that is no
// number is kept as it is.
QString preenche(const QString &codigo, int largura);
Value ouNulo(const std::optional<Money> &m);
Value ouNulo(const QDate &d);
// A stored amount; a value that holds no number counts as nothing.
std::optional<Money> valorDe(const Value &v);
inline Money ouZero(const std::optional<Money> &m) { return m.value_or(Money()); }

// The next number of a text column: the last row in the order of `indice`, read as a
// number, plus one; `primeiro` on an empty table or a last number that is none. A
// failed read comes back as the failure.
DbResult<qint64> proximoPeloUltimo(Database &db, const QString &tabela, const QString &indice,
                                   const QString &coluna, qint64 primeiro);
// The greatest number of a text column plus one, 1 on an empty table.
DbResult<qint64> proximoPeloMaior(Database &db, const QString &tabela, const QString &coluna);

// Inserts `linha` under the number `proximo` gives, formatted with `largura` digits
// into `coluna`, in a savepoint of the caller's transaction. When the insert is
// refused and the number is then found stored under `indice` (another workstation
// took it), the next number is tried, at most `tentativas` times in all; any other
// failure ends it. `numero` receives the number stored.
DbStatus insereNumerado(Database &db, const QString &tabela, const QString &indice, const QString &coluna,
                        int largura, const std::function<DbResult<qint64>()> &proximo, Row linha, QString &numero,
                        int tentativas = 3);

// The retry question of a step of the payables, asked with no transaction open:
// "Atenção!!!", the step's sentence, the database's description between single
// quotes and "Deseja tentar novamente?", apart by two carriage returns (style 52).
QString textoTentativa(const QString &frase, const DbStatus &st);
bool tentaDeNovo(AppContext &ctx, const QString &frase, const DbStatus &st);

// For tests: asked after each named step of a transaction; an error makes the
// operation fail there, and it is rolled back like any other failure.
using InjetaFalha = std::function<DbStatus(const QString &passo)>;
inline DbStatus passo(const InjetaFalha &f, const char *nome)
{ return f ? f(QString::fromLatin1(nome)) : DbStatus(); }

// The outcome of a money operation that a step failed (`frase` its sentence, none for
// the transaction itself) or that was refused (`mensagem`); `R` holds `fim`, `status`,
// `frase` and `mensagem`, and its `Fim` a `Falhou`.
template <typename R>
R resultadoFalho(const char *frase, const DbStatus &st)
{
    R r;
    r.fim = R::Fim::Falhou;
    r.frase = frase ? QString::fromUtf8(frase) : QString();
    r.status = st;
    return r;
}
template <typename R>
R resultadoRecusado(typename R::Fim fim, const QString &mensagem)
{
    R r;
    r.fim = fim;
    r.mensagem = mensagem;
    return r;
}

// One try of `passo`, a save of `dono` (the form; none: it just runs): an earlier
// save of its whose commit was not known is settled first. Found stored, the user
// is told so and the outcome is R's success with `jaGravada`, nothing run; still
// not known, it is a failure of the transaction (no step's sentence) with nothing
// run. `R` holds `fim` (its `Fim` a `Falhou`), `status` and `jaGravada`.
// `registro` is the record the save is for (RegistroDaGravacao).
template <typename R>
R tentaDoDono(AppContext &ctx, QObject *dono, const std::function<R()> &passo,
              const RegistroDaGravacao &registro = {})
{
    R r;
    const auto antes = gravaPropriaDoDono(
        ctx, dono,
        [&]() -> std::optional<DbStatus> {
            r = passo();
            return r.falhou() ? std::optional<DbStatus>(r.status) : std::nullopt;
        },
        registro);
    if (!antes)
        return r;
    r = R{};
    if (antes->jaGravada)
        r.jaGravada = true;
    else {
        r.fim = R::Fim::Falhou;
        r.status = antes->status;
    }
    return r;
}

// Runs `passo` until it succeeds or the retry question for `frase` is answered No;
// each try a save of `dono` as tentaDoDono says.
template <typename R>
R repete(AppContext &ctx, const QString &frase, const std::function<R()> &passo, QObject *dono = nullptr,
         const RegistroDaGravacao &registro = {})
{
    for (;;) {
        R r = tentaDoDono<R>(ctx, dono, passo, registro);
        if (!r.falhou() || !tentaDeNovo(ctx, frase, r.status))
            return r;
    }
}

} // namespace kelmo::pagar
