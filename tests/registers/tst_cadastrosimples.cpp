// The registers of a key and a description (states, departments, payment
// authorisers, entry descriptions, document types), driven as a user would across all of them: boxes and captions, the
// modes of the buttons, save, alter and delete with their refusals and hand-back,
// the empty-field warnings, Enter on a description, the register's lookup, rights,
// a locked record and tables that do not open. The generated-code box runs over the
// registers that generate their codes. What one register alone does is in its own test.
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "registers/pessoal/PessoalRegras.h"
#include "finance/contabil/ContabilRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A further box a record needs beyond key and description, with the label that
// shows what its code names (the authoriser's job title).
struct Extra {
    QString caixa, rotulo;
    QString digitado, codigo, nome; // typed, as the box shows it, as the label shows it
    QString vazio;                  // the warning when the box is empty at a save
    QString vazioAltera;            // at an alteration, when it is worded otherwise
};

// The register's lookup dialog and what it lists.
struct Lista {
    QString nome;                             // object name of the list
    QSize tamanho = {4830, 4215};             // client area, twips
    int largura = 0;                          // of the list, twips (0: not checked)
    QList<QPair<QString, QString>> registros; // key, description
    QStringList linhas, chaves;               // the lines in order and the key each hands back
};

// A save: the keys stored before, the key typed, shown and stored, the next proposal.
struct Gravacao {
    QStringList guardadas;
    QString digitada, mostrada, gravada, propostaDepois;
};

// One register as these tests see it. Keys are given as typed and as shown. What
// a member starts with is what most registers have (a three-digit code the register
// generates under "codigo", a description box of thirty letters); a register
// names only what it does otherwise.
struct Registro {
    QString form, titulo;
    QSize tamanho = {5415, 2655}; // client area, twips
    QString tabela, indiceChave, campoChave = "codigo", campoDescricao = "descricao";
    int tamanhoChave = 3, tamanhoDescricao = 30;
    QString caixaChave = "TxtCodigo", caixaDescricao = "TxtDescricao";
    QString textoRotuloChave = "Código.....:", rotuloDescricao = "LblDescricao",
            textoRotuloDescricao = "Descrição..:";
    QString AppState::*devolucao = nullptr;
    bool gerado = false;               // the register generates its codes (three digits)
    bool limpaDevolucao = false;       // its own lookup clears the hand-back once read
    bool novoComDescricaoNova = false; // Enter on a description not stored: new mode
    bool gravaNaCaixa = false;         // a generated code stored as the box shows it
    bool saiComoDigitado = false;      // the key box left by Tab is sought as typed
    bool devolveAlteracaoNova = true;  // an alteration of the description hands the code back
    // Where Enter on a stored description, and on a new one, sends the focus.
    QString focoDescricaoGuardada = "CmdAlterar", focoDescricaoNova = "CmdGravar";
    QStringList digitadas = {"1", "2"}, chaves = {"001", "002"}, descricoes; // two records
    QString livreDigitada = "9", livre = "009";                                // a key never stored
    // Numbered at the save after the codes 001 and 003, whatever the box showed.
    Gravacao gravacao = {{"001", "003"}, "2", "002", "004", "005"};
    // The empty-field warnings of a save and (when worded otherwise) of an alteration.
    QString chaveVazia, descricaoVazia, chaveVaziaAltera = {}, descricaoVaziaAltera = {};
    QString outraChave, precisaChave;
    QString alteraIlegal = "OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo e tentar fazer modificações "
                           "ou exclusão no mesmo registro.";
    QString dicaPesquisa;
    QString pesquisa;
    Lista lista;
    Extra extra = {};
    Row extras = {};                       // stored with every record put in place
    QList<QPair<QString, Row>> apoio = {}; // rows of other tables put in place first
    bool buscaAoSair = true;               // leaving the key box by Tab seeks the key
    bool bipeAlteraOutraChave = true;      // the alteration's refusal of another key's description beeps
    // Where the lookup opened by Enter in the empty description leaves the focus
    // when it finds a record (empty: the description box).
    QString focoPesquisaDescricao = {};

    QString chaveVaziaAoAlterar() const { return chaveVaziaAltera.isEmpty() ? chaveVazia : chaveVaziaAltera; }
    QString descricaoVaziaAoAlterar() const
    {
        return descricaoVaziaAltera.isEmpty() ? descricaoVazia : descricaoVaziaAltera;
    }
};

