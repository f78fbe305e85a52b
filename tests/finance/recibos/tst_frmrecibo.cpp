#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
#include "support/CorteNoCommit.h"
#include "support/ValorVisivel.h"
#include "core/Inicializacao.h"
#include "finance/recibos/FrmRecibo.h"
#include "finance/recibos/PesquisaRecibo.h"
#include "finance/recibos/ReciboRegras.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/VisRelatorio.h"
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>

using namespace kelmo;
using namespace kelmo::recibos;
using namespace kelmo::test;

namespace {

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

void guardado(TestContext &t, const char *codigo, const QString &nome, const QString &nome2, bool cnpj = false,
              const QString &doc = "___.___.___-__")
{
    insere(t, "Recibo", Row{{"codigo", codigo}, {"nome", nome}, {"endereco", "Rua Do Pagador"},
                            {"valor", Value(Money::fromCents(15000))}, {"extenso", "CENTO E CINQUENTA REAIS"},
                            {"proveniente", "Mensalidade"}, {"data", QDate(2024, 3, 1)}, {"nome2", nome2},
                            {"endereco2", "Rua Do Recebedor"}, {"optcpf", !cnpj}, {"optcnpj", cnpj},
                            {"cpfcnpj", doc}});
}

QStringList numeros(TestContext &t)
{
    QStringList out;
    for (const Row &r : t.db().table("Recibo").rows("recibo1").value)
        out << r.text("codigo");
    return out;
}

struct Tela {
    explicit Tela(TestContext &t) : t(t), f(abreForm<FrmRecibo>(t, "FrmRecibo"))
    {
        QCoreApplication::processEvents();
    }
    // A new receipt typed as a user does, up to the receiver's address.
    void preenche(const QString &pagador = "maria souza", const QString &valor = "150",
                  const QString &recebedor = "academia kelmo")
    {
        foca(f->TxtCodigo);
        enter(f->TxtCodigo);
        enter(f->TxtData);
        QCoreApplication::processEvents();
        foca(f->TxtCliente);
        digita(f->TxtCliente, pagador);
        enter(f->TxtCliente);
        digita(f->TxtEndereco, "rua das flores, 10");
        foca(f->TxtValor);
        digita(f->TxtValor, valor);
        enter(f->TxtValor);
        digita(f->TxtProveniente, "mensalidade de março");
        foca(f->TxtNome2);
        digita(f->TxtNome2, recebedor);
        enter(f->TxtNome2);
        QCoreApplication::processEvents();
    }
    QWidget *foco() const { return QApplication::focusWidget(); }
    TestContext &t;
    std::unique_ptr<FrmRecibo> f;
};

} // namespace

class TstFrmRecibo : public QObject {
    Q_OBJECT
private slots:
    void extensoInteiro_data();
    void extensoInteiro();
    void abreComOProximoNumero();
    void caixaDoNumero();
    void camposExigidos_data();
    void camposExigidos();
    void data();
    void valorEExtenso();
    void documento();
    void gravaEPerguntaImpressao();
    void numeroTomadoNoMeioTempo();
    void imprime();
    void alteraEExclui();
    void completaAoDigitar();
    void proveniencia();
    void naoCompletaOQueOProgramaEscreve();
    void preencheAoSair();
    void pesquisaDeNomes();
    void pesquisaDeRecibos();
    void dialogoPesquisaRecibo();
    void dialogoPesquisaNomes();
    void ordemDeEntrada();
    void teclas();
    void corteNoCommit_data();
    void corteNoCommit();
    void igualDepoisDoCorte_data();
    void igualDepoisDoCorte();
    void corteNaAlteracaoEExclusao_data();
    void corteNaAlteracaoEExclusao();
    void impressaoDepoisDaSaida_data();
    void impressaoDepoisDaSaida();
};

void TstFrmRecibo::abreComOProximoNumero()
{
    TestContext t;
    guardado(t, "00001", "Ana", "Academia");
    guardado(t, "00002", "Bia", "Academia");
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.f->windowTitle(), QString("Recibo"));
    QVERIFY(tela.f->TxtCodigo->hasFocus());
    QCOMPARE(tela.f->TxtCodigo->text(), QString("00003"));
    QCOMPARE(tela.f->TxtCodigo->selectedText(), QString("00003"));
    QCOMPARE(tela.f->botoes(), QString("00000"));
    QCOMPARE(tela.f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(tela.f->OptCpf->isChecked() && !tela.f->OptCnpj->isChecked());
    QCOMPARE(tela.f->TxtCnpj->texto(), QString("___.___.___-__"));
}

void TstFrmRecibo::caixaDoNumero()
{
    TestContext t;
    guardado(t, "00001", "Ana Lima", "Academia");
    guardado(t, "00002", "Bia Souza", "Academia");
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    // A click empties the box; Enter proposes the next number.
    clicaNaCaixa(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString());
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("00003"));
    QCOMPARE(f->botoes(), QString("10010"));
    QVERIFY(f->TxtData->hasFocus());
    // A letter empties the box.
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "1a");
    QCOMPARE(f->TxtCodigo->text(), QString());
    // Above the next number: the next number.
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "9");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("00003"));
    QCOMPARE(f->botoes(), QString("10010"));
    // 0 is padded and has no receipt: a new one.
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "0");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("00000"));
    QCOMPARE(f->botoes(), QString("10010"));
    // A stored receipt is shown.
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "2");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("00002"));
    QCOMPARE(f->botoes(), QString("01111"));
    QCOMPARE(f->TxtCliente->text(), QString("Bia Souza"));
    QCOMPARE(f->TxtValor->text(), QString("150,00"));
    QCOMPARE(f->LblValor->text(), QString("CENTO E CINQUENTA REAIS"));
    QCOMPARE(f->TxtData->texto(), QString("01/03/2024"));
    QCOMPARE(f->TxtEndereco2->text(), QString("Rua Do Recebedor"));
    // A number freed below the highest gives a new receipt under it.
    QVERIFY(excluiRecibo(t.db(), "00001").feito());
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "1");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("00001"));
    QCOMPARE(f->botoes(), QString("10010"));
    QCOMPARE(f->TxtCliente->text(), QString());
    // A stored number left without Enter looks nothing up.
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "2");
    foca(f->TxtData);
    QCOMPARE(f->TxtCodigo->text(), QString("2"));
    QCOMPARE(f->botoes(), QString("00000"));
    QCOMPARE(f->TxtCliente->text(), QString());
    // Left empty: the next number and the new-receipt buttons.
    clicaNaCaixa(f->TxtCodigo);
    foca(f->TxtData);
    QCOMPARE(f->TxtCodigo->text(), QString("00003"));
    QCOMPARE(f->botoes(), QString("10010"));
}

