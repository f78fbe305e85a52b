// The fee rules: the code of a new fee, the due-day rule, the month box, the
// generation and deletion of a month's fees and the settlement and reversal of one
// fee, each one transaction with the overdue blocking.
#include "tst_mensalsuporte.h"
#include "core/Inicializacao.h"
#include "gym/mensalidades/MensalidadeRegras.h"

using namespace kelmo;
using namespace kelmo::mensalidades;
using namespace kelmo::test;
using namespace kelmo::test::mensal;

namespace {

// The first five warnings are compared as prefixes. The shown message goes on with a blank line,
// the text of the failure and the question whether to try again.
const QString kGravacao = "Atenção!!! Ocorreu um problema na gravação de uma mensalidade.";
const QString kGeracao = "Atenção!!! Ocorreu um problema na geração das mensalidades.";
const QString kExclusao = "Atenção!!! Ocorreu um problema no extorno das mensalidades.";
const QString kBaixa = "Atenção!!! Ocorreu um problema na baixa desta mensalidade.";
const QString kExtorno = "Atenção!!! Ocorreu um problema no extorno do pagamento desta mensalidade.";
// Compared whole and answered with Ok: a fee that is gone leaves nothing to try again.
const QString kApagada = "Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!";

// A null QVariant becomes no value, while a stored 0 stays 0. The difference matters for the next
// fee, where an empty due day means day 1 and 0 means the last day of the month.
std::optional<qint64> dia(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// The members the generation tests work on (today is 05/03/2024).
void membros(TestContext &t)
{
    // Each member stands for one case: due day 31, no due day, blocked, no fee value, due day 0. A
    // plain generation therefore gives fees to 000001, 000002 and 000005, and ticking the blocked
    // members adds 000003. Changing a member here shifts the counts and codes expected in the
    // generation tests.
    membro(t, {"000001", reais(10000), 31});
    membro(t, {"000002", reais(5050), std::nullopt});
    membro(t, {"000003", reais(7000), 10, "B", "A"});
    membro(t, {"000004", std::nullopt, 5});
    membro(t, {"000005", reais(8000), 0});
}

// Authoriser 001 must be stored first in a test that expects the settlement to succeed, as the
// operation looks it up again and refuses an unknown one. With proxima left true the next month's
// fee is asked for, but it is still created only if the member has a fee value and no fee in a
// later month.
Operacao baixa(const QString &codigo, bool proxima = true)
{
    return {.codigo = codigo, .modo = Modo::Baixa, .pagamento = QDate(2024, 3, 5), .responsavel = "001",
            .proxima = proxima};
}

// A reversal needs only the code and the mode; it writes Null to the payment date, the authoriser
// and the user.
Operacao extorno(const QString &codigo)
{
    return {.codigo = codigo, .modo = Modo::Extorno};
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first to
// fill the rows of the slot it is named after. The slots that touch the database build a
// TestContext of their own, so no test relies on rows another one stored.
class TstMensalRegras : public QObject {
    Q_OBJECT
private slots:
    void diaDeVencimento_data();
    void diaDeVencimento();
    void caixaDoMes_data();
    void caixaDoMes();
    void passoDoMes_data();
    void passoDoMes();

    void codigoNovo();
    void duplicadoTentaDeNovoDentroDaTransacao_data();
    void duplicadoTentaDeNovoDentroDaTransacao();

    void checaAluno();
    void geraOMes();
    void geraOMesDuasVezes();
    void geracaoSemNenhumaMensalidade();
    void falhaNaGeracaoNaoDeixaNada();
    void perguntaDepoisDoRollbackESimGeraTudoDeNovo();

    void excluiOMes();
    void exclusaoTudoOuNada();
    void exclusaoComLinhaPresa();

    void mostraMensalidade();
    void posterioresComparamDatasInteiras_data();
    void posterioresComparamDatasInteiras();
    void baixaComProxima_data();
    void baixaComProxima();
    void baixaDesbloqueiaNaMesmaTransacao();
    void falhaNaProximaDesfazABaixa();
    void falhaNoBloqueioDesfazABaixa();
    void extornoBloqueiaDeNovo();
    void mensalidadeSumiuOuMudou();
    void proximaContadaDeNovo();
    void simRefazAOperacaoInteira();
    void completaAutorizador_();
};

// ---------------------------------------------------------------- due day and month box

void TstMensalRegras::diaDeVencimento_data()
{
    QTest::addColumn<bool>("proxima"); // the next month's fee (else: the generation)
    QTest::addColumn<QDate>("base");   // generation: the month; next fee: the settled fee's due date
    QTest::addColumn<QVariant>("dia");
    QTest::addColumn<QDate>("esperado");
    // The day is cut to the length of the month: 31 in April gives the 30th, and February gives 28
    // in 2023 but 29 in the leap year 2024. The generation reads only year and month from the base
    // date, so the 1 in it has no effect.
    QTest::newRow("31 in April") << false << QDate(2024, 4, 1) << QVariant(31) << QDate(2024, 4, 30);
    QTest::newRow("31 in February 2023") << false << QDate(2023, 2, 1) << QVariant(31) << QDate(2023, 2, 28);
    QTest::newRow("31 in February 2024") << false << QDate(2024, 2, 1) << QVariant(31) << QDate(2024, 2, 29);
    QTest::newRow("10") << false << QDate(2024, 7, 1) << QVariant(10) << QDate(2024, 7, 10);
    // In a generation an empty day, 0 and a negative day all mean the last day of the month.
    QTest::newRow("empty: last day") << false << QDate(2024, 6, 1) << QVariant() << QDate(2024, 6, 30);
    QTest::newRow("0: last day") << false << QDate(2024, 5, 1) << QVariant(0) << QDate(2024, 5, 31);
    QTest::newRow("negative: last day") << false << QDate(2024, 5, 1) << QVariant(-3) << QDate(2024, 5, 31);
    // The next fee falls in the month after the settled fee's due date and takes its day from the
    // member. After 31/01/2024 with day 31 that is February, cut to the 29th.
    QTest::newRow("next: 31 after January") << true << QDate(2024, 1, 31) << QVariant(31) << QDate(2024, 2, 29);
    QTest::newRow("next: 31 after January 2023") << true << QDate(2023, 1, 31) << QVariant(31) << QDate(2023, 2, 28);
    // The step from December has to carry into the year: 10/12/2024 gives 10/01/2025.
    QTest::newRow("next: December") << true << QDate(2024, 12, 10) << QVariant(10) << QDate(2025, 1, 10);
    // Here the two rules part: with no due day the next fee falls on the 1st, while the generation
    // would take the last day of the month.
    QTest::newRow("next: empty is day 1") << true << QDate(2024, 3, 20) << QVariant() << QDate(2024, 4, 1);
    QTest::newRow("next: 0 is the last day") << true << QDate(2024, 3, 20) << QVariant(0) << QDate(2024, 4, 30);
}

void TstMensalRegras::diaDeVencimento()
{
    QFETCH(bool, proxima);
    QFETCH(QDate, base);
    QFETCH(QVariant, dia);
    QFETCH(QDate, esperado);
    // The leading :: is needed because the fetched variable dia hides the conversion function of
    // the same name.
    const QDate d = proxima ? vencimentoDoProximo(base, ::dia(dia)) : vencimentoDaGeracao(base.year(), base.month(), ::dia(dia));
    QCOMPARE(d, esperado);
}

void TstMensalRegras::caixaDoMes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<int>("recusa");
    using R = SaidaMes::Recusa;
    QTest::newRow("whole") << "05/2024" << "05/2024" << int(R::Nenhuma);
    // A two-digit year is completed with its century: 24 becomes 2024 and 95 becomes 1995.
    QTest::newRow("two-digit year") << "05/24__" << "05/2024" << int(R::Nenhuma);
    QTest::newRow("two-digit year, last century") << "05/95__" << "05/1995" << int(R::Nenhuma);
    // The missing year is taken from the date handed to saiMes, not from the text.
    QTest::newRow("month only: this year") << "05/____" << "05/2024" << int(R::Nenhuma);
    // An untouched mask is no error: it stays as it is and carries no message, so the box may be
    // left empty.
    QTest::newRow("empty stays") << "__/____" << "__/____" << int(R::Nenhuma);
    QTest::newRow("month 13") << "13/2024" << "__/____" << int(R::Mes);
    QTest::newRow("month 00") << "00/2024" << "__/____" << int(R::Mes);
    // A half-typed month is refused and the box emptied; 5_ is not read as 05.
    QTest::newRow("half a month") << "5_/2024" << "__/____" << int(R::Mes);
    // An incomplete year is reported as a wrong month format, not as a year out of range. The
    // refusal Ano is for whole years outside 1900 to 2100, both ends of which are accepted below.
    QTest::newRow("three-digit year") << "05/202_" << "__/____" << int(R::Mes);
    QTest::newRow("1899") << "05/1899" << "__/____" << int(R::Ano);
    QTest::newRow("2101") << "05/2101" << "__/____" << int(R::Ano);
    QTest::newRow("1900") << "01/1900" << "01/1900" << int(R::Nenhuma);
    QTest::newRow("2100") << "12/2100" << "12/2100" << int(R::Nenhuma);
}

void TstMensalRegras::caixaDoMes()
{
    QFETCH(QString, texto);
    QFETCH(QString, depois);
    QFETCH(int, recusa);
    // A fixed date keeps the month-only row at 2024 whatever the clock of the machine says.
    const SaidaMes s = saiMes(texto, QDate(2024, 3, 5));
    QCOMPARE(s.texto, depois);
    QCOMPARE(int(s.recusa), recusa);
    // A message must be present exactly when the month is refused, so a caller can show it without
    // looking at the reason.
    QCOMPARE(s.mensagem.isEmpty(), recusa == int(SaidaMes::Recusa::Nenhuma));
    if (recusa == int(SaidaMes::Recusa::Mes))
        QCOMPARE(s.mensagem, QString("Mês inválido. Digite o mês no formato 'mm/aaaa'."));
}

void TstMensalRegras::passoDoMes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("passo");
    QTest::addColumn<bool>("ano");
    QTest::addColumn<QString>("depois");
    // The step is 1 or -1 and the flag chooses years instead of months. A month step carries over
    // the turn of the year: 12/2024 plus one is 01/2025.
    QTest::newRow("PageUp in December") << "12/2024" << 1 << false << "01/2025";
    QTest::newRow("PageDown in January") << "01/2024" << -1 << false << "12/2023";
    QTest::newRow("Ctrl+PageUp") << "05/2024" << 1 << true << "05/2025";
    QTest::newRow("Ctrl+PageDown") << "05/2024" << -1 << true << "05/2023";
    // The months from 01/1900 to 12/2100 form a ring: one step past the end lands on the
    // beginning, and the other way round.
    QTest::newRow("past 2100") << "12/2100" << 1 << false << "01/1900";
    QTest::newRow("before 1900") << "01/1900" << -1 << false << "12/2100";
    // A year step wraps round too but keeps the month: 03/1900 minus one year is 03/2100, not
    // 12/2100.
    QTest::newRow("Ctrl before 1900") << "03/1900" << -1 << true << "03/2100";
    QTest::newRow("Ctrl past 2100") << "03/2100" << 1 << true << "03/1900";
    // From a text that is no valid month there is no step. The empty string in this column means
    // that no value is returned.
    QTest::newRow("not a month") << "13/2024" << 1 << false << "";
    QTest::newRow("empty") << "__/____" << -1 << false << "";
}

void TstMensalRegras::passoDoMes()
{
    QFETCH(QString, texto);
    QFETCH(int, passo);
    QFETCH(bool, ano);
    QFETCH(QString, depois);
    QCOMPARE(passoMes(texto, passo, ano).value_or(QString()), depois);
}

// ---------------------------------------------------------------- code

void TstMensalRegras::codigoNovo()
{
    TestContext t;
    // The first fee of an empty table is 000001.
    QCOMPARE(NovoCodigoMensalidade(t.ctx).value, qint64(1));
    // The higher code is stored first, so the proposal must come from the greatest code and not
    // from the latest row or the number of rows: 120 gives 121, where counting the two rows would
    // give 3.
    mensalidade(t, "000120", "000001", QDate(2024, 3, 10));
    mensalidade(t, "000007", "000001", QDate(2024, 4, 10));
    QCOMPARE(NovoCodigoMensalidade(t.ctx).value, qint64(121));
    QString c;
    // The code is chosen during the save and handed back through the last argument, which is how
    // the caller learns it.
    QVERIFY(gravaMensalidade(t.ctx, "000001", QDate(2024, 5, 10), reais(100), c).feito());
    QCOMPARE(c, QString("000121"));
    // The code of a deleted highest fee is given out again.
    QVERIFY(t.db().exec("DELETE FROM Mensalidade WHERE Codigo = ?", {"000121"}).ok());
    // Nothing remembers codes already given out; the proposal depends only on the rows stored now,
    // so with 000121 deleted the greatest is 000120 again.
    QCOMPARE(NovoCodigoMensalidade(t.ctx).value, qint64(121));
    // A greatest code that is not a number gives 1.
    mensalidade(t, "XYZ", "000001", QDate(2024, 5, 10));
    // Codes are compared as text, where XYZ comes after the digits and so hides 000120 from the
    // search for the greatest.
    QCOMPARE(NovoCodigoMensalidade(t.ctx).value, qint64(1));
    // A failed read is a failure, never code 1.
    QVERIFY(t.db().exec("ALTER TABLE Mensalidade RENAME TO MensalidadeFora").ok());
    // Renaming the table makes the read itself fail. If that counted as an empty table, a new fee
    // would be proposed under code 1 although fees exist.
    QVERIFY(!NovoCodigoMensalidade(t.ctx).ok());
}

// A code another workstation took meanwhile is tried again with the next free code
// within the caller's transaction, which goes on (on PostgreSQL a failed statement
// would end it): a single fee's insert fails on the unique code inside a savepoint of
// its own; a generation's insert passes over the stored code.
void TstMensalRegras::duplicadoTentaDeNovoDentroDaTransacao_data()
{
    QTest::addColumn<bool>("daGeracao");
    QTest::newRow("one fee") << false;
    QTest::newRow("generation") << true;
}

void TstMensalRegras::duplicadoTentaDeNovoDentroDaTransacao()
{
    QFETCH(bool, daGeracao);
    // Both functions take the same arguments and must give the same result here, so one body tests
    // the two ways of getting past a taken code.
    const auto grava = daGeracao ? gravaMensalidadeDaGeracao : gravaMensalidade;
    TestContext t;
    mensalidade(t, "000001", "000009", QDate(2024, 1, 10));
    mensalidade(t, "000002", "000009", QDate(2024, 2, 10));
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        // Stored inside the open transaction, this row must be seen when the next code is sought.
        // The save starts with 000002, finds it taken, and moves on to 000004 because 000003 is
        // now the greatest.
        mensalidade(t, "000003", "000009", QDate(2024, 3, 10));
        QString c = "000002"; // taken
        const Resultado r = grava(t.ctx, "000001", QDate(2024, 3, 10), reais(9990), c);
        QVERIFY2(r.feito(), qPrintable(r.status.text()));
        // The argument comes in with the proposed code and goes out with the one really stored; a
        // caller must read it again after the save.
        QCOMPARE(c, QString("000004"));
        // The commit shows that the refused code did not spoil the caller's transaction; 000003
        // and 000004 are stored together.
        QVERIFY(tx.commit().ok());
    }
    QCOMPARE(gravadas(t), QStringList({"000001 000009 10/01/2024 100,00 A", "000002 000009 10/02/2024 100,00 A",
                                           "000003 000009 10/03/2024 100,00 A", "000004 000001 10/03/2024 99,90 A"}));
    // A new fee: Pagamento Null, Responsavel and Usuario empty texts, not Null.
    auto r = t.db().selectOne("SELECT COUNT(*) AS n FROM Mensalidade WHERE Codigo = '000004' AND Pagamento IS NULL "
                              "AND Responsavel = '' AND Usuario = ''",
                              {}, {{"n", ColType::Long}});
    QCOMPARE(r.value->integer("n"), qint64(1));
    // The next free code is the one refused (the greatest code is no number, so the
    // proposal is 000001 again): the save fails on the duplicate and stores nothing.
    mensalidade(t, "XYZ", "000009", QDate(2024, 4, 10));
    QString c;
    const Resultado tomado = grava(t.ctx, "000001", QDate(2024, 5, 10), reais(100), c);
    QVERIFY(!tomado.feito());
    QCOMPARE(tomado.status.code(), DbCode::DuplicateKey);
    QCOMPARE(c, QString("000001"));
    // The four fees from before and XYZ: the refused fee added no row.
    QCOMPARE(gravadas(t).size(), 5);
}

