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
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// ---------------------------------------------------------------- working folders

namespace {

// The lock file inside a working folder; no database file bears this name.
constexpr char NomeTrava[] = ".kelmo-trava";

QString textoErrno(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// Opens (creating it when missing) and locks the lock file of the working folder
// `pasta`. -1 when another process holds the lock, when the folder cannot be
// written, or when the folder was removed meanwhile (the file locked is then no
// longer the one at its name).
int travaPasta(const QString &pasta)
{
    const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(QLatin1String(NomeTrava)));
    const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat aberto {}, noNome {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &aberto) != 0 || ::lstat(caminho.constData(), &noNome) != 0
        || aberto.st_dev != noNome.st_dev || aberto.st_ino != noNome.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A working folder's name: one of the prefixes and the six characters of mkdtemp.
bool nomeDePastaDeTrabalho(const QString &nome)
{
    for (const char *prefixo : {PrefixoCopia, PrefixoRestauracao}) {
        const QLatin1String p(prefixo);
        if (nome.size() != p.size() + 6 || !nome.startsWith(p))
            continue;
        for (QChar c : nome.mid(p.size()))
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
                return false;
        return true;
    }
    return false;
}

} // namespace

PastaDeTrabalho::PastaDeTrabalho(const QString &pasta, const char *prefixo)
{
    // A cleaning run elsewhere may take a folder between its creation and its
    // lock; that run removes it, and another is made.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        QTemporaryDir d(QDir(pasta).filePath(QLatin1String(prefixo) + QStringLiteral("XXXXXX")));
        if (!d.isValid()) {
            erro_ = d.errorString();
            return;
        }
        d.setAutoRemove(false); // created with the owner's permissions only
        trava_ = travaPasta(d.path());
        if (trava_ >= 0) {
            caminho_ = d.path();
            erro_.clear();
            return;
        }
        const int e = errno;
        ::rmdir(QFile::encodeName(d.path()).constData()); // only when still empty
        erro_ = textoErrno(e);
    }
}

PastaDeTrabalho::~PastaDeTrabalho()
{
    if (trava_ < 0)
        return;
    QDir(caminho_).removeRecursively(); // the lock is held until all is gone
    ::close(trava_);
}

QString PastaDeTrabalho::filePath(const QString &nome) const { return QDir(caminho_).filePath(nome); }

void limpaSobrasCopia(const QString &pasta)
{
    if (pasta.isEmpty())
        return;
    const QDir d(pasta);
    const QStringList nomes = d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &nome : nomes) {
        if (!nomeDePastaDeTrabalho(nome))
            continue;
        const QString caminho = d.filePath(nome);
        const int trava = travaPasta(caminho);
        if (trava < 0)
            continue; // in use, or not ours to touch
        QDir(caminho).removeRecursively();
        ::close(trava);
    }
}

QString pastaDasCopias(const QString &spec)
{
    if (spec.startsWith(QLatin1String("postgresql://")) || spec.startsWith(QLatin1String("postgres://")))
        return QDir::tempPath();
    return QFileInfo(QDir::fromNativeSeparators(spec)).absolutePath();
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

QString esquemaPg(const ConexaoPg &c)
{
    // The name as the connection stores it: folded as PostgreSQL folds an unquoted name.
    return c.esquema.isEmpty() ? QStringLiteral("public") : Database::foldIdentifier(c.esquema);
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

QStringList argumentosPgRestore(const QString &arquivo, const QString &lista)
{
    return {QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
            QStringLiteral("--use-list=") + QFileInfo(lista).absoluteFilePath(), QStringLiteral("--file=-"),
            QFileInfo(arquivo).absoluteFilePath()};
}

QStringList argumentosPsql(const ConexaoPg &c, const QString &preparo)
{
    return {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
            QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--set=esquema=") + esquemaPg(c),
            QStringLiteral("--file=") + QFileInfo(preparo).absoluteFilePath(), QStringLiteral("--file=-"),
            QStringLiteral("--dbname=") + textoConexao(c)};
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
    const QStringList programas = restauracao ? QStringList{QStringLiteral("pg_restore"), QStringLiteral("psql")}
                                              : QStringList{QStringLiteral("pg_dump")};
    for (const QString &p : programas)
        if (QStandardPaths::findExecutable(p).isEmpty())
            return p;
    return QString();
}

// ---------------------------------------------------------------- checks of a copy

static ResultadoCopia falha(const QString &e) { return {false, e}; }

static QString naoEhNosso(const QString &zip)
{
    return QStringLiteral("O arquivo '%1' não contém um banco de dados do sistema.").arg(QFileInfo(zip).fileName());
}

// The tables every version of the program has had, with the columns it cannot
// do without: a database that lacks one of them is not a copy of ours.
static const QList<QPair<QString, QStringList>> &tabelasEssenciais()
{
    static const QList<QPair<QString, QStringList>> tabelas{
        {QStringLiteral("VersaoEsquema"), {QStringLiteral("Versao")}},
        {QStringLiteral("Usuario"), {QStringLiteral("RegId"), QStringLiteral("Nome"), QStringLiteral("Senha"),
                                     QStringLiteral("Nivel")}},
        {QStringLiteral("Parametros"), {QStringLiteral("RegId"), QStringLiteral("Titulo")}},
    };
    return tabelas;
}

// Whether every one of the tables above is a table (not a view) of the SQLite
// database, with its columns.
static bool temTabelasEssenciais(Database &db)
{
    for (const auto &[tabela, colunas] : tabelasEssenciais()) {
        auto tipo = db.selectOne(QStringLiteral("SELECT type FROM sqlite_master WHERE lower(name) = lower(?)"),
                                 {Value(tabela)});
        if (!tipo.ok() || !tipo.value || tipo.value->text(QStringLiteral("type")) != u"table")
            return false;
        auto info = db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Value(tabela)});
        if (!info.ok())
            return false;
        QStringList existentes;
        for (const Row &r : info.value)
            existentes << r.text(QStringLiteral("name")).toLower();
        for (const QString &c : colunas)
            if (!existentes.contains(c.toLower()))
                return false;
    }
    return true;
}