void TstFrmRecibo::camposExigidos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("pagador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("recebedor");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("numero") << "" << "Ana" << "10,00" << "Bia" << "O campo do código não deve ficar vazio."
                            << "TxtCodigo";
    QTest::newRow("pagador e recebedor") << "00001" << "" << "10,00" << ""
                                         << "O campo referente ao pagador não deve ficar vazio." << "TxtCliente";
    QTest::newRow("valor zero") << "00001" << "Ana" << "0,00" << "Bia"
                                << "O campo referente ao valor do recibo não deve ficar vazio." << "TxtValor";
    QTest::newRow("valor vazio") << "00001" << "Ana" << "" << ""
                                 << "O campo referente ao valor do recibo não deve ficar vazio." << "TxtValor";
    QTest::newRow("recebedor") << "00001" << "Ana" << "10,00" << ""
                               << "O campo referente ao recebedor não deve ficar vazio." << "TxtNome2";
}

void TstFrmRecibo::camposExigidos()
{
    QFETCH(QString, codigo);
    QFETCH(QString, pagador);
    QFETCH(QString, valor);
    QFETCH(QString, recebedor);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    for (bool grava : {true, false}) {
        QCoreApplication::processEvents();
        escreve(f->TxtData, "05/03/2024");
        escreve(f->TxtCodigo, codigo);
        escreve(f->TxtCliente, pagador);
        escreve(f->TxtValor, valor);
        escreve(f->TxtNome2, recebedor);
        t.msgs->clear();
        confereCampoVazio(t, f, grava, mensagem, foco.toLatin1().constData());
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(numeros(t).isEmpty());
}

void TstFrmRecibo::data()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    const struct {
        const char *digitado, *fica;
        bool recusa;
    } casos[] = {{"", "05/03/2024", false},
                 {"010205", "01/02/2005", false},
                 {"0102201", "01/02/2020", false},
                 {"31022024", "__/__/____", true},
                 {"01022", "__/__/____", true}};
    for (const auto &c : casos) {
        escreve(f->TxtData, "__/__/____");
        t.msgs->clear();
        if (c.recusa)
            t.msgs->answer(Resp::Ok);
        foca(f->TxtData);
        f->TxtData->setCursorPosition(0);
        digita(f->TxtData, QString::fromLatin1(c.digitado));
        foca(f->TxtCliente);
        QCOMPARE(f->TxtData->texto(), QString::fromLatin1(c.fica));
        if (c.recusa) {
            QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
            QCOMPARE(t.msgs->lastStyle(), 16);
            QCOMPARE(t.msgs->beeps, 1);
            QVERIFY(f->TxtData->hasFocus());
        } else {
            QVERIFY(t.msgs->shown.isEmpty());
            QVERIFY(f->TxtCliente->hasFocus());
        }
    }
    // F2 takes the calendar's date.
    t.nav->onOpen["FrmCalen"] = [&] {
        t.ctx.st.DataCalendario = "20/03/2024";
        return 0;
    };
    escreve(f->TxtData, "__/__/____");
    foca(f->TxtData);
    QTest::keyClick(f->TxtData, Qt::Key_F2);
    QCoreApplication::processEvents();
    QCOMPARE(f->TxtData->texto(), QString("20/03/2024"));
    // So does the calendar button.
    t.nav->onOpen["FrmCalen"] = [&] {
        t.ctx.st.DataCalendario = "21/03/2024";
        return 0;
    };
    clica(f->CmdCalendario2);
    QCOMPARE(f->TxtData->texto(), QString("21/03/2024"));
    QVERIFY(f->TxtData->hasFocus());
}

void TstFrmRecibo::valorEExtenso()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtCliente, "Fulano");
    foca(f->TxtValor);
    // Enter in the empty box: 0,00, and the focus stays.
    enter(f->TxtValor);
    QCOMPARE(f->TxtValor->text(), QString("0,00"));
    QVERIFY(f->TxtValor->hasFocus());
    foca(f->TxtProveniente);
    QVERIFY(f->TxtValor->hasFocus());
    // A point is a comma; Enter writes the amount and its words.
    escreve(f->TxtValor, QString());
    digita(f->TxtValor, "1234.5");
    QCOMPARE(f->TxtValor->text(), QString("1234,5"));
    enter(f->TxtValor);
    QCOMPARE(f->TxtValor->text(), QString("1.234,50"));
    QCOMPARE(f->LblValor->text(), QString("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA CENTAVOS"));
    QVERIFY(f->TxtProveniente->hasFocus());
    // A second comma empties the box.
    foca(f->TxtValor);
    escreve(f->TxtValor, QString());
    digita(f->TxtValor, "1,2,");
    QCOMPARE(f->TxtValor->text(), QString());
    // Ten million or more: no words; leaving writes the amount as Enter does.
    digita(f->TxtValor, "10000000");
    foca(f->TxtCliente);
    QCOMPARE(f->TxtValor->text(), QString("10.000.000,00"));
    QCOMPARE(f->LblValor->text(), QString());
}

