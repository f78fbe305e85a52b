/*
 * Checks cheque issuing and cancelling end to end on a database: the bank entry and balances, the
 * settling of chosen titles, refusals, retries after a failed write, and the list and screen
 * helpers. Most tests seed a fresh TestContext with cenario, act through gravaCheque or
 * excluiCheque or their asking forms, then compare stored rows or a retratoEmissao snapshot taken
 * beforehand. Titles have to be chosen with escolheTitulo before a save that settles them, since
 * the choice is stored per workstation. Answers to messages are queued in t.msgs before the call
 * that asks.
 */
#include "EmissaoFixture.h"
#include "support/Revezamento.h"
#include "core/Mensagens.h"
#include "core/TableGateway.h"
#include "core/Extenso.h"
#include "finance/payables/ExtornoRegras.h"

using namespace kelmo;
using namespace kelmo::emissao;
using namespace kelmo::test;

namespace {

// The cheque comes in by value, so a temporary such as chequePadrao() can be passed and whatever
// the save does to its argument stays in this copy. A test that reads the cheque's fields after
// the save calls gravaCheque itself.
ResultadoGravacao grava(TestContext &t, Cheque c, Modo modo = Modo::Avulso, bool baixa = false,
                        const InjetaFalha &falha = {})
{
    return gravaCheque(t.ctx, c, modo, baixa, falha);
}

// A failed QVERIFY2 returns from this helper alone: the test is marked failed, but its caller runs
// on to the next statement.
void gravaOk(TestContext &t, Cheque c, Modo modo = Modo::Avulso, bool baixa = false)
{
    ResultadoGravacao r = grava(t, c, modo, baixa);
    QVERIFY2(r.gravado(), qPrintable(r.mensagem + r.status.text()));
}

// Builds a hook that fails one named step and answers every other step with a default DbStatus.
// The name is captured by copy because the hook is used after this function has returned.
InjetaFalha falhaEm(const QString &alvo)
{
    return [alvo](const QString &p) {
        return p == alvo ? DbStatus::error(DbCode::Other, "falha injetada") : DbStatus();
    };
}

// The title with an earlier partial payment and interest: 1.000,00 + 50,00 - 300,00.
void tituloComPagamento(TestContext &t, const QString &controle = "00001")
{
    // ValorAtual is stored as the result of that sum, 750,00. The row count is checked as well as
    // the status, because an update that matches no title also succeeds.
    auto u = t.db().exec("UPDATE ContaPagar SET Valor = ?, ValorAtual = ?, Juros = ?, ValorPago = ?, Desconto = NULL "
                         "WHERE Controle = ?",
                         {Money::fromCents(100000), Money::fromCents(75000), Money::fromCents(5000),
                          Money::fromCents(30000), controle});
    QVERIFY(u.ok() && u.value == 1);
}

// Picks one title's supplier rows by history code: "020" is the row a title has before any
// payment, "021" the one a payment adds. The list is empty when none match, so check its size
// before indexing.
QList<Row> fichaDe(TestContext &t, const QString &controle, const QString &historico)
{
    QList<Row> out;
    for (const Row &r : linhas(t, "LancFornecedor", "LancFornecedor6"))
        if (r.text("CodigoVenda") == controle && r.text("Historico") == historico)
            out << r;
    return out;
}

} // namespace

// Qt Test runs the private slots as tests; one ending in _data only supplies rows to the slot of
// the same name. Its check macros return from the function they stand in, so later lines of a test
// may rely on the earlier checks having passed.
class TstEmissaoRegras : public QObject {
    Q_OBJECT
private slots:
    // The shared rows have to define a bool column named feita, true when the commit took effect
    // before its answer was lost.
    void incertoGravaUmaVez_data()
    {
        linhasDoCorteNoCommit();
    }

    // A cheque whose COMMIT's answer is lost, the server out of reach for a while: the
    // save's form is held, nothing saved again, until the server answers. A committed
    // cheque is then that save's success, stored once; one never committed fails saying
    // so (or its own "try again" saves it) and the next save stores it, once.
    void incertoGravaUmaVez()
    {
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cenario(t);
        // The scenario is stored before the relay is put between the context and its server.
        // Counts and balances are then read over direta, the separate connection, so they show
        // what the server holds and not what the cut connection believes.
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        const auto cheques = [&] { return int(direta->table("Cheque").count().value); };
        QObject tela; // the form whose save it is
        // Collects the result of each run of the save below, which can run once or twice, so the
        // checks at the end can tell a retried save from a single one.
        QList<ResultadoGravacao> feitas;
        gravaCortadaNoCommit(
            t, relay, feita,
            [&] {
                // A new cheque is built on every run, so nothing an earlier attempt wrote into its
                // argument reaches the next one.
                Cheque c = chequePadrao();
                feitas << gravaChequePerguntando(t.ctx, c, Modo::Avulso, false, {}, &tela);
            },
            cheques, [&] { QCOMPARE(cheques(), feita ? 1 : 0); }, "cheque 000100, Pesos e Companhia Ltda, 100,00");
        // Checks that fail inside the helper or the lambdas only leave those functions. Without
        // this test the code would go on to read feitas.last() from a list that may be empty.
        if (QTest::currentTestFailed())
            return;
        // The last save stored it as a save of its own; one before it, if any, failed.
        QVERIFY(!feitas.isEmpty() && feitas.size() <= 2);
        QVERIFY2(feitas.last().gravado(), qPrintable(feitas.last().mensagem + feitas.last().status.text()));
        QVERIFY(!feitas.last().jaGravada);
        QVERIFY(feitas.size() == 1 || (!feita && feitas.first().falhou()));
        // 1.000,00 less one cheque of 100,00. A cheque stored twice would show here as 800,00.
        QCOMPARE(saldos(*direta, AccountKey{}).saldoatual, Money::fromCents(90000));
    }

