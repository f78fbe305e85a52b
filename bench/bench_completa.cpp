// City and district completion, per key typed, through the registers' own
// completion functions, beside the bare indexed range seek that gives the same
// kind of answer: for a city, a name beginning with the typed letters accents
// included, else the first one beginning with them without regard to accents; for
// a district of a city, the first one beginning with them without regard to
// accents (the district completion prefers no accents); each one LIMIT 1 seek on
// keys compared byte by byte, prepared once, through Qt's SQL interface (the
// ratio's base: the program has no other) and through the engine's own. At gym
// scale (5,570 cities, 50,000 districts) and at 1,000 / 10,000 / 100,000 rows, to
// show how the cost grows.
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "data/TextCompare.h"
#include "registers/endereco/EnderecoRegras.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cstdio>
#include <optional>
#include <random>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

// The completions measured.
std::optional<QString> completaCidade(AppContext &ctx, const QString &digitado)
{
    return endereco::completaCidade(ctx, digitado);
}
std::optional<QString> completaBairro(AppContext &ctx, const QString &cidade, const QString &digitado)
{
    return endereco::completaBairro(ctx, cidade, digitado);
}

// U+10FFFF: past every character, so that prefix + it bounds the prefix's range.
const QString kMaximo = QString::fromUcs4(U"\U0010FFFF", 1);

// The bare seeks, on a connection of their own.
class SeekNu {
public:
    // Base owns its seeks as SeekNu pointers, so the destructor must be virtual: deleting through
    // the base has to reach the derived class that releases the statements and closes the
    // connection.
    virtual ~SeekNu() = default;
    std::optional<QString> cidade(const QString &digitado)
    {
        // Two forms of the same text: a drops only the case, f drops the accents as well. The
        // first seek runs on the accented keys. For "sao" it covers "sao" up to "sao" plus
        // U+10FFFF, which leaves out a key starting "são", so that name can only come from the
        // second seek.
        const QString a = digitado.toCaseFolded(), f = foldText(digitado);
        // A hit here costs one seek and a miss costs two, so the mix of keys typed affects the
        // mean time of the city case.
        if (auto r = busca(0, {a, a + kMaximo}))
            return r;
        return busca(1, {f, f + kMaximo});
    }
    std::optional<QString> bairro(const QString &cidade, const QString &digitado)
    {
        // The city is compared for equality with chave_cidade, so it is folded too; the box may
        // hold it in another case than the stored name.
        const QString c = foldText(cidade), f = foldText(digitado);
        return busca(2, {c, f, f + kMaximo});
    }

protected:
    // Builds the three statements for one placeholder style. Their positions are the numbers
    // passed to busca: 0 for a city with accents, 1 for a city without, 2 for a district.
    // Reordering the list means changing cidade and bairro with it.
    static QStringList consultas(const QString &p)
    {
        // Sorting by the name after the key settles which row LIMIT 1 returns when several names
        // share one key.
        const QString cidade = QStringLiteral("SELECT municipio FROM BenchChaveCidade WHERE %1 >= %2 AND %1 < %3 "
                                              "ORDER BY %1, municipio LIMIT 1");
        // The placeholders stand in the text in the order the values are passed: city, lower
        // bound, upper bound. Plain question marks are bound by position, so moving a condition
        // would silently swap values.
        const QString bairro = QStringLiteral("SELECT descricao FROM BenchChaveBairro WHERE chave_cidade = %2 AND "
                                              "%1 >= %3 AND %1 < %4 ORDER BY %1, descricao LIMIT 1");
        // A question mark is used as it stands, while any other prefix gets its number: with "$"
        // the district statement reads chave_cidade = $1 AND chave >= $2 AND chave < $3.
        const auto n = [&p](int i) { return p == u"?" ? p : p + QString::number(i); };
        return {cidade.arg(QStringLiteral("chave_acento"), n(1), n(2)), cidade.arg(QStringLiteral("chave"), n(1), n(2)),
                bairro.arg(QStringLiteral("chave"), n(1), n(2), n(3))};
    }
    // Runs statement number consulta with valores in placeholder order and returns the first
    // column of its row, or nothing when no key falls in the range.
    virtual std::optional<QString> busca(int consulta, const QStringList &valores) = 0;
};

