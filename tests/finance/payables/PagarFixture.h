/*
 * Builds the state the payables tests start from and reads it back afterwards. `cenario` must run
 * first, because the titles, payments and bank parts made by the other helpers name the codes it
 * stores. A test then takes `pagamento`, adds one or more means of payment to it and hands it to
 * the rules under test. Comparing `retratoPagar` before and after a call shows whether the call
 * wrote anything.
 */
#pragma once
// What the tests of the payables share: a supplier, an account and the histories
// a payment posts under, a stored title, received cheques chosen on this
// workstation, and a picture of every table a payment or reversal writes.
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/ledger/LedgerFixture.h"
#include "finance/payables/BaixaRegras.h"
#include "finance/payables/TituloRegras.h"
#include "support/TestContext.h"
#include <QTest>

namespace kelmo::test {

// Amounts are in cents, so the default 50000 is 500,00. The supplier and group codes are those
// `cenario` stores. The note "compra de halteres" is looked for later on the supplier's card and
// in the bank entry.
inline pagar::Titulo tituloPadrao(qint64 centavos = 50000)
{
    pagar::Titulo t;
    t.controle = "00001";
    t.empresa = "001";
    t.descempresa = "KELMO";
    t.documento = "NF77";
    t.tipodoc = "001";
    t.desctipodoc = "NOTA";
    t.fornecedor = "00007";
    t.descfornecedor = "PESOS & CIA";
    t.grupo = "0300";
    t.descgrupo = "DESPESAS";
    t.emissao = QDate(2024, 3, 1);
    t.processamento = QDate(2024, 3, 1);
    t.vencimento = QDate(2024, 4, 1);
    t.valor = Money::fromCents(centavos);
    t.autoriza = "003";
    t.descautoriza = "CARLOS";
    t.observacao = "compra de halteres";
    return t;
}

// Supplier 00007, the account of AccountKey, histories 001, 002, 019, 031, 020 and
// 021, the account 0300, and title 00001 of 500,00.
inline void cenario(TestContext &t, qint64 centavos = 50000)
{
    QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00007"}, {"fornecedor", "Pesos e Companhia Ltda"},
                                                 {"fantasia", "PESOS & CIA"}}).ok());
    conta(t, AccountKey{}, reais(100000), reais(100000));
    historico(t, "001", "D", "CHEQUE");
    historico(t, "002", "D", "DEBITO");
    historico(t, "019", "D", "OUTROS PAGAMENTOS");
    historico(t, "031", "D", "CHEQUE AVULSO");
    QVERIFY(t.db().table("PlanoConta").insert({{"Codigo", "0300"}, {"Descricao", "DESPESAS"}, {"Tipo", "D"}}).ok());
    pagar::Titulo ti = tituloPadrao(centavos);
    // Storing the title also writes its own row on the supplier's card, history 020. That is why
    // the tests find two card rows after one payment and one after its reversal.
    QVERIFY(pagar::gravaTitulo(t.ctx, ti, true).feito());
}

// A received cheque, open, of that number and amount.
inline cheques::ChaveCheque chequeRecebido(TestContext &t, const QString &numero, qint64 centavos)
{
    // Bank, branch and account are fixed, so cheques differ by number alone and a test with two of
    // them must give two numbers.
    cheques::ChaveCheque k{"341", "0001", "12345", numero};
    auto ins = t.db().table("ChequeC").insert({{"codigo", k.codigo}, {"Agencia", k.agencia}, {"conta", k.conta},
                                              {"cheque", k.cheque}, {"valor", Money::fromCents(centavos)},
                                              {"vencimento", QDate(2024, 4, 1)}, {"baixado", "N"},
                                              {"Destino", ""}, {"BaixaCP", ""}});
    // QVERIFY returns without a value, which a function that returns a key cannot do, so a failed
    // insert ends the run with qFatal.
    if (!ins.ok())
        qFatal("cheque: %s", qPrintable(ins.status.text()));
    return k;
}

// A payment with date and authoriser but no means: the caller must add an amount, or `validaBaixa`
// refuses it. Authoriser 004 differs from the title's 003, so a check can tell which of the two
// was written.
inline pagar::Pagamento pagamento()
{
    pagar::Pagamento p;
    p.controle = "00001";
    p.data = QDate(2024, 4, 2);
    p.juros = Money();
    p.desconto = Money();
    p.autoriza = "004";
    p.descautoriza = "ANA";
    p.observacaoOutros = "pago";
    return p;
}

// Title 00001 paid in part: 200,00 in cash on the fixture's payment.
inline void pagoEmParte(TestContext &t)
{
    // Leaves 300,00 of the default 500,00 owed, so the title stays open.
    pagar::Pagamento p = pagamento();
    p.emDinheiro = Money::fromCents(20000);
    QVERIFY(pagar::efetuaBaixa(t.ctx, p).pago());
}

// Account, history and document together are the key of the bank entry, so a second bank part in
// one test needs another document than DOC1. Histories 001 and 031 make the payment offer a
// cheque, 002 does not.
inline void comBanco(pagar::Pagamento &p, qint64 centavos, const QString &historico = "002",
                     const QString &conciliar = "N", const QString &documento = "DOC1")
{
    AccountKey k;
    p.emBanco = Money::fromCents(centavos);
    p.banco = k.banco;
    p.descbanco = "BANCO DO BRASIL";
    p.agencia = k.agencia;
    p.descagencia = "CENTRO";
    p.conta = k.conta;
    p.descconta = "ACADEMIA KELMO";
    p.historico = historico;
    p.deschistorico = "HISTORICO " + historico;
    p.documento = documento;
    p.conciliar = conciliar;
}

inline Row tituloGuardado(TestContext &t, const QString &controle = "00001")
{
    auto r = pagar::buscaTitulo(t.db(), controle);
    // A read can succeed and find no title, so both are checked before the value is dereferenced.
    if (!r.ok() || !r.value)
        qFatal("title not readable");
    return *r.value;
}

// Callers pick rows by position, such as `ficha[1]` for the payment's card row, so the index they
// name matters.
inline QList<Row> linhas(TestContext &t, const char *tabela, const char *indice)
{
    auto r = t.db().table(QString::fromLatin1(tabela)).rows(QString::fromLatin1(indice));
    if (!r.ok())
        qFatal("table not readable: %s", qPrintable(r.status.text()));
    return r.value;
}

// Every row of the tables a payment or a reversal writes, as text.
inline QString retratoPagar(Database &db)
{
    QStringList out;
    for (const char *t : {"ContaPagar", "ContaPagarBaixa", "LancFornecedor", "LancCaixa", "ChequeC",
                          "ChequeSelecionado", "LancContaCorrente", "ContaCorrente", "Cheque", "Recibo"}) {
        // A table this database does not have is left out of the picture instead of ending the
        // run.
        if (!db.table(QString::fromLatin1(t)).exists())
            continue;
        auto rows = db.table(QString::fromLatin1(t)).rows(QString());
        if (!rows.ok())
            qFatal("table not readable: %s", qPrintable(rows.status.text()));
        for (const Row &r : std::as_const(rows.value)) {
            QStringList f;
            // Each column goes in with its name, so two pictures are equal only when the same rows
            // come in the same order with the same text in each column.
            for (int i = 0; i < r.size(); ++i)
                f << r.names().at(i) + "=" + r.at(i).plainText();
            out << QString::fromLatin1(t) + ": " + f.join(", ");
        }
    }
    return out.join(u'\n');
}

} // namespace kelmo::test
