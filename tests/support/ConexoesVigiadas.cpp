#include "support/ConexoesVigiadas.h"
#include <QByteArray>
#include <QString>
#include <QTest>

namespace kelmo::test {

namespace {

QtMessageHandler anterior = nullptr;

void confere(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    const bool conexao = texto.startsWith(QLatin1String("QObject::connect"))
                         || (contexto.category && qstrcmp(contexto.category, "qt.core.qobject.connect") == 0);
    if (tipo == QtWarningMsg && conexao)
        QTest::qFail(qPrintable(QStringLiteral("A connection could not be made: ") + texto),
                     contexto.file ? contexto.file : __FILE__, contexto.file ? contexto.line : __LINE__);
    if (anterior)
        anterior(tipo, contexto, texto);
}

} // namespace

void vigiaConexoes()
{
    // QtTest puts its own handler in place when it starts running the functions:
    // this one goes in front of it, once it is there.
    if (!QTest::currentTestFunction())
        return;
    const QtMessageHandler atual = qInstallMessageHandler(confere);
    if (atual != confere)
        anterior = atual;
}

} // namespace kelmo::test
