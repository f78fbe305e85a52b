// The unreconciled statement without a screen: the sign rule, the rows one bound
// query reads, the balances, the page header of the six forms, the printed lines
// with their page breaks and the viewer's list.
#include "ExtratoFixture.h"
#include "data/Schema.h"
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::extratos;

namespace {

QString regua(int n) { return QString(n, u'-'); }

using Colunas = QList<QPair<int, QString>>;

// The lines a page header prints, for comparison with a page's first lines.
QStringList cabecalhoEsperado(Variante v, int folha = 1)
{
    // A separate ImpressaoPagina keeps these header lines apart from the page under test. The loop
    // adds folha - 1 pages first, so the header lands on page folha and carries that sheet number;
    // with the default of 1 it adds none.
    ImpressaoPagina p;
    for (int i = 1; i < folha; ++i)
        p.novaPagina();
    cabecalho(p, v, dados());
    return pagina(p, folha);
}

} // namespace

// Qt Test runs the private slots in declaration order, and a slot with a matching _data slot runs
// once per row. The names and types given to addColumn must match the QFETCH calls. The class has
// no fields and each slot that reads the database builds its own TestContext, so no entry passes
// from one row to the next.
class TstExtratoRegras : public QObject {
    Q_OBJECT
private slots:
    void sinal_data();
    void sinal();
    void formasDoBanco_data();
    void formasDoBanco();
    void indices();
    void leituraEmUmaConsulta();
    void saldos_data();
    void saldos();
    void contaPorRegraA();
    void porVencimento();
    void saldoDaConta_data();
    void saldoDaConta();
    void falhaDeLeitura();
    void cabecalhos_data();
    void cabecalhos();
    void impressao();
    void impressaoSemLancamentos();
    void quebras_data();
    void quebras();
    void lista();
};

// A control number decides before the history does: "00012" gives minus although the history is of
// type C. Without one, only an exact capital C or D gives a sign; anything else gives the empty
// text.
void TstExtratoRegras::sinal_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("temHistorico");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("sinal");
    QTest::newRow("credit history") << "" << true << "C" << "+";
    QTest::newRow("debit history") << "" << true << "D" << "-";
    QTest::newRow("payable over a credit history") << "00012" << true << "C" << "-";
    QTest::newRow("cheque without a history") << "99999" << false << "" << "-";
    QTest::newRow("history missing") << "" << false << "" << "";
    QTest::newRow("lower-case type") << "" << true << "d" << "";
    QTest::newRow("other type") << "" << true << "X" << "";
    QTest::newRow("empty type") << "" << true << "" << "";
}

void TstExtratoRegras::sinal()
{
    QFETCH(QString, controle);
    QFETCH(bool, temHistorico);
    QFETCH(QString, tipo);
    QFETCH(QString, sinal);
    // nullopt stands for a missing history and an optional holding "" for a history whose type is
    // empty. The two reach sinalDe as different inputs, though both end without a sign.
    QCOMPARE(textoSinal(sinalDe(controle, temHistorico ? std::optional<QString>(tipo) : std::nullopt)), sinal);
}

// A numeric bank is reduced to its value and then written at each width up to three digits,
// shortest first: "1" and "001" both give 1, 01, 001, while "12" starts at two digits. Text that
// is not a number comes back alone and unchanged.
void TstExtratoRegras::formasDoBanco_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QStringList>("formas");
    QTest::newRow("one digit") << "1" << QStringList{"1", "01", "001"};
    QTest::newRow("padded") << "001" << QStringList{"1", "01", "001"};
    QTest::newRow("two digits") << "12" << QStringList{"12", "012"};
    QTest::newRow("three digits") << "341" << QStringList{"341"};
    QTest::newRow("not a number") << "A1" << QStringList{"A1"};
}

void TstExtratoRegras::formasDoBanco()
{
    QFETCH(QString, banco);
    QFETCH(QStringList, formas);
    // The namespace is needed here: inside the class the plain name finds the test slot, which
    // takes no argument, and not the function under test.
    QCOMPARE(extratos::formasDoBanco(banco), formas);
}

