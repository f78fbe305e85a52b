/*
 * Checks the three menu windows and the about box against a hand-written list of what each menu
 * control must open, clear or end. A line of that list is split by separa and run by confere,
 * which marks the shared variables, runs the command and then reads what the test navigator
 * recorded. The same lines are run twice, once straight from the command table and once through
 * the actions and buttons of a built window, so a wrong table and wrong wiring fail apart. The
 * remaining tests cover captions, timers, keys, hints and the background picture, driving the
 * ticks and the clock by hand.
 */
#include "support/TestContext.h"
#include "core/Menus.h"
#include "sistema/FrmMenu.h"
#include "sistema/FrmMenu2.h"
#include "sistema/FrmMenu3.h"
#include "sistema/FrmSobre.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// Every shared variable a command might clear, by name.
const QList<QPair<QString, QString AppState::*>> &variaveis()
{
    // Pairs a printable name with a pointer to member, so that sujaTudo and limpas can walk the
    // state in a loop and failures can name the variable. A variable left out of this list is
    // neither marked nor read, so a command clearing it would go unnoticed.
    static const QList<QPair<QString, QString AppState::*>> v = {
        {"SiglaEstado", &AppState::SiglaEstado}, {"NomeCidade", &AppState::NomeCidade},
        {"NomeBairro", &AppState::NomeBairro}, {"CodBanco", &AppState::CodBanco},
        {"CodAgencia", &AppState::CodAgencia}, {"CodConta", &AppState::CodConta},
        {"CodAutorizador", &AppState::CodAutorizador}, {"CodCargo", &AppState::CodCargo},
        {"CodDepartamento", &AppState::CodDepartamento}, {"CodEmpresa", &AppState::CodEmpresa},
        {"CodFornecedor", &AppState::CodFornecedor}, {"CodAluno", &AppState::CodAluno},
        {"CodPrograma", &AppState::CodPrograma}, {"DataTCM", &AppState::DataTCM},
        {"DataAntropometria", &AppState::DataAntropometria}, {"CodRecibo", &AppState::CodRecibo},
        {"CodHorario", &AppState::CodHorario}, {"CodInstrutor", &AppState::CodInstrutor},
        {"CodAparelho", &AppState::CodAparelho}, {"CodHistorico", &AppState::CodHistorico},
        {"CodPlanoConta", &AppState::CodPlanoConta}, {"CodTipoDocumento", &AppState::CodTipoDocumento},
        {"CodDocumento", &AppState::CodDocumento}, {"UsuarioSelecionado", &AppState::UsuarioSelecionado},
        {"DataCalendario", &AppState::DataCalendario}, {"Origem", &AppState::Origem},
    };
    return v;
}

