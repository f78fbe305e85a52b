// The catalogue registers and their lookups, driven as a user would, across
// every catalogue: modes and buttons, code proposal, save with the duplicate
// cure, the failure question, delete, the lookup and the hand-back.
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/TableGateway.h"
#include "core/Mensagens.h"
#include "registers/catalogo/FormulariosCatalogo.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterFormB.h"
#include <QListWidget>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {
struct Tela {
    Tela(TestContext &t, const QString &nome) : spec(catalogo::registro(nome)), form(abreForm<RegisterFormB>(t, nome))
    {
        if (form) {
            codigo = form->TxtCodigo;
            descricao = form->descricao();
        }
    }
    CatalogoSpec spec;
    std::unique_ptr<RegisterFormB> form;
    QLineEdit *codigo = nullptr, *descricao = nullptr;
    QString &devolucao(TestContext &t) const { return t.ctx.st.*spec.devolucao; }
};

void poe(TestContext &t, const CadastroCatalogo &c, const QString &codigo, const QString &descricao)
{
    Row r{{"Codigo", codigo}, {c.campoDescricao, descricao}};
    if (!c.extras.isEmpty())
        r.set(c.extras.first(), "cm");
    QVERIFY(t.db().table(c.tabela).insert(r).ok());
}

QString descricaoDe(TestContext &t, const CadastroCatalogo &c, const QString &codigo)
{
    auto r = c.buscaCodigo(t.ctx, codigo);
    return r.value ? r.value->text(c.campoDescricao) : QStringLiteral("<nenhum>");
}

void formularios()
{
    QTest::addColumn<QString>("nome");
    for (const QString &f : catalogo::formularios())
        QTest::newRow(qPrintable(f)) << f;
}

// Fills what the save needs beyond code and description.
void completa(Tela &tela)
{
    if (tela.form->extra()) {
        foca(tela.form->extra());
        QTest::keyClicks(tela.form->extra(), "cm");
    }
}
} // namespace

class TstCatalogo : public QObject {
    Q_OBJECT
private slots:
    void formaECampos_data() { formularios(); }
    void formaECampos();
    void propostaDoCodigo_data() { formularios(); }
    void propostaDoCodigo();
    void filtroDoCodigo_data() { formularios(); }
    void filtroDoCodigo();
    void gravaEDevolve_data() { formularios(); }
    void gravaEDevolve();
    void duplicadaSemMensagem_data() { formularios(); }
    void duplicadaSemMensagem();
    void descricaoCadastradaMostraORegistro_data() { formularios(); }
    void descricaoCadastradaMostraORegistro();
    void alteraDevolve_data() { formularios(); }
    void alteraDevolve();
    void camposVazios_data() { formularios(); }
    void camposVazios();
    void falhaPerguntaENaoDevolve_data() { formularios(); }
    void falhaPerguntaENaoDevolve();
    void desfechoIncertoGravaUmaVez_data();
    void desfechoIncertoGravaUmaVez();
    void exclui_data() { formularios(); }
    void exclui();
    void alteracaoOuExclusaoDepoisDoCorte_data();
    void alteracaoOuExclusaoDepoisDoCorte();
    void pesquisaPropria_data() { formularios(); }
    void pesquisaPropria();
    void direitosRecusados();
    void unidadeDaMedida();
    void dialogosDePesquisa_data() { formularios(); }
    void dialogosDePesquisa();
    void fechaPeloTeclado();
    void tabelaQueNaoAbreFechaOFormulario();
};

