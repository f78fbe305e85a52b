#pragma once
#include <QDate>
#include <QString>
#include <functional>

class QPageLayout;
class QPrinter;

namespace kelmo {

namespace report {
class Document;
}

// The application's printer only keeps the settings the printer setup chose; each
// job is printed on a printer of its own built from them. A job that fails or is
// dropped leaves nothing started behind, so the next job, and any change in the
// setup, works as before.

// Copies what a printer setup leaves on a printer (the printer or the output file,
// copies, collation, paper, orientation, margins, colour, duplex, page order, paper
// source, resolution, pages) onto a printer that has not started.
void copiaAjustes(const QPrinter &de, QPrinter &para);

// The file a job to a file writes, so that no job replaces an earlier file: the file
// the setup chose while nothing is there; otherwise a new name in the same folder
// from the job's name and the date, "Extrato Bancário 2024-03-05.pdf", numbered
// when that is taken too, "Extrato Bancário 2024-03-05 (2).pdf". Characters a file
// name cannot hold become "-"; with no job name the chosen file's own name is used;
// with no date, none is added. Empty when no free name is found.
QString arquivoDoTrabalho(const QString &escolhido, const QString &trabalho, const QDate &data,
                          const std::function<bool(const QString &)> &existe);

// Prints `doc` as one job named `trabalho` on a printer built from the settings of
// `ajustes` (which is left untouched), on the paper of `folha` when given, to a file
// named by arquivoDoTrabalho when the settings print to a file. False with the
// reason when the job could not be printed.
bool imprimeTrabalho(const QPrinter &ajustes, const report::Document &doc, const QString &trabalho,
                     const QDate &data, QString *erro = nullptr, const QPageLayout *folha = nullptr);

} // namespace kelmo
