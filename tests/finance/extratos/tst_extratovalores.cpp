// Amounts on the statements: every printed page and list of the three statements
// with amounts that fit their 13 columns (up to 13 characters wide) is the text kept
// in extratos_valores_comuns.txt, byte for byte.
#include "ExtratoFixture.h"
#include <QCoreApplication>
#include <QFile>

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

} // namespace

class TstExtratoValores : public QObject {
    Q_OBJECT
private slots:
    void valoresComunsComoAntes();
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

QTEST_MAIN(TstExtratoValores)
#include "tst_extratovalores.moc"
