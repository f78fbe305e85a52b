/*
 * Drives the payables entry screen FrmLancCPagar through the payment of a title: a first press of
 * CmdBaixar opens the payment panel, and a second asks for confirmation and stores a row in
 * ContaPagarBaixa. Tests fill the panel, queue in t.msgs the answers to the questions a press will
 * raise, press, and then read back the screen, the tables and what the cheque form was handed. The
 * answers must be queued before the click and in the order of the questions. Two data-driven tests
 * lose the answer to the COMMIT through a relay and count the stored rows over a separate
 * connection. Others cover the receipt, received cheques, the panel's field checks and the
 * reversal of a payment.
 */
#include "LancPagarTela.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "finance/payables/ExtornoRegras.h"
#include "finance/payables/ReciboPagamento.h"
#include "ui/patterns/VisRelatorio.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include <QDialog>
#include <QLabel>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {

// The screen's registers, with company 001 as the default company.
void cadastros(TestContext &t)
{
    cadastrosDaTela(t);
    // Emptied first, so that the row inserted next is the only one and no other default company
    // can be picked up.
    QVERIFY(t.db().exec("DELETE FROM Parametros").ok());
    QVERIFY(t.db().table("Parametros").insert({{"EmpresaPadrao", "001"}}).ok());
}

// The panel filled for a cash payment of the whole title.
void emDinheiro(FrmLancCPagar &f, const QString &valor = "500,00")
{
    // escreve only puts text in the boxes here; no box is left and no Enter is pressed, so the
    // description and the totals are brought up to date by hand below.
    escreve(f.TxtPagamento, "06/03/2024");
    escreve(f.TxtAutorizaP, "004");
    // Set directly; pagamentoPeloBancoAteOCheque gets the same label the way a user would, with
    // Enter in the box and a wait.
    f.LblDescAutorizaP->setText("ANA");
    escreve(f.TxtEmDinheiro, valor);
    // A failed QVERIFY returns from this helper only, so the calling test runs on with the panel
    // half filled and may report further failures.
    QVERIFY(f.CalculaTotais());
}

// isVisibleTo(&f) asks whether the frame would show if the form did, so the answer does not depend
// on the window really being on screen. The date box must be enabled too: a visible but locked
// panel does not count as open.
bool painelAberto(FrmLancCPagar &f)
{
    return f.FraBaixa->isVisibleTo(&f) && f.TxtPagamento->isEnabled();
}

