// The bank-account entry screen on screen: the field cascades, the register-it
// offers with their markers, the display states, every command's checks, messages
// and writes through the ledger, the document numbers and both entry lookups.
#include "../ledger/LedgerFixture.h"
#include "core/Menus.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/lancamentos/FrmLancCCorrente.h"
#include "support/CorteEOutroRegistro.h"
#include "support/FormDriver.h"
#include "support/ValorVisivel.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const AccountKey kConta;
const QColor kAzul(0, 0, 128), kVermelho(255, 0, 0);

// A bank, its agency, an account with 1.000,00 booked and 500,00 reconciled,
// a credit and a debit history, a company and a chart account.
void cenario(TestContext &t)
{
    Database &db = t.db();
    if (db.table("Banco").seek("Banco1", {"001"}).value)
        return; // in place already
    QVERIFY(db.table("Banco").insert({{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}}).ok());
    QVERIFY(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}}).ok());
    conta(t, kConta, reais(100000), reais(50000));
    historico(t, "005", "C", "DEPOSITO");
    historico(t, "006", "D", "TARIFA");
    QVERIFY(db.table("Empresa").insert({{"Codigo", "001"}, {"Empresa", "KELMO LTDA"}, {"abreviacao", "KELMO"}}).ok());
    QVERIFY(db.table("PlanoConta").insert({{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}}).ok());
    QVERIFY(db.table("PlanoConta").insert({{"Codigo", "0201"}, {"Descricao", "DESPESAS"}, {"Tipo", "D"}}).ok());
}

struct Tela {
    explicit Tela(TestContext &t) : t(t)
    {
        cenario(t);
        f = abreForm<FrmLancCCorrente>(t, "FrmLancCCorrente");
    }
    TestContext &t;
    std::unique_ptr<FrmLancCCorrente> f;

    // Bank, agency and account typed with Enter: the account shown.
    void conta()
    {
        foca(f->TxtBanco);
        digita("1");
        enter(f->TxtBanco);
        digita("1234");
        enter(f->TxtAgencia);
        digita(kConta.conta);
        enter(f->TxtConta);
    }
    void historico(const QString &h)
    {
        foca(f->TxtHistorico);
        digita(h);
        enter(f->TxtHistorico);
    }
    void documento(const QString &d)
    {
        foca(f->TxtDocumento);
        digita(d);
        enter(f->TxtDocumento);
    }
    // A new entry typed to its note: date, value, company, chart account.
    void preenche(const QString &valor, const QString &data = "01032024")
    {
        foca(f->TxtData);
        digita(data);
        enter(f->TxtData);
        foca(f->TxtValor);
        digita(valor);
        enter(f->TxtValor);
        digita("1");
        enter(f->TxtEmpresa);
        digita("101");
        enter(f->TxtGrupo);
        QCoreApplication::processEvents();
    }
    // The account shown, then a history and a document typed with Enter.
    void documentoNaConta(const QString &h, const QString &d)
    {
        conta();
        historico(h);
        documento(d);
    }
    // The same, then a new entry typed to its note.
    void novaNaConta(const QString &h, const QString &d, const QString &valor)
    {
        documentoNaConta(h, d);
        preenche(valor);
    }
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // Grava, Concilia, Extorna visible; Grava, Altera, Exclui, Limpa enabled.
    QString botoes() const
    {
        QString s;
        for (QToolButton *b : {f->CmdGravar, f->CmdConciliar, f->CmdExtorna})
            s += b->isVisible() ? u'v' : u'-';
        s += u' ';
        for (QToolButton *b : {f->CmdGravar, f->CmdAlterar, f->CmdExcluir, f->CmdLimpar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
};

QColor cor(QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

// An entry stored as another screen or an earlier session left it.
void guarda(TestContext &t, const QString &hist, const QString &doc, qint64 centavos, const QString &flag = "N",
            const QString &controle = "", const QString &tipogrupo = "C")
{
    cenario(t);
    LedgerEntry e = lancamento(kConta, hist, doc, reais(centavos));
    e.controle = controle;
    e.tipogrupo = tipogrupo;
    e.observacao = "Nota";
    e.processamento = QDate(2023, 12, 1);
    auto o = BankLedger(t.db(), *t.clock).post(e);
    QVERIFY2(o.done(), qPrintable(o.message() + o.status.text()));
    if (flag == u"S") {
        auto r = BankLedger(t.db(), *t.clock).reconcile(e.key());
        QVERIFY(r.done());
    }
}

} // namespace

class TstFrmLancCCorrente : public QObject {
    Q_OBJECT
private slots:
    void corteNoCommit_data();
    void corteNoCommit();
    void corteNaExclusao_data();
    void corteNaExclusao();
    void saldosInteiros_data();
    void saldosInteiros();
    void init() { QApplication::processEvents(); }
    void abreDoMenu();
    void aoAbrir();
    void cascatas_data();
    void cascatas();
    void bancoDigitado();
    void marcadores_data();
    void marcadores();
    void marcadorRecusado();
    void historicoEConta();
    void estados_data();
    void estados();
    void documentoExato();
    void documentoEmOutraCaixa();
    void novaEntradaTomaHoje();
    void tipoEDataDaEntradaMostrada();
    void calendarioSegueData();
    void gravaConferencias_data();
    void gravaConferencias();
    void grava();
    void gravaDebitoVermelho();
    void gravaDataImpossivel();
    void gravaSaldoDeOutraEstacao();
    void gravaRecusadaNaoLimpa();
    void altera();
    void alteraDocumentoMudado();
    void excluiOrigens_data();
    void excluiOrigens();
    void exclui();
    void concilia();
    void extornaPelaChaveMostrada();
    void limpezaParcialEscondeExtorna();
    void geraCodigo();
    void pesquisaDocumento();
    void pesquisaDocGeral();
    void valorEData();
    void gravaFalhaNoMeio();
    void pesquisaContaC();
    void grupoCadastrado();
    void gravaNaoConciliado();
};

void TstFrmLancCCorrente::abreDoMenu()
{
    QVERIFY(FormRegistry::instance().has("FrmLancCCorrente"));
    QVERIFY(FormRegistry::instance().has("PesquisaDocumento"));
    QVERIFY(FormRegistry::instance().has("PesquisaDocumentoG"));
}

void TstFrmLancCCorrente::aoAbrir()
{
    TestContext t;
    Tela s(t);
    QVERIFY(s.f);
    QCOMPARE(s.f->windowTitle(), QStringLiteral("Lançamentos em Conta Corrente"));
    QCOMPARE(s.botoes(), QStringLiteral("v-- 0000"));
    QCOMPARE(s.f->LblProcessamento->text(), t.clock->today().toString("dd/MM/yyyy"));
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("__/__/____"));
    QVERIFY(s.f->TxtDocumento->alignment() & Qt::AlignRight);
    QVERIFY(s.f->TxtValor->alignment() & Qt::AlignRight);
}

// Emptying a box empties what follows it.
void TstFrmLancCCorrente::cascatas_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("vazias");
    QTest::addColumn<QStringList>("ficam");
    const QStringList entrada{"TxtDocumento", "TxtValor", "TxtEmpresa", "TxtGrupo", "TxtObservacao"};
    QTest::newRow("bank") << "TxtBanco" << (QStringList{"TxtAgencia", "TxtConta", "TxtHistorico"} + entrada)
                          << QStringList{};
    QTest::newRow("agency") << "TxtAgencia" << (QStringList{"TxtConta", "TxtHistorico"} + entrada)
                            << QStringList{"TxtBanco"};
    QTest::newRow("history") << "TxtHistorico" << entrada << QStringList{"TxtBanco", "TxtAgencia", "TxtConta"};
    QTest::newRow("document") << "TxtDocumento" << QStringList{"TxtValor", "TxtEmpresa", "TxtGrupo", "TxtObservacao"}
                              << QStringList{"TxtBanco", "TxtAgencia", "TxtConta", "TxtHistorico"};
}

void TstFrmLancCCorrente::cascatas()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, vazias);
    QFETCH(QStringList, ficam);
    TestContext t;
    guarda(t, "005", "77", 25000);
    Tela s(t);
    s.documentoNaConta("5", "77");
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
    QCOMPARE(s.f->TxtObservacao->text(), QStringLiteral("Nota"));
    escreve(caixa(s.f.get(), qPrintable(nome)), QString());
    for (const QString &v : vazias)
        QVERIFY2(caixa(s.f.get(), qPrintable(v))->text().isEmpty(), qPrintable(v));
    for (const QString &v : ficam)
        QVERIFY2(!caixa(s.f.get(), qPrintable(v))->text().isEmpty(), qPrintable(v));
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("__/__/____"));
    QVERIFY(s.f->TipoPlanoConta.isEmpty());
    QVERIFY(s.f->TxtData->isEnabled());
}

