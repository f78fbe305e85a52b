// The physical assessment's rules without a screen: the item line and the value's
// text, saving (new, refused duplicate, alteration, empty list) and deleting, each
// one transaction with failures injected midway.
#include "gym/tst_mensalsuporte.h"
#include "gym/avaliacao/AvaliacaoRegras.h"

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;
using namespace kelmo::avaliacao;

namespace {

// Checks how an assessment, one header per student and date with its measured items, is saved,
// altered, loaded and deleted. The items travel as fixed-width text lines: linha builds them,
// GravaAntropometria reads them from an Avaliacao, and carrega gives them back in the same form.
// The helpers gravados and cabecalhos look into the two tables, so a test sees what was really
// stored. This date is the default for building and reading alike; tests that need a second
// assessment use the day after.
const QDate kData(2024, 3, 5);

// Registers a measure. A loaded line takes its name and unit from this table, not from the stored
// item.
void medida(TestContext &t, const QString &codigo, const QString &nome, const QString &unidade)
{
    QVERIFY(t.db().table("MedidaCorporal").insert(Row{{"Codigo", codigo}, {"Nome", nome}, {"Unidade", unidade}}).ok());
}

// The student and the instructor are fixed, and gravados reads that same student; the revision
// date stays unset unless a test gives one.
Avaliacao nova(const QStringList &linhas, const QDate &data = kData)
{
    Avaliacao a;
    a.aluno = "000001";
    a.data = data;
    a.instrutor = "0002";
    a.linhas = linhas;
    return a;
}

// Without name and unit it gives the line that carrega builds for a measure missing from the
// register.
QString linha(const QString &medida, const QString &valor, const QString &nome = QString(),
              const QString &unidade = QString())
{
    return linhaItem({medida, nome, valor, unidade});
}

// "medida valor" of the stored items, in code order; values as their exact amounts.
QStringList gravados(TestContext &t, const QDate &data = kData)
{
    QStringList out;
    // The index is given only student and date, the first two parts of its key, so all the items
    // of that assessment come back.
    auto rows = t.db().table("AntropometriaItens").rows("AntropometriaItens1", {"000001", data});
    for (const Row &r : rows.value)
        out << r.text("Medida") + u' ' + r.money("Valor").format(4, false);
    return out;
}

int cabecalhos(TestContext &t)
{
    return t.db().table("Antropometria").count().value;
}

} // namespace

class TstAvaliacaoRegras : public QObject {
    Q_OBJECT
private slots:
    void linhaDoItem();
    void textoDoValor_data();
    void textoDoValor();
    void gravaNovoECarrega();
    void novoDeDataGravadaERecusado();
    void alteraRemoveExatamenteUmaMedida();
    void listaVazia();
    void falhaDesfazTudoEPerguntaDepois();
    void simTentaDeNovo();
    void excluiTudoOuNada();
};

void TstAvaliacaoRegras::linhaDoItem()
{
    // Name and unit are longer than their columns on purpose. The line has 3 characters of code,
    // 35 of name, 18 of value and 5 of unit, with a blank between columns: 64 in all.
    const QString l = linhaItem({"004", "Circunferência do braço direito relaxado", "72,5", "centimetros"});
    QCOMPARE(l.size(), LarguraLinha);
    QCOMPARE(l, QString("004 ") + QString("Circunferência do braço direito relaxado").left(35) + " "
                    + QString("72,5").rightJustified(18) + " centi");
    const Item it = leLinha(l);
    QCOMPARE(it.medida, QString("004"));
    // What did not fit is gone for good: the line gives back only the cut name, and likewise centi
    // for the unit.
    QCOMPARE(it.nome, QString("Circunferência do braço direito rel"));
    QCOMPARE(it.valor, QString("72,5"));
    QCOMPARE(it.unidade, QString("centi"));
    QCOMPARE(tcm::codigoDaLinha(l), QString("004"));
}

// Values are shown without grouping of thousands and without trailing zeros, so 10,50 comes back
// as 10,5; four decimals survive.
void TstAvaliacaoRegras::textoDoValor_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("decimal") << "72,5" << "72,5";
    QTest::newRow("inteiro") << "80" << "80";
    QTest::newRow("quatro casas") << "0,1234" << "0,1234";
    QTest::newRow("milhar") << "1234,56" << "1234,56";
    QTest::newRow("zeros") << "10,50" << "10,5";
}

