// The server ends the program's session (a restart, a shutdown, an administrator):
// the next operation opens a new session set up as the first; a write the end
// interrupted leaves nothing behind and says why; the reads, the lists and the
// money operations go on. A server that does not answer is said to be so.
#include "../finance/payables/PagarFixture.h"
#include "../gym/tst_mensalsuporte.h"
#include "core/Inicializacao.h"
#include "core/TableGateway.h"
#include "data/LeituraEmLotes.h"
#include "data/VigiaResposta.h"
#include "gym/entrada/EntradaRegras.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include "registers/horarios/HorarioRegras.h"
#include "support/IntermediarioMudo.h"
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include "support/ServidorDeTeste.h"
#include "support/TestContext.h"
#include "tools/backup/CopiaSeguranca.h"
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A connection of its own to the test server, that ends another's session.
class Encerrador {
public:
    Encerrador() : db_(Database::open(qEnvironmentVariable("KELMO_TEST_PG"))) {}
    bool ok() const { return db_.ok(); }
    // Ends the session of `pid` and waits until its server process is gone.
    bool encerra(qint64 pid)
    {
        auto r = db_.value->selectOne(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 5000) AS feito"),
                                      {Value(pid)}, {{"feito", ColType::YesNo}});
        return r.ok() && r.value && r.value->yes("feito");
    }

private:
    DbResult<std::unique_ptr<Database>> db_;
};

qint64 pidDe(Database &db)
{
    auto r = db.selectOne(QStringLiteral("SELECT pg_backend_pid() AS pid"), {}, {{"pid", ColType::Long}});
    return r.ok() && r.value ? r.value->value("pid").toInt() : -1;
}

// The statement log armed to end the program's session as its `k`-th statement
// from now is sent. Set before the context opens its connection, which it then
// traces; the ending connection is opened before it, untraced.
class EncerraNoPasso {
public:
    explicit EncerraNoPasso(Encerrador &e) : e_(e)
    {
        Database::setStatementLog([this](const QString &sql) { visto(sql); });
    }
    ~EncerraNoPasso() { Database::setStatementLog({}); }
    void arma(qint64 pid, int k)
    {
        pid_ = pid;
        falta_ = k;
        feito_ = false;
    }
    bool feito() const { return feito_; }
    int vistos = 0;

private:
    void visto(const QString &)
    {
        ++vistos;
        if (falta_ > 0 && --falta_ == 0)
            feito_ = e_.encerra(pid_);
    }
    Encerrador &e_;
    qint64 pid_ = -1;
    int falta_ = 0;
    bool feito_ = false;
};

// A port of 127.0.0.1 that nothing listens on (0 when none was found).
quint16 portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    quint16 porta = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&a), n) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    if (s >= 0)
        ::close(s);
    return porta;
}

bool semMotivoVazio(const QString &texto)
{
    return !texto.contains(QStringLiteral("''")) && !texto.contains(QStringLiteral("\r\r\r\r"));
}

} // namespace

class TstSessaoServidor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sessaoEncerradaOciosa();
    void encerradaNaGeracaoDeMensalidades_data();
    void encerradaNaGeracaoDeMensalidades();
    void encerradaNaBaixaDeTitulo_data();
    void encerradaNaBaixaDeTitulo();
    void encerradaNaGravacaoComPergunta_data();
    void encerradaNaGravacaoComPergunta();
    void encerradaNaLeituraEmLotes_data();
    void encerradaNaLeituraEmLotes();
    void falhaSemTextoDizOQueFalhou_data();
    void falhaSemTextoDizOQueFalhou();
    void servidorQueRecusaAConexao();
    void servidorParadoEIniciadoDeNovo();
    void escritaComOServidorParado();
    void recusaDemoradaNaoAdiaANovaTentativa();
    void commitSemResposta_data();
    void commitSemResposta();
    void escritaAvulsaSemResposta();
    void commitIncertoApuradoQuandoOServidorVolta();
    void incertoNaoGravaDeNovo_data();
    void incertoNaoGravaDeNovo();
    void travaDoEsquemaNaoPassaDeSessao();
    void versaoDoServidor_data();
    void versaoDoServidor();
    void servidorAntigoRecusado();
    void sinaisDeVidaNoServidor();
    void cortadaComOServidorAberto_data();
    void cortadaComOServidorAberto();
    void esperaPorOutraEstacaoEmPortugues();
    void estacaoQueSumiu();
    void reiniciadoComAEstacaoOciosa_data();
    void reiniciadoComAEstacaoOciosa();
};

// The support's own connections are opened before any statement log is set: they
// live past the tests, and the log only as long as each test.
void TstSessaoServidor::initTestCase()
{
    TestContext t;
}

