/*
 * Drives the city register and its lookup dialog through real key presses and clicks, then checks
 * the screen, the stored row and the name handed back in t.ctx.st.NomeCidade. A typical test puts
 * rows straight into the tables, opens the form through Tela, types a name and presses Enter to
 * seek it. What the seek finds decides the mode, read from botoes: 1001 for a new name, 0111 for a
 * stored one, 0000 before a seek or after clearing. Answers to messages and lookup handlers must
 * be set before the key or click that needs them, because they are used during that call.
 */
#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::endereco;

namespace {
// Stores a state without going through its register. QVERIFY returns from this helper only, so a
// failed insert is recorded as a failure while the calling test goes on.
void poeEstado(TestContext &t, const QString &uf, const QString &descricao)
{
    QVERIFY(t.db().table("Estado").insert(Row{{"uf", uf}, {"descricao", descricao}}).ok());
}

// Stores a city past the form, so a test can start from data the form itself would not write. The
// CEP is a Value, not a string, so that a null can be stored too.
void poeCidade(TestContext &t, const QString &nome, const QString &uf, const QString &descestado, const Value &cep)
{
    QVERIFY(t.db()
                .table("Cidade")
                .insert(Row{{"municipio", nome}, {"estado", uf}, {"descestado", descestado}, {"cep", cep}})
                .ok());
}

// Reads the row from the table by the name index, so a test sees what was stored and not what the
// screen shows. An empty optional is how the tests tell that a city is absent.
std::optional<Row> cidade(TestContext &t, const QString &nome)
{
    return t.db().table("Cidade").seek("Cidade2", {nome}).value;
}

// Holds the open city form with its boxes looked up once by object name. Declare it after the
// TestContext: locals are destroyed in reverse order, so the form goes before the context it was
// opened with.
struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterForm>(t, "FrmCidade"))
    {
        // When the form does not open, the pointers below stay null. That is why each test checks
        // tela.form before it touches a box.
        if (form) {
            nome = caixa(form.get(), "TxtCidade");
            sigla = caixa(form.get(), "TxtSigla");
            cep = form->findChild<MaskedEdit *>("TxtCep");
            estado = rotulo(form.get(), "LblDescricao");
        }
    }
    // Owns the window. The raw pointers below are its child widgets, valid only as long as this
    // is, and must not be deleted.
    std::unique_ptr<RegisterForm> form;
    QLineEdit *nome = nullptr, *sigla = nullptr;
    MaskedEdit *cep = nullptr;
    QLabel *estado = nullptr;
};
} // namespace

// Qt Test runs each private slot as a test, except the one ending in _data, which supplies rows
// for the slot of the same name. Each test makes its own TestContext, and the row counts checked
// below rely on the table holding only that test's cities.
class TstCidade : public QObject {
    Q_OBJECT
private slots:
    void abreComONomeDaDevolucao();
    void caixaDoNome();
    void nomeNovoENomeGuardado();
    void pesquisaDeCidades();
    void estadoPeloProtocolo();
    void estadoCadastradoNaHora();
    void caixaDoCep();
    void gravaDevolveONome();
    void gravaSemEstado();
    void alteraEExclui();
    void cepGuardadoComoSeMostra();
    void nomeRepetidoNaoEhDevolvido();
    void alteracaoBloqueada();
    void listaDaPesquisa();
    void completaSemDiferencaDeMaiusculasEAcentos();
    void corteNaAlteracaoEExclusao_data();
    void corteNaAlteracaoEExclusao();
};

void TstCidade::abreComONomeDaDevolucao()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    // Must be set before Tela is built, since the form opens in Tela's constructor and takes its
    // first name from here.
    t.ctx.st.NomeCidade = "Santos";
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Cidade"));
    QCOMPARE(tela.nome->text(), QString("Santos"));
    QCOMPARE(limiteDigitacao(tela.nome), 45);
    QCOMPARE(tela.sigla->text(), QString()); // nothing sought
    QCOMPARE(tela.cep->texto(), CepNovo);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    // Opening reads the name without using it up. The lookup started by Enter differs: there the
    // form empties NomeCidade after taking the name.
    QCOMPARE(t.ctx.st.NomeCidade, QString("Santos"));
    // Enter is what seeks. Until then the name in the box is only text and the buttons stay off,
    // even though Santos is stored.
    enter(tela.nome);
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
}

