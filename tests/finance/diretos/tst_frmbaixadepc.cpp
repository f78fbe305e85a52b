// The direct bank posting screen, driven as a user would: the presets of each
// caller's mode, the Enter walk and the save, the refusals, the retry question, the
// date, reconcile and amount boxes, the focus guards, the lookups and the registers
// opened on the spot whose codes the boxes take back.
#include "finance/diretos/FrmBaixaDepC.h"
#include "finance/ledger/LedgerFixture.h"
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "core/TableGateway.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const AccountKey kConta; // 001 / 1234 / 56789-0

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

void cadastros(TestContext &t, bool comEmpresa = true)
{
    insere(t, "Banco", {{"codigo", "001"}, {"abreviacao", "BB"}, {"nome", "BANCO DO BRASIL"}});
    insere(t, "agencia", {{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}, {"descbanco", "BANCO DO BRASIL"}});
    conta(t, kConta, reais(100000), reais(50000));
    historico(t, "010", "C", "DEPOSITO");
    historico(t, "020", "D", "SAQUE");
    historico(t, "040", "X", "SEM TIPO");
    if (comEmpresa)
        insere(t, "Empresa", {{"codigo", "001"}, {"abreviacao", "KELMO"}});
    insere(t, "PlanoConta", {{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}});
}

QStringList numeros(TestContext &t)
{
    QStringList out;
    auto rows = t.db().table("GeraCodigo").rows("geracodigo1");
    for (const Row &r : std::as_const(rows.value))
        out << r.text("codigo");
    return out;
}

// The form opened as a caller opens it: the preset properties set on the built form
// before it shows.
struct Tela {
    explicit Tela(TestContext &t, const QVariantMap &preset = {})
    {
        const FormFactory *fab = FormRegistry::instance().find("FrmBaixaDepC");
        QVERIFY(fab);
        f.reset(qobject_cast<FrmBaixaDepC *>((*fab)(t.ctx, nullptr)));
        QVERIFY(f);
        for (auto it = preset.begin(); it != preset.end(); ++it)
            f->setProperty(qPrintable(it.key()), it.value());
        QVERIFY(abre(f.get()));
    }
    std::unique_ptr<FrmBaixaDepC> f;
};

const QVariantMap kCaixa{{"Origem", "LancCaixa"}, {"Data", "28/02/2024"}, {"Valor", "1.234,50"}};

// Lets a chain of focus guards (each deferred past its focus change) run out.
void assenta()
{
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

// Types into the focused box and presses Enter.
void enterCom(const QString &texto)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    digita(w, texto);
    enter(w);
}

// The account block confirmed: bank, agency and account typed with Enter.
void contaConfirmada(FrmBaixaDepC *f)
{
    foca(f->TxtBanco);
    enterCom("1");
    enterCom("1234");
    enterCom("56789-0");
    QVERIFY(f->TxtHistorico->hasFocus());
}

// The usual start: the registers, the form as the cash screen opens it and (unless
// told otherwise) the account block confirmed.
struct Inicio {
    explicit Inicio(bool confirma = true) : tela((cadastros(t), t), kCaixa), f(tela.f.get())
    {
        if (confirma && f)
            contaConfirmada(f);
    }
    TestContext t;
    Tela tela;
    FrmBaixaDepC *f;
};

} // namespace

class TstFrmBaixaDepC : public QObject {
    Q_OBJECT
private slots:
    void aberturas_data();
    void aberturas();
    void abertoPeloCaixa();
    void caminhoCompletoEGravacao();
    void checagemParaNoPrimeiroVazio();
    void historicoSemTipoRecusado();
    void falhaPerguntaDeNovo();
    void falhaRecusadaLimpaATela();
    void desfechoIncertoDitoNaProxima_data();
    void desfechoIncertoDitoNaProxima();
    void igualAoReabrir_data();
    void igualAoReabrir();
    void dataPelaMetadeNaoChegaAGravar();
    void caixaDeData();
    void caixaConciliar();
    void caixaDeValor();
    void guardasDeFoco();
    void saidaDaConta();
    void digitacao();
    void cadastroNaHora_data();
    void cadastroNaHora();
    void cadastroRecusado();
    void grupoCadastradoNaHora();
    void empresaNaoCadastrada();
    void pesquisas();
    void contaEmUmaEscolha();
    void origemAoFechar();
    void escFecha();
};

// ---------------------------------------------------------------- opening

void TstFrmBaixaDepC::aberturas_data()
{
    QTest::addColumn<QVariantMap>("preset");
    QTest::addColumn<QString>("origem"); // the shared Origem the caller left
    QTest::addColumn<bool>("empresa");   // company 001 registered
    QTest::addColumn<QStringList>("esperado"); // date, amount, company, company label
    QTest::newRow("cash book") << kCaixa << "LancCaixa" << true
                               << QStringList{"28/02/2024", "1.234,50", "001", "KELMO"};
    QTest::newRow("cheque settlement")
        << QVariantMap{{"Origem", "BaixaCheque"}, {"Data", "04/03/2024"}} << "BaixaCheque" << true
        << QStringList{"04/03/2024", "", "001", "KELMO"};
    QTest::newRow("no company 001") << kCaixa << "LancCaixa" << false
                                    << QStringList{"28/02/2024", "1.234,50", "001", ""};
    QTest::newRow("mode in Origem only") << QVariantMap{{"Data", "04/03/2024"}} << "BaixaCheque" << true
                                         << QStringList{"04/03/2024", "", "001", "KELMO"};
    QTest::newRow("unknown word") << QVariantMap{{"Origem", "BaixaNota"}, {"Data", "04/03/2024"}, {"Valor", "9,00"}}
                                  << "BaixaNota" << true << QStringList{"__/__/____", "", "", ""};
}

