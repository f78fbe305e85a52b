// Every code box that offers to register a code it does not find: an unknown code
// typed, Yes to the offer, the register stores a record and hands its code back as
// a real window does (it takes the activation away from the form, which gets it
// back only after its own code has run). The box then shows the record's
// description at once, and the forms that store the description store it.
#include "finance/payables/LancPagarTela.h"
#include "finance/payables/CamposCodigoPagar.h"
#include "finance/payables/FrmParcelasCP.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "support/FormDriver.h"
#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// What a box shows: a label's text or a box's.
QString mostrado(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    // A null pointer ends up here too, since both casts give null for it. The marker then appears
    // in the failed comparison and names the widget, where a null result would stop the test with
    // a crash.
    return QStringLiteral("<%1 is neither a label nor a box>").arg(w ? w->objectName() : QStringLiteral("null"));
}

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto ins = t.db().table(tabela).insert(r);
    // A failed check returns from this helper only. The test is marked as failed, but the caller
    // goes on to its next statement.
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// The register opened by the offer, played as a real modal window: it takes the
// activation (the form's box loses the focus to another window), stores its record
// and hands its code back; the form is active again only after it returns, when the
// test gives the activation back as the window manager would.
struct CadastroEmJanela {
    // A window of its own with no parent, so activating it really moves the focus out of the form.
    // It stays up until the test hides it.
    QWidget janela;
    void toma()
    {
        janela.resize(100, 100);
        janela.show();
        QApplication::setActiveWindow(&janela);
        // Waits for the change of activation to take effect, so that the record is stored and the
        // code handed back while the form is inactive.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
    }
};

// One box with the offer.
struct Caso {
    // Together with the box's name this makes the row's name, "FrmAluno: TxtHorario" for example.
    // The pair must be unique, since caso() returns the first match.
    const char *form;     // the form opened
    // Looked up as a QLineEdit by exact object name, case included: the address blocks call the
    // city box Txtcidade, while FrmCidade and FrmBairro call theirs TxtCidade.
    const char *caixa;    // the code box
    // May be another box, or the code box itself where the register hands back the very text the
    // box holds, as with the districts.
    const char *mostra;   // the label (or box) showing the description
    // Used twice: as the key under which the test plays the register, and as the name expected
    // among the windows opened.
    const char *cadastro; // the register the offer opens
    // For boxes that take a name, this is a name not registered yet.
    QString digitado;     // a code not registered
    // The records the form needs, before it opens.
    std::function<void(TestContext &)> prepara;
    // The form brought to the box (the boxes before it filled).
    std::function<void(TestContext &, QWidget *)> antes;
    // What the register stores and hands back.
    std::function<void(TestContext &)> grava;
    QString descricao; // what the box shows afterwards
    // Applied as Qt properties between the building of the form and its showing, so code that runs
    // on showing already finds them.
    QVariantMap preset = {}; // set on the form before it shows, as its caller does
    // Where the form stores the description: the record saved, then the description
    // it stored read back.
    std::function<void(TestContext &, QWidget *)> salva = {};
    // Called whenever salva is set, without a check of its own, so the two are given together;
    // calling an empty std::function throws.
    std::function<QString(TestContext &)> guardado = {};
};

// Each box given the focus, its text typed and Enter pressed, in order.
void enterEm(QWidget *f, const QList<std::pair<const char *, QString>> &passos)
{
    // The order matters: a later box may depend on an earlier one, as an agency does on its bank.
    // A box that is not found ends the helper there, leaving the rest unfilled.
    for (const auto &[nome, texto] : passos) {
        auto *box = f->findChild<QLineEdit *>(QString::fromLatin1(nome));
        QVERIFY2(box, nome);
        foca(box);
        digita(box, texto);
        enter(box);
    }
}

// Each box written by the program, in order.
void escreveEm(QWidget *f, const QList<std::pair<const char *, QString>> &valores)
{
    // Unlike enterEm, this gives no focus and presses no Enter; it suits boxes that only have to
    // hold a text before the box under test is reached.
    for (const auto &[nome, texto] : valores) {
        auto *box = f->findChild<QLineEdit *>(QString::fromLatin1(nome));
        QVERIFY2(box, nome);
        escreve(box, texto);
    }
}

// A register's record stored and its code handed back in `variavel`.
std::function<void(TestContext &)> devolve(const QString &tabela, const Row &r, QString AppState::*variavel,
                                           const QString &codigo)
{
    // Everything is captured by value, because the function runs long after devolve has returned.
    // The member pointer says which AppState field receives the code, so one helper serves all the
    // registers.
    return [tabela, r, variavel, codigo](TestContext &t) {
        insere(t, tabela, r);
        // Set after the record is stored, so whoever reads the code finds its record already
        // there.
        t.ctx.st.*variavel = codigo;
    };
}

// Stands for "nothing to prepare". The field cannot be left empty, because caixas() calls prepara
// and antes without testing them.
void nada(TestContext &) {}
void nadaAntes(TestContext &, QWidget *) {}

// ---- the payables entry: the title's five boxes and the payment's five

void cadastrosPagar(TestContext &t)
{
    cadastrosDaTela(t);
    insere(t, "Banco", {{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}});
    // Stored under bank 001 with the agency of the default AccountKey, the agency the payment rows
    // build on.
    insere(t, "agencia", {{"codigo", "001"}, {"agencia", AccountKey{}.agencia}, {"nome", "CENTRO"}});
}

void tituloNovoPagar(TestContext &, QWidget *w)
{
    // The cast is not checked: this function and noPainelPagar go only with FrmLancCPagar, which
    // pagar() guarantees by naming that form itself.
    auto &f = *qobject_cast<FrmLancCPagar *>(w);
    tituloNovo(f);
}

// Title 00001 in the paying mode, the panel filled up to the bank document.
void noPainelPagar(TestContext &, QWidget *w)
{
    auto &f = *qobject_cast<FrmLancCPagar *>(w);
    pagando(f);
    escreve(f.TxtEmBanco, "100,00");
    // This also fills the box that the TxtHistorico row tests. caixas() clears the box under test
    // before typing, so the 002 does not mix with the unknown code.
    escreve(f.TxtHistorico, "002");
}