void TstCatalogo::formaECampos()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), tela.spec.titulo);
    QCOMPARE(limiteDigitacao(tela.codigo), 3);
    QCOMPARE(limiteDigitacao(tela.descricao), nome == "FrmCargo" ? 25 : 30);
    QCOMPARE(tela.descricao->objectName(), nome == "FrmMedidaCorporal" ? QString("TxtNome") : QString("TxtDescricao"));
    QCOMPARE(bool(tela.form->extra()), nome == "FrmMedidaCorporal");
    // Opens in entry mode with the next code proposed in the focused code box.
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.form->CmdCodigo->isEnabled());
    QVERIFY(tela.form->CmdFechar->isEnabled());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCatalogo::propostaDoCodigo()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    const CadastroCatalogo &c = tela.spec.cadastro;
    poe(t, c, "001", "Um");
    poe(t, c, "002", "Dois");
    poe(t, c, "005", "Cinco");
    // Entering the code box proposes afresh.
    foca(tela.descricao);
    foca(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("006"));
    struct Caso { const char *digitado, *fica, *descricao, *botoes; };
    const Caso casos[] = {
        {"3", "003", "", "1001"},     // free and below the next code: kept
        {"9", "006", "", "1001"},     // above the next code: replaced by it
        {"2", "002", "Dois", "0111"}, // stored: shown in record mode
        {"", "006", "", "1001"},      // emptied: the proposal comes back
    };
    for (const Caso &k : casos) {
        foca(tela.codigo);
        tela.codigo->clear();
        QTest::keyClicks(tela.codigo, k.digitado);
        foca(tela.descricao);
        QCOMPARE(tela.codigo->text(), QString(k.fica));
        QCOMPARE(tela.descricao->text(), QString(k.descricao));
        QCOMPARE(botoes(tela.form.get()), QString(k.botoes));
    }
    // Enter in the code box moves on to the description.
    foca(tela.codigo);
    enter(tela.codigo);
    QVERIFY(tela.descricao->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCatalogo::filtroDoCodigo()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    tela.codigo->clear();
    QTest::keyClicks(tela.codigo, "a1-b2");
    QCOMPARE(tela.codigo->text(), QString("12"));
    QTest::keyClick(tela.codigo, Qt::Key_Backspace);
    QCOMPARE(tela.codigo->text(), QString("1"));
    // A text that is no number is removed at once, pasted or written.
    tela.codigo->insert("x");
    QCOMPARE(tela.codigo->text(), QString());
    // A control character other than Backspace (Ctrl+A: select all) passes only
    // where every control character does.
    QTest::keyClicks(tela.codigo, "12");
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(tela.codigo, &ctrlA);
    QCOMPARE(tela.codigo->hasSelectedText(), tela.spec.todosControles);
    QCOMPARE(tela.spec.todosControles,
             nome == "FrmCategoria" || nome == "FrmMedidaCorporal" || nome == "FrmCargo");
}

void TstCatalogo::gravaEDevolve()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    tela.devolucao(t) = "";
    foca(tela.descricao);
    // No leading blank; a blank after the first character stays.
    digita(tela.descricao, " supino reto");
    QCOMPARE(tela.descricao->text(), QString("Supino Reto"));
    completa(tela);
    clica(tela.form->CmdGravar);
    QCOMPARE(descricaoDe(t, tela.spec.cadastro, "001"), QString("Supino Reto"));
    QCOMPARE(tela.devolucao(t), QString("001"));
    // Back to entry mode with the next code proposed.
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("002"));
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    // A second record: the caller gets the second code.
    foca(tela.descricao);
    digita(tela.descricao, "leg press");
    completa(tela);
    clica(tela.form->CmdGravar);
    QCOMPARE(tela.devolucao(t), QString("002"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCatalogo::duplicadaSemMensagem()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("001"));
    foca(tela.descricao);
    digita(tela.descricao, "Remada");
    completa(tela);
    // Another workstation stores the proposed code meanwhile.
    poe(t, tela.spec.cadastro, "001", "Outro");
    clica(tela.form->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(descricaoDe(t, tela.spec.cadastro, "002"), QString("Remada"));
    QCOMPARE(descricaoDe(t, tela.spec.cadastro, "001"), QString("Outro"));
    QCOMPARE(tela.devolucao(t), QString("002"));
}

void TstCatalogo::descricaoCadastradaMostraORegistro()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    poe(t, tela.spec.cadastro, "005", "Esteira");
    foca(tela.codigo);
    foca(tela.descricao);
    digita(tela.descricao, "esteira");
    foca(tela.form->CmdLimpar);
    QCOMPARE(tela.codigo->text(), QString("005"));
    QCOMPARE(tela.descricao->text(), QString("Esteira"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    // Enter in a filled description: Altera in record mode (the unit box for measures).
    foca(tela.descricao);
    enter(tela.descricao);
    if (tela.form->extra()) {
        QVERIFY(tela.form->extra()->hasFocus());
        QCOMPARE(tela.form->extra()->text(), QString("cm"));
    } else {
        QVERIFY(tela.form->CmdAlterar->hasFocus());
    }
}

void TstCatalogo::alteraDevolve()
{
    QFETCH(QString, nome);
    TestContext t;
    poe(t, catalogo::cadastro(catalogo::registro(nome).cadastro.tabela), "003", "Velho");
    Tela tela(t, nome);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.codigo, "3");
    foca(tela.descricao);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    tela.descricao->clear();
    digita(tela.descricao, "novo");
    clica(tela.form->CmdAlterar);
    QCOMPARE(descricaoDe(t, tela.spec.cadastro, "003"), QString("Novo"));
    QCOMPARE(t.db().table(tela.spec.cadastro.tabela).count().value, 1);
    QCOMPARE(tela.devolucao(t), QString("003"));
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
}

void TstCatalogo::camposVazios()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->lastText(), tela.spec.descricaoVazia);
    QCOMPARE(t.msgs->beeps, 0);
    QVERIFY(tela.descricao->hasFocus());
    QCOMPARE(t.db().table(tela.spec.cadastro.tabela).count().value, 0);
    // The code box's message (a code box emptied while the focus is elsewhere).
    escreve(tela.codigo, QString());
    digita(tela.descricao, "Algo");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), tela.spec.codigoVazio);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(t.db().table(tela.spec.cadastro.tabela).count().value, 0);
    QVERIFY(t.msgs->answers.isEmpty());
}

