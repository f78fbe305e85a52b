#include "LancPagarTela.h"
#include "PagarFixture.h"
#include "finance/payables/FrmParcelasCP.h"
#include "support/FormDriver.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <QLabel>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
PedidoParcelas pedido(int n, const QString &dias = "30")
{
    PedidoParcelas p;
    p.cabecalho = tituloPadrao(30000);
    p.cabecalho.documento = "NF12345678";
    p.cabecalho.vencimento = QDate(2010, 1, 10);
    p.cabecalho.quantidadeParcelas = QString::number(n).rightJustified(2, u'0');
    p.numero = n;
    p.dias = dias;
    return p;
}

// The mouse moved onto the control's middle, its move sent to the control itself
// (the platform's pointer left where it is).
void passaMouse(QWidget *w)
{
    const QPoint local(w->width() / 2, w->height() / 2);
    QMouseEvent ev(QEvent::MouseMove, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// The finish as the user makes it: the left button released over it.
void clicaFinalizar(FrmParcelasCP &f)
{
    QTest::mouseClick(f.CmdFinalizar, Qt::LeftButton);
    QCoreApplication::processEvents();
}
} // namespace

class TstFrmParcelasCP : public QObject {
    Q_OBJECT
private slots:
    void linhasEGravacao()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(3));
        QVERIFY(abre(&f));
        QCOMPARE(f.windowTitle(), QString("Parcelamento de Contas a Pagar"));
        QCOMPARE(f.PicParcela.size(), 24);
        QVERIFY(f.PicParcela[2]->isVisible());
        QVERIFY(!f.PicParcela[3]->isVisible());
        QCOMPARE(f.TxtVencimento[1]->text(), QString("09/02/2010"));
        QCOMPARE(f.TxtValor[2]->text(), QString("300,00"));
        QVERIFY(f.TxtValor[0]->hasFocus());
        f.TxtValor[2]->setText("100,00");
        clicaFinalizar(f);
        QCOMPARE(f.Retorno, QString("Finalizado"));
        QVERIFY(!f.isVisible());
        auto rows = linhas(t, "ContaPagar", "ContaPagar1");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].money("Valor"), Money::fromCents(10000));
        QCOMPARE(rows[2].text("Documento"), QString("NF12345/3"));
        QCOMPARE(linhas(t, "LancFornecedor", "LancFornecedor6").size(), 0);
    }

    void linhaRecusadaFicaAberto()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        f.TxtVencimento[1]->setTexto("31/02/2010");
        t.msgs->answer(0);
        clicaFinalizar(f);
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve digitar uma data válida para a 2ª parcela."));
        QVERIFY(f.Retorno.isEmpty());
        QVERIFY(f.isVisible());
        // Closing: Yes tries to finish, stops at the row and stays open.
        t.msgs->answer(6);
        t.msgs->answer(0);
        f.close();
        QVERIFY(f.isVisible());
        QVERIFY(f.Retorno.isEmpty());
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
        // No: declined, nothing stored.
        t.msgs->answer(7);
        f.close();
        QCOMPARE(f.Retorno, QString("Cancelado"));
        QVERIFY(!f.isVisible());
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
    }

    void valorZeroRecusadoAoSair()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        f.TxtValor[0]->setFocus();
        f.TxtValor[0]->setText("0,00");
        t.msgs->lenient = true;
        f.TxtVencimento[0]->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(t.msgs->lastText(),
                 QString("Atenção!!! Esta valor não é válido. Digite um valor diferente de vazio e maior que zero."));
        QCOMPARE(f.TxtValor[0]->text(), QString());
        t.msgs->answer(7);
        f.close();
    }

    // The value box: digits and one comma typed, anything else dropped; a text that
    // is no number is emptied; Enter moves on only from an amount; leaving formats it.
    void caixaDoValor()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        QLineEdit *v = f.TxtValor[0];
        foca(v);
        QVERIFY(v->hasFocus());
        QCOMPARE(v->selectedText(), QString("300,00")); // entering selects all
        digita(v, "12a.5,x3");
        QCOMPARE(v->text(), QString("12,53"));
        v->selectAll();
        digita(v, ",");
        QCOMPARE(v->text(), QString(","));
        digita(v, "5");
        QCOMPARE(v->text(), QString(",5"));
        escreve(v, QString());
        digita(v, "12345678901");
        QCOMPARE(v->text(), QString("1234567890"));
        escreve(v, "0,00");
        enter(v);
        QVERIFY(v->hasFocus()); // a zero amount stays
        escreve(v, "1234,5");
        enter(v);
        QVERIFY(f.TxtVencimento[0]->hasFocus());
        QCOMPARE(v->text(), QString("1.234,50"));
        QCOMPARE(t.msgs->shown.size(), 0);
        // The program's text that is no number empties the box at once.
        escreve(f.TxtValor[1], "abc");
        QCOMPARE(f.TxtValor[1]->text(), QString());
        // Left empty: stays empty, no message.
        foca(f.TxtValor[1]);
        foca(f.TxtVencimento[1]);
        QCOMPARE(f.TxtValor[1]->text(), QString());
        QCOMPARE(t.msgs->shown.size(), 0);
        t.msgs->answer(7);
        f.close();
    }

    // The due-date box: Enter gives today to an empty box and moves on to the next
    // row's value, after the last row to the finish; a two-digit year is completed on
    // leaving; a date that is none is refused with the focus back.
    void caixaDoVencimento()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        DateBox *d1 = f.TxtVencimento[0], *d2 = f.TxtVencimento[1];
        QCOMPARE(d1->texto(), QString("10/01/2010"));
        foca(d1);
        escreve(d1, QString(DateBox::Vazia));
        enter(d1);
        QCOMPARE(d1->texto(), t.ctx.today().toString("dd/MM/yyyy"));
        QVERIFY(f.TxtValor[1]->hasFocus());
        // Enter in a filled box keeps it; after the last row the finish takes the focus.
        foca(d2);
        enter(d2);
        QCOMPARE(d2->texto(), QString("09/02/2010"));
        QVERIFY(f.CmdFinalizar->hasFocus());
        // Ctrl+Enter gives nothing here.
        foca(d2);
        escreve(d2, QString(DateBox::Vazia));
        QTest::keyClick(d2, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(d2->texto(), QString(DateBox::Vazia));
        // Left empty: stays so.
        foca(f.TxtValor[1]);
        QCOMPARE(d2->texto(), QString(DateBox::Vazia));
        QCOMPARE(t.msgs->shown.size(), 0);
        // A two-digit year.
        foca(d2);
        digita(d2, "050310");
        foca(f.TxtValor[1]);
        QCOMPARE(d2->texto(), QString("05/03/2010"));
        // An impossible date.
        foca(d2);
        digita(d2, "31022010");
        t.msgs->answer(0);
        foca(f.TxtValor[1]);
        QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(d2->hasFocus());
        t.msgs->answer(7);
        f.close();
    }

    // Alt with a letter that is no access key of the dialog (Alt+G, as Grava is on the
    // payables screen) types nothing: the selected due date or amount stays, nothing
    // is finished, and no window or box comes up.
    void altComLetraNaoDigita()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        auto visiveis = [] {
            QList<QWidget *> l;
            for (QWidget *w : QApplication::allWidgets())
                if (w->isVisible())
                    l << w;
            std::sort(l.begin(), l.end());
            return l;
        };
        const QList<QWidget *> antes = visiveis();
        for (QLineEdit *b : {static_cast<QLineEdit *>(f.TxtVencimento[0]), f.TxtValor[1]}) {
            const QString texto = b->text();
            foca(b);
            QVERIFY(b->hasFocus());
            QCOMPARE(b->selectedText(), texto);
            for (Qt::Key k : {Qt::Key_G, Qt::Key_X, Qt::Key_5}) {
                pressiona(k, Qt::AltModifier);
                QCOMPARE(b->text(), texto);
                QVERIFY(b->hasFocus());
            }
            QCOMPARE(b->selectedText(), texto);
        }
        QCOMPARE(visiveis(), antes);
        QVERIFY(f.Retorno.isEmpty());
        QCOMPARE(t.msgs->shown.size(), 0);
        t.msgs->answer(7);
        f.close();
    }

    // The finish works with the mouse only: from the keyboard it asks for the mouse,
    // in the payables form's strip (the dialog has none of its own).
    void finalizarSoComMouse()
    {
        TestContext t;
        FormBase chamador(t.ctx, nullptr, "FrmLancCPagar");
        chamador.setMensagemGeometry(0, 0, 6000, 300);
        FrmParcelasCP f(t.ctx, pedido(2), &chamador);
        QVERIFY(abre(&f));
        foca(f.CmdFinalizar);
        QTest::keyClick(f.CmdFinalizar, Qt::Key_Space);
        enter(f.CmdFinalizar);
        QCoreApplication::processEvents();
        QCOMPARE(chamador.mensagem()->text(), QString("Clique o mouse ou pressione <Esc>"));
        QVERIFY(f.Retorno.isEmpty());
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.CmdFinalizar, Qt::RightButton);
        QVERIFY(f.Retorno.isEmpty());
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
        clicaFinalizar(f);
        QCOMPARE(f.Retorno, QString("Finalizado"));
        QCOMPARE(t.db().table("ContaPagar").count().value, 2);
    }

    // The hints go into the opener's strip; the dialog shows no strip of its own, with
    // or without an opener (one unplaced would sit in its corner).
    void dicasNaFaixaDoChamador()
    {
        TestContext t;
        FormBase chamador(t.ctx, nullptr, "FrmLancCPagar");
        chamador.setMensagemGeometry(0, 0, 6000, 300);
        for (QWidget *quem : {static_cast<QWidget *>(&chamador), static_cast<QWidget *>(nullptr)}) {
            FrmParcelasCP f(t.ctx, pedido(2), quem);
            QVERIFY(abre(&f));
            QTest::mouseMove(&f, QPoint(2, 2));
            QTest::mouseMove(f.CmdFinalizar, QPoint(5, 5));
            if (quem)
                QCOMPARE(chamador.mensagem()->text(), QString("Gera o parcelamento."));
            foca(f.CmdFinalizar);
            QTest::keyClick(f.CmdFinalizar, Qt::Key_Space);
            for (QLabel *l : f.findChildren<QLabel *>())
                QVERIFY2(!l->isVisible()
                             || (!l->text().startsWith(QLatin1String("Clique"))
                                 && !l->text().startsWith(QLatin1String("Gera"))),
                         qPrintable(l->objectName()));
            QVERIFY(!f.findChild<QLabel *>("Mensagem") || !f.findChild<QLabel *>("Mensagem")->isVisible());
            t.msgs->answer(7);
            f.close();
        }
    }

    // Once the plan closes, however it closes, the payables form's strip no longer
    // shows the plan's hint: it shows what the payables form says, the sentence of
    // its focused box (the pointer away from it), or of the control under the pointer.
    void faixaDoChamadorAoFechar_data()
    {
        QTest::addColumn<int>("fecho");
        QTest::addColumn<bool>("ponteiroSobre");
        for (bool sobre : {false, true}) {
            QTest::addRow("Esc%s", sobre ? " ponteiro sobre" : "") << 0 << sobre;
            QTest::addRow("Finalizar%s", sobre ? " ponteiro sobre" : "") << 1 << sobre;
            QTest::addRow("fechado pelo programa%s", sobre ? " ponteiro sobre" : "") << 2 << sobre;
        }
    }
    void faixaDoChamadorAoFechar()
    {
        QFETCH(int, fecho);
        QFETCH(bool, ponteiroSobre);
        TELA_PAGAR(t, tela, cadastrosDaTela);
        tituloNovo(tela);
        foca(tela.TxtDocumento);
        QVERIFY(tela.TxtDocumento->hasFocus());
        const QString daTela = tela.mensagem()->text();
        QCursor::setPos(tela.mapToGlobal(QPoint(-400, -400)));
        {
            FrmParcelasCP f(t.ctx, pedido(2), &tela);
            QVERIFY(abre(&f));
            passaMouse(f.CmdFinalizar);
            QCOMPARE(tela.mensagem()->text(), QString("Gera o parcelamento."));
            if (ponteiroSobre)
                QCursor::setPos(tela.CmdGravar->mapToGlobal(QPoint(5, 5)));
            if (fecho != 1)
                t.msgs->answer(7); // not generated
            switch (fecho) {
            case 0: QTest::keyClick(&f, Qt::Key_Escape); break;
            case 1: clicaFinalizar(f); break;
            default: f.close(); break;
            }
            rodaLaco();
            QVERIFY(!f.isVisible());
        }
        rodaLaco();
        QVERIFY2(tela.mensagem()->text() != u"Gera o parcelamento.", qPrintable(daTela));
        if (ponteiroSobre) {
            QCOMPARE(tela.mensagem()->text(), QString("Grava o registro contido nos campos."));
        } else {
            // The focused box's own sentence, as the mouse over it writes it.
            QCursor::setPos(tela.mapToGlobal(QPoint(-400, -400)));
            const QString devolvido = tela.mensagem()->text();
            passaMouse(tela.TxtDocumento);
            QVERIFY(!tela.mensagem()->text().isEmpty());
            QCOMPARE(devolvido, tela.mensagem()->text());
        }
    }

    // After a payment the panel closes: the strip no longer shows the sentence of a
    // box of the closed panel (the bank's code) but what the form says now.
    void faixaAposPagamento()
    {
        TELA_PAGAR(t, tela, cadastrosDaTela);
        pagando(tela);
        escreve(tela.TxtEmDinheiro, "1,00");
        QVERIFY(tela.CalculaTotais());
        QCursor::setPos(tela.mapToGlobal(QPoint(-400, -400)));
        passaMouse(tela.TxtBanco);
        QCOMPARE(tela.mensagem()->text(), QString("Digite aqui o código do banco ou pressione <Enter> para consultar."));
        t.msgs->answer(6); // Confirma a BAIXA?
        t.msgs->answer(7); // no receipt
        tela.CmdBaixar->click();
        rodaLaco();
        QVERIFY(!tela.FraBaixa->isVisibleTo(&tela));
        QVERIFY(tela.mensagem()->text() != u"Digite aqui o código do banco ou pressione <Enter> para consultar.");
        // What the focused control says, as the mouse over it writes it.
        QWidget *foco = tela.focusWidget();
        QVERIFY(foco && foco->isVisible());
        const QString agora = tela.mensagem()->text();
        passaMouse(foco);
        QCOMPARE(agora, tela.mensagem()->text());
    }

    void semDiasRecusadoAntes()
    {
        TestContext t;
        t.msgs->answer(0);
        QCOMPARE(abreParcelas(t.ctx, pedido(3, "")), QString());
        QCOMPARE(t.msgs->lastText(), QString(TextoSemDias));
        QCOMPARE(t.msgs->lastStyle(), 64);
    }
};

QTEST_MAIN(TstFrmParcelasCP)
#include "tst_frmparcelascp.moc"
