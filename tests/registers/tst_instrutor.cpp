/*
 * Exercises the instructor register on two levels: the rule functions for codes, saving, deleting
 * and district completion are called directly, and the form is worked through its boxes and
 * buttons. Every case builds its own TestContext, so the tables it fills or drops, the clock, the
 * scripted answers and the navigator belong to that case alone. Moving the focus is what sets off
 * the form's checks, so an answer has to be queued before the step that shows the message. Screens
 * opened by name are played by handlers on the navigator, which hand a pick back through the
 * shared variables in ctx.st, and the cases check when those variables are kept and when they are
 * emptied.
 */
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "registers/instrutores/InstrutorRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include <QDesktopServices>
#include "tools/observacoes/FrmObservacoes.h"
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QUrl>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::instrutores;

namespace {
// Inserts straight into the table without going through gravaInstrutor, so the code is stored just
// as given, even one that is not a number. QVERIFY returns from this helper only: after a failed
// insert the test is marked failed but the calling case runs on.
void poe(TestContext &t, const QString &codigo, const QString &nome, const QString &cpf = "___.___.___-__")
{
    Row r{{"Codigo", codigo}, {"Nome", nome}, {"Cpf", cpf}, {"Cep", "0__.___-___"}, {"DataCadastro", QDate(2024, 3, 5)}};
    QVERIFY(t.db().table("Instrutor").insert(r).ok());
}

// Reads a stored row back by its code through the index Instrutor1. The optional lets a case check
// that a row is gone as well as what it holds.
std::optional<Row> instrutor(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Instrutor").seek("Instrutor1", {codigo});
    return r.value;
}

// The row the register stores for a new instructor with nothing but a code, a name
// and a registration date.
Row novo(const QString &codigo, const QString &nome)
{
    return Row{{"Codigo", codigo},           {"Nome", nome},
               {"Cpf", "___.___.___-__"},    {"Cep", "0__.___-___"},
               {"Telefone", "(__)____-____"}, {"Celular", "(__)____-____"},
               {"DataCadastro", QDate(2024, 3, 5)}, {"DataNasc", Value::null()}};
}

// The open form with the three boxes used most. If the form does not open, the box pointers stay
// null, which is why the cases check tela.form before touching a box.
struct Tela {
    explicit Tela(TestContext &t) : form(abreForm(t, "FrmInstrutor"))
    {
        if (form) {
            codigo = caixa(form.get(), "TxtCodigo");
            nome = caixa(form.get(), "TxtNome");
            data = caixa(form.get(), "TxtDataCadastro");
        }
    }
    // Searches the form's children by object name, so it needs an open form. The result is null
    // when no MaskedEdit has that name.
    MaskedEdit *mascara(const char *n) { return form->findChild<MaskedEdit *>(QString::fromLatin1(n)); }
    std::unique_ptr<RegisterForm> form;
    // These point at boxes that belong to the form above. They are not owned here and are valid
    // only as long as the form lives.
    QLineEdit *codigo = nullptr, *nome = nullptr, *data = nullptr;
};

// Opens the register and types a name, so that the other boxes can be entered.
void comNome(Tela &tela, const QString &nome)
{
    // The name is typed into the box, not set as a whole, so the box can react to the keys: "joão
    // da silva" ends up as "João Da Silva".
    foca(tela.nome);
    digita(tela.nome, nome);
}

// Scripted messages that also note how deep the stack stands at each box shown.
class MensagensComPilha : public ScriptedMessages {
public:
    // Notes the depth first and then lets the scripted class pick the answer, so pilha gains one
    // entry for each box, in the same order as shown.
    int show(const QString &text, int style, const QString &title) override
    {
        // The frame's own address: a local's address tells no depth under the
        // address sanitizer, which may keep locals off the stack.
        pilha << quintptr(__builtin_frame_address(0));
        return ScriptedMessages::show(text, style, title);
    }
    // One frame address per call. Two equal addresses mean that show was reached at the same stack
    // depth.
    QList<quintptr> pilha;
};

// Records the addresses handed to the mail program.
class Correio : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it must remain a
    // slot taking a single QUrl, and its name must match the string given to setUrlHandler.
    void abre(const QUrl &u) { abertos << u; }
};
} // namespace

class TstInstrutor : public QObject {
    Q_OBJECT
private slots:
    // The trailing underscore keeps this slot from hiding the free function proximoCodigo, which
    // the body calls without a qualifier.
    void proximoCodigo_();
    void leituraDoCodigoQueFalhaEDita();
    void gravaGuardaAMascaraComoMostrada();
    void codigoTomadoVaiParaOProximo();
    void alteraRegistroApagadoOAcrescenta();
    void falhaNaoGravaNada();
    void excluiPorCodigoLigado();
    void completaBairroSemSqlDoTexto();
    void telaVaziaAoAbrir();
    void caixaDoCodigo();
    void gravaPelaTela();
    void falhaDeGravacaoNaoDevolveCodigo();
    void camposObrigatorios();
    void excluiPelaTela();
    void pesquisaInstrutor();
    void nomeVazioAbrePesquisa();
    void botaoDoCodigoLimpaADevolucao();
    void caixaDoHorario();
    void email();
    void cpfIncorretoPerguntaUmaVez();
    void cidade();
    void bairro();
    void caretDoTelefone();
    void observacoesVaoComAAlteracao();
    void nomeRepetidoPerguntaUmaVez();
    void datas();
    void calendarioFechadoNaoDevolveDataAntiga();
    void repeticaoDaGravacaoSemPilha();
    void botoesEsperamAsSaidasPendentes();
    void botaoDoBairroEDoHorario();
};