void TstCidade::caixaDoNome()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    // Typed at the end, the text loses its leading blank and gets a capital on each word: " são
    // paulo" becomes "São Paulo".
    digita(tela.nome, " são paulo");
    QCOMPARE(tela.nome->text(), QString("São Paulo"));
    // Position 4 is just after "São ". A letter put in the middle stays as typed, and the text
    // after it is left alone, so a correction does not rewrite the name.
    tela.nome->setCursorPosition(4);
    QTest::keyClicks(tela.nome, "x");
    QCOMPARE(tela.nome->text(), QString("São xPaulo"));
}

void TstCidade::nomeNovoENomeGuardado()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.nome, "Campinas");
    enter(tela.nome);
    // No city has this name, so the form goes to new mode: saving is possible, altering and
    // deleting are not, and the other boxes keep their blank values.
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(tela.estado->text(), QString());
    QCOMPARE(tela.cep->texto(), CepNovo);
    QVERIFY(tela.sigla->hasFocus());

    tela.nome->setFocus();
    // The selection makes the typing replace the old name. Without it the keys would be added to
    // "Campinas" and the seek would look for another city.
    tela.nome->selectAll();
    // Typed in lower case, the name still finds the stored "Santos". This also shows that a form
    // in new mode moves to existing mode on a second seek, without being cleared first.
    QTest::keyClicks(tela.nome, "santos");
    enter(tela.nome);
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(tela.estado->text(), QString("São Paulo"));
    QCOMPARE(tela.cep->texto(), QString("011.000-000"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.sigla->hasFocus());

    // Emptying the name resets the rest and switches everything off.
    tela.nome->setFocus();
    tela.nome->clear();
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(tela.cep->texto(), CepNovo);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstCidade::pesquisaDeCidades()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    Tela tela(t);
    QVERIFY(tela.form);
    // Nothing chosen: the box stays empty and focused.
    enter(tela.nome);
    // Enter in an empty name box opens the lookup instead of seeking. With no handler set for it,
    // nothing is chosen.
    QCOMPARE(t.nav->opened, QStringList{"PesquisaCidade"});
    QCOMPARE(tela.nome->text(), QString());
    QVERIFY(tela.nome->hasFocus());

    // A name typed into the lookup that is not stored: the box takes it, no button changes.
    t.nav->onOpen["PesquisaCidade"] = [&] { t.ctx.st.NomeCidade = "Nenhuma"; return 1; };
    enter(tela.nome);
    QCOMPARE(tela.nome->text(), QString("Nenhuma"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(t.ctx.st.NomeCidade, QString());

    // A stored city from Enter: shown, existing mode; NomeCidade emptied.
    tela.nome->clear();
    t.nav->onOpen["PesquisaCidade"] = [&] { t.ctx.st.NomeCidade = "Santos"; return 1; };
    enter(tela.nome);
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.sigla->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString());

    // From the button: NomeCidade keeps the chosen name.
    clica(botao(tela.form.get(), "CmdPesquisa1"));
    QCOMPARE(tela.nome->text(), QString("Santos"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(t.ctx.st.NomeCidade, QString("Santos"));
}

void TstCidade::estadoPeloProtocolo()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    // The state box needs a name first.
    foca(tela.sigla);
    QVERIFY(tela.nome->hasFocus());
    QTest::keyClicks(tela.nome, "Campinas");
    enter(tela.nome);
    // The state box drops digits and turns letters into capitals: "1" leaves it empty, and "sp"
    // gives "SP".
    QTest::keyClicks(tela.sigla, "1");
    QCOMPARE(tela.sigla->text(), QString());
    QTest::keyClicks(tela.sigla, "sp");
    QCOMPARE(tela.sigla->text(), QString("SP"));
    enter(tela.sigla);
    QCOMPARE(tela.estado->text(), QString("São Paulo"));
    QVERIFY(tela.cep->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());

    // Not registered, No: code and label as they were.
    foca(tela.sigla);
    tela.sigla->selectAll();
    QTest::keyClicks(tela.sigla, "ba");
    // Queued before Enter, because the question is asked and answered inside that key press.
    t.msgs->answer(Resp::No);
    enter(tela.sigla);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este estado não está cadastrado. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(tela.sigla->text(), QString("BA"));
    // After No the label still names the earlier state while the box holds the new code. Only a
    // state that is found, or an emptied box, changes the label.
    QCOMPARE(tela.estado->text(), QString("São Paulo"));
    QVERIFY(t.nav->opened.isEmpty());

    // Enter in the empty state box: the state lookup.
    tela.sigla->clear();
    // The label goes blank as soon as the code is cleared, before any Enter.
    QCOMPARE(tela.estado->text(), QString());
    t.nav->onOpen["PesquisaEstado"] = [&] { t.ctx.st.SiglaEstado = "SP"; return 1; };
    enter(tela.sigla);
    QCOMPARE(t.nav->opened, QStringList{"PesquisaEstado"});
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(tela.estado->text(), QString("São Paulo"));
    QVERIFY(tela.cep->hasFocus());

    // The state lookup button empties the state first.
    t.nav->onOpen["PesquisaEstado"] = [] { return 0; };
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(tela.estado->text(), QString());
    QVERIFY(tela.sigla->hasFocus());
}

void TstCidade::estadoCadastradoNaHora()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.nome, "Salvador");
    enter(tela.nome);
    QTest::keyClicks(tela.sigla, "ba");
    // Yes opens the state register with empty boxes; the state is saved there.
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != "FrmEstado")
            return 0;
        if (!abre(w))
            return -1;
        auto *sigla = caixa(w, "TxtSigla");
        auto *descricao = caixa(w, "TxtDescricao");
        // The code typed in the city form is not carried over, nor is the "antes" left in
        // SiglaEstado, so it has to be typed again here.
        if (!sigla->text().isEmpty() || !descricao->text().isEmpty())
            return -1;
        QTest::keyClicks(sigla, "ba");
        enter(sigla);
        QTest::keyClicks(descricao, "Bahia");
        static_cast<RegisterForm *>(w)->CmdGravar->click();
        return 0;
    };
    // A leftover value from earlier use. It must not reach the register's boxes, and after the
    // save it must have been replaced by the new code.
    t.ctx.st.SiglaEstado = "antes";
    t.msgs->answer(Resp::Yes);
    enter(tela.sigla);
    QCOMPARE(t.nav->opened, QStringList{"FrmEstado"});
    QVERIFY(abre(tela.form.get())); // back from the register
    QCOMPARE(tela.sigla->text(), QString("BA"));
    QCOMPARE(tela.estado->text(), QString("Bahia"));
    // focusWidget gives the box that holds the focus within this window even when the window is
    // not the active one, which hasFocus would require. Another window has just been open, so this
    // is the steadier check.
    QCOMPARE(tela.form->focusWidget(), tela.cep);
    QCOMPARE(t.ctx.st.SiglaEstado, QString("BA"));

    // Closed without a save: the state box comes back empty and focused.
    t.nav->driver = {};
    foca(tela.sigla);
    tela.sigla->selectAll();
    QTest::keyClicks(tela.sigla, "pe");
    t.msgs->answer(Resp::Yes);
    enter(tela.sigla);
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(tela.estado->text(), QString());
    QCOMPARE(tela.form->focusWidget(), tela.sigla);
}

