// The member register's record rules, without a screen: status and block states,
// the record and its columns, the checks, the next free code, the save with the
// move to the next free code, the photo copied under the stored code, and a
// failure injected in the middle of a save.
#include "support/TestContext.h"
#include "core/Mensagens.h"
#include "gym/alunos/AlunoRegras.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::alunos;

namespace {

// A member as the register's save receives it.
Aluno novo(TestContext &t, const QString &codigo, const QString &nome)
{
    // Starts from the blank record, so masks and defaults are already in place. The registration
    // date has to be set here because LimpaCampos leaves it empty. Nothing is stored yet; the
    // caller passes the record to the save.
    Aluno a = LimpaCampos(t.ctx);
    a.codigo = codigo;
    a.nome = nome;
    a.dataCadastro = QDate(2024, 3, 5);
    return a;
}

// Writes the row straight into the table, past grava and its rules, so a test can set up what
// another workstation left behind. A QVERIFY that fails in here records the failure but returns
// only from this helper; the calling test goes on.
void poe(TestContext &t, const QString &codigo, const QString &nome, const QString &situacao = "N",
         const QString &bloqueio = "", const QString &foto = "")
{
    QVERIFY(t.db()
                .table("Aluno")
                .insert(Row{{"Codigo", codigo},
                            {"Nome", nome},
                            {"Cpf", "___.___.___-__"},
                            {"DataCadastro", QDate(2024, 1, 2)},
                            {"Situacao", situacao},
                            {"Bloqueio", bloqueio},
                            {"Foto", foto},
                            {"imprimir", true}})
                .ok());
}

// A failed read and a member that is not there both come back as nullopt. Callers that dereference
// the result at once rely on the row having been stored before.
std::optional<Aluno> le(TestContext &t, const QString &codigo)
{
    auto r = buscaAluno(t.ctx, codigo);
    return r.ok() ? r.value : std::nullopt;
}

// Ordered by code, so the result can be compared with a literal list whatever the order of
// insertion.
QStringList codigos(TestContext &t)
{
    QStringList l;
    auto r = t.db().select("SELECT Codigo FROM Aluno ORDER BY Codigo");
    for (const Row &row : std::as_const(r.value))
        l << row.text("Codigo");
    return l;
}

// The photo folder of the test ("fotos" in the program folder) and a picture to choose.
QString pastaDeFotos(TestContext &t)
{
    // Deliberately relative: it is resolved against the test's own folder, the same place the next
    // line builds.
    t.ctx.st.DiretorioFotos = "fotos";
    const QString p = QDir(t.dir()).filePath("fotos");
    QDir().mkpath(p);
    return p;
}

// Creates the parent folders first, so the path may name a folder that does not exist yet. Opening
// with WriteOnly truncates, so an existing file of that name is replaced. Returns the full path,
// ready for fotoEscolhida.
QString arquivo(TestContext &t, const QString &caminho, const QByteArray &conteudo)
{
    const QString p = QDir(t.dir()).filePath(caminho);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
    return p;
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison tells a
// missing file from an empty one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

// Lists the whole folder by name rather than testing for one file, so an extra copy left behind
// also breaks the comparison.
QStringList fotos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

// A failure the database raises in the middle of a save: when a row is inserted, or
// when a row's photo name changes.
enum class Falha { AoInserir, AoMudarAFoto };
// The trigger stays in the database for the rest of the test. With AoInserir it refuses the
// inserts of poe as well, so rows a test needs must be stored before this call. AoMudarAFoto lets
// inserts through and stops only an update that really changes Foto.
void injeta(TestContext &t, Falha f)
{
    QSqlQuery q(t.db().handle());
    // SQLite takes the failure inside the trigger body. RAISE(ABORT) undoes only the failing
    // statement and leaves the transaction open, so earlier writes of the same save go away only
    // if the save rolls back.
    if (!onPostgres()) {
        // "UPDATE OF Foto" fires whenever Foto is in the SET list, even with the same value; the
        // WHEN clause narrows it to a real change. IS NOT compares Null like a value, where <>
        // would give Null and skip the trigger.
        const QString sql = f == Falha::AoInserir
            ? "CREATE TRIGGER falha BEFORE INSERT ON Aluno BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"
            : "CREATE TRIGGER falha BEFORE UPDATE OF Foto ON Aluno WHEN NEW.Foto IS NOT OLD.Foto "
              "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END";
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        return;
    }
    // PostgreSQL triggers can only call a function, so this one must exist before either trigger
    // below is created. It never returns a row because it always raises.
    QVERIFY2(q.exec("CREATE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$"),
             qPrintable(q.lastError().text()));
    // IS DISTINCT FROM is the counterpart of SQLite's IS NOT: it also sees a change from or to
    // Null.
    const QString sql = f == Falha::AoInserir
        ? "CREATE TRIGGER falha BEFORE INSERT ON aluno FOR EACH ROW EXECUTE FUNCTION falha_injetada()"
        : "CREATE TRIGGER falha BEFORE UPDATE ON aluno FOR EACH ROW WHEN (NEW.foto IS DISTINCT FROM OLD.foto) "
          "EXECUTE FUNCTION falha_injetada()";
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

} // namespace

// The class has no fields. Each slot that needs a database or folder builds its own TestContext,
// so no slot depends on what an earlier one stored, and a new slot should keep to that.
class TstAluno : public QObject {
    Q_OBJECT
private slots:
    void estadosEExibicao();
    void botaoDeBloqueio();
    void novoAlunoEEnderecoPadrao();
    void checaCampos();
    void proximoCodigoELivre();
    void gravaGuardaCadaCampo();
    void codigoTomadoVaiParaOProximo();
    void alteracaoEscreveASituacaoSoQuandoMudou();
    void alteraAlunoApagadoOAcrescenta();
    void nomeDaFoto();
    void fotoCopiadaSobOCodigoGravado();
    void fotoQueFalhaEhDitaEFotoFicaComoEra();
    void falhaNoMeioNaoDeixaNadaPelaMetade();
    void gravaDadosPerguntaEDesiste();
    void linhaECorteDaPesquisa();
    void leituraEDescricoes();
};

// The block kind counts only while the status is "B": "N" with "M" is still Normal, and an empty
// status is treated like "N".
void TstAluno::estadosEExibicao()
{
    struct Caso {
        QString situacao, bloqueio;
        Estado estado;
        // nullopt means that the caption is not to be touched, which differs from setting it to an
        // empty text.
        std::optional<QString> legenda;
        int cor;
        QString botao;
    };
    const Caso casos[] = {
        {"N", "", Estado::Normal, QString("Normal"), 9, "&Bloquear"},
        {"", "", Estado::Normal, QString("Normal"), 9, "&Bloquear"},
        {"N", "M", Estado::Normal, QString("Normal"), 9, "&Bloquear"},
        {"B", "M", Estado::BloqueioManual, QString("Bloqueio Manual"), 12, "Des&bloquear"},
        {"B", "A", Estado::BloqueioAutomatico, QString("Bloqueio Automático"), 12, "Des&bloquear"},
        // A blocked member of no block kind: the caption is left as it was.
        {"B", "", Estado::Bloqueado, std::nullopt, 12, "Des&bloquear"},
    };
    for (const Caso &c : casos) {
        const Situacao s{c.situacao, c.bloqueio};
        // Names the case in a failure message, for example "B/A" for an automatic block.
        const QByteArray nome = (c.situacao + "/" + c.bloqueio).toUtf8();
        QVERIFY2(estado(s) == c.estado, nome);
        const ExibicaoSituacao e = MostraSituacao(s);
        QVERIFY2(e.legenda == c.legenda, nome);
        QVERIFY2(e.corQB == c.cor, nome);
        // The cases use only 9 and 12, so the expected colour follows from the number: blue for 9,
        // red for 12.
        QVERIFY2(e.cor == (c.cor == 9 ? QColor(0, 0, 255) : QColor(255, 0, 0)), nome);
        QVERIFY2(e.botao == c.botao, nome);
    }
}

// alternaBloqueio changes the status in place and returns a text only when it refuses. Blocking by
// the button always gives the manual kind "M"; unblocking clears the kind too, so no "M" stays
// behind a normal status. A refusal must leave the status as it was.
void TstAluno::botaoDeBloqueio()
{
    struct Caso {
        Situacao antes, depois;
        bool recusa;
    };
    const Caso casos[] = {
        {{"N", ""}, {"B", "M"}, false},
        {{"", ""}, {"B", "M"}, false},
        {{"B", "M"}, {"N", ""}, false},
        {{"B", ""}, {"N", ""}, false},
        {{"B", "A"}, {"B", "A"}, true},
    };
    for (const Caso &c : casos) {
        // A copy, since the case is const and the call alters its argument.
        Situacao s = c.antes;
        const auto r = alternaBloqueio(s);
        QCOMPARE(r.has_value(), c.recusa);
        QCOMPARE(s, c.depois);
        // Only a refusal carries a text; reading the optional in the other cases would be
        // undefined.
        if (r)
            QCOMPARE(*r, QString("Este aluno foi bloqueado automaticamente devido ao atrazo de mensalidade, portanto, "
                                 "ele não pode ser desbloqueado."));
    }
}

void TstAluno::novoAlunoEEnderecoPadrao()
{
    TestContext t;
    Aluno a = LimpaCampos(t.ctx);
    QCOMPARE(a.cpf, QString("___.___.___-__"));
    QCOMPARE(a.cidade, QString());
    QCOMPARE(a.uf, QString());
    // The postcode mask carries a fixed leading 0, so its blank form is not made of placeholders
    // alone.
    QCOMPARE(a.cep, QString("0__.___-___"));
    QCOMPARE(a.telefone, QString("(__)____-____"));
    QCOMPARE(a.celular, QString("(__)____-____"));
    QVERIFY(a.imprimir);
    QCOMPARE(a.situacao, (Situacao{"N", ""}));
    // These are empty optionals, not zeros or today's date. The save later turns an empty birth
    // date, amount and due day into Null.
    QVERIFY(!a.dataCadastro && !a.dataNasc && !a.valor && !a.diaVencimento);

    // The site's city, state and postcode (eight digits get the leading 0).
    t.writeFile("Config.ini", "[Alunos]\nCidade=Campinas\nEstado=SP\nCep=13010-000\n");
    // The file was written after the first call, so this passes only if the settings are looked up
    // again for each blank record.
    a = LimpaCampos(t.ctx);
    QCOMPARE(a.cidade, QString("Campinas"));
    QCOMPARE(a.uf, QString("SP"));
    // 13010-000 has eight digits; with the 0 in front they become 013010000, which the mask shows
    // as 013.010-000.
    QCOMPARE(a.cep, QString("013.010-000"));
}

void TstAluno::checaCampos()
{
    // Shared by the date cases. These use style 16, while an empty required box uses style 64.
    const QString data = "Data inválida. Digite a data no formato 'dd/mm/aaaa'.";
    struct Caso {
        const char *nome;
        CaixasChecadas caixas;
        QString campo, texto;
        int estilo;
    };
    // Each refused case has exactly one wrong box, so the table does not fix which box is reported
    // first when several are wrong. The all-blank birth date mask is accepted because that field
    // is optional; the same mask for the registration date counts as empty.
    const Caso casos[] = {
        {"sem código", {"", "Ana", "05/03/2024", "__/__/____"}, "TxtCodigo",
         "O campo do código do aluno não deve ficar vazio.", 64},
        {"sem nome", {"000001", "", "05/03/2024", "__/__/____"}, "TxtNome",
         "O campo referente ao nome do aluno não deve ficar vazio.", 64},
        {"sem cadastro", {"000001", "Ana", "__/__/____", "__/__/____"}, "TxtDataCadastro",
         "O campo referente à data de cadastramento do aluno não deve ficar vazio.", 64},
        {"cadastro parcial", {"000001", "Ana", "01/02/____", "__/__/____"}, "TxtDataCadastro", data, 16},
        {"cadastro impossível", {"000001", "Ana", "31/02/2024", "__/__/____"}, "TxtDataCadastro", data, 16},
        {"ano de dois dígitos", {"000001", "Ana", "05/03/24__", "__/__/____"}, "TxtDataCadastro", data, 16},
        {"nascimento parcial", {"000001", "Ana", "05/03/2024", "__/05/1990"}, "TxtDataNasc", data, 16},
        {"nascimento impossível", {"000001", "Ana", "05/03/2024", "30/13/1990"}, "TxtDataNasc", data, 16},
        {"em ordem", {"000001", "Ana", "05/03/2024", "__/__/____"}, "", "", 0},
        {"com nascimento", {"000001", "Ana", "05/03/2024", "29/02/2000"}, "", "", 0},
    };
    for (const Caso &c : casos) {
        const auto r = ChecaCampos(c.caixas);
        // An empty expected box name marks a case that must pass.
        QVERIFY2(r.has_value() == !c.campo.isEmpty(), c.nome);
        if (!r)
            continue;
        QVERIFY2(r->campo == c.campo, c.nome);
        QVERIFY2(r->texto == c.texto, c.nome);
        QVERIFY2(r->estilo == c.estilo, c.nome);
        QVERIFY2(r->bip, c.nome);
    }
    // A date box has three outcomes: a blank mask is valid but holds no date, a real date is valid
    // and holds it, and an impossible or partial one is not valid. Callers must therefore look at
    // both members. 29/02 exists in 2000, a leap year, but not in 2001.
    QVERIFY(!dataDaCaixa("__/__/____").data);
    QVERIFY(dataDaCaixa("__/__/____").valida);
    QVERIFY(dataDaCaixa("29/02/2000").data == QDate(2000, 2, 29));
    QVERIFY(!dataDaCaixa("29/02/2001").valida);
}

void TstAluno::proximoCodigoELivre()
{
    TestContext t;
    // On an empty table counting starts at 1. BuscaCodigo gives the number and proximoCodigo the
    // same number padded to six digits.
    QCOMPARE(BuscaCodigo(t.ctx).value, qint64(1));
    QCOMPARE(proximoCodigo(t.ctx).value, QString("000001"));
    poe(t, "000003", "Ana");
    poe(t, "000007", "Bia");
    // Highest code plus one, 7 + 1 = 8; the gap at 4 to 6 is not looked for.
    QCOMPARE(BuscaCodigo(t.ctx).value, qint64(8));
    QCOMPARE(proximoCodigo(t.ctx).value, QString("000008"));
    // A free code not above the next one stays; one above it gives the next.
    QCOMPARE(codigoLivre(t.ctx, "000003").value, QString("000003"));
    // The next code is 8. 000003 is kept although Ana holds it, so this call only lowers codes
    // above the next one, as with 20, which becomes 8. A code already taken is dealt with by the
    // save.
    QCOMPARE(codigoLivre(t.ctx, "000008").value, QString("000008"));
    QCOMPARE(codigoLivre(t.ctx, "000020").value, QString("000008"));

    // A table that cannot be read gives no code.
    QVERIFY(QSqlQuery(t.db().handle()).exec(onPostgres() ? "DROP TABLE Aluno CASCADE" : "DROP TABLE Aluno"));
    // Missing the table must count as a failure, not as an empty register, or the first code would
    // be handed out again.
    QVERIFY(!BuscaCodigo(t.ctx).ok());
    QVERIFY(!proximoCodigo(t.ctx).ok());
    // The value is empty on failure, so nothing that looks like a usable code slips through to a
    // caller.
    QCOMPARE(proximoCodigo(t.ctx).value, QString());
}

// Fills the record, saves it and reads it back, then looks at the raw row as well.
void TstAluno::gravaGuardaCadaCampo()
{
    TestContext t;
    Aluno a = novo(t, "000001", "Maria Da Silva");
    a.cpf = "123.456.789-09";
    a.endereco = "Rua Das Flores, 10";
    a.cidade = "Campinas";
    a.uf = "SP";
    a.bairro = "Centro";
    a.cep = "013.010-000";
    a.telefone = "(19)3232-1000";
    a.celular = "(19)9___-____"; // partly typed: stored as shown
    a.email = "maria@exemplo.com.br";
    a.dataNasc = QDate(1990, 5, 17);
    a.horario = "000012";
    a.categoria = "007";
    a.classificacao = "002";
    // Amounts are built from cents: 15050 is 150.50.
    a.valor = Money::fromCents(15050);
    a.diaVencimento = 10;
    a.restricoes = "Joelho";
    a.observacoes = "Prefere manhã";
    a.pai = "José Da Silva";
    a.mae = "Ana Da Silva";
    a.imprimir = false;
    // A default Gravacao stands for a new member with no picture chosen; alterations have to set
    // novo to false.
    const Gravado g = grava(t.ctx, a, {});
    QVERIFY(g.resultado.feito());
    QVERIFY(!g.falhaFoto);
    // A successful save leaves the stored code in CodAluno.
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
    QVERIFY(le(t, "000001") == a);

    // Reads the row through the index, past buscaAluno, so a mistake made the same way in writing
    // and reading cannot cancel itself out in the comparison above.
    auto r = t.db().table("Aluno").seek("Aluno1", {"000001"});
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->value("Valor"), Value(Money::fromCents(15050)));
    QCOMPARE(r.value->value("DataCadastro"), Value(QDate(2024, 3, 5)));
    QCOMPARE(r.value->text("Situacao"), QString("N"));
    QCOMPARE(r.value->text("Bloqueio"), QString(""));

    // Empty boxes: blank masks stored as shown; dates, amount and due day as Null.
    Aluno b = novo(t, "000002", "Bia");
    b.dataCadastro = QDate(2024, 3, 6);
    QVERIFY(grava(t.ctx, b, {}).resultado.feito());
    r = t.db().table("Aluno").seek("Aluno1", {"000002"});
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->text("Cpf"), QString("___.___.___-__"));
    QCOMPARE(r.value->text("Telefone"), QString("(__)____-____"));
    // Null keeps "not filled in" apart from a real zero amount or due day.
    for (const char *c : {"DataNasc", "Valor", "DiaVencimento"})
        QVERIFY2(r.value->value(c).isNull(), c);
    // Equality here shows that Null comes back as an empty optional and the blank masks come back
    // unchanged.
    QVERIFY(le(t, "000002") == b);

