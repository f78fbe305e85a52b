// The live schema and what a restore drops: the program's objects on the server,
// what else stands on them, the order they go in, the rights the dump grants, and
// the restore of a dump in one transaction.
#include "tools/backup/CopiaSegurancaInterno.h"
#include "data/MotivoFalha.h"
#include "core/AppContext.h"
#include "data/DireitosEsquema.h"
#include "data/TravaEstacoes.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUuid>
#include <optional>

namespace kelmo {

using namespace copia;

namespace {

// ---------------------------------------------------------------- the live schema

struct ObjetoVivo {
    qint64 classe = 0, objeto = 0;
    QString tipo, nome, identidade;
};

// The objects of their own of the schema `esquema` (nothing an extension owns,
// nothing that is a part of another), of the kinds of the table.
DbResult<QList<ObjetoVivo>> objetosVivos(Database &db, const QString &esquema)
{
    QStringList partes, catalogos;
    for (const TipoDeObjeto &t : tiposDeObjeto()) {
        if (catalogos.contains(QLatin1String(t.catalogo)))
            continue;
        catalogos << QLatin1String(t.catalogo);
        partes << QStringLiteral("SELECT 'pg_catalog.%1'::regclass AS classid, oid AS objid, %2::text AS nome "
                                 "FROM pg_catalog.%1 WHERE %3 = (SELECT oid FROM n)")
                      .arg(QLatin1String(t.catalogo), QLatin1String(t.colunaNome), QLatin1String(t.colunaEsquema));
    }
    const QString sql = QStringLiteral(
        "WITH n AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = ?), o AS (%1) "
        "SELECT o.classid::oid::int8 AS classe, o.objid::int8 AS objeto, o.nome, i.type AS tipo, i.identity AS identidade "
        "FROM o, pg_catalog.pg_identify_object(o.classid, o.objid, 0) i WHERE NOT EXISTS (SELECT 1 FROM "
        "pg_catalog.pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid AND d.deptype IN ('i', 'a', 'e'))")
                            .arg(partes.join(QStringLiteral(" UNION ALL ")));
    auto r = db.select(sql, {Value(esquema)},
                       {{QStringLiteral("classe"), ColType::Long}, {QStringLiteral("objeto"), ColType::Long},
                        {QStringLiteral("nome"), ColType::Text}, {QStringLiteral("tipo"), ColType::Text},
                        {QStringLiteral("identidade"), ColType::Text}});
    if (!r.ok())
        return {{}, r.status};
    QList<ObjetoVivo> out;
    for (const Row &l : r.value)
        if (tipoConhecido(l.text(QStringLiteral("tipo"))))
            out.append({l.integer(QStringLiteral("classe")), l.integer(QStringLiteral("objeto")),
                        l.text(QStringLiteral("tipo")), l.text(QStringLiteral("nome")),
                        l.text(QStringLiteral("identidade"))});
    return {out, DbStatus()};
}

// The objects given as two bound arrays of the server (catalogue, object).
QList<Value> comoArrays(const QList<ObjetoVivo> &objetos)
{
    QStringList classes, ids;
    for (const ObjetoVivo &o : objetos) {
        classes << QString::number(o.classe);
        ids << QString::number(o.objeto);
    }
    return {Value(u'{' + classes.join(u',') + u'}'), Value(u'{' + ids.join(u',') + u'}')};
}

// The objects that are not the program's and depend on the program's objects
// `nossos`, by the object each belongs to: what depends on them and is neither one
// of them nor a part of one, and their parts that lie in another schema.
DbResult<QStringList> dependentesAlheios(Database &db, const QList<ObjetoVivo> &nossos, const QString &esquema)
{
    static const char sql[] = R"SQL(
WITH RECURSIVE nossos(classid, objid) AS (
    SELECT * FROM unnest(?::oid[], ?::oid[])
), alcance(classid, objid, parte) AS (
    SELECT classid, objid, true FROM nossos
    UNION
    SELECT d.classid, d.objid, a.parte AND d.deptype <> 'n'
      FROM alcance a JOIN pg_catalog.pg_depend d ON d.refclassid = a.classid AND d.refobjid = a.objid
     WHERE d.deptype IN ('n', 'a', 'i')
), alheios(classid, objid) AS (
    (SELECT classid, objid FROM alcance WHERE NOT parte EXCEPT SELECT classid, objid FROM alcance WHERE parte)
    UNION
    SELECT a.classid, a.objid FROM alcance a, pg_catalog.pg_identify_object(a.classid, a.objid, 0) i
     WHERE a.parte AND i.schema IS NOT NULL AND i.schema NOT IN (pg_catalog.quote_ident(?), 'pg_toast')
), dono(origem_c, origem_o, classid, objid) AS (
    SELECT classid, objid, classid, objid FROM alheios
    UNION
    SELECT o.origem_c, o.origem_o, d.refclassid, d.refobjid
      FROM dono o JOIN pg_catalog.pg_depend d ON d.classid = o.classid AND d.objid = o.objid
     WHERE d.deptype IN ('a', 'i') AND NOT EXISTS (SELECT 1 FROM nossos n WHERE n.classid = d.refclassid AND n.objid = d.refobjid)
)
SELECT DISTINCT i.type AS tipo, i.identity AS identidade
  FROM dono o, pg_catalog.pg_identify_object(o.classid, o.objid, 0) i
 WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid
                     AND d.deptype IN ('a', 'i')
                     AND NOT EXISTS (SELECT 1 FROM nossos n WHERE n.classid = d.refclassid AND n.objid = d.refobjid))
 ORDER BY 2
)SQL";
    QList<Value> p = comoArrays(nossos);
    p << Value(esquema);
    auto r = db.select(QString::fromUtf8(sql), p, {{QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("identidade"), ColType::Text}});
    if (!r.ok())
        return {{}, r.status};
    QStringList out;
    for (const Row &l : r.value)
        out << objetoEmPortugues(l.text(QStringLiteral("tipo")), l.text(QStringLiteral("identidade")));
    return {out, DbStatus()};
}