void TstFrmLancCCorrente::bancoDigitado()
{
    TestContext t;
    Tela s(t);
    foca(s.f->TxtBanco);
    digita("1");
    enter(s.f->TxtBanco);
    QCOMPARE(s.f->TxtBanco->text(), QStringLiteral("001"));
    QCOMPARE(s.f->LblDescBanco->text(), QStringLiteral("BB"));
    QVERIFY(s.f->CmdLimpar->isEnabled());
    QCOMPARE(s.foco(), QStringLiteral("TxtAgencia"));
    // A letter empties the box and everything below.
    foca(s.f->TxtBanco);
    digita("a");
    QVERIFY(s.f->TxtBanco->text().isEmpty());
    QVERIFY(s.f->LblDescBanco->text().isEmpty());
    // The agency box with no bank sends the focus back.
    foca(s.f->TxtAgencia);
    QCOMPARE(s.foco(), QStringLiteral("TxtBanco"));
    // The bank lookup, closed without a choice.
    enter(s.f->TxtBanco);
    QCOMPARE(t.nav->opened.last(), QStringLiteral("PesquisaBanco"));
    QVERIFY(s.f->TxtBanco->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtBanco"));
}

// The register-it offers: Yes sets the marker, the register opens, and the code it
// leaves comes back into the box as it closes: saved (or altered, or picked in its
// own lookup) or closed empty.
void TstFrmLancCCorrente::marcadores_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("cadastro");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QString>("deixa");   // what the register leaves ("": closed empty)
    QTest::addColumn<QString>("fica");    // the box afterwards
    QTest::addColumn<QString>("rotulo");  // its label afterwards
    QTest::addColumn<QString>("foco");
    QTest::newRow("bank saved") << "TxtBanco" << "9" << "FrmBanco" << "banco" << "9" << "009" << "NOVO" << "TxtAgencia";
    QTest::newRow("bank closed empty") << "TxtBanco" << "9" << "FrmBanco" << "banco" << "" << "" << "" << "TxtBanco";
    QTest::newRow("agency saved") << "TxtAgencia" << "77" << "FrmAgencia" << "agencia" << "77" << "77" << "SUL"
                                  << "TxtConta";
    QTest::newRow("agency closed empty") << "TxtAgencia" << "77" << "FrmAgencia" << "agencia" << "" << "" << ""
                                         << "TxtAgencia";
    QTest::newRow("account picked") << "TxtConta" << "999" << "FrmContaCorrente" << "conta" << "999" << "999"
                                    << "OUTRA" << "TxtHistorico";
    QTest::newRow("account closed empty") << "TxtConta" << "999" << "FrmContaCorrente" << "conta" << "" << "" << ""
                                          << "TxtConta";
    QTest::newRow("history saved") << "TxtHistorico" << "9" << "FrmHistorico" << "historico" << "009" << "009"
                                   << "JUROS" << "TxtDocumento";
    QTest::newRow("history closed empty") << "TxtHistorico" << "9" << "FrmHistorico" << "historico" << "" << ""
                                          << "" << "TxtHistorico";
}

