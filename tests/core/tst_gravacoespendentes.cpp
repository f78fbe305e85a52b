// The workstation's file of the saves not known: a save is on it the moment it is not
// known, beside what others left there; a program that ends without quitting leaves
// it there, and the next start tells it once, from a file as the current release
// writes it too; what is another database's, another workstation's or another running
// program's stays as it is.
#include "support/CorteNoCommit.h"
#include "support/TestContext.h"
#include "core/TableGateway.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWidget>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

QString inicioDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray l = f.readAll();
    return QString::fromLatin1(l.mid(l.lastIndexOf(')') + 2).split(' ').value(19));
}

QJsonArray entradas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value("gravacoes").toArray();
}

void escreve(const QString &arquivo, const QJsonArray &a)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(QJsonObject{{"gravacoes", a}}).toJson());
}

} // namespace

class TstGravacoesPendentes : public QObject {
    Q_OBJECT
private slots:
    void variasAteOProximoInicio_data();
    void variasAteOProximoInicio();
    void propriaNoArquivo_data();
    void propriaNoArquivo();
    void sabidaAntesDeDita_data();
    void sabidaAntesDeDita();
};

void TstGravacoesPendentes::variasAteOProximoInicio_data()
{
    linhasDoCorteNoCommit();
}

void TstGravacoesPendentes::variasAteOProximoInicio()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    // What others left on the file: another database's, another workstation's, and
    // one of a program still running (this test's parent) on this workstation.
    const qint64 vivo = getppid();
    const QJsonObject outroBanco{{"banco", "postgresql://outro/banco"}, {"nome", "de outro banco"}, {"tipo", 0},
                                 {"guarda", QJsonArray{"a", "1", "2", "x", "y", ""}}};
    const QJsonObject outraEstacao{{"banco", t.ctx.config.lePathDataBase()}, {"nome", "de outra estação"}, {"tipo", 0},
                                   {"guarda", QJsonArray{"b", "1", "2", "x", "y", ""}}, {"estacao", "outra"}};
    const QJsonObject outroPrograma{{"banco", t.ctx.config.lePathDataBase()}, {"nome", "de outro programa"},
                                    {"tipo", 0}, {"guarda", QJsonArray{"c", "1", "2", "x", "y", ""}},
                                    {"estacao", t.ctx.workstation}, {"processo", vivo}, {"inicio", inicioDe(vivo)}};
    escreve(arquivo, {outroBanco, outraEstacao, outroPrograma});
    SeguraDeTeste *segura = corte.segura(1);
    t.msgs->lenient = true;
    // A form's save cut at its COMMIT and left by the way out: on the file before the
    // window's first question, beside the others' entries.
    int noArquivo = -1;
    segura->aCadaPergunta = [&](int) { noArquivo = int(entradas(arquivo).size()); };
    corte.arma(feita);
    QWidget form;
    const Resultado r = gravaDoDono(
        t.ctx, &form,
        [&] {
            Transaction tx(t.db());
            if (!tx.ok())
                return Resultado::falha(tx.status());
            if (auto i = t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}}); !i.ok())
                return Resultado::falha(i.status);
            const DbStatus st = tx.commit();
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = "lançamento 000001"});
    QVERIFY(!r.feito());
    QVERIFY(corte.cortou());
    QCoreApplication::processEvents();
    QCOMPARE(noArquivo, 4);
    QJsonArray agora = entradas(arquivo);
    QCOMPARE(agora.size(), 4);
    QVERIFY(agora.contains(outroBanco) && agora.contains(outraEstacao) && agora.contains(outroPrograma));

    // Killed; the file as the current release writes it (no workstation, no run),
    // which the next start reads the same way; the connection ends with the program.
    QJsonArray deixado;
    for (const QJsonValue &v : std::as_const(agora)) {
        QJsonObject o = v.toObject();
        if (o.value("nome").toString() == "lançamento 000001")
            for (const char *k : {"estacao", "processo", "inicio"})
                o.remove(k);
        deixado << o;
    }
    escreve(arquivo, deixado);
    t.ctx.gravacoesSoltas.clear();
    t.ctx.db.reset();
    corte.volta();

    ProximoInicio proximo(t);
    QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
    QStringList ditos = proximo.retoma();
    ditos.sort();
    const auto dito = [feita](const char *nome) {
        return feita ? textoGravacaoAnteriorFeita(nome) : textoGravacaoAnteriorNaoFeita(nome);
    };
    QCOMPARE(ditos, QStringList({dito("lançamento 000001")}));
    QVERIFY(proximo.ctx.gravacoesSoltas.isEmpty());
    // Only the others' entries are left.
    agora = entradas(arquivo);
    QCOMPARE(agora.size(), 3);
    QVERIFY(agora.contains(outroBanco) && agora.contains(outraEstacao) && agora.contains(outroPrograma));
    auto linhas = corte.direta().select("SELECT Codigo FROM LancCaixa ORDER BY Codigo");
    QCOMPARE(int(linhas.value.size()), feita ? 1 : 0);
    QCOMPARE(proximo.retoma(), QStringList());
}

void TstGravacoesPendentes::propriaNoArquivo_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("morto");
    for (const bool feita : {true, false})
        for (const bool morto : {true, false})
            QTest::addRow("%s; %s", feita ? "committed, answer dropped" : "cut before the server",
                          morto ? "killed, then the next start" : "the server back in the run")
                << feita << morto;
}

