#include "finance/payables/ParcelasRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"

namespace kelmo::pagar {

const char *const TextoSemDias =
    "Atenção!!! Informe a quantidade de dias entre as parcelas antes de gerar o parcelamento.";

std::optional<QString> recusaPlano(const PedidoParcelas &p)
{
    bool ok = false;
    p.dias.trimmed().toInt(&ok);
    if (!ok)
        return QString::fromUtf8(TextoSemDias);
    return std::nullopt;
}

QList<LinhaParcela> montaParcelas(const PedidoParcelas &p)
{
    QList<LinhaParcela> out;
    const int dias = p.dias.trimmed().toInt();
    QDate d = p.cabecalho.vencimento;
    const QString valor = p.cabecalho.valor ? p.cabecalho.valor->format(2, true) : QString();
    for (int i = 1; i <= std::min(p.numero, MaximoParcelas); ++i) {
        if (i > 1)
            d = d.addDays(dias);
        out << LinhaParcela{valor, d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString()};
    }
    return out;
}

QString documentoParcela(const QString &documento, int i)
{
    return documento.left(7) + u'/' + QString::number(i);
}

std::optional<RecusaParcela> finalizaParcelamento(const QList<LinhaParcela> &linhas)
{
    for (int i = 0; i < linhas.size(); ++i) {
        const QString n = QString::number(i + 1);
        const auto v = Money::parse(linhas[i].valor);
        if (!v)
            return RecusaParcela{i + 1, true, false,
                                 QStringLiteral("Atenção!!! Você deve digitar um valor válido para a ") + n
                                     + QStringLiteral("ª parcela.")};
        if (*v <= Money())
            return RecusaParcela{i + 1, true, true,
                                 QStringLiteral("Atenção!!! Você deve digitar um valor maior que zero para a ") + n
                                     + QStringLiteral("ª parcela.")};
        if (!lerData(linhas[i].vencimento).isValid())
            return RecusaParcela{i + 1, false, false,
                                 QStringLiteral("Atenção!!! Você deve digitar uma data válida para a ") + n
                                     + QStringLiteral("ª parcela.")};
    }
    return std::nullopt;
}

QList<Parcela> parcelasDe(const QList<LinhaParcela> &linhas)
{
    QList<Parcela> out;
    for (const LinhaParcela &l : linhas)
        out << Parcela{Money::parse(l.valor).value_or(Money()), lerData(l.vencimento)};
    return out;
}

Gravacao geraParcelas(AppContext &ctx, const Titulo &cabecalho, const QList<Parcela> &parcelas,
                      const InjetaFalha &falha)
{
    Database &db = ctx.database();
    auto falhou = [](const DbStatus &st) { return Gravacao{Gravacao::Fim::Falhou, st}; };
    Transaction tx(db);
    if (!tx.ok())
        return falhou(tx.status());
    for (int i = 0; i < parcelas.size(); ++i) {
        Titulo t = cabecalho;
        t.documento = documentoParcela(cabecalho.documento, i + 1);
        t.valor = parcelas[i].valor;
        t.vencimento = parcelas[i].vencimento;
        QString numero;
        DbStatus st = insereNumerado(db, QStringLiteral("ContaPagar"), QStringLiteral("ContaPagar1"),
                                     QStringLiteral("Controle"), 5, [&] { return novoControle(db); }, linhaDe(t),
                                     numero);
        if (!st.ok())
            return falhou(st);
        if (DbStatus f = passo(falha, QString::number(i + 1).toLatin1().constData()); !f.ok())
            return falhou(f);
    }
    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(st);
    return {};
}

Gravacao geraParcelasPerguntando(AppContext &ctx, const Titulo &cabecalho, const QList<Parcela> &parcelas,
                                 const InjetaFalha &falha)
{
    return repete<Gravacao>(ctx, QStringLiteral("Ocorreu um erro na gravação de uma conta a pagar."),
                            [&] { return geraParcelas(ctx, cabecalho, parcelas, falha); });
}

} // namespace kelmo::pagar