void TstFrmLancCCorrente::marcadores()
{
    QFETCH(QString, nome);
    QFETCH(QString, digitado);
    QFETCH(QString, cadastro);
    QFETCH(QString, palavra);
    QFETCH(QString, deixa);
    QFETCH(QString, fica);
    QFETCH(QString, rotulo);
    QFETCH(QString, foco);
    TestContext t;
    Tela s(t);
    if (nome != u"TxtBanco") {
        foca(s.f->TxtBanco);
        digita("1");
        enter(s.f->TxtBanco);
    }
    if (nome == u"TxtConta" || nome == u"TxtHistorico") {
        digita("1234");
        enter(s.f->TxtAgencia);
    }
    if (nome == u"TxtHistorico") {
        digita(kConta.conta);
        enter(s.f->TxtConta);
    }
    QString origemNoCadastro, bancoNoCadastro, agenciaNoCadastro;
    t.nav->onOpen.insert(cadastro, [&] {
        AppState &st = t.ctx.st;
        origemNoCadastro = st.Origem;
        bancoNoCadastro = st.CodBanco;
        agenciaNoCadastro = st.CodAgencia;
        Database &db = t.db();
        if (!deixa.isEmpty()) {
            if (cadastro == u"FrmBanco") {
                db.table("Banco").insert({{"codigo", "009"}, {"nome", "NOVO BANCO"}, {"abreviacao", "NOVO"}});
                st.CodBanco = "009";
            } else if (cadastro == u"FrmAgencia") {
                db.table("agencia").insert({{"codigo", "001"}, {"agencia", "77"}, {"nome", "SUL"}});
                st.CodAgencia = "77";
                st.CodBanco.clear();
            } else if (cadastro == u"FrmContaCorrente") {
                db.table("ContaCorrente")
                    .insert({{"codigo", "001"}, {"agencia", "1234"}, {"conta", "999"}, {"correntista", "OUTRA"},
                             {"saldoatual", reais(-5000)}, {"saldocatual", reais(0)}});
                st.CodConta = "999";
            } else {
                db.table("Historico").insert({{"codigo", "009"}, {"descricao", "JUROS"}, {"tipo", "C"}});
                st.CodHistorico = "009";
            }
        }
        return 0;
    });
    QLineEdit *box = caixa(s.f.get(), qPrintable(nome));
    foca(box);
    digita(digitado);
    t.msgs->answer(Resp::Yes);
    enter(box);
    QVERIFY(t.msgs->lastText().contains("Deseja cadastrar?"));
    QCOMPARE(t.nav->opened.last(), cadastro);
    QCOMPARE(origemNoCadastro, palavra);
    if (cadastro == u"FrmAgencia" || cadastro == u"FrmContaCorrente")
        QCOMPARE(bancoNoCadastro, QStringLiteral("001"));
    if (cadastro == u"FrmContaCorrente")
        QCOMPARE(agenciaNoCadastro, QStringLiteral("1234"));
    QCoreApplication::processEvents();
    QCOMPARE(box->text(), fica);
    QVERIFY(t.ctx.st.Origem.isEmpty());
    const QHash<QString, QLabel *> rotulos{{"TxtBanco", s.f->LblDescBanco},
                                           {"TxtAgencia", s.f->LblDescAgencia},
                                           {"TxtConta", s.f->LblDescConta},
                                           {"TxtHistorico", s.f->LblDescHistorico}};
    QCOMPARE(rotulos[nome]->text(), rotulo);
    QCOMPARE(s.foco(), foco);
    if (cadastro == u"FrmContaCorrente" && !deixa.isEmpty()) {
        QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("-50,00"));
        QCOMPARE(cor(s.f->LblSaldoAtual), kVermelho);
        QVERIFY(t.ctx.st.CodConta.isEmpty() && t.ctx.st.CodBanco.isEmpty() && t.ctx.st.CodAgencia.isEmpty());
    }
}

void TstFrmLancCCorrente::marcadorRecusado()
{
    TestContext t;
    Tela s(t);
    foca(s.f->TxtBanco);
    digita("9");
    t.msgs->answer(Resp::No);
    enter(s.f->TxtBanco);
    QVERIFY(s.f->TxtBanco->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtBanco"));
    QVERIFY(t.ctx.st.Origem.isEmpty());
    QVERIFY(t.nav->opened.isEmpty());
    // A company is refused, never registered.
    guarda(t, "005", "1", 100);
    s.documentoNaConta("5", "2");
    foca(s.f->TxtData);
    enter(s.f->TxtData);
    digita("10");
    enter(s.f->TxtValor);
    digita("9");
    t.msgs->answer(Resp::Ok);
    enter(s.f->TxtEmpresa);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Atenção!!! Esta empresa não está cadastra. Verifique!!!"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(s.f->TxtEmpresa->text().isEmpty());
    QVERIFY(t.nav->opened.isEmpty());
}

void TstFrmLancCCorrente::historicoEConta()
{
    TestContext t;
    Tela s(t);
    s.conta();
    QCOMPARE(s.f->LblDescConta->text(), QStringLiteral("ACADEMIA KELMO"));
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.000,00"));
    QCOMPARE(s.f->LblSaldoCAtual->text(), QStringLiteral("500,00"));
    QCOMPARE(cor(s.f->LblSaldoAtual), kAzul);
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
    digita("5");
    enter(s.f->TxtHistorico);
    QCOMPARE(s.f->TxtHistorico->text(), QStringLiteral("005"));
    QCOMPARE(s.f->LblDescHistorico->text(), QStringLiteral("DEPOSITO"));
    QCOMPARE(t.ctx.st.CodHistorico, QStringLiteral("005"));
    QCOMPARE(s.foco(), QStringLiteral("TxtDocumento"));
    // Entering the account box again starts a new entry on it.
    foca(s.f->TxtConta);
    QVERIFY(s.f->TxtHistorico->text().isEmpty());
    QVERIFY(s.f->LblSaldoAtual->text().isEmpty());
    QCOMPARE(s.f->TxtConta->text(), kConta.conta);
    foca(s.f->TxtHistorico);
    QCoreApplication::processEvents();
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.000,00"));
}

// What the screen holds after an entry is found, or not.
void TstFrmLancCCorrente::estados_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<QString>("botoes");
    QTest::addColumn<QString>("conciliado");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<bool>("dataLivre");
    QTest::newRow("not found after Enter") << "N" << "" << false << "v-- 1001" << "N" << "TxtData" << true;
    QTest::newRow("unreconciled") << "N" << "" << true << "-v- 0111" << "N" << "TxtData" << true;
    QTest::newRow("unreconciled of cheques") << "N" << "99999" << true << "-v- 0111" << "N" << "TxtEmpresa" << false;
    QTest::newRow("reconciled") << "S" << "" << true << "--v 0001" << "S" << "CmdExtorna" << false;
}

void TstFrmLancCCorrente::estados()
{
    QFETCH(QString, flag);
    QFETCH(QString, controle);
    QFETCH(bool, guardado);
    QFETCH(QString, botoes);
    QFETCH(QString, conciliado);
    QFETCH(QString, foco);
    QFETCH(bool, dataLivre);
    TestContext t;
    if (guardado)
        guarda(t, "005", "77", 25000, flag, controle);
    else
        guarda(t, "005", "1", 100);
    Tela s(t);
    s.documentoNaConta("5", "77");
    QCOMPARE(s.botoes(), botoes);
    QCOMPARE(s.f->LblDescConciliado->text(), conciliado);
    QCOMPARE(s.foco(), foco);
    QCOMPARE(s.f->TxtData->isEnabled(), dataLivre);
    QCOMPARE(s.f->CmdCalendario1->isEnabled(), dataLivre);
    QCOMPARE(s.f->TxtValor->isEnabled(), dataLivre);
    if (flag == u"S") {
        // Every entry control locked, the document box and the number button included.
        for (QWidget *w : std::initializer_list<QWidget *>{s.f->TxtHistorico, s.f->TxtDocumento, s.f->TxtEmpresa,
                                                           s.f->TxtGrupo, s.f->TxtObservacao, s.f->CmdGeraCodigo,
                                                           s.f->CmdDocumento, s.f->CmdHistorico})
            QVERIFY(!w->isEnabled());
        QCOMPARE(s.f->LblDataConciliado->text(), t.clock->today().toString("dd/MM/yyyy"));
    }
    if (guardado) {
        QCOMPARE(s.f->TxtData->texto(), QStringLiteral("01/03/2024"));
        QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
        QCOMPARE(s.f->TxtEmpresa->text(), QStringLiteral("001"));
        QCOMPARE(s.f->LblDescGrupo->text(), QStringLiteral("RECEITAS"));
        QCOMPARE(s.f->LblProcessamento->text(), QStringLiteral("01/12/2023"));
    }
}