const QList<Registro> &registros()
{
    static const QList<Registro> r{
        Registro{
            .form = "FrmEstado",
            .titulo = "Cadastro de Estados",
            .tabela = "Estado",
            .indiceChave = "Estado1",
            .campoChave = "uf",
            .tamanhoChave = 2,
            .caixaChave = "TxtSigla",
            .textoRotuloChave = "Sigla......:",
            .devolucao = &AppState::SiglaEstado,
            .limpaDevolucao = true,
            .digitadas = {"sp", "rj"},
            .chaves = {"SP", "RJ"},
            .descricoes = {"São Paulo", "Rio De Janeiro"},
            .livreDigitada = "xx",
            .livre = "XX",
            .gravacao = {{"SP"}, "mg", "MG", "MG", ""},
            .chaveVazia = "O campo da sigla do estado não deve ficar vazio.",
            .descricaoVazia = "O campo de descrição da sigla não deve ficar vazio.",
            .descricaoVaziaAltera = "O campo de descricao da sigla banco não deve ficar vazio.",
            .outraChave = "Atenção!!! Você esta tentando gravar o nome de um estado já cadastrado no sistema com "
                          "outra sigla. VERIFIQUE!!!",
            .precisaChave = "Atenção!!! Você deve preencher a sigla do estado de um registro novo.",
            .alteraIlegal = "OPERAÇÃO ILEGAL. Você não pode apagar ou modificar a sigla e tentar fazer modificações "
                            "ou exclusão no mesmo registro.",
            .dicaPesquisa = "Abre uma janela de consulta de estados cadastrados.",
            .pesquisa = "PesquisaEstado",
            .lista = {.nome = "CmbEstado",
                      .registros = {{"SP", "São Paulo"},
                                    {"RJ", "Rio De Janeiro"},
                                    {"MT", "Um Nome De Estado Com Mais De Trinta Letras"}},
                      .linhas = {"Rio De Janeiro                 - RJ", "São Paulo                      - SP",
                                 "Um Nome De Estado Com Mais De  - MT"},
                      .chaves = {"RJ", "SP", "MT"}},
            // A city of a state: a delete does not consult it.
            .apoio = {{"Cidade", Row{{"municipio", "Niterói"}, {"estado", "RJ"}}}},
        },
        Registro{
            .form = "FrmDepartamento",
            .titulo = "Cadastro de Departamentos",
            .tabela = "Departamento",
            .indiceChave = "Departamento1",
            .tamanhoDescricao = 25,
            .devolucao = &AppState::CodDepartamento,
            .gerado = true,
            .descricoes = {"Vendas", "Compras"},
            .chaveVazia = "O campo do código do departamento não deve ficar vazio.",
            .descricaoVazia = "O campo de descricao do departamento não deve ficar vazio.",
            .chaveVaziaAltera = "O campo do código do Depart não deve ficar vazio.",
            .descricaoVaziaAltera = "O campo de descrição do Depart não deve ficar vazio.",
            .outraChave = "Atenção!!! Você esta tentando gravar o nome de um departamento já cadastrado no sistema "
                          "com outro código. VERIFIQUE!!!",
            .precisaChave = "Atenção!!! Você deve preencher o codigo do departamento de um registro novo.",
            .dicaPesquisa = "Abre uma janela de consulta de departamentos cadastrados.",
            .pesquisa = "PesquisaDepartamento",
            .lista = {.nome = "CmbDepart",
                      .registros = {{"001", "Vendas"}, {"002", "Compras"}, {"010", "Um Departamento De Nome Longo"}},
                      .linhas = {"Compras                   - 002", "Um Departamento De Nome L - 010",
                                 "Vendas                    - 001"},
                      .chaves = {"002", "010", "001"}},
        },
        Registro{
            .form = "FrmAutorizadores",
            .titulo = "Cadastro de Autorizadores",
            .tamanho = {5775, 3075},
            .tabela = "Autorizacao",
            .indiceChave = "Autorizacao1",
            .campoDescricao = "nome",
            .caixaDescricao = "TxtNome",
            .textoRotuloChave = "Código..:",
            .rotuloDescricao = "label2",
            .textoRotuloDescricao = "Nome....:",
            .devolucao = &AppState::CodAutorizador,
            .gerado = true,
            .novoComDescricaoNova = true,
            .focoDescricaoGuardada = "TxtCodCargo",
            .focoDescricaoNova = "TxtCodCargo",
            .descricoes = {"Ana", "Bruno"},
            .chaveVazia = "O campo do código do autorizador não deve ficar vazio.",
            .descricaoVazia = "O campo de nome do autorizador não deve ficar vazio.",
            .outraChave = "Atenção!!! Você esta tentando gravar o nome de um autorizador já cadastrado no sistema "
                          "com outro código. VERIFIQUE!!!",
            .precisaChave = "Atenção!!! Você deve preencher o codigo do autorizador de um registro novo.",
            .dicaPesquisa = "Abre uma janela de consulta de autorizadores cadastrados.",
            .pesquisa = "PesquisaAutorizador",
            .lista = {.nome = "CmbAutoriza",
                      .largura = 4695,
                      .registros = {{"002", "Bruno"}, {"001", "Um Nome De Autorizador Bem Comprido"}, {"010", "Ana"}},
                      .linhas = {"Ana                            - 010", "Bruno                          - 002",
                                 "Um Nome De Autorizador Bem Com - 001"},
                      .chaves = {"010", "002", "001"}},
            .extra = {"TxtCodCargo", "LblDescricao", "1", "001", "Gerente",
                      "O campo de codigo do cargo não deve ficar vazio.", ""},
            .extras = Row{{"codcargo", "001"}, {"desccargo", "Gerente"}},
            .apoio = {{"Cargo", Row{{"Codigo", "001"}, {"Descricao", "Gerente"}}}},
        },
        Registro{
            .form = "FrmHistorico",
            .titulo = "Cadastro de Históricos",
            .tamanho = {5415, 3075},
            .tabela = "Historico",
            .indiceChave = "historico1",
            .textoRotuloChave = "Código....:",
            .textoRotuloDescricao = "Descrição.:",
            .devolucao = &AppState::CodHistorico,
            .gerado = true,
            .gravaNaCaixa = true,
            .focoDescricaoGuardada = "TxtTipo",
            .focoDescricaoNova = "TxtTipo",
            .descricoes = {"Deposito", "Saque"},
            // A free code below the proposal is stored as typed.
            .gravacao = {{"001", "003"}, "2", "002", "002", "004"},
            .chaveVazia = "O campo do código do historico não deve ficar vazio.",
            .descricaoVazia = "O campo de descricao do historico não deve ficar vazio.",
            .descricaoVaziaAltera = "O campo de descrição do historico não deve ficar vazio.",
            .outraChave = "Atenção!!! Você esta tentando gravar o nome de um historico já cadastrado no sistema "
                          "com outro código. VERIFIQUE!!!",
            .precisaChave = "Atenção!!! Você deve preencher o codigo do historico de um registro novo.",
            .dicaPesquisa = "Abre uma janela de consulta de historicos cadastrados.",
            .pesquisa = "PesquisaHistorico",
            .lista = {.nome = "CmbHistorico",
                      .registros = {{"012", "Tarifa Do Banco X"},
                                    {"001", "Deposito"},
                                    {"002", "Um Historico Com Mais De Trinta Letras"}},
                      .linhas = {"Deposito                       - 001", "Tarifa Do Banco X              - 012",
                                 "Um Historico Com Mais De Trint - 002"},
                      .chaves = {"001", "012", "002"}},
            .extra = {"TxtTipo", "", "c", "C", "", "O campo de tipo de historico não deve ficar vazio.",
                      "O campo de tipo do historico não deve ficar vazio."},
            .extras = Row{{"tipo", "C"}},
        },
        Registro{
            .form = "FrmTipoDocumento",
            .titulo = "Cadastro de Tipos de Documentos",
            .tabela = "TipoDocumento",
            .indiceChave = "TipoDocumento1",
            .devolucao = &AppState::CodTipoDocumento,
            .gerado = true,
            .saiComoDigitado = true,
            .devolveAlteracaoNova = false,
            .descricoes = {"Boleto", "Duplicata"},
            .chaveVazia = "O campo do código do tipo do documento não deve ficar vazio.",
            .descricaoVazia = "O campo de descricao do tipo de documento não deve ficar vazio.",
            .descricaoVaziaAltera = "O campo de descrição do tipo do documento não deve ficar vazio.",
            .outraChave = "Atenção!!! Você esta tentando gravar o nome de um documento já cadastrado no sistema "
                          "com outro código. VERIFIQUE!!!",
            .precisaChave = "Atenção!!! Você deve preencher o codigo do tipo de documento de um registro novo.",
            .dicaPesquisa = "Abre uma janela de consulta de tipo de documentos cadastrados.",
            .pesquisa = "PesquisaTipoDocumento",
            .lista = {.nome = "CmbTipoDoc",
                      .registros = {{"012", "Nota Fiscal Serie"},
                                    {"001", "Boleto"},
                                    {"002", "Um Documento Com Mais De Trinta Letras"}},
                      .linhas = {"Boleto                         - 001", "Nota Fiscal Serie              - 012",
                                 "Um Documento Com Mais De Trint - 002"},
                      .chaves = {"001", "012", "002"}},
        },
        Registro{
            .form = "FrmBanco",
            .titulo = "Cadastro de Bancos",
            .tamanho = {5415, 3075},
            .tabela = "Banco",
            .indiceChave = "Banco1",
            .campoDescricao = "nome",
            .caixaDescricao = "TxtBanco",
            .textoRotuloDescricao = "Banco......:",
            .devolucao = &AppState::CodBanco,
            .novoComDescricaoNova = true,
            .focoDescricaoGuardada = "TxtAbreviacao",
            .focoDescricaoNova = "TxtAbreviacao",
            .descricoes = {"Banco Do Brasil", "Bradesco"},
            // A typed number is stored zero-filled.
            .gravacao = {{"001"}, "7", "007", "007", ""},
            .chaveVazia = "O campo do código do banco não deve ficar vazio.",
            .descricaoVazia = "O campo de nome do banco não deve ficar vazio.",
            .outraChave = "Atenção!!! Você esta tentando gravar o nome de um banco já cadastrado no sistema com "
                          "outro código. VERIFIQUE!!!",
            .precisaChave = "", // a name not stored starts a new record
            .dicaPesquisa = "Abre uma janela de consulta de bancos cadastrados.",
            .pesquisa = "PesquisaBanco",
            .lista = {.nome = "CmbBanco",
                      .registros = {{"123", "Banco Teste"},
                                    {"001", "Banco Do Brasil"},
                                    {"237", "Um Banco De Nome Muito Mais Longo"}},
                      .linhas = {"Banco Do Brasil                - 001", "Banco Teste                    - 123",
                                 "Um Banco De Nome Muito Mais Lo - 237"},
                      .chaves = {"001", "123", "237"}},
            .extra = {"TxtAbreviacao", "", "bb", "BB", "", "O campo de abreviação do banco não deve ficar vazio.", ""},
            .extras = Row{{"abreviacao", "BB"}},
            // An agency of a bank: a delete does not consult it.
            .apoio = {{"agencia", Row{{"codigo", "002"}, {"agencia", "0001"}, {"nome", "Centro"}}}},
            .buscaAoSair = false,
            .bipeAlteraOutraChave = false,
            .focoPesquisaDescricao = "TxtAbreviacao",
        },
    };
    return r;
}

