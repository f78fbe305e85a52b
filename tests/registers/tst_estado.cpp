#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include <QListWidget>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {
void poeEstado(TestContext &t, const QString &uf, const QString &descricao)
{
    QVERIFY(t.db().table("Estado").insert(Row{{"uf", uf}, {"descricao", descricao}}).ok());
}

QString descricaoDe(TestContext &t, const QString &uf)
{
    auto r = t.db().table("Estado").seek("Estado1", {uf});
    return r.value ? r.value->text("descricao") : QStringLiteral("<nenhum>");
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmEstado"))
    {
        if (form) {
            sigla = caixa(form.get(), "TxtSigla");
            descricao = caixa(form.get(), "TxtDescricao");
        }
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *sigla = nullptr, *descricao = nullptr;
};

const QString kOutraSigla = "Atenção!!! Você esta tentando gravar o nome de um estado já cadastrado no sistema com outra "
                            "sigla. VERIFIQUE!!!";
} // namespace

class TstEstado : public QObject {
    Q_OBJECT
private slots:
    void formaECampos();
    void caixaDaSigla();
    void modosDosBotoes();
    void enterNaDescricao();
    void pesquisaDevolveASigla();
    void gravaRecusaNomeDeOutraSigla();
    void mensagensDeCamposVazios();
    void altera();
    void exclui();
    void direitosRecusados();
    void gravacaoRecusadaPeloIndiceNaoDevolveASigla();
    void alteracaoBloqueadaNaoGrava();
    void registroApagadoNoMeioDaEdicao();
    void falhaDeGravacaoPerguntaOuAvisa();
    void tabelaQueNaoAbreFechaOFormulario();
    void botaoFechaSoComMouse();
    void listaDaPesquisa();
    void buscaSemDiferencaDeMaiusculas();
};

void TstEstado::formaECampos()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Estados"));
    QCOMPARE(tela.form->size(), QSize(FormBase::tw(5415), FormBase::tw(2655)));
    QCOMPARE(tela.sigla->maxLength(), 2);
    QCOMPARE(tela.descricao->maxLength(), 30);
    QCOMPARE(tela.descricao->width(), FormBase::tw(3375));
    QCOMPARE(botao(tela.form.get(), "CmdPesquisa")->size(), tela.sigla->size());
    QCOMPARE(tela.form->CmdGravar->size(), QSize(FormBase::tw(855), FormBase::tw(855)));
    QCOMPARE(tela.form->CmdGravar->text(), QString("&Grava"));
    QCOMPARE(tela.form->CmdFechar->text(), QString("Fecha"));
    QVERIFY(tela.sigla->hasFocus());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstEstado::caixaDaSigla()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.sigla, "sp");
    QCOMPARE(tela.sigla->text(), QString("SP"));
    tela.sigla->clear();
    QTest::keyClicks(tela.sigla, "1");
    QCOMPARE(tela.sigla->text(), QString());
    QTest::keyClicks(tela.sigla, " a1");
    QCOMPARE(tela.sigla->text(), QString("A1"));
    // Emptying the key empties the description and switches everything off.
    poeEstado(t, "A1", "Teste");
    enter(tela.sigla);
    QCOMPARE(tela.descricao->text(), QString("Teste"));
    tela.sigla->setFocus();
    tela.sigla->clear();
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstEstado::modosDosBotoes()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    RegisterForm *f = tela.form.get();

    // Enter on an abbreviation not stored: new mode, focus to the description.
    QTest::keyClicks(tela.sigla, "mg");
    enter(tela.sigla);
    QCOMPARE(botoes(f), QString("1001"));
    QVERIFY(tela.descricao->hasFocus());
    digita(tela.descricao, "minas gerais");
    QCOMPARE(tela.descricao->text(), QString("Minas Gerais"));
    clica(f->CmdGravar);
    QCOMPARE(descricaoDe(t, "MG"), QString("Minas Gerais"));
    QCOMPARE(t.ctx.st.SiglaEstado, QString("MG"));
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(botoes(f), QString("0000"));
    QVERIFY(tela.sigla->hasFocus());

    // Leaving the key box on a stored abbreviation: existing mode.
    QTest::keyClicks(tela.sigla, "sp");
    foca(tela.descricao);
    QCOMPARE(tela.descricao->text(), QString("São Paulo"));
    QCOMPARE(botoes(f), QString("0111"));

    // A click into the key box clears the screen.
    QTest::mouseClick(tela.sigla, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(f), QString("0000"));

    // Clear switches itself off too.
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    QCOMPARE(botoes(f), QString("0111"));
    clica(f->CmdLimpar);
    QCOMPARE(botoes(f), QString("0000"));
    QCOMPARE(tela.descricao->text(), QString());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstEstado::enterNaDescricao()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    // Enter on the empty key box moves on.
    enter(tela.sigla);
    QVERIFY(tela.descricao->hasFocus());
    // A stored name replaces the key and focuses Altera.
    QTest::keyClicks(tela.descricao, "Sao");
    tela.descricao->clear();
    digita(tela.descricao, "são paulo");
    enter(tela.descricao);
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.form->CmdAlterar->hasFocus());

    // A name not stored with the key box empty: the message, both boxes emptied.
    clica(tela.form->CmdLimpar);
    foca(tela.descricao);
    QTest::keyClicks(tela.descricao, "Bahia");
    t.msgs->answer(Resp::Ok);
    enter(tela.descricao);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher a sigla do estado de um registro novo."));
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(tela.descricao->text(), QString());
    QVERIFY(tela.sigla->hasFocus());

    // A name not stored with a new key: the mode stays and the focus goes to Grava.
    QTest::keyClicks(tela.sigla, "ba");
    enter(tela.sigla);
    QTest::keyClicks(tela.descricao, "Bahia");
    enter(tela.descricao);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.form->CmdGravar->hasFocus());
}

