// The supplier register's form: opening, the code and name boxes, save, alter and
// delete with their refusals and failures, the hand-back, the document checks, the
// city and district type-ahead, the extra phones and the supplier lookup.
#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "finance/fornecedores/FornecedorRegras.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::fornecedores;

namespace {

const QString kNomeRepetido = "Atenção!!! Você esta tentando gravar o nome de um fornecedor já cadastrado no sistema "
                              "com outro código. VERIFIQUE!!!";

void poe(TestContext &t, const QString &codigo, const QString &razao, const QString &fantasia,
         const std::function<void(Fornecedor &)> &mais = {})
{
    Fornecedor f;
    f.fornecedor = razao;
    f.fantasia = fantasia;
    if (mais)
        mais(f);
    Row r = f.linha();
    r.set("codigo", codigo);
    QVERIFY(t.db().table("Fornecedores").insert(r).ok());
}

std::optional<Row> guardado(TestContext &t, const QString &codigo)
{
    return buscaPorCodigo(t.ctx, codigo).value;
}

void falhaAo(TestContext &t, const char *operacao)
{
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_f() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON fornecedores FOR EACH ROW EXECUTE FUNCTION "
                                "falha_f()")
                            .arg(operacao)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON Fornecedores BEGIN SELECT RAISE(ABORT, 'disco "
                                "cheio'); END")
                            .arg(operacao)),
                 qPrintable(q.lastError().text()));
    }
}

// Runs the deferred entry and leave handlers, also those they queue in turn.
void assenta()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

struct Contexto : TestContext {
    Contexto()
    {
        QVERIFY(endereco::gravaCidade(ctx, {"Campinas", "SP", QString(), "013.000-000"}).feito());
        QVERIFY(endereco::gravaCidade(ctx, {"Cabo Frio", "RJ", QString(), "___.___-___"}).feito());
        QVERIFY(endereco::gravaCidade(ctx, {"São Paulo", "SP", QString(), "010.000-000"}).feito());
        QVERIFY(endereco::gravaBairro(ctx, {"CAMPINAS", "CAMBUI", "SP", "013.025-000"}).feito());
    }
};

struct Tela {
    explicit Tela(TestContext &t) : dono(abreForm<RegisterForm>(t, "FrmFornecedor"))
    {
        f = dono.get();
        if (!f)
            return;
        for (const char *n : {"TxtCodigo", "TxtFornecedor", "TxtFantasia", "TxtInscricao", "TxtEndereco",
                              "Txtcidade", "TxtBairro", "TxtContato", "TxtEmail"})
            box[n] = caixa(f, n);
        for (const char *n : {"txtCep", "TxtTelefone", "TxtFax", "TxtCnpj", "TxtTelefoneT1", "TxtTelefoneT2",
                              "TxtTelefoneT3"})
            mask[n] = f->findChild<MaskedEdit *>(n);
        cnpj = f->findChild<QRadioButton *>("OptCnpj");
        cpf = f->findChild<QRadioButton *>("OptCpf");
        estado = rotulo(f, "LblEstado");
    }
    QLineEdit *operator[](const char *n) { return box.value(n); }
    QString estados() const { return botoes(f); }
    void digitaEm(const char *n, const QString &texto)
    {
        QLineEdit *e = box.contains(n) ? box.value(n) : mask.value(n);
        foca(e);
        e->selectAll();
        digita(e, texto);
    }
    // A new supplier under the proposed code: corporate and trade names.
    void novo(const QString &razao, const QString &fantasia)
    {
        foca(box["TxtCodigo"]);
        enter(box["TxtCodigo"]);
        digitaEm("TxtFornecedor", razao);
        digitaEm("TxtFantasia", fantasia);
    }
    std::unique_ptr<RegisterForm> dono;
    RegisterForm *f = nullptr;
    QHash<QString, QLineEdit *> box;
    QHash<QString, MaskedEdit *> mask;
    QRadioButton *cnpj = nullptr, *cpf = nullptr;
    QLabel *estado = nullptr;
};

} // namespace

class TstFrmFornecedor : public QObject {
    Q_OBJECT
private slots:
    void corteNoCommit_data();
    void corteNoCommit();
    void corteNaAlteracao_data();
    void corteNaAlteracao();
    void carga();
    void dicas_data();
    void dicas();
    void gravaEDevolve();
    void codigoDigitado();
    void nomeDigitado();
    void gravacaoRecusadaOuFalha();
    void alteracao();
    void exclusao();
    void documento();
    void documentoRepetido();
    void cidadeEBairro();
    void completaSemCuringas();
    void mostrarNaoCompleta();
    void botoesEBairroNaHora();
    void telefonesExtras();
    void pesquisa();
    void botaoDePesquisa();
};

