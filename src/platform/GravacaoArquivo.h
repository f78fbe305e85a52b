#pragma once
#include <QByteArray>
#include <QString>

namespace kelmo {

// Writes `conteudo` as the file `arquivo`, whole or not at all: the bytes go to a new
// file in the same folder, every write checked, then synced, its size and its end
// read back; only then does it take the file's name (writing over a file there,
// whose permissions it keeps). A disk that cannot sync (some network and removable
// ones) is no failure: the read-back stands in for it. On any failure the new file
// is removed, a file at that name stays as it was, and `erro` says that the file was
// not written and why (textoArquivoNaoGravado).
bool gravaArquivo(const QString &arquivo, const QByteArray &conteudo, QString *erro = nullptr);

// Writes `conteudo` over the file `arquivo` where it stands, for a file that cannot be
// written anew beside it (a full disk): only when it fits in the file's present size,
// the rest of which is filled with `enche`, so that no room is taken on the disk; every
// write checked, synced and read back. Nothing is written when it does not fit (`erro`
// as gravaArquivo's). A program stopped midway leaves the file neither old nor new.
bool reescreveNoLugar(const QString &arquivo, const QByteArray &conteudo, char enche, QString *erro = nullptr);

// Why the system refused a call, in the user's words, from its error number (errno):
// our own text for every error a file or a device may meet; for any other, the
// system's own text in words, or a reason without it when the system has none.
// Never the number.
QString motivoDoErroDoSistema(int erro);
// Why a file could not be written: motivoDoErroDoSistema, and for 0 a file found
// short or cut after writes that all said they succeeded.
QString causaDaFalhaDeGravacao(int erro);
// Puts an open file's contents on the disk: 0, or the errno of the sync. A disk
// that cannot sync (EINVAL, ENOTSUP) answers 0: the caller's read-back stands in.
int sincronizaArquivo(int fd);
// "Não foi possível gravar o arquivo '…': <causa>."
QString textoArquivoNaoGravado(const QString &arquivo, const QString &causa);

// For tests: the files written after this take `livres` bytes each, and the write
// past them fails with `erro`, as on a disk that fills up or a device pulled out
// midway. `erro` 0 ends it.
void simulaFalhaDeGravacao(qint64 livres, int erro);
// For tests: the sync of the files written after this answers `erro`, as on a disk
// that cannot sync (EINVAL, ENOTSUP) or one that failed there. 0 ends it.
void simulaFalhaDeSincronizacao(int erro);
// For tests: giving the files written after this their name answers `erro`, as for
// a chosen file in use or a mount point (EBUSY). 0 ends it.
void simulaFalhaAoNomear(int erro);

} // namespace kelmo