// Ended while idle: the next read reads on a new session with the schema, the
// time limits and the statement log of the first; a transaction then writes.
void TstSessaoServidor::sessaoEncerradaOciosa()
{
    if (!onPostgres())
        QSKIP("a session is a server's");
    Encerrador fim;
    QVERIFY(fim.ok());
    EncerraNoPasso log(fim);
    TestContext t;
    QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00001"}, {"fornecedor", "Primeiro"}}).ok());
    QVERIFY(t.db().cachedStatements() > 0);
    const qint64 pid = pidDe(t.db());
    QVERIFY(fim.encerra(pid));

    const int antes = log.vistos;
    auto lidos = t.db().table("Fornecedores").rows(QString());
    QVERIFY2(lidos.ok(), qPrintable(lidos.status.text()));
    QCOMPARE(lidos.value.size(), 1);
    QCOMPARE(t.db().sessoesReabertas(), 1);
    QVERIFY(!t.db().sessaoEncerrada());
    QVERIFY(pidDe(t.db()) != pid);
    QVERIFY(log.vistos > antes); // the new session is traced too
    auto ajustes = t.db().selectOne("SELECT current_setting('lock_timeout') AS l, current_schema() AS s, "
                                    "pg_client_encoding() AS e");
    QVERIFY(ajustes.ok() && ajustes.value);
    QCOMPARE(ajustes.value->text("l"), QString("2s"));
    QCOMPARE(ajustes.value->text("s"), t.db().schemaName());
    QCOMPARE(ajustes.value->text("e"), QString("UTF8"));
    QVERIFY(t.db().vigia());

    // Ended again: a transaction begins on a new session and writes.
    QVERIFY(fim.encerra(pidDe(t.db())));
    {
        Transaction tx(t.db());
        QVERIFY2(tx.ok(), qPrintable(tx.status().text()));
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00002"}, {"fornecedor", "Segundo"}}).ok());
        QVERIFY(tx.commit().ok());
    }
    QCOMPARE(t.db().sessoesReabertas(), 2);
    QCOMPARE(t.db().table("Fornecedores").count().value, 2);

    // The entrance terminal's next code and the blocking of the start go on too.
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    QVERIFY(fim.encerra(pidDe(t.db())));
    auto decisao = entrada::Portaria(t.ctx, *t.clock).decide("000001");
    QVERIFY2(decisao.ok(), qPrintable(decisao.status.text()));
    QVERIFY(decisao.value.tipo != entrada::Decisao::Tipo::NaoEncontrado);
    QVERIFY(fim.encerra(pidDe(t.db())));
    bool executou = false;
    const DbStatus bloqueio = BloqueiaInadimplentes(t.ctx, false, &executou);
    QVERIFY2(bloqueio.ok(), qPrintable(bloqueio.text()));
    QCOMPARE(t.db().sessoesReabertas(), 4);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstSessaoServidor::encerradaNaGeracaoDeMensalidades_data()
{
    QTest::addColumn<int>("passo");        // the statement of the generation the session ends at
    QTest::addColumn<bool>("perguntada");  // a question follows
    QTest::addColumn<bool>("sim");         // the question answered Yes
    // A BEGIN that meets the ended session did nothing: it begins on a new one.
    QTest::newRow("at its transaction's start") << 1 << false << false;
    QTest::newRow("after the members' read, No") << 3 << true << false;
    QTest::newRow("among the fees, No") << 6 << true << false;
    QTest::newRow("among the fees, Yes") << 6 << true << true;
}

// Ended in the middle of a generation: no fee stays, the question says why with the
// server's reason; Yes generates them all on a new session, and so does a later try.
void TstSessaoServidor::encerradaNaGeracaoDeMensalidades()
{
    QFETCH(int, passo);
    QFETCH(bool, perguntada);
    QFETCH(bool, sim);
    if (!onPostgres())
        QSKIP("a session is a server's");
    using namespace kelmo::mensalidades;
    Encerrador fim;
    QVERIFY(fim.ok());
    EncerraNoPasso log(fim);
    TestContext t;
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    mensal::membro(t, {"000002", mensal::reais(5050), std::nullopt});
    mensal::membro(t, {"000005", mensal::reais(8000), 0});
    log.arma(pidDe(t.db()), passo);
    const QStringList todas{"000001 000001 30/04/2024 100,00 A", "000002 000002 30/04/2024 50,50 A",
                            "000003 000005 30/04/2024 80,00 A"};
    if (perguntada)
        t.msgs->answer(sim ? Resp::Yes : Resp::No);
    Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(log.feito());
    if (!perguntada) {
        QVERIFY(t.msgs->shown.isEmpty());
        QVERIFY(g.resultado.feito());
        QCOMPARE(mensal::gravadas(t), todas);
        QCOMPARE(t.db().sessoesReabertas(), 1);
        return;
    }
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY2(t.msgs->lastText().contains("A conexão com o servidor do banco de dados foi perdida"),
             qPrintable(t.msgs->lastText()));
    QVERIFY2(semMotivoVazio(t.msgs->lastText()), qPrintable(t.msgs->lastText()));
    QCOMPARE(t.db().transactionDepth(), 0);
    if (!sim) {
        QVERIFY(!g.resultado.feito());
        QVERIFY(mensal::gravadas(t).isEmpty());
        t.msgs->clear();
        g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
        QVERIFY(t.msgs->shown.isEmpty());
    }
    QVERIFY(g.resultado.feito());
    QCOMPARE(g.quantas, 3);
    QCOMPARE(mensal::gravadas(t), todas);
    QCOMPARE(t.db().sessoesReabertas(), 1);
}

void TstSessaoServidor::encerradaNaBaixaDeTitulo_data()
{
    QTest::addColumn<QString>("passo"); // the payment's step the session ends after
    QTest::addColumn<int>("estilo");    // the message: a step's question (52) or the commit's failure (48)
    QTest::addColumn<int>("resposta");
    QTest::newRow("the payment's row, No") << "baixa" << 52 << int(Resp::No);
    QTest::newRow("the title, No") << "titulo" << 52 << int(Resp::No);
    QTest::newRow("the bank entry, Yes") << "banco" << 52 << int(Resp::Yes);
    QTest::newRow("the supplier's card: the commit") << "ficha" << 48 << int(Resp::Ok);
}

// Ended in the middle of a payment of a payable title: nothing of it stays, the
// question says why; Yes (or a later try) pays it on a new session.
void TstSessaoServidor::encerradaNaBaixaDeTitulo()
{
    QFETCH(QString, passo);
    QFETCH(int, estilo);
    QFETCH(int, resposta);
    if (!onPostgres())
        QSKIP("a session is a server's");
    using namespace kelmo::pagar;
    Encerrador fim;
    QVERIFY(fim.ok());
    TestContext t;
    cenario(t);
    Pagamento p = pagamento();
    p.emDinheiro = Money::fromCents(1000);
    p.emOutros = Money::fromCents(2000);
    comBanco(p, 3000);
    const QString antes = retratoPagar(t.db());
    const qint64 pid = pidDe(t.db());
    bool encerrou = false;
    auto falha = [&](const QString &s) {
        if (s == passo && !encerrou)
            encerrou = fim.encerra(pid);
        return DbStatus();
    };
    t.msgs->answer(resposta);
    ResultadoBaixa r = efetuaBaixaPerguntando(t.ctx, p, falha);
    QVERIFY(encerrou);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), estilo);
    QVERIFY2(t.msgs->lastText().contains("A conexão com o servidor do banco de dados foi perdida"),
             qPrintable(t.msgs->lastText()));
    QVERIFY2(semMotivoVazio(t.msgs->lastText()), qPrintable(t.msgs->lastText()));
    QCOMPARE(t.db().transactionDepth(), 0);
    if (resposta != Resp::Yes) {
        QVERIFY(r.falhou());
        QCOMPARE(retratoPagar(t.db()), antes);
        t.msgs->clear();
        r = efetuaBaixaPerguntando(t.ctx, p, falha);
        QVERIFY(t.msgs->shown.isEmpty());
    }
    QVERIFY(r.pago());
    QCOMPARE(r.codigoBaixa, QString("000001"));
    QCOMPARE(linhas(t, "ContaPagarBaixa", "ContaPagarBaixa1").size(), 1);
    QCOMPARE(linhas(t, "LancCaixa", "LancCaixa1").size(), 1);
    QCOMPARE(tituloGuardado(t).money("ValorPago"), Money::fromCents(6000));
    QCOMPARE(t.db().sessoesReabertas(), 1);
}

void TstSessaoServidor::encerradaNaGravacaoComPergunta_data()
{
    QTest::addColumn<int>("passo"); // the statement of the save the session ends at
    QTest::newRow("the header") << 3;
    QTest::newRow("among the bands") << 6;
}

