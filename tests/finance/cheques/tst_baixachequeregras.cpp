// The widget-free rules of the cheque settlement and its reversal: the lists with
// their groups and totals, the key of a line, each workstation's own choice and
// what the payables take of it, the settlement transaction with its re-check, the
// settlement date's completion, the destination completion and the reversal's guards.
#include "ChequeFixture.h"
#include "finance/cheques/BaixaChequeRegras.h"

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;
namespace ch = kelmo::cheques;

namespace {

// A cheque row as the lists read it.
Row linhaDe(const QString &numero, const QDate &venc, const QString &valor, const QString &agencia = "1234",
            const QString &emitente = "Maria Souza")
{
    // The optional columns are added only when they have something to hold, so a missing due date
    // or amount reaches the list code as an absent column, not as a zero or a blank.
    Row r{{"codigo", "001"}, {"Agencia", agencia}, {"conta", "5678-9"}, {"cheque", numero}, {"correntista", emitente}};
    if (venc.isValid())
        r.set("vencimento", Value(venc));
    // The parse result is dereferenced unchecked, so a non-empty `valor` has to be readable as
    // money, with a decimal comma as in "1234,5".
    if (!valor.isEmpty())
        r.set("valor", Value(*Money::parse(valor)));
    return r;
}

QString cabecalho(const QString &data)
{
    // The line comes to 103 characters only when `data` is ten wide. That is why the group without
    // a due date passes ten spaces instead of an empty text.
    return "******************************* Cheques com Vencimento no dia " + data + " ******************************";
}

QString total(const QString &n, const QString &rotulo, const QString &soma)
{
    // The widths add up to the list's 103: 20 for the opening words, 10 for the count, 42 spaces,
    // 18 for the label and 13 for the sum. Count and sum are right-aligned.
    return "TOTAL DE CHEQUES >> " + QString("%1").arg(n, 10) + QString(42, ' ') + rotulo + QString("%1").arg(soma, 13);
}

QString cheque(const QString &agencia, const QString &numero, const QString &emitente, const QString &valor)
{
    // The columns are 3, 10, 15, 8, 49 and 13 wide with five single spaces, 103 in all. A negative
    // width aligns the issuer to the left. QString::arg pads but never cuts, so a caller expecting
    // a cut text has to pass it already cut.
    return QString("001 %1 %2 %3 %4 %5")
        .arg(agencia, 10)
        .arg("5678-9", 15)
        .arg(numero, 8)
        .arg(emitente, -49)
        .arg(valor, 13);
}

// Dashes close a date's group when another group follows. The last group and the grand total are
// closed by the equals signs instead.
const QString kTraco(103, '-');
const QString kIgual(103, '=');
// Both labels are 18 characters long, trailing space included, which keeps the sums of the two
// kinds of total in the same column.
const QString kData = "TOTAL DA DATA >>> ";
const QString kGeral = "TOTAL GERAL >>>>> ";

kelmo::cheques::Cheque chequeDe(const QString &numero, const QDate &venc, qint64 centavos)
{
    // The full qualification is needed: inside this unnamed namespace the four-argument `cheque`
    // above hides the fixture's function of the same name. The tests further down stand outside
    // it, where both are visible and the arguments decide.
    auto c = kelmo::test::cheques::cheque(numero);
    c.vencimento = venc;
    c.valor = Money::fromCents(centavos);
    return c;
}

ch::ChaveCheque chave(const QString &numero)
{
    // Bank, agency and account are fixed, so the tests tell their cheques apart by number alone.
    // The values have to stay equal to those the fixture gives a cheque, or no lookup by this key
    // would find one.
    return {"001", "1234", "5678-9", numero};
}

QString estado(TestContext &t, const QString &numero)
{
    // Folds the four settlement columns into one text, so a single comparison covers them all:
    // "N|||" is an open cheque, "S|01/04/2024|Banco|" one settled on 1 April 2024. A cheque no
    // longer stored gives "excluído".
    auto r = guardado(t, numero);
    return r ? r->text("baixado") + "|" + r->text("Pagamento") + "|" + r->text("Destino") + "|" + r->text("BaixaCP")
             : QString("excluído");
}

QStringList numerosEscolhidos(TestContext &t)
{
    // The numbers keep the order in which `chequesSelecionados` returns them, so comparing this
    // list also checks the due-date order of the choice.
    QStringList out;
    auto r = ch::chequesSelecionados(t.ctx);
    for (const auto &k : r.value)
        out << k.cheque;
    return out;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus `_data`. The tests
// that use the database build a TestContext of their own on every run, so they can reuse the same
// cheque numbers without meeting each other's rows.
class TstBaixaChequeRegras : public QObject {
    Q_OBJECT
private slots:
    void listas_data();
    void listas();
    void chaveDaLinha_data();
    void chaveDaLinha();
    void abertosPorVencimento();
    void escolheERetira();
    void duasEstacoesNuncaSeEncontram();
    void oQueOsPagamentosLeem();
    void baixaDaSelecao();
    void baixaReconfere_data();
    void baixaReconfere();
    void baixaTudoOuNada();
    void nomeDaBaixa_data();
    void nomeDaBaixa();
    void dataDaBaixa_data();
    void dataDaBaixa();
    void completaLocal_data();
    void completaLocal();
    void extorno_data();
    void extorno();
    void extornoQueFalhaNaoGrava();
};

void TstBaixaChequeRegras::listas_data()
{
    QTest::addColumn<QList<Row>>("linhas");
    // The form travels as an int and is cast back in `listas`. The type and name given here have
    // to match the QFETCH there, since Qt Test pairs them at run time.
    QTest::addColumn<int>("forma");
    QTest::addColumn<QStringList>("esperado");
    const QDate d1(2024, 2, 10), d2(2024, 3, 5);
    // With no cheques there is no heading and no date total, but the grand total is still printed,
    // with count 0 and sum 0,00.
    QTest::newRow("vazia") << QList<Row>{} << int(ch::FormaValor::Formatado)
                           << QStringList{total("0", kGeral, "0,00"), kIgual};
    // A single group is also the last one, so its total is followed by equals signs and no dashed
    // line appears. The amount "1234,5" is printed as 1.234,50.
    QTest::newRow("um cheque") << QList<Row>{linhaDe("000101", d1, "1234,5")} << int(ch::FormaValor::Formatado)
                               << QStringList{cabecalho("10/02/2024"), "",
                                              cheque("1234", "000101", "Maria Souza", "1.234,50"), "",
                                              total("1", kData, "1.234,50"), kIgual,
                                              total("1", kGeral, "1.234,50"), kIgual};
    // The simple form changes only the cheque lines, which show 150 and 75,5 as they are. The
    // totals stay formatted: 150 + 75,5 gives 225,50 for the first date, and with the 1000 of the
    // second the grand total is 1.225,50.
    QTest::newRow("duas datas, valores simples")
        << QList<Row>{linhaDe("1", d1, "150"), linhaDe("2", d1, "75,5"), linhaDe("3", d2, "1000")}
        << int(ch::FormaValor::Simples)
        << QStringList{cabecalho("10/02/2024"), "", cheque("1234", "1", "Maria Souza", "150"),
                       cheque("1234", "2", "Maria Souza", "75,5"), "", total("2", kData, "225,50"), kTraco,
                       cabecalho("05/03/2024"), "", cheque("1234", "3", "Maria Souza", "1000"), "",
                       total("1", kData, "1.000,00"), kIgual, total("3", kGeral, "1.225,50"), kIgual};
    // A group whose amounts add up to zero is closed all the same.
    QTest::newRow("grupo de soma zero")
        << QList<Row>{linhaDe("1", d1, "0"), linhaDe("2", d2, "10")} << int(ch::FormaValor::Formatado)
        << QStringList{cabecalho("10/02/2024"), "", cheque("1234", "1", "Maria Souza", "0,00"), "",
                       total("1", kData, "0,00"), kTraco, cabecalho("05/03/2024"), "",
                       cheque("1234", "2", "Maria Souza", "10,00"), "", total("1", kData, "10,00"), kIgual,
                       total("2", kGeral, "10,00"), kIgual};
    // Texts longer than their columns keep their first characters; no amount counts
    // as 0 and no due date makes a group of its own.
    QTest::newRow("cortes e vazios")
        << QList<Row>{linhaDe("123456789", d1, "", "12345678901", QString(60, 'x')), linhaDe("9", QDate(), "5")}
        << int(ch::FormaValor::Formatado)
        << QStringList{cabecalho("10/02/2024"), "", cheque("1234567890", "12345678", QString(49, 'x'), "0,00"), "",
                       total("1", kData, "0,00"), kTraco, cabecalho("          "), "",
                       cheque("1234", "9", "Maria Souza", "5,00"), "", total("1", kData, "5,00"), kIgual,
                       total("2", kGeral, "5,00"), kIgual};
}

void TstBaixaChequeRegras::listas()
{
    QFETCH(QList<Row>, linhas);
    QFETCH(int, forma);
    QFETCH(QStringList, esperado);
    const QStringList l = ch::linhasCheques(linhas, ch::FormaValor(forma));
    QCOMPARE(l, esperado);
    // Apart from the empty spacer lines, each line has to be 103 characters wide, the length of
    // the two rules. A column changed in one kind of line alone is caught here even if its
    // expected text was changed along with it.
    for (const QString &s : l)
        QVERIFY(s.isEmpty() || s.size() == 103);
}

void TstBaixaChequeRegras::chaveDaLinha_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("chave"); // "banco|agência|conta|número", "" for none
    // The key comes back without the padding of its columns: the agency stands in ten characters
    // on the line but is returned as "1234". The number keeps its leading zeros.
    QTest::newRow("cheque") << cheque("1234", "000101", "Maria", "150,00") << "001|1234|5678-9|000101";
    // Headings, totals, rules and blank lines stand in the same list as the cheques, so each of
    // these kinds has to yield no key instead of a wrong one.
    QTest::newRow("cabeçalho") << cabecalho("10/02/2024") << "";
    QTest::newRow("total") << total("1", kData, "1,00") << "";
    QTest::newRow("geral") << total("1", kGeral, "1,00") << "";
    QTest::newRow("traço") << kTraco << "";
    QTest::newRow("branco") << QString() << "";
}

void TstBaixaChequeRegras::chaveDaLinha()
{
    QFETCH(QString, linha);
    QFETCH(QString, chave);
    const auto k = ch::chaveDaLinha(linha);
    // The optional key is flattened to text so that one comparison covers both outcomes: the four
    // parts joined by bars, or nothing when the line has no key.
    const QString junto = k ? QStringList{k->codigo, k->agencia, k->conta, k->cheque}.join(QChar(u'|')) : QString();
    QCOMPARE(junto, chave);
}

void TstBaixaChequeRegras::abertosPorVencimento()
{
    TestContext t;
    // Stored out of order on purpose. Cheques 3 and 1 share a due date, so their order in the
    // result depends on the number and not on which was stored first.
    poeCheque(t, chequeDe("3", QDate(2024, 3, 1), 100));
    poeCheque(t, chequeDe("2", QDate(2024, 2, 1), 100));
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 100));
    // The earliest due date of all, but already settled: if the open list let it in, it would come
    // first.
    poeCheque(t, chequeDe("4", QDate(2024, 1, 1), 100), "S", QDate(2024, 1, 5));
    auto r = ch::chequesEmAberto(t.ctx);
    QVERIFY(r.ok());
    QStringList n;
    for (const Row &c : r.value)
        n << c.text("cheque");
    QCOMPARE(n, (QStringList{"2", "1", "3"}));
    // Cheque 4 is stored, yet the lookup of an open cheque yields nothing for it, because being
    // settled counts the same as not being there.
    QVERIFY(!ch::chequeEmAberto(t.ctx, chave("4")).value);
    QVERIFY(ch::chequeEmAberto(t.ctx, chave("1")).value);

    // The client's name by its code, nothing for an unknown one.
    poe(t, "Clientes", Row{{"Codigo", "000001"}, {"Nome", "Ana Lima"}});
    QCOMPARE(ch::nomeCliente(t.ctx, "000001").value, QString("Ana Lima"));
    QCOMPARE(ch::nomeCliente(t.ctx, "000002").value, QString());
}

