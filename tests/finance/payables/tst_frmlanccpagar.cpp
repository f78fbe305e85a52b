/*
 * Drives the screen that enters, alters, deletes and re-files bills to pay, typing into its boxes
 * and clicking its buttons, then checks the widgets and reads the tables back. The helpers at the
 * top store the fixture, fill the boxes and reduce the button states to one string that can be
 * compared. Answers to message boxes are queued in t.msgs before the click that raises them, and
 * the search and calendar screens are stood in for by callbacks on t.nav. Checks that run when a
 * box loses focus are queued, so results that depend on them are awaited with the QTRY macros. The
 * tests that cut a COMMIT put a relay between the screen and the server and count rows through a
 * second, direct connection.
 */
#include "LancPagarTela.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/payables/FrmParcelasCP.h"
#include "finance/payables/LancCPagarRegras.h"
#include "core/TableGateway.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {

// The title's boxes filled as a user would leave them, number 00002.
void preenche(FrmLancCPagar &f, const QString &documento = "NF90")
{
    // The description labels are set by hand because no code box is left here, so no lookup fills
    // them; the supplier's text turns up again in the names the cut-save tests expect. TxtParcela
    // is not touched: it stays at the "01" a cleared screen shows, and a test that wants
    // installments writes it after this call. An empty `documento` leaves the box free for a
    // generated number.
    escreve(f.TxtControle, "00002");
    escreve(f.TxtEmpresa, "001");
    f.LblDescEmpresa->setText("KELMO");
    escreve(f.TxtDocumento, documento);
    escreve(f.TxtTipoDoc, "001");
    escreve(f.TxtFornecedor, "00007");
    f.LblDescFornecedor->setText("PESOS & CIA");
    escreve(f.TxtGrupo, "0300");
    f.LblDescGrupo->setText("DESPESAS");
    escreve(f.TxtAutoriza, "003");
    escreve(f.TxtEmissao, "01/03/2024");
    escreve(f.TxtData, "05/03/2024");
    escreve(f.TxtVencimento, "05/04/2024");
    escreve(f.TxtValor, "120,00");
}

// The screen cleared, the next number proposed, then `numero` typed and left.
void numeroDigitado(FrmLancCPagar &f, const QString &numero)
{
    // The wait for 00002 matters: a proposal arriving after the typing would overwrite `numero`.
    // Moving the focus to TxtEmpresa at the end is what triggers the number's leave check, which
    // runs later from the event loop, so callers have to wait for its outcome.
    f.CmdLimpar->setFocus();
    f.CmdLimpar->click();
    QTRY_COMPARE(f.TxtControle->text(), QString("00002"));
    escreve(f.TxtControle, numero);
    f.TxtEmpresa->setFocus();
}

// The state of the button column and the panel, as one line.
QString modo(FrmLancCPagar &f)
{
    // isVisibleTo(window) tells whether the widget would show when its window does, so the answer
    // doesn't depend on the window being on display. The two marks are independent: "ve" is shown
    // and enabled, "v-" shown but disabled, "-e" hidden yet enabled, "--" neither.
    auto b = [](QWidget *w) { return QString(w->isVisibleTo(w->window()) ? "v" : "-") + (w->isEnabled() ? "e" : "-"); };
    return QStringList{"gravar:" + b(f.CmdGravar),       "baixar:" + b(f.CmdBaixar),
                       "alterar:" + b(f.CmdAlterar),     "extornar:" + b(f.CmdExtornar),
                       "excluir:" + b(f.CmdExcluir),     "grupo:" + b(f.CmdMudarGrupo),
                       "painel:" + b(f.FraBaixa),        "cabecalho:" + b(f.TxtEmpresa),
                       "parcela:" + b(f.TxtParcela)}
        .join(' ');
}

// The fixture's registers and title, and the company the title fields seek.
void cadastros(TestContext &t)
{
    // The fixture holds title 00001 (document NF77, supplier 00007, 500,00), which is why the next
    // free number is 00002 throughout and why the row counts below start from 1.
    cenario(t);
    QVERIFY(t.db().table("Empresa").insert({{"Codigo", "001"}, {"Empresa", "Academia Kelmo Ltda"},
                                           {"abreviacao", "KELMO"}}).ok());
}

// Writes straight to the stored row, past the screen. Called before a title is shown it prepares
// its state; called afterwards it plays another workstation changing the title while this screen
// still holds the old values.
void marca(TestContext &t, const QString &controle, const Row &mudancas)
{
    Row r = tituloGuardado(t, controle);
    QVERIFY(t.db().table("ContaPagar").update(r.regId(), mudancas).ok());
}

} // namespace

