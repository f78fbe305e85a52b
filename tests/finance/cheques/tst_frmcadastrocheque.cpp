// The received-cheque register on screen: the client, bank, agency and account
// entry, the cheque key's three outcomes and the button states they give, the save
// and alteration checks, the re-checks of alteration and deletion, the issuer of an
// account seen before, the CPF/CNPJ questions, the amount and the due date.
#include "ChequeFixture.h"
#include "TelaChaveFixture.h"
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "core/TableGateway.h"
#include "core/Mensagens.h"
#include "finance/cheques/FrmCadastroCheque.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/GuiMessageService.h"
#include "ui/patterns/MaskedEdit.h"
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;
namespace ch = kelmo::cheques;

namespace {

const QString kBaixado = "ATENÇÃO!!! Este cheque já foi baixado.";
const QString kApagado = "Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!";
const QString kNaoPossivel = "Atenção!!! Não foi possivel executar esta operação. Verifique!!!";

struct Contexto : TestContext {
    Contexto()
    {
        poeAluno(*this, "000001", "Ana Lima");
        poeAluno(*this, "000002", "Bruno Reis");
        poeAluno(*this, "000003", "Ana Lima");
        poeBanco(*this, "001", "BB");
        poeAgencia(*this, "001", "1234", "Centro");
    }
};

struct Tela : TelaChave<FrmCadastroCheque> {
    explicit Tela(TestContext &t) : TelaChave(t, "FrmCadastroCheque") {}
    QString estados() const { return botoes(f.get()); }
    // Client 1, bank 1, agency 1234 and the account, each by Enter.
    void conta(const QString &conta = "5678-9")
    {
        tecla(f->TxtCliente, "1");
        tecla(f->TxtBanco, "1");
        tecla(f->TxtAgencia, "1234");
        tecla(f->TxtConta, conta);
    }
    // A new cheque typed in full, up to the note.
    void novo(const QString &numero)
    {
        conta();
        tecla(f->TxtCheque, numero);
        tecla(f->TxtEmitente, "maria souza");
        foca(f->TxtCnpj);
        QTest::keyClicks(f->TxtCnpj, "52998224725");
        enter(f->TxtCnpj);
        tecla(f->TxtValor, "150,5");
        foca(f->TxtVencimento);
        QTest::keyClicks(f->TxtVencimento, "10042024");
        enter(f->TxtVencimento);
    }
};

// Keys typed as the window gets them, to whatever holds its focus.
void digitaNaJanela(QWindow *w, const QString &texto)
{
    for (QChar c : texto)
        QTest::keyClick(w, c.toLatin1());
}

// Answers "Não" in the real message box as soon as it is up, as the user does: a
// click on the button, its letter, or Enter once the button has the focus.
class RespondeNao : public QObject {
public:
    explicit RespondeNao(const QString &como) : como_(como)
    {
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { tenta(); });
        timer_.start();
    }
    QString pergunta;

private:
    void tenta()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || QApplication::activeWindow() != box)
            return;
        timer_.stop();
        pergunta = box->text();
        QAbstractButton *nao = nullptr;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"&Não")
                nao = b;
        if (!nao)
            return box->reject();
        if (como_ == "clique") {
            QTest::mouseClick(nao, Qt::LeftButton);
        } else if (como_ == "letra") {
            QTest::keyClick(box->windowHandle(), Qt::Key_N);
        } else {
            nao->setFocus();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }
    }
    QString como_;
    QTimer timer_;
};

} // namespace

class TstFrmCadastroCheque : public QObject {
    Q_OBJECT
private slots:
    void abertura();
    void gravaUmChequeNovo();
    void checagensDaGravacao_data();
    void checagensDaGravacao();
    void chaveRepetidaMantemATela();
    void desfechoIncertoGravaUmaVez_data();
    void desfechoIncertoGravaUmaVez();
    void corteNoCommit_data();
    void corteNoCommit();
    void corteEChequeAchado_data();
    void corteEChequeAchado();
    void corteNaAlteracaoEExclusao_data();
    void corteNaAlteracaoEExclusao();
    void estadosPelaChave_data();
    void estadosPelaChave();
    void alteraOChequeAchado();
    void alteraParaChaveDeOutro();
    void chaveEmOutraCaixa();
    void reconfereAoAlterarEExcluir_data();
    void reconfereAoAlterarEExcluir();
    void excluiOAchadoNaoODigitado();
    void excluiRespondidoNao();
    void dataDeRecebimentoDeHoje();
    void emitenteDaContaJaVista();
    void perguntasDoCpfECnpj_data();
    void perguntasDoCpfECnpj();
    void valor();
    void vencimento_data();
    void vencimento();
    void cliente();
    void clienteDeMesmoNome();
    void completaNome();
    void bancoEAgenciaNaoCadastrados();
    void naoDevolveOFoco_data();
    void naoDevolveOFoco();
    void pesquisaDeCheque_data();
    void pesquisaDeCheque();
    void guardasDeEntrada();
    void botoesSoMovemOFoco();
    void dicas_data();
    void dicas();
    void tabelaQueNaoAbre_data();
    void tabelaQueNaoAbre();
};

void TstFrmCadastroCheque::abertura()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.f->windowTitle(), QString("Cadastro de Cheques"));
    QCOMPARE(tela.estados(), QString("0001"));
    QCOMPARE(tela.f->TxtProcessamento->texto(), QString("05/03/2024"));
    QVERIFY(!tela.f->TxtProcessamento->isEnabled());
    QVERIFY(tela.f->OptCpf->isChecked());
    QCOMPARE(tela.f->TxtCnpj->texto(), ch::CpfVazio);
    QCOMPARE(tela.f->TxtBaixado->text(), QString("N"));
    QVERIFY(tela.f->TxtCliente->hasFocus());
    QVERIFY(tela.f->findChild<QToolButton *>("cmdFechar"));
    // Opened by the menu's item by name.
    QVERIFY(FormRegistry::instance().has("FrmCadastroCheque"));
}

