#pragma once
#include "core/TableGateway.h"
#include "data/Money.h"
#include <QDate>
#include <QString>
#include <optional>

namespace kelmo {
struct AppContext;
}

namespace kelmo::caixa {

// ---- numbering of the cash book
//
// An entry's number is a whole number written with six digits ("000042"). The next
// number is the last one in the order of LancCaixa1, read as a number, plus one; an
// empty table starts at `primeiro`: 1 for the cash book's own entries, 500001 for the
// cash part of the payments of payables. Both writers continue one sequence.

constexpr int LarguraNumero = 6;
constexpr qint64 MaiorNumero = 999999;
constexpr qint64 PrimeiroDoCaixa = 1;
constexpr qint64 PrimeiroDoPagamento = 500001;

QString formataNumero(qint64 numero);
// The next number (which may not fit six digits: see cabe()); a failed read comes back
// as the failure, never as a number.
DbResult<qint64> proximoNumero(Database &db, qint64 primeiro = PrimeiroDoCaixa);
inline bool cabe(qint64 numero) { return numero >= 1 && numero <= MaiorNumero; }
// The refusal of an entry whose number would pass six digits.
DbStatus numeroEsgotado();
extern const char *const TextoNumeroEsgotado;

// ---- the entry

struct Lancamento {
    QString codigo; // "000000"
    std::optional<Money> valor;
    QDate processamento;
    QString responsavel, descresponsavel; // authoriser's code "000" and the copy of the name
    QString historico, deschistorico;     // entry description's code "000" and the copy of its text
    QString observacoes;
    qint64 regId = -1; // the stored row, once read
};

// The row as it is stored (every field, the number included).
Row linhaDe(const Lancamento &l);
Lancamento lancamentoDe(const Row &r);

// Stores a new entry. The number is taken and the row inserted in one transaction
// (a savepoint of the caller's, when one is open). A number that another workstation
// stored meanwhile moves the entry on to the next number, at most `tentativas` tries
// in all, and only when the number itself is found stored (its unique index is the one
// refused); any other failure, or a number past six digits, ends the save with it.
// `l.codigo` receives the number stored.
Resultado gravaLancamento(Database &db, Lancamento &l, qint64 primeiro = PrimeiroDoCaixa, int tentativas = 3);
// The same, trying `numero` first (a number worked out earlier).
Resultado gravaLancamentoComo(Database &db, Lancamento &l, qint64 numero, qint64 primeiro = PrimeiroDoCaixa,
                              int tentativas = 3);

// The stored entry of a number ("1" and "000001" alike).
DbResult<std::optional<Row>> buscaLancamento(Database &db, const QString &codigo);

// Rewrites every field of the stored row `regId` in one update under the row's lock,
// or nothing: 3167 when the row was deleted meanwhile, 3260 when another workstation
// holds it.
DbStatus alteraLancamento(AppContext &ctx, qint64 regId, const Lancamento &l);

// Deletes the entry of a number: NaoEncontrado when there is none.
Resultado excluiLancamento(Database &db, const QString &codigo);

// ---- the date box

// What the date box holds once left: `texto` completed ("dd/mm/yyyy") and, when
// refused, the message (style 16, with a beep) after which the box is emptied.
struct ChecagemData {
    bool aceita = true;
    QString texto;
    QString mensagem;
};

extern const char *const DataVazia;        // "__/__/____"
extern const char *const TextoDataInvalida; // "Data inválida. Digite a data no formato 'dd/mm/aaaa'."

// The checks of leaving the date box: the empty box passes (unless `vaziaRecusada`,
// as the save asks); eight characters "dd/mm/yy" take their century; a text that
// is no date is refused; a date other than `referencia` (the date put into the box
// last: today on a new entry, the stored date on a stored one) is refused unless
// `nivel` is "1".
ChecagemData checaData(const QString &texto, const QString &referencia, const QString &nivel, const QDate &hoje,
                       bool vaziaRecusada = false);

// The user's level the date rule reads: the level of whoever logged in (a manager's
// authorisation for another operation does not carry over); before any login the
// shared level.
QString nivelDoUsuario(const AppContext &ctx);

// ---- the transfer of cash to a bank account

// The entry description of a transfer to a bank account, which offers the direct
// bank posting once stored.
constexpr const char *HistoricoRepasse = "083";
// The direct bank posting and what it is handed when the cash book opens it: the
// caller mode in `Origem`, and as properties of the opened form the mode, the
// entry's date as the date box shows it and its amount "##,##0.00".
constexpr const char *FormRepasse = "FrmBaixaDepC";
constexpr const char *OrigemRepasse = "LancCaixa";
constexpr const char *PropOrigem = "Origem";
constexpr const char *PropData = "Data";
constexpr const char *PropValor = "Valor";

// ---- the voucher

constexpr const char *TituloComprovante = "Comprovante de Lançamento";
constexpr const char *ArquivoComprovante = "RelLancCaixa.rpt";

} // namespace kelmo::caixa
