#pragma once
// What every benchmark here prints: Google Benchmark's table, then its own lines
// setting the program's time beside the bare one, "ratio N" last.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace kelmo::bench {

// The console table as usual, and each benchmark's mean real time per iteration.
class Coletor : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                ms_[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations) * 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
    // Milliseconds per iteration, by the name the benchmark was registered under; 0
    // when it did not run.
    double ms(const std::string &nome) const
    {
        auto it = ms_.find(nome);
        return it == ms_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> ms_;
};

// Keeps the worst ratio of a run, which is printed last.
struct PiorRazao {
    double valor = 0;
    double conta(double programa, double nua)
    {
        const double r = nua > 0 ? programa / nua : 0;
        valor = std::max(valor, r);
        return r;
    }
    void imprime() const { std::printf("ratio %.2f\n", valor); }
};

} // namespace kelmo::bench
