/*
 * Supplies the payables services with code padding, optional amounts, number generation and the
 * retry question. For a new row, insereNumerado asks its `proximo` callback for a number, which
 * may come from one of the two generators here, and tries the insert in a savepoint. Callers of
 * the generators must check the status before using the number, since a failed read carries 0.
 */
#include "finance/payables/PagarComum.h"
#include "core/Mensagens.h"

namespace kelmo::pagar {

QString formata(qint64 numero, int largura)
{
    return QStringLiteral("%1").arg(numero, largura, 10, QLatin1Char('0'));
}

QString preenche(const QString &codigo, int largura)
{
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    // The width is a minimum, so a longer number is not cut. A negative number or a text such as
    // "AB" comes back untouched, its blanks included.
    return ok && n >= 0 ? formata(n, largura) : codigo;
}

Value ouNulo(const std::optional<Money> &m) { return m ? Value(*m) : Value::null(); }
Value ouNulo(const QDate &d) { return d.isValid() ? Value(d) : Value::null(); }

std::optional<Money> valorDe(const Value &v)
{
    // Empty gives no amount at all, which callers can tell from a stored zero.
    if (v.isNullOrEmpty())
        return std::nullopt;
    if (v.isText())
        return Money::parse(v.plainText());
    return v.toMoney();
}

DbResult<qint64> proximoPeloUltimo(Database &db, const QString &tabela, const QString &indice,
                                   const QString &coluna, qint64 primeiro)
{
    auto u = db.table(tabela).last(indice);
    if (!u.ok())
        return {0, u.status};
    if (!u.value)
        return {primeiro, {}};
    bool ok = false;
    const qint64 n = u.value->text(coluna).trimmed().toLongLong(&ok);
    // With "00041" in the last row the result is 42. This relies on the index order matching the
    // numeric order, which zero padding gives to texts of equal width.
    return {ok && n > 0 ? n + 1 : primeiro, {}};
}

DbResult<qint64> proximoPeloMaior(Database &db, const QString &tabela, const QString &coluna)
{
    auto r = db.selectOne(QStringLiteral("SELECT MAX(%1) AS gerid FROM %2").arg(coluna, tabela));
    if (!r.ok())
        return {0, r.status};
    if (!r.value)
        return {1, {}};
    bool ok = false;
    const qint64 n = r.value->textAt(0).trimmed().toLongLong(&ok);
    return {ok ? n + 1 : 1, {}};
}

DbStatus insereNumerado(Database &db, const QString &tabela, const QString &indice, const QString &coluna,
                        int largura, const std::function<DbResult<qint64>()> &proximo, Row linha, QString &numero,
                        int tentativas)
{
    DbStatus ultimo;
    for (int i = 0; i < tentativas; ++i) {
        auto n = proximo();
        if (!n.ok())
            return n.status;
        const QString codigo = formata(n.value, largura);
        linha.set(coluna, codigo);
        // The savepoint confines a refused insert to this try, so the rows the caller wrote
        // earlier in its transaction survive the rollback.
        Transaction sp(db);
        if (!sp.ok())
            return sp.status();
        auto ins = db.table(tabela).insert(linha);
        if (ins.ok()) {
            DbStatus c = sp.commit();
            if (c.ok())
                numero = codigo;
            return c;
        }
        sp.rollback();
        ultimo = ins.status;
        if (ultimo.code() != DbCode::DuplicateKey)
            return ultimo;
        // Only a number stored meanwhile moves on to the next one.
        auto achado = db.table(tabela).seek(indice, {codigo});
        if (!achado.ok())
            return achado.status;
        // A duplicate whose number is not stored came from some other unique key, and a new number
        // would not cure it. If "00042" is found, the loop asks `proximo` again.
        if (!achado.value)
            return ultimo;
    }
    return ultimo;
}

QString textoTentativa(const QString &frase, const DbStatus &st)
{
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("Atenção!!!") + cr2 + frase + cr2 + u'\'' + motivoFalha(st) + u'\'' + cr2
        + QStringLiteral("Deseja tentar novamente?");
}

bool tentaDeNovo(AppContext &ctx, const QString &frase, const DbStatus &st)
{
    // When this notice applies, the question is not asked and the false ends the loop in repete.
    if (avisaSemNovaTentativa(ctx, QStringLiteral("Atenção!!!\r\r") + frase, st))
        return false;
    return msg(ctx, 52, textoTentativa(frase, st)) == 6;
}

} // namespace kelmo::pagar