// ---------------------------------------------------------------- generation

void TstMensalRegras::checaAluno()
{
    TestContext t;
    membros(t);
    // No refusal text means that the member may be given a fee. Otherwise the text names the
    // reason: not found, not in normal status, or no fee value.
    QCOMPARE(ChecaAluno(t.ctx, "000001").recusa, std::nullopt);
    QCOMPARE(ChecaAluno(t.ctx, "000009").recusa, QString("Atenção!!! Não foi possível encontrar o aluno."));
    QCOMPARE(ChecaAluno(t.ctx, "000003").recusa, QString("Atenção!!! Este aluno não está com situação normal."));
    QCOMPARE(ChecaAluno(t.ctx, "000004").recusa,
             QString("Atenção!!! Não foi definido o valor da mensalidade para este aluno."));
}

void TstMensalRegras::geraOMes()
{
    TestContext t;
    membros(t);
    // Every member in normal status with a fee value, due on the member's day.
    Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(g.resultado.feito());
    // Of the five members 000003 is left out as blocked and 000004 for want of a fee value.
    QCOMPARE(g.quantas, 3);
    // Due days 31, empty and 0 all end on 30/04, and the amounts come from the members: 5050 cents
    // are stored as 50,50.
    QCOMPARE(gravadas(t), QStringList({"000001 000001 30/04/2024 100,00 A", "000002 000002 30/04/2024 50,50 A",
                                           "000003 000005 30/04/2024 80,00 A"}));
    // Also the blocked members; for one member only.
    QVERIFY(t.db().exec("DELETE FROM Mensalidade").ok());
    g = GeraMensalidades(t.ctx, {.mes = 2, .ano = 2024, .bloqueados = true});
    QCOMPARE(g.quantas, 4);
    // The blocked member keeps the due day 10, while the others fall on the 29th of the leap
    // year's February. The codes start at 000001 again because the table was emptied.
    QCOMPARE(gravadas(t), QStringList({"000001 000001 29/02/2024 100,00 A", "000002 000002 29/02/2024 50,50 A",
                                           "000003 000003 10/02/2024 70,00 A", "000004 000005 29/02/2024 80,00 A"}));
    g = GeraMensalidades(t.ctx, {.mes = 7, .ano = 2024, .aluno = "000002"});
    QCOMPARE(g.quantas, 1);
    // The codes go on from the greatest stored one, here 000004, also when a single member is
    // generated.
    QCOMPARE(g.codigos, QStringList({"000005"}));
    QCOMPARE(gravadas(t).last(), QString("000005 000002 31/07/2024 50,50 A"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstMensalRegras::geraOMesDuasVezes()
{
    TestContext t;
    membros(t);
    mensalidade(t, "000120", "000001", QDate(2024, 3, 31));
    // One generation numbers its fees in a row from the greatest stored code: 120 is followed by
    // 121, 122 and 123.
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024}).codigos, QStringList({"000121", "000122", "000123"}));
    // The same month again gives every member a second fee, with new codes.
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024}).codigos, QStringList({"000124", "000125", "000126"}));
    // One fee from before and two generations of three. The generation does not look for fees the
    // month already has, so it is up to the caller not to start it twice.
    QCOMPARE(gravadas(t).size(), 7);
}

