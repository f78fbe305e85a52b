// The company register driven as a user would: the code box and its proposals,
// the save under a fresh code with the hand-back and its failures, the legal-name
// rules, alteration and deletion, the CNPJ question, the typing rules, the city and
// district type-ahead with both Backspace rules and hostile text, the bank, agency
// and account boxes with their leave refusals and their registers on the spot, and
// the company lookup.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterFormA.h"
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QString kLimpa = QStringLiteral("0000"), kNovo = QStringLiteral("1001"), kGuardada = QStringLiteral("0111");

void poe(TestContext &t, const QString &codigo, const QString &nome, const QString &fantasia = QString(),
         const Row &mais = {})
{
    Row r = mais;
    r.set("Codigo", codigo);
    r.set("Empresa", nome);
    r.set("abreviacao", fantasia.isEmpty() ? nome.left(25) : fantasia);
    QVERIFY(t.db().table("Empresa").insert(r).ok());
}

std::optional<Row> empresa(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Empresa").seek("Empresa1", {codigo});
    return r.ok() ? r.value : std::nullopt;
}

int quantas(TestContext &t)
{
    return int(t.db().table("Empresa").count().value);
}

using Semeia = void (*)(TestContext &);

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmEmpresa")) { liga(); }
    // The screen over a context stored with `semeia` first, a new company typed on it.
    Tela(TestContext &t, Semeia semeia, const QString &razao = "Academia Nova", const QString &fant = "Nova")
        : form(((semeia ? semeia(t) : void()), abreForm<RegisterFormA>(t, "FrmEmpresa")))
    {
        liga();
        if (form)
            nova(razao, fant);
    }
    void liga()
    {
        if (!form)
            return;
        codigo = form->chave();
        nome = form->descricao();
        fantasia = c("TxtFantasia");
        cidade = c("Txtcidade");
        bairro = c("TxtBairro");
        banco = c("TxtBanco");
        agencia = c("TxtAgencia");
        conta = c("TxtConta");
        cep = m("txtCep");
    }
    QLineEdit *c(const char *n) const { return caixa(form.get(), n); }
    MaskedEdit *m(const char *n) const { return form->findChild<MaskedEdit *>(QString::fromLatin1(n)); }
    QLabel *l(const char *n) const { return rotulo(form.get(), n); }
    QToolButton *b(const char *n) const { return botao(form.get(), n); }
    // A new company: the code proposed, the legal name and the trade name typed.
    void nova(const QString &razao, const QString &fant)
    {
        foca(codigo);
        enter(codigo);
        digita(nome, razao);
        enter(nome);
        digita(fantasia, fant);
    }
    // A stored company shown through its code.
    void mostra(const QString &cod)
    {
        foca(codigo);
        codigo->setText(cod);
        enter(codigo);
    }
    // A box typed into and confirmed with Enter.
    static void confirma(QLineEdit *box, const QString &texto)
    {
        foca(box);
        digita(box, texto);
        enter(box);
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *codigo = nullptr, *nome = nullptr, *fantasia = nullptr;
    QLineEdit *cidade = nullptr, *bairro = nullptr, *banco = nullptr, *agencia = nullptr, *conta = nullptr;
    MaskedEdit *cep = nullptr;
};

// Every insert into Empresa fails with an error the system's messages do not know;
// on PostgreSQL, with `umaVez`, only the first one.
void falhaAoInserir(TestContext &t, bool umaVez = false)
{
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY(q.exec("CREATE SEQUENCE falha_seq"));
        const QString cond = umaVez ? "nextval('falha_seq') = 1" : "true";
        QVERIFY2(q.exec("CREATE FUNCTION falha_empresa() RETURNS trigger AS $$ BEGIN IF " + cond
                        + " THEN RAISE EXCEPTION 'disco cheio'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON Empresa FOR EACH ROW EXECUTE FUNCTION falha_empresa()"),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON Empresa BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"),
                 qPrintable(q.lastError().text()));
    }
}

// A value not registered typed into a box and confirmed: the question (style 36);
// No empties the box and keeps the focus in it.
void recusaCadastrar(TestContext &t, QLineEdit *box, const QString &digitado, const QString &pergunta)
{
    digita(box, digitado);
    t.msgs->answer(Resp::No);
    enter(box);
    QCOMPARE(t.msgs->lastText(), pergunta);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(box->text().isEmpty());
    QVERIFY(box->hasFocus());
}

void cidades(TestContext &t)
{
    for (const auto &c : {std::tuple{"Campinas", "SP", "013.000-000"}, std::tuple{"Curitiba", "PR", "080.000-000"},
                          std::tuple{"Campo", "MS", "___.___-___"}, std::tuple{"Campo Grande", "MS", "079.000-000"},
                          std::tuple{"Olho D'Água", "PB", "058.000-000"}})
        QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", std::get<0>(c)}, {"estado", std::get<1>(c)},
                                                  {"cep", std::get<2>(c)}}).ok());
    for (const auto &b : {std::tuple{"Campinas", "Centro", "013.010-000"}, std::tuple{"Campinas", "Cambuí", "013.020-000"},
                          std::tuple{"Curitiba", "Batel", "080.420-000"}, std::tuple{"Campo", "Centro", "___.___-___"},
                          std::tuple{"Campo", "Centro Cívico", "079.100-000"}})
        QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", std::get<0>(b)}, {"Descricao", std::get<1>(b)},
                                                  {"cep", std::get<2>(b)}}).ok());
}

void bancos(TestContext &t)
{
    QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "007"}, {"nome", "Banco Sete"}, {"abreviacao", "SETE"}}).ok());
    QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "237"}, {"nome", "Banco Dois"}, {"abreviacao", "DOIS"}}).ok());
    QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "007"}, {"agencia", "0123"}, {"nome", "Centro"}}).ok());
    QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "237"}, {"agencia", "0999"}, {"nome", "Outra"}}).ok());
    QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "007"}, {"agencia", "0456"}, {"nome", "Bairro"}}).ok());
    QVERIFY(t.db().table("ContaCorrente").insert(
        Row{{"codigo", "007"}, {"agencia", "0123"}, {"conta", "1111-1"}, {"correntista", "Academia Forte"}}).ok());
    QVERIFY(t.db().table("ContaCorrente").insert(
        Row{{"codigo", "007"}, {"agencia", "0456"}, {"conta", "2222-2"}, {"correntista", "Outra Agência"}}).ok());
}

} // namespace

