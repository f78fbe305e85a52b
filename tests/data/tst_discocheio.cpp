// A start with schema work on a full small file system (as a USB stick or a system
// disk that filled): refused with the full disk named, the database file as it was,
// never a crash; once space is freed the same start works. The file systems are
// real ones mounted in the test's temporary folder: ext4 of 1 KB blocks (smaller
// than a memory page, where SQLite's mapped log index could be left without its
// blocks) and a size-limited tmpfs. The start runs in a child process so that a
// crash is reported rather than taking the test with it.
#include "data/Database.h"
#include "data/Schema.h"
#include "tools/backup/CopiaSeguranca.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace kelmo;

namespace {

const char *const kFilho = "KELMO_TESTE_INICIO";
const QString kDiscoCheio = QStringLiteral("Não há espaço livre no disco do banco de dados");

bool onPostgres() { return qEnvironmentVariable("KELMO_TEST_ENGINE") == u"pg"; }

// The child's work: the start's opening and schema work on `arquivo`, then the
// file's own check. Prints what a start would show; exit 3 when it is refused.
int inicio(const QString &arquivo)
{
    QFile saida;
    saida.open(stdout, QIODevice::WriteOnly);
    auto aberto = Database::open(arquivo);
    if (!aberto.ok()) {
        saida.write(aberto.status.text().toUtf8());
        return 3;
    }
    const DbStatus st = aberto.value->migrate();
    if (!st.ok()) {
        saida.write(st.text().toUtf8());
        return 3;
    }
    auto ok = aberto.value->selectOne("PRAGMA integrity_check");
    saida.write((ok.ok() && ok.value ? ok.value->values().value(0).toText() : ok.status.text()).toUtf8());
    return 0;
}

// Runs a system command, bounded; the empty text when it worked, else why not.
QString comando(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return programa + " did not finish";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return QString();
}

// A small file system mounted in a temporary folder, unmounted when this ends.
class Disco {
public:
    explicit Disco(const QString &tipo)
    {
        pasta_ = tmp_.filePath("disco");
        QDir().mkpath(pasta_);
        if (tipo == u"tmpfs") {
            erro_ = comando("mount", {"-t", "tmpfs", "-o", "size=4m", "kelmo-teste", pasta_});
        } else {
            const QString imagem = tmp_.filePath("disco.img");
            QFile f(imagem);
            if (!f.open(QIODevice::WriteOnly) || !f.resize(8 << 20))
                erro_ = "cannot make the image file";
            f.close();
            if (erro_.isEmpty())
                erro_ = comando("mkfs.ext4", {"-q", "-F", "-b", "1024", imagem});
            if (erro_.isEmpty())
                erro_ = comando("mount", {"-o", "loop", imagem, pasta_});
        }
        montado_ = erro_.isEmpty();
    }
    ~Disco()
    {
        if (montado_)
            comando("umount", {pasta_});
    }
    Disco(const Disco &) = delete;
    Disco &operator=(const Disco &) = delete;
    const QString &erro() const { return erro_; }
    QString arquivo(const QString &nome) const { return QDir(pasta_).filePath(nome); }

    // Fills the disk with a file, then gives `livre` bytes of it back.
    bool enche(qint64 livre)
    {
        QFile f(arquivo("enche"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        for (const int n : {1 << 16, 1 << 10, 1}) {
            const QByteArray bloco(n, 'x');
            while (f.write(bloco) == n) {
            }
        }
        ::fsync(f.handle());
        if (livre > 0 && (!f.resize(std::max<qint64>(0, f.size() - livre)) || ::fsync(f.handle()) != 0))
            return false;
        ::syncfs(f.handle());
        return true;
    }
    bool esvazia() { return QFile::remove(arquivo("enche")); }

private:
    QTemporaryDir tmp_;
    QString pasta_;
    QString erro_;
    bool montado_ = false;
};

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Inicio {
    bool morreu = false;
    int saida = -1;
    QString texto;
};

// Runs the start on `arquivo` in a child process: this program again, as the child.
Inicio rodaInicio(const QString &arquivo)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFilho, arquivo);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    Inicio r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        r.morreu = true;
        r.texto = "the start did not finish";
        return r;
    }
    r.morreu = p.exitStatus() != QProcess::NormalExit;
    r.saida = p.exitCode();
    r.texto = QString::fromUtf8(p.readAllStandardOutput());
    if (r.morreu)
        r.texto = QString("the start died (signal %1): %2").arg(p.exitCode()).arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return r;
}

} // namespace

