// The programme ticket: its exact bytes, the centring, the exercise blocks, what
// keeps it from printing, the blocked member's authorisation, failures carried back
// without a box, and the entrance's print through the member area.
#include "support/TestContext.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include "gym/programas/TicketProgramaRegras.h"
#include "platform/TextDevices.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::programas;
using namespace kelmo::test;
using alunos::ImpressaoPrograma;

namespace {

using Estado = ImpressaoPrograma::Estado;

// The load tests' table as far as the ticket reads it, for as long as the database
// lacks it.
void tabelaTcm(TestContext &t)
{
    // The query can return no row. Only its success counts: it fails when the table or one of the
    // two columns is missing, and the table is then created.
    auto existe = t.db().select("SELECT Aluno, Data FROM TCM WHERE 1 = 0");
    if (existe.ok())
        return;
    // The Data column is a real DATE on PostgreSQL and TEXT elsewhere, while tcm() binds the same
    // QDate to both.
    QVERIFY(t.db().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS TCM (Aluno VARCHAR(6), Data %1)")
                            .arg(onPostgres() ? "DATE" : "TEXT"))
                .ok());
}

// Stores only the header row of a load test, the member and the date, which is enough for the
// "last TCM" line of the ticket.
void tcm(TestContext &t, const QString &aluno, const QDate &data)
{
    QVERIFY(t.db().exec("INSERT INTO TCM (Aluno, Data) VALUES (?, ?)", {aluno, data}).ok());
}

// A seeded database, a fixed clock and a recording printer, fresh for each object built. Tests
// spoil one piece of it (a row, a setting, the device) and then call Imprimir. The expected bytes
// in esperado() are derived from these rows, so a change to the data here has to be matched there.
struct Cenario {
    TestContext t;
    // Shared with the context: the code under test writes to it, and the tests read `received` or
    // add to `failing` through this pointer.
    std::shared_ptr<RecordingTextDevices> dev = std::make_shared<RecordingTextDevices>();