void TstInstrutor::proximoCodigo_()
{
    TestContext t;
    // On an empty table the number is 1, and proximoCodigo pads it with zeros to four digits.
    QCOMPARE(buscaCodigo(t.ctx).value, 1);
    QCOMPARE(proximoCodigo(t.ctx).value, QString("0001"));
    poe(t, "0003", "Ana");
    poe(t, "0007", "Bia");
    // The next code follows the last one, 7 + 1 = 8. The gaps at 0001, 0002 and 0004 to 0006 are
    // not filled.
    QCOMPARE(proximoCodigo(t.ctx).value, QString("0008"));
    // A last code that is not a number gives 1 again.
    poe(t, "X", "Caio");
    // "X" sorts after the digits, so it has become the last code and the 0007 below it no longer
    // counts.
    QCOMPARE(buscaCodigo(t.ctx).value, 1);
    // A failed read is a failure, never code 1.
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Instrutor"));
    QVERIFY(!buscaCodigo(t.ctx).ok());
    QVERIFY(!proximoCodigo(t.ctx).ok());
    // The value is empty on failure, so there is no code that could be mistaken for a real
    // proposal.
    QVERIFY(proximoCodigo(t.ctx).value.isEmpty());
}

// The code box when the next code cannot be read: the failure is said and no code
// is proposed.
void TstInstrutor::leituraDoCodigoQueFalhaEDita()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("0001"));
    // Dropped only after the form has opened, so that the opening read still proposes 0001 and
    // both failures come from the focus moves below.
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Instrutor"));
    // No answers are queued in this case, so the scripted messages are made lenient before the
    // first box can appear.
    t.msgs->lenient = true;
    // Leaving the box seeks the code, entering it reads the next one: both fail and say so.
    foca(tela.nome);
    QCOMPARE(t.msgs->shown.size(), 1);
    foca(tela.codigo);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->shown[1].text, t.msgs->shown[0].text);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este banco de dados está desatualizado para esta versão do programa."));
    QVERIFY(tela.codigo->text().isEmpty());
}

// The screen stored as the boxes show it (masks with their prompts, an empty birth
// date as Null, the notes held by the form) and shown back the same way.
void TstInstrutor::gravaGuardaAMascaraComoMostrada()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Carlos Lima");
    foca(tela.data);
    // Dates in the boxes are day first: 05/03/2024 is 5 March, the same day as QDate(2024, 3, 5)
    // in the stored row.
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    // The notes editor, opened by name, hands the text back however it closes.
    QString recebido = "-";
    // The driver receives the real editor widget and plays the user: it shows it, lets the pending
    // events run, notes the text it was given, writes another and closes it. onOpen, used in other
    // cases, only stands in for the result of a screen.
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &, QWidget *w) {
        w->show();
        QCoreApplication::processEvents();
        auto *box = w->findChild<QPlainTextEdit *>();
        recebido = box->toPlainText();
        box->setPlainText("Turno da manhã");
        static_cast<QDialog *>(w)->reject();
        return 0;
    };
    clica(botao(tela.form.get(), "CmdObservacoes"));
    // recebido started as "-", so an empty string here proves both that the editor was opened and
    // that it was given no notes.
    QVERIFY(recebido.isEmpty());
    // Qt gives the keyboard focus to widgets of the active window only, so the form is made active
    // again after the editor has been shown.
    QApplication::setActiveWindow(tela.form.get());
    clica(tela.form->CmdGravar);
    auto r = instrutor(t, "0001");
    QVERIFY(r);
    QCOMPARE(r->text("Telefone"), QString("(__)____-____"));
    QCOMPARE(r->text("Celular"), QString("(__)____-____"));
    QCOMPARE(r->text("Cpf"), QString("___.___.___-__"));
    QCOMPARE(r->text("Cep"), QString("0__.___-___"));
    QCOMPARE(r->date("DataCadastro"), QDate(2024, 3, 5));
    QVERIFY(r->value("DataNasc").isNull());
    QCOMPARE(r->text("Observacoes"), QString("Turno da manhã"));
    QVERIFY(r->text("Uf").isEmpty());
    QVERIFY(r->text("Horario").isEmpty());
    // Shown again.
    foca(tela.codigo);
    // Leaving the box pads "1" to 0001 and seeks it. The row just saved is found, and its fields
    // are loaded into the screen.
    tela.codigo->setText("1");
    foca(tela.nome);
    // botoes gives the state of the form's buttons as a string. It reads 1001 while a new
    // instructor is being entered and 0111 once a stored one is on the screen.
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(tela.mascara("TxtDataNasc")->texto(), QString("__/__/____"));
    QCOMPARE(tela.mascara("TxtDataCadastro")->texto(), QString("05/03/2024"));
    QCOMPARE(tela.mascara("TxtCep")->texto(), QString("0__.___-___"));
    // The same driver is still in place, so recebido is overwritten with what the form passes this
    // time: the notes read back from the row.
    clica(botao(tela.form.get(), "CmdObservacoes"));
    QCOMPARE(recebido, QString("Turno da manhã"));
}

void TstInstrutor::codigoTomadoVaiParaOProximo()
{
    TestContext t;
    poe(t, "0001", "Ana");
    poe(t, "0002", "Bia");
    Row i = novo("0001", "Caio");
    // With true the row is a new one. 0001 is taken and 0002 is the last code, so it is stored as
    // 0003. The row is passed by reference and its Codigo is rewritten, so a caller must read the
    // code from it afterwards and not keep the one it proposed. Ana's row is left as it was.
    QVERIFY(gravaInstrutor(t.ctx, i, true).feito());
    QCOMPARE(i.text("Codigo"), QString("0003"));
    QCOMPARE(instrutor(t, "0003")->text("Nome"), QString("Caio"));
    QCOMPARE(instrutor(t, "0001")->text("Nome"), QString("Ana"));
}

