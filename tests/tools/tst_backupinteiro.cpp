#include "support/TestContext.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "platform/GravacaoArquivo.h"
#include "tools/backup/ConfereArquivo.h"
#include "tools/backup/CopiaSeguranca.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(tabelaDeRecheio)
{
    cat.addTable({QStringLiteral("RecheioTeste"), {text("Codigo", 6), memo("Texto")},
                  {index("RecheioTeste1", {"Codigo"}, true)}});
}

namespace {

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não lido>");
}

void grava(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList visiveisEOcultos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Text that does not compress below six bits a character, the same on every run.
QString textoSorteado(int tamanho, quint32 semente)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QRandomGenerator g(semente);
    QString s(tamanho, u' ');
    for (int i = 0; i < tamanho; ++i)
        s[i] = QLatin1Char(letras[g.bounded(64)]);
    return s;
}

QByteArray bytesSorteados(int tamanho, quint32 semente)
{
    QRandomGenerator g(semente);
    QByteArray b(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

QStringList linhas(Database &db)
{
    auto r = db.select("SELECT Codigo, Texto FROM RecheioTeste ORDER BY Codigo", {}, {{"texto", ColType::Memo}});
    QStringList out;
    for (const Row &row : r.value)
        out << row.text("Codigo") + "|" + QString::number(row.text("Texto").size()) + "|" + row.text("Texto").left(8);
    return out;
}

// A tmpfs of `bytes` mounted on `pasta` while the object lives.
class DiscoPequeno {
public:
    DiscoPequeno(const QString &pasta, qint64 bytes) : pasta_(pasta)
    {
        QDir().mkpath(pasta);
        const QByteArray opcoes = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(pasta).constData(), "tmpfs", MS_NOSUID | MS_NODEV, opcoes.constData()) != 0)
            erro_ = QString::fromLocal8Bit(std::strerror(errno));
        else
            montado_ = true;
    }
    ~DiscoPequeno()
    {
        if (montado_)
            ::umount2(QFile::encodeName(pasta_).constData(), MNT_DETACH);
    }
    bool ok() const { return montado_; }
    QString erro() const { return erro_; }

private:
    QString pasta_, erro_;
    bool montado_ = false;
};

// While it lives, a file of this process cannot grow past `bytes`: a write beyond
// fails with EFBIG, as on a disk whose files have a maximum size.
class LimiteDeArquivo {
public:
    explicit LimiteDeArquivo(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit novo = antes_;
        novo.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteDeArquivo() { ::setrlimit(RLIMIT_FSIZE, &antes_); }

private:
    rlimit antes_ {};
};

constexpr char NomeDoArquivo[] = "14-12-2026.zip";

} // namespace

class TstBackupInteiro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void leituraDeVolta_data();
    void leituraDeVolta();
    void discoSemSincronizacao_data();
    void discoSemSincronizacao();
    void falhaNosUltimosBytes_data();
    void falhaNosUltimosBytes();
    void discoCheioEmVoltaDoTamanho_data();
    void discoCheioEmVoltaDoTamanho();
    void cleanupTestCase();

private:
    // A database whose archive ends a few bytes past a page of the disk, and an
    // older good archive of it.
    struct Amostra {
        TestContext t;
        QTemporaryDir rascunho;
        QByteArray anterior;
        qint64 tamanho = 0; // of the new archive
        QStringList linhas;
    };
    void preparaAmostra();
    std::unique_ptr<Amostra> amostra_;
};

