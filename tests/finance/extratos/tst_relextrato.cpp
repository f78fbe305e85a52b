// The statement selection forms on screen: the date boxes and the checks of each
// form, the bank, agency and account fields with their messages and lookups (the
// three agency-button variants), the combined lookup, and the unreconciled
// statement printed from the form and shown in its viewer.
#include "ExtratoFixture.h"
#include "core/Navigator.h"
#include "finance/extratos/RelExtrato.h"
#include "finance/extratos/RelExtratoAConciliarVideo.h"
#include "finance/extratos/RelExtratoVideo.h"
#include "platform/ImpressaoPagina.h"
#include "support/FormDriver.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using extratos::Extrato;

namespace {

std::unique_ptr<RelExtrato> criaForm(TestContext &t, Extrato tipo)
{
    std::unique_ptr<RelExtrato> f;
    switch (tipo) {
    case Extrato::AConciliar: f = std::make_unique<RelExtratoAConciliar>(t.ctx, nullptr); break;
    case Extrato::Conciliado: f = std::make_unique<RelExtratoConciliado>(t.ctx, nullptr); break;
    case Extrato::Geral: f = std::make_unique<RelExtratoGeral>(t.ctx, nullptr); break;
    }
    if (!abre(f.get()))
        return nullptr;
    return f;
}

// The statement scenario with the form of the kind opened on it.
std::unique_ptr<RelExtrato> cena(TestContext &t, Extrato tipo)
{
    cenarioExtrato(t);
    return criaForm(t, tipo);
}

// Lets chains of focus hand-overs (each deferred past the focus change) run out.
void assenta()
{
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

QString foco()
{
    assenta();
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The selection as it stands: the three boxes with their labels, then the period.
QString selecao(const RelExtrato *f)
{
    return QStringList{f->TxtBanco->text(),      f->LblDescBanco->text(),   f->TxtAgencia->text(),
                       f->LblDescAgencia->text(), f->TxtConta->text(),       f->LblDescConta->text(),
                       f->TxtDataInicial->texto(), f->TxtDataFinal->texto()}
        .join(u'|');
}

// A form emptied: no bank, agency or account, no period.
const QString kLimpa = QStringLiteral("||||||__/__/____|__/__/____");

// An empty date box, and both empty.
const QString kSemData = QStringLiteral("__/__/____");
const QString kSemDatas = kSemData + u'|' + kSemData;

// The period as it stands: initial and final date.
QString datas(const RelExtrato *f) { return f->TxtDataInicial->texto() + u'|' + f->TxtDataFinal->texto(); }

// The last message: its text, style and the beeps so far.
QString aviso(const TestContext &t)
{
    return QStringLiteral("%1|%2|%3").arg(t.msgs->lastText()).arg(t.msgs->lastStyle()).arg(t.msgs->beeps);
}

QString aviso(const QString &texto, int estilo, int beeps)
{
    return QStringLiteral("%1|%2|%3").arg(texto).arg(estilo).arg(beeps);
}

// Bank and agency typed with Enter.
void bancoEAgencia(RelExtrato *f, const QString &banco, const QString &agencia)
{
    foca(f->TxtBanco);
    digita(banco);
    enter(f->TxtBanco);
    digita(agencia);
    enter(f->TxtAgencia);
}

// Bank, agency and account typed with Enter, then the period.
void preenche(RelExtrato *f, const QString &ini = "01032024", const QString &fim = "31032024")
{
    bancoEAgencia(f, "1", "1234");
    digita("56789-0");
    enter(f->TxtConta);
    if (!ini.isEmpty()) {
        digita(ini);
        enter(f->TxtDataInicial);
    }
    if (!fim.isEmpty()) {
        digita(fim);
        enter(f->TxtDataFinal);
    }
}

// The scenario with `entradas` stored and the form of the kind opened on it.
std::unique_ptr<RelExtrato> cenaCom(TestContext &t, Extrato tipo, const QList<Entrada> &entradas)
{
    cenarioCom(t, entradas);
    return criaForm(t, tipo);
}

// The scenario with `entradas` stored and the unreconciled form opened as the menu
// opens it.
std::unique_ptr<RelExtratoAConciliar> abreAConciliar(TestContext &t, const QList<Entrada> &entradas = {})
{
    cenarioCom(t, entradas);
    return abreForm<RelExtratoAConciliar>(t, "RelExtratoAConciliar");
}

// The form printing into `p`, with the account and March 2024 selected.
void imprimeEm(RelExtrato *f, ImpressaoPagina &p)
{
    f->destinoImpressao = &p;
    preenche(f);
}

// The scenario's form with the account selected, the period still empty.
std::unique_ptr<RelExtrato> cenaNasDatas(TestContext &t, Extrato tipo)
{
    auto f = cena(t, tipo);
    if (f)
        preenche(f.get(), "", "");
    return f;
}

} // namespace

class TstRelExtrato : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::processEvents(); }
    void registrados();
    void aoAbrir_data();
    void aoAbrir();
    void checagens_data();
    void checagens();
    void datasComEnter();
    void datasCompletadas_data();
    void datasCompletadas();
    void dataInvalida();
    void dataFinalPedeInicial();
    void f2NasDatas();
    void banco();
    void bancoNaoCadastrado();
    void agencia();
    void botaoAgencia_data();
    void botaoAgencia();
    void botaoAgenciaSemAgencias();
    void conta();
    void outraCaixa_data();
    void outraCaixa();
    void botaoContaSemEscolha_data();
    void botaoContaSemEscolha();
    void pesquisaContas();
    void pesquisaContasSemEscolha();
    void limpaCampos();
    void imprime();
    void imprimeFalhaMantemSelecao();
    void impressoraFalhaMantemSelecao();
    void video();
    void videoImprime();
    void videoSemLancamentos();
    void periodoSemRegistros_data();
    void periodoSemRegistros();
    void periodoImprime_data();
    void periodoImprime();
    void periodoVideo_data();
    void periodoVideo();
};

