// The agency register's form: the caller's bank and the agency handed back, the
// record operations with their refusals and failures, the button states and
// messages, the bank, agency and city boxes, the type-ahead of the city, the masked
// boxes and the extra phones.
#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "finance/bancos/AgenciaRegras.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/FieldKit.h"
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poeBanco(TestContext &t, const QString &codigo, const QString &nome, const QString &abreviacao)
{
    QVERIFY(t.db().table("Banco").insert(Row{{"codigo", codigo}, {"nome", nome}, {"abreviacao", abreviacao}}).ok());
}

void poeCidade(TestContext &t, const QString &nome, const QString &uf, const QString &cep)
{
    QVERIFY(endereco::gravaCidade(t.ctx, {nome, uf, QString(), cep}).feito());
}

// Two banks and three cities.
struct Contexto : TestContext {
    Contexto()
    {
        poeBanco(*this, "001", "Banco Do Brasil", "BB");
        poeBanco(*this, "237", "Bradesco", "BRADESCO");
        poeCidade(*this, "Campinas", "SP", "013.000-000");
        poeCidade(*this, "Cabo Frio", "RJ", "___.___-___");
        poeCidade(*this, "Sant'Ana", "SP", "012.345-678");
    }
};

bancos::Agencia agencia(const QString &banco, const QString &numero, const QString &nome,
                        const QString &cidade = "Campinas")
{
    bancos::Agencia a;
    a.codigo = banco;
    a.descbanco = "BB";
    a.agencia = numero;
    a.nome = nome;
    a.endereco = "Rua Um";
    a.cidade = cidade;
    a.uf = "SP";
    a.cep = "013.000-100";
    a.telefone = "(19)3232-0000";
    a.telefone1 = "(19)3232-0001";
    a.fax = "3232-0009";
    return a;
}

void poeAgencia(TestContext &t, const bancos::Agencia &a)
{
    QVERIFY(bancos::gravaAgencia(t.ctx, a).feito());
}

// The context with agency 1234 of bank 001, "Centro", stored as well.
struct ComCentro : Contexto {
    ComCentro() { poeAgencia(*this, agencia("001", "1234", "Centro")); }
};

std::optional<Row> guardada(TestContext &t, const QString &banco, const QString &numero)
{
    return bancos::buscaAgencia(t.ctx, banco, numero).value;
}

int quantas(TestContext &t)
{
    return t.db().table("agencia").count().value;
}

// Every write into agencia (INSERT or UPDATE) fails with an error the messages do not know.
void falhaAo(TestContext &t, const char *operacao)
{
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_ag() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON agencia FOR EACH ROW EXECUTE FUNCTION falha_ag()")
                            .arg(operacao)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON agencia BEGIN SELECT RAISE(ABORT, 'disco cheio'); "
                                "END")
                            .arg(operacao)),
                 qPrintable(q.lastError().text()));
    }
}

