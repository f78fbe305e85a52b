// Start-up cost on a large database: InicializaSistema (parameters, Config.ini and
// the overdue-member blocking) beside the same two blocking updates run as bare
// statements through SQLite's own C API on the same file.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "data/Database.h"
#include "data/TextCompare.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

int collate(void *, int n1, const void *a, int n2, const void *b)
{
    return compareText(QStringView(static_cast<const QChar *>(a), n1 / 2), QStringView(static_cast<const QChar *>(b), n2 / 2));
}

// The synthetic gym: 20,000 members, 1,000,000 monthly fees, about 5% blocked.
QString generate()
{
    static const QString path = geraAcademia(Motor::SQLite, QStringLiteral("academia"));
    return path;
}

void BM_InicializaSistema(benchmark::State &state)
{
    auto ctx = contexto(generate());
    for (auto _ : state) {
        DbStatus st = InicializaSistema(*ctx);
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
    const std::string overdue = "SELECT CASE WHEN length(Aluno) < 6 THEN substr('000000' || Aluno, -6) ELSE Aluno END "
                                "FROM Mensalidade WHERE Baixado = 0 AND Vencimento < '"
        + Hoje.toString(Qt::ISODate).toStdString() + "' AND Aluno IS NOT NULL";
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

BENCHMARK(BM_InicializaSistema)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareBlockingUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    generate();
    Medicao med;
    med.roda();
    const double ours = med.ms("BM_InicializaSistema"), bare = med.ms("BM_BareBlockingUpdates");
    if (ours > 0 && bare > 0)
        std::printf("InicializaSistema %.2f ms, bare blocking updates %.2f ms, ratio %.2f\n", ours, bare, med.razao(ours, bare));
    med.encerra();
    return 0;
}