void TstRelExtrato::registrados()
{
    QVERIFY(FormRegistry::instance().has("RelExtratoAConciliar"));
    QVERIFY(FormRegistry::instance().has("RelExtratoAConciliarVideo"));
    QVERIFY(FormRegistry::instance().has("RelExtratoConciliado"));
    QVERIFY(FormRegistry::instance().has("RelExtratoConciliadoVideo"));
    QVERIFY(FormRegistry::instance().has("RelExtratoGeral"));
    QVERIFY(FormRegistry::instance().has("RelExtratoGeralVideo"));
}

void TstRelExtrato::aoAbrir_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("unreconciled") << int(Extrato::AConciliar) << "Relatório Conta Corrente" << "Extrato a Conciliar";
    QTest::newRow("reconciled") << int(Extrato::Conciliado) << "Relatório de Conta Corrente" << "Extrato Conciliado";
    QTest::newRow("general") << int(Extrato::Geral) << "Relatório de Conta Corrente" << "Extrato Geral";
}

void TstRelExtrato::aoAbrir()
{
    QFETCH(int, tipo);
    QFETCH(QString, legenda);
    QFETCH(QString, titulo);
    TestContext t;
    auto f = criaForm(t, Extrato(tipo));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), legenda);
    QCOMPARE(f->Label2->text(), titulo);
    QCOMPARE(datas(f.get()), kSemDatas);
    QCOMPARE(limiteDigitacao(f->TxtBanco), 3);
    QCOMPARE(limiteDigitacao(f->TxtAgencia), 10);
    QCOMPARE(limiteDigitacao(f->TxtConta), 15);
    QCOMPARE(f->CmdVideo->text(), QStringLiteral("&Vídeo"));
    QCOMPARE(f->CmdImpressora->text(), QStringLiteral("&Impressora"));
    QCOMPARE(f->CmdPesquisaContaC->text(), QStringLiteral("Pesquisa Contas"));
    QCOMPARE(f->TeclouEnter, 0);
    // The close button: a left-button release only.
    QTest::mouseClick(f->CmdFechar, Qt::RightButton);
    QVERIFY(f->isVisible());
    QTest::mouseClick(f->CmdFechar, Qt::LeftButton);
    QVERIFY(!f->isVisible());
}

void TstRelExtrato::checagens_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("impressora");
    QTest::addColumn<int>("vazio"); // 0 bank, 1 agency, 2 account, 3 initial, 4 final, 5 inverted
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    const char *nomes[] = {"unreconciled", "reconciled", "general"};
    for (int tipo = 0; tipo < 3; ++tipo)
        for (bool imp : {true, false}) {
            const bool venc = imp ? tipo == int(Extrato::Geral) : tipo != int(Extrato::Conciliado);
            const QString qual = venc ? "vencimento" : "processamento";
            const QString cmd = QString::fromLatin1(nomes[tipo]) + (imp ? " print" : " screen");
            QTest::newRow(qPrintable(cmd + ", bank")) << tipo << imp << 0
                                                      << "ATENÇÃO!!! Você deve selecionar um banco." << "TxtBanco";
            QTest::newRow(qPrintable(cmd + ", agency")) << tipo << imp << 1
                                                        << "ATENÇÃO!!! Você deve selecionar uma agência."
                                                        << "TxtAgencia";
            QTest::newRow(qPrintable(cmd + ", account")) << tipo << imp << 2
                                                         << "ATENÇÃO!!! Você deve selecionar uma conta corrente."
                                                         << "TxtConta";
            QTest::newRow(qPrintable(cmd + ", initial"))
                << tipo << imp << 3 << "ATENÇÃO!!! Você deve preencher a Data Inicial de " + qual + "."
                << "TxtDataInicial";
            QTest::newRow(qPrintable(cmd + ", final"))
                << tipo << imp << 4 << "ATENÇÃO!!! Você deve preencher a Data Final de " + qual + "."
                << "TxtDataFinal";
            QTest::newRow(qPrintable(cmd + ", inverted"))
                << tipo << imp << 5 << "A Data Final não deve ser menor que a Data Inicial." << "TxtDataFinal";
        }
}

