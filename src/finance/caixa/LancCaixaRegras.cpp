/*
 * Numbers, stores, finds, changes and deletes cash-book entries, and decides whether a typed date
 * is accepted. On saving, gravaLancamento derives the next number from the last row of the index
 * and hands it to gravaLancamentoComo, which writes it into the entry, inserts the row and moves
 * to a later number if that one is taken. linhaDe and lancamentoDe map the same fields in opposite
 * directions, so a new column has to be added to both. Failures come back as values, and a
 * function that opens a transaction reports success only after its own commit succeeds.
 */
#include "finance/caixa/LancCaixaRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"

namespace kelmo::caixa {

namespace {

const QString kTabela = QStringLiteral("LancCaixa");
const QString kIndice = QStringLiteral("LancCaixa1");

// A missing amount is stored as null, not as zero, so that lancamentoDe can tell "no amount" from
// an amount of 0.
Value ouNulo(const std::optional<Money> &m)
{
    return m ? Value(*m) : Value::null();
}

Value ouNulo(const QDate &d)
{
    return d.isValid() ? Value(d) : Value::null();
}

} // namespace

// These accented texts are narrow strings in UTF-8, hence the fromUtf8 wherever they become a
// QString.
const char *const TextoNumeroEsgotado =
    "Atenção!!! O número do lançamento passaria de 999999. Não é possível gravar este lançamento.";
const char *const DataVazia = "__/__/____";
const char *const TextoDataInvalida = "Data inválida. Digite a data no formato 'dd/mm/aaaa'.";

QString formataNumero(qint64 numero)
{
    return formataCodigo(QString::number(numero), LarguraNumero);
}

// Gives primeiro only when the table has no row. A last code read as 41 gives 42; an unreadable
// one gives 1, not primeiro. The upper limit is not checked here but by cabe before each insert.
DbResult<qint64> proximoNumero(Database &db, qint64 primeiro)
{
    auto u = db.table(kTabela).last(kIndice);
    if (!u.ok())
        return {0, u.status};
    if (!u.value)
        return {primeiro, {}};
    // The last number read as a number: a stored text that is none counts as 0.
    bool ok = false;
    const qint64 n = u.value->text(QStringLiteral("codigo")).trimmed().toLongLong(&ok);
    return {(ok && n > 0 ? n : 0) + 1, {}};
}

DbStatus numeroEsgotado()
{
    return DbStatus::error(DbCode::Other, QString::fromUtf8(TextoNumeroEsgotado));
}

Row linhaDe(const Lancamento &l)
{
    return Row{{QStringLiteral("codigo"), l.codigo},
               {QStringLiteral("valor"), ouNulo(l.valor)},
               {QStringLiteral("processamento"), ouNulo(l.processamento)},
               {QStringLiteral("responsavel"), l.responsavel},
               {QStringLiteral("descresponsavel"), l.descresponsavel},
               {QStringLiteral("historico"), l.historico},
               {QStringLiteral("deschistorico"), l.deschistorico},
               {QStringLiteral("observacoes"), l.observacoes}};
}

Lancamento lancamentoDe(const Row &r)
{
    Lancamento l;
    l.codigo = r.text(QStringLiteral("codigo"));
    const Value v = r.value(QStringLiteral("valor"));
    if (!v.isNullOrEmpty())
        l.valor = v.toMoney();
    l.processamento = r.date(QStringLiteral("processamento"));
    l.responsavel = r.text(QStringLiteral("responsavel"));
    l.descresponsavel = r.text(QStringLiteral("descresponsavel"));
    l.historico = r.text(QStringLiteral("historico"));
    l.deschistorico = r.text(QStringLiteral("deschistorico"));
    l.observacoes = r.text(QStringLiteral("observacoes"));
    l.regId = r.regId();
    return l;
}

// Tries at most tentativas inserts, the first under numero. The entry is filled in along the way,
// codigo before each insert and regId before the outer commit, so rely on both only when the
// result is a success.
Resultado gravaLancamentoComo(Database &db, Lancamento &l, qint64 numero, qint64 primeiro, int tentativas)
{
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    Table t = db.table(kTabela);
    for (int n = 1;; ++n) {
        if (!cabe(numero))
            return Resultado::falha(numeroEsgotado());
        l.codigo = formataNumero(numero);
        DbStatus falhou;
        {
            // A try of its own, so that a refused insert leaves the transaction usable.
            Transaction tentativa(db);
            if (!tentativa.ok())
                return Resultado::falha(tentativa.status());
            auto ins = t.insert(linhaDe(l));
            if (ins.ok()) {
                const DbStatus st = tentativa.commit();
                if (!st.ok())
                    return Resultado::falha(st);
                l.regId = ins.value.regId();
                break;
            }
            falhou = ins.status;
        }
        if (falhou.code() != DbCode::DuplicateKey || n >= tentativas)
            return Resultado::falha(falhou);
        // Only the number found stored moves the entry on.
        auto achado = t.seek(kIndice, {l.codigo});
        // A duplicate key may concern something other than the number. If no row holds this code,
        // another number would not help and the original error is returned.
        if (!achado.ok())
            return Resultado::falha(achado.status);
        if (!achado.value)
            return Resultado::falha(falhou);
        auto p = proximoNumero(db, primeiro);
        if (!p.ok())
            return Resultado::falha(p.status);
        // The next number must be higher, or the loop would try the same or an earlier one again.
        // If 7 is taken and the last row is 9, the entry moves to 10.
        if (p.value <= numero)
            return Resultado::falha(falhou);
        numero = p.value;
    }
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// Reading the next number and inserting under it share one outer transaction; gravaLancamentoComo
// opens its own inside it.
Resultado gravaLancamento(Database &db, Lancamento &l, qint64 primeiro, int tentativas)
{
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto p = proximoNumero(db, primeiro);
    if (!p.ok())
        return Resultado::falha(p.status);
    const Resultado r = gravaLancamentoComo(db, l, p.value, primeiro, tentativas);
    if (!r.feito())
        return r;
    const DbStatus st = tx.commit();
    return st.ok() ? r : Resultado::falha(st);
}

// The code gets the same width as on saving, so a number typed short still matches the stored key.
DbResult<std::optional<Row>> buscaLancamento(Database &db, const QString &codigo)
{
    return db.table(kTabela).seek(kIndice, {formataCodigo(codigo, LarguraNumero)});
}

// Writes the full row, codigo included, so l must carry all fields and not just the changed ones.
DbStatus alteraLancamento(AppContext &ctx, qint64 regId, const Lancamento &l)
{
    return editaRegistro(ctx, kTabela, regId, linhaDe(l));
}

// A code with no row yields NaoEncontrado, which callers can tell apart from a database failure.
Resultado excluiLancamento(Database &db, const QString &codigo)
{
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto r = buscaLancamento(db, codigo);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = db.table(kTabela).remove(r.value->regId());
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// Dates are compared as text, so referencia must be in dd/MM/yyyy form; when empty, today stands
// in for it. Only level "1" may differ from it. An unreadable date keeps the typed text, while one
// refused for its level comes back already normalised.
ChecagemData checaData(const QString &texto, const QString &referencia, const QString &nivel, const QDate &hoje,
                       bool vaziaRecusada)
{
    ChecagemData c;
    c.texto = texto;
    const auto recusa = [&c](const QString &m) {
        c.aceita = false;
        c.mensagem = m;
        return c;
    };
    if (texto == QLatin1String(DataVazia))
        return vaziaRecusada ? recusa(QString::fromUtf8(TextoDataInvalida)) : c;
    QDate d;
    // Two digits of the year: the century by the two-digit-year rule.
    if (texto.size() == 10 && texto.endsWith(QLatin1String("__")))
        d = lerData(texto.left(8));
    if (!d.isValid())
        d = lerData(texto);
    if (!d.isValid())
        return recusa(QString::fromUtf8(TextoDataInvalida));
    c.texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hojeTexto = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const QString ref = referencia.isEmpty() ? hojeTexto : referencia;
    if (c.texto != ref && nivel != u"1")
        return recusa(QStringLiteral("Data inválida. Seu nível não permite digitar um data diferente ")
                      + (ref == hojeTexto ? QStringLiteral("de hoje") : QStringLiteral("da armazenada"))
                      + QStringLiteral("."));
    return c;
}

QString nivelDoUsuario(const AppContext &ctx)
{
    return ctx.st.logado ? ctx.st.nivelLogin : ctx.st.NivelUsuario;
}

} // namespace kelmo::caixa
