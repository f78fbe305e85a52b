#pragma once
// The rules of the bank-account entry screen and of its two entry lookups that
// need no screen: the lookups' rows and lines, the boxes' own texts (date, value,
// balances), the checks of a save and an alteration, and the entry the screen's
// boxes describe, as the bank ledger takes it.
#include "core/AppState.h"
#include "core/FonteLinhas.h"
#include "core/Formatacao.h"
#include "data/Database.h"
#include "data/Money.h"
#include "finance/ledger/BankLedger.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelmo::lancamentos {

// ---------------------------------------------------------------- entry lookups

// The three selections of both entry lookups.
enum class Opcao { NaoConciliados, Geral, Conciliados };

// The entries of one account and one history (PesquisaDocumento), in the order of
// Lancamento1. Under NaoConciliados the stored bank, agency and account count
// without their blanks at the end (no writer stores one that begins with a blank); under the other two they are compared as
// stored. The history is compared as stored, and so is the reconciliation flag ("N"
// or "S"); every comparison is exact, letter case included. Each value is bound.
DbResult<QList<Row>> documentosDaConta(Database &db, const QString &banco, const QString &agencia,
                                       const QString &conta, const QString &historico, Opcao opcao);
// The entries of one account under every history (PesquisaDocumentoG), in the
// order of their processing date. The account is matched by the database as it
// compares text (letter case aside) and so is "S" under Conciliados; under
// NaoConciliados only a flag that is exactly "N" is kept. Each value is bound, so an
// apostrophe in a preset is only a character.
DbResult<QList<Row>> documentosDaContaG(Database &db, const QString &banco, const QString &agencia,
                                        const QString &conta, Opcao opcao);

// The lines of the same entries read in batches, in the same order: the lookups
// show the first of them while the rest are read.
std::unique_ptr<FonteLinhas> linhasDaConta(Database &db, const QString &banco, const QString &agencia,
                                           const QString &conta, const QString &historico, Opcao opcao);
std::unique_ptr<FonteLinhas> linhasDaContaG(Database &db, const QString &banco, const QString &agencia,
                                            const QString &conta, Opcao opcao);

// The line of an entry in both lookups: document right-aligned in 10 characters,
// processing date, due date, flag, amount "##,###,##0.00" right-aligned in 13
// characters (a longer text cut to its first 13), and "CC" for an entry without
// origin or "CP"; the lookup across histories puts the history code and its
// description in 20 characters in front (`comHistorico`).
QString linhaDocumento(const Row &entrada, bool comHistorico);
// What the rows whose line begins with `texto` hold, for a seek in the database;
// none when the text tells nothing of them. `codigosDeTresDigitos`: every entry read
// has a history code of three digits.
std::optional<FiltroDeBusca> filtroDaLinha(const Database &db, const QString &texto, bool comHistorico,
                                           bool codigosDeTresDigitos = false);
// What a chosen line hands back: the document as the line shows it (leading
// blanks kept) and, for the lookup across histories, the history code.
QString documentoDaLinha(const QString &linha, bool comHistorico);
QString historicoDaLinha(const QString &linha);

// ---------------------------------------------------------------- boxes

inline const QString DataVazia = QStringLiteral("__/__/____");
// The screen's refusal of a date (style 16, with a beep).
inline const QString TextoDataInvalida =
    QStringLiteral("Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>");

// "##,###,##0.00": 1.234,50, -500,00.
QString formataValor(Money v);
// Whether the value box may hold the text: empty, or digits with "." between them
// and one "," for the decimals (a letter, a sign or a leading comma may not).
bool valorAceito(const QString &texto);
// The amount the value box's text holds (0 when it holds none).
Money valorDe(const QString &texto);
// What Enter or leaving makes of the value box's text: "##,###,##0.00".
QString valorFormatado(const QString &texto);

// The date the date box's text holds, written "dd/mm/yyyy" in full; nullopt for a
// text partly typed or an impossible date (31/02/2004).
std::optional<QDate> dataDe(const QString &texto);

// Enter in the date box, once the box is not the empty mask: a year typed with two
// digits takes the century of `hoje` in front and the box stays (Fica); a valid date
// with four digits moves on (Segue); any other text is refused (Invalida).
struct EnterNaData {
    enum class Acao { Fica, Segue, Invalida };
    Acao acao = Acao::Invalida;
    QString texto; // the box's text afterwards
};
EnterNaData enterNaData(const QString &texto, const QDate &hoje);

// The document number a counter value makes on `dia` (DocumentNumbers' rule).
QString documentoGerado(const QDate &dia, qint64 valor);

// ---------------------------------------------------------------- the entry

// The screen's boxes and labels as they stand.
struct Tela {
    QString banco, descbanco, agencia, descagencia, conta, descconta;
    QString historico, deschistorico, documento;
    QString data, processamento, valor;
    QString empresa, descempresa, grupo, descgrupo, tipogrupo;
    QString observacao, conciliado, dataConciliado;

    // The document number without blanks at its ends, as the entry lookups' callers
    // seek it: an entry is stored, sought and altered under it.
    EntryKey chave() const { return {banco, agencia, conta, historico, semEspacos(documento)}; }
};

// The first box a save or an alteration finds missing, with its message.
struct Falta {
    QString caixa, mensagem;
};
std::optional<Falta> primeiraFalta(const Tela &t);

// The entry the boxes describe, for the ledger; nullopt when the date box does not
// hold a date the database can take (the date is never stored empty).
std::optional<LedgerEntry> entradaDaTela(const Tela &t);

// The text of the question after a write that failed, with the error's description.
QString perguntaErroGravacao(const QString &descricao);
// Its first line.
inline constexpr const char *TextoErroGravacao = "Atenção!!! Ocorreu um erro na gravação deste registro.";
// The description of the error a date box's text that is no date gives at the write.
QString erroData(const QString &texto);

} // namespace kelmo::lancamentos
