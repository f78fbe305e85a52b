#include "registers/endereco/EnderecoRegras.h"
#include "core/AppContext.h"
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

static Row linhaCidade(const Cidade &c)
{
    return Row{{"municipio", c.municipio}, {"estado", c.estado}, {"descestado", c.descestado}, {"cep", c.cep}};
}

DbResult<std::optional<Row>> buscaCidade(AppContext &ctx, const QString &nome)
{
    return busca(ctx, kCidade, QStringLiteral("Cidade2"), {nome});
}

Resultado gravaCidade(AppContext &ctx, const Cidade &c)
{
    auto r = ctx.database().table(kCidade).insert(linhaCidade(c));
    return r.ok() ? Resultado{} : Resultado::falha(r.status);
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
    auto r = buscaCidade(ctx, nome);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = ctx.database().table(kCidade).remove(r.value->regId());
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// The completion, in two index seeks of one statement, then one more when the first
// finds nothing. Today's answer is the first city in name order (the text
// collation) among those that begin with the typed letters accents included, else
// among those that begin with them without regard to accents.
//
// Byte order of the accented key is not name order among those names ("Boa Açu"
// comes before "Boa Alegre" in name order, after it in bytes), and no key can be both
// a range for every typed prefix and in name order. So the first seek takes the
// first accented match in accented-key order, X, and the second walks the folded
// index, which is in name order, from the folded key of the typed text and the
// letter after it in X up to X itself, keeping the first name whose accented key
// matches too. The name wanted lies in that stretch: it cannot come after X, and it
// has X's letter after the typed text, since the accented key puts letters before
// accents and a smaller letter would have come first in it. Names outside the
// answer inside the stretch differ from the typed text in an accent and share the
// next letter with X: few, however many cities there are.
std::optional<QString> completaCidade(AppContext &ctx, const QString &digitado)
{
    Database &db = ctx.database();
    const QString chave = searchKey(KeyKind::Folded, digitado), acento = searchKey(KeyKind::Accented, digitado);
    const QString fimAcento = accentedKeyEnd(acento);
    const qint64 ateLetraSeguinte = chave.toUcs4().size() + 1;
    static const TypeHints tipos{{QStringLiteral("municipio"), ColType::Text}};
    auto r = db.selectOne(
        QStringLiteral("SELECT (SELECT c.municipio FROM (SELECT ChaveMunicipio, municipio FROM Cidade "
                       "WHERE AcentoMunicipio >= ? AND AcentoMunicipio < ? ORDER BY AcentoMunicipio, municipio LIMIT 1) x, "
                       "Cidade c WHERE c.ChaveMunicipio >= substr(x.ChaveMunicipio, 1, ?) "
                       "AND (c.ChaveMunicipio, c.municipio) <= (x.ChaveMunicipio, x.municipio) "
                       "AND c.AcentoMunicipio >= ? AND c.AcentoMunicipio < ? "
                       "ORDER BY c.ChaveMunicipio, c.municipio LIMIT 1) AS municipio"),
        {acento, fimAcento, ateLetraSeguinte, acento, fimAcento}, tipos);
    if (!r.ok())
        return std::nullopt;
    if (r.value && !r.value->value(QStringLiteral("municipio")).isNullOrEmpty())
        return r.value->text(QStringLiteral("municipio"));
    auto f = db.selectOne(QStringLiteral("SELECT municipio FROM Cidade WHERE ChaveMunicipio >= ? AND ChaveMunicipio < ? "
                                         "ORDER BY ChaveMunicipio, municipio LIMIT 1"),
                          {chave, foldedKeyEnd(chave)}, tipos);
    if (!f.ok() || !f.value)
        return std::nullopt;
    return f.value->text(QStringLiteral("municipio"));
}

// ---------------------------------------------------------------- districts

static const QString kBairro = QStringLiteral("Bairro");

DbResult<std::optional<Row>> buscaBairro(AppContext &ctx, const QString &cidade, const QString &descricao)
{
    return busca(ctx, kBairro, QStringLiteral("Bairro2"), {cidade.toUpper(), descricao.toUpper()});
}

std::optional<QString> completaBairro(AppContext &ctx, const QString &cidade, const QString &digitado)
{
    // One seek: the districts of the city (its name folded) in name order by the
    // folded key, then the name.
    Database &db = ctx.database();
    const QString chave = searchKey(KeyKind::Folded, digitado);
    static const TypeHints tipos{{QStringLiteral("descricao"), ColType::Text}};
    auto r = db.selectOne(QStringLiteral("SELECT Descricao FROM Bairro WHERE ChaveCidade = ? AND ChaveDescricao >= ? "
                                         "AND ChaveDescricao < ? ORDER BY ChaveDescricao, Descricao LIMIT 1"),
                          {searchKey(KeyKind::Folded, cidade), chave, foldedKeyEnd(chave)}, tipos);
    if (!r.ok() || !r.value)
        return std::nullopt;
    return r.value->text(QStringLiteral("Descricao"));
}

static Row linhaBairro(const Bairro &b)
{
    return Row{{"Cidade", b.cidade}, {"Descricao", b.descricao}, {"estado", b.estado}, {"cep", b.cep}};
}

Resultado gravaBairro(AppContext &ctx, const Bairro &b)
{
    auto r = buscaBairro(ctx, b.cidade, b.descricao);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (r.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(kBairro).insert(linhaBairro(b));
    return ins.ok() ? Resultado{} : Resultado::falha(ins.status);
}

static DbResult<std::optional<Row>> buscaLembrada(AppContext &ctx, const ChaveBairro &k)
{
    if (k.vazia())
        return {};
    return busca(ctx, kBairro, QStringLiteral("Bairro2"), {k.cidade, k.descricao});
}

Resultado alteraBairro(AppContext &ctx, const Bairro &b, const ChaveBairro &lembrada)
{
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
    auto r = buscaLembrada(ctx, lembrada);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    if (!sameText(r.value->text(QStringLiteral("Cidade")), cidade)
        || !sameText(r.value->text(QStringLiteral("Descricao")), descricao))
        return {Desfecho::Recusado, {}};
    DbStatus st = ctx.database().table(kBairro).remove(r.value->regId());
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

} // namespace kelmo::endereco