const Registro &registro(const QString &form)
{
    for (const Registro &r : registros())
        if (r.form == form)
            return r;
    qFatal("no register %s", qPrintable(form));
}

void todos()
{
    QTest::addColumn<QString>("form");
    for (const Registro &r : registros())
        QTest::newRow(qPrintable(r.form)) << r.form;
}

void gerados()
{
    QTest::addColumn<QString>("form");
    for (const Registro &r : registros())
        if (r.gerado)
            QTest::newRow(qPrintable(r.form)) << r.form;
}

// The code the key box proposes when the last code stored is n - 1 (none for a typed key).
QString proposta(const Registro &r, int n)
{
    return r.gerado ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : QString();
}

// A context with the rows of other tables the register needs.
struct Contexto : TestContext {
    explicit Contexto(const Registro &r)
    {
        for (const auto &[tabela, row] : r.apoio)
            QVERIFY(db().table(tabela).insert(row).ok());
    }
};

void poe(TestContext &t, const Registro &r, const QString &chave, const QString &descricao)
{
    Row row = r.extras;
    row.set(r.campoChave, chave);
    row.set(r.campoDescricao, descricao);
    QVERIFY(t.db().table(r.tabela).insert(row).ok());
}

// The two records of the register (keys k0 and k1).
void poeOsDois(TestContext &t, const Registro &r)
{
    for (int i = 0; i < 2; ++i)
        poe(t, r, r.chaves[i], r.descricoes[i]);
}

QString descricaoDe(TestContext &t, const Registro &r, const QString &chave)
{
    auto row = t.db().table(r.tabela).seek(r.indiceChave, {chave});
    return row.value ? row.value->text(r.campoDescricao) : QStringLiteral("<nenhum>");
}

int quantos(TestContext &t, const QString &tabela)
{
    return t.db().table(tabela).count().value;
}

struct Tela {
    Tela(TestContext &t, const Registro &reg) : r(reg), form(abreForm<RegisterFormA>(t, reg.form))
    {
        if (!form)
            return;
        chave = form->chave();
        descricao = form->descricao();
        if (!r.extra.caixa.isEmpty()) {
            extra = caixa(form.get(), qPrintable(r.extra.caixa));
            if (!r.extra.rotulo.isEmpty())
                rotuloExtra = rotulo(form.get(), qPrintable(r.extra.rotulo));
        }
    }
    QWidget *filho(const QString &nome) const { return form->findChild<QWidget *>(nome); }
    // Types a key into the key box, replacing what it shows.
    void poeChave(const QString &digitado)
    {
        foca(chave);
        chave->selectAll();
        QTest::keyClicks(chave, digitado);
    }
    // Types a key and confirms it with Enter.
    void achaChave(const QString &digitado)
    {
        poeChave(digitado);
        enter(chave);
    }
    // Fills what a save needs beyond key and description, confirmed with Enter.
    void completa()
    {
        if (!extra)
            return;
        foca(extra);
        extra->selectAll();
        QTest::keyClicks(extra, r.extra.digitado);
        enter(extra);
    }
    // The further box and its label show the stored record's (or nothing).
    void confereExtra(bool vazio)
    {
        if (!extra)
            return;
        QCOMPARE(extra->text(), vazio ? QString() : r.extra.codigo);
        if (rotuloExtra)
            QCOMPARE(rotuloExtra->text(), vazio ? QString() : r.extra.nome);
    }
    const Registro &r;
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *chave = nullptr, *descricao = nullptr, *extra = nullptr;
    QLabel *rotuloExtra = nullptr;
};

#define REGISTRO                                                                                                       \
    QFETCH(QString, form);                                                                                             \
    const Registro &r = registro(form);                                                                                \
    Contexto t(r);                                                                                                     \
    if (QTest::currentTestFailed())                                                                                    \
        return;                                                                                                        \
    QString &devolucao = t.ctx.st.*r.devolucao;                                                                        \
    Q_UNUSED(devolucao)

} // namespace