// While a test runs, the cheque form stands in as a window with the boxes and labels
// it is handed; `entregue` holds what they held when it was shown.
struct ChequeSubstituto {
    // Whatever factory was registered under the name before, or empty if there was none.
    FormFactory anterior;
    QMap<QString, QString> entregue;
    // Copied while the form is open, because the screen has emptied t.ctx.st.Origem again by the
    // time the press returns.
    QString origem;
    bool paraExterno = false;
    // Works in two steps: the factory makes a bare dialog with named children, and the navigator's
    // driver reads them when the form is shown, after the screen has filled them.
    explicit ChequeSubstituto(TestContext &t)
    {
        const FormFactory *registrado = FormRegistry::instance().find("FrmImpChequeA");
        if (registrado)
            anterior = *registrado;
        FormRegistry::instance().add("FrmImpChequeA", [](AppContext &, QWidget *pai) -> QWidget * {
            // The object names are what the hand-over goes by. entregaDoCheque shows that a value
            // with no child of its name becomes a dynamic property instead, and the driver below
            // would not collect that.
            auto *w = new QDialog(pai);
            for (const char *n : {"TxtBanco", "TxtAgencia", "TxtConta", "TxtCheque", "TxtValor", "TxtData",
                                  "TxtEmpresa", "TxtGrupo", "TxtAutoriza", "TxtObservacao", "TxtNominal"})
                (new QLineEdit(w))->setObjectName(n);
            for (const char *n : {"LblDescBanco", "LblDescAgencia", "LblDescConta", "LblDescEmpresa", "LblDescGrupo",
                                  "LblDescAutoriza"})
                (new QLabel(w))->setObjectName(n);
            return w;
        });
        t.nav->ctx = &t.ctx;
        // The driver captures this and t, so the object must stay where it was built and outlive
        // any press that can open the form. The tests declare it before the screen, which makes it
        // go away after the screen.
        t.nav->driver = [this, &t](const QString &nome, QWidget *w) {
            // Other windows, such as the receipt's, pass through with 0 and leave the record
            // alone.
            if (nome != "FrmImpChequeA")
                return 0;
            origem = t.ctx.st.Origem;
            paraExterno = w->property("ParaExterno").toBool();
            for (QLineEdit *c : w->findChildren<QLineEdit *>())
                entregue[c->objectName()] = c->text();
            for (QLabel *l : w->findChildren<QLabel *>())
                entregue[l->objectName()] = l->text();
            return 0;
        };
    }
    // The registry is reached through instance() and outlasts this object, so the replacement has
    // to be undone for the tests that follow.
    ~ChequeSubstituto()
    {
        if (anterior)
            FormRegistry::instance().add("FrmImpChequeA", anterior);
    }
};

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name. The class has no fields, so nothing passes from one test to the
// next through it.
class TstFrmLancCPagarBaixa : public QObject {
    Q_OBJECT
private slots:
    void primeiraPressao()
    {
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(f.MostraTitulo("00001"));
        // These two are filled before the press to tell what it resets from what it keeps:
        // TxtEmOutros must come out empty, TxtConciliar must still hold S.
        escreve(f.TxtEmOutros, "12,00");
        escreve(f.TxtConciliar, "S");
        f.CmdBaixar->click();
        QVERIFY(painelAberto(f));
        QVERIFY(!f.TxtEmpresa->isEnabled());
        QVERIFY(!f.CmdAlterar->isEnabled());
        QVERIFY(!f.CmdExcluir->isEnabled());
        QVERIFY(!f.CmdGravar->isVisibleTo(&f));
        QVERIFY(f.TxtPagamento->estaVazio());
        QCOMPARE(f.TxtJuros->text(), QString("0,00"));
        QCOMPARE(f.TxtDesconto->text(), QString("0,00"));
        QVERIFY(f.TxtEmOutros->text().isEmpty()); // all four means emptied
        // Nothing has been paid yet, so the total of 500,00 is also what remains.
        QCOMPARE(f.TxtValorTotal->text(), QString("500,00"));
        QCOMPARE(f.TxtValorPago->text(), QString("0,00"));
        QCOMPARE(f.TxtValorRestante->text(), QString("500,00"));
        QCOMPARE(f.TxtObservacaoOutros->text(), QString("compra de halteres"));
        QCOMPARE(f.TxtConciliar->text(), QString("S")); // kept
        // A default-constructed key holds the account that the panel is expected to propose.
        AccountKey k;
        QCOMPARE(f.TxtBanco->text(), k.banco);
        QCOMPARE(f.TxtAgencia->text(), k.agencia);
        QCOMPARE(f.TxtConta->text(), k.conta);
        QCOMPARE(f.height(), FormBase::tw(8610));
        QVERIFY(f.TxtPagamento->hasFocus());
    }

