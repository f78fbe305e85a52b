#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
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
    void corteNaObservacao_data();
    void corteNaObservacao();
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

void TstFrmFechaCaixa::corteNaObservacao_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    for (const bool feita : {true, false}) {
        QTest::addRow("%s; the same day's note again", nomeDoCorte(feita)) << feita << int(Depois::MesmoRegistro);
        QTest::addRow("%s; the form closed while held", nomeDoCorte(feita)) << feita << int(Depois::Limpa);
        QTest::addRow("%s; another day's note", nomeDoCorte(feita)) << feita << int(Depois::OutroPorCima);
    }
}

// The day's note whose save was cut at its COMMIT: the form is held, naming the note
// by its day, until the server answers. Stored, nothing is said and the form goes on
// as after the save; not stored, its failure says so. The same day's note opened
// again shows the note as stored and stores what is typed; another day's note is
// stored as any other. The clerk may close the form instead: one message, and the
// form opened anew tells what became of the note, once. No note is lost.
void TstFrmFechaCaixa::corteNaObservacao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    QVERIFY(gravaObservacao(t.db(), kHoje, "Conferido").ok());
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreTela(t);
    QVERIFY(f);
    f->show();
    // The editor: the note it was opened on; it hands back `digitada`.
    QStringList abertas;
    QString digitada = "Conferido com sobra";
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &, QWidget *w) {
        auto *o = qobject_cast<FrmObservacoes *>(w);
        o->show();
        QCoreApplication::processEvents();
        auto *box = o->findChild<QPlainTextEdit *>();
        abertas << box->toPlainText();
        box->setPlainText(digitada);
        o->reject();
        return 0;
    };
    // The notes stored, by day.
    const auto notas = [&] {
        QStringList out;
        for (const Row &r : direta->table("FechamentoCaixa").rows("FechamentoCaixa1").value)
            out << r.date("Data").toString("dd/MM") + ' ' + r.text("Observacao");
        out.sort();
        return out;
    };
    const QStringList antes{"05/03 Conferido"}, depoisDeA{"05/03 Conferido com sobra"};
    const QString nome = "observação do dia 05/03/2024";
    // The hold: the server out for its first two questions on the same day's note,
    // back at once for another day's; the clerk closes the form at the first.
    auto *segura = new SeguraDeTeste;
    t.ctx.aguardaGravacao.reset(segura);
    const int volta = Depois(depois) == Depois::MesmoRegistro ? 3 : 1;
    if (Depois(depois) == Depois::Limpa)
        segura->fechaNa = 1;
    QStringList segurada;
    segura->aCadaPergunta = [&](int n) {
        if (n == 1)
            segurada << f->TxtData->texto() << notas();
        if (n == volta && Depois(depois) != Depois::Limpa)
            relay.recusaDepoisDe(0);
    };
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    t.msgs->lenient = true;
    clica(f->CmdObservacao);
    QVERIFY(relay.cortou());
    QCOMPARE(abertas, QStringList{"Conferido"});
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains(nome), qPrintable(segura->mensagens.first()));
    // Held on the day, the note as the server had it.
    QCOMPARE(segurada, QStringList{"05/03/2024"} + (feita ? depoisDeA : antes));
    QCOMPARE(notas(), feita ? depoisDeA : antes);
    if (Depois(depois) == Depois::Limpa) {
        // The way out: one message naming the note, the form closed, the save kept.
        QCOMPARE(ditoSobre(t, nome), QStringList{"[48] " + textoGravacaoGuardada(nome, TipoGravacao::Alteracao)});
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(segura->fechamentos, 1);
        QCoreApplication::processEvents();
        QVERIFY(!f->isVisible());
        QCOMPARE(t.ctx.silencio, 0);
        QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
        f.reset();
        // The server back, the form opened anew: told once what became of the note.
        relay.recusaDepoisDe(0);
        t.msgs->clear();
        f = abreTela(t);
        QVERIFY(f);
        QCoreApplication::processEvents();
        const QString anterior = feita ? textoGravacaoAnteriorFeita(nome, TipoGravacao::Alteracao)
                                       : textoGravacaoAnteriorNaoFeita(nome, TipoGravacao::Alteracao);
        QCOMPARE(ditoSobre(t, nome), QStringList{QStringLiteral("[%1] %2").arg(feita ? 64 : 48).arg(anterior)});
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        QCOMPARE(notas(), feita ? depoisDeA : antes);
    } else {
        QCOMPARE(segura->perguntas, volta);
        for (const auto &m : t.msgs->shown)
            QVERIFY2(!m.text.contains("não foi possível saber"), qPrintable(mensagensDe(t)));
        // Stored: the form goes on as after the save, nothing said; not stored, said so once.
        QCOMPARE(t.msgs->shown.size(), feita ? 0 : 1);
        if (!feita)
            QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(mensagensDe(t)));
        QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->LstDescricao));
        t.msgs->clear();
        t.msgs->lenient = false;
        if (Depois(depois) == Depois::MesmoRegistro) {
            // The editor opens on the note as stored; the note typed again is stored.
            clica(f->CmdObservacao);
            QCOMPARE(abertas.last(), feita ? QString("Conferido com sobra") : QString("Conferido"));
            QCOMPARE(notas(), depoisDeA);
        } else {
            escreve(f->TxtData, "04/03/2024");
            digitada = "Sem troco";
            clica(f->CmdObservacao);
            QCOMPARE(abertas.last(), QString());
            QCOMPARE(notas(), QStringList{"04/03 Sem troco"} + (feita ? depoisDeA : antes));
        }
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagensDe(t)));
        QCOMPARE(segura->mensagens.size(), 1);
    }
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    t.ctx.aguardaGravacao.reset();
    t.msgs->lenient = false;
}

QTEST_MAIN(TstFrmFechaCaixa)
#include "tst_frmfechacaixa.moc"
