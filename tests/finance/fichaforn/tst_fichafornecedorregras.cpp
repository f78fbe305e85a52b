// The supplier ledger card's rules: the completion of trade names, the period
// check, the card's lines and totals, and the supplier payables lookup's lines.
#include "FichaFixture.h"
#include "finance/fichaforn/FichaFornecedorRegras.h"

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::fichaforn;

namespace {
const QDate kIni(2024, 3, 1), kFim(2024, 3, 31);
QString b(int n) { return QString(n, u' '); }
QString totais(const QString &debito, const QString &credito, const QString &saldo)
{
    return "Total Débito...: " + debito + b(6) + "Total Crédito..: " + credito + b(6) + "Saldo Total....: " + saldo;
}
} // namespace

class TstFichaFornecedorRegras : public QObject {
    Q_OBJECT
private slots:
    void completaFantasia_data();
    void completaFantasia();
    void periodo();
    void fichaDentroDoPeriodo();
    void fichaComSaldoAnterior_data();
    void fichaComSaldoAnterior();
    void ladosNumerosEHistoricos();
    void semLancamentoNoPeriodo();
    void lancamentoSemData();
    void leituraQueFalhaParaAFicha();
    void numeroDaLinha_data();
    void numeroDaLinha();
    void linhasDaPesquisa();
};

void TstFichaFornecedorRegras::completaFantasia_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("proposto"); // "" = nothing
    QTest::newRow("primeiro na ordem") << "al" << "ALFA PAPELARIA";
    QTest::newRow("mais letras") << "alfr" << "ALFREDO MÓVEIS";
    QTest::newRow("maiusculas e acentos") << "jose" << "JOSÉ PEÇAS";
    QTest::newRow("por cento literal") << "100%" << "100% NATURAL";
    QTest::newRow("por cento nao e curinga") << "10%" << "";
    QTest::newRow("sublinhado literal") << "a_" << "A_B LTDA";
    QTest::newRow("sublinhado nao e curinga") << "ax_" << "";
    QTest::newRow("aspas simples") << "d'o" << "D'OURO JOIAS";
    QTest::newRow("aspas duplas") << "\"" << "\"BOA\" VISTA";
    QTest::newRow("escape literal") << "!m" << "!MPORT";
    QTest::newRow("escape nao escapa") << "x!" << "";
    QTest::newRow("nada") << "zz" << "";
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("Å sem acento") << "asa" << "ÅSA FITNESS";
    QTest::newRow("Å decomposto") << "A\u030Asa" << "ÅSA FITNESS";
    QTest::newRow("Ø como o") << "oster" << "ØSTER SUPRIMENTOS";
    QTest::newRow("Ç decomposto") << "pec\u0327as" << "PEÇAS E CIA";
}

void TstFichaFornecedorRegras::completaFantasia()
{
    QFETCH(QString, digitado);
    QFETCH(QString, proposto);
    TestContext t;
    const char *nomes[] = {"ALFREDO MÓVEIS", "ALFA PAPELARIA", "JOSÉ PEÇAS", "100% NATURAL", "1000 PARAFUSOS",
                           "A_B LTDA",      "AXBX LTDA",      "D'OURO JOIAS", "\"BOA\" VISTA", "!MPORT", "X1",
                           "ÅSA FITNESS",    "ØSTER SUPRIMENTOS", "PEÇAS E CIA"};
    int n = 1;
    for (const char *nome : nomes)
        fornecedor(t, QStringLiteral("%1").arg(n++, 5, 10, QChar(u'0')), QString::fromUtf8(nome));
    const std::optional<QString> r = fichaforn::completaFantasia(t.db(), digitado);
    QCOMPARE(r.value_or(QString()), proposto);
}

void TstFichaFornecedorRegras::periodo()
{
    TestContext t;
    historicos(t);
    lanca(t, {"500001", QDate(2024, 2, 29), "020", "A", 100});
    lanca(t, {"500002", QDate(2024, 4, 1), "020", "A", 100});
    lanca(t, {"500003", QDate(2024, 3, 10), "020", "A", 100, {}, {}, "00008"});
    lanca(t, {"500004", QDate(), "020", "A", 100});
    // Entries of other suppliers, before or after the period, or without a date do not count.
    QCOMPARE(*temLancamentoNoPeriodo(t.db(), "00007", kIni, kFim), false);
    QCOMPARE(*temLancamentoNoPeriodo(t.db(), "00008", kIni, kFim), true);
    // Both ends are included; equal dates pass.
    QCOMPARE(*temLancamentoNoPeriodo(t.db(), "00007", QDate(2024, 2, 29), QDate(2024, 2, 29)), true);
    QCOMPARE(*temLancamentoNoPeriodo(t.db(), "00007", kIni, QDate(2024, 4, 1)), true);
}