// The three indexes by account and date, in the catalogue and in the database; the
// migration that creates them may run again.
void TstExtratoRegras::indices()
{
    TestContext t;
    const TableDef *tab = Catalogue::instance().table("LancContaCorrente");
    // QVERIFY returns from the slot when it fails, so tab is not dereferenced below if the
    // catalogue lacks the table.
    QVERIFY(tab);
    const QList<std::pair<QString, QString>> esperados{{"Lancamento3", "data"},
                                                       {"Lancamento4", "dataconciliacao"},
                                                       {"Lancamento11", "processamento"}};
    for (const auto &[nome, campo] : esperados) {
        const IndexDef *i = tab->index(nome);
        QVERIFY2(i, qPrintable(nome));
        // Column order matters as well as content: the three equality columns come first and the
        // date last, so an index can serve one account over a range of dates. The extra
        // parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(i->columns, (QStringList{"banco", "agencia", "conta", campo}));
        // SQLite and PostgreSQL keep their index names in different system tables. On PostgreSQL
        // the search stays in the current schema, so an index of the same name in another schema
        // does not count.
        const QString sql = t.db().isSQLite()
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?")
            : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?");
        // The stored name is the table prefix plus the lower-cased catalogue name: "Lancamento3"
        // is looked up as ix_lanccontacorrente_lancamento3.
        auto r = t.db().selectOne(sql, {Value(QStringLiteral("ix_lanccontacorrente_") + nome.toLower())});
        QVERIFY2(r.ok() && r.value, qPrintable(nome));
    }
    // A lower bound and not an equality, so later migrations may raise the version without
    // breaking this test.
    QVERIFY(t.db().storedSchemaVersion() >= 7);
    // The database already stands at version 7 or above, so running migration 7 here is a repeat
    // over existing indexes. The flag makes the test fail if no migration carries that number, as
    // the loop alone would then check nothing.
    bool achou = false;
    for (const Migration &m : Catalogue::instance().migrations())
        if (m.version == 7) {
            achou = true;
            QVERIFY(m.run(t.db()).ok());
        }
    QVERIFY(achou);
}

// A statement is two statements to the database: the reconciled balance and the
// account's entries, however many other rows the table holds.
void TstExtratoRegras::leituraEmUmaConsulta()
{
    TestContext t;
    cenarioExtrato(t);
    // Days 1 to 20 March each get one entry in agency 0456 and one in the selected account, so
    // half of the rows must be left out by the query.
    for (int i = 0; i < 20; ++i) {
        Entrada e = dia("005", QString::number(i), d(1 + i, 3), 100);
        e.agencia = "0456";
        guarda(t, e);
        guarda(t, dia("006", QString::number(i), d(1 + i, 3), 100));
    }
    // The counter is read after the inserts, so the difference below covers the statement's own
    // reads and nothing from the preparation. A history lookup per entry would raise it well above
    // 2.
    const qint64 antes = t.db().statementCounts().executed;
    auto e = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Processamento);
    QVERIFY(e.ok());
    QCOMPARE(e.value.itens.size(), 20);
    QCOMPARE(t.db().statementCounts().executed - antes, qint64(2));
}

