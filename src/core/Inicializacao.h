#pragma once
#include "data/Database.h"
#include <QString>

namespace kelmo {

struct AppContext;

// Brings the system into its working state: program folder, the one database
// connection (opened on the first run, reused afterwards), message title, the
// Config.ini settings and the overdue-member blocking. It shows no message of a
// failure it returns: the caller does. A blocking that another workstation's open
// write holds up past the wait is left for the next run, which the run says.
DbStatus InicializaSistema(AppContext &ctx);

// A backup restored over the database while this workstation had no session
// (Database::restaurada) is told as its next operation finds it, and the run ends
// there: the program goes on only from what the database holds now, at its next
// start. InicializaSistema sets it on the connection it opens.
void vigiaRestauracao(AppContext &ctx);

// Opens the database that Servidor.ini names on a thread of its own, for
// InicializaSistema to take: the program's start builds its first window meanwhile.
// A SQLite file that is not there is not opened ahead.
void abreBancoAdiantado(AppContext &ctx);

// Servidor.ini [DataBase] PathName, or "ArqXXX.mdb".
QString LePathDataBase(AppContext &ctx);
// Config.ini [section] key, trimmed, or the default.
QString LeConfig(AppContext &ctx, const QString &secao, const QString &chave, const QString &padrao);

// The database spec that Servidor.ini names, relative paths taken from the program folder.
QString caminhoBanco(AppContext &ctx);

// Blocks members with an overdue unpaid fee and unblocks those it blocked that
// have none left. One transaction, nested in the caller's when there is one; an
// error rolls it back and is returned (and shown through TrataErro when `avisa`).
// It does nothing when neither the day nor anything it reads (the fees' member, due
// date and settlement, the members' code and status) has changed since the last run
// on this database, by whichever program or workstation; `executou`, when given,
// tells whether it ran.
DbStatus BloqueiaInadimplentes(AppContext &ctx, bool avisa = true, bool *executou = nullptr);

QString BuscaDiretorioBanco(AppContext &ctx);
QString BuscaExtensao(const QString &arquivo);
QString BuscaEmpresaPadrao(AppContext &ctx);
// The default company's code as BuscaEmpresaPadrao gives it, or the failure of the
// read, said by the caller.
DbResult<QString> empresaPadrao(AppContext &ctx);
// Why a print that needs the default company printed nothing, and where to set it:
// `codigo` is the default company's code ("" when the parameters name none).
QString textoSemEmpresaPadrao(const QString &codigo);
QString BuscaHorarioPadrao(AppContext &ctx);
QString BuscaNomeEmpresaPadrao(AppContext &ctx);

} // namespace kelmo
