// The SQLite database file removed, moved, replaced or written over in place by
// another program while the program runs: every write is refused before it touches
// any file (the file the connection holds, the one now at the path, the write-ahead
// log), with a plain message that offers no try again; reads go on; a backup is made
// from the open connection unless another program wrote into the file; and the next
// start opens whatever the path names, whole.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "core/TableGateway.h"
#include "data/Database.h"
#include "data/IdentidadeArquivo.h"
#include "data/Transaction.h"
#include "finance/payables/PagarComum.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include "platform/MessageService.h"
#include "tools/backup/CopiaSeguranca.h"
#include "tools/backup/FrmBackUp.h"
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

enum class Troca { Apagado, Movido, CopiaPorCima, MovidoEOutroNoLugar };

// The contents of the files a write could reach, by name; a missing file as null.
QHash<QString, QByteArray> retrato(const QStringList &arquivos)
{
    QHash<QString, QByteArray> r;
    for (const QString &a : arquivos) {
        QFile f(a);
        r.insert(a, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return r;
}

bool renomeia(const QString &de, const QString &para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

// Does to the file at `caminho` what a user would: `outro` is another database.
bool troca(Troca t, const QString &caminho, const QString &movido, const QString &outro)
{
    switch (t) {
    case Troca::Apagado:
        return QFile::remove(caminho);
    case Troca::Movido:
        return renomeia(caminho, movido);
    case Troca::CopiaPorCima:
        // Copied beside it and put over its name, as a file manager replaces a file.
        return QFile::copy(outro, caminho + ".copia") && renomeia(caminho + ".copia", caminho);
    case Troca::MovidoEOutroNoLugar:
        return renomeia(caminho, movido) && QFile::copy(outro, caminho);
    }
    return false;
}

void insereEstados(Database &db, int de, int ate)
{
    Table e = db.table("Estado");
    for (int i = de; i < ate; ++i) {
        auto r = e.insert(Row{{"uf", QString("E%1").arg(i)}, {"descricao", QString("Estado %1").arg(i)}});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
    }
}

// Five states saved, then copied to "outro.db" beside the database: another
// database of the same program, to put in the open one's place. Its path (empty
// when the copy failed).
QString outraComCinco(TestContext &t)
{
    const QString outro = QDir(t.dir()).filePath("outro.db");
    insereEstados(t.db(), 0, 5);
    return t.db().exec("VACUUM INTO ?", {Value(outro)}).ok() ? outro : QString();
}

// What a new start finds in the file at `arquivo`: its states (-1 when the file is
// not there) and whether it is whole.
int estadosNoArquivo(const QString &arquivo, bool &inteiro)
{
    inteiro = false;
    if (!QFile::exists(arquivo))
        return -1;
    auto aberto = Database::open(arquivo);
    if (!aberto.ok())
        return -2;
    auto ok = aberto.value->selectOne("PRAGMA integrity_check");
    inteiro = ok.ok() && ok.value && ok.value->values().value(0).toText() == u"ok";
    auto n = aberto.value->selectOne("SELECT count(*) AS n FROM Estado", {}, {{"n", ColType::Long}});
    auto recusado = aberto.value->selectOne("SELECT count(*) AS n FROM Estado WHERE uf = 'ZZ'", {},
                                            {{"n", ColType::Long}});
    if (!n.ok() || !recusado.ok() || recusado.value->integer("n") != 0)
        return -3;
    return int(n.value->integer("n"));
}

// The refusal a change gives: the file moved (a name still holds it), or removed or
// replaced (no name holds it: the data only in the open program).
QString recusaDe(Troca t, const QString &caminho)
{
    return t == Troca::Movido || t == Troca::MovidoEOutroNoLugar ? IdentidadeArquivo::textoTrocado(caminho)
                                                                 : IdentidadeArquivo::textoApagado(caminho);
}

ino_t inode(const QString &arquivo)
{
    struct stat st;
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
}

// Another database written into the file itself, as cp or a copy to a shared folder
// does: the inode stays.
bool copiaNoLugar(const QString &de, const QString &para)
{
    QFile origem(de);
    QFile destino(para);
    if (!origem.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = origem.readAll();
    return destino.write(bytes) == bytes.size() && destino.flush();
}

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 tamanho(const QString &arquivo)
{
    return QFileInfo::exists(arquivo) ? QFileInfo(arquivo).size() : 0;
}

// The database file through one descriptor kept open until fecha(): closing any
// descriptor of the file drops every lock the process holds on it, the open
// connections' too, which another program's copy would not do.
class ArquivoAberto {
public:
    explicit ArquivoAberto(const QString &arquivo) : fd_(::open(QFile::encodeName(arquivo).constData(), O_RDWR)) {}
    ~ArquivoAberto() { fecha(); }
    QByteArray le(qint64 tamanho) const
    {
        QByteArray b(tamanho, '\0');
        return fd_ >= 0 && ::pread(fd_, b.data(), size_t(b.size()), 0) == b.size() ? b : QByteArray();
    }
    QByteArray cabecalho() const { return le(100); }
    QByteArray conteudo() const
    {
        struct stat st;
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? le(st.st_size) : QByteArray();
    }
    // Written whole in place, as cp does.
    bool grava(const QByteArray &bytes) const
    {
        return fd_ >= 0 && !bytes.isEmpty() && ::ftruncate(fd_, 0) == 0
            && ::pwrite(fd_, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    }
    void fecha()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A save of one state whose long description grows the file: the page that heads
// the file goes into the log with it, and a checkpoint then rewrites the file's
// header.
DbStatus gravaGrande(Database &db, const QString &uf, bool emTransacao = false)
{
    const Row linha{{"uf", uf}, {"descricao", uf + QString(6000, u'x')}};
    if (!emTransacao)
        return db.table("Estado").insert(linha).status;
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    if (DbStatus st = db.table("Estado").insert(linha).status; !st.ok())
        return st;
    return tx.commit();
}

} // namespace

class TstArquivoTrocado : public QObject {
    Q_OBJECT
private slots:
    void escritasRecusadas_data();
    void escritasRecusadas();
    void formularioMostraARecusa();
    void backupDoArquivoTrocado_data();
    void backupDoArquivoTrocado();
    void copiaPorCimaNoLugar_data();
    void copiaPorCimaNoLugar();
    void checkpointsNaoSaoAlteracao_data();
    void checkpointsNaoSaoAlteracao();
    void checkpointNoMeioDaConferencia_data();
    void checkpointNoMeioDaConferencia();
    void checkpointNoMesmoSegundo();
    void copiaDesfeitaAntesDeFechar();
    void transacaoConfereNoCommit();
    void semPerguntaDeTentarNovamente_data();
    void semPerguntaDeTentarNovamente();
};

void TstArquivoTrocado::escritasRecusadas_data()
{
    QTest::addColumn<int>("troca");
    // The states a new start finds at the path and at the place the file was moved
    // to (-1: no file there).
    QTest::addColumn<int>("noCaminho");
    QTest::addColumn<int>("noMovido");
    QTest::newRow("apagado") << int(Troca::Apagado) << -1 << -1;
    QTest::newRow("movido") << int(Troca::Movido) << -1 << 20;
    QTest::newRow("copia por cima") << int(Troca::CopiaPorCima) << 5 << -1;
    QTest::newRow("movido e outro no lugar") << int(Troca::MovidoEOutroNoLugar) << 5 << 20;
}

void TstArquivoTrocado::escritasRecusadas()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(int, troca);
    QFETCH(int, noCaminho);
    QFETCH(int, noMovido);

    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    const QString movido = QDir(t->dir()).filePath("movido.db");
    Database &db = t->db();
    // The other database holds 5 states, this one 20.
    const QString outro = outraComCinco(*t);
    QVERIFY(!outro.isEmpty());
    insereEstados(db, 5, 20);
    if (QTest::currentTestFailed())
        return;
    // A transaction open across the change: its commit is refused too.
    QVERIFY(db.begin().ok());
    QVERIFY(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).ok());

    QVERIFY(::troca(Troca(troca), caminho, movido, outro));
    const QStringList arquivos = {caminho, caminho + "-wal", movido, movido + "-wal", outro};
    const QHash<QString, QByteArray> antes = retrato(arquivos);
    const QString recusa = recusaDe(Troca(troca), caminho);

    DbStatus fim = db.commit();
    QCOMPARE(fim.text(), recusa);
    QVERIFY(fim.definitiva());
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).status.text(), recusa);
    QCOMPARE(db.exec("UPDATE Estado SET descricao = ? WHERE uf = ?", {Value("Recusado"), Value("E1")}).status.text(),
             recusa);
    QCOMPARE(db.exec("DELETE FROM Estado").status.text(), recusa);
    QCOMPARE(db.begin().text(), recusa);
    QCOMPARE(db.transactionDepth(), 0);
    {
        Transaction tx(db);
        QCOMPARE(tx.status().text(), recusa);
    }
    // Reads go on, on the file the connection holds.
    auto n = db.selectOne("SELECT count(*) AS n FROM Estado", {}, {{"n", ColType::Long}});
    QVERIFY2(n.ok(), qPrintable(n.status.text()));
    QCOMPARE(n.value->integer("n"), qint64(20));
    // Nothing written anywhere.
    const QHash<QString, QByteArray> depois = retrato(arquivos);
    for (const QString &a : arquivos)
        QVERIFY2(depois.value(a) == antes.value(a), qPrintable(a));

    // The next start opens what the path names now, whole.
    t->ctx.db.reset();
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(caminho, inteiro), noCaminho);
    QVERIFY(noCaminho < 0 || inteiro);
    QCOMPARE(estadosNoArquivo(movido, inteiro), noMovido);
    QVERIFY(noMovido < 0 || inteiro);
}

