// What the clerk meets after a late answer, through the program's own message boxes and
// navigator over the plain waiting window: a slow server, a silent one (on a save, a
// read, a lookup, a form's opening) and another session's lock. The message or form
// shows and is answered, and the program goes on.
#include "support/FormDriver.h"
#include "support/IntermediarioMudo.h"
#include "support/RespondeCaixas.h"
#include "support/TestContext.h"
#include "core/EsperaGravacao.h"
#include "data/Transaction.h"
#include "data/VigiaResposta.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/GuiMessageService.h"
#include "ui/JanelaGravacao.h"
#include "ui/QtNavigator.h"
#include <QScopeGuard>
#include <QTest>
#include <future>
#include <thread>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// How the server meets the clerk's step.
enum class Servidor {
    Atrasa500,      // every answer 0.5 s late
    Atrasa1500,     // every answer 1.5 s late
    MudoNaGravacao, // silent from the save's INSERT on
    MudoNaLeitura,  // silent from the read of the agency typed
    MudoNaBusca,    // silent from the bank's lookup
    MudoNaAbertura, // silent from the form's first read
    TravaNaBusca,   // the bank table locked by another session past a second
    TravaNaAbertura // the table of the program's parameters locked likewise
};

// Another session holding `tabela` locked for `segundos` seconds, on a thread of its
// own: made, the lock is held (unless erro() says why not); it lets go by itself.
class TravaDeOutraSessao {
public:
    TravaDeOutraSessao(const QString &spec, const QString &tabela, double segundos)
    {
        std::promise<QString> tomada;
        std::future<QString> f = tomada.get_future();
        fio_ = std::thread([spec, tabela, segundos, &tomada] {
            auto aberta = Database::open(spec);
            if (!aberta.ok()) {
                tomada.set_value(aberta.status.text());
                return;
            }
            Database &db = *aberta.value;
            Transaction tx(db);
            const auto st = db.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tabela));
            tomada.set_value(st.ok() ? QString() : st.status.text());
            if (!st.ok())
                return;
            (void)db.select(QStringLiteral("SELECT pg_catalog.pg_sleep(%1)").arg(segundos));
            (void)tx.commit();
        });
        erro_ = f.get();
    }
    ~TravaDeOutraSessao() { fio_.join(); }
    TravaDeOutraSessao(const TravaDeOutraSessao &) = delete;
    TravaDeOutraSessao &operator=(const TravaDeOutraSessao &) = delete;
    const QString &erro() const { return erro_; }

private:
    std::thread fio_;
    QString erro_;
};

const QString kBancoNaoCadastrado = "Atenção!!! Este banco não está cadastro. Deseja cadastrar?";

} // namespace

class TstDepoisDaEspera : public QObject {
    Q_OBJECT
private slots:
    void mensagemOuFormAposEspera_data();
    void mensagemOuFormAposEspera();
};