class TstEmpresa : public QObject {
    Q_OBJECT
private slots:
    void telaAoAbrir();
    void caixaDoCodigo_data();
    void caixaDoCodigo();
    void gravaTudoEDevolveOCodigoGravado();
    void codigoTomadoAntesDaGravacao();
    void falhaDeGravacaoNaoDevolve();
    void codigosEsgotados();
    void nomeDeOutraEmpresa();
    void camposVazios_data();
    void camposVazios();
    void altera();
    void alteracaoBloqueadaMantemATela();
    void exclui();
    void razaoSocial();
    void cnpjAoSair_data();
    void cnpjAoSair();
    void digitacao();
    void cidadeCompleta();
    void textoHostilNaoCompleta();
    void bairroCompleta();
    void mostrarNaoCompleta();
    void cidadeEBairroComEnter();
    void banco();
    void recusasAoSair_data();
    void recusasAoSair();
    void agenciaCadastradaNaHora();
    void contaPesquisadaECadastradaNaHora();
    void pesquisaEmpresa();
    void parametrosRecebemEmpresaNova();
};

void TstEmpresa::telaAoAbrir()
{
    TestContext t;
    poe(t, "001", "Academia Forte Ltda");
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Empresas"));
    QCOMPARE(tela.codigo->text(), QString("002"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(botoes(tela.form.get()), kLimpa);
    QCOMPARE(tela.m("TxtCnpj")->texto(), QString("__.___.___/____-__"));
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QCOMPARE(tela.m("TxtTelefone")->texto(), QString("(__)____-____"));
    QCOMPARE(tela.m("TxtFax")->texto(), QString("(__)____-____")); // the fax with its area code
    // The record buttons in one column at the right, in their order.
    const auto *f = tela.form.get();
    int y = -1;
    for (QToolButton *b : {f->CmdGravar, f->CmdAlterar, f->CmdExcluir, f->CmdLimpar, f->CmdFechar}) {
        QCOMPARE(b->x(), f->CmdGravar->x());
        QVERIFY(b->y() > y);
        y = b->y();
    }
    QVERIFY(f->CmdGravar->x() > tela.c("TxtEndereco")->geometry().right());
    // Entry order: the fax, the bank, its button, the agency.
    QCOMPARE(tela.m("TxtFax")->nextInFocusChain(), static_cast<QWidget *>(tela.banco));
    QCOMPARE(tela.banco->nextInFocusChain(), static_cast<QWidget *>(tela.b("CmdPesquisa3")));
    QCOMPARE(tela.b("CmdPesquisa5")->nextInFocusChain(), static_cast<QWidget *>(f->CmdGravar));
    // The legal name first, then the trade name, then the rest.
    foca(tela.fantasia);
    QVERIFY(tela.nome->hasFocus());
    digita(tela.nome, "Academia Leve");
    for (const char *n : {"TxtCnpj", "Txtcidade", "TxtBanco", "TxtConta"}) {
        foca(tela.form->findChild<QWidget *>(n));
        QVERIFY2(tela.fantasia->hasFocus(), n);
    }
    // Left empty under a legal name, the trade name stays marked.
    foca(tela.nome);
    QCOMPARE(tela.fantasia->palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 128));
    foca(tela.fantasia);
    digita(tela.fantasia, "Leve");
    foca(tela.bairro);
    QVERIFY(tela.cidade->hasFocus());
    foca(tela.conta);
    QVERIFY(tela.agencia->hasFocus() || tela.banco->hasFocus());
    QCOMPARE(tela.fantasia->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstEmpresa::caixaDoCodigo_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("comEnter");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("modo");
    // Stored: 001, 002, 003, 005; next 006.
    QTest::newRow("Enter no vazio") << "" << true << "006" << "" << kNovo;
    QTest::newRow("saindo vazio") << "" << false << "006" << "" << kNovo;
    QTest::newRow("um buraco") << "4" << false << "004" << "" << kNovo;
    QTest::newRow("acima da proposta") << "9" << false << "006" << "" << kNovo;
    QTest::newRow("guardado, Enter") << "2" << true << "002" << "Academia Dois" << kGuardada;
    QTest::newRow("guardado, saindo") << "5" << false << "005" << "Academia Cinco" << kGuardada;
    QTest::newRow("uma letra") << "a" << false << "006" << "" << kNovo;
}

void TstEmpresa::caixaDoCodigo()
{
    QFETCH(QString, digitado);
    QFETCH(bool, comEnter);
    QFETCH(QString, fica);
    QFETCH(QString, nome);
    QFETCH(QString, modo);
    TestContext t;
    poe(t, "001", "Academia Um");
    poe(t, "002", "Academia Dois");
    poe(t, "003", "Academia Tres");
    poe(t, "005", "Academia Cinco");
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("006"));
    tela.codigo->clear();
    digita(tela.codigo, digitado);
    if (digitado == "a")
        QVERIFY(tela.codigo->text().isEmpty());
    if (comEnter)
        enter(tela.codigo);
    else
        foca(tela.nome);
    QCOMPARE(tela.codigo->text(), fica);
    QCOMPARE(tela.nome->text(), nome);
    QCOMPARE(botoes(tela.form.get()), modo);
    QVERIFY(tela.nome->hasFocus());
    // Entering the code box again empties the screen and proposes the next code.
    foca(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("006"));
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(botoes(tela.form.get()), kLimpa);
}

void TstEmpresa::gravaTudoEDevolveOCodigoGravado()
{
    TestContext t;
    bancos(t);
    cidades(t);
    for (const char *c : {"001", "002", "003", "004", "005"})
        poe(t, c, QString("Academia %1").arg(c));
    Tela tela(t);
    QVERIFY(tela.form);
    // A code above the proposal is typed; the company is stored under a fresh one.
    tela.codigo->clear();
    digita(tela.codigo, "9");
    enter(tela.codigo);
    digita(tela.nome, "academia nova ltda");
    QCOMPARE(tela.nome->text(), QString("Academia Nova Ltda"));
    enter(tela.nome);
    QVERIFY(tela.fantasia->hasFocus());
    digita(tela.fantasia, "nova");
    enter(tela.fantasia);
    QVERIFY(tela.m("TxtCnpj")->hasFocus());
    tela.m("TxtCnpj")->setTexto("11.222.333/0001-81");
    enter(tela.m("TxtCnpj"));
    QVERIFY(tela.c("TxtInscricao")->hasFocus());
    digita(tela.c("TxtInscricao"), "isento");
    enter(tela.c("TxtInscricao"));
    digita(tela.c("TxtEndereco"), "rua das flores, 10");
    enter(tela.c("TxtEndereco"));
    QVERIFY(tela.cidade->hasFocus());
    digita(tela.cidade, "Campinas");
    enter(tela.cidade);
    QVERIFY(tela.bairro->hasFocus());
    digita(tela.bairro, "Cambuí");
    enter(tela.bairro);
    QVERIFY(tela.cep->hasFocus());
    QCOMPARE(tela.cep->texto(), QString("013.020-000"));
    enter(tela.cep);
    QVERIFY(tela.m("TxtTelefone")->hasFocus());
    tela.m("TxtTelefone")->setTexto("(19)3232-4545");
    enter(tela.m("TxtTelefone"));
    QVERIFY(tela.m("TxtFax")->hasFocus());
    enter(tela.m("TxtFax"));
    QVERIFY(tela.banco->hasFocus());
    digita(tela.banco, "7");
    enter(tela.banco);
    digita(tela.agencia, "0123");
    enter(tela.agencia);
    digita(tela.conta, "1111-1");
    enter(tela.conta);
    QVERIFY(tela.form->CmdGravar->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("006"));
    clica(tela.form->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.ctx.st.CodEmpresa, QString("006"));
    auto e = empresa(t, "006");
    QVERIFY(e);
    const QStringList esperado{"006", "Academia Nova Ltda", "Nova", "Rua Das Flores, 10", "Cambuí", "Campinas",
                               "SP", "013.020-000", "11.222.333/0001-81", "ISENTO", "(19)3232-4545", "(__)____-____",
                               "007", "SETE", "0123", "Centro", "1111-1", "Academia Forte"};
    const QStringList colunas{"Codigo", "Empresa", "abreviacao", "endereco", "bairro", "cidade",
                              "uf", "cep", "cgc", "inscricao", "telefone", "fax",
                              "banco", "descbanco", "agencia", "descagencia", "conta", "descconta"};
    for (int i = 0; i < colunas.size(); ++i)
        QCOMPARE(e->text(colunas[i]), esperado[i]);
    // The screen starts again with the next code.
    QCOMPARE(tela.codigo->text(), QString("007"));
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QCOMPARE(botoes(tela.form.get()), kLimpa);
    // Shown again, every box as stored.
    tela.mostra("6");
    QCOMPARE(tela.nome->text(), QString("Academia Nova Ltda"));
    QCOMPARE(tela.m("TxtCnpj")->texto(), QString("11.222.333/0001-81"));
    QCOMPARE(tela.l("LblEstado")->text(), QString("SP"));
    QCOMPARE(tela.l("LblDescConta")->text(), QString("Academia Forte"));
    QCOMPARE(t.ctx.st.Carregando, 0);
}

void TstEmpresa::codigoTomadoAntesDaGravacao()
{
    TestContext t;
    poe(t, "001", "Academia Um");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.nova("Academia Nova", "Nova");
    QCOMPARE(tela.codigo->text(), QString("002"));
    // Another workstation stores 002 meanwhile.
    auto outra = Database::open(t.dbSpec);
    QVERIFY(outra.ok());
    QVERIFY(outra.value->table("Empresa").insert(Row{{"Codigo", "002"}, {"Empresa", "Da Outra"}, {"abreviacao", "O"}}).ok());
    clica(tela.form->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.ctx.st.CodEmpresa, QString("003"));
    QCOMPARE(empresa(t, "003")->text("Empresa"), QString("Academia Nova"));
    QCOMPARE(empresa(t, "002")->text("Empresa"), QString("Da Outra"));
}

void TstEmpresa::falhaDeGravacaoNaoDevolve()
{
    {
        TestContext t;
        falhaAoInserir(t);
        Tela tela(t);
        QVERIFY(tela.form);
        t.ctx.st.CodEmpresa = "x";
        tela.nova("Academia Nova", "Nova");
        t.ctx.st.CodEmpresa.clear();
        // Yes tries again (and fails again); No gives up: nothing stored, nothing back.
        respostas(t, {Resp::Yes, Resp::No});
        clica(tela.form->CmdGravar);
        QCOMPARE(t.msgs->shown.size(), 2);
        for (const auto &s : std::as_const(t.msgs->shown)) {
            QCOMPARE(s.style, 20);
            QVERIFY(s.text.startsWith("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'"));
            QVERIFY(s.text.contains("disco cheio"));
            QVERIFY(s.text.endsWith("'\r\nDeseja tentar a gravação novamento?"));
        }
        QCOMPARE(quantas(t), 0);
        QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
        // What was typed stays on the screen.
        QCOMPARE(tela.nome->text(), QString("Academia Nova"));
        QCOMPARE(t.db().transactionDepth(), 0);
    }
    if (!onPostgres())
        return;
    // Stored on the retry: the code stored comes back.
    TestContext t;
    falhaAoInserir(t, true);
    Tela tela(t);
    QVERIFY(tela.form);
    tela.nova("Academia Nova", "Nova");
    respostas(t, {Resp::Yes});
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.ctx.st.CodEmpresa, QString("001"));
    QCOMPARE(empresa(t, "001")->text("Empresa"), QString("Academia Nova"));
}

