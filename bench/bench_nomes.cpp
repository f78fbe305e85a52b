// The name completion of the receipts register on the synthetic gym (20,000
// members, 50,000 receipts, 400 suppliers): one completion of one to three letters
// typed, as the payer and receiver boxes run it, beside the bare indexed prefix
// look-ups on the four name columns it reads (the receipts' payers and receivers,
// the members' names, the suppliers' trade names), each prepared once on a
// connection of its own, run in turn, the first name in name order kept.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "finance/recibos/ReciboRegras.h"
#include <QCollator>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

// The highest Unicode code point: put after a prefix it makes the exclusive end of that prefix's
// range, so "ma" searches from "ma" up to "ma" followed by this character.
const QString kMaximo = QString::fromUcs4(U"\U0010FFFF", 1);

// The bare side: one prefix look-up per name column.
class NomesNus {
public:
    explicit NomesNus(const QString &spec)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        // The collator is used only to settle ties, when two columns give the same folded key
        // under differently written names.
        colecao_.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        colecao_.setCaseSensitivity(Qt::CaseInsensitive);
        // Each row gives a table, the key column that is searched and ordered, and the column with
        // the name as written.
        const char *const fontes[][3] = {{"Recibo", "ChaveNome", "nome"},
                                         {"Recibo", "ChaveNome2", "nome2"},
                                         {"Aluno", "ChaveNome", "Nome"},
                                         {"Fornecedores", "ChaveFantasia", "fantasia"}};
        for (const auto &f : fontes) {
            auto q = std::make_unique<QSqlQuery>(db_->handle());
            q->setForwardOnly(true);
            // The half-open range with LIMIT 1 reads just the column's own first match. Only the
            // fixed table and column names are spliced into the text; what was typed is bound.
            const QString sql = QStringLiteral("SELECT %2, %3 FROM %1 WHERE %2 >= ? AND %2 < ? ORDER BY %2, %3 LIMIT 1")
                                    .arg(QLatin1String(f[0]), QLatin1String(f[1]), QLatin1String(f[2]));
            if (!q->prepare(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q->lastError().text()));
            consultas_.push_back(std::move(q));
        }
    }
    ~NomesNus()
    {
        // The queries run on the connection that db_ holds, so they go before it.
        consultas_.clear();
        db_.reset();
    }
    // Takes the first match of each column and keeps the lowest of the four; with no match in any
    // column it returns nullopt.
    std::optional<QString> completa(const QString &digitado)
    {
        const QString k = searchKey(KeyKind::Folded, digitado), fim = k + kMaximo;
        std::optional<std::pair<QString, QString>> melhor;
        for (auto &q : consultas_) {
            q->bindValue(0, k);
            q->bindValue(1, fim);
            if (!q->exec())
                qFatal("%s", qPrintable(q->lastError().text()));
            if (q->next()) {
                std::pair<QString, QString> achado{q->value(0).toString(), q->value(1).toString()};
                // The lower key wins, and the collator decides between equal keys. On a full tie
                // the name already held stays, so the order of the columns in fontes decides.
                if (!melhor || achado.first < melhor->first
                    || (achado.first == melhor->first && colecao_.compare(achado.second, melhor->second) < 0))
                    melhor = achado;
            }
            // Ends this run's result but keeps the statement prepared for the next text.
            q->finish();
        }
        if (!melhor)
            return std::nullopt;
        return melhor->second;
    }

private:
    std::unique_ptr<Database> db_;
    std::vector<std::unique_ptr<QSqlQuery>> consultas_;
    QCollator colecao_;
};

// What academia() builds for one engine, and programa, nua and linha then read.
struct Academia {
    Motor motor;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<NomesNus> nua;
    QStringList digitados;
};

// Generates the data, picks the texts to type and checks that both sides agree on every one of
// them, so that the timed loops need no checks of their own.
std::unique_ptr<Academia> academia(Motor m)
{
    auto a = std::make_unique<Academia>();
    a->motor = m;
    Tamanho t;
    t.recibos = 50000;
    const QString spec = geraAcademia(m, QStringLiteral("academia_recibos"), t);
    a->ctx = contexto(spec);
    a->nua = std::make_unique<NomesNus>(spec);
    Database &db = *a->ctx->db;
    // One to three letters of names spread over the four columns.
    auto rows = db.select(QStringLiteral("SELECT nome, nome2 FROM Recibo WHERE RegId % 250 = 0 ORDER BY RegId"), {},
                          {{"nome", ColType::Text}, {"nome2", ColType::Text}});
    if (!rows.ok())
        qFatal("%s", qPrintable(rows.status.text()));
    // Counts across both names and all rows, so the lengths cycle: the first row gives one and two
    // letters, the second three and one. A name that yields a blank text still advances it.
    int i = 0;
    for (const Row &r : std::as_const(rows.value)) {
        for (const QString &n : {r.textAt(0), r.textAt(1)}) {
            const QString d = n.left(1 + i++ % 3).toLower();
            if (!d.trimmed().isEmpty())
                a->digitados << d;
        }
    }
    // These two also keep the list from being empty, which the remainder by its size in the timed
    // loops relies on.
    a->digitados << QStringLiteral("zz") << QStringLiteral("xy");
    for (const QString &d : std::as_const(a->digitados)) {
        const auto nosso = recibos::completaNome(db, d);
        const auto nu = a->nua->completa(d);
        if (nu && !nosso)
            qFatal("the completion of '%s' finds nothing where the bare look-ups find %s", qPrintable(d),
                   qPrintable(*nu));
        // The folded keys are compared, not the names, since one key can stand for several
        // spellings. Once both sides agree on having a value, a set nosso means nu is set too.
        if (nosso.has_value() != nu.has_value()
            || (nosso && searchKey(KeyKind::Folded, *nosso) != searchKey(KeyKind::Folded, *nu)))
            qFatal("the completion of '%s' differs: %s against %s", qPrintable(d), qPrintable(nosso.value_or("-")),
                   qPrintable(nu.value_or("-")));
    }
    return a;
}

void programa(benchmark::State &s, Academia &a)
{
    Database &db = *a.ctx->db;
    qsizetype i = 0;
    for (auto _ : s)
        benchmark::DoNotOptimize(recibos::completaNome(db, a.digitados[i++ % a.digitados.size()]));
}

void nua(benchmark::State &s, Academia &a)
{
    // Starts at zero as in programa, so both sides go through the same texts in the same order,
    // wrapping at the end of the list.
    qsizetype i = 0;
    for (auto _ : s)
        benchmark::DoNotOptimize(a.nua->completa(a.digitados[i++ % a.digitados.size()]));
}

// The times come in milliseconds and are printed in microseconds: 0.05 shows as 50.0.
void linha(const Academia &a, double ours, double bare, double razao)
{
    std::printf("%s: %lld texts typed, completion %.1f us, bare look-ups %.1f us, ratio %.2f\n",
                qPrintable(nomeMotor(a.motor)), qlonglong(a.digitados.size()), ours * 1000, bare * 1000, razao);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt finds its SQL drivers as plugins through the application object, so it exists before any
    // database is opened.
    QCoreApplication app(argc, argv);
    return compara<Academia>(argc, argv, {"CompletaNome", "buscas_nuas", benchmark::kMicrosecond, 2.0, academia, programa, nua, linha, 3});
}
