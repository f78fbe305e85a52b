/*
 * Checks a typed date by its shape first and as a calendar date second, rewriting the caller's
 * text only on success.
 */
#include "ui/patterns/FormularioRelatorioRegras.h"
#include "core/Formatacao.h"
#include <QDate>
#include <QRegularExpression>

namespace kelmo {

bool verificaDataLocal(QString &texto)
{
    static const QRegularExpression curta(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    static const QRegularExpression inteira(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    QString t = texto;
    if (t.endsWith(QStringLiteral("__")) && curta.match(t.left(8)).hasMatch()) {
        const QDate d = lerData(t.left(8));
        if (d.isValid())
            t = d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // A short date that could not be widened still ends in "__" and is turned away here.
    if (!inteira.match(t).hasMatch())
        return false;
    // The digit pattern alone would admit "45/13/2024", so the parsed date must also be valid.
    const QDate d = lerData(t);
    if (!d.isValid())
        return false;
    texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

} // namespace kelmo