void TstCatalogo::falhaPerguntaENaoDevolve()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    tela.devolucao(t) = "xyz";
    foca(tela.descricao);
    digita(tela.descricao, "Prancha");
    completa(tela);
    foca(tela.form->CmdGravar);
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE " + tela.spec.cadastro.tabela));
    respostas(t, {Resp::Yes, Resp::No});
    tela.form->CmdGravar->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 2);
    for (const auto &s : t.msgs->shown) {
        QCOMPARE(s.style, 52);
        QVERIFY(s.text.startsWith("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r"));
        QVERIFY(s.text.endsWith("\r\rDeseja tentar novamente?"));
        QVERIFY(s.text.size() > 100); // the engine's description in between
    }
    QCOMPARE(t.msgs->beeps, 0);
    // Nothing handed back; the screen keeps what was typed, focus in the description.
    QCOMPARE(tela.devolucao(t), QString("xyz"));
    QCOMPARE(tela.descricao->text(), QString("Prancha"));
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.descricao->hasFocus());
}

void TstCatalogo::desfechoIncertoGravaUmaVez_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("feita"); // the COMMIT reached the server (its answer was dropped)
    QTest::addColumn<bool>("deNovo"); // not stored: the failure's "try again?" answered Yes
    for (const QString &f : catalogo::formularios()) {
        QTest::addRow("%s, committed", qPrintable(f)) << f << true << false;
        QTest::addRow("%s, cut before the server", qPrintable(f)) << f << false << false;
        QTest::addRow("%s, cut before the server, tried again", qPrintable(f)) << f << false << true;
    }
}