void TstInstrutor::alteraRegistroApagadoOAcrescenta()
{
    TestContext t;
    poe(t, "0004", "Ana");
    Row i = novo("0004", "Ana Paula");
    // With false the row is an alteration: the name under 0004 is replaced and the table still
    // holds one row.
    QVERIFY(gravaInstrutor(t.ctx, i, false).feito());
    QCOMPARE(instrutor(t, "0004")->text("Nome"), QString("Ana Paula"));
    QCOMPARE(t.db().table("Instrutor").count().value, 1);
    QVERIFY(excluiInstrutor(t.ctx, "0004").feito());
    // The same alteration after the row is gone inserts it again. It keeps its own code 0004,
    // although the next code for the now empty table would be 0001.
    QVERIFY(gravaInstrutor(t.ctx, i, false).feito());
    QCOMPARE(instrutor(t, "0004")->text("Nome"), QString("Ana Paula"));
}

void TstInstrutor::falhaNaoGravaNada()
{
    TestContext t;
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Instrutor"));
    Row i = novo("0001", "Ana");
    const Resultado r = gravaInstrutor(t.ctx, i, true);
    // A database failure comes back as Falhou with the database code in status. It is kept apart
    // from NaoEncontrado, which means that the read worked and no row matched.
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), int(DbCode::TableMissing));
    QCOMPARE(excluiInstrutor(t.ctx, "0001").desfecho, Desfecho::Falhou);
}

void TstInstrutor::excluiPorCodigoLigado()
{
    TestContext t;
    poe(t, "0001", "Ana");
    poe(t, "0002", "Bia");
    // The whole text is taken as one code, quotes included. No row has that code, so the result is
    // NaoEncontrado and both rows stay.
    QCOMPARE(excluiInstrutor(t.ctx, "0001' OR '1'='1").desfecho, Desfecho::NaoEncontrado);
    QCOMPARE(t.db().table("Instrutor").count().value, 2);
    QVERIFY(excluiInstrutor(t.ctx, "0001").feito());
    QVERIFY(!instrutor(t, "0001"));
    QVERIFY(instrutor(t, "0002"));
}

void TstInstrutor::completaBairroSemSqlDoTexto()
{
    TestContext t;
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Curitiba"}, {"Descricao", "Centro Cívico"}}).ok());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Londrina"}, {"Descricao", "Centro"}}).ok());
    // The typed text is matched as the start of a district name within the given city, without
    // regard to case. Both stored districts start with "Cen", so it is the city that decides
    // between them. The "-" tells a missing result from an empty one.
    QCOMPARE(endereco::completaBairro(t.ctx, "curitiba", "cen").value_or("-"), QString("Centro Cívico"));
    QCOMPARE(endereco::completaBairro(t.ctx, "Londrina", "Cen").value_or("-"), QString("Centro"));
    // Quotes in the typed text count as plain characters, and no district in Curitiba starts with
    // them.
    QVERIFY(!endereco::completaBairro(t.ctx, "Curitiba", "\" OR \"1\"=\"1").has_value());
    QVERIFY(!endereco::completaBairro(t.ctx, "Maringá", "Cen").has_value());
}

void TstInstrutor::telaVaziaAoAbrir()
{
    TestContext t;
    // A code left over in the shared variable must not be taken up when the form opens: the code
    // box still proposes 0001 and no lookup is opened.
    t.ctx.st.CodInstrutor = "0009";
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Instrutores"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(tela.codigo->text(), QString("0001"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.mascara("TxtCep")->texto(), QString("0__.___-___"));
    QCOMPARE(tela.mascara("TxtTelefone")->texto(), QString("(__)____-____"));
    QCOMPARE(t.nav->opened, QStringList());
    // Nothing but the code and the name before a name.
    foca(caixa(tela.form.get(), "TxtRg"));
    QVERIFY(tela.nome->hasFocus());
}

void TstInstrutor::caixaDoCodigo()
{
    TestContext t;
    poe(t, "0005", "Edson");
    poe(t, "0007", "Gil");
    Tela tela(t);
    QVERIFY(tela.form);
    // The last code is 0007, so the next is 0008. "3" is padded to 0003 and kept, since it lies
    // below the next code even though nobody has it. "20" lies beyond the next code and falls back
    // to 0008, as does an empty box.
    const struct { const char *digitado, *fica; } casos[] = {{"3", "0003"}, {"20", "0008"}, {"", "0008"}};
    for (const auto &c : casos) {
        foca(tela.codigo);
        // Entering the box proposes the next code afresh, whatever the previous round left in it.
        QCOMPARE(tela.codigo->text(), QString("0008"));
        tela.codigo->clear();
        digita(tela.codigo, c.digitado);
        // A letter must leave no trace: the expected codes are the same as without it.
        digita(tela.codigo, "x");
        foca(tela.nome);
        QCOMPARE(tela.codigo->text(), QString(c.fica));
        QCOMPARE(botoes(tela.form.get()), QString("1001"));
    }
    foca(tela.codigo);
    tela.codigo->clear();
    digita(tela.codigo, "5");
    // 5 is padded to 0005, which is registered, so leaving the box loads Edson.
    foca(tela.nome);
    QCOMPARE(tela.nome->text(), QString("Edson"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    // Entering the code box again proposes the next code and leaves the rest.
    foca(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("0008"));
    QCOMPARE(tela.nome->text(), QString("Edson"));
}

void TstInstrutor::gravaPelaTela()
{
    TestContext t;
    // The clock is set by hand so that the date filled in by the form is known beforehand.
    t.clock->setDate(QDate(2025, 6, 10));
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "joão da silva");
    QCOMPARE(tela.nome->text(), QString("João Da Silva"));
    foca(tela.data);
    // Enter in the empty registration date fills in the clock's date, 10/06/2025.
    enter(tela.data);
    QCOMPARE(tela.mascara("TxtDataCadastro")->texto(), QString("10/06/2025"));
    clica(tela.form->CmdGravar);
    auto r = instrutor(t, "0001");
    QVERIFY(r);
    QCOMPARE(r->text("Nome"), QString("João Da Silva"));
    QCOMPARE(r->date("DataCadastro"), QDate(2025, 6, 10));
    // After a good save the code is handed back in CodInstrutor, the screen is emptied and the
    // code box proposes the following code, 0002.
    QCOMPARE(t.ctx.st.CodInstrutor, QString("0001"));
    QVERIFY(tela.nome->text().isEmpty());
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("0002"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstInstrutor::falhaDeGravacaoNaoDevolveCodigo()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    foca(tela.data);
    enter(tela.data);
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Instrutor"));
    // Yes repeats the save, which fails again, and No gives up. That makes two boxes for one
    // click.
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r"));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    // Giving up hands no code back and leaves the typed data on the screen, with the focus on the
    // name, so the user can go on from there.
    QVERIFY(t.ctx.st.CodInstrutor.isEmpty());
    QCOMPARE(tela.nome->text(), QString("Ana"));
    QVERIFY(tela.nome->hasFocus());
}

void TstInstrutor::camposObrigatorios()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    t.msgs->answer(Resp::Ok);
    // The required fields are checked in turn, the name before the registration date. The first
    // empty one gets the message and the focus, and nothing is written.
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao nome do instrutor não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(tela.nome->hasFocus());
    // The failed save has already put the focus on the name, so the typing goes on without a focus
    // move.
    digita(tela.nome, "Ana");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(),
             QString("O campo referente à data de cadastramento do instrutor não deve ficar vazio."));
    QVERIFY(tela.data->hasFocus());
    QCOMPARE(t.db().table("Instrutor").count().value, 0);
}

