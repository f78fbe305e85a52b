/*
 * Checks the rotation of a member's training programmes at the gym entrance: which programme
 * prints next, which letter is stored in Aluno.UltimoProg, and which visit goes into Frequencia. A
 * typical test fills the tables through the small helpers, swaps a recording ticket in for the
 * printer and calls ImprimirPrograma. It then compares the result, the stored letter, the visit
 * rows and the messages. The swap and the scripted message answers have to be in place before the
 * call, and the recorder is declared before its swap so that it outlives it. The last test puts a
 * relay between the program and a PostgreSQL server to cut a COMMIT.
 */
#include "support/Revezamento.h"
#include "support/TestContext.h"
#include "core/GravacaoDoDono.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::alunos;
using namespace kelmo::test;

namespace {

// The programme sheet's ticket as a recorder: every call kept, the answer scripted.
struct TicketGravado : ImpressoraPrograma {
    // verMsg is kept beside the code so that a test can check that the caller's flag reached the
    // ticket unchanged.
    struct Chamada {
        QString codigo;
        bool verMsg;
    };
    QList<Chamada> chamadas;
    // Left empty, the ticket answers "printed". A test sets it to refuse, to fail, or to alter the
    // database in the middle of a print.
    std::function<ImpressaoPrograma(AppContext &, const QString &)> resposta;
    ImpressaoPrograma Imprimir(AppContext &ctx, const QString &codigo, bool verMsg) override
    {
        // Recorded before the answer is worked out, so a refused or failed print still counts as a
        // call.
        chamadas.append({codigo, verMsg});
        return resposta ? resposta(ctx, codigo) : ImpressaoPrograma::impresso();
    }
    QStringList codigos() const
    {
        QStringList c;
        for (const Chamada &x : chamadas)
            c << x.codigo;
        return c;
    }
};

// The null default stands for a member who has had no ticket yet. A failed insert marks the test
// as failed but returns from this helper alone; the calling test runs on.
void aluno(TestContext &t, const QString &codigo, const Value &ultimo = Value::null())
{
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", codigo}, {"Nome", "Aluno " + codigo}, {"Situacao", "N"},
                                             {"Bloqueio", ""}, {"UltimoProg", ultimo}}).ok());
}

// The date is the same for all programmes, so the order the tests expect can come from the letter
// and the code but not from the date.
void programa(TestContext &t, const QString &codigo, const QString &aluno, const QString &sequencia)
{
    QVERIFY(t.db().table("Programa").insert(Row{{"Codigo", codigo}, {"Aluno", aluno}, {"Sequencia", sequencia},
                                                {"Data", QDate(2024, 3, 1)}}).ok());
}

// The marker text keeps a missing member row apart from a member whose letter is null, which reads
// as an empty string.
QString ultimoProg(TestContext &t, const QString &codigo)
{
    auto r = t.db().selectOne("SELECT UltimoProg FROM Aluno WHERE Codigo = ?", {codigo});
    return r.value ? r.value->text("UltimoProg") : QStringLiteral("<sem aluno>");
}

// Oldest visit first, so v[0] and v.last() in the tests mean the earliest and the latest. Tests
// that compare rows by position move the clock between prints to give them different times.
QList<Row> visitas(TestContext &t, const QString &codigo)
{
    auto r = t.db().select("SELECT Aluno, Data, PorLiberacao, Usuario FROM Frequencia WHERE Aluno = ? ORDER BY Data",
                           {codigo}, {{"data", ColType::DateTime}, {"porliberacao", ColType::YesNo}});
    return r.value;
}

} // namespace

// Qt Test runs a slot once for every row that the slot of the same name ending in _data adds.
// Tests that touch the database build their own TestContext, so the tables and settings one test
// changes do not reach the next.
class TstProgramaAluno : public QObject {
    Q_OBJECT
private slots:
    void proximoDaRotacao_data();
    void proximoDaRotacao();
    void rotacaoImprimeEGuardaALetra_data();
    void rotacaoImprimeEGuardaALetra();
    void semProgramaAvisaERegistraAVisita_data();
    void semProgramaAvisaERegistraAVisita();
    void liberacaoGuardaOUsuario();
    void impressaoRecusadaNaoRegistraNada();
    void falhasVoltamComOTexto_data();
    void falhasVoltamComOTexto();
    void falhaDoBancoDepoisDaImpressaoDesfazALetra();
    void regraDoHorarioDaVisita_data();
    void regraDoHorarioDaVisita();
    void registroDaImpressora();
    // The rows come from a shared helper, and the test fetches its bool column "feita" from them.
    void impressaoCortadaNoCommit_data() { linhasDoCorteNoCommit(); }
    void impressaoCortadaNoCommit();
};