// A save that asks whether to try again: ended in its middle, the question comes
// with no transaction open and nothing stored, and says why; Yes saves it all on a
// new session.
void TstSessaoServidor::encerradaNaGravacaoComPergunta()
{
    QFETCH(int, passo);
    if (!onPostgres())
        QSKIP("a session is a server's");
    Encerrador fim;
    QVERIFY(fim.ok());
    EncerraNoPasso log(fim);
    TestContext t;
    mensal::Vigia *v = mensal::vigia(t);
    horarios::Horario h{"", "Manhã", {}};
    for (const char *inicio : {"06:00", "08:00", "10:00"})
        h.faixas << horarios::Faixa{QString::fromLatin1(inicio), "07:30", {true, true, true, true, true, false, false}};
    QString guardado = "?";
    v->aoMostrar = [&] {
        guardado = QString("%1/%2").arg(t.db().table("Horario").count().value).arg(t.db().table("HorarioItens").count().value);
    };
    t.msgs->answer(Resp::Yes);
    log.arma(pidDe(t.db()), passo);
    const Resultado r = horarios::grava(t.ctx, h, true);
    QVERIFY(log.feito());
    QVERIFY(r.feito());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QCOMPARE(v->abertas, QList<int>({0}));
    QCOMPARE(guardado, QString("0/0"));
    QVERIFY2(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema no salvamento"), qPrintable(t.msgs->lastText()));
    QVERIFY2(t.msgs->lastText().contains("\r\rA conexão com o servidor do banco de dados foi perdida ("),
             qPrintable(t.msgs->lastText()));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    QCOMPARE(t.db().table("Horario").count().value, 1);
    QCOMPARE(t.db().table("HorarioItens").count().value, 3);
    QCOMPARE(t.db().sessoesReabertas(), 1);
}

void TstSessaoServidor::encerradaNaLeituraEmLotes_data()
{
    QTest::addColumn<bool>("busca"); // a seek before (else the batches from the first row)
    QTest::addColumn<int>("passo");  // the statement of the reading the session ends at (0: between them)
    QTest::newRow("in the middle of the batches") << false << 2;
    QTest::newRow("between two batches") << false << 0;
    QTest::newRow("between the seek and the scroll") << true << 0;
    QTest::newRow("at the scroll after the seek") << true << 1;
}

// Ended while a list reads its rows a batch at a time: the reading goes on from
// where it stands, on a new session, every row once and in order.
void TstSessaoServidor::encerradaNaLeituraEmLotes()
{
    QFETCH(bool, busca);
    QFETCH(int, passo);
    if (!onPostgres())
        QSKIP("a session is a server's");
    Encerrador fim;
    QVERIFY(fim.ok());
    EncerraNoPasso log(fim);
    TestContext t;
    {
        Transaction tx(t.db());
        for (int i = 1; i <= 30; ++i)
            QVERIFY(t.db().table("Fornecedores").insert({{"codigo", QString("%1").arg(i, 5, 10, QChar('0'))},
                                                         {"fornecedor", QString("F%1").arg(i)}}).ok());
        QVERIFY(tx.commit().ok());
    }
    LeituraEmLotes leitura(t.db(), {.colunas = "codigo", .tabela = "Fornecedores", .condicao = {}, .valores = {},
                                    .ordem = {"codigo", "RegId"}, .fixas = {}, .tipos = {}});
    QStringList lidos;
    auto le = [&](int n) {
        auto r = leitura.proximas(n);
        for (const Row &row : std::as_const(r.value))
            lidos << row.text("codigo");
        return r.status;
    };
    int primeiro = 1;
    if (busca) {
        // The row sought is the 12th: the list scrolls on after it.
        std::optional<QVariantList> chave;
        DbStatus st = leitura.procura("codigo >= ?", {Value("00012")}, false, 5,
                                      [&](const Row &, const QVariantList &k) {
                                          chave = k;
                                          return false;
                                      });
        QVERIFY2(st.ok(), qPrintable(st.text()));
        QVERIFY(chave);
        leitura.continuaDepois(*chave);
        primeiro = 13;
    } else {
        QVERIFY(le(4).ok());
    }
    const qint64 pid = pidDe(t.db());
    if (passo == 0)
        QVERIFY(fim.encerra(pid));
    else
        log.arma(pid, passo);
    while (!leitura.acabou()) {
        const DbStatus st = le(4);
        QVERIFY2(st.ok(), qPrintable(st.text()));
    }
    QVERIFY(passo == 0 || log.feito());
    QStringList todos;
    for (int i = primeiro; i <= 30; ++i)
        todos << QString("%1").arg(i, 5, 10, QChar('0'));
    QCOMPARE(lidos, todos);
    QCOMPARE(t.db().sessoesReabertas(), 1);
}

void TstSessaoServidor::falhaSemTextoDizOQueFalhou_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("nativo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("duplicate key") << int(DbCode::DuplicateKey) << "23505" << "Já existe um registro com esta chave";
    QTest::newRow("record locked") << int(DbCode::RecordLocked) << "55P03" << "bloqueado por outra estação";
    QTest::newRow("table locked") << int(DbCode::TableLocked) << "" << "bloqueada por outra estação";
    QTest::newRow("table missing") << int(DbCode::TableMissing) << "42P01" << "tabela do sistema não foi encontrada";
    QTest::newRow("other, with the engine's code") << int(DbCode::Other) << "XX000" << "(código XX000)";
    QTest::newRow("other, without") << int(DbCode::Other) << "" << "não informou o motivo.";
}

// A failure whose engine gave no text still says what failed, its codes kept.
void TstSessaoServidor::falhaSemTextoDizOQueFalhou()
{
    QFETCH(int, codigo);
    QFETCH(QString, nativo);
    QFETCH(QString, texto);
    for (const QString &vazio : {QString(), QString("  \n")}) {
        const DbStatus st = DbStatus::error(codigo, vazio, nativo);
        QVERIFY2(st.text().contains(texto), qPrintable(st.text()));
        QCOMPARE(st.code(), codigo);
        QCOMPARE(st.err()->native, nativo);
    }
    QCOMPARE(DbStatus::error(codigo, "o motivo", nativo).text(), QString("o motivo"));
}

// A server that refuses the connection: the opening says that it does not answer,
// at once.
void TstSessaoServidor::servidorQueRecusaAConexao()
{
    if (!onPostgres())
        QSKIP("a server is PostgreSQL's");
    const quint16 porta = portaLivre();
    QVERIFY(porta > 0);
    auto r = Database::open(QString("postgresql://127.0.0.1:%1/kelmo?user=kelmo&connect_timeout=3").arg(porta));
    QVERIFY(!r.ok());
    QVERIFY2(r.status.text().startsWith("O servidor do banco de dados não responde ("), qPrintable(r.status.text()));
    QVERIFY2(r.status.text().endsWith("Tente novamente quando ele voltar."), qPrintable(r.status.text()));
}

// The server stopped and started again: while it is down each operation says that
// it does not answer (at once, no question repeated); once it is back the next one
// opens a new session, and a transaction cut off by the stop has left nothing.
void TstSessaoServidor::servidorParadoEIniciadoDeNovo()
{
    if (!onPostgres())
        QSKIP("a server is PostgreSQL's");
    ServidorDeTeste s(false); // only stopped cleanly here: commits need not wait for the disk
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    QVERIFY(s.inicia());
    auto aberto = Database::open(s.endereco());
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    Database &db = *aberto.value;
    QVERIFY(db.exec("CREATE TABLE pessoa (id integer PRIMARY KEY, nome text)").ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (1, 'Ana'), (3, 'Caio'), (4, 'Davi'), (5, 'Eva')").ok());
    // A list read a batch at a time, its first batch read before the stop.
    LeituraEmLotes lista(db, {.colunas = "nome", .tabela = "pessoa", .condicao = {}, .valores = {}, .ordem = {"id"},
                              .fixas = {}, .tipos = {}});
    QStringList nomes;
    auto le = [&] {
        auto r = lista.proximas(2);
        for (const Row &row : std::as_const(r.value))
            nomes << row.text("nome");
        return r.status;
    };
    QVERIFY(le().ok());

    // A transaction open when the server stops: its write is gone with the session.
    QVERIFY(db.begin().ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {2, "Bia"}).ok());
    QVERIFY(s.para());
    auto escrita = db.exec("INSERT INTO pessoa VALUES (?, ?)", {3, "Caio"});
    QVERIFY(!escrita.ok());
    QVERIFY2(escrita.status.text().startsWith("A conexão com o servidor do banco de dados foi perdida"),
             qPrintable(escrita.status.text()));
    QVERIFY(!db.commit().ok());
    QCOMPARE(db.transactionDepth(), 0);

    for (int vez = 0; vez < 2; ++vez) {
        auto lido = db.select("SELECT nome FROM pessoa");
        QVERIFY(!lido.ok());
        QVERIFY2(lido.status.text().startsWith("O servidor do banco de dados não responde"),
                 qPrintable(lido.status.text()));
        const DbStatus inicio = db.begin();
        QVERIFY(!inicio.ok());
        QVERIFY2(inicio.text().startsWith("O servidor do banco de dados não responde"), qPrintable(inicio.text()));
        QCOMPARE(db.transactionDepth(), 0);
        const DbStatus lote = le();
        QVERIFY(!lote.ok());
        QVERIFY2(lote.text().startsWith("O servidor do banco de dados não responde"), qPrintable(lote.text()));
        QVERIFY(!lista.acabou());
    }

    QVERIFY(s.inicia());
    // The list reads on from where it stood.
    while (!lista.acabou())
        QVERIFY(le().ok());
    QCOMPARE(nomes, QStringList({"Ana", "Caio", "Davi", "Eva"}));
    QVERIFY(db.begin().ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {2, "Bia"}).ok());
    QVERIFY(db.commit().ok());
    QCOMPARE(db.sessoesReabertas(), 1);
    QCOMPARE(db.select("SELECT nome FROM pessoa").value.size(), 5);
}