class TstDiscoCheio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inicioComObrasNoEsquema_data();
    void inicioComObrasNoEsquema();
    void copiaComODiscoCheio_data();
    void copiaComODiscoCheio();

private:
    QTemporaryDir tmp_;
    QString modelo_; // a database whose start has schema work to do
};

void TstDiscoCheio::initTestCase()
{
    if (onPostgres())
        QSKIP("a full disk under the database file is SQLite's");
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    modelo_ = QDir(tmp_.path()).filePath("kelmo.db");
    auto aberto = Database::open(modelo_);
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    QVERIFY2(aberto.value->migrate().ok(), "migrate");
    // Made by an older version: the start has schema work to do.
    QVERIFY(aberto.value->exec("UPDATE AssinaturaEsquema SET Assinatura = ?", {Value("anterior")}).ok());
}

void TstDiscoCheio::inicioComObrasNoEsquema_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("livreKb");
    for (const int kb : {0, 2, 4, 8, 12, 16, 20, 24, 28, 32, 40, 48, 64, 128})
        QTest::addRow("ext4 de blocos de 1 KB, %d KB livres", kb) << "ext4-1k" << kb;
    for (const int kb : {0, 4, 8, 16, 32, 64, 128})
        QTest::addRow("tmpfs, %d KB livres", kb) << "tmpfs" << kb;
}

void TstDiscoCheio::inicioComObrasNoEsquema()
{
    QFETCH(QString, tipo);
    QFETCH(int, livreKb);
    Disco disco(tipo);
    if (!disco.erro().isEmpty())
        QSKIP(qPrintable("the small file system could not be mounted here: " + disco.erro()));
    const QString arquivo = disco.arquivo("kelmo.db");
    QVERIFY(QFile::copy(modelo_, arquivo));
    const QByteArray antes = conteudo(arquivo);
    QVERIFY(disco.enche(qint64(livreKb) * 1024));

    const Inicio cheio = rodaInicio(arquivo);
    QVERIFY2(!cheio.morreu, qPrintable(cheio.texto));
    if (cheio.saida == 3) {
        QVERIFY2(cheio.texto.contains(kDiscoCheio) && cheio.texto.contains("database or disk is full"),
                 qPrintable(cheio.texto));
        QVERIFY(conteudo(arquivo) == antes);
    } else {
        QCOMPARE(cheio.saida, 0);
        QCOMPARE(cheio.texto, QString("ok"));
    }

    // With space again, the same start works on the file, whole.
    QVERIFY(disco.esvazia());
    const Inicio livre = rodaInicio(arquivo);
    QVERIFY2(!livre.morreu, qPrintable(livre.texto));
    QCOMPARE(livre.saida, 0);
    QCOMPARE(livre.texto, QString("ok"));
}

void TstDiscoCheio::copiaComODiscoCheio_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("ext4 de blocos de 1 KB") << "ext4-1k";
    QTest::newRow("tmpfs") << "tmpfs";
}

// A backup of a database whose disk is full is refused, naming the lack of space.
void TstDiscoCheio::copiaComODiscoCheio()
{
    QFETCH(QString, tipo);
    Disco disco(tipo);
    if (!disco.erro().isEmpty())
        QSKIP(qPrintable("the small file system could not be mounted here: " + disco.erro()));
    const QString arquivo = disco.arquivo("kelmo.db");
    QVERIFY(QFile::copy(modelo_, arquivo));
    auto aberto = Database::open(arquivo);
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    QVERIFY(aberto.value->migrate().ok());
    QVERIFY(disco.enche(0));
    const QString zip = QDir(tmp_.path()).filePath("copia.zip");
    const ResultadoCopia r = gravaBackup(*aberto.value, zip);
    QVERIFY(!r.ok);
    QVERIFY2(r.erro.contains("Não há espaço livre no disco"), qPrintable(r.erro));
    QVERIFY(!QFile::exists(zip));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kFilho))
        return inicio(qEnvironmentVariable(kFilho));
    TstDiscoCheio tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_discocheio.moc"