void TstFrmBaixaDepC::aberturas()
{
    QFETCH(QVariantMap, preset);
    QFETCH(QString, origem);
    QFETCH(bool, empresa);
    QFETCH(QStringList, esperado);
    TestContext t;
    cadastros(t, empresa);
    t.ctx.st.Origem = origem;
    Tela tela(t, preset);
    FrmBaixaDepC *f = tela.f.get();
    QCOMPARE(f->windowTitle(), QString("Lançamentos Diretos em Conta Corrente"));
    QCOMPARE(f->TxtData->texto(), esperado[0]);
    QCOMPARE(f->TxtValor->text(), esperado[1]);
    QVERIFY(f->TxtValor->isEnabled());
    QCOMPARE(f->TxtEmpresa->text(), esperado[2]);
    QCOMPARE(f->LblDescEmpresa->text(), esperado[3]);
    QCOMPARE(f->TxtConciliar->text(), QString("N"));
    for (QLineEdit *b : {f->TxtBanco, f->TxtHistorico, f->TxtGrupo, f->TxtObservacao})
        QVERIFY(b->text().isEmpty());
    QVERIFY(!f->CmdGravar->isEnabled());
    QVERIFY(f->TxtBanco->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

// The cash book opens it through the Navigator with the mode, the date and the
// amount as the form's properties.
void TstFrmBaixaDepC::abertoPeloCaixa()
{
    TestContext t;
    cadastros(t);
    QStringList visto;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &, QWidget *w) {
        if (!abre(w))
            return 0;
        auto *f = qobject_cast<FrmBaixaDepC *>(w);
        if (f)
            visto = {f->TxtData->texto(), f->TxtValor->text(), f->TxtEmpresa->text()};
        return 0;
    };
    t.ctx.st.Origem = diretos::ModoCaixa;
    t.ctx.nav().showModal("FrmBaixaDepC", [](QWidget *w) {
        w->setProperty(diretos::PresetOrigem, diretos::ModoCaixa);
        w->setProperty(diretos::PresetData, "05/03/2024");
        w->setProperty(diretos::PresetValor, "50,00");
    });
    QCOMPARE(visto, (QStringList{"05/03/2024", "50,00", "001"}));
}

// ---------------------------------------------------------------- posting

void TstFrmBaixaDepC::caminhoCompletoEGravacao()
{
    TestContext t;
    cadastros(t);
    t.ctx.st.Origem = "LancCaixa";
    Tela tela(t, kCaixa);
    FrmBaixaDepC *f = tela.f.get();

    enterCom("1");
    QCOMPARE(f->TxtBanco->text(), QString("001"));
    QCOMPARE(f->LblDescBanco->text(), QString("BB"));
    QVERIFY(f->TxtAgencia->hasFocus());
    enterCom("1234");
    QCOMPARE(f->LblDescAgencia->text(), QString("CENTRO"));
    QVERIFY(f->TxtConta->hasFocus());
    QVERIFY(!f->CmdGravar->isEnabled());
    enterCom("56789-0");
    QCOMPARE(f->LblDescConta->text(), QString("ACADEMIA KELMO"));
    QVERIFY(f->CmdGravar->isEnabled());
    QVERIFY(f->TxtHistorico->hasFocus());
    enterCom("10");
    QCOMPARE(f->TxtHistorico->text(), QString("010"));
    QCOMPARE(f->LblDescHistorico->text(), QString("DEPOSITO"));
    QVERIFY(f->TxtData->hasFocus());
    enter(f->TxtData); // the preset date, with its full year
    QVERIFY(f->TxtConciliar->hasFocus());
    QTest::keyClick(f->TxtConciliar, Qt::Key_Backspace);
    enterCom("s");
    QCOMPARE(f->TxtConciliar->text(), QString("S"));
    QVERIFY(f->TxtValor->hasFocus());
    enter(f->TxtValor);
    QVERIFY(f->TxtEmpresa->hasFocus());
    enter(f->TxtEmpresa);
    QVERIFY(f->TxtGrupo->hasFocus());
    enterCom("101");
    QCOMPARE(f->TxtGrupo->text(), QString("0101"));
    QVERIFY(f->TxtObservacao->hasFocus());
    QCOMPARE(f->LblDescGrupo->text(), QString("RECEITAS"));
    QCOMPARE(f->tipoGrupo(), QString("C"));
    digita(f->TxtObservacao, "repasse do caixa");
    QCOMPARE(f->TxtObservacao->text(), QString("Repasse Do Caixa"));
    enter(f->TxtObservacao);
    QVERIFY(f->CmdGravar->hasFocus());
    enter(f->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());

    const auto e = guardado(t.db(), chave(kConta, "010", "05031"));
    QVERIFY(e);
    QCOMPARE(e->text("descbanco"), QString("BB"));
    QCOMPARE(e->text("descconta"), QString("ACADEMIA KELMO"));
    QCOMPARE(e->text("tipogrupo"), QString("C"));
    QCOMPARE(e->text("observacao"), QString("Repasse Do Caixa"));
    QCOMPARE(e->text("conciliacao"), QString("S"));
    QCOMPARE(e->date("dataconciliacao"), QDate(2024, 2, 28));
    QCOMPARE(e->money("valor"), reais(123450));
    const Saldos s = saldos(t.db(), kConta);
    QCOMPARE(s.saldoatual, reais(100000 + 123450));
    QCOMPARE(s.totalcredito, reais(123450));
    QCOMPARE(s.saldocatual, reais(50000 + 123450));
    QCOMPARE(numeros(t), QStringList{"000001"});

    // The screen cleared for the next posting; the reconcile choice kept.
    for (QLineEdit *b : {f->TxtBanco, f->TxtAgencia, f->TxtConta, f->TxtHistorico, f->TxtValor, f->TxtEmpresa,
                         f->TxtGrupo, f->TxtObservacao})
        QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
    for (QLabel *l : {f->LblDescBanco, f->LblDescAgencia, f->LblDescConta, f->LblDescHistorico, f->LblDescEmpresa,
                      f->LblDescGrupo})
        QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QCOMPARE(f->TxtConciliar->text(), QString("S"));
    QVERIFY(f->tipoGrupo().isEmpty());
    QVERIFY(!f->CmdGravar->isEnabled());
    QVERIFY(f->TxtBanco->hasFocus());
    QVERIFY(f->isVisible());
}

void TstFrmBaixaDepC::checagemParaNoPrimeiroVazio()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    // History and group empty: only the history is reported.
    t.msgs->answer(Resp::Ok);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao histórico do lançamento não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(f->TxtHistorico->hasFocus());
    QVERIFY(numeros(t).isEmpty());
}