// The program's objects in the order they can be dropped one at a time without
// CASCADE: each after every one of them that depends on it (through its parts:
// a view's rule, a table's triggers, defaults and row type).
DbResult<QList<ObjetoVivo>> ordemDeRemocao(Database &db, const QList<ObjetoVivo> &nossos)
{
    static const char sql[] = R"SQL(
WITH RECURSIVE nossos(classid, objid, n) AS (
    SELECT c, o, i::int8 - 1 FROM unnest(?::oid[], ?::oid[]) WITH ORDINALITY AS u(c, o, i)
), partes(n, classid, objid) AS (
    SELECT n, classid, objid FROM nossos
    UNION
    SELECT p.n, d.classid, d.objid
      FROM partes p JOIN pg_catalog.pg_depend d ON d.refclassid = p.classid AND d.refobjid = p.objid
     WHERE d.deptype IN ('a', 'i')
)
SELECT DISTINCT a.n AS antes, b.n AS depois
  FROM partes a JOIN pg_catalog.pg_depend d ON d.classid = a.classid AND d.objid = a.objid AND d.deptype = 'n'
  JOIN partes b ON b.classid = d.refclassid AND b.objid = d.refobjid
 WHERE a.n <> b.n
)SQL";
    auto r = db.select(QString::fromUtf8(sql), comoArrays(nossos),
                       {{QStringLiteral("antes"), ColType::Long}, {QStringLiteral("depois"), ColType::Long}});
    if (!r.ok())
        return {{}, r.status};
    // Kahn's order: an object goes once nothing left depends on it.
    const qsizetype n = nossos.size();
    QList<int> dependentes(n, 0);
    QList<QList<int>> dependeDe(n);
    for (const Row &l : r.value) {
        const int antes = int(l.integer(QStringLiteral("antes"))), depois = int(l.integer(QStringLiteral("depois")));
        if (antes < 0 || antes >= n || depois < 0 || depois >= n)
            continue;
        ++dependentes[depois];
        dependeDe[antes] << depois;
    }
    QList<int> prontos;
    for (int i = 0; i < n; ++i)
        if (dependentes[i] == 0)
            prontos << i;
    QList<ObjetoVivo> out;
    while (!prontos.isEmpty()) {
        const int i = prontos.takeFirst();
        out << nossos[i];
        for (int d : dependeDe[i])
            if (--dependentes[d] == 0)
                prontos << d;
    }
    if (out.size() != n) {
        QStringList ciclo;
        for (int i = 0; i < n; ++i)
            if (dependentes[i] > 0)
                ciclo << objetoEmPortugues(nossos[i].tipo, nossos[i].identidade);
        return {{}, DbStatus::error(DbCode::Other,
                    QStringLiteral("Os objetos do sistema não podem ser removidos um a um: %1 dependem uns dos outros.")
                        .arg(ciclo.join(QStringLiteral(", "))))};
    }
    return {out, DbStatus()};
}