void TstAvaliacaoRegras::textoDoValor()
{
    // Typed, stored, loaded, stored again: the value never changes.
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    TestContext t;
    medida(t, "001", "Peso", "kg");
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", digitado)}), true));
    const Money antes = t.db().table("AntropometriaItens").first("AntropometriaItens1").value->money("Valor");
    QCOMPARE(antes, *Money::parse(digitado));
    auto c = carrega(t.ctx, "000001", kData);
    QCOMPARE(leLinha(c.value->linhas.value(0)).valor, mostrado);
    // Saves exactly what was loaded, as an alteration, the way a user does who opens a record and
    // changes nothing.
    QVERIFY(GravaAntropometria(t.ctx, *c.value, false));
    QCOMPARE(t.db().table("AntropometriaItens").first("AntropometriaItens1").value->money("Valor"), antes);
}

void TstAvaliacaoRegras::gravaNovoECarrega()
{
    TestContext t;
    medida(t, "001", "Peso", "kg");
    medida(t, "004", "Braço", "cm");
    // Given out of code order, to show that the stored items and the loaded lines come in code
    // order.
    Avaliacao a = nova({linha("004", "32", "Braço", "cm"), linha("001", "72,5", "Peso", "kg")});
    a.revisao = QDate(2024, 6, 5);
    QVERIFY(GravaAntropometria(t.ctx, a, true));
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(gravados(t), (QStringList{"001 72,5000", "004 32,0000"}));
    auto c = carrega(t.ctx, "000001", kData);
    QVERIFY(c.ok() && c.value);
    QCOMPARE(c.value->revisao, std::optional<QDate>(QDate(2024, 6, 5)));
    QCOMPARE(c.value->instrutor, QString("0002"));
    QCOMPARE(c.value->linhas, (QStringList{linha("001", "72,5", "Peso", "kg"), linha("004", "32", "Braço", "cm")}));
    // A measure deleted from its register is listed with its code and value only.
    QVERIFY(t.db().exec("DELETE FROM MedidaCorporal WHERE Codigo = '004'").ok());
    // Position 1 is 004, after 001. The item outlives its measure, since the load does not drop
    // items without a register entry.
    QCOMPARE(carrega(t.ctx, "000001", kData).value->linhas.value(1), linha("004", "32"));
    // An empty revision date is stored as Null.
    QVERIFY(GravaAntropometria(t.ctx, nova({}, kData.addDays(1)), true));
    QVERIFY(!carrega(t.ctx, "000001", kData.addDays(1)).value->revisao);
}

// The last argument tells a new assessment from an alteration. As new, a date already stored for
// the student is refused with one message, and the stored items are neither replaced nor joined by
// 002.
void TstAvaliacaoRegras::novoDeDataGravadaERecusado()
{
    TestContext t;
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70")}), true));
    // The answer must be queued before the call, as the message comes up inside it.
    t.msgs->answer(Resp::Ok);
    QVERIFY(!GravaAntropometria(t.ctx, nova({linha("002", "1")}), true));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString::fromUtf8(JaExiste));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(gravados(t), QStringList{"001 70,0000"});
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstAvaliacaoRegras::alteraRemoveExatamenteUmaMedida()
{
    TestContext t;
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70"), linha("002", "30"), linha("003", "40")}), true));
    // Remembers the row's identity; deleting and inserting the items again would store the same
    // values under another one.
    const qint64 id1 = t.db().table("AntropometriaItens").seek("AntropometriaItens1", {"000001", kData, "001"}).value->regId();
    // The list is the whole new state: 002 is missing from it and is deleted, while the order of
    // the lines does not matter.
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("003", "41"), linha("001", "69,9")}), false));
    QCOMPARE(gravados(t), (QStringList{"001 69,9000", "003 41,0000"}));
    // The rows that stayed were updated in place.
    QCOMPARE(t.db().table("AntropometriaItens").seek("AntropometriaItens1", {"000001", kData, "001"}).value->regId(), id1);
    QCOMPARE(cabecalhos(t), 1);
    // An alteration whose header is gone stores it again.
    QVERIFY(t.db().exec("DELETE FROM Antropometria").ok());
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "1")}), false));
    QCOMPARE(cabecalhos(t), 1);
}