// The checks in order: the first empty field, then the inverted period (the final
// date emptied); style 16 without a beep; the command does nothing more.
void TstRelExtrato::checagens()
{
    QFETCH(int, tipo);
    QFETCH(bool, impressora);
    QFETCH(int, vazio);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TestContext t;
    auto f = cena(t, Extrato(tipo));
    QVERIFY(f);
    escreve(f->TxtBanco, vazio > 0 ? "001" : "");
    escreve(f->TxtAgencia, vazio > 1 ? "1234" : "");
    escreve(f->TxtConta, vazio > 2 ? "56789-0" : "");
    f->TxtDataInicial->setTexto(vazio > 3 ? "10/03/2024" : "__/__/____");
    f->TxtDataFinal->setTexto(vazio > 4 ? "09/03/2024" : "__/__/____");
    ImpressaoPagina p;
    f->destinoImpressao = &p;
    respostas(t, {1});
    clica(impressora ? f->CmdImpressora : f->CmdVideo);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(aviso(t), aviso(mensagem, 16, 0));
    QCOMPARE(::foco(), foco);
    QVERIFY(p.linhas().isEmpty());
    QVERIFY(!t.nav->opened.contains("RelExtratoAConciliarVideo"));
    if (vazio == 5)
        QCOMPARE(f->TxtDataFinal->texto(), kSemData);
}

// Enter in an empty date box gives today and moves on: initial to final, final to
// the screen command. Equal dates pass the checks.
void TstRelExtrato::datasComEnter()
{
    TestContext t;
    auto f = cenaNasDatas(t, Extrato::Geral);
    QVERIFY(f);
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    enter(f->TxtDataInicial);
    QCOMPARE(f->TxtDataInicial->texto(), QStringLiteral("05/03/2024"));
    QCOMPARE(foco(), QStringLiteral("TxtDataFinal"));
    enter(f->TxtDataFinal);
    QCOMPARE(f->TxtDataFinal->texto(), QStringLiteral("05/03/2024"));
    QCOMPARE(foco(), QStringLiteral("CmdVideo"));
    QVERIFY(f->confere(true));
    // Entering the initial date again empties both.
    foca(f->TxtDataInicial);
    QCOMPARE(datas(f.get()), kSemDatas);
}

void TstRelExtrato::datasCompletadas_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("data");
    QTest::newRow("two-digit year") << "050307" << "05/03/2007";
    QTest::newRow("three-digit year") << "0503200" << "05/03/2020";
    QTest::newRow("full date") << "05032007" << "05/03/2007";
}

void TstRelExtrato::datasCompletadas()
{
    QFETCH(QString, digitado);
    QFETCH(QString, data);
    TestContext t;
    auto f = cenaNasDatas(t, Extrato::AConciliar);
    QVERIFY(f);
    digita(digitado);
    foca(f->TxtDataFinal);
    QCOMPARE(f->TxtDataInicial->texto(), data);
    QCOMPARE(foco(), QStringLiteral("TxtDataFinal"));
}

void TstRelExtrato::dataInvalida()
{
    TestContext t;
    auto f = cenaNasDatas(t, Extrato::AConciliar);
    QVERIFY(f);
    for (const QString &digitado : {QStringLiteral("31022007"), QStringLiteral("0503")}) {
        t.msgs->clear();
        respostas(t, {1});
        digita(digitado);
        foca(f->TxtDataFinal);
        assenta();
        QCOMPARE(aviso(t), aviso("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>", 16, 1));
        QCOMPARE(f->TxtDataInicial->texto(), kSemData);
        QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    }
}

// The final date waits for the initial one; the initial date for the account.
void TstRelExtrato::dataFinalPedeInicial()
{
    TestContext t;
    auto f = cena(t, Extrato::AConciliar);
    QVERIFY(f);
    foca(f->TxtDataInicial);
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
    preenche(f.get(), "", "");
    foca(f->TxtDataFinal);
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    QCOMPARE(f->TxtDataInicial->texto(), kSemData);
    // The calendar button of the initial date, cancelled: both dates empty.
    t.nav->onOpen["FrmCalen"] = [] { return 0; };
    clica(f->CmdCalendario2);
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    // A date picked goes into the box and the focus moves on.
    t.nav->onOpen["FrmCalen"] = [&t] {
        t.ctx.st.DataCalendario = "02/03/2024";
        return 1;
    };
    clica(f->CmdCalendario2);
    QCOMPARE(f->TxtDataInicial->texto(), QStringLiteral("02/03/2024"));
    QCOMPARE(foco(), QStringLiteral("TxtDataFinal"));
}

