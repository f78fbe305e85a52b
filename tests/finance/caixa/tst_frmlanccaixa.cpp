#include "support/FormDriver.h"
#include "support/CorteNoCommit.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Inicializacao.h"
#include "core/GravacoesGuardadas.h"
#include "core/TableGateway.h"
#include "finance/caixa/FrmLancCaixa.h"
#include "data/IdentidadeArquivo.h"
#include <QDir>
#include <QFile>
#include "finance/caixa/LancCaixaRegras.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/VisRelatorio.h"
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::caixa;
using namespace kelmo::test;

namespace {

// The direct bank posting stands in for the form another part of the program builds:
// the cash book opens it by name and hands it the mode, the date and the amount.
class FakeBaixaDepC : public QDialog {
public:
    FakeBaixaDepC(AppContext &, QWidget *parent) : QDialog(parent) {}
};
const FormRegistrar kRepasse("FrmBaixaDepC", [](AppContext &c, QWidget *p) -> QWidget * {
    return new FakeBaixaDepC(c, p);
});

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

void cadastros(TestContext &t)
{
    insere(t, "Autorizacao", Row{{"codigo", "001"}, {"nome", "Carlos Lima"}});
    insere(t, "Historico", Row{{"codigo", "002"}, {"descricao", "Despesa"}, {"tipo", "D"}});
    insere(t, "Historico", Row{{"codigo", "083"}, {"descricao", "Repasse"}, {"tipo", "D"}});
    insere(t, "Historico", Row{{"codigo", "082"}, {"descricao", "Vale"}, {"tipo", "D"}});
}

void guardado(TestContext &t, const char *codigo, qint64 centavos, QDate dia)
{
    insere(t, "LancCaixa", Row{{"codigo", codigo}, {"valor", Value(Money::fromCents(centavos))},
                               {"processamento", dia}, {"responsavel", "001"}, {"descresponsavel", "Carlos Lima"},
                               {"historico", "002"}, {"deschistorico", "Despesa"}, {"observacoes", "Nota Antiga"}});
}

// The entries a connection reads, number and amount, in number order.
QStringList lancamentosEm(Database &db)
{
    QStringList out;
    for (const Row &r : db.table("LancCaixa").rows("LancCaixa1").value)
        out << r.text("codigo") + ' ' + r.money("valor").format();
    return out;
}

QStringList numeros(TestContext &t)
{
    QStringList out;
    for (const Row &r : t.db().table("LancCaixa").rows("LancCaixa1").value)
        out << r.text("codigo");
    return out;
}

struct Tela {
    explicit Tela(TestContext &t) : t(t), f(abreForm<FrmLancCaixa>(t, "FrmLancCaixa"))
    {
        QCoreApplication::processEvents();
    }
    // Grava, Altera, Exclui, Imprime, Limpa.
    QString botoes() const
    {
        QString s;
        for (QToolButton *b : {f->CmdGravar, f->CmdAlterar, f->CmdExcluir, f->CmdImprimir, f->CmdLimpar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    void digitaEm(QLineEdit *box, const QString &texto)
    {
        foca(box);
        digita(box, texto);
    }
    // A whole new entry typed as a user does, up to the note.
    void preenche(const char *historico = "2", const char *valor = "1234.5")
    {
        foca(f->TxtControle);
        enter(f->TxtControle);
        digitaEm(f->TxtAutoriza, "1");
        enter(f->TxtAutoriza);
        digita(f->TxtHistorico, historico);
        enter(f->TxtHistorico);
        digita(f->TxtValor, valor);
        enter(f->TxtValor);
        enter(f->TxtData);
        digita(f->TxtObservacao, "pago em dinheiro");
    }
    TestContext &t;
    std::unique_ptr<FrmLancCaixa> f;
};

void injetaFalha(TestContext &t)
{
    QSqlQuery q(t.db().handle());
    if (!onPostgres()) {
        QVERIFY(q.exec("CREATE TRIGGER falha BEFORE INSERT ON LancCaixa BEGIN SELECT RAISE(ABORT, 'falha injetada'); "
                       "END"));
        return;
    }
    QVERIFY(q.exec("CREATE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$"));
    QVERIFY(q.exec("CREATE TRIGGER falha BEFORE INSERT ON lanccaixa FOR EACH ROW EXECUTE FUNCTION falha_injetada()"));
}

} // namespace

class TstFrmLancCaixa : public QObject {
    Q_OBJECT
private slots:
    void abreComOProximoNumero();
    void caixaDoNumero();
    void novoLancamentoDigitado();
    void recusasAoGravar_data();
    void recusasAoGravar();
    void repasseSoDepoisDeGravar_data();
    void repasseSoDepoisDeGravar();
    void falhaMantemOLancamento();
    void cortadoComOServidorAberto_data();
    void cortadoComOServidorAberto();
    void desfechoIncertoApuradoAntes_data();
    void desfechoIncertoApuradoAntes();
    void outroLancamentoDepoisDoCorte_data();
    void outroLancamentoDepoisDoCorte();
    void igualDepoisDoCorte_data();
    void igualDepoisDoCorte();
    void fechadaDitaNaProxima_data();
    void fechadaDitaNaProxima();
    void corteNaExclusao_data();
    void corteNaExclusao();
    void arquivoMovidoSemPergunta();
    void alteraEExclui();
    void comprovante();
    void codigosEPesquisas();
    void ordemDosCampos();
    void valorEData();
    void corteNaAlteracao_data();
    void corteNaAlteracao();
    void repasseSeguradoAteSaber_data();
    void repasseSeguradoAteSaber();
    void fechadaEnquantoSegurada_data();
    void fechadaEnquantoSegurada();
    void repasseDepoisDaSaida_data();
    void repasseDepoisDaSaida();
    void alteracaoDitaComoFoi_data();
    void alteracaoDitaComoFoi();
};

void TstFrmLancCaixa::abreComOProximoNumero()
{
    TestContext t;
    guardado(t, "000001", 1000, QDate(2024, 3, 1));
    guardado(t, "000002", 1000, QDate(2024, 3, 1));
    Tela tela(t);
    QVERIFY(tela.f);
    QVERIFY(tela.f->TxtControle->hasFocus());
    QCOMPARE(tela.f->TxtControle->text(), QString("000003"));
    QCOMPARE(tela.botoes(), QString("00000"));
    QCOMPARE(tela.f->TxtData->texto(), QString("05/03/2024"));
    QCOMPARE(tela.f->windowTitle(), QString("Lançamentos no Caixa"));
}

void TstFrmLancCaixa::caixaDoNumero()
{
    TestContext t;
    cadastros(t);
    guardado(t, "000001", 15000, QDate(2024, 3, 1));
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    // A click empties the box; Enter proposes the next number.
    clicaNaCaixa(f->TxtControle);
    QCOMPARE(f->TxtControle->text(), QString());
    enter(f->TxtControle);
    QCOMPARE(f->TxtControle->text(), QString("000002"));
    QVERIFY(f->TxtAutoriza->hasFocus());
    QCOMPARE(tela.botoes(), QString("10001"));
    // A number not stored gives way to the proposed one.
    foca(f->TxtControle);
    digita(f->TxtControle, "77");
    enter(f->TxtControle);
    QCOMPARE(f->TxtControle->text(), QString("000002"));
    // A letter empties the whole box.
    foca(f->TxtControle);
    f->TxtControle->selectAll();
    digita(f->TxtControle, "1a");
    QCOMPARE(f->TxtControle->text(), QString());
    // A stored number shows its entry, the amount unformatted, the copies it holds.
    digita(f->TxtControle, "1");
    enter(f->TxtControle);
    QCOMPARE(f->TxtControle->text(), QString("000001"));
    QCOMPARE(f->TxtValor->text(), QString("150"));
    QCOMPARE(f->TxtData->texto(), QString("01/03/2024"));
    QCOMPARE(f->dataReferencia(), QString("01/03/2024"));
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    QCOMPARE(f->LblDescAutoriza->text(), QString("Carlos Lima"));
    QCOMPARE(f->TxtHistorico->text(), QString("002"));
    QCOMPARE(f->LblDescHistorico->text(), QString("Despesa"));
    QCOMPARE(f->TxtObservacao->text(), QString("Nota Antiga"));
    QCOMPARE(tela.botoes(), QString("01111"));
    // A row written elsewhere without its copies or date shows them empty; its date
    // rule then compares with today.
    insere(t, "LancCaixa", Row{{"codigo", "000002"}, {"valor", Value(Money::fromCents(100))}, {"historico", "002"}});
    foca(f->TxtControle);
    digita(f->TxtControle, "2");
    enter(f->TxtControle);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QCOMPARE(f->dataReferencia(), QString("05/03/2024"));
    QCOMPARE(f->LblDescHistorico->text(), QString());
    QCOMPARE(tela.botoes(), QString("01111"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmLancCaixa::novoLancamentoDigitado()
{
    TestContext t;
    cadastros(t);
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    tela.preenche();
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    QCOMPARE(f->LblDescAutoriza->text(), QString("Carlos Lima"));
    QCOMPARE(t.ctx.st.CodAutorizador, QString("001"));
    QCOMPARE(f->LblDescHistorico->text(), QString("Despesa"));
    QCOMPARE(f->TxtValor->text(), QString("1.234,50"));
    QCOMPARE(f->TxtObservacao->text(), QString("Pago Em Dinheiro"));
    enter(f->TxtObservacao);
    QVERIFY(f->CmdGravar->hasFocus());
    // Another workstation stores the proposed number meanwhile: the save takes the next.
    guardado(t, "000001", 500, QDate(2024, 3, 5));
    clica(f->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(numeros(t), (QStringList{"000001", "000002"}));
    const Lancamento l = lancamentoDe(*buscaLancamento(t.db(), "2").value);
    QCOMPARE(l.valor, std::optional<Money>(Money::fromCents(123450)));
    QCOMPARE(l.processamento, QDate(2024, 3, 5));
    QCOMPARE(l.responsavel + "|" + l.descresponsavel + "|" + l.historico + "|" + l.deschistorico + "|" + l.observacoes,
             QString("001|Carlos Lima|002|Despesa|Pago Em Dinheiro"));
    // The screen is ready for the next entry.
    QVERIFY(f->TxtControle->hasFocus());
    QCOMPARE(f->TxtControle->text(), QString("000003"));
    QCOMPARE(f->TxtValor->text(), QString());
    QCOMPARE(tela.botoes(), QString("00000"));
}

void TstFrmLancCaixa::recusasAoGravar_data()
{
    QTest::addColumn<QString>("campo");  // emptied, or given the text after "="
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("foco");
    QTest::newRow("authoriser") << "TxtAutoriza" << "1"
                                << "O campo referente ao responsável pelo lançamento não deve ficar vazio." << 64
                                << "TxtAutoriza";
    QTest::newRow("entry description") << "TxtHistorico" << "1"
                                       << "O campo referente ao histórico não deve ficar vazio." << 64
                                       << "TxtHistorico";
    QTest::newRow("amount") << "TxtValor" << "1" << "O campo referente ao valor do lançamento não deve ficar vazio."
                            << 64 << "TxtValor";
    QTest::newRow("amount zero") << "TxtValor=0,00" << "1"
                                 << "O campo referente ao valor do lançamento não deve ficar vazio." << 64
                                 << "TxtValor";
    QTest::newRow("empty date") << "TxtData" << "1" << "Data inválida. Digite a data no formato 'dd/mm/aaaa'." << 16
                                << "TxtData";
    QTest::newRow("another date below level 1")
        << "TxtData=04/03/2024" << "2"
        << "Data inválida. Seu nível não permite digitar um data diferente de hoje." << 16 << "TxtData";
}

void TstFrmLancCaixa::recusasAoGravar()
{
    QFETCH(QString, campo);
    QFETCH(QString, nivel);
    QFETCH(QString, mensagem);
    QFETCH(int, estilo);
    QFETCH(QString, foco);
    TestContext t;
    cadastros(t);
    t.ctx.st.NivelUsuario = nivel;
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    tela.preenche();
    const QString nome = campo.section(u'=', 0, 0);
    const QString texto = campo.section(u'=', 1);
    QLineEdit *box = f->findChild<QLineEdit *>(nome);
    QVERIFY(box);
    escreve(box, texto.isEmpty() && box == f->TxtData ? QString("__/__/____") : texto);
    f->CmdGravar->setEnabled(true);
    t.msgs->answer(Resp::Ok);
    f->CmdGravar->click(); // from the keyboard: the focus stays where it is
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), mensagem);
    QCOMPARE(t.msgs->lastStyle(), estilo);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(f->findChild<QWidget *>(foco)->hasFocus());
    QVERIFY(numeros(t).isEmpty());
}

void TstFrmLancCaixa::repasseSoDepoisDeGravar_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<int>("resposta"); // 0: no question
    QTest::addColumn<bool>("abre");
    QTest::newRow("transfer, Yes") << "83" << int(Resp::Yes) << true;
    QTest::newRow("transfer, No") << "83" << int(Resp::No) << false;
    QTest::newRow("082: nothing follows") << "82" << 0 << false;
    QTest::newRow("other description") << "2" << 0 << false;
}

void TstFrmLancCaixa::repasseSoDepoisDeGravar()
{
    QFETCH(QString, historico);
    QFETCH(int, resposta);
    QFETCH(bool, abre);
    TestContext t;
    cadastros(t);
    QVariantMap recebido;
    bool gravadoAntes = false;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome == "FrmBaixaDepC") {
            recebido = {{"Origem", w->property("Origem")}, {"Data", w->property("Data")},
                        {"Valor", w->property("Valor")}, {"st.Origem", t.ctx.st.Origem}};
            gravadoAntes = numeros(t) == QStringList{"000001"} && t.db().transactionDepth() == 0;
        }
        return 0;
    };
    Tela tela(t);
    QVERIFY(tela.f);
    tela.preenche(qPrintable(historico));
    if (resposta)
        t.msgs->answer(resposta);
    clica(tela.f->CmdGravar);
    QCOMPARE(numeros(t), QStringList{"000001"});
    if (resposta)
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Deseja lançar este repasse na conta corrente?"));
    else
        QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.nav->opened.contains("FrmBaixaDepC"), abre);
    if (abre) {
        QVERIFY(gravadoAntes);
        QCOMPARE(recebido, (QVariantMap{{"Origem", "LancCaixa"}, {"Data", "05/03/2024"}, {"Valor", "1.234,50"},
                                        {"st.Origem", "LancCaixa"}}));
        QCOMPARE(t.ctx.st.Origem, QString("LancCaixa"));
    }
    QCOMPARE(tela.f->TxtControle->text(), QString("000002"));
}

void TstFrmLancCaixa::falhaMantemOLancamento()
{
    // A failed insert is reported and offered again; declined, the entry stays on the
    // screen and no transfer is offered.
    TestContext t;
    cadastros(t);
    Tela tela(t);
    QVERIFY(tela.f);
    tela.preenche("83");
    injetaFalha(t);
    respostas(t, {Resp::Yes, Resp::No});
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    for (const auto &m : t.msgs->shown) {
        QCOMPARE(m.style, 20);
        QVERIFY(m.text.startsWith("ATENÇÃO!!! Ocorreu um erro na gravação deste registro.\r\n'"));
        QVERIFY(m.text.contains("falha injetada"));
        QVERIFY(m.text.endsWith("'\r\nDeseja tentar a gravação novamento?"));
    }
    QVERIFY(numeros(t).isEmpty());
    QVERIFY(!t.nav->opened.contains("FrmBaixaDepC"));
    QCOMPARE(tela.f->TxtValor->text(), QString("1.234,50"));
    QCOMPARE(tela.f->TxtHistorico->text(), QString("083"));
    QVERIFY(tela.f->CmdGravar->isEnabled());
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFrmLancCaixa::cortadoComOServidorAberto_data()
{
    QTest::addColumn<QByteArray>("antes"); // the program's statement the link is cut at
    QTest::addColumn<QString>("dito");     // what the message says of it
    const QString sessao = "; o que não foi concluído não foi gravado.";
    QTest::newRow("after its BEGIN and the number's read") << QByteArray("SAVEPOINT") << sessao;
    QTest::newRow("after its insert, before its commit") << QByteArray("UPDATE GravacaoMarca") << sessao;
    // Its outcome asked of the server: not stored.
    QTest::newRow("at its commit") << QByteArray("COMMIT")
                                   << QString(" quando a gravação era concluída, e ela não foi feita: nada foi gravado.");
}

// The link cut in the middle of a save, through a relay that closes the program's
// end and keeps the server's end open (the server does not notice: its session
// holds the number it inserted). Yes to the question stores the entry once, at once,
// under that number; the next entry, from this screen and from another workstation,
// is stored.
void TstFrmLancCaixa::cortadoComOServidorAberto()
{
    QFETCH(QByteArray, antes);
    QFETCH(QString, dito);
    if (!onPostgres())
        QSKIP("a session is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t, CorteNoCommit::Tipo::Intermediario);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    Database &outra = corte.direta();
    const auto guardados = [&] { return lancamentosEm(outra); };
    Tela tela(t);
    QVERIFY(tela.f);
    tela.preenche();
    corte.intermediario().armaAntesDe(antes, IntermediarioMudo::Falha::CortaPrograma);
    respostas(t, {Resp::Yes});
    clica(tela.f->CmdGravar);
    QVERIFY(corte.cortou());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY2(t.msgs->lastText().contains(dito) && t.msgs->lastText().endsWith("Deseja tentar a gravação novamento?"),
             qPrintable(t.msgs->lastText()));
    QCOMPARE(guardados(), QStringList{"000001 1.234,50"});
    QCOMPARE(tela.f->TxtControle->text(), QString("000002"));

    // The next entry on this screen, then one of another workstation.
    tela.preenche("2", "10");
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    Lancamento l;
    l.valor = Money::fromCents(700);
    l.processamento = QDate(2024, 3, 5);
    l.responsavel = "001";
    l.historico = "002";
    QVERIFY(gravaLancamento(outra, l).feito());
    QCOMPARE(l.codigo, QString("000003"));
    QCOMPARE(guardados(), (QStringList{"000001 1.234,50", "000002 10,00", "000003 7,00"}));
}

void TstFrmLancCaixa::desfechoIncertoApuradoAntes_data()
{
    linhasDoCorteNoCommit();
}

// The link cut at the save's COMMIT and no new connection taken for a while: the
// screen is held with the entry on it, nothing stored again, while the server cannot
// be reached. Once it answers, a committed entry is that save's success: nothing said,
// the screen as after a save, one row; one the server never committed fails saying
// so, stays on the screen, and is stored by Grava, once. The next entry is stored as
// any other.
void TstFrmLancCaixa::desfechoIncertoApuradoAntes()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto guardados = [&] { return lancamentosEm(corte.direta()); };
    const QStringList uma{"000001 1.234,50"};
    Tela tela(t);
    QVERIFY(tela.f);
    tela.preenche();
    // The failure's "try again" declined: Grava stores it.
    t.msgs->answer(Resp::No);
    gravaCortadaNoCommit(
        t, corte.relay(), feita, [&] { clica(tela.f->CmdGravar); }, [&] { return int(guardados().size()); },
        [&] {
            QCOMPARE(guardados(), feita ? uma : QStringList());
            QCOMPARE(tela.f->TxtControle->text(), QString("000001"));
            QCOMPARE(tela.f->TxtValor->text(), QString("1.234,50"));
        },
        "lançamento 000001, 1.234,50");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(guardados(), uma);
    QCOMPARE(tela.f->TxtValor->text(), QString());
    QCOMPARE(tela.f->TxtControle->text(), QString("000002"));
    QVERIFY(!tela.f->CmdGravar->isEnabled());

    // The next entry is stored as any other.
    t.msgs->answers.clear();
    t.msgs->clear();
    tela.preenche("2", "10");
    clica(tela.f->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    QCOMPARE(guardados(), QStringList({"000001 1.234,50", "000002 10,00"}));
}

void TstFrmLancCaixa::outroLancamentoDepoisDoCorte_data()
{
    linhasDoCorteEOutroRegistro();
}

// An entry whose save was cut at its COMMIT never costs the next one: the screen is
// held, naming the entry (number and amount), until the server answers; then the
// cash book goes on as after that save (stored) or its failure (not stored), and the
// next entry, typed over the one not stored or whole after a save, is stored as any
// other; the same entry saved again is stored once.
void TstFrmLancCaixa::outroLancamentoDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    Tela tela(t);
    QVERIFY(tela.f);
    CasoDoCorte c;
    c.digitaA = [&] { tela.preenche("2", "700"); };
    c.digitaB = [&] {
        if (c.sobreA) {
            foca(tela.f->TxtValor);
            tela.f->TxtValor->selectAll();
            digita(tela.f->TxtValor, "800");
            enter(tela.f->TxtValor);
        } else {
            tela.preenche("2", "800");
        }
    };
    c.grava = [&] { clica(tela.f->CmdGravar); };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : corte.direta().table("LancCaixa").rows("LancCaixa1").value)
            out << r.text("codigo") + ' ' + r.money("valor").format();
        return out;
    };
    c.nomeA = "lançamento 000001, 700,00";
    c.soA = {"000001 700,00"};
    c.soB = {"000001 800,00"};
    c.ambos = {"000001 700,00", "000002 800,00"};
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela.f->TxtValor->text(), QString());
}