void TstFrmRecibo::documento()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtCliente, "Fulano");
    // The options switch the mask and the width each time.
    clica(f->OptCnpj);
    QVERIFY(f->OptCnpj->isChecked() && !f->OptCpf->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("__.___.___/____-__"));
    QCOMPARE(f->TxtCnpj->width(), FormBase::tw(2175));
    clica(f->OptCpf);
    QVERIFY(f->OptCpf->isChecked() && !f->OptCnpj->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("___.___.___-__"));
    QCOMPARE(f->TxtCnpj->width(), FormBase::tw(1755));
    // An untouched mask passes silently.
    foca(f->TxtCnpj);
    foca(f->OptCnpj);
    QVERIFY(t.msgs->shown.isEmpty());
    // Equal digits ask; No returns to the box, Yes keeps the number.
    for (const char *digitos : {"11111111111", "5299822"}) {
        f->TxtCnpj->setTexto(QString());
        foca(f->TxtCnpj);
        f->TxtCnpj->setCursorPosition(0);
        digita(f->TxtCnpj, QString::fromLatin1(digitos));
        t.msgs->clear();
        t.msgs->answer(Resp::No);
        foca(f->OptCnpj);
        QCOMPARE(t.msgs->lastText(),
                 QString("Atenção!!! Este número de CPF não está correto. Você deseja passar mesmo assim?"));
        QCOMPARE(t.msgs->lastStyle(), 68);
        QVERIFY(f->TxtCnpj->hasFocus());
        t.msgs->answer(Resp::Yes);
        foca(f->OptCnpj);
        QVERIFY(f->OptCnpj->hasFocus());
    }
    // A correct CPF passes.
    f->TxtCnpj->setTexto("529.982.247-25");
    t.msgs->clear();
    foca(f->TxtCnpj);
    foca(f->OptCpf);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmRecibo::gravaEPerguntaImpressao()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    tela.preenche();
    QCOMPARE(f->botoes(), QString("10010"));
    QCOMPARE(f->TxtCliente->text(), QString("Maria Souza"));
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Das Flores, 10"));
    QCOMPARE(f->TxtProveniente->text(), QString("Mensalidade De Março"));
    QCOMPARE(f->TxtNome2->text(), QString("Academia Kelmo"));
    t.msgs->answer(Resp::No);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("Deseja imprimir o recibo?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(numeros(t), QStringList{"00001"});
    const Recibo r = reciboDe(*buscaRecibo(t.db(), "1").value);
    QCOMPARE(r.nome, QString("Maria Souza"));
    QCOMPARE(r.endereco, QString("Rua Das Flores, 10"));
    QCOMPARE(r.valor.value_or(Money()), Money::fromCents(15000));
    QCOMPARE(r.extenso, QString("CENTO E CINQÜENTA REAIS"));
    QCOMPARE(r.data, QDate(2024, 3, 5));
    QCOMPARE(r.nome2, QString("Academia Kelmo"));
    QVERIFY(r.optcpf && !r.optcnpj);
    QCOMPARE(r.cpfcnpj, QString("___.___.___-__"));
    // The screen starts the next receipt.
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtCodigo->text(), QString("00002"));
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->botoes(), QString("00000"));
}

void TstFrmRecibo::numeroTomadoNoMeioTempo()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    tela.preenche();
    // Another workstation stores 00001 meanwhile: the number the form proposed is
    // taken afresh at the save, and this receipt stored under 00002.
    guardado(t, "00001", "Outra Pessoa", "Outra Academia");
    t.msgs->answer(Resp::No);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Deseja imprimir o recibo?"));
    QCOMPARE(reciboDe(*buscaRecibo(t.db(), "1").value).nome, QString("Outra Pessoa"));
    QCOMPARE(reciboDe(*buscaRecibo(t.db(), "2").value).nome, QString("Maria Souza"));
    QCOMPARE(numeros(t), (QStringList{"00001", "00002"}));
    QCOMPARE(f->TxtCodigo->text(), QString("00003"));
}

void TstFrmRecibo::imprime()
{
    TestContext t;
    guardado(t, "00001", "Ana Lima", "Academia Kelmo");
    guardado(t, "00012", "Carlos Dias", "Loja Boa Ltda", true, "11.222.333/0001-81");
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
    FrmRecibo *f = tela.f.get();
    const auto mostra = [&](const char *n) {
        foca(f->TxtCodigo);
        digita(f->TxtCodigo, QString::fromLatin1(n));
        enter(f->TxtCodigo);
    };
    // Preview with the logo.
    mostra("12");
    QCOMPARE(f->botoes(), QString("01111"));
    QVERIFY(f->OptCnpj->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("11.222.333/0001-81"));
    clica(f->CmdImprimir);
    QCOMPARE(janelas, QStringList{"VisRelatorio=Recibo"});
    QCOMPARE(cap.execucoes.size(), 1);
    report::ReportRequest p = cap.execucoes[0].pedido;
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "Recibo.rpt");
    QCOMPARE(p.selectionText, QString("{Recibo.Codigo} = '00012'"));
    QCOMPARE(cap.execucoes[0].destino, 0);
    // Without the logo.
    f->ChkSemLogo->setChecked(true);
    clica(f->CmdImprimir);
    QCOMPARE(cap.execucoes.size(), 2);
    QCOMPARE(cap.execucoes[1].pedido.fileName, BuscaDiretorioBanco(t.ctx) + "Recibo2.rpt");
    // Straight to the printer after the question; Cancel prints nothing.
    f->ChkPreencher->setChecked(true);
    t.msgs->answer(Resp::Cancel);
    clica(f->CmdImprimir);
    QCOMPARE(t.msgs->lastText(), QString("Pronto para imprimir?"));
    QCOMPARE(t.msgs->lastStyle(), 65);
    QCOMPARE(cap.execucoes.size(), 2);
    t.msgs->answer(Resp::Ok);
    clica(f->CmdImprimir);
    QCOMPARE(cap.execucoes.size(), 3);
    QCOMPARE(cap.execucoes[2].destino, 1);
    // Both designs print that receipt alone, with its fields.
    for (const char *design : {"Recibo.rpt", "Recibo2.rpt"}) {
        report::ReportRequest r = p;
        r.fileName = BuscaDiretorioBanco(t.ctx) + design;
        r.formulas << report::FormulaInput{"Titulo = 'Academia'", std::nullopt};
        const report::ReportResult res = report::runReport(t.ctx, r);
        QVERIFY2(res.ok(), qPrintable(res.errorText));
        const QString texto = res.document->allTextLines().join(u'\n');
        QVERIFY2(texto.contains("00012") && texto.contains("Carlos Dias") && texto.contains("150,00")
                     && texto.contains("CENTO E CINQUENTA REAIS") && texto.contains("Loja Boa Ltda")
                     && texto.contains("CNPJ") && texto.contains("11.222.333/0001-81") && texto.contains("01/03/2024")
                     && texto.contains("Mensalidade") && texto.contains("Academia"),
                 qPrintable(texto));
        QVERIFY(!texto.contains("Ana Lima"));
    }
    // Saving and answering Yes prints the new receipt though Imprimir was off.
    f->ChkPreencher->setChecked(false);
    tela.preenche();
    QVERIFY(!f->CmdImprimir->isEnabled());
    t.msgs->answer(Resp::Yes);
    clica(f->CmdGravar);
    QCOMPARE(cap.execucoes.size(), 4);
    QCOMPARE(cap.execucoes[3].pedido.selectionText, QString("{Recibo.Codigo} = '00013'"));
    // An empty number box prints nothing.
    clicaNaCaixa(f->TxtCodigo);
    f->CmdImprimir->setEnabled(true);
    f->CmdImprimir->click();
    QCoreApplication::processEvents();
    QCOMPARE(cap.execucoes.size(), 4);
}

