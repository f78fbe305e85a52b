#pragma once
// What every benchmark here prints: Google Benchmark's table, then its own lines
// setting the program's time beside the bare one, "ratio N" last.
#include "GeradorAcademia.h"
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelmo::bench {

// The console table as usual, and each benchmark's mean real time per iteration.
class Coletor : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    // Milliseconds per iteration, by the name the benchmark was registered under; 0
    // when it did not run.
    double ms(const std::string &nome) const;
    // The benchmarks that stopped with an error, with it.
    const std::map<std::string, std::string> &falhas() const { return falhas_; }

private:
    std::map<std::string, double> ms_;
    std::map<std::string, std::string> falhas_;
};

// Keeps the worst ratio of a run, which is printed last. Each ratio is weighed
// against its goal (when it has one): the worst is the one furthest past its goal.
struct PiorRazao {
    double valor = 0;
    double meta = 0; // the goal of the worst one; 0 when none is known
    double conta(double programa, double nua, double meta = 0);
    // "ratio N", with the goal when known and the number of benchmarks that did not measure.
    void imprime(int naoMedidos = 0) const;
};

// One run of the registered benchmarks: the table, the means, and the worst ratio,
// which `encerra` prints as the last line.
class Medicao {
public:
    Medicao() = default;
    // The goal every ratio of the run is held to (unless one is given its own).
    explicit Medicao(double meta) : meta_(meta) {}
    // Runs the benchmarks registered so far (the flags already read).
    void roda();
    double ms(const std::string &nome) const { return coletor_.ms(nome); }
    // The program's time over the bare one; the worst of them is the run's ratio.
    double razao(double programa, double nua) { return pior_.conta(programa, nua, meta_); }
    double razao(double programa, double nua, double meta) { return pior_.conta(programa, nua, meta); }
    // A line for each benchmark that stopped with an error, then "ratio N", and
    // Google Benchmark's flags let go.
    void encerra();

private:
    Coletor coletor_;
    PiorRazao pior_;
    double meta_ = 0;
};

// A program's step and its bare counterpart run in turn in every iteration, so
// that both meet the same load of the machine: their times added up apart.
struct Turnos {
    double programa = 0, nua = 0; // nanoseconds
    long long vezes = 0;
    // One iteration's two times; the iteration takes both (manual time).
    void conta(benchmark::State &s, qint64 nsPrograma, qint64 nsNua)
    {
        programa += double(nsPrograma);
        nua += double(nsNua);
        ++vezes;
        s.SetIterationTime(double(nsPrograma + nsNua) / 1e9);
    }
    double msPrograma() const { return vezes ? programa / 1e6 / double(vezes) : 0; }
    double msNua() const { return vezes ? nua / 1e6 / double(vezes) : 0; }
};

// "sqlite/lado", the name a benchmark registers one side of a comparison under.
std::string rotulo(Motor m, const char *lado);

// The usual timing loop for `mede`/`medeNua`: `f` run on the gym, its answer kept
// from the optimiser.
template <auto f, class Academia>
void repete(benchmark::State &s, Academia &a)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(f(a));
}

// The plain comparison: on each engine's gym, the program's path and its bare
// counterpart, registered as "motor/programa" and "motor/nua", each timed in real
// time for at least `minTime` seconds. `linha` prints one engine's line, given both
// means in milliseconds and their ratio.
template <class Academia>
struct Comparacao {
    const char *programa;
    const char *nua;
    benchmark::TimeUnit unidade;
    double minTime;
    std::unique_ptr<Academia> (*monta)(Motor);
    void (*mede)(benchmark::State &, Academia &);
    void (*medeNua)(benchmark::State &, Academia &);
    void (*linha)(const Academia &, double programa, double nua, double razao);
    double meta = 0; // the goal of the ratio
};

// Builds the gyms (they need a `motor`), runs the comparison and prints its lines,
// "ratio N" last. Call after the application object exists.
template <class Academia>
int compara(int &argc, char **argv, const Comparacao<Academia> &c)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Academia>> academias;
    for (Motor m : motores()) {
        Academia *a = academias.emplace_back(c.monta(m)).get();
        const auto mede = c.mede, medeNua = c.medeNua;
        benchmark::RegisterBenchmark(rotulo(m, c.programa).c_str(), [a, mede](benchmark::State &s) { mede(s, *a); })
            ->Unit(c.unidade)->UseRealTime()->MinTime(c.minTime);
        benchmark::RegisterBenchmark(rotulo(m, c.nua).c_str(), [a, medeNua](benchmark::State &s) { medeNua(s, *a); })
            ->Unit(c.unidade)->UseRealTime()->MinTime(c.minTime);
    }
    Medicao med(c.meta);
    med.roda();
    for (const auto &a : academias) {
        const double ours = med.ms(rotulo(a->motor, c.programa)), bare = med.ms(rotulo(a->motor, c.nua));
        if (ours > 0 && bare > 0)
            c.linha(*a, ours, bare, med.razao(ours, bare));
    }
    med.encerra();
    return 0;
}

} // namespace kelmo::bench
