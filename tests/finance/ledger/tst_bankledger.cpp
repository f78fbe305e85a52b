// The bank ledger: the entry record, the balance rule and its invariants, the
// refusals, a failure at every step, nesting in a caller's transaction and two
// workstations acting on one entry at once.
#include "finance/ledger/LedgerFixture.h"
#include <QRandomGenerator>
#include <QTest>
#include <latch>
#include <thread>

using namespace kelmo;
using namespace kelmo::test;
using Res = LedgerOutcome::Result;
using Step = BankLedger::Step;

// Runs BankLedger's post, alter, remove, reconcile and reverse on a test database and checks
// entries, balances and refusals. The usual course is to set up an account and histories, take
// saldos or retrato as a snapshot, run one operation and compare. A completed operation must move
// the balances by exact amounts; a refused or failed one must leave the tables as they were. Setup
// postings therefore come before the snapshot and before any fault is armed. The table-driven
// tests pick the operation by name through opera, and the metatype declarations let results and
// steps travel as data columns.
Q_DECLARE_METATYPE(kelmo::LedgerOutcome::Result)
Q_DECLARE_METATYPE(kelmo::BankLedger::Step)

namespace {

// Takes its values from the member defaults of AccountKey: bank 001, agency 1234, account 56789-0.
// registro repeats these values literally in its duplicate row.
const AccountKey kConta;
// Some tests write the codes '010' and '020' straight into their SQL, so changing either constant
// means changing those statements too.
const QString kCredito = QStringLiteral("010");
const QString kDebito = QStringLiteral("020");

// An account with 1.000,00 booked and 500,00 reconciled, a credit and a debit history.
void cenario(TestContext &t)
{
    conta(t, kConta, reais(100000), reais(50000));
    historico(t, kCredito, "C", "DEPOSITO");
    historico(t, kDebito, "D", "SAQUE");
}

// Works on a copy and sets flag and date together. A posting made from it is stored as reconciled
// at once, which gives the tests a reconciled entry without calling reconcile.
LedgerEntry reconciliado(LedgerEntry e)
{
    e.conciliacao = "S";
    e.dataconciliacao = e.data;
    return e;
}

// Signed movements of the four figures an operation may change; the opening balances are left out.
// The defaulted comparison demands that all four agree, so a figure that moved without reason
// fails as surely as a wrong amount.
struct Mudanca {
    Money saldoatual, totalcredito, totaldebito, saldocatual;
    bool operator==(const Mudanca &) const = default;
};

Mudanca diferenca(const Saldos &antes, const Saldos &depois)
{
    return {depois.saldoatual - antes.saldoatual, depois.totalcredito - antes.totalcredito,
            depois.totaldebito - antes.totaldebito, depois.saldocatual - antes.saldocatual};
}

// Spells out the movement for the failure message, as the comparison itself yields just true or
// false.
QString texto(const Mudanca &m)
{
    return QStringLiteral("saldoatual %1, totalcredito %2, totaldebito %3, saldocatual %4")
        .arg(m.saldoatual.format(), m.totalcredito.format(), m.totaldebito.format(), m.saldocatual.format());
}

// Runs one operation by name on the entry `e` names.
LedgerOutcome opera(BankLedger &l, const QString &op, const LedgerEntry &e)
{
    // A name that matches none of the four tests falls through to reverse, so a misspelt operation
    // in a data row would run a reversal instead of failing.
    if (op == u"post")
        return l.post(e);
    if (op == u"alter")
        return l.alter(e);
    // remove also takes the `controle` of whoever asks for the deletion. Passing the entry's own
    // value makes the caller its rightful origin; any other value is refused as OtherOrigin.
    if (op == u"delete")
        return l.remove(e.key(), e.controle);
    if (op == u"reconcile")
        return l.reconcile(e.key());
    return l.reverse(e.key());
}

} // namespace

class TstBankLedger : public QObject {
    Q_OBJECT
private slots:
    void registro();
    void exemplos();
    void regraDosSaldos_data();
    void regraDosSaldos();
    void invariantes();
    void recusas();
    void historicoCadastradoDeNovo();
    void origemSempreDebito();
    void falhaEmCadaPasso_data();
    void falhaEmCadaPasso();
    void falhaDoBanco_data();
    void falhaDoBanco();
    void dentroDaTransacaoDoChamador();
    void duasEstacoesAoMesmoTempo_data();
    void duasEstacoesAoMesmoTempo();
};

// ---------------------------------------------------------------- the record

