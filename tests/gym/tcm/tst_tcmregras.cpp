// The maximum-load test's rules without a screen: the item line, the estimate and
// the value checks, the header check, and saving, showing and deleting a test with
// its items, each save and delete one transaction, failures injected midway.
#include "gym/tst_mensalsuporte.h"
#include "gym/tcm/TcmRegras.h"

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;
using namespace kelmo::tcm;

namespace {

// The default date of the helpers below, so a call without a date means this test;
// kData.addDays(n) gives a second test of the same member that must stay separate from it.
const QDate kData(2024, 3, 5);
// Only the fixed opening of the failure message. What follows it varies with the error, so the
// tests match the start and the end of the text and leave the middle open.
const QString kFalhaSalvar = "Atenção!!! Ocorreu um problema no salvamento deste registro.";

// Needed only where a description is read back from the register. The other tests save items for
// codes such as "001" without registering them, since a save does not require the equipment to
// exist.
void aparelho(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Aparelho").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

// Builds an unsaved test for member 000001 and instructor 0002 with no review date. Callers that
// need another member, instructor or review date set it on the result before saving.
Teste teste(const QStringList &linhas, const QDate &data = kData)
{
    Teste t;
    t.aluno = "000001";
    t.data = data;
    t.instrutor = "0002";
    t.linhas = linhas;
    return t;
}

// The description comes last here but second in linhaItem's list. All five are strings, so a
// swapped pair would compile and merely land in the wrong column.
QString linha(const QString &ap, const QString &rep, const QString &carga, const QString &max,
              const QString &descricao = QString())
{
    return linhaItem({ap, descricao, rep, carga, max});
}

// "aparelho repeticao carga cargamax" of the stored items of the test, in code order ("-" for Null).
QStringList itensGravados(TestContext &t, const QDate &data = kData)
{
    QStringList out;
    // Reads through the index TCMItens1 with only member and date given, so the rows come back
    // ordered by the rest of the key whatever the order of insertion. The member is fixed at
    // 000001.
    auto rows = t.db().table("TCMItens").rows("TCMItens1", {"000001", data});
    for (const Row &r : rows.value) {
        // Turning Null into "-" keeps a box left empty apart from a stored 0. Going through a
        // double drops the money decimals, so 100 reads "100".
        const auto n = [&r](const char *c) {
            const Value v = r.value(c);
            return v.isNullOrEmpty() ? QString("-") : QString::number(v.toMoney().toDouble());
        };
        out << QStringLiteral("%1 %2 %3 %4").arg(r.text("Aparelho"), n("Repeticao"), n("Carga"), n("CargaMax"));
    }
    return out;
}

// Counts the headers of the whole table, for any member and date, so the expected figures rely on
// the context starting without tests.
int cabecalhos(TestContext &t)
{
    return t.db().table("TCM").count().value;
}

} // namespace

class TstTcmRegras : public QObject {
    Q_OBJECT
private slots:
    void linhaDoItem();
    void localizaEContagem();
    void estimativa_data();
    void estimativa();
    void checagens_data();
    void checagens();
    void validacao();