void TstEstado::pesquisaDevolveASigla()
{
    TestContext t;
    poeEstado(t, "RJ", "Rio De Janeiro");
    Tela tela(t);
    QVERIFY(tela.form);
    QString antes = "x";
    t.nav->onOpen["PesquisaEstado"] = [&] {
        antes = t.ctx.st.SiglaEstado;
        t.ctx.st.SiglaEstado = "RJ";
        return 1;
    };
    t.ctx.st.SiglaEstado = "MG";
    enter(tela.sigla);
    enter(tela.descricao); // Enter in the empty description opens the lookup
    QCOMPARE(t.nav->opened, QStringList{"PesquisaEstado"});
    QCOMPARE(antes, QString()); // emptied before the lookup opened
    QCOMPARE(tela.sigla->text(), QString("RJ"));
    QCOMPARE(tela.descricao->text(), QString("Rio De Janeiro"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.descricao->hasFocus());
    QCOMPARE(t.ctx.st.SiglaEstado, QString()); // emptied after it was read

    // The button; nothing chosen: empty mode, focus to the key box.
    t.nav->onOpen["PesquisaEstado"] = [] { return 0; };
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(tela.sigla->hasFocus());

    // A key handed back that is not stored stays alone, in empty mode.
    t.nav->onOpen["PesquisaEstado"] = [&] { t.ctx.st.SiglaEstado = "XX"; return 1; };
    clica(botao(tela.form.get(), "CmdPesquisa"));
    QCOMPARE(tela.sigla->text(), QString("XX"));
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstEstado::gravaRecusaNomeDeOutraSigla()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.sigla, "xp");
    enter(tela.sigla);
    digita(tela.descricao, "são paulo");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), kOutraSigla);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(descricaoDe(t, "XP"), QString("<nenhum>"));
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(t.ctx.st.SiglaEstado, QString());
}

void TstEstado::mensagensDeCamposVazios()
{
    // The buttons are off in these states; switched on here to reach the checks.
    struct Caso {
        bool grava;
        QString sigla, descricao, texto;
        const char *foco;
    };
    const Caso casos[] = {
        {true, "", "Bahia", "O campo da sigla do estado não deve ficar vazio.", "TxtSigla"},
        {true, "BA", "", "O campo de descrição da sigla não deve ficar vazio.", "TxtDescricao"},
        {false, "", "Bahia", "O campo da sigla do estado não deve ficar vazio.", "TxtSigla"},
        {false, "BA", "", "O campo de descricao da sigla banco não deve ficar vazio.", "TxtDescricao"},
    };
    for (const Caso &c : casos) {
        TestContext t;
        Tela tela(t);
        QVERIFY(tela.form);
        tela.descricao->setText(c.descricao);
        tela.sigla->setText(c.sigla);
        confereCampoVazio(t, tela.form.get(), c.grava, c.texto, c.foco);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(tela.sigla->text(), c.sigla); // nothing cleared
        QCOMPARE(t.db().table("Estado").count().value, 0);
    }
}