// The rows fit one rule: take the first letter after the last one printed, ignoring case, and go
// back to index 0 when there is none. A blank last letter counts as "A".
void TstProgramaAluno::proximoDaRotacao_data()
{
    QTest::addColumn<QStringList>("sequencias");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<int>("esperado"); // -1: none
    const QStringList abc{"A", "B", "C"};
    QTest::newRow("no programme") << QStringList{} << "" << -1;
    QTest::newRow("no programme, a letter") << QStringList{} << "B" << -1;
    // Nothing comes after "A" in a list of one, so the choice wraps round to index 0. A single
    // programme is therefore printed every time.
    QTest::newRow("one, first ticket") << QStringList{"A"} << "" << 0;
    QTest::newRow("one, again") << QStringList{"A"} << "A" << 0;
    // With no letter stored, the first ticket is the second programme: blank counts as "A", and
    // the next letter is "B" at index 1.
    QTest::newRow("first ticket is B") << abc << "" << 1;
    QTest::newRow("after B") << abc << "B" << 2;
    QTest::newRow("after the last, the first") << abc << "C" << 0;
    QTest::newRow("after A") << abc << "A" << 1;
    // "D" is no longer in the list and no letter follows it, so the rotation starts again at index
    // 0.
    QTest::newRow("vanished letter") << abc << "D" << 0;
    QTest::newRow("lower case letter") << abc << "b" << 2;
    QTest::newRow("blank letter") << abc << " " << 1;
    // The step goes by letter, not by position: after "B" both entries at 1 and 2 are passed and
    // "C" at 3 is chosen. Moving on by one index from the first "B" would give "B" again.
    QTest::newRow("a shared letter is passed whole") << QStringList{"A", "B", "B", "C"} << "B" << 3;
}

void TstProgramaAluno::proximoDaRotacao()
{
    QFETCH(QStringList, sequencias);
    QFETCH(QString, ultima);
    QFETCH(int, esperado);
    const std::optional<int> r = proximoPrograma(sequencias, ultima);
    // An empty optional means there is nothing to print. It is mapped to -1, which cannot be an
    // index.
    QCOMPARE(r.value_or(-1), esperado);
}

// "impressos" holds the codes expected from successive prints, so its length also sets how many
// times the test prints.
void TstProgramaAluno::rotacaoImprimeEGuardaALetra_data()
{
    QTest::addColumn<QStringList>("programas"); // code:letter, inserted in this order
    QTest::addColumn<QString>("ultimo");
    QTest::addColumn<QStringList>("impressos");
    // Inserted out of order on purpose: sorted by letter the codes are 000001, 000002, 000003.
    // From a null letter the prints run B, C, A, B, which covers the wrap and the step after it.
    QTest::newRow("A B C from the start")
        << QStringList{"000003:C", "000001:A", "000002:B"} << "" << QStringList{"000002", "000003", "000001", "000002"};
    QTest::newRow("a single programme") << QStringList{"000007:A"} << "" << QStringList{"000007", "000007", "000007"};
    QTest::newRow("last letter vanished") << QStringList{"000001:A", "000002:B", "000003:C"} << "D"
                                          << QStringList{"000001", "000002"};
    QTest::newRow("letter stored in lower case") << QStringList{"000001:A", "000002:B", "000003:C"} << "a"
                                                 << QStringList{"000002", "000003"};
    // "A" is followed by 000005 with "B"; the next print wraps to the first "A", and 000004 comes
    // before 000009 because the lower code goes first.
    QTest::newRow("same letter, code order") << QStringList{"000009:A", "000004:A", "000005:B"} << "A"
                                             << QStringList{"000005", "000004"};
}

