// The programme screen and the programme lookup driven as a user drives them.
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "gym/programas/FrmPrograma.h"
#include "gym/programas/ProgramaRegras.h"
#include "platform/TextDevices.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/LookupDialog.h"
#include <QListWidget>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::programas;

namespace {

// The codes have fixed widths, six digits for members, four for instructors and three for plans
// and exercises. The tests type them short to exercise the zero filling. The member 000099, the
// instructor 0007, the plan 007 and the exercises 007 and 009 are deliberately left out, as tests
// count on their being unknown.
void dados(TestContext &t)
{
    auto &db = t.db();
    QVERIFY(db.table("Aluno").insert(Row{{"Codigo", "000010"}, {"Nome", "Ana"}, {"Situacao", "N"}}).ok());
    QVERIFY(db.table("Aluno").insert(Row{{"Codigo", "000011"}, {"Nome", "Bia"}, {"Situacao", "N"}}).ok());
    QVERIFY(db.table("Instrutor").insert(Row{{"Codigo", "0001"}, {"Nome", "Carlos"}}).ok());
    QVERIFY(db.table("Plano").insert(Row{{"Codigo", "001"}, {"Descricao", "Hipertrofia"}}).ok());
    for (const auto &[c, d] : QList<std::pair<QString, QString>>{{"001", "Supino"}, {"002", "Esteira"}, {"003", "Remada"}})
        QVERIFY(db.table("Aparelho").insert(Row{{"Codigo", c}, {"Descricao", d}}).ok());
}

// A stored programme of member 000010.
void programa(TestContext &t, const QString &codigo, const QString &sequencia, const QDate &data,
              const QStringList &linhas = {})
{
    // Stores through GravaPrograma and not by plain inserts, so header and items are written as
    // the application writes them. The note carries the sequence letter, for example Notas B,
    // which lets a test tell from which programme a header was copied.
    CabecalhoPrograma c;
    c.codigo = codigo;
    c.aluno = "000010";
    c.sequencia = sequencia;
    c.data = data;
    c.instrutor = "0001";
    c.plano = "001";
    c.interSerie = "30 seg";
    c.observacao = "Notas " + sequencia;
    QVERIFY(GravaPrograma(t.ctx, true, c, linhas).feito());
}

// Builds a list line as the screen does, from seven fields in a fixed order: code, description,
// series, repetitions, load, time and note. The ones not given stay empty.
QString linha(const QString &ap, const QString &desc, const QString &s = {})
{
    return LinhaItem({ap, desc, s, {}, {}, {}, {}});
}

std::unique_ptr<FrmPrograma> tela(TestContext &t)
{
    return abreForm<FrmPrograma>(t, "FrmPrograma");
}

// Gives the four buttons as one string, in the order save, alter, delete, print. A new programme
// reads 1000 and a stored one 0111, so one comparison shows both what is allowed and what is not.
QString modo(FrmPrograma *f)
{
    QString s;
    for (QPushButton *b : {f->CmdGravar, f->CmdAlterar, f->CmdExcluir, f->CmdImprimir})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

// Leaves the current box by moving the focus, without Enter. The events are run twice, so that
// work still queued after the first round, such as a handler sending the focus elsewhere, has its
// turn before the test looks.
void sai(QWidget *para)
{
    para->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The cursor is put at the first position of the mask, so the digits fill day, month and year from
// the start wherever the focus had left it.
void digitaData(DateBox *box, const QString &texto)
{
    foca(box);
    box->setCursorPosition(0);
    digita(box, texto);
}

// Reads the stored items straight from the table. The order by Item makes the result show the
// stored numbering and not just which exercises are there.
QStringList itensGravados(TestContext &t, const QString &codigo)
{
    QStringList out;
    for (const Row &r : t.db().select("SELECT Aparelho FROM ProgramaItens WHERE Codigo = ? ORDER BY Item", {codigo}).value)
        out << r.text("Aparelho");
    return out;
}

// The programmes (of those codes) that are gone, header and items alike; one gone by
// half is named so.
QStringList programasExcluidos(Database &db, const QStringList &codigos)
{
    QStringList out;
    for (const QString &c : codigos) {
        // The table name cannot be a bound parameter, so it is placed in the text from the two
        // constants below; the code is bound.
        const auto ha = [&](const char *tabela) {
            return !db.select(QString("SELECT Codigo FROM %1 WHERE Codigo = ?").arg(tabela), {c}).value.isEmpty();
        };
        // Both tables are asked because a deletion has to take header and items together. This
        // works only for programmes stored with at least one item, since one without items would
        // be reported as gone by half.
        const bool cabecalho = ha("Programa"), itens = ha("ProgramaItens");
        if (cabecalho != itens)
            out << c + " pela metade";
        else if (!cabecalho)
            out << c;
    }
    return out;
}

} // namespace

// Covers opening, typing, list editing, saving, deleting, printing and the lookup, and then three
// cases where the connection is cut at the COMMIT. Those last ones take their rows from shared
// helpers, which supply the columns feita and, for two of them, depois.
class TstFrmPrograma : public QObject {
    Q_OBJECT
private slots:
    void abreComAlunoFixo();
    void alunoDoChamadorNaoCadastrado();
    void novoProgramaPeloTeclado();
    void cabecalhoDoUltimoPrograma();
    void codigoDigitado();
    void letraDaSequencia();
    void aparelhoJaListadoEAlterado();
    void quantidades();
    void ofereceCadastro_data();
    void ofereceCadastro();
    void edicaoDaLista();
    void alteraRenumera();
    void exclui_data();
    void exclui();
    void imprimeFalhaNumaCaixa();
    void pesquisaPrograma();
    void desfechoIncertoGravaUmaVez_data() { linhasDoCorteNoCommit(); }
    void desfechoIncertoGravaUmaVez();
    void outroProgramaDepoisDoCorte_data() { linhasDoCorteEOutroRegistro(); }
    void outroProgramaDepoisDoCorte();
    void corteNaExclusao_data() { linhasDoCorteEOutroRegistro(); }
    void corteNaExclusao();
};

// The caller names the member through the shared state. A programme is stored for that member
// beforehand, so the empty header below is a real result and not just a lack of data.
void TstFrmPrograma::abreComAlunoFixo()
{
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1));
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Montagem de Programas"));
    QCOMPARE(f->TxtAluno->text(), QString("000010"));
    QCOMPARE(f->LblDescAluno->text(), QString("Ana"));
    // A member given by the caller is fixed: neither the box nor its lookup button can change it.
    QVERIFY(!f->TxtAluno->isEnabled() && !f->CmdAluno->isEnabled());
    // The shared field is emptied once taken, so the next window does not inherit this member.
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    // The focus starts in the code box, whose entry clears to a new programme;
    // no header was copied from the member's programmes.
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(modo(f.get()), QString("1000"));
    QVERIFY(f->TxtInstrutor->text().isEmpty());
    QCOMPARE(f->LblItens->text(), QString("Nenhum item inserido."));
}

