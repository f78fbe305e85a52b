// A restore and the other workstations of the database: those whose sessions ended
// before it, those that start while it runs, whatever their address names, and a
// table another session holds. The schema a restore (and the schema work) takes as
// the program's is the one the session works in, however the address reaches it.
#include "support/ColunaDeTexto.h"
#include "support/FormDriver.h"
#include "support/ServidorDeTeste.h"
#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "data/TravaEstacoes.h"
#include "tools/backup/CopiaSeguranca.h"
#include "ui/patterns/RegisterFormB.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void sql(Database &db, const QString &comando, const Params &p = {})
{
    auto r = db.exec(comando, p);
    QVERIFY2(r.ok(), qPrintable(comando + ": " + r.status.text()));
}

std::unique_ptr<Database> abre(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        qFatal("open failed: %s", qPrintable(r.status.text()));
    return std::move(r.value);
}

DbStatus gravaAluno(Database &db, const QString &codigo)
{
    return db.table("Aluno")
        .insert(Row{{"Codigo", codigo}, {"Nome", "Aluno " + codigo}, {"Situacao", "N"}, {"Bloqueio", ""}})
        .status;
}

QStringList alunos(Database &db) { return coluna(db, "SELECT Codigo AS v FROM Aluno ORDER BY Codigo"); }

qint64 pidDe(Database &db)
{
    auto r = db.selectOne("SELECT pg_backend_pid() AS pid", {}, {{"pid", ColType::Long}});
    return r.ok() && r.value ? r.value->integer("pid") : -1;
}

// How a workstation reaches the schema "academia".
enum class Acesso {
    Dono,      // the owner's login, the schema in its address
    DonoSemEsquema, // the owner's login, the address naming no schema (the login's
                    // search path in the database, where a test sets it, reaches it)
    Grupo,     // a clerk's login, granted the rights through a group, the schema in its address
    SemEsquema, // a clerk's login whose own search path reaches the schema: the address names none
    // Clerks' logins whose address names no schema and whose own search path names
    // another schema before the program's: "public" first; the server's default
    // ("$user", public) with the program's schema after it, the login having no schema
    // of its own, and having one (made by the test in each database).
    PublicPrimeiro,
    UsuarioSemEsquema,
    UsuarioComEsquema
};

// What ends the workstations' sessions.
enum class Fim { Reinicio, Administrador };

// What the workstation does next.
enum class Acao { Leitura, Gravacao, Transacao };

DbStatus faz(Database &db, Acao acao, const QString &codigo)
{
    switch (acao) {
    case Acao::Leitura:
        return db.select("SELECT Codigo FROM Aluno").status;
    case Acao::Gravacao:
        return gravaAluno(db, codigo);
    case Acao::Transacao: {
        Transaction tx(db);
        if (!tx.ok())
            return tx.status();
        if (DbStatus st = gravaAluno(db, codigo); !st.ok())
            return st;
        return tx.commit();
    }
    }
    return DbStatus();
}

} // namespace

class TstRestauracaoEstacoes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void chaveDoServidorEhADoPrograma_data();
    void chaveDoServidorEhADoPrograma();
    void estacaoSemSessaoVeARestauracao_data();
    void estacaoSemSessaoVeARestauracao();
    void formularioNaoGravaSobreARestauracao();
    void enderecoSemEsquemaDuranteARestauracao();
    void tabelaPresaRecusaEmPalavras_data();
    void tabelaPresaRecusaEmPalavras();
    void atualizacaoSerializadaPorEsquema();
    void restauraNoEsquemaDaSessao_data();
    void restauraNoEsquemaDaSessao();
    void caminhoComOutroEsquemaAntes_data();
    void caminhoComOutroEsquemaAntes();