// A register's save goes through its usual failure path with the refusal: no
// success, nothing stored.
void TstArquivoTrocado::formularioMostraARecusa()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    TestContext t;
    auto f = abreForm<RegisterForm>(t, "FrmEstado");
    QVERIFY(f);
    caixa(f.get(), "TxtSigla")->setText("SP");
    caixa(f.get(), "TxtDescricao")->setText("São Paulo");
    QVERIFY(renomeia(t.dbSpec, QDir(t.dir()).filePath("movido.db")));

    t.msgs->clear();
    t.msgs->answer(Resp::No); // a question, which must not come, would end here
    f->CmdGravar->setEnabled(true);
    f->CmdGravar->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY2(t.msgs->lastText().contains(IdentidadeArquivo::textoTrocado(t.dbSpec)), qPrintable(t.msgs->lastText()));
    // The refusal is final: no "try again" that could only fail again.
    QVERIFY2(!t.msgs->lastText().contains("Deseja tentar"), qPrintable(t.msgs->lastText()));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.db().table("Estado").count().value, 0);
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(caixa(f.get(), "TxtDescricao")->text(), QString("São Paulo"));
}

void TstArquivoTrocado::backupDoArquivoTrocado_data()
{
    QTest::addColumn<int>("troca");
    QTest::newRow("apagado") << int(Troca::Apagado);
    QTest::newRow("movido") << int(Troca::Movido);
    QTest::newRow("copia por cima") << int(Troca::CopiaPorCima);
    QTest::newRow("movido e outro no lugar") << int(Troca::MovidoEOutroNoLugar);
}

