/*
 * Checks the rules that validate, number, store and change a payable title together with its row
 * in the supplier's card, LancFornecedor. Tests start from one complete valid title and alter only
 * the fields they are about, then read both tables back. A save takes the title by reference and
 * writes the numbers it settles on into it, so the same object can go on to the next save. The
 * failure test injects an error at a named step and expects title, card and document counter to go
 * back together.
 */
#include "support/TestContext.h"
#include "finance/ledger/DocumentNumbers.h"
#include "finance/payables/TituloRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {

// Passes validation as it stands, and its group 0100 is one that gets a card row, unlike 0253 and
// 0012 used further down. The three dates all differ, so a test can tell which of them was copied.
Titulo titulo(const QString &controle = QStringLiteral("00001"))
{
    Titulo t;
    t.controle = controle;
    t.empresa = "001";
    t.descempresa = "Academia";
    t.documento = "NF123";
    t.tipodoc = "002";
    t.desctipodoc = "Nota Fiscal";
    t.fornecedor = "00007";
    t.descfornecedor = "Casa dos Pesos";
    t.grupo = "0100";
    t.descgrupo = "Manutenção";
    t.emissao = QDate(2024, 3, 1);
    t.processamento = QDate(2024, 3, 5);
    t.vencimento = QDate(2024, 4, 5);
    t.valor = Money::fromCents(10000);
    t.autoriza = "003";
    t.descautoriza = "Carlos";
    t.observacao = "halteres";
    return t;
}

// The tests index this list by position and count on the row stored last coming last in the
// LancFornecedor6 order.
QList<Row> ficha(TestContext &t)
{
    return t.db().table("LancFornecedor").rows("LancFornecedor6").value;
}

} // namespace