void TstFrmFornecedor::carga()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.f->windowTitle(), QString("Cadastro de Fornecedores"));
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00001"));
    QVERIFY(tela["TxtCodigo"]->hasFocus());
    QCOMPARE(tela["TxtCodigo"]->selectedText(), QString("00001"));
    QCOMPARE(tela.estados(), QString("0000"));
    QVERIFY(tela.cnpj->isChecked());
    QCOMPARE(tela.mask["TxtCnpj"]->texto(), QString("__.___.___/____-__"));
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("0__.___-___"));
    // Nothing before the corporate name and the trade name.
    foca(tela["TxtEndereco"]);
    assenta();
    QVERIFY(tela["TxtFornecedor"]->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmFornecedor::dicas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("dica");
    const QList<std::pair<const char *, const char *>> l{
        {"FrmFornecedor", "Tela para cadastramento de fornecedores."},
        {"TxtCodigo", "Digite o codigo do fornecedor ou Pressione <Enter> p/ sequencial aleatória."},
        {"TxtFornecedor", "Digite aqui o nome do fornecedor ou Pressione <Enter> p/ consultar."},
        {"TxtFantasia", "Digite aqui o nome fantasia do fornecedor."},
        {"OptCnpj", "Clique aqui p/ habilitar a digitação do C.N.P.J. do fornecedor."},
        {"OptCpf", "Clique aqui p/ habilitar a digitação do C.P.F. do fornecedor."},
        {"TxtCnpj", "Digite aqui o nº do C.N.P.J. ou o C.P.F. do fornecedor."},
        {"TxtInscricao", "Digite aqui o nº da inscrição do fornecedor."},
        {"TxtEndereco", "Digite aqui o endereço."},
        {"Txtcidade", "Digite aqui a cidade ou Pressione <Enter> p/ consultar."},
        {"TxtBairro", "Digite aqui o bairro ou Pressione <Enter> p/ consultar."},
        {"txtCep", "Digite aqui o cep."},
        {"LblEstado", "Sigla do estado da cidade selecionada."},
        {"TxtTelefone", "Digite aqui o nº do telefone."},
        {"CmdTelefoneR", "Clique aqui p/ digitar mais nº de telefone."},
        {"TxtFax", "Digite aqui o nº do fax."},
        {"TxtContato", "Digite aqui o nome do contato c/ o fornecedor."},
        {"TxtEmail", "Digite aqui o email do fornecedor."},
        {"CmdGravar", "Grava o registro contido nos campos."},
        {"CmdAlterar", "Grava a alteração feita no registro."},
        {"CmdExcluir", "Exclui o registro contido nos campos."},
        {"CmdLimpar", "Limpa os campos da tela."},
        {"CmdFechar", "Fecha a janela atual."},
        {"CmdPesquisa", "Abre uma janela de consulta de fornecedores cadastrados."},
        {"CmdPesquisa1", "Abre uma janela de consulta de cidades cadastradas."},
        {"CmdPesquisa2", "Abre uma janela de consulta de bairros cadastrados."}};
    for (const auto &[c, d] : l)
        QTest::newRow(c) << QString(c) << QString::fromUtf8(d);
}

void TstFrmFornecedor::dicas()
{
    QFETCH(QString, controle);
    QFETCH(QString, dica);
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QWidget *w = controle == "FrmFornecedor" ? static_cast<QWidget *>(tela.f)
                                             : tela.f->findChild<QWidget *>(controle);
    QVERIFY(w);
    for (QToolButton *b : {tela.f->CmdGravar, tela.f->CmdAlterar, tela.f->CmdExcluir, tela.f->CmdLimpar})
        b->setEnabled(true);
    QTest::mouseMove(w, controle == "FrmFornecedor" ? QPoint(5, 5) : w->rect().center());
    QCOMPARE(tela.f->mensagem()->text(), dica);
}