void TstDepoisDaEspera::mensagemOuFormAposEspera_data()
{
    QTest::addColumn<int>("servidor");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QStringList>("ditos");
    // The form's bank, agency and name boxes once the step is over; empty: not open.
    QTest::addColumn<QString>("naTela");
    const QString semServidor = "Atenção!!! Ocorreu um erro no banco de dados:\n" + VigiaResposta::textoServidorMudo();
    QTest::newRow("answers 0.5 s late: a bank not registered")
        << int(Servidor::Atrasa500) << "Não" << QStringList{kBancoNaoCadastrado} << "||";
    QTest::newRow("answers 1.5 s late: a bank not registered")
        << int(Servidor::Atrasa1500) << "Não" << QStringList{kBancoNaoCadastrado} << "||";
    QTest::newRow("answers 0.5 s late: Sim opens the bank register")
        << int(Servidor::Atrasa500) << "Sim" << QStringList{kBancoNaoCadastrado} << "||";
    // Not stored, said so; the form keeps what was typed.
    QTest::newRow("silent server on a save's INSERT")
        << int(Servidor::MudoNaGravacao) << "Não"
        << QStringList{"Atenção!!! Ocorreu um erro na gravação deste registro.\n'"
                       "O servidor do banco de dados não responde (o prazo de espera se esgotou); o que não foi "
                       "concluído não foi gravado. Tente novamente quando ele voltar.'\nDeseja tentar a gravação "
                       "novamento?"}
        << "001|1234|Agencia Centro";
    QTest::newRow("silent server on a read")
        << int(Servidor::MudoNaLeitura) << "" << QStringList{semServidor} << "001|1234|";
    QTest::newRow("silent server on a lookup")
        << int(Servidor::MudoNaBusca) << "" << QStringList{semServidor} << "007||";
    QTest::newRow("silent server on a form's opening")
        << int(Servidor::MudoNaAbertura) << "" << QStringList{semServidor} << "";
    QTest::newRow("a lookup behind another session's lock")
        << int(Servidor::TravaNaBusca) << "Não" << QStringList{kBancoNaoCadastrado} << "||";
    QTest::newRow("a form's opening behind another session's lock")
        << int(Servidor::TravaNaAbertura) << "" << QStringList{} << "||";
}

