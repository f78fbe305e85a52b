/*
 * Fills a test database with the companies, suppliers, accounts and eight payables that the report
 * tests select from. cenarioCP writes the master rows first and then calls tituloCP for each
 * title, which works out the open amount and the empty payment columns. The tests compare exact
 * title numbers, orders and sums, so a change to any row here changes what they must expect.
 */
#pragma once
// The payables the report tests share. Today is 05/03/2024.
//
//   title  company supplier account  entered  due       value  paid   last payment  state
//   00001  001     00007    0002 1.1    01/03  10/03/24  100    -      -             open
//   00002  001     00012    0003 1.1.01 01/03  20/03/24  200    150    15/03/24      partly paid (open)
//   00003  002     00007    0004 1.10   02/02  28/02/24  300    300    10/03/24      paid
//   00004  001     00012    0005 1.2    05/03  15/04/24  400    400    12/03/24      paid
//   00005  002     00020    0001 1      05/03  25/03/24   50    -      -             open
//   00006  001     00007    0003 1.1.01 01/01  31/01/24   80     80    05/04/24      paid (after March)
//   00007  001     00020    0002 1.1    01/02  05/02/24  500    500    20/02/24      paid (in February)
//   00008  002     00007    0003 1.1.01 01/03  30/03/24  250    250    31/03/24      paid
#include "support/TestContext.h"
#include "data/Money.h"
#include <QTest>

namespace kelmo::test {

// Stores the entry date as both issue and processing date, and the open amount as value less paid:
// 200 with 150 paid leaves 50. The settled mark is passed in, not derived, so the caller must keep
// it in step with the amounts; a partly paid title stays N.
inline void tituloCP(TestContext &t, const char *controle, const char *empresa, const char *fornecedor,
                     const char *grupo, QDate entrada, QDate vencimento, qint64 valor, qint64 pago, QDate pagamento,
                     const char *baixado)
{
    // The document reads NF plus the title number, as in NF00001; roda recognises detail lines by
    // a five-digit number followed by NF.
    Row r{{"Controle", controle}, {"Empresa", empresa}, {"DescEmpresa", ""}, {"Documento", QString("NF") + controle},
          {"TipoDoc", "001"}, {"Fornecedor", fornecedor}, {"DescFornecedor", ""}, {"Grupo", grupo},
          {"Emissao", entrada}, {"Processamento", entrada}, {"Data", vencimento},
          {"Valor", Money::fromUnits(valor)}, {"ValorAtual", Money::fromUnits(valor - pago)},
          {"Baixado", baixado}};
    // Nothing paid is stored as null and not as zero, the same as a missing payment date.
    r.set("ValorPago", pago ? Value(Money::fromUnits(pago)) : Value::null());
    r.set("DataPagamento", pagamento.isValid() ? Value(pagamento) : Value::null());
    auto ins = t.db().table("ContaPagar").insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// A failed check returns from this function only, so the test goes on with the rows written up to
// then.
inline void cenarioCP(TestContext &t)
{
    // The company headings print the short name, as in 001 - MATRIZ.
    Table e = t.db().table("Empresa");
    QVERIFY(e.insert(Row{{"Codigo", "001"}, {"Empresa", "Academia Matriz"}, {"abreviacao", "MATRIZ"}}).ok());
    QVERIFY(e.insert(Row{{"Codigo", "002"}, {"Empresa", "Academia Filial"}, {"abreviacao", "FILIAL"}}).ok());
    Table f = t.db().table("Fornecedores");
    QVERIFY(f.insert(Row{{"codigo", "00007"}, {"fornecedor", "Pesos e Companhia"}, {"fantasia", "PESOS"}}).ok());
    QVERIFY(f.insert(Row{{"codigo", "00012"}, {"fornecedor", "Loja Doze"}, {"fantasia", "LOJA DOZE"}}).ok());
    // This supplier has no trade name: its heading ends after the dash, and FA lists its title
    // first.
    QVERIFY(f.insert(Row{{"codigo", "00020"}, {"fornecedor", "Sem Fantasia"}}).ok());
    Table p = t.db().table("PlanoConta");
    // 1.10 begins with the characters of 1.1 without being under it, which tells a true
    // sub-account rule from a plain prefix match. The last account has an empty number.
    const char *const contas[][3] = {{"0001", "1", "DESPESAS"},  {"0002", "1.1", "PESSOAL"},
                                     {"0003", "1.1.01", "SALARIOS"}, {"0004", "1.10", "OUTRAS"},
                                     {"0005", "1.2", "ALUGUEL"},    {"0006", "", "SEM NUMERO"}};
    for (const auto &c : contas)
        QVERIFY(p.insert(Row{{"Codigo", c[0]}, {"Contabil", c[1]}, {"Descricao", c[2]}, {"Tipo", "D"}}).ok());
    // A default QDate is invalid, which tituloCP turns into a null payment date.
    const QDate nada;
    tituloCP(t, "00001", "001", "00007", "0002", QDate(2024, 3, 1), QDate(2024, 3, 10), 100, 0, nada, "N");
    tituloCP(t, "00002", "001", "00012", "0003", QDate(2024, 3, 1), QDate(2024, 3, 20), 200, 150, QDate(2024, 3, 15), "N");
    tituloCP(t, "00003", "002", "00007", "0004", QDate(2024, 2, 2), QDate(2024, 2, 28), 300, 300, QDate(2024, 3, 10), "S");
    tituloCP(t, "00004", "001", "00012", "0005", QDate(2024, 3, 5), QDate(2024, 4, 15), 400, 400, QDate(2024, 3, 12), "S");
    tituloCP(t, "00005", "002", "00020", "0001", QDate(2024, 3, 5), QDate(2024, 3, 25), 50, 0, nada, "N");
    tituloCP(t, "00006", "001", "00007", "0003", QDate(2024, 1, 1), QDate(2024, 1, 31), 80, 80, QDate(2024, 4, 5), "S");
    tituloCP(t, "00007", "001", "00020", "0002", QDate(2024, 2, 1), QDate(2024, 2, 5), 500, 500, QDate(2024, 2, 20), "S");
    tituloCP(t, "00008", "002", "00007", "0003", QDate(2024, 3, 1), QDate(2024, 3, 30), 250, 250, QDate(2024, 3, 31), "S");
}

} // namespace kelmo::test