// The commands of each menu: control = target form, then the variables it clears.
// "!" ends the program; "?" opens the member browser unless it is open.
const QMap<QString, QStringList> &esperado()
{
    // Lines shared by FrmMenu and FrmMenu2; FrmMenu3 repeats the few it has. The order of the
    // names after the colon does not matter, because confere sorts them before comparing.
    static const QStringList cadastros12 = {
        "MnuCadEstado=FrmEstado:SiglaEstado", "MnuCadCidade=FrmCidade:NomeCidade",
        "MnuCadBairro=FrmBairro:NomeBairro", "MnuCadBanco=FrmBanco:CodBanco",
        "MnuCadAgencia=FrmAgencia:CodBanco,CodAgencia",
        "MnuCadContaCorrente=FrmContaCorrente:CodBanco,CodAgencia,CodConta",
        "MnuCadCargo=FrmCargo:CodCargo", "MnuCadAutorizador=FrmAutorizadores:CodAutorizador",
        "MnuCadDepto=FrmDepartamento:CodDepartamento", "MnuCadAluno=FrmAluno", "MnuCadInstrutor=FrmInstrutor",
        "MnuCadEmpresa=FrmEmpresa:CodEmpresa", "MnuCadFornecedor=FrmFornecedor:CodFornecedor",
        "MnuCadAparelho=FrmAparelho", "MnuCadObjetivo=FrmObjetivo", "MnuCadCategoria=FrmCategoria",
        "MnuCadClassificacao=FrmClassificacao", "MnuCadPlano=FrmPlano", "MnuCadHorario=FrmHorario",
        "MnuCadParametros=FrmParametros", "MnuCadUsuario=frmUsuario", "MnuSair=!",
    };
    static const QStringList listagens = {
        "MnuListAlunoAn=LstAlunoAn", "MnuListAlunoCla=LstAlunoCla", "MnuListAlunoSit=LstAlunoSit",
        "MnuListAlunoCart=LstCarteira",
    };
    static const QStringList relatorios12 = {
        "MnuRelMensalA=RelMensalA", "MnuRelMensalAM=RelMensalAM", "MnuRelMensalAF=RelMensalAF",
        "MnuRelMensalB=RelMensalB", "MnuRelMensalBM=RelMensalBM", "MnuRelMensalG=RelMensalG",
        "MnuRelMensalGM=RelMensalGM", "MnuRelLiberacao=RelLiberacao", "MnuRelPonto=RelPonto",
        "MnuRelFrequenciaM=RelFrequenciaM",
    };
    static const QStringList utilitarios = {"MnuUtCal=FrmCalen", "mnuCalc=FrmCalc", "mnuSobre=FrmSobre"};
    static const QStringList backup = {"MnuBackFazer=FrmBackUp", "MnuBackRestaurar=FrmBackUp2"};
    // Each control may appear once per form: the table test compares whole lists, so a line given
    // twice here would fail against a table holding it once. Two controls may lead to the same
    // form, as CmdBaixa and MnuMovCRCHBaixa do.
    static const QMap<QString, QStringList> m = {
        {"FrmMenu",
         cadastros12 + listagens + relatorios12 + utilitarios + backup + QStringList{
             "MnuCadHistorico=FrmHistorico", "MnuCadPC=FrmPlanoConta", "MnuCadTP=FrmTipoDocumento",
             "MnuCadMedidaCorporal=FrmMedidaCorporal",
             "MnuMovCP=FrmLancCPagar", "MnuMovCC=FrmLancCCorrente", "MnuMovCRCHCad=FrmCadastroCheque",
             "MnuMovCRCHBaixa=FrmBaixaCheque", "MnuMovCRCHEstorno=FrmExtornoCheque",
             "MnuMovGeracaoMensal=FrmGeracaoMensal",
             "MnuMovAntropometria=FrmAntropometria:DataAntropometria,CodAluno",
             "MnuMovTCM=FrmTCM:CodAluno,DataTCM", "MnuMovPrograma=FrmPrograma:CodAluno,CodPrograma",
             "MnuMovLanC=FrmLancCaixa", "MnuMovFC=FrmFechaCaixa",
             "MnuImpCheq=FrmImpChequeA", "MnuImpRec=FrmRecibo",
             "MnuRelCPAED=RelCPPA", "MnuRelCPAV=RelCPVA", "MnuRelCPAF=RelCPFA", "MnuRelCPACO=RelCPPCA",
             "MnuRelCPAE=RelCPEA", "MnuRelCPBDP=RelCPPB", "MnuRelCPBF=RelCPFB", "MnuCPBCO=RelCPPCB",
             "MnuCPBE=RelCPEB", "MnuRelCPBFMP=RelCPFmP",
             "MnuRelCCEAC=RelExtratoAConciliar", "MnuRelCCEC=RelExtratoConciliado", "MnuRelCCEG=RelExtratoGeral",
             "MnuRelCCB=RelBalanco",
             "MnuRelCRCHABCL=RelChequeCA", "MnuRelCRCHABV=RelChequeA", "RelCHBCL=RelChequeCB",
             "RelCHBDB=RelChequePB", "RelCRCHBLD=RelChequeDB", "MnuRelCRCHBVe=RelChequeB",
             "SSCommand2=FrmPontoEntrada", "CmdFichaForn=FrmFichaFornecedor", "CmdBaixa=FrmBaixaCheque",
             "CmdPagar=FrmLancCPagar", "CmdContaCorrente=FrmLancCCorrente", "CmdAluno=FrmAluno",
             "CmdInstrutor=FrmInstrutor", "CmdAparelho=FrmAparelho", "CmdConsultaAlunos=?ConsultaAluno",
             "CmdProgramas=FrmPrograma:CodAluno,CodPrograma", "CmdSair=!",
         }},
        {"FrmMenu2",
         cadastros12 + listagens + relatorios12 + utilitarios + backup + QStringList{
             "CmdAluno=FrmAluno", "CmdInstrutor=FrmInstrutor", "CmdAparelho=FrmAparelho",
             "CmdConsultaAlunos=?ConsultaAluno", "CmdProgramas=FrmPrograma:CodAluno,CodPrograma", "CmdSair=!",
         }},
        {"FrmMenu3",
         utilitarios + QStringList{
             "MnuCadAparelho=FrmAparelho", "MnuCadObjetivo=FrmObjetivo", "MnuCadCategoria=FrmCategoria",
             "MnuCadClassificacao=FrmClassificacao", "MnuCadMedCorp=FrmMedidaCorporal", "MnuCadPlano=FrmPlano",
             "MnuSair=!", "MnuMovTCM=FrmTCM:CodAluno,DataTCM", "MnuMovPrograma=FrmPrograma:CodAluno,CodPrograma",
             "MnuCadMed=FrmAntropometria:DataAntropometria,CodAluno",
             "CmdAparelho=FrmAparelho", "CmdProgramas=FrmPrograma:CodAluno,CodPrograma", "CmdSair=!",
         }},
    };
    return m;
}