void TstDepoisDaEspera::mensagemOuFormAposEspera()
{
    QFETCH(int, servidor);
    QFETCH(QString, resposta);
    QFETCH(QStringList, ditos);
    QFETCH(QString, naTela);
    if (!onPostgres())
        QSKIP("a late answer is a server's");
    const auto caso = Servidor(servidor);
    const bool atrasa = caso == Servidor::Atrasa500 || caso == Servidor::Atrasa1500;
    const bool trava = caso == Servidor::TravaNaBusca || caso == Servidor::TravaNaAbertura;
    TestContext t;
    QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "001"}, {"nome", "Banco Do Brasil"}, {"abreviacao", "BB"}}).ok());
    QVERIFY(endereco::gravaCidade(t.ctx, {"Campinas", "SP", QString(), "013.000-000"}).feito());

    // The program's connection through the relay: a silent server's wait ends at a
    // short reply limit; a slow one is waited for.
    std::unique_ptr<IntermediarioMudo> relay;
    std::unique_ptr<Database> direta;
    if (!trava) {
        const QUrl servidorDeTeste(t.dbSpec);
        relay = std::make_unique<IntermediarioMudo>(servidorDeTeste.host(), servidorDeTeste.port(), -1);
        QVERIFY(relay->ok());
        const QString limite = atrasa ? "600" : "1";
        auto pelaRede = Database::open(relay->atraves(t.dbSpec, {{"reply_timeout", limite}, {"connect_timeout", "1"}}));
        QVERIFY2(pelaRede.ok(), qPrintable(pelaRede.status.text()));
        direta = std::exchange(t.ctx.db, std::move(pelaRede.value));
    }
    // The program's own windows, boxes and navigator.
    t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>();
    std::unique_ptr<MessageService> roteirizadas = std::exchange(t.ctx.messages, std::make_unique<GuiMessageService>());
    std::unique_ptr<Navigator> gravador = std::exchange(t.ctx.navigator, std::make_unique<QtNavigator>(t.ctx));
    const auto devolve = qScopeGuard([&] {
        // The connection through the relay goes while the relay is there.
        if (direta)
            t.ctx.db = std::move(direta);
        t.ctx.messages = std::move(roteirizadas);
        t.ctx.navigator = std::move(gravador);
        t.ctx.aguardaGravacao.reset();
    });
    esperaRespostaNaTela(t.ctx);

    QDialog menu;
    menu.setObjectName("FrmMenu");
    QVERIFY(abre(&menu));
    RespondeCaixas caixas;
    if (!resposta.isEmpty())
        caixas.responde(resposta);
    // A silent server is back once its failure has been said: the program goes on.
    if (relay)
        caixas.aoMostrar = [&relay](QMessageBox *) { relay->volta(); };
    std::unique_ptr<TravaDeOutraSessao> travada;

    QString tela;
    bool formVivo = false;
    caixas.aoAbrir["FrmAgencia"] = [&](QDialog *form) {
        QLineEdit *txtBanco = caixa(form, "TxtBanco");
        QLineEdit *txtAgencia = caixa(form, "TxtAgencia");
        QLineEdit *txtNome = caixa(form, "TxtNome");
        QVERIFY(txtBanco && txtAgencia && txtNome);
        const QPointer<QDialog> vivo(form);
        switch (caso) {
        case Servidor::Atrasa500:
        case Servidor::Atrasa1500:
        case Servidor::MudoNaBusca:
        case Servidor::TravaNaBusca:
            if (caso == Servidor::Atrasa500)
                relay->atrasa(500);
            else if (caso == Servidor::Atrasa1500)
                relay->atrasa(1500);
            else if (caso == Servidor::MudoNaBusca)
                relay->armaAntesDe("FROM Banco", IntermediarioMudo::Falha::Mudo);
            else
                travada = std::make_unique<TravaDeOutraSessao>(t.dbSpec, "Banco", 1.2);
            foca(txtBanco);
            QTest::keyClicks(txtBanco, "7");
            enter(txtBanco);
            break;
        case Servidor::MudoNaLeitura:
            foca(txtBanco);
            QTest::keyClicks(txtBanco, "1");
            enter(txtBanco);
            relay->armaAntesDe("FROM agencia", IntermediarioMudo::Falha::Mudo);
            foca(txtAgencia);
            QTest::keyClicks(txtAgencia, "1234");
            enter(txtAgencia);
            break;
        case Servidor::MudoNaGravacao: {
            foca(txtBanco);
            QTest::keyClicks(txtBanco, "1");
            enter(txtBanco);
            foca(txtAgencia);
            QTest::keyClicks(txtAgencia, "1234");
            enter(txtAgencia);
            foca(txtNome);
            digita(txtNome, "agencia centro");
            QLineEdit *cidade = caixa(form, "Txtcidade");
            foca(cidade);
            QTest::keyClicks(cidade, "Campinas");
            enter(cidade);
            relay->armaAntesDe("INSERT INTO agencia", IntermediarioMudo::Falha::Mudo);
            clica(qobject_cast<RegisterForm *>(form)->CmdGravar);
            break;
        }
        case Servidor::MudoNaAbertura:
        case Servidor::TravaNaAbertura:
            break;
        }
        rodaLaco();
        formVivo = vivo && vivo->isVisible();
        if (formVivo)
            tela = QStringList{txtBanco->text(), txtAgencia->text(), txtNome->text()}.join(u'|');
    };
    caixas.aoAbrir["FrmBanco"] = [](QDialog *) {};
    if (caso == Servidor::MudoNaAbertura)
        relay->armaAntesDe("FROM Parametros", IntermediarioMudo::Falha::Mudo);
    if (caso == Servidor::TravaNaAbertura)
        travada = std::make_unique<TravaDeOutraSessao>(t.dbSpec, "Parametros", 1.2);
    QVERIFY(!travada || travada->erro().isEmpty());
    t.ctx.nav().showModal("FrmAgencia");
    rodaLaco();
    travada.reset();

    // The plain window showed; no box ever stood over it, each was said and answered,
    // and the program went on: the form as it should be, the window below it there.
    QVERIFY(caixas.abertas.contains("JanelaResposta"));
    for (const RespondeCaixas::Caixa &c : caixas.caixas)
        QVERIFY2(c.sobre != u"JanelaResposta", qPrintable(c.texto));
    QCOMPARE(caixas.textos(), ditos);
    QCOMPARE(formVivo, !naTela.isEmpty());
    QCOMPARE(tela, naTela);
    QCOMPARE(caixas.abertas.count("FrmBanco"), resposta == u"Sim" ? 1 : 0);
    QVERIFY(menu.isVisible());
}

QTEST_MAIN(TstDepoisDaEspera)
#include "tst_depoisdaespera.moc"
