#include "data/LeituraEmLotes.h"
#include "data/Schema.h"
#include <algorithm>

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

QString LeituraEmLotes::colunaDaOrdem(int i) const
{
    // SQLite walks an index that gives the order whenever it can; a unary plus keeps
    // it from the column, so that it takes the index the condition narrows.
    return foraDaOrdem_ && db_->isSQLite() ? QStringLiteral("+") + db_->ident(c_.ordem[i]) : db_->ident(c_.ordem[i]);
}

QString LeituraEmLotes::ordenacao(bool descendo) const
{
    QStringList o;
    for (const QString &c : c_.fixas)
        o << (descendo ? db_->ident(c) + QStringLiteral(" DESC") : db_->ident(c));
    for (int i = 0; i < c_.ordem.size(); ++i)
        o << (descendo ? colunaDaOrdem(i) + QStringLiteral(" DESC") : colunaDaOrdem(i));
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

void LeituraEmLotes::relativa(int i, const QVariantList &chave, bool apos, QString &sql, QList<QVariant> &valores,
                              bool semNulos) const
{
    // Rows after the key: greater in this column, or equal in it and after the key in
    // the columns that follow (before it: the mirror). A null is the smallest value on
    // SQLite and the greatest on PostgreSQL.
    const bool lite = db_->isSQLite();
    const QString k = colunaDaOrdem(i);
    const QVariant &u = chave.value(i);
    const bool nulo = u.isNull();
    if (i == 0 && !lite && !nulo && c_.ordem.size() == 2
        && c_.ordem[1].compare(QLatin1String("RegId"), Qt::CaseInsensitive) == 0) {
        // A key and the row's number (never null) compared as a pair: PostgreSQL
        // takes it as one test of each row instead of planning each branch of the
        // nested form as an index range of its own. A null key comes last (left out
        // when the read ends before a key that is not null).
        sql = QStringLiteral("((%1, %2) %3 (?, ?)%4)")
                  .arg(k, colunaDaOrdem(1), apos ? QStringLiteral(">") : QStringLiteral("<"),
                       apos && !semNulos ? QStringLiteral(" OR %1 IS NULL").arg(k) : QString());
        valores << u << chave.value(1);
        return;
    }
    // Whether a null lies on the side asked for, seen from a value.
    const bool nuloDoLado = apos != lite;
    QString passa, igual;
    if (nulo) {
        passa = nuloDoLado ? QStringLiteral("1 = 0") : k + QStringLiteral(" IS NOT NULL");
        igual = k + QStringLiteral(" IS NULL");
    } else {
        const QString op = apos ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
        passa = nuloDoLado ? QStringLiteral("(%1%2 OR %1 IS NULL)").arg(k, op) : k + op;
        igual = k + QStringLiteral(" = ?");
    }
    if (i == c_.ordem.size() - 1) {
        sql = QLatin1Char('(') + passa + QLatin1Char(')');
        if (!nulo)
            valores << u;
        return;
    }
    QString resto;
    QList<QVariant> valoresResto;
    relativa(i + 1, chave, apos, resto, valoresResto);
    sql = QStringLiteral("(%1 OR (%2 AND %3))").arg(passa, igual, resto);
    if (!nulo)
        valores << u << u;
    valores << valoresResto;
}

QList<LeituraEmLotes::Faixa> LeituraEmLotes::faixas(bool paraTras) const
{
    const bool lite = db_->isSQLite();
    const QString k0 = colunaDaOrdem(0);
    const bool limiteNulo = limite_ && limite_->value(0).isNull();
    Faixa fim;
    if (limite_)
        relativa(0, *limite_, false, fim.sql, fim.valores);
    const auto ate = [&](Faixa f) {
        if (limite_) {
            f.sql = f.sql.isEmpty() ? fim.sql : f.sql + QStringLiteral(" AND ") + fim.sql;
            f.valores << fim.valores;
        }
        return f;
    };
    QList<Faixa> out;
    if (!ultima_) {
        Faixa f;
        // On PostgreSQL the rows whose first key is null come after a limit that has
        // one: a range on the first column lets the index end the read there.
        if (limite_ && !limiteNulo && !lite) {
            f.sql = k0 + QStringLiteral(" <= ?");
            f.valores << limite_->value(0);
        }
        out << ate(std::move(f));
        return out;
    }
    const QVariantList &u = *ultima_;
    const bool primeiraNula = u.value(0).isNull();
    Faixa f;
    relativa(0, u, true, f.sql, f.valores, limite_ && !limiteNulo);
    if (!primeiraNula) {
        // A range on the first column, so that the read starts in the index at the
        // key instead of walking from the first row again (and ends at the limit). A
        // read from the end back on PostgreSQL is given only its end: it then walks
        // the index back from it rather than sort the whole range.
        QStringList faixa;
        QList<QVariant> v;
        if (!paraTras || lite) {
            faixa << k0 + QStringLiteral(" >= ?");
            v << u.value(0);
        } else if (!lite && (!limite_ || limiteNulo)) {
            faixa << k0 + QStringLiteral(" IS NOT NULL"); // they come apart, below
        }
        if (limite_ && !limiteNulo) {
            faixa << k0 + QStringLiteral(" <= ?");
            v << limite_->value(0);
        }
        if (!faixa.isEmpty()) {
            f.sql = faixa.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") + f.sql;
            f.valores = v + f.valores;
        }
    }
    out << ate(std::move(f));
    // PostgreSQL puts the rows whose first key is null after all the others, and the
    // range above leaves them out.
    if (!primeiraNula && !lite && (!limite_ || limiteNulo))
        out << ate(Faixa{k0 + QStringLiteral(" IS NULL"), {}});
    return out;
}

QString LeituraEmLotes::onde(const QString &extra) const
{
    QStringList condicoes;
    if (!c_.condicao.isEmpty())
        condicoes << QLatin1Char('(') + c_.condicao + QLatin1Char(')');
    if (!extra.isEmpty())
        condicoes << extra;
    return condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
}

DbStatus LeituraEmLotes::le(const QString &extra, const QList<QVariant> &valores, int limite, QList<Row> &out,
                            bool descendo)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selecao(), c_.tabela) + onde(extra);
    sql += QStringLiteral(" ORDER BY ") + ordenacao(descendo);
    QList<QVariant> todos = valoresBase() + valores;
    if (limite > 0) {
        sql += QStringLiteral(" LIMIT ?");
        todos << QVariant(qlonglong(limite));
    }
    QList<QVariantList> chaves;
    auto r = db_->selectValores(sql, todos, c_.tipos, int(c_.ordem.size()), &chaves);
    if (!r.ok())
        return r.status;
    if (!chaves.isEmpty() && !descendo)
        ultima_ = chaves.last();
    chaves_ << chaves;
    out.append(std::move(r.value));
    return DbStatus();
}

