// Every save that takes a date box, reached with the date left partly typed (or
// impossible) in the box that holds the focus, as the save's key leaves it: the
// screen's own date message (style 16 with a beep), the focus in the date box,
// nothing written and nothing on the screen changed. The same screen then saves
// once the date is made whole, so the refusal is the date's alone.
#include "finance/emissao/EmissaoFormFixture.h"
#include "finance/payables/LancPagarTela.h"
#include "support/FichaAluno.h"
#include "support/FormDriver.h"
#include "data/Schema.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/FrmBaixaCheque.h"
#include "finance/cheques/FrmCadastroCheque.h"
#include "finance/caixa/FrmLancCaixa.h"
#include "finance/diretos/FrmBaixaDepC.h"
#include "finance/emissao/ImpressaoCheque.h"
#include "finance/impcheque/DataValorChequeRegras.h"
#include "finance/lancamentos/FrmLancCCorrente.h"
#include "finance/recibos/FrmRecibo.h"
#include "gym/avaliacao/AvaliacaoRegras.h"
#include "gym/avaliacao/FrmAntropometria.h"
#include "gym/mensalidades/FrmBaixaMensal.h"
#include "gym/programas/FrmPrograma.h"
#include "gym/tcm/FrmTCM.h"
#include "gym/tcm/TcmRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Screens use one of two wordings, and each preparation names the one its screen must show. The
// cheque printing screen takes its text from impcheque::textoDataInvalida instead.
const QString kExemplo = "Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>";
const QString kPadrao = "Data inválida. Digite a data no formato 'dd/mm/aaaa'.";

// A screen filled up to its save, every date box holding a whole date.
struct Tela {
    std::unique_ptr<QWidget> dono; // what owns the screen (the screen itself, or its caller's window)
    // Points into what dono owns, either the screen itself or a child of the window, and is valid
    // only as long as dono is.
    QWidget *form = nullptr;
    QAbstractButton *grava = nullptr;  // the save's command
    QString mensagem;                  // the screen's date message
    QList<int> respostas;              // what the save asks once the date is whole
    std::function<void()> fim;         // undoes what the preparation changed outside the screen
    ~Tela()
    {
        // The destructor body runs before the members are destroyed, so fim still finds the screen
        // alive. It also runs when a failed check ends the test early, which keeps a changed hook
        // from reaching the next row.
        if (fim)
            fim();
    }
};

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    // A failed check returns from insere alone and the preparation carries on; the test stops
    // later, when it asks currentTestFailed.
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

template <class F>
F *abreComo(TestContext &t, Tela &tela, const QString &nome)
{
    std::unique_ptr<F> f = abreForm<F>(t, nome);
    // The typed pointer is taken before ownership moves into tela, and stays valid while tela
    // lives. If the form did not open it is null, which the callers check.
    F *p = f.get();
    tela.form = p;
    tela.dono = std::move(f);
    return p;
}

// Typed into the box that has the focus, then Enter.
void enterCom(const QString &texto)
{
    // The focus is read anew on every call, so a run of enterCom calls follows the focus from box
    // to box as Enter moves it. The widget is kept for the Enter, which must go to the box that
    // got the text.
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    digita(w, texto);
    enter(w);
}

// ---------------------------------------------------------------- the screens