void TstFrmFornecedor::gravaEDevolve()
{
    Contexto t;
    poe(t, "00001", "Primeiro", "P");
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00002"));
    tela.novo("acme comercio", "acme");
    QCOMPARE(tela.estados(), QString("1001"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Acme Comercio"));
    // The trade name's Enter goes to the options, theirs to the document box.
    enter(tela["TxtFantasia"]);
    QVERIFY(tela.cnpj->hasFocus());
    enter(tela.cnpj);
    QVERIFY(tela.mask["TxtCnpj"]->hasFocus());
    digita(tela.mask["TxtCnpj"], "11222333000181");
    enter(tela.mask["TxtCnpj"]);
    QVERIFY(tela["TxtInscricao"]->hasFocus());
    digita(tela["TxtInscricao"], "ie12");
    QCOMPARE(tela["TxtInscricao"]->text(), QString("IE12"));
    tela.digitaEm("TxtEmail", "Vendas@Acme.com");
    QCOMPARE(tela["TxtEmail"]->text(), QString("vendas@acme.com"));
    enter(tela["TxtEmail"]);
    QVERIFY(tela.f->CmdGravar->hasFocus());
    t.ctx.st.CodFornecedor = "";
    clica(tela.f->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00002"));
    const auto g = guardado(t, "00002");
    QVERIFY(g);
    QCOMPARE(g->text("fornecedor"), QString("Acme Comercio"));
    QCOMPARE(g->text("cgc"), QString("11.222.333/0001-81"));
    QCOMPARE(g->text("inscricao"), QString("IE12"));
    QCOMPARE(g->text("telefone"), QString("(__)____-____"));
    QCOMPARE(g->text("fax"), QString("(__)____-____"));
    QCOMPARE(g->text("cep"), QString("0__.___-___"));
    // The screen cleared, the next code proposed.
    QCOMPARE(tela.estados(), QString("0000"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString());
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00003"));
}

void TstFrmFornecedor::codigoDigitado()
{
    Contexto t;
    poe(t, "00001", "Acme", "A");
    poe(t, "00002", "Beta", "B");
    poe(t, "00007", "Gama", "G", [](Fornecedor &f) { f.email = "g@x.com"; });
    QVERIFY(excluiFornecedor(t.ctx, "00002").feito());
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00008"));
    // "7" and Enter: shown, the focus in the name box.
    QTest::keyClicks(tela["TxtCodigo"], "7");
    enter(tela["TxtCodigo"]);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00007"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Gama"));
    QCOMPARE(tela["TxtEmail"]->text(), QString("g@x.com"));
    QVERIFY(tela["TxtFornecedor"]->hasFocus());
    QCOMPARE(tela.estados(), QString("0111"));
    QCOMPARE(t.ctx.st.Carregando, 0);
    // Back into the code box: the screen dropped, the next code proposed.
    foca(tela["TxtCodigo"]);
    QCOMPARE(tela["TxtFornecedor"]->text(), QString());
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00008"));
    QCOMPARE(tela.estados(), QString("0000"));
    // A free code below the next stays (a new supplier); one above is replaced.
    QTest::keyClicks(tela["TxtCodigo"], "2");
    foca(tela["TxtFornecedor"]);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00002"));
    QCOMPARE(tela.estados(), QString("1001"));
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "123");
    enter(tela["TxtCodigo"]);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00008"));
    // A letter empties the box.
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "1a");
    QCOMPARE(tela["TxtCodigo"]->text(), QString());
    // A click into the box empties it; Enter brings the next code.
    clicaNaCaixa(tela["TxtCodigo"]);
    QCOMPARE(tela["TxtCodigo"]->text(), QString());
    enter(tela["TxtCodigo"]);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00008"));
    QCOMPARE(tela.estados(), QString("1001"));
}

