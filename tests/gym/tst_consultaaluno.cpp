// The member browser: its lines in name order read a window at a time, the search
// by the beginning of the name and by the code (typed wildcards count as themselves,
// letter case and accents ignored), red lines, a list larger than 16-bit counters,
// and the commands that open the register, the fee list and the programme ticket.
#include "support/FormDriver.h"
#include "gym/alunos/ConsultaAluno.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using namespace kelmo;
using namespace kelmo::alunos;
using namespace kelmo::test;

namespace {

struct Membro {
    QString codigo;
    Value nome;
    QString situacao = QStringLiteral("N");
    Value valor = Value::null();
    Value dia = Value::null();
    QString objetivo = QString();
};

void poe(TestContext &t, const Membro &m)
{
    Row r{{"Codigo", m.codigo}, {"Nome", m.nome}, {"Situacao", m.situacao}, {"Valor", m.valor},
          {"DiaVencimento", m.dia}};
    if (!m.objetivo.isEmpty())
        r.set("Objetivo", m.objetivo);
    QVERIFY(t.db().table("Aluno").insert(r).ok());
}

void poe(TestContext &t, const QString &codigo, const Value &nome, const QString &situacao = "N")
{
    poe(t, Membro{codigo, nome, situacao});
}

void objetivo(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Objetivo").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

QStringList codigos(const QList<LinhaConsulta> &l)
{
    QStringList c;
    for (const LinhaConsulta &x : l)
        c << x.codigo;
    return c;
}

QStringList codigos(const ListaConsultaAluno &m)
{
    QStringList c;
    for (int i = 0; i < m.rowCount(); ++i)
        c << m.linha(i).codigo;
    return c;
}

// `n` members whose codes follow one another and whose names repeat in blocks, in
// one statement (fast on both engines).
void muitos(TestContext &t, int n)
{
    const QString codigo = onPostgres() ? "lpad(i::text, 6, '0')" : "substr('000000' || i, -6, 6)";
    const QString nome = onPostgres() ? "'Membro ' || lpad((i / 3)::text, 6, '0')" : "'Membro ' || substr('000000' || (i / 3), -6, 6)";
    auto r = t.db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO Aluno (Codigo, Nome, Situacao) SELECT %2, %3, 'N' FROM n")
                             .arg(n).arg(codigo, nome));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

// The whole list in its order, read at once (the reference the windows are held to).
QStringList ordemCompleta(TestContext &t)
{
    auto r = t.db().select("SELECT Codigo FROM Aluno ORDER BY CASE WHEN Nome IS NULL THEN 0 ELSE 1 END, Nome, RegId");
    QStringList c;
    for (const Row &row : std::as_const(r.value))
        c << row.text("Codigo");
    return c;
}

std::unique_ptr<ConsultaAluno> abreConsulta(TestContext &t)
{
    auto f = abreForm<ConsultaAluno>(t, "ConsultaAluno");
    if (!f)
        return f;
    for (int i = 0; i < 1000 && !f->preenchido(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return f->preenchido() ? std::move(f) : nullptr;
}

// The code of the highlighted line, whether or not it counts as selected.
QString destacada(ConsultaAluno &f)
{
    const QModelIndex i = f.ListView1->currentIndex();
    return i.isValid() ? f.modelo()->linha(i.row()).codigo : QString();
}

void tecla(ConsultaAluno &f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(f.TxtPesquisa, k, m);
    QCoreApplication::processEvents();
}

// A small gym: members out of name order, one without a name, names that differ in
// letter case and accents only, wildcard characters, a code stored without zeros.
void academia(TestContext &t)
{
    objetivo(t, "001", "Hipertrofia");
    objetivo(t, "007", "Emagrecimento");
    poe(t, {"000004", "josé maria", "N", Money::fromDouble(1234.5), 5, "001"});
    poe(t, {"000001", "Álvaro Dias", "B", Value::null(), Value::null(), "009"});
    poe(t, {"000003", Value::null(), "", Money::fromDouble(80), 10, ""});
    poe(t, {"000002", "bruno", "n", Money::fromDouble(99.9), 31, "7"});
    poe(t, {"000010", "JOSÉ Alves", "N"});
    poe(t, {"000006", "Ana_Paula", "N"});
    poe(t, {"000007", "Anabela", "N"});
    poe(t, {"000008", "Ana%Lima", "N"});
    poe(t, {"000009", "[Grupo] Treino", "N"});
    poe(t, {"12", "Zeca", "N"});
    poe(t, {"ABC", "Abade", "N"});
    poe(t, {"000300", "abcd", "N"});
    poe(t, {"BRU", "Xavier", "N"});
    poe(t, {"000011", "000011 Equipe", "N"});
}

} // namespace

class TstConsultaAluno : public QObject {
    Q_OBJECT
private slots:
    void linhasEColunas();
    void janelasPercorremALista_data();
    void janelasPercorremALista();
    void modeloLeAosPoucos();
    void procura_data();
    void procura();
    void codigosMostradosComo();
    void maisDe32767Alunos();

    void abreEPreenche();
    void pesquisaPorNomeCompletaONome_data();
    void pesquisaPorNomeCompletaONome();
    void pesquisaPorCodigo();
    void umaIdaAoServidorPorTela();
    void apagarNaoSeleciona();
    void semResultadoDestacaAPrimeira();
    void setasNaCaixaVaoParaALista();
    void cliqueNaLinha();
    void botoesSemAlunoRecusam_data();
    void botoesSemAlunoRecusam();
    void novoEAlterarAbremOCadastro();
    void cadastroAbertoPorBaixo();
    void mensalidades();
    void imprimirPrograma();
    void teclasDoFormulario();
};

// ---------------------------------------------------------------- rules

void TstConsultaAluno::linhasEColunas()
{
    TestContext t;
    academia(t);
    if (QTest::currentTestFailed())
        return;
    auto r = primeirasLinhas(t.ctx, 100);
    QVERIFY(r.ok());
    // Without a name first, then by name in the language's order (signs, digits,
    // letters), letter case and accents aside.
    QCOMPARE(codigos(r.value), (QStringList{"000003", "000009", "000011", "ABC", "000300", "000001", "000006",
                                            "000008", "000007", "000002", "000010", "000004", "BRU", "12"}));
    QCOMPARE(codigos(r.value), ordemCompleta(t));
    QVERIFY(r.value.first().semNome);

    QHash<QString, LinhaConsulta> por;
    for (const LinhaConsulta &l : std::as_const(r.value))
        por.insert(l.codigo, l);
    struct Caso {
        QString codigo;
        QStringList colunas;
        bool vermelha;
    };
    const Caso casos[] = {
        {"000004", {"josé maria", "000004", "1.234,50", "05", "Hipertrofia"}, false},
        {"000001", {"Álvaro Dias", "000001", "", "", ""}, true},           // objective not registered
        {"000003", {"", "000003", "80,00", "10", ""}, true},               // empty status: red
        {"000002", {"bruno", "000002", "99,90", "31", "Emagrecimento"}, false}, // "7" is looked up as "007"
        {"12", {"Zeca", "000012", "", "", ""}, false},
    };
    for (const Caso &c : casos) {
        const LinhaConsulta &l = por.value(c.codigo);
        for (int col = 0; col < NumColunas; ++col)
            QCOMPARE(textoColuna(l, col), c.colunas[col]);
        QCOMPARE(linhaVermelha(l.situacao), c.vermelha);
        QCOMPARE(corDaLinha(l.situacao), c.vermelha ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    QCOMPARE((QStringList{tituloColuna(0), tituloColuna(1), tituloColuna(2), tituloColuna(3), tituloColuna(4)}),
             (QStringList{"Nome", "Código", "Valor Mensal.", "Dia Venc.", "Objetivo"}));
    QCOMPARE(larguraColuna(ColNome) + larguraColuna(ColCodigo) + larguraColuna(ColValor) + larguraColuna(ColDia)
                 + larguraColuna(ColObjetivo),
             3750 + 825 + 1575 + 1050 + 3375);
    QCOMPARE(alinhamentoColuna(ColCodigo), Qt::AlignHCenter);
    QCOMPARE(alinhamentoColuna(ColValor), Qt::AlignRight);
}

void TstConsultaAluno::janelasPercorremALista_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
}

void TstConsultaAluno::janelasPercorremALista()
{
    // Walking the list a few lines at a time, forwards and backwards, gives the whole
    // list in order: members without a name, repeated names (same name in other
    // letter case too) across the window borders.
    QFETCH(int, n);
    TestContext t;
    academia(t);
    poe(t, "000020", Value::null());
    poe(t, "000021", "Bruno");
    poe(t, "000022", "BRUNO");
    poe(t, "000023", Value::null());
    const QStringList todos = ordemCompleta(t);
    QCOMPARE(todos.size(), 18);

    QList<LinhaConsulta> frente = primeirasLinhas(t.ctx, n).value;
    for (int i = 0; i < 100 && !frente.isEmpty(); ++i) {
        auto mais = linhasDepois(t.ctx, posicao(frente.last()), n);
        QVERIFY(mais.ok());
        if (mais.value.isEmpty())
            break;
        QVERIFY(mais.value.size() <= n);
        frente += mais.value;
    }
    QCOMPARE(codigos(frente), todos);

    QList<LinhaConsulta> tras = ultimasLinhas(t.ctx, n).value;
    for (int i = 0; i < 100 && !tras.isEmpty(); ++i) {
        auto mais = linhasAntes(t.ctx, posicao(tras.first()), n);
        QVERIFY(mais.ok());
        if (mais.value.isEmpty())
            break;
        tras = mais.value + tras;
    }
    QCOMPARE(codigos(tras), todos);
}

void TstConsultaAluno::modeloLeAosPoucos()
{
    TestContext t;
    const int total = ListaConsultaAluno::Pagina * 2 + 15;
    muitos(t, total);
    if (QTest::currentTestFailed())
        return;
    const QStringList todos = ordemCompleta(t);
    ListaConsultaAluno m(t.ctx);
    QVERIFY(m.carregaInicio());
    QCOMPARE(m.rowCount(), ListaConsultaAluno::Pagina);
    QVERIFY(m.canFetchMore(QModelIndex()));
    QVERIFY(!m.temAnteriores());
    m.fetchMore(QModelIndex());
    m.fetchMore(QModelIndex());
    QCOMPARE(codigos(m), todos);
    QVERIFY(!m.canFetchMore(QModelIndex()));

    QVERIFY(m.carregaFim());
    QCOMPARE(codigos(m), todos.mid(total - ListaConsultaAluno::Pagina));
    QVERIFY(m.temAnteriores());
    QCOMPARE(m.carregaAnteriores(), ListaConsultaAluno::Pagina);
    QCOMPARE(m.carregaAnteriores(), 15);
    QCOMPARE(m.carregaAnteriores(), 0);
    QCOMPARE(codigos(m), todos);

    // A search holds the lines from the one found on; those before come when asked.
    auto a = procuraAluno(t.ctx, "membro 000030", ListaConsultaAluno::Pagina);
    QVERIFY(a.ok() && a.value);
    QCOMPARE(m.mostra(*a.value), 0);
    QCOMPARE(m.linha(0).codigo, QString("000090"));
    QVERIFY(m.temAnteriores());
    QCOMPARE(m.carregaAnteriores(), ListaConsultaAluno::Pagina);
    QCOMPARE(codigos(m).first(), todos.at(89 - ListaConsultaAluno::Pagina));

    // The model's cells: text, colour and alignment of each column.
    QCOMPARE(m.data(m.index(0, ColCodigo)).toString(), m.linha(0).codigo);
    QCOMPARE(m.data(m.index(0, ColNome), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(m.headerData(ColValor, Qt::Horizontal).toString(), QString("Valor Mensal."));
    QCOMPARE(m.data(m.index(0, ColValor), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);

    // A failed read is told, with its reason, and the list is marked as not read
    // (it holds no lines, which are not taken for no members).
    QVERIFY(m.lida());
    QVERIFY(t.db().exec(onPostgres() ? "DROP TABLE Aluno CASCADE" : "DROP TABLE Aluno").ok());
    QSignalSpy falhas(&m, &ListaConsultaAluno::falhou);
    QVERIFY(!m.carregaInicio());
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(!m.lida());
    QCOMPARE(falhas.size(), 1);
    QVERIFY(!falhas.first().first().value<DbStatus>().ok());
}

void TstConsultaAluno::procura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo"); // "" = nothing found
    QTest::addColumn<bool>("porNome");

    QTest::newRow("empty: the first line") << "" << "000003" << true;
    QTest::newRow("first letters") << "jo" << "000010" << true;
    QTest::newRow("case aside") << "JOSÉ M" << "000004" << true;
    QTest::newRow("accents aside") << "jose m" << "000004" << true;
    QTest::newRow("accented capital") << "álv" << "000001" << true;
    QTest::newRow("unaccented for accented") << "alvaro" << "000001" << true;
    QTest::newRow("underscore literal") << "Ana_" << "000006" << true;
    QTest::newRow("percent literal") << "ana%" << "000008" << true;
    QTest::newRow("percent alone") << "%" << "" << true;
    QTest::newRow("bracket") << "[" << "000009" << true;
    QTest::newRow("bracket pair") << "[grupo]" << "000009" << true;
    QTest::newRow("star") << "A*" << "" << true;
    QTest::newRow("question mark") << "Ana?" << "" << true;
    QTest::newRow("hash") << "#" << "" << true;
    QTest::newRow("quote") << "o'" << "" << true;
    QTest::newRow("nothing") << "xyz" << "" << true;
    QTest::newRow("code") << "000002" << "000002" << false;
    QTest::newRow("code without zeros") << "2" << "" << false;
    QTest::newRow("code stored without zeros") << "000012" << "12" << false;
    QTest::newRow("code of a member without a name") << "000003" << "000003" << false;
    QTest::newRow("a name that begins with the code wins") << "000011" << "000011" << true;
    QTest::newRow("an earlier code wins over a later name") << "abc" << "ABC" << false;
    QTest::newRow("the name of a member whose code is not numeric") << "aba" << "ABC" << true;
    QTest::newRow("a later code loses to an earlier name") << "bru" << "000002" << true;
}

void TstConsultaAluno::procura()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    QFETCH(bool, porNome);
    TestContext t;
    academia(t);
    if (QTest::currentTestFailed())
        return;
    auto r = procuraAluno(t.ctx, texto, 5);
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    if (codigo.isEmpty()) {
        QVERIFY(!r.value);
        return;
    }
    QVERIFY(r.value);
    QCOMPARE(r.value->linhas.first().codigo, codigo);
    QCOMPARE(r.value->como == AchadoConsulta::Como::Nome, porNome);
    // The lines after it follow in list order.
    const QStringList todos = ordemCompleta(t);
    const int i = int(todos.indexOf(codigo));
    QCOMPARE(codigos(r.value->linhas), todos.mid(i, 5));
}

void TstConsultaAluno::codigosMostradosComo()
{
    QCOMPARE(alunos::codigosMostradosComo("000123"), (QStringList{"000123", "123", "0123", "00123"}));
    QCOMPARE(alunos::codigosMostradosComo("000000"), (QStringList{"000000", "0", "00", "000", "0000", "00000"}));
    QCOMPARE(alunos::codigosMostradosComo("123"), QStringList{"123"});     // not as the list shows a code
    QCOMPARE(alunos::codigosMostradosComo("1234567"), QStringList{"1234567"});
    QCOMPARE(alunos::codigosMostradosComo("ab"), QStringList{"ab"});
    QCOMPARE(formataCodigo("12"), QString("000012"));
    QCOMPARE(formataCodigo("ABC"), QString("ABC"));
    QCOMPARE(formataObjetivo("7"), QString("007"));
}

void TstConsultaAluno::maisDe32767Alunos()
{
    // No counter of the browser stops at 32,767 lines; the first screen reads one page.
    TestContext t;
    const int total = 40000;
    muitos(t, total);
    if (QTest::currentTestFailed())
        return;
    auto f = abreConsulta(t);
    QVERIFY(f);
    QCOMPARE(f->modelo()->rowCount(), ListaConsultaAluno::Pagina);
    QCOMPARE(f->Progress->maximum(), ListaConsultaAluno::Pagina);
    digita(f->TxtPesquisa, "membro 013333");
    QVERIFY(f->selecionado());
    QCOMPARE(f->codigoSelecionado(), QString("039999")); // 39999 / 3 = 13333
    QCOMPARE(f->TxtPesquisa->text(), QString("Membro 013333"));
    tecla(*f, Qt::Key_Down);
    QCOMPARE(f->codigoSelecionado(), QString("040000"));
    tecla(*f, Qt::Key_Home);
    QCOMPARE(f->codigoSelecionado(), QString("000001"));
    tecla(*f, Qt::Key_End);
    QCOMPARE(f->codigoSelecionado(), QString("040000"));
    QVERIFY(f->modelo()->rowCount() < total);
    f->TxtPesquisa->selectAll();
    digita(f->TxtPesquisa, "039998");
    QCOMPARE(f->codigoSelecionado(), QString("039998"));
    // The list holds the lines from the member found on; scrolling up reads those
    // before it, the member found staying highlighted, and Up goes on past it.
    QCOMPARE(f->modelo()->linha(0).codigo, QString("039998"));
    const int antes = f->modelo()->rowCount();
    f->ListView1->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCoreApplication::processEvents();
    QVERIFY(f->modelo()->rowCount() > antes);
    QCOMPARE(destacada(*f), QString("039998"));
    tecla(*f, Qt::Key_Up);
    QCOMPARE(f->codigoSelecionado(), QString("039997"));
}

// ---------------------------------------------------------------- the form

void TstConsultaAluno::abreEPreenche()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Consulta de Alunos"));
    QVERIFY(!f->Progress->isVisible());
    QCOMPARE(f->height(), FormBase::tw(ConsultaAluno::AlturaPronta));
    QCOMPARE(codigos(*f->modelo()), ordemCompleta(t));
    QCOMPARE(f->modelo()->columnCount(), 5);
    QCOMPARE(f->ListView1->horizontalHeader()->sectionSize(ColNome), FormBase::tw(3750));
    QCOMPARE(f->ListView1->horizontalHeader()->sectionSize(ColObjetivo), FormBase::tw(3375));
    // The first line highlighted, no member selected, the box empty and focused.
    QCOMPARE(destacada(*f), QString("000003"));
    QVERIFY(!f->selecionado());
    QCOMPARE(f->codigoSelecionado(), QString());
    QCOMPARE(f->TxtPesquisa->text(), QString());
    QVERIFY(f->TxtPesquisa->hasFocus());
    // Red lines in every column.
    const int bloqueado = int(codigos(*f->modelo()).indexOf("000001"));
    for (int c = 0; c < NumColunas; ++c)
        QCOMPARE(f->modelo()->data(f->modelo()->index(bloqueado, c), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // Every refresh reads the objectives again.
    const int comObjetivo = int(codigos(*f->modelo()).indexOf("000004"));
    QCOMPARE(f->modelo()->data(f->modelo()->index(comObjetivo, ColObjetivo)).toString(), QString("Hipertrofia"));
    QVERIFY(t.db().exec("UPDATE Objetivo SET Descricao = 'Força' WHERE Codigo = '001'").ok());
    f->ListaAlunos();
    QCOMPARE(f->modelo()->data(f->modelo()->index(comObjetivo, ColObjetivo)).toString(), QString("Força"));
    QTest::mouseMove(f->CmdPrograma);
    QCOMPARE(f->mensagem()->text(), QString("Imprime o programa do aluno selecionado."));
    QTest::mouseMove(f->ListView1->viewport());
    QCOMPARE(f->mensagem()->text(), QString("Listagem dos alunos cadastrados."));
}

void TstConsultaAluno::pesquisaPorNomeCompletaONome_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("selecionado"); // the part of the box selected

    QTest::newRow("first letters") << "jo" << "000010" << "JOSÉ Alves" << "SÉ Alves";
    QTest::newRow("typing on narrows") << "josé m" << "000004" << "josé maria" << "aria";
    QTest::newRow("capitals and no accents") << "JOSE M" << "000004" << "josé maria" << "aria";
    QTest::newRow("wildcard typed") << "ana%" << "000008" << "Ana%Lima" << "Lima";
    QTest::newRow("bracket typed") << "[g" << "000009" << "[Grupo] Treino" << "rupo] Treino";
}

void TstConsultaAluno::pesquisaPorNomeCompletaONome()
{
    QFETCH(QString, digitado);
    QFETCH(QString, codigo);
    QFETCH(QString, caixa);
    QFETCH(QString, selecionado);
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    digita(f->TxtPesquisa, digitado);
    QVERIFY(f->selecionado());
    QCOMPARE(f->codigoSelecionado(), formataCodigo(codigo));
    QCOMPARE(f->TxtPesquisa->text(), caixa);
    QCOMPARE(f->TxtPesquisa->selectedText(), selecionado);
}

void TstConsultaAluno::pesquisaPorCodigo()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    digita(f->TxtPesquisa, "000002");
    QVERIFY(f->selecionado());
    QCOMPARE(f->codigoSelecionado(), QString("000002"));
    QCOMPARE(f->TxtPesquisa->text(), QString("000002"));
    QCOMPARE(f->TxtPesquisa->selectedText(), QString("000002"));
    // A code stored without its zeros is found as the list shows it.
    digita(f->TxtPesquisa, "000012");
    QCOMPARE(f->codigoSelecionado(), QString("000012"));
    QCOMPARE(destacada(*f), QString("12"));
}

void TstConsultaAluno::umaIdaAoServidorPorTela()
{
    // On PostgreSQL a refresh and a typed key each send one statement (one trip to
    // the server): the page, with the objectives at a refresh, and at a key the
    // member found by name and by code. SQLite reads the objectives apart at a
    // refresh and the code apart at a key. Each statement is prepared once and run
    // again by the next refresh or key. (A member found by code alone has the lines
    // after it read apart.)
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    const qint64 sqlite = onPostgres() ? 0 : 1;
    struct Passo {
        const char *nome;
        std::function<void()> faz;
        qint64 enviadas;
        qint64 preparadas;
        QString destacado;
    };
    const Passo passos[] = {
        {"refresh", [&] { f->ListaAlunos(); }, 1 + sqlite, 0, "000003"},
        {"a key finding a name", [&] { digita(f->TxtPesquisa, "j"); }, 1 + sqlite, 1 + sqlite, "000010"},
        {"the next key", [&] { digita(f->TxtPesquisa, "o"); }, 1 + sqlite, 0, "000010"},
        // and the first page again, to highlight its first line
        {"a key finding nothing", [&] { digita(f->TxtPesquisa, "x"); }, 2 + 2 * sqlite, 0, "000003"},
        {"refresh again", [&] { f->ListaAlunos(); }, 1 + sqlite, 0, "000003"},
    };
    for (const Passo &p : passos) {
        const Database::StatementCounts antes = t.db().statementCounts();
        p.faz();
        const Database::StatementCounts depois = t.db().statementCounts();
        QVERIFY2(depois.executed - antes.executed == p.enviadas, p.nome);
        QVERIFY2(depois.prepared - antes.prepared == p.preparadas, p.nome);
        QVERIFY2(destacada(*f) == p.destacado, p.nome);
    }
}

void TstConsultaAluno::apagarNaoSeleciona()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    digita(f->TxtPesquisa, "jo");
    QVERIFY(f->selecionado());
    tecla(*f, Qt::Key_Backspace); // erases the completed part
    QVERIFY(!f->selecionado());
    QCOMPARE(f->TxtPesquisa->text(), QString("JO")); // the letters typed took the name's own
    tecla(*f, Qt::Key_Delete);
    QVERIFY(!f->selecionado());
    respostas(t, {Resp::Ok});
    clica(f->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Por favor, selecione o aluno a ser alterado."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(t.nav->opened.isEmpty());
    QVERIFY(f->TxtPesquisa->hasFocus());
    // Emptied by Backspace: the first line highlighted, still no member selected.
    f->TxtPesquisa->setCursorPosition(2);
    tecla(*f, Qt::Key_Backspace);
    tecla(*f, Qt::Key_Backspace);
    QCOMPARE(f->TxtPesquisa->text(), QString());
    QCOMPARE(destacada(*f), QString("000003"));
    QVERIFY(!f->selecionado());
}

void TstConsultaAluno::semResultadoDestacaAPrimeira()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    digita(f->TxtPesquisa, "zec");
    QCOMPARE(destacada(*f), QString("12"));
    digita(f->TxtPesquisa, "x");
    QVERIFY(!f->selecionado());
    QCOMPARE(destacada(*f), QString("000003"));
    QCOMPARE(f->TxtPesquisa->text(), QString("Zecx"));
}

void TstConsultaAluno::setasNaCaixaVaoParaALista()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    const QStringList todos = ordemCompleta(t);
    tecla(*f, Qt::Key_Down); // no member selected: the first line
    QVERIFY(f->selecionado());
    QCOMPARE(destacada(*f), todos.at(0));
    tecla(*f, Qt::Key_Down);
    QCOMPARE(destacada(*f), todos.at(1));
    tecla(*f, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(destacada(*f), todos.at(2));
    tecla(*f, Qt::Key_Up);
    QCOMPARE(destacada(*f), todos.at(1));
    tecla(*f, Qt::Key_End);
    QCOMPARE(destacada(*f), todos.last());
    tecla(*f, Qt::Key_Home);
    QCOMPARE(destacada(*f), todos.first());
    QVERIFY(f->TxtPesquisa->hasFocus());
    QCOMPARE(f->TxtPesquisa->text(), QString()); // the box does not see the keys
    // Home with Shift held stays in the box.
    f->TxtPesquisa->setText("");
    digita(f->TxtPesquisa, "bru");
    tecla(*f, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(f->TxtPesquisa->cursorPosition(), 0);
    QCOMPARE(destacada(*f), QString("000002"));
}

void TstConsultaAluno::cliqueNaLinha()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    const int linha = int(codigos(*f->modelo()).indexOf("000004"));
    const QRect r = f->ListView1->visualRect(f->modelo()->index(linha, 0));
    QTest::mouseClick(f->ListView1->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(f->selecionado());
    QCOMPARE(f->codigoSelecionado(), QString("000004"));
    QCOMPARE(f->TxtPesquisa->text(), QString("josé maria"));
    QCOMPARE(f->TxtPesquisa->selectedText(), QString("josé maria"));
    QCOMPARE(destacada(*f), QString("000004")); // no search moved the line
    // Down in the focused list chooses the next line the same way.
    QTest::keyClick(f->ListView1, Qt::Key_Down);
    const QStringList todos = ordemCompleta(t);
    QCOMPARE(destacada(*f), todos.at(todos.indexOf("000004") + 1));
    QCOMPARE(f->codigoSelecionado(), QString("BRU"));
    QCOMPARE(f->TxtPesquisa->text(), QString("Xavier"));
}

void TstConsultaAluno::botoesSemAlunoRecusam_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("texto");
    QTest::newRow("alterar") << "CmdAlterar" << "Por favor, selecione o aluno a ser alterado.";
    QTest::newRow("mensalidades") << "CmdMensalidades" << "Por favor, selecione um aluno.";
    QTest::newRow("imprimir") << "CmdPrograma" << "Por favor, selecione um aluno antes de imprimir.";
}

void TstConsultaAluno::botoesSemAlunoRecusam()
{
    QFETCH(QString, botao);
    QFETCH(QString, texto);
    TestContext t;
    academia(t);
    t.ctx.st.MsgTitulo = "Academia";
    auto f = abreConsulta(t);
    QVERIFY(f);
    respostas(t, {Resp::Ok});
    clica(f->findChild<QToolButton *>(botao));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), texto);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->shown.last().title, QString("Academia"));
    QCOMPARE(t.ctx.st.MsgBotoes, 64);
    QCOMPARE(t.ctx.st.MsgTexto, texto);
    QVERIFY(t.nav->opened.isEmpty());
    QVERIFY(f->TxtPesquisa->hasFocus());
}