void TstMensalRegras::geracaoSemNenhumaMensalidade()
{
    TestContext t;
    membros(t);
    // A blocked member while blocked members are left out; a member without a value.
    for (const QString &a : {QString("000003"), QString("000004")}) {
        const Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024, .aluno = a});
        // No fee to create is still a success, so a caller has to look at quantas to tell an empty
        // generation from one that stored something.
        QVERIFY(g.resultado.feito());
        QCOMPARE(g.quantas, 0);
    }
    QVERIFY(gravadas(t).isEmpty());
    // Ticked, the blocked member gets the fee; the member without a value still none.
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024, .aluno = "000003", .bloqueados = true}).quantas, 1);
    QCOMPARE(GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024, .aluno = "000004", .bloqueados = true}).quantas, 0);
}

void TstMensalRegras::falhaNaGeracaoNaoDeixaNada()
{
    TestContext t;
    membros(t);
    // A fee from before the generation: the rollback must take back only what the generation
    // itself wrote.
    mensalidade(t, "000001", "000001", QDate(2024, 2, 29));
    // The second member's fee cannot be stored: the first one's goes too.
    injeta(t, "Mensalidade", "INSERT", "NEW.Aluno = '000002'");
    // The function with the small initial reports the failure and asks nothing; GeraMensalidades,
    // used in the next test, adds the question and the repetition.
    Gerado g = geraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(!g.resultado.feito());
    // The step that failed is reported along with the result: a fee that could not be stored gives
    // Gravacao, a failed member query gives Geracao. GeraMensalidades shows a different warning
    // for each.
    QCOMPARE(g.etapa, Etapa::Gravacao);
    QCOMPARE(g.quantas, 0);
    QCOMPARE(gravadas(t), QStringList({"000001 000001 29/02/2024 100,00 A"}));
    // Depth 0 means that the failed generation left no transaction open, which would otherwise
    // swallow the statements that follow.
    QCOMPARE(t.db().transactionDepth(), 0);
    // The member query failing is the generation's own step.
    retiraFalha(t, "Mensalidade");
    QVERIFY(t.db().exec("ALTER TABLE Aluno RENAME TO AlunoFora").ok());
    g = geraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QCOMPARE(g.etapa, Etapa::Geracao);
    QCOMPARE(gravadas(t).size(), 1);
}

