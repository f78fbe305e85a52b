#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include "data/Money.h"
#include <QDate>
#include <QString>
#include <optional>

// The monthly fees: the code of a new fee, the due-day rule, the month box of the
// generation screen, the generation and deletion of a month's fees, and the
// settlement and reversal of one fee with the fee of the following month. No
// widget: the screens FrmGeracaoMensal and FrmBaixaMensal and the tests call these.
namespace kelmo::mensalidades {

// ---------------------------------------------------------------- the table

// One fee as stored. A Null text reads as "".
struct Mensalidade {
    QString codigo, aluno; // "000000"
    QDate vencimento;
    Money valor;
    bool baixado = false;
    std::optional<QDate> pagamento;
    QString responsavel, usuario;
};
Mensalidade doRegistro(const Row &r);

// The fee of a code (Mensalidade1); nullopt when it is not stored.
DbResult<std::optional<Mensalidade>> buscaMensalidade(AppContext &ctx, const QString &codigo);

// The one code generator of the fees: the greatest code plus one in six digits
// (so the code of a deleted highest fee is given out again), 1 for an empty table
// or a greatest code that does not read as a number; a code another workstation
// took meanwhile moves on to the next free one, at most `tentativas` tries.
const GeradorCodigo &geradorCodigo();
// NovoCodigoMensalidade: the next code as a number. A failed read comes back as
// the failure, never as code 1.
DbResult<qint64> NovoCodigoMensalidade(AppContext &ctx);

// GravaMensalidade without its question: adds one unpaid fee (Pagamento Null,
// Responsavel and Usuario ""). `codigo` is the code to try first ("" for
// NovoCodigoMensalidade) and receives the code stored. The insert runs inside a
// savepoint of its own, so that a duplicate code is tried again with the next free
// code within the caller's transaction, and any failure leaves that transaction as
// it was before the fee.
Resultado gravaMensalidade(AppContext &ctx, const QString &aluno, const QDate &vencimento, Money valor,
                           QString &codigo);
// The same fee as one of a month's generation stores it (the generation builds the
// insert once for all its fees): inside the generation's transaction with no
// savepoint of its own, a code found stored passed over by the insert itself; a
// failure leaves the transaction to be rolled back whole.
Resultado gravaMensalidadeDaGeracao(AppContext &ctx, const QString &aluno, const QDate &vencimento, Money valor,
                                    QString &codigo);

// ---------------------------------------------------------------- due day

// Day `dia` of the month when the month has that day (1 to its length), else the
// month's last day (a day of 31 in April, 0 or a negative day).
QDate diaNoMes(int ano, int mes, qint64 dia);
// The due date of a generated fee of that month: an empty due day counts as 0, the
// month's last day.
QDate vencimentoDaGeracao(int ano, int mes, std::optional<qint64> diaVencimento);
// The due date of the fee of the month after `vencimento` (December goes on to
// January of the next year): an empty due day counts as 1.
QDate vencimentoDoProximo(const QDate &vencimento, std::optional<qint64> diaVencimento);

// ---------------------------------------------------------------- the month box

constexpr const char *MesVazio = "__/____";

// The month of a month box text ("mm/yyyy"), read as the 28th of that month;
// nullopt when "28/" and the text do not form a date.
std::optional<QDate> leMes(const QString &texto);
// "05/2024".
QString textoMes(const QDate &data);

// What leaving the month box makes of its text: a two-digit year widened ("05/24__"
// gives "05/2024"), a missing year taken from today ("05/____"), the text written
// again as "mm/yyyy"; or the refusal of a month that does not exist ("Mês
// inválido. ...") or of a year before 1900 or after 2100. The empty box stays.
struct SaidaMes {
    enum class Recusa { Nenhuma, Mes, Ano } recusa = Recusa::Nenhuma;
    QString texto;                  // the box's new text (the empty mask after a refusal)
    QString mensagem;               // the refusal's text (style 16, with a beep)
    std::optional<QDate> mes;       // the month accepted (its 28th)
};
SaidaMes saiMes(const QString &texto, const QDate &hoje);
constexpr const char *MesInvalido = "Mês inválido. Digite o mês no formato 'mm/aaaa'.";
constexpr const char *AnoInvalido = "Ano inválido. Digite um ano entre 1900 e 2100.";

// PageUp (+1) or PageDown (-1) on the month box: the month (or, with `ano`, the
// year) one forward or back; past 2100 the year becomes 1900 and before 1900 it
// becomes 2100, the month kept. nullopt for a text that is not a month.
std::optional<QString> passoMes(const QString &texto, int passo, bool ano);

// ---------------------------------------------------------------- generation

// ChecaAluno before a generation for one member chosen on the screen: the refusal
// (a warning, style 48) of a member not found, not in normal status or without a
// fee value; nullopt when the member may have the fee.
struct ChecagemAluno {
    std::optional<QString> recusa;
    DbStatus status; // a failed read
};
ChecagemAluno ChecaAluno(AppContext &ctx, const QString &codigo);

struct Geracao {
    int mes = 0, ano = 0;
    QString aluno = {};      // one member ("000000"); "" for every member
    bool bloqueados = false; // also members whose status is not normal
};

// Which step of an operation failed: it words the question that follows.
enum class Etapa { Nenhuma, Geracao, Gravacao, Exclusao, Baixa, Extorno, Proxima };

struct Gerado {
    Resultado resultado;
    Etapa etapa = Etapa::Nenhuma;
    int quantas = 0;         // fees added
    QStringList codigos;     // their codes, in the order added
};

// One try of GeraMensalidades, without a question: in one transaction, one fee of
// the month for every member with a fee value (in normal status unless
// `bloqueados`), or for the one member, due on the member's day. A failure rolls
// every fee of the try back.
Gerado geraMensalidades(AppContext &ctx, const Geracao &g);
// GeraMensalidades: the same; after a failure, once the try is rolled back, the
// question (52) "Atenção!!! Ocorreu um problema na gravação de uma mensalidade."
// (a fee that could not be added) or "... na geração das mensalidades." (any other
// step) with the database's description; Yes runs the whole generation again in a
// new transaction, No gives up. The blocking is the caller's, after a commit. With
// `dono` (the form), an operation of its whose commit was not known is settled
// first, named by its month (nomeDaGeracao): the same month stored, the user is told
// so and the outcome is Feito with jaGravada, generating nothing again; another
// month or operation, the user is told what became of it and this month is generated.
Gerado GeraMensalidades(AppContext &ctx, const Geracao &g, QObject *dono = nullptr);
// How a generation and a deletion of a month's fees are named to the user (the
// deletion told as one, TipoGravacao::Exclusao): "mensalidades de 04/2024", with
// " do aluno 000012" when one member was chosen.
QString nomeDaGeracao(const Geracao &g);

// The deletion of a month's unpaid fees, for every member or one.
struct Exclusao {
    int mes = 0, ano = 0;
    QString aluno = {}; // "" for every member
};
// One try, without a question: every unpaid fee due in the month, in one
// transaction and all or nothing: a row another workstation holds fails the whole
// deletion. The number of fees deleted.
DbResult<int> excluiMensalidades(AppContext &ctx, const Exclusao &e);
// ExcluiMensalidades: the same; after a failure, once it is rolled back, the
// question (52) "Atenção!!! Ocorreu um problema no extorno das mensalidades." with
// the database's description; Yes tries again in a new transaction. Feito when the
// deletion was committed. With `dono` (the form), a deletion of its whose commit was
// not known is settled first as GeraMensalidades settles one: the same deletion
// made, the user is told so and the outcome is Feito with jaGravada, deleting
// nothing again.
Resultado ExcluiMensalidades(AppContext &ctx, const Exclusao &e, QObject *dono = nullptr);
QString nomeDaExclusao(const Exclusao &e);

// ---------------------------------------------------------------- settlement

enum class Modo { NaoEncontrada, Baixa, Extorno };

// What the settlement dialog shows for a fee (MostraMensalidade).
struct Exibicao {
    Modo modo = Modo::NaoEncontrada;
    Mensalidade mensalidade;
    QString data = QStringLiteral("__/__/____"); // reversal: the stored payment date
    QString responsavel, nome;                    // reversal: the stored authoriser
    // Settlement: the next month's fee may be asked for (the member has no fee due
    // after the fee's month).
    bool proximaHabilitada = true;
};
DbResult<Exibicao> MostraMensalidade(AppContext &ctx, const QString &codigo);

// The member's fees due after the last day of the month of `vencimento` (in a later
// month of the same year or in any later year).
DbResult<int> mensalidadesPosteriores(AppContext &ctx, const QString &aluno, const QDate &vencimento);

// The authoriser of a code ("000"), by Autorizacao1, and of a whole name, by
// Autorizacao2 (without regard to case and accents).
DbResult<std::optional<Row>> buscaAutorizador(AppContext &ctx, const QString &codigo);
DbResult<std::optional<Row>> buscaAutorizadorPorNome(AppContext &ctx, const QString &nome);
// The name completion: the first name in name order that begins with the typed
// text (bound, never written into the statement); nullopt when none does or the
// read fails.
std::optional<QString> completaAutorizador(AppContext &ctx, const QString &digitado);

// A settlement or reversal as the dialog confirms it.
struct Operacao {
    QString codigo = {};
    Modo modo = Modo::NaoEncontrada; // the mode the dialog loaded
    QDate pagamento = {};            // settlement: the payment date
    QString responsavel = {};        // settlement: the authoriser's code, "000"
    bool proxima = false;            // settlement: the next month's fee asked for (ticked and enabled)
    QString aluno = {};              // the fee's member and due date, as the user is told of it
    QDate vencimento = {};
};
// How the operation is named to the user: "baixa da mensalidade 000123 de 04/2024
// do aluno 000045", "extorno da mensalidade ...".
QString nomeDaOperacao(const Operacao &op);

struct Operado {
    Resultado resultado;
    Etapa etapa = Etapa::Nenhuma;
    QString recusa;          // a refusal that no new try mends (style 48)
    QString proximaCodigo;   // the code of the next month's fee added, if any
};

// One try, without a message, in one transaction: the fee read again and locked
// (gone: refused; its Baixado no longer what the dialog loaded: refused), the
// settlement or the reversal written, the next month's fee when asked for and the
// member has still no later fee and a fee value, then the overdue blocking nested
// in the same transaction; committed only when every step succeeded.
Operado operacao(AppContext &ctx, const Operacao &op);
// ConfirmaOperacao's database part: the try; a refusal is shown; a failure, once
// rolled back, asks (52) with the failed step's warning and the database's
// description whether to try again, and Yes runs the whole operation again in a
// new transaction. True when committed. With `dono` (the dialog), an operation of
// its whose commit was not known is settled first: made, the user is told so and
// the answer is true (`ultimo` with jaGravada), operating nothing again.
bool confirmaOperacao(AppContext &ctx, const Operacao &op, Operado *ultimo = nullptr, QObject *dono = nullptr);

constexpr const char *Finalizado = "Finalizado";

} // namespace kelmo::mensalidades
