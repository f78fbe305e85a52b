// The destination places: the register's generated code and its description rules,
// the place handed back by its name only when stored or altered, and the lookup's
// lines and hand-back (a typed text as typed).
#include "ChequeFixture.h"
#include "support/FormDriver.h"
#include "finance/cheques/LocalRegras.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;

namespace {

// Exercises the place register and its lookup dialog through keystrokes and clicks, as a user
// would drive them. Each test builds its own TestContext, stores places with poeLocais or poe,
// opens the screen and acts on it. Results are then checked on up to three sides: the form's boxes
// and buttons, the LocalEC row read back by descricaoDe, and ctx.st.CodLocal, which carries a
// description and not a code. Places must be stored before the form opens, because the proposed
// code depends on them, and answers must be queued before the click that raises the message.
const QString kOutroCodigo = "Atenção!!! Você esta tentando gravar o nome de um Local já cadastrado no sistema com "
                             "outro código. VERIFIQUE!!!";

// Derives each description from its code, "001" giving "Local 001", so a test can state the
// expected text from the code alone.
void poeLocais(TestContext &t, const QStringList &codigos)
{
    for (const QString &c : codigos)
        poe(t, "LocalEC", Row{{"codigo", c}, {"descricao", "Local " + c}});
}

// Reads through the register's own key search instead of the form, so it shows what was really
// stored. A missing place gives a null QString, which compares equal to an empty one.
QString descricaoDe(TestContext &t, const QString &codigo)
{
    auto r = kelmo::cheques::locais().buscaChave(t.ctx, codigo);
    return r.value ? r.value->text("descricao") : QString();
}

// Owns the open form and keeps plain pointers to two boxes inside it, valid only while f lives.
// Declare it after the TestContext so that the form is destroyed first. If the form did not open,
// both pointers stay null.
struct Tela {
    explicit Tela(TestContext &t) : f(abreForm<RegisterForm>(t, "FrmLocal"))
    {
        if (f) {
            codigo = caixa(f.get(), "TxtCodigo");
            descricao = caixa(f.get(), "TxtDescricao");
        }
    }
    std::unique_ptr<RegisterForm> f;
    QLineEdit *codigo = nullptr, *descricao = nullptr;
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test of
// its own: it supplies the rows for the slot of the same name, so the two names must stay in step.
class TstLocal : public QObject {
    Q_OBJECT
private slots:
    void carga();
    void primeiroLocal();
    void codigoGeradoNaGravacao();
    void codigoDigitado_data();
    void codigoDigitado();
    void descricaoRepetida();
    void alteracao_data();
    void alteracao();
    void exclusaoDoMaiorCodigo();
    void depoisDe999();
    void gravacaoQueFalhaNaoDevolve();
    void pesquisaDoCadastro();
    void linhasDaPesquisa();
    void devolucaoDaPesquisa_data();
    void devolucaoDaPesquisa();
};

void TstLocal::carga()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.f->windowTitle(), QString("Cadastro de Local de Destino/Origem"));
    // One digit per button: "0000" until a code is confirmed, "1001" for a new place and "0111"
    // for an existing one.
    QCOMPARE(botoes(tela.f.get()), QString("0000"));
    // Three characters fit the codes 001 to 999; forty is also the width of the description column
    // in the lookup's lines.
    QCOMPARE(limiteDigitacao(tela.codigo), 3);
    QCOMPARE(limiteDigitacao(tela.descricao), 40);
    QVERIFY(!t.nav->opened.contains("FrmLocal"));
}

// Follows one place from an empty table to storage: 001 is proposed, Enter prepares the new place,
// and after saving the form is ready for 002.
void TstLocal::primeiroLocal()
{
    TestContext t;
    Tela tela(t);
    QCOMPARE(tela.codigo->text(), QString("001"));
    enter(tela.codigo);
    QCOMPARE(botoes(tela.f.get()), QString("1001"));
    digita(tela.descricao, "banco do brasil");
    // The box capitalises every word while typing, and this form of the text is what gets stored
    // and handed back.
    QCOMPARE(tela.descricao->text(), QString("Banco Do Brasil"));
    clica(tela.f->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(descricaoDe(t, "001"), QString("Banco Do Brasil"));
    QCOMPARE(t.ctx.st.CodLocal, QString("Banco Do Brasil"));
    QCOMPARE(botoes(tela.f.get()), QString("0000"));
    QCOMPARE(tela.codigo->text(), QString("002"));
}

void TstLocal::codigoGeradoNaGravacao()
{
    TestContext t;
    // The gap at 003 is deliberate: the next code is the highest plus one, 004 + 1 = 005, and not
    // the first free one.
    poeLocais(t, {"001", "002", "004"});
    Tela tela(t);
    QCOMPARE(tela.codigo->text(), QString("005"));
    // A free code below the next one prepares a new place, stored under the next code.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "3");
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("003"));
    QCOMPARE(botoes(tela.f.get()), QString("1001"));
    digita(tela.descricao, "Caixa");
    clica(tela.f->CmdGravar);
    QCOMPARE(descricaoDe(t, "005"), QString("Caixa"));
    QCOMPARE(descricaoDe(t, "003"), QString());
}

