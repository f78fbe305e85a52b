// The load-test screen driven as an instructor drives it: opening with and without
// a member, typing a test through, the estimate and the value checks, finding a
// stored test by typed date, calendar and lookups, the list's editing, and the
// buttons. Today is 05/03/2024.
#include "support/FichaAluno.h"
#include "support/CorteEOutroRegistro.h"
#include "gym/tcm/FrmTCM.h"
#include "gym/tcm/TcmRegras.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void dados(TestContext &t)
{
    alunoEInstrutor(t);
    QVERIFY(t.db().table("Aparelho").insert(Row{{"Codigo", "001"}, {"Descricao", "Supino"}}).ok());
    QVERIFY(t.db().table("Aparelho").insert(Row{{"Codigo", "017"}, {"Descricao", "Leg press"}}).ok());
}

// A stored test of member 000001.
void gravado(TestContext &t, const QDate &data, const QStringList &linhas)
{
    tcm::Teste x;
    x.aluno = "000001";
    x.data = data;
    x.revisao = QDate(2024, 6, 1);
    x.instrutor = "0002";
    x.linhas = linhas;
    QVERIFY(tcm::GravaTeste(t.ctx, x, true));
}

std::unique_ptr<FrmTCM> tela(TestContext &t)
{
    return abreForm<FrmTCM>(t, "FrmTCM");
}

// The dates (of member 000001) whose test is gone, header and items alike; one gone
// by half is named so.
QStringList excluidos(Database &db, const QList<QDate> &datas)
{
    QStringList out;
    for (const QDate &d : datas) {
        const auto ha = [&](const char *tabela) {
            return !db.select(QString("SELECT Aluno FROM %1 WHERE Aluno = ? AND Data = ?").arg(tabela),
                              {QString("000001"), d})
                        .value.isEmpty();
        };
        const bool cabecalho = ha("TCM"), itens = ha("TCMItens");
        if (cabecalho != itens)
            out << d.toString("dd/MM/yyyy") + " pela metade";
        else if (!cabecalho)
            out << d.toString("dd/MM/yyyy");
    }
    return out;
}

} // namespace

class TstFrmTcm : public QObject {
    Q_OBJECT
private slots:
    void abre();
    void membroFixo();
    void digitaUmTesteEGrava();
    void valoresEEstimativa();
    void dataDigitadaMostraOTeste();
    void calendarioProcuraComoDigitada();
    void pesquisasDeTeste();
    void listaEditaRemoveEAltera();
    void gravaDeTesteJaGravadoRecusa();
    void dataRecusadaNaoApagaOTeste_data();
    void dataRecusadaNaoApagaOTeste();
    void excluiELimpa();
    void desfechoIncertoGravaUmaVez_data() { linhasDoCorteNoCommit(); }
    void desfechoIncertoGravaUmaVez();
    void corteNaExclusao_data() { linhasDoCorteEOutroRegistro(); }
    void corteNaExclusao();
};

