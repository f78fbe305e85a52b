#include "support/FormDriver.h"
#include "finance/caixa/FechamentoRegras.h"
#include "finance/caixa/FrmFechaCaixa.h"
#include "finance/caixa/LancCaixaRegras.h"
#include "platform/ImpressaoPagina.h"
#include "tools/observacoes/FrmObservacoes.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::caixa;
using namespace kelmo::test;

namespace {

const QDate kHoje(2024, 3, 5);

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

// `n` entries on the day, and one the day before.
void movimento(TestContext &t, int n)
{
    insere(t, "Historico", Row{{"codigo", "001"}, {"descricao", "Venda Avulsa"}, {"tipo", "C"}});
    for (int i = 1; i <= n; ++i)
        insere(t, "LancCaixa", Row{{"codigo", formataNumero(i)}, {"historico", "001"},
                                   {"valor", Value(Money::fromUnits(i))}, {"processamento", kHoje}});
    insere(t, "LancCaixa", Row{{"codigo", formataNumero(n + 1)}, {"historico", "001"},
                               {"valor", Value(Money::fromUnits(500))}, {"processamento", kHoje.addDays(-1)}});
}

QStringList esperado(TestContext &t, const QDate &dia)
{
    return montaFechamento(t.db(), dia).value.linhas;
}

std::unique_ptr<FrmFechaCaixa> abreTela(TestContext &t)
{
    auto f = abreForm<FrmFechaCaixa>(t, "FrmFechaCaixa");
    QCoreApplication::processEvents();
    return f;
}

} // namespace

class TstFrmFechaCaixa : public QObject {
    Q_OBJECT
private slots:
    void abreComODiaDeHoje();
    void outroDia();
    void imprimeComCabecalhoEQuebras();
    void falhaDaImpressora();
    void observacaoDoDia();
};