void TstInstrutor::excluiPelaTela()
{
    TestContext t;
    poe(t, "0001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    // No has to come first, since the second round needs the row that No leaves in place. Either
    // answer empties the screen and returns the buttons to 1001.
    for (int resposta : {Resp::No, Resp::Yes}) {
        foca(tela.codigo);
        tela.codigo->setText("1");
        foca(tela.nome);
        QCOMPARE(botoes(tela.form.get()), QString("0111"));
        t.msgs->answer(resposta);
        clica(tela.form->CmdExcluir);
        QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
        QCOMPARE(bool(instrutor(t, "0001")), resposta == Resp::No);
        QVERIFY(tela.nome->text().isEmpty());
        QCOMPARE(botoes(tela.form.get()), QString("1001"));
        if (resposta == Resp::No)
            continue;
    }
}

void TstInstrutor::pesquisaInstrutor()
{
    TestContext t;
    {
        // The inner block destroys this dialog before the rows are added and a second one is
        // opened. Enter in an empty list must hand no code back.
        auto vazia = abreForm<LookupDialog>(t, "PesquisaInstrutor");
        QVERIFY(vazia);
        QCOMPARE(vazia->lista()->count(), 0);
        enter(vazia->lista()->edicao());
        QVERIFY(t.ctx.st.CodInstrutor.isEmpty());
    }
    const QString quarenta = QString("Maximiliano Albuquerque Figueiredo Souza");
    // The name has to be exactly 40 characters, the width to which the list pads a name, so that
    // it shows neither padding nor cut.
    QCOMPARE(quarenta.size(), 40);
    poe(t, "0002", "Bia");
    poe(t, "0001", "Bia");
    poe(t, "0003", quarenta);
    auto d = abreForm<LookupDialog>(t, "PesquisaInstrutor");
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QCOMPARE(d->lista()->count(), 3);
    // The list runs by name, so the two rows named Bia come first and the long name is at index 2.
    QCOMPARE(d->lista()->lista()->linha(2), quarenta + " - 0003");
    // A short name is padded to 40 characters, so the code part starts at position 40. The two
    // equal names may come in either order, so the last digit is taken from the line itself.
    QCOMPARE(d->lista()->lista()->linha(0).mid(40), QString(" - 000") + d->lista()->lista()->linha(0).right(1));
    d->lista()->setCurrentIndex(2);
    // Selecting a line sets the code at once, and closing with Esc afterwards does not take it
    // back.
    QCOMPARE(t.ctx.st.CodInstrutor, QString("0003"));
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QCOMPARE(t.ctx.st.CodInstrutor, QString("0003"));
}

void TstInstrutor::nomeVazioAbrePesquisa()
{
    TestContext t;
    poe(t, "0004", "Dora");
    Tela tela(t);
    QVERIFY(tela.form);
    // A leftover value that the form has to clear before it opens the lookup. Otherwise a lookup
    // closed without a pick would look like a pick.
    t.ctx.st.CodInstrutor = "lixo";
    t.nav->onOpen["PesquisaInstrutor"] = [&] {
        // QVERIFY contains a plain return, which does not compile in a lambda returning int, so it
        // sits in an inner lambda that returns nothing. The other handlers with checks do the
        // same.
        [&] { QVERIFY(t.ctx.st.CodInstrutor.isEmpty()); }();
        t.ctx.st.CodInstrutor = "0004";
        return 1;
    };
    foca(tela.nome);
    enter(tela.nome);
    QCOMPARE(tela.codigo->text(), QString("0004"));
    QCOMPARE(tela.nome->text(), QString("Dora"));
    QVERIFY(tela.mascara("TxtCpf")->hasFocus());
    // On this path the pick stays in CodInstrutor and the focus goes past the name to the CPF.
    QCOMPARE(t.ctx.st.CodInstrutor, QString("0004"));
    // Nothing chosen: the focus goes to the code box.
    tela.form->CmdLimpar->click();
    // The handler touches no variable, so CodInstrutor is still empty as the form left it, and
    // that counts as nothing chosen.
    t.nav->onOpen["PesquisaInstrutor"] = [] { return 0; };
    foca(tela.nome);
    enter(tela.nome);
    QVERIFY(tela.codigo->hasFocus());
}

void TstInstrutor::botaoDoCodigoLimpaADevolucao()
{
    TestContext t;
    poe(t, "0004", "Dora");
    Tela tela(t);
    QVERIFY(tela.form);
    t.nav->onOpen["PesquisaInstrutor"] = [&] {
        t.ctx.st.CodInstrutor = "0004";
        return 1;
    };
    clica(botao(tela.form.get(), "CmdCodigo"));
    QCOMPARE(tela.nome->text(), QString("Dora"));
    QVERIFY(tela.nome->hasFocus());
    // Unlike Enter in an empty name, the button empties the variable once the record is loaded,
    // and the focus stops at the name.
    QVERIFY(t.ctx.st.CodInstrutor.isEmpty());
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
}

void TstInstrutor::caixaDoHorario()
{
    TestContext t;
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000012"}, {"Nome", "Manhã"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *horario = caixa(tela.form.get(), "TxtHorario");
    QLabel *desc = rotulo(tela.form.get(), "LblDescHorario");
    foca(horario);
    digita(horario, "1a");
    // A letter empties the whole box, including the 1 typed before it.
    QVERIFY(horario->text().isEmpty());
    digita(horario, "12");
    // Timetable codes have six digits, so 12 is padded to 000012 before it is sought.
    enter(horario);
    QVERIFY(tela.data->hasFocus());
    QCOMPARE(horario->text(), QString("000012"));
    QCOMPARE(desc->text(), QString("Manhã"));
    // A code not registered: the offer to register it, the box emptied.
    foca(horario);
    horario->clear();
    QVERIFY(desc->text().isEmpty());
    digita(horario, "7");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmHorario"] = [&] {
        t.ctx.st.CodHorario = "000012";
        return 1;
    };
    // Counted against the value before the step, so beeps from earlier steps do not matter.
    const int beeps = t.msgs->beeps;
    enter(horario);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este horário não está cadastrado. Deseja cadastrar?"));
    QCOMPARE(t.msgs->beeps, beeps + 1);
    // The box takes the code handed back by the registration screen, not the 7 that was typed, and
    // the variable is emptied after use.
    QCOMPARE(horario->text(), QString("000012"));
    QVERIFY(t.ctx.st.CodHorario.isEmpty());
    // Leaving on a code not registered.
    foca(horario);
    horario->clear();
    digita(horario, "9");
    t.msgs->answer(Resp::Ok);
    // Leaving by a focus move gives only a notice, with no offer to register. The box is emptied
    // and takes the focus back.
    foca(tela.data);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este horário não está cadastrado."));
    QVERIFY(horario->text().isEmpty());
    QVERIFY(horario->hasFocus());
}