void TstBaixaChequeRegras::escolheERetira()
{
    TestContext t;
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 15050));
    poeCheque(t, chequeDe("2", QDate(2024, 2, 1), 7550));
    poeCheque(t, chequeDe("3", QDate(2024, 2, 1), 100), "S", QDate(2024, 2, 2));
    QCOMPARE(ch::escolhe(t.ctx, chave("1")).value, ch::Escolha::Escolhido);
    QCOMPARE(ch::escolhe(t.ctx, chave("2")).value, ch::Escolha::Escolhido);
    // Choosing a cheque twice has an answer of its own and adds no second row, as the size of 2
    // checked below confirms.
    QCOMPARE(ch::escolhe(t.ctx, chave("1")).value, ch::Escolha::JaEscolhido);
    // A settled cheque and a number that was never stored get the same answer, so the caller
    // cannot tell the two apart from it.
    QCOMPARE(ch::escolhe(t.ctx, chave("3")).value, ch::Escolha::NaoEncontrado);
    QCOMPARE(ch::escolhe(t.ctx, chave("9")).value, ch::Escolha::NaoEncontrado);
    // A copy of the cheque's fields, in due-date order.
    auto s = ch::selecao(t.ctx);
    QVERIFY(s.ok());
    QCOMPARE(s.value.size(), 2);
    // Cheque 2 was chosen last but falls due on 1 February, before cheque 1 on 1 March, so it
    // comes first.
    QCOMPARE(s.value[0].text("cheque"), QString("2"));
    QCOMPARE(s.value[1].text("correntista"), QString("Maria Souza"));
    QCOMPARE(s.value[1].text("descbanco"), QString("BB"));
    QCOMPARE(s.value[1].text("DescAgencia"), QString("Centro"));
    QCOMPARE(s.value[1].date("processamento"), QDate(2024, 1, 10));
    QCOMPARE(s.value[1].money("valor"), Money::fromCents(15050));
    QCOMPARE(s.value[1].date("vencimento"), QDate(2024, 3, 1));
    QCOMPARE(ch::retira(t.ctx, chave("2")).value, true);
    // The value tells whether a row was really taken out. Withdrawing a cheque that is no longer
    // chosen gives false and is not an error.
    QCOMPARE(ch::retira(t.ctx, chave("2")).value, false);
    QCOMPARE(numerosEscolhidos(t), QStringList{"1"});
    // Choosing and withdrawing touch only the choice: the cheque's own row stays open, with no
    // date, destination or payment.
    QCOMPARE(estado(t, "1"), QString("N|||"));
}