void TstFrmTcm::abre()
{
    TestContext t;
    dados(t);
    auto f = tela(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Teste de Carga Máxima"));
    QVERIFY(f->TxtAluno->hasFocus());
    QCOMPARE(modo(f.get()), QString("100"));
    QCOMPARE(f->LblItens->text(), QString("Nenhum item inserido."));
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    // Boxes are entered in order: the date sends the focus back to the member.
    foca(f->TxtData);
    QVERIFY(f->TxtAluno->hasFocus());
    // A letter empties the member box; an unknown code is refused on leaving.
    digita(f->TxtAluno, "1a");
    QCOMPARE(f->TxtAluno->text(), QString());
    digita(f->TxtAluno, "9");
    t.msgs->answer(Resp::Ok);
    sai(f->TxtInstrutor);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este aluno não está cadastrado."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f->TxtAluno->text().isEmpty());
    QVERIFY(f->TxtAluno->hasFocus());
    // Enter on an unknown code offers the register; No empties the box.
    digita(f->TxtAluno, "9");
    t.msgs->answer(Resp::No);
    enter(f->TxtAluno);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este aluno não está cadastrado. Deseja cadastrar?"));
    QVERIFY(f->TxtAluno->text().isEmpty());
    QVERIFY(!t.nav->opened.contains("FrmAluno"));
    // Enter on the empty box opens the member lookup.
    t.nav->onOpen["PesquisaAluno"] = [&t] { t.ctx.st.CodAluno = "000001"; return 1; };
    enter(f->TxtAluno);
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
    QCOMPARE(f->LblDescAluno->text(), QString("Ana Souza"));
    QVERIFY(f->TxtData->hasFocus());
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    // Esc closes.
    QTest::keyClick(f->TxtData, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
}

void TstFrmTcm::membroFixo()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    QVERIFY(!f->TxtAluno->isEnabled() && !f->CmdAluno->isEnabled());
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
    QCOMPARE(f->LblDescAluno->text(), QString("Ana Souza"));
    QVERIFY(f->TxtData->hasFocus());
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    // Clearing keeps the fixed member.
    clica(f->CmdLimpar);
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
    QVERIFY(f->TxtData->hasFocus());

    // A code no member has leaves the box free and CodAluno as it was.
    TestContext u;
    dados(u);
    u.ctx.st.CodAluno = "000777";
    auto g = tela(u);
    QVERIFY(g->TxtAluno->isEnabled());
    QVERIFY(g->TxtAluno->text().isEmpty());
    QCOMPARE(u.ctx.st.CodAluno, QString("000777"));
}

void TstFrmTcm::digitaUmTesteEGrava()
{
    TestContext t;
    dados(t);
    auto f = tela(t);
    digita(f->TxtAluno, "1");
    enter(f->TxtAluno);
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
    // Enter in the empty date gives today and moves on; the same for the review.
    enter(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QVERIFY(f->TxtRevisao->hasFocus());
    digita(f->TxtRevisao, "050624");
    enter(f->TxtRevisao);
    QVERIFY(f->TxtInstrutor->hasFocus());
    QCOMPARE(f->TxtRevisao->texto(), QString("05/06/2024"));
    digita(f->TxtInstrutor, "2");
    enter(f->TxtInstrutor);
    QVERIFY(f->TxtAparelho->hasFocus());
    QCOMPARE(f->TxtInstrutor->text(), QString("0002"));
    QCOMPARE(f->LblDescInstrutor->text(), QString("Bruno"));
    // Equipment, repetitions, load: the estimate comes into the maximum.
    digita(f->TxtAparelho, "17");
    enter(f->TxtAparelho);
    QVERIFY(f->TxtRepeticao->hasFocus());
    QCOMPARE(f->TxtAparelho->text(), QString("017"));
    QCOMPARE(f->TxtDescAparelho->text(), QString("Leg press"));
    digita(f->TxtRepeticao, "10");
    enter(f->TxtRepeticao);
    QVERIFY(f->TxtCarga->hasFocus());
    digita(f->TxtCarga, "1000");
    enter(f->TxtCarga);
    QVERIFY(f->TxtCargaMax->hasFocus());
    QCOMPARE(f->TxtCarga->text(), QString("1.000"));
    QCOMPARE(f->TxtCargaMax->text(), QString("1.250"));
    QVERIFY(f->TxtCargaMax->isReadOnly());
    respostas(t, {Resp::Yes});
    enter(f->TxtCargaMax);
    QCOMPARE(t.msgs->lastText(), QString("Deseja incluir este aparelho?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(f->linhas(), QStringList{tcm::linhaItem({"017", "Leg press", "10", "1.000", "1.250"})});
    QCOMPARE(f->LblItens->text(), QString("1 item inserido."));
    QVERIFY(f->TxtAparelho->hasFocus());
    QVERIFY(f->TxtAparelho->text().isEmpty() && f->TxtCargaMax->text().isEmpty());
    QVERIFY(f->LstItens->selectedItems().isEmpty());
    // Saved: the screen is cleared for the next test.
    clica(f->CmdGravar);
    auto r = tcm::carrega(t.ctx, "000001", QDate(2024, 3, 5));
    QVERIFY(r.value);
    QCOMPARE(r.value->revisao, std::optional<QDate>(QDate(2024, 6, 5)));
    QCOMPARE(r.value->linhas, QStringList{tcm::linhaItem({"017", "Leg press", "10", "1.000", "1.250"})});
    QVERIFY(f->linhas().isEmpty());
    QVERIFY(f->TxtAluno->text().isEmpty());
    QVERIFY(f->TxtAluno->hasFocus());
    QCOMPARE(modo(f.get()), QString("100"));
}

void TstFrmTcm::valoresEEstimativa()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    enter(f->TxtData);
    foca(f->TxtAparelho);
    digita(f->TxtAparelho, "1");
    enter(f->TxtAparelho);
    // Letters are dropped; 11 repetitions are refused on leaving.
    digita(f->TxtRepeticao, "1x1");
    QCOMPARE(f->TxtRepeticao->text(), QString("11"));
    t.msgs->answer(Resp::Ok);
    enter(f->TxtRepeticao);
    QCOMPARE(t.msgs->lastText(),
             QString("Atenção!!! O número de repetições deve ser maior que zero e menor ou igual a 10."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f->TxtRepeticao->hasFocus() && f->TxtRepeticao->text().isEmpty());
    // A load of 0 is refused.
    foca(f->TxtCarga);
    digita(f->TxtCarga, "0");
    t.msgs->answer(Resp::Ok);
    sai(f->TxtRepeticao);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! A carga deve ser maior que zero."));
    QVERIFY(f->TxtCarga->hasFocus());
    // With repetitions and no load, Enter in the load box stays.
    foca(f->TxtRepeticao);
    digita(f->TxtRepeticao, "5");
    enter(f->TxtRepeticao);
    QVERIFY(f->TxtCarga->hasFocus());
    enter(f->TxtCarga);
    QVERIFY(f->TxtCarga->hasFocus());
    // With a value present the maximum cannot be typed into.
    foca(f->TxtCargaMax);
    QVERIFY(f->TxtCargaMax->isReadOnly());
    // With both empty it can, and is kept; Enter adds the line.
    foca(f->TxtRepeticao);
    f->TxtRepeticao->clear();
    foca(f->TxtCargaMax);
    QVERIFY(!f->TxtCargaMax->isReadOnly());
    digita(f->TxtCargaMax, "90");
    QCOMPARE(f->TxtCargaMax->text(), QString("90"));
    respostas(t, {Resp::Yes});
    enter(f->TxtCargaMax);
    QCOMPARE(f->linhas(), QStringList{tcm::linhaItem({"001", "Supino", "", "", "90"})});
    // Enter in an empty maximum does nothing.
    digita(f->TxtAparelho, "17");
    enter(f->TxtAparelho);
    enter(f->TxtRepeticao);
    QVERIFY(f->TxtCargaMax->hasFocus());
    enter(f->TxtCargaMax);
    QCOMPARE(f->linhas().size(), 1);
}

void TstFrmTcm::dataDigitadaMostraOTeste()
{
    TestContext t;
    dados(t);
    gravado(t, QDate(2024, 2, 1), {tcm::linhaItem({"001", "", "5", "80", "89"})});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    // A two-digit year is widened; leaving shows the stored test.
    digitaData(f->TxtData, "010224");
    sai(f->TxtRevisao);
    QCOMPARE(f->TxtData->texto(), QString("01/02/2024"));
    QCOMPARE(modo(f.get()), QString("011"));
    QCOMPARE(f->TxtRevisao->texto(), QString("01/06/2024"));
    QCOMPARE(f->TxtInstrutor->text(), QString("0002"));
    QCOMPARE(f->LblDescInstrutor->text(), QString("Bruno"));
    QCOMPARE(f->linhas(), QStringList{tcm::linhaItem({"001", "Supino", "5", "80", "89"})});
    // Entering the date box again starts a new test, the date included.
    foca(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->linhas().isEmpty());
    QCOMPARE(modo(f.get()), QString("100"));
    // An impossible date is refused and the box reset.
    digitaData(f->TxtData, "31022024");
    t.msgs->answer(Resp::Ok);
    sai(f->TxtRevisao);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());
}

void TstFrmTcm::calendarioProcuraComoDigitada()
{
    TestContext t;
    dados(t);
    gravado(t, QDate(2024, 2, 1), {tcm::linhaItem({"001", "", "5", "80", "89"})});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    // The calendar button empties DataCalendario first: closed without a pick, nothing changes.
    t.ctx.st.DataCalendario = "09/09/2009";
    t.nav->onOpen["FrmCalen"] = [] { return 0; };
    clica(botao(f.get(), "CmdData"));
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    // A picked date of a stored test shows that test.
    t.nav->onOpen["FrmCalen"] = [&t] { t.ctx.st.DataCalendario = "01/02/2024"; return 1; };
    clica(botao(f.get(), "CmdData"));
    QCOMPARE(f->TxtData->texto(), QString("01/02/2024"));
    QCOMPARE(modo(f.get()), QString("011"));
    QVERIFY(f->TxtRevisao->hasFocus());
    QCOMPARE(f->linhas().size(), 1);
    // The review calendar.
    t.nav->onOpen["FrmCalen"] = [&t] { t.ctx.st.DataCalendario = "10/10/2024"; return 1; };
    clica(botao(f.get(), "CmdRevisao"));
    QCOMPARE(f->TxtRevisao->texto(), QString("10/10/2024"));
    QVERIFY(f->TxtInstrutor->hasFocus());
}

void TstFrmTcm::pesquisasDeTeste()
{
    TestContext t;
    dados(t);
    gravado(t, QDate(2024, 2, 1), {tcm::linhaItem({"001", "", "5", "80", "89"})});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    QStringList chamadas; // CodAluno and DataTCM as the lookup found them
    t.nav->onOpen["PesquisaTCM"] = [&t, &chamadas] {
        chamadas << t.ctx.st.CodAluno + u'|' + t.ctx.st.DataTCM;
        t.ctx.st.DataTCM = "01/02/2024";
        return 1;
    };
    // Ctrl+Enter in the empty date box: the test is shown, DataTCM emptied.
    foca(f->TxtData);
    QTest::keyClick(f->TxtData, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(chamadas, QStringList{"000001|"});
    QCOMPARE(modo(f.get()), QString("011"));
    QVERIFY(f->TxtRevisao->hasFocus());
    QVERIFY(t.ctx.st.DataTCM.isEmpty());
    // Entering the date box clears the test (DataTCM is empty); with a date typed,
    // Ctrl+Enter does nothing.
    foca(f->TxtData);
    QCOMPARE(modo(f.get()), QString("100"));
    digitaData(f->TxtData, "01012024");
    QTest::keyClick(f->TxtData, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(t.nav->opened.count("PesquisaTCM"), 1);
    // The lookup button: the test shown and the date kept, so entering the date box keeps it.
    clica(botao(f.get(), "CmdTCM"));
    QCOMPARE(t.nav->opened.count("PesquisaTCM"), 2);
    QCOMPARE(modo(f.get()), QString("011"));
    QCOMPARE(t.ctx.st.DataTCM, QString("01/02/2024"));
    foca(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("01/02/2024"));
    QCOMPARE(modo(f.get()), QString("011"));
    // Closed without a choice: the focus goes to the date box, whose entering clears.
    t.nav->onOpen["PesquisaTCM"] = [] { return 0; };
    clica(botao(f.get(), "CmdTCM"));
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QCOMPARE(modo(f.get()), QString("100"));
}

void TstFrmTcm::listaEditaRemoveEAltera()
{
    TestContext t;
    dados(t);
    gravado(t, QDate(2024, 2, 1),
            {tcm::linhaItem({"001", "", "5", "80", "89"}), tcm::linhaItem({"017", "", "10", "100", "125"})});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    QCOMPARE(f->LblItens->text(), QString("2 itens inseridos."));
    // Removing with none selected, then with a line selected.
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
    QVERIFY(f->LstItens->hasFocus());
    // Selecting a line puts it into the row; a code already listed selects its line.
    f->LstItens->setCurrentRow(1);
    QCOMPARE(f->TxtAparelho->text(), QString("017"));
    QCOMPARE(f->TxtDescAparelho->text(), QString("Leg press"));
    QCOMPARE(f->TxtCargaMax->text(), QString("125"));
    respostas(t, {Resp::Yes});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Deseja remover o item selecionado?"));
    QCOMPARE(t.msgs->lastStyle(), 292);
    QCOMPARE(f->LblItens->text(), QString("1 item inserido."));
    QVERIFY(f->TxtAparelho->text().isEmpty());
    // The equipment already listed, typed again: its values come back, Enter asks to alter.
    foca(f->TxtAparelho);
    digita(f->TxtAparelho, "1");
    enter(f->TxtAparelho);
    QCOMPARE(f->TxtRepeticao->text(), QString("5"));
    QCOMPARE(f->LstItens->currentRow(), 0);
    f->TxtRepeticao->selectAll();
    digita(f->TxtRepeticao, "1");
    enter(f->TxtRepeticao);
    enter(f->TxtCarga);
    QCOMPARE(f->TxtCargaMax->text(), QString("82"));
    respostas(t, {Resp::Yes});
    enter(f->TxtCargaMax);
    QCOMPARE(t.msgs->lastText(), QString("Deseja alterar este aparelho?"));
    QCOMPARE(f->linhas(), QStringList{tcm::linhaItem({"001", "Supino", "1", "80", "82"})});
    clica(f->CmdAlterar);
    auto r = tcm::carrega(t.ctx, "000001", QDate(2024, 2, 1));
    QCOMPARE(r.value->linhas, QStringList{tcm::linhaItem({"001", "Supino", "1", "80", "82"})});
    QCOMPARE(modo(f.get()), QString("100"));
    // An empty list says so.
    enter(f->TxtData);
    foca(f->TxtInstrutor);
    digita(f->TxtInstrutor, "2");
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Nenhum item foi incluído neste TCM."));
}

void TstFrmTcm::gravaDeTesteJaGravadoRecusa()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    // The checks come first, in order.
    respostas(t, {Resp::Ok});
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente à data do teste não deve ficar vazio."));
    QVERIFY(f->TxtData->hasFocus());
    enter(f->TxtData);
    respostas(t, {Resp::Ok});
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao instrutor não deve ficar vazio."));
    foca(f->TxtInstrutor);
    digita(f->TxtInstrutor, "2");
    // Another workstation stores this member's test of the day meanwhile.
    gravado(t, QDate(2024, 3, 5), {});
    respostas(t, {Resp::Ok});
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString::fromUtf8(tcm::JaExiste));
    // The screen keeps what was typed.
    QCOMPARE(f->TxtInstrutor->text(), QString("0002"));
    QCOMPARE(modo(f.get()), QString("100"));
}

// A save refused for its date gives the date box the focus without starting a new
// test: the review, the instructor and the list typed so far stay.
void TstFrmTcm::dataRecusadaNaoApagaOTeste_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("empty") << "__/__/____" << "O campo referente à data do teste não deve ficar vazio.";
    QTest::newRow("partly typed") << "01/02/20__" << "Data inválida. Digite a data no formato 'dd/mm/aaaa'.";
}

void TstFrmTcm::dataRecusadaNaoApagaOTeste()
{
    QFETCH(QString, data);
    QFETCH(QString, mensagem);
    TestContext t;
    dados(t);
    gravado(t, QDate(2024, 2, 1), {tcm::linhaItem({"001", "", "5", "80", "89"})});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    QCOMPARE(modo(f.get()), QString("011"));
    const QStringList linhas = f->linhas();
    QCOMPARE(linhas.size(), 1);
    // The date changed by the program while the focus is in the review box.
    f->TxtData->setTexto(data);
    respostas(t, {Resp::Ok});
    f->CmdAlterar->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), mensagem);
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->TxtData->texto(), data);
    QCOMPARE(f->TxtRevisao->texto(), QString("01/06/2024"));
    QCOMPARE(f->TxtInstrutor->text(), QString("0002"));
    QCOMPARE(f->linhas(), linhas);
    QCOMPARE(modo(f.get()), QString("011"));
}

