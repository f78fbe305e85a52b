// Generating one month's fees for the synthetic gym (20,000 members, each with a
// fee value and a due day), through the generation of the fee screen: the member
// query, one fee per member under a new code, each insert passing over a code stored
// meanwhile, one transaction. Beside it, a bare bulk insert of the same rows in one
// transaction: one statement prepared once, executed row by row, on a connection of
// its own. The generated rows are deleted again after every iteration, outside the
// time measured.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

// The month generated: one that holds no fee yet.
const QDate kMes(Hoje.year() + 1, Hoje.month(), 28);

// 24 fees a member: their codes stay within six digits with room for the month.
Tamanho tamanho()
{
    Tamanho t;
    t.mensalidades = t.alunos * 24;
    return t;
}

void executa(Database &db, const QString &sql)
{
    auto r = db.exec(sql);
    if (!r.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.status.text()));
}

qint64 maiorRegId(Database &db)
{
    auto r = db.selectOne(QStringLiteral("SELECT MAX(RegId) AS n FROM Mensalidade"), {}, {{"n", ColType::Long}});
    if (!r.ok() || !r.value)
        qFatal("%s", qPrintable(r.status.text()));
    return r.value->integer(QStringLiteral("n"));
}

// The gym as the fee screen needs it: every member with a fee value and a due day
// (1 to 31, so that short months move some to their last day), every fee with its
// code. Done once; a kept gym already has them.
void prepara(Database &db)
{
    const bool lite = db.isSQLite();
    executa(db, lite ? QStringLiteral("UPDATE Aluno SET Valor = 899000 + (RegId % 5) * 100000, "
                                      "DiaVencimento = 1 + RegId % 31 WHERE Valor IS NULL")
                     : QStringLiteral("UPDATE Aluno SET Valor = 89.90 + (RegId % 5) * 10, "
                                      "DiaVencimento = 1 + RegId % 31 WHERE Valor IS NULL"));
    executa(db, lite ? QStringLiteral("UPDATE Mensalidade SET Codigo = substr('000000' || RegId, -6), Valor = 899000 "
                                      "WHERE Codigo IS NULL")
                     : QStringLiteral("UPDATE Mensalidade SET Codigo = lpad(RegId::text, 6, '0'), Valor = 89.90 "
                                      "WHERE Codigo IS NULL"));
    if (lite)
        executa(db, QStringLiteral("ANALYZE"));
    else
        executa(db, QStringLiteral("ANALYZE Mensalidade"));
}

struct Academia {
    Motor motor;
    QString spec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<Database> nua; // the bare side's own connection
    qint64 base = 0;               // the last fee before a run
    int esperadas = 0;             // fees a generation adds
    QList<QList<QVariant>> linhas; // the rows the generation adds, as the bare side binds them
    double msId = 0;               // PostgreSQL: the commit's read of the transaction's id, alone
};

// What the program adds to the commit of a transaction that wrote, on PostgreSQL: the
// transaction's id read before the COMMIT (so that a COMMIT whose answer is lost can
// be asked about). Timed alone, in a transaction that wrote, as the mean of many.
double custoDoId(Database &db)
{
    if (db.isSQLite())
        return 0;
    if (!db.begin().ok())
        qFatal("cannot begin");
    executa(db, QStringLiteral("UPDATE Aluno SET Valor = Valor WHERE RegId = (SELECT MIN(RegId) FROM Aluno)"));
    constexpr int vezes = 500;
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < vezes; ++i)
        if (!db.selectOne(QStringLiteral("SELECT pg_catalog.txid_current_if_assigned()")).ok())
            qFatal("cannot read the transaction's id");
    const double ms = double(relogio.nsecsElapsed()) / 1e6 / vezes;
    db.rollback();
    return ms;
}

// Removes what a run added.
void desfaz(Academia &a)
{
    auto r = a.ctx->db->exec(QStringLiteral("DELETE FROM Mensalidade WHERE RegId > ?"), {Value(a.base)});
    if (!r.ok())
        qFatal("%s", qPrintable(r.status.text()));
}

mensalidades::Geracao geracao()
{
    mensalidades::Geracao g;
    g.mes = kMes.month();
    g.ano = kMes.year();
    return g;
}