void TstBankLedger::registro()
{
    TestContext t;
    cenario(t);
    // The catalogue is checked first because the ledger's rules lean on it: Lancamento2 must be
    // unique over exactly these five columns, in this order, for an entry to be identified by its
    // key.
    const TableDef *def = Catalogue::instance().table("LancContaCorrente");
    QVERIFY(def);
    QVERIFY(def->index("Lancamento1"));
    QVERIFY(def->index("Lancamento6"));
    const IndexDef *l2 = def->index("Lancamento2");
    QVERIFY(l2 && l2->unique);
    QCOMPARE(l2->columns, QStringList({"banco", "agencia", "conta", "historico", "documento"}));
    const IndexDef *g = Catalogue::instance().table("GeraCodigo")->index("geracodigo1");
    QVERIFY(g && g->unique);

    BankLedger l(t.db(), *t.clock);
    QVERIFY(l.post(lancamento(kConta, kCredito, "1001", reais(2500))).done());
    const auto e = guardado(t.db(), chave(kConta, kCredito, "1001"));
    QVERIFY(e);
    QCOMPARE(e->text("banco"), QString("001"));
    // The posted entry carries no flag of its own choosing, yet it is stored as "N" with a null
    // reconciliation date. That null is the state before any reconciliation and differs from what
    // a reversal leaves.
    QCOMPARE(e->text("conciliacao"), QString("N"));
    QVERIFY(e->value("dataconciliacao").isNull());
    QCOMPARE(e->money("valor"), reais(2500));
    QCOMPARE(e->date("data"), QDate(2024, 3, 1));
    QCOMPARE(e->date("processamento"), QDate(2024, 3, 5));
    // The empty origin is stored as the empty text, not as no value.
    auto vazio = t.db().selectOne("SELECT COUNT(*) AS n FROM LancContaCorrente WHERE controle = ''");
    QCOMPARE(vazio.value->integer("n"), 1);
    auto nulo = t.db().selectOne("SELECT COUNT(*) AS n FROM LancContaCorrente WHERE controle IS NULL");
    QCOMPARE(nulo.value->integer("n"), 0);
    QVERIFY(!e->value("controle").isNull());
    QCOMPARE(e->text("controle"), QString());

    // One document number under another history of the account, or under the same
    // history of another account, is another entry.
    const AccountKey outra{"001", "1234", "11111-1"};
    conta(t, outra, Money(), Money());
    QVERIFY(l.post(lancamento(kConta, kDebito, "1001", reais(100))).done());
    QVERIFY(l.post(lancamento(outra, kCredito, "1001", reais(100))).done());
    // The same five keys once more is refused, by the service and by the unique index.
    QCOMPARE(l.post(lancamento(kConta, kCredito, "1001", reais(100))).result, Res::AlreadyStored);
    // Goes to the table directly and fills in just the key columns, so the refusal comes from the
    // index and not from the ledger's own check.
    Row dup{{"banco", "001"}, {"agencia", "1234"}, {"conta", "56789-0"}, {"historico", "010"}, {"documento", "1001"}};
    QCOMPARE(t.db().table("LancContaCorrente").insert(dup).status.code(), DbCode::DuplicateKey);

    // A reversal leaves the date value 0, not Null.
    QVERIFY(l.reconcile(chave(kConta, kCredito, "1001")).done());
    QCOMPARE(guardado(t.db(), chave(kConta, kCredito, "1001"))->date("dataconciliacao"), QDate(2024, 3, 5));
    QVERIFY(l.reverse(chave(kConta, kCredito, "1001")).done());
    const auto r = guardado(t.db(), chave(kConta, kCredito, "1001"));
    QCOMPARE(r->text("conciliacao"), QString("N"));
    // After a reversal the date is day zero, 30 December 1899, so a null test on this column does
    // not tell whether an entry is unreconciled. The flag does.
    QCOMPARE(r->date("dataconciliacao"), QDate(1899, 12, 30));
}

void TstBankLedger::exemplos()
{
    // A credit of 100,00 and a debit of 30,00 on a new account; then the debit deleted.
    TestContext t;
    conta(t, kConta, Money(), Money());
    historico(t, kCredito, "C");
    historico(t, kDebito, "D");
    BankLedger l(t.db(), *t.clock);
    QVERIFY(l.post(lancamento(kConta, kCredito, "1", reais(10000))).done());
    QVERIFY(l.post(lancamento(kConta, kDebito, "2", reais(3000))).done());
    // 100,00 in and 30,00 out leave 70,00. The totals are kept apart, each as a positive sum, so
    // the debit raises totaldebito and does not lower totalcredito.
    Saldos s = saldos(t.db(), kConta);
    QCOMPARE(s.saldoatual, reais(7000));
    QCOMPARE(s.totalcredito, reais(10000));
    QCOMPARE(s.totaldebito, reais(3000));
    // Deleting takes the amount back out of the total it went into: totaldebito returns to zero,
    // and totalcredito stays at 100,00 instead of growing by a counter-entry.
    QVERIFY(l.remove(chave(kConta, kDebito, "2")).done());
    s = saldos(t.db(), kConta);
    QCOMPARE(s.saldoatual, reais(10000));
    QCOMPARE(s.totalcredito, reais(10000));
    QCOMPARE(s.totaldebito, Money());
    // Balances may go below zero: no limit is consulted.
    QVERIFY(l.post(lancamento(kConta, kDebito, "3", reais(15000))).done());
    // 100,00 less 150,00 gives -50,00, and the posting is still accepted.
    QCOMPARE(saldos(t.db(), kConta).saldoatual, reais(-5000));
}

// ---------------------------------------------------------------- the balance rule