void TstFrmFornecedor::nomeDigitado()
{
    Contexto t;
    poe(t, "00004", "Padaria São João", "Pão");
    Tela tela(t);
    QVERIFY(tela.f);
    // The whole name, without regard to case and accents; the name stays as typed.
    foca(tela["TxtFornecedor"]);
    digita(tela["TxtFornecedor"], "padaria sao joao");
    enter(tela["TxtFornecedor"]);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00004"));
    QCOMPARE(tela["TxtFantasia"]->text(), QString("Pão"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Padaria Sao Joao"));
    QVERIFY(tela["TxtFantasia"]->hasFocus());
    QCOMPARE(tela.estados(), QString("0111"));
    // Deleting the whole name clears the form; the code box proposes again.
    foca(tela["TxtFornecedor"]);
    tela["TxtFornecedor"]->selectAll();
    QTest::keyClick(tela["TxtFornecedor"], Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(tela["TxtFantasia"]->text(), QString());
    QVERIFY(tela["TxtCodigo"]->hasFocus());
    QCOMPARE(tela.estados(), QString("0000"));
    // Its beginning alone finds nothing: with a code the focus moves on.
    foca(tela["TxtFornecedor"]);
    digita(tela["TxtFornecedor"], " padaria");
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Padaria"));
    enter(tela["TxtFornecedor"]);
    QVERIFY(tela["TxtFantasia"]->hasFocus());
    QCOMPARE(tela["TxtFantasia"]->text(), QString());
    // Without a code: the message, both boxes emptied.
    foca(tela["TxtFornecedor"]);
    escreve(tela["TxtCodigo"], QString());
    t.msgs->answer(Resp::Ok);
    enter(tela["TxtFornecedor"]);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher o codigo do fornecedor de um registro novo."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(tela["TxtFornecedor"]->text(), QString());
    QVERIFY(tela["TxtCodigo"]->hasFocus());
}

void TstFrmFornecedor::gravacaoRecusadaOuFalha()
{
    Contexto t;
    poe(t, "00001", "Acme", "A");
    Tela tela(t);
    QVERIFY(tela.f);
    // The corporate name of another supplier: refused, nothing stored, cleared.
    tela.novo("Outro", "O");
    escreve(tela["TxtFornecedor"], "ACME");
    t.ctx.st.CodFornecedor = "antes";
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), kNomeRepetido);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(tela.estados(), QString("0000"));
    QCOMPARE(tela["TxtFantasia"]->text(), QString());
    QCOMPARE(t.ctx.st.CodFornecedor, QString("antes"));
    QCOMPARE(t.db().table("Fornecedores").count().value, 1);
    // The trade name left empty: said, the focus on it, everything kept.
    t.msgs->clear();
    tela.novo("Beta", "");
    confereCampoVazio(t, tela.f, true, "O campo referente a fantasia do fornecedor não deve ficar vazio.",
                      "TxtFantasia");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Beta"));
    // A store that fails: asked whether to try again; No keeps the screen and hands
    // nothing back.
    falhaAo(t, "INSERT");
    if (QTest::currentTestFailed())
        return;
    t.msgs->clear();
    tela.digitaEm("TxtFantasia", "b");
    respostas(t, {Resp::Yes, Resp::No});
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'"));
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QVERIFY(t.msgs->lastText().endsWith("'\r\nDeseja tentar a gravação novamento?"));
    QCOMPARE(t.ctx.st.CodFornecedor, QString("antes"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Beta"));
    QCOMPARE(tela["TxtFantasia"]->text(), QString("B"));
    QCOMPARE(t.db().table("Fornecedores").count().value, 1);
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFrmFornecedor::alteracao()
{
    Contexto t;
    poe(t, "00001", "Acme", "A");
    poe(t, "00002", "Beta", "B");
    Tela tela(t);
    QVERIFY(tela.f);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    tela.digitaEm("TxtEndereco", "rua nova");
    t.ctx.st.CodFornecedor = "";
    clica(tela.f->CmdAlterar);
    QCOMPARE(guardado(t, "00001")->text("endereco"), QString("Rua Nova"));
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00001"));
    QCOMPARE(tela.estados(), QString("0000"));
    // The name of another supplier: refused.
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    escreve(tela["TxtFornecedor"], "beta");
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), kNomeRepetido);
    QCOMPARE(guardado(t, "00001")->text("fornecedor"), QString("Acme"));
    // A code changed to one that does not exist, with a new name: illegal.
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    escreve(tela["TxtFornecedor"], "Acme Nova");
    escreve(tela["TxtCodigo"], "00003");
    t.msgs->answer(Resp::Ok);
    tela.f->CmdAlterar->click();
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(!guardado(t, "00003"));
    // A write that fails: said, nothing written, the screen kept, nothing handed back.
    falhaAo(t, "UPDATE");
    if (QTest::currentTestFailed())
        return;
    t.msgs->clear();
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "2");
    enter(tela["TxtCodigo"]);
    tela.digitaEm("TxtContato", "joana");
    t.ctx.st.CodFornecedor = "";
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdAlterar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QCOMPARE(guardado(t, "00002")->text("contato"), QString());
    QCOMPARE(tela["TxtContato"]->text(), QString("Joana"));
    QCOMPARE(t.ctx.st.CodFornecedor, QString());
    QCOMPARE(tela.estados(), QString("0111"));
}

void TstFrmFornecedor::exclusao()
{
    Contexto t;
    poe(t, "00001", "Acme", "A");
    Tela tela(t);
    QVERIFY(tela.f);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    t.ctx.st.CodFornecedor = "antes";
    t.msgs->answer(Resp::No);
    clica(tela.f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QVERIFY(guardado(t, "00001"));
    QCOMPARE(tela.estados(), QString("0000"));
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    t.msgs->answer(Resp::Yes);
    clica(tela.f->CmdExcluir);
    QVERIFY(!guardado(t, "00001"));
    QCOMPARE(t.ctx.st.CodFornecedor, QString("antes"));
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstFrmFornecedor::documento()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    MaskedEdit *doc = tela.mask["TxtCnpj"];
    // Entering without a trade name: sent there, nothing asked.
    tela.novo("Acme", "");
    foca(doc);
    assenta();
    QVERIFY(tela["TxtFantasia"]->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
    tela.digitaEm("TxtFantasia", "a");
    // The CPF option: its mask and the narrower box; the CNPJ one back.
    tela.cpf->click();
    QCOMPARE(doc->texto(), QString("___.___.___-__"));
    QCOMPARE(doc->width(), FormBase::tw(1900));
    tela.cnpj->click();
    QCOMPARE(doc->texto(), QString("__.___.___/____-__"));
    QCOMPARE(doc->width(), FormBase::tw(2415));
    QVERIFY(t.msgs->shown.isEmpty());
    // A wrong check digit: the question; No empties the box and keeps the focus.
    foca(doc);
    QCOMPARE(doc->cursorPosition(), 0);
    QCOMPARE(doc->selectedText(), QString());
    digita(doc, "11222333000182");
    t.msgs->answer(Resp::No);
    foca(tela["TxtInscricao"]);
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), tipo(Documento::Cnpj).pergunta);
    QCOMPARE(t.msgs->lastStyle(), 68);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(doc->texto(), QString("__.___.___/____-__"));
    QVERIFY(doc->hasFocus());
    // Yes keeps it; an empty box asks too, and Yes lets it go without a search.
    digita(doc, "11222333000182");
    t.msgs->answer(Resp::Yes);
    foca(tela["TxtInscricao"]);
    QCOMPARE(doc->texto(), QString("11.222.333/0001-82"));
    QCOMPARE(t.msgs->shown.size(), 2);
    // A CPF of one repeated digit: the CPF question, trailing quote included.
    tela.cpf->click();
    foca(doc);
    doc->selectAll();
    digita(doc, "33333333333");
    t.msgs->answer(Resp::Yes);
    foca(tela["TxtInscricao"]);
    QCOMPARE(t.msgs->lastText(), QString("( Cpf Informado não está Correto ) Você deseja passar o CPF mesmo assim?\""));
    // A correct one: nothing said; saved as a CPF.
    foca(doc);
    doc->selectAll();
    digita(doc, "52998224725");
    foca(tela["TxtInscricao"]);
    QCOMPARE(t.msgs->shown.size(), 3);
    clica(tela.f->CmdGravar);
    const auto g = guardado(t, "00001");
    QVERIFY(g);
    QVERIFY(!g->yes("optcnpj"));
    QCOMPARE(g->text("cpf"), QString("529.982.247-25"));
    QVERIFY(g->value("cgc").isNull());
}

void TstFrmFornecedor::documentoRepetido()
{
    Contexto t;
    poe(t, "00001", "Acme", "A", [](Fornecedor &f) {
        f.numeroDocumento = "11.222.333/0001-81";
        f.contato = "Maria";
        f.cidade = "Campinas";
    });
    Tela tela(t);
    QVERIFY(tela.f);
    tela.novo("Outra", "O");
    MaskedEdit *doc = tela.mask["TxtCnpj"];
    foca(doc);
    digita(doc, "11222333000181");
    t.msgs->answer(Resp::Ok);
    foca(tela["TxtInscricao"]);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Já existe um fornecedor com este C.N.P.J. VERIFIQUE!!!"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00001"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Acme"));
    QCOMPARE(tela["TxtContato"]->text(), QString("Maria"));
    QCOMPARE(tela["Txtcidade"]->text(), QString("Campinas"));
    QCOMPARE(doc->texto(), QString("11.222.333/0001-81"));
    QCOMPARE(tela.estados(), QString("0111"));
    // Its own document, left again: nothing said.
    foca(doc);
    foca(tela["TxtInscricao"]);
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstFrmFornecedor::cidadeEBairro()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QLineEdit *cidade = tela["Txtcidade"];
    // No city before the trade name; no district before the city.
    foca(cidade);
    assenta();
    QVERIFY(tela["TxtFornecedor"]->hasFocus());
    tela.novo("Acme", "A");
    foca(tela["TxtBairro"]);
    assenta();
    QVERIFY(cidade->hasFocus());
    // Typing completes, the completed part selected; Backspace removes it, a second
    // one deletes a letter and completes again.
    digita(cidade, "camp");
    QCOMPARE(cidade->text(), QString("Campinas"));
    QCOMPARE(cidade->selectedText(), QString("inas"));
    QTest::keyClick(cidade, Qt::Key_Backspace);
    QCOMPARE(cidade->text(), QString("Camp"));
    QTest::keyClick(cidade, Qt::Key_Backspace);
    QCOMPARE(cidade->text(), QString("Campinas"));
    QCOMPARE(cidade->selectedText(), QString("pinas"));
    // Accents do not matter: "sao" completes "São Paulo".
    cidade->selectAll();
    digita(cidade, "sao");
    QCOMPARE(cidade->text(), QString("São Paulo"));
    // Enter on a registered city: state, CEP, on to the district.
    cidade->selectAll();
    digita(cidade, "Campinas");
    enter(cidade);
    QCOMPARE(tela.estado->text(), QString("SP"));
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("013.000-000"));
    QVERIFY(tela["TxtBairro"]->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString("Campinas"));
    // The district completes from the city's; Enter takes its CEP and goes on.
    digita(tela["TxtBairro"], "camb");
    QCOMPARE(tela["TxtBairro"]->text(), QString("Cambui"));
    enter(tela["TxtBairro"]);
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("013.025-000"));
    QVERIFY(tela.mask["txtCep"]->hasFocus());
    enter(tela.mask["txtCep"]);
    QVERIFY(tela.mask["TxtTelefone"]->hasFocus());
    // A district not registered: the question; No empties it.
    tela.digitaEm("TxtBairro", "xyz");
    t.msgs->answer(Resp::No);
    enter(tela["TxtBairro"]);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este bairro não está cadastro. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(tela["TxtBairro"]->text(), QString());
    // A city not registered: the question; No empties city, state and CEP.
    tela.digitaEm("Txtcidade", "xyz");
    t.msgs->answer(Resp::No);
    enter(cidade);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?"));
    QCOMPARE(cidade->text(), QString());
    QCOMPARE(tela.estado->text(), QString());
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("0__.___-___"));
    QVERIFY(cidade->hasFocus());
    // Yes opens the city register empty; a city saved there comes back.
    digita(cidade, "Nova Cidade");
    QString nomeAoAbrir = "x";
    t.nav->onOpen["FrmCidade"] = [&] {
        nomeAoAbrir = t.ctx.st.NomeCidade;
        endereco::gravaCidade(t.ctx, {"Nova Cidade", "MG", QString(), "___.___-___"});
        t.ctx.st.NomeCidade = "Nova Cidade";
        return 1;
    };
    t.msgs->answer(Resp::Yes);
    enter(cidade);
    QCOMPARE(nomeAoAbrir, QString());
    QCOMPARE(cidade->text(), QString("Nova Cidade"));
    QCOMPARE(tela.estado->text(), QString("MG"));
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("0__.___-___"));
    QVERIFY(tela["TxtBairro"]->hasFocus());
    // Enter on the empty city box: the lookup; nothing chosen goes on to the phone.
    foca(cidade);
    cidade->clear();
    enter(cidade);
    QVERIFY(t.nav->opened.contains("PesquisaCidade"));
    QVERIFY(tela.mask["TxtTelefone"]->hasFocus());
    // A click into the city box empties city, state and CEP, not the district.
    escreve(tela["TxtBairro"], "Centro");
    clicaNaCaixa(cidade);
    QCOMPARE(cidade->text(), QString());
    QCOMPARE(tela["TxtBairro"]->text(), QString("Centro"));
}

