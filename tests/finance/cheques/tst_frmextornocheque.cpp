// The reversal of a cheque settlement on screen: the key boxes with their lookups
// and register offers, the issuer of the account, the search with its state test,
// the reversal of the cheque the last search found (and only while the key boxes
// stay as they were), its re-check of the stored state, and the cheque lookup.
#include "ChequeFixture.h"
#include "TelaChaveFixture.h"
#include "support/CorteEOutroRegistro.h"
#include "support/FormDriver.h"
#include "finance/cheques/FrmExtornoCheque.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;
namespace ch = kelmo::cheques;

namespace {

const QString kNaoBaixado = "ATENÇÃO!!! Este cheque ainda não foi baixado.";
const QString kNaoCadastrado = "ATENÇÃO!!! Cheque não cadastrado.";
const QString kPergunta = "ATENÇÃO!!! Deseja realmente extornar a baixa deste cheque?";
const QString kApagado = "Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!";

struct Contexto : TestContext {
    Contexto()
    {
        poeBanco(*this, "001", "BB");
        poeAgencia(*this, "001", "1234", "Centro");
    }
};

struct Tela : TelaChave<FrmExtornoCheque> {
    explicit Tela(TestContext &t) : TelaChave(t, "FrmExtornoCheque") {}
    void conta(const QString &agencia = "1234", const QString &conta = "5678-9")
    {
        tecla(f->TxtBanco, "1");
        tecla(f->TxtAgencia, agencia);
        tecla(f->TxtConta, conta);
    }
    // Account and number by Enter; `respostas` answers the messages the search shows.
    void procura(const QString &numero)
    {
        conta();
        tecla(f->TxtCheque, numero);
    }
    QString botoes() const
    {
        return QString(f->CmdExtorna->isEnabled() ? "1" : "0") + (f->CmdLimpar->isEnabled() ? "1" : "0");
    }
};

QString estado(TestContext &t, const QString &numero)
{
    auto r = guardado(t, numero);
    return r ? r->text("baixado") + "|" + r->text("Pagamento") + "|" + r->text("Destino") + "|" + r->text("BaixaCP")
             : QString("excluído");
}

qint64 poeChequeBaixado(TestContext &t, const QString &numero, const QString &destino = "Caixa",
                  const QString &baixaCP = QString())
{
    auto c = cheque(numero);
    c.observacao = "Obs " + numero;
    const qint64 id = poeCheque(t, c, "S", QDate(2024, 3, 1));
    t.db().table("ChequeC").update(id, Row{{"Destino", destino}, {"BaixaCP", baixaCP}});
    return id;
}

} // namespace

class TstFrmExtornoCheque : public QObject {
    Q_OBJECT
private slots:
    void abertura();
    void procura_data();
    void procura();
    void extorna_data();
    void extorna();
    void extornoCortadoNoCommit_data();
    void extornoCortadoNoCommit();
    void chaveMudadaDesligaOExtorno_data();
    void chaveMudadaDesligaOExtorno();
    void emitenteNaoMudaOAchado();
    void reconfereAoGravar_data();
    void reconfereAoGravar();
    void naoSobraCampoDoChequeAnterior();
    void pesquisaDeCheque_data();
    void pesquisaDeCheque();
    void bancoEAgencia();
    void dicas_data();
    void dicas();
    void tabelaQueNaoAbre();
};

void TstFrmExtornoCheque::abertura()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.f->windowTitle(), QString("Extorno de Cheques"));
    QCOMPARE(tela.botoes(), QString("01"));
    QCOMPARE(tela.f->TxtBaixado->text(), QString("N"));
    QVERIFY(!tela.f->TxtValor->isEnabled());
    QVERIFY(!tela.f->OptCnpj->isEnabled());
    QCOMPARE(tela.f->TxtCnpj->texto(), ch::CpfVazio);
    QVERIFY(tela.f->TxtBanco->hasFocus());
}