// A code that is not registered is not taken: the box opens empty and enabled with the focus, as
// without a caller, and the shared field keeps its 000099.
void TstFrmPrograma::alunoDoChamadorNaoCadastrado()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000099";
    auto f = tela(t);
    QVERIFY(f);
    QVERIFY(f->TxtAluno->isEnabled() && f->TxtAluno->text().isEmpty());
    QCOMPARE(t.ctx.st.CodAluno, QString("000099"));
    QVERIFY(f->TxtAluno->hasFocus());
}

// Enters a whole programme with the keyboard alone and checks the focus after the steps, as the
// route between boxes is part of what is promised. It ends by reading the programme back from the
// database.
void TstFrmPrograma::novoProgramaPeloTeclado()
{
    TestContext t;
    dados(t);
    auto f = tela(t);
    QVERIFY(f);
    // Member without its leading zeros, Enter.
    digita(f->TxtAluno, "10");
    enter(f->TxtAluno);
    QCOMPARE(f->TxtAluno->text(), QString("000010"));
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->LblDescAluno->text(), QString("Ana"));
    // Enter on the empty code, the lookup closed without a choice: code and letter proposed.
    t.nav->onOpen["PesquisaPrograma"] = [&] {
        // QCOMPARE contains a plain return, which does not compile in a lambda returning int,
        // hence the inner lambda. The check itself shows that the lookup is opened with the
        // member's code in the shared state.
        [&] { QCOMPARE(t.ctx.st.CodAluno, QString("000010")); }();
        return 0;
    };
    enter(f->TxtCodigo);
    // With nothing stored yet, the proposals are the first code and the first letter.
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    QCOMPARE(f->TxtSequencia->text(), QString("A"));
    QVERIFY(f->TxtSequencia->hasFocus());
    // The member lent to the lookup is withdrawn after it closes, even when nothing was chosen.
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    enter(f->TxtSequencia);
    QVERIFY(f->TxtInstrutor->hasFocus());
    digita(f->TxtInstrutor, "1");
    enter(f->TxtInstrutor);
    QVERIFY(f->TxtPlano->hasFocus());
    QCOMPARE(f->LblDescInstrutor->text(), QString("Carlos"));
    digita(f->TxtPlano, "1");
    enter(f->TxtPlano);
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->LblDescPlano->text(), QString("Hipertrofia"));
    enter(f->TxtData); // today
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QVERIFY(f->TxtRevisao->hasFocus());
    digitaData(f->TxtRevisao, "050424");
    sai(f->TxtInterSerie);
    // The six digits typed leave the year half filled, and leaving the box widens 24 to 2024.
    QCOMPARE(f->TxtRevisao->texto(), QString("05/04/2024"));
    digita(f->TxtInterSerie, "30 seg");
    enter(f->TxtInterSerie);
    enter(f->TxtInterAparelho);
    QVERIFY(f->TxtAparelho->hasFocus());

    // One exercise: code, series, repetitions, load, time, note, Enter and Yes.
    digita(f->TxtAparelho, "2");
    enter(f->TxtAparelho);
    QVERIFY(f->TxtSerie->hasFocus());
    QCOMPARE(f->TxtAparelho->text(), QString("002"));
    QCOMPARE(f->TxtDescAparelho->text(), QString("Esteira"));
    digita(f->TxtSerie, "3");
    enter(f->TxtSerie);
    digita(f->TxtRepeticao, "12");
    enter(f->TxtRepeticao);
    digita(f->TxtCarga, "20");
    enter(f->TxtCarga);
    QVERIFY(f->TxtTempo->hasFocus());
    // Enter on the empty time just moves on; the field stays empty in the line compared below.
    enter(f->TxtTempo);
    digita(f->TxtObservacao, "leve");
    // The answer is queued before Enter because the question is raised while that key is being
    // handled.
    respostas(t, {Resp::Yes});
    enter(f->TxtObservacao);
    QCOMPARE(t.msgs->lastText(), QString("Deseja incluir este aparelho?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    // The line holds the fields in their fixed order, with an empty text in the place of the time.
    QCOMPARE(f->linhas(), QStringList{LinhaItem({"002", "Esteira", "3", "12", "20", "", "leve"})});
    QCOMPARE(f->LblItens->text(), QString("1 item inserido."));
    // After an exercise is included the row is emptied and the focus returns to its code, ready
    // for the next one.
    QVERIFY(f->TxtAparelho->hasFocus() && f->TxtAparelho->text().isEmpty());
    QVERIFY(f->TxtSerie->text().isEmpty());

    // Enter on the empty code, the empty description and a closed lookup: the notes.
    enter(f->TxtAparelho);
    QVERIFY(f->TxtDescAparelho->hasFocus());
    enter(f->TxtDescAparelho);
    // No handler is registered for this lookup and it brings nothing back, so Enter ends the
    // exercises and goes to the notes.
    QVERIFY(t.nav->opened.contains("PesquisaAparelho"));
    QVERIFY(f->TxtObs->hasFocus());
    digita(f->TxtObs, "Alongar");
    enter(f->TxtObs);
    QVERIFY(f->CmdGravar->hasFocus());
    clica(f->CmdGravar);
    // Read back from the database, so the dates and notes are checked as stored and not as left on
    // the screen.
    auto p = CarregaPrograma(t.ctx, "000001");
    QVERIFY(p.value);
    QCOMPARE(p.value->cabecalho.aluno, QString("000010"));
    QCOMPARE(p.value->cabecalho.data, QDate(2024, 3, 5));
    QCOMPARE(p.value->cabecalho.revisao, QDate(2024, 4, 5));
    QCOMPARE(p.value->cabecalho.observacao, QString("Alongar"));
    QCOMPARE(p.value->cabecalho.instrutor, QString("0001"));
    QCOMPARE(itensGravados(t, "000001"), QStringList{"002"});
    // The screen is cleared for the next programme.
    QVERIFY(f->TxtAluno->text().isEmpty() && f->TxtCodigo->text().isEmpty());
    QVERIFY(f->linhas().isEmpty());
    // No caller fixed the member here, so it is cleared too. When it comes from the caller it
    // stays, as the deletion test checks.
    QVERIFY(f->TxtAluno->hasFocus());
}

// Programme B is the later one and has an exercise. Its header must be proposed for the next
// programme, but not its code nor its exercises.
void TstFrmPrograma::cabecalhoDoUltimoPrograma()
{
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1));
    programa(t, "000002", "B", QDate(2024, 2, 1), {linha("001", "Supino")});
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtAluno, "10");
    sai(f->TxtCodigo);
    // The latest programme's header is the default; entering the code keeps it.
    QCOMPARE(f->TxtData->texto(), QString("01/02/2024"));
    QCOMPARE(f->TxtInstrutor->text(), QString("0001"));
    QCOMPARE(f->LblDescPlano->text(), QString("Hipertrofia"));
    QCOMPARE(f->TxtObs->text(), QString("Notas B"));
    // With this flag off, entering the code box keeps the proposed header. In abreComAlunoFixo the
    // entry of that box clears it.
    QVERIFY(!f->LimparCabecalho);
    QVERIFY(f->TxtCodigo->text().isEmpty() && f->linhas().isEmpty());
    enter(f->TxtCodigo);
    // Letter and code both follow what is stored: after A and B comes C, and after 000002 comes
    // 000003.
    QCOMPARE(f->TxtSequencia->text(), QString("C"));
    QCOMPARE(f->TxtCodigo->text(), QString("000003"));
}