// ---------------------------------------------------------------- rights

// A role's name at the start of `texto` (quoted or not), as the server stores it.
QString papelNoInicio(QStringView texto)
{
    if (texto.startsWith(u'"')) {
        QString nome;
        for (qsizetype i = 1; i < texto.size(); ++i) {
            if (texto[i] == u'"') {
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    nome += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            nome += texto[i];
        }
        return nome;
    }
    qsizetype fim = 0;
    while (fim < texto.size() && texto[fim] != u' ' && texto[fim] != u';' && texto[fim] != u',')
        ++fim;
    return texto.left(fim).toString();
}

} // namespace

QByteArray direitosPossiveis(const QByteArray &roteiro, const QSet<QString> &papeis, QStringList *deixados)
{
    QByteArray out;
    bool pulando = false; // under a SET SESSION AUTHORIZATION of a role the server lacks
    const auto falta = [&](const QString &papel) {
        if (papel.compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0 || papeis.contains(papel))
            return false;
        if (deixados && !deixados->contains(papel))
            *deixados << papel;
        return true;
    };
    for (const QString &l : QString::fromUtf8(roteiro).split(u'\n')) {
        if (l.startsWith(QLatin1String("RESET SESSION AUTHORIZATION"))) {
            if (!pulando)
                out += l.toUtf8() + '\n';
            pulando = false;
            continue;
        }
        if (l.startsWith(QLatin1String("SET SESSION AUTHORIZATION "))) {
            pulando = falta(papelNoInicio(QStringView(l).mid(26)));
            if (!pulando)
                out += l.toUtf8() + '\n';
            continue;
        }
        const bool concede = l.startsWith(QLatin1String("GRANT "));
        if (pulando || !(concede || l.startsWith(QLatin1String("REVOKE "))))
            continue;
        const QLatin1String antes(concede ? " TO " : " FROM ");
        const qsizetype p = l.lastIndexOf(antes);
        if (p < 0 || falta(papelNoInicio(QStringView(l).mid(p + antes.size()))))
            continue;
        out += l.toUtf8() + '\n';
    }
    return out;
}

namespace {

// The restore's transaction: opened before the drops, and said on psql's output once
// it holds a lock that lets the program know when it has ended.
const char kAbreTransacao[] = R"SQL(BEGIN;
SET LOCAL client_min_messages = warning;
SET LOCAL lock_timeout = '10s';
SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext('kelmo-restauracao'), pg_catalog.hashtext(:'esquema'));
SELECT 'kelmo-transacao:aberta' AS transacao;
SET LOCAL search_path = pg_catalog;
)SQL";

// The end of the restore's transaction: a mark of its own, `marca`, stored in the
// restored schema's marks table, then its COMMIT. A dump of a version that had no
// such table gets it made as the program makes it (and as its next start would).
// What the restore made gets back the owner it had before it (one made new, the
// owner of the program's other objects), whichever login restores, and the rights
// missing that the schema work gives (the marks table's to every writer, the
// views' as their tables give them). Only a transaction that committed leaves the
// mark behind.
QByteArray fimDaTransacao(const QString &esquema, const QString &marca, bool dumpTemMarcas)
{
    QStringList sql{QStringLiteral("SET LOCAL search_path = %1").arg(Database::quoteIdentifier(esquema))};
    if (!dumpTemMarcas)
        sql << Database::definicaoDaTabela(Database::Engine::PostgreSQL, QString::fromLatin1(Database::TabelaMarcas));
    QString texto = sql.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
    // Each query's rows run as statements of their own (psql's \gexec).
    texto += sqlDonosDeVolta(QStringLiteral(":'esquema'")) + QStringLiteral("\n\\gexec\n");
    texto += sqlDireitosQueFaltam(QStringLiteral(":'esquema'"), true) + QStringLiteral("\n\\gexec\n");
    texto += QStringLiteral("INSERT INTO %1 (Estacao, Marca, Quando) VALUES ('%2', 'restauracao', CURRENT_TIMESTAMP);\n"
                            "COMMIT;\n")
                 .arg(QString::fromLatin1(Database::TabelaMarcas), marca);
    return texto.toUtf8();
}

QString tabelaDeMarcas(const QString &esquema)
{
    return Database::quoteIdentifier(esquema) + u'.' + QString::fromLatin1(Database::TabelaMarcas);
}

