/*
 * Checks that undoing the last payment of a title puts its tables back as they were, except for
 * the cash-book row, which stays. The tests pay through `paga` or `efetuaBaixa`, then pass the
 * title and the code of that payment to the reversal, which refuses a code that is no longer the
 * last. Refusals and injected failures are compared by `retratoPagar`. Two further tests, for
 * PostgreSQL only, cut the connection at the COMMIT and check that a reversal is neither lost nor
 * done twice.
 */
#include "PagarFixture.h"
#include "finance/payables/ExtornoRegras.h"
#include "core/TableGateway.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
// Pays and gives back the payment's code, which the reversal needs. It ends the run when the
// payment fails, since a reversal test would mean nothing without one.
QString paga(TestContext &t, const Pagamento &p)
{
    ResultadoBaixa r = efetuaBaixa(t.ctx, p);
    if (!r.pago())
        qFatal("payment: %s %s", qPrintable(r.status.text()), qPrintable(r.mensagem));
    return r.codigoBaixa;
}
} // namespace

// The slots share no state: each makes its own context. The two that cut the connection are
// skipped unless the database is a PostgreSQL server.
class TstExtornoRegras : public QObject {
    Q_OBJECT
private slots:
    void corteNoCommit_data()
    {
        linhasDoCorteEOutroRegistro();
    }

    // The reversal of a title's last payment cut at its COMMIT is done once, and the
    // reversal of another title's payment is never lost: the earlier one is named
    // (its title) as done or not, then the next is done.
    void corteNoCommit()
    {
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cenario(t);
        // Both titles get a payment of their own, so the two reversals touch different titles and
        // each can be seen done or not done separately.
        pagar::Titulo outro = tituloPadrao();
        outro.controle = "00002";
        QVERIFY(pagar::gravaTitulo(t.ctx, outro, true).feito());
        pagoEmParte(t);
        Pagamento p2 = pagamento();
        p2.controle = "00002";
        p2.emDinheiro = Money::fromCents(30000);
        QVERIFY(efetuaBaixa(t.ctx, p2).pago());
        // The codes are read before the relay comes in, while the connection still answers
        // normally.
        const QString baixaA = ultimaBaixa(t.db(), "00001").value->text("Codigo");
        const QString baixaB = ultimaBaixa(t.db(), "00002").value->text("Codigo");
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        // From here the reversals run on `t.ctx` behind the relay, and the checks read the stored
        // rows through `direta`, which the cut does not touch.
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        QObject tela; // the form that keeps its reversal
        QString titulo, baixa;
        CasoDoCorte c;
        // The lambdas share `titulo` and `baixa` by reference: `digitaA` or `digitaB` sets what
        // the next `grava` will reverse, as typing in the form would.
        c.digitaA = [&] { titulo = "00001", baixa = baixaA; };
        c.digitaB = [&] { titulo = "00002", baixa = baixaB; };
        // The form is passed as the owner of the reversal, so that `limpa` can later ask about the
        // writes still kept for that same form.
        c.grava = [&] { efetuaExtornoPerguntando(t.ctx, titulo, baixa, {}, &tela); };
        c.limpa = [&] { apuraGravacoesDe(t.ctx, &tela); };
        // The titles whose payment is reversed (none left stored).
        c.linhas = [&] {
            QStringList out;
            for (const QString &ti : {QString("00001"), QString("00002")})
                if (!ultimaBaixa(*direta, ti).value)
                    out << ti;
            return out;
        };
        c.nomeA = "estorno do último pagamento do título 00001";
        c.soA = {"00001"};
        c.soB = {"00002"};
        // In the order the loop above visits the titles, since the lists are compared as they
        // come.
        c.ambos = {"00001", "00002"};
        corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    }

    void incertoExtornaUmaVez_data()
    {
        linhasDoCorteNoCommit();
    }