    void gravaNovoECarrega();
    void novoDeDataGravadaERecusado();
    void alteraAtualizaRemoveERenova();
    void alteraSemCabecalhoInsere();
    void listaVaziaApagaItensEMantemCabecalho();
    void falhaNosItensDesfazTudoEPerguntaDepois();
    void simTentaDeNovoEmNovaTransacao();
    void excluiCabecalhoEItensJuntos();
    void datasEUltimoTeste();
};

void TstTcmRegras::linhaDoItem()
{
    const QString l = linhaItem({"001", "Supino reto com barra longa e pegada aberta", "10", "1.000", "125"});
    QCOMPARE(l.size(), LarguraLinha);
    QCOMPARE(l, QString("001 Supino reto com barra longa e          10    1.000       125"));
    // The description is cut to 30; the values are read back by position, trimmed.
    const Item it = leLinha(l);
    QCOMPARE(it.aparelho, QString("001"));
    // The 30 characters kept are these 29 and the blank before "pegada", which the trimming on
    // reading then removes.
    QCOMPARE(it.descricao, QString("Supino reto com barra longa e"));
    QCOMPARE(it.repeticao, QString("10"));
    QCOMPARE(it.carga, QString("1.000"));
    QCOMPARE(it.cargaMax, QString("125"));
    // Blank columns where a box was empty; a typed maximum alone.
    const Item so = leLinha(linha("7", "", "", "90"));
    QCOMPARE(so.aparelho, QString("7"));
    QVERIFY(so.repeticao.isEmpty() && so.carga.isEmpty());
    // The maximum is found by its position in the line. Splitting on blanks would have taken this
    // 90 for the repetitions, because the two columns before it are empty.
    QCOMPARE(so.cargaMax, QString("90"));
    // A longer text keeps its leftmost characters.
    QCOMPARE(leLinha(linha("001", "12345678901", "", "")).repeticao, QString("1234567890"));
}

void TstTcmRegras::localizaEContagem()
{
    const QStringList l{linha("001", "1", "2", "3"), linha("017", "", "", "5")};
    QCOMPARE(localizaItem(l, "017"), 1);
    // The code looked for is trimmed first, so blanks around it do not hide the match. The result
    // is the row index in the list, with -1 for not found, also on an empty list.
    QCOMPARE(localizaItem(l, " 001 "), 0);
    QCOMPARE(localizaItem(l, "002"), -1);
    QCOMPARE(localizaItem({}, "001"), -1);
    QCOMPARE(textoTotalItens(0), QString("Nenhum item inserido."));
    QCOMPARE(textoTotalItens(1), QString("1 item inserido."));
    QCOMPARE(textoTotalItens(3), QString("3 itens inseridos."));
}

void TstTcmRegras::estimativa_data()
{
    QTest::addColumn<QString>("carga");
    QTest::addColumn<QString>("repeticao");
    QTest::addColumn<QString>("maxima"); // "" for none
    // The expected values follow 100 * load / (100 - 2 * repetitions), rounded to a whole number:
    // 10000 / 80 = 125 here, and 8000 / 90 = 88.9 gives 89 in the next row. For 1 to 10
    // repetitions the divisor runs from 98 down to 80.
    QTest::newRow("100 x 10") << "100" << "10" << "125";
    QTest::newRow("80 x 5") << "80" << "5" << "89";
    QTest::newRow("60 x 1") << "60" << "1" << "61";
    // The dot groups thousands and is not a decimal point: 1.000 is read as one thousand, and the
    // result is written back grouped as well.
    QTest::newRow("milhar") << "1.000" << "10" << "1.250";
    QTest::newRow("meio sobe") << "49" << "2" << "51";   // 4900/96 = 51.04
    QTest::newRow("meio exato") << "47" << "3" << "50";  // 4700/94 = 50
    QTest::newRow("meio para cima") << "1" << "10" << "1"; // 1.25
    QTest::newRow("3 x 10") << "3" << "10" << "4";       // 3.75
    // The one row that lands exactly on a half. Rounding halves to the even number would give 2,
    // so this row fixes the direction.
    QTest::newRow("2 x 10") << "2" << "10" << "3";       // 2.5 rounds up
    QTest::newRow("sem carga") << "" << "10" << "";
    QTest::newRow("sem repeticao") << "100" << "" << "";
}

void TstTcmRegras::estimativa()
{
    QFETCH(QString, carga);
    QFETCH(QString, repeticao);
    QFETCH(QString, maxima);
    const auto r = cargaMaxima(carga, repeticao);
    QCOMPARE(r.value_or(QString()), maxima);
    // The line above cannot tell a missing result from an empty string, since value_or maps both
    // to blank. This one requires that no value at all is returned when an input is missing.
    QCOMPARE(r.has_value(), !maxima.isEmpty());
}

void TstTcmRegras::checagens_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("recusa");
    const QString rep = "Atenção!!! O número de repetições deve ser maior que zero e menor ou igual a 10.";
    const QString carga = "Atenção!!! A carga deve ser maior que zero.";
    const QString max = "Atenção!!! A carga máxima deve ser maior que zero.";
    // An empty box is a third state: not accepted, yet with no refusal message, so it can be left
    // blank without complaint.
    QTest::newRow("rep vazia") << int(Valor::Repeticao) << "" << "" << "";
    QTest::newRow("rep 0") << int(Valor::Repeticao) << "0" << "" << rep;
    QTest::newRow("rep 1") << int(Valor::Repeticao) << "1" << "1" << "";
    // Leading zeros are dropped in the text written back, and 10 is the highest repetition count
    // allowed; 11 in the next row is refused.
    QTest::newRow("rep 10") << int(Valor::Repeticao) << "010" << "10" << "";
    QTest::newRow("rep 11") << int(Valor::Repeticao) << "11" << "" << rep;
    QTest::newRow("carga 0") << int(Valor::Carga) << "000" << "" << carga;
    QTest::newRow("carga milhar") << int(Valor::Carga) << "1500" << "1.500" << "";
    QTest::newRow("max 0") << int(Valor::CargaMax) << "0" << "" << max;
    QTest::newRow("max 90") << int(Valor::CargaMax) << "90" << "90" << "";
}