// Each slot builds its own TestContext, so no test relies on rows, messages or answers left by
// another. A slot ending in _data supplies the rows of the slot with the same name, which reads
// them with QFETCH.
class TstFrmLancCPagar : public QObject {
    Q_OBJECT
private slots:
    // Opens the form by its registered name and checks the state it starts in, which differs in
    // one point from the state LimpaTela leaves: the hidden re-file button is enabled at first and
    // disabled after clearing.
    void abertoPeloMenu()
    {
        QVERIFY(FormRegistry::instance().has("FrmLancCPagar"));
        TestContext t;
        auto f = abreForm<FrmLancCPagar>(t, "FrmLancCPagar");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Lançamento de Contas a Pagar"));
        QCOMPARE(f->height(), FormBase::tw(4945));
        QCOMPARE(f->TxtData->text(), QString("05/03/2024"));
        QCOMPARE(f->TxtParcela->text(), QString("01"));
        // The designed state: the new mode with the re-file button still enabled. Of
        // the buttons that share a place only the mode's own shows: "Baixar" under
        // "Grava", "Extorna" and the re-file under "Altera" stay hidden.
        QCOMPARE(modo(*f), QString("gravar:ve baixar:-- alterar:v- extornar:-- excluir:v- grupo:-e painel:-- "
                                   "cabecalho:ve parcela:ve"));
        f->LimpaTela();
        QVERIFY(!f->CmdMudarGrupo->isEnabled());
        QCOMPARE(f->TxtParcela->text(), QString("01"));
    }

    void modos_data()
    {
        // In these rows `pago` is in cents, and -1 leaves the fixture's title untouched, which is
        // different from a payment of zero. An empty `foco` means the focus isn't checked.
        QTest::addColumn<QString>("baixado");
        QTest::addColumn<qint64>("pago");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("foco");
        // Nothing paid: the title can be paid, altered or deleted and its header edited, but the
        // installment box is locked, as it is in the other two rows.
        QTest::newRow("aberto") << "N" << qint64(-1)
                                << "gravar:-- baixar:ve alterar:ve extornar:-- excluir:ve grupo:-- painel:-- "
                                   "cabecalho:ve parcela:v-"
                                << "";
        // 10000 cents is 100,00 of the title's 500,00, with Baixado still "N". A further payment
        // is allowed, but altering and deleting are not; reversal and re-filing take their place
        // and the payment panel appears, locked.
        QTest::newRow("parcial") << "N" << qint64(10000)
                                 << "gravar:-- baixar:ve alterar:-- extornar:ve excluir:v- grupo:ve painel:v- "
                                    "cabecalho:v- parcela:v-"
                                 << "CmdBaixar";
        // 50000 cents settles the whole 500,00, so Baixado is "S" and "Baixar" is disabled while
        // still showing. With nothing left to pay the focus goes to CmdLimpar.
        QTest::newRow("pago") << "S" << qint64(50000)
                              << "gravar:-- baixar:v- alterar:-- extornar:ve excluir:v- grupo:ve painel:v- "
                                 "cabecalho:v- parcela:v-"
                              << "CmdLimpar";
    }
    // Loads the title in each payment state, compares the whole button column at once, then clears
    // the screen. The payment has to be written before the number is typed, since the mode follows
    // from the row as it is loaded.
    void modos()
    {
        QFETCH(QString, baixado);
        QFETCH(qint64, pago);
        QFETCH(QString, esperado);
        QFETCH(QString, foco);
        TestContext t;
        cadastros(t);
        if (pago >= 0)
            marca(t, "00001", {{"Baixado", baixado}, {"ValorPago", Money::fromCents(pago)},
                               {"DataPagamento", QDate(2024, 3, 4)}});
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        // A number typed and left loads the title.
        numeroDigitado(f, "1");
        QTRY_COMPARE(f.TxtDocumento->text(), QString("NF77"));
        QCOMPARE(f.TxtControle->text(), QString("00001"));
        QCOMPARE(f.TxtParcela->text(), QString("01"));
        QCOMPARE(modo(f), esperado);
        // A title with a payment makes the window taller to fit the payment panel; clearing has to
        // bring the height back to that of the new mode as well as reset the buttons.
        QCOMPARE(f.height(), FormBase::tw(pago >= 0 ? 8610 : 4945));
        if (!foco.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        // Clearing returns to the new mode from any of them.
        f.CmdLimpar->click();
        QCOMPARE(modo(f), QString("gravar:ve baixar:-- alterar:v- extornar:-- excluir:v- grupo:-- painel:-- "
                                  "cabecalho:ve parcela:ve"));
        QCOMPARE(f.height(), FormBase::tw(4945));
        QCOMPARE(f.TxtDocumento->text(), QString());
    }

    // With only 00001 stored, the next number is 00002. Typing 9 would leave a gap from 2 to 8, so
    // the box falls back to 00002 and the screen stays ready for a new title.
    void numeroLivreOuAcimaDoProximo()
    {
        TELA_PAGAR(t, f, cadastros);
        numeroDigitado(f, "9");
        QTRY_COMPARE(f.TxtControle->text(), QString("00002"));
        QVERIFY(f.CmdGravar->isEnabled());
    }

    // The number of a stored title typed over a new title and Grava clicked at once,
    // before the box's leave check ran: the check shows the stored title and turns
    // Grava off, and Grava then does nothing (no copy of the title stored).
    void gravaDepoisDaSaidaDoNumero()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        // The document is left empty so that the NF77 seen at the end can only have come from the
        // stored title being loaded.
        preenche(f, QString());
        QTRY_VERIFY(f.CmdGravar->isEnabled());
        foca(f.TxtControle);
        f.TxtControle->selectAll();
        QTest::keyClicks(f.TxtControle, "00001");
        // The click takes the focus from the box; its leave check is still queued.
        f.CmdGravar->setFocus();
        // click() runs the button's handler at once, without returning to the event loop, so the
        // queued leave check has had no turn yet. The handler therefore has to get that check done
        // before it decides whether to save; otherwise the typed values would be saved under a
        // number already in use.
        f.CmdGravar->click();
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(f.TxtDocumento->text(), QString("NF77"));
        QVERIFY(!f.CmdGravar->isEnabled());
        QCOMPARE(t.db().table("ContaPagar").count().value, 1);
    }

