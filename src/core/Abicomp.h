#pragma once
#include <QByteArray>
#include <QString>

namespace kelmo {

// Converts the accented letters and a few symbols of Windows-1252 text to the
// ABICOMP codes 161..223 of the ticket printer, byte for byte; every other byte
// is kept. The result is written to the printer as it is.
QByteArray ConverteAbicomp(const QByteArray &cp1252);
// The same for a text, taken through Windows-1252 first ("?" for a character the
// code page lacks).
QByteArray ConverteAbicomp(const QString &texto);

} // namespace kelmo