// The member typed first, 000011, is deliberately not the owner of the programme, so the test can
// see the owner replace it.
void TstFrmPrograma::codigoDigitado()
{
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1), {linha("001", "Supino", "3"), linha("002", "Esteira")});
    auto f = tela(t);
    QVERIFY(f);
    // Another member's programme loads with its own member, in the stored mode.
    digita(f->TxtAluno, "11");
    sai(f->TxtCodigo);
    digita(f->TxtCodigo, "1");
    sai(f->TxtSequencia);
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    // The stored programme wins over what was typed: member, name, letter and lines all come from
    // it, and the buttons change to those of a stored programme.
    QCOMPARE(f->TxtAluno->text(), QString("000010"));
    QCOMPARE(f->LblDescAluno->text(), QString("Ana"));
    QCOMPARE(f->TxtSequencia->text(), QString("A"));
    QCOMPARE(f->linhas(), (QStringList{linha("001", "Supino", "3"), linha("002", "Esteira")}));
    QCOMPARE(f->LblItens->text(), QString("2 itens inseridos."));
    QCOMPARE(modo(f.get()), QString("0111"));
    // Clearing a stored programme always clears the header.
    clica(f->CmdLimpar);
    QVERIFY(f->TxtCodigo->text().isEmpty() && f->TxtInstrutor->text().isEmpty());
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QCOMPARE(modo(f.get()), QString("1000"));
    // A typed code above the next free one becomes the next free one; a lower free one stays.
    digita(f->TxtAluno, "10");
    sai(f->TxtCodigo);
    // Only 000001 is stored, so the typed 50 is brought down to 000002.
    digita(f->TxtCodigo, "50");
    sai(f->TxtSequencia);
    QCOMPARE(f->TxtCodigo->text(), QString("000002"));
    // Leaving the box with a typed free code proposes no letter, unlike Enter on the empty box.
    QVERIFY(f->TxtSequencia->text().isEmpty());
    // A letter typed into a code box empties it.
    foca(f->TxtCodigo);
    // The cursor goes to the end without selecting anything, so the x is added to the digits and
    // does not replace them. The empty box then shows that the whole content was dropped and not
    // just the letter.
    f->TxtCodigo->end(false);
    digita(f->TxtCodigo, "x");
    QVERIFY(f->TxtCodigo->text().isEmpty());
}