void TstFichaFornecedorRegras::fichaDentroDoPeriodo()
{
    TestContext t;
    historicos(t);
    lanca(t, {"500002", QDate(2024, 3, 10), "021", "Pagamento Fornecedor", 3050, "Pagamento de Título", "00001"});
    lanca(t, {"500001", QDate(2024, 3, 5), "020", "Saldo a Receber", 10000, {}, "00001"});
    auto f = montaFicha(t.db(), "00007", kIni, kFim);
    QVERIFY(f.ok());
    const QStringList esperado{
        "05/03/2024 | 500001 - Saldo a Receber" + b(16) + "| " + b(11) + " | " + "    100,00+ | " + "    100,00",
        " ",
        "10/03/2024 | 500002 - Pagamento Fornecedor" + b(11) + "| " + "     30,50- | " + b(11) + " | " + "     69,50",
        "Pagamento de Título",
        " ",
        QString(93, u'-'),
        totais("     30,50", "    100,00", "     69,50"),
        QString(93, u'-')};
    QCOMPARE(f->linhas, esperado);
    QCOMPARE(f->linhas[0].size(), 93);
    QCOMPARE(f->linhas[2].size(), 93);
    QCOMPARE(f->linhas[6].size(), 93);
    // Columns: the number at 14, the debit at 56, the credit at 70, the balance at 84.
    QCOMPARE(f->linhas[2].mid(13, 6), QString("500002"));
    QCOMPARE(f->linhas[2].mid(55, 11), QString("     30,50-"));
    QCOMPARE(f->linhas[0].mid(69, 11), QString("    100,00+"));
    QCOMPARE(f->linhas[0].mid(83), QString("    100,00"));
    QVERIFY(!f->temSaldoAnterior);
    QCOMPARE(f->saldo, Money::fromCents(6950));
    // n entries, k of them with a note: 2n + k + 3 lines.
    QCOMPARE(f->linhas.size(), 2 * 2 + 1 + 3);
}

void TstFichaFornecedorRegras::fichaComSaldoAnterior_data()
{
    QTest::addColumn<qint64>("antes1");
    QTest::addColumn<qint64>("antes2");
    QTest::addColumn<QString>("saldoAnterior");
    QTest::newRow("credor") << qint64(50000) << qint64(-12000) << "    380,00";
    QTest::newRow("zero") << qint64(10000) << qint64(-10000) << "      0,00";
    QTest::newRow("devedor") << qint64(0) << qint64(-123456789) << "-1.234.567,89";
}

void TstFichaFornecedorRegras::fichaComSaldoAnterior()
{
    QFETCH(qint64, antes1);
    QFETCH(qint64, antes2);
    QFETCH(QString, saldoAnterior);
    TestContext t;
    historicos(t);
    // Before the period: a credit and a debit (a negative number means a debit here).
    lanca(t, {"500001", QDate(2024, 1, 10), "020", "A", antes1});
    lanca(t, {"500002", QDate(2024, 2, 29), "021", "B", -antes2});
    // On both ends of the period, and after it.
    lanca(t, {"500003", kIni, "020", "C", 1000});
    lanca(t, {"500004", kFim, "021", "D", 250});
    lanca(t, {"500005", QDate(2024, 4, 1), "020", "E", 99999});
    auto f = montaFicha(t.db(), "00007", kIni, kFim);
    QVERIFY(f.ok());
    const Money anterior = Money::fromCents(antes1 + antes2);
    QVERIFY(f->temSaldoAnterior);
    QCOMPARE(f->saldoAnterior, anterior);
    // The opening line and a blank one, then the entries; nothing after the period.
    const QString abertura = f->linhas[0];
    QCOMPARE(abertura, b(10) + " |        - " + "SALDO ACUMULADO" + b(16) + "| " + b(11) + " | " + b(11) + " | "
                           + saldoAnterior);
    QCOMPARE(f->linhas[1], QString(" "));
    QCOMPARE(f->linhas.size(), 2 + 2 * 2 + 3);
    QVERIFY(f->linhas[2].startsWith("01/03/2024 | 500003"));
    QVERIFY(f->linhas[4].startsWith("31/03/2024 | 500004"));
    // The closing balance: the opening balance plus the credits less the debits.
    const Money fim = anterior + Money::fromCents(1000) - Money::fromCents(250);
    QCOMPARE(f->saldo, fim);
    QCOMPARE(f->linhas[f->linhas.size() - 2], totais("      2,50", "     10,00", campoValor(fim)));
}