void TstCidade::caixaDoCep()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    Tela tela(t);
    QVERIFY(tela.form);
    digita(tela.nome, "Guarujá");
    enter(tela.nome);
    foca(tela.cep);
    QVERIFY(tela.sigla->hasFocus()); // the CEP box needs a state
    QTest::keyClicks(tela.sigla, "SP");
    foca(tela.cep);
    QVERIFY(tela.cep->hasFocus());
    // The cursor starts after the leading 0, with nothing selected, so typing keeps that digit.
    // The eight digits 11440000 then fill the remaining places and give 011.440-000.
    QCOMPARE(tela.cep->cursorPosition(), 1);
    QVERIFY(!tela.cep->hasSelectedText());
    QTest::keyClicks(tela.cep, "11440000");
    QCOMPARE(tela.cep->texto(), QString("011.440-000"));
    enter(tela.cep);
    // Enter in the CEP box leads to the button that fits the mode: Gravar for a new city, Alterar
    // for a stored one.
    QVERIFY(tela.form->CmdGravar->hasFocus());

    clica(tela.form->CmdLimpar);
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    foca(tela.cep);
    enter(tela.cep);
    QVERIFY(tela.form->CmdAlterar->hasFocus());

    // With Alterar and Limpar off, the focus falls to Fechar. Excluir is still on for a stored
    // city, yet Enter does not lead to it, so one more Enter cannot start a deletion.
    tela.form->CmdAlterar->setEnabled(false);
    tela.form->CmdLimpar->setEnabled(false);
    foca(tela.cep);
    enter(tela.cep);
    QVERIFY(tela.form->CmdFechar->hasFocus());
}

