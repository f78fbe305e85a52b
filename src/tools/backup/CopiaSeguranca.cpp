#include "tools/backup/CopiaSeguranca.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "data/Schema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <filesystem>
#include <unistd.h>

namespace kelmo {

// ---------------------------------------------------------------- names and folders

QString IncluiBarra(const QString &pasta)
{
    if (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta;
    return pasta + u'/';
}

QString nomeBackupDoDia(const QDate &hoje, int i)
{
    const QString base = hoje.toString(QStringLiteral("dd-MM-yyyy"));
    return i <= 1 ? base : base + u'-' + QString::number(i);
}

QString propoeNomeBackup(const QDate &hoje, const std::function<bool(const QString &)> &existe)
{
    QString candidato;
    for (int i = 1; i <= 100; ++i) {
        candidato = nomeBackupDoDia(hoje, i);
        if (!existe(candidato + QStringLiteral(".zip")))
            break;
    }
    return candidato;
}

QString arquivoExistente(const QString &pasta, const QString &nome)
{
    if (pasta.isEmpty() || nome.isEmpty())
        return QString();
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &a : arquivos)
        if (a.compare(nome, Qt::CaseInsensitive) == 0)
            return a;
    return QString();
}

ConferenciaNome confereNomeBackup(const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return ConferenciaNome::Vazio;
    for (QChar c : nome) {
        const bool aceito = c.isLetter() || (c >= u'0' && c <= u'9') || c == u' ' || c == u'-' || c == u'_'
            || c == u'.';
        if (!aceito)
            return ConferenciaNome::Invalido;
    }
    return ConferenciaNome::Ok;
}

bool nomeSimples(const QString &nome)
{
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return false;
    for (QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    return true;
}

QString nomeAntesDaRestauracao(const QString &caminho)
{
    const QFileInfo fi(caminho);
    const QString sufixo = fi.suffix();
    const QString base = sufixo.isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString nome = base + QStringLiteral("-antes-da-restauracao") + (sufixo.isEmpty() ? QString() : u'.' + sufixo);
    return fi.dir().filePath(nome);
}

// ---------------------------------------------------------------- PostgreSQL tools

ConexaoPg ConexaoPg::de(const QString &spec)
{
    const QUrl url(spec);
    const QUrlQuery q(url);
    ConexaoPg c;
    c.host = q.hasQueryItem(QStringLiteral("host")) ? q.queryItemValue(QStringLiteral("host")) : url.host();
    c.porta = url.port() > 0 ? QString::number(url.port()) : QString();
    c.banco = url.path().mid(1);
    c.usuario = q.hasQueryItem(QStringLiteral("user")) ? q.queryItemValue(QStringLiteral("user")) : url.userName();
    c.esquema = q.queryItemValue(QStringLiteral("schema"));
    return c;
}

// A libpq connection string with every value quoted: one argument, whatever it holds.
static QString textoConexao(const ConexaoPg &c)
{
    auto par = [](const char *chave, const QString &valor) {
        QString v = valor;
        v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        return QString::fromLatin1(chave) + QStringLiteral("='") + v + u'\'';
    };
    QStringList partes{par("dbname", c.banco)};
    if (!c.host.isEmpty())
        partes << par("host", c.host);
    if (!c.porta.isEmpty())
        partes << par("port", c.porta);
    if (!c.usuario.isEmpty())
        partes << par("user", c.usuario);
    return partes.join(u' ');
}

static QString esquemaPg(const ConexaoPg &c)
{
    // Our schemas are created unquoted, so their names are stored in lower case.
    return c.esquema.isEmpty() ? QStringLiteral("public") : c.esquema.toLower();
}

QStringList argumentosPgDump(const ConexaoPg &c, const QString &arquivo)
{
    QStringList a{QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + arquivo};
    if (!c.esquema.isEmpty()) {
        QString n = esquemaPg(c);
        n.replace(u'"', QStringLiteral("\"\""));
        a << QStringLiteral("--schema=\"") + n + u'"'; // quoted: matched literally
    }
    a << QStringLiteral("--dbname=") + textoConexao(c);
    return a;
}

QStringList argumentosPgRestore(const ConexaoPg &c, const QString &arquivo, const QString &lista)
{
    return {QStringLiteral("--no-password"), QStringLiteral("--clean"), QStringLiteral("--if-exists"),
            QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
            QStringLiteral("--use-list=") + QFileInfo(lista).absoluteFilePath(),
            QStringLiteral("--dbname=") + textoConexao(c), QFileInfo(arquivo).absoluteFilePath()};
}

// Runs a program with an argument list and waits for it; its error output is the
// failure's description.
static ResultadoCopia roda(const QString &programa, const QStringList &args, QByteArray *saida = nullptr)
{
    const QString exe = QStandardPaths::findExecutable(programa);
    if (exe.isEmpty())
        return {false, QStringLiteral("O executável '%1' não foi encontrado.").arg(programa)};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    p.setProcessEnvironment(env);
    p.start(exe, args);
    if (!p.waitForStarted())
        return {false, p.errorString()};
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString e = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return {false, e.isEmpty() ? QStringLiteral("%1 terminou com o código %2.").arg(programa).arg(p.exitCode()) : e};
    }
    if (saida)
        *saida = p.readAllStandardOutput();
    return {true, QString()};
}

QString programaAusente(Database &db, bool restauracao)
{
    if (db.isSQLite())
        return QString();
    const QString p = restauracao ? QStringLiteral("pg_restore") : QStringLiteral("pg_dump");
    return QStandardPaths::findExecutable(p).isEmpty() ? p : QString();
}

// ---------------------------------------------------------------- checks of a copy

static ResultadoCopia falha(const QString &e) { return {false, e}; }

static QString naoEhNosso(const QString &zip)
{
    return QStringLiteral("O arquivo '%1' não contém um banco de dados do sistema.").arg(QFileInfo(zip).fileName());
}

// Header, integrity and schema version of an SQLite file.
static ResultadoCopia confereSqlite(const QString &arquivo, const QString &origem, int *versao)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
        return falha(naoEhNosso(origem));
    f.close();
    auto aberto = Database::open(arquivo);
    if (!aberto.ok())
        return falha(naoEhNosso(origem));
    auto r = aberto.value->select(QStringLiteral("PRAGMA integrity_check"));
    if (!r.ok() || r.value.isEmpty() || r.value.first().values().value(0).plainText() != u"ok")
        return falha(QStringLiteral("O banco de dados contido em '%1' está danificado.").arg(QFileInfo(origem).fileName()));
    if (versao)
        *versao = aberto.value->storedSchemaVersion();
    return {true, QString()};
}

