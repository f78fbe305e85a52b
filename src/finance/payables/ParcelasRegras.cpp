/*
 * Builds an installment plan, checks what is typed into its rows and stores it as one payable
 * title per installment. recusaPlano guards the day count, montaParcelas proposes the rows as
 * text, and the box functions judge keys and finished entries. finalizaParcelamento must pass
 * before parcelasDe turns the text into amounts and dates. geraParcelas then writes them all in
 * one transaction, which geraParcelasPerguntando repeats as a whole when the user agrees to try
 * again.
 */
#include "finance/payables/ParcelasRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Validacoes.h"

namespace kelmo::pagar {

const char *const TextoSemDias =
    "Atenção!!! Informe a quantidade de dias entre as parcelas antes de gerar o parcelamento.";

std::optional<QString> recusaPlano(const PedidoParcelas &p)
{
    // Just a text that is no whole number is refused. "0" passes and puts all the installments on
    // the same due date.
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
    // Days are added to the previous date, not whole months: 31/01/2024 with 30 days is followed
    // by 01/03/2024 and 31/03/2024. The count is capped at MaximoParcelas, and a count of zero
    // gives no rows. An invalid first date stays invalid through addDays, so the due dates come
    // out empty.
    for (int i = 1; i <= std::min(p.numero, MaximoParcelas); ++i) {
        if (i > 1)
            d = d.addDays(dias);
        out << LinhaParcela{valor, d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString()};
    }
    return out;
}

QString documentoParcela(const QString &documento, int i)
{
    // Seven characters, the slash and up to two digits fill the ten of the Documento column:
    // "1234567890" becomes "1234567/12" for installment 12.
    return documento.left(7) + u'/' + QString::number(i);
}

const char *const TextoValorInvalido =
    "Atenção!!! Esta valor não é válido. Digite um valor diferente de vazio e maior que zero.";

TeclaValor teclaValor(QChar c, const QString &texto, const QString &selecionado)
{
    if (c >= u'0' && c <= u'9')
        return TeclaValor::Entra;
    if (c == u'.' || c == u',') {
        // The comma the text holds apart from what the key replaces.
        const bool temVirgula = texto.count(u',') > selecionado.count(u',');
        // With "12,5" in the box and ",5" selected, the counts are 1 and 1 and the new comma is
        // accepted, since it replaces the old one. With nothing selected they are 1 and 0 and the
        // key is dropped.
        return temVirgula ? TeclaValor::Descarta : TeclaValor::Virgula;
    }
    return TeclaValor::Descarta;
}

bool valorApagaAoMudar(const QString &texto)
{
    // The lone comma is spared so that a value can be started with its decimals.
    return !texto.isEmpty() && texto != u"," && !ehNumero(texto);
}

namespace {
// The text as "##,##0.00", or nothing when it is not a number.
std::optional<QString> formata(const QString &texto)
{
    const auto v = Money::parse(texto);
    if (!v)
        return std::nullopt;
    return v->format(2, true);
}
} // namespace

bool valorSegueComEnter(const QString &texto)
{
    // The comparison is with the exact text "0,00"; a zero written another way is left to
    // valorAoSair.
    return ehNumero(texto) && texto != u"0,00";
}

std::optional<QString> valorAoSair(const QString &texto)
{
    // An empty string is an accepted result here, while nullopt means refused, so callers must
    // test the optional and not the text.
    if (texto.isEmpty())
        return QString();
    const auto f = formata(texto);
    // Zero is tested after formatting, so "0" and "0,0" are refused just like "0,00".
    if (!f || *f == u"0,00")
        return std::nullopt;
    return f;
}

QString vencimentoComEnter(const QString &texto, const QDate &hoje)
{
    if (texto == u"__/__/____")
        return hoje.toString(QStringLiteral("dd/MM/yyyy"));
    return texto;
}

bool vencimentoAoSair(QString &texto)
{
    if (texto.isEmpty() || texto == u"__/__/____")
        return true;
    // The mask leaves "05/03/24__" when two year digits are typed. Its first eight characters are
    // read alone and the text becomes "05/03/2024", which the common check below then accepts.
    if (texto.mid(8, 2) == u"__") {
        if (const QDate d = lerData(texto.left(8)); d.isValid())
            texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    const QDate d = lerData(texto);
    if (!d.isValid())
        return false;
    texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

std::optional<RecusaParcela> finalizaParcelamento(const QList<LinhaParcela> &linhas)
{
    // Rows are checked in order, the value before the date, and the first failure ends the check.
    // A row with both boxes wrong is therefore reported for its value, and its date comes up on
    // the next attempt.
    for (int i = 0; i < linhas.size(); ++i) {
        const QString n = QString::number(i + 1);
        const auto v = Money::parse(linhas[i].valor);
        if (!v)
            return RecusaParcela{i + 1, true, false,
                                 QStringLiteral("Atenção!!! Você deve digitar um valor válido para a ") + n
                                     + QStringLiteral("ª parcela.")};
        // This also catches negative amounts, which valorAoSair lets through. Unlike the
        // unreadable value above, it asks for the box to be emptied.
        if (*v <= Money())
            return RecusaParcela{i + 1, true, true,
                                 QStringLiteral("Atenção!!! Você deve digitar um valor maior que zero para a ") + n
                                     + QStringLiteral("ª parcela.")};
        if (!dataInteira(linhas[i].vencimento))
            return RecusaParcela{i + 1, false, false,
                                 QStringLiteral("Atenção!!! Você deve digitar uma data válida para a ") + n
                                     + QStringLiteral("ª parcela.")};
    }
    return std::nullopt;
}

QList<Parcela> parcelasDe(const QList<LinhaParcela> &linhas)
{
    QList<Parcela> out;
    // A value that cannot be read would silently become zero here, which is why the rows must have
    // passed finalizaParcelamento.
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
        // The number is drawn inside the open transaction and tried in a savepoint, so a clash
        // with another workstation repeats this one insert and keeps the installments already
        // written. `numero` is filled by the call but not reported back.
        DbStatus st = insereNumerado(db, QStringLiteral("ContaPagar"), QStringLiteral("ContaPagar1"),
                                     QStringLiteral("Controle"), 5, [&] { return novoControle(db); }, linhaDe(t),
                                     numero);
        if (!st.ok())
            return falhou(st);
        // The step is named by the installment's number, so a test can make the save fail after,
        // say, the second one and check that none remain.
        if (DbStatus f = passo(falha, QString::number(i + 1).toLatin1().constData()); !f.ok())
            return falhou(f);
    }
    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(st);
    return {};
}

RegistroDaGravacao registroDoPlano(const Titulo &cabecalho, const QList<Parcela> &parcelas)
{
    // Once a sum does not fit, the total stays empty for the remaining installments. Three of
    // 2.850,00 give 8.550,00.
    std::optional<Money> total = Money();
    QStringList campos{cabecalho.empresa, cabecalho.documento, cabecalho.tipodoc, cabecalho.fornecedor,
                       cabecalho.grupo, cabecalho.emissao.toString(Qt::ISODate),
                       cabecalho.processamento.toString(Qt::ISODate), cabecalho.autoriza, cabecalho.observacao};
    for (const Parcela &p : parcelas) {
        // A total that does not fit is left out of the name, never cut.
        total = total ? total->plus(p.valor) : std::nullopt;
        // Value and date of each installment go into the key's fields, so a plan with one changed
        // date is described by different fields.
        campos << p.valor.format() << p.vencimento.toString(Qt::ISODate);
    }
    const auto n = int(parcelas.size());
    const QString primeira = documentoParcela(cabecalho.documento, 1);
    const QString quais = n == 1
        ? QStringLiteral("do documento %1 em uma parcela (%2)").arg(cabecalho.documento, primeira)
        : QStringLiteral("do documento %1 em %2 parcelas (%3 a %4)")
              .arg(cabecalho.documento, QString::number(n), primeira, documentoParcela(cabecalho.documento, n));
    return {.nome = nomeDoRegistro(QStringLiteral("conta a pagar"), quais, total, cabecalho.descfornecedor),
            .chave = chaveDosCampos(campos)};
}

Gravacao geraParcelasPerguntando(AppContext &ctx, const Titulo &cabecalho, const QList<Parcela> &parcelas,
                                 const InjetaFalha &falha, QObject *dono)
{
    // The record is built once and serves all tries. Each try runs geraParcelas afresh, with a new
    // transaction and newly drawn numbers.
    return repete<Gravacao>(ctx, QStringLiteral("Ocorreu um erro na gravação de uma conta a pagar."),
                            [&] { return geraParcelas(ctx, cabecalho, parcelas, falha); }, dono,
                            registroDoPlano(cabecalho, parcelas));
}

} // namespace kelmo::pagar
