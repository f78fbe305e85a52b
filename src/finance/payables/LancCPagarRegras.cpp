/*
 * Deletes a payable title together with its supplier-card rows, and moves a stored title to
 * another account. Both start from buscaTitulo, whose row supplies the record id for the write.
 * The delete decides on a second read made under lock and ends in one of the four outcomes of
 * Exclusao, which mensagem turns into the user's text. The account change is a single update that
 * opens no transaction here.
 */
#include "finance/payables/LancCPagarRegras.h"
#include "core/AppContext.h"
#include "finance/payables/TituloRegras.h"

namespace kelmo::pagar {

const char *const TextoExclusaoNaoAberto =
    "Atenção!!! Este lançamento recebeu um pagamento em outra estação e não pode ser excluído.";
const char *const TextoTituloNaoEncontrado = "Atenção!!! Este lançamento não existe mais no contas a pagar.";

QString Exclusao::mensagem() const
{
    switch (fim) {
    case Fim::NaoAberto:
        return QString::fromUtf8(TextoExclusaoNaoAberto);
    case Fim::NaoEncontrado:
        return QString::fromUtf8(TextoTituloNaoEncontrado);
    default:
        return QString();
    }
}

Exclusao excluiTitulo(AppContext &ctx, const QString &controle, const InjetaFalha &falha)
{
    Database &db = ctx.database();
    auto falhou = [](const DbStatus &st) { return Exclusao{Exclusao::Fim::Falhou, st}; };
    Transaction tx(db);
    if (!tx.ok())
        return falhou(tx.status());
    auto achado = buscaTitulo(db, controle);
    if (!achado.ok())
        return falhou(achado.status);
    if (!achado.value)
        return {Exclusao::Fim::NaoEncontrado, {}};
    // The search above took no lock, so a payment could land between the two reads. From here on
    // the decision rests on `preso`; `achado` serves just for the record id.
    auto preso = db.table(QStringLiteral("ContaPagar")).lockAndRead(achado.value->regId());
    if (!preso.ok())
        return falhou(preso.status);
    if (!preso.value)
        return {Exclusao::Fim::NaoEncontrado, {}};
    // A partly paid title still has Baixado "N", so ValorPago is tested too. The test is for
    // presence, not size: a stored 0,00 also refuses the delete.
    if (preso.value->text(QStringLiteral("Baixado")) != QLatin1String("N")
        || valorDe(preso.value->value(QStringLiteral("ValorPago"))))
        return {Exclusao::Fim::NaoAberto, {}};
    if (DbStatus st = db.table(QStringLiteral("ContaPagar")).remove(preso.value->regId()); !st.ok())
        return falhou(st);
    if (DbStatus st = passo(falha, "titulo"); !st.ok())
        return falhou(st);
    // CodigoVenda of the card holds the title's number as five digits, so "12" has to be looked up
    // as "00012".
    auto fichas = db.table(QStringLiteral("LancFornecedor"))
                      .rows(QStringLiteral("LancFornecedor7"), {preenche(controle, 5)});
    if (!fichas.ok())
        return falhou(fichas.status);
    for (const Row &r : std::as_const(fichas.value))
        if (DbStatus st = db.table(QStringLiteral("LancFornecedor")).remove(r.regId()); !st.ok())
            return falhou(st);
    if (DbStatus st = passo(falha, "ficha"); !st.ok())
        return falhou(st);
    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(st);
    return {};
}

DbResult<bool> mudaGrupo(Database &db, const QString &controle, const QString &grupo, const QString &descgrupo,
                         const QString &observacao)
{
    auto achado = buscaTitulo(db, controle);
    if (!achado.ok())
        return {false, achado.status};
    if (!achado.value)
        return {false, {}};
    DbStatus st = db.table(QStringLiteral("ContaPagar"))
                      .update(achado.value->regId(), Row{{QStringLiteral("Grupo"), preenche(grupo, 4)},
                                                         {QStringLiteral("DescGrupo"), descgrupo},
                                                         {QStringLiteral("Observacao"), observacao}});
    // `value` is false both for a missing title and for a failed update; `status` tells them
    // apart.
    return {st.ok(), st};
}

} // namespace kelmo::pagar
