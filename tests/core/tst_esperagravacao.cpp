// A save whose commit's answer was lost holds its form in a window until the server
// tells what became of it; the saves the workstation keeps are told once each, and
// quitting tells them or keeps them for the next start.
#include "support/AoVerEspera.h"
#include "support/CompassoManual.h"
#include "support/EntradaNaFila.h"
#include "support/CorteNoCommit.h"
#include "support/ServidorMudo.h"
#include "support/TestContext.h"
#include "core/EsperaGravacao.h"
#include "core/GravacoesGuardadas.h"
#include "core/Inicializacao.h"
#include "gym/entrada/EntradaRegras.h"
#include "core/TableGateway.h"
#include "platform/GravacaoArquivo.h"
#include "ui/GuiMessageService.h"
#include "ui/JanelaGravacao.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QLabel>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <future>
#include <optional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A cash entry of one row saved as a form's save runs it: its transaction and commit.
Resultado gravaUmLancamento(Database &db, const char *observacoes)
{
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    if (auto i = db.table("LancCaixa").insert(Row{{"Codigo", "000001"}, {"Observacoes", observacoes}}); !i.ok())
        return Resultado::falha(i.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

JanelaGravacao *janelaAberta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<JanelaGravacao *>(w); j && j->isVisible())
            return j;
    return nullptr;
}

JanelaResposta *respostaAberta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<JanelaResposta *>(w); j && j->isVisible())
            return j;
    return nullptr;
}

// The address of a server that takes connections and never answers, with a connection
// limit far longer than any test step: a question to it stays under way until the test
// ends the server.
QString enderecoMudo(const ServidorMudo &mudo)
{
    return QStringLiteral("postgresql://127.0.0.1:%1/kelmo?user=kelmo&connect_timeout=120")
        .arg(QUrl(mudo.endereco()).port());
}

// A button that notes when its timer comes (an access key's delayed click).
template <class B>
class BotaoVigiado : public B {
public:
    using B::B;
    bool disparou = false;

protected:
    void timerEvent(QTimerEvent *e) override
    {
        disparou = true;
        B::timerEvent(e);
    }
};

// A question apart to that server: it fails once the server is gone.
EsperaGravacao::Aparte aparteMudo(const QString &endereco, QList<Database::Apurada> &notadas)
{
    return [endereco, &notadas] {
        return EsperaGravacao::PerguntaAparte{[endereco] {
                                                  auto aberta = Database::open(endereco);
                                                  return aberta.ok() ? Database::Apurada::Gravada
                                                                     : Database::Apurada::Incerta;
                                              },
                                              [&notadas](Database::Apurada a) {
                                                  notadas << a;
                                                  return a;
                                              }};
    };
}

// Messages that, the first time one shows, tell the kept saves again from inside its
// box (a call the box's event loop runs).
class MensagensReentrantes : public ScriptedMessages {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        // As a box on the screen does, the text is taken before its event loop runs.
        const QString texto = text, titulo = title;
        if (ctx && !dentro) {
            dentro = true;
            apuraGravacoesSoltas(*ctx);
        }
        return ScriptedMessages::show(texto, style, titulo);
    }
    AppContext *ctx = nullptr;
    bool dentro = false;
};

// The program's windows, but a save not known is not held: the clerk takes the way out
// at once.
class SemSegurar : public AguardaGravacaoComJanela {
public:
    bool aguarda(EsperaGravacao &, QObject *) override { return false; }
    void primeiraPergunta(EsperaGravacao &, bool) override {}
};

// The test's connection through a relay that passes everything until it is armed, with
// limits far longer than the test (an answer is awaited until the link goes); the
// direct one is kept in `direta`. Empty, or why it could not be made.
QString pelaRelay(TestContext &t, std::unique_ptr<IntermediarioMudo> &relay, std::unique_ptr<Database> &direta)
{
    const QUrl servidor(t.dbSpec);
    relay = std::make_unique<IntermediarioMudo>(servidor.host(), servidor.port(), -1);
    if (!relay->ok())
        return QStringLiteral("no relay");
    auto pelaRede = Database::open(relay->atraves(t.dbSpec, {{"reply_timeout", "600"}, {"connect_timeout", "600"}}));
    if (!pelaRede.ok())
        return pelaRede.status.text();
    direta = std::move(t.ctx.db);
    t.ctx.db = std::move(pelaRede.value);
    return QString();
}

// The screen below a plain waiting window: a window whose box has the keyboard. The
// first plain window seen is noted (its words, whether it holds any window or takes
// the keyboard), keys are typed at the screen below, and `aoVer` runs (the test's own
// step: the link goes, say); `aCada` runs each time a plain window shows.
class TelaAbaixo {
public:
    bool mostra()
    {
        form_.show();
        if (!QTest::qWaitForWindowExposed(&form_))
            return false;
        form_.activateWindow();
        caixa_->setFocus();
        return QTest::qWaitForWindowActive(&form_);
    }
    QWidget *form() { return &form_; }
    void vigia(std::function<void()> aoVer, std::function<void()> aCada = {})
    {
        vista_ = std::make_unique<AoVerEspera>([this, aoVer = std::move(aoVer), aCada = std::move(aCada)](
                                                   JanelaResposta *j) {
            if (aCada)
                aCada();
            if (!visto.isEmpty())
                return;
            visto = j->LblMensagem->text();
            prende = j->windowModality() != Qt::NonModal || QApplication::activeWindow() != &form_
                     || !caixa_->hasFocus();
            digitaNaFila(form_.windowHandle(), "123");
            aoVer();
        });
    }
    // Once the wait is over: the window said `texto`, holding nothing and taking no
    // keyboard, nothing typed reached the screen below during the wait, the window is
    // gone, and what was typed reaches the screen below after it.
    void confere(const QString &texto)
    {
        vista_.reset();
        QCOMPARE(visto, texto);
        QVERIFY(!prende);
        QCOMPARE(caixa_->text(), QString());
        QVERIFY(!respostaAberta());
        QTRY_COMPARE(caixa_->text(), QString("123"));
    }

    QString visto;
    bool prende = true;

private:
    QDialog form_;
    QLineEdit *caixa_ = new QLineEdit(&form_);
    std::unique_ptr<AoVerEspera> vista_;
};

// The writes whose COMMIT may meet a silent server, each by its own path.
enum class Escrita { Inicio, Ponto, SemForm, DoForm, DoFormSeguindoOutra };

// The statements other than a COMMIT whose answer may be late: each path a statement
// takes to the server, on a server that falls silent or one slow to answer.
enum class Instrucao { LeituraNova, LeituraPreparada, EscritaSolta, EscritaDaGravacao, LeituraDemorada, LinhasSeguintes };

} // namespace