DbResult<QList<Row>> LeituraEmLotes::proximas(int n)
{
    DbResult<QList<Row>> r;
    chaves_.clear();
    if (acabou_ || n <= 0)
        return r;
    for (const Faixa &f : faixas()) {
        r.status = le(f.sql, f.valores, n - int(r.value.size()), r.value);
        if (!r.ok() || r.value.size() >= n)
            break;
    }
    // A read that failed ends nothing: the next one reads again from where it stands.
    if (r.status.ok() && r.value.size() < n)
        acabou_ = true;
    return r;
}

DbResult<QList<Row>> LeituraEmLotes::anteriores(int n)
{
    DbResult<QList<Row>> r;
    chaves_.clear();
    if (acabou_ || n <= 0)
        return r;
    // The stretches from the last back, each read in the reverse order.
    const QList<Faixa> f = faixas(true);
    for (qsizetype i = f.size() - 1; i >= 0; --i) {
        r.status = le(f[i].sql, f[i].valores, n - int(r.value.size()), r.value, true);
        if (!r.ok() || r.value.size() >= n)
            break;
    }
    std::reverse(r.value.begin(), r.value.end());
    std::reverse(chaves_.begin(), chaves_.end());
    if (!chaves_.isEmpty())
        limite_ = chaves_.first();
    // A read that failed ends nothing: the next one reads again from where it stands.
    if (r.status.ok() && r.value.size() < n)
        acabou_ = true;
    return r;
}

void LeituraEmLotes::continuaDepois(const QVariantList &chave)
{
    ultima_ = chave;
    acabou_ = false;
}

void LeituraEmLotes::terminaAntes(const QVariantList &chave)
{
    limite_ = chave;
}