void TstFrmRecibo::alteraEExclui()
{
    TestContext t;
    guardado(t, "00001", "Ana Lima", "Academia Kelmo");
    guardado(t, "00002", "Bia Souza", "Academia Kelmo");
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    const auto mostra = [&](const char *n) {
        foca(f->TxtCodigo);
        digita(f->TxtCodigo, QString::fromLatin1(n));
        enter(f->TxtCodigo);
    };
    mostra("1");
    escreve(f->TxtEndereco, "Rua Nova, 5");
    clica(f->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(reciboDe(*buscaRecibo(t.db(), "1").value).endereco, QString("Rua Nova, 5"));
    QCOMPARE(f->TxtCodigo->text(), QString("00003"));
    QCOMPARE(f->botoes(), QString("00000"));
    // Altering a receipt deleted meanwhile does nothing and says nothing.
    mostra("2");
    QVERIFY(excluiRecibo(t.db(), "2").feito());
    clica(f->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(f->TxtCliente->text(), QString("Bia Souza"));
    QCOMPARE(numeros(t), QStringList{"00001"});
    // No to the question still clears the screen.
    mostra("1");
    t.msgs->answer(Resp::No);
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(numeros(t), QStringList{"00001"});
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtCodigo->text(), QString("00002"));
    // An empty number box: the illegal operation.
    clicaNaCaixa(f->TxtCodigo);
    f->CmdExcluir->setEnabled(true);
    respostas(t, {Resp::Yes, Resp::Ok});
    f->CmdExcluir->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer modificações "
                                         "ou exclusão no mesmo registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(numeros(t), QStringList{"00001"});
    // Yes deletes; the highest deleted, its number is the next one.
    mostra("1");
    t.msgs->answer(Resp::Yes);
    clica(f->CmdExcluir);
    QVERIFY(numeros(t).isEmpty());
    QCOMPARE(f->TxtCodigo->text(), QString("00001"));
    QCOMPARE(f->botoes(), QString("00000"));
}

void TstFrmRecibo::completaAoDigitar()
{
    TestContext t;
    guardado(t, "00001", "JOSÉ DA SILVA", "Academia Kelmo");
    insere(t, "Aluno", Row{{"Codigo", "000001"}, {"Nome", "Joana Prado"}, {"Endereco", "Rua Da Joana"}});
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    escreve(f->TxtData, "05/03/2024");
    foca(f->TxtCliente);
    digita(f->TxtCliente, "jo");
    // "Joana Prado" comes before "José Da Silva" in name order.
    QCOMPARE(f->TxtCliente->text(), QString("Joana Prado"));
    QCOMPARE(f->TxtCliente->selectedText(), QString("ana Prado"));
    digita(f->TxtCliente, "s");
    QCOMPARE(f->TxtCliente->text(), QString("José Da Silva"));
    QCOMPARE(f->TxtCliente->selectedText(), QString("é Da Silva"));
    // Backspace removes the completed part and offers nothing new.
    QTest::keyClick(f->TxtCliente, Qt::Key_Backspace);
    QCOMPARE(f->TxtCliente->text(), QString("Jos"));
    digita(f->TxtCliente, "é d");
    QCOMPARE(f->TxtCliente->text(), QString("José Da Silva"));
    // A name no row begins with is re-cased at the end.
    escreve(f->TxtCliente, QString());
    digita(f->TxtCliente, "maria souza");
    QCOMPARE(f->TxtCliente->text(), QString("Maria Souza"));
    // A blank first is refused.
    escreve(f->TxtCliente, QString());
    digita(f->TxtCliente, " a");
    QCOMPARE(f->TxtCliente->text().left(1), QString("A"));
    // Emptying the payer empties its address.
    escreve(f->TxtEndereco, "Rua X");
    escreve(f->TxtCliente, QString());
    QCOMPARE(f->TxtEndereco->text(), QString());
    // Emptying the receiver empties its address and the document box in its mask.
    escreve(f->TxtNome2, "Fulano");
    escreve(f->TxtEndereco2, "Rua Y");
    f->OptCnpj->click();
    f->TxtCnpj->setTexto("11.222.333/0001-81");
    escreve(f->TxtNome2, QString());
    QCOMPARE(f->TxtEndereco2->text(), QString());
    QCOMPARE(f->TxtCnpj->texto(), QString("__.___.___/____-__"));
}

// What the amount refers to: a paragraph over several lines, proper case while typed
// at the end, no leading blank, and Enter on to the receiver instead of a line break.
void TstFrmRecibo::proveniencia()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtCliente, "Fulano");
    escreve(f->TxtValor, "10,00");
    foca(f->TxtProveniente);
    QVERIFY(f->TxtProveniente->hasFocus());
    digita(f->TxtProveniente, " mensalidade de março, abril e maio do plano trimestral de musculação");
    QCOMPARE(f->TxtProveniente->text(),
             QString("Mensalidade De Março, Abril E Maio Do Plano Trimestral De Musculação"));
    QVERIFY(f->TxtProveniente->document()->firstBlock().layout()->lineCount() > 1);
    f->TxtProveniente->setCursorPosition(0);
    digita(f->TxtProveniente, "x");
    QVERIFY(f->TxtProveniente->text().startsWith("xMensalidade"));
    enter(f->TxtProveniente);
    QVERIFY(f->TxtNome2->hasFocus());
    QVERIFY(!f->TxtProveniente->text().contains(QChar::LineFeed));
    QCOMPARE(f->TxtProveniente->document()->blockCount(), 1);
}

// Showing a stored receipt and the member's name of the autofill do not lengthen the
// names.
void TstFrmRecibo::naoCompletaOQueOProgramaEscreve()
{
    TestContext t;
    guardado(t, "00001", "Jo", "Ma");
    insere(t, "Aluno", Row{{"Codigo", "000001"}, {"Nome", "Joana Prado"}, {"Endereco", "Rua Da Joana"}});
    insere(t, "Aluno", Row{{"Codigo", "000002"}, {"Nome", "Marta"}, {"Endereco", "Rua Da Marta"}});
    insere(t, "Aluno", Row{{"Codigo", "000003"}, {"Nome", "Marta Rocha"}, {"Endereco", "Rua Da Outra"}});
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    foca(f->TxtCodigo);
    digita(f->TxtCodigo, "1");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCliente->text(), QString("Jo"));
    QCOMPARE(f->TxtNome2->text(), QString("Ma"));
    t.msgs->lenient = true;
    clica(f->CmdAlterar);
    const Recibo r = reciboDe(*buscaRecibo(t.db(), "1").value);
    QCOMPARE(r.nome, QString("Jo"));
    QCOMPARE(r.nome2, QString("Ma"));
    // The autofill writes the member's registered name as it is.
    foca(f->TxtCodigo);
    enter(f->TxtCodigo);
    enter(f->TxtData);
    foca(f->TxtCliente);
    escreve(f->TxtCliente, "MARTA");
    foca(f->TxtEndereco);
    QCOMPARE(f->TxtCliente->text(), QString("Marta"));
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Da Marta"));
}