// The file gone from under the program: the open connection may hold the only copy
// of the data. The backup form offers the backup and makes it from the connection;
// restored at the next start, it holds every save.
void TstArquivoTrocado::backupDoArquivoTrocado()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(int, troca);

    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    Database &db = t->db();
    const QString outro = outraComCinco(*t);
    QVERIFY(!outro.isEmpty());
    insereEstados(db, 5, 20);
    {
        // The last save, several rows in one transaction.
        Transaction tx(db);
        QVERIFY(tx.ok());
        insereEstados(db, 20, 23);
        QVERIFY(tx.commit().ok());
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(::troca(Troca(troca), caminho, QDir(t->dir()).filePath("movido.db"), outro));
    const auto recusada = db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}});
    QCOMPARE(recusada.status.text(), recusaDe(Troca(troca), caminho));
    if (Troca(troca) == Troca::Apagado || Troca(troca) == Troca::CopiaPorCima)
        QVERIFY(recusada.status.text().contains("faça um BackUp"));

    // The backup form, as the user opens it after the message.
    t->msgs->clear();
    {
        FrmBackUp f(t->ctx, nullptr);
        QVERIFY(abre(&f));
        QCOMPARE(t->msgs->shown.size(), 0); // not "no database found"
        auto *iniciar = f.findChild<QPushButton *>("CmdIniciar");
        QVERIFY(iniciar && iniciar->isEnabled());
        f.findChild<QLineEdit *>("TxtNomeBck")->setText("salvo");
        t->msgs->answer(Resp::Yes); // every workstation idle
        t->msgs->answer(Resp::Ok);  // done
        QTest::mouseClick(iniciar, Qt::LeftButton);
        QCOMPARE(t->msgs->lastStyle(), 64);
        QCOMPARE(t->nav->quits, 1);
    }
    const QString zip = IncluiBarra(t->dir()) + "BackUp/salvo.zip";
    QVERIFY(QFile::exists(zip));
    // The program ends.
    t->ctx.db.reset();

    // A new start restores it.
    TestContext alvo;
    const ResultadoRestauracao r = restauraBackup(alvo.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::Restaurado));
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(alvo.dbSpec, inteiro), 23);
    QVERIFY(inteiro);
}