// Amounts are in centavos. Entries before the period go into the opening balance, those inside it
// become items with a running balance, and the final balance is the last running one or, without
// items, the opening one.
void TstExtratoRegras::saldos_data()
{
    QTest::addColumn<qint64>("saldoConta");
    QTest::addColumn<QList<Entrada>>("entradas");
    QTest::addColumn<qint64>("inicial");
    QTest::addColumn<bool>("comLancamentos");
    QTest::addColumn<QStringList>("sinais");
    QTest::addColumn<QList<qint64>>("correntes");
    QTest::addColumn<qint64>("final_");

    auto conciliada = [](Entrada e, const QString &flag) {
        e.conciliacao = flag;
        return e;
    };
    auto controle = [](Entrada e) {
        e.controle = "00012";
        return e;
    };
    // Only the due date moves; the processing date stays as dia set it. The entry that uses this
    // is due on 10 April and is still listed in March, because the selection goes by processing
    // date.
    auto vence = [](Entrada e, const QDate &v) {
        e.data = v;
        return e;
    };
    // Opening: 100000 + 10000 - 3000 = 107000. Then +5000 gives 112000, the control number turns
    // document 8 into -1000 for 111000, and -2000 on 31 March gives 109000. Document 5 falls on 1
    // April and documents 6 and 7 carry the flags "S" and "n", so all three are left out. Items
    // follow the processing date, not the order of insertion.
    QTest::newRow("before, in and after the period")
        << qint64(100000)
        << QList<Entrada>{dia("006", "2", d(29, 2), 3000), dia("005", "1", d(28, 2), 10000),
                          vence(dia("005", "3", d(1, 3), 5000), d(10, 4)), dia("006", "4", d(31, 3), 2000),
                          dia("005", "5", d(1, 4), 99900), conciliada(dia("005", "6", d(10, 3), 7000), "S"),
                          conciliada(dia("005", "7", d(10, 3), 7000), "n"), controle(dia("005", "8", d(20, 3), 1000))}
        << qint64(107000) << true << QStringList{"+", "-", "-"} << QList<qint64>{112000, 111000, 109000}
        << qint64(109000);
    // Unsigned entries inside the period are still items and repeat the balance before them:
    // 101000 three times. The two February ones leave the opening balance at 100000.
    QTest::newRow("entries without a sign move nothing")
        << qint64(100000)
        << QList<Entrada>{dia("007", "1", d(1, 2), 500), dia("999", "2", d(2, 2), 500), dia("005", "3", d(2, 3), 1000),
                          dia("008", "4", d(3, 3), 400), dia("999", "5", d(4, 3), 300)}
        << qint64(100000) << true << QStringList{"+", "", ""} << QList<qint64>{101000, 101000, 101000}
        << qint64(101000);
    QTest::newRow("a zero balance closes on zero")
        << qint64(0) << QList<Entrada>{dia("005", "1", d(1, 3), 1000), dia("006", "2", d(2, 3), 1000)} << qint64(0)
        << true << QStringList{"+", "-"} << QList<qint64>{1000, 0} << qint64(0);
    // 1000 - 1000 makes the opening balance zero. It must be carried as a real value, so the March
    // credit runs from 0 to 500 and not from the account's stored 1000.
    QTest::newRow("an opening balance of zero still opens")
        << qint64(1000) << QList<Entrada>{dia("006", "1", d(1, 2), 1000), dia("005", "2", d(2, 3), 500)} << qint64(0)
        << true << QStringList{"+"} << QList<qint64>{500} << qint64(500);
    // The February debit shows only in the opening balance, 100000 - 2500 = 97500. comLancamentos
    // is about the period alone, so it is false although the account has an entry.
    QTest::newRow("earlier entries only") << qint64(100000) << QList<Entrada>{dia("006", "1", d(1, 2), 2500)}
                                          << qint64(97500) << false << QStringList{} << QList<qint64>{}
                                          << qint64(97500);
    QTest::newRow("no entry at all") << qint64(100000) << QList<Entrada>{} << qint64(100000) << false << QStringList{}
                                     << QList<qint64>{} << qint64(100000);
    // The first and last days both belong to the period. The entries are stored in reverse, so the
    // balances 100 and 300 also prove the sort by date.
    QTest::newRow("both ends of the period")
        << qint64(0) << QList<Entrada>{dia("005", "1", d(31, 3), 200), dia("005", "2", d(1, 3), 100)} << qint64(0)
        << true << QStringList{"+", "+"} << QList<qint64>{100, 300} << qint64(300);
}

void TstExtratoRegras::saldos()
{
    QFETCH(qint64, saldoConta);
    QFETCH(QList<Entrada>, entradas);
    QFETCH(qint64, inicial);
    QFETCH(bool, comLancamentos);
    QFETCH(QStringList, sinais);
    QFETCH(QList<qint64>, correntes);
    QFETCH(qint64, final_);
    TestContext t;
    cenarioCom(t, entradas, centavos(saldoConta));
    auto r = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Processamento);
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    const ExtratoAConciliar &e = r.value;
    QCOMPARE(e.saldoInicial, centavos(inicial));
    QCOMPARE(e.comLancamentos, comLancamentos);
    QStringList s;
    QList<qint64> c;
    for (const Item &i : e.itens) {
        s << textoSinal(i.lancamento.sinal);
        // Dividing the raw amount by 100 gives the centavos in which the rows are written.
        c << i.saldo.raw() / 100;
    }
    QCOMPARE(s, sinais);
    QCOMPARE(c, correntes);
    QCOMPARE(e.saldoFinal, centavos(final_));
}