void TstConsultaAluno::novoEAlterarAbremOCadastro()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    QString codigoNaAbertura = "?";
    t.nav->onOpen.insert("FrmAluno", [&] {
        codigoNaAbertura = t.ctx.st.CodAluno;
        t.ctx.st.CodAluno.clear(); // the register found the member
        // A member saved meanwhile shows after the refresh.
        if (t.db().select("SELECT Codigo FROM Aluno WHERE Codigo = '000099'").value.isEmpty())
            t.db().table("Aluno").insert(Row{{"Codigo", "000099"}, {"Nome", "Aaron"}, {"Situacao", "N"}});
        return 0;
    });
    // New: the register opens as the menus open it, no member preset.
    t.ctx.st.CodAluno = "";
    clica(f->CmdNovo);
    QCOMPARE(t.nav->opened, QStringList{"FrmAluno"});
    QCOMPARE(codigoNaAbertura, QString());
    QVERIFY(codigos(*f->modelo()).contains("000099"));

    // Alter: the selected member's code in CodAluno; the list read again afterwards.
    foca(f->TxtPesquisa);
    digita(f->TxtPesquisa, "bru");
    QCOMPARE(f->codigoSelecionado(), QString("000002"));
    t.ctx.st.CodAluno.clear();
    QTest::keyClick(f->TxtPesquisa, Qt::Key_Return); // Enter works as Alterar
    QCOMPARE(t.nav->opened, (QStringList{"FrmAluno", "FrmAluno"}));
    QCOMPARE(codigoNaAbertura, QString("000002"));
    QCOMPARE(t.ctx.st.CodAluno, QString());
    QVERIFY(!f->selecionado());
    QCOMPARE(f->TxtPesquisa->text(), QString());
    QCOMPARE(destacada(*f), ordemCompleta(t).first());

    // Enter in the list works as Alterar too.
    digita(f->TxtPesquisa, "zeca");
    f->ListView1->setFocus();
    QTest::keyClick(f->ListView1, Qt::Key_Return);
    QCOMPARE(codigoNaAbertura, QString("000012"));
}

