// Every lookup of the program: a record stored as its register stores what was typed,
// its name or key ending in blanks; the lookup opened, its line chosen; what the
// lookup hands back finds that record the way its callers seek it.
#include "support/FormDriver.h"
#include "core/CadastroSimples.h"
#include "core/Formatacao.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/LocalRegras.h"
#include "finance/contabil/ContabilRegras.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/emissao/EmissaoRegras.h"
#include "finance/empresas/EmpresaRegras.h"
#include "finance/lancamentos/LancamentoRegras.h"
#include "finance/recibos/ReciboRegras.h"
#include "registers/catalogo/Catalogos.h"
#include "registers/endereco/EnderecoRegras.h"
#include "registers/pessoal/PessoalRegras.h"
#include "sistema/Usuarios.h"
#include "ui/patterns/ListaLinhas.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

using Busca = DbResult<std::optional<Row>>;

// One round trip: prepara, the opening of the lookup, the choice of the line, acha, then the
// comparison of campo with valor. The functions take the TestContext as an argument because the
// list is also built where no context exists yet, to name the test rows.
struct Caso {
    const char *pesquisa;
    // Stores the record and sets what the lookup lists by.
    std::function<void(TestContext &)> prepara;
    // Text of the line to choose.
    QString linha;
    // The record found from what the lookup handed back, sought as its callers seek it.
    std::function<Busca(TestContext &)> acha;
    // The field of the record found that names it.
    QString campo, valor;
};

// The account the finance lookups list by.
const QString kBanco = QStringLiteral("237"), kAgencia = QStringLiteral("1234"), kConta = QStringLiteral("55");

// Cases call this after storing their record, so the lookup opens with the account already in the
// state.
void porConta(TestContext &t)
{
    t.ctx.st.CodBanco = kBanco;
    t.ctx.st.CodAgencia = kAgencia;
    t.ctx.st.CodConta = kConta;
}

// An account as the account register stores one typed "55" (with blanks after
// it when `numero` has them).
void conta(TestContext &t, const QString &numero, bool balanco = false)
{
    contas::Conta c;
    c.codigo = kBanco;
    c.agencia = kAgencia;
    c.conta = numero;
    // The two blanks stay in the stored name: the cases that read it back expect "Academia Forma
    // ", while the line is sought by the text without them.
    c.correntista = "Academia Forma  ";
    c.balancofinal = balanco;
    QVERIFY(contas::gravaConta(t.ctx, c, contas::Variante::Principal).feito());
}

// Writes the row straight into the table, past the registers, so the caller must give codes in
// their stored form, such as "000021". A refused insert fails the test with the database's own
// text.
void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto ins = t.db().table(tabela).insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// A code register of a key and a description: the description typed with blanks
// after it, the code as the register stores it.
Caso simples(const char *pesquisa, const CadastroSimples &c, const QString &codigo, const QString &nome,
             QString AppState::*devolucao)
{
    // The blanks are added only to what is stored; the line is sought by the bare name. devolucao
    // is a pointer to a member, read when acha runs, after the lookup has written its answer
    // there. The register is captured by reference and so must outlive the Caso.
    return {pesquisa,
            [&c, codigo, nome](TestContext &t) { QVERIFY(c.grava(t.ctx, codigo, nome + "  ").feito()); },
            nome,
            [&c, devolucao](TestContext &t) { return c.buscaChave(t.ctx, t.ctx.st.*devolucao); },
            c.campoChave,
            codigo};
}

