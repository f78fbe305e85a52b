#include "PagarFixture.h"
#include "finance/payables/ParcelasRegras.h"
#include "finance/payables/PesquisaCPRegras.h"

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
PedidoParcelas pedido(int n, const QString &dias = "30", const QString &doc = "NF12345678")
{
    PedidoParcelas p;
    p.cabecalho = tituloPadrao(30000);
    p.cabecalho.documento = doc;
    p.cabecalho.vencimento = QDate(2010, 1, 10);
    p.cabecalho.quantidadeParcelas = QString::number(n).rightJustified(2, u'0');
    p.numero = n;
    p.dias = dias;
    return p;
}
} // namespace

class TstParcelasRegras : public QObject {
    Q_OBJECT
private slots:
    void montagem()
    {
        auto l = montaParcelas(pedido(3));
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].vencimento, QString("10/01/2010"));
        QCOMPARE(l[1].vencimento, QString("09/02/2010"));
        QCOMPARE(l[2].vencimento, QString("11/03/2010"));
        for (const auto &x : l)
            QCOMPARE(x.valor, QString("300,00"));
        for (const auto &x : montaParcelas(pedido(4, "0")))
            QCOMPARE(x.vencimento, QString("10/01/2010"));
        QCOMPARE(documentoParcela("NF12345678", 1), QString("NF12345/1"));
        QCOMPARE(documentoParcela("AB", 3), QString("AB/3"));
        QCOMPARE(documentoParcela("NF12345678", 24), QString("NF12345/24"));
        QVERIFY(!recusaPlano(pedido(3)));
        QCOMPARE(recusaPlano(pedido(3, "")), std::optional<QString>(QString(TextoSemDias)));
    }

    void finaliza_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("noValor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("valor vazio") << "" << "10/01/2010" << true << "Atenção!!! Você deve digitar um valor válido para a 2ª parcela.";
        QTest::newRow("valor zero") << "0,00" << "10/01/2010" << true << "Atenção!!! Você deve digitar um valor maior que zero para a 2ª parcela.";
        QTest::newRow("data") << "10,00" << "31/02/2010" << false << "Atenção!!! Você deve digitar uma data válida para a 2ª parcela.";
    }
    void finaliza()
    {
        QFETCH(QString, valor);
        QFETCH(QString, data);
        QFETCH(bool, noValor);
        QFETCH(QString, mensagem);
        auto l = montaParcelas(pedido(3));
        QVERIFY(!finalizaParcelamento(l));
        l[1] = {valor, data};
        auto r = finalizaParcelamento(l);
        QVERIFY(r);
        QCOMPARE(r->linha, 2);
        QCOMPARE(r->noValor, noValor);
        QCOMPARE(r->mensagem, mensagem);
    }

    void geracaoTudoOuNada()
    {
        TestContext t;
        PedidoParcelas p = pedido(3);
        auto linhasP = montaParcelas(p);
        linhasP[2].valor = "100,00";
        const auto parcelas = parcelasDe(linhasP);
        // A failure on the third, retry declined: none remains.
        t.msgs->answer(7);
        auto falha = [](const QString &s) { return s == "3" ? DbStatus::error(DbCode::Other, "falha injetada") : DbStatus(); };
        QVERIFY(geraParcelasPerguntando(t.ctx, p.cabecalho, parcelas, falha).falhou());
        QVERIFY(t.msgs->lastText().contains("Ocorreu um erro na gravação de uma conta a pagar."));
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
        QCOMPARE(t.db().transactionDepth(), 0);
        // A title stored meanwhile under 00001: the plan takes the next numbers.
        Titulo outro = tituloPadrao();
        QVERIFY(gravaTitulo(t.ctx, outro, true).feito());
        QVERIFY(geraParcelas(t.ctx, p.cabecalho, parcelas).feito());
        auto rows = linhas(t, "ContaPagar", "ContaPagar1");
        QCOMPARE(rows.size(), 4);
        QStringList docs;
        for (int i = 1; i < 4; ++i) {
            const Row &r = rows[i];
            QCOMPARE(r.text("Controle"), QString::number(i + 1).rightJustified(5, u'0'));
            docs << r.text("Documento");
            QCOMPARE(r.text("QuantidadeParcelas"), QString("03"));
            QCOMPARE(r.text("Baixado"), QString("N"));
            QCOMPARE(r.money("ValorAtual"), r.money("Valor"));
            QVERIFY(r.value("ValorPago").isNullOrEmpty());
        }
        QCOMPARE(docs, QStringList({"NF12345/1", "NF12345/2", "NF12345/3"}));
        QCOMPARE(rows[3].money("Valor"), Money::fromCents(10000));
        QCOMPARE(rows[2].date("Data"), QDate(2010, 2, 9));
        // Only the single title has a card row.
        QCOMPARE(linhas(t, "LancFornecedor", "LancFornecedor6").size(), 1);
    }

    void linhasDaPesquisa()
    {
        TestContext t;
        Row r{{"Controle", "00042"}, {"Documento", "NF-0000000001234"}, {"Fornecedor", "00012"},
              {"DescFornecedor", "PESOS & CIA"}, {"Data", QDate(2024, 5, 6)}, {"Valor", Money::fromUnits(123456789)}};
        const QString l = linhaDocumento(r);
        QCOMPARE(l.size(), 92);
        QCOMPARE(l.left(5), QString("00042"));
        QCOMPARE(l.mid(7, 10), QString("NF-0000000"));
        QCOMPARE(l.mid(19, 8), QString("00012 - "));
        QCOMPARE(l.mid(68, 10), QString("06/05/2024"));
        QCOMPARE(l.mid(79), QString("123.456.789,0"));
        r.set("Documento", "AB");
        r.set("Valor", Money::fromCents(10050));
        QCOMPARE(linhaDocumento(r).mid(7, 10), QString("        AB"));
        QCOMPARE(linhaDocumento(r).right(13), QString("       100,50"));
        QCOMPARE(codigoDaLinha(l), QString("00042"));

        // The filter: state and supplier, by due date then number.
        auto poe = [&](const char *c, const char *forn, QDate d, const char *baixado) {
            QVERIFY(t.db().table("ContaPagar").insert({{"Controle", c}, {"Fornecedor", forn}, {"Data", d},
                                                       {"Baixado", baixado}, {"Valor", Money::fromCents(100)}}).ok());
        };
        poe("00003", "00012", QDate(2024, 1, 1), "N");
        poe("00001", "00012", QDate(2024, 1, 1), "N");
        poe("00002", "00013", QDate(2023, 1, 1), "N");
        poe("00004", "00012", QDate(2024, 1, 1), "S");
        auto codigos = [&](bool b, std::optional<QString> f) {
            QStringList out;
            auto r = listaDocumentos(t.db(), b, f);
            if (!r.ok())
                qFatal("%s", qPrintable(r.status.text()));
            for (const QString &x : r.value)
                out << codigoDaLinha(x);
            return out;
        };
        QCOMPARE(codigos(false, std::nullopt), QStringList({"00002", "00001", "00003"}));
        QCOMPARE(codigos(false, QString("00012")), QStringList({"00001", "00003"}));
        QCOMPARE(codigos(true, QString("00012")), QStringList({"00004"}));
        QCOMPARE(codigos(true, QString("00013")), QStringList());
    }
};

QTEST_MAIN(TstParcelasRegras)
#include "tst_parcelasregras.moc"