void TstFrmLancCaixa::igualDepoisDoCorte_data()
{
    linhasDoIgualDepoisDoCorte(true, true, true);
}

// The next member's identical payment typed after an entry whose save was cut at its
// COMMIT is never taken for that entry: once what became of the earlier one is known
// (held until then, or told when the cash book opens anew after the clerk closed it),
// the one typed again is stored as another entry, unasked.
void TstFrmLancCaixa::igualDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    CasoDoCorte c;
    c.digitaA = [&] { tela->preenche("2", "700"); };
    c.grava = [&] { clica(tela->f->CmdGravar); };
    c.limpa = [&] { clica(tela->f->CmdLimpar); };
    c.entraNoCodigo = [&] {
        foca(tela->f->TxtControle);
        enter(tela->f->TxtControle);
    };
    c.reabre = [&] { tela = std::make_unique<Tela>(t); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : corte.direta().table("LancCaixa").rows("LancCaixa1").value)
            out << r.text("codigo") + ' ' + r.money("valor").format();
        return out;
    };
    c.nomeA = "lançamento 000001, 700,00";
    c.soA = {"000001 700,00"};
    c.aDuasVezes = {"000001 700,00", "000002 700,00"};
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela->f->TxtValor->text(), QString());
}

void TstFrmLancCaixa::fechadaDitaNaProxima_data()
{
    linhasDoCorteNoCommit();
}