void TstFrmFechaCaixa::abreComODiaDeHoje()
{
    TestContext t;
    movimento(t, 2);
    auto f = abreTela(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Fechamento do Caixa"));
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QCOMPARE(f->linhas(), esperado(t, kHoje));
    QVERIFY(f->LstDescricao->currentItem()->text().startsWith("Saldo Atual do Dia"));
    QCOMPARE(f->LstDescricao->currentRow(), f->LstDescricao->count() - 2);
    QCOMPARE(f->linhas().first().mid(7, 12), QString("Venda Avulsa"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmFechaCaixa::outroDia()
{
    TestContext t;
    movimento(t, 2);
    auto f = abreTela(t);
    QVERIFY(f);
    const QStringList hoje = f->linhas();
    // Another day typed and Enter: the list of that day.
    foca(f->TxtData);
    f->TxtData->selectAll();
    digita(f->TxtData, "04032024");
    enter(f->TxtData);
    QCoreApplication::processEvents();
    QVERIFY(f->LstDescricao->hasFocus());
    QCOMPARE(f->linhas(), esperado(t, kHoje.addDays(-1)));
    QVERIFY(f->linhas() != hoje);
    // An emptied box keeps the list it shows.
    foca(f->TxtData);
    escreve(f->TxtData, "__/__/____");
    foca(f->LstDescricao);
    QCOMPARE(f->linhas(), esperado(t, kHoje.addDays(-1)));
    // Enter in the empty box: today's statement.
    foca(f->TxtData);
    enter(f->TxtData);
    QCoreApplication::processEvents();
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QCOMPARE(f->linhas(), hoje);
    // A date that is none: ValidaData's message, the box emptied, the list kept.
    foca(f->TxtData);
    f->TxtData->selectAll();
    digita(f->TxtData, "31022024");
    t.msgs->answer(Resp::Ok);
    foca(f->LstDescricao);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->linhas(), hoje);
}

void TstFrmFechaCaixa::imprimeComCabecalhoEQuebras()
{
    TestContext t;
    movimento(t, 40);
    auto f = abreTela(t);
    QVERIFY(f);
    t.ctx.st.MsgTitulo = "Academia Teste";
    const QStringList lista = f->linhas();
    // A short page: the statement runs over several pages.
    ImpressaoPagina p(QSizeF(11000, 6000), QPointF(0, 0), QSizeF(11000, 6000));
    QVERIFY(f->imprimeEm(p));
    QVERIFY(p.terminado());
    QVERIFY(p.documento().pageCount() > 2);
    const QList<ImpressaoPagina::Linha> &l = p.linhas();
    const QString marca = QString(94, u'-') + ">>>";
    QStringList corpo;
    int paginas = 0;
    for (int i = 0; i < l.size(); ++i) {
        const int pagina = l[i].pagina;
        const bool primeira = i == 0 || l[i - 1].pagina != pagina;
        if (primeira) {
            // Every page starts with the whole header, its page number one higher.
            ++paginas;
            QCOMPARE(pagina, paginas);
            QVERIFY(i + 8 < l.size());
            QCOMPARE(l[i + 2].texto.trimmed(), QString("Academia Teste"));
            QCOMPARE(l[i + 4].texto, "Movimento de Caixa." + QString(20, u' ') + "10:00:00");
            QVERIFY(l[i + 5].texto.startsWith("Do Dia 05/03/2024."));
            QVERIFY(l[i + 5].texto.endsWith("Folha: " + QString::number(pagina)));
            QVERIFY(l[i + 7].texto.startsWith("Nº DOC"));
            i += 8;
            continue;
        }
        const bool ultimaDaPagina = i + 1 < l.size() && l[i + 1].pagina != pagina;
        if (ultimaDaPagina) {
            QCOMPARE(l[i].texto, marca);
            continue;
        }
        corpo << l[i].texto;
    }
    QCOMPARE(paginas, p.documento().pageCount());
    QCOMPARE(corpo, lista);

    // The header prints the date box's text as it stands.
    escreve(f->TxtData, "__/__/____");
    ImpressaoPagina q;
    QVERIFY(f->imprimeEm(q));
    QVERIFY(q.textos()[5].startsWith("Do Dia __/__/____."));
    QCOMPARE(f->linhas(), lista);
}

void TstFrmFechaCaixa::falhaDaImpressora()
{
    // A printer that cannot take the job: reported, the job dropped, the form usable.
    TestContext t;
    movimento(t, 1);
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QDir(t.dir()).filePath("sem/pasta/caixa.pdf"));
    t.ctx.setPrinter(std::move(printer));
    auto f = abreTela(t);
    QVERIFY(f);
    const QStringList lista = f->linhas();
    t.msgs->answer(Resp::Ok);
    clica(f->CmdImpressora);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(t.msgs->lastText().startsWith("Não foi possível imprimir."));
    QVERIFY(f->isVisible());
    QCOMPARE(f->linhas(), lista);
    // The close button closes from the keyboard too.
    f->CmdFechar->setFocus();
    QTest::keyClick(f->CmdFechar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
}

void TstFrmFechaCaixa::observacaoDoDia()
{
    TestContext t;
    QVERIFY(gravaObservacao(t.db(), kHoje, "Conferido").ok());
    auto f = abreTela(t);
    QVERIFY(f);
    QStringList recebido;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &, QWidget *w) {
        auto *o = qobject_cast<FrmObservacoes *>(w);
        o->show();
        QCoreApplication::processEvents();
        auto *box = o->findChild<QPlainTextEdit *>();
        recebido << o->windowTitle() + ":" + box->toPlainText();
        box->setPlainText(box->toPlainText().isEmpty() ? "Sem troco" : "Conferido com sobra");
        o->reject();
        return 0;
    };
    clica(f->CmdObservacao);
    QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->LstDescricao));
    QCOMPARE(caixa::observacaoDoDia(t.db(), kHoje).value, QString("Conferido com sobra"));
    // A day without a note gets its row.
    escreve(f->TxtData, "04/03/2024");
    clica(f->CmdObservacao);
    QCOMPARE(caixa::observacaoDoDia(t.db(), kHoje.addDays(-1)).value, QString("Sem troco"));
    QCOMPARE(recebido, (QStringList{"Observações:Conferido", "Observações:"}));
    // With no valid date the button only gives the focus to the list.
    escreve(f->TxtData, "__/__/____");
    clica(f->CmdObservacao);
    QCOMPARE(recebido.size(), 2);
    QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->LstDescricao));
    QCOMPARE(t.db().table("FechamentoCaixa").count().value, 2);
}

QTEST_MAIN(TstFrmFechaCaixa)
#include "tst_frmfechacaixa.moc"