// Whether the restore's transaction committed, read once it has ended (psql may
// have been killed while the server committed it): its mark is there. A transaction
// id is not asked about: a server that restarted at once, or came back from a copy
// of its files, may have given it to another transaction since. Empty when it
// cannot be told.
std::optional<bool> transacaoConfirmada(Database &db, const QString &esquema, const QString &marca,
                                        const QByteArray &saidaPsql)
{
    if (!saidaPsql.contains("kelmo-transacao:aberta"))
        return false; // it ended before it began: nothing is changed
    Transaction tx(db);
    if (!tx.ok() || !db.exec(QStringLiteral("SET LOCAL lock_timeout = '60s'")).ok())
        return std::nullopt;
    auto espera = db.select(QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext('kelmo-restauracao'), "
                                           "pg_catalog.hashtext(?))::text AS x"),
                            {Value(esquema)}, {{QStringLiteral("x"), ColType::Text}});
    if (!espera.ok())
        return std::nullopt;
    auto achada = db.selectOne(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE Estacao = ?").arg(tabelaDeMarcas(esquema)),
                               {Value(marca)}, {{QStringLiteral("n"), ColType::Long}});
    // No marks table: the restore, which leaves one, did not commit.
    if (!achada.ok())
        return achada.status.code() == DbCode::TableMissing ? std::optional<bool>(false) : std::nullopt;
    return achada.value && achada.value->integer(QStringLiteral("n")) > 0;
}

// How long the restore waits for a table another session holds (the lock_timeout
// kAbreTransacao sets).
constexpr int kEsperaTravaS = 10;

// The restore's first step: every table and view of the program's that it drops,
// locked at once. One another session holds past the wait refuses the restore with
// what holds it, found on the server (the table, the session's login and program,
// or a prepared transaction), as a mark psql reports: "kelmo-trava:" and a JSON
// object.
QByteArray travaDasTabelas(const QList<ObjetoVivo> &objetos)
{
    QStringList nomes, ids;
    for (const ObjetoVivo &o : objetos)
        if (o.tipo == u"table" || o.tipo == u"view") {
            nomes << o.identidade;
            ids << QString::number(o.objeto);
        }
    if (nomes.isEmpty())
        return {};
    return QStringLiteral(
               "DO $kelmo$\nDECLARE causa text;\nBEGIN\n    LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE;\n"
               "EXCEPTION WHEN lock_not_available THEN\n"
               "    SELECT pg_catalog.json_build_object('tabela', c.relname, 'usuario', a.usename, 'programa', "
               "a.application_name, 'preparada', l.pid IS NULL)::text INTO causa\n"
               "      FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_class c ON c.oid = l.relation\n"
               "      LEFT JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid\n"
               "     WHERE l.locktype = 'relation' AND l.granted AND l.relation = ANY ('{%2}'::oid[])\n"
               "       AND l.pid IS DISTINCT FROM pg_catalog.pg_backend_pid()\n"
               "     ORDER BY l.pid IS NULL, c.relname LIMIT 1;\n"
               "    RAISE EXCEPTION USING ERRCODE = 'lock_not_available', MESSAGE = 'kelmo-trava:' || "
               "coalesce(causa, '{}');\n"
               "END\n$kelmo$;\n")
        .arg(nomes.join(QStringLiteral(", ")), ids.join(u','))
        .toUtf8();
}

