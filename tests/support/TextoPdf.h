#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelmo::test {

// The text of a PDF file, as poppler's pdftotext reads it (its layout kept), with
// the lines' trailing blanks dropped; a file it cannot read gives a text saying so,
// which no expected text matches.
// With `pagina` (from 1), the text of that page alone.
inline QString textoPdf(const QString &arquivo, int pagina = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << arquivo << QStringLiteral("-"));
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

// The number of pages of a PDF file, as poppler's pdfinfo reads it; -1 when it
// cannot read the file.
inline int paginasPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(QStringLiteral("Pages:")))
            return l.mid(6).trimmed().toInt();
    return -1;
}

} // namespace kelmo::test