// An entry whose save was cut at its COMMIT, its window closed (the hold's way out)
// while the server did not answer: the next save of any window is held before it
// runs while that entry is still not known; closing that window too stores nothing
// and names the entry. Once the server answers, that save first tells what became of
// the entry, once, then runs. The cash book's next entry, another one, is stored with
// no question.
void TstFrmLancCaixa::fechadaDitaNaProxima()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto guardados = [&] { return lancamentosEm(corte.direta()); };
    const QString nomeA = "lançamento 000001, 700,00";
    SeguraDeTeste *segura = corte.segura(1);
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    tela->f->show();
    tela->preenche("2", "700");
    corte.arma(feita);
    t.msgs->lenient = true;
    clica(tela->f->CmdGravar);
    QVERIFY(corte.cortou());
    QCOMPARE(ditoSobre(t, nomeA), QStringList{"[48] " + textoGravacaoGuardada(nomeA)});
    QCOMPARE(segura->fechamentos, 1);
    QCoreApplication::processEvents();
    QVERIFY(!tela->f->isVisible());
    tela.reset();
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    QCOMPARE(guardados(), feita ? QStringList{"000001 700,00"} : QStringList());

    // Another window's save, held while A is not known; closed while held: nothing runs,
    // A is named and still kept.
    QWidget outra;
    int rodou = 0;
    const auto grava = [&] {
        ++rodou;
        return Resultado{};
    };
    const RegistroDaGravacao registro{.nome = "outro registro", .chave = "outro"};
    t.msgs->clear();
    Resultado r = gravaDoDono(t.ctx, &outra, grava, registro);
    QCOMPARE(rodou, 0);
    QVERIFY(r.desfecho == Desfecho::Falhou);
    QVERIFY2(r.status.text().contains(nomeA), qPrintable(r.status.text()));
    QCOMPARE(segura->mensagens.size(), 2);
    QVERIFY2(segura->mensagens.last().contains(nomeA), qPrintable(segura->mensagens.last()));
    QCOMPARE(ditoSobre(t, nomeA), QStringList{"[48] " + textoGravacaoRecusada("outro registro", TipoGravacao::Gravacao, nomeA)});
    QCOMPARE(segura->fechamentos, 2);
    QCoreApplication::processEvents();
    QCOMPARE(t.ctx.silencio, 0);
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);

    // Saved again, held until the server answers: A told once, then the save runs once.
    segura->fechaNa = 0;
    segura->aCadaPergunta = [&](int n) {
        if (n == 2) {
            QCOMPARE(rodou, 0);
            corte.volta();
        }
    };
    t.msgs->clear();
    r = gravaDoDono(t.ctx, &outra, grava, registro);
    QCOMPARE(rodou, 1);
    QVERIFY(r.feito());
    QCOMPARE(segura->mensagens.size(), 3);
    QVERIFY2(segura->mensagens.last().contains(nomeA), qPrintable(segura->mensagens.last()));
    const QString anterior = feita ? textoGravacaoAnteriorFeita(nomeA) : textoGravacaoAnteriorNaoFeita(nomeA);
    QCOMPARE(ditoSobre(t, nomeA), QStringList{QStringLiteral("[%1] %2").arg(feita ? 64 : 48).arg(anterior)});
    QCOMPARE(guardados(), feita ? QStringList{"000001 700,00"} : QStringList());
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());

    // The cash book opened anew: another entry, stored as any other, nothing more said of A.
    t.msgs->clear();
    tela = std::make_unique<Tela>(t);
    tela->preenche("2", "800");
    clica(tela->f->CmdGravar);
    QCOMPARE(ditoSobre(t, nomeA), QStringList());
    QCOMPARE(guardados(), feita ? QStringList({"000001 700,00", "000002 800,00"}) : QStringList{"000001 800,00"});
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(segura->mensagens.size(), 3);
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    t.msgs->lenient = false;
}

