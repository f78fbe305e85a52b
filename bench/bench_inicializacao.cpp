// Start-up cost on a large database: InicializaSistema (parameters, Config.ini and
// the overdue-member blocking) beside the same two blocking updates run as bare
// statements through SQLite's own C API on the same file.
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "data/Database.h"
#include "data/TextCompare.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>

using namespace kelmo;

namespace {

const QDate kToday(2026, 6, 15);

class BenchClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(kToday, QTime(9, 0)); }
};

QString benchDir()
{
    QString d = qEnvironmentVariable("KELMO_BENCH_DIR", QDir::tempPath() + "/kelmo-bench");
    QDir().mkpath(d);
    return d;
}

int collate(void *, int n1, const void *a, int n2, const void *b)
{
    return compareText(QStringView(static_cast<const QChar *>(a), n1 / 2), QStringView(static_cast<const QChar *>(b), n2 / 2));
}

// 20,000 members and 1,000,000 monthly fees over five years, a tenth unpaid.
QString generate()
{
    const QString path = benchDir() + "/bench.db";
    if (QFile::exists(path))
        return path;
    {
        auto db = Database::open(path);
        if (!db.ok() || !db.value->migrate().ok())
            qFatal("cannot create the benchmark database");
    }
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_create_collation_v2(h, "PTBR", SQLITE_UTF16_ALIGNED, nullptr, collate, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *a = nullptr, *m = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO Aluno (Codigo, Nome, Situacao, Bloqueio) VALUES (?, ?, 'N', '')", -1, &a, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Mensalidade (Aluno, Vencimento, Baixado) VALUES (?, ?, ?)", -1, &m, nullptr);
    QRandomGenerator rng(42);
    const int members = 20000, fees = 1000000;
    for (int i = 1; i <= members; ++i) {
        QByteArray code = QByteArray::number(i).rightJustified(6, '0');
        QByteArray name = "Aluno " + code;
        sqlite3_bind_text(a, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(a, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(a);
        sqlite3_reset(a);
    }
    const QDate start = kToday.addYears(-5);
    for (int i = 0; i < fees; ++i) {
        QByteArray code = QByteArray::number(1 + i % members).rightJustified(6, '0');
        QByteArray due = start.addMonths(i / members).addDays(int(rng.bounded(28))).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(m, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m, 2, due.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(m, 3, rng.bounded(10) == 0 ? 0 : 1);
        sqlite3_step(m);
        sqlite3_reset(m);
    }
    sqlite3_finalize(a);
    sqlite3_finalize(m);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return path;
}

void BM_InicializaSistema(benchmark::State &state)
{
    const QString path = generate();
    AppContext ctx;
    ctx.clock = std::make_unique<BenchClock>();
    ctx.config.setProgramDir(benchDir());
    QFile ini(benchDir() + "/Servidor.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write(("[DataBase]\nPathName=" + path + "\n").toUtf8());
    ini.close();
    for (auto _ : state) {
        DbStatus st = InicializaSistema(ctx);
        if (!st.ok())
            state.SkipWithError(st.text().toUtf8().constData());
    }
}

void BM_BareBlockingUpdates(benchmark::State &state)
{
    const QString path = generate();
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_create_collation_v2(h, "PTBR", SQLITE_UTF16_ALIGNED, nullptr, collate, nullptr);
    const char *overdue = "SELECT CASE WHEN length(Aluno) < 6 THEN substr('000000' || Aluno, -6) ELSE Aluno END "
                          "FROM Mensalidade WHERE Baixado = 0 AND Vencimento < '2026-06-15' AND Aluno IS NOT NULL";
    const std::string block = std::string("UPDATE Aluno SET Situacao = 'B', Bloqueio = 'A' WHERE Codigo COLLATE BINARY IN (") + overdue
        + ") AND (Situacao IS NULL OR Bloqueio IS NULL OR Situacao <> 'B' OR Bloqueio <> 'A')";
    const std::string unblock = std::string("UPDATE Aluno SET Situacao = 'N', Bloqueio = '' WHERE Situacao = 'B' "
                                            "AND Bloqueio = 'A' AND Codigo COLLATE BINARY NOT IN (") + overdue + ")";
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(h, block.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(h, unblock.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(h);
}

BENCHMARK(BM_InicializaSistema)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareBlockingUpdates)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    double ours = 0, bare = 0;
    for (auto &[name, t] : rep.times) {
        if (name.find("InicializaSistema") != std::string::npos) ours = t;
        if (name.find("Bare") != std::string::npos) bare = t;
    }
    if (ours > 0 && bare > 0)
        std::printf("InicializaSistema %.2f ms, bare blocking updates %.2f ms, ratio %.2f\n", ours, bare, ours / bare);
    benchmark::Shutdown();
    return 0;
}