void TstMensalRegras::perguntaDepoisDoRollbackESimGeraTudoDeNovo()
{
    TestContext t;
    Vigia *v = vigia(t);
    membros(t);
    injeta(t, "Mensalidade", "INSERT", "NEW.Aluno = '000005'");
    // No: nothing stored, the question asked with no transaction open.
    respostas(t, {Resp::No});
    Gerado g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(!g.resultado.feito());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith(kGravacao + "\r\r"));
    QVERIFY(t.msgs->lastText().contains("falha injetada"));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    // The list gets one entry for each message, the number of transactions open while it was
    // shown. A single 0 therefore proves one question, asked after the rollback, so no lock is
    // held while the user thinks.
    QCOMPARE(v->abertas, QList<int>({0}));
    QVERIFY(gravadas(t).isEmpty());
    // Yes runs the whole generation again: the failure is gone meanwhile.
    t.msgs->clear();
    // The list is emptied so that the next check counts only the questions of the second run.
    v->abertas.clear();
    // The failure is lifted while the question is on the screen, after the first attempt and
    // before the second. Lifted earlier, the first attempt would succeed and nothing would be
    // asked.
    v->aoMostrar = [&] { retiraFalha(t, "Mensalidade"); };
    respostas(t, {Resp::Yes});
    g = GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(g.resultado.feito());
    QCOMPARE(v->abertas, QList<int>({0}));
    // Three fees numbered from 000001: the first attempt left neither rows nor used codes behind.
    QCOMPARE(gravadas(t), QStringList({"000001 000001 30/04/2024 100,00 A", "000002 000002 30/04/2024 50,50 A",
                                           "000003 000005 30/04/2024 80,00 A"}));
    // A failure of the member query asks with the generation's own warning.
    t.msgs->clear();
    QVERIFY(t.db().exec("ALTER TABLE Aluno RENAME TO AlunoFora").ok());
    respostas(t, {Resp::No});
    QVERIFY(!GeraMensalidades(t.ctx, {.mes = 5, .ano = 2024}).resultado.feito());
    QVERIFY(t.msgs->lastText().startsWith(kGeracao + "\r\r"));
}