class TstCadastroSimples : public QObject {
    Q_OBJECT
private slots:
    void formaECampos_data() { todos(); }
    void formaECampos();
    void gravaEDevolve_data() { todos(); }
    void gravaEDevolve();
    void desfechoIncertoDevolveOCodigo_data();
    void desfechoIncertoDevolveOCodigo();
    void outroRegistroDepoisDoCorte_data();
    void outroRegistroDepoisDoCorte();
    void alteracaoOuExclusaoDepoisDoCorte_data();
    void alteracaoOuExclusaoDepoisDoCorte();
    void modosDosBotoes_data() { todos(); }
    void modosDosBotoes();
    void gravaRecusaDescricaoDeOutraChave_data() { todos(); }
    void gravaRecusaDescricaoDeOutraChave();
    void camposVazios_data();
    void camposVazios();
    void altera_data() { todos(); }
    void altera();
    void exclui_data() { todos(); }
    void exclui();
    void pesquisaDevolveAChave_data() { todos(); }
    void pesquisaDevolveAChave();
    void enterNaDescricao_data() { todos(); }
    void enterNaDescricao();
    void direitosRecusados_data() { todos(); }
    void direitosRecusados();
    void alteracaoBloqueadaNaoGrava_data() { todos(); }
    void alteracaoBloqueadaNaoGrava();
    void tabelaQueNaoAbreFechaOFormulario_data() { todos(); }
    void tabelaQueNaoAbreFechaOFormulario();
    void botaoFechaSoComMouse_data() { todos(); }
    void botaoFechaSoComMouse();
    void listaDaPesquisa_data() { todos(); }
    void listaDaPesquisa();

    // Registers that generate their codes.
    void caixaDoCodigo_data() { gerados(); }
    void caixaDoCodigo();
    void codigosEsgotadosNaoDevolvemCodigo_data() { gerados(); }
    void codigosEsgotadosNaoDevolvemCodigo();

    // The rules under every save.
    void registroApagadoNoMeioDaEdicao();
    void falhaDeGravacaoPerguntaOuAvisa();
};

void TstCadastroSimples::formaECampos()
{
    REGISTRO;
    Tela tela(t, r);
    QVERIFY(tela.form);
    RegisterForm *f = tela.form.get();
    QCOMPARE(f->windowTitle(), r.titulo);
    QCOMPARE(f->size(), QSize(FormBase::tw(r.tamanho.width()), FormBase::tw(r.tamanho.height())));
    QCOMPARE(tela.chave->objectName(), r.caixaChave);
    QCOMPARE(tela.descricao->objectName(), r.caixaDescricao);
    QCOMPARE(limiteDigitacao(tela.chave), r.tamanhoChave);
    QCOMPARE(limiteDigitacao(tela.descricao), r.tamanhoDescricao);
    QCOMPARE(tela.descricao->width(), FormBase::tw(3375));
    QCOMPARE(rotulo(f, "LblUf")->text(), r.textoRotuloChave);
    QCOMPARE(rotulo(f, qPrintable(r.rotuloDescricao))->text(), r.textoRotuloDescricao);
    QCOMPARE(tela.form->CmdPesquisa, botao(f, "CmdPesquisa"));
    QCOMPARE(tela.form->CmdPesquisa->size(), tela.chave->size());
    QCOMPARE(f->CmdGravar->size(), QSize(FormBase::tw(855), FormBase::tw(855)));
    QCOMPARE(f->CmdGravar->text(), QString("&Grava"));
    QCOMPARE(f->CmdFechar->text(), QString("Fecha"));
    // The key box has the focus; a register that generates its codes proposes the first.
    QVERIFY(tela.chave->hasFocus());
    QCOMPARE(tela.chave->text(), proposta(r, 1));
    QCOMPARE(botoes(f), QString("0000"));
    // From elsewhere first: a move to where the pointer already is (the button of the
    // form before, of the same size) is no move at all.
    QTest::mouseMove(f, QPoint(1, 1));
    QTest::mouseMove(tela.form->CmdPesquisa);
    QCOMPARE(tela.form->mensagem()->text(), r.dicaPesquisa);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCadastroSimples::gravaEDevolve()
{
    REGISTRO;
    for (const QString &k : r.gravacao.guardadas)
        poe(t, r, k, "Registro " + k);
    Tela tela(t, r);
    QVERIFY(tela.form);
    // A key not stored with Enter: new mode, on to the description. A register that
    // generates its codes keeps a free code typed below its proposal.
    tela.achaChave(r.gravacao.digitada);
    QCOMPARE(tela.chave->text(), r.gravacao.mostrada);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.descricao->hasFocus());
    digita(tela.descricao, "minas gerais");
    QCOMPARE(tela.descricao->text(), QString("Minas Gerais"));
    tela.completa();
    clica(tela.form->CmdGravar);
    // Stored under the key shown, or under a fresh code whatever the box showed.
    QCOMPARE(descricaoDe(t, r, r.gravacao.gravada), QString("Minas Gerais"));
    if (r.gravacao.mostrada != r.gravacao.gravada)
        QCOMPARE(descricaoDe(t, r, r.gravacao.mostrada), QString("<nenhum>"));
    QCOMPARE(devolucao, r.gravacao.gravada);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(tela.chave->hasFocus());
    QCOMPARE(tela.chave->text(), r.gravacao.propostaDepois); // the box proposes the next one
    QCOMPARE(tela.descricao->text(), QString());
    tela.confereExtra(true);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCadastroSimples::desfechoIncertoDevolveOCodigo_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("feita"); // the COMMIT reached the server (its answer was dropped)
    // Not a register whose save first reads the further box's table: while the server
    // is out of reach, its save says that it cannot read it, before anything else.
    for (const Registro &r : registros())
        for (const bool feita : {true, false})
            if (r.extra.caixa.isEmpty())
                QTest::addRow("%s, %s", qPrintable(r.form), feita ? "committed, answer dropped" : "cut before the server")
                    << r.form << feita;
}

// The save of gravaEDevolve with its COMMIT cut and the server out of reach for a
// while: one record however often Grava is pressed, nothing handed back meanwhile.
// Once the server answers, the form goes on as after a save, whether that save is
// found stored or stored then: the key stored under handed back (a register that
// numbers at the save hands back the fresh code that save took, not the one shown),
// the screen cleared with the next code proposed.
void TstCadastroSimples::desfechoIncertoDevolveOCodigo()
{
    REGISTRO;
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    for (const QString &k : r.gravacao.guardadas)
        poe(t, r, k, "Registro " + k);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t, r);
    QVERIFY(tela.form);
    tela.achaChave(r.gravacao.digitada);
    digita(tela.descricao, "minas gerais");
    tela.completa();
    devolucao = "xyz";
    const int antes = direta->table(r.tabela).count().value;
    gravaCortadaNoCommit(
        t, relay, feita, [&] { clica(tela.form->CmdGravar); },
        [&] { return direta->table(r.tabela).count().value - antes; },
        [&] {
            QCOMPARE(tela.chave->text(), r.gravacao.mostrada);
            QCOMPARE(tela.descricao->text(), QString("Minas Gerais"));
            QCOMPARE(devolucao, QString("xyz"));
        },
        nomeDoRegistro(r.textoRotuloChave, r.gravacao.mostrada, "Minas Gerais"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(descricaoDe(t, r, r.gravacao.gravada), QString("Minas Gerais"));
    QCOMPARE(devolucao, r.gravacao.gravada);
    QVERIFY(tela.chave->hasFocus());
    QCOMPARE(tela.chave->text(), r.gravacao.propostaDepois);
    QCOMPARE(tela.descricao->text(), QString());
}

void TstCadastroSimples::outroRegistroDepoisDoCorte_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("feita"); // the COMMIT reached the server (its answer was dropped)
    QTest::addColumn<int>("depois"); // how the clerk goes on once it answers (Depois)
    // The entry descriptions, and a register of a typed key.
    for (const char *form : {"FrmHistorico", "FrmDepartamento"})
        for (const auto &m : kModosDoCorte)
            for (const bool feita : {true, false})
                QTest::addRow("%s, %s; %s", form, nomeDoCorte(feita), m.nome)
                    << QString::fromLatin1(form) << feita << int(m.depois);
}