void TstEmpresa::codigosEsgotados()
{
    TestContext t;
    poe(t, "999", "A Última");
    Tela tela(t);
    QVERIFY(tela.form);
    QVERIFY(tela.codigo->text().isEmpty());
    enter(tela.codigo);
    QCOMPARE(botoes(tela.form.get()), kNovo);
    digita(tela.nome, "Academia Nova");
    foca(tela.fantasia);
    digita(tela.fantasia, "Nova");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(t.msgs->lastText().contains("001 a 999"));
    QCOMPARE(quantas(t), 1);
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
}

void TstEmpresa::nomeDeOutraEmpresa()
{
    TestContext t;
    poe(t, "001", "Academia Forte Ltda");
    Tela tela(t);
    QVERIFY(tela.form);
    // Typed with a code, a stored name switches to that company: here it is written
    // as the program writes it, as a lookup would leave it, without Enter.
    foca(tela.codigo);
    enter(tela.codigo);
    tela.nome->setText("Academia Forte Ltda");
    foca(tela.fantasia);
    digita(tela.fantasia, "Outra");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você esta tentando gravar o nome de um empresa já cadastrado no "
                                         "sistema com outro código. VERIFIQUE!!!"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(quantas(t), 1);
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(tela.codigo->text(), QString("002"));
    QCOMPARE(botoes(tela.form.get()), kLimpa);
}

void TstEmpresa::camposVazios_data()
{
    QTest::addColumn<bool>("grava");
    QTest::addColumn<QString>("vazio");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("foco");
    for (bool g : {true, false}) {
        const char *op = g ? "grava" : "altera";
        QTest::addRow("%s sem código", op) << g << "TxtCodigo" << "O campo do código do empresa não deve ficar vazio."
                                          << "TxtCodigo";
        QTest::addRow("%s sem razão social", op)
            << g << "TxtEmpresa" << "O campo referente a razão social da empresa não deve ficar vazio."
            << "TxtEmpresa";
        QTest::addRow("%s sem fantasia", op)
            << g << "TxtFantasia" << "O campo referente a fantasia da empresa não deve ficar vazio." << "TxtFantasia";
    }
}