void TstFrmCadastroCheque::gravaUmChequeNovo()
{
    Contexto t;
    Tela tela(t);
    tela.novo("10");
    QCOMPARE(tela.estados(), QString("1001"));
    QCOMPARE(tela.f->TxtEmitente->text(), QString("Maria Souza"));
    QCOMPARE(tela.f->TxtValor->text(), QString("150,50"));
    QVERIFY(tela.f->TxtObservacao->hasFocus());
    QTest::keyClicks(tela.f->TxtObservacao, "primeiro cheque");
    clica(tela.f->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    auto g = guardado(t, "10");
    QVERIFY(g);
    QCOMPARE(g->text("codigocliente"), QString("000001"));
    QCOMPARE(g->text("cliente"), QString("Ana Lima"));
    QCOMPARE(g->text("descbanco"), QString("BB"));
    QCOMPARE(g->text("DescAgencia"), QString("Centro"));
    QCOMPARE(g->text("cgccpf"), QString("529.982.247-25"));
    QVERIFY(g->yes("cpf"));
    QCOMPARE(g->money("valor"), Money::fromCents(15050));
    QCOMPARE(g->date("vencimento"), QDate(2024, 4, 10));
    QCOMPARE(g->date("processamento"), QDate(2024, 3, 5));
    QCOMPARE(g->text("observacao"), QString("Primeiro Cheque"));
    QCOMPARE(g->text("baixado"), QString("N"));
    // Client, bank and agency stay; the cheque is emptied; on to the account.
    QCOMPARE(tela.f->TxtCliente->text(), QString("000001"));
    QCOMPARE(tela.f->TxtBanco->text(), QString("001"));
    QCOMPARE(tela.f->LblDescBanco->text(), QString("BB"));
    QCOMPARE(tela.f->TxtAgencia->text(), QString("1234"));
    QCOMPARE(tela.f->LblDescAgencia->text(), QString("Centro"));
    QCOMPARE(tela.f->TxtConta->text(), QString());
    QCOMPARE(tela.f->TxtCheque->text(), QString());
    QCOMPARE(tela.f->TxtCnpj->texto(), ch::CpfVazio);
    QVERIFY(tela.f->OptCpf->isChecked());
    QVERIFY(tela.f->TxtConta->hasFocus());
    QCOMPARE(tela.estados(), QString("0001"));
}

void TstFrmCadastroCheque::desfechoIncertoGravaUmaVez_data()
{
    linhasDoCorteNoCommit();
}

// The link cut at the save's COMMIT and no new connection taken for a while: the
// screen is held, naming the cheque, with the cheque on it, until the server answers
// (the third question). A committed cheque is that save's success, nothing said, and
// the form goes on as after any save; one never committed is the save's failure,
// saying so, the screen as tried, and Grava stores it then: one row either way.
void TstFrmCadastroCheque::desfechoIncertoGravaUmaVez()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto cheques = [&] { return direta->table("ChequeC").count().value; };
    Tela tela(t);
    tela.novo("10");
    // While held: the rows stored and the cheque on the screen, at each question.
    QStringList naEspera;
    SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] {
        naEspera << QString::number(cheques()) + ' ' + tela.f->TxtCheque->text() + ' ' + tela.f->TxtEmitente->text()
                + ' ' + tela.f->TxtValor->text();
    });
    if (!feita)
        t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains("cheque 10, Ana Lima, 150,50"), qPrintable(segura->mensagens.first()));
    const QString esperando = QString(feita ? "1" : "0") + " 10 Maria Souza 150,50";
    QCOMPARE(naEspera, QStringList({esperando, esperando, esperando}));
    if (feita) {
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagensDe(t)));
    } else {
        // The form's failure, once, saying the save was not made; the screen as tried.
        QCOMPARE(t.msgs->shown.size(), 1);
        QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(cheques(), 0);
        QCOMPARE(tela.f->TxtCheque->text(), QString("10"));
        QCOMPARE(tela.f->TxtEmitente->text(), QString("Maria Souza"));
        QCOMPARE(tela.f->TxtConta->text(), QString("5678-9"));
        QCOMPARE(tela.estados(), QString("1001"));
        t.msgs->clear();
        clica(tela.f->CmdGravar);
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagensDe(t)));
    }
    QCOMPARE(cheques(), 1);
    QCOMPARE(segura->mensagens.size(), 1);
    // As after any save: client, bank and agency stay, the cheque is emptied, on to
    // the account.
    QCOMPARE(tela.f->TxtCliente->text(), QString("000001"));
    QCOMPARE(tela.f->TxtAgencia->text(), QString("1234"));
    QCOMPARE(tela.f->TxtConta->text(), QString());
    QCOMPARE(tela.f->TxtCheque->text(), QString());
    QVERIFY(tela.f->TxtConta->hasFocus());
    QCOMPARE(tela.estados(), QString("0001"));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
}

void TstFrmCadastroCheque::checagensDaGravacao_data()
{
    QTest::addColumn<QString>("esvazia");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("cliente") << "TxtCliente"
                             << "ATENÇÃO!!! O campo referente ao código do cliente não deve ficar vazio.";
    QTest::newRow("emitente") << "TxtEmitente" << "ATENÇÃO!!! O campo referente ao emitente não deve ficar vazio.";
    QTest::newRow("valor") << "TxtValor" << "ATENÇÃO!!! O campo referente ao valor não deve ficar vazio.";
    QTest::newRow("cnpj") << "TxtCnpj" << "ATENÇÃO!!! O campo referente ao CGC/CPF não deve ficar vazio.";
}

void TstFrmCadastroCheque::checagensDaGravacao()
{
    QFETCH(QString, esvazia);
    QFETCH(QString, mensagem);
    Contexto t;
    Tela tela(t);
    tela.novo("10");
    QLineEdit *box = tela.f->findChild<QLineEdit *>(esvazia);
    {
        // Emptied by the program: the cascade of the client box is not wanted here.
        QSignalBlocker b(box);
        box->setText(esvazia == "TxtCnpj" ? ch::CpfVazio : QString());
    }
    t.msgs->answer(Resp::Ok);
    tela.f->CmdGravar->click();
    QCOMPARE(t.msgs->lastText(), mensagem);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(box->hasFocus());
    QVERIFY(!guardado(t, "10"));
    QCOMPARE(tela.estados(), QString("1001"));
    // For the alteration the same checks in the same order.
    t.msgs->clear();
    t.msgs->answer(Resp::Ok);
    tela.f->CmdAlterar->setEnabled(true);
    tela.f->CmdAlterar->click();
    QCOMPARE(t.msgs->lastText(), mensagem);
}

void TstFrmCadastroCheque::chaveRepetidaMantemATela()
{
    Contexto t;
    Tela tela(t);
    tela.novo("10");
    // Another workstation stores the same key meanwhile.
    poeCheque(t, cheque("10", "Outro"));
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), kNaoPossivel);
    QCOMPARE(tela.f->TxtCheque->text(), QString("10"));
    QCOMPARE(tela.f->TxtEmitente->text(), QString("Maria Souza"));
    QCOMPARE(guardado(t, "10")->text("correntista"), QString("Outro"));
    // A write the database refuses for another reason: its own message.
    t.msgs->clear();
    tela.tecla(tela.f->TxtCheque, "11");
    tela.tecla(tela.f->TxtValor, "20");
    falhaAo(t, "ChequeC", "INSERT");
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QCOMPARE(tela.f->TxtCheque->text(), QString("11"));
    QVERIFY(!guardado(t, "11"));
}