class TstEsperaGravacao : public QObject {
    Q_OBJECT
private slots:
    void janela_data();
    void janela();
    void nadaChegaAoForm();
    void fechaDeCimaParaBaixo();
    void ditaUmaVezSo();
    void aoSair_data();
    void aoSair();
    void outraPendenteSeguraAntes_data();
    void outraPendenteSeguraAntes();
    void perguntaAparteNaoPrende();
    void respostasAparte();
    void respostaAtrasada();
    void naoMinimiza();
    void cliqueComecadoNaoRoda_data();
    void cliqueComecadoNaoRoda();
    void tecladoAposSaida();
    void aoSairComServidorMudo();
    void commitSemResposta();
    void respostaAtrasadaEmCadaEscrita_data();
    void respostaAtrasadaEmCadaEscrita();
    void respostaAtrasadaEmCadaInstrucao_data();
    void respostaAtrasadaEmCadaInstrucao();
    void fechadaNoCommitEMudaDepois();
    void fechadaNoCommitSemForm_data();
    void fechadaNoCommitSemForm();
    void respostaAtrasadaNoArquivo_data();
    void respostaAtrasadaNoArquivo();
    void semArquivoNaTela();
};

void TstEsperaGravacao::janela_data()
{
    QTest::addColumn<bool>("sai");
    QTest::addRow("the server tells") << false;
    QTest::addRow("the clerk closes") << true;
}

// The window names the record and asks again at each interval, showing when it last
// asked; Enter, Esc and Space typed at it do nothing; it closes by itself once the
// server tells, or by its button.
void TstEsperaGravacao::janela()
{
    QFETCH(bool, sai);
    FixedClock relogio(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)));
    QList<Database::Apurada> respostas{Database::Apurada::Incerta, Database::Apurada::Incerta,
                                       Database::Apurada::Gravada};
    int perguntas = 0;
    EsperaGravacao espera(
        relogio,
        [&] {
            ++perguntas;
            return respostas.takeFirst();
        },
        "lançamento 000001, 80,00", TipoGravacao::Gravacao);
    QCOMPARE(espera.passo(), Database::Apurada::Incerta); // asked once before the window
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    QStringList vistos;
    bool modal = false, aindaAberta = false;
    QTimer::singleShot(0, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        QVERIFY(j);
        modal = j->windowModality() == Qt::ApplicationModal;
        vistos << j->LblMensagem->text() << j->LblPergunta->text();
        for (const int tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
            QTest::keyClick(j.data(), Qt::Key(tecla));
        aindaAberta = j && j->isVisible();
        relogio.advance(11);
        compasso->dispara();
        vistos << j->LblPergunta->text();
        if (sai) {
            QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
            return;
        }
        compasso->dispara();
    });
    const bool soube = aguarda.aguarda(espera, nullptr);
    QVERIFY(modal);
    QVERIFY(aindaAberta);
    QCOMPARE(vistos, QStringList({"Atenção!!! A ligação com o servidor do banco de dados caiu e não foi possível saber "
                                  "se a gravação (lançamento 000001, 80,00) foi feita; o programa está perguntando ao "
                                  "servidor…",
                                  "Última pergunta ao servidor: 09:30:00, sem resposta.",
                                  "Última pergunta ao servidor: 09:30:11, sem resposta."}));
    QCOMPARE(soube, !sai);
    QCOMPARE(perguntas, sai ? 2 : 3);
    QCOMPARE(espera.estado(), sai ? Database::Apurada::Incerta : Database::Apurada::Gravada);
    QVERIFY(!janelaAberta());
}

// While the window holds the form, what the clerk types, pastes or clicks on the form
// never reaches it: its box stays as it was, and the form is there once the server tells.
void TstEsperaGravacao::nadaChegaAoForm()
{
    FixedClock relogio;
    QList<Database::Apurada> respostas{Database::Apurada::Incerta, Database::Apurada::Gravada};
    EsperaGravacao espera(relogio, [&] { return respostas.takeFirst(); }, "aluno 000001", TipoGravacao::Alteracao);
    QCOMPARE(espera.passo(), Database::Apurada::Incerta);
    QDialog form;
    auto *caixa = new QLineEdit(&form);
    caixa->setObjectName("TxtNome");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    caixa->setFocus();
    QGuiApplication::clipboard()->setText("colado");
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    QString durante;
    QTimer::singleShot(0, this, [&] {
        QWindow *janela = form.windowHandle();
        for (const char c : QByteArray("abc"))
            QTest::keyClick(janela, c);
        QTest::keyClick(janela, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(janela, Qt::Key_Return);
        QTest::mouseClick(janela, Qt::LeftButton, {}, caixa->geometry().center());
        durante = caixa->text();
        compasso->dispara();
    });
    QVERIFY(aguarda.aguarda(espera, &form));
    QCOMPARE(durante, QString());
    QCOMPARE(caixa->text(), QString());
    QVERIFY(form.isVisible());
    QCOMPARE(espera.estado(), Database::Apurada::Gravada);
    // The form goes on with the keyboard back, its box entered as the form enters it.
    QVERIFY(form.isActiveWindow());
    QVERIFY(caixa->hasFocus());
}

// The way out closes the form and the windows above it, the topmost first, once the
// save has unwound; then it says it is done.
void TstEsperaGravacao::fechaDeCimaParaBaixo()
{
    AguardaGravacaoComJanela aguarda;
    QDialog form;
    form.setObjectName("Form");
    QStringList fechados;
    bool feito = false;
    QPointer<QDialog> acima;
    QTimer::singleShot(0, this, [&] {
        acima = new QDialog(&form);
        acima->setObjectName("Acima");
        acima->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(acima, &QDialog::finished, this, [&] { fechados << "Acima"; });
        QTimer::singleShot(0, this, [&] {
            aguarda.fecha(&form, [&] { feito = true; });
            QVERIFY(!feito); // not before the event loop runs it
        });
        acima->exec();
    });
    QObject::connect(&form, &QDialog::finished, this, [&] { fechados << "Form"; });
    form.exec();
    QCOMPARE(fechados, QStringList({"Acima", "Form"}));
    QVERIFY(feito);
}

// Each kept save is told once, even when a message's own event loop tells the kept
// saves again meanwhile: it leaves the list before its message shows.
void TstEsperaGravacao::ditaUmaVezSo()
{
    TestContext t;
    auto *mensagens = new MensagensReentrantes;
    mensagens->lenient = true;
    mensagens->ctx = &t.ctx;
    t.ctx.messages.reset(mensagens);
    // Numbers this connection never left pending: known at once as not stored.
    for (const quint64 n : {900001u, 900002u}) {
        AppContext::GravacaoSolta s;
        s.numero = n;
        s.nome = QStringLiteral("lançamento %1").arg(n);
        t.ctx.gravacoesSoltas << s;
    }
    apuraGravacoesSoltas(t.ctx);
    QStringList ditos;
    for (const auto &m : mensagens->shown)
        ditos << m.text;
    ditos.sort();
    QCOMPARE(ditos, QStringList({textoGravacaoAnteriorNaoFeita("lançamento 900001"),
                                 textoGravacaoAnteriorNaoFeita("lançamento 900002")}));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
}

void TstEsperaGravacao::aoSair_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("servidorDeVolta");
    for (const bool feita : {true, false})
        for (const bool volta : {true, false})
            QTest::addRow("%s; %s", feita ? "committed, answer dropped" : "cut before the server",
                          volta ? "the server back at quitting" : "still out at quitting")
                << feita << volta;
}

