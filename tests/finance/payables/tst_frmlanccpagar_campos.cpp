// The payables screen's own boxes: the title's keys, formats and Enter chain, and
// the payment panel's Enter table, amount keys, bank document and note.
#include "LancPagarTela.h"
#include "core/AppContext.h"
#include "finance/payables/FrmParcelasCP.h"
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {

// Rows every test here starts from, mostly handed to TELA_PAGAR. Tests that need more rows before
// the screen is built call it by hand on their own TestContext and construct the form afterwards.
void cadastros(TestContext &t)
{
    cenario(t);
    empresaComConta(t);
    // QVERIFY leaves only the function it stands in, so a failed insert here marks the test as
    // failed while the calling test still runs on.
    QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "004"}, {"nome", "ANA"}}).ok());
}

// Title 00001 in the paying mode with the date and the authoriser given, named.
void noPainel(FrmLancCPagar &f)
{
    // The label is written directly, with no lookup of the code, so tests begin with an authoriser
    // already named.
    pagando(f);
    f.LblDescAutorizaP->setText("ANA");
}

} // namespace

// Each slot builds its own context and screen, so no state passes between tests, and a slot named
// X_data supplies the rows for X. Checks made when a box is left may end with the focus moved
// again through the event loop, which is why focus and texts are mostly awaited with QTRY_COMPARE.
// A reply to a message is queued with answer() before the step that raises it.
class TstFrmLancCPagarCampos : public QObject {
    Q_OBJECT
private slots:
    void parcelas_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        QTest::addColumn<bool>("dias");    // the day count shown
        QTest::addColumn<bool>("recusado"); // "Por favor, digite um valor entre 1 e 24."
        // A single installment has no interval, so the day count stays hidden; from 2 up it is
        // shown, as the rows for 3 and 24 check.
        QTest::newRow("1") << "1" << "01" << false << false;
        QTest::newRow("3") << "3" << "03" << true << false;
        QTest::newRow("24") << "24" << "24" << true << false;
        // 0 and 25 lie just outside the accepted range 1 to 24, so both are refused and emptied.
        QTest::newRow("0") << "0" << "" << false << true;
        QTest::newRow("25") << "25" << "" << false << true;
        // Leaving the box empty is neither refused nor filled in; the focus simply goes on.
        QTest::newRow("vazio") << "" << "" << false << false;
    }
    void parcelas()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        QFETCH(bool, dias);
        QFETCH(bool, recusado);
        TELA_PAGAR(t, f, cadastros);
        tituloNovo(f);
        foca(f.TxtParcela);
        escreve(f.TxtParcela, QString());
        // The extra "x" tests the key filter: for the row "3" the keys are "3x" and the box holds
        // "3", still unpadded because it has not been left.
        digita(f.TxtParcela, digitado + "x");
        QCOMPARE(f.TxtParcela->text(), digitado);
        if (recusado)
            t.msgs->answer(0);
        // Leaving the box is what checks the number and pads it, "3" to "03".
        f.TxtVencimento->setFocus();
        if (recusado) {
            QTRY_COMPARE(t.msgs->lastText(), QString("Por favor, digite um valor entre 1 e 24."));
            QCOMPARE(t.msgs->lastStyle(), 64);
            QTRY_COMPARE(focado(), QString("TxtParcela"));
        } else {
            QTRY_COMPARE(focado(), QString("TxtVencimento"));
            // Pending events run first, so that a message raised late would already be in the list
            // when it is checked for being empty.
            QCoreApplication::processEvents();
            QVERIFY(t.msgs->shown.isEmpty());
        }
        QCOMPARE(f.TxtParcela->text(), fica);
        QCOMPARE(f.TxtQtdParcelas->isVisibleTo(&f), dias);
        QCOMPARE(f.LblQtdParcelas->isVisibleTo(&f), dias);
        // Clearing hides the day count again.
        f.LimpaTela();
        QVERIFY(!f.TxtQtdParcelas->isVisibleTo(&f));
    }

    // Clearing the screen hides the day count between installments but keeps what
    // was typed last, which the next installment plan reads.
    void diasMantidosAoLimpar()
    {
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(t.db().table("TipoDocumento").insert({{"codigo", "001"}, {"descricao", "NOTA"}}).ok());
        QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "003"}, {"nome", "CARLOS"}}).ok());
        QCOMPARE(f.TxtQtdParcelas->text(), QString("30")); // as designed
        tituloNovo(f);
        escreve(f.TxtParcela, "03");
        // Text written by code does not leave the installment box, so the day count is shown by
        // hand here; a hidden box could not take the focus.
        f.TxtQtdParcelas->show();
        foca(f.TxtQtdParcelas);
        // The selection makes the typed 15 replace the designed 30 instead of adding to it.
        f.TxtQtdParcelas->selectAll();
        digita(f.TxtQtdParcelas, "15");
        f.TxtValor->setFocus();
        QTRY_COMPARE(f.TxtQtdParcelas->text(), QString("15"));
        clica(f.CmdLimpar);
        QVERIFY(!f.TxtQtdParcelas->isVisibleTo(&f));
        QCOMPARE(f.TxtQtdParcelas->text(), QString("15"));
        // The installment count goes back to its default while the days keep the typed value.
        QCOMPARE(f.TxtParcela->text(), QString("01"));
        // A bill in three installments: the plan steps by the kept days.
        tituloNovo(f);
        escreve(f.TxtParcela, "03");
        QString segundo;
        // The installment dialog is modal, so the click on CmdGravar does not return until it
        // closes. This function therefore runs from the dialog's own event loop and posts itself
        // again until the dialog is active and visible. It must be queued before the click, and it
        // may capture locals by reference because they outlive that click.
        std::function<void()> joga = [&] {
            auto *p = qobject_cast<FrmParcelasCP *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()) {
                QTimer::singleShot(0, &f, joga);
                return;
            }
            // Index 1 is the second installment. Its date has to be read before close(), while the
            // dialog is still there.
            segundo = p->TxtVencimento[1]->texto();
            // 7 is the "no" answer, queued before close().
            t.msgs->answer(7);
            p->close();
        };
        QTimer::singleShot(0, &f, joga);
        f.CmdGravar->click();
        // The first due date is 05/04/2024, so 15 kept days give 20/04/2024; the designed 30 would
        // have given 05/05/2024.
        QCOMPARE(segundo, QString("20/04/2024"));
        // Clearing after the save keeps it too.
        QCOMPARE(f.TxtQtdParcelas->text(), QString("15"));
    }

    // The amount goes through three separate checks: the filter on typed keys, the formatting and
    // zero check on leaving, and the check on text written by code, which the key filter never
    // sees.
    void valorDoTitulo()
    {
        TELA_PAGAR(t, f, cadastros);
        tituloNovo(f);
        escreve(f.TxtValor, QString());
        foca(f.TxtValor);
        digita(f.TxtValor, "1234.5,x");
        QCOMPARE(f.TxtValor->text(), QString("1234,5")); // a point types the comma; a second is refused
        f.TxtValor->selectAll();
        digita(f.TxtValor, "7,");
        QCOMPARE(f.TxtValor->text(), QString("7,")); // the comma inside the selection does not count
        escreve(f.TxtValor, "1234,5");
        // Leaving the box adds the thousands point and fills up two decimals.
        f.CmdGravar->setFocus();
        QTRY_COMPARE(f.TxtValor->text(), QString("1.234,50"));
        // Zero is refused.
        foca(f.TxtValor);
        escreve(f.TxtValor, "0,00");
        t.msgs->answer(0);
        f.CmdGravar->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString("Digite um valor maior que zero."));
        QCOMPARE(t.msgs->lastStyle(), 64);
        QVERIFY(f.TxtValor->text().isEmpty());
        QTRY_COMPARE(focado(), QString("TxtValor"));
        // What is no number is emptied at once.
        escreve(f.TxtValor, "12a");
        QVERIFY(f.TxtValor->text().isEmpty());
        // A lone comma is the exception: it is no number yet, but it stays.
        escreve(f.TxtValor, ",");
        QCOMPARE(f.TxtValor->text(), QString(","));
    }

    // Enter through the title, box by box.
    void enterDoTitulo_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("antes"); // what the box holds ("-": as filled)
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("foco");
        // The fixture already holds title 00001, so the new one is expected as 00002.
        QTest::newRow("controle") << "TxtControle" << "-" << "00002" << "TxtEmpresa";
        QTest::newRow("documento") << "TxtDocumento" << "-" << "NF90" << "TxtTipoDoc";
        QTest::newRow("observação") << "TxtObservacao" << "nota" << "Nota" << "TxtEmissao";
        // An empty date box is filled with 05/03/2024, the day these tests take as today.
        QTest::newRow("emissão vazia: hoje") << "TxtEmissao" << "__/__/____" << "05/03/2024" << "TxtData";
        QTest::newRow("processamento") << "TxtData" << "-" << "05/03/2024" << "TxtParcela";
        QTest::newRow("parcelas") << "TxtParcela" << "-" << "01" << "TxtVencimento";
        // Enter on an empty count stays in the box, unlike leaving it by a change of focus, which
        // parcelas() lets through.
        QTest::newRow("parcelas vazia") << "TxtParcela" << "" << "" << "TxtParcela";
        QTest::newRow("vencimento") << "TxtVencimento" << "-" << "05/04/2024" << "TxtValor";
        // The target depends on the mode: a new title goes on to CmdGravar, while an opened one
        // goes to CmdAlterar, as enterNoValorDeUmTituloAberto() checks.
        QTest::newRow("valor, título novo") << "TxtValor" << "-" << "120,00" << "CmdGravar";
        QTest::newRow("valor vazio") << "TxtValor" << "" << "" << "TxtValor";
    }
    void enterDoTitulo()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        QFETCH(QString, foco);
        TELA_PAGAR(t, f, cadastrosDaTela);
        tituloNovo(f);
        // The lambda prepares the box before Enter is pressed; with "-" it leaves what
        // tituloNovo() filled in.
        enterLeva(t, f, caixa, [&](QLineEdit *c) {
            if (antes == "-")
                return;
            escreve(c, antes);
            // The note is emptied and typed key by key because its capital comes from the typing:
            // "nota" becomes "Nota".
            if (caixa == "TxtObservacao") {
                escreve(c, QString());
                digita(c, antes);
            }
        }, foco, depois);
    }

    // With a title opened rather than new, Enter in the amount leads to the change command instead
    // of the save command.
    void enterNoValorDeUmTituloAberto()
    {
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(f.MostraTitulo("00001"));
        foca(f.TxtValor);
        enter(f.TxtValor);
        QTRY_COMPARE(focado(), QString("CmdAlterar"));
    }

    // The day count is more lenient than the installment count: an empty box becomes "00" and lets
    // the focus go on, and leaving it pads "7" to "07". Text that is no number is emptied as soon
    // as it is written.
    void diasEntreParcelas()
    {
        TELA_PAGAR(t, f, cadastros);
        tituloNovo(f);
        escreve(f.TxtParcela, "03");
        f.TxtQtdParcelas->show();
        foca(f.TxtQtdParcelas);
        escreve(f.TxtQtdParcelas, QString());
        enter(f.TxtQtdParcelas);
        QCOMPARE(f.TxtQtdParcelas->text(), QString("00"));
        QTRY_COMPARE(focado(), QString("TxtValor"));
        foca(f.TxtQtdParcelas);
        escreve(f.TxtQtdParcelas, "7");
        f.TxtValor->setFocus();
        QTRY_COMPARE(f.TxtQtdParcelas->text(), QString("07"));
        escreve(f.TxtQtdParcelas, "x");
        QVERIFY(f.TxtQtdParcelas->text().isEmpty());
    }

    // What each box keeps of the keys typed into it, empty and with the focus.
    void digitacao_data()
    {
        QTest::addColumn<QString>("tela"); // "limpa", "título" (a new one) or "pagando"
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        // Refused keys are dropped one at a time, so "1a 2" leaves "12".
        QTest::newRow("controle: só dígitos") << "limpa" << "TxtControle" << "1a 2" << "12";
        // The leading blank is dropped as well, and each word gets its capital.
        QTest::newRow("observação em nome próprio") << "título" << "TxtObservacao" << " nota fiscal" << "Nota Fiscal";
        // The amounts: a point types the comma; a second comma and letters are refused.
        for (const char *c : {"TxtJuros", "TxtDesconto", "TxtEmDinheiro", "TxtEmBanco", "TxtEmOutros"})
            QTest::newRow(c) << "pagando" << c << "12.5,a" << "12,5";
        // The reconciliation flag: s becomes S, other letters are dropped.
        QTest::newRow("conciliar: outra letra") << "pagando" << "TxtConciliar" << "x" << "";
        QTest::newRow("conciliar: s") << "pagando" << "TxtConciliar" << "s" << "S";
        // The payment note in proper case while typed at the end.
        QTest::newRow("nota do pagamento") << "pagando" << "TxtObservacaoOutros" << " pagamento parcial do boleto"
                                           << "Pagamento Parcial Do Boleto";
    }
    void digitacao()
    {
        QFETCH(QString, tela);
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        TELA_PAGAR(t, f, cadastros);
        // The screen is brought to a state in which the box can be used: a payment box needs the
        // paying mode, a title box a new title, and the control number a cleared screen.
        if (tela == "limpa")
            f.LimpaTela();
        else if (tela == "título")
            tituloNovo(f);
        else
            noPainel(f);
        auto *c = f.findChild<QLineEdit *>(caixa);
        QVERIFY(c);
        // Emptied before it gets the focus, so the result holds nothing but what the typed keys
        // left.
        escreve(c, QString());
        foca(c);
        digita(c, digitado);
        QCOMPARE(c->text(), fica);
    }

    // Text written whole is judged whole: "1x" empties the box, where the same keys typed one by
    // one would leave "1".
    void controleEscritoSemDigitos()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        escreve(f.TxtControle, "1x");
        QVERIFY(f.TxtControle->text().isEmpty());
    }

    void dicasDasDatas_data()
    {
        QTest::addColumn<QString>("moldura");
        QTest::addColumn<QString>("dica");
        QTest::newRow("emissão") << "MovEmissao" << "Digite aqui a data de emissão do documento.";
        QTest::newRow("processamento") << "MovData" << "Digite aqui a data de processamento do documento.";
        QTest::newRow("vencimento") << "MovVencimento" << "Digite aqui a data de vencimento do documento.";
        QTest::newRow("pagamento") << "MovPagamento" << "Digite aqui a data de pagamento da conta.";
    }
    void dicasDasDatas()
    {
        QFETCH(QString, moldura);
        QFETCH(QString, dica);
        TELA_PAGAR(t, f, cadastros);
        // The payment date's frame belongs to the payment panel, so the paying mode is used for
        // all four rows.
        noPainel(f);
        auto *m = f.findChild<QLabel *>(moldura);
        QVERIFY(m);
        // The hint is tied to the frame label under the mouse, not to the date box, and appears in
        // the screen's message label.
        QTest::mouseMove(m, QPoint(1, 1));
        QCOMPARE(f.mensagem()->text(), dica);
    }

    // Enter through the payment panel, box by box.
    void enterDoPainel_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("antes");    // "-": as the first press left it
        QTest::addColumn<QString>("restante"); // the remaining total
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("foco");
        QTest::newRow("pagamento vazio: hoje") << "TxtPagamento" << "__/__/____" << "500,00" << "05/03/2024"
                                               << "TxtAutorizaP";
        // Interest and discount turn an empty box into "0,00", whereas the cash, cheque, bank and
        // other amounts may stay empty.
        QTest::newRow("juros vazio") << "TxtJuros" << "" << "500,00" << "0,00" << "TxtDesconto";
        QTest::newRow("desconto vazio") << "TxtDesconto" << "" << "500,00" << "0,00" << "TxtEmDinheiro";
        QTest::newRow("dinheiro") << "TxtEmDinheiro" << "" << "500,00" << "" << "TxtEmCheque";
        QTest::newRow("cheque, resta") << "TxtEmCheque" << "" << "500,00" << "" << "TxtBanco";
        QTest::newRow("cheque, nada resta") << "TxtEmCheque" << "" << "0,00" << "" << "CmdBaixar";
        QTest::newRow("banco com valor") << "TxtEmBanco" << "100" << "500,00" << "100,00" << "TxtHistorico";
        // Without a bank amount there is no history or document to give, so Enter goes to
        // CmdBaixar even though 500,00 is still open.
        QTest::newRow("banco sem valor") << "TxtEmBanco" << "" << "500,00" << "" << "CmdBaixar";
        QTest::newRow("documento") << "TxtDocumentoP" << "D1" << "500,00" << "D1" << "TxtConciliar";
        QTest::newRow("conciliar, resta") << "TxtConciliar" << "N" << "500,00" << "N" << "TxtEmOutros";
        QTest::newRow("conciliar, nada resta") << "TxtConciliar" << "N" << "0,00" << "N" << "CmdBaixar";
        // The flag has to be given: Enter on an empty one keeps the focus there.
        QTest::newRow("conciliar vazio") << "TxtConciliar" << "" << "500,00" << "" << "TxtConciliar";
        QTest::newRow("outros") << "TxtEmOutros" << "" << "500,00" << "" << "TxtObservacaoOutros";
        // The note already in the box keeps its small letters; proper case is applied while
        // typing, not on Enter.
        QTest::newRow("nota") << "TxtObservacaoOutros" << "-" << "500,00" << "compra de halteres" << "CmdBaixar";
    }
    void enterDoPainel()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, antes);
        QFETCH(QString, restante);
        QFETCH(QString, depois);
        QFETCH(QString, foco);
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        // The bank document box sends the focus back to the history when that is empty, so a
        // history is given before any row runs.
        escreve(f.TxtHistorico, "002");
        // The remaining total is written over directly, which sets the branch under test without
        // entering payments that add up to it.
        escreve(f.TxtValorRestante, restante);
        enterLeva(t, f, caixa, [&](QLineEdit *c) {
            if (antes != "-")
                escreve(c, antes);
        }, foco, depois);
    }

    // The payment date's calendar: a date picked goes in as it is (the box is not
    // entered, so a past date stays), nothing picked puts the focus in the box.
    void calendarioDoPagamento()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        QString escolha;
        t.nav->onOpen["FrmCalen"] = [&] {
            t.ctx.st.DataCalendario = escolha;
            return 1;
        };
        // The focus is taken elsewhere first, so that finding it in TxtPagamento afterwards shows
        // the button put it there.
        f.CmdLimpar->setFocus();
        f.CmdPagamento->click();
        QTRY_COMPARE(focado(), QString("TxtPagamento"));
        // With nothing picked the date already in the box is kept.
        QCOMPARE(f.TxtPagamento->texto(), QString("05/03/2024"));
        f.CmdLimpar->setFocus();
        QCoreApplication::processEvents();
        escolha = "01/03/2024";
        f.CmdPagamento->click();
        // 01/03/2024 is before the tests' today, 05/03/2024, yet it stays and no message is shown.
        QCOMPARE(f.TxtPagamento->texto(), QString("01/03/2024"));
        QTRY_COMPARE(focado(), QString("TxtAutorizaP"));
        QVERIFY(t.msgs->shown.isEmpty());
    }

    // Tab through the panel: the boxes in order, the command column after the
    // reconciliation flag, then the other means.
    void tabDoPainel()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        QStringList vistos;
        QWidget *w = f.TxtPagamento;
        // The focus chain is a ring, so the limit of 40 steps ends the walk even if the last box
        // is never met; the comparison below then fails with the list that was seen.
        for (int i = 0; i < 40 && w != f.TxtObservacaoOutros; ++i) {
            // The step comes before the test, so the walk moves on at least once, then passes over
            // whatever Tab would skip: widgets without a tab policy, hidden ones and disabled
            // ones.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled());
            vistos << w->objectName();
        }
        // The walk starts at TxtPagamento and records only what follows it, so that box is not in
        // the list. Adding or reordering a widget in the panel means changing this list too.
        const QStringList esperado{"CmdPagamento", "TxtAutorizaP", "CmdAutorizaP", "TxtJuros", "TxtDesconto",
                                   "TxtEmDinheiro", "CmdCheque", "TxtEmCheque", "TxtBanco", "CmdBanco",
                                   "TxtAgencia", "CmdAgencia", "TxtConta", "CmdConta", "TxtEmBanco",
                                   "TxtHistorico", "CmdHistorico", "TxtDocumentoP", "CmdGeraCodigo",
                                   "TxtConciliar", "CmdBaixar", "CmdLimpar", "cmdFechar", "TxtEmOutros",
                                   "TxtObservacaoOutros"};
        QCOMPARE(vistos, esperado);
    }

    void virgulaSozinhaNosJuros()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        // Interest and discount: a lone comma is kept while typing, "0,00" on leaving.
        escreve(f.TxtJuros, ",");
        QCOMPARE(f.TxtJuros->text(), QString(","));
        foca(f.TxtJuros);
        f.TxtDesconto->setFocus();
        QTRY_COMPARE(f.TxtJuros->text(), QString("0,00"));
    }

    // A bank document already posted to the account under this history is refused.
    void documentoDoBancoRepetido()
    {
        // Built by hand instead of with TELA_PAGAR, because the posted document has to be in the
        // table as well before the screen opens.
        TestContext t;
        cadastros(t);
        AccountKey k;
        // The row shares account, history and document with what is entered below. Its amount is
        // 10,00 against the 100,00 being paid, so a differing amount does not let a repeated
        // document through.
        QVERIFY(t.db().table("LancContaCorrente").insert({{"banco", k.banco}, {"agencia", k.agencia},
                                                          {"conta", k.conta}, {"historico", "002"},
                                                          {"documento", "D77"}, {"valor", Money::fromCents(1000)}}).ok());
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        noPainel(f);
        // A bank amount and a history come first: each box sends the focus back when the one
        // before it is empty, and the document is reached through both.
        escreve(f.TxtEmBanco, "100,00");
        escreve(f.TxtHistorico, "002");
        foca(f.TxtDocumentoP);
        // D78 is not posted, so it passes. This shows that the refusal of D77 below comes from the
        // document and not from the account or history.
        escreve(f.TxtDocumentoP, "D78");
        f.TxtConciliar->setFocus();
        QCoreApplication::processEvents();
        QTRY_COMPARE(focado(), QString("TxtConciliar"));
        QVERIFY(t.msgs->shown.isEmpty());
        foca(f.TxtDocumentoP);
        escreve(f.TxtDocumentoP, "D77");
        t.msgs->answer(0);
        f.TxtConciliar->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString::fromUtf8(TextoDocumentoBanco));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(t.msgs->beeps > 0);
        QVERIFY(f.TxtDocumentoP->text().isEmpty());
        QTRY_COMPARE(focado(), QString("TxtDocumentoP"));
    }

    // A cheque amount over the total is emptied and the cheque choice opens again.
    void chequeAlemDoTotalReabreAEscolha()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        escreve(f.TxtEmDinheiro, "400,00");
        // 400,00 in cash alone is within the total, so the calculation succeeds. Only the 200,00
        // cheque on top, 600,00 together, goes over it.
        QVERIFY(f.CalculaTotais());
        foca(f.TxtEmCheque);
        escreve(f.TxtEmCheque, "200,00");
        // The cheque choice is opened but returns nothing chosen, so the emptied cheque amount
        // stays empty.
        t.nav->onOpen["FrmBaixaCheque"] = [] { return 0; };
        t.msgs->answer(0);
        f.TxtEmOutros->setFocus();
        // The whole list is compared, so the choice must have opened exactly once and no other
        // screen with it.
        QTRY_COMPARE(t.nav->opened, QStringList{"FrmBaixaCheque"});
        QCOMPARE(t.msgs->shown.first().text, QString::fromUtf8(TextoExcede));
        QVERIFY(f.TxtEmCheque->text().isEmpty());
    }

    // The other-means note is entered with a payment and hidden while one is shown.
    void notaDeOutrosSoAoPagar()
    {
        TestContext t;
        cadastros(t);
        // The partial payment is stored before the form exists, so MostraTitulo() finds a payment
        // to show.
        pagoEmParte(t);
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        QVERIFY(f.MostraTitulo("00001"));
        // The panel itself is visible while a stored payment is shown; only the note is hidden,
        // until CmdBaixar starts a new payment.
        QVERIFY(f.FraBaixa->isVisibleTo(&f));
        QVERIFY(!f.TxtObservacaoOutros->isVisibleTo(&f));
        f.CmdBaixar->click();
        QVERIFY(f.TxtObservacaoOutros->isVisibleTo(&f));
    }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TstFrmLancCPagarCampos)
#include "tst_frmlanccpagar_campos.moc"
