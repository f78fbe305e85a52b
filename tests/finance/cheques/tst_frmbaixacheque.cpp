// The cheque settlement screen: its two lists and this workstation's choice,
// picking and removing, the settlement with the deposit offer and its re-check,
// clearing and closing, the selection mode for the payables (one opening), the
// settlement date box and the destination box with its type-ahead, lookup and
// "register it?" offer.
#include "ChequeFixture.h"
#include "support/Calendario.h"
#include "support/CorteEOutroRegistro.h"
#include "support/CorteNoCommit.h"
#include "support/FormDriver.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/FrmBaixaCheque.h"
#include "core/Inicializacao.h"
#include "core/TableGateway.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;
namespace ch = kelmo::cheques;

namespace {

const QString kJaSelecionado = "Atenção!!! Este registro já foi selecionado para baixa.";
const QString kPerguntaLimpar = "Atenção!!! Deseja limpar os cheques selecionados para baixa?";
const QString kDeposito = "Atenção!!! Deseja direcionar a baixa deste(s) cheque(s) para uma conta corrente?";
const QString kDataInvalida = "Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>";

// Records what a form opened through the navigator was handed.
class NavComPreset : public RecordingNavigator {
public:
    int showModal(const QString &form, const std::function<void(QWidget *)> &preset) override
    {
        if (form == "FrmBaixaDepC" && preset) {
            QWidget w;
            preset(&w);
            presets << w.property("Origem").toString() + "|" + w.property("Data").toString() + "|"
                    + (w.property("Valor").isValid() ? "valor" : "");
            origem << ctx->st.Origem;
        }
        return RecordingNavigator::showModal(form, preset);
    }
    QStringList presets, origem;
};

kelmo::cheques::Cheque chequeDe(const QString &numero, const QDate &venc, qint64 centavos)
{
    auto c = kelmo::test::cheques::cheque(numero);
    c.vencimento = venc;
    c.valor = Money::fromCents(centavos);
    return c;
}

// Three open cheques due on two dates, and a settled one.
void poeCheques(TestContext &t)
{
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 15050));
    poeCheque(t, chequeDe("2", QDate(2024, 2, 1), 7550));
    poeCheque(t, chequeDe("3", QDate(2024, 3, 1), 1000));
    poeCheque(t, chequeDe("4", QDate(2024, 2, 1), 100), "S", QDate(2024, 2, 2));
    poe(t, "LocalEC", Row{{"codigo", "001"}, {"descricao", "BANCO DO BRASIL"}});
    poe(t, "LocalEC", Row{{"codigo", "002"}, {"descricao", "Caixa"}});
}

QString estado(TestContext &t, const QString &numero)
{
    auto r = guardado(t, numero);
    return r ? r->text("baixado") + "|" + r->text("Pagamento") + "|" + r->text("Destino") : QString("excluído");
}

QStringList escolhidos(TestContext &t)
{
    QStringList out;
    for (const auto &k : ch::chequesSelecionados(t.ctx).value)
        out << k.cheque;
    return out;
}

// The numbers of the cheque lines of a list.
QStringList numeros(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (const auto k = ch::chaveDaLinha(l->item(i)->text()))
            out << k->cheque;
    return out;
}

int linhaDo(QListWidget *l, const QString &numero)
{
    for (int i = 0; i < l->count(); ++i)
        if (const auto k = ch::chaveDaLinha(l->item(i)->text()); k && k->cheque == numero)
            return i;
    return -1;
}

void enterNaLinha(QListWidget *l, int linha)
{
    l->setFocus();
    l->setCurrentRow(linha);
    QTest::keyClick(l, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Enter on the line of that cheque: picks it from the open list, removes it from the selection.
void enterNoCheque(QListWidget *l, const QString &numero)
{
    enterNaLinha(l, linhaDo(l, numero));
}

std::unique_ptr<FrmBaixaCheque> abreTela(TestContext &t)
{
    return abreForm<FrmBaixaCheque>(t, "FrmBaixaCheque");
}

// The screen opened on the cheques of poeCheques.
std::unique_ptr<FrmBaixaCheque> abreTelaComCheques(TestContext &t)
{
    poeCheques(t);
    return abreTela(t);
}

// A settlement date typed and the focus into the destination box.
void vaiAoDestino(FrmBaixaCheque *f)
{
    escreve(f->TxtDataBaixa, "01/04/2024");
    foca(f->TxtDestino);
}

// The answers to a Yes/No question, one row each.
void linhasSimNao()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("sim") << int(Resp::Yes);
    QTest::newRow("não") << int(Resp::No);
}

// Date and destination filled as the user does.
void preenche(FrmBaixaCheque *f, const QString &data, const QString &destino)
{
    foca(f->TxtDataBaixa);
    f->TxtDataBaixa->selectAll();
    QTest::keyClicks(f->TxtDataBaixa, data);
    enter(f->TxtDataBaixa);
    QVERIFY(f->TxtDestino->hasFocus());
    digita(f->TxtDestino, destino);
    enter(f->TxtDestino);
}

} // namespace

