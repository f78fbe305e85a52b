/*
 * Turns a payment into a stored receipt and tells the caller how that ended. geraRecibo makes one
 * try: it reads the supplier, then the default company, fills the receipt from both and stores it
 * last, so a missing party leaves no row. geraReciboPerguntando runs that try through gravaDoDono,
 * which can instead find the same receipt already stored, and repeats it while it fails and the
 * user agrees. A missing supplier or company is an ending and not a failure, so it is not retried.
 */
#include "finance/payables/ReciboPagamento.h"
#include "core/AppContext.h"
#include "core/Extenso.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "finance/recibos/ReciboRegras.h"

namespace kelmo::pagar {

const char *const PerguntaRecibo = "Deseja gerar recibo para este pagamento?";
const char *const TituloReciboPagamento = "Recibo de Pagamento de Contas";

QString formulaRecibo(const QString &codigo) { return QStringLiteral("{Recibo.Codigo} = '") + codigo + u'\''; }

ResultadoRecibo geraRecibo(AppContext &ctx, const DadosRecibo &d)
{
    using Fim = ResultadoRecibo::Fim;
    Database &db = ctx.database();
    auto forn = db.table(QStringLiteral("Fornecedores")).seek(QStringLiteral("fornecedor1"), {preenche(d.fornecedor, 5)});
    if (!forn.ok())
        return {Fim::Falhou, {}, forn.status, {}};
    if (!forn.value)
        return {Fim::SemFornecedor, {}, {}, {}};
    const DbResult<QString> padrao = empresaPadrao(ctx);
    if (!padrao.ok())
        return {Fim::Falhou, {}, padrao.status, {}};
    // The payer is the default company: without it no receipt, and the reason.
    const ResultadoRecibo semEmpresa{Fim::SemEmpresa, {}, {}, textoSemEmpresaPadrao(padrao.value)};
    // The same answer serves two cases: no default company chosen, and a chosen code that has no
    // row in Empresa.
    if (padrao.value.isEmpty())
        return semEmpresa;
    auto emp = db.table(QStringLiteral("Empresa")).seek(QStringLiteral("Empresa1"), {padrao.value});
    if (!emp.ok())
        return {Fim::Falhou, {}, emp.status, {}};
    if (!emp.value)
        return semEmpresa;
    const Row &f = *forn.value;
    recibos::Recibo r;
    r.nome = emp.value->text(QStringLiteral("Empresa"));
    r.endereco = emp.value->text(QStringLiteral("endereco"));
    r.valor = d.valor;
    r.extenso = d.valor ? EscreveExtenso(Value(*d.valor)) : QString();
    r.proveniente = d.proveniente;
    r.data = d.data;
    r.nome2 = d.nomeFornecedor;
    r.endereco2 = f.text(QStringLiteral("endereco"));
    r.optcnpj = f.yes(QStringLiteral("optcnpj"));
    // Exactly one of the two flags is set, and the same flag picks the column and the mask of the
    // number printed.
    r.optcpf = !r.optcnpj;
    r.cpfcnpj = r.optcnpj ? FormataMascara(f.value(QStringLiteral("cgc")), 0)
                          : FormataMascara(f.value(QStringLiteral("cpf")), 1);
    const Resultado g = recibos::gravaNovoRecibo(db, r);
    // Not done with a status that is still ok means that the numbers ran out; that case gets a
    // status of its own, so Falhou does not carry an ok one.
    if (!g.feito())
        return {Fim::Falhou, r.codigo, g.status.ok() ? recibos::numerosEsgotados() : g.status, {}};
    return {Fim::Gerado, r.codigo, {}, {}};
}

ResultadoRecibo geraReciboPerguntando(AppContext &ctx, const DadosRecibo &d, QObject *dono)
{
    const QString frase = QStringLiteral("Ocorreu um erro na geração do recibo.");
    // Made once, outside the loop, so each try carries the same key. The title is part of it, so
    // equal amounts paid to one supplier on two titles stay two receipts.
    const RegistroDaGravacao registro{
        .nome = nomeDoRegistro(QStringLiteral("recibo do pagamento"), QString(), d.valor, d.nomeFornecedor),
        .chave = chaveDosCampos({d.titulo, d.fornecedor, d.nomeFornecedor, d.valor ? d.valor->format() : QString(),
                                 d.proveniente, d.data.toString(Qt::ISODate)})};
    for (;;) {
        ResultadoRecibo r;
        // The number a try stored under, kept with a try left not known.
        QString codigo;
        bool rodou = false;
        const Resultado g = gravaDoDono(ctx, dono, std::function<Resultado()>([&] {
                                            // Tells a try that ran and failed from one that
                                            // gravaDoDono did not start; `r` alone would still
                                            // read Gerado, its default.
                                            rodou = true;
                                            r = geraRecibo(ctx, d);
                                            codigo = r.codigo;
                                            return r.falhou() ? Resultado::falha(r.status) : Resultado{};
                                        }),
                                        codigo, registro);
        if (g.jaGravada) {
            // This receipt, found stored: shown under its number, never stored twice.
            ResultadoRecibo feito;
            feito.codigo = codigo;
            feito.jaGravada = true;
            return feito;
        }
        if (!rodou) {
            // The earlier one still not known: nothing stored now.
            r = ResultadoRecibo{};
            r.fim = ResultadoRecibo::Fim::Falhou;
            r.status = g.status;
        }
        // Everything but a failure leaves here, SemFornecedor and SemEmpresa included.
        if (!r.falhou() || !tentaDeNovo(ctx, frase, r.status))
            return r;
    }
}

} // namespace kelmo::pagar