// The refusal of a restore that met a table another session held, in words.
QString textoTravada(const QJsonObject &causa)
{
    const QString tabela = causa.value(QStringLiteral("tabela")).toString();
    const QString qual = tabela.isEmpty() ? QStringLiteral("uma tabela do sistema")
                                          : QStringLiteral("a tabela \"%1\" do sistema").arg(tabela);
    const QString recusada = QStringLiteral("A restauração foi recusada e nada foi alterado: ");
    // A wait that ran out elsewhere than on the tables (another restore of the schema
    // still ending, say): said without naming what.
    if (causa.isEmpty())
        return recusada
            + QStringLiteral("outra conexão com o banco de dados mantém em uso o que a restauração precisa alterar e não "
                             "o liberou em %1 segundos. Espere que ela termine (ou feche-a) e repita a restauração.")
                  .arg(kEsperaTravaS);
    if (causa.value(QStringLiteral("preparada")).toBool())
        return recusada
            + QStringLiteral("%1 está presa por uma transação preparada (PREPARE TRANSACTION) que não foi concluída. "
                             "Peça ao administrador do servidor que a conclua (COMMIT PREPARED ou ROLLBACK PREPARED) e "
                             "repita a restauração.")
                  .arg(qual);
    QStringList quem;
    if (const QString u = causa.value(QStringLiteral("usuario")).toString(); !u.isEmpty())
        quem << QStringLiteral("do usuário \"%1\"").arg(u);
    if (const QString p = causa.value(QStringLiteral("programa")).toString(); !p.isEmpty())
        quem << QStringLiteral("do programa \"%1\"").arg(p);
    return recusada
        + QStringLiteral("%1 está em uso por outra conexão com o banco de dados%2, que não a liberou em %3 segundos. "
                         "Feche essa conexão (ou espere que ela termine o que está fazendo) e repita a restauração.")
              .arg(qual, quem.isEmpty() ? QString() : QStringLiteral(" (") + quem.join(QStringLiteral(", ")) + u')',
                   QString::number(kEsperaTravaS));
}

// A line of psql's without the place in the script it names ("psql:<file>:<line>: "):
// the file is a temporary one of the restore's.
QString semLugarNoRoteiro(const QString &linha)
{
    static const QRegularExpression lugar(QStringLiteral("^psql:.*?:[0-9]+: "));
    return QString(linha).remove(lugar);
}

// A process's messages, without the notices and warnings that come before a failure.
QString motivo(const ResultadoProcesso &p, const QString &programa)
{
    if (!p.iniciado)
        return p.erroInicio;
    QStringList linhas = QString::fromLocal8Bit(p.erros).split(u'\n', Qt::SkipEmptyParts);
    linhas.removeIf([](const QString &l) { return l.contains(QLatin1String("WARNING:")) || l.contains(QLatin1String("NOTICE:")); });
    // A lock another session held past the wait is said in words, the full text kept
    // in the log.
    for (const QString &l : linhas) {
        const qsizetype marca = l.indexOf(QLatin1String("kelmo-trava:"));
        const bool esgotou = l.contains(QLatin1String("canceling statement due to lock timeout"));
        if (marca < 0 && !esgotou)
            continue;
        qWarning("restore refused: %s", qPrintable(linhas.join(u'\n')));
        const QJsonObject causa = marca < 0 ? QJsonObject()
                                            : QJsonDocument::fromJson(l.mid(marca + 12).trimmed().toUtf8()).object();
        return textoTravada(causa);
    }
    for (QString &l : linhas)
        l = semLugarNoRoteiro(l);
    const QString e = linhas.join(u'\n').trimmed();
    if (!e.isEmpty())
        return e;
    return p.normal ? QStringLiteral("%1 terminou com o código %2.").arg(programa).arg(p.codigo)
                    : QStringLiteral("%1 foi interrompido.").arg(programa);
}

// What keeps the connection's user from replacing the program's objects: no
// USAGE or CREATE on the schema, or objects of the program that belong to another
// role. "" when nothing does.
QString faltaParaRestaurar(const DireitosNoEsquema &d)
{
    const QString recusada = QStringLiteral("A restauração foi recusada e nada foi alterado: ");
    if (!d.usa || !d.cria)
        return recusada
            + QStringLiteral("o usuário \"%1\" não tem o direito %2 no esquema \"%3\", de que a restauração precisa para "
                             "refazer as tabelas do sistema. Peça ao administrador do servidor que o conceda (GRANT "
                             "USAGE, CREATE ON SCHEMA %4 TO %5) ou restaure o BackUp com o usuário dono do esquema.")
                  .arg(d.usuario,
                       !d.usa && !d.cria ? QStringLiteral("USAGE e CREATE")
                                         : (!d.usa ? QStringLiteral("USAGE") : QStringLiteral("CREATE")),
                       d.esquema, Database::quoteIdentifier(d.esquema), Database::quoteIdentifier(d.usuario));
    if (!d.alheios.isEmpty())
        return recusada
            + QStringLiteral("%1 %2 ao usuário \"%3\", e só o dono pode substituí-%4. Restaure o BackUp com o usuário "
                             "\"%3\", ou peça ao administrador do servidor que passe a posse dos objetos do esquema "
                             "\"%5\" ao usuário \"%6\".")
                  .arg(listaDeObjetos(d.alheios),
                       d.alheios.size() == 1 ? QStringLiteral("pertence") : QStringLiteral("pertencem"),
                       d.alheios.first().dono, d.alheios.size() == 1 ? QStringLiteral("lo") : QStringLiteral("los"),
                       d.esquema, d.usuario);
    return QString();
}

