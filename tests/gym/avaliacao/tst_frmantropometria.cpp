// The physical-assessment form driven as an instructor drives it: opened from the
// menus and with a preset member, an assessment typed through and saved, a stored
// one found by its typed date or the lookup, values with decimals, the list's
// editing, the calendar buttons and the buttons. Today is 05/03/2024.
#include "support/FichaAluno.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Menus.h"
#include "gym/avaliacao/AvaliacaoRegras.h"
#include "gym/avaliacao/FrmAntropometria.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void dados(TestContext &t)
{
    alunoEInstrutor(t);
    QVERIFY(t.db().table("MedidaCorporal").insert(Row{{"Codigo", "001"}, {"Nome", "Peso"}, {"Unidade", "kg"}}).ok());
    QVERIFY(t.db().table("MedidaCorporal").insert(Row{{"Codigo", "004"}, {"Nome", "Braço"}, {"Unidade", "cm"}}).ok());
}

QString linha(const QString &medida, const QString &nome, const QString &valor, const QString &unidade)
{
    return avaliacao::linhaItem({medida, nome, valor, unidade});
}

void gravada(TestContext &t, const QDate &data, const QStringList &linhas)
{
    avaliacao::Avaliacao a;
    a.aluno = "000001";
    a.data = data;
    a.instrutor = "0002";
    a.linhas = linhas;
    QVERIFY(avaliacao::GravaAntropometria(t.ctx, a, true));
}

std::unique_ptr<FrmAntropometria> tela(TestContext &t)
{
    return abreForm<FrmAntropometria>(t, "FrmAntropometria");
}

// The dates (of member 000001) whose assessment is gone, header and items alike; one gone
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
        const bool cabecalho = ha("Antropometria"), itens = ha("AntropometriaItens");
        if (cabecalho != itens)
            out << d.toString("dd/MM/yyyy") + " pela metade";
        else if (!cabecalho)
            out << d.toString("dd/MM/yyyy");
    }
    return out;
}

} // namespace

class TstFrmAntropometria : public QObject {
    Q_OBJECT
private slots:
    void abrePelosMenus_data();
    void abrePelosMenus();
    void membroPredefinido();
    void digitaEGrava();
    void dataDigitadaCarregaEAltera();
    void pesquisaECalendario();
    void listaERemocao();
    void excluiELimpa();
    void desfechoIncertoGravaUmaVez_data() { linhasDoCorteNoCommit(); }
    void desfechoIncertoGravaUmaVez();
    void corteNaExclusao_data() { linhasDoCorteEOutroRegistro(); }
    void corteNaExclusao();
};

void TstFrmAntropometria::abrePelosMenus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("controle");
    QTest::newRow("nível 1") << "FrmMenu" << "MnuMovAntropometria";
    QTest::newRow("nível 3") << "FrmMenu3" << "MnuCadMed";
}

void TstFrmAntropometria::abrePelosMenus()
{
    QFETCH(QString, menu);
    QFETCH(QString, controle);
    TestContext t;
    dados(t);
    const ComandoMenu *c = comandoMenu(*definicaoMenu(menu), controle);
    QVERIFY(c);
    QCOMPARE(c->legenda, QString("Antropometria"));
    t.ctx.st.CodAluno = "000001";
    t.ctx.st.DataAntropometria = "01/01/2024";
    bool livre = false;
    t.nav->driver = [&](const QString &form, QWidget *w) {
        auto *f = qobject_cast<FrmAntropometria *>(w);
        livre = form == "FrmAntropometria" && f && f->TxtAluno->isEnabled() && f->TxtAluno->text().isEmpty();
        return 0;
    };
    executaComando(t.ctx, *c);
    QCOMPARE(t.nav->opened, QStringList{"FrmAntropometria"});
    QVERIFY(livre);
    QVERIFY(t.ctx.st.CodAluno.isEmpty() && t.ctx.st.DataAntropometria.isEmpty());
}