// The sequence accepts a plain letter only: a digit and an accented letter are both refused, and a
// lower-case b is stored as B.
void TstFrmPrograma::letraDaSequencia()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtCodigo, "5");
    foca(f->TxtSequencia);
    digita(f->TxtSequencia, "1");
    QVERIFY(f->TxtSequencia->text().isEmpty());
    digita(f->TxtSequencia, "é");
    QVERIFY(f->TxtSequencia->text().isEmpty());
    digita(f->TxtSequencia, "b");
    QCOMPARE(f->TxtSequencia->text(), QString("B"));
}

void TstFrmPrograma::aparelhoJaListadoEAlterado()
{
    TestContext t;
    dados(t);
    // Only the second line has a time and a note, so when those values appear in the row they can
    // have come from no other line.
    programa(t, "000001", "A", QDate(2024, 1, 1),
             {linha("001", "Supino", "3"), LinhaItem({"002", "Esteira", "", "", "", "15 min", "leve"}),
              linha("003", "Remada", "2")});
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtCodigo, "1");
    sai(f->TxtAparelho); // loads the programme, then the date sends the focus back
    QCOMPARE(f->linhas().size(), 3);
    foca(f->TxtAparelho);
    digita(f->TxtAparelho, "2");
    // Leaving the code box with a code already in the list brings that line up for alteration, so
    // the same exercise is not entered twice.
    sai(f->TxtSerie);
    // The line is selected and its values come back into the row.
    QCOMPARE(f->LstItens->currentRow(), 1);
    QCOMPARE(f->TxtDescAparelho->text(), QString("Esteira"));
    QCOMPARE(f->TxtTempo->text(), QString("15 min"));
    QCOMPARE(f->TxtObservacao->text(), QString("leve"));
    foca(f->TxtTempo);
    // The old time is selected so that typing replaces it.
    f->TxtTempo->selectAll();
    digita(f->TxtTempo, "20 min");
    foca(f->TxtObservacao);
    // No changes nothing and keeps the row.
    respostas(t, {Resp::No});
    enter(f->TxtObservacao);
    QCOMPARE(t.msgs->lastText(), QString("Deseja alterar este aparelho?"));
    // After No, the list still has the old time and the row the new one, so the user can correct
    // the row or confirm it again.
    QCOMPARE(LeItem(f->linhas()[1]).tempo, QString("15 min"));
    QCOMPARE(f->TxtTempo->text(), QString("20 min"));
    // Yes replaces the line in place.
    respostas(t, {Resp::Yes});
    enter(f->TxtObservacao);
    QCOMPARE(f->linhas().size(), 3);
    QCOMPARE(LeItem(f->linhas()[1]).tempo, QString("20 min"));
    QCOMPARE(CodigoDaLinha(f->linhas()[1]), QString("002"));
    // A description typed as stored fills the code.
    foca(f->TxtDescAparelho);
    digita(f->TxtDescAparelho, "remada");
    enter(f->TxtDescAparelho);
    QVERIFY(f->TxtSerie->hasFocus());
    QCOMPARE(f->TxtAparelho->text(), QString("003"));
    QCOMPARE(f->LstItens->currentRow(), 2);
    QCOMPARE(f->TxtSerie->text(), QString("2"));
    // An unknown code on leaving is refused.
    clica(f->CmdLimpar);
    QVERIFY(f->TxtAparelho->text().isEmpty() && f->TxtAparelho->hasFocus());
    respostas(t, {Resp::Ok});
    digita(f->TxtAparelho, "9");
    // The box is left by moving the focus, which gives a plain refusal with Ok. Enter on an
    // unknown code asks instead whether to register it, as ofereceCadastro checks.
    sai(f->TxtDescAparelho);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este aparelho não está cadastrado."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f->TxtAparelho->text().isEmpty() && f->TxtAparelho->hasFocus());
}

// Opens a new programme and checks the three number boxes: letters are refused as they are typed,
// zero when the box is left.
void TstFrmPrograma::quantidades()
{
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    enter(f->TxtCodigo);
    enter(f->TxtSequencia);
    // The date is filled in before the exercise row is used.
    foca(f->TxtData);
    enter(f->TxtData);
    foca(f->TxtAparelho);
    digita(f->TxtAparelho, "1");
    enter(f->TxtAparelho);
    QVERIFY(f->TxtSerie->hasFocus());
    digita(f->TxtSerie, "a");
    QVERIFY(f->TxtSerie->text().isEmpty());
    // Enter on the empty series skips to the time.
    enter(f->TxtSerie);
    // Enter on the empty series passes over repetitions and load, which suits an exercise measured
    // by time alone.
    QVERIFY(f->TxtTempo->hasFocus());
    // Each box is paired with its own message, whose texts differ.
    const QList<std::pair<QLineEdit *, QString>> zeros{
        {f->TxtSerie, "Atenção!!! O número de séries deve ser maior que zero."},
        {f->TxtRepeticao, "Atenção!!! O número de repetições deve ser maior que zero e menor."},
        {f->TxtCarga, "Atenção!!! A carga deve ser maior que zero."}};
    // Each turn goes through the same steps: type zero, queue an Ok, leave for the time box. The
    // refusal empties the box and brings the focus back, and the next turn moves on from there.
    for (const auto &[box, texto] : zeros) {
        foca(box);
        digita(box, "0");
        respostas(t, {Resp::Ok});
        sai(f->TxtTempo);
        QCOMPARE(t.msgs->lastText(), texto);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(box->text().isEmpty() && box->hasFocus());
    }
}

