#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <QStringList>
#include <optional>

namespace kelmo::fornecedores {

// The empty values of the register's masked boxes, stored as they are when nothing
// was typed.
inline const QString CepVazio = QStringLiteral("0__.___-___");
inline const QString TelefoneVazio = QStringLiteral("(__)____-____");
inline const QString FaxVazio = QStringLiteral("(__)____-____"); // with its area code, as a phone
inline const QString CnpjVazio = QStringLiteral("__.___.___/____-__");
inline const QString CpfVazio = QStringLiteral("___.___.___-__");
// A CEP of a city or district that stands for none: never written into the box.
inline const QString CepSemValor = QStringLiteral("___.___-___");

// ---- codes

// Supplier codes: five digits, the last code in the order of fornecedor1 plus 1 (1
// for an empty table); a code freed below the highest is not used again, the
// highest one deleted is. A save whose code another workstation took meanwhile
// moves on to the next free code, three tries in all. Past 99999 no code is left
// and a new supplier is refused ("Todos os códigos de 00001 a 99999 já foram
// usados.").
const GeradorCodigo &codigos();
// The next code as a number (BuscaCodigo); a failed read comes back as the failure.
DbResult<qint64> buscaCodigo(AppContext &ctx);
// The same as the code box shows it ("00042"); empty when the codes are used up.
DbResult<QString> proximoCodigo(AppContext &ctx);

// ---- the tax identity

// What the option buttons choose: a company's CNPJ or a person's CPF.
enum class Documento { Cnpj, Cpf };
struct TipoDocumento {
    const char *mascara;  // "##.###.###/####-##"
    QString vazio;        // the text of the empty box
    int largura;          // width of the box in twips
    QString pergunta;     // asked when its check digits are wrong
    QString duplicado;    // shown when another supplier has it
    QString indice, campo; // where a duplicate is sought
};
const TipoDocumento &tipo(Documento d);
// The digits of a document as its mask places them (the dots, slash and dash left
// out, an untyped place kept as "_"), joined in order: what the check-digit test
// reads.
QString digitosDocumento(const QString &texto, Documento d);
// Whether the document box left holds a document whose check digits are right.
bool documentoValido(const QString &texto, Documento d);

// ---- the record

// A supplier as the register's boxes hold it: texts exactly as typed, masked values
// with their literals and prompts. The document goes to `cgc` with the CNPJ
// option and to `cpf` with the CPF option; the other column is not written.
struct Fornecedor {
    QString codigo, fornecedor, fantasia, endereco, bairro, cidade, uf;
    QString cep = CepVazio;
    Documento documento = Documento::Cnpj;
    QString numeroDocumento = CnpjVazio;
    QString inscricao;
    QString telefone = TelefoneVazio, fax = FaxVazio;
    QString contato, email;
    QString telefoneT1 = TelefoneVazio, telefonet2 = TelefoneVazio, telefonet3 = TelefoneVazio;

    // Every column written by a save or an alteration, in the order of the table.
    Row linha() const;
};

DbResult<std::optional<Row>> buscaPorCodigo(AppContext &ctx, const QString &codigo);
// The supplier of that corporate name, without regard to letter case and accents.
DbResult<std::optional<Row>> buscaPorNome(AppContext &ctx, const QString &nome);
// The supplier whose CNPJ (cgc) or CPF (cpf) text is exactly that one.
DbResult<std::optional<Row>> buscaPorDocumento(AppContext &ctx, const QString &texto, Documento d);

// Stores a new supplier under the next free code (whatever `f.codigo` holds),
// which comes back in `codigo`. Recusado when its corporate name is registered
// already (read inside the save's transaction); a name or code stored meanwhile by
// another workstation is refused by the unique indexes: the code moves on to the
// next free one, a name ends as a failure (3022).
Resultado gravaFornecedor(AppContext &ctx, const Fornecedor &f, QString &codigo);
// Writes every column over the supplier chosen by the alteration: the one of the
// corporate name when it is registered under the same code (Recusado under
// another code), else the one of the code (NaoEncontrado when there is none).
// The record is locked for the write; a lock that cannot be taken, a record gone
// meanwhile or a refused write end as the failure, with nothing written.
Resultado alteraFornecedor(AppContext &ctx, const Fornecedor &f);
// Deletes the supplier of that code; NaoEncontrado when there is none. Payables
// and every other record that holds the code are left as they are.
Resultado excluiFornecedor(AppContext &ctx, const QString &codigo);

// ---- showing a stored supplier

// The ways a supplier comes onto the screen, which copy it slightly differently.
enum class Caminho {
    EnterCodigo,   // Enter in the code box
    SaiCodigo,     // leaving the code box
    EnterNome,     // Enter on a corporate name: the code box takes the code, the name stays as typed
    PesquisaNome,  // the lookup from Enter in the empty name box: cpf, inscricao, telefone only when not empty
    BotaoPesquisa, // the lookup button: cpf only when not empty
    Duplicado,     // a document found registered: the code first, then all but the document
};

// One write of the copy: a box (by object name) and its text. "OptCnpj" and
// "OptCpf" choose the option (their text is empty); "LblEstado" is a caption.
struct Escrita {
    QString controle, texto;
    bool operator==(const Escrita &) const = default;
};
// The writes of the copy of a stored supplier onto the screen, in the order the
// screen takes them. A Null column is not written, and the empty ones a path skips
// are not either, so the box keeps what it held. The document: the CPF option and
// the cpf when optcnpj is No, the CNPJ option and the cgc when Yes, nothing when
// it is Null.
QList<Escrita> copiaParaTela(const Row &r, Caminho c);

// ---- the supplier lookup

// A lookup line, 91 characters: the first name in 40, " | ", the other name in 40,
// " | ", the code "00000". Trade name first unless `razaoPrimeiro`. A Null name is
// listed empty.
QString linhaFornecedor(const Row &r, bool razaoPrimeiro);
// The code of a line: 5 characters from character 87; "" for a shorter text.
QString codigoDaLinha(const QString &linha);
// Every supplier's line, as the list sorts them (alphabetically, without regard to
// letter case).
DbResult<QStringList> linhasFornecedores(AppContext &ctx, bool razaoPrimeiro);

} // namespace kelmo::fornecedores