Caso pagar(const char *caixa, const char *mostra, const char *cadastro, const QString &digitado, bool pagamento,
           std::function<void(TestContext &)> grava, const QString &descricao)
{
    // The choice between title and payment decides how the form is brought to the box. The fields
    // after the description keep their defaults: no preset and no saving step.
    return {"FrmLancCPagar", caixa,   mostra, cadastro, digitado, cadastrosPagar,
            pagamento ? noPainelPagar : tituloNovoPagar, std::move(grava), descricao};
}

// Builds a new list at each call. Codes typed and codes handed back mostly differ, so a right
// description can come only from the record the register stored.
QList<Caso> casos()
{
    const AccountKey k;
    QList<Caso> l;
    // The label shows the abbreviation, not the company's name. The record holds two different
    // texts, "Filial Ltda" and "FILIAL", so that taking the wrong column is noticed.
    l << pagar("TxtEmpresa", "LblDescEmpresa", "FrmEmpresa", "9", false,
               [](TestContext &t) {
                   insere(t, "Empresa", {{"Codigo", "002"}, {"Empresa", "Filial Ltda"}, {"abreviacao", "FILIAL"}});
                   t.ctx.st.CodEmpresa = "002";
               },
               "FILIAL");
    l << pagar("TxtTipoDoc", "LblDescTipoDoc", "FrmTipoDocumento", "9", false,
               [](TestContext &t) {
                   insere(t, "TipoDocumento", {{"codigo", "002"}, {"descricao", "Nota Fiscal"}});
                   t.ctx.st.CodTipoDocumento = "002";
               },
               "Nota Fiscal");
    l << pagar("TxtFornecedor", "LblDescFornecedor", "FrmFornecedor", "9", false,
               [](TestContext &t) {
                   // As with the company, the two names differ: "BARRAS" is the fantasia column
                   // and "Barras Ltda" the fornecedor one.
                   insere(t, "Fornecedores",
                          {{"codigo", "00008"}, {"fornecedor", "Barras Ltda"}, {"fantasia", "BARRAS"}});
                   t.ctx.st.CodFornecedor = "00008";
               },
               "BARRAS");
    l << pagar("TxtGrupo", "LblDescGrupo", "FrmPlanoConta", "12", false,
               [](TestContext &t) {
                   insere(t, "PlanoConta", {{"Codigo", "0002"}, {"Descricao", "ALUGUEL"}, {"Tipo", "D"}});
                   t.ctx.st.CodPlanoConta = "0002";
               },
               "ALUGUEL");
    l << pagar("TxtAutoriza", "LblDescAutoriza", "FrmAutorizadores", "9", false,
               [](TestContext &t) {
                   insere(t, "Autorizacao", {{"codigo", "005"}, {"nome", "BEATRIZ"}});
                   t.ctx.st.CodAutorizador = "005";
               },
               "BEATRIZ");
    l << pagar("TxtAutorizaP", "LblDescAutorizaP", "FrmAutorizadores", "9", true,
               [](TestContext &t) {
                   insere(t, "Autorizacao", {{"codigo", "005"}, {"nome", "BEATRIZ"}});
                   t.ctx.st.CodAutorizador = "005";
               },
               "BEATRIZ");
    l << pagar("TxtBanco", "LblDescBanco", "FrmBanco", "9", true,
               [](TestContext &t) {
                   insere(t, "Banco", {{"codigo", "341"}, {"nome", "Itau"}, {"abreviacao", "ITAU"}});
                   t.ctx.st.CodBanco = "341";
               },
               "ITAU");
    l << pagar("TxtAgencia", "LblDescAgencia", "FrmAgencia", "7777", true,
               [k](TestContext &t) {
                   // The new agency goes under the default account's bank; an agency is identified
                   // by bank and number together, so under another bank it would be a different
                   // record.
                   insere(t, "agencia", {{"codigo", k.banco}, {"agencia", "5555"}, {"nome", "NORTE"}});
                   t.ctx.st.CodAgencia = "5555";
               },
               "NORTE");
    l << pagar("TxtConta", "LblDescConta", "FrmContaCorrente", "777", true,
               [k](TestContext &t) {
                   // Keyed by bank, agency and account; the first two come from the default
                   // account, and only the number is new.
                   insere(t, "ContaCorrente",
                          {{"codigo", k.banco}, {"agencia", k.agencia}, {"conta", "11111-1"}, {"correntista", "RESERVA"}});
                   t.ctx.st.CodConta = "11111-1";
               },
               "RESERVA");
    l << pagar("TxtHistorico", "LblDescHistorico", "FrmHistorico", "9", true,
               [](TestContext &t) {
                   historico(t, "040", "D", "TARIFA NOVA");
                   t.ctx.st.CodHistorico = "040";
               },
               "TARIFA NOVA");

    // ---- the bank-account entry
    const auto lancConta = [](TestContext &t) {
        // Seeds what the boxes before the tested one look up: bank 001, agency 1234, the default
        // account, history 005, company 001 and group 0101. The five rows of this form share it.
        insere(t, "Banco", {{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}});
        insere(t, "agencia", {{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}});
        conta(t, AccountKey{}, reais(100000), reais(50000));
        historico(t, "005", "C", "DEPOSITO");
        insere(t, "Empresa", {{"Codigo", "001"}, {"Empresa", "KELMO LTDA"}, {"abreviacao", "KELMO"}});
        insere(t, "PlanoConta", {{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}});
    };
    const QList<std::pair<const char *, QString>> ateConta{{"TxtBanco", "1"}, {"TxtAgencia", "1234"}};
    l << Caso{"FrmLancCCorrente", "TxtBanco", "LblDescBanco", "FrmBanco", "888", lancConta, nadaAntes,
              devolve("Banco", {{"codigo", "777"}, {"nome", "NOVO BANCO"}, {"abreviacao", "NOVO"}}, &AppState::CodBanco,
                      "777"),
              "NOVO"};
    // The bank is entered first, and the agency handed back is stored under the same bank 001.
    l << Caso{"FrmLancCCorrente", "TxtAgencia", "LblDescAgencia", "FrmAgencia", "888", lancConta,
              [](TestContext &, QWidget *f) { enterEm(f, {{"TxtBanco", "1"}}); },
              devolve("agencia", {{"codigo", "001"}, {"agencia", "9"}, {"nome", "NORTE"}}, &AppState::CodAgencia, "9"),
              "NORTE"};
    l << Caso{"FrmLancCCorrente", "TxtConta", "LblDescConta", "FrmContaCorrente", "888", lancConta,
              [](TestContext &, QWidget *f) { enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}}); },
              devolve("ContaCorrente", {{"codigo", "001"}, {"agencia", "1234"}, {"conta", "55"}, {"correntista", "RESERVA"}},
                      &AppState::CodConta, "55"),
              "RESERVA"};
    l << Caso{"FrmLancCCorrente", "TxtHistorico", "LblDescHistorico", "FrmHistorico", "888", lancConta,
              [](TestContext &, QWidget *f) {
                  enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}, {"TxtConta", AccountKey{}.conta}});
              },
              devolve("Historico", {{"codigo", "099"}, {"descricao", "JUROS"}, {"tipo", "C"}}, &AppState::CodHistorico,
                      "099"),
              "JUROS"};
    // The one row of the table that also saves. The group is the last code box reached, so the
    // earlier boxes are filled first and the entry can then be stored.
    l << Caso{"FrmLancCCorrente", "TxtGrupo", "LblDescGrupo", "FrmPlanoConta", "301", lancConta,
              [](TestContext &, QWidget *f) {
                  enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}, {"TxtConta", AccountKey{}.conta},
                              {"TxtHistorico", "5"}, {"TxtDocumento", "9"}, {"TxtData", ""}, {"TxtValor", "10"},
                              {"TxtEmpresa", "1"}});
              },
              devolve("PlanoConta", {{"Codigo", "0002"}, {"Descricao", "APLICACOES"}, {"Tipo", "D"}},
                      &AppState::CodPlanoConta, "0002"),
              "APLICACOES",
              {},
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtObservacao", "Aplicado"}});
                  // Saves with the description just handed back on the screen; the function after
                  // this one reads the stored entry to see whether that description went with it.
                  f->findChild<QToolButton *>("CmdGravar")->click();
              },
              [](TestContext &t) {
                  // The key repeats what was typed above in its stored form: history "5" becomes
                  // "005", and the document is "9".
                  const std::optional<Row> e = guardado(t.db(), chave(AccountKey{}, "005", "9"));
                  // An entry that was not found gives a marker text, so the comparison fails with
                  // a readable reason and no empty optional is read.
                  return e ? e->text("descgrupo") : QStringLiteral("<not stored>");
              }};
    // ---- the cash-book entry
    const auto caixa = [](TestContext &t) {
        insere(t, "Autorizacao", {{"codigo", "001"}, {"nome", "Carlos Lima"}});
        insere(t, "Historico", {{"codigo", "002"}, {"descricao", "Despesa"}, {"tipo", "D"}});
    };
    // Enter in the control box comes first, before the authoriser's box is tested; the history row
    // below does the same and then passes the authoriser with code 1.
    l << Caso{"FrmLancCaixa", "TxtAutoriza", "LblDescAutoriza", "FrmAutorizadores", "9", caixa,
              [](TestContext &, QWidget *f) { enter(f->findChild<QLineEdit *>("TxtControle")); },
              devolve("Autorizacao", {{"codigo", "005"}, {"nome", "Eva"}}, &AppState::CodAutorizador, "005"), "Eva"};
    l << Caso{"FrmLancCaixa", "TxtHistorico", "LblDescHistorico", "FrmHistorico", "9", caixa,
              [](TestContext &, QWidget *f) {
                  enter(f->findChild<QLineEdit *>("TxtControle"));
                  enterEm(f, {{"TxtAutoriza", "1"}});
              },
              devolve("Historico", {{"codigo", "007"}, {"descricao", "Luz"}, {"tipo", "D"}}, &AppState::CodHistorico,
                      "007"),
              "Luz"};
    // ---- students, instructors, parameters
    const auto nome = [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtNome", "Ana Souza"}}); };
    l << Caso{"FrmAluno", "TxtHorario", "LblDescHorario", "FrmHorario", "7", nada, nome,
              devolve("Horario", {{"Codigo", "000012"}, {"Nome", "Manhã"}}, &AppState::CodHorario, "000012"),
              QString::fromUtf8("Manhã")};
    l << Caso{"FrmAluno", "TxtCategoria", "LblDescCategoria", "FrmCategoria", "7", nada, nome,
              devolve("Categoria", {{"Codigo", "004"}, {"Descricao", "Estudante"}}, &AppState::CodCategoria, "004"),
              "Estudante"};
    l << Caso{"FrmAluno", "TxtClassificacao", "LblDescClassificacao", "FrmClassificacao", "7", nada, nome,
              devolve("Classificacao", {{"Codigo", "006"}, {"Descricao", "Iniciante"}}, &AppState::CodClassificacao,
                      "006"),
              "Iniciante"};
    l << Caso{"FrmInstrutor", "TxtHorario", "LblDescHorario", "FrmHorario", "7", nada, nome,
              devolve("Horario", {{"Codigo", "000012"}, {"Nome", "Manhã"}}, &AppState::CodHorario, "000012"),
              QString::fromUtf8("Manhã")};
    // In this form the label shows the company's full name, not the abbreviation "FORTE", unlike
    // the payables entry.
    l << Caso{"FrmParametros", "TxtEmpresa", "LblDescEmpresa", "FrmEmpresa", "9", nada, nadaAntes,
              devolve("Empresa", {{"Codigo", "002"}, {"Empresa", "Academia Forte Ltda"}, {"abreviacao", "FORTE"}},
                      &AppState::CodEmpresa, "002"),
              "Academia Forte Ltda"};
    // Here the code handed back is the typed one in its padded form: 3 becomes 000003.
    l << Caso{"FrmParametros", "TxtHorario", "LblDescHorario", "FrmHorario", "3", nada, nadaAntes,
              devolve("Horario", {{"Codigo", "000003"}, {"Nome", "Noite"}}, &AppState::CodHorario, "000003"), "Noite"};
    // ---- registers of the address and of people
    l << Caso{"FrmCidade", "TxtSigla", "LblDescricao", "FrmEstado", "XY", nada,
              [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtCidade", "Curitiba"}}); },
              devolve("Estado", {{"uf", "PR"}, {"descricao", "Paraná"}}, &AppState::SiglaEstado, "PR"),
              QString::fromUtf8("Paraná")};
    // The box takes the city's name, and the label beside it shows the state, so the expected text
    // is "PR" and not "Curitiba".
    l << Caso{"FrmBairro", "TxtCidade", "LblUf", "FrmCidade", "Lugar Nenhum", nada, nadaAntes,
              devolve("Cidade", {{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}},
                      &AppState::NomeCidade, "Curitiba"),
              "PR"};
    l << Caso{"FrmAutorizadores", "TxtCodCargo", "LblDescricao", "FrmCargo", "7", nada,
              [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtNome", "Ana Souza"}}); },
              devolve("Cargo", {{"Codigo", "004"}, {"Descricao", "Caixa"}}, &AppState::CodCargo, "004"), "Caixa"};

    // ---- the direct posting (opened by the cash book)
    const QVariantMap doCaixa{{"Origem", "LancCaixa"}, {"Data", "28/02/2024"}, {"Valor", "1.234,50"}};
    // The same bank, agency and account as in the bank-account entry, but the history is 010; the
    // group row below enters it as "10".
    const auto deposito = [](TestContext &t) {
        insere(t, "Banco", {{"codigo", "001"}, {"abreviacao", "BB"}, {"nome", "BANCO DO BRASIL"}});
        insere(t, "agencia", {{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}});
        conta(t, AccountKey{}, reais(100000), reais(50000));
        historico(t, "010", "C", "DEPOSITO");
        insere(t, "Empresa", {{"codigo", "001"}, {"abreviacao", "KELMO"}});
        insere(t, "PlanoConta", {{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}});
    };
    // The last value is the preset: the origin, date and amount that the cash book passes, set on
    // the form before it opens.
    l << Caso{"FrmBaixaDepC", "TxtBanco", "LblDescBanco", "FrmBanco", "888", deposito, nadaAntes,
              devolve("Banco", {{"codigo", "777"}, {"nome", "NOVO BANCO"}, {"abreviacao", "NOVO"}}, &AppState::CodBanco,
                      "777"),
              "NOVO", doCaixa};
    l << Caso{"FrmBaixaDepC", "TxtAgencia", "LblDescAgencia", "FrmAgencia", "888", deposito,
              [](TestContext &, QWidget *f) { enterEm(f, {{"TxtBanco", "1"}}); },
              devolve("agencia", {{"codigo", "001"}, {"agencia", "9"}, {"nome", "NORTE"}}, &AppState::CodAgencia, "9"),
              "NORTE", doCaixa};
    l << Caso{"FrmBaixaDepC", "TxtConta", "LblDescConta", "FrmContaCorrente", "888", deposito,
              [](TestContext &, QWidget *f) { enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}}); },
              devolve("ContaCorrente", {{"codigo", "001"}, {"agencia", "1234"}, {"conta", "55"}, {"correntista", "RESERVA"}},
                      &AppState::CodConta, "55"),
              "RESERVA", doCaixa};
    l << Caso{"FrmBaixaDepC", "TxtHistorico", "LblDescHistorico", "FrmHistorico", "888", deposito,
              [](TestContext &, QWidget *f) {
                  enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}, {"TxtConta", AccountKey{}.conta}});
              },
              devolve("Historico", {{"codigo", "099"}, {"descricao", "JUROS"}, {"tipo", "C"}}, &AppState::CodHistorico,
                      "099"),
              "JUROS", doCaixa};
    l << Caso{"FrmBaixaDepC", "TxtGrupo", "LblDescGrupo", "FrmPlanoConta", "9999", deposito,
              [](TestContext &, QWidget *f) {
                  enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}, {"TxtConta", AccountKey{}.conta},
                              {"TxtHistorico", "10"}});
              },
              devolve("PlanoConta", {{"Codigo", "0202"}, {"Descricao", "DESPESAS"}, {"Tipo", "D"}},
                      &AppState::CodPlanoConta, "0202"),
              "DESPESAS", doCaixa};
    // ---- the registers of companies, suppliers, agencies and accounts
    const auto cidade = devolve("Cidade", {{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}},
                                &AppState::NomeCidade, "Curitiba");
    // Fills the company's own fields before its city or bank box is tested. It writes them without
    // Enter, so no lookup is asked for on the way.
    const auto daEmpresa = [](TestContext &, QWidget *f) {
        escreveEm(f, {{"TxtCodigo", "001"}, {"TxtEmpresa", "Academia Kelmo Ltda"}, {"TxtFantasia", "Kelmo"}});
    };
    l << Caso{"FrmEmpresa", "Txtcidade", "LblEstado", "FrmCidade", "Xique", nada, daEmpresa, cidade, "PR"};
    l << Caso{"FrmEmpresa", "TxtBanco", "LblDescBanco", "FrmBanco", "1", nada, daEmpresa,
              devolve("Banco", {{"codigo", "237"}, {"nome", "DOIS"}, {"abreviacao", "DOIS"}}, &AppState::CodBanco, "237"),
              "DOIS"};
    l << Caso{"FrmFornecedor", "Txtcidade", "LblEstado", "FrmCidade", "Xique", nada,
              [](TestContext &, QWidget *f) { 
                  escreveEm(f, {{"TxtCodigo", "00001"}, {"TxtFornecedor", "Pesos Ltda"}, {"TxtFantasia", "Pesos"}});
              },
              cidade, "PR"};
    l << Caso{"FrmAgencia", "TxtBanco", "LblDescBanco", "FrmBanco", "1", nada, nadaAntes,
              devolve("Banco", {{"codigo", "237"}, {"nome", "DOIS"}, {"abreviacao", "DOIS"}}, &AppState::CodBanco, "237"),
              "DOIS"};
    // Bank 001 has to exist beforehand, because the agency's record names it; the box under test
    // is the city.
    l << Caso{"FrmAgencia", "Txtcidade", "LblEstado", "FrmCidade", "Xique",
              [](TestContext &t) { insere(t, "Banco", {{"codigo", "001"}, {"nome", "BB"}, {"abreviacao", "BB"}}); },
              [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtBanco", "001"}, {"TxtAgencia", "1234"}, {"TxtNome", "Centro"}}); },
              cidade, "PR"};
    l << Caso{"FrmContaCorrente", "TxtBanco", "LblDescBanco", "FrmBanco", "1", nada, nadaAntes,
              devolve("Banco", {{"codigo", "237"}, {"nome", "DOIS"}, {"abreviacao", "DOIS"}}, &AppState::CodBanco, "237"),
              "DOIS"};
    // The bank is entered with Enter, not just written, and the agency handed back belongs to that
    // bank 001.
    l << Caso{"FrmContaCorrente", "TxtAgencia", "LblDescAgencia", "FrmAgencia", "888",
              [](TestContext &t) { insere(t, "Banco", {{"codigo", "001"}, {"nome", "BB"}, {"abreviacao", "BB"}}); },
              [](TestContext &, QWidget *f) { enterEm(f, {{"TxtBanco", "1"}}); },
              devolve("agencia", {{"codigo", "001"}, {"agencia", "9"}, {"nome", "NORTE"}}, &AppState::CodAgencia, "9"),
              "NORTE"};
    // ---- the cheque issue
    const auto cheque = [](TestContext &t) {
        insere(t, "Empresa", {{"Codigo", "001"}, {"Empresa", "KELMO LTDA"}, {"abreviacao", "KELMO"}});
    };
    l << Caso{"FrmImpChequeA", "TxtGrupo", "LblDescGrupo", "FrmPlanoConta", "12", cheque,
              [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtEmpresa", "001"}}); },
              devolve("PlanoConta", {{"Codigo", "0002"}, {"Descricao", "ALUGUEL"}, {"Tipo", "D"}},
                      &AppState::CodPlanoConta, "0002"),
              "ALUGUEL"};
    l << Caso{"FrmImpChequeA", "TxtAutoriza", "LblDescAutoriza", "FrmAutorizadores", "9", cheque,
              [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtEmpresa", "001"}, {"TxtValor", "10,00"}}); },
              devolve("Autorizacao", {{"codigo", "005"}, {"nome", "BEATRIZ"}}, &AppState::CodAutorizador, "005"),
              "BEATRIZ"};
    // ---- the programme, the equipment sheet and the body measures
    const auto aluno = [](TestContext &t) {
        // One student and one instructor, both registered. The codes typed in the rows, 9 in most
        // of them, belong to neither.
        insere(t, "Aluno", {{"Codigo", "000001"}, {"Nome", "Ana Souza"}});
        insere(t, "Instrutor", {{"Codigo", "0001"}, {"Nome", "Bruno"}});
    };
    const auto programa = [](TestContext &, QWidget *f) {
        escreveEm(f, {{"TxtAluno", "000001"}, {"TxtCodigo", "001"}});
    };
    l << Caso{"FrmPrograma", "TxtAluno", "LblDescAluno", "FrmAluno", "9", aluno, nadaAntes,
              devolve("Aluno", {{"Codigo", "000002"}, {"Nome", "Carla Dias"}}, &AppState::CodAluno, "000002"),
              "Carla Dias"};
    l << Caso{"FrmPrograma", "TxtInstrutor", "LblDescInstrutor", "FrmInstrutor", "9", aluno, programa,
              devolve("Instrutor", {{"Codigo", "0002"}, {"Nome", "Dora"}}, &AppState::CodInstrutor, "0002"), "Dora"};
    l << Caso{"FrmPrograma", "TxtPlano", "LblDescPlano", "FrmPlano", "9", aluno, programa,
              devolve("Plano", {{"Codigo", "002"}, {"Descricao", "Mensal"}}, &AppState::CodPlano, "002"), "Mensal"};
    // The description stands in a box and not in a label here; mostrado() reads either kind.
    l << Caso{"FrmPrograma", "TxtAparelho", "TxtDescAparelho", "FrmAparelho", "9", aluno,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtAluno", "000001"}, {"TxtCodigo", "001"}, {"TxtData", "01/02/2024"}});
              },
              devolve("Aparelho", {{"Codigo", "005"}, {"Descricao", "Supino"}}, &AppState::CodAparelho, "005"),
              "Supino"};
    // Both sheets use the same names for the student's and the instructor's boxes, so one pair of
    // rows serves the two; boxes found in just one of them have rows of their own below.
    for (const char *ficha : {"FrmTCM", "FrmAntropometria"}) {
        l << Caso{ficha, "TxtAluno", "LblDescAluno", "FrmAluno", "9", aluno, nadaAntes,
                  devolve("Aluno", {{"Codigo", "000002"}, {"Nome", "Carla Dias"}}, &AppState::CodAluno, "000002"),
                  "Carla Dias"};
        l << Caso{ficha, "TxtInstrutor", "LblDescInstrutor", "FrmInstrutor", "9", aluno,
                  [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtAluno", "000001"}, {"TxtData", "01/02/2024"}}); },
                  devolve("Instrutor", {{"Codigo", "0002"}, {"Nome", "Dora"}}, &AppState::CodInstrutor, "0002"), "Dora"};
    }
    l << Caso{"FrmTCM", "TxtAparelho", "TxtDescAparelho", "FrmAparelho", "9", aluno,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtAluno", "000001"}, {"TxtInstrutor", "0001"}, {"TxtData", "01/02/2024"}});
              },
              devolve("Aparelho", {{"Codigo", "005"}, {"Descricao", "Supino"}}, &AppState::CodAparelho, "005"),
              "Supino"};
    // The reverse direction: a name is typed, and the code box is what gets checked. The register
    // stores the very name typed and hands back its code, 005.
    l << Caso{"FrmTCM", "TxtDescAparelho", "TxtAparelho", "FrmAparelho", "Remada Nova", aluno,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtAluno", "000001"}, {"TxtInstrutor", "0001"}, {"TxtData", "01/02/2024"}});
              },
              devolve("Aparelho", {{"Codigo", "005"}, {"Descricao", "Remada Nova"}}, &AppState::CodAparelho, "005"),
              "005"};
    l << Caso{"FrmAntropometria", "TxtMedidaCorporal", "TxtDescMedidaCorporal", "FrmMedidaCorporal", "9", aluno,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtAluno", "000001"}, {"TxtInstrutor", "0001"}, {"TxtData", "01/02/2024"}});
              },
              devolve("MedidaCorporal", {{"Codigo", "005"}, {"Nome", "Cintura"}, {"Unidade", "cm"}},
                      &AppState::CodMedidaCorporal, "005"),
              "Cintura"};

    // ---- the address blocks of the people registers
    l << Caso{"FrmAluno", "Txtcidade", "LblEstado", "FrmCidade", "Xique", nada, nome, cidade, "PR"};
    l << Caso{"FrmInstrutor", "Txtcidade", "LblEstado", "FrmCidade", "Xique", nada, nome, cidade, "PR"};
    // ---- the company's own account
    const auto bancoDaEmpresa = [](TestContext &t) {
        insere(t, "Banco", {{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}});
        insere(t, "agencia", {{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}});
    };
    l << Caso{"FrmEmpresa", "TxtAgencia", "LblDescAgencia", "FrmAgencia", "888", bancoDaEmpresa,
              [](TestContext &, QWidget *f) {
                  // The company's fields are only written, but the bank is entered with Enter so
                  // that the agency is looked up under it.
                  escreveEm(f, {{"TxtCodigo", "001"}, {"TxtEmpresa", "Academia Kelmo Ltda"}, {"TxtFantasia", "Kelmo"}});
                  enterEm(f, {{"TxtBanco", "1"}});
              },
              devolve("agencia", {{"codigo", "001"}, {"agencia", "9"}, {"nome", "NORTE"}}, &AppState::CodAgencia, "9"),
              "NORTE"};
    l << Caso{"FrmEmpresa", "TxtConta", "LblDescConta", "FrmContaCorrente", "888", bancoDaEmpresa,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtCodigo", "001"}, {"TxtEmpresa", "Academia Kelmo Ltda"}, {"TxtFantasia", "Kelmo"}});
                  enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}});
              },
              devolve("ContaCorrente", {{"codigo", "001"}, {"agencia", "1234"}, {"conta", "55"}, {"correntista", "RESERVA"}},
                      &AppState::CodConta, "55"),
              "RESERVA"};
    // ---- the keys of a received cheque, and of the cheque issued
    const auto bancoBB = [](TestContext &t) {
        // Serves the three cheque windows at once: the student for those with a client box, the
        // rest for the bank, agency and account keys.
        insere(t, "Aluno", {{"Codigo", "000001"}, {"Nome", "Ana Lima"}});
        insere(t, "Banco", {{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}});
        insere(t, "agencia", {{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}});
        conta(t, AccountKey{}, reais(100000), reais(50000));
        insere(t, "Empresa", {{"Codigo", "001"}, {"Empresa", "KELMO LTDA"}, {"abreviacao", "KELMO"}});
    };
    for (const char *chave : {"FrmCadastroCheque", "FrmExtornoCheque", "FrmImpChequeA"}) {
        // Compares the text, not the pointers; two equal char literals need not share an address.
        // Inside this loop, chave is the form's name and hides the helper function of that name
        // used further up.
        const bool emite = QByteArray(chave) == "FrmImpChequeA";
        // Passes the client's box first, where the form has one; "1" stands for student 000001.
        // The cheque issue is left out, so its rows start directly at the bank.
        const auto cliente = [emite](TestContext &, QWidget *f) {
            if (!emite && f->findChild<QLineEdit *>("TxtCliente"))
                enterEm(f, {{"TxtCliente", "1"}});
        };
        l << Caso{chave, "TxtBanco", "LblDescBanco", "FrmBanco", "888", bancoBB, cliente,
                  devolve("Banco", {{"codigo", "777"}, {"nome", "NOVO"}, {"abreviacao", "NOVO"}}, &AppState::CodBanco,
                          "777"),
                  "NOVO"};
        l << Caso{chave, "TxtAgencia", "LblDescAgencia", "FrmAgencia", "888", bancoBB,
                  [cliente](TestContext &t, QWidget *f) {
                      // Client before bank, the order needed to reach the agency; on a form
                      // without a client box this step does nothing.
                      cliente(t, f);
                      enterEm(f, {{"TxtBanco", "1"}});
                  },
                  devolve("agencia", {{"codigo", "001"}, {"agencia", "9"}, {"nome", "NORTE"}}, &AppState::CodAgencia,
                          "9"),
                  "NORTE"};
        // The account row is added only for the cheque issue; the other two windows get rows for
        // bank and agency.
        if (emite)
            l << Caso{chave, "TxtConta", "LblDescConta", "FrmContaCorrente", "888", bancoBB,
                      [](TestContext &, QWidget *f) { enterEm(f, {{"TxtBanco", "1"}, {"TxtAgencia", "1234"}}); },
                      devolve("ContaCorrente",
                              {{"codigo", "001"}, {"agencia", "1234"}, {"conta", "55"}, {"correntista", "RESERVA"}},
                              &AppState::CodConta, "55"),
                      "RESERVA"};
    }
    // ---- name boxes whose register hands back the code: the name shown is the one stored
    l << Caso{"FrmAntropometria", "TxtDescMedidaCorporal", "TxtMedidaCorporal", "FrmMedidaCorporal", "Quadril X", aluno,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtAluno", "000001"}, {"TxtInstrutor", "0001"}, {"TxtData", "01/02/2024"}});
              },
              devolve("MedidaCorporal", {{"Codigo", "006"}, {"Nome", "Quadril X"}, {"Unidade", "cm"}},
                      &AppState::CodMedidaCorporal, "006"),
              "006"};
    l << Caso{"FrmPrograma", "TxtDescAparelho", "TxtAparelho", "FrmAparelho", "Remada Nova", aluno,
              [](TestContext &, QWidget *f) {
                  escreveEm(f, {{"TxtAluno", "000001"}, {"TxtCodigo", "001"}, {"TxtData", "01/02/2024"}});
              },
              devolve("Aparelho", {{"Codigo", "005"}, {"Descricao", "Remada Nova"}}, &AppState::CodAparelho, "005"),
              "005"};
    // ---- the district boxes: the name handed back is the box's own text
    const auto comCidade = [](TestContext &t) {
        insere(t, "Cidade", {{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}});
    };
    // Stores through the district rules instead of a plain insert. If that fails, the check
    // returns before the name is handed back, and the box cannot show "Batel" by accident.
    const auto bairro = [](TestContext &t) {
        QVERIFY(endereco::gravaBairro(t.ctx, {"Curitiba", "Batel", "PR", "080.420-000"}).feito());
        t.ctx.st.NomeBairro = "Batel";
    };
    // Makes the filling step from the fields each form needs before its address: those are written
    // first, then the city. The list is captured by value because the step runs after this call
    // has ended.
    const auto naCidade = [](const QList<std::pair<const char *, QString>> &antes) {
        return [antes](TestContext &, QWidget *f) {
            escreveEm(f, antes);
            escreveEm(f, {{"Txtcidade", "Curitiba"}});
        };
    };
    // Box and display are the same widget: "Novo" is typed, and the name handed back, "Batel",
    // must replace it.
    l << Caso{"FrmAluno", "TxtBairro", "TxtBairro", "FrmBairro", "Novo", comCidade, naCidade({{"TxtNome", "Ana Souza"}}),
              bairro, "Batel"};
    l << Caso{"FrmInstrutor", "TxtBairro", "TxtBairro", "FrmBairro", "Novo", comCidade,
              naCidade({{"TxtNome", "Ana Souza"}}), bairro, "Batel"};
    l << Caso{"FrmEmpresa", "TxtBairro", "TxtBairro", "FrmBairro", "Novo", comCidade,
              naCidade({{"TxtCodigo", "001"}, {"TxtEmpresa", "Academia Kelmo Ltda"}, {"TxtFantasia", "Kelmo"}}), bairro,
              "Batel"};
    l << Caso{"FrmFornecedor", "TxtBairro", "TxtBairro", "FrmBairro", "Novo", comCidade,
              naCidade({{"TxtCodigo", "00001"}, {"TxtFornecedor", "Pesos Ltda"}, {"TxtFantasia", "Pesos"}}), bairro,
              "Batel"};
    // ---- the cheque settlement's destination: the place register hands back its name
    l << Caso{"FrmBaixaCheque", "TxtDestino", "TxtDestino", "FrmLocal", "Rua Velha",
              [](TestContext &t) { chequeRecebido(t, "1", 25000); },
              [](TestContext &, QWidget *f) { escreveEm(f, {{"TxtDataBaixa", "01/04/2024"}}); },
              devolve("LocalEC", {{"codigo", "003"}, {"descricao", "Rua Nova"}}, &AppState::CodLocal, "Rua Nova"),
              "Rua Nova"};
    return l;
}

