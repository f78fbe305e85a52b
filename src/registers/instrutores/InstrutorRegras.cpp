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

Resultado gravaInstrutor(AppContext &ctx, Row &instrutor, bool novo)
{
    static const QString kCodigo = QStringLiteral("Codigo");
    DbStatus st;
    for (int n = 0; n < TentativasCodigo; ++n) {
        auto r = buscaInstrutor(ctx, instrutor.text(kCodigo));
        if (!r.ok())
            return Resultado::falha(r.status);
        if (novo || !r.value) {
            auto ins = ctx.database().table(kInstrutor).insert(instrutor);
            st = ins.status;
        } else {
            st = editaRegistro(ctx, kInstrutor, r.value->regId(), instrutor);
        }
        if (st.ok())
            return {};
        if (st.code() != DbCode::DuplicateKey)
            break;
        // Another workstation stored this code meanwhile: the next free one.
        instrutor.set(kCodigo, proximoCodigo(ctx));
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

} // namespace kelmo::instrutores