void TstFrmCadastroCheque::estadosPelaChave_data()
{
    QTest::addColumn<QString>("baixado");
    QTest::addColumn<QString>("estados");
    QTest::addColumn<QString>("foco");
    QTest::newRow("novo") << "" << "1001" << "TxtEmitente";
    QTest::newRow("aberto") << "N" << "0111" << "TxtValor"; // the issuer came from the account
    QTest::newRow("baixado") << "S" << "0001" << "CmdLimpar";
}

void TstFrmCadastroCheque::estadosPelaChave()
{
    QFETCH(QString, baixado);
    QFETCH(QString, estados);
    QFETCH(QString, foco);
    Contexto t;
    ch::Cheque c = cheque("10");
    c.conta = "7777";
    c.processamento = QDate(2024, 1, 2);
    c.observacao = QString();
    if (!baixado.isEmpty())
        poeCheque(t, c, baixado, QDate(2024, 3, 1));
    Tela tela(t);
    tela.conta("7777");
    if (baixado == "S")
        t.msgs->answer(Resp::Ok);
    tela.tecla(tela.f->TxtCheque, "10");
    QCOMPARE(tela.estados(), estados);
    QVERIFY2(tela.f->focusWidget() && tela.f->focusWidget()->objectName() == foco,
             qPrintable(tela.f->focusWidget() ? tela.f->focusWidget()->objectName() : "nada"));
    if (baixado.isEmpty()) {
        QVERIFY(!tela.f->chequeAchado());
        QCOMPARE(tela.f->TxtProcessamento->texto(), QString("05/03/2024"));
        return;
    }
    QCOMPARE(tela.f->TxtValor->text(), QString("150,5"));
    QCOMPARE(tela.f->TxtVencimento->texto(), QString("10/02/2024"));
    QCOMPARE(tela.f->TxtProcessamento->texto(), QString("02/01/2024"));
    if (baixado == "S") {
        QCOMPARE(t.msgs->lastText(), kBaixado);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->beeps, 0);
        QCOMPARE(tela.f->TxtBaixado->text(), QString("S"));
        QCOMPARE(tela.f->TxtDataBaixa->texto(), QString("01/03/2024"));
        QVERIFY(!tela.f->TxtValor->isEnabled());
        QVERIFY(!tela.f->TxtVencimento->isEnabled());
        QVERIFY(!tela.f->CmdCalendario2->isEnabled());
        QVERIFY(!tela.f->chequeAchado());
        // Clear brings everything back.
        clica(tela.f->CmdLimpar);
        QVERIFY(tela.f->TxtValor->isEnabled());
        QCOMPARE(tela.f->TxtBaixado->text(), QString("N"));
        QCOMPARE(tela.f->TxtDataBaixa->texto(), ch::DataVazia);
        QCOMPARE(tela.estados(), QString("0001"));
    } else {
        QVERIFY(tela.f->chequeAchado());
        QVERIFY(t.msgs->shown.isEmpty());
    }
}

void TstFrmCadastroCheque::alteraOChequeAchado()
{
    Contexto t;
    const qint64 id = poeCheque(t, cheque("10"));
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    QCOMPARE(tela.estados(), QString("0111"));
    // The issuer came from the account and is locked; the amount is changed and the
    // number retyped to one not stored: the cheque found moves to it.
    QVERIFY(!tela.f->TxtEmitente->isEnabled());
    tela.tecla(tela.f->TxtValor, "200");
    escreve(tela.f->TxtCheque, "15");
    clica(tela.f->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    auto g = t.db().table("ChequeC").reload(id).value;
    QCOMPARE(g->text("cheque"), QString("15"));
    QCOMPARE(g->money("valor"), Money::fromUnits(200));
    QCOMPARE(g->date("processamento"), QDate(2024, 1, 10));
    QCOMPARE(t.db().table("ChequeC").count().value, 1);
    // Everything emptied but the date received, now today's again; on to the client.
    QCOMPARE(tela.f->TxtCliente->text(), QString());
    QCOMPARE(tela.f->TxtBanco->text(), QString());
    QCOMPARE(tela.f->TxtProcessamento->texto(), QString("05/03/2024"));
    QVERIFY(tela.f->TxtCliente->hasFocus());
    QCOMPARE(tela.estados(), QString("0001"));
}

// The key typed in another letter case than the cheque stores finds the cheque;
// agency and account then show as stored, and the alteration rewrites that cheque.
void TstFrmCadastroCheque::chaveEmOutraCaixa()
{
    Contexto t;
    poeAgencia(t, "001", "AB12", "Sul");
    kelmo::cheques::Cheque c = cheque("10");
    c.agencia = "AB12";
    c.conta = "45678-X";
    const qint64 id = poeCheque(t, c);
    Tela tela(t);
    tela.tecla(tela.f->TxtCliente, "1");
    tela.tecla(tela.f->TxtBanco, "1");
    tela.tecla(tela.f->TxtAgencia, "ab12");
    QCOMPARE(tela.f->TxtAgencia->text(), QString("AB12"));
    QCOMPARE(tela.f->LblDescAgencia->text(), QString("Sul"));
    tela.tecla(tela.f->TxtConta, "45678-x");
    tela.tecla(tela.f->TxtCheque, "10");
    QCOMPARE(tela.estados(), QString("0111"));
    QCOMPARE(tela.f->TxtConta->text(), QString("45678-X"));
    tela.tecla(tela.f->TxtValor, "200");
    clica(tela.f->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.db().table("ChequeC").count().value, 1);
    auto g = t.db().table("ChequeC").reload(id).value;
    QCOMPARE(g->text("Agencia"), QString("AB12"));
    QCOMPARE(g->text("conta"), QString("45678-X"));
    QCOMPARE(g->money("valor"), Money::fromUnits(200));
}

void TstFrmCadastroCheque::alteraParaChaveDeOutro()
{
    Contexto t;
    const qint64 id = poeCheque(t, cheque("10"));
    poeCheque(t, cheque("11", "Outro"));
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    escreve(tela.f->TxtCheque, "11");
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), kNaoPossivel);
    QCOMPARE(t.db().table("ChequeC").reload(id).value->text("cheque"), QString("10"));
    QCOMPARE(guardado(t, "11")->text("correntista"), QString("Outro"));
    // The screen keeps what was typed.
    QCOMPARE(tela.f->TxtCheque->text(), QString("11"));
    QCOMPARE(tela.estados(), QString("0111"));
}

void TstFrmCadastroCheque::reconfereAoAlterarEExcluir_data()
{
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<QString>("meio");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("altera baixado") << false << "baixa" << kBaixado;
    QTest::newRow("altera excluído") << false << "exclui" << kApagado;
    QTest::newRow("exclui baixado") << true << "baixa" << kBaixado;
    QTest::newRow("exclui excluído") << true << "exclui" << kApagado;
}