void TstBankLedger::regraDosSaldos_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("lancadoConciliado");
    QTest::addColumn<Res>("resultado");
    // Cents moved: saldoatual, totalcredito, totaldebito, saldocatual.
    QTest::addColumn<QList<qint64>>("move");
    QTest::addColumn<QString>("conciliacao"); // the flag afterwards; "" when the entry is gone

    // The entry: 100,00, posted before the operation (except for a posting, which
    // posts it); an alteration makes it 130,00.
    const QString C = kCredito, D = kDebito;
    using L = QList<qint64>;
    // A posting moves the book balance and one total. An entry already reconciled moves
    // saldocatual as well, by the same signed amount: a reconciled debit of 100,00 gives -10000
    // there.
    QTest::newRow("post credit") << "post" << C << "" << false << Res::Done << L{10000, 10000, 0, 0} << "N";
    QTest::newRow("post credit reconciled") << "post" << C << "" << true << Res::Done << L{10000, 10000, 0, 10000} << "S";
    QTest::newRow("post debit") << "post" << D << "" << false << Res::Done << L{-10000, 0, 10000, 0} << "N";
    QTest::newRow("post debit reconciled") << "post" << D << "" << true << Res::Done << L{-10000, 0, 10000, -10000} << "S";
    // A non-empty `controle` turns the entry into a debit even under a credit history, so the
    // figures match those of the debit rows.
    QTest::newRow("post payable, credit history") << "post" << C << "00012" << false << Res::Done << L{-10000, 0, 10000, 0} << "N";
    QTest::newRow("post payable reconciled") << "post" << C << "00012" << true << Res::Done << L{-10000, 0, 10000, -10000} << "S";
    QTest::newRow("post cheque") << "post" << C << "99999" << false << Res::Done << L{-10000, 0, 10000, 0} << "N";

    // An alteration moves the difference and not the new value: 130,00 less 100,00 gives 3000
    // cents, up for a credit and down for a debit.
    QTest::newRow("alter credit") << "alter" << C << "" << false << Res::Done << L{3000, 3000, 0, 0} << "N";
    // A reconciled entry cannot be altered or deleted. Its value is already part of saldocatual,
    // so the refusal must leave all four figures and the "S" flag alone.
    QTest::newRow("alter credit reconciled") << "alter" << C << "" << true << Res::Reconciled << L{0, 0, 0, 0} << "S";
    QTest::newRow("alter debit") << "alter" << D << "" << false << Res::Done << L{-3000, 0, 3000, 0} << "N";
    QTest::newRow("alter debit reconciled") << "alter" << D << "" << true << Res::Reconciled << L{0, 0, 0, 0} << "S";
    QTest::newRow("alter payable") << "alter" << C << "00012" << false << Res::Done << L{-3000, 0, 3000, 0} << "N";

    // Deletion is the exact reverse of posting: both the balance and the total go back. An empty
    // flag in the last column says that the row must be gone.
    QTest::newRow("delete credit") << "delete" << C << "" << false << Res::Done << L{-10000, -10000, 0, 0} << "";
    QTest::newRow("delete credit reconciled") << "delete" << C << "" << true << Res::Reconciled << L{0, 0, 0, 0} << "S";
    QTest::newRow("delete debit") << "delete" << D << "" << false << Res::Done << L{10000, 0, -10000, 0} << "";
    QTest::newRow("delete debit reconciled") << "delete" << D << "" << true << Res::Reconciled << L{0, 0, 0, 0} << "S";
    QTest::newRow("delete payable") << "delete" << C << "00012" << false << Res::Done << L{10000, 0, -10000, 0} << "";

    // Reconciling touches saldocatual and nothing else, because the book balance and the totals
    // already moved when the entry was posted.
    QTest::newRow("reconcile credit") << "reconcile" << C << "" << false << Res::Done << L{0, 0, 0, 10000} << "S";
    QTest::newRow("reconcile credit reconciled") << "reconcile" << C << "" << true << Res::Reconciled << L{0, 0, 0, 0} << "S";
    QTest::newRow("reconcile debit") << "reconcile" << D << "" << false << Res::Done << L{0, 0, 0, -10000} << "S";
    QTest::newRow("reconcile debit reconciled") << "reconcile" << D << "" << true << Res::Reconciled << L{0, 0, 0, 0} << "S";
    QTest::newRow("reconcile cheque") << "reconcile" << C << "99999" << false << Res::Done << L{0, 0, 0, -10000} << "S";

    // A reversal undoes just the reconciled balance, so a debit gives 10000 back. On an entry that
    // is not reconciled it is refused as NotReconciled.
    QTest::newRow("reverse credit") << "reverse" << C << "" << false << Res::NotReconciled << L{0, 0, 0, 0} << "N";
    QTest::newRow("reverse credit reconciled") << "reverse" << C << "" << true << Res::Done << L{0, 0, 0, -10000} << "N";
    QTest::newRow("reverse debit") << "reverse" << D << "" << false << Res::NotReconciled << L{0, 0, 0, 0} << "N";
    QTest::newRow("reverse debit reconciled") << "reverse" << D << "" << true << Res::Done << L{0, 0, 0, 10000} << "N";
    QTest::newRow("reverse payable reconciled") << "reverse" << C << "00012" << true << Res::Done << L{0, 0, 0, 10000} << "N";
}

void TstBankLedger::regraDosSaldos()
{
    QFETCH(QString, op);
    QFETCH(QString, historico);
    QFETCH(QString, controle);
    QFETCH(bool, lancadoConciliado);
    QFETCH(Res, resultado);
    QFETCH(QList<qint64>, move);
    QFETCH(QString, conciliacao);

    TestContext t;
    cenario(t);
    BankLedger l(t.db(), *t.clock);
    // `controle` and the reconciled state are set before the setup posting, so the stored entry
    // already has the origin and flag that the row describes.
    LedgerEntry e = lancamento(kConta, historico, "4711", reais(10000));
    e.controle = controle;
    if (lancadoConciliado)
        e = reconciliado(e);
    if (op != u"post")
        QVERIFY(l.post(e).done());
    // The new value is set after the setup posting: the table holds 100,00 and the alteration asks
    // for 130,00.
    if (op == u"alter")
        e.valor = reais(13000);

    // Taken after the setup posting, so the difference covers the tested operation alone.
    const Saldos antes = saldos(t.db(), kConta);
    const QString retratoAntes = retrato(t.db());
    const LedgerOutcome o = opera(l, op, e);
    QCOMPARE(o.result, resultado);
    const Mudanca esperada{reais(move[0]), reais(move[1]), reais(move[2]), reais(move[3])};
    const Mudanca feita = diferenca(antes, saldos(t.db(), kConta));
    QVERIFY2(feita == esperada, qPrintable(texto(feita)));
    // Unchanged balances are not enough for a refusal. The full picture also shows that no entry
    // field and no row of GeraCodigo changed.
    if (!o.done()) {
        QCOMPARE(retrato(t.db()), retratoAntes);
        return;
    }
    // States the direction rule on its own, as a check on the outcome: credit needs both the
    // credit history and an empty `controle`.
    const bool credito = historico == kCredito && controle.isEmpty();
    QCOMPARE(o.direction, credito ? Direction::Credit : Direction::Debit);
    QCOMPARE(o.amount, op == u"alter" ? reais(13000) : reais(10000));
    if (op == u"alter")
        QCOMPARE(o.previous, reais(10000));
    const auto depois = guardado(t.db(), e.key());
    // Presence has to match the expected flag: a completed delete expects "" and no row, while the
    // other operations expect the row to remain.
    QCOMPARE(depois.has_value(), !conciliacao.isEmpty());
    if (!depois)
        return;
    QCOMPARE(depois->text("conciliacao"), conciliacao);
    QCOMPARE(depois->money("valor"), e.valor);
    QCOMPARE(depois->text("controle"), controle); // kept by every operation
}