void TstEmpresa::camposVazios()
{
    QFETCH(bool, grava);
    QFETCH(QString, vazio);
    QFETCH(QString, texto);
    QFETCH(QString, foco);
    TestContext t;
    poe(t, "001", "Academia Um", "Um");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    QCOMPARE(botoes(tela.form.get()), kGuardada);
    // The box emptied as the program writes it (erasing the legal name would clear the form).
    foca(tela.c("TxtInscricao"));
    escreve(tela.c(vazio.toLatin1().constData()), QString());
    confereCampoVazio(t, tela.form.get(), grava, texto, foco.toLatin1().constData());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(empresa(t, "001")->text("Empresa"), QString("Academia Um"));
    QCOMPARE(quantas(t), 1);
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
}

void TstEmpresa::altera()
{
    TestContext t;
    poe(t, "001", "Academia Um");
    poe(t, "002", "Academia Dois");
    Tela tela(t);
    QVERIFY(tela.form);
    // A new legal name for the company shown: stored under its code.
    tela.mostra("1");
    tela.nome->selectAll();
    digita(tela.nome, "Academia Primeira");
    clica(tela.form->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(empresa(t, "001")->text("Empresa"), QString("Academia Primeira"));
    QCOMPARE(t.ctx.st.CodEmpresa, QString("001"));
    QCOMPARE(botoes(tela.form.get()), kLimpa);
    QCOMPARE(tela.codigo->text(), QString("003"));
    // The legal name of another company: refused, the screen cleared.
    t.ctx.st.CodEmpresa.clear();
    tela.mostra("1");
    tela.nome->selectAll();
    digita(tela.nome, "Academia Dois");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Você esta tentando gravar o nome de um empresa"));
    QCOMPARE(empresa(t, "001")->text("Empresa"), QString("Academia Primeira"));
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
    QVERIFY(tela.nome->text().isEmpty());
    // A code no longer stored.
    tela.mostra("2");
    QVERIFY(t.db().exec("DELETE FROM Empresa WHERE Codigo = '002'").ok());
    tela.nome->selectAll();
    digita(tela.nome, "Academia Segunda");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
    QCOMPARE(quantas(t), 1);
}

void TstEmpresa::alteracaoBloqueadaMantemATela()
{
    TestContext t;
    poe(t, "001", "Academia Um");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    tela.fantasia->selectAll();
    digita(tela.fantasia, "Outra");
    auto outro = Database::open(t.dbSpec);
    QVERIFY(outro.ok());
    Database &ws2 = *outro.value;
    QVERIFY(ws2.begin().ok());
    if (ws2.isSQLite())
        QVERIFY(ws2.exec("UPDATE Empresa SET Empresa = Empresa WHERE Codigo = ?", {"001"}).ok());
    else
        QVERIFY(ws2.select("SELECT RegId FROM Empresa WHERE Codigo = ? FOR UPDATE", {"001"}).ok());
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este registro está bloqueado por outro usuário, tente executar "
                                         "esta operação novamente."));
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
    QCOMPARE(tela.fantasia->text(), QString("Outra"));
    QCOMPARE(botoes(tela.form.get()), kGuardada);
    QVERIFY(ws2.rollback().ok());
    clica(tela.form->CmdAlterar);
    QCOMPARE(empresa(t, "001")->text("abreviacao"), QString("Outra"));
    QCOMPARE(t.ctx.st.CodEmpresa, QString("001"));
}