    // "imprimir" Null shows unticked.
    QVERIFY(t.db().exec("UPDATE Aluno SET imprimir = NULL WHERE Codigo = ?", {"000002"}).ok());
    QVERIFY(!le(t, "000002")->imprimir);
}

void TstAluno::codigoTomadoVaiParaOProximo()
{
    // Another workstation stored the code meanwhile: the member goes to the next free
    // code without a question, which the record and CodAluno then hold.
    TestContext t;
    // Ana takes 000001 before Bia is saved under it, so the next code is 1 + 1 = 000002.
    poe(t, "000001", "Ana");
    Aluno a = novo(t, "000001", "Bia");
    QVERIFY(GravaDados(t.ctx, a, {}));
    QVERIFY(t.msgs->shown.isEmpty());
    // GravaDados writes the final code back into the caller's record, so after the call the typed
    // code may no longer apply.
    QCOMPARE(a.codigo, QString("000002"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
    QCOMPARE(codigos(t), (QStringList{"000001", "000002"}));
    QCOMPARE(le(t, "000001")->nome, QString("Ana"));
    QCOMPARE(le(t, "000002")->nome, QString("Bia"));

    // An empty table: the first member is 000001; a free gap is filled as typed.
    TestContext u;
    Aluno c = novo(u, "000001", "Caio");
    QVERIFY(GravaDados(u.ctx, c, {}));
    // With only 000001 stored the next code would be 000002, yet 000005 is kept. The save moves on
    // only when a code is taken; unlike codigoLivre it does not pull a high code down.
    Aluno d = novo(u, "000005", "Davi");
    QVERIFY(GravaDados(u.ctx, d, {}));
    QCOMPARE(codigos(u), (QStringList{"000001", "000005"}));
    // Depth 0 means the save closed what it opened. A transaction left open would take in later
    // writes and could lose them.
    QCOMPARE(u.db().transactionDepth(), 0);
}

// The status is written only when the user's value differs from the one shown. In the first case
// shown and screen are both N, so the stored B/A survives. In the last the screen has B/M against
// a shown N, so the user's choice replaces the stored B/A.
void TstAluno::alteracaoEscreveASituacaoSoQuandoMudou()
{
    // The register showed the member as `mostrada`; meanwhile the overdue blocking
    // stored `guardada`; the user left the status as `tela`.
    struct Caso {
        const char *nome;
        Situacao guardada, mostrada, tela, depois;
    };
    const Caso casos[] = {
        {"bloqueio automático posto depois de mostrar", {"B", "A"}, {"N", ""}, {"N", ""}, {"B", "A"}},
        {"bloqueio automático tirado depois de mostrar", {"N", ""}, {"B", "A"}, {"B", "A"}, {"N", ""}},
        {"bloqueio manual pelo usuário", {"N", ""}, {"N", ""}, {"B", "M"}, {"B", "M"}},
        {"desbloqueio manual pelo usuário", {"B", "M"}, {"B", "M"}, {"N", ""}, {"N", ""}},
        {"bloqueio manual contra o automático de outra estação", {"B", "A"}, {"N", ""}, {"B", "M"}, {"B", "M"}},
    };
    for (const Caso &c : casos) {
        TestContext t;
        poe(t, "000001", "Ana", c.guardada.situacao, c.guardada.bloqueio);
        Aluno a = *le(t, "000001");
        a.nome = "Ana Lima";
        // The record was just read and holds the stored status; this puts back what the user's
        // screen still shows.
        a.situacao = c.tela;
        Gravacao g;
        g.novo = false;
        // Without the status as first shown, the save could not tell a user's change from a stale
        // screen.
        g.mostrada = c.mostrada;
        QVERIFY2(grava(t.ctx, a, g).resultado.feito(), c.nome);
        const Aluno depois = *le(t, "000001");
        // The name changes in every case, which proves that the row was updated even where its
        // status was left alone.
        QVERIFY2(depois.nome == "Ana Lima", c.nome);
        QVERIFY2(depois.situacao == c.depois, c.nome);
        QVERIFY2(codigos(t) == QStringList{"000001"}, c.nome);
        QVERIFY2(t.ctx.st.CodAluno == "000001", c.nome);
    }

    // A new member always writes its status.
    TestContext t;
    Aluno a = novo(t, "000001", "Bia");
    a.situacao = {"B", "M"};
    QVERIFY(grava(t.ctx, a, {}).resultado.feito());
    QCOMPARE(le(t, "000001")->situacao, (Situacao{"B", "M"}));
}

void TstAluno::alteraAlunoApagadoOAcrescenta()
{
    // Deleted by another workstation meanwhile: added again under its code, with the
    // status the register holds.
    TestContext t;
    poe(t, "000004", "Ana");
    Aluno a = *le(t, "000004");
    // Removed after it was read, so the record lives on only in memory.
    QVERIFY(t.db().exec("DELETE FROM Aluno WHERE Codigo = ?", {"000004"}).ok());
    a.situacao = {"B", "M"};
    Gravacao g;
    g.novo = false;
    // Shown and current status are equal, so an update would leave the status out. The member
    // being added again must get it all the same, or the block would be lost.
    g.mostrada = {"B", "M"};
    QVERIFY(GravaDados(t.ctx, a, g));
    QCOMPARE(codigos(t), QStringList{"000004"});
    QCOMPARE(le(t, "000004")->situacao, (Situacao{"B", "M"}));
    QCOMPARE(t.ctx.st.CodAluno, QString("000004"));
}

// The stored name is the member's code plus the last extension of the chosen file, dot included
// and with its case kept. Only the file name is searched: "imagem.tar.gif" gives ".gif", and a
// name without a dot gives the bare code.
void TstAluno::nomeDaFoto()
{
    struct Caso {
        QString arquivo, nome;
    };
    const Caso casos[] = {
        {"/home/ana/foto.jpg", "000123.jpg"},
        {"/home/ana/retrato.JPEG", "000123.JPEG"},
        {"/home/ana/imagem.tar.gif", "000123.gif"},
        {"/home/ana/sem_extensao", "000123"},
        {"/home/ana.silva/fotos.2024/retrato", "000123"}, // dots in folders do not count
        {"/home/ana.silva/retrato.bmp", "000123.bmp"},
    };
    for (const Caso &c : casos)
        QCOMPARE(nomeFoto("000123", c.arquivo), c.nome);

    TestContext t;
    t.ctx.st.DiretorioFotos = "fotos";
    QCOMPARE(pastaFotos(t.ctx), QDir(t.dir()).filePath("fotos"));
    QCOMPARE(caminhoFoto(t.ctx, "000123.jpg"), QDir(t.dir()).filePath("fotos/000123.jpg"));
    t.ctx.st.DiretorioFotos = "fotos/"; // joined once, with or without the separator
    QCOMPARE(caminhoFoto(t.ctx, "000123.jpg"), QDir(t.dir()).filePath("fotos/000123.jpg"));
    // An absolute folder is used as it stands and not joined to the program folder.
    t.ctx.st.DiretorioFotos = "/srv/fotos";
    QCOMPARE(caminhoFoto(t.ctx, "000123.jpg"), QString("/srv/fotos/000123.jpg"));
    // No photo name gives no path, rather than the path of the photo folder itself.
    QCOMPARE(caminhoFoto(t.ctx, ""), QString());
}

void TstAluno::fotoCopiadaSobOCodigoGravado()
{
    TestContext t;
    const QString pasta = pastaDeFotos(t);
    // The folder has a dot on purpose. A search for the last dot in the whole path would take
    // ".d/retrato" as the extension of the file below.
    const QString jpg = arquivo(t, "escolhidas.d/foto.jpg", "JPG");
    const QString semExtensao = arquivo(t, "escolhidas.d/retrato", "RAW");

    // The code moves on: the picture is copied under the code actually stored.
    poe(t, "000001", "Ana");
    Aluno a = novo(t, "000001", "Bia");
    Gravacao g;
    g.fotoEscolhida = jpg;
    // Code 000001 is taken, so the final code is known only during the save. A picture copied
    // beforehand would carry Ana's code.
    Gravado r = grava(t.ctx, a, g);
    QVERIFY(r.resultado.feito());
    QVERIFY(!r.falhaFoto);
    QCOMPARE(a.codigo, QString("000002"));
    QCOMPARE(a.foto, QString("000002.jpg"));
    QCOMPARE(le(t, "000002")->foto, QString("000002.jpg"));
    QCOMPARE(fotos(pasta), QStringList{"000002.jpg"});
    QCOMPARE(conteudo(QDir(pasta).filePath("000002.jpg")), QByteArray("JPG"));

    // A file without an extension: the bare code.
    Aluno b = novo(t, "000003", "Caio");
    // The rest of g is kept from the save above, so this is again a new member.
    g.fotoEscolhida = semExtensao;
    QVERIFY(grava(t.ctx, b, g).resultado.feito());
    QCOMPARE(le(t, "000003")->foto, QString("000003"));
    QCOMPARE(conteudo(QDir(pasta).filePath("000003")), QByteArray("RAW"));

    // An alteration with a new picture of the same kind replaces the file; a bitmap
    // later names 000002.bmp and leaves 000002.jpg in the folder.
    const QString outro = arquivo(t, "outra/foto.jpg", "JPG2");
    Aluno c = *le(t, "000002");
    g.novo = false;
    g.fotoEscolhida = outro;
    QVERIFY(grava(t.ctx, c, g).resultado.feito());
    // The target already exists here. QFile::copy refuses to overwrite, so replacing a picture
    // takes more than a bare copy.
    QCOMPARE(conteudo(QDir(pasta).filePath("000002.jpg")), QByteArray("JPG2"));
    const QString bmp = arquivo(t, "outra/foto.bmp", "BMP");
    g.fotoEscolhida = bmp;
    QVERIFY(grava(t.ctx, c, g).resultado.feito());
    QCOMPARE(le(t, "000002")->foto, QString("000002.bmp"));
    // The earlier picture is not deleted when the extension changes. 000003 is Caio's file from
    // above.
    QCOMPARE(fotos(pasta), (QStringList{"000002.bmp", "000002.jpg", "000003"}));

    // The picture chosen from the folder under its own name: nothing to copy.
    g.fotoEscolhida = QDir(pasta).filePath("000002.bmp");
    QVERIFY(grava(t.ctx, c, g).resultado.feito());
    QCOMPARE(conteudo(QDir(pasta).filePath("000002.bmp")), QByteArray("BMP"));
    QCOMPARE(le(t, "000002")->foto, QString("000002.bmp"));

    // No picture chosen: the name as it was, nothing copied.
    g.fotoEscolhida.clear();
    c.nome = "Bia Lima";
    QVERIFY(grava(t.ctx, c, g).resultado.feito());
    QCOMPARE(le(t, "000002")->foto, QString("000002.bmp"));
    QCOMPARE(fotos(pasta).size(), 3);
}

// A picture that cannot be copied does not undo the member: the save succeeds and the failure is
// reported afterwards. This differs from a failure to store the photo name, which undoes
// everything.
void TstAluno::fotoQueFalhaEhDitaEFotoFicaComoEra()
{
    struct Caso {
        const char *nome;
        bool semPasta, semArquivo;
        int numero;
    };
    const Caso casos[] = {
        {"pasta de fotos inexistente", true, false, 76},
        {"arquivo escolhido sumiu", false, true, 53},
    };
    for (const Caso &c : casos) {
        TestContext t;
        const QString pasta = pastaDeFotos(t);
        const QString jpg = arquivo(t, "escolhidas/foto.jpg", "JPG");
        // Removed after pastaDeFotos created it. The save is expected to report the missing
        // folder, not to create it.
        if (c.semPasta)
            QVERIFY(QDir(pasta).removeRecursively());
        if (c.semArquivo)
            QVERIFY(QFile::remove(jpg));
        // The old name ends in .gif while the chosen file would give 000001.jpg, so a Foto changed
        // by mistake would show.
        poe(t, "000001", "Ana", "N", "", "000001.gif");
        Aluno a = *le(t, "000001");
        a.nome = "Ana Lima";
        Gravacao g;
        g.novo = false;
        g.fotoEscolhida = jpg;
        // The member is stored, the failure reported, Foto keeps its previous value.
        t.msgs->answer(Resp::Ok);
        // True in spite of the message: the result tells whether the member was stored, not
        // whether the picture was copied.
        QVERIFY2(GravaDados(t.ctx, a, g), c.nome);
        QVERIFY2(t.msgs->shown.size() == 1, c.nome);
        QVERIFY2(t.msgs->lastStyle() == 48, c.nome);
        QVERIFY2(t.msgs->lastText().startsWith(QString("Ocorreu uma falha (%1):\r\r").arg(c.numero)),
                 qPrintable(t.msgs->lastText()));
        QVERIFY2(le(t, "000001")->nome == "Ana Lima", c.nome);
        QVERIFY2(le(t, "000001")->foto == "000001.gif", c.nome);
        // The caller's record must agree with the row, or the next save would store a name that
        // has no file.
        QVERIFY2(a.foto == "000001.gif", c.nome);
        QVERIFY2(t.ctx.st.CodAluno == "000001", c.nome);

        // A new member: stored without a photo.
        Aluno b = novo(t, "000002", "Bia");
        t.msgs->answer(Resp::Ok);
        QVERIFY2(GravaDados(t.ctx, b, g), c.nome);
        // There was no earlier name to keep, so the field stays empty instead of naming a picture
        // that was never copied.
        QVERIFY2(le(t, "000002")->foto.isEmpty(), c.nome);
    }
    // The message of a folder that may not be written.
    QCOMPARE(textoFalhaFoto({75, "Permissão negada"}), QString("Você não direitos de gravação na pasta de fotos."));
    // 75 has a wording of its own, without number or detail; 57 gets the general form with both.
    QCOMPARE(textoFalhaFoto({57, "Disco cheio"}), QString("Ocorreu uma falha (57):\r\rDisco cheio"));
}

// Database and folder must change together or not at all. A rollback restores only the row, so the
// save has to undo its own file changes too.
void TstAluno::falhaNoMeioNaoDeixaNadaPelaMetade()
{
    // A new member whose row is written and whose picture is copied, and then the
    // photo name cannot be stored: nothing is left, neither the row nor the file.
    {
        TestContext t;
        const QString pasta = pastaDeFotos(t);
        Gravacao g;
        g.fotoEscolhida = arquivo(t, "escolhidas/foto.jpg", "JPG");
        // Lets the insert pass and stops the later update of Foto. The save fails here only
        // because the row goes in first and the photo name is set by a separate update once the
        // picture is copied.
        injeta(t, Falha::AoMudarAFoto);
        Aluno a = novo(t, "000001", "Ana");
        const Gravado r = grava(t.ctx, a, g);
        QCOMPARE(r.resultado.desfecho, Desfecho::Falhou);
        // The database's own text reaches the caller, which GravaDados needs for its question.
        QVERIFY(r.resultado.status.text().contains("falha injetada"));
        QCOMPARE(codigos(t), QStringList());
        QCOMPARE(fotos(pasta), QStringList());
        // The caller's record and CodAluno must also be as before, so that a retry starts from the
        // same state.
        QCOMPARE(a.codigo, QString("000001"));
        QCOMPARE(a.foto, QString());
        QCOMPARE(t.ctx.st.CodAluno, QString());
        QCOMPARE(t.db().transactionDepth(), 0);
    }
    // An alteration: the row keeps its values and the folder its earlier picture.
    {
        TestContext t;
        const QString pasta = pastaDeFotos(t);
        // The chosen .jpg will be copied to this very name, 000001.jpg, although the row names a
        // .gif. The save therefore replaces an existing file before it fails, and has to bring the
        // old content back.
        arquivo(t, "fotos/000001.jpg", "ANTIGA");
        poe(t, "000001", "Ana", "N", "", "000001.gif");
        Gravacao g;
        g.novo = false;
        g.fotoEscolhida = arquivo(t, "escolhidas/foto.jpg", "NOVA");
        injeta(t, Falha::AoMudarAFoto);
        Aluno a = *le(t, "000001");
        a.nome = "Ana Lima";
        QCOMPARE(grava(t.ctx, a, g).resultado.desfecho, Desfecho::Falhou);
        QCOMPARE(le(t, "000001")->nome, QString("Ana"));
        QCOMPARE(le(t, "000001")->foto, QString("000001.gif"));
        // Exactly one file: neither the new picture nor a spare copy of the old one may stay in
        // the folder.
        QCOMPARE(fotos(pasta), QStringList{"000001.jpg"});
        QCOMPARE(conteudo(QDir(pasta).filePath("000001.jpg")), QByteArray("ANTIGA"));
        QCOMPARE(t.db().transactionDepth(), 0);
    }
    // The row cannot be written: the picture is never copied (it follows the row).
    {
        TestContext t;
        const QString pasta = pastaDeFotos(t);
        Gravacao g;
        g.fotoEscolhida = arquivo(t, "escolhidas/foto.jpg", "JPG");
        // Here the failure comes at the first write, before the picture has its turn.
        injeta(t, Falha::AoInserir);
        Aluno a = novo(t, "000001", "Ana");
        QCOMPARE(grava(t.ctx, a, g).resultado.desfecho, Desfecho::Falhou);
        QCOMPARE(codigos(t), QStringList());
        QCOMPARE(fotos(pasta), QStringList());
    }
}

void TstAluno::gravaDadosPerguntaEDesiste()
{
    TestContext t;
    injeta(t, Falha::AoInserir);
    Aluno a = novo(t, "000001", "Ana");
    // Kept to compare the whole record after the save is given up.
    const Aluno antes = a;
    // Answers are queued before the call, because the question is asked while GravaDados runs.
    t.msgs->answer(Resp::No);
    QVERIFY(!GravaDados(t.ctx, a, {}));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r"));
    QVERIFY(t.msgs->lastText().contains("falha injetada"));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    // Giving up must leave the record as typed, so the user can go on editing it.
    QVERIFY(a == antes);
    QCOMPARE(t.ctx.st.CodAluno, QString());
    QCOMPARE(codigos(t), QStringList());

    // Yes tries again, once per answer.
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::No);
    QVERIFY(!GravaDados(t.ctx, a, {}));
    QCOMPARE(t.msgs->shown.size(), 3);
}

// A search line has fixed columns: the name cut or padded to 40, " | " and a code of six, 40 + 3 +
// 6 = 49. The key is then cut out by position. Numeric codes are padded with zeros on the left, as
// 12 to 000012; "AB" gets spaces on the right, and a longer code loses its end.
void TstAluno::linhaECorteDaPesquisa()
{
    struct Caso {
        QString nome, codigo, linha, chave;
    };
    const QString b40(40, u' ');
    const Caso casos[] = {
        {"Ana", "000001", "Ana" + QString(37, u' ') + " | 000001", "000001"},
        {"Maria Aparecida Dos Santos Figueiredo Nogueira", "000123",
         "Maria Aparecida Dos Santos Figueiredo No | 000123", "000123"},
        {"", "000007", b40 + " | 000007", "000007"},
        {"José", "12", "José" + QString(36, u' ') + " | 000012", "000012"},
        {"Bia", "AB", "Bia" + QString(37, u' ') + " | AB    ", "AB    "},
        {"Caio", "1234567", "Caio" + QString(36, u' ') + " | 123456", "123456"},
    };
    for (const Caso &c : casos) {
        const QString l = linhaPesquisa(c.nome, c.codigo);
        QCOMPARE(l, c.linha);
        // The fixed length is what lets chavePesquisa find the code without looking for the
        // separator, which a name could contain.
        QCOMPARE(l.size(), 49);
        QCOMPARE(chavePesquisa(l), c.chave);
    }
    // Typed text in the edit line: what stands at 44..49, nothing for a short text.
    QCOMPARE(chavePesquisa("Ana"), QString());
    // Positions count from 1: 43 filler characters put "0001" at 44 to 47, and the shorter tail is
    // returned without padding.
    QCOMPARE(chavePesquisa(QString(43, u'x') + "0001"), QString("0001"));

    TestContext t;
    // Stored out of order and with mixed case and an accent. Sorting by raw character values would
    // give ANA, bruno, Álvaro, so the expected list needs an order that ignores both.
    poe(t, "000002", "bruno");
    poe(t, "000001", "Álvaro");
    poe(t, "000003", "ANA");
    auto r = membrosPorNome(t.ctx);
    QVERIFY(r.ok());
    QStringList nomes;
    for (const Row &row : std::as_const(r.value))
        nomes << row.text("Nome");
    QCOMPARE(nomes, (QStringList{"Álvaro", "ANA", "bruno"}));
}

void TstAluno::leituraEDescricoes()
{
    TestContext t;
    poe(t, "000001", "Ana");
    // Written by direct SQL so that the category is stored as a bare "7", without the padding.
    QVERIFY(t.db().exec("UPDATE Aluno SET Cpf = ?, Horario = ?, Categoria = ?, Classificacao = ? WHERE Codigo = ?",
                        {"123.456.789-09", "000123", "7", "002", "000001"})
                .ok());
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000123"}, {"Nome", "Manhã"}}).ok());
    QVERIFY(t.db().table("Categoria").insert(Row{{"Codigo", "007"}, {"Descricao", "Estudante"}}).ok());
    // The name was stored as "Ana", so the search by name must ignore case.
    QCOMPARE(buscaPorNome(t.ctx, "ANA").value->codigo, QString("000001"));
    QCOMPARE(buscaPorCpf(t.ctx, "123.456.789-09").value->codigo, QString("000001"));
    // poe stores this same blank mask for members without a CPF. Searched as plain text it could
    // match any of them, so a blank box must find nobody.
    QVERIFY(!buscaPorCpf(t.ctx, "___.___.___-__").value);
    // The read works but finds nothing, which is an empty value and not an error.
    QVERIFY(!buscaAluno(t.ctx, "000002").value);
    const Aluno a = *le(t, "000001");
    QCOMPARE(a.horario, QString("000123"));
    QCOMPARE(a.categoria, QString("007")); // stored as 7, shown as 007
    QVERIFY(abreTabelas(t.ctx, tabelasDoCadastro()));
    const Descricoes d = descricoes(t.ctx, a);
    QCOMPARE(d.horario, QString("Manhã"));
    // The description is stored under 007 while the member's row holds 7, so it is found only
    // through the padded code.
    QCOMPARE(d.categoria, QString("Estudante"));
    // The member has classification 002 but no such row was stored; a code without its row gives
    // an empty description.
    QCOMPARE(d.classificacao, QString());
}

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that the Q_OBJECT members would not link.
QTEST_MAIN(TstAluno)
#include "tst_aluno.moc"