// Through Qt's SQL interface, as the program must go: each statement prepared once.
class SeekQt : public SeekNu {
public:
    explicit SeekQt(const QString &spec)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        for (const QString &c : consultas(QStringLiteral("?"))) {
            auto &q = q_.emplace_back(std::make_unique<QSqlQuery>(db_->handle()));
            // Set before prepare, as Qt requires; the driver then need not keep rows for moving
            // backwards, which would add cost to the bare side.
            q->setForwardOnly(true);
            if (!q->prepare(c))
                qFatal("%s", qPrintable(q->lastError().text()));
        }
    }
    ~SeekQt() override
    {
        // The queries were made on this connection's handle, so they go before the connection
        // does.
        q_.clear();
        db_.reset();
    }

protected:
    std::optional<QString> busca(int consulta, const QStringList &valores) override
    {
        QSqlQuery &q = *q_[consulta];
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores[i]);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        std::optional<QString> r;
        if (q.next())
            r = q.value(0).toString();
        // Ends the result so that the prepared query can be bound and run again; the text has
        // already been copied into r.
        q.finish();
        return r;
    }

private:
    std::unique_ptr<Database> db_;
    std::vector<std::unique_ptr<QSqlQuery>> q_;
};

class SeekSqlite : public SeekNu {
public:
    explicit SeekSqlite(const QString &arquivo)
    {
        // Read-only mode does not create a missing file, so a wrong path stops the run here
        // instead of yielding an empty database.
        if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(arquivo));
        for (const QString &q : consultas(QStringLiteral("?"))) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(h_, q.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                qFatal("%s", sqlite3_errmsg(h_));
            st_.append(st);
        }
    }
    ~SeekSqlite() override
    {
        // Statements are finalized before the close: sqlite3_close refuses, and leaves the
        // connection open, while any statement remains.
        for (sqlite3_stmt *st : std::as_const(st_))
            sqlite3_finalize(st);
        sqlite3_close(h_);
    }

protected:
    std::optional<QString> busca(int consulta, const QStringList &textos) override
    {
        sqlite3_stmt *st = st_[consulta];
        // SQLITE_STATIC makes SQLite keep the pointers without copying the bytes, so these buffers
        // must outlive the step. Three is the most placeholders any statement has. A reset keeps
        // the bindings, so each call must bind every placeholder again before stepping, as the
        // passed values do: two for a city, three for a district.
        QByteArray valores[3];
        for (int i = 0; i < textos.size(); ++i) {
            valores[i] = textos[i].toUtf8();
            // SQLite numbers its parameters from 1, and the length is given in UTF-8 bytes, not
            // characters.
            sqlite3_bind_text(st, i + 1, valores[i].constData(), int(valores[i].size()), SQLITE_STATIC);
        }
        std::optional<QString> r;
        if (sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        // Comes after the copy into r, because the reset invalidates the column's pointer. It also
        // readies the statement for its next binding.
        sqlite3_reset(st);
        return r;
    }

private:
    sqlite3 *h_ = nullptr;
    QList<sqlite3_stmt *> st_;
};