void TstEmpresa::exclui()
{
    TestContext t;
    poe(t, "001", "Academia Um");
    QVERIFY(t.db().table("Parametros").insert(Row{{"Titulo", "Academia"}, {"EmpresaPadrao", "001"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(quantas(t), 1);
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(botoes(tela.form.get()), kLimpa);
    // The default company goes all the same; the parameters keep its code.
    tela.mostra("1");
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QCOMPARE(quantas(t), 0);
    QCOMPARE(t.db().selectOne("SELECT EmpresaPadrao FROM Parametros").value->text("EmpresaPadrao"), QString("001"));
    QCOMPARE(tela.codigo->text(), QString("001"));
}

void TstEmpresa::razaoSocial()
{
    TestContext t;
    poe(t, "001", "Academia Um", "Um");
    poe(t, "002", "Academia Dois", "Dois");
    Tela tela(t);
    QVERIFY(tela.form);
    // A stored legal name with Enter shows that company with its own code.
    foca(tela.codigo);
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("003"));
    digita(tela.nome, "academia dois");
    enter(tela.nome);
    QCOMPARE(tela.codigo->text(), QString("002"));
    QCOMPARE(tela.fantasia->text(), QString("Dois"));
    QCOMPARE(botoes(tela.form.get()), kGuardada);
    QVERIFY(tela.fantasia->hasFocus());
    // Erasing the legal name clears the form and proposes the next code.
    foca(tela.nome);
    tela.nome->end(false);
    for (int i = 0; i < 13; ++i)
        QTest::keyClick(tela.nome, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("003"));
    QVERIFY(tela.fantasia->text().isEmpty());
    QCOMPARE(botoes(tela.form.get()), kLimpa);
    // Enter on the empty legal name: the lookup, closed without a choice.
    foca(tela.nome);
    t.nav->onOpen["PesquisaEmpresa"] = [] { return 0; };
    enter(tela.nome);
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("003"));
    // A company chosen: shown, on to the trade name; CodEmpresa keeps it.
    foca(tela.nome);
    t.nav->onOpen["PesquisaEmpresa"] = [&] {
        [&] { QVERIFY(t.ctx.st.CodEmpresa.isEmpty()); }();
        t.ctx.st.CodEmpresa = "001";
        return 1;
    };
    enter(tela.nome);
    QCOMPARE(tela.nome->text(), QString("Academia Um"));
    QCOMPARE(tela.codigo->text(), QString("001"));
    QVERIFY(tela.fantasia->hasFocus());
    QCOMPARE(botoes(tela.form.get()), kGuardada);
    QCOMPARE(t.ctx.st.CodEmpresa, QString("001"));
    // A new legal name with the code box empty is refused.
    foca(tela.nome);
    escreve(tela.codigo, QString());
    tela.nome->selectAll();
    digita(tela.nome, "Academia Nova");
    t.msgs->answer(Resp::Ok);
    enter(tela.nome);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher o codigo do empresa de um registro novo."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(tela.codigo->hasFocus());
    QVERIFY(tela.nome->text().isEmpty());
    // The lookup button: shown, the focus on the legal name.
    t.nav->onOpen["PesquisaEmpresa"] = [&] {
        t.ctx.st.CodEmpresa = "002";
        return 1;
    };
    clica(tela.form->CmdPesquisa);
    QCOMPARE(tela.nome->text(), QString("Academia Dois"));
    QVERIFY(tela.nome->hasFocus());
    QCOMPARE(botoes(tela.form.get()), kGuardada);
    // Proper case while typed at the end; an edit inside keeps its letters.
    tela.nome->selectAll();
    digita(tela.nome, "nova academia");
    QCOMPARE(tela.nome->text(), QString("Nova Academia"));
    tela.nome->setCursorPosition(4);
    digita(tela.nome, "x");
    QCOMPARE(tela.nome->text(), QString("Novax Academia"));
}

void TstEmpresa::cnpjAoSair_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<int>("resposta"); // 0: no question
    QTest::addColumn<QString>("fica");
    QTest::addColumn<QString>("foco");
    QTest::newRow("vazio") << "" << 0 << "__.___.___/____-__" << "TxtEndereco";
    QTest::newRow("válido") << "11.222.333/0001-81" << 0 << "11.222.333/0001-81" << "TxtEndereco";
    QTest::newRow("dígito errado, não") << "11.222.333/0001-82" << int(Resp::No) << "__.___.___/____-__" << "TxtCnpj";
    QTest::newRow("dígito errado, sim") << "11.222.333/0001-82" << int(Resp::Yes) << "11.222.333/0001-82"
                                        << "TxtInscricao";
    QTest::newRow("dígitos iguais") << "00.000.000/0000-00" << int(Resp::Yes) << "00.000.000/0000-00"
                                    << "TxtInscricao";
    QTest::newRow("em parte") << "11.222.333/0" << int(Resp::No) << "__.___.___/____-__" << "TxtCnpj";
}

void TstEmpresa::cnpjAoSair()
{
    QFETCH(QString, cnpj);
    QFETCH(int, resposta);
    QFETCH(QString, fica);
    QFETCH(QString, foco);
    TestContext t;
    Tela tela(t, nullptr);
    QVERIFY(tela.form);
    MaskedEdit *box = tela.m("TxtCnpj");
    foca(box);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(box->cursorPosition(), 0);
    QVERIFY(!box->hasSelectedText());
    if (!cnpj.isEmpty())
        box->setTexto(cnpj);
    if (resposta)
        t.msgs->answer(resposta);
    foca(tela.c("TxtEndereco"));
    if (resposta) {
        QCOMPARE(t.msgs->lastText(),
                 QString("( Cgc Informado não está Correto ) Você deseja gravar o Cgc mesmo assim?"));
        QCOMPARE(t.msgs->lastStyle(), 68);
        QCOMPARE(t.msgs->beeps, 1);
    } else {
        QVERIFY(t.msgs->shown.isEmpty());
    }
    QCOMPARE(box->texto(), fica);
    QVERIFY(tela.form->findChild<QWidget *>(foco)->hasFocus());
    if (resposta == Resp::Yes) {
        // The question comes back every time the box is left.
        foca(box);
        t.msgs->answer(Resp::Yes);
        foca(tela.c("TxtEndereco"));
        QCOMPARE(t.msgs->shown.size(), 2);
    }
}

void TstEmpresa::digitacao()
{
    TestContext t;
    Tela tela(t, nullptr, "Academia Nova", "nova fit");
    QVERIFY(tela.form);
    QCOMPARE(tela.fantasia->text(), QString("Nova Fit"));
    // The registration in capitals, no blank at the start.
    QLineEdit *insc = tela.c("TxtInscricao");
    foca(insc);
    digita(insc, " 12ab-x");
    QCOMPARE(insc->text(), QString("12AB-X"));
    // Phone: the caret after the parenthesis, then past the closing one onto the
    // number's first digit place.
    MaskedEdit *fone = tela.m("TxtTelefone");
    foca(fone);
    QCoreApplication::processEvents();
    QCOMPARE(fone->cursorPosition(), 1);
    digita(fone, "41");
    QCOMPARE(fone->cursorPosition(), 4);
    digita(fone, "32221100");
    QCOMPARE(fone->texto(), QString("(41)3222-1100"));
    // Fax: the caret on its first digit place, the area code's as in the phone.
    MaskedEdit *fax = tela.m("TxtFax");
    foca(fax);
    QCoreApplication::processEvents();
    QCOMPARE(fax->cursorPosition(), 1);
    QVERIFY(!fax->hasSelectedText());
    digita(fax, "4132221101");
    QCOMPARE(fax->texto(), QString("(41)3222-1101"));
    foca(tela.cidade);
    digita(tela.cidade, "Xique");
    foca(tela.cep);
    QCoreApplication::processEvents();
    QCOMPARE(tela.cep->cursorPosition(), 1);
    QVERIFY(!tela.cep->hasSelectedText());
}

void TstEmpresa::cidadeCompleta()
{
    TestContext t;
    Tela tela(t, cidades);
    QVERIFY(tela.form);
    foca(tela.cidade);
    digita(tela.cidade, "cam");
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    QCOMPARE(tela.cidade->selectedText(), QString("pinas"));
    digita(tela.cidade, "p");
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    QCOMPARE(tela.cidade->selectedText(), QString("inas"));
    // Backspace removes the completion and does not bring it back; nor does a second one.
    QTest::keyClick(tela.cidade, Qt::Key_Backspace);
    QCOMPARE(tela.cidade->text(), QString("Camp"));
    QTest::keyClick(tela.cidade, Qt::Key_Backspace);
    QCOMPARE(tela.cidade->text(), QString("Cam"));
    QVERIFY(!tela.cidade->hasSelectedText());
    // The next ordinary key completes again.
    digita(tela.cidade, "p");
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    // No city begins with it: proper case at the end.
    tela.cidade->clear();
    digita(tela.cidade, "rio verde");
    QCOMPARE(tela.cidade->text(), QString("Rio Verde"));
    QCOMPARE(tela.cidade->cursorPosition(), 9);
    // A quote is just a character.
    tela.cidade->clear();
    digita(tela.cidade, "olho d'");
    QCOMPARE(tela.cidade->text(), QString("Olho D'água"));
    // Emptying the city resets the CEP and the state.
    tela.cidade->clear();
    digita(tela.cidade, "Campinas");
    enter(tela.cidade);
    QCOMPARE(tela.l("LblEstado")->text(), QString("SP"));
    clicaNaCaixa(tela.cidade);
    QVERIFY(tela.cidade->text().isEmpty());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QVERIFY(tela.l("LblEstado")->text().isEmpty());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstEmpresa::textoHostilNaoCompleta()
{
    TestContext t;
    Tela tela(t, cidades);
    QVERIFY(tela.form);
    const char *hostis[] = {"%", "c%", "c_mp", "_", "\\", "\"", "c\" or \"1\"=\"1", "'; drop table Cidade; --"};
    for (const char *h : hostis) {
        foca(tela.cidade);
        tela.cidade->clear();
        digita(tela.cidade, QString::fromUtf8(h));
        QVERIFY2(!tela.cidade->hasSelectedText(), h);
        QVERIFY2(!tela.cidade->text().startsWith("Camp"), h);
    }
    // The district within a hostile city, and hostile districts within a city.
    for (const char *h : hostis) {
        foca(tela.cidade);
        tela.cidade->clear();
        digita(tela.cidade, "Campinas");
        foca(tela.bairro);
        tela.bairro->clear();
        digita(tela.bairro, QString::fromUtf8(h));
        QVERIFY2(!tela.bairro->hasSelectedText(), h);
    }
    foca(tela.cidade);
    tela.cidade->clear();
    digita(tela.cidade, "%");
    foca(tela.bairro);
    digita(tela.bairro, "c");
    QVERIFY(!tela.bairro->hasSelectedText());
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.db().table("Cidade").count().value, 5);
}

void TstEmpresa::bairroCompleta()
{
    TestContext t;
    Tela tela(t, cidades);
    QVERIFY(tela.form);
    Tela::confirma(tela.cidade, "Campinas");
    QVERIFY(tela.bairro->hasFocus());
    digita(tela.bairro, "cen");
    QCOMPARE(tela.bairro->text(), QString("Centro"));
    QCOMPARE(tela.bairro->selectedText(), QString("tro"));
    // The first Backspace removes the completion; the second deletes a character
    // and completes again.
    QTest::keyClick(tela.bairro, Qt::Key_Backspace);
    QCOMPARE(tela.bairro->text(), QString("Cen"));
    QVERIFY(!tela.bairro->hasSelectedText());
    QTest::keyClick(tela.bairro, Qt::Key_Backspace);
    QCOMPARE(tela.bairro->text(), QString("Centro"));
    QCOMPARE(tela.bairro->selectedText(), QString("ntro"));
    // A district of another city is not offered.
    tela.bairro->clear();
    digita(tela.bairro, "bat");
    QCOMPARE(tela.bairro->text(), QString("Bat"));
}

void TstEmpresa::mostrarNaoCompleta()
{
    TestContext t;
    cidades(t);
    poe(t, "001", "Academia Um", "Um",
        Row{{"cidade", "campo"}, {"bairro", "centro"}, {"uf", "MS"}, {"cep", "079.999-999"}});
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    QCOMPARE(tela.cidade->text(), QString("campo"));
    QCOMPARE(tela.bairro->text(), QString("centro"));
    QCOMPARE(tela.l("LblEstado")->text(), QString("MS"));
    QCOMPARE(tela.cep->texto(), QString("079.999-999"));
    // Altered without touching them, they are stored as they were.
    clica(tela.form->CmdAlterar);
    QCOMPARE(empresa(t, "001")->text("cidade"), QString("campo"));
    QCOMPARE(empresa(t, "001")->text("bairro"), QString("centro"));
}

void TstEmpresa::cidadeEBairroComEnter()
{
    TestContext t;
    Tela tela(t, cidades);
    QVERIFY(tela.form);
    // A city without a CEP leaves the box as it was.
    foca(tela.cidade);
    digita(tela.cidade, "Campo");
    QTest::keyClick(tela.cidade, Qt::Key_Delete);
    QCOMPARE(tela.cidade->text(), QString("Campo"));
    enter(tela.cidade);
    QCOMPARE(tela.l("LblEstado")->text(), QString("MS"));
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QVERIFY(tela.bairro->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString("Campo"));
    // A city not registered: No empties it.
    foca(tela.cidade);
    tela.cidade->clear();
    recusaCadastrar(t, tela.cidade, "Xique", "Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?");
    QCOMPARE(t.msgs->beeps, 1);
    // Yes: the city register opens on the name typed.
    digita(tela.cidade, "Xique");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmCidade"] = [&] {
        [&] { QCOMPARE(t.ctx.st.NomeCidade, QString("Xique")); }();
        t.ctx.st.NomeCidade = "Curitiba";
        return 1;
    };
    enter(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString("Curitiba"));
    QCOMPARE(tela.cep->texto(), QString("080.000-000"));
    QVERIFY(tela.bairro->hasFocus());
    // Enter on the empty city with nothing chosen: on to the phone.
    foca(tela.cidade);
    tela.cidade->clear();
    t.nav->onOpen["PesquisaCidade"] = [] { return 0; };
    enter(tela.cidade);
    QVERIFY(tela.m("TxtTelefone")->hasFocus());
    // District: a district of another city is not found; No empties it.
    Tela::confirma(tela.cidade, "Curitiba");
    recusaCadastrar(t, tela.bairro, "Centro", "Atenção!!! Este bairro não está cadastro. Deseja cadastrar?");
    // The district lookup of the city: its CEP, on to the CEP box.
    t.nav->onOpen["PesquisaBairro"] = [&] {
        [&] { QCOMPARE(t.ctx.st.NomeCidade, QString("Curitiba")); }();
        t.ctx.st.NomeBairro = "Batel";
        return 1;
    };
    enter(tela.bairro);
    QCOMPARE(tela.bairro->text(), QString("Batel"));
    QCOMPARE(tela.cep->texto(), QString("080.420-000"));
    QVERIFY(tela.cep->hasFocus());
    // The district register: opened on the district and the city typed.
    foca(tela.bairro);
    tela.bairro->clear();
    digita(tela.bairro, "Novo");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmBairro"] = [&] {
        [&] {
            QCOMPARE(t.ctx.st.NomeBairro, QString("Novo"));
            QCOMPARE(t.ctx.st.NomeCidade, QString("Curitiba"));
        }();
        t.ctx.st.NomeBairro = "";
        return 0;
    };
    enter(tela.bairro);
    QVERIFY(tela.bairro->text().isEmpty());
    QVERIFY(tela.bairro->hasFocus());
    // The district with no city: the city first; leaving either unregistered says nothing.
    foca(tela.cidade);
    tela.cidade->clear();
    foca(tela.bairro);
    QVERIFY(tela.cidade->hasFocus());
    digita(tela.cidade, "Nenhuma");
    foca(tela.m("TxtTelefone"));
    QCOMPARE(tela.cidade->text(), QString("Nenhuma"));
}