// One expected line without its control name. alvo still carries the "!" or "?" mark, and limpa is
// empty when the line has no colon.
struct Esperado { QString alvo; QStringList limpa; };
Esperado separa(const QString &linha)
{
    // "MnuCadAgencia=FrmAgencia:CodBanco,CodAgencia" gives the target FrmAgencia and two
    // variables. "MnuSair=!" gives "!" and no variables: SkipEmptyParts keeps the missing part
    // from becoming a list of one empty name, which would never match what limpas returns.
    const QString resto = linha.section(u'=', 1);
    return {resto.section(u':', 0, 0), resto.section(u':', 1).split(u',', Qt::SkipEmptyParts)};
}

// Gives every listed variable a value that is not empty, so that clearing it leaves a trace. It
// has to run before each command, as the previous one may have left some of them empty.
void sujaTudo(AppContext &ctx)
{
    for (const auto &v : variaveis())
        ctx.st.*v.second = QStringLiteral("x");
}

QStringList limpas(AppContext &ctx)
{
    QStringList out;
    // A variable counts as cleared as soon as it is no longer the mark "x", so a command that put
    // another value there would be reported too. The names come out in the order of variaveis.
    for (const auto &v : variaveis())
        if (ctx.st.*v.second != u"x")
            out << v.first;
    return out;
}

// Builds the window without a parent, so the returned pointer alone owns it. A name other than the
// first two gives FrmMenu3, so callers must pass one of the three form names.
std::unique_ptr<MenuPrincipal> constroi(AppContext &ctx, const QString &form)
{
    if (form == u"FrmMenu")
        return std::make_unique<FrmMenu>(ctx, nullptr);
    if (form == u"FrmMenu2")
        return std::make_unique<FrmMenu2>(ctx, nullptr);
    return std::make_unique<FrmMenu3>(ctx, nullptr);
}

// Checks that running a command did what its expected line says.
void confere(TestContext &t, const QString &linha, const std::function<void()> &executa)
{
    const Esperado e = separa(linha);
    // The navigator is emptied for each line because one context may serve a whole window full of
    // commands; without this the openings of earlier lines would add up.
    t.nav->opened.clear();
    t.nav->quits = 0;
    sujaTudo(t.ctx);
    executa();
    QStringList limpaEsperada = e.limpa;
    QStringList limpaFeita = limpas(t.ctx);
    // Lists compare item by item, so both are sorted: which variables are cleared matters, not in
    // which order.
    limpaEsperada.sort();
    limpaFeita.sort();
    // A failed check returns from confere alone. The caller carries on after it, so one run over a
    // window can report several wrong lines.
    QVERIFY2(limpaFeita == limpaEsperada, qPrintable(linha + " cleared " + limpaFeita.join(',')));
    if (e.alvo == u"!") {
        QVERIFY2(t.nav->quits == 1 && t.nav->opened.isEmpty(), qPrintable(linha));
    } else {
        // "?ConsultaAluno" is expected to open ConsultaAluno, as the callers of confere put
        // nothing among the visible windows. The case where it is already open has a test of its
        // own.
        const QString alvo = e.alvo.startsWith(u'?') ? e.alvo.mid(1) : e.alvo;
        // Comparing the whole list also catches a command that opens its form twice or opens a
        // second one besides.
        QVERIFY2(t.nav->opened == QStringList{alvo}, qPrintable(linha + " opened " + t.nav->opened.join(',')));
        QCOMPARE(t.nav->quits, 0);
    }
}
}

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after. The two names must therefore change together.
class TstMenus : public QObject {
    Q_OBJECT
private slots:
    void tableHasExactlyTheExpectedCommands_data();
    void tableHasExactlyTheExpectedCommands();
    void eachCommandClearsItsVariablesAndOpensItsForm_data();
    void eachCommandClearsItsVariablesAndOpensItsForm();
    void builtWindowWiresEveryItemAndButton_data();
    void builtWindowWiresEveryItemAndButton();
    void memberBrowserOpensOnlyWhenNotOpen();
    void noCommandOpensTheTrialBalance();
    void menuBarCaptionsAndShortcut();
    void frameTexts();
    void dateWrittenOut_data();
    void dateWrittenOut();
    void marqueeRotatesBackToItsStart();
    void clockFollowsTheClock();
    void functionKeysAndEsc();
    void backgroundPicture();
    void hints();
    void closingTheWindowEndsTheProgram();
    void aboutBoxSlidesItsTexts();
};

