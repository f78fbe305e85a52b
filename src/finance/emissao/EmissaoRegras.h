#pragma once
#include "finance/payables/PagarComum.h"
#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

class QObject;

namespace kelmo {
struct AppContext;
}

// Cheque issuing apart from any widget: the issued cheques and their checks, the
// save (the cheque row, its bank entry with the account's balances and the payables
// it pays) and the delete (all of it undone), each one transaction; the payable
// titles this workstation chooses for the cheque; the issued-cheque lookup's lines.
namespace kelmo::emissao {

// An issued cheque as the form's boxes and labels hold it.
struct Cheque {
    QString banco, descbanco;   // "001" and the bank's short name
    QString agencia, descagencia;
    QString conta, correntista;
    QString cheque;             // the cheque number
    QDate vencimento;           // the date written on the cheque
    QDate processamento;        // the day it was issued
    Money valor;
    QString empresa, descempresa;
    QString grupo, descgrupo, tipogrupo;
    QString autoriza, descautoriza;
    QString nominal;
    QString observacao;
};

// The account and number that name a cheque (index Cheque1).
struct ChaveCheque {
    QString banco, agencia, conta, cheque;
    Params params() const { return {banco, agencia, conta, cheque}; }
};
inline ChaveCheque chaveDe(const Cheque &c) { return {c.banco, c.agencia, c.conta, c.cheque}; }

// The bank code as the cheque stores it: "1" is "001"; another text is kept.
QString codigoBanco(const QString &digitado);
// The number a new cheque is stored under: the typed one without blanks at its ends,
// as the cheque lookup's callers seek it. A cheque is sought by the number as given,
// else by the number without those blanks.
QString numeroCheque(const QString &digitado);

// ---- the save's checks

// The boxes the save checks, as they stand.
struct Tela {
    QString banco, agencia, conta, cheque;
    QString data; // the date box, "__/__/____" when empty
    QString valor, empresa, grupo;
};
enum class Campo { Banco, Agencia, Conta, Cheque, Data, Valor, Empresa, Grupo };
struct Recusa {
    Campo campo;
    QString mensagem; // style 64, with a beep
};
// The first box the save refuses, in the screen's order. A date box that holds no
// valid date and an amount that is no positive number are refused like empty ones.
std::optional<Recusa> validaCheque(const Tela &t);

// ---- reading

DbResult<std::optional<Row>> buscaCheque(Database &db, const ChaveCheque &k);
Cheque chequeDe(const Row &r);
// The stored row: every field, the amount in words cut to 100 characters.
Row linhaDe(const Cheque &c);
// The credit/debit type of an account-plan account; "" when there is none.
DbResult<QString> checaGrupo(Database &db, const QString &grupo);
// Whether any cheque at all was issued.
DbResult<bool> haCheques(Database &db);

// ---- the save

enum class Modo {
    Avulso, // the cheque posts its bank entry and debits the account
    Pagar,  // handed over by the payables, which posted both already
};

// The steps of the save and the delete that a test can make fail.
// save:   "cheque", "lancamento", "titulo", "ficha", "baixa"
// delete: "lancamento", "cheque", "titulo", "ficha", "baixa"
using pagar::InjetaFalha;

struct ResultadoGravacao {
    enum class Fim {
        Gravado,
        Repetido,            // the number is in Cheque for the account already
        LancamentoDiferente, // a "001" entry of the number holds another amount
        Recusado,            // the ledger refused (account not found, history): `mensagem`
        TituloMudou,         // a chosen title is gone or no longer open: `mensagem`
        Falhou,              // the database refused a step (`frase`, `status`)
    };
    Fim fim = Fim::Gravado;
    DbStatus status;
    QString frase;    // a settlement step's sentence; empty for the cheque and its entry
    QString mensagem; // the refusal's text (style 16)
    // What the bank side did: a new entry, an unreconciled entry taken over, a
    // reconciled entry left as it was; none in payables mode.
    enum class Banco { Nada, Lancado, Assumido, Mantido };
    Banco banco = Banco::Nada;
    QStringList pagos; // the titles settled
    bool jaGravada = false; // Gravado without saving: an earlier save not known then was stored
    bool gravado() const { return fim == Fim::Gravado; }
    bool falhou() const { return fim == Fim::Falhou; }
};
extern const char *const TextoRepetido;
extern const char *const TextoLancamentoDiferente;

// Saves the cheque in one transaction: the row (refused when its number is stored
// for the account), then, outside payables mode, its "001" entry through the bank
// ledger with the account's debit (an entry already there under the number and of
// the same amount is taken over when unreconciled and left when reconciled), then,
// when `baixaContas`, this workstation's chosen titles settled in full by it. Any
// failure or refusal leaves nothing written. `c.banco` is stored padded and
// `c.tipogrupo` filled from the account plan when empty.
ResultadoGravacao gravaCheque(AppContext &ctx, Cheque &c, Modo modo, bool baixaContas,
                              const InjetaFalha &falha = {});
// The same with the messages: a refusal's (style 16), a failed step's question
// after the rollback (the cheque and its entry: style 20; a settlement step: the
// retry question of the payables, style 52), Yes trying it all again, at most
// `MaxTentativas` times in all. With `dono` (the form), a save of its whose commit
// was not known is settled first: stored, the user is told so and it is Gravado
// with jaGravada, saving nothing again, `c` the cheque as stored.
// `seguimento`: what follows the cheque once stored (its print), carried by the save
// when the workstation keeps it (RegistroDaGravacao::seguimento).
ResultadoGravacao gravaChequePerguntando(AppContext &ctx, Cheque &c, Modo modo, bool baixaContas,
                                         const InjetaFalha &falha = {}, QObject *dono = nullptr,
                                         const Seguimento *seguimento = nullptr);
constexpr int MaxTentativas = 5;
QString textoErroGravacao(const DbStatus &st);

// ---- the delete

struct ResultadoExclusao {
    enum class Fim {
        Excluido,
        NaoEncontrado, // no cheque under the boxes' account and number
        SemLancamento, // no "001" entry of the number on the account (beep)
        Conciliado,    // that entry is reconciled (beep)
        TituloPerdido, // a title it paid is gone and cannot be reopened: `mensagem`
        Recusado,      // the ledger refused: `mensagem`
        Falhou,
    };
    Fim fim = Fim::Excluido;
    DbStatus status;
    QString frase;
    QString mensagem;
    QStringList reabertos; // the titles whose payment by it was undone
    bool jaGravada = false; // Excluido without deleting: an earlier delete not known then was done
    bool excluido() const { return fim == Fim::Excluido; }
    bool falhou() const { return fim == Fim::Falhou; }
    bool bipa() const { return fim != Fim::Excluido && fim != Fim::Falhou; }
};
extern const char *const TextoNaoEncontrado;
extern const char *const TextoSemLancamento;
extern const char *const TextoConciliado;
extern const char *const PerguntaExclui;

// Deletes the cheque in one transaction: its "001" entry (exactly the one under the
// account and number; the account gets the entry's amount back), the cheque row,
// and every payment made with it (bank history "001", this account, this number as
// document) undone as the payables reverse a payment: the title takes the payment
// out of its totals, the received cheques spent on it are open again and its "021"
// card row goes. Refused, with nothing changed, when the entry is missing or
// reconciled or a title cannot be reopened.
ResultadoExclusao excluiCheque(AppContext &ctx, const ChaveCheque &k, const InjetaFalha &falha = {});
// The same with the messages: a refusal's (style 16), a failed step's retry question
// (style 52), at most `MaxTentativas` tries. With `dono` (the form), an earlier save
// or delete of its whose commit was not known is settled first: this delete found
// done, the user is told so and it is Excluido with jaGravada, nothing run again;
// still not known, it fails with nothing run. `nome` names the cheque to the clerk
// (its number, payee and amount; the number alone when empty).
ResultadoExclusao excluiChequePerguntando(AppContext &ctx, const ChaveCheque &k, const InjetaFalha &falha = {},
                                          QObject *dono = nullptr, const QString &nome = QString());

// ---- this workstation's chosen titles

enum class Escolha {
    Escolhido,
    NaoCadastrado, // no title of that number
    JaBaixado,     // the title is not open
    JaEscolhido,   // it stands in this workstation's choice already
};
// Adds the open title of that number ("7" is "00007") to this workstation's choice.
DbResult<Escolha> escolheTitulo(AppContext &ctx, const QString &controle);
// Takes the title out of this workstation's choice; true when it stood there.
DbResult<bool> retiraTitulo(AppContext &ctx, const QString &controle);
// Empties this workstation's choice (and no other's).
DbStatus limpaSelecao(AppContext &ctx);
// The titles of this workstation's choice, in number order.
DbResult<QStringList> selecionados(AppContext &ctx);

// The list of the chosen titles: one line per title still stored, their total (the
// balances as the lines show them) and the titles themselves, in number order.
struct Lista {
    QStringList linhas;
    Money total;
    QList<Row> titulos;
    int escolhidos = 0; // rows of this workstation's choice, found or not
};
DbResult<Lista> listaDados(AppContext &ctx);
// "00007 - PESOS & CIA<blanks> -       750,00": 63 characters.
QString linhaTitulo(const Row &titulo);
// The title number of a list line (its first 5 characters).
QString tituloDaLinha(const QString &linha);
// What the chosen titles leave the user to type: one title fixes the budget account
// (its amount may be typed over), several fix the amount (the account is the
// user's); none leaves both.
struct CaixasLivres {
    bool valor = true;
    bool grupo = true;
};
CaixasLivres caixasLivres(int titulos);
// The payee of a title: the corporate name of the supplier whose trade name it
// carries; "" when there is none.
DbResult<QString> buscaNominal(Database &db, const QString &descfornecedor);

// ---- the issued-cheque lookup

// One account's cheques in the order of Cheque6, each line "number (10), 5 blanks,
// issue date, 5 blanks, due date, 5 blanks, amount (10, right)", then an empty line
// and the total line.
DbResult<QStringList> linhasCheques(Database &db, const QString &banco, const QString &agencia, const QString &conta);
QString linhaCheque(const Row &r);
QString linhaTotal(Money total);
// The number a line hands back (its first 10 characters, trimmed).
QString chequeDaLinha(const QString &linha);

} // namespace kelmo::emissao