// With twelve places stored the next code is 013. "9" is padded to 009 and loads that place; "050"
// lies above 013 and is replaced by it; a letter leaves no code, so 013 comes back. The column
// fica holds the code box's text after it loses focus.
void TstLocal::codigoDigitado_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("estados");
    QTest::newRow("9 existente") << "9" << "009" << "Local 009" << "0111";
    QTest::newRow("acima do próximo") << "050" << "013" << "" << "1001";
    QTest::newRow("letra") << "a" << "013" << "" << "1001";
}

void TstLocal::codigoDigitado()
{
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    QFETCH(QString, descricao);
    QFETCH(QString, estados);
    TestContext t;
    QStringList codigos;
    // Padding to three digits gives 001 to 012, the form in which the codes are stored.
    for (int i = 1; i <= 12; ++i)
        codigos << QString("%1").arg(i, 3, 10, QChar('0'));
    poeLocais(t, codigos);
    Tela tela(t);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, digitado);
    // The letter wipes the selected code but is not accepted itself, so the box is empty until
    // focus leaves it.
    if (digitado == "a")
        QCOMPARE(tela.codigo->text(), QString());
    // Leaves the code box by focus instead of Enter; both routes must settle the code.
    foca(tela.descricao);
    QCOMPARE(tela.codigo->text(), fica);
    QCOMPARE(tela.descricao->text(), descricao);
    QCOMPARE(botoes(tela.f.get()), estados);
}

// Text typed as "local 001" still meets the stored "Local 001". After the refusal the table keeps
// its single row, the description is emptied and nothing is handed back.
void TstLocal::descricaoRepetida()
{
    TestContext t;
    poeLocais(t, {"001"});
    Tela tela(t);
    enter(tela.codigo);
    digita(tela.descricao, "local 001");
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), kOutroCodigo);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.db().table("LocalEC").count().value, 1);
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(t.ctx.st.CodLocal, QString());
    QCOMPARE(botoes(tela.f.get()), QString("0000"));
}

// An empty mensagem marks a change that must be accepted. The row "mesmo nome" keeps a place from
// counting as a duplicate of itself.
void TstLocal::alteracao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("devolvido");
    QTest::newRow("nome de outro") << "002" << "Local 001" << kOutroCodigo << "";
    QTest::newRow("mesmo nome") << "002" << "Local 002" << "" << "Local 002";
    QTest::newRow("nome novo") << "002" << "Deposito" << "" << "Deposito";
}

void TstLocal::alteracao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, descricao);
    QFETCH(QString, mensagem);
    QFETCH(QString, devolvido);
    TestContext t;
    poeLocais(t, {"001", "002"});
    Tela tela(t);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, codigo);
    enter(tela.codigo);
    QCOMPARE(botoes(tela.f.get()), QString("0111"));
    tela.descricao->selectAll();
    digita(tela.descricao, descricao);
    // An answer is queued only where a message is due; in the other rows lastText must stay empty.
    if (!mensagem.isEmpty())
        t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), mensagem);
    QCOMPARE(t.ctx.st.CodLocal, devolvido);
    // A refused change leaves 002 as it was, and 001 is never touched.
    QCOMPARE(descricaoDe(t, "002"), mensagem.isEmpty() ? descricao : QString("Local 002"));
    QCOMPARE(descricaoDe(t, "001"), QString("Local 001"));
}