void TstFrmRecibo::preencheAoSair()
{
    TestContext t;
    guardado(t, "00001", "Paulo Reis", "Célia Mota");
    insere(t, "Aluno", Row{{"Codigo", "000001"}, {"Nome", "Paulo Reis"}, {"Endereco", "Rua Do Aluno"}});
    insere(t, "Aluno", Row{{"Codigo", "000002"}, {"Nome", "Rui Nunes"}, {"Endereco", "Rua Do Rui"}, {"Fisica", true},
                           {"Juridica", false}, {"Cpf", "529.982.247-25"}});
    insere(t, "Aluno", Row{{"Codigo", "000003"}, {"Nome", "Sem Tipo"}, {"Endereco", "Rua Sem Tipo"}, {"Fisica", false},
                           {"Juridica", false}});
    insere(t, "Fornecedores", Row{{"codigo", "00001"}, {"fornecedor", "Comercial Lima Ltda"},
                                  {"fantasia", "Lima Suplementos"}, {"endereco", "Rua Do Fornecedor"},
                                  {"optcnpj", true}, {"cgc", "11.222.333/0001-81"}, {"cpf", "___.___.___-__"}});
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtValor, "10,00");
    const auto pagador = [&](const QString &nome) {
        foca(f->TxtCliente);
        escreve(f->TxtCliente, nome);
        foca(f->TxtValor);
    };
    const auto recebedor = [&](const QString &nome) {
        foca(f->TxtNome2);
        escreve(f->TxtNome2, nome);
        foca(f->TxtEndereco2);
    };
    // Payer: the earlier receipt before the member.
    pagador("paulo reis");
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Do Pagador"));
    QCOMPARE(f->TxtCliente->text(), QString("paulo reis"));
    // A name found nowhere leaves the address as it was.
    pagador("Ninguem");
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Do Pagador"));
    pagador("lima suplementos");
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Do Fornecedor"));
    pagador("Comercial Lima Ltda");
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Do Fornecedor"));
    // Receiver: an earlier payer alone fills the address, the options stay.
    f->OptCnpj->click();
    recebedor("Paulo Reis");
    QCOMPARE(f->TxtEndereco2->text(), QString("Rua Do Pagador"));
    QVERIFY(f->OptCnpj->isChecked());
    // A member with CPF: the options, the mask and the filled width.
    recebedor("rui nunes");
    QCOMPARE(f->TxtNome2->text(), QString("Rui Nunes"));
    QCOMPARE(f->TxtEndereco2->text(), QString("Rua Do Rui"));
    QVERIFY(f->OptCpf->isChecked() && !f->OptCnpj->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("529.982.247-25"));
    QCOMPARE(f->TxtCnpj->width(), FormBase::tw(1695));
    // A member with neither flag: no option chosen, the box as it was.
    recebedor("Sem Tipo");
    QVERIFY(!f->OptCpf->isChecked() && !f->OptCnpj->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("529.982.247-25"));
    // A supplier by its trade name: CNPJ.
    recebedor("Lima Suplementos");
    QCOMPARE(f->TxtEndereco2->text(), QString("Rua Do Fornecedor"));
    QVERIFY(f->OptCnpj->isChecked() && !f->OptCpf->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("11.222.333/0001-81"));
    QCOMPARE(f->TxtCnpj->width(), FormBase::tw(2175));
    // An earlier receiver before the payer and the member of the same name.
    recebedor("célia mota");
    QCOMPARE(f->TxtEndereco2->text(), QString("Rua Do Recebedor"));
    QVERIFY(f->OptCpf->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("___.___.___-__"));
}