// F2 opens the calendar once: a date picked goes into the box; from the initial date
// the focus moves on, the final date keeps it. Shift+F2 opens nothing.
void TstRelExtrato::f2NasDatas()
{
    TestContext t;
    auto f = cenaNasDatas(t, Extrato::AConciliar);
    QVERIFY(f);
    QString escolhida = "02/03/2024";
    t.nav->onOpen["FrmCalen"] = [&t, &escolhida] {
        t.ctx.st.DataCalendario = escolhida;
        return 1;
    };
    QTest::keyClick(f->TxtDataInicial, Qt::Key_F2);
    QCOMPARE(t.nav->opened.count("FrmCalen"), 1);
    QCOMPARE(f->TxtDataInicial->texto(), QStringLiteral("02/03/2024"));
    QCOMPARE(foco(), QStringLiteral("TxtDataFinal"));
    QCOMPARE(f->TxtDataFinal->texto(), kSemData);
    escolhida = "10/03/2024";
    QTest::keyClick(f->TxtDataFinal, Qt::Key_F2);
    QCOMPARE(t.nav->opened.count("FrmCalen"), 2);
    QCOMPARE(f->TxtDataFinal->texto(), QStringLiteral("10/03/2024"));
    QCOMPARE(foco(), QStringLiteral("TxtDataFinal"));
    QTest::keyClick(f->TxtDataFinal, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(t.nav->opened.count("FrmCalen"), 2);
}

void TstRelExtrato::banco()
{
    TestContext t;
    auto f = cena(t, Extrato::AConciliar);
    QVERIFY(f);
    foca(f->TxtBanco);
    digita("12x");
    QCOMPARE(f->TxtBanco->text(), QString());
    digita("1");
    enter(f->TxtBanco);
    QCOMPARE(f->TxtBanco->text(), QStringLiteral("001"));
    QCOMPARE(f->LblDescBanco->text(), QStringLiteral("BB"));
    QCOMPARE(foco(), QStringLiteral("TxtAgencia"));
    QCOMPARE(t.ctx.st.CodBanco, QStringLiteral("001"));
    // Enter in the empty box: the lookup, closed without a choice.
    clicaNaCaixa(f->TxtBanco);
    QCOMPARE(f->LblDescBanco->text(), QString());
    t.nav->onOpen["PesquisaBanco"] = [] { return 0; };
    enter(f->TxtBanco);
    QCOMPARE(t.nav->opened.count("PesquisaBanco"), 1);
    QCOMPARE(f->TxtBanco->text(), QString());
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
    // The lookup button empties the boxes after it and takes the code handed back.
    t.nav->onOpen["PesquisaBanco"] = [&t] {
        t.ctx.st.CodBanco = "001";
        return 1;
    };
    escreve(f->TxtAgencia, "1234");
    clica(f->CmdPesquisa1);
    QCOMPARE(f->TxtBanco->text(), QStringLiteral("001"));
    QCOMPARE(f->TxtAgencia->text(), QString());
    QCOMPARE(foco(), QStringLiteral("TxtAgencia"));
}

// An unregistered bank: the message once (no beep), the box emptied, the focus kept;
// CodBanco empty once the box is left.
void TstRelExtrato::bancoNaoCadastrado()
{
    TestContext t;
    auto f = cena(t, Extrato::AConciliar);
    QVERIFY(f);
    for (bool comEnter : {true, false}) {
        t.msgs->clear();
        foca(f->TxtBanco);
        respostas(t, {1});
        digita("9");
        if (comEnter)
            enter(f->TxtBanco);
        else
            foca(f->TxtAgencia);
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), QStringLiteral("ATENÇÃO!!! Este banco não está cadastrado no sistema. VERIFIQUE."));
        QCOMPARE(t.msgs->beeps, 0);
        QCOMPARE(f->TxtBanco->text(), QString());
        QCOMPARE(foco(), QStringLiteral("TxtBanco"));
    }
    foca(f->TxtDataInicial);
    QCOMPARE(t.ctx.st.CodBanco, QString());
}

void TstRelExtrato::agencia()
{
    TestContext t;
    auto f = cena(t, Extrato::AConciliar);
    QVERIFY(f);
    foca(f->TxtAgencia);
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
    digita("2");
    enter(f->TxtBanco);
    // An agency of another bank: refused with a beep.
    respostas(t, {1});
    digita("1234");
    enter(f->TxtAgencia);
    QCOMPARE(t.msgs->lastText(),
             QStringLiteral("ATENÇÃO!!! Esta agência não está cadastrada ou não se encontra relacionada a este banco."));
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtAgencia->text(), QString());
    QCOMPARE(foco(), QStringLiteral("TxtAgencia"));
    clicaNaCaixa(f->TxtBanco);
    digita("1");
    enter(f->TxtBanco);
    digita("0456");
    enter(f->TxtAgencia);
    QCOMPARE(f->LblDescAgencia->text(), QStringLiteral("NORTE"));
    QCOMPARE(foco(), QStringLiteral("TxtConta"));
    QCOMPARE(t.ctx.st.CodAgencia, QStringLiteral("0456"));
    // Back in the agency box, emptied, Enter, the lookup closed without a choice:
    // the agency left before comes back.
    foca(f->TxtAgencia);
    clicaNaCaixa(f->TxtAgencia);
    t.nav->onOpen["PesquisaAgencia"] = [] { return 0; };
    enter(f->TxtAgencia);
    QCOMPARE(f->TxtAgencia->text(), QStringLiteral("0456"));
    QCOMPARE(f->LblDescAgencia->text(), QStringLiteral("NORTE"));
    QCOMPARE(foco(), QStringLiteral("TxtConta"));
}

void TstRelExtrato::botaoAgencia_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("devolvido"); // what the lookup hands back ("-" nothing)
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("foco");
    QTest::newRow("unreconciled, nothing chosen") << int(Extrato::AConciliar) << "-" << "0456" << "NORTE" << "TxtConta";
    QTest::newRow("general, nothing chosen") << int(Extrato::Geral) << "-" << "0456" << "NORTE" << "TxtConta";
    QTest::newRow("reconciled, nothing chosen") << int(Extrato::Conciliado) << "-" << "" << "" << "TxtAgencia";
    QTest::newRow("unreconciled, padded code") << int(Extrato::AConciliar) << "1234      " << "1234" << "CENTRO"
                                               << "TxtConta";
    QTest::newRow("reconciled, padded code kept") << int(Extrato::Conciliado) << "1234      " << "1234      " << ""
                                                  << "TxtAgencia";
    QTest::newRow("general, code not found") << int(Extrato::Geral) << "9999" << "" << "" << "CmdPesquisa2";
    QTest::newRow("reconciled, code not found") << int(Extrato::Conciliado) << "9999" << "9999" << ""
                                                << "TxtAgencia";
}

