#pragma once
#include "core/TableGateway.h"
#include <QList>
#include <QString>

namespace kelmo::contas {

// The two account registers share their rules. The register of the menus keeps the
// limits and takes only the opening reconciled balance; the second register keeps
// no limits, takes the opening book balance as well and shows the credit and debit
// totals. It makes no rights check and its warnings begin "ATENÇÃO!!!".
enum class Variante { Principal, Segunda };

// An account as the register's boxes and labels hold it (amounts as display text,
// "1.500,00").
struct Conta {
    QString codigo, descbanco, agencia, descagencia, conta, correntista;
    QString limitec, limitet;              // the register of the menus
    QString saldoinicial;                  // the second register
    QString saldocinicial;
    QString totalcredito, totaldebito;     // the second register: the labels ("0,00" for a new account)
    bool balancofinal = false;
};

// The amount text a register shows: "##,###,##0.00" ("" for no value).
QString formataValor(const Value &v);
// The amount a text holds, for the table: Null when the text holds none.
Value valorDe(const QString &texto);
// What Enter leaves in an amount box: "0,00" when empty, else the amount formatted.
QString valorAoEnter(const QString &texto);
// Whether a balance is shown in red (below zero) rather than dark blue.
bool saldoNegativo(const Value &v);

// What a new account stores, column by column.
Row linhaNova(const Conta &c, Variante v);
// What an alteration writes over the stored account: the balances moved by the
// postings (current balances, totals) are never written back.
Row linhaAlterada(const Conta &c, Variante v);

// A box the save (or the alteration) requires, with its message.
struct Exigido {
    QString caixa, mensagem;
};
QList<Exigido> exigidosGrava(Variante v);
QList<Exigido> exigidosAltera(Variante v);

// The texts of the register that differ between the variants.
struct Textos {
    QString jaCadastrada, codigoDeOutra, movimentacao, bancoNaoCadastrado, agenciaNaoCadastrada, erroGravacao;
};
const Textos &textos(Variante v);
inline const QString AlteraIlegal =
    QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo do banco ou da agência e tentar fazer "
                   "modificações ou exclusão no mesmo registro.");
inline const QString ExcluiSemChave = QStringLiteral(
    "OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer modificações ou exclusão no mesmo registro.");
inline const QString ExcluiNaoAchou =
    QStringLiteral("OPERAÇÃO ILEGAL. Você não pode modificar o codigo do banco ou da agência e tentar fazer "
                   "modificações ou exclusão no mesmo registro.");

// The account of bank, agency and number as given (index ContaCorrente3); when there
// is none, the number without blanks at its ends.
DbResult<std::optional<Row>> buscaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                        const QString &conta);
// Whether the account has any entry: the bank as given, the agency and the number
// compared without the blanks at both ends, on both sides.
DbResult<bool> temLancamentos(AppContext &ctx, const QString &banco, const QString &agencia, const QString &conta);

// The number a new account is stored under: the typed one without blanks at its ends.
QString numeroConta(const QString &digitado);
// Stores a new account, its number without blanks at its ends (as the account
// lookups' callers seek it): Recusado when bank, agency and number are stored already
// (read again inside the write's transaction). An account stored meanwhile by
// another workstation is refused by the unique key and comes back as a failure.
Resultado gravaConta(AppContext &ctx, const Conta &c, Variante v);

// The alteration of a stored account, with what it met.
struct Alteracao {
    Resultado resultado;
    // Recusado: the stored bank (or, tested second, agency) differs from the boxes'
    // text; `agenciaDiferente` tells which, `agenciaGravada` holds the stored agency.
    bool agenciaDiferente = false;
    QString agenciaGravada;
};
// Writes the register's columns over the stored account, under the row's lock. The
// stored bank and agency are compared with the boxes' text exactly, letter case
// counting (the second register compares the agency without the blanks at both
// ends); NaoEncontrado when the account is not stored.
Alteracao alteraConta(AppContext &ctx, const Conta &c, Variante v);

// Deletes the account: NaoEncontrado when it is not stored, Recusado when it has
// entries (both read again inside the delete's transaction).
Resultado excluiConta(AppContext &ctx, const QString &banco, const QString &agencia, const QString &conta);

// ---- the account lookups

// The accounts of one agency: stored bank formatted "000" equal to `banco`, stored
// agency `agencia` as given (blanks count), letter case aside, in ContaCorrente2 order.
DbResult<QList<Row>> contasDaAgencia(AppContext &ctx, const QString &banco, const QString &agencia);
// The holder in 40 characters, " - ", the account number.
QString linhaConta(const Row &r);
// 15 characters from character 44.
QString contaDaLinha(const QString &linha);

// Every account of the final balance, in ContaCorrente2 order.
DbResult<QList<Row>> contasDoBalanco(AppContext &ctx);
// Bank "000", blank, agency in 10, blank, account in 15, " - ", holder in 40.
QString linhaContaCorrente(const Row &r);
struct ChaveConta {
    QString banco, agencia, conta;
};
// Characters 1-3, 5-14 and 16-30, blanks included.
ChaveConta chaveDaLinha(const QString &linha);

} // namespace kelmo::contas
