#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelmo::test {

// The text of a PDF file, as poppler's pdftotext reads it (its layout kept), with
// the lines' trailing blanks dropped; a file it cannot read gives a text saying so,
// which no expected text matches.
inline QString textoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<pdftotext could not read %1: %2>")
            .arg(arquivo, QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString());
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (QString &l : linhas) {
        l.replace(u'\f', QString());
        while (l.endsWith(u' '))
            l.chop(1);
    }
    return linhas.join(u'\n');
}

} // namespace kelmo::test
