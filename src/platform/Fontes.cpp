/*
 * Registers for each listed font name the family that report::installedFamily gives for it as Qt's
 * substitute, so that forms and printed pages draw their replacement fonts from the same choice.
 */
#include "platform/Fontes.h"
#include "platform/report/Document.h"
#include <QFont>
#include <QStringList>

namespace kelmo {

void instalaSubstitutosDeFonte()
{
    const QStringList antigas = {QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("MS Sans Serif"),
                                 QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                 QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                                 QStringLiteral("Bookman Old Style")};
    for (const QString &f : antigas)
        QFont::insertSubstitution(f, report::installedFamily(f));
}

} // namespace kelmo
