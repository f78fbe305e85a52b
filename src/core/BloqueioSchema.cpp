// What the overdue-member blocking keeps so that it runs only when its answer could
// have changed: a change mark that every write to the fields it reads moves, in the
// writing transaction, and the mark and day the last blocking saw.
//
// The mark is moved by triggers, so every writer counts: the program, a bulk load,
// another program on the same database. The blocking's own updates do not count
// (they leave the members as the blocking wants them).
//
// PostgreSQL: a deferred constraint trigger moves the mark once per transaction, at
// its commit, so that the mark's row is held only while the writer commits (a member
// saved during another workstation's month generation never waits for it). Whether
// the running transaction has a move pending, and whether the blocking is writing,
// are transaction-local settings: "kelmo.inadimplencia" and "kelmo.bloqueio".
// SQLite: a row trigger moves the mark at once (the database has one writer at a
// time anyway); the blocking marks itself at work in its own, uncommitted, row of
// UltimoBloqueio, which no other connection sees.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

namespace {

// The fields the blocking reads, per table.
struct Vigiada {
    const char *tabela;
    QStringList campos;
};

const Vigiada kVigiadas[] = {
    {"Mensalidade", {"Aluno", "Vencimento", "Baixado"}},
    {"Aluno", {"Codigo", "Situacao", "Bloqueio"}},
};

// The schema version that brings the mark in.
constexpr int kVersao = 2;

// "some field of the table changed". Texts are compared byte by byte: a change the
// house collation calls no change (letter case) still counts.
QString algumMudou(const Vigiada &v, bool sqlite)
{
    const TableDef *def = Catalogue::instance().table(QString::fromLatin1(v.tabela));
    QStringList s;
    for (const QString &c : v.campos) {
        const Column *col = def ? def->column(c) : nullptr;
        const bool texto = !col || col->type == ColType::Text || col->type == ColType::Memo;
        const QString bytes = !texto ? QString() : sqlite ? QStringLiteral(" COLLATE BINARY") : QStringLiteral(" COLLATE \"C\"");
        // SQLite compares with the collation either side names.
        s << (sqlite ? QStringLiteral("OLD.%1 IS NOT NEW.%1%2") : QStringLiteral("OLD.%1%2 IS DISTINCT FROM NEW.%1%2"))
                 .arg(c, bytes);
    }
    return u'(' + s.join(QStringLiteral(" OR ")) + u')';
}

QStringList sqlite()
{
    QStringList out;
    const QString fora = QStringLiteral("(SELECT EmCurso FROM UltimoBloqueio WHERE RegId = 1) IS NOT 1");
    const QString move = QStringLiteral(
        "BEGIN INSERT INTO AlteracaoInadimplencia (RegId, Marca) VALUES (1, 1) "
        "ON CONFLICT (RegId) DO UPDATE SET Marca = Marca + 1; END");
    for (const Vigiada &v : kVigiadas) {
        const QString t = QString::fromLatin1(v.tabela);
        const QString n = t.toLower();
        for (const char *acao : {"insere", "apaga", "altera"})
            out << QStringLiteral("DROP TRIGGER IF EXISTS inadimplencia_%1_%2").arg(n, QString::fromLatin1(acao));
        out << QStringLiteral("CREATE TRIGGER inadimplencia_%1_insere AFTER INSERT ON %2 WHEN %3 %4")
                   .arg(n, t, fora, move)
            << QStringLiteral("CREATE TRIGGER inadimplencia_%1_apaga AFTER DELETE ON %2 WHEN %3 %4")
                   .arg(n, t, fora, move)
            << QStringLiteral("CREATE TRIGGER inadimplencia_%1_altera AFTER UPDATE OF %2 ON %3 WHEN %4 AND %5 %6")
                   .arg(n, v.campos.join(QStringLiteral(", ")), t, algumMudou(v, true),
                        fora, move);
    }
    out << QStringLiteral("INSERT OR IGNORE INTO AlteracaoInadimplencia (RegId, Marca) VALUES (1, 0)")
        << QStringLiteral("INSERT OR IGNORE INTO UltimoBloqueio (RegId, EmCurso) VALUES (1, 0)");
    return out;
}

QStringList postgres()
{
    QStringList out;
    // The function finds the mark's table in the schema it was created in, whatever
    // the writer's search path.
    out << QStringLiteral(
        "CREATE OR REPLACE FUNCTION move_inadimplencia() RETURNS trigger LANGUAGE plpgsql "
        "SET search_path FROM CURRENT AS $$ BEGIN "
        "INSERT INTO AlteracaoInadimplencia AS a (RegId, Marca) VALUES (1, 1) "
        "ON CONFLICT (RegId) DO UPDATE SET Marca = a.Marca + 1; "
        "RETURN NULL; END $$");
    // Queued once per transaction, not while the blocking writes; the setting and the
    // queued move are undone together when a savepoint rolls back.
    const QString uma = QStringLiteral(
        "current_setting('kelmo.bloqueio', true) IS DISTINCT FROM '1' "
        "AND current_setting('kelmo.inadimplencia', true) IS DISTINCT FROM '1' "
        "AND set_config('kelmo.inadimplencia', '1', true) = '1'");
    for (const Vigiada &v : kVigiadas) {
        const QString t = QString::fromLatin1(v.tabela);
        const QString n = t.toLower();
        out << QStringLiteral("DROP TRIGGER IF EXISTS inadimplencia_%1_escreve ON %2").arg(n, t)
            << QStringLiteral("CREATE CONSTRAINT TRIGGER inadimplencia_%1_escreve AFTER INSERT OR DELETE ON %2 "
                              "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (%3) "
                              "EXECUTE FUNCTION move_inadimplencia()")
                   .arg(n, t, uma)
            << QStringLiteral("DROP TRIGGER IF EXISTS inadimplencia_%1_altera ON %2").arg(n, t)
            << QStringLiteral("CREATE CONSTRAINT TRIGGER inadimplencia_%1_altera AFTER UPDATE OF %2 ON %3 "
                              "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (%4 AND %5) "
                              "EXECUTE FUNCTION move_inadimplencia()")
                   .arg(n, v.campos.join(QStringLiteral(", ")), t,
                        algumMudou(v, false), uma)
            << QStringLiteral("DROP TRIGGER IF EXISTS inadimplencia_%1_esvazia ON %2").arg(n, t)
            << QStringLiteral("CREATE TRIGGER inadimplencia_%1_esvazia AFTER TRUNCATE ON %2 "
                              "FOR EACH STATEMENT EXECUTE FUNCTION move_inadimplencia()")
                   .arg(n, t);
    }
    out << QStringLiteral("INSERT INTO AlteracaoInadimplencia (RegId, Marca) VALUES (1, 0) ON CONFLICT (RegId) DO NOTHING")
        << QStringLiteral("INSERT INTO UltimoBloqueio (RegId, EmCurso) VALUES (1, false) ON CONFLICT (RegId) DO NOTHING");
    return out;
}

DbStatus criaMarcaInadimplencia(Database &db)
{
    for (const QString &sql : db.isSQLite() ? sqlite() : postgres()) {
        auto r = db.exec(sql);
        if (!r.ok())
            return r.status;
    }
    return DbStatus();
}

} // namespace

KELMO_SCHEMA(bloqueioTables)
{
    // One row each (RegId 1).
    cat.addTable({QStringLiteral("AlteracaoInadimplencia"), {longint("Marca")}, {}});
    cat.addTable({QStringLiteral("UltimoBloqueio"), {longint("Marca"), date("Data"), yesno("EmCurso")}, {}});
    cat.addMigration({kVersao, QStringLiteral("marca de inadimplência"), &criaMarcaInadimplencia});
    cat.addObject({QStringLiteral("function"), QStringLiteral("move_inadimplencia")});
}

} // namespace kelmo