void TstFichaFornecedorRegras::ladosNumerosEHistoricos()
{
    TestContext t;
    historicos(t);
    // A history not registered is a debit; a type other than "D" ("d") a credit.
    lanca(t, {"500001", QDate(2024, 3, 2), "099", "SEM CADASTRO", 1000});
    lanca(t, {"500002", QDate(2024, 3, 3), "030", "TIPO MINUSCULO", 500});
    // A history longer than 31 characters is cut; the number Codigo wins over Codigo2.
    lanca(t, {"500003", QDate(2024, 3, 4), "020", "UM HISTORICO BEM MAIS LONGO QUE O CAMPO", 100, {}, {}, "00007",
              "000042"});
    // An amount too wide for its field is shown whole.
    lanca(t, {"500004", QDate(2024, 3, 5), "020", "GRANDE", 123456789});
    auto f = montaFicha(t.db(), "00007", kIni, kFim);
    QVERIFY(f.ok());
    QCOMPARE(f->linhas[0].mid(55, 11), QString("     10,00-"));
    QCOMPARE(f->linhas[0].mid(83), QString("    -10,00"));
    QCOMPARE(f->linhas[2].mid(69, 11), QString("      5,00+"));
    QCOMPARE(f->linhas[4].mid(13, 6), QString("000042"));
    QCOMPARE(f->linhas[4].mid(22, 31), QString("UM HISTORICO BEM MAIS LONGO QUE"));
    QCOMPARE(f->linhas[6].mid(69), QString("1.234.567,89+ | 1.234.563,89"));
    QCOMPARE(f->debito, Money::fromCents(1000));
    QCOMPARE(f->credito, Money::fromCents(123456789 + 500 + 100));
}

void TstFichaFornecedorRegras::semLancamentoNoPeriodo()
{
    TestContext t;
    historicos(t);
    lanca(t, {"500001", QDate(2024, 2, 1), "020", "A", 1000});
    lanca(t, {"500002", QDate(2024, 3, 9), "020", "A", 1000, {}, {}, "00008"});
    auto f = montaFicha(t.db(), "00007", kIni, kFim);
    QVERIFY(f.ok());
    // Only the rules and the totals, with zero totals and an empty closing balance.
    QCOMPARE(f->linhas, QStringList({QString(93, u'-'), totais("      0,00", "      0,00", b(10)), QString(93, u'-')}));
}

void TstFichaFornecedorRegras::lancamentoSemData()
{
    // An entry without a date belongs to no period: it counts in the balance brought forward.
    TestContext t;
    historicos(t);
    lanca(t, {"500002", QDate(2024, 3, 2), "020", "A", 1000});
    lanca(t, {"500001", QDate(), "020", "SEM DATA", 700});
    auto f = montaFicha(t.db(), "00007", kIni, kFim);
    QVERIFY(f.ok());
    QVERIFY(f->temSaldoAnterior);
    QCOMPARE(f->linhas[0], linhaSaldoAcumulado(Money::fromCents(700)));
    QCOMPARE(f->linhas[2].mid(83), QString("     17,00"));
    QCOMPARE(f->credito, Money::fromCents(1000));
}