void TstFrmExtornoCheque::procura_data()
{
    QTest::addColumn<QString>("baixado"); // "" for no cheque
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("botoes");
    QTest::addColumn<QString>("foco");
    QTest::newRow("não cadastrado") << "" << kNaoCadastrado << "01" << "TxtCheque";
    QTest::newRow("aberto") << "N" << kNaoBaixado << "01" << "CmdLimpar";
    QTest::newRow("baixado") << "S" << "" << "11" << "CmdExtorna";
    QTest::newRow("minúscula") << "s" << "" << "01" << "TxtCheque";
}

void TstFrmExtornoCheque::procura()
{
    QFETCH(QString, baixado);
    QFETCH(QString, mensagem);
    QFETCH(QString, botoes);
    QFETCH(QString, foco);
    Contexto t;
    if (!baixado.isEmpty())
        poeCheque(t, cheque("10"), baixado, QDate(2024, 3, 1));
    Tela tela(t);
    if (!mensagem.isEmpty())
        t.msgs->answer(Resp::Ok);
    tela.procura("10");
    QCOMPARE(t.msgs->lastText(), mensagem);
    if (!mensagem.isEmpty())
        QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(tela.botoes(), botoes);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    if (baixado.isEmpty()) {
        QCOMPARE(tela.f->TxtCheque->text(), QString());
        return;
    }
    QCOMPARE(tela.f->TxtCliente->text(), QString("000001"));
    QCOMPARE(tela.f->TxtNome->text(), QString("Ana Lima"));
    QCOMPARE(tela.f->TxtValor->text(), QString("150,5"));
    QCOMPARE(tela.f->TxtVencimento->texto(), QString("10/02/2024"));
    QCOMPARE(tela.f->TxtProcessamento->texto(), QString("10/01/2024"));
    QCOMPARE(tela.f->TxtObservacao->text(), QString("Primeiro"));
    QCOMPARE(tela.f->TxtBaixado->text(), baixado);
    QCOMPARE(tela.f->TxtDataBaixa->texto(), baixado == "S" ? QString("01/03/2024") : QString("__/__/____"));
    QCOMPARE(tela.f->chequeAchado().has_value(), baixado == "S");
}

void TstFrmExtornoCheque::extorna_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("baixaCP");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("fica");
    QTest::newRow("baixado num local") << "Caixa" << "" << int(Resp::Yes) << "N|||";
    // Spent by a payment: reversed alike, its payment reference emptied.
    QTest::newRow("gasto num pagamento") << "Pagamento Acme" << "000007" << int(Resp::Yes) << "N|||";
    QTest::newRow("respondido não") << "Caixa" << "" << int(Resp::No) << "S|01/03/2024|Caixa|";
}

void TstFrmExtornoCheque::extorna()
{
    QFETCH(QString, destino);
    QFETCH(QString, baixaCP);
    QFETCH(int, resposta);
    QFETCH(QString, fica);
    Contexto t;
    poeChequeBaixado(t, "10", destino, baixaCP);
    poeChequeBaixado(t, "11");
    Tela tela(t);
    tela.procura("10");
    QCOMPARE(tela.f->TxtDestino->text(), destino);
    t.msgs->answer(resposta);
    clica(tela.f->CmdExtorna);
    QCOMPARE(t.msgs->lastText(), kPergunta);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(estado(t, "10"), fica);
    QCOMPARE(estado(t, "11"), QString("S|01/03/2024|Caixa|"));
    // Cleared whatever the answer.
    QCOMPARE(tela.botoes(), QString("01"));
    QCOMPARE(tela.f->TxtBanco->text(), QString());
    QCOMPARE(tela.f->TxtCliente->text(), QString());
    QCOMPARE(tela.f->TxtEmitente->text(), QString());
    QVERIFY(tela.f->TxtBanco->hasFocus());
    // Found again after the reversal: not settled.
    if (resposta == Resp::Yes) {
        t.msgs->answer(Resp::Ok);
        tela.procura("10");
        QCOMPARE(t.msgs->lastText(), kNaoBaixado);
    }
}