// Typed pattern characters and quotes are just characters.
void TstFrmFornecedor::completaSemCuringas()
{
    Contexto t;
    QVERIFY(endereco::gravaCidade(t.ctx, {"D'Avila", "RS", QString(), "___.___-___"}).feito());
    Tela tela(t);
    QVERIFY(tela.f);
    tela.novo("Acme", "A");
    QLineEdit *cidade = tela["Txtcidade"];
    for (const char *s : {"%", "_", "c%", "c_m", "*", "\""}) {
        foca(cidade);
        cidade->selectAll();
        digita(cidade, QString::fromUtf8(s));
        QCOMPARE(cidade->text(), QString::fromUtf8(s).replace("c", "C"));
    }
    cidade->selectAll();
    // Proper case by blank-separated words.
    digita(cidade, "d'");
    QCOMPARE(cidade->text(), QString("D'avila"));
}

// Showing a supplier writes its city and district as stored, never completed.
void TstFrmFornecedor::mostrarNaoCompleta()
{
    Contexto t;
    poe(t, "00001", "Acme", "A", [](Fornecedor &f) {
        f.cidade = "Cam";
        f.bairro = "Ca";
        f.uf = "SP";
    });
    Tela tela(t);
    QVERIFY(tela.f);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    QCOMPARE(tela["Txtcidade"]->text(), QString("Cam"));
    QCOMPARE(tela["TxtBairro"]->text(), QString("Ca"));
    QCOMPARE(tela.estado->text(), QString("SP"));
    clica(tela.f->CmdAlterar);
    QCOMPARE(guardado(t, "00001")->text("cidade"), QString("Cam"));
}