private:
    // A new database of the test's server, owned by the owner's login, with the
    // program's schema "academia" made by the owner's start; the clerks' group given
    // the rights. The owner's context is handed back.
    std::unique_ptr<TestContext> novaAcademia(const QString &banco);
    QString endereco(const QString &banco, Acesso acesso) const;
    // A workstation started as the program starts, on the address of `acesso`.
    std::unique_ptr<TestContext> estacao(const QString &banco, Acesso acesso);
    Database &admin() { return *admin_; }

    QTemporaryDir temporaria_;
    std::unique_ptr<ServidorDeTeste> servidor_;
    std::unique_ptr<Database> admin_; // the superuser, on the server's own database
    int bancos_ = 0;
};

void TstRestauracaoEstacoes::initTestCase()
{
    // PostgreSQL copies are made in the temporary folder: one of our own. psql runs in
    // the current folder, which must be there (a context's program folder goes).
    QVERIFY(temporaria_.isValid());
    qputenv("TMPDIR", QFile::encodeName(temporaria_.path()));
    QVERIFY(QDir::setCurrent(temporaria_.path()));
    if (!onPostgres())
        return;
    servidor_ = std::make_unique<ServidorDeTeste>(false);
    if (!servidor_->pronto())
        QSKIP(qPrintable("no server of the test's own: " + servidor_->motivo()));
    QVERIFY2(servidor_->inicia(), qPrintable(servidor_->motivo()));
    admin_ = abre(servidor_->endereco());
    sql(admin(), "CREATE ROLE dono LOGIN");
    sql(admin(), "CREATE ROLE balcao NOLOGIN");
    sql(admin(), "CREATE ROLE caixa LOGIN IN ROLE balcao");
    sql(admin(), "CREATE ROLE recepcao LOGIN IN ROLE balcao");
    sql(admin(), "ALTER ROLE recepcao SET search_path = academia");
    for (const char *s : {"CREATE ROLE balcao1 LOGIN IN ROLE balcao", "ALTER ROLE balcao1 SET search_path = public, academia",
                          "CREATE ROLE balcao2 LOGIN IN ROLE balcao",
                          "ALTER ROLE balcao2 SET search_path = \"$user\", public, academia",
                          "CREATE ROLE balcao3 LOGIN IN ROLE balcao",
                          "ALTER ROLE balcao3 SET search_path = \"$user\", public, academia"})
        sql(admin(), s);
}

std::unique_ptr<TestContext> TstRestauracaoEstacoes::novaAcademia(const QString &banco)
{
    sql(admin(), QString("CREATE DATABASE %1 OWNER dono").arg(banco));
    auto dono = estacao(banco, Acesso::Dono);
    if (!dono)
        return nullptr;
    Database &db = dono->db();
    for (const char *s : {"GRANT USAGE ON SCHEMA academia TO balcao",
                          "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA academia TO balcao",
                          "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA academia TO balcao"}) {
        auto r = db.exec(s);
        if (!r.ok()) {
            qWarning("%s: %s", s, qPrintable(r.status.text()));
            return nullptr;
        }
    }
    return dono;
}

QString TstRestauracaoEstacoes::endereco(const QString &banco, Acesso acesso) const
{
    const QString base = QString("postgresql://127.0.0.1:%1/%2?user=").arg(servidor_->porta()).arg(banco);
    switch (acesso) {
    case Acesso::Dono:
        return base + "dono&schema=academia";
    case Acesso::DonoSemEsquema:
        return base + "dono";
    case Acesso::Grupo:
        return base + "caixa&schema=academia";
    case Acesso::SemEsquema:
        return base + "recepcao";
    case Acesso::PublicPrimeiro:
        return base + "balcao1";
    case Acesso::UsuarioSemEsquema:
        return base + "balcao2";
    case Acesso::UsuarioComEsquema:
        return base + "balcao3";
    }
    return QString();
}

std::unique_ptr<TestContext> TstRestauracaoEstacoes::estacao(const QString &banco, Acesso acesso)
{
    auto t = std::make_unique<TestContext>(false);
    t->dbSpec = endereco(banco, acesso);
    t->writeFile("Servidor.ini", QString("[DataBase]\nPathName=%1\n").arg(t->dbSpec).toUtf8());
    const DbStatus st = InicializaSistema(t->ctx);
    QDir::setCurrent(temporaria_.path());
    if (!st.ok()) {
        qWarning("start on %s failed: %s", qPrintable(t->dbSpec), qPrintable(st.text()));
        return nullptr;
    }
    return t;
}