void baixaDepC(TestContext &t, Tela &tela)
{
    const AccountKey k;
    insere(t, "Banco", {{"codigo", "001"}, {"abreviacao", "BB"}, {"nome", "BANCO DO BRASIL"}});
    insere(t, "agencia", {{"codigo", "001"}, {"agencia", k.agencia}, {"nome", "CENTRO"}});
    conta(t, k, reais(100000), reais(50000));
    historico(t, "010", "C", "DEPOSITO");
    insere(t, "Empresa", {{"codigo", "001"}, {"abreviacao", "KELMO"}});
    insere(t, "PlanoConta", {{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}});
    // Built through the registry's factory and not with abreComo, because the preset properties
    // have to be on the widget before abre shows it.
    const FormFactory *fab = FormRegistry::instance().find("FrmBaixaDepC");
    QVERIFY(fab);
    std::unique_ptr<QWidget> w((*fab)(t.ctx, nullptr));
    w->setProperty(diretos::PresetOrigem, diretos::ModoCaixa);
    w->setProperty(diretos::PresetData, "28/02/2024");
    w->setProperty(diretos::PresetValor, "1.234,50");
    auto *f = qobject_cast<FrmBaixaDepC *>(w.get());
    QVERIFY(f && abre(f));
    tela.form = f;
    tela.dono = std::move(w);
    tela.grava = f->CmdGravar;
    tela.mensagem = kExemplo;
    foca(f->TxtBanco);
    // Bank, agency, account and history go in as one chain: each text lands where the Enter before
    // it left the focus. A change in the screen's order of boxes breaks the chain here.
    enterCom("1");
    enterCom(k.agencia);
    enterCom(k.conta);
    enterCom("10");
    // Nothing is typed in these boxes; the date and the value come from the presets, and Enter
    // only passes through them.
    enter(f->TxtData);
    enter(f->TxtConciliar);
    enter(f->TxtValor);
    enter(f->TxtEmpresa);
    enterCom("101");
    digita(f->TxtObservacao, "repasse");
    // click() does nothing on a disabled button, so a save that is not ready is caught here and
    // not mistaken later for a missing message.
    QVERIFY(f->CmdGravar->isEnabled());
}

void lancCCorrente(TestContext &t, Tela &tela)
{
    const AccountKey k;
    insere(t, "Banco", {{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}});
    insere(t, "agencia", {{"codigo", "001"}, {"agencia", k.agencia}, {"nome", "CENTRO"}});
    conta(t, k, reais(100000), reais(50000));
    historico(t, "005", "C", "DEPOSITO");
    insere(t, "Empresa", {{"Codigo", "001"}, {"Empresa", "KELMO LTDA"}, {"abreviacao", "KELMO"}});
    insere(t, "PlanoConta", {{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}});
    auto *f = abreComo<FrmLancCCorrente>(t, tela, "FrmLancCCorrente");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kExemplo;
    foca(f->TxtBanco);
    enterCom("1");
    enterCom(k.agencia);
    enterCom(k.conta);
    // The focus is set by hand between the groups, so the history, document, date and value do not
    // depend on where the Enter before them led.
    foca(f->TxtHistorico);
    enterCom("5");
    foca(f->TxtDocumento);
    enterCom("9");
    foca(f->TxtData);
    // Only the digits are typed; the mask supplies the separators, giving 01/03/2024.
    enterCom("01032024");
    foca(f->TxtValor);
    enterCom("10");
    enterCom("1");
    enterCom("101");
}

void cadastroCheque(TestContext &t, Tela &tela)
{
    insere(t, "Aluno", {{"Codigo", "000001"}, {"Nome", "Ana Lima"}});
    insere(t, "Banco", {{"codigo", "001"}, {"nome", "Banco BB"}, {"abreviacao", "BB"}});
    insere(t, "agencia", {{"codigo", "001"}, {"agencia", "1234"}, {"nome", "Centro"}});
    auto *f = abreComo<FrmCadastroCheque>(t, tela, "FrmCadastroCheque");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kExemplo;
    // Selecting first makes the keys replace whatever the box already holds, where they would
    // otherwise be mixed into it.
    const auto tecla = [](QLineEdit *box, const QString &texto) {
        foca(box);
        box->selectAll();
        QTest::keyClicks(box, texto);
        enter(box);
    };
    tecla(f->TxtCliente, "1");
    tecla(f->TxtBanco, "1");
    tecla(f->TxtAgencia, "1234");
    tecla(f->TxtConta, "5678-9");
    tecla(f->TxtCheque, "10");
    tecla(f->TxtEmitente, "maria souza");
    foca(f->TxtCnpj);
    QTest::keyClicks(f->TxtCnpj, "52998224725");
    enter(f->TxtCnpj);
    tecla(f->TxtValor, "150,5");
    foca(f->TxtVencimento);
    QTest::keyClicks(f->TxtVencimento, "10042024");
    enter(f->TxtVencimento);
    // Shows that the boxes above were accepted: the command must be enabled before the test can
    // click it.
    QVERIFY(f->CmdGravar->isEnabled());
}

