/*
 * Gathers mean times while Google Benchmark prints its table, then reports the worst
 * program-to-bare ratio. The collector is filled during `roda`, so times and ratios are asked for
 * after it. `encerra` closes the run.
 */
#include "Medicao.h"
#include <algorithm>
#include <cstdio>

namespace kelmo::bench {

void Coletor::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &r : runs) {
        if (r.run_type != Run::RT_Iteration)
            continue;
        // Keyed by the registered name alone, without the suffixes the library appends for minimum
        // or real time, so a `rotulo` finds it.
        if (r.error_occurred)
            falhas_[r.run_name.function_name] = r.error_message;
        else if (r.iterations > 0)
            ms_[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations) * 1000.0;
    }
    ConsoleReporter::ReportRuns(runs);
}

double Coletor::ms(const std::string &nome) const
{
    auto it = ms_.find(nome);
    return it == ms_.end() ? 0.0 : it->second;
}

double PiorRazao::conta(double programa, double nua, double metaDela)
{
    // A zero bare time gives 0, which never displaces the worst.
    const double r = nua > 0 ? programa / nua : 0;
    const auto peso = [](double x, double m) { return m > 0 ? x / m : x; };
    // A ratio of 3 with goal 2 weighs 1.5 and displaces 1.4 with goal 1; without a goal the ratio
    // weighs as it is.
    if (peso(r, metaDela) > peso(valor, meta)) {
        valor = r;
        meta = metaDela;
    }
    return r;
}

void PiorRazao::imprime(int naoMedidos) const
{
    std::printf("ratio %.2f", valor);
    if (meta > 0)
        std::printf(" (goal <= %g)", meta);
    if (naoMedidos > 0)
        std::printf(", %d not measured", naoMedidos);
    std::printf("\n");
}

void Medicao::roda()
{
    benchmark::RunSpecifiedBenchmarks(&coletor_);
}

void Medicao::encerra()
{
    for (const auto &[nome, erro] : coletor_.falhas())
        std::printf("%s: not measured: %s\n", nome.c_str(), erro.c_str());
    pior_.imprime(int(coletor_.falhas().size()));
    std::fflush(stdout);
    benchmark::Shutdown();
}

std::string rotulo(Motor m, const char *lado)
{
    return (nomeMotor(m) + u'/' + QString::fromLatin1(lado)).toStdString();
}

} // namespace kelmo::bench