void TstRestauracaoEstacoes::chaveDoServidorEhADoPrograma_data()
{
    QTest::addColumn<QString>("esquema");
    QTest::newRow("none") << "";
    QTest::newRow("public") << "public";
    QTest::newRow("a plain name") << "academia";
    QTest::newRow("accents, capitals, blanks and quotes") << "Academia São \"João\" d'Ávila";
}

// The workstations' lock key the server makes for the schema a session works in is
// the one the program makes for the schema a restore restores.
void TstRestauracaoEstacoes::chaveDoServidorEhADoPrograma()
{
    if (!onPostgres())
        QSKIP("the lock is PostgreSQL's");
    QFETCH(QString, esquema);
    auto r = admin().selectOne("SELECT CAST(" + chaveTravaEstacoesSql("CAST(? AS text)") + " AS text) AS k",
                               {Value(esquema)}, {{"k", ColType::Text}});
    QVERIFY2(r.ok() && r.value, qPrintable(r.status.text()));
    QCOMPARE(r.value->text("k"), QString::number(chaveTravaEstacoes(esquema)));
}

void TstRestauracaoEstacoes::estacaoSemSessaoVeARestauracao_data()
{
    QTest::addColumn<int>("acessoN"); // Acesso
    QTest::addColumn<int>("fimN");    // Fim
    QTest::addColumn<bool>("restaura");
    QTest::addColumn<int>("acaoN");   // Acao
    QTest::newRow("the owner's login, server restarted, a read")
        << int(Acesso::Dono) << int(Fim::Reinicio) << true << int(Acao::Leitura);
    QTest::newRow("the owner's login, session ended by the administrator, a write")
        << int(Acesso::Dono) << int(Fim::Administrador) << true << int(Acao::Gravacao);
    QTest::newRow("a clerk of the group, server restarted, a transaction")
        << int(Acesso::Grupo) << int(Fim::Reinicio) << true << int(Acao::Transacao);
    QTest::newRow("a clerk of the group, session ended by the administrator, a read")
        << int(Acesso::Grupo) << int(Fim::Administrador) << true << int(Acao::Leitura);
    QTest::newRow("an address without the schema, server restarted, a write")
        << int(Acesso::SemEsquema) << int(Fim::Reinicio) << true << int(Acao::Gravacao);
    QTest::newRow("an address without the schema, session ended by the administrator, a transaction")
        << int(Acesso::SemEsquema) << int(Fim::Administrador) << true << int(Acao::Transacao);
    QTest::newRow("no restore: a clerk of the group, server restarted, a write")
        << int(Acesso::Grupo) << int(Fim::Reinicio) << false << int(Acao::Gravacao);
    QTest::newRow("no restore: an address without the schema, session ended by the administrator, a transaction")
        << int(Acesso::SemEsquema) << int(Fim::Administrador) << false << int(Acao::Transacao);
}

