// The program as it starts (the same start as the kelmo executable), ended as soon
// as its first window, the login form, has been painted: what bench_inicializacao
// times as the program's start-up.
#include "PrimeiraJanela.h"
#include "app/Programa.h"
#include <optional>

int main(int argc, char **argv)
{
    std::optional<kelmo::bench::PrimeiraJanela> janela;
    return kelmo::executaPrograma(argc, argv, [&janela] { janela.emplace(QStringLiteral("FrmSenha")); });
}