// The agency lookup button's three variants, with the last agency published in
// CodAgencia ("0456").
void TstRelExtrato::botaoAgencia()
{
    QFETCH(int, tipo);
    QFETCH(QString, devolvido);
    QFETCH(QString, agencia);
    QFETCH(QString, descricao);
    QFETCH(QString, foco);
    TestContext t;
    auto f = cena(t, Extrato(tipo));
    QVERIFY(f);
    bancoEAgencia(f.get(), "1", "0456");
    QCOMPARE(t.ctx.st.CodAgencia, QStringLiteral("0456"));
    t.nav->onOpen["PesquisaAgencia"] = [&t, devolvido] {
        if (devolvido != u"-")
            t.ctx.st.CodAgencia = devolvido;
        return 0;
    };
    clica(f->CmdPesquisa2);
    QCOMPARE(t.nav->opened.count("PesquisaAgencia"), 1);
    QCOMPARE(f->TxtAgencia->text(), agencia);
    QCOMPARE(f->LblDescAgencia->text(), descricao);
    QCOMPARE(::foco(), foco);
    QCOMPARE(f->TxtBanco->text(), QStringLiteral("001"));
}

void TstRelExtrato::botaoAgenciaSemAgencias()
{
    TestContext t;
    auto f = cena(t, Extrato::Conciliado);
    QVERIFY(f);
    foca(f->TxtBanco);
    digita("2");
    enter(f->TxtBanco);
    respostas(t, {1});
    clica(f->CmdPesquisa2);
    QCOMPARE(aviso(t), aviso("Não existe agência cadastrada para este banco.", 64, 1));
    QVERIFY(!t.nav->opened.contains("PesquisaAgencia"));
    QCOMPARE(f->TxtBanco->text(), QString());
    QCOMPARE(f->LblDescBanco->text(), QString());
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
}

void TstRelExtrato::conta()
{
    TestContext t;
    auto f = cena(t, Extrato::AConciliar);
    QVERIFY(f);
    bancoEAgencia(f.get(), "1", "0456");
    // An account of another agency: refused with a beep, emptied, the focus kept.
    respostas(t, {1});
    digita("abc-1");
    QCOMPARE(f->TxtConta->text(), QStringLiteral("abc-1"));
    enter(f->TxtConta);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("ATENÇÃO!!! Esta conta corrente não está cadastrada ou não se encontra "
                                                "relacionada a esta agência."));
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtConta->text(), QString());
    QCOMPARE(foco(), QStringLiteral("TxtConta"));
    digita("56789-0");
    enter(f->TxtConta);
    QCOMPARE(f->LblDescConta->text(), QStringLiteral("OUTRA"));
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    // Left with Tab unregistered: the message, the box emptied, the focus back.
    foca(f->TxtConta);
    clicaNaCaixa(f->TxtConta);
    QCOMPARE(f->LblDescConta->text(), QString());
    respostas(t, {1});
    digita("77");
    foca(f->TxtDataInicial);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(foco(), QStringLiteral("TxtConta"));
    // Enter in the empty box: the account lookup, filtered by bank and agency.
    QString filtro;
    t.nav->onOpen["PesquisaConta"] = [&t, &filtro] {
        filtro = t.ctx.st.CodBanco + u'/' + t.ctx.st.CodAgencia;
        t.ctx.st.CodConta = "56789-0";
        return 1;
    };
    enter(f->TxtConta);
    QCOMPARE(filtro, QStringLiteral("001/0456"));
    QCOMPARE(f->TxtConta->text(), QStringLiteral("56789-0"));
    QCOMPARE(f->LblDescConta->text(), QStringLiteral("OUTRA"));
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
}

void TstRelExtrato::outraCaixa_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<bool>("comEnter"); // else the boxes are left with Tab
    QTest::newRow("unreconciled, Enter") << int(Extrato::AConciliar) << "ab12" << "45678-x" << true;
    QTest::newRow("unreconciled, leaving") << int(Extrato::AConciliar) << "aB12" << "45678-x" << false;
    QTest::newRow("reconciled, Enter") << int(Extrato::Conciliado) << "ab12" << "45678-x" << true;
    QTest::newRow("general, leaving") << int(Extrato::Geral) << "Ab12" << "45678-X" << false;
}

// An agency and an account typed in another letter case than stored are found;
// each box then shows its key as stored, and so does the statement's selection.
void TstRelExtrato::outraCaixa()
{
    QFETCH(int, tipo);
    QFETCH(QString, agencia);
    QFETCH(QString, conta);
    QFETCH(bool, comEnter);
    TestContext t;
    cenarioExtrato(t);
    QVERIFY(t.db().table("agencia").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"nome", "SUL"}}).ok());
    QVERIFY(t.db().table("ContaCorrente").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"conta", "45678-X"},
                                                  {"correntista", "LETRAS"}}).ok());
    auto f = criaForm(t, Extrato(tipo));
    QVERIFY(f);
    foca(f->TxtBanco);
    digita("1");
    enter(f->TxtBanco);
    digita(agencia);
    if (comEnter)
        enter(f->TxtAgencia);
    else
        foca(f->TxtConta);
    QCOMPARE(foco(), QStringLiteral("TxtConta"));
    digita(conta);
    if (comEnter)
        enter(f->TxtConta);
    else
        foca(f->TxtDataInicial);
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(selecao(f.get()), QStringLiteral("001|BB|AB12|SUL|45678-X|LETRAS|") + kSemDatas);
    QCOMPARE(f->selecao().agencia, QStringLiteral("AB12"));
    QCOMPARE(f->selecao().conta, QStringLiteral("45678-X"));
}