class TstFrmBaixaCheque : public QObject {
    Q_OBJECT
private slots:
    void cargaVazia();
    void cargaComSelecaoGuardada();
    void mostraOCliente();
    void escolheERetira();
    void listasSeguemAEscolha();
    void linhasQueNaoSaoCheques();
    void baixaComDeposito_data();
    void baixaComDeposito();
    void baixaRecusaCamposVazios();
    void baixaDeChequeMudado();
    void baixaCortadaNoCommit_data();
    void baixaCortadaNoCommit();
    void depositoDepoisDaSaida_data();
    void depositoDepoisDaSaida();
    void limpaPergunta_data();
    void limpaPergunta();
    void fechaPergunta_data();
    void fechaPergunta();
    void modoSelecaoUmaAbertura();
    void dataDaBaixa_data();
    void dataDaBaixa();
    void dataPeloCalendario();
    void destinoCompleta();
    void destinoForaDoCadastro();
    void destinoCadastrado_data();
    void destinoCadastrado();
    void dicas_data();
    void dicas();
    void tabelaQueNaoAbre();
};

void TstFrmBaixaCheque::cargaVazia()
{
    TestContext t;
    auto f = abreTela(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relação de Cheques em Aberto."));
    const QString zero = "TOTAL DE CHEQUES >> " + QString("0").rightJustified(10) + QString(42, ' ')
        + "TOTAL GERAL >>>>> " + QString("0,00").rightJustified(13);
    for (QListWidget *l : {f->LstDescricao, f->LstSelecionado}) {
        QCOMPARE(l->count(), 2);
        QCOMPARE(l->item(0)->text(), zero);
        QCOMPARE(l->item(1)->text(), QString(103, '='));
    }
    QVERIFY(!f->CmdBaixar->isEnabled());
    QVERIFY(f->CmdLimpar->isEnabled());
    QCOMPARE(f->CmdBaixar->text(), QString("&Baixar"));
    QCOMPARE(f->TxtDataBaixa->texto(), QString("__/__/____"));
    QVERIFY(f->LstDescricao->hasFocus());
}

// A choice kept on this workstation comes back; another workstation's never shows.
void TstFrmBaixaCheque::cargaComSelecaoGuardada()
{
    TestContext t;
    poeCheques(t);
    t.ctx.workstation = "OUTRA";
    QVERIFY(ch::escolhe(t.ctx, {"001", "1234", "5678-9", "3"}).ok());
    t.ctx.workstation = "ESTA";
    QVERIFY(ch::escolhe(t.ctx, {"001", "1234", "5678-9", "1"}).ok());
    auto f = abreTela(t);
    QVERIFY(f);
    QCOMPARE(numeros(f->LstSelecionado), QStringList{"1"});
    // The open list leaves out this workstation's choice, not another's.
    QCOMPARE(numeros(f->LstDescricao), (QStringList{"2", "3"}));
    QVERIFY(f->CmdBaixar->isEnabled());
    // The grand total line is selected.
    QCOMPARE(f->LstSelecionado->currentRow(), f->LstSelecionado->count() - 2);
}

void TstFrmBaixaCheque::mostraOCliente()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    // With Clientes empty the name stays empty.
    f->LstDescricao->setCurrentRow(linhaDo(f->LstDescricao, "2"));
    QCOMPARE(f->TxtCliente->text(), QString("000001"));
    QCOMPARE(f->TxtNome->text(), QString());
    QCOMPARE(f->TxtProcessamento->texto(), QString("10/01/2024"));
    QCOMPARE(t.ctx.st.NumCheque, QString("2"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("1234"));
    poe(t, "Clientes", Row{{"Codigo", "000001"}, {"Nome", "Ana Lima"}});
    f->LstDescricao->setCurrentRow(linhaDo(f->LstDescricao, "1"));
    QCOMPARE(f->TxtNome->text(), QString("Ana Lima"));
    // A header line empties them.
    f->LstDescricao->setCurrentRow(0);
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->TxtNome->text(), QString());
    QCOMPARE(f->TxtProcessamento->texto(), QString("__/__/____"));
}