// ---------------------------------------------------------------- invariants

void TstBankLedger::invariantes()
{
    // A long mixed sequence on two accounts, one of them holding no values at all:
    // after every operation saldoatual - totalcredito + totaldebito is the opening
    // balance, and the totals, the book balance and the reconciled balance are what
    // the stored entries make them.
    TestContext t;
    const AccountKey a = kConta;
    const AccountKey b{"237", "0001-9", "778899"};
    // Account `a` opens with a negative reconciled balance. Account `b` has null in its balances
    // and totals, which must count as zero from the first posting on.
    conta(t, a, reais(25000), reais(-1234));
    conta(t, b, Money(), Money(), true);
    const QHash<QString, QString> tipos{{"010", "C"}, {"020", "D"}, {"030", "C"}};
    for (auto it = tipos.begin(); it != tipos.end(); ++it)
        historico(t, it.key(), it.value());
    const QStringList historicos = tipos.keys();
    // Three of the five choices are empty, so typed entries outweigh those from payables and
    // cheques and credits still occur often.
    const QStringList origens{"", "", "", "00007", "99999"};
    BankLedger l(t.db(), *t.clock);
    // The fixed seed gives the same run of random numbers each time, which helps to repeat a
    // failure reported by step.
    QRandomGenerator rnd(20240305);
    // Mirrors which entries are stored and is changed only after a completed operation. It does
    // not follow later reconciliations or reversals, so the ledger must judge by the stored flag,
    // and some of the operations drawn are refused.
    QList<LedgerEntry> vivos;
    int documento = 0, feitas = 0;

    // Rebuilds the totals from the stored rows with its own direction rule and compares them with
    // the account. A QVERIFY in here leaves just the lambda, so the main loop has to ask whether
    // the test has failed.
    auto confere = [&](const AccountKey &k, int passo) {
        const Saldos s = saldos(t.db(), k);
        auto rows = t.db().table("LancContaCorrente").rows("Lancamento6", {k.banco, k.agencia, k.conta});
        QVERIFY(rows.ok());
        Money creditos, debitos, conciliados;
        for (const Row &r : std::as_const(rows.value)) {
            const bool credito = r.text("controle").isEmpty() && tipos.value(r.text("historico")) == u"C";
            const Money v = r.money("valor");
            (credito ? creditos : debitos) += v;
            // Any flag other than "N" counts as reconciled. The amount enters with its sign, since
            // saldocatual is a net figure while the two totals are sums without sign.
            if (r.text("conciliacao") != u"N")
                conciliados += credito ? v : -v;
        }
        const QString onde = QStringLiteral("account %1, step %2").arg(k.conta).arg(passo);
        QVERIFY2(s.saldoatual - s.totalcredito + s.totaldebito == s.saldoinicial, qPrintable(onde));
        QVERIFY2(s.totalcredito == creditos, qPrintable(onde));
        QVERIFY2(s.totaldebito == debitos, qPrintable(onde));
        QVERIFY2(s.saldoatual == s.saldoinicial + creditos - debitos, qPrintable(onde));
        QVERIFY2(s.saldocatual == s.saldocinicial + conciliados, qPrintable(onde));
    };

    for (int passo = 0; passo < 240; ++passo) {
        // Draws 0 to 5: two of the six values post, and one each alters, deletes, reconciles and
        // reverses. With no live entry there is nothing to act on, so the step posts.
        const int escolha = vivos.isEmpty() ? 0 : int(rnd.bounded(6));
        LedgerOutcome o;
        if (escolha <= 1) {
            // The document number grows with each posting, so no posting can be refused as a
            // duplicate. The amount runs from 1 to 499999 cents, because the upper bound is
            // excluded and zero is left out.
            LedgerEntry e = lancamento(rnd.bounded(2) ? a : b, historicos[int(rnd.bounded(historicos.size()))],
                                       QString::number(++documento), reais(rnd.bounded(1, 500000)));
            e.controle = origens[int(rnd.bounded(origens.size()))];
            if (rnd.bounded(4) == 0)
                e = reconciliado(e);
            o = l.post(e);
            if (o.done())
                vivos.append(e);
        } else {
            const int i = int(rnd.bounded(vivos.size()));
            LedgerEntry &e = vivos[i];
            if (escolha == 2) {
                // The change is made on a copy, and the value goes back to the list only once the
                // ledger has accepted it; after a refusal the list keeps the old value.
                LedgerEntry novo = e;
                novo.valor = reais(rnd.bounded(1, 500000));
                novo.observacao = QStringLiteral("alterado no passo %1").arg(passo);
                o = l.alter(novo);
                if (o.done())
                    e.valor = novo.valor;
            } else if (escolha == 3) {
                // `e` refers into the list, so it must not be used once removeAt has run.
                o = l.remove(e.key(), e.controle);
                if (o.done())
                    vivos.removeAt(i);
            } else if (escolha == 4) {
                o = l.reconcile(e.key());
            } else {
                o = l.reverse(e.key());
            }
        }
        QVERIFY2(o.result != Res::Failed, qPrintable(o.status.text()));
        // The sequence can provoke just these two refusals. A missing entry, history or account, a
        // duplicate or a foreign origin would mean that the ledger and the list had drifted apart.
        QVERIFY2(o.done() || o.result == Res::Reconciled || o.result == Res::NotReconciled,
                 qPrintable(QString::number(int(o.result))));
        feitas += o.done();
        confere(a, passo);
        confere(b, passo);
        if (QTest::currentTestFailed())
            return;
    }
    // Guards against a run made mostly of refusals, which would satisfy the invariants without
    // moving anything: more than 150 of the 240 steps must complete.
    QVERIFY(feitas > 150);
}

// ---------------------------------------------------------------- refusals

