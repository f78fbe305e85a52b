/*
 * Builds one form from a table of mixed field kinds and checks what the shared field code makes of
 * it, from widgets and tab order to row values and typing rules. Each test makes its own
 * TestContext and then a Tela, which shows and activates a fresh Form, so no text or message
 * carries over. Tests go on only if that window became active, since typing, hints and focus
 * depend on it. Expected values follow from the table, so changing a row there usually means
 * changing the numbers, names or texts compared below.
 */
#include "support/TestContext.h"
#include "core/Mensagens.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/FieldKit.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

using T = Conversao::Tipo;

// One row of every kind, each conversion and typing rule once.
const Campo kTabela[] = {
    {.nome = "TxtCodigo", .rotulo = {"LblCodigo", "&Código:", 240, 1000}, .em = {1300, 240, 600}, .maximo = 4,
     .digitacao = SoDigitos | SoInteiro, .dica = "Digite o código.", .exigido = "Sem código.", .coluna = "Codigo",
     .conversao = {T::Codigo, 4}, .botao = {"CmdCodigo", 2000, "Consulta os códigos."}},
    {.nome = "TxtNome", .rotulo = {"LblNome", "Nome:", 240, 1000}, .em = {1300, 600, 3000}, .maximo = 10,
     .digitacao = SemBrancoInicial | NomeProprio, .exigido = "Sem nome.", .coluna = "Nome"},
    {.nome = "TxtRg", .em = {1300, 960, 1500}, .digitacao = Maiusculas, .coluna = "Rg"},
    {.nome = "TxtQtd", .em = {1300, 1320, 600}, .digitacao = SoNumero, .coluna = "Qtd", .conversao = {T::Inteiro}},
    {.nome = "LblUf", .rotulo = {"LblEstado", "UF:", 3000, 500}, .em = {3600, 1320, 420, 255},
     .caixa = Caixa::Exibicao, .dica = "Sigla do estado.", .coluna = "Uf"},
    {.nome = "TxtCep", .em = {1300, 1680, 1500}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Cep,
     .vazio = "0__.___-___", .selecao = 1, .coluna = "Cep", .conversao = {T::Mascara, 5}},
    {.nome = "TxtValor", .em = {1300, 2040, 1500}, .coluna = "Valor", .conversao = {T::Dinheiro}},
    {.nome = "TxtData", .em = {1300, 2400, 1300}, .caixa = Caixa::Data, .exigido = "Sem data.", .coluna = "Data",
     .conversao = {T::Data}},
    {.nome = "TxtNasc", .em = {1300, 2760, 1300}, .caixa = Caixa::DataNascimento, .coluna = "Nasc",
     .conversao = {T::Data}},
    {.nome = "CmdNotas", .rotulo = {"LblNotas", "&Notas:", 240, 1000}, .em = {1300, 3120, 420},
     .caixa = Caixa::Botao, .dica = "Abre as notas.", .coluna = "Notas"},
    {.nome = "TxtLivre", .em = {1300, 3480, 1500}},
    {.nome = "TxtPreco", .em = {4000, 240, 1200}, .maximo = 6, .digitacao = Decimal, .direita = true,
     .coluna = "Preco", .conversao = {T::Dinheiro}},
    {.nome = "ChkAtivo", .em = {4000, 600, 1500}, .caixa = Caixa::Marcador, .vazio = "1", .coluna = "Ativo",
     .conversao = {T::SimNao}, .legenda = "Ativo"},
};

// The using-declarations let the tests call campos() and checaExigidos() directly on the form.
class Form : public RegisterForm {
public:
    explicit Form(AppContext &ctx) : RegisterForm(ctx, nullptr, "FrmTeste", "Teste")
    {
        setSizeTwips(6000, 5400);
        criaCampos(kTabela);
        // Sits between the rows and the buttons: the last row starts at 3480 and a box is 315
        // high, so it ends at 3795; the message line runs from 3840 to 4095, and the buttons start
        // at 4200.
        setMensagemGeometry(0, 3840, 6000, 255);
        criaBotoes(240, 4200, 1000);
        // Must follow criaCampos, which makes the fields being cleared. It gives each row its own
        // empty value, so ChkAtivo starts ticked. Being called from this class's constructor, it
        // reaches the override below.
        limpaCampos();
    }
    void limpaCampos() override { campos().limpa(); }
    using RegisterForm::campos;
    using RegisterForm::checaExigidos;
    // Gives null when no line edit has that object name, so a misspelt name crashes a test that
    // does not check the result.
    QLineEdit *caixa(const char *n) { return findChild<QLineEdit *>(QString::fromLatin1(n)); }
    // Reaches the date boxes as well as the postal mask: the tests fill TxtData through it.
    MaskedEdit *mascara(const char *n) { return findChild<MaskedEdit *>(QString::fromLatin1(n)); }
};

