#pragma once
#include "core/TableGateway.h"
#include "data/Money.h"
#include <QDate>
#include <QStringList>
#include <optional>

namespace kelmo::cheques {

// The key of a received cheque: bank, agency, account and number.
struct ChaveCheque {
    QString codigo, agencia, conta, cheque;
    bool operator==(const ChaveCheque &) const = default;
    Params params() const { return {codigo, agencia, conta, cheque}; }
};

// ---- the lists of the settlement screen

// How a cheque line shows its amount: "##,##0.00" (the open cheques) or as plain
// text, without thousands points or fixed decimals (the cheques chosen).
enum class FormaValor { Formatado, Simples };

// The lines of a list of cheques, 103 characters each, the rows taken in the order
// given: a header and a blank line before each due date, then its cheques (bank,
// agency, account, number, issuer, amount); every change of due date closes the
// group before it with a blank line, its count and sum and a rule of "-"; after the
// last cheque a blank line, the last group's total and a rule of "="; at the end,
// always, the grand count and sum and a rule of "=". A text longer than its column
// keeps its first characters, but an amount or a count is written whole (its line
// then longer); a cheque without an amount counts as 0 and one without a due date
// falls in a group of its own.
QStringList linhasCheques(const QList<Row> &cheques, FormaValor forma);
// The key cut from a line (bank 1-3, agency 4-14, account 16-30, number 32-39,
// each without its blanks); nothing for a line that cannot be a cheque's.
std::optional<ChaveCheque> chaveDaLinha(const QString &linha);

// The open cheques (state "N"), by due date, then by key (those without a due date last).
DbResult<QList<Row>> chequesEmAberto(AppContext &ctx);
// The open cheques this workstation has not chosen, in the same order: the
// settlement screen's upper list, which a cheque leaves when it is chosen and
// comes back to when it is taken out of the choice.
DbResult<QList<Row>> chequesAEscolher(AppContext &ctx);
// The open cheque of a key; nothing when it is not there or no longer open.
DbResult<std::optional<Row>> chequeEmAberto(AppContext &ctx, const ChaveCheque &k);
// The client's name (Clientes.Nome by Codigo); empty when there is no such client.
DbResult<QString> nomeCliente(AppContext &ctx, const QString &codigo);

// ---- this workstation's choice

// This workstation's chosen cheques, in the list's order (Cheque4).
DbResult<QList<Row>> selecao(AppContext &ctx);

enum class Escolha {
    Escolhido,      // added to the choice
    JaEscolhido,    // it stood there already
    NaoEncontrado,  // no open cheque of that key
};
// Adds the open cheque of the key to this workstation's choice, a copy of its
// fields; the cheque's state and the choice are read again inside the write.
DbResult<Escolha> escolhe(AppContext &ctx, const ChaveCheque &k);
// Takes the cheque out of this workstation's choice; true when it stood there.
DbResult<bool> retira(AppContext &ctx, const ChaveCheque &k);

// What the payables take of this workstation's choice, without changing it: the
// keys, in the list's order, and the sum of the amounts (0 for none). Both can be
// read inside the caller's transaction.
DbResult<QList<ChaveCheque>> chequesSelecionados(AppContext &ctx);
DbResult<Money> totalSelecionado(AppContext &ctx);
// Empties this workstation's choice (and no other's).
DbStatus limpaSelecao(AppContext &ctx);

// ---- the settlement

struct Baixa {
    enum class Fim {
        Baixado,   // every chosen cheque settled and the choice emptied
        Vazia,     // nothing chosen: nothing written
        Mudou,     // a chosen cheque is no longer open (or gone): nothing written
        Falhou,    // the database refused: nothing written
    };
    Fim fim = Fim::Baixado;
    int cheques = 0;          // cheques settled
    Money total;              // their sum
    ChaveCheque mudou;        // the first chosen cheque found no longer open
    DbStatus status;
};
// Settles this workstation's choice in one transaction: each chosen cheque, read
// again under its lock, must still be open; the statement that settles it tests
// that too. State "S", the date and the destination are written, and the choice
// is emptied. All or nothing.
Baixa baixa(AppContext &ctx, const QDate &data, const QString &destino);

// The warning when a chosen cheque was settled, spent or deleted meanwhile.
QString textoMudou(const ChaveCheque &k);

// The settlement of these chosen cheques as the clerk is told of it when its save
// was left not known: "baixa do cheque 10, 150,50", "baixa dos cheques 10 e 11,
// 301,00", "baixa de 5 cheques, 752,50" (more than three), with their sum.
QString nomeDaBaixa(const QList<Row> &escolhidos);
// What tells that settlement from another: the chosen cheques' keys, the date and
// the destination.
QString chaveDaBaixa(const QList<Row> &escolhidos, const QDate &data, const QString &destino);

// ---- the settlement date and destination

// The settlement date's completion and check: a year not typed with four digits
// becomes the first two digits of the current year and its first two typed
// positions; the text passes when it reads as a date and is rewritten "dd/mm/yyyy".
bool completaDataBaixa(QString &texto, const QDate &hoje);
// The first place whose name begins with the typed text (ignoring case and accents;
// the typed text is bound, its wildcards and quotes taken as plain characters), by
// name; nothing when none does or the read fails.
std::optional<QString> completaLocal(AppContext &ctx, const QString &digitado);
// The place of that name (Local2).
DbResult<std::optional<Row>> buscaLocal(AppContext &ctx, const QString &descricao);

// ---- the reversal

enum class Extorno {
    Feito,          // open again
    Aberto,         // the cheque is not settled (reversed meanwhile, or never settled)
    Excluido,       // the cheque is gone
};
// Returns the settled cheque of the hidden key `regId` to the open state: state
// "N", no settlement date, no destination and no payment reference. The cheque is
// locked and read inside the write's transaction and the statement itself tests
// that it is still settled; otherwise nothing is written.
DbResult<Extorno> estorna(AppContext &ctx, qint64 regId);
// The reversal of a cheque's settlement as the clerk is told of it: "estorno da
// baixa do cheque 10, 150,50" (the amount left out when there is none).
QString nomeDoEstorno(const QString &cheque, const std::optional<Money> &valor);

} // namespace kelmo::cheques