void TstFrmLancCaixa::corteNaExclusao_data()
{
    linhasDoCorteEOutroRegistro();
}

// An entry's deletion cut at its COMMIT keeps the entry on the screen and is done
// once; the next deletion is never lost: the earlier one is named (number and
// amount) as done or not, then the entry on screen is deleted; deleted again, found
// done, it goes on as deleted.
void TstFrmLancCaixa::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    guardado(t, "000001", 70000, QDate(2024, 3, 5));
    guardado(t, "000002", 80000, QDate(2024, 3, 5));
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    const auto mostra = [&](const char *n) {
        foca(f->TxtControle);
        f->TxtControle->selectAll();
        digita(f->TxtControle, n);
        enter(f->TxtControle);
    };
    CasoDoCorte c;
    c.digitaA = [&] { mostra("1"); };
    c.digitaB = [&] { mostra("2"); };
    c.grava = [&] {
        t.msgs->answers.prepend(Resp::Yes); // the deletion's question
        clica(f->CmdExcluir);
    };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // The entries no longer stored.
    c.linhas = [&] {
        QStringList out{"000001", "000002"};
        for (const Row &r : corte.direta().table("LancCaixa").rows("LancCaixa1").value)
            out.removeAll(r.text("codigo"));
        return out;
    };
    c.nomeA = "lançamento 000001, 700,00";
    c.soA = {"000001"};
    c.soB = {"000002"};
    c.ambos = {"000001", "000002"};
    c.tipo = TipoGravacao::Exclusao;
    c.naTela = [&] {
        return f->TxtControle->text() == "000001" && f->TxtValor->text() == "700" && tela.botoes() == "01111";
    };
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
}