void TstArquivoTrocado::copiaPorCimaNoLugar_data()
{
    QTest::addColumn<QString>("depois");
    QTest::addColumn<bool>("mantemData");
    QTest::newRow("sem gravação depois") << "nada" << false;
    QTest::newRow("gravação depois") << "gravacao" << false;
    QTest::newRow("transação aberta durante a cópia") << "transacao" << false;
    QTest::newRow("cópia que mantém a data do arquivo") << "gravacao" << true;
}

// Another database copied into the open file in place (the inode stays): no save is
// taken after it, the backup is refused, and the close puts nothing of the
// connection's log into it: the next start finds the copied database whole.
void TstArquivoTrocado::copiaPorCimaNoLugar()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(QString, depois);
    QFETCH(bool, mantemData);

    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    Database &db = t->db();
    const QString outro = outraComCinco(*t);
    QVERIFY(!outro.isEmpty());
    insereEstados(db, 5, 20);
    struct stat original;
    QCOMPARE(::stat(QFile::encodeName(caminho).constData(), &original), 0);
    if (QTest::currentTestFailed())
        return;
    // Saves not yet in the file: the log would be put into the copy at the close.
    QVERIFY(tamanho(caminho + "-wal") > 0);
    if (depois == u"transacao") {
        QVERIFY(db.begin().ok());
        QVERIFY(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).ok());
    }
    const ino_t antes = inode(caminho);
    QVERIFY(copiaNoLugar(outro, caminho));
    QCOMPARE(inode(caminho), antes);
    if (mantemData) {
        // As a copy that keeps the file's date does (cp -p, a copy from another PC).
        const timespec datas[2] = {original.st_atim, original.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), datas, 0), 0);
    }

    const QString recusa = IdentidadeArquivo::textoAlterado(caminho);
    if (depois == u"transacao") {
        const DbStatus fim = db.commit();
        QCOMPARE(fim.text(), recusa);
        QVERIFY(fim.definitiva());
        QCOMPARE(db.transactionDepth(), 0);
    }
    if (depois != u"nada") {
        const auto r = db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}});
        QCOMPARE(r.status.text(), recusa);
        QVERIFY(r.status.definitiva());
        QCOMPARE(db.exec("DELETE FROM Estado").status.text(), recusa);
        QCOMPARE(db.begin().text(), recusa);
        QCOMPARE(db.transactionDepth(), 0);
        // A backup of what the connection reads now (a mix of two databases) is refused.
        const ResultadoCopia c = gravaBackup(db, QDir(t->dir()).filePath("mistura.zip"));
        QVERIFY(!c.ok);
        QVERIFY2(c.erro.contains(recusa), qPrintable(c.erro));
    }

    // The close puts nothing into the file, and leaves no log to be read into it.
    t->ctx.db.reset();
    QCOMPARE(tamanho(caminho + "-wal"), qint64(0));
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(caminho, inteiro), 5);
    QVERIFY(inteiro);
}