void TstFrmExtornoCheque::extornoCortadoNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A reversal cut at its COMMIT is done once and never costs the next one: the screen
// is held, naming it (its cheque and amount), until the server tells; then the form
// empties itself, as after any reversal, done or failed, and the next reversal is
// done as any other.
void TstFrmExtornoCheque::extornoCortadoNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    poeChequeBaixado(t, "10");
    poeChequeBaixado(t, "11");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    CasoDoCorte c;
    c.digitaA = [&] { tela.procura("10"); };
    // The form empties itself (the account too) after a reversal, done or failed, so
    // cheque 11 is sought whole, with Limpa or without.
    c.digitaB = [&] {
        if (Depois(depois) == Depois::OutroPorCima) {
            QCOMPARE(tela.f->TxtConta->text(), QString());
            QCOMPARE(tela.f->TxtCheque->text(), QString());
            QCOMPARE(tela.botoes(), QString("01"));
        }
        tela.procura("11");
    };
    // "Deseja realmente extornar…" is asked first, whatever else is answered.
    c.grava = [&] {
        t.msgs->answers.prepend(Resp::Yes);
        clica(tela.f->CmdExtorna);
    };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->select("SELECT cheque FROM ChequeC WHERE baixado = 'N' ORDER BY cheque").value)
            out << r.text("cheque");
        return out;
    };
    c.nomeA = "estorno da baixa do cheque 10, 150,50";
    c.soA = {"10"};
    c.soB = {"11"};
    c.ambos = {"10", "11"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela.botoes(), QString("01"));
    QCOMPARE(tela.f->TxtCheque->text(), QString());
}

void TstFrmExtornoCheque::chaveMudadaDesligaOExtorno_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::newRow("banco") << "TxtBanco";
    QTest::newRow("agência") << "TxtAgencia";
    QTest::newRow("conta") << "TxtConta";
    QTest::newRow("cheque") << "TxtCheque";
}

void TstFrmExtornoCheque::chaveMudadaDesligaOExtorno()
{
    QFETCH(QString, caixa);
    Contexto t;
    poeChequeBaixado(t, "10");
    Tela tela(t);
    tela.procura("10");
    QCOMPARE(tela.botoes(), QString("11"));
    auto *box = tela.f->findChild<QLineEdit *>(caixa);
    foca(box);
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(tela.botoes(), QString("01"));
    QVERIFY(!tela.f->chequeAchado());
    tela.f->CmdExtorna->click(); // even if it were clicked, nothing is asked or written
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(estado(t, "10"), QString("S|01/03/2024|Caixa|"));
}

// The issuer search after a cheque was found leaves it the one the reversal writes.
void TstFrmExtornoCheque::emitenteNaoMudaOAchado()
{
    Contexto t;
    auto c = cheque("9", "Carlos Prado");
    c.cgc = true;
    c.cpf = false;
    c.cgccpf = "11.222.333/0001-81";
    poeCheque(t, c);
    poeChequeBaixado(t, "10");
    Tela tela(t);
    tela.procura("10");
    QCOMPARE(tela.f->TxtEmitente->text(), QString("Carlos Prado"));
    QVERIFY(tela.f->OptCnpj->isChecked());
    QCOMPARE(tela.f->TxtCnpj->texto(), QString("11.222.333/0001-81"));
    enter(tela.f->TxtConta);
    QCOMPARE(tela.botoes(), QString("11"));
    t.msgs->answer(Resp::Yes);
    clica(tela.f->CmdExtorna);
    QCOMPARE(estado(t, "10"), QString("N|||"));
    QCOMPARE(tela.f->TxtCnpj->texto(), ch::CpfVazio);
}

void TstFrmExtornoCheque::reconfereAoGravar_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("fica");
    QTest::newRow("extornado em outra estação") << "extorna" << kNaoBaixado << "N|||";
    QTest::newRow("excluído") << "exclui" << kApagado << "excluído";
}