// One row for each form, named after it. The slot that checks the built windows calls this too, so
// both cover the same forms.
void TstMenus::tableHasExactlyTheExpectedCommands_data()
{
    QTest::addColumn<QString>("form");
    for (const QString &f : esperado().keys())
        QTest::newRow(qPrintable(f)) << f;
}

void TstMenus::tableHasExactlyTheExpectedCommands()
{
    QFETCH(QString, form);
    const DefinicaoMenu *d = definicaoMenu(form);
    // Stops here when the form has no definition, since the next step dereferences the pointer.
    QVERIFY(d);
    QStringList tem, quer;
    for (const ComandoMenu *c : comandosMenu(*d))
        tem << c->controle;
    for (const QString &l : esperado().value(form))
        quer << l.section(u'=', 0, 0);
    // With both lists sorted, a command missing from the table, one too many in it and one listed
    // twice all show up as a difference.
    tem.sort();
    quer.sort();
    QCOMPARE(tem, quer);
}

void TstMenus::eachCommandClearsItsVariablesAndOpensItsForm_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("linha");
    // Rows are named form/control, such as FrmMenu/MnuCadEstado, so a single command can be picked
    // out on the command line and the same control in two forms stays apart.
    for (auto it = esperado().begin(); it != esperado().end(); ++it)
        for (const QString &l : it.value())
            QTest::newRow(qPrintable(it.key() + "/" + l.section(u'=', 0, 0))) << it.key() << l;
}

void TstMenus::eachCommandClearsItsVariablesAndOpensItsForm()
{
    QFETCH(QString, form);
    QFETCH(QString, linha);
    TestContext t;
    // Takes the command straight from the table by its control name, with no window built, so a
    // failure here points to the table or to executaComando and not to the wiring.
    const ComandoMenu *c = comandoMenu(*definicaoMenu(form), linha.section(u'=', 0, 0));
    QVERIFY(c);
    confere(t, linha, [&] { executaComando(t.ctx, *c); });
}

void TstMenus::builtWindowWiresEveryItemAndButton_data()
{
    tableHasExactlyTheExpectedCommands_data();
}

void TstMenus::builtWindowWiresEveryItemAndButton()
{
    QFETCH(QString, form);
    TestContext t;
    // One window serves all the lines of its form. MnuSair comes before many others in the list,
    // so ending the program must only be recorded by the test navigator and leave the window
    // usable for the rest.
    auto w = constroi(t.ctx, form);
    for (const QString &linha : esperado().value(form)) {
        const QString controle = linha.section(u'=', 0, 0);
        // Menu items are looked for first, then buttons; the object name in the window has to
        // equal the control name in the table.
        if (auto *a = w->findChild<QAction *>(controle)) {
            // trigger() does nothing on a disabled action, and click() nothing on a disabled
            // button. Checking the state first gives a failure that names the control instead of
            // one about a form that did not open.
            QVERIFY2(!a->isSeparator() && a->isEnabled() && a->isVisible(), qPrintable(controle));
            confere(t, linha, [a] { a->trigger(); });
        } else if (auto *b = w->findChild<QToolButton *>(controle)) {
            QVERIFY2(b->isEnabled(), qPrintable(controle));
            confere(t, linha, [b] { b->click(); });
        } else {
            // QFAIL leaves the slot, so the lines after a missing control are not tried in that
            // run.
            QFAIL(qPrintable("no control " + controle));
        }
    }
}