struct Tela {
    // The form is built on the context by reference. Tests declare the TestContext before the
    // Tela, so the form is destroyed first.
    explicit Tela(TestContext &t) : form(t.ctx)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        // Waits for the window system and gives false on timeout. The result is kept in ok because
        // a failed check here would not stop the calling test.
        ok = QTest::qWaitForWindowActive(&form);
    }
    Form form;
    bool ok = false;
};

// Types as a user would, one press and release per character, so filters on key events take part;
// setText would bypass them. sendEvent is synchronous, so the box has handled each key before the
// next one goes out.
void digita(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        // The key code is 0 and the character travels only as text, so this suits printable
        // characters, not Enter, Tab or Backspace.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class TstCampos : public QObject {
    Q_OBJECT
private slots:
    void constroi();
    void ordemDeTab();
    void dicas();
    void limpa();
    void mostraELe();
    void exigidos();
    // Qt Test pairs this slot with digitacao by its _data suffix and runs digitacao once per row,
    // each time with a new form.
    void digitacao_data();
    void digitacao();
};

void TstCampos::constroi()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    Form &f = tela.form;
    QLineEdit *codigo = f.caixa("TxtCodigo");
    QVERIFY(codigo);
    QCOMPARE(limiteDigitacao(codigo), 4);
    // The row gives left, top and width only; the height of 315 is the default for a box.
    QCOMPARE(codigo->geometry(), QRect(FormBase::tw(1300), FormBase::tw(240), FormBase::tw(600), FormBase::tw(315)));
    QCOMPARE(codigo->font().family(), fonteFixa().family());
    auto *lbl = f.findChild<QLabel *>("LblCodigo");
    QVERIFY(lbl);
    QCOMPARE(lbl->text(), QString("&Código:"));
    QCOMPARE(lbl->buddy(), static_cast<QWidget *>(codigo));
    // The row's top is 240, and its caption sits 30 lower, at 270.
    QCOMPARE(lbl->y(), FormBase::tw(270));
    auto *cmd = f.findChild<QToolButton *>("CmdCodigo");
    QVERIFY(cmd);
    // The row gives the button only its left edge, 2000. The top comes from the box's row, and 420
    // by 315 is the default size.
    QCOMPARE(cmd->geometry(), QRect(FormBase::tw(2000), FormBase::tw(240), FormBase::tw(420), FormBase::tw(315)));
    QCOMPARE(f.campos().botao("CmdCodigo"), cmd);
    QVERIFY(qobject_cast<DateBox *>(f.campos().widget("TxtData")));
    QVERIFY(qobject_cast<DateBox *>(f.campos().widget("TxtNasc")));
    // This is the mask's own blank, which differs from the row's cleared value, "0__.___-___". The
    // limpa and mostraELe tests rely on the two staying distinct.
    QCOMPARE(f.mascara("TxtCep")->vazio(), QString("___.___-___"));
    // A shown value lines up with the labels, 30 twips below its row's top.
    auto *uf = f.campos().caixa<QLabel>("LblUf");
    QCOMPARE(uf->y(), FormBase::tw(1350));
    QCOMPARE(f.findChild<QLabel *>("LblEstado")->y(), FormBase::tw(1350));
    QVERIFY(qobject_cast<QToolButton *>(f.campos().widget("CmdNotas")));
    QCOMPARE(f.findChild<QLabel *>("LblNotas")->buddy(), f.campos().widget("CmdNotas"));
    QCOMPARE(limiteDigitacao(f.caixa("TxtNome")), 10);
    QCOMPARE(limiteDigitacao(f.caixa("TxtLivre")), 32767);
    // An amount is limited as it is typed; it is right-aligned when asked. The
    // widget's own limit stays open to what the program writes.
    QCOMPARE(limiteDigitacao(f.caixa("TxtPreco")), 6);
    for (const char *n : {"TxtCodigo", "TxtNome", "TxtPreco"})
        QCOMPARE(f.caixa(n)->maxLength(), 32767);
    // alignment() also carries vertical flags, so these are masked off before comparing.
    QCOMPARE(f.caixa("TxtPreco")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(f.caixa("TxtLivre")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    auto *ativo = qobject_cast<QCheckBox *>(f.campos().widget("ChkAtivo"));
    QVERIFY(ativo);
    QCOMPARE(ativo->text(), QString("Ativo"));
}

// Follows the focus chain once round from TxtCodigo. LblUf is absent because it only shows a
// value, and the lookup button CmdCodigo comes after the form's own buttons, not beside its box.
void TstCampos::ordemDeTab()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    QStringList ordem;
    QWidget *w = tela.form.caixa("TxtCodigo");
    do {
        // Tests the Tab bit rather than equality, because StrongFocus and WheelFocus include it.
        if (w->focusPolicy() & Qt::TabFocus)
            ordem << w->objectName();
        // The chain is circular, so the walk normally ends back at its start; the cap ends it
        // after 40 names if it does not.
        w = w->nextInFocusChain();
    } while (w != tela.form.caixa("TxtCodigo") && ordem.size() < 40);
    QCOMPARE(ordem, (QStringList{"TxtCodigo", "TxtNome", "TxtRg", "TxtQtd", "TxtCep", "TxtValor", "TxtData",
                                 "TxtNasc", "CmdNotas", "TxtLivre", "TxtPreco", "ChkAtivo", "CmdGravar", "CmdAlterar", "CmdExcluir",
                                 "CmdLimpar", "CmdFechar", "CmdCodigo"}));
}