// Prints several times in a row, so each choice depends on the letter the print before it stored.
// A letter left unsaved would show as the same programme printed twice.
void TstProgramaAluno::rotacaoImprimeEGuardaALetra()
{
    QFETCH(QStringList, programas);
    QFETCH(QString, ultimo);
    QFETCH(QStringList, impressos);
    TestContext t;
    // An empty column in the row becomes a database null, the state of a member without a first
    // ticket, and not an empty string.
    aluno(t, "000010", ultimo.isEmpty() ? Value::null() : Value(ultimo));
    aluno(t, "000011");
    programa(t, "000099", "000011", "A"); // another member's programme is never chosen
    // Maps programme code to letter, so that the letter stored after a print can be checked
    // against the programme that was expected.
    QHash<QString, QString> letras;
    for (const QString &p : programas) {
        programa(t, p.section(':', 0, 0), "000010", p.section(':', 1, 1));
        letras.insert(p.section(':', 0, 0), p.section(':', 1, 1));
    }
    TicketGravado ticket;
    TrocaImpressoraPrograma troca(ticket);
    for (int i = 0; i < impressos.size(); ++i) {
        // An hour between prints gives every visit its own time; with equal times the order of the
        // rows read back would not be fixed.
        t.clock->advance(3600);
        const ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", false, false);
        QCOMPARE(int(r.estado), int(ResultadoPrograma::Estado::Impresso));
        QCOMPARE(r.programa, impressos[i]);
        QVERIFY(r.frequencia);
        QCOMPARE(ultimoProg(t, "000010"), letras.value(impressos[i]));
        QCOMPARE(visitas(t, "000010").size(), i + 1);
    }
    QCOMPARE(ticket.codigos(), impressos);
    for (const auto &c : ticket.chamadas)
        QVERIFY(!c.verMsg);
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(t.ctx.st.AvisoPrograma.isEmpty());
    QCOMPARE(ultimoProg(t, "000011"), QString());
    // The visit rows: the moment of each print, a normal entrance.
    const QList<Row> v = visitas(t, "000010");
    // The clock has not moved since the last print, so now() is still the moment that print
    // stored.
    QCOMPARE(v.last().value("Data").toDateTime(), t.ctx.now());
    for (const Row &r : v) {
        QVERIFY(!r.yes("PorLiberacao"));
        QVERIFY(r.text("Usuario").isEmpty());
    }
}

void TstProgramaAluno::semProgramaAvisaERegistraAVisita_data()
{
    QTest::addColumn<bool>("verMsg");
    QTest::newRow("entrance terminal") << false;
    QTest::newRow("register or browser") << true;
}

// The warning takes one of two ways: a message box when verMsg is true, or AvisoPrograma, with
// nothing shown, when it is false. MsgTexto is set in both. Having no programme does not stop the
// entrance, so the visit is still recorded.
void TstProgramaAluno::semProgramaAvisaERegistraAVisita()
{
    QFETCH(bool, verMsg);
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia";
    aluno(t, "000010", "B");
    TicketGravado ticket;
    TrocaImpressoraPrograma troca(ticket);
    // The answer is queued before the call because the message box asks for it while
    // ImprimirPrograma is running.
    if (verMsg)
        t.msgs->answer(Resp::Ok);
    const ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", verMsg, false);
    QCOMPARE(int(r.estado), int(ResultadoPrograma::Estado::SemPrograma));
    QVERIFY(r.frequencia);
    QVERIFY(ticket.chamadas.isEmpty());
    const QString texto = "Atenção!!! Este aluno não possui programa cadastrado.";
    QCOMPARE(t.ctx.st.MsgTexto, texto);
    if (verMsg) {
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->shown[0].text, texto);
        QCOMPARE(t.msgs->shown[0].style, 64);
        QCOMPARE(t.msgs->shown[0].title, QString("Academia"));
        QCOMPARE(t.ctx.st.MsgBotoes, 64);
        QCOMPARE(t.ctx.st.MsgResposta, int(Resp::Ok));
        QVERIFY(t.ctx.st.AvisoPrograma.isEmpty());
    } else {
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(t.ctx.st.AvisoPrograma, texto);
    }
    QCOMPARE(visitas(t, "000010").size(), 1);
    // Nothing was printed, so the rotation stays at "B" although a visit was stored.
    QCOMPARE(ultimoProg(t, "000010"), QString("B"));
    // A code with no member row at all is treated the same: warned, visit recorded.
    t.msgs->clear();
    t.ctx.st.AvisoPrograma.clear();
    if (verMsg)
        t.msgs->answer(Resp::Ok);
    t.clock->advance(60);
    QCOMPARE(int(ImprimirPrograma(t.ctx, "000077", verMsg, false).estado), int(ResultadoPrograma::Estado::SemPrograma));
    QCOMPARE(visitas(t, "000077").size(), 1);
}

