// A start on a schema that is already current: it sends no schema statement and
// takes no lock that another workstation's writing holds it up on, and it reads
// Config.ini once per run of the start-up.
#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Records what every connection opened while it lives sends to its engine (such
// a connection keeps reporting after it: into the same list).
class Registro {
public:
    Registro() { Database::setStatementLog([l = lista_](const QString &sql) { *l << sql; }); }
    ~Registro() { Database::setStatementLog({}); }
    Registro(const Registro &) = delete;
    Registro &operator=(const Registro &) = delete;
    const QStringList &enviados() const { return *lista_; }
private:
    std::shared_ptr<QStringList> lista_ = std::make_shared<QStringList>();
};

// The statement a PostgreSQL PREPARE carries, or the statement itself.
QString comando(const QString &sql)
{
    static const QRegularExpression prepara(QStringLiteral("^\\s*PREPARE\\s+\\S+\\s+AS\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    s.remove(prepara);
    return s.trimmed();
}

// Statements that change the schema, or lock a table or the schema work.
bool mexeNoEsquema(const QString &sql)
{
    static const QRegularExpression ddl(
        QStringLiteral("^(CREATE|ALTER|DROP|TRUNCATE|LOCK|COMMENT|GRANT|REVOKE|REINDEX|CLUSTER|VACUUM|REFRESH|DO)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString c = comando(sql);
    return ddl.match(c).hasMatch() || c.contains(QLatin1String("pg_advisory_lock"), Qt::CaseInsensitive);
}

QStringList doEsquema(const QStringList &enviados)
{
    QStringList r;
    for (const QString &s : enviados)
        if (mexeNoEsquema(s))
            r << s;
    return r;
}

// Counts the times a file is opened while it lives (the kernel's notices of the
// folder, read after the work: they are queued as the opens happen).
class Aberturas {
public:
    Aberturas(const QString &pasta, const QString &arquivo) : arquivo_(arquivo.toUtf8())
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(pasta).constData(), IN_OPEN);
    }
    ~Aberturas()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    int conta()
    {
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0)
                return vezes_;
            for (ssize_t i = 0; i < n;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(buf + i);
                if ((ev->mask & IN_OPEN) && ev->len > 0 && arquivo_ == ev->name)
                    ++vezes_;
                i += ssize_t(sizeof(inotify_event)) + ev->len;
            }
        }
    }

private:
    QByteArray arquivo_;
    int fd_ = -1;
    int vezes_ = 0;
};

} // namespace

class TstInicioAtual : public QObject {
    Q_OBJECT
private slots:
    void logHasEachStatementAsSent();
    void statementsOfAStart_data();
    void statementsOfAStart();
    void schemaWorkWaitsForNoWriter();
    void configIniReadOncePerRun();
};

void TstInicioAtual::logHasEachStatementAsSent()
{
    TestContext t;
    Registro registro;
    auto r = Database::open(t.dbSpec);
    QVERIFY(r.ok());
    Database &db = *r.value;
    const int antes = int(registro.enviados().size());
    // Quotes, a line break, text beyond ASCII and a text that looks like the trace's own lines.
    const QString sql = "UPDATE Usuario SET Nome = 'Jo\"ão\n\tF\t27\tQuery\t \"x' WHERE Nome = 'ninguém'";
    QVERIFY(db.exec(sql).ok());
    QVERIFY(db.exec("DELETE FROM Usuario WHERE Nome = 'ninguém'").ok());
    QCOMPARE(registro.enviados().mid(antes),
             (QStringList{sql, "DELETE FROM Usuario WHERE Nome = 'ninguém'"}));
}

void TstInicioAtual::statementsOfAStart_data()
{
    QTest::addColumn<bool>("atual");
    QTest::newRow("current schema") << true;
    // What the log sees when there is schema work: the check above is not blind.
    QTest::newRow("fingerprint out of date") << false;
}

