// The city lookup's fill at gym scale (5,570 cities): the lines the lookup dialog
// reads (linhasDaPesquisa) put into the dialog's own list, beside the bare query of
// the names in name order building the same lines in a plain list widget: through
// Qt's SQL interface (the ratio's base: the program has no other) and through the
// engine's own.
#include "AplicacaoTela.h"
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "data/TextCompare.h"
#include "ui/patterns/LookupDialog.h"
#include <QApplication>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cstdio>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

// The city lookup's own: the table in the order of its name index, a line per
// record, the name.
LookupSpec pesquisaCidade()
{
    LookupSpec s;
    s.nome = QStringLiteral("PesquisaCidade");
    s.tabela = QStringLiteral("Cidade");
    s.indice = QStringLiteral("Cidade2");
    s.colunas = {QStringLiteral("municipio")};
    s.linha = [](const Row &r) { return r.textAt(0); };
    // The line holds nothing but the name, so it serves as its own key.
    s.chave = [](const QString &linha) { return linha; };
    s.devolucao = &AppState::NomeCidade;
    return s;
}

// SQLite gives the lengths in bytes and the views count UTF-16 units, hence the halving: 12 bytes
// are 6 units. The aligned UTF-16 registration is what allows the cast to QChar.
int collate(void *, int n1, const void *a, int n2, const void *b)
{
    return compareText(QStringView(static_cast<const QChar *>(a), n1 / 2), QStringView(static_cast<const QChar *>(b), n2 / 2));
}

// One text for all three bare readers, so they differ only in the interface that carries the rows.
const char *const kConsulta = "SELECT municipio FROM Cidade ORDER BY municipio";

// A bare reader: each call to linhas() runs the prepared query again and returns all the names in
// its order. Connecting and preparing belong to the constructors and stay out of the timed loops.
class ConsultaNua {
public:
    virtual ~ConsultaNua() = default;
    virtual QStringList linhas() = 0;
};

class ConsultaQt : public ConsultaNua {
public:
    explicit ConsultaQt(const QString &spec)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        q_ = std::make_unique<QSqlQuery>(db_->handle());
        q_->setForwardOnly(true);
        if (!q_->prepare(QString::fromLatin1(kConsulta)))
            qFatal("%s", qPrintable(q_->lastError().text()));
    }
    ~ConsultaQt() override
    {
        // The query goes before the connection it was made on.
        q_.reset();
        db_.reset();
    }
    QStringList linhas() override
    {
        if (!q_->exec())
            qFatal("%s", qPrintable(q_->lastError().text()));
        QStringList l;
        while (q_->next())
            l << q_->value(0).toString();
        // Releases the result while leaving the statement ready for the next call.
        q_->finish();
        return l;
    }

private:
    std::unique_ptr<Database> db_;
    std::unique_ptr<QSqlQuery> q_;
};

class ConsultaSqlite : public ConsultaNua {
public:
    // For this engine the database spec is used directly as the file's path.
    explicit ConsultaSqlite(const QString &arquivo)
    {
        // Opened read-only, as a second connection beside the program's own. SQLite takes the path
        // in UTF-8, and the temporary bytes live until the call returns.
        if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(arquivo));
        // The names are ordered as the program orders them.
        sqlite3_create_collation_v2(h_, "PTBR", SQLITE_UTF16_ALIGNED, nullptr, collate, nullptr);
        // SQLite looks collations up by name while compiling a statement, so this comes after the
        // registration.
        if (sqlite3_prepare_v2(h_, kConsulta, -1, &st_, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(h_));
    }
    ~ConsultaSqlite() override
    {
        // The statement is finalized first: sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(st_);
        sqlite3_close(h_);
    }
    QStringList linhas() override
    {
        QStringList l;
        while (sqlite3_step(st_) == SQLITE_ROW)
            l << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st_, 0)), sqlite3_column_bytes(st_, 0));
        // Rewinds the statement, so the next call starts again from the first row.
        sqlite3_reset(st_);
        return l;
    }

private:
    sqlite3 *h_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
};