// The user's name goes into the visit row for a release and stays blank for a normal entrance,
// even with the same user still in the session. The apostrophe in the name also shows that quotes
// survive the write.
void TstProgramaAluno::liberacaoGuardaOUsuario()
{
    TestContext t;
    t.ctx.st.NomeUsuario = "João D'Ávila";
    aluno(t, "000010");
    programa(t, "000001", "000010", "A");
    TicketGravado ticket;
    TrocaImpressoraPrograma troca(ticket);
    ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", false, true);
    QCOMPARE(int(r.estado), int(ResultadoPrograma::Estado::Impresso));
    // Sets the second visit two minutes later, so that v[0] is the release and v[1] the normal
    // entrance.
    t.clock->advance(120);
    r = ImprimirPrograma(t.ctx, "000010", false, false);
    QCOMPARE(int(r.estado), int(ResultadoPrograma::Estado::Impresso));
    const QList<Row> v = visitas(t, "000010");
    QCOMPARE(v.size(), 2);
    QVERIFY(v[0].yes("PorLiberacao"));
    QCOMPARE(v[0].text("Usuario"), QString("João D'Ávila"));
    QVERIFY(!v[1].yes("PorLiberacao"));
    QVERIFY(v[1].text("Usuario").isEmpty());
    // The release of a member without programmes is a release row too.
    aluno(t, "000020");
    t.ctx.st.NomeUsuario = "Maria";
    r = ImprimirPrograma(t.ctx, "000020", false, true);
    QCOMPARE(int(r.estado), int(ResultadoPrograma::Estado::SemPrograma));
    const QList<Row> w = visitas(t, "000020");
    QCOMPARE(w.size(), 1);
    QVERIFY(w[0].yes("PorLiberacao"));
    QCOMPARE(w[0].text("Usuario"), QString("Maria"));
}

// A refused print is an outcome of its own, apart from a failure: no error, no message, no visit.
// The result still names the programme that was chosen, and since the letter stays at "A" the next
// attempt would choose 000002 again.
void TstProgramaAluno::impressaoRecusadaNaoRegistraNada()
{
    TestContext t;
    aluno(t, "000010", "A");
    programa(t, "000001", "000010", "A");
    programa(t, "000002", "000010", "B");
    TicketGravado ticket;
    ticket.resposta = [](AppContext &, const QString &) { return ImpressaoPrograma::naoImpresso(); };
    TrocaImpressoraPrograma troca(ticket);
    const ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", true, false);
    QCOMPARE(int(r.estado), int(ResultadoPrograma::Estado::NaoImpresso));
    QCOMPARE(r.programa, QString("000002"));
    QVERIFY(!r.frequencia);
    QCOMPARE(ticket.chamadas.size(), 1);
    QVERIFY(ticket.chamadas[0].verMsg);
    QCOMPARE(ultimoProg(t, "000010"), QString("A"));
    QVERIFY(visitas(t, "000010").isEmpty());
    QVERIFY(t.msgs->shown.isEmpty());
}

// "chamaTicket" tells whether the failure comes from the ticket itself or before any ticket is
// called.
void TstProgramaAluno::falhasVoltamComOTexto_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("chamaTicket");
    QTest::newRow("printer device fails") << "impressora" << true;
    QTest::newRow("no ticket registered") << "sem ticket" << false;
    QTest::newRow("programme table unreadable") << "sem tabela" << false;
    QTest::newRow("no programme and the visit cannot be written") << "sem frequencia" << false;
}

