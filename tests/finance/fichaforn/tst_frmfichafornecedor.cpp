// The ledger card's parameter form: the supplier by code, by trade name completed
// while typed, or by lookup; the period and its checks; the hand-off to the card.
#include "FichaFixture.h"
#include "finance/fichaforn/FrmFichaFornecedor.h"
#include "finance/fichaforn/FrmFichaFornecedorV.h"
#include "finance/fichaforn/PesquisaDocumentoCPF.h"
#include "support/Calendario.h"
#include "support/FormDriver.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

std::unique_ptr<FrmFichaFornecedor> abreFicha(TestContext &t)
{
    auto f = abreForm<FrmFichaFornecedor>(t, "FrmFichaFornecedor");
    if (f)
        QCoreApplication::processEvents();
    return f;
}

void cenarioFicha(TestContext &t)
{
    fornecedor(t, "00012", "ALFA PAPELARIA");
    fornecedor(t, "00013", "ALFREDO MÓVEIS");
    fornecedor(t, "00014", "100% NATURAL");
    fornecedor(t, "00015", "1000 PARAFUSOS");
    fornecedor(t, "00016", "A_B LTDA");
    fornecedor(t, "00017", "AXBX LTDA");
    fornecedor(t, "00018", "D'OURO JOIAS");
    historicos(t);
    lanca(t, {"500001", QDate(2024, 3, 5), "020", "Saldo a Receber", 10000, {}, "00001", "00012"});
    lanca(t, {"500002", QDate(2024, 3, 9), "020", "Saldo a Receber", 10000, {}, {}, "00013"});
}

// The form opened on the suppliers and entries above.
std::unique_ptr<FrmFichaFornecedor> abreFichaComCenario(TestContext &t)
{
    cenarioFicha(t);
    return abreFicha(t);
}

// A code typed in the code box and Enter, as the user picks a supplier.
void escolheFornecedor(FrmFichaFornecedor *f, const QString &codigo)
{
    digita(f->TxtCliente, codigo);
    enter(f->TxtCliente);
}

// The period typed and the card asked for.
void pedeFicha(FrmFichaFornecedor *f, const QString &inicial, const QString &final_)
{
    f->TxtDataInicial->setTexto(inicial);
    f->TxtDataFinal->setTexto(final_);
    clica(f->CmdVideo);
}

// The supplier lookup answers with `codigo` chosen.
void escolheNaPesquisa(TestContext &t, const QString &codigo)
{
    t.nav->onOpen["PesquisaFornecedor"] = [&t, codigo] {
        t.ctx.st.CodFornecedor = codigo;
        return 1;
    };
}

void tecla(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents();
}

} // namespace

class TstFrmFichaFornecedor : public QObject {
    Q_OBJECT
private slots:
    void completaEnquantoDigita();
    void completaCaracteresEspeciais_data();
    void completaCaracteresEspeciais();
    void codigoPorEnterESaida();
    void nomeDeixadoAlinhaOCodigo();
    void pesquisaPeloNomeVazio();
    void escolhaPelaPesquisa_data();
    void escolhaPelaPesquisa();
    void datasEntradasEAtalhos();
    void conferenciasDoVideo();
    void entregaAFichaELimpa();
    void fichaDeVerdade();
    void fechaComQualquerBotao();
    void tabelaQueNaoAbre_data();
    void tabelaQueNaoAbre();
};

