#include "PagarFixture.h"
#include "finance/payables/ReciboPagamento.h"
#include "finance/recibos/ReciboRegras.h"
#include "core/TableGateway.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
void empresaPadrao(TestContext &t)
{
    QVERIFY(t.db().table("Empresa").insert({{"Codigo", "002"}, {"Empresa", "Academia Kelmo Ltda"},
                                           {"abreviacao", "KELMO"}, {"endereco", "Rua A, 10"}}).ok());
    QVERIFY(t.db().exec("DELETE FROM Parametros").ok());
    QVERIFY(t.db().table("Parametros").insert({{"EmpresaPadrao", "002"}}).ok());
}

DadosRecibo dados(const QString &fornecedor = "00007")
{
    DadosRecibo d;
    d.fornecedor = fornecedor;
    d.nomeFornecedor = "PESOS & CIA";
    d.valor = Money::fromCents(125000);
    d.proveniente = "compra de halteres";
    d.data = QDate(2024, 3, 1);
    return d;
}
} // namespace

class TstReciboPagamento : public QObject {
    Q_OBJECT
private slots:
    void incertoDitoAntesDoSeguinte_data()
    {
        linhasDoCorteNoCommit();
    }

    // A receipt whose COMMIT's answer is lost, the server out of reach for a while: the
    // form's screen is held, naming the receipt, while nothing more is stored; once the
    // server answers, a receipt it stored is handed back under its number as any, nothing
    // said; one it never saw is said not stored, and the next try stores it once. One
    // receipt either way.
    void incertoDitoAntesDoSeguinte()
    {
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        empresaPadrao(t);
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00007"}, {"fornecedor", "X"}}).ok());
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        const auto recibos = [&] { return direta->table("Recibo").count().value; };
        QObject tela; // the form that keeps its receipt
        // Held: the receipts stored as the cut left them; the server back for the third
        // question.
        QList<qint64> naEspera;
        SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] { naEspera << recibos(); });
        t.msgs->clear();
        if (!feita)
            t.msgs->answer(Resp::No); // not stored: not tried again now
        ResultadoRecibo r = geraReciboPerguntando(t.ctx, dados(), &tela);
        QVERIFY(relay.cortou());
        QCOMPARE(segura->mensagens.size(), 1);
        QVERIFY2(segura->mensagens.first().contains("recibo do pagamento, PESOS & CIA, 1.250,00"),
                 qPrintable(segura->mensagens.first()));
        QCOMPARE(segura->perguntas, 3);
        const qint64 antes = feita ? 1 : 0;
        QCOMPARE(naEspera, QList<qint64>({antes, antes, antes}));
        if (feita) {
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        } else {
            // Said once, not stored; the next try stores it, without a word.
            QVERIFY(r.falhou());
            QCOMPARE(t.msgs->shown.size(), 1);
            QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
            QVERIFY(t.msgs->answers.isEmpty());
            QCOMPARE(recibos(), 0);
            t.msgs->clear();
            r = geraReciboPerguntando(t.ctx, dados(), &tela);
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        }
        QVERIFY2(r.gerado(), qPrintable(r.status.text()));
        QVERIFY(!r.jaGravada);
        QCOMPARE(r.codigo, QString("00001"));
        QCOMPARE(recibos(), 1);
        QCOMPARE(segura->mensagens.size(), 1);
        QCOMPARE(t.db().gravacaoPendente(), quint64(0));
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        t.ctx.aguardaGravacao.reset();
    }

    void numeracaoEIdentidade_data()
    {
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<QString>("cgc");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cnpj") << true << "11.222.333/0001-81" << "___.___.___-__" << "11.222.333/0001-81";
        QTest::newRow("cpf") << false << "__.___.___/____-__" << "123.456.789-09" << "123.456.789-09";
        QTest::newRow("cpf vazio") << false << "__.___.___/____-__" << "" << "___.___.___-__";
    }
    void numeracaoEIdentidade()
    {
        QFETCH(bool, cnpj);
        QFETCH(QString, cgc);
        QFETCH(QString, cpf);
        QFETCH(QString, esperado);
        TestContext t;
        empresaPadrao(t);
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00007"}, {"fornecedor", "Pesos e Companhia Ltda"},
                                                     {"endereco", "Av. B, 20"}, {"optcnpj", cnpj}, {"cgc", cgc},
                                                     {"cpf", cpf}}).ok());
        ResultadoRecibo r = geraRecibo(t.ctx, dados());
        QVERIFY2(r.gerado(), qPrintable(r.status.text()));
        QCOMPARE(r.codigo, QString("00001"));
        auto row = recibos::buscaRecibo(t.db(), "00001");
        QVERIFY(row.value);
        const Row &x = *row.value;
        QCOMPARE(x.text("nome"), QString("Academia Kelmo Ltda"));
        QCOMPARE(x.text("endereco"), QString("Rua A, 10"));
        QCOMPARE(x.money("valor"), Money::fromCents(125000));
        QVERIFY(x.text("extenso").at(0).isUpper());
        QVERIFY(x.text("extenso").contains("reais", Qt::CaseInsensitive));
        QCOMPARE(x.text("proveniente"), QString("compra de halteres"));
        QCOMPARE(x.date("data"), QDate(2024, 3, 1));
        QCOMPARE(x.text("nome2"), QString("PESOS & CIA"));
        QCOMPARE(x.text("endereco2"), QString("Av. B, 20"));
        QCOMPARE(x.yes("optcnpj"), cnpj);
        QCOMPARE(x.yes("optcpf"), !cnpj);
        QCOMPARE(x.text("cpfcnpj"), esperado);
        QCOMPARE(formulaRecibo(r.codigo), QString("{Recibo.Codigo} = '00001'"));

        // The next number follows the highest receipt of either kind.
        recibos::Recibo livre;
        livre.codigo = "00123";
        livre.nome = "Avulso";
        QVERIFY(recibos::gravaRecibo(t.db(), livre).feito());
        QCOMPARE(geraRecibo(t.ctx, dados()).codigo, QString("00124"));
    }

    void semFornecedorOuEmpresa()
    {
        TestContext t;
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00007"}, {"fornecedor", "X"}}).ok());
        QCOMPARE(int(geraRecibo(t.ctx, dados("00008")).fim), int(ResultadoRecibo::Fim::SemFornecedor));
        QCOMPARE(int(geraRecibo(t.ctx, dados()).fim), int(ResultadoRecibo::Fim::SemEmpresa));
        // The reason goes back to the form, which says it: none chosen, or the one
        // chosen not registered, with where to register it.
        QCOMPARE(geraRecibo(t.ctx, dados()).semEmpresa,
                 QString("Não há empresa padrão definida nos parâmetros do sistema.\rCadastre a empresa em Cadastros > "
                         "Empresa e escolha-a no campo \"Empresa Padrão\" de Cadastros > Parâmetros."));
        QVERIFY(geraRecibo(t.ctx, dados("00008")).semEmpresa.isEmpty());
        QVERIFY(t.db().exec("DELETE FROM Parametros").ok());
        QVERIFY(t.db().table("Parametros").insert({{"EmpresaPadrao", "009"}}).ok());
        QCOMPARE(int(geraRecibo(t.ctx, dados()).fim), int(ResultadoRecibo::Fim::SemEmpresa));
        QCOMPARE(geraRecibo(t.ctx, dados()).semEmpresa,
                 QString("A empresa padrão (código 009) não está cadastrada.\rCadastre-a em Cadastros > Empresa, ou "
                         "escolha outra no campo \"Empresa Padrão\" de Cadastros > Parâmetros."));
        QCOMPARE(t.db().table("Recibo").count().value, 0);
        QVERIFY(t.msgs->shown.isEmpty());
    }

    void corteNoCommit_data()
    {
        linhasDoCorteEOutroRegistro();
    }

    // A payment receipt whose save was cut at its COMMIT is stored once, and the
    // receipt of another payment is never lost: the earlier one is named (supplier and
    // amount) as stored or not, then the next is stored.
    void corteNoCommit()
    {
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        empresaPadrao(t);
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00007"}, {"fornecedor", "X"}}).ok());
        QVERIFY(t.db().table("Fornecedores").insert({{"codigo", "00008"}, {"fornecedor", "Y"}}).ok());
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        QObject tela; // the form that keeps its receipt
        DadosRecibo naTela;
        CasoDoCorte c;
        c.digitaA = [&] { naTela = dados(); };
        c.digitaB = [&] {
            naTela = dados("00008");
            naTela.nomeFornecedor = "FERRO & CIA";
            naTela.valor = Money::fromCents(80000);
        };
        c.grava = [&] { geraReciboPerguntando(t.ctx, naTela, &tela); };
        c.limpa = [&] { apuraGravacoesDe(t.ctx, &tela); };
        c.linhas = [&] {
            QStringList out;
            for (const Row &r : direta->table("Recibo").rows("recibo1").value)
                out << r.text("codigo") + ' ' + r.text("nome2") + ' ' + r.money("valor").format();
            return out;
        };
        c.nomeA = "recibo do pagamento, PESOS & CIA, 1.250,00";
        c.soA = {"00001 PESOS & CIA 1.250,00"};
        c.soB = {"00001 FERRO & CIA 800,00"};
        c.ambos = {"00001 PESOS & CIA 1.250,00", "00002 FERRO & CIA 800,00"};
        corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    }
};

QTEST_MAIN(TstReciboPagamento)
#include "tst_recibopagamento.moc"