void TstFrmCadastroCheque::reconfereAoAlterarEExcluir()
{
    QFETCH(bool, exclui);
    QFETCH(QString, meio);
    QFETCH(QString, mensagem);
    Contexto t;
    const qint64 id = poeCheque(t, cheque("10"));
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    tela.tecla(tela.f->TxtValor, "300");
    // Another workstation settles or deletes the cheque meanwhile.
    if (meio == "baixa")
        poeBaixado(t, id);
    else
        QVERIFY(t.db().table("ChequeC").remove(id).ok());
    if (exclui)
        t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok);
    clica(exclui ? tela.f->CmdExcluir : tela.f->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), mensagem);
    auto g = t.db().table("ChequeC").reload(id).value;
    QCOMPARE(bool(g), meio == "baixa");
    if (g)
        QCOMPARE(g->money("valor"), Money::fromCents(15050));
    QCOMPARE(tela.estados(), QString("0001"));
    QCOMPARE(tela.f->TxtCheque->text(), QString());
}

void TstFrmCadastroCheque::excluiOAchadoNaoODigitado()
{
    Contexto t;
    const qint64 achado = poeCheque(t, cheque("10"));
    poeCheque(t, cheque("11"));
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    escreve(tela.f->TxtCheque, "11");
    t.msgs->answer(Resp::Yes);
    clica(tela.f->CmdExcluir);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(!t.db().table("ChequeC").reload(achado).value);
    QVERIFY(guardado(t, "11"));
    QCOMPARE(tela.estados(), QString("0001"));
    QVERIFY(tela.f->TxtCliente->hasFocus());
}

void TstFrmCadastroCheque::excluiRespondidoNao()
{
    Contexto t;
    poeCheque(t, cheque("10"));
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    t.msgs->answer(Resp::No);
    clica(tela.f->CmdExcluir);
    QVERIFY(guardado(t, "10"));
    QCOMPARE(tela.estados(), QString("0001"));
    QCOMPARE(tela.f->TxtConta->text(), QString());
}

void TstFrmCadastroCheque::dataDeRecebimentoDeHoje()
{
    Contexto t;
    poeCheque(t, cheque("10"));
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    QCOMPARE(tela.f->TxtProcessamento->texto(), QString("10/01/2024"));
    // Another number of the same account: a new cheque, received today.
    escreve(tela.f->TxtCheque, QString());
    tela.tecla(tela.f->TxtCheque, "12");
    QCOMPARE(tela.f->TxtProcessamento->texto(), QString("05/03/2024"));
    tela.tecla(tela.f->TxtValor, "5");
    foca(tela.f->TxtVencimento);
    enter(tela.f->TxtVencimento);
    clica(tela.f->CmdGravar);
    QCOMPARE(guardado(t, "12")->date("processamento"), QDate(2024, 3, 5));
}

void TstFrmCadastroCheque::emitenteDaContaJaVista()
{
    Contexto t;
    ch::Cheque c = cheque("10", "Empresa Ltda");
    c.cgc = true;
    c.cpf = false;
    c.cgccpf = "11.222.333/0001-81";
    poeCheque(t, c);
    Tela tela(t);
    tela.conta();
    QCOMPARE(t.ctx.st.CodBanco, QString("001"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("1234"));
    QCOMPARE(t.ctx.st.CodConta, QString("5678-9"));
    QCOMPARE(tela.f->TxtEmitente->text(), QString("Empresa Ltda"));
    QVERIFY(tela.f->OptCnpj->isChecked());
    QCOMPARE(tela.f->TxtCnpj->texto(), QString("11.222.333/0001-81"));
    for (QWidget *w : {static_cast<QWidget *>(tela.f->TxtEmitente), static_cast<QWidget *>(tela.f->OptCnpj),
                       static_cast<QWidget *>(tela.f->OptCpf), static_cast<QWidget *>(tela.f->TxtCnpj)})
        QVERIFY(!w->isEnabled());
    QVERIFY(tela.f->TxtCheque->hasFocus());
    // A new number goes on to the amount.
    tela.tecla(tela.f->TxtCheque, "11");
    QVERIFY(tela.f->TxtValor->hasFocus());
    // Emptying the account gives the issuer back, with the CPF.
    escreve(tela.f->TxtConta, QString());
    QVERIFY(tela.f->TxtEmitente->isEnabled());
    QCOMPARE(tela.f->TxtEmitente->text(), QString());
    QVERIFY(tela.f->OptCpf->isChecked());
    QCOMPARE(tela.f->TxtCnpj->texto(), ch::CpfVazio);
    // An account without cheques fills nothing.
    tela.tecla(tela.f->TxtConta, "9999");
    QVERIFY(tela.f->TxtEmitente->isEnabled());
}

void TstFrmCadastroCheque::perguntasDoCpfECnpj_data()
{
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("resposta"); // 0: no question
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<bool>("segue");
    const QString cpfErrado = "( Cpf Informado não está Correto ) Você deseja gravar mesmo assim?";
    const QString cnpjErrado = "( Cnpj Informado não está Correto ) Você deseja gravar mesmo assim?";
    QTest::newRow("cpf certo") << false << "52998224725" << 0 << "" << 0 << "529.982.247-25" << true;
    QTest::newRow("cpf iguais") << false << "11111111111" << int(Resp::Ok)
                                << "NÃO É PERMITIDO ESTE TIPO DE GRAVAÇÃO DE CPF. DIGITE CORRETAMENTE." << 16
                                << ch::CpfVazio << false;
    QTest::newRow("cpf errado sim") << false << "52998224726" << int(Resp::Yes) << cpfErrado << 68
                                    << "529.982.247-26" << true;
    QTest::newRow("cpf errado não") << false << "52998224726" << int(Resp::No) << cpfErrado << 68 << ch::CpfVazio
                                    << false;
    QTest::newRow("cpf em parte") << false << "123" << int(Resp::No) << cpfErrado << 68 << ch::CpfVazio << false;
    QTest::newRow("cnpj certo") << true << "11222333000181" << 0 << "" << 0 << "11.222.333/0001-81" << true;
    QTest::newRow("cnpj iguais pergunta") << true << "11111111111111" << int(Resp::Yes) << cnpjErrado << 68
                                          << "11.111.111/1111-11" << true;
    QTest::newRow("cnpj errado não") << true << "11222333000182" << int(Resp::No) << cnpjErrado << 68
                                     << ch::CnpjVazio << false;
}

void TstFrmCadastroCheque::perguntasDoCpfECnpj()
{
    QFETCH(bool, cnpj);
    QFETCH(QString, digitado);
    QFETCH(int, resposta);
    QFETCH(QString, mensagem);
    QFETCH(int, estilo);
    QFETCH(QString, fica);
    QFETCH(bool, segue);
    Contexto t;
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    tela.tecla(tela.f->TxtEmitente, "Maria");
    if (cnpj) {
        tela.f->OptCnpj->click();
        QCOMPARE(tela.f->TxtCnpj->texto(), ch::CnpjVazio);
    }
    foca(tela.f->TxtCnpj);
    QTest::keyClicks(tela.f->TxtCnpj, digitado);
    if (resposta)
        t.msgs->answer(resposta);
    enter(tela.f->TxtCnpj);
    QCOMPARE(t.msgs->lastText(), mensagem);
    if (estilo) {
        QCOMPARE(t.msgs->lastStyle(), estilo);
        QCOMPARE(t.msgs->beeps, 1);
    }
    QCOMPARE(tela.f->TxtCnpj->texto(), fica);
    QCOMPARE(tela.f->TxtValor->hasFocus(), segue);
    QCOMPARE(tela.f->TxtCnpj->hasFocus(), !segue);
    // Leaving with Tab tests nothing.
    if (!segue) {
        t.msgs->clear();
        foca(tela.f->TxtCnpj);
        QTest::keyClicks(tela.f->TxtCnpj, "123");
        foca(tela.f->TxtValor);
        QVERIFY(t.msgs->shown.isEmpty());
    }
}

void TstFrmCadastroCheque::valor()
{
    Contexto t;
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    // Enter on nothing: 0,00 and the focus stays.
    tela.tecla(tela.f->TxtValor, QString());
    QCOMPARE(tela.f->TxtValor->text(), QString("0,00"));
    QVERIFY(tela.f->TxtValor->hasFocus());
    // A period typed is a comma; the amount written with thousands and two decimals.
    tela.tecla(tela.f->TxtValor, "1234.5");
    QCOMPARE(tela.f->TxtValor->text(), QString("1.234,50"));
    QVERIFY(tela.f->TxtVencimento->hasFocus());
    // Ten characters typed at most; the amount written back may be longer.
    tela.tecla(tela.f->TxtValor, "1234567,891");
    QCOMPARE(tela.f->TxtValor->text(), QString("1.234.567,89"));
    // A letter empties the box.
    foca(tela.f->TxtValor);
    tela.f->TxtValor->selectAll();
    QTest::keyClicks(tela.f->TxtValor, "12a");
    QCOMPARE(tela.f->TxtValor->text(), QString());
    // A comma in the account and the number is a period.
    escreve(tela.f->TxtCheque, QString());
    foca(tela.f->TxtConta);
    tela.f->TxtConta->selectAll();
    QTest::keyClicks(tela.f->TxtConta, "12,3");
    QCOMPARE(tela.f->TxtConta->text(), QString("12.3"));
}

void TstFrmCadastroCheque::vencimento_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("vazio é hoje") << "" << "05/03/2024" << false;
    QTest::newRow("ano de dois dígitos") << "010424" << "01/04/2024" << false;
    QTest::newRow("31 de fevereiro") << "31022024" << ch::DataVazia << true;
    QTest::newRow("antes de hoje") << "01011999" << "01/01/1999" << false;
}

