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
// the setup chose while nothing is there, or when `sobrescreve` (the user agreed to
// write over it); otherwise a new name in the same folder from the job's name and
// the date, "Extrato Bancário 2024-03-05.pdf", numbered when that is taken too,
// "Extrato Bancário 2024-03-05 (2).pdf". Characters a file name cannot hold become
// "-"; with no job name the chosen file's own name is used; with no date, none is
// added. Empty when no free name is found.
QString arquivoDoTrabalho(const QString &escolhido, const QString &trabalho, const QDate &data,
                          const std::function<bool(const QString &)> &existe, bool sobrescreve = false);

// The file the printer setup offers for a print to a file while none was chosen:
// "print.pdf" in the user's documents folder as the desktop names it, or in the
// home folder when that folder is not there (a file there could not be written,
// and no folder is made behind the user's back).
QString arquivoOferecido();

// What the program says after a job wrote `arquivo`: its full path.
QString textoArquivoGravado(const QString &arquivo);

// One job: its name and date (which name its file when the chosen one is taken),
// its paper when not the printer's, and whether it may write over the file the
// setup chose.
struct Trabalho {
    QString nome;
    QDate data;
    const QPageLayout *folha = nullptr;
    bool sobrescreve = false;
};

// Prints `doc` as the job `trabalho` on a printer built from the settings of
// `ajustes` (which is left untouched), to a file named by arquivoDoTrabalho when
// the settings print to a file; `arquivo` receives that file (empty for a printer).
// A file is written whole or not at all (gravaArquivo). False with the reason when
// the job could not be printed or its file not written.
bool imprimeTrabalho(const QPrinter &ajustes, const report::Document &doc, const Trabalho &trabalho,
                     QString *erro = nullptr, QString *arquivo = nullptr);

} // namespace kelmo
