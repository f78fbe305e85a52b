#include "core/Navigator.h"
#include "data/Transaction.h"
#include "support/PercursoLista.h"
#include "support/TestContext.h"
#include "ui/patterns/LookupDialog.h"
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QStringListModel>
#include <limits>
#include <QTest>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(lookupTestTables)
{
    cat.addTable({QStringLiteral("Coisa"),
                  {text("Codigo", 3), text("Descricao", 40)},
                  {index("Coisa1", {"Codigo"}, true), index("Coisa2", {"Descricao"})}});
    cat.addTable({QStringLiteral("Passo"), {longint("Ordem"), text("Nome", 30)}, {index("Passo1", {"Ordem"})}});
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
    ListaLinhas *l = d.lista()->lista();
    const QPoint p = l->retanguloDaLinha(linha).center();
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
    void incrementalComoCompleto_data();
    void incrementalComoCompleto();
    void restoChegaEmLotes();
    void falhaNoMeioGuardaAsLinhas();
    void buscaLeSoAteAchar_data();
    void buscaLeSoAteAchar();
    void buscaNoBanco_data();
    void buscaNoBanco();
    void buscaNoBancoComOutraEstacao();
    void buscaLentaNaoParteOTexto_data();
    void buscaLentaNaoParteOTexto();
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

namespace {
// `n` things named so that a seek finds groups: "Alfa" in the first half, "Mega"
// after it, and one "Zeta" last.
void poeVarias(TestContext &t, int n)
{
    Transaction tr(t.db());
    for (int i = 0; i < n; ++i) {
        const QString grupo = i < n / 2 ? "Alfa" : i < n - 1 ? "Mega" : "Zeta";
        poe(t, QString("%1").arg(i, 3, 10, QChar('0')), QString("%1 %2").arg(grupo).arg(i, 4, 10, QChar('0')));
    }
    QVERIFY(tr.commit().ok());
}

LookupSpec specDe(bool caixa)
{
    LookupSpec s = spec();
    s.caixaDeLista = caixa;
    s.moveComCtrl = !caixa; // the edit line's list takes Ctrl+Home and Ctrl+End from the dialog
    return s;
}

// Lines on one page of a shown lookup's list of that kind.
int linhasPorTela(TestContext &t, bool caixa)
{
    poe(t, "999", "Sonda");
    LookupDialog d(t.ctx, nullptr, specDe(caixa));
    if (!mostra(d))
        return -1;
    const int n = d.listaLinhas()->linhasPorPagina();
    t.db().exec("DELETE FROM Coisa");
    return n;
}
} // namespace

// A lookup whose list fills in batches (a screen first, then three lines at a time)
// shows, selects and hands back what one whose lines are all in does, key by key,
// including moves and seeks past the lines read so far.
void TstLookupDialog::incrementalComoCompleto_data()
{
    QTest::addColumn<QString>("tamanho"); // vazia, uma, tela (exactly one screen), varias (five screens)
    QTest::addColumn<bool>("caixa");      // a plain list (else an edit line above the list)
    QTest::addColumn<QStringList>("teclas");
    const QStringList descer{"PageDown", "PageDown", "PageDown", "Down", "Up", "PageUp", "Down", "Return"};
    QTest::newRow("empty, plain") << "vazia" << true << QStringList{"Down", "End", "seek:Z", "Return"};
    QTest::newRow("empty, edit line") << "vazia" << false << QStringList{"Down", "Ctrl+End", "Return"};
    QTest::newRow("one line, plain") << "uma" << true << QStringList{"Down", "Down", "End", "Home", "Return"};
    QTest::newRow("one line, edit line") << "uma" << false << QStringList{"Down", "Ctrl+End", "Return"};
    QTest::newRow("one screen, plain") << "tela" << true << QStringList{"PageDown", "PageDown", "Home", "End", "Return"};
    QTest::newRow("one screen, edit line") << "tela" << false
                                           << QStringList{"PageDown", "Ctrl+End", "Ctrl+Home", "Return"};
    QTest::newRow("many screens, moves, plain") << "varias" << true << descer;
    QTest::newRow("many screens, moves, edit line") << "varias" << false << descer;
    QTest::newRow("many screens, End") << "varias" << true << QStringList{"End", "Up", "Home", "Return"};
    QTest::newRow("many screens, Ctrl+End, plain") << "varias" << true << QStringList{"Ctrl+End", "Ctrl+Home", "Return"};
    QTest::newRow("many screens, Ctrl+End, edit line") << "varias" << false
                                                       << QStringList{"Ctrl+End", "Up", "Ctrl+Home", "Return"};
    QTest::newRow("many screens, seek past the lines in") << "varias" << true
                                                           << QStringList{"seek:M", "Down", "seek:Z", "Return"};
    QTest::newRow("many screens, Down past the lines in") << "varias" << true << QStringList(40, "Down") + QStringList{"Return"};
}

void TstLookupDialog::incrementalComoCompleto()
{
    QFETCH(QString, tamanho);
    QFETCH(bool, caixa);
    QFETCH(QStringList, teclas);
    TestContext t;
    const int tela = linhasPorTela(t, caixa);
    QVERIFY(tela > 2);
    const int n = tamanho == "vazia" ? 0 : tamanho == "uma" ? 1 : tamanho == "tela" ? tela : 5 * tela;
    poeVarias(t, n);

    const auto roda = [&](int primeiroLote, QStringList *linhas, bool *completoAntes) {
        LookupSpec s = specDe(caixa);
        s.primeiroLote = primeiroLote;
        s.lote = 3;
        t.ctx.st.CodAparelho = "antes";
        LookupDialog d(t.ctx, nullptr, s);
        if (!mostra(d))
            return QStringList{"not shown"};
        *completoAntes = d.listaLinhas()->completo();
        const QStringList passos = percorre(d, teclas, [&] { return t.ctx.st.CodAparelho; });
        d.listaLinhas()->completa();
        *linhas = d.listaLinhas()->linhas();
        return passos;
    };
    QStringList linhasCompleto, linhasLotes;
    bool completo = false, lotesCompleto = false;
    const QStringList esperado = roda(100000, &linhasCompleto, &completo);
    const QStringList passos = roda(1, &linhasLotes, &lotesCompleto);
    QVERIFY(completo);
    // Past one screen the keys found lines still to be read.
    QCOMPARE(lotesCompleto, n <= tela);
    QCOMPARE(passos, esperado);
    QCOMPARE(linhasLotes, linhasCompleto);
    QCOMPARE(linhasCompleto.size(), n);
    QCOMPARE(linhasCompleto, linhasDaPesquisa(t.ctx, spec()).value);
}

// The first screen shows at once; the rest comes in from the event loop a batch at
// a time, in order, and the end is told once.
void TstLookupDialog::restoChegaEmLotes()
{
    TestContext t;
    const int tela = linhasPorTela(t, true);
    poeVarias(t, 5 * tela);
    LookupSpec s = specDe(true);
    s.primeiroLote = 1;
    s.lote = 3;
    LookupDialog d(t.ctx, nullptr, s);
    ListaLinhas *l = d.listaLinhas();
    QSignalSpy lotes(l, &ListaLinhas::loteLido), fim(l, &ListaLinhas::completou);
    QVERIFY(mostra(d));
    const int primeiro = l->count();
    QVERIFY(primeiro > tela && primeiro < 5 * tela);
    QVERIFY(todasAsLinhasLidas(l));
    QCOMPARE(fim.count(), 1);
    QVERIFY(lotes.count() >= 2);
    for (int i = 1; i < lotes.count(); ++i)
        QVERIFY(lotes[i][0].toInt() > lotes[i - 1][0].toInt());
    QCOMPARE(lotes.last()[0].toInt(), 5 * tela);
    QCOMPARE(l->linhas(), linhasDaPesquisa(t.ctx, spec()).value);
    QCOMPARE(t.ctx.st.CodAparelho, QString()); // a fill hands nothing back
}

namespace {
// Five lines, then a read that fails.
class FonteQueFalha : public FonteLinhas {
public:
    DbResult<QStringList> mais(int n) override
    {
        ++leituras;
        DbResult<QStringList> r;
        if (dadas_ >= 5) {
            falhou_ = true;
            r.status = DbStatus::error(DbCode::TableLocked, "travada");
            return r;
        }
        for (int i = 0; i < n && dadas_ < 5; ++i)
            r.value << QString("Linha %1").arg(++dadas_);
        return r;
    }
    bool acabou() const override { return falhou_; }
    static inline int leituras = 0;

private:
    int dadas_ = 0;
    bool falhou_ = false;
};
} // namespace

// A batch that fails ends the fill: the lines read stay, the failure is said once
// (when the lookup says its failures), and nothing more is read.
void TstLookupDialog::falhaNoMeioGuardaAsLinhas()
{
    for (bool diz : {true, false}) {
        TestContext t;
        LookupSpec s = spec();
        s.caixaDeLista = true;
        s.mostraFalhas = diz;
        s.fonteLinhas = [](AppContext &, int) { return std::make_unique<FonteQueFalha>(); };
        FonteQueFalha::leituras = 0;
        if (diz)
            t.msgs->answer(Resp::Ok);
        LookupDialog d(t.ctx, nullptr, s);
        QVERIFY(mostra(d));
        QVERIFY(todasAsLinhasLidas(d.listaLinhas()));
        QCOMPARE(d.listaLinhas()->linhas(), (QStringList{"Linha 1", "Linha 2", "Linha 3", "Linha 4", "Linha 5"}));
        QCOMPARE(t.msgs->shown.size(), diz ? 1 : 0);
        QCOMPARE(FonteQueFalha::leituras, 2);
        QTest::keyClick(d.listaLinhas(), Qt::Key_End);
        QCOMPARE(d.listaLinhas()->currentRow(), 4);
        QCOMPARE(FonteQueFalha::leituras, 2);
    }
}

namespace {
// Lines handed over as asked, counting those handed in `lidas` (which outlives the
// source: the list lets go of a source at its end).
class FonteContada : public FonteLinhas {
public:
    FonteContada(QStringList l, qsizetype &lidas) : lidas(lidas), l_(std::move(l)) {}
    DbResult<QStringList> mais(int n) override
    {
        DbResult<QStringList> r;
        r.value = l_.mid(proxima_, n);
        proxima_ += r.value.size();
        lidas += r.value.size();
        return r;
    }
    bool acabou() const override { return proxima_ >= l_.size(); }
    qsizetype &lidas;

private:
    QStringList l_;
    qsizetype proxima_ = 0;
};

// 20,000 lines: "Primeira" first, "Zebra" at lines 1234 and 15000, the others
// beginning with one of five fruits in turn (the third line is a "Caju").
QStringList linhasDeBusca()
{
    static const char *const frutas[] = {"Abacate", "Banana", "Caju", "Damasco", "Figo"};
    QStringList l;
    for (int i = 0; i < 20000; ++i)
        l << (i == 0                 ? QStringLiteral("Primeira linha")
              : i == 1234 || i == 15000 ? QStringLiteral("Zebra %1").arg(i)
                                        : QStringLiteral("%1 %2").arg(QLatin1String(frutas[i % 5])).arg(i));
    return l;
}

void tecla(QWidget *w, const QString &t)
{
    if (t.startsWith(QLatin1String("seek:")))
        QTest::keyClicks(w, t.mid(5));
    else if (t == QLatin1String("Down"))
        QTest::keyClick(w, Qt::Key_Down);
    else if (t == QLatin1String("End"))
        QTest::keyClick(w, Qt::Key_End);
    else if (t == QLatin1String("Up"))
        QTest::keyClick(w, Qt::Key_Up);
    else if (t == QLatin1String("PageUp"))
        QTest::keyClick(w, Qt::Key_PageUp);
    else if (t == QLatin1String("Home"))
        QTest::keyClick(w, Qt::Key_Home);
    else if (t == QLatin1String("Ctrl+End"))
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    else
        qFatal("unknown key %s", qPrintable(t));
}
// A seek's bench: a plain list holding every line beside a list that fills from
// `fonte` (its first 50 lines in, 100 a batch, no batches from the timer: only what
// the keys read), keys within the keyboard interval making one text. Neither takes
// the focus, which would make a line current in one of them.
struct BancadaDeBusca {
    BancadaDeBusca(const QStringList &linhas, std::unique_ptr<FonteLinhas> fonte) : modelo(linhas)
    {
        QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
        completa.setModel(&modelo);
        completa.setUniformItemSizes(true);
        completa.resize(300, 100);
        completa.setFocusPolicy(Qt::NoFocus);
        completa.show();
        lista.setFocusPolicy(Qt::NoFocus);
        lista.resize(300, 100);
        lista.show();
        lista.setPrimeiroLote(50);
        lista.setLote(100);
        lista.preenche(std::move(fonte));
        lista.para();
        QCoreApplication::processEvents();
    }
    ~BancadaDeBusca() { QApplication::setKeyboardInputInterval(intervalo); }
    const int intervalo = QApplication::keyboardInputInterval();
    QListView completa;
    QStringListModel modelo;
    ListaLinhas lista;
};
} // namespace

void TstLookupDialog::buscaLeSoAteAchar_data()
{
    // The keys before the seek, the text typed (keys within the keyboard interval
    // make one text), and the lines the seek reads: the first 50 are in, 100 a batch.
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<int>("lidas");
    QTest::newRow("match loaded") << QStringList{} << "c" << 0;
    QTest::newRow("match loaded, a longer text") << QStringList{} << "caju 7" << 0;
    QTest::newRow("match a few batches on") << QStringList{} << "ze" << 1200;
    QTest::newRow("match on the batch after the last line in") << QStringList(50, "Down") << "a" << 100;
    QTest::newRow("the same letter again") << QStringList{} << "zz" << 19950;
    QTest::newRow("no match") << QStringList{"Down"} << "nada" << 19950;
    QTest::newRow("wrap to the top") << QStringList{"Down", "Down"} << "pr" << 19950;
    QTest::newRow("seek after End") << QStringList{"Down", "End"} << "ze" << 0;
    QTest::newRow("seek after Ctrl+End") << QStringList{"Down", "Ctrl+End"} << "prim" << 0;
}

// A seek reads on from the lines in only until a line matches, a batch at a time, and
// goes round to the top only once every line is in; the lines it finds are those a
// plain list holding every line finds with the same keys.
void TstLookupDialog::buscaLeSoAteAchar()
{
    QFETCH(QStringList, antes);
    QFETCH(QString, busca);
    QFETCH(int, lidas);
    const QStringList linhas = linhasDeBusca();
    qsizetype lidasAgora = 0;
    BancadaDeBusca b(linhas, std::make_unique<FonteContada>(linhas, lidasAgora));
    QListView &completa = b.completa;
    QStringListModel &modelo = b.modelo;
    ListaLinhas &l = b.lista;
    QCOMPARE(l.count(), 50);

    for (const QString &t : std::as_const(antes)) {
        tecla(&completa, t);
        tecla(&l, t);
        QCOMPARE(l.currentRow(), completa.currentIndex().row());
    }
    const qsizetype antesDaBusca = lidasAgora;
    for (const QChar c : std::as_const(busca)) {
        tecla(&completa, QStringLiteral("seek:") + c);
        tecla(&l, QStringLiteral("seek:") + c);
        QCOMPARE(l.currentRow(), completa.currentIndex().row());
        QCOMPARE(l.linha(l.currentRow()), modelo.data(completa.currentIndex()).toString());
    }
    QCOMPARE(lidasAgora - antesDaBusca, qsizetype(lidas));
    QVERIFY(l.currentRow() != -1 || busca == "nada");
    // What is in stands as in the full list.
    for (int i = 0; i < l.count(); i += 97)
        QCOMPARE(l.linha(i), linhas[i]);
}

namespace {
// The lines of `linhasDeBusca` in the database, in the table's order, each row read
// counted in `lidas`; the lines sought in the database by their beginning.
void poePassos(TestContext &t, const QStringList &linhas)
{
    Transaction tr(t.db());
    Table passo = t.db().table("Passo");
    for (int i = 0; i < linhas.size(); ++i)
        QVERIFY(passo.insert(Row{{"Ordem", qint64(10 * i)}, {"Nome", linhas[i]}}).ok());
    QVERIFY(tr.commit().ok());
}

std::unique_ptr<FonteLinhas> fonteDePassos(Database &db, qsizetype &lidas)
{
    LeituraEmLotes::Consulta c;
    c.colunas = "Nome";
    c.tabela = "Passo";
    c.ordem = {"Ordem", "RegId"};
    return fonteEmLotes(
        LeituraEmLotes(db, c),
        [&lidas](const Row &r) {
            ++lidas;
            return r.text("Nome");
        },
        {},
        [&db](const QString &texto) {
            return std::optional<FiltroDeBusca>(FiltroDeBusca{db.startsWithExpr("coalesce(Nome, '')"),
                                                              {Value(Database::likePrefix(texto))}});
        });
}

// The first 3,000 lines of `linhasDeBusca`, a "Zebra" at 1234 and 2800.
QStringList passos()
{
    QStringList l = linhasDeBusca().mid(0, 3000);
    l[2800] = QStringLiteral("Zebra 2800");
    return l;
}

// The lines of a fresh read of every row.
QStringList todosOsPassos(Database &db)
{
    qsizetype n = 0;
    return todasAsLinhas(*fonteDePassos(db, n)).value;
}
} // namespace

void TstLookupDialog::buscaNoBanco_data()
{
    // The keys before the seek, the text typed, the keys after it, and at most how
    // many rows the seek reads: the first 50 lines are in, 100 a batch; a line found
    // in the database comes with a screenful (100) after it and one before it.
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("depois");
    QTest::addColumn<int>("lidas");
    const QStringList nada;
    QTest::newRow("match loaded") << nada << "c" << nada << 0;
    QTest::newRow("match far ahead") << nada << "ze" << nada << 201;
    QTest::newRow("match far ahead, then up into the rows not read")
        << nada << "ze" << QStringList{"Up", "PageUp", "PageUp", "Up"} << 10000;
    QTest::newRow("the same letter again: the next far ahead") << nada << "zz" << QStringList{"Down"} << 402;
    QTest::newRow("no match") << QStringList{"Down"} << "nada" << nada << 0;
    QTest::newRow("wrap to the top") << QStringList{"Down", "Down"} << "pr" << nada << 0;
    QTest::newRow("wrap to a line far ahead") << QStringList{"Down"} << "zzz" << nada << 603;
    QTest::newRow("seek after End") << QStringList{"Down", "End"} << "ze" << nada << 0;
    QTest::newRow("seek after a seek, back at the top")
        << nada << "ze" << QStringList{"Home", "seek:z", "Down", "End", "Up"} << 20000;
}

// A seek in a list whose source seeks in the database finds, key by key, the lines a
// plain list holding every line finds, reading few rows: not those before the line
// found. The rows left blank read as they are moved onto, and once every line is in
// they are the lines of the whole query, in order.
void TstLookupDialog::buscaNoBanco()
{
    QFETCH(QStringList, antes);
    QFETCH(QString, busca);
    QFETCH(QStringList, depois);
    QFETCH(int, lidas);
    TestContext t;
    const QStringList linhas = passos();
    poePassos(t, linhas);
    qsizetype lidasAgora = 0;
    BancadaDeBusca b(linhas, fonteDePassos(t.db(), lidasAgora));
    QListView &completa = b.completa;
    QStringListModel &modelo = b.modelo;
    ListaLinhas &l = b.lista;
    QCOMPARE(l.count(), 50);

    const auto mesmaLinha = [&] {
        QCOMPARE(l.currentRow(), completa.currentIndex().row());
        if (l.currentRow() >= 0)
            QCOMPARE(l.linha(l.currentRow()), modelo.data(completa.currentIndex()).toString());
    };
    for (const QString &k : std::as_const(antes)) {
        tecla(&completa, k);
        tecla(&l, k);
        mesmaLinha();
    }
    const qsizetype antesDaBusca = lidasAgora;
    for (const QChar c : std::as_const(busca)) {
        tecla(&completa, QStringLiteral("seek:") + c);
        tecla(&l, QStringLiteral("seek:") + c);
        mesmaLinha();
        // Showing the list round the line found reads nothing more.
        const qsizetype achada = lidasAgora;
        QCoreApplication::processEvents();
        QCOMPARE(lidasAgora, achada);
    }
    for (const QString &k : std::as_const(depois)) {
        tecla(&completa, k);
        tecla(&l, k);
        mesmaLinha();
        QCoreApplication::processEvents();
    }
    QVERIFY2(lidasAgora - antesDaBusca <= lidas, qPrintable(QString::number(lidasAgora - antesDaBusca)));
    QVERIFY(l.currentRow() != -1 || busca == "nada");
    const int atual = l.currentRow();
    l.completa();
    QCOMPARE(l.currentRow(), atual);
    QCOMPARE(l.linhas(), linhas);
    QCOMPARE(l.count(), linhas.size());
}

// Rows stored and removed by another workstation between a seek and the reading of
// the rows it left blank: once every line is in, the list holds the lines of the
// whole query as it stands but for a row stored where the lines were read already
// (as a list read in batches does), and the line found stays current.
void TstLookupDialog::buscaNoBancoComOutraEstacao()
{
    TestContext t;
    poePassos(t, passos());
    ListaLinhas l;
    l.setPrimeiroLote(50);
    l.setLote(100);
    qsizetype lidas = 0;
    l.preenche(fonteDePassos(t.db(), lidas));
    l.para();
    l.keyboardSearch("Zebra 1234");
    QCOMPARE(l.currentRow(), 1234);
    auto outra = Database::open(t.dbSpec);
    QVERIFY2(outra.ok(), qPrintable(outra.status.text()));
    Table passo = outra.value->table("Passo");
    // Among the rows left blank, among those read round the line found, and ahead.
    for (qint64 ordem : {605, 615, 12305, 25005})
        QVERIFY(passo.insert(Row{{"Ordem", ordem}, {"Nome", QString("Nova %1").arg(ordem)}}).ok());
    QVERIFY(outra.value->exec("DELETE FROM Passo WHERE Ordem IN (700, 710, 720, 730, 20000)").ok());
    const QString achada = l.linha(l.currentRow());
    l.completa();
    QCOMPARE(l.linha(l.currentRow()), achada);
    QStringList agora = todosOsPassos(t.db());
    QVERIFY(agora.removeOne("Nova 12305"));
    QVERIFY(agora.contains("Nova 605") && agora.contains("Nova 25005"));
    QCOMPARE(l.linhas(), agora);
    QCOMPARE(l.count(), agora.size());
    for (int i = 0; i < l.count(); i += 37)
        QCOMPARE(l.linha(i), agora[i]);
}

namespace {
// A source that takes `atraso` ms of the list's clock for every read and seek (the
// lines it hands over from a seek too), as a loaded machine or a far server does.
class FonteLenta : public FonteLinhas {
public:
    FonteLenta(std::unique_ptr<FonteLinhas> f, qint64 &relogio, qint64 atraso)
        : f_(std::move(f)), relogio_(relogio), atraso_(atraso)
    {
    }
    DbResult<QStringList> mais(int n) override
    {
        relogio_ += atraso_;
        return f_->mais(n);
    }
    bool acabou() const override { return f_->acabou(); }
    std::optional<DbResult<LinhaAchada>> procura(const QString &texto) override
    {
        relogio_ += atraso_;
        auto r = f_->procura(texto);
        if (r && r->value.daLinha)
            r->value.daLinha = std::make_unique<FonteLenta>(std::move(r->value.daLinha), relogio_, atraso_);
        return r;
    }
    std::optional<DbResult<QStringList>> ultimas(int n) override
    {
        relogio_ += atraso_;
        return f_->ultimas(n);
    }

private:
    std::unique_ptr<FonteLinhas> f_;
    qint64 &relogio_;
    qint64 atraso_;
};
} // namespace

void TstLookupDialog::buscaLentaNaoParteOTexto_data()
{
    // Whether the source seeks in the database (else the list reads on), whether the
    // keys carry the time they were pressed (as the window system's do), the keys
    // typed, and the key before which the user pauses past the keyboard interval
    // (-1: none).
    QTest::addColumn<bool>("noBanco");
    QTest::addColumn<bool>("comHora");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<int>("pausa");
    for (bool noBanco : {true, false})
        for (bool comHora : {true, false}) {
            const QString nome =
                QString(noBanco ? "database seek" : "read-on") + (comHora ? ", key times" : ", no key times");
            QTest::newRow(qPrintable(nome + ", no pause")) << noBanco << comHora << "zebra 28" << -1;
            QTest::newRow(qPrintable(nome + ", a pause starts a new text")) << noBanco << comHora << "zebz" << 3;
        }
}

// Keys typed one right after another make one text however long each key's seek
// takes; the pause that starts a new text is the user's own. The lines are those a
// plain list holding every line lands on with the same keys.
void TstLookupDialog::buscaLentaNaoParteOTexto()
{
    QFETCH(bool, noBanco);
    QFETCH(bool, comHora);
    QFETCH(QString, busca);
    QFETCH(int, pausa);
    TestContext t;
    const QStringList linhas = passos();
    qsizetype lidas = 0;
    std::unique_ptr<FonteLinhas> fonte;
    if (noBanco) {
        poePassos(t, linhas);
        fonte = fonteDePassos(t.db(), lidas);
    } else {
        fonte = std::make_unique<FonteContada>(linhas, lidas);
    }
    const int intervalo = 400;
    qint64 relogio = 1000000;
    BancadaDeBusca b(linhas, std::make_unique<FonteLenta>(std::move(fonte), relogio, 3 * intervalo));
    ListaLinhas &l = b.lista;
    l.setRelogio([&relogio] { return relogio; });
    // The plain list stands for the keys' pauses: one text until the pause, where a
    // list that has had no key yet takes over the line.
    auto completa = std::make_unique<QListView>();
    completa->setModel(&b.modelo);
    quint64 hora = 5000;
    for (int i = 0; i < busca.size(); ++i) {
        if (i == pausa) {
            const QModelIndex atual = completa->currentIndex();
            completa = std::make_unique<QListView>();
            completa->setModel(&b.modelo);
            completa->setCurrentIndex(atual);
            hora += intervalo + 1;
            relogio += intervalo + 1;
        }
        hora += 10;
        completa->keyboardSearch(QString(busca[i]));
        QApplication::setKeyboardInputInterval(intervalo);
        if (comHora) {
            QKeyEvent tecla(QEvent::KeyPress, busca[i].toUpper().unicode(), Qt::NoModifier, QString(busca[i]));
            tecla.setTimestamp(hora);
            QApplication::sendEvent(&l, &tecla);
        } else {
            QTest::keyClick(&l, busca[i].toLatin1());
        }
        QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
        QCOMPARE(l.currentRow(), completa->currentIndex().row());
        QCOMPARE(l.linha(l.currentRow()), b.modelo.data(completa->currentIndex()).toString());
    }
    // "zebra 28" as one text, or "zeb" (the first "Zebra") and, after the pause, "z":
    // the next.
    QCOMPARE(l.linha(l.currentRow()), QStringLiteral("Zebra 2800"));
}

QTEST_MAIN(TstLookupDialog)
#include "tst_lookupdialog.moc"