void TstTcmRegras::checagens()
{
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(QString, escrito);
    QFETCH(QString, recusa);
    // The table column carries the enum as an int, so it is cast back here.
    const Checagem c = checaValor(Valor(campo), texto);
    QCOMPARE(c.texto, escrito);
    QCOMPARE(c.recusa, recusa);
    QCOMPARE(c.aceito, !escrito.isEmpty());
}

void TstTcmRegras::validacao()
{
    using C = Falta::Campo;
    // All three fields are missing here and the member is reported: the checks run member, date,
    // instructor and stop at the first gap. The second argument is true when the date is missing.
    QCOMPARE(ValidaCampos("", true, "").campo, C::Aluno);
    QCOMPARE(ValidaCampos("", true, "").texto, QString("O campo referente ao aluno não deve ficar vazio."));
    QCOMPARE(ValidaCampos("000001", true, "").texto,
             QString("O campo referente à data do teste não deve ficar vazio."));
    QCOMPARE(ValidaCampos("000001", false, "").texto,
             QString("O campo referente ao instrutor não deve ficar vazio."));
    QVERIFY(ValidaCampos("000001", false, "0001").ok());
}

void TstTcmRegras::gravaNovoECarrega()
{
    TestContext t;
    aparelho(t, "001", "Supino");
    aparelho(t, "017", "Leg press");
    // Given with 017 first on purpose, so that the ascending order checked below can only come
    // from the stored key.
    Teste novo = teste({linha("017", "10", "100", "125", "Leg press"), linha("001", "", "", "90", "Supino")});
    novo.revisao = QDate(2024, 6, 5);
    QVERIFY(GravaTeste(t.ctx, novo, true));
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(itensGravados(t), (QStringList{"001 - - 90", "017 10 100 125"}));

    auto r = carrega(t.ctx, "000001", kData);
    // Two separate conditions: ok() says the query ran, and value is filled only if the test
    // exists. A date without a test gives an empty value, as checked further down.
    QVERIFY(r.ok() && r.value);
    const Teste &c = *r.value;
    QCOMPARE(c.instrutor, QString("0002"));
    QCOMPARE(c.revisao, std::optional<QDate>(QDate(2024, 6, 5)));
    // In equipment order, descriptions from the register, Null as blank.
    QCOMPARE(c.linhas, (QStringList{linha("001", "", "", "90", "Supino"), linha("017", "10", "100", "125", "Leg press")}));
    // A review date left empty comes back empty; an equipment gone shows a blank description.
    QVERIFY(t.db().exec("DELETE FROM Aparelho WHERE Codigo = '017'").ok());
    Teste semRevisao = teste({linha("017", "", "", "80")}, kData.addDays(1));
    QVERIFY(GravaTeste(t.ctx, semRevisao, true));
    auto s = carrega(t.ctx, "000001", kData.addDays(1));
    QVERIFY(s.value && !s.value->revisao);
    QCOMPARE(leLinha(s.value->linhas.value(0)).descricao, QString());
    QVERIFY(!carrega(t.ctx, "000001", kData.addDays(2)).value);
    QVERIFY(*existe(t.ctx, "000001", kData));
    QVERIFY(!*existe(t.ctx, "000002", kData));
}