void TstFrmAntropometria::membroPredefinido()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Antropometria"));
    QVERIFY(!f->TxtAluno->isEnabled() && !f->CmdAluno->isEnabled());
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
    QCOMPARE(f->LblDescAluno->text(), QString("Ana Souza"));
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(modo(f.get()), QString("100"));
    // An unknown member leaves the box free and CodAluno as it was.
    TestContext u;
    dados(u);
    u.ctx.st.CodAluno = "000777";
    auto g = tela(u);
    QVERIFY(g->TxtAluno->isEnabled() && g->TxtAluno->hasFocus());
    QCOMPARE(u.ctx.st.CodAluno, QString("000777"));
    // Without a member the later boxes send the focus back.
    foca(g->TxtData);
    QVERIFY(g->TxtAluno->hasFocus());
}

void TstFrmAntropometria::digitaEGrava()
{
    TestContext t;
    dados(t);
    auto f = tela(t);
    digita(f->TxtAluno, "12");
    t.msgs->answer(Resp::No);
    enter(f->TxtAluno);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este aluno não está cadastrado. Deseja cadastrar?"));
    QVERIFY(f->TxtAluno->text().isEmpty());
    digita(f->TxtAluno, "1");
    enter(f->TxtAluno);
    QVERIFY(f->TxtData->hasFocus());
    // A day and month typed: ValidaData completes the year from today.
    digitaData(f->TxtData, "0203");
    enter(f->TxtData);
    QVERIFY(f->TxtRevisao->hasFocus());
    QCOMPARE(f->TxtData->texto(), QString("02/03/2024"));
    enter(f->TxtRevisao);
    QCOMPARE(f->TxtRevisao->texto(), QString("05/03/2024"));
    digita(f->TxtInstrutor, "2");
    enter(f->TxtInstrutor);
    QVERIFY(f->TxtMedidaCorporal->hasFocus());
    // The measure by its name: Enter in the empty code box goes to the name box.
    enter(f->TxtMedidaCorporal);
    QVERIFY(f->TxtDescMedidaCorporal->hasFocus());
    digita(f->TxtDescMedidaCorporal, "braço");
    enter(f->TxtDescMedidaCorporal);
    QVERIFY(f->TxtValor->hasFocus());
    QCOMPARE(f->TxtMedidaCorporal->text(), QString("004"));
    QCOMPARE(f->LblUnidade->text(), QString("cm"));
    // 1, a full stop and 5 give 1,5; a second comma is dropped; letters too.
    digita(f->TxtValor, "1.5,x");
    QCOMPARE(f->TxtValor->text(), QString("1,5"));
    respostas(t, {Resp::Yes});
    enter(f->TxtValor);
    QCOMPARE(t.msgs->lastText(), QString("Deseja incluir esta medida corporal?"));
    QCOMPARE(f->linhas(), QStringList{linha("004", "braço", "1,5", "cm")});
    QCOMPARE(f->LblItens->text(), QString("1 item inserido."));
    QVERIFY(f->TxtMedidaCorporal->hasFocus() && f->TxtValor->text().isEmpty());
    // By its code; Enter in an empty value box adds nothing.
    digita(f->TxtMedidaCorporal, "1");
    enter(f->TxtMedidaCorporal);
    QVERIFY(f->TxtValor->hasFocus());
    enter(f->TxtValor);
    QCOMPARE(f->linhas().size(), 1);
    digita(f->TxtValor, "72,5");
    respostas(t, {Resp::Yes});
    enter(f->TxtValor);
    QCOMPARE(f->LblItens->text(), QString("2 itens inseridos."));
    clica(f->CmdGravar);
    auto r = avaliacao::carrega(t.ctx, "000001", QDate(2024, 3, 2));
    QVERIFY(r.value);
    QCOMPARE(r.value->linhas, (QStringList{linha("001", "Peso", "72,5", "kg"), linha("004", "Braço", "1,5", "cm")}));
    QCOMPARE(r.value->revisao, std::optional<QDate>(QDate(2024, 3, 5)));
    // Saved: an empty form with the focus on the member box.
    QVERIFY(f->TxtAluno->text().isEmpty() && f->TxtAluno->hasFocus());
    QVERIFY(f->linhas().isEmpty());
}