void TstBaixaChequeRegras::duasEstacoesNuncaSeEncontram()
{
    TestContext t;
    for (const QString n : {"1", "2", "3"})
        poeCheque(t, chequeDe(n, QDate(2024, 3, 1), 100));
    // The workstation name in the context is what separates the choices. Changing it on the same
    // TestContext plays two stations over one database.
    t.ctx.workstation = "CAIXA1";
    QCOMPARE(ch::escolhe(t.ctx, chave("1")).value, ch::Escolha::Escolhido);
    QCOMPARE(ch::escolhe(t.ctx, chave("2")).value, ch::Escolha::Escolhido);
    t.ctx.workstation = "CAIXA2";
    QCOMPARE(numerosEscolhidos(t), QStringList{});
    // The same cheque may stand in both choices; each sees and clears only its own.
    QCOMPARE(ch::escolhe(t.ctx, chave("2")).value, ch::Escolha::Escolhido);
    QCOMPARE(ch::escolhe(t.ctx, chave("3")).value, ch::Escolha::Escolhido);
    // Cheque 1 stands only in the choice of CAIXA1, so from CAIXA2 there is nothing to withdraw,
    // and the check after the switch back shows that it is still chosen there.
    QCOMPARE(ch::retira(t.ctx, chave("1")).value, false);
    QVERIFY(ch::limpaSelecao(t.ctx).ok());
    t.ctx.workstation = "CAIXA1";
    QCOMPARE(numerosEscolhidos(t), (QStringList{"1", "2"}));
    // A settlement settles only this workstation's choice.
    t.ctx.workstation = "CAIXA2";
    // Cheque 3 has to be chosen again, because the clearing above emptied the whole choice of
    // CAIXA2.
    QCOMPARE(ch::escolhe(t.ctx, chave("3")).value, ch::Escolha::Escolhido);
    QCOMPARE(ch::baixa(t.ctx, QDate(2024, 4, 1), "Banco").fim, ch::Baixa::Fim::Baixado);
    // Cheque 1 is chosen at CAIXA1 while CAIXA2 settles, and has to stay open. Only cheque 3
    // changes to "S".
    QCOMPARE(estado(t, "1").left(1), QString("N"));
    QCOMPARE(estado(t, "3").left(1), QString("S"));
    t.ctx.workstation = "CAIXA1";
    // A successful settlement empties a choice, but only that of the station that made it.
    QCOMPARE(numerosEscolhidos(t), (QStringList{"1", "2"}));
}

