#pragma once
// The programme ticket of a member's visit and the attendance record. Both run
// without the member register on screen: the entrance terminal, the register's
// print button and the member browser's programme button call them.
#include "core/TableGateway.h"
#include "data/Database.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace kelmo {
struct AppContext;
}

namespace kelmo::alunos {

// What the programme sheet's ticket did with one programme.
struct ImpressaoPrograma {
    enum class Estado {
        Impresso,    // the ticket went to the ticket printer
        NaoImpresso, // nothing printed: programme or company missing, or the operator declined
        Falha,       // the printer or the database failed; `erro` says how
    };
    Estado estado = Estado::NaoImpresso;
    QString erro;

    static ImpressaoPrograma impresso() { return {Estado::Impresso, {}}; }
    static ImpressaoPrograma naoImpresso() { return {Estado::NaoImpresso, {}}; }
    static ImpressaoPrograma falha(const QString &erro) { return {Estado::Falha, erro}; }
};

// The programme sheet's ticket (FrmPrograma.Imprimir): prints programme `codigo`
// (six digits) as a 45-column ticket. With `verMsg` false it shows no message box
// and prints a blocked member's ticket without a question.
class ImpressoraPrograma {
public:
    virtual ~ImpressoraPrograma() = default;
    virtual ImpressaoPrograma Imprimir(AppContext &ctx, const QString &codigo, bool verMsg) = 0;
};

// The training module registers its ticket once, when it is loaded:
//   static kelmo::alunos::RegistroImpressoraPrograma r([](AppContext &) {
//       return std::make_unique<TicketPrograma>(); });
// A test swaps in a recording fake for its lifetime with TrocaImpressoraPrograma.
using FabricaImpressoraPrograma = std::function<std::unique_ptr<ImpressoraPrograma>(AppContext &)>;

struct RegistroImpressoraPrograma {
    explicit RegistroImpressoraPrograma(FabricaImpressoraPrograma fabrica);
};

class TrocaImpressoraPrograma {
public:
    explicit TrocaImpressoraPrograma(FabricaImpressoraPrograma fabrica);
    // The same fake object for every call (it must outlive the swap).
    explicit TrocaImpressoraPrograma(ImpressoraPrograma &impressora);
    ~TrocaImpressoraPrograma();
    TrocaImpressoraPrograma(const TrocaImpressoraPrograma &) = delete;
    TrocaImpressoraPrograma &operator=(const TrocaImpressoraPrograma &) = delete;

private:
    FabricaImpressoraPrograma anterior_;
};

// The text given while no ticket is registered.
extern const char *const ImpressaoIndisponivel;

// What ImprimirPrograma did.
struct ResultadoPrograma {
    enum class Estado {
        Impresso,    // a ticket printed (and, unless the time rule refused it, the visit recorded)
        SemPrograma, // the member has no programme: the warning given, the visit recorded
        NaoImpresso, // the ticket refused or found nothing: nothing updated or recorded
        Falha,       // the printer or the database failed: `erro` holds its text
    };
    Estado estado = Estado::NaoImpresso;
    QString programa;           // the code of the programme printed or tried
    QString sequencia;          // its letter
    bool frequencia = false;    // a visit row was added
    bool impresso = false;      // the ticket went out
    bool falhouRegistro = false; // Falha in writing the letter or the visit
    QString erro;

    bool falhou() const { return estado == Estado::Falha; }
};

// The text a caller that shows messages puts into its box (or a board) for a failure.
QString mensagemFalhaPrograma(const ResultadoPrograma &r);

constexpr const char *SemProgramaCadastrado = "Atenção!!! Este aluno não possui programa cadastrado.";

// The row of `sequencias` (a member's programme letters in rotation order) whose
// programme is printed next, after the one of letter `ultima` ("" before the first
// print): the second programme first, then each following one, round again to the
// first; a letter no longer there starts over at the first. Nullopt when the list is empty.
std::optional<int> proximoPrograma(const QStringList &sequencias, const QString &ultima);

// Chooses the member's next programme, has it printed and records the visit.
// - No programme: the warning (a box with `verMsg`, else in AvisoPrograma) and the
//   visit is recorded all the same.
// - The ticket prints: UltimoProg takes its letter and the visit is recorded, both
//   in one transaction.
// - The ticket refuses: nothing is written.
// - A database or printer failure comes back as Falha with its text, nothing written;
//   no message box is shown for it here.
// With `dono` (the form that stays open), a try whose commit was not known is kept
// with `registro` (registroDoPrograma when it names nothing) and settled before the
// next try of that owner prints anything: the same record found stored prints and
// stores nothing again (Impresso or SemPrograma, the user told so); still not known,
// Falha and nothing printed.
ResultadoPrograma ImprimirPrograma(AppContext &ctx, const QString &aluno, bool verMsg, bool porLiberacao,
                                   QObject *dono = nullptr, const RegistroDaGravacao &registro = {});

// The record of a print from a member's screen: the member's programme, told apart
// by the member.
RegistroDaGravacao registroDoPrograma(const QString &aluno);

// Adds the visit row. Refused (false, nothing written) when the member's latest
// visit lies 60 minutes or more after the present moment (a workstation whose clock
// is behind another's). A release row carries the flag and the user's name.
DbResult<bool> InserirFrequencia(AppContext &ctx, const QString &aluno, const QDateTime &data, bool porLiberacao);

} // namespace kelmo::alunos