class TstTituloRegras : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a field with the exact message expected when it is the first one found empty.
    void validacao_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("controle") << int(Campo::Controle) << "O campo referente ao código do lançamento não deve ficar vazio.";
        QTest::newRow("empresa") << int(Campo::Empresa) << "O campo referente à empresa não deve ficar vazio.";
        QTest::newRow("documento") << int(Campo::Documento) << "O campo referente ao número do documento não deve ficar vazio.";
        QTest::newRow("tipo") << int(Campo::TipoDoc) << "O campo referente ao tipo de documento não deve ficar vazio.";
        QTest::newRow("fornecedor") << int(Campo::Fornecedor) << "O campo referente ao fornecedor não deve ficar vazio.";
        QTest::newRow("grupo") << int(Campo::Grupo) << "O campo referente ao grupo não deve ficar vazio.";
        QTest::newRow("emissao") << int(Campo::Emissao) << "O campo referente à data de emissão do documento não deve ficar vazio.";
        QTest::newRow("processamento") << int(Campo::Processamento) << "O campo referente à data de processamento não deve ficar vazio.";
        QTest::newRow("vencimento") << int(Campo::Vencimento) << "O campo referente à data de vencimento não deve ficar vazio.";
        QTest::newRow("valor") << int(Campo::Valor) << "O campo referente ao valor não pode ser zerado.";
        QTest::newRow("autoriza") << int(Campo::Autoriza) << "O campo referente ao autorizador da compra não deve ficar vazio.";
    }
    void validacao()
    {
        QFETCH(int, campo);
        QFETCH(QString, mensagem);
        // Emptying every box from this one on reports this one only.
        Titulo t = titulo();
        // Starting at Valor, for example, empties the amount and the authoriser but expects only
        // the amount to be reported. This ties the numeric order of Campo to the order of the
        // checks: a field added between these needs its own case here, or it stays filled.
        for (int c = campo; c <= int(Campo::Autoriza); ++c) {
            switch (Campo(c)) {
            case Campo::Controle: t.controle.clear(); break;
            case Campo::Empresa: t.empresa.clear(); break;
            case Campo::Documento: t.documento.clear(); break;
            case Campo::TipoDoc: t.tipodoc.clear(); break;
            case Campo::Fornecedor: t.fornecedor.clear(); break;
            case Campo::Grupo: t.grupo.clear(); break;
            case Campo::Emissao: t.emissao = QDate(); break;
            case Campo::Processamento: t.processamento = QDate(); break;
            case Campo::Vencimento: t.vencimento = QDate(); break;
            case Campo::Valor: t.valor = Money(); break;
            case Campo::Autoriza: t.autoriza.clear(); break;
            }
        }
        auto r = validaLancamento(t);
        QVERIFY(r);
        QCOMPARE(int(r->campo), campo);
        QCOMPARE(r->mensagem, mensagem);
        QVERIFY(!validaLancamento(titulo()));
        Titulo semValor = titulo();
        // The amount is optional, and one that is absent is reported under the same field as the
        // default Money() used above.
        semValor.valor.reset();
        QCOMPARE(int(validaLancamento(semValor)->campo), int(Campo::Valor));
    }

    void novoTituloComFicha()
    {
        TestContext t;
        QCOMPARE(novoControle(t.db()).value, 1);
        Titulo ti = titulo();
        QVERIFY(gravaTitulo(t.ctx, ti, true).feito());
        // The short key "1" finds the title stored as 00001.
        auto row = buscaTitulo(t.db(), "1");
        QVERIFY(row.value);
        QCOMPARE(row.value->text("Documento"), QString("NF123"));
        QCOMPARE(row.value->money("Valor"), Money::fromCents(10000));
        QCOMPARE(row.value->money("ValorAtual"), Money::fromCents(10000));
        QCOMPARE(row.value->text("Baixado"), QString("N"));
        // Both payment fields stay empty on a new title; an amount in ValorPago is enough to make
        // later changes refused.
        QVERIFY(row.value->value("ValorPago").isNullOrEmpty());
        QVERIFY(row.value->value("DataPagamento").isNullOrEmpty());
        QCOMPARE(novoControle(t.db()).value, 2);
        auto f = ficha(t);
        QCOMPARE(f.size(), 1);
        // Card rows have a sequence of their own starting at 500001, not tied to the title's
        // number: two payments of one title also get successive numbers.
        QCOMPARE(f[0].text("Codigo2"), QString("500001"));
        QCOMPARE(f[0].text("Historico"), QString("020"));
        QCOMPARE(f[0].text("DescHistorico"), QString("Saldo a Receber"));
        QCOMPARE(f[0].text("CodigoVenda"), QString("00001"));
        QCOMPARE(f[0].text("Cliente"), QString("00007"));
        // The card's Processamento holds the title's due date, 5 April, not its processing date, 5
        // March.
        QCOMPARE(f[0].date("Processamento"), QDate(2024, 4, 5));
        QCOMPARE(f[0].money("Valor"), Money::fromCents(10000));
        QCOMPARE(f[0].text("Responsavel"), QString("003"));

        // A number stored meanwhile moves the new title on to the next one.
        Titulo outro = titulo();
        // This title comes in as 00001, already taken, and leaves the call with 00002 written into
        // it.
        QVERIFY(gravaTitulo(t.ctx, outro, true).feito());
        QCOMPARE(outro.controle, QString("00002"));
        QCOMPARE(ficha(t).last().text("Codigo2"), QString("500002"));
    }

    // The document number drawn from the counter, stored there by another workstation
    // before the save: a proposal untouched moves on to the next number, written into
    // the title; a document the user typed is kept.
    void numeroDoDocumentoTomado_data()
    {
        QTest::addColumn<bool>("proposto");
        QTest::newRow("proposto, intocado") << true;
        QTest::newRow("digitado") << false;
    }
    void numeroDoDocumentoTomado()
    {
        QFETCH(bool, proposto);
        TestContext t;
        DocumentNumbers numeros(t.ctx);
        const DocumentNumbers::Outcome p = numeros.propose();
        QVERIFY(p.ok());
        // Storing the proposed number here plays the part of the other workstation.
        QVERIFY(numeros.store(p.number.value).ok());
        Titulo ti = titulo();
        ti.documento = p.number.document;
        ti.numeroGerado = p.number.value;
        ti.documentoProposto = proposto;
        QVERIFY(gravaTitulo(t.ctx, ti, true).feito());
        // The proposal holds number 1 and the next free one is 2, so the first four characters
        // stay and only the last digit changes.
        const QString esperado = proposto ? p.number.document.left(4) + "2" : p.number.document;
        QCOMPARE(ti.documento, esperado);
        QCOMPARE(buscaTitulo(t.db(), "00001").value->text("Documento"), esperado);
        // A moved proposal uses up number 2 as well, leaving 3 next; a typed document takes
        // nothing from the counter, leaving 2.
        QCOMPARE(numeros.next().value, proposto ? 3 : 2);
    }

    void alteracaoReescreveFicha()
    {
        TestContext t;
        Titulo ti = titulo();
        QVERIFY(gravaTitulo(t.ctx, ti, true).feito());
        ti.valor = Money::fromCents(15000);
        QVERIFY(gravaTitulo(t.ctx, ti, false).feito());
        auto row = buscaTitulo(t.db(), "00001");
        QCOMPARE(row.value->money("ValorAtual"), Money::fromCents(15000));
        auto f = ficha(t);
        // The change rewrites the existing card row under its old number and adds no second one.
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].text("Codigo2"), QString("500001"));
        QCOMPARE(f[0].money("Valor"), Money::fromCents(15000));

        // Into an account without card: the old row stays as it was.
        ti.grupo = "0253";
        ti.valor = Money::fromCents(20000);
        QVERIFY(gravaTitulo(t.ctx, ti, false).feito());
        // The title was saved with 200.00, yet the card keeps 150.00 because group 0253 does not
        // reach it.
        QCOMPARE(ficha(t)[0].money("Valor"), Money::fromCents(15000));
        Titulo sem = titulo("00009");
        sem.grupo = "0012";
        QVERIFY(gravaTitulo(t.ctx, sem, true).feito());
        QCOMPARE(ficha(t).size(), 1);
    }

    void alteracaoRecusada()
    {
        TestContext t;
        Titulo ti = titulo();
        // A change to a title that was never stored must not turn into an insert, hence the count
        // of zero below.
        auto g = gravaTitulo(t.ctx, ti, false);
        QCOMPARE(int(g.fim), int(Gravacao::Fim::NaoEncontrado));
        QVERIFY(!g.mensagem().isEmpty());
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
        QVERIFY(gravaTitulo(t.ctx, ti, true).feito());
        auto row = buscaTitulo(t.db(), "1");
        // A part payment of 1.00 closes the title to changes even while Baixado is still "N".
        QVERIFY(t.db().table("ContaPagar").update(row.value->regId(), Row{{"ValorPago", Money::fromCents(100)}}).ok());
        ti.valor = Money::fromCents(999);
        QCOMPARE(int(gravaTitulo(t.ctx, ti, false).fim), int(Gravacao::Fim::NaoAberto));
        // The payment is cleared so that Baixado "S" alone has to cause the second refusal.
        QVERIFY(t.db().table("ContaPagar").update(row.value->regId(), Row{{"ValorPago", Value::null()}, {"Baixado", "S"}}).ok());
        QCOMPARE(int(gravaTitulo(t.ctx, ti, false).fim), int(Gravacao::Fim::NaoAberto));
        QCOMPARE(buscaTitulo(t.db(), "1").value->money("Valor"), Money::fromCents(10000));
    }

    void falhaNaoDeixaNada_data()
    {
        // The step at which the save is made to fail: writing the title or writing the card. A
        // failure at either must undo both.
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("novo");
        QTest::newRow("titulo novo") << "titulo" << true;
        QTest::newRow("ficha nova") << "ficha" << true;
        QTest::newRow("titulo alterado") << "titulo" << false;
        QTest::newRow("ficha alterada") << "ficha" << false;
    }
    void falhaNaoDeixaNada()
    {
        QFETCH(QString, passo);
        QFETCH(bool, novo);
        TestContext t;
        Titulo ti = titulo();
        if (!novo)
            QVERIFY(gravaTitulo(t.ctx, ti, true).feito());
        // 7.77 differs from the 100.00 of a title already stored, so a change that leaked through
        // would show.
        ti.valor = Money::fromCents(777);
        // A new title carries a document number drawn from the counter: its row is
        // stored in the title's transaction and goes with it.
        DocumentNumbers numeros(t.ctx);
        // Reading the next number does not use it up, so it can be compared again after the failed
        // save.
        const qint64 proximo = numeros.next().value;
        if (novo) {
            const DocumentNumbers::Outcome p = numeros.propose();
            QVERIFY(p.ok());
            ti.documento = p.number.document;
            ti.numeroGerado = p.number.value;
            ti.documentoProposto = true;
        }
        // Called with the name of the step; a default DbStatus lets the save go on.
        auto falha = [&](const QString &p) {
            return p == passo ? DbStatus::error(DbCode::Other, "falha injetada") : DbStatus();
        };
        t.msgs->answer(7); // No to the retry question
        auto g = gravaTituloPerguntando(t.ctx, ti, novo, falha);
        QVERIFY(g.falhou());
        QCOMPARE(t.msgs->shown.size(), 1);
        QVERIFY(t.msgs->lastText().contains("'falha injetada'"));
        QVERIFY(t.msgs->lastText().endsWith("Deseja tentar novamente?"));
        // A transaction left open would take in the saves that follow.
        QCOMPARE(t.db().transactionDepth(), 0);
        QCOMPARE(numeros.next().value, proximo);
        if (novo) {
            QCOMPARE(t.db().table("ContaPagar").count().value, 0);
            QCOMPARE(ficha(t).size(), 0);
        } else {
            QCOMPARE(buscaTitulo(t.db(), "1").value->money("Valor"), Money::fromCents(10000));
            QCOMPARE(ficha(t)[0].money("Valor"), Money::fromCents(10000));
        }
        // Yes runs it all again.
        int vezes = 0;
        // The counter moves only on the matching step, since && stops before it otherwise. The
        // first attempt sees 0 and fails; the repeat sees 1 and passes.
        auto umaVez = [&](const QString &p) {
            return p == passo && vezes++ == 0 ? DbStatus::error(DbCode::Other, "falha injetada") : DbStatus();
        };
        t.msgs->answer(6);
        // Reuses the title from the failed save, so that failure must leave it fit to be stored
        // again.
        QVERIFY(gravaTituloPerguntando(t.ctx, ti, novo, umaVez).feito());
        QCOMPARE(buscaTitulo(t.db(), "1").value->money("Valor"), Money::fromCents(777));
        QCOMPARE(ficha(t).size(), 1);
        // Two attempts at a new title use up one document number, not two; a change uses none.
        QCOMPARE(numeros.next().value, novo ? proximo + 1 : proximo);
    }

    void documentoRepetido()
    {
        TestContext t;
        Titulo ti = titulo();
        QVERIFY(gravaTitulo(t.ctx, ti, true).feito());
        // A title does not count as a repeat of itself: the row under its own control number is
        // passed over.
        QVERIFY(!verificaDocumento(t.db(), ti).value);
        Titulo outro = titulo("00002");
        // Same supplier and same document under another control number: the answer is the number
        // of the title that already has it. With another supplier, NF123 is free again.
        QCOMPARE(verificaDocumento(t.db(), outro).value, std::optional<QString>("00001"));
        outro.fornecedor = "00008";
        QVERIFY(!verificaDocumento(t.db(), outro).value);
    }

    // Payments go to the card without a title being stored first; the control number is only what
    // links them.
    void fichaDoPagamento()
    {
        TestContext t;
        PagamentoFicha p;
        p.controle = "00001";
        p.fornecedor = "00007";
        p.valor = Money::fromCents(4000);
        p.data = QDate(2024, 5, 1);
        QVERIFY(lancaPagamentoFornecedor(t.db(), p).ok());
        p.observacao = "parcial";
        p.valor = Money::fromCents(6000);
        QVERIFY(lancaPagamentoFornecedor(t.db(), p).ok());
        auto f = ficha(t);
        QCOMPARE(f.size(), 2);
        // An empty remark is replaced by this standard text, while one that is given is kept.
        QCOMPARE(f[0].text("Observacoes"), QString("Pagamento de Título"));
        QCOMPARE(f[1].text("Observacoes"), QString("parcial"));
        QCOMPARE(f[1].text("Codigo2"), QString("500002"));
        QCOMPARE(f[1].text("Historico"), QString("021"));
        // Control number and amount match the second payment, but the date is one day off, so
        // nothing is removed.
        QVERIFY(!excluiFichaFornecedor(t.db(), "00001", QDate(2024, 5, 2), Money::fromCents(6000)).value);
        // Both payments share title and date, so the amount decides: 60.00 goes and 40.00 stays.
        QVERIFY(excluiFichaFornecedor(t.db(), "00001", QDate(2024, 5, 1), Money::fromCents(6000)).value);
        QCOMPARE(ficha(t).size(), 1);
        QCOMPARE(ficha(t)[0].money("Valor"), Money::fromCents(4000));
    }
};

QTEST_MAIN(TstTituloRegras)
#include "tst_tituloregras.moc"
