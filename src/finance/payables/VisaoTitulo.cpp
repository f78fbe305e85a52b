/*
 * Turns a stored payable title into the plain texts and command flags that a payables screen
 * displays, without touching a widget. mostraTitulo reads the title row, fills the header, and
 * derives the state from what has been paid; that state then decides the commands. An open title
 * returns at that point, while a paid or partly paid one goes on to the totals, the last payment
 * and its description lookups. A failed read at any stage yields no view, only the status. The two
 * command builders work without the database.
 */
#include "finance/payables/VisaoTitulo.h"
#include "finance/payables/ExtornoRegras.h"
#include "finance/payables/TituloRegras.h"

namespace kelmo::pagar {

QString formataValor(const std::optional<Money> &m) { return m ? m->format(2, true) : QString(); }
QString formataData(const QDate &d)
{
    // In Qt date formats "MM" is the month and "mm" the minutes, so the case of the letters
    // matters.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("__/__/____");
}

Comandos comandosLimpos()
{
    Comandos c;
    c.gravar = c.gravarVisivel = true;
    c.alterarVisivel = true;
    c.cabecalhoHabilitado = true;
    c.parcelaHabilitada = true;
    c.foco = QStringLiteral("TxtControle");
    return c;
}

// Starts from the commands already in force, so flags not set here, such as baixar and extornar,
// carry over from the state shown before.
Comandos comandosEntrandoPagamento(const Comandos &antes)
{
    Comandos c = antes;
    c.alterar = c.excluir = false;
    c.painelVisivel = c.painelHabilitado = true;
    c.cabecalhoHabilitado = false;
    c.foco = QStringLiteral("TxtPagamento");
    return c;
}

namespace {
// Gives the first column of the first row. A code with no row yields an empty text with the read's
// own status, so callers must test the status to tell a failure from a missing description.
DbResult<QString> nome(Database &db, const QString &sql, const Params &p)
{
    auto r = db.selectOne(sql, p);
    return {r.value ? r.value->textAt(0) : QString(), r.status};
}
} // namespace

DbResult<std::optional<VisaoTitulo>> mostraTitulo(Database &db, const QString &controle)
{
    auto achado = buscaTitulo(db, controle);
    // Both cases return no view; only the status separates a failed read from a title that is not
    // stored.
    if (!achado.ok() || !achado.value)
        return {std::nullopt, achado.status};
    const Row &t = *achado.value;
    VisaoTitulo v;
    v.controle = preenche(t.text(QStringLiteral("Controle")), 5);
    v.empresa = preenche(t.text(QStringLiteral("Empresa")), 3);
    v.descempresa = t.text(QStringLiteral("DescEmpresa"));
    v.documento = t.text(QStringLiteral("Documento"));
    v.tipodoc = t.text(QStringLiteral("TipoDoc"));
    v.desctipodoc = t.text(QStringLiteral("DescTipoDoc"));
    v.fornecedor = preenche(t.text(QStringLiteral("Fornecedor")), 5);
    v.descfornecedor = t.text(QStringLiteral("DescFornecedor"));
    v.grupo = t.text(QStringLiteral("Grupo"));
    v.descgrupo = t.text(QStringLiteral("DescGrupo"));
    v.emissao = formataData(t.date(QStringLiteral("Emissao")));
    v.processamento = formataData(t.date(QStringLiteral("Processamento")));
    // The due date is stored in the column "Data", not in one named after the field.
    v.vencimento = formataData(t.date(QStringLiteral("Data")));
    const auto valor = valorDe(t.value(QStringLiteral("Valor")));
    v.valor = formataValor(valor);
    v.valorAtual = formataValor(valorDe(t.value(QStringLiteral("ValorAtual"))));
    // Must run before valorRestante is copied from valorAtual below, so that the remaining amount
    // gets the same fallback.
    if (v.valorAtual.isEmpty())
        v.valorAtual = v.valor;
    v.autoriza = preenche(t.text(QStringLiteral("Autoriza")), 3);
    v.descautoriza = t.text(QStringLiteral("DescAutoriza"));
    v.observacao = t.text(QStringLiteral("Observacao"));
    v.parcela = preenche(t.text(QStringLiteral("QuantidadeParcelas")), 2);

    const auto pago = valorDe(t.value(QStringLiteral("ValorPago")));
    Comandos &c = v.comandos;
    c.gravar = c.gravarVisivel = false;
    c.parcelaHabilitada = false;
    // The settled mark wins over the amounts. Without it, the presence of a paid amount decides,
    // not its size: 40,00 paid on a title of 100,00 gives Parcial, and no paid amount gives
    // Aberto.
    if (t.text(QStringLiteral("Baixado")) == QLatin1String("S"))
        v.estado = Estado::Pago;
    else
        v.estado = pago ? Estado::Parcial : Estado::Aberto;
    if (v.estado == Estado::Aberto) {
        c.baixar = c.alterar = c.alterarVisivel = c.excluir = true;
        c.cabecalhoHabilitado = true;
        return {v, {}};
    }
    c.baixar = v.estado == Estado::Parcial;
    c.extornar = c.mudarGrupo = true;
    c.painelVisivel = true;
    c.cabecalhoHabilitado = false;
    // The focus follows the enabled command: baixar is off for a paid title, so the focus goes to
    // CmdLimpar instead.
    c.foco = v.estado == Estado::Parcial ? QStringLiteral("CmdBaixar") : QStringLiteral("CmdLimpar");
    v.legendaValorPago = QStringLiteral("Valor Pago....:");

    // The title's totals over every payment.
    const auto juros = valorDe(t.value(QStringLiteral("Juros")));
    const auto desconto = valorDe(t.value(QStringLiteral("Desconto")));
    v.pagamento = formataData(t.date(QStringLiteral("DataPagamento")));
    v.juros = formataValor(juros);
    v.desconto = formataValor(desconto);
    v.valorPago = formataValor(pago);
    // Interest adds and discount subtracts: 100,00 with 5,00 interest and 2,00 discount shows
    // 103,00. The amount already paid plays no part here.
    v.valorTotal = formataValor(ouZero(valor) + ouZero(juros) - ouZero(desconto));
    v.valorRestante = v.valorAtual;

    // The last payment.
    auto ultima = ultimaBaixa(db, v.controle);
    if (!ultima.ok())
        return {std::nullopt, ultima.status};
    if (!ultima.value)
        return {v, {}};
    const Row &b = *ultima.value;
    v.codigoUltimaBaixa = preenche(b.text(QStringLiteral("Codigo")), 6);
    v.emDinheiro = formataValor(valorDe(b.value(QStringLiteral("EmDinheiro"))));
    v.emCheque = formataValor(valorDe(b.value(QStringLiteral("EmCheque"))));
    v.emBanco = formataValor(valorDe(b.value(QStringLiteral("EmBanco"))));
    v.emNota = formataValor(valorDe(b.value(QStringLiteral("EmNota"))));
    v.emOutros = formataValor(valorDe(b.value(QStringLiteral("EmOutros"))));
    v.emNotaVisivel = !v.emNota.isEmpty();
    // Tested on the stored text, before padding, so that a payment without a bank leaves the bank
    // box empty.
    const bool temBanco = !b.text(QStringLiteral("Banco")).isEmpty();
    v.historico = temBanco || !b.text(QStringLiteral("Historico")).isEmpty() ? preenche(b.text(QStringLiteral("Historico")), 3) : QString();
    v.banco = temBanco ? preenche(b.text(QStringLiteral("Banco")), 3) : QString();
    v.agencia = b.text(QStringLiteral("Agencia"));
    v.conta = b.text(QStringLiteral("Conta"));
    v.documentoP = b.text(QStringLiteral("Documento"));
    v.autorizaP = preenche(b.text(QStringLiteral("Autoriza")), 3);
    struct Busca {
        QString *alvo;
        QString sql;
        Params p;
    };
    // The parameters come from the codes prepared above, so this list has to be built after them.
    // Each target points into the local view, which must stay in place until the loop ends.
    const QList<Busca> buscas{
        {&v.deschistorico, QStringLiteral("SELECT descricao FROM Historico WHERE codigo = ?"), {v.historico}},
        {&v.descbanco, QStringLiteral("SELECT abreviacao FROM Banco WHERE codigo = ?"), {v.banco}},
        {&v.descagencia, QStringLiteral("SELECT nome FROM agencia WHERE codigo = ? AND agencia = ?"), {v.banco, v.agencia}},
        {&v.descconta, QStringLiteral("SELECT correntista FROM ContaCorrente WHERE codigo = ? AND agencia = ? AND conta = ?"),
         {v.banco, v.agencia, v.conta}},
        {&v.conciliar,
         QStringLiteral("SELECT conciliacao FROM LancContaCorrente WHERE banco = ? AND agencia = ? AND conta = ? "
                        "AND historico = ? AND documento = ?"),
         {v.banco, v.agencia, v.conta, v.historico, v.documentoP}},
        {&v.descautorizaP, QStringLiteral("SELECT nome FROM Autorizacao WHERE codigo = ?"), {v.autorizaP}}};
    // The lookups run even for empty codes. One failed read drops the whole view, header included,
    // rather than showing it with a description missing.
    for (const Busca &x : buscas) {
        auto r = nome(db, x.sql, x.p);
        if (!r.ok())
            return {std::nullopt, r.status};
        *x.alvo = r.value;
    }
    return {v, {}};
}

} // namespace kelmo::pagar
