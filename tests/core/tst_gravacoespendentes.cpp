// The workstation's file of the saves not known: a save is on it the moment it is not
// known, beside what others left there; a program that ends without quitting leaves
// it there, and the next start tells it once, from a file as the current release
// writes it too; what is another database's, another workstation's or another running
// program's stays as it is.
#include "support/CorteNoCommit.h"
#include "support/TestContext.h"
#include "core/EsperaGravacao.h"
#include "core/GravacoesGuardadas.h"
#include "core/TableGateway.h"
#include "platform/GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QScopeGuard>
#include <QWidget>
#include <cerrno>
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

// A cash entry of one row saved as a form's save runs it: its transaction and commit.
Resultado insere(Database &db, const char *codigo)
{
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    if (auto i = db.table("LancCaixa").insert(Row{{"Codigo", codigo}}); !i.ok())
        return Resultado::falha(i.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// The two ways a save's COMMIT is cut (column "feita"), each with both cases of a
// second column `coluna`, true named `sim` and false `nao`.
void linhasDoCorteCom(const char *coluna, const char *sim, const char *nao)
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>(coluna);
    for (const bool feita : {true, false})
        for (const bool caso : {true, false})
            QTest::addRow("%s; %s", feita ? "committed, answer dropped" : "cut before the server", caso ? sim : nao)
                << feita << caso;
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
    void semArquivo_data();
    void semArquivo();
    void recusaDitaPelaEsta();
    void cheioDepoisDeGuardada_data();
    void cheioDepoisDeGuardada();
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
        [&] { return insere(t.db(), "000001"); },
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
    linhasDoCorteCom("morto", "killed, then the next start", "the server back in the run");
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
    {
        QWidget form;
        const Resultado r =
            gravaDoDono(t.ctx, &form, [&] { return insere(t.db(), "000001"); }, {.nome = "lançamento 000001"});
        QVERIFY(!r.feito());
        QVERIFY(relay.cortou());
        QCoreApplication::processEvents();
    }
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    // The server back: the program's own write settles it as it begins, and stores.
    relay.recusaDepoisDe(0);
    QVERIFY(insere(t.db(), "000002").feito());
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

void TstGravacoesPendentes::semArquivo_data()
{
    linhasDoCorteCom("cheio", "the disk full", "a folder nothing can be written in");
}

// A form's save left not known where the workstation's file cannot be written (the
// disk full; a program folder that is a file, which not even root can write in): the
// window says at once that the workstation could not keep it, and its way out promises
// nothing; the clerk, leaving it, is told so, the record named, and how to find out
// whether it was stored before typing it again. Killed then, room made and the server
// back: the next start says nothing and leaves nothing on the file; the rows are as the
// server stored them, once.
void TstGravacoesPendentes::semArquivo()
{
    QFETCH(bool, feita);
    QFETCH(bool, cheio);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    QString naoGravavel = arquivo;
    if (!cheio) {
        const QString pasta = t.dir() + "/pasta";
        QFile f(pasta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        t.ctx.config.setProgramDir(pasta);
        naoGravavel = pasta + "/GravacoesPendentes.json";
    }
    const QString motivo = textoArquivoNaoGravado(naoGravavel, causaDaFalhaDeGravacao(cheio ? ENOSPC : ENOTDIR));
    SeguraDeTeste *segura = corte.segura(1);
    t.msgs->lenient = true;
    corte.arma(feita);
    const auto devolve = qScopeGuard([] { simulaFalhaDeGravacao(0, 0); });
    if (cheio)
        simulaFalhaDeGravacao(0, ENOSPC);
    QWidget form;
    const QString nome = "lançamento 000001";
    const Resultado r = gravaDoDono(
        t.ctx, &form,
        [&] { return insere(t.db(), "000001"); },
        {.nome = nome});
    QVERIFY(!r.feito());
    QVERIFY(corte.cortou());
    QCoreApplication::processEvents();
    // The window, at once; its way out.
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().endsWith(u' ' + EsperaGravacao::textoSemArquivo(motivo)),
             qPrintable(segura->mensagens.first()));
    QCOMPARE(segura->saidas, QStringList{"Fechar a janela não grava nada agora. "
                                         + EsperaGravacao::comoVerificar(nome, TipoGravacao::Gravacao)});
    // What the clerk is told as the form is left, and nothing else; no later word.
    QStringList ditos;
    for (const auto &m : t.msgs->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{textoGravacaoNaoGuardada(nome, TipoGravacao::Gravacao, motivo)});
    QCOMPARE(ditos.first(),
             "Atenção!!! Ainda não foi possível saber se a gravação (lançamento 000001) foi feita: o servidor do banco "
             "de dados não responde. Esta estação não conseguiu guardá-la para dizer depois o que aconteceu com ela: "
                 + motivo.left(1).toLower() + motivo.mid(1).chopped(1)
                 + ". Quando o servidor voltar, veja se esse registro (lançamento 000001) já está gravado antes de "
                   "digitá-lo novamente.");
    for (const QString &texto : segura->mensagens + segura->saidas + ditos)
        QVERIFY2(!texto.contains("dirá"), qPrintable(texto));
    QVERIFY(!QFile::exists(arquivo));
    QCOMPARE(QDir(t.dir()).entryList({".GravacoesPendentes*"}, QDir::Hidden | QDir::Files), QStringList());

    // Killed; room made, the server back: the next start has nothing to say.
    t.ctx.gravacoesSoltas.clear();
    t.ctx.db.reset();
    simulaFalhaDeGravacao(0, 0);
    corte.volta();
    ProximoInicio proximo(t);
    QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
    QCOMPARE(proximo.retoma(), QStringList());
    QVERIFY(proximo.ctx.gravacoesSoltas.isEmpty());
    QVERIFY(!QFile::exists(arquivo));
    const auto linhas = corte.direta().select("SELECT Codigo FROM LancCaixa");
    QVERIFY(linhas.ok());
    QCOMPARE(int(linhas.value.size()), feita ? 1 : 0);
}

// A save refused because an earlier one, kept by the workstation, is still not known:
// the refusal names what it refuses (this save) and why (the earlier one, named), in
// the failure the form shows and in the message as the clerk leaves it.
void TstGravacoesPendentes::recusaDitaPelaEsta()
{
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    corte.segura(1);
    t.msgs->lenient = true;
    corte.arma(true);
    {
        QWidget form;
        const Resultado r = gravaDoDono(
            t.ctx, &form,
            [&] { return insere(t.db(), "000001"); },
            {.nome = "lançamento 000001, 700,00"});
        QVERIFY(!r.feito());
        QCoreApplication::processEvents();
    }
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    t.msgs->clear();
    QWidget outra;
    int rodou = 0;
    const Resultado r = gravaDoDono(
        t.ctx, &outra,
        [&] {
            ++rodou;
            return Resultado{};
        },
        {.nome = QString(), .chave = {}, .tipo = TipoGravacao::Alteracao, .nomeNaTela = "aluno 000007, Ana"});
    QCoreApplication::processEvents();
    QCOMPARE(rodou, 0);
    QVERIFY(r.desfecho == Desfecho::Falhou);
    const QString esperado = "Esta alteração (aluno 000007, Ana) não foi feita: ainda não foi possível saber se a "
                             "gravação anterior (lançamento 000001, 700,00) foi feita, e o servidor do banco de dados "
                             "não responde. Nada foi gravado agora, e o que está na tela continua nela. Tente novamente "
                             "quando o servidor voltar.";
    QCOMPARE(textoGravacaoRecusada("aluno 000007, Ana", TipoGravacao::Alteracao, "lançamento 000001, 700,00"),
             esperado);
    QCOMPARE(r.status.text(), esperado);
    QStringList ditos;
    for (const auto &m : t.msgs->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{esperado});
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
}

void TstGravacoesPendentes::cheioDepoisDeGuardada_data()
{
    linhasDoCorteNoCommit();
}

// The disk full after a save was kept on the file, beside another workstation's entry:
// told once the server answers, it leaves the file all the same (written over where it
// stands), the other entry kept; the next start tells nothing again.
void TstGravacoesPendentes::cheioDepoisDeGuardada()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    const QJsonObject outraEstacao{{"banco", t.ctx.config.lePathDataBase()}, {"nome", "de outra estação"}, {"tipo", 0},
                                   {"guarda", QJsonArray{"b", "1", "2", "x", "y", ""}}, {"estacao", "outra"}};
    escreve(arquivo, {outraEstacao});
    corte.segura(1);
    t.msgs->lenient = true;
    corte.arma(feita);
    {
        QWidget form;
        const Resultado r = gravaDoDono(
            t.ctx, &form,
            [&] { return insere(t.db(), "000001"); },
            {.nome = "lançamento 000001"});
        QVERIFY(!r.feito());
        QCoreApplication::processEvents();
    }
    QCOMPARE(entradas(arquivo).size(), 2);
    const auto devolve = qScopeGuard([] { simulaFalhaDeGravacao(0, 0); });
    simulaFalhaDeGravacao(0, ENOSPC);
    corte.volta();
    t.ctx.aguardaGravacao.reset(); // asked here
    t.msgs->clear();
    apuraGravacoesSoltas(t.ctx);
    QStringList ditos;
    for (const auto &m : t.msgs->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{feita ? textoGravacaoAnteriorFeita("lançamento 000001")
                                      : textoGravacaoAnteriorNaoFeita("lançamento 000001")});
    QCOMPARE(entradas(arquivo), QJsonArray{outraEstacao});

    // Killed, room made: the next start has nothing to tell.
    t.ctx.db.reset();
    simulaFalhaDeGravacao(0, 0);
    ProximoInicio proximo(t);
    QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
    QCOMPARE(proximo.retoma(), QStringList());
    QCOMPARE(entradas(arquivo), QJsonArray{outraEstacao});
    const auto linhas = corte.direta().select("SELECT Codigo FROM LancCaixa");
    QVERIFY(linhas.ok());
    QCOMPARE(int(linhas.value.size()), feita ? 1 : 0);
}

QTEST_MAIN(TstGravacoesPendentes)
#include "tst_gravacoespendentes.moc"
