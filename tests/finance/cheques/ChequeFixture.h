/*
 * Seeds the cheque tests through the table gateway, so rows can be in states the cheque rules were
 * not asked to produce. A test usually builds a record with cheque(), stores it with poeCheque and
 * keeps the returned regId, which poeBaixado takes to settle it. guardado reads the row back
 * through buscaCheque, and falhaAo belongs after the seeding it would otherwise block.
 */
#pragma once
// Members, banks, agencies and cheques put straight into the tables for the
// cheque tests, and a write of one table made to fail.
#include "support/TestContext.h"
#include "finance/cheques/ChequeRegras.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace kelmo::test::cheques {

// A failed insert marks the test as failed but returns only from here, so the calling test carries
// on.
inline void poe(TestContext &t, const QString &tabela, const Row &r)
{
    auto ins = t.db().table(tabela).insert(r);
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

inline void poeAluno(TestContext &t, const QString &codigo, const QString &nome)
{
    poe(t, "Aluno", Row{{"Codigo", codigo}, {"Nome", nome}});
}

inline void poeBanco(TestContext &t, const QString &codigo, const QString &abreviacao)
{
    poe(t, "Banco", Row{{"codigo", codigo}, {"nome", "Banco " + abreviacao}, {"abreviacao", abreviacao}});
}

inline void poeAgencia(TestContext &t, const QString &banco, const QString &agencia, const QString &nome)
{
    // In this table codigo holds the bank's code, and agencia the branch number.
    poe(t, "agencia", Row{{"codigo", banco}, {"agencia", agencia}, {"nome", nome}});
}

// A stored cheque of 001 / 1234 / 5678-9, open unless `baixado` says otherwise.
inline kelmo::cheques::Cheque cheque(const QString &numero, const QString &emitente = "Maria Souza")
{
    // Bank, agency and account here match what guardado searches by; change them in both places.
    // The value is 150.50, in cents.
    kelmo::cheques::Cheque c;
    c.codigocliente = "000001";
    c.cliente = "Ana Lima";
    c.codigo = "001";
    c.descbanco = "BB";
    c.agencia = "1234";
    c.descagencia = "Centro";
    c.conta = "5678-9";
    c.cheque = numero;
    c.correntista = emitente;
    c.cgccpf = "529.982.247-25";
    c.processamento = QDate(2024, 1, 10);
    c.valor = Money::fromCents(15050);
    c.vencimento = QDate(2024, 2, 10);
    c.observacao = "Primeiro";
    return c;
}

inline qint64 poeCheque(TestContext &t, const kelmo::cheques::Cheque &c, const QString &baixado = "N",
                        const QDate &pagamento = {})
{
    Row r = c.linha();
    r.set("baixado", baixado);
    // Without a valid date the row keeps whatever linha() gave for Pagamento.
    if (pagamento.isValid())
        r.set("Pagamento", Value(pagamento));
    auto ins = t.db().table("ChequeC").insert(r);
    // QVERIFY2 would not compile here: it expands to a bare return, and this function returns a
    // value.
    if (!ins.ok())
        qWarning("%s", qPrintable(ins.status.text()));
    return ins.value.regId();
}

inline std::optional<Row> guardado(TestContext &t, const QString &numero, const QString &conta = "5678-9")
{
    return kelmo::cheques::buscaCheque(t.ctx, "001", "1234", conta, numero).value;
}

inline void poeBaixado(TestContext &t, qint64 regId)
{
    QVERIFY(t.db().table("ChequeC").update(regId, Row{{"baixado", "S"}, {"Pagamento", Value(QDate(2024, 3, 1))}}).ok());
}

// Every INSERT or UPDATE (`operacao`) of `tabela` fails with an error the messages do not know.
inline void falhaAo(TestContext &t, const QString &tabela, const char *operacao)
{
    // Call it once per database: the trigger and function names are fixed, so a second CREATE
    // would fail.
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_ch() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        // The unquoted table name is folded to lower case by PostgreSQL, so ChequeC reaches
        // chequec.
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION falha_ch()")
                            .arg(operacao, tabela)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                            .arg(operacao, tabela)),
                 qPrintable(q.lastError().text()));
    }
}

} // namespace kelmo::test::cheques