// The link cut at the save's COMMIT and no new connection taken for a while: the
// screen is held, what was typed on it and nothing handed back, while the server is
// out (the window's first two questions). Once it answers, a committed record is that
// save's success, nothing said; one never committed is the save's failure, saying so,
// the screen as tried, and it is stored once (by the failure's "try again", or by
// Grava). Either way the form goes on as after a save: the code stored under handed
// back (the one proposed was taken meanwhile by another workstation: the next one), the
// screen cleared with the next code proposed.
void TstCatalogo::desfechoIncertoGravaUmaVez()
{
    QFETCH(QString, nome);
    QFETCH(bool, feita);
    QFETCH(bool, deNovo);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t, nome);
    QVERIFY(tela.form);
    const auto linhas = [&] { return direta->table(tela.spec.cadastro.tabela).count().value - 1; };
    QCOMPARE(tela.codigo->text(), QString("001"));
    foca(tela.descricao);
    digita(tela.descricao, "Remada");
    completa(tela);
    poe(t, tela.spec.cadastro, "001", "Supino"); // by another workstation
    tela.devolucao(t) = "xyz";
    // While held: the screen as typed, nothing handed back, the record stored or not.
    QStringList naEspera;
    SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] {
        naEspera << QStringLiteral("%1 %2 %3").arg(linhas()).arg(tela.descricao->text(), tela.devolucao(t));
    });
    if (!feita)
        t.msgs->answer(deNovo ? Resp::Yes : Resp::No); // Deseja tentar novamente?
    clica(tela.form->CmdGravar);
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains("código 001, Remada"), qPrintable(segura->mensagens.first()));
    const QString esperando = QStringLiteral("%1 Remada xyz").arg(feita ? 1 : 0);
    QCOMPARE(naEspera, QStringList({esperando, esperando, esperando}));
    if (feita) {
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    } else {
        // The form's failure: its question, once, saying the save was not made.
        falhaNaoFeitaPerguntada(t);
        if (QTest::currentTestFailed())
            return;
        if (!deNovo) {
            // The screen as tried, nothing handed back; Grava stores it once.
            QCOMPARE(linhas(), 0);
            QCOMPARE(tela.descricao->text(), QString("Remada"));
            QCOMPARE(tela.codigo->text(), QString("001"));
            QCOMPARE(tela.devolucao(t), QString("xyz"));
            QCOMPARE(botoes(tela.form.get()), QString("1001"));
            clica(tela.form->CmdGravar);
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        }
    }
    QCOMPARE(segura->mensagens.size(), 1);
    QCOMPARE(linhas(), 1);
    QCOMPARE(descricaoDe(t, tela.spec.cadastro, "002"), QString("Remada"));
    QCOMPARE(descricaoDe(t, tela.spec.cadastro, "001"), QString("Supino"));
    QCOMPARE(tela.devolucao(t), QString("002"));
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(tela.codigo->text(), QString("003"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
}

void TstCatalogo::exclui()
{
    QFETCH(QString, nome);
    TestContext t;
    Tela tela(t, nome);
    QVERIFY(tela.form);
    const CadastroCatalogo &c = tela.spec.cadastro;
    poe(t, c, "001", "Um");
    poe(t, c, "002", "Dois");
    struct Caso { int resposta; int ficam; };
    for (const Caso &k : {Caso{Resp::No, 2}, Caso{Resp::Yes, 1}}) {
        foca(tela.codigo);
        tela.codigo->clear();
        QTest::keyClicks(tela.codigo, "2");
        foca(tela.descricao);
        QCOMPARE(botoes(tela.form.get()), QString("0111"));
        t.msgs->answer(k.resposta);
        clica(tela.form->CmdExcluir);
        QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
        QCOMPARE(t.msgs->lastStyle(), 36);
        QCOMPARE(t.db().table(c.tabela).count().value, k.ficam);
        // Cleared in every case.
        QVERIFY(tela.codigo->hasFocus());
        QCOMPARE(tela.descricao->text(), QString());
        QCOMPARE(botoes(tela.form.get()), QString("1001"));
    }
    QCOMPARE(descricaoDe(t, c, "002"), QString("<nenhum>"));
    QCOMPARE(t.msgs->beeps, 0);
}

void TstCatalogo::alteracaoOuExclusaoDepoisDoCorte_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("exclui"); // Exclui, or Altera with a new description
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    const QString nome = catalogo::formularios().value(0);
    for (const bool exclui : {false, true})
        for (const auto &m : kModosDoCorte)
            for (const bool feita : {true, false})
                QTest::addRow("%s, %s, %s; %s", qPrintable(nome), exclui ? "deletion" : "alteration",
                              nomeDoCorte(feita), m.nome)
                    << nome << exclui << feita << int(m.depois);
}

