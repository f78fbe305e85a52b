// The settled-cheques-by-client listing of one year (about 18,000 cheques of a
// hundred thousand received over five years), built by the listing's builder into
// the recorder: the bound query, the client and day groups, the detail lines with
// their fields and the totals. Beside it, the bare query of the same rows, prepared
// once on a connection of its own, every column of every row read.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "finance/relcheques/RelChequesRegras.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kelmo;
using namespace kelmo::bench;
using namespace kelmo::relcheques;

namespace {

Tamanho tamanho()
{
    Tamanho t;
    t.alunos = 2000;
    t.mensalidades = 0;
    t.cidades = 50;
    t.bairros = 50;
    t.chequesRecebidos = 100000;
    return t;
}

const Selecao kAno{QString(), Hoje.addYears(-1).addDays(1), Hoje};

struct Academia {
    Motor motor;
    QString spec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<Database> nua;
    std::unique_ptr<QSqlQuery> consulta;
    int cheques = 0;
};

int nua(Academia &a)
{
    QSqlQuery &q = *a.consulta;
    q.bindValue(0, a.nua->toDb(Value(kAno.inicio), ColType::Date));
    q.bindValue(1, a.nua->toDb(Value(kAno.fim), ColType::Date));
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    int n = 0;
    const int colunas = q.record().count();
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++n;
    }
    q.finish();
    return n;
}

QStringList programa(Academia &a)
{
    ListagemAgrupada l(*a.ctx->db, modelo(*a.ctx->db, Relatorio::CB, kAno));
    SaidaGravada s;
    const DbStatus st = l.constroi(s);
    if (!st.ok())
        qFatal("%s", qPrintable(st.text()));
    return s.linhas;
}

std::unique_ptr<Academia> academia(Motor m)
{
    auto a = std::make_unique<Academia>();
    a->motor = m;
    a->spec = geraAcademia(m, QStringLiteral("academia_cheques"), tamanho());
    a->ctx = contexto(a->spec);
    auto o = Database::open(a->spec);
    if (!o.ok())
        qFatal("%s", qPrintable(o.status.text()));
    a->nua = std::move(o.value);
    a->consulta = std::make_unique<QSqlQuery>(a->nua->handle());
    a->consulta->setForwardOnly(true);
    const QString sql = sqlListagem(*a->nua, Relatorio::CB, false);
    if (!a->consulta->prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(a->consulta->lastError().text()));
    a->cheques = nua(*a);
    // The program's answer against the bare one: one detail line per row read.
    const QStringList linhas = programa(*a);
    int detalhes = 0;
    for (const QString &l : linhas)
        detalhes += l.size() == 104 && l[3] == u' ' && l[90] == u' ' ? 1 : 0;
    if (a->cheques < 1000 || detalhes != a->cheques)
        qFatal("the listing shows %d cheques, the bare query reads %d", detalhes, a->cheques);
    return a;
}

void linha(const Academia &a, double ours, double bare, double razao)
{
    std::printf("%s: listing of %d settled cheques %.2f ms, bare query %.2f ms, ratio %.2f\n",
                qPrintable(nomeMotor(a.motor)), a.cheques, ours, bare, razao);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return compara<Academia>(argc, argv,
                             {"programa", "nua", benchmark::kMillisecond, 1.0, &academia, &repete<programa, Academia>,
                              &repete<nua, Academia>, &linha, 2});
}