const Caso *caso(const QString &nome)
{
    // Kept for the whole run, so the pointers returned stay good; caixas() holds a reference into
    // this list through its entire test.
    static const QList<Caso> todos = casos();
    for (const Caso &c : todos)
        if (QString::fromLatin1(c.form) + ": " + QString::fromLatin1(c.caixa) == nome)
            return &c;
    // Null is an expected answer: tabelaDoPagarCompleta() uses it to detect a box without a row.
    // caixas() does not test for it, as its names come from the same table.
    return nullptr;
}

} // namespace

class TstCadastroNaVolta : public QObject {
    Q_OBJECT
private slots:
    void caixas_data()
    {
        QTest::addColumn<QString>("nome");
        // Only the name travels as test data, and caixas() finds the full case again through
        // caso(); the case itself holds functions and is not a type that QtTest columns know.
        for (const Caso &c : casos()) {
            const QString nome = QString::fromLatin1(c.form) + ": " + QString::fromLatin1(c.caixa);
            QTest::newRow(qPrintable(nome)) << nome;
        }
    }
    // Every code box of the payables entry's table is a row of the table above.
    void tabelaDoPagarCompleta()
    {
        // The pagar before :: is the namespace; a name in that position is looked up among
        // namespaces and types, so the function pagar() above does not interfere. A code box added
        // to the payables table without a case fails here by name.
        for (const pagar::CampoCodigo &m : pagar::camposCodigo())
            QVERIFY2(caso(QStringLiteral("FrmLancCPagar: ") + m.caixa), qPrintable(m.caixa));
    }