void TstBankLedger::recusas()
{
    // `prepara` brings the database into the state that leads to the refusal and `opera` makes the
    // refused call. They are kept apart so that the snapshot can be taken between them.
    struct Caso {
        const char *nome;
        std::function<void(TestContext &, BankLedger &)> prepara;
        std::function<LedgerOutcome(BankLedger &)> opera;
        Res esperado;
        QString mensagem; // a part of the refusal's text
    };
    // The cases share this key and entry, and the lambdas capture them by value. A case that needs
    // a variation changes its own copy, so the others are not affected.
    const EntryKey k = chave(kConta, kCredito, "77");
    const LedgerEntry e = lancamento(kConta, kCredito, "77", reais(5000));
    auto posta = [e](TestContext &, BankLedger &l) { QVERIFY(l.post(e).done()); };
    auto postaConciliado = [e](TestContext &, BankLedger &l) { QVERIFY(l.post(reconciliado(e)).done()); };
    // Returns a preparation step and does not post by itself: the posting happens when the case
    // runs, with the given `controle` on a copy of the entry.
    auto postaDe = [e](const QString &controle) {
        return [e, controle](TestContext &, BankLedger &l) {
            LedgerEntry x = e;
            x.controle = controle;
            QVERIFY(l.post(x).done());
        };
    };
    auto nada = [](TestContext &, BankLedger &) {};
    const QString naoModificar = "Você não deve modificar o campo de nº do documento";
    const QList<Caso> casos{
        {"post stored already", posta, [e](BankLedger &l) { return l.post(e); }, Res::AlreadyStored, "já foi cadastrado"},
        {"post, history missing", nada,
         [e](BankLedger &l) { LedgerEntry x = e; x.historico = "099"; return l.post(x); }, Res::HistoryUnusable,
         "O histórico 099 não está cadastrado"},
        {"post, history typed X",
         [](TestContext &t, BankLedger &) { historico(t, "031", "X"); },
         [e](BankLedger &l) { LedgerEntry x = e; x.historico = "031"; return l.post(x); }, Res::HistoryUnusable,
         "Cadastre novamente o histórico 031"},
        {"post, account missing", nada,
         [e](BankLedger &l) { LedgerEntry x = e; x.conta = "999"; return l.post(x); }, Res::AccountNotFound,
         "conta corrente deste lançamento não está cadastrada"},
        {"alter, not found", posta,
         [e](BankLedger &l) { LedgerEntry x = e; x.documento = "78"; return l.alter(x); }, Res::NotFound, naoModificar},
        {"delete, not found", posta, [](BankLedger &l) { return l.remove(chave(kConta, kCredito, "78")); },
         Res::NotFound, naoModificar},
        {"reconcile, not found", posta, [](BankLedger &l) { return l.reconcile(chave(kConta, kDebito, "77")); },
         Res::NotFound, "o digitado não foi encontrado"},
        {"reverse, not found", nada, [k](BankLedger &l) { return l.reverse(k); }, Res::NotFound,
         "já foi deletado por outro usuário"},
        {"alter, reconciled", postaConciliado, [e](BankLedger &l) { return l.alter(e); }, Res::Reconciled,
         "está conciliado"},
        {"delete, reconciled", postaConciliado, [k](BankLedger &l) { return l.remove(k); }, Res::Reconciled,
         "está conciliado"},
        {"reconcile, reconciled meanwhile", postaConciliado, [k](BankLedger &l) { return l.reconcile(k); },
         Res::Reconciled, "está conciliado"},
        {"reconcile, flag neither N nor S",
         [posta](TestContext &t, BankLedger &l) {
             posta(t, l);
             // Writes the flag with SQL, as this state is not one the ledger stores itself. The
             // expected result shows that reconcile accepts only "N" and treats an unknown flag as
             // reconciled.
             QVERIFY(t.db().exec("UPDATE LancContaCorrente SET conciliacao = 'X'").ok());
         },
         [k](BankLedger &l) { return l.reconcile(k); }, Res::Reconciled, "está conciliado"},
        {"reverse, reversed meanwhile", posta, [k](BankLedger &l) { return l.reverse(k); }, Res::NotReconciled,
         "não está conciliado"},
        {"delete, cheque", postaDe("99999"), [k](BankLedger &l) { return l.remove(k); }, Res::OtherOrigin,
         "Atenção!!! Este lançamento foi efetuado através da tela de impressão de cheques, portanto, ele deve ser "
         "excluido pela tela de impressão de cheques."},
        {"delete, payable", postaDe("00012"), [k](BankLedger &l) { return l.remove(k); }, Res::OtherOrigin,
         "Atenção!!! Este lançamento foi efetuado através da tela de contas a pagar referente ao controle nº 00012, "
         "portanto, ele deve ser extornado pela tela de contas a pagar pela opção de extorno."},
        {"delete, another payable's", postaDe("00012"), [k](BankLedger &l) { return l.remove(k, "00013"); },
         Res::OtherOrigin, "controle nº 00012"},
        {"delete by a payable, typed entry", posta, [k](BankLedger &l) { return l.remove(k, "00012"); },
         Res::OtherOrigin, "tela de contas a pagar referente ao controle nº "},
        {"delete, history deleted meanwhile",
         [posta](TestContext &t, BankLedger &l) {
             posta(t, l);
             // The entry is stored but its history is gone, so the ledger cannot tell which total
             // to take the amount from; it has to refuse instead of guessing.
             QVERIFY(t.db().exec("DELETE FROM Historico WHERE codigo = '010'").ok());
         },
         [k](BankLedger &l) { return l.remove(k); }, Res::HistoryUnusable, "O histórico 010 não está cadastrado"},
        {"alter, history retyped",
         [posta](TestContext &t, BankLedger &l) {
             posta(t, l);
             QVERIFY(t.db().exec("UPDATE Historico SET tipo = '' WHERE codigo = '010'").ok());
         },
         [e](BankLedger &l) { return l.alter(e); }, Res::HistoryUnusable, "histórico 010"},
        {"reconcile, history retyped",
         [posta](TestContext &t, BankLedger &l) {
             posta(t, l);
             // The type is compared with its case: a lower-case 'c' is not a credit and makes the
             // history unusable, as an empty type does for the alteration.
             QVERIFY(t.db().exec("UPDATE Historico SET tipo = 'c' WHERE codigo = '010'").ok());
         },
         [k](BankLedger &l) { return l.reconcile(k); }, Res::HistoryUnusable, "histórico 010"},
        {"reverse, account deleted meanwhile",
         [postaConciliado](TestContext &t, BankLedger &l) {
             postaConciliado(t, l);
             QVERIFY(t.db().exec("DELETE FROM ContaCorrente").ok());
         },
         [k](BankLedger &l) { return l.reverse(k); }, Res::AccountNotFound, "não está cadastrada"},
    };
    for (const Caso &c : casos) {
        // A fresh database for each case, as several of them delete or rewrite histories, accounts
        // or entries.
        TestContext t;
        cenario(t);
        BankLedger l(t.db(), *t.clock);
        c.prepara(t, l);
        // The picture is taken after the preparation, whose own changes are meant to stay. From
        // here on a refusal may not alter a single field.
        const QString antes = retrato(t.db());
        const LedgerOutcome o = c.opera(l);
        QVERIFY2(o.result == c.esperado, c.nome);
        QVERIFY2(o.message().contains(c.mensagem), qPrintable(QString::fromUtf8(c.nome) + ": " + o.message()));
        QVERIFY2(retrato(t.db()) == antes, c.nome);
        // A refusal must also end the ledger's own transaction; one left open would swallow the
        // work that follows on this connection.
        QVERIFY2(t.db().transactionDepth() == 0, c.nome);
    }
}

