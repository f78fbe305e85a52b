// The two entry lookups on screen: the lines of each option, the hand-back of a
// selection, and what closing leaves.
#include "support/FormDriver.h"
#include "ui/patterns/FormBase.h"
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void entrada(TestContext &t, const QString &hist, const QString &doc, const QString &flag, int dia,
             const QString &controle = "")
{
    auto ins = t.db().table("LancContaCorrente")
                   .insert({{"banco", "001"},
                            {"agencia", "1234"},
                            {"conta", "5"},
                            {"historico", hist},
                            {"deschistorico", hist == u"005" ? "DEPOSITO" : "TARIFA"},
                            {"documento", doc},
                            {"data", QDate(2024, 3, dia)},
                            {"processamento", QDate(2024, 2, dia)},
                            {"valor", Money::fromCents(123450)},
                            {"conciliacao", flag},
                            {"controle", controle}});
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

void presets(TestContext &t, const QString &historico)
{
    AppState &st = t.ctx.st;
    st.CodBanco = "001";
    st.CodAgencia = "1234";
    st.CodConta = "5";
    st.CodHistorico = historico;
    st.CodDocumento = "antes";
}

QStringList linhas(QListWidget *l)
{
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

} // namespace

class TstPesquisaDocumento : public QObject {
    Q_OBJECT
private slots:
    void opcoes_data();
    void opcoes();
    void selecaoDevolve();
    void enterSemLinha();
    void geralDevolveHistorico();
};

void TstPesquisaDocumento::opcoes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("documentos"); // the document column, trimmed
    QTest::newRow("one history, opening") << "PesquisaDocumento" << "" << QStringList{"1", "3"};
    QTest::newRow("one history, reconciled") << "PesquisaDocumento" << "OptConciliado" << QStringList{"2"};
    QTest::newRow("one history, all") << "PesquisaDocumento" << "OptGeral" << QStringList{"1", "2", "3"};
    QTest::newRow("every history, opening") << "PesquisaDocumentoG" << "" << QStringList{"1", "3", "4"};
    QTest::newRow("every history, reconciled") << "PesquisaDocumentoG" << "OptConciliado" << QStringList{"2"};
    QTest::newRow("every history, all") << "PesquisaDocumentoG" << "OptGeral" << QStringList{"1", "2", "3", "4"};
}

void TstPesquisaDocumento::opcoes()
{
    QFETCH(QString, form);
    QFETCH(QString, opcao);
    QFETCH(QStringList, documentos);
    TestContext t;
    entrada(t, "005", "3", "N", 3, "99999");
    entrada(t, "005", "1", "N", 1);
    entrada(t, "005", "2", "S", 2);
    entrada(t, "006", "4", "N", 4);
    presets(t, "005");
    auto d = abreForm<FormBase>(t, form);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Tela de Consulta"));
    auto *lista = d->findChild<QListWidget *>("LstDocumento");
    auto *nao = d->findChild<QRadioButton *>("OptNConciliado");
    QVERIFY(nao->isChecked());
    QVERIFY(nao->font().underline());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmdVoltar"));
    if (!opcao.isEmpty()) {
        auto *b = d->findChild<QRadioButton *>(opcao);
        b->click();
        QVERIFY(b->font().underline());
        QVERIFY(!nao->font().underline());
    }
    const bool geral = form.endsWith(u'G');
    QStringList achados;
    for (const QString &l : linhas(lista)) {
        QCOMPARE(l.size(), geral ? 90 : 65);
        achados << (geral ? l.mid(25, 10) : l.left(10)).trimmed();
        QVERIFY(l.endsWith(achados.last() == u"3" ? "CP" : "CC"));
    }
    QCOMPARE(achados, documentos);
    QCOMPARE(lista->currentRow(), -1);
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("antes"));
}

// A selected line hands its document back at once; switching the option or
// closing with Esc keeps it.
void TstPesquisaDocumento::selecaoDevolve()
{
    TestContext t;
    entrada(t, "005", "1", "N", 1);
    entrada(t, "005", "22", "N", 2);
    presets(t, "005");
    auto d = abreForm<FormBase>(t, "PesquisaDocumento");
    QVERIFY(d);
    auto *lista = d->findChild<QListWidget *>("LstDocumento");
    lista->setFocus();
    lista->setCurrentRow(1);
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("        22"));
    d->findChild<QRadioButton *>("OptConciliado")->click();
    QCOMPARE(lista->count(), 0);
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("        22"));
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("        22"));
}

void TstPesquisaDocumento::enterSemLinha()
{
    TestContext t;
    presets(t, "005");
    auto d = abreForm<FormBase>(t, "PesquisaDocumento");
    QVERIFY(d);
    auto *lista = d->findChild<QListWidget *>("LstDocumento");
    QCOMPARE(lista->count(), 0);
    lista->setFocus();
    enter(lista);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodDocumento, QString());
}

void TstPesquisaDocumento::geralDevolveHistorico()
{
    TestContext t;
    entrada(t, "005", "1", "N", 1);
    entrada(t, "006", "4444", "N", 4);
    presets(t, QString());
    auto d = abreForm<FormBase>(t, "PesquisaDocumentoG");
    QVERIFY(d);
    auto *lista = d->findChild<QListWidget *>("LstDocumento");
    QCOMPARE(lista->item(1)->text(),
             QStringLiteral("006 TARIFA                     4444 | 04/02/2024 | 04/03/2024 |   N   |      1.234,50 | CC"));
    lista->setFocus();
    lista->setCurrentRow(1);
    enter(lista);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodHistorico, QStringLiteral("006"));
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("      4444"));
}

QTEST_MAIN(TstPesquisaDocumento)
#include "tst_pesquisadocumento.moc"