void TstFrmRecibo::pesquisaDeNomes()
{
    TestContext t;
    insere(t, "Aluno", Row{{"Codigo", "000001"}, {"Nome", "Célia Mota"}, {"Endereco", "Rua Da Célia"},
                           {"Fisica", true}, {"Juridica", false}, {"Cpf", "529.982.247-25"}});
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    QString entregue;
    t.nav->onOpen["PesquisaNomes"] = [&] {
        if (!entregue.isNull())
            t.ctx.st.CodCliente = entregue;
        return 0;
    };
    // The payer's button needs a date.
    clica(f->SSCommand2);
    QVERIFY(f->TxtData->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    escreve(f->TxtData, "05/03/2024");
    // A name chosen: the member's name and address, the focus to the address.
    entregue = "CÉLIA MOTA";
    escreve(f->TxtCliente, "Algo");
    clica(f->SSCommand2);
    QCOMPARE(t.nav->opened, QStringList{"PesquisaNomes"});
    QCOMPARE(f->TxtCliente->text(), QString("Célia Mota"));
    QCOMPARE(f->TxtEndereco->text(), QString("Rua Da Célia"));
    QVERIFY(f->TxtEndereco->hasFocus());
    // Nothing chosen: the box emptied, the focus back to it.
    entregue = QString();
    t.ctx.st.CodCliente = "Antigo";
    clica(f->SSCommand2);
    QCOMPARE(t.ctx.st.CodCliente, QString());
    QCOMPARE(f->TxtCliente->text(), QString());
    QVERIFY(f->TxtCliente->hasFocus());
    // The receiver's button needs an amount.
    escreve(f->TxtCliente, "Pagador");
    clica(f->SSCommand1);
    QVERIFY(f->TxtValor->hasFocus());
    escreve(f->TxtValor, "10,00");
    entregue = "Célia Mota";
    clica(f->SSCommand1);
    QCOMPARE(f->TxtNome2->text(), QString("Célia Mota"));
    QCOMPARE(f->TxtEndereco2->text(), QString("Rua Da Célia"));
    QVERIFY(f->OptCpf->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("529.982.247-25"));
    QVERIFY(f->TxtEndereco2->hasFocus());
    // Enter in the empty box: the hand-back is not emptied first, and the focus goes
    // to the address, whose guard sends it back to the empty name.
    entregue = QString();
    t.ctx.st.CodCliente.clear();
    foca(f->TxtNome2);
    escreve(f->TxtNome2, QString());
    enter(f->TxtNome2);
    QVERIFY(f->TxtNome2->hasFocus());
    t.ctx.st.CodCliente = "Célia Mota";
    enter(f->TxtNome2);
    QCOMPARE(f->TxtNome2->text(), QString("Célia Mota"));
    QVERIFY(f->TxtEndereco2->hasFocus());
}

void TstFrmRecibo::pesquisaDeRecibos()
{
    TestContext t;
    guardado(t, "00001", "Ana Lima", "Academia Kelmo");
    guardado(t, "00002", "Bia Souza", "Loja Boa", true, "11.222.333/0001-81");
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    QString entregue = "00002";
    bool vazia = false;
    t.ctx.st.CodRecibo = "00001";
    t.nav->onOpen["PesquisaRecibo"] = [&] {
        vazia = t.ctx.st.CodRecibo.isEmpty();
        t.ctx.st.CodRecibo = entregue;
        return 0;
    };
    clica(f->CmdPesquisa);
    QVERIFY(vazia);
    QCOMPARE(f->TxtCodigo->text(), QString("00002"));
    QCOMPARE(f->TxtCliente->text(), QString("Bia Souza"));
    QVERIFY(f->OptCnpj->isChecked());
    QCOMPARE(f->TxtCnpj->texto(), QString("11.222.333/0001-81"));
    QCOMPARE(f->botoes(), QString("01111"));
    QVERIFY(f->TxtCliente->hasFocus());
    QCOMPARE(t.ctx.st.Carregando, 0);
    QCOMPARE(t.ctx.st.CodRecibo, QString("00002"));
    // Altering it without touching the document box keeps the stored number.
    clica(f->CmdAlterar);
    QCOMPARE(reciboDe(*buscaRecibo(t.db(), "2").value).cpfcnpj, QString("11.222.333/0001-81"));
    // A line that is not a receipt's first one: a new receipt under the next number.
    entregue = "Pagou";
    clica(f->CmdPesquisa);
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtCodigo->text(), QString("00003"));
    QCOMPARE(f->botoes(), QString("00000"));
}

void TstFrmRecibo::dialogoPesquisaRecibo()
{
    TestContext t;
    guardado(t, "00002", "Bia Souza", "Loja Boa");
    guardado(t, "00001", "Ana Lima", "Academia Kelmo");
    auto w = abreForm<PesquisaRecibo>(t, "PesquisaRecibo");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Tela de Consulta"));
    ListaLinhas *l = w->LstDocumento;
    QCOMPARE(l->count(), 10);
    QVERIFY(l->linha(0).startsWith("00001"));
    QVERIFY(l->linha(5).startsWith("00002"));
    QCOMPARE(t.ctx.st.CodRecibo, QString());
    // A selection hands back the first five characters and leaves the dialog open.
    l->setCurrentRow(5);
    QCOMPARE(t.ctx.st.CodRecibo, QString("00002"));
    QVERIFY(w->isVisible());
    // Closing with the return button keeps the last line clicked.
    clica(w->CmdVoltar);
    QVERIFY(!w->isVisible());
    QCOMPARE(t.ctx.st.CodRecibo, QString("00002"));
    // A double click on a "Pagou" line hands back "Pagou" and closes.
    auto w2 = abreForm<PesquisaRecibo>(t, "PesquisaRecibo");
    emit w2->LstDocumento->linhaDuploClique(1);
    QCOMPARE(t.ctx.st.CodRecibo, QString("Pagou"));
    QVERIFY(!w2->isVisible());
    // Enter on a line.
    auto w3 = abreForm<PesquisaRecibo>(t, "PesquisaRecibo");
    w3->LstDocumento->setCurrentRow(0);
    enter(w3->LstDocumento);
    QCOMPARE(t.ctx.st.CodRecibo, QString("00001"));
    QVERIFY(!w3->isVisible());
    // No receipts: an empty list, nothing handed back.
    TestContext vazia;
    auto w4 = abreForm<PesquisaRecibo>(vazia, "PesquisaRecibo");
    QCOMPARE(w4->LstDocumento->count(), 0);
    QTest::keyClick(w4->LstDocumento, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!w4->isVisible());
    QCOMPARE(vazia.ctx.st.CodRecibo, QString());
}

void TstFrmRecibo::dialogoPesquisaNomes()
{
    TestContext t;
    guardado(t, "00001", "Bia Souza", "Academia Kelmo");
    insere(t, "Aluno", Row{{"Codigo", "000001"}, {"Nome", "Célia Mota"}});
    insere(t, "Aluno", Row{{"Codigo", "000002"}, {"Nome", "Cecília Dias"}});
    auto w = abreForm<LookupDialog>(t, "PesquisaNomes");
    QVERIFY(w);
    ListaLinhas *l = w->lista()->lista();
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->linha(i);
    QCOMPARE(linhas, (QStringList{"Academia Kelmo", "Bia Souza", "Cecília Dias", "Célia Mota"}));
    // Typing selects the first name that begins with the typed letters.
    QLineEdit *e = w->lista()->edicao();
    digita(e, "ce");
    QCOMPARE(e->text(), QString("Cecília Dias"));
    QCOMPARE(l->currentRow(), 2);
    digita(e, "l");
    QCOMPARE(e->text(), QString("Célia Mota"));
    QCOMPARE(l->currentRow(), 3);
    QCOMPARE(t.ctx.st.CodCliente, QString("Célia Mota"));
    enter(e);
    QVERIFY(!w->isVisible());
    QCOMPARE(t.ctx.st.CodCliente, QString("Célia Mota"));
}