void TstFrmBaixaCheque::escolheERetira()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    enterNoCheque(f->LstDescricao, "1");
    QCOMPARE(numeros(f->LstSelecionado), QStringList{"1"});
    QCOMPARE(numeros(f->LstDescricao), (QStringList{"2", "3"}));
    QVERIFY(f->CmdBaixar->isEnabled());
    // The selection list shows its amounts in the money format, as the list above.
    QVERIFY(f->LstSelecionado->item(linhaDo(f->LstSelecionado, "1"))->text().endsWith("       150,50"));
    // Double-clicking picks too.
    const int l3 = linhaDo(f->LstDescricao, "3");
    f->LstDescricao->setCurrentRow(l3);
    emit f->LstDescricao->itemDoubleClicked(f->LstDescricao->item(l3));
    QCOMPARE(numeros(f->LstSelecionado), (QStringList{"1", "3"}));
    QCOMPARE(escolhidos(t), (QStringList{"1", "3"}));
    QVERIFY(t.msgs->shown.isEmpty());

    // A redrawn list still leaves out what was chosen.
    f->ListaCheque();
    QCOMPARE(numeros(f->LstDescricao), QStringList{"2"});
    // Chosen meanwhile by this workstation from elsewhere, then picked from the
    // list still showing it: refused with the message, and the lists follow.
    QVERIFY(ch::escolhe(t.ctx, {"001", "1234", "5678-9", "2"}).ok());
    t.msgs->answer(Resp::Ok);
    enterNoCheque(f->LstDescricao, "2");
    QCOMPARE(t.msgs->lastText(), kJaSelecionado);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(numeros(f->LstDescricao), QStringList{});
    QCOMPARE(escolhidos(t), (QStringList{"2", "1", "3"}));
    enterNoCheque(f->LstSelecionado, "2");

    // Removed: both lists redrawn, the cheque back in the open list; removing the
    // last leaves nothing to settle.
    enterNoCheque(f->LstSelecionado, "1");
    QCOMPARE(numeros(f->LstSelecionado), QStringList{"3"});
    QCOMPARE(numeros(f->LstDescricao), (QStringList{"2", "1"}));
    enterNoCheque(f->LstSelecionado, "3");
    QCOMPARE(numeros(f->LstSelecionado), QStringList{});
    QVERIFY(!f->CmdBaixar->isEnabled());
    QCOMPARE(estado(t, "1"), QString("N||"));
}

// A cheque moved to the choice leaves the open list and its totals at once, and
// comes back to them when taken out; both lists show amounts in the money format.
void TstFrmBaixaCheque::listasSeguemAEscolha()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    const auto total = [](const QString &rotulo, int n, const QString &soma) {
        return "TOTAL DE CHEQUES >> " + QString::number(n).rightJustified(10) + QString(42, ' ') + rotulo
            + soma.rightJustified(13);
    };
    const auto linhas = [](QListWidget *l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    };
    const QString data = "TOTAL DA DATA >>> ", geral = "TOTAL GERAL >>>>> ";
    // 2 (75,50) on 01/02; 1 (150,50) and 3 (10,00) on 01/03.
    QVERIFY(linhas(f->LstDescricao).contains(total(data, 2, "160,50")));
    QVERIFY(linhas(f->LstDescricao).contains(total(geral, 3, "236,00")));
    enterNoCheque(f->LstDescricao, "1");
    const QStringList abertos = linhas(f->LstDescricao);
    QCOMPARE(numeros(f->LstDescricao), (QStringList{"2", "3"}));
    QVERIFY(abertos.contains(total(data, 1, "10,00")));
    QVERIFY(abertos.contains(total(geral, 2, "85,50")));
    QVERIFY(!abertos.contains(total(geral, 3, "236,00")));
    // No line left where the cheque stood: every line is a header, a cheque, a
    // total, a rule or the blank line after a header or before a total.
    for (int i = 0; i < abertos.size(); ++i)
        if (abertos[i].isEmpty())
            QVERIFY(abertos[i - 1].startsWith("****") || abertos[i + 1].startsWith("TOTAL"));
    const QStringList escolhidas = linhas(f->LstSelecionado);
    QCOMPARE(numeros(f->LstSelecionado), QStringList{"1"});
    QVERIFY(escolhidas.at(linhaDo(f->LstSelecionado, "1")).endsWith(QString("150,50").rightJustified(14)));
    QVERIFY(escolhidas.contains(total(data, 1, "150,50")));
    QVERIFY(escolhidas.contains(total(geral, 1, "150,50")));
    // The line after the one taken is the current one.
    QVERIFY(f->LstDescricao->currentRow() >= 0);

    // Taken out: back in the open list and its totals.
    enterNoCheque(f->LstSelecionado, "1");
    QCOMPARE(numeros(f->LstDescricao), (QStringList{"2", "1", "3"}));
    QVERIFY(linhas(f->LstDescricao).contains(total(geral, 3, "236,00")));
    QVERIFY(linhas(f->LstSelecionado).contains(total(geral, 0, "0,00")));
    // Amounts of a thousand and more carry the thousands point in both lists.
    poeCheque(t, chequeDe("5", QDate(2024, 4, 1), 123456));
    f->ListaCheque();
    enterNoCheque(f->LstDescricao, "5");
    QVERIFY(linhas(f->LstSelecionado).at(linhaDo(f->LstSelecionado, "5")).endsWith("     1.234,56"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmBaixaCheque::linhasQueNaoSaoCheques()
{
    TestContext t;
    poeCheques(t);
    QVERIFY(ch::escolhe(t.ctx, {"001", "1234", "5678-9", "1"}).ok());
    auto f = abreTela(t);
    QVERIFY(f);
    const QStringList antesAbertos = numeros(f->LstDescricao);
    for (QListWidget *l : {f->LstDescricao, f->LstSelecionado}) {
        for (int i = 0; i < l->count(); ++i) {
            if (ch::chaveDaLinha(l->item(i)->text()))
                continue;
            enterNaLinha(l, i);
        }
    }
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(numeros(f->LstDescricao), antesAbertos);
    QCOMPARE(escolhidos(t), QStringList{"1"});
}

void TstFrmBaixaCheque::baixaComDeposito_data()
{
    QTest::addColumn<bool>("deposita");
    QTest::newRow("sem depósito") << false;
    QTest::newRow("com depósito") << true;
}

void TstFrmBaixaCheque::baixaComDeposito()
{
    QFETCH(bool, deposita);
    TestContext t;
    auto *nav = new NavComPreset;
    nav->ctx = &t.ctx;
    t.ctx.navigator.reset(nav);
    t.nav = nav;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    enterNoCheque(f->LstDescricao, "1");
    enterNoCheque(f->LstDescricao, "2");
    preenche(f.get(), "01042024", "banco");
    QCOMPARE(f->TxtDestino->text(), QString("Banco Do Brasil"));
    QVERIFY(f->CmdBaixar->hasFocus());
    t.msgs->answer(deposita ? Resp::Yes : Resp::No);
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), kDeposito);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(estado(t, "1"), QString("S|01/04/2024|Banco Do Brasil"));
    QCOMPARE(estado(t, "2"), QString("S|01/04/2024|Banco Do Brasil"));
    QCOMPARE(estado(t, "3"), QString("N||"));
    QCOMPARE(nav->opened.contains("FrmBaixaDepC"), deposita);
    if (deposita) {
        // The mode word and the settlement date; no amount.
        QCOMPARE(nav->presets, QStringList{"BaixaCheque|01/04/2024|"});
        QCOMPARE(nav->origem, QStringList{"BaixaCheque"});
    }
    QCOMPARE(escolhidos(t), QStringList{});
    QCOMPARE(numeros(f->LstSelecionado), QStringList{});
    QCOMPARE(numeros(f->LstDescricao), QStringList{"3"});
    QVERIFY(!f->CmdBaixar->isEnabled());
    QCOMPARE(f->TxtDataBaixa->texto(), QString("__/__/____"));
    QCOMPARE(f->TxtDestino->text(), QString());
    QVERIFY(f->LstDescricao->hasFocus());
}

