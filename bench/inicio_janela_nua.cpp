// A bare Qt program that shows one plain window the size of the login form with a
// line of text on it (any first window shows text: the fonts are loaded for it),
// ended as soon as it has been painted: the start-up bench_inicializacao sets beside
// the program's.
#include "PrimeiraJanela.h"
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kelmo::bench::PrimeiraJanela pintada{QString()};
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Kelmo"));
    janela.resize(500, 152); // 7500 x 2280 twips
    QLabel texto(QStringLiteral("Controle de Acessos - Controle Financeiro"), &janela);
    texto.setGeometry(0, 0, 500, 152);
    texto.setAlignment(Qt::AlignCenter);
    janela.show();
    return app.exec();
}