// Whether the schema's text collation is there as the program makes it. Such a one
// is kept by a restore: dropping and making it again would lock the database's
// whole catalogue of collations until the restore commits, and so hold up the
// start of every other schema of the database that has to make its own. The
// server keeps an ICU collation's locale in collcollate before version 15, in
// colliculocale in 15 and 16, and in colllocale from 17 on.
DbResult<bool> ordenacaoComoDoPrograma(Database &db, const QString &esquema)
{
    auto r = db.selectOne(QStringLiteral(
        "SELECT count(*) AS n FROM pg_catalog.pg_collation c JOIN pg_catalog.pg_namespace n ON n.oid = c.collnamespace "
        "WHERE n.nspname = ? AND c.collname = 'ptbr' AND c.collprovider = 'i' AND NOT c.collisdeterministic "
        "AND coalesce(pg_catalog.to_jsonb(c) ->> 'colliculocale', pg_catalog.to_jsonb(c) ->> 'colllocale', "
        "c.collcollate) "
        "= 'pt-BR-u-ks-level2'"),
        {Value(esquema)}, {{QStringLiteral("n"), ColType::Long}});
    if (!r.ok())
        return {false, r.status};
    return {r.value && r.value->integer(QStringLiteral("n")) > 0, DbStatus()};
}

const QString kChaveOrdenacao = chave(QStringLiteral("collation"), QStringLiteral("ptbr"));

} // namespace