void TstRelExtrato::botaoContaSemEscolha_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("foco");
    QTest::newRow("unreconciled") << int(Extrato::AConciliar) << "CmdPesquisa3";
    QTest::newRow("reconciled") << int(Extrato::Conciliado) << "CmdPesquisa3";
    QTest::newRow("general") << int(Extrato::Geral) << "TxtConta";
}

void TstRelExtrato::botaoContaSemEscolha()
{
    QFETCH(int, tipo);
    QFETCH(QString, foco);
    TestContext t;
    auto f = cena(t, Extrato(tipo));
    QVERIFY(f);
    clica(f->CmdPesquisa3);
    QCOMPARE(::foco(), QStringLiteral("TxtBanco")); // the agency box sends it on to the empty bank box
    QVERIFY(!t.nav->opened.contains("PesquisaConta"));
    preenche(f.get(), "", "");
    t.nav->onOpen["PesquisaConta"] = [] { return 0; };
    clica(f->CmdPesquisa3);
    QCOMPARE(f->TxtConta->text(), QString());
    QCOMPARE(::foco(), foco);
}

// "Pesquisa Contas": bank, agency and account at once, the padding blanks removed.
void TstRelExtrato::pesquisaContas()
{
    TestContext t;
    auto f = cena(t, Extrato::Geral);
    QVERIFY(f);
    t.nav->onOpen["PesquisaContaCorrente"] = [&t] {
        t.ctx.st.CodBanco = "001";
        t.ctx.st.CodAgencia = "1234      ";
        t.ctx.st.CodConta = "56789-0        ";
        return 1;
    };
    clica(f->CmdPesquisaContaC);
    QCOMPARE(selecao(f.get()), QStringLiteral("001|BB|1234|CENTRO|56789-0|ACADEMIA KELMO|__/__/____|__/__/____"));
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
}

void TstRelExtrato::pesquisaContasSemEscolha()
{
    TestContext t;
    auto f = cena(t, Extrato::AConciliar);
    QVERIFY(f);
    preenche(f.get());
    t.nav->onOpen["PesquisaContaCorrente"] = [] { return 0; };
    clica(f->CmdPesquisaContaC);
    QCOMPARE(selecao(f.get()), kLimpa);
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
}

void TstRelExtrato::limpaCampos()
{
    TestContext t;
    auto f = cena(t, Extrato::Conciliado);
    QVERIFY(f);
    preenche(f.get());
    QCOMPARE(f->TxtDataFinal->texto(), QStringLiteral("31/03/2024"));
    clica(f->CmdLimpar);
    QCOMPARE(selecao(f.get()), kLimpa);
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
}

// The print command prints the statement by processing date, then clears the form.
void TstRelExtrato::imprime()
{
    TestContext t;
    auto f = abreAConciliar(t, {dia("005", "1", QDate(2024, 3, 2), 1000)});
    QVERIFY(f);
    ImpressaoPagina p;
    imprimeEm(f.get(), p);
    clica(f->CmdImpressora);
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(p.terminado());
    const QStringList l = p.textos();
    QVERIFY(l.join('\n').contains("Extrato de Conta Corrente a Conciliar. 10:00:00"));
    QVERIFY(l.join('\n').contains("Banco.: 001"));
    QVERIFY(l.last().startsWith(QString(86, u'-')));
    QVERIFY(l[l.size() - 2].endsWith("     1.010,00"));
    QCOMPARE(f->TxtBanco->text(), QString());
    QCOMPARE(f->TxtDataInicial->texto(), kSemData);
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
}

// A read that fails is shown; nothing is printed and the selection stays.
void TstRelExtrato::imprimeFalhaMantemSelecao()
{
    TestContext t;
    auto f = abreAConciliar(t);
    QVERIFY(f);
    ImpressaoPagina p;
    imprimeEm(f.get(), p);
    QSqlQuery q(t.db().handle());
    QVERIFY(q.exec("ALTER TABLE Historico RENAME TO HistoricoFora"));
    t.msgs->lenient = true;
    clica(f->CmdImpressora);
    QVERIFY(q.exec("ALTER TABLE HistoricoFora RENAME TO Historico"));
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(p.linhas().isEmpty());
    QVERIFY(!p.terminado());
    QCOMPARE(f->TxtBanco->text(), QStringLiteral("001"));
    QCOMPARE(f->TxtDataFinal->texto(), QStringLiteral("31/03/2024"));
}