// The lookup buttons need the trade name; they empty what they replace. A district
// registered on the spot comes back with its CEP.
void TstFrmFornecedor::botoesEBairroNaHora()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QToolButton *b1 = botao(tela.f, "CmdPesquisa1"), *b2 = botao(tela.f, "CmdPesquisa2");
    tela.novo("Acme", "");
    clica(b1);
    QVERIFY(tela["TxtFantasia"]->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    tela.digitaEm("TxtFantasia", "a");
    // The district button before a city: to the city box.
    clica(b2);
    QVERIFY(tela["Txtcidade"]->hasFocus());
    // The city button empties city, district, state and CEP first.
    escreve(tela["TxtBairro"], "Velho");
    QString cidadeAoAbrir = "x";
    t.nav->onOpen["PesquisaCidade"] = [&] {
        cidadeAoAbrir = t.ctx.st.NomeCidade;
        t.ctx.st.NomeCidade = "Campinas";
        return 1;
    };
    clica(b1);
    QCOMPARE(cidadeAoAbrir, QString());
    QCOMPARE(tela["Txtcidade"]->text(), QString("Campinas"));
    QCOMPARE(tela["TxtBairro"]->text(), QString());
    QCOMPARE(tela.estado->text(), QString("SP"));
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("013.000-000"));
    QVERIFY(tela["TxtBairro"]->hasFocus());
    // The district button empties the district and CEP; the district chosen gives its CEP.
    QString bairroAoAbrir;
    t.nav->onOpen["PesquisaBairro"] = [&] {
        bairroAoAbrir = tela["TxtBairro"]->text() + "|" + tela.mask["txtCep"]->texto() + "|" + t.ctx.st.NomeCidade;
        t.ctx.st.NomeBairro = "Cambui";
        return 1;
    };
    escreve(tela["TxtBairro"], "X");
    clica(b2);
    QCOMPARE(bairroAoAbrir, QString("|0__.___-___|Campinas"));
    QCOMPARE(tela["TxtBairro"]->text(), QString("Cambui"));
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("013.025-000"));
    QVERIFY(tela.mask["txtCep"]->hasFocus());
    // Enter in the empty district box with nothing chosen: back to the district box.
    t.nav->onOpen["PesquisaBairro"] = [] { return 0; };
    foca(tela["TxtBairro"]);
    tela["TxtBairro"]->clear();
    enter(tela["TxtBairro"]);
    QVERIFY(tela["TxtBairro"]->hasFocus());
    // A district not registered, Yes: the district register with the city; what it
    // saves comes back with its CEP, and NomeCidade is emptied.
    QString aoCadastrar;
    t.nav->onOpen["FrmBairro"] = [&] {
        aoCadastrar = t.ctx.st.NomeCidade + "|" + t.ctx.st.NomeBairro;
        endereco::gravaBairro(t.ctx, {"CAMPINAS", "TAQUARAL", "SP", "013.076-000"});
        t.ctx.st.NomeBairro = "TAQUARAL";
        return 1;
    };
    digita(tela["TxtBairro"], "taquaral");
    t.msgs->answer(Resp::Yes);
    enter(tela["TxtBairro"]);
    QCOMPARE(aoCadastrar, QString("Campinas|"));
    QCOMPARE(tela["TxtBairro"]->text(), QString("Taquaral")); // completed as written
    QCOMPARE(tela.mask["txtCep"]->texto(), QString("013.076-000"));
    QVERIFY(tela.mask["txtCep"]->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString());
}