void TstEmpresa::banco()
{
    TestContext t;
    Tela tela(t, bancos);
    QVERIFY(tela.form);
    Tela::confirma(tela.banco, "7");
    QCOMPARE(tela.banco->text(), QString("007"));
    QCOMPARE(tela.l("LblDescBanco")->text(), QString("SETE"));
    QCOMPARE(t.ctx.st.CodBanco, QString("007"));
    QVERIFY(tela.agencia->hasFocus());
    digita(tela.agencia, "0123");
    enter(tela.agencia);
    QCOMPARE(tela.l("LblDescAgencia")->text(), QString("Centro"));
    QVERIFY(tela.conta->hasFocus());
    digita(tela.conta, "1111-1");
    enter(tela.conta);
    QCOMPARE(tela.l("LblDescConta")->text(), QString("Academia Forte"));
    QCOMPARE(t.ctx.st.CodConta, QString("1111-1"));
    // A letter in the bank box empties it, the agency and the account.
    foca(tela.banco);
    tela.banco->end(false);
    QTest::keyClick(tela.banco, Qt::Key_Backspace);
    QCOMPARE(tela.agencia->text(), QString("0123"));
    digita(tela.banco, "x");
    QVERIFY(tela.banco->text().isEmpty());
    QVERIFY(tela.agencia->text().isEmpty() && tela.conta->text().isEmpty());
    QVERIFY(tela.l("LblDescBanco")->text().isEmpty() && tela.l("LblDescConta")->text().isEmpty());
    // A bank not registered: No empties the box.
    recusaCadastrar(t, tela.banco, "1", "Atenção!!! Este banco não está cadastro. Deseja cadastrar?");
    // Yes: the bank register, what it hands back is sought.
    digita(tela.banco, "1");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmBanco"] = [&] {
        [&] { QVERIFY(t.ctx.st.CodBanco.isEmpty()); }();
        t.ctx.st.CodBanco = "237";
        return 1;
    };
    enter(tela.banco);
    QCOMPARE(tela.banco->text(), QString("237"));
    QCOMPARE(tela.l("LblDescBanco")->text(), QString("DOIS"));
    QVERIFY(tela.agencia->hasFocus());
    // Enter on the empty bank, nothing chosen: on to Grava.
    foca(tela.banco);
    clicaNaCaixa(tela.banco);
    QVERIFY(tela.banco->text().isEmpty());
    t.nav->onOpen["PesquisaBanco"] = [] { return 0; };
    enter(tela.banco);
    QVERIFY(tela.form->CmdGravar->hasFocus());
    // The bank button: the lookup's bank, on to the agency.
    t.nav->onOpen["PesquisaBanco"] = [&] {
        t.ctx.st.CodBanco = "007";
        return 1;
    };
    clica(tela.b("CmdPesquisa3"));
    QCOMPARE(tela.banco->text(), QString("007"));
    QVERIFY(tela.agencia->hasFocus());
    // A click in the agency box empties it and the account.
    digita(tela.agencia, "0123");
    enter(tela.agencia);
    digita(tela.conta, "1111-1");
    clicaNaCaixa(tela.agencia);
    QVERIFY(tela.agencia->text().isEmpty() && tela.conta->text().isEmpty());
    QVERIFY(tela.l("LblDescAgencia")->text().isEmpty());
    // The lookup buttons without a trade name only go to the trade name.
    tela.fantasia->clear();
    t.nav->opened.clear();
    for (const char *b : {"CmdPesquisa1", "CmdPesquisa2", "CmdPesquisa3", "CmdPesquisa4", "CmdPesquisa5"}) {
        clica(tela.b(b));
        QVERIFY2(tela.fantasia->hasFocus(), b);
    }
    QVERIFY(t.nav->opened.isEmpty());
}

