// One admission decision at the entrance terminal on the synthetic gym (20,000
// members, 1,000,000 fees, ten visits a member): the member sought by the code as
// typed, the overdue check, the default timetable, today's bands and the band that
// holds the present time, and the second-entry check in the attendance, as the
// terminal's decision service makes it. Beside it, the bare indexed look-ups the
// decision needs, prepared once on a connection of their own, run in turn for the
// same codes. The codes cycle over members in normal status, each one admitted.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "gym/entrada/EntradaRegras.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

// A weekday morning inside the gym's first band (06:00-12:00, Monday to Saturday).
const QDateTime kAgora(Hoje, QTime(10, 0));
constexpr int kVisitasPorAluno = 10;

void executa(Database &db, const QString &sql)
{
    auto r = db.exec(sql);
    if (!r.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.status.text()));
}

// Ten visits a member on the days before, once; a kept gym already has them.
void prepara(Database &db)
{
    auto n = db.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM Frequencia"), {}, {{"n", ColType::Long}});
    if (!n.ok())
        qFatal("%s", qPrintable(n.status.text()));
    if (n.value->integer(QStringLiteral("n")) > 0)
        return;
    const QString dia = Hoje.addDays(-1).toString(Qt::ISODate);
    for (int k = 0; k < kVisitasPorAluno; ++k)
        executa(db, db.isSQLite()
                        ? QStringLiteral("INSERT INTO Frequencia (Aluno, Data, PorLiberacao, Usuario) "
                                         "SELECT Codigo, datetime('%1 07:00:00', '-%2 days', '+' || (RegId % 36000) || "
                                         "' seconds'), 0, '' FROM Aluno").arg(dia).arg(k)
                        : QStringLiteral("INSERT INTO Frequencia (Aluno, Data, PorLiberacao, Usuario) "
                                         "SELECT Codigo, timestamp '%1 07:00:00' - interval '%2 days' + "
                                         "(RegId % 36000) * interval '1 second', false, '' FROM Aluno").arg(dia).arg(k));
    executa(db, db.isSQLite() ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE Frequencia"));
}

// The bare side: the look-ups of one decision, each prepared once.
class DecisaoNua {
public:
    explicit DecisaoNua(const QString &spec)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        prepara(aluno_, "SELECT Codigo, Nome, imprimir, Foto, Horario FROM Aluno WHERE Codigo = ?");
        prepara(atraso_, "SELECT Vencimento FROM Mensalidade WHERE Aluno = ? AND Baixado = ? AND Vencimento < ? "
                         "ORDER BY Vencimento LIMIT 1");
        prepara(padrao_, "SELECT HorarioPadrao FROM Parametros ORDER BY RegId LIMIT 1");
        prepara(faixas_, QString("SELECT HoraMin, HoraMax FROM HorarioItens WHERE Codigo = ? AND %1 = ? ORDER BY Item")
                             .arg(entrada::colunaDoDia(kAgora.date())).toUtf8().constData());
        prepara(visita_, "SELECT Data FROM Frequencia WHERE Aluno = ? AND Data BETWEEN ? AND ? LIMIT 1");
    }
    ~DecisaoNua()
    {
        aluno_.reset();
        atraso_.reset();
        padrao_.reset();
        faixas_.reset();
        visita_.reset();
        db_.reset();
    }
    // Whether the member is admitted now.
    bool admite(const QString &codigo)
    {
        Database &db = *db_;
        aluno_->bindValue(0, codigo);
        roda(*aluno_);
        if (!aluno_->next())
            return false;
        QString horario = aluno_->value(4).toString();
        aluno_->finish();
        atraso_->bindValue(0, codigo);
        atraso_->bindValue(1, db.toDb(Value(false), ColType::YesNo));
        atraso_->bindValue(2, db.toDb(Value(kAgora.date()), ColType::Date));
        roda(*atraso_);
        const bool deve = atraso_->next();
        atraso_->finish();
        if (deve)
            return false;
        if (horario.isEmpty()) {
            roda(*padrao_);
            if (padrao_->next())
                horario = padrao_->value(0).toString();
            padrao_->finish();
        }
        faixas_->bindValue(0, horario);
        faixas_->bindValue(1, db.toDb(Value(true), ColType::YesNo));
        roda(*faixas_);
        std::optional<entrada::Intervalo> faixa;
        while (!faixa && faixas_->next()) {
            const QTime min = QTime::fromString(faixas_->value(0).toString().left(8), QStringLiteral("HH:mm:ss"));
            const QTime max = QTime::fromString(faixas_->value(1).toString().left(8), QStringLiteral("HH:mm:ss"));
            faixa = entrada::faixaQueContem({{min, max}}, kAgora);
        }
        faixas_->finish();
        if (!faixa)
            return false;
        visita_->bindValue(0, codigo);
        visita_->bindValue(1, db.toDb(Value(faixa->inicio), ColType::DateTime));
        visita_->bindValue(2, db.toDb(Value(faixa->fim), ColType::DateTime));
        roda(*visita_);
        const bool segunda = visita_->next();
        visita_->finish();
        return !segunda;
    }

private:
    void prepara(std::unique_ptr<QSqlQuery> &q, const char *sql)
    {
        q = std::make_unique<QSqlQuery>(db_->handle());
        q->setForwardOnly(true);
        if (!q->prepare(QString::fromUtf8(sql)))
            qFatal("%s: %s", sql, qPrintable(q->lastError().text()));
    }
    void prepara(std::unique_ptr<QSqlQuery> &q, const QByteArray &sql) { prepara(q, sql.constData()); }
    static void roda(QSqlQuery &q)
    {
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    std::unique_ptr<Database> db_;
    std::unique_ptr<QSqlQuery> aluno_, atraso_, padrao_, faixas_, visita_;
};

struct Academia {
    Motor motor;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<FixedClock> relogio;
    std::unique_ptr<DecisaoNua> nua;
    QStringList codigos;
};

std::unique_ptr<Academia> academia(Motor m)
{
    auto a = std::make_unique<Academia>();
    a->motor = m;
    const QString spec = geraAcademia(m, QStringLiteral("academia"));
    a->ctx = contexto(spec);
    Database &db = *a->ctx->db;
    {
        // Runs started at once add the visits once.
        const TravaArquivo turno = vezNaAcademia(m, QStringLiteral("academia"));
        prepara(db);
    }
    a->relogio = std::make_unique<FixedClock>(kAgora);
    a->nua = std::make_unique<DecisaoNua>(spec);
    // Members in normal status, spread over the table; each one must be admitted by both sides.
    auto rows = db.select(QStringLiteral("SELECT Codigo FROM Aluno WHERE Situacao = 'N' AND RegId % 20 = 0 ORDER BY RegId"),
                          {}, {{"codigo", ColType::Text}});
    if (!rows.ok())
        qFatal("%s", qPrintable(rows.status.text()));
    entrada::Portaria portaria(*a->ctx, *a->relogio);
    for (const Row &r : std::as_const(rows.value)) {
        const QString c = r.text(QStringLiteral("Codigo"));
        auto d = portaria.decide(c);
        if (!d.ok())
            qFatal("%s", qPrintable(d.status.text()));
        const bool admitido = d.value.tipo == entrada::Decisao::Tipo::Admitido;
        if (admitido != a->nua->admite(c))
            qFatal("the decision for %s differs from the bare look-ups", qPrintable(c));
        if (admitido)
            a->codigos << c;
    }
    if (a->codigos.size() < 100)
        qFatal("only %lld members admitted", qlonglong(a->codigos.size()));
    return a;
}

void programa(benchmark::State &s, Academia &a)
{
    entrada::Portaria portaria(*a.ctx, *a.relogio);
    qsizetype i = 0;
    for (auto _ : s) {
        auto d = portaria.decide(a.codigos[i++ % a.codigos.size()]);
        if (!d.ok() || d.value.tipo != entrada::Decisao::Tipo::Admitido)
            s.SkipWithError("not admitted");
        benchmark::DoNotOptimize(d);
    }
}

void nua(benchmark::State &s, Academia &a)
{
    qsizetype i = 0;
    for (auto _ : s) {
        if (!a.nua->admite(a.codigos[i++ % a.codigos.size()]))
            s.SkipWithError("not admitted");
    }
}

void linha(const Academia &a, double ours, double bare, double razao)
{
    std::printf("%s: %lld members, decision %.1f us, bare look-ups %.1f us, ratio %.2f\n",
                qPrintable(nomeMotor(a.motor)), qlonglong(a.codigos.size()), ours * 1000, bare * 1000, razao);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return compara<Academia>(argc, argv, {"DecisaoEntrada", "consultas_nuas", benchmark::kMicrosecond, 2.0, academia, programa, nua, linha, 3});
}