void TstBaixaChequeRegras::oQueOsPagamentosLeem()
{
    TestContext t;
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 15050));
    poeCheque(t, chequeDe("2", QDate(2024, 2, 1), 7550));
    // With nothing chosen the total is zero, the same value that is expected again after the
    // choice is cleared at the end.
    QCOMPARE(ch::totalSelecionado(t.ctx).value, Money());
    QVERIFY(ch::escolhe(t.ctx, chave("1")).ok());
    QVERIFY(ch::escolhe(t.ctx, chave("2")).ok());
    // Read inside the caller's transaction, and nothing changes.
    {
        // The reads have to work while the caller's transaction is still open. The block ends
        // without a commit, and the checks after it find both the choice and the cheque as they
        // were.
        Transaction tr(t.db());
        auto k = ch::chequesSelecionados(t.ctx);
        QVERIFY(k.ok());
        QCOMPARE(k.value.size(), 2);
        QCOMPARE(k.value[0], (ch::ChaveCheque{"001", "1234", "5678-9", "2"}));
        // 150,50 plus 75,50 gives 226,00, held as 22600 cents.
        QCOMPARE(ch::totalSelecionado(t.ctx).value, Money::fromCents(22600));
    }
    QCOMPARE(numerosEscolhidos(t), (QStringList{"2", "1"}));
    QCOMPARE(estado(t, "1").left(1), QString("N"));
    QVERIFY(ch::limpaSelecao(t.ctx).ok());
    QCOMPARE(numerosEscolhidos(t), QStringList{});
    QCOMPARE(ch::totalSelecionado(t.ctx).value, Money());
}