// ---------------------------------------------------------------- deletion

void TstMensalRegras::excluiOMes()
{
    TestContext t;
    // The first and the last day of May are both stored to check that the month's limits belong to
    // the deletion.
    mensalidade(t, "000001", "000001", QDate(2024, 5, 1));
    mensalidade(t, "000002", "000002", QDate(2024, 5, 31));
    mensalidade(t, "000003", "000003", QDate(2024, 5, 10), true);  // paid: stays
    mensalidade(t, "000004", "000001", QDate(2024, 6, 1));        // June: stays
    mensalidade(t, "000005", "000001", QDate(2023, 5, 10));       // May of another year: stays
    // One member only.
    auto r = excluiMensalidades(t.ctx, {.mes = 5, .ano = 2024, .aluno = "000002"});
    QVERIFY(r.ok());
    QCOMPARE(r.value, 1);
    // Member 000001's unpaid May fee is still among the four, since the deletion was limited to
    // 000002.
    QCOMPARE(gravadas(t).size(), 4);
    QVERIFY(ExcluiMensalidades(t.ctx, {.mes = 5, .ano = 2024}).feito());
    QCOMPARE(gravadas(t), QStringList({"000003 000003 10/05/2024 100,00 B", "000004 000001 01/06/2024 100,00 A",
                                           "000005 000001 10/05/2023 100,00 A"}));
    // A month without unpaid fees is a deletion too.
    QVERIFY(ExcluiMensalidades(t.ctx, {.mes = 5, .ano = 2024}).feito());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstMensalRegras::exclusaoTudoOuNada()
{
    TestContext t;
    Vigia *v = vigia(t);
    mensalidade(t, "000001", "000001", QDate(2024, 5, 1));
    mensalidade(t, "000002", "000002", QDate(2024, 5, 15));
    mensalidade(t, "000003", "000003", QDate(2024, 5, 31));
    // One row cannot be deleted: none is.
    injeta(t, "Mensalidade", "DELETE", "OLD.Codigo = '000002'");
    // The failing row lies between two that could be deleted, so a deletion that kept its partial
    // work would show up as a lower count.
    QVERIFY(!excluiMensalidades(t.ctx, {.mes = 5, .ano = 2024}).ok());
    QCOMPARE(gravadas(t).size(), 3);
    respostas(t, {Resp::No});
    QVERIFY(!ExcluiMensalidades(t.ctx, {.mes = 5, .ano = 2024}).feito());
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith(kExclusao + "\r\r"));
    QCOMPARE(v->abertas, QList<int>({0}));
    QCOMPARE(gravadas(t).size(), 3);
    // Yes tries again in a new transaction.
    v->aoMostrar = [&] { retiraFalha(t, "Mensalidade"); };
    respostas(t, {Resp::Yes});
    // The failure is lifted while the question is shown, so the second attempt deletes all three
    // rows, including those the first had put back.
    QVERIFY(ExcluiMensalidades(t.ctx, {.mes = 5, .ano = 2024}).feito());
    QVERIFY(gravadas(t).isEmpty());
}

// A row another workstation holds: the deletion fails as a whole at once, never
// passing the row over.
void TstMensalRegras::exclusaoComLinhaPresa()
{
    if (!onPostgres())
        QSKIP("On SQLite the deletion's transaction takes the write lock of the whole file first.");
    TestContext t;
    mensalidade(t, "000001", "000001", QDate(2024, 5, 1));
    mensalidade(t, "000002", "000002", QDate(2024, 5, 15));
    // A second connection to the same database plays the other workstation, as a connection does
    // not block itself with its own row locks.
    auto outra = Database::open(t.dbSpec);
    QVERIFY(outra.ok());
    Database &o = *outra.value;
    // The row lock lasts only as long as its transaction, so this one has to stay open until the
    // deletion has been tried.
    QVERIFY(o.begin().ok());
    QVERIFY(o.select("SELECT RegId FROM Mensalidade WHERE Codigo = '000002' FOR UPDATE").ok());
    const auto r = excluiMensalidades(t.ctx, {.mes = 5, .ano = 2024});
    // The deletion must give up at once. The lock is released by this same thread further down, so
    // a deletion that waited for it would hold up the test.
    QCOMPARE(r.status.code(), DbCode::RecordLocked);
    QVERIFY(o.rollback().ok());
    // The fee nobody held is kept as well: one locked row stops the whole month.
    QCOMPARE(gravadas(t).size(), 2);
}

// ---------------------------------------------------------------- settlement

