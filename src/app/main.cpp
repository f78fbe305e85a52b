#include "app/Programa.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelmo"));
    return kelmo::executaPrograma(app);
}