DbResult<qsizetype> LeituraEmLotes::contaAntes(const QVariantList &chave) const
{
    DbResult<qsizetype> r{0, DbStatus()};
    if (acabou_)
        return r;
    const QVariant &u0 = ultima_ ? ultima_->value(0) : QVariant();
    const QVariant &c0 = chave.value(0);
    // Text may be equal to the engine though not alike (letter case): only other
    // first keys tell the ends apart by their values.
    const QString nome0 = c_.ordem[0].toLower();
    const std::optional<ColType> tipo0 =
        c_.tipos.contains(nome0) ? std::optional<ColType>(c_.tipos.value(nome0)) : Catalogue::instance().typeOfColumnName(nome0);
    const bool texto0 = !tipo0 || *tipo0 == ColType::Text || *tipo0 == ColType::Memo;
    if (ultima_ && c_.ordem.size() > 1 && !texto0 && !u0.isNull() && !c0.isNull() && u0 != c0) {
        // Those whose first key lies strictly between, counted on the index alone, and
        // those that share the first key of either end, after or before it.
        const QString k0 = db_->ident(c_.ordem[0]);
        QString depoisSql, antesSql;
        QList<QVariant> depoisVal, antesVal;
        relativa(1, *ultima_, true, depoisSql, depoisVal);
        relativa(1, chave, false, antesSql, antesVal);
        const QString conta = QStringLiteral("(SELECT count(*) FROM %1%2)").arg(c_.tabela);
        const QString sql = QStringLiteral("SELECT %1 + %2 + %3 AS n")
                                .arg(conta.arg(onde(QStringLiteral("%1 > ? AND %1 < ?").arg(k0))),
                                     conta.arg(onde(k0 + QStringLiteral(" = ? AND ") + depoisSql)),
                                     conta.arg(onde(k0 + QStringLiteral(" = ? AND ") + antesSql)));
        const QList<QVariant> base = valoresBase();
        auto n = db_->selectValores(sql, base + QList<QVariant>{u0, c0} + base + QList<QVariant>{u0} + depoisVal + base
                                             + QList<QVariant>{c0} + antesVal,
                                    {{QStringLiteral("n"), ColType::Long}}, 0, nullptr);
        if (!n.ok())
            return {0, n.status};
        r.value = n.value.isEmpty() ? 0 : n.value.first().at(0).toInt();
        return r;
    }
    LeituraEmLotes ate = *this;
    ate.limite_ = chave;
    for (const Faixa &f : ate.faixas()) {
        auto n = db_->selectValores(QStringLiteral("SELECT count(*) AS n FROM %1").arg(c_.tabela) + onde(f.sql),
                                    valoresBase() + f.valores, {{QStringLiteral("n"), ColType::Long}}, 0, nullptr);
        if (!n.ok())
            return {0, n.status};
        if (!n.value.isEmpty())
            r.value += n.value.first().at(0).toInt();
    }
    return r;
}

DbStatus LeituraEmLotes::procura(const QString &extra, const Params &valores, bool indiceProprio, int lote,
                                 const std::function<bool(const Row &, const QVariantList &)> &cada) const
{
    LeituraEmLotes busca = *this;
    busca.foraDaOrdem_ = indiceProprio;
    busca.c_.condicao = c_.condicao.isEmpty() ? extra : QStringLiteral("(%1) AND (%2)").arg(c_.condicao, extra);
    busca.c_.valores << valores;
    // One row first (a statement asked for more rows than match reads on to the
    // end of the range), more a statement after it.
    for (int n = 1; !busca.acabou(); n = std::min(lote, n * 8)) {
        auto r = busca.proximas(n);
        for (qsizetype i = 0; i < r.value.size(); ++i)
            if (!cada(r.value[i], busca.chaves_.value(i)))
                return DbStatus();
        if (!r.ok())
            return r.status;
    }
    return DbStatus();
}

DbResult<QList<Row>> LeituraEmLotes::todas()
{
    const auto guardada = ultima_;
    DbResult<QList<Row>> r;
    const QList<QVariantList> chaves = std::move(chaves_);
    r.status = le(QString(), {}, 0, r.value);
    ultima_ = guardada;
    chaves_ = chaves;
    return r;
}

} // namespace kelmo