void TstTcmRegras::novoDeDataGravadaERecusado()
{
    TestContext t;
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89")}), true));
    // Grava again for that member and date: refused with a clear message, asked once,
    // never retried, nothing changed.
    t.msgs->answer(Resp::Ok);
    // The last argument marks the save as a new test. With true, an existing header for the member
    // and date stops it; with false, the same call would have updated that test.
    QVERIFY(!GravaTeste(t.ctx, teste({linha("002", "5", "80", "89")}), true));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString::fromUtf8(JaExiste));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(itensGravados(t), QStringList{"001 5 80 89"});
    // The lower-case gravaTeste returns the outcome itself, while GravaTeste reduces it to true or
    // false. Even a list without items is refused, because the header alone occupies the date.
    QCOMPARE(gravaTeste(t.ctx, teste({}), true).desfecho, Desfecho::Recusado);
}

void TstTcmRegras::alteraAtualizaRemoveERenova()
{
    TestContext t;
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89"), linha("002", "1", "60", "61"),
                                     linha("003", "", "", "40")}),
                       true));
    // 002 removed from the list, 001 changed, 004 added: Altera writes exactly that.
    Teste alt = teste({linha("004", "10", "100", "125"), linha("001", "10", "80", "100")});
    alt.instrutor = "0009";
    QVERIFY(GravaTeste(t.ctx, alt, false));
    // From 001, 002 and 003 to this list: 001 is updated, 004 is inserted, and 002 and 003 are
    // both deleted because the new list no longer names them.
    QCOMPARE(itensGravados(t), (QStringList{"001 10 80 100", "004 10 100 125"}));
    QCOMPARE(cabecalhos(t), 1);
    QCOMPARE(carrega(t.ctx, "000001", kData).value->instrutor, QString("0009"));
}

void TstTcmRegras::alteraSemCabecalhoInsere()
{
    TestContext t;
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89")}), true));
    // Altera on a date without a test adds it and leaves the other test alone.
    QVERIFY(GravaTeste(t.ctx, teste({linha("002", "", "", "10")}, kData.addDays(7)), false));
    // With false a missing header is no error: it is inserted, so there are now two, one for each
    // date.
    QCOMPARE(cabecalhos(t), 2);
    QCOMPARE(itensGravados(t), QStringList{"001 5 80 89"});
    QCOMPARE(itensGravados(t, kData.addDays(7)), QStringList{"002 - - 10"});
}

void TstTcmRegras::listaVaziaApagaItensEMantemCabecalho()
{
    TestContext t;
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89"), linha("002", "1", "60", "61")}), true));
    QVERIFY(GravaTeste(t.ctx, teste({}), false));
    QVERIFY(itensGravados(t).isEmpty());
    // Emptying the list is not a way to delete a test. The header stays and still occupies its
    // date; removing both is the job of excluiTeste.
    QCOMPARE(cabecalhos(t), 1);
}

