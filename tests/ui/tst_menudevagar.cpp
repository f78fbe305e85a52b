// A slow server is only waited for: with every answer late, each form of the menu opens
// through the program's own navigator with no message, and an entry typed key by key
// while its answers are late lands whole.
#include "support/EntradaNaFila.h"
#include "support/IntermediarioMudo.h"
#include "support/TestContext.h"
#include "core/Adiamento.h"
#include "core/Inicializacao.h"
#include "core/Menus.h"
#include "ui/JanelaGravacao.h"
#include "ui/OrdemDasTeclas.h"
#include "ui/QtNavigator.h"
#include "ui/patterns/MaskedEdit.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Once each, the forms the level 1 menu opens (its items and buttons).
QList<const ComandoMenu *> formsDoMenu()
{
    QList<const ComandoMenu *> lista;
    QSet<QString> vistos;
    for (const ComandoMenu *c : comandosMenu(*definicaoMenu(QStringLiteral("FrmMenu"))))
        if ((c->acao == ComandoMenu::Acao::Abre || c->acao == ComandoMenu::Acao::ConsultaAluno) && !c->form.isEmpty()
            && !vistos.contains(c->form.toLower())) {
            vistos.insert(c->form.toLower());
            lista << c;
        }
    return lista;
}

// The test's clerk, at each turn of whatever loop runs: once the window on top has
// settled (no answer waited for, no deferred step due, for a good many turns), `aoAbrir`
// runs the first time and the window is closed, from the top down.
class Fechador : public QObject {
public:
    explicit Fechador(std::function<void(QWidget *)> aoAbrir = {}) : aoAbrir_(std::move(aoAbrir)) { proxima(); }
    ~Fechador() override { parado_ = true; }
    QStringList abertos;

protected:
    void customEvent(QEvent *) override
    {
        if (parado_)
            return;
        QWidget *topo = QApplication::activeModalWidget();
        if (!topo || EsperaSemPassos::ativa() || passosPendentes() > 0 || qobject_cast<JanelaResposta *>(topo)) {
            quietas_ = 0;
        } else if (++quietas_ > 200) {
            quietas_ = 0;
            abertos << topo->objectName();
            if (aoAbrir_)
                std::exchange(aoAbrir_, {})(topo);
            if (auto *d = qobject_cast<QDialog *>(topo))
                d->reject();
            else
                topo->close();
        }
        proxima();
    }

private:
    void proxima() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    std::function<void(QWidget *)> aoAbrir_;
    int quietas_ = 0;
    bool parado_ = false;
};

// The context's connection through a relay that delays every answer.
struct PelaRelay {
    std::unique_ptr<IntermediarioMudo> relay;
    QString erro;
    explicit PelaRelay(TestContext &t)
    {
        const QUrl servidor(t.dbSpec);
        relay = std::make_unique<IntermediarioMudo>(servidor.host(), servidor.port(), -1);
        if (!relay->ok()) {
            erro = QStringLiteral("no relay");
            return;
        }
        auto aberta = Database::open(relay->atraves(t.dbSpec, {{"reply_timeout", "600"}, {"connect_timeout", "600"}}));
        if (!aberta.ok()) {
            erro = aberta.status.text();
            return;
        }
        t.ctx.db = std::move(aberta.value);
        t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>();
        t.ctx.navigator = std::make_unique<QtNavigator>(t.ctx);
        t.msgs->lenient = true;
        t.msgs->lenientYesNo = Resp::No;
        const DbStatus st = InicializaSistema(t.ctx);
        if (!st.ok())
            erro = st.text();
        t.ctx.st.NomeUsuario = QStringLiteral("Ana");
        t.ctx.st.NivelUsuario = QStringLiteral("1");
    }
};

QStringList ditas(const TestContext &t)
{
    QStringList l;
    for (const auto &m : t.msgs->shown)
        l << m.text;
    return l;
}

} // namespace

class TstMenuDevagar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { instalaOrdemDasTeclas(); }
    void abreSemMensagem_data();
    void abreSemMensagem();
    void entradaDigitadaInteira();
};

void TstMenuDevagar::abreSemMensagem_data()
{
    QTest::addColumn<QString>("controle");
    for (const ComandoMenu *c : formsDoMenu())
        QTest::newRow(qPrintable(c->form)) << c->controle;
}

// Every answer just over the moment the plain window waits for before it shows: each
// form opens, settles and closes with no message, through the program's navigator.
void TstMenuDevagar::abreSemMensagem()
{
    QFETCH(QString, controle);
    if (!onPostgres())
        QSKIP("a late answer is a server's");
    TestContext t;
    PelaRelay p(t);
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    const ComandoMenu *c = comandoMenu(*definicaoMenu(QStringLiteral("FrmMenu")), controle);
    QVERIFY(c);
    p.relay->atrasa(Database::RespostaVisivelMs + 10, Database::RespostaVisivelMs + 60);
    {
        Fechador clerk;
        executaComando(t.ctx, *c);
        QVERIFY2(!clerk.abertos.isEmpty(), qPrintable(c->form));
    }
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(ditas(t).join(" | ")));
    p.relay->atrasa(0, 0);
}

// The instructor's register with every answer late by 0.35 to 1.5 s: an entry typed in
// one go as the form opens (the proposed code taken, then name, CPF and RG, each ended
// by Enter) lands whole, each box's rules run between its keys.
void TstMenuDevagar::entradaDigitadaInteira()
{
    if (!onPostgres())
        QSKIP("a late answer is a server's");
    TestContext t;
    PelaRelay p(t);
    QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
    p.relay->atrasa(350, 1500);
    QString nome, cpf, rg;
    bool digitou = false;
    {
        // As the form shows, the clerk types it all; it lands while the answers come.
        struct AoMostrar : QObject {
            std::function<void(QWidget *)> f;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show && o->objectName() == "FrmInstrutor" && f)
                    std::exchange(f, {})(static_cast<QWidget *>(o));
                return false;
            }
        } aoMostrar;
        aoMostrar.f = [&](QWidget *form) {
            QWindow *w = form->window()->windowHandle();
            teclaNaFila(w, Qt::Key_Return);
            digitaNaFila(w, "Davi Souza");
            teclaNaFila(w, Qt::Key_Return);
            digitaNaFila(w, "12345678909");
            teclaNaFila(w, Qt::Key_Return);
            digitaNaFila(w, "RG998877");
            digitou = true;
        };
        qApp->installEventFilter(&aoMostrar);
        Fechador clerk([&](QWidget *form) {
            nome = form->findChild<QLineEdit *>("TxtNome")->text();
            cpf = form->findChild<MaskedEdit *>("TxtCpf")->text();
            rg = form->findChild<QLineEdit *>("TxtRg")->text();
        });
        t.ctx.nav().showModal(QStringLiteral("FrmInstrutor"));
        qApp->removeEventFilter(&aoMostrar);
    }
    QVERIFY(digitou);
    QCOMPARE(nome, QString("Davi Souza"));
    QCOMPARE(cpf, QString("123.456.789-09"));
    QCOMPARE(rg, QString("RG998877"));
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(ditas(t).join(" | ")));
    p.relay->atrasa(0, 0);
}

QTEST_MAIN(TstMenuDevagar)
#include "tst_menudevagar.moc"
