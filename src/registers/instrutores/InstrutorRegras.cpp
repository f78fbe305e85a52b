#include "registers/instrutores/InstrutorRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"

namespace kelmo::instrutores {

static const QString kInstrutor = QStringLiteral("Instrutor");

int buscaCodigo(AppContext &ctx)
{
    auto r = ctx.database().table(kInstrutor).last(QStringLiteral("Instrutor1"));
    if (!r.ok() || !r.value)
        return 1;
    bool ok = false;
    const int n = r.value->text(QStringLiteral("Codigo")).trimmed().toInt(&ok);
    return ok ? n + 1 : 1;
}

QString proximoCodigo(AppContext &ctx)
{
    return formataCodigo(QString::number(buscaCodigo(ctx)), 4);
}

DbResult<std::optional<Row>> buscaInstrutor(AppContext &ctx, const QString &codigo)
{
    return busca(ctx, kInstrutor, QStringLiteral("Instrutor1"), {codigo});
}

DbResult<std::optional<Row>> buscaPorNome(AppContext &ctx, const QString &nome)
{
    return busca(ctx, kInstrutor, QStringLiteral("Instrutor2"), {nome});
}

DbResult<std::optional<Row>> buscaPorCpf(AppContext &ctx, const QString &cpf)
{
    return busca(ctx, kInstrutor, QStringLiteral("Instrutor3"), {cpf});
}

static Value data(const QString &texto)
{
    const Value v = TextoParaData(texto);
    return v.isNullOrEmpty() ? Value::null() : Value(v.toDate());
}

Row registro(const Instrutor &i)
{
    return Row{{"Codigo", i.codigo},
               {"Nome", i.nome},
               {"Cpf", i.cpf},
               {"Rg", i.rg},
               {"Endereco", i.endereco},
               {"Cidade", i.cidade},
               {"Uf", i.uf},
               {"Bairro", i.bairro},
               {"Cep", i.cep},
               {"Telefone", i.telefone},
               {"Celular", i.celular},
               {"Email", i.email},
               {"Formacao", i.formacao},
               {"Naturalidade", i.naturalidade},
               {"Pai", i.pai},
               {"Mae", i.mae},
               {"Horario", i.horario},
               {"DataCadastro", data(i.dataCadastro)},
               {"DataNasc", data(i.dataNasc)},
               {"Observacoes", i.observacoes}};
}

Instrutor doRegistro(const Row &r)
{
    Instrutor i;
    i.codigo = formataCodigo(r.text("Codigo"), 4);
    i.nome = r.text("Nome");
    i.cpf = FormataMascara(r.value("Cpf"), 1);
    i.rg = r.text("Rg");
    i.endereco = r.text("Endereco");
    i.cidade = r.text("Cidade");
    i.uf = r.text("Uf");
    i.bairro = r.text("Bairro");
    i.cep = FormataMascara(r.value("Cep"), 5);
    i.telefone = FormataMascara(r.value("Telefone"), 2);
    i.celular = FormataMascara(r.value("Celular"), 2);
    i.email = r.text("Email");
    i.formacao = r.text("Formacao");
    i.naturalidade = r.text("Naturalidade");
    i.pai = r.text("Pai");
    i.mae = r.text("Mae");
    i.horario = formataCodigo(r.text("Horario"), 6);
    i.dataCadastro = FormataMascara(r.value("DataCadastro"), 6);
    i.dataNasc = FormataMascara(r.value("DataNasc"), 6);
    i.observacoes = FormataMascara(r.value("Observacoes"), 7);
    return i;
}

Resultado gravaInstrutor(AppContext &ctx, Instrutor &i, bool novo)
{
    DbStatus st;
    for (int n = 0; n < TentativasCodigo; ++n) {
        auto r = buscaInstrutor(ctx, i.codigo);
        if (!r.ok())
            return Resultado::falha(r.status);
        if (novo || !r.value) {
            auto ins = ctx.database().table(kInstrutor).insert(registro(i));
            st = ins.status;
        } else {
            st = editaRegistro(ctx, kInstrutor, r.value->regId(), registro(i));
        }
        if (st.ok())
            return {};
        if (st.code() != DbCode::DuplicateKey)
            break;
        // Another workstation stored this code meanwhile: the next free one.
        i.codigo = proximoCodigo(ctx);
    }
    return Resultado::falha(st);
}

Resultado excluiInstrutor(AppContext &ctx, const QString &codigo)
{
    auto r = buscaInstrutor(ctx, codigo);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = ctx.database().table(kInstrutor).remove(r.value->regId());
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

QString nomeHorario(AppContext &ctx, const QString &codigo)
{
    auto r = busca(ctx, QStringLiteral("Horario"), QStringLiteral("Horario1"), {codigo});
    return r.ok() && r.value ? r.value->text(QStringLiteral("Nome")) : QString();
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

} // namespace kelmo::instrutores