// A record saved with its COMMIT cut, Grava pressed again while the server is out of
// reach; once it answers, the same record is saved again, or another one is typed
// (after Limpa, or over the first one's screen) and saved: the user is told what
// became of the first one, naming its key and description, and the second one is
// stored. The first is stored once (or not at all).
void TstCadastroSimples::outroRegistroDepoisDoCorte()
{
    REGISTRO;
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t, r);
    QVERIFY(tela.form);
    // The descriptions this test typed that are stored, in alphabetical order.
    const auto linhas = [&] {
        auto lidas = direta->select(QStringLiteral("SELECT %1 FROM %2").arg(r.campoDescricao, r.tabela), {});
        QStringList n;
        for (const Row &l : std::as_const(lidas.value))
            if (const QString d = l.text(r.campoDescricao); d == "Aluguel" || d == "Energia")
                n << d;
        n.sort();
        return n;
    };
    const auto poeRegistro = [&](const QString &digitada, const QString &descricao) {
        tela.achaChave(digitada);
        foca(tela.descricao);
        tela.descricao->selectAll();
        digita(tela.descricao, descricao);
        tela.completa();
    };
    poeRegistro(r.digitadas[0], "Aluguel");
    const QString chaveA = tela.chave->text();
    corteEOutroRegistro(t, relay, feita, Depois(depois),
                        {.digitaA = [] {}, // typed above: its key names it
                         .digitaB = [&] { poeRegistro(r.digitadas[1], "Energia"); },
                         .grava = [&] { clica(tela.form->CmdGravar); },
                         .limpa = [&] { clica(tela.form->CmdLimpar); },
                         .linhas = linhas,
                         .nomeA = nomeDoRegistro(r.textoRotuloChave, chaveA, "Aluguel"),
                         .soA = {"Aluguel"},
                         .soB = {"Energia"},
                         .ambos = {"Aluguel", "Energia"},
                         .exato = true});
}

void TstCadastroSimples::alteracaoOuExclusaoDepoisDoCorte_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("exclui"); // Exclui, or Altera with a new description
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    for (const char *form : {"FrmHistorico", "FrmDepartamento"})
        for (const bool exclui : {false, true})
            for (const auto &m : kModosDoCorte)
                for (const bool feita : {true, false})
                    QTest::addRow("%s, %s, %s; %s", form, exclui ? "deletion" : "alteration", nomeDoCorte(feita), m.nome)
                        << QString::fromLatin1(form) << exclui << feita << int(m.depois);
}

// A stored record altered (or deleted) with its COMMIT cut: the record stays on
// screen. Once the server answers, Altera (Exclui) again says it was done or does it;
// Limpa, or the other stored record brought up, says what became of the first,
// naming it, and the second is altered (deleted) as usual: each once, or the first
// not at all.
void TstCadastroSimples::alteracaoOuExclusaoDepoisDoCorte()
{
    REGISTRO;
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    poeOsDois(t, r);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t, r);
    QVERIFY(tela.form);
    const QString novas[] = {"Aluguel", "Energia"};
    const auto traz = [&](int i) {
        tela.achaChave(r.digitadas[i]);
        QCOMPARE(tela.chave->text(), r.chaves[i]);
        if (!exclui) {
            foca(tela.descricao);
            tela.descricao->selectAll();
            digita(tela.descricao, novas[i]);
        }
    };
    // The records altered (their new description) or deleted (their key gone).
    const auto linhas = [&] {
        QStringList n;
        for (int i = 0; i < 2; ++i) {
            auto row = direta->table(r.tabela).seek(r.indiceChave, {r.chaves[i]});
            if (!row.ok())
                return QStringList{row.status.text()};
            if (exclui ? !row.value : (row.value && row.value->text(r.campoDescricao) == novas[i]))
                n << r.chaves[i];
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
                         .nomeA = nomeDoRegistro(r.textoRotuloChave, r.chaves[0], exclui ? r.descricoes[0] : novas[0]),
                         .soA = {r.chaves[0]},
                         .soB = {r.chaves[1]},
                         .ambos = {r.chaves[0], r.chaves[1]},
                         .tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao});
}