void TstMenus::memberBrowserOpensOnlyWhenNotOpen()
{
    TestContext t;
    FrmMenu2 w(t.ctx, nullptr);
    auto *b = w.findChild<QToolButton *>("CmdConsultaAlunos");
    // With the browser listed as visible the first click must open nothing. Once the list is
    // emptied, the same button opens it, which shows that the check is made at each click and not
    // when the window is built.
    t.nav->visible << "ConsultaAluno";
    b->click();
    QVERIFY(t.nav->opened.isEmpty());
    t.nav->visible.clear();
    b->click();
    QCOMPARE(t.nav->opened, QStringList{"ConsultaAluno"});
}

void TstMenus::noCommandOpensTheTrialBalance()
{
    for (const DefinicaoMenu &d : definicoesMenu())
        for (const ComandoMenu *c : comandosMenu(d))
            QVERIFY(!c->form.startsWith("RelBalancete", Qt::CaseInsensitive));
}

void TstMenus::menuBarCaptionsAndShortcut()
{
    TestContext t;
    // The menus must stand in this order, since the actions of the bar are compared as a list. The
    // "&" belongs to the text and marks the letter used with Alt.
    const QMap<QString, QStringList> barras = {
        {"FrmMenu", {"&Cadastros", "&Movimentações", "&Impressos", "&Listagens", "&Relatórios", "&Utilitários"}},
        {"FrmMenu2", {"&Cadastros", "&Listagens", "&Relatórios", "&Utilitários"}},
        {"FrmMenu3", {"&Cadastros", "&Movimentações", "&Utilitários"}},
    };
    for (auto it = barras.begin(); it != barras.end(); ++it) {
        auto w = constroi(t.ctx, it.key());
        QStringList titulos;
        for (QAction *a : w->barra()->actions())
            titulos << a->text();
        QCOMPARE(titulos, it.value());
        QCOMPARE(w->findChild<QAction *>("MnuSair")->shortcut(), QKeySequence("Ctrl+S"));
    }
    // Captions that differ between the levels.
    auto w1 = constroi(t.ctx, "FrmMenu");
    auto w3 = constroi(t.ctx, "FrmMenu3");
    QCOMPARE(w1->findChild<QAction *>("MnuCadMedidaCorporal")->text(), QString("Medida Corporal"));
    QCOMPARE(w3->findChild<QAction *>("MnuCadMedCorp")->text(), QString("Medidas Corporais"));
    QCOMPARE(w1->findChild<QMenu *>("MnuMovCheques")->title(), QString("Cheques"));
    // The rectangle is x, y, width and height within the button's parent.
    QCOMPARE(w1->findChild<QToolButton *>("CmdSair")->geometry(), QRect(896, 592, 113, 57));
}

void TstMenus::frameTexts()
{
    TestContext t;
    // The names are set before the window is built because the caption, the status text and the
    // marquee are checked straight after construction, with no tick in between.
    t.ctx.st.NomeUsuario = "Ana";
    t.ctx.st.NomeEmpresa = "Academia Forte";
    FrmMenu w(t.ctx, nullptr);
    QCOMPARE(w.status2()->text(), QString(" Usuário: Ana"));
    QCOMPARE(w.windowTitle(), QString("Academia Forte"));
    // No test code sets the clock here: the context starts on 5 March 2024, a Tuesday, and other
    // tests count on the same day.
    QCOMPARE(w.data()->text(), QString("Terça, 5 de Março de 2024"));
    QCOMPARE(w.letreiro()->text(),
             QString("   Kelmo  -   Menu Principal  -  Controle de Acessos   -  Controle Financeiros   "
                     "Academia Forte   -"));
    t.ctx.st.NomeEmpresa.clear();
    t.ctx.st.NomeUsuario.clear();
    // A second window is needed to see the emptied names. The fixed parts of the texts stay: the
    // user label keeps its prefix, and the marquee keeps the dashes around the missing company.
    FrmMenu2 w2(t.ctx, nullptr);
    QCOMPARE(w2.status2()->text(), QString(" Usuário: "));
    QCOMPARE(w2.windowTitle(), QString());
    QCOMPARE(w2.letreiro()->text(), QString("   Kelmo - Menu Principal - Frente de Caixa -      -"));
}