// The document is sought exactly as typed: a leading zero counts.
void TstFrmLancCCorrente::documentoExato()
{
    TestContext t;
    guarda(t, "005", "077", 25000);
    Tela s(t);
    s.documentoNaConta("5", "77");
    QCOMPARE(s.botoes(), QStringLiteral("v-- 1001"));
    QVERIFY(s.f->TxtValor->text().isEmpty());
    // A space typed into the empty document box is refused.
    escreve(s.f->TxtDocumento, QString());
    foca(s.f->TxtDocumento);
    digita(" 077");
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("077"));
    enter(s.f->TxtDocumento);
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
}

// A document typed in another letter case than stored finds the entry, which the
// box then shows as stored; altering it rewrites that entry, no other is made.
void TstFrmLancCCorrente::documentoEmOutraCaixa()
{
    TestContext t;
    guarda(t, "006", "NF-12A", 10000);
    Tela s(t);
    s.documentoNaConta("6", "nf-12a");
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("NF-12A"));
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("100,00"));
    QCOMPARE(s.botoes(), QStringLiteral("-v- 0111"));
    foca(s.f->TxtValor);
    escreve(s.f->TxtValor, "80");
    enter(s.f->TxtValor);
    s.f->CmdAlterar->click();
    QVERIFY(t.msgs->shown.isEmpty());
    auto todas = t.db().table("LancContaCorrente").rows(QString());
    QCOMPARE(todas.value.size(), 1);
    QCOMPARE(todas.value.first().text("documento"), QStringLiteral("NF-12A"));
    QCOMPARE(todas.value.first().money("valor"), reais(8000));
}

// Decision: a new-entry state shows today's processing date.
void TstFrmLancCCorrente::novaEntradaTomaHoje()
{
    TestContext t;
    guarda(t, "005", "77", 25000);
    Tela s(t);
    s.documentoNaConta("5", "77");
    QCOMPARE(s.f->LblProcessamento->text(), QStringLiteral("01/12/2023"));
    escreve(s.f->TxtDocumento, QString());
    s.documento("78");
    QCOMPARE(s.f->LblProcessamento->text(), t.clock->today().toString("dd/MM/yyyy"));
    s.preenche("10");
    t.msgs->lenient = false;
    s.f->CmdGravar->click();
    auto e = guardado(t.db(), chave(kConta, "005", "78"));
    QVERIFY(e);
    QCOMPARE(e->date("processamento"), t.clock->today());
}

// Decisions: the display takes the stored chart-account type, and the date and
// value boxes follow the entry's own origin.
void TstFrmLancCCorrente::tipoEDataDaEntradaMostrada()
{
    TestContext t;
    guarda(t, "005", "77", 25000, "N", "99999", "D");
    guarda(t, "005", "78", 30000, "N", "", "C");
    Tela s(t);
    s.documentoNaConta("5", "77");
    QCOMPARE(s.f->TipoPlanoConta, QStringLiteral("D"));
    QVERIFY(!s.f->TxtData->isEnabled());
    // Typed over the selection, without passing through the empty text.
    s.f->TxtDocumento->setEnabled(true);
    s.f->TxtDocumento->selectAll();
    foca(s.f->TxtDocumento);
    s.f->TxtDocumento->selectAll();
    digita("78");
    enter(s.f->TxtDocumento);
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("300,00"));
    QCOMPARE(s.f->TipoPlanoConta, QStringLiteral("C"));
    QVERIFY(s.f->TxtData->isEnabled());
    QVERIFY(s.f->TxtValor->isEnabled());
    // An alteration that skips the chart-account box keeps the stored type.
    escreve(s.f->TxtValor, "310,00");
    s.f->CmdAlterar->click();
    QCOMPARE(guardado(t.db(), chave(kConta, "005", "78"))->text("tipogrupo"), QStringLiteral("C"));
}

void TstFrmLancCCorrente::calendarioSegueData()
{
    TestContext t;
    guarda(t, "005", "77", 25000, "N", "00012");
    Tela s(t);
    s.documentoNaConta("5", "77");
    QVERIFY(!s.f->CmdCalendario1->isEnabled());
    s.f->CmdCalendario1->click();
    QVERIFY(t.nav->opened.isEmpty());
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("01/03/2024"));
    // A new number: the calendar is back, and a pick lands in the date box.
    escreve(s.f->TxtDocumento, QString());
    s.documento("90");
    QVERIFY(s.f->CmdCalendario1->isEnabled());
    t.nav->onOpen.insert("FrmCalen", [&] {
        t.ctx.st.DataCalendario = "15/04/2024";
        return 0;
    });
    s.f->CmdCalendario1->click();
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("15/04/2024"));
    QCOMPARE(s.foco(), QStringLiteral("TxtValor"));
}

void TstFrmLancCCorrente::gravaConferencias_data()
{
    QTest::addColumn<QString>("apaga");
    QTest::addColumn<QString>("texto");
    QTest::newRow("value zero") << "TxtValor" << "O campo referente ao valor não pode ser zerado.";
    QTest::newRow("company") << "TxtEmpresa" << "O campo referente a empresa não deve ficar vazio.";
    QTest::newRow("chart account") << "TxtGrupo" << "O campo referente à conta não deve ficar vazio.";
    QTest::newRow("date") << "TxtData" << "O campo referente a data não deve ficar vazio.";
}

void TstFrmLancCCorrente::gravaConferencias()
{
    QFETCH(QString, apaga);
    QFETCH(QString, texto);
    TestContext t;
    guarda(t, "005", "1", 100);
    Tela s(t);
    s.novaNaConta("5", "2", "10");
    const QString antes = retrato(t.db());
    if (apaga == u"TxtData")
        s.f->TxtData->setTexto("__/__/____");
    else if (apaga == u"TxtValor")
        escreve(s.f->TxtValor, "0,00");
    else
        escreve(caixa(s.f.get(), qPrintable(apaga)), QString());
    t.msgs->clear();
    t.msgs->answer(Resp::Ok);
    s.f->CmdGravar->click();
    QCOMPARE(t.msgs->lastText(), texto);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(s.foco(), apaga);
    QCOMPARE(retrato(t.db()), antes);
}