void TstBackupInteiro::initTestCase()
{
    // A write past the file size limit fails with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TstBackupInteiro::cleanupTestCase() { amostra_.reset(); }

// ---------------------------------------------------------------- the read back

void TstBackupInteiro::discoSemSincronizacao_data()
{
    QTest::addColumn<int>("sincronizacao"); // what the sync of the archive answers
    QTest::addColumn<QString>("motivo");    // empty: the archive is written
    QTest::newRow("EINVAL") << EINVAL << QString();
    QTest::newRow("ENOTSUP") << ENOTSUP << QString();
    QTest::newRow("EIO") << EIO << "o disco deixou de responder (foi removido ou desconectado)";
}

void TstBackupInteiro::discoSemSincronizacao()
{
    // A disk that cannot sync takes the archive, read back whole; a sync that failed
    // refuses it in words and keeps the earlier archive.
    QFETCH(int, sincronizacao);
    QFETCH(QString, motivo);
    QTemporaryDir d;
    const QString origem = d.filePath("kelmo.db");
    grava(origem, bytesSorteados(50000, 9));
    const QString zip = d.filePath(NomeDoArquivo);
    grava(zip, "o BackUp de ontem");
    simulaFalhaDeSincronizacao(sincronizacao);
    const auto fim = qScopeGuard([] { simulaFalhaDeSincronizacao(0); });
    const ResultadoCopia r = gravaZipConferido(origem, "kelmo.db", zip);
    if (motivo.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(confereArquivoGravado(zip, "kelmo.db", origem), QString());
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.erro, "Não foi possível gravar o arquivo '" + zip + "': " + motivo + ".\r\nO BackUp anterior '"
                             + zip + "' foi mantido como estava.");
        QCOMPARE(conteudo(zip), QByteArray("o BackUp de ontem"));
    }
    QCOMPARE(visiveisEOcultos(d.path()), (QStringList{NomeDoArquivo, "kelmo.db"}));
}

void TstBackupInteiro::leituraDeVolta_data()
{
    QTest::addColumn<QString>("defeito");
    QTest::newRow("inteiro") << QString();
    QTest::newRow("sem o último byte") << "corta:1";
    QTest::newRow("sem o diretório") << "corta:120";
    QTest::newRow("só a metade") << "metade";
    QTest::newRow("byte trocado nos dados") << "troca";
    QTest::newRow("de outra cópia") << "outra";
    QTest::newRow("com outro nome") << "nome";
}

void TstBackupInteiro::leituraDeVolta()
{
    QFETCH(QString, defeito);
    QTemporaryDir d;
    const QString origem = d.filePath("kelmo.db");
    grava(origem, bytesSorteados(50000, 7));
    const QString zip = d.filePath("a.zip");
    ResultadoCopia r = gravaZipConferido(origem, "kelmo.db", zip);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QByteArray bytes = conteudo(zip);
    QString entrada = "kelmo.db", comparado = origem;
    if (defeito.startsWith("corta:"))
        bytes.chop(defeito.mid(6).toInt());
    else if (defeito == "metade")
        bytes.truncate(bytes.size() / 2);
    else if (defeito == "troca")
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    else if (defeito == "outra")
        grava(comparado = d.filePath("outra.db"), bytesSorteados(50000, 8));
    else if (defeito == "nome")
        entrada = "outro.db";
    grava(zip, bytes);
    const QString motivo = confereArquivoGravado(zip, entrada, comparado);
    if (defeito.isEmpty())
        QCOMPARE(motivo, QString());
    else
        QVERIFY2(!motivo.trimmed().isEmpty(), "a damaged archive passes the read back");
}

// ---------------------------------------------------------------- failures at the end of the archive

void TstBackupInteiro::falhaNosUltimosBytes_data()
{
    // Where the file stops growing, counted back from the archive's end (-1: the
    // middle of the data; 0: it fits).
    QTest::addColumn<qint64>("antesDoFim");
    QTest::newRow("meio dos dados") << qint64(-1);
    QTest::newRow("diretório central") << qint64(70);
    QTest::newRow("registro final") << qint64(20);
    QTest::newRow("último byte") << qint64(1);
    QTest::newRow("cabe") << qint64(0);
}