void TstFichaFornecedorRegras::leituraQueFalhaParaAFicha()
{
    {
        // An entry whose amount cannot be read stops the build: no line comes back.
        TestContext t;
        historicos(t);
        lanca(t, {"500001", QDate(2024, 3, 2), "020", "A", 1000});
        lanca(t, {"500002", QDate(2024, 3, 3), "020", "B", std::nullopt});
        auto f = montaFicha(t.db(), "00007", kIni, kFim);
        QVERIFY(!f.ok());
        QVERIFY(f.status.text().contains("500002"));
        QVERIFY(f->linhas.isEmpty());
    }
    {
        // A table that cannot be read: the database's failure comes back.
        TestContext t;
        lanca(t, {"500001", QDate(2024, 3, 2), "020", "A", 1000});
        QVERIFY(t.db().exec("DROP TABLE Historico").ok());
        auto f = montaFicha(t.db(), "00007", kIni, kFim);
        QVERIFY(!f.ok());
        QVERIFY(f->linhas.isEmpty());
    }
}

void TstFichaFornecedorRegras::numeroDaLinha_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("numero");
    QTest::newRow("lancamento") << linhaDebito(kIni, "500123", "X", Money(), Money()) << "500123";
    QTest::newRow("saldo acumulado") << linhaSaldoAcumulado(Money()) << "";
    QTest::newRow("branca") << " " << "";
    QTest::newRow("regua") << linhaRegua() << "";
    QTest::newRow("totais") << linhaTotais(Money(), Money(), b(10)) << "";
    QTest::newRow("nota com 5") << "Nota da compra 5000" << "";
    QTest::newRow("nota que parece") << "1234567890123567890" << "567890";
    QTest::newRow("curta") << "abc" << "";
}

void TstFichaFornecedorRegras::numeroDaLinha()
{
    QFETCH(QString, linha);
    QFETCH(QString, numero);
    QCOMPARE(fichaforn::numeroDaLinha(linha).value_or(QString()), numero);
}

void TstFichaFornecedorRegras::linhasDaPesquisa()
{
    TestContext t;
    // Unpaid, partly paid with a long document, a huge amount, another supplier's, a paid one.
    titulo(t, "00003", "00007", "NF1", QDate(2024, 3, 10), "N", reais(12345), Value::null(), reais(12345));
    titulo(t, "00001", "00007", "DOC12345678901", QDate(2024, 3, 10), "N", reais(100000), reais(40000),
           Value(Money::fromRaw(6000050)), QDate(2024, 3, 1)); // 600,005 still due
    titulo(t, "00002", "00007", "X", QDate(2024, 2, 1), "N", reais(12345678900), Value::null(),
           Value(Money::fromRaw(40))); // 0,004 still due
    titulo(t, "00004", "00008", "Y", QDate(2024, 1, 1), "N", reais(100), Value::null(), reais(100));
    titulo(t, "00005", "00007", "Z", QDate(2024, 1, 1), "S", reais(100), reais(100), reais(0), QDate(2024, 1, 2));

    auto r = listaDocumentosF(t.db(), false, QString("00007"));
    QVERIFY(r.ok());
    QCOMPARE(r->linhas.size(), 3);
    QCOMPARE(r->linhas[1], QString("00001 DOC1234567 10/03/2024 01/03/2024      1.000,00        400,00        600,01"));
    QCOMPARE(r->linhas[2], QString("00003        NF1 10/03/2024" + b(11) + "        123,45" + b(14) + "        123,45"));
    QCOMPARE(r->linhas[1].size(), 80);
    QCOMPARE(r->linhas[2].size(), 80);
    // Wider than its field: shown whole.
    QCOMPARE(r->linhas[0], QString("00002          X 01/02/2024" + b(12) + "123.456.789,00" + b(14) + "          0,00"));
    // Each amount still due rounded to cents: 600,01 + 123,45 + 0,00.
    QCOMPARE(r->total, Money::fromCents(60001 + 12345));

    auto todos = listaDocumentosF(t.db(), false, std::nullopt);
    QCOMPARE(todos->linhas.size(), 4);
    QCOMPARE(todos->linhas[0].left(5), QString("00004"));
    auto pagos = listaDocumentosF(t.db(), true, QString("00007"));
    QCOMPARE(pagos->linhas, QStringList({"00005          Z 01/01/2024 02/01/2024          1,00          1,00          0,00"}));
    QCOMPARE(pagos->total, Money());
    auto nenhum = listaDocumentosF(t.db(), false, QString());
    QVERIFY(nenhum->linhas.isEmpty());
}

QTEST_MAIN(TstFichaFornecedorRegras)
#include "tst_fichafornecedorregras.moc"