// A save refused because the SQLite file was moved is said once, without the
// "try again" question that could only fail again; the entry stays on the screen.
void TstFrmLancCaixa::arquivoMovidoSemPergunta()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    TestContext t;
    cadastros(t);
    Tela tela(t);
    QVERIFY(tela.f);
    tela.preenche("83");
    QVERIFY(QFile::rename(t.dbSpec, QDir(t.dir()).filePath("movido.db")));
    respostas(t, {Resp::No}); // a question, which must not come, would end here
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->lastText(), "ATENÇÃO!!! Ocorreu um erro na gravação deste registro.\r\r"
                                     + IdentidadeArquivo::textoTrocado(t.dbSpec));
    QCOMPARE(tela.f->TxtValor->text(), QString("1.234,50"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFrmLancCaixa::alteraEExclui()
{
    TestContext t;
    cadastros(t);
    guardado(t, "000001", 15000, QDate(2024, 3, 5));
    guardado(t, "000002", 2000, QDate(2024, 3, 5));
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    const auto mostra = [&](const char *n) {
        foca(f->TxtControle);
        f->TxtControle->selectAll();
        digita(f->TxtControle, n);
        enter(f->TxtControle);
    };
    // The alteration writes every field.
    mostra("1");
    foca(f->TxtValor);
    f->TxtValor->selectAll();
    digita(f->TxtValor, "99");
    digita(f->TxtObservacao, "");
    clica(f->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    Lancamento l = lancamentoDe(*buscaLancamento(t.db(), "1").value);
    QCOMPARE(l.valor, std::optional<Money>(Money::fromUnits(99)));
    QCOMPARE(l.deschistorico, QString("Despesa"));
    QCOMPARE(tela.botoes(), QString("00000"));
    QVERIFY(f->TxtControle->hasFocus());
    // Deleted by another workstation while shown: TrataErro's message, nothing written.
    mostra("2");
    QVERIFY(excluiLancamento(t.db(), "2").feito());
    t.msgs->answer(Resp::Ok);
    clica(f->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!"));
    QCOMPARE(numeros(t), QStringList{"000001"});
    // No to the delete question: nothing deleted, the boxes emptied.
    mostra("1");
    t.msgs->answer(Resp::No);
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(numeros(t), QStringList{"000001"});
    QCOMPARE(f->TxtValor->text(), QString());
    QCOMPARE(tela.botoes(), QString("00000"));
    // Yes deletes it; its number is the next again.
    mostra("1");
    t.msgs->answer(Resp::Yes);
    clica(f->CmdExcluir);
    QVERIFY(numeros(t).isEmpty());
    QCOMPARE(f->TxtControle->text(), QString("000001"));
}

void TstFrmLancCaixa::comprovante()
{
    TestContext t;
    cadastros(t);
    guardado(t, "000001", 15000, QDate(2024, 3, 5));
    guardado(t, "000002", 2000, QDate(2024, 3, 4));
    CapturaRelatorios cap(t.ctx);
    QStringList janelas;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (auto *j = qobject_cast<JanelaRelatorio *>(w)) {
            j->tmrLoad();
            janelas << nome + "=" + j->windowTitle();
        }
        return 0;
    };
    Tela tela(t);
    QVERIFY(tela.f);
    foca(tela.f->TxtControle);
    digita(tela.f->TxtControle, "2");
    enter(tela.f->TxtControle);
    clica(tela.f->CmdImprimir);
    QCOMPARE(janelas, QStringList{"VisRelatorio=Comprovante de Lançamento"});
    QCOMPARE(cap.execucoes.size(), 1);
    const report::ReportRequest p = cap.execucoes[0].pedido;
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "RelLancCaixa.rpt");
    QCOMPARE(p.selectionText, QString("{LancCaixa.Codigo} = '000002'"));
    QVERIFY(p.selection);
    QCOMPARE(tela.botoes(), QString("01111")); // the screen stays as it was
    // The design selects exactly that entry.
    report::ReportRequest r = p;
    r.formulas << report::FormulaInput{"Titulo = 'Academia'", std::nullopt};
    const report::ReportResult res = report::runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    const QString texto = res.document->allTextLines().join(u'\n');
    QVERIFY2(texto.contains("000002") && texto.contains("04/03/2024") && texto.contains("20,00"), qPrintable(texto));
    QVERIFY(!texto.contains("000001"));
    QVERIFY(texto.contains("Carlos Lima") && texto.contains("Despesa") && texto.contains("Nota Antiga"));
}

void TstFrmLancCaixa::codigosEPesquisas()
{
    TestContext t;
    cadastros(t);
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    enter(f->TxtControle);
    // An authoriser not registered: the question; No empties the box.
    digita(f->TxtAutoriza, "9");
    t.msgs->answer(Resp::No);
    enter(f->TxtAutoriza);
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Este autorizador não está cadastro. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(f->TxtAutoriza->text(), QString());
    QVERIFY(f->TxtAutoriza->hasFocus());
    // Yes opens the register; a code stored there comes back into the box.
    t.nav->onOpen["FrmAutorizadores"] = [&] {
        insere(t, "Autorizacao", Row{{"codigo", "005"}, {"nome", "Eva"}});
        t.ctx.st.CodAutorizador = "005";
        return 0;
    };
    digita(f->TxtAutoriza, "9");
    t.msgs->answer(Resp::Yes);
    enter(f->TxtAutoriza);
    QCOMPARE(f->TxtAutoriza->text(), QString("005"));
    QCOMPARE(f->LblDescAutoriza->text(), QString("Eva"));
    QCOMPARE(t.ctx.st.CodAutorizador, QString("005"));
    QVERIFY(f->TxtHistorico->hasFocus());
    QVERIFY(f->CmdLimpar->isEnabled());
    // The entry-description lookup closed without a choice brings back the code handed
    // back last.
    t.ctx.st.CodHistorico = "83";
    t.nav->onOpen["PesquisaHistorico"] = [] { return 0; };
    enter(f->TxtHistorico);
    QCOMPARE(f->TxtHistorico->text(), QString("083"));
    QCOMPARE(f->LblDescHistorico->text(), QString("Repasse"));
    QVERIFY(f->TxtValor->hasFocus());
    QCOMPARE(t.ctx.st.CodHistorico, QString("83"));
    // An entry description registered on the spot comes back too.
    foca(f->TxtHistorico);
    f->TxtHistorico->selectAll();
    digita(f->TxtHistorico, "7");
    t.nav->onOpen["FrmHistorico"] = [&] {
        insere(t, "Historico", Row{{"codigo", "007"}, {"descricao", "Luz"}, {"tipo", "D"}});
        t.ctx.st.CodHistorico = "007";
        return 0;
    };
    t.msgs->answer(Resp::Yes);
    enter(f->TxtHistorico);
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Este historico não está cadastro. Deseja cadastrar?"));
    QCOMPARE(f->TxtHistorico->text(), QString("007"));
    QCOMPARE(f->LblDescHistorico->text(), QString("Luz"));
    QCOMPARE(t.ctx.st.CodHistorico, QString("007"));
    // Left without Enter, a code not on file is dropped silently.
    foca(f->TxtHistorico);
    f->TxtHistorico->selectAll();
    digita(f->TxtHistorico, "55");
    foca(f->TxtValor);
    QCOMPARE(f->TxtHistorico->text(), QString());
    // The authoriser's lookup button empties CodAutorizador first.
    t.nav->onOpen["PesquisaAutorizador"] = [&] {
        if (!t.ctx.st.CodAutorizador.isEmpty())
            qWarning("CodAutorizador was not emptied");
        t.ctx.st.CodAutorizador = "001";
        return 0;
    };
    clica(f->CmdPesquisa7);
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    QCOMPARE(f->LblDescAutoriza->text(), QString("Carlos Lima"));
    QVERIFY(f->TxtHistorico->hasFocus());
    // The entry-description button with no authoriser only moves the focus there.
    escreve(f->TxtAutoriza, QString());
    const int antes = t.nav->opened.size();
    clica(f->CmdPesquisa11);
    QVERIFY(f->TxtAutoriza->hasFocus());
    QCOMPARE(t.nav->opened.size(), antes);
}

void TstFrmLancCaixa::ordemDosCampos()
{
    TestContext t;
    cadastros(t);
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    enter(f->TxtControle);
    // The amount with the description and authoriser empty: the first empty box of the chain.
    foca(f->TxtValor);
    QCoreApplication::processEvents();
    QVERIFY(f->TxtAutoriza->hasFocus());
    foca(f->TxtObservacao);
    QCoreApplication::processEvents();
    QVERIFY(f->TxtAutoriza->hasFocus());
    // A blank as the first character is not entered.
    digita(f->TxtAutoriza, " 1");
    QCOMPARE(f->TxtAutoriza->text(), QString("1"));
}

void TstFrmLancCaixa::valorEData()
{
    TestContext t;
    cadastros(t);
    t.ctx.st.NivelUsuario = "2";
    guardado(t, "000001", 15000, QDate(2024, 3, 1));
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    tela.preenche("2", "0");
    // Enter on 0: "0,00" and the focus stays.
    foca(f->TxtValor);
    f->TxtValor->selectAll();
    digita(f->TxtValor, "0");
    enter(f->TxtValor);
    QCOMPARE(f->TxtValor->text(), QString("0,00"));
    QVERIFY(f->TxtValor->hasFocus());
    f->TxtValor->selectAll();
    digita(f->TxtValor, "-");
    QCOMPARE(f->TxtValor->text(), QString());
    digita(f->TxtValor, "12a");
    QCOMPARE(f->TxtValor->text(), QString());
    digita(f->TxtValor, "1234.5");
    QCOMPARE(f->TxtValor->text(), QString("1234,5"));
    enter(f->TxtValor);
    QCOMPARE(f->TxtValor->text(), QString("1.234,50"));
    QVERIFY(f->TxtData->hasFocus());
    // Below level 1 a new entry keeps today's date.
    f->TxtData->selectAll();
    digita(f->TxtData, "04032024");
    t.msgs->answer(Resp::Ok);
    foca(f->TxtObservacao);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Seu nível não permite digitar um data diferente de hoje."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());
    // Enter in the emptied box gives today.
    enter(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QVERIFY(f->TxtObservacao->hasFocus());
    // A stored entry's own date is accepted again; another one refers to the stored date.
    foca(f->TxtControle);
    f->TxtControle->selectAll();
    digita(f->TxtControle, "1");
    enter(f->TxtControle);
    foca(f->TxtData);
    f->TxtData->selectAll();
    digita(f->TxtData, "01032024");
    foca(f->TxtObservacao);
    QCOMPARE(f->TxtData->texto(), QString("01/03/2024"));
    foca(f->TxtData);
    f->TxtData->selectAll();
    digita(f->TxtData, "02032024");
    t.msgs->answer(Resp::Ok);
    foca(f->TxtObservacao);
    QCOMPARE(t.msgs->lastText(),
             QString("Data inválida. Seu nível não permite digitar um data diferente da armazenada."));
    // Two digits of the year take their century.
    t.ctx.st.NivelUsuario = "1";
    f->TxtData->selectAll();
    digita(f->TxtData, "251226");
    foca(f->TxtObservacao);
    QCOMPARE(f->TxtData->texto(), QString("25/12/2026"));
}

void TstFrmLancCaixa::corteNaAlteracao_data()
{
    linhasDoCorteEOutroRegistro();
}

// An entry's alteration cut at its COMMIT keeps the entry on the screen and is done
// once; the next alteration is never lost: the earlier one is named (number and the
// amount typed) as done or not, then the entry on screen is altered; altered again,
// found done, it goes on as altered.
void TstFrmLancCaixa::corteNaAlteracao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    guardado(t, "000001", 70000, QDate(2024, 3, 5));
    guardado(t, "000002", 80000, QDate(2024, 3, 5));
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    Tela tela(t);
    QVERIFY(tela.f);
    FrmLancCaixa *f = tela.f.get();
    // The entry brought up by its number, and a new amount typed.
    const auto altera = [&](const char *n, const char *valor) {
        foca(f->TxtControle);
        f->TxtControle->selectAll();
        digita(f->TxtControle, n);
        enter(f->TxtControle);
        QCOMPARE(tela.botoes(), QString("01111"));
        foca(f->TxtValor);
        f->TxtValor->selectAll();
        digita(f->TxtValor, valor);
    };
    CasoDoCorte c;
    c.digitaA = [&] { altera("1", "750"); };
    c.digitaB = [&] { altera("2", "850"); };
    c.grava = [&] { clica(f->CmdAlterar); };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // The entries holding their new amount.
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : corte.direta().table("LancCaixa").rows("LancCaixa1").value)
            if (r.money("valor") != Money::fromUnits(r.text("codigo") == "000001" ? 700 : 800))
                out << r.text("codigo") + ' ' + r.money("valor").format();
        return out;
    };
    c.nomeA = "lançamento 000001, 750,00";
    c.soA = {"000001 750,00"};
    c.soB = {"000002 850,00"};
    c.ambos = {"000001 750,00", "000002 850,00"};
    c.tipo = TipoGravacao::Alteracao;
    c.naTela = [&] {
        return f->TxtControle->text() == "000001" && f->TxtValor->text() == "750,00" && tela.botoes() == "01111";
    };
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen as after it.
    QCOMPARE(f->TxtValor->text(), QString());
    QCOMPARE(tela.botoes(), QString("00000"));
}