void TstMenus::dateWrittenOut_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QString>("texto");
    // The day is written without a leading zero and the weekday without "-feira"; Sunday and
    // Saturday cover both ends of the week.
    QTest::newRow("monday") << QDate(2001, 3, 5) << "Segunda, 5 de Março de 2001";
    QTest::newRow("first of the month") << QDate(2024, 1, 1) << "Segunda, 1 de Janeiro de 2024";
    QTest::newRow("sunday") << QDate(2024, 3, 10) << "Domingo, 10 de Março de 2024";
    QTest::newRow("saturday") << QDate(2024, 12, 28) << "Sábado, 28 de Dezembro de 2024";
}

void TstMenus::dateWrittenOut()
{
    QFETCH(QDate, dia);
    QFETCH(QString, texto);
    QCOMPARE(dataPorExtenso(dia), texto);
}

void TstMenus::marqueeRotatesBackToItsStart()
{
    TestContext t;
    t.ctx.st.NomeEmpresa = "Palvo";
    FrmMenu3 w(t.ctx, nullptr);
    const QString inicio = w.letreiro()->text();
    w.timer1Tick();
    // One tick moves the first character to the end, so "abc" would become "bca".
    QCOMPARE(w.letreiro()->text(), inicio.mid(1) + inicio.left(1));
    // Starts at 1 because one tick was already made above. That makes as many ticks as the text
    // has characters, after which it reads as at the start; its length must not change on the way.
    for (int i = 1; i < inicio.size(); ++i) {
        QCOMPARE(w.letreiro()->text().size(), inicio.size());
        w.timer1Tick();
    }
    QCOMPARE(w.letreiro()->text(), inicio);
    // The timer is running, but the test never enters the event loop, so only the direct calls to
    // timer1Tick turn the text.
    QCOMPARE(w.timer1().interval(), 300);
    QVERIFY(w.timer1().isActive());
}