// A save the workstation keeps when the program ends: the server back, it is told
// then; still out, it is named as told at the next start, which tells it (the server
// back) before anything is stored, once; the file that kept it is gone then.
void TstEsperaGravacao::aoSair()
{
    QFETCH(bool, feita);
    QFETCH(bool, servidorDeVolta);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto notas = [&] {
        auto r = corte.direta().select("SELECT Observacoes FROM LancCaixa");
        QStringList out;
        for (const Row &l : r.value)
            out << l.text("Observacoes");
        return out;
    };
    corte.arma(feita);
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}, {"Observacoes", "Guardada"}}).ok());
        QVERIFY(!tx.commit().ok());
    }
    QVERIFY(corte.cortou());
    QVERIFY(t.db().gravacaoPendente() != 0);
    AppContext::GravacaoSolta s;
    s.numero = t.db().gravacaoPendente();
    s.nome = "lançamento 000001, 80,00";
    t.ctx.gravacoesSoltas << s;
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    const QString feitaOuNao = feita ? textoGravacaoAnteriorFeita(s.nome) : textoGravacaoAnteriorNaoFeita(s.nome);
    t.msgs->lenient = true;
    t.msgs->clear();
    if (servidorDeVolta)
        corte.volta();
    terminaGravacoes(t.ctx);
    QCOMPARE(t.msgs->shown.size(), 1);
    if (servidorDeVolta) {
        QCOMPARE(t.msgs->lastText(), feitaOuNao);
        QVERIFY(!QFile::exists(arquivo));
        QCOMPARE(notas(), feita ? QStringList{"Guardada"} : QStringList());
        return;
    }
    QCOMPARE(t.msgs->lastText(), textoGravacaoAteProximoInicio(s.nome));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(QFile::exists(arquivo));

    // The next start on this workstation: a new connection, the server back.
    t.ctx.db.reset();
    corte.volta();
    ProximoInicio proximo(t);
    QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
    QCOMPARE(proximo.retoma(), QStringList{feitaOuNao});
    QVERIFY(proximo.ctx.gravacoesSoltas.isEmpty());
    QVERIFY(!QFile::exists(arquivo));
    QCOMPARE(notas(), feita ? QStringList{"Guardada"} : QStringList());
    // Once told, never again.
    QCOMPARE(proximo.retoma(), QStringList());
}

void TstEsperaGravacao::outraPendenteSeguraAntes_data()
{
    linhasDoCorteNoCommit();
}

// A write of the program's own left not known (no form to hold) holds the next save
// of a form before it runs, the same way: once the server tells, that save runs.
void TstEsperaGravacao::outraPendenteSeguraAntes()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    corte.arma(feita);
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}, {"Observacoes", "Do programa"}}).ok());
        QVERIFY(!tx.commit().ok());
    }
    QVERIFY(t.db().gravacaoPendente() != 0);
    SeguraDeTeste *segura = corte.segura();
    segura->aCadaPergunta = [&corte](int n) {
        if (n == 1)
            corte.volta();
    };
    QWidget form;
    int rodou = 0;
    const Resultado r = gravaDoDono(
        t.ctx, &form,
        [&] {
            ++rodou;
            Transaction tx(t.db());
            if (!tx.ok())
                return Resultado::falha(tx.status());
            if (auto i = t.db().table("LancCaixa").insert(Row{{"Codigo", "000002"}, {"Observacoes", "Do caixa"}}); !i.ok())
                return Resultado::falha(i.status);
            const DbStatus st = tx.commit();
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = "lançamento 000002"});
    QVERIFY2(r.feito(), qPrintable(r.status.text()));
    QCOMPARE(rodou, 1);
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(!segura->mensagens.first().contains("000002"), qPrintable(segura->mensagens.first()));
    auto linhas = corte.direta().select("SELECT Codigo FROM LancCaixa ORDER BY Codigo");
    QStringList codigos;
    for (const Row &l : linhas.value)
        codigos << l.text("Codigo");
    QCOMPARE(codigos, feita ? QStringList({"000001", "000002"}) : QStringList{"000002"});
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
}

// The window's questions are asked apart: with the server taking the connection and
// never answering, the window goes on painting, says it is asking, starts no other
// question meanwhile, and its way out is taken while the question is still under way;
// the question's answer, when it comes, is taken in by nobody.
void TstEsperaGravacao::perguntaAparteNaoPrende()
{
    QList<Database::Apurada> notadas;
    auto mudo = std::make_unique<ServidorMudo>();
    QVERIFY(mudo->ok());
    FixedClock relogio(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)));
    int aqui = 0;
    EsperaGravacao espera(
        relogio,
        [&] {
            ++aqui;
            return Database::Apurada::Incerta;
        },
        "lançamento 000001, 80,00", TipoGravacao::Gravacao, aparteMudo(enderecoMudo(*mudo), notadas));
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    const int antes = EsperaGravacao::perguntasEmCurso();
    QString durante;
    int emCursoDurante = 0, emCursoNaSaida = 0, intervalo = 0;
    bool pintou = false;
    QTimer::singleShot(0, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        QVERIFY(j);
        durante = j->LblPergunta->text();
        emCursoDurante = EsperaGravacao::perguntasEmCurso() - antes;
        // It looks again while the question is under way, and starts none besides it.
        for (int n = 0; n < 3; ++n) {
            compasso->dispara();
            QCoreApplication::processEvents();
        }
        intervalo = compasso->intervalo;
        j->repaint();
        pintou = j->isVisible();
        QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
        emCursoNaSaida = EsperaGravacao::perguntasEmCurso() - antes;
    });
    QVERIFY(!aguarda.aguarda(espera, nullptr));
    QCOMPARE(durante, QString("Perguntando ao servidor…"));
    QCOMPARE(emCursoDurante, 1);
    QCOMPARE(intervalo, EsperaGravacao::ColheitaMs);
    QVERIFY(pintou);
    // The way out was taken before the question returned.
    QCOMPARE(emCursoNaSaida, 1);
    QCOMPARE(aqui, 0);
    QCOMPARE(espera.estado(), Database::Apurada::Incerta);
    QVERIFY(!janelaAberta());
    // The server gone, the question ends; its answer goes nowhere.
    mudo.reset();
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    QCoreApplication::processEvents();
    QVERIFY(notadas.isEmpty());
}