void TstFrmLancCaixa::repasseSeguradoAteSaber_data()
{
    linhasDoCorteNoCommit();
}

// A transfer (history 083) cut at its COMMIT, the screen held until the server
// answers: found stored, the cash book goes on as after any save: the transfer
// question, the direct posting opened with the entry's date and amount, the next
// number. Not stored: its failure says so, nothing is offered; Grava stores it once,
// and then the question comes.
void TstFrmLancCaixa::repasseSeguradoAteSaber()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto guardados = [&] { return lancamentosEm(corte.direta()); };
    SeguraDeTeste *segura = corte.segura();
    segura->aCadaPergunta = [&corte](int n) {
        if (n == 2)
            corte.volta();
    };
    QStringList abertos;
    // What was stored when the direct posting opened: the entry, known stored.
    QStringList guardadosAoAbrir;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        abertos << nome + ' ' + w->property("Valor").toString();
        guardadosAoAbrir = guardados();
        return 0;
    };
    Tela tela(t);
    QVERIFY(tela.f);
    tela.preenche("83", "700");
    corte.arma(feita);
    const QString repasse("Atenção!!! Deseja lançar este repasse na conta corrente?");
    if (feita)
        t.msgs->answer(Resp::Yes);
    else
        t.msgs->answer(Resp::No); // the failure's question: not tried again
    clica(tela.f->CmdGravar);
    QVERIFY(corte.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains("lançamento 000001, 700,00"), qPrintable(segura->mensagens.first()));
    QCOMPARE(segura->perguntas, 2);
    if (feita) {
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), repasse);
        QCOMPARE(abertos, QStringList{"FrmBaixaDepC 700,00"});
        QCOMPARE(guardados(), QStringList{"000001 700,00"});
        QCOMPARE(tela.f->TxtControle->text(), QString("000002"));
    } else {
        QCOMPARE(t.msgs->shown.size(), 1);
        QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
        QVERIFY(abertos.isEmpty());
        QCOMPARE(guardados(), QStringList());
        QCOMPARE(tela.f->TxtValor->text(), QString("700,00"));
        t.msgs->clear();
        t.msgs->answer(Resp::Yes);
        clica(tela.f->CmdGravar);
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), repasse);
        QCOMPARE(abertos, QStringList{"FrmBaixaDepC 700,00"});
        QCOMPARE(guardados(), QStringList{"000001 700,00"});
    }
    QCOMPARE(guardadosAoAbrir, QStringList{"000001 700,00"});
    QCOMPARE(tela.f->TxtControle->text(), QString("000002"));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
}