void TstBaixaChequeRegras::baixaDaSelecao()
{
    TestContext t;
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 15050));
    poeCheque(t, chequeDe("2", QDate(2024, 2, 1), 7550));
    poeCheque(t, chequeDe("3", QDate(2024, 2, 1), 100));
    // Settling an empty choice ends in an outcome of its own, `Vazia`, kept apart from a failure.
    // The three cheques are already stored here, so it is the choice that counts and not the open
    // cheques.
    QCOMPARE(ch::baixa(t.ctx, QDate(2024, 4, 1), "X").fim, ch::Baixa::Fim::Vazia);
    QVERIFY(ch::escolhe(t.ctx, chave("1")).ok());
    QVERIFY(ch::escolhe(t.ctx, chave("2")).ok());
    // The destination is bound: a quote is just a character.
    const ch::Baixa b = ch::baixa(t.ctx, QDate(2024, 4, 1), "Banco D'Ávila");
    QCOMPARE(b.fim, ch::Baixa::Fim::Baixado);
    // The result carries the count and the sum of what was settled, 15050 + 7550 = 22600 cents.
    // Cheque 3 is open but was not chosen, so it is in neither figure.
    QCOMPARE(b.cheques, 2);
    QCOMPARE(b.total, Money::fromCents(22600));
    // The last part stays empty: this settlement fills in the date and the destination but no
    // `BaixaCP`, which in these tests is set only on cheques spent in a payment.
    QCOMPARE(estado(t, "1"), QString("S|01/04/2024|Banco D'Ávila|"));
    QCOMPARE(estado(t, "2"), QString("S|01/04/2024|Banco D'Ávila|"));
    QCOMPARE(estado(t, "3"), QString("N|||"));
    // The choice is emptied by the settlement itself, so the same cheques cannot be settled a
    // second time from it.
    QCOMPARE(numerosEscolhidos(t), QStringList{});
}

void TstBaixaChequeRegras::baixaReconfere_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::newRow("baixado em outra estação") << "baixado";
    QTest::newRow("gasto num pagamento") << "pago";
    QTest::newRow("excluído") << "excluido";
}

