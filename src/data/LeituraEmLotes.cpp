#include "data/LeituraEmLotes.h"

namespace kelmo {

LeituraEmLotes::LeituraEmLotes(Database &db, Consulta c) : db_(&db), c_(std::move(c)) {}

QString LeituraEmLotes::selecao() const
{
    // The order keys come last, under names of their own, so that they are read as
    // the engine gives them (and a RegId among them is not taken for the row's).
    QString s = c_.colunas;
    for (int i = 0; i < c_.ordem.size(); ++i)
        s += QStringLiteral(", %1 AS kelmo_chave%2").arg(db_->ident(c_.ordem[i])).arg(i);
    return s;
}

QString LeituraEmLotes::ordenacao() const
{
    QStringList o;
    for (const QString &c : c_.fixas + c_.ordem)
        o << db_->ident(c);
    return o.join(QStringLiteral(", "));
}

QList<QVariant> LeituraEmLotes::valoresBase() const
{
    QList<QVariant> v;
    v.reserve(c_.valores.size());
    for (const Value &p : c_.valores)
        v << db_->toDb(p);
    return v;
}

void LeituraEmLotes::depois(int i, const QVariantList &chave, QString &sql, QList<QVariant> &valores) const
{
    // Rows after the key: greater in this column, or equal in it and after the key in
    // the columns that follow. A null is the smallest value on SQLite and the
    // greatest on PostgreSQL.
    const bool lite = db_->isSQLite();
    const QString k = db_->ident(c_.ordem[i]);
    const QVariant &u = chave.value(i);
    const bool nulo = u.isNull();
    QString maior, igual;
    if (nulo) {
        maior = lite ? k + QStringLiteral(" IS NOT NULL") : QStringLiteral("1 = 0");
        igual = k + QStringLiteral(" IS NULL");
    } else {
        maior = lite ? k + QStringLiteral(" > ?") : QStringLiteral("(%1 > ? OR %1 IS NULL)").arg(k);
        igual = k + QStringLiteral(" = ?");
    }
    if (i == c_.ordem.size() - 1) {
        sql = QLatin1Char('(') + maior + QLatin1Char(')');
        if (!nulo)
            valores << u;
        return;
    }
    QString resto;
    QList<QVariant> valoresResto;
    depois(i + 1, chave, resto, valoresResto);
    sql = QStringLiteral("(%1 OR (%2 AND %3))").arg(maior, igual, resto);
    if (!nulo)
        valores << u << u;
    valores << valoresResto;
}

DbStatus LeituraEmLotes::le(const QString &extra, const QList<QVariant> &valores, int limite, QList<Row> &out)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selecao(), c_.tabela);
    QStringList condicoes;
    if (!c_.condicao.isEmpty())
        condicoes << QLatin1Char('(') + c_.condicao + QLatin1Char(')');
    if (!extra.isEmpty())
        condicoes << extra;
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + ordenacao();
    QList<QVariant> todos = valoresBase() + valores;
    if (limite > 0) {
        sql += QStringLiteral(" LIMIT ?");
        todos << QVariant(qlonglong(limite));
    }
    QList<QVariantList> chaves;
    auto r = db_->selectValores(sql, todos, c_.tipos, int(c_.ordem.size()), &chaves);
    if (!r.ok())
        return r.status;
    if (!chaves.isEmpty())
        ultima_ = chaves.last();
    out.append(std::move(r.value));
    return DbStatus();
}

DbResult<QList<Row>> LeituraEmLotes::proximas(int n)
{
    DbResult<QList<Row>> r;
    if (acabou_ || n <= 0)
        return r;
    if (!ultima_) {
        r.status = le(QString(), {}, n, r.value);
    } else {
        const QVariantList chave = *ultima_;
        const bool primeiraNula = chave.value(0).isNull();
        QString cond;
        QList<QVariant> valores;
        depois(0, chave, cond, valores);
        if (!primeiraNula) {
            // A range on the first column, so that the read starts in the index at
            // the key instead of walking from the first row again.
            cond = db_->ident(c_.ordem[0]) + QStringLiteral(" >= ? AND ") + cond;
            valores.prepend(chave.value(0));
        }
        r.status = le(cond, valores, n, r.value);
        // PostgreSQL puts the rows whose first key is null after all the others, and
        // the range above leaves them out.
        if (r.status.ok() && !primeiraNula && !db_->isSQLite() && r.value.size() < n)
            r.status = le(db_->ident(c_.ordem[0]) + QStringLiteral(" IS NULL"), {}, n - int(r.value.size()), r.value);
    }
    if (!r.status.ok() || r.value.size() < n)
        acabou_ = true;
    return r;
}

DbResult<QList<Row>> LeituraEmLotes::todas()
{
    const auto guardada = ultima_;
    DbResult<QList<Row>> r;
    r.status = le(QString(), {}, 0, r.value);
    ultima_ = guardada;
    return r;
}

} // namespace kelmo
