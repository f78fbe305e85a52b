#include "core/TableGateway.h"
#include "core/GravacaoDoDono.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include <QObject>
#include <QVariant>

namespace kelmo {

bool abreTabelas(AppContext &ctx, const QStringList &tabelas, int tentativas)
{
    DbStatus st;
    for (int n = 0; n < tentativas; ++n) {
        st = DbStatus();
        for (const QString &t : tabelas) {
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
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    auto atual = t.lockAndRead(regId);
    if (!atual.ok())
        return atual.status;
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
        if (r.desfecho != Desfecho::Falhou || !tentaDeNovo(r.status))
            return r;
    }
}

namespace {

// The number of the owner's save left not known (0: none), kept on the owner so that
// it goes with it.
constexpr const char *PropGravacaoIncerta = "kelmoGravacaoIncerta";
// What that save hands back, as its try left it.
constexpr const char *PropTentado = "kelmoGravacaoIncertaTentado";

} // namespace

QString textoGravacaoConfirmada()
{
    return QStringLiteral("Atenção!!! A gravação anterior deste registro, que não pôde ser confirmada, foi feita: "
                          "ele já está gravado.");
}

Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, QVariant &tentado)
{
    if (!dono)
        return grava(); // a save of no form: nothing is kept
    Database &db = ctx.database();
    if (const quint64 n = dono->property(PropGravacaoIncerta).toULongLong(); n != 0) {
        DbStatus st;
        switch (db.apuraGravacao(n, &st)) {
        case Database::Apurada::Incerta:
            return Resultado::falha(st);
        case Database::Apurada::Gravada: {
            tentado = dono->property(PropTentado);
            dono->setProperty(PropGravacaoIncerta, QVariant());
            dono->setProperty(PropTentado, QVariant());
            msg(ctx, 64, textoGravacaoConfirmada(), true);
            Resultado r;
            r.jaGravada = true;
            return r;
        }
        case Database::Apurada::NaoGravada:
            dono->setProperty(PropGravacaoIncerta, QVariant());
            dono->setProperty(PropTentado, QVariant());
            break;
        }
    }
    // Only a commit of this save is its own (another's may be the one pending).
    const quint64 antes = db.gravacaoPendente();
    const Resultado r = grava();
    const quint64 depois = db.gravacaoPendente();
    if (r.desfecho == Desfecho::Falhou && depois != 0 && depois != antes) {
        dono->setProperty(PropGravacaoIncerta, depois);
        dono->setProperty(PropTentado, tentado);
    }
    return r;
}

Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava)
{
    QVariant nada;
    return gravaDoDono(ctx, dono, grava, nada);
}

std::optional<Resultado> gravaPropriaDoDono(AppContext &ctx, QObject *dono,
                                            const std::function<std::optional<DbStatus>()> &grava)
{
    bool rodou = false;
    const Resultado r = gravaDoDono(ctx, dono, [&] {
        rodou = true;
        const std::optional<DbStatus> f = grava();
        return f ? Resultado::falha(*f) : Resultado{};
    });
    if (rodou)
        return std::nullopt;
    return r;
}

QObject *donoDe(QObject *form, const QString &chave)
{
    if (!form)
        return nullptr;
    const QString nome = QStringLiteral("kelmoDono:") + chave;
    if (QObject *o = form->findChild<QObject *>(nome, Qt::FindDirectChildrenOnly))
        return o;
    auto *o = new QObject(form);
    o->setObjectName(nome);
    return o;
}

Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo)
{
    return repeteGravacao([&] { return gravaDoDono(ctx, dono, grava); }, tentaDeNovo);
}

} // namespace kelmo
