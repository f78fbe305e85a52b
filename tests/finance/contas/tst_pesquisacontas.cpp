// The two account lookups on screen: the accounts of one agency handing the number
// back in CodConta, and every account of the final balance handing bank, agency and
// account back at once, blanks included, closed from its picture.
#include "support/FormDriver.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// QVERIFY returns from this helper alone, so a failed insert marks the test as failed while the
// calling test runs on. The balanco flag decides whether the account belongs to the final balance
// lookup.
void conta(TestContext &t, const QString &banco, const QString &agencia, const QString &numero,
           const QString &titular, bool balanco)
{
    QVERIFY(t.db().table("ContaCorrente")
                .insert(Row{{"codigo", banco}, {"agencia", agencia}, {"conta", numero}, {"correntista", titular},
                            {"balancofinal", balanco}})
                .ok());
}

std::unique_ptr<LookupDialog> abrePesquisa(TestContext &t, const char *nome)
{
    return abreForm<LookupDialog>(t, QString::fromLatin1(nome));
}

// Collects the rows in list order through linha(i), so a test compares whole display lines,
// padding included.
QStringList linhas(LookupDialog *d)
{
    QStringList r;
    ListaLinhas *l = d->lista()->lista();
    for (int i = 0; i < l->count(); ++i)
        r << l->linha(i);
    return r;
}

} // namespace

class TstPesquisaContas : public QObject {
    Q_OBJECT
private slots:
    void contasDaAgencia();
    void enterSemLinha_data();
    void enterSemLinha();
    void contasDoBalanco();
};

void TstPesquisaContas::contasDaAgencia()
{
    TestContext t;
    // Bank "1" has to be listed although CodBanco is "001", and the account of agency 4321 has to
    // stay out, which leaves two rows.
    conta(t, "001", "1234", "55", "Zeca", false);
    conta(t, "1", "1234", "77", "Academia", false);
    conta(t, "001", "4321", "88", "Outra Agência", true);
    t.ctx.st.CodBanco = "001";
    t.ctx.st.CodAgencia = "1234";
    // A marker value: finding "55" here later proves that the selection wrote the field.
    t.ctx.st.CodConta = "antes";
    auto d = abrePesquisa(t, "PesquisaConta");
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QCOMPARE(d->lista()->objectName(), QString("CmbConta"));
    QVERIFY(d->CmdVoltar && d->CmdVoltar->objectName() == "CmdVoltar");
    const QStringList l = linhas(d.get());
    QCOMPARE(l.size(), 2);
    // The name fills 40 characters and " - " three more, so the number starts at character 44. The
    // row order is left open, hence contains.
    QVERIFY(l.contains(QString("Zeca").leftJustified(40) + " - 55"));
    QVERIFY(l.contains(QString("Academia").leftJustified(40) + " - 77"));
    // A selection writes the account; Esc closes and keeps it.
    d->lista()->setCurrentIndex(l.indexOf(QString("Zeca").leftJustified(40) + " - 55"));
    QCOMPARE(t.ctx.st.CodConta, QString("55"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Escape);
    // Lets pending events run before the window's visibility is checked.
    QCoreApplication::processEvents();
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodConta, QString("55"));
    QCOMPARE(t.ctx.st.CodBanco, QString("001"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("1234"));
}

void TstPesquisaContas::enterSemLinha_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("conta");
    QTest::newRow("vazio") << "" << "";
    // Four characters end before position 44, so the key comes out empty.
    QTest::newRow("curto") << "Zeca" << "";
    // 43 filler characters put "12" at position 44, where the number stands in a list row.
    QTest::newRow("desde 44") << QString(43, 'x') + "12" << "12";
}

void TstPesquisaContas::enterSemLinha()
{
    // Enter cuts the key from the edit line as it stands.
    QFETCH(QString, digitado);
    QFETCH(QString, conta);
    TestContext t;
    // The empty results must replace this marker too, so Enter writes the field even when the line
    // holds no key.
    t.ctx.st.CodConta = "antes";
    auto d = abrePesquisa(t, "PesquisaConta");
    QVERIFY(d);
    d->lista()->edicao()->setText(digitado);
    enter(d->lista()->edicao());
    QCOMPARE(t.ctx.st.CodConta, conta);
    QVERIFY(!d->isVisible());
}

void TstPesquisaContas::contasDoBalanco()
{
    TestContext t;
    conta(t, "001", "12", "3456", "Academia", true);
    conta(t, "001", "12", "999", "Fora Do Balanço", false);
    auto d = abrePesquisa(t, "PesquisaContaCorrente");
    QVERIFY(d);
    QCOMPARE(d->lista()->objectName(), QString("CmbConta"));
    // Closed from a picture: no return button, and the picture takes no focus.
    QVERIFY(!d->findChild<QToolButton *>("CmdVoltar"));
    auto *imagem = d->findChild<QToolButton *>("Image1");
    QVERIFY(imagem);
    QCOMPARE(imagem->focusPolicy(), Qt::NoFocus);
    // The row is the bank, a space, the agency padded to 10, a space, the account padded to 15, "
    // - " and the name padded to 40. Comparing the whole list also proves that the account outside
    // the balance is missing.
    QCOMPARE(linhas(d.get()),
             QStringList{QString("001 12         3456            - ") + QString("Academia").leftJustified(40)});
    // Presets the three fields so that the selection is seen to overwrite them with their padded
    // parts.
    t.ctx.st.CodBanco = t.ctx.st.CodAgencia = t.ctx.st.CodConta = "x";
    d->lista()->setCurrentIndex(0);
    QCOMPARE(t.ctx.st.CodBanco, QString("001"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("12        "));
    QCOMPARE(t.ctx.st.CodConta, QString("3456           "));
    imagem->click();
    QCoreApplication::processEvents();
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodConta, QString("3456           "));
}

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TstPesquisaContas)
#include "tst_pesquisacontas.moc"