void TstFrmAntropometria::dataDigitadaCarregaEAltera()
{
    TestContext t;
    dados(t);
    gravada(t, QDate(2024, 2, 1), {linha("001", "", "72,5", ""), linha("004", "", "30", "")});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    QCOMPARE(modo(f.get()), QString("011"));
    QCOMPARE(f->TxtRevisao->texto(), QString("__/__/____"));
    QCOMPARE(f->LblDescInstrutor->text(), QString("Bruno"));
    QCOMPARE(f->linhas(), (QStringList{linha("001", "Peso", "72,5", "kg"), linha("004", "Braço", "30", "cm")}));
    // A listed measure shows its value; Enter asks to alter it.
    foca(f->TxtMedidaCorporal);
    digita(f->TxtMedidaCorporal, "4");
    enter(f->TxtMedidaCorporal);
    QCOMPARE(f->TxtValor->text(), QString("30"));
    QCOMPARE(f->LstItens->currentRow(), 1);
    f->TxtValor->selectAll();
    digita(f->TxtValor, "31,25");
    respostas(t, {Resp::Yes});
    enter(f->TxtValor);
    QCOMPARE(t.msgs->lastText(), QString("Deseja alterar esta medida corporal?"));
    QCOMPARE(f->linhas().value(1), linha("004", "Braço", "31,25", "cm"));
    clica(f->CmdAlterar);
    auto r = avaliacao::carrega(t.ctx, "000001", QDate(2024, 2, 1));
    // 72,5 kept exactly through the alteration.
    QCOMPARE(r.value->linhas, (QStringList{linha("001", "Peso", "72,5", "kg"), linha("004", "Braço", "31,25", "cm")}));
    QCOMPARE(modo(f.get()), QString("100"));
    // Entering the date box after a load starts over (the member stays).
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    QCOMPARE(modo(f.get()), QString("011"));
    foca(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->linhas().isEmpty() && f->TxtInstrutor->text().isEmpty());
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
}

void TstFrmAntropometria::pesquisaECalendario()
{
    TestContext t;
    dados(t);
    gravada(t, QDate(2024, 2, 1), {linha("001", "", "70", "")});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    QStringList chamadas;
    t.nav->onOpen["PesquisaAntropometria"] = [&t, &chamadas] {
        chamadas << t.ctx.st.CodAluno + u'|' + t.ctx.st.DataAntropometria;
        t.ctx.st.DataAntropometria = "01/02/2024";
        return 1;
    };
    // Ctrl+Enter in the empty date box.
    foca(f->TxtData);
    QTest::keyClick(f->TxtData, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(chamadas, QStringList{"000001|"});
    QCOMPARE(modo(f.get()), QString("011"));
    QVERIFY(f->TxtRevisao->hasFocus());
    QVERIFY(t.ctx.st.DataAntropometria.isEmpty());
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
    // The lookup button keeps the date: entering the date box keeps the assessment.
    clica(f->CmdAntropometria);
    QCOMPARE(t.ctx.st.DataAntropometria, QString("01/02/2024"));
    foca(f->TxtData);
    QCOMPARE(modo(f.get()), QString("011"));
    // The calendar button empties DataCalendario first: closed without a pick, nothing changes.
    t.ctx.st.DataAntropometria.clear();
    foca(f->TxtData);
    t.ctx.st.DataCalendario = "09/09/2009";
    t.nav->onOpen["FrmCalen"] = [] { return 0; };
    clica(f->CmdData);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());
    // A picked date is not looked up: a new assessment of a stored date is refused on saving.
    t.nav->onOpen["FrmCalen"] = [&t] { t.ctx.st.DataCalendario = "01/02/2024"; return 1; };
    clica(f->CmdData);
    QCOMPARE(f->TxtData->texto(), QString("01/02/2024"));
    QVERIFY(f->TxtRevisao->hasFocus());
    QCOMPARE(modo(f.get()), QString("100"));
    foca(f->TxtInstrutor);
    digita(f->TxtInstrutor, "2");
    respostas(t, {Resp::Ok});
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString::fromUtf8(avaliacao::JaExiste));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(f->TxtInstrutor->text(), QString("0002"));
}