void TstFrmBaixaCheque::baixaRecusaCamposVazios()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    enterNoCheque(f->LstDescricao, "1");
    t.msgs->answer(Resp::Ok);
    f->CmdBaixar->click();
    QCOMPARE(t.msgs->lastText(),
             QString("Atenção!!! O campo referente a data de baixa do cheque não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f->TxtDataBaixa->hasFocus());
    escreve(f->TxtDataBaixa, "01/04/2024");
    t.msgs->answer(Resp::Ok);
    f->CmdBaixar->click();
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! O campo referente ao destino do cheque."));
    QVERIFY(f->TxtDestino->hasFocus());
    // A place not registered settles nothing either.
    escreve(f->TxtDestino, "Lugar Nenhum");
    f->CmdBaixar->click();
    QCOMPARE(t.msgs->shown.size(), 2);
    QVERIFY(f->TxtDestino->hasFocus());
    QCOMPARE(estado(t, "1"), QString("N||"));
    QCOMPARE(escolhidos(t), QStringList{"1"});
}

// A chosen cheque settled elsewhere meanwhile: nothing written, said, lists redrawn.
void TstFrmBaixaCheque::baixaDeChequeMudado()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    enterNoCheque(f->LstDescricao, "1");
    enterNoCheque(f->LstDescricao, "2");
    const qint64 id = guardado(t, "2")->regId();
    QVERIFY(t.db().table("ChequeC").update(id, Row{{"baixado", "S"}, {"Destino", "Pagamento Acme"}}).ok());
    preenche(f.get(), "01042024", "caixa");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), ch::textoMudou({"001", "1234", "5678-9", "2"}));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(estado(t, "1"), QString("N||"));
    QCOMPARE(escolhidos(t), (QStringList{"2", "1"}));
    // The open list leaves out the choice (1) and the cheque settled elsewhere (2).
    QCOMPARE(numeros(f->LstDescricao), QStringList{"3"});
    QCOMPARE(f->TxtDestino->text(), QString("Caixa"));
}