Caso catalogo(const char *pesquisa, const char *tabela)
{
    // The description is made from the table's name, so the line sought for "Cargo" is "Item De
    // Cargo".
    const QString nome = QStringLiteral("Item De %1").arg(QString::fromLatin1(tabela));
    // The definition tells which state variable this catalogue's lookup answers in; acha reads it
    // through this pointer, so the table name must be one that achaDef knows.
    const catalogo::Def *d = catalogo::achaDef(QString::fromLatin1(tabela));
    return {pesquisa,
            [tabela, nome](TestContext &t) {
                const CadastroCatalogo &c = catalogo::cadastro(QString::fromLatin1(tabela));
                Row r{{c.campoDescricao, nome + "  "}};
                // Extra fields differ from one catalogue to another, so they are taken from the
                // register's own list, and each gets a text ending in a blank.
                for (const QString &e : c.extras)
                    r.set(e, QStringLiteral("cm "));
                QVERIFY(c.grava(t.ctx, true, "007", r).resultado.feito());
            },
            nome,
            [tabela, d](TestContext &t) {
                return catalogo::cadastro(QString::fromLatin1(tabela)).buscaCodigo(t.ctx, t.ctx.st.*(d->devolucao));
            },
            CadastroCatalogo::campoChave,
            "007"};
}

