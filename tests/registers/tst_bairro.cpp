/*
 * Drives the district register FrmBairro and its lookup PesquisaBairro through simulated keys and
 * clicks, then compares boxes, messages, navigation and stored rows. A test seeds cities and
 * districts straight into the tables, opens the screen and confirms the city before the district,
 * because the district is sought within that city. The form and its lookups exchange names through
 * NomeCidade and NomeBairro in the shared context, so many checks are about who sets, keeps or
 * clears those two. Button states are read as four digits: save first, alter and delete in the
 * middle, clear last. Thus "1001" means a new district, "0111" one that was found, "0001" a city
 * alone and "0000" an empty screen.
 */
#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::endereco;

namespace {
// Writes the row directly, without the city register, so a test can store a CEP in whatever form
// it needs: formatted, as bare digits such as "11000000", or as the untouched mask.
void poeCidade(TestContext &t, const QString &nome, const QString &uf, const Value &cep)
{
    // QVERIFY returns from this helper alone. A failed insert marks the test as failed, but the
    // calling slot carries on with its next line.
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", nome}, {"estado", uf}, {"cep", cep}}).ok());
}

// The state is fixed at SP and the city is not checked against the Cidade table, so a test of the
// lookup list can seed districts without seeding any city.
void poeBairro(TestContext &t, const QString &cidade, const QString &nome, const QString &cep)
{
    QVERIFY(t.db()
                .table("Bairro")
                .insert(Row{{"Cidade", cidade}, {"Descricao", nome}, {"estado", "SP"}, {"cep", cep}})
                .ok());
}

// Flattens each stored district to one string, so that a single comparison covers all four
// columns, as in "Santos/Gonzaga/SP/011.060-000". An empty state leaves two slashes together:
// "Nenhuma/Centro//0__.___-___".
QStringList bairros(TestContext &t)
{
    QStringList out;
    for (const Row &r : t.db().table("Bairro").rows("Bairro2").value)
        out << r.text("Cidade") + "/" + r.text("Descricao") + "/" + r.text("estado") + "/" + r.text("cep");
    return out;
}

// Opens the register and keeps direct pointers to its boxes. If the form fails to open the
// pointers stay null, which is why every test checks tela.form before it touches a box. Declare it
// after the TestContext it is given, so that the form is destroyed first.
struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterForm>(t, "FrmBairro"))
    {
        if (form) {
            cidade = caixa(form.get(), "TxtCidade");
            bairro = caixa(form.get(), "txtBairro");
            cep = form->findChild<MaskedEdit *>("txtCep");
            uf = rotulo(form.get(), "LblUf");
        }
    }
    // Types the city and confirms it with Enter.
    void confirmaCidade(const QString &nome)
    {
        // The focus is set explicitly because an earlier step may have left it in another box, and
        // the form reacts to where the focus is.
        cidade->setFocus();
        digita(cidade, nome);
        enter(cidade);
    }
    // Confirms a city and a district with Enter in each box.
    void acha(const QString &c, const QString &b)
    {
        // The city has to be confirmed first: the district's Enter looks for the pair of city and
        // name. Afterwards the buttons read "0111" if the pair is stored and "1001" if it is not.
        confirmaCidade(c);
        digita(bairro, b);
        enter(bairro);
    }
    // Owns the form. The raw pointers below refer to its child widgets and are valid only while it
    // lives.
    std::unique_ptr<RegisterForm> form;
    QLineEdit *cidade = nullptr, *bairro = nullptr;
    MaskedEdit *cep = nullptr;
    QLabel *uf = nullptr;
};

void backspace(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Backspace);
}
} // namespace