void TstFrmAntropometria::listaERemocao()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    // Member, date and instructor are needed even to edit the list, in that order.
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente à data do teste não deve ficar vazio."));
    enter(f->TxtData);
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao instrutor não deve ficar vazio."));
    foca(f->TxtInstrutor);
    digita(f->TxtInstrutor, "2");
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Nenhum item foi incluído nesta antropometria."));
    for (const char *c : {"1", "4"}) {
        foca(f->TxtMedidaCorporal);
        digita(f->TxtMedidaCorporal, c);
        enter(f->TxtMedidaCorporal);
        digita(f->TxtValor, "10");
        respostas(t, {Resp::Yes});
        enter(f->TxtValor);
    }
    QCOMPARE(f->linhas().size(), 2);
    // No to the question leaves list and entry line as they are.
    digita(f->TxtMedidaCorporal, "1");
    enter(f->TxtMedidaCorporal);
    f->TxtValor->selectAll();
    digita(f->TxtValor, "11");
    respostas(t, {Resp::No});
    enter(f->TxtValor);
    QCOMPARE(f->TxtValor->text(), QString("11"));
    QCOMPARE(f->linhas().value(0), linha("001", "Peso", "10", "kg"));
    escreve(f->TxtMedidaCorporal, QString());
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
    f->LstItens->setCurrentRow(1);
    QCOMPARE(f->TxtMedidaCorporal->text(), QString("004"));
    QCOMPARE(f->TxtValor->text(), QString("10"));
    respostas(t, {Resp::Yes});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastStyle(), 292);
    QCOMPARE(f->linhas(), QStringList{linha("001", "Peso", "10", "kg")});
    QCOMPARE(f->LblItens->text(), QString("1 item inserido."));
    // Limpa abandons the entry line first, then clears the form.
    digita(f->TxtMedidaCorporal, "4");
    clica(f->CmdLimpar);
    QVERIFY(f->TxtMedidaCorporal->text().isEmpty() && f->TxtMedidaCorporal->hasFocus());
    QCOMPARE(f->linhas().size(), 1);
    clica(f->CmdLimpar);
    QVERIFY(f->linhas().isEmpty());
    QVERIFY(f->TxtData->hasFocus());
}

void TstFrmAntropometria::excluiELimpa()
{
    TestContext t;
    dados(t);
    gravada(t, QDate(2024, 2, 1), {linha("001", "", "70", "")});
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    respostas(t, {Resp::No});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(modo(f.get()), QString("100"));
    QVERIFY(avaliacao::carrega(t.ctx, "000001", QDate(2024, 2, 1)).value);
    digitaData(f->TxtData, "01022024");
    sai(f->TxtRevisao);
    respostas(t, {Resp::Yes});
    clica(f->CmdExcluir);
    QVERIFY(!avaliacao::carrega(t.ctx, "000001", QDate(2024, 2, 1)).value);
    QCOMPARE(t.db().table("AntropometriaItens").count().value, 0);
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->findChild<QWidget *>("cmdFechar"), static_cast<QWidget *>(f->CmdFechar));
}

// The assessment's COMMIT cut and the server out of reach for a while: one
// assessment stored however often Grava is pressed, the screen cleared once the
// server says it is.
void TstFrmAntropometria::desfechoIncertoGravaUmaVez()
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
    digita(f->TxtMedidaCorporal, "1");
    enter(f->TxtMedidaCorporal);
    digita(f->TxtValor, "72,5");
    respostas(t, {Resp::Yes});
    enter(f->TxtValor);
    fichaCortadaNoCommit(t, relay, *direta, feita, f.get(), "Antropometria", "AntropometriaItens",
                         "avaliação do aluno 000001 de 05/03/2024");
}

// An assessment's deletion cut at its COMMIT: the screen keeps the assessment while
// that is not known, it is deleted once, and another assessment deleted after it is
// never lost; the earlier deletion is named (member and date) as done or not.
void TstFrmAntropometria::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    const QDate a(2024, 2, 1), b(2024, 2, 15);
    gravada(t, a, {linha("001", "", "70", "")});
    gravada(t, b, {linha("004", "", "31,5", "")});
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    t.ctx.st.CodAluno = "000001";
    auto f = tela(t);
    exclusaoDeFichaCortada(t, relay, f.get(), feita, Depois(depois), "avaliação do aluno 000001 de 01/02/2024",
                           [&] { return excluidos(*direta, {a, b}); });
}

QTEST_MAIN(TstFrmAntropometria)
#include "tst_frmantropometria.moc"
