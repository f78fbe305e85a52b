#include "data/DireitosEsquema.h"
#include "data/Database.h"
#include <QHash>
#include <QMap>
#include <algorithm>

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

// Every table, view and sequence of the schema, each right it gives a row of its
// own (one row with no right for a relation that gives none); a sequence with the
// table whose serial column it serves.
constexpr char kRelacoes[] = R"SQL(
SELECT c.oid::bigint AS oid, c.relname::text AS nome, c.relkind::text AS tipo,
       coalesce((SELECT t.relname::text FROM pg_catalog.pg_depend d
                   JOIN pg_catalog.pg_class t ON t.oid = d.refobjid
                  WHERE c.relkind = 'S' AND d.classid = 'pg_catalog.pg_class'::regclass AND d.objid = c.oid
                    AND d.refclassid = 'pg_catalog.pg_class'::regclass AND d.deptype IN ('a', 'i')
                  LIMIT 1), '') AS dona,
       CASE WHEN x.grantee = 0 THEN '' ELSE pg_catalog.pg_get_userbyid(x.grantee)::text END AS papel,
       coalesce(x.privilege_type, '') AS direito, coalesce(x.is_grantable, false) AS repassa,
       coalesce(x.grantee = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = current_user), false) AS proprio
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN LATERAL pg_catalog.aclexplode(c.relacl) x ON true
 WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
 ORDER BY c.oid
)SQL";

// What the program's tables (or their sequences) all give: each right that every
// one of them giving any right gives, passed on where each lets it be. One that
// gives none (left so by an earlier version's work, or kept to its owner) says
// nothing of the others.
QHash<QString, bool> comuns(const QList<const RelacaoComDireitos *> &relacoes)
{
    QHash<QString, bool> r;
    bool primeira = true;
    for (const RelacaoComDireitos *rel : relacoes) {
        if (rel->direitos.isEmpty())
            continue;
        if (primeira) {
            r = rel->direitos;
            primeira = false;
            continue;
        }
        for (auto it = r.begin(); it != r.end();) {
            const auto d = rel->direitos.constFind(it.key());
            if (d == rel->direitos.cend()) {
                it = r.erase(it);
                continue;
            }
            it.value() = it.value() && d.value();
            ++it;
        }
    }
    return r;
}

QString programaDe(const RelacaoComDireitos &r)
{
    if (r.tipo == u"r" || r.tipo == u"p")
        return QStringLiteral("table\n") + r.nome;
    if (r.tipo == u"v")
        return QStringLiteral("view\n") + r.nome;
    if (r.tipo == u"m")
        return QStringLiteral("materialized view\n") + r.nome;
    return QString();
}

// The GRANT statements that give `direitos` on the relation, one per role and
// grant option.
QStringList concessoes(const QString &esquema, const RelacaoComDireitos &r, const QHash<QString, bool> &direitos)
{
    QMap<std::pair<QString, bool>, QStringList> porPapel;
    for (auto it = direitos.cbegin(); it != direitos.cend(); ++it) {
        const QString papel = it.key().section(u'\n', 0, 0), direito = it.key().section(u'\n', 1);
        porPapel[{papel, it.value()}] << direito;
    }
    QStringList out;
    for (auto it = porPapel.cbegin(); it != porPapel.cend(); ++it) {
        QStringList lista = it.value();
        lista.sort();
        out << QStringLiteral("GRANT %1 ON %2 %3.%4 TO %5%6")
                   .arg(lista.join(QStringLiteral(", ")),
                        r.tipo == u"S" ? QStringLiteral("SEQUENCE") : QStringLiteral("TABLE"),
                        Database::quoteIdentifier(esquema), Database::quoteIdentifier(r.nome),
                        it.key().first.isEmpty() ? QStringLiteral("PUBLIC") : Database::quoteIdentifier(it.key().first),
                        it.key().second ? QStringLiteral(" WITH GRANT OPTION") : QString());
    }
    return out;
}