void TstFrmLancCCorrente::grava()
{
    TestContext t;
    guarda(t, "006", "1", 0); // an earlier zero debit: nothing moved
    Tela s(t);
    s.novaNaConta("5", "250", "250");
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
    QCOMPARE(s.f->LblDescGrupo->text(), QStringLiteral("RECEITAS"));
    QCOMPARE(s.f->TipoPlanoConta, QStringLiteral("C"));
    foca(s.f->TxtObservacao);
    digita("conta de luz");
    QCOMPARE(s.f->TxtObservacao->text(), QStringLiteral("Conta De Luz"));
    enter(s.f->TxtObservacao);
    QCOMPARE(s.foco(), QStringLiteral("CmdGravar"));
    s.f->CmdGravar->click();
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.250,00"));
    QCOMPARE(cor(s.f->LblSaldoAtual), kAzul);
    const Saldos b = saldos(t.db(), kConta);
    QCOMPARE(b.saldoatual, reais(125000));
    QCOMPARE(b.totalcredito, reais(25000));
    QCOMPARE(b.saldocatual, reais(50000));
    auto e = guardado(t.db(), chave(kConta, "005", "250"));
    QVERIFY(e);
    QCOMPARE(e->text("conciliacao"), QStringLiteral("N"));
    QCOMPARE(e->text("controle"), QStringLiteral(""));
    QVERIFY(e->value("dataconciliacao").isNull());
    QCOMPARE(e->text("descbanco"), QStringLiteral("BB"));
    QCOMPARE(e->text("observacao"), QStringLiteral("Conta De Luz"));
    QCOMPARE(e->text("tipogrupo"), QStringLiteral("C"));
    QCOMPARE(s.f->TipoHistorico, QStringLiteral("C"));
    // The next entry of the same account.
    QCOMPARE(s.f->TxtConta->text(), kConta.conta);
    QVERIFY(s.f->TxtHistorico->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
    QCOMPARE(s.botoes(), QStringLiteral("v-- 0001"));
}

void TstFrmLancCCorrente::gravaDebitoVermelho()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.novaNaConta("6", "9", "1500");
    s.f->CmdGravar->click();
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("-500,00"));
    QCOMPARE(cor(s.f->LblSaldoAtual), kVermelho);
    QCOMPARE(saldos(t.db(), kConta).totaldebito, reais(150000));
}

// An impossible date never reaches the write: the screen's date message, the box
// focused, nothing stored and the entry kept as typed, for the save and the alteration.
void TstFrmLancCCorrente::gravaDataImpossivel()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.novaNaConta("5", "9", "10");
    s.f->TxtData->setTexto("31/02/2004");
    const QString antes = retrato(t.db());
    t.msgs->clear();
    respostas(t, {Resp::Ok});
    s.f->CmdGravar->click();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(s.foco(), QStringLiteral("TxtData"));
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("9")); // not cleared
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("31/02/2004"));

    t.msgs->clear();
    respostas(t, {Resp::Ok});
    s.f->CmdAlterar->setEnabled(true);
    s.f->CmdAlterar->click();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("31/02/2004"));
}

// Decision: after a commit the labels show the balances the ledger committed, read
// again: a posting made meanwhile by another workstation is in them.
void TstFrmLancCCorrente::gravaSaldoDeOutraEstacao()
{
    TestContext t;
    Tela s(t);
    s.conta();
    guarda(t, "005", "OUTRA", 10000); // another workstation, after the account was shown
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.000,00"));
    foca(s.f->TxtHistorico);
    s.historico("5");
    s.documento("1");
    s.preenche("10");
    s.f->CmdGravar->click();
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.110,00"));
}

// Decision: a refusal of the ledger is said and the screen stays.
void TstFrmLancCCorrente::gravaRecusadaNaoLimpa()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.novaNaConta("5", "9", "10");
    // The history goes away on another workstation.
    QVERIFY(t.db().exec("DELETE FROM Historico WHERE codigo = '005'").ok());
    const QString antes = retrato(t.db());
    t.msgs->answer(Resp::Ok);
    s.f->CmdGravar->click();
    QVERIFY(t.msgs->lastText().contains("O histórico 005 não está cadastrado"));
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("9"));
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("10,00"));
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.000,00"));
}

void TstFrmLancCCorrente::altera()
{
    TestContext t;
    guarda(t, "006", "77", 10000); // a debit of 100,00: 900,00 booked
    Tela s(t);
    s.conta();
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("900,00"));
    s.historico("6");
    s.documento("77");
    foca(s.f->TxtValor);
    escreve(s.f->TxtValor, "80");
    enter(s.f->TxtValor);
    s.f->CmdAlterar->click();
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("920,00"));
    const Saldos b = saldos(t.db(), kConta);
    QCOMPARE(b.saldoatual, reais(92000));
    QCOMPARE(b.totaldebito, reais(8000));
    QCOMPARE(guardado(t.db(), chave(kConta, "006", "77"))->money("valor"), reais(8000));
    QCOMPARE(s.f->TipoHistorico, QStringLiteral("D"));
    QCOMPARE(s.botoes(), QStringLiteral("v-- 0001"));
}

void TstFrmLancCCorrente::alteraDocumentoMudado()
{
    TestContext t;
    guarda(t, "005", "77", 10000);
    Tela s(t);
    s.documentoNaConta("5", "77");
    const QString antes = retrato(t.db());
    // The document box changed after the entry was shown.
    escreve(s.f->TxtDocumento, "78");
    t.msgs->answer(Resp::Ok);
    s.f->CmdAlterar->click();
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Atenção!!!. Você não deve modificar o campo de nº do documento. "
                                                "Exclua o documento errado e cadastre outro com o nº correto."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(retrato(t.db()), antes);
    QVERIFY(s.f->TxtHistorico->text().isEmpty());
}

void TstFrmLancCCorrente::excluiOrigens_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("texto");
    QTest::newRow("cheque") << "99999"
                            << "Atenção!!! Este lançamento foi efetuado através da tela de impressão de cheques, "
                               "portanto, ele deve ser excluido pela tela de impressão de cheques.";
    QTest::newRow("payable") << "00012"
                             << "Atenção!!! Este lançamento foi efetuado através da tela de contas a pagar referente "
                                "ao controle nº 00012, portanto, ele deve ser extornado pela tela de contas a pagar "
                                "pela opção de extorno.";
}

void TstFrmLancCCorrente::excluiOrigens()
{
    QFETCH(QString, controle);
    QFETCH(QString, texto);
    TestContext t;
    guarda(t, "005", "77", 10000, "N", controle);
    Tela s(t);
    s.documentoNaConta("5", "77");
    const QString antes = retrato(t.db());
    t.msgs->answer(Resp::Ok);
    s.f->CmdExcluir->click();
    QCOMPARE(t.msgs->lastText(), texto);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->shown.size(), 1); // no confirmation asked
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
    QCOMPARE(s.botoes().mid(5), QStringLiteral("000"));
}

