// A start whose schema work another workstation holds up waits for it, at most two
// minutes, in a small window that says what it waits for and counts the time
// down; past the limit it ends with a message that says another workstation is
// updating (or using) the database, never with the record-locked one.
#include "support/CompassoManual.h"
#include "support/TestContext.h"
#include "core/EsperaEstacao.h"
#include "core/Inicializacao.h"
#include "sistema/FrmSenha.h"
#include "ui/JanelaEspera.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A try that answers from a script: the reasons it is still held up, then done.
struct TentativasRoteiro {
    QList<std::optional<MotivoEspera>> respostas;
    int feitas = 0;
    EsperaEstacao::Tentativa tentativa()
    {
        return [this]() -> std::optional<MotivoEspera> {
            ++feitas;
            return respostas.isEmpty() ? std::nullopt : respostas.takeFirst();
        };
    }
};

const QString kTextoAtualizando = "Outra estação está atualizando o banco de dados. Tente novamente em instantes.";
const QString kTextoUsando = "Outra estação está usando o banco de dados. Tente novamente em instantes.";
const QString kAguardaAtualizacao = "Aguardando outra estação terminar a atualização do banco de dados.";
const QString kAguardaGravacao = "Aguardando outra estação terminar de gravar no banco de dados.";

JanelaEspera *janelaAberta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<JanelaEspera *>(w); j && j->isVisible())
            return j;
    return nullptr;
}

QString mostrado(JanelaEspera *j) { return j ? j->LblMensagem->text() + " | " + j->LblTempo->text() : "<sem janela>"; }

// Drives a waiting start from inside it, once its window is up: what the window
// shows at once, 30 s on and (held past the limit) at 119 s; the other
// workstation lets go after 30 s when `terminaAntes`; then the wait runs out.
void conduzEspera(QObject *ctx, FixedClock *clock, std::shared_ptr<CompassoManual> compasso, bool terminaAntes,
                  std::function<void()> solta, QStringList &vistos, bool &visivel)
{
    QTimer::singleShot(0, ctx, [=, &vistos, &visivel] {
        QPointer<JanelaEspera> j = janelaAberta();
        visivel = j && j->isModal();
        vistos << mostrado(j);
        clock->advance(30);
        compasso->dispara();
        vistos << mostrado(j);
        if (terminaAntes) {
            solta();
            clock->advance(1);
            compasso->dispara();
        } else {
            clock->advance(89);
            compasso->dispara();
            vistos << mostrado(j);
            clock->advance(1);
            compasso->dispara();
        }
        // Whatever happened above, the wait ends here.
        for (int i = 0; j && j->isVisible() && i < 200; ++i) {
            clock->advance(1);
            compasso->dispara();
        }
    });
}

} // namespace

class TstEsperaEstacao : public QObject {
    Q_OBJECT
private slots:
    void tempoRestanteContaAoContrario_data();
    void tempoRestanteContaAoContrario();
    void cadaIntervaloTentaDeNovo();
    void terminadaNaoTentaMais();
    void janelaMostraEContaOTempo();
    void janelaNaoFechaEnquantoEspera();
    void inicioEsperaOutraEstacao_data();
    void inicioEsperaOutraEstacao();
    void semJanelaNaoEspera();
    void bloqueioDoInicioEsperaOutraEstacao_data();
    void bloqueioDoInicioEsperaOutraEstacao();
};

// ---------------------------------------------------------------- the rule