// A write of the program's own (no form's save) left not known is on the workstation's
// file at once, unnamed. Killed then, the next start tells it once, as the server holds
// it. The server back in the run, the next transaction's start settles it: off the file,
// and nothing said of it, at quitting either.
void TstGravacoesPendentes::propriaNoArquivo()
{
    QFETCH(bool, feita);
    QFETCH(bool, morto);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    vigiaGravacoesProprias(t.ctx);
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    const auto linhas = [&] {
        auto l = direta->select("SELECT Codigo FROM LancCaixa");
        return l.ok() ? int(l.value.size()) : -1;
    };
    t.msgs->lenient = true;
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}}).ok());
        QVERIFY(!tx.commit().ok());
    }
    QVERIFY(relay.cortou());
    QVERIFY(t.db().gravacaoPendente() != 0);
    const QJsonArray agora = entradas(arquivo);
    QCOMPARE(agora.size(), 1);
    QCOMPARE(agora.first().toObject().value("nome").toString(), QString());
    QVERIFY(t.msgs->shown.isEmpty());

    if (!morto) {
        relay.recusaDepoisDe(0);
        {
            Transaction tx(t.db());
            QVERIFY2(tx.ok(), qPrintable(tx.status().text()));
        }
        QCOMPARE(t.db().gravacaoPendente(), quint64(0));
        QVERIFY(!QFile::exists(arquivo));
        terminaGravacoes(t.ctx);
        QVERIFY(t.msgs->shown.isEmpty());
        QVERIFY(!QFile::exists(arquivo));
        QCOMPARE(linhas(), feita ? 1 : 0);
        return;
    }

    // Killed: the connection ends with the program, the file stays.
    t.ctx.db.reset();
    relay.recusaDepoisDe(0);
    auto aberta = Database::open(t.dbSpec);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    AppContext proximo;
    proximo.config.setProgramDir(t.dir());
    proximo.workstation = t.ctx.workstation;
    proximo.clock = std::make_unique<FixedClock>();
    auto *mensagens = new ScriptedMessages;
    mensagens->lenient = true;
    proximo.messages.reset(mensagens);
    proximo.db = std::move(aberta.value);
    retomaGravacoes(proximo);
    QStringList ditos;
    for (const auto &m : mensagens->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{feita ? textoGravacaoAnteriorFeita(QString()) : textoGravacaoAnteriorNaoFeita(QString())});
    QVERIFY(!QFile::exists(arquivo));
    QCOMPARE(linhas(), feita ? 1 : 0);
    retomaGravacoes(proximo);
    QCOMPARE(mensagens->shown.size(), 1);
}

void TstGravacoesPendentes::sabidaAntesDeDita_data()
{
    QTest::addColumn<bool>("feita");
    QTest::newRow("committed, answer dropped") << true;
    QTest::newRow("cut before the server") << false;
}

// A form's save kept by the workstation (its form closed while held) that the server
// tells of before the clerk is told (a write of the program's own settles it as it
// begins, and its commit writes over the save's mark): what the server said is on the
// file with it, and a program killed then has the next start tell it as it was.
void TstGravacoesPendentes::sabidaAntesDeDita()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    vigiaGravacoesProprias(t.ctx);
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    auto *segura = new SeguraDeTeste;
    t.ctx.aguardaGravacao.reset(segura);
    segura->fechaNa = 1;
    t.msgs->lenient = true;
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    const auto insere = [&t](const char *codigo) {
        Transaction tx(t.db());
        if (!tx.ok())
            return Resultado::falha(tx.status());
        if (auto i = t.db().table("LancCaixa").insert(Row{{"Codigo", codigo}}); !i.ok())
            return Resultado::falha(i.status);
        const DbStatus st = tx.commit();
        return st.ok() ? Resultado{} : Resultado::falha(st);
    };
    {
        QWidget form;
        const Resultado r = gravaDoDono(t.ctx, &form, [&] { return insere("000001"); }, {.nome = "lançamento 000001"});
        QVERIFY(!r.feito());
        QVERIFY(relay.cortou());
        QCoreApplication::processEvents();
    }
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    // The server back: the program's own write settles it as it begins, and stores.
    relay.recusaDepoisDe(0);
    QVERIFY(insere("000002").feito());
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    const QJsonArray agora = entradas(arquivo);
    QCOMPARE(agora.size(), 1);
    QCOMPARE(agora.first().toObject().value("apurada"), QJsonValue(feita));

    // Killed before it was told: the next start tells it as the server said.
    t.ctx.gravacoesSoltas.clear();
    t.ctx.db.reset();
    auto aberta = Database::open(t.dbSpec);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    AppContext proximo;
    proximo.config.setProgramDir(t.dir());
    proximo.workstation = t.ctx.workstation;
    proximo.clock = std::make_unique<FixedClock>();
    auto *mensagens = new ScriptedMessages;
    mensagens->lenient = true;
    proximo.messages.reset(mensagens);
    proximo.db = std::move(aberta.value);
    retomaGravacoes(proximo);
    QStringList ditos;
    for (const auto &m : mensagens->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{feita ? textoGravacaoAnteriorFeita("lançamento 000001")
                                      : textoGravacaoAnteriorNaoFeita("lançamento 000001")});
    QVERIFY(!QFile::exists(arquivo));
    auto linhas = direta->select("SELECT Codigo FROM LancCaixa ORDER BY Codigo");
    QCOMPARE(int(linhas.value.size()), feita ? 2 : 1);
}

QTEST_MAIN(TstGravacoesPendentes)
#include "tst_gravacoespendentes.moc"