void TstFrmRecibo::ordemDeEntrada()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    // Payer without a date: to the date.
    foca(f->TxtCliente);
    QVERIFY(f->TxtData->hasFocus());
    escreve(f->TxtData, "05/03/2024");
    // Address, amount and document without a payer: to the payer.
    for (QWidget *w : {static_cast<QWidget *>(f->TxtEndereco), static_cast<QWidget *>(f->TxtValor),
                       static_cast<QWidget *>(f->TxtCnpj)}) {
        foca(w);
        QVERIFY2(f->TxtCliente->hasFocus(), qPrintable(w->objectName()));
    }
    // Entering the payer with a number above the next: the next, new-receipt buttons.
    escreve(f->TxtCodigo, "9");
    foca(f->TxtData);
    foca(f->TxtCliente);
    QCOMPARE(f->TxtCodigo->text(), QString("00001"));
    QCOMPARE(f->botoes(), QString("10010"));
    escreve(f->TxtCliente, "Fulano");
    // "Proveniente" and receiver without an amount (or with 0,00): to the amount.
    for (const char *valor : {"", "0,00"}) {
        escreve(f->TxtValor, QString::fromLatin1(valor));
        for (QWidget *w : {static_cast<QWidget *>(f->TxtProveniente), static_cast<QWidget *>(f->TxtNome2)}) {
            foca(w);
            QVERIFY2(f->TxtValor->hasFocus(), qPrintable(w->objectName()));
        }
    }
    escreve(f->TxtValor, "10,00");
    // Receiver's address without a receiver: to the receiver.
    foca(f->TxtEndereco2);
    QVERIFY(f->TxtNome2->hasFocus());
}

void TstFrmRecibo::teclas()
{
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    // Shift+F2 opens the calendar as F2 does.
    QTest::keyClick(f->TxtCodigo, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(t.nav->opened, QStringList{"FrmCalen"});
    // The close button pressed from the keyboard only writes its hint.
    foca(f->CmdFechar);
    QTest::keyClick(f->CmdFechar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(f->isVisible());
    QCOMPARE(f->mensagem()->text(), QString("Por favor clique com o mouse ou Pressione <Esc>."));
    // Esc closes the form from any box.
    foca(f->TxtCodigo);
    QTest::keyClick(f->TxtCodigo, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
}

void TstFrmRecibo::extensoInteiro_data()
{
    QTest::addColumn<QString>("valor");
    // The longest amounts in words there are (words are written up to 9.999.999,99).
    QTest::newRow("nove milhões") << QString("9999999,99");
    QTest::newRow("sete milhões") << QString("7777777,77");
    QTest::newRow("comum") << QString("1234,5");
}

// The amount in words shown whole in its label, the longest too (in the lines the
// label holds); an ordinary one in the label's own font, as always.
void TstFrmRecibo::extensoInteiro()
{
    QFETCH(QString, valor);
    TestContext t;
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    const QFont propria = f->LblValor->font();
    foca(f->TxtValor);
    escreve(f->TxtValor, QString());
    digita(f->TxtValor, valor);
    enter(f->TxtValor);
    QVERIFY(!f->LblValor->text().isEmpty());
    QVERIFY2(rotuloInteiro(f->LblValor), qPrintable(f->LblValor->text()));
    QCOMPARE(f->LblValor->font().family(), propria.family());
    if (valor == "1234,5")
        QCOMPARE(f->LblValor->font(), propria);
}

void TstFrmRecibo::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A receipt whose save was cut at its COMMIT is stored once, and the next receipt is
// never lost: the screen is held, naming the receipt (number, payer, amount), until the
// server tells; stored, the form goes on as after a save (the print offered, the screen
// cleared); not stored, it says so and keeps it; then the next is stored as any other.
void TstFrmRecibo::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    Tela tela(t);
    QVERIFY(tela.f);
    CasoDoCorte c;
    c.digitaA = [&] { tela.preenche("Ana Souza", "600"); };
    c.digitaB = [&] {
        if (c.sobreA) {
            // Receipt A still on the screen as tried: the payer and the amount typed over it.
            foca(tela.f->TxtCliente);
            tela.f->TxtCliente->selectAll();
            digita(tela.f->TxtCliente, "Bia Lima");
            enter(tela.f->TxtCliente);
            foca(tela.f->TxtValor);
            tela.f->TxtValor->selectAll();
            digita(tela.f->TxtValor, "800");
            enter(tela.f->TxtValor);
        } else {
            tela.preenche("Bia Lima", "800");
        }
    };
    // The print offered after each receipt stored, and only then.
    int impressoes = 0;
    c.grava = [&] {
        const qsizetype antes = t.msgs->shown.size();
        clica(tela.f->CmdGravar);
        for (qsizetype i = antes; i < t.msgs->shown.size(); ++i)
            impressoes += t.msgs->shown[i].text == u"Deseja imprimir o recibo?";
    };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : corte.direta().table("Recibo").rows("recibo1").value)
            out << r.text("codigo") + ' ' + r.text("nome") + ' ' + r.money("valor").format();
        return out;
    };
    c.nomeA = "recibo 00001, Ana Souza, 600,00";
    c.soA = {"00001 Ana Souza 600,00"};
    c.soB = {"00001 Bia Lima 800,00"};
    c.ambos = {"00001 Ana Souza 600,00", "00002 Bia Lima 800,00"};
    c.perguntaAposGravar = Resp::No; // "Deseja imprimir o recibo?"
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // The screen is ready for the next receipt.
    QCOMPARE(tela.f->TxtCliente->text(), QString());
    QCOMPARE(impressoes, c.linhas().size());
}

void TstFrmRecibo::corteNaAlteracaoEExclusao_data()
{
    linhasDaAlteracaoEExclusao();
}