void TstFrmExtornoCheque::reconfereAoGravar()
{
    QFETCH(QString, antes);
    QFETCH(QString, mensagem);
    QFETCH(QString, fica);
    Contexto t;
    const qint64 id = poeChequeBaixado(t, "10");
    Tela tela(t);
    tela.procura("10");
    if (antes == "extorna")
        QVERIFY(t.db().table("ChequeC").update(id, Row{{"baixado", "N"}, {"Pagamento", Value()}, {"Destino", ""}}).ok());
    else
        QVERIFY(t.db().table("ChequeC").remove(id).ok());
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(tela.f->CmdExtorna);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastText(), mensagem);
    QCOMPARE(estado(t, "10"), fica);
    QCOMPARE(tela.botoes(), QString("01"));
}

// A cheque shown after another keeps nothing of the first, its settlement date included.
void TstFrmExtornoCheque::naoSobraCampoDoChequeAnterior()
{
    Contexto t;
    poeChequeBaixado(t, "10");
    auto c = cheque("11");
    c.observacao.clear();
    c.codigocliente.clear();
    c.cliente.clear();
    poeCheque(t, c);
    Tela tela(t);
    tela.procura("10");
    QCOMPARE(tela.f->TxtDataBaixa->texto(), QString("01/03/2024"));
    t.msgs->answer(Resp::Ok);
    escreve(tela.f->TxtCheque, "11");
    enter(tela.f->TxtCheque);
    QCOMPARE(t.msgs->lastText(), kNaoBaixado);
    QCOMPARE(tela.f->TxtDataBaixa->texto(), QString("__/__/____"));
    QCOMPARE(tela.f->TxtObservacao->text(), QString());
    QCOMPARE(tela.f->TxtCliente->text(), QString());
    QCOMPARE(tela.f->TxtDestino->text(), QString());
    QCOMPARE(tela.f->TxtBaixado->text(), QString("N"));
}

void TstFrmExtornoCheque::pesquisaDeCheque_data()
{
    QTest::addColumn<bool>("botao");
    QTest::addColumn<QString>("baixado"); // "" for nothing chosen
    QTest::addColumn<QString>("botoes");
    QTest::newRow("botão, baixado") << true << "S" << "11";
    QTest::newRow("botão, aberto") << true << "N" << "01";
    QTest::newRow("enter, baixado") << false << "S" << "11";
    QTest::newRow("enter, aberto") << false << "N" << "01";
    QTest::newRow("botão, nada escolhido") << true << "" << "01";
    QTest::newRow("enter, nada escolhido") << false << "" << "01";
}

// Both paths through the lookup end in the search with its state test.
void TstFrmExtornoCheque::pesquisaDeCheque()
{
    QFETCH(bool, botao);
    QFETCH(QString, baixado);
    QFETCH(QString, botoes);
    Contexto t;
    poeCheque(t, cheque("10"), baixado.isEmpty() ? "S" : baixado, QDate(2024, 3, 1));
    Tela tela(t);
    tela.conta();
    if (baixado == "N")
        t.msgs->answer(Resp::Ok);
    const QStringList recebido = tela.pesquisaCheque(botao, baixado.isEmpty() ? QString() : "10");
    QCOMPARE(recebido, QStringList({"001", "1234", "5678-9"}));
    QCOMPARE(t.ctx.st.NumCheque, QString());
    QCOMPARE(t.ctx.st.CodConta, QString());
    QCOMPARE(tela.botoes(), botoes);
    if (baixado == "N")
        QCOMPARE(t.msgs->lastText(), kNaoBaixado);
    else
        QVERIFY(t.msgs->shown.isEmpty());
    if (baixado.isEmpty())
        QVERIFY(tela.f->TxtCheque->hasFocus());
    else
        QCOMPARE(tela.f->TxtCheque->text(), QString("10"));
    // The button with no account only moves the focus there.
    if (botao) {
        escreve(tela.f->TxtConta, QString());
        clica(tela.f->CmdCheque);
        QVERIFY(tela.f->TxtConta->hasFocus());
        QCOMPARE(t.nav->opened.count("PesquisaChequeRecebido"), 1);
    }
}