// Two workstations open, each having stored a member since the backup; their
// sessions end, and the owner restores the backup (no other workstation has a
// session: it goes through). Each workstation's next action, whatever it is, finds
// the restore before anything is stored: the clerk is told, once, and the run ends;
// nothing it does after is sent. The restored data stays as restored; the owner's
// connection, whose own restore it was, goes on untold. Without a restore the
// workstations go on as if nothing happened.
void TstRestauracaoEstacoes::estacaoSemSessaoVeARestauracao()
{
    if (!onPostgres())
        QSKIP("sessions and server restarts are PostgreSQL's; an SQLite connection never ends unseen");
    QFETCH(int, acessoN);
    QFETCH(int, fimN);
    QFETCH(bool, restaura);
    QFETCH(int, acaoN);
    const auto acesso = Acesso(acessoN);
    const auto fim = Fim(fimN);
    const auto acao = Acao(acaoN);
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    QVERIFY(gravaAluno(dono->db(), "000001").ok());
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(dono->db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));

    auto a = estacao(banco, acesso);
    auto b = estacao(banco, Acesso::Grupo);
    QVERIFY(a && b);
    QCOMPARE(a->db().esquemaDaSessao(), QString("academia"));
    QVERIFY(gravaAluno(a->db(), "000002").ok());
    QVERIFY(gravaAluno(b->db(), "000003").ok());

    if (fim == Fim::Reinicio) {
        QVERIFY2(servidor_->para(), qPrintable(servidor_->motivo()));
        QVERIFY2(servidor_->inicia(), qPrintable(servidor_->motivo()));
    } else {
        for (Database *db : {&a->db(), &b->db()}) {
            auto r = admin().selectOne("SELECT pg_terminate_backend(CAST(? AS integer), 60000) AS feito",
                                       {Value(pidDe(*db))}, {{"feito", ColType::YesNo}});
            QVERIFY2(r.ok() && r.value && r.value->yes("feito"), qPrintable(r.status.text()));
        }
    }
    if (restaura) {
        const ResultadoRestauracao r = restauraBackup(dono->ctx, zip);
        QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    }
    QCOMPARE(alunos(dono->db()), restaura ? QStringList{"000001"} : (QStringList{"000001", "000002", "000003"}));

    for (const auto &[t, codigo] : {std::pair{a.get(), QString("000004")}, std::pair{b.get(), QString("000005")}}) {
        if (restaura)
            t->msgs->answer(Resp::Ok);
        const DbStatus st = faz(t->db(), acao, codigo);
        QCOMPARE(st.ok(), !restaura);
        if (!restaura) {
            QCOMPARE(t->msgs->shown.size(), 0);
            continue;
        }
        QCOMPARE(st.text(), Database::textoBancoRestaurado());
        QVERIFY(st.definitiva());
        QCOMPARE(t->msgs->shown.size(), 1);
        QCOMPARE(t->msgs->lastText(), Database::textoBancoRestaurado());
        QCOMPARE(t->msgs->lastStyle(), 16);
        QCOMPARE(t->nav->quits, 1);
        QVERIFY(t->db().restaurada());
        // Whatever comes next is refused the same way, told no more.
        for (Acao depois : {Acao::Gravacao, Acao::Transacao, Acao::Leitura}) {
            const DbStatus outra = faz(t->db(), depois, "000006");
            QVERIFY(!outra.ok());
            QCOMPARE(outra.text(), Database::textoBancoRestaurado());
        }
        QCOMPARE(t->msgs->shown.size(), 1);
        QCOMPARE(t->nav->quits, 1);
    }
    // Nothing of theirs was stored over the restored data; the owner was told nothing.
    auto visto = abre(endereco(banco, Acesso::Dono));
    QCOMPARE(alunos(*visto),
             restaura ? QStringList{"000001"} : (acao == Acao::Leitura ? QStringList{"000001", "000002", "000003"}
                                                                      : QStringList{"000001", "000002", "000003", "000004", "000005"}));
    QCOMPARE(dono->msgs->shown.size(), 0);
    QCOMPARE(dono->nav->quits, 0);
    QVERIFY(!dono->db().restaurada());
    // A workstation started after it works on what was restored.
    visto.reset();
    auto depois = estacao(banco, acesso);
    QVERIFY(depois);
    QVERIFY(gravaAluno(depois->db(), "000009").ok());
    QVERIFY(alunos(depois->db()).contains("000009"));
}

