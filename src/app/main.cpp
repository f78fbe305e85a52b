#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Programa.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kelmo"));
    return kelmo::executaPrograma(app);
}