void TstFrmBaixaDepC::historicoSemTipoRecusado()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("40");
    escreve(f->TxtGrupo, "0101");
    const QString antes = retrato(t.db());
    t.msgs->answer(Resp::Ok);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! O histórico 040 não está cadastrado"));
    QCOMPARE(retrato(t.db()), antes);
    // The screen stays as typed.
    QCOMPARE(f->TxtHistorico->text(), QString("040"));
    QCOMPARE(f->TxtConta->text(), QString("56789-0"));
    QVERIFY(f->CmdGravar->isEnabled());
    QVERIFY(f->TxtHistorico->hasFocus());
}

void TstFrmBaixaDepC::desfechoIncertoDitoNaProxima_data()
{
    linhasDoCorteEOutroRegistro(false);
}

// The link cut at a posting's COMMIT and no new connection taken for a while: the
// screen is held with the posting on it until the server answers. Found stored, the
// form goes on as after a save (the screen cleared); not stored, its failure says so
// and the posting is stored once. Another posting typed next, over the one not stored
// or whole on the cleared screen, is stored as any other: never the earlier one
// twice, never the next one lost.
void TstFrmBaixaDepC::desfechoIncertoDitoNaProxima()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t, kCaixa);
    FrmBaixaDepC *f = tela.f.get();
    QVERIFY(f);
    CasoDoCorte c;
    c.digitaA = [&] {
        contaConfirmada(f);
        enterCom("20");
        escreve(f->TxtGrupo, "0101");
    };
    c.digitaB = [&] {
        if (c.sobreA) {
            // Typed over the first posting, kept on screen as tried.
            QCOMPARE(f->TxtConta->text(), QString("56789-0"));
            foca(f->TxtHistorico);
            f->TxtHistorico->selectAll();
        } else {
            // The first one stored: the screen was cleared as after a save.
            QVERIFY(f->TxtBanco->text().isEmpty());
            QVERIFY(f->TxtValor->text().isEmpty());
            contaConfirmada(f);
        }
        enterCom("10");
        f->TxtData->setTexto("28/02/2024");
        escreve(f->TxtValor, "10,00");
        escreve(f->TxtEmpresa, "001");
        escreve(f->TxtGrupo, "0101");
    };
    c.grava = [&] { clica(f->CmdGravar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("LancContaCorrente").rows("Lancamento2").value)
            out << r.text("historico") + ' ' + r.money("valor").format();
        out.sort();
        return out;
    };
    c.nomeA = "lançamento direto, conta 56789-0, 1.234,50";
    c.soA = {"020 1.234,50"};
    c.soB = {"010 10,00"};
    c.ambos = {"010 10,00", "020 1.234,50"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    // A stored posting leaves the screen as after a save.
    QVERIFY(f->TxtBanco->text().isEmpty());
}

void TstFrmBaixaDepC::igualAoReabrir_data()
{
    linhasDoIgualDepoisDoCorte(false, false, true);
}