// Each answer of a question apart is taken in on the window's side, in order; the next
// question starts an interval after an answer that did not tell; the window shows when
// it last asked, and closes once the server tells.
void TstEsperaGravacao::respostasAparte()
{
    FixedClock relogio(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)));
    QList<Database::Apurada> respostas{Database::Apurada::Incerta, Database::Apurada::Gravada};
    QList<Database::Apurada> notadas;
    // The questions answer once the window is up: the first answer is taken in by its
    // next look, not by the one as it opens.
    std::promise<void> solta;
    const std::shared_future<void> soltou = solta.get_future().share();
    EsperaGravacao espera(
        relogio, [] { return Database::Apurada::Incerta; }, "aluno 000001", TipoGravacao::Alteracao, [&] {
            const Database::Apurada a = respostas.takeFirst();
            return EsperaGravacao::PerguntaAparte{[a, soltou] {
                                                      soltou.wait();
                                                      return a;
                                                  },
                                                  [&notadas](Database::Apurada r) {
                                                      notadas << r;
                                                      return r;
                                                  }};
        });
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    QStringList vistos;
    QList<int> intervalos;
    QTimer::singleShot(0, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        solta.set_value();
        QVERIFY(j);
        EsperaGravacao::aguardaPerguntas(); // the first answer has come
        relogio.advance(2);
        compasso->dispara();
        vistos << j->LblPergunta->text();
        intervalos << compasso->intervalo;
        compasso->dispara(); // the next question
        EsperaGravacao::aguardaPerguntas();
        compasso->dispara();
    });
    QVERIFY(aguarda.aguarda(espera, nullptr));
    QCOMPARE(vistos, QStringList{"Última pergunta ao servidor: 09:30:02, sem resposta."});
    QCOMPARE(intervalos, QList<int>{EsperaGravacao::IntervaloMs});
    QCOMPARE(notadas, (QList<Database::Apurada>{Database::Apurada::Incerta, Database::Apurada::Gravada}));
    QCOMPARE(espera.estado(), Database::Apurada::Gravada);
    QCOMPARE(espera.perguntas(), 2);
}

// A late answer to a save's COMMIT: a plain window over the form says what it waits
// for; nothing typed reaches the form; once the answer came the window goes at the
// next turn of the event loop and the form has the keyboard back.
void TstEsperaGravacao::respostaAtrasada()
{
    QDialog form;
    auto *caixa = new QLineEdit(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    caixa->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    AguardaGravacaoComJanela aguarda;
    int olhadas = 0;
    QString mensagem, durante = "?";
    bool modal = true, minimizavel = true, ativa = false;
    QPointer<JanelaResposta> janela;
    const AoVerEspera vista([&](JanelaResposta *j) {
        janela = j;
        mensagem = j->LblMensagem->text();
        modal = j->windowModality() != Qt::NonModal;
        minimizavel = j->windowFlags() & Qt::WindowMinimizeButtonHint;
        digitaNaFila(form.windowHandle(), "abc");
    });
    aguarda.esperaResposta(
        [&](int) {
            // A few looks: the loop turned meanwhile, and the window stayed up.
            if (++olhadas < 5)
                return false;
            durante = caixa->text();
            ativa = janela && janela->isVisible() && QApplication::activeWindow() == &form && caixa->hasFocus();
            return true;
        },
        &form, EsperaGravacao::textoResposta("lançamento 000001, 80,00", TipoGravacao::Gravacao));
    QVERIFY(!modal);
    QVERIFY(!minimizavel);
    QVERIFY(ativa);
    QCOMPARE(mensagem, QString("Aguardando a resposta do servidor do banco de dados para concluir a gravação "
                               "(lançamento 000001, 80,00)…"));
    QCOMPARE(durante, QString());
    // Gone as the wait returns: nothing shown after it can be its child.
    QVERIFY(!janela);
    QVERIFY(!respostaAberta());
    QVERIFY(form.isActiveWindow());
    QVERIFY(caixa->hasFocus());
    // What was typed meanwhile reaches the form after the answer, in order.
    QCOMPARE(caixa->text(), QString());
    QTRY_COMPARE(caixa->text(), QString("abc"));
}

// The window has no minimise button; minimised anyway (a window manager that draws one),
// it comes back at once, and the program with it.
void TstEsperaGravacao::naoMinimiza()
{
    FixedClock relogio;
    EsperaGravacao espera(relogio, [] { return Database::Apurada::Gravada; }, "aluno 000001",
                          TipoGravacao::Gravacao);
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    bool minimizavel = true, voltou = false;
    QTimer::singleShot(0, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        QVERIFY(j);
        minimizavel = j->windowFlags() & Qt::WindowMinimizeButtonHint;
        j->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        voltou = j->isVisible() && !(j->windowState() & Qt::WindowMinimized);
        compasso->dispara();
    });
    QVERIFY(aguarda.aguarda(espera, nullptr));
    QVERIFY(!minimizavel);
    QVERIFY(voltou);
}

void TstEsperaGravacao::cliqueComecadoNaoRoda_data()
{
    QTest::addColumn<bool>("marcavel");
    QTest::addRow("a command button") << false;
    QTest::addRow("a check box") << true;
}

// An access key pressed just before a save is held: its delayed click comes while held
// and never runs the command, then or after; a check box keeps the state it had.
void TstEsperaGravacao::cliqueComecadoNaoRoda()
{
    QFETCH(bool, marcavel);
    FixedClock relogio;
    EsperaGravacao espera(relogio, [] { return Database::Apurada::Gravada; }, "aluno 000001",
                          TipoGravacao::Gravacao);
    QDialog form;
    auto *caixa = marcavel ? new BotaoVigiado<QCheckBox>("&Gerar", &form) : nullptr;
    auto *comando = marcavel ? nullptr : new BotaoVigiado<QPushButton>("&Gerar", &form);
    QAbstractButton *botao = marcavel ? static_cast<QAbstractButton *>(caixa) : comando;
    const auto disparou = [&] { return caixa ? caixa->disparou : comando->disparou; };
    int rodou = 0;
    QObject::connect(botao, &QAbstractButton::clicked, &form, [&] { ++rodou; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    QVERIFY(botao->isDown()); // begun: its click comes a moment later
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    bool soltou = false;
    int rodouDentro = -1;
    QTimer::singleShot(0, this, [&] {
        // The delayed click comes while held.
        QTRY_VERIFY_WITH_TIMEOUT(disparou(), 60000);
        soltou = true;
        rodouDentro = rodou;
        compasso->dispara();
    });
    QVERIFY(aguarda.aguarda(espera, &form));
    QVERIFY(soltou);
    QCOMPARE(rodouDentro, 0);
    QCoreApplication::processEvents();
    QCOMPARE(rodou, 0);
    QVERIFY(!botao->isChecked());
    // The next press of the key runs it as usual.
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(rodou, 1, 60000);
}

// The way out: once the form is closed, the window below it has the keyboard back, as
// after any message box.
void TstEsperaGravacao::tecladoAposSaida()
{
    QWidget principal;
    principal.setObjectName("Principal");
    auto *caixa = new QLineEdit(&principal);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    principal.activateWindow();
    caixa->setFocus();
    FixedClock relogio;
    EsperaGravacao espera(relogio, [] { return Database::Apurada::Incerta; }, "aluno 000001",
                          TipoGravacao::Gravacao);
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    bool fechado = false, ativa = false;
    auto *form = new QDialog(&principal);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, this, [&] {
        QVERIFY(form->isVisible());
        QTimer::singleShot(0, this, [&] {
            QPointer<JanelaGravacao> j = janelaAberta();
            QVERIFY(j);
            QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
        });
        if (!aguarda.aguarda(espera, form))
            aguarda.fecha(form, [&] {
                fechado = true;
                ativa = principal.isActiveWindow() && caixa->hasFocus();
            });
    });
    form->exec();
    QCoreApplication::processEvents();
    QVERIFY(fechado);
    QVERIFY(ativa);
    QCOMPARE(QApplication::activeWindow(), &principal);
}

// Quitting with a kept save while the server takes connections and never answers: the
// question is asked apart with the window up, and its way out ends it at once; the save
// is kept for the next start.
void TstEsperaGravacao::aoSairComServidorMudo()
{
    QList<Database::Apurada> notadas;
    auto mudo = std::make_unique<ServidorMudo>();
    QVERIFY(mudo->ok());
    FixedClock relogio;
    EsperaGravacao espera(relogio, [] { return Database::Apurada::Incerta; }, "lançamento 000001, 80,00",
                          TipoGravacao::Gravacao, aparteMudo(enderecoMudo(*mudo), notadas));
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    const int antes = EsperaGravacao::perguntasEmCurso();
    int emCursoNaSaida = 0;
    QString durante;
    QTimer::singleShot(0, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        QVERIFY(j);
        durante = j->LblMensagem->text();
        compasso->dispara();
        QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
        emCursoNaSaida = EsperaGravacao::perguntasEmCurso() - antes;
    });
    QCOMPARE(aguarda.pergunta(espera), Database::Apurada::Incerta);
    QVERIFY(durante.contains("lançamento 000001, 80,00"));
    QCOMPARE(emCursoNaSaida, 1);
    mudo.reset();
    EsperaGravacao::aguardaPerguntas();
    QVERIFY(notadas.isEmpty());
}

