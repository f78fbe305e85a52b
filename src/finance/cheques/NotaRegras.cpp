/*
 * Turns note rows into fixed-column text lines and adds up totals by reading the amounts back out
 * of those lines. The selects at the end fetch the columns the line builders need, and the small
 * helpers above format and pad each one. Because the totals are taken from the text, the start
 * positions in somaAberta and somaTodas must match the widths and gaps in linhaAberta and
 * linhaTodas: a change to one side needs the same change in the other.
 */
#include "finance/cheques/NotaRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Listagem.h"
#include <QLocale>

namespace kelmo::notas {

QString esquerda(const QString &texto, int n)
{
    return texto.left(n).leftJustified(n, u' ');
}

QString direita(const QString &texto, int n)
{
    return texto.size() > n ? texto.left(n) : texto.rightJustified(n, u' ');
}

// A text that does not parse counts as zero, so a blank column adds nothing to a sum instead of
// stopping it.
Money leValor(const QString &texto)
{
    return Money::parse(texto.trimmed()).value_or(Money());
}

QString valor(Money m)
{
    return m.format(2);
}

// An invalid date gives an empty text, which esquerda later fills to ten blanks so the columns
// after it keep their place.
static QString data(const Row &r, const QString &campo)
{
    const QDate d = r.date(campo);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

static QString codigo(const Row &r, const QString &campo)
{
    return formataCodigo(r.text(campo).trimmed(), 6);
}

// The amount is fixed at two decimals here, and the line builders calculate from this text, so
// derived columns agree with the figures shown beside them.
static QString coluna(const Row &r, const QString &campo, int n)
{
    return campoNumero(valor(r.money(campo)), n);
}

// The text of the amount column that starts at `inicio` and takes `largura`
// characters, or more when its amount was written wider: up to the next blank.
// `inicio` moves past it, so the columns after a wider amount are found.
static QString colunaLida(const QString &linha, qsizetype &inicio, qsizetype largura)
{
    // The search for a blank starts at the end of the nominal width, so the padding in front of a
    // short amount does not end the column. With a start of 20 and a width of 13 it begins at 33;
    // a 15-character amount moves the end to 35, and the next column is counted from there.
    qsizetype fim = qMin(inicio + largura, linha.size());
    while (fim < linha.size() && linha[fim] != u' ')
        ++fim;
    const QString texto = linha.mid(inicio, fim - inicio);
    inicio = fim;
    return texto;
}

// The paid amount is used but not shown. Valor 1.000,00 with 250,00 paid and 10,50 interest gives
// 750,00 due and a total of 760,50.
QString linhaAberta(const Row &nota)
{
    const QString v = coluna(nota, QStringLiteral("Valor"), 13);
    const QString pago = coluna(nota, QStringLiteral("ValorPago"), 13);
    const QString juros = coluna(nota, QStringLiteral("Juros"), 10);
    const QString devido = campoNumero(valor(leValor(v) - leValor(pago)), 13);
    const QString total = campoNumero(valor(leValor(devido) + leValor(juros)), 13);
    return esquerda(codigo(nota, QStringLiteral("Codigo")), 6) + QStringLiteral("  ")
        + esquerda(data(nota, QStringLiteral("Vencimento")), 10) + QStringLiteral("  ") + devido
        + QStringLiteral("  ") + juros + QStringLiteral("  ") + total + QStringLiteral("    ")
        + esquerda(codigo(nota, QStringLiteral("CodigoVenda")), 6);
}

// Here the paid amount has its own column and the interest is added before it is taken off:
// 1.000,00 plus 10,50 less 250,00 gives 760,50.
QString linhaTodas(const Row &nota)
{
    const QString v = coluna(nota, QStringLiteral("Valor"), 13);
    const QString juros = coluna(nota, QStringLiteral("Juros"), 10);
    const QString pago = coluna(nota, QStringLiteral("ValorPago"), 13);
    const QString atual = campoNumero(valor(leValor(v) + leValor(juros) - leValor(pago)), 13);
    const QString b = nota.text(QStringLiteral("Baixado"));
    return esquerda(codigo(nota, QStringLiteral("Codigo")), 6) + u' '
        + esquerda(codigo(nota, QStringLiteral("CodigoVenda")), 6) + u' '
        + esquerda(data(nota, QStringLiteral("Processamento")), 10) + u' '
        + esquerda(data(nota, QStringLiteral("Vencimento")), 10) + u' ' + v + u' ' + juros + u' ' + pago + u' '
        + atual + QStringLiteral("   ") + direita(b, 1);
}

void Totais::somaAberta(const QString &linha, int sinal)
{
    // The code (6), two blanks, the date (10) and two blanks put the amount due at 20. Each later
    // step of 2 crosses the gap before the next column.
    qsizetype i = 20;
    const Money d = leValor(colunaLida(linha, i, 13));
    i += 2;
    const Money j = leValor(colunaLida(linha, i, 10));
    i += 2;
    const Money t = leValor(colunaLida(linha, i, 13));
    // Zero adds, as a positive sign does; a negative one takes the same three amounts out. The
    // paid sum is not touched, as this line has no such column.
    if (sinal >= 0) {
        valor = valor + d;
        juros = juros + j;
        geral = geral + t;
    } else {
        valor = valor - d;
        juros = juros - j;
        geral = geral - t;
    }
}

void Totais::somaTodas(const QString &linha)
{
    // Two codes of 6, two dates of 10 and a blank after each make 36. Single blanks part the
    // amounts, hence the steps of 1.
    qsizetype i = 36;
    valor = valor + leValor(colunaLida(linha, i, 13));
    ++i;
    juros = juros + leValor(colunaLida(linha, i, 10));
    ++i;
    pago = pago + leValor(colunaLida(linha, i, 13));
    ++i;
    geral = geral + leValor(colunaLida(linha, i, 13));
}

QString textoNotas(int n)
{
    if (n == 0)
        return QStringLiteral("nenhuma nota");
    // The locale is named outright so the thousands dot does not depend on the machine's settings.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(n) + (n == 1 ? QStringLiteral(" nota") : QStringLiteral(" notas"));
}

// These are the columns the line builders read as dates or money, shared by both list selects;
// notasAbertas does not fetch processamento.
static const TypeHints kTipos = {{QStringLiteral("processamento"), ColType::Date},
                                 {QStringLiteral("vencimento"), ColType::Date},
                                 {QStringLiteral("valor"), ColType::Money},
                                 {QStringLiteral("juros"), ColType::Money},
                                 {QStringLiteral("valorpago"), ColType::Money}};

// The code as second sort key fixes the order of notes due on the same day.
DbResult<QList<Row>> notasAbertas(AppContext &ctx, const QString &cliente)
{
    return ctx.database().select(
        QStringLiteral("SELECT Codigo, CodigoVenda, Vencimento, Valor, Juros, ValorPago FROM Nota "
                       "WHERE Cliente = ? AND Baixado = 'N' ORDER BY Vencimento, Codigo"),
        {cliente}, kTipos);
}

// Settled notes are included, so Baixado is fetched for linhaTodas to show the state.
DbResult<QList<Row>> notasDoCliente(AppContext &ctx, const QString &cliente)
{
    return ctx.database().select(
        QStringLiteral("SELECT Codigo, CodigoVenda, Processamento, Vencimento, Valor, Juros, ValorPago, Baixado "
                       "FROM Nota WHERE Cliente = ? ORDER BY CodigoVenda, Vencimento"),
        {cliente}, kTipos);
}

DbResult<std::optional<Row>> buscaNota(AppContext &ctx, const QString &codigo)
{
    return busca(ctx, QStringLiteral("Nota"), QStringLiteral("Nota1"), {codigo});
}

} // namespace kelmo::notas
