#include "core/Navigator.h"
#include "support/TestContext.h"
#include "ui/patterns/LookupDialog.h"
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(lookupTestTables)
{
    cat.addTable({QStringLiteral("Coisa"),
                  {text("Codigo", 3), text("Descricao", 40)},
                  {index("Coisa1", {"Codigo"}, true), index("Coisa2", {"Descricao"})}});
    cat.addTable({QStringLiteral("Peca"),
                  {text("Grupo", 10), text("Nome", 30), text("Codigo", 3), text("Obs", 40)},
                  {index("Peca2", {"Grupo", "Nome"})}});
}

namespace {
LookupSpec spec()
{
    LookupSpec s;
    s.nome = "PesquisaCoisa";
    s.lista = "CmbCoisa";
    s.tabela = "Coisa";
    s.indice = "Coisa2";
    s.colunas = {"Descricao", "Codigo"};
    s.linha = [](const Row &r) { return linhaComChave(r.textAt(0), 30, r.textAt(1)); };
    s.chave = cortaChave(34, 3);
    s.devolucao = &AppState::CodAparelho;
    s.dicaForm = "Tela de consulta de coisas.";
    s.dicaLista = "Listagem das coisas.";
    return s;
}

void poe(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Coisa").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

bool mostra(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

void clica(LookupDialog &d, int linha, bool duplo = false)
{
    QListWidget *l = d.lista()->lista();
    const QPoint p = l->visualItemRect(l->item(linha)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
    if (duplo) {
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, p);
    }
}
} // namespace

class TstLookupDialog : public QObject {
    Q_OBJECT
private slots:
    void linhasDeLarguraFixaEmOrdem();
    void cliqueDevolveEVoltarMantem();
    void duploCliqueDevolveEFecha();
    void enterCortaOTextoDigitado();
    void setasSelecionam();
    void escMantemAUltimaSelecao();
    void voltarDevolveOFocoALista();
    void soAoAtivarQuandoPedido();
    void ctrlHomeEEnd();
    void tabelaVaziaEFalhaAoAbrir();
    void leSoAsColunasDasLinhasNumaSentenca();
    void cadaPesquisaLeSuasColunas();
};

void TstLookupDialog::linhasDeLarguraFixaEmOrdem()
{
    TestContext t;
    poe(t, "002", "Supino Reto");
    poe(t, "001", "Esteira Ergométrica De Alta Velocidade Plus");
    poe(t, "010", "Ábaco");
    auto r = linhasDaPesquisa(t.ctx, spec());
    QVERIFY(r.ok());
    QCOMPARE(r.value, (QStringList{"Ábaco                          - 010",
                                   "Esteira Ergométrica De Alta Ve - 001",
                                   "Supino Reto                    - 002"}));
    for (const QString &l : r.value)
        QCOMPARE(l.size(), 36);
    QCOMPARE(spec().chave(r.value[1]), QString("001"));
    QCOMPARE(linhaComChave("Rio", 30, "RJ").indexOf("RJ"), 33); // character 34

    // The cut follows the description's width: 25 characters put the code at 29.
    LookupSpec s = spec();
    colunasComChave(s, "Descricao", 25, "Codigo", 3);
    auto r25 = linhasDaPesquisa(t.ctx, s);
    QVERIFY(r25.ok());
    QCOMPARE(r25.value[1], QString("Esteira Ergométrica De Al - 001"));
    for (const QString &l : r25.value)
        QCOMPARE(s.chave(l), l.right(3));
}

void TstLookupDialog::cliqueDevolveEVoltarMantem()
{
    TestContext t;
    poe(t, "001", "Anilha");
    poe(t, "002", "Barra");
    LookupDialog d(t.ctx, nullptr, spec());
    QVERIFY(mostra(d));
    QCOMPARE(d.windowTitle(), QString("Tela de Consulta"));
    QCOMPARE(d.lista()->count(), 2);
    QCOMPARE(d.lista()->currentIndex(), -1);
    QVERIFY(d.lista()->text().isEmpty());
    clica(d, 0);
    QCOMPARE(t.ctx.st.CodAparelho, QString("001"));
    QVERIFY(d.isVisible());
    clica(d, 1);
    QCOMPARE(t.ctx.st.CodAparelho, QString("002"));
    QCOMPARE(d.lista()->text(), QString("Barra                          - 002"));
    d.CmdVoltar->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(t.ctx.st.CodAparelho, QString("002"));
}

void TstLookupDialog::duploCliqueDevolveEFecha()
{
    TestContext t;
    poe(t, "001", "Anilha");
    poe(t, "002", "Barra");
    LookupDialog d(t.ctx, nullptr, spec());
    QVERIFY(mostra(d));
    clica(d, 0);
    clica(d, 1, true);
    QCOMPARE(t.ctx.st.CodAparelho, QString("002"));
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TstLookupDialog::enterCortaOTextoDigitado()
{
    TestContext t;
    poe(t, "001", "Anilha");
    {
        LookupDialog d(t.ctx, nullptr, spec());
        QVERIFY(mostra(d));
        QTest::keyClicks(d.lista()->edicao(), "Ani");
        QCOMPARE(d.lista()->currentIndex(), -1); // typing selects nothing
        QTest::keyClick(d.lista()->edicao(), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(t.ctx.st.CodAparelho, QString()); // shorter than 34 characters: no key
    }
    {
        LookupDialog d(t.ctx, nullptr, spec());
        QVERIFY(mostra(d));
        clica(d, 0);
        t.ctx.st.CodAparelho.clear();
        QTest::keyClick(d.lista()->edicao(), Qt::Key_Return);
        QCOMPARE(t.ctx.st.CodAparelho, QString("001"));
    }
}

void TstLookupDialog::setasSelecionam()
{
    TestContext t;
    poe(t, "001", "Anilha");
    poe(t, "002", "Barra");
    LookupDialog d(t.ctx, nullptr, spec());
    QVERIFY(mostra(d));
    QTest::keyClick(d.lista()->edicao(), Qt::Key_Down);
    QCOMPARE(t.ctx.st.CodAparelho, QString("001"));
    QTest::keyClick(d.lista()->edicao(), Qt::Key_Down);
    QCOMPARE(t.ctx.st.CodAparelho, QString("002"));
    QTest::keyClick(d.lista()->edicao(), Qt::Key_Down);
    QCOMPARE(d.lista()->currentIndex(), 1);
    QTest::keyClick(d.lista()->edicao(), Qt::Key_Up);
    QCOMPARE(t.ctx.st.CodAparelho, QString("001"));
    QVERIFY(d.isVisible());
}

void TstLookupDialog::escMantemAUltimaSelecao()
{
    TestContext t;
    poe(t, "001", "Anilha");
    LookupDialog d(t.ctx, nullptr, spec());
    QVERIFY(mostra(d));
    clica(d, 0);
    QTest::keyClick(d.lista()->edicao(), Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(!d.isVisible());
    QCOMPARE(t.ctx.st.CodAparelho, QString("001"));

    // Opened and closed without a selection: nothing handed back.
    t.ctx.st.CodAparelho.clear();
    LookupDialog d2(t.ctx, nullptr, spec());
    QVERIFY(mostra(d2));
    QTest::keyClick(d2.lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!d2.isVisible());
    QCOMPARE(t.ctx.st.CodAparelho, QString());
}

void TstLookupDialog::voltarDevolveOFocoALista()
{
    TestContext t;
    poe(t, "001", "Anilha");
    LookupDialog d(t.ctx, nullptr, spec());
    QVERIFY(mostra(d));
    QVERIFY(d.lista()->edicao()->hasFocus());
    d.CmdVoltar->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(d.lista()->edicao()->hasFocus());
    clica(d, 0);
    d.CmdVoltar->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(d.CmdVoltar->hasFocus());
    // F2 released on the dialog opens the calendar over it; pressed only, nothing yet.
    QTest::keyPress(d.CmdVoltar, Qt::Key_F2);
    QVERIFY(t.nav->opened.isEmpty());
    QTest::keyRelease(d.CmdVoltar, Qt::Key_F2);
    QCOMPARE(t.nav->opened, QStringList{"FrmCalen"});
}

void TstLookupDialog::soAoAtivarQuandoPedido()
{
    TestContext t;
    poe(t, "001", "Anilha");
    poe(t, "002", "Barra");
    LookupSpec s = spec();
    s.escreveAoSelecionar = false;
    LookupDialog d(t.ctx, nullptr, s);
    QVERIFY(mostra(d));
    clica(d, 0);
    QCOMPARE(t.ctx.st.CodAparelho, QString());
    clica(d, 1, true);
    QCOMPARE(t.ctx.st.CodAparelho, QString("002"));
}

void TstLookupDialog::ctrlHomeEEnd()
{
    TestContext t;
    poe(t, "001", "Anilha");
    poe(t, "002", "Barra");
    poe(t, "003", "Corda");
    LookupSpec s = spec();
    s.moveComCtrl = true;
    LookupDialog d(t.ctx, nullptr, s);
    QVERIFY(mostra(d));
    QTest::keyClick(d.lista()->edicao(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d.lista()->currentIndex(), 2);
    QCOMPARE(t.ctx.st.CodAparelho, QString("003"));
    QTest::keyClick(d.lista()->edicao(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(d.lista()->currentIndex(), 0);
    QCOMPARE(t.ctx.st.CodAparelho, QString("001"));
    // Without the option the keys do not move the list.
    LookupDialog d2(t.ctx, nullptr, spec());
    QVERIFY(mostra(d2));
    QTest::keyClick(d2.lista()->edicao(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d2.lista()->currentIndex(), -1);
}

void TstLookupDialog::tabelaVaziaEFalhaAoAbrir()
{
    TestContext t;
    {
        LookupSpec s = spec();
        s.moveComCtrl = true;
        LookupDialog d(t.ctx, nullptr, s);
        QVERIFY(mostra(d));
        QCOMPARE(d.lista()->count(), 0);
        QTest::keyClick(d.lista()->edicao(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(d.lista()->edicao(), Qt::Key_Return);
        QCOMPARE(t.ctx.st.CodAparelho, QString());
    }
    // A table that cannot be opened: a bounded number of tries, the reason, and the dialog closes.
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Coisa"));
    for (int i = 0; i < 4; ++i)
        t.msgs->answer(Resp::Ok);
    LookupDialog d(t.ctx, nullptr, spec());
    QVERIFY(!d.carregou());
    QCOMPARE(t.msgs->shown.size(), 4);
    QCOMPARE(t.msgs->shown[0].text, QString("Atenção!!! Este banco de dados está desatualizado para esta versão do programa."));
    QVERIFY(t.msgs->shown[3].text.startsWith("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados."));
    QCOMPARE(t.msgs->shown[3].style, 16);
    d.show();
    QCoreApplication::processEvents();
    QVERIFY(!d.isVisible());
}

namespace {
// The lines of a lookup, with the columns each row handed to its line held and the
// statements the fill sent.
struct Preenchimento {
    DbResult<QStringList> linhas;
    QList<QStringList> colunas;
    qint64 enviadas = 0;
};

Preenchimento preenche(AppContext &ctx, LookupSpec s)
{
    Preenchimento p;
    auto linha = s.linha;
    s.linha = [&p, linha](const Row &r) {
        p.colunas << r.names();
        return linha(r);
    };
    const qint64 antes = ctx.database().statementCounts().executed;
    p.linhas = linhasDaPesquisa(ctx, s);
    p.enviadas = ctx.database().statementCounts().executed - antes;
    return p;
}

bool mesmosNomes(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}
} // namespace

void TstLookupDialog::leSoAsColunasDasLinhasNumaSentenca()
{
    TestContext t;
    poe(t, "002", "Barra");
    poe(t, "001", "Anilha");
    {
        const Preenchimento p = preenche(t.ctx, spec());
        QVERIFY(p.linhas.ok());
        QCOMPARE(p.linhas.value, (QStringList{"Anilha                         - 001", "Barra                          - 002"}));
        QCOMPARE(p.enviadas, 1);
        QCOMPARE(p.colunas.size(), 2);
        for (const QStringList &c : p.colunas)
            QVERIFY2(mesmosNomes(c, {"Descricao", "Codigo"}), qPrintable(c.join(',')));
    }
    // A filter on the index's first column lists one group, by name.
    Table pecas = t.db().table("Peca");
    for (const auto &[grupo, nome, codigo] : {std::tuple{"Pesos", "Halter", "003"}, std::tuple{"Cordas", "Pular", "004"},
                                              std::tuple{"pesos", "Anilha", "001"}, std::tuple{"Pesos", "Barra", "002"}})
        QVERIFY(pecas.insert(Row{{"Grupo", grupo}, {"Nome", nome}, {"Codigo", codigo}, {"Obs", "não listada"}}).ok());
    LookupSpec s = spec();
    s.tabela = "Peca";
    s.indice = "Peca2";
    s.filtro = [](AppContext &ctx) { return Params{ctx.st.NomeCidade}; };
    colunasComChave(s, "Nome", 20, "Codigo", 3, [](const QString &c) { return c + "*"; });
    t.ctx.st.NomeCidade = "PESOS";
    const Preenchimento p = preenche(t.ctx, s);
    QVERIFY(p.linhas.ok());
    QCOMPARE(p.linhas.value, (QStringList{"Anilha               - 001*", "Barra                - 002*",
                                          "Halter               - 003*"}));
    QCOMPARE(s.chave(p.linhas.value[1]), QString("002"));
    QCOMPARE(p.enviadas, 1);
    for (const QStringList &c : p.colunas)
        QVERIFY2(mesmosNomes(c, {"Nome", "Codigo"}), qPrintable(c.join(',')));
}

void TstLookupDialog::cadaPesquisaLeSuasColunas()
{
    // Every lookup of the program fills its list with one statement of the columns
    // its lines show.
    const QStringList pesquisas = {"PesquisaEstado", "PesquisaCidade", "PesquisaBairro", "PesquisaHorario",
                                   "PesquisaInstrutor", "PesquisaAutorizador", "PesquisaDepartamento",
                                   "PesquisaAparelho", "PesquisaObjetivo", "PesquisaClassificacao", "PesquisaPlano",
                                   "PesquisaCategoria", "PesquisaMedidaCorporal", "PesquisaCargo"};
    TestContext t;
    for (const QString &nome : pesquisas) {
        const FormFactory *f = FormRegistry::instance().find(nome);
        QVERIFY2(f, qPrintable(nome));
        std::unique_ptr<QWidget> w((*f)(t.ctx, nullptr));
        auto *d = qobject_cast<LookupDialog *>(w.get());
        QVERIFY2(d && d->carregou(), qPrintable(nome));
        const LookupSpec &s = d->spec();
        QVERIFY2(!s.colunas.isEmpty() && !s.registros, qPrintable(nome));
        // One record with "1" in every text column (the filter's too) and 1 in every number.
        const TableDef *def = t.db().table(s.tabela).def();
        QVERIFY2(def, qPrintable(nome));
        Row r;
        for (const Column &c : def->columns) {
            if (c.type == ColType::Text || c.type == ColType::Memo)
                r.set(c.name, Value("1"));
            else if (c.type == ColType::Int || c.type == ColType::Long)
                r.set(c.name, Value(1));
        }
        QVERIFY2(t.db().table(s.tabela).insert(r).ok(), qPrintable(nome));
        t.ctx.st.NomeCidade = "1";
        const Preenchimento p = preenche(t.ctx, s);
        QVERIFY2(p.linhas.ok() && p.linhas.value.size() == 1, qPrintable(nome));
        QVERIFY2(p.enviadas == 1, qPrintable(nome));
        QVERIFY2(p.colunas.size() == 1 && mesmosNomes(p.colunas[0], s.colunas),
                 qPrintable(nome + ": " + p.colunas.value(0).join(',')));
    }
}

QTEST_MAIN(TstLookupDialog)
#include "tst_lookupdialog.moc"