void TstEstado::altera()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    poeEstado(t, "RJ", "Rio De Janeiro");
    Tela tela(t);
    QVERIFY(tela.form);
    // A new name under SP.
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    tela.descricao->selectAll();
    digita(tela.descricao, "sampa");
    clica(tela.form->CmdAlterar);
    QCOMPARE(descricaoDe(t, "SP"), QString("Sampa"));
    QCOMPARE(t.ctx.st.SiglaEstado, QString("SP"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(tela.sigla->text(), QString());

    // The name of another state: refused, nothing changes.
    t.ctx.st.SiglaEstado.clear();
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    tela.descricao->selectAll();
    digita(tela.descricao, "rio de janeiro");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), kOutraSigla);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(descricaoDe(t, "SP"), QString("Sampa"));
    QCOMPARE(t.ctx.st.SiglaEstado, QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // The key changed to one not stored and a new name, altered before leaving the box.
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    tela.descricao->selectAll();
    digita(tela.descricao, "outro");
    tela.sigla->setFocus();
    tela.sigla->selectAll();
    QTest::keyClicks(tela.sigla, "xx");
    t.msgs->answer(Resp::Ok);
    tela.form->CmdAlterar->click(); // Alt+A: the focus stays in the key box
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar a sigla e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(descricaoDe(t, "SP"), QString("Sampa"));
    QCOMPARE(descricaoDe(t, "XX"), QString("<nenhum>"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstEstado::exclui()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Santos"}, {"estado", "SP"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(descricaoDe(t, "SP"), QString("São Paulo"));
    QCOMPARE(tela.sigla->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    t.ctx.st.SiglaEstado = "antes";
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QCOMPARE(descricaoDe(t, "SP"), QString("<nenhum>"));
    QCOMPARE(t.db().table("Cidade").count().value, 1); // cities are not consulted
    QCOMPARE(t.ctx.st.SiglaEstado, QString("antes"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstEstado::direitosRecusados()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    t.ctx.st.PermiteGravar = "N";
    QTest::keyClicks(tela.sigla, "ba");
    enter(tela.sigla);
    QTest::keyClicks(tela.descricao, "Bahia");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."));
    QCOMPARE(t.db().table("Estado").count().value, 0);
    QCOMPARE(tela.sigla->text(), QString());
}

void TstEstado::gravacaoRecusadaPeloIndiceNaoDevolveASigla()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    // New mode on MG; the key then changed to SP and saved before leaving the box.
    QTest::keyClicks(tela.sigla, "mg");
    enter(tela.sigla);
    QTest::keyClicks(tela.descricao, "Minas");
    tela.sigla->setFocus();
    tela.sigla->selectAll();
    QTest::keyClicks(tela.sigla, "sp");
    t.msgs->answer(Resp::Ok);
    tela.form->CmdGravar->click(); // Alt+G: the focus stays in the key box
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não foi possivel executar esta operação. Verifique!!!"));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(descricaoDe(t, "SP"), QString("São Paulo"));
    QCOMPARE(t.db().table("Estado").count().value, 1);
    QCOMPARE(t.ctx.st.SiglaEstado, QString());
    // What was typed stays on the screen.
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(tela.descricao->text(), QString("Minas"));
}

void TstEstado::alteracaoBloqueadaNaoGrava()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.sigla, "sp");
    enter(tela.sigla);
    tela.descricao->selectAll();
    QTest::keyClicks(tela.descricao, "Outro");

    // Another workstation holds the record.
    auto outro = Database::open(t.dbSpec);
    QVERIFY(outro.ok());
    Database &ws2 = *outro.value;
    QVERIFY(ws2.begin().ok());
    if (ws2.isSQLite())
        QVERIFY(ws2.exec("UPDATE Estado SET descricao = descricao WHERE uf = ?", {"SP"}).ok());
    else
        QVERIFY(ws2.select("SELECT RegId FROM Estado WHERE uf = ? FOR UPDATE", {"SP"}).ok());

    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este registro está bloqueado por outro usuário, tente executar "
                                         "esta operação novamente."));
    QCOMPARE(t.ctx.st.SiglaEstado, QString());
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(tela.descricao->text(), QString("Outro"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(t.db().transactionDepth(), 0);
    QVERIFY(ws2.rollback().ok());
    QCOMPARE(descricaoDe(t, "SP"), QString("São Paulo"));
    // Once the lock is gone the alteration goes through.
    clica(tela.form->CmdAlterar);
    QCOMPARE(descricaoDe(t, "SP"), QString("Outro"));
    QCOMPARE(t.ctx.st.SiglaEstado, QString("SP"));
}

void TstEstado::registroApagadoNoMeioDaEdicao()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    auto r = t.db().table("Estado").seek("Estado1", {"SP"});
    QVERIFY(t.db().table("Estado").remove(r.value->regId()).ok());
    DbStatus st = editaRegistro(t.ctx, "Estado", r.value->regId(), Row{{"descricao", "X"}});
    QCOMPARE(st.code(), int(DbCode::RecordDeleted));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstEstado::falhaDeGravacaoPerguntaOuAvisa()
{
    TestContext t;
    // A number the error messages know: its message, and no retry.
    t.msgs->answer(Resp::Ok);
    QVERIFY(!tentaGravarDeNovo(t.ctx, DbStatus::error(DbCode::RecordLocked, "busy")));
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::RecordLocked));
    QCOMPARE(t.msgs->lastStyle(), 48);
    // Any other: the engine's description and the question whether to try again.
    for (int resposta : {Resp::Yes, Resp::No}) {
        t.msgs->answer(resposta);
        QCOMPARE(tentaGravarDeNovo(t.ctx, DbStatus::error(DbCode::Other, "disco cheio")), resposta == Resp::Yes);
        QCOMPARE(t.msgs->lastStyle(), 20);
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'disco cheio'\r\n"
                                             "Deseja tentar a gravação novamento?"));
    }
}