void TstInstrutor::email()
{
    TestContext t;
    Correio correio;
    // Catches mailto addresses inside the test, so that no mail program is started.
    QDesktopServices::setUrlHandler("mailto", &correio, "abre");
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *email = caixa(tela.form.get(), "TxtEmail");
    foca(email);
    digita(email, "ANA");
    QCOMPARE(email->text(), QString("ana"));
    t.msgs->answer(Resp::Ok);
    foca(caixa(tela.form.get(), "TxtFormacao"));
    QCOMPARE(t.msgs->lastText(), QString("Este endereço eletrônico não é válido.\rCaractere '@' não encontrado."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(email->hasFocus());
    // Leaving for the button checks the address again; a rejected one opens nothing.
    t.msgs->answer(Resp::Ok);
    clica(botao(tela.form.get(), "CmdEmail"));
    QVERIFY(correio.abertos.isEmpty());
    QVERIFY(email->hasFocus());
    // Set as a whole and not typed. The click then runs the same check, which passes this time,
    // and exactly one address is opened.
    email->setText("ana@x.com.br");
    clica(botao(tela.form.get(), "CmdEmail"));
    QCOMPARE(correio.abertos.size(), 1);
    QCOMPARE(correio.abertos[0].toString(), QString("mailto:ana@x.com.br"));
    QVERIFY(email->hasFocus());
    // The handler is registered for the whole process while correio lives only in this case, so it
    // is taken out before correio goes.
    QDesktopServices::unsetUrlHandler("mailto");
}

void TstInstrutor::cpfIncorretoPerguntaUmaVez()
{
    TestContext t;
    poe(t, "0002", "Bia", "529.982.247-25");
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    MaskedEdit *cpf = tela.mascara("TxtCpf");
    QLineEdit *rg = caixa(tela.form.get(), "TxtRg");
    foca(cpf);
    // The check digits are wrong: the weights 10 down to 2 over 111222333 sum to 90, and 90 mod 11
    // is 2, so the first digit would have to be 11 - 2 = 9 and not 4.
    cpf->setTexto("111.222.333-44");
    t.msgs->answer(Resp::No);
    foca(rg);
    QCOMPARE(t.msgs->lastStyle(), 68);
    // No keeps the user in the CPF box. Yes accepts the number as it stands, and leaving the box
    // again with the same number does not repeat the question.
    QVERIFY(cpf->hasFocus());
    t.msgs->answer(Resp::Yes);
    foca(rg);
    QCOMPARE(t.msgs->shown.size(), 2);
    foca(cpf);
    foca(rg);
    QCOMPARE(t.msgs->shown.size(), 2);
    // A CPF of another instructor: the offer to show that one.
    foca(cpf);
    cpf->setTexto("529.982.247-25");
    t.msgs->answer(Resp::Yes);
    foca(rg);
    QCOMPARE(t.msgs->lastStyle(), 324);
    QCOMPARE(tela.nome->text(), QString("Bia"));
    QCOMPARE(tela.codigo->text(), QString("0002"));
}

void TstInstrutor::cidade()
{
    TestContext t;
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}}).ok());
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Londrina"}, {"estado", "PR"}, {"cep", Value::null()}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *cidade = caixa(tela.form.get(), "Txtcidade");
    QLineEdit *bairro = caixa(tela.form.get(), "TxtBairro");
    QLabel *uf = rotulo(tela.form.get(), "LblEstado");
    MaskedEdit *cep = tela.mascara("TxtCep");
    foca(bairro);
    // The district cannot be entered while the city is empty, so the focus is sent to the city.
    QVERIFY(cidade->hasFocus());
    digita(cidade, "cur");
    QCOMPARE(cidade->text(), QString("Curitiba"));
    // The completed part is left selected, so the next key typed replaces it: "cur" plus "itiba".
    QCOMPARE(cidade->selectedText(), QString("itiba"));
    foca(bairro);
    QCOMPARE(uf->text(), QString("PR"));
    QCOMPARE(cep->texto(), QString("080.000-000"));
    // Emptying the city resets the postcode and the state.
    cidade->clear();
    QCOMPARE(cep->texto(), QString("0__.___-___"));
    QVERIFY(uf->text().isEmpty());
    // A city not registered: a warning, the text stays.
    foca(cidade);
    digita(cidade, "Xique");
    t.msgs->answer(Resp::Ok);
    foca(bairro);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta cidade não está cadastrada."));
    QCOMPARE(cidade->text(), QString("Xique"));
    // The lookup button: a city whose postcode is Null.
    t.nav->onOpen["PesquisaCidade"] = [&] {
        t.ctx.st.NomeCidade = "Londrina";
        return 1;
    };
    clica(botao(tela.form.get(), "CmdCidade"));
    QCOMPARE(cidade->text(), QString("Londrina"));
    // A Null postcode shows as a mask of prompts only, without the leading 0 that the emptied city
    // box gives.
    QCOMPARE(cep->texto(), QString("___.___-___"));
    QVERIFY(bairro->hasFocus());
    // The district lookup with no city opens nothing.
    cidade->clear();
    clica(botao(tela.form.get(), "CmdBairro"));
    // opened already holds the city lookup from above, so the check is for this one name and not
    // for an empty list.
    QVERIFY(!t.nav->opened.contains("PesquisaBairro"));
    QVERIFY(cidade->hasFocus());
}

