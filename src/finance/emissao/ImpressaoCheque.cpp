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
    r.autorizador = c.cheque.descautoriza;
    r.nomeBanco = c.nomeBanco;
    r.cidadeAgencia = c.cidadeAgencia;
    return r;
}

void imprimeChequeNoFormulario(AppContext &ctx, QWidget *form, const ChequeImpressao &c)
{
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
    static ImprimeCheque gancho = imprimeChequeNoFormulario;
    return gancho;
}

} // namespace kelmo::emissao