class ConsultaPostgres : public ConsultaNua {
public:
    explicit ConsultaPostgres(const QString &esquema)
    {
        c_ = PQconnectdb(conexaoPostgres().constData());
        if (PQstatus(c_) != CONNECTION_OK)
            qFatal("%s", PQerrorMessage(c_));
        // The query names its table without a schema, so the search path must point at the
        // generated one before the statement is prepared.
        PQclear(PQexec(c_, QStringLiteral("SET search_path TO %1").arg(esquema).toUtf8().constData()));
        PGresult *r = PQprepare(c_, "cidades", kConsulta, 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("%s", PQerrorMessage(c_));
        PQclear(r);
    }
    ~ConsultaPostgres() override { PQfinish(c_); }
    QStringList linhas() override
    {
        // The whole result arrives in one piece, in text format, before the first row is turned
        // into a line.
        PGresult *r = PQexecPrepared(c_, "cidades", 0, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("%s", PQerrorMessage(c_));
        QStringList l;
        const int n = PQntuples(r);
        l.reserve(n);
        // The value belongs to the result, so it is copied into a QString before PQclear frees it.
        for (int i = 0; i < n; ++i)
            l << QString::fromUtf8(PQgetvalue(r, i, 0), PQgetlength(r, i, 0));
        PQclear(r);
        return l;
    }

private:
    PGconn *c_ = nullptr;
};

// One engine's side of the comparison: the program's context and list, and the two bare readers
// that share one plain list. It is kept on the heap because the registered benchmarks hold its
// address.
struct Base {
    Motor motor;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ConsultaNua> nua; // through Qt's SQL interface
    std::unique_ptr<ConsultaNua> api; // through the engine's own
    LookupSpec spec = pesquisaCidade();
    std::unique_ptr<ListaSimples> lista = std::make_unique<ListaSimples>(nullptr);
    std::unique_ptr<QListWidget> simples = std::make_unique<QListWidget>();
};

// The program's fill, as the dialog does it on load.
void preenchePrograma(Base &b)
{
    ListaLinhas *l = b.lista->lista();
    l->limpa();
    // Asked for anew on every fill, so the measured time covers getting the records as well as
    // filling the list.
    auto registros = registrosDaPesquisa(*b.ctx, b.spec);
    if (!registros.ok())
        qFatal("%s", qPrintable(registros.status.text()));
    l->preenche(fonteDeRegistros(std::move(registros), b.spec.linha));
    l->completa();
}

// Serves both bare readers. Emptying the list is part of the measured time, as it is in the
// program's fill.
void preencheNua(Base &b, ConsultaNua &c)
{
    b.simples->clear();
    b.simples->addItems(c.linhas());
}

// Builds the name under which a benchmark is registered and its time later looked up, so both
// places must pass the same side: "programa", "nua" or "api".
std::string nome(Motor m, const char *lado)
{
    return (nomeMotor(m) + QStringLiteral("/pesquisa_cidade/") + QString::fromLatin1(lado)).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoTela app(argc, argv);
    // Must outlive the run below, since the benchmarks reach their data through plain pointers
    // into it.
    std::vector<std::unique_ptr<Base>> bases;
    for (Motor m : motores()) {
        const QString spec = geraAcademia(m, QStringLiteral("academia"));
        auto b = std::make_unique<Base>();
        b->motor = m;
        b->ctx = contexto(spec);
        b->nua = std::make_unique<ConsultaQt>(spec);
        if (m == Motor::SQLite)
            b->api = std::make_unique<ConsultaSqlite>(spec);
        else
            b->api = std::make_unique<ConsultaPostgres>(esquemaDe(spec));
        // The same lines, in the same order.
        preenchePrograma(*b);
        preencheNua(*b, *b->nua);
        // Differing counts end the run, since the times would be for unequal work and the
        // comparison below walks both lists by one index. Lines that differ in text are only
        // counted and noted.
        if (b->lista->lista()->count() != b->simples->count())
            qFatal("the program lists %d cities, the bare query %d", int(b->lista->lista()->count()), int(b->simples->count()));
        int diferentes = 0;
        for (int i = 0; i < b->simples->count(); ++i)
            diferentes += b->lista->lista()->linha(i) != b->simples->item(i)->text() ? 1 : 0;
        if (diferentes)
            std::printf("note: %s: %d of %d lines differ from the bare query's\n", qPrintable(nomeMotor(m)), diferentes,
                        int(b->simples->count()));
        // Stays valid when b is moved into bases: the owner changes, not the object's address.
        Base *p = b.get();
        // Wall-clock time is used because a database server works in a process of its own, whose
        // processor time this one would not count.
        benchmark::RegisterBenchmark(nome(m, "programa").c_str(), [p](benchmark::State &s) {
            for (auto _ : s)
                preenchePrograma(*p);
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
        // The binding c is captured through an initializer, which gives the lambda its own copy of
        // the pointer; the loop's variables are gone by the time the benchmark runs.
        for (const auto &[lado, c] : {std::pair{"nua", p->nua.get()}, std::pair{"api", p->api.get()}})
            benchmark::RegisterBenchmark(nome(m, lado).c_str(), [p, c = c](benchmark::State &s) {
                for (auto _ : s)
                    preencheNua(*p, *c);
            })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
        bases.push_back(std::move(b));
    }
    Medicao med(2);
    med.roda();
    for (Motor m : motores()) {
        const double p = med.ms(nome(m, "programa")), n = med.ms(nome(m, "nua")), c = med.ms(nome(m, "api"));
        // Needs a time for both sides of the ratio. The engine's own interface is printed beside
        // them and takes no part in it.
        if (p > 0 && n > 0)
            std::printf("%s: city lookup fill of 5570 cities: program %.2f ms, bare query and plain list %.2f ms "
                        "(%.2f ms through the engine's C interface), ratio %.2f\n",
                        qPrintable(nomeMotor(m)), p, n, c, med.razao(p, n));
    }
    med.encerra();
    return 0;
}