    // The box shows the description of the record its register handed back, before
    // and after the form is active again, without being left.
    void caixas()
    {
        QFETCH(QString, nome);
        const Caso &c = *caso(nome);
        TestContext t;
        // The records go in before the form is built, so a form that reads the tables while
        // opening already finds them.
        c.prepara(t);
        const FormFactory *fab = FormRegistry::instance().find(QString::fromLatin1(c.form));
        QVERIFY(fab);
        // Declared after the test context and therefore destroyed before it, as the form works on
        // that context.
        std::unique_ptr<QWidget> f((*fab)(t.ctx, nullptr));
        QVERIFY(f);
        for (auto it = c.preset.cbegin(); it != c.preset.cend(); ++it)
            f->setProperty(qPrintable(it.key()), it.value());
        QVERIFY(abre(f.get()));
        c.antes(t, f.get());
        auto *caixa = f->findChild<QLineEdit *>(QString::fromLatin1(c.caixa));
        auto *mostra = f->findChild<QWidget *>(QString::fromLatin1(c.mostra));
        QVERIFY(caixa && mostra);
        // Takes away what antes or the form itself left in the box, so that the text typed below
        // is all it holds.
        escreve(caixa, QString());
        foca(caixa);
        QTRY_VERIFY(caixa->hasFocus());
        // Written once the box has the focus, so the text counts as a change made while the user
        // is in the box.
        escreve(caixa, c.digitado);
        t.msgs->lenient = true; // Yes to the offer, OK to anything else
        CadastroEmJanela janela;
        // Played in the middle of the form's own Enter handling: the activation is taken first,
        // then the record is stored and its code set, and the return leads back into the form's
        // code.
        t.nav->onOpen[QString::fromLatin1(c.cadastro)] = [&] {
            janela.toma();
            c.grava(t);
            return 0;
        };
        enter(caixa);
        QVERIFY2(t.nav->opened.contains(QString::fromLatin1(c.cadastro)), qPrintable(t.msgs->lastText()));
        // "Deseja cadastr" is the common start of the offer's wording. The whole list of messages
        // is searched as well, since another message may follow the offer and become the last one.
        QVERIFY(t.msgs->lastText().contains(QStringLiteral("Deseja cadastr"))
                || std::any_of(t.msgs->shown.cbegin(), t.msgs->shown.cend(), [](const auto &s) {
                       return s.text.contains(QStringLiteral("Deseja cadastr"));
                   }));
        // The register goes away first, then the form is made active again. Between here and the
        // comparison the box receives no key and is not left, so the description must already come
        // from the code handed back.
        janela.janela.hide();
        QVERIFY(abre(f.get()));
        QCOMPARE(mostrado(mostra), c.descricao);
        // Only rows with a saving step go on. The stored text must equal the one shown, which
        // catches a form that updates its label but saves an older description.
        if (c.salva) {
            c.salva(t, f.get());
            QCOMPARE(c.guardado(t), c.descricao);
        }
    }

