/*
 * Reads, saves and deletes the system parameters, kept as one record, and looks up the names that
 * go with its codes. le turns the record into texts ready for the boxes; grava turns them back,
 * updating the record if there is one and inserting it otherwise, and after a good save runs
 * InicializaSistema. Database errors are shown to the user here, so callers need not show them
 * again.
 */
#include "sistema/ParametrosRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"

namespace kelmo::ParametrosRegras {

namespace {
const QString kTabela = QStringLiteral("Parametros");
const QString kIndice = QStringLiteral("Parametros1");

// No value can mean an empty table or a failed read; st tells which and must be looked at first.
std::optional<Row> primeiro(AppContext &ctx, DbStatus &st)
{
    auto r = ctx.database().table(kTabela).first(kIndice);
    st = r.status;
    return r.ok() ? r.value : std::nullopt;
}

// Gives no value for an empty code, a code not found or a failed read; of these only the failure
// shows a message. The code is trimmed and formatted to the key's width before the seek.
std::optional<QString> nome(AppContext &ctx, const QString &tabela, const QString &indice, const QString &campo,
                            const QString &codigo, int largura)
{
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    auto r = ctx.database().table(tabela).seek(indice, {formataCodigo(codigo.trimmed(), largura)});
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        return std::nullopt;
    }
    if (!r.value)
        return std::nullopt;
    return r.value->text(campo);
}
}

// Text that ehNumero rejects becomes empty; formataJuros follows the same rule with two decimals.
QString formataDias(const QString &texto)
{
    return ehNumero(texto) ? FormataValor(Value(texto), QStringLiteral("##0")) : QString();
}

QString formataJuros(const QString &texto)
{
    return ehNumero(texto) ? FormataValor(Value(texto), QStringLiteral("##0.00")) : QString();
}

// No value with *erro false means there is no record yet; with *erro true the read failed and the
// message has already been shown.
std::optional<DadosParametros> le(AppContext &ctx, bool *erro)
{
    DbStatus st;
    std::optional<Row> r = primeiro(ctx, st);
    if (erro)
        *erro = !st.ok();
    if (!st.ok()) {
        mostraErro(ctx, st);
        return std::nullopt;
    }
    if (!r)
        return std::nullopt;
    DadosParametros d;
    d.titulo = r->text(QStringLiteral("Titulo"));
    d.padrao = r->yes(QStringLiteral("Padrao"));
    d.usaDefault = r->yes(QStringLiteral("Default"));
    // Null stays an empty box rather than becoming 0; grava goes the other way and stores null
    // when the box holds no number.
    const Value dias = r->value(QStringLiteral("DiasBloqueio"));
    d.diasBloqueio = dias.isNullOrEmpty() ? QString() : FormataValor(dias, QStringLiteral("##0"));
    d.juros = formataJuros(r->text(QStringLiteral("Juros")));
    const QDate data = r->date(QStringLiteral("DataAtualizacao"));
    d.dataAtualizacao = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    d.localPagamento = r->text(QStringLiteral("LocalPagamento"));
    d.instrucoes = r->text(QStringLiteral("Instrucoes"));
    const QString empresa = r->text(QStringLiteral("EmpresaPadrao")).trimmed();
    // The widths here, 3 and below 6, are those nomeEmpresa and nomeHorario seek with, so both
    // codes can be looked up as they are.
    d.empresaPadrao = empresa.isEmpty() ? QString() : formataCodigo(empresa, 3);
    const QString horario = r->text(QStringLiteral("HorarioPadrao")).trimmed();
    d.horarioPadrao = horario.isEmpty() ? QString() : formataCodigo(horario, 6);
    return d;
}

DbStatus grava(AppContext &ctx, const DadosParametros &d, QObject *dono, TipoGravacao tipo)
{
    Database &db = ctx.database();
    // There is one record: what tells one save from another is what the boxes hold.
    const Resultado r = gravaDoDono(
        ctx, dono,
        [&] {
            // st runs through every step: transaction opened, record read, row written, commit.
            // Each step is taken only while st is good, so a failure skips the rest, commit
            // included, and its status is the one reported.
            DbStatus st;
            {
                Transaction tx(db);
                st = tx.status();
                std::optional<Row> atual;
                if (st.ok())
                    atual = primeiro(ctx, st);
                if (st.ok()) {
                    Row campos{{QStringLiteral("Titulo"), d.titulo},
                               {QStringLiteral("Padrao"), d.padrao},
                               {QStringLiteral("Default"), d.usaDefault},
                               {QStringLiteral("DiasBloqueio"),
                                ehNumero(d.diasBloqueio) ? Value(Value(d.diasBloqueio).toInt()) : Value::null()},
                               {QStringLiteral("Juros"), d.juros},
                               {QStringLiteral("LocalPagamento"), d.localPagamento},
                               {QStringLiteral("Instrucoes"), d.instrucoes},
                               {QStringLiteral("EmpresaPadrao"), d.empresaPadrao},
                               {QStringLiteral("HorarioPadrao"), d.horarioPadrao}};
                    // The date of the first save stays: no interest update ever advances it.
                    if (!atual || atual->value(QStringLiteral("DataAtualizacao")).isNullOrEmpty())
                        campos.set(QStringLiteral("DataAtualizacao"), ctx.today());
                    if (atual)
                        st = db.table(kTabela).update(atual->regId(), campos);
                    else
                        st = db.table(kTabela).insert(campos).status;
                }
                if (st.ok())
                    st = tx.commit();
            }
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = QStringLiteral("parâmetros do sistema"), .chave = {}, .tipo = tipo});
    // Stored now or by the earlier save found stored: the new title comes into force.
    DbStatus st = r.status;
    // From here st may be the status of InicializaSistema: a failure then means the parameters
    // were stored but the initialisation after them failed.
    if (r.feito())
        st = InicializaSistema(ctx);
    if (!st.ok())
        mostraErro(ctx, st);
    return st;
}

DbStatus exclui(AppContext &ctx)
{
    // With no WHERE the whole table is emptied. le then finds no record, and the next grava
    // inserts one with a new DataAtualizacao. Unlike grava, this does not run InicializaSistema.
    auto r = ctx.database().exec(QStringLiteral("DELETE FROM Parametros"));
    if (!r.ok())
        mostraErro(ctx, r.status);
    return r.status;
}

std::optional<QString> nomeEmpresa(AppContext &ctx, const QString &codigo)
{
    return nome(ctx, QStringLiteral("Empresa"), QStringLiteral("Empresa1"), QStringLiteral("Empresa"), codigo, 3);
}

std::optional<QString> nomeHorario(AppContext &ctx, const QString &codigo)
{
    return nome(ctx, QStringLiteral("Horario"), QStringLiteral("Horario1"), QStringLiteral("Nome"), codigo, 6);
}

} // namespace kelmo::ParametrosRegras
