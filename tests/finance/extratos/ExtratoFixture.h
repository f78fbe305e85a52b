#pragma once
// What the statement tests share: a bank with two agencies, an account with its
// reconciled balance, the histories, and entries stored as any screen leaves them.
#include "data/Database.h"
#include "finance/extratos/ExtratoRegras.h"
#include "platform/ImpressaoPagina.h"
#include "support/TestContext.h"
#include <QTest>

namespace kelmo::test {

inline Money centavos(qint64 c) { return Money::fromCents(c); }

inline QDate d(int dia, int mes, int ano = 2024) { return QDate(ano, mes, dia); }

// Bank 001 "BB" with agencies 1234 (CENTRO) and 0456 (NORTE); bank 002 "ITAU" with
// none; account 001/1234/56789-0 of ACADEMIA KELMO with `saldocatual` reconciled
// (none when `semSaldo`), the same number under agency 0456, and account
// 001/1234/ABC-1 out of the final balance. Histories 005 "C", 006 "D", 007 "X", 008 "d".
inline void cenarioExtrato(TestContext &t, Money saldocatual = Money::fromCents(100000), bool semSaldo = false)
{
    Database &db = t.db();
    auto ok = [](const DbResult<Row> &r) { QVERIFY2(r.ok(), qPrintable(r.status.text())); };
    ok(db.table("Banco").insert({{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}}));
    ok(db.table("Banco").insert({{"codigo", "002"}, {"nome", "ITAU"}, {"abreviacao", "ITAU"}}));
    ok(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}}));
    ok(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "0456"}, {"nome", "NORTE"}}));
    Row c{{"codigo", "001"}, {"agencia", "1234"}, {"conta", "56789-0"}, {"correntista", "ACADEMIA KELMO"},
          {"balancofinal", true}};
    if (!semSaldo)
        c.set("saldocatual", saldocatual);
    ok(db.table("ContaCorrente").insert(c));
    ok(db.table("ContaCorrente").insert({{"codigo", "001"}, {"agencia", "0456"}, {"conta", "56789-0"},
                                         {"correntista", "OUTRA"}, {"saldocatual", Money::fromCents(777)}}));
    ok(db.table("ContaCorrente").insert({{"codigo", "001"}, {"agencia", "1234"}, {"conta", "ABC-1"},
                                         {"correntista", "SEM BALANCO"}, {"balancofinal", false}}));
    for (auto [cod, tipo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"005", "C"}, {"006", "D"}, {"007", "X"}, {"008", "d"}})
        ok(db.table("Historico").insert({{"codigo", cod}, {"descricao", QStringLiteral("HIST ") + QString::fromLatin1(cod)}, {"tipo", tipo}}));
}

// One entry as stored.
struct Entrada {
    QString historico = QStringLiteral("005");
    QString documento;
    QDate data, processamento;
    QDate dataconciliacao; // none when invalid
    qint64 valor = 0; // cents
    QString conciliacao = QStringLiteral("N");
    QString controle;
    QString observacao;
    QString banco = QStringLiteral("001"), agencia = QStringLiteral("1234"), conta = QStringLiteral("56789-0");
    QString deschistorico;
};