// A write outside a transaction while the server is stopped never reaches it: it is
// said that nothing was stored (never that it is not known), whichever way it is sent,
// the session found ended while idle or already known to be; none of it is there once
// the server is back.
void TstSessaoServidor::escritaComOServidorParado()
{
    if (!onPostgres())
        QSKIP("a server is PostgreSQL's");
    ServidorDeTeste s(false); // only stopped cleanly here: commits need not wait for the disk
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    auto aberto = Database::open(s.endereco());
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    Database &db = *aberto.value;
    QVERIFY(db.exec("CREATE TABLE pessoa (id integer PRIMARY KEY, nome text)").ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {1, "Ana"}).ok());
    QVERIFY2(s.para(), qPrintable(s.motivo()));
    // The first finds the idle session ended; the others, a session known to be ended.
    const QList<std::pair<const char *, std::function<DbStatus()>>> escritas{
        {"with values", [&] { return db.exec("INSERT INTO pessoa VALUES (?, ?)", {2, "Bia"}).status; }},
        {"without values", [&] { return db.exec("INSERT INTO pessoa VALUES (3, 'Caio')").status; }},
        {"a deletion", [&] { return db.exec("DELETE FROM pessoa WHERE id = ?", {1}).status; }},
        {"handing back its row", [&] {
             return db.select("INSERT INTO pessoa VALUES (?, ?) RETURNING id", {4, "Davi"}).status;
         }}};
    for (const auto &[como, escreve] : escritas) {
        const DbStatus st = escreve();
        QVERIFY2(!st.ok(), como);
        QVERIFY2(!gravacaoIncerta(st), qPrintable(QString(como) + ": " + st.text()));
        QVERIFY2(st.text().startsWith("Nada foi gravado: o servidor do banco de dados não responde"),
                 qPrintable(QString(como) + ": " + st.text()));
        QCOMPARE(db.transactionDepth(), 0);
    }
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    QStringList nomes;
    for (const Row &row : db.select("SELECT nome FROM pessoa ORDER BY id").value)
        nomes << row.text("nome");
    QCOMPARE(nomes, QStringList({"Ana"}));
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {2, "Bia"}).ok());
}

// A new session refused only after a while (a busy machine or network): it is said
// that the server does not answer, and the next operation tries again at once; the
// server taking it then, the work goes on. (Only a server that kept silent up to the
// connection's limit is left untried for as long again.)
void TstSessaoServidor::recusaDemoradaNaoAdiaANovaTentativa()
{
    if (!onPostgres())
        QSKIP("a session is a server's");
    Encerrador fim;
    QVERIFY(fim.ok());
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    QVERIFY(relay.porta() > 0);
    auto pelaRede = Database::open(pelaRevezamento(t.dbSpec, relay));
    QVERIFY2(pelaRede.ok(), qPrintable(pelaRede.status.text()));
    Database &rede = *pelaRede.value;
    QVERIFY(fim.encerra(pidDe(rede)));
    relay.recusaDepoisDe(1500);
    auto recusado = rede.select("SELECT 1 AS um");
    QVERIFY(!recusado.ok());
    QVERIFY2(recusado.status.text().startsWith("O servidor do banco de dados não responde ("),
             qPrintable(recusado.status.text()));
    QVERIFY(rede.sessaoEncerrada());
    relay.recusaDepoisDe(0);
    auto lido = rede.select("SELECT 1 AS um");
    QVERIFY2(lido.ok(), qPrintable(lido.status.text()));
    QCOMPARE(rede.sessoesReabertas(), 1);
}

void TstSessaoServidor::commitSemResposta_data()
{
    QTest::addColumn<bool>("geracao");     // a fee generation (else a payable settlement)
    QTest::addColumn<bool>("passou");      // the COMMIT reached the server (the answer was cut)
    QTest::addColumn<bool>("semServidor"); // no new connection reaches the server after the cut
    for (const bool geracao : {true, false})
        for (const bool passou : {true, false})
            for (const bool semServidor : {false, true})
                QTest::addRow("%s, %s%s", geracao ? "fee generation" : "payable settlement",
                              passou ? "answer cut" : "cut before the server",
                              semServidor ? ", server out of reach" : "")
                    << geracao << passou << semServidor;
}

// The connection cut as the work commits, through a relay between the program and
// the server. Answer lost after the server committed: the work is done and said as
// done. Cut before: the question (or the settlement's cancellation) as for any lost
// connection, nothing stored, and Yes stores it once. Server out of reach after the
// cut: not known, said so, no question; what is stored is whatever the server did.
void TstSessaoServidor::commitSemResposta()
{
    QFETCH(bool, geracao);
    QFETCH(bool, passou);
    QFETCH(bool, semServidor);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    mensal::Vigia *v = mensal::vigia(t);
    // What is stored when the message shows, read on a connection of its own.
    QString guardado = "?";
    const auto le = [&] {
        return geracao ? QString::number(direta->table("Mensalidade").count().value)
                       : QString("%1/%2").arg(direta->table("ContaPagarBaixa").count().value)
                             .arg(direta->table("LancCaixa").count().value);
    };
    v->aoMostrar = [&] { guardado = le(); };
    const QString nada = geracao ? "0" : "0/0";
    const QString feito = geracao ? "3" : "1/1";
    bool ok = false;
    const auto opera = [&] {
        if (geracao) {
            const auto g = mensalidades::GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
            ok = g.resultado.feito() && g.quantas == 3;
        } else {
            pagar::Pagamento p = pagamento();
            p.emDinheiro = Money::fromCents(1000);
            p.emOutros = Money::fromCents(2000);
            comBanco(p, 3000);
            ok = pagar::efetuaBaixaPerguntando(t.ctx, p, {}).pago();
        }
    };
    if (geracao) {
        mensal::membro(t, {"000001", mensal::reais(10000), 31});
        mensal::membro(t, {"000002", mensal::reais(5050), std::nullopt});
        mensal::membro(t, {"000005", mensal::reais(8000), 0});
    } else {
        cenario(t);
    }
    relay.arma(passou ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, semServidor);
    if (!passou && !semServidor && geracao)
        t.msgs->answer(Resp::Yes); // the question
    else if (!passou || semServidor)
        t.msgs->answer(Resp::Ok);
    opera();
    QVERIFY(relay.cortou());
    QCOMPARE(relay.respostasRetidas(), passou ? 1 : 0);
    QCOMPARE(t.db().transactionDepth(), 0);

    if (passou && !semServidor) {
        // Committed: done, nothing said.
        QVERIFY(ok);
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        QCOMPARE(t.db().commitsConfirmados(), 1);
    } else if (semServidor) {
        // Not known: said so, without a question; stored as the server left it.
        QVERIFY(!ok);
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastStyle(), 48);
        const QString texto = t.msgs->lastText();
        QVERIFY2(texto.contains("não foi possível saber se ela foi feita. Verifique se o que foi feito está gravado "
                                "antes de fazê-lo de novo."), qPrintable(texto));
        QVERIFY2(!texto.contains("tentar") && !texto.contains("não foi gravado") && !texto.contains("cancelada"),
                 qPrintable(texto));
        QVERIFY2(semMotivoVazio(texto), qPrintable(texto));
        QCOMPARE(guardado, passou ? feito : nada);
        QCOMPARE(t.db().commitsConfirmados(), 0);
    } else {
        // Not committed: the lost connection's message, nothing stored when it shows.
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastStyle(), geracao ? 52 : 48);
        const QString texto = t.msgs->lastText();
        QVERIFY2(texto.contains("A conexão com o servidor do banco de dados foi perdida ("), qPrintable(texto));
        QVERIFY2(texto.contains("o que não foi concluído não foi gravado."), qPrintable(texto));
        QVERIFY2(texto.endsWith(geracao ? "Deseja tentar novamente?" : "Esta operação será cancelada."),
                 qPrintable(texto));
        QVERIFY2(semMotivoVazio(texto), qPrintable(texto));
        QCOMPARE(guardado, nada);
        QCOMPARE(ok, geracao); // the generation's Yes stored it; the settlement is done again below
        if (!geracao) {
            t.msgs->clear();
            opera();
            QVERIFY(ok);
            QVERIFY(t.msgs->shown.isEmpty());
        }
    }
    // Each fee, each payment, once.
    QCOMPARE(le(), (passou || !semServidor) ? feito : nada);
    if (geracao && (passou || !semServidor)) {
        t.ctx.db = std::move(direta);
        QCOMPARE(mensal::gravadas(t), QStringList({"000001 000001 30/04/2024 100,00 A", "000002 000002 30/04/2024 50,50 A",
                                                   "000003 000005 30/04/2024 80,00 A"}));
    }
}

