// The checks of a copy: that a file is a database of this program (SQLite or a
// PostgreSQL dump), and the extraction of a backup's one entry for a restore.
#include "tools/backup/CopiaSegurancaInterno.h"
#include "data/DireitosEsquema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <algorithm>
#include <optional>

namespace kelmo {

using namespace copia;

// ---------------------------------------------------------------- checks of a copy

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
ResultadoCopia copia::confereSqlite(const QString &arquivo, const QString &origem, int *versao, bool completo)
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

// The parts of the qualified name at the start of `texto`, as pg_restore writes it
// in a script: each part quoted ("academia norte", with "" for a quote mark) or
// not (a name that needs no quotes). Empty when it holds no name.
static QStringList nomeQualificado(QStringView texto)
{
    QStringList partes;
    qsizetype i = 0;
    for (;;) {
        QString parte;
        if (i < texto.size() && texto[i] == u'"') {
            for (++i; i < texto.size(); ++i) {
                if (texto[i] == u'"') {
                    if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                        parte += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                parte += texto[i];
            }
            if (i >= texto.size())
                return {}; // no closing quote
            ++i;
        } else {
            while (i < texto.size() && texto[i] != u'.' && texto[i] != u' ' && texto[i] != u'(')
                parte += texto[i++];
        }
        if (parte.isEmpty())
            return {};
        partes << parte;
        if (i < texto.size() && texto[i] == u'.') {
            ++i;
            continue;
        }
        return partes;
    }
}

// The tables named `tabelas` that the dump holds, by schema (as the server stores
// its name), each with its columns in lower case.
static std::optional<QHash<QString, QHash<QString, QStringList>>> tabelasDoDump(const QString &arquivo,
                                                                                 const QStringList &tabelas)
{
    QStringList args{QStringLiteral("--schema-only")};
    for (const QString &t : tabelas)
        args << QStringLiteral("--table=") + t.toLower();
    args << QStringLiteral("--file=-") << arquivo;
    QByteArray sql;
    if (!roda(QStringLiteral("pg_restore"), args, &sql).ok)
        return std::nullopt;
    // "CREATE TABLE esquema.tabela (" then one column a line, up to ");".
    QHash<QString, QHash<QString, QStringList>> out;
    QStringList *colunas = nullptr;
    static const QLatin1String cria("CREATE TABLE ");
    for (const QString &linha : QString::fromUtf8(sql).split(u'\n')) {
        if (linha.startsWith(cria)) {
            const QStringList nome = nomeQualificado(QStringView(linha).mid(cria.size()));
            colunas = nome.size() == 2 ? &out[nome[0]][nome[1].toLower()] : nullptr;
        } else if (linha.startsWith(u')')) {
            colunas = nullptr;
        } else if (colunas) {
            const QStringList coluna = nomeQualificado(QStringView(linha).trimmed());
            if (!coluna.isEmpty())
                *colunas << coluna.first().toLower();
        }
    }
    return out;
}

// Whether the dump holds, in schema `esquema`, every one of the tables every
// version has had, with their columns.
static bool dumpTemTabelasEssenciais(const QString &arquivo, const QString &esquema)
{
    QStringList nomes;
    for (const auto &t : tabelasEssenciais())
        nomes << t.first;
    const auto tabelas = tabelasDoDump(arquivo, nomes);
    if (!tabelas)
        return false;
    const QHash<QString, QStringList> colunasDe = tabelas->value(esquema);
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

// A backup of schema `doBackup` where the address names schema `doEndereco`: the
// dump's objects can be made only in their own schema, so the restore is refused,
// saying how to make it (the address set to the backup's schema).
static QString deOutroEsquema(const QString &zip, const QStringList &doBackup, const QString &doEndereco)
{
    QStringList nomes;
    for (const QString &e : doBackup)
        nomes << u'"' + e + u'"';
    const QString &primeiro = doBackup.first();
    return QStringLiteral("O BackUp '%1' foi feito %2 %3, e o endereço do banco de dados indica o esquema \"%4\". "
                          "Um BackUp só pode ser restaurado no esquema em que foi feito: indique no endereço "
                          "(PathName na seção [DataBase] do arquivo Servidor.ini) o esquema do BackUp, com "
                          "schema=%5, e repita a restauração.")
        .arg(QFileInfo(zip).fileName(),
             doBackup.size() == 1 ? QStringLiteral("no esquema") : QStringLiteral("nos esquemas"),
             nomes.join(QStringLiteral(", ")), doEndereco,
             QString::fromLatin1(QUrl::toPercentEncoding(primeiro)));
}

// A custom-format dump holding our version table in the configured schema.
ResultadoCopia copia::confereDump(const QString &arquivo, const ConexaoPg &c, const QString &origem, int *versao,
                                  bool completo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.read(5) != "PGDMP")
        return falha(naoEhNosso(origem));
    f.close();
    // The schemas that hold a version table, read from the dump's script, where
    // every name is written quoted as it needs.
    const auto versoes = tabelasDoDump(arquivo, {QStringLiteral("VersaoEsquema")});
    if (!versoes)
        return falha(naoEhNosso(origem));
    QStringList esquemas;
    for (auto e = versoes->cbegin(); e != versoes->cend(); ++e)
        if (e->contains(QStringLiteral("versaoesquema")))
            esquemas << e.key();
    esquemas.sort();
    const QString esquema = esquemaPg(c);
    if (esquemas.isEmpty())
        return falha(naoEhNosso(origem));
    if (!esquemas.contains(esquema))
        return falha(deOutroEsquema(origem, esquemas, esquema));
    if (completo && !dumpTemTabelasEssenciais(arquivo, esquema))
        return falha(naoEhNosso(origem));
    if (versao) {
        QByteArray dados;
        auto lido = roda(QStringLiteral("pg_restore"),
                         {QStringLiteral("--data-only"), QStringLiteral("--schema=") + esquema,
                          QStringLiteral("--table=versaoesquema"), QStringLiteral("--file=-"), arquivo},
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

ResultadoCopia copia::confereLeitura(Database &db)
{
    const QString esquema = esquemaPg(ConexaoPg::de(db));
    auto r = db.select(QStringLiteral(
                           "SELECT i.type AS tipo, i.identity AS identidade, CAST(current_user AS text) AS usuario "
                           "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace, "
                           "pg_catalog.pg_identify_object('pg_catalog.pg_class'::regclass, c.oid, 0) i "
                           "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'S') "
                           "AND NOT pg_catalog.has_table_privilege(c.oid, 'SELECT') ORDER BY 2"),
                       {Value(esquema)},
                       {{QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("identidade"), ColType::Text},
                        {QStringLiteral("usuario"), ColType::Text}});
    if (!r.ok())
        return falha(r.status.text());
    if (r.value.isEmpty())
        return {true, QString()};
    QStringList ilegiveis;
    for (const Row &l : r.value)
        ilegiveis << objetoEmPortugues(l.text(QStringLiteral("tipo")), l.text(QStringLiteral("identidade")));
    const QString usuario = r.value.first().text(QStringLiteral("usuario"));
    return falha(QStringLiteral("O BackUp não foi feito: o usuário \"%1\" não tem o direito de ler (SELECT) %2, que o "
                                "esquema \"%3\" contém e o BackUp copia inteiro. Peça ao administrador do servidor que "
                                "conceda esse direito (GRANT SELECT) ao usuário \"%1\", ou faça o BackUp com o usuário "
                                "dono desses objetos.")
                     .arg(usuario, listaDeObjetos(ilegiveis), esquema));
}

// ---------------------------------------------------------------- the restore's extraction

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
        pintaTela();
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
                                     : confereDump(caminho, ConexaoPg::de(db), arquivoZip, &versao, true);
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

} // namespace kelmo
