// The unreconciled statement of the busiest account for the last month of a bank
// ledger of 200,000 entries over five years: the reconciled balance, the account's
// unreconciled entries up to the end of the month with their histories' types (the
// earlier ones make the opening balance), the balances and the printed pages on the
// recording back-end. Beside it, the bare SQL reading the same rows: the balance and
// the entries' indexed query, prepared once on a connection of its own, every value
// of every row read.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "finance/extratos/ExtratoRegras.h"
#include "platform/ImpressaoPagina.h"
#include "platform/Fontes.h"
#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

// The gym of bench_lancamentos: its bank ledger and nothing else.
Tamanho tamanho()
{
    Tamanho t;
    t.alunos = 0;
    t.mensalidades = 0;
    t.cidades = 0;
    t.bairros = 0;
    t.catalogos = false;
    t.lancamentos = 200000;
    return t;
}

const ContaGerada kConta = contasBancarias().first();

extratos::Selecao selecao()
{
    return {kConta.banco, kConta.agencia, kConta.conta,
            Hoje.addMonths(-1).addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
            Hoje.toString(QStringLiteral("dd/MM/yyyy"))};
}

const char *const kSaldo = "SELECT saldocatual FROM ContaCorrente WHERE codigo = ? AND agencia = ? AND conta = ?";
const char *const kLancamentos =
    "SELECT l.data, l.processamento, l.dataconciliacao, l.deschistorico, l.documento, l.observacao, l.valor, "
    "l.controle, "
    "l.conciliacao, h.tipo, h.codigo FROM LancContaCorrente l LEFT JOIN Historico h ON h.codigo = l.historico "
    "WHERE l.banco = ? AND l.agencia = ? AND l.conta = ? AND l.conciliacao = 'N' AND l.processamento <= ? "
    "ORDER BY l.processamento";

struct Academia {
    Motor motor;
    QString spec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<Database> nua;
    std::unique_ptr<QSqlQuery> saldo, lancamentos;
    int linhas = 0;   // the rows the bare side reads
    int noPeriodo = 0; // the entries the statement prints
};

int nua(Academia &a)
{
    const extratos::Selecao s = selecao();
    QSqlQuery &q = *a.saldo;
    q.bindValue(0, kConta.banco);
    q.bindValue(1, kConta.agencia);
    q.bindValue(2, kConta.conta);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next())
        benchmark::DoNotOptimize(q.value(0));
    q.finish();
    QSqlQuery &l = *a.lancamentos;
    l.bindValue(0, kConta.banco);
    l.bindValue(1, kConta.agencia);
    l.bindValue(2, kConta.conta);
    l.bindValue(3, a.nua->toDb(Value(s.final_()), ColType::Date));
    if (!l.exec())
        qFatal("%s", qPrintable(l.lastError().text()));
    int n = 0;
    while (l.next()) {
        for (int c = 0; c < 11; ++c)
            benchmark::DoNotOptimize(l.value(c));
        ++n;
    }
    l.finish();
    return n;
}

// The program's statement, printed on the recording back-end.
int programa(Academia &a)
{
    const extratos::Selecao s = selecao();
    auto e = extratos::extratoAConciliar(a.ctx->database(), s, extratos::DataSelecao::Processamento);
    if (!e.ok())
        qFatal("%s", qPrintable(e.status.text()));
    ImpressaoPagina p;
    extratos::PaginaExtrato pg(p, extratos::Variante::AConciliar, {QStringLiteral("ACADEMIA"), s, a.ctx->now()});
    extratos::imprimeAConciliar(pg, e.value);
    p.fimDocumento();
    return int(e.value.itens.size());
}

std::unique_ptr<Academia> academia(Motor m)
{
    auto a = std::make_unique<Academia>();
    a->motor = m;
    a->spec = geraAcademia(m, QStringLiteral("lancamentos"), tamanho());
    a->ctx = contexto(a->spec);
    auto o = Database::open(a->spec);
    if (!o.ok())
        qFatal("%s", qPrintable(o.status.text()));
    a->nua = std::move(o.value);
    auto prepara = [&a](const char *sql) {
        auto q = std::make_unique<QSqlQuery>(a->nua->handle());
        q->setForwardOnly(true);
        if (!q->prepare(QString::fromLatin1(sql)))
            qFatal("%s: %s", sql, qPrintable(q->lastError().text()));
        return q;
    };
    a->saldo = prepara(kSaldo);
    a->lancamentos = prepara(kLancamentos);
    a->linhas = nua(*a);
    // The program reads the rows the bare query reads, and prints some of them.
    auto l = extratos::lancamentosAConciliar(a->ctx->database(), selecao(), extratos::DataSelecao::Processamento);
    if (!l.ok())
        qFatal("%s", qPrintable(l.status.text()));
    a->noPeriodo = programa(*a);
    if (a->linhas == 0 || l.value.size() != a->linhas || a->noPeriodo == 0)
        qFatal("the statement reads %d rows and prints %d, the bare query reads %d", int(l.value.size()),
               a->noPeriodo, a->linhas);
    return a;
}

void linha(const Academia &a, double ours, double bare, double razao)
{
    std::printf("%s: %d unreconciled rows up to the month's end, %d in the month; statement %.3f ms, bare SQL "
                "%.3f ms, ratio %.2f\n",
                qPrintable(nomeMotor(a.motor)), a.linhas, a.noPeriodo, ours, bare, razao);
}

} // namespace

int main(int argc, char **argv)
{
    // The pages are measured in the program's fonts: an application with fonts, off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    instalaSubstitutosDeFonte();
    return compara<Academia>(argc, argv,
                             {"ExtratoAConciliar", "sql_nua", benchmark::kMillisecond, 2.0, academia,
                              repete<programa, Academia>, repete<nua, Academia>, linha, 2});
}