// A write outside any transaction commits by itself: its answer lost, the write is
// done but the program cannot know it; it is said to be not known (never "not
// stored"), and the next operation works on a new session.
void TstSessaoServidor::escritaAvulsaSemResposta()
{
    if (!onPostgres())
        QSKIP("a write's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    QVERIFY(relay.porta() > 0);
    auto pelaRede = Database::open(pelaRevezamento(t.dbSpec, relay));
    QVERIFY2(pelaRede.ok(), qPrintable(pelaRede.status.text()));
    Database &rede = *pelaRede.value;
    QCOMPARE(rede.transactionDepth(), 0);
    // A first write prepares the statement: the next request is the write itself.
    QVERIFY(rede.table("Estado").insert(Row{{"uf", QString("E0")}, {"descricao", QString("Estado 0")}}).ok());
    relay.arma(Revezamento::Corte::ProximoPedido, false);
    auto r = rede.table("Estado").insert(Row{{"uf", QString("E1")}, {"descricao", QString("Estado 1")}});
    QVERIFY(relay.cortou());
    QCOMPARE(relay.respostasRetidas(), 1);
    QVERIFY(!r.ok());
    QVERIFY2(gravacaoIncerta(r.status), qPrintable(r.status.text()));
    QVERIFY2(!r.status.text().contains("não foi gravado"), qPrintable(r.status.text()));
    QCOMPARE(t.db().table("Estado").count().value, 2); // stored, as the server did it
    // The next operation opens a new session and goes on.
    auto r2 = rede.table("Estado").insert(Row{{"uf", QString("E2")}, {"descricao", QString("Estado 2")}});
    QVERIFY2(r2.ok(), qPrintable(r2.status.text()));
    QCOMPARE(t.db().table("Estado").count().value, 3);
}

// A commit whose answer was lost, the server out of reach to ask: it stays pending,
// and no other transaction begins (nothing is stored) until the server says what
// became of it. The first statement the server answers again settles it.
void TstSessaoServidor::commitIncertoApuradoQuandoOServidorVolta()
{
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    QVERIFY(relay.porta() > 0);
    auto pelaRede = Database::open(pelaRevezamento(t.dbSpec, relay));
    QVERIFY2(pelaRede.ok(), qPrintable(pelaRede.status.text()));
    Database &rede = *pelaRede.value;
    const auto estados = [&] { return t.db().table("Estado").count().value; };
    const auto insere = [&](const QString &uf) {
        Transaction tx(rede);
        if (!tx.ok())
            return tx.status();
        if (auto i = rede.table("Estado").insert(Row{{"uf", uf}, {"descricao", QString("Estado ") + uf}}); !i.ok())
            return i.status;
        return tx.commit();
    };
    relay.recusaDepoisDe(1);
    relay.arma(Revezamento::Corte::DepoisDaResposta, false);
    const DbStatus st = insere("E1");
    QVERIFY(relay.cortou());
    QVERIFY2(gravacaoIncerta(st), qPrintable(st.text()));
    const quint64 pendente = rede.gravacaoPendente();
    QVERIFY(pendente != 0);
    QCOMPARE(estados(), 1);
    // Still out of reach: nothing begins, the same text; still pending.
    const DbStatus outra = insere("E2");
    QVERIFY2(gravacaoIncerta(outra), qPrintable(outra.text()));
    QCOMPARE(rede.apuraGravacao(pendente), Database::Apurada::Incerta);
    QCOMPARE(rede.gravacaoPendente(), pendente);
    QCOMPARE(estados(), 1);
    // Back: a read settles it.
    relay.recusaDepoisDe(0);
    auto lido = rede.select("SELECT 1 AS um");
    QVERIFY2(lido.ok(), qPrintable(lido.status.text()));
    QCOMPARE(rede.gravacaoPendente(), quint64(0));
    QCOMPARE(rede.apuraGravacao(pendente), Database::Apurada::Gravada);
    QCOMPARE(rede.commitsConfirmados(), 1);
    const DbStatus depois = insere("E2");
    QVERIFY2(depois.ok(), qPrintable(depois.text()));
    QCOMPARE(estados(), 2);
}

void TstSessaoServidor::incertoNaoGravaDeNovo_data()
{
    QTest::addColumn<QString>("operacao"); // a title's payment in part, the fees' generation, a schedule
    QTest::addColumn<bool>("feita");       // the COMMIT reached the server (its answer was dropped)
    for (const char *operacao : {"baixa", "geracao", "horario"})
        for (const bool feita : {true, false})
            QTest::addRow("%s, %s", operacao, feita ? "committed, answer dropped" : "cut before the server")
                << QString::fromLatin1(operacao) << feita;
}

// A save whose COMMIT's answer is lost, the server out of reach for a while: the form
// that made it is held, its save named, and nothing more is stored while the server
// cannot be reached. Once it answers, a committed save is that save's success, not made
// a second time and nothing said of the cut; one never committed fails saying so, and
// is made once when tried again. The program never makes it again by itself.
void TstSessaoServidor::incertoNaoGravaDeNovo()
{
    QFETCH(QString, operacao);
    QFETCH(bool, feita);
    const bool geracao = operacao == "geracao";
    const bool horario = operacao == "horario";
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    if (geracao) {
        mensal::membro(t, {"000001", mensal::reais(10000), 31});
        mensal::membro(t, {"000002", mensal::reais(5050), std::nullopt});
    } else if (!horario) {
        cenario(t);
    }
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto linhas = [&] {
        return direta->table(geracao ? "Mensalidade" : horario ? "Horario" : "ContaPagarBaixa").count().value;
    };
    const qint64 umaVez = geracao ? 2 : 1;
    QWidget tela; // the form that makes the save
    // Answers whether it was made, and whether it was found made earlier.
    const auto opera = [&]() -> std::pair<bool, bool> {
        if (geracao) {
            const auto g = mensalidades::GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024}, &tela);
            return {g.resultado.feito(), g.resultado.jaGravada};
        }
        if (horario) {
            horarios::Horario h{"", "Manhã", {}};
            h.faixas << horarios::Faixa{"06:00", "07:30", {true, true, true, true, true, false, false}};
            const Resultado r = horarios::grava(t.ctx, h, true, 5, &tela);
            return {r.feito(), r.jaGravada};
        }
        pagar::Pagamento p = pagamento();
        p.emDinheiro = Money::fromCents(1000);
        const auto r = pagar::efetuaBaixaPerguntando(t.ctx, p, {}, &tela);
        return {r.pago(), r.jaGravada};
    };
    // Held: the server out for the window's first five questions, back for the sixth;
    // what is stored at each.
    QList<qint64> guardadas;
    SeguraDeTeste *segura = seguraECorta(t, relay, feita, 6, [&] { guardadas << linhas(); });
    // Not stored: the failure's "try again?" answered No; the payment's failure only tells it.
    if (!feita)
        t.msgs->answer(geracao || horario ? Resp::No : Resp::Ok);
    const auto [feito, jaGravada] = opera();
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    const QString nome = geracao ? "mensalidades de 04/2024" : horario ? "Manhã" : "pagamento do título 00001, 10,00";
    QVERIFY2(segura->mensagens.first().contains(nome), qPrintable(segura->mensagens.first()));
    QCOMPARE(segura->formularios, QList<QObject *>{&tela});
    QCOMPARE(segura->perguntas, 6);
    QCOMPARE(guardadas, QList<qint64>(6, feita ? umaVez : 0));
    // The save's own outcome, never one found stored earlier.
    QVERIFY(!jaGravada);
    if (feita) {
        QVERIFY(feito);
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    } else {
        QVERIFY(!feito);
        QCOMPARE(t.msgs->shown.size(), 1);
        QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
        QCOMPARE(t.msgs->lastStyle(), geracao || horario ? 52 : 48);
        QCOMPARE(linhas(), 0);
        // Tried again: made then, nothing said of the cut.
        t.msgs->clear();
        const auto [deNovo, achadaDeNovo] = opera();
        QVERIFY(deNovo);
        QVERIFY(!achadaDeNovo);
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    }
    QCOMPARE(linhas(), umaVez);
    QCOMPARE(segura->mensagens.size(), 1);
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
}