void TstFrmBaixaCheque::baixaCortadaNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A settlement cut at its COMMIT never settles its cheques twice and never costs the
// next one: the screen is held, naming it (its cheque and amount), with the choice on
// it, until the server tells; stored, the form goes on as after any settlement (its
// question of a deposit asked, the choice emptied), and the next one is stored as any
// other.
void TstFrmBaixaCheque::baixaCortadaNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 15050));
    poeCheque(t, chequeDe("2", QDate(2024, 3, 2), 7550));
    poe(t, "LocalEC", Row{{"codigo", "002"}, {"descricao", "Caixa"}});
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreTela(t);
    QVERIFY(f);
    CasoDoCorte c;
    c.digitaA = [&] {
        enterNoCheque(f->LstDescricao, "1");
        preenche(f.get(), "01042024", "caixa");
    };
    // Over A as tried, cheque 2 joins its choice and takes its date and place;
    // otherwise the form emptied itself after A's write-off (or Limpa did), and they
    // are typed anew.
    c.digitaB = [&] {
        if (Depois(depois) == Depois::OutroPorCima)
            QCOMPARE(numeros(f->LstSelecionado), c.sobreA ? QStringList{"1"} : QStringList{});
        enterNoCheque(f->LstDescricao, "2");
        if (!c.sobreA)
            preenche(f.get(), "02042024", "caixa");
    };
    c.grava = [&] { clica(f->CmdBaixar); };
    c.limpa = [&] { clica(f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->select("SELECT cheque, Pagamento FROM ChequeC WHERE baixado = 'S' ORDER BY cheque",
                                           {}, {{"pagamento", ColType::Date}})
                                .value)
            out << r.text("cheque") + ' ' + r.date("Pagamento").toString("dd/MM");
        return out;
    };
    c.nomeA = "baixa do cheque 1, 150,50";
    c.soA = {"1 01/04"};
    // Typed over A's screen, cheque 2 joins the choice A left (found not stored).
    c.soB = Depois(depois) == Depois::OutroPorCima ? QStringList{"1 01/04", "2 01/04"} : QStringList{"2 02/04"};
    c.ambos = {"1 01/04", "2 02/04"};
    // Each settlement stored (found stored too) asks once for a deposit: Yes opens it.
    c.perguntaAposGravar = Resp::Yes;
    t.nav->onOpen["FrmBaixaDepC"] = [] { return 0; };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QStringList baixas;
    for (const QString &l : c.linhas())
        if (!baixas.contains(l.section(u' ', 1)))
            baixas << l.section(u' ', 1);
    QCOMPARE(t.nav->opened.count("FrmBaixaDepC"), baixas.size());
    // Nothing chosen is left, on screen or stored.
    QCOMPARE(numeros(f->LstSelecionado), QStringList{});
    QCOMPARE(direta->table("ChequeSelecionado").count().value, 0);
}

void TstFrmBaixaCheque::depositoDepoisDaSaida_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("morto");
    for (const bool feita : {true, false}) {
        QTest::addRow("%s; the server back, the screen opened anew", nomeDoCorte(feita)) << feita << false;
        QTest::addRow("%s; the program killed with the save kept", nomeDoCorte(feita)) << feita << true;
    }
}

// A settlement cut at its COMMIT and the hold's way out taken: the save is on the
// workstation's file with its deposit question, nothing asked yet. The server back and
// the screen opened anew: found stored, it is told once and the deposit question
// follows, once, Yes opening the direct posting once in the settlement's mode and date;
// not stored, it says to enter it again, nothing follows and the choice is still there
// to settle. The program killed instead: the next start tells it once, naming the
// deposit still to do, and asks nothing.
void TstFrmBaixaCheque::depositoDepoisDaSaida()
{
    QFETCH(bool, feita);
    QFETCH(bool, morto);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    auto *nav = new NavComPreset;
    nav->ctx = &t.ctx;
    t.ctx.navigator.reset(nav);
    t.nav = nav;
    nav->onOpen["FrmBaixaDepC"] = [] { return 0; };
    poeCheque(t, chequeDe("1", QDate(2024, 3, 1), 15050));
    poe(t, "LocalEC", Row{{"codigo", "002"}, {"descricao", "Caixa"}});
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto baixados = [&] {
        QStringList out;
        for (const Row &r : corte.direta()
                                .select("SELECT cheque, Pagamento FROM ChequeC WHERE baixado = 'S'", {},
                                        {{"pagamento", ColType::Date}})
                                .value)
            out << r.text("cheque") + ' ' + r.date("Pagamento").toString("dd/MM/yyyy");
        return out;
    };
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    SeguraDeTeste *segura = corte.segura(2);
    auto f = abreTela(t);
    QVERIFY(f);
    enterNoCheque(f->LstDescricao, "1");
    preenche(f.get(), "01042024", "caixa");
    corte.arma(feita);
    t.msgs->answer(Resp::Ok);
    clica(f->CmdBaixar);
    QVERIFY(corte.cortou());
    const QString nome("baixa do cheque 1, 150,50");
    QCOMPARE(textosDe(t), textoGravacaoGuardada(nome));
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
    f.reset();
    QVERIFY(nav->opened.isEmpty());
    QByteArray guardado;
    {
        QFile a(arquivo);
        QVERIFY(a.open(QIODevice::ReadOnly));
        guardado = a.readAll();
    }
    QVERIFY2(guardado.contains("cheques.deposito") && guardado.contains("01/04/2024"), guardado.constData());
    corte.volta();
    t.msgs->clear();
    segura->fechaNa = 0;

    if (morto) {
        programaMorto(t, guardado, 1);
        if (QTest::currentTestFailed())
            return;
        ProximoInicio proximo(t);
        QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
        QCOMPARE(proximo.retoma(),
                 QStringList{feita ? textoGravacaoAnteriorFeita(nome)
                                         + " Se os cheques baixados forem para uma conta corrente, lance o depósito "
                                           "em \"Lançamentos Diretos em Conta Corrente\"."
                                   : textoGravacaoAnteriorNaoFeita(nome)});
        QVERIFY(proximo.ctx.gravacoesSoltas.isEmpty());
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(nav->opened.isEmpty());
        QCOMPARE(baixados(), feita ? QStringList{"1 01/04/2024"} : QStringList());
        QCOMPARE(proximo.retoma(), QStringList());
        return;
    }

    // The server back, the screen opened anew.
    t.msgs->answer(Resp::Ok);
    if (feita)
        t.msgs->answer(Resp::Yes);
    f = abreTela(t);
    QVERIFY(f);
    QCOMPARE(textosDe(t), feita ? textoGravacaoAnteriorFeita(nome) + " | " + kDeposito
                                : textoGravacaoAnteriorNaoFeita(nome));
    QVERIFY(t.msgs->answers.isEmpty());
    QCOMPARE(nav->opened, feita ? QStringList{"FrmBaixaDepC"} : QStringList());
    QCOMPARE(nav->presets, feita ? QStringList{"BaixaCheque|01/04/2024|"} : QStringList());
    QCOMPARE(nav->origem, feita ? QStringList{"BaixaCheque"} : QStringList());
    QVERIFY(!QFile::exists(arquivo));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(baixados(), feita ? QStringList{"1 01/04/2024"} : QStringList());
    // Stored, the choice went with it; not stored, it is still there, settled as typed again.
    QCOMPARE(numeros(f->LstSelecionado), feita ? QStringList() : QStringList{"1"});
    if (!feita) {
        preenche(f.get(), "01042024", "caixa");
        t.msgs->answer(Resp::No);
        clica(f->CmdBaixar);
        QCOMPARE(textosDe(t), textoGravacaoAnteriorNaoFeita(nome) + " | " + kDeposito);
        QCOMPARE(baixados(), QStringList{"1 01/04/2024"});
    }
    // Told once: the screen opened again says nothing more, and nothing follows again.
    f.reset();
    t.msgs->clear();
    f = abreTela(t);
    QVERIFY(f);
    QCOMPARE(textosDe(t), QString());
    QCOMPARE(nav->opened, feita ? QStringList{"FrmBaixaDepC"} : QStringList());
    QCOMPARE(baixados(), QStringList{"1 01/04/2024"});
    QCOMPARE(segura->mensagens.size(), 1);
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
}