// The account as rule A matches it: the bank as "000", the agency and the account
// whatever their letter case; another agency's entries are left out.
void TstExtratoRegras::contaPorRegraA()
{
    TestContext t;
    // The shared set takes a function that builds one entry from a document, a number and an
    // amount; here entry n falls on day 2 + n of March. All dates stay inside the period, so only
    // the account match can leave an entry out.
    QList<Entrada> entradas =
        entradasRegraA([](const QString &doc, int n, qint64 valor) { return dia("005", doc, d(2 + n, 3), valor); });
    Entrada maiuscula = dia("005", "4", d(5, 3), 800);
    maiuscula.conta = "ABC-1";
    entradas << maiuscula;
    cenarioCom(t, entradas);
    // The bank is given as "1" and must still find the entries stored under its padded form.
    Selecao s = selecaoMarco("1");
    auto a = extratoAConciliar(t.db(), s, DataSelecao::Processamento);
    QVERIFY(a.ok());
    QCOMPARE(a.value.itens.size(), 1);
    QCOMPARE(a.value.itens[0].lancamento.documento, QStringLiteral("1"));
    // The bank stays "1" and only the account changes. Two entries must match: the upper-case one
    // added above and one from the shared set.
    s.conta = "ABC-1";
    auto b = extratoAConciliar(t.db(), s, DataSelecao::Vencimento);
    QVERIFY(b.ok());
    QCOMPARE(b.value.itens.size(), 2);
    // The account is not registered as typed: its balance counts as zero.
    QCOMPARE(b.value.saldoInicial, Money());
}

// By due date: an entry due in the period but processed before it is listed; one
// processed in the period but due after it is not.
void TstExtratoRegras::porVencimento()
{
    TestContext t;
    // The account starts at zero, so the opening balance checked at the end can come only from the
    // entries.
    cenarioExtrato(t, Money());
    Entrada a = dia("005", "1", d(10, 3), 100);
    a.processamento = d(20, 2);
    Entrada b = dia("005", "2", d(10, 4), 200);
    b.processamento = d(10, 3);
    guarda(t, a);
    guarda(t, b);
    auto v = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Vencimento);
    QVERIFY(v.ok());
    QCOMPARE(v.value.itens.size(), 1);
    QCOMPARE(v.value.itens[0].lancamento.documento, QStringLiteral("1"));
    auto p = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Processamento);
    QVERIFY(p.ok());
    // By processing date, entry 1 of 20 February lies before the period. It is not lost but moves
    // into the opening balance as a credit of 100, while entry 2 becomes the only item.
    QCOMPARE(p.value.saldoInicial, centavos(100));
    QCOMPARE(p.value.itens.size(), 1);
    QCOMPARE(p.value.itens[0].lancamento.documento, QStringLiteral("2"));
}

// An account without a stored balance and an account that is not registered both read as zero with
// an ok result, so a caller cannot tell them apart by the value.
void TstExtratoRegras::saldoDaConta_data()
{
    QTest::addColumn<QString>("conta");
    QTest::addColumn<bool>("semSaldo");
    QTest::addColumn<qint64>("saldo");
    QTest::newRow("registered") << "56789-0" << false << qint64(123456);
    QTest::newRow("no balance stored") << "56789-0" << true << qint64(0);
    QTest::newRow("not registered") << "00000-0" << false << qint64(0);
}

void TstExtratoRegras::saldoDaConta()
{
    QFETCH(QString, conta);
    QFETCH(bool, semSaldo);
    QFETCH(qint64, saldo);
    TestContext t;
    cenarioExtrato(t, centavos(123456), semSaldo);
    Selecao s = selecaoMarco();
    s.conta = conta;
    auto r = saldoConciliado(t.db(), s);
    QVERIFY(r.ok());
    QCOMPARE(r.value, centavos(saldo));
}