// A posting whose save was cut at its COMMIT, the window closed while held: the clerk
// is told so once; opened anew once the server answers, the earlier posting is named
// as stored or not, and the same posting typed again is stored as another, unasked.
void TstFrmBaixaDepC::igualAoReabrir()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cadastros(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto tela = std::make_unique<Tela>(t, kCaixa);
    QVERIFY(tela->f);
    CasoDoCorte c;
    c.digitaA = [&] {
        contaConfirmada(tela->f.get());
        enterCom("20");
        escreve(tela->f->TxtGrupo, "0101");
    };
    c.grava = [&] { clica(tela->f->CmdGravar); };
    c.reabre = [&] { tela = std::make_unique<Tela>(t, kCaixa); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("LancContaCorrente").rows("Lancamento2").value)
            out << r.text("historico") + ' ' + r.money("valor").format();
        out.sort();
        return out;
    };
    c.nomeA = "lançamento direto, conta 56789-0, 1.234,50";
    c.soA = {"020 1.234,50"};
    c.aDuasVezes = {"020 1.234,50", "020 1.234,50"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
}

void TstFrmBaixaDepC::falhaPerguntaDeNovo()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("20");
    escreve(f->TxtGrupo, "0101");
    int tentativas = 0;
    f->lancamento().falhaEm = [&](diretos::LancamentoDireto::Passo p) {
        if (p == diretos::LancamentoDireto::Passo::Confirma && ++tentativas == 1)
            return DbStatus::error(DbCode::Other, "falha injetada");
        return DbStatus();
    };
    t.msgs->answer(Resp::Yes);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'falha injetada'\r\n"
                                         "Deseja tentar a gravação novamento?"));
    // The second try stored it, with the first number: the failed try used none.
    QCOMPARE(numeros(t), QStringList{"000001"});
    QVERIFY(guardado(t.db(), chave(kConta, "020", "05031")));
    QCOMPARE(saldos(t.db(), kConta).saldoatual, reais(100000 - 123450));
    QVERIFY(f->TxtBanco->text().isEmpty());
}

void TstFrmBaixaDepC::falhaRecusadaLimpaATela()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("10");
    escreve(f->TxtGrupo, "0101");
    const QString antes = retrato(t.db());
    injeta(t.db(), "ContaCorrente", "UPDATE");
    respostas(t, {Resp::Yes, Resp::No});
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 20);
    retiraFalha(t.db(), "ContaCorrente");
    QCOMPARE(retrato(t.db()), antes);
    QVERIFY(f->TxtBanco->text().isEmpty());
    QVERIFY(f->TxtHistorico->text().isEmpty());
    QCOMPARE(f->TxtConciliar->text(), QString("N"));
    QVERIFY(!f->CmdGravar->isEnabled());
}

// A date left partly typed (Tab leaves it as it is) never reaches the write: the
// screen's date message, the focus in the date box, no row and no number, the
// posting kept; made whole, it posts.
void TstFrmBaixaDepC::dataPelaMetadeNaoChegaAGravar()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("10");
    QVERIFY(f->TxtData->hasFocus());
    f->TxtData->setTexto("__/__/____");
    f->TxtData->setCursorPosition(0);
    digita(f->TxtData, "2802");
    QTest::keyClick(f->TxtData, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(f->TxtConciliar->hasFocus());
    QCOMPARE(f->TxtData->texto(), QString("28/02/____"));
    enter(f->TxtConciliar);
    enter(f->TxtValor);
    enter(f->TxtEmpresa);
    enterCom("101");
    digita(f->TxtObservacao, "repasse");
    enter(f->TxtObservacao);
    QVERIFY(f->CmdGravar->hasFocus());
    const int lancamentos = t.db().table("LancContaCorrente").count().value;
    const QString antes = retrato(t.db());
    QStringList caixas;
    for (QLineEdit *b : f->findChildren<QLineEdit *>())
        caixas << b->objectName() + "=" + b->displayText();

    t.msgs->answer(Resp::Ok);
    enter(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(t.db().table("LancContaCorrente").count().value, lancamentos);
    QCOMPARE(retrato(t.db()), antes);
    QVERIFY(numeros(t).isEmpty());
    QStringList depois;
    for (QLineEdit *b : f->findChildren<QLineEdit *>())
        depois << b->objectName() + "=" + b->displayText();
    QCOMPARE(depois, caixas);
    QVERIFY(f->CmdGravar->isEnabled());

    // The year typed: posted.
    f->TxtData->setTexto("28/02/2024");
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.db().table("LancContaCorrente").count().value, lancamentos + 1);
    QCOMPARE(numeros(t), QStringList{"000001"});
    QVERIFY(f->TxtBanco->text().isEmpty());
}

// ---------------------------------------------------------------- boxes

