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
    void trechoEntreDuasChaves_data();
    void trechoEntreDuasChaves();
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

void TstLeituraEmLotes::trechoEntreDuasChaves_data()
{
    QTest::addColumn<QString>("caso");
    for (const char *caso : {"dia", "nome", "dia e nome", "grupos"})
        QTest::newRow(caso) << QString(caso);
}

// The rows between two rows of the order (either or both of them none: from the top,
// to the end), keys null or not on either side: read forwards, read backwards from
// the end, counted, and sought under a condition of their own, they are those of the
// whole query between them, in its order.
void TstLeituraEmLotes::trechoEntreDuasChaves()
{
    QFETCH(QString, caso);
    TestContext t;
    poeLinhas(t);
    LeituraEmLotes::Consulta c = consulta(caso);
    c.colunas += ", RegId AS id";
    LeituraEmLotes toda(t.db(), c);
    auto todas = toda.proximas(1000);
    QVERIFY2(todas.ok(), qPrintable(todas.status.text()));
    const QList<QVariantList> chaves = toda.chaves();
    const QList<qint64> ordem = ids(todas.value, 4);
    const qsizetype n = ordem.size();
    QCOMPARE(chaves.size(), n);
    const auto trecho = [&](qsizetype de, qsizetype ate) {
        LeituraEmLotes l(t.db(), c);
        if (de >= 0)
            l.continuaDepois(chaves[de]);
        if (ate < n)
            l.terminaAntes(chaves[ate]);
        return l;
    };
    for (qsizetype de = -1; de < n; ++de)
        for (qsizetype ate = de + 1; ate <= n; ++ate) {
            const QString onde = QString("after row %1, before row %2").arg(de).arg(ate);
            const QList<qint64> esperado = ordem.mid(de + 1, ate - de - 1);
            LeituraEmLotes frente = trecho(de, ate);
            QList<qint64> lidas;
            while (!frente.acabou()) {
                auto r = frente.proximas(3);
                QVERIFY2(r.ok(), qPrintable(r.status.text()));
                lidas << ids(r.value, 4);
                QVERIFY(lidas.size() <= n);
            }
            QVERIFY2(lidas == esperado, qPrintable(onde + ": forwards"));
            LeituraEmLotes tras = trecho(de, ate);
            QList<qint64> deTras;
            while (!tras.acabou()) {
                auto r = tras.anteriores(2);
                QVERIFY2(r.ok(), qPrintable(r.status.text()));
                deTras = ids(r.value, 4) + deTras;
                QVERIFY(deTras.size() <= n);
            }
            QVERIFY2(deTras == esperado, qPrintable(onde + ": backwards"));
            if (ate < n) {
                auto contadas = trecho(de, n).contaAntes(chaves[ate]);
                QVERIFY2(contadas.ok(), qPrintable(contadas.status.text()));
                QVERIFY2(contadas.value == esperado.size(), qPrintable(onde + ": counted"));
            }
            QList<qint64> achadas;
            QVERIFY(trecho(de, ate)
                        .procura("Nome IS NOT NULL", {}, de % 2 == 0, 2,
                                 [&](const Row &r, const QVariantList &k) {
                                     achadas << r.at(4).toInt();
                                     return k == chaves[ordem.indexOf(r.at(4).toInt())];
                                 })
                        .ok());
            QList<qint64> comNome;
            for (qsizetype i = de + 1; i < ate; ++i)
                if (!todas.value[i].value("Nome").isNull())
                    comNome << ordem[i];
            QVERIFY2(achadas == comNome, qPrintable(onde + ": sought"));
        }
}

QTEST_MAIN(TstLeituraEmLotes)
#include "tst_leituraemlotes.moc"