void TstEmpresa::recusasAoSair_data()
{
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("texto");
    QTest::newRow("banco") << "" << "" << "TxtBanco"
                           << "Atenção!!! O banco que você informou não está cadastrado, VERIFIQUE.";
    QTest::newRow("agência de outro banco")
        << "0999" << "" << "TxtAgencia"
        << "Atenção!!! A agência que você informou não está cadastrada ou não está relacionada a este banco, "
           "VERIFIQUE.";
    QTest::newRow("conta de outra agência")
        << "0123" << "2222-2" << "TxtConta"
        << "Atenção!!! A conta que você informou não está cadastra ou não está relacionada a esta agência, "
           "VERIFIQUE.";
}

void TstEmpresa::recusasAoSair()
{
    QFETCH(QString, agencia);
    QFETCH(QString, conta);
    QFETCH(QString, caixa);
    QFETCH(QString, texto);
    TestContext t;
    Tela tela(t, bancos);
    QVERIFY(tela.form);
    foca(tela.banco);
    if (caixa == "TxtBanco") {
        digita(tela.banco, "5");
    } else {
        digita(tela.banco, "7");
        foca(tela.agencia);
        digita(tela.agencia, agencia);
        if (!conta.isEmpty()) {
            foca(tela.conta);
            digita(tela.conta, conta);
        }
    }
    QLineEdit *box = tela.c(caixa.toLatin1().constData());
    QVERIFY(box->hasFocus());
    t.msgs->answer(Resp::Ok);
    foca(tela.m("TxtFax"));
    QCOMPARE(t.msgs->lastText(), texto);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(box->text().isEmpty());
    QVERIFY(box->hasFocus());
    // An empty box may be left.
    foca(tela.m("TxtFax"));
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstEmpresa::agenciaCadastradaNaHora()
{
    TestContext t;
    Tela tela(t, bancos);
    QVERIFY(tela.form);
    Tela::confirma(tela.banco, "7");
    // Registered only under another bank: the question.
    digita(tela.agencia, "0999");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmAgencia"] = [&] {
        [&] {
            QCOMPARE(t.ctx.st.CodBanco, QString("007"));
            QVERIFY(t.ctx.st.CodAgencia.isEmpty());
        }();
        [&] { QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "007"}, {"agencia", "0999"}, {"nome", "Nova"}}).ok()); }();
        t.ctx.st.CodAgencia = "0999";
        return 1;
    };
    enter(tela.agencia);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta agência não está cadastra. Deseja cadastrar?"));
    QCOMPARE(tela.agencia->text(), QString("0999"));
    QCOMPARE(tela.l("LblDescAgencia")->text(), QString("Nova"));
    QVERIFY(tela.conta->hasFocus());
    QVERIFY(t.ctx.st.CodBanco.isEmpty());
    // The agency lookup of the bank, closed without a choice: the focus stays.
    foca(tela.agencia);
    clicaNaCaixa(tela.agencia);
    t.nav->onOpen["PesquisaAgencia"] = [&] {
        [&] { QCOMPARE(t.ctx.st.CodBanco, QString("007")); }();
        return 0;
    };
    enter(tela.agencia);
    QVERIFY(tela.agencia->hasFocus());
    QVERIFY(t.ctx.st.CodBanco.isEmpty());
    // No to the question: the box emptied.
    recusaCadastrar(t, tela.agencia, "7777", "Atenção!!! Esta agência não está cadastra. Deseja cadastrar?");
}