void TstBankLedger::historicoCadastradoDeNovo()
{
    // A history deleted from the register refuses the entry's deletion, naming the
    // code; once registered again the entry is handled by its type.
    TestContext t;
    cenario(t);
    BankLedger l(t.db(), *t.clock);
    QVERIFY(l.post(lancamento(kConta, kDebito, "5", reais(4000))).done());
    QVERIFY(t.db().exec("DELETE FROM Historico WHERE codigo = '020'").ok());
    // While the history is missing the deletion is refused, and the outcome carries the code so
    // that the message can name what has to be registered again.
    const LedgerOutcome recusa = l.remove(chave(kConta, kDebito, "5"));
    QCOMPARE(recusa.result, Res::HistoryUnusable);
    QCOMPARE(recusa.historico, kDebito);
    QVERIFY(recusa.message().contains("020"));
    historico(t, kDebito, "D", "SAQUE DE NOVO");
    // Taken after the refused attempt, so the 40,00 that comes back belongs to the second deletion
    // alone. Balance and total move in opposite directions, hence the swapped operands in the two
    // comparisons.
    const Saldos antes = saldos(t.db(), kConta);
    QVERIFY(l.remove(chave(kConta, kDebito, "5")).done());
    QCOMPARE(saldos(t.db(), kConta).saldoatual - antes.saldoatual, reais(4000));
    QCOMPARE(antes.totaldebito - saldos(t.db(), kConta).totaldebito, reais(4000));
}

void TstBankLedger::origemSempreDebito()
{
    // Cheques and payables are debits whatever their history, even one that is not
    // registered ("001" CHEQUE of cheque issuing).
    TestContext t;
    cenario(t);
    BankLedger l(t.db(), *t.clock);
    // cenario registers only 010 and 020, so history 001 is unknown here. The posting can succeed
    // only because a non-empty `controle` settles the direction without a usable history.
    LedgerEntry cheque = lancamento(kConta, "001", "000123", reais(7000));
    cheque.deschistorico = "CHEQUE";
    cheque.controle = "99999";
    const LedgerOutcome o = l.post(cheque);
    QVERIFY(o.done());
    QCOMPARE(o.direction, Direction::Debit);
    QCOMPARE(saldos(t.db(), kConta).saldoatual, reais(93000));
    // The three calls show the order of the rule: a `controle` makes a debit even with credit
    // history 010; without one the history's type decides; without one and with an unknown history
    // the call succeeds but yields no direction.
    auto d = l.direction("00012", "010");
    QVERIFY(d.ok() && d.value == Direction::Debit);
    d = l.direction("", "010");
    QVERIFY(d.ok() && d.value == Direction::Credit);
    d = l.direction("", "001");
    QVERIFY(d.ok() && !d.value);
    // Cheque issuing deletes its own entry.
    QVERIFY(l.remove(cheque.key(), "99999").done());
    QCOMPARE(saldos(t.db(), kConta).saldoatual, reais(100000));
}

// ---------------------------------------------------------------- failures

namespace {

// The entry the operation acts on, stored as the operation needs it.
LedgerEntry preparaPara(TestContext &t, BankLedger &l, const QString &op)
{
    // The value changes after the posting, so the table holds 123,45 while the alteration asks for
    // 543,21. qFatal stands in for QVERIFY, which contains a plain return and cannot be used in a
    // function that returns a value.
    LedgerEntry e = lancamento(kConta, kDebito, "900", reais(12345));
    if (op == u"reverse")
        e = reconciliado(e);
    if (op != u"post")
        if (!l.post(e).done())
            qFatal("setup post failed");
    if (op == u"alter")
        e.valor = reais(54321);
    Q_UNUSED(t);
    return e;
}

} // namespace

void TstBankLedger::falhaEmCadaPasso_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<Step>("passo");
    const QList<std::pair<const char *, Step>> passos{
        {"read entry", Step::ReadEntry},     {"read history", Step::ReadHistory},
        {"read account", Step::ReadAccount}, {"write entry", Step::WriteEntry},
        {"move balance", Step::MoveBalance}, {"commit", Step::Commit}};
    // Five operations by six steps give 30 rows. An operation that did not pass through one of the
    // steps would complete instead of failing, so the rows also show that each operation visits
    // all six.
    for (const char *op : {"post", "alter", "delete", "reconcile", "reverse"})
        for (const auto &[nome, passo] : passos)
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(op, nome))) << QString::fromLatin1(op) << passo;
}