void TstAvaliacaoRegras::listaVazia()
{
    TestContext t;
    // A new assessment without items stores its header alone.
    QVERIFY(GravaAntropometria(t.ctx, nova({}), true));
    QCOMPARE(cabecalhos(t), 1);
    // Saved as an alteration, since the header exists already; the items are added to it.
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70"), linha("002", "30")}), false));
    QCOMPARE(gravados(t).size(), 2);
    // Every item removed: saved with no items, the header kept.
    QVERIFY(GravaAntropometria(t.ctx, nova({}), false));
    QVERIFY(gravados(t).isEmpty());
    QCOMPARE(cabecalhos(t), 1);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstAvaliacaoRegras::falhaDesfazTudoEPerguntaDepois()
{
    TestContext t;
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70")}), true));
    // Only the insert of measure 009 fails, so the statements before it in the same save succeed
    // and have something to undo.
    injeta(t, "AntropometriaItens", "INSERT", "NEW.Medida = '009'");
    Vigia *v = vigia(t);
    t.msgs->answer(Resp::No);
    // Changes the instructor and 001 besides adding 009. Finding 0002 and 70 afterwards shows that
    // header and items were both taken back.
    Avaliacao alt = nova({linha("001", "71"), linha("009", "5")});
    alt.instrutor = "0007";
    QVERIFY(!GravaAntropometria(t.ctx, alt, false));
    QCOMPARE(v->abertas, QList<int>{0});
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r"));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    QCOMPARE(gravados(t), QStringList{"001 70,0000"});
    QCOMPARE(carrega(t.ctx, "000001", kData).value->instrutor, QString("0002"));
    t.msgs->answer(Resp::No);
    // The same failure on a new assessment: the count stays at 1, so no header without its items
    // is left for the next day.
    QVERIFY(!GravaAntropometria(t.ctx, nova({linha("009", "5")}, kData.addDays(1)), true));
    QCOMPARE(cabecalhos(t), 1);
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstAvaliacaoRegras::simTentaDeNovo()
{
    TestContext t;
    // True for every row, so the first attempt cannot store any item.
    injeta(t, "AntropometriaItens", "INSERT", "1 = 1");
    Vigia *v = vigia(t);
    // Lifts the failure while the question is on the screen, so that the attempt made after Yes
    // can succeed.
    v->aoMostrar = [&t] { retiraFalha(t, "AntropometriaItens"); };
    t.msgs->answer(Resp::Yes);
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70")}), true));
    QCOMPARE(v->abertas, QList<int>{0});
    // One header after two attempts: the first left nothing behind that the second could have met
    // as a duplicate.
    QCOMPARE(cabecalhos(t), 1);
    QCOMPARE(gravados(t), QStringList{"001 70,0000"});
}

void TstAvaliacaoRegras::excluiTudoOuNada()
{
    TestContext t;
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70"), linha("002", "30")}), true));
    QVERIFY(GravaAntropometria(t.ctx, nova({linha("001", "70")}, kData.addDays(1)), true));
    // The deletion fails at the items, and the header must then stay as well.
    injeta(t, "AntropometriaItens", "DELETE", "1 = 1");
    t.msgs->lenient = true;
    QVERIFY(!excluiAvaliacao(t.ctx, "000001", kData).feito());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(cabecalhos(t), 2);
    QCOMPARE(gravados(t).size(), 2);
    retiraFalha(t, "AntropometriaItens");
    QVERIFY(excluiAvaliacao(t.ctx, "000001", kData).feito());
    QCOMPARE(cabecalhos(t), 1);
    QVERIFY(gravados(t).isEmpty());
    // The other date of the same student keeps its item, so the deletion went by student and date
    // together.
    QCOMPARE(gravados(t, kData.addDays(1)).size(), 1);
}

QTEST_MAIN(TstAvaliacaoRegras)
#include "tst_avaliacaoregras.moc"