    // A reversal whose COMMIT's answer is lost, the server out of reach for a while: the
    // form's screen is held, naming the reversal, while nothing more is done; once the
    // server answers, a reversal it committed is done as any, nothing said; one it never
    // saw is said not done, and the next try does it once. The title is open again.
    void incertoExtornaUmaVez()
    {
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cenario(t);
        pagoEmParte(t);
        const QString codigo = ultimaBaixa(t.db(), "00001").value->text("Codigo");
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        // Counts on the direct connection, so it works while the relay is keeping the server out
        // of reach.
        const auto baixas = [&] { return direta->table("ContaPagarBaixa").count().value; };
        QObject tela; // the form that keeps its reversal
        // Held: the payments stored as the cut left them; the server back for the third
        // question.
        QList<qint64> naEspera;
        // The callback runs at each question put to the server and notes how many payments are
        // stored. With the server back at the third question, three counts are expected.
        SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] { naEspera << baixas(); });
        t.msgs->clear();
        // An answer is queued only for the case that must show a message. If the commit was done,
        // nothing may be shown.
        if (!feita)
            t.msgs->answer(Resp::Ok); // not done
        ResultadoExtorno r = efetuaExtornoPerguntando(t.ctx, "00001", codigo, {}, &tela);
        QVERIFY(relay.cortou());
        QCOMPARE(segura->mensagens.size(), 1);
        QVERIFY2(segura->mensagens.first().contains("estorno do último pagamento do título 00001"),
                 qPrintable(segura->mensagens.first()));
        QCOMPARE(segura->perguntas, 3);
        // If the COMMIT reached the server the payment is already gone during the wait, so each
        // count is 0. Otherwise it is still stored and each count is 1.
        const qint64 antes = feita ? 0 : 1;
        QCOMPARE(naEspera, QList<qint64>({antes, antes, antes}));
        if (feita) {
            QVERIFY2(r.feito(), qPrintable(r.mensagem + r.status.text()));
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        } else {
            // Said once, not done; the next try does it, without a word.
            QVERIFY(r.falhou());
            QCOMPARE(t.msgs->shown.size(), 1);
            QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
            // The queued answer was used, so the one message really was put to the user.
            QVERIFY(t.msgs->answers.isEmpty());
            QCOMPARE(baixas(), 1);
            t.msgs->clear();
            // The same title and code are sent again. This works only because the lost reversal
            // left the payment in place as the last one.
            r = efetuaExtornoPerguntando(t.ctx, "00001", codigo, {}, &tela);
            QVERIFY2(r.feito(), qPrintable(r.mensagem + r.status.text()));
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        }
        QVERIFY(!r.jaGravada);
        QCOMPARE(baixas(), 0);
        const Row ti = *buscaTitulo(*direta, "00001").value;
        QCOMPARE(ti.text("Baixado"), QString("N"));
        QVERIFY(!valorDe(ti.value("ValorPago")));
        QCOMPARE(segura->mensagens.size(), 1);
        // Nothing may be left waiting for an outcome, on the connection or in the context, or a
        // later write would be held up by this one.
        QCOMPARE(t.db().gravacaoPendente(), quint64(0));
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        t.ctx.aguardaGravacao.reset();
    }

    // Reverses the only payment of a title, made with cheque, other means and bank together, and
    // checks each table it had written.
    void unicoPagamentoVoltaAoAberto()
    {
        TestContext t;
        cenario(t);
        const QString antes = retratoPagar(t.db());
        const auto k = chequeRecebido(t, "000001", 10000);
        QCOMPARE(cheques::escolhe(t.ctx, k).value, cheques::Escolha::Escolhido);
        // Read before the payment, so equal balances at the end show that the bank debit of 200,00
        // was fully given back.
        const Saldos saldosAntes = saldos(t.db(), AccountKey{});
        Pagamento p = pagamento();
        p.emCheque = Money::fromCents(10000);
        p.emOutros = Money::fromCents(5000);
        p.juros = Money::fromCents(1000);
        comBanco(p, 20000);
        const QString codigo = paga(t, p);
        // The title is asked for as "1" and stored as 00001, so the search must accept the number
        // without its leading zeros.
        auto u = ultimaBaixa(t.db(), "1");
        QCOMPARE(u.value->text("Codigo"), codigo);
        ResultadoExtorno r = efetuaExtornoPerguntando(t.ctx, "00001", codigo);
        QVERIFY2(r.feito(), qPrintable(r.mensagem + r.status.text()));
        const Row ti = tituloGuardado(t);
        QCOMPARE(ti.text("Baixado"), QString("N"));
        // With no payment left these columns go back to empty, not to 0,00, as in a title that was
        // never paid.
        QVERIFY(ti.value("ValorPago").isNullOrEmpty());
        QVERIFY(ti.value("Juros").isNullOrEmpty());
        QVERIFY(ti.value("Desconto").isNullOrEmpty());
        QVERIFY(ti.value("DataPagamento").isNullOrEmpty());
        // The 10,00 of interest came with the payment and goes with it, so the title owes its
        // plain 500,00 again.
        QCOMPARE(ti.money("ValorAtual"), Money::fromCents(50000));
        QCOMPARE(linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").size(), 0);
        auto ficha = linhas(t, "LancFornecedor", "LancFornecedor6");
        // The payment's card row, history 021, is removed. The title's own row, history 020, must
        // stay.
        QCOMPARE(ficha.size(), 1);
        QCOMPARE(ficha[0].text("Historico"), QString("020"));
        auto c = linhas(t, "ChequeC", "cheque3")[0];
        // The cheque can be used again: open, with no spending date and no link to the payment.
        QCOMPARE(c.text("baixado"), QString("N"));
        QVERIFY(c.value("Pagamento").isNullOrEmpty());
        QCOMPARE(c.text("BaixaCP"), QString());
        QVERIFY(!guardado(t.db(), chave(AccountKey{}, "002", "DOC1")));
        const Saldos depois = saldos(t.db(), AccountKey{});
        QCOMPARE(depois.saldoatual, saldosAntes.saldoatual);
        QCOMPARE(depois.totaldebito, saldosAntes.totaldebito);
        // The cash-book row stays.
        QCOMPARE(linhas(t, "LancCaixa", "LancCaixa1").size(), 1);
        Q_UNUSED(antes);
        // Nothing left to reverse: a message, not a silent success.
        t.msgs->answer(0);
        // The same call again finds no payment on the title, and the user must be told so.
        r = efetuaExtornoPerguntando(t.ctx, "00001", codigo);
        QCOMPARE(int(r.fim), int(ResultadoExtorno::Fim::SemBaixa));
        QCOMPARE(t.msgs->lastStyle(), 16);
    }

    // With two payments, reversing the second must bring back the figures of the first, and not an
    // unpaid title.
    void doisPagamentosVoltaAoPrimeiro()
    {
        TestContext t;
        cenario(t);
        Pagamento p = pagamento();
        p.emDinheiro = Money::fromCents(10000);
        p.juros = Money::fromCents(300);
        paga(t, p);
        // This picture is the expected result: reversing the second payment must lead back to
        // exactly this state.
        const QString depoisDoPrimeiro = retratoPagar(t.db());
        p.data = QDate(2024, 4, 10);
        p.emDinheiro = Money::fromCents(20000);
        p.desconto = Money::fromCents(100);
        p.juros = Money();
        const QString segundo = paga(t, p);
        QCOMPARE(segundo, QString("000002"));
        QCOMPARE(ultimaDataPagamento(t.db(), "1").value, QDate(2024, 4, 10));
        // The first payment is not the last one.
        t.msgs->answer(0);
        // Code 000001 exists but is not the latest payment. The reversal takes the code the caller
        // saw and refuses when another payment has come after it.
        QCOMPARE(int(efetuaExtornoPerguntando(t.ctx, "1", "000001").fim), int(ResultadoExtorno::Fim::Mudou));
        QVERIFY(efetuaExtorno(t.ctx, "1", segundo, false).feito());
        const Row ti = tituloGuardado(t);
        QCOMPARE(ti.money("ValorPago"), Money::fromCents(10000));
        QCOMPARE(ti.money("Juros"), Money::fromCents(300));
        QCOMPARE(ti.money("Desconto"), Money());
        // Worked out again from the payment that remains: 500,00 + 3,00 of interest - 100,00 paid
        // = 403,00. The second payment's discount of 1,00 no longer counts.
        QCOMPARE(ti.money("ValorAtual"), Money::fromCents(40300));
        QCOMPARE(ti.date("DataPagamento"), QDate(2024, 4, 2));
        QCOMPARE(ti.text("Observacao"), QString("pago")); // the note the payment wrote stays
        auto ficha = linhas(t, "LancFornecedor", "LancFornecedor6");
        QCOMPARE(ficha.size(), 2);
        QCOMPARE(ficha[1].money("Valor"), Money::fromCents(10000));
        QCOMPARE(retratoPagar(t.db()), depoisDoPrimeiro);
    }

    // Both payments have the same date, so the date cannot tell which is last and the higher code
    // decides.
    void mesmaDataMaiorCodigo()
    {
        TestContext t;
        cenario(t);
        Pagamento p = pagamento();
        p.emDinheiro = Money::fromCents(1000);
        paga(t, p);
        paga(t, p);
        QCOMPARE(ultimaBaixa(t.db(), "00001").value->text("Codigo"), QString("000002"));
    }

    // `beep` tells the refusals that sound a warning from the one that does not. All three show a
    // message.
    void recusas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("fim");
        QTest::addColumn<bool>("beep");
        QTest::newRow("conciliado") << "conciliado" << int(ResultadoExtorno::Fim::Conciliado) << true;
        QTest::newRow("sem lancamento") << "semlanc" << int(ResultadoExtorno::Fim::SemLancamento) << true;
        QTest::newRow("notas") << "notas" << int(ResultadoExtorno::Fim::PorNotas) << false;
    }
    // Each refusal has its own outcome and must leave every table as it was.
    void recusas()
    {
        QFETCH(QString, caso);
        QFETCH(int, fim);
        QFETCH(bool, beep);
        TestContext t;
        cenario(t);
        // A cheque takes part so that the picture would show it if the cheques were released
        // before the refusal was found.
        QVERIFY(cheques::escolhe(t.ctx, chequeRecebido(t, "000001", 10000)).ok());
        Pagamento p = pagamento();
        p.emCheque = Money::fromCents(10000);
        comBanco(p, 1000, "002", caso == "conciliado" ? "S" : "N");
        const QString codigo = paga(t, p);
        // The table is changed between the payment and the picture, so the state the reversal
        // meets is the one it must leave alone. Here the payment has a bank part whose entry is
        // gone.
        if (caso == "semlanc")
            QVERIFY(t.db().exec("DELETE FROM LancContaCorrente").ok());
        // A number in `NotaBaixa` is what marks the payment for the PorNotas refusal.
        if (caso == "notas")
            QVERIFY(t.db().exec("UPDATE ContaPagarBaixa SET NotaBaixa = '000123'").ok());
        const QString antes = retratoPagar(t.db());
        t.msgs->answer(0);
        ResultadoExtorno r = efetuaExtornoPerguntando(t.ctx, "00001", codigo);
        QCOMPARE(int(r.fim), fim);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->beeps > 0, beep);
        QCOMPARE(retratoPagar(t.db()), antes); // the cheques too
    }

    // The answers are 6 for Yes and 7 for No. Both must let the reversal go on.
    void chequeEmitidoPerguntadoAntes_data()
    {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("resposta");
        QTest::newRow("001 sim") << "001" << 6;
        QTest::newRow("001 nao") << "001" << 7;
        QTest::newRow("031 sim") << "031" << 6;
    }
    void chequeEmitidoPerguntadoAntes()
    {
        QFETCH(QString, historico);
        QFETCH(int, resposta);
        TestContext t;
        cenario(t);
        Pagamento p = pagamento();
        // The document 000321 is also the number of the cheque inserted below, and that match is
        // how the reversal finds the cheque issued for this payment.
        comBanco(p, 12000, historico, "N", "000321");
        const QString codigo = paga(t, p);
        QVERIFY(t.db().table("Cheque").insert({{"Banco", "001"}, {"Agencia", "1234"}, {"Conta", "56789-0"},
                                               {"Cheque", "000321"}}).ok());
        t.msgs->answer(resposta);
        QVERIFY(efetuaExtornoPerguntando(t.ctx, "00001", codigo).feito());
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->shown[0].style, 292);
        QCOMPARE(t.msgs->shown[0].text, QString(PerguntaExcluiCheque));
        // The answer decides only the fate of the cheque's row. The reversal is done and the bank
        // entry removed either way.
        QCOMPARE(t.db().table("Cheque").count().value, resposta == 6 ? 0 : 1);
        QVERIFY(!guardado(t.db(), chave(AccountKey{}, historico, "000321")));
    }

    // The steps "banco" and "baixa" show the same sentence, so the hook's name is what tells them
    // apart. There is no cash-book step, as the reversal leaves that table alone.
    void falhaEmCadaPasso_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("frase");
        QTest::newRow("cheques") << "cheques" << "Ocorreu um erro no extorno dos cheques selecionados.";
        QTest::newRow("banco") << "banco" << "Ocorreu um erro no extorno da baixa.";
        QTest::newRow("baixa") << "baixa" << "Ocorreu um erro no extorno da baixa.";
        QTest::newRow("ficha") << "ficha" << "Ocorreu um erro no lançamento na ficha do fornecedor.";
    }
    void falhaEmCadaPasso()
    {
        QFETCH(QString, passo);
        QFETCH(QString, frase);
        TestContext t;
        cenario(t);
        QVERIFY(cheques::escolhe(t.ctx, chequeRecebido(t, "000001", 10000)).ok());
        Pagamento p = pagamento();
        p.emCheque = Money::fromCents(10000);
        comBanco(p, 1000);
        const QString codigo = paga(t, p);
        const QString antes = retratoPagar(t.db());
        int vezes = 0;
        // Fails the named step on its first pass only. The counter is captured by reference, so
        // the test can arm it again by setting it to 0.
        auto falha = [&](const QString &s) {
            return s == passo && vezes++ == 0 ? DbStatus::error(DbCode::Other, "falha injetada") : DbStatus();
        };
        // With No the reversal stops after one failure, so the checks below see the state it left
        // without a second try.
        t.msgs->answer(7);
        ResultadoExtorno r = efetuaExtornoPerguntando(t.ctx, "00001", codigo, falha);
        QVERIFY(r.falhou());
        QCOMPARE(t.msgs->lastStyle(), 52);
        QVERIFY(t.msgs->lastText().contains(frase));
        QCOMPARE(t.db().transactionDepth(), 0);
        // The payment must still be whole: cheques spent, bank entry and card row in place,
        // whichever step failed.
        QCOMPARE(retratoPagar(t.db()), antes);
        vezes = 0;
        // The step fails again, Yes repeats the reversal within the same call, and this time it
        // goes through.
        t.msgs->answer(6);
        QVERIFY(efetuaExtornoPerguntando(t.ctx, "00001", codigo, falha).feito());
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("N"));
        QCOMPARE(linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").size(), 0);
    }
};

// Runs the slots as a program of their own, and the .moc below gives the class its Qt meta-object.
QTEST_MAIN(TstExtornoRegras)
#include "tst_extornoregras.moc"