// The schema work's lock is the session's: the session ended right after the lock
// was taken, the work does not go on without it on a new session; it stops and
// says why. A second workstation starting meanwhile does the work, once; the first
// tries again and finds it done.
void TstSessaoServidor::travaDoEsquemaNaoPassaDeSessao()
{
    if (!onPostgres())
        QSKIP("the lock is a server session's");
    QTemporaryDir dir;
    QString esquema;
    const QString spec = freshDatabaseSpec(dir.path(), &esquema);
    auto limpa = qScopeGuard([&] { dropSchema(esquema); });
    Encerrador fim;
    QVERIFY(fim.ok());
    auto b = Database::open(spec); // the second workstation, untraced
    QVERIFY2(b.ok(), qPrintable(b.status.text()));
    qint64 pidA = -1;
    bool travou = false;    // A sent its lock
    bool encerrada = false; // A's session ended after it
    int obrasDeA = 0;       // statements of the schema work A sent after that
    DbStatus deB;
    Database::SchemaBusy ocupadoB = Database::SchemaBusy::Updating;
    QString comandoDaTrava; // the lock's prepared statement, run by name
    Database::setStatementLog([&](const QString &sql) {
        if (pidA < 0)
            return;
        if (encerrada) {
            const QString s = sql.trimmed().toUpper();
            for (const char *obra : {"CREATE", "INSERT", "DELETE", "ALTER", "DROP"})
                if (s.startsWith(QLatin1String(obra)))
                    ++obrasDeA;
            return;
        }
        if (sql.contains("pg_try_advisory_lock")) {
            if (sql.startsWith("PREPARE "))
                comandoDaTrava = sql.section(' ', 1, 1);
            else
                travou = true;
            return;
        }
        // Run by name, with its arguments or with none.
        const QString execucao = "EXECUTE " + comandoDaTrava;
        if (!comandoDaTrava.isEmpty() && (sql.trimmed() == execucao || sql.startsWith(execucao + ' '))) {
            travou = true;
            return;
        }
        if (travou) {
            // The next statement after the lock: the session ends, and the second
            // workstation starts at that moment.
            encerrada = fim.encerra(pidA);
            deB = b.value->tryMigrate(ocupadoB);
        }
    });
    auto limpaLog = qScopeGuard([] { Database::setStatementLog({}); });
    auto a = Database::open(spec);
    QVERIFY2(a.ok(), qPrintable(a.status.text()));
    pidA = pidDe(*a.value);
    Database::SchemaBusy ocupadoA = Database::SchemaBusy::No;
    const DbStatus deA = a.value->tryMigrate(ocupadoA);
    QVERIFY(travou);
    QVERIFY(encerrada);
    QVERIFY(!deA.ok());
    QVERIFY2(deA.text().startsWith("A conexão com o servidor do banco de dados foi perdida (")
                 && deA.text().endsWith(") durante a atualização do banco de dados, que foi interrompida. "
                                        "Tente novamente."),
             qPrintable(deA.text()));
    QCOMPARE(obrasDeA, 0);
    QCOMPARE(a.value->presasNaSessao(), 0);
    QVERIFY2(deB.ok(), qPrintable(deB.text()));
    QCOMPARE(ocupadoB, Database::SchemaBusy::No);
    QCOMPARE(b.value->storedSchemaVersion(), Catalogue::instance().schemaVersion());
    QCOMPARE(b.value->storedSchemaFingerprint(), b.value->schemaFingerprint());

    // Tried again, the first finds the work done and does nothing.
    pidA = -1;
    int obras = 0;
    Database::setStatementLog([&](const QString &sql) {
        const QString s = sql.trimmed().toUpper();
        for (const char *obra : {"CREATE", "INSERT", "DELETE", "ALTER", "DROP"})
            if (s.startsWith(QLatin1String(obra)))
                ++obras;
    });
    const DbStatus denovo = a.value->tryMigrate(ocupadoA);
    QVERIFY2(denovo.ok(), qPrintable(denovo.text()));
    QCOMPARE(obras, 0);
    QCOMPARE(a.value->sessoesReabertas(), 1);
    QVERIFY(a.value->table("Usuario").insert(Row{{"Nome", QString("Ana")}}).ok());
}

void TstSessaoServidor::versaoDoServidor_data()
{
    QTest::addColumn<int>("numero");    // server_version_num
    QTest::addColumn<QString>("versao"); // as the refusal names it; empty: taken
    QTest::newRow("not known") << 0 << QString();
    QTest::newRow("9.6.24") << 90624 << "9.6.24";
    QTest::newRow("10.23") << 100023 << "10.23";
    QTest::newRow("11.22") << 110022 << "11.22";
    QTest::newRow("12.0") << 120000 << QString();
    QTest::newRow("12.22") << 120022 << QString();
    QTest::newRow("15.18") << 150018 << QString();
    QTest::newRow("17.2") << 170002 << QString();
}

// A server older than the program's SQL is refused with its version and the minimum.
void TstSessaoServidor::versaoDoServidor()
{
    QFETCH(int, numero);
    QFETCH(QString, versao);
    const QString recusa = Database::recusaDoServidor(numero);
    if (versao.isEmpty()) {
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
        return;
    }
    QCOMPARE(recusa, QString("O servidor PostgreSQL deste banco de dados é da versão %1, e o sistema precisa da versão 12 "
                             "ou mais nova. Nada foi criado nem alterado nele. Atualize o servidor para a versão 12 ou "
                             "mais nova, ou indique no endereço do banco de dados um servidor dessa versão.")
                         .arg(versao));
}

