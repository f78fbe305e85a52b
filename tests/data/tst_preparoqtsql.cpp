// Qt SQL's cleanup for the application's end is noted once, before any connection
// is made: threads that make their first connections at the same moment must not
// each note it (the doubled cleanup notes itself again at every turn and the
// program never ends). This program must not touch Qt SQL before its test: it is
// the process's first use.
#include "data/Database.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace kelmo;

namespace {

// Each cleanup Qt SQL notes, with the number of times it was noted.
std::mutex notadasMutex;
std::vector<std::pair<QtCleanUpFunction, int>> notadas;

bool deQtSql(QtCleanUpFunction f)
{
    Dl_info i{};
    return dladdr(reinterpret_cast<void *>(f), &i) && i.dli_fname && QByteArray(i.dli_fname).contains("Qt6Sql");
}

} // namespace

// Stands in for Qt's own (the program's definition comes first for the libraries):
// counts what Qt SQL notes, then notes it as Qt does.
void qAddPostRoutine(QtCleanUpFunction f)
{
    using Real = void (*)(QtCleanUpFunction);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_Z15qAddPostRoutinePFvvE"));
    if (deQtSql(f)) {
        const std::lock_guard lock(notadasMutex);
        auto it = std::find_if(notadas.begin(), notadas.end(), [f](const auto &n) { return n.first == f; });
        if (it == notadas.end())
            notadas.emplace_back(f, 1);
        else
            ++it->second;
    }
    if (real)
        real(f);
}

class TstPreparoQtSql : public QObject {
    Q_OBJECT
private slots:
    void cleanupNotedOnceBeforeAnyConnection();
};

void TstPreparoQtSql::cleanupNotedOnceBeforeAnyConnection()
{
    QVERIFY(dlsym(RTLD_NEXT, "_Z15qAddPostRoutinePFvvE"));
    {
        const std::lock_guard lock(notadasMutex);
        QVERIFY(notadas.empty());
    }
    // An opening refused before any connection is made (its folder is missing)
    // already finds the registry prepared.
    QTemporaryDir dir;
    QVERIFY(!Database::open(QDir(dir.path()).filePath("sem-pasta/x.db")).ok());
    {
        const std::lock_guard lock(notadasMutex);
        QCOMPARE(int(notadas.size()), 1);
        QCOMPARE(notadas.front().second, 1);
    }
    // Connections then made from several threads at once note nothing more.
    const QString spec = QDir(dir.path()).filePath("x.db");
    constexpr int kFios = 4;
    std::latch largada(kFios);
    QString erro[kFios];
    std::vector<std::thread> fios;
    for (int i = 0; i < kFios; ++i)
        fios.emplace_back([&, i] {
            largada.arrive_and_wait();
            auto db = Database::open(spec);
            if (!db.ok())
                erro[i] = db.status.text();
        });
    for (std::thread &f : fios)
        f.join();
    for (const QString &e : erro)
        QVERIFY2(e.isEmpty(), qPrintable(e));
    const std::lock_guard lock(notadasMutex);
    QCOMPARE(int(notadas.size()), 1);
    QCOMPARE(notadas.front().second, 1);
}

QTEST_GUILESS_MAIN(TstPreparoQtSql)
#include "tst_preparoqtsql.moc"