void TstExtratoRegras::falhaDeLeitura()
{
    TestContext t;
    cenarioExtrato(t);
    QSqlQuery q(t.db().handle());
    // With Historico out of reach the signs cannot be read. The whole statement must then fail,
    // and not return entries without signs, which would look valid and leave the balances wrong.
    QVERIFY(q.exec("ALTER TABLE Historico RENAME TO HistoricoFora"));
    auto r = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Processamento);
    // The table gets its name back before the result is checked: a failing QVERIFY returns at once
    // and would leave it renamed.
    QVERIFY(q.exec("ALTER TABLE HistoricoFora RENAME TO Historico"));
    QVERIFY(!r.ok());
}

// Columns count from 1. The folha value is the column where the sheet number's label begins, and
// each title ends in a space because the time is printed right after it.
void TstExtratoRegras::cabecalhos_data()
{
    QTest::addColumn<int>("variante");
    QTest::addColumn<int>("folha");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<Colunas>("colunas");
    using C = Colunas;
    QTest::newRow("unreconciled") << int(Variante::AConciliar) << 76 << "Extrato de Conta Corrente a Conciliar. "
                                  << C{{1, "Vencimento"}, {12, "Hist"}, {21, "Documento"}, {33, "Observacao"},
                                       {50, "Numero"}, {60, "Valor"}, {78, "Saldo"}};
    QTest::newRow("unreconciled viewer")
        << int(Variante::AConciliarVideo) << 76 << "Extrato de Conta Corrente a Conciliar por Vencimento. "
        << C{{1, "Vencimento"}, {13, "Historico"}, {50, "Numero"}, {60, "Valor"}, {78, "Saldo"}};
    QTest::newRow("reconciled") << int(Variante::Conciliado) << 75 << "Extrato de Conta Corrente Conciliado. "
                                << C{{4, "Data"}, {12, "Hist."}, {21, "Documento"}, {33, "Observacao"}, {52, "Valor"},
                                     {67, "Saldo"}};
    QTest::newRow("reconciled viewer")
        << int(Variante::ConciliadoVideo) << 75 << "Extrato de Conta Corrente Conciliado. "
        << C{{4, "Data"}, {26, "Historico"}, {52, "Valor"}, {67, "Saldo"}, {78, "Extrato"}};
    QTest::newRow("general") << int(Variante::Geral) << 76 << "Extrato de Conta Corrente Geral. "
                             << C{{4, "Data"}, {12, "Hist."}, {21, "Documento"}, {33, "Observacao"}, {52, "Valor"},
                                  {67, "Saldo"}};
    QTest::newRow("general viewer") << int(Variante::GeralVideo) << 76 << "Extrato de Conta Corrente Geral. "
                                    << C{{4, "Data"}, {26, "Historico"}, {52, "Valor"}, {67, "Saldo"},
                                         {78, "Extrato"}};
}