// A chosen cheque that is no longer open stops the whole settlement.
void TstBaixaChequeRegras::baixaReconfere()
{
    QFETCH(QString, mudanca);
    TestContext t;
    poeCheque(t, chequeDe("1", QDate(2024, 2, 1), 100));
    // Cheque 2 falls due after cheque 1, so the one that changes is the second of the choice. That
    // makes the state of cheque 1 a real check that nothing was settled in part.
    const qint64 id = poeCheque(t, chequeDe("2", QDate(2024, 3, 1), 200));
    QVERIFY(ch::escolhe(t.ctx, chave("1")).ok());
    QVERIFY(ch::escolhe(t.ctx, chave("2")).ok());
    // The changes below are written straight to the table after the choice was made, which is how
    // the work of another station looks to this one.
    Table c = t.db().table("ChequeC");
    if (mudanca == "baixado")
        QVERIFY(c.update(id, Row{{"baixado", "S"}, {"Pagamento", Value(QDate(2024, 3, 9))}, {"Destino", "Caixa"}}).ok());
    else if (mudanca == "pago")
        QVERIFY(c.update(id, Row{{"baixado", "S"}, {"Destino", "Pagamento Acme"}, {"BaixaCP", "000007"}}).ok());
    else
        QVERIFY(c.remove(id).ok());
    // Taken after the change, so the later comparison shows that `baixa` did not write over the
    // other station's settlement. For the removed cheque it reads "excluído" both times.
    const QString antes = estado(t, "2");
    const ch::Baixa b = ch::baixa(t.ctx, QDate(2024, 4, 1), "Banco");
    QCOMPARE(b.fim, ch::Baixa::Fim::Mudou);
    // The outcome names the cheque that stopped the settlement, and `textoMudou` builds its
    // message from that key.
    QCOMPARE(b.mudou, chave("2"));
    QCOMPARE(estado(t, "1"), QString("N|||"));
    QCOMPARE(estado(t, "2"), antes);
    // The choice is kept whole, with the changed cheque still in it even when its own row has been
    // removed.
    QCOMPARE(numerosEscolhidos(t), (QStringList{"1", "2"}));
    QVERIFY(ch::textoMudou(b.mudou).contains("nº 2 "));
}

// A failure once the cheques are settled (the emptying of the choice) undoes all.
void TstBaixaChequeRegras::baixaTudoOuNada()
{
    TestContext t;
    poeCheque(t, chequeDe("1", QDate(2024, 2, 1), 100));
    poeCheque(t, chequeDe("2", QDate(2024, 3, 1), 200));
    QVERIFY(ch::escolhe(t.ctx, chave("1")).ok());
    QVERIFY(ch::escolhe(t.ctx, chave("2")).ok());
    // Failing the DELETE lets the settlement get as far as emptying the choice, so there are
    // updates to undo. A failure at an earlier step would not exercise the rollback of the
    // cheques.
    falhaAo(t, "ChequeSelecionado", "DELETE");
    const ch::Baixa b = ch::baixa(t.ctx, QDate(2024, 4, 1), "Banco");
    QCOMPARE(b.fim, ch::Baixa::Fim::Falhou);
    QVERIFY(!b.status.ok());
    // After a failure the count is 0, even though both cheques had been updated inside the
    // transaction before it was undone.
    QCOMPARE(b.cheques, 0);
    QCOMPARE(estado(t, "1"), QString("N|||"));
    QCOMPARE(estado(t, "2"), QString("N|||"));
    QCOMPARE(numerosEscolhidos(t), (QStringList{"1", "2"}));
}

void TstBaixaChequeRegras::nomeDaBaixa_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("nome");
    // Up to three cheques are named one by one, and from four on only their count is given. The
    // sum is there in both forms: with n = 3 it is 1,00 + 2,00 + 3,00 = 6,00.
    QTest::newRow("um") << 1 << "baixa do cheque 1, 1,00";
    QTest::newRow("dois") << 2 << "baixa dos cheques 1 e 2, 3,00";
    QTest::newRow("três") << 3 << "baixa dos cheques 1, 2 e 3, 6,00";
    QTest::newRow("quatro") << 4 << "baixa de 4 cheques, 10,00";
}