void TstFrmCadastroCheque::vencimento()
{
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    QFETCH(bool, aviso);
    Contexto t;
    Tela tela(t);
    tela.conta();
    tela.tecla(tela.f->TxtCheque, "10");
    tela.tecla(tela.f->TxtValor, "10");
    foca(tela.f->TxtVencimento);
    QTest::keyClicks(tela.f->TxtVencimento, digitado);
    if (aviso)
        t.msgs->answer(Resp::Ok);
    enter(tela.f->TxtVencimento);
    QCoreApplication::processEvents();
    QCOMPARE(tela.f->TxtVencimento->texto(), fica);
    if (aviso) {
        QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(tela.f->TxtVencimento->hasFocus());
    } else {
        QVERIFY(t.msgs->shown.isEmpty());
        QVERIFY(tela.f->TxtObservacao->hasFocus());
    }
}

void TstFrmCadastroCheque::cliente()
{
    Contexto t;
    Tela tela(t);
    tela.tecla(tela.f->TxtCliente, "2");
    QCOMPARE(tela.f->TxtCliente->text(), QString("000002"));
    QCOMPARE(tela.f->txtNome->text(), QString("Bruno Reis"));
    QVERIFY(tela.f->TxtBanco->hasFocus());
    // Not a member.
    t.msgs->answer(Resp::Ok);
    tela.tecla(tela.f->TxtCliente, "99");
    QCOMPARE(t.msgs->lastText(), QString("Cliente não cadastrado. VERIFIQUE!!!"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(tela.f->TxtCliente->text(), QString());
    QCOMPARE(tela.f->txtNome->text(), QString());
    QVERIFY(tela.f->TxtCliente->hasFocus());
    // The lookup button: the chosen member, CodAluno kept.
    t.nav->onOpen["PesquisaAluno"] = [&] {
        t.ctx.st.CodAluno = "000002";
        return 1;
    };
    clica(tela.f->CmdCliente);
    QCOMPARE(tela.f->txtNome->text(), QString("Bruno Reis"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
    QVERIFY(tela.f->TxtBanco->hasFocus());
    // Enter in the empty name: the lookup, CodAluno emptied after it.
    escreve(tela.f->TxtCliente, QString());
    foca(tela.f->txtNome);
    enter(tela.f->txtNome);
    QCOMPARE(tela.f->TxtCliente->text(), QString("000002"));
    QCOMPARE(tela.f->txtNome->text(), QString("Bruno Reis"));
    QCOMPARE(t.ctx.st.CodAluno, QString());
}

void TstFrmCadastroCheque::clienteDeMesmoNome()
{
    Contexto t;
    Tela tela(t);
    // The lookup chose the second of two members named alike: leaving keeps it.
    t.nav->onOpen["PesquisaAluno"] = [&] {
        t.ctx.st.CodAluno = "000003";
        return 1;
    };
    clica(tela.f->CmdCliente);
    foca(tela.f->txtNome);
    foca(tela.f->TxtBanco);
    QCOMPARE(tela.f->TxtCliente->text(), QString("000003"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000003"));
    // The name typed by hand into empty boxes gives the first in name order.
    escreve(tela.f->TxtCliente, QString());
    foca(tela.f->txtNome);
    QTest::keyClicks(tela.f->txtNome, "Ana Lima");
    foca(tela.f->TxtBanco);
    QCOMPARE(tela.f->TxtCliente->text(), QString("000001"));
}

void TstFrmCadastroCheque::completaNome()
{
    Contexto t;
    poe(t, "Clientes", Row{{"Codigo", "000009"}, {"Nome", "JOSÉ DA SILVA"}});
    Tela tela(t);
    foca(tela.f->txtNome);
    digita(tela.f->txtNome, "jos");
    QCOMPARE(tela.f->txtNome->text(), QString("José Da Silva"));
    QCOMPARE(tela.f->txtNome->selectedText(), QString("é Da Silva"));
    // Backspace takes the selection away without a new completion.
    QTest::keyClick(tela.f->txtNome, Qt::Key_Backspace);
    QCOMPARE(tela.f->txtNome->text(), QString("Jos"));
    // A completed name no member bears empties both boxes on leaving.
    digita(tela.f->txtNome, "é");
    QCOMPARE(tela.f->txtNome->text(), QString("José Da Silva"));
    foca(tela.f->TxtCliente);
    QCOMPARE(tela.f->txtNome->text(), QString());
    QCOMPARE(tela.f->TxtCliente->text(), QString());
    // Text without a customer is proper-cased while typed at the end.
    foca(tela.f->txtNome);
    digita(tela.f->txtNome, "ana l");
    QCOMPARE(tela.f->txtNome->text(), QString("Ana L"));
}

void TstFrmCadastroCheque::bancoEAgenciaNaoCadastrados()
{
    Contexto t;
    Tela tela(t);
    tela.tecla(tela.f->TxtCliente, "1");
    // A bank not registered: No empties the box.
    t.msgs->answer(Resp::No);
    tela.tecla(tela.f->TxtBanco, "237");
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Este banco não está cadastro. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(tela.f->TxtBanco->text(), QString());
    QVERIFY(tela.f->TxtBanco->hasFocus());
    // Yes: the bank register, the bank it stored taken.
    t.nav->onOpen["FrmBanco"] = [&] {
        poeBanco(t, "237", "BRADESCO");
        t.ctx.st.CodBanco = "237";
        return 1;
    };
    t.msgs->answer(Resp::Yes);
    tela.tecla(tela.f->TxtBanco, "237");
    QCOMPARE(tela.f->TxtBanco->text(), QString("237"));
    QCOMPARE(tela.f->LblDescBanco->text(), QString("BRADESCO"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QVERIFY(tela.f->TxtAgencia->hasFocus());
    // An agency not registered: Yes opens the agency register with the bank.
    QString bancoDado;
    t.nav->onOpen["FrmAgencia"] = [&] {
        bancoDado = t.ctx.st.CodBanco;
        poeAgencia(t, "237", "0055", "Sul");
        t.ctx.st.CodAgencia = "0055";
        return 1;
    };
    t.msgs->answer(Resp::Yes);
    tela.tecla(tela.f->TxtAgencia, "0055");
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Esta agência não está cadastra. Deseja cadastrar?"));
    QCOMPARE(bancoDado, QString("237"));
    QCOMPARE(tela.f->TxtAgencia->text(), QString("0055"));
    QCOMPARE(tela.f->LblDescAgencia->text(), QString("Sul"));
    QCOMPARE(t.ctx.st.CodAgencia, QString());
    QVERIFY(tela.f->TxtConta->hasFocus());
    // A click in the bank box empties bank, agency and account.
    tela.tecla(tela.f->TxtConta, "1");
    clicaNaCaixa(tela.f->TxtBanco);
    QCOMPARE(tela.f->TxtBanco->text(), QString());
    QCOMPARE(tela.f->TxtAgencia->text(), QString());
    QCOMPARE(tela.f->TxtConta->text(), QString());
}

// With the real message box: "Não" to registering an unknown bank or agency, however
// it is given, leaves the focus in the box that asked, and the keys typed next land
// in it.
void TstFrmCadastroCheque::naoDevolveOFoco_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("como");
    QTest::addColumn<QString>("pergunta");
    const QString banco = "ATENÇÃO!!! Este banco não está cadastro. Deseja cadastrar?";
    const QString agencia = "ATENÇÃO!!! Esta agência não está cadastra. Deseja cadastrar?";
    for (const char *como : {"clique", "letra", "enter"}) {
        QTest::addRow("bank, %s", como) << "TxtBanco" << como << banco;
        QTest::addRow("agency, %s", como) << "TxtAgencia" << como << agencia;
    }
}

void TstFrmCadastroCheque::naoDevolveOFoco()
{
    QFETCH(QString, caixa);
    QFETCH(QString, como);
    QFETCH(QString, pergunta);
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    FrmCadastroCheque *f = tela.f.get();
    tela.tecla(f->TxtCliente, "1");
    QLineEdit *box = f->TxtBanco;
    if (caixa == "TxtAgencia") {
        tela.tecla(f->TxtBanco, "1");
        box = f->TxtAgencia;
    }
    QVERIFY(box->hasFocus());
    digitaNaJanela(f->windowHandle(), caixa == "TxtBanco" ? "237" : "9999");
    QCOMPARE(box->text(), caixa == "TxtBanco" ? QString("237") : QString("9999"));
    // The real box from here on.
    std::unique_ptr<MessageService> roteirizadas = std::exchange(t.ctx.messages, std::make_unique<GuiMessageService>());
    RespondeNao responde(como);
    QTest::keyClick(f->windowHandle(), Qt::Key_Return);
    QCoreApplication::processEvents();
    t.ctx.messages = std::move(roteirizadas);
    QCOMPARE(responde.pergunta, pergunta);
    QCOMPARE(box->text(), QString());
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    // Painted as the box that holds the focus.
    QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 128));
    // The keys typed next, as the window gets them, land in the box.
    digitaNaJanela(f->windowHandle(), caixa == "TxtBanco" ? "1" : "1234");
    QCOMPARE(box->text(), caixa == "TxtBanco" ? QString("1") : QString("1234"));
}

void TstFrmCadastroCheque::pesquisaDeCheque_data()
{
    QTest::addColumn<bool>("botao");
    QTest::addColumn<QString>("baixado");
    QTest::addColumn<QString>("estados");
    QTest::newRow("botão, aberto") << true << "N" << "0111";
    QTest::newRow("botão, baixado") << true << "S" << "0001";
    QTest::newRow("enter, aberto") << false << "N" << "0111";
    QTest::newRow("enter, baixado") << false << "S" << "0001";
    QTest::newRow("enter, nada escolhido") << false << "" << "0001";
}

void TstFrmCadastroCheque::pesquisaDeCheque()
{
    QFETCH(bool, botao);
    QFETCH(QString, baixado);
    QFETCH(QString, estados);
    Contexto t;
    poeCheque(t, cheque("10"), baixado.isEmpty() ? "N" : baixado, QDate(2024, 3, 1));
    Tela tela(t);
    tela.conta();
    if (baixado == "S")
        t.msgs->answer(Resp::Ok);
    const QStringList recebido = tela.pesquisaCheque(botao, baixado.isEmpty() ? QString() : "10");
    QCOMPARE(recebido, QStringList({"001", "1234", "5678-9"}));
    QCOMPARE(t.ctx.st.NumCheque, QString());
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(tela.estados(), estados);
    if (baixado == "S")
        QCOMPARE(t.msgs->lastText(), kBaixado);
    if (baixado.isEmpty())
        QVERIFY(tela.f->TxtCheque->hasFocus()); // the value box's guard sends it back
    else
        QCOMPARE(tela.f->TxtCheque->text(), QString("10"));
}

void TstFrmCadastroCheque::guardasDeEntrada()
{
    Contexto t;
    Tela tela(t);
    foca(tela.f->TxtBanco);
    QVERIFY(tela.f->txtNome->hasFocus());
    tela.tecla(tela.f->TxtCliente, "1");
    foca(tela.f->TxtConta);
    QVERIFY(tela.f->TxtAgencia->hasFocus() || tela.f->TxtBanco->hasFocus());
    tela.tecla(tela.f->TxtBanco, "1");
    tela.tecla(tela.f->TxtAgencia, "1234");
    tela.tecla(tela.f->TxtConta, "1");
    tela.tecla(tela.f->TxtCheque, "7");
    tela.tecla(tela.f->TxtValor, "0");
    foca(tela.f->TxtVencimento);
    QVERIFY(tela.f->TxtValor->hasFocus());
    foca(tela.f->TxtObservacao);
    QVERIFY(tela.f->TxtValor->hasFocus());
    tela.tecla(tela.f->TxtValor, "5");
    foca(tela.f->TxtObservacao);
    QVERIFY(tela.f->TxtObservacao->hasFocus());
    // A leading blank is not taken; the note is proper-cased.
    digita(tela.f->TxtObservacao, " cheque pre");
    QCOMPARE(tela.f->TxtObservacao->text(), QString("Cheque Pre"));
}

void TstFrmCadastroCheque::botoesSoMovemOFoco()
{
    Contexto t;
    Tela tela(t);
    // Each button only moves the focus while the box before it is empty.
    clica(tela.f->CmdPesquisa3);
    QVERIFY(tela.f->txtNome->hasFocus());
    tela.tecla(tela.f->TxtCliente, "1");
    clica(tela.f->CmdPesquisa4);
    QVERIFY(tela.f->TxtBanco->hasFocus());
    tela.tecla(tela.f->TxtBanco, "1");
    tela.tecla(tela.f->TxtAgencia, "1234");
    clica(tela.f->CmdCheque);
    QVERIFY(tela.f->TxtConta->hasFocus());
    tela.tecla(tela.f->TxtConta, "1");
    tela.tecla(tela.f->TxtCheque, "8");
    clica(tela.f->CmdCalendario2);
    QVERIFY(tela.f->TxtValor->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    // The bank and agency buttons leave CodBanco empty and CodAgencia with the agency.
    t.nav->onOpen["PesquisaBanco"] = [&] {
        t.ctx.st.CodBanco = "1";
        return 1;
    };
    t.nav->onOpen["PesquisaAgencia"] = [&] {
        t.ctx.st.CodAgencia = "1234";
        return 1;
    };
    clica(tela.f->CmdPesquisa3);
    QCOMPARE(tela.f->TxtBanco->text(), QString("001"));
    QCOMPARE(tela.f->LblDescBanco->text(), QString("BB"));
    QCOMPARE(tela.f->TxtConta->text(), QString());
    clica(tela.f->CmdPesquisa4);
    QCOMPARE(tela.f->LblDescAgencia->text(), QString("Centro"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(t.ctx.st.CodAgencia, QString("1234"));
    QVERIFY(tela.f->TxtConta->hasFocus());
    // The calendar button with an amount: the date picked, on to the note.
    tela.tecla(tela.f->TxtConta, "1");
    tela.tecla(tela.f->TxtCheque, "8");
    tela.tecla(tela.f->TxtValor, "5");
    t.nav->onOpen["FrmCalen"] = [&] {
        t.ctx.st.DataCalendario = "20/03/2024";
        return 1;
    };
    clica(tela.f->CmdCalendario2);
    QCOMPARE(tela.f->TxtVencimento->texto(), QString("20/03/2024"));
    QVERIFY(tela.f->TxtObservacao->hasFocus());
}

void TstFrmCadastroCheque::dicas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("dica");
    QTest::newRow("form") << "FrmCadastroCheque" << false << "Tela para cadastramento de cheques.";
    QTest::newRow("nome") << "txtNome" << false
                          << "Digite aqui o nome Nome do cliente ou Pressione <Enter> p/ consultar.";
    QTest::newRow("cheque") << "TxtCheque" << false << "Digite aqui o nº do cheque ou Pressione <Enter> p/ pesquisar.";
    QTest::newRow("cpf") << "Label23" << false << "Digite aqui o CPF do emitente.";
    QTest::newRow("cnpj") << "Label23" << true << "Digite aqui o CNPJ do emitente.";
    QTest::newRow("vencimento") << "Label29" << false
                                << "Digite aqui a data de vencimento do cheque ou Pressione <F2> p/ calendário.";
    QTest::newRow("baixa") << "Label6" << false << "Data em que foi efetuada a baixa do cheque no sistema.";
    QTest::newRow("pesquisa de cheque") << "CmdCheque" << false
                                        << "Abre uma janela de consulta de cheques deste emitente cadastrados.";
    QTest::newRow("fechar") << "cmdFechar" << false << "Fecha a janela atual.";
}

void TstFrmCadastroCheque::dicas()
{
    QFETCH(QString, controle);
    QFETCH(bool, cnpj);
    QFETCH(QString, dica);
    Contexto t;
    Tela tela(t);
    if (cnpj)
        tela.f->OptCnpj->click();
    QWidget *w = controle == "FrmCadastroCheque" ? static_cast<QWidget *>(tela.f.get())
                                                 : tela.f->findChild<QWidget *>(controle);
    QVERIFY(w);
    // From elsewhere first: a move to where the pointer already is sends nothing.
    QTest::mouseMove(tela.f.get(), QPoint(1, 1));
    // The rim labels are hinted where no box covers them: at their left end.
    QTest::mouseMove(w, controle == "FrmCadastroCheque" ? QPoint(5, 5) : QPoint(2, w->height() / 2));
    QCOMPARE(tela.f->mensagem()->text(), dica);
}

void TstFrmCadastroCheque::tabelaQueNaoAbre_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("cheques") << "FrmCadastroCheque" << "ChequeC";
    QTest::newRow("locais") << "FrmLocal" << "LocalEC";
}

// A table that cannot be opened is tried a bounded number of times; then the form
// says why and closes.
void TstFrmCadastroCheque::tabelaQueNaoAbre()
{
    QFETCH(QString, form);
    QFETCH(QString, tabela);
    TestContext t;
    QSqlQuery q(t.db().handle());
    QVERIFY2(q.exec("DROP TABLE " + tabela), qPrintable(q.lastError().text()));
    t.msgs->lenient = true;
    const FormFactory *fab = FormRegistry::instance().find(form);
    QVERIFY(fab);
    std::unique_ptr<RegisterForm> f(qobject_cast<RegisterForm *>((*fab)(t.ctx, nullptr)));
    QVERIFY(f);
    QVERIFY(!f->carregou());
    QVERIFY(t.msgs->shown.size() >= 2);
    QVERIFY(t.msgs->shown.size() <= 4);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Não foi possível abrir alguma tabela"));
}

void TstFrmCadastroCheque::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A cheque whose save was cut at its COMMIT is stored once, and the next cheque is
// never lost: the screen held, naming it (number, client and amount), until the
// server tells; then the one on screen is stored as any other.
void TstFrmCadastroCheque::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    CasoDoCorte c;
    c.digitaA = [&] { tela.novo("10"); };
    c.digitaB = [&] {
        // The whole cheque typed, over A as tried or over what the form kept after
        // storing it (client, bank and agency), without Limpa.
        tela.novo("11");
        tela.tecla(tela.f->TxtValor, "200");
    };
    c.grava = [&] { clica(tela.f->CmdGravar); };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("ChequeC").rows("cheque3").value)
            out << r.text("cheque") + ' ' + r.text("cliente") + ' ' + r.money("valor").format();
        out.sort();
        return out;
    };
    c.nomeA = "cheque 10, Ana Lima, 150,50";
    c.soA = {"10 Ana Lima 150,50"};
    c.soB = {"11 Ana Lima 200,00"};
    c.ambos = {"10 Ana Lima 150,50", "11 Ana Lima 200,00"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela.f->TxtCheque->text(), QString());
}

void TstFrmCadastroCheque::corteEChequeAchado_data()
{
    linhasDoCorteNoCommit();
}

// A cheque's save cut at its COMMIT, the server back for the hold's first question;
// then the clerk brings a stored cheque to the screen by its number, without Limpa:
// it is found, nothing more is said of the earlier cheque (its outcome was told as
// the save's own), and nothing is left pending for the next save.
void TstFrmCadastroCheque::corteEChequeAchado()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    poeCheque(t, cheque("12"));
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    tela.novo("10");
    auto *segura = new SeguraDeTeste;
    t.ctx.aguardaGravacao.reset(segura);
    segura->aCadaPergunta = [&](int n) {
        if (n == 1)
            relay.recusaDepoisDe(0);
    };
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    t.msgs->clear();
    if (!feita)
        t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QVERIFY(relay.cortou());
    const QString nomeA = "cheque 10, Ana Lima, 150,50";
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains(nomeA), qPrintable(segura->mensagens.first()));
    QCOMPARE(segura->perguntas, 1);
    if (feita) {
        // Stored: as after any save, the account and the cheque emptied.
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagensDe(t)));
        QCOMPARE(tela.f->TxtCheque->text(), QString());
        QCOMPARE(tela.f->TxtConta->text(), QString());
        tela.tecla(tela.f->TxtConta, "5678-9");
    } else {
        // Not stored: the form's failure says so, the cheque stays as tried.
        QCOMPARE(t.msgs->shown.size(), 1);
        QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(mensagensDe(t)));
        QCOMPARE(tela.f->TxtCheque->text(), QString("10"));
    }
    t.msgs->clear();
    tela.tecla(tela.f->TxtCheque, "12");
    QCoreApplication::processEvents();
    QVERIFY(tela.f->chequeAchado());
    QCOMPARE(tela.estados(), QString("0111"));
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagensDe(t)));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(!temGravacaoIncerta(tela.f.get()));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(segura->mensagens.size(), 1);
    QStringList guardados;
    for (const Row &r : direta->table("ChequeC").rows("cheque3").value)
        guardados << r.text("cheque");
    guardados.sort();
    QCOMPARE(guardados, feita ? QStringList({"10", "12"}) : QStringList({"12"}));
}