// The header's lines on the recording back-end: the centred title (not on the
// unreconciled viewer), title and time, period, date and sheet, the account, the
// heads between two rules; Courier New 11 and not bold afterwards; Linhas 8.
void TstExtratoRegras::cabecalhos()
{
    QFETCH(int, variante);
    QFETCH(int, folha);
    QFETCH(QString, titulo);
    // The alias is needed here: written out, the type has a comma that the macro would take as an
    // argument separator.
    QFETCH(Colunas, colunas);
    const Variante v = Variante(variante);
    ImpressaoPagina p;
    // The header goes on the second page, so "Folha:  2" shows that the number follows the page
    // and is not fixed at 1.
    p.novaPagina();
    // The result is 8 for all six forms, although five of them print nine lines and the
    // unreconciled viewer prints eight.
    QCOMPARE(cabecalho(p, v, dados()), 8);
    QCOMPARE(p.fonte().family, QStringLiteral("Courier New"));
    QCOMPARE(p.fonte().size, 11.0);
    QVERIFY(!p.fonte().bold);
    QStringList l = pagina(p, 2);
    // The two branches check and drop the lines above the title. What remains is the same six
    // lines for every form: title, period, account, rule, heads, rule.
    if (v == Variante::AConciliarVideo) {
        QCOMPARE(l.size(), 8);
        QCOMPARE(l.mid(0, 2), (QStringList{"", ""}));
        l = l.mid(2);
    } else {
        QCOMPARE(l.size(), 9);
        QCOMPARE(l[0], QString());
        QCOMPARE(l[1].trimmed(), QStringLiteral("ACADEMIA KELMO"));
        // The comparison above trims the line, so this check is what shows that the title is
        // indented.
        QVERIFY(l[1].startsWith(u' '));
        QCOMPARE(l[2], QString());
        l = l.mid(3);
    }
    QCOMPARE(l[0], titulo + "14:05:09");
    const QString periodo = QStringLiteral("Período de 01/03/2024 à 31/03/2024.");
    // 49 characters of period plus folha - 50 of date put the label at column folha: for 76, 49 +
    // 26 = 75 characters come before it.
    QCOMPARE(l[1], periodo.leftJustified(49) + QStringLiteral("Data - 05/03/2024").leftJustified(folha - 50) +
                       QStringLiteral("Folha:  2"));
    QCOMPARE(l[2], QStringLiteral("Banco.: 001").leftJustified(31) + QStringLiteral("Agencia.: 1234").leftJustified(31) +
                       QStringLiteral("Conta.: 56789-0"));
    QCOMPARE(l[3], regua(86));
    QString cabecas;
    // Padding to one less than the column makes each head start exactly on it: "Vencimento" takes
    // columns 1 to 10, is padded to 11, and "Hist" begins at 12.
    for (const auto &[coluna, texto] : colunas)
        cabecas = cabecas.leftJustified(coluna - 1) + texto;
    QCOMPARE(l[4], cabecas);
    QCOMPARE(l[5], regua(86));
}

// The printout from the selection form: opening line, entry lines at their columns
// (an entry without a sign one column shorter), closing line and rule.
void TstExtratoRegras::impressao()
{
    TestContext t;
    cenarioExtrato(t, centavos(100000));
    guarda(t, dia("006", "77", d(20, 2), 3050));
    Entrada a = dia("005", "123", d(2, 3), 123456);
    // The entry is due on 9 April but processed on 2 March. It is therefore printed first, ahead
    // of the one of 3 March, while the line shows the due date.
    a.data = d(9, 4);
    // Both texts are longer than their fields, so the expected line shows the cut: ten characters
    // leave "DEPOSITO E", and twenty leave the note without its last word.
    a.deschistorico = "DEPOSITO EM DINHEIRO";
    a.observacao = "Nota de um deposito longo";
    guarda(t, a);
    // History 999 gives no sign, so the line prints 7,00 but the balance stays at 2.204,06.
    guarda(t, dia("999", "5", d(3, 3), 700));
    auto e = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Processamento);
    QVERIFY(e.ok());
    ImpressaoPagina p;
    PaginaExtrato pg(p, Variante::AConciliar, dados());
    imprimeAConciliar(pg, e.value);
    QVERIFY(p.fimDocumento());
    const QStringList l = pagina(p, 1);
    QCOMPARE(l.mid(0, 9), cabecalhoEsperado(Variante::AConciliar));
    QCOMPARE(l.mid(9), (QStringList{
                           QStringLiteral("     S A L D O   A C U M U L A D O > > > > > > > >").leftJustified(72) +
                               QStringLiteral("       969,50"),
                           QString(),
                           // date, description (10), document (10), note (20), amount (13), sign, balance (13)
                           QStringLiteral("09/04/2024 DEPOSITO E ") + QStringLiteral("123").rightJustified(10) +
                               QStringLiteral(" Nota de um deposito   ") + QStringLiteral("1.234,56").rightJustified(13) +
                               QStringLiteral("+  ") + QStringLiteral("2.204,06").rightJustified(13),
                           QStringLiteral("03/03/2024 HIST 999   ") + QStringLiteral("5").rightJustified(10) + QString(23, u' ') +
                               QStringLiteral("7,00").rightJustified(13) + QStringLiteral("  ") +
                               QStringLiteral("2.204,06").rightJustified(13),
                           QStringLiteral("    S A L D O   A T U A L > > > > > > > > > > > >").leftJustified(72) +
                               QStringLiteral("     2.204,06"),
                           regua(86)}));
    // Linhas ends at 12 while fifteen lines stand on the page, nine of header and six below, so it
    // must not be read as the number of printed lines.
    QCOMPARE(pg.Linhas, 8 + 1 + 2 + 1);
}

