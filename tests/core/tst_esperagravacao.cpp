// A save whose commit's answer was lost holds its form in a window until the server
// tells what became of it; the saves the workstation keeps are told once each, and
// quitting tells them or keeps them for the next start.
#include "support/CompassoManual.h"
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include "support/TestContext.h"
#include "core/EsperaGravacao.h"
#include "core/TableGateway.h"
#include "ui/JanelaGravacao.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QClipboard>
#include <QLineEdit>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

JanelaGravacao *janelaAberta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<JanelaGravacao *>(w); j && j->isVisible())
            return j;
    return nullptr;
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
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto notas = [&] {
        auto r = direta->select("SELECT Observacoes FROM LancCaixa");
        QStringList out;
        for (const Row &l : r.value)
            out << l.text("Observacoes");
        return out;
    };
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}, {"Observacoes", "Guardada"}}).ok());
        QVERIFY(!tx.commit().ok());
    }
    QVERIFY(relay.cortou());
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
        relay.recusaDepoisDe(0);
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
    relay.recusaDepoisDe(0);
    auto aberta = Database::open(t.dbSpec);
    QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
    AppContext proximo;
    proximo.config.setProgramDir(t.dir());
    proximo.clock = std::make_unique<FixedClock>();
    auto *mensagens = new ScriptedMessages;
    mensagens->lenient = true;
    proximo.messages.reset(mensagens);
    proximo.db = std::move(aberta.value);
    retomaGravacoes(proximo);
    QCOMPARE(mensagens->shown.size(), 1);
    QCOMPARE(mensagens->lastText(), feitaOuNao);
    QVERIFY(proximo.gravacoesSoltas.isEmpty());
    QVERIFY(!QFile::exists(arquivo));
    QCOMPARE(notas(), feita ? QStringList{"Guardada"} : QStringList());
    // Once told, never again.
    retomaGravacoes(proximo);
    QCOMPARE(mensagens->shown.size(), 1);
}

void TstEsperaGravacao::outraPendenteSeguraAntes_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addRow("committed, answer dropped") << true;
    QTest::addRow("cut before the server") << false;
}

// A write of the program's own left not known (no form to hold) holds the next save
// of a form before it runs, the same way: once the server tells, that save runs.
void TstEsperaGravacao::outraPendenteSeguraAntes()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}, {"Observacoes", "Do programa"}}).ok());
        QVERIFY(!tx.commit().ok());
    }
    QVERIFY(t.db().gravacaoPendente() != 0);
    auto *segura = new SeguraDeTeste;
    t.ctx.aguardaGravacao.reset(segura);
    segura->aCadaPergunta = [&relay](int n) {
        if (n == 1)
            relay.recusaDepoisDe(0);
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
    auto linhas = direta->select("SELECT Codigo FROM LancCaixa ORDER BY Codigo");
    QStringList codigos;
    for (const Row &l : linhas.value)
        codigos << l.text("Codigo");
    QCOMPARE(codigos, feita ? QStringList({"000001", "000002"}) : QStringList{"000002"});
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
}

QTEST_MAIN(TstEsperaGravacao)
#include "tst_esperagravacao.moc"