// A catalogue record altered (or deleted) with its COMMIT cut stays on screen; once
// the server answers the first is said done or done again, or named as the other
// record is brought up or after Limpa, and the other is altered (deleted) as usual.
void TstCatalogo::alteracaoOuExclusaoDepoisDoCorte()
{
    QFETCH(QString, nome);
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    const CadastroCatalogo &c = catalogo::registro(nome).cadastro;
    poe(t, c, "001", "Um");
    poe(t, c, "002", "Dois");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t, nome);
    QVERIFY(tela.form);
    const QString codigos[] = {"001", "002"}, novas[] = {"Remada", "Supino"};
    const auto traz = [&](int i) {
        foca(tela.codigo);
        tela.codigo->clear();
        QTest::keyClicks(tela.codigo, codigos[i]);
        foca(tela.descricao);
        QCOMPARE(botoes(tela.form.get()), QString("0111"));
        if (!exclui) {
            tela.descricao->selectAll();
            digita(tela.descricao, novas[i]);
        }
    };
    const auto linhas = [&] {
        QStringList n;
        for (int i = 0; i < 2; ++i) {
            auto row = direta->table(c.tabela).seek(c.indiceChave, {codigos[i]});
            if (!row.ok())
                return QStringList{row.status.text()};
            if (exclui ? !row.value : (row.value && row.value->text(c.campoDescricao) == novas[i]))
                n << codigos[i];
        }
        return n;
    };
    traz(0);
    QAbstractButton *botao = exclui ? tela.form->CmdExcluir : tela.form->CmdAlterar;
    corteEOutroRegistro(t, relay, feita, Depois(depois),
                        {.digitaA = [] {},
                         .digitaB = [&] { traz(1); },
                         .grava =
                             [&] {
                                 if (exclui)
                                     t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
                                 clica(botao);
                             },
                         .limpa = [&] { clica(tela.form->CmdLimpar); },
                         .linhas = linhas,
                         .nomeA = nomeDoRegistro(tela.spec.textoCodigo, "001", exclui ? "Um" : "Remada"),
                         .soA = {"001"},
                         .soB = {"002"},
                         .ambos = {"001", "002"},
                         .tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao});
}