// A server that announces itself older than 12 (a relay rewrites the version it
// gives): the start refuses it, naming it and the minimum, and creates nothing in
// the database; announcing its own version, it is taken.
void TstSessaoServidor::servidorAntigoRecusado()
{
    if (!onPostgres())
        QSKIP("a server's version is PostgreSQL's");
    QTemporaryDir dir;
    QString esquema;
    const QString spec = freshDatabaseSpec(dir.path(), &esquema);
    auto limpa = qScopeGuard([&] { dropSchema(esquema); });
    const QUrl servidor(spec);
    IntermediarioMudo relay(servidor.host(), servidor.port(), -1);
    QVERIFY(relay.ok());
    relay.anunciaVersao("11.22 (Debian 11.22-1)");
    TestContext t(false);
    t.ctx.db.reset();
    const QString endereco = relay.atraves(spec);
    QVERIFY2(endereco.size() <= 79, qPrintable(endereco));
    t.writeFile("Servidor.ini", ("[DataBase]\r\nPathName=" + endereco + "\r\n").toUtf8());
    const DbStatus st = InicializaSistema(t.ctx);
    QVERIFY(!st.ok());
    QCOMPARE(st.text(), Database::recusaDoServidor(110022));
    QVERIFY(!t.ctx.db);
    auto adm = Database::open(qEnvironmentVariable("KELMO_TEST_PG"));
    QVERIFY(adm.ok());
    const auto esquemas = [&] {
        return adm.value->selectOne("SELECT count(*) AS n FROM pg_namespace WHERE nspname = ?", {esquema},
                                    {{"n", ColType::Long}}).value->integer("n");
    };
    QCOMPARE(esquemas(), 0);
    relay.anunciaVersao({});
    const DbStatus aceito = InicializaSistema(t.ctx);
    QVERIFY2(aceito.ok(), qPrintable(aceito.text()));
    QCOMPARE(esquemas(), 1);
}

namespace {

// The settings of the watch of the link as the server holds them for the session.
QStringList sinaisNoServidor(Database &db)
{
    auto r = db.select("SELECT name || '=' || setting AS s FROM pg_settings WHERE name IN ('tcp_keepalives_idle', "
                       "'tcp_keepalives_interval', 'tcp_keepalives_count', 'tcp_user_timeout') ORDER BY name");
    QStringList out;
    for (const Row &row : std::as_const(r.value))
        out << row.text("s");
    if (!r.ok())
        out << r.status.text();
    return out;
}

// Whether the server still runs a process of that id.
bool processoVivo(Database &db, qint64 pid)
{
    auto r = db.selectOne("SELECT count(*) AS n FROM pg_stat_activity WHERE pid = CAST(? AS integer)", {Value(pid)},
                          {{"n", ColType::Long}});
    return !r.ok() || !r.value || r.value->integer("n") > 0;
}

} // namespace

// Every session asks the server to notice a silent workstation within about a
// minute: the settings are in force on the server for the session, again on a
// session opened in place of an ended one, and for the tools the backup and the
// restore run.
void TstSessaoServidor::sinaisDeVidaNoServidor()
{
    if (!onPostgres())
        QSKIP("the watch of a link is a server's");
    const QStringList esperados{"tcp_keepalives_count=3", "tcp_keepalives_idle=30", "tcp_keepalives_interval=10",
                                "tcp_user_timeout=60000"};
    // Noticed within a minute, the session's locks given back well within two.
    const SinaisDeVida s = Database::sinaisDeVida();
    QVERIFY(s.ociosoS + s.intervaloS * s.sondas <= 60 && s.limiteMs <= 60000);
    Encerrador fim;
    QVERIFY(fim.ok());
    TestContext t;
    QCOMPARE(sinaisNoServidor(t.db()), esperados);
    QVERIFY(fim.encerra(pidDe(t.db())));
    QCOMPARE(sinaisNoServidor(t.db()), esperados);
    QCOMPARE(t.db().sessoesReabertas(), 1);

    // psql as the restore runs it.
    QProcess psql;
    psql.setProcessEnvironment(ambienteFerramentasPg());
    const QUrl url(t.dbSpec);
    psql.start("psql", {"--no-psqlrc", "--no-password", "-At", "-c",
                        "SELECT string_agg(name || '=' || setting, ',' ORDER BY name) FROM pg_settings WHERE name IN "
                        "('tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_keepalives_count', 'tcp_user_timeout')",
                        QString("host=%1 port=%2 dbname=%3 user=%4")
                            .arg(url.host()).arg(url.port()).arg(url.path().mid(1), QUrlQuery(url).queryItemValue("user"))});
    QVERIFY(psql.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(psql.readAllStandardOutput()).trimmed(), esperados.join(','));
}

void TstSessaoServidor::cortadaComOServidorAberto_data()
{
    QTest::addColumn<int>("respostas"); // the server's answers passed before the cut; 0: at the commit
    QTest::newRow("after its BEGIN") << 1;
    QTest::newRow("after 4 answers") << 4;
    QTest::newRow("among the fees") << 8;
    QTest::newRow("every fee inserted, the commit not sent") << 0;
}

// The link cut in the middle of a fee generation, through a relay that closes the
// program's end and keeps the server's end open (the server does not notice: its
// session holds the fees it inserted). The question says nothing was stored; Yes
// generates the fees once, at once (no wait on what the old session held, no second
// question), and the old session's process is gone. The next generations, from this
// workstation and from another, are stored.
void TstSessaoServidor::cortadaComOServidorAberto()
{
    QFETCH(int, respostas);
    if (!onPostgres())
        QSKIP("a session is a server's");
    using namespace kelmo::mensalidades;
    TestContext t;
    const QUrl servidor(t.dbSpec);
    IntermediarioMudo relay(servidor.host(), servidor.port(), -1);
    QVERIFY(relay.ok());
    auto pelaRede = Database::open(relay.atraves(t.dbSpec));
    QVERIFY2(pelaRede.ok(), qPrintable(pelaRede.status.text()));
    std::unique_ptr<Database> outra = std::move(t.ctx.db);
    t.ctx.db = std::move(pelaRede.value);
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    mensal::membro(t, {"000002", mensal::reais(5050), std::nullopt});
    mensal::membro(t, {"000005", mensal::reais(8000), 0});
    const qint64 pid = pidDe(t.db());
    if (respostas > 0)
        relay.arma(respostas, IntermediarioMudo::Falha::CortaPrograma);
    else
        relay.armaAntesDe("UPDATE GravacaoMarca", IntermediarioMudo::Falha::CortaPrograma);
    t.msgs->answer(Resp::Yes);
    const Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(relay.falhou());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY2(t.msgs->lastText().contains("o que não foi concluído não foi gravado.")
                 && t.msgs->lastText().endsWith("Deseja tentar novamente?"),
             qPrintable(t.msgs->lastText()));
    QVERIFY(g.resultado.feito());
    QCOMPARE(g.quantas, 3);
    QVERIFY(!processoVivo(*outra, pid));
    std::swap(t.ctx.db, outra);
    QCOMPARE(mensal::gravadas(t), QStringList({"000001 000001 30/04/2024 100,00 A", "000002 000002 30/04/2024 50,50 A",
                                               "000003 000005 30/04/2024 80,00 A"}));
    std::swap(t.ctx.db, outra);

    // The next ones: this workstation, then another.
    t.msgs->clear();
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 5, .ano = 2024}).quantas, 3);
    std::swap(t.ctx.db, outra);
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 6, .ano = 2024}).quantas, 3);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(mensal::gravadas(t).size(), 9);
}