// A save whose COMMIT is met by silence (the server, and the link to it, take what is
// sent and never answer), with the program's own windows: the window naming the record
// comes once the answer is lost, its question to the server is asked apart and still
// under way when the clerk takes the way out; the form is closed with one message, the
// window below has the keyboard, and the save is kept by the workstation.
void TstEsperaGravacao::commitSemResposta()
{
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t, CorteNoCommit::Tipo::Intermediario, {{"reply_timeout", "1"}, {"connect_timeout", "120"}});
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    auto compasso = std::make_shared<CompassoManual>();
    t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>([compasso] { return compasso; });
    QWidget principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    auto *form = new QDialog(&principal);
    form->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QDialog> vivo(form);
    const int antes = EsperaGravacao::perguntasEmCurso();
    QString mensagem, pergunta;
    int emCursoNaSaida = -1;
    Resultado r;
    // The clerk's side: looks for the window naming the record, then takes the way out.
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        if (!j || emCursoNaSaida >= 0)
            return;
        mensagem = j->LblMensagem->text();
        pergunta = j->LblPergunta->text();
        compasso->dispara();
        QCoreApplication::processEvents();
        QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
        emCursoNaSaida = EsperaGravacao::perguntasEmCurso() - antes;
    });
    olha.start(10);
    QTimer::singleShot(0, form, [&] {
        corte.intermediario().armaAntesDe("COMMIT", IntermediarioMudo::Falha::Mudo);
        t.msgs->lenient = true;
        r = gravaDoDono(
            t.ctx, form,
            [&] { return gravaUmLancamento(t.db(), "Mudo"); },
            {.nome = "lançamento 000001, 80,00"});
    });
    form->exec();
    olha.stop();
    QCoreApplication::processEvents();
    QVERIFY(corte.cortou());
    QVERIFY(!vivo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QVERIFY2(mensagem.contains("lançamento 000001, 80,00"), qPrintable(mensagem));
    QCOMPARE(pergunta, QString("Perguntando ao servidor…"));
    // The way out was taken while the question was still under way.
    QCOMPARE(emCursoNaSaida, 1);
    QStringList ditos;
    for (const auto &m : t.msgs->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{textoGravacaoGuardada("lançamento 000001, 80,00")});
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    QCOMPARE(QApplication::activeWindow(), &principal);
    QCOMPARE(t.ctx.silencio, 0);
    // The link gone for good, the question ends.
    t.ctx.aguardaGravacao.reset();
    corte.encerra();
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    t.ctx.gravacoesSoltas.clear();
}

void TstEsperaGravacao::respostaAtrasadaEmCadaEscrita_data()
{
    QTest::addColumn<int>("escrita");
    QTest::addColumn<QString>("texto");
    const QString semNome = EsperaGravacao::textoResposta(QString(), TipoGravacao::Gravacao);
    QTest::newRow("the start's blocking of members in arrears") << int(Escrita::Inicio) << semNome;
    QTest::newRow("an instructor's punch at the entrance") << int(Escrita::Ponto) << semNome;
    QTest::newRow("a write of no form") << int(Escrita::SemForm) << semNome;
    QTest::newRow("a form's save, in its own words")
        << int(Escrita::DoForm) << EsperaGravacao::textoResposta("lançamento 000001", TipoGravacao::Gravacao);
    QTest::newRow("a form's save run while another is held") << int(Escrita::DoFormSeguindoOutra) << semNome;
}