// Whatever step fails, the call has to come back with a text, no visit and the letter untouched.
// Showing the message is left to the caller.
void TstProgramaAluno::falhasVoltamComOTexto()
{
    QFETCH(QString, caso);
    QFETCH(bool, chamaTicket);
    TestContext t;
    aluno(t, "000010", "A");
    // Without programmes the call skips the ticket and goes on to record the visit, which is the
    // step that must fail in this case.
    if (caso != "sem frequencia") {
        programa(t, "000001", "000010", "A");
        programa(t, "000002", "000010", "B");
    }
    TicketGravado ticket;
    ticket.resposta = [](AppContext &, const QString &) {
        return ImpressaoPrograma::falha("Não foi possível abrir o dispositivo lpt1.");
    };
    std::unique_ptr<TrocaImpressoraPrograma> troca;
    // An empty factory stands for a program in which no ticket was registered. The scripted
    // failure in the recorder is then not reached, and the error is the fixed text
    // ImpressaoIndisponivel.
    if (caso == "sem ticket")
        troca = std::make_unique<TrocaImpressoraPrograma>(FabricaImpressoraPrograma());
    else
        troca = std::make_unique<TrocaImpressoraPrograma>(ticket);
    if (caso == "sem tabela")
        QVERIFY(t.db().exec("DROP TABLE Programa").ok());
    if (caso == "sem frequencia") // the last-attendance view goes with its table
        QVERIFY(t.db().exec("DROP VIEW IF EXISTS AlunoSituacao").ok() && t.db().exec("DROP TABLE Frequencia").ok());

    const ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", false, false);
    QVERIFY(r.falhou());
    QVERIFY(!r.frequencia);
    QVERIFY(!r.impresso);
    QVERIFY(!r.erro.isEmpty());
    QCOMPARE(ticket.chamadas.size(), chamaTicket ? 1 : 0);
    if (caso == "impressora")
        QCOMPARE(r.erro, QString("Não foi possível abrir o dispositivo lpt1."));
    if (caso == "sem ticket")
        QCOMPARE(r.erro, QString::fromUtf8(ImpressaoIndisponivel));
    // The opening sentence depends on the step that failed, the visit or the print; the error text
    // follows after a blank line.
    QCOMPARE(mensagemFalhaPrograma(r),
             (caso == "sem frequencia" ? QString("Atenção!!! Não foi possível registrar a frequência do aluno.")
                                       : QString("Atenção!!! Não foi possível imprimir o programa deste aluno."))
                 + "\r\r" + r.erro);
    // Nothing said here (the caller shows it) and nothing written.
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(ultimoProg(t, "000010"), QString("A"));
    // In the excluded case the table itself was dropped, so there is nothing to query.
    if (caso != "sem frequencia")
        QVERIFY(visitas(t, "000010").isEmpty());
}

// The letter and the visit are stored together or not at all. The paper cannot be taken back, so
// the result has to say that the print happened and the record did not.
void TstProgramaAluno::falhaDoBancoDepoisDaImpressaoDesfazALetra()
{
    TestContext t;
    aluno(t, "000010", "A");
    programa(t, "000001", "000010", "A");
    programa(t, "000002", "000010", "B");
    TicketGravado ticket;
    // The ticket prints; then the attendance table goes, so the visit fails after
    // the letter was written inside the transaction.
    ticket.resposta = [](AppContext &ctx, const QString &) {
        ctx.database().exec("DROP VIEW IF EXISTS AlunoSituacao");
        ctx.database().exec("DROP TABLE Frequencia");
        return ImpressaoPrograma::impresso();
    };
    TrocaImpressoraPrograma troca(ticket);
    const ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", true, false);
    QVERIFY(r.falhou());
    // The two flags together separate this case from a failed print, where "impresso" is false,
    // and they select the message checked below.
    QVERIFY(r.impresso && r.falhouRegistro);
    QCOMPARE(r.programa, QString("000002"));
    QVERIFY(!r.erro.isEmpty());
    QVERIFY(mensagemFalhaPrograma(r).startsWith(
        "Atenção!!! O programa foi impresso, mas a frequência do aluno não foi registrada.\r\r"));
    // Programme 000002 has "B", so reading "A" here shows that the letter's update was rolled back
    // with the failed visit.
    QCOMPARE(ultimoProg(t, "000010"), QString("A"));
    // A transaction left open would take in whatever this connection wrote next.
    QCOMPARE(t.db().transactionDepth(), 0);
    QVERIFY(t.msgs->shown.isEmpty());
}

