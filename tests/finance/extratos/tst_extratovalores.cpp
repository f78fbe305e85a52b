// Amounts on the statements: every printed page and list of the three statements
// with amounts that fit their 13 columns (up to 13 characters wide) is the text kept
// in extratos_valores_comuns.txt, byte for byte; wider amounts and balances are
// printed and listed whole, on the pages, in the lists and in the viewers.
#include "ExtratoFixture.h"
#include "finance/extratos/RelExtratoAConciliarVideo.h"
#include "finance/extratos/RelExtratoPeriodoVideo.h"
#include "support/FormDriver.h"
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::extratos;

namespace {

const QString kReferencia =
    QStringLiteral(KELMO_SOURCE_DIR "/tests/finance/extratos/extratos_valores_comuns.txt");

Selecao periodo(const QString &inicial, const QString &final_)
{
    Selecao s = selecaoMarco();
    s.dataInicial = inicial;
    s.dataFinal = final_;
    return s;
}

// Unreconciled entries: one before March, then in March a credit, a debit that takes
// the balance to -9.999.930,49 on the general statement, a credit of 89.999.999,99, one
// without a sign and a debit by its control number. Reconciled ones: one before March,
// a debit and a credit. Every amount, balance and total is at most 13 characters wide.
void cenarioComum(TestContext &t)
{
    Entrada antes = dia("006", "10", d(20, 2), 3050);
    Entrada credito = dia("005", "123", d(2, 3), 123456);
    credito.processamento = d(1, 3);
    credito.deschistorico = "DEPOSITO EM DINHEIRO";
    credito.observacao = "Nota de um deposito longo";
    Entrada grande = dia("006", "4567890123", d(3, 3), 1000123455);
    grande.observacao = "Compra do predio";
    Entrada maior = dia("005", "77", d(4, 3), 8999999999);
    Entrada semSinal = dia("999", "5", d(5, 3), 700);
    Entrada controle = dia("005", "6", d(6, 3), 5000);
    controle.controle = "00042";
    Entrada anterior = conciliadaEm(dia("005", "1", d(10, 2), 10000), d(10, 2));
    Entrada debito = conciliadaEm(dia("006", "8", d(8, 3), 100000), d(9, 3));
    debito.processamento = d(7, 3);
    Entrada credito2 = conciliadaEm(dia("005", "9", d(10, 3), 9999), d(11, 3));
    credito2.observacao = "Estorno";
    cenarioCom(t, {antes, credito, grande, maior, semSinal, controle, anterior, debito, credito2});
}

void secao(QStringList &out, const QString &nome, const QStringList &linhas)
{
    out << QStringLiteral("### ") + nome;
    out += linhas;
}

void paginas(QStringList &out, const QString &nome, ImpressaoPagina &p)
{
    QVERIFY(p.fimDocumento());
    secao(out, nome, p.textos());
}

// Every page and list of the scenario: March with its entries, from the 4th of March
// (the widest balances brought forward) and April with none.
QStringList tudo(TestContext &t)
{
    QStringList out;
    for (const auto &[mes, s] :
         {std::pair{QStringLiteral("março"), selecaoMarco()},
          std::pair{QStringLiteral("de 4 de março"), periodo(QStringLiteral("04/03/2024"), QStringLiteral("31/03/2024"))},
          std::pair{QStringLiteral("abril"), periodo(QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"))}}) {
        auto porProcessamento = extratoAConciliar(t.db(), s, DataSelecao::Processamento);
        auto porVencimento = extratoAConciliar(t.db(), s, DataSelecao::Vencimento);
        if (!porProcessamento.ok() || !porVencimento.ok()) {
            QTest::qFail("reading the unreconciled statement", __FILE__, __LINE__);
            return {};
        }
        {
            ImpressaoPagina p;
            PaginaExtrato pg(p, Variante::AConciliar, dados(s));
            imprimeAConciliar(pg, porProcessamento.value);
            paginas(out, QStringLiteral("a conciliar, impresso, ") + mes, p);
        }
        {
            ImpressaoPagina p;
            PaginaExtrato pg(p, Variante::AConciliarVideo, dados(s));
            imprimeAConciliarVideo(pg, porVencimento.value);
            paginas(out, QStringLiteral("a conciliar, impresso do vídeo, ") + mes, p);
        }
        secao(out, QStringLiteral("a conciliar, lista, ") + mes, listaAConciliar(porVencimento.value));
        for (const auto &[tipo, nome, papel, video] :
             {std::tuple{Extrato::Conciliado, QStringLiteral("conciliado"), Variante::Conciliado,
                         Variante::ConciliadoVideo},
              std::tuple{Extrato::Geral, QStringLiteral("geral"), Variante::Geral, Variante::GeralVideo}}) {
            auto e = extratoPeriodo(t.db(), s, tipo);
            if (!e.ok()) {
                QTest::qFail("reading the period statement", __FILE__, __LINE__);
                return {};
            }
            {
                ImpressaoPagina p;
                PaginaExtrato pg(p, papel, dados(s));
                imprimePeriodo(pg, e.value);
                paginas(out, nome + QStringLiteral(", impresso, ") + mes, p);
            }
            {
                ImpressaoPagina p;
                PaginaExtrato pg(p, video, dados(s));
                imprimePeriodoVideo(pg, e.value);
                paginas(out, nome + QStringLiteral(", impresso do vídeo, ") + mes, p);
            }
            secao(out, nome + QStringLiteral(", lista, ") + mes, listaPeriodo(e.value));
        }
    }
    return out;
}

// Two debits from a balance of zero, 10.000.000,00 and 90.000.000,00 (document 1 on
// 02/03, document 2 on 03/03): the balance goes to -10.000.000,00, then to
// -100.000.000,00, and the debits add up to 100.000.000,00. Reconciled on their own
// day for the reconciled and general statements, unreconciled for the other.
void cenarioLargo(TestContext &t, Extrato tipo)
{
    QList<Entrada> e{dia("006", "1", d(2, 3), 1000000000), dia("006", "2", d(3, 3), 9000000000)};
    if (tipo != Extrato::AConciliar)
        for (Entrada &x : e)
            x = conciliadaEm(x, x.data);
    cenarioCom(t, e, Money());
}

// The layouts: each printout and the lists.
enum class Saida { Impresso, ImpressoVideo, Lista };

// What the statement of `tipo` gives in that layout: a printout's lines after its
// page header, or the list's items.
QStringList corpo(TestContext &t, Extrato tipo, Saida saida)
{
    const Selecao s = selecaoMarco();
    ImpressaoPagina p;
    int cabecalho = 0;
    if (tipo == Extrato::AConciliar) {
        auto e = extratoAConciliar(t.db(), s,
                                   saida == Saida::Impresso ? DataSelecao::Processamento : DataSelecao::Vencimento);
        if (!e.ok())
            return {e.status.text()};
        if (saida == Saida::Lista)
            return listaAConciliar(e.value);
        PaginaExtrato pg(p, saida == Saida::Impresso ? Variante::AConciliar : Variante::AConciliarVideo, dados(s));
        if (saida == Saida::Impresso)
            imprimeAConciliar(pg, e.value);
        else
            imprimeAConciliarVideo(pg, e.value);
        cabecalho = saida == Saida::Impresso ? 9 : 8;
    } else {
        auto e = extratoPeriodo(t.db(), s, tipo);
        if (!e.ok())
            return {e.status.text()};
        if (saida == Saida::Lista)
            return listaPeriodo(e.value);
        const bool conciliado = tipo == Extrato::Conciliado;
        PaginaExtrato pg(p,
                         saida == Saida::Impresso ? (conciliado ? Variante::Conciliado : Variante::Geral)
                                                  : (conciliado ? Variante::ConciliadoVideo : Variante::GeralVideo),
                         dados(s));
        if (saida == Saida::Impresso)
            imprimePeriodo(pg, e.value);
        else
            imprimePeriodoVideo(pg, e.value);
        cabecalho = 9;
    }
    return pagina(p, 1).mid(cabecalho);
}

const QString kDebito1 = QStringLiteral("10.000.000,00"), kDebito2 = QStringLiteral("90.000.000,00");
const QString kSaldo1 = QStringLiteral("-10.000.000,00"), kSaldo2 = QStringLiteral("-100.000.000,00");
const QString kDebitos = QStringLiteral("100.000.000,00");
const QString kZero = QStringLiteral("0,00").rightJustified(13);

} // namespace

class TstExtratoValores : public QObject {
    Q_OBJECT
private slots:
    void valoresComunsComoAntes();
    void valoresLargosInteiros_data();
    void valoresLargosInteiros();
    void valoresLargosNosVisualizadores();
};

// Pages and lists whose amounts fit: the text kept, byte for byte. On a difference
// the text made is left beside the test program for comparison.
void TstExtratoValores::valoresComunsComoAntes()
{
    TestContext t;
    cenarioComum(t);
    const QStringList feito = tudo(t);
    if (QTest::currentTestFailed())
        return;
    const QByteArray texto = feito.join(u'\n').toUtf8() + '\n';
    QFile f(kReferencia);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(kReferencia));
    const QByteArray esperado = f.readAll();
    if (texto != esperado) {
        QFile atual(QCoreApplication::applicationDirPath() + QStringLiteral("/extratos_valores_comuns.atual.txt"));
        if (atual.open(QIODevice::WriteOnly | QIODevice::Truncate))
            atual.write(texto);
        const QStringList e = QString::fromUtf8(esperado).split(u'\n');
        for (int i = 0; i < qMax(e.size(), feito.size() + 1); ++i) {
            const QString a = i < feito.size() ? feito[i] : QString();
            const QString b = i < e.size() ? e[i] : QString();
            QCOMPARE(a, b);
        }
        QFAIL("the text differs from the kept one");
    }
}

void TstExtratoValores::valoresLargosInteiros_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QStringList>("linhas");

    // The unreconciled statement: opening balance at column 73 (72 on the viewer's
    // print), each entry's amount, sign and balance, the closing balance.
    const QString acumulado = QStringLiteral("S A L D O   A C U M U L A D O > > > > > > > >");
    const QString atual = QStringLiteral("S A L D O   A T U A L > > > > > > > > > > > >");
    QTest::newRow("unreconciled, printout")
        << int(Extrato::AConciliar) << int(Saida::Impresso)
        << QStringList{(QString(5, u' ') + acumulado).leftJustified(72) + kZero,
                       QString(),
                       QStringLiteral("02/03/2024 HIST 006            1") + QString(23, u' ') + kDebito1 +
                           QStringLiteral("-  ") + kSaldo1,
                       QStringLiteral("03/03/2024 HIST 006            2") + QString(23, u' ') + kDebito2 +
                           QStringLiteral("-  ") + kSaldo2,
                       (QString(4, u' ') + atual).leftJustified(72) + kSaldo2,
                       QString(86, u'-')};
    const QString video = QStringLiteral("  ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral("  ");
    QTest::newRow("unreconciled, viewer's print")
        << int(Extrato::AConciliar) << int(Saida::ImpressoVideo)
        << QStringList{QString(),
                       (QString(20, u' ') + acumulado).leftJustified(71) + kZero,
                       QString(),
                       QStringLiteral("02/03/2024") + video + QStringLiteral("1").rightJustified(10) +
                           QStringLiteral("  ") + kDebito1 + QStringLiteral("-  ") + kSaldo1,
                       QString(),
                       QString(),
                       QStringLiteral("03/03/2024") + video + QStringLiteral("2").rightJustified(10) +
                           QStringLiteral("  ") + kDebito2 + QStringLiteral("-  ") + kSaldo2,
                       QString(),
                       QString(),
                       QString(86, u'-'),
                       (QString(19, u' ') + atual).leftJustified(71) + kSaldo2};
    const QString lista = QStringLiteral(" | ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral(" | -");
    const QString semCredito = QStringLiteral(" |               | ");
    QTest::newRow("unreconciled, list")
        << int(Extrato::AConciliar) << int(Saida::Lista)
        << QStringList{QStringLiteral("     S A L D O   A C U M U L A D O:     ") + QString(39, u' ') + kZero,
                       QString(),
                       QStringLiteral("02/03/2024") + lista + kDebito1 + semCredito + kSaldo1,
                       QStringLiteral("         1 | "),
                       QString(),
                       QStringLiteral("03/03/2024") + lista + kDebito2 + semCredito + kSaldo2,
                       QStringLiteral("         2 | "),
                       QString(),
                       QStringLiteral("     S A L D O   A T U A L .......:     ") + QString(39, u' ') + kSaldo2};

    // The reconciled and general statements: balance brought forward and closing
    // balance at column 62, the entries, the debit total pushing the credit total on.
    const QString anterior = QString(13, u' ') + QStringLiteral("S A L D O  A N T E R I O R").leftJustified(48);
    const QString atualPeriodo = QString(13, u' ') + QStringLiteral("S A L D O  A T U A L").leftJustified(48);
    const QString totais = QStringLiteral("TOTAL DÉBITO...: ") + kDebitos + QString(24, u' ') +
                           QStringLiteral("TOTAL CRÉDITO..: ") + kZero;
    for (auto [tipo, nome] : {std::pair{Extrato::Conciliado, "reconciled"}, std::pair{Extrato::Geral, "general"}}) {
        QTest::addRow("%s, printout", nome)
            << int(tipo) << int(Saida::Impresso)
            << QStringList{anterior + kZero,
                           QString(),
                           QStringLiteral("02/03/2024 HIST 006          1") + QString(17, u' ') + kDebito1 +
                               QStringLiteral("- ") + kSaldo1,
                           QStringLiteral("03/03/2024 HIST 006          2") + QString(17, u' ') + kDebito2 +
                               QStringLiteral("- ") + kSaldo2,
                           atualPeriodo + kSaldo2,
                           QString(),
                           totais,
                           QString(86, u'-')};
        const QString entrada = QStringLiteral("   ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral("  ");
        QTest::addRow("%s, viewer's print", nome)
            << int(tipo) << int(Saida::ImpressoVideo)
            << QStringList{anterior + kZero,
                           QString(),
                           QStringLiteral("02/03/2024") + entrada + kDebito1 + QStringLiteral("-  ") + kSaldo1 +
                               QStringLiteral("  02/03/2024"),
                           QStringLiteral("         1"),
                           QString(),
                           QStringLiteral("03/03/2024") + entrada + kDebito2 + QStringLiteral("-  ") + kSaldo2 +
                               QStringLiteral("  03/03/2024"),
                           QStringLiteral("         2"),
                           QString(),
                           atualPeriodo + kSaldo2,
                           QString(),
                           totais,
                           QString(86, u'-')};
        QTest::addRow("%s, list", nome)
            << int(tipo) << int(Saida::Lista)
            << QStringList{QString(13, u' ') + QStringLiteral("S A L D O  A N T E R I O R") + QString(40, u' ') + kZero,
                           QString(),
                           QStringLiteral("02/03/2024") + lista + kDebito1 + semCredito + kSaldo1 +
                               QStringLiteral(" | 02/03/2024"),
                           QStringLiteral("         1 | "),
                           QString(),
                           QStringLiteral("03/03/2024") + lista + kDebito2 + semCredito + kSaldo2 +
                               QStringLiteral(" | 03/03/2024"),
                           QStringLiteral("         2 | "),
                           QString(),
                           QString(13, u' ') + QStringLiteral("S A L D O  A T U A L      ") + QString(40, u' ') + kSaldo2,
                           QString(),
                           QString(7, u' ') + QStringLiteral("TOTAL DÉBITO...: ") + kDebitos + QString(15, u' ') +
                               QStringLiteral("TOTAL CRÉDITO..: ") + kZero};
    }
}

// A balance of -10.000.000,00 or -100.000.000,00 and a total of 100.000.000,00 are
// printed and listed whole, in every layout of every statement; the rest of their
// line moves on by the characters they take beyond their 13.
void TstExtratoValores::valoresLargosInteiros()
{
    QFETCH(int, tipo);
    QFETCH(int, saida);
    QFETCH(QStringList, linhas);
    TestContext t;
    cenarioLargo(t, Extrato(tipo));
    QCOMPARE(corpo(t, Extrato(tipo), Saida(saida)), linhas);
}

// The three viewers list the wide balances whole: their list holds the statement's
// items as they are made.
void TstExtratoValores::valoresLargosNosVisualizadores()
{
    for (Extrato tipo : {Extrato::AConciliar, Extrato::Conciliado, Extrato::Geral}) {
        TestContext t;
        cenarioLargo(t, tipo);
        std::unique_ptr<RelExtratoVideo> v;
        if (tipo == Extrato::AConciliar)
            v = std::make_unique<RelExtratoAConciliarVideo>(t.ctx, nullptr);
        else if (tipo == Extrato::Conciliado)
            v = std::make_unique<RelExtratoConciliadoVideo>(t.ctx, nullptr);
        else
            v = std::make_unique<RelExtratoGeralVideo>(t.ctx, nullptr);
        v->setSelecao(selecaoMarco());
        QVERIFY(abre(v.get()));
        QStringList itens;
        for (int i = 0; i < v->LstDescricao->count(); ++i)
            itens << v->LstDescricao->item(i)->text();
        QCOMPARE(itens, corpo(t, tipo, Saida::Lista));
        QVERIFY2(itens.value(2).contains(QStringLiteral("| ") + kSaldo1), qPrintable(itens.value(2)));
        QVERIFY2(itens.value(5).contains(QStringLiteral("| ") + kSaldo2), qPrintable(itens.value(5)));
    }
}

QTEST_MAIN(TstExtratoValores)
#include "tst_extratovalores.moc"