void TstFrmLancCCorrente::exclui()
{
    TestContext t;
    guarda(t, "005", "77", 10000); // a credit of 100,00: 1.100,00
    Tela s(t);
    s.documentoNaConta("5", "77");
    const QString antes = retrato(t.db());
    t.msgs->answer(Resp::No);
    s.f->CmdExcluir->click();
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(s.botoes(), QStringLiteral("v-- 0001"));
    s.historico("5");
    s.documento("77");
    t.msgs->answer(Resp::Yes);
    s.f->CmdExcluir->click();
    QVERIFY(!guardado(t.db(), chave(kConta, "005", "77")));
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.000,00"));
    QCOMPARE(saldos(t.db(), kConta).totalcredito, reais(0));
}

void TstFrmLancCCorrente::concilia()
{
    TestContext t;
    guarda(t, "006", "77", 25000); // a debit of 250,00; 500,00 reconciled
    Tela s(t);
    s.documentoNaConta("6", "77");
    // No: nothing written, the fields cleared.
    t.msgs->answer(Resp::No);
    s.f->CmdConciliar->click();
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Confirma o CONCILIAMENTO?"));
    QCOMPARE(guardado(t.db(), chave(kConta, "006", "77"))->text("conciliacao"), QStringLiteral("N"));
    s.historico("6");
    s.documento("77");
    t.msgs->answer(Resp::Yes);
    s.f->CmdConciliar->click();
    QCOMPARE(s.f->LblSaldoCAtual->text(), QStringLiteral("250,00"));
    auto e = guardado(t.db(), chave(kConta, "006", "77"));
    QCOMPARE(e->text("conciliacao"), QStringLiteral("S"));
    QCOMPARE(e->date("dataconciliacao"), t.clock->today());
    // Shown again: reconciled, locked, the reversal offered.
    s.historico("6");
    s.documento("77");
    QCOMPARE(s.botoes(), QStringLiteral("--v 0001"));
    t.msgs->answer(Resp::Yes);
    s.f->CmdExtorna->click();
    QCOMPARE(s.f->LblSaldoCAtual->text(), QStringLiteral("500,00"));
    e = guardado(t.db(), chave(kConta, "006", "77"));
    QCOMPARE(e->text("conciliacao"), QStringLiteral("N"));
    QCOMPARE(e->date("dataconciliacao"), QDate(1899, 12, 30));
    // A number not stored: the reconciliation's own message.
    s.historico("6");
    s.documento("78");
    s.f->CmdGravar->hide();
    s.f->CmdConciliar->show();
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok);
    s.f->CmdConciliar->click();
    QCOMPARE(t.msgs->lastText(),
             QStringLiteral("Atenção!!! Verifique o número do documento correto pois o digitado não foi encontrado."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
}

// Decision: the reversal acts on the entry shown, by the key kept when it was shown.
void TstFrmLancCCorrente::extornaPelaChaveMostrada()
{
    TestContext t;
    guarda(t, "005", "77", 25000, "S");
    guarda(t, "005", "78", 10000, "S");
    Tela s(t);
    s.conta();
    QCOMPARE(s.f->LblSaldoCAtual->text(), QStringLiteral("850,00"));
    s.historico("5");
    s.documento("77");
    QVERIFY(s.f->mostrada);
    // The document box is locked; even written behind the screen's back the key kept holds.
    escreve(s.f->TxtDocumento, "78");
    t.msgs->answer(Resp::Yes);
    s.f->CmdExtorna->click();
    QCOMPARE(guardado(t.db(), chave(kConta, "005", "77"))->text("conciliacao"), QStringLiteral("N"));
    QCOMPARE(guardado(t.db(), chave(kConta, "005", "78"))->text("conciliacao"), QStringLiteral("S"));
    QCOMPARE(s.f->LblSaldoCAtual->text(), QStringLiteral("600,00"));
}

// Decision: the partial clear hides the reversal button.
void TstFrmLancCCorrente::limpezaParcialEscondeExtorna()
{
    TestContext t;
    guarda(t, "005", "77", 25000, "S");
    Tela s(t);
    s.documentoNaConta("5", "77");
    QVERIFY(s.f->CmdExtorna->isVisible());
    s.f->CmdLimpar->click();
    QCOMPARE(s.botoes(), QStringLiteral("v-- 0001"));
    QCOMPARE(s.f->TxtConta->text(), kConta.conta);
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
    QVERIFY(!s.f->mostrada);
    // The full clear empties everything, the bank box first.
    s.f->CmdLimpar->click();
    QVERIFY(s.f->TxtBanco->text().isEmpty());
    QVERIFY(s.f->LblSaldoAtual->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtBanco"));
    // The clear button ends disabled only when the bank box was empty.
    QVERIFY(s.f->CmdLimpar->isEnabled());
    s.f->CmdLimpar->click();
    QVERIFY(!s.f->CmdLimpar->isEnabled());
}

void TstFrmLancCCorrente::geraCodigo()
{
    TestContext t;
    Tela s(t);
    s.conta();
    s.f->CmdGeraCodigo->click();
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico")); // no history: only the focus
    s.historico("5");
    escreve(s.f->TxtDocumento, "12");
    t.msgs->answer(Resp::Ok);
    s.f->CmdGeraCodigo->click();
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Para você usar a opção de geração de codigo automático"));
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("12"));
    escreve(s.f->TxtDocumento, QString());
    QVERIFY(t.db().table("GeraCodigo").insert({{"codigo", "000041"}}).ok());
    s.f->CmdGeraCodigo->click();
    const QDate d = t.clock->today();
    QCOMPARE(s.f->TxtDocumento->text(), d.toString("ddMM") + "42");
    QVERIFY(t.db().table("GeraCodigo").seek("geracodigo1", {"000042"}).value);
    QCOMPARE(s.botoes(), QStringLiteral("v-- 1001"));
    QCOMPARE(s.f->LblDescConciliado->text(), QStringLiteral("N"));
    QCOMPARE(s.foco(), QStringLiteral("TxtData"));
}

void TstFrmLancCCorrente::pesquisaDocumento()
{
    TestContext t;
    guarda(t, "005", "77", 25000);
    Tela s(t);
    s.conta();
    // No history: only the focus moves.
    s.f->CmdDocumento->click();
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
    QVERIFY(t.nav->opened.isEmpty());
    s.historico("5");
    QStringList presets;
    QString devolve = "        77";
    t.nav->onOpen.insert("PesquisaDocumento", [&] {
        const AppState &st = t.ctx.st;
        presets << st.CodBanco + "|" + st.CodAgencia + "|" + st.CodConta + "|" + st.CodHistorico + "|" +
                st.CodDocumento;
        t.ctx.st.CodDocumento = devolve;
        return 0;
    });
    s.f->CmdDocumento->click();
    QCOMPARE(presets.last(), "001|1234|" + kConta.conta + "|005|");
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("77"));
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
    QVERIFY(t.ctx.st.CodBanco.isEmpty() && t.ctx.st.CodConta.isEmpty());
    // Closed without a choice: the document box empty, with the focus.
    devolve.clear();
    s.f->CmdDocumento->click();
    QVERIFY(s.f->TxtDocumento->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtDocumento"));
    // Enter on the empty document box opens it too.
    devolve = "        77";
    enter(s.f->TxtDocumento);
    QCOMPARE(t.nav->opened.count("PesquisaDocumento"), 3);
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
}

void TstFrmLancCCorrente::pesquisaDocGeral()
{
    TestContext t;
    guarda(t, "006", "77", 25000, "N", "99999");
    Tela s(t);
    s.conta();
    s.historico("5");
    bool historicoVazio = false;
    t.nav->onOpen.insert("PesquisaDocumentoG", [&] {
        historicoVazio = t.ctx.st.CodHistorico.isEmpty();
        t.ctx.st.CodHistorico = "006";
        t.ctx.st.CodDocumento = "        77";
        return 0;
    });
    s.f->PesquisaDocGeral->click();
    QVERIFY(historicoVazio);
    QCOMPARE(s.f->TxtHistorico->text(), QStringLiteral("006"));
    QCOMPARE(s.f->LblDescHistorico->text(), QStringLiteral("TARIFA"));
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("250,00"));
    QCOMPARE(s.foco(), QStringLiteral("TxtEmpresa")); // the origin locks the date box
    // Closed without a choice: history and document empty.
    t.nav->onOpen.insert("PesquisaDocumentoG", [] { return 0; });
    s.f->PesquisaDocGeral->click();
    QVERIFY(s.f->TxtHistorico->text().isEmpty());
    QVERIFY(s.f->TxtDocumento->text().isEmpty());
}