    Cenario()
    {
        t.ctx.textDevices = dev;
        // The moment is printed on the ticket's closing line, so an exact comparison needs a clock
        // that stands still.
        t.clock->set(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
        tabelaTcm(t);
        // The ticket's header is reached in two steps, from EmpresaPadrao to the Empresa row with
        // that code. naoImprime() breaks each step in turn and expects a different message.
        ins("Parametros", Row{{"EmpresaPadrao", "001"}});
        ins("Empresa", Row{{"Codigo", "001"}, {"Empresa", "Academia X Ltda"}, {"abreviacao", "Academia X"},
                           {"endereco", "Rua das Flores, 1234"}, {"telefone", "(11)3333-4444"},
                           {"cidade", "São Paulo"}, {"uf", "SP"}});
        ins("Aluno", Row{{"Codigo", "000010"}, {"Nome", "José da Silva"}, {"Situacao", "N"}, {"Bloqueio", ""},
                         {"DiaVencimento", 5}});
        ins("Plano", Row{{"Codigo", "001"}, {"Descricao", "Musculação"}});
        // The note is 12 characters repeated 5 times, 60 in all. That is more than the 45 columns
        // of a line, so it has to be printed on two.
        ins("Programa", Row{{"Codigo", "000001"}, {"Aluno", "000010"}, {"Sequencia", "A"},
                            {"Data", QDate(2024, 3, 1)}, {"Plano", "001"}, {"InterSerie", "30 seg"},
                            {"InterAparelho", "1 min"}, {"Observacao", QString("água fresca ").repeated(5)}});
        // Each item gives the ticket a different block: series with a load, time with a note, note
        // only, nothing at all, and series with a note but no load.
        const QList<std::tuple<QString, QString, Value, Value, Value, QString, QString>> itens{
            {"001", "Supino reto", 3, 12, 20, "", ""},
            {"002", "Esteira", Value::null(), Value::null(), Value::null(), "15 min", "leve"},
            {"003", "Abdominal", Value::null(), Value::null(), Value::null(), "", "até falhar"},
            {"004", "Alongamento", Value::null(), Value::null(), Value::null(), "", ""},
            {"005", "Leg press", 4, 10, Value::null(), "", "cuidado"},
        };
        int n = 0;
        for (const auto &[ap, desc, s, r, c, tempo, obs] : itens) {
            ins("Aparelho", Row{{"Codigo", ap}, {"Descricao", desc}});
            Row i{{"Codigo", "000001"}, {"Aparelho", ap}, {"Tempo", tempo}, {"Observacao", obs}, {"Item", ++n}};
            // The numeric columns are stored as Money. A null has to stay null, because a null
            // Serie is what sends an exercise to the time or note form of its block.
            const auto dinheiro = [](const Value &v) { return v.isNull() ? v : Value(Money::fromUnits(v.toInt())); };
            i.set("Serie", dinheiro(s));
            i.set("Repeticao", dinheiro(r));
            i.set("Carga", dinheiro(c));
            ins("ProgramaItens", i);
        }
        tcm(t, "000010", QDate(2024, 2, 1));
        tcm(t, "000010", QDate(2023, 1, 1)); // stored later, but older: the latest date counts
        // The newest date of the three, but another member's: if the search did not filter by
        // member, the ticket would show 01/03/2024 instead of 01/02/2024.
        tcm(t, "000011", QDate(2024, 3, 1));
        // Ejecao=2 is the source of the two bare line feeds that end the expected ticket.
        t.writeFile("Config.ini", "[Programa]\nDesvio=4\nEjecao=2\n");
    }
    // Inserts one row and, on failure, reports the table and the database's text. QVERIFY2 returns
    // from this function only, so the constructor goes on to its next row.
    void ins(const QString &tabela, const Row &r)
    {
        auto x = t.db().table(tabela).insert(r);
        QVERIFY2(x.ok(), qPrintable(tabela + ": " + x.status.text()));
    }
    // The recorder's key is the lower-case "com1", although messages write "COM1". With nothing
    // printed, value() gives an empty array and adds no key.
    QByteArray impresso() const { return dev->received.value("com1"); }
};

QByteArray b(const char *s) { return QByteArray(s); }

// The ticket of the scenario, byte for byte.
QByteArray esperado()
{
    // Both rules are 45 characters, the width against which lines are centred: the 20 characters
    // of the address leave 25, half is 12.5, and 12 blanks are printed.
    const QByteArray a(45, '*'), d(45, '-');
    QByteArray x;
    // Text lines end in CR LF; the feeds after the last line are bare LF and are therefore added
    // without this helper.
    const auto l = [&x](const QByteArray &s) { x += s + "\r\n"; };
    l(a);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the A
    // and C of ACADEMIA would be read as part of \x0E. The same holds for "\xAC" "CIOS" and "\x0E"
    // "5" below.
    l(QByteArray(13, ' ') + "\x0E" "ACADEMIA X");
    l("\x14" + QByteArray(12, ' ') + "RUA DAS FLORES, 1234");
    l(QByteArray(6, ' ') + "FONE: (11)3333-4444  S\xC3" "O PAULO-SP"); // upper-cased, not converted
    l(a);
    l("");
    l(QByteArray(16, ' ') + "JOS\xC8" " DA SILVA"); // é converted first keeps its case
    l(b("PLANO: MUSCULA\xC6\xC4" "O (A)"));
    l("");
    l(b("\xB7" "LTIMO TCM: 01/02/2024"));
    l("");
    l("INTERVALOS");
    l(b("    ENTRE S\xA8" "RIES: 30 SEG"));
    l(b("    ENTRE EXERC\xAC" "CIOS: 1 MIN"));
    l(d);
    const QByteArray obs = QByteArray("\xA2" "GUA FRESCA ").repeated(5);
    // The cut falls at column 45 even inside a word: the first line ends in "FRES" and the second
    // starts with "CA", keeping the note's final blank.
    l(obs.left(45));
    l(obs.mid(45));
    l(d);
    l("SUPINO RETO - 3 X 12");
    l("Carga: 20Kg");
    l("");
    l("ESTEIRA - 15 MIN");
    l("LEVE");
    l("");
    l(b("ABDOMINAL AT\xA8" " FALHAR"));
    l("");
    // An exercise with no series, time or note keeps the blank after its name and, unlike the
    // other blocks, has no empty line after it.
    l("ALONGAMENTO ");
    l("LEG PRESS - 4 X 10");
    // The load line belongs to the series: it is printed even when the load is null, with nothing
    // between the label and "Kg".
    l("Carga: Kg - CUIDADO");
    l("");
    l(d);
    l("Suas mensalidades vencem no dia \x0E" "5\x14.");
    l(d);
    // The explicit length 4 is needed because the sequence contains a zero byte, at which a plain
    // C string would end. Its last byte, 0x0D, is 13, the indent recuo() gives for the 19
    // characters of date and time.
    l(QByteArray("\x1B\x66\x00\x0D", 4) + "05/03/2024 14:30:00");
    x += "\n\n";
    return x;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of its _data
// namesake. The tests of recuo(), maiusculas() and MontaTicket() need no database; those that
// print build their own Cenario, so none depends on what another left behind.
class TstTicketPrograma : public QObject {
    Q_OBJECT
private slots:
    void recuo_data();
    void recuo();
    void maiusculasPorByte();
    void ticketExato();
    void blocosDosExercicios_data();
    void blocosDosExercicios();
    void fechamento();
    void naoImprime_data();
    void naoImprime();
    void alunoBloqueado_data();
    void alunoBloqueado();
    void falhasVoltamSemCaixa_data();
    void falhasVoltamSemCaixa();
    void entradaImprimePeloTicketReal();
};

// The rows fix the rule (45 - width) / 2, with halves going to the even number and nothing below
// 0. Width 20 gives 12.5 and then 12, width 18 gives 13.5 and then 14, and width 47 gives -1 and
// then 0. Widths are doubles because an expanded character counts as 1.98 columns.
void TstTicketPrograma::recuo_data()
{
    QTest::addColumn<double>("largura");
    QTest::addColumn<int>("esperado");
    QTest::newRow("expanded abbreviation of 10") << 1.98 * 10 << 13; // 12.6
    QTest::newRow("20 characters: 12.5 to 12") << 20.0 << 12;
    QTest::newRow("18 characters: 13.5 to 14") << 18.0 << 14;
    QTest::newRow("date and time") << 19.0 << 13;
    QTest::newRow("46 characters") << 46.0 << 0;
    QTest::newRow("47 characters never negative") << 47.0 << 0;
    QTest::newRow("expanded 23") << 1.98 * 23 << 0;
    QTest::newRow("expanded 30") << 1.98 * 30 << 0;
    QTest::newRow("empty") << 0.0 << 22; // 22.5 to 22
}

void TstTicketPrograma::recuo()
{
    QFETCH(double, largura);
    QFETCH(int, esperado);
    // The qualifier is required: inside the class, plain recuo would name this test slot.
    QCOMPARE(programas::recuo(largura), esperado);
}

void TstTicketPrograma::maiusculasPorByte()
{
    // Latin letters up, one byte each; ß, µ and the printer codes stay.
    QCOMPARE(maiusculas(QByteArray("abc \xE1\xE7\xE3\xFF\xDF\xB5\xF7\x9A", 12)),
             QByteArray("ABC \xC1\xC7\xC3\x9F\xDF\xB5\xF7\x8A", 12));
    // Converted accents fall in this range, such as 0xA8 in "SÉRIES" or 0xC8 in "José" on the
    // expected ticket. They must pass through unchanged, since upper-casing also meets text
    // already converted.
    for (int c = 161; c <= 223; ++c)
        QCOMPARE(maiusculas(QByteArray(1, char(c))), QByteArray(1, char(c)));
}

void TstTicketPrograma::ticketExato()
{
    Cenario c;
    const ImpressaoPrograma r = programas::Imprimir(c.t.ctx, "000001", true);
    QCOMPARE(r.estado, Estado::Impresso);
    const QByteArray e = esperado();
    const QByteArray i = c.impresso();
    // On a mismatch the first differing line is reported in hex, because control codes and
    // accented bytes would be unreadable as text. Splitting at LF leaves the CR in each line, so a
    // missing one shows up too.
    if (i != e) {
        const QList<QByteArray> li = i.split('\n'), le = e.split('\n');
        for (int k = 0; k < std::max(li.size(), le.size()); ++k)
            if (li.value(k) != le.value(k))
                QFAIL(qPrintable(QString("line %1: got [%2] expected [%3]")
                                     .arg(k + 1)
                                     .arg(QString::fromLatin1(li.value(k).toHex(' ')))
                                     .arg(QString::fromLatin1(le.value(k).toHex(' ')))));
    }
    // Still needed after the loop: value() gives an empty line past the end of the shorter list,
    // so tickets that differ only in the number of final feeds pass the loop and are caught here.
    QCOMPARE(i, e);
    QVERIFY(c.t.msgs->shown.isEmpty());
}

void TstTicketPrograma::blocosDosExercicios_data()
{
    QTest::addColumn<Value>("serie");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QByteArray>("bloco");
    // With a series present the time is ignored: "10 min" appears nowhere in the block. The load
    // of 1000 is printed with its thousands point.
    QTest::newRow("series, no note") << Value(Money::fromUnits(3)) << "10 min" << ""
                                     << QByteArray("REMADA - 3 X 12\r\nCarga: 1.000Kg\r\n\r\n");
    QTest::newRow("series and note") << Value(Money::fromUnits(3)) << "" << " devagar "
                                     << QByteArray("REMADA - 3 X 12\r\nCarga: 1.000Kg - DEVAGAR\r\n\r\n");
    QTest::newRow("time only") << Value::null() << " 5 min " << "" << QByteArray("REMADA - 5 MIN\r\n\r\n");
    QTest::newRow("time and note") << Value::null() << "5 min" << "ok" << QByteArray("REMADA - 5 MIN\r\nOK\r\n\r\n");
    QTest::newRow("note only") << Value::null() << "" << "ok" << QByteArray("REMADA OK\r\n\r\n");
    QTest::newRow("nothing") << Value::null() << "" << "" << QByteArray("REMADA \r\n");
}

void TstTicketPrograma::blocosDosExercicios()
{
    QFETCH(Value, serie);
    QFETCH(QString, tempo);
    QFETCH(QString, nota);
    QFETCH(QByteArray, bloco);
    DadosTicket d;
    d.momento = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
    // The same ticket without and with one exercise. Everything else is equal, so the difference
    // in size is the length of the block.
    const QByteArray sem = MontaTicket(d);
    d.exercicios.append({"Remada", serie, Value(Money::fromUnits(12)), Value(Money::fromUnits(1000)), tempo, nota});
    const QByteArray com = MontaTicket(d);
    // The block stands between the dashed line after the notes and the closing lines.
    const QByteArray tracos = QByteArray(45, '-') + "\r\n";
    // Finds the end of the second dashed line. Searching from one byte past the first match cannot
    // hit that line again, because only 44 of its dashes remain before the CR LF.
    const qsizetype depoisDasNotas = sem.indexOf(tracos, sem.indexOf(tracos) + 1) + tracos.size();
    QCOMPARE(com.mid(depoisDasNotas, com.size() - sem.size()), bloco);
    QCOMPARE(com.left(depoisDasNotas), sem.left(depoisDasNotas));
}

void TstTicketPrograma::fechamento()
{
    // No due day: one dashed line before the moment; no notes: no line between the
    // dashed lines; empty intervals keep their labels; no feed.
    DadosTicket d;
    // Every other field keeps its default, which makes this the shortest ticket: the three dashed
    // lines are the ones around the absent notes and the one before the moment.
    d.momento = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58));
    const QByteArray t = MontaTicket(d);
    const QByteArray tracos(45, '-');
    QVERIFY(t.contains("    ENTRE S\xA8" "RIES: \r\n"));
    QVERIFY(t.contains(tracos + "\r\n" + tracos + "\r\n" + tracos + "\r\n\x1B\x66"));
    QVERIFY(!t.contains(tracos + "\r\n" + tracos + "\r\n" + tracos + "\r\n" + tracos));
    QVERIFY(t.endsWith(QByteArray("\x1B\x66\x00\x0D", 4) + "31/12/2024 23:59:58\r\n"));
    QVERIFY(t.contains("\xB7" "LTIMO TCM: \r\n"));
    // Three feeds are added after the CR LF that already ends the line of the moment.
    d.ejecao = 3;
    QVERIFY(MontaTicket(d).endsWith("23:59:58\r\n\n\n\n"));
}

