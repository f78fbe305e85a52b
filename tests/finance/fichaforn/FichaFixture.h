/*
 * Each helper writes one row straight into the database of the given TestContext, and historicos
 * registers three histories through tipoHistorico. An entry names its history by code only, so the
 * side of its amount depends on the registered type. A failed QVERIFY marks the test failed but
 * returns only from the helper.
 */
#pragma once
// What the tests of the supplier ledger card share: suppliers, the histories that
// give the entries their side, card entries and payable titles.
#include "data/Money.h"
#include "support/TestContext.h"
#include <QDate>
#include <QTest>

namespace kelmo::test {

inline void fornecedor(TestContext &t, const QString &codigo, const QString &fantasia)
{
    // The code ends the "fornecedor" text, so suppliers sharing a trade name still differ there:
    // "RAZAO ALFA PAPELARIA00012" and "RAZAO ALFA PAPELARIA00020".
    QVERIFY(t.db().table("Fornecedores").insert({{"codigo", codigo}, {"fornecedor", "RAZAO " + fantasia + codigo},
                                                 {"fantasia", fantasia}}).ok());
}

inline void tipoHistorico(TestContext &t, const QString &codigo, const QString &tipo)
{
    QVERIFY(t.db().table("Historico").insert({{"codigo", codigo}, {"descricao", "H" + codigo}, {"tipo", tipo}}).ok());
}

// "020" a credit, "021" a debit, "030" of type "d" (a credit too); "099" is not registered.
inline void historicos(TestContext &t)
{
    tipoHistorico(t, "020", "C");
    tipoHistorico(t, "021", "D");
    tipoHistorico(t, "030", "d");
}

// Tests fill this by position, so keep the field order and add new fields last, with a default.
struct Lanc {
    QString codigo2;
    QDate data;
    QString historico;
    QString descricao;
    // Cents, 3050 being 30,50; nullopt stores a null amount.
    std::optional<qint64> centavos;
    QString nota = {};
    QString venda = {};
    // The supplier's code, despite the name.
    QString cliente = "00007";
    QString codigo = {};
};

inline void lanca(TestContext &t, const Lanc &l)
{
    Row r{{"Codigo2", l.codigo2}, {"Cliente", l.cliente}, {"DescCliente", "LOJA"},
          {"Processamento", l.data.isValid() ? Value(l.data) : Value::null()},
          {"Historico", l.historico}, {"DescHistorico", l.descricao},
          {"Valor", l.centavos ? Value(Money::fromCents(*l.centavos)) : Value::null()},
          {"CodigoVenda", l.venda}, {"Observacoes", l.nota}, {"Codigo", l.codigo}};
    auto ins = t.db().table("LancFornecedor").insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// Amounts are Values so that a test can pass null or fractions of a cent.
inline void titulo(TestContext &t, const QString &controle, const QString &forn, const QString &documento,
                   const QDate &venc, const char *baixado, const Value &valor, const Value &pago, const Value &atual,
                   const QDate &pagamento = {})
{
    auto ins = t.db().table("ContaPagar").insert(
        {{"Controle", controle}, {"Documento", documento}, {"Fornecedor", forn}, {"DescFornecedor", "LOJA"},
         {"Data", venc}, {"Baixado", baixado}, {"Valor", valor}, {"ValorPago", pago}, {"ValorAtual", atual},
         {"DataPagamento", pagamento.isValid() ? Value(pagamento) : Value::null()}});
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// Takes cents: reais(12345) is 123,45.
inline Value reais(qint64 centavos) { return Value(Money::fromCents(centavos)); }

} // namespace kelmo::test
