#pragma once
// The start of a benchmark that opens windows: off screen unless a platform is
// asked for, the program's font substitutes, then Google Benchmark's flags.
#include "platform/Fontes.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace kelmo::bench {

class AplicacaoTela {
public:
    AplicacaoTela(int &argc, char **argv) : app_(foraDaTela(argc), argv)
    {
        instalaSubstitutosDeFonte();
        benchmark::Initialize(&argc, argv);
    }

private:
    static int &foraDaTela(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    QApplication app_;
};

} // namespace kelmo::bench