// A clerk at a register form, a record stored and the next one typed; the server
// restarts and the owner restores a backup made before both. The clerk's Gravar is
// told of the restore before anything is stored, and the run ends: neither what was
// typed nor a code proposed before the restore goes over the restored data.
void TstRestauracaoEstacoes::formularioNaoGravaSobreARestauracao()
{
    if (!onPostgres())
        QSKIP("server restarts are PostgreSQL's");
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(dono->db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));

    auto mesa = estacao(banco, Acesso::Grupo);
    QVERIFY(mesa);
    auto form = abreForm<RegisterFormB>(*mesa, "FrmAparelho");
    QVERIFY(form);
    foca(form->descricao());
    digita(form->descricao(), "Esteira");
    clica(form->CmdGravar);
    QCOMPARE(coluna(mesa->db(), "SELECT Codigo AS v FROM Aparelho"), QStringList{"001"});
    QCOMPARE(form->TxtCodigo->text(), QString("002"));
    foca(form->descricao());
    digita(form->descricao(), "Bicicleta");

    QVERIFY2(servidor_->para(), qPrintable(servidor_->motivo()));
    QVERIFY2(servidor_->inicia(), qPrintable(servidor_->motivo()));
    const ResultadoRestauracao r = restauraBackup(dono->ctx, zip);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));

    // In the program the run ends as the clerk answers; here the form goes on, and
    // what it says after is not looked at.
    mesa->msgs->lenient = true;
    clica(form->CmdGravar);
    QVERIFY(!mesa->msgs->shown.isEmpty());
    QCOMPARE(mesa->msgs->shown.first().text, Database::textoBancoRestaurado());
    QCOMPARE(mesa->msgs->shown.first().style, 16);
    QCOMPARE(mesa->nav->quits, 1);
    form.reset();
    QCOMPARE(coluna(*abre(endereco(banco, Acesso::Dono)), "SELECT Codigo AS v FROM Aparelho"), QStringList());
}