void TstFrmLancCaixa::fechadaEnquantoSegurada_data()
{
    linhasDoCorteNoCommit();
}

// The clerk takes the hold's way out: one message names the entry, the cash book
// closes (nothing else said of the failure), and the workstation keeps the save.
// The next save, in a cash book opened anew, first tells what became of it, once;
// the same entry typed again is then stored as the clerk's own choice, unasked.
void TstFrmLancCaixa::fechadaEnquantoSegurada()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto guardados = [&] { return lancamentosEm(corte.direta()); };
    SeguraDeTeste *segura = corte.segura(2);
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    tela->f->show();
    tela->preenche("2", "80");
    corte.arma(feita);
    t.msgs->answer(Resp::Ok);
    clica(tela->f->CmdGravar);
    QVERIFY(corte.cortou());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), textoGravacaoGuardada("lançamento 000001, 80,00"));
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    QCOMPARE(segura->fechamentos, 1);
    QCoreApplication::processEvents();
    QVERIFY(!tela->f->isVisible());
    QCOMPARE(t.ctx.silencio, 0);
    tela.reset();

    // The server back; the cash book opened anew and the same entry typed again.
    corte.volta();
    t.msgs->clear();
    segura->fechaNa = 0;
    t.msgs->lenient = true;
    tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    tela->preenche("2", "80");
    clica(tela->f->CmdGravar);
    t.msgs->lenient = false;
    const QString anterior = feita ? textoGravacaoAnteriorFeita("lançamento 000001, 80,00")
                                   : textoGravacaoAnteriorNaoFeita("lançamento 000001, 80,00");
    QStringList ditos;
    for (const auto &m : t.msgs->shown)
        ditos << m.text;
    QCOMPARE(ditos.count(anterior), 1);
    for (const QString &d : ditos)
        QVERIFY2(!d.contains("mesmos dados"), qPrintable(d));
    QCOMPARE(guardados(), feita ? QStringList({"000001 80,00", "000002 80,00"}) : QStringList{"000001 80,00"});
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
}

void TstFrmLancCaixa::repasseDepoisDaSaida_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("fim");
    for (const bool feita : {true, false}) {
        QTest::addRow("%s; the server back, the cash book opened anew", nomeDoCorte(feita)) << feita << 0;
        QTest::addRow("%s; the program killed while held", nomeDoCorte(feita)) << feita << 1;
        QTest::addRow("%s; the program killed with the save kept", nomeDoCorte(feita)) << feita << 2;
    }
}