// Per row: the box typed into, the unknown text, the question, the register that opens, the code
// it hands back and the box that must have the focus afterwards. The codes handed back already
// exist in dados, since the register is only played by a handler and stores nothing.
void TstFrmPrograma::ofereceCadastro_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("pergunta");
    QTest::addColumn<QString>("cadastro");
    QTest::addColumn<QString>("devolvido");
    QTest::addColumn<QString>("proxima");
    QTest::newRow("instructor") << "TxtInstrutor" << "7" << "Atenção!!! Este instrutor não está cadastrado. Deseja cadastrar?"
                                << "FrmInstrutor" << "0001" << "TxtPlano";
    QTest::newRow("plan") << "TxtPlano" << "7" << "Atenção!!! Este Plano não está cadastrado. Deseja cadastrar?"
                          << "FrmPlano" << "001" << "TxtData";
    QTest::newRow("equipment") << "TxtAparelho" << "7" << "Atenção!!! Este aparelho não está cadastrado. Deseja cadastrar?"
                               << "FrmAparelho" << "003" << "TxtSerie";
    // A description not found opens the same register as an unknown code, and both boxes end up
    // filled.
    QTest::newRow("equipment by name") << "TxtDescAparelho" << "Bicicleta"
                                       << "Atenção!!! Nenhum aparelho foi encontrado com este nome. Deseja cadastrar?"
                                       << "FrmAparelho" << "003" << "TxtSerie";
}

void TstFrmPrograma::ofereceCadastro()
{
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, pergunta);
    QFETCH(QString, cadastro);
    QFETCH(QString, devolvido);
    QFETCH(QString, proxima);
    TestContext t;
    dados(t);
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    enter(f->TxtCodigo);
    foca(f->TxtData);
    enter(f->TxtData);
    // The name must be qualified because the fetched column caixa hides the helper function of
    // that name.
    QLineEdit *box = kelmo::test::caixa(f.get(), qPrintable(caixa));
    foca(box);
    digita(box, digitado);
    // The register hands back the code it stored.
    t.nav->onOpen[cadastro] = [&] {
        // Each register answers through its own field of the shared state. A new register in the
        // table needs a branch here, or its code would land in the exercise field.
        if (cadastro == "FrmInstrutor")
            t.ctx.st.CodInstrutor = devolvido;
        else if (cadastro == "FrmPlano")
            t.ctx.st.CodPlano = devolvido;
        else
            t.ctx.st.CodAparelho = devolvido;
        return 1;
    };
    respostas(t, {Resp::Yes});
    enter(box);
    QCOMPARE(t.msgs->lastText(), pergunta);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(t.nav->opened.contains(cadastro));
    // With a code handed back, the focus goes on as if that code had been typed.
    QVERIFY(kelmo::test::caixa(f.get(), qPrintable(proxima))->hasFocus());
    if (caixa == "TxtInstrutor")
        QCOMPARE(f->TxtInstrutor->text(), QString("0001"));
    if (caixa == "TxtPlano")
        QCOMPARE(f->TxtPlano->text(), QString("001"));
    // Matches the code box and the description box alike, as in both cases code and description
    // must be filled together.
    if (caixa.contains("Aparelho")) {
        QCOMPARE(f->TxtAparelho->text(), QString("003"));
        QCOMPARE(f->TxtDescAparelho->text(), QString("Remada"));
    }
    // No empties the box and opens nothing.
    t.nav->opened.clear();
    foca(box);
    // The box now holds what the register returned; it is selected so that the unknown text
    // replaces it.
    box->selectAll();
    digita(box, digitado);
    respostas(t, {Resp::No});
    enter(box);
    QVERIFY(box->text().isEmpty());
    QVERIFY(t.nav->opened.isEmpty());
}