void TstCadastroSimples::modosDosBotoes()
{
    REGISTRO;
    poeOsDois(t, r);
    Tela tela(t, r);
    QVERIFY(tela.form);
    RegisterForm *f = tela.form.get();

    // Leaving the key box on a stored key: existing mode (where leaving seeks it;
    // elsewhere nothing changes, and Enter finds it).
    tela.poeChave(r.saiComoDigitado ? r.chaves[0] : r.digitadas[0]);
    foca(tela.descricao);
    if (!r.buscaAoSair) {
        QCOMPARE(tela.chave->text(), r.digitadas[0]);
        QCOMPARE(tela.descricao->text(), QString());
        QCOMPARE(botoes(f), QString("0000"));
        tela.achaChave(r.digitadas[0]);
    }
    QCOMPARE(tela.chave->text(), r.chaves[0]);
    QCOMPARE(tela.descricao->text(), r.descricoes[0]);
    tela.confereExtra(false);
    QCOMPARE(botoes(f), QString("0111"));

    // A click into the key box clears the screen.
    clicaNaCaixa(tela.chave);
    QCOMPARE(tela.chave->text(), QString());
    QCOMPARE(tela.descricao->text(), QString());
    tela.confereExtra(true);
    QCOMPARE(botoes(f), QString("0000"));

    // Clear switches itself off too.
    tela.achaChave(r.digitadas[0]);
    QCOMPARE(botoes(f), QString("0111"));
    clica(f->CmdLimpar);
    QCOMPARE(botoes(f), QString("0000"));
    QCOMPARE(tela.descricao->text(), QString());
    QVERIFY(tela.chave->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCadastroSimples::gravaRecusaDescricaoDeOutraChave()
{
    REGISTRO;
    poe(t, r, r.chaves[0], r.descricoes[0]);
    Tela tela(t, r);
    QVERIFY(tela.form);
    tela.achaChave(r.livreDigitada);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    // The description of another key, whatever its letter case.
    tela.descricao->setText(r.descricoes[0].toUpper());
    tela.completa();
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), r.outraChave);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(quantos(t, r.tabela), 1);
    QCOMPARE(descricaoDe(t, r, r.livre), QString("<nenhum>"));
    QCOMPARE(devolucao, QString());
    QCOMPARE(tela.chave->text(), proposta(r, 2));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstCadastroSimples::camposVazios_data()
{
    // The buttons may be off in these states; they are switched on to reach the checks.
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("grava");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("foco");
    for (const Registro &r : registros()) {
        const QString k = r.chaves[0], d = r.descricoes[0], x = r.extra.codigo;
        for (bool grava : {true, false}) {
            const char *botao = grava ? "grava" : "altera";
            QTest::addRow("%s %s sem chave", qPrintable(r.form), botao)
                << r.form << grava << QString() << d << x << (grava ? r.chaveVazia : r.chaveVaziaAoAlterar())
                << r.caixaChave;
            QTest::addRow("%s %s sem descrição", qPrintable(r.form), botao)
                << r.form << grava << k << QString() << x << (grava ? r.descricaoVazia : r.descricaoVaziaAoAlterar())
                << r.caixaDescricao;
            if (!r.extra.caixa.isEmpty())
                QTest::addRow("%s %s sem %s", qPrintable(r.form), botao, qPrintable(r.extra.caixa))
                    << r.form << grava << k << d << QString()
                    << (grava || r.extra.vazioAltera.isEmpty() ? r.extra.vazio : r.extra.vazioAltera) << r.extra.caixa;
        }
    }
}

void TstCadastroSimples::camposVazios()
{
    QFETCH(bool, grava);
    QFETCH(QString, chave);
    QFETCH(QString, descricao);
    QFETCH(QString, extra);
    QFETCH(QString, texto);
    QFETCH(QString, foco);
    REGISTRO;
    Tela tela(t, r);
    QVERIFY(tela.form);
    tela.descricao->setText(descricao);
    tela.chave->setText(chave);
    if (tela.extra)
        tela.extra->setText(extra);
    confereCampoVazio(t, tela.form.get(), grava, texto, qPrintable(foco));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela.chave->text(), chave); // nothing cleared
    QCOMPARE(tela.descricao->text(), descricao);
    QCOMPARE(quantos(t, r.tabela), 0);
}