void TstTicketPrograma::naoImprime_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("erro"); // why nothing printed, for the caller to show
    // An unknown programme code is not a failure: the state is NaoImpresso and the reason stays
    // empty.
    QTest::newRow("no programme") << "programa" << int(Estado::NaoImpresso) << QString();
    // Without the default company the ticket has no header: said, with where to set it.
    QTest::newRow("no default company")
        << "parametros" << int(Estado::Falha)
        << QStringLiteral("Não há empresa padrão definida nos parâmetros do sistema.\rCadastre a empresa em Cadastros > "
                          "Empresa e escolha-a no campo \"Empresa Padrão\" de Cadastros > Parâmetros.");
    QTest::newRow("default company row missing")
        << "empresa" << int(Estado::Falha)
        << QStringLiteral("A empresa padrão (código 001) não está cadastrada.\rCadastre-a em Cadastros > Empresa, ou "
                          "escolha outra no campo \"Empresa Padrão\" de Cadastros > Parâmetros.");
}

void TstTicketPrograma::naoImprime()
{
    QFETCH(QString, caso);
    QFETCH(int, estado);
    QFETCH(QString, erro);
    Cenario c;
    QString codigo = "000001";
    if (caso == "programa")
        codigo = "000099";
    if (caso == "parametros")
        QVERIFY(c.t.db().exec("DELETE FROM Parametros").ok());
    if (caso == "empresa")
        QVERIFY(c.t.db().exec("DELETE FROM Empresa").ok());
    // verMsg must make no difference here: with or without messages allowed, the same state and
    // reason come back.
    for (bool verMsg : {true, false}) {
        const ImpressaoPrograma r = programas::Imprimir(c.t.ctx, codigo, verMsg);
        QCOMPARE(int(r.estado), estado);
        QCOMPARE(r.erro, erro);
    }
    QVERIFY(c.dev->received.isEmpty());
    // No box here: the caller shows the reason.
    QVERIFY(c.t.msgs->shown.isEmpty());
}