void TstFrmBaixaCheque::limpaPergunta_data()
{
    linhasSimNao();
}

void TstFrmBaixaCheque::limpaPergunta()
{
    QFETCH(int, resposta);
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    // Without a choice, no question.
    clica(f->CmdLimpar);
    QVERIFY(t.msgs->shown.isEmpty());
    enterNoCheque(f->LstDescricao, "1");
    escreve(f->TxtDataBaixa, "01/04/2024");
    t.msgs->answer(resposta);
    clica(f->CmdLimpar);
    QCOMPARE(t.msgs->lastText(), kPerguntaLimpar);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(escolhidos(t), resposta == Resp::Yes ? QStringList{} : QStringList{"1"});
    QCOMPARE(f->CmdBaixar->isEnabled(), resposta != Resp::Yes);
    QCOMPARE(numeros(f->LstDescricao).size(), resposta == Resp::Yes ? 3 : 2);
    QCOMPARE(f->TxtDataBaixa->texto(), QString("__/__/____"));
    QVERIFY(f->LstDescricao->hasFocus());
}

void TstFrmBaixaCheque::fechaPergunta_data()
{
    linhasSimNao();
}

void TstFrmBaixaCheque::fechaPergunta()
{
    QFETCH(int, resposta);
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    enterNoCheque(f->LstDescricao, "1");
    t.msgs->answer(resposta);
    QTest::keyClick(f->LstDescricao, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
    QCOMPARE(t.msgs->lastText(), kPerguntaLimpar);
    QCOMPARE(escolhidos(t), resposta == Resp::Yes ? QStringList{} : QStringList{"1"});
    // Kept, it comes back at the next opening.
    auto g = abreTela(t);
    QVERIFY(g);
    QCOMPARE(numeros(g->LstSelecionado).size(), resposta == Resp::Yes ? 0 : 1);
}

// Opened for the payables: date and destination shown and locked, "&Selec." closes
// without settling or asking; the next opening is a settlement again.
void TstFrmBaixaCheque::modoSelecaoUmaAbertura()
{
    TestContext t;
    poeCheques(t);
    QVERIFY(ch::escolhe(t.ctx, {"001", "1234", "5678-9", "3"}).ok());
    t.nav->ctx = &t.ctx;
    bool visto = false;
    t.nav->driver = [&](const QString &nome, QWidget *w) -> int {
        auto *f = qobject_cast<FrmBaixaCheque *>(w);
        if (nome != "FrmBaixaCheque" || !f || !abre(f))
            return -1;
        visto = true;
        [&] {
            QVERIFY(f->ParaSelecao);
            QCOMPARE(f->TxtDataBaixa->texto(), QString("01/06/2024"));
            QCOMPARE(f->TxtDestino->text(), QString("Pagamento Acme Ltda"));
            QVERIFY(!f->TxtDataBaixa->isEnabled());
            QVERIFY(!f->TxtDestino->isEnabled());
            QVERIFY(!f->CmdCalendario2->isEnabled());
            QVERIFY(!f->CmdPesquisa->isEnabled());
            QCOMPARE(f->CmdBaixar->text(), QString("&Selec."));
            // The cheques chosen so far.
            QCOMPARE(numeros(f->LstSelecionado), QStringList{"3"});
            enterNoCheque(f->LstDescricao, "1");
            // Clearing keeps the date and the destination.
            clica(f->CmdLimpar);
            QCOMPARE(f->TxtDestino->text(), QString("Pagamento Acme Ltda"));
            QCOMPARE(f->TxtDataBaixa->texto(), QString("01/06/2024"));
            clica(f->CmdBaixar);
            QTRY_VERIFY(!f->isVisible());
        }();
        return f->result();
    };
    t.msgs->answer(Resp::No);
    const int r = FrmBaixaCheque::seleciona(t.ctx, QDate(2024, 6, 1), "Pagamento Acme Ltda");
    QVERIFY(visto);
    QCOMPARE(r, int(QDialog::Accepted));
    QCOMPARE(t.msgs->shown.size(), 1); // the clearing question only
    QCOMPARE(escolhidos(t), (QStringList{"1", "3"}));
    QCOMPARE(ch::totalSelecionado(t.ctx).value, Money::fromCents(16050));
    QCOMPARE(estado(t, "1"), QString("N||"));
    t.nav->driver = {};

    auto f = abreTela(t);
    QVERIFY(f);
    QVERIFY(!f->ParaSelecao);
    QVERIFY(f->TxtDataBaixa->isEnabled());
    QCOMPARE(f->TxtDataBaixa->texto(), QString("__/__/____"));
    QCOMPARE(f->CmdBaixar->text(), QString("&Baixar"));
}

void TstFrmBaixaCheque::dataDaBaixa_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<bool>("segue");
    QTest::newRow("vazia: hoje") << "" << "05/03/2024" << true;
    QTest::newRow("ano de dois") << "150309" << "15/03/2009" << true;
    QTest::newRow("completa") << "15032009" << "15/03/2009" << true;
    QTest::newRow("31 de fevereiro") << "31022009" << "__/__/____" << false;
}