void TstFrmPrograma::edicaoDaLista()
{
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1),
             {linha("001", "Supino"), linha("002", "Esteira"), linha("003", "Remada")});
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtCodigo, "1");
    sai(f->TxtSequencia);
    // Nothing selected: nothing moves, and removing asks for a selection.
    clica(f->CmdDown);
    QCOMPARE(CodigoDaLinha(f->linhas()[0]), QString("001"));
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
    // The first line down, then up from the top does nothing.
    f->LstItens->setCurrentRow(0);
    QCoreApplication::processEvents();
    // Selecting a line copies it into the editing row, where it can be altered.
    QCOMPARE(f->TxtAparelho->text(), QString("001"));
    // The first two lines change places, giving 002, 001, 003. The selection moves with the line,
    // so pressing the button again would carry on with the same exercise.
    clica(f->CmdDown);
    QCOMPARE(f->linhas().size(), 3);
    QCOMPARE(CodigoDaLinha(f->linhas()[1]), QString("001"));
    QCOMPARE(f->LstItens->currentRow(), 1);
    f->LstItens->setCurrentRow(0);
    // The first line has nowhere to go, so 002 stays at the top.
    clica(f->CmdUp);
    QCOMPARE(CodigoDaLinha(f->linhas()[0]), QString("002"));
    // Removing the selected line after the question.
    f->LstItens->setCurrentRow(2);
    respostas(t, {Resp::Yes});
    clica(f->CmdRemover);
    QCOMPARE(t.msgs->lastText(), QString("Deseja remover o item selecionado?"));
    QCOMPARE(t.msgs->lastStyle(), 292);
    QCOMPARE(f->linhas().size(), 2);
    QCOMPARE(f->LblItens->text(), QString("2 itens inseridos."));
    // The selected line had filled the editing row; removing it empties the row too.
    QVERIFY(f->TxtAparelho->text().isEmpty());
    // Everything removed: the empty-list message.
    for (int i = 0; i < 2; ++i) {
        // The line is selected again and a fresh Yes queued for each removal, because each one
        // needs a selection and asks its own question.
        f->LstItens->setCurrentRow(0);
        respostas(t, {Resp::Yes});
        clica(f->CmdRemover);
    }
    respostas(t, {Resp::Ok});
    clica(f->CmdRemover);
    // An empty list has its own message, distinct from the one for a list with no line selected.
    QCOMPARE(t.msgs->lastText(), QString("Nenhum item foi incluído neste Programa."));
}

// The stored order must follow the screen: 001, 002, 003 becomes 001, 003, 002 after Up on the
// last line, then 003, 002 once the first is removed.
void TstFrmPrograma::alteraRenumera()
{
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1),
             {linha("001", "Supino"), linha("002", "Esteira"), linha("003", "Remada")});
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtCodigo, "1");
    sai(f->TxtSequencia);
    f->LstItens->setCurrentRow(2);
    clica(f->CmdUp);
    f->LstItens->setCurrentRow(0);
    respostas(t, {Resp::Yes});
    clica(f->CmdRemover);
    clica(f->CmdAlterar);
    // The items are read in the order of their numbers, so this shows that they were numbered
    // again from the list.
    QCOMPARE(itensGravados(t, "000001"), (QStringList{"003", "002"}));
    QCOMPARE(modo(f.get()), QString("1000"));
    QVERIFY(f->TxtData->hasFocus() || f->TxtCodigo->hasFocus());
}

// The answer travels as an int, the form in which respostas takes it.
void TstFrmPrograma::exclui_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("yes") << int(Resp::Yes);
    QTest::newRow("no") << int(Resp::No);
}

void TstFrmPrograma::exclui()
{
    QFETCH(int, resposta);
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1), {linha("001", "Supino")});
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtCodigo, "1");
    sai(f->TxtSequencia);
    respostas(t, {resposta});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    // One flag stands for both tables: after Yes header and items are gone, after No both are
    // still there.
    const bool apagou = resposta == Resp::Yes;
    QCOMPARE(t.db().select("SELECT Codigo FROM Programa").value.isEmpty(), apagou);
    QCOMPARE(itensGravados(t, "000001").isEmpty(), apagou);
    // The screen is cleared either way; the fixed member stays.
    QVERIFY(f->TxtCodigo->text().isEmpty());
    QCOMPARE(f->TxtAluno->text(), QString("000010"));
    // Refusing the deletion also takes the programme off the screen; it remains stored, though,
    // and can be called up again by its code.
    QCOMPARE(modo(f.get()), QString("1000"));
}

// Printing goes to a recording device that can be told to fail, so both a refused ticket and a
// delivered one are checked without a printer.
void TstFrmPrograma::imprimeFalhaNumaCaixa()
{
    TestContext t;
    dados(t);
    auto dev = std::make_shared<RecordingTextDevices>();
    dev->failing.insert("com1");
    t.ctx.textDevices = dev;
    QVERIFY(t.db().exec("CREATE TABLE IF NOT EXISTS TCM (Aluno VARCHAR(6), Data DATE)").ok());
    // The default company code has to match the company row inserted next.
    QVERIFY(t.db().table("Parametros").insert(Row{{"EmpresaPadrao", "001"}}).ok());
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", "001"}, {"abreviacao", "Academia"}}).ok());
    programa(t, "000001", "A", QDate(2024, 1, 1), {linha("001", "Supino")});
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    digita(f->TxtCodigo, "1");
    sai(f->TxtSequencia);
    QVERIFY(f->CmdImprimir->isEnabled());
    respostas(t, {Resp::Ok});
    clica(f->CmdImprimir);
    QCOMPARE(t.msgs->lastStyle(), 48);
    // Only the start is compared, up to the blank line; what follows the two carriage returns is
    // left open.
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Não foi possível imprimir o programa deste aluno.\r\r"));
    // With the printer back the ticket goes out.
    dev->failing.clear();
    // Called directly with the programme's code, so this part does not depend on what the screen
    // still shows after the failed attempt.
    QVERIFY(f->Imprimir("000001", true));
    // The exercise stored as Supino is looked for in capitals, the way the ticket prints it.
    QVERIFY(dev->received.value("com1").contains("SUPINO"));
}