void TstCampos::dicas()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    Form &f = tela.form;
    auto sobre = [&](QWidget *w) {
        QTest::mouseMove(w, w->rect().center());
        return f.mensagem()->text();
    };
    QCOMPARE(sobre(f.caixa("TxtCodigo")), QString("Digite o código."));
    // The lookup button has a hint of its own, separate from that of the box it belongs to.
    QCOMPARE(sobre(f.campos().botao("CmdCodigo")), QString("Consulta os códigos."));
    QCOMPARE(sobre(f.campos().widget("LblUf")), QString("Sigla do estado."));
    QCOMPARE(sobre(f.campos().widget("CmdNotas")), QString("Abre as notas."));
}

void TstCampos::limpa()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    Form &f = tela.form;
    f.caixa("TxtNome")->setText("Ana");
    f.mascara("TxtCep")->setTexto("080.420-000");
    f.mascara("TxtData")->setTexto("05/03/2024");
    f.campos().caixa<QLabel>("LblUf")->setText("PR");
    // A button row has no text to type into, so its value is set by field name.
    f.campos().setValor("CmdNotas", "nota");
    f.caixa("TxtPreco")->setText("12,50");
    // Unticked first because this row's empty value is "1": clearing has to tick it again.
    f.findChild<QCheckBox *>("ChkAtivo")->setChecked(false);
    f.limpaCampos();
    const std::pair<const char *, const char *> vazios[] = {
        {"TxtCodigo", ""},         {"TxtNome", ""},        {"TxtRg", ""},           {"TxtQtd", ""},
        {"LblUf", ""},             {"TxtCep", "0__.___-___"}, {"TxtValor", ""},     {"TxtData", "__/__/____"},
        {"TxtNasc", "__/__/____"}, {"CmdNotas", ""},       {"TxtLivre", ""},        {"TxtPreco", ""},
        {"ChkAtivo", "1"},
    };
    for (auto [nome, vazio] : vazios)
        QCOMPARE(f.campos().texto(nome), QString::fromUtf8(vazio));
}

// Shows a row, checks the texts, then reads the form back. "Outra" matches no field and is
// ignored, while TxtLivre has no column, so it keeps its text and is left out of the row read.
void TstCampos::mostraELe()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    Form &f = tela.form;
    const Row r{{"Codigo", "7"},
                {"Nome", "Ana Souza"},
                {"Rg", "MG-12"},
                {"Qtd", 3},
                {"Uf", "PR"},
                {"Cep", Value::null()},
                {"Valor", Money::fromCents(123456)},
                {"Data", QDate(2024, 3, 5)},
                {"Nasc", Value::null()},
                {"Notas", "Prefere a manhã"},
                {"Preco", Value::null()},
                {"Ativo", Value::null()},
                {"Outra", "não mostrada"}};
    f.caixa("TxtLivre")->setText("fica");
    // Nulls differ by conversion. A null Cep shows the bare mask, not its cleared value, and reads
    // back as that text; a null date or amount reads back null; a null Ativo unticks the box and
    // reads back false.
    f.campos().mostra(r);
    const std::pair<const char *, const char *> mostrados[] = {
        {"TxtCodigo", "0007"},      {"TxtNome", "Ana Souza"}, {"TxtRg", "MG-12"},        {"TxtQtd", "3"},
        {"LblUf", "PR"},            {"TxtCep", "___.___-___"}, {"TxtValor", "1.234,56"}, {"TxtData", "05/03/2024"},
        {"TxtNasc", "__/__/____"},  {"CmdNotas", "Prefere a manhã"}, {"TxtLivre", "fica"},
        {"TxtPreco", ""},           {"ChkAtivo", "0"},
    };
    for (auto [nome, texto] : mostrados)
        QCOMPARE(f.campos().texto(nome), QString::fromUtf8(texto));
    // The stored row: one column per stored row, in table order, by the row's conversion.
    const Row lido = f.campos().le();
    QCOMPARE(lido.names(), (QStringList{"Codigo", "Nome", "Rg", "Qtd", "Uf", "Cep", "Valor", "Data", "Nasc", "Notas",
                                        "Preco", "Ativo"}));
    // The code is padded to the four places of its conversion, "7" to "0007", and is read back as
    // padded text, not as a number.
    QCOMPARE(lido.value("Codigo"), Value("0007"));
    QCOMPARE(lido.value("Qtd"), Value(qint64(3)));
    QCOMPARE(lido.value("Cep"), Value("___.___-___"));
    QCOMPARE(lido.value("Valor"), Value(Money::fromCents(123456)));
    QCOMPARE(lido.value("Data"), Value(QDate(2024, 3, 5)));
    QVERIFY(lido.value("Nasc").isNull());
    QCOMPARE(lido.value("Notas"), Value("Prefere a manhã"));
    QVERIFY(lido.value("Preco").isNull());
    QCOMPARE(lido.value("Ativo"), Value(false));
    // Covers the tick's other state and a small amount: 150 cents show as "1,50".
    f.campos().mostra(Row{{"Preco", Money::fromCents(150)}, {"Ativo", true}});
    QCOMPARE(f.campos().texto("TxtPreco"), QString("1,50"));
    QCOMPARE(f.campos().le().value("Ativo"), Value(true));
}

