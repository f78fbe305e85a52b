#pragma once
// What the tests of the bank ledger and the document numbers share: accounts and
// histories to post to, the balances of an account, a picture of the tables that
// tells whether anything moved, and failures injected into the engine.
#include "finance/ledger/BankLedger.h"
#include "finance/ledger/DocumentNumbers.h"
#include "support/TestContext.h"
#include <QTest>

namespace kelmo::test {

inline Money reais(qint64 cents) { return Money::fromCents(cents); }

struct AccountKey {
    QString banco = QStringLiteral("001");
    QString agencia = QStringLiteral("1234");
    QString conta = QStringLiteral("56789-0");
};

// A bank account as the account register creates it: book balance and totals from
// the opening balance, reconciled balance from the opening reconciled balance.
// `semValores` leaves every balance and total without a value.
inline void conta(TestContext &t, const AccountKey &k, Money inicial, Money cInicial, bool semValores = false)
{
    Row r{{"codigo", k.banco}, {"agencia", k.agencia}, {"conta", k.conta}, {"correntista", "ACADEMIA KELMO"}};
    if (!semValores) {
        r.set("saldoinicial", inicial);
        r.set("saldoatual", inicial);
        r.set("totalcredito", Money());
        r.set("totaldebito", Money());
        r.set("saldocinicial", cInicial);
        r.set("saldocatual", cInicial);
    }
    auto ins = t.db().table("ContaCorrente").insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

inline void historico(TestContext &t, const QString &codigo, const QString &tipo, const QString &descricao = {})
{
    auto ins = t.db().table("Historico").insert(
        {{"codigo", codigo}, {"descricao", descricao.isEmpty() ? "HISTORICO " + codigo : descricao}, {"tipo", tipo}});
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// An entry of the entry screen: unreconciled, no origin.
inline LedgerEntry lancamento(const AccountKey &k, const QString &hist, const QString &doc, Money valor)
{
    LedgerEntry e;
    e.banco = k.banco;
    e.descbanco = "BANCO DO BRASIL";
    e.agencia = k.agencia;
    e.descagencia = "CENTRO";
    e.conta = k.conta;
    e.descconta = "ACADEMIA KELMO";
    e.historico = hist;
    e.deschistorico = "HISTORICO " + hist;
    e.documento = doc;
    e.data = QDate(2024, 3, 1);
    e.processamento = QDate(2024, 3, 5);
    e.valor = valor;
    e.empresa = "001";
    e.descempresa = "KELMO";
    e.grupo = "0101";
    e.descgrupo = "RECEITAS";
    e.tipogrupo = "C";
    return e;
}

inline EntryKey chave(const AccountKey &k, const QString &hist, const QString &doc)
{
    return {k.banco, k.agencia, k.conta, hist, doc};
}

struct Saldos {
    Money saldoinicial, saldoatual, totalcredito, totaldebito, saldocinicial, saldocatual;
};

inline Saldos saldos(Database &db, const AccountKey &k)
{
    auto r = db.selectOne("SELECT saldoinicial, saldoatual, totalcredito, totaldebito, saldocinicial, saldocatual "
                          "FROM ContaCorrente WHERE codigo = ? AND agencia = ? AND conta = ?",
                          {k.banco, k.agencia, k.conta},
                          {{"saldoinicial", ColType::Money}, {"saldoatual", ColType::Money},
                           {"totalcredito", ColType::Money}, {"totaldebito", ColType::Money},
                           {"saldocinicial", ColType::Money}, {"saldocatual", ColType::Money}});
    if (!r.ok() || !r.value)
        qFatal("account not readable: %s", qPrintable(r.status.text()));
    const Row &a = *r.value;
    return {a.money("saldoinicial"), a.money("saldoatual"), a.money("totalcredito"), a.money("totaldebito"),
            a.money("saldocinicial"), a.money("saldocatual")};
}

inline std::optional<Row> guardado(Database &db, const EntryKey &k)
{
    auto r = db.table("LancContaCorrente").seek("Lancamento2", {k.banco, k.agencia, k.conta, k.historico, k.documento});
    if (!r.ok())
        qFatal("entry not readable: %s", qPrintable(r.status.text()));
    return r.value;
}

// Every row of the tables a ledger operation writes, as text: equal pictures before
// and after mean nothing moved.
inline QString retrato(Database &db)
{
    QStringList out;
    for (const char *t : {"LancContaCorrente", "ContaCorrente", "GeraCodigo"}) {
        auto rows = db.table(QString::fromLatin1(t)).rows(QString());
        if (!rows.ok())
            qFatal("table not readable: %s", qPrintable(rows.status.text()));
        for (const Row &r : std::as_const(rows.value)) {
            QStringList f;
            for (int i = 0; i < r.size(); ++i)
                f << r.names()[i] + u'=' + (r.at(i).isNull() ? QStringLiteral("<null>") : r.textAt(i));
            out << QString::fromLatin1(t) + u':' + f.join(u'|');
        }
    }
    return out.join(u'\n');
}

// A failure the engine raises on `evento` ("INSERT", "UPDATE", "DELETE") of a table.
inline void injeta(Database &db, const QString &tabela, const QString &evento)
{
    if (db.isSQLite()) {
        auto r = db.exec(QStringLiteral("CREATE TRIGGER falha_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'falha "
                                        "injetada'); END")
                             .arg(tabela, evento));
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        return;
    }
    auto f = db.exec("CREATE OR REPLACE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$");
    QVERIFY2(f.ok(), qPrintable(f.status.text()));
    auto r = db.exec(QStringLiteral("CREATE TRIGGER falha_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION falha_injetada()")
                         .arg(tabela, evento));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

inline void retiraFalha(Database &db, const QString &tabela)
{
    auto r = db.exec(db.isSQLite() ? QStringLiteral("DROP TRIGGER falha_%1").arg(tabela)
                                   : QStringLiteral("DROP TRIGGER falha_%1 ON %1").arg(tabela));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

} // namespace kelmo::test
