#include "Medicao.h"
#include <algorithm>
#include <cstdio>

namespace kelmo::bench {

void Coletor::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &r : runs)
        if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
            ms_[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations) * 1000.0;
    ConsoleReporter::ReportRuns(runs);
}

double Coletor::ms(const std::string &nome) const
{
    auto it = ms_.find(nome);
    return it == ms_.end() ? 0.0 : it->second;
}

double PiorRazao::conta(double programa, double nua)
{
    const double r = nua > 0 ? programa / nua : 0;
    valor = std::max(valor, r);
    return r;
}

void PiorRazao::imprime() const
{
    std::printf("ratio %.2f\n", valor);
}

void Medicao::roda()
{
    benchmark::RunSpecifiedBenchmarks(&coletor_);
}

void Medicao::encerra()
{
    pior_.imprime();
    benchmark::Shutdown();
}

std::string rotulo(Motor m, const char *lado)
{
    return (nomeMotor(m) + u'/' + QString::fromLatin1(lado)).toStdString();
}

} // namespace kelmo::bench