void TstCadastroSimples::altera()
{
    REGISTRO;
    poeOsDois(t, r);
    Tela tela(t, r);
    QVERIFY(tela.form);
    // A new description under k0.
    tela.achaChave(r.digitadas[0]);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    tela.descricao->selectAll();
    digita(tela.descricao, "sampa");
    clica(tela.form->CmdAlterar);
    QCOMPARE(descricaoDe(t, r, r.chaves[0]), QString("Sampa"));
    QCOMPARE(devolucao, r.devolveAlteracaoNova ? r.chaves[0] : QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(tela.chave->text(), proposta(r, 3));
    QVERIFY(t.msgs->shown.isEmpty());

    // The description of another record: refused (with a beep where the register
    // gives one), nothing changes.
    devolucao.clear();
    tela.achaChave(r.digitadas[0]);
    tela.descricao->selectAll();
    digita(tela.descricao, r.descricoes[1].toLower());
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), r.outraChave);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, r.bipeAlteraOutraChave ? 1 : 0);
    QCOMPARE(descricaoDe(t, r, r.chaves[0]), QString("Sampa"));
    QCOMPARE(devolucao, QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // The key changed to one not stored and a new description, altered before
    // leaving the box: neither is found, nothing is written.
    tela.achaChave(r.digitadas[0]);
    tela.descricao->selectAll();
    digita(tela.descricao, "outro");
    tela.chave->setFocus();
    tela.chave->selectAll();
    QTest::keyClicks(tela.chave, r.livreDigitada);
    t.msgs->answer(Resp::Ok);
    tela.form->CmdAlterar->click(); // Alt+A: the focus stays in the key box
    QCOMPARE(t.msgs->lastText(), r.alteraIlegal);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(descricaoDe(t, r, r.chaves[0]), QString("Sampa"));
    QCOMPARE(descricaoDe(t, r, r.livre), QString("<nenhum>"));
    QCOMPARE(quantos(t, r.tabela), 2);
    QCOMPARE(devolucao, QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstCadastroSimples::exclui()
{
    REGISTRO;
    poeOsDois(t, r);
    Tela tela(t, r);
    QVERIFY(tela.form);
    QCOMPARE(tela.chave->text(), proposta(r, 3));
    // No: nothing deleted, the screen cleared.
    tela.achaChave(r.digitadas[1]);
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(descricaoDe(t, r, r.chaves[1]), r.descricoes[1]);
    QCOMPARE(tela.chave->text(), proposta(r, 3));
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    // Yes: deleted; the other tables are not consulted, the hand-back untouched.
    devolucao = "antes";
    tela.achaChave(r.digitadas[1]);
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QCOMPARE(descricaoDe(t, r, r.chaves[1]), QString("<nenhum>"));
    QCOMPARE(descricaoDe(t, r, r.chaves[0]), r.descricoes[0]);
    for (const auto &[tabela, row] : r.apoio)
        QCOMPARE(quantos(t, tabela), 1);
    QCOMPARE(devolucao, QString("antes"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    // The next code is computed again after the delete.
    QCOMPARE(tela.chave->text(), proposta(r, 2));
    if (r.gerado)
        QCOMPARE(tela.form->CodigoNovo(), 2);
}

void TstCadastroSimples::pesquisaDevolveAChave()
{
    REGISTRO;
    poeOsDois(t, r);
    Tela tela(t, r);
    QVERIFY(tela.form);
    QString antes = "x";
    t.nav->onOpen[r.pesquisa] = [&] {
        antes = devolucao;
        devolucao = r.chaves[1];
        return 1;
    };
    // Enter in the empty description opens the lookup, the hand-back emptied first.
    devolucao = "velha";
    enter(tela.chave);
    enter(tela.descricao);
    QCOMPARE(t.nav->opened, QStringList{r.pesquisa});
    QCOMPARE(antes, QString());
    QCOMPARE(tela.chave->text(), r.chaves[1]);
    QCOMPARE(tela.descricao->text(), r.descricoes[1]);
    tela.confereExtra(false);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(tela.form->focusWidget(), r.focoPesquisaDescricao.isEmpty() ? static_cast<QWidget *>(tela.descricao)
                                                                        : tela.filho(r.focoPesquisaDescricao));
    // Emptied once read, or kept for the register's own caller.
    QCOMPARE(devolucao, r.limpaDevolucao ? QString() : r.chaves[1]);

    // The button does the same.
    antes = "x";
    clica(tela.form->CmdPesquisa);
    QCOMPARE(t.nav->opened.size(), 2);
    QCOMPARE(antes, QString());
    QCOMPARE(tela.chave->text(), r.chaves[1]);
    QCOMPARE(tela.descricao->text(), r.descricoes[1]);
    tela.confereExtra(false);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.descricao->hasFocus());

    // The button, nothing chosen: empty mode, focus to the key box (which proposes).
    t.nav->onOpen[r.pesquisa] = [] { return 0; };
    clica(tela.form->CmdPesquisa);
    QVERIFY(tela.chave->hasFocus());
    QCOMPARE(tela.chave->text(), proposta(r, 3));
    QCOMPARE(tela.descricao->text(), QString());
    tela.confereExtra(true);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(devolucao, QString());

    // Enter in the empty description, nothing chosen: the same.
    enter(tela.chave);
    enter(tela.descricao);
    QCOMPARE(t.nav->opened.size(), 4);
    QVERIFY(tela.chave->hasFocus());
    QCOMPARE(tela.chave->text(), proposta(r, 3));
    QCOMPARE(devolucao, QString());

    // A key handed back that is not stored stays alone, in empty mode.
    t.nav->onOpen[r.pesquisa] = [&] {
        devolucao = r.livre;
        return 1;
    };
    clica(tela.form->CmdPesquisa);
    QCOMPARE(tela.chave->text(), r.livre);
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCadastroSimples::enterNaDescricao()
{
    REGISTRO;
    poe(t, r, r.chaves[0], r.descricoes[0]);
    Tela tela(t, r);
    QVERIFY(tela.form);
    // Enter in the key box with no key typed moves on.
    enter(tela.chave);
    QVERIFY(tela.descricao->hasFocus());
    // A stored description, whatever its letter case, brings its key and record.
    digita(tela.descricao, r.descricoes[0].toLower());
    enter(tela.descricao);
    QCOMPARE(tela.chave->text(), r.chaves[0]);
    tela.confereExtra(false);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(QApplication::focusWidget(), tela.filho(r.focoDescricaoGuardada));

    // A changed description with Enter: new mode only where a new name is a new record.
    foca(tela.descricao);
    tela.descricao->selectAll();
    digita(tela.descricao, "outro nome");
    enter(tela.descricao);
    QCOMPARE(botoes(tela.form.get()), QString(r.novoComDescricaoNova ? "1001" : "0111"));

    // A description not stored with the key box empty: the message, the boxes emptied
    // (a register without that message starts a new record, the key asked for at the save).
    clica(tela.form->CmdLimpar);
    foca(tela.descricao);
    tela.chave->clear();
    QTest::keyClicks(tela.descricao, "Bahia");
    if (r.precisaChave.isEmpty()) {
        enter(tela.descricao);
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(tela.descricao->text(), QString("Bahia"));
        QCOMPARE(botoes(tela.form.get()), QString("1001"));
        QCOMPARE(QApplication::focusWidget(), tela.filho(r.focoDescricaoNova));
        clica(tela.form->CmdLimpar);
    } else {
        t.msgs->answer(Resp::Ok);
        enter(tela.descricao);
        QCOMPARE(t.msgs->lastText(), r.precisaChave);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->beeps, 0);
        QCOMPARE(tela.descricao->text(), QString());
        tela.confereExtra(true);
        QVERIFY(tela.chave->hasFocus());
    }

    // A description not stored with a new key: new mode, on to what follows.
    tela.achaChave(r.livreDigitada);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QTest::keyClicks(tela.descricao, "Bahia");
    enter(tela.descricao);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(QApplication::focusWidget(), tela.filho(r.focoDescricaoNova));
}

void TstCadastroSimples::direitosRecusados()
{
    REGISTRO;
    Tela tela(t, r);
    QVERIFY(tela.form);
    t.ctx.st.PermiteGravar = "N";
    tela.achaChave(r.livreDigitada);
    QTest::keyClicks(tela.descricao, "Bahia");
    tela.completa();
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."));
    QCOMPARE(quantos(t, r.tabela), 0);
    QCOMPARE(tela.chave->text(), proposta(r, 1));
    QCOMPARE(tela.descricao->text(), QString());
}

void TstCadastroSimples::alteracaoBloqueadaNaoGrava()
{
    REGISTRO;
    poe(t, r, r.chaves[0], r.descricoes[0]);
    Tela tela(t, r);
    QVERIFY(tela.form);
    tela.achaChave(r.digitadas[0]);
    tela.descricao->selectAll();
    QTest::keyClicks(tela.descricao, "Outro");

    // Another workstation holds the record.
    auto outro = Database::open(t.dbSpec);
    QVERIFY(outro.ok());
    Database &ws2 = *outro.value;
    QVERIFY(ws2.begin().ok());
    const QString prende = ws2.isSQLite()
        ? QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 = ?").arg(r.tabela, r.campoDescricao, r.campoChave)
        : QStringLiteral("SELECT RegId FROM %1 WHERE %2 = ? FOR UPDATE").arg(r.tabela, r.campoChave);
    QVERIFY(ws2.isSQLite() ? ws2.exec(prende, {r.chaves[0]}).ok() : ws2.select(prende, {r.chaves[0]}).ok());

    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este registro está bloqueado por outro usuário, tente executar "
                                         "esta operação novamente."));
    QCOMPARE(devolucao, QString());
    // What was typed stays on the screen.
    QCOMPARE(tela.chave->text(), r.chaves[0]);
    QCOMPARE(tela.descricao->text(), QString("Outro"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QCOMPARE(t.db().transactionDepth(), 0);
    QVERIFY(ws2.rollback().ok());
    QCOMPARE(descricaoDe(t, r, r.chaves[0]), r.descricoes[0]);
    // Once the lock is gone the alteration goes through.
    clica(tela.form->CmdAlterar);
    QCOMPARE(descricaoDe(t, r, r.chaves[0]), QString("Outro"));
    QCOMPARE(devolucao, r.devolveAlteracaoNova ? r.chaves[0] : QString());
}

void TstCadastroSimples::tabelaQueNaoAbreFechaOFormulario()
{
    REGISTRO;
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE " + r.tabela));
    respostas(t, {Resp::Ok, Resp::Ok, Resp::Ok, Resp::Ok});
    const FormFactory *f = FormRegistry::instance().find(r.form);
    QVERIFY(f);
    std::unique_ptr<RegisterForm> w(qobject_cast<RegisterForm *>((*f)(t.ctx, nullptr)));
    QVERIFY(w);
    QVERIFY(!w->carregou());
    // Three attempts, each with the engine's message, then the closing message.
    QCOMPARE(t.msgs->shown.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.msgs->shown[i].text, textoErro(DbCode::TableMissing));
    QVERIFY(t.msgs->shown[3].text.startsWith("Atenção!!! Não foi possível abrir alguma tabela"));
    w->show();
    QCoreApplication::processEvents();
    QVERIFY(!w->isVisible());
}

void TstCadastroSimples::botaoFechaSoComMouse()
{
    REGISTRO;
    Tela tela(t, r);
    QVERIFY(tela.form);
    foca(tela.form->CmdFechar);
    QTest::keyClick(tela.form->CmdFechar, Qt::Key_Space);
    QVERIFY(tela.form->isVisible());
    QCOMPARE(tela.form->mensagem()->text(), QString("Por favor clique com o mouse ou Pressione <Esc>."));
    QTest::mouseMove(tela.form.get(), QPoint(1, 1));
    QTest::mouseMove(tela.form->CmdPesquisa);
    QCOMPARE(tela.form->mensagem()->text(), r.dicaPesquisa);
    QTest::mouseClick(tela.form->CmdFechar, Qt::LeftButton);
    QVERIFY(!tela.form->isVisible());
}

void TstCadastroSimples::listaDaPesquisa()
{
    REGISTRO;
    for (const auto &[k, d] : r.lista.registros)
        poe(t, r, k, d);
    auto d = abreForm<LookupDialog>(t, r.pesquisa);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QCOMPARE(d->size(), QSize(FormBase::tw(r.lista.tamanho.width()), FormBase::tw(r.lista.tamanho.height())));
    QCOMPARE(d->lista()->objectName(), r.lista.nome);
    if (r.lista.largura)
        QCOMPARE(d->lista()->width(), FormBase::tw(r.lista.largura));
    ListaLinhas *l = d->lista()->lista();
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->linha(i);
    QCOMPARE(linhas, r.lista.linhas);
    // A line selected hands its key back at once.
    for (int i = 0; i < l->count(); ++i) {
        d->lista()->setCurrentIndex(i);
        QCOMPARE(devolucao, r.lista.chaves[i]);
    }
    // Esc closes and keeps what was selected.
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(devolucao, r.lista.chaves.last());
    // So does Enter.
    auto d2 = abreForm<LookupDialog>(t, r.pesquisa);
    QVERIFY(d2);
    d2->lista()->setCurrentIndex(0);
    enter(d2->lista()->edicao());
    QVERIFY(!d2->isVisible());
    QCOMPARE(devolucao, r.lista.chaves.first());
}

void TstCadastroSimples::caixaDoCodigo()
{
    REGISTRO;
    poe(t, r, "001", "Vendas");
    poe(t, r, "003", "Compras");
    Tela tela(t, r);
    QVERIFY(tela.form);
    RegisterFormA *f = tela.form.get();
    QCOMPARE(tela.chave->text(), QString("004"));
    QCOMPARE(f->CodigoNovo(), 4);

    // A text that is no number empties the box.
    tela.chave->selectAll();
    QTest::keyClicks(tela.chave, "a");
    QCOMPARE(tela.chave->text(), QString());
    // Enter in the empty box: the proposal, new mode, on to the description.
    enter(tela.chave);
    QCOMPARE(tela.chave->text(), QString("004"));
    QCOMPARE(botoes(f), QString("1001"));
    QVERIFY(tela.descricao->hasFocus());

    // Entering the box again proposes afresh and empties the rest.
    digita(tela.descricao, "abc");
    foca(tela.chave);
    QCOMPARE(tela.chave->text(), QString("004"));
    QCOMPARE(tela.descricao->text(), QString());
    tela.confereExtra(true);
    QCOMPARE(botoes(f), QString("0000"));

    // A stored code with Enter: shown, existing mode.
    tela.chave->selectAll();
    QTest::keyClicks(tela.chave, "3");
    enter(tela.chave);
    QCOMPARE(tela.chave->text(), QString("003"));
    QCOMPARE(tela.descricao->text(), QString("Compras"));
    QCOMPARE(botoes(f), QString("0111"));

    // A free code below the proposal: new mode, the description kept.
    tela.achaChave("2");
    QCOMPARE(tela.chave->text(), QString("002"));
    QCOMPARE(botoes(f), QString("1001"));

    // Leaving with a code above the proposal brings the proposal back.
    tela.poeChave("50");
    foca(tela.descricao);
    QCOMPARE(tela.chave->text(), QString("004"));
    QCOMPARE(botoes(f), QString("1001"));
    // Leaving with a stored code shows it (typed whole where the box is left as typed:
    // "1" is above "004" as text, and brings the proposal back).
    if (r.saiComoDigitado) {
        tela.poeChave("1");
        foca(tela.descricao);
        QCOMPARE(tela.chave->text(), QString("004"));
        QCOMPARE(botoes(f), QString("1001"));
    }
    tela.poeChave(r.saiComoDigitado ? "001" : "1");
    foca(tela.descricao);
    QCOMPARE(tela.chave->text(), QString("001"));
    QCOMPARE(tela.descricao->text(), QString("Vendas"));
    tela.confereExtra(false);
    QCOMPARE(botoes(f), QString("0111"));

    // A click in the box leaves the boxes empty.
    clicaNaCaixa(tela.chave);
    QCOMPARE(tela.chave->text(), QString());
    QCOMPARE(tela.descricao->text(), QString());
    tela.confereExtra(true);
    QCOMPARE(botoes(f), QString("0000"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCadastroSimples::codigosEsgotadosNaoDevolvemCodigo()
{
    REGISTRO;
    poe(t, r, "999", "Ultimo");
    Tela tela(t, r);
    QVERIFY(tela.form);
    QCOMPARE(tela.chave->text(), QString()); // nothing left to propose
    // A register that stores the code in the box is left with the empty box.
    if (!r.gravaNaCaixa)
        QTest::keyClicks(tela.chave, "5");
    enter(tela.chave);
    digita(tela.descricao, "Nova");
    tela.completa();
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY(t.msgs->lastText().contains("Todos os códigos de 001 a 999 já foram usados."));
    QCOMPARE(quantos(t, r.tabela), 1);
    QCOMPARE(devolucao, QString());
    QCOMPARE(tela.descricao->text(), QString("Nova")); // the screen keeps what was typed
}

void TstCadastroSimples::registroApagadoNoMeioDaEdicao()
{
    TestContext t;
    QVERIFY(t.db().table("Estado").insert(Row{{"uf", "SP"}, {"descricao", "São Paulo"}}).ok());
    auto r = t.db().table("Estado").seek("Estado1", {"SP"});
    QVERIFY(t.db().table("Estado").remove(r.value->regId()).ok());
    DbStatus st = editaRegistro(t.ctx, "Estado", r.value->regId(), Row{{"descricao", "X"}});
    QCOMPARE(st.code(), int(DbCode::RecordDeleted));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstCadastroSimples::falhaDeGravacaoPerguntaOuAvisa()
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

QTEST_MAIN(TstCadastroSimples)
#include "tst_cadastrosimples.moc"