// A settlement is named by its cheques and their sum, and told apart by their keys,
// its date and its destination.
void TstBaixaChequeRegras::nomeDaBaixa()
{
    QFETCH(int, n);
    QFETCH(QString, nome);
    QList<Row> escolhidos;
    for (int i = 1; i <= n; ++i)
        escolhidos << Row{{"codigo", "001"}, {"Agencia", "1234"}, {"conta", "5678-9"},
                          {"cheque", QString::number(i)}, {"valor", Value(Money::fromCents(100 * i))}};
    QCOMPARE(ch::nomeDaBaixa(escolhidos), nome);
    const QDate d(2024, 4, 1);
    const QString chave = ch::chaveDaBaixa(escolhidos, d, "Caixa");
    // Equal input has to give an equal key, otherwise the inequalities below would hold for any
    // key and prove nothing.
    QCOMPARE(ch::chaveDaBaixa(escolhidos, d, "Caixa"), chave);
    QVERIFY(ch::chaveDaBaixa(escolhidos, d.addDays(1), "Caixa") != chave);
    QVERIFY(ch::chaveDaBaixa(escolhidos, d, "Banco") != chave);
    QList<Row> outra = escolhidos;
    // Only the account of the last cheque changes. The numbers and the sum stay the same, so the
    // name cannot show the difference and the key has to.
    outra.last().set("conta", "1111-1");
    QVERIFY(ch::chaveDaBaixa(outra, d, "Caixa") != chave);
    // Leaves out the first cheque. With n = 1 this is an empty list, whose key has to differ as
    // well.
    QVERIFY(ch::chaveDaBaixa(escolhidos.mid(1), d, "Caixa") != chave);
}

void TstBaixaChequeRegras::dataDaBaixa_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica"); // "" when refused
    QTest::newRow("completa") << "15/03/2009" << "15/03/2009";
    // The underscores are the unfilled places of the date mask. Two digits are enough for a year:
    // 09 becomes 2009.
    QTest::newRow("ano de dois") << "15/03/09__" << "15/03/2009";
    // Three digits give 2020 and not 2010: the result is that of the first two, 20, taken as a
    // two-digit year. A single digit, as in the next row, is refused.
    QTest::newRow("ano de três") << "15/03/201_" << "15/03/2020";
    QTest::newRow("ano de um") << "15/03/9___" << "";
    QTest::newRow("sem ano") << "15/03/____" << "";
    QTest::newRow("31 de fevereiro") << "31/02/2009" << "";
    // Accepted because the year is completed to 2024, a leap year, before the day can be judged.
    QTest::newRow("29 de fevereiro bissexto") << "29/02/24__" << "29/02/2024";
}

void TstBaixaChequeRegras::dataDaBaixa()
{
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    QString t = digitado;
    // The text is completed in place and the return value tells whether it makes a valid date. The
    // reference day is passed in, so the result does not depend on when the test runs.
    QCOMPARE(ch::completaDataBaixa(t, QDate(2024, 6, 1)), !fica.isEmpty());
    if (!fica.isEmpty())
        QCOMPARE(t, fica);
}

void TstBaixaChequeRegras::completaLocal_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("achado"); // "" for none
    // Two of the stored places begin with this word. The expected one is the first of them, both
    // in the order stored and in the alphabet.
    QTest::newRow("começo") << "banco" << "BANCO DO BRASIL";
    QTest::newRow("sem acento") << "sao" << "São Paulo Caixa";
    QTest::newRow("maiúsculas com acento") << "SÃO P" << "São Paulo Caixa";
    QTest::newRow("aspas") << "d'a" << "D'Ávila";
    QTest::newRow("porcento literal") << "10%" << "10% Desconto";
    // As a pattern this would match every stored place. Taken literally it matches none, since no
    // description begins with a percent sign.
    QTest::newRow("porcento não é curinga") << "%" << "";
    QTest::newRow("sublinhado não é curinga") << "b_nco" << "";
    QTest::newRow("asterisco não é curinga") << "b*" << "";
    QTest::newRow("nada") << "zz" << "";
    // The accent is typed as a separate combining character, while the stored text has the single
    // letter ó. Both spellings have to compare as equal.
    QTest::newRow("acento decomposto") << "Depo\u0301" << "Depósito Central";
    QTest::newRow("maiúsculas decompostas") << "DEPO\u0301SITO C" << "Depósito Central";
    // Ł has no Unicode decomposition into L and a mark, so stripping accents alone would not make
    // it match a plain l.
    QTest::newRow("Ł como l") << "lodz" << "Łódź Banco";
}

