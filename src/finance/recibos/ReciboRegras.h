#pragma once
#include "core/FonteLinhas.h"
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include "data/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelmo {
struct AppContext;
}

// The receipts register apart from any widget: numbering, storing, the receipt
// lookup's lines, the date, amount and document rules of the entry boxes, and the
// payer's and receiver's names (completion and autofill).
namespace kelmo::recibos {

// ---- numbering
//
// A receipt's number is a whole number written with five digits ("00042"). The
// next number is the last one in the order of recibo1, read as a number, plus one,
// and 1 for an empty table. A number freed below the highest is not handed out
// again, but may be typed and used. Past 99999 no new number is handed out.

constexpr int LarguraNumero = 5;
constexpr qint64 MaiorNumero = 99999;

const GeradorCodigo &geradorRecibo();
QString formataNumero(qint64 numero);
inline bool cabe(qint64 numero) { return numero >= 1 && numero <= MaiorNumero; }
// The next number, whether or not it fits five digits; a failed read comes back as
// the failure, never as a number.
DbResult<qint64> proximoRecibo(Database &db);
// The refusal of a new receipt when the numbers are used up: "Todos os códigos de
// 00001 a 99999 já foram usados."
DbStatus numerosEsgotados();

// ---- the receipt

struct Recibo {
    QString codigo; // "00000"
    QString nome, endereco;
    std::optional<Money> valor;
    QString extenso;
    QString proveniente;
    QDate data;
    QString nome2, endereco2;
    bool optcpf = true, optcnpj = false;
    QString cpfcnpj; // as the masked box shows it
};

// The row as it is stored (every field, the number included).
Row linhaDe(const Recibo &r);
Recibo reciboDe(const Row &r);

// The stored receipt of a number ("12" and "00012" alike).
DbResult<std::optional<Row>> buscaRecibo(Database &db, const QString &codigo);

// Stores a receipt under the number it carries, in one transaction (a savepoint of
// the caller's): the number is sought again and, when another workstation has
// stored it meanwhile, nothing is written and the save fails with the duplicate-key
// error (3022); otherwise the row is inserted. Refused when the number is not one
// of 00001 to 99999 (or 00000, which the number box lets through).
Resultado gravaRecibo(Database &db, const Recibo &r);

// The receipt of a payment (NovoCodigoRecibo): the next number is taken and the row
// inserted in one write; a number taken meanwhile by another workstation moves the
// receipt on to the next one (at most `tentativas` tries in all). Past 99999 it is
// refused with numerosEsgotados(). `r.codigo` receives the number of the last try:
// the one stored when it ends Feito.
Resultado gravaNovoRecibo(Database &db, Recibo &r, int tentativas = 3);

// Rewrites every field but the number of the stored row `regId` in one update
// under the row's lock, or nothing: 3167 when the row was deleted meanwhile, 3260
// when another workstation holds it.
DbStatus alteraRecibo(AppContext &ctx, qint64 regId, const Recibo &r);

// Deletes the receipt of a number: NaoEncontrado when there is none.
Resultado excluiRecibo(Database &db, const QString &codigo);

// ---- the receipt lookup

// The five lines of one receipt: number, value and date; payer; receiver; what it
// refers to; a rule of 101 hyphens.
QStringList linhasRecibo(const Row &r);
// Every receipt's lines, in the order of recibo4.
DbResult<QStringList> linhasPesquisaRecibo(Database &db);
// The same lines read a batch of receipts at a time, for the lookup's list.
std::unique_ptr<FonteLinhas> fontePesquisaRecibo(Database &db);
// The number a line hands back: its first five characters.
QString codigoDaLinha(const QString &linha);

// ---- entry boxes

extern const char *const DataVazia; // "__/__/____"
extern const char *const TextoDataInvalida;

// Leaving the date box: the empty box takes today; a year of fewer than four digits
// takes the first two digits of the current year before its first two characters;
// the result is a date "dd/mm/yyyy" or refused (`aceita` false).
struct ChecagemData {
    bool aceita = true;
    QString texto;
};
ChecagemData checaData(const QString &texto, const QDate &hoje);

// The amount as its box shows it once confirmed or left ("1.234,50"); "" for a text
// that is no number.
QString formataValor(const QString &texto);
// The words label: the amount in words with the currency words, in upper case;
// empty unless the amount is above 0 and at most 9.999.999,99.
QString extensoDoValor(const QString &texto);

// Whether the document box may be left without the question: its empty mask, or a
// number with correct check digits.
bool documentoAceito(const QString &texto, bool cnpj);
QString perguntaDocumento(bool cnpj);

// What the number box does with a number confirmed with Enter or left.
enum class Estado { Ocioso, Novo, Existente };

// ---- names

// The first name in name order among the payers and receivers of earlier receipts,
// the members and the suppliers' trade names (the names of NomesRecibo) that begins
// with the typed text, without regard to case and accents; every character typed is
// taken as itself. Index seeks on the four names' search keys. `falha`, when given,
// takes the failure of the read.
std::optional<QString> completaNome(Database &db, const QString &digitado, DbStatus *falha = nullptr);
// The statement it runs on this engine: the folded key of the typed text bound.
const QString &sqlCompletaNome(const Database &db);
// Every name of NomesRecibo, in name order (the name lookup).
DbResult<QStringList> nomesRecibo(Database &db);

// Where the autofill found a name.
enum class Fonte { Pagadores, Recebedores, Alunos, Fornecedores };

// What the autofill puts on the screen. The options are set in the order of the
// source (`cpfPrimeiro`): choosing one clears the other, clearing one leaves the
// other as it was. The document box takes `cpf` or `cnpj` (through the mask) by the
// option chosen at the end.
struct Preenchimento {
    Fonte fonte = Fonte::Pagadores;
    std::optional<QString> nome; // the name as the member register holds it
    QString endereco;
    bool opcoes = false; // the options and the document box are filled
    bool cpfPrimeiro = true;
    bool cpf = false, cnpj = false;
    QString documentoCpf, documentoCnpj;
};

// Payer: earlier payers, earlier receivers, members, suppliers, in that order.
DbResult<std::optional<Preenchimento>> preenchePagador(Database &db, const QString &nome);
// Receiver: earlier receivers, earlier payers, members, suppliers, in that order.
DbResult<std::optional<Preenchimento>> preencheRecebedor(Database &db, const QString &nome);

// The two options after an autofill set them, from their state before.
void aplicaOpcoes(const Preenchimento &p, bool &optcpf, bool &optcnpj);

// ---- printing

constexpr const char *TituloRecibo = "Recibo";
constexpr const char *ArquivoComLogo = "Recibo.rpt";
constexpr const char *ArquivoSemLogo = "Recibo2.rpt";

} // namespace kelmo::recibos