void TstMensalRegras::mostraMensalidade()
{
    TestContext t;
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10});
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10), true);
    mensalidade(t, "000002", "000001", QDate(2024, 3, 10));
    auto e = MostraMensalidade(t.ctx, "000009");
    QVERIFY(e.ok());
    // A missing fee is a result with a mode of its own, not a failed read; ok() stays true.
    QCOMPARE(e.value.modo, Modo::NaoEncontrada);
    e = MostraMensalidade(t.ctx, "000001");
    // The stored state of the fee decides what the dialog offers: a paid one can be reversed, an
    // unpaid one settled.
    QCOMPARE(e.value.modo, Modo::Extorno);
    QCOMPARE(e.value.data, QString("10/02/2024"));
    QCOMPARE(e.value.responsavel, QString("001"));
    QCOMPARE(e.value.nome, QString("Maria Souza"));
    // The next fee belongs to a settlement, so it is not offered for a reversal.
    QVERIFY(!e.value.proximaHabilitada);
    e = MostraMensalidade(t.ctx, "000002");
    QCOMPARE(e.value.modo, Modo::Baixa);
    // The member's other fee is from February, earlier than this one, so nothing stands in the way
    // of a next fee.
    QVERIFY(e.value.proximaHabilitada);
    // A paid fee stored without a date shows the empty mask.
    QVERIFY(t.db().exec("UPDATE Mensalidade SET Pagamento = NULL WHERE Codigo = '000001'").ok());
    QCOMPARE(MostraMensalidade(t.ctx, "000001").value.data, QString("__/__/____"));
}

void TstMensalRegras::posterioresComparamDatasInteiras_data()
{
    QTest::addColumn<QDate>("settled");
    QTest::addColumn<QString>("aluno"); // of the other fee
    QTest::addColumn<QDate>("outra");
    QTest::addColumn<bool>("habilitada");
    QTest::newRow("later month, same year") << QDate(2024, 2, 10) << "000001" << QDate(2024, 3, 10) << false;
    // Comparing months alone would take February for earlier than November and offer a next fee
    // although a later one exists.
    QTest::newRow("later year, lower month") << QDate(2024, 11, 10) << "000001" << QDate(2025, 2, 10) << false;
    // Later means a later month: a fee of 29/02 does not count against one of 10/02, though its
    // date is later.
    QTest::newRow("same month") << QDate(2024, 2, 10) << "000001" << QDate(2024, 2, 29) << true;
    // The opposite trap: November is the higher month but lies in the year before, so the next fee
    // stays on offer.
    QTest::newRow("earlier year, higher month") << QDate(2024, 2, 10) << "000001" << QDate(2023, 11, 10) << true;
    QTest::newRow("another member's later fee") << QDate(2024, 2, 10) << "000002" << QDate(2025, 1, 10) << true;
}

void TstMensalRegras::posterioresComparamDatasInteiras()
{
    QFETCH(QDate, settled);
    QFETCH(QString, aluno);
    QFETCH(QDate, outra);
    QFETCH(bool, habilitada);
    TestContext t;
    mensalidade(t, "000001", "000001", settled);
    // The other fee is stored as paid, so the rows that expect false also show that a paid later
    // fee rules out the next one.
    mensalidade(t, "000002", aluno, outra, true);
    QCOMPARE(MostraMensalidade(t.ctx, "000001").value.proximaHabilitada, habilitada);
}

void TstMensalRegras::baixaComProxima_data()
{
    QTest::addColumn<QDate>("vencimento");
    QTest::addColumn<QVariant>("dia");
    QTest::addColumn<QVariant>("valor"); // cents; none: no fee value
    QTest::addColumn<bool>("proxima");
    QTest::addColumn<QString>("nova");   // the next fee's line, or ""
    // The new fee takes the member's present value, 12345 cents or 123,45, and not the 100,00 of
    // the fee being settled.
    QTest::newRow("31 after January") << QDate(2024, 1, 31) << QVariant(31) << QVariant(12345) << true
                                      << "000002 000001 29/02/2024 123,45 A";
    QTest::newRow("December") << QDate(2023, 12, 10) << QVariant(10) << QVariant(10000) << true
                              << "000002 000001 10/01/2024 100,00 A";
    QTest::newRow("empty due day") << QDate(2024, 2, 20) << QVariant() << QVariant(10000) << true
                                   << "000002 000001 01/03/2024 100,00 A";
    // Without a fee value the next fee is left out silently; the settlement itself still succeeds.
    QTest::newRow("no fee value") << QDate(2024, 2, 20) << QVariant(20) << QVariant() << true << "";
    QTest::newRow("unticked") << QDate(2024, 2, 20) << QVariant(20) << QVariant(10000) << false << "";
}