// A workstation whose address names no schema, its login's search path reaching the
// restore's schema: while open it holds the schema's lock, not the lock of "no
// schema", and the restore is refused; one that starts while the restore runs is
// refused at its start, told that a restore is under way, however its address
// reaches the schema; after it, it starts and reads what was restored.
void TstRestauracaoEstacoes::enderecoSemEsquemaDuranteARestauracao()
{
    if (!onPostgres())
        QSKIP("schemas and search paths are PostgreSQL's");
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    QVERIFY(gravaAluno(dono->db(), "000001").ok());
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(dono->db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QVERIFY(gravaAluno(dono->db(), "000002").ok());

    {
        auto aberta = estacao(banco, Acesso::SemEsquema);
        QVERIFY(aberta);
        QCOMPARE(aberta->db().schemaName(), QString());
        QCOMPARE(aberta->db().esquemaDaSessao(), QString("academia"));
        auto tentativa = tentaUsoExclusivo(dono->db(), "academia");
        QVERIFY(tentativa.ok());
        QVERIFY(!tentativa.value);
        QCOMPARE(int(restauraBackup(dono->ctx, zip).estado), int(EstadoRestauracao::EmUso));
        QCOMPARE(alunos(dono->db()), (QStringList{"000001", "000002"}));
    }

    QString aberturaDireta, partida;
    const Cadeia comPartidas = [&](const Programa &e, const Programa &l, const QByteArray &fim) {
        auto nova = Database::open(endereco(banco, Acesso::SemEsquema));
        aberturaDireta = nova.ok() ? QString("aberta") : nova.status.text();
        nova.value.reset();
        TestContext t(false);
        t.writeFile("Servidor.ini",
                    QString("[DataBase]\nPathName=%1\n").arg(endereco(banco, Acesso::SemEsquema)).toUtf8());
        const DbStatus st = InicializaSistema(t.ctx);
        QDir::setCurrent(temporaria_.path());
        partida = st.ok() ? QString("iniciada") : st.text();
        return encadeia(e, l, fim);
    };
    const ResultadoRestauracao r = restauraBackup(dono->ctx, zip, comPartidas);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    QCOMPARE(aberturaDireta, textoRestauracaoEmCurso());
    QCOMPARE(partida, textoRestauracaoEmCurso());
    QCOMPARE(alunos(dono->db()), QStringList{"000001"});
    auto depois = estacao(banco, Acesso::SemEsquema);
    QVERIFY(depois);
    QCOMPARE(alunos(depois->db()), QStringList{"000001"});
}

void TstRestauracaoEstacoes::tabelaPresaRecusaEmPalavras_data()
{
    QTest::addColumn<QString>("prende"); // what the other session holds
    QTest::addColumn<QString>("recusa"); // how the refusal begins
    QTest::newRow("a table of the program's")
        << "LOCK TABLE academia.aluno IN ACCESS SHARE MODE"
        << "A restauração foi recusada e nada foi alterado: a tabela \"aluno\" do sistema está em uso por outra "
           "conexão com o banco de dados (do usuário \"caixa\", do programa \"relatorios\"), que não a liberou em 10 "
           "segundos.";
    QTest::newRow("the lock of a restore of the schema still ending")
        << "SELECT pg_advisory_xact_lock(hashtext('kelmo-restauracao'), hashtext('academia'))"
        << "A restauração foi recusada e nada foi alterado: outra conexão com o banco de dados mantém em uso o que a "
           "restauração precisa alterar e não o liberou em 10 segundos.";
}

// A session that is no workstation of the program (a report tool, say) opens once
// the restore has counted the sessions, and holds one of the program's tables (or
// what another restore of the schema holds as it ends): the restore waits for it its
// limit, then is refused in Portuguese, naming the table and who holds it, with no
// word of the server's English nor the path of its working files; nothing changed.
// Once that session lets go, the restore goes through.
void TstRestauracaoEstacoes::tabelaPresaRecusaEmPalavras()
{
    if (!onPostgres())
        QSKIP("an SQLite restore swaps whole files");
    QFETCH(QString, prende);
    QFETCH(QString, recusa);
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    QVERIFY(gravaAluno(dono->db(), "000001").ok());
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(dono->db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QVERIFY(gravaAluno(dono->db(), "000002").ok());

    // Another schema's address: the restore's lock does not keep it out.
    std::unique_ptr<Database> relatorio;
    DbStatus preso = DbStatus::error(DbCode::Other, "not run");
    const Cadeia comTabelaPresa = [&](const Programa &e, const Programa &l, const QByteArray &fim) {
        relatorio = abre(QString("postgresql://127.0.0.1:%1/%2?user=caixa&schema=relatorios")
                             .arg(servidor_->porta())
                             .arg(banco));
        sql(*relatorio, "SET application_name = 'relatorios'");
        const DbStatus comeca = relatorio->begin();
        preso = comeca.ok() ? relatorio->exec(prende).status : comeca;
        return encadeia(e, l, fim);
    };
    ResultadoRestauracao r = restauraBackup(dono->ctx, zip, comTabelaPresa);
    QVERIFY2(preso.ok(), qPrintable(preso.text()));
    QCOMPARE(int(r.estado), int(EstadoRestauracao::Recusado));
    QVERIFY2(r.erro.startsWith(recusa), qPrintable(r.erro));
    for (const char *alheio : {"ERROR", "lock timeout", "psql", "kelmo-trava", "/", ".sql"})
        QVERIFY2(!r.erro.contains(QLatin1String(alheio)), qPrintable(r.erro));
    QCOMPARE(alunos(dono->db()), (QStringList{"000001", "000002"}));

    relatorio->rollback();
    relatorio.reset();
    r = restauraBackup(dono->ctx, zip);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    QCOMPARE(alunos(dono->db()), QStringList{"000001"});
}

// The schema work's lock is the schema's, however the address reaches it: while a
// workstation whose address names the schema holds it, one whose login's search
// path reaches the schema (its address naming none) does not get it and its schema
// work is held up, said as another workstation updating; and the other way round.
// A workstation of an earlier release, whose lock is keyed on the schema its address
// names, is kept out the same. Once it is let go, the other takes it.
void TstRestauracaoEstacoes::atualizacaoSerializadaPorEsquema()
{
    if (!onPostgres())
        QSKIP("schemas and search paths are PostgreSQL's");
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    auto comEsquema = abre(endereco(banco, Acesso::Dono));
    auto semEsquema = abre(endereco(banco, Acesso::SemEsquema));
    QCOMPARE(semEsquema->schemaName(), QString());
    QCOMPARE(semEsquema->esquemaDaSessao(), QString("academia"));
    // The program was updated on these workstations: a start has schema work to do.
    sql(dono->db(), "DELETE FROM AssinaturaEsquema");
    auto anterior = abre(endereco(banco, Acesso::Dono));
    const QString chaveAnterior = "SELECT pg_try_advisory_lock(1263291727, hashtext('schema:academia')) AS v";
    for (const auto &[segura, outra] :
         {std::pair{comEsquema.get(), semEsquema.get()}, std::pair{semEsquema.get(), comEsquema.get()}}) {
        auto tomada = segura->tryLockSchema();
        QVERIFY2(tomada.ok() && tomada.value, qPrintable(tomada.status.text()));
        auto tentada = outra->tryLockSchema();
        QVERIFY2(tentada.ok(), qPrintable(tentada.status.text()));
        QVERIFY(!tentada.value);
        Database::SchemaBusy ocupado = Database::SchemaBusy::No;
        const DbStatus st = outra->tryMigrate(ocupado);
        QVERIFY(!st.ok());
        QCOMPARE(int(ocupado), int(Database::SchemaBusy::Updating));
        QCOMPARE(st.text(), QString("Outra estação está atualizando o banco de dados. Tente novamente em instantes."));
        auto previa = anterior->selectOne(chaveAnterior, {}, {{"v", ColType::YesNo}});
        QVERIFY2(previa.ok() && previa.value, qPrintable(previa.status.text()));
        QVERIFY(!previa.value->yes("v"));
        segura->unlockSchema();
        tentada = outra->tryLockSchema();
        QVERIFY2(tentada.ok() && tentada.value, qPrintable(tentada.status.text()));
        outra->unlockSchema();
    }
}

void TstRestauracaoEstacoes::restauraNoEsquemaDaSessao_data()
{
    QTest::addColumn<bool>("copiaSemEsquema"); // the backup made on the address naming no schema
    QTest::newRow("backup of the whole database, by the same address") << true;
    QTest::newRow("backup of the schema, by an address naming it") << false;
}

// The owner's login, whose search path in the database reaches the program's schema
// "academia", restores on an address that names no schema, while "public" holds the
// program's objects too (another copy of the program): the backup goes into
// "academia", the schema the program works in on that address, and "public" is left
// as it was.
void TstRestauracaoEstacoes::restauraNoEsquemaDaSessao()
{
    if (!onPostgres())
        QSKIP("schemas and search paths are PostgreSQL's");
    QFETCH(bool, copiaSemEsquema);
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    sql(admin(), QString("ALTER ROLE dono IN DATABASE %1 SET search_path = academia").arg(banco));
    const QString enderecoPublic =
        QString("postgresql://127.0.0.1:%1/%2?user=dono&schema=public").arg(servidor_->porta()).arg(banco);
    auto publico = abre(enderecoPublic);
    QVERIFY(publico->migrate().ok());
    QVERIFY(gravaAluno(*publico, "000001").ok());
    QVERIFY(gravaAluno(dono->db(), "000001").ok());

    auto adm = estacao(banco, Acesso::DonoSemEsquema);
    QVERIFY(adm);
    QCOMPARE(adm->db().schemaName(), QString());
    QCOMPARE(adm->db().esquemaDaSessao(), QString("academia"));
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(copiaSemEsquema ? adm->db() : dono->db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QVERIFY(gravaAluno(adm->db(), "000002").ok());
    QVERIFY(gravaAluno(*publico, "000002").ok());
    dono.reset();
    publico.reset();

    const ResultadoRestauracao r = restauraBackup(adm->ctx, zip);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    QCOMPARE(alunos(adm->db()), QStringList{"000001"});
    adm.reset();
    QCOMPARE(alunos(*abre(endereco(banco, Acesso::Dono))), QStringList{"000001"});
    QCOMPARE(alunos(*abre(enderecoPublic)), (QStringList{"000001", "000002"}));
}

void TstRestauracaoEstacoes::caminhoComOutroEsquemaAntes_data()
{
    QTest::addColumn<int>("acessoN"); // Acesso
    QTest::addColumn<bool>("durante"); // opening between the restore's count and its transaction
    const std::pair<const char *, Acesso> caminhos[] = {
        {"the schema alone", Acesso::SemEsquema},
        {"public first", Acesso::PublicPrimeiro},
        {"\"$user\", public, no schema of the login's", Acesso::UsuarioSemEsquema},
        {"\"$user\", public, a schema of the login's", Acesso::UsuarioComEsquema}};
    for (const auto &[nome, acesso] : caminhos) {
        QTest::newRow(qPrintable(QString("%1, open as the restore begins").arg(nome))) << int(acesso) << false;
        QTest::newRow(qPrintable(QString("%1, opening between the count and the transaction").arg(nome)))
            << int(acesso) << true;
    }
}

// A clerk's login whose search path reaches the program's schema after another one
// (which the login may use but not create in): the workstation works in the
// program's schema and holds that schema's lock. Open as the restore begins, the
// restore is refused as in use and what it stored stays; starting between the
// restore's count of the sessions and its transaction, the start is refused saying a
// restore is under way (never advice to make the program's tables elsewhere), and
// nothing it was told stored is lost. After the restore it starts and works on what
// was restored.
void TstRestauracaoEstacoes::caminhoComOutroEsquemaAntes()
{
    if (!onPostgres())
        QSKIP("schemas and search paths are PostgreSQL's");
    QFETCH(int, acessoN);
    QFETCH(bool, durante);
    const auto acesso = Acesso(acessoN);
    const QString banco = QString("academia%1").arg(++bancos_);
    auto dono = novaAcademia(banco);
    QVERIFY(dono);
    if (acesso == Acesso::UsuarioComEsquema)
        sql(*abre(QString("postgresql://127.0.0.1:%1/%2?user=kelmo").arg(servidor_->porta()).arg(banco)),
            "CREATE SCHEMA balcao3 AUTHORIZATION balcao3");
    QVERIFY(gravaAluno(dono->db(), "000001").ok());
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(dono->db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));

    if (!durante) {
        auto aberta = estacao(banco, acesso);
        QVERIFY(aberta);
        QCOMPARE(aberta->db().schemaName(), QString());
        QCOMPARE(aberta->db().esquemaDaSessao(), QString("academia"));
        QVERIFY(gravaAluno(aberta->db(), "000002").ok());
        auto tentativa = tentaUsoExclusivo(dono->db(), "academia");
        QVERIFY(tentativa.ok());
        QVERIFY(!tentativa.value);
        QCOMPARE(int(restauraBackup(dono->ctx, zip).estado), int(EstadoRestauracao::EmUso));
        QCOMPARE(alunos(dono->db()), (QStringList{"000001", "000002"}));
        QCOMPARE(alunos(aberta->db()), (QStringList{"000001", "000002"}));
        return;
    }

    QString partida;
    bool gravou = false;
    const Cadeia comPartida = [&](const Programa &e, const Programa &l, const QByteArray &fim) {
        TestContext t(false);
        t.writeFile("Servidor.ini", QString("[DataBase]\nPathName=%1\n").arg(endereco(banco, acesso)).toUtf8());
        const DbStatus st = InicializaSistema(t.ctx);
        QDir::setCurrent(temporaria_.path());
        partida = st.ok() ? QString("iniciada") : st.text();
        gravou = st.ok() && gravaAluno(t.db(), "000009").ok();
        t.ctx.db.reset();
        return encadeia(e, l, fim);
    };
    const ResultadoRestauracao r = restauraBackup(dono->ctx, zip, comPartida);
    QCOMPARE(partida, textoRestauracaoEmCurso());
    QVERIFY(!gravou);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    QCOMPARE(alunos(dono->db()), QStringList{"000001"});
    auto depois = estacao(banco, acesso);
    QVERIFY(depois);
    QCOMPARE(depois->db().esquemaDaSessao(), QString("academia"));
    QVERIFY(gravaAluno(depois->db(), "000009").ok());
    QCOMPARE(alunos(*abre(endereco(banco, Acesso::Dono))), (QStringList{"000001", "000009"}));
}

QTEST_MAIN(TstRestauracaoEstacoes)
#include "tst_restauracaoestacoes.moc"
