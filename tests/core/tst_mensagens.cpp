#include "support/TestContext.h"
#include "core/Consultas.h"
#include "core/Mensagens.h"
#include <QTest>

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
};

void TstMensagens::trataErroKnownNumbers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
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
    t.msgs->answer(Resp::Ok);
    QVERIFY(TrataErro(t.ctx, code));
    QCOMPARE(t.msgs->lastText(), text);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(t.msgs->shown.last().title, QString("Academia"));
    QCOMPARE(t.ctx.st.MsgBotoes, 48);
    QCOMPARE(t.ctx.st.MsgResposta, 1);
    QCOMPARE(t.msgs->beeps, 1);
}

void TstMensagens::trataErroUnknownNumberShowsNothing()
{
    TestContext t;
    QVERIFY(!TrataErro(t.ctx, DbCode::FileNotFound));
    QCOMPARE(t.ctx.st.MsgTexto, QString());
    QCOMPARE(t.ctx.st.MsgBotoes, 48);
    QVERIFY(t.msgs->shown.isEmpty());
    // mostraErro never lets an unknown failure pass in silence.
    t.msgs->answer(Resp::Ok);
    mostraErro(t.ctx, DbStatus::error(3146, "disk I/O error"));
    QVERIFY(t.msgs->lastText().contains("disk I/O error"));
    QCOMPARE(t.msgs->lastStyle(), 16);
}

void TstMensagens::perguntaTentarNovamente()
{
    TestContext t;
    t.msgs->answer(Resp::Ok);
    QVERIFY(PerguntaTentarNovamente(t.ctx, "tabela bloqueada"));
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.\r\r"
                                         "tabela bloqueada\r\rDeseja tentar novamente?"));
    QCOMPARE(t.msgs->lastStyle(), 49);
    QCOMPARE(t.msgs->beeps, 0);
    t.msgs->answer(Resp::Cancel);
    QVERIFY(!PerguntaTentarNovamente(t.ctx, "x"));
}

void TstMensagens::checaPermissao()
{
    TestContext t;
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
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000002"}, {"Nome", Value::null()}}).ok());
    QCOMPARE(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value("000001"), Value("?")).plainText(), QString("Joana D'Arc"));
    QCOMPARE(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value("999999"), Value("?")).plainText(), QString("?"));
    QVERIFY(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value("000002"), Value("?")).isNull());
    QVERIFY(BuscaCampo(t.ctx, "Nome", "Aluno", "Nome", Value("Joana D'Arc"), Value::null()).isText()); // quotes are data
    QVERIFY(BuscaCampo(t.ctx, "Nome", "Aluno", "Codigo", Value::null(), Value("?")).isEmpty());
}

void TstMensagens::buscaRetornoAndCondicao()
{
    TestContext t;
    for (const char *c : {"000001", "000002", "000003"})
        QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", c}, {"Nome", "N"}}).ok());
    QCOMPARE(BuscaRetorno(t.ctx, "SELECT count(Codigo) AS Retorno FROM Aluno WHERE Nome = ?", {Value("N")}).toInt(), 3);
    QVERIFY(BuscaRetorno(t.ctx, "SELECT Codigo AS Retorno FROM Aluno WHERE Nome = ?", {Value("X")}).isNull());
    QVERIFY(BuscaRetorno(t.ctx, "SELECT Codigo AS Outro FROM Aluno").isNull());
    QCOMPARE(BuscaCampoCondicao(t.ctx, "Codigo", "Aluno", "Codigo > ? ORDER BY Codigo", {Value("000001")}).plainText(),
             QString("000002"));
}

void TstMensagens::lookupErrorIsReportedNotTakenAsNotFound()
{
    TestContext t;
    t.msgs->answer(Resp::Ok);
    Value v = BuscaCampo(t.ctx, "Nome", "TabelaInexistente", "Codigo", Value("1"), Value("?"));
    QVERIFY(v.isEmpty());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este banco de dados está desatualizado para esta versão do programa."));
}

QTEST_GUILESS_MAIN(TstMensagens)
#include "tst_mensagens.moc"