void TstConsultaAluno::cadastroAbertoPorBaixo()
{
    // Reached with F4 from the register: neither New nor Alter opens a second one,
    // CodAluno is not touched and the list is read again.
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    t.nav->visible << "FrmAluno";
    t.ctx.st.CodAluno = "000777";
    poe(t, "000098", "Aaron");
    clica(f->CmdNovo);
    foca(f->TxtPesquisa);
    digita(f->TxtPesquisa, "aaron");
    QCOMPARE(f->codigoSelecionado(), QString("000098"));
    clica(f->CmdAlterar);
    QVERIFY(t.nav->opened.isEmpty());
    QCOMPARE(t.ctx.st.CodAluno, QString("000777"));
    QVERIFY(!f->selecionado()); // refreshed
}

void TstConsultaAluno::mensalidades()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    QStringList lidos;
    t.nav->onOpen.insert("FrmMensalidades", [&] {
        lidos << t.ctx.st.CodAluno;
        return 0;
    });
    digita(f->TxtPesquisa, "josé m");
    clica(f->CmdMensalidades);
    QCOMPARE(t.nav->opened, QStringList{"FrmMensalidades"});
    QCOMPARE(lidos, QStringList{"000004"});
    QCOMPARE(t.ctx.st.CodAluno, QString()); // emptied after the list closes
    QVERIFY(!f->selecionado());            // refreshed
    QVERIFY(f->TxtPesquisa->hasFocus());

    // Reached with F4 from a form the fee list opened: no second fee list.
    t.nav->visible << "FrmMensalidades";
    digita(f->TxtPesquisa, "josé m");
    t.ctx.st.CodAluno = "000004";
    clica(f->CmdMensalidades);
    QCOMPARE(t.nav->opened, QStringList{"FrmMensalidades"});
    QCOMPARE(t.ctx.st.CodAluno, QString("000004"));
    QVERIFY(!f->selecionado());
    QVERIFY(f->TxtPesquisa->hasFocus());
}

