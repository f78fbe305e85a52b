// A statement the server refused for a right the user lacks, said in Portuguese:
// which right, on which of the program's relations, and the GRANT that gives it.
#include "data/Database.h"
#include "data/DireitosEsquema.h"
#include "data/PalavrasDosDireitos.h"
#include <QHash>
#include <QRegularExpression>

namespace kelmo {

using direitos::arrayDeTexto;
using direitos::aspas;
using direitos::comE;

namespace {

// A right a statement needs on one of the program's relations (or on the sequence of
// a table's key).
struct DireitoPreciso {
    QString relacao; // as the server stores its name
    QString direito; // SELECT, INSERT, UPDATE, DELETE; USAGE: on the table's key sequence
};

// The program's relations by the name the server stores, each with whether it is a
// view and whether it has a key sequence.
struct RelacaoDoPrograma {
    bool visao = false;
    bool sequencia = false;
};

const QHash<QString, RelacaoDoPrograma> &relacoesDoPrograma()
{
    static const QHash<QString, RelacaoDoPrograma> r = [] {
        QHash<QString, RelacaoDoPrograma> h;
        for (const TableDef &t : Catalogue::instance().tables())
            h.insert(Database::foldIdentifier(t.name), {false, true});
        for (const ViewDef &v : Catalogue::instance().views())
            h.insert(Database::foldIdentifier(v.name), {true, false});
        for (const ObjectDef &o : Catalogue::instance().objects())
            if (o.kind == u"table")
                h.insert(Database::foldIdentifier(o.name), {false, false});
        return h;
    }();
    return r;
}

// What the statement `sql` needs of the program's relations: its verb's right on the
// relation it writes (and SELECT where it picks or hands back rows, USAGE on the key
// sequence of a table it inserts into), SELECT on those it reads.
QList<DireitoPreciso> direitosDaInstrucao(const QString &sql)
{
    const auto &programa = relacoesDoPrograma();
    static const QRegularExpression escrita(
        QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lidas(QStringLiteral("\\b(?:FROM|JOIN)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression filtra(QStringLiteral("\\b(WHERE|RETURNING)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<DireitoPreciso> out;
    const auto inclui = [&out](const QString &relacao, const QString &direito) {
        for (const DireitoPreciso &d : std::as_const(out))
            if (d.relacao == relacao && d.direito == direito)
                return;
        out.append({relacao, direito});
    };
    QString alvo;
    if (const auto m = escrita.match(sql); m.hasMatch()) {
        alvo = Database::foldIdentifier(m.captured(2));
        if (programa.contains(alvo)) {
            const QString verbo = m.captured(1).section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
            inclui(alvo, verbo);
            if (filtra.match(sql).hasMatch())
                inclui(alvo, QStringLiteral("SELECT"));
            if (verbo == u"INSERT" && programa.value(alvo).sequencia)
                inclui(alvo, QStringLiteral("USAGE"));
        }
    }
    for (auto it = lidas.globalMatch(sql); it.hasNext();) {
        const QString nome = Database::foldIdentifier(it.next().captured(1));
        if (programa.contains(nome) && !(nome == alvo && sql.trimmed().startsWith(u'D', Qt::CaseInsensitive)))
            inclui(nome, QStringLiteral("SELECT"));
    }
    return out;
}

// The rights in `faltas` said and granted, relation by relation: "o direito INSERT e
// SELECT na tabela "academia.aluno"" and its GRANT.
struct DireitosDitos {
    QStringList faltas, comandos;
    int direitos = 0;
};

DireitosDitos ditos(const QList<DireitoPreciso> &faltas, const QString &esquema, const QString &usuario)
{
    DireitosDitos r;
    QStringList ordem;
    QHash<QString, QStringList> porRelacao;
    for (const DireitoPreciso &d : faltas) {
        const QString chave = d.direito == u"USAGE" ? d.relacao + QStringLiteral("_regid_seq") : d.relacao;
        if (!porRelacao.contains(chave))
            ordem << chave;
        porRelacao[chave] << d.direito;
        ++r.direitos;
    }
    const QString para = usuario.isEmpty() ? QStringLiteral("CURRENT_USER") : Database::quoteIdentifier(usuario);
    for (const QString &nome : std::as_const(ordem)) {
        const QStringList direitos = porRelacao.value(nome);
        const bool sequencia = direitos == QStringList{QStringLiteral("USAGE")};
        const bool visao = relacoesDoPrograma().value(nome).visao;
        const QString qualificado = esquema.isEmpty() ? nome : esquema + u'.' + nome;
        const QString sql = esquema.isEmpty() ? Database::quoteIdentifier(nome)
                                              : Database::quoteIdentifier(esquema) + u'.' + Database::quoteIdentifier(nome);
        r.faltas << QStringLiteral("o direito %1 %2 %3")
                        .arg(comE(direitos),
                             sequencia ? QStringLiteral("na sequência") : visao ? QStringLiteral("na visão")
                                                                                 : QStringLiteral("na tabela"),
                             aspas(qualificado));
        r.comandos << QStringLiteral("GRANT %1 ON %2%3 TO %4")
                          .arg(direitos.join(QStringLiteral(", ")), sequencia ? QStringLiteral("SEQUENCE ") : QString(),
                               sql, para);
    }
    return r;
}

} // namespace

DbError semDireitoEmPortugues(Database &db, const QString &sql, const DbError &e, const QString &usuario,
                              const QString &esquema)
{
    // The question asked of the server may itself be refused: then it is not asked again.
    static thread_local bool perguntando = false;
    DbError r = e;
    const QList<DireitoPreciso> precisos = direitosDaInstrucao(sql);
    QString quem = usuario, onde = esquema;
    QList<DireitoPreciso> faltas;
    bool exatos = false;
    if (!precisos.isEmpty() && db.transactionDepth() == 0 && !perguntando && !db.sessaoEncerrada()) {
        // Outside a transaction the server tells which of those rights the user lacks.
        perguntando = true;
        QStringList relacoes, direitos;
        for (const DireitoPreciso &d : precisos) {
            relacoes << (esquema.isEmpty() ? Database::quoteIdentifier(d.relacao)
                                           : Database::quoteIdentifier(esquema) + u'.' + Database::quoteIdentifier(d.relacao));
            direitos << d.direito;
        }
        auto tem = db.select(
            QStringLiteral(
                "SELECT CASE WHEN x.direito = 'USAGE' THEN coalesce(pg_catalog.has_sequence_privilege(pg_catalog."
                "pg_get_serial_sequence(x.relacao, 'regid'), 'USAGE, UPDATE'), true) ELSE coalesce(pg_catalog."
                "has_table_privilege(pg_catalog.to_regclass(x.relacao), x.direito), true) END AS tem, "
                "coalesce((SELECT n.nspname::text FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                "ON n.oid = c.relnamespace WHERE c.oid = pg_catalog.to_regclass(x.relacao)), '') AS esquema, "
                "CAST(current_user AS text) AS usuario "
                "FROM ROWS FROM (pg_catalog.unnest(CAST(? AS text[])), pg_catalog.unnest(CAST(? AS text[]))) "
                "WITH ORDINALITY AS x(relacao, direito, n) "
                "ORDER BY x.n"),
            {Value(arrayDeTexto(relacoes)), Value(arrayDeTexto(direitos))},
            {{QStringLiteral("tem"), ColType::YesNo}, {QStringLiteral("esquema"), ColType::Text},
             {QStringLiteral("usuario"), ColType::Text}});
        perguntando = false;
        if (tem.ok() && tem.value.size() == precisos.size()) {
            exatos = true;
            for (int i = 0; i < precisos.size(); ++i) {
                const Row &l = tem.value.at(i);
                quem = l.text(QStringLiteral("usuario"));
                if (onde.isEmpty())
                    onde = l.text(QStringLiteral("esquema"));
                if (!l.yes(QStringLiteral("tem")))
                    faltas << precisos.at(i);
            }
        }
    }
    if (faltas.isEmpty()) {
        exatos = false;
        faltas = precisos;
    }
    const QString usuarioDito = quem.isEmpty() ? QStringLiteral("desta estação") : aspas(quem);
    if (faltas.isEmpty()) {
        r.text = QStringLiteral("O usuário %1 não tem um direito de que o sistema precisa no banco de dados para esta "
                                "operação. Peça ao administrador do servidor que conceda a esse usuário os direitos nas "
                                "tabelas do sistema%2.")
                     .arg(usuarioDito, onde.isEmpty() ? QString() : QStringLiteral(" do esquema %1").arg(aspas(onde)));
        return r;
    }
    const DireitosDitos d = ditos(faltas, onde, quem);
    if (exatos)
        r.text = QStringLiteral("O usuário %1 não tem %2, de que o sistema precisa para esta operação. Peça ao "
                                "administrador do servidor que %3 conceda (%4).")
                     .arg(usuarioDito, d.faltas.join(QStringLiteral(" nem ")),
                          d.direitos == 1 ? QStringLiteral("o") : QStringLiteral("os"),
                          d.comandos.join(QStringLiteral("; ")));
    else
        r.text = QStringLiteral("O usuário %1 não tem algum destes direitos, de que o sistema precisa para esta "
                                "operação: %2. Peça ao administrador do servidor que conceda o que falta (%3).")
                     .arg(usuarioDito, d.faltas.join(QStringLiteral(", ")), d.comandos.join(QStringLiteral("; ")));
    return r;
}

} // namespace kelmo