void TstFrmTcm::excluiELimpa()
{
    TestContext t;
    dados(t);
    gravado(t, QDate(2024, 2, 1), {tcm::linhaItem({"001", "", "5", "80", "89"})});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    // No still clears the screen.
    respostas(t, {Resp::No});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(modo(f.get()), QString("100"));
    QVERIFY(*tcm::existe(t.ctx, "000001", QDate(2024, 2, 1)));
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    respostas(t, {Resp::Yes});
    clica(f->CmdExcluir);
    QVERIFY(!*tcm::existe(t.ctx, "000001", QDate(2024, 2, 1)));
    QVERIFY(t.db().table("TCMItens").count().value == 0);
    QVERIFY(f->TxtData->hasFocus());
    // Limpa empties the item row first, then the screen.
    enter(f->TxtData);
    foca(f->TxtAparelho);
    digita(f->TxtAparelho, "1");
    clica(f->CmdLimpar);
    QVERIFY(f->TxtAparelho->text().isEmpty());
    QVERIFY(f->TxtAparelho->hasFocus());
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    clica(f->CmdLimpar);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    // The close button closes only by the mouse.
    clica(f->CmdFechar);
    QVERIFY(f->isVisible());
    QCOMPARE(f->mensagem()->text(), QString("Por favor clique com o mouse ou Pressione <Esc>."));
}