void TstArquivoTrocado::checkpointsNaoSaoAlteracao_data()
{
    QTest::addColumn<bool>("deOutraConexao");
    QTest::addColumn<bool>("soTempos");
    QTest::newRow("checkpoints da conexão") << false << false;
    QTest::newRow("checkpoints de outra conexão") << true << false;
    QTest::newRow("só as datas e a permissão do arquivo mudadas") << false << true;
}

// In WAL mode the file changes at every checkpoint: those of the connection and
// those of another connection to the same file are no change by another program;
// nor are new times on the file (a touch, a backup tool's attributes). A copy in
// place after them is still seen.
void TstArquivoTrocado::checkpointsNaoSaoAlteracao()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(bool, deOutraConexao);
    QFETCH(bool, soTempos);

    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    Database &db = t->db();
    const QString outro = outraComCinco(*t);
    QVERIFY(!outro.isEmpty());
    std::unique_ptr<Database> segunda;
    if (deOutraConexao) {
        auto aberta = Database::open(caminho);
        QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
        segunda = std::move(aberta.value);
    }
    if (soTempos) {
        // Modified a year ago, its mode set again (a new change time).
        const timespec umAnoAtras[2] = {{::time(nullptr) - 365 * 86400, 0}, {::time(nullptr) - 365 * 86400, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), umAnoAtras, 0), 0);
        QCOMPARE(::chmod(QFile::encodeName(caminho).constData(), 0640), 0);
        insereEstados(db, 5, 10);
    }
    // Every commit checkpoints, each of its own size: the file's size and times move.
    Database &quemFazCheckpoint = deOutraConexao ? *segunda : db;
    QVERIFY(quemFazCheckpoint.exec("PRAGMA wal_autocheckpoint = 1").ok());
    for (int i = 5; !soTempos && i < 40; i += 5) {
        const QByteArray arquivoAntes = conteudo(caminho);
        // Committed by a COMMIT statement, where SQLite checkpoints.
        Transaction tx(quemFazCheckpoint);
        QVERIFY(tx.ok());
        Table e = quemFazCheckpoint.table("Estado");
        QVERIFY(e.insert(Row{{"uf", QString("C%1").arg(i)}, {"descricao", QString(2000 * i, u'x')}}).ok());
        QVERIFY(tx.commit().ok());
        QVERIFY(conteudo(caminho) != arquivoAntes); // the checkpoint wrote into the file
        insereEstados(db, i, i + 5);
        if (QTest::currentTestFailed())
            return;
    }
    segunda.reset();

    // A copy in place is still seen.
    QVERIFY(copiaNoLugar(outro, caminho));
    QCOMPARE(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).status.text(),
             IdentidadeArquivo::textoAlterado(caminho));
    t->ctx.db.reset();
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(caminho, inteiro), 5);
    QVERIFY(inteiro);
}

void TstArquivoTrocado::checkpointNoMeioDaConferencia_data()
{
    QTest::addColumn<bool>("copiaNoFim");
    QTest::newRow("as duas cópias do programa gravam depois") << false;
    QTest::newRow("uma cópia no lugar depois") << true;
}