// The path depends on verMsg first, then on the answer to the question, then on the level granted.
// The message count follows from it: one for the question, and a second only when the authoriser's
// level is not accepted.
void TstTicketPrograma::alunoBloqueado_data()
{
    QTest::addColumn<bool>("verMsg");
    QTest::addColumn<int>("resposta");        // to the question
    QTest::addColumn<QString>("autorizacao"); // "" not opened, "Nao", or the level granted
    QTest::addColumn<bool>("imprime");
    QTest::addColumn<int>("mensagens");
    QTest::newRow("silent: prints without a question") << false << 0 << "" << true << 0;
    QTest::newRow("No to the question") << true << int(Resp::No) << "" << false << 1;
    QTest::newRow("authorisation refused") << true << int(Resp::Yes) << "Nao" << false << 1;
    QTest::newRow("level 2 authoriser") << true << int(Resp::Yes) << "2" << false << 2;
    QTest::newRow("level 1 authoriser") << true << int(Resp::Yes) << "1" << true << 1;
}

void TstTicketPrograma::alunoBloqueado()
{
    QFETCH(bool, verMsg);
    QFETCH(int, resposta);
    QFETCH(QString, autorizacao);
    QFETCH(bool, imprime);
    QFETCH(int, mensagens);
    Cenario c;
    // A lower-case letter on purpose: the blocked status has to be recognised in either case.
    QVERIFY(c.t.db().exec("UPDATE Aluno SET Situacao = 'b' WHERE Codigo = '000010'").ok());
    c.t.ctx.st.NivelUsuario = "3";
    // A leftover selection, which must be emptied before the password form opens; the handler
    // below looks at it at that very moment.
    c.t.ctx.st.UsuarioSelecionado = "antes";
    bool limpouUsuario = false;
    // Plays the password form: it reports its outcome through SenhaGeralOk and, when access is
    // granted, replaces NivelUsuario with the authoriser's level. Imprimir must put back the "3"
    // set above, as the last check confirms.
    c.t.nav->onOpen["FrmSenhaGeral"] = [&] {
        limpouUsuario = c.t.ctx.st.UsuarioSelecionado.isEmpty();
        c.t.ctx.st.SenhaGeralOk = autorizacao == "Nao" ? "Nao" : "Sim";
        if (autorizacao != "Nao")
            c.t.ctx.st.NivelUsuario = autorizacao;
        return 1;
    };
    // A resposta of 0 means that no question is expected, so no answer is queued.
    if (resposta)
        c.t.msgs->answer(resposta);
    // The refusal of a level 2 authoriser is a second box, which needs an answer of its own after
    // the Yes.
    if (autorizacao == "2")
        c.t.msgs->answer(Resp::Ok);
    const ImpressaoPrograma r = programas::Imprimir(c.t.ctx, "000001", verMsg);
    QCOMPARE(r.estado, imprime ? Estado::Impresso : Estado::NaoImpresso);
    QCOMPARE(c.dev->received.contains("com1"), imprime);
    QCOMPARE(c.t.msgs->shown.size(), mensagens);
    if (mensagens > 0) {
        QCOMPARE(c.t.msgs->shown[0].style, 276);
        QCOMPARE(c.t.msgs->shown[0].text,
                 QString("Atenção!!! Este aluno encontra-se bloqueado.\r\rPara imprimir seu programa, é necessário a "
                         "senha gerencial.\rDeseja imprimir o seu programa mesmo assim?"));
    }
    if (autorizacao == "2") {
        QCOMPARE(c.t.msgs->lastStyle(), 64);
        QCOMPARE(c.t.msgs->lastText(), QString("Atenção!!! Não é permitido para este nível de usuário."));
    }
    // The form opens exactly in the rows where autorizacao is not empty: neither a silent print
    // nor a No to the question may reach it.
    QCOMPARE(c.t.nav->opened.contains("FrmSenhaGeral"), !autorizacao.isEmpty());
    QCOMPARE(limpouUsuario, !autorizacao.isEmpty());
    // The authoriser's level served this print only.
    QCOMPARE(c.t.ctx.st.NivelUsuario, QString("3"));
}