void TstEsperaEstacao::tempoRestanteContaAoContrario_data()
{
    QTest::addColumn<qint64>("passadosMs");
    QTest::addColumn<int>("restantes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("at once") << qint64(0) << 120 << "Tempo restante: 120 segundos.";
    QTest::newRow("half a second") << qint64(500) << 120 << "Tempo restante: 120 segundos.";
    QTest::newRow("one second") << qint64(1000) << 119 << "Tempo restante: 119 segundos.";
    QTest::newRow("last second") << qint64(119001) << 1 << "Tempo restante: 1 segundo.";
    QTest::newRow("limit") << qint64(120000) << 0 << "Tempo restante: 0 segundos.";
    QTest::newRow("past the limit") << qint64(500000) << 0 << "Tempo restante: 0 segundos.";
    QTest::newRow("clock set back") << qint64(-60000) << 120 << "Tempo restante: 120 segundos.";
}

void TstEsperaEstacao::tempoRestanteContaAoContrario()
{
    QFETCH(qint64, passadosMs);
    QFETCH(int, restantes);
    QFETCH(QString, texto);
    FixedClock relogio;
    EsperaEstacao espera(relogio, MotivoEspera::Atualizacao, {});
    relogio.set(relogio.now().addMSecs(passadosMs));
    QCOMPARE(espera.segundosRestantes(), restantes);
    QCOMPARE(espera.tempoRestante(), texto);
    QCOMPARE(espera.mensagem(), kAguardaAtualizacao);
    QCOMPARE(int(espera.estado()), int(EstadoEspera::Aguardando)); // only a try ends it
}

void TstEsperaEstacao::cadaIntervaloTentaDeNovo()
{
    FixedClock relogio;
    TentativasRoteiro roteiro;
    roteiro.respostas = {MotivoEspera::Atualizacao, MotivoEspera::Gravacao, MotivoEspera::Gravacao};
    EsperaEstacao espera(relogio, MotivoEspera::Atualizacao, roteiro.tentativa());
    QCOMPARE(roteiro.feitas, 0); // the first try was the caller's
    relogio.advance(1);
    QCOMPARE(int(espera.passo()), int(EstadoEspera::Aguardando));
    QCOMPARE(espera.mensagem(), kAguardaAtualizacao);
    // The other workstation's update is over; now its write holds this one up.
    relogio.advance(1);
    QCOMPARE(int(espera.passo()), int(EstadoEspera::Aguardando));
    QCOMPARE(espera.mensagem(), kAguardaGravacao);
    QCOMPARE(espera.segundosRestantes(), 118);
    // A try that is no longer held up ends the wait, whatever time is left.
    relogio.advance(1);
    QCOMPARE(int(espera.passo()), int(EstadoEspera::Aguardando));
    QCOMPARE(int(espera.passo()), int(EstadoEspera::Concluida));
    QCOMPARE(roteiro.feitas, 4);
}

void TstEsperaEstacao::terminadaNaoTentaMais()
{
    struct Caso { const char *nome; qint64 ate; EstadoEspera fim; };
    for (const Caso &c : {Caso{"limit passed", 120, EstadoEspera::Esgotada}, Caso{"done", 30, EstadoEspera::Concluida}}) {
        FixedClock relogio;
        TentativasRoteiro roteiro;
        for (int i = 0; i < 200; ++i)
            roteiro.respostas << MotivoEspera::Gravacao;
        EsperaEstacao espera(relogio, MotivoEspera::Gravacao, roteiro.tentativa());
        for (qint64 s = 1; s < c.ate; ++s) {
            relogio.advance(1);
            QVERIFY2(espera.passo() == EstadoEspera::Aguardando, c.nome);
        }
        relogio.advance(1);
        if (c.fim == EstadoEspera::Concluida)
            roteiro.respostas.clear();
        QVERIFY2(espera.passo() == c.fim, c.nome);
        const int feitas = roteiro.feitas;
        QCOMPARE(feitas, int(c.ate));
        relogio.advance(5);
        QVERIFY2(espera.passo() == c.fim, c.nome);
        QCOMPARE(roteiro.feitas, feitas);
    }
}

// ---------------------------------------------------------------- the window

void TstEsperaEstacao::janelaMostraEContaOTempo()
{
    for (bool termina : {true, false}) {
        FixedClock relogio;
        TentativasRoteiro roteiro;
        roteiro.respostas = {MotivoEspera::Atualizacao, MotivoEspera::Gravacao};
        if (!termina)
            for (int i = 0; i < 10; ++i)
                roteiro.respostas << MotivoEspera::Gravacao;
        EsperaEstacao espera(relogio, MotivoEspera::Atualizacao, roteiro.tentativa());
        auto compasso = std::make_shared<CompassoManual>();
        JanelaEspera janela(espera, compasso);
        QCOMPARE(compasso->intervalo, EsperaEstacao::IntervaloMs);
        QVERIFY(compasso->ativo());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(janela.windowTitle(), QString("Vantro Durodezi"));
        QCOMPARE(mostrado(&janela), kAguardaAtualizacao + " | Tempo restante: 120 segundos.");
        relogio.advance(1);
        compasso->dispara();
        QCOMPARE(mostrado(&janela), kAguardaAtualizacao + " | Tempo restante: 119 segundos.");
        relogio.advance(60);
        compasso->dispara();
        QCOMPARE(mostrado(&janela), kAguardaGravacao + " | Tempo restante: 59 segundos.");
        QVERIFY(janela.isVisible());
        relogio.advance(termina ? 1 : 59);
        compasso->dispara();
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.result(), int(termina ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(!compasso->ativo());
        if (!termina)
            QCOMPARE(mostrado(&janela), kAguardaGravacao + " | Tempo restante: 0 segundos.");
    }
}

void TstEsperaEstacao::janelaNaoFechaEnquantoEspera()
{
    FixedClock relogio;
    TentativasRoteiro roteiro;
    roteiro.respostas = {MotivoEspera::Gravacao};
    EsperaEstacao espera(relogio, MotivoEspera::Gravacao, roteiro.tentativa());
    auto compasso = std::make_shared<CompassoManual>();
    JanelaEspera janela(espera, compasso);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::keyClick(&janela, Qt::Key_Escape);
    QVERIFY(janela.isVisible());
    QVERIFY(!janela.close());
    QVERIFY(janela.isVisible());
    QVERIFY(!(janela.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(roteiro.feitas, 0);
}

// ---------------------------------------------------------------- the start

void TstEsperaEstacao::inicioEsperaOutraEstacao_data()
{
    QTest::addColumn<bool>("gravando");     // another workstation writes; else it updates the schema
    QTest::addColumn<bool>("terminaAntes"); // it ends before the limit
    QTest::addColumn<QString>("aguarda");   // what the window says
    QTest::addColumn<QString>("texto");     // the message past the limit
    QTest::addColumn<bool>("adiantada");    // the database opened ahead, its first try made there
    // On SQLite the schema work takes the file's one write lock: whoever holds it
    // is writing, whatever it writes.
    const QString aguardaAtualizacao = onPostgres() ? kAguardaAtualizacao : kAguardaGravacao;
    const QString atualizando = onPostgres() ? kTextoAtualizando : kTextoUsando;
    for (bool adiantada : {false, true}) {
        const char *como = adiantada ? "opened ahead" : "opened at the start";
        QTest::addRow("schema work elsewhere, ends in time, %s", como)
            << false << true << aguardaAtualizacao << QString() << adiantada;
        QTest::addRow("schema work elsewhere, past the limit, %s", como)
            << false << false << aguardaAtualizacao << atualizando << adiantada;
        QTest::addRow("open write elsewhere, ends in time, %s", como)
            << true << true << kAguardaGravacao << QString() << adiantada;
        QTest::addRow("open write elsewhere, past the limit, %s", como)
            << true << false << kAguardaGravacao << kTextoUsando << adiantada;
    }
}

void TstEsperaEstacao::inicioEsperaOutraEstacao()
{
    QFETCH(bool, gravando);
    QFETCH(bool, terminaAntes);
    QFETCH(QString, aguarda);
    QFETCH(QString, texto);
    QFETCH(bool, adiantada);
    TestContext t;
    // The program was updated on this workstation: the start has schema work to do.
    QVERIFY(t.db().exec("DELETE FROM AssinaturaEsquema").ok());
    t.ctx.db.reset();
    // Another workstation updates the database, or is in the middle of a write.
    auto aberta = Database::open(t.dbSpec);
    QVERIFY(aberta.ok());
    Database &outra = *aberta.value;
    if (gravando) {
        QVERIFY(outra.begin().ok());
        QVERIFY(outra.table("Usuario").insert(Row{{"Nome", "Escrevendo"}}).ok());
    } else {
        auto lock = outra.tryLockSchema();
        QVERIFY2(lock.ok() && lock.value, qPrintable(lock.status.text()));
    }
    auto solta = [&] {
        if (gravando)
            outra.rollback();
        else
            outra.unlockSchema();
    };
    auto fim = qScopeGuard([&] { solta(); });

    auto compasso = std::make_shared<CompassoManual>();
    t.ctx.aguardaEstacao = std::make_unique<AguardaComJanela>([compasso] { return compasso; });
    QStringList vistos;
    bool visivel = false;
    // Inside the start: its window is up, before any interval has passed.
    conduzEspera(this, t.clock, compasso, terminaAntes, solta, vistos, visivel);
    if (!terminaAntes)
        t.msgs->answer(Resp::Ok);
    if (adiantada)
        abreBancoAdiantado(t.ctx);
    FrmSenha f(t.ctx, nullptr);
    QVERIFY(visivel);
    QStringList esperados{aguarda + " | Tempo restante: 120 segundos.", aguarda + " | Tempo restante: 90 segundos."};
    if (!terminaAntes)
        esperados << aguarda + " | Tempo restante: 1 segundo.";
    QCOMPARE(vistos, esperados);
    QVERIFY(!janelaAberta());
    if (terminaAntes) {
        // The work went through once the other workstation was done.
        QVERIFY(!f.encerrado());
        QVERIFY(t.msgs->shown.isEmpty());
        QVERIFY(t.ctx.db);
        QCOMPARE(t.db().storedSchemaFingerprint(), t.db().schemaFingerprint());
        // The tries' short wait for locks ended with them: the program waits as it always does.
        auto espera = t.db().selectOne(onPostgres() ? "SELECT current_setting('lock_timeout') AS t" : "PRAGMA busy_timeout");
        QVERIFY(espera.ok() && espera.value);
        QCOMPARE(espera.value->at(0).plainText(), QString(onPostgres() ? "2s" : "2000"));
        return;
    }
    // Past the limit the start ends with its message; nothing of the schema work
    // stays, and the other workstation's write goes on.
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "Atenção!!! Ocorreu um erro no banco de dados:\r" + texto);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f.encerrado());
    QVERIFY(!t.ctx.db);
    QCOMPARE(outra.storedSchemaFingerprint(), QString());
    if (gravando) {
        fim.dismiss();
        QVERIFY(outra.commit().ok());
        QVERIFY(outra.table("Usuario").seek("Usuario1", {"Escrevendo"}).value.has_value());
    }
}

// With nothing to show the wait (a context without a screen), a start held up by
// another workstation does not wait: it says so at once.
void TstEsperaEstacao::semJanelaNaoEspera()
{
    TestContext t;
    QVERIFY(t.db().exec("DELETE FROM AssinaturaEsquema").ok());
    t.ctx.db.reset();
    auto outra = Database::open(t.dbSpec);
    QVERIFY(outra.ok());
    QVERIFY(outra.value->begin().ok());
    QVERIFY(outra.value->table("Usuario").insert(Row{{"Nome", "Escrevendo"}}).ok());
    DbStatus st = InicializaSistema(t.ctx);
    QCOMPARE(st.text(), kTextoUsando);
    QCOMPARE(st.code(), DbCode::Other);
    QVERIFY(!t.ctx.db);
    outra.value->rollback();
}

// The overdue blocking of a start, held up by another workstation's open write (on
// SQLite any write; on PostgreSQL the row of an overdue member), waits in the same
// window and up to the same limit as the schema work. Past the limit the start goes
// on without it and says so once; the next start does it.
void TstEsperaEstacao::bloqueioDoInicioEsperaOutraEstacao_data()
{
    QTest::addColumn<bool>("comJanela");
    QTest::addColumn<bool>("terminaAntes");
    QTest::newRow("write ends in time") << true << true;
    QTest::newRow("write past the limit") << true << false;
    QTest::newRow("nothing to show the wait") << false << false;
}

void TstEsperaEstacao::bloqueioDoInicioEsperaOutraEstacao()
{
    QFETCH(bool, comJanela);
    QFETCH(bool, terminaAntes);
    TestContext t;
    const auto situacao = [&t] {
        auto r = t.db().table("Aluno").seek("Aluno1", {"000001"});
        return r.value ? r.value->text("Situacao") + "/" + r.value->text("Bloqueio") : QString("?");
    };
    // A member with an overdue fee: the next start's blocking has work to do.
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000001"}, {"Nome", "Devedor"}, {"Situacao", "N"},
                                             {"Bloqueio", ""}}).ok());
    QVERIFY(t.db().table("Mensalidade").insert(Row{{"Aluno", "000001"}, {"Vencimento", t.ctx.today().addDays(-3)},
                                                   {"Baixado", false}}).ok());
    t.ctx.db.reset();
    auto aberta = Database::open(t.dbSpec);
    QVERIFY(aberta.ok());
    Database &outra = *aberta.value;
    QVERIFY(outra.begin().ok());
    if (onPostgres())
        QVERIFY(outra.exec("UPDATE Aluno SET Nome = 'Na outra estação' WHERE Codigo = '000001'").ok());
    else
        QVERIFY(outra.table("Usuario").insert(Row{{"Nome", "Escrevendo"}}).ok());
    bool aberto = true;
    auto solta = [&] {
        if (aberto)
            outra.rollback();
        aberto = false;
    };
    auto fim = qScopeGuard([&] { solta(); });

    const QString aviso = "Atenção!!! Outra estação está gravando no banco de dados. O bloqueio dos alunos "
                          "inadimplentes será feito na próxima inicialização do sistema.";
    if (!terminaAntes)
        t.msgs->answer(Resp::Ok);
    if (!comJanela) {
        QVERIFY(InicializaSistema(t.ctx).ok());
    } else {
        auto compasso = std::make_shared<CompassoManual>();
        t.ctx.aguardaEstacao = std::make_unique<AguardaComJanela>([compasso] { return compasso; });
        QStringList vistos;
        bool visivel = false;
        conduzEspera(this, t.clock, compasso, terminaAntes, solta, vistos, visivel);
        FrmSenha f(t.ctx, nullptr);
        QVERIFY(visivel);
        QStringList esperados{kAguardaGravacao + " | Tempo restante: 120 segundos.",
                              kAguardaGravacao + " | Tempo restante: 90 segundos."};
        if (!terminaAntes)
            esperados << kAguardaGravacao + " | Tempo restante: 1 segundo.";
        QCOMPARE(vistos, esperados);
        QVERIFY(!janelaAberta());
        // The start goes on either way.
        QVERIFY(!f.encerrado());
    }
    QVERIFY(t.ctx.db);
    if (terminaAntes) {
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(situacao(), QString("B/A"));
        return;
    }
    // One message, and the blocking left undone and not noted as done.
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), aviso);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(situacao(), QString("N/"));
    solta();
    // The next start does it.
    t.ctx.db.reset();
    t.ctx.aguardaEstacao.reset();
    t.msgs->clear();
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(situacao(), QString("B/A"));
}

QTEST_MAIN(TstEsperaEstacao)
#include "tst_esperaestacao.moc"
