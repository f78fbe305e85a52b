// Opening a register (and the city lookup) at gym scale when nothing has changed
// since the last opening, beside the same opening on the same gym with an empty fee
// table: what the load costs beyond the form itself. The form is built as the
// navigator builds it, by name, and closed again.
#include "AplicacaoTela.h"
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/Inicializacao.h"
#include "core/Navigator.h"
#include <QApplication>
#include <QWidget>
#include <cstdio>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

const char *const kFormularios[] = {"FrmCidade", "FrmBairro", "PesquisaCidade"};

std::unique_ptr<AppContext> pronto(const QString &spec)
{
    auto ctx = contexto(spec);
    // The gym is already as the blocking leaves it: this run changes nothing.
    DbStatus st = InicializaSistema(*ctx);
    if (!st.ok())
        qFatal("%s", qPrintable(st.text()));
    if (ctx->db->spec() != spec)
        qFatal("the start-up routine opened another database: %s", qPrintable(ctx->db->spec()));
    return ctx;
}

void abre(benchmark::State &s, AppContext &ctx, const FormFactory &f)
{
    for (auto _ : s) {
        QWidget *w = f(ctx, nullptr);
        delete w;
    }
}

std::string nome(Motor m, const char *form, const char *base)
{
    return QStringLiteral("%1/%2/%3").arg(nomeMotor(m), QString::fromLatin1(form), QString::fromLatin1(base)).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoTela app(argc, argv);
    std::vector<std::unique_ptr<AppContext>> contextos;
    for (Motor m : motores()) {
        Tamanho semMensalidades;
        semMensalidades.mensalidades = 0;
        AppContext *academia = contextos.emplace_back(pronto(geraAcademia(m, QStringLiteral("academia")))).get();
        AppContext *vazia = contextos
                                .emplace_back(pronto(geraAcademia(m, QStringLiteral("academia_sem_mensalidades"),
                                                                  semMensalidades)))
                                .get();
        for (const char *form : kFormularios) {
            const FormFactory *f = FormRegistry::instance().find(QString::fromLatin1(form));
            if (!f)
                qFatal("no form %s", form);
            benchmark::RegisterBenchmark(nome(m, form, "academia").c_str(), [academia, f](benchmark::State &s) {
                abre(s, *academia, *f);
            })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
            benchmark::RegisterBenchmark(nome(m, form, "sem_mensalidades").c_str(), [vazia, f](benchmark::State &s) {
                abre(s, *vazia, *f);
            })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
        }
    }
    Medicao med(1.5);
    med.roda();
    for (Motor m : motores()) {
        for (const char *form : kFormularios) {
            const double a = med.ms(nome(m, form, "academia")), v = med.ms(nome(m, form, "sem_mensalidades"));
            if (a > 0 && v > 0)
                std::printf("%s: opening %s with 1000000 fees %.2f ms, with no fees %.2f ms, ratio %.2f\n",
                            qPrintable(nomeMotor(m)), form, a, v, med.razao(a, v));
        }
    }
    med.encerra();
    return 0;
}
