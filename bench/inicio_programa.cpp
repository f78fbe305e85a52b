// The program as it starts (the same start as the kelmo executable), ended as soon
// as its first window, the login form, has been painted: what bench_inicializacao
// times as the program's start-up.
#include "PrimeiraJanela.h"
#include "app/Programa.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelmo"));
    kelmo::bench::PrimeiraJanela janela(QStringLiteral("FrmSenha"));
    return kelmo::executaPrograma(app);
}