void TstInicioAtual::statementsOfAStart()
{
    QFETCH(bool, atual);
    TestContext t;
    if (!atual)
        QVERIFY(t.db().exec("DELETE FROM AssinaturaEsquema").ok());
    // The program starts again on the same database: a new connection, its schema
    // check, the parameters, the settings and the blocking.
    t.ctx.db.reset();
    Registro registro;
    DbStatus st = InicializaSistema(t.ctx);
    QVERIFY2(st.ok(), qPrintable(st.text()));
    const QStringList enviados = registro.enviados();
    QVERIFY2(std::any_of(enviados.begin(), enviados.end(),
                         [](const QString &s) { return s.contains(QLatin1String("AssinaturaEsquema")); }),
             qPrintable(enviados.join('\n')));
    QVERIFY2(std::any_of(enviados.begin(), enviados.end(),
                         [](const QString &s) { return s.contains(QLatin1String("FROM Parametros")); }),
             qPrintable(enviados.join('\n')));
    const QStringList esquema = doEsquema(enviados);
    if (atual) {
        QVERIFY2(esquema.isEmpty(), qPrintable(esquema.join('\n')));
        qInfo("a start on a current schema sends %d statements", int(enviados.size()));
    } else {
        const auto indice = [](const QString &s) { return comando(s).startsWith(QLatin1String("CREATE UNIQUE INDEX"))
                                                          || comando(s).startsWith(QLatin1String("CREATE INDEX")); };
        QVERIFY2(std::any_of(esquema.begin(), esquema.end(), indice), qPrintable(esquema.join('\n')));
        if (onPostgres()) {
            // Each of the program's functions is made once.
            for (const char *f : {"FUNCTION ptbr_fold(", "FUNCTION ptbr_fold_completo("})
                QVERIFY2(esquema.filter(QLatin1String(f)).size() == 1, qPrintable(esquema.join('\n')));
            QCOMPARE(esquema.filter(QStringLiteral("CREATE OR REPLACE FUNCTION")).size(), 2);
        }
    }
}

void TstInicioAtual::schemaWorkWaitsForNoWriter()
{
    TestContext t;
    // Another workstation is in the middle of writing to every table: on PostgreSQL
    // it holds each table's write lock, on SQLite the file's one writer.
    auto outra = Database::open(t.dbSpec);
    QVERIFY(outra.ok());
    Database &escritora = *outra.value;
    QVERIFY(escritora.begin().ok());
    auto fim = qScopeGuard([&] { escritora.rollback(); });
    if (!escritora.isSQLite()) {
        QStringList tabelas;
        for (const TableDef &td : Catalogue::instance().tables())
            tabelas << td.name;
        QVERIFY(escritora.exec(QStringLiteral("LOCK TABLE %1 IN ROW EXCLUSIVE MODE").arg(tabelas.join(", "))).ok());
    }
    QVERIFY(escritora.table("Usuario").insert(Row{{"Nome", "Escrevendo"}}).ok());
    // A start on the current schema opens and checks it without waiting for the writer.
    auto aberta = Database::open(t.dbSpec);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    DbStatus st = aberta.value->migrate();
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QCOMPARE(aberta.value->storedSchemaFingerprint(), aberta.value->schemaFingerprint());
}

void TstInicioAtual::configIniReadOncePerRun()
{
    TestContext t(false);
    t.writeFile("Config.ini", "[Empresa]\nNome=Academia Um\nFundo=um.bmp\n[Login]\nNome=recepcao\n");
    Aberturas aberturas(t.dir(), "Config.ini");
    QVERIFY(aberturas.ok());
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(aberturas.conta(), 1);
    QCOMPARE(t.ctx.st.NomeEmpresa, QString("Academia Um"));
    QCOMPARE(t.ctx.st.ArquivoFundo, QString("um.bmp"));
    QCOMPARE(t.ctx.st.NomeUsuario, QString("recepcao"));
    // Each run reads it again: an edit takes effect at the next run.
    t.writeFile("Config.ini", "[Empresa]\nNome=Academia Dois\n");
    const int escrita = aberturas.conta(); // the edit's own open
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(aberturas.conta() - escrita, 1);
    QCOMPARE(t.ctx.st.NomeEmpresa, QString("Academia Dois"));
    QCOMPARE(t.ctx.st.ArquivoFundo, QString("fundo.bmp"));
    QCOMPARE(t.ctx.st.NomeUsuario, QString());
}

QTEST_MAIN(TstInicioAtual)
#include "tst_inicioatual.moc"
