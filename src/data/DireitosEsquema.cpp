#include "data/DireitosEsquema.h"
#include "data/Database.h"
#include <QHash>

namespace kelmo {

namespace {

QString aspas(const QString &nome) { return u'"' + nome + u'"'; }

constexpr char kDireitos[] = R"SQL(
SELECT pg_catalog.current_database()::text AS banco, CAST(current_user AS text) AS usuario,
       pg_catalog.current_setting('server_encoding') AS codificacao,
       pg_catalog.has_database_privilege(pg_catalog.current_database(), 'CREATE') AS criabanco,
       e.nome AS esquema, n.oid IS NOT NULL AS existe,
       coalesce(pg_catalog.has_schema_privilege(n.oid, 'USAGE'), false) AS usa,
       coalesce(pg_catalog.has_schema_privilege(n.oid, 'CREATE'), false) AS cria
  FROM (SELECT coalesce(nullif(CAST(? AS text), ''), pg_catalog.current_schema()::text, 'public') AS nome) e
  LEFT JOIN pg_catalog.pg_namespace n ON n.nspname = e.nome
)SQL";

// The objects of the schema, of the kinds the program makes, that belong to a role
// the user does not hold.
constexpr char kDonos[] = R"SQL(
WITH n AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = ?)
SELECT i.type AS tipo, o.nome, i.identity AS identidade, pg_catalog.pg_get_userbyid(o.dono)::text AS dono
  FROM (SELECT 'pg_catalog.pg_class'::regclass AS classid, c.oid AS objid, c.relname::text AS nome, c.relowner AS dono
          FROM pg_catalog.pg_class c, n WHERE c.relnamespace = n.oid AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
        UNION ALL
        SELECT 'pg_catalog.pg_proc'::regclass, p.oid, p.proname::text, p.proowner
          FROM pg_catalog.pg_proc p, n WHERE p.pronamespace = n.oid
        UNION ALL
        SELECT 'pg_catalog.pg_collation'::regclass, l.oid, l.collname::text, l.collowner
          FROM pg_catalog.pg_collation l, n WHERE l.collnamespace = n.oid) o,
       pg_catalog.pg_identify_object(o.classid, o.objid, 0) i
 WHERE NOT pg_catalog.pg_has_role(o.dono, 'USAGE')
 ORDER BY 3
)SQL";

} // namespace

QSet<QString> objetosDoProgramaPg()
{
    QSet<QString> s;
    const Catalogue &cat = Catalogue::instance();
    for (const TableDef &t : cat.tables())
        s.insert(QStringLiteral("table\n") + Database::foldIdentifier(t.name));
    for (const ViewDef &v : cat.views())
        s.insert(QStringLiteral("view\n") + Database::foldIdentifier(v.name));
    for (const ObjectDef &o : cat.objects())
        s.insert(o.kind + u'\n' + Database::foldIdentifier(o.name));
    return s;
}

QString objetoEmPortugues(const QString &tipo, const QString &identidade)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("table"), QStringLiteral("a tabela")},
        {QStringLiteral("view"), QStringLiteral("a visão")},
        {QStringLiteral("materialized view"), QStringLiteral("a visão materializada")},
        {QStringLiteral("foreign table"), QStringLiteral("a tabela externa")},
        {QStringLiteral("sequence"), QStringLiteral("a sequência")},
        {QStringLiteral("function"), QStringLiteral("a função")},
        {QStringLiteral("procedure"), QStringLiteral("o procedimento")},
        {QStringLiteral("aggregate"), QStringLiteral("a agregação")},
        {QStringLiteral("type"), QStringLiteral("o tipo")},
        {QStringLiteral("collation"), QStringLiteral("a ordenação")},
        {QStringLiteral("operator"), QStringLiteral("o operador")},
        {QStringLiteral("trigger"), QStringLiteral("o gatilho")},
        {QStringLiteral("index"), QStringLiteral("o índice")},
        {QStringLiteral("table constraint"), QStringLiteral("a restrição")},
    };
    return nomes.value(tipo, QStringLiteral("o objeto")) + QStringLiteral(" \"") + identidade + u'"';
}