// A transfer (history 083) cut at its COMMIT and the hold's way out taken: the save
// is on the workstation's file from before the window showed, with what follows it.
// The server back and the cash book opened anew: found stored, it is told once and the
// transfer's question and direct posting follow, once; not stored, it says to enter it
// again and nothing follows. The program killed instead (while held, or with the save
// kept: its file as it leaves it, of a process that is gone, and its connection gone
// with it): the next start tells it once, naming the direct posting still to do, before
// anything is stored; one row; the file gone.
void TstFrmLancCaixa::repasseDepoisDaSaida()
{
    QFETCH(bool, feita);
    QFETCH(int, fim);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto guardados = [&] { return lancamentosEm(corte.direta()); };
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    const auto leArquivo = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    SeguraDeTeste *segura = corte.segura(2);
    QByteArray segurado; // the file while held
    segura->aCadaPergunta = [&](int n) {
        if (n == 1)
            segurado = leArquivo();
    };
    QStringList abertos;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        abertos << nome + ' ' + w->property("Valor").toString();
        return 0;
    };
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    tela->f->show();
    tela->preenche("83", "80");
    corte.arma(feita);
    t.msgs->answer(Resp::Ok);
    clica(tela->f->CmdGravar);
    QVERIFY(corte.cortou());
    const QString nome("lançamento 000001, 80,00");
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), textoGravacaoGuardada(nome));
    QVERIFY2(segurado.contains("caixa.repasse") && segurado.contains("000001"), segurado.constData());
    QCoreApplication::processEvents();
    QVERIFY(!tela->f->isVisible());
    tela.reset();
    const QByteArray guardado = leArquivo();
    QVERIFY2(guardado.contains("caixa.repasse"), guardado.constData());
    QVERIFY(abertos.isEmpty());
    corte.volta();
    t.msgs->clear();
    const QString pergunta("Atenção!!! Deseja lançar este repasse na conta corrente?");
    if (fim == 0) {
        segura->fechaNa = 0;
        t.msgs->answer(Resp::Ok);
        if (feita)
            t.msgs->answer(Resp::Yes);
        tela = std::make_unique<Tela>(t);
        QVERIFY(tela->f);
        tela->f->show();
        QCoreApplication::processEvents();
        QCOMPARE(textosDe(t), feita ? textoGravacaoAnteriorFeita(nome) + " | " + pergunta : textoGravacaoAnteriorNaoFeita(nome));
        QCOMPARE(abertos, feita ? QStringList{"FrmBaixaDepC 80,00"} : QStringList());
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        // Told once: another cash book says nothing more, and nothing follows again.
        t.msgs->clear();
        tela = std::make_unique<Tela>(t);
        tela->f->show();
        QCoreApplication::processEvents();
        QCOMPARE(textosDe(t), QString());
        QCOMPARE(abertos.size(), feita ? 1 : 0);
        QCOMPARE(guardados(), feita ? QStringList{"000001 80,00"} : QStringList());
        return;
    }
    // Killed: the file as the program leaves it, of a process that has ended; its
    // connection ends with it.
    programaMorto(t, fim == 1 ? segurado : guardado, 1);
    if (QTest::currentTestFailed())
        return;

    // The next start on this workstation.
    ProximoInicio proximo(t);
    QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
    QCOMPARE(proximo.retoma(),
             QStringList{feita ? textoGravacaoAnteriorFeita(nome)
                                     + " O repasse de 80,00 ainda não foi lançado na conta corrente: lance-o em "
                                       "\"Lançamentos Diretos em Conta Corrente\"."
                               : textoGravacaoAnteriorNaoFeita(nome)});
    QVERIFY(proximo.ctx.gravacoesSoltas.isEmpty());
    QVERIFY(!QFile::exists(arquivo));
    QCOMPARE(guardados(), feita ? QStringList{"000001 80,00"} : QStringList());
    QCOMPARE(proximo.retoma(), QStringList());
}

void TstFrmLancCaixa::alteracaoDitaComoFoi_data()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("excluida"); // another workstation deleted the entry, else altered it to 95,00
    for (const bool feita : {true, false})
        for (const bool excluida : {false, true})
            QTest::addRow("%s; %s", nomeDoCorte(feita), excluida ? "deleted elsewhere" : "altered elsewhere to 95,00")
                << feita << excluida;
}

// An alteration (to 750,00) cut at its COMMIT, the hold's way out taken; another
// workstation then alters the entry (95,00) or deletes it. Told when the server
// answers: what became of the clerk's own alteration, and nothing of what the entry
// holds now, which this workstation did not read.
void TstFrmLancCaixa::alteracaoDitaComoFoi()
{
    QFETCH(bool, feita);
    QFETCH(bool, excluida);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    guardado(t, "000001", 70000, QDate(2024, 3, 5));
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    SeguraDeTeste *segura = corte.segura(1);
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    tela->f->show();
    FrmLancCaixa *f = tela->f.get();
    foca(f->TxtControle);
    f->TxtControle->selectAll();
    digita(f->TxtControle, "1");
    enter(f->TxtControle);
    foca(f->TxtValor);
    f->TxtValor->selectAll();
    digita(f->TxtValor, "750");
    corte.arma(feita);
    t.msgs->lenient = true;
    clica(f->CmdAlterar);
    QVERIFY(corte.cortou());
    QCoreApplication::processEvents();
    tela.reset();
    QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
    // Another workstation, meanwhile.
    QSqlQuery q(corte.direta().handle());
    QVERIFY2(q.exec(excluida ? "DELETE FROM LancCaixa WHERE Codigo = '000001'"
                             : "UPDATE LancCaixa SET Valor = 95 WHERE Codigo = '000001'"),
             qPrintable(q.lastError().text()));
    corte.volta();
    t.msgs->clear();
    segura->fechaNa = 0;
    apuraGravacoesSoltas(t.ctx);
    const QString nome("lançamento 000001, 750,00");
    QCOMPARE(textosDe(t), feita ? textoGravacaoAnteriorFeita(nome, TipoGravacao::Alteracao)
                                : textoGravacaoAnteriorNaoFeita(nome, TipoGravacao::Alteracao));
    for (const QString &agora : {QString("como foi alterado"), QString("continua como estava"), QString("está gravado")})
        QVERIFY2(!textosDe(t).contains(agora), qPrintable(textosDe(t)));
    QCOMPARE(lancamentosEm(corte.direta()), excluida ? QStringList() : QStringList{"000001 95,00"});
    t.msgs->lenient = false;
}

QTEST_MAIN(TstFrmLancCaixa)
#include "tst_frmlanccaixa.moc"