void TstCampos::exigidos()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    Form &f = tela.form;
    struct Caso { const char *preenche, *mensagem, *foco; };
    // Filled one after the other: the first required row still empty is reported.
    const Caso casos[] = {{nullptr, "Sem código.", "TxtCodigo"},
                          {"TxtCodigo", "Sem nome.", "TxtNome"},
                          {"TxtNome", "Sem data.", "TxtData"}};
    // The form is not reset between cases, so each round keeps the earlier boxes filled and moves
    // the report on to the next required row in table order.
    for (const Caso &c : casos) {
        if (c.preenche)
            f.caixa(c.preenche)->setText(QString(c.preenche) == "TxtCodigo" ? "1" : "Ana");
        // Clears the earlier round's messages and beeps, so the single beep expected below belongs
        // to this check. The answer is queued beforehand because the check itself shows the
        // message.
        t.msgs->clear();
        t.msgs->answer(Resp::Ok);
        QVERIFY(!f.checaExigidos());
        QCOMPARE(t.msgs->lastText(), QString(c.mensagem));
        QCOMPARE(t.msgs->lastStyle(), 64);
        QCOMPARE(t.msgs->beeps, 1);
        QVERIFY(f.campos().widget(c.foco)->hasFocus());
    }
    f.mascara("TxtData")->setTexto("05/03/2024");
    // No answer is queued this time, as a complete form must show no message.
    t.msgs->clear();
    QVERIFY(f.checaExigidos());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCampos::digitacao_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::newRow("digits only") << "TxtCodigo" << "1a2-" << "12";
    QTest::newRow("leading blank") << "TxtNome" << " ana" << "Ana";
    QTest::newRow("proper case") << "TxtNome" << "ANA SOUZA" << "Ana Souza";
    QTest::newRow("upper case") << "TxtRg" << "mg-12" << "MG-12";
    QTest::newRow("number") << "TxtQtd" << "12" << "12";
    // A wrong character here empties the whole box, whereas the code box drops only the character
    // itself.
    QTest::newRow("not a number empties") << "TxtQtd" << "1x" << "";
    QTest::newRow("free") << "TxtLivre" << " a B" << " a B";
    // The letter is dropped, the point becomes the decimal comma and the second separator is
    // refused: "12", "12,", "12,5", then "12,53".
    QTest::newRow("amount") << "TxtPreco" << "1a2.5,3" << "12,53";
    QTest::newRow("amount, as many characters as asked") << "TxtPreco" << "1234567" << "123456";
    QTest::newRow("amount, the lone comma") << "TxtPreco" << "," << ",";
}

void TstCampos::digitacao()
{
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    QLineEdit *box = tela.form.findChild<QLineEdit *>(caixa);
    box->setFocus();
    // Lets the focus change be handled before the first key arrives.
    QCoreApplication::processEvents();
    digita(box, digitado);
    QCOMPARE(box->text(), fica);
    // A pasted text that is no whole number empties the code box.
    if (caixa == "TxtCodigo") {
        // setText sends no key events, so this shows that the whole-number rule also acts on
        // changes of the text.
        box->setText("1.5");
        QVERIFY(box->text().isEmpty());
    }
    // An amount is written as its conversion shows it once the box is left.
    if (caixa == "TxtPreco") {
        // Moving the focus away triggers the formatting. The expected text is worked out from what
        // was typed, so each amount row, the lone comma included, passes through the same check.
        tela.form.caixa("TxtLivre")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), formataAoSair(Conversao{T::Dinheiro}, fica));
    }
}

// Creates the QApplication the widgets need. The moc include after it must stay, because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstCampos)
#include "tst_campos.moc"