void TstMensalRegras::baixaComProxima()
{
    QFETCH(QDate, vencimento);
    QFETCH(QVariant, dia);
    QFETCH(QVariant, valor);
    QFETCH(bool, proxima);
    QFETCH(QString, nova);
    TestContext t;
    // The user comes from the session and not from the operation; it must end up in the settled
    // fee's Usuario field.
    t.ctx.st.NomeUsuario = "Joana";
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", valor.isNull() ? std::nullopt : std::optional<Money>(reais(valor.toLongLong())),
               dia.isNull() ? std::nullopt : std::optional<int>(dia.toInt())});
    mensalidade(t, "000001", "000001", vencimento);
    Operado o;
    QVERIFY(confirmaOperacao(t.ctx, baixa("000001", proxima), &o));
    // The first six characters of the expected line are the new code. For an empty line this gives
    // an empty text, which is also what is reported when no next fee is created.
    QCOMPARE(o.proximaCodigo, nova.left(6));
    // The settlement changes the state from A to B and leaves the due date and the amount as they
    // were.
    QStringList esperado{QStringLiteral("000001 000001 %1 100,00 B").arg(vencimento.toString("dd/MM/yyyy"))};
    if (!nova.isEmpty())
        esperado << nova;
    QCOMPARE(gravadas(t), esperado);
    // The settlement's own fields: the payment date, the authoriser and the user logged in.
    const auto m = buscaMensalidade(t.ctx, "000001").value;
    QCOMPARE(m->pagamento, std::optional<QDate>(QDate(2024, 3, 5)));
    QCOMPARE(m->responsavel, QString("001"));
    QCOMPARE(m->usuario, QString("Joana"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// The blocking runs inside the settlement's transaction: a member blocked for his
// one overdue fee is free as the settlement commits.
void TstMensalRegras::baixaDesbloqueiaNaMesmaTransacao()
{
    TestContext t;
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10, "B", "A"});
    membro(t, {"000002", reais(10000), 10, "B", "M"}); // blocked by hand: stays
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10));
    // Due on 10/03, this fee is not overdue on 05/03, so only the block set by hand can keep
    // member 000002 blocked.
    mensalidade(t, "000002", "000002", QDate(2024, 3, 10));
    // Run once beforehand to show that the blocking alone changes neither member; the later change
    // of 000001 must then come from the settlement.
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(situacao(t, "000001"), QString("B/A"));
    QCOMPARE(situacao(t, "000002"), QString("B/M"));
    QVERIFY(confirmaOperacao(t.ctx, baixa("000001")));
    // The settlement also created a fee due on 10/03/2024, which is not overdue yet, so the member
    // has no reason left to be blocked.
    QCOMPARE(situacao(t, "000001"), QString("N/"));
    QVERIFY(confirmaOperacao(t.ctx, baixa("000002")));
    QCOMPARE(situacao(t, "000002"), QString("B/M"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstMensalRegras::falhaNaProximaDesfazABaixa()
{
    TestContext t;
    Vigia *v = vigia(t);
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10, "B", "A"});
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10));
    // The next fee cannot be written: No leaves the fee unpaid, the member blocked.
    injeta(t, "Mensalidade", "INSERT", "NEW.Aluno = '000001'");
    respostas(t, {Resp::No});
    QVERIFY(!confirmaOperacao(t.ctx, baixa("000001")));
    QCOMPARE(t.msgs->lastStyle(), 52);
    // The warning follows the step that failed: the next fee could not be stored, so it is the one
    // for saving a fee and not the one for the settlement.
    QVERIFY(t.msgs->lastText().startsWith(kGravacao + "\r\r"));
    QCOMPARE(v->abertas, QList<int>({0}));
    QCOMPARE(gravadas(t), QStringList({"000001 000001 10/02/2024 100,00 A"}));
    QCOMPARE(situacao(t, "000001"), QString("B/A"));
    const auto m = buscaMensalidade(t.ctx, "000001").value;
    // The settlement had been written before the next fee failed; the empty payment date and user
    // show that it was rolled back.
    QCOMPARE(m->pagamento, std::nullopt);
    QCOMPARE(m->usuario, QString());
}

void TstMensalRegras::falhaNoBloqueioDesfazABaixa()
{
    TestContext t;
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10, "B", "A"});
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10));
    // The blocking cannot write the member: the settlement and the next fee go too.
    injeta(t, "Aluno", "UPDATE", "NEW.Situacao = 'N'");
    respostas(t, {Resp::No});
    QVERIFY(!confirmaOperacao(t.ctx, baixa("000001")));
    // A failure of the blocking is reported as a failed settlement, with the failure's text in
    // single quotes between the warning and the question.
    QVERIFY(t.msgs->lastText().startsWith(kBaixa + "\r\r'"));
    QVERIFY(t.msgs->lastText().endsWith("'\r\rDeseja tentar novamente?"));
    // Only the old fee is left, still unpaid: the next fee, already stored when the blocking
    // failed, is gone too.
    QCOMPARE(gravadas(t), QStringList({"000001 000001 10/02/2024 100,00 A"}));
    QCOMPARE(situacao(t, "000001"), QString("B/A"));
}

void TstMensalRegras::extornoBloqueiaDeNovo()
{
    TestContext t;
    // The member starts in normal status, so a block found afterwards can only come from the
    // reversal.
    membro(t, {"000001", reais(10000), 10});
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10), true);
    Operado o;
    QVERIFY(confirmaOperacao(t.ctx, extorno("000001"), &o));
    QCOMPARE(o.proximaCodigo, QString());
    QCOMPARE(gravadas(t), QStringList({"000001 000001 10/02/2024 100,00 A"}));
    // Payment date, authoriser and user are Null after a reversal.
    auto r = t.db().selectOne("SELECT COUNT(*) AS n FROM Mensalidade WHERE Pagamento IS NULL AND Responsavel IS NULL "
                              "AND Usuario IS NULL",
                              {}, {{"n", ColType::Long}});
    QCOMPARE(r.value->integer("n"), qint64(1));
    // Reversed, the fee of 10/02 is unpaid and overdue on 05/03, and the blocking in the same
    // transaction sets the automatic block.
    QCOMPARE(situacao(t, "000001"), QString("B/A"));
    // A failed reversal asks with its own warning and writes nothing.
    mensalidade(t, "000002", "000001", QDate(2024, 1, 10), true);
    injeta(t, "Mensalidade", "UPDATE", "OLD.Codigo = '000002'");
    respostas(t, {Resp::No});
    QVERIFY(!confirmaOperacao(t.ctx, extorno("000002")));
    QVERIFY(t.msgs->lastText().startsWith(kExtorno + "\r\r'"));
    // The second fee is still paid, so the failed reversal left its row as it was.
    QVERIFY(buscaMensalidade(t.ctx, "000002").value->baixado);
}

