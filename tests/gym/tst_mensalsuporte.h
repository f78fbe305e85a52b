#pragma once
// What the fee tests share: members and fees stored directly, as another
// workstation would store them, the stored fees read back, failures raised by the
// database in the middle of an operation, and a watch on the message boxes.
#include "support/FormDriver.h"
#include "data/Money.h"
#include <QTest>
#include <functional>
#include <optional>

namespace kelmo::test::mensal {

inline Money reais(qint64 centavos) { return Money::fromCents(centavos); }

struct Membro {
    QString codigo = {};
    std::optional<Money> valor = {};
    std::optional<int> dia = {};
    QString situacao = QStringLiteral("N");
    QString bloqueio = {};
    QString nome = QStringLiteral("Aluno");
};

inline void membro(TestContext &t, const Membro &m)
{
    Row r{{"Codigo", m.codigo}, {"Nome", m.nome + u' ' + m.codigo}, {"Situacao", m.situacao}, {"Bloqueio", m.bloqueio}};
    r.set("Valor", m.valor ? Value(*m.valor) : Value::null());
    r.set("DiaVencimento", m.dia ? Value(qint64(*m.dia)) : Value::null());
    QVERIFY(t.db().table("Aluno").insert(r).ok());
}

inline void mensalidade(TestContext &t, const QString &codigo, const QString &aluno, const QDate &vencimento,
                        bool baixado = false, Money valor = Money::fromUnits(100))
{
    Row r{{"Codigo", codigo}, {"Aluno", aluno}, {"Vencimento", vencimento}, {"Valor", valor}, {"Baixado", baixado},
          {"Responsavel", baixado ? "001" : ""}, {"Usuario", baixado ? "Ana" : ""}};
    r.set("Pagamento", baixado ? Value(vencimento) : Value::null());
    QVERIFY(t.db().table("Mensalidade").insert(r).ok());
}

inline void autorizador(TestContext &t, const QString &codigo, const QString &nome)
{
    QVERIFY(t.db().table("Autorizacao").insert(Row{{"codigo", codigo}, {"nome", nome}}).ok());
}

// The stored fees as "codigo aluno dd/mm/yyyy valor B|A" lines in code order.
inline QStringList gravadas(Database &db)
{
    QStringList out;
    const auto rows = db.select("SELECT Codigo, Aluno, Vencimento, Valor, Baixado FROM Mensalidade ORDER BY Codigo");
    for (const Row &r : rows.value)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.text("Codigo"), r.text("Aluno"), r.date("Vencimento").toString("dd/MM/yyyy"),
                        r.money("Valor").format(), r.yes("Baixado") ? "B" : "A");
    return out;
}

inline QStringList gravadas(TestContext &t) { return gravadas(t.db()); }

// "Situacao/Bloqueio" of a member.
inline QString situacao(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Aluno").seek("Aluno1", {codigo});
    return r.value ? r.value->text("Situacao") + "/" + r.value->text("Bloqueio") : QString("?");
}

// A failure the database raises when a row of `tabela` is inserted, updated or
// deleted (`evento`) and the row (NEW or OLD) meets `condicao`.
inline void injeta(TestContext &t, const QString &tabela, const QString &evento, const QString &condicao)
{
    if (!onPostgres()) {
        auto r = t.db().exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON %2 WHEN %3 "
                                            "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")
                                 .arg(evento, tabela, condicao));
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        return;
    }
    auto f = t.db().exec("CREATE OR REPLACE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$");
    QVERIFY2(f.ok(), qPrintable(f.status.text()));
    auto r = t.db().exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON %2 FOR EACH ROW WHEN (%3) "
                                        "EXECUTE FUNCTION falha_injetada()")
                             .arg(evento, tabela, condicao));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

inline void retiraFalha(TestContext &t, const QString &tabela)
{
    auto r = t.db().exec(onPostgres() ? QStringLiteral("DROP TRIGGER falha ON %1").arg(tabela)
                                      : QStringLiteral("DROP TRIGGER falha"));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
}

// Stands in front of the scripted messages: records how many transactions were
// open when each box came up, and can run a step of the test at that moment.
class Vigia : public MessageService {
public:
    explicit Vigia(TestContext &t) : t_(t), scripted_(std::move(t.ctx.messages)) {}
    int show(const QString &text, int style, const QString &title) override
    {
        abertas << t_.db().transactionDepth();
        if (aoMostrar) {
            auto f = std::move(aoMostrar);
            aoMostrar = nullptr;
            f();
        }
        return scripted_->show(text, style, title);
    }
    void beep() override { scripted_->beep(); }
    QList<int> abertas;
    std::function<void()> aoMostrar; // runs once, at the next box
private:
    TestContext &t_;
    std::unique_ptr<MessageService> scripted_;
};

inline Vigia *vigia(TestContext &t)
{
    auto v = std::make_unique<Vigia>(t);
    Vigia *p = v.get();
    t.ctx.messages = std::move(v);
    return p;
}

} // namespace kelmo::test::mensal