void TstFrmFornecedor::telefonesExtras()
{
    Contexto t;
    poe(t, "00001", "Acme", "A", [](Fornecedor &f) { f.telefoneT1 = "(19)1111-1111"; });
    Tela tela(t);
    QVERIFY(tela.f);
    QToolButton *b = botao(tela.f, "CmdTelefoneR");
    // No trade name: only the focus moves.
    tela.novo("Beta", "");
    clica(b);
    QVERIFY(tela["TxtFantasia"]->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    // The dialog shows the three texts and hands back what it holds, however closed.
    QStringList aoAbrir;
    bool focoNoPrimeiro = false;
    std::function<void(QWidget *)> faz;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != "FrmTelefoneF" || !abre(w))
            return -1;
        aoAbrir.clear();
        for (const char *n : {"TxtTelefoneT1", "TxTTelefoneT2", "TxtTelefoneT3"})
            aoAbrir << w->findChild<MaskedEdit *>(n)->texto();
        focoNoPrimeiro = w->findChild<MaskedEdit *>("TxtTelefoneT1")->hasFocus();
        faz(w);
        return 1;
    };
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    // Enter three times closes with the number typed.
    faz = [](QWidget *w) {
        auto *t2 = w->findChild<MaskedEdit *>("TxTTelefoneT2");
        foca(t2);
        QTest::keyClicks(t2, "1122223333");
        enter(t2);
        enter(w->findChild<MaskedEdit *>("TxtTelefoneT3"));
    };
    clica(b);
    QCOMPARE(t.nav->opened.last(), QString("FrmTelefoneF"));
    QCOMPARE(aoAbrir, (QStringList{"(19)1111-1111", "(__)____-____", "(__)____-____"}));
    QVERIFY(focoNoPrimeiro);
    QCOMPARE(tela.mask["TxtTelefoneT2"]->texto(), QString("(11)2222-3333"));
    QVERIFY(abre(tela.f));
    QVERIFY(tela.mask["TxtFax"]->hasFocus());
    // Stored only by the alteration.
    QCOMPARE(guardado(t, "00001")->text("telefonet2"), QString("(__)____-____"));
    clica(tela.f->CmdAlterar);
    QCOMPARE(guardado(t, "00001")->text("telefonet2"), QString("(11)2222-3333"));
    QCOMPARE(guardado(t, "00001")->text("telefoneT1"), QString("(19)1111-1111"));
    // Limpa, then Esc: all three emptied.
    foca(tela["TxtCodigo"]);
    QTest::keyClicks(tela["TxtCodigo"], "1");
    enter(tela["TxtCodigo"]);
    faz = [](QWidget *w) {
        clica(w->findChild<QPushButton *>("CmdLimpar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    clica(b);
    QVERIFY(abre(tela.f));
    for (const char *n : {"TxtTelefoneT1", "TxtTelefoneT2", "TxtTelefoneT3"})
        QCOMPARE(tela.mask[n]->texto(), QString("(__)____-____"));
}

void TstFrmFornecedor::pesquisa()
{
    Contexto t;
    poe(t, "00001", "Zeta Ltda", "Bar");
    poe(t, "00002", "Alfa Ltda", "Casa");
    auto w = abreForm<LookupDialog>(t, "PesquisaFornecedor");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Tela de Consulta"));
    ListaLinhas *l = w->lista()->lista();
    QCOMPARE(l->count(), 2);
    QVERIFY(l->linha(0).startsWith("Bar"));
    QCOMPARE(l->linha(0).size(), 91);
    // The corporate name first: read again, in its order.
    auto *razao = w->findChild<QRadioButton *>("OptRazao");
    clica(razao);
    QVERIFY(l->linha(0).startsWith("Alfa Ltda"));
    QCOMPARE(razao->x(), FormBase::tw(120));
    QCOMPARE(w->findChild<QRadioButton *>("OptFantasia")->x(), FormBase::tw(4560));
    QVERIFY(w->lista()->edicao()->hasFocus());
    // Moving through the list writes the code; Esc keeps the last one.
    t.ctx.st.CodFornecedor = "";
    QTest::keyClick(w->lista()->edicao(), Qt::Key_Down);
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00002"));
    QTest::keyClick(w->lista()->edicao(), Qt::Key_Down);
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00001"));
    QTest::keyClick(w->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(t.ctx.st.CodFornecedor, QString("00001"));
}

void TstFrmFornecedor::botaoDePesquisa()
{
    Contexto t;
    poe(t, "00003", "Acme", "A", [](Fornecedor &f) {
        f.inscricao = "";
        f.documento = Documento::Cpf;
        f.numeroDocumento = "529.982.247-25";
    });
    Tela tela(t);
    QVERIFY(tela.f);
    t.nav->onOpen["PesquisaFornecedor"] = [&] {
        t.ctx.st.CodFornecedor = "00003";
        return 1;
    };
    // The button: shown, the focus in the name box, the CPF option chosen.
    clica(botao(tela.f, "CmdPesquisa"));
    QCOMPARE(tela["TxtCodigo"]->text(), QString("00003"));
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Acme"));
    QVERIFY(tela.cpf->isChecked());
    QCOMPARE(tela.mask["TxtCnpj"]->texto(), QString("529.982.247-25"));
    QVERIFY(tela["TxtFornecedor"]->hasFocus());
    QCOMPARE(tela.estados(), QString("0111"));
    // Enter on the empty name box: a state registration typed before stays when the
    // supplier has none; the focus in the trade name.
    clica(tela.f->CmdLimpar);
    tela.novo("X", "Y");
    escreve(tela["TxtFornecedor"], QString());
    assenta();
    escreve(tela["TxtInscricao"], "IE9");
    foca(tela["TxtFornecedor"]);
    enter(tela["TxtFornecedor"]);
    QCOMPARE(tela["TxtFornecedor"]->text(), QString("Acme"));
    QCOMPARE(tela["TxtInscricao"]->text(), QString("IE9"));
    QVERIFY(tela["TxtFantasia"]->hasFocus());
    // Nothing chosen: back to the code box.
    t.nav->onOpen["PesquisaFornecedor"] = [&] { return 0; };
    clica(botao(tela.f, "CmdPesquisa"));
    QVERIFY(tela["TxtCodigo"]->hasFocus());
}

void TstFrmFornecedor::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A supplier whose save was cut at its COMMIT is stored once, and the next supplier
// is never lost: the earlier one is named (code and name) as stored or not, then the
// one on screen is stored as any other.
void TstFrmFornecedor::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    CasoDoCorte c;
    c.digitaA = [&] { tela.novo("Ana Souza", "Ana"); };
    c.digitaB = [&] {
        if (Depois(depois) == Depois::OutroPorCima) {
            tela.digitaEm("TxtFornecedor", "Bia Lima");
            tela.digitaEm("TxtFantasia", "Bia");
        } else {
            tela.novo("Bia Lima", "Bia");
        }
    };
    c.grava = [&] { clica(tela.f->CmdGravar); };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("Fornecedores").rows("fornecedor1").value)
            out << r.text("codigo") + ' ' + r.text("fornecedor");
        out.sort();
        return out;
    };
    c.nomeA = "fornecedor 00001, Ana Souza";
    c.soA = {"00001 Ana Souza"};
    c.soB = {"00001 Bia Lima"};
    c.ambos = {"00001 Ana Souza", "00002 Bia Lima"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela["TxtFornecedor"]->text(), QString());
}