void TstFrmLancCCorrente::valorEData()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.documentoNaConta("5", "9");
    // Enter in an untouched date box gives today and moves to the value box.
    enter(s.f->TxtData);
    QCOMPARE(s.f->TxtData->texto(), t.clock->today().toString("dd/MM/yyyy"));
    QCOMPARE(s.foco(), QStringLiteral("TxtValor"));
    // Two-digit year: completed, the focus stays; a second Enter moves on.
    foca(s.f->TxtData);
    s.f->TxtData->setTexto("05/03/12__");
    enter(s.f->TxtData);
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("05/03/2012"));
    QCOMPARE(s.foco(), QStringLiteral("TxtData"));
    enter(s.f->TxtData);
    QCOMPARE(s.foco(), QStringLiteral("TxtValor"));
    // An impossible date: the message, the empty mask.
    foca(s.f->TxtData);
    s.f->TxtData->setTexto("31/02/2012");
    t.msgs->answer(Resp::Ok);
    enter(s.f->TxtData);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>"));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(s.f->TxtData->texto(), QStringLiteral("__/__/____"));
    // Value: empty Enter writes 0,00 and stays; "." becomes ","; a letter empties.
    foca(s.f->TxtValor);
    escreve(s.f->TxtValor, QString());
    enter(s.f->TxtValor);
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("0,00"));
    QCOMPARE(s.foco(), QStringLiteral("TxtValor"));
    escreve(s.f->TxtValor, QString());
    digita("12.5");
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("12,5"));
    digita("x");
    QVERIFY(s.f->TxtValor->text().isEmpty());
    digita("1234,5");
    enter(s.f->TxtValor);
    QCOMPARE(s.f->TxtValor->text(), QStringLiteral("1.234,50"));
    QCOMPARE(s.foco(), QStringLiteral("TxtEmpresa"));
    // The chart-account box takes digits only.
    foca(s.f->TxtGrupo);
    digita("a 1");
    QCOMPARE(s.f->TxtGrupo->text(), QStringLiteral("1"));
}

// A failure of the database midway through the write: the question to try again,
// and nothing of the entry or of the balances is left behind.
void TstFrmLancCCorrente::gravaFalhaNoMeio()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.novaNaConta("5", "9", "10");
    injeta(t.db(), "ContaCorrente", "UPDATE");
    const QString antes = retrato(t.db());
    respostas(t, {Resp::Yes, Resp::No});
    s.f->CmdGravar->click();
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY(t.msgs->lastText().contains("falha injetada"));
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(s.f->TxtDocumento->text(), QStringLiteral("9"));
    // Once the database takes it again, the same screen saves.
    retiraFalha(t.db(), "ContaCorrente");
    s.f->CmdGravar->click();
    QVERIFY(guardado(t.db(), chave(kConta, "005", "9")));
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.010,00"));
}

void TstFrmLancCCorrente::pesquisaContaC()
{
    TestContext t;
    Tela s(t);
    // Closed without a choice: the screen empty, the focus in the bank box.
    s.f->CmdPesquisaContaC->click();
    QCoreApplication::processEvents();
    QVERIFY(s.f->TxtBanco->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtBanco"));
    // The three values handed back filled with blanks to the columns' widths.
    t.nav->onOpen.insert("PesquisaContaCorrente", [&] {
        t.ctx.st.CodBanco = "001";
        t.ctx.st.CodAgencia = "1234      ";
        t.ctx.st.CodConta = kConta.conta.leftJustified(15);
        return 0;
    });
    s.f->CmdPesquisaContaC->click();
    QCoreApplication::processEvents();
    QCOMPARE(s.f->LblDescBanco->text(), QStringLiteral("BB"));
    QCOMPARE(s.f->TxtAgencia->text(), QStringLiteral("1234"));
    QCOMPARE(s.f->LblDescAgencia->text(), QStringLiteral("CENTRO"));
    QCOMPARE(s.f->LblDescConta->text(), QStringLiteral("ACADEMIA KELMO"));
    QCOMPARE(s.f->LblSaldoAtual->text(), QStringLiteral("1.000,00"));
    QCOMPARE(s.foco(), QStringLiteral("TxtHistorico"));
}

// A missing chart account registered on the spot; the box's leaving then fills its
// description and the type saved with the entry.
void TstFrmLancCCorrente::grupoCadastrado()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.documentoNaConta("5", "9");
    enter(s.f->TxtData);
    digita("10");
    enter(s.f->TxtValor);
    digita("1");
    enter(s.f->TxtEmpresa);
    QCOMPARE(s.foco(), QStringLiteral("TxtGrupo"));
    t.nav->onOpen.insert("FrmPlanoConta", [&] {
        t.db().table("PlanoConta").insert({{"Codigo", "0301"}, {"Descricao", "APLICACOES"}, {"Tipo", "D"}});
        t.ctx.st.CodPlanoConta = "0301";
        return 0;
    });
    digita("301");
    t.msgs->answer(Resp::Yes);
    enter(s.f->TxtGrupo);
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Atenção!!! Esta conta não está cadastrada. Deseja cadastrar?"));
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(s.f->TxtGrupo->text(), QStringLiteral("0301"));
    QCOMPARE(s.foco(), QStringLiteral("TxtObservacao"));
    QCOMPARE(s.f->LblDescGrupo->text(), QStringLiteral("APLICACOES"));
    QCOMPARE(s.f->TipoPlanoConta, QStringLiteral("D"));
    QVERIFY(t.ctx.st.CodPlanoConta.isEmpty());
    // A missing one left with Tab: the message, the box emptied and focused again.
    foca(s.f->TxtGrupo);
    escreve(s.f->TxtGrupo, "999");
    t.msgs->answer(Resp::Ok);
    foca(s.f->TxtObservacao);
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Atenção!!! Esta conta não está cadastrada."));
    QVERIFY(s.f->TxtGrupo->text().isEmpty());
    QCOMPARE(s.foco(), QStringLiteral("TxtGrupo"));
    QCOMPARE(s.f->TipoPlanoConta, QStringLiteral("D")); // emptying the box keeps the type
}

