#pragma once
// The synthetic gym the benchmarks measure on: a database the size of one that has
// run the program for some years, built from a seed, once, and kept between runs.
//
// It is written in bulk (prepared statements on SQLite, COPY on PostgreSQL) on the
// program's own connection, after the program has created the schema. Rows written
// in bulk pass by the data layer: a column the data layer fills on every write must
// be filled here too, or the program will not find the rows as it should (each
// benchmark checks the program's answers against the bare ones before timing).
#include "core/AppContext.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kelmo::bench {

// The day the gym lives on: its fees fall due around it.
inline const QDate Hoje(2026, 6, 15);

enum class Motor { SQLite, PostgreSQL };
QString nomeMotor(Motor m); // "sqlite", "postgresql"
// SQLite always; PostgreSQL too when KELMO_BENCH_PG names a database
// (postgresql://host:port/dbname?user=...). Each gym is a schema of it.
QList<Motor> motores();

// Where the SQLite files and the program folders live: KELMO_BENCH_DIR, or a folder
// in the temporary directory.
QString pastaBench();

struct Tamanho {
    int alunos = 20000;
    int mensalidades = 1000000; // monthly fees, the same number for every member
    double inadimplentes = 0.05; // members with overdue fees, blocked
    int cidades = 5570;
    int bairros = 50000;
    bool catalogos = true; // states, catalogue registers, timetables, instructors, parameters
    // Entries of the gym's bank accounts over the five years before Hoje (none by
    // default): see contasBancarias().
    int lancamentos = 0;
    quint32 semente = 42;
    // Cash-book entries, spread over the five years before Hoje (none by default).
    int lancamentosCaixa = 0;
    // Receipts, spread over the five years before Hoje, with 400 suppliers (none by
    // default).
    int recibos = 0;
    // Cheques received from members, their due dates spread over the five years
    // before Hoje (none by default): see chequesRecebidos in the generator.
    int chequesRecebidos = 0;
};

// The database of that size, built unless a current one is kept: a SQLite file in
// pastaBench(), or a schema of KELMO_BENCH_PG. `nome` tells gyms of different sizes
// apart. Returns what Servidor.ini's PathName takes. Stops the run on failure.
QString geraAcademia(Motor motor, const QString &nome, const Tamanho &t = {});

// An exclusive lock on a file, held while this lives and let go by the system when
// the process ends, however it ends: runs on this machine take turns by it (the
// generator builds a gym holding "<nome>.lock" in pastaBench()).
class TravaArquivo {
public:
    explicit TravaArquivo(const QString &caminho);
    ~TravaArquivo();
    TravaArquivo(const TravaArquivo &) = delete;
    TravaArquivo &operator=(const TravaArquivo &) = delete;

private:
    int fd_ = -1;
};

// A turn at a gym for a run that writes to it: runs of a benchmark started at once
// write to a gym one at a time while this lives.
TravaArquivo vezNaAcademia(Motor motor, const QString &nome);

// What the gym holds, in the order it is stored: the first `n` of one seeded
// sequence, so that smaller gyms hold a prefix of the larger ones' cities.
struct CidadeGerada {
    QString municipio, uf, estado, cep;
};
QList<CidadeGerada> cidadesGeradas(int n, quint32 semente);
struct BairroGerado {
    QString cidade, descricao, uf, cep;
};
QList<BairroGerado> bairrosGerados(const QList<CidadeGerada> &cidades, int n, quint32 semente);

// The bank accounts the entries are spread over (bank, agency, account), the first
// holding the most; the histories, their codes "001" to "012", odd credits and
// even debits. About 85% of the entries are reconciled; the document of the entry
// numbered i (from 1) is i.
struct ContaGerada {
    QString banco, agencia, conta;
};
QList<ContaGerada> contasBancarias();

// A program context on that database: its own program folder with Servidor.ini,
// a clock fixed on Hoje, messages written to the standard error (answered OK), a
// navigator that opens nothing, and the connection open with the wait for a late
// answer set, as the first start-up routine leaves it.
std::unique_ptr<AppContext> contexto(const QString &spec);

// For bare SQL beside the program: the libpq connection string of KELMO_BENCH_PG,
// and the schema a spec names (empty for SQLite).
QByteArray conexaoPostgres();
QString esquemaDe(const QString &spec);

} // namespace kelmo::bench