// An alteration or a deletion of a receipt cut at its COMMIT is done once, and the
// next receipt's is never lost: the receipt stays on the held screen, named (number,
// payer and amount), until the server tells; done, the form clears the screen as after
// any alteration or deletion; not done, the receipt stays on it as tried, and is done
// once from there.
void TstFrmRecibo::corteNaAlteracaoEExclusao()
{
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    guardado(t, "00001", "Ana Lima", "Academia Kelmo");
    guardado(t, "00002", "Bia Souza", "Academia Kelmo");
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    Tela tela(t);
    FrmRecibo *f = tela.f.get();
    const QString novo = "Rua Nova, 5";
    const auto traz = [&](const char *n) {
        foca(f->TxtCodigo);
        f->TxtCodigo->selectAll();
        digita(f->TxtCodigo, QString::fromLatin1(n));
        enter(f->TxtCodigo);
        QCOMPARE(f->TxtCodigo->text(), QString::fromLatin1(n).rightJustified(5, u'0'));
        if (!exclui)
            escreve(f->TxtEndereco, novo);
    };
    CasoDoCorte c;
    // The screen as the operation on receipt 00001 left it: done, cleared, the buttons
    // off, the next number proposed; not done, the receipt as tried.
    const auto depoisDeA = [&] {
        if (!c.linhas().contains("00001")) {
            QVERIFY(c.naTela());
            return;
        }
        QCOMPARE(f->TxtCodigo->text(), QString("00003"));
        QCOMPARE(f->TxtCliente->text(), QString());
        QCOMPARE(f->botoes(), QString("00000"));
    };
    int vezes = 0;
    c.digitaA = [&] { traz("1"); };
    c.digitaB = [&] {
        if (Depois(depois) == Depois::OutroPorCima)
            depoisDeA();
        traz("2");
    };
    c.grava = [&] {
        // Pressed again after 00001 was found not done: the receipt still as tried.
        if (Depois(depois) == Depois::MesmoRegistro && vezes++ > 0)
            depoisDeA();
        if (exclui)
            t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(exclui ? f->CmdExcluir : f->CmdAlterar);
    };
    c.limpa = [&] {
        depoisDeA();
        clica(f->CmdLimpar);
    };
    // The receipts the operation shows done on: deleted, or holding the new address.
    c.linhas = [&] {
        QStringList out;
        for (const QString n : {"00001", "00002"}) {
            auto r = corte.direta().table("Recibo").seek("recibo1", {n});
            if (!r.ok())
                return QStringList{r.status.text()};
            if (exclui ? !r.value : (r.value && r.value->text("endereco") == novo))
                out << n;
        }
        return out;
    };
    c.nomeA = "recibo 00001, Ana Lima, 150,00";
    c.soA = {"00001"};
    c.soB = {"00002"};
    c.ambos = {"00001", "00002"};
    c.tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao;
    // Receipt 00001 on the screen as tried: it must stay there while held.
    c.naTela = [&] {
        return f->TxtCodigo->text() == "00001" && f->TxtCliente->text() == "Ana Lima"
            && f->TxtEndereco->text() == (exclui ? QString("Rua Do Pagador") : novo);
    };
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen ready for the next receipt.
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->botoes(), QString("00000"));
}



void TstFrmRecibo::igualDepoisDoCorte_data()
{
    linhasDoIgualDepoisDoCorte(true, true, true);
}

// The next payer's identical receipt typed after one whose save was cut at its COMMIT
// is never taken for it: once the server told what became of the first, the one typed
// is the clerk's own, stored as another receipt without a question (the only one when
// the first was not stored), the print offered and the screen cleared as after any save.
void TstFrmRecibo::igualDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    CasoDoCorte c;
    c.digitaA = [&] { tela->preenche("Ana Souza", "600"); };
    // The print offered after each receipt stored, and only then.
    int impressoes = 0;
    c.grava = [&] {
        const qsizetype antes = t.msgs->shown.size();
        clica(tela->f->CmdGravar);
        for (qsizetype i = antes; i < t.msgs->shown.size(); ++i)
            impressoes += t.msgs->shown[i].text == u"Deseja imprimir o recibo?";
    };
    c.limpa = [&] { clica(tela->f->CmdLimpar); };
    c.entraNoCodigo = [&] {
        foca(tela->f->TxtCodigo);
        enter(tela->f->TxtCodigo);
    };
    c.reabre = [&] { tela = std::make_unique<Tela>(t); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : corte.direta().table("Recibo").rows("recibo1").value)
            out << r.text("codigo") + ' ' + r.text("nome") + ' ' + r.money("valor").format();
        return out;
    };
    c.nomeA = "recibo 00001, Ana Souza, 600,00";
    c.soA = {"00001 Ana Souza 600,00"};
    c.aDuasVezes = {"00001 Ana Souza 600,00", "00002 Ana Souza 600,00"};
    c.perguntaAposGravar = Resp::No; // "Deseja imprimir o recibo?"
    corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Two receipts when the first was stored, whichever way the same was typed again.
    QCOMPARE(tela->f->TxtCliente->text(), QString());
    QCOMPARE(c.linhas().size(), feita ? 2 : 1);
    // The form closed while held goes on with nothing of the first: it is only told.
    const bool fechada = feita && Depois(depois) == Depois::IgualAoReabrir;
    QCOMPARE(impressoes, c.linhas().size() - (fechada ? 1 : 0));
}

void TstFrmRecibo::impressaoDepoisDaSaida_data()
{
    linhasDoCorteNoCommit();
}

// A receipt cut at its COMMIT and the hold's way out taken: the server back and the
// receipts opened anew, found stored, it is told once and its print question follows,
// once, printing the receipt it stored; not stored, it says to type it again and
// nothing is asked.
void TstFrmRecibo::impressaoDepoisDaSaida()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    CapturaRelatorios cap(t.ctx);
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &, QWidget *w) {
        if (auto *j = qobject_cast<JanelaRelatorio *>(w))
            j->tmrLoad();
        return 0;
    };
    SeguraDeTeste *segura = corte.segura(2);
    auto tela = std::make_unique<Tela>(t);
    QVERIFY(tela->f);
    tela->f->show();
    tela->preenche("Ana Souza", "600");
    corte.arma(feita);
    t.msgs->answer(Resp::Ok);
    clica(tela->f->CmdGravar);
    QVERIFY(corte.cortou());
    const QString nome("recibo 00001, Ana Souza, 600,00");
    QCOMPARE(textosDe(t), textoGravacaoGuardada(nome));
    QCoreApplication::processEvents();
    tela.reset();
    corte.volta();
    t.msgs->clear();
    segura->fechaNa = 0;
    t.msgs->answer(Resp::Ok);
    if (feita)
        t.msgs->answer(Resp::Yes);
    tela = std::make_unique<Tela>(t);
    tela->f->show();
    QCoreApplication::processEvents();
    QCOMPARE(textosDe(t), feita ? textoGravacaoAnteriorFeita(nome) + " | Deseja imprimir o recibo?"
                                : textoGravacaoAnteriorNaoFeita(nome));
    QCOMPARE(cap.execucoes.size(), feita ? 1 : 0);
    if (feita)
        QCOMPARE(cap.execucoes[0].pedido.selectionText, QString("{Recibo.Codigo} = '00001'"));
    // Told once: the receipts opened again say nothing, print nothing.
    t.msgs->clear();
    tela = std::make_unique<Tela>(t);
    tela->f->show();
    QCoreApplication::processEvents();
    QCOMPARE(textosDe(t), QString());
    QCOMPARE(cap.execucoes.size(), feita ? 1 : 0);
    QCOMPARE(int(corte.direta().table("Recibo").rows("recibo1").value.size()), feita ? 1 : 0);
}

QTEST_MAIN(TstFrmRecibo)
#include "tst_frmrecibo.moc"