void TstCidade::gravaDevolveONome()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    digita(tela.nome, "Guarujá");
    enter(tela.nome);
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    QTest::keyClicks(tela.cep, "11440000");
    enter(tela.cep);
    clica(tela.form->CmdGravar);
    auto c = cidade(t, "Guarujá");
    QVERIFY(c);
    QCOMPARE(c->text("estado"), QString("SP"));
    QCOMPARE(c->text("descestado"), QString("São Paulo"));
    QCOMPARE(c->text("cep"), QString("011.440-000"));
    // The saved name is handed back to whoever opened the form, while the form clears itself for
    // the next city.
    QCOMPARE(t.ctx.st.NomeCidade, QString("Guarujá"));
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.cep->texto(), CepNovo);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(t.msgs->shown.isEmpty());

    // A state never found: an empty state name, and the untouched CEP as shown.
    QTest::keyClicks(tela.nome, "Bertioga");
    enter(tela.nome);
    // No Enter follows in the state box, so the code is not looked up and no question is asked.
    // The save accepts it as typed.
    QTest::keyClicks(tela.sigla, "xx");
    clica(tela.form->CmdGravar);
    c = cidade(t, "Bertioga");
    QVERIFY(c);
    QCOMPARE(c->text("descestado"), QString());
    QCOMPARE(c->text("cep"), CepNovo);
}

void TstCidade::gravaSemEstado()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    digita(tela.nome, "Guarujá");
    enter(tela.nome);
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo da sigla do estado não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->beeps, 1);
    // The refusal puts the user in the box that has to be filled and keeps the name already typed,
    // so the save can be tried again at once.
    QVERIFY(tela.sigla->hasFocus());
    QVERIFY(!cidade(t, "Guarujá"));
    QCOMPARE(tela.nome->text(), QString("Guarujá"));
}