// The test's COMMIT cut and the server out of reach for a while: one test stored
// however often Grava is pressed, the screen cleared once the server says it is.
void TstFrmTcm::desfechoIncertoGravaUmaVez()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    enter(f->TxtData);
    foca(f->TxtInstrutor);
    digita(f->TxtInstrutor, "2");
    enter(f->TxtInstrutor);
    digita(f->TxtAparelho, "17");
    enter(f->TxtAparelho);
    digita(f->TxtRepeticao, "10");
    enter(f->TxtRepeticao);
    digita(f->TxtCarga, "100");
    enter(f->TxtCarga);
    respostas(t, {Resp::Yes});
    enter(f->TxtCargaMax);
    fichaCortadaNoCommit(t, relay, *direta, feita, f.get(), "TCM", "TCMItens",
                         "teste de carga do aluno 000001 de 05/03/2024");
}

// A test's deletion cut at its COMMIT: the screen keeps the test while that is not
// known, the test is deleted once, and another test deleted after it is never lost;
// the earlier deletion is named (member and date) as done or not.
void TstFrmTcm::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    const QDate a(2024, 2, 1), b(2024, 2, 15);
    gravado(t, a, {tcm::linhaItem({"001", "", "5", "80", "89"})});
    gravado(t, b, {tcm::linhaItem({"017", "", "10", "100", "125"})});
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    exclusaoDeFichaCortada(t, relay, f.get(), feita, Depois(depois), "teste de carga do aluno 000001 de 01/02/2024",
                           [&] { return excluidos(*direta, {a, b}); });
}

QTEST_MAIN(TstFrmTcm)
#include "tst_frmtcm.moc"
