#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include "data/Money.h"
#include <QColor>
#include <QDate>
#include <optional>

// The member register's record: the table's row as typed values, the status and
// block states, the required-field and date checks, the next free code, the save
// with the member's photo, and the lines of the member lookup. No widget: the
// register form FrmAluno and the tests call these.
namespace kelmo::alunos {

// ---------------------------------------------------------------- status

// The status of a member (Situacao) and the kind of its block (Bloqueio).
struct Situacao {
    QString situacao = QStringLiteral("N"); // "N" normal, "B" blocked
    QString bloqueio;                       // "A" automatic, "M" manual, "" none
    bool operator==(const Situacao &) const = default;
};

enum class Estado {
    Normal,             // "N" (any status but "B")
    BloqueioManual,     // "B" / "M"
    BloqueioAutomatico, // "B" / "A"
    Bloqueado,          // "B" with another block kind ("" among them)
};
Estado estado(const Situacao &s);

// What the status label and the block button show for a status.
struct ExibicaoSituacao {
    // The caption of the status label; nullopt leaves the caption as it was (a
    // blocked member whose block kind is neither "A" nor "M").
    std::optional<QString> legenda;
    int corQB = 9;   // the back colour as a 16-colour palette number: 9 light blue, 12 light red
    QColor cor;      // the same colour
    QString botao;   // caption of the block button
};
// MostraSituacao: "Normal" on light blue and "&Bloquear"; "Bloqueio Manual" or
// "Bloqueio Automático" on light red and "Des&bloquear".
ExibicaoSituacao MostraSituacao(const Situacao &s);

// The block button on the status of the member on screen: Normal becomes a manual
// block, a manual block (or a block of no kind) becomes Normal; an automatic block
// is refused, the status left as it was, and the refusal's text (style 64) comes
// back. The change reaches the table with the next save or alteration.
std::optional<QString> alternaBloqueio(Situacao &s);
QString textoBloqueioAutomatico();

// ---------------------------------------------------------------- the record

// A member as the register stores it: the columns the register writes, as typed
// values. Masked texts (CPF, postcode, phones) are kept exactly as their boxes show
// them, prompts included.
struct Aluno {
    QString codigo; // six digits, "000000"
    QString nome, cpf, endereco, cidade, uf, bairro, cep, telefone, celular, email;
    std::optional<QDate> dataCadastro, dataNasc;
    QString horario;       // "000000" or ""
    QString categoria;     // "000" or ""
    QString classificacao; // "000" or ""
    QString foto;          // file name in the photo folder ("000123.jpg"); "" no photo
    std::optional<Money> valor;
    std::optional<int> diaVencimento;
    QString restricoes, observacoes;
    QString pai, mae;      // the parents dialog's Pai and Mae
    Situacao situacao;     // SituacaoAtual / BloqueioAtual
    bool imprimir = true;
    bool operator==(const Aluno &) const = default;
};

// The default city, its state and the default postcode of a new member: Config.ini
// [Alunos] Cidade, Estado and Cep (empty, and "0__.___-___", when not set). A city or
// state longer than the member's field holds is refused with a message and left empty.
struct EnderecoPadrao {
    QString cidade, uf, cep;
};
EnderecoPadrao enderecoPadrao(AppContext &ctx);

// The new-member defaults LimpaCampos puts on the screen: the empty masks, the
// default city, state and postcode, "imprimir" ticked, status Normal, no parents,
// notes, restrictions or photo.
Aluno LimpaCampos(AppContext &ctx);

// The row PreencheRegistro writes: the 26 columns the register stores, dates and
// amounts as Null when not given.
Row PreencheRegistro(const Aluno &a);
// The member of a stored row (MostraDados): a Null shows as empty, "imprimir"
// Null as unticked.
Aluno doRegistro(const Row &r);

// ---------------------------------------------------------------- reading

// The tables the register opens when it loads (AbreTabela, through abreTabelas).
QStringList tabelasDoCadastro();

DbResult<std::optional<Aluno>> buscaAluno(AppContext &ctx, const QString &codigo); // Aluno1
DbResult<std::optional<Aluno>> buscaPorNome(AppContext &ctx, const QString &nome);  // Aluno2
DbResult<std::optional<Aluno>> buscaPorCpf(AppContext &ctx, const QString &cpf);    // Aluno3

// The names shown beside the timetable, category and classification codes ("" for
// a code that is empty or not registered).
struct Descricoes {
    QString horario, categoria, classificacao;
};
Descricoes descricoes(AppContext &ctx, const Aluno &a);

// ---------------------------------------------------------------- code

// The one code generator of the member register: MAX(Codigo) + 1 in six digits,
// three tries of a save whose code was taken meanwhile.
GeradorCodigo geradorCodigo();
// BuscaCodigo: the next free code as a number (1 for an empty table). A failed
// read comes back as the failure, never as a code.
DbResult<qint64> BuscaCodigo(AppContext &ctx);
// The same as the code box shows it ("000008"); empty when the codes are used up.
DbResult<QString> proximoCodigo(AppContext &ctx);
// The code box left with a code typed (`digitado`, already zero-filled) that is not
// stored: kept when it is not above the next free code, otherwise the next free code.
DbResult<QString> codigoLivre(AppContext &ctx, const QString &digitado);

// ---------------------------------------------------------------- checks

// The texts of the boxes the save checks, as the boxes show them.
struct CaixasChecadas {
    QString codigo, nome, dataCadastro, dataNasc;
};
// A refused save: the message, its style and beep, and the box that takes the focus.
struct Recusa {
    QString campo; // object name of the box
    QString texto;
    int estilo = 64;
    bool bip = true;
};
// ChecaCampos, in this order: the code, the name and the registration date left
// empty (style 64); then a date box holding anything but a whole date, a partial
// or impossible one (style 16, the date boxes' own message): it is refused, never
// stored as Null. nullopt: the save may go on.
std::optional<Recusa> ChecaCampos(const CaixasChecadas &c);

constexpr const char *DataVazia = "__/__/____";
// The date of a date box: nullopt for the empty mask; `valida` false for anything
// else that is not a whole, possible date.
struct DataDaCaixa {
    std::optional<QDate> data;
    bool valida = true;
};
DataDaCaixa dataDaCaixa(const QString &texto);

// ---------------------------------------------------------------- photo

// The name the photo of a member is stored under: the code followed by the
// extension of the chosen file's own name, dot included ("000123.jpg"); the bare
// code when the file name has no dot. A dot in a folder name does not count.
QString nomeFoto(const QString &codigo, const QString &arquivoEscolhido);
// The photo folder: DiretorioFotos, a relative folder taken from the program folder.
QString pastaFotos(AppContext &ctx);
// The full name of a photo file of the folder ("" for no name).
QString caminhoFoto(AppContext &ctx, const QString &nome);

// A photo that could not be copied into the folder: a number in the system's file
// error numbering (53 file not found, 75 no right to write, 76 folder not found,
// 57 any other failure) and the reason.
struct FalhaFoto {
    int numero = 0;
    QString descricao;
};
// The message (style 48) of a failed copy: "Você não direitos de gravação na pasta de
// fotos." for 75, otherwise "Ocorreu uma falha (n):" and the reason after two CR.
QString textoFalhaFoto(const FalhaFoto &f);

// ---------------------------------------------------------------- save

struct Gravacao {
    // Save (true) or alteration (false).
    bool novo = true;
    // The form that keeps a save of its whose commit was not known: settled first,
    // found stored it counts as saved, storing nothing again.
    QObject *dono = nullptr;
    // The picture the photo command chose, not yet copied ("" none). It is copied
    // into the photo folder under the code the row is stored under, after the row
    // is written; `foto` of the member then names it.
    QString fotoEscolhida;
    // The status the register showed for the member (MostraDados). An alteration
    // writes Situacao and Bloqueio only when the member's status differs from it.
    Situacao mostrada;
};

struct Gravado {
    Resultado resultado;            // of the row: Feito when stored
    std::optional<FalhaFoto> falhaFoto; // the row is stored, the photo was not copied
};

// One save, with no message: seeks the code; a new row when `novo` or when the code
// is not stored (a member deleted meanwhile is added again), otherwise the row of
// that code, locked and read again. A code taken meanwhile moves on to the next
// free code without a question. Row, photo copy and photo name are one transaction:
// a failure anywhere leaves the table and the photo folder as they were, except a
// commit whose outcome is not known, which leaves the copy in place (the row may be
// stored naming it). When stored: `a.codigo` holds the code stored under, `a.foto` the stored photo name
// (the previous one when the copy failed) and CodAluno the code; when the commit was
// not known, `a` holds the code and photo name the row would be stored with.
Gravado grava(AppContext &ctx, Aluno &a, const Gravacao &g);

// GravaDados: the save with the register's messages. A failure asks (style 52)
// "Atenção!!! Ocorreu um problema no salvamento deste registro.", the database's
// reason and "Deseja tentar novamente?"; Yes saves again, No gives up (false, the
// member as it was). A photo that could not be copied is reported (style 48) once
// the member is stored. True when stored, `a` and CodAluno as `grava` leaves them;
// an earlier save of `g.dono` found stored leaves them as that save stored them.
bool GravaDados(AppContext &ctx, Aluno &a, const Gravacao &g);

// ---------------------------------------------------------------- delete

// Whether the member has any fee row (Mensalidade), paid or open.
DbResult<bool> temMensalidades(AppContext &ctx, const QString &codigo);
// The refusal (style 16) of deleting a member that has fee rows.
QString textoExclusaoComMensalidades();
// Deletes the member's row, in one statement that also checks the fees: a fee
// row stored meanwhile by another workstation still stops it. Feito when deleted,
// Recusado when the member has fee rows, NaoEncontrado when it is not stored,
// Falhou with the database's reason. Only the member's row goes: its photo file,
// visits, programmes and tests stay.
Resultado excluiAluno(AppContext &ctx, const QString &codigo);

// ---------------------------------------------------------------- lookup

// A line of the member lookup, 49 characters: the name in 40 (cut or filled with
// blanks), " | ", the code formatted "000000" in 6.
QString linhaPesquisa(const QString &nome, const QString &codigo);
// The code of a line: its characters 44 to 49 (fewer, or none, for a short text).
QString chavePesquisa(const QString &linha);
// The members the lookup lists, by name.
DbResult<QList<Row>> membrosPorNome(AppContext &ctx);

} // namespace kelmo::alunos