// Two copies of the program on one file (nothing stops a double start): the
// other's checkpoint, run between this one's stat of the file and the rest of its
// check, is no change by another program. Every save goes through, and the next
// start finds all of them, of both copies. A copy in place afterwards is still seen,
// and the next start finds the copy whole.
void TstArquivoTrocado::checkpointNoMeioDaConferencia()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(bool, copiaNoFim);

    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    Database &a = t->db();
    const QString outro = outraComCinco(*t);
    QVERIFY(!outro.isEmpty());
    auto aberta = Database::open(caminho);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    std::unique_ptr<Database> b = std::move(aberta.value);
    // Saves of both copies still in the log.
    QVERIFY(gravaGrande(a, "A1").ok());
    QVERIFY(gravaGrande(*b, "B1").ok());

    // The other copy's checkpoint right after this copy's next stat of the file,
    // which is its check before a save.
    ArquivoAberto leitor(caminho);
    bool armado = true;
    bool checkpointEscreveu = false;
    defineStatArquivo([&](const char *c, struct stat *st) {
        const int rc = ::stat(c, st);
        if (armado) {
            armado = false;
            const QByteArray antes = leitor.cabecalho();
            if (b->exec("PRAGMA wal_checkpoint(PASSIVE)").ok())
                checkpointEscreveu = !antes.isEmpty() && leitor.cabecalho() != antes;
        }
        return rc;
    });
    const auto semGancho = qScopeGuard([] { defineStatArquivo(nullptr); });
    DbStatus st = gravaGrande(a, "A2", true);
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QVERIFY(!armado);
    QVERIFY(checkpointEscreveu);

    // Both copies write on.
    for (const auto &[db, uf] : {std::pair<Database *, QString>{b.get(), "B2"}, {&a, "A3"}, {b.get(), "B3"},
                                 {&a, "A4"}, {&a, "A5"}}) {
        st = gravaGrande(*db, uf, uf.endsWith(u'4'));
        QVERIFY2(st.ok(), qPrintable(uf + ": " + st.text()));
    }
    b.reset();
    bool inteiro = false;
    if (!copiaNoFim) {
        t->ctx.db.reset();
        leitor.fecha();
        QCOMPARE(estadosNoArquivo(caminho, inteiro), 5 + 8);
        QVERIFY(inteiro);
        return;
    }
    QVERIFY(leitor.grava(conteudo(outro)));
    const QString recusa = IdentidadeArquivo::textoAlterado(caminho);
    QCOMPARE(a.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).status.text(), recusa);
    QCOMPARE(a.begin().text(), recusa);
    t->ctx.db.reset();
    leitor.fecha();
    QCOMPARE(tamanho(caminho + "-wal"), qint64(0));
    QCOMPARE(estadosNoArquivo(caminho, inteiro), 5);
    QVERIFY(inteiro);
}

// On a file system that keeps whole seconds, the other copy's checkpoint within
// the second the file was noted in leaves its size and times as noted (a checkpoint
// that frees pages does not grow the file), while its header changes. New times set
// afterwards (a backup tool's, during a transaction) are still no change by
// another program: the transaction is stored.
void TstArquivoTrocado::checkpointNoMesmoSegundo()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    Database &a = t->db();
    insereEstados(a, 0, 5);
    auto aberta = Database::open(caminho);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    std::unique_ptr<Database> b = std::move(aberta.value);
    // The other copy's long state, already in the file.
    QVERIFY(gravaGrande(*b, "B1").ok());
    QVERIFY(b->exec("PRAGMA wal_checkpoint(PASSIVE)").ok());

    // The second stands still: every stat of the file shows the times it had now.
    struct stat agora;
    QCOMPARE(::stat(QFile::encodeName(caminho).constData(), &agora), 0);
    bool parado = true;
    defineStatArquivo([&](const char *c, struct stat *st) {
        const int rc = ::stat(c, st);
        if (rc == 0 && parado) {
            st->st_mtim = agora.st_mtim;
            st->st_ctim = agora.st_ctim;
        }
        return rc;
    });
    const auto semGancho = qScopeGuard([] { defineStatArquivo(nullptr); });
    insereEstados(a, 5, 6); // noted after it
    QVERIFY(b->exec("DELETE FROM Estado WHERE uf = 'B1'").ok());
    ArquivoAberto leitor(caminho);
    const qint64 tamanhoAntes = tamanho(caminho);
    const QByteArray cabecalhoAntes = leitor.cabecalho();
    QVERIFY(b->exec("PRAGMA wal_checkpoint(PASSIVE)").ok());
    QCOMPARE(tamanho(caminho), tamanhoAntes);
    QVERIFY(!cabecalhoAntes.isEmpty() && leitor.cabecalho() != cabecalhoAntes);

    QVERIFY(a.begin().ok());
    insereEstados(a, 6, 7);
    // The file's date set by a backup tool, its mode set again.
    parado = false;
    const timespec umAnoAtras[2] = {{::time(nullptr) - 365 * 86400, 0}, {::time(nullptr) - 365 * 86400, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), umAnoAtras, 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(caminho).constData(), 0640), 0);
    const DbStatus st = a.commit();
    QVERIFY2(st.ok(), qPrintable(st.text()));
    insereEstados(a, 7, 8);
    b.reset();
    t->ctx.db.reset();
    leitor.fecha();
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(caminho, inteiro), 8);
    QVERIFY(inteiro);
}