ResultadoCopia aplicaDump(Database &db, const QString &dump, const Cadeia &cadeia)
{
    // The restore makes the program's tables anew: this connection does not take that
    // for another workstation's restore.
    const Database::RestauracaoPropria propria(db);
    const ConexaoPg c = ConexaoPg::de(db);
    const QString esquema = esquemaPg(c);
    const QString restore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    for (const auto &[exe, nome] : {std::pair{restore, "pg_restore"}, std::pair{psql, "psql"}})
        if (exe.isEmpty())
            return falha(QStringLiteral("O executável '%1' não foi encontrado.").arg(QLatin1String(nome)));

    // What the dump holds of the program's.
    QByteArray lista, roteiro;
    ResultadoCopia r = roda(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump}, &lista);
    if (r.ok)
        r = roda(QStringLiteral("pg_restore"),
                 {QStringLiteral("--schema-only"), QStringLiteral("--verbose"), QStringLiteral("--file=-"), dump}, &roteiro);
    if (!r.ok)
        return r;
    auto mantida = ordenacaoComoDoPrograma(db, esquema);
    if (!mantida.ok())
        return falha(mantida.status.text());
    const QSet<QString> programa = objetosDoProgramaPg();
    // The collation kept is neither dropped nor made again (what stands on it is).
    const auto mantido = [&](const QString &tipo, const QString &nome) {
        return mantida.value && chave(tipo, nome) == kChaveOrdenacao;
    };
    const QList<EntradaDump> entradas = entradasDoEsquema(lista, roteiro, esquema);
    QStringList linhas, linhasDireitos;
    const QString chaveMarcas = chave(QStringLiteral("table"), Database::foldIdentifier(QString::fromLatin1(Database::TabelaMarcas)));
    bool dumpTemMarcas = false;
    for (const EntradaDump *e : entradasDoPrograma(entradas, programa)) {
        const TipoDeObjeto *t = tipoDoDump(e->tipo);
        const QString nome = t ? nomeNoRotulo(QLatin1String(t->tipo), e->rotulo) : QString();
        if (t && chave(QLatin1String(t->tipo), nome) == chaveMarcas)
            dumpTemMarcas = true;
        if (t && mantido(QLatin1String(t->tipo), nome))
            continue;
        (e->tipo == u"ACL" ? linhasDireitos : linhas) << e->linha;
    }

    // What the schema holds of the program's, and whether anything else stands on it.
    auto vivos = objetosVivos(db, esquema);
    if (!vivos.ok())
        return falha(vivos.status.text());
    QList<ObjetoVivo> nossos;
    for (const ObjetoVivo &o : vivos.value)
        if (programa.contains(chave(o.tipo, o.nome)) && !mantido(o.tipo, o.nome))
            nossos << o;
    // The user replaces them only as their owner, and makes the dump's where it may create.
    auto doUsuario = direitosNoEsquema(db, esquema);
    if (!doUsuario.ok())
        return falha(doUsuario.status.text());
    if (const QString falta = faltaParaRestaurar(doUsuario.value); !falta.isEmpty())
        return falha(falta);
    auto alheios = dependentesAlheios(db, nossos, esquema);
    if (!alheios.ok())
        return falha(alheios.status.text());
    if (!alheios.value.isEmpty())
        return falha(QStringLiteral("A restauração foi recusada e nada foi alterado: %1 não %2 do sistema e %3 "
                                    "das tabelas do sistema. Remova %4, repita a restauração e depois crie-%5 de "
                                    "novo, se ainda for preciso.")
                         .arg(alheios.value.join(QStringLiteral(", ")),
                              alheios.value.size() == 1 ? QStringLiteral("é") : QStringLiteral("são"),
                              alheios.value.size() == 1 ? QStringLiteral("depende") : QStringLiteral("dependem"),
                              alheios.value.size() == 1 ? QStringLiteral("esse objeto") : QStringLiteral("esses objetos"),
                              alheios.value.size() == 1 ? QStringLiteral("o") : QStringLiteral("os")));
    auto ordem = ordemDeRemocao(db, nossos);
    if (!ordem.ok())
        return falha(ordem.status.text());

    // Rights to roles the server lacks are left out.
    QByteArray direitos;
    QStringList deixados;
    const QString arquivoLista = dump + QStringLiteral(".lista");
    const QString arquivoPreparo = dump + QStringLiteral(".preparo.sql");
    const auto grava = [](const QString &arquivo, const QByteArray &conteudo) {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() ? QString() : f.errorString();
    };
    const auto limpa = qScopeGuard([&] {
        QFile::remove(arquivoLista);
        QFile::remove(arquivoPreparo);
    });
    if (!linhasDireitos.isEmpty()) {
        QString erro = grava(arquivoLista, linhasDireitos.join(u'\n').toUtf8() + '\n');
        if (!erro.isEmpty())
            return falha(erro);
        QByteArray roteiroDireitos;
        r = roda(QStringLiteral("pg_restore"), argumentosPgRestore(dump, arquivoLista), &roteiroDireitos);
        if (!r.ok)
            return r;
        auto papeis = db.select(QStringLiteral("SELECT rolname::text AS nome FROM pg_catalog.pg_roles"), {},
                                {{QStringLiteral("nome"), ColType::Text}});
        if (!papeis.ok())
            return falha(papeis.status.text());
        QSet<QString> existentes;
        for (const Row &p : papeis.value)
            existentes.insert(p.text(QStringLiteral("nome")));
        direitos = direitosPossiveis(roteiroDireitos, existentes, &deixados);
    }

    QByteArray preparo(kAbreTransacao);
    preparo += travaDasTabelas(ordem.value);
    // Whose each object is, kept for the end of the transaction.
    preparo += (sqlRegistraDonos(QStringLiteral(":'esquema'")) + QStringLiteral(";\n")).toUtf8();
    for (const ObjetoVivo &o : ordem.value)
        preparo += QStringLiteral("DROP %1 %2;\n").arg(o.tipo.toUpper(), o.identidade).toUtf8();
    QString erro = grava(arquivoLista, linhas.join(u'\n').toUtf8() + '\n');
    if (erro.isEmpty())
        erro = grava(arquivoPreparo, preparo);
    if (!erro.isEmpty())
        return falha(erro);
    const QString marca = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ResultadoCadeia feito = cadeia({restore, argumentosPgRestore(dump, arquivoLista)},
                                         {psql, argumentosPsql(c, arquivoPreparo)},
                                         direitos + fimDaTransacao(esquema, marca, dumpTemMarcas));
    if (!feito.leitor.ok() || !feito.escritor.ok()) {
        // What the database holds is the outcome: a transaction that committed is a restore.
        const std::optional<bool> confirmada = transacaoConfirmada(db, esquema, marca, feito.leitor.saida);
        if (!confirmada.has_value())
            return falha(QStringLiteral("Não foi possível saber se a restauração foi concluída: %1")
                             .arg(motivo(feito.leitor, QStringLiteral("psql"))));
        if (!*confirmada)
            return falha(!feito.leitor.ok() ? motivo(feito.leitor, QStringLiteral("psql"))
                                            : motivo(feito.escritor, QStringLiteral("pg_restore")));
    }
    // The mark has told what it had to: it goes (a failure leaves a row nobody reads).
    db.exec(QStringLiteral("DELETE FROM %1 WHERE Estacao = ?").arg(tabelaDeMarcas(esquema)), {Value(marca)});
    ResultadoCopia ok{true, QString(), QString()};
    if (!deixados.isEmpty())
        ok.aviso = QStringLiteral("Os direitos dados a usuários que este servidor não tem foram deixados de fora: %1.")
                       .arg(deixados.join(QStringLiteral(", ")));
    return ok;
}