// Builds the whole table anew at each call. The test picks its case by index from a second call,
// so the order must not change from one call to the next.
QList<Caso> casos()
{
    QList<Caso> l;
    // ---- addresses: the names are the keys
    l << Caso{"PesquisaEstado",
              [](TestContext &t) { QVERIFY(endereco::estados().grava(t.ctx, "PR", "Paraná  ").feito()); },
              QString::fromUtf8("Paraná"),
              [](TestContext &t) { return endereco::estados().buscaChave(t.ctx, t.ctx.st.SiglaEstado); },
              "uf", "PR"};
    l << Caso{"PesquisaCidade",
              [](TestContext &t) {
                  // Here the record is expected as "Curitiba", without the two blanks typed,
                  // unlike the finance names further down, which are expected with theirs.
                  QVERIFY(endereco::gravaCidade(t.ctx, {"Curitiba  ", "PR", QString::fromUtf8("Paraná"), "080.000-000"})
                              .feito());
              },
              "Curitiba",
              // The address block and the district register trim what comes back.
              [](TestContext &t) { return endereco::buscaCidade(t.ctx, t.ctx.st.NomeCidade.trimmed()); },
              "municipio", "Curitiba"};
    l << Caso{"PesquisaBairro",
              [](TestContext &t) {
                  // A district is sought by city and name together, so both parts are typed with
                  // blanks after them.
                  QVERIFY(endereco::gravaBairro(t.ctx, {"Curitiba  ", "Centro  ", "PR", "080.010-000"}).feito());
                  // The city is set for the lookup to list by. acha uses the literal "Curitiba"
                  // for it, so only the district's name depends on what comes back.
                  t.ctx.st.NomeCidade = "Curitiba";
              },
              "Centro",
              [](TestContext &t) { return endereco::buscaBairro(t.ctx, "Curitiba", t.ctx.st.NomeBairro.trimmed()); },
              "Descricao", "Centro"};
    // ---- registers of a code and a description
    l << simples("PesquisaDepartamento", pessoal::departamentos(), "003", "Recepção", &AppState::CodDepartamento);
    l << simples("PesquisaAutorizador", pessoal::autorizadores(), "004", "Gerente Geral", &AppState::CodAutorizador);
    l << simples("PesquisaHistorico", contabil::historicos(), "005", "Pagamento De Luz", &AppState::CodHistorico);
    l << simples("PesquisaTipoDocumento", contabil::tiposDocumento(), "006", "Boleto", &AppState::CodTipoDocumento);
    l << simples("PesquisaBanco", bancos::bancos(), "237", "Banco Do Povo", &AppState::CodBanco);
    {
        // The line, the seek and the expected code come from simples(); only the storing step is
        // replaced, since this register must also be given the abbreviation.
        Caso c = simples("PesquisaEmpresa", empresas::empresas(), "008", "Matriz", &AppState::CodEmpresa);
        // The company lookup lists the trade name.
        c.prepara = [](TestContext &t) {
            QVERIFY(empresas::empresas().grava(t.ctx, "008", "Academia Matriz  ", Row{{"abreviacao", "Matriz  "}}).feito());
        };
        l << c;
    }
    // The place lookup hands the name back, and its callers seek the name.
    l << Caso{"PesquisaLocal",
              [](TestContext &t) { QVERIFY(cheques::locais().grava(t.ctx, "009", "Cofre Central  ").feito()); },
              "Cofre Central",
              [](TestContext &t) { return cheques::locais().buscaDescricao(t.ctx, t.ctx.st.CodLocal.trimmed()); },
              "codigo", "009"};
    // ---- catalogues
    l << catalogo("PesquisaAparelho", "Aparelho") << catalogo("PesquisaObjetivo", "Objetivo")
      << catalogo("PesquisaClassificacao", "Classificacao") << catalogo("PesquisaPlano", "Plano")
      << catalogo("PesquisaCategoria", "Categoria") << catalogo("PesquisaMedidaCorporal", "MedidaCorporal")
      << catalogo("PesquisaCargo", "Cargo");
    // ---- timetables, instructors, users
    l << Caso{"PesquisaHorario",
              [](TestContext &t) {
                  // Stored without a register, so the code is written in full as "000012" and only
                  // the name ends in blanks.
                  QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000012"}, {"Nome", "Manhã  "}}).ok());
              },
              QString::fromUtf8("Manhã"),
              [](TestContext &t) { return busca(t.ctx, "Horario", "Horario1", {t.ctx.st.CodHorario}); },
              "Codigo", "000012"};
    l << Caso{"PesquisaInstrutor",
              [](TestContext &t) {
                  QVERIFY(t.db().table("Instrutor").insert(Row{{"Codigo", "0013"}, {"Nome", "Ana Lima  "}}).ok());
              },
              "Ana Lima",
              [](TestContext &t) { return busca(t.ctx, "Instrutor", "Instrutor1", {t.ctx.st.CodInstrutor}); },
              "Codigo", "0013"};
    l << Caso{"PesquisaUsuario",
              [](TestContext &t) {
                  // grava() answers with the reason for a refusal, so success is the value
                  // Nenhuma. The name is the key sought, so the record is recognised by another
                  // field, the level "2".
                  QCOMPARE(CadastroUsuarios(t.ctx).grava("Zeca  ", "2", "abc", "abc"), CadastroUsuarios::Recusa::Nenhuma);
              },
              "Zeca",
              [](TestContext &t) { return busca(t.ctx, "Usuario", "Usuario1", {t.ctx.st.UsuarioSelecionado}); },
              "Nivel", "2"};
    // ---- banks: the agency, account and cheque numbers and the documents are typed
    l << Caso{"PesquisaAgencia",
              [](TestContext &t) {
                  // Both the agency number and its name end in blanks. The number must still be
                  // found by the trimmed "1234", while the name is expected back with its blanks.
                  bancos::Agencia a;
                  a.codigo = kBanco;
                  a.agencia = kAgencia + "  ";
                  a.nome = "Centro  ";
                  QVERIFY(bancos::gravaAgencia(t.ctx, a).feito());
                  t.ctx.st.CodBanco = kBanco;
              },
              "Centro",
              // The agency register trims what comes back.
              [](TestContext &t) { return bancos::buscaAgencia(t.ctx, kBanco, t.ctx.st.CodAgencia.trimmed()); },
              "nome", "Centro  "};
    l << Caso{"PesquisaConta",
              [](TestContext &t) {
                  // Stored from "55 " and sought as "55": the case holds only if the blank typed
                  // after the number does not get in the way of the seek.
                  conta(t, kConta + " ");
                  porConta(t);
              },
              "Academia Forma",
              // The bank statement trims what comes back.
              [](TestContext &t) { return contas::buscaConta(t.ctx, kBanco, kAgencia, t.ctx.st.CodConta.trimmed()); },
              "correntista", "Academia Forma  "};
    // porConta() is not called here: bank, agency and account are all read back from the state
    // once the line has been chosen.
    l << Caso{"PesquisaContaCorrente", [](TestContext &t) { conta(t, kConta + "  ", true); }, "Academia Forma",
              // Its callers take the three keys trimmed.
              [](TestContext &t) {
                  const AppState &st = t.ctx.st;
                  return contas::buscaConta(t.ctx, semEspacos(st.CodBanco), semEspacos(st.CodAgencia),
                                            semEspacos(st.CodConta));
              },
              "correntista", "Academia Forma  "};
    l << Caso{"PesquisaChequeRecebido",
              [](TestContext &t) {
                  cheques::Cheque c;
                  c.codigo = kBanco;
                  c.agencia = kAgencia;
                  c.conta = kConta;
                  // The number ends in one blank, and acha passes what comes back untrimmed, so
                  // the lookup itself must hand back a number that finds the record.
                  c.cheque = "123 ";
                  c.correntista = "Zeca Emitente  ";
                  c.processamento = c.vencimento = QDate(2024, 3, 5);
                  // Amounts are given in cents: 10000 is 100.00.
                  c.valor = Money::fromCents(10000);
                  QVERIFY(cheques::grava(t.ctx, c).feito());
                  porConta(t);
              },
              "123",
              [](TestContext &t) { return cheques::buscaCheque(t.ctx, kBanco, kAgencia, kConta, t.ctx.st.NumCheque); },
              "correntista", "Zeca Emitente  "};
    l << Caso{"PesquisaCheque",
              [](TestContext &t) {
                  emissao::Cheque c;
                  c.banco = kBanco;
                  c.agencia = kAgencia;
                  c.conta = kConta;
                  // Unlike the received cheque, this number is trimmed before the seek, so blanks
                  // handed back by the lookup do no harm here.
                  c.cheque = "100  ";
                  c.vencimento = c.processamento = QDate(2024, 3, 5);
                  c.valor = Money::fromCents(5000);
                  c.tipogrupo = "D";
                  c.nominal = "Fornecedor De Luz  ";
                  QVERIFY(emissao::gravaCheque(t.ctx, c, emissao::Modo::Pagar, false, {}).gravado());
                  porConta(t);
              },
              "100",
              // The cheque screen trims what comes back.
              [](TestContext &t) {
                  return emissao::buscaCheque(t.db(), {kBanco, kAgencia, kConta, t.ctx.st.NumCheque.trimmed()});
              },
              "Nominal", "Fornecedor De Luz  "};
    // Both lookups answer in the same state variable, so one case serves for the two and only the
    // form opened differs.
    for (const char *pesquisa : {"PesquisaDocumento", "PesquisaDocumentoG"})
        l << Caso{pesquisa,
                  [](TestContext &t) {
                      // The inner function is called on the spot: it fills an account with its
                      // three keys only, and linhaNova() turns that into the row to insert.
                      insere(t, "ContaCorrente", contas::linhaNova([] {
                                 contas::Conta c;
                                 c.codigo = kBanco;
                                 c.agencia = kAgencia;
                                 c.conta = kConta;
                                 return c;
                             }(), contas::Variante::Principal));
                      insere(t, "Historico", Row{{"codigo", "005"}, {"descricao", "DEPOSITO"}, {"tipo", "C"}});
                      // The entry starts as the texts of a screen, such as "10,00" with a decimal
                      // comma, and entradaDaTela() turns them into typed values.
                      lancamentos::Tela tela;
                      tela.banco = kBanco;
                      tela.agencia = kAgencia;
                      tela.conta = kConta;
                      tela.historico = "005";
                      tela.deschistorico = "DEPOSITO";
                      tela.documento = "77  ";
                      tela.data = "05/03/2024";
                      tela.processamento = "05/03/2024";
                      tela.valor = "10,00";
                      tela.observacao = "Depósito Do Dia  ";
                      auto e = lancamentos::entradaDaTela(tela);
                      // The result can be empty when the texts are not accepted, so it is checked
                      // before the lines below use it.
                      QVERIFY(e);
                      e->conciliacao = "N"; // as the entry screen saves one
                      QVERIFY(BankLedger(t.db(), t.ctx.clk()).post(*e).done());
                      porConta(t);
                      // The history code has two uses: it is in the state when the lookup opens,
                      // and acha reads it back as the fourth part of the key.
                      t.ctx.st.CodHistorico = "005";
                  },
                  "77",
                  // The entry screen trims the document that comes back.
                  [](TestContext &t) {
                      // The index takes five parts in this order: "237", "1234", "55", "005" and
                      // the document "77", trimmed of the two blanks it was typed with.
                      return t.db().table("LancContaCorrente")
                          .seek("Lancamento2",
                                {kBanco, kAgencia, kConta, t.ctx.st.CodHistorico, semEspacos(t.ctx.st.CodDocumento)});
                  },
                  "observacao", QString::fromUtf8("Depósito Do Dia  ")};
    // ---- receipts, payables, notes, the chart of accounts, suppliers
    l << Caso{"PesquisaNomes",
              [](TestContext &t) { insere(t, "Aluno", Row{{"Codigo", "000021"}, {"Nome", "Zeca Pagador  "}}); },
              "Zeca Pagador",
              [](TestContext &t) {
                  // This seek returns a type of its own, so its answer is repacked as a Busca: the
                  // status goes over as it is, a payer not found leaves the record empty, and a
                  // missing name becomes "", which fails the comparison.
                  auto r = recibos::preenchePagador(t.db(), t.ctx.st.CodCliente);
                  Busca b{std::nullopt, r.status};
                  if (r.value)
                      b.value = Row{{"nome", r.value->nome.value_or(QString())}};
                  return b;
              },
              "nome", "Zeca Pagador  "};
    l << Caso{"PesquisaRecibo",
              [](TestContext &t) {
                  // The receipt's code is both the text of the line to choose and the key handed
                  // back; the name, with its blanks, identifies the record found.
                  insere(t, "Recibo", Row{{"codigo", "00031"}, {"nome", "Zeca  "}, {"data", QDate(2024, 3, 5)}});
              },
              "00031",
              [](TestContext &t) { return busca(t.ctx, "Recibo", "recibo1", {t.ctx.st.CodRecibo}); },
              "nome", "Zeca  "};
    for (const char *pesquisa : {"PesquisaDocumentoCP", "PesquisaDocumentoCPF"})
        l << Caso{pesquisa,
                  [](TestContext &t) {
                      // The supplier is stored first because the payable below refers to it by
                      // "00012", the same code then put in the state for the lookup.
                      insere(t, "Fornecedores", Row{{"codigo", "00012"}, {"fornecedor", "Luz E Força  "},
                                                    {"fantasia", "Luz  "}});
                      // The line is chosen by the control number "00041", while the record is
                      // recognised by its document, "NF 9  ".
                      insere(t, "ContaPagar", Row{{"Controle", "00041"}, {"Documento", "NF 9  "}, {"Fornecedor", "00012"},
                                                  {"DescFornecedor", "Luz E Força  "}, {"Data", QDate(2024, 3, 5)},
                                                  {"Valor", Money::fromCents(9900)}, {"Baixado", "N"}});
                      t.ctx.st.CodFornecedor = "00012";
                  },
                  "00041",
                  [](TestContext &t) { return busca(t.ctx, "ContaPagar", "ContaPagar1", {t.ctx.st.CodDocumento}); },
                  "Documento", "NF 9  "};
    l << Caso{"PesquisaNotaM",
              [](TestContext &t) {
                  // The note belongs to client "000021", the code set in the state just below;
                  // with another code there, the lookup would be opened for a different client.
                  insere(t, "Nota", Row{{"Codigo", "000051"}, {"Cliente", "000021"}, {"Vencimento", QDate(2024, 3, 5)},
                                        {"Valor", Money::fromCents(1000)}, {"Baixado", "N"}});
                  t.ctx.st.CodCliente = "000021";
              },
              "000051",
              [](TestContext &t) { return busca(t.ctx, "Nota", "Nota1", {t.ctx.st.NotaSelecionada}); },
              "Cliente", "000021"};
    l << Caso{"PesquisaPlanoConta",
              [](TestContext &t) {
                  insere(t, "PlanoConta", Row{{"Codigo", "0101"}, {"Descricao", "Receitas  "}, {"Tipo", "C"},
                                              {"Nivel", 1}});
              },
              "Receitas",
              [](TestContext &t) { return contabil::buscaConta(t.db(), t.ctx.st.CodPlanoConta); },
              "Descricao", "Receitas  "};
    l << Caso{"PesquisaFornecedor",
              [](TestContext &t) {
                  // The line is chosen by the supplier's name and the record checked by its trade
                  // name, so the two steps do not lean on the same field.
                  insere(t, "Fornecedores", Row{{"codigo", "00012"}, {"fornecedor", "Luz E Força  "}, {"fantasia", "Luz  "}});
              },
              QString::fromUtf8("Luz E Força"),
              [](TestContext &t) { return busca(t.ctx, "Fornecedores", "fornecedor1", {t.ctx.st.CodFornecedor}); },
              "fantasia", "Luz  "};
    // ---- members: the member, a programme, a measurement and a test of a member
    l << Caso{"PesquisaAluno",
              [](TestContext &t) { insere(t, "Aluno", Row{{"Codigo", "000021"}, {"Nome", "Zeca Aluno  "}}); },
              "Zeca Aluno",
              [](TestContext &t) { return busca(t.ctx, "Aluno", "Aluno1", {t.ctx.st.CodAluno}); },
              "Nome", "Zeca Aluno  "};
    l << Caso{"PesquisaPrograma",
              [](TestContext &t) {
                  // The member's code and the programme's differ, "000021" and "000061", so
                  // handing back the wrong one of the two would not find this record.
                  insere(t, "Programa", Row{{"Codigo", "000061"}, {"Aluno", "000021"}, {"Sequencia", "A"},
                                            {"Observacao", "Treino Leve  "}});
                  t.ctx.st.CodAluno = "000021";
              },
              "Treino Leve",
              [](TestContext &t) { return busca(t.ctx, "Programa", "Programa1", {t.ctx.st.CodPrograma}); },
              "Observacao", "Treino Leve  "};
    // The lambdas copy the names and the member pointer, because the tuples are gone once the loop
    // ends; the string literals the names point to last for the whole run.
    for (const auto &[pesquisa, tabela, indice, variavel] :
         {std::tuple{"PesquisaAntropometria", "Antropometria", "Antropometria1", &AppState::DataAntropometria},
          std::tuple{"PesquisaTCM", "TCM", "TCM1", &AppState::DataTCM}})
        l << Caso{pesquisa,
                  [tabela](TestContext &t) {
                      insere(t, tabela, Row{{"Aluno", "000021"}, {"Data", QDate(2024, 3, 5)}, {"Instrutor", "0013"}});
                      t.ctx.st.CodAluno = "000021";
                  },
                  "05/03/2024",
                  [tabela, indice, variavel](TestContext &t) {
                      // The lookup hands the date back as text, while the key needs a date:
                      // "05/03/2024" is read as 5 March 2024. Text in another format would give an
                      // invalid date.
                      return busca(t.ctx, tabela, indice,
                                   {"000021", QDate::fromString(t.ctx.st.*variavel, "dd/MM/yyyy")});
                  },
                  "Instrutor", "0013"};
    return l;
}

