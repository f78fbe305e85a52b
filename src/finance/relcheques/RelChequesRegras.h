#pragma once
// The six listings of the received cheques: open cheques by due date and by client,
// settled cheques by due date, by settlement date, by client and by destination
// place. Each is one grouped listing (core/Listagem.h) built from a bound query;
// the same lines go to the on-screen twin, to paper and to a recorder.
#include "core/Listagem.h"
#include <QDate>
#include <memory>

namespace kelmo {
struct AppContext;
}

namespace kelmo::relcheques {

enum class Relatorio {
    A,  // open, by due date (RelChequeA / RelChequeAV)
    B,  // settled, by due date (RelChequeB / RelChequeBV)
    PB, // settled, by settlement date (RelChequePB / RelChequePBV)
    CA, // open, by client (RelChequeCA / RelChequeCAV)
    CB, // settled, by client (RelChequeCB / RelChequeCBV)
    DB, // settled, by destination place (RelChequeDB / RelChequeDBV)
};

// What a listing takes: the client code or the place description (empty: all),
// and the period, both days included.
struct Selecao {
    QString filtro;
    QDate inicio, fim;
};

// The names of the two forms of a listing.
QString nomeSelecao(Relatorio r);
QString nomeViewer(Relatorio r);
// The printed title, which begins the viewer's caption too.
QString titulo(Relatorio r);
// Whether the listing has a client (CA, CB) or a place (DB) filter.
bool temFiltroCliente(Relatorio r);
bool temFiltroDestino(Relatorio r);
// Whether its period bounds the settlement date (else the due date).
bool porBaixa(Relatorio r);

// The listing query and its bound values, as the benchmark's bare side reads it too.
QString sqlListagem(Database &db, Relatorio r, bool comFiltro);
Params parametros(const Selecao &s);

// The model of a listing for that selection; `agora` stamps each page header.
ModeloListagem modelo(Database &db, Relatorio r, const Selecao &s, std::function<QDateTime()> agora = {});
std::unique_ptr<ListagemAgrupada> listagem(AppContext &ctx, Relatorio r, const Selecao &s);

// The selection forms' pre-check: whether any cheque of the listing lies in the
// period (of the chosen client or place).
DbResult<bool> existeRegistros(Database &db, Relatorio r, const Selecao &s);

// Line pieces.
QString cabecaVencimento(const QDate &d); // 31 "*" ... "Cheques com Vencimento no dia " ...
QString cabecaBaixa(const QDate &d);      // 34 "*" ... "Cheques Baixados no dia " ...
// The issuer field of the open cheques by due date (45 wide): the client's name
// (from Clientes, "" when none), "/" and the drawer, shortened as the screen or the
// paper cuts them; the name alone when the drawer is the client.
QString emitente(const QString &nomeCliente, const QString &correntista, bool papel);

} // namespace kelmo::relcheques