void TstFrmBaixaCheque::dataDaBaixa()
{
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    QFETCH(bool, segue);
    TestContext t;
    auto f = abreTela(t);
    QVERIFY(f);
    foca(f->TxtDataBaixa);
    QTest::keyClicks(f->TxtDataBaixa, digitado);
    if (!segue)
        t.msgs->answer(Resp::Ok);
    enter(f->TxtDataBaixa);
    QCOMPARE(f->TxtDataBaixa->texto(), fica);
    QCOMPARE(f->TxtDestino->hasFocus(), segue);
    QCOMPARE(f->TxtDataBaixa->hasFocus(), !segue);
    if (!segue) {
        QCOMPARE(t.msgs->lastText(), kDataInvalida);
        QCOMPARE(t.msgs->beeps, 1);
    }
    // Leaving runs the same check.
    if (segue) {
        foca(f->TxtDataBaixa);
        f->TxtDataBaixa->selectAll();
        QTest::keyClicks(f->TxtDataBaixa, "3102");
        t.msgs->answer(Resp::Ok);
        foca(f->LstDescricao);
        QCOMPARE(t.msgs->lastText(), kDataInvalida);
        QCOMPARE(f->TxtDataBaixa->texto(), QString("__/__/____"));
        QVERIFY(f->TxtDataBaixa->hasFocus());
    }
    // Into the destination box with no date: back to the date box.
    escreve(f->TxtDataBaixa, f->TxtDataBaixa->vazio());
    foca(f->TxtDestino);
    QVERIFY(f->TxtDataBaixa->hasFocus());
}

void TstFrmBaixaCheque::dataPeloCalendario()
{
    TestContext t;
    calendarioEscolhe(t, "20/05/2024");
    auto f = abreTela(t);
    QVERIFY(f);
    foca(f->TxtDataBaixa);
    QTest::keyClick(f->TxtDataBaixa, Qt::Key_F2);
    QCoreApplication::processEvents();
    QCOMPARE(f->TxtDataBaixa->texto(), QString("20/05/2024"));
    QCOMPARE(t.ctx.st.DataCalendario, QString());
    QCOMPARE(t.nav->opened.count("FrmCalen"), 1);
    calendarioEscolhe(t, "21/05/2024");
    clica(f->CmdCalendario2);
    QCOMPARE(f->TxtDataBaixa->texto(), QString("21/05/2024"));
    QVERIFY(f->TxtDestino->hasFocus());
}

void TstFrmBaixaCheque::destinoCompleta()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    vaiAoDestino(f.get());
    QTest::keyClick(f->TxtDestino, Qt::Key_Space);
    QCOMPARE(f->TxtDestino->text(), QString());
    digita(f->TxtDestino, "banco");
    QCOMPARE(f->TxtDestino->text(), QString("Banco Do Brasil"));
    QCOMPARE(f->TxtDestino->selectedText(), QString(" Do Brasil"));
    // One Backspace takes the tail and stays off; the next one completes again.
    QTest::keyClick(f->TxtDestino, Qt::Key_Backspace);
    QCOMPARE(f->TxtDestino->text(), QString("Banco"));
    QTest::keyClick(f->TxtDestino, Qt::Key_Backspace);
    QCOMPARE(f->TxtDestino->text(), QString("Banco Do Brasil"));
    QCOMPARE(f->TxtDestino->selectedText(), QString("o Do Brasil"));
    // No match: proper case as typed.
    f->TxtDestino->clear();
    digita(f->TxtDestino, "rua d'ajuda");
    QCOMPARE(f->TxtDestino->text(), QString("Rua D'ajuda"));
}