QString consultaOutrasEstacoes(const QString &atividades)
{
    // The kind of another login's session is hidden from a login that is neither a
    // superuser nor allowed to read every session's statistics; its database, id and
    // login are not. A session of the database with a login (a workstation, whatever
    // its kind may be) counts then; the server's own workers have none.
    return QStringLiteral("SELECT count(*) AS n FROM %1 WHERE datname = current_database() "
                          "AND pid <> pg_backend_pid() AND (backend_type = 'client backend' "
                          "OR (backend_type IS NULL AND usesysid IS NOT NULL))")
        .arg(atividades);
}

static ResultadoRestauracao restauraPg(AppContext &ctx, const QString &arquivoZip, const Cadeia &cadeia)
{
    Database &db = ctx.database();
    // The schema restored is the one the session works in, whatever the address says
    // of it: the program's, whose workstations' lock is the one held.
    const QString esquema = esquemaPg(ConexaoPg::de(db));
    const QString pasta = pastaDasCopias(db.spec());
    limpaSobrasCopia(pasta);
    PastaDeTrabalho tmp(pasta, PrefixoRestauracao);
    if (!tmp.ok())
        return recusa(tmp.erro());
    QString dump;
    ResultadoCopia c = confereBackup(db, arquivoZip, tmp.path(), &dump);
    if (!c.ok)
        return recusa(c.erro);
    // The schema's workstations' lock, held exclusively from before the count until
    // the restore has ended: no workstation of the program opens meanwhile.
    int tomadas = 0;
    const auto solta = qScopeGuard([&] {
        for (; tomadas > 0; --tomadas)
            soltaUsoExclusivo(db, esquema);
    });
    auto exclusivo = tentaUsoExclusivo(db, esquema);
    if (!exclusivo.ok())
        return recusa(motivoFalha(exclusivo.status));
    if (!exclusivo.value)
        return {EstadoRestauracao::EmUso, QString(), QString()};
    ++tomadas;
    // Any other session of the database, of the program or not, of whatever login.
    auto outros = db.selectOne(consultaOutrasEstacoes(), {}, {{QStringLiteral("n"), ColType::Long}});
    // A failed read is said as such, not taken for other workstations at work.
    if (!outros.ok())
        return recusa(motivoFalha(outros.status));
    if (!outros.value || outros.value->integer(QStringLiteral("n")) > 0)
        return {EstadoRestauracao::EmUso, QString(), QString()};
    // Taken again just before the restore's transaction: a session of the restore's
    // ended meanwhile (and replaced) has lost it, and another workstation may have
    // opened since; the restore then does not begin.
    std::optional<DbResult<bool>> perdida;
    const Cadeia sob = [&](const Programa &escritor, const Programa &leitor, const QByteArray &fim) {
        auto deNovo = tentaUsoExclusivo(db, esquema);
        if (!deNovo.ok() || !deNovo.value) {
            perdida = deNovo;
            return ResultadoCadeia{};
        }
        ++tomadas;
        return cadeia(escritor, leitor, fim);
    };
    ResultadoCopia r = aplicaDump(db, dump, sob);
    if (perdida)
        return perdida->ok() ? ResultadoRestauracao{EstadoRestauracao::EmUso, QString(), QString()}
                             : recusa(motivoFalha(perdida->status));
    if (!r.ok)
        return recusa(r.erro);
    return {EstadoRestauracao::Restaurado, QString(), r.aviso};
}

ResultadoRestauracao restauraBackup(AppContext &ctx, const QString &arquivoZip, const Cadeia &cadeia)
{
    if (!ctx.db)
        return recusa(QStringLiteral("Não há banco de dados aberto."));
    return ctx.db->isSQLite() ? restauraSqlite(ctx, arquivoZip) : restauraPg(ctx, arquivoZip, cadeia);
}


} // namespace kelmo