namespace {
struct Ticket : ImpressoraPrograma {
    QStringList impressos;
    QString falha;
    ImpressaoPrograma Imprimir(AppContext &, const QString &codigo, bool verMsg) override
    {
        impressos << codigo + (verMsg ? "/msg" : "");
        return falha.isEmpty() ? ImpressaoPrograma::impresso() : ImpressaoPrograma::falha(falha);
    }
};
} // namespace

void TstConsultaAluno::imprimirPrograma()
{
    TestContext t;
    academia(t);
    QVERIFY(t.db().table("Programa").insert(Row{{"Codigo", "000501"}, {"Aluno", "000002"}, {"Sequencia", "A"}}).ok());
    Ticket ticket;
    TrocaImpressoraPrograma troca(ticket);
    auto f = abreConsulta(t);
    QVERIFY(f);
    digita(f->TxtPesquisa, "bru");
    const auto visitas = [&t] { return int(t.db().select("SELECT Aluno FROM Frequencia").value.size()); };

    // No: nothing printed, nothing recorded.
    respostas(t, {Resp::No});
    clica(f->CmdPrograma);
    QCOMPARE(t.msgs->lastText(), QString("Deseja imprimir o programa deste aluno?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(ticket.impressos.isEmpty());
    QCOMPARE(visitas(), 0);

    // Yes: the ticket of the member's programme with messages allowed, the visit
    // recorded; the list is not read again.
    respostas(t, {Resp::Yes});
    clica(f->CmdPrograma);
    QCOMPARE(ticket.impressos, QStringList{"000501/msg"});
    QCOMPARE(visitas(), 1);
    QCOMPARE(t.msgs->shown.size(), 2);
    QVERIFY(f->selecionado());
    QCOMPARE(f->codigoSelecionado(), QString("000002"));

    // A printer failure is shown with its reason; nothing is recorded.
    ticket.falha = "impressora desligada";
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdPrograma);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(t.msgs->lastText().endsWith("impressora desligada"));
    QCOMPARE(visitas(), 1);

    // A member without a programme: the service's own warning, the visit recorded.
    foca(f->TxtPesquisa);
    f->TxtPesquisa->selectAll();
    digita(f->TxtPesquisa, "zec");
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdPrograma);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este aluno não possui programa cadastrado."));
    QCOMPARE(visitas(), 2);
}

void TstConsultaAluno::teclasDoFormulario()
{
    TestContext t;
    academia(t);
    auto f = abreConsulta(t);
    QVERIFY(f);
    // Function keys are not passed on.
    QTest::keyClick(f->TxtPesquisa, Qt::Key_F2);
    QTest::keyClick(f->TxtPesquisa, Qt::Key_F4);
    QVERIFY(t.nav->opened.isEmpty());
    QTest::keyClick(f->ListView1, Qt::Key_Escape);
    QVERIFY(!f->isVisible());

    auto g = abreConsulta(t);
    QVERIFY(g);
    clica(g->CmdVoltar);
    QVERIFY(!g->isVisible());
}

QTEST_MAIN(TstConsultaAluno)
#include "tst_consultaaluno.moc"