// The limit lies between 59 and 60 minutes: a latest visit that far ahead of the new one blocks
// it, while an earlier visit, however recent, does not.
void TstProgramaAluno::regraDoHorarioDaVisita_data()
{
    QTest::addColumn<int>("minutosDaAnterior"); // the latest visit, from now (positive: ahead)
    QTest::addColumn<bool>("grava");
    // Zero is taken to mean "no earlier row", so a previous visit at exactly the same moment
    // cannot be expressed in this table.
    QTest::newRow("first visit") << 0 << true; // no earlier row (0 = none)
    QTest::newRow("a visit earlier today") << -90 << true;
    QTest::newRow("one minute earlier") << -1 << true;
    QTest::newRow("another clock 59 minutes ahead") << 59 << true;
    QTest::newRow("another clock 60 minutes ahead") << 60 << false;
    QTest::newRow("another clock a day ahead") << 24 * 60 << false;
}

void TstProgramaAluno::regraDoHorarioDaVisita()
{
    QFETCH(int, minutosDaAnterior);
    QFETCH(bool, grava);
    TestContext t;
    const QDateTime agora = t.ctx.now();
    // The minutes become seconds: 60 gives a visit 3600 seconds ahead, the first value in the
    // table that is refused.
    if (minutosDaAnterior != 0)
        QVERIFY(t.db().table("Frequencia").insert(Row{{"Aluno", "000010"},
                                                      {"Data", agora.addSecs(minutosDaAnterior * 60)}}).ok());
    const int antes = visitas(t, "000010").size();
    // A visit held back by the rule is not a database error: the result is ok and its value is
    // false.
    const DbResult<bool> r = InserirFrequencia(t.ctx, "000010", agora, false);
    QVERIFY(r.ok());
    QCOMPARE(r.value, grava);
    QCOMPARE(visitas(t, "000010").size(), antes + (grava ? 1 : 0));
    // Another member's visits do not count.
    QVERIFY(InserirFrequencia(t.ctx, "000011", agora, false).value);
}

// Swaps nest. While the inner one lives its recorder gets the call, and when it ends the outer
// registration is back in force.
void TstProgramaAluno::registroDaImpressora()
{
    TestContext t;
    aluno(t, "000010");
    programa(t, "000001", "000010", "A");
    TicketGravado ticket;
    {
        // The training module's registration serves every call; a swap covers it
        // only while it lives.
        TrocaImpressoraPrograma modulo([&ticket](AppContext &) {
            // Puts "M" before the code and passes the call on to the recorder. "M000001" in the
            // list therefore proves that the call came through this registration and not straight
            // to the ticket.
            struct Modulo : ImpressoraPrograma {
                TicketGravado &t;
                explicit Modulo(TicketGravado &x) : t(x) {}
                ImpressaoPrograma Imprimir(AppContext &c, const QString &codigo, bool v) override
                {
                    return t.Imprimir(c, "M" + codigo, v);
                }
            };
            return std::make_unique<Modulo>(ticket);
        });
        {
            TicketGravado outro;
            TrocaImpressoraPrograma troca(outro);
            QVERIFY(!ImprimirPrograma(t.ctx, "000010", false, false).falhou());
            // The plain code, without the "M", shows that the module was bypassed during the inner
            // swap.
            QCOMPARE(outro.codigos(), QStringList{"000001"});
        }
        t.clock->advance(60);
        QVERIFY(!ImprimirPrograma(t.ctx, "000010", false, false).falhou());
        QCOMPARE(ticket.codigos(), QStringList{"M000001"});
    }
    QCOMPARE(visitas(t, "000010").size(), 2);
}