void TstInstrutor::bairro()
{
    TestContext t;
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}}).ok());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Curitiba"}, {"Descricao", "Batel"}, {"cep", "080.420-000"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *cidade = caixa(tela.form.get(), "Txtcidade");
    QLineEdit *bairro = caixa(tela.form.get(), "TxtBairro");
    MaskedEdit *cep = tela.mascara("TxtCep");
    foca(cidade);
    digita(cidade, "Curitiba");
    foca(bairro);
    // Enter in the empty box: the districts of the city; both variables emptied after.
    t.nav->onOpen["PesquisaBairro"] = [&] {
        [&] { QCOMPARE(t.ctx.st.NomeCidade, QString("Curitiba")); }();
        // The trailing spaces test that the form trims the name before it uses it.
        t.ctx.st.NomeBairro = "Batel  ";
        return 1;
    };
    enter(bairro);
    QCOMPARE(bairro->text(), QString("Batel"));
    QVERIFY(cep->hasFocus());
    // The district's own postcode replaces 080.000-000, the one that came with the city.
    QCOMPARE(cep->texto(), QString("080.420-000"));
    QVERIFY(t.ctx.st.NomeCidade.isEmpty() && t.ctx.st.NomeBairro.isEmpty());
    // A district not registered: the offer, the box emptied either way.
    foca(bairro);
    bairro->clear();
    digita(bairro, "Xaxim");
    t.msgs->answer(Resp::No);
    enter(bairro);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este bairro não está cadastrado. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(bairro->text().isEmpty());
    QVERIFY(!t.nav->opened.contains("FrmBairro"));
    // The focus is still in the emptied box after No, so the name can be typed again at once.
    digita(bairro, "Xaxim");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmBairro"] = [&] {
        [&] { QCOMPARE(t.ctx.st.NomeCidade, QString("Curitiba")); }();
        t.ctx.st.NomeBairro = "Batel";
        return 1;
    };
    enter(bairro);
    QCOMPARE(bairro->text(), QString("Batel"));
    QVERIFY(cep->hasFocus());
}

void TstInstrutor::caretDoTelefone()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    // Past the area code the caret stands on the number's first digit place, in
    // both phone boxes, and no digit place is skipped.
    for (const char *nome : {"TxtTelefone", "TxtCelular"}) {
        MaskedEdit *fone = tela.mascara(nome);
        foca(fone);
        // In "(__)____-____" position 0 is the bracket, so the first digit place is 1. The two
        // digits of 41 fill places 1 and 2, the caret jumps over the bracket at 3, and it stands
        // at 4.
        QCOMPARE(fone->cursorPosition(), 1);
        digita(fone, "41");
        QCOMPARE(fone->cursorPosition(), 4);
        digita(fone, "33334444");
        QCOMPARE(fone->texto(), QString("(41)3333-4444"));
    }
}

void TstInstrutor::observacoesVaoComAAlteracao()
{
    TestContext t;
    poe(t, "0001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    foca(tela.codigo);
    tela.codigo->setText("1");
    foca(tela.nome);
    QString recebido, titulo;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &, QWidget *w) {
        auto *f = qobject_cast<FrmObservacoes *>(w);
        f->show();
        QCoreApplication::processEvents();
        titulo = f->windowTitle();
        auto *box = f->findChild<QPlainTextEdit *>();
        recebido = box->toPlainText();
        box->setPlainText("Prefere o turno da noite");
        f->reject();
        return 0;
    };
    clica(botao(tela.form.get(), "CmdObservacoes"));
    QCOMPARE(titulo, QString("Observações"));
    QVERIFY(recebido.isEmpty());
    // focusWidget is asked, and not hasFocus, because the form is not yet the active window again
    // at this point. With a stored record on the screen the focus goes to the alter button.
    QCOMPARE(tela.form->focusWidget(), static_cast<QWidget *>(tela.form->CmdAlterar));
    QApplication::setActiveWindow(tela.form.get());
    // The notes are held by the form alone until CmdAlterar is pressed, so the row is still
    // without them here.
    QVERIFY(instrutor(t, "0001")->text("Observacoes").isEmpty());
    clica(tela.form->CmdAlterar);
    QCOMPARE(instrutor(t, "0001")->text("Observacoes"), QString("Prefere o turno da noite"));
    QCOMPARE(t.ctx.st.CodInstrutor, QString("0001"));
    QCOMPARE(t.db().table("Instrutor").count().value, 1);
}