void TstEmpresa::contaPesquisadaECadastradaNaHora()
{
    TestContext t;
    Tela tela(t, bancos);
    QVERIFY(tela.form);
    Tela::confirma(tela.banco, "7");
    // Entering the account with no agency goes to the agency.
    foca(tela.conta);
    QVERIFY(tela.agencia->hasFocus());
    digita(tela.agencia, "0123");
    enter(tela.agencia);
    QVERIFY(tela.conta->hasFocus());
    // Enter on the empty box: the accounts of the bank and the agency.
    t.nav->onOpen["PesquisaConta"] = [&] {
        [&] {
            QCOMPARE(t.ctx.st.CodBanco, QString("007"));
            QCOMPARE(t.ctx.st.CodAgencia, QString("0123"));
            QVERIFY(t.ctx.st.CodConta.isEmpty());
        }();
        t.ctx.st.CodConta = "1111-1";
        return 1;
    };
    enter(tela.conta);
    QCOMPARE(tela.conta->text(), QString("1111-1"));
    QCOMPARE(tela.l("LblDescConta")->text(), QString("Academia Forte"));
    QVERIFY(tela.form->CmdGravar->hasFocus());
    QCOMPARE(t.ctx.st.CodConta, QString("1111-1"));
    QVERIFY(t.ctx.st.CodAgencia.isEmpty());
    // An account not registered: No empties the box.
    foca(tela.conta);
    clicaNaCaixa(tela.conta);
    QVERIFY(tela.conta->text().isEmpty() && tela.l("LblDescConta")->text().isEmpty());
    recusaCadastrar(t, tela.conta, "9999", "Atenção!!! Esta conta não está cadastra. Deseja cadastrar?");
    // Yes: the account register starts from the bank and the agency; what it
    // hands back is sought.
    digita(tela.conta, "9999");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmContaCorrente"] = [&] {
        [&] {
            QCOMPARE(t.ctx.st.CodBanco, QString("007"));
            QCOMPARE(t.ctx.st.CodAgencia, QString("0123"));
        }();
        [&] {
            QVERIFY(t.db().table("ContaCorrente").insert(
                Row{{"codigo", "007"}, {"agencia", "0123"}, {"conta", "9999"}, {"correntista", "Nova Conta"}}).ok());
        }();
        t.ctx.st.CodConta = "9999";
        t.ctx.st.CodBanco.clear();
        t.ctx.st.CodAgencia.clear();
        return 1;
    };
    enter(tela.conta);
    QCOMPARE(tela.conta->text(), QString("9999"));
    QCOMPARE(tela.l("LblDescConta")->text(), QString("Nova Conta"));
    QVERIFY(tela.form->CmdGravar->hasFocus());
    // The register closed without a save leaves the box empty, the focus in it.
    foca(tela.conta);
    clicaNaCaixa(tela.conta);
    digita(tela.conta, "8888");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen["FrmContaCorrente"] = [] { return 0; };
    t.ctx.st.CodConta = "x";
    enter(tela.conta);
    QVERIFY(tela.conta->text().isEmpty());
    QVERIFY(tela.conta->hasFocus());
    // The account button keeps the bank and agency it handed over.
    t.nav->onOpen["PesquisaConta"] = [&] {
        t.ctx.st.CodConta = "1111-1";
        return 1;
    };
    clica(tela.b("CmdPesquisa5"));
    QCOMPARE(tela.l("LblDescConta")->text(), QString("Academia Forte"));
    QCOMPARE(t.ctx.st.CodBanco, QString("007"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("0123"));
}

void TstEmpresa::pesquisaEmpresa()
{
    TestContext t;
    poe(t, "002", "Academia Dois Ltda", "Zeta");
    poe(t, "001", "Academia Um Ltda", "Alfa");
    poe(t, "003", "Academia Tres Ltda", "Uma Fantasia De Vinte E Cinco Letras");
    poe(t, "004", "Academia Quatro Ltda", "Alfa");
    auto d = abreForm<LookupDialog>(t, "PesquisaEmpresa");
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    ListaSimples *l = d->lista();
    QCOMPARE(l->objectName(), QString("CmbEmpresa"));
    QCOMPARE(l->count(), 4);
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->lista()->linha(i);
    QCOMPARE(linhas.size(), 4);
    QCOMPARE(linhas[0].left(28), QString("Alfa                      - "));
    QCOMPARE(linhas[2], QString("Uma Fantasia De Vinte E C - 003"));
    QCOMPARE(linhas[3], QString("Zeta                      - 002"));
    QVERIFY((linhas[0].right(3) == "001" && linhas[1].right(3) == "004")
            || (linhas[0].right(3) == "004" && linhas[1].right(3) == "001"));
    // A selection writes the code cut from character 29; Esc keeps it.
    l->setCurrentIndex(3);
    QCOMPARE(t.ctx.st.CodEmpresa, QString("002"));
    QTest::keyClick(l->edicao(), Qt::Key_Escape);
    QCOMPARE(t.ctx.st.CodEmpresa, QString("002"));
    // A text typed shorter than the code's place hands back nothing.
    d = abreForm<LookupDialog>(t, "PesquisaEmpresa");
    QVERIFY(d);
    t.ctx.st.CodEmpresa = "x";
    digita(d->lista()->edicao(), "Alfa");
    enter(d->lista()->edicao());
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
    QVERIFY(!d->isVisible());
    // An empty table gives an empty list.
    QVERIFY(t.db().exec("DELETE FROM Empresa").ok());
    d = abreForm<LookupDialog>(t, "PesquisaEmpresa");
    QVERIFY(d);
    QCOMPARE(d->lista()->count(), 0);
}

void TstEmpresa::parametrosRecebemEmpresaNova()
{
    // The parameters form opens the company register from its company box; a
    // company created there comes back in its box.
    TestContext t;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != "FrmEmpresa")
            return 0;
        auto *f = qobject_cast<RegisterFormA *>(w);
        [&] {
            QVERIFY(f);
            QVERIFY(abre(f));
            enter(f->chave());
            digita(f->descricao(), "Academia Nova");
            enter(f->descricao());
            digita(caixa(f, "TxtFantasia"), "Nova");
            clica(f->CmdGravar);
        }();
        return 1;
    };
    auto p = abreForm<FormBase>(t, "FrmParametros");
    QVERIFY(p);
    QLineEdit *box = caixa(p.get(), "TxtEmpresa");
    QVERIFY(box);
    foca(box);
    digita(box, "1");
    t.msgs->answer(Resp::Yes);
    enter(box);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta empresa não está cadastrada. Deseja cadastrar?"));
    QVERIFY(t.nav->opened.contains("FrmEmpresa"));
    QCOMPARE(empresa(t, "001")->text("Empresa"), QString("Academia Nova"));
    QCOMPARE(box->text(), QString("001"));
}

QTEST_MAIN(TstEmpresa)
#include "tst_empresa.moc"