// A print from a member's screen (the form as the owner) whose COMMIT is cut, the
// server out of reach for a while: pressed twice meanwhile, nothing printed or stored;
// once the server answers, one visit and one letter, the ticket not printed again
// when the earlier one was stored (the user told so, naming it). The next member's
// visit (one without a programme) is stored.
void TstProgramaAluno::impressaoCortadaNoCommit()
{
    // True when the server stored the commit and the answer was lost; false when the connection
    // was cut before the commit was sent. The program sees a failure either way and cannot tell
    // the two apart at first.
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    aluno(t, "000010");
    aluno(t, "000011");
    programa(t, "000001", "000010", "A");
    programa(t, "000002", "000010", "B");
    TicketGravado ticket;
    TrocaImpressoraPrograma troca{ticket};
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    // From here the context's database goes through the relay, while "direta" reaches the server
    // without it. That is how rows can be counted while the program itself is cut off.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto visitasDe = [&](const QString &codigo) {
        return int(direta->select("SELECT Data FROM Frequencia WHERE Aluno = ?", {codigo}).value.size());
    };
    QObject form;
    // The same owner is passed to every print, so the repeated presses count as coming from the
    // same screen as the cut one.
    QObject *dono = &form;
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    // Messages shown while the server is away are not checked here; they are cleared before the
    // strict part below.
    t.msgs->lenient = true;
    ResultadoPrograma r = ImprimirPrograma(t.ctx, "000010", true, false, dono);
    QVERIFY(relay.cortou());
    QVERIFY(r.falhou());
    // The member has no letter yet, so the first ticket is the second programme, 000002 with "B".
    QCOMPARE(ticket.codigos(), QStringList{"000002"});
    QCOMPARE(visitasDe("000010"), feita ? 1 : 0);
    // While the outcome of the first commit is unknown, another press must fail before it reaches
    // the ticket; otherwise the member could get a second sheet and a second visit.
    for (int vez = 0; vez < 2; ++vez) {
        r = ImprimirPrograma(t.ctx, "000010", true, false, dono);
        QVERIFY(r.falhou());
        QVERIFY2(r.erro.contains("não foi possível saber", Qt::CaseInsensitive), qPrintable(r.erro));
        QCOMPARE(ticket.chamadas.size(), 1);
        QCOMPARE(visitasDe("000010"), feita ? 1 : 0);
    }
    // Ends the refusal, so the next print reaches the server and the open question can be settled.
    relay.recusaDepoisDe(0);
    t.msgs->clear();
    t.msgs->lenient = false;
    t.msgs->answer(Resp::Ok);
    r = ImprimirPrograma(t.ctx, "000010", true, false, dono);
    QVERIFY2(!r.falhou(), qPrintable(r.erro));
    QCOMPARE(r.estado, ResultadoPrograma::Estado::Impresso);
    QCOMPARE(visitasDe("000010"), 1);
    // If the first commit was stored, this press confirms it with one message and prints no paper.
    // If it was lost, the letter is still blank, so 000002 is chosen and printed again without a
    // message.
    if (feita) {
        QCOMPARE(ticket.chamadas.size(), 1);
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), textoGravacaoConfirmada("programa do aluno 000010"));
    } else {
        QCOMPARE(ticket.codigos(), QStringList({"000002", "000002"}));
        QVERIFY(t.msgs->shown.isEmpty());
    }
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    // "B" in both cases shows that the rotation moved one step. With two programmes, a second step
    // would have wrapped round to "A".
    QCOMPARE(direta->selectOne("SELECT UltimoProg FROM Aluno WHERE Codigo = ?", {"000010"}).value->text("UltimoProg"),
             QString("B"));

    // The settled write must not hold back the next member: 000011 gets a visit and one warning,
    // and the count for 000010 stays at one.
    t.msgs->clear();
    t.msgs->answer(Resp::Ok); // the warning of a member without a programme
    r = ImprimirPrograma(t.ctx, "000011", true, false, dono);
    QCOMPARE(r.estado, ResultadoPrograma::Estado::SemPrograma);
    QCOMPARE(visitasDe("000011"), 1);
    QCOMPARE(visitasDe("000010"), 1);
    QCOMPARE(t.msgs->shown.size(), 1);
}

QTEST_MAIN(TstProgramaAluno)
#include "tst_programaaluno.moc"