QString comE(const QStringList &itens)
{
    if (itens.size() < 2)
        return itens.join(QString());
    return itens.mid(0, itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

} // namespace

DbResult<QList<RelacaoComDireitos>> relacoesComDireitos(Database &db, const QString &esquema)
{
    QList<RelacaoComDireitos> out;
    auto r = db.select(QString::fromUtf8(kRelacoes), {Value(esquema)},
                       {{QStringLiteral("oid"), ColType::Long}, {QStringLiteral("nome"), ColType::Text},
                        {QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("dona"), ColType::Text},
                        {QStringLiteral("papel"), ColType::Text},
                        {QStringLiteral("direito"), ColType::Text}, {QStringLiteral("repassa"), ColType::YesNo},
                        {QStringLiteral("proprio"), ColType::YesNo}});
    if (!r.ok())
        return {out, r.status};
    for (const Row &l : std::as_const(r.value)) {
        const qint64 oid = l.integer(QStringLiteral("oid"));
        if (out.isEmpty() || out.last().oid != oid) {
            RelacaoComDireitos rel;
            rel.oid = oid;
            rel.nome = l.text(QStringLiteral("nome"));
            rel.tipo = l.text(QStringLiteral("tipo"));
            rel.dona = l.text(QStringLiteral("dona"));
            out << rel;
        }
        const QString direito = l.text(QStringLiteral("direito"));
        if (direito.isEmpty() || l.yes(QStringLiteral("proprio")))
            continue;
        const QString chave = l.text(QStringLiteral("papel")) + u'\n' + direito;
        out.last().direitos[chave] = out.last().direitos.value(chave) || l.yes(QStringLiteral("repassa"));
    }
    return {out, DbStatus()};
}

DbStatus concedeAoQueFoiFeito(Database &db, const QString &esquema, const QList<RelacaoComDireitos> &antes)
{
    const QSet<QString> programa = objetosDoProgramaPg();
    QHash<QString, const RelacaoComDireitos *> antesPorNome;
    QSet<QString> tabelasDoPrograma;
    QList<const RelacaoComDireitos *> tabelas, sequencias;
    for (const RelacaoComDireitos &r : antes) {
        antesPorNome.insert(r.nome, &r);
        if ((r.tipo == u"r" || r.tipo == u"p") && programa.contains(programaDe(r))) {
            tabelas << &r;
            tabelasDoPrograma.insert(r.nome);
        }
    }
    for (const RelacaoComDireitos &r : antes)
        if (r.tipo == u"S" && tabelasDoPrograma.contains(r.dona))
            sequencias << &r;
    const QHash<QString, bool> dasTabelas = comuns(tabelas), dasSequencias = comuns(sequencias);
    if (dasTabelas.isEmpty() && dasSequencias.isEmpty() && std::none_of(antes.cbegin(), antes.cend(), [](const auto &r) {
            return r.tipo == u"v" && !r.direitos.isEmpty();
        }))
        return DbStatus(); // nothing given to anyone: nothing to give

    auto depois = relacoesComDireitos(db, esquema);
    if (!depois.ok())
        return depois.status;
    // What the work made: the program's tables and views not there before, or there
    // under another identity (made again).
    QSet<QString> feitas;
    QStringList comandos;
    for (const RelacaoComDireitos &r : std::as_const(depois.value)) {
        if (r.tipo == u"S" || !programa.contains(programaDe(r)))
            continue;
        const RelacaoComDireitos *era = antesPorNome.value(r.nome);
        if (era && era->oid == r.oid)
            continue;
        feitas.insert(r.nome);
        QHash<QString, bool> direitos = dasTabelas;
        if (era)
            for (auto it = era->direitos.cbegin(); it != era->direitos.cend(); ++it)
                direitos[it.key()] = direitos.value(it.key()) || it.value();
        comandos << concessoes(esquema, r, direitos);
    }
    for (const RelacaoComDireitos &r : std::as_const(depois.value)) {
        if (r.tipo != u"S" || !feitas.contains(r.dona))
            continue;
        const RelacaoComDireitos *era = antesPorNome.value(r.nome);
        if (era && era->oid == r.oid)
            continue;
        comandos << concessoes(esquema, r, dasSequencias);
    }
    for (const QString &c : std::as_const(comandos))
        if (auto e = db.exec(c); !e.ok())
            return e.status;
    return DbStatus();
}

QString condicaoMarcasGravaveis()
{
    const QString tabela = QString::fromLatin1(Database::TabelaMarcas).toLower();
    return QStringLiteral(
               "(SELECT m.t IS NULL OR (pg_catalog.has_table_privilege(m.t, 'SELECT') "
               "AND pg_catalog.has_table_privilege(m.t, 'INSERT') AND pg_catalog.has_table_privilege(m.t, 'UPDATE') "
               "AND pg_catalog.has_table_privilege(m.t, 'DELETE') "
               "AND coalesce(pg_catalog.has_sequence_privilege(m.s, 'USAGE, UPDATE'), true)) "
               "FROM (SELECT r.t, CASE WHEN r.t IS NOT NULL THEN pg_catalog.pg_get_serial_sequence('%1', 'regid') "
               "END AS s FROM (SELECT pg_catalog.to_regclass('%1') AS t) r) m)")
        .arg(tabela);
}

DbStatus recusaDasMarcas(Database &db)
{
    if (db.isSQLite())
        return DbStatus();
    const QString tabela = QString::fromLatin1(Database::TabelaMarcas).toLower();
    auto r = db.selectOne(
        QStringLiteral(
            "SELECT CAST(current_user AS text) AS usuario, n.nspname::text AS esquema, c.relname::text AS tabela, "
            "pg_catalog.has_table_privilege(c.oid, 'SELECT') AS s, pg_catalog.has_table_privilege(c.oid, 'INSERT') AS i, "
            "pg_catalog.has_table_privilege(c.oid, 'UPDATE') AS u, pg_catalog.has_table_privilege(c.oid, 'DELETE') AS d, "
            "coalesce(q.s, '') AS sequencia, "
            "coalesce(pg_catalog.has_sequence_privilege(q.s, 'USAGE, UPDATE'), true) AS usa "
            "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace, "
            "LATERAL (SELECT pg_catalog.pg_get_serial_sequence(pg_catalog.quote_ident(n.nspname) || '.' || "
            "pg_catalog.quote_ident(c.relname), 'regid') AS s) q "
            "WHERE c.oid = pg_catalog.to_regclass('%1')")
            .arg(tabela),
        {},
        {{QStringLiteral("usuario"), ColType::Text}, {QStringLiteral("esquema"), ColType::Text},
         {QStringLiteral("tabela"), ColType::Text}, {QStringLiteral("s"), ColType::YesNo},
         {QStringLiteral("i"), ColType::YesNo}, {QStringLiteral("u"), ColType::YesNo},
         {QStringLiteral("d"), ColType::YesNo}, {QStringLiteral("sequencia"), ColType::Text},
         {QStringLiteral("usa"), ColType::YesNo}});
    if (!r.ok())
        return r.status;
    if (!r.value)
        return DbStatus(); // no marks table: its writes go without a mark
    const Row &l = *r.value;
    QStringList falta;
    for (const char *d : {"SELECT", "INSERT", "UPDATE", "DELETE"})
        if (!l.yes(QString::fromLatin1(d).left(1).toLower()))
            falta << QString::fromLatin1(d);
    const bool usa = l.yes(QStringLiteral("usa"));
    if (falta.isEmpty() && usa)
        return DbStatus();
    const QString usuario = l.text(QStringLiteral("usuario")), esquema = l.text(QStringLiteral("esquema"));
    const QString nomeTabela = esquema + u'.' + l.text(QStringLiteral("tabela"));
    const QString qualificada =
        Database::quoteIdentifier(esquema) + u'.' + Database::quoteIdentifier(l.text(QStringLiteral("tabela")));
    // The sequence as the server names it, qualified (quoted where it needs it).
    const QString sequencia = l.text(QStringLiteral("sequencia"));
    QStringList faltas, comandos;
    if (!falta.isEmpty()) {
        faltas << QStringLiteral("o direito %1 na tabela %2").arg(comE(falta), aspas(nomeTabela));
        comandos << QStringLiteral("GRANT %1 ON %2 TO %3")
                        .arg(falta.join(QStringLiteral(", ")), qualificada, Database::quoteIdentifier(usuario));
    }
    if (!usa) {
        faltas << QStringLiteral("o direito USAGE na sequência %1").arg(aspas(QString(sequencia).remove(u'"')));
        comandos << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2").arg(sequencia, Database::quoteIdentifier(usuario));
    }
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O usuário %1 não tem %2, de que o sistema precisa para anotar cada gravação (a anotação diz "
                       "se a gravação foi feita quando a ligação com o servidor cai). Sem esse direito nada pode ser "
                       "gravado nesta estação. Peça ao administrador do servidor que o conceda (%3).")
            .arg(aspas(usuario), faltas.join(QStringLiteral(" nem ")), comandos.join(QStringLiteral("; "))));
}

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