    // The payables entry stores the document type's description in every instalment
    // of a title: registered on the spot, it is stored in all three.
    void tipoDocumentoGuardadoNasParcelas()
    {
        TELA_PAGAR(t, f, cadastrosPagar);
        f.LimpaTela();
        escreve(f.TxtControle, "00002");
        escreve(f.TxtEmpresa, "001");
        // The other descriptions are set by hand next to their codes, so the document type is the
        // only one that depends on its register being opened.
        f.LblDescEmpresa->setText("KELMO");
        escreve(f.TxtFornecedor, "00007");
        f.LblDescFornecedor->setText("PESOS & CIA");
        escreve(f.TxtGrupo, "0300");
        f.LblDescGrupo->setText("DESPESAS");
        escreve(f.TxtAutoriza, "003");
        f.LblDescAutoriza->setText("CARLOS");
        escreve(f.TxtEmissao, "01/03/2024");
        escreve(f.TxtData, "05/03/2024");
        escreve(f.TxtVencimento, "05/04/2024");
        escreve(f.TxtValor, "120,00");
        // Three instalments; this count is what leads to the instalments window and to the three
        // titles checked at the end.
        escreve(f.TxtParcela, "03");
        f.CmdGeraCodigo2->click();
        escreve(f.TxtDocumento, "NF12345678");

        // "9" typed in the document type, Yes, "Nota Fiscal" saved in its register.
        CadastroEmJanela janela;
        t.nav->onOpen["FrmTipoDocumento"] = [&] {
            janela.toma();
            insere(t, "TipoDocumento", {{"codigo", "002"}, {"descricao", "Nota Fiscal"}});
            t.ctx.st.CodTipoDocumento = "002";
            return 0;
        };
        escreve(f.TxtTipoDoc, QString());
        foca(f.TxtTipoDoc);
        escreve(f.TxtTipoDoc, "9");
        // One prepared answer for the single question expected. Leniency is switched on only
        // later, for the saving, so the offer here is answered by this Yes.
        t.msgs->answer(Resp::Yes);
        enter(f.TxtTipoDoc);
        QCOMPARE(t.msgs->lastText(),
                 QStringLiteral("Atenção!!! Este tipo de documento não está cadastrado. Deseja cadastrar?"));
        janela.janela.hide();
        QVERIFY(abre(&f));
        // The code box is checked too: the typed 9 must have given way to 002, the code that is
        // stored with the instalments below.
        QCOMPARE(f.TxtTipoDoc->text(), QStringLiteral("002"));
        QCOMPARE(f.LblDescTipoDoc->text(), QStringLiteral("Nota Fiscal"));

        // Saved in three instalments.
        bool visto = false;
        // Holds itself by reference so that it can queue itself again. It runs from the event loop
        // of the modal window that the save opens, the only place from which that window can be
        // finished before click() returns.
        std::function<void()> joga = [&] {
            auto *p = qobject_cast<FrmParcelasCP *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()) {
                // The instalments window is not up yet, so another try is queued for the next turn
                // of the event loop.
                QTimer::singleShot(0, &f, joga);
                return;
            }
            visto = true;
            QTest::mouseClick(p->CmdFinalizar, Qt::LeftButton);
        };
        // Must be queued before the click on CmdGravar, which does not return while the
        // instalments window is open.
        QTimer::singleShot(0, &f, joga);
        t.msgs->lenient = true;
        f.CmdGravar->click();
        // Shows that the instalments window really came up; without this, a save that skipped it
        // would be noticed only by the counts below.
        QVERIFY(visto);
        // The three instalments and one title besides them. They take consecutive control numbers
        // from the 00002 written above, hence 00002, 00003 and 00004.
        QCOMPARE(t.db().table("ContaPagar").count().value, 4);
        for (const char *controle : {"00002", "00003", "00004"}) {
            const Row r = tituloGuardado(t, QString::fromLatin1(controle));
            // Code and description are checked apart in each instalment, so one that kept the code
            // but lost the text fails too.
            QCOMPARE(r.text("TipoDoc"), QStringLiteral("002"));
            QCOMPARE(r.text("DescTipoDoc"), QStringLiteral("Nota Fiscal"));
        }
    }
};

QTEST_MAIN(TstCadastroNaVolta)
#include "tst_cadastronavolta.moc"