void TstFrmBaixaCheque::destinoForaDoCadastro()
{
    TestContext t;
    auto f = abreTelaComCheques(t);
    QVERIFY(f);
    vaiAoDestino(f.get());
    digita(f->TxtDestino, "rua");
    // Leaving: the focus comes back, without a message.
    foca(f->LstDescricao);
    QTRY_VERIFY(f->TxtDestino->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
    // Enter: the question; No empties the box.
    t.msgs->answer(Resp::No);
    enter(f->TxtDestino);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este local não está cadastro. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtDestino->text(), QString());
    QVERIFY(f->TxtDestino->hasFocus());
    QVERIFY(!t.nav->opened.contains("FrmLocal"));
}

void TstFrmBaixaCheque::destinoCadastrado_data()
{
    QTest::addColumn<QString>("como");      // "cadastro" or "pesquisa"
    QTest::addColumn<QString>("devolvido");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<QString>("foco");
    QTest::newRow("cadastrado agora") << "cadastro" << "Rua Nova" << "Rua Nova" << "CmdLimpar";
    QTest::newRow("cadastro sem gravar") << "cadastro" << "" << "" << "TxtDestino";
    QTest::newRow("pesquisa") << "pesquisa" << "Caixa" << "Caixa" << "CmdLimpar";
    QTest::newRow("pesquisa sem escolha") << "pesquisa" << "" << "" << "TxtDestino";
}

void TstFrmBaixaCheque::destinoCadastrado()
{
    QFETCH(QString, como);
    QFETCH(QString, devolvido);
    QFETCH(QString, fica);
    QFETCH(QString, foco);
    TestContext t;
    poeCheques(t);
    const QString tela = como == "cadastro" ? "FrmLocal" : "PesquisaLocal";
    t.nav->onOpen[tela] = [&] {
        if (como == "cadastro" && !devolvido.isEmpty())
            poe(t, "LocalEC", Row{{"codigo", "003"}, {"descricao", devolvido}});
        t.ctx.st.CodLocal = devolvido;
        return 1;
    };
    auto f = abreTela(t);
    QVERIFY(f);
    vaiAoDestino(f.get());
    if (como == "cadastro") {
        digita(f->TxtDestino, "rua n");
        t.msgs->answer(Resp::Yes);
        enter(f->TxtDestino);
    } else {
        enter(f->TxtDestino);
    }
    QCOMPARE(t.nav->opened, QStringList{tela});
    QCOMPARE(f->TxtDestino->text(), fica);
    QCOMPARE(t.ctx.st.CodLocal, QString());
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), foco);
}

void TstFrmBaixaCheque::dicas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("dica");
    QTest::newRow("form") << "FrmBaixaCheque" << "Tela para baixa de cheques.";
    QTest::newRow("abertos") << "LstDescricao" << "Listagem de cheques a vencer.";
    QTest::newRow("selecionados") << "LstSelecionado" << "Listagem de cheques selecionados para baixa.";
    QTest::newRow("processamento") << "Label21" << "Data de processamento do cheque.";
    QTest::newRow("data") << "Label6" << "Data em que foi efetuada a baixa do cheque no sistema.";
    QTest::newRow("calendário") << "CmdCalendario2" << "Abre um calendário p/ seleção ou visualização de datas.";
    QTest::newRow("destino") << "TxtDestino" << "Digite aqui o destino do cheque.";
    QTest::newRow("pesquisa") << "CmdPesquisa" << "Abre uma janela de consulta de locais cadastrados.";
    QTest::newRow("limpa") << "CmdLimpar" << "Limpa os campos da tela.";
}

void TstFrmBaixaCheque::dicas()
{
    QFETCH(QString, controle);
    QFETCH(QString, dica);
    TestContext t;
    auto f = abreTela(t);
    QVERIFY(f);
    QWidget *w = controle == "FrmBaixaCheque" ? static_cast<QWidget *>(f.get()) : f->findChild<QWidget *>(controle);
    QVERIFY(w);
    QTest::mouseMove(f.get(), QPoint(1, 1));
    QTest::mouseMove(w, controle == "FrmBaixaCheque" ? QPoint(5, 5) : QPoint(2, w->height() / 2));
    QCOMPARE(f->mensagem()->text(), dica);
}

void TstFrmBaixaCheque::tabelaQueNaoAbre()
{
    TestContext t;
    QVERIFY(t.db().exec("DROP TABLE ChequeSelecionado").ok());
    t.msgs->lenient = true;
    std::unique_ptr<QWidget> f((*FormRegistry::instance().find("FrmBaixaCheque"))(t.ctx, nullptr));
    auto *d = qobject_cast<QDialog *>(f.get());
    d->show();
    QTRY_VERIFY(!d->isVisible());
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Não foi possível abrir alguma tabela"));
}

QTEST_MAIN(TstFrmBaixaCheque)
#include "tst_frmbaixacheque.moc"