// Every write's COMMIT met by a silent server (one that takes what is sent and never
// answers), with the program's windows: while the answer is awaited the plain window
// says so over the screen, in the words of no record unless a form's save set its own;
// nothing typed reaches the window below. The link then goes, and with it the wait.
void TstEsperaGravacao::respostaAtrasadaEmCadaEscrita()
{
    QFETCH(int, escrita);
    QFETCH(QString, texto);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    // An instructor on duty, and a day whose blocking of members in arrears is still to run.
    QVERIFY(t.db().table("HorarioItens")
                .insert(Row{{"Codigo", "000002"}, {"Item", 1}, {"HoraMin", QTime(8, 0)}, {"HoraMax", QTime(12, 0)},
                            {"DOM", true}, {"SEG", true}, {"TER", true}, {"QUA", true}, {"QUI", true},
                            {"SEX", true}, {"SAB", true}})
                .ok());
    QVERIFY(t.db().table("Instrutor").insert(Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000002"}}).ok());
    t.clock->set(t.clock->now().addDays(1));
    std::unique_ptr<IntermediarioMudo> relay;
    std::unique_ptr<Database> direta;
    const QString erro = pelaRelay(t, relay, direta);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    t.ctx.aguardaGravacao = std::make_unique<SemSegurar>();
    t.msgs->lenient = true;
    // The program's start on this connection (its own write is the first row's).
    if (Escrita(escrita) != Escrita::Inicio)
        QVERIFY(InicializaSistema(t.ctx).ok());

    TelaAbaixo tela;
    QVERIFY(tela.mostra());
    QWidget &form = *tela.form();
    // The answer never comes: the link goes, and the wait ends with it.
    tela.vigia([&relay] { relay.reset(); });
    const auto lanca = [&t] { return gravaUmLancamento(t.db(), "Mudo"); };
    relay->armaAntesDe("COMMIT", IntermediarioMudo::Falha::Mudo);
    switch (Escrita(escrita)) {
    case Escrita::Inicio:
        QVERIFY(!InicializaSistema(t.ctx).ok());
        break;
    case Escrita::Ponto:
        QVERIFY(!entrada::RegistraPonto(t.ctx, t.ctx.clk(), "0001", &form).ok());
        break;
    case Escrita::SemForm:
        QCOMPARE(gravaDoDono(t.ctx, nullptr, lanca).desfecho, Desfecho::Falhou);
        break;
    case Escrita::DoForm:
        QCOMPARE(gravaDoDono(t.ctx, &form, lanca, {.nome = "lançamento 000001"}).desfecho, Desfecho::Falhou);
        break;
    case Escrita::DoFormSeguindoOutra:
        // As a timer run by a held save's window would run it.
        t.ctx.segurandoGravacao = true;
        QCOMPARE(gravaDoDono(t.ctx, &form, lanca, {.nome = "lançamento 000001"}).desfecho, Desfecho::Falhou);
        QVERIFY(t.ctx.segurandoGravacao);
        t.ctx.segurandoGravacao = false;
        break;
    }
    QVERIFY(!relay);
    tela.confere(texto);
    if (QTest::currentTestFailed())
        return;
    t.ctx.aguardaGravacao.reset();
    t.ctx.gravacoesSoltas.clear();
}

void TstEsperaGravacao::respostaAtrasadaEmCadaInstrucao_data()
{
    QTest::addColumn<int>("instrucao");
    QTest::addColumn<QString>("texto");
    const QString leitura = EsperaGravacao::textoLeitura();
    QTest::newRow("a read of a statement new to the connection") << int(Instrucao::LeituraNova) << leitura;
    QTest::newRow("a read of a statement prepared before") << int(Instrucao::LeituraPreparada) << leitura;
    QTest::newRow("a write outside a transaction")
        << int(Instrucao::EscritaSolta) << EsperaGravacao::textoResposta(QString(), TipoGravacao::Gravacao);
    QTest::newRow("a form's save before its COMMIT, in its own words")
        << int(Instrucao::EscritaDaGravacao) << EsperaGravacao::textoResposta("lançamento 000001", TipoGravacao::Gravacao);
    QTest::newRow("a read the server takes long over") << int(Instrucao::LeituraDemorada) << leitura;
    QTest::newRow("the rows after the first, that never come") << int(Instrucao::LinhasSeguintes) << leitura;
}

// A statement other than a COMMIT whose answer is late, with the program's windows: the
// plain window says so over the screen in the words of what waits, nothing typed reaches
// the window below, and anything else sent on the connection meanwhile is refused at
// once. A silent server's link then goes and the statement fails (a read never as no
// rows, nor as the rows that came); a slow server's answer comes, and it is all there.
void TstEsperaGravacao::respostaAtrasadaEmCadaInstrucao()
{
    QFETCH(int, instrucao);
    QFETCH(QString, texto);
    if (!onPostgres())
        QSKIP("an answer late is a server's");
    const auto caso = Instrucao(instrucao);
    const bool demorada = caso == Instrucao::LeituraDemorada;
    TestContext t;
    QVERIFY(t.db().table("Instrutor").insert(Row{{"Codigo", "0001"}, {"Nome", "Davi"}}).ok());
    std::unique_ptr<IntermediarioMudo> relay;
    std::unique_ptr<Database> direta;
    if (!demorada) {
        const QString erro = pelaRelay(t, relay, direta);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    t.ctx.aguardaGravacao = std::make_unique<SemSegurar>();
    t.msgs->lenient = true;
    QVERIFY(InicializaSistema(t.ctx).ok());
    Database &db = t.db();
    const QString leitura = QStringLiteral("SELECT Nome FROM Instrutor WHERE Nome <> ?");
    if (caso == Instrucao::LeituraPreparada)
        QVERIFY(db.select(leitura, {Value("antes")}).ok());

    TelaAbaixo tela;
    QVERIFY(tela.mostra());
    QString recusa;
    int linhas = 0, linhasNaJanela = -1;
    tela.vigia(
        [&] {
            recusa = db.select("SELECT Codigo FROM Instrutor").status.text();
            // A silent server's link goes, and the wait ends with it.
            relay.reset();
        },
        [&] { linhasNaJanela = std::max(linhasNaJanela, linhas); });
    if (caso == Instrucao::LinhasSeguintes)
        relay->armaNaLinha();
    else if (relay)
        relay->armaAntesDe("lenta", IntermediarioMudo::Falha::Mudo);
    switch (caso) {
    case Instrucao::LeituraNova: {
        const auto r = db.select("SELECT Nome FROM Instrutor WHERE Nome <> 'lenta'");
        QVERIFY(!r.ok());
        QVERIFY(!r.status.text().isEmpty());
        break;
    }
    case Instrucao::LeituraPreparada: {
        const auto r = db.select(leitura, {Value("lenta")});
        QVERIFY(!r.ok());
        QVERIFY(!r.status.text().isEmpty());
        break;
    }
    case Instrucao::EscritaSolta:
        QVERIFY(!db.exec("UPDATE Instrutor SET Nome = ? WHERE Codigo = '0001'", {Value("lenta")}).ok());
        break;
    case Instrucao::EscritaDaGravacao:
        QCOMPARE(gravaDoDono(
                     t.ctx, tela.form(), [&db] { return gravaUmLancamento(db, "lenta"); }, {.nome = "lançamento 000001"})
                     .desfecho,
                 Desfecho::Falhou);
        break;
    case Instrucao::LeituraDemorada: {
        const auto r = db.select("SELECT Nome FROM Instrutor WHERE (SELECT true FROM pg_catalog.pg_sleep(0.6))");
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        QCOMPARE(r.value.size(), 1);
        QCOMPARE(r.value.first().text("Nome"), QString("Davi"));
        break;
    }
    case Instrucao::LinhasSeguintes: {
        const DbStatus st = db.selectEach("SELECT n FROM generate_series(1, 4) AS n", {}, {{"n", ColType::Int}},
                                          [&linhas](const Row &) {
                                              ++linhas;
                                              return true;
                                          });
        QVERIFY(!st.ok());
        QVERIFY(!st.text().isEmpty());
        // A result is read whole: none of its rows is handed over before the last came,
        // and the window came meanwhile.
        QCOMPARE(linhas, 0);
        QCOMPARE(linhasNaJanela, 0);
        break;
    }
    }
    QVERIFY(!relay);
    tela.confere(texto);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(recusa, Database::textoInstrucaoPendente());
    t.ctx.aguardaGravacao.reset();
}

// A server that ends the connection at a save's COMMIT and then takes new connections
// without ever answering them: the question of what became of the save needs a new
// one, so it is asked apart from the start; the window naming the record shows while
// it is under way, and its way out is taken before it returns. The screen's own
// connection never waited for the silent server.
void TstEsperaGravacao::fechadaNoCommitEMudaDepois()
{
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    auto relay = std::make_unique<Revezamento>(QUrl(t.dbSpec));
    std::unique_ptr<Database> direta;
    QString erro;
    // A connection limit far longer than the test: a question the relay holds stays under way.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, *relay, direta, erro, 600), qPrintable(erro));
    auto compasso = std::make_shared<CompassoManual>();
    t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>([compasso] { return compasso; });
    QWidget principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    auto *form = new QDialog(&principal);
    form->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QDialog> vivo(form);
    const int antes = EsperaGravacao::perguntasEmCurso();
    QString mensagem;
    int emCursoNaSaida = -1;
    bool caladaNaSaida = true;
    Resultado r;
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, this, [&] {
        QPointer<JanelaGravacao> j = janelaAberta();
        if (!j || emCursoNaSaida >= 0)
            return;
        mensagem = j->LblMensagem->text();
        QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
        emCursoNaSaida = EsperaGravacao::perguntasEmCurso() - antes;
        caladaNaSaida = t.db().calado();
    });
    olha.start(10);
    QTimer::singleShot(0, form, [&] {
        relay->recusaDepoisDe(600000);
        relay->arma(Revezamento::Corte::AntesDeEnviar, false);
        t.msgs->lenient = true;
        r = gravaDoDono(
            t.ctx, form,
            [&] { return gravaUmLancamento(t.db(), "Fim"); },
            {.nome = "lançamento 000001, 80,00"});
    });
    form->exec();
    olha.stop();
    QCoreApplication::processEvents();
    QVERIFY(relay->cortou());
    QVERIFY(!vivo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QVERIFY2(mensagem.contains("lançamento 000001, 80,00"), qPrintable(mensagem));
    QCOMPARE(emCursoNaSaida, 1);
    QVERIFY(!caladaNaSaida);
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    QCOMPARE(QApplication::activeWindow(), &principal);
    // The kept save told of before the next save is asked apart as well: the telling
    // returns with its question under way, and asks no second one meanwhile.
    t.msgs->clear();
    const int daJanela = EsperaGravacao::perguntasEmCurso();
    apuraGravacoesSoltas(t.ctx);
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), daJanela + 1);
    QCoreApplication::processEvents();
    apuraGravacoesSoltas(t.ctx);
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), daJanela + 1);
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    QVERIFY(t.msgs->shown.isEmpty());
    // The server back: the questions held are answered, and the save told of once.
    relay->recusaDepoisDe(0);
    relay->passaRecusadas();
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    apuraGravacoesSoltas(t.ctx);
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->shown.first().text, textoGravacaoAnteriorNaoFeita("lançamento 000001, 80,00"));
    apuraGravacoesSoltas(t.ctx);
    QCOMPARE(t.msgs->shown.size(), 1);
    // The server gone for good, the question ends.
    t.ctx.aguardaGravacao.reset();
    relay.reset();
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    t.ctx.gravacoesSoltas.clear();
}