// Header, integrity and schema version of an SQLite file; with `completo`, also
// the tables every version has had.
static ResultadoCopia confereSqlite(const QString &arquivo, const QString &origem, int *versao, bool completo = false)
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
    if (completo && !temTabelasEssenciais(*aberto.value))
        return falha(naoEhNosso(origem));
    if (versao)
        *versao = aberto.value->storedSchemaVersion();
    return {true, QString()};
}

// Whether the dump holds, in schema `esquema`, every one of the tables every
// version has had, with their columns.
static bool dumpTemTabelasEssenciais(const QString &arquivo, const QString &esquema)
{
    QStringList args{QStringLiteral("--schema-only"), QStringLiteral("--schema=") + esquema};
    for (const auto &t : tabelasEssenciais())
        args << QStringLiteral("--table=") + t.first.toLower();
    args << QStringLiteral("--file=-") << arquivo;
    QByteArray sql;
    if (!roda(QStringLiteral("pg_restore"), args, &sql).ok)
        return false;
    // "CREATE TABLE esquema.tabela (" then one column a line, up to ");".
    QHash<QString, QStringList> colunasDe;
    QString atual;
    for (const QString &linha : QString::fromUtf8(sql).split(u'\n')) {
        if (linha.startsWith(QStringLiteral("CREATE TABLE "))) {
            const QString nome = linha.mid(13).section(u' ', 0, 0);
            atual = nome.startsWith(esquema + u'.') ? nome.mid(esquema.size() + 1).remove(u'"').toLower() : QString();
            colunasDe.insert(atual, {});
        } else if (linha.startsWith(u')')) {
            atual.clear();
        } else if (!atual.isEmpty()) {
            colunasDe[atual] << linha.trimmed().section(u' ', 0, 0).remove(u'"').toLower();
        }
    }
    for (const auto &[tabela, colunas] : tabelasEssenciais()) {
        const auto achada = colunasDe.constFind(tabela.toLower());
        if (achada == colunasDe.cend())
            return false;
        for (const QString &c : colunas)
            if (!achada->contains(c.toLower()))
                return false;
    }
    return true;
}

// A custom-format dump holding our version table in the configured schema.
static ResultadoCopia confereDump(const QString &arquivo, const ConexaoPg &c, const QString &origem, int *versao,
                                  bool completo = false)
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
    if (completo && !dumpTemTabelasEssenciais(arquivo, esquemaPg(c)))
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

// ---------------------------------------------------------------- files

// Renames `de` to `para`, replacing what `para` named, in one step.
static ResultadoCopia renomeia(const QString &de, const QString &para)
{
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        return falha(textoErrno(errno));
    return {true, QString()};
}