    // The worked example: a stand-alone cheque of 100,00 on an account of 1.000,00
    // with 500,00 of debits, then its delete.
    void gravaEExcluiAvulso()
    {
        TestContext t;
        cenario(t);
        QVERIFY(t.db().exec("UPDATE ContaCorrente SET saldoatual = ?, totaldebito = ?",
                            {Money::fromCents(100000), Money::fromCents(50000)}).ok());
        // Taken after the balances are set, so the delete at the end is compared with 1.000,00 and
        // 500,00 and not with the figures cenario left.
        const QString antes = retratoEmissao(t.db());
        Cheque c = chequePadrao();
        // Longer than the bank entry keeps: 80 characters go in and the entry is expected to hold
        // the first 60.
        c.observacao = QString(80, u'x');
        // Called directly and not through grava, because the checks below read the bank and group
        // from the same cheque object after the save.
        ResultadoGravacao r = gravaCheque(t.ctx, c, Modo::Avulso, false);
        QVERIFY2(r.gravado(), qPrintable(r.mensagem + r.status.text()));
        QCOMPARE(int(r.banco), int(ResultadoGravacao::Banco::Lancado));
        QCOMPARE(c.banco, QString("001"));
        QCOMPARE(c.tipogrupo, QString("D"));
        auto row = buscaCheque(t.db(), chaveCheque());
        QVERIFY(row.ok() && row.value);
        const Cheque lido = chequeDe(*row.value);
        QCOMPARE(lido.banco, QString("001"));
        QCOMPARE(lido.valor, Money::fromCents(10000));
        QCOMPARE(lido.tipogrupo, QString("D"));
        QCOMPARE(lido.vencimento, QDate(2024, 3, 10));
        QCOMPARE(row.value->text("Extenso"), EscreveExtenso(Value(Money::fromCents(10000)), true));
        auto e = guardado(t.db(), chave(AccountKey{}, "001", "000100"));
        QVERIFY(e);
        // An entry posted by the cheque save carries 99999 here. One posted by a payables payment
        // carries the title's number instead, as lancamentoExistente checks with 00001.
        QCOMPARE(e->text("controle"), QString("99999"));
        QCOMPARE(e->text("deschistorico"), QString("CHEQUE"));
        QCOMPARE(e->text("conciliacao"), QString("N"));
        QCOMPARE(e->text("observacao"), QString(60, u'x'));
        QCOMPARE(e->text("tipogrupo"), QString("D"));
        QCOMPARE(e->money("valor"), Money::fromCents(10000));
        Saldos s = saldos(t.db(), AccountKey{});
        // The cheque moves both figures by its amount: the balance from 1.000,00 to 900,00 and the
        // debits from 500,00 to 600,00.
        QCOMPARE(s.saldoatual, Money::fromCents(90000));
        QCOMPARE(s.totaldebito, Money::fromCents(60000));

        ResultadoExclusao x = excluiCheque(t.ctx, chaveCheque());
        QVERIFY2(x.excluido(), qPrintable(x.mensagem + x.status.text()));
        // The delete has to undo the cheque, the entry and both account figures, since any of them
        // left behind makes the snapshots differ.
        QCOMPARE(retratoEmissao(t.db()), antes);
    }

