// A query's rows read in batches: the batches put together are the rows of the whole
// query in its order (ties, nulls, text equal but for letter case, empty text), and
// nothing stays open between them.
#include "data/LeituraEmLotes.h"
#include "support/TestContext.h"
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(loteTestTables)
{
    cat.addTable({QStringLiteral("Lote"),
                  {text("Grupo", 10), date("Dia"), text("Nome", 20), money("Valor")},
                  {index("Lote1", {"Grupo", "Dia"}), index("Lote2", {"Grupo", "Nome"})}});
}

namespace {

// Group "G": days repeated and missing, names that differ only in letter case or
// accents, missing or empty; group "H" apart.
void poeLinhas(TestContext &t)
{
    Table lote = t.db().table("Lote");
    const QDate d0(2024, 1, 10);
    const struct {
        const char *grupo;
        int dia; // days after d0; -1: none
        const char *nome; // nullptr: none
    } linhas[] = {{"G", 3, "ana"},    {"G", 1, "Bruno"},  {"G", 3, "ANA"},   {"G", -1, "Ana"},   {"G", 0, nullptr},
                  {"G", 1, "ábaco"},  {"G", 7, "abaco"},  {"H", 1, "Hugo"},  {"G", -1, nullptr}, {"G", 3, "Zé"},
                  {"G", 0, "ze"},     {"G", 2, "vazio"},  {"G", 2, "Carla"}, {"H", -1, "Hélio"}, {"G", 9, "Ana"},
                  {"G", 1, "bruno"},  {"G", -1, "Dora"},  {"G", 5, "Édson"}, {"G", 5, "edson"}, {"G", 3, "Ana"}};
    for (const auto &l : linhas) {
        Row r{{"Grupo", QString::fromLatin1(l.grupo)}, {"Valor", Money::fromCents(100)}};
        r.set("Dia", l.dia < 0 ? Value::null() : Value(d0.addDays(l.dia)));
        r.set("Nome", l.nome ? Value(QString::fromUtf8(l.nome)) : Value::null());
        QVERIFY(lote.insert(r).ok());
    }
    // Empty text, apart from a missing name.
    QVERIFY(QSqlQuery(t.db().handle()).exec("UPDATE Lote SET Nome = '' WHERE Nome = 'vazio'"));
}

LeituraEmLotes::Consulta consulta(const QString &caso)
{
    LeituraEmLotes::Consulta c;
    c.colunas = "Grupo, Dia, Nome, Valor";
    c.tabela = "Lote";
    c.condicao = "Grupo = ?";
    c.valores = {Value("G")};
    if (caso == "dia") {
        c.fixas = {"Grupo"};
        c.ordem = {"Dia", "RegId"};
    } else if (caso == "nome") {
        c.fixas = {"Grupo"};
        c.ordem = {"Nome", "RegId"};
    } else if (caso == "dia e nome") {
        c.ordem = {"Dia", "Nome", "RegId"};
    } else { // two groups, the group first in the order
        c.condicao = "Grupo IN (?, ?)";
        c.valores = {Value("H"), Value("G")};
        c.ordem = {"Grupo", "Dia", "RegId"};
    }
    return c;
}

QList<qint64> ids(const QList<Row> &rows, int coluna)
{
    QList<qint64> r;
    for (const Row &row : rows)
        r << row.at(coluna).toInt();
    return r;
}

} // namespace

class TstLeituraEmLotes : public QObject {
    Q_OBJECT
private slots:
    void lotesFormamOTodo_data();
    void lotesFormamOTodo();
    void nadaFicaAbertoEntreLotes();
};

void TstLeituraEmLotes::lotesFormamOTodo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("lote");
    for (const char *caso : {"dia", "nome", "dia e nome", "grupos"})
        for (int lote : {1, 2, 5, 100})
            QTest::newRow(qPrintable(QString("%1, %2 a time").arg(caso).arg(lote))) << QString(caso) << lote;
}

void TstLeituraEmLotes::lotesFormamOTodo()
{
    QFETCH(QString, caso);
    QFETCH(int, lote);
    TestContext t;
    poeLinhas(t);
    LeituraEmLotes::Consulta c = consulta(caso);
    c.colunas += ", RegId AS id";
    LeituraEmLotes leitura(t.db(), c);
    auto todas = leitura.todas();
    QVERIFY2(todas.ok(), qPrintable(todas.status.text()));
    QCOMPARE(todas.value.size(), caso == "grupos" ? 20 : 18);
    QList<qint64> lidas;
    int lotes = 0;
    while (!leitura.acabou()) {
        auto r = leitura.proximas(lote);
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        // Only the last batch is short.
        if (r.value.size() < lote)
            QVERIFY(leitura.acabou());
        lidas << ids(r.value, 4);
        QVERIFY(++lotes <= 21);
    }
    QCOMPARE(lidas, ids(todas.value, 4));
    QVERIFY(leitura.proximas(lote).value.isEmpty());
    // Each batch is a fresh statement whose rows come typed as the whole query's.
    auto outra = LeituraEmLotes(t.db(), c).proximas(100);
    QCOMPARE(outra.value.size(), todas.value.size());
    for (int i = 0; i < outra.value.size(); ++i)
        QCOMPARE(outra.value[i].values(), todas.value[i].values());
}

// Between batches the database is free: another connection writes, and a row
// stored ahead of the last one read comes in while one stored behind it does not.
void TstLeituraEmLotes::nadaFicaAbertoEntreLotes()
{
    TestContext t;
    poeLinhas(t);
    LeituraEmLotes leitura(t.db(), consulta("dia"));
    auto primeiro = leitura.proximas(6);
    QCOMPARE(primeiro.value.size(), 6);
    const QDate ultimo = primeiro.value.last().date("Dia");
    auto outra = Database::open(t.dbSpec);
    QVERIFY2(outra.ok(), qPrintable(outra.status.text()));
    Table lote = outra.value->table("Lote");
    QVERIFY(lote.insert(Row{{"Grupo", "G"}, {"Dia", QDate(2030, 1, 1)}, {"Nome", "depois"}}).ok());
    QVERIFY(lote.insert(Row{{"Grupo", "G"}, {"Dia", QDate(2000, 1, 1)}, {"Nome", "antes"}}).ok());
    QStringList nomes;
    while (!leitura.acabou())
        for (const Row &r : leitura.proximas(4).value) {
            QVERIFY(r.value("Dia").isNull() || r.date("Dia") >= ultimo);
            nomes << r.text("Nome");
        }
    QVERIFY(nomes.contains("depois"));
    QVERIFY(!nomes.contains("antes"));
    QCOMPARE(nomes.size(), 18 - 6 + 1);
}

QTEST_MAIN(TstLeituraEmLotes)
#include "tst_leituraemlotes.moc"