void TstFrmFornecedor::corteNaAlteracao_data()
{
    linhasDoCorteEOutroRegistro();
}

// A supplier's alteration cut at its COMMIT is done once, and the next alteration is
// never lost: the earlier one is named (code and name) as done or not, then the
// supplier on screen is altered; altered again, found done, it goes on as altered.
void TstFrmFornecedor::corteNaAlteracao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    poe(t, "00001", "Ana Souza", "Ana");
    poe(t, "00002", "Bia Lima", "Bia");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    // A supplier brought to the screen by its code, its address typed.
    const auto altera = [&](const QString &codigo) {
        foca(tela["TxtCodigo"]);
        QTest::keyClicks(tela["TxtCodigo"], codigo);
        enter(tela["TxtCodigo"]);
        tela.digitaEm("TxtEndereco", "rua nova");
    };
    CasoDoCorte c;
    c.digitaA = [&] { altera("1"); };
    c.digitaB = [&] { altera("2"); };
    c.grava = [&] { clica(tela.f->CmdAlterar); };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    // The suppliers whose address is stored.
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("Fornecedores").rows("fornecedor1").value)
            if (!r.text("endereco").isEmpty())
                out << r.text("codigo") + ' ' + r.text("endereco");
        return out;
    };
    c.nomeA = "fornecedor 00001, Ana Souza";
    c.soA = {"00001 Rua Nova"};
    c.soB = {"00002 Rua Nova"};
    c.ambos = {"00001 Rua Nova", "00002 Rua Nova"};
    c.tipo = TipoGravacao::Alteracao;
    c.naTela = [&] { return tela["TxtCodigo"]->text() == "00001" && tela["TxtEndereco"]->text() == "Rua Nova"; };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
}

QTEST_MAIN(TstFrmFornecedor)

#include "tst_frmfornecedor.moc"
