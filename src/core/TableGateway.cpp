/*
 * Opens, reads and alters table records for the forms, and asks the user whether a failed save is
 * to be tried again. The two question functions fit as the `tentaDeNovo` of repeteGravacao, which
 * turns their yes or no into another try or the final outcome.
 */
#include "core/TableGateway.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"

namespace kelmo {

bool abreTabelas(AppContext &ctx, const QStringList &tabelas, int tentativas)
{
    DbStatus st;
    for (int n = 0; n < tentativas; ++n) {
        // Starts each round clean, so a table that failed earlier does not spoil a round in which
        // all of them open.
        st = DbStatus();
        for (const QString &t : tabelas) {
            // Reading a first record is what proves the table usable; the first failure ends the
            // round.
            auto r = ctx.database().table(t).first(QString());
            if (!r.ok()) {
                st = r.status;
                break;
            }
        }
        if (st.ok())
            return true;
        TrataErro(ctx, st);
    }
    msg(ctx, 16,
        QStringLiteral("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.") + u'\r' + u'\r'
            + motivoFalha(st),
        true);
    return false;
}

DbResult<std::optional<Row>> busca(AppContext &ctx, const QString &tabela, const QString &indice, const Params &chaves)
{
    return ctx.database().table(tabela).seek(indice, chaves);
}

DbStatus editaRegistro(AppContext &ctx, const QString &tabela, qint64 regId, const Row &campos)
{
    Database &db = ctx.database();
    Table t = db.table(tabela);
    if (!t.exists())
        return DbStatus::error(DbCode::TableMissing, QStringLiteral("no such table: %1").arg(tabela));
    // Lock, read and update share this transaction, and each early return below leaves before the
    // commit.
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    auto atual = t.lockAndRead(regId);
    if (!atual.ok())
        return atual.status;
    // A good status without a row means the record is gone, which is turned into an error so that
    // the caller does not take it for a success.
    if (!atual.value)
        return DbStatus::error(DbCode::RecordDeleted, QStringLiteral("record not found"));
    DbStatus st = t.update(regId, campos);
    if (!st.ok())
        return st;
    return tx.commit();
}

bool tentaGravarDeNovo(AppContext &ctx, const DbStatus &st)
{
    const QString aviso = QStringLiteral("Atenção!!! Ocorreu um erro na gravação deste registro.");
    // The order matters: TrataErro is reached only if the first call answers false, and the
    // question below only if both do, so one failure is not announced twice.
    if (avisaSemNovaTentativa(ctx, aviso, st) || TrataErro(ctx, st))
        return false;
    const QString crlf = QStringLiteral("\r\n");
    return msg(ctx, 20, aviso + crlf + u'\'' + motivoFalha(st) + u'\'' + crlf + QStringLiteral("Deseja tentar a gravação novamento?"))
        == Resp::Yes;
}

bool tentaSalvarDeNovo(AppContext &ctx, const DbStatus &st, const QString &aviso)
{
    const QString cr(u'\r');
    const QString primeira =
        aviso.isEmpty() ? QStringLiteral("Atenção!!! Ocorreu um problema no salvamento deste registro.") : aviso;
    if (avisaSemNovaTentativa(ctx, primeira, st))
        return false;
    return msg(ctx, 52, primeira + cr + cr + motivoFalha(st) + cr + cr + QStringLiteral("Deseja tentar novamente?"))
        == Resp::Yes;
}

Resultado repeteGravacao(const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo)
{
    for (;;) {
        const Resultado r = grava();
        // Only Falhou leads to the question; a refusal by a rule or a missing record returns at
        // once, since repeating the same save is no cure for it.
        if (r.desfecho != Desfecho::Falhou || !tentaDeNovo(r.status))
            return r;
    }
}

} // namespace kelmo