// A copy in place undone before the close (the file's own bytes put back): the
// close, which finds the file again as its log was made for, empties no log, and
// the next start finds every save.
void TstArquivoTrocado::copiaDesfeitaAntesDeFechar()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    Database &db = t->db();
    const QString outro = outraComCinco(*t);
    QVERIFY(!outro.isEmpty());
    insereEstados(db, 5, 20);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(tamanho(caminho + "-wal") > 0);
    ArquivoAberto arquivo(caminho);
    const QByteArray original = arquivo.conteudo();
    QVERIFY(arquivo.grava(conteudo(outro)));
    QCOMPARE(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).status.text(),
             IdentidadeArquivo::textoAlterado(caminho));
    QVERIFY(arquivo.grava(original));
    t->ctx.db.reset();
    arquivo.fecha();
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(caminho, inteiro), 20);
    QVERIFY(inteiro);
}

// Inside a transaction nothing reaches the file before the commit: its statements
// are not checked one by one; the commit is, and a file moved meanwhile takes none
// of them.
void TstArquivoTrocado::transacaoConfereNoCommit()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    const QString movido = QDir(t->dir()).filePath("movido.db");
    Database &db = t->db();
    insereEstados(db, 0, 5);
    QVERIFY(db.begin().ok());
    insereEstados(db, 5, 6);
    QVERIFY(renomeia(caminho, movido));
    insereEstados(db, 6, 10);
    QCOMPARE(db.commit().text(), IdentidadeArquivo::textoTrocado(caminho));
    QCOMPARE(db.transactionDepth(), 0);
    t->ctx.db.reset();
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(movido, inteiro), 5);
    QVERIFY(inteiro);
}

void TstArquivoTrocado::semPerguntaDeTentarNovamente_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("gravação de um cadastro") << "tentaGravarDeNovo"
                                             << "Atenção!!! Ocorreu um erro na gravação deste registro.";
    QTest::newRow("salvamento de um cadastro") << "tentaSalvarDeNovo"
                                               << "Atenção!!! Ocorreu um problema no salvamento deste registro.";
    QTest::newRow("contas a pagar") << "pagar" << "Atenção!!!\r\rOcorreu um problema no salvamento deste lançamento.";
    QTest::newRow("geração de mensalidades") << "geracao" << "Atenção!!! Ocorreu um problema na geração das mensalidades.";
    QTest::newRow("extorno de mensalidades") << "exclusao" << "Atenção!!! Ocorreu um problema no extorno das mensalidades.";
}

// A save refused because the file was moved is final for this run: the helpers that
// ask "try again" say the refusal alone (style 16), once.
void TstArquivoTrocado::semPerguntaDeTentarNovamente()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(QString, caminho);
    QFETCH(QString, aviso);
    TestContext t;
    QVERIFY(renomeia(t.dbSpec, QDir(t.dir()).filePath("movido.db")));
    const DbStatus st = t.db().table("Estado").insert(Row{{"uf", "SP"}, {"descricao", "São Paulo"}}).status;
    QVERIFY(st.definitiva());

    t.msgs->clear();
    t.msgs->answer(Resp::No); // a question, which must not come, would end here
    bool deNovo = true;
    if (caminho == u"tentaGravarDeNovo") {
        deNovo = tentaGravarDeNovo(t.ctx, st);
    } else if (caminho == u"tentaSalvarDeNovo") {
        deNovo = tentaSalvarDeNovo(t.ctx, st);
    } else if (caminho == u"pagar") {
        deNovo = pagar::tentaDeNovo(t.ctx, "Ocorreu um problema no salvamento deste lançamento.", st);
    } else if (caminho == u"geracao") {
        mensalidades::Geracao g;
        g.mes = 3;
        g.ano = 2024;
        deNovo = mensalidades::GeraMensalidades(t.ctx, g).resultado.feito();
    } else {
        mensalidades::Exclusao e;
        e.mes = 3;
        e.ano = 2024;
        deNovo = mensalidades::ExcluiMensalidades(t.ctx, e).feito();
    }
    QVERIFY(!deNovo);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->lastText(), aviso + "\r\r" + IdentidadeArquivo::textoTrocado(t.dbSpec));
}

QTEST_MAIN(TstArquivoTrocado)
#include "tst_arquivotrocado.moc"
