/*
 * Drives the payables search form through its widgets against a test database and checks which
 * titles it lists, in what order, and which number it hands back in t.ctx.st.CodDocumento. Rows go
 * into ContaPagar before the form opens, and the lines it shows are cut back to control numbers
 * for comparison. The long test keeps one form open throughout, so each step starts from the state
 * option, tick and supplier box that the step before left.
 */
#include "PagarFixture.h"
#include "finance/payables/PesquisaDocumentoCP.h"
#include "support/FormDriver.h"
#include <QCheckBox>
#include "ui/patterns/ListaLinhas.h"
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// Rows differ only in number, supplier, date and Baixado, so these alone explain what is listed
// and where. A failed QVERIFY here leaves only this helper; the calling test goes on, already
// marked as failed.
void poe(TestContext &t, const char *c, const char *forn, QDate d, const char *baixado)
{
    QVERIFY(t.db().table("ContaPagar").insert({{"Controle", c}, {"Documento", "NF"}, {"Fornecedor", forn},
                                               {"DescFornecedor", "LOJA"}, {"Data", d}, {"Baixado", baixado},
                                               {"Valor", Money::fromCents(100)}}).ok());
}
// The first five characters of a line are its control number, which holds because the rows are
// stored with five-digit numbers.
QStringList codigos(ListaLinhas *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->linha(i).left(5);
    return out;
}
} // namespace

class TstPesquisaDocumentoCP : public QObject {
    Q_OBJECT
private slots:
    void listaFiltroEEscolha()
    {
        TestContext t;
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00012"}, {"fantasia", "LOJA DOZE"}}).ok());
        poe(t, "00003", "00012", QDate(2024, 1, 1), "N");
        poe(t, "00001", "00012", QDate(2024, 1, 1), "N");
        poe(t, "00002", "00013", QDate(2023, 1, 1), "N");
        poe(t, "00004", "00012", QDate(2024, 1, 1), "S");
        auto w = abreForm<PesquisaDocumentoCP>(t, "PesquisaDocumentoCP");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Tela de Consulta"));
        // Date comes before number: 00002 is from 2023, then the two of 2024 go by number although
        // 00003 was stored first. 00004 is left out because its Baixado is "S".
        QCOMPARE(codigos(w->LstDocumento), QStringList({"00002", "00001", "00003"}));
        QCOMPARE(w->LstDocumento->linha(0).size(), 92);
        QVERIFY(!w->TxtFornecedor->isVisible());
        w->OptConciliado->click();
        QCOMPARE(codigos(w->LstDocumento), QStringList({"00004"}));
        w->OptNConciliado->click();

        // The filter without a supplier asks for one and keeps the list.
        w->chkSelecionar->click();
        QVERIFY(w->TxtFornecedor->isVisible());
        // The answer has to be queued before the call that shows the message.
        t.msgs->answer(0);
        w->ListaDocumentos();
        QCOMPARE(t.msgs->lastText(), QString("Por favor, selecione um fornecedor."));
        QCOMPARE(codigos(w->LstDocumento).size(), 3);
        // A letter empties the box; 12 and Enter becomes 00012 with its name.
        w->TxtFornecedor->setFocus();
        digita(w->TxtFornecedor, "a");
        QCOMPARE(w->TxtFornecedor->text(), QString());
        digita(w->TxtFornecedor, "12");
        enter(w->TxtFornecedor);
        // Lets events posted by the Enter run before the box, the name and the list are read.
        QCoreApplication::processEvents();
        QCOMPARE(w->TxtFornecedor->text(), QString("00012"));
        QCOMPARE(w->LblDescFornecedor->text(), QString("LOJA DOZE"));
        QCOMPARE(codigos(w->LstDocumento), QStringList({"00001", "00003"}));
        // An unknown supplier is refused and emptied.
        w->TxtFornecedor->setFocus();
        w->TxtFornecedor->setText("99");
        t.msgs->answer(0);
        enter(w->TxtFornecedor);
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este fornecedor não está cadastrado."));
        QCOMPARE(w->TxtFornecedor->text(), QString());

        // Unticking with the box empty leaves the list as it was.
        w->chkSelecionar->click();
        QCOMPARE(codigos(w->LstDocumento), QStringList({"00001", "00003"}));
        // Printing opens the report of the state chosen.
        w->CmdImprimir->click();
        w->OptConciliado->click();
        w->CmdImprimir->click();
        QCOMPARE(t.nav->opened.mid(t.nav->opened.size() - 2), QStringList({"RelCPVA", "RelCPPB"}));

        // Enter on a line hands its number back and closes.
        t.ctx.st.CodDocumento.clear();
        w->OptNConciliado->click();
        w->LstDocumento->setFocus();
        // With the supplier filter off the list is 00002, 00001, 00003, so row 1 is 00001; a list
        // still filtered would give 00003 here.
        w->LstDocumento->setCurrentRow(1);
        enter(w->LstDocumento);
        QCOMPARE(t.ctx.st.CodDocumento, QString("00001"));
        QVERIFY(!w->isVisible());
    }

    void listaVaziaDevolveNada()
    {
        TestContext t;
        auto w = abreForm<PesquisaDocumentoCP>(t, "PesquisaDocumentoCP");
        QVERIFY(w);
        QCOMPARE(w->LstDocumento->count(), 0);
        // Row -1 stands for no line: the form still closes, and the number handed back stays
        // empty.
        emit w->LstDocumento->linhaDuploClique(-1);
        QCOMPARE(t.ctx.st.CodDocumento, QString());
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TstPesquisaDocumentoCP)
#include "tst_pesquisadocumentocp.moc"