void TstFrmExtornoCheque::bancoEAgencia()
{
    Contexto t;
    Tela tela(t);
    // "1" is sought as "001".
    tela.tecla(tela.f->TxtBanco, "1");
    QCOMPARE(tela.f->TxtBanco->text(), QString("001"));
    QCOMPARE(tela.f->LblDescBanco->text(), QString("BB"));
    QVERIFY(tela.f->TxtAgencia->hasFocus());
    tela.tecla(tela.f->TxtAgencia, "1234");
    tela.tecla(tela.f->TxtConta, "9");
    // A letter in the bank box empties bank, agency and account.
    foca(tela.f->TxtBanco);
    tela.f->TxtBanco->selectAll();
    QTest::keyClicks(tela.f->TxtBanco, "x");
    QCOMPARE(tela.f->TxtBanco->text(), QString());
    QCOMPARE(tela.f->TxtAgencia->text(), QString());
    QCOMPARE(tela.f->TxtConta->text(), QString());
    QCOMPARE(tela.f->LblDescAgencia->text(), QString());
    // Bank not registered: Yes opens the register and takes the bank it stored.
    t.nav->onOpen["FrmBanco"] = [&] {
        poeBanco(t, "237", "BRADESCO");
        t.ctx.st.CodBanco = "237";
        return 1;
    };
    t.msgs->answer(Resp::Yes);
    tela.tecla(tela.f->TxtBanco, "237");
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Este banco não está cadastro. Deseja cadastrar?"));
    QCOMPARE(tela.f->LblDescBanco->text(), QString("BRADESCO"));
    QVERIFY(tela.f->TxtAgencia->hasFocus());
    // An agency newly stored in its register comes into the agency box.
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
    QVERIFY(tela.f->TxtConta->hasFocus());
    // Guards: the agency wants a bank, the account an agency, the number an account.
    clica(tela.f->CmdLimpar);
    foca(tela.f->TxtCheque);
    QTRY_VERIFY(tela.f->TxtBanco->hasFocus());
    // The agency lookup button with no bank only moves the focus.
    clica(tela.f->CmdPesquisa4);
    QVERIFY(tela.f->TxtBanco->hasFocus());
    QVERIFY(!t.nav->opened.contains("PesquisaAgencia"));
}

void TstFrmExtornoCheque::dicas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("dica");
    QTest::newRow("form") << "FrmExtornoCheque" << "Tela para extorno da baixa de cheques.";
    QTest::newRow("banco") << "TxtBanco" << "Digite aqui o banco ou Pressione <Enter> p/ consultar.";
    QTest::newRow("cheque") << "TxtCheque" << "Digite aqui o nº do cheque ou Pressione <Enter> p/ pesquisar.";
    QTest::newRow("pesquisa de cheque") << "CmdCheque"
                                        << "Abre uma janela de consulta de cheques deste emitente cadastrados.";
    QTest::newRow("processamento") << "Label21" << "Data de processamento da movimentação.";
    QTest::newRow("baixa") << "Label6" << "Data em que foi efetuada a baixa do cheque no sistema.";
}

void TstFrmExtornoCheque::dicas()
{
    QFETCH(QString, controle);
    QFETCH(QString, dica);
    Contexto t;
    Tela tela(t);
    QWidget *w = controle == "FrmExtornoCheque" ? static_cast<QWidget *>(tela.f.get())
                                                : tela.f->findChild<QWidget *>(controle);
    QVERIFY(w);
    QTest::mouseMove(tela.f.get(), QPoint(1, 1));
    QTest::mouseMove(w, controle == "FrmExtornoCheque" ? QPoint(5, 5) : QPoint(2, w->height() / 2));
    QCOMPARE(tela.f->mensagem()->text(), dica);
}

void TstFrmExtornoCheque::tabelaQueNaoAbre()
{
    TestContext t;
    QVERIFY(t.db().exec("DROP TABLE ChequeC").ok());
    t.msgs->lenient = true;
    std::unique_ptr<QWidget> f((*FormRegistry::instance().find("FrmExtornoCheque"))(t.ctx, nullptr));
    auto *d = qobject_cast<QDialog *>(f.get());
    QVERIFY(d);
    d->show();
    QTRY_VERIFY(!d->isVisible());
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Não foi possível abrir alguma tabela"));
}

QTEST_MAIN(TstFrmExtornoCheque)
#include "tst_frmextornocheque.moc"
