/*
 * Exercises the installment and payables-lookup rules by calling them directly, with plain strings
 * and records in place of a form. A plan request goes through montaParcelas to editable text rows,
 * which finalizaParcelamento checks and parcelasDe turns into the installments that are stored or
 * named. The rules for one typed character, for Enter and for leaving a box are driven from data
 * tables. The database tests each build their own TestContext, so no test counts on rows left by
 * another, and the last one cuts the connection in the middle of a save.
 */
#include "PagarFixture.h"
#include "finance/payables/ParcelasRegras.h"
#include "finance/payables/PesquisaCPRegras.h"
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include <QWidget>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
// The number of installments goes in twice, as the integer and as the header's two-digit text (3
// gives "03"), and both come from n so they can't disagree. The interval stays text because an
// empty one is a case of its own, and the document has ten characters by default so that the cut
// for the suffix shows.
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

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, so renaming one of a pair means renaming both.
class TstParcelasRegras : public QObject {
    Q_OBJECT
private slots:
    void montagem()
    {
        auto l = montaParcelas(pedido(3));
        QCOMPARE(l.size(), 3);
        // The first installment falls on the header's due date and each later one 30 calendar days
        // after the one before, not on the same day of the month: 10/01 plus 30 is 09/02, and with
        // the 28 days of February 2010 the next is 11/03.
        QCOMPARE(l[0].vencimento, QString("10/01/2010"));
        QCOMPARE(l[1].vencimento, QString("09/02/2010"));
        QCOMPARE(l[2].vencimento, QString("11/03/2010"));
        // The header's amount is repeated in every row, not divided among them: three rows of
        // 300,00 make a plan of 900,00.
        for (const auto &x : l)
            QCOMPARE(x.valor, QString("300,00"));
        // An interval of "0" is valid and puts all the installments on the same day, unlike the
        // empty interval that recusaPlano turns down below.
        for (const auto &x : montaParcelas(pedido(4, "0")))
            QCOMPARE(x.vencimento, QString("10/01/2010"));
        // The document is cut to seven characters before the slash and the number, so a two-digit
        // number still fits in ten: "NF12345" with "/24". A shorter document is kept whole.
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
        // Each row replaces the second installment of a good plan. An empty value and a zero one
        // have different messages, and noValor tells whether the value box or the date box is at
        // fault.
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
        // The untouched plan has to pass first, so that the refusal further down can come only
        // from the row changed in between.
        QVERIFY(!finalizaParcelamento(l));
        l[1] = {valor, data};
        auto r = finalizaParcelamento(l);
        QVERIFY(r);
        // The refusal counts rows from 1, as its message does, so index 1 of the list is reported
        // as 2.
        QCOMPARE(r->linha, 2);
        QCOMPARE(r->noValor, noValor);
        QCOMPARE(r->mensagem, mensagem);
    }

    // A character typed into a value box, with the text and the selection it meets.
    void teclaDoValor_data()
    {
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("selecao");
        QTest::addColumn<int>("esperado");
        // The outcomes travel through the table as int, and the test casts the result of
        // teclaValor the same way before comparing.
        const int entra = int(TeclaValor::Entra), virgula = int(TeclaValor::Virgula),
                  descarta = int(TeclaValor::Descarta);
        QTest::newRow("digito") << "7" << "12" << "" << entra;
        QTest::newRow("digito no vazio") << "0" << "" << "" << entra;
        QTest::newRow("virgula") << "," << "12" << "" << virgula;
        QTest::newRow("ponto vira virgula") << "." << "12" << "" << virgula;
        QTest::newRow("segunda virgula") << "," << "12,5" << "" << descarta;
        QTest::newRow("ponto com virgula") << "." << "12,5" << "" << descarta;
        // The selection is about to be replaced, so a comma inside it doesn't count: typing over
        // ",5" in "12,5" leaves "12,". In the next row the selected "12" leaves ",5" standing, and
        // a second comma would result.
        QTest::newRow("virgula selecionada") << "," << "12,5" << ",5" << virgula;
        QTest::newRow("selecao sem a virgula") << "," << "12,5" << "12" << descarta;
        QTest::newRow("letra") << "a" << "12" << "" << descarta;
        QTest::newRow("menos") << "-" << "" << "" << descarta;
        QTest::newRow("branco") << " " << "12" << "" << descarta;
    }
    void teclaDoValor()
    {
        QFETCH(QString, tecla);
        QFETCH(QString, texto);
        QFETCH(QString, selecao);
        QFETCH(int, esperado);
        // Only the first character of tecla is read, so a new row must have at least one there.
        QCOMPARE(int(teclaValor(tecla[0], texto, selecao)), esperado);
    }

