#pragma once
#include "core/TableGateway.h"
#include "data/Money.h"
#include <QDate>
#include <optional>

namespace kelmo::cheques {

// The empty texts of the cheque screen's masked boxes.
inline const QString DataVazia = QStringLiteral("__/__/____");
inline const QString CpfVazio = QStringLiteral("___.___.___-__");
inline const QString CnpjVazio = QStringLiteral("__.___.___/____-__");
// The cheque screens' refusal of a date (style 16, with a beep).
inline const QString TextoDataInvalida =
    QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>");

// A received cheque as the register's boxes hold it, ready to be stored.
struct Cheque {
    QString codigocliente, cliente, codigo, descbanco, agencia, descagencia, conta, cheque, correntista;
    bool cgc = false, cpf = true;
    QString cgccpf;
    QDate processamento;
    Money valor;
    QDate vencimento;
    QString observacao;

    // The stored row: every field the register writes, state "N" (open).
    Row linha() const;
};

// The texts of the boxes that the save and the alteration check, as shown.
struct Entrada {
    QString cliente, banco, agencia, conta, cheque, cnpj, emitente, valor, vencimento, processamento;
};

// The first required box left empty, in the order of the checks: its object name
// and the message. The comparisons are exact: blanks are not empty, a partly typed
// number or date passes.
struct Falta {
    QString caixa, mensagem;
};
std::optional<Falta> primeiraFalta(const Entrada &e);

// The cheque the boxes describe: the dates read from "dd/mm/yyyy", the amount from
// its regional text (1.234,50). A text that does not convert is the failure of
// setting that field.
DbResult<Cheque> monta(const Entrada &e, const Cheque &resto);

// ---- lookups

// The number a cheque is stored under: the typed one without blanks at its ends, as
// the received-cheque lookup hands it back.
QString numeroCheque(const QString &digitado);
// The cheque of a key (cheque3): bank, agency, account and number as given; when
// there is none, the number without blanks at its ends.
DbResult<std::optional<Row>> buscaCheque(AppContext &ctx, const QString &banco, const QString &agencia,
                                         const QString &conta, const QString &cheque);
// The first cheque of an account in cheque2 order (the earliest registered).
DbResult<std::optional<Row>> primeiroDaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                             const QString &conta);
// Every cheque of an account, by number (the received-cheque lookup).
DbResult<QList<Row>> chequesDaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                    const QString &conta);
// A line of the received-cheque lookup: the number in 8 characters, the due date,
// the amount right-aligned in 13 and the state, two blanks apart.
QString linhaCheque(const Row &r);
// The number of a line: its first 8 characters without blanks.
QString chequeDaLinha(const QString &linha);

// ---- writes

// Stores a new open cheque. A key already stored (read again inside the write's
// transaction) fails with 3022, as a key stored meanwhile by another workstation
// does through the unique index.
Resultado grava(AppContext &ctx, const Cheque &c);
// Rewrites every field of the cheque whose hidden key is `regId` (the one the last
// lookup found) under its lock, all or none. NaoEncontrado: deleted meanwhile;
// Recusado: no longer open (settled meanwhile); a key another cheque holds fails
// with 3022.
Resultado altera(AppContext &ctx, qint64 regId, const Cheque &c);
// Deletes that cheque while it is still open; NaoEncontrado and Recusado as above.
Resultado exclui(AppContext &ctx, qint64 regId);

// ---- entry

// The first customer name (Clientes) that begins with the typed text, ignoring case
// and accents; the text is bound, its wildcards taken as plain characters. A read
// that fails gives nothing, as no name does.
std::optional<QString> completaCliente(AppContext &ctx, const QString &digitado);

// The due-date test of the register: a year not typed with four digits is completed
// with the first two digits of the current year followed by its first two typed
// positions; the text passes when it reads as a date (day, month and year in the
// "dd/mm/yyyy" positions, impossible dates refused) and is then rewritten so.
bool testaVencimento(QString &texto, const QDate &hoje);
// Whether a text reads as a date "dd/mm/yyyy".
bool leData(const QString &texto, QDate *data = nullptr);

// The digits of a CPF ("###.###.###-##") and of a CNPJ ("##.###.###/####-##") box,
// by position, prompts included where nothing was typed.
QString digitosCpf(const QString &caixa);
QString digitosCnpj(const QString &caixa);
// Eleven equal digits.
bool digitosIguais(const QString &digitos);

// The amount box's text after Enter or on leaving: "##,###,##0.00" ("" for no amount).
QString formataValor(const QString &texto);
// The message the CNPJ gets when its check digits fail.
inline const QString PerguntaCnpj =
    QStringLiteral("( Cnpj Informado não está Correto ) Você deseja gravar mesmo assim?");

} // namespace kelmo::cheques
