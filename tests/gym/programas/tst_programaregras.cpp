// The programme's rules without a screen: the item line, the next code and letter,
// saving header and exercises in one transaction, loading, deleting and the lookup.
#include "gym/tst_mensalsuporte.h"
#include "gym/programas/ProgramaRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::programas;
using namespace kelmo::test;

namespace {

// Writes a header row straight into the table, past GravaPrograma, so a test can set up any code,
// letter or date. A failing QVERIFY in a helper returns only from the helper: the calling test is
// marked failed but still runs on.
void programa(TestContext &t, const QString &codigo, const QString &aluno, const QString &sequencia,
              const QDate &data = QDate(2024, 3, 1), const QString &plano = QString(), const QString &obs = QString())
{
    QVERIFY(t.db().table("Programa").insert(Row{{"Codigo", codigo}, {"Aluno", aluno}, {"Sequencia", sequencia},
                                                {"Data", data}, {"Plano", plano}, {"Observacao", obs}}).ok());
}

// Equipment rows are needed only where descriptions are looked up; the saving tests store
// exercises without registering any equipment first.
void aparelho(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Aparelho").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

void plano(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Plano").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

// The stored exercises of a programme as "aparelho serie/repeticao/carga tempo|obs #item".
QStringList itens(TestContext &t, const QString &codigo)
{
    QStringList out;
    // ORDER BY Item makes the result show the stored order, so a comparison against the list
    // checks the numbering as well as the contents.
    auto r = t.db().select("SELECT Aparelho, Serie, Repeticao, Carga, Tempo, Observacao, Item FROM ProgramaItens "
                           "WHERE Codigo = ? ORDER BY Item",
                           {codigo},
                           {{"serie", ColType::Money}, {"repeticao", ColType::Money}, {"carga", ColType::Money}});
    for (const Row &i : r.value) {
        // NULL is shown as "-" so that a blank number cannot be confused with a stored zero: a
        // time-only exercise reads "-/-/-", not "0/0/0".
        const auto n = [&](const char *c) { return i.value(c).isNull() ? QString("-") : i.value(c).plainText(); };
        // All values go into one arg() call, which substitutes them in a single pass; a "%1"
        // inside an observation would not be expanded again.
        out << QStringLiteral("%1 %2/%3/%4 %5|%6 #%7")
                   .arg(i.text("Aparelho"), n("Serie"), n("Repeticao"), n("Carga"), i.text("Tempo"),
                        i.text("Observacao"), i.text("Item"));
    }
    return out;
}

QStringList codigos(TestContext &t)
{
    QStringList out;
    for (const Row &r : t.db().select("SELECT Codigo FROM Programa ORDER BY Codigo").value)
        out << r.text("Codigo");
    return out;
}

// Builds its line with LinhaItem, the function under test, so the other tests depend on
// linhaDoItem, which checks the layout against literal text.
QString linha(const QString &ap, const QString &desc, const QString &s, const QString &r, const QString &c,
              const QString &tempo = QString(), const QString &obs = QString())
{
    return LinhaItem({ap, desc, s, r, c, tempo, obs});
}

// Leaves revisao unset on purpose: gravaNovo relies on it to check that a missing date is stored
// as NULL. Tests that need a revision date set it themselves.
CabecalhoPrograma cabecalho(const QString &codigo, const QString &aluno = "000010")
{
    CabecalhoPrograma c;
    c.codigo = codigo;
    c.aluno = aluno;
    c.sequencia = "A";
    c.data = QDate(2024, 3, 5);
    c.instrutor = "0001";
    c.plano = "001";
    c.interSerie = "30 seg";
    c.interAparelho = "1 min";
    c.observacao = "Aquecer antes";
    return c;
}

// Records the transaction depth at every message box, to prove no question waits
// while a transaction is open.
struct MensagensComProfundidade : ScriptedMessages {
    // Has to be set before the first message appears, because show() uses it without a check;
    // vigiaMensagens does this.
    Database *db = nullptr;
    QList<int> profundidades;
    int show(const QString &text, int style, const QString &title) override
    {
        // The depth is noted before the scripted answer is returned, so it reflects the moment the
        // question is put, one entry per message box in order.
        profundidades << db->transactionDepth();
        return ScriptedMessages::show(text, style, title);
    }
};

// Swaps the context's message object for the recording one. Call it before queuing answers or
// saving anything, since answers given to the earlier object would not reach this one.
MensagensComProfundidade *vigiaMensagens(TestContext &t)
{
    auto *m = new MensagensComProfundidade;
    m->db = &t.db();
    t.ctx.messages.reset(m);
    // reset() has let go of the earlier object, so t.msgs must be moved to the new one or it would
    // be left pointing at the old.
    t.msgs = m;
    return m;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for the slot of the same name. Tests that need a database create their own TestContext, so
// none relies on rows left by another.
class TstProgramaRegras : public QObject {
    Q_OBJECT
private slots:
    void linhaDoItem_data();
    void linhaDoItem();
    void localizaEContaItens();
    void sequenciaApos_data();
    void sequenciaApos();
    void proximaSequenciaDoAluno();
    void proximoCodigo();
    void gravaNovo();
    void gravaNovoComCodigoTomado();
    void alteraRenumeraERemove();
    void alteraCabecalhoSumido();
    void falhaNoMeioDesfazTudoEPerguntaDepois();
    void simRepeteAGravacaoInteira();
    void carregaPrograma();
    void ultimoPrograma();
    void excluiCabecalhoEItens();
    void falhaNaExclusaoNaoDeixaMetade();
    void pesquisa();
};

// ---------------------------------------------------------------- item line

void TstProgramaRegras::linhaDoItem_data()
{
    QTest::addColumn<QStringList>("campos"); // aparelho, descricao, serie, repeticao, carga, tempo, observacao
    QTest::addColumn<QString>("esperada");
    // The layout is code 3, description 30, series, repetitions and load 3 each, time 10 and
    // observation 20, with one space between fields: 72 characters plus 6 separators make 78. Code
    // and description are padded on the right, the other fields on the left.
    QTest::newRow("full") << QStringList{"001", "Supino reto", "3", "12", "20", "", "lento"}
                          << QString("001 Supino reto                      3  12  20            "
                                     "               lento");
    // The 40 spaces are 23 to fill the description, 13 for the three blank numbers and their
    // separators, and 4 that push "15 min" to the right of its 10 columns. The 21 at the end are a
    // separator and an empty observation.
    QTest::newRow("time only") << QStringList{"002", "Esteira", "", "", "", "15 min", ""}
                               << "002 Esteira" + QString(40, ' ') + "15 min" + QString(21, ' ');
    // Overlong values keep their leftmost characters, so "0031" becomes "003" and "1234" becomes
    // "123". Without the cut, every later field would shift and reading by position would fail.
    QTest::newRow("long values cut at the left")
        << QStringList{"0031", "Cadeira extensora com apoio lombar", "1234", "12", "9", "12345678901",
                       "123456789012345678901"}
        << QString("003 Cadeira extensora com apoio lo 123  12   9 1234567890 12345678901234567890");
}

void TstProgramaRegras::linhaDoItem()
{
    QFETCH(QStringList, campos);
    QFETCH(QString, esperada);
    const ItemPrograma item{campos[0], campos[1], campos[2], campos[3], campos[4], campos[5], campos[6]};
    const QString l = LinhaItem(item);
    QCOMPARE(l, esperada);
    // Ties the constant to the literal text above: a change to any column width has to change
    // both.
    QCOMPARE(l.size(), LarguraLinha);
    // Read back by position and trimmed.
    const ItemPrograma lido = LeItem(l);
    QCOMPARE(lido.aparelho, campos[0].left(3));
    // Trimmed after the cut because the padding is removed on reading, and a cut at 30 could also
    // leave a space at the end.
    QCOMPARE(lido.descricao, campos[1].left(30).trimmed());
    QCOMPARE(lido.serie, campos[2].left(3));
    QCOMPARE(lido.tempo, campos[5].left(10));
    QCOMPARE(lido.observacao, campos[6].left(20));
    QCOMPARE(CodigoDaLinha(l), campos[0].left(3));
}

void TstProgramaRegras::localizaEContaItens()
{
    // "12" is shorter than the three-character code column, so finding it at index 1 shows that
    // the padding does not take part in the match.
    const QStringList l{linha("001", "A", "1", "1", "1"), linha("12", "B", "", "", ""), linha("003", "C", "", "", "")};
    QCOMPARE(LocalizaItem(l, "001"), 0);
    QCOMPARE(LocalizaItem(l, "12"), 1);
    QCOMPARE(LocalizaItem(l, "003"), 2);
    QCOMPARE(LocalizaItem(l, "004"), -1);
    // An empty list gives -1 like a missing code, so callers need no separate check before
    // searching.
    QCOMPARE(LocalizaItem({}, "001"), -1);
    QCOMPARE(TotalItens(0), QString("Nenhum item inserido."));
    QCOMPARE(TotalItens(1), QString("1 item inserido."));
    QCOMPARE(TotalItens(3), QString("3 itens inseridos."));
}

// ---------------------------------------------------------------- code and letter

void TstProgramaRegras::sequenciaApos_data()
{
    QTest::addColumn<Value>("maximo");
    QTest::addColumn<QString>("proxima");
    // NULL is what a maximum over no rows yields, so a member's first programme gets "A"; empty
    // text is treated the same way.
    QTest::newRow("none") << Value::null() << "A";
    QTest::newRow("empty text") << Value("") << "A";
    QTest::newRow("A") << Value("A") << "B";
    QTest::newRow("lower-case b") << Value("b") << "C";
    // The successor is simply the next character code, with no wrap at the end of the alphabet:
    // "Z" is 90 and "[" is 91. Lower case is raised first, so "b" gives "C".
    QTest::newRow("Z") << Value("Z") << "[";
    // Character 255 is the case where no next letter is given, and the sequence starts again at
    // "A".
    QTest::newRow("no successor") << Value(QString(QChar(255))) << "A";
}

void TstProgramaRegras::sequenciaApos()
{
    QFETCH(Value, maximo);
    QFETCH(QString, proxima);
    QCOMPARE(SequenciaApos(maximo), proxima);
}

void TstProgramaRegras::proximaSequenciaDoAluno()
{
    TestContext t;
    // Member 000010 has A and C and is expected to get D: the highest letter counts and the gap at
    // B is not filled. The other members' letters must not influence the result.
    programa(t, "000001", "000010", "A");
    programa(t, "000002", "000010", "C");
    programa(t, "000003", "000011", "b");
    programa(t, "000004", "000012", "Z");
    const QList<std::pair<QString, QString>> casos{
        {"000010", "D"}, {"000011", "C"}, {"000012", "["}, {"000099", "A"}};
    for (const auto &[aluno, letra] : casos) {
        const auto r = ProximaSequencia(t.db(), aluno);
        QVERIFY(r.ok());
        QCOMPARE(r.value, letra);
    }
}

void TstProgramaRegras::proximoCodigo()
{
    TestContext t;
    // An empty table starts at 1. The number is kept apart from its text form, which
    // geradorPrograma() pads with zeros to six digits.
    QCOMPARE(ProximoCodigo(t.db()).value, qint64(1));
    QCOMPARE(geradorPrograma().formata(ProximoCodigo(t.db()).value), QString("000001"));
    programa(t, "000009", "000010", "A");
    programa(t, "000010", "000011", "A");
    QCOMPARE(ProximoCodigo(t.db()).value, qint64(11));
    // A failed read is reported, never taken as code 1.
    QVERIFY(t.db().exec("DROP TABLE Programa").ok());
    // Without the error, a caller would propose 000001 while programmes may well exist under that
    // code.
    QVERIFY(!ProximoCodigo(t.db()).ok());
}

// ---------------------------------------------------------------- saving

void TstProgramaRegras::gravaNovo()
{
    TestContext t;
    CabecalhoPrograma c = cabecalho("000001");
    const QStringList linhas{linha("002", "Supino", "3", "12", "20", "", "lento"),
                             linha("001", "Esteira", "", "", "", "15 min")};
    // The second argument says whether the programme is new (true) or an alteration (false). The
    // header is passed as a variable because saving may change its code.
    QVERIFY(GravaPrograma(t.ctx, true, c, linhas).feito());
    QCOMPARE(c.codigo, QString("000001"));
    auto h = t.db().selectOne("SELECT * FROM Programa WHERE Codigo = '000001'", {},
                              {{"data", ColType::Date}, {"revisao", ColType::Date}});
    QVERIFY(h.value);
    QCOMPARE(h.value->text("Aluno"), QString("000010"));
    QCOMPARE(h.value->date("Data"), QDate(2024, 3, 5));
    // The unset date must arrive as NULL, not as some default date.
    QVERIFY(h.value->value("Revisao").isNull());
    QCOMPARE(h.value->text("InterSerie"), QString("30 seg"));
    QCOMPARE(h.value->text("Observacao"), QString("Aquecer antes"));
    // Item numbers follow the position in the list, not the equipment code: 002 comes first and
    // gets #1. Blank numbers are stored as NULL.
    QCOMPARE(itens(t, "000001"), (QStringList{"002 3/12/20 |lento #1", "001 -/-/- 15 min| #2"}));
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstProgramaRegras::gravaNovoComCodigoTomado()
{
    TestContext t;
    // Another workstation stored 000005 after this one proposed it.
    programa(t, "000005", "000020", "A");
    // The header still carries the taken code 000005. Saving moves on to 000006 and writes it back
    // into c, so the caller knows which programme it now holds.
    CabecalhoPrograma c = cabecalho("000005");
    QVERIFY(GravaPrograma(t.ctx, true, c, {linha("001", "Esteira", "1", "", "")}).feito());
    QCOMPARE(c.codigo, QString("000006"));
    QCOMPARE(codigos(t), (QStringList{"000005", "000006"}));
    QCOMPARE(itens(t, "000006"), QStringList{"001 1/-/- | #1"});
    // The exercises must follow the new code; under the old one they would end up in the other
    // member's programme.
    QVERIFY(itens(t, "000005").isEmpty());
    // Taking another code is handled silently, without asking the user.
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstProgramaRegras::alteraRenumeraERemove()
{
    TestContext t;
    CabecalhoPrograma c = cabecalho("000001");
    QVERIFY(GravaPrograma(t.ctx, true, c,
                          {linha("001", "", "1", "", ""), linha("002", "", "2", "", ""), linha("003", "", "3", "", "")})
                .feito());
    // 001 removed, 003 moved up and altered, 004 added.
    c.observacao = "Nova";
    c.revisao = QDate(2024, 4, 5);
    // The new list replaces the stored one as a whole: 003 goes from #3 to #1 with its new values,
    // 002 stays at #2, 004 enters at #3 and 001 disappears.
    QVERIFY(GravaPrograma(t.ctx, false, c,
                          {linha("003", "", "9", "8", "7"), linha("002", "", "2", "", ""), linha("004", "", "", "", "", "1 min")})
                .feito());
    QCOMPARE(itens(t, "000001"), (QStringList{"003 9/8/7 | #1", "002 2/-/- | #2", "004 -/-/- 1 min| #3"}));
    auto h = t.db().selectOne("SELECT Observacao, Revisao FROM Programa WHERE Codigo = '000001'", {},
                              {{"revisao", ColType::Date}});
    QCOMPARE(h.value->text("Observacao"), QString("Nova"));
    QCOMPARE(h.value->date("Revisao"), QDate(2024, 4, 5));
    QCOMPARE(codigos(t), QStringList{"000001"});
    // An emptied list deletes every exercise and keeps the header.
    QVERIFY(GravaPrograma(t.ctx, false, c, {}).feito());
    QVERIFY(itens(t, "000001").isEmpty());
    QCOMPARE(codigos(t), QStringList{"000001"});
}

void TstProgramaRegras::alteraCabecalhoSumido()
{
    TestContext t;
    CabecalhoPrograma c = cabecalho("000007");
    // No header 000007 exists, yet an alteration is saved. The header is created under the same
    // code, so the exercises are not left without one, and unlike a new programme it is not
    // renumbered.
    QVERIFY(GravaPrograma(t.ctx, false, c, {linha("001", "", "1", "", "")}).feito());
    QCOMPARE(c.codigo, QString("000007"));
    QCOMPARE(codigos(t), QStringList{"000007"});
    QCOMPARE(itens(t, "000007"), QStringList{"001 1/-/- | #1"});
}

void TstProgramaRegras::falhaNoMeioDesfazTudoEPerguntaDepois()
{
    TestContext t;
    MensagensComProfundidade *m = vigiaMensagens(t);
    // The second exercise fails after the header and the first exercise were written.
    mensal::injeta(t, "ProgramaItens", "INSERT", "NEW.Aparelho = '002'");
    CabecalhoPrograma c = cabecalho("000001");
    // The answer is queued before saving because the question is asked from inside GravaPrograma,
    // which returns only after it has been answered.
    m->answer(Resp::No);
    const Resultado r = GravaPrograma(t.ctx, true, c, {linha("001", "", "1", "", ""), linha("002", "", "2", "", "")});
    QVERIFY(!r.feito());
    // Both the header and exercise 001 had been written without error, so empty tables here can
    // only come from the rollback.
    QVERIFY(codigos(t).isEmpty());
    QVERIFY(itens(t, "000001").isEmpty());
    QCOMPARE(m->shown.size(), 1);
    QCOMPARE(m->lastStyle(), 52);
    QVERIFY(m->lastText().startsWith("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r"));
    QVERIFY(m->lastText().endsWith("\r\rDeseja tentar novamente?"));
    // Depth 0 at the question means the rollback came first. Asking inside the transaction would
    // keep it open for as long as the user takes to answer.
    QCOMPARE(m->profundidades, QList<int>{0});
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstProgramaRegras::simRepeteAGravacaoInteira()
{
    TestContext t;
    MensagensComProfundidade *m = vigiaMensagens(t);
    CabecalhoPrograma velho = cabecalho("000001");
    // This save has to come before the fault is injected, so that there is a good stored state to
    // compare with later.
    QVERIFY(GravaPrograma(t.ctx, true, velho, {linha("001", "", "1", "", "")}).feito());
    mensal::injeta(t, "ProgramaItens", "INSERT", "NEW.Aparelho = '002'");
    // Yes runs everything again in a new transaction (which fails again); then No.
    m->answer(Resp::Yes);
    m->answer(Resp::No);
    CabecalhoPrograma c = cabecalho("000001");
    c.observacao = "Alterada";
    QVERIFY(!GravaPrograma(t.ctx, false, c, {linha("002", "", "2", "", "")}).feito());
    QCOMPARE(m->shown.size(), 2);
    // Two entries, both 0: the retry opened a transaction of its own and closed it again before
    // the second question.
    QCOMPARE(m->profundidades, (QList<int>{0, 0}));
    // The stored programme is as it was: header and exercises together.
    QCOMPARE(itens(t, "000001"), QStringList{"001 1/-/- | #1"});
    auto h = t.db().selectOne("SELECT Observacao FROM Programa WHERE Codigo = '000001'");
    // The altered header text was undone too; keeping "Alterada" beside the old exercises would be
    // a half-saved programme.
    QCOMPARE(h.value->text("Observacao"), QString("Aquecer antes"));
}

// ---------------------------------------------------------------- loading and deleting

void TstProgramaRegras::carregaPrograma()
{
    TestContext t;
    aparelho(t, "001", "Esteira");
    aparelho(t, "002", "Cadeira extensora com apoio para a lombar");
    CabecalhoPrograma c = cabecalho("000001");
    c.revisao = QDate(2024, 5, 1);
    // "x" and "y" are deliberately wrong descriptions: if either came back on loading, the text
    // would have been taken from the saved line instead of the register.
    QVERIFY(GravaPrograma(t.ctx, true, c,
                          {linha("002", "x", "3", "12", "20", "", "lento"), linha("001", "y", "", "", "", "15 min")})
                .feito());
    const auto p = CarregaPrograma(t.ctx, "000001");
    // Two separate checks: ok() says the read worked, and value says a programme was found.
    QVERIFY(p.ok() && p.value);
    QCOMPARE(p.value->cabecalho.aluno, QString("000010"));
    QCOMPARE(p.value->cabecalho.revisao, QDate(2024, 5, 1));
    QCOMPARE(p.value->cabecalho.instrutor, QString("0001"));
    // Descriptions come from the equipment register, cut to 30; blanks stay blank.
    QCOMPARE(p.value->linhas,
             (QStringList{linha("002", "Cadeira extensora com apoio pa", "3", "12", "20", "", "lento"),
                          linha("001", "Esteira", "", "", "", "15 min")}));
    // An unknown code is reported as an empty value.
    QVERIFY(!CarregaPrograma(t.ctx, "000002").value);
}

void TstProgramaRegras::ultimoPrograma()
{
    TestContext t;
    programa(t, "000001", "000010", "A", QDate(2024, 1, 1));
    // 000003 and 000002 share the latest date, and the higher code wins although 000002 was
    // inserted later and has the higher letter. 000004 is newer still but belongs to another
    // member.
    programa(t, "000003", "000010", "B", QDate(2024, 2, 1));
    programa(t, "000002", "000010", "C", QDate(2024, 2, 1));
    programa(t, "000004", "000011", "A", QDate(2025, 1, 1));
    auto u = UltimoPrograma(t.ctx, "000010");
    QVERIFY(u.ok() && u.value);
    QCOMPARE(u.value->codigo, QString("000003"));
    QCOMPARE(u.value->data, QDate(2024, 2, 1));
    QVERIFY(!UltimoPrograma(t.ctx, "000099").value);
}

void TstProgramaRegras::excluiCabecalhoEItens()
{
    TestContext t;
    CabecalhoPrograma a = cabecalho("000001"), b = cabecalho("000002");
    // Both programmes hold the same equipment 001, so a delete that matched on equipment instead
    // of programme code would show up in the count for 000002.
    QVERIFY(GravaPrograma(t.ctx, true, a, {linha("001", "", "1", "", "")}).feito());
    QVERIFY(GravaPrograma(t.ctx, true, b, {linha("001", "", "1", "", "")}).feito());
    QVERIFY(ExcluiPrograma(t.ctx, "000001").feito());
    QCOMPARE(codigos(t), QStringList{"000002"});
    QVERIFY(itens(t, "000001").isEmpty());
    QCOMPARE(itens(t, "000002").size(), 1);
    // The code of a deleted highest programme is given out again.
    QVERIFY(ExcluiPrograma(t.ctx, "000002").feito());
    // With both programmes gone the table is empty, so numbering restarts at 1; no record of codes
    // already used is kept.
    QCOMPARE(ProximoCodigo(t.db()).value, qint64(1));
}

void TstProgramaRegras::falhaNaExclusaoNaoDeixaMetade()
{
    TestContext t;
    CabecalhoPrograma a = cabecalho("000001");
    QVERIFY(GravaPrograma(t.ctx, true, a, {linha("001", "", "1", "", ""), linha("002", "", "1", "", "")}).feito());
    // The condition looks at the row being deleted, so removing exercise 002 fails while 001 on
    // its own could go. Header and both exercises must all still be there afterwards.
    mensal::injeta(t, "ProgramaItens", "DELETE", "OLD.Aparelho = '002'");
    const Resultado r = ExcluiPrograma(t.ctx, "000001");
    QVERIFY(!r.feito());
    QCOMPARE(codigos(t), QStringList{"000001"});
    QCOMPARE(itens(t, "000001").size(), 2);
    QCOMPARE(t.db().transactionDepth(), 0);
}

// ---------------------------------------------------------------- lookup

void TstProgramaRegras::pesquisa()
{
    TestContext t;
    plano(t, "001", "Hipertrofia com enfase em membros superiores"); // 44 characters
    programa(t, "000001", "000010", "A", QDate(2024, 1, 1), "001", "Treino da manha");
    programa(t, "000002", "000010", "B", QDate(2024, 1, 1), "", "Sem plano");
    // Plan 009 is not in the Plano table. The programme must still be listed, which the count of 3
    // at the end depends on.
    programa(t, "000003", "000011", "A", QDate(2024, 1, 1), "009", "");
    auto r = ProgramasParaPesquisa(t.ctx, "000010");
    QVERIFY(r.ok());
    QStringList linhas;
    for (const Row &p : r.value)
        linhas << LinhaPesquisa(p.text("DescPlano"), p.text("Sequencia"), p.text("Observacao"), p.text("Codigo"));
    // A programme without a plan keeps its place with a blank description of full width, so the
    // columns stay aligned. The long plan name is cut to 30 characters.
    QCOMPARE(linhas, (QStringList{"                               | B | Sem plano                      | 000002",
                                  "Hipertrofia com enfase em memb | A | Treino da manha                | 000001"}));
    // 30 for the plan, 1 for the letter, 30 for the observation and 6 for the code, plus three
    // separators of 3 characters, make 76.
    QCOMPARE(linhas[0].size(), 76);
    QCOMPARE(ChavePesquisa(linhas[1]), QString("000001"));
    // Text too short to contain a code gives an empty key, not a fragment of the text.
    QCOMPARE(ChavePesquisa("curto"), QString());
    // Every member's programmes when no member is given.
    QCOMPARE(ProgramasParaPesquisa(t.ctx, QString()).value.size(), 3);
}

// Supplies main() and runs the slots. The .moc include that follows is needed because a class with
// Q_OBJECT is defined in a .cpp and not in a header.
QTEST_MAIN(TstProgramaRegras)
#include "tst_programaregras.moc"