void TstFrmBaixaDepC::caixaDeData()
{
    TestContext t;
    cadastros(t);
    Tela tela(t);
    FrmBaixaDepC *f = tela.f.get();
    contaConfirmada(f);
    enterCom("10");
    QVERIFY(f->TxtData->hasFocus());
    assenta();
    QVERIFY(!f->TxtData->hasSelectedText());
    QCOMPARE(f->TxtData->cursorPosition(), 0);
    // Enter on the empty mask: today.
    enter(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QVERIFY(f->TxtConciliar->hasFocus());

    // A two-digit year completed; a second Enter moves on.
    foca(f->TxtData);
    f->TxtData->setTexto("__/__/____");
    f->TxtData->setCursorPosition(0);
    digita(f->TxtData, "280224");
    enter(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("28/02/2024"));
    QVERIFY(f->TxtData->hasFocus());
    enter(f->TxtData);
    QVERIFY(f->TxtConciliar->hasFocus());

    // 31 February: the message, the mask reset, the focus back.
    foca(f->TxtData);
    f->TxtData->setTexto("31/02/2024");
    t.msgs->answer(Resp::Ok);
    enter(f->TxtData);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());

    // A day only, left with Tab: no message.
    f->TxtData->setTexto("05/__/____");
    QTest::keyClick(f->TxtData, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(f->TxtData->texto(), QString("05/__/____"));
}

void TstFrmBaixaDepC::caixaConciliar()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("10");
    foca(f->TxtConciliar);
    f->TxtConciliar->selectAll();
    digita(f->TxtConciliar, "x");
    QCOMPARE(f->TxtConciliar->text(), QString("X"));
    t.msgs->answer(Resp::Ok);
    enter(f->TxtConciliar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher este campo com 'S' ou 'N'."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f->TxtConciliar->text().isEmpty());
    QVERIFY(f->TxtConciliar->hasFocus());
    // Left empty: the message and the focus back.
    t.msgs->answer(Resp::Ok);
    foca(f->TxtValor);
    QCOMPARE(t.msgs->shown.size(), 2);
    QVERIFY(f->TxtConciliar->hasFocus());
    digita(f->TxtConciliar, "n");
    enter(f->TxtConciliar);
    QVERIFY(f->TxtValor->hasFocus());
}

void TstFrmBaixaDepC::caixaDeValor()
{
    TestContext t;
    cadastros(t);
    Tela tela(t, QVariantMap{{"Origem", "BaixaCheque"}, {"Data", "04/03/2024"}});
    FrmBaixaDepC *f = tela.f.get();
    contaConfirmada(f);
    enterCom("10");
    struct Caso {
        QString digitado, depois;
        bool segue;
    };
    const Caso casos[] = {{"12,5", "12,50", true}, {"1500", "1.500,00", true}, {"3.5", "3,50", true},
                          {"", "0,00", false},     {"0", "0,00", false},       {"12345678901", "1.234.567.890,00", true}};
    for (const Caso &c : casos) {
        foca(f->TxtValor);
        escreve(f->TxtValor, QString());
        digita(f->TxtValor, c.digitado);
        enter(f->TxtValor);
        QCOMPARE(f->TxtValor->text(), c.depois);
        QCOMPARE(f->TxtEmpresa->hasFocus(), c.segue);
        QCOMPARE(f->TxtValor->hasFocus(), !c.segue);
    }
    // A letter empties the box.
    foca(f->TxtValor);
    escreve(f->TxtValor, QString());
    digita(f->TxtValor, "12a");
    QVERIFY(f->TxtValor->text().isEmpty());
    // Leaving formats.
    digita(f->TxtValor, "7");
    foca(f->TxtEmpresa);
    QCOMPARE(f->TxtValor->text(), QString("7,00"));
}

void TstFrmBaixaDepC::guardasDeFoco()
{
    Inicio i(false);
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    foca(f->TxtAgencia);
    QVERIFY(f->TxtBanco->hasFocus());
    escreve(f->TxtBanco, "001");
    foca(f->TxtConta);
    QVERIFY(f->TxtAgencia->hasFocus());
    escreve(f->TxtBanco, QString());
    contaConfirmada(f);
    for (QWidget *w : std::initializer_list<QWidget *>{f->TxtData, f->TxtValor, f->TxtGrupo, f->TxtObservacao,
                                                       f->TxtEmpresa}) {
        foca(w);
        QVERIFY2(f->TxtHistorico->hasFocus(), qPrintable(w->objectName()));
    }
    enterCom("10");
    escreve(f->TxtValor, "0,00");
    foca(f->TxtEmpresa);
    QVERIFY(f->TxtValor->hasFocus());
    // Entering the agency box empties the account.
    foca(f->TxtAgencia);
    QVERIFY(f->TxtConta->text().isEmpty());
    // A click into the bank box empties the account block.
    escreve(f->TxtAgencia, "1234");
    clicaNaCaixa(f->TxtBanco);
    for (QLineEdit *b : {f->TxtBanco, f->TxtAgencia, f->TxtConta})
        QVERIFY(b->text().isEmpty());
    QVERIFY(f->LblDescBanco->text().isEmpty());
    // Buttons refused while the box they need is empty: the focus goes back box by
    // box to the first empty one.
    escreve(f->TxtHistorico, QString());
    clica(f->CmdGrupo);
    assenta();
    QVERIFY(f->TxtBanco->hasFocus());
    clica(f->CmdCalendario1);
    assenta();
    QVERIFY(f->TxtBanco->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
}

// The account box is left only empty or towards the history box.
void TstFrmBaixaDepC::saidaDaConta()
{
    Inicio i(false);
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("1");
    enterCom("1234");
    digita(f->TxtConta, "56789-0");
    foca(f->CmdPesquisaContaC);
    assenta();
    QVERIFY(f->TxtHistorico->hasFocus());
    QCOMPARE(f->LblDescConta->text(), QString("ACADEMIA KELMO"));
    QVERIFY(f->CmdGravar->isEnabled());
    // Not registered: emptied, and the focus back.
    foca(f->TxtConta);
    escreve(f->TxtConta, "404");
    foca(f->CmdPesquisaContaC);
    assenta();
    QVERIFY(f->TxtConta->hasFocus());
    QVERIFY(f->TxtConta->text().isEmpty());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmBaixaDepC::digitacao()
{
    Inicio i(false);
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    // A space first is dropped; a letter in a numeric box empties it.
    digita(f->TxtBanco, " ");
    QVERIFY(f->TxtBanco->text().isEmpty());
    digita(f->TxtBanco, "0a");
    QVERIFY(f->TxtBanco->text().isEmpty());
    contaConfirmada(f);
    digita(f->TxtHistorico, "1x");
    QVERIFY(f->TxtHistorico->text().isEmpty());
    enterCom("10");
    // The group box takes no letter at all.
    escreve(f->TxtValor, "10,00");
    foca(f->TxtGrupo);
    digita(f->TxtGrupo, "1a0");
    QCOMPARE(f->TxtGrupo->text(), QString("10"));
    // The note: proper case while typing at the end, left alone inside.
    escreve(f->TxtGrupo, QString());
    foca(f->TxtObservacao);
    digita(f->TxtObservacao, " um dois");
    QCOMPARE(f->TxtObservacao->text(), QString("Um Dois"));
    f->TxtObservacao->setCursorPosition(1);
    digita(f->TxtObservacao, "X");
    QCOMPARE(f->TxtObservacao->text(), QString("UXm Dois"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// ---------------------------------------------------------------- registers on the spot

void TstFrmBaixaDepC::cadastroNaHora_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("pergunta");
    QTest::addColumn<QString>("cadastro");
    QTest::newRow("bank") << "TxtBanco" << "Atenção!!! Este banco não está cadastro. Deseja cadastrar?" << "FrmBanco";
    QTest::newRow("agency") << "TxtAgencia" << "Atenção!!! Esta agência não está cadastra. Deseja cadastrar?"
                            << "FrmAgencia";
    QTest::newRow("account") << "TxtConta" << "Atenção!!! Esta conta não está cadastra. Deseja cadastrar?"
                             << "FrmContaCorrente";
    QTest::newRow("history") << "TxtHistorico" << "Atenção!!! Este historico não está cadastro. Deseja cadastrar?"
                             << "FrmHistorico";
}

// Answered Yes: the register opens with the box's word in Origem and what it needs
// preset; the code it hands back is taken into the box and sought.
void TstFrmBaixaDepC::cadastroNaHora()
{
    QFETCH(QString, caixa);
    QFETCH(QString, pergunta);
    QFETCH(QString, cadastro);
    TestContext t;
    cadastros(t);
    t.ctx.st.Origem = "LancCaixa";
    Tela tela(t, kCaixa);
    FrmBaixaDepC *f = tela.f.get();
    QStringList visto;
    t.nav->onOpen.insert("FrmBanco", [&] {
        visto = {t.ctx.st.Origem, t.ctx.st.CodBanco};
        insere(t, "Banco", {{"codigo", "777"}, {"abreviacao", "NOVO"}});
        t.ctx.st.CodBanco = "777";
        return 0;
    });
    t.nav->onOpen.insert("FrmAgencia", [&] {
        visto = {t.ctx.st.Origem, t.ctx.st.CodBanco, t.ctx.st.CodAgencia};
        insere(t, "agencia", {{"codigo", "001"}, {"agencia", "9"}, {"nome", "NOVO"}});
        t.ctx.st.CodAgencia = "9";
        t.ctx.st.CodBanco.clear();
        return 0;
    });
    t.nav->onOpen.insert("FrmContaCorrente", [&] {
        visto = {t.ctx.st.Origem, t.ctx.st.CodBanco, t.ctx.st.CodAgencia, t.ctx.st.CodConta};
        insere(t, "ContaCorrente", {{"codigo", "001"}, {"agencia", "1234"}, {"conta", "55"}, {"correntista", "NOVO"}});
        t.ctx.st.CodConta = "55";
        return 0;
    });
    t.nav->onOpen.insert("FrmHistorico", [&] {
        visto = {t.ctx.st.Origem, t.ctx.st.CodHistorico};
        historico(t, "099", "C", "NOVO");
        t.ctx.st.CodHistorico = "099";
        return 0;
    });

    QLineEdit *box = f->findChild<QLineEdit *>(caixa);
    QVERIFY(box);
    // The boxes before it confirmed, then a code that is not registered.
    const QStringList antes{"1", "1234", "56789-0"};
    const QStringList ordem{"TxtBanco", "TxtAgencia", "TxtConta", "TxtHistorico"};
    const int n = ordem.indexOf(caixa);
    for (int i = 0; i < n; ++i)
        enterCom(antes[i]);
    QVERIFY(box->hasFocus());
    t.msgs->answer(Resp::Yes);
    enterCom("888");
    QCOMPARE(t.msgs->lastText(), pergunta);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(t.nav->opened.count(cadastro), 1);

    const struct {
        QStringList visto;
        QString codigo;
        QLabel *rotulo;
        QWidget *depois;
    } esperado[] = {
        {{"banco", ""}, "777", f->LblDescBanco, f->TxtAgencia},
        {{"agencia", "001", ""}, "9", f->LblDescAgencia, f->TxtConta},
        {{"conta", "001", "1234", ""}, "55", f->LblDescConta, f->TxtHistorico},
        {{"historico", ""}, "099", f->LblDescHistorico, f->TxtData},
    };
    QCOMPARE(visto, esperado[n].visto);
    QCOMPARE(box->text(), esperado[n].codigo);
    QCOMPARE(esperado[n].rotulo->text(), QString("NOVO"));
    QVERIFY2(esperado[n].depois->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    // The word was taken back: Origem is empty and a later visit leaves the box alone.
    QVERIFY(t.ctx.st.Origem.isEmpty());
    if (caixa == "TxtConta")
        QVERIFY(f->CmdGravar->isEnabled());
    if (caixa == "TxtBanco") {
        t.ctx.st.CodBanco = "001";
        foca(f->TxtBanco);
        QCOMPARE(f->TxtBanco->text(), QString("777"));
    }
}

void TstFrmBaixaDepC::cadastroRecusado()
{
    Inicio i(false);
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    digita(f->TxtBanco, "888");
    t.msgs->answer(Resp::No);
    enter(f->TxtBanco);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(f->TxtBanco->text().isEmpty());
    QVERIFY(f->TxtBanco->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    // A register closed without a code leaves the box empty.
    t.nav->onOpen.insert("FrmBanco", [] { return 0; });
    digita(f->TxtBanco, "888");
    t.msgs->answer(Resp::Yes);
    enter(f->TxtBanco);
    QCOMPARE(t.nav->opened, QStringList{"FrmBanco"});
    QVERIFY(f->TxtBanco->text().isEmpty());
    QVERIFY(f->TxtBanco->hasFocus());
    QVERIFY(t.ctx.st.Origem.isEmpty());
}

void TstFrmBaixaDepC::grupoCadastradoNaHora()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("10");
    foca(f->TxtGrupo);
    // No: the box emptied, the focus kept.
    t.msgs->answer(Resp::No);
    enterCom("9999");
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta conta não está cadastrada. Deseja cadastrar?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 0);
    QVERIFY(f->TxtGrupo->text().isEmpty());
    QVERIFY(f->TxtGrupo->hasFocus());
    // Yes: the register, and the code it hands back.
    t.nav->onOpen.insert("FrmPlanoConta", [&] {
        insere(t, "PlanoConta", {{"Codigo", "0202"}, {"Descricao", "DESPESAS"}, {"Tipo", "D"}});
        t.ctx.st.CodPlanoConta = "0202";
        return 0;
    });
    t.msgs->answer(Resp::Yes);
    enterCom("9999");
    QCOMPARE(f->TxtGrupo->text(), QString("0202"));
    QVERIFY(f->TxtObservacao->hasFocus());
    QCOMPARE(f->LblDescGrupo->text(), QString("DESPESAS"));
    QCOMPARE(f->tipoGrupo(), QString("D"));
    QVERIFY(t.ctx.st.CodPlanoConta.isEmpty());
    // Left with a code not registered: the message and the focus back.
    escreve(f->TxtGrupo, "5555");
    f->TxtGrupo->setFocus();
    QCoreApplication::processEvents();
    t.msgs->answer(Resp::Ok);
    foca(f->TxtObservacao);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta conta não está cadastrada."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(f->TxtGrupo->text().isEmpty());
    QVERIFY(f->TxtGrupo->hasFocus());
}

void TstFrmBaixaDepC::empresaNaoCadastrada()
{
    Inicio i;
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    enterCom("10");
    foca(f->TxtEmpresa);
    QVERIFY(f->TxtEmpresa->hasFocus());
    escreve(f->TxtEmpresa, QString());
    t.msgs->answer(Resp::Ok);
    enterCom("9");
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta empresa não está cadastra. Verifique!!!"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(f->TxtEmpresa->text().isEmpty());
    QVERIFY(f->LblDescEmpresa->text().isEmpty());
    QVERIFY(f->TxtEmpresa->hasFocus());
    QVERIFY(!t.nav->opened.contains("FrmEmpresa"));
}

// ---------------------------------------------------------------- lookups

void TstFrmBaixaDepC::pesquisas()
{
    Inicio i(false);
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    QStringList vistos;
    t.nav->onOpen.insert("PesquisaBanco", [&] { t.ctx.st.CodBanco = "1"; return 0; });
    t.nav->onOpen.insert("PesquisaAgencia", [&] {
        vistos << t.ctx.st.CodBanco;
        t.ctx.st.CodAgencia = "1234";
        return 0;
    });
    t.nav->onOpen.insert("PesquisaConta", [&] {
        vistos << t.ctx.st.CodBanco + "/" + t.ctx.st.CodAgencia;
        t.ctx.st.CodConta = "56789-0";
        return 0;
    });
    t.nav->onOpen.insert("PesquisaHistorico", [&] { t.ctx.st.CodHistorico = "020"; return 0; });
    t.nav->onOpen.insert("PesquisaEmpresa", [&] { t.ctx.st.CodEmpresa = "1"; return 0; });
    t.nav->onOpen.insert("PesquisaPlanoConta", [&] { t.ctx.st.CodPlanoConta = "0101"; return 0; });

    enter(f->TxtBanco);
    QCOMPARE(f->TxtBanco->text(), QString("001"));
    QCOMPARE(f->LblDescBanco->text(), QString("BB"));
    enter(f->TxtAgencia);
    QCOMPARE(f->LblDescAgencia->text(), QString("CENTRO"));
    enter(f->TxtConta);
    QCOMPARE(f->LblDescConta->text(), QString("ACADEMIA KELMO"));
    QVERIFY(f->CmdGravar->isEnabled());
    enter(f->TxtHistorico);
    QCOMPARE(f->TxtHistorico->text(), QString("020"));
    QCOMPARE(f->LblDescHistorico->text(), QString("SAQUE"));
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(vistos, (QStringList{"001", "001/1234"}));
    QVERIFY(t.ctx.st.CodBanco.isEmpty() && t.ctx.st.CodAgencia.isEmpty());

    foca(f->TxtEmpresa);
    escreve(f->TxtEmpresa, QString());
    enter(f->TxtEmpresa);
    QCOMPARE(f->TxtEmpresa->text(), QString("001"));
    QVERIFY(f->TxtGrupo->hasFocus());
    clica(f->CmdGrupo);
    QCOMPARE(f->TxtGrupo->text(), QString("0101"));
    QCOMPARE(f->LblDescGrupo->text(), QString("RECEITAS"));
    QCOMPARE(f->tipoGrupo(), QString("C"));
    QVERIFY(f->TxtObservacao->hasFocus());

    // The calendar button: the date picked into the box, the focus to the amount.
    t.nav->onOpen.insert("FrmCalen", [&] { t.ctx.st.DataCalendario = "10/03/2024"; return 0; });
    clica(f->CmdCalendario1);
    QCOMPARE(f->TxtData->texto(), QString("10/03/2024"));
    QVERIFY(f->TxtValor->hasFocus());
    // F2 in the date box.
    t.nav->onOpen.insert("FrmCalen", [&] { t.ctx.st.DataCalendario = "11/03/2024"; return 0; });
    foca(f->TxtData);
    QTest::keyClick(f->TxtData, Qt::Key_F2);
    QCOMPARE(f->TxtData->texto(), QString("11/03/2024"));
    QCOMPARE(t.nav->opened.count("FrmCalen"), 2);
    QVERIFY(t.ctx.st.DataCalendario.isEmpty());
}

void TstFrmBaixaDepC::contaEmUmaEscolha()
{
    Inicio i(false);
    TestContext &t = i.t;
    FrmBaixaDepC *f = i.f;
    // The values cut from the lookup's line keep their blanks; they are cut off.
    t.nav->onOpen.insert("PesquisaContaCorrente", [&] {
        t.ctx.st.CodBanco = "001";
        t.ctx.st.CodAgencia = "1234      ";
        t.ctx.st.CodConta = "56789-0        ";
        return 0;
    });
    clica(f->CmdPesquisaContaC);
    QCOMPARE(f->TxtAgencia->text(), QString("1234"));
    QCOMPARE(f->TxtConta->text(), QString("56789-0"));
    QCOMPARE(f->LblDescBanco->text(), QString("BB"));
    QCOMPARE(f->LblDescAgencia->text(), QString("CENTRO"));
    QCOMPARE(f->LblDescConta->text(), QString("ACADEMIA KELMO"));
    QVERIFY(f->CmdGravar->isEnabled());
    QVERIFY(f->TxtHistorico->hasFocus());
}

// ---------------------------------------------------------------- closing

void TstFrmBaixaDepC::origemAoFechar()
{
    TestContext t;
    cadastros(t);
    t.ctx.st.Origem = "LancCaixa";
    {
        Tela tela(t, kCaixa);
        contaConfirmada(tela.f.get());
        tela.f->close();
    }
    QCOMPARE(t.ctx.st.Origem, QString("LancCaixa"));
}

void TstFrmBaixaDepC::escFecha()
{
    for (const QVariantMap &preset : {kCaixa, QVariantMap{{"Origem", "BaixaCheque"}, {"Data", "04/03/2024"}}}) {
        TestContext t;
        cadastros(t);
        Tela tela(t, preset);
        QTest::keyClick(tela.f->TxtBanco, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!tela.f->isVisible());
    }
}

QTEST_MAIN(TstFrmBaixaDepC)
#include "tst_frmbaixadepc.moc"
