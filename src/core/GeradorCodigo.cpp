/*
 * Finds the next code of a table and stores new records under it, moving on when the code turns
 * out to be taken. Both ways of saving start from a given code or from proposta, and go through
 * passaAoSeguinte after a refusal. GeradorCodigo::grava gives each try its own transaction and
 * looks the code up after a duplicate key; InsercaoNaTransacao::grava stays in the caller's
 * transaction and learns of a taken code from an insert that stored no row. The database is read
 * afresh for each proposal, and no code is reserved before its insert.
 */
#include "core/GeradorCodigo.h"
#include "core/Codigo.h"
#include <algorithm>

namespace kelmo {

namespace {

// The number a stored code reads as, or nullopt.
std::optional<qint64> numero(const QString &codigo)
{
    // "007" reads as 7. A text too long for a qint64 fails the conversion and counts as not a
    // number.
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

} // namespace

QString GeradorCodigo::formata(const QString &codigo) const
{
    return formataCodigo(codigo, largura);
}

QString GeradorCodigo::formata(qint64 n) const
{
    return formataCodigo(QString::number(n), largura);
}

qint64 GeradorCodigo::maior() const
{
    // Width 3 goes 10, 100, 1000 and gives 999. The stop at 18 digits keeps the product inside a
    // qint64, which 10 to the 19th would overflow.
    qint64 m = 1;
    for (int i = 0; i < largura && i < 18; ++i)
        m *= 10;
    return m - 1;
}

DbStatus GeradorCodigo::esgotados() const
{
    return DbStatus::error(DbCode::Other, QStringLiteral("Todos os códigos de %1 a %2 já foram usados.")
                                              .arg(formata(qint64(1)), QString::number(maior())));
}

DbResult<std::optional<Row>> GeradorCodigo::ultima(Database &db) const
{
    // The index orders codes as text, which agrees with their order as numbers because they are
    // padded to one width: "009" comes before "010".
    if (estrategia == ProximoPor::UltimaChave)
        return db.table(tabela).last(indice);
    // The names are the register's own, never typed text.
    return db.selectOne(QStringLiteral("SELECT MAX(%1) AS GER_ID FROM %2").arg(db.ident(coluna), db.ident(tabela)));
}

DbResult<qint64> GeradorCodigo::proximo(Database &db) const
{
    auto u = ultima(db);
    if (!u.ok())
        return {0, u.status};
    if (!u.value)
        return {1, {}};
    // The row comes from the table itself or from the MAX query, and the value's column is named
    // accordingly.
    const QString campo = estrategia == ProximoPor::UltimaChave ? coluna : QStringLiteral("GER_ID");
    const Value v = u.value->value(campo);
    if (v.isNullOrEmpty()) // MAX of an empty table
        return {1, {}};
    if (const auto n = numero(v.plainText()))
        return {*n + 1, {}};
    if (naoNumero == SeNaoNumero::Um)
        return {1, {}};
    // The highest of the codes that read as numbers.
    auto todos = db.select(QStringLiteral("SELECT %1 AS Codigo FROM %2").arg(db.ident(coluna), db.ident(tabela)));
    if (!todos.ok())
        return {0, todos.status};
    // Starting from 0 makes the answer 1 when no stored code reads as a number. With "007" and
    // "ABC" stored, it is 8.
    qint64 maiorLido = 0;
    for (const Row &r : std::as_const(todos.value))
        if (const auto n = numero(r.text(QStringLiteral("Codigo"))))
            maiorLido = std::max(maiorLido, *n);
    return {maiorLido + 1, {}};
}

DbResult<QString> GeradorCodigo::proposta(Database &db) const
{
    auto p = proximo(db);
    if (!p.ok())
        return {QString(), p.status};
    // An empty text with a good status means the codes are used up (999 + 1 does not fit three
    // digits); passaAoSeguinte relies on telling this from a failed read.
    return {cabe(p.value) ? formata(p.value) : QString(), {}};
}

std::optional<Resultado> GeradorCodigo::passaAoSeguinte(Database &db, QString &codigo, const Resultado &recusa) const
{
    auto p = proposta(db);
    if (!p.ok())
        return Resultado::falha(p.status);
    if (p.value.isEmpty())
        return Resultado::falha(esgotados());
    // Trying the same code again would only be refused again. It happens when the last code is not
    // a number and naoNumero is Um: the proposal stays "001" even once that is stored.
    if (p.value == codigo)
        return recusa;
    codigo = p.value;
    return std::nullopt;
}

Resultado GeradorCodigo::grava(Database &db, QString &codigo, const Tentativa &tenta) const
{
    // With an empty code the proposal can never equal it, so the blank outcome passed here is not
    // returned.
    if (codigo.isEmpty())
        if (auto fim = passaAoSeguinte(db, codigo, Resultado{}))
            return *fim;
    Resultado r;
    for (int n = 1;; ++n) {
        {
            Transaction tx(db);
            if (!tx.ok())
                return Resultado::falha(tx.status());
            r = tenta(codigo);
            if (r.feito()) {
                // A failed commit ends the save without another try, even on a duplicate key.
                const DbStatus st = tx.commit();
                return st.ok() ? r : Resultado::falha(st);
            }
        } // rolled back: the caller's transaction is as it was before the try
        if (r.desfecho != Desfecho::Falhou || r.status.code() != DbCode::DuplicateKey || n >= tentativas)
            return r;
        // Was it the code? Only a code found stored moves the save on.
        auto achado = db.table(tabela).seek(indice, {codigo});
        if (!achado.ok())
            return Resultado::falha(achado.status);
        if (!achado.value)
            return r;
        if (auto fim = passaAoSeguinte(db, codigo, r))
            return *fim;
    }
}

GeradorCodigo::InsercaoNaTransacao GeradorCodigo::insercaoNaTransacao(Database &db, const QStringList &colunas) const
{
    // The code column goes first because InsercaoNaTransacao::grava binds the code at position 0;
    // the other values follow in the order of `colunas`.
    QStringList nomes{db.ident(coluna)};
    for (const QString &c : colunas)
        nomes << db.ident(c);
    const QStringList marcas(nomes.size(), QStringLiteral("?"));
    return InsercaoNaTransacao(*this, db,
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                                   .arg(db.ident(tabela), nomes.join(QStringLiteral(", ")),
                                        marcas.join(QStringLiteral(", ")), db.ident(coluna)));
}

Resultado GeradorCodigo::InsercaoNaTransacao::grava(QString &codigo, const Params &valores) const
{
    if (codigo.isEmpty())
        if (auto fim = g_.passaAoSeguinte(db_, codigo, Resultado{}))
            return *fim;
    Params p;
    p.reserve(valores.size() + 1);
    p << Value(codigo) << valores;
    for (int n = 1;; ++n) {
        // Only the code changes between tries; the other values are bound as first given.
        p[0] = Value(codigo);
        const DbResult<int> r = db_.exec(sql_, p);
        if (!r.ok())
            return Resultado::falha(r.status);
        // No row stored without an error means the code was already there. A duplicate on another
        // index is an error and has left above.
        if (r.value > 0)
            return Resultado{};
        // DO NOTHING reports no error, so the duplicate-key failure is made here, for the last try
        // or for a proposal that repeats the code.
        const Resultado tomado = Resultado::falha(
            DbStatus::error(DbCode::DuplicateKey, QStringLiteral("O código %1 já está gravado.").arg(codigo)));
        if (n >= g_.tentativas)
            return tomado;
        if (auto fim = g_.passaAoSeguinte(db_, codigo, tomado))
            return *fim;
    }
}

Resultado GeradorCodigo::insere(Database &db, QString &codigo, const Row &linha) const
{
    return grava(db, codigo, [&](const QString &c) {
        // Each try works on a fresh copy, and the code replaces whatever `linha` holds in that
        // column.
        Row r = linha;
        r.set(coluna, c);
        const auto ins = db.table(tabela).insert(r);
        return ins.ok() ? Resultado{} : Resultado::falha(ins.status);
    });
}

} // namespace kelmo