// The next code is worked out from the rows present, so deleting 002 leaves 001 as the highest and
// 002 is proposed and used again.
void TstLocal::exclusaoDoMaiorCodigo()
{
    TestContext t;
    poeLocais(t, {"001", "002"});
    Tela tela(t);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    t.msgs->answer(Resp::Yes);
    clica(tela.f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Deseja excluir o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(descricaoDe(t, "002"), QString());
    QCOMPARE(tela.codigo->text(), QString("002"));
    enter(tela.codigo);
    digita(tela.descricao, "Outro");
    clica(tela.f->CmdGravar);
    QCOMPARE(descricaoDe(t, "002"), QString("Outro"));
}

// Once 999 is taken there is no next code, even with lower ones free: the box opens empty and
// saving is refused with a message, leaving both rows alone.
void TstLocal::depoisDe999()
{
    TestContext t;
    poeLocais(t, {"998", "999"});
    Tela tela(t);
    QCOMPARE(tela.codigo->text(), QString());
    enter(tela.codigo);
    digita(tela.descricao, "Mais Um");
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("Todos os códigos de 001 a 999 já foram usados."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.db().table("LocalEC").count().value, 2);
    QCOMPARE(t.ctx.st.CodLocal, QString());
}

void TstLocal::gravacaoQueFalhaNaoDevolve()
{
    TestContext t;
    // Makes the INSERT itself fail, so the error appears only after the form has accepted the
    // input.
    falhaAo(t, "LocalEC", "INSERT");
    Tela tela(t);
    enter(tela.codigo);
    digita(tela.descricao, "Cofre");
    t.msgs->answer(Resp::No);
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QCOMPARE(t.ctx.st.CodLocal, QString());
    // Unlike a repeated name, a failed write keeps the typed description, and the depth of zero
    // shows that no transaction is left open.
    QCOMPARE(tela.descricao->text(), QString("Cofre"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstLocal::pesquisaDoCadastro()
{
    TestContext t;
    poeLocais(t, {"001", "007"});
    Tela tela(t);
    // Stands in for the lookup dialog: it leaves a name in CodLocal and returns 1 for a choice, or
    // 0 for none.
    t.nav->onOpen["PesquisaLocal"] = [&] {
        t.ctx.st.CodLocal = "local 007";
        return 1;
    };
    clica(botao(tela.f.get(), "CmdPesquisa"));
    // The name handed back finds its code whatever its case, while the description box shows the
    // text as it came.
    QCOMPARE(tela.codigo->text(), QString("007"));
    QCOMPARE(tela.descricao->text(), QString("local 007"));
    QCOMPARE(botoes(tela.f.get()), QString("0111"));
    QVERIFY(tela.descricao->hasFocus());
    // Enter in the empty description opens it too; nothing chosen: to the code box.
    t.nav->onOpen["PesquisaLocal"] = [] { return 0; };
    escreve(tela.descricao, QString());
    foca(tela.descricao);
    enter(tela.descricao);
    QVERIFY(tela.codigo->hasFocus());
    // A typed name with no place: nothing more.
    t.nav->onOpen["PesquisaLocal"] = [&] {
        t.ctx.st.CodLocal = "Nenhum";
        return 1;
    };
    clica(botao(tela.f.get(), "CmdPesquisa"));
    QCOMPARE(tela.descricao->text(), QString("Nenhum"));
    QCOMPARE(botoes(tela.f.get()), QString("0000"));
}

// A line is the description padded to 40, then " - " and the code: "Caixa" takes 5 characters and
// 35 blanks. Reading back keeps at most 40 characters and drops outer blanks, so the code never
// gets into the name.
void TstLocal::linhasDaPesquisa()
{
    QCOMPARE(kelmo::cheques::linhaLocal("Caixa", "007"), QString("Caixa") + QString(35, ' ') + " - 007");
    QCOMPARE(kelmo::cheques::localDaLinha(QString("Caixa") + QString(35, ' ') + " - 007"), QString("Caixa"));
    QCOMPARE(kelmo::cheques::localDaLinha("  Typed  "), QString("Typed"));
    QCOMPARE(kelmo::cheques::localDaLinha(QString(45, 'x')), QString(40, 'x'));
}

void TstLocal::devolucaoDaPesquisa_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("devolvido");
    QTest::newRow("duplo clique") << "duplo" << "Banco";
    QTest::newRow("seleção e Esc") << "esc" << "Caixa";
    QTest::newRow("digitado") << "digitado" << "Em Mãos";
    QTest::newRow("vazio") << "vazio" << "";
}

void TstLocal::devolucaoDaPesquisa()
{
    QFETCH(QString, acao);
    QFETCH(QString, devolvido);
    TestContext t;
    if (acao != "vazio") {
        // Stored in the opposite order to the one expected in the list, where Banco comes first.
        poe(t, "LocalEC", Row{{"codigo", "007"}, {"descricao", "Caixa"}});
        poe(t, "LocalEC", Row{{"codigo", "002"}, {"descricao", "Banco"}});
    }
    auto d = abreForm<LookupDialog>(t, "PesquisaLocal");
    QVERIFY(d);
    ListaLinhas *l = d->lista()->lista();
    if (acao != "vazio") {
        QCOMPARE(l->count(), 2);
        QCOMPARE(l->linha(0), QString("Banco") + QString(35, ' ') + " - 002");
        QCOMPARE(l->linha(1), QString("Caixa") + QString(35, ' ') + " - 007");
    }
    QLineEdit *edicao = d->lista()->edicao();
    if (acao == "duplo") {
        d->lista()->setCurrentIndex(0);
        enter(edicao);
    } else if (acao == "esc") {
        d->lista()->setCurrentIndex(1);
        // Escape also hands back the selected line; it does not discard the choice.
        QTest::keyClick(edicao, Qt::Key_Escape);
    } else if (acao == "digitado") {
        edicao->clear();
        // The leading blanks are typed on purpose: the text comes back as "Em Mãos" without them.
        QTest::keyClicks(edicao, "  Em M");
        digita(edicao, "ãos");
        enter(edicao);
    } else {
        // With no lines and no text, Enter still closes the dialog and hands back an empty name.
        QCOMPARE(l->count(), 0);
        enter(edicao);
    }
    QCOMPARE(t.ctx.st.CodLocal, devolvido);
    QVERIFY(!d->isVisible());
}

// Supplies main with a Qt application, which widgets need. The .moc include below it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstLocal)
#include "tst_local.moc"
