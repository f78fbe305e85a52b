/*
 * Keeps the agency register in the table agencia, where a bank number and an agency number
 * together name one row. gravaAgencia, alteraAgencia and excluiAgencia each seek the pair with
 * buscaAgencia before touching the table and answer with a Resultado, so a pair already stored or
 * not found stays apart from a database failure. The last functions serve the lookup list:
 * linhaAgencia lays out a line and agenciaDaLinha cuts the number back out.
 */
#include "finance/bancos/AgenciaRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"

namespace kelmo::bancos {

namespace {
const QString kTabela = QStringLiteral("agencia");
const QString kChave = QStringLiteral("agencia2");
} // namespace

Row Agencia::linha() const
{
    return Row{{QStringLiteral("codigo"), codigo},       {QStringLiteral("descbanco"), descbanco},
               {QStringLiteral("agencia"), agencia},     {QStringLiteral("nome"), nome},
               {QStringLiteral("endereco"), endereco},   {QStringLiteral("cidade"), cidade},
               {QStringLiteral("uf"), uf},               {QStringLiteral("cep"), cep},
               {QStringLiteral("telefone"), telefone},   {QStringLiteral("telefone1"), telefone1},
               {QStringLiteral("telefone2"), telefone2}, {QStringLiteral("telefone3"), telefone3},
               {QStringLiteral("fax"), fax}};
}

Agencia Agencia::de(const Row &r)
{
    // All thirteen fields are assigned, so the struct's default masks do not stand in for a phone
    // or CEP stored empty. The column names must match those in linha.
    Agencia a;
    a.codigo = r.text(QStringLiteral("codigo"));
    a.descbanco = r.text(QStringLiteral("descbanco"));
    a.agencia = r.text(QStringLiteral("agencia"));
    a.nome = r.text(QStringLiteral("nome"));
    a.endereco = r.text(QStringLiteral("endereco"));
    a.cidade = r.text(QStringLiteral("cidade"));
    a.uf = r.text(QStringLiteral("uf"));
    a.cep = r.text(QStringLiteral("cep"));
    a.telefone = r.text(QStringLiteral("telefone"));
    a.telefone1 = r.text(QStringLiteral("telefone1"));
    a.telefone2 = r.text(QStringLiteral("telefone2"));
    a.telefone3 = r.text(QStringLiteral("telefone3"));
    a.fax = r.text(QStringLiteral("fax"));
    return a;
}

QString numeroAgencia(const QString &digitado)
{
    return semEspacos(digitado);
}

DbResult<std::optional<Row>> buscaAgencia(AppContext &ctx, const QString &banco, const QString &agencia)
{
    // Sought as given, nothing completed ("0123" is not "123"), and compared as
    // the database compares keys: "ab12" finds "AB12".
    return busca(ctx, kTabela, kChave, {banco, agencia});
}

Resultado gravaAgencia(AppContext &ctx, const Agencia &digitada)
{
    // A new agency's number is stored without blanks at its ends, as its lookup's
    // callers seek it.
    Agencia a = digitada;
    a.agencia = numeroAgencia(digitada.agencia);
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    // Read inside the transaction, before the insert; the early returns from here on leave without
    // a commit.
    auto existe = buscaAgencia(ctx, a.codigo, a.agencia);
    if (!existe.ok())
        return Resultado::falha(existe.status);
    if (existe.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(kTabela).insert(a.linha());
    if (!ins.ok())
        return Resultado::falha(ins.status);
    DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado alteraAgencia(AppContext &ctx, const Agencia &a)
{
    // The number is sought untrimmed, unlike in gravaAgencia. Letter case is ignored, so "ab12"
    // finds "AB12" and the row written over it then carries "ab12".
    auto alvo = buscaAgencia(ctx, a.codigo, a.agencia);
    if (!alvo.ok())
        return Resultado::falha(alvo.status);
    if (!alvo.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = editaRegistro(ctx, kTabela, alvo.value->regId(), a.linha());
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado excluiAgencia(AppContext &ctx, const QString &banco, const QString &agencia)
{
    // In a transaction of its own: a commit whose answer is lost is settled by what
    // the server holds.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto alvo = buscaAgencia(ctx, banco, agencia);
    if (!alvo.ok())
        return Resultado::falha(alvo.status);
    if (!alvo.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = ctx.database().table(kTabela).remove(alvo.value->regId());
    // The commit is tried only after a successful removal, so st keeps the first failure.
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

DbResult<QList<Row>> agenciasDoBanco(AppContext &ctx, const QString &banco)
{
    // Only the first column of agencia3 (codigo, nome, agencia) is given, so the rows come by
    // name, then number; the filter below keeps that order.
    auto todas = ctx.database().table(kTabela).rows(QStringLiteral("agencia3"), {banco});
    if (!todas.ok())
        return todas;
    QList<Row> suas;
    for (const Row &r : todas.value)
        if (r.text(QStringLiteral("codigo")) == banco) // as stored: "1" is not "001"
            suas << r;
    return {suas, {}};
}

QString linhaAgencia(const Row &r)
{
    // Padding or cutting the name to exactly 25 characters fixes where the number starts: 25 + 3
    // for " - " = index 28, for "Centro" as for a longer name.
    return r.text(QStringLiteral("nome")).leftJustified(25, u' ', true) + QStringLiteral(" - ")
        + r.text(QStringLiteral("agencia"));
}

QString agenciaDaLinha(const QString &linha)
{
    // Tied to the layout of linhaAgencia: a change of width there must be made here too. The 10 is
    // the width of the agencia column.
    return linha.mid(28, 10);
}

} // namespace kelmo::bancos