void TstMenus::clockFollowsTheClock()
{
    TestContext t;
    t.clock->set(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    FrmMenu w(t.ctx, nullptr);
    QCOMPARE(w.hora()->text(), QString("23:59:59"));
    // One second past 23:59:59 crosses midnight, which is the moment when a date written again on
    // a tick would differ from the one written at load.
    t.clock->advance(1);
    w.timer2Tick();
    QCOMPARE(w.hora()->text(), QString("00:00:00"));
    // The date is written once, at load.
    QCOMPARE(w.data()->text(), QString("Terça, 5 de Março de 2024"));
    QCOMPARE(w.timer2().interval(), 1000);
}

void TstMenus::functionKeysAndEsc()
{
    TestContext t;
    FrmMenu2 w(t.ctx, nullptr);
    w.show();
    w.activateWindow();
    // Key presses reach shortcuts only in the active window, so the test waits for it before
    // sending any.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    QTest::keyClick(&w, Qt::Key_F2);
    QTest::keyClick(&w, Qt::Key_F3);
    QTest::keyClick(&w, Qt::Key_F5);
    QTest::keyClick(&w, Qt::Key_F12);
    // The list is compared in order, so each key must open its own form and nothing else.
    QCOMPARE(t.nav->opened, (QStringList{"FrmAtalhos", "FrmCalen", "FrmCalc", "FrmPontoEntrada", "FrmImpressora"}));
    t.nav->opened.clear();
    // A function key with a modifier, Escape and a key with no command must all be ignored; in
    // particular Escape does not close a menu window.
    QTest::keyClick(&w, Qt::Key_F4, Qt::ShiftModifier);
    QTest::keyClick(&w, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_F7);
    QVERIFY(t.nav->opened.isEmpty());
    QVERIFY(w.isVisible());
    QCOMPARE(t.nav->quits, 0);
    // This is the shortcut of MnuSair, here reached through the keyboard rather than by triggering
    // the action.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(t.nav->quits, 1);
}

void TstMenus::backgroundPicture()
{
    TestContext t;
    // A file that cannot be found falls back to the built-in picture, so the window still has a
    // background.
    t.ctx.st.ArquivoFundo = "nao-existe.bmp";
    FrmMenu2 faltando(t.ctx, nullptr);
    QVERIFY(faltando.fundoEmbutido());
    QVERIFY(!faltando.fundo().isNull());

    QPixmap px(40, 30);
    px.fill(Qt::red);
    // The file is saved in the context's folder while the state holds only its name, so the name
    // is looked up from there. The size of 40 by 30 tells this picture from the built-in one.
    QVERIFY(px.save(t.dir() + "/fundo.png"));
    t.ctx.st.ArquivoFundo = "fundo.png";
    FrmMenu3 arquivo(t.ctx, nullptr);
    QVERIFY(!arquivo.fundoEmbutido());
    QCOMPARE(arquivo.fundo().size(), QSize(40, 30));

    FrmMenu nivel1(t.ctx, nullptr); // level 1 ignores the file
    QVERIFY(nivel1.fundoEmbutido());

    // An empty name differs from a missing file: it means no picture at all, and no fallback is
    // used.
    t.ctx.st.ArquivoFundo.clear();
    FrmMenu2 vazio(t.ctx, nullptr);
    QVERIFY(vazio.fundo().isNull());
}

void TstMenus::hints()
{
    TestContext t;
    FrmMenu w(t.ctx, nullptr);
    w.show();
    auto *dica = w.findChild<QLabel *>("Mensagem");
    QVERIFY(dica);
    QCOMPARE(dica->text(), QString());
    QTest::mouseMove(w.findChild<QToolButton *>("CmdSair"), QPoint(5, 5));
    QCOMPARE(dica->text(), QString("Encerramento da Execução do Sistema"));
    QTest::mouseMove(w.findChild<QToolButton *>("CmdAluno"), QPoint(5, 5));
    // CmdAluno has no hint of its own, so the text of the button visited before it stays. Only the
    // move to the bare surface below brings back the general hint.
    QCOMPARE(dica->text(), QString("Encerramento da Execução do Sistema"));
    QTest::mouseMove(w.findChild<QWidget *>("Superficie"), QPoint(3, 200));
    QCOMPARE(dica->text(), QString("F1 - Atalhos"));
}

void TstMenus::closingTheWindowEndsTheProgram()
{
    TestContext t;
    FrmMenu3 w(t.ctx, nullptr);
    w.show();
    w.close();
    // Closing by the window frame is counted exactly once, the same as the exit commands.
    QCOMPARE(t.nav->quits, 1);
}

void TstMenus::aboutBoxSlidesItsTexts()
{
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia Forte";
    FrmSobre f(t.ctx, nullptr);
    QCOMPARE(f.windowTitle(), QString("Sobre"));
    QCOMPARE(f.findChild<QLabel *>("lblNome")->text(), QString("Academia Forte"));
    QCOMPARE(f.findChild<QLabel *>("Tarsk")->text(), QString("Kelmo"));
    QCOMPARE(f.findChild<QLabel *>("Vantro")->text(), QString("Vantro Durodezi"));
    using A = std::array<int, 5>;
    // Left positions in twips, in the order in which the labels move; the last one is lblNome, as
    // the checks of its x show.
    QCOMPARE(f.esquerdas(), (A{7320, 7320, 7320, 7320, 7320}));
    QVERIFY(f.timer2().isActive());
    // 2001 steps of 8 twips, one label after the other.
    f.timer2Tick();
    // From 7320 to 3480 a label covers 3840 twips, or 480 steps of 8. Four labels use 1920 of the
    // 2001 steps, which leaves 81 for the fifth: 7320 - 648 = 6672.
    QCOMPARE(f.esquerdas(), (A{3480, 3480, 3480, 3480, 7320 - 81 * 8}));
    // Twips become pixels at 15 to one, with 7 added to round to the nearest: (6672 + 7) / 15 is
    // 445.
    QCOMPARE(f.findChild<QLabel *>("lblNome")->x(), (7320 - 81 * 8 + 7) / 15);
    QVERIFY(f.timer2().isActive());
    // The fifth label needs only 399 more steps, so this tick reaches the end and stops the timer
    // before its 2001 steps are used up. 3480 / 15 gives the 232 below.
    f.timer2Tick();
    QCOMPARE(f.esquerdas(), (A{3480, 3480, 3480, 3480, 3480}));
    QVERIFY(!f.timer2().isActive());
    QCOMPARE(f.findChild<QLabel *>("lblNome")->x(), 232);
    // The band runs behind the picture, not across it.
    QCOMPARE(f.childAt(FormBase::tw(1500), FormBase::tw(2400)), f.findChild<QLabel *>("Image1"));
    QCOMPARE(f.childAt(FormBase::tw(3440), FormBase::tw(2400)), f.findChild<QLabel *>("Label8"));
    f.show();
    QTest::keyClick(&f, Qt::Key_F2); // no function keys here
    QVERIFY(t.nav->opened.isEmpty());
    // Here Escape closes the window, unlike in the menus.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