void TstFrmFichaFornecedor::completaEnquantoDigita()
{
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Ficha Fornecedor"));
    QVERIFY(f->TxtCliente->hasFocus());
    foca(f->TxtDescCliente);
    // "a": the first trade name beginning so, proper-cased, its tail selected.
    digita(f->TxtDescCliente, "a");
    QCOMPARE(f->TxtDescCliente->text(), QString("A_b Ltda"));
    QCOMPARE(f->TxtDescCliente->selectedText(), QString("_b Ltda"));
    f->TxtDescCliente->clear();
    digita(f->TxtDescCliente, "al");
    QCOMPARE(f->TxtDescCliente->text(), QString("Alfa Papelaria"));
    QCOMPARE(f->TxtDescCliente->selectedText(), QString("fa Papelaria"));
    // Backspace removes the proposed tail and proposes nothing again.
    tecla(f->TxtDescCliente, Qt::Key_Backspace);
    QCOMPARE(f->TxtDescCliente->text(), QString("Al"));
    tecla(f->TxtDescCliente, Qt::Key_Backspace);
    QCOMPARE(f->TxtDescCliente->text(), QString("A"));
    // Delete stops it as well; the next letter completes again.
    tecla(f->TxtDescCliente, Qt::Key_Delete);
    digita(f->TxtDescCliente, "lfr");
    QCOMPARE(f->TxtDescCliente->text(), QString("Alfredo Móveis"));
    QCOMPARE(f->TxtDescCliente->selectedText(), QString("edo Móveis"));
    // A name no supplier bears is proper-cased while typed.
    f->TxtDescCliente->clear();
    digita(f->TxtDescCliente, "novo nome");
    QCOMPARE(f->TxtDescCliente->text(), QString("Novo Nome"));
    // Enter seeks the whole completed name and brings its code.
    f->TxtDescCliente->clear();
    digita(f->TxtDescCliente, "alf");
    QCOMPARE(f->TxtDescCliente->text(), QString("Alfa Papelaria"));
    enter(f->TxtDescCliente);
    QCOMPARE(f->TxtCliente->text(), QString("00012"));
    QVERIFY(f->TxtDataInicial->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmFichaFornecedor::completaCaracteresEspeciais_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("selecionado");
    QTest::newRow("por cento no meio") << "10%" << "10%" << "";
    QTest::newRow("por cento do nome") << "100%" << "100% Natural" << " Natural";
    QTest::newRow("sublinhado do nome") << "a_" << "A_b Ltda" << "b Ltda";
    QTest::newRow("sublinhado nao e curinga") << "ax_" << "Ax_" << "";
    QTest::newRow("aspas") << "d'o" << "D'ouro Joias" << "uro Joias";
    QTest::newRow("aspas sem nome") << "o'" << "O'" << "";
}

void TstFrmFichaFornecedor::completaCaracteresEspeciais()
{
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    QFETCH(QString, selecionado);
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    foca(f->TxtDescCliente);
    digita(f->TxtDescCliente, digitado);
    QCOMPARE(f->TxtDescCliente->text(), texto);
    QCOMPARE(f->TxtDescCliente->selectedText(), selecionado);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmFichaFornecedor::codigoPorEnterESaida()
{
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    // A letter empties the code box and the name box with it.
    escreve(f->TxtDescCliente, "ALGO");
    digita(f->TxtCliente, "1a");
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->TxtDescCliente->text(), QString());
    // 12 and Enter seeks 00012.
    escolheFornecedor(f.get(), "12");
    QCOMPARE(f->TxtCliente->text(), QString("00012"));
    QCOMPARE(f->TxtDescCliente->text(), QString("Alfa Papelaria"));
    QVERIFY(f->TxtDataInicial->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
    // 12 and leaving the box seeks "12" as typed: not registered.
    foca(f->TxtCliente);
    f->TxtCliente->clear();
    digita(f->TxtCliente, "12");
    t.msgs->answer(Resp::Ok);
    foca(f->CmdCliente);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este fornecedor não está cadastrado."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(f->TxtCliente->text(), QString());
    QVERIFY(f->TxtCliente->hasFocus());
    // An unknown code with Enter: the other text, both boxes emptied, the focus kept.
    digita(f->TxtCliente, "99");
    t.msgs->answer(Resp::Ok);
    enter(f->TxtCliente);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este fornecedor não está cadastrado. Verifique!!!"));
    QCOMPARE(f->TxtCliente->text(), QString());
    QVERIFY(f->TxtCliente->hasFocus());
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstFrmFichaFornecedor::nomeDeixadoAlinhaOCodigo()
{
    TestContext t;
    cenarioFicha(t);
    fornecedor(t, "00020", "ALFA PAPELARIA"); // a second supplier of the same name
    auto f = abreFicha(t);
    QVERIFY(f);
    // The code of a supplier of that name is kept.
    escolheFornecedor(f.get(), "20");
    foca(f->TxtDescCliente);
    foca(f->CmdCliente);
    QCOMPARE(f->TxtCliente->text(), QString("00020"));
    // A code of another supplier takes the name's.
    escreve(f->TxtCliente, "00013");
    escreve(f->TxtDescCliente, "ALFA PAPELARIA");
    foca(f->TxtDescCliente);
    foca(f->CmdCliente);
    QCOMPARE(f->TxtCliente->text(), QString("00012"));
    // A name of no supplier empties both boxes without a message.
    foca(f->TxtDescCliente);
    f->TxtDescCliente->setText("Ninguem");
    foca(f->CmdCliente);
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->TxtDescCliente->text(), QString());
    QVERIFY(t.msgs->shown.isEmpty());
    // Enter on a name not registered: the message, both boxes emptied.
    foca(f->TxtDescCliente);
    f->TxtDescCliente->setText("Ninguem");
    t.msgs->answer(Resp::Ok);
    enter(f->TxtDescCliente);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este fornecedor não está cadastrado. Verifique!!!"));
    QCOMPARE(f->TxtDescCliente->text(), QString());
}

void TstFrmFichaFornecedor::pesquisaPeloNomeVazio()
{
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    escolheFornecedor(f.get(), "12");
    foca(f->TxtDescCliente);
    f->TxtDescCliente->clear();
    escreve(f->TxtCliente, "00012");
    // Enter in the empty name box: both boxes emptied, the lookup; nothing chosen.
    QString naAbertura = "x";
    t.nav->onOpen["PesquisaFornecedor"] = [&] {
        naAbertura = f->TxtCliente->text() + f->TxtDescCliente->text();
        return 0;
    };
    enter(f->TxtDescCliente);
    QCOMPARE(naAbertura, QString());
    QCOMPARE(f->TxtCliente->text(), QString());
    QVERIFY(f->TxtDescCliente->hasFocus());
}

void TstFrmFichaFornecedor::escolhaPelaPesquisa_data()
{
    QTest::addColumn<bool>("peloBotao"); // the lookup button, or Enter in the empty name box
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::newRow("botao da pesquisa") << true << "00013" << "Alfredo Móveis";
    QTest::newRow("enter no nome vazio") << false << "00014" << "100% Natural";
}

void TstFrmFichaFornecedor::escolhaPelaPesquisa()
{
    // A code chosen in the lookup fills both boxes and moves to the start date.
    QFETCH(bool, peloBotao);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    escolheNaPesquisa(t, codigo);
    if (peloBotao) {
        clica(f->CmdCliente);
    } else {
        foca(f->TxtDescCliente);
        QVERIFY(f->TxtDescCliente->text().isEmpty());
        enter(f->TxtDescCliente);
    }
    QCOMPARE(t.nav->opened.count("PesquisaFornecedor"), 1);
    QCOMPARE(f->TxtCliente->text(), codigo);
    QCOMPARE(f->TxtDescCliente->text(), nome);
    QVERIFY(f->TxtDataInicial->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmFichaFornecedor::datasEntradasEAtalhos()
{
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    // No start date without a supplier.
    foca(f->TxtDataInicial);
    QVERIFY(f->TxtCliente->hasFocus());
    escolheFornecedor(f.get(), "12");
    QVERIFY(f->TxtDataInicial->hasFocus());
    // Ctrl+Enter in the start box: the first day of this month.
    tecla(f->TxtDataInicial, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f->TxtDataInicial->texto(), QString("01/03/2024"));
    QVERIFY(f->TxtDataFinal->hasFocus());
    // In the end box: the last day of the start date's month.
    escreve(f->TxtDataInicial, "10/02/2024");
    tecla(f->TxtDataFinal, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f->TxtDataFinal->texto(), QString("29/02/2024"));
    QVERIFY(f->CmdVideo->hasFocus());
    // Coming back to the start date empties the end date.
    foca(f->TxtDataInicial);
    QCOMPARE(f->TxtDataFinal->texto(), QString("__/__/____"));
    QCOMPARE(f->TxtDataInicial->texto(), QString("10/02/2024"));
    // Enter in an empty end box gives today.
    foca(f->TxtDataFinal);
    tecla(f->TxtDataFinal, Qt::Key_Return);
    QCOMPARE(f->TxtDataFinal->texto(), QString("05/03/2024"));
    // F2: the calendar; the date chosen goes into the box, which keeps the focus.
    calendarioEscolhe(t, "20/02/2024");
    foca(f->TxtDataFinal);
    tecla(f->TxtDataFinal, Qt::Key_F2);
    QCOMPARE(t.nav->opened.count("FrmCalen"), 1);
    QCOMPARE(f->TxtDataFinal->texto(), QString("20/02/2024"));
    QVERIFY(f->TxtDataFinal->hasFocus());
    t.nav->onOpen.remove("FrmCalen");
    t.nav->opened.clear();
    // Shift+F2 shows no calendar and puts the date chosen last into the box.
    t.ctx.st.DataCalendario = "15/02/2024";
    foca(f->TxtDataFinal);
    tecla(f->TxtDataFinal, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(f->TxtDataFinal->texto(), QString("15/02/2024"));
    QVERIFY(!t.nav->opened.contains("FrmCalen"));
    // No end date without a start date.
    foca(f->CmdVideo);
    f->TxtDataInicial->setTexto(QString());
    foca(f->TxtDataFinal);
    QVERIFY(f->TxtDataInicial->hasFocus());
    // The calendar buttons: the date chosen goes in unchecked and the focus moves on.
    calendarioEscolhe(t, "02/03/2024");
    clica(f->CmdDataInicial);
    QCOMPARE(f->TxtDataInicial->texto(), QString("02/03/2024"));
    QVERIFY(f->TxtDataFinal->hasFocus());
    clica(f->CmdDataFinal);
    QCOMPARE(f->TxtDataFinal->texto(), QString("02/03/2024"));
    QVERIFY(f->CmdVideo->hasFocus());
    // Entering the code box empties both dates.
    clicaNaCaixa(f->TxtCliente);
    QCOMPARE(f->TxtDataInicial->texto(), QString("__/__/____"));
    QCOMPARE(f->TxtDataFinal->texto(), QString("__/__/____"));
    // A date refused on leaving: ValidaData's message, the box reset and focused.
    f->TxtDataInicial->setFocus();
    QCoreApplication::processEvents();
    f->TxtDataInicial->setTexto("31/02/2024");
    t.msgs->answer(Resp::Ok);
    foca(f->CmdDataInicial);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(f->TxtDataInicial->texto(), QString("__/__/____"));
    QVERIFY(f->TxtDataInicial->hasFocus());
}

void TstFrmFichaFornecedor::conferenciasDoVideo()
{
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    struct Caso {
        QString cliente, inicial, final_, texto;
        QWidget *foco;
    };
    const QList<Caso> casos{
        {"", "", "", "O campo referente ao fornecedor não deve ficar vazio.", f->TxtCliente},
        {"00012", "", "", "O campo referente a data inicial não deve ficar vazio.", f->TxtDataInicial},
        {"00012", "01/03/2024", "", "O campo referente a data final não deve ficar vazio.", f->TxtDataFinal},
        {"00012", "02/03/2024", "01/03/2024", "A data final não deve ser menor que a data Inicial.", f->TxtDataFinal},
        {"00012", "06/03/2024", "31/03/2024", "Não existe registros para este fornecedor neste período.",
         f->TxtDataInicial},
    };
    for (const Caso &c : casos) {
        escreve(f->TxtCliente, c.cliente);
        if (!c.cliente.isEmpty())
            escreve(f->TxtDescCliente, "Alfa Papelaria");
        f->TxtDataInicial->setTexto(c.inicial);
        f->TxtDataFinal->setTexto(c.final_);
        t.msgs->clear();
        t.msgs->answer(Resp::Ok);
        clica(f->CmdVideo);
        QCOMPARE(t.msgs->lastText(), c.texto);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY2(c.foco->hasFocus(), qPrintable(c.texto));
    }
    // Start after end: only the end date is emptied. No entries: the supplier stays,
    // both dates are emptied.
    QCOMPARE(f->TxtCliente->text(), QString("00012"));
    QCOMPARE(f->TxtDataInicial->texto(), QString("__/__/____"));
    QCOMPARE(f->TxtDataFinal->texto(), QString("__/__/____"));
    QVERIFY(!t.nav->opened.contains("FrmFichaFornecedorV"));
}

void TstFrmFichaFornecedor::entregaAFichaELimpa()
{
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    escolheFornecedor(f.get(), "12");
    QStringList durante;
    t.nav->onOpen["FrmFichaFornecedorV"] = [&] {
        const AppState &s = t.ctx.st;
        durante << s.CodFornecedor << s.DataInicialFicha << s.DataFinalFicha << f->TxtCliente->text()
                << f->TxtDescCliente->text() << f->TxtDataInicial->texto() << f->TxtDataFinal->texto();
        return 0;
    };
    // Equal dates pass; an entry on that day counts.
    pedeFicha(f.get(), "05/03/2024", "05/03/2024");
    QVERIFY(t.msgs->shown.isEmpty());
    // While the card is open the boxes keep the supplier and the period.
    QCOMPARE(durante, QStringList({"00012", "05/03/2024", "05/03/2024", "00012", "Alfa Papelaria", "05/03/2024",
                                   "05/03/2024"}));
    // Afterwards the form is empty with the focus in the code box.
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->TxtDescCliente->text(), QString());
    QCOMPARE(f->TxtDataInicial->texto(), QString("__/__/____"));
    QCOMPARE(f->TxtDataFinal->texto(), QString("__/__/____"));
    QVERIFY(f->TxtCliente->hasFocus());
    // Limpa does the same.
    escreve(f->TxtCliente, "00012");
    f->TxtDataInicial->setTexto("05/03/2024");
    clica(f->CmdLimpar);
    QCOMPARE(f->TxtCliente->text(), QString());
    QCOMPARE(f->TxtDataInicial->texto(), QString("__/__/____"));
    QVERIFY(f->TxtCliente->hasFocus());
}

void TstFrmFichaFornecedor::fichaDeVerdade()
{
    // From the menu's form to the card itself, built from the values handed over.
    TestContext t;
    auto f = abreFichaComCenario(t);
    QVERIFY(f);
    escolheFornecedor(f.get(), "12");
    QStringList linhas;
    QString legenda, cliente;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome == u"FrmFichaFornecedorV") {
            auto *card = qobject_cast<FrmFichaFornecedorV *>(w);
            linhas = card->linhas();
            legenda = card->windowTitle();
            cliente = card->LblCliente->text();
        }
        return 0;
    };
    pedeFicha(f.get(), "01/03/2024", "31/03/2024");
    QCOMPARE(legenda, QString("Ficha Financeira do fornecedor no período de 01/03/2024 a 31/03/2024"));
    QCOMPARE(cliente, QString("00012 - Alfa Papelaria"));
    QCOMPARE(linhas.size(), 5);
    QVERIFY(linhas[0].startsWith("05/03/2024 | 500001 - Saldo a Receber"));
}

void TstFrmFichaFornecedor::fechaComQualquerBotao()
{
    TestContext t;
    auto f = abreFicha(t);
    QVERIFY(f);
    // The keyboard does not press it; any mouse button released over it closes.
    f->cmdFechar->setFocus();
    QTest::keyClick(f->cmdFechar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(f->isVisible());
    QTest::mousePress(f->cmdFechar, Qt::RightButton);
    QTest::mouseRelease(f->cmdFechar, Qt::RightButton);
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
}

void TstFrmFichaFornecedor::tabelaQueNaoAbre_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("forma"); // 0 the parameters, 1 the card, 2 the payables lookup
    QTest::newRow("parametros sem fichas") << "LancFornecedor" << 0;
    QTest::newRow("parametros sem fornecedores") << "Fornecedores" << 0;
    QTest::newRow("ficha sem historicos") << "Historico" << 1;
    QTest::newRow("pesquisa sem fornecedores") << "Fornecedores" << 2;
}

void TstFrmFichaFornecedor::tabelaQueNaoAbre()
{
    // A table that cannot be opened is tried a bounded number of times; then the
    // reason is shown and the form closes.
    QFETCH(QString, tabela);
    QFETCH(int, forma);
    TestContext t;
    QVERIFY(t.db().exec("DROP TABLE " + tabela + (onPostgres() ? " CASCADE" : "")).ok());
    t.msgs->lenient = true;
    std::unique_ptr<QDialog> f;
    if (forma == 0) {
        f = std::make_unique<FrmFichaFornecedor>(t.ctx, nullptr);
    } else if (forma == 1) {
        auto card = std::make_unique<FrmFichaFornecedorV>(t.ctx, nullptr);
        fichaforn::ParametrosFicha p;
        p.codigo = "00007";
        p.inicio = p.fim = QDate(2024, 3, 5);
        card->Abre(p);
        f = std::move(card);
    } else {
        f = std::make_unique<PesquisaDocumentoCPF>(t.ctx, nullptr);
    }
    int fechou = 0;
    connect(f.get(), &QDialog::rejected, this, [&] { ++fechou; });
    QCoreApplication::processEvents();
    QCOMPARE(fechou, 1);
    QVERIFY(t.msgs->shown.size() <= 4);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados."));
}

QTEST_MAIN(TstFrmFichaFornecedor)
#include "tst_frmfichafornecedor.moc"