// Every test that touches the screen builds its own TestContext and seeds what it needs, so row
// counts and exact lists can be compared without regard to the order of the slots.
class TstBairro : public QObject {
    Q_OBJECT
private slots:
    void formaECarga();
    void completaACidade();
    void cidadeDigitadaConfirmada();
    void cidadeNaoCadastradaNao();
    void cidadeCadastradaNaHora();
    void pesquisaDeCidadeLigaAlterarSemBairro();
    void gravaEDevolveONome();
    void gravaRecusaParRepetido();
    void trocaONome();
    void alteraRecusaOutraCidade();
    void renomearParaNomeExistenteEhRecusadoPeloIndice();
    void excluiSoOQueFoiAchado();
    void pesquisaDeBairros();
    void nomeComBrancosVoltaPelaPesquisa();
    void listaDaPesquisa();
    void caixaDoCep();
    void corteNaAlteracaoEExclusao_data();
    void corteNaAlteracaoEExclusao();
};

void TstBairro::formaECarga()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "011.000-000");
    // Both names must be in the context before Tela builds the form, since they are read on
    // loading. Santos is registered with a state and a CEP, yet the state label stays empty and
    // the CEP stays at CepNovo: loading copies the names and does no search.
    t.ctx.st.NomeCidade = "Santos";
    t.ctx.st.NomeBairro = "Gonzaga";
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Bairro"));
    QCOMPARE(tela.form->size(), QSize(FormBase::tw(5895), FormBase::tw(3135)));
    QCOMPARE(tela.cidade->text(), QString("Santos"));
    QCOMPARE(tela.bairro->text(), QString("Gonzaga"));
    QCOMPARE(tela.uf->text(), QString()); // nothing sought
    QCOMPARE(tela.cep->texto(), CepNovo);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // Only a district: the district box cannot take the focus until a city is typed,
    // and a click into the city box clears it.
    TestContext t2;
    t2.ctx.st.NomeBairro = "Gonzaga";
    Tela tela2(t2);
    QVERIFY(tela2.form);
    QCOMPARE(tela2.cidade->text(), QString());
    QCOMPARE(tela2.bairro->text(), QString("Gonzaga"));
    // The focus is asked for the district box but ends in the city box, even though the district
    // already has text. The condition is the empty city, not the empty district.
    foca(tela2.bairro);
    QVERIFY(tela2.cidade->hasFocus());
    QTest::mouseClick(tela2.cidade, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(tela2.bairro->text(), QString());
}

