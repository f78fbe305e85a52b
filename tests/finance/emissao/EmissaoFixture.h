#pragma once
// What the tests of cheque issuing share: the payables' scenario (supplier, account,
// histories, account plan, title 00001), a cheque on that account, more titles, and
// a picture of every table a cheque's save or delete writes; the registers the cheque
// form looks its codes up in and a cheque handed over by the payables.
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

// The bank, agency and company the cheque form looks up, on top of the payables'
// scenario; with the authoriser "004" too when asked.
inline void cadastrosDoCheque(TestContext &t, bool comAutorizador = false)
{
    cenario(t);
    QVERIFY(t.db().table("Banco").insert({{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}}).ok());
    QVERIFY(t.db().table("agencia").insert({{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"},
                                            {"cidade", "Porto Alegre"}}).ok());
    QVERIFY(t.db().table("Empresa").insert({{"codigo", "001"}, {"abreviacao", "KELMO"}}).ok());
    if (comAutorizador)
        QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "004"}, {"nome", "ANA"}}).ok());
}

// The cheque the payables hand over: 10,00 on the account, number 000100.
inline pagar::ChequeHandOver chequeEntregue()
{
    pagar::ChequeHandOver h;
    AccountKey k;
    h.banco = k.banco;
    h.agencia = k.agencia;
    h.conta = k.conta;
    h.cheque = "000100";
    h.valor = Money::fromCents(1000);
    h.data = QDate(2024, 3, 10);
    h.empresa = "001";
    h.grupo = "0300";
    return h;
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