class SeekPostgres : public SeekNu {
public:
    explicit SeekPostgres(const QString &esquema)
    {
        c_ = PQconnectdb(conexaoPostgres().constData());
        if (PQstatus(c_) != CONNECTION_OK)
            qFatal("%s", PQerrorMessage(c_));
        // The statements name their tables without a schema, and PostgreSQL resolves the names
        // when preparing, so the path must be set before the loop below.
        PQclear(PQexec(c_, QStringLiteral("SET search_path TO %1").arg(esquema).toUtf8().constData()));
        const QStringList qs = consultas(QStringLiteral("$"));
        for (int i = 0; i < qs.size(); ++i) {
            // The statements are called s0, s1 and s2 on the server, and busca rebuilds the name
            // from its number. Passing no parameter types leaves the server to infer them from the
            // columns compared.
            PGresult *r = PQprepare(c_, QByteArray("s") + QByteArray::number(i), qs[i].toUtf8().constData(), 0, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("%s", PQerrorMessage(c_));
            PQclear(r);
        }
    }
    // Closing the session also drops the statements prepared in it.
    ~SeekPostgres() override { PQfinish(c_); }

protected:
    std::optional<QString> busca(int consulta, const QStringList &textos) override
    {
        QByteArray valores[3];
        const char *v[3];
        for (int i = 0; i < textos.size(); ++i) {
            valores[i] = textos[i].toUtf8();
            v[i] = valores[i].constData();
        }
        // Without lengths or formats, libpq reads each value as zero-terminated text, and the
        // final 0 asks for text back. The pointers in v lead into valores, which therefore has to
        // live through this call.
        PGresult *r = PQexecPrepared(c_, (QByteArray("s") + QByteArray::number(consulta)).constData(),
                                     int(textos.size()), v, nullptr, nullptr, 0);
        std::optional<QString> out;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("%s", PQerrorMessage(c_));
        if (PQntuples(r) > 0)
            out = QString::fromUtf8(PQgetvalue(r, 0, 0));
        // The value's memory belongs to the result, so it is copied into out before this frees it.
        PQclear(r);
        return out;
    }

private:
    PGconn *c_ = nullptr;
};

struct Digitado {
    QString cidade, texto; // cidade: the district's city, as the city box holds it
};

// Keys as typed into the box: the first letters of names as stored, typed in
// lower case without accents, in capitals, and a few that find nothing; shuffled,
// so that any run of them is a fair sample.
QList<Digitado> digitados(const QList<std::pair<QString, QString>> &nomes, quint32 semente)
{
    // A fixed seed repeats the same draws, so both engines are given the same keys for the same
    // names.
    std::mt19937 r(semente);
    QList<Digitado> out;
    // Adds one entry for each prefix length from de to ate, stopping at the name's own length:
    // lengths 1 to 6 of a three-letter name give three entries.
    const auto prefixos = [&](const QString &cidade, const QString &nome, int de, int ate, auto forma) {
        for (int n = de; n <= std::min<int>(ate, nome.size()); ++n)
            out.append({cidade, forma(nome.left(n))});
    };
    // Names are drawn with repetition. The 25 taken as stored give up to 150 entries, the 10
    // without accents up to 50 and the 5 in capitals up to 5; with the three misses below the list
    // holds at most 208.
    for (int i = 0; i < 40 && !nomes.isEmpty(); ++i) {
        const auto &[cidade, nome] = nomes[int(r() % quint32(nomes.size()))];
        if (i < 25)
            prefixos(cidade, nome, 1, 6, [](const QString &s) { return s; });
        else if (i < 35)
            prefixos(cidade.toLower(), nome, 2, 6, [](const QString &s) { return foldText(s); });
        else
            prefixos(cidade.toUpper(), nome, 3, 3, [](const QString &s) { return s.toUpper(); });
    }
    // The misses use the city of a listed name, so a district seek fails on the letters rather
    // than on the city. They are added even when there are no names, which keeps the list from
    // being empty for the modulo in the timed loops.
    const QString cidade = nomes.isEmpty() ? QString() : nomes.first().first;
    for (const char *nada : {"Zzq", "Qqw", "Wyk"})
        out.append({cidade, QString::fromLatin1(nada)});
    std::shuffle(out.begin(), out.end(), r);
    return out;
}

struct Base {
    Motor motor;
    QString rotulo; // "academia" or the row count
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<SeekNu> nu;  // through Qt's SQL interface
    std::unique_ptr<SeekNu> api; // through the engine's own C interface
    QList<Digitado> cidades, bairros;
};

QString mostra(const std::optional<QString> &s)
{
    return s ? *s : QStringLiteral("(none)");
}

// Before timing: the program finds a name wherever the bare seek does. Answers
// that differ in which name are counted and told.
void confere(Base &b)
{
    int diferentes = 0, vistos = 0;
    const auto um = [&](const std::optional<QString> &p, const std::optional<QString> &n, const Digitado &d) {
        ++vistos;
        // Only one side finding a name is fatal, as the two would then not be doing comparable
        // work; two different names are tolerated and counted.
        if (p.has_value() != n.has_value())
            qFatal("%s %s: the program completes \"%s\" (city \"%s\") to %s, the bare seek to %s",
                   qPrintable(nomeMotor(b.motor)), qPrintable(b.rotulo), qPrintable(d.texto), qPrintable(d.cidade),
                   qPrintable(mostra(p)), qPrintable(mostra(n)));
        // The count rises on every difference, but only the first three are printed; the summary
        // below gives the total.
        if (p != n && ++diferentes <= 3)
            std::printf("note: %s %s: \"%s\"%s: program %s, bare seek %s\n", qPrintable(nomeMotor(b.motor)),
                        qPrintable(b.rotulo), qPrintable(d.texto),
                        qPrintable(d.cidade.isEmpty() ? QString() : QStringLiteral(" in \"%1\"").arg(d.cidade)),
                        qPrintable(mostra(p)), qPrintable(mostra(n)));
    };
    // The lists are already shuffled, so their first 25 entries mix the kinds of key. At most 50
    // answers are checked for each base.
    for (int i = 0; i < std::min<int>(25, b.cidades.size()); ++i)
        um(completaCidade(*b.ctx, b.cidades[i].texto), b.nu->cidade(b.cidades[i].texto), b.cidades[i]);
    for (int i = 0; i < std::min<int>(25, b.bairros.size()); ++i)
        um(completaBairro(*b.ctx, b.bairros[i].cidade, b.bairros[i].texto),
           b.nu->bairro(b.bairros[i].cidade, b.bairros[i].texto), b.bairros[i]);
    if (diferentes)
        std::printf("note: %s %s: %d of %d answers checked name another row than the bare seek's\n",
                    qPrintable(nomeMotor(b.motor)), qPrintable(b.rotulo), diferentes, vistos);
}

std::string nome(const Base &b, const char *o_que, const char *lado)
{
    // Gives names such as engine/cidade/1000/nua. The report in main puts the same four parts
    // together to look the times up, so the two must change together.
    return QStringLiteral("%1/%2/%3/%4").arg(nomeMotor(b.motor), QString::fromLatin1(o_que), b.rotulo,
                                             QString::fromLatin1(lado)).toStdString();
}

void registra(Base &b)
{
    const double minimo = 0.5;
    // The benchmark bodies run long after this function has returned, so they capture this pointer
    // and the seek by value. The Base has to stay alive and at the same address until the
    // measuring ends.
    Base *p = &b;
    // Makes the body for one side: a null seek means the program's own completion. Each run walks
    // the keys from the start and wraps round, so the time is a mean over the mix of keys.
    const auto cidade = [p](SeekNu *nu) {
        return [p, nu](benchmark::State &s) {
            qsizetype i = 0;
            for (auto _ : s) {
                const QString &t = p->cidades[i++ % p->cidades.size()].texto;
                benchmark::DoNotOptimize(nu ? nu->cidade(t) : completaCidade(*p->ctx, t));
            }
        };
    };
    const auto bairro = [p](SeekNu *nu) {
        return [p, nu](benchmark::State &s) {
            qsizetype i = 0;
            for (auto _ : s) {
                const Digitado &d = p->bairros[i++ % p->bairros.size()];
                benchmark::DoNotOptimize(nu ? nu->bairro(d.cidade, d.texto) : completaBairro(*p->ctx, d.cidade, d.texto));
            }
        };
    };
    for (const auto &[lado, nu] : {std::pair{"programa", (SeekNu *)nullptr}, std::pair{"nua", b.nu.get()},
                                   std::pair{"api", b.api.get()}}) {
        // Wall-clock time is used because the PostgreSQL server works in another process, whose
        // share this process's processor time would not show.
        benchmark::RegisterBenchmark(nome(b, "cidade", lado).c_str(), cidade(nu))->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(minimo);
        benchmark::RegisterBenchmark(nome(b, "bairro", lado).c_str(), bairro(nu))->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(minimo);
    }
}

std::unique_ptr<Base> base(Motor m, const QString &rotulo, const Tamanho &t)
{
    const QString spec = geraAcademia(m, rotulo == u"academia" ? rotulo : QStringLiteral("enderecos_") + rotulo, t);
    auto b = std::make_unique<Base>();
    b->motor = m;
    b->rotulo = rotulo;
    b->ctx = contexto(spec);
    b->nu = std::make_unique<SeekQt>(spec);
    if (m == Motor::SQLite)
        b->api = std::make_unique<SeekSqlite>(spec);
    else
        b->api = std::make_unique<SeekPostgres>(esquemaDe(spec));
    // The names come from the generator's lists, asked for with the same counts and seed that
    // geraAcademia received in t, rather than from a query.
    const QList<CidadeGerada> cidades = cidadesGeradas(t.cidades, t.semente);
    QList<std::pair<QString, QString>> nomes;
    for (const CidadeGerada &c : cidades)
        nomes.append({QString(), c.municipio});
    b->cidades = digitados(nomes, t.semente + 10);
    nomes.clear();
    for (const BairroGerado &d : bairrosGerados(cidades, t.bairros, t.semente))
        nomes.append({d.cidade, d.descricao});
    b->bairros = digitados(nomes, t.semente + 11);
    confere(*b);
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int tamanhos[] = {1000, 10000, 100000};
    // Holds pointers, so a Base keeps its address while the vector grows. Declared after app, it
    // is destroyed first, closing the connections while the application object still exists.
    std::vector<std::unique_ptr<Base>> bases;
    for (Motor m : motores()) {
        bases.push_back(base(m, QStringLiteral("academia"), Tamanho{}));
        for (int n : tamanhos) {
            Tamanho t;
            // Leaves out members and fees, so that these bases differ from each other only in
            // their numbers of cities and districts.
            t.alunos = t.mensalidades = 0;
            t.cidades = t.bairros = n;
            t.catalogos = false;
            bases.push_back(base(m, QString::number(n), t));
        }
    }
    // Registration waits until every base is built and checked, so a disagreement stops the
    // program before anything is timed.
    for (auto &b : bases)
        registra(*b);
    Medicao med(2);
    med.roda();

    for (Motor m : motores()) {
        const QString motor = nomeMotor(m);
        const auto ms = [&](const QString &o_que, const QString &rotulo, const QString &lado) {
            return med.ms(QStringLiteral("%1/%2/%3/%4").arg(motor, o_que, rotulo, lado).toStdString());
        };
        // The row counts here are fixed text, not read from the base: a change to the default
        // Tamanho needs a change here too.
        for (const auto &[o_que, texto, linhas] : {std::tuple{"cidade", "city", "5570 cities"},
                                                   std::tuple{"bairro", "district", "50000 districts"}}) {
            const double p = ms(o_que, "academia", "programa"), n = ms(o_que, "academia", "nua");
            // Printed for information only: it takes no part in the check below or in the ratio.
            const double c = ms(o_que, "academia", "api");
            if (p <= 0 || n <= 0)
                continue;
            std::printf("%s: %s completion per key at %s: program %.4f ms, bare indexed seek %.4f ms "
                        "(%.4f ms through the engine's C interface), ratio %.2f\n",
                        qPrintable(motor), texto, linhas, p, n, c, med.razao(p, n));
        }
        for (const auto &[o_que, texto] : {std::pair{"cidade", "city"}, std::pair{"bairro", "district"}}) {
            QStringList programa, nua, razoes;
            bool medidos = true;
            for (int t : tamanhos) {
                const double p = ms(o_que, QString::number(t), "programa"), n = ms(o_que, QString::number(t), "nua");
                medidos = medidos && p > 0 && n > 0;
                programa << QString::number(p, 'f', 4);
                nua << QString::number(n, 'f', 4);
            }
            // Tested before any ratio is taken, so a series with a size missing adds none, and the
            // growth figures below never divide by zero.
            if (!medidos)
                continue;
            // Each size is a case of its own: its ratio counts for the run's.
            for (int t : tamanhos)
                razoes << QString::number(med.razao(ms(o_que, QString::number(t), "programa"), ms(o_que, QString::number(t), "nua")),
                                          'f', 2);
            // Growth from the smallest to the largest table: 0.0100 ms at 1,000 rows and 0.0150 ms
            // at 100,000 would print 1.50, half as much again for a hundred times the rows.
            const double p1 = ms(o_que, "1000", "programa"), p3 = ms(o_que, "100000", "programa");
            const double n1 = ms(o_que, "1000", "nua"), n3 = ms(o_que, "100000", "nua");
            std::printf("%s: %s completion per key at 1000 / 10000 / 100000 rows: program %s ms (100k/1k %.2f), "
                        "bare %s ms (100k/1k %.2f), ratios %s\n",
                        qPrintable(motor), texto, qPrintable(programa.join(QStringLiteral(" / "))), p3 / p1,
                        qPrintable(nua.join(QStringLiteral(" / "))), n3 / n1, qPrintable(razoes.join(QStringLiteral(" / "))));
        }
    }
    med.encerra();
    return 0;
}