// A printer that refuses the job: reported, the statement not taken as printed, the
// selection kept.
void TstRelExtrato::impressoraFalhaMantemSelecao()
{
    TestContext t;
    auto f = abreAConciliar(t, {dia("005", "1", QDate(2024, 3, 2), 1000)});
    QVERIFY(f);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(t.dir() + "/nao-existe/extrato.pdf");
    ImpressaoPagina p(impressora);
    imprimeEm(f.get(), p);
    t.msgs->lenient = true;
    clica(f->CmdImpressora);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(f->TxtBanco->text(), QStringLiteral("001"));
    QCOMPARE(f->TxtConta->text(), QStringLiteral("56789-0"));
    QCOMPARE(f->TxtDataFinal->texto(), QStringLiteral("31/03/2024"));
}

// The screen command opens the viewer on the selection; when it closes the account
// is emptied and, through the bank box, the dates too.
void TstRelExtrato::video()
{
    TestContext t;
    Entrada tarde = dia("006", "2", QDate(2024, 4, 2), 500);
    tarde.processamento = QDate(2024, 3, 3);
    auto f = abreAConciliar(t, {dia("005", "1", QDate(2024, 3, 2), 1000), tarde});
    QVERIFY(f);
    preenche(f.get());
    QStringList itens;
    QString legenda, banco;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *v = qobject_cast<RelExtratoAConciliarVideo *>(w);
        if (!v || nome != u"RelExtratoAConciliarVideo")
            return 0;
        if (!abre(v))
            return 0;
        for (int i = 0; i < v->LstDescricao->count(); ++i)
            itens << v->LstDescricao->item(i)->text();
        legenda = v->windowTitle();
        banco = v->LblBanco->text() + u'/' + v->LblAgencia->text() + u'/' + v->LblConta->text() + u' ' +
                v->TxtDataInicial->text() + u'-' + v->TxtDataFinal->text();
        QTest::keyClick(v, Qt::Key_Escape, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        return 0;
    };
    clica(f->CmdVideo);
    QCOMPARE(legenda, QStringLiteral("Extrato a Conciliar por Vencimento. Período de 01/03/2024 à 31/03/2024."));
    QCOMPARE(banco, QStringLiteral("001/1234/56789-0 01/03/2024-31/03/2024"));
    QCOMPARE(itens.size(), 6);
    QVERIFY(itens[0].endsWith("     1.000,00"));
    QVERIFY(itens[2].startsWith("02/03/2024 | HIST 005"));
    QVERIFY(itens[5].endsWith("     1.010,00"));
    QCOMPARE(selecao(f.get()), kLimpa);
    QVERIFY(f->focusWidget());
    QCOMPARE(f->focusWidget()->objectName(), QStringLiteral("TxtBanco"));
}

// The viewer's print: its own header and lines, by due date, as often as asked.
void TstRelExtrato::videoImprime()
{
    TestContext t;
    cenarioExtrato(t);
    Entrada e = dia("006", "45", QDate(2024, 3, 2), 5000);
    e.observacao = "Tarifa de marco";
    guarda(t, e);
    RelExtratoAConciliarVideo v(t.ctx, nullptr);
    v.setSelecao(selecaoMarco());
    QVERIFY(abre(&v));
    ImpressaoPagina p;
    v.destinoImpressao = &p;
    for (int vez = 0; vez < 2; ++vez) {
        clica(v.CmdImpressora);
        QVERIFY(p.terminado());
        const QStringList l = p.textos();
        QCOMPARE(l.size(), 8 + 3 + 3 + 2);
        QCOMPARE(l[2], QStringLiteral("Extrato de Conta Corrente a Conciliar por Vencimento. 10:00:00"));
        QCOMPARE(l[9], QString(20, u' ') + QStringLiteral("S A L D O   A C U M U L A D O > > > > > > > >").leftJustified(51) +
                           QStringLiteral("     1.000,00"));
        QCOMPARE(l[11], QStringLiteral("02/03/2024  ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral("  ") +
                            QStringLiteral("45").rightJustified(10) + QStringLiteral("  ") +
                            QStringLiteral("50,00").rightJustified(13) + QStringLiteral("-  ") +
                            QStringLiteral("950,00").rightJustified(13));
        QCOMPARE(l[12], QStringLiteral("Tarifa de marco"));
        QCOMPARE(l[14], QString(86, u'-'));
        QVERIFY(l[15].endsWith("       950,00"));
    }
    QVERIFY(t.msgs->shown.isEmpty());
    // Any mouse button released over the close button closes the viewer.
    QTest::mouseClick(v.CmdFechar, Qt::RightButton);
    QVERIFY(!v.isVisible());
}

// An account without entries: the list holds only the closing item with the
// reconciled balance; an account not registered counts it as zero.
void TstRelExtrato::videoSemLancamentos()
{
    TestContext t;
    cenarioExtrato(t, centavos(4321));
    for (const QString &conta : {QStringLiteral("56789-0"), QStringLiteral("00000-0")}) {
        RelExtratoAConciliarVideo v(t.ctx, nullptr);
        extratos::Selecao s = selecaoMarco();
        s.conta = conta;
        v.setSelecao(s);
        QVERIFY(abre(&v));
        QCOMPARE(v.LstDescricao->count(), 1);
        QVERIFY(v.LstDescricao->item(0)->text().endsWith(conta == u"56789-0" ? "        43,21" : "         0,00"));
    }
}

void TstRelExtrato::periodoSemRegistros_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("impressora");
    QTest::newRow("reconciled print") << int(Extrato::Conciliado) << true;
    QTest::newRow("reconciled screen") << int(Extrato::Conciliado) << false;
    QTest::newRow("general print") << int(Extrato::Geral) << true;
    QTest::newRow("general screen") << int(Extrato::Geral) << false;
}