void TstBairro::completaACidade()
{
    TestContext t;
    // Without regard to accents both cities begin with "sa", so the third letter is what settles
    // the match: "sao" gives "São Paulo".
    poeCidade(t, "São Paulo", "SP", CepNovo);
    poeCidade(t, "Santos", "SP", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.cidade, "sao");
    QCOMPARE(tela.cidade->text(), QString("São Paulo"));
    QCOMPARE(tela.cidade->selectedText(), QString(" Paulo"));
    // The completed tail is selected, so the next keys replace it. After "sao" the selection is "
    // Paulo"; typing " p" overwrites it, and the new completion leaves only "aulo" selected.
    QTest::keyClicks(tela.cidade, " p");
    QCOMPARE(tela.cidade->text(), QString("São Paulo"));
    QCOMPARE(tela.cidade->selectedText(), QString("aulo"));
    // Backspace removes the completed tail only; a second one a typed letter, and completes again.
    backspace(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString("São P"));
    // With nothing selected this removes the "P", leaving "São " with its blank. That still
    // matches the city, so the tail "Paulo" is filled in and selected again.
    backspace(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString("São Paulo"));
    QCOMPARE(tela.cidade->selectedText(), QString("Paulo"));

    // No city begins with it: only re-cased.
    tela.cidade->clear();
    QTest::keyClicks(tela.cidade, "xique xique");
    QCOMPARE(tela.cidade->text(), QString("Xique Xique"));
    // A typed quote is just a character.
    tela.cidade->clear();
    QTest::keyClicks(tela.cidade, "d'a\"");
    QCOMPARE(tela.cidade->text(), QString("D'a\""));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBairro::cidadeDigitadaConfirmada()
{
    TestContext t;
    // The stored CEP has no leading zero, unlike CepNovo, so the check below can tell the city's
    // own value from the box's default.
    poeCidade(t, "Santos", "SP", "___.___-___");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.confirmaCidade("santos");
    QCOMPARE(tela.cidade->text(), QString("Santos"));
    QCOMPARE(tela.uf->text(), QString("SP"));
    QCOMPARE(tela.cep->texto(), QString("___.___-___")); // typed: the CEP as stored
    QCOMPARE(botoes(tela.form.get()), QString("0001"));
    QVERIFY(tela.bairro->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBairro::cidadeNaoCadastradaNao()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    t.ctx.st.NomeBairro = "x";
    tela.cidade->setFocus();
    // The Cidade table is empty here, so nothing completes the text and Enter has to ask whether
    // to register the city. The answer is queued before Enter because the question is asked while
    // that key is handled.
    QTest::keyClicks(tela.cidade, "Cubatao");
    t.msgs->answer(Resp::No);
    enter(tela.cidade);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(tela.cidade->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
}

void TstBairro::cidadeCadastradaNaHora()
{
    TestContext t;
    QVERIFY(t.db().table("Estado").insert(Row{{"uf", "SP"}, {"descricao", "São Paulo"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    // Starts as "x" so that an empty value afterwards proves two things: the callback ran, and the
    // city box was empty when the register opened.
    QString nomeAoAbrir = "x";
    // Stands in for the user inside the city register: it receives the name and the widget of the
    // form being opened, fills the real form in and saves it before control returns to the
    // district screen.
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != "FrmCidade")
            return 0;
        if (!abre(w))
            return -1;
        QLineEdit *c = caixa(w, "TxtCidade");
        nomeAoAbrir = c->text();
        QTest::keyClicks(c, "Cubatao");
        enter(c);
        QTest::keyClicks(caixa(w, "TxtSigla"), "sp");
        enter(caixa(w, "TxtSigla"));
        // The box keeps a leading zero and the eight digits go after it, so 11500000 becomes
        // "011.500-000".
        QTest::keyClicks(w->findChild<MaskedEdit *>("TxtCep"), "11500000");
        static_cast<RegisterForm *>(w)->CmdGravar->click();
        return 0;
    };
    tela.cidade->setFocus();
    QTest::keyClicks(tela.cidade, "Cubatao");
    t.msgs->answer(Resp::Yes);
    enter(tela.cidade);
    QCOMPARE(t.nav->opened, QStringList{"FrmCidade"});
    QCOMPARE(nomeAoAbrir, QString()); // NomeCidade was cleared before
    // Showing the form again is what makes it take up the city saved by the register. The name is
    // used once: NomeCidade is empty afterwards, so a later activation cannot bring the same city
    // back.
    QVERIFY(abre(tela.form.get())); // back from the register
    QCOMPARE(tela.cidade->text(), QString("Cubatao"));
    QCOMPARE(tela.uf->text(), QString("SP"));
    QCOMPARE(tela.cep->texto(), QString("011.500-000"));
    QCOMPARE(botoes(tela.form.get()), QString("0001"));
    // Compares the form's own focus widget instead of calling hasFocus(), which would also require
    // the window to be the active one.
    QCOMPARE(tela.form->focusWidget(), tela.bairro);
    QCOMPARE(t.ctx.st.NomeCidade, QString());

    // The register closed without a save: the whole screen is cleared.
    t.nav->driver = {};
    // The screen still shows Cubatao with its state, so the checks below prove that the state
    // label and the buttons are emptied too, not just the city that was refused.
    tela.cidade->setFocus();
    tela.cidade->selectAll();
    QTest::keyClicks(tela.cidade, "Outra");
    t.msgs->answer(Resp::Yes);
    enter(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(tela.uf->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstBairro::pesquisaDeCidadeLigaAlterarSemBairro()
{
    TestContext t;
    // Stored as bare digits on purpose: after the lookup the box must show them formatted, as
    // "011.000-000".
    poeCidade(t, "Santos", "SP", "11000000");
    Tela tela(t);
    QVERIFY(tela.form);
    // Enter in the empty city box: the lookup, its choice trimmed.
    t.nav->onOpen["PesquisaCidade"] = [&] { t.ctx.st.NomeCidade = "Santos  "; return 1; };
    // The two ways into the same lookup leave different states. Enter gives "0001" and clears
    // NomeCidade; the button further down gives "0111" and keeps the name in NomeCidade.
    enter(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString("Santos"));
    QCOMPARE(tela.uf->text(), QString("SP"));
    QCOMPARE(botoes(tela.form.get()), QString("0001"));
    QCOMPARE(t.ctx.st.NomeCidade, QString());

    // The city lookup button: alter and delete on before any district is found.
    t.nav->onOpen["PesquisaCidade"] = [&] { t.ctx.st.NomeCidade = "Santos"; return 1; };
    clica(botao(tela.form.get(), "CmdPesquisa1"));
    QCOMPARE(tela.cep->texto(), QString("011.000-000"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.bairro->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString("Santos"));
    QTest::keyClicks(tela.bairro, "Gonzaga");
    // Nothing found yet: nothing to alter or delete, and the screen stays.
    t.msgs->answer(Resp::Ok);
    // The enabled button does not prove that a district was found, so alter and delete each check
    // for one themselves. Both refuse with a message and leave the typed text and the focus in
    // place.
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não há bairro localizado para alterar."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não há bairro localizado para excluir."));
    QCOMPARE(tela.bairro->text(), QString("Gonzaga"));
    QCOMPARE(tela.cidade->text(), QString("Santos"));
    QVERIFY(tela.bairro->hasFocus());
    QVERIFY(bairros(t).isEmpty());
}

void TstBairro::gravaEDevolveONome()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", "011.000-000");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.acha("Santos", "gonzaga");
    QCOMPARE(tela.bairro->text(), QString("Gonzaga"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.cep->hasFocus());
    // The selection starts after the leading zero, so the digits typed next replace the city's CEP
    // and keep that zero: 11060000 gives "011.060-000".
    QCOMPARE(tela.cep->selectedText(), QString("11.000-000"));
    QTest::keyClicks(tela.cep, "11060000");
    // Filled in just before the save so that the empty value checked afterwards shows the save
    // cleared it. NomeBairro goes the other way and returns the stored name to whoever opened the
    // register.
    t.ctx.st.NomeCidade = "Santos";
    enter(tela.cep);
    QVERIFY(tela.form->CmdGravar->hasFocus());
    enter(tela.form->CmdGravar);
    QCOMPARE(bairros(t), QStringList{"Santos/Gonzaga/SP/011.060-000"});
    QCOMPARE(t.ctx.st.NomeBairro, QString("Gonzaga"));
    QCOMPARE(t.ctx.st.NomeCidade, QString());
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // Saved without Enter in the city box: the typed city, an empty state.
    tela.cidade->setFocus();
    QTest::keyClicks(tela.cidade, "Nenhuma");
    tela.bairro->setFocus();
    QTest::keyClicks(tela.bairro, "Centro");
    // A click on a disabled button does nothing, and without Enter in the boxes the save button is
    // still off. Enabling it by hand reaches the save with a city that was never looked up, hence
    // the empty state in the stored row.
    tela.form->CmdGravar->setEnabled(true); // Alt+G
    tela.form->CmdGravar->click();
    // Uses contains() because the Gonzaga row from the first half is still in the table.
    QVERIFY(bairros(t).contains("Nenhuma/Centro//0__.___-___"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBairro::gravaRecusaParRepetido()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    poeCidade(t, "Guarujá", "SP", CepNovo);
    poeBairro(t, "Santos", "Gonzaga", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    tela.confirmaCidade("Santos");
    // Enter is left out on purpose. It would find the stored district and switch to "0111", and
    // the save's own check for a repeated pair would not be reached.
    QTest::keyClicks(tela.bairro, "GONZAGA");
    tela.form->CmdGravar->setEnabled(true);
    t.msgs->answer(Resp::Ok);
    tela.form->CmdGravar->click();
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL!!! Você está tentando gravar um bairro já cadastrado no "
                                         "sistema com a mesma cidade, VERIFIQUE."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(bairros(t).size(), 1);
    QCOMPARE(t.ctx.st.NomeBairro, QString());
    QCOMPARE(tela.cidade->text(), QString());

    // The same name in another city is stored.
    tela.acha("Guarujá", "Gonzaga");
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    clica(tela.form->CmdGravar);
    QCOMPARE(bairros(t).size(), 2);
}

void TstBairro::trocaONome()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    poeBairro(t, "Santos", "Gonzaga", "011.060-000");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.acha("Santos", "gonzaga");
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(tela.cep->texto(), QString("011.060-000"));
    // A name not registered in the city: taken as the new name of the district found.
    tela.bairro->setFocus();
    tela.bairro->selectAll();
    QTest::keyClicks(tela.bairro, "Gonzaguinha");
    // The buttons stay at "0111" instead of turning to "1001" because a district is already held
    // as found. The alteration then updates that row, and the list afterwards has one entry with
    // the new name and the old CEP.
    enter(tela.bairro);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    clica(tela.form->CmdAlterar);
    QCOMPARE(bairros(t), QStringList{"Santos/Gonzaguinha/SP/011.060-000"});
    QCOMPARE(t.ctx.st.NomeBairro, QString("Gonzaguinha"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBairro::alteraRecusaOutraCidade()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    poeBairro(t, "Santos", "Gonzaga", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    tela.acha("Santos", "Gonzaga");
    tela.cidade->setFocus();
    // Moves the cursor to the end without selecting, so the "x" is appended and gives "Santosx".
    // If the text were selected, the key would replace the whole name.
    tela.cidade->end(false);
    QTest::keyClicks(tela.cidade, "x");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(),
             QString("OPERAÇÃO ILEGAL!!! Você não pode alterar o nome da cidade e fazer alteração no registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(bairros(t), QStringList{"Santos/Gonzaga/SP/0__.___-___"});
    QCOMPARE(t.ctx.st.NomeBairro, QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstBairro::renomearParaNomeExistenteEhRecusadoPeloIndice()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    poeBairro(t, "Santos", "Gonzaga", CepNovo);
    poeBairro(t, "Santos", "Boqueirão", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    tela.acha("Santos", "Gonzaga");
    tela.bairro->setFocus();
    tela.bairro->selectAll();
    // No Enter follows, because it would find Boqueirão and make that the current district.
    // Gonzaga stays the row being altered, and the duplicate is caught only when the database
    // refuses the update.
    digita(tela.bairro, "boqueirão");
    t.msgs->answer(Resp::Ok);
    tela.form->CmdAlterar->click();
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::DuplicateKey));
    QCOMPARE(t.ctx.st.NomeBairro, QString());
    // Unlike the refused change of city, which empties the screen, a duplicate name leaves
    // everything in place so that the user can correct it and try again.
    QCOMPARE(tela.bairro->text(), QString("Boqueirão"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(bairros(t).size(), 2);
}

void TstBairro::excluiSoOQueFoiAchado()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    poeBairro(t, "Santos", "Gonzaga", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    // No: the screen is cleared, the district stays.
    tela.acha("Santos", "Gonzaga");
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdExcluir);
    QCOMPARE(bairros(t).size(), 1);
    QCOMPARE(tela.cidade->text(), QString());
    // A box changed after the find: refused.
    tela.acha("Santos", "Gonzaga");
    tela.bairro->setFocus();
    QTest::keyClicks(tela.bairro, "x");
    // Two answers are needed because the confirmation is asked before the boxes are compared with
    // the district found: Yes to the deletion, then Ok to the refusal.
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode alterar a cidade ou o bairro e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QCOMPARE(bairros(t).size(), 1);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    // The boxes as found: deleted; NomeCidade cleared, NomeBairro untouched.
    tela.acha("Santos", "gonzaga");
    // Both variables get a value beforehand, so that clearing one and leaving the other alone can
    // be told apart from never having been set.
    t.ctx.st.NomeCidade = "Santos";
    t.ctx.st.NomeBairro = "antes";
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QVERIFY(bairros(t).isEmpty());
    QCOMPARE(t.ctx.st.NomeCidade, QString());
    QCOMPARE(t.ctx.st.NomeBairro, QString("antes"));
}

void TstBairro::pesquisaDeBairros()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    poeBairro(t, "Santos", "Gonzaga", "011.060-000");
    Tela tela(t);
    QVERIFY(tela.form);
    // The button with an empty city box opens nothing.
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.form->mensagem()->text(), QString("Primeiro selecione uma cidade!"));
    QVERIFY(tela.cidade->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());

    QString cidadeFiltrada;
    // Copies NomeCidade while the lookup is open, because the form clears it again once Enter's
    // lookup returns. A return of 1 means a line was chosen, 0 that none was.
    t.nav->onOpen["PesquisaBairro"] = [&] {
        cidadeFiltrada = t.ctx.st.NomeCidade;
        t.ctx.st.NomeBairro = "Gonzaga";
        return 1;
    };
    tela.confirmaCidade("Santos");
    // Enter in the empty district box: the city box is the filter.
    enter(tela.bairro);
    QCOMPARE(cidadeFiltrada, QString("Santos"));
    QCOMPARE(tela.bairro->text(), QString("Gonzaga"));
    QCOMPARE(tela.cep->texto(), QString("011.060-000"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.cep->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString());

    // The button keeps both variables; a name not registered gives a new district.
    t.nav->onOpen["PesquisaBairro"] = [&] { t.ctx.st.NomeBairro = "Embaré"; return 1; };
    // Gonzaga is on screen as found, yet a name brought by the lookup that is not registered
    // starts a new district with "1001". Typing such a name and pressing Enter would instead
    // rename the district found.
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.bairro->text(), QString("Embaré"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(t.ctx.st.NomeCidade, QString("Santos"));
    QCOMPARE(t.ctx.st.NomeBairro, QString("Embaré"));

    // Nothing chosen from the button: empty mode, focus to the district box.
    t.nav->onOpen["PesquisaBairro"] = [] { return 0; };
    // The earlier choice left "Embaré" in NomeBairro and this callback writes nothing. The empty
    // box shows that the form does not take the old value for a new choice.
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.bairro->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(tela.bairro->hasFocus());
}

void TstBairro::nomeComBrancosVoltaPelaPesquisa()
{
    // A district typed with blanks after its name is stored as its lookup shows it,
    // so that the lookup's line brings it back to the register.
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    // The box keeps the blanks as typed; they are dropped only when the district is stored, so the
    // row and NomeBairro both read "Centro".
    tela.acha("Santos", "centro  ");
    QCOMPARE(tela.bairro->text(), QString("Centro  "));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    enter(tela.cep);
    enter(tela.form->CmdGravar);
    QCOMPARE(bairros(t), QStringList{"Santos/Centro/SP/0__.___-___"});
    QCOMPARE(t.ctx.st.NomeBairro, QString("Centro"));

    // The same name typed again, blanks and all, is the district stored.
    tela.acha("Santos", "Centro ");
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    clica(tela.form->CmdLimpar);

    // Drives the real lookup window instead of only setting NomeBairro, because the point is
    // whether the name read back from a list line finds the stored row.
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *d = qobject_cast<LookupDialog *>(w);
        if (nome != "PesquisaBairro" || !d || !abre(d))
            return 0;
        ListaLinhas *l = d->lista()->lista();
        l->completa();
        // One district is stored, so one line is expected. With any other count nothing is chosen,
        // and the comparison with "Centro" after the click fails.
        if (l->count() != 1)
            return 0;
        const QPoint p = l->retanguloDaLinha(0).center();
        // The point is in viewport coordinates, so the events go to the list's viewport. The
        // double click accepts the line, and the dialog's result is handed back to the form.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
        return d->result();
    };
    tela.confirmaCidade("Santos");
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.bairro->text(), QString("Centro"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBairro::listaDaPesquisa()
{
    TestContext t;
    poeBairro(t, "Santos", "Gonzaga", "011.060-000");
    // Written in capitals while the filter is "santos", to show that the city is matched without
    // regard to case. The Guarujá row must stay out of the list.
    poeBairro(t, "SANTOS", "Boqueirão", "011.050-000");
    poeBairro(t, "Santos", "Um Nome De Bairro Com Trinta L", "011.000-000");
    poeBairro(t, "Guarujá", "Centro", "011.400-000");
    t.ctx.st.NomeCidade = "santos";
    auto d = abreForm<LookupDialog>(t, "PesquisaBairro");
    QVERIFY(d);
    QCOMPARE(d->size(), QSize(FormBase::tw(5895), FormBase::tw(4230)));
    ListaLinhas *l = d->lista()->lista();
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->linha(i);
    // Names are padded to 30 characters before " - " and the CEP, so the CEPs line up. The third
    // name is exactly 30 characters long and gets no padding. The lines come in order of name, not
    // of insertion.
    QCOMPARE(linhas, (QStringList{"Boqueirão                      - 011.050-000",
                                  "Gonzaga                        - 011.060-000",
                                  "Um Nome De Bairro Com Trinta L - 011.000-000"}));
    // Moving through the list writes NomeBairro at once, before anything is confirmed. Ctrl+End
    // and Ctrl+Home do the same for the last and first lines; Enter then only closes the window.
    d->lista()->setCurrentIndex(0);
    QCOMPARE(t.ctx.st.NomeBairro, QString("Boqueirão"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(t.ctx.st.NomeBairro, QString("Um Nome De Bairro Com Trinta L"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(t.ctx.st.NomeBairro, QString("Boqueirão"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Return);
    QVERIFY(!d->isVisible());

    // A city without districts: an empty list.
    t.ctx.st.NomeCidade = "Bertioga";
    t.ctx.st.NomeBairro.clear();
    auto d2 = abreForm<LookupDialog>(t, "PesquisaBairro");
    QVERIFY(d2);
    QCOMPARE(d2->lista()->count(), 0);
    // With no lines there is no last one to go to, so the key must leave NomeBairro empty.
    QTest::keyClick(d2->lista()->edicao(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(t.ctx.st.NomeBairro, QString());
}

void TstBairro::caixaDoCep()
{
    TestContext t;
    poeCidade(t, "Santos", "SP", CepNovo);
    Tela tela(t);
    QVERIFY(tela.form);
    tela.confirmaCidade("Santos");
    foca(tela.cep);
    QVERIFY(tela.bairro->hasFocus()); // the CEP box needs a district
    // Text in the district box is enough to let the focus into the CEP box; Enter is not needed.
    // Since nothing was sought, the buttons stay at "0001", which the last check relies on.
    QTest::keyClicks(tela.bairro, "Centro");
    foca(tela.cep);
    QVERIFY(tela.cep->hasFocus());
    // The selection begins at position 1, so typing replaces the mask "__.___-___" and leaves the
    // leading zero of CepNovo where it is.
    QCOMPARE(tela.cep->selectionStart(), 1);
    QCOMPARE(tela.cep->selectedText(), QString("__.___-___"));
    // Neither Grava nor Altera on: the clear button.
    enter(tela.cep);
    QVERIFY(tela.form->CmdLimpar->hasFocus());
}

// Qt Test pairs this with the slot of the same name without "_data" and runs that slot once per
// row. The rows have to supply the columns exclui, feita and depois fetched there.
void TstBairro::corteNaAlteracaoEExclusao_data()
{
    linhasDaAlteracaoEExclusao();
}

// An alteration or a deletion of a district cut at its COMMIT is done once, and the
// next district's is never lost: the earlier one is named (district and city) as done
// or not, then the district on screen is altered or deleted. Until it is known, the
// district stays on the screen.
void TstBairro::corteNaAlteracaoEExclusao()
{
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    poeCidade(t, "Santos", "SP", "011.000-000");
    poeBairro(t, "Santos", "Gonzaga", "011.060-000");
    poeBairro(t, "Santos", "Boqueirão", "011.050-000");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    // Puts the form's connection behind the relay, which can cut it at the COMMIT, and opens a
    // second, direct connection for reading what the server really holds.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.form);
    const QString cepNovo = "011.099-000";
    // The district brought up by its city and name; for the alteration, a new CEP typed.
    const auto traz = [&](const QString &nome) {
        // The city is confirmed only when it is not already on screen, so the helper works both on
        // an empty screen and on one that still shows the previous district.
        if (tela.cidade->text() != "Santos")
            tela.confirmaCidade("Santos");
        foca(tela.bairro);
        tela.bairro->selectAll();
        digita(tela.bairro, nome);
        enter(tela.bairro);
        QCOMPARE(botoes(tela.form.get()), QString("0111"));
        if (!exclui) {
            foca(tela.cep);
            // The cursor goes after the leading zero, so that the eight digits fill the rest:
            // 11099000 gives "011.099-000".
            tela.cep->setCursorPosition(1);
            QTest::keyClicks(tela.cep, "11099000");
            QCOMPARE(tela.cep->texto(), cepNovo);
        }
    };
    CasoDoCorte c;
    c.digitaA = [&] { traz("Gonzaga"); };
    c.digitaB = [&] { traz("Boqueirão"); };
    c.grava = [&] {
        // Only a deletion asks for confirmation. Its Yes goes in front of any answers already
        // queued, which belong to messages that come later.
        if (exclui)
            t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(exclui ? tela.form->CmdExcluir : tela.form->CmdAlterar);
    };
    c.limpa = [&] { clica(tela.form->CmdLimpar); };
    // The districts the operation shows done on: deleted, or holding the new CEP.
    c.linhas = [&] {
        QStringList out;
        for (const QString n : {"Gonzaga", "Boqueirão"}) {
            // Reads through the direct connection, so a cut in the relay cannot affect the result.
            // A failed read returns its error text as the only entry, which matches no expected
            // list and shows up in the comparison.
            auto r = direta->table("Bairro").seek("Bairro2", {"Santos", n});
            if (!r.ok())
                return QStringList{r.status.text()};
            // Done means something different for each operation: for a deletion the row is gone,
            // for an alteration it exists and holds the new CEP.
            if (exclui ? !r.value : (r.value && r.value->text("cep") == cepNovo))
                out << n;
        }
        return out;
    };
    c.nomeA = "bairro Gonzaga, Santos";
    c.soA = {"Gonzaga"};
    c.soB = {"Boqueirão"};
    c.ambos = {"Gonzaga", "Boqueirão"};
    c.tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao;
    // Tells whether Gonzaga is still on screen in full. After a cut deletion the CEP is the stored
    // "011.060-000"; after a cut alteration it is the one typed, so the user's input has not been
    // lost.
    c.naTela = [&] {
        return tela.cidade->text() == "Santos" && tela.bairro->text() == "Gonzaga" && tela.uf->text() == "SP"
               && tela.cep->texto() == (exclui ? QString("011.060-000") : cepNovo)
               && botoes(tela.form.get()) == "0111";
    };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    // A failed check inside the shared scenario returns only from that function, so the slot has
    // to stop here itself before it compares a screen left in an unknown state.
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen as after it.
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(tela.bairro->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

QTEST_MAIN(TstBairro)
#include "tst_bairro.moc"