// Puts a file's contents on the disk.
static bool sincroniza(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

// Puts a folder's entries (names just renamed) on the disk.
static void sincronizaPasta(const QString &pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---------------------------------------------------------------- zip

static ResultadoCopia escreveZip(const QString &origem, const QString &entrada, const QString &arquivoZip)
{
    // Written in a working folder beside the archive and renamed into place only
    // when complete; a killed run leaves the folder for the next one to remove.
    const QFileInfo fi(arquivoZip);
    limpaSobrasCopia(fi.absolutePath());
    PastaDeTrabalho trabalho(fi.absolutePath(), PrefixoCopia);
    if (!trabalho.ok())
        return falha(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
    const QString parcial = trabalho.filePath(fi.fileName());
    {
        QuaZip zip(parcial);
        zip.setZip64Enabled(true);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            return falha(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
        QuaZipFile saida(&zip);
        QFile entradaArq(origem);
        if (!entradaArq.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly, QuaZipNewInfo(entrada, origem)))
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        while (!entradaArq.atEnd()) {
            const QByteArray bloco = entradaArq.read(1 << 20);
            if (bloco.isEmpty() && entradaArq.error() != QFile::NoError)
                return falha(entradaArq.errorString());
            if (saida.write(bloco) != bloco.size())
                return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        }
        saida.close();
        if (saida.getZipError() != UNZ_OK)
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        zip.close();
        if (zip.getZipError() != UNZ_OK)
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    }
    // On the disk before it takes the final name.
    if (!sincroniza(parcial))
        return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    ResultadoCopia r = renomeia(parcial, arquivoZip);
    if (r.ok)
        sincronizaPasta(fi.absolutePath());
    return r;
}

// ---------------------------------------------------------------- backup

ResultadoCopia gravaBackup(Database &db, const QString &arquivoZip)
{
    const QFileInfo destino(arquivoZip);
    if (!destino.absoluteDir().exists())
        return falha(QStringLiteral("A pasta '%1' não existe.").arg(destino.absolutePath()));
    if (db.transactionDepth() > 0)
        return falha(QStringLiteral("Há uma transação em andamento."));

    // The copy is made in a working folder beside the database, on its own disk
    // (for PostgreSQL, in the system's temporary folder).
    const QString pasta = pastaDasCopias(db.isSQLite() ? QFileInfo(db.name()).absoluteFilePath() : db.spec());
    limpaSobrasCopia(pasta);
    PastaDeTrabalho tmp(pasta, PrefixoCopia);
    if (!tmp.ok())
        return falha(tmp.erro());

    if (db.isSQLite()) {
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

Extracao copiaLimitada(QIODevice &origem, QIODevice &destino, qint64 limite, qint64 *copiados)
{
    qint64 total = 0;
    for (;;) {
        const QByteArray bloco = origem.read(1 << 20);
        if (bloco.isEmpty())
            return origem.atEnd() ? Extracao::Completa : Extracao::Falhou;
        total += bloco.size();
        if (copiados)
            *copiados = total;
        if (total > limite)
            return Extracao::PassouDoLimite;
        if (destino.write(bloco) != bloco.size())
            return Extracao::Falhou;
    }
}

// What may be written in `pasta`: its free space less the margin.
static qint64 espacoParaRestaurar(const QString &pasta)
{
    const QStorageInfo disco(pasta);
    const qint64 livre = disco.isValid() ? disco.bytesAvailable() : -1;
    return livre < 0 ? 0 : std::max<qint64>(livre - MargemEspacoLivre, 0);
}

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
    QuaZipFileInfo64 info;
    if (!zip.goToFirstFile() || !zip.getCurrentFileInfo(&info))
        return falha(QStringLiteral("O arquivo '%1' não é um arquivo de BackUp válido.").arg(nomeZip));
    const QString entrada = info.name;
    if (!nomeSimples(entrada))
        return falha(QStringLiteral("O arquivo '%1' contém um nome de arquivo inválido: '%2'.").arg(nomeZip, entrada));

    // What the entry says it holds must fit the disk before anything is written.
    const qint64 limite = espacoParaRestaurar(pastaTemporaria);
    const auto semEspaco = [&] {
        return falha(QStringLiteral("Não há espaço livre suficiente em '%1' para restaurar o BackUp '%2'.")
                         .arg(QFileInfo(pastaTemporaria).absolutePath(), nomeZip));
    };
    if (info.uncompressedSize > quint64(limite))
        return semEspaco();
    const QString danificado = QStringLiteral("O arquivo '%1' está danificado.").arg(nomeZip);
    QuaZipFile conteudo(&zip);
    if (!conteudo.open(QIODevice::ReadOnly))
        return falha(danificado);
    // The first block must begin as a database of the engine in use does.
    const QByteArray cabecalho = db.isSQLite() ? QByteArray("SQLite format 3\0", 16) : QByteArray("PGDMP");
    QByteArray primeiro;
    while (primeiro.size() < cabecalho.size() && !conteudo.atEnd()) {
        const QByteArray b = conteudo.read(64 << 10);
        if (b.isEmpty())
            break;
        primeiro += b;
    }
    if (!primeiro.startsWith(cabecalho))
        return falha(naoEhNosso(arquivoZip));
    if (primeiro.size() > limite)
        return semEspaco();

    QTemporaryFile tmp(QDir(pastaTemporaria).filePath(QStringLiteral("banco-XXXXXX")));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        return falha(tmp.errorString());
    const QString caminho = tmp.fileName();
    auto desiste = [&caminho](const ResultadoCopia &r) {
        QFile::remove(caminho);
        return r;
    };
    if (tmp.write(primeiro) != primeiro.size())
        return desiste(falha(tmp.errorString()));
    // The bytes are counted as they come: the declared size may lie.
    switch (copiaLimitada(conteudo, tmp, limite - primeiro.size())) {
    case Extracao::Completa:
        break;
    case Extracao::PassouDoLimite:
        return desiste(semEspaco());
    case Extracao::Falhou:
        return desiste(falha(tmp.error() != QFile::NoError ? tmp.errorString() : danificado));
    }
    conteudo.close();
    if (conteudo.getZipError() != UNZ_OK) // the CRC does not match
        return desiste(falha(danificado));
    if (!tmp.flush())
        return desiste(falha(tmp.errorString()));
    tmp.close();

    int versao = 0;
    ResultadoCopia r = db.isSQLite() ? confereSqlite(caminho, arquivoZip, &versao, true)
                                     : confereDump(caminho, ConexaoPg::de(db.spec()), arquivoZip, &versao, true);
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

ResultadoCopia trocaBanco(const QString &vivo, const QString &novo, const QString &antes, const QString &pastaTrabalho,
                          const std::function<bool(int)> &passo)
{
    const auto segue = [&passo](int n) { return !passo || passo(n); };
    const ResultadoCopia interrompida = falha(QStringLiteral("A troca do banco de dados foi interrompida."));
    if (!sincroniza(novo))
        return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(novo));
    // 1. A second name for the old file, in the working folder.
    const QString guardado = QDir(pastaTrabalho).filePath(QStringLiteral("antes"));
    QFile::remove(guardado);
    if (::link(QFile::encodeName(vivo).constData(), QFile::encodeName(guardado).constData()) != 0) {
        // A disk without hard links: a copy.
        if (!QFile::copy(vivo, guardado) || !sincroniza(guardado)) {
            QFile::remove(guardado);
            return falha(QStringLiteral("Não foi possível guardar uma cópia de '%1'.").arg(vivo));
        }
    }
    if (!segue(1))
        return interrompida;
    // 2. It takes the "-antes-da-restauracao" name (one kept from an earlier restore goes).
    ResultadoCopia r = renomeia(guardado, antes);
    if (!r.ok) {
        QFile::remove(guardado);
        return r;
    }
    if (!segue(2))
        return interrompida;
    // 3. The new file replaces the live one in one step.
    r = renomeia(novo, vivo);
    if (!r.ok) {
        QFile::remove(antes);
        return r;
    }
    sincronizaPasta(QFileInfo(vivo).absolutePath());
    if (!segue(3))
        return interrompida;
    return {true, QString()};
}

static ResultadoRestauracao recusa(const QString &e) { return {EstadoRestauracao::Recusado, e}; }

static ResultadoRestauracao restauraSqlite(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    const QString vivo = QFileInfo(db.name()).absoluteFilePath();
    const QString pasta = pastaDasCopias(vivo);
    limpaSobrasCopia(pasta);
    PastaDeTrabalho trabalho(pasta, PrefixoRestauracao);
    if (!trabalho.ok())
        return recusa(trabalho.erro());
    QString novo;
    ResultadoCopia c = confereBackup(db, arquivoZip, trabalho.path(), &novo);
    if (!c.ok)
        return recusa(c.erro);

    // Exclusive use: leaving WAL mode needs every other connection gone, and then
    // an exclusive transaction keeps them out while the files are swapped.
    auto volta = [&db](bool emTransacao) {
        if (emTransacao)
            db.exec(QStringLiteral("ROLLBACK"));
        db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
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
    ResultadoCopia t = trocaBanco(vivo, novo, nomeAntesDaRestauracao(vivo), trabalho.path());
    if (!t.ok) {
        volta(true);
        return recusa(t.erro);
    }
    db.exec(QStringLiteral("ROLLBACK"));
    ctx.db.reset(); // this connection belongs to the old file
    return {EstadoRestauracao::Restaurado, QString()};
}

namespace {

// What psql runs before the restore's script, in the same session: opens the
// transaction the script commits at its end (the script's own BEGIN then changes
// nothing), and drops every object of the schema the psql variable "esquema" names,
// those an extension owns apart. One object at a time, each with what depends on
// it, until none is left. The variable reaches the server as a bound literal.
const char kPreparaEsquema[] = R"SQL(BEGIN;
SET LOCAL client_min_messages = warning;
SET LOCAL lock_timeout = '10s';
SET LOCAL search_path = pg_catalog;
SELECT set_config('kelmo.esquema', :'esquema', true);
DO $kelmo$
DECLARE
    esquema text := current_setting('kelmo.esquema');
    ns oid := (SELECT oid FROM pg_namespace WHERE nspname = current_setting('kelmo.esquema'));
    comando text;
BEGIN
    IF ns IS NULL THEN
        RAISE EXCEPTION 'o esquema % não existe', esquema;
    END IF;
    LOOP
        SELECT x.c INTO comando FROM (
            SELECT 1 AS o, CASE r.relkind WHEN 'v' THEN 0 WHEN 'm' THEN 0 ELSE 1 END AS s,
                   format('DROP %s %I.%I CASCADE', CASE r.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                          WHEN 'S' THEN 'SEQUENCE' WHEN 'f' THEN 'FOREIGN TABLE' WHEN 'c' THEN 'TYPE' ELSE 'TABLE' END,
                          esquema, r.relname) AS c
              FROM pg_class r WHERE r.relnamespace = ns AND r.relkind IN ('r', 'p', 'v', 'm', 'S', 'f', 'c')
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = r.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 2, 0, format('DROP %s %s CASCADE', CASE p.prokind WHEN 'a' THEN 'AGGREGATE' WHEN 'p' THEN 'PROCEDURE'
                                ELSE 'FUNCTION' END, p.oid::regprocedure)
              FROM pg_proc p WHERE p.pronamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 3, 0, format('DROP OPERATOR %s CASCADE', p.oid::regoperator)
              FROM pg_operator p WHERE p.oprnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_operator'::regclass AND d.objid = p.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 3, 1, format('DROP OPERATOR FAMILY %I.%I USING %I CASCADE', esquema, f.opfname, a.amname)
              FROM pg_opfamily f JOIN pg_am a ON a.oid = f.opfmethod WHERE f.opfnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_opfamily'::regclass AND d.objid = f.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 4, 0, format('DROP TEXT SEARCH CONFIGURATION %I.%I CASCADE', esquema, t.cfgname)
              FROM pg_ts_config t WHERE t.cfgnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_ts_config'::regclass AND d.objid = t.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 4, 1, format('DROP TEXT SEARCH DICTIONARY %I.%I CASCADE', esquema, t.dictname)
              FROM pg_ts_dict t WHERE t.dictnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_ts_dict'::regclass AND d.objid = t.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 4, 2, format('DROP TEXT SEARCH PARSER %I.%I CASCADE', esquema, t.prsname)
              FROM pg_ts_parser t WHERE t.prsnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_ts_parser'::regclass AND d.objid = t.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 4, 3, format('DROP TEXT SEARCH TEMPLATE %I.%I CASCADE', esquema, t.tmplname)
              FROM pg_ts_template t WHERE t.tmplnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_ts_template'::regclass AND d.objid = t.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 5, 0, format('DROP COLLATION %I.%I CASCADE', esquema, l.collname)
              FROM pg_collation l WHERE l.collnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_collation'::regclass AND d.objid = l.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 6, 0, format('DROP %s %s CASCADE', CASE t.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END, t.oid::regtype)
              FROM pg_type t WHERE t.typnamespace = ns AND t.typtype IN ('d', 'e', 'r') AND t.typrelid = 0
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = t.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 7, 0, format('DROP CONVERSION %I.%I', esquema, c.conname)
              FROM pg_conversion c WHERE c.connamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_conversion'::regclass AND d.objid = c.oid
                               AND d.deptype = 'e')
            UNION ALL
            SELECT 7, 1, format('DROP STATISTICS %I.%I', esquema, e.stxname)
              FROM pg_statistic_ext e WHERE e.stxnamespace = ns
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_statistic_ext'::regclass
                               AND d.objid = e.oid AND d.deptype = 'e')
        ) x ORDER BY x.o, x.s LIMIT 1;
        EXIT WHEN comando IS NULL;
        EXECUTE comando;
    END LOOP;
END
$kelmo$;
)SQL";

// Runs pg_restore with its output on psql's input, and waits for both. A failure
// of psql is the cause (pg_restore then loses its reader); one of pg_restore's
// alone leaves psql at the end of an unfinished script, whose transaction ends
// with the session, uncommitted.
ResultadoCopia restauraPorPsql(const QStringList &argsRestore, const QStringList &argsPsql)
{
    const QString restore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    for (const auto &[exe, nome] : {std::pair{restore, "pg_restore"}, std::pair{psql, "psql"}})
        if (exe.isEmpty())
            return {false, QStringLiteral("O executável '%1' não foi encontrado.").arg(QLatin1String(nome))};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    QProcess escritor, leitor;
    escritor.setProcessEnvironment(env);
    leitor.setProcessEnvironment(env);
    escritor.setStandardOutputProcess(&leitor);
    leitor.setStandardOutputFile(QProcess::nullDevice());
    leitor.start(psql, argsPsql);
    escritor.start(restore, argsRestore);
    const bool iniciados = leitor.waitForStarted() && escritor.waitForStarted();
    escritor.waitForFinished(-1);
    leitor.waitForFinished(-1);
    if (!iniciados)
        return {false, leitor.error() == QProcess::FailedToStart ? leitor.errorString() : escritor.errorString()};
    const auto falhou = [](QProcess &p) { return p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0; };
    const auto motivo = [](QProcess &p, const QString &programa) {
        // Its messages, without the notices and warnings that come before a failure.
        QStringList linhas = QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        linhas.removeIf([](const QString &l) { return l.contains(QLatin1String("WARNING:")) || l.contains(QLatin1String("NOTICE:")); });
        const QString e = linhas.join(u'\n').trimmed();
        return e.isEmpty() ? QStringLiteral("%1 terminou com o código %2.").arg(programa).arg(p.exitCode()) : e;
    };
    if (falhou(leitor))
        return {false, motivo(leitor, QStringLiteral("psql"))};
    if (falhou(escritor))
        return {false, motivo(escritor, QStringLiteral("pg_restore"))};
    return {true, QString()};
}

} // namespace

ResultadoCopia aplicaDump(Database &db, const QString &dump)
{
    const ConexaoPg c = ConexaoPg::de(db.spec());
    QByteArray lista;
    ResultadoCopia r = roda(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump}, &lista);
    if (!r.ok)
        return r;
    // The entries of the configured schema's objects: a dump of a whole database
    // (an address without a schema) holds other schemas too, and the schema's own
    // entries (its creation, comment and rights) name no schema.
    const QRegularExpression doEsquema(QStringLiteral("^\\d+; \\d+ \\d+ [A-Z]+(?: [A-Z]+)* %1 ")
                                           .arg(QRegularExpression::escape(esquemaPg(c))));
    QStringList linhas = QString::fromUtf8(lista).split(u'\n');
    linhas.removeIf([&doEsquema](const QString &l) { return !doEsquema.match(l).hasMatch(); });
    const QString arquivoLista = dump + QStringLiteral(".lista");
    const QString arquivoPreparo = dump + QStringLiteral(".preparo.sql");
    const auto grava = [](const QString &arquivo, const QByteArray &conteudo) {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() ? QString() : f.errorString();
    };
    QString erro = grava(arquivoLista, linhas.join(u'\n').toUtf8() + '\n');
    if (erro.isEmpty())
        erro = grava(arquivoPreparo, QByteArray(kPreparaEsquema));
    if (erro.isEmpty())
        r = restauraPorPsql(argumentosPgRestore(dump, arquivoLista), argumentosPsql(c, arquivoPreparo));
    QFile::remove(arquivoLista);
    QFile::remove(arquivoPreparo);
    return erro.isEmpty() ? r : falha(erro);
}

static ResultadoRestauracao restauraPg(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    const QString pasta = pastaDasCopias(db.spec());
    limpaSobrasCopia(pasta);
    PastaDeTrabalho tmp(pasta, PrefixoRestauracao);
    if (!tmp.ok())
        return recusa(tmp.erro());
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