struct Tela {
    explicit Tela(TestContext &t) : dono(abreForm<RegisterForm>(t, "FrmAgencia")) { liga(dono.get()); }
    explicit Tela(QWidget *w) { liga(w); }
    void liga(QWidget *w)
    {
        f = qobject_cast<RegisterForm *>(w);
        if (!f)
            return;
        banco = caixa(w, "TxtBanco");
        agencia = caixa(w, "TxtAgencia");
        nome = caixa(w, "TxtNome");
        endereco = caixa(w, "TxtEndereco");
        cidade = caixa(w, "Txtcidade");
        descBanco = rotulo(w, "LblDescBanco");
        estado = rotulo(w, "LblEstado");
        cep = w->findChild<MaskedEdit *>("TxtCep");
        telefone = w->findChild<MaskedEdit *>("TxtTelefone");
        fax = w->findChild<MaskedEdit *>("TxtFax");
        for (const char *n : {"TxtTelefone1", "TxtTelefone2", "TxtTelefone3"})
            extras << w->findChild<MaskedEdit *>(n);
    }
    QString estados() const { return botoes(f); }
    // A box entered, what it holds selected and replaced by what is typed.
    static void reescreve(QLineEdit *box, const QString &digitado)
    {
        foca(box);
        box->selectAll();
        QTest::keyClicks(box, digitado);
    }
    // The same, confirmed with Enter.
    static void confirma(QLineEdit *box, const QString &digitado)
    {
        reescreve(box, digitado);
        enter(box);
    }
    // A box entered and emptied with Backspace.
    static void apaga(QLineEdit *box)
    {
        foca(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    void poeBanco(const QString &digitado) { confirma(banco, digitado); }
    void poeAgencia(const QString &digitado) { confirma(agencia, digitado); }
    // Bank 001 and the agency `numero`, each by Enter.
    void naAgencia(const QString &numero)
    {
        poeBanco("1");
        poeAgencia(numero);
    }
    // What a save needs beyond bank and agency: name and city (Campinas, by Enter).
    void preenche(const QString &n = "agencia centro")
    {
        foca(nome);
        nome->selectAll();
        digita(nome, n);
        confirma(cidade, "Campinas");
    }
    std::unique_ptr<RegisterForm> dono;
    RegisterForm *f = nullptr;
    QLineEdit *banco = nullptr, *agencia = nullptr, *nome = nullptr, *endereco = nullptr, *cidade = nullptr;
    QLabel *descBanco = nullptr, *estado = nullptr;
    MaskedEdit *cep = nullptr, *telefone = nullptr, *fax = nullptr;
    QList<MaskedEdit *> extras;
};

// From here every `operacao` on agencia fails; the messages so far are forgotten, the
// form cleared and bank 001 and agency `numero` entered again.
void recomecaFalhando(TestContext &t, Tela &tela, const char *operacao, const QString &numero)
{
    falhaAo(t, operacao);
    if (QTest::currentTestFailed())
        return;
    t.msgs->clear();
    clica(tela.f->CmdLimpar);
    tela.naAgencia(numero);
}

const QString kJaCadastrada = "Atenção!!! Esta agência já foi cadastrada. VERIFIQUE!!!";
const QString kAlteraIlegal = "OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo da agência ou do banco e "
                              "tentar fazer modificações ou exclusão no mesmo registro.";
const QString kExcluiSemBanco =
    "OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer modificações ou exclusão no mesmo registro.";
const QString kExcluiNaoAchou = "OPERAÇÃO ILEGAL. Você não pode modificar o codigo do banco ou da agência e tentar "
                                "fazer modificações ou exclusão no mesmo registro.";
const QString kBancoNaoCadastrado = "Atenção!!! Este banco não está cadastro. Deseja cadastrar?";
const QString kCidadeNaoCadastrada = "Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?";

// A value not registered confirmed in a box, No answered: the question (style 36,
// with a beep), the box emptied with the focus in it, no register opened.
void confereRecusado(TestContext &t, QLineEdit *box, const QString &pergunta)
{
    QCOMPARE(t.msgs->lastText(), pergunta);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(box->text(), QString());
    QVERIFY(box->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
}

// Typed into a box that has the focus, the question answered with `resposta`, Enter.
void respondeAoConfirmar(TestContext &t, QLineEdit *box, const QString &digitado, int resposta)
{
    QTest::keyClicks(box, digitado);
    t.msgs->answer(resposta);
    enter(box);
}

// The bank lookup hands back 237; `antes` gets what CodBanco held when it opened
// (it is "velho" before).
void pesquisaDeBancosDevolve237(TestContext &t, QString &antes)
{
    antes = "x";
    t.ctx.st.CodBanco = "velho";
    t.nav->onOpen["PesquisaBanco"] = [&t, &antes] {
        antes = t.ctx.st.CodBanco;
        t.ctx.st.CodBanco = "237";
        return 1;
    };
}

} // namespace

class TstFrmAgencia : public QObject {
    Q_OBJECT
private slots:
    void carga();
    void dicas_data();
    void dicas();
    void chamadorRecebeAAgencia();
    void gravacaoRecusadaOuFalhaNaoDevolve();
    void alteracaoQueFalhaNaoDevolve();
    void estadosDosBotoes_data();
    void estadosDosBotoes();
    void camposVazios_data();
    void camposVazios();
    void exclusao_data();
    void exclusao();
    void mascarasVaziasGravadas();
    void numeroComEsemZero();
    void numeroEmOutraCaixa();
    void caixaDoBanco();
    void bancoDoChamador_data();
    void bancoDoChamador();
    void bancoCadastradoNaHora();
    void caixaDaAgencia();
    void cidade();
    void cidadeCadastradaNaHora();
    void completaCidade_data();
    void completaCidade();
    void apagarAlternaACompletacao();
    void mostrarNaoCompletaACidade();
    void guardasDeEntrada_data();
    void guardasDeEntrada();
    void telefonePulaOParenteses();
    void telefonesExtras();
    void botoesDePesquisa();
    void enterNoFaxEEsc();
    void corteNoCommit_data();
    void corteNoCommit();
    void corteNaAlteracaoEExclusao_data();
    void corteNaAlteracaoEExclusao();
};

void TstFrmAgencia::carga()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.f->windowTitle(), QString("Cadastro de Agências"));
    QCOMPARE(tela.estados(), QString("0000"));
    QVERIFY(tela.banco->hasFocus());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QCOMPARE(tela.telefone->texto(), QString("(__)____-____"));
    QCOMPARE(tela.fax->texto(), QString("(__)____-____"));
    for (MaskedEdit *m : tela.extras) {
        QVERIFY(m && !m->isVisible());
        QCOMPARE(m->texto(), QString("(__)____-____"));
    }
    QCOMPARE(limiteDigitacao(tela.banco), 3);
    QCOMPARE(limiteDigitacao(tela.agencia), 10);
    QCOMPARE(limiteDigitacao(tela.nome), 25);
    QCOMPARE(limiteDigitacao(tela.endereco), 50);
    QCOMPARE(limiteDigitacao(tela.cidade), 45);
    QCOMPARE(rotulo(tela.f, "LblUf")->text(), QString("Banco.......:"));
    QCOMPARE(rotulo(tela.f, "Label1")->text(), QString("Nome Agencia:"));
    QCOMPARE(rotulo(tela.f, "Label5")->text(), QString("UF..:"));
    QCOMPARE(tela.f->CmdGravar->text(), QString("&Grava"));
    QCOMPARE(tela.f->CmdFechar->text(), QString("Fecha"));
    // The lookup buttons after the record buttons: banks, cities, agencies.
    auto proximo = [](QWidget *w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    QCOMPARE(proximo(tela.f->CmdFechar), botao(tela.f, "CmdPesquisa"));
    QCOMPARE(proximo(botao(tela.f, "CmdPesquisa")), botao(tela.f, "CmdPesquisa2"));
    QCOMPARE(proximo(botao(tela.f, "CmdPesquisa2")), botao(tela.f, "CmdPesquisa1"));
    QCOMPARE(proximo(tela.telefone), botao(tela.f, "CmdTelefoneR"));
    QCOMPARE(proximo(botao(tela.f, "CmdTelefoneR")), static_cast<QWidget *>(tela.fax));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmAgencia::dicas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("dica");
    const QList<QPair<QString, QString>> linhas{
        {"FrmAgencia", "Tela para cadastramento de bancos."},
        {"TxtBanco", "Digite aqui o nome do banco ou Pressione <Enter> p/ consultar."},
        {"TxtAgencia", "Digite aqui a agência ou Pressione <Enter> p/ consultar."},
        {"TxtNome", "Digite aqui o nome da agência."},
        {"TxtEndereco", "Digite aqui o endereço da agência."},
        {"Txtcidade", "Digite aqui o cidade ou Pressione <Enter> p/ consultar."},
        {"LblEstado", "Sigla do estado da cidade selecionada."},
        {"TxtCep", "Digite aqui o CEP."},
        {"TxtTelefone", "Digite aqui o número de telefone da agência"},
        {"TxtFax", "Digite aqui o número do Fax"},
        {"CmdGravar", "Grava o registro contido nos campos."},
        {"CmdAlterar", "Grava a alteração feita no registro."},
        {"CmdExcluir", "Exclui o registro contido nos campos."},
        {"CmdLimpar", "Limpa os campos da tela."},
        {"CmdFechar", "Fecha a janela atual."},
        {"CmdPesquisa", "Abre uma janela de consulta de bancos cadastrados."},
        {"CmdPesquisa1", "Abre uma janela de consulta de agências cadastradas."},
        {"CmdPesquisa2", "Abre uma janela de consulta de cidades cadastradas."},
        {"CmdTelefoneR", "Clique aqui para digitar mais telefones."},
    };
    for (const auto &[c, d] : linhas)
        QTest::newRow(qPrintable(c)) << c << d;
}

void TstFrmAgencia::dicas()
{
    QFETCH(QString, controle);
    QFETCH(QString, dica);
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    QWidget *w = controle == "FrmAgencia" ? static_cast<QWidget *>(tela.f) : tela.f->findChild<QWidget *>(controle);
    QVERIFY(w);
    for (QToolButton *b : {tela.f->CmdGravar, tela.f->CmdAlterar, tela.f->CmdExcluir, tela.f->CmdLimpar})
        b->setEnabled(true);
    QTest::mouseMove(w, controle == "FrmAgencia" ? QPoint(5, 5) : w->rect().center());
    QCOMPARE(tela.f->mensagem()->text(), dica);
}

// A caller that registers an agency on the fly: it presets the bank, empties
// CodAgencia, opens the register and reads the agency back.
void TstFrmAgencia::chamadorRecebeAAgencia()
{
    Contexto t;
    poeAgencia(t, agencia("237", "0500", "Agencia Velha"));
    t.nav->ctx = &t.ctx;
    QString descAoAbrir, focoAoAbrir, focoAoVoltar;
    bool gravar = true;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != "FrmAgencia" || !abre(w))
            return -1;
        Tela tela(w);
        descAoAbrir = tela.descBanco->text();
        focoAoAbrir = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        // Entering the bank box again passes straight back to the agency box.
        foca(tela.banco);
        focoAoVoltar = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        if (gravar) {
            tela.poeAgencia("0123");
            tela.preenche();
            clica(tela.f->CmdGravar);
        } else {
            tela.poeAgencia("0500");
            foca(tela.nome);
            tela.nome->selectAll();
            digita(tela.nome, "agencia renovada");
            clica(tela.f->CmdAlterar);
        }
        return 1;
    };
    // A save.
    t.ctx.st.CodBanco = "237";
    t.ctx.st.CodAgencia.clear();
    t.ctx.nav().showModal("FrmAgencia");
    QCOMPARE(descAoAbrir, QString("BRADESCO"));
    QCOMPARE(focoAoAbrir, QString("TxtAgencia"));
    QCOMPARE(focoAoVoltar, QString("TxtAgencia"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("0123"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    auto g = guardada(t, "237", "0123");
    QVERIFY(g);
    QCOMPARE(g->text("nome"), QString("Agencia Centro"));
    QCOMPARE(g->text("descbanco"), QString("BRADESCO"));
    QCOMPARE(g->text("cidade"), QString("Campinas"));
    QCOMPARE(g->text("uf"), QString("SP"));
    QCOMPARE(g->text("cep"), QString("013.000-000"));
    // An alteration.
    gravar = false;
    t.ctx.st.CodBanco = "237";
    t.ctx.st.CodAgencia.clear();
    t.ctx.nav().showModal("FrmAgencia");
    QCOMPARE(focoAoAbrir, QString("TxtAgencia"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("0500"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(guardada(t, "237", "0500")->text("nome"), QString("Agencia Renovada"));
    QCOMPARE(quantas(t), 2);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmAgencia::gravacaoRecusadaOuFalhaNaoDevolve()
{
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    // Another workstation stored the pair after the agency box was sought: the
    // save refuses it with a beep, clears the form and hands nothing back; the
    // caller's bank stays in CodBanco.
    tela.naAgencia("999");
    QCOMPARE(tela.estados(), QString("1001"));
    tela.preenche();
    poeAgencia(t, agencia("001", "999", "Outra"));
    t.ctx.st.CodAgencia = "antes";
    t.ctx.st.CodBanco = "001";
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), kJaCadastrada);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(t.ctx.st.CodAgencia, QString("antes"));
    QCOMPARE(t.ctx.st.CodBanco, QString("001"));
    QCOMPARE(guardada(t, "001", "999")->text("nome"), QString("Outra"));
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.agencia->text(), QString());
    // The buttons off; the bank box, entered again, takes the caller's bank once more.
    QCOMPARE(tela.estados(), QString("0001"));
    QCOMPARE(tela.banco->text(), QString("001"));
    t.ctx.st.CodBanco.clear();

    // A store that fails: Yes tries again, No gives up; nothing is stored or handed
    // back and the boxes keep what was typed.
    recomecaFalhando(t, tela, "INSERT", "777");
    if (QTest::currentTestFailed())
        return;
    tela.preenche();
    respostas(t, {Resp::Yes, Resp::No});
    clica(tela.f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    for (const auto &m : t.msgs->shown) {
        QCOMPARE(m.style, 20);
        QVERIFY(m.text.startsWith("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'"));
        QVERIFY(m.text.endsWith("'\r\nDeseja tentar a gravação novamento?"));
    }
    QVERIFY(!guardada(t, "001", "777"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("antes"));
    QCOMPARE(tela.agencia->text(), QString("777"));
    QCOMPARE(tela.nome->text(), QString("Agencia Centro"));
    QCOMPARE(tela.estados(), QString("1001"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFrmAgencia::alteracaoQueFalhaNaoDevolve()
{
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    // A pair not registered: the refusal without a beep, the form cleared, nothing
    // handed back, CodBanco as it was.
    tela.naAgencia("1234");
    QCOMPARE(tela.estados(), QString("0111"));
    Tela::reescreve(tela.agencia, "4321");
    t.ctx.st.CodAgencia = "antes";
    t.ctx.st.CodBanco = "001";
    t.msgs->answer(Resp::Ok);
    tela.f->CmdAlterar->click(); // Alt+A: the focus stays in the agency box
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), kAlteraIlegal);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(t.ctx.st.CodAgencia, QString("antes"));
    QCOMPARE(t.ctx.st.CodBanco, QString("001"));
    QCOMPARE(guardada(t, "001", "1234")->text("nome"), QString("Centro"));
    QVERIFY(!guardada(t, "001", "4321"));
    QCOMPARE(tela.agencia->text(), QString());
    QCOMPARE(tela.estados(), QString("0001")); // the caller's bank taken again
    t.ctx.st.CodBanco.clear();

    // An edit that fails: said, stopped there, the form kept as typed.
    recomecaFalhando(t, tela, "UPDATE", "1234");
    if (QTest::currentTestFailed())
        return;
    foca(tela.nome);
    tela.nome->selectAll();
    digita(tela.nome, "novo nome");
    t.msgs->answer(Resp::Ok);
    clica(tela.f->CmdAlterar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QCOMPARE(guardada(t, "001", "1234")->text("nome"), QString("Centro"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("antes"));
    QCOMPARE(tela.nome->text(), QString("Novo Nome"));
    QCOMPARE(tela.estados(), QString("0111"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

// ---- button states

namespace {
using Faz = std::function<void(TestContext &, Tela &)>;

struct Passo {
    const char *nome;
    const char *agencia; // first bank 001 and this agency, each by Enter; nullptr: nothing first
    Faz faz;
    const char *botoes;
};

const Faz nada = [](TestContext &, Tela &) {};

const QList<Passo> &passos()
{
    static const QList<Passo> p{
        {"carga", nullptr, nada, "0000"},
        {"banco achado por Enter", nullptr, [](TestContext &, Tela &x) { x.poeBanco("1"); }, "0001"},
        {"banco achado ao sair", nullptr,
         [](TestContext &, Tela &x) {
             foca(x.banco);
             QTest::keyClicks(x.banco, "1");
             foca(x.agencia);
         },
         "0001"},
        {"agência nova", "9", nada, "1001"},
        {"agência existente", "1234", nada, "0111"},
        {"agência nova ao sair", nullptr,
         [](TestContext &, Tela &x) {
             x.poeBanco("1");
             foca(x.agencia);
             QTest::keyClicks(x.agencia, "9");
             foca(x.nome);
         },
         "1001"},
        {"agência esvaziada", "1234", [](TestContext &, Tela &x) { Tela::apaga(x.agencia); }, "0001"},
        {"clique na agência", "1234", [](TestContext &, Tela &x) { clicaNaCaixa(x.agencia); }, "0001"},
        {"banco esvaziado", "1234", [](TestContext &, Tela &x) { Tela::apaga(x.banco); }, "0000"},
        {"letra no banco", "1234", [](TestContext &, Tela &x) { Tela::reescreve(x.banco, "a"); }, "0000"},
        {"limpa", "1234", [](TestContext &, Tela &x) { clica(x.f->CmdLimpar); }, "0000"},
        {"pesquisa de bancos", "1234",
         [](TestContext &t, Tela &x) {
             t.nav->onOpen["PesquisaBanco"] = [&t] {
                 t.ctx.st.CodBanco = "237";
                 return 1;
             };
             clica(botao(x.f, "CmdPesquisa"));
         },
         "0000"},
        {"pesquisa de agências sem escolha", "1234",
         [](TestContext &t, Tela &x) {
             t.nav->onOpen["PesquisaAgencia"] = [] { return 0; };
             clica(botao(x.f, "CmdPesquisa1"));
         },
         "0001"},
        {"pesquisa de agências", nullptr,
         [](TestContext &t, Tela &x) {
             x.poeBanco("1");
             t.nav->onOpen["PesquisaAgencia"] = [&t] {
                 t.ctx.st.CodAgencia = " 1234 ";
                 return 1;
             };
             clica(botao(x.f, "CmdPesquisa1"));
         },
         "0111"},
        {"gravada", "9",
         [](TestContext &, Tela &x) {
             x.preenche();
             clica(x.f->CmdGravar);
         },
         "0000"},
        {"alterada", "1234", [](TestContext &, Tela &x) { clica(x.f->CmdAlterar); }, "0000"},
        {"campo vazio na gravação", "9",
         [](TestContext &t, Tela &x) {
             t.msgs->answer(Resp::Ok);
             clica(x.f->CmdGravar);
         },
         "1001"},
        {"direito recusado", "1234",
         [](TestContext &t, Tela &x) {
             t.ctx.st.PermiteExcluir = "N";
             t.msgs->answer(Resp::Ok);
             clica(x.f->CmdExcluir);
         },
         "0000"}, // the screen cleared, and with the bank box the buttons
    };
    return p;
}
} // namespace

void TstFrmAgencia::estadosDosBotoes_data()
{
    QTest::addColumn<int>("i");
    for (int i = 0; i < passos().size(); ++i)
        QTest::newRow(passos()[i].nome) << i;
}

void TstFrmAgencia::estadosDosBotoes()
{
    QFETCH(int, i);
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    const Passo &p = passos()[i];
    if (p.agencia)
        tela.naAgencia(p.agencia);
    p.faz(t, tela);
    QCOMPARE(tela.estados(), QString(p.botoes));
}

// ---- messages

void TstFrmAgencia::camposVazios_data()
{
    QTest::addColumn<bool>("grava");
    QTest::addColumn<QString>("vazio");
    QTest::addColumn<QString>("texto");
    const QList<QPair<QString, QString>> linhas{
        {"TxtBanco", "O campo de nome do banco não deve ficar vazio."},
        {"TxtAgencia", "O campo do nº da agência não deve ficar vazio."},
        {"TxtNome", "O campo do nome da agência não deve ficar vazio."},
        {"Txtcidade", "O campo refererente a cidade nome da agência não deve ficar vazio."},
    };
    for (bool grava : {true, false})
        for (const auto &[caixa, texto] : linhas)
            QTest::addRow("%s %s", grava ? "grava" : "altera", qPrintable(caixa)) << grava << caixa << texto;
}

void TstFrmAgencia::camposVazios()
{
    QFETCH(bool, grava);
    QFETCH(QString, vazio);
    QFETCH(QString, texto);
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    // Written by the program, in an order that empties nothing; then one emptied.
    tela.banco->setText("001");
    tela.agencia->setText("55");
    tela.nome->setText("Centro");
    tela.cidade->setText("Campinas");
    QSignalBlocker b(tela.f->findChild<QLineEdit *>(vazio));
    tela.f->findChild<QLineEdit *>(vazio)->clear();
    confereCampoVazio(t, tela.f, grava, texto, qPrintable(vazio));
    QCOMPARE(quantas(t), 0);
}

void TstFrmAgencia::exclusao_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<int>("restam");
    QTest::newRow("não") << "001" << "1234" << int(Resp::No) << QString() << 2;
    QTest::newRow("sem banco") << "" << "1234" << int(Resp::Yes) << kExcluiSemBanco << 2;
    QTest::newRow("agência não cadastrada") << "001" << "99" << int(Resp::Yes) << kExcluiNaoAchou << 2;
    QTest::newRow("agência vazia") << "001" << "" << int(Resp::Yes) << kExcluiNaoAchou << 2;
    QTest::newRow("excluída") << "001" << "1234" << int(Resp::Yes) << QString() << 1;
}

void TstFrmAgencia::exclusao()
{
    QFETCH(QString, banco);
    QFETCH(QString, numero);
    QFETCH(int, resposta);
    QFETCH(QString, recusa);
    QFETCH(int, restam);
    ComCentro t;
    // An account of the agency: not consulted.
    poeAgencia(t, agencia("237", "1234", "Outra"));
    Tela tela(t);
    QVERIFY(tela.f);
    tela.banco->setText(banco);
    tela.agencia->setText(numero);
    tela.nome->setText("Centro");
    t.ctx.st.CodAgencia = "antes";
    t.msgs->answer(resposta);
    if (!recusa.isEmpty())
        t.msgs->answer(Resp::Ok);
    tela.f->CmdExcluir->setEnabled(true);
    clica(tela.f->CmdExcluir);
    QCOMPARE(t.msgs->shown.first().text, QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->shown.first().style, 36);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(t.msgs->shown.size(), recusa.isEmpty() ? 1 : 2);
    if (!recusa.isEmpty()) {
        QCOMPARE(t.msgs->lastText(), recusa);
        QCOMPARE(t.msgs->lastStyle(), 16);
    }
    QCOMPARE(quantas(t), restam);
    QCOMPARE(tela.estados(), QString("0000"));
    QCOMPARE(tela.banco->text(), QString());
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QVERIFY(tela.banco->hasFocus());
    QCOMPARE(t.ctx.st.CodAgencia, QString("antes"));
}

// ---- saving

void TstFrmAgencia::mascarasVaziasGravadas()
{
    Contexto t;
    poeCidade(t, "Sem Cep", "MG", "___.___-___");
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("55");
    foca(tela.nome);
    digita(tela.nome, "centro");
    foca(tela.cidade);
    QTest::keyClicks(tela.cidade, "Sem Cep");
    enter(tela.cidade);
    QCOMPARE(tela.estado->text(), QString("MG"));
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    clica(tela.f->CmdGravar);
    auto g = guardada(t, "001", "55");
    QVERIFY(g);
    QCOMPARE(g->text("cep"), QString("0__.___-___"));
    for (const char *c : {"telefone", "telefone1", "telefone2", "telefone3"})
        QCOMPARE(g->text(c), QString("(__)____-____"));
    QCOMPARE(g->text("fax"), QString("(__)____-____"));
    QCOMPARE(g->text("endereco"), QString());
    QCOMPARE(g->text("descbanco"), QString("BB"));
    QCOMPARE(g->text("uf"), QString("MG"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("55"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmAgencia::numeroComEsemZero()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    for (const QString &n : {QString("0123"), QString("123")}) {
        tela.naAgencia(n);
        QCOMPARE(tela.estados(), QString("1001"));
        tela.preenche("agencia " + n);
        clica(tela.f->CmdGravar);
        QCOMPARE(t.ctx.st.CodAgencia, n);
    }
    QCOMPARE(quantas(t), 2);
    QCOMPARE(guardada(t, "001", "0123")->text("nome"), QString("Agencia 0123"));
    QCOMPARE(guardada(t, "001", "123")->text("nome"), QString("Agencia 123"));
    // Each is found by its own number.
    tela.naAgencia("123");
    QCOMPARE(tela.nome->text(), QString("Agencia 123"));
}

// A number typed in another letter case than stored is that agency: shown, its
// number as stored, and not offered as a new one.
void TstFrmAgencia::numeroEmOutraCaixa()
{
    Contexto t;
    poeAgencia(t, agencia("001", "AB12", "Sul"));
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("AB12");
    const QString achada = tela.estados();
    tela.naAgencia("ab12");
    QCOMPARE(tela.agencia->text(), QString("AB12"));
    QCOMPARE(tela.nome->text(), QString("Sul"));
    QCOMPARE(tela.estados(), achada);
    QVERIFY(!tela.f->CmdGravar->isEnabled());
    QCOMPARE(quantas(t), 1);
}

// ---- bank box

void TstFrmAgencia::caixaDoBanco()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    // One digit and Enter seeks 001.
    tela.poeBanco("1");
    QCOMPARE(tela.banco->text(), QString("001"));
    QCOMPARE(tela.descBanco->text(), QString("BB"));
    QVERIFY(tela.agencia->hasFocus());
    // Left by Tab: zero-filled and sought.
    clicaNaCaixa(tela.banco);
    QCOMPARE(tela.banco->text(), QString());
    QCOMPARE(tela.descBanco->text(), QString());
    QTest::keyClicks(tela.banco, "237");
    foca(tela.agencia);
    QCOMPARE(tela.descBanco->text(), QString("BRADESCO"));
    QVERIFY(tela.agencia->hasFocus());
    // A bank not registered, left by Tab: back in the bank box, no message.
    clicaNaCaixa(tela.banco);
    QTest::keyClicks(tela.banco, "9");
    foca(tela.agencia);
    QVERIFY(tela.banco->hasFocus());
    QCOMPARE(tela.banco->text(), QString("009"));
    QVERIFY(t.msgs->shown.isEmpty());
    // By Enter: the question (style 36 with a beep); No empties the box.
    t.msgs->answer(Resp::No);
    enter(tela.banco);
    confereRecusado(t, tela.banco, kBancoNaoCadastrado);
    // Enter in the empty box: the bank lookup, CodBanco emptied first and keeping
    // the bank chosen.
    QString antes;
    pesquisaDeBancosDevolve237(t, antes);
    enter(tela.banco);
    QCOMPARE(antes, QString());
    QCOMPARE(tela.banco->text(), QString("237"));
    QCOMPARE(tela.descBanco->text(), QString("BRADESCO"));
    QCOMPARE(tela.estados(), QString("0001"));
    QVERIFY(tela.agencia->hasFocus());
    QCOMPARE(t.ctx.st.CodBanco, QString("237"));
    // Nothing chosen: the focus stays in the empty bank box.
    t.ctx.st.CodBanco.clear();
    clicaNaCaixa(tela.banco);
    t.nav->onOpen["PesquisaBanco"] = [] { return 0; };
    enter(tela.banco);
    QVERIFY(tela.banco->hasFocus());
    QCOMPARE(tela.banco->text(), QString());
    QCOMPARE(tela.estados(), QString("0000"));
}

// The caller's bank, zero-filled, taken when the form opens; one not registered
// leaves the focus in the bank box, without a message.
void TstFrmAgencia::bancoDoChamador_data()
{
    QTest::addColumn<QString>("codBanco");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("botoes");
    QTest::newRow("nenhum") << "" << "" << "" << "TxtBanco" << "0000";
    QTest::newRow("um dígito") << "1" << "001" << "BB" << "TxtAgencia" << "0001";
    QTest::newRow("três") << "237" << "237" << "BRADESCO" << "TxtAgencia" << "0001";
    QTest::newRow("não cadastrado") << "9" << "009" << "" << "TxtBanco" << "0000";
    QTest::newRow("não é número") << "x" << "" << "" << "TxtBanco" << "0000";
}

void TstFrmAgencia::bancoDoChamador()
{
    QFETCH(QString, codBanco);
    QFETCH(QString, caixa);
    QFETCH(QString, descricao);
    QFETCH(QString, foco);
    QFETCH(QString, botoes);
    Contexto t;
    t.ctx.st.CodBanco = codBanco;
    Tela tela(t);
    QVERIFY(tela.f);
    QCOMPARE(tela.banco->text(), caixa);
    QCOMPARE(tela.descBanco->text(), descricao);
    QCOMPARE(tela.f->focusWidget()->objectName(), foco);
    QCOMPARE(tela.estados(), botoes);
    QCOMPARE(t.ctx.st.CodBanco, codBanco); // left for every later entry
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmAgencia::bancoCadastradoNaHora()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    t.ctx.st.CodBanco.clear();
    t.nav->onOpen["FrmBanco"] = [&] {
        poeBanco(t, "009", "Banco Nove", "NOVE");
        t.ctx.st.CodBanco = "009";
        return 1;
    };
    foca(tela.banco);
    respondeAoConfirmar(t, tela.banco, "9", Resp::Yes);
    QCOMPARE(t.nav->opened, QStringList{"FrmBanco"});
    QCOMPARE(tela.banco->text(), QString("009"));
    // The bank's name, as the register hands it back.
    QCOMPARE(tela.descBanco->text(), QString("Banco Nove"));
    QCOMPARE(tela.estados(), QString("0001"));
    QVERIFY(tela.agencia->hasFocus());
    QCOMPARE(t.ctx.st.CodBanco, QString());
    // Closed without a bank: the box empty, the focus in it.
    t.nav->onOpen["FrmBanco"] = [] { return 0; };
    clicaNaCaixa(tela.banco);
    respondeAoConfirmar(t, tela.banco, "8", Resp::Yes);
    QCOMPARE(tela.banco->text(), QString());
    QCOMPARE(tela.descBanco->text(), QString());
    QVERIFY(tela.banco->hasFocus());
}

// ---- agency box

void TstFrmAgencia::caixaDaAgencia()
{
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.poeBanco("1");
    // Found by Enter: the record shown, the focus in the name.
    tela.poeAgencia("1234");
    QCOMPARE(tela.nome->text(), QString("Centro"));
    QCOMPARE(tela.endereco->text(), QString("Rua Um"));
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    QCOMPARE(tela.estado->text(), QString("SP"));
    QCOMPARE(tela.cep->texto(), QString("013.000-100"));
    QCOMPARE(tela.telefone->texto(), QString("(19)3232-0000"));
    QCOMPARE(tela.extras[0]->texto(), QString("(19)3232-0001"));
    QCOMPARE(tela.extras[1]->texto(), QString("(__)____-____"));
    // A fax stored without its area code shows an empty one.
    QCOMPARE(tela.fax->texto(), QString("(__)3232-0009"));
    QVERIFY(tela.nome->hasFocus());
    // A new number by Enter: the other boxes keep what they show.
    tela.poeAgencia("12345");
    QCOMPARE(tela.estados(), QString("1001"));
    QCOMPARE(tela.nome->text(), QString("Centro"));
    QVERIFY(tela.nome->hasFocus());
    // A blank typed first is dropped.
    clicaNaCaixa(tela.agencia);
    QCOMPARE(tela.nome->text(), QString());
    QTest::keyClicks(tela.agencia, " 7");
    QCOMPARE(tela.agencia->text(), QString("7"));
    // Enter in the empty box: the lookup over the bank's agencies; CodAgencia is not
    // emptied first, CodBanco carries the bank and is emptied afterwards.
    clicaNaCaixa(tela.agencia);
    QString bancoNaPesquisa, agenciaNaPesquisa;
    t.ctx.st.CodAgencia = "1234";
    t.nav->onOpen["PesquisaAgencia"] = [&] {
        bancoNaPesquisa = t.ctx.st.CodBanco;
        agenciaNaPesquisa = t.ctx.st.CodAgencia;
        return 0;
    };
    enter(tela.agencia);
    QCOMPARE(bancoNaPesquisa, QString("001"));
    QCOMPARE(agenciaNaPesquisa, QString("1234"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(tela.agencia->text(), QString("1234"));
    QCOMPARE(tela.nome->text(), QString("Centro"));
    QCOMPARE(tela.estados(), QString("0111"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// ---- city

void TstFrmAgencia::cidade()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("55");
    // Enter on a registered city: its CEP and state, on to the CEP; NomeCidade keeps it.
    foca(tela.cidade);
    QTest::keyClicks(tela.cidade, "Campinas");
    enter(tela.cidade);
    QCOMPARE(tela.cep->texto(), QString("013.000-000"));
    QCOMPARE(tela.estado->text(), QString("SP"));
    QVERIFY(tela.cep->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString("Campinas"));
    // A city without a CEP leaves the box as it was.
    Tela::confirma(tela.cidade, "Cabo Frio");
    QCOMPARE(tela.estado->text(), QString("RJ"));
    QCOMPARE(tela.cep->texto(), QString("013.000-000"));
    // Leaving sets nothing.
    Tela::reescreve(tela.cidade, "Campinas");
    foca(tela.endereco);
    QCOMPARE(tela.estado->text(), QString("RJ"));
    // Emptied: CEP and state reset.
    Tela::apaga(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(tela.estado->text(), QString());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    // A city not registered: the question (typo kept) through the pending question;
    // No empties the box.
    respondeAoConfirmar(t, tela.cidade, "Xique", Resp::No);
    confereRecusado(t, tela.cidade, kCidadeNaoCadastrada);
    // A click empties it with the CEP and the state.
    QTest::keyClicks(tela.cidade, "Campinas");
    enter(tela.cidade);
    clicaNaCaixa(tela.cidade);
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(tela.estado->text(), QString());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
}

void TstFrmAgencia::cidadeCadastradaNaHora()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("55");
    QString aoAbrir;
    t.nav->onOpen["FrmCidade"] = [&] {
        aoAbrir = t.ctx.st.NomeCidade;
        poeCidade(t, "Xique-Xique", "BA", "047.400-000");
        t.ctx.st.NomeCidade = "Xique-Xique";
        return 1;
    };
    foca(tela.cidade);
    respondeAoConfirmar(t, tela.cidade, "Xique-Xique", Resp::Yes);
    QCOMPARE(aoAbrir, QString("Xique-xique")); // the register opens on the name typed
    QCOMPARE(tela.cidade->text(), QString("Xique-xique")); // proper-cased as a typed name
    QCOMPARE(tela.estado->text(), QString("BA"));
    QCOMPARE(tela.cep->texto(), QString("047.400-000"));
    QVERIFY(tela.cep->hasFocus());
}

void TstFrmAgencia::completaCidade_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("selecionado");
    QTest::newRow("minúsculas") << "cam" << "Campinas" << "pinas";
    QTest::newRow("maiúsculas") << "CAM" << "Campinas" << "pinas";
    QTest::newRow("aspas") << "sant'" << "Sant'ana" << "ana";
    QTest::newRow("só aspas") << "'" << "'" << "";
    QTest::newRow("aspas duplas") << "\"c" << "\"c" << "";
    QTest::newRow("porcento") << "%" << "%" << "";
    QTest::newRow("c porcento") << "c%" << "C%" << "";
    QTest::newRow("sublinhado") << "ca_" << "Ca_" << "";
    QTest::newRow("asterisco") << "c*" << "C*" << "";
    QTest::newRow("barra") << "\\" << "\\" << "";
    QTest::newRow("nenhuma") << "rio claro" << "Rio Claro" << "";
}

void TstFrmAgencia::completaCidade()
{
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    QFETCH(QString, selecionado);
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("55");
    foca(tela.cidade);
    digita(tela.cidade, digitado);
    QCOMPARE(tela.cidade->text(), texto);
    QCOMPARE(tela.cidade->selectedText(), selecionado);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmAgencia::apagarAlternaACompletacao()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("55");
    foca(tela.cidade);
    digita(tela.cidade, "cam");
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    // The first Backspace removes the completion, the second a letter and completes again.
    QTest::keyClick(tela.cidade, Qt::Key_Backspace);
    QCOMPARE(tela.cidade->text(), QString("Cam"));
    QTest::keyClick(tela.cidade, Qt::Key_Backspace);
    QCOMPARE(tela.cidade->text(), QString("Cabo Frio")); // the first city of "Ca"
    QCOMPARE(tela.cidade->selectedText(), QString("bo Frio"));
    QTest::keyClick(tela.cidade, Qt::Key_Backspace);
    QCOMPARE(tela.cidade->text(), QString("Ca"));
    // Any other key brings the completion back.
    digita(tela.cidade, "m");
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    QCOMPARE(tela.cidade->selectedText(), QString("pinas"));
}

// A stored agency whose city is the beginning of a longer registered name is shown
// as stored, and an alteration stores it unchanged.
void TstFrmAgencia::mostrarNaoCompletaACidade()
{
    Contexto t;
    poeAgencia(t, agencia("001", "1234", "Centro", "Campina"));
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("1234");
    QCOMPARE(tela.cidade->text(), QString("Campina"));
    QCOMPARE(tela.cidade->selectedText(), QString());
    // The agency lookup button shows it the same way.
    t.nav->onOpen["PesquisaAgencia"] = [&] {
        t.ctx.st.CodAgencia = "1234";
        return 1;
    };
    clica(botao(tela.f, "CmdPesquisa1"));
    QCOMPARE(tela.cidade->text(), QString("Campina"));
    clica(tela.f->CmdAlterar);
    QCOMPARE(guardada(t, "001", "1234")->text("cidade"), QString("Campina"));
    QCOMPARE(t.ctx.st.CodAgencia, QString("1234"));
}

// ---- boxes

void TstFrmAgencia::guardasDeEntrada_data()
{
    QTest::addColumn<QString>("entra");
    QTest::addColumn<QString>("vai");
    // With bank and agency known and the rest empty.
    QTest::newRow("nome sem agência") << "TxtNome" << "TxtAgencia";
    QTest::newRow("endereço sem nome") << "TxtEndereco" << "TxtNome";
    QTest::newRow("cep sem cidade") << "TxtCep" << "Txtcidade";
    QTest::newRow("telefone sem nome") << "TxtTelefone" << "TxtNome";
    QTest::newRow("fax sem nome") << "TxtFax" << "TxtNome";
    QTest::newRow("cidade sem agência") << "Txtcidade" << "TxtAgencia";
    QTest::newRow("agência sem banco") << "TxtAgencia" << "TxtBanco";
}

void TstFrmAgencia::guardasDeEntrada()
{
    QFETCH(QString, entra);
    QFETCH(QString, vai);
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    if (vai != "TxtBanco")
        tela.poeBanco("1");
    if (vai != "TxtBanco" && vai != "TxtAgencia")
        tela.poeAgencia("55");
    foca(tela.f->findChild<QWidget *>(entra));
    QCOMPARE(tela.f->focusWidget()->objectName(), vai);
}

void TstFrmAgencia::telefonePulaOParenteses()
{
    Contexto t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("55");
    foca(tela.nome);
    digita(tela.nome, "centro");
    // The empty phone: the caret on its first digit place.
    foca(tela.telefone);
    QCOMPARE(tela.telefone->cursorPosition(), 1);
    QCOMPARE(tela.telefone->selectedText(), QString());
    QTest::keyClicks(tela.telefone, "1");
    QCoreApplication::processEvents();
    const int depoisDoPrimeiro = tela.telefone->cursorPosition();
    QTest::keyClicks(tela.telefone, "9");
    QCoreApplication::processEvents();
    // After the second digit the caret stands past the closing parenthesis.
    QCOMPARE(tela.telefone->cursorPosition(), 4);
    QCOMPARE(depoisDoPrimeiro, 2);
    QTest::keyClicks(tela.telefone, "32321111");
    QCoreApplication::processEvents();
    QCOMPARE(tela.telefone->texto(), QString("(19)3232-1111"));
    // Entering a filled box selects it all; the empty fax puts the caret on its first
    // digit place, the CEP after its leading 0.
    foca(tela.fax);
    QCOMPARE(tela.fax->cursorPosition(), 1);
    QCOMPARE(tela.fax->selectedText(), QString());
    foca(tela.telefone);
    QCOMPARE(tela.telefone->selectedText(), tela.telefone->text());
    foca(tela.cidade);
    QTest::keyClicks(tela.cidade, "Campinas");
    foca(tela.cep);
    QCOMPARE(tela.cep->cursorPosition(), 1);
    QCOMPARE(tela.cep->selectedText(), QString());
    // Enter: CEP to phone, phone to fax.
    enter(tela.cep);
    QVERIFY(tela.telefone->hasFocus());
    enter(tela.telefone);
    QVERIFY(tela.fax->hasFocus());
}

void TstFrmAgencia::telefonesExtras()
{
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("999");
    // No name yet: only the focus moves.
    clica(botao(tela.f, "CmdTelefoneR"));
    QVERIFY(tela.nome->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    tela.preenche();
    // The dialog shows the three phones and hands back what it holds, however closed.
    t.nav->ctx = &t.ctx;
    QStringList aoAbrir;
    bool comEsc = false;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (nome != "FrmTelefonesAgencia" || !abre(w))
            return -1;
        QList<MaskedEdit *> m;
        for (const char *n : {"TxtTelefone1", "TxtTelefone2", "TxtTelefone3"})
            m << w->findChild<MaskedEdit *>(n);
        aoAbrir.clear();
        for (MaskedEdit *e : m)
            aoAbrir << e->texto();
        foca(m[1]);
        QTest::keyClicks(m[1], "1133334444");
        if (comEsc)
            QTest::keyClick(m[1], Qt::Key_Escape);
        else
            enter(m[2]);
        return 1;
    };
    clica(botao(tela.f, "CmdTelefoneR"));
    QCOMPARE(aoAbrir, (QStringList{"(__)____-____", "(__)____-____", "(__)____-____"}));
    QCOMPARE(tela.extras[1]->texto(), QString("(11)3333-4444"));
    QCOMPARE(tela.f->focusWidget(), tela.fax);
    QVERIFY(abre(tela.f));
    clica(tela.f->CmdGravar);
    QCOMPARE(guardada(t, "001", "999")->text("telefone2"), QString("(11)3333-4444"));
    // An alteration stores the phones edited, the dialog closed by Esc.
    tela.naAgencia("1234");
    comEsc = true;
    clica(botao(tela.f, "CmdTelefoneR"));
    QVERIFY(abre(tela.f));
    QCOMPARE(aoAbrir, (QStringList{"(19)3232-0001", "(__)____-____", "(__)____-____"}));
    clica(tela.f->CmdAlterar);
    auto g = guardada(t, "001", "1234");
    QCOMPARE(g->text("telefone1"), QString("(19)3232-0001"));
    QCOMPARE(g->text("telefone2"), QString("(11)3333-4444"));
}

void TstFrmAgencia::botoesDePesquisa()
{
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    // Agencies and cities need the box before them.
    clica(botao(tela.f, "CmdPesquisa1"));
    QVERIFY(tela.banco->hasFocus());
    tela.poeBanco("1");
    clica(botao(tela.f, "CmdPesquisa2"));
    QVERIFY(tela.agencia->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    // The bank lookup: the screen emptied, CodBanco emptied before and after.
    tela.poeAgencia("1234");
    QString antes;
    pesquisaDeBancosDevolve237(t, antes);
    clica(botao(tela.f, "CmdPesquisa"));
    QCOMPARE(antes, QString());
    QCOMPARE(tela.banco->text(), QString("237"));
    QCOMPARE(tela.descBanco->text(), QString("BRADESCO"));
    QCOMPARE(tela.agencia->text(), QString());
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QVERIFY(tela.agencia->hasFocus());
    // The agency lookup: CodAgencia emptied first, the bank in CodBanco; a choice
    // trimmed and shown.
    tela.poeBanco("1");
    t.ctx.st.CodAgencia = "velha";
    QString agenciaAntes, bancoNaPesquisa;
    t.nav->onOpen["PesquisaAgencia"] = [&] {
        agenciaAntes = t.ctx.st.CodAgencia;
        bancoNaPesquisa = t.ctx.st.CodBanco;
        t.ctx.st.CodAgencia = "1234      ";
        return 1;
    };
    clica(botao(tela.f, "CmdPesquisa1"));
    QCOMPARE(agenciaAntes, QString());
    QCOMPARE(bancoNaPesquisa, QString("001"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(tela.agencia->text(), QString("1234"));
    QCOMPARE(tela.nome->text(), QString("Centro"));
    QVERIFY(tela.nome->hasFocus());
    QCOMPARE(tela.estados(), QString("0111"));
    // The city lookup: the city emptied first; the city chosen, its CEP and state.
    t.nav->onOpen["PesquisaCidade"] = [&] {
        t.ctx.st.NomeCidade = "Campinas";
        return 1;
    };
    clica(botao(tela.f, "CmdPesquisa2"));
    QCOMPARE(tela.cidade->text(), QString("Campinas"));
    QCOMPARE(tela.cep->texto(), QString("013.000-000"));
    QCOMPARE(tela.estado->text(), QString("SP"));
    QVERIFY(tela.cep->hasFocus());
    QCOMPARE(t.ctx.st.NomeCidade, QString("Campinas"));
    // Nothing chosen: the city stays empty, the focus in it.
    t.nav->onOpen["PesquisaCidade"] = [] { return 0; };
    clica(botao(tela.f, "CmdPesquisa2"));
    QCOMPARE(tela.cidade->text(), QString());
    QCOMPARE(tela.cep->texto(), QString("0__.___-___"));
    QVERIFY(tela.cidade->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstFrmAgencia::enterNoFaxEEsc()
{
    ComCentro t;
    Tela tela(t);
    QVERIFY(tela.f);
    tela.naAgencia("1234");
    foca(tela.fax);
    enter(tela.fax);
    QVERIFY(tela.f->CmdAlterar->hasFocus());
    tela.poeAgencia("55");
    foca(tela.fax);
    enter(tela.fax);
    QVERIFY(tela.f->CmdGravar->hasFocus());
    // Enter on name and address moves on.
    foca(tela.nome);
    enter(tela.nome);
    QVERIFY(tela.endereco->hasFocus());
    enter(tela.endereco);
    QVERIFY(tela.cidade->hasFocus());
    QTest::keyClick(tela.cidade, Qt::Key_Escape);
    QVERIFY(!tela.f->isVisible());
}

void TstFrmAgencia::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// An agency whose save was cut at its COMMIT is stored once, and the next agency is
// never lost: the screen held, naming it (number, bank and name), until the server
// tells; stored, the form empties itself as after any save, and the next agency is
// stored as any other.
void TstFrmAgencia::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Contexto t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    CasoDoCorte c;
    c.digitaA = [&] {
        tela.naAgencia("1234");
        tela.preenche("Centro");
    };
    // Over 1234 as tried, only the number; otherwise the form emptied itself after
    // storing 1234 (or Limpa did), and the bank is typed too.
    c.digitaB = [&] {
        if (c.sobreA) {
            QCOMPARE(tela.agencia->text(), QString("1234"));
            tela.poeAgencia("5678");
        } else {
            QCOMPARE(tela.agencia->text(), QString());
            QCOMPARE(tela.nome->text(), QString());
            tela.naAgencia("5678");
        }
        tela.preenche("Norte");
    };
    c.grava = [&] { clica(tela.f->CmdGravar); };
    c.limpa = [&] { clica(tela.f->CmdLimpar); };
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("agencia").rows("agencia3").value)
            out << r.text("codigo") + ' ' + r.text("agencia") + ' ' + r.text("nome");
        out.sort();
        return out;
    };
    c.naTela = [&] { return tela.agencia->text() == "1234" && tela.nome->text() == "Centro"; };
    c.nomeA = "agência 1234, 001, Centro";
    c.soA = {"001 1234 Centro"};
    c.soB = {"001 5678 Norte"};
    c.ambos = {"001 1234 Centro", "001 5678 Norte"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tela.nome->text(), QString());
}

void TstFrmAgencia::corteNaAlteracaoEExclusao_data()
{
    linhasDaAlteracaoEExclusao();
}

// An alteration or a deletion of an agency cut at its COMMIT is done once, and the
// next agency's is never lost: the screen held, naming it (number, bank and name),
// with the agency on it, until the server tells; done, the form empties itself as
// after any; not done, the form's failure says so.
void TstFrmAgencia::corteNaAlteracaoEExclusao()
{
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    ComCentro t;
    poeAgencia(t, agencia("001", "5678", "Norte"));
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.f);
    const QString nomeA = exclui ? "Centro" : "Centro Novo";
    const auto novoNome = [&](const QString &n) {
        QCOMPARE(tela.estados(), QString("0111"));
        if (!exclui)
            tela.preenche(n);
    };
    // Agency 1234 still on the screen, as an operation that was not done leaves it.
    const auto aNaTela = [&] {
        QCOMPARE(tela.agencia->text(), QString("1234"));
        QCOMPARE(tela.nome->text(), nomeA);
        QCOMPARE(tela.estados(), QString("0111"));
    };
    // The form emptied, as after the operation.
    const auto vazia = [&] {
        QCOMPARE(tela.agencia->text(), QString());
        QCOMPARE(tela.nome->text(), QString());
        QCOMPARE(tela.estados().left(3), QString("000"));
    };
    int vezes = 0;
    CasoDoCorte c;
    // The screen as 1234's known outcome left it.
    const auto depoisDeA = [&] {
        if (c.linhas() != c.soA)
            aNaTela();
        else
            vazia();
    };
    c.digitaA = [&] {
        tela.naAgencia("1234");
        novoNome("Centro Novo");
    };
    // Over 1234 not done, only the number; otherwise on the emptied form, the bank too.
    c.digitaB = [&] {
        if (Depois(depois) == Depois::OutroPorCima)
            depoisDeA();
        if (c.sobreA)
            tela.poeAgencia("5678");
        else
            tela.naAgencia("5678");
        novoNome("Norte Novo");
    };
    c.grava = [&] {
        if (Depois(depois) == Depois::MesmoRegistro && vezes++ > 0)
            depoisDeA();
        const auto botao = exclui ? tela.f->CmdExcluir : tela.f->CmdAlterar;
        if (exclui && botao->isEnabled())
            t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(botao);
    };
    c.limpa = [&] {
        depoisDeA();
        clica(tela.f->CmdLimpar);
    };
    // The agencies the operation shows done on: deleted, or holding their new name.
    c.linhas = [&] {
        QStringList out;
        for (const auto &[numero, novo] : {std::pair{QString("1234"), QString("Centro Novo")},
                                           std::pair{QString("5678"), QString("Norte Novo")}}) {
            auto r = direta->table("agencia").seek("agencia2", {"001", numero});
            if (!r.ok())
                return QStringList{r.status.text()};
            if (exclui ? !r.value : (r.value && r.value->text("nome") == novo))
                out << numero;
        }
        return out;
    };
    c.naTela = [&] { return tela.agencia->text() == "1234" && tela.nome->text() == nomeA; };
    c.nomeA = "agência 1234, 001, " + nomeA;
    c.soA = {"1234"};
    c.soB = {"5678"};
    c.ambos = {"1234", "5678"};
    c.tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen as after it.
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.estados().left(3), QString("000"));
}

QTEST_MAIN(TstFrmAgencia)
#include "tst_frmagencia.moc"