// No entry in the period: the header and the no-entry closing line with the opening
// balance (the reconciled balance plus the earlier entries).
void TstExtratoRegras::impressaoSemLancamentos()
{
    TestContext t;
    cenarioExtrato(t, centavos(100000));
    guarda(t, dia("006", "1", d(20, 2), 2500));
    auto e = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Processamento);
    QVERIFY(e.ok());
    ImpressaoPagina p;
    PaginaExtrato pg(p, Variante::AConciliar, dados());
    imprimeAConciliar(pg, e.value);
    const QStringList l = pagina(p, 1);
    // Nine header lines, the closing line and a rule: without entries the opening line is not
    // printed.
    QCOMPARE(l.size(), 11);
    QCOMPARE(l[9], QStringLiteral("    S A L D O   A T U A L .......: ").leftJustified(72) + QStringLiteral("       975,00"));
    QCOMPARE(l[10], regua(86));

    // The same statement goes through the viewer's print. Its header has eight lines, the rule
    // comes before the closing line and not after it, and the text is indented by 19.
    ImpressaoPagina q;
    PaginaExtrato pv(q, Variante::AConciliarVideo, dados());
    imprimeAConciliarVideo(pv, e.value);
    const QStringList v = pagina(q, 1);
    QCOMPARE(v.size(), 10);
    QCOMPARE(v[8], regua(86));
    QCOMPARE(v[9], QString(19, u' ') + QStringLiteral("S A L D O   A T U A L .......: ").leftJustified(52) +
                       QStringLiteral("       975,00"));
}

// A printed page takes 47 entries and a page of the viewer's print 17. With 46 the closing lines
// still fit; with 47 the page is full, so they move to a second page that has no entries, hence
// the 0.
void TstExtratoRegras::quebras_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<int>("entradas");
    QTest::addColumn<QList<int>>("porPagina"); // entry lines on each page
    QTest::addColumn<bool>("soCabecalhoNoFim"); // the closing lines alone on the last page
    QTest::newRow("printout, one page") << false << 46 << QList<int>{46} << false;
    QTest::newRow("printout, closing on a page of its own") << false << 47 << QList<int>{47, 0} << true;
    QTest::newRow("printout, two pages") << false << 60 << QList<int>{47, 13} << false;
    QTest::newRow("viewer's print, two pages") << true << 20 << QList<int>{17, 3} << false;
    QTest::newRow("viewer's print, closing on a page of its own") << true << 17 << QList<int>{17, 0} << true;
}

// The page test runs before each entry and once before the closing lines: entries
// of other accounts between them change nothing.
void TstExtratoRegras::quebras()
{
    QFETCH(bool, video);
    QFETCH(int, entradas);
    QFETCH(QList<int>, porPagina);
    QFETCH(bool, soCabecalhoNoFim);
    TestContext t;
    cenarioExtrato(t);
    guardaComOutraAgencia(t, entradas);
    auto e = extratoAConciliar(t.db(), selecaoMarco(), video ? DataSelecao::Vencimento : DataSelecao::Processamento);
    QVERIFY(e.ok());
    ImpressaoPagina p;
    PaginaExtrato pg(p, video ? Variante::AConciliarVideo : Variante::AConciliar, dados());
    if (video)
        imprimeAConciliarVideo(pg, e.value);
    else
        imprimeAConciliar(pg, e.value);
    // A page that continues must carry the rule ending in ">>>", 83 dashes wide on the printout
    // and 86 on the viewer's print. Entry lines are recognised by the first digit of their date,
    // so the fixture's entries must fall on days 01 to 29; a day 30 or 31 would not be counted.
    conferePaginas(
        p, porPagina, regua(video ? 86 : 83) + QStringLiteral(">>>"),
        [](const QString &s) {
            return s.startsWith(QStringLiteral("0")) || s.startsWith(QStringLiteral("1")) ||
                   s.startsWith(QStringLiteral("2"));
        },
        true);
    // A failed check inside a helper returns only from that helper, so the slot has to ask before
    // it goes on to read the last page.
    if (QTest::currentTestFailed())
        return;
    const QStringList ultima = pagina(p, porPagina.size());
    // A last page without entries holds the header plus two closing lines: 9 + 2 on the printout,
    // 8 + 2 on the viewer's print. For the other rows the size is compared with itself, so nothing
    // is checked.
    QCOMPARE(ultima.size(), (soCabecalhoNoFim ? (video ? 8 : 9) + 2 : ultima.size()));
    // The wording with "> > >" is the closing line of a statement with entries. It must appear
    // even when the last page itself has none, unlike the dotted form used for an empty period.
    QVERIFY(ultima.join('\n').contains(QStringLiteral("S A L D O   A T U A L > > >")));
}