std::unique_ptr<Academia> academia(Motor m)
{
    auto a = std::make_unique<Academia>();
    a->motor = m;
    a->spec = geraAcademia(m, QStringLiteral("academia_geracao"), tamanho());
    a->ctx = contexto(a->spec);
    Database &db = *a->ctx->db;
    // Runs started at once write to the gym in turns: here, and each iteration.
    const TravaArquivo turno = vezNaAcademia(m, QStringLiteral("academia_geracao"));
    prepara(db);
    a->base = maiorRegId(db);
    auto n = db.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM Aluno WHERE Situacao = 'N' AND Valor IS NOT NULL"),
                          {}, {{"n", ColType::Long}});
    a->esperadas = int(n.value->integer(QStringLiteral("n")));

    // One run of the program gives the rows the bare side inserts.
    const auto g = mensalidades::geraMensalidades(*a->ctx, geracao());
    if (!g.resultado.feito() || g.quantas != a->esperadas)
        qFatal("the generation added %d fees of %d: %s", g.quantas, a->esperadas,
               qPrintable(g.resultado.status.text()));
    auto rows = db.select(QStringLiteral("SELECT Codigo, Aluno, Vencimento, Valor FROM Mensalidade WHERE RegId > ? "
                                         "ORDER BY RegId"),
                          {Value(a->base)});
    if (!rows.ok() || rows.value.size() != a->esperadas)
        qFatal("cannot read the generated fees back");
    for (const Row &r : std::as_const(rows.value))
        a->linhas.append({db.toDb(r.value(QStringLiteral("Codigo")), ColType::Text),
                          db.toDb(r.value(QStringLiteral("Aluno")), ColType::Text),
                          db.toDb(r.value(QStringLiteral("Vencimento")), ColType::Date),
                          db.toDb(r.value(QStringLiteral("Valor")), ColType::Money), db.toDb(Value(false), ColType::YesNo),
                          QVariant(), QStringLiteral(""), QStringLiteral("")});
    desfaz(*a);
    a->msId = custoDoId(db);

    auto o = Database::open(a->spec);
    if (!o.ok())
        qFatal("%s", qPrintable(o.status.text()));
    a->nua = std::move(o.value);
    return a;
}

void programa(benchmark::State &s, Academia &a)
{
    for (auto _ : s) {
        s.PauseTiming();
        const TravaArquivo turno = vezNaAcademia(a.motor, QStringLiteral("academia_geracao"));
        s.ResumeTiming();
        const auto g = mensalidades::geraMensalidades(*a.ctx, geracao());
        s.PauseTiming();
        if (!g.resultado.feito() || g.quantas != a.esperadas)
            s.SkipWithError(qPrintable(g.resultado.status.text()));
        desfaz(a);
        s.ResumeTiming();
    }
}

void nua(benchmark::State &s, Academia &a)
{
    Database &db = *a.nua;
    QSqlQuery q(db.handle());
    if (!q.prepare(QStringLiteral("INSERT INTO Mensalidade (Codigo, Aluno, Vencimento, Valor, Baixado, Pagamento, "
                                  "Responsavel, Usuario) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        qFatal("%s", qPrintable(q.lastError().text()));
    QSqlQuery t(db.handle());
    const QString begin = db.isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    for (auto _ : s) {
        s.PauseTiming();
        const TravaArquivo turno = vezNaAcademia(a.motor, QStringLiteral("academia_geracao"));
        s.ResumeTiming();
        if (!t.exec(begin))
            qFatal("%s", qPrintable(t.lastError().text()));
        for (const auto &l : std::as_const(a.linhas)) {
            for (int i = 0; i < l.size(); ++i)
                q.bindValue(i, l[i]);
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        if (!t.exec(QStringLiteral("COMMIT")))
            qFatal("%s", qPrintable(t.lastError().text()));
        s.PauseTiming();
        desfaz(a);
        s.ResumeTiming();
    }
}

void linha(const Academia &a, double ours, double bare, double razao)
{
    // On PostgreSQL the generation's one commit reads the transaction's id first.
    const QString id = a.msId > 0 ? QStringLiteral(" (the transaction's id before its commit: %1 ms, %2 %)")
                                        .arg(a.msId, 0, 'f', 3).arg(100 * a.msId / ours, 0, 'f', 2)
                                  : QString();
    std::printf("%s: %d fees, generation %.1f ms%s, bare insert %.1f ms, ratio %.2f\n",
                qPrintable(nomeMotor(a.motor)), a.esperadas, ours, qPrintable(id), bare, razao);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return compara<Academia>(argc, argv, {"GeraMensalidades", "insercao_nua", benchmark::kMillisecond, 3.0, academia, programa, nua, linha, 2});
}