void TstCidade::alteraEExclui()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    // A district of Santos, there only to show at the end that deleting the city leaves it in
    // place.
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Santos"}, {"Descricao", "Gonzaga"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    foca(tela.cep);
    // Typing from position 1 overwrites the digits already there: 11010000 over 011.000-000 gives
    // 011.010-000.
    tela.cep->setCursorPosition(1);
    QTest::keyClicks(tela.cep, "11010000");
    clica(tela.form->CmdAlterar);
    QCOMPARE(cidade(t, "Santos")->text("cep"), QString("011.010-000"));
    QCOMPARE(t.ctx.st.NomeCidade, QString("Santos"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // A changed name is refused: the name is the key.
    t.ctx.st.NomeCidade.clear();
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    tela.nome->setFocus();
    QTest::keyClicks(tela.nome, "x");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar a cidade e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(t.ctx.st.NomeCidade, QString());
    QCOMPARE(t.db().table("Cidade").count().value, 1);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // Delete: No clears the screen; Yes deletes (districts keep the name).
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdExcluir);
    QVERIFY(cidade(t, "Santos"));
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    tela.nome->setFocus();
    QTest::keyClicks(tela.nome, "x");
    // Two answers, used in order: Yes to the deletion question, then Ok to the refusal. The form
    // asks first and compares the name afterwards, so a single answer would not be enough.
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode modificar o nome da cidade e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QVERIFY(cidade(t, "Santos"));
    // Typed without clearing the box first, as the refused deletion has already emptied the
    // screen.
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QVERIFY(!cidade(t, "Santos"));
    QCOMPARE(t.db().table("Bairro").count().value, 1);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstCidade::cepGuardadoComoSeMostra()
{
    TestContext t;
    poeCidade(t, "Semcep", "SP", "", CepVazio);
    poeCidade(t, "Novo", "SP", "", CepNovo);
    // Stored as bare digits. They are filled with zeros on the left to nine and then punctuated:
    // 11440000 becomes 011440000, shown as 011.440-000.
    poeCidade(t, "Numeros", "SP", "", "11440000");
    poeCidade(t, "Nulo", "SP", "", Value::null());
    Tela tela(t);
    QVERIFY(tela.form);
    // What the box shows for each stored form of the CEP. A null gives a mask with no leading 0,
    // unlike the two blank values, which look the same on screen.
    const struct {
        const char *nome, *cep;
    } casos[] = {{"Semcep", "0__.___-___"}, {"Novo", "0__.___-___"}, {"Numeros", "011.440-000"}, {"Nulo", "___.___-___"}};
    for (const auto &c : casos) {
        tela.nome->setFocus();
        // Clearing the name resets the CEP box, so what is compared comes from this seek and not
        // from the case before.
        tela.nome->clear();
        QTest::keyClicks(tela.nome, c.nome);
        enter(tela.nome);
        QCOMPARE(tela.cep->texto(), QString(c.cep));
    }
    // Seven digits need two zeros: 1234567 becomes 001234567, shown as 001.234-567.
    QCOMPARE(cepParaMostrar(Value("1234567")), QString("001.234-567"));
}

void TstCidade::nomeRepetidoNaoEhDevolvido()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    Tela tela(t);
    QVERIFY(tela.form);
    // New mode on a new name; the name then changed to a stored one before saving.
    QTest::keyClicks(tela.nome, "Campinas");
    enter(tela.nome);
    QTest::keyClicks(tela.sigla, "SP");
    tela.nome->setFocus();
    tela.nome->selectAll();
    // The name is changed without Enter, so no seek is made and the form stays in new mode. The
    // box turns the text into "Santos", and it is the database that refuses the second row.
    QTest::keyClicks(tela.nome, "SANTOS");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::DuplicateKey));
    QCOMPARE(t.db().table("Cidade").count().value, 1);
    // The name is handed back only after a save that worked, so the caller does not receive a city
    // this form did not store.
    QCOMPARE(t.ctx.st.NomeCidade, QString());
    QCOMPARE(tela.nome->text(), QString("Santos"));
    QCOMPARE(tela.sigla->text(), QString("SP"));
    // Still in new mode with all that was typed, so the user can correct the name and save again.
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
}

void TstCidade::alteracaoBloqueada()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.nome, "Santos");
    enter(tela.nome);
    // A second connection to the same database plays another user, who holds the record in an open
    // transaction while the form tries to alter it.
    auto outro = Database::open(t.dbSpec);
    QVERIFY(outro.ok());
    Database &ws2 = *outro.value;
    QVERIFY(ws2.begin().ok());
    // Each engine needs its own way to hold the lock. In SQLite an update that changes nothing
    // takes the write lock on the database; in the other engine FOR UPDATE locks the rows
    // themselves.
    if (ws2.isSQLite())
        QVERIFY(ws2.exec("UPDATE Cidade SET cep = cep").ok());
    else
        QVERIFY(ws2.select("SELECT RegId FROM Cidade FOR UPDATE").ok());
    tela.sigla->setFocus();
    tela.sigla->selectAll();
    QTest::keyClicks(tela.sigla, "RJ");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::RecordLocked));
    QCOMPARE(t.ctx.st.NomeCidade, QString());
    // The box keeps RJ although nothing was stored, so the alteration can be tried again once the
    // record is free.
    QCOMPARE(tela.sigla->text(), QString("RJ"));
    QVERIFY(ws2.rollback().ok());
    QCOMPARE(cidade(t, "Santos")->text("estado"), QString("SP"));
}