void TstBaixaChequeRegras::completaLocal()
{
    QFETCH(QString, digitado);
    QFETCH(QString, achado);
    TestContext t;
    int n = 1;
    for (const QString d : {"BANCO DO BRASIL", "BANCO ITAÚ", "São Paulo Caixa", "D'Ávila", "10% Desconto",
                          "Depósito Central", "Łódź Banco"})
        poe(t, "LocalEC", Row{{"codigo", QString("%1").arg(n++, 3, 10, QChar('0'))}, {"descricao", d}});
    QCOMPARE(ch::completaLocal(t.ctx, digitado).value_or(QString()), achado);
    // `buscaLocal` wants the whole description, though in any case of letters. The beginning
    // alone, which is enough for `completaLocal`, finds nothing.
    QCOMPARE(ch::buscaLocal(t.ctx, "banco itaú").value.has_value(), true);
    QCOMPARE(ch::buscaLocal(t.ctx, "banco").value.has_value(), false);
}

void TstBaixaChequeRegras::extorno_data()
{
    // "P" is not a stored value: it tells the test to store "S" together with the payment's
    // destination and its `BaixaCP`.
    QTest::addColumn<QString>("baixado");
    QTest::addColumn<QString>("antes");   // what happens after the cheque was found
    QTest::addColumn<int>("fim");
    QTest::addColumn<QString>("fica");
    QTest::newRow("baixado") << "S" << "" << int(ch::Extorno::Feito) << "N|||";
    // A cheque spent in a payment is reversed like any other, and its `BaixaCP` is cleared along
    // with the date and the destination.
    QTest::newRow("gasto num pagamento") << "P" << "" << int(ch::Extorno::Feito) << "N|||";
    QTest::newRow("aberto") << "N" << "" << int(ch::Extorno::Aberto) << "N|||";
    QTest::newRow("extornado em outra estação") << "S" << "extorna" << int(ch::Extorno::Aberto) << "N|||";
    QTest::newRow("excluído") << "S" << "exclui" << int(ch::Extorno::Excluido) << "excluído";
    // Only a capital "S" counts as settled. The row is reported as open and keeps its date and
    // destination, so nothing was written.
    QTest::newRow("minúscula não é baixado") << "s" << "" << int(ch::Extorno::Aberto) << "s|01/03/2024|Caixa|";
}

void TstBaixaChequeRegras::extorno()
{
    QFETCH(QString, baixado);
    QFETCH(QString, antes);
    QFETCH(int, fim);
    QFETCH(QString, fica);
    TestContext t;
    // The id is taken before anything else happens to the cheque, as a screen would hold it after
    // its lookup. `estorna` then has to judge the row as it is now.
    const qint64 id = poeCheque(t, cheque("10"));
    Table c = t.db().table("ChequeC");
    if (baixado == "P")
        QVERIFY(c.update(id, Row{{"baixado", "S"}, {"Pagamento", Value(QDate(2024, 3, 1))},
                                 {"Destino", "Pagamento Acme"}, {"BaixaCP", "000007"}})
                    .ok());
    else if (baixado != "N")
        QVERIFY(c.update(id, Row{{"baixado", baixado}, {"Pagamento", Value(QDate(2024, 3, 1))}, {"Destino", "Caixa"}})
                    .ok());
    // A first reversal stands for the one made at another station; the call below then meets a
    // cheque that is already open.
    if (antes == "extorna")
        QCOMPARE(ch::estorna(t.ctx, id).value, ch::Extorno::Feito);
    else if (antes == "exclui")
        QVERIFY(c.remove(id).ok());
    auto r = ch::estorna(t.ctx, id);
    // An open or deleted cheque is an answer, not an error: the status is ok in each row, and the
    // outcome is in the value.
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    QCOMPARE(int(r.value), fim);
    QCOMPARE(estado(t, "10"), fica);
}

void TstBaixaChequeRegras::extornoQueFalhaNaoGrava()
{
    TestContext t;
    const qint64 id = poeCheque(t, cheque("10"), "S", QDate(2024, 3, 1));
    const QString antes = estado(t, "10");
    falhaAo(t, "ChequeC", "UPDATE");
    auto r = ch::estorna(t.ctx, id);
    QVERIFY(!r.ok());
    // Covers all four columns, so a reversal that fails leaves the settlement date and destination
    // in place as well as the flag.
    QCOMPARE(estado(t, "10"), antes);
}

// The test class is declared in this .cpp with Q_OBJECT, so the file generated by moc has to be
// included after it; without that the program would not link.
QTEST_MAIN(TstBaixaChequeRegras)
#include "tst_baixachequeregras.moc"
