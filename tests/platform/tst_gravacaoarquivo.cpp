#include "platform/GravacaoArquivo.h"
#include "platform/TextDevices.h"
#include "tools/backup/ConfereArquivo.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>
#include <zlib.h>

using namespace kelmo;

namespace {

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não lido>");
}

void grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dados), dados.size());
}

// Every entry of a folder, hidden ones too, by name.
QStringList entradas(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A reason said in words: it has words, and the error's number is not in it.
bool emPalavras(const QString &motivo, int numero)
{
    const QRegularExpression oNumero(QStringLiteral("(^|[^\\w-])%1($|[^\\w])").arg(numero));
    return motivo.contains(QRegularExpression(QStringLiteral("\\p{Ll}{2,} \\p{Ll}{2,}")))
        && !motivo.contains(oNumero) && !motivo.contains(QRegularExpression(QStringLiteral("erro \\d")));
}

// The sync and the naming of the files written answer as asked while it lives.
struct Falhas {
    Falhas(int sincronizacao, int nome)
    {
        simulaFalhaDeSincronizacao(sincronizacao);
        simulaFalhaAoNomear(nome);
    }
    ~Falhas()
    {
        simulaFalhaDeSincronizacao(0);
        simulaFalhaAoNomear(0);
    }
};

// A file mounted over another while it lives (a bind mount), where the machine lets
// the test mount one (as root).
struct Montagem {
    QByteArray alvo;
    bool montado = false;
    Montagem(const QString &origem, const QString &sobre) : alvo(QFile::encodeName(sobre))
    {
        montado = ::geteuid() == 0
            && ::mount(QFile::encodeName(origem).constData(), alvo.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~Montagem()
    {
        if (montado)
            ::umount2(alvo.constData(), MNT_DETACH);
    }
};

const QString EmUso =
    QStringLiteral("o arquivo escolhido está em uso por outro programa ou é o ponto de montagem de um disco");

} // namespace

class TstGravacaoArquivo : public QObject {
    Q_OBJECT
private slots:
    void reasonOfEachError_data();
    void reasonOfEachError();
    void noReasonShowsANumber();
    void compressionFailureInWords();
    void aDiskThatCannotSyncTakesTheFile_data();
    void aDiskThatCannotSyncTakesTheFile();
    void aChosenFileInUseIsRefusedInWords();
    void aMountPointIsRefusedInWords();
};

void TstGravacaoArquivo::reasonOfEachError_data()
{
    QTest::addColumn<int>("erro");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("ENOSPC") << ENOSPC << "não há espaço livre no disco";
    QTest::newRow("EDQUOT") << EDQUOT << "a cota de espaço do usuário no disco se esgotou";
    QTest::newRow("EFBIG") << EFBIG << "o arquivo é grande demais para o disco";
    QTest::newRow("EACCES") << EACCES << "o usuário do computador não tem permissão para gravar nessa pasta";
    QTest::newRow("EPERM") << EPERM << "o usuário do computador não tem permissão para gravar nessa pasta";
    QTest::newRow("EROFS") << EROFS << "o disco só permite leitura";
    QTest::newRow("EISDIR") << EISDIR << "há uma pasta com esse nome";
    QTest::newRow("ENOENT") << ENOENT << "a pasta não existe (o disco pode ter sido removido)";
    QTest::newRow("ENOTDIR") << ENOTDIR << "a pasta não existe (o disco pode ter sido removido)";
    QTest::newRow("EBUSY") << EBUSY << EmUso;
    QTest::newRow("EIO") << EIO << "o disco deixou de responder (foi removido ou desconectado)";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "o nome do arquivo é longo demais";
    QTest::newRow("EEXIST") << EEXIST << "já existe um arquivo com esse nome";
    QTest::newRow("ETXTBSY") << ETXTBSY << "o arquivo escolhido é um programa em execução";
    QTest::newRow("EMFILE") << EMFILE << "faltam recursos ao sistema para gravar o arquivo";
    QTest::newRow("EXDEV") << EXDEV << "o arquivo não pode passar de um disco para outro";
    QTest::newRow("EINVAL") << EINVAL
                            << "o disco não aceita esse nome de arquivo (pode haver nele caracteres não permitidos)";
    QTest::newRow("ENOTSUP") << ENOTSUP << "o disco não permite essa operação";
    QTest::newRow("ELOOP") << ELOOP << "o caminho do arquivo tem atalhos que levam a si mesmos";
    QTest::newRow("found short") << 0 << "o arquivo gravado no disco ficou incompleto";
}

void TstGravacaoArquivo::reasonOfEachError()
{
    // Each error a file writer may meet has its reason in Portuguese words.
    QFETCH(int, erro);
    QFETCH(QString, motivo);
    QCOMPARE(causaDaFalhaDeGravacao(erro), motivo);
    if (erro != 0)
        QCOMPARE(motivoDoErroDoSistema(erro), motivo);
}

void TstGravacaoArquivo::noReasonShowsANumber()
{
    // Whatever the error, a file's or a device's, its reason is said in words: ours,
    // else the system's own text, else a reason without it; never its number.
    for (int e = -1; e <= 200; ++e) {
        const QString texto = QStringLiteral("errno %1").arg(e);
        for (const QString &m : {motivoDoErroDoSistema(e), causaDaFalhaDeGravacao(e), causaDaFalha(e)})
            QVERIFY2(emPalavras(m, e), qPrintable(texto + ": " + m));
    }
    // An error of no text of ours: the system's own, in words.
    const QString sistema = QString::fromLocal8Bit(std::strerror(EDOM));
    QCOMPARE(motivoDoErroDoSistema(EDOM), "o sistema recusou a operação: " + sistema);
    QCOMPARE(causaDaFalha(EDOM), "o sistema recusou a operação: " + sistema);
    // One the system does not know either.
    QCOMPARE(causaDaFalhaDeGravacao(4000), QStringLiteral("o sistema recusou a operação sem informar o motivo"));
    QCOMPARE(causaDaFalha(-7), QStringLiteral("o sistema recusou a operação sem informar o motivo"));
}

void TstGravacaoArquivo::compressionFailureInWords()
{
    // The backup's compression failing by itself says why in words, not by its code.
    for (int codigo : {Z_ERRNO, Z_STREAM_ERROR, Z_DATA_ERROR, Z_MEM_ERROR, Z_BUF_ERROR, -102, -103, -104, -105, -999, 7})
        QVERIFY2(emPalavras(motivoDaCompressao(codigo), codigo), qPrintable(motivoDaCompressao(codigo)));
    QCOMPARE(motivoDaCompressao(Z_ERRNO), QStringLiteral("a gravação do arquivo falhou durante a compressão"));
}

void TstGravacaoArquivo::aDiskThatCannotSyncTakesTheFile_data()
{
    QTest::addColumn<int>("sincronizacao"); // what the sync answers
    QTest::addColumn<bool>("havia");        // a file had the name
    QTest::addColumn<bool>("gravado");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("EINVAL, a new file") << EINVAL << false << true << QString();
    QTest::newRow("EINVAL, over a file") << EINVAL << true << true << QString();
    QTest::newRow("ENOTSUP, a new file") << ENOTSUP << false << true << QString();
    QTest::newRow("EOPNOTSUPP, over a file") << EOPNOTSUPP << true << true << QString();
    QTest::newRow("EIO, over a file") << EIO << true << false
                                      << "o disco deixou de responder (foi removido ou desconectado)";
    QTest::newRow("ENOSPC, a new file") << ENOSPC << false << false << "não há espaço livre no disco";
}

void TstGravacaoArquivo::aDiskThatCannotSyncTakesTheFile()
{
    // A disk that cannot sync takes the file, read back whole; a sync that failed
    // refuses it in words, and the file at that name stays as it was.
    QFETCH(int, sincronizacao);
    QFETCH(bool, havia);
    QFETCH(bool, gravado);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString arquivo = dir.filePath("relatorio.pdf");
    const QByteArray anterior = "%PDF-1.4 o relatório de ontem";
    if (havia)
        grava(arquivo, anterior);
    const QStringList antes = entradas(dir.path());
    const QByteArray novo = QByteArray("%PDF-1.4 ") + QByteArray(5000, 'x') + "\n%%EOF\n";
    QString erro = "<nada>";
    bool ok = false;
    {
        Falhas f(sincronizacao, 0);
        ok = gravaArquivo(arquivo, novo, &erro);
    }
    QCOMPARE(ok, gravado);
    if (gravado) {
        QCOMPARE(erro, QString("<nada>"));
        QCOMPARE(conteudo(arquivo), novo);
        QCOMPARE(entradas(dir.path()), QStringList{"relatorio.pdf"});
    } else {
        QCOMPARE(erro, "Não foi possível gravar o arquivo '" + arquivo + "': " + motivo + ".");
        QCOMPARE(entradas(dir.path()), antes);
        if (havia)
            QCOMPARE(conteudo(arquivo), anterior);
    }
}

void TstGravacaoArquivo::aChosenFileInUseIsRefusedInWords()
{
    // The chosen file cannot take the new one's place (in use): the writer says so in
    // words, removes what it wrote and leaves the file as it was.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString arquivo = dir.filePath("relatorio.pdf");
    grava(arquivo, "antigo");
    QString erro;
    {
        Falhas f(0, EBUSY);
        QVERIFY(!gravaArquivo(arquivo, "novo", &erro));
    }
    QCOMPARE(erro, "Não foi possível gravar o arquivo '" + arquivo + "': " + EmUso + ".");
    QCOMPARE(entradas(dir.path()), QStringList{"relatorio.pdf"});
    QCOMPARE(conteudo(arquivo), QByteArray("antigo"));
}

void TstGravacaoArquivo::aMountPointIsRefusedInWords()
{
    // A chosen file that is a mount point: the system refuses it (EBUSY), and the
    // writer says why in words.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString origem = dir.filePath("origem.txt");
    const QString arquivo = dir.filePath("montado.pdf");
    grava(origem, "de outro disco");
    grava(arquivo, "antigo");
    Montagem m(origem, arquivo);
    if (!m.montado)
        QSKIP("a file can only be mounted over another as root on a machine that allows it");
    QString erro;
    QVERIFY(!gravaArquivo(arquivo, "novo", &erro));
    QCOMPARE(erro, "Não foi possível gravar o arquivo '" + arquivo + "': " + EmUso + ".");
    QCOMPARE(entradas(dir.path()), (QStringList{"montado.pdf", "origem.txt"}));
    QCOMPARE(conteudo(arquivo), QByteArray("de outro disco"));
}

QTEST_GUILESS_MAIN(TstGravacaoArquivo)
#include "tst_gravacaoarquivo.moc"
