#include "registers/endereco/EnderecoRegras.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Formatacao.h"
#include "data/Schema.h"
#include "data/TextCompare.h"

namespace kelmo::endereco {

QString cepParaMostrar(const Value &cep)
{
    if (cep.isNullOrEmpty())
        return QString();
    const QString t = cep.plainText();
    bool digitos = !t.isEmpty();
    for (QChar c : t)
        digitos = digitos && c.isDigit();
    if (!digitos)
        return t;
    const QString d = t.right(9).rightJustified(9, u'0');
    return d.left(3) + u'.' + d.mid(3, 3) + u'-' + d.mid(6);
}

const CadastroSimples &estados()
{
    static const CadastroSimples c{QStringLiteral("Estado"), QStringLiteral("uf"), QStringLiteral("descricao"),
                                   QStringLiteral("Estado1"), QStringLiteral("Estado2")};
    return c;
}

// ---------------------------------------------------------------- cities

static const QString kCidade = QStringLiteral("Cidade");

QString nomeGuardado(const QString &nome)
{
    return semEspacos(nome);
}

static Row linhaCidade(const Cidade &c)
{
    return Row{{"municipio", nomeGuardado(c.municipio)}, {"estado", c.estado}, {"descestado", c.descestado},
               {"cep", c.cep}};
}

DbResult<std::optional<Row>> buscaCidade(AppContext &ctx, const QString &nome)
{
    return busca(ctx, kCidade, QStringLiteral("Cidade2"), {nomeGuardado(nome)});
}

Resultado gravaCidade(AppContext &ctx, const Cidade &c)
{
    // In a transaction of its own: a commit whose answer is lost is settled by what
    // the server holds.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto r = ctx.database().table(kCidade).insert(linhaCidade(c));
    if (!r.ok())
        return Resultado::falha(r.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado alteraCidade(AppContext &ctx, const Cidade &c)
{
    auto r = buscaCidade(ctx, c.municipio);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = editaRegistro(ctx, kCidade, r.value->regId(), linhaCidade(c));
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado excluiCidade(AppContext &ctx, const QString &nome)
{
    // In a transaction of its own, as the save.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto r = buscaCidade(ctx, nome);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = ctx.database().table(kCidade).remove(r.value->regId());
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// Pieces of the completion statements: each typed key is bound once, under the
// engine's own numbered placeholder (SQLite numbers its named ones in the order
// they first appear), and the bounds of its range are computed by the statement.
namespace {
struct Sql {
    bool sqlite;
    QString marca(int n) const { return sqlite ? QStringLiteral("@p%1").arg(n) : QStringLiteral("$%1").arg(n); }
    QString depois(int n, char32_t c) const
    {
        return QStringLiteral("%1 || %2(%3)").arg(marca(n), sqlite ? QStringLiteral("char") : QStringLiteral("chr"))
            .arg(uint(c));
    }
    // A column compared as an expression, which no index serves.
    QString semIndice(const QString &coluna) const
    {
        return sqlite ? QStringLiteral("+") + coluna : coluna + QStringLiteral(" || ''");
    }
};
} // namespace

// Today's answer is the first city in name order (the text collation) among those
// that begin with the typed letters accents included, else among those that begin
// with them without regard to accents. One statement, a few index seeks.
//
// Byte order of the accented key is not name order among those names ("Boa Açu"
// comes before "Boa Alegre" in name order, after it in bytes), and no key can be
// both a range for every typed prefix and in name order. So a first seek takes the
// first accented match in accented-key order, X, only to bound the second: that one
// walks the folded index, which is in name order, from the folded key of the typed
// text and the letter that follows it in X, and stops at the first name whose
// accented key matches too. The name wanted is there: it has X's letter after the
// typed text (the accented key puts letters before accents, so a smaller letter
// would have come first in it), and the walk stops at X at the latest. What it
// passes on the way differs from the typed text in an accent and has X's letter
// next: few, however many cities there are. When nothing matches with the accents,
// a third seek takes the first folded match. The accented key of the walk is
// compared as an expression, so that no engine takes the walk through the accented
// index, in the wrong order.
static QString montaCompletaCidade(const Sql &s)
{
    const QString a = s.marca(1), fimA = s.depois(1, AccentedKeyPast), f = s.marca(2), fimF = s.depois(2, FoldedKeyPast);
    const QString acento = s.semIndice(QStringLiteral("AcentoMunicipio"));
    return QStringLiteral("SELECT COALESCE("
                          "(SELECT municipio FROM Cidade WHERE ChaveMunicipio >= substr("
                          "(SELECT ChaveMunicipio FROM Cidade WHERE AcentoMunicipio >= %1 AND AcentoMunicipio < %2 "
                          "ORDER BY AcentoMunicipio, municipio LIMIT 1), 1, length(CAST(%3 AS TEXT)) + 1) AND ChaveMunicipio < %4 "
                          "AND %5 >= %1 AND %5 < %2 ORDER BY ChaveMunicipio, municipio LIMIT 1), "
                          "(SELECT municipio FROM Cidade WHERE ChaveMunicipio >= %3 AND ChaveMunicipio < %4 "
                          "ORDER BY ChaveMunicipio, municipio LIMIT 1)) AS municipio")
        .arg(a, fimA, f, fimF, acento);
}

const QString &sqlCompletaCidade(const Database &db)
{
    static const QString sqlite = montaCompletaCidade({true}), postgres = montaCompletaCidade({false});
    return db.isSQLite() ? sqlite : postgres;
}

std::optional<QString> completaCidade(AppContext &ctx, const QString &digitado)
{
    Database &db = ctx.database();
    static const TypeHints tipos{{QStringLiteral("municipio"), ColType::Text}};
    auto r = db.select(sqlCompletaCidade(db),
                       {searchKey(KeyKind::Accented, digitado), searchKey(KeyKind::Folded, digitado)}, tipos);
    if (!r.ok())
        mostraFalhaLeitura(ctx, r.status); // never taken for no city
    if (!r.ok() || r.value.isEmpty() || r.value.first().value(QStringLiteral("municipio")).isNullOrEmpty())
        return std::nullopt;
    return r.value.first().text(QStringLiteral("municipio"));
}

// ---------------------------------------------------------------- districts

static const QString kBairro = QStringLiteral("Bairro");

DbResult<std::optional<Row>> buscaBairro(AppContext &ctx, const QString &cidade, const QString &descricao)
{
    return busca(ctx, kBairro, QStringLiteral("Bairro2"),
                 {nomeGuardado(cidade).toUpper(), nomeGuardado(descricao).toUpper()});
}

// One seek: the districts of the city (its name folded) in name order by the folded
// key, then the name.
static QString montaCompletaBairro(const Sql &s)
{
    return QStringLiteral("SELECT Descricao FROM Bairro WHERE ChaveCidade = %1 AND ChaveDescricao >= %2 "
                          "AND ChaveDescricao < %3 ORDER BY ChaveDescricao, Descricao LIMIT 1")
        .arg(s.marca(1), s.marca(2), s.depois(2, FoldedKeyPast));
}

const QString &sqlCompletaBairro(const Database &db)
{
    static const QString sqlite = montaCompletaBairro({true}), postgres = montaCompletaBairro({false});
    return db.isSQLite() ? sqlite : postgres;
}

std::optional<QString> completaBairro(AppContext &ctx, const QString &cidade, const QString &digitado)
{
    Database &db = ctx.database();
    static const TypeHints tipos{{QStringLiteral("descricao"), ColType::Text}};
    auto r = db.select(sqlCompletaBairro(db),
                       {searchKey(KeyKind::Folded, cidade), searchKey(KeyKind::Folded, digitado)}, tipos);
    if (!r.ok())
        mostraFalhaLeitura(ctx, r.status); // never taken for no district
    if (!r.ok() || r.value.isEmpty())
        return std::nullopt;
    return r.value.first().text(QStringLiteral("Descricao"));
}

// The city and the name as they are stored and sought.
static Bairro aparado(Bairro b)
{
    b.cidade = nomeGuardado(b.cidade);
    b.descricao = nomeGuardado(b.descricao);
    return b;
}

static Row linhaBairro(const Bairro &b)
{
    const Bairro a = aparado(b);
    return Row{{"Cidade", a.cidade}, {"Descricao", a.descricao}, {"estado", a.estado}, {"cep", a.cep}};
}

Resultado gravaBairro(AppContext &ctx, const Bairro &b)
{
    // The check and the insert in one transaction: a commit whose answer is lost is
    // settled by what the server holds.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto r = buscaBairro(ctx, b.cidade, b.descricao);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (r.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(kBairro).insert(linhaBairro(b));
    if (!ins.ok())
        return Resultado::falha(ins.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

static DbResult<std::optional<Row>> buscaLembrada(AppContext &ctx, const ChaveBairro &k)
{
    if (k.vazia())
        return {};
    return busca(ctx, kBairro, QStringLiteral("Bairro2"), {k.cidade, k.descricao});
}

Resultado alteraBairro(AppContext &ctx, const Bairro &digitado, const ChaveBairro &lembrada)
{
    const Bairro b = aparado(digitado);
    const bool mesmaChave = b.cidade == lembrada.cidade && b.descricao == lembrada.descricao;
    auto r = mesmaChave ? buscaBairro(ctx, b.cidade, b.descricao) : buscaLembrada(ctx, lembrada);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return Resultado::falha(DbStatus::error(DbCode::RecordDeleted, QStringLiteral("record not found")));
    if (!sameText(r.value->text(QStringLiteral("Cidade")), b.cidade))
        return {Desfecho::Recusado, {}};
    DbStatus st = editaRegistro(ctx, kBairro, r.value->regId(), linhaBairro(b));
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado excluiBairro(AppContext &ctx, const ChaveBairro &lembrada, const QString &cidade, const QString &descricao)
{
    // In a transaction of its own, as the save.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto r = buscaLembrada(ctx, lembrada);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    if (!sameText(r.value->text(QStringLiteral("Cidade")), nomeGuardado(cidade))
        || !sameText(r.value->text(QStringLiteral("Descricao")), nomeGuardado(descricao)))
        return {Desfecho::Recusado, {}};
    DbStatus st = ctx.database().table(kBairro).remove(r.value->regId());
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

} // namespace kelmo::endereco
