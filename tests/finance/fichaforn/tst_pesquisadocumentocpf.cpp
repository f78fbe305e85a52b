// The supplier payables lookup of the ledger card: the card supplier's titles, the
// total still due, the hand-back, the report buttons and the filter reached by Tab.
#include "FichaFixture.h"
#include "finance/fichaforn/PesquisaDocumentoCPF.h"
#include "support/FormDriver.h"
#include "support/ValorVisivel.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include "ui/patterns/ListaLinhas.h"
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

QStringList codigos(ListaLinhas *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->linha(i).left(5);
    return out;
}

void cenario(TestContext &t)
{
    fornecedor(t, "00012", "LOJA DOZE");
    fornecedor(t, "00013", "LOJA TREZE");
    titulo(t, "00003", "00012", "NF3", QDate(2024, 3, 10), "N", reais(10000), Value::null(), reais(10000));
    titulo(t, "00001", "00012", "NF1", QDate(2024, 3, 10), "N", reais(20000), reais(5000),
           Value(Money::fromRaw(1500050)), QDate(2024, 3, 1)); // 150,005 still due
    titulo(t, "00002", "00013", "NF2", QDate(2024, 2, 1), "N", reais(700), Value::null(), reais(700));
    titulo(t, "00004", "00012", "NF4", QDate(2024, 1, 1), "S", reais(100), reais(100), reais(0), QDate(2024, 1, 5));
}

std::unique_ptr<PesquisaDocumentoCPF> abrePesquisa(TestContext &t, const QString &fornecedor)
{
    t.ctx.st.CodFornecedor = fornecedor;
    auto f = abreForm<PesquisaDocumentoCPF>(t, "PesquisaDocumentoCPF");
    if (f)
        QCoreApplication::processEvents();
    return f;
}

} // namespace

class TstPesquisaDocumentoCPF : public QObject {
    Q_OBJECT
private slots:
    void titulosDoFornecedorDaFicha();
    void filtroAlcancadoPeloTab();
    void listaVaziaDevolveNada();
    void saldoInteiro_data();
    void saldoInteiro();
};

