/*
 * Tests the message functions and the single-value lookups without opening a window. Calls go
 * through a TestContext, whose recorder keeps the text, style, title and beeps of each box; the
 * reply is queued with answer before the call that shows the box. The lookup tests separate a
 * missing row, a null field and a failed query, which callers must not confuse. The last test
 * sends the same failures through several message functions to check that a reason is shown even
 * when the database gave none.
 */
#include "support/TestContext.h"
#include "core/Consultas.h"
#include "core/Mensagens.h"
#include "core/TableGateway.h"
#include <QTest>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

class TstMensagens : public QObject {
    Q_OBJECT
private slots:
    void trataErroKnownNumbers_data();
    void trataErroKnownNumbers();
    void trataErroUnknownNumberShowsNothing();
    void perguntaTentarNovamente();
    void checaPermissao();
    void buscaCampo();
    void buscaRetornoAndCondicao();
    void lookupErrorIsReportedNotTakenAsNotFound();
    void nenhumMotivoVazio_data();
    void nenhumMotivoVazio();
};

void TstMensagens::trataErroKnownNumbers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes 3022 and 3218 share this text; the other four have their own.
    const QString op = "Atenção!!! Não foi possivel executar esta operação. Verifique!!!";
    QTest::newRow("3022") << 3022 << op;
    QTest::newRow("3218") << 3218 << op;
    QTest::newRow("3078") << 3078 << "Atenção!!! Este banco de dados está desatualizado para esta versão do programa.";
    QTest::newRow("3167") << 3167 << "Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!";
    QTest::newRow("3260") << 3260 << "Atenção!!! Este registro está bloqueado por outro usuário, tente executar esta operação novamente.";
    QTest::newRow("3262") << 3262 << "Atenção!!! Outro usuário está com esta tabela aberta, tente entrar novamente.";
}

void TstMensagens::trataErroKnownNumbers()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia";
    // Without a queued reply the box would have no answer to store in MsgResposta, which is
    // checked below.
    t.msgs->answer(Resp::Ok);
    QVERIFY(TrataErro(t.ctx, code));
    QCOMPARE(t.msgs->lastText(), text);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(t.msgs->shown.last().title, QString("Academia"));
    // The style and the reply are also left in the shared state, where code that runs after the
    // box can read them.
    QCOMPARE(t.ctx.st.MsgBotoes, 48);
    QCOMPARE(t.ctx.st.MsgResposta, 1);
    QCOMPARE(t.msgs->beeps, 1);
}

void TstMensagens::trataErroUnknownNumberShowsNothing()
{
    TestContext t;
    QVERIFY(!TrataErro(t.ctx, DbCode::FileNotFound));
    QCOMPARE(t.ctx.st.MsgTexto, QString());
    // For a number it does not know, TrataErro returns false and leaves the text empty, but the
    // style has already been set. A style of 48 therefore does not prove that a box was shown.
    QCOMPARE(t.ctx.st.MsgBotoes, 48);
    QVERIFY(t.msgs->shown.isEmpty());
    // mostraErro never lets an unknown failure pass in silence.
    t.msgs->answer(Resp::Ok);
    // 3146 is not among the numbers in the table above, so mostraErro falls back to the raw
    // database text, with style 16 instead of 48.
    mostraErro(t.ctx, DbStatus::error(3146, "disk I/O error"));
    QVERIFY(t.msgs->lastText().contains("disk I/O error"));
    QCOMPARE(t.msgs->lastStyle(), 16);
}

void TstMensagens::perguntaTentarNovamente()
{
    TestContext t;
    t.msgs->answer(Resp::Ok);
    // The result is the user's choice: Ok means try again and Cancel means give up.
    QVERIFY(PerguntaTentarNovamente(t.ctx, "tabela bloqueada"));
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.\r\r"
                                         "tabela bloqueada\r\rDeseja tentar novamente?"));
    QCOMPARE(t.msgs->lastStyle(), 49);
    // Unlike TrataErro, this question does not beep.
    QCOMPARE(t.msgs->beeps, 0);
    t.msgs->answer(Resp::Cancel);
    QVERIFY(!PerguntaTentarNovamente(t.ctx, "x"));
}

void TstMensagens::checaPermissao()
{
    TestContext t;
    // A new context starts with permission to store, so this passes with no box and no reply
    // queued.
    QVERIFY(ChecaPermissao(t.ctx, t.ctx.st.PermiteGravar));
    QVERIFY(ChecaPermissao(t.ctx, "S"));
    QVERIFY(t.msgs->shown.isEmpty());
    t.msgs->answer(Resp::Ok);
    QVERIFY(!ChecaPermissao(t.ctx, "N"));
    QCOMPARE(t.msgs->lastText(), QString("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."));
    QCOMPARE(t.msgs->lastStyle(), 64);
}

void TstMensagens::buscaCampo()
{
    TestContext t;
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000001"}, {"Nome", "Joana D'Arc"}}).ok());
    // This row exists but its name is null, which the lookups below must tell apart from a row
    // that is missing.
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000002"}, {"Nome", Value::null()}}).ok());
    QCOMPARE(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value("000001"), Value("?")).plainText(), QString("Joana D'Arc"));
    // No row has this code, so the caller's default comes back.
    QCOMPARE(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value("999999"), Value("?")).plainText(), QString("?"));
    // The row was found, so its null is returned as it is; the default covers only a missing row.
    QVERIFY(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value("000002"), Value("?")).isNull());
    QVERIFY(BuscaCampo(t.ctx, "Nome", "Aluno", "Nome", Value("Joana D'Arc"), Value::null()).isText()); // quotes are data
    // A null key gives an empty value, not the "?" default.
    QVERIFY(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value::null(), Value("?")).isEmpty());
}