    void segundaPressaoETerceira()
    {
        TELA_PAGAR(t, f, cadastros);
        abreBaixa(f);
        // A check refused: the panel stays.
        t.msgs->answer(0);
        // Nothing has been typed in the panel, so this press stops at a message and sends the
        // focus to the payment date.
        f.CmdBaixar->click();
        QCOMPARE(t.msgs->lastStyle(), 64);
        QVERIFY(f.TxtPagamento->hasFocus());
        QVERIFY(painelAberto(f));
        // Paid on another workstation meanwhile: rolled back, the panel kept.
        emDinheiro(f);
        Row r = tituloGuardado(t);
        // Written straight to the table, behind the screen's back: the panel still shows the title
        // as open when the next press tries to pay it. The same row id serves to set the flag back
        // to N further down.
        QVERIFY(t.db().table("ContaPagar").update(r.regId(), {{"Baixado", "S"}}).ok());
        t.msgs->lenient = true;
        t.msgs->answer(6);
        f.CmdBaixar->click();
        QVERIFY(painelAberto(f));
        QCOMPARE(f.TxtEmDinheiro->text(), QString("500,00"));
        // No payment row may survive the failed attempt; this is what shows that the whole
        // transaction was undone.
        QCOMPARE(t.db().table("ContaPagarBaixa").count().value, 0);
        // A third press is a second press again.
        QVERIFY(t.db().table("ContaPagar").update(r.regId(), {{"Baixado", "N"}}).ok());
        t.msgs->lenient = false;
        // Emptying the record makes shown.first() below the confirmation of this press, not a
        // message left from the earlier ones.
        t.msgs->clear();
        t.msgs->answer(6); // Confirma a BAIXA?
        t.msgs->answer(7); // no receipt
        f.CmdBaixar->click();
        QCOMPARE(t.msgs->shown.first().text, QString("Confirma a BAIXA?"));
        QCOMPARE(t.db().table("ContaPagarBaixa").count().value, 1);
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("S"));
        QVERIFY(!f.FraBaixa->isVisibleTo(&f));
        QVERIFY(f.CmdGravar->isEnabled());
    }

    void confirmacaoRecusada()
    {
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(f.MostraTitulo("00001"));
        // Taken before the panel opens, so the comparison covers the opening press as well as the
        // refused confirmation.
        const QString antes = retratoPagar(t.db());
        f.CmdBaixar->click();
        emDinheiro(f);
        t.msgs->answer(7);
        f.CmdBaixar->click();
        QCOMPARE(retratoPagar(t.db()), antes);
        // Answering no closes the panel and clears the screen, unlike a failed check or a
        // rolled-back payment, which keep the panel for another try.
        QVERIFY(!f.FraBaixa->isVisibleTo(&f));
        QVERIFY(f.TxtDocumento->text().isEmpty());
    }

    void recibo()
    {
        TestContext t;
        cadastros(t);
        CapturaRelatorios cap(t.ctx);
        QStringList janelas;
        t.nav->ctx = &t.ctx;
        // Stands in for the user at the report window: it runs the window's load step by hand,
        // then notes the form name and title. The cast skips windows of other types.
        t.nav->driver = [&](const QString &nome, QWidget *w) {
            if (auto *j = qobject_cast<JanelaRelatorio *>(w)) {
                j->tmrLoad();
                janelas << nome + "=" + j->windowTitle();
            }
            return 0;
        };
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        abreBaixa(f);
        // 200,00 of the 500,00 is a part payment, so a receipt is due while the title stays open,
        // as the last check of this test confirms.
        emDinheiro(f, "200,00");
        // Two yeses, the first for the payment's confirmation and the second for the receipt.
        t.msgs->answer(6);
        t.msgs->answer(6);
        f.CmdBaixar->click();
        QCOMPARE(t.msgs->shown.last().text, QString::fromUtf8(PerguntaRecibo));
        QCOMPARE(t.msgs->shown.last().style, 292);
        QCOMPARE(janelas, QStringList{"VisRelatorio=" + QString::fromUtf8(TituloReciboPagamento)});
        QCOMPARE(cap.execucoes.size(), 1);
        // The code is read back from the stored row, because the report's selection must name that
        // very receipt.
        const auto recibos = linhas(t, "Recibo", "Recibo1");
        QCOMPARE(recibos.size(), 1);
        QCOMPARE(cap.execucoes[0].pedido.fileName, BuscaDiretorioBanco(t.ctx) + "Recibo.rpt");
        QCOMPARE(cap.execucoes[0].pedido.selectionText, formulaRecibo(recibos[0].text("Codigo")));
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("N"));
    }

    // Tests the two halves apart: emiteCheque opens the form with Origem set just for the opening,
    // and entregaCheque copies the values into whatever widget it is given.
    void entregaDoCheque()
    {
        TestContext t;
        FrmLancCPagar f(t.ctx, nullptr);
        ChequeHandOver h;
        h.banco = "001";
        h.descbanco = "BB";
        h.agencia = "1234";
        h.conta = "56789-0";
        h.cheque = "000123";
        h.valor = Money::fromCents(12345);
        h.data = QDate(2024, 3, 6);
        h.empresa = "001";
        h.autoriza = "004";
        h.descautoriza = "ANA";
        h.observacao = "compra";
        h.nominal = "Pesos e Companhia Ltda";
        QString origem;
        // Only two of the names exist as children, so both paths are seen: 12345 cents reach the
        // TxtValor box as 123,45 and BB reaches its label, while the cheque number, date and other
        // values are found as properties of the widget.
        QWidget alvo;
        auto *valor = new QLineEdit(&alvo);
        valor->setObjectName("TxtValor");
        auto *banco = new QLabel(&alvo);
        banco->setObjectName("LblDescBanco");
        // Origem is read inside the opening, since it must be empty again once emiteCheque
        // returns.
        t.nav->onOpen["FrmImpChequeA"] = [&] {
            origem = t.ctx.st.Origem;
            return 0;
        };
        f.emiteCheque(h);
        QCOMPARE(origem, QString("CPagar"));
        QVERIFY(t.ctx.st.Origem.isEmpty());
        QCOMPARE(t.nav->opened.last(), QString("FrmImpChequeA"));
        FrmLancCPagar::entregaCheque(&alvo, h);
        QCOMPARE(alvo.property("ParaExterno").toBool(), true);
        QCOMPARE(valor->text(), QString("123,45"));
        QCOMPARE(banco->text(), QString("BB"));
        QCOMPARE(alvo.property("TxtCheque").toString(), QString("000123"));
        QCOMPARE(alvo.property("TxtData").toString(), QString("06/03/2024"));
        QCOMPARE(alvo.property("TxtAutoriza").toString(), QString("004"));
        QCOMPARE(alvo.property("TxtNominal").toString(), QString("Pesos e Companhia Ltda"));
    }

    // A whole payment through the bank, as typed, up to the cheque form: what the
    // cheque form is handed.
    void pagamentoPeloBancoAteOCheque()
    {
        TestContext t;
        cadastros(t);
        AccountKey k;
        // These rows give the abbreviation BB and the branch name CENTRO that the cheque form is
        // expected to receive as descriptions.
        QVERIFY(t.db().table("Banco").insert({{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}}).ok());
        QVERIFY(t.db().table("agencia").insert({{"codigo", "001"}, {"agencia", k.agencia}, {"nome", "CENTRO"}}).ok());
        // Declared before the screen, so it is in the registry when the form is opened and is
        // destroyed after the screen.
        ChequeSubstituto cheque(t);
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        abreBaixa(f);
        QCOMPARE(f.TxtBanco->text(), k.banco);
        foca(f.TxtPagamento);
        // Enter on the empty date box fills in the current day of the test, which reaches the
        // cheque as 05/03/2024.
        enter(f.TxtPagamento); // today
        // Focus changes and lookups settle through the event loop, so they are polled for with the
        // QTRY macros. Typing on before the focus has moved could mix the leave check of one box
        // with the entry of the next.
        QTRY_VERIFY(f.TxtAutorizaP->hasFocus());
        // Codes and amounts are typed short on purpose and must be completed by the screen: 4
        // becomes 004, history 1 becomes 001 and 500 becomes 500,00, as the stored entry and the
        // cheque show.
        escreve(f.TxtAutorizaP, "4");
        enter(f.TxtAutorizaP);
        QTRY_VERIFY(f.TxtJuros->hasFocus());
        QTRY_COMPARE(f.LblDescAutorizaP->text(), QString("ANA"));
        foca(f.TxtEmBanco);
        escreve(f.TxtEmBanco, "500");
        enter(f.TxtEmBanco);
        QTRY_VERIFY(f.TxtHistorico->hasFocus());
        QTRY_COMPARE(f.TxtValorRestante->text(), QString("0,00"));
        escreve(f.TxtHistorico, "1");
        enter(f.TxtHistorico);
        QTRY_VERIFY(f.TxtDocumentoP->hasFocus());
        QTRY_COMPARE(f.LblDescHistorico->text(), QString("CHEQUE"));
        escreve(f.TxtDocumentoP, "000123");
        enter(f.TxtDocumentoP);
        QTRY_VERIFY(f.TxtConciliar->hasFocus());
        enter(f.TxtConciliar); // nothing left to pay: on to the payment command
        QTRY_VERIFY(f.CmdBaixar->hasFocus());
        // The whole path must raise no message; one here would also shift the positions checked in
        // shown below.
        QVERIFY(t.msgs->shown.isEmpty());

        t.msgs->answer(6); // Confirma a BAIXA?
        t.msgs->answer(6); // the cheque
        t.msgs->answer(7); // no receipt
        f.CmdBaixar->click();
        QCOMPARE(t.msgs->shown.size(), 3);
        QCOMPARE(t.msgs->shown[1].text, QString::fromUtf8(PerguntaCheque));
        QCOMPARE(t.msgs->shown[2].text, QString::fromUtf8(PerguntaRecibo));
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("S"));
        // The part paid through the bank must leave exactly one entry in the current account, with
        // the cheque number as its document and 50000 cents as its value.
        const auto banco = linhas(t, "LancContaCorrente", "Lancamento6");
        QCOMPARE(banco.size(), 1);
        QCOMPARE(banco[0].text("historico"), QString("001"));
        QCOMPARE(banco[0].text("documento"), QString("000123"));
        QCOMPARE(banco[0].money("valor"), Money::fromCents(50000));

        QCOMPARE(cheque.origem, QString("CPagar"));
        QVERIFY(t.ctx.st.Origem.isEmpty());
        QVERIFY(cheque.paraExterno);
        // The maps are compared whole: 11 boxes and 6 labels, so a box left empty or filled with
        // another value fails as surely as a missing one.
        const QMap<QString, QString> esperado{
            {"TxtBanco", k.banco},           {"LblDescBanco", "BB"},
            {"TxtAgencia", k.agencia},       {"LblDescAgencia", "CENTRO"},
            {"TxtConta", k.conta},           {"LblDescConta", "ACADEMIA KELMO"},
            {"TxtCheque", "000123"},         {"TxtValor", "500,00"},
            {"TxtData", "05/03/2024"},       {"TxtEmpresa", "001"},
            {"LblDescEmpresa", "KELMO"},     {"TxtGrupo", "0300"},
            {"LblDescGrupo", "DESPESAS"},    {"TxtAutoriza", "004"},
            {"LblDescAutoriza", "ANA"},      {"TxtObservacao", "compra de halteres"},
            {"TxtNominal", "Pesos e Companhia Ltda"}};
        QCOMPARE(cheque.entregue, esperado);
        QVERIFY(!f.FraBaixa->isVisibleTo(&f));
    }

    void incertoPagaUmaVez_data()
    {
        // Supplies the column feita: true when the server committed and only its answer was lost,
        // false when the COMMIT never reached it.
        linhasDoCorteNoCommit();
    }

    // A payment by a bank cheque whose COMMIT's answer is lost, the server out of
    // reach for a while: the screen is held, naming the payment, with the panel as
    // typed and nothing more stored; once the server answers, a payment it committed
    // goes on as one made now: the cheque offered and handed over from the title as it
    // was, the receipt asked, the screen cleared. One it never saw is said not made,
    // the panel kept, and the payment command makes it once. One payment either way.
    void incertoPagaUmaVez()
    {
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cadastros(t);
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        // Counts over the direct connection, because the one behind the relay is cut at the time
        // the held screen is examined.
        const auto baixas = [&] { return direta->table("ContaPagarBaixa").count().value; };
        ChequeSubstituto cheque(t);
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        abreBaixa(f);
        escreve(f.TxtPagamento, "05/03/2024");
        escreve(f.TxtAutorizaP, "004");
        f.LblDescAutorizaP->setText("ANA");
        escreve(f.TxtEmBanco, "500,00");
        escreve(f.TxtHistorico, "001");
        f.LblDescHistorico->setText("CHEQUE");
        escreve(f.TxtDocumentoP, "000123");
        escreve(f.TxtObservacaoOutros, "pago em cheque"); // the title's note changes with the payment
        QVERIFY(f.CalculaTotais());
        // Built before the press, while the account's boxes are still filled. TxtObservacao
        // expects the title's earlier note, compra de halteres, although the panel now says pago
        // em cheque.
        const QMap<QString, QString> esperado{
            {"TxtBanco", f.TxtBanco->text()},     {"LblDescBanco", f.LblDescBanco->text()},
            {"TxtAgencia", f.TxtAgencia->text()}, {"LblDescAgencia", f.LblDescAgencia->text()},
            {"TxtConta", f.TxtConta->text()},     {"LblDescConta", f.LblDescConta->text()},
            {"TxtCheque", "000123"},              {"TxtValor", "500,00"},
            {"TxtData", "05/03/2024"},            {"TxtEmpresa", "001"},
            {"LblDescEmpresa", "KELMO"},          {"TxtGrupo", "0300"},
            {"LblDescGrupo", "DESPESAS"},         {"TxtAutoriza", "004"},
            {"LblDescAutoriza", "ANA"},           {"TxtObservacao", "compra de halteres"},
            {"TxtNominal", "Pesos e Companhia Ltda"}};

        // Held: the panel as typed, nothing more stored, no cheque yet; the server back
        // for the third question.
        QStringList naEspera;
        // The callback runs at each question put while the screen is held and records four things:
        // panel open, amount typed, payments stored and cheque form opened.
        SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] {
            naEspera << QStringLiteral("%1 %2 %3 %4")
                            .arg(painelAberto(f))
                            .arg(f.TxtEmBanco->text())
                            .arg(baixas())
                            .arg(t.nav->opened.contains("FrmImpChequeA"));
        });
        const QStringList depoisDaBaixa{QString::fromUtf8(PerguntaCheque), QString::fromUtf8(PerguntaRecibo)};
        const auto vistos = [&] {
            QStringList r;
            for (const auto &m : std::as_const(t.msgs->shown))
                r << m.text;
            return r;
        };
        t.msgs->clear();
        t.msgs->answer(6); // Confirma a BAIXA?
        // The questions depend on the outcome: a committed payment goes on to the cheque and the
        // receipt within this same press, a lost one ends in a single notice.
        if (feita) {
            t.msgs->answer(6); // the cheque
            t.msgs->answer(7); // no receipt
        } else {
            t.msgs->answer(Resp::Ok); // not made
        }
        f.CmdBaixar->click();
        // Makes sure the cut really took place; without it an ordinary payment would satisfy many
        // of the checks below.
        QVERIFY(relay.cortou());
        QCOMPARE(segura->mensagens.size(), 1);
        QVERIFY2(segura->mensagens.first().contains("pagamento do título 00001, 500,00"),
                 qPrintable(segura->mensagens.first()));
        // With feita true this reads "1 500,00 1 0": panel open, amount kept, one payment already
        // on the server, cheque form not opened. With feita false the third figure is 0. It must
        // be the same at all three questions.
        const QString tela = QStringLiteral("1 500,00 %1 0").arg(feita ? 1 : 0);
        QCOMPARE(naEspera, QStringList({tela, tela, tela}));
        QCOMPARE(segura->perguntas, 3);
        if (!feita) {
            // Said once, not made: the panel as typed, and the command makes it.
            const QStringList ditos = vistos();
            QCOMPARE(ditos.size(), 2);
            QCOMPARE(ditos.first(), QString("Confirma a BAIXA?"));
            QVERIFY2(ditos.last().contains("não foi feita"), qPrintable(ditos.last()));
            // The single notice has used up the queue, so neither the cheque nor the receipt was
            // asked about.
            QVERIFY(t.msgs->answers.isEmpty());
            QCOMPARE(baixas(), 0);
            QVERIFY(painelAberto(f));
            QCOMPARE(f.TxtEmBanco->text(), QString("500,00"));
            QVERIFY(!t.nav->opened.contains("FrmImpChequeA"));
            // The record is emptied so that the check shared by both cases sees only the questions
            // of this second press.
            t.msgs->clear();
            t.msgs->answer(6); // Confirma a BAIXA?
            t.msgs->answer(6); // the cheque
            t.msgs->answer(7); // no receipt
            f.CmdBaixar->click();
        }
        // Both cases meet here with the same three questions in the same order: from the first
        // press if it was committed, from the second if not.
        QCOMPARE(vistos(), QStringList{"Confirma a BAIXA?"} + depoisDaBaixa);
        QCOMPARE(baixas(), 1);
        QCOMPARE(cheque.entregue, esperado);
        QVERIFY(!f.FraBaixa->isVisibleTo(&f));
        // Still one, so the second press of the case not made was not held in its turn.
        QCOMPARE(segura->mensagens.size(), 1);
        QCOMPARE(t.db().gravacaoPendente(), quint64(0));
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        t.ctx.aguardaGravacao.reset();
    }

    void outroPagamentoDepoisDoCorte_data()
    {
        QTest::addColumn<bool>("feita");
        // The enum travels as an int and is cast back in the test. Two outcomes by two ways of
        // moving on give four rows.
        QTest::addColumn<int>("depois");
        for (const bool feita : {true, false})
            for (const Depois d : {Depois::Limpa, Depois::OutroPorCima})
                QTest::addRow("%s; %s", feita ? "committed, answer dropped" : "cut before the server",
                              d == Depois::Limpa ? "Limpa, then another title" : "another title shown")
                    << feita << int(d);
    }

    // A payment whose COMMIT's answer was lost never costs the payment of the next
    // title: once the server answers, the earlier payment is named by its title as
    // made or not (with Limpa, or before the next payment at the latest), and the next
    // payment is made as any other.
    void outroPagamentoDepoisDoCorte()
    {
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cadastros(t);
        // A second open title, 00003, as 00001 is.
        Row outro = t.db().table("ContaPagar").seek("ContaPagar1", {"00001"}).value.value();
        // Only the number and the document change, so both titles are worth 500,00 and the
        // payments can be told apart by Controle alone.
        outro.set("Controle", "00003");
        outro.set("Documento", "NF77");
        // Stored before the relay is put in place, while the context still talks to the server
        // directly.
        QVERIFY(t.db().table("ContaPagar").insert(outro).ok());
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        // The case is handed over as callbacks to corteEOutroRegistro, which the other arguments
        // tell where to cut and how to move on. They capture the screen and the connections by
        // reference, so these must outlive the call.
        CasoDoCorte c;
        c.digitaA = [&] {
            abreBaixa(f);
            emDinheiro(f);
        };
        c.digitaB = [&] {
            // LimpaTela is called directly here, whereas the Limpa case goes through the button in
            // c.limpa.
            if (Depois(depois) == Depois::OutroPorCima)
                f.LimpaTela(); // another title sought, without the Limpa button
            QVERIFY(f.MostraTitulo("00003"));
            // Showing the title does not open the panel; this first press does, and c.grava later
            // makes the second.
            f.CmdBaixar->click();
            emDinheiro(f);
        };
        c.grava = [&] {
            // Put in front of any answers already queued, because the confirmation is the first
            // question of the press.
            t.msgs->answers.prepend(6); // Confirma a BAIXA?
            f.CmdBaixar->click();
        };
        c.limpa = [&] { f.CmdLimpar->click(); };
        // Each payment becomes a line such as "00001 500,00", read over the direct connection and
        // compared with soA, soB or ambos.
        c.linhas = [&] {
            QStringList out;
            for (const Row &r : direta->table("ContaPagarBaixa").rows("ContaPagarBaixa2").value)
                out << r.text("Controle") + ' ' + r.money("Valor").format();
            return out;
        };
        c.nomeA = "pagamento do título 00001, 500,00";
        c.soA = {"00001 500,00"};
        c.soB = {"00003 500,00"};
        c.ambos = c.soA + c.soB;
        c.perguntaAposGravar = 7; // no receipt
        corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    }

    void chequesEscolhidos()
    {
        TestContext t;
        cadastros(t);
        // The cheques are worth 300,00 and 400,00. Together they make 700,00 against a title of
        // 500,00, while the first alone fits.
        auto k1 = chequeRecebido(t, "000001", 30000);
        auto k2 = chequeRecebido(t, "000002", 40000);
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        abreBaixa(f);
        // Without the payment's authoriser only the focus moves.
        f.CmdCheque->click();
        QVERIFY(f.TxtAutorizaP->hasFocus());
        QVERIFY(t.nav->opened.isEmpty());
        escreve(f.TxtAutorizaP, "004");
        int aberturas = 0;
        // The first opening picks both cheques and goes over the total; the second takes the
        // 400,00 one back out, leaving 300,00.
        t.nav->onOpen["FrmBaixaCheque"] = [&] {
            ++aberturas;
            if (aberturas == 1) {
                cheques::escolhe(t.ctx, k1);
                cheques::escolhe(t.ctx, k2);
            } else {
                cheques::retira(t.ctx, k2);
            }
            return 0;
        };
        t.msgs->answer(0); // over the total
        f.CmdCheque->click();
        // A single click accounts for both openings: after the warning the screen brings the
        // cheque form back by itself.
        QCOMPARE(aberturas, 2);
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoExcede));
        QCOMPARE(f.TxtEmCheque->text(), QString("300,00"));
        QCOMPARE(f.TxtValorPago->text(), QString("300,00"));
        QVERIFY(f.TxtEmCheque->hasFocus());
    }

    void camposDoPainel()
    {
        TELA_PAGAR(t, f, cadastros);
        abreBaixa(f);
        // A payment date before today is refused and the box reset.
        f.TxtPagamento->setFocus();
        escreve(f.TxtPagamento, "04/03/2024");
        t.msgs->answer(0);
        // Moving the focus away is what sets off the check on the box being left. 04/03/2024 is
        // one day before the test's current day, so it is refused, and the focus comes back.
        f.TxtJuros->setFocus();
        QTRY_VERIFY(f.TxtPagamento->hasFocus());
        QVERIFY(t.msgs->lastText().startsWith("ATENÇÃO!!! Não é permitido data de pagamento"));
        QVERIFY(f.TxtPagamento->estaVazio());
        escreve(f.TxtPagamento, "05/03/2024");
        escreve(f.TxtAutorizaP, "004");
        // Amounts: zero refused, an overpayment emptied, the totals kept up.
        f.TxtEmDinheiro->setFocus();
        escreve(f.TxtEmDinheiro, "0");
        t.msgs->answer(0);
        f.TxtEmOutros->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString("Digite um valor maior que zero."));
        QVERIFY(f.TxtEmDinheiro->text().isEmpty());
        QTRY_VERIFY(f.TxtEmDinheiro->hasFocus());
        QCoreApplication::processEvents(); // the other box's leave check, due on the way back
        // 600,00 is more than the 500,00 due, so the box is emptied instead of being cut down to
        // the remainder.
        escreve(f.TxtEmDinheiro, "600");
        t.msgs->answer(0);
        f.TxtEmOutros->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString::fromUtf8(TextoExcede));
        QVERIFY(f.TxtEmDinheiro->text().isEmpty());
        QTRY_VERIFY(f.TxtEmDinheiro->hasFocus());
        QCoreApplication::processEvents();
        // An amount that fits is formatted and kept: 500,00 less 150,00 leaves 350,00.
        escreve(f.TxtEmDinheiro, "150");
        f.TxtEmOutros->setFocus();
        QTRY_COMPARE(f.TxtValorRestante->text(), QString("350,00"));
        QCOMPARE(f.TxtEmDinheiro->text(), QString("150,00"));
        QCOMPARE(f.TxtValorPago->text(), QString("150,00"));
        // The reconciliation flag: upper case, S or N only.
        escreve(f.TxtConciliar, "s");
        QCOMPARE(f.TxtConciliar->text(), QString("S"));
        escreve(f.TxtConciliar, "x");
        QVERIFY(f.TxtConciliar->text().isEmpty());
    }

    void extorno_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::newRow("sim") << 6;
        QTest::newRow("não") << 7;
    }
    void extorno()
    {
        QFETCH(int, resposta);
        TestContext t;
        cenario(t);
        // Gives the title one earlier payment, without which there would be nothing to reverse and
        // CodigoUltimaBaixa would have no payment to name.
        pagoEmParte(t);
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        QVERIFY(f.MostraTitulo("00001"));
        QVERIFY(f.CmdExtornar->isEnabled());
        QVERIFY(!f.CodigoUltimaBaixa.isEmpty());
        t.msgs->answer(resposta);
        f.CmdExtornar->click();
        QCOMPARE(t.msgs->shown.first().text, QString("Confirma o EXTORNO do último pagamento para este título?"));
        // Starting from one payment, yes removes it and leaves 0, while no leaves the 1 in place.
        QCOMPARE(t.db().table("ContaPagarBaixa").count().value, resposta == 6 ? 0 : 1);
        // Whichever the answer, the screen ends with the panel closed and saving enabled.
        QVERIFY(!f.FraBaixa->isVisibleTo(&f));
        QVERIFY(f.CmdGravar->isEnabled());
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstFrmLancCPagarBaixa)
#include "tst_frmlanccpagar_baixa.moc"