void TstCidade::listaDaPesquisa()
{
    TestContext t;
    {
        // With no cities the dialog still opens, with an empty list. The block closes it before
        // the rows are inserted, so the second dialog reads them afresh.
        auto d = abreForm<LookupDialog>(t, "PesquisaCidade");
        QVERIFY(d);
        QCOMPARE(d->lista()->count(), 0);
    }
    poeCidade(t, "Santos", "SP", "", CepNovo);
    poeCidade(t, "Águas De Lindóia", "SP", "", CepNovo);
    poeCidade(t, "Campinas", "SP", "", CepNovo);
    auto d = abreForm<LookupDialog>(t, "PesquisaCidade");
    QVERIFY(d);
    QCOMPARE(d->lista()->objectName(), QString("CmbCidade"));
    ListaLinhas *l = d->lista()->lista();
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->linha(i);
    // Text order, where "Á" sorts with "A". By bytes, "Águas De Lindóia" would come after
    // "Santos".
    QCOMPARE(linhas, (QStringList{"Águas De Lindóia", "Campinas", "Santos"}));
    // Selecting a row is enough to hand the name over; index 1 is Campinas in the order above.
    // Going back with CmdVoltar leaves that choice as it is.
    d->lista()->setCurrentIndex(1);
    QCOMPARE(t.ctx.st.NomeCidade, QString("Campinas"));
    d->CmdVoltar->click();
    QCOMPARE(t.ctx.st.NomeCidade, QString("Campinas"));
}

void TstCidade::completaSemDiferencaDeMaiusculasEAcentos()
{
    TestContext t;
    poeCidade(t, "São Paulo", "SP", "", CepNovo);
    poeCidade(t, "São Pedro", "SP", "", CepNovo);
    poeCidade(t, "Santos", "SP", "", CepNovo);
    poeCidade(t, "Itu", "SP", "", CepNovo);
    poeCidade(t, "Itupeva", "SP", "", CepNovo);
    // Quotes and the wildcards of LIKE inside a name, to show that they are matched as plain text
    // and do not break the search.
    poeCidade(t, "D'Oeste \"Velha\" 50%_!", "SP", "", CepNovo);
    // The first match in name order wins, but a name that begins with the typed letters, accents
    // included, is preferred. So "sa" gives Santos, "sã" gives São Paulo, and "sao", which no name
    // begins with exactly, falls back to São Paulo. A lone "%" finds nothing, because it is not a
    // wildcard here.
    const struct {
        const char *digitado, *cidade;
    } casos[] = {{"s", "Santos"},      {"sa", "Santos"},      {"sã", "São Paulo"},     {"SÃ", "São Paulo"},
                 {"sao", "São Paulo"},  {"SÃO PA", "São Paulo"},
                 {"são pe", "São Pedro"}, {"itu", "Itu"},        {"ITUP", "Itupeva"},
                 {"d'o", "D'Oeste \"Velha\" 50%_!"}, {"d'oeste \"velha\" 50%", "D'Oeste \"Velha\" 50%_!"},
                 {"d'oeste \"velha\" 50%_!", "D'Oeste \"Velha\" 50%_!"}, {"x", ""}, {"%", ""}, {"_", ""},
                 {"it_", ""}, {"!", ""}};
    for (const auto &c : casos) {
        // No match is compared as an empty string, which is how the table above writes it.
        auto r = completaCidade(t.ctx, QString::fromUtf8(c.digitado));
        QCOMPARE(r.value_or(QString()), QString::fromUtf8(c.cidade));
    }
    // The seek for a whole name ignores case as well, so a city typed in capitals is recognised as
    // the stored one.
    QVERIFY(buscaCidade(t.ctx, "SÃO PAULO").value.has_value());
    QVERIFY(buscaCidade(t.ctx, "são paulo").value.has_value());
}

void TstCidade::corteNaAlteracaoEExclusao_data()
{
    linhasDaAlteracaoEExclusao();
}