void TstBackupInteiro::falhaNosUltimosBytes()
{
    QFETCH(qint64, antesDoFim);
    QTemporaryDir d;
    QDir().mkpath(d.filePath("destino"));
    const QString origem = d.filePath("kelmo.db");
    grava(origem, bytesSorteados(300000, 11));
    // The older good archive, and the size of the new one.
    const QString medida = d.filePath("medida.zip");
    ResultadoCopia r = gravaZipConferido(origem, "kelmo.db", medida);
    QVERIFY2(r.ok, qPrintable(r.erro));
    const qint64 tamanho = QFileInfo(medida).size();
    grava(origem + ".antes", bytesSorteados(1000, 12));
    r = gravaZipConferido(origem + ".antes", "kelmo.db", d.filePath("destino/anterior.zip"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    const QString zip = d.filePath("destino/") + NomeDoArquivo;
    QVERIFY(QFile::rename(d.filePath("destino/anterior.zip"), zip));
    const QByteArray anterior = conteudo(zip);

    const qint64 limite = antesDoFim < 0 ? tamanho / 2 : tamanho - antesDoFim;
    {
        LimiteDeArquivo l(limite);
        r = gravaZipConferido(origem, "kelmo.db", zip);
    }
    QCOMPARE(visiveisEOcultos(d.filePath("destino")), QStringList{NomeDoArquivo}); // nothing left behind
    if (antesDoFim == 0) {
        QVERIFY2(r.ok, qPrintable(r.erro));
        QVERIFY(conteudo(zip) != anterior);
        QCOMPARE(confereArquivoGravado(zip, "kelmo.db", origem), QString());
        return;
    }
    QVERIFY(!r.ok);
    QVERIFY2(r.erro.contains("passou do tamanho máximo de arquivo que o disco"), qPrintable(r.erro));
    QVERIFY2(r.erro.contains("foi mantido como estava"), qPrintable(r.erro));
    QVERIFY(conteudo(zip) == anterior);
}

// ---------------------------------------------------------------- a small disk that fills

void TstBackupInteiro::preparaAmostra()
{
    amostra_ = std::make_unique<Amostra>();
    Amostra &a = *amostra_;
    Database &db = a.t.db();
    Table tabela = db.table("RecheioTeste");
    QVERIFY(tabela.insert(Row{{"Codigo", "000001"}, {"Texto", textoSorteado(40000, 1)}}).ok());
    QVERIFY(tabela.insert(Row{{"Codigo", "000002"}, {"Texto", textoSorteado(30000, 2)}}).ok());
    const QString medida = a.rascunho.filePath("medida.zip");
    ResultadoCopia r = gravaBackup(db, medida);
    QVERIFY2(r.ok, qPrintable(r.erro));
    a.anterior = conteudo(medida);

    // The second row grows until the archive ends a few bytes into a page: a disk
    // with room for the whole pages before fills within the zip's last bytes.
    const qint64 pagina = ::sysconf(_SC_PAGESIZE);
    qint64 caracteres = 30000;
    for (int tentativa = 0; tentativa < 12; ++tentativa) {
        QVERIFY(db.exec("UPDATE RecheioTeste SET Texto = ? WHERE Codigo = ?",
                        {Value(textoSorteado(int(caracteres), 2)), Value("000002")}).ok());
        r = gravaBackup(db, medida);
        QVERIFY2(r.ok, qPrintable(r.erro));
        a.tamanho = QFileInfo(medida).size();
        const qint64 resto = a.tamanho % pagina;
        if (resto >= 16 && resto <= 40)
            break;
        // Six bits a character: four characters for three bytes.
        caracteres += std::max<qint64>(1, ((28 - resto + pagina) % pagina) * 4 / 3);
    }
    // A server's dump drifts by some tens of bytes from one backup to the next, so
    // there the archive may miss the window; the sweep still holds every case to
    // "refused, the older archive kept" or "made, and it restores".
    const qint64 resto = a.tamanho % pagina;
    a.linhas = linhas(db);
    if (!onPostgres())
        QVERIFY2(resto >= 16 && resto <= 40, qPrintable(QString("the archive ends %1 bytes into a page").arg(resto)));
}

void TstBackupInteiro::discoCheioEmVoltaDoTamanho_data()
{
    // Whole pages of the disk left for the new archive, counted from those its
    // size fills.
    QTest::addColumn<int>("paginas");
    QTest::newRow("duas a menos") << -2;
    QTest::newRow("uma a menos") << -1;
    QTest::newRow("falta o fim") << 0;
    QTest::newRow("cabe") << 1;
    QTest::newRow("sobra") << 2;
}

void TstBackupInteiro::discoCheioEmVoltaDoTamanho()
{
    QFETCH(int, paginas);
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    if (!amostra_)
        preparaAmostra();
    QVERIFY(amostra_ && amostra_->tamanho > 0);
    Amostra &a = *amostra_;
    const qint64 pagina = ::sysconf(_SC_PAGESIZE);
    const qint64 paginasDoAnterior = (a.anterior.size() + pagina - 1) / pagina;
    const qint64 livres = a.tamanho / pagina + paginas;

    QTemporaryDir d;
    const QString pasta = d.filePath("disco");
    DiscoPequeno disco(pasta, (paginasDoAnterior + livres) * pagina);
    if (!disco.ok())
        QSKIP(qPrintable("a tmpfs cannot be mounted here: " + disco.erro()));
    const QString zip = QDir(pasta).filePath(NomeDoArquivo);
    grava(zip, a.anterior);

    ResultadoCopia r = gravaBackup(a.t.db(), zip);
    QCOMPARE(visiveisEOcultos(pasta), QStringList{NomeDoArquivo}); // no cut file, no working folder
    // A server's dump is not the same to the byte from one backup to the next (its
    // compressed data shifts by some tens of bytes), so on PostgreSQL a case short of
    // room may find that the new archive fits after all: then it must be whole and
    // within the disk, and it is restored below like the others. A copy of SQLite is
    // the same each time, so there every case short of room is refused.
    const bool coube = r.ok && QFileInfo(zip).size() <= livres * pagina;
    if (paginas <= 0 && !(onPostgres() && coube)) {
        QVERIFY2(!r.ok, qPrintable(QString("a backup that does not fit the disk is reported as made (%1 bytes, "
                                           "measured %2)").arg(QFileInfo(zip).size()).arg(a.tamanho)));
        QVERIFY(conteudo(zip) == a.anterior);
        const QString falta = QStringLiteral("Não há espaço livre suficiente no disco '%1'").arg(QDir(pasta).canonicalPath());
        QVERIFY2(r.erro.contains(falta), qPrintable(r.erro));
        QVERIFY2(r.erro.contains("foi mantido como estava"), qPrintable(r.erro));
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.erro));
    // The archive restores: what the restore checks, then the rows put back.
    if (!onPostgres()) {
        TestContext alvo;
        const QString vivo = alvo.db().name();
        ResultadoRestauracao rr = restauraBackup(alvo.ctx, zip);
        QVERIFY2(rr.estado == EstadoRestauracao::Restaurado, qPrintable(rr.erro));
        auto reaberto = Database::open(vivo);
        QVERIFY(reaberto.ok());
        QCOMPARE(linhas(*reaberto.value), a.linhas);
        return;
    }
    QTemporaryDir extracao;
    QString dump;
    ResultadoCopia c = confereBackup(a.t.db(), zip, extracao.path(), &dump);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QVERIFY(a.t.db().exec("DELETE FROM RecheioTeste").ok());
    ResultadoCopia aplicado = aplicaDump(a.t.db(), dump);
    QVERIFY2(aplicado.ok, qPrintable(aplicado.erro));
    auto conferida = Database::open(a.t.dbSpec);
    QVERIFY(conferida.ok());
    QCOMPARE(linhas(*conferida.value), a.linhas);
}

QTEST_MAIN(TstBackupInteiro)
#include "tst_backupinteiro.moc"