void TstCatalogo::pesquisaPropria()
{
    QFETCH(QString, nome);
    TestContext t;
    poe(t, catalogo::registro(nome).cadastro, "004", "Quatro");
    Tela tela(t, nome);
    QVERIFY(tela.form);
    QString antes = "?";
    t.nav->onOpen[tela.spec.pesquisa] = [&] {
        antes = tela.devolucao(t);
        tela.devolucao(t) = "004";
        return 1;
    };
    // A save hands the code back; the register's own lookup then empties it.
    foca(tela.descricao);
    digita(tela.descricao, "Cinco");
    completa(tela);
    clica(tela.form->CmdGravar);
    QCOMPARE(tela.devolucao(t), QString("005"));
    clica(tela.form->CmdCodigo);
    QCOMPARE(t.nav->opened, QStringList{tela.spec.pesquisa});
    QCOMPARE(antes, QString());
    QCOMPARE(tela.devolucao(t), QString());
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(tela.descricao->text(), QString("Quatro"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.descricao->hasFocus());
    // Enter in the empty description opens it too; a code no longer stored shows nothing.
    foca(tela.codigo);
    t.nav->onOpen[tela.spec.pesquisa] = [&] {
        tela.devolucao(t) = "009";
        return 1;
    };
    foca(tela.descricao);
    enter(tela.descricao);
    QCOMPARE(t.nav->opened.size(), 2);
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(tela.devolucao(t), QString());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCatalogo::direitosRecusados()
{
    TestContext t;
    Tela tela(t, "FrmAparelho");
    QVERIFY(tela.form);
    t.ctx.st.PermiteGravar = "N";
    foca(tela.descricao);
    digita(tela.descricao, "Barra");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(t.msgs->lastText().startsWith("ACESSO NEGADO!!!"));
    QCOMPARE(t.db().table("Aparelho").count().value, 0);
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(tela.descricao->text(), QString());
}

void TstCatalogo::unidadeDaMedida()
{
    TestContext t;
    Tela tela(t, "FrmMedidaCorporal");
    QVERIFY(tela.form);
    QLineEdit *unidade = tela.form->extra();
    QCOMPARE(unidade->objectName(), QString("TxtUnidade"));
    QCOMPARE(limiteDigitacao(unidade), 5);
    // No unit before a name.
    foca(unidade);
    QVERIFY(tela.descricao->hasFocus());
    // Enter in the name moves to the unit; the unit is stored as typed.
    digita(tela.descricao, "cintura");
    enter(tela.descricao);
    QVERIFY(unidade->hasFocus());
    // Code and name filled, the unit empty: its message, nothing written.
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo da unidade da medida corporal não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(unidade->hasFocus());
    QCOMPARE(t.db().table("MedidaCorporal").count().value, 0);
    QTest::keyClicks(unidade, " cMxyz");
    QCOMPARE(unidade->text(), QString(" cMxy"));
    enter(unidade);
    QVERIFY(tela.form->CmdGravar->hasFocus());
    clica(tela.form->CmdGravar);
    auto r = t.db().table("MedidaCorporal").seek("MedidaCorporal1", {"001"});
    QVERIFY(r.value);
    QCOMPARE(r.value->text("Nome"), QString("Cintura"));
    QCOMPARE(r.value->text("Unidade"), QString(" cMxy"));
    // The lookup's choice is shown with its unit, and the focus goes to the unit.
    t.nav->onOpen["PesquisaMedidaCorporal"] = [&] {
        t.ctx.st.CodMedidaCorporal = "001";
        return 1;
    };
    foca(tela.descricao);
    enter(tela.descricao);
    QCOMPARE(unidade->text(), QString(" cMxy"));
    QVERIFY(unidade->hasFocus());
    enter(unidade);
    QVERIFY(tela.form->CmdAlterar->hasFocus());
}

void TstCatalogo::dialogosDePesquisa()
{
    QFETCH(QString, nome);
    TestContext t;
    const CatalogoSpec spec = catalogo::registro(nome);
    const int largura = nome == "FrmCargo" ? 25 : 30;
    poe(t, spec.cadastro, "002", "Bravo");
    poe(t, spec.cadastro, "001", "Alfa");
    auto d = abreForm<LookupDialog>(t, spec.pesquisa);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    ListaLinhas *l = d->lista()->lista();
    QCOMPARE(l->count(), 2);
    QCOMPARE(l->linha(0), QString("Alfa").leftJustified(largura) + " - 001");
    QString &dev = t.ctx.st.*spec.devolucao;
    dev.clear();
    d->lista()->setCurrentIndex(1);
    // Selecting writes the code, except in the body measure's lookup.
    QCOMPARE(dev, nome == "FrmMedidaCorporal" ? QString() : QString("002"));
    enter(d->lista()->edicao());
    QCOMPARE(dev, QString("002"));
    QVERIFY(!d->isVisible());
}

void TstCatalogo::fechaPeloTeclado()
{
    for (const QString &nome : {QString("FrmAparelho"), QString("FrmPlano")}) {
        TestContext t;
        Tela tela(t, nome);
        QVERIFY(tela.form);
        tela.form->CmdFechar->setFocus();
        QTest::keyClick(tela.form->CmdFechar, Qt::Key_Space);
        QCoreApplication::processEvents();
        QCOMPARE(tela.form->mensagem()->text(), nome == "FrmPlano"
                                                    ? QString("Por favor clique com o mouse ou pressione <Esc>.")
                                                    : QString("Por favor clique com o mouse ou Pressione <Esc>."));
        QVERIFY(tela.form->isVisible());
    }
}

void TstCatalogo::tabelaQueNaoAbreFechaOFormulario()
{
    TestContext t;
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Cargo"));
    respostas(t, {Resp::Ok, Resp::Ok, Resp::Ok, Resp::Ok});
    const FormFactory *f = FormRegistry::instance().find("FrmCargo");
    std::unique_ptr<QWidget> form((*f)(t.ctx, nullptr));
    // Three tries with TrataErro's message, then the reason, and the form closes.
    QCOMPARE(t.msgs->shown.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.msgs->shown[i].text, textoErro(DbCode::TableMissing));
    QVERIFY(t.msgs->shown[3].text.startsWith("Atenção!!! Não foi possível abrir alguma tabela"));
    form->show();
    QCoreApplication::processEvents();
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
