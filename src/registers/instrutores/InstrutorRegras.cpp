/*
 * Reads, saves and deletes instructor rows and deals out their codes. Lookups by code or name and
 * the delete share one CadastroSimples, while the CPF and timetable lookups call busca() on an
 * index of their own. A save decides between editing the stored row and inserting a new one, and
 * inserts go through the same generator that proposes codes for the screen.
 */
#include "registers/instrutores/InstrutorRegras.h"
#include "core/AppContext.h"
#include "core/CadastroSimples.h"

namespace kelmo::instrutores {

static const QString kInstrutor = QStringLiteral("Instrutor");

// The instructor of a code or of a name: found and deleted as in every register of
// one key.
static const CadastroSimples &cadastro()
{
    static const CadastroSimples c{.tabela = kInstrutor,
                                   .campoChave = QStringLiteral("Codigo"),
                                   .campoDescricao = QStringLiteral("Nome"),
                                   .indiceChave = QStringLiteral("Instrutor1"),
                                   .indiceDescricao = QStringLiteral("Instrutor2")};
    return c;
}

const GeradorCodigo &codigos()
{
    // The column is text, so the last key of Instrutor1 is the highest code only while codes are
    // zero-filled to one width: "0010" sorts after "0009", but an unpadded "9" would sort after
    // "0010".
    static const GeradorCodigo g{.tabela = kInstrutor,
                                 .coluna = QStringLiteral("Codigo"),
                                 .indice = QStringLiteral("Instrutor1"),
                                 .largura = 4,
                                 .estrategia = ProximoPor::UltimaChave,
                                 .tentativas = 3,
                                 .naoNumero = SeNaoNumero::Um};
    return g;
}

DbResult<qint64> buscaCodigo(AppContext &ctx)
{
    return codigos().proximo(ctx.database());
}

DbResult<QString> proximoCodigo(AppContext &ctx)
{
    return codigos().proposta(ctx.database());
}

DbResult<std::optional<Row>> buscaInstrutor(AppContext &ctx, const QString &codigo)
{
    return cadastro().buscaChave(ctx, codigo);
}

DbResult<std::optional<Row>> buscaPorNome(AppContext &ctx, const QString &nome)
{
    return cadastro().buscaDescricao(ctx, nome);
}

// Instrutor3 is not declared unique, so several instructors may share a CPF; at most one of them
// comes back.
DbResult<std::optional<Row>> buscaPorCpf(AppContext &ctx, const QString &cpf)
{
    return busca(ctx, kInstrutor, QStringLiteral("Instrutor3"), {cpf});
}

Resultado gravaInstrutor(AppContext &ctx, Row &instrutor, bool novo)
{
    static const QString kCodigo = QStringLiteral("Codigo");
    QString codigo = instrutor.text(kCodigo);
    if (!novo) {
        // A failed read ends the save here. Falling through would treat it like a deleted row and
        // go on to insert.
        auto r = buscaInstrutor(ctx, codigo);
        if (!r.ok())
            return Resultado::falha(r.status);
        if (r.value) {
            const DbStatus st = editaRegistro(ctx, kInstrutor, r.value->regId(), instrutor);
            return st.ok() ? Resultado{} : Resultado::falha(st);
        }
        // Deleted meanwhile: stored again under its code.
    }
    const Resultado r = codigos().insere(ctx.database(), codigo, instrutor);
    // Set even when the insert failed, so the caller's row then carries whatever insere() left in
    // codigo.
    instrutor.set(kCodigo, codigo);
    return r;
}

Resultado excluiInstrutor(AppContext &ctx, const QString &codigo)
{
    return cadastro().exclui(ctx, codigo);
}

QString nomeHorario(AppContext &ctx, const QString &codigo)
{
    // A failed read gives the same empty name as an unknown code.
    auto r = busca(ctx, QStringLiteral("Horario"), QStringLiteral("Horario1"), {codigo});
    return r.ok() && r.value ? r.value->text(QStringLiteral("Nome")) : QString();
}

} // namespace kelmo::instrutores