// A custom-format dump holding our version table in the configured schema.
static ResultadoCopia confereDump(const QString &arquivo, const ConexaoPg &c, const QString &origem, int *versao)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.read(5) != "PGDMP")
        return falha(naoEhNosso(origem));
    f.close();
    QByteArray lista;
    if (!roda(QStringLiteral("pg_restore"), {QStringLiteral("--list"), arquivo}, &lista).ok)
        return falha(naoEhNosso(origem));
    const QRegularExpression tabela(QStringLiteral("\\bTABLE\\s+(\\S+)\\s+versaoesquema\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    const auto m = tabela.match(QString::fromUtf8(lista));
    if (!m.hasMatch() || m.captured(1) != esquemaPg(c))
        return falha(naoEhNosso(origem));
    if (versao) {
        QByteArray dados;
        auto lido = roda(QStringLiteral("pg_restore"),
                         {QStringLiteral("--data-only"), QStringLiteral("--table=versaoesquema"), QStringLiteral("--file=-"),
                          arquivo},
                         &dados);
        if (!lido.ok)
            return falha(naoEhNosso(origem));
        // COPY ... FROM stdin; then one line per row, ended by "\.".
        const QStringList linhas = QString::fromUtf8(dados).split(u'\n');
        *versao = 0;
        for (int i = 0; i + 1 < linhas.size(); ++i)
            if (linhas[i].startsWith(QStringLiteral("COPY ")))
                *versao = linhas[i + 1].trimmed().toInt();
    }
    return {true, QString()};
}

// ---------------------------------------------------------------- zip

static ResultadoCopia escreveZip(const QString &origem, const QString &entrada, const QString &arquivoZip)
{
    const QFileInfo fi(arquivoZip);
    const QString parcial = fi.dir().filePath(u'.' + fi.fileName() + QStringLiteral(".parcial"));
    QFile::remove(parcial);
    auto desiste = [&parcial](const QString &e) {
        QFile::remove(parcial);
        return falha(e);
    };
    {
        QuaZip zip(parcial);
        zip.setZip64Enabled(true);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            return desiste(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
        QuaZipFile saida(&zip);
        QFile entradaArq(origem);
        if (!entradaArq.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly, QuaZipNewInfo(entrada, origem)))
            return desiste(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        while (!entradaArq.atEnd()) {
            const QByteArray bloco = entradaArq.read(1 << 20);
            if (bloco.isEmpty() && entradaArq.error() != QFile::NoError)
                return desiste(entradaArq.errorString());
            if (saida.write(bloco) != bloco.size())
                return desiste(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        }
        saida.close();
        if (saida.getZipError() != UNZ_OK)
            return desiste(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        zip.close();
        if (zip.getZipError() != UNZ_OK)
            return desiste(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    }
    // On the disk before it takes the final name.
    QFile escrito(parcial);
    if (!escrito.open(QIODevice::ReadWrite) || ::fsync(escrito.handle()) != 0)
        return desiste(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    escrito.close();
    std::error_code ec;
    std::filesystem::rename(parcial.toStdString(), arquivoZip.toStdString(), ec);
    if (ec)
        return desiste(QString::fromLocal8Bit(ec.message().c_str()));
    return {true, QString()};
}

// ---------------------------------------------------------------- backup

ResultadoCopia gravaBackup(Database &db, const QString &arquivoZip)
{
    const QFileInfo destino(arquivoZip);
    if (!destino.absoluteDir().exists())
        return falha(QStringLiteral("A pasta '%1' não existe.").arg(destino.absolutePath()));
    if (db.transactionDepth() > 0)
        return falha(QStringLiteral("Há uma transação em andamento."));

    if (db.isSQLite()) {
        // The copy is made beside the database, on its own disk.
        const QString pastaBanco = QFileInfo(db.name()).absolutePath();
        QTemporaryDir tmp(QDir(pastaBanco).filePath(QStringLiteral(".kelmo-copia-XXXXXX")));
        if (!tmp.isValid())
            return falha(tmp.errorString());
        const QString entrada = QFileInfo(db.name()).fileName();
        const QString copia = tmp.filePath(entrada);
        auto v = db.exec(QStringLiteral("VACUUM INTO ?"), {Value(copia)});
        if (!v.ok())
            return falha(v.status.text());
        ResultadoCopia c = confereSqlite(copia, arquivoZip, nullptr);
        if (!c.ok)
            return c;
        return escreveZip(copia, entrada, arquivoZip);
    }

    const ConexaoPg con = ConexaoPg::de(db.spec());
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return falha(tmp.errorString());
    const QString entrada = con.banco + QStringLiteral(".dump");
    const QString copia = tmp.filePath(entrada);
    ResultadoCopia r = roda(QStringLiteral("pg_dump"), argumentosPgDump(con, copia));
    if (!r.ok)
        return r;
    r = confereDump(copia, con, arquivoZip, nullptr);
    if (!r.ok)
        return r;
    return escreveZip(copia, entrada, arquivoZip);
}

// ---------------------------------------------------------------- restore

ResultadoCopia confereBackup(Database &db, const QString &arquivoZip, const QString &pastaTemporaria,
                             QString *extraido)
{
    const QString nomeZip = QFileInfo(arquivoZip).fileName();
    QuaZip zip(arquivoZip);
    if (!zip.open(QuaZip::mdUnzip))
        return falha(QStringLiteral("O arquivo '%1' não é um arquivo de BackUp válido.").arg(nomeZip));
    const int n = zip.getEntriesCount();
    if (n != 1)
        return falha(QStringLiteral("O arquivo '%1' deve conter um único banco de dados; ele contém %2 arquivos.")
                         .arg(nomeZip).arg(n));
    if (!zip.goToFirstFile())
        return falha(QStringLiteral("O arquivo '%1' não é um arquivo de BackUp válido.").arg(nomeZip));
    const QString entrada = zip.getCurrentFileName();
    if (!nomeSimples(entrada))
        return falha(QStringLiteral("O arquivo '%1' contém um nome de arquivo inválido: '%2'.").arg(nomeZip, entrada));

    QTemporaryFile tmp(QDir(pastaTemporaria).filePath(QStringLiteral(".kelmo-restauracao-XXXXXX")));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        return falha(tmp.errorString());
    const QString caminho = tmp.fileName();
    auto desiste = [&caminho](const ResultadoCopia &r) {
        QFile::remove(caminho);
        return r;
    };
    {
        QuaZipFile conteudo(&zip);
        if (!conteudo.open(QIODevice::ReadOnly))
            return desiste(falha(QStringLiteral("O arquivo '%1' está danificado.").arg(nomeZip)));
        while (!conteudo.atEnd()) {
            const QByteArray bloco = conteudo.read(1 << 20);
            if (bloco.isEmpty() || tmp.write(bloco) != bloco.size())
                return desiste(falha(QStringLiteral("O arquivo '%1' está danificado.").arg(nomeZip)));
        }
        conteudo.close();
        if (conteudo.getZipError() != UNZ_OK) // the CRC does not match
            return desiste(falha(QStringLiteral("O arquivo '%1' está danificado.").arg(nomeZip)));
    }
    tmp.close();

    int versao = 0;
    ResultadoCopia r = db.isSQLite() ? confereSqlite(caminho, arquivoZip, &versao)
                                     : confereDump(caminho, ConexaoPg::de(db.spec()), arquivoZip, &versao);
    if (!r.ok)
        return desiste(r);
    // An older version is brought up to date at the next start; a newer one is unknown here.
    if (versao < 1)
        return desiste(falha(naoEhNosso(arquivoZip)));
    if (versao > Catalogue::instance().schemaVersion())
        return desiste(falha(QStringLiteral("O BackUp '%1' foi feito por uma versão mais nova do sistema.").arg(nomeZip)));
    if (extraido)
        *extraido = caminho;
    return {true, QString()};
}

static ResultadoRestauracao recusa(const QString &e) { return {EstadoRestauracao::Recusado, e}; }

static ResultadoRestauracao restauraSqlite(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    const QString vivo = QFileInfo(db.name()).absoluteFilePath();
    QString novo;
    ResultadoCopia c = confereBackup(db, arquivoZip, QFileInfo(vivo).absolutePath(), &novo);
    if (!c.ok)
        return recusa(c.erro);

    // Exclusive use: leaving WAL mode needs every other connection gone, and then
    // an exclusive transaction keeps them out while the files are swapped.
    auto volta = [&db, &novo](bool emTransacao) {
        if (emTransacao)
            db.exec(QStringLiteral("ROLLBACK"));
        db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
        QFile::remove(novo);
    };
    auto modo = db.select(QStringLiteral("PRAGMA journal_mode=DELETE"));
    const bool semWal = modo.ok() && !modo.value.isEmpty()
        && modo.value.first().values().value(0).plainText().compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
    if (!semWal || !db.exec(QStringLiteral("BEGIN EXCLUSIVE")).ok()) {
        volta(false);
        return {EstadoRestauracao::EmUso, QString()};
    }
    if (QFile::exists(vivo + QStringLiteral("-wal"))) {
        volta(true);
        return {EstadoRestauracao::EmUso, QString()};
    }

    // The restored file is shared as the old one was (the extracted copy is private).
    QFile::setPermissions(novo, QFileInfo(vivo).permissions());
    const QString antes = nomeAntesDaRestauracao(vivo);
    std::error_code ec;
    std::filesystem::rename(vivo.toStdString(), antes.toStdString(), ec);
    if (ec) {
        volta(true);
        return recusa(QString::fromLocal8Bit(ec.message().c_str()));
    }
    std::filesystem::rename(novo.toStdString(), vivo.toStdString(), ec);
    if (ec) {
        std::error_code ec2;
        std::filesystem::rename(antes.toStdString(), vivo.toStdString(), ec2);
        volta(true);
        return recusa(QString::fromLocal8Bit(ec.message().c_str()));
    }
    db.exec(QStringLiteral("ROLLBACK"));
    ctx.db.reset(); // this connection belongs to the old file
    return {EstadoRestauracao::Restaurado, QString()};
}

ResultadoCopia aplicaDump(Database &db, const QString &dump)
{
    QByteArray lista;
    ResultadoCopia r = roda(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump}, &lista);
    if (!r.ok)
        return r;
    // Without the schema entries: the schema stays, its objects are replaced.
    static const QRegularExpression esquema(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA "));
    QStringList linhas = QString::fromUtf8(lista).split(u'\n');
    linhas.removeIf([](const QString &l) { return esquema.match(l).hasMatch(); });
    QFile arq(dump + QStringLiteral(".lista"));
    if (!arq.open(QIODevice::WriteOnly) || arq.write(linhas.join(u'\n').toUtf8()) < 0)
        return falha(arq.errorString());
    arq.close();
    r = roda(QStringLiteral("pg_restore"), argumentosPgRestore(ConexaoPg::de(db.spec()), dump, arq.fileName()));
    QFile::remove(arq.fileName());
    return r;
}

static ResultadoRestauracao restauraPg(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return recusa(tmp.errorString());
    QString dump;
    ResultadoCopia c = confereBackup(db, arquivoZip, tmp.path(), &dump);
    if (!c.ok)
        return recusa(c.erro);
    auto outros = db.selectOne(QStringLiteral("SELECT count(*) AS n FROM pg_stat_activity WHERE datname = "
                                              "current_database() AND pid <> pg_backend_pid()"),
                               {}, {{QStringLiteral("n"), ColType::Long}});
    if (!outros.ok() || !outros.value || outros.value->integer(QStringLiteral("n")) > 0)
        return {EstadoRestauracao::EmUso, QString()};
    ResultadoCopia r = aplicaDump(db, dump);
    if (!r.ok)
        return recusa(r.erro);
    return {EstadoRestauracao::Restaurado, QString()};
}

ResultadoRestauracao restauraBackup(AppContext &ctx, const QString &arquivoZip)
{
    if (!ctx.db)
        return recusa(QStringLiteral("Não há banco de dados aberto."));
    return ctx.db->isSQLite() ? restauraSqlite(ctx, arquivoZip) : restauraPg(ctx, arquivoZip);
}

} // namespace kelmo