void TstInstrutor::nomeRepetidoPerguntaUmaVez()
{
    TestContext t;
    poe(t, "0003", "Ana Souza");
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "ana souza");
    QLineEdit *rg = caixa(tela.form.get(), "TxtRg");
    t.msgs->answer(Resp::No);
    foca(rg);
    // The typed name has been capitalised to "Ana Souza", which equals the name stored under 0003.
    QCOMPARE(t.msgs->lastStyle(), 292);
    QVERIFY(t.msgs->lastText().startsWith("Já existe um instrutor cadastrado com este mesmo nome."));
    // No keeps the new entry with its proposed code 0004, and leaving the box again with the same
    // name asks nothing more.
    QCOMPARE(tela.codigo->text(), QString("0004"));
    foca(tela.nome);
    foca(rg);
    QCOMPARE(t.msgs->shown.size(), 1);
    // Yes shows the instructor already registered.
    foca(tela.nome);
    tela.nome->clear();
    digita(tela.nome, "Ana Souza");
    foca(rg);
    QCOMPARE(t.msgs->shown.size(), 1);
    foca(tela.nome);
    tela.nome->clear();
    // Leaving the box with another name makes the form forget the earlier answer, so "Ana Souza"
    // is asked about again below. Clearing the box and retyping the same name, as above, was not
    // enough for that.
    digita(tela.nome, "Ana Souz");
    foca(rg);
    foca(tela.nome);
    tela.nome->clear();
    digita(tela.nome, "Ana Souza");
    t.msgs->answer(Resp::Yes);
    foca(rg);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(tela.codigo->text(), QString("0003"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
}

void TstInstrutor::datas()
{
    TestContext t;
    t.clock->setDate(QDate(2025, 6, 10));
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    MaskedEdit *cadastro = tela.mascara("TxtDataCadastro");
    MaskedEdit *nasc = tela.mascara("TxtDataNasc");
    foca(cadastro);
    // Ctrl+Enter fills in the first day of the clock's month: 10/06/2025 gives 01/06/2025.
    QTest::keyClick(cadastro, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(cadastro->texto(), QString("01/06/2025"));
    QVERIFY(nasc->hasFocus());
    enter(nasc);
    // Enter does not fill in today's date here as it does in the registration date. An empty birth
    // date is accepted and the focus moves on to the notes button.
    QCOMPARE(nasc->texto(), QString("__/__/____"));
    QVERIFY(botao(tela.form.get(), "CmdObservacoes")->hasFocus());
    // Day and month only: completed in the registration date, refused in the birth date.
    for (MaskedEdit *box : {cadastro, nasc}) {
        foca(box);
        // In the registration date the missing year comes from the clock, 2025. The birth date
        // refuses the same text, so an answer is queued for that box only.
        box->setTexto("01/02/____");
        if (box == nasc)
            t.msgs->answer(Resp::Ok);
        foca(caixa(tela.form.get(), "TxtHorario"));
    }
    QCOMPARE(cadastro->texto(), QString("01/02/2025"));
    QCOMPARE(nasc->texto(), QString("__/__/____"));
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QVERIFY(nasc->hasFocus());
}

// Pick a day, empty the box, open the calendar again and close it with Esc: the box
// stays empty (from F2 and from the calendar button alike).
void TstInstrutor::calendarioFechadoNaoDevolveDataAntiga()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    MaskedEdit *cadastro = tela.mascara("TxtDataCadastro");
    QString escolhe = "20/05/2025";
    // The handler holds escolhe by reference, so changing it later changes what the calendar does.
    // With no pick it leaves DataCalendario alone, which would show up an old date still lying
    // there. It returns 0 even with a pick, so the form has to go by the variable.
    t.nav->onOpen["FrmCalen"] = [&] {
        if (!escolhe.isEmpty())
            t.ctx.st.DataCalendario = escolhe;
        return 0;
    };
    foca(cadastro);
    QTest::keyClick(cadastro, Qt::Key_F2);
    QCOMPARE(cadastro->texto(), QString("20/05/2025"));
    QVERIFY(tela.mascara("TxtDataNasc")->hasFocus());
    escolhe.clear(); // from now on the calendar is closed with Esc
    foca(cadastro);
    cadastro->setTexto(QString());
    QTest::keyClick(cadastro, Qt::Key_F2);
    QCOMPARE(cadastro->texto(), QString("__/__/____"));
    QVERIFY(cadastro->hasFocus());
    clica(botao(tela.form.get(), "CmdDataCadastro"));
    QCOMPARE(cadastro->texto(), QString("__/__/____"));
    QVERIFY(cadastro->hasFocus());
    // The button with a pick: the box takes it and the birth date is next.
    escolhe = "21/05/2025";
    clica(botao(tela.form.get(), "CmdDataCadastro"));
    QCOMPARE(cadastro->texto(), QString("21/05/2025"));
    QVERIFY(tela.mascara("TxtDataNasc")->hasFocus());
    // Two openings with F2 and two with the button, the ones closed without a pick included.
    QCOMPARE(t.nav->opened.count("FrmCalen"), 4);
}

// A save that fails every time, answered Yes again and again: each retry is one more
// turn of a loop, asked at the same stack depth, until the user says No.
void TstInstrutor::repeticaoDaGravacaoSemPilha()
{
    TestContext t;
    auto *msgs = new MensagensComPilha;
    // reset destroys the messages object that t.msgs points to, so that pointer is moved to the
    // new one straight away, before the form opens. The context owns the new object.
    t.ctx.messages.reset(msgs);
    t.msgs = msgs;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    foca(tela.data);
    enter(tela.data);
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Instrutor"));
    constexpr int Vezes = 300;
    for (int i = 0; i < Vezes; ++i)
        msgs->answer(Resp::Yes);
    // The last answer ends the loop: 300 times Yes and one No make 301 boxes.
    msgs->answer(Resp::No);
    clica(tela.form->CmdGravar);
    QCOMPARE(msgs->shown.size(), Vezes + 1);
    QCOMPARE(msgs->lastStyle(), 52);
    QCOMPARE(msgs->pilha.size(), Vezes + 1);
    // The first address has to occur 301 times, so each box was shown from the same depth. A retry
    // that called itself would give a different address each time.
    QCOMPARE(msgs->pilha.count(msgs->pilha.first()), Vezes + 1);
    QVERIFY(t.ctx.st.CodInstrutor.isEmpty());
    QCOMPARE(tela.nome->text(), QString("Ana"));
    QVERIFY(tela.nome->hasFocus());
}

// Grava pressed while the name's leave check is still pending (the click came at
// once): the duplicate-name question comes first, then the save.
void TstInstrutor::botoesEsperamAsSaidasPendentes()
{
    TestContext t;
    poe(t, "0003", "Ana Souza");
    Tela tela(t);
    QVERIFY(tela.form);
    // The date goes in before the name, so that the name box is the last one entered and its leave
    // check is the one left pending.
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    comNome(tela, "ana souza");
    t.msgs->answer(Resp::No);
    // Focus and click follow each other with no turn of the event loop between them, so the leave
    // check cannot have run by itself when the click arrives.
    tela.form->CmdGravar->setFocus();
    tela.form->CmdGravar->click();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 292);
    QCOMPARE(instrutor(t, "0004")->text("Nome"), QString("Ana Souza"));
    QCOMPARE(t.ctx.st.CodInstrutor, QString("0004"));
    // Lets the leave check that was pending run its course now. It was already dealt with before
    // the save, so it must not ask a second time.
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 1);
}