void TstEsperaGravacao::fechadaNoCommitSemForm_data()
{
    QTest::addColumn<bool>("feita");
    QTest::newRow("stored") << true;
    QTest::newRow("not stored") << false;
}

// A write no form holds (as the program's own, or the entrance terminal's), its
// connection ended at the COMMIT by a server that then takes new connections without
// answering them (far longer than the test): the question made there is asked apart,
// so the write comes back at once, not known and kept on the workstation's file. The
// next write waits for the question under the plain waiting window, in its words; the
// server back, the earlier one is settled and off the file, and the next one stored.
void TstEsperaGravacao::fechadaNoCommitSemForm()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    auto relay = std::make_unique<Revezamento>(QUrl(t.dbSpec));
    std::unique_ptr<Database> direta;
    QString erro;
    // A connection limit far longer than the test: a question the relay holds stays under way.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, *relay, direta, erro, 600), qPrintable(erro));
    t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>();
    vigiaGravacoesProprias(t.ctx);
    esperaRespostaNaTela(t.ctx);
    t.msgs->lenient = true;
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    const int antes = EsperaGravacao::perguntasEmCurso();

    relay->recusaDepoisDe(600000);
    relay->arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    const Resultado r = gravaUmLancamento(t.db(), "Primeiro");
    QVERIFY(relay->cortou());
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QVERIFY(gravacaoIncerta(r.status));
    QVERIFY(t.db().gravacaoPendente() != 0);
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes + 1);
    QVERIFY(!t.db().calado());
    QVERIFY(QFile::exists(arquivo));

    QString visto;
    std::optional<AoVerEspera> vista(std::in_place, [&](JanelaResposta *j) {
        if (!visto.isEmpty())
            return;
        visto = j->LblMensagem->text();
        relay->recusaDepoisDe(0);
        relay->passaRecusadas();
    });
    Transaction tx(t.db());
    QVERIFY2(tx.ok(), qPrintable(tx.status().text()));
    vista.reset();
    QCOMPARE(visto, EsperaGravacao(t.ctx.clk(), {}, QString(), TipoGravacao::Gravacao).mensagem());
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.db().table("LancCaixa").insert(Row{{"Codigo", "000002"}, {"Observacoes", "Segundo"}}).ok());
    QVERIFY(tx.commit().ok());
    auto l = direta->select("SELECT Codigo FROM LancCaixa ORDER BY Codigo");
    QVERIFY(l.ok());
    QCOMPARE(int(l.value.size()), feita ? 2 : 1);
    QVERIFY(!QFile::exists(arquivo));
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    t.ctx.aguardaGravacao.reset();
}

void TstEsperaGravacao::respostaAtrasadaNoArquivo_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("cheio");
    QTest::newRow("the answer comes: committed") << true << false;
    QTest::newRow("the answer comes: refused") << false << false;
    QTest::newRow("the disk full; the answer comes: committed") << true << true;
    QTest::newRow("the disk full; the answer comes: refused") << false << true;
}