void TstPesquisaDocumentoCPF::titulosDoFornecedorDaFicha()
{
    TestContext t;
    cenario(t);
    auto f = abrePesquisa(t, "00012");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Tela de Consulta"));
    QVERIFY(f->LstDocumento->hasFocus());
    // The card supplier's open titles, by due date then number; the filter out of sight.
    QCOMPARE(codigos(f->LstDocumento), QStringList({"00001", "00003"}));
    QCOMPARE(f->LstDocumento->linha(0),
             QString("00001        NF1 10/03/2024 01/03/2024        200,00         50,00        150,01"));
    QCOMPARE(f->LblSaldo->text(), QString("250,01"));
    QVERIFY(f->chkSelecionar->isChecked());
    QVERIFY(!f->TxtFornecedor->isVisible());
    QCOMPARE(f->TxtFornecedor->text(), QString("00012"));
    QVERIFY(!f->chkSelecionar->geometry().intersects(f->rect()));
    QVERIFY(!f->OptNConciliado->font().underline());
    // The paid ones.
    f->OptConciliado->click();
    QCOMPARE(codigos(f->LstDocumento), QStringList({"00004"}));
    QCOMPARE(f->LblSaldo->text(), QString("0,00"));
    QVERIFY(f->OptConciliado->font().underline());
    // The print button opens the report of the state chosen, then the list has the focus.
    clica(f->CmdImprimir);
    f->OptNConciliado->click();
    clica(f->CmdImprimir);
    QCOMPARE(t.nav->opened, QStringList({"RelCPPB", "RelCPVA"}));
    QVERIFY(f->LstDocumento->hasFocus());
    // Enter on a line hands back its number and closes.
    t.ctx.st.CodDocumento = "x";
    f->LstDocumento->setCurrentRow(1);
    enter(f->LstDocumento);
    QCOMPARE(t.ctx.st.CodDocumento, QString("00003"));
    QVERIFY(!f->isVisible());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstPesquisaDocumentoCPF::filtroAlcancadoPeloTab()
{
    TestContext t;
    cenario(t);
    auto f = abrePesquisa(t, "00012");
    QVERIFY(f);
    // Tab from the list reaches the check box below the window's edge.
    QWidget *w = f->LstDocumento;
    for (int i = 0; i < 8 && !f->chkSelecionar->hasFocus(); ++i) {
        QTest::keyClick(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
        w = QApplication::focusWidget();
    }
    QVERIFY(f->chkSelecionar->hasFocus());
    // Space clears it: every supplier's titles, the list takes the focus.
    QTest::keyClick(f->chkSelecionar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(!f->chkSelecionar->isChecked());
    QCOMPARE(codigos(f->LstDocumento), QStringList({"00002", "00001", "00003"}));
    QCOMPARE(f->LblSaldo->text(), QString("257,01"));
    QVERIFY(f->LstDocumento->hasFocus());
    // Ticked again: the supplier row shows, the box takes the focus.
    f->chkSelecionar->setFocus();
    QTest::keyClick(f->chkSelecionar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(f->TxtFornecedor->isVisible());
    QVERIFY(f->TxtFornecedor->hasFocus());
    QCOMPARE(codigos(f->LstDocumento), QStringList({"00001", "00003"}));
    // 13 and leaving: 00013, its name and its titles.
    f->TxtFornecedor->clear();
    digita(f->TxtFornecedor, "13");
    foca(f->LstDocumento);
    QCOMPARE(f->TxtFornecedor->text(), QString("00013"));
    QCOMPARE(f->LblDescFornecedor->text(), QString("LOJA TREZE"));
    QCOMPARE(codigos(f->LstDocumento), QStringList({"00002"}));
    // A code not registered: the message, the box emptied and focused.
    foca(f->TxtFornecedor);
    f->TxtFornecedor->clear();
    digita(f->TxtFornecedor, "99");
    t.msgs->answer(Resp::Ok);
    enter(f->TxtFornecedor);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este fornecedor não está cadastrado."));
    QCOMPARE(f->TxtFornecedor->text(), QString());
    QVERIFY(f->TxtFornecedor->hasFocus());
    // The lookup button.
    t.nav->onOpen["PesquisaFornecedor"] = [&] {
        t.ctx.st.CodFornecedor = "00012";
        return 1;
    };
    clica(f->CmdFornecedor);
    QCOMPARE(f->TxtFornecedor->text(), QString("00012"));
    QCOMPARE(codigos(f->LstDocumento), QStringList({"00001", "00003"}));
    QVERIFY(f->LstDocumento->hasFocus());
}

void TstPesquisaDocumentoCPF::listaVaziaDevolveNada()
{
    TestContext t;
    auto f = abrePesquisa(t, "00012");
    QVERIFY(f);
    QCOMPARE(f->LstDocumento->count(), 0);
    QCOMPARE(f->LblSaldo->text(), QString("0,00"));
    t.ctx.st.CodDocumento = "x";
    enter(f->LstDocumento);
    QCOMPARE(t.ctx.st.CodDocumento, QString());
    QVERIFY(!f->isVisible());
}

void TstPesquisaDocumentoCPF::saldoInteiro_data()
{
    valoresLargos("saldo", 25001, "250,01");
}

// The total still due shown whole in its label, the largest amounts too; an
// ordinary one in the label's own font, as always.
void TstPesquisaDocumentoCPF::saldoInteiro()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, saldo);
    TestContext t;
    fornecedor(t, "00012", "LOJA DOZE");
    titulo(t, "00009", "00012", "NF9", QDate(2024, 3, 10), "N", reais(centavos), Value::null(), reais(centavos));
    auto f = abrePesquisa(t, "00012");
    QVERIFY(f);
    QCOMPARE(f->LblSaldo->text(), saldo);
    QVERIFY(rotuloInteiro(f->LblSaldo));
    QFont propria = fonteFixa(12);
    propria.setBold(true);
    QCOMPARE(f->LblSaldo->font().family(), propria.family());
    if (centavos == 25001)
        QCOMPARE(f->LblSaldo->font(), propria);
}

QTEST_MAIN(TstPesquisaDocumentoCPF)
#include "tst_pesquisadocumentocpf.moc"