// What the dialog loaded is read again inside the transaction.
void TstMensalRegras::mensalidadeSumiuOuMudou()
{
    // The steps below share one fee and switch it between unpaid and paid, so their order matters:
    // each needs the state the one before it left.
    TestContext t;
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10});
    // Gone: a failure with the message, never "Finalizado".
    respostas(t, {Resp::Ok});
    Operado o;
    QVERIFY(!confirmaOperacao(t.ctx, baixa("000001"), &o));
    // The outcome is kept apart from a database failure: there is nothing to repeat, so the
    // message takes an Ok instead of asking to try again.
    QCOMPARE(o.resultado.desfecho, Desfecho::NaoEncontrado);
    QCOMPARE(t.msgs->lastText(), kApagada);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(gravadas(t).isEmpty());
    // The dialog found no fee: nothing to settle either, whatever is stored later.
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10));
    respostas(t, {Resp::Ok});
    // The mode the dialog loaded counts here. Although the fee is stored by now, the user never
    // saw it, so it must not be settled.
    QVERIFY(!confirmaOperacao(t.ctx, {.codigo = "000001", .modo = Modo::NaoEncontrada, .pagamento = QDate(2024, 3, 5),
                                      .responsavel = "001"}));
    QCOMPARE(t.msgs->lastText(), kApagada);
    // Settled by another workstation meanwhile: refused, nothing written twice.
    QVERIFY(t.db().exec("UPDATE Mensalidade SET Baixado = ?, Usuario = 'Outro'", {true}).ok());
    respostas(t, {Resp::Ok});
    QVERIFY(!confirmaOperacao(t.ctx, baixa("000001")));
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta mensalidade já foi baixada por outro usuário."));
    // The other user's name is still there, so the refused settlement did not write over the first
    // one.
    QCOMPARE(buscaMensalidade(t.ctx, "000001").value->usuario, QString("Outro"));
    QCOMPARE(gravadas(t).size(), 1);
    // Reversed by another workstation meanwhile.
    QVERIFY(t.db().exec("UPDATE Mensalidade SET Baixado = ?", {false}).ok());
    respostas(t, {Resp::Ok});
    // The check works both ways: a reversal needs a fee that is still paid, just as a settlement
    // needs an unpaid one.
    QVERIFY(!confirmaOperacao(t.ctx, extorno("000001")));
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! O pagamento desta mensalidade já foi extornado por outro usuário."));
    // The authoriser deleted meanwhile.
    QVERIFY(t.db().exec("DELETE FROM Autorizacao").ok());
    respostas(t, {Resp::Ok});
    // The fee is unpaid again at this point, so the settlement gets past the check of its state
    // and is refused for the authoriser alone.
    QVERIFY(!confirmaOperacao(t.ctx, baixa("000001")));
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este responsável não está cadastrado."));
    QVERIFY(!buscaMensalidade(t.ctx, "000001").value->baixado);
}

void TstMensalRegras::proximaContadaDeNovo()
{
    TestContext t;
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10});
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10));
    // What the dialog saw when it opened: no later fee yet, so the next one was on offer.
    QVERIFY(MostraMensalidade(t.ctx, "000001").value.proximaHabilitada);
    // Another workstation generated March meanwhile: no second March fee.
    mensalidade(t, "000002", "000001", QDate(2024, 3, 10));
    Operado o;
    // The operation still asks for the next fee, but the later fees are counted again inside the
    // transaction and March is found. The settlement goes through without it.
    QVERIFY(confirmaOperacao(t.ctx, baixa("000001"), &o));
    QCOMPARE(o.proximaCodigo, QString());
    QCOMPARE(gravadas(t), QStringList({"000001 000001 10/02/2024 100,00 B", "000002 000001 10/03/2024 100,00 A"}));
}

void TstMensalRegras::simRefazAOperacaoInteira()
{
    TestContext t;
    Vigia *v = vigia(t);
    autorizador(t, "001", "Maria Souza");
    membro(t, {"000001", reais(10000), 10, "B", "A"});
    mensalidade(t, "000001", "000001", QDate(2024, 2, 10));
    injeta(t, "Mensalidade", "INSERT", "NEW.Aluno = '000001'");
    // Set before the operation starts, this lifts the failure as the question appears, so that Yes
    // meets a table that can be written again.
    v->aoMostrar = [&] { retiraFalha(t, "Mensalidade"); };
    respostas(t, {Resp::Yes});
    Operado o;
    QVERIFY(confirmaOperacao(t.ctx, baixa("000001"), &o));
    // A single question was asked, and with no transaction open: the second attempt started from
    // the beginning in a transaction of its own.
    QCOMPARE(v->abertas, QList<int>({0}));
    // One settlement, one next fee, the member free.
    QCOMPARE(gravadas(t), QStringList({"000001 000001 10/02/2024 100,00 B", "000002 000001 10/03/2024 100,00 A"}));
    // The attempt that was rolled back used up no code, so the next fee is still 000002.
    QCOMPARE(o.proximaCodigo, QString("000002"));
    QCOMPARE(situacao(t, "000001"), QString("N/"));
}

// The underscore at the end keeps this slot from hiding the function it calls; with the same name,
// the calls below would find the member instead.
void TstMensalRegras::completaAutorizador_()
{
    TestContext t;
    autorizador(t, "001", "Maria Souza");
    autorizador(t, "002", "Marcos Lima");
    autorizador(t, "003", "Álvaro Dias");
    autorizador(t, "004", "Joana D'arc");
    // Two names begin with these letters. The first in alphabetical order wins, Marcos before
    // Maria, although Maria was stored first.
    QCOMPARE(completaAutorizador(t.ctx, "ma"), std::optional<QString>("Marcos Lima"));
    // Capitals make no difference, and one more letter is enough to move on from Marcos to Maria.
    QCOMPARE(completaAutorizador(t.ctx, "MARI"), std::optional<QString>("Maria Souza"));
    // Accents are ignored as well, so a name can be found without typing them.
    QCOMPARE(completaAutorizador(t.ctx, "alv"), std::optional<QString>("Álvaro Dias"));
    // The typed text is bound: quotes and wildcards are only letters.
    QCOMPARE(completaAutorizador(t.ctx, "joana d'"), std::optional<QString>("Joana D'arc"));
    // Taken as a wildcard, the percent sign would match every name; as a plain letter it begins
    // none of them.
    QCOMPARE(completaAutorizador(t.ctx, "%"), std::nullopt);
    QCOMPARE(completaAutorizador(t.ctx, "x"), std::nullopt);
    // Blanks alone are no search text and must not bring up the first name in the list.
    QCOMPARE(completaAutorizador(t.ctx, "  "), std::nullopt);
    QVERIFY(t.msgs->shown.isEmpty());
}

// The macro supplies the main function that runs the slots. The moc file is included after it
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TstMensalRegras)
#include "tst_mensalregras.moc"