// Drives the lookup on its own. The member goes in through CodAluno and the choice comes out
// through CodPrograma, both in the shared state.
void TstFrmPrograma::pesquisaPrograma()
{
    TestContext t;
    dados(t);
    programa(t, "000001", "A", QDate(2024, 1, 1));
    t.ctx.st.CodAluno = "000010";
    // Emptied first, so a code found there later must have come from this window.
    t.ctx.st.CodPrograma.clear();
    auto d = abreForm<LookupDialog>(t, "PesquisaPrograma");
    QVERIFY(d);
    QCOMPARE(d->lista()->count(), 1);
    // The columns are the plan's description, the letter, the note and, last, the programme's
    // code.
    QCOMPARE(d->lista()->lista()->linha(0),
             LinhaPesquisa("Hipertrofia", "A", "Notas A", "000001"));
    // A click already hands the code back; the return button keeps it.
    d->lista()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QCOMPARE(t.ctx.st.CodPrograma, QString("000001"));
    d->CmdVoltar->click();
    QCOMPARE(t.ctx.st.CodPrograma, QString("000001"));
    // Esc right after opening hands nothing back.
    t.ctx.st.CodPrograma.clear();
    auto e = abreForm<LookupDialog>(t, "PesquisaPrograma");
    QVERIFY(e);
    // Nothing was selected in this second window, so the field emptied above must still be empty
    // after it closes.
    QTest::keyClick(e->lista()->edicao(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(t.ctx.st.CodPrograma.isEmpty());
}

// The programme's COMMIT cut and the server out of reach for a while: one programme
// stored however often Grava is pressed (never a second one under the next code),
// the screen cleared once the server says it is.
void TstFrmPrograma::desfechoIncertoGravaUmaVez()
{
    QFETCH(bool, feita);
    // The row is skipped without a server, since cutting the connection during a COMMIT has no
    // meaning there.
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    // The data is inserted before the relay comes into play. From here on the context works behind
    // the relay, while direta serves the checks.
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    // The screen is filled by the same keyboard route as in novoProgramaPeloTeclado: code 000001,
    // letter A and one exercise.
    enter(f->TxtCodigo);
    enter(f->TxtSequencia);
    digita(f->TxtInstrutor, "1");
    enter(f->TxtInstrutor);
    digita(f->TxtPlano, "1");
    enter(f->TxtPlano);
    enter(f->TxtData); // today
    foca(f->TxtAparelho);
    digita(f->TxtAparelho, "2");
    enter(f->TxtAparelho);
    digita(f->TxtSerie, "3");
    enter(f->TxtSerie);
    digita(f->TxtRepeticao, "12");
    enter(f->TxtRepeticao);
    digita(f->TxtCarga, "20");
    enter(f->TxtCarga);
    enter(f->TxtTempo);
    respostas(t, {Resp::Yes});
    enter(f->TxtObservacao);
    QCOMPARE(f->linhas().size(), 1);
    // Counts through direta, so the figure is what the server holds and not what the screen
    // believes.
    const auto programas = [&] { return direta->table("Programa").count().value; };
    // The helper receives the save as an action, the count to watch, a check of the held screen
    // and the name by which messages call the programme. The held screen must keep code, letter
    // and line, still in the mode of a new programme, so that saving again refers to the same one.
    gravaCortadaNoCommit(t, relay, feita, [&] { clica(f->CmdGravar); }, programas, [&] {
        QCOMPARE(f->TxtCodigo->text(), QString("000001"));
        QCOMPARE(f->TxtSequencia->text(), QString("A"));
        QCOMPARE(f->linhas().size(), 1);
        QCOMPARE(modo(f.get()), QString("1000"));
    }, "programa 000001 do aluno 000010, sequência A");
    // A failed check inside the helper or its lambdas leaves only that function, so the test has
    // to stop here by itself.
    if (QTest::currentTestFailed())
        return;
    auto guardado = direta->table("Programa").first("Programa1");
    QVERIFY(guardado.ok() && guardado.value);
    QCOMPARE(guardado.value->text("Codigo"), QString("000001"));
    QCOMPARE(guardado.value->text("Sequencia"), QString("A"));
    // One item as well as one header: a repeated save must not double the lines either.
    QCOMPARE(direta->table("ProgramaItens").count().value, 1);
    // Cleared as after any save.
    QVERIFY(f->TxtCodigo->text().isEmpty());
    QVERIFY(f->linhas().isEmpty());
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QCOMPARE(modo(f.get()), QString("1000"));
}

// A programme of the member saved with its COMMIT cut: the screen is held until the
// server answers; then the same programme is saved, or another programme of the same
// member is typed (after Limpa, or over the screen as that save left it) and saved
// under the code and letter that follow those stored (000002 B after the first one,
// 000001 A when the first one was never stored). The first is stored once (or not at
// all), each programme with its one item.
void TstFrmPrograma::outroProgramaDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    // Types a whole programme whose code and letter are those the screen proposes. The two
    // programmes differ only in the note, which is what tells them apart in the database.
    const auto preenche = [&](const QString &obs) {
        // The focus is put on the code box explicitly, as the second use starts from whatever a
        // save or Limpa left focused.
        foca(f->TxtCodigo);
        enter(f->TxtCodigo);
        enter(f->TxtSequencia);
        digita(f->TxtInstrutor, "1");
        enter(f->TxtInstrutor);
        digita(f->TxtPlano, "1");
        enter(f->TxtPlano);
        enter(f->TxtData); // today
        foca(f->TxtAparelho);
        digita(f->TxtAparelho, "2");
        enter(f->TxtAparelho);
        digita(f->TxtSerie, "3");
        enter(f->TxtSerie);
        digita(f->TxtRepeticao, "12");
        enter(f->TxtRepeticao);
        digita(f->TxtCarga, "20");
        enter(f->TxtCarga);
        enter(f->TxtTempo);
        respostas(t, {Resp::Yes});
        enter(f->TxtObservacao);
        escreve(f->TxtObs, obs);
    };
    // B over A as tried (its note); over the screen a save left, B typed whole.
    const CasoDoCorte caso{.digitaA =
                               [&] {
                                   preenche("Treino A");
                                   QCOMPARE(f->linhas().size(), 1);
                                   QCOMPARE(f->TxtCodigo->text(), QString("000001"));
                                   QCOMPARE(f->TxtSequencia->text(), QString("A"));
                                   // Messages from the typing are dropped, so what is examined
                                   // later comes from the save.
                                   t.msgs->clear();
                               },
                           .digitaB =
                               [&] {
                                   // Read when the lambda runs, after caso has been built. If B
                                   // goes over the A still on screen, rewriting the note is
                                   // enough; otherwise everything is typed again.
                                   if (caso.sobreA)
                                       escreve(f->TxtObs, "Treino B");
                                   else
                                       preenche("Treino B");
                               },
                           .grava = [&] { clica(f->CmdGravar); },
                           .limpa = [&] { clica(f->CmdLimpar); },
                           // The programmes stored: code, letter and note, in the order of their codes.
                           .linhas =
                               [&] {
                                   // Each stored programme becomes one text such as 000001 A
                                   // Treino A, which the lists soA, soB and ambos below are
                                   // compared with. The query goes through direta, outside the
                                   // relay.
                                   QStringList r;
                                   const auto lidas = direta->select(
                                       "SELECT Codigo, Sequencia, Observacao FROM Programa ORDER BY Codigo", {});
                                   for (const Row &l : lidas.value)
                                       r << l.text("Codigo") + " " + l.text("Sequencia") + " " + l.text("Observacao");
                                   return r;
                               },
                           .nomeA = "programa 000001 do aluno 000010, sequência A",
                           .soA = {"000001 A Treino A"},
                           .soB = {"000001 A Treino B"},
                           .ambos = {"000001 A Treino A", "000002 B Treino B"},
                           .exato = true};
    corteEOutroRegistro(t, relay, feita, Depois(depois), caso);
    if (QTest::currentTestFailed())
        return;
    // Each programme stored with its one item.
    QCOMPARE(direta->table("ProgramaItens").count().value, qint64(caso.linhas().size()));
}

// A programme's deletion cut at its COMMIT: the screen keeps the programme while that
// is not known, it is deleted once, and another programme deleted after it is never
// lost; the earlier deletion is named (code, member and letter) as done or not.
void TstFrmPrograma::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    // Two programmes with one item each, stored before the relay is in place. The items are needed
    // because programasExcluidos compares header and items to recognise a deletion done by half.
    programa(t, "000001", "A", QDate(2024, 1, 1), {linha("001", "Supino")});
    programa(t, "000002", "B", QDate(2024, 2, 1), {linha("002", "Esteira")});
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    t.ctx.st.CodAluno = "000010";
    auto f = tela(t);
    QVERIFY(f);
    // Calls up a stored programme by its short code and makes sure that it is really on screen, in
    // the stored mode, before anything is deleted. The selection makes the digits replace a code
    // already there.
    const auto traz = [&](const QString &digitado, const QString &codigo) {
        foca(f->TxtCodigo);
        f->TxtCodigo->selectAll();
        digita(f->TxtCodigo, digitado);
        sai(f->TxtSequencia);
        QCOMPARE(f->TxtCodigo->text(), codigo);
        QCOMPARE(f->linhas().size(), 1);
        QCOMPARE(modo(f.get()), QString("0111"));
    };
    // Not known whether A was deleted: A stays on screen.
    const auto naTela = [&] {
        // The buttons must also stay as for a stored programme, so the deletion can be tried
        // again.
        QCOMPARE(f->TxtCodigo->text(), QString("000001"));
        QCOMPARE(f->TxtSequencia->text(), QString("A"));
        QCOMPARE(f->linhas().size(), 1);
        QCOMPARE(modo(f.get()), QString("0111"));
    };
    CasoDoCorte c;
    c.digitaA = [&] { traz("1", "000001"); };
    c.digitaB = [&] { traz("2", "000002"); };
    c.grava = [&] {
        // The confirmation comes before any other message, so its Yes is put in front of the
        // answers already queued.
        t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(f->CmdExcluir);
        // The held screen is checked only when the last message says the outcome could not be
        // learned; after a known outcome the screen may rightly be cleared.
        if (t.msgs->lastText().contains("não foi possível saber"))
            naTela();
    };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // Here the lines are the programmes already gone, not those stored, so soA means that only
    // 000001 was deleted and ambos that both were. A half deletion would add its own text and
    // match none of the lists.
    c.linhas = [&] { return programasExcluidos(*direta, {"000001", "000002"}); };
    // A deletion is named with the member's name, Ana, where the save in
    // outroProgramaDepoisDoCorte is named with the member's code.
    c.nomeA = "programa 000001, Ana, A";
    c.soA = {"000001"};
    c.soB = {"000002"};
    c.ambos = {"000001", "000002"};
    // Tells the shared scenario that the operation is a deletion.
    c.tipo = TipoGravacao::Exclusao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Cleared as after any deletion; the fixed member stays.
    QVERIFY(f->TxtCodigo->text().isEmpty());
    QCOMPARE(f->TxtAluno->text(), QString("000010"));
    QCOMPARE(modo(f.get()), QString("1000"));
}

QTEST_MAIN(TstFrmPrograma)
#include "tst_frmprograma.moc"