void TstFrmCadastroCheque::corteNaAlteracaoEExclusao_data()
{
    linhasDaAlteracaoEExclusao();
}

// An alteration or a deletion of a cheque cut at its COMMIT is done once, and the
// next cheque's is never lost: the screen held, naming it (number, client and
// amount), with the cheque on it, until the server tells; done, the form empties
// itself as after any; not done, the form's failure says so.
void TstFrmCadastroCheque::corteNaAlteracaoEExclusao()
{
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    poeCheque(t, cheque("10"));
    poeCheque(t, cheque("11"));
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    // The cheque of that number found; for an alteration, its amount changed.
    const auto acha = [&](const QString &numero, bool conta, const QString &valor) {
        if (conta)
            tela.conta();
        tela.tecla(tela.f->TxtCheque, numero);
        QVERIFY(tela.f->chequeAchado());
        QCOMPARE(tela.estados(), QString("0111"));
        if (!exclui)
            tela.tecla(tela.f->TxtValor, valor);
    };
    CasoDoCorte c;
    c.digitaA = [&] { acha("10", true, "200"); };
    // Over A not done, only the number is typed again; the form empties itself (the
    // account too) after the operation.
    c.digitaB = [&] {
        const bool sobreA = c.sobreA;
        if (Depois(depois) == Depois::OutroPorCima) {
            QCOMPARE(c.naTela(), sobreA);
            if (!sobreA)
                QCOMPARE(tela.f->TxtConta->text(), QString());
        }
        acha("11", !sobreA, "300");
    };
    c.grava = [&] {
        QAbstractButton *botao = exclui ? tela.f->CmdExcluir : tela.f->CmdAlterar;
        if (exclui && botao->isEnabled())
            t.msgs->answers.prepend(Resp::Yes); // the deletion's question
        clica(botao);
    };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    // The cheques the operation shows done on: deleted, or holding another amount.
    c.linhas = [&] {
        QMap<QString, Money> guardados;
        for (const Row &r : direta->table("ChequeC").rows("cheque3").value)
            guardados[r.text("cheque")] = r.money("valor");
        QStringList out;
        for (const QString &n : {QString("10"), QString("11")})
            if (exclui ? !guardados.contains(n) : guardados.value(n) != Money::fromCents(15050))
                out << (exclui ? n : n + ' ' + guardados.value(n).format());
        return out;
    };
    c.nomeA = exclui ? "cheque 10, Ana Lima, 150,50" : "cheque 10, Ana Lima, 200,00";
    c.soA = {exclui ? "10" : "10 200,00"};
    c.soB = {exclui ? "11" : "11 300,00"};
    c.ambos = c.soA + c.soB;
    c.tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao;
    c.naTela = [&] {
        return tela.f->TxtCheque->text() == "10"
            && tela.f->TxtValor->text() == (exclui ? "150,50" : "200,00") && tela.estados() == "0111";
    };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen as after it.
    QCOMPARE(tela.f->TxtCheque->text(), QString());
    QCOMPARE(tela.estados(), QString("0001"));
}

QTEST_MAIN(TstFrmCadastroCheque)
#include "tst_frmcadastrocheque.moc"