void baixaCheque(TestContext &t, Tela &tela)
{
    kelmo::cheques::Cheque c;
    c.codigocliente = "000001";
    c.cliente = "Ana Lima";
    c.codigo = "001";
    c.descbanco = "BB";
    c.agencia = "1234";
    c.descagencia = "Centro";
    c.conta = "5678-9";
    c.cheque = "1";
    c.correntista = "Maria Souza";
    c.cgccpf = "529.982.247-25";
    c.processamento = QDate(2024, 1, 10);
    c.valor = Money::fromCents(15050);
    c.vencimento = QDate(2024, 3, 1);
    // The row comes from the cheque's own linha(), so its columns stay those of the Cheque type;
    // baixado is set on top of it.
    Row r = c.linha();
    r.set("baixado", "N");
    insere(t, "ChequeC", r);
    insere(t, "LocalEC", {{"codigo", "001"}, {"descricao", "Caixa"}});
    auto *f = abreComo<FrmBaixaCheque>(t, tela, "FrmBaixaCheque");
    QVERIFY(f);
    tela.grava = f->CmdBaixar;
    tela.mensagem = kExemplo;
    tela.respostas = {Resp::No}; // no deposit
    // The cheque is looked up by the key read back from the line's text, so the order of the list
    // does not matter. With no matching line the index stays -1 and the check below ends the
    // preparation.
    int linha = -1;
    for (int i = 0; i < f->LstDescricao->count(); ++i)
        if (const auto ch = kelmo::cheques::chaveDaLinha(f->LstDescricao->item(i)->text()); ch && ch->cheque == "1")
            linha = i;
    QVERIFY(linha >= 0);
    f->LstDescricao->setFocus();
    f->LstDescricao->setCurrentRow(linha);
    // Return on the current line takes the cheque into the screen. The enabled command checked
    // after the events have run is the proof, and only then are the settlement boxes written.
    QTest::keyClick(f->LstDescricao, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(f->CmdBaixar->isEnabled());
    escreve(f->TxtDataBaixa, "01/04/2024");
    escreve(f->TxtDestino, "Caixa");
}

void impChequeA(TestContext &t, Tela &tela)
{
    auto f = abreCheque(t);
    QVERIFY(f);
    // The printing step after the save stands aside.
    emissao::ImprimeCheque antes = emissao::impressaoCheque();
    // impressaoCheque() gives a reference to a shared hook, so this assignment reaches beyond this
    // screen and lasts until it is undone.
    emissao::impressaoCheque() = [](AppContext &, QWidget *, const emissao::ChequeImpressao &) {};
    // The old hook is captured by value, because this function has returned by the time fim runs.
    // It is registered right after the change, so a failure further down still restores it.
    tela.fim = [antes] { emissao::impressaoCheque() = antes; };
    preencheCheque(*f, "000100", "100,00");
    tela.form = f.get();
    tela.grava = f->CmdGravar;
    tela.mensagem = impcheque::textoDataInvalida();
    // Moved last, since the lines above still reach the screen through f.
    tela.dono = std::move(f);
}

void lancCaixa(TestContext &t, Tela &tela)
{
    insere(t, "Autorizacao", {{"codigo", "001"}, {"nome", "Carlos Lima"}});
    insere(t, "Historico", {{"codigo", "002"}, {"descricao", "Despesa"}, {"tipo", "D"}});
    auto *f = abreComo<FrmLancCaixa>(t, tela, "FrmLancCaixa");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kPadrao;
    foca(f->TxtControle);
    enter(f->TxtControle);
    foca(f->TxtAutoriza);
    enterCom("1");
    enterCom("2");
    enterCom("1234.5");
    // No date is typed. Enter has to leave a whole one in the box, or the test stops at its
    // dataInteira check before trying the save.
    enter(f->TxtData);
    digita(f->TxtObservacao, "pago em dinheiro");
}

void recibo(TestContext &t, Tela &tela)
{
    auto *f = abreComo<FrmRecibo>(t, tela, "FrmRecibo");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kExemplo;
    tela.respostas = {Resp::No}; // no printing
    foca(f->TxtCodigo);
    // Enter alone, in the code and then in the date, starts the receipt; the date it leaves must
    // be whole, as the test checks.
    enter(f->TxtCodigo);
    enter(f->TxtData);
    foca(f->TxtCliente);
    enterCom("maria souza");
    digita(f->TxtEndereco, "rua das flores, 10");
    foca(f->TxtValor);
    enterCom("150");
    digita(f->TxtProveniente, "mensalidade");
    foca(f->TxtNome2);
    enterCom("academia kelmo");
}

std::unique_ptr<FrmLancCPagar> abrePagar(TestContext &t, Tela &tela)
{
    // The registers are written before the form is built on the same context.
    cadastrosDaTela(t);
    auto f = std::make_unique<FrmLancCPagar>(t.ctx, nullptr);
    if (!abre(f.get()))
        return nullptr;
    // Only the pointer and the message are set here. The caller keeps the form and must move it
    // into tela.dono at its end; if it fails before that, the form is gone on return and tela.form
    // may not be used, which the test's early return ensures.
    tela.form = f.get();
    tela.mensagem = kPadrao;
    return f;
}

void lancCPagar(TestContext &t, Tela &tela)
{
    auto f = abrePagar(t, tela);
    QVERIFY(f);
    // Three date boxes of this screen have rows of their own, so tituloNovo and the line below
    // must together leave TxtEmissao, TxtData and TxtVencimento whole.
    tituloNovo(*f);
    escreve(f->TxtData, "05/03/2024");
    tela.grava = f->CmdGravar;
    tela.dono = std::move(f);
}

void baixaCPagar(TestContext &t, Tela &tela)
{
    auto f = abrePagar(t, tela);
    QVERIFY(f);
    abreBaixa(*f);
    escreve(f->TxtPagamento, "06/03/2024");
    escreve(f->TxtAutorizaP, "004");
    // The description is put in by hand beside its code, as both are written straight into the
    // screen and not keyed.
    f->LblDescAutorizaP->setText("ANA");
    escreve(f->TxtEmDinheiro, "500,00");
    // Called after the amount is written, so that the totals take in the 500,00; a false result
    // ends the preparation.
    QVERIFY(f->CalculaTotais());
    tela.grava = f->CmdBaixar;
    // The order counts: the first answer goes to the first question asked.
    tela.respostas = {Resp::Yes, Resp::No}; // confirmed, no receipt
    tela.dono = std::move(f);
}

void instrutor(TestContext &t, Tela &tela)
{
    // Opened as the general RegisterForm, which is why the boxes are fetched by object name. A
    // renamed box has to be renamed here and in the table of rows too.
    auto *f = abreComo<RegisterForm>(t, tela, "FrmInstrutor");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kPadrao;
    foca(kelmo::test::caixa(f, "TxtNome"));
    digita("Carlos Lima");
    // Both dates are filled because each has its own rows; the one not under test must be whole,
    // so that the refusal can only come from the other.
    f->findChild<MaskedEdit *>("TxtDataCadastro")->setTexto("05/03/2024");
    f->findChild<MaskedEdit *>("TxtDataNasc")->setTexto("15/08/1990");
}

void aluno(TestContext &t, Tela &tela)
{
    auto *f = abreComo<RegisterForm>(t, tela, "FrmAluno");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kPadrao;
    foca(kelmo::test::caixa(f, "TxtNome"));
    digita("Ana Souza");
    f->findChild<MaskedEdit *>("TxtDataCadastro")->setTexto("05/03/2024");
    f->findChild<MaskedEdit *>("TxtDataNasc")->setTexto("15/08/1990");
}

void programa(TestContext &t, Tela &tela)
{
    insere(t, "Aluno", {{"Codigo", "000010"}, {"Nome", "Ana"}, {"Situacao", "N"}});
    insere(t, "Instrutor", {{"Codigo", "0001"}, {"Nome", "Carlos"}});
    insere(t, "Plano", {{"Codigo", "001"}, {"Descricao", "Hipertrofia"}});
    auto *f = abreComo<FrmPrograma>(t, tela, "FrmPrograma");
    QVERIFY(f);
    tela.grava = f->CmdGravar;
    tela.mensagem = kPadrao;
    // Answers the search window with 0, nothing chosen, and has to be in place before the Enters
    // below that may open it.
    t.nav->onOpen["PesquisaPrograma"] = [] { return 0; };
    digita(f->TxtAluno, "10");
    enter(f->TxtAluno);
    enter(f->TxtCodigo);
    enter(f->TxtSequencia);
    enterCom("1");
    enterCom("1");
    // Checks that the chain of Enters ended in the date box; had one box held the focus, the texts
    // above would have gone to the wrong places.
    QVERIFY(f->TxtData->hasFocus());
    enter(f->TxtData);
    f->TxtRevisao->setTexto("05/04/2024");
    digita(f->TxtInterSerie, "30 seg");
}

// The load test and the physical assessment: entering the date box starts a new
// record, so the record is filled with the focus kept in it.
template <class F>
F *ficha(TestContext &t, Tela &tela, const QString &nome)
{
    // The student and the instructor are stored before the screen opens, as the code typed below
    // is looked up among them.
    alunoEInstrutor(t);
    auto *f = abreComo<F>(t, tela, nome);
    if (!f)
        return nullptr;
    tela.grava = f->CmdGravar;
    tela.mensagem = kPadrao;
    digita(f->TxtAluno, "1");
    enter(f->TxtAluno);
    // If Enter on the student did not lead to the date box no record was started; the null makes
    // the caller's check fail. From here on the values are set without moving the focus.
    if (!f->TxtData->hasFocus())
        return nullptr;
    f->TxtData->setTexto("01/03/2024");
    f->TxtRevisao->setTexto("01/06/2024");
    escreve(f->TxtInstrutor, "0002");
    return f;
}

void cargaMaxima(TestContext &t, Tela &tela)
{
    insere(t, "Aparelho", {{"Codigo", "001"}, {"Descricao", "Supino"}});
    auto *f = ficha<FrmTCM>(t, tela, "FrmTCM");
    QVERIFY(f);
    // The line is made by the module's own linhaItem, so it keeps that format if the layout
    // changes.
    f->LstItens->addItem(tcm::linhaItem({"001", "Supino", "5", "80", "89"}));
}

void medidas(TestContext &t, Tela &tela)
{
    insere(t, "MedidaCorporal", {{"Codigo", "001"}, {"Nome", "Peso"}, {"Unidade", "kg"}});
    auto *f = ficha<FrmAntropometria>(t, tela, "FrmAntropometria");
    QVERIFY(f);
    f->LstItens->addItem(avaliacao::linhaItem({"001", "Peso", "72,5", "kg"}));
}

void baixaMensal(TestContext &t, Tela &tela)
{
    insere(t, "Aluno", {{"Codigo", "000002"}, {"Nome", "Bia"}, {"Situacao", "N"}, {"Valor", Value(Money::fromCents(5000))},
                        {"DiaVencimento", Value(qint64(10))}});
    insere(t, "Mensalidade", {{"Codigo", "000001"}, {"Aluno", "000002"}, {"Vencimento", QDate(2024, 2, 10)},
                              {"Valor", Value(Money::fromUnits(100))}, {"Baixado", false}, {"Responsavel", ""},
                              {"Usuario", ""}});
    insere(t, "Autorizacao", {{"codigo", "007"}, {"nome", "Maria Souza"}});
    // Opened by the fee list, whose status strip it writes.
    auto janela = std::make_unique<QWidget>();
    auto *mensagem = new QLabel(janela.get());
    mensagem->setObjectName("Mensagem");
    // The form is a child of the window, so dono holds the window while form points at the child,
    // the one preparation where the two differ.
    auto *f = new FrmBaixaMensal(t.ctx, janela.get());
    // The fee to settle has to be named before the form is opened.
    f->Codigo = "000001";
    tela.dono = std::move(janela);
    QVERIFY(abre(f));
    tela.form = f;
    tela.grava = f->CmdBaixar;
    tela.mensagem = kPadrao;
    QVERIFY(f->TxtData->hasFocus());
    f->TxtData->setTexto("05/03/2024");
    escreve(f->TxtAutoriza, "007");
}

// The key is the text in the tela column of the rows. value() gives a null pointer for an unknown
// key and the test calls it unchecked, so a new row needs its entry here first. The payables
// screen has two entries, one for its save and one for its settlement.
const QHash<QString, void (*)(TestContext &, Tela &)> kTelas{
    {"FrmBaixaDepC", baixaDepC},     {"FrmLancCCorrente", lancCCorrente}, {"FrmCadastroCheque", cadastroCheque},
    {"FrmBaixaCheque", baixaCheque}, {"FrmImpChequeA", impChequeA},       {"FrmLancCaixa", lancCaixa},
    {"FrmRecibo", recibo},           {"FrmLancCPagar", lancCPagar},       {"FrmLancCPagar baixa", baixaCPagar},
    {"FrmInstrutor", instrutor},     {"FrmAluno", aluno},                 {"FrmPrograma", programa},
    {"FrmTCM", cargaMaxima},         {"FrmAntropometria", medidas}, {"FrmBaixaMensal", baixaMensal},
};

// ---------------------------------------------------------------- what is compared

// Every row of every table, as text.
QString banco(Database &db)
{
    QStringList out;
    // The tables come from the catalogue, so one added there is compared with no change here.
    for (const TableDef &d : Catalogue::instance().tables()) {
        auto rows = db.table(d.name).rows(QString());
        // The error text takes the place of the dump. If both dumps gave the same error, the
        // test's last check would fail, since it wants the second to differ from the first.
        if (!rows.ok())
            return "não lida: " + d.name + ": " + rows.status.text();
        for (const Row &r : std::as_const(rows.value)) {
            QStringList f;
            // Null is written out, so that a null replaced by an empty text counts as a change. A
            // row reads like Banco:codigo=001|nome=BANCO DO BRASIL.
            for (int i = 0; i < r.size(); ++i)
                f << r.names()[i] + u'=' + (r.at(i).isNull() ? QStringLiteral("<null>") : r.textAt(i));
            out << d.name + u':' + f.join(u'|');
        }
    }
    return out.join(u'\n');
}

// What the screen shows: its boxes, lists and labels (the status strip aside).
QStringList mostrado(QWidget *form)
{
    QStringList out;
    // displayText gives what is seen, mask blanks included, so a date emptied or completed by the
    // refusal shows up as a difference.
    for (QLineEdit *e : form->findChildren<QLineEdit *>())
        out << e->objectName() + u'=' + e->displayText();
    // The position is part of the entry, so lines that only change places are noticed too.
    for (QListWidget *l : form->findChildren<QListWidget *>())
        for (int i = 0; i < l->count(); ++i)
            out << l->objectName() + u'[' + QString::number(i) + QStringLiteral("]=") + l->item(i)->text();
    for (QLabel *l : form->findChildren<QLabel *>())
        if (l->objectName() != u"Mensagem")
            out << l->objectName() + u'=' + l->text();
    return out;
}

} // namespace

