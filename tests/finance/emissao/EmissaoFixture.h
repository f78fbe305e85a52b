#pragma once
// What the tests of cheque issuing share: the payables' scenario (supplier, account,
// histories, account plan, title 00001), a cheque on that account, more titles, and
// a picture of every table a cheque's save or delete writes.
#include "finance/emissao/EmissaoRegras.h"
#include "finance/payables/PagarFixture.h"

namespace kelmo::test {

inline emissao::Cheque chequePadrao(const QString &numero = "000100", qint64 centavos = 10000)
{
    emissao::Cheque c;
    AccountKey k;
    c.banco = "1";
    c.descbanco = "BB";
    c.agencia = k.agencia;
    c.descagencia = "CENTRO";
    c.conta = k.conta;
    c.correntista = "ACADEMIA KELMO";
    c.cheque = numero;
    c.vencimento = QDate(2024, 3, 10);
    c.processamento = QDate(2024, 3, 5);
    c.valor = Money::fromCents(centavos);
    c.empresa = "001";
    c.descempresa = "KELMO";
    c.grupo = "0300";
    c.descgrupo = "DESPESAS";
    c.autoriza = "004";
    c.descautoriza = "ANA";
    c.nominal = "Pesos e Companhia Ltda";
    c.observacao = "pagamento de halteres";
    return c;
}

inline emissao::ChaveCheque chaveCheque(const QString &numero = "000100")
{
    AccountKey k;
    return {k.banco, k.agencia, k.conta, numero};
}

// Another open title of the supplier.
inline void outroTitulo(TestContext &t, const QString &controle, qint64 centavos)
{
    pagar::Titulo ti = tituloPadrao(centavos);
    ti.controle = controle;
    ti.documento = "NF" + controle;
    QVERIFY(pagar::gravaTitulo(t.ctx, ti, true).feito());
}

// Every row of the tables the save or the delete of a cheque writes, as text.
inline QString retratoEmissao(Database &db)
{
    QString out = retratoPagar(db);
    auto rows = db.table("ContaSelecionada").rows(QString());
    if (!rows.ok())
        qFatal("table not readable: %s", qPrintable(rows.status.text()));
    for (const Row &r : std::as_const(rows.value))
        out += "\nContaSelecionada: " + r.text("Estacao") + "/" + r.text("controle");
    return out;
}

} // namespace kelmo::test
