/*
 * Converts a cheque into the form the printing dialogue reads and runs that dialogue, at once with
 * a form or later from stored values. For the later run the cheque is flattened into a map of
 * plain values, registered under one name together with the function that prints it and the one
 * that words the reminder. That run rebuilds the cheque and calls the same replaceable print step,
 * with a null form.
 */
#include "finance/emissao/ImpressaoCheque.h"
#include "finance/emissao/FrmImpChequeA.h"
#include "finance/impcheque/ImpressaoChequeRegras.h"

namespace kelmo::emissao {

impcheque::ChequeImpresso chequeImpresso(const ChequeImpressao &c)
{
    impcheque::ChequeImpresso r;
    r.banco = c.cheque.banco;
    r.agencia = c.cheque.agencia;
    r.conta = c.cheque.conta;
    r.numero = c.cheque.cheque;
    r.valor = c.cheque.valor;
    r.nominal = c.cheque.nominal;
    r.processamento = c.cheque.processamento;
    r.vencimento = c.cheque.vencimento;
    r.observacao = c.cheque.observacao;
    // The authoriser is printed from the description, not from a code.
    r.autorizador = c.cheque.descautoriza;
    r.nomeBanco = c.nomeBanco;
    r.cidadeAgencia = c.cidadeAgencia;
    return r;
}

void imprimeChequeNoFormulario(AppContext &ctx, QWidget *form, const ChequeImpressao &c)
{
    // The cast gives null for a null form as well as for a widget of another class; the dialogue
    // then runs without a given printer and no city is written back.
    auto *f = qobject_cast<FrmImpChequeA *>(form);
    const impcheque::ChequeImpresso cheque = chequeImpresso(c);
    const impcheque::ResultadoImpressao r = f && f->impressora()
        ? impcheque::DialogoImpressaoCheque(ctx, cheque, *f->impressora())
        : impcheque::DialogoImpressaoCheque(ctx, cheque);
    if (f)
        f->CidadeAgencia = r.cidadeAgencia;
}

ImprimeCheque &impressaoCheque()
{
    // Built on the first call and handed out by reference, so assigning to the result replaces the
    // print step for later callers, the stored print included.
    static ImprimeCheque gancho = imprimeChequeNoFormulario;
    return gancho;
}

namespace {

constexpr const char *SeguimentoImpressao = "emissao.impressao";

// The cheque printed, as plain values that survive the workstation's file.
QVariantMap dadosDe(const ChequeImpressao &c)
{
    const Cheque &q = c.cheque;
    // The amount travels as its raw integer in text and the dates as ISO text, such as 2024-03-05,
    // so reading them back involves no rounding or regional format.
    return {{QStringLiteral("banco"), q.banco},
            {QStringLiteral("agencia"), q.agencia},
            {QStringLiteral("conta"), q.conta},
            {QStringLiteral("cheque"), q.cheque},
            {QStringLiteral("valor"), QString::number(q.valor.raw())},
            {QStringLiteral("nominal"), q.nominal},
            {QStringLiteral("processamento"), q.processamento.toString(Qt::ISODate)},
            {QStringLiteral("vencimento"), q.vencimento.toString(Qt::ISODate)},
            {QStringLiteral("observacao"), q.observacao},
            {QStringLiteral("descautoriza"), q.descautoriza},
            {QStringLiteral("nomeBanco"), c.nomeBanco},
            {QStringLiteral("cidadeAgencia"), c.cidadeAgencia}};
}

// The keys must match those of dadosDe letter for letter: a missing one raises no error but gives
// an empty text, a zero amount or an invalid date.
ChequeImpressao chequeDe(const QVariantMap &d)
{
    const auto t = [&d](const char *k) { return d.value(QString::fromLatin1(k)).toString(); };
    ChequeImpressao c;
    c.cheque.banco = t("banco");
    c.cheque.agencia = t("agencia");
    c.cheque.conta = t("conta");
    c.cheque.cheque = t("cheque");
    c.cheque.valor = Money::fromRaw(t("valor").toLongLong());
    c.cheque.nominal = t("nominal");
    c.cheque.processamento = QDate::fromString(t("processamento"), Qt::ISODate);
    c.cheque.vencimento = QDate::fromString(t("vencimento"), Qt::ISODate);
    c.cheque.observacao = t("observacao");
    c.cheque.descautoriza = t("descautoriza");
    c.nomeBanco = t("nomeBanco");
    c.cidadeAgencia = t("cidadeAgencia");
    return c;
}

void imprimeGuardado(AppContext &ctx, const QVariantMap &d)
{
    // An empty print step tests false, and nothing is printed.
    if (const ImprimeCheque &imprime = impressaoCheque())
        imprime(ctx, nullptr, chequeDe(d));
}

QString faltaImpressao(const QVariantMap &d)
{
    return QStringLiteral("O cheque %1 ainda não foi impresso: imprima-o em \"Emissão de Cheques Avulsos\".")
        .arg(d.value(QStringLiteral("cheque")).toString());
}

KELMO_SEGUIMENTO(SeguimentoImpressao, imprimeGuardado, faltaImpressao);

} // namespace

// The values are taken from the cheque at this call, so the result needs neither the form nor the
// cheque afterwards.
Seguimento seguimentoImpressao(const ChequeImpressao &c)
{
    return {QString::fromLatin1(SeguimentoImpressao), dadosDe(c)};
}

} // namespace kelmo::emissao