class TstDataNaGravacao : public QObject {
    Q_OBJECT
private slots:
    void dataNaoInteiraRecusada_data();
    void dataNaoInteiraRecusada();
};

void TstDataNaGravacao::dataNaoInteiraRecusada_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("como"); // how the whole date is left partly typed
    // A screen is listed once for each of its date boxes. The 22 pairs with three ways each give
    // 66 rows, and every row prepares its screen from nothing.
    const std::pair<const char *, const char *> caixas[] = {
        {"FrmBaixaDepC", "TxtData"},          {"FrmLancCCorrente", "TxtData"},
        {"FrmCadastroCheque", "TxtVencimento"}, {"FrmBaixaCheque", "TxtDataBaixa"},
        {"FrmImpChequeA", "TxtData"},         {"FrmLancCaixa", "TxtData"},
        {"FrmRecibo", "TxtData"},             {"FrmLancCPagar", "TxtEmissao"},
        {"FrmLancCPagar", "TxtData"},         {"FrmLancCPagar", "TxtVencimento"},
        {"FrmLancCPagar baixa", "TxtPagamento"}, {"FrmInstrutor", "TxtDataCadastro"},
        {"FrmInstrutor", "TxtDataNasc"},      {"FrmAluno", "TxtDataCadastro"},
        {"FrmAluno", "TxtDataNasc"},          {"FrmPrograma", "TxtData"},
        {"FrmPrograma", "TxtRevisao"},        {"FrmTCM", "TxtData"},
        {"FrmTCM", "TxtRevisao"},             {"FrmAntropometria", "TxtData"},
        {"FrmAntropometria", "TxtRevisao"},   {"FrmBaixaMensal", "TxtData"},
    };
    // The test compares these texts letter by letter, and one it does not know falls into its last
    // branch, the 31 February. A new way needs a branch there.
    for (const auto &[tela, caixa] : caixas)
        for (const char *como : {"year not typed", "two digits of the year", "31 February"})
            QTest::addRow("%s %s, %s", tela, caixa, como) << tela << caixa << como;
}