void TstTcmRegras::falhaNosItensDesfazTudoEPerguntaDepois()
{
    TestContext t;
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89")}), true));
    // The second item fails: header change, first item and the deletion all roll back,
    // and the question comes only after the rollback.
    injeta(t, "TCMItens", "INSERT", "NEW.Aparelho = '009'");
    Vigia *v = vigia(t);
    // The answer is queued beforehand because the question is asked inside GravaTeste, before it
    // returns.
    t.msgs->answer(Resp::No);
    Teste alt = teste({linha("001", "10", "100", "125"), linha("009", "", "", "5")});
    alt.instrutor = "0007";
    QVERIFY(!GravaTeste(t.ctx, alt, false));
    // One entry of 0 means a single question, shown with no transaction open, so nothing stays
    // locked while the user decides.
    QCOMPARE(v->abertas, QList<int>{0});
    QVERIFY(t.msgs->lastText().startsWith(kFalhaSalvar + "\r\r"));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    QCOMPARE(t.msgs->lastStyle(), 52);
    QCOMPARE(itensGravados(t), QStringList{"001 5 80 89"});
    QCOMPARE(carrega(t.ctx, "000001", kData).value->instrutor, QString("0002"));
    // A new test whose item fails stores no header either.
    t.msgs->answer(Resp::No);
    QVERIFY(!GravaTeste(t.ctx, teste({linha("009", "", "", "5")}, kData.addDays(1)), true));
    QVERIFY(!*existe(t.ctx, "000001", kData.addDays(1)));
    // The final deletion failing rolls back too.
    retiraFalha(t, "TCMItens");
    injeta(t, "TCMItens", "DELETE", "OLD.Aparelho = '001'");
    t.msgs->answer(Resp::No);
    // The list names only 002, so 002 goes in first and 001 must then be deleted, which fails. The
    // check below finds 001 alone, so the insertion of 002 was undone too.
    QVERIFY(!GravaTeste(t.ctx, teste({linha("002", "1", "1", "1")}), false));
    QCOMPARE(itensGravados(t), QStringList{"001 5 80 89"});
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstTcmRegras::simTentaDeNovoEmNovaTransacao()
{
    TestContext t;
    injeta(t, "TCM", "INSERT", "1 = 1");
    Vigia *v = vigia(t);
    // The question comes with nothing open; the failure is mended meanwhile and Yes
    // runs the whole save again.
    v->aoMostrar = [&t] { retiraFalha(t, "TCM"); };
    t.msgs->answer(Resp::Yes);
    // The retry happens inside this one call, which returns true although its first attempt
    // failed. The single header counted below shows that the first attempt left nothing behind.
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89")}), true));
    QCOMPARE(v->abertas, QList<int>{0});
    QCOMPARE(cabecalhos(t), 1);
    QCOMPARE(itensGravados(t), QStringList{"001 5 80 89"});
}

void TstTcmRegras::excluiCabecalhoEItensJuntos()
{
    TestContext t;
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89"), linha("002", "1", "60", "61")}), true));
    QVERIFY(GravaTeste(t.ctx, teste({linha("001", "5", "80", "89")}, kData.addDays(1)), true));
    // The items' deletion fails: the header stays with them.
    injeta(t, "TCMItens", "DELETE", "1 = 1");
    t.msgs->lenient = true;
    QVERIFY(!excluiTeste(t.ctx, "000001", kData).feito());
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(t.msgs->lastText().contains("falha injetada"));
    QCOMPARE(cabecalhos(t), 2);
    QCOMPARE(itensGravados(t).size(), 2);
    retiraFalha(t, "TCMItens");
    QVERIFY(excluiTeste(t.ctx, "000001", kData).feito());
    QCOMPARE(cabecalhos(t), 1);
    QVERIFY(itensGravados(t).isEmpty());
    // The other test also has an item for 001; it survives because the deletion is bound to the
    // date as well as the member.
    QCOMPARE(itensGravados(t, kData.addDays(1)).size(), 1);
}

void TstTcmRegras::datasEUltimoTeste()
{
    TestContext t;
    QVERIFY(!ultimoTeste(t.ctx, "000001").value);
    // Stored out of order: the lookup lists newest first, the latest is the maximum.
    for (const QDate &d : {QDate(2024, 3, 5), QDate(2023, 12, 1), QDate(2024, 7, 9), QDate(2024, 1, 2)})
        QVERIFY(GravaTeste(t.ctx, teste({}, d), true));
    // Another member's test, later than all the dates above. It would head the list and be taken
    // as the latest if either lookup ignored the member.
    Teste outro = teste({}, QDate(2025, 1, 1));
    outro.aluno = "000002";
    QVERIFY(GravaTeste(t.ctx, outro, true));
    QCOMPARE(datasDoAluno(t.ctx, "000001").value,
             (QList<QDate>{QDate(2024, 7, 9), QDate(2024, 3, 5), QDate(2024, 1, 2), QDate(2023, 12, 1)}));
    QCOMPARE(ultimoTeste(t.ctx, "000001").value, std::optional<QDate>(QDate(2024, 7, 9)));
}

QTEST_MAIN(TstTcmRegras)
#include "tst_tcmregras.moc"
