// Every lookup of the program: a record stored as its register stores what was typed,
// its name or key ending in blanks; the lookup opened, its line chosen; what the
// lookup hands back finds that record the way its callers seek it.
#include "support/FormDriver.h"
#include "core/CadastroSimples.h"
#include "core/Formatacao.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/LocalRegras.h"
#include "finance/contabil/ContabilRegras.h"
#include "finance/empresas/EmpresaRegras.h"
#include "registers/catalogo/Catalogos.h"
#include "registers/endereco/EnderecoRegras.h"
#include "registers/pessoal/PessoalRegras.h"
#include "sistema/Usuarios.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

using Busca = DbResult<std::optional<Row>>;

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

// A code register of a key and a description: the description typed with blanks
// after it, the code as the register stores it.
Caso simples(const char *pesquisa, const CadastroSimples &c, const QString &codigo, const QString &nome,
             QString AppState::*devolucao)
{
    return {pesquisa,
            [&c, codigo, nome](TestContext &t) { QVERIFY(c.grava(t.ctx, codigo, nome + "  ").feito()); },
            nome,
            [&c, devolucao](TestContext &t) { return c.buscaChave(t.ctx, t.ctx.st.*devolucao); },
            c.campoChave,
            codigo};
}

Caso catalogo(const char *pesquisa, const char *tabela)
{
    const QString nome = QStringLiteral("Item De %1").arg(QString::fromLatin1(tabela));
    const catalogo::Def *d = catalogo::achaDef(QString::fromLatin1(tabela));
    return {pesquisa,
            [tabela, nome](TestContext &t) {
                const CadastroCatalogo &c = catalogo::cadastro(QString::fromLatin1(tabela));
                Row r{{c.campoDescricao, nome + "  "}};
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
                  QVERIFY(endereco::gravaCidade(t.ctx, {"Curitiba  ", "PR", QString::fromUtf8("Paraná"), "080.000-000"})
                              .feito());
              },
              "Curitiba",
              // The address block and the district register trim what comes back.
              [](TestContext &t) { return endereco::buscaCidade(t.ctx, t.ctx.st.NomeCidade.trimmed()); },
              "municipio", "Curitiba"};
    l << Caso{"PesquisaBairro",
              [](TestContext &t) {
                  QVERIFY(endereco::gravaBairro(t.ctx, {"Curitiba  ", "Centro  ", "PR", "080.010-000"}).feito());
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
                  QCOMPARE(CadastroUsuarios(t.ctx).grava("Zeca  ", "2", "abc", "abc"), CadastroUsuarios::Recusa::Nenhuma);
              },
              "Zeca",
              [](TestContext &t) { return busca(t.ctx, "Usuario", "Usuario1", {t.ctx.st.UsuarioSelecionado}); },
              "Nivel", "2"};
    return l;
}

// The list of a lookup dialog.
QListWidget *listaDe(QWidget *w)
{
    if (auto *d = qobject_cast<LookupDialog *>(w))
        return d->lista()->lista();
    return w->findChild<QListWidget *>();
}

} // namespace

class TstDevolucaoPesquisas : public QObject {
    Q_OBJECT
private slots:
    void linhaEscolhidaAchaORegistro_data();
    void linhaEscolhidaAchaORegistro();
};

void TstDevolucaoPesquisas::linhaEscolhidaAchaORegistro_data()
{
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
    if (QTest::currentTestFailed())
        return;
    auto w = abreForm<FormBase>(t, QString::fromLatin1(c.pesquisa));
    QVERIFY(w);
    if (auto *d = qobject_cast<LookupDialog *>(w.get())) {
        // A list filled after the window came up: the events run until it is full.
        for (int i = 0; i < 1000 && !d->preenchido(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QVERIFY(d->preenchido());
    }
    QListWidget *lista = listaDe(w.get());
    QVERIFY(lista);
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < lista->count() && !item; ++i)
        if (lista->item(i)->text().contains(c.linha))
            item = lista->item(i);
    QVERIFY2(item, qPrintable(c.linha));
    const QPoint p = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    QVERIFY(!w->isVisible());
    const Busca r = c.acha(t);
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    QVERIFY2(r.value.has_value(), "the key handed back finds nothing");
    QCOMPARE(r.value->text(c.campo), c.valor);
}

QTEST_MAIN(TstDevolucaoPesquisas)
#include "tst_devolucaopesquisas.moc"