void TstEstado::tabelaQueNaoAbreFechaOFormulario()
{
    TestContext t;
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Estado"));
    respostas(t, {Resp::Ok, Resp::Ok, Resp::Ok, Resp::Ok});
    const FormFactory *f = FormRegistry::instance().find("FrmEstado");
    std::unique_ptr<RegisterForm> form(qobject_cast<RegisterForm *>((*f)(t.ctx, nullptr)));
    QVERIFY(!form->carregou());
    QCOMPARE(t.msgs->shown.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.msgs->shown[i].text, textoErro(DbCode::TableMissing));
    QVERIFY(t.msgs->shown[3].text.startsWith("Atenção!!! Não foi possível abrir alguma tabela"));
    form->show();
    QCoreApplication::processEvents();
    QVERIFY(!form->isVisible());
}

void TstEstado::botaoFechaSoComMouse()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    foca(tela.form->CmdFechar);
    QTest::keyClick(tela.form->CmdFechar, Qt::Key_Space);
    QVERIFY(tela.form->isVisible());
    QCOMPARE(tela.form->mensagem()->text(), QString("Por favor clique com o mouse ou Pressione <Esc>."));
    QTest::mouseMove(tela.form->CmdPesquisa);
    QCOMPARE(tela.form->mensagem()->text(), QString("Abre uma janela de consulta de estados cadastrados."));
    QTest::mouseClick(tela.form->CmdFechar, Qt::LeftButton);
    QVERIFY(!tela.form->isVisible());
}

void TstEstado::listaDaPesquisa()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    poeEstado(t, "RJ", "Rio De Janeiro");
    poeEstado(t, "MT", "Um Nome De Estado Com Mais De Trinta Letras");
    auto d = abreForm<LookupDialog>(t, "PesquisaEstado");
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QCOMPARE(d->size(), QSize(FormBase::tw(4830), FormBase::tw(4215)));
    QListWidget *l = d->lista()->lista();
    QCOMPARE(d->lista()->objectName(), QString("CmbEstado"));
    QCOMPARE(l->count(), 3);
    QCOMPARE(l->item(0)->text(), QString("Rio De Janeiro                 - RJ"));
    QCOMPARE(l->item(1)->text(), QString("São Paulo                      - SP"));
    QCOMPARE(l->item(2)->text(), QString("Um Nome De Estado Com Mais De  - MT"));
    d->lista()->setCurrentIndex(1);
    QCOMPARE(t.ctx.st.SiglaEstado, QString("SP"));
    d->lista()->setCurrentIndex(2);
    QCOMPARE(t.ctx.st.SiglaEstado, QString("MT"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.SiglaEstado, QString("MT"));
}

void TstEstado::buscaSemDiferencaDeMaiusculas()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    const CadastroSimples &e = endereco::estados();
    for (const QString &nome : {QString("SÃO PAULO"), QString("são paulo"), QString("São Paulo")}) {
        auto r = e.buscaDescricao(t.ctx, nome);
        QVERIFY(r.ok() && r.value);
        QCOMPARE(r.value->text("uf"), QString("SP"));
    }
    QVERIFY(e.buscaChave(t.ctx, "sp").value.has_value());
    // The description stays unique whatever its letter case.
    QCOMPARE(e.grava(t.ctx, "XX", "SÃO PAULO").desfecho, Desfecho::Recusado);
    Resultado r = e.grava(t.ctx, "sp", "Outro");
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), int(DbCode::DuplicateKey));
}

QTEST_MAIN(TstEstado)
#include "tst_estado.moc"
