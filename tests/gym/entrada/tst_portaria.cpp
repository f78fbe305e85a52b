// The entrance terminal's rules without a screen: the admission decision, the door
// pulse and the admission itself, and the instructors' time clock.
#include "support/Revezamento.h"
#include "support/TestContext.h"
#include "gym/entrada/EntradaRegras.h"
#include "platform/DoorLock.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::entrada;
using namespace kelmo::test;

namespace {

// 04/03/2024 is a Monday.
const QDate Segunda(2024, 3, 4);

// QVERIFY2 expands to a return statement, which is why this helper is void. By default a failed
// insert ends only this helper: the failure is recorded with the table's name, but the calling
// test runs on with the row absent, so read the first failure reported and not the ones that
// follow.
void insere(TestContext &t, const QString &tabela, const Row &row)
{
    auto r = t.db().table(tabela).insert(row);
    QVERIFY2(r.ok(), qPrintable(tabela + ": " + r.status.text()));
}

// Writes one band of a timetable. A band across midnight is stored just as it is, with HoraMin
// later than HoraMax (22:00 and 02:00), and its weekday flags name the day it begins on. Item
// tells apart the bands that share one timetable code.
void faixa(TestContext &t, const QString &horario, int item, QTime min, QTime max, const QString &dias)
{
    Row r{{"Codigo", horario}, {"Item", item}, {"HoraMin", min}, {"HoraMax", max}};
    // All seven weekday columns are written, so a day left out of dias is stored as false rather
    // than left unset. The substring test is enough because the names are separated by spaces: no
    // name can be found across two others.
    for (const char *d : {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"})
        r.set(QString::fromLatin1(d), dias.contains(QString::fromLatin1(d)));
    insere(t, "HorarioItens", r);
}

// Timetable 000002: 08:00-12:00 on weekdays and 22:00-02:00 on Mondays; 000003:
// 10:00-11:00 every day; 000001 (the last resort): 06:00-23:00 every day.
// Members 000010 (timetable 000002), 000011 (none) and 000012 (not printed);
// instructor 0001 (timetable 000002).
void academia(TestContext &t)
{
    faixa(t, "000002", 1, QTime(8, 0), QTime(12, 0), "SEG TER QUA QUI SEX");
    faixa(t, "000002", 2, QTime(22, 0), QTime(2, 0), "SEG");
    faixa(t, "000003", 1, QTime(10, 0), QTime(11, 0), "DOM SEG TER QUA QUI SEX SAB");
    faixa(t, "000001", 1, QTime(6, 0), QTime(23, 0), "DOM SEG TER QUA QUI SEX SAB");
    insere(t, "Aluno", Row{{"Codigo", "000010"}, {"Nome", "Ana"}, {"Horario", "000002"}, {"imprimir", true},
                           {"Situacao", "N"}, {"Bloqueio", ""}, {"Foto", "000010.jpg"}});
    // The null Horario is what drives the fallback cases: this member has no timetable of their
    // own, so the decision has to take the default of Parametros or, without one, 000001.
    insere(t, "Aluno", Row{{"Codigo", "000011"}, {"Nome", "Bruno"}, {"Horario", Value::null()}, {"imprimir", true},
                           {"Situacao", "N"}, {"Bloqueio", ""}});
    // Situacao "B" and imprimir false sit on the same member on purpose of one case: neither may
    // turn an admission into a refusal. The code is also used where an admission leaves no ticket
    // and no visit.
    insere(t, "Aluno", Row{{"Codigo", "000012"}, {"Nome", "Carla"}, {"Horario", "000002"}, {"imprimir", false},
                           {"Situacao", "B"}, {"Bloqueio", ""}});
    insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000002"}});
}

// One monthly fee. The tests vary only the due date and Baixado, the paid flag, since these decide
// whether it counts as overdue; the amount is the same for every row.
void mensalidade(TestContext &t, const QString &codigo, const QString &aluno, const QDate &vencimento, bool baixado)
{
    insere(t, "Mensalidade", Row{{"Codigo", codigo}, {"Aluno", aluno}, {"Vencimento", vencimento}, {"Baixado", baixado},
                                 {"Valor", Money::fromDouble(90)}});
}

void visita(TestContext &t, const QString &aluno, const QDateTime &data, bool liberacao = false)
{
    insere(t, "Frequencia", Row{{"Aluno", aluno}, {"Data", data}, {"PorLiberacao", liberacao}, {"Usuario", ""}});
}

// The ticket printer as a recorder that logs into a shared list of events.
struct Ticket : alunos::ImpressoraPrograma {
    // Not owned. The list belongs to the test, which hands the same one to the door's callback so
    // that both kinds of event land in one order. Null means that nothing is logged.
    QStringList *eventos = nullptr;
    bool falha = false;
    // Logs the call before it answers, so an attempt that is told to fail still shows in the list.
    // The last word of the entry records verMsg: the admission is expected to ask for "quiet",
    // leaving the messages to its own result.
    alunos::ImpressaoPrograma Imprimir(AppContext &, const QString &codigo, bool verMsg) override
    {
        if (eventos)
            *eventos << QStringLiteral("ticket %1 %2").arg(codigo, verMsg ? "msg" : "quiet");
        return falha ? alunos::ImpressaoPrograma::falha("impressora desligada") : alunos::ImpressaoPrograma::impresso();
    }
};

// Reads a member's visits oldest first, so v[0] is the first one. Data and PorLiberacao are given
// column types because the tests read them back as a date-time and as a yes/no.
QList<Row> visitas(TestContext &t, const QString &aluno)
{
    return t.db()
        .select("SELECT Data, PorLiberacao, Usuario FROM Frequencia WHERE Aluno = ? ORDER BY Data", {aluno},
                {{"data", ColType::DateTime}, {"porliberacao", ColType::YesNo}})
        .value;
}

// Turns the whole Ponto table into one line per shift, such as "0001 04/03/2024
// 08:00:00-11:05:12", with "aberto" where the exit is null. Data is the day of the entry, so a
// night shift can show an exit earlier than its entry.
QStringList pontos(TestContext &t)
{
    QStringList l;
    // The order is by day and entry time, not by the order of the punches. A shift entered at
    // 00:00 is listed ahead of one entered at 06:42 even when it was punched later.
    auto r = t.db().select("SELECT Instrutor, Data, HoraEntrada, HoraSaida FROM Ponto ORDER BY Data, HoraEntrada", {},
                           {{"data", ColType::Date}, {"horaentrada", ColType::Time}, {"horasaida", ColType::Time}});
    for (const Row &p : r.value)
        l << p.text("Instrutor") + ' ' + p.date("Data").toString("dd/MM/yyyy") + ' '
                 + p.value("HoraEntrada").toTime().toString("hh:mm:ss") + '-'
                 + (p.value("HoraSaida").isNull() ? QString("aberto") : p.value("HoraSaida").toTime().toString("hh:mm:ss"));
    return l;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. The tests that need a database each build their own TestContext, once
// per row, so nothing carries over between rows or tests. The pure rules (weekday, lock setting,
// punch rule, texts) are checked without one, and the punch rule is then checked again through the
// database.
class TstPortaria : public QObject {
    Q_OBJECT
private slots:
    void diaDaSemana_data();
    void diaDaSemana();
    void fechaduraAtiva_data();
    void fechaduraAtiva();
    void decisao_data();
    void decisao();
    void pulsoDaFechadura_data();
    void pulsoDaFechadura();
    void admissaoPulsaAntesDoTicket();
    void admissaoSemImpressao();
    void liberacaoGravaOUsuarioLogado();
    void falhasChegamAoPainel();
    void regraPonto_data();
    void regraPonto();
    void exemploDoPonto_data();
    void exemploDoPonto();
    void pontoEmDoisTurnos();
    void pontoNoDiaInteiro();
    void pontoDaNoite_data();
    void pontoDaNoite();
    void pontoCompletoNoBanco();
    void pontoComFalhaNaoGravaNada();
    void textosDaPortaria_data();
    void textosDaPortaria();
    void cortadaNoCommit_data();
    void cortadaNoCommit();
};

// The numbering starts on Sunday: Sunday is 1 and Saturday 7. QDate::dayOfWeek() instead gives 1
// for Monday and 7 for Sunday, so the two must not be mixed when a weekday column is chosen.
void TstPortaria::diaDaSemana_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("coluna");
    const char *const colunas[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
    // 03/03/2024 is a Sunday.
    for (int i = 0; i < 7; ++i)
        QTest::addRow("%s", colunas[i]) << QDate(2024, 3, 3).addDays(i) << i + 1 << QString(colunas[i]);
}

void TstPortaria::diaDaSemana()
{
    QFETCH(QDate, dia);
    QFETCH(int, numero);
    QFETCH(QString, coluna);
    // The namespace is needed here: inside this member, the bare name would find the test slot
    // itself, which takes no argument, and not the function under test. The tests for the lock
    // setting and the punch rule qualify their calls for the same reason.
    QCOMPARE(entrada::diaDaSemana(dia), numero);
    QCOMPARE(colunaDoDia(dia), coluna);
}

// The setting is text that is read as a number, with a comma for decimals, and rounded to a whole
// number. Anything other than zero after that turns the lock on, so "-1" is on, while empty text
// and words are off.
void TstPortaria::fechaduraAtiva_data()
{
    QTest::addColumn<QString>("ativa");
    QTest::addColumn<bool>("liga");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a number") << "sim" << false;
    QTest::newRow("decimal rounded down") << "0,4" << false;
    QTest::newRow("decimal rounded up") << "0,6" << true;
    // Exactly half goes to the even neighbour: 0,5 becomes 0 and the lock stays off, though 0,6
    // becomes 1 and turns it on. Plain rounding away from zero would break this row.
    QTest::newRow("half to even") << "0,5" << false;
    QTest::newRow("negative") << "-1" << true;
}

void TstPortaria::fechaduraAtiva()
{
    QFETCH(QString, ativa);
    QFETCH(bool, liga);
    QCOMPARE(entrada::fechaduraAtiva(ativa), liga);
}

void TstPortaria::decisao_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QDateTime>("agora");
    QTest::addColumn<QString>("preparo"); // extra rows of the case
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("horario");
    QTest::addColumn<int>("dias");
    using T = Decisao::Tipo;
    // Gives a moment counted in days from Monday 04/03/2024: em(-1, 9, 0) is Sunday at 09:00 and
    // em(1, 1, 0) is Tuesday at 01:00.
    const auto em = [](int dias, int h, int m, int s = 0) { return QDateTime(Segunda.addDays(dias), QTime(h, m, s)); };
    // The typed code has to match as it is stored: "10" isn't padded to "000010".
    QTest::newRow("code without its zeros") << "10" << em(0, 9, 0) << "" << int(T::NaoEncontrado) << "" << 0;
    QTest::newRow("empty code") << "" << em(0, 9, 0) << "" << int(T::NaoEncontrado) << "" << 0;
    // An instructor is recognised before any timetable is looked at: horario stays empty although
    // 0001 has timetable 000002.
    QTest::newRow("instructor") << "0001" << em(0, 9, 0) << "" << int(T::Instrutor) << "" << 0;
    QTest::newRow("overdue since yesterday") << "000010" << em(0, 9, 0) << "vencida-1" << int(T::Inadimplente) << "" << 1;
    // With several unpaid fees the delay comes from the earliest due date: fees due 1 and 40 days
    // ago give 40, neither the latest nor the sum of 41.
    QTest::newRow("overdue, oldest counts") << "000010" << em(0, 9, 0) << "vencida-1 vencida-40"
                                            << int(T::Inadimplente) << "" << 40;
    // Shows the order of the checks. At 13:00 timetable 000002 has no band, yet the answer is the
    // debt and horario is empty: overdue fees are judged before the timetable.
    QTest::newRow("overdue outside the band") << "000010" << em(0, 13, 0) << "vencida-3" << int(T::Inadimplente) << "" << 3;
    QTest::newRow("due today is not overdue") << "000010" << em(0, 9, 0) << "vencida0" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("paid is not overdue") << "000010" << em(0, 9, 0) << "paga-10" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("blocked, not printed, admitted") << "000012" << em(0, 9, 0) << "" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("in band") << "000010" << em(0, 9, 0) << "" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("at the band's start") << "000010" << em(0, 8, 0) << "" << int(T::Admitido) << "000002" << 0;
    // Both ends of a band belong to it: 08:00:00 and 12:00:00 are admitted and 12:00:01 is not.
    QTest::newRow("at the band's end") << "000010" << em(0, 12, 0) << "" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("a second after the end") << "000010" << em(0, 12, 0, 1) << "" << int(T::ForaDoHorario) << "000002" << 0;
    QTest::newRow("no band") << "000010" << em(0, 13, 0) << "" << int(T::ForaDoHorario) << "000002" << 0;
    QTest::newRow("no band on Sunday") << "000010" << em(-1, 9, 0) << "" << int(T::ForaDoHorario) << "000002" << 0;
    QTest::newRow("second entry") << "000010" << em(0, 9, 0) << "visita08:30" << int(T::SegundaEntrada) << "000002" << 0;
    // A visit counts against the band from its first instant: one at 08:00 refuses a second entry
    // at 09:00, while one at 07:59 lies before the band and leaves the member free to enter.
    QTest::newRow("second entry, at the start") << "000010" << em(0, 9, 0) << "visita08:00" << int(T::SegundaEntrada) << "000002" << 0;
    QTest::newRow("visit before the band") << "000010" << em(0, 9, 0) << "visita07:59" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("across midnight, Monday night") << "000010" << em(0, 23, 0) << "" << int(T::Admitido) << "000002" << 0;
    QTest::newRow("across midnight, after Monday's visit") << "000010" << em(0, 23, 30) << "visita22:10"
                                                           << int(T::SegundaEntrada) << "000002" << 0;
    // An admission looks only at the bands flagged for today. The 22:00-02:00 band is flagged for
    // Monday, so at 01:00 on Tuesday the member is refused. The time clock differs here: it also
    // takes the bands of the day before.
    QTest::newRow("across midnight, Tuesday 01:00") << "000010" << em(1, 1, 0) << "" << int(T::ForaDoHorario) << "000002" << 0;
    // The timetable is chosen in three steps: the member's own, then HorarioPadrao of Parametros,
    // then 000001. "padrao" adds the Parametros row, so 10:30 falls in the 10:00-11:00 band of
    // 000003, and horario reports the timetable really used.
    QTest::newRow("default timetable, in band") << "000011" << em(0, 10, 30) << "padrao" << int(T::Admitido) << "000003" << 0;
    QTest::newRow("default timetable, no band") << "000011" << em(0, 12, 0) << "padrao" << int(T::ForaDoHorario) << "000003" << 0;
    // Without a Parametros row the same member falls to 000001. 12:00 is inside its 06:00-23:00
    // band, though with the default timetable of the rows above it was refused.
    QTest::newRow("last resort 000001, in band") << "000011" << em(0, 12, 0) << "" << int(T::Admitido) << "000001" << 0;
    QTest::newRow("last resort 000001, no band") << "000011" << em(0, 23, 30) << "" << int(T::ForaDoHorario) << "000001" << 0;
}

void TstPortaria::decisao()
{
    QFETCH(QString, digitado);
    QFETCH(QDateTime, agora);
    QFETCH(QString, preparo);
    QFETCH(int, tipo);
    QFETCH(QString, horario);
    QFETCH(int, dias);
    TestContext t;
    academia(t);
    int n = 0;
    // Each word of preparo adds one row: "vencida-40" an unpaid fee due 40 days before agora,
    // "paga-10" a paid one due 10 days before, "visita08:30" a visit on the day of agora at that
    // time, and "padrao" the default timetable 000003. The rest of the word after its name is the
    // number or the time.
    for (const QString &p : preparo.split(' ', Qt::SkipEmptyParts)) {
        // Gives the fees distinct codes, 000001, 000002 and so on, so that a case with two of them
        // doesn't insert the same code twice.
        const QString codigo = QString("%1").arg(++n, 6, 10, QChar('0'));
        if (p.startsWith("vencida"))
            mensalidade(t, codigo, "000010", agora.date().addDays(p.mid(7).toInt()), false);
        else if (p.startsWith("paga"))
            mensalidade(t, codigo, "000010", agora.date().addDays(p.mid(4).toInt()), true);
        else if (p.startsWith("visita"))
            visita(t, "000010", QDateTime(agora.date(), QTime::fromString(p.mid(6), "hh:mm")));
        else if (p == "padrao")
            insere(t, "Parametros", Row{{"Titulo", "Academia"}, {"HorarioPadrao", "000003"}});
    }
    FixedClock relogio(agora);
    Portaria portaria(t.ctx, relogio);
    const DbResult<Decisao> d = portaria.decide(digitado);
    QVERIFY2(d.ok(), qPrintable(d.status.text()));
    QCOMPARE(int(d.value.tipo), tipo);
    QCOMPARE(d.value.horario, horario);
    QCOMPARE(d.value.diasAtraso, dias);
    if (d.value.tipo == Decisao::Tipo::Inadimplente)
        QCOMPARE(textoAtraso(dias), QString("Atraso de %1 dias").arg(dias));
    // An admission or a second entry must carry the band that held the moment, as full date-times
    // with both ends included. For the 22:00-02:00 band at 23:00 the end therefore has to fall on
    // the next day: 02:00 of the same Monday would be before agora.
    if (d.value.tipo == Decisao::Tipo::Admitido || d.value.tipo == Decisao::Tipo::SegundaEntrada)
        QVERIFY(d.value.faixa && d.value.faixa->inicio <= agora && agora <= d.value.faixa->fim);
    const QHash<int, QString> mensagens{{int(Decisao::Tipo::NaoEncontrado), "Usuário não encontrado"},
                                        {int(Decisao::Tipo::Inadimplente), "Usuário possui pendências"},
                                        {int(Decisao::Tipo::ForaDoHorario),
                                         "Atenção!!! Seu plano não oferece acesso neste horário."},
                                        {int(Decisao::Tipo::SegundaEntrada),
                                         "Atenção!!! Entrada já processada. Não é permitido mais de uma entrada."}};
    // Types without an entry in the hash, an admission and an instructor, look up as an empty
    // string, so this also checks that those two carry no message.
    QCOMPARE(d.value.mensagem(), mensagens.value(tipo));
}

void TstPortaria::pulsoDaFechadura_data()
{
    QTest::addColumn<QString>("ini");
    // The expected writes in order: "890:4@0 890:12@500" means 4 written to port 890 at 0 ms and
    // then 12 to the same port at 500 ms. An empty string means that the port must not be touched
    // at all.
    QTest::addColumn<QString>("escritas"); // port:value@ms
    QTest::newRow("on") << "[Fechadura]\nAtiva=1\n" << "890:4@0 890:12@500";
    QTest::newRow("off") << "[Fechadura]\nAtiva=0\n" << "";
    QTest::newRow("no key") << "" << "";
    QTest::newRow("not a number") << "[Fechadura]\nAtiva=x\n" << "";
}

void TstPortaria::pulsoDaFechadura()
{
    QFETCH(QString, ini);
    QFETCH(QString, escritas);
    TestContext t;
    t.writeFile("Config.ini", ini.toUtf8());
    // The context and the test share the recorder, so the test can still read its writes after the
    // call under test has used it through ctx.doorLock.
    auto porta = std::make_shared<RecordingDoorLock>();
    t.ctx.doorLock = porta;
    bool ativa = false;
    // An empty return means no failure, and that includes a lock that is switched off. Only ativa
    // tells the two apart, which is why it is compared below with whether any write was expected.
    QVERIFY(AbrirFecho(t.ctx, PortaFechadura, &ativa).isEmpty());
    QStringList l;
    for (const auto &e : porta->escritas)
        l << QString("%1:%2@%3").arg(e.porta).arg(e.valor).arg(e.ms);
    QCOMPARE(l.join(' '), escritas);
    QCOMPARE(ativa, !escritas.isEmpty());
}

void TstPortaria::admissaoPulsaAntesDoTicket()
{
    TestContext t;
    academia(t);
    t.writeFile("Config.ini", "[Fechadura]\nAtiva=1\n");
    insere(t, "Programa", Row{{"Codigo", "000005"}, {"Aluno", "000010"}, {"Sequencia", "A"}, {"Data", QDate(2024, 3, 1)}});
    QStringList eventos;
    auto porta = std::make_shared<RecordingDoorLock>();
    // The callback takes its captures by reference, so the lock doesn't hold a shared pointer to
    // itself. It also means that the lock must not be written to after this test's locals are
    // gone, although the context outlives them.
    porta->aoEscrever = [&] { eventos << QString("porta %1ms").arg(porta->relogio); };
    t.ctx.doorLock = porta;
    Ticket ticket;
    ticket.eventos = &eventos;
    // The admission takes no printer as an argument: this object puts the recorder in its place,
    // so it has to exist before LiberaEntrada is called. Declared after ticket, it is destroyed
    // before it.
    alunos::TrocaImpressoraPrograma troca(ticket);
    t.clock->set(QDateTime(Segunda, QTime(9, 0)));

    // The third argument asks for the programme's ticket and the fourth marks a release by the
    // front desk, which ends up in PorLiberacao. The person was already judged by
    // Portaria::decide; this call carries the admission out.
    const Admissao a = LiberaEntrada(t.ctx, "000010", true, false);
    // The whole pulse comes first, both writes, and only then the ticket: the member isn't kept at
    // a closed door while the printer works.
    QCOMPARE(eventos, (QStringList{"porta 0ms", "porta 500ms", "ticket 000005 quiet"}));
    QVERIFY(a.fechaduraAtiva && a.falhaFechadura.isEmpty() && a.imprimiu && a.mensagens.isEmpty());
    const QList<Row> v = visitas(t, "000010");
    QCOMPARE(v.size(), 1);
    QCOMPARE(v[0].value("Data").toDateTime(), QDateTime(Segunda, QTime(9, 0)));
    QCOMPARE(v[0].yes("PorLiberacao"), false);
    // An ordinary admission names no user in its visit. Only a release does.
    QVERIFY(v[0].text("Usuario").isEmpty());

    // The visit now refuses a second entry in the band.
    Portaria p(t.ctx, *t.clock);
    QCOMPARE(p.decide("000010").value.tipo, Decisao::Tipo::SegundaEntrada);
}

void TstPortaria::admissaoSemImpressao()
{
    TestContext t;
    academia(t);
    t.writeFile("Config.ini", "[Fechadura]\nAtiva=1\n");
    auto porta = std::make_shared<RecordingDoorLock>();
    t.ctx.doorLock = porta;
    Ticket ticket;
    QStringList eventos;
    ticket.eventos = &eventos;
    alunos::TrocaImpressoraPrograma troca(ticket);
    t.clock->set(QDateTime(Segunda, QTime(9, 0)));
    // Not marked for printing: the door, no ticket, no visit, so never a second entry.
    for (int i = 0; i < 2; ++i) {
        Portaria p(t.ctx, *t.clock);
        QCOMPARE(p.decide("000012").value.tipo, Decisao::Tipo::Admitido);
        const Admissao a = LiberaEntrada(t.ctx, "000012", false, false);
        QVERIFY(!a.imprimiu);
    }
    // Two admissions with two writes each, so 4. A fifth or a third would mean that the second
    // entry was treated differently from the first.
    QCOMPARE(porta->escritas.size(), 4);
    QVERIFY(eventos.isEmpty());
    QVERIFY(visitas(t, "000012").isEmpty());
}

void TstPortaria::liberacaoGravaOUsuarioLogado()
{
    TestContext t;
    academia(t);
    t.ctx.doorLock = std::make_shared<RecordingDoorLock>();
    Ticket ticket;
    alunos::TrocaImpressoraPrograma troca(ticket);
    // 13:00 is outside the bands of timetable 000002, so decide would refuse this member.
    // LiberaEntrada doesn't judge the time again, which is what lets a release through.
    t.clock->set(QDateTime(Segunda, QTime(13, 0)));
    // The apostrophe and the accents are there to prove that the name reaches the database and
    // comes back unchanged, whatever quoting the SQL would need.
    t.ctx.st.NomeUsuario = "Recepção d'Ana";
    t.ctx.st.logado = true;
    // No programme at all: the warning for the board, the release row all the same.
    const Admissao a = LiberaEntrada(t.ctx, "000010", true, true);
    QCOMPARE(a.mensagens, QStringList{"Atenção!!! Este aluno não possui programa cadastrado."});
    // The warning is handed over in the admission's messages and must not stay behind in the
    // session state, where it could be shown again for someone else.
    QVERIFY(t.ctx.st.AvisoPrograma.isEmpty());
    const QList<Row> v = visitas(t, "000010");
    QCOMPARE(v.size(), 1);
    QCOMPARE(v[0].yes("PorLiberacao"), true);
    QCOMPARE(v[0].text("Usuario"), QString("Recepção d'Ana"));
}

void TstPortaria::falhasChegamAoPainel()
{
    TestContext t;
    academia(t);
    t.writeFile("Config.ini", "[Fechadura]\nAtiva=1\n");
    insere(t, "Programa", Row{{"Codigo", "000005"}, {"Aluno", "000010"}, {"Sequencia", "A"}, {"Data", QDate(2024, 3, 1)}});
    auto porta = std::make_shared<RecordingDoorLock>();
    porta->falha = true;
    t.ctx.doorLock = porta;
    Ticket ticket;
    alunos::TrocaImpressoraPrograma troca(ticket);
    t.clock->set(QDateTime(Segunda, QTime(9, 0)));
    // The door fails: said on the board, the ticket and the visit all the same.
    Admissao a = LiberaEntrada(t.ctx, "000010", true, false);
    QCOMPARE(a.falhaFechadura, QString("fechadura indisponível"));
    QCOMPARE(a.mensagens, QStringList{"Atenção!!! A fechadura não foi acionada: fechadura indisponível"});
    QCOMPARE(visitas(t, "000010").size(), 1);
    // The ticket fails: its text, and no visit.
    porta->falha = false;
    ticket.falha = true;
    // Still inside the 08:00-12:00 band that already has a visit, yet the call goes on to the
    // ticket: refusing a second entry is the work of decide, not of LiberaEntrada.
    t.clock->set(QDateTime(Segunda, QTime(10, 0)));
    a = LiberaEntrada(t.ctx, "000010", true, false);
    QCOMPARE(a.mensagens.size(), 1);
    QVERIFY(a.mensagens[0].startsWith("Atenção!!! Não foi possível imprimir o programa deste aluno."));
    QVERIFY(a.mensagens[0].endsWith("impressora desligada"));
    // Still the one visit of the first admission. The visit depends on the ticket: a failed print
    // leaves the member free to try again in the same band.
    QCOMPARE(visitas(t, "000010").size(), 1);
    // Both writes are from the second admission. The first one, with the door failing, recorded
    // none.
    QCOMPARE(porta->escritas.size(), 2);
}

// The rule by itself, without a database. An entry is accepted from the hour before a band starts
// until its end, and is moved up to the start when early. An open shift can be closed until two
// hours after the end, with the exit cut back to the end. A closing punch before the start, or
// later than that, cancels the shift.
void TstPortaria::regraPonto_data()
{
    QTest::addColumn<QString>("faixas");    // "hh:mm-hh:mm ..." in query order
    QTest::addColumn<QString>("vespera");   // the bands of the day before, likewise
    QTest::addColumn<QString>("aberto");    // "" or the open shift's entry "hh:mm:ss" (same day)
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    using A = Batida::Acao;
    QTest::newRow("no band for the day") << "" << "" << "" << QTime(9, 0) << int(A::Nenhuma) << "" << "";
    // 12:05 is past the first band's end, so that one can't take an entry, but it falls in the
    // hour before 12:30. The entry is recorded as 12:30:00, not as the time of the punch.
    QTest::newRow("two bands, between them") << "08:00-12:00 12:30-18:00" << "" << "" << QTime(12, 5) << int(A::Entrada)
                                             << "12:30:00" << "";
    // 11:45 fits both bands, and the first in the list wins. With 12:30-18:00 first the punch is
    // an early entry moved to 12:30:00; in the next row, with the same bands in time order, it
    // stays 11:45:00. The order of the query therefore changes the result.
    QTest::newRow("two bands, first window decides") << "12:30-18:00 08:00-12:00" << "" << "" << QTime(11, 45)
                                                     << int(A::Entrada) << "12:30:00" << "";
    QTest::newRow("two bands, in order") << "08:00-12:00 12:30-18:00" << "" << "" << QTime(11, 45) << int(A::Entrada)
                                         << "11:45:00" << "";
    // A cancellation returns the entry it cancels and no valid exit; the text for the board
    // repeats the entry time as the exit.
    QTest::newRow("second punch before the band cancels") << "08:00-12:00" << "" << "08:00:00" << QTime(7, 50)
                                                           << int(A::Cancelamento) << "08:00:00" << "";
    QTest::newRow("entry outside every window") << "08:00-12:00" << "" << "" << QTime(18, 0) << int(A::Nenhuma) << "" << "";
    // An open shift doesn't make a punch valid by itself. With only a 14:00-18:00 band, 09:00 is
    // in no window, so the shift is neither closed nor cancelled.
    QTest::newRow("open shift out of every window") << "14:00-18:00" << "" << "08:00:00" << QTime(9, 0) << int(A::Nenhuma)
                                                    << "" << "";
    // A band that starts before 01:00: its window opens at 00:00 of the punch's day.
    QTest::newRow("whole day, at 00:00") << "00:00-23:59" << "" << "" << QTime(0, 0) << int(A::Entrada) << "00:00:00" << "";
    QTest::newRow("whole day, at 06:42") << "00:00-23:59" << "" << "" << QTime(6, 42) << int(A::Entrada) << "06:42:00" << "";
    QTest::newRow("whole day, at 23:30") << "00:00-23:59" << "" << "" << QTime(23, 30) << int(A::Entrada) << "23:30:00" << "";
    QTest::newRow("whole day, leaving at 06:42") << "00:00-23:59" << "" << "00:00:00" << QTime(6, 42) << int(A::Saida)
                                                 << "00:00:00" << "06:42:00";
    QTest::newRow("from 00:30, at 00:00") << "00:30-06:00" << "" << "" << QTime(0, 0) << int(A::Entrada) << "00:30:00" << "";
    QTest::newRow("from 00:30, at 06:42") << "00:30-06:00" << "" << "" << QTime(6, 42) << int(A::Nenhuma) << "" << "";
    // The early hour doesn't reach back over midnight: at 23:30 the band that starts at 00:30 has
    // long ended for this day, and the next day's isn't open yet.
    QTest::newRow("from 00:30, at 23:30") << "00:30-06:00" << "" << "" << QTime(23, 30) << int(A::Nenhuma) << "" << "";
    QTest::newRow("from 00:30 and whole day, at 06:42") << "00:30-06:00 00:00-23:59" << "" << "" << QTime(6, 42)
                                                        << int(A::Entrada) << "06:42:00" << "";
    QTest::newRow("from 00:30 and whole day, at 23:30") << "00:30-06:00 00:00-23:59" << "" << "" << QTime(23, 30)
                                                        << int(A::Entrada) << "23:30:00" << "";
    // A band across midnight: after midnight the punch belongs to the band of the day before.
    QTest::newRow("across midnight, after midnight, flagged today") << "22:00-02:00" << "" << "" << QTime(1, 0)
                                                                    << int(A::Nenhuma) << "" << "";
    // The same band and the same hour as the row above, but listed for the day before: the punch
    // is now inside the part after midnight and is recorded at its own time.
    QTest::newRow("across midnight, after midnight, flagged the day before") << "" << "22:00-02:00" << "" << QTime(1, 0)
                                                                             << int(A::Entrada) << "01:00:00" << "";
    QTest::newRow("across midnight, past its end the day before") << "08:00-12:00" << "22:00-02:00" << "" << QTime(2, 1)
                                                                  << int(A::Nenhuma) << "" << "";
    QTest::newRow("a day band the day before does not reach past midnight") << "" << "08:00-12:00" << "" << QTime(1, 0)
                                                                            << int(A::Nenhuma) << "" << "";
    // Both bands hold 00:10. The day's own is tried first, so this is an early entry moved to
    // 00:30:00; taking the band of the day before would have given 00:10:00.
    QTest::newRow("the day's own band first") << "00:30-06:00" << "23:00-07:00" << "" << QTime(0, 10)
                                              << int(A::Entrada) << "00:30:00" << "";
    QTest::newRow("across midnight, before midnight") << "22:00-02:00" << "" << "" << QTime(21, 10) << int(A::Entrada)
                                                      << "22:00:00" << "";
    QTest::newRow("across midnight, left the next day") << "23:00-07:00" << "" << "23:10:00" << QTime(23, 50)
                                                        << int(A::Saida) << "23:10:00" << "23:50:00";
    // The limit itself still counts: 14:00:00 closes the shift with the band's end, 12:00:00, as
    // the exit. One second more cancels it, as the worked example shows.
    QTest::newRow("exactly two hours after the end") << "08:00-12:00" << "" << "09:00:00" << QTime(14, 0) << int(A::Saida)
                                                     << "09:00:00" << "12:00:00";
}

void TstPortaria::regraPonto()
{
    QFETCH(QString, faixas);
    QFETCH(QString, vespera);
    QFETCH(QString, aberto);
    QFETCH(QTime, hora);
    QFETCH(int, acao);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    // Reads "08:00-12:00" as the first five characters and what follows the dash. The order of the
    // text is kept, since the rule depends on it.
    auto lista = [](const QString &texto) {
        QList<Faixa> l;
        for (const QString &b : texto.split(' ', Qt::SkipEmptyParts))
            l << Faixa{QTime::fromString(b.left(5), "hh:mm"), QTime::fromString(b.mid(6), "hh:mm")};
        return l;
    };
    const QList<Faixa> f = lista(faixas);
    std::optional<TurnoAberto> turno;
    if (!aberto.isEmpty())
        turno = TurnoAberto{1, Segunda, QTime::fromString(aberto, "hh:mm:ss")};
    // The local variable entrada doesn't get in the way: a name in front of :: is looked up only
    // among namespaces and types, so this still reaches the namespace.
    const Batida b = entrada::regraPonto(f, lista(vespera), turno, QDateTime(Segunda, hora));
    QCOMPARE(int(b.acao), acao);
    if (b.acao == Batida::Acao::Nenhuma) {
        // The reason depends on today's bands alone. When today has none the text is
        // SemHorarioNoDia, even if the day before had a band that the punch missed; with bands
        // today it is SemFaixaDoPonto.
        QCOMPARE(b.descricao, f.isEmpty() ? QString(SemHorarioNoDia) : QString(SemFaixaDoPonto));
        return;
    }
    QCOMPARE(b.entrada.toString("hh:mm:ss"), entrada);
    QCOMPARE(b.saida.isValid() ? b.saida.toString("hh:mm:ss") : QString(), saida);
    // The record is dated by the day of the punch that opened it, even when the band began the day
    // before: an entry at 01:00 under Sunday's night band is still Monday's.
    QCOMPARE(b.data, Segunda);
}

void TstPortaria::exemploDoPonto_data()
{
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QString>("aberto");
    QTest::addColumn<bool>("registrou");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("texto");
    const QString ent = "PONTO DE ENTRADA\r\nEntrada: ", sai = "PONTO DE SAÍDA\r\nEntrada: 08:00:00 :: Saida: ";
    QTest::newRow("06:59:59") << QTime(6, 59, 59) << "" << false << "" << QString(SemFaixaDoPonto);
    QTest::newRow("07:10:00") << QTime(7, 10) << "" << true << "0001 04/03/2024 08:00:00-aberto" << ent + "08:00:00";
    QTest::newRow("09:15:30") << QTime(9, 15, 30) << "" << true << "0001 04/03/2024 09:15:30-aberto" << ent + "09:15:30";
    // registrou is true although nothing is left in Ponto: a cancellation is a punch that was
    // carried out, and it removes the open row. The board shows the entry time twice.
    QTest::newRow("07:40:00") << QTime(7, 40) << "08:00:00" << true << "" << sai + "08:00:00\r\nPONTO CANCELADO";
    QTest::newRow("11:05:12") << QTime(11, 5, 12) << "08:00:00" << true << "0001 04/03/2024 08:00:00-11:05:12"
                              << sai + "11:05:12";
    QTest::newRow("13:30:00") << QTime(13, 30) << "08:00:00" << true << "0001 04/03/2024 08:00:00-12:00:00"
                              << sai + "12:00:00";
    // The last second before the two hours run out at 14:00:00. The exit stored is the band's end,
    // not the time of the punch; two seconds later, in the next row, the whole shift is dropped.
    QTest::newRow("13:59:59") << QTime(13, 59, 59) << "08:00:00" << true << "0001 04/03/2024 08:00:00-12:00:00"
                              << sai + "12:00:00";
    QTest::newRow("14:00:01") << QTime(14, 0, 1) << "08:00:00" << true << "" << sai + "08:00:00\r\nPONTO CANCELADO";
}

// The time clock's worked example, band 08:00-12:00, through the database.
void TstPortaria::exemploDoPonto()
{
    QFETCH(QTime, hora);
    QFETCH(QString, aberto);
    QFETCH(bool, registrou);
    QFETCH(QString, gravado);
    QFETCH(QString, texto);
    TestContext t;
    insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000009"}});
    faixa(t, "000009", 1, QTime(8, 0), QTime(12, 0), "SEG");
    // Puts the open shift straight into the table instead of punching it in, so each row tests one
    // punch and the entry is exactly the one given.
    if (!aberto.isEmpty())
        insere(t, "Ponto", Row{{"Instrutor", "0001"}, {"Data", Segunda}, {"HoraEntrada", QTime::fromString(aberto, "hh:mm:ss")},
                               {"HoraSaida", Value::null()}});
    FixedClock relogio(QDateTime(Segunda, hora));
    const DbResult<Batida> b = RegistraPonto(t.ctx, relogio, "0001");
    QVERIFY2(b.ok(), qPrintable(b.status.text()));
    QCOMPARE(b.value.registrou(), registrou);
    QCOMPARE(b.value.descricao, texto);
    QCOMPARE(pontos(t).join(' '), gravado);
}

// A timetable of 00:00-23:59 every day: the instructor punches in and out at any
// hour of the day, as the members on it get in.
void TstPortaria::pontoNoDiaInteiro()
{
    TestContext t;
    faixa(t, "000009", 1, QTime(0, 0), QTime(23, 59), "DOM SEG TER QUA QUI SEX SAB");
    insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000009"}});
    FixedClock relogio(QDateTime(Segunda, QTime(6, 42)));
    // Returns the board's text, or the database's error when the punch failed, so a failing
    // comparison shows the cause.
    auto bate = [&](QTime h) {
        relogio.set(QDateTime(Segunda, h));
        const DbResult<Batida> b = RegistraPonto(t.ctx, relogio, "0001");
        return b.ok() ? b.value.descricao : b.status.text();
    };
    QCOMPARE(bate(QTime(6, 42)), "PONTO DE ENTRADA\r\nEntrada: 06:42:00");
    QCOMPARE(bate(QTime(12, 5)), "PONTO DE SAÍDA\r\nEntrada: 06:42:00 :: Saida: 12:05:00");
    // The clock goes back to 00:00 of the same Monday. This works because the shift before it is
    // already closed: with no shift open, the punch is an entry whatever was recorded later in the
    // day.
    QCOMPARE(bate(QTime(0, 0)), "PONTO DE ENTRADA\r\nEntrada: 00:00:00");
    QCOMPARE(bate(QTime(23, 30)), "PONTO DE SAÍDA\r\nEntrada: 00:00:00 :: Saida: 23:30:00");
    QCOMPARE(pontos(t), (QStringList{"0001 04/03/2024 00:00:00-23:30:00", "0001 04/03/2024 06:42:00-12:05:00"}));
}

void TstPortaria::pontoDaNoite_data()
{
    QTest::addColumn<QString>("dias");          // the weekdays the band is flagged for
    QTest::addColumn<QString>("faixa");         // "hh:mm-hh:mm"
    QTest::addColumn<QStringList>("batidas");   // "days after Monday 04/03/2024, hh:mm[:ss]"
    // The board after each punch: "E entry", "S entry exit", "C entry" (cancelled),
    // "-H" (no band that weekday), "-F" (no band window holds the time).
    QTest::addColumn<QStringList>("quadros");
    QTest::addColumn<QString>("gravado");       // Ponto afterwards
    using L = QStringList;
    const QString seg = "SEG";
    QTest::newRow("22-02, early, out after midnight") << seg << "22:00-02:00" << L{"0 21:30", "1 00:40"}
        << L{"E 22:00:00", "S 22:00:00 00:40:00"} << "0001 04/03/2024 22:00:00-00:40:00";
    QTest::newRow("22-02, inside, out after midnight") << seg << "22:00-02:00" << L{"0 23:10", "1 01:50"}
        << L{"E 23:10:00", "S 23:10:00 01:50:00"} << "0001 04/03/2024 23:10:00-01:50:00";
    // On the next day the shift is still judged by Monday's band, whose end is Tuesday 02:00.
    // 03:00 is within two hours of it, so the exit is cut to 02:00:00; 04:00 still is, and
    // 04:00:01 cancels.
    QTest::newRow("22-02, out an hour past the end") << seg << "22:00-02:00" << L{"0 23:10", "1 03:00"}
        << L{"E 23:10:00", "S 23:10:00 02:00:00"} << "0001 04/03/2024 23:10:00-02:00:00";
    QTest::newRow("22-02, out two hours past the end") << seg << "22:00-02:00" << L{"0 23:10", "1 04:00"}
        << L{"E 23:10:00", "S 23:10:00 02:00:00"} << "0001 04/03/2024 23:10:00-02:00:00";
    QTest::newRow("22-02, out more than two hours past") << seg << "22:00-02:00" << L{"0 23:10", "1 04:00:01"}
        << L{"E 23:10:00", "C 23:10:00"} << "";
    QTest::newRow("22-02, late after midnight") << seg << "22:00-02:00" << L{"1 00:30", "1 01:50"}
        << L{"E 00:30:00", "S 00:30:00 01:50:00"} << "0001 05/03/2024 00:30:00-01:50:00";
    // Here the shift was opened after midnight and is dated Tuesday, though its band began on
    // Monday. The end must be taken as 02:00 of that same Tuesday: counted from the shift's date
    // as a band beginning that day, it would be a day too late.
    QTest::newRow("22-02, late, out past the end") << seg << "22:00-02:00" << L{"1 00:30", "1 03:59"}
        << L{"E 00:30:00", "S 00:30:00 02:00:00"} << "0001 05/03/2024 00:30:00-02:00:00";
    QTest::newRow("22-02, late, out far past the end") << seg << "22:00-02:00" << L{"1 00:30", "1 04:30"}
        << L{"E 00:30:00", "C 00:30:00"} << "";
    QTest::newRow("22-02, second punch before the start") << seg << "22:00-02:00" << L{"0 21:30", "0 21:50"}
        << L{"E 22:00:00", "C 22:00:00"} << "";
    // None of the three punches opens a shift, so the clock may run backwards here. 20:59 and
    // 00:30 on Monday miss a band that the day does have (-F); 02:01 on Tuesday finds a day
    // without bands (-H).
    QTest::newRow("22-02, outside") << seg << "22:00-02:00" << L{"0 20:59", "1 02:01", "0 00:30"}
        << L{"-F", "-H", "-F"} << "";
    // The band belongs to the weekday it begins on.
    QTest::newRow("22-02 on Tuesdays") << "TER" << "22:00-02:00" << L{"0 23:10", "1 00:30", "1 21:30"}
        << L{"-H", "-F", "E 22:00:00"} << "0001 05/03/2024 22:00:00-aberto";
    // Three shifts come out of two nights: after the exit at 00:40 on Wednesday, the punch at
    // 00:50 opens a new one in the same band begun on Tuesday, dated Wednesday. Closing a shift
    // doesn't use up its band.
    QTest::newRow("22-02 every day, a shift each night") << "DOM SEG TER QUA QUI SEX SAB" << "22:00-02:00"
        << L{"0 23:10", "1 01:50", "1 21:30", "2 00:40", "2 00:50", "2 01:00"}
        << L{"E 23:10:00", "S 23:10:00 01:50:00", "E 22:00:00", "S 22:00:00 00:40:00", "E 00:50:00", "S 00:50:00 01:00:00"}
        << "0001 04/03/2024 23:10:00-01:50:00 0001 05/03/2024 22:00:00-00:40:00 0001 06/03/2024 00:50:00-01:00:00";
    QTest::newRow("23-07, early, out in the morning") << seg << "23:00-07:00" << L{"0 22:10", "1 06:30"}
        << L{"E 23:00:00", "S 23:00:00 06:30:00"} << "0001 04/03/2024 23:00:00-06:30:00";
    QTest::newRow("23-07, out past the end") << seg << "23:00-07:00" << L{"0 23:30", "1 08:15"}
        << L{"E 23:30:00", "S 23:30:00 07:00:00"} << "0001 04/03/2024 23:30:00-07:00:00";
    QTest::newRow("23-07, out far past the end") << seg << "23:00-07:00" << L{"0 23:30", "1 09:30"}
        << L{"E 23:30:00", "C 23:30:00"} << "";
    QTest::newRow("23-07, late after midnight") << seg << "23:00-07:00" << L{"1 03:00", "1 07:00"}
        << L{"E 03:00:00", "S 03:00:00 07:00:00"} << "0001 05/03/2024 03:00:00-07:00:00";
    // The two hours after the end serve only to close a shift. With none open, 07:30 is past 07:00
    // and can't be an entry, and Tuesday has no band of its own.
    QTest::newRow("23-07, the next morning") << seg << "23:00-07:00" << L{"1 07:30"} << L{"-H"} << "";
    QTest::newRow("00:30-06, early at midnight") << seg << "00:30-06:00" << L{"0 00:00", "0 05:00"}
        << L{"E 00:30:00", "S 00:30:00 05:00:00"} << "0001 04/03/2024 00:30:00-05:00:00";
    QTest::newRow("00:30-06, the evening before") << seg << "00:30-06:00" << L{"-1 23:40", "0 23:40"} << L{"-H", "-F"}
                                                  << "";
    QTest::newRow("00:30-06, out two hours past") << seg << "00:30-06:00" << L{"0 01:00", "0 08:00"}
        << L{"E 01:00:00", "S 01:00:00 06:00:00"} << "0001 04/03/2024 01:00:00-06:00:00";
    QTest::newRow("00:30-06, out more than two hours past") << seg << "00:30-06:00" << L{"0 01:00", "0 08:00:01"}
        << L{"E 01:00:00", "C 01:00:00"} << "";
    QTest::newRow("08-12, early, out past the end") << seg << "08:00-12:00" << L{"0 07:10", "0 13:30"}
        << L{"E 08:00:00", "S 08:00:00 12:00:00"} << "0001 04/03/2024 08:00:00-12:00:00";
    QTest::newRow("08-12, out more than two hours past") << seg << "08:00-12:00" << L{"0 09:15:30", "0 14:00:01"}
        << L{"E 09:15:30", "C 09:15:30"} << "";
    QTest::newRow("08-12, at night") << seg << "08:00-12:00" << L{"0 23:00", "1 01:00"} << L{"-F", "-H"} << "";
    // Tuesday has no band, yet the answer isn't "-H": an open shift is judged by the band of its
    // own day. Monday's ended at 12:00, far more than two hours before, so the forgotten shift is
    // cancelled and its row removed.
    QTest::newRow("08-12, left open to the next day") << seg << "08:00-12:00" << L{"0 09:00", "1 09:00"}
        << L{"E 09:00:00", "C 09:00:00"} << "";
}

// Punches before and after midnight through the database: what the board says and
// what Ponto holds.
void TstPortaria::pontoDaNoite()
{
    QFETCH(QString, dias);
    // This local hides the helper of the same name, which is why the call that stores the band is
    // written with a leading ::.
    QFETCH(QString, faixa);
    QFETCH(QStringList, batidas);
    QFETCH(QStringList, quadros);
    QFETCH(QString, gravado);
    TestContext t;
    insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000009"}});
    ::faixa(t, "000009", 1, QTime::fromString(faixa.left(5), "hh:mm"), QTime::fromString(faixa.mid(6), "hh:mm"), dias);
    FixedClock relogio;
    for (int i = 0; i < batidas.size(); ++i) {
        const QStringList b = batidas[i].split(' ');
        // Five characters mean hours and minutes; the rows that test a limit to the second give
        // "hh:mm:ss".
        const QTime hora = QTime::fromString(b[1], b[1].size() == 5 ? "hh:mm" : "hh:mm:ss");
        relogio.set(QDateTime(Segunda.addDays(b[0].toInt()), hora));
        const DbResult<Batida> r = RegistraPonto(t.ctx, relogio, "0001");
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        const QStringList q = quadros[i].split(' ');
        // Builds the full text from the short form of the table. What is left after -H, -F, E and
        // S is C, the cancellation, where the entry stands in for the exit as well.
        const QString texto = q[0] == "-H" ? QString(SemHorarioNoDia)
                              : q[0] == "-F" ? QString(SemFaixaDoPonto)
                              : q[0] == "E"  ? "PONTO DE ENTRADA\r\nEntrada: " + q[1]
                              : q[0] == "S"  ? "PONTO DE SAÍDA\r\nEntrada: " + q[1] + " :: Saida: " + q[2]
                                             : "PONTO DE SAÍDA\r\nEntrada: " + q[1] + " :: Saida: " + q[1]
                                                  + "\r\nPONTO CANCELADO";
        QCOMPARE(r.value.descricao, texto);
        // Whatever doesn't begin with a dash counts as registered, cancellations included.
        QCOMPARE(r.value.registrou(), !q[0].startsWith('-'));
    }
    QCOMPARE(pontos(t).join(' '), gravado);
}

void TstPortaria::pontoEmDoisTurnos()
{
    TestContext t;
    academia(t);
    FixedClock relogio(QDateTime(Segunda, QTime(7, 30)));
    auto bate = [&](int dias, QTime h) {
        relogio.set(QDateTime(Segunda.addDays(dias), h));
        return RegistraPonto(t.ctx, relogio, "0001").value;
    };
    QCOMPARE(bate(0, QTime(7, 30)).acao, Batida::Acao::Entrada);
    QCOMPARE(bate(0, QTime(11, 0)).acao, Batida::Acao::Saida);
    // A new shift in the night band (Mondays 22:00-02:00).
    QCOMPARE(bate(0, QTime(21, 30)).acao, Batida::Acao::Entrada);
    // Closed the next morning by the Monday band's rules: far past its end, cancelled.
    QCOMPARE(bate(1, QTime(9, 0)).acao, Batida::Acao::Cancelamento);
    // The punch that cancelled the old shift doesn't also open a new one. The instructor has to
    // punch again, and at 09:05 that is an entry in Tuesday's own 08:00-12:00 band.
    QCOMPARE(bate(1, QTime(9, 5)).acao, Batida::Acao::Entrada);
    QCOMPARE(pontos(t), (QStringList{"0001 04/03/2024 08:00:00-11:00:00", "0001 05/03/2024 09:05:00-aberto"}));
    // An instructor without a timetable: the default, then "000001".
    insere(t, "Instrutor", Row{{"Codigo", "0002"}, {"Nome", "Eva"}, {"Horario", ""}});
    // Back on Monday at 22:30. No Parametros row exists yet, so the empty timetable falls to
    // 000001, whose 06:00-23:00 band holds the time.
    relogio.set(QDateTime(Segunda, QTime(22, 30)));
    QCOMPARE(RegistraPonto(t.ctx, relogio, "0002").value.acao, Batida::Acao::Entrada);
    insere(t, "Instrutor", Row{{"Codigo", "0003"}, {"Nome", "Fábio"}, {"Horario", Value::null()}});
    // Has to come after the punch of 0002, which needs Parametros to be empty. From here on the
    // default is 000003, 10:00-11:00, so at the same 22:30 instructor 0003 is in no window. A null
    // and an empty timetable both lead to the fallback.
    insere(t, "Parametros", Row{{"Titulo", "Academia"}, {"HorarioPadrao", "000003"}});
    QCOMPARE(RegistraPonto(t.ctx, relogio, "0003").value.descricao, QString(SemFaixaDoPonto));
}

void TstPortaria::pontoCompletoNoBanco()
{
    // Several instructors: each punch touches only its own open shift.
    TestContext t;
    academia(t);
    insere(t, "Instrutor", Row{{"Codigo", "0002"}, {"Nome", "Eva"}, {"Horario", "000002"}});
    FixedClock relogio(QDateTime(Segunda, QTime(8, 10)));
    QVERIFY(RegistraPonto(t.ctx, relogio, "0001").value.acao == Batida::Acao::Entrada);
    relogio.set(QDateTime(Segunda, QTime(8, 20)));
    QVERIFY(RegistraPonto(t.ctx, relogio, "0002").value.acao == Batida::Acao::Entrada);
    // Closes the shift of 0002 while 0001 has an older one still open. Picking the open shift
    // without looking at the instructor would close the wrong row.
    relogio.set(QDateTime(Segunda, QTime(10, 0)));
    QVERIFY(RegistraPonto(t.ctx, relogio, "0002").value.acao == Batida::Acao::Saida);
    QCOMPARE(pontos(t), (QStringList{"0001 04/03/2024 08:10:00-aberto", "0002 04/03/2024 08:20:00-10:00:00"}));
}

void TstPortaria::pontoComFalhaNaoGravaNada()
{
    // The write fails inside the punch's transaction: nothing is kept and the
    // failure comes back.
    TestContext t;
    academia(t);
    insere(t, "Ponto", Row{{"Instrutor", "0001"}, {"Data", Segunda}, {"HoraEntrada", QTime(8, 0)}, {"HoraSaida", Value::null()}});
    // The trigger fires on UPDATE because closing a shift changes the row already there, so the
    // punch fails after its transaction has begun. SQLite takes the body inside the trigger;
    // PostgreSQL needs a function first and then the trigger that calls it.
    QVERIFY(t.db().exec(t.db().isSQLite()
                            ? "CREATE TRIGGER PontoFalha BEFORE UPDATE ON Ponto BEGIN SELECT RAISE(ABORT, 'falha'); END"
                            : "CREATE FUNCTION ponto_falha() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falha'; END $$ "
                              "LANGUAGE plpgsql")
                .ok());
    if (!t.db().isSQLite())
        QVERIFY(t.db().exec("CREATE TRIGGER PontoFalha BEFORE UPDATE ON Ponto FOR EACH ROW EXECUTE FUNCTION ponto_falha()").ok());
    FixedClock relogio(QDateTime(Segunda, QTime(11, 0)));
    const DbResult<Batida> b = RegistraPonto(t.ctx, relogio, "0001");
    QVERIFY(!b.ok());
    // The result must not claim a punch that was rolled back: a caller that looks only at the
    // value still sees that nothing was registered.
    QVERIFY(!b.value.registrou());
    QCOMPARE(pontos(t), QStringList{"0001 04/03/2024 08:00:00-aberto"});
    // Depth 0 shows that the failed punch closed its transaction. One left open would swallow the
    // writes that come after it.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstPortaria::textosDaPortaria_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // The moment has 21 seconds, which the texts and the key leave out: both show only 08:00. The
    // number, 7 here and 8 for the visit, appears in none of them.
    const GravacaoDaPortaria ponto{GravacaoDaPortaria::Tipo::Ponto, 7, "0001", "Davi", QDateTime(Segunda, QTime(8, 0, 21)), {}};
    // The name is empty, so the texts give only the code, with no empty pair of brackets after it.
    // Visits also take feminine endings in Portuguese (registrada, ela) where punches take
    // masculine ones (realizado, ele).
    const GravacaoDaPortaria visita{GravacaoDaPortaria::Tipo::Visita, 8, "000010", "", QDateTime(Segunda, QTime(9, 5)), {}};
    QTest::newRow("punch not known") << textoPortariaIncerta(ponto)
        << QString("Atenção!!! Não foi possível saber se o ponto do instrutor 0001 (Davi) às 08:00 foi realizado: o servidor "
           "do banco de dados não respondeu. Assim que ele responder, o programa dirá o que aconteceu com ele.");
    QTest::newRow("visit still not known") << textoPortariaAindaIncerta(visita)
        << QString("Atenção!!! Ainda não foi possível saber se a frequência do aluno 000010 às 09:05 foi registrada: o "
           "servidor do banco de dados não responde. Nada foi gravado agora; assim que ele responder, o programa "
           "dirá o que aconteceu com ela.");
    // Where the workstation could not keep it on its file: no later word, how to find out.
    QTest::newRow("visit not known, not kept")
        << textoPortariaIncerta(visita, "Não foi possível gravar o arquivo '/p/GravacoesPendentes.json': o disco está cheio.")
        << QString("Atenção!!! Não foi possível saber se a frequência do aluno 000010 às 09:05 foi registrada: o servidor "
           "do banco de dados não respondeu. Esta estação não conseguiu guardá-la para dizer depois o que aconteceu com "
           "ela: não foi possível gravar o arquivo '/p/GravacoesPendentes.json': o disco está cheio. Quando o servidor "
           "voltar, veja se a frequência do aluno 000010 às 09:05 foi registrada antes de registrá-la novamente.");
    // The second time, the file's error isn't repeated, only the advice to check before
    // registering again. In the row above, the error is joined after a colon and its first letter
    // becomes lower case.
    QTest::newRow("visit still not known, not kept")
        << textoPortariaAindaIncerta(visita, "Não foi possível gravar o arquivo '/p/GravacoesPendentes.json': o disco está cheio.")
        << QString("Atenção!!! Ainda não foi possível saber se a frequência do aluno 000010 às 09:05 foi registrada: o "
           "servidor do banco de dados não responde. Nada foi gravado agora; quando o servidor voltar, veja se a "
           "frequência do aluno 000010 às 09:05 foi registrada antes de registrá-la novamente.");
    QTest::newRow("punch stored") << textoPortariaFeita(ponto)
        << QString("Atenção!!! O ponto do instrutor 0001 (Davi) às 08:00, que não pôde ser confirmado, foi realizado.");
    QTest::newRow("visit not stored") << textoPortariaNaoFeita(visita)
        << QString("Atenção!!! A frequência do aluno 000010 às 09:05, que não pôde ser confirmada, não foi registrada.");
    QTest::newRow("punch counted") << textoPontoJaContado(ponto)
        << QString("Atenção!!! Este ponto não foi registrado: vale o ponto do instrutor 0001 (Davi) às 08:00, que ficou "
           "registrado. Para registrar outro ponto, digite o código novamente.");
    // The record keeps the save path's name and key: the person and the minute.
    QTest::newRow("punch record") << ponto.registro().nome + " | " + ponto.registro().chave
                                  << QString("ponto do instrutor 0001 às 08:00 | 0001 2024-03-04 08:00");
    // A visit is called "entrada" in its record and "frequência" in the texts for the board, so
    // the two wordings aren't interchangeable. The key is the code, the date and the minute.
    QTest::newRow("visit record") << visita.registro().nome + " | " + visita.registro().chave
                                  << QString("entrada do aluno 000010 às 09:05 | 000010 2024-03-04 09:05");
}

void TstPortaria::textosDaPortaria()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(texto, esperado);
}

void TstPortaria::cortadaNoCommit_data()
{
    QTest::addColumn<bool>("ponto");
    QTest::addColumn<bool>("feita");
    for (const bool ponto : {true, false})
        for (const bool feita : {true, false})
            QTest::addRow("%s, %s", ponto ? "punch" : "visit", feita ? "stored" : "cut before the server")
                << ponto << feita;
}

// A punch or a visit of the terminal cut at its COMMIT: the rule hands back what it
// tried and that its commit is not known (a visit's failure is then not among the
// board's lines: nothing says it was not registered); kept, it stays not known while
// the server does not answer, then is found stored or not, once.
void TstPortaria::cortadaNoCommit()
{
    QFETCH(bool, ponto);
    QFETCH(bool, feita);
    // Tested before the context is built, so without PostgreSQL the relay and the database aren't
    // set up at all.
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    academia(t);
    insere(t, "Programa", Row{{"Codigo", "000005"}, {"Aluno", "000010"}, {"Sequencia", "A"}, {"Data", QDate(2024, 3, 1)}});
    Ticket ticket;
    alunos::TrocaImpressoraPrograma troca(ticket);
    Revezamento relay{QUrl(t.dbSpec)};
    // A second connection that doesn't pass through the relay. The final count uses it to see what
    // the server really holds, whatever the connection that was cut believes.
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    const QDateTime agora(Segunda, QTime(8, 0, 21));
    t.clock->set(agora);
    QObject dono;

    // Set before the cut, so that the program can't get through again straight afterwards: the
    // first apura has to find no server. The later call with 0 lets it through.
    relay.recusaDepoisDe(1);
    // The two cuts look alike from the program's side but not on the server: after the answer the
    // commit has been done and the row is there, while before sending it never arrived.
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    GravacaoDaPortaria g;
    if (ponto) {
        // Filled in even though the punch returns a failure. It is the only way the caller learns
        // which entry was tried and at what moment, which it needs to ask about it later.
        TentativaDePonto tentativa;
        const DbResult<Batida> b = RegistraPonto(t.ctx, *t.clock, "0001", &dono, &tentativa);
        QVERIFY(!b.ok());
        // Tells a commit whose result isn't known from an ordinary failure. After an ordinary one
        // the board could say that nothing was registered; here it can't.
        QVERIFY(gravacaoIncerta(b.status));
        QCOMPARE(tentativa.batida.acao, Batida::Acao::Entrada);
        QCOMPARE(tentativa.batida.entrada, QTime(8, 0, 21));
        QCOMPARE(tentativa.momento, agora);
        g = {GravacaoDaPortaria::Tipo::Ponto, 0, "0001", "Davi", tentativa.momento, tentativa.batida};
    } else {
        const Admissao a = LiberaEntrada(t.ctx, "000010", true, false, &dono);
        QVERIFY(a.programa.falhou());
        QCOMPARE(a.incerta, t.db().gravacaoPendente());
        // Zero stands for no pending write, so the comparison above would also hold if nothing
        // were pending on either side.
        QVERIFY(a.incerta != 0);
        QVERIFY2(a.mensagens.isEmpty(), qPrintable(a.mensagens.join(" | ")));
        QCOMPARE(a.momento, agora);
        g = {GravacaoDaPortaria::Tipo::Visita, 0, "000010", "Ana", a.momento, {}};
    }
    // Makes sure that the cut really took place; otherwise the steps below would be testing an
    // ordinary commit.
    QVERIFY(relay.cortou());
    PendenciasDaPortaria p;
    QVERIFY(!p.guardaSeIncerta(t.ctx, t.db().gravacaoPendente(), g)); // the pending one from before: not this try's
    // The middle argument is the pending number from before the try. Zero means that there was
    // none, so the one pending now is new and is kept. The record was built with number 0, and the
    // next line checks that the pending number was put into it.
    QVERIFY(p.guardaSeIncerta(t.ctx, 0, g));
    QCOMPARE(p.incerta()->numero, t.db().gravacaoPendente());
    QVERIFY(!p.apura(t.ctx));
    QVERIFY(p.incerta().has_value());
    relay.recusaDepoisDe(0);
    // Now the server answers, and the result is handed over once: it says whether the write is
    // there, and the kept record is cleared with it.
    const auto ap = p.apura(t.ctx);
    QVERIFY(ap.has_value());
    QCOMPARE(ap->gravada, feita);
    QCOMPARE(ap->gravacao.codigo, g.codigo);
    QVERIFY(!p.incerta().has_value());
    QVERIFY(!p.apura(t.ctx)); // told once
    const char *sql = ponto ? "SELECT Instrutor FROM Ponto WHERE Instrutor = ?" : "SELECT Aluno FROM Frequencia WHERE Aluno = ?";
    // One row when the cut came after the commit and none when it came before: finding out must
    // neither write the record again nor add a second one.
    QCOMPARE(direta->select(sql, {g.codigo}).value.size(), feita ? 1 : 0);
    // A stored punch waits for its instructor's next punch.
    if (ponto && feita) {
        p.naoVisto(ap->gravacao);
        QVERIFY(p.temNaoVisto("0001"));
        // Taking it out also removes it, so the instructor is told once. The entry still has its
        // seconds, 08:00:21, which shows that the punch itself was kept and not just the text for
        // the board.
        QCOMPARE(p.tiraNaoVisto("0001")->batida.entrada, QTime(8, 0, 21));
        QVERIFY(!p.temNaoVisto("0001"));
    }
}

// Supplies main() for this test program. The .moc file is included after it because the class with
// Q_OBJECT is defined in a .cpp and not in a header.
QTEST_MAIN(TstPortaria)
#include "tst_portaria.moc"