    // Follows a generated document number from the button to the saved title. The number is held
    // in CodigoGerado while the title is being typed and reaches the GeraCodigo table with the
    // save.
    void gravaComNumeroGerado()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        preenche(f, QString());
        // Without a company the button only moves the focus.
        escreve(f.TxtEmpresa, QString());
        f.CmdGeraCodigo2->click();
        QVERIFY(f.TxtEmpresa->hasFocus());
        QVERIFY(f.TxtDocumento->text().isEmpty());
        escreve(f.TxtEmpresa, "001");
        f.CmdGeraCodigo2->click();
        // The generated text reads as day and month 05/03 followed by the counter 1, the same 1
        // that CodigoGerado holds.
        QCOMPARE(f.TxtDocumento->text(), QString("05031"));
        QCOMPARE(f.CodigoGerado, QString("1"));
        // No counter row is written yet, so a title given up at this point uses up no number.
        // After Grava there is exactly one row, with the counter padded to 000001.
        QCOMPARE(t.db().table("GeraCodigo").count().value, 0);
        // A document already there is never replaced.
        f.CmdGeraCodigo2->click();
        QCOMPARE(f.TxtDocumento->text(), QString("05031"));
        f.CmdGravar->click();
        auto gerados = linhas(t, "GeraCodigo", "geracodigo1");
        QCOMPARE(gerados.size(), 1);
        QCOMPARE(gerados[0].text("codigo"), QString("000001"));
        Row r = tituloGuardado(t, "00002");
        QCOMPARE(r.text("Documento"), QString("05031"));
        QCOMPARE(r.text("QuantidadeParcelas"), QString("01"));
        QCOMPARE(r.money("Valor"), Money::fromCents(12000));
        // Cleared together with the screen, so the number just used is not carried into the next
        // title.
        QVERIFY(f.CodigoGerado.isEmpty());
        QVERIFY(f.TxtControle->hasFocus());
        QVERIFY(f.CmdGravar->isEnabled());
    }

    // One required box is emptied in an otherwise complete title. The refusal puts the focus on
    // that box, and the table still holds just the fixture's title.
    void gravaRecusaCampoVazio()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        preenche(f);
        escreve(f.TxtFornecedor, QString());
        t.msgs->answer(0);
        f.CmdGravar->click();
        QCOMPARE(t.msgs->lastStyle(), 64);
        QVERIFY(f.TxtFornecedor->hasFocus());
        QCOMPARE(t.db().table("ContaPagar").count().value, 1);
    }

    void parcelas_data()
    {
        QTest::addColumn<bool>("finaliza");
        QTest::newRow("declinado: um título") << false;
        QTest::newRow("finalizado: três títulos") << true;
    }
    // Asks for three installments, then either finishes or closes the installment dialog.
    // Finished, three titles join the fixture's one and make 4; closed, the bill is still stored,
    // but as a single title, which makes 2.
    void parcelas()
    {
        QFETCH(bool, finaliza);
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        preenche(f, "NF12345678");
        escreve(f.TxtParcela, "03");
        // The box is emptied first because the generator never replaces a document already there.
        // Once the number is generated, another document is typed over it, so the save must not
        // count the generated number as used: GeraCodigo stays empty in both rows.
        escreve(f.TxtDocumento, QString());
        escreve(f.TxtEmpresa, "001");
        f.CmdGeraCodigo2->click();
        QVERIFY(!f.CodigoGerado.isEmpty());
        escreve(f.TxtDocumento, "NF12345678");
        bool visto = false;
        // The dialog is modal, so the click on Grava doesn't return until it closes, and the test
        // has to act from inside the dialog's own event loop. This function is queued before the
        // click and queues itself again until the dialog is the active modal widget and visible.
        std::function<void()> joga = [&] {
            auto *p = qobject_cast<FrmParcelasCP *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()) {
                QTimer::singleShot(0, &f, joga);
                return;
            }
            visto = true;
            if (finaliza) {
                QTest::mouseClick(p->CmdFinalizar, Qt::LeftButton);
            } else {
                // Queued before close() because closing raises its question within that same call.
                t.msgs->answer(7);
                p->close();
            }
        };
        QTimer::singleShot(0, &f, joga);
        f.CmdGravar->click();
        QVERIFY(visto);
        QCOMPARE(t.db().table("GeraCodigo").count().value, 0);
        if (finaliza) {
            // The three installments take numbers 00002 to 00004. The ten characters of NF12345678
            // are cut to the first seven before the suffix, so the third one is NF12345/3; a short
            // document such as NF90 is kept whole and becomes NF90/3.
            QCOMPARE(t.db().table("ContaPagar").count().value, 4);
            QCOMPARE(tituloGuardado(t, "00004").text("Documento"), QString("NF12345/3"));
        } else {
            QCOMPARE(t.db().table("ContaPagar").count().value, 2);
            // The installment count is stored as 01 although 03 was typed, and the document keeps
            // its full length because no suffix is added.
            Row r = tituloGuardado(t, "00002");
            QCOMPARE(r.text("QuantidadeParcelas"), QString("01"));
            QCOMPARE(r.text("Documento"), QString("NF12345678"));
        }
        QCOMPARE(f.TxtParcela->text(), QString("01"));
        QVERIFY(f.TxtDocumento->text().isEmpty());
    }

    void incertoGravaUmaVez_data()
    {
        // `feita` tells on which side of the server the COMMIT was cut: true means the server
        // committed and the answer was lost, false means the COMMIT never got there. The screen
        // can't tell the two apart until the server answers again.
        QTest::addColumn<bool>("parcelado");
        QTest::addColumn<bool>("feita");
        QTest::newRow("one title: committed, answer dropped") << false << true;
        QTest::newRow("one title: cut before the server") << false << false;
        QTest::newRow("three installments: committed, answer dropped") << true << true;
        QTest::newRow("three installments: cut before the server") << true << false;
    }

    // A save whose COMMIT's answer is lost, the server out of reach for a while: the
    // screen is held, naming the bill, and keeps it while nothing more is stored; once
    // the server answers, a bill it stored (one title or the plan) goes on as after a
    // save, nothing said, the screen cleared for the next; one it never saw is said not
    // stored, and is stored once (a plan found not stored is followed by the bill as one
    // title, as after any plan that failed).
    void incertoGravaUmaVez()
    {
        QFETCH(bool, parcelado);
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cadastros(t);
        // The fixture is stored before the context is moved behind the relay. From then on the
        // screen's statements can be cut, while `direta` still reaches the server and can count
        // the titles during the outage.
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        const auto titulos = [&] { return direta->table("ContaPagar").count().value; };
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        f.LimpaTela();
        preenche(f);
        if (parcelado)
            escreve(f.TxtParcela, "03");
        int planos = 0;
        // Works like the polling in parcelas, but also counts the dialogs it finishes, which shows
        // that a retry or a recovery doesn't open the plan a second time.
        std::function<void()> finaliza = [&] {
            auto *p = qobject_cast<FrmParcelasCP *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()) {
                QTimer::singleShot(0, &f, finaliza);
                return;
            }
            ++planos;
            QTest::mouseClick(p->CmdFinalizar, Qt::LeftButton);
        };
        if (parcelado)
            QTimer::singleShot(0, &f, finaliza);
        // Rows expected while the outcome is unknown: the fixture's title alone is 1 when the
        // COMMIT never arrived, 2 with one new title, 4 with three installments.
        const int gravados = feita ? (parcelado ? 4 : 2) : 1;
        // Held: the bill on the screen, nothing more stored; the server back for the
        // third question.
        QStringList naEspera;
        // The callback records what is on the screen and what is stored each time the server is
        // asked. A committed plan should give "NF90 120,00 4" three times: same bill, same count.
        SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] {
            naEspera << QStringLiteral("%1 %2 %3").arg(f.TxtDocumento->text(), f.TxtValor->text()).arg(titulos());
        });
        t.msgs->clear();
        // Not stored, the failure asks whether to try again: not now.
        if (!feita)
            t.msgs->answer(Resp::No);
        f.CmdGravar->click();
        QVERIFY(relay.cortou());
        QCOMPARE(planos, parcelado ? 1 : 0);
        // The plan is named by every installment it stores, and their total.
        const QString nome = parcelado
            ? "conta a pagar do documento NF90 em 3 parcelas (NF90/1 a NF90/3), PESOS & CIA, 360,00"
            : "conta a pagar do documento NF90, PESOS & CIA, 120,00";
        // The amount typed is that of one installment, so the plan is named with 3 x 120,00 =
        // 360,00. One message is expected for the whole wait, however many times the server is
        // asked.
        QCOMPARE(segura->mensagens.size(), 1);
        QVERIFY2(segura->mensagens.first().contains(nome), qPrintable(segura->mensagens.first()));
        const QString tela = QStringLiteral("NF90 120,00 %1").arg(gravados);
        QCOMPARE(naEspera, QStringList({tela, tela, tela}));
        QCOMPARE(segura->perguntas, 3);
        if (feita) {
            // Stored: as after a save, nothing said.
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        } else {
            // Said once: not stored.
            QCOMPARE(t.msgs->shown.size(), 1);
            const QString dito = t.msgs->lastText();
            QVERIFY2(dito.contains("não foi feita") && dito.endsWith("Deseja tentar novamente?"), qPrintable(dito));
            // The queued No has been used up, so the question about trying again really was asked.
            QVERIFY(t.msgs->answers.isEmpty());
            if (!parcelado) {
                // Still on the screen as tried: Grava stores it once, without a word.
                QCOMPARE(titulos(), 1);
                QCOMPARE(f.TxtValor->text(), QString("120,00"));
                t.msgs->clear();
                f.CmdGravar->click();
                QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
            }
        }
        // Both failed cases end at 2 by different routes: the single title through the second
        // click on Grava above, the plan within the first click, which goes on to store the bill
        // as one title.
        QCOMPARE(titulos(), feita ? gravados : 2);
        QCOMPARE(planos, parcelado ? 1 : 0);
        if (!feita)
            QCOMPARE(direta->selectOne("SELECT QuantidadeParcelas FROM ContaPagar WHERE Controle = ?", {"00002"})
                         .value->textAt(0),
                     QString("01"));
        QVERIFY(f.TxtValor->text().isEmpty());
        QVERIFY(f.TxtDocumento->text().isEmpty());
        QCOMPARE(segura->mensagens.size(), 1);
        // Nothing may stay marked as undecided, or a later save would have to settle this one
        // first.
        QCOMPARE(t.db().gravacaoPendente(), quint64(0));
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        t.ctx.aguardaGravacao.reset();
    }

    void outroTituloDepoisDoCorte_data()
    {
        // The three loops below give 2 x 2 x 2 = 8 rows. The enum travels as an int, a type QtTest
        // already handles, and is cast back to Depois in the test.
        QTest::addColumn<bool>("parcelado");
        QTest::addColumn<bool>("feita");
        QTest::addColumn<int>("depois");
        for (const bool parcelado : {false, true})
            for (const bool feita : {true, false})
                for (const Depois d : {Depois::Limpa, Depois::OutroPorCima})
                    QTest::addRow("%s: %s; %s", parcelado ? "three installments" : "one title",
                                  feita ? "committed, answer dropped" : "cut before the server",
                                  d == Depois::Limpa ? "Limpa, then another" : "another typed over it")
                        << parcelado << feita << int(d);
    }

    // A bill whose save (one title or a plan) was cut at its COMMIT never costs the
    // next one: once the server answers, the earlier bill is named (document, supplier
    // and amount) as stored or not, and the bill on screen is stored as any other.
    void outroTituloDepoisDoCorte()
    {
        // The steps for bills A and B are handed over as callbacks to corteEOutroRegistro, which
        // runs the cut; this test supplies just the typing, the buttons, the rows to read and the
        // results expected.
        QFETCH(bool, parcelado);
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cadastros(t);
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        f.LimpaTela();
        std::function<void()> finaliza = [&] {
            auto *p = qobject_cast<FrmParcelasCP *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()) {
                QTimer::singleShot(0, &f, finaliza);
                return;
            }
            QTest::mouseClick(p->CmdFinalizar, Qt::LeftButton);
        };
        CasoDoCorte c;
        c.digitaA = [&] {
            preenche(f);
            // The dialog handler is queued while A is being typed, ahead of the click on Grava
            // that opens the dialog, and it keeps polling until then. It stops after finishing one
            // dialog.
            if (parcelado) {
                escreve(f.TxtParcela, "03");
                QTimer::singleShot(0, &f, finaliza);
            }
        };
        c.digitaB = [&] {
            // Over bill A still on the screen as tried, only its document differs.
            if (c.sobreA)
                escreve(f.TxtDocumento, "NF91");
            else
                preenche(f, "NF91");
            // Under the next number: the one A took may now show A.
            escreve(f.TxtControle, "00003");
            // A different amount as well as a different document, so that a stored row such as
            // "NF91 80,00" can't be mistaken for one of A's at 120,00.
            escreve(f.TxtValor, "80,00");
        };
        c.grava = [&] { f.CmdGravar->click(); };
        c.limpa = [&] { f.CmdLimpar->click(); };
        // Read through the direct connection and without the fixture's title, so the list holds
        // nothing but what A and B stored.
        c.linhas = [&] {
            QStringList out;
            for (const Row &r : direta->table("ContaPagar").rows("ContaPagar1").value)
                if (r.text("Controle") != "00001")
                    out << r.text("Documento") + ' ' + r.money("Valor").format();
            return out;
        };
        c.nomeA = parcelado ? "conta a pagar do documento NF90 em 3 parcelas (NF90/1 a NF90/3), PESOS & CIA, 360,00"
                            : "conta a pagar do documento NF90, PESOS & CIA, 120,00";
        c.soA = parcelado ? QStringList{"NF90/1 120,00", "NF90/2 120,00", "NF90/3 120,00"}
                          : QStringList{"NF90 120,00"};
        // B is expected as one title in all eight rows, even when A was a plan of three. With A
        // stored the full list is A's rows followed by B's.
        c.soB = {"NF91 80,00"};
        c.ambos = c.soA + c.soB;
        corteEOutroRegistro(t, relay, feita, Depois(depois), c);
        // A failed check inside the shared helper returns from the helper, not from this slot, so
        // the slot has to ask before going on.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(f.TxtValor->text().isEmpty());
    }

    // First a plain alteration, from 500,00 to 450,00, after which the screen is back in the new
    // mode. Then the same title is loaded and changed behind the screen's back, so the save has to
    // look at the stored row and not at what was loaded.
    void alteraETituloMudadoEmOutraEstacao()
    {
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(f.MostraTitulo("00001"));
        escreve(f.TxtValor, "450,00");
        f.CmdAlterar->click();
        QCOMPARE(tituloGuardado(t).money("ValorAtual"), Money::fromCents(45000));
        QVERIFY(f.CmdGravar->isEnabled());

        // Paid meanwhile on another workstation: the alteration is refused.
        QVERIFY(f.MostraTitulo("00001"));
        // Written after MostraTitulo, so the screen still believes the title is unpaid and keeps
        // "Altera" enabled. The refusal leaves the stored 450,00 as it was and the title on the
        // screen.
        marca(t, "00001", {{"ValorPago", Money::fromCents(100)}});
        escreve(f.TxtValor, "10,00");
        t.msgs->answer(0);
        f.CmdAlterar->click();
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(tituloGuardado(t).money("Valor"), Money::fromCents(45000));
        QVERIFY(f.CmdAlterar->isEnabled());
    }

    // `titulos` and `fichas` are the rows left in ContaPagar and LancFornecedor. They go together:
    // a confirmed deletion removes both, while a No or a payment made meanwhile keeps both.
    void exclui_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pagoNoMeio");
        QTest::addColumn<int>("titulos");
        QTest::addColumn<int>("fichas");
        QTest::newRow("sim") << 6 << false << 0 << 0;
        QTest::newRow("não") << 7 << false << 1 << 1;
        QTest::newRow("pago em outra estação") << 6 << true << 1 << 1;
    }
    void exclui()
    {
        QFETCH(int, resposta);
        QFETCH(bool, pagoNoMeio);
        QFETCH(int, titulos);
        QFETCH(int, fichas);
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(f.MostraTitulo("00001"));
        QVERIFY(f.CmdExcluir->isEnabled());
        if (pagoNoMeio)
            marca(t, "00001", {{"ValorPago", Money::fromCents(100)}});
        t.msgs->answer(resposta);
        // A second answer is needed here because the confirmation is followed by the refusal
        // message; answers are taken in the order they were queued.
        if (pagoNoMeio)
            t.msgs->answer(0);
        f.CmdExcluir->click();
        QCOMPARE(t.msgs->shown.first().text, QString("Elimina o registro atual?"));
        if (pagoNoMeio)
            QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoExclusaoNaoAberto));
        QCOMPARE(t.db().table("ContaPagar").count().value, titulos);
        QCOMPARE(t.db().table("LancFornecedor").count().value, fichas);
        // Answered either way, the screen is cleared.
        QVERIFY(f.TxtDocumento->text().isEmpty());
        QVERIFY(f.CmdGravar->isEnabled());
    }

    void corteNaExclusao_data()
    {
        linhasDoCorteEOutroRegistro();
    }

    // A title's deletion cut at its COMMIT keeps the title on the screen and is done
    // once; the next deletion is never lost: the earlier one is named (number,
    // supplier and amount) as done or not, then the title on screen is deleted;
    // deleted again, found done, it goes on as deleted.
    void corteNaExclusao()
    {
        // The title deleted first is 00001; a second one, 00002, is stored before the relay is put
        // in place so that there is another deletion to attempt after the cut.
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cadastros(t);
        Titulo outro = tituloPadrao(30000);
        outro.controle = "00002";
        outro.documento = "NF78";
        QVERIFY(gravaTitulo(t.ctx, outro, true).feito());
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        CasoDoCorte c;
        c.digitaA = [&] { QVERIFY(f.MostraTitulo("00001")); };
        c.digitaB = [&] { QVERIFY(f.MostraTitulo("00002")); };
        c.grava = [&] {
            // Put in front of the queue because the confirmation is the first question the click
            // raises; answers already waiting there are meant for the messages that follow it.
            t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
            f.CmdExcluir->click();
        };
        c.limpa = [&] { f.CmdLimpar->click(); };
        // The titles deleted: neither the title nor its supplier-card row stored.
        c.linhas = [&] {
            QStringList out;
            // A title counts as deleted when both its row and its supplier-card row are gone. If
            // just one is gone the entry reads, for example, "00001 in part", which matches none
            // of the expected lists and so fails the test.
            for (const QString ti : {"00001", "00002"}) {
                const bool titulo = buscaTitulo(*direta, ti).value.has_value();
                const bool ficha = !direta->table("LancFornecedor").rows("LancFornecedor7", {ti}).value.isEmpty();
                if (!titulo || !ficha)
                    out << ti + (titulo || ficha ? " in part" : "");
            }
            return out;
        };
        c.nomeA = "título 00001, PESOS & CIA, 500,00";
        c.soA = {"00001"};
        c.soB = {"00002"};
        c.ambos = {"00001", "00002"};
        c.tipo = TipoGravacao::Exclusao;
        // While the deletion is undecided the title must stay complete on the screen with
        // "Excluir" enabled, so that the same deletion can be asked for again.
        c.naTela = [&] {
            return f.TxtControle->text() == "00001" && f.TxtValor->text() == "500,00" && f.CmdExcluir->isEnabled();
        };
        corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    }

    // Makes each of the two deletion steps fail in turn through the callback, which receives the
    // step's name. Whichever step fails, the snapshot of the tables must equal the one taken
    // before, so a step already done has to be undone. An unknown number gives its own result,
    // separate from a failure.
    void excluiTudoOuNada()
    {
        TestContext t;
        cadastros(t);
        const QString antes = retratoPagar(t.db());
        for (const char *p : {"titulo", "ficha"}) {
            Exclusao e = excluiTitulo(t.ctx, "00001", [p](const QString &passo) {
                return passo == QLatin1String(p) ? DbStatus::error(DbCode::Other, "falha") : DbStatus();
            });
            QCOMPARE(int(e.fim), int(Exclusao::Fim::Falhou));
            QCOMPARE(retratoPagar(t.db()), antes);
        }
        QCOMPARE(int(excluiTitulo(t.ctx, "00099").fim), int(Exclusao::Fim::NaoEncontrado));
    }

    // One button does two jobs: the first click unlocks the account and the note and changes its
    // caption to "Regravar", the second stores them. The title is fully paid, so this is the one
    // change still open to it. The call at the end is written with pagar:: because this slot has
    // the same name and would hide the function.
    void mudaGrupo()
    {
        TestContext t;
        cadastros(t);
        marca(t, "00001", {{"Baixado", "S"}, {"ValorPago", Money::fromCents(50000)}});
        FrmLancCPagar f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        QVERIFY(f.MostraTitulo("00001"));
        QVERIFY(!f.TxtGrupo->isEnabled());
        f.CmdMudarGrupo->click();
        QCOMPARE(f.CmdMudarGrupo->text(), QString("&Regravar"));
        QVERIFY(f.TxtGrupo->isEnabled());
        QVERIFY(f.TxtObservacao->isEnabled());
        QVERIFY(!f.TxtEmpresa->isEnabled());
        QVERIFY(f.TxtGrupo->hasFocus());
        escreve(f.TxtGrupo, "0400");
        f.LblDescGrupo->setText("MANUTENCAO");
        escreve(f.TxtObservacao, "outra conta");
        f.CmdMudarGrupo->click();
        QCOMPARE(f.CmdMudarGrupo->text(), QString("Alte&rar"));
        Row r = tituloGuardado(t);
        QCOMPARE(r.text("Grupo"), QString("0400"));
        QCOMPARE(r.text("DescGrupo"), QString("MANUTENCAO"));
        QCOMPARE(r.text("Observacao"), QString("outra conta"));
        // Re-filing leaves the payment state alone: the title is still marked as paid.
        QCOMPARE(r.text("Baixado"), QString("S"));
        QVERIFY(f.TxtGrupo->text().isEmpty());
        // A title gone meanwhile: nothing written, the screen cleared.
        QCOMPARE(pagar::mudaGrupo(t.db(), "00099", "0400", "X", "").value, false);
    }

    void pesquisaECalendarios()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        // Stands in for the search screen: it leaves the chosen number in the shared state, where
        // the form picks it up after the search returns.
        t.nav->onOpen["PesquisaDocumentoCP"] = [&] {
            t.ctx.st.CodDocumento = "00001";
            return 1;
        };
        f.CmdControle->click();
        QCOMPARE(f.TxtDocumento->text(), QString("NF77"));
        QVERIFY(f.TxtEmpresa->hasFocus());
        f.LimpaTela();
        preenche(f);

        // `guarda` is the box that must be filled before the calendar may open, `caixa` the date
        // box it fills, and `depois` the box that gets the focus once a date is chosen.
        struct Caso {
            QToolButton *botao;
            QLineEdit *guarda;
            DateBox *caixa;
            QWidget *depois;
        };
        const Caso casos[] = {{f.CmdEmissao, f.TxtGrupo, f.TxtEmissao, f.TxtData},
                              {f.CmdData, f.TxtEmissao, f.TxtData, f.TxtParcela},
                              {f.CmdVencimento, f.TxtEmissao, f.TxtVencimento, f.TxtValor}};
        QString escolha;
        // `escolha` is captured by reference, so the loop changes what the calendar returns
        // between clicks without installing a new callback.
        t.nav->onOpen["FrmCalen"] = [&] {
            t.ctx.st.DataCalendario = escolha;
            return 1;
        };
        for (const Caso &c : casos) {
            // Three clicks per calendar. With the guard empty, the focus goes to the guard; with
            // the guard filled but no date chosen, the date box stays empty and keeps the focus;
            // with 10/03/2024 chosen, the date is written and the focus moves on.
            escreve(c.guarda, QString());
            f.CmdLimpar->setFocus();
            c.botao->click();
            QVERIFY(c.guarda->hasFocus());
            escreve(c.guarda, c.guarda == f.TxtGrupo ? QString("0300") : QString("01/03/2024"));
            c.caixa->setFocus();
            escreve(c.caixa, QString());
            escolha.clear();
            c.botao->click();
            QVERIFY(c.caixa->estaVazio());
            QVERIFY(c.caixa->hasFocus());
            escolha = "10/03/2024";
            c.botao->click();
            QCOMPARE(c.caixa->texto(), QString("10/03/2024"));
            QVERIFY(c.depois->hasFocus());
        }
    }

    void camposDeCodigo_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("resposta"); // to the register question; -1: none asked
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("foco");
        // Codes are padded with zeros to the width of their own field: 1 becomes 001 for a
        // company, 7 becomes 00007 for a supplier, 300 becomes 0300 for an account.
        QTest::newRow("empresa achada") << "TxtEmpresa" << "1" << -1 << "001" << "KELMO" << "TxtDocumento";
        // Refusing to register an unknown code empties both the box and its description and keeps
        // the focus there, so no stale name is left beside an empty code.
        QTest::newRow("empresa não cadastrada, não") << "TxtEmpresa" << "9" << 7 << "" << "" << "TxtEmpresa";
        QTest::newRow("fornecedor achado") << "TxtFornecedor" << "7" << -1 << "00007" << "PESOS & CIA"
                                           << "TxtGrupo";
        QTest::newRow("conta achada") << "TxtGrupo" << "300" << -1 << "0300" << "DESPESAS" << "TxtAutoriza";
        QTest::newRow("conta não cadastrada") << "TxtGrupo" << "12" << 7 << "" << "" << "TxtGrupo";
    }
    void camposDeCodigo()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(int, resposta);
        QFETCH(QString, depois);
        QFETCH(QString, descricao);
        QFETCH(QString, foco);
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        preenche(f);
        auto *c = f.findChild<QLineEdit *>(caixa);
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
        escreve(c, digitado);
        if (resposta >= 0)
            t.msgs->answer(resposta);
        enter(c);
        QCOMPARE(c->text(), depois);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), foco);
        // The label's name is derived from the box's: "TxtGrupo" without its first three letters
        // gives "LblDescGrupo". A new row in the table works only for boxes that follow this
        // naming.
        auto *rotulo = f.findChild<QLabel *>("LblDesc" + caixa.mid(3));
        QTRY_COMPARE(rotulo->text(), descricao);
    }

    // Leaves the box by moving the focus instead of pressing Enter. The focus has already reached
    // TxtObservacao when the queued check runs, so the refusal has to bring it back to
    // TxtAutoriza.
    void codigoRecusadoAoSair()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        preenche(f);
        f.TxtAutoriza->setFocus();
        escreve(f.TxtAutoriza, "5");
        t.msgs->answer(0);
        f.TxtObservacao->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString("Atenção!!! Este autorizador não está cadastrado."));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(f.TxtAutoriza->text().isEmpty());
        QTRY_VERIFY(f.TxtAutoriza->hasFocus());
        // The lookup button of a box whose guard is empty only moves the focus.
        escreve(f.TxtGrupo, QString());
        f.CmdAutoriza->click();
        QVERIFY(t.nav->opened.isEmpty());
    }

    // NF77 is already stored for supplier 00007 as title 00001. Leaving the supplier box finds the
    // match, and after the message the stored title replaces what was being typed, ready to be
    // altered.
    void documentoRepetidoDoFornecedor()
    {
        TELA_PAGAR(t, f, cadastros);
        f.LimpaTela();
        preenche(f, "NF77");
        f.TxtFornecedor->setFocus();
        t.msgs->answer(0);
        f.TxtGrupo->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString::fromUtf8(TextoDocumentoRepetido));
        QCOMPARE(f.TxtControle->text(), QString("00001"));
        QVERIFY(f.CmdAlterar->isEnabled());
    }

    // Generates the document number of a payment, which needs a history code first: without one
    // the click just moves the focus there. Unlike a title's number, which waits for Grava, this
    // one has its GeraCodigo row as soon as it is generated.
    void numeroDoPagamento()
    {
        TELA_PAGAR(t, f, cadastros);
        marca(t, "00001", {{"ValorPago", Money::fromCents(100)}});
        QVERIFY(f.MostraTitulo("00001"));
        f.HabilitaPainelBaixa(true);
        f.CmdGeraCodigo->click();
        QVERIFY(f.TxtHistorico->hasFocus());
        escreve(f.TxtDocumentoP, QString());
        escreve(f.TxtHistorico, "002");
        f.CmdGeraCodigo->click();
        QCOMPARE(f.TxtDocumentoP->text(), QString("05031"));
        QCOMPARE(linhas(t, "GeraCodigo", "geracodigo1").size(), 1);
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The .moc include has to
// follow the class because Q_OBJECT is used in a .cpp file, and the generated code needs the full
// class definition.
QTEST_MAIN(TstFrmLancCPagar)
#include "tst_frmlanccpagar.moc"