void TstTicketPrograma::falhasVoltamSemCaixa_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("erro"); // the start of the text carried back
    QTest::newRow("device") << "device" << "Não foi possível imprimir: dispositivo indisponível.\r\rDispositivo: \"COM1\"";
    QTest::newRow("feed setting not a number") << "ejecao" << "O valor \"dois\" de Ejecao";
    QTest::newRow("margin setting out of range") << "desvio" << "O valor \"40000\" de Desvio";
    QTest::newRow("member gone") << "aluno" << "O aluno 000010 do programa 000001";
    // The database's own text is not fixed here. An empty prefix matches any text, which is why
    // the test also demands that the error is not empty.
    QTest::newRow("items table unreadable") << "itens" << "";
}

void TstTicketPrograma::falhasVoltamSemCaixa()
{
    QFETCH(QString, caso);
    QFETCH(QString, erro);
    Cenario c;
    if (caso == "device")
        c.dev->failing.insert("com1");
    if (caso == "ejecao")
        c.t.writeFile("Config.ini", "[Programa]\nEjecao=dois\n");
    if (caso == "desvio")
        c.t.writeFile("Config.ini", "[Programa]\nDesvio=40000\n");
    // The programme row stays and still points to 000010, so the message can name both the missing
    // member and the programme.
    if (caso == "aluno")
        QVERIFY(c.t.db().exec("DELETE FROM Aluno").ok());
    if (caso == "itens")
        QVERIFY(c.t.db().exec("DROP TABLE ProgramaItens").ok());
    for (bool verMsg : {true, false}) {
        const ImpressaoPrograma r = programas::Imprimir(c.t.ctx, "000001", verMsg);
        QCOMPARE(r.estado, Estado::Falha);
        QVERIFY2(r.erro.startsWith(erro) && !r.erro.isEmpty(), qPrintable(r.erro));
    }
    QVERIFY(c.dev->received.isEmpty());
    QVERIFY(c.t.msgs->shown.isEmpty());
}