// The list of a lookup (the pattern's list, or a plain list widget): its viewport
// and the rectangle of the first line that holds `texto`, empty when none does.
QPair<QWidget *, QRect> linhaDe(QWidget *w, const QString &texto)
{
    if (auto *l = w->findChild<ListaLinhas *>()) {
        // Called before the count is read, so that lines it adds are searched too.
        l->completa();
        for (int i = 0; i < l->count(); ++i)
            if (l->linha(i).contains(texto))
                return {l->viewport(), l->retanguloDaLinha(i)};
        // A list without the line gives its viewport and an empty rectangle; no list at all gives
        // a null pointer. The test can so report the two failures apart.
        return {l->viewport(), QRect()};
    }
    if (auto *l = w->findChild<QListWidget *>()) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().contains(texto))
                return {l->viewport(), l->visualItemRect(l->item(i))};
        return {l->viewport(), QRect()};
    }
    return {nullptr, QRect()};
}

} // namespace

class TstDevolucaoPesquisas : public QObject {
    Q_OBJECT
private slots:
    void linhaEscolhidaAchaORegistro_data();
    void linhaEscolhidaAchaORegistro();
    void todasAsPesquisas();
};

void TstDevolucaoPesquisas::linhaEscolhidaAchaORegistro_data()
{
    // Only the index goes into the table, since a Caso holds functions and is not a type that Qt's
    // test data can store without being registered.
    QTest::addColumn<int>("caso");
    const QList<Caso> l = casos();
    for (int i = 0; i < l.size(); ++i)
        QTest::newRow(l[i].pesquisa) << i;
}