void TstBankLedger::falhaEmCadaPasso()
{
    // A failure at any step leaves no balance without its row and no row without
    // its balance; the same operation then succeeds as if never tried.
    QFETCH(QString, op);
    QFETCH(Step, passo);
    TestContext t;
    cenario(t);
    BankLedger l(t.db(), *t.clock);
    const LedgerEntry e = preparaPara(t, l, op);
    const QString antes = retrato(t.db());
    // Armed after preparaPara, or the setup posting itself would fail. The hook returns an error
    // for the chosen step and a default status for the others, which lets them go on.
    l.faultAt = [passo](Step s) {
        return s == passo ? DbStatus::error(DbCode::RecordLocked, "falha injetada") : DbStatus();
    };
    const LedgerOutcome o = opera(l, op, e);
    QCOMPARE(o.result, Res::Failed);
    QCOMPARE(o.status.code(), DbCode::RecordLocked);
    // A failure differs from a refusal: the cause is in the status, and message() stays empty
    // because there is no refusal text to show.
    QCOMPARE(o.message(), QString());
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(t.db().transactionDepth(), 0);
    // Cleared so that the same ledger object can try again. The retry must complete, which shows
    // that the failure left neither a half-written row nor an open transaction behind.
    l.faultAt = nullptr;
    QVERIFY(opera(l, op, e).done());
    QVERIFY(retrato(t.db()) != antes);
}

void TstBankLedger::falhaDoBanco_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("evento");
    // Each operation is stopped once at the entry table and once at the account table. The account
    // event is UPDATE throughout, since a balance is moved in an existing row.
    QTest::newRow("post, entry refused") << "post" << "LancContaCorrente" << "INSERT";
    QTest::newRow("post, balance refused") << "post" << "ContaCorrente" << "UPDATE";
    QTest::newRow("alter, entry refused") << "alter" << "LancContaCorrente" << "UPDATE";
    QTest::newRow("alter, balance refused") << "alter" << "ContaCorrente" << "UPDATE";
    QTest::newRow("delete, entry refused") << "delete" << "LancContaCorrente" << "DELETE";
    QTest::newRow("delete, balance refused") << "delete" << "ContaCorrente" << "UPDATE";
    QTest::newRow("reconcile, entry refused") << "reconcile" << "LancContaCorrente" << "UPDATE";
    QTest::newRow("reconcile, balance refused") << "reconcile" << "ContaCorrente" << "UPDATE";
    QTest::newRow("reverse, entry refused") << "reverse" << "LancContaCorrente" << "UPDATE";
    QTest::newRow("reverse, balance refused") << "reverse" << "ContaCorrente" << "UPDATE";
}

void TstBankLedger::falhaDoBanco()
{
    // The engine itself refusing a write: the whole operation is undone and reported.
    QFETCH(QString, op);
    QFETCH(QString, tabela);
    QFETCH(QString, evento);
    TestContext t;
    cenario(t);
    BankLedger l(t.db(), *t.clock);
    const LedgerEntry e = preparaPara(t, l, op);
    const QString antes = retrato(t.db());
    // The trigger goes in after the setup posting, which would otherwise be refused too. It makes
    // the engine itself reject the write, whereas faultAt reports an error from within the ledger.
    injeta(t.db(), tabela, evento);
    const LedgerOutcome o = opera(l, op, e);
    QCOMPARE(o.result, Res::Failed);
    QVERIFY2(o.status.text().contains("falha injetada"), qPrintable(o.status.text()));
    QCOMPARE(t.db().transactionDepth(), 0);
    // The trigger has to be gone before the retry at the end, which writes to the same table.
    retiraFalha(t.db(), tabela);
    QCOMPARE(retrato(t.db()), antes);
    QVERIFY(opera(l, op, e).done());
}

// ---------------------------------------------------------------- nesting

void TstBankLedger::dentroDaTransacaoDoChamador()
{
    // A payable saves its own rows and the bank entry in one transaction: the
    // ledger's work is a savepoint in it, a refused step undoes only the ledger's
    // part, and the caller's commit or rollback decides for everything.
    for (const bool confirma : {true, false}) {
        TestContext t;
        cenario(t);
        BankLedger l(t.db(), *t.clock);
        QVERIFY(l.post(lancamento(kConta, kCredito, "1", reais(1000))).done());
        const QString antes = retrato(t.db());
        const Saldos saldosAntes = saldos(t.db(), kConta);
        {
            // Lives in its own block: when `confirma` is false nothing is committed, and leaving
            // the block rolls everything back.
            Transaction tx(t.db());
            QVERIFY(tx.ok());
            historico(t, "050", "D", "PAGAMENTO"); // the caller's own row
            LedgerEntry pago = reconciliado(lancamento(kConta, "050", "PG-1", reais(2000)));
            pago.controle = "00031";
            QVERIFY(l.post(pago).done());
            // The depth is 1 and not 0: the ledger has closed its own level and left the caller's
            // transaction open.
            QCOMPARE(t.db().transactionDepth(), 1);
            // A step the engine refuses inside the caller's transaction.
            injeta(t.db(), "ContaCorrente", "UPDATE");
            // Entry "1" was posted before the transaction began. The trigger stops the balance
            // update of its reconciliation, and the flag must then return to "N" while the
            // caller's posting stays.
            const LedgerOutcome falha = l.reconcile(chave(kConta, kCredito, "1"));
            QCOMPARE(falha.result, Res::Failed);
            retiraFalha(t.db(), "ContaCorrente");
            QCOMPARE(t.db().transactionDepth(), 1);
            // The caller's transaction goes on: its row and the posting are there.
            QVERIFY(guardado(t.db(), pago.key()));
            QCOMPARE(guardado(t.db(), chave(kConta, kCredito, "1"))->text("conciliacao"), QString("N"));
            QVERIFY(t.db().table("Historico").seek("historico1", {"050"}).value.has_value());
            // A refusal for a foreign origin, unlike the engine error before it, reaches no write,
            // and it too must leave the caller's transaction open.
            QCOMPARE(l.remove(chave(kConta, kCredito, "1"), "x").result, Res::OtherOrigin);
            QCOMPARE(t.db().transactionDepth(), 1);
            if (confirma)
                QVERIFY(tx.commit().ok());
        }
        QCOMPARE(t.db().transactionDepth(), 0);
        const Saldos s = saldos(t.db(), kConta);
        if (confirma) {
            QVERIFY(guardado(t.db(), chave(kConta, "050", "PG-1")));
            // The reconciled payable takes 20,00 from both balances and adds 20,00 to totaldebito.
            // Had the failed reconciliation of entry "1" left anything behind, saldocatual would
            // be off by its 10,00.
            QCOMPARE(s.saldoatual, saldosAntes.saldoatual - reais(2000));
            QCOMPARE(s.saldocatual, saldosAntes.saldocatual - reais(2000));
            QCOMPARE(s.totaldebito, saldosAntes.totaldebito + reais(2000));
        } else {
            QCOMPARE(retrato(t.db()), antes);
            // retrato does not cover Historico, so the caller's own row is looked up separately to
            // show that it was rolled back as well.
            QVERIFY(!t.db().table("Historico").seek("historico1", {"050"}).value.has_value());
        }
    }
}