    // A fault at each write of the save leaves nothing written, the choice included.
    void falhaNaGravacao_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("motor"); // raised by the engine rather than after the step
        // These lower-case names are the steps the save reports to its hook. The motor rows
        // further down carry table names instead, because there the database itself raises the
        // fault.
        for (const char *p : {"cheque", "lancamento", "titulo", "ficha", "baixa"})
            QTest::newRow(p) << QString(p) << false;
        QTest::newRow("motor-cheque") << QString("Cheque") << true;
        QTest::newRow("motor-lancamento") << QString("LancContaCorrente") << true;
        QTest::newRow("motor-conta") << QString("ContaCorrente") << true;
        QTest::newRow("motor-titulo") << QString("ContaPagar") << true;
        QTest::newRow("motor-ficha") << QString("LancFornecedor") << true;
        QTest::newRow("motor-baixa") << QString("ContaPagarBaixa") << true;
    }
    void falhaNaGravacao()
    {
        QFETCH(QString, passo);
        QFETCH(bool, motor);
        TestContext t;
        // Set before the titles are chosen: a choice is filed under the workstation that made it,
        // and the save looks it up under the same name.
        t.ctx.workstation = "CAIXA1";
        cenario(t);
        outroTitulo(t, "00002", 20000);
        QCOMPARE(escolheTitulo(t.ctx, "1").value, Escolha::Escolhido);
        QCOMPARE(escolheTitulo(t.ctx, "2").value, Escolha::Escolhido);
        // Taken after both choices, so a rollback that lost the choice would be noticed too.
        const QString antes = retratoEmissao(t.db());
        Cheque c = chequePadrao();
        ResultadoGravacao r;
        if (motor) {
            // A save changes existing rows in ContaCorrente and ContaPagar and adds rows to the
            // other tables. A fault tied to the wrong event would not fire, and the save would
            // succeed.
            const QString evento = passo == "ContaCorrente" || passo == "ContaPagar" ? "UPDATE" : "INSERT";
            injeta(t.db(), passo, evento);
            r = grava(t, c, Modo::Avulso, true);
            // Removed before any check, since a failing check returns from the test and would
            // leave the fault in the database.
            retiraFalha(t.db(), passo);
        } else {
            r = grava(t, c, Modo::Avulso, true, falhaEm(passo));
        }
        QVERIFY(r.falhou());
        QCOMPARE(retratoEmissao(t.db()), antes);
        // Asked again after the rollback: No gives up, nothing written.
        if (!motor) {
            // The answers are message-box results: 7 is No and 6 is Yes.
            t.msgs->answer(7);
            Cheque d = chequePadrao();
            r = gravaChequePerguntando(t.ctx, d, Modo::Avulso, true, falhaEm(passo));
            QVERIFY(r.falhou());
            // After No there is no second message; the question already carried the failure.
            QCOMPARE(t.msgs->shown.size(), 1);
            const bool doCheque = passo == "cheque" || passo == "lancamento";
            // A fault while writing the cheque or its bank entry asks with one style and wording,
            // and a fault in the three settling steps with another. A new step has to be put on
            // one side or the other here.
            QCOMPARE(t.msgs->lastStyle(), doCheque ? 20 : 52);
            QVERIFY(t.msgs->lastText().endsWith(doCheque ? "Deseja tentar a gravação novamente?"
                                                         : "Deseja tentar novamente?"));
            QCOMPARE(retratoEmissao(t.db()), antes);
        }
    }

    // Yes to the question tries again; the retries are bounded.
    void tentativasLimitadas()
    {
        TestContext t;
        cenario(t);
        const QString antes = retratoEmissao(t.db());
        int vezes = 0;
        // Fails the cheque step on each try and counts the calls, so vezes ends as the number of
        // tries made.
        InjetaFalha sempre = [&](const QString &p) {
            if (p == "cheque")
                ++vezes;
            return p == "cheque" ? DbStatus::error(DbCode::Other, "falha") : DbStatus();
        };
        // One Yes fewer than the limit: if it were 3, the first two failures would ask and get
        // Yes, and the third would only report. Hence the separate answer queued after the loop.
        for (int i = 0; i < MaxTentativas - 1; ++i)
            t.msgs->answer(6);
        t.msgs->answer(0); // the last failure's message
        Cheque c = chequePadrao();
        QVERIFY(gravaChequePerguntando(t.ctx, c, Modo::Avulso, false, sempre).falhou());
        QCOMPARE(vezes, MaxTentativas);
        QCOMPARE(retratoEmissao(t.db()), antes);
        // A failure that goes away: the second try stores it once.
        int uma = 0;
        // The counter sits behind the name test, so only calls for lancamento advance it: the
        // first finds 0 and fails, the second finds 1 and passes.
        InjetaFalha primeira = [&](const QString &p) {
            return p == "lancamento" && uma++ == 0 ? DbStatus::error(DbCode::Other, "falha") : DbStatus();
        };
        t.msgs->clear();
        t.msgs->answer(6);
        Cheque d = chequePadrao();
        QVERIFY(gravaChequePerguntando(t.ctx, d, Modo::Avulso, false, primeira).gravado());
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
        // A debit surviving from the failed first try would make this 800,00.
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, Money::fromCents(90000));
    }

    // A fault at each write of the delete leaves the cheque, its entry, the balance
    // and the payments as they were.
    void falhaNaExclusao_data()
    {
        // A row fills either passo or tabela with evento, not both; the test chooses its way of
        // failing by whether tabela is empty.
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("tabela"); // "" : the step's own fault
        QTest::addColumn<QString>("evento");
        for (const char *p : {"lancamento", "cheque", "titulo", "ficha", "baixa"})
            QTest::newRow(p) << QString(p) << QString() << QString();
        // The delete removes the entry, the cheque, the supplier row and the payment, but only
        // updates the account and the title, so the events follow that split.
        QTest::newRow("motor-lancamento") << QString() << QString("LancContaCorrente") << QString("DELETE");
        QTest::newRow("motor-conta") << QString() << QString("ContaCorrente") << QString("UPDATE");
        QTest::newRow("motor-cheque") << QString() << QString("Cheque") << QString("DELETE");
        QTest::newRow("motor-titulo") << QString() << QString("ContaPagar") << QString("UPDATE");
        QTest::newRow("motor-ficha") << QString() << QString("LancFornecedor") << QString("DELETE");
        QTest::newRow("motor-baixa") << QString() << QString("ContaPagarBaixa") << QString("DELETE");
    }
    void falhaNaExclusao()
    {
        QFETCH(QString, passo);
        QFETCH(QString, tabela);
        QFETCH(QString, evento);
        TestContext t;
        cenario(t);
        outroTitulo(t, "00002", 20000);
        escolheTitulo(t.ctx, "1");
        escolheTitulo(t.ctx, "2");
        // 700,00 is the sum of the two titles, 500,00 from cenario and 200,00 added here, so one
        // cheque pays two titles and the delete has two payments to undo.
        gravaOk(t, chequePadrao("000100", 70000), Modo::Avulso, true);
        // With the choice gone and only the cheque's key passed in, the delete has to find what it
        // must reopen from the stored rows.
        QVERIFY(limpaSelecao(t.ctx).ok());
        const QString antes = retratoEmissao(t.db());
        ResultadoExclusao r;
        if (!tabela.isEmpty()) {
            injeta(t.db(), tabela, evento);
            r = excluiCheque(t.ctx, chaveCheque());
            retiraFalha(t.db(), tabela);
        } else {
            r = excluiCheque(t.ctx, chaveCheque(), falhaEm(passo));
        }
        QVERIFY(r.falhou());
        QCOMPARE(retratoEmissao(t.db()), antes);
        // The question after the rollback; No leaves it all.
        t.msgs->answer(7);
        // This part runs for every data row with the same fault, on the cheque that the first
        // failed delete left in place.
        r = excluiChequePerguntando(t.ctx, chaveCheque(), falhaEm("ficha"));
        QVERIFY(r.falhou());
        QCOMPARE(t.msgs->lastStyle(), 52);
        QCOMPARE(retratoEmissao(t.db()), antes);
    }

    // The refusals, each with nothing written or deleted.
    void recusas()
    {
        // The parts run in sequence on one stored cheque: it is repeated, then looked for under
        // another number, then reconciled, then stripped of its entry. Moving a part changes what
        // the ones after it find.
        TestContext t;
        cenario(t);
        gravaOk(t, chequePadrao());
        QString antes = retratoEmissao(t.db());

        // The same number again on the account.
        t.msgs->answer(0);
        Cheque c = chequePadrao();
        ResultadoGravacao g = gravaChequePerguntando(t.ctx, c, Modo::Avulso, false);
        QCOMPARE(int(g.fim), int(ResultadoGravacao::Fim::Repetido));
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoRepetido));
        QCOMPARE(retratoEmissao(t.db()), antes);
        // ... on another account it is another cheque: refused here only for the account.
        c = chequePadrao();
        c.conta = "99999-9";
        g = gravaCheque(t.ctx, c, Modo::Avulso, false);
        QCOMPARE(int(g.fim), int(ResultadoGravacao::Fim::Recusado)); // no such account
        QVERIFY(!g.mensagem.isEmpty());
        QCOMPARE(retratoEmissao(t.db()), antes);

        // The number changed on the screen.
        t.msgs->clear();
        t.msgs->answer(0);
        // No cheque 000101 was stored, so the key misses even though 000100 is there on the same
        // account.
        ResultadoExclusao x = excluiChequePerguntando(t.ctx, chaveCheque("000101"));
        QCOMPARE(int(x.fim), int(ResultadoExclusao::Fim::NaoEncontrado));
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoNaoEncontrado));

        // The entry reconciled.
        QVERIFY(BankLedger(t.ctx).reconcile(chave(AccountKey{}, "001", "000100")).done());
        // Reconciling changes the stored entry, so the earlier snapshot no longer holds and a new
        // one is needed to show that the refusal wrote nothing.
        antes = retratoEmissao(t.db());
        t.msgs->clear();
        t.msgs->answer(0);
        x = excluiChequePerguntando(t.ctx, chaveCheque());
        QCOMPARE(int(x.fim), int(ResultadoExclusao::Fim::Conciliado));
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoConciliado));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->beeps, 1);
        QCOMPARE(retratoEmissao(t.db()), antes);

        // The entry missing.
        QVERIFY(t.db().exec("DELETE FROM LancContaCorrente").ok());
        // The cheque row is still there and only its entry has gone, which has its own outcome,
        // apart from a cheque that is not found. The snapshot is taken again after the deletion.
        antes = retratoEmissao(t.db());
        x = excluiCheque(t.ctx, chaveCheque());
        QCOMPARE(int(x.fim), int(ResultadoExclusao::Fim::SemLancamento));
        QCOMPARE(x.mensagem, QString::fromUtf8(TextoSemLancamento));
        QCOMPARE(retratoEmissao(t.db()), antes);
    }

    // An entry of the number with no cheque row (the payables paid by cheque and the
    // cheque was not issued then): taken over, left, or refused by its amount.
    void lancamentoExistente_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<bool>("conciliado");
        QTest::addColumn<int>("fim");
        QTest::addColumn<int>("banco");
        // The default cheque is for 100,00. An equal entry is taken over when open and left as it
        // is when reconciled; one of 120,00 refuses the save whether reconciled or not.
        QTest::newRow("aberto-igual") << qint64(10000) << false << int(ResultadoGravacao::Fim::Gravado)
                                      << int(ResultadoGravacao::Banco::Assumido);
        QTest::newRow("conciliado-igual") << qint64(10000) << true << int(ResultadoGravacao::Fim::Gravado)
                                          << int(ResultadoGravacao::Banco::Mantido);
        QTest::newRow("aberto-outro") << qint64(12000) << false << int(ResultadoGravacao::Fim::LancamentoDiferente)
                                      << int(ResultadoGravacao::Banco::Nada);
        QTest::newRow("conciliado-outro") << qint64(12000) << true
                                          << int(ResultadoGravacao::Fim::LancamentoDiferente)
                                          << int(ResultadoGravacao::Banco::Nada);
    }
    void lancamentoExistente()
    {
        QFETCH(qint64, valor);
        QFETCH(bool, conciliado);
        QFETCH(int, fim);
        QFETCH(int, banco);
        TestContext t;
        cenario(t);
        // The entry comes from a real payables payment under the number the cheque will use, so it
        // carries the title's number and has already been debited.
        pagar::Pagamento p = pagamento();
        comBanco(p, valor, "001", conciliado ? "S" : "N", "000100");
        QVERIFY(pagar::efetuaBaixa(t.ctx, p).pago());
        // Taken after the payment, whose debit is already in the balance. The save must leave the
        // three figures alone, or the same money would leave the account twice.
        const Saldos s0 = saldos(t.db(), AccountKey{});
        const auto e0 = guardado(t.db(), chave(AccountKey{}, "001", "000100"));
        const QString antes = retratoEmissao(t.db());
        Cheque c = chequePadrao();
        c.observacao = QString(80, u'y');
        ResultadoGravacao r = gravaCheque(t.ctx, c, Modo::Avulso, false);
        QCOMPARE(int(r.fim), fim);
        QCOMPARE(int(r.banco), banco);
        const Saldos s1 = saldos(t.db(), AccountKey{});
        QCOMPARE(s1.saldoatual, s0.saldoatual);
        QCOMPARE(s1.totaldebito, s0.totaldebito);
        QCOMPARE(s1.saldocatual, s0.saldocatual);
        const auto e1 = guardado(t.db(), chave(AccountKey{}, "001", "000100"));
        // The refused rows end here, since no cheque was stored and the entry stayed as the
        // payment made it.
        if (fim != int(ResultadoGravacao::Fim::Gravado)) {
            QCOMPARE(r.mensagem, QString::fromUtf8(TextoLancamentoDiferente));
            QCOMPARE(retratoEmissao(t.db()), antes);
            return;
        }
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
        // Taking the entry over does not change its owner: it keeps the title's number and does
        // not become 99999.
        QCOMPARE(e1->text("controle"), QString("00001"));
        if (conciliado) {
            QCOMPARE(e1->text("observacao"), e0->text("observacao"));
            QCOMPARE(e1->text("conciliacao"), QString("S"));
        } else {
            // All 80 characters stay here, unlike in an entry the save posts anew, which
            // gravaEExcluiAvulso finds cut to 60.
            QCOMPARE(e1->text("observacao"), QString(80, u'y')); // rewritten whole
            QCOMPARE(e1->date("processamento"), QDate(2024, 3, 5));
            QCOMPARE(e1->text("deschistorico"), QString("CHEQUE"));
        }
    }

    // Paying chosen titles: each at its whole balance, numbered in the payables'
    // sequences, whatever amount the cheque carries.
    void baixaDeTitulos()
    {
        TestContext t;
        t.ctx.workstation = "CAIXA1";
        cenario(t);
        // Changes the figures before the title is chosen: 00001 now owes 750,00 with 300,00
        // already paid, so its settlement and its whole amount differ and cannot be confused.
        tituloComPagamento(t);
        outroTitulo(t, "00002", 20000);
        QCOMPARE(escolheTitulo(t.ctx, "00001").value, Escolha::Escolhido);
        // A short number finds the title too: "2" is stored as 00002.
        QCOMPARE(escolheTitulo(t.ctx, "2").value, Escolha::Escolhido);
        auto lista = listaDados(t.ctx);
        QVERIFY(lista.ok());
        QCOMPARE(lista.value.linhas.size(), 2);
        // 750,00 still owed on the first title plus 200,00 on the second.
        QCOMPARE(lista.value.total, Money::fromCents(95000));
        // The titles already have rows here before any payment, so the new ones are counted from
        // this number and not from zero.
        const int fichasAntes = int(linhas(t, "LancFornecedor", "LancFornecedor6").size());
        Cheque c = chequePadrao("000100", 50000); // less than the balances
        // With no observation on the cheque, the supplier rows are expected to read "Pagamento de
        // Título".
        c.observacao.clear();
        ResultadoGravacao r = grava(t, c, Modo::Avulso, true);
        QVERIFY2(r.gravado(), qPrintable(r.mensagem + r.status.text()));
        QCOMPARE(r.pagos, QStringList({"00001", "00002"}));

        const Row t1 = tituloGuardado(t, "00001");
        // 300,00 paid earlier plus the 750,00 settled now, which equals 1.000,00 plus the 50,00 of
        // interest.
        QCOMPARE(t1.money("ValorPago"), Money::fromCents(105000));
        QCOMPARE(t1.money("ValorAtual"), Money());
        QCOMPARE(t1.text("Baixado"), QString("S"));
        // The payment date is the cheque's issue date, the 5th, and not its due date, the 10th.
        QCOMPARE(t1.date("DataPagamento"), QDate(2024, 3, 5));
        QCOMPARE(t1.money("Juros"), Money::fromCents(5000));
        const Row t2 = tituloGuardado(t, "00002");
        QCOMPARE(t2.money("ValorPago"), Money::fromCents(20000));
        QCOMPARE(t2.text("Baixado"), QString("S"));

        const QList<Row> baixas = linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1");
        QCOMPARE(baixas.size(), 2);
        // Numbering starts at 1 because the earlier 300,00 was written into the title's columns
        // only and left no payment row.
        QCOMPARE(baixas[0].text("Codigo"), QString("000001"));
        QCOMPARE(baixas[1].text("Codigo"), QString("000002"));
        const Row &b = baixas[0];
        QCOMPARE(b.text("Controle"), QString("00001"));
        QCOMPARE(b.money("Valor"), Money::fromCents(75000));
        QCOMPARE(b.money("EmBanco"), Money::fromCents(75000));
        // The 50,00 of interest is already inside the 750,00 balance. Stating it again on the
        // payment would count it twice.
        QCOMPARE(b.money("Juros"), Money());
        QCOMPARE(b.money("Desconto"), Money());
        // The means of payment not used are left empty rather than zero; EmBanco carries the whole
        // sum.
        QVERIFY(b.value("EmDinheiro").isNullOrEmpty());
        QVERIFY(b.value("EmCheque").isNullOrEmpty());
        QVERIFY(b.value("EmOutros").isNullOrEmpty());
        QCOMPARE(b.text("Historico"), QString("001"));
        QCOMPARE(b.text("Documento"), QString("000100"));
        QCOMPARE(b.text("Banco"), QString("001"));
        QCOMPARE(b.text("Autoriza"), QString("004"));
        QCOMPARE(b.date("Data"), QDate(2024, 3, 5));

        const QList<Row> ficha = linhas(t, "LancFornecedor", "LancFornecedor6");
        QCOMPARE(ficha.size(), fichasAntes + 2);
        const QList<Row> f1 = fichaDe(t, "00001", "021");
        QCOMPARE(f1.size(), 1);
        QCOMPARE(f1[0].money("Valor"), Money::fromCents(75000));
        QCOMPARE(f1[0].text("DescHistorico"), QString("Pagamento Fornecedor"));
        QCOMPARE(f1[0].text("Observacoes"), QString("Pagamento de Título"));
        QCOMPARE(f1[0].date("Processamento"), QDate(2024, 3, 5));
        // fichasAntes - 1 is the last row from before the save, so the first new row has to take
        // the next number after it.
        QCOMPARE(f1[0].text("Codigo2").toInt(), ficha[fichasAntes - 1].text("Codigo2").toInt() + 1);

        // The delete reopens both and takes only this cheque's payments away.
        ResultadoExclusao x = excluiCheque(t.ctx, chaveCheque());
        QVERIFY2(x.excluido(), qPrintable(x.mensagem + x.status.text()));
        QCOMPARE(x.reabertos, QStringList({"00001", "00002"}));
        const Row u1 = tituloGuardado(t, "00001");
        QCOMPARE(u1.text("Baixado"), QString("N"));
        QCOMPARE(u1.money("ValorPago"), Money::fromCents(30000)); // the earlier payment stays
        // The undo gives back just this cheque's 750,00: paid falls from 1.050,00 to 300,00 and
        // the balance owed returns to 750,00.
        QCOMPARE(u1.money("ValorAtual"), Money::fromCents(75000));
        const Row u2 = tituloGuardado(t, "00002");
        QCOMPARE(u2.money("ValorAtual"), Money::fromCents(20000));
        // This title had no earlier payment, so the undo has to bring back empty columns and not a
        // zero amount or an old date.
        QVERIFY(u2.value("ValorPago").isNullOrEmpty());
        QVERIFY(u2.value("DataPagamento").isNullOrEmpty());
        QCOMPARE(linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").size(), 0);
        QCOMPARE(fichaDe(t, "00001", "021").size(), 0);
        QCOMPARE(fichaDe(t, "00001", "020").size(), 1);
        QCOMPARE(fichaDe(t, "00002", "020").size(), 1);
    }

    // What one title is settled at: its amount plus interest less discount less what
    // was paid, whatever its ValorAtual says; the card shows what it owed before.
    void valorDaBaixa_data()
    {
        // Amounts are in cents. An invalid QVariant stands for a column left NULL, which lets a
        // row tell "no interest" from an interest of zero.
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QVariant>("juros");
        QTest::addColumn<QVariant>("desconto");
        QTest::addColumn<QVariant>("pago");
        QTest::addColumn<QVariant>("atual");
        QTest::addColumn<qint64>("baixa");
        QTest::addColumn<qint64>("pagoDepois");
        QTest::addColumn<qint64>("ficha");
        const QVariant nulo;
        QTest::newRow("aberto") << qint64(50000) << nulo << nulo << nulo << QVariant(qint64(50000)) << qint64(50000)
                                << qint64(50000) << qint64(50000);
        // 1.000,00 + 50,00 - 300,00 settles 750,00, and the paid total becomes 300,00 + 750,00 =
        // 1.050,00.
        QTest::newRow("juros-e-parcial") << qint64(100000) << QVariant(qint64(5000)) << nulo << QVariant(qint64(30000))
                                         << QVariant(qint64(75000)) << qint64(75000) << qint64(105000)
                                         << qint64(75000);
        // 500,00 - 20,00 - 100,00 settles 380,00, and the paid total becomes 100,00 + 380,00 =
        // 480,00.
        QTest::newRow("desconto") << qint64(50000) << nulo << QVariant(qint64(2000)) << QVariant(qint64(10000))
                                  << QVariant(qint64(38000)) << qint64(38000) << qint64(48000) << qint64(38000);
        // The stored balance is NULL, yet 500,00 is settled, so the amount has to be worked out
        // from the other columns.
        QTest::newRow("sem-saldo-guardado") << qint64(50000) << nulo << nulo << nulo << nulo << qint64(50000)
                                            << qint64(50000) << qint64(50000);
    }
    void valorDaBaixa()
    {
        QFETCH(qint64, valor);
        QFETCH(QVariant, juros);
        QFETCH(QVariant, desconto);
        QFETCH(QVariant, pago);
        QFETCH(QVariant, atual);
        QFETCH(qint64, baixa);
        QFETCH(qint64, pagoDepois);
        QFETCH(qint64, ficha);
        TestContext t;
        cenario(t);
        auto v = [](const QVariant &x) { return x.isValid() ? Value(Money::fromCents(x.toLongLong())) : Value::null(); };
        // There is no WHERE because the only title in this test is the one cenario made; adding a
        // second title would change both.
        QVERIFY(t.db().exec("UPDATE ContaPagar SET Valor = ?, Juros = ?, Desconto = ?, ValorPago = ?, ValorAtual = ?",
                            {Money::fromCents(valor), v(juros), v(desconto), v(pago), v(atual)}).ok());
        escolheTitulo(t.ctx, "1");
        // The cheque is for 10,00, below every settlement in the table, so an amount taken from
        // the cheque would be caught.
        QVERIFY(grava(t, chequePadrao("000100", 1000), Modo::Avulso, true).gravado());
        const Row ti = tituloGuardado(t);
        QCOMPARE(ti.money("ValorPago"), Money::fromCents(pagoDepois));
        QCOMPARE(ti.money("ValorAtual"), Money());
        QCOMPARE(ti.text("Baixado"), QString("S"));
        const Row b = linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").at(0);
        QCOMPARE(b.money("Valor"), Money::fromCents(baixa));
        QCOMPARE(b.money("EmBanco"), Money::fromCents(baixa));
        QCOMPARE(fichaDe(t, "00001", "021").at(0).money("Valor"), Money::fromCents(ficha));
        // The cheque's own amount (10,00) moved the account.
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, Money::fromCents(99000));
    }

    // A chosen title gone or paid meanwhile refuses the save, naming it.
    void tituloMudou_data()
    {
        QTest::addColumn<QString>("sql");
        // Title 00001 stays payable in both cases, so the snapshot also shows that the good title
        // is not settled when the other one is refused.
        QTest::newRow("excluido") << QString("DELETE FROM ContaPagar WHERE Controle = '00002'");
        QTest::newRow("pago") << QString("UPDATE ContaPagar SET Baixado = 'S' WHERE Controle = '00002'");
    }
    void tituloMudou()
    {
        QFETCH(QString, sql);
        TestContext t;
        cenario(t);
        outroTitulo(t, "00002", 20000);
        escolheTitulo(t.ctx, "1");
        escolheTitulo(t.ctx, "2");
        // Runs between the choice and the save, as if another user had changed the title while the
        // form was open.
        QVERIFY(t.db().exec(sql).ok());
        const QString antes = retratoEmissao(t.db());
        t.msgs->answer(0);
        Cheque c = chequePadrao();
        ResultadoGravacao r = gravaChequePerguntando(t.ctx, c, Modo::Avulso, true);
        QCOMPARE(int(r.fim), int(ResultadoGravacao::Fim::TituloMudou));
        QVERIFY(t.msgs->lastText().contains("00002"));
        QCOMPARE(retratoEmissao(t.db()), antes);
    }

    // The undo reverses each payment of the cheque as the payables reverse one: older
    // payments, the "020" row and the received cheques of other payments stay; the
    // received cheques spent on the cheque's own payment come back.
    void desfazMantemOutrosPagamentos()
    {
        TestContext t;
        cenario(t);
        pagar::Pagamento p = pagamento();
        // The title is for 500,00. This first payment takes 200,00 in cash and leaves 300,00 open,
        // the state the delete has to return to.
        p.emDinheiro = Money::fromCents(20000);
        QVERIFY(pagar::efetuaBaixa(t.ctx, p).pago());
        // The rest paid on the payables screen by bank and received cheque under the
        // cheque's number; the cheque issued afterwards in payables mode.
        const auto k = chequeRecebido(t, "000009", 10000);
        // The received cheque has to be chosen before the payment that spends it.
        QCOMPARE(cheques::escolhe(t.ctx, k).value, cheques::Escolha::Escolhido);
        pagar::Pagamento q = pagamento();
        q.data = QDate(2024, 4, 5);
        q.emCheque = Money::fromCents(10000);
        // 200,00 by bank and 100,00 by received cheque close the remaining 300,00. The number
        // 000100 given here is what ties this payment to the cheque issued below.
        comBanco(q, 20000, "001", "N", "000100");
        pagar::ResultadoBaixa pq = pagar::efetuaBaixa(t.ctx, q);
        QVERIFY(pq.pago());
        QVERIFY(pq.cheque);
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("S"));
        const Saldos comPagamento = saldos(t.db(), AccountKey{});
        // Saved without settling, because the payables have already paid the title, and in
        // Modo::Pagar, because they have already posted the entry.
        gravaOk(t, chequePadrao("000100", 20000), Modo::Pagar, false);
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, comPagamento.saldoatual); // no second debit

        ResultadoExclusao x = excluiCheque(t.ctx, chaveCheque());
        QVERIFY2(x.excluido(), qPrintable(x.mensagem + x.status.text()));
        const Row ti = tituloGuardado(t);
        QCOMPARE(ti.text("Baixado"), QString("N"));
        QCOMPARE(ti.money("ValorPago"), Money::fromCents(20000));
        QCOMPARE(ti.money("ValorAtual"), Money::fromCents(30000));
        // The date goes back to that of the cash payment, the 2nd, not to empty and not to the 5th
        // of the payment undone.
        QCOMPARE(ti.date("DataPagamento"), QDate(2024, 4, 2));
        QCOMPARE(linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").size(), 1);
        QCOMPARE(fichaDe(t, "00001", "020").size(), 1);
        // There were two payment rows, one for each payment; the cash one remains.
        QCOMPARE(fichaDe(t, "00001", "021").size(), 1);
        auto c = linhas(t, "ChequeC", "cheque3")[0];
        // The received cheque is free to be used again: its flag is back to N and its link to the
        // payment is blank.
        QCOMPARE(c.text("baixado"), QString("N"));
        QCOMPARE(c.text("BaixaCP"), QString());
        // The entry the payables posted went with the cheque, its amount given back.
        QVERIFY(!guardado(t.db(), chave(AccountKey{}, "001", "000100")));
        const Saldos s = saldos(t.db(), AccountKey{});
        // Only the 200,00 that went through the bank is given back; the 100,00 of the received
        // cheque does not touch this account.
        QCOMPARE(s.saldoatual, comPagamento.saldoatual + Money::fromCents(20000));
        QCOMPARE(s.totaldebito, comPagamento.totaldebito - Money::fromCents(20000));
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 0);
    }

    // In payables mode the save writes the cheque and settles, but posts nothing.
    void modoPagar()
    {
        TestContext t;
        cenario(t);
        const Saldos s0 = saldos(t.db(), AccountKey{});
        escolheTitulo(t.ctx, "1");
        ResultadoGravacao r = grava(t, chequePadrao(), Modo::Pagar, true);
        QVERIFY(r.gravado());
        // Posting depends on the mode and settling on the last argument, so a save can pay a title
        // without making a bank entry.
        QCOMPARE(int(r.banco), int(ResultadoGravacao::Banco::Nada));
        QCOMPARE(r.pagos, QStringList({"00001"}));
        QVERIFY(!guardado(t.db(), chave(AccountKey{}, "001", "000100")));
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, s0.saldoatual);
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
    }

    // Each workstation lists, settles and clears only its own choice.
    void estacoesSeparadas()
    {
        TestContext t;
        cenario(t);
        outroTitulo(t, "00002", 20000);
        t.ctx.workstation = "CAIXA1";
        QCOMPARE(escolheTitulo(t.ctx, "1").value, Escolha::Escolhido);
        // Switching the name on one context plays two workstations over the same database.
        t.ctx.workstation = "CAIXA2";
        QCOMPARE(escolheTitulo(t.ctx, "1").value, Escolha::Escolhido); // its own choice
        QCOMPARE(escolheTitulo(t.ctx, "2").value, Escolha::Escolhido);
        QCOMPARE(selecionados(t.ctx).value, QStringList({"00001", "00002"}));
        t.ctx.workstation = "CAIXA1";
        QCOMPARE(selecionados(t.ctx).value, QStringList({"00001"}));
        QCOMPARE(listaDados(t.ctx).value.linhas.size(), 1);
        // Settling at CAIXA1 leaves CAIXA2's 00002 open.
        QVERIFY(grava(t, chequePadrao(), Modo::Avulso, true).gravado());
        QCOMPARE(tituloGuardado(t, "00002").text("Baixado"), QString("N"));
        QVERIFY(limpaSelecao(t.ctx).ok());
        QVERIFY(selecionados(t.ctx).value.isEmpty());
        t.ctx.workstation = "CAIXA2";
        QCOMPARE(selecionados(t.ctx).value.size(), 2);
        // True tells that a choice was removed. The second call finds nothing left and answers
        // false, without an error.
        QCOMPARE(retiraTitulo(t.ctx, "00002").value, true);
        QCOMPARE(retiraTitulo(t.ctx, "00002").value, false);
        QCOMPARE(selecionados(t.ctx).value, QStringList({"00001"}));
        // Its 00001 was paid by CAIXA1's cheque meanwhile: the save refuses.
        t.msgs->answer(0);
        // A new number is needed because 000100 was stored by the other workstation's cheque and
        // would be refused as repeated before showing what is tested here.
        Cheque c = chequePadrao("000101");
        QCOMPARE(int(gravaChequePerguntando(t.ctx, c, Modo::Avulso, true).fim),
                 int(ResultadoGravacao::Fim::TituloMudou));
    }

    // Typed numbers against the state the test prepares: 00001 is free, 00002 already chosen,
    // 00003 paid and 00099 absent. The first row also checks that a short number is completed.
    void escolhas_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("escolha");
        QTest::newRow("curto") << QString("1") << int(Escolha::Escolhido);
        QTest::newRow("inexistente") << QString("00099") << int(Escolha::NaoCadastrado);
        QTest::newRow("baixado") << QString("00003") << int(Escolha::JaBaixado);
        QTest::newRow("repetido") << QString("00002") << int(Escolha::JaEscolhido);
    }
    void escolhas()
    {
        QFETCH(QString, digitado);
        QFETCH(int, escolha);
        TestContext t;
        cenario(t);
        outroTitulo(t, "00002", 20000);
        outroTitulo(t, "00003", 20000);
        QVERIFY(t.db().exec("UPDATE ContaPagar SET Baixado = 'S' WHERE Controle = '00003'").ok());
        QCOMPARE(escolheTitulo(t.ctx, "2").value, Escolha::Escolhido);
        auto r = escolheTitulo(t.ctx, digitado);
        QVERIFY(r.ok());
        QCOMPARE(int(r.value), escolha);
        // The test has already chosen 00002, so an accepted number makes two and a refused one
        // leaves the single earlier choice.
        QCOMPARE(selecionados(t.ctx).value.size(), escolha == int(Escolha::Escolhido) ? 2 : 1);
    }

    void linhasDaLista()
    {
        TestContext t;
        cenario(t, 123456);
        // Has no WHERE, so it has to run before the second title is added, or that one would get
        // the long name too.
        QVERIFY(t.db().exec("UPDATE ContaPagar SET DescFornecedor = ?", {QString(40, u'A')}).ok());
        outroTitulo(t, "00002", 10000);
        QVERIFY(t.db().exec("UPDATE ContaPagar SET DescFornecedor = 'PESOS & CIA' WHERE Controle = '00002'").ok());
        escolheTitulo(t.ctx, "1");
        escolheTitulo(t.ctx, "2");
        // A chosen title deleted meanwhile lists nothing.
        outroTitulo(t, "00003", 10000);
        escolheTitulo(t.ctx, "3");
        QVERIFY(t.db().exec("DELETE FROM ContaPagar WHERE Controle = '00003'").ok());
        auto l = listaDados(t.ctx);
        QVERIFY(l.ok());
        // escolhidos still counts the deleted title, while the lines and the total leave it out.
        QCOMPARE(l.value.escolhidos, 3);
        QCOMPARE(l.value.linhas.size(), 2);
        QCOMPARE(l.value.linhas[0], "00001 - " + QString(40, u'A') + " -     1.234,56");
        // Fixed width: 5 for the number, 3 for the dash, 40 for the name, 3 for the dash and 12
        // for the amount make 63. The next line has a shorter name and must come out as wide.
        QCOMPARE(l.value.linhas[0].size(), 63);
        QCOMPARE(l.value.linhas[1].size(), 63);
        // 1.234,56 plus 100,00; the deleted title adds nothing.
        QCOMPARE(l.value.total, Money::fromCents(133456));
        QCOMPARE(tituloDaLinha(l.value.linhas[1]), QString("00002"));
        QCOMPARE(buscaNominal(t.db(), "PESOS & CIA").value, QString("Pesos e Companhia Ltda"));
        // A supplier name that is not on file gives an empty string.
        QCOMPARE(buscaNominal(t.db(), "NINGUEM").value, QString());
    }

    void linhasDaPesquisa()
    {
        TestContext t;
        cenario(t);
        AccountKey outra;
        outra.conta = "11111-1";
        // The second account has to exist before the cheque is saved on it, as a save on an
        // unknown account is refused.
        conta(t, outra, reais(0), reais(0));
        gravaOk(t, chequePadrao("1234567890", 123456));
        gravaOk(t, chequePadrao("000200", 5000));
        Cheque c = chequePadrao("000200", 7000);
        // The same number on another account is accepted, and its 70,00 must stay out of the list
        // asked for below.
        c.conta = outra.conta;
        gravaOk(t, c);
        auto l = linhasCheques(t.db(), "001", AccountKey{}.agencia, AccountKey{}.conta);
        QVERIFY(l.ok());
        // Two cheques, a blank line and the total. The cheques come in number order, not in the
        // order saved: 000200 is listed first though it was stored second.
        QCOMPARE(l.value.size(), 4);
        const QString b5(5, u' ');
        // The number fills 10 columns, each date 10 and the amount 10, with gaps of 5, so a line
        // is 55 wide and its amount starts at column 45.
        QCOMPARE(l.value[0], "000200" + QString(4, u' ') + b5 + "05/03/2024" + b5 + "10/03/2024" + b5 + "     50,00");
        QCOMPARE(chequeDaLinha(l.value[1]), QString("1234567890"));
        QCOMPARE(l.value[2], QString());
        // 1.234,56 + 50,00 = 1.284,56. The 31 spaces and 24 characters add up to 55, which lines
        // the total up under the amounts.
        QCOMPARE(l.value[3], QString(31, u' ') + "Valor Total.:   1.284,56");
        QCOMPARE(l.value[3].size(), l.value[1].size());
        QCOMPARE(l.value[1].mid(45), QString("  1.234,56"));
        // The blank and total lines have no cheque number, so picking one of them selects nothing.
        QCOMPARE(chequeDaLinha(l.value[3]), QString());
        auto vazia = linhasCheques(t.db(), "001", "9999", "x");
        // An account with no cheques still gives two lines rather than an empty list.
        QCOMPARE(vazia.value.size(), 2);
        QCOMPARE(haCheques(t.db()).value, true);
    }

    // A database whose Cheque1 was a plain index gets the key.
    void chaveDosCheques()
    {
        TestContext t;
        // Puts a plain index under the same name, the state the migration has to recognise and
        // replace.
        QVERIFY(t.db().exec("DROP INDEX ix_cheque_cheque1").ok());
        QVERIFY(t.db().exec("CREATE INDEX ix_cheque_cheque1 ON Cheque (Banco, Agencia, Conta, Cheque)").ok());
        const Row linha{{"Banco", "001"}, {"Agencia", "1"}, {"Conta", "2"}, {"Cheque", "3"}};
        // Only one row goes in before the migration, since a unique index cannot be built over
        // duplicates.
        QVERIFY(t.db().table("Cheque").insert(linha).ok());
        std::optional<Migration> m;
        // Finds the step by its version and runs it directly on this database; the check below
        // fails plainly if the catalogue has no version 8.
        for (const Migration &x : Catalogue::instance().migrations())
            if (x.version == 8)
                m = x;
        QVERIFY(m);
        QVERIFY(m->run(t.db()).ok());
        // The plain index would accept this second copy. Only a unique one turns it into
        // DuplicateKey.
        auto dup = t.db().table("Cheque").insert(linha);
        QCOMPARE(dup.status.code(), int(DbCode::DuplicateKey));
    }

    // Each row gives the field expected to be reported, or -1 when the screen should pass. Where
    // several boxes are wrong, the row also fixes which is reported first.
    void validacao_data()
    {
        QTest::addColumn<int>("vazio"); // which box is left empty, -1 none
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("campo");
        QTest::newRow("completo") << -1 << "10,00" << "10/03/2024" << -1;
        // The amount and the date are wrong here as well, so this shows that the bank is checked
        // before them; the cheque row does the same for the number against the amount.
        QTest::newRow("banco") << int(Campo::Banco) << "" << "__/__/____" << int(Campo::Banco);
        QTest::newRow("agencia") << int(Campo::Agencia) << "10,00" << "10/03/2024" << int(Campo::Agencia);
        QTest::newRow("conta") << int(Campo::Conta) << "10,00" << "10/03/2024" << int(Campo::Conta);
        QTest::newRow("cheque") << int(Campo::Cheque) << "" << "10/03/2024" << int(Campo::Cheque);
        QTest::newRow("data") << -1 << "10,00" << "__/__/____" << int(Campo::Data);
        // Complete as typed, but no such day exists, so it is reported like an empty date.
        QTest::newRow("data-invalida") << -1 << "10,00" << "31/02/2024" << int(Campo::Data);
        QTest::newRow("zero") << -1 << "0,00" << "10/03/2024" << int(Campo::Valor);
        QTest::newRow("sem-valor") << -1 << "" << "10/03/2024" << int(Campo::Valor);
        QTest::newRow("letras") << -1 << "abc" << "10/03/2024" << int(Campo::Valor);
        QTest::newRow("empresa") << int(Campo::Empresa) << "10,00" << "10/03/2024" << int(Campo::Empresa);
        QTest::newRow("grupo") << int(Campo::Grupo) << "10,00" << "10/03/2024" << int(Campo::Grupo);
    }
    void validacao()
    {
        QFETCH(int, vazio);
        QFETCH(QString, valor);
        QFETCH(QString, data);
        QFETCH(int, campo);
        Tela t{"001", "1234", "56789-0", "000100", data, valor, "001", "0300"};
        // Indexed by the number of the Campo value, so the order has to follow that enum. The two
        // null places belong to the date and the amount, which rows set through their own columns;
        // a row must not name them in vazio, as clearing would go through a null pointer.
        QString *caixas[] = {&t.banco, &t.agencia, &t.conta, &t.cheque, nullptr, nullptr, &t.empresa, &t.grupo};
        if (vazio >= 0)
            caixas[vazio]->clear();
        auto r = validaCheque(t);
        // An empty result means the screen passed and is turned into -1 to match the table. For an
        // amount row this check also guarantees that r holds a value before the message is read.
        QCOMPARE(r ? int(r->campo) : -1, campo);
        if (campo == int(Campo::Valor))
            QCOMPARE(r->mensagem, QString("O campo referente ao valor não deve ficar vazio ou ser igual a zero."));
    }
};

// Runs the tests on a core application without a display. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstEmissaoRegras)
#include "tst_emissaoregras.moc"