// A number left with Tab after another was typed leaves the reconciliation label
// empty: the entry is saved unreconciled all the same, the bank balance unmoved.
void TstFrmLancCCorrente::gravaNaoConciliado()
{
    TestContext t;
    guarda(t, "005", "1", 0);
    Tela s(t);
    s.documentoNaConta("5", "8");
    QCOMPARE(s.f->LblDescConciliado->text(), QStringLiteral("N"));
    escreve(s.f->TxtDocumento, QString());
    QVERIFY(s.f->LblDescConciliado->text().isEmpty());
    foca(s.f->TxtDocumento);
    digita("9");
    foca(s.f->TxtData);
    QCoreApplication::processEvents();
    QVERIFY(s.f->LblDescConciliado->text().isEmpty());
    s.preenche("10");
    QVERIFY(s.f->CmdGravar->isEnabled());
    s.f->CmdGravar->click();
    auto e = guardado(t.db(), chave(kConta, "005", "9"));
    QVERIFY(e);
    QCOMPARE(e->text("conciliacao"), QStringLiteral("N"));
    QCOMPARE(saldos(t.db(), kConta).saldocatual, reais(50000));
}

void TstFrmLancCCorrente::saldosInteiros_data()
{
    valoresLargos("saldo", 100000, "1.000,00");
}

// The account's two balances shown whole, the largest amounts too; an ordinary one
// in the label's own font, as always.
void TstFrmLancCCorrente::saldosInteiros()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, saldo);
    TestContext t;
    Database &db = t.db();
    QVERIFY(db.table("Banco").insert({{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}}).ok());
    QVERIFY(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}}).ok());
    conta(t, kConta, Money::fromCents(centavos), Money::fromCents(centavos));
    Tela s(t);
    const QFont fonte = s.f->LblSaldoAtual->font(), fonteC = s.f->LblSaldoCAtual->font();
    s.conta();
    for (auto [l, propria] : {std::pair{s.f->LblSaldoAtual, fonte}, std::pair{s.f->LblSaldoCAtual, fonteC}}) {
        QCOMPARE(l->text(), saldo);
        QVERIFY2(rotuloInteiro(l), qPrintable(l->objectName()));
        QCOMPARE(l->font().family(), propria.family());
        if (centavos == 100000)
            QCOMPARE(l->font(), propria);
    }
}

void TstFrmLancCCorrente::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A bank entry whose save was cut at its COMMIT is stored once (the balance moved
// once), and the next entry is never lost: the screen is held, naming the entry
// (document, amount and account), until the server tells what became of it; then the
// next entry, typed over the screen as the form left it, is stored as any other.
void TstFrmLancCCorrente::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    cenario(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela s(t);
    QVERIFY(s.f);
    const auto sobre = [&](QLineEdit *box, const QString &texto) {
        foca(box);
        box->selectAll();
        digita(texto);
        enter(box);
    };
    CasoDoCorte c;
    c.digitaA = [&] { s.novaNaConta("5", "10", "700"); };
    c.digitaB = [&] {
        if (c.sobreA) {
            // Entry 10 still on the screen as tried: only what differs typed over it.
            sobre(s.f->TxtDocumento, "11");
            sobre(s.f->TxtValor, "800");
            sobre(s.f->TxtEmpresa, "1");
            sobre(s.f->TxtGrupo, "101");
            QCoreApplication::processEvents();
        } else {
            s.novaNaConta("5", "11", "800");
        }
    };
    c.grava = [&] { clica(s.f->CmdGravar); };
    c.limpa = [&] { clica(s.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("LancContaCorrente").rows("Lancamento2").value)
            out << r.text("documento") + ' ' + r.money("valor").format();
        out.sort();
        // The balance, when it moved (nothing stored: the opening 1.000,00).
        const QString saldo = saldos(*direta, kConta).saldoatual.format();
        if (!out.isEmpty() || saldo != u"1.000,00")
            out << "saldo " + saldo;
        return out;
    };
    c.nomeA = "lançamento do documento 10, conta 56789-0, 700,00";
    c.soA = {"10 700,00", "saldo 1.700,00"};
    c.soB = {"11 800,00", "saldo 1.800,00"};
    c.ambos = {"10 700,00", "11 800,00", "saldo 2.500,00"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
}

void TstFrmLancCCorrente::corteNaExclusao_data()
{
    linhasDoCorteEOutroRegistro();
}

// A bank entry's deletion cut at its COMMIT keeps the entry on screen; once the
// server answers it is said done (the balance moved back once) or done then, and the
// deletion of another entry is never lost: the earlier one is named as deleted or not.
void TstFrmLancCCorrente::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    guarda(t, "005", "77", 10000); // credits of 100,00 and 50,00: 1.150,00
    guarda(t, "005", "78", 5000);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela s(t);
    QVERIFY(s.f);
    CasoDoCorte c;
    c.digitaA = [&] { s.documentoNaConta("5", "77"); };
    c.digitaB = [&] { s.documentoNaConta("5", "78"); };
    c.grava = [&] {
        t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(s.f->CmdExcluir);
    };
    c.limpa = [&] { clica(s.f->CmdLimpar); };
    // The entries deleted, and the balance once it moved.
    c.linhas = [&] {
        QStringList out;
        for (const char *doc : {"77", "78"})
            if (!guardado(*direta, chave(kConta, "005", doc)))
                out << doc;
        const QString saldo = saldos(*direta, kConta).saldoatual.format();
        if (!out.isEmpty() || saldo != u"1.150,00")
            out << "saldo " + saldo;
        return out;
    };
    c.nomeA = "lançamento do documento 77, conta 56789-0, 100,00";
    c.soA = {"77", "saldo 1.050,00"};
    c.soB = {"78", "saldo 1.100,00"};
    c.ambos = {"77", "78", "saldo 1.000,00"};
    c.tipo = TipoGravacao::Exclusao;
    c.naTela = [&] { return s.f->TxtDocumento->text() == u"77" && s.f->CmdExcluir->isEnabled(); };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
}

QTEST_MAIN(TstFrmLancCCorrente)
#include "tst_frmlanccorrente.moc"
