#include "registers/endereco/EnderecoRegras.h"
#include "core/AppContext.h"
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

std::optional<QString> completaCidade(AppContext &ctx, const QString &digitado)
{
    Database &db = ctx.database();
    // In name order, so that a name typed in full is offered before longer ones.
    auto r = db.select(QStringLiteral("SELECT municipio FROM Cidade WHERE %1 ORDER BY municipio")
                           .arg(db.startsWithExpr(QStringLiteral("municipio"))),
                       {Database::likePrefix(digitado)});
    if (!r.ok() || r.value.isEmpty())
        return std::nullopt;
    // A name that begins with the typed letters accents included comes first, so
    // that "Sã" offers São Paulo rather than Santos.
    for (const Row &row : std::as_const(r.value)) {
        const QString nome = row.text(QStringLiteral("municipio"));
        if (nome.startsWith(digitado, Qt::CaseInsensitive))
            return nome;
    }
    return r.value.first().text(QStringLiteral("municipio"));
}

// ---------------------------------------------------------------- districts

static const QString kBairro = QStringLiteral("Bairro");

DbResult<std::optional<Row>> buscaBairro(AppContext &ctx, const QString &cidade, const QString &descricao)
{
    return busca(ctx, kBairro, QStringLiteral("Bairro2"), {cidade.toUpper(), descricao.toUpper()});
}

std::optional<QString> completaBairro(AppContext &ctx, const QString &cidade, const QString &digitado)
{
    Database &db = ctx.database();
    auto r = db.select(QStringLiteral("SELECT Descricao FROM Bairro WHERE %1 AND %2 = %3 ORDER BY Descricao")
                           .arg(db.startsWithExpr(QStringLiteral("Descricao")), db.foldExpr(QStringLiteral("Cidade")),
                                db.foldExpr(QStringLiteral("?"))),
                       {Database::likePrefix(digitado), cidade});
    if (!r.ok() || r.value.isEmpty())
        return std::nullopt;
    return r.value.first().text(QStringLiteral("Descricao"));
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