inline void guarda(TestContext &t, const Entrada &e)
{
    Row r{{"banco", e.banco},
          {"agencia", e.agencia},
          {"conta", e.conta},
          {"historico", e.historico},
          {"deschistorico", e.deschistorico.isEmpty() ? QStringLiteral("HIST ") + e.historico : e.deschistorico},
          {"documento", e.documento},
          {"data", e.data},
          {"processamento", e.processamento},
          {"valor", Money::fromCents(e.valor)},
          {"conciliacao", e.conciliacao},
          {"controle", e.controle}};
    if (!e.observacao.isEmpty())
        r.set("observacao", e.observacao);
    if (e.dataconciliacao.isValid())
        r.set("dataconciliacao", e.dataconciliacao);
    auto ins = t.db().table("LancContaCorrente").insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// The statement scenario with `entradas` stored.
inline void cenarioCom(TestContext &t, const QList<Entrada> &entradas, Money saldocatual = Money::fromCents(100000))
{
    cenarioExtrato(t, saldocatual);
    for (const Entrada &e : entradas)
        guarda(t, e);
}

// An entry due and processed on the same day.
inline Entrada dia(const QString &hist, const QString &doc, const QDate &d, qint64 valor)
{
    Entrada e;
    e.historico = hist;
    e.documento = doc;
    e.data = d;
    e.processamento = d;
    e.valor = valor;
    return e;
}

// The entry reconciled on `em`.
inline Entrada conciliadaEm(Entrada e, const QDate &em)
{
    e.conciliacao = QStringLiteral("S");
    e.dataconciliacao = em;
    return e;
}

// `n` entries of 1,00 in March 2024 (documents 1 to n, one a day from the 1st,
// the 29th back to the 1st), each with a twin under agency 0456.
inline void guardaComOutraAgencia(TestContext &t, int n)
{
    for (int i = 0; i < n; ++i) {
        const QDate em(2024, 3, 1 + i % 28);
        guarda(t, dia(QStringLiteral("005"), QString::number(i + 1), em, 100));
        Entrada outra = dia(QStringLiteral("005"), QString::number(i + 1), em, 100);
        outra.agencia = QStringLiteral("0456");
        guarda(t, outra);
    }
}

// The entries rule A tells apart, each made by `faz(documento, dias depois do
// primeiro, centavos)`: document 1 under the unpadded bank "1", document 2 under
// the account in lower case "abc-1", document 3 under agency 0456.
template <typename Faz>
QList<Entrada> entradasRegraA(Faz faz)
{
    Entrada curto = faz(QStringLiteral("1"), 0, 100);
    curto.banco = QStringLiteral("1");
    Entrada caixa = faz(QStringLiteral("2"), 1, 200);
    caixa.conta = QStringLiteral("abc-1");
    Entrada outra = faz(QStringLiteral("3"), 2, 400);
    outra.agencia = QStringLiteral("0456");
    return {curto, caixa, outra};
}

inline extratos::Selecao selecaoMarco(const QString &banco = QStringLiteral("001"))
{
    return {banco, QStringLiteral("1234"), QStringLiteral("56789-0"), QStringLiteral("01/03/2024"),
            QStringLiteral("31/03/2024")};
}

// The texts printed on a page.
inline QStringList pagina(const ImpressaoPagina &p, int n)
{
    QStringList out;
    for (const auto &l : p.linhas())
        if (l.pagina == n)
            out << l.texto;
    return out;
}

// The page header's data: the gym, the selection, 05/03/2024 14:05:09.
inline extratos::DadosCabecalho dados(const extratos::Selecao &s = selecaoMarco())
{
    return {QStringLiteral("ACADEMIA KELMO"), s, QDateTime(d(5, 3), QTime(14, 5, 9))};
}

// A finished printout of `porPagina.size()` pages: on page n, `porPagina[n - 1]`
// lines that `eLancamento` takes for entry lines, "Folha:  n" when `comFolha`,
// and `marca` last on every page but the last.
template <typename ELancamento>
void conferePaginas(ImpressaoPagina &p, const QList<int> &porPagina, const QString &marca,
                    ELancamento eLancamento, bool comFolha)
{
    QVERIFY(p.fimDocumento());
    QCOMPARE(p.pagina(), porPagina.size());
    for (int n = 1; n <= porPagina.size(); ++n) {
        const QStringList l = pagina(p, n);
        int linhas = 0;
        for (const QString &s : l)
            if (eLancamento(s))
                ++linhas;
        QCOMPARE(linhas, porPagina[n - 1]);
        if (comFolha)
            QVERIFY(l.join('\n').contains(QStringLiteral("Folha:  %1").arg(n)));
        if (n < porPagina.size())
            QCOMPARE(l.last(), marca);
    }
}

} // namespace kelmo::test
