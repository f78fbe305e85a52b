// One day's cash statement on a cash book of five years (about 73,000 entries, some
// forty a day), through the statement service: the day's sales, note settlements,
// cash-book entries with their entry descriptions, returned-cheque payments, the
// "Outros" receipts by history and the day's "026" sum, with the lines and totals
// built. Beside it, the bare indexed queries the statement needs, prepared once on a
// connection of its own, every row read.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "finance/caixa/FechamentoRegras.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

Tamanho tamanho()
{
    Tamanho t;
    t.alunos = 200;
    t.mensalidades = 0;
    t.cidades = 50;
    t.bairros = 50;
    t.lancamentosCaixa = 5 * 365 * 40;
    return t;
}

// The statement's queries, as bare SQL with the day bound.
const char *const kConsultas[] = {
    "SELECT v.Codigo, v.Pedido, v.Total, v.Valor1, v.Dinheiro1, c.Fantasia FROM Venda v "
    "LEFT JOIN Clientes c ON c.Codigo = v.Cliente WHERE v.Data = ?",
    "SELECT Codigo, Valor, Dinheiro, Cheque, Cartao, Deposito, Carteira, Outros, Desconto FROM NotaBaixa "
    "WHERE Processamento = ?",
    "SELECT l.codigo, h.descricao, l.valor, h.tipo FROM LancCaixa l LEFT JOIN Historico h ON l.historico = h.codigo "
    "WHERE l.processamento = ? AND (l.historico IS NULL OR l.historico NOT IN "
    "('014', '015', '016', '017', '018', '019', '041'))",
    "SELECT ValorLiquidar, Dinheiro, ChequeP, Cartao, Deposito, Outros, Desconto FROM DevolvidoBaixa "
    "WHERE DataPagamento = ?",
    "SELECT l.Historico, b.Outros, b.CodigoL4 FROM NotaBaixa b LEFT JOIN LancCliente l ON b.CodigoL4 = l.Codigo2 "
    "WHERE b.Processamento = ?",
    "SELECT l.Historico, b.Outros, b.CodigoL4 FROM DevolvidoBaixa b LEFT JOIN LancCliente l "
    "ON b.CodigoL4 = l.Codigo2 WHERE b.DataPagamento = ?",
    "SELECT SUM(valor) FROM LancCaixa WHERE processamento = ? AND historico = '026'",
};

struct Academia {
    Motor motor;
    QString spec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<Database> nua;
    QList<std::shared_ptr<QSqlQuery>> consultas;
    int linhasDoCaixa = 0; // the day's cash-book rows the bare side reads
};

int nua(Academia &a)
{
    const QVariant dia = a.nua->toDb(Value(Hoje), ColType::Date);
    int caixa = 0;
    for (int i = 0; i < a.consultas.size(); ++i) {
        QSqlQuery &q = *a.consultas[i];
        q.bindValue(0, dia);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        int n = 0;
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++n;
        }
        q.finish();
        if (i == 2)
            caixa = n;
    }
    return caixa;
}

std::unique_ptr<Academia> academia(Motor m)
{
    auto a = std::make_unique<Academia>();
    a->motor = m;
    a->spec = geraAcademia(m, QStringLiteral("academia_caixa"), tamanho());
    a->ctx = contexto(a->spec);
    auto o = Database::open(a->spec);
    if (!o.ok())
        qFatal("%s", qPrintable(o.status.text()));
    a->nua = std::move(o.value);
    for (const char *sql : kConsultas) {
        auto q = std::make_shared<QSqlQuery>(a->nua->handle());
        q->setForwardOnly(true);
        if (!q->prepare(QString::fromLatin1(sql)))
            qFatal("%s: %s", sql, qPrintable(q->lastError().text()));
        a->consultas << q;
    }
    a->linhasDoCaixa = nua(*a);
    // The program's answer against the bare one: every entry of the day is read.
    auto f = caixa::montaFechamento(*a->ctx->db, Hoje);
    if (!f.ok())
        qFatal("%s", qPrintable(f.status.text()));
    const qsizetype corpo = f.value.linhas.indexOf(QString(caixa::LarguraLinha, u'-'));
    auto troco = a->ctx->db->selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM LancCaixa WHERE processamento = ? AND historico = '003'"),
        {Value(Hoje)}, {{"n", ColType::Long}});
    const int listados = a->linhasDoCaixa - int(troco.value->integer(QStringLiteral("n")));
    if (a->linhasDoCaixa == 0 || corpo != listados)
        qFatal("the statement lists %d rows, the bare queries read %d entries", int(corpo), listados);
    return a;
}

void programa(benchmark::State &s, Academia &a)
{
    for (auto _ : s) {
        auto f = caixa::montaFechamento(*a.ctx->db, Hoje);
        if (!f.ok())
            s.SkipWithError(qPrintable(f.status.text()));
        benchmark::DoNotOptimize(f.value.linhas.size());
    }
}

void bare(benchmark::State &s, Academia &a)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(nua(a));
}

void linha(const Academia &a, double ours, double bare, double razao)
{
    std::printf("%s: %d entries that day, statement %.3f ms, bare queries %.3f ms, ratio %.2f\n",
                qPrintable(nomeMotor(a.motor)), a.linhasDoCaixa, ours, bare, razao);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return compara<Academia>(argc, argv, {"MontaFechamento", "consultas_nuas", benchmark::kMicrosecond, 2.0, academia, programa, bare, linha, 2});
}