// The lookup buttons of the district and the timetable: a pick found fills the box
// and stays in the hand-back variable; nothing found brings the focus back.
void TstInstrutor::botaoDoBairroEDoHorario()
{
    TestContext t;
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}}).ok());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Curitiba"}, {"Descricao", "Batel"}, {"cep", "080.420-000"}}).ok());
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000012"}, {"Nome", "Manhã"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *cidade = caixa(tela.form.get(), "Txtcidade");
    QLineEdit *bairro = caixa(tela.form.get(), "TxtBairro");
    MaskedEdit *cep = tela.mascara("TxtCep");
    foca(cidade);
    digita(cidade, "Curitiba");
    foca(bairro);
    QCOMPARE(cep->texto(), QString("080.000-000"));
    // Spaces on both sides: they are trimmed in the box and also in the variable that is kept.
    QString devolve = " Batel ";
    t.nav->onOpen["PesquisaBairro"] = [&] {
        [&] { QCOMPARE(t.ctx.st.NomeCidade, QString("Curitiba")); }();
        t.ctx.st.NomeBairro = devolve;
        return 1;
    };
    clica(botao(tela.form.get(), "CmdBairro"));
    QCOMPARE(bairro->text(), QString("Batel"));
    QCOMPARE(cep->texto(), QString("080.420-000"));
    QVERIFY(cep->hasFocus());
    // A pick made with the button leaves both variables filled, while Enter in the empty box,
    // tested in bairro, empties them after use.
    QCOMPARE(t.ctx.st.NomeCidade, QString("Curitiba"));
    QCOMPARE(t.ctx.st.NomeBairro, QString("Batel"));
    devolve = "Xaxim";
    clica(botao(tela.form.get(), "CmdBairro"));
    QVERIFY(bairro->hasFocus());
    // Xaxim is not registered, so the earlier district stays in the box and both variables are
    // emptied.
    QCOMPARE(bairro->text(), QString("Batel"));
    QVERIFY(t.ctx.st.NomeCidade.isEmpty() && t.ctx.st.NomeBairro.isEmpty());
    // Enter in the empty city box, the lookup handing nothing back: on to the phone.
    foca(cidade);
    cidade->clear();
    t.nav->onOpen["PesquisaCidade"] = [] { return 0; };
    enter(cidade);
    QVERIFY(tela.mascara("TxtTelefone")->hasFocus());

    QLineEdit *horario = caixa(tela.form.get(), "TxtHorario");
    QString codigo = "000012";
    t.nav->onOpen["PesquisaHorario"] = [&] {
        t.ctx.st.CodHorario = codigo;
        return 1;
    };
    clica(botao(tela.form.get(), "CmdHorario"));
    QCOMPARE(horario->text(), QString("000012"));
    QCOMPARE(rotulo(tela.form.get(), "LblDescHorario")->text(), QString("Manhã"));
    QVERIFY(tela.data->hasFocus());
    QCOMPARE(t.ctx.st.CodHorario, QString("000012"));
    // No timetable has this code, so the variable is emptied and the focus returns to the box.
    codigo = "000099";
    clica(botao(tela.form.get(), "CmdHorario"));
    QVERIFY(horario->hasFocus());
    QVERIFY(t.ctx.st.CodHorario.isEmpty());
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below it
// because the classes with Q_OBJECT are defined in a source file and not in a header.
QTEST_MAIN(TstInstrutor)
#include "tst_instrutor.moc"
