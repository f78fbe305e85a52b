#pragma once
#include <QByteArray>
#include <QString>

namespace kelmo {

// Writes `conteudo` as the file `arquivo`, whole or not at all: the bytes go to a new
// file in the same folder, every write checked, then synced, its size and its end
// read back; only then does it take the file's name (writing over a file there,
// whose permissions it keeps). On any failure the new file is removed, a file at
// that name stays as it was, and `erro` says that the file was not written and why
// (textoArquivoNaoGravado).
bool gravaArquivo(const QString &arquivo, const QByteArray &conteudo, QString *erro = nullptr);

// Why a file could not be written, in the user's words, from the system's error
// number (errno) of the call that failed; 0 for a file found short or cut after
// writes that all said they succeeded.
QString causaDaFalhaDeGravacao(int erro);
// "Não foi possível gravar o arquivo '…': <causa>."
QString textoArquivoNaoGravado(const QString &arquivo, const QString &causa);

// For tests: the files written after this take `livres` bytes each, and the write
// past them fails with `erro`, as on a disk that fills up or a device pulled out
// midway. `erro` 0 ends it.
void simulaFalhaDeGravacao(qint64 livres, int erro);

} // namespace kelmo