DbResult<DireitosNoEsquema> direitosNoEsquema(Database &db, const QString &esquema)
{
    DireitosNoEsquema d;
    auto r = db.selectOne(QString::fromUtf8(kDireitos), {Value(esquema)},
                          {{QStringLiteral("banco"), ColType::Text}, {QStringLiteral("usuario"), ColType::Text},
                           {QStringLiteral("codificacao"), ColType::Text}, {QStringLiteral("criabanco"), ColType::YesNo},
                           {QStringLiteral("esquema"), ColType::Text}, {QStringLiteral("existe"), ColType::YesNo},
                           {QStringLiteral("usa"), ColType::YesNo}, {QStringLiteral("cria"), ColType::YesNo}});
    if (!r.ok())
        return {d, r.status};
    if (!r.value)
        return {d, DbStatus::error(DbCode::Other, QStringLiteral("Não foi possível ler os direitos do usuário no banco de dados."))};
    const Row &l = *r.value;
    d.banco = l.text(QStringLiteral("banco"));
    d.usuario = l.text(QStringLiteral("usuario"));
    d.codificacao = l.text(QStringLiteral("codificacao"));
    d.criaNoBanco = l.yes(QStringLiteral("criabanco"));
    d.esquema = l.text(QStringLiteral("esquema"));
    d.existe = l.yes(QStringLiteral("existe"));
    d.usa = l.yes(QStringLiteral("usa"));
    d.cria = l.yes(QStringLiteral("cria"));
    if (!d.existe)
        return {d, DbStatus()};
    auto donos = db.select(QString::fromUtf8(kDonos), {Value(d.esquema)},
                           {{QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("nome"), ColType::Text},
                            {QStringLiteral("identidade"), ColType::Text}, {QStringLiteral("dono"), ColType::Text}});
    if (!donos.ok())
        return {d, donos.status};
    const QSet<QString> programa = objetosDoProgramaPg();
    for (const Row &o : donos.value) {
        const QString tipo = o.text(QStringLiteral("tipo"));
        if (programa.contains(tipo + u'\n' + o.text(QStringLiteral("nome"))))
            d.alheios.append({objetoEmPortugues(tipo, o.text(QStringLiteral("identidade"))), o.text(QStringLiteral("dono"))});
    }
    return {d, DbStatus()};
}

QString listaDeObjetos(const QStringList &descricoes)
{
    constexpr int mostrados = 3;
    QString texto = descricoes.mid(0, mostrados).join(QStringLiteral(", "));
    if (descricoes.size() > mostrados)
        texto += QStringLiteral(" e mais %1").arg(descricoes.size() - mostrados);
    return texto;
}

QString listaDeObjetos(const QList<ObjetoDeOutroDono> &objetos)
{
    QStringList descricoes;
    for (const ObjetoDeOutroDono &o : objetos)
        descricoes << o.descricao;
    return listaDeObjetos(descricoes);
}

DbStatus recusaDoEsquema(const DireitosNoEsquema &d)
{
    if (!d.utf8())
        return DbStatus::error(DbCode::Other,
            QStringLiteral("O banco de dados %1 usa a codificação %2, e o sistema só funciona num banco de dados com a "
                           "codificação UTF8. Nada foi criado nele. Crie um banco de dados com a codificação UTF8 "
                           "(ENCODING 'UTF8') e indique-o no endereço do banco de dados.")
                .arg(aspas(d.banco), d.codificacao));
    if (!d.existe && !d.criaNoBanco)
        return DbStatus::error(DbCode::Other,
            QStringLiteral("O esquema %1 não existe no banco de dados %2, e o usuário %3 não tem o direito de criar "
                           "esquemas nele (CREATE no banco de dados). Peça ao administrador do servidor que crie o "
                           "esquema para esse usuário (CREATE SCHEMA %4 AUTHORIZATION %5).")
                .arg(aspas(d.esquema), aspas(d.banco), aspas(d.usuario), Database::quoteIdentifier(d.esquema),
                     Database::quoteIdentifier(d.usuario)));
    if (d.existe && (!d.usa || !d.cria)) {
        const QString falta = !d.usa && !d.cria ? QStringLiteral("USAGE e CREATE")
                            : !d.usa           ? QStringLiteral("USAGE")
                                               : QStringLiteral("CREATE");
        return DbStatus::error(DbCode::Other,
            QStringLiteral("O usuário %1 não tem o direito %2 no esquema %3, de que o sistema precisa para criar e "
                           "atualizar as suas tabelas. Peça ao administrador do servidor que o conceda (GRANT USAGE, "
                           "CREATE ON SCHEMA %4 TO %5) ou que faça do usuário o dono do esquema.")
                .arg(aspas(d.usuario), falta, aspas(d.esquema), Database::quoteIdentifier(d.esquema),
                     Database::quoteIdentifier(d.usuario)));
    }
    return DbStatus();
}

DbStatus recusaDosDonos(const DireitosNoEsquema &d)
{
    if (d.alheios.isEmpty())
        return DbStatus();
    const QString dono = d.alheios.first().dono;
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O banco de dados não pode ser atualizado pelo usuário %1: %2 %3 ao usuário %4, e só o dono "
                       "pode alterá-%5. Inicie o sistema com o usuário %4 para esta atualização, ou peça ao "
                       "administrador do servidor que passe a posse dos objetos do esquema %6 ao usuário %1.")
            .arg(aspas(d.usuario), listaDeObjetos(d.alheios),
                 d.alheios.size() == 1 ? QStringLiteral("pertence") : QStringLiteral("pertencem"), aspas(dono),
                 d.alheios.size() == 1 ? QStringLiteral("lo") : QStringLiteral("los"), aspas(d.esquema)));
}

} // namespace kelmo