void TstDevolucaoPesquisas::linhaEscolhidaAchaORegistro()
{
    QFETCH(int, caso);
    const Caso c = casos().at(caso);
    TestContext t;
    c.prepara(t);
    // A QVERIFY that fails inside prepara leaves only that function, so the failure is looked for
    // here before a lookup is opened over a record that was not stored.
    if (QTest::currentTestFailed())
        return;
    auto w = abreForm<FormBase>(t, QString::fromLatin1(c.pesquisa));
    QVERIFY(w);
    // Forms that are not a LookupDialog skip the wait. For the others it is bounded: at most 1000
    // passes of up to 10 ms, so a list that never fills fails the check below and does not hang
    // the test.
    if (auto *d = qobject_cast<LookupDialog *>(w.get())) {
        // A list filled after the window came up: the events run until it is full.
        for (int i = 0; i < 1000 && !d->preenchido(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QVERIFY(d->preenchido());
    }
    const auto [vista, linha] = linhaDe(w.get(), c.linha);
    QVERIFY(vista);
    QVERIFY2(!linha.isEmpty(), qPrintable(c.linha));
    const QPoint p = linha.center();
    // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not to
    // the list around it. The single click lands on the line first, as a user's would, and the
    // double click then chooses it.
    QTest::mouseClick(vista, Qt::LeftButton, {}, p);
    QTest::mouseDClick(vista, Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    // A closed window shows that the double click was taken as a choice. w still holds the form,
    // so it can be asked after closing.
    QVERIFY(!w->isVisible());
    const Busca r = c.acha(t);
    // Three checks in order keep the causes apart: the read failed, the key matched nothing, or it
    // matched a different record.
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    QVERIFY2(r.value.has_value(), "the key handed back finds nothing");
    QCOMPARE(r.value->text(c.campo), c.valor);
}

void TstDevolucaoPesquisas::todasAsPesquisas()
{
    // Every lookup of the program is in the table, but the two open-notes lookups,
    // which hand back no key: a flag that a choice was made, and nothing.
    QStringList feitas{"pesquisanota", "pesquisanotaselecionada"};
    // Names are put in lower case because the registry's names are compared in that form, both for
    // the "pesquisa" prefix and for the match.
    for (const Caso &c : casos())
        feitas << QString::fromLatin1(c.pesquisa).toLower();
    QStringList faltam;
    for (const QString &nome : FormRegistry::instance().names())
        if (nome.startsWith("pesquisa") && !feitas.contains(nome))
            faltam << nome;
    // A lookup registered without a case in casos() fails here, and the message lists the names
    // that lack one.
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(", ")));
}

// The line after this one includes the generated meta-object code, needed because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TstDevolucaoPesquisas)
#include "tst_devolucaopesquisas.moc"