void TstTicketPrograma::entradaImprimePeloTicketReal()
{
    // The member area's print at the entrance goes through this ticket: printed,
    // the letter advanced and the visit recorded.
    Cenario c;
    // Called with the member's code, not the programme's: the member area has to find programme
    // 000001 by itself and produce the same bytes as a direct print.
    const alunos::ResultadoPrograma r = alunos::ImprimirPrograma(c.t.ctx, "000010", false, false);
    QCOMPARE(r.estado, alunos::ResultadoPrograma::Estado::Impresso);
    QVERIFY(r.frequencia);
    QCOMPARE(c.impresso(), esperado());
    // A device failure comes back to the caller with its text; nothing recorded.
    c.dev->received.clear();
    // From here on the same device refuses, so the second call shows what the member area does
    // with a failed print: the text is passed on and frequencia stays false.
    c.dev->failing.insert("com1");
    c.t.clock->advance(3600);
    const alunos::ResultadoPrograma f = alunos::ImprimirPrograma(c.t.ctx, "000010", false, false);
    QVERIFY(f.falhou());
    QVERIFY(f.erro.startsWith("Não foi possível imprimir: dispositivo indisponível.\r\rDispositivo: \"COM1\""));
    QVERIFY(!f.frequencia);
    QVERIFY(c.t.msgs->shown.isEmpty());
}

// The class with Q_OBJECT is defined in a .cpp, so the code moc generates for it has to be
// included at the end, after the definition.
QTEST_MAIN(TstTicketPrograma)
#include "tst_ticketprograma.moc"