// While a save's COMMIT waits for its answer (the plain window up), the save is on the
// workstation's file under its record's name; once the answer came it is off it. A
// program ended during that wait (the file left as it was then, its connection gone)
// has the next start tell it once, as the server holds it: one row, or none. The disk
// full, the window says meanwhile that the workstation could not keep the save; once
// the answer came, the save goes on as any.
void TstEsperaGravacao::respostaAtrasadaNoArquivo()
{
    QFETCH(bool, feita);
    QFETCH(bool, cheio);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    auto aberta = Database::open(t.dbSpec);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    const std::unique_ptr<Database> direta = std::move(aberta.value);
    // The COMMIT waits while the test holds a lock its deferred trigger takes; a row
    // put meanwhile makes the trigger refuse it.
    {
        QSqlQuery q(t.db().handle());
        QVERIFY(q.exec("CREATE FUNCTION espera_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "PERFORM pg_advisory_xact_lock(hashtext(current_schema())); "
                       "IF EXISTS (SELECT 1 FROM lanccaixa WHERE codigo = '999999') THEN "
                       "RAISE EXCEPTION 'recusada'; END IF; RETURN NULL; END $$"));
        QVERIFY(q.exec("CREATE CONSTRAINT TRIGGER espera AFTER INSERT ON lanccaixa DEFERRABLE INITIALLY DEFERRED "
                       "FOR EACH ROW WHEN (NEW.codigo <> '999999') EXECUTE FUNCTION espera_commit()"));
    }
    QSqlQuery trava(direta->handle());
    QVERIFY(trava.exec("SELECT pg_advisory_lock(hashtext(current_schema()))"));
    t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>();
    t.msgs->lenient = true;
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    const QString nome = "lançamento 000001, 80,00";
    QDialog form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With the window up: what the file holds, kept as a program killed then leaves it;
    // then the server answers.
    QByteArray deixado;
    QJsonArray durante;
    QString naJanela;
    const auto devolve = qScopeGuard([] { simulaFalhaDeGravacao(0, 0); });
    if (cheio)
        simulaFalhaDeGravacao(0, ENOSPC);
    std::optional<AoVerEspera> vista(std::in_place, [&](JanelaResposta *janela) {
        if (!naJanela.isEmpty())
            return;
        naJanela = janela->LblMensagem->text();
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            deixado = f.readAll();
        durante = QJsonDocument::fromJson(deixado).object().value("gravacoes").toArray();
        QSqlQuery q(direta->handle());
        if (!feita)
            QVERIFY(q.exec("INSERT INTO lanccaixa (codigo) VALUES ('999999')"));
        QVERIFY(q.exec("SELECT pg_advisory_unlock(hashtext(current_schema()))"));
    });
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
        {.nome = nome});
    vista.reset();
    simulaFalhaDeGravacao(0, 0);
    QCoreApplication::processEvents();
    const QString texto = EsperaGravacao::textoResposta(nome, TipoGravacao::Gravacao);
    if (cheio) {
        QCOMPARE(naJanela, texto + u' '
                     + EsperaGravacao::textoSemArquivo(
                         textoArquivoNaoGravado(arquivo, causaDaFalhaDeGravacao(ENOSPC))));
        QVERIFY(deixado.isEmpty());
        QCOMPARE(r.feito(), feita);
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(t.msgs->shown.isEmpty());
        QVERIFY(direta->exec("DELETE FROM LancCaixa WHERE Codigo = '999999'").ok());
        auto l = direta->select("SELECT Codigo FROM LancCaixa");
        QVERIFY(l.ok());
        QCOMPARE(int(l.value.size()), feita ? 1 : 0);
        return;
    }
    QCOMPARE(naJanela, texto);
    QVERIFY(!deixado.isEmpty());
    QCOMPARE(r.feito(), feita);
    QCOMPARE(durante.size(), 1);
    QCOMPARE(durante.first().toObject().value("nome").toString(), nome);
    QVERIFY(!QFile::exists(arquivo));
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(direta->exec("DELETE FROM LancCaixa WHERE Codigo = '999999'").ok());
    const auto linhas = [&] {
        auto l = direta->select("SELECT Codigo FROM LancCaixa");
        return l.ok() ? int(l.value.size()) : -1;
    };
    QCOMPARE(linhas(), feita ? 1 : 0);

    // Killed while it waited: the file as it was then, its session ended at the server
    // with nothing more sent; the next start tells it once.
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(deixado);
    f.close();
    const QJsonArray guarda = durante.first().toObject().value("guarda").toArray();
    QCOMPARE(guarda.size(), 6);
    {
        QSqlQuery q(direta->handle());
        QVERIFY(q.exec(QString("SELECT pg_terminate_backend(%1, 60000)").arg(guarda.at(2).toString().toInt())));
    }
    t.ctx.db.reset();
    auto outra = Database::open(t.dbSpec);
    QVERIFY2(outra.ok(), qPrintable(outra.status.text()));
    AppContext proximo;
    proximo.config.setProgramDir(t.dir());
    proximo.workstation = t.ctx.workstation;
    proximo.clock = std::make_unique<FixedClock>();
    auto *mensagens = new ScriptedMessages;
    mensagens->lenient = true;
    proximo.messages.reset(mensagens);
    proximo.db = std::move(outra.value);
    retomaGravacoes(proximo);
    QStringList ditos;
    for (const auto &m : mensagens->shown)
        ditos << m.text;
    QCOMPARE(ditos, QStringList{feita ? textoGravacaoAnteriorFeita(nome) : textoGravacaoAnteriorNaoFeita(nome)});
    QVERIFY(proximo.gravacoesSoltas.isEmpty());
    QVERIFY(!QFile::exists(arquivo));
    QCOMPARE(linhas(), feita ? 1 : 0);
    retomaGravacoes(proximo);
    QCOMPARE(mensagens->shown.size(), 1);
}

// The program's own window and message box over a form's save left not known where the
// workstation's file cannot be written (the disk full): the window says so from the
// start and its way out promises nothing; the box shown as the form is left says the
// workstation could not keep the save, names it, and says how to find out whether it
// was stored before typing it again.
void TstEsperaGravacao::semArquivoNaTela()
{
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    auto relay = std::make_unique<Revezamento>(QUrl(t.dbSpec));
    std::unique_ptr<Database> direta;
    QString erro;
    // A connection limit far longer than the test: a question the relay holds stays under way.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, *relay, direta, erro, 600), qPrintable(erro));
    auto compasso = std::make_shared<CompassoManual>();
    t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>([compasso] { return compasso; });
    std::unique_ptr<MessageService> roteirizadas = std::exchange(t.ctx.messages, std::make_unique<GuiMessageService>());
    QWidget principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    auto *form = new QDialog(&principal);
    form->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QDialog> vivo(form);
    const int antes = EsperaGravacao::perguntasEmCurso();
    QString mensagem, saida;
    QStringList caixas;
    Resultado r;
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, this, [&] {
        // The box is answered as the clerk would, with its one button.
        if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caixas << caixa->text();
            caixa->buttons().first()->click();
            return;
        }
        QPointer<JanelaGravacao> j = janelaAberta();
        if (!j || !mensagem.isEmpty())
            return;
        mensagem = j->LblMensagem->text();
        saida = j->LblSaida->text();
        QTest::mouseClick(j->CmdFechar, Qt::LeftButton);
    });
    olha.start(10);
    const auto devolve = qScopeGuard([] { simulaFalhaDeGravacao(0, 0); });
    QTimer::singleShot(0, form, [&] {
        relay->recusaDepoisDe(600000);
        relay->arma(Revezamento::Corte::DepoisDaResposta, false);
        simulaFalhaDeGravacao(0, ENOSPC);
        r = gravaDoDono(
            t.ctx, form, [&] { return gravaUmLancamento(t.db(), "Fim"); }, {.nome = "lançamento 000001, 80,00"});
    });
    form->exec();
    olha.stop();
    simulaFalhaDeGravacao(0, 0);
    t.ctx.messages = std::move(roteirizadas);
    QCoreApplication::processEvents();
    QVERIFY(relay->cortou());
    QVERIFY(!vivo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    const QString motivo =
        textoArquivoNaoGravado(t.dir() + "/GravacoesPendentes.json", causaDaFalhaDeGravacao(ENOSPC));
    QCOMPARE(mensagem, "Atenção!!! A ligação com o servidor do banco de dados caiu e não foi possível saber se a "
                       "gravação (lançamento 000001, 80,00) foi feita; o programa está perguntando ao servidor… "
                           + EsperaGravacao::textoSemArquivo(motivo));
    QCOMPARE(saida, "Fechar a janela não grava nada agora. Quando o servidor voltar, veja se esse registro "
                    "(lançamento 000001, 80,00) já está gravado antes de digitá-lo novamente.");
    QCOMPARE(caixas,
             QStringList{textoGravacaoNaoGuardada("lançamento 000001, 80,00", TipoGravacao::Gravacao, motivo)});
    QVERIFY(!QFile::exists(t.dir() + "/GravacoesPendentes.json"));
    QCOMPARE(QApplication::activeWindow(), &principal);
    // The relay ended: the question it held ends.
    t.ctx.aguardaGravacao.reset();
    relay.reset();
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    t.ctx.gravacoesSoltas.clear();
}

QTEST_MAIN(TstEsperaGravacao)
#include "tst_esperagravacao.moc"