// The viewer's list: the opening item and an empty one, each signed entry as two
// items and an empty one in its column, entries without a sign left out, the closing
// item; the bars at 12, 45, 62 and 78 and the balances at 80-92.
void TstExtratoRegras::lista()
{
    TestContext t;
    cenarioExtrato(t, centavos(100000));
    Entrada c = dia("005", "123", d(2, 3), 123456);
    c.observacao = "Nota";
    guarda(t, c);
    guarda(t, dia("006", "45", d(3, 3), 5000));
    guarda(t, dia("999", "9", d(4, 3), 700));
    auto e = extratoAConciliar(t.db(), selecaoMarco(), DataSelecao::Vencimento);
    QVERIFY(e.ok());
    const QStringList l = listaAConciliar(e.value);
    // The 40 characters of the opening or closing text, these 39 spaces and a 13-character amount
    // make 92, which puts the balance under those of the entries.
    const QString fundo(39, u' ');
    // A credit stands between the bars at 62 and 78, a debit with its minus between those at 45
    // and 62. The balances run 1.000,00 + 1.234,56 = 2.234,56, then - 50,00 = 2.184,56. An empty
    // note still leaves the bar and a space after the document.
    QCOMPARE(l, (QStringList{
                    QStringLiteral("     S A L D O   A C U M U L A D O:     ") + fundo + QStringLiteral("     1.000,00"),
                    QString(),
                    QStringLiteral("02/03/2024 | ") + QStringLiteral("HIST 005").leftJustified(30) +
                        QStringLiteral(" |                | ") + QStringLiteral("1.234,56").rightJustified(13) +
                        QStringLiteral(" | ") + QStringLiteral("2.234,56").rightJustified(13),
                    QStringLiteral("       123 | Nota"),
                    QString(),
                    QStringLiteral("03/03/2024 | ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral(" | -") +
                        QStringLiteral("50,00").rightJustified(13) + QStringLiteral(" |               | ") +
                        QStringLiteral("2.184,56").rightJustified(13),
                    QStringLiteral("        45 | "),
                    QString(),
                    QStringLiteral("     S A L D O   A T U A L .......:     ") + fundo + QStringLiteral("     2.184,56")}));
    // Items 2 and 5 are the first lines of the two signed entries. at() counts from 0, so position
    // 11 is column 12.
    for (int i : {2, 5}) {
        QCOMPARE(l[i].at(11), u'|');
        QCOMPARE(l[i].at(44), u'|');
        QCOMPARE(l[i].at(61), u'|');
        QCOMPARE(l[i].at(77), u'|');
        QCOMPARE(l[i].size(), 92);
    }
    QCOMPARE(l.last().size(), 92);
    QCOMPARE(legendaAConciliarVideo(selecaoMarco()),
             QStringLiteral("Extrato a Conciliar por Vencimento. Período de 01/03/2024 à 31/03/2024."));
}

// The class with Q_OBJECT is declared in this .cpp, so its generated meta-object code has to be
// included here, after the class; without it the program does not link.
QTEST_MAIN(TstExtratoRegras)
#include "tst_extratoregras.moc"