// A fee another workstation's open transaction holds (it inserted the same code):
// the wait for it runs out, and the question says so in the program's words, with
// what to do, never in the server's.
void TstSessaoServidor::esperaPorOutraEstacaoEmPortugues()
{
    if (!onPostgres())
        QSKIP("a lock wait's limit is a server's");
    using namespace kelmo::mensalidades;
    TestContext t;
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    auto outra = Database::open(t.dbSpec);
    QVERIFY(outra.ok());
    QVERIFY(outra.value->begin().ok());
    QVERIFY(outra.value->table("Mensalidade").insert(Row{{"Codigo", "000001"}, {"Aluno", "000009"}}).ok());
    t.msgs->answer(Resp::No);
    const Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(!g.resultado.feito());
    QCOMPARE(g.resultado.status.code(), int(DbCode::RecordLocked));
    QCOMPARE(t.msgs->shown.size(), 1);
    const QString texto = t.msgs->lastText();
    QVERIFY2(texto.contains("Outra estação está gravando o mesmo registro neste momento. Tente novamente em instantes."),
             qPrintable(texto));
    for (const char *servidor : {"lock", "ERROR", "canceling", "CONTEXT", "mensalidade\""})
        QVERIFY2(!texto.contains(servidor), qPrintable(texto));
    QVERIFY(outra.value->rollback().ok());
    t.msgs->clear();
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024}).quantas, 1);
}

// A workstation whose link goes silent for good in the middle of a save (the relay
// passes nothing more either way, and drops what the server sends before the system
// acknowledges it): the server's watch of the link, shortened to seconds for the
// test, ends that session, and another workstation's same save then goes through at
// once. A session that stays idle all that time, its workstation there, is not cut.
void TstSessaoServidor::estacaoQueSumiu()
{
    if (!onPostgres())
        QSKIP("the watch of a link is a server's");
    using namespace kelmo::mensalidades;
    const SinaisDeVida normais = Database::sinaisDeVida();
    Database::setSinaisDeVida({.ociosoS = 1, .intervaloS = 1, .sondas = 2, .limiteMs = 2000});
    auto restaura = qScopeGuard([&] { Database::setSinaisDeVida(normais); });
    TestContext t;
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    auto ociosa = Database::open(t.dbSpec);
    QVERIFY(ociosa.ok());
    const qint64 pidOciosa = pidDe(*ociosa.value);
    auto olhar = Database::open(t.dbSpec); // the test's own look at the server
    QVERIFY(olhar.ok());

    const QUrl servidor(t.dbSpec);
    auto relay = std::make_unique<IntermediarioMudo>(servidor.host(), servidor.port(), -1);
    QVERIFY(relay->ok());
    auto sumida = Database::open(relay->atraves(t.dbSpec));
    QVERIFY2(sumida.ok(), qPrintable(sumida.status.text()));
    // Whatever happens, the workstation that left is gone from the network before its
    // connection closes (its closing would wait on the silent link).
    auto some = qScopeGuard([&] { relay.reset(); });
    const qint64 pid = pidDe(*sumida.value);
    // Its save under way: the fee it inserted held by its open transaction.
    QVERIFY(sumida.value->begin().ok());
    QVERIFY(sumida.value->table("Mensalidade").insert(Row{{"Codigo", "000001"}, {"Aluno", "000001"}}).ok());
    relay->arma(0, IntermediarioMudo::Falha::Surdo);
    QTRY_VERIFY_WITH_TIMEOUT(relay->falhou(), 120000);

    QTRY_VERIFY_WITH_TIMEOUT(!processoVivo(*olhar.value, pid), 120000);
    const Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    QVERIFY(g.resultado.feito());
    QCOMPARE(mensal::gravadas(t), QStringList({"000001 000001 30/04/2024 100,00 A"}));

    // The idle session: the same process, no new session.
    QCOMPARE(pidDe(*ociosa.value), pidOciosa);
    QCOMPARE(ociosa.value->sessoesReabertas(), 0);
}

void TstSessaoServidor::reiniciadoComAEstacaoOciosa_data()
{
    QTest::addColumn<QString>("operacao"); // the first one after the restart
    QTest::addColumn<QString>("ultimo");   // the row of pessoa it stores ("": none)
    QTest::newRow("a read") << "leitura" << "";
    QTest::newRow("a read of a statement not prepared yet") << "leitura nova" << "";
    QTest::newRow("a list read a batch at a time") << "lotes" << "";
    QTest::newRow("a write outside a transaction") << "escrita" << "Caio";
    QTest::newRow("a transaction that writes") << "transacao" << "Caio";
}

// The server restarted at once (as after a crash) while the workstation sat idle:
// the connection's end shows only as the client library's English, with no code,
// when the next operation uses it. That operation runs on a new session as if the
// restart had been said at once: nothing of it had reached the server, so a write
// runs too, once. A write after it works, and nothing English is ever shown.
void TstSessaoServidor::reiniciadoComAEstacaoOciosa()
{
    QFETCH(QString, operacao);
    QFETCH(QString, ultimo);
    if (!onPostgres())
        QSKIP("a server is PostgreSQL's");
    ServidorDeTeste s(false); // its stop is a process's: what was committed is in the files
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    auto aberto = Database::open(s.endereco());
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    Database &db = *aberto.value;
    QVERIFY(db.exec("CREATE TABLE pessoa (id integer PRIMARY KEY, nome text)").ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {1, "Ana"}).ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {2, "Bia"}).ok());
    QCOMPARE(db.select("SELECT nome FROM pessoa WHERE id > ? ORDER BY id", {0}).value.size(), 2);

    QVERIFY2(s.paraJa() && s.inicia(), qPrintable(s.motivo()));

    DbStatus st;
    QStringList lidos;
    if (operacao == u"leitura" || operacao == u"leitura nova") {
        auto r = db.select(operacao == u"leitura" ? "SELECT nome FROM pessoa WHERE id > ? ORDER BY id"
                                                  : "SELECT nome FROM pessoa WHERE id >= ? ORDER BY id",
                           {operacao == u"leitura" ? 0 : 1});
        st = r.status;
        for (const Row &row : std::as_const(r.value))
            lidos << row.text("nome");
    } else if (operacao == u"lotes") {
        LeituraEmLotes lista(db, {.colunas = "nome", .tabela = "pessoa", .condicao = {}, .valores = {},
                                  .ordem = {"id"}, .fixas = {}, .tipos = {}});
        while (st.ok() && !lista.acabou()) {
            auto r = lista.proximas(1);
            st = r.status;
            for (const Row &row : std::as_const(r.value))
                lidos << row.text("nome");
        }
    } else if (operacao == u"escrita") {
        st = db.exec("INSERT INTO pessoa VALUES (?, ?)", {3, "Caio"}).status;
    } else {
        st = db.begin();
        if (st.ok())
            st = db.exec("INSERT INTO pessoa VALUES (?, ?)", {3, "Caio"}).status;
        st = st.ok() ? db.commit() : (db.rollback(), st);
    }
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QVERIFY2(!st.text().contains("server"), qPrintable(st.text()));
    if (ultimo.isEmpty())
        QCOMPARE(lidos, QStringList({"Ana", "Bia"}));
    QCOMPARE(db.sessoesReabertas(), 1);
    QVERIFY(!db.sessaoEncerrada());

    // A write after it, then what is stored: each row once.
    QVERIFY(db.begin().ok());
    QVERIFY(db.exec("INSERT INTO pessoa VALUES (?, ?)", {4, "Davi"}).ok());
    QVERIFY(db.commit().ok());
    QStringList nomes;
    for (const Row &row : db.select("SELECT nome FROM pessoa ORDER BY id").value)
        nomes << row.text("nome");
    QCOMPARE(nomes, ultimo.isEmpty() ? QStringList({"Ana", "Bia", "Davi"}) : QStringList({"Ana", "Bia", ultimo, "Davi"}));
    QCOMPARE(db.sessoesReabertas(), 1);
}

QTEST_MAIN(TstSessaoServidor)
#include "tst_sessaoservidor.moc"