    // A value box: what a change keeps, where Enter goes and what leaving it writes
    // (nullopt: refused, the box emptied with the message).
    void caixaDoValor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("apagaAoMudar");
        QTest::addColumn<bool>("segueComEnter");
        QTest::addColumn<bool>("recusa");
        QTest::addColumn<QString>("aoSair");
        QTest::newRow("vazio") << "" << false << false << false << "";
        // A lone comma survives a change, since it may be the start of ",5", but it is no amount:
        // Enter stays and leaving refuses it.
        QTest::newRow("virgula so") << "," << false << false << true << "";
        QTest::newRow("inteiro") << "300" << false << true << false << "300,00";
        QTest::newRow("decimal") << "1234,5" << false << true << false << "1.234,50";
        QTest::newRow("virgula no fim") << "12," << false << true << false << "12,00";
        QTest::newRow("arredonda") << "1,999" << false << true << false << "2,00";
        QTest::newRow("formatado") << "1.234,50" << false << true << false << "1.234,50";
        // Enter is held back by the text "0,00" but not by "0" or "0,001" in the rows below. Those
        // move on and are refused on leaving, so both checks are needed to keep a zero out.
        QTest::newRow("zero formatado") << "0,00" << false << false << true << "";
        QTest::newRow("zero") << "0" << false << true << true << "";
        // Above zero as typed, yet refused: amounts are kept to the cent, as "1,999" giving "2,00"
        // shows, and this one rounds to nothing.
        QTest::newRow("quase zero") << "0,001" << false << true << true << "";
        QTest::newRow("letras") << "12a" << true << false << true << "";
    }
    void caixaDoValor()
    {
        QFETCH(QString, texto);
        QFETCH(bool, apagaAoMudar);
        QFETCH(bool, segueComEnter);
        QFETCH(bool, recusa);
        QFETCH(QString, aoSair);
        QCOMPARE(valorApagaAoMudar(texto), apagaAoMudar);
        QCOMPARE(valorSegueComEnter(texto), segueComEnter);
        const auto r = valorAoSair(texto);
        QCOMPARE(!r.has_value(), recusa);
        // An accepted empty box returns an empty string and a refused one returns no value at all.
        // The aoSair column is therefore compared only for accepted rows.
        if (r)
            QCOMPARE(*r, aoSair);
    }

    // A due-date box: Enter in it, and what leaving it writes (false: refused).
    void caixaDoVencimento_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("comEnter");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QString>("aoSair");
        // Only Enter fills an empty box with the day; leaving it accepts the bare mask and keeps
        // it.
        QTest::newRow("vazia") << "__/__/____" << "14/12/2026" << true << "__/__/____";
        QTest::newRow("data") << "10/01/2010" << "10/01/2010" << true << "10/01/2010";
        // A two-digit year is completed on leaving, not by Enter: 10 becomes 2010 and 95 becomes
        // 1995. Three digits are refused, being neither a short year nor a whole one.
        QTest::newRow("ano de dois") << "10/01/10__" << "10/01/10__" << true << "10/01/2010";
        QTest::newRow("ano de dois 1900") << "10/01/95__" << "10/01/95__" << true << "10/01/1995";
        QTest::newRow("ano de dois invalida") << "31/02/10__" << "31/02/10__" << false << "31/02/10__";
        QTest::newRow("ano de tres") << "10/01/201_" << "10/01/201_" << false << "10/01/201_";
        QTest::newRow("impossivel") << "31/02/2010" << "31/02/2010" << false << "31/02/2010";
        QTest::newRow("dia pela metade") << "1_/01/2010" << "1_/01/2010" << false << "1_/01/2010";
        QTest::newRow("sem ano") << "10/01/____" << "10/01/____" << false << "10/01/____";
    }
    void caixaDoVencimento()
    {
        QFETCH(QString, texto);
        QFETCH(QString, comEnter);
        QFETCH(bool, aceita);
        QFETCH(QString, aoSair);
        // The day is passed in, so the expected "14/12/2026" doesn't depend on when the test runs.
        QCOMPARE(vencimentoComEnter(texto, QDate(2026, 12, 14)), comEnter);
        // vencimentoAoSair rewrites the string it is given, so it gets a copy. A refused text must
        // come back as it was typed.
        QString t = texto;
        QCOMPARE(vencimentoAoSair(t), aceita);
        QCOMPARE(t, aoSair);
    }

    void geracaoTudoOuNada()
    {
        TestContext t;
        PedidoParcelas p = pedido(3);
        auto linhasP = montaParcelas(p);
        // One amount differs from the others, so the check on the last stored row proves that each
        // installment keeps its own value.
        linhasP[2].valor = "100,00";
        const auto parcelas = parcelasDe(linhasP);
        // A failure on the third, retry declined: none remains.
        t.msgs->answer(7);
        auto falha = [](const QString &s) { return s == "3" ? DbStatus::error(DbCode::Other, "falha injetada") : DbStatus(); };
        QVERIFY(geraParcelasPerguntando(t.ctx, p.cabecalho, parcelas, falha).falhou());
        QVERIFY(t.msgs->lastText().contains("Ocorreu um erro na gravação de uma conta a pagar."));
        // The first two installments had gone through before the third failed, so an empty table
        // shows they were undone with it. Depth zero shows that no transaction was left open for
        // the next save.
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
        QCOMPARE(t.db().transactionDepth(), 0);
        // A title stored meanwhile under 00001: the plan takes the next numbers.
        Titulo outro = tituloPadrao();
        QVERIFY(gravaTitulo(t.ctx, outro, true).feito());
        QVERIFY(geraParcelas(t.ctx, p.cabecalho, parcelas).feito());
        auto rows = linhas(t, "ContaPagar", "ContaPagar1");
        QCOMPARE(rows.size(), 4);
        QStringList docs;
        // Row 0 is the single title, so the loop starts at 1 and row i carries number i + 1: the
        // plan takes 00002 to 00004.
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
        // The line has fixed columns: number at 0, document at 7 cut to ten, supplier at 19, date
        // at 68 and amount at 79. The amount comes last, so a wide one lengthens the line without
        // shifting another column.
        const QString l = linhaDocumento(r);
        // 92 characters, one more for the amount wider than its 13: written whole.
        QCOMPARE(l.size(), 93);
        QCOMPARE(l.left(5), QString("00042"));
        QCOMPARE(l.mid(7, 10), QString("NF-0000000"));
        QCOMPARE(l.mid(19, 8), QString("00012 - "));
        QCOMPARE(l.mid(68, 10), QString("06/05/2024"));
        QCOMPARE(l.mid(79), QString("123.456.789,00"));
        r.set("Documento", "AB");
        r.set("Valor", Money::fromCents(10050));
        // Short documents and amounts are padded on the left, which keeps the line at 92
        // characters.
        QCOMPARE(linhaDocumento(r).mid(7, 10), QString("        AB"));
        QCOMPARE(linhaDocumento(r).right(13), QString("       100,50"));
        QCOMPARE(linhaDocumento(r).size(), 92);
        QCOMPARE(codigoDaLinha(l), QString("00042"));

        // The filter: state and supplier, by due date then number.
        auto poe = [&](const char *c, const char *forn, QDate d, const char *baixado) {
            QVERIFY(t.db().table("ContaPagar").insert({{"Controle", c}, {"Fornecedor", forn}, {"Data", d},
                                                       {"Baixado", baixado}, {"Valor", Money::fromCents(100)}}).ok());
        };
        // Inserted out of order on purpose: 00002 is the oldest, and 00001 and 00003 share a date.
        // The expected 00002, 00001, 00003 is thus neither the insertion order nor plain number
        // order.
        poe("00003", "00012", QDate(2024, 1, 1), "N");
        poe("00001", "00012", QDate(2024, 1, 1), "N");
        poe("00002", "00013", QDate(2023, 1, 1), "N");
        poe("00004", "00012", QDate(2024, 1, 1), "S");
        auto codigos = [&](bool b, std::optional<QString> f) {
            QStringList out;
            auto r = listaDocumentos(t.db(), b, f);
            // QVERIFY expands to a bare return, which doesn't compile in a lambda that returns a
            // list, so a failed query ends the run.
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
        // Read for the lookup a line at a time: the same lines, in the same order.
        for (const auto &[b, f] : {std::pair{false, std::optional<QString>()}, std::pair{false, std::optional<QString>("00012")},
                                   std::pair{true, std::optional<QString>("00012")}}) {
            auto fonte = fonteDocumentos(t.db(), b, f);
            QStringList lidas;
            // The limit of ten is above the longest list here, three lines, and keeps a source
            // that never reports its end from looping forever.
            for (int i = 0; i < 10 && !fonte->acabou(); ++i) {
                auto m = fonte->mais(1);
                QVERIFY(m.ok());
                lidas << m.value;
            }
            QCOMPARE(lidas, listaDocumentos(t.db(), b, f).value);
        }
    }

    // The plan's save is named by every installment it stores: their documents, their
    // count, the supplier and their total.
    void nomeDoPlano_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("nome");
        // The total is the sum of the installments, not the header's amount: 3 times 2.850,00 is
        // 8.550,00, and 24 times is 68.400,00. A plan of one has its own wording, with a single
        // document in place of a range.
        QTest::newRow("three") << 3
                               << "conta a pagar do documento NF7003 em 3 parcelas (NF7003/1 a NF7003/3), Agua Pura, "
                                  "8.550,00";
        QTest::newRow("one") << 1 << "conta a pagar do documento NF7003 em uma parcela (NF7003/1), Agua Pura, 2.850,00";
        QTest::newRow("twenty-four")
            << 24 << "conta a pagar do documento NF7003 em 24 parcelas (NF7003/1 a NF7003/24), Agua Pura, 68.400,00";
    }
    void nomeDoPlano()
    {
        QFETCH(int, n);
        QFETCH(QString, nome);
        PedidoParcelas p = pedido(n, "30", "NF7003");
        p.cabecalho.descfornecedor = "Agua Pura";
        auto l = montaParcelas(p);
        for (auto &x : l)
            x.valor = "2850,00";
        const RegistroDaGravacao r = registroDoPlano(p.cabecalho, parcelasDe(l));
        QCOMPARE(r.nome, nome);
        // Another plan of the same document tells apart by what was typed.
        l.last().valor = "2851,00";
        QVERIFY(registroDoPlano(p.cabecalho, parcelasDe(l)).chave != r.chave);
    }

    // The plan's save cut at its COMMIT: its hold names the three installments and their
    // total, and the plan found stored is there once, the three of it.
    void planoSeguradoNomeiaTodas()
    {
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        Revezamento relay{QUrl(t.dbSpec)};
        std::unique_ptr<Database> direta;
        QString erro;
        QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
        PedidoParcelas p = pedido(3, "30", "NF7003");
        p.cabecalho.descfornecedor = "Agua Pura";
        auto l = montaParcelas(p);
        for (auto &x : l)
            x.valor = "2850,00";
        // Set up before the save, because the cut must be waiting when the COMMIT goes out.
        SeguraDeTeste *segura = seguraECorta(t, relay, true, 2, [] {});
        t.msgs->lenient = true;
        QWidget tela;
        const Gravacao g = geraParcelasPerguntando(t.ctx, p.cabecalho, parcelasDe(l), {}, &tela);
        // Without this check the test would also pass on an ordinary save that was never
        // interrupted.
        QVERIFY(relay.cortou());
        QVERIFY2(g.feito(), qPrintable(g.status.text()));
        QCOMPARE(segura->mensagens.size(), 1);
        const QString nome = "conta a pagar do documento NF7003 em 3 parcelas (NF7003/1 a NF7003/3), Agua Pura, 8.550,00";
        QVERIFY2(segura->mensagens.first().contains("(" + nome + ")"), qPrintable(segura->mensagens.first()));
        // Three and not six: the plan was recognized as already stored and not written a second
        // time.
        QCOMPARE(direta->table("ContaPagar").count().value, 3);
    }
};

// The QWidget in the last test needs a QApplication, which QTEST_MAIN creates when built with Qt
// Widgets. The moc include after it is required because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(TstParcelasRegras)
#include "tst_parcelasregras.moc"