void TstDataNaGravacao::dataNaoInteiraRecusada()
{
    QFETCH(QString, tela);
    QFETCH(QString, caixa);
    QFETCH(QString, como);
    // The context comes before the screen, so the screen is destroyed first, while the database
    // and the messages it uses still exist.
    TestContext t;
    Tela s;
    kTelas.value(tela)(t, s);
    // A failed check inside a preparation returns from that function only, so the test has to stop
    // here itself and not go on with a half-filled screen.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(s.form && s.grava);
    auto *data = s.form->findChild<MaskedEdit *>(caixa);
    QVERIFY(data);
    // The date the preparation left serves twice: the partial text is cut from it, and it is put
    // back for the second save.
    const QString inteira = data->texto();
    QVERIFY2(dataInteira(inteira), qPrintable(inteira));
    foca(data);
    QVERIFY(data->hasFocus());
    // A leftover answer would be taken by the date message in place of the one queued below.
    // Clearing also drops messages shown so far, so the counts start at zero.
    QVERIFY2(t.msgs->answers.isEmpty(), "the preparation left answers unused");
    t.msgs->clear();

    // The date typed over, not left: the save's key pressed.
    const QString parcial = como == u"year not typed"          ? inteira.left(6) + "____"
                            : como == u"two digits of the year" ? inteira.left(8) + "__"
                                                                : "31/02/" + inteira.mid(6);
    // From 05/03/2024 the three ways make 05/03/____, 05/03/20__ and 31/02/2024, the last keeping
    // only the year.
    data->setTexto(parcial);
    // The box must hold exactly this text; had it completed or changed the date, the refusal would
    // be tested on something else.
    QCOMPARE(data->texto(), parcial);
    // Both pictures are taken after the partial date is in the box, so the comparison also demands
    // that the refusal leaves that text as it was.
    const QString antes = banco(t.db());
    const QStringList naTela = mostrado(s.form);
    t.msgs->answer(Resp::Ok);
    // click() does not move the focus, so the date box is not left and its own leaving check does
    // not run first. The save has to find the bad date by itself.
    s.grava->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), s.mensagem);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(data));
    // A refusal may not leave a transaction open, which the comparison of rows alone would not
    // show.
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(banco(t.db()), antes);
    QCOMPARE(mostrado(s.form), naTela);

    // The date made whole: the same screen saves.
    data->setTexto(inteira);
    t.msgs->clear();
    // Queued in the order the save asks its questions; a screen that asks nothing has an empty
    // list.
    for (int r : std::as_const(s.respostas))
        t.msgs->answer(r);
    s.grava->click();
    QCoreApplication::processEvents();
    // Every answer used means the save went through all its questions. If some are left, the last
    // message tells where it stopped.
    QVERIFY2(t.msgs->answers.isEmpty(), qPrintable(t.msgs->lastText()));
    // Any difference in any table counts as saved; what was written is not looked at here.
    QVERIFY(banco(t.db()) != antes);
}

QTEST_MAIN(TstDataNaGravacao)
#include "tst_datanagravacao.moc"