// No entry of the account in the period (an unreconciled one for the reconciled
// statement, one of another account, one after the period): the message, both
// dates emptied, the focus on the initial date; the account stays.
void TstRelExtrato::periodoSemRegistros()
{
    QFETCH(int, tipo);
    QFETCH(bool, impressora);
    TestContext t;
    Entrada outra = conciliadaEm(dia("005", "2", QDate(2024, 3, 2), 100), QDate(2024, 3, 3));
    outra.agencia = "0456";
    QList<Entrada> entradas{dia("005", "1", QDate(2024, 4, 1), 100), outra};
    if (tipo == int(Extrato::Conciliado))
        entradas << dia("005", "3", QDate(2024, 3, 2), 100);
    auto f = cenaCom(t, Extrato(tipo), entradas);
    QVERIFY(f);
    ImpressaoPagina p;
    imprimeEm(f.get(), p);
    respostas(t, {1});
    clica(impressora ? f->CmdImpressora : f->CmdVideo);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Não existe registros para este intervalo de datas."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(datas(f.get()), kSemDatas);
    QCOMPARE(foco(), QStringLiteral("TxtDataInicial"));
    QCOMPARE(f->TxtBanco->text(), QStringLiteral("001"));
    QCOMPARE(f->TxtConta->text(), QStringLiteral("56789-0"));
    QVERIFY(p.linhas().isEmpty());
    QCOMPARE(t.nav->opened.filter("Video").size(), 0);
}

void TstRelExtrato::periodoImprime_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("agencia"); // what stays in the agency box
    QTest::newRow("reconciled: the bank emptied") << int(Extrato::Conciliado) << "1234";
    QTest::newRow("general: the form cleared") << int(Extrato::Geral) << "";
}

void TstRelExtrato::periodoImprime()
{
    QFETCH(int, tipo);
    QFETCH(QString, agencia);
    TestContext t;
    auto f = cenaCom(t, Extrato(tipo), {conciliadaEm(dia("005", "1", QDate(2024, 3, 2), 1000), QDate(2024, 3, 4))});
    QVERIFY(f);
    ImpressaoPagina p;
    imprimeEm(f.get(), p);
    clica(f->CmdImpressora);
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(p.terminado());
    const QString texto = p.textos().join('\n');
    QVERIFY(texto.contains(tipo == int(Extrato::Geral) ? "Extrato de Conta Corrente Geral. 10:00:00"
                                                       : "Extrato de Conta Corrente Conciliado. 10:00:00"));
    QVERIFY(texto.contains(QStringLiteral("TOTAL CRÉDITO..: ") + QStringLiteral("10,00").rightJustified(13)));
    QCOMPARE(f->TxtBanco->text(), QString());
    QCOMPARE(f->LblDescBanco->text(), QString());
    QCOMPARE(f->TxtAgencia->text(), agencia);
    QCOMPARE(datas(f.get()), kSemDatas);
    QCOMPARE(foco(), QStringLiteral("TxtBanco"));
}

void TstRelExtrato::periodoVideo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("reconciled") << int(Extrato::Conciliado) << "RelExtratoConciliadoVideo"
                                << "Extrato Conciliado. Período de 01/03/2024 à 31/03/2024.";
    QTest::newRow("general") << int(Extrato::Geral) << "RelExtratoGeralVideo"
                             << "Extrato Geral. Período de 01/03/2024 à 31/03/2024.";
}

// The viewer lists the entries the search found, an unpadded bank and another
// letter case included; its print prints them; when it closes the account and the
// dates are emptied, the bank's label with the bank.
void TstRelExtrato::periodoVideo()
{
    QFETCH(int, tipo);
    QFETCH(QString, viewer);
    QFETCH(QString, legenda);
    TestContext t;
    Entrada e = conciliadaEm(dia("005", "1", QDate(2024, 3, 2), 1000), QDate(2024, 3, 4));
    e.banco = "1";
    auto f = cenaCom(t, Extrato(tipo), {e});
    QVERIFY(f);
    preenche(f.get());
    QStringList itens, impresso;
    QString titulo;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *v = qobject_cast<RelExtratoVideo *>(w);
        if (!v || nome != viewer || !abre(v))
            return 0;
        for (int i = 0; i < v->LstDescricao->count(); ++i)
            itens << v->LstDescricao->item(i)->text();
        titulo = v->windowTitle();
        ImpressaoPagina p;
        v->destinoImpressao = &p;
        v->imprimeExtrato();
        impresso = p.textos();
        QTest::keyClick(v, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return 0;
    };
    clica(f->CmdVideo);
    QCOMPARE(t.nav->opened.filter("Video"), QStringList{viewer});
    QCOMPARE(titulo, legenda);
    QCOMPARE(itens.size(), 2 + 3 + 3);
    QVERIFY(itens[2].endsWith(" | 04/03/2024"));
    QVERIFY(impresso.join('\n').contains("  04/03/2024"));
    QCOMPARE(selecao(f.get()), kLimpa);
}

QTEST_MAIN(TstRelExtrato)
#include "tst_relextrato.moc"