// An alteration or a deletion of a city cut at its COMMIT is done once, and the next
// city's is never lost. While its outcome is not known the city stays on the held
// screen; once known, the screen is as the form leaves it after that operation: cleared
// when done, the city as tried when not done.
void TstCidade::corteNaAlteracaoEExclusao()
{
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    poeCidade(t, "Santos", "SP", "São Paulo", "011.000-000");
    poeCidade(t, "Campinas", "SP", "São Paulo", "013.000-000");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.form);
    // Brings a city to the screen ready for the operation. For an alteration it also types a CEP
    // that differs from both stored ones, so a changed row can be told from an untouched one. A
    // failed check in here leaves only this lambda.
    const auto traz = [&](const QString &nome) {
        foca(tela.nome);
        tela.nome->selectAll();
        QTest::keyClicks(tela.nome, nome);
        enter(tela.nome);
        QCOMPARE(botoes(tela.form.get()), QString("0111"));
        if (!exclui) {
            foca(tela.cep);
            tela.cep->setCursorPosition(1);
            QTest::keyClicks(tela.cep, "11010000");
        }
    };
    // The lambdas below capture these locals by reference, so they may run only while this
    // function does. Some also call others that are assigned further down, which works because
    // none is run before corteEOutroRegistro.
    CasoDoCorte c;
    c.naTela = [&] {
        return tela.nome->text() == "Santos" && tela.sigla->text() == "SP" && botoes(tela.form.get()) == "0111";
    };
    // The screen once Santos's outcome is known, as the form leaves it after the operation.
    const auto aposA = [&] {
        // The expected screen is chosen by what the database holds now: if the operation was not
        // done, the city must still be there to try again; if it was, the screen must be clear.
        if (!c.linhas().contains("Santos")) {
            QVERIFY2(c.naTela(), qPrintable(tela.nome->text() + ' ' + tela.sigla->text() + ' '
                                            + botoes(tela.form.get()) + '\n' + mensagensDe(t)));
        } else {
            QCOMPARE(tela.nome->text(), QString());
            QCOMPARE(botoes(tela.form.get()), QString("0000"));
        }
    };
    int vezes = 0;
    c.digitaA = [&] { traz("Santos"); };
    c.digitaB = [&] {
        if (Depois(depois) == Depois::OutroPorCima) // after Limpa, the screen is Limpa's
            aposA();
        traz("Campinas");
    };
    c.grava = [&] {
        // The count is read before it grows, so the first save skips the check and a repeat makes
        // it. The two excluded cases have made the same check already, in limpa and in digitaB.
        if (vezes++ > 0 && Depois(depois) != Depois::Limpa && Depois(depois) != Depois::OutroPorCima) {
            // Done again from the screen the one not done left.
            aposA();
        }
        // Put in front of answers already waiting, since the deletion question is the first one
        // asked after the click.
        if (exclui)
            t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(exclui ? tela.form->CmdExcluir : tela.form->CmdAlterar);
    };
    c.limpa = [&] {
        // Checked before the click, because clearing would wipe out the screen that is being
        // judged.
        aposA();
        clica(tela.form->CmdLimpar);
    };
    // The cities the operation shows done on: deleted, or holding the new CEP.
    c.linhas = [&] {
        // Reads through the direct connection, so the answer does not depend on the one being cut.
        QStringList out;
        for (const QString n : {"Santos", "Campinas"}) {
            auto r = direta->table("Cidade").seek("Cidade2", {n});
            // A failed read comes back as its error text in place of names, so it cannot pass for
            // a deleted city and the mismatch shows the cause.
            if (!r.ok())
                return QStringList{r.status.text()};
            if (exclui ? !r.value : (r.value && r.value->text("cep") == "011.010-000"))
                out << n;
        }
        return out;
    };
    c.nomeA = "cidade Santos, SP";
    c.soA = {"Santos"};
    c.soB = {"Campinas"};
    // In the order in which linhas goes through the cities, since string lists compare by
    // position.
    c.ambos = {"Santos", "Campinas"};
    c.tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    // A failed check inside the lambdas or the shared routine returns only from there. Stopping
    // here keeps later failures from hiding the first one.
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen as after it.
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

// Makes a full widget application, which the forms need. The include after it brings in the
// generated code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TstCidade)
#include "tst_cidade.moc"