// ---------------------------------------------------------------- two workstations

void TstBankLedger::duasEstacoesAoMesmoTempo_data()
{
    QTest::addColumn<QString>("op");
    QTest::newRow("reconcile") << "reconcile";
    QTest::newRow("delete") << "delete";
    QTest::newRow("reverse") << "reverse";
}

void TstBankLedger::duasEstacoesAoMesmoTempo()
{
    // Two workstations, each on its own connection, act on one entry at the same
    // moment: one succeeds, the other finds the entry changed (or held), and the
    // balance moves once.
    QFETCH(QString, op);
    TestContext t;
    cenario(t);
    BankLedger l(t.db(), *t.clock);
    // Several rounds, because one round may happen to run the two calls one after the other. Even
    // rounds use a debit and odd ones a credit, with documents 500 to 507 and values of 1000 to
    // 1007 cents.
    const int rodadas = 8;
    QList<LedgerEntry> entradas;
    for (int i = 0; i < rodadas; ++i) {
        LedgerEntry e = lancamento(kConta, i % 2 ? kCredito : kDebito, QString::number(500 + i), reais(1000 + i));
        if (op == u"reverse")
            e = reconciliado(e);
        QVERIFY(l.post(e).done());
        entradas << e;
    }
    for (const LedgerEntry &e : std::as_const(entradas)) {
        const Saldos antes = saldos(t.db(), kConta);
        // Holds both threads until each has opened its connection, so that the time spent opening
        // does not separate the two calls.
        std::latch largada(2);
        // Each thread writes to its own slot, and the slots are read after both joins, so no lock
        // is needed. The test macros also stay out of the threads and run on the main one.
        Res resultados[2];
        int codigos[2] = {0, 0};
        auto estacao = [&](int n) {
            auto aberta = Database::open(t.dbSpec);
            if (!aberta.ok()) {
                // Counts down even though this thread gives up; otherwise the other one would wait
                // at the latch forever and join would not return. The code -1 tells this case from
                // a ledger failure.
                largada.count_down();
                resultados[n] = Res::Failed;
                codigos[n] = -1;
                return;
            }
            // The ledger is built on the thread's own connection. Sharing the one of `t` would
            // test two calls on one connection and not two workstations.
            BankLedger outra(*aberta.value, *t.clock);
            largada.arrive_and_wait();
            const LedgerOutcome o = op == u"reconcile" ? outra.reconcile(e.key())
                : op == u"delete"                      ? outra.remove(e.key())
                                                       : outra.reverse(e.key());
            resultados[n] = o.result;
            codigos[n] = o.status.code();
        };
        std::thread a(estacao, 0), b(estacao, 1);
        a.join();
        b.join();
        QVERIFY2(codigos[0] >= 0 && codigos[1] >= 0, "second connection not opened");
        const int feitos = (resultados[0] == Res::Done) + (resultados[1] == Res::Done);
        // Exactly one may complete. Two would move the balance twice, and none would mean that the
        // stations had blocked each other.
        QCOMPARE(feitos, 1);
        const Res perdedor = resultados[0] == Res::Done ? resultados[1] : resultados[0];
        const int codigo = resultados[0] == Res::Done ? codigos[1] : codigos[0];
        // What the loser finds once the winner has finished: the entry already reconciled, already
        // gone, or no longer reconciled. If it meets the winner while the entry is held, a failure
        // with RecordLocked is accepted as well.
        const Res mudou = op == u"reconcile" ? Res::Reconciled : op == u"delete" ? Res::NotFound : Res::NotReconciled;
        QVERIFY2(perdedor == mudou || (perdedor == Res::Failed && codigo == DbCode::RecordLocked),
                 qPrintable(QString::number(int(perdedor))));
        const Money v = e.valor;
        // Effect of the entry on a balance: plus for a credit, minus for a debit. In round 0, a
        // debit of 10,00, reconciling moves saldocatual by -1000 cents, reversing by +1000, and
        // deleting raises saldoatual by 1000 and lowers totaldebito by 1000.
        const Money sinal = e.historico == kCredito ? v : -v;
        const Mudanca feita = diferenca(antes, saldos(t.db(), kConta));
        const Mudanca esperada = op == u"reconcile" ? Mudanca{Money(), Money(), Money(), sinal}
            : op == u"reverse"                      ? Mudanca{Money(), Money(), Money(), -sinal}
            : e.historico == kCredito               ? Mudanca{-v, -v, Money(), Money()}
                                                    : Mudanca{v, Money(), -v, Money()};
        // The movement must equal that of one single operation, measured from a snapshot taken
        // anew in each round because the rounds share one account.
        QVERIFY2(feita == esperada, qPrintable(texto(feita)));
    }
}

QTEST_MAIN(TstBankLedger)
#include "tst_bankledger.moc"
