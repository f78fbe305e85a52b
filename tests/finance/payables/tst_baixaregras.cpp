/*
 * Checks the payment of a title, from the totals and the validation of the boxes to the rows
 * `efetuaBaixa` writes in the title, payment, card, cash-book, cheque and bank tables. The
 * database tests prepare a context with `cenario`, build a payment, run it and compare the stored
 * rows with the amounts typed. Refused and failed payments are judged by `retratoPagar`, whose
 * picture must be the same before and after. `efetuaBaixaPerguntando` is the variant that also
 * speaks to the user, so tests using it prepare the answer first.
 */
#include "PagarFixture.h"

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
// Zero in a data row stands for a box left empty. The difference matters because the tests expect
// the column of an unused means to be empty.
std::optional<Money> reaisOpt(qint64 c) { return c ? std::optional<Money>(Money::fromCents(c)) : std::nullopt; }

// The error handed to a payment step by the `falha` hook. Its text must turn up in quotes in the
// message shown to the user.
DbStatus injetada() { return DbStatus::error(DbCode::Other, QStringLiteral("falha injetada")); }
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`. The slots that use the database make their own context, so none depends on what
// another left behind.
class TstBaixaRegras : public QObject {
    Q_OBJECT
private slots:
    // The total is the title plus interest less discount: 500,00 + 10,00 - 5,00 = 505,00. Cash
    // 100,00 and other means 50,00 make 150,00 paid, which leaves 355,00.
    void totais()
    {
        Pagamento p = pagamento();
        p.juros = Money::fromCents(1000);
        p.desconto = Money::fromCents(500);
        p.emDinheiro = Money::fromCents(10000);
        p.emOutros = Money::fromCents(5000);
        Totais t = calculaTotais(Money::fromCents(50000), p);
        QCOMPARE(t.total, Money::fromCents(50500));
        QCOMPARE(t.pago, Money::fromCents(15000));
        QCOMPARE(t.restante, Money::fromCents(35500));
        QVERIFY(!t.excede);
        // 455,01 in cash with the 50,00 already in other means makes 505,01, one cent over the
        // total.
        p.emDinheiro = Money::fromCents(45501);
        QVERIFY(calculaTotais(Money::fromCents(50000), p).excede);
        // With neither a title value nor an amount paid there is nothing to exceed.
        QVERIFY(!calculaTotais(std::nullopt, pagamento()).excede);
    }

    // `campo` is the box the refusal must point at, held as an int so that -1 can mean that no
    // refusal is expected. The messages are compared whole, so a change of wording in the rules
    // must be made here too.
    void validacao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("data") << "data" << int(CampoBaixa::Pagamento) << "O campo referente a data de pagamento do documento não deve ficar vazio.";
        QTest::newRow("autoriza") << "autoriza" << int(CampoBaixa::AutorizaP) << "O campo referente ao autorizador do pagamento não deve ficar vazio.";
        QTest::newRow("nada pago") << "zero" << int(CampoBaixa::EmDinheiro) << "Você deve informar valores para alguma forma de pagamento.";
        QTest::newRow("excede") << "excede" << int(CampoBaixa::EmDinheiro) << "Os valores informados ultrapassam o valor total a pargar.";
        QTest::newRow("banco") << "banco" << int(CampoBaixa::Banco) << "O campo referente ao banco não deve ficar vazio.";
        QTest::newRow("agencia") << "agencia" << int(CampoBaixa::Agencia) << "O campo referente a agência não deve ficar vazio.";
        QTest::newRow("conta") << "conta" << int(CampoBaixa::Conta) << "O campo referente a conta corrente não deve ficar vazio.";
        QTest::newRow("historico") << "historico" << int(CampoBaixa::Historico) << "O campo referente ao histórico bancário não deve ficar vazio.";
        QTest::newRow("documento") << "documento" << int(CampoBaixa::DocumentoP) << "O campo referente ao número do documento não deve ficar vazio.";
        QTest::newRow("conciliar") << "conciliar" << int(CampoBaixa::Conciliar) << "Atenção!!! Você deve preencher este campo com 'S' ou 'N'.";
        QTest::newRow("sem banco passa") << "ok" << -1 << "";
    }
    void validacao()
    {
        QFETCH(QString, caso);
        QFETCH(int, campo);
        QFETCH(QString, mensagem);
        // The starting payment is valid, with 10,00 in cash and 10,00 in the bank. Each refused
        // case then spoils one thing, so the refusal can only come from that.
        Pagamento p = pagamento();
        comBanco(p, 1000);
        p.emDinheiro = Money::fromCents(1000);
        if (caso == "data") p.data = QDate();
        if (caso == "autoriza") p.autoriza.clear();
        // Interest stays at 1,00 to show that interest alone does not count as a form of payment.
        if (caso == "zero") { p.emDinheiro.reset(); p.emBanco.reset(); p.juros = Money::fromCents(100); }
        // 490,01 in cash and the 10,00 in the bank make 500,01, one cent more than the 500,00
        // owed.
        if (caso == "excede") p.emDinheiro = Money::fromCents(49001);
        if (caso == "banco") p.banco.clear();
        if (caso == "agencia") p.agencia.clear();
        if (caso == "conta") p.conta.clear();
        if (caso == "historico") p.historico.clear();
        if (caso == "documento") p.documento.clear();
        if (caso == "conciliar") p.conciliar = "X";
        // Without a bank amount the bank boxes are not required, so the emptied bank code is
        // accepted.
        if (caso == "ok") { p.emBanco.reset(); p.banco.clear(); }
        auto r = validaBaixa(Money::fromCents(50000), p);
        // An empty result means the payment was accepted, and there is then no field or message to
        // read.
        if (campo < 0) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        QCOMPARE(int(r->campo), campo);
        QCOMPARE(r->mensagem, mensagem);
    }

    // `atual` is what the title still owes: 500,00 plus interest, less discount and less all that
    // was paid. `baixado` turns to S only in the rows where that reaches zero.
    void pagamentos_data()
    {
        QTest::addColumn<qint64>("dinheiro");
        QTest::addColumn<bool>("cheques"); // the two chosen cheques, 180,00
        QTest::addColumn<qint64>("banco");
        QTest::addColumn<QString>("conciliar");
        QTest::addColumn<qint64>("outros");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<qint64>("desconto");
        QTest::addColumn<QString>("baixado");
        QTest::addColumn<qint64>("atual");
        QTest::newRow("dinheiro parcial") << 10000LL << false << 0LL << "N" << 0LL << 0LL << 0LL << "N" << 40000LL;
        QTest::newRow("cheques") << 0LL << true << 0LL << "N" << 0LL << 0LL << 0LL << "N" << 32000LL;
        QTest::newRow("banco nao conciliado") << 0LL << false << 15000LL << "N" << 0LL << 0LL << 0LL << "N" << 35000LL;
        QTest::newRow("banco conciliado") << 0LL << false << 15000LL << "S" << 0LL << 0LL << 0LL << "N" << 35000LL;
        QTest::newRow("outros") << 0LL << false << 0LL << "N" << 5000LL << 0LL << 0LL << "N" << 45000LL;
        // 100,00 in cash, 180,00 in cheques, 150,00 in the bank and 70,00 in other means add up to
        // exactly 500,00, which closes the title.
        QTest::newRow("todos, final") << 10000LL << true << 15000LL << "N" << 7000LL << 0LL << 0LL << "S" << 0LL;
        // Interest of 10,00 and discount of 5,00 raise the debt to 505,00, and the cash pays all
        // of it.
        QTest::newRow("juros e desconto") << 50500LL << false << 0LL << "N" << 0LL << 1000LL << 500LL << "S" << 0LL;
        // 500,00 - 10,00 of discount - 200,00 paid leaves 290,00, so a discount lowers the debt
        // even when the payment is partial.
        QTest::newRow("desconto parcial") << 20000LL << false << 0LL << "N" << 0LL << 0LL << 1000LL << "N" << 29000LL;
    }
    // One payment per row, followed through every table it touches. Means that were not used are
    // checked as well, since they must leave no row or an empty column.
    void pagamentos()
    {
        QFETCH(qint64, dinheiro);
        QFETCH(bool, cheques);
        QFETCH(qint64, banco);
        QFETCH(QString, conciliar);
        QFETCH(qint64, outros);
        QFETCH(qint64, juros);
        QFETCH(qint64, desconto);
        QFETCH(QString, baixado);
        QFETCH(qint64, atual);
        TestContext t;
        cenario(t);
        // Taken before the payment, so the bank part can be checked as a difference whatever the
        // opening balances are.
        const Saldos antes = saldos(t.db(), AccountKey{});
        if (cheques) {
            // The cheques are not named in the payment: they are chosen beforehand, and the
            // payment carries only their sum. Here 100,00 + 80,00 gives the 180,00 put in
            // `emCheque` below.
            QCOMPARE(cheques::escolhe(t.ctx, chequeRecebido(t, "000001", 10000)).value, cheques::Escolha::Escolhido);
            QCOMPARE(cheques::escolhe(t.ctx, chequeRecebido(t, "000002", 8000)).value, cheques::Escolha::Escolhido);
            QCOMPARE(cheques::totalSelecionado(t.ctx).value, Money::fromCents(18000));
        }
        Pagamento p = pagamento();
        p.emDinheiro = reaisOpt(dinheiro);
        p.emCheque = cheques ? reaisOpt(18000) : std::nullopt;
        // Without a bank amount the bank boxes stay empty, and no entry may be found under DOC1 at
        // the end.
        if (banco)
            comBanco(p, banco, "002", conciliar);
        p.emOutros = reaisOpt(outros);
        p.juros = Money::fromCents(juros);
        p.desconto = Money::fromCents(desconto);
        // Shows the row is one the screen's validation would let through before it is carried out.
        QVERIFY(!validaBaixa(Money::fromCents(50000), p));
        ResultadoBaixa r = efetuaBaixa(t.ctx, p);
        QVERIFY2(r.pago(), qPrintable(r.status.text() + r.mensagem));
        QCOMPARE(r.codigoBaixa, QString("000001"));
        QVERIFY(!r.cheque); // history 002 offers no cheque
        // Only the means of payment count as paid. Interest and discount change the debt, and are
        // stored in columns of their own.
        const qint64 pago = dinheiro + (cheques ? 18000 : 0) + banco + outros;

        const Row ti = tituloGuardado(t);
        QCOMPARE(ti.text("Baixado"), baixado);
        QCOMPARE(ti.money("ValorAtual"), Money::fromCents(atual));
        QCOMPARE(ti.money("ValorPago"), Money::fromCents(pago));
        QCOMPARE(ti.money("Juros"), Money::fromCents(juros));
        QCOMPARE(ti.money("Desconto"), Money::fromCents(desconto));
        QCOMPARE(ti.date("DataPagamento"), QDate(2024, 4, 2));
        // The payment's note replaces the title's. The card row and the bank entry checked below
        // still carry "compra de halteres", so they need the note the title had before this
        // payment.
        QCOMPARE(ti.text("Observacao"), QString("pago"));

        auto baixas = linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1");
        QCOMPARE(baixas.size(), 1);
        const Row &b = baixas[0];
        QCOMPARE(b.text("Controle"), QString("00001"));
        QCOMPARE(b.money("Valor"), Money::fromCents(pago));
        // An unused means is stored as empty, and not as 0,00, so each check compares emptiness
        // with whether the amount was given.
        QCOMPARE(b.value("EmDinheiro").isNullOrEmpty(), dinheiro == 0);
        QCOMPARE(b.value("EmCheque").isNullOrEmpty(), !cheques);
        QCOMPARE(b.value("EmBanco").isNullOrEmpty(), banco == 0);
        QCOMPARE(b.value("EmOutros").isNullOrEmpty(), outros == 0);
        QCOMPARE(b.text("Banco"), banco ? QString("001") : QString());
        QCOMPARE(b.text("Documento"), banco ? QString("DOC1") : QString());

        // The card row: the amount paid, the payment date, the purchase authoriser.
        auto ficha = linhas(t, "LancFornecedor", "LancFornecedor6");
        // The first card row is the one written when the title was stored. The second is the
        // payment's.
        QCOMPARE(ficha.size(), 2);
        QCOMPARE(ficha[1].text("Historico"), QString("021"));
        QCOMPARE(ficha[1].money("Valor"), Money::fromCents(pago));
        QCOMPARE(ficha[1].date("Processamento"), QDate(2024, 4, 2));
        QCOMPARE(ficha[1].text("Responsavel"), QString("003"));
        QCOMPARE(ficha[1].text("Observacoes"), QString("compra de halteres"));

        // The cash book: the other means only.
        auto caixa = linhas(t, "LancCaixa", "LancCaixa1");
        // Cash, cheque and bank parts leave the cash book alone, so without other means it must
        // have no row at all.
        QCOMPARE(caixa.size(), outros ? 1 : 0);
        if (outros) {
            QCOMPARE(caixa[0].text("codigo"), QString("500001"));
            QCOMPARE(caixa[0].money("valor"), Money::fromCents(outros));
            QCOMPARE(caixa[0].text("historico"), QString("019"));
            QCOMPARE(caixa[0].text("deschistorico"), QString("OUTROS PAGAMENTOS"));
            QCOMPARE(caixa[0].text("responsavel"), QString("004"));
            QCOMPARE(caixa[0].date("processamento"), QDate(2024, 4, 2));
            QCOMPARE(caixa[0].text("observacoes"), QString("Baixa de contas a pagar na forma OUTROS."));
            QCOMPARE(r.codigoCaixa, QString("500001"));
        }

        // The cheques: spent on this payment.
        for (const Row &c : linhas(t, "ChequeC", "cheque3")) {
            // In the rows without cheques the table is empty and these checks do not run.
            QCOMPARE(c.text("baixado"), QString("S"));
            QCOMPARE(c.text("BaixaCP"), QString("000001"));
            QCOMPARE(c.text("Destino"), QString("Pagamento PESOS & CIA"));
            // The cheque is marked with the context's current day, whereas the title, card, cash
            // book and bank entry carry the payment date typed, 02/04/2024.
            QCOMPARE(c.date("Pagamento"), t.ctx.today());
        }

        // The bank: a debit entry of the title, reconciled when asked.
        const Saldos depois = saldos(t.db(), AccountKey{});
        // A bank part of 150,00 lowers `saldoatual` and raises `totaldebito` by 150,00 either way.
        // `saldocatual` falls only when the payment is marked S, and with N it must not move.
        QCOMPARE(depois.saldoatual, antes.saldoatual - Money::fromCents(banco));
        QCOMPARE(depois.totaldebito, antes.totaldebito + Money::fromCents(banco));
        QCOMPARE(depois.saldocatual, antes.saldocatual - Money::fromCents(conciliar == "S" ? banco : 0));
        // The entry is found by account, history and the document typed. With no bank part the
        // search must come back empty.
        auto e = guardado(t.db(), chave(AccountKey{}, "002", "DOC1"));
        QCOMPARE(e.has_value(), banco != 0);
        if (e) {
            QCOMPARE(e->text("controle"), QString("00001"));
            QCOMPARE(e->text("conciliacao"), conciliar);
            // The reconciliation date is filled only for S, so an entry with N must have it empty.
            QCOMPARE(e->value("dataconciliacao").isNullOrEmpty(), conciliar == "N");
            QCOMPARE(e->text("tipogrupo"), QString("D"));
            QCOMPARE(e->text("observacao"), QString("compra de halteres"));
            QCOMPARE(e->date("data"), QDate(2024, 4, 2));
        }
    }

    // Takes one title through its whole life: a part payment, a payment that is too high, the
    // exact rest, and one more try after it is paid.
    void segundoPagamentoEPagoRecusado()
    {
        TestContext t;
        cenario(t);
        Pagamento p = pagamento();
        p.emDinheiro = Money::fromCents(20000);
        QVERIFY(efetuaBaixa(t.ctx, p).pago());
        // Now 300,00 owed: more is refused inside the transaction too.
        p.emDinheiro = Money::fromCents(30001);
        // The picture is taken after the first payment, so it proves that the refusal wrote
        // nothing and also left that payment as it was.
        const QString antes = retratoPagar(t.db());
        QCOMPARE(int(efetuaBaixa(t.ctx, p).fim), int(ResultadoBaixa::Fim::Excede));
        QCOMPARE(retratoPagar(t.db()), antes);
        // Exactly what is owed is accepted, so the limit itself is allowed. The title closes with
        // 200,00 + 300,00 = 500,00 paid.
        p.emDinheiro = Money::fromCents(30000);
        ResultadoBaixa r = efetuaBaixa(t.ctx, p);
        QVERIFY(r.pago());
        QCOMPARE(r.codigoBaixa, QString("000002"));
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("S"));
        QCOMPARE(tituloGuardado(t).money("ValorPago"), Money::fromCents(50000));
        // A single cent is enough to show that a paid title is refused for being paid, whatever
        // the amount.
        p.emDinheiro = Money::fromCents(1);
        const QString pago = retratoPagar(t.db());
        // The answer is queued before the call, because the asking variant shows a message for
        // this refusal.
        t.msgs->answer(0);
        r = efetuaBaixaPerguntando(t.ctx, p);
        QCOMPARE(int(r.fim), int(ResultadoBaixa::Fim::JaPago));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(retratoPagar(t.db()), pago);
        // No title was stored under 00002, which must give its own outcome and not look like a
        // paid title.
        p.controle = "00002";
        QCOMPARE(int(efetuaBaixa(t.ctx, p).fim), int(ResultadoBaixa::Fim::NaoEncontrado));
    }

    // `passo` is the name the payment gives the hook at that step, and `frase` is the sentence the
    // user must then see. A step renamed in the rules would no longer be hit here, and the payment
    // would go through.
    void falhaEmCadaPasso_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("frase");
        for (auto [p, f] : {std::pair{"baixa", "Ocorreu um erro na gravação da baixa deste título."},
                            std::pair{"caixa", "Ocorreu um erro no lançamento do troco no caixa."},
                            std::pair{"titulo", "Ocorreu um erro na efetivação da baixa deste título."},
                            std::pair{"cheques", "Ocorreu um erro na baixa dos cheques selecionados."},
                            std::pair{"banco", "Ocorreu um erro no lançamento na conta corrente."},
                            std::pair{"ficha", "Ocorreu um erro no lançamento na ficha do fornecedor."}})
            QTest::newRow(p) << QString(p) << QString::fromUtf8(f);
    }
    void falhaEmCadaPasso()
    {
        QFETCH(QString, passo);
        QFETCH(QString, frase);
        TestContext t;
        cenario(t);
        cheques::escolhe(t.ctx, chequeRecebido(t, "000001", 10000));
        Pagamento p = pagamento();
        // All four means are used so that every step has work to do: 10,00 + 100,00 + 20,00 +
        // 30,00 = 160,00.
        p.emDinheiro = Money::fromCents(1000);
        p.emCheque = Money::fromCents(10000);
        p.emOutros = Money::fromCents(2000);
        comBanco(p, 3000);
        const QString antes = retratoPagar(t.db());
        int vezes = 0;
        // Fails the named step once and lets later passes through. The counter moves only when the
        // name matches, because && stops at the first false part, and setting it back to 0 arms
        // the failure again.
        auto falha = [&](const QString &s) { return s == passo && vezes++ == 0 ? injetada() : DbStatus(); };
        t.msgs->answer(7); // No
        ResultadoBaixa r = efetuaBaixaPerguntando(t.ctx, p, falha);
        QVERIFY(r.falhou());
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastStyle(), 52);
        QVERIFY(t.msgs->lastText().contains(frase));
        QVERIFY(t.msgs->lastText().contains("'falha injetada'"));
        // A depth of zero shows the failed transaction was closed and not left open for the next
        // call to nest in.
        QCOMPARE(t.db().transactionDepth(), 0);
        // Steps that had already succeeded must be undone with the one that failed, whichever step
        // it was.
        QCOMPARE(retratoPagar(t.db()), antes);
        // Yes runs it all again.
        vezes = 0;
        // The earlier message is dropped, and with the counter at 0 the step fails once more. Yes
        // then repeats the payment inside the same call, and the second pass succeeds.
        t.msgs->clear();
        t.msgs->answer(6);
        r = efetuaBaixaPerguntando(t.ctx, p, falha);
        QVERIFY(r.pago());
        // The undone attempts used up no number, so the payment that succeeds is still the first.
        QCOMPARE(r.codigoBaixa, QString("000001"));
        QCOMPARE(linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").size(), 1);
        QCOMPARE(linhas(t, "LancCaixa", "LancCaixa1").size(), 1);
        // 160,00 counted once shows that the failed attempts added nothing to the title.
        QCOMPARE(tituloGuardado(t).money("ValorPago"), Money::fromCents(16000));
    }

    // The choice of cheques belongs to a workstation: another one's choice must not be added to
    // the total, dropped with the screen or spent by a payment made here.
    void chequesDeOutraEstacaoEChequeMudado()
    {
        TestContext t;
        cenario(t);
        const auto meu = chequeRecebido(t, "000001", 10000);
        const auto outro = chequeRecebido(t, "000002", 8000);
        QCOMPARE(cheques::escolhe(t.ctx, meu).value, cheques::Escolha::Escolhido);
        const QString estaEstacao = t.ctx.workstation;
        // Changing the name in the context is enough to act as another workstation on the same
        // database.
        t.ctx.workstation = "OUTRA";
        QCOMPARE(cheques::escolhe(t.ctx, outro).value, cheques::Escolha::Escolhido);
        QCOMPARE(cheques::totalSelecionado(t.ctx).value, Money::fromCents(8000));
        t.ctx.workstation = estaEstacao;
        QCOMPARE(cheques::totalSelecionado(t.ctx).value, Money::fromCents(10000));
        // Clearing the screen drops this workstation's choice only.
        QVERIFY(limpaTela(t.ctx).ok());
        QCOMPARE(cheques::totalSelecionado(t.ctx).value, Money());
        t.ctx.workstation = "OUTRA";
        QCOMPARE(cheques::totalSelecionado(t.ctx).value, Money::fromCents(8000));
        t.ctx.workstation = estaEstacao;
        // After the screen was cleared the cheque is free again, so choosing it a second time
        // succeeds.
        QCOMPARE(cheques::escolhe(t.ctx, meu).value, cheques::Escolha::Escolhido);
        Pagamento p = pagamento();
        p.emCheque = Money::fromCents(10000);
        QVERIFY(efetuaBaixa(t.ctx, p).pago());
        auto cs = linhas(t, "ChequeC", "cheque3");
        // The payment spends cheque 000001 only. Cheque 000002 stays open although it is still
        // chosen on the other workstation.
        QCOMPARE(cs[0].text("baixado"), QString("S"));
        QCOMPARE(cs[1].text("baixado"), QString("N"));

        // A chosen cheque spent meanwhile: nothing is written.
        TestContext u;
        cenario(u);
        const auto k = chequeRecebido(u, "000003", 5000);
        QCOMPARE(cheques::escolhe(u.ctx, k).value, cheques::Escolha::Escolhido);
        // Spends the cheque directly in the table and leaves the choice in place, as if another
        // payment had used it after it was chosen here.
        QVERIFY(u.db().exec("UPDATE ChequeC SET baixado = 'S'").ok());
        const QString antes = retratoPagar(u.db());
        p.emCheque = Money::fromCents(5000);
        QCOMPARE(int(efetuaBaixa(u.ctx, p).fim), int(ResultadoBaixa::Fim::ChequesMudaram));
        QCOMPARE(retratoPagar(u.db()), antes);
    }

    // The two ways the bank part is refused: its key is already taken, or the account does not
    // exist. In both the whole payment must leave no trace.
    void bancoRecusado()
    {
        TestContext t;
        cenario(t);
        // An entry under the same key is refused, not taken over.
        LedgerEntry e = lancamento(AccountKey{}, "002", "DOC1", reais(100));
        QVERIFY(BankLedger(t.ctx).post(e).done());
        Pagamento p = pagamento();
        comBanco(p, 1000);
        // True here means the document is already in use. The screen can ask this beforehand, but
        // `efetuaBaixa` is called next regardless, to show that it refuses by itself.
        QVERIFY(verificaDocumentoBanco(t.db(), p).value);
        const QString antes = retratoPagar(t.db());
        ResultadoBaixa r = efetuaBaixa(t.ctx, p);
        QCOMPARE(int(r.fim), int(ResultadoBaixa::Fim::BancoRecusado));
        QCOMPARE(r.mensagem, QString(TextoDocumentoBanco));
        QCOMPARE(retratoPagar(t.db()), antes);
        // An account that is not there.
        comBanco(p, 1000, "002", "N", "DOC2");
        // Set after `comBanco`, which would otherwise put the fixture's account back.
        p.conta = "99999";
        // No entry exists for an unknown account, so this check finds nothing wrong and the
        // refusal has to come from the payment itself.
        QVERIFY(!verificaDocumentoBanco(t.db(), p).value);
        QCOMPARE(int(efetuaBaixa(t.ctx, p).fim), int(ResultadoBaixa::Fim::BancoRecusado));
        QCOMPARE(retratoPagar(t.db()), antes);
    }

    // Of the three bank histories tried, the two cheque ones, 001 and 031, must offer a cheque and
    // the debit one, 002, must not.
    void chequeOferecido_data()
    {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<bool>("oferece");
        QTest::newRow("001") << "001" << true;
        QTest::newRow("031") << "031" << true;
        QTest::newRow("002") << "002" << false;
    }
    void chequeOferecido()
    {
        QFETCH(QString, historico);
        QFETCH(bool, oferece);
        TestContext t;
        cenario(t);
        Pagamento p = pagamento();
        comBanco(p, 12000, historico);
        ResultadoBaixa r = efetuaBaixa(t.ctx, p);
        QVERIFY(r.pago());
        QCOMPARE(r.cheque.has_value(), oferece);
        if (oferece) {
            // The cheque offered takes its number from the document typed for the bank part and
            // its amount from that part alone. It is made out to the supplier's full name in the
            // register, not the trade name shown on the title.
            QCOMPARE(r.cheque->cheque, QString("DOC1"));
            QCOMPARE(r.cheque->valor, Money::fromCents(12000));
            QCOMPARE(r.cheque->nominal, QString("Pesos e Companhia Ltda"));
            QCOMPARE(r.cheque->autoriza, QString("004"));
            QCOMPARE(r.cheque->grupo, QString("0300"));
            QCOMPARE(r.cheque->data, QDate(2024, 4, 2));
        }
        // A cheque-history box without a bank part offers nothing.
        Pagamento q = pagamento();
        q.historico = historico;
        q.emDinheiro = Money::fromCents(100);
        // The history alone is not enough: the payment is in cash, so there is no bank amount to
        // write a cheque for.
        QVERIFY(!ofereceCheque(q));
    }
};

// Supplies the `main` that runs the slots. The .moc include after it is needed because a class
// with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstBaixaRegras)
#include "tst_baixaregras.moc"