void TstMensagens::buscaRetornoAndCondicao()
{
    TestContext t;
    for (const char *c : {"000001", "000002", "000003"})
        QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", c}, {"Nome", "N"}}).ok());
    QCOMPARE(BuscaRetorno(t.ctx, "SELECT count(Codigo) AS Retorno FROM Aluno WHERE Nome = ?", {Value("N")}).toInt(), 3);
    QVERIFY(BuscaRetorno(t.ctx, "SELECT Codigo AS Retorno FROM Aluno WHERE Nome = ?", {Value("X")}).isNull());
    // The result is read from the column named Retorno. This query finds three rows but names its
    // column Outro, so the answer is null.
    QVERIFY(BuscaRetorno(t.ctx, "SELECT Codigo AS Outro FROM Aluno").isNull());
    // The condition may carry its own ORDER BY. Codes above 000001 are 000002 and 000003, and the
    // first in that order is returned.
    QCOMPARE(BuscaCampoCondicao(t.ctx, "Codigo", "Aluno", "Codigo > ? ORDER BY Codigo", {Value("000001")}).plainText(),
             QString("000002"));
}

void TstMensagens::lookupErrorIsReportedNotTakenAsNotFound()
{
    TestContext t;
    t.msgs->answer(Resp::Ok);
    Value v = BuscaCampo(t.ctx, "Nome", "TabelaInexistente", "Codigo", Value("1"), Value("?"));
    // Returning "?" here would make a failed query look like a missing row. The caller gets an
    // empty value and the user sees one box.
    QVERIFY(v.isEmpty());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este banco de dados está desatualizado para esta versão do programa."));
}

// Every message composed with the reason of a failure: a failure that came without
// a text (what a connection the server ended gives) still shows a reason, and that
// reason says the database gave none; a failure with a text shows that text.
using Mostra = std::function<void(AppContext &, const DbStatus &)>;
// Lets Qt Test carry the function object in a data column. It has to come before the first use of
// Mostra as a column type, and outside any namespace.
Q_DECLARE_METATYPE(Mostra)

void TstMensagens::nenhumMotivoVazio_data()
{
    QTest::addColumn<Mostra>("mostra");
    QTest::addColumn<int>("respostas"); // the boxes it shows
    // Each text stops exactly where the reason must begin, so the line breaks and the opening
    // quote in the rows below are part of the check.
    QTest::addColumn<QString>("inicio"); // what the first box begins with
    QTest::newRow("database error") << Mostra([](AppContext &c, const DbStatus &st) { mostraErro(c, st); }) << 1
                                    << "Atenção!!! Ocorreu um erro no banco de dados:\r";
    QTest::newRow("read failure") << Mostra([](AppContext &c, const DbStatus &st) { mostraFalhaLeitura(c, st); }) << 1
                                  << "Atenção!!! Não foi possível ler os dados do banco de dados:\r";
    QTest::newRow("store again") << Mostra([](AppContext &c, const DbStatus &st) { tentaGravarDeNovo(c, st); }) << 1
                                 << "Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'";
    QTest::newRow("save again") << Mostra([](AppContext &c, const DbStatus &st) { tentaSalvarDeNovo(c, st); }) << 1
                                << "Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r";
    QTest::newRow("open again") << Mostra([](AppContext &c, const DbStatus &st) { PerguntaTentarNovamente(c, st.text()); })
                                << 1 << "Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.\r\r";
    QTest::newRow("tables that do not open")
        << Mostra([](AppContext &c, const DbStatus &st) {
               // Makes reads of Aluno fail with the given status, while nullopt lets other queries
               // through. The lambda keeps its own copy of the status, so it does not depend on
               // the caller's object.
               c.database().setFalhaDeLeitura([st](const QString &sql) -> std::optional<DbError> {
                   if (sql.contains(QLatin1String("FROM Aluno")))
                       return *st.err();
                   return std::nullopt;
               });
               // One reply and one box are expected, so answering No must end the attempts.
               abreTabelas(c, {QStringLiteral("Aluno")}, 2);
               // Removes the failure so that later reads on this context work again.
               c.database().setFalhaDeLeitura({});
           })
        << 1 << "Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.\r\r";
}

void TstMensagens::nenhumMotivoVazio()
{
    QFETCH(Mostra, mostra);
    QFETCH(int, respostas);
    QFETCH(QString, inicio);
    // An empty text, one of blanks only, and a real reason. The first two must both produce the
    // fallback sentence.
    for (const QString &texto : {QString(), QStringLiteral("   "), QStringLiteral("server closed the connection")}) {
        // A new context per text starts the box count at zero, so the size check below covers this
        // call alone.
        TestContext t;
        for (int i = 0; i < respostas; ++i)
            t.msgs->answer(Resp::No);
        mostra(t.ctx, DbStatus::error(DbCode::Other, texto));
        QCOMPARE(t.msgs->shown.size(), respostas);
        const QString shown = t.msgs->shown.first().text;
        QVERIFY2(shown.startsWith(inicio), qPrintable(shown));
        const QString motivo = texto.trimmed().isEmpty()
            ? QStringLiteral("O banco de dados não concluiu a operação e não informou o motivo.")
            : texto;
        // Cutting off the introduction, for example everything up to the opening quote in "store
        // again", must leave the reason at the very start.
        QVERIFY2(shown.mid(inicio.size()).startsWith(motivo), qPrintable(shown));
        // Two quotes in a row would mean that an empty reason had been put between them.
        QVERIFY2(!shown.contains(QLatin1String("''")), qPrintable(shown));
    }
}

// No widgets are used, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstMensagens)
#include "tst_mensagens.moc"
