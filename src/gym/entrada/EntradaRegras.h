#pragma once
// The entrance terminal without its screen: who a typed code is, whether a member
// may come in now, the admission itself (door, ticket, visit) and the instructors'
// time clock. Every answer is computed at the moment of the clock the service is
// given, so tests set the time.
#include "data/Database.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include "platform/Clock.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>

class QObject;

namespace kelmo {
struct AppContext;
class EsperaGravacao;
}

namespace kelmo::entrada {

// The control register of the first parallel port, where the door lock is wired.
constexpr quint16 PortaFechadura = 890;

constexpr const char *UsuarioNaoEncontrado = "Usuário não encontrado";
constexpr const char *UsuarioPendencias = "Usuário possui pendências";
constexpr const char *EntradaJaProcessada = "Atenção!!! Entrada já processada. Não é permitido mais de uma entrada.";
constexpr const char *SemAcessoNoHorario = "Atenção!!! Seu plano não oferece acesso neste horário.";
constexpr const char *PontoNaoRealizado = "Atenção!!! O ponto não foi realizado.";
constexpr const char *SemHorarioNoDia = "Não existe horário previsto para você neste dia da semana.";
constexpr const char *SemFaixaDoPonto = "O ponto de entrada não pode ser associado a nenhuma faixa de horário. "
                                        "Verifique, talvez este horário não seja previsto para sua entrada.";
constexpr const char *HorarioReserva = "000001";

// The weekday column of a date, the week counted from Sunday: "DOM", "SEG", "TER",
// "QUA", "QUI", "SEX", "SAB".
QString colunaDoDia(const QDate &dia);
// The system's weekday number of a date: 1 Sunday ... 7 Saturday.
int diaDaSemana(const QDate &dia);

// One band of a timetable; a time that is not valid makes the band unusable.
struct Faixa {
    QTime min, max;
};

// Start and end of a band on a day: the end on the next day when it is earlier than
// the start (a band across midnight).
struct Intervalo {
    QDateTime inicio, fim;
};
std::optional<Intervalo> intervaloDaFaixa(const Faixa &f, const QDate &dia);
// The first band, in the order given, whose interval on the day of `agora` holds it
// (both ends included).
std::optional<Intervalo> faixaQueContem(const QList<Faixa> &faixas, const QDateTime &agora);

// The days from an unpaid fee's due date to today (day boundaries crossed).
int diasDeAtraso(const QDate &vencimento, const QDate &hoje);
QString textoAtraso(int dias); // "Atraso de 3 dias"

// Whether Config.ini [Fechadura] Ativa switches the lock on: the text read as a
// number (comma decimals) and rounded to a whole number, not zero. Empty or not a
// number: off.
bool fechaduraAtiva(const QString &ativa);

// Who the typed code is: sought exactly as typed among the members, then among
// the instructors.
struct Pessoa {
    enum class Tipo { Nenhuma, Aluno, Instrutor };
    Tipo tipo = Tipo::Nenhuma;
    QString codigo, nome;
    bool imprimir = false; // members: the programme ticket at the entrance
    QString foto;          // members: the photo's file name in the photo folder
    QString horario;       // the person's own timetable ("" for none)
};

// The admission decision of one typed code.
struct Decisao {
    enum class Tipo {
        NaoEncontrado,  // neither member nor instructor
        Instrutor,      // the time clock runs instead
        Inadimplente,   // overdue fees: stopped, the delay shown
        ForaDoHorario,  // no band of today holds the present time
        SegundaEntrada, // a visit already recorded within the band
        Admitido,
    };
    Tipo tipo = Tipo::NaoEncontrado;
    Pessoa pessoa;
    int diasAtraso = 0;   // Inadimplente
    QString horario;      // the timetable used
    std::optional<Intervalo> faixa; // the band that holds the present time
    // The board's message line for this outcome ("" for none).
    QString mensagem() const;
};

// The decision service: reads the database of the context and the time of `relogio`.
class Portaria {
public:
    Portaria(AppContext &ctx, const Clock &relogio) : ctx_(ctx), relogio_(relogio) {}

    DbResult<Pessoa> busca(const QString &digitado);
    // The oldest unpaid fee due before today, as days of delay; nullopt when none.
    DbResult<std::optional<int>> atraso(const QString &aluno);
    // The person's own timetable, else the default of the parameters, else "000001".
    DbResult<QString> horarioDe(const QString &tabela, const QString &codigo);
    // A person's own timetable, else the default of the parameters, else "000001".
    QString horarioOuPadrao(const QString &proprio);
    // The bands of a timetable flagged for the weekday of `dia`, in band order.
    DbResult<QList<Faixa>> faixasDoDia(const QString &horario, const QDate &dia);
    // The band check of a member at the present time: ForaDoHorario, SegundaEntrada or Admitido.
    DbResult<Decisao> verificaHorario(const Pessoa &aluno);
    // The whole decision for a typed code.
    DbResult<Decisao> decide(const QString &digitado);

    QDateTime agora() const;

private:
    AppContext &ctx_;
    const Clock &relogio_;
};

// What an admission did: the door pulse, then the ticket and the visit.
struct Admissao {
    bool fechaduraAtiva = false;
    QString falhaFechadura; // the pulse failed: why
    bool imprimiu = false;  // ImprimirPrograma was called
    alunos::ResultadoPrograma programa;
    // The minute the visit is named by (registroDaEntrada).
    QDateTime momento;
    // The visit's commit was not known: the connection's number for it
    // (Database::gravacaoPendente); 0 otherwise. Its failure is then not among
    // `mensagens`: nothing says it was not registered.
    quint64 incerta = 0;
    // The lines for the board: the door's failure, the ticket's failure or its
    // warning (AvisoPrograma, emptied here).
    QStringList mensagens;
};

// The door pulse when Config.ini [Fechadura] Ativa is on; "" when it went out or
// the lock is off, else the failure.
QString AbrirFecho(AppContext &ctx, quint16 porta, bool *ativa = nullptr);

// The record of a member's visit at the terminal and of an instructor's punch: the
// person and the minute (one swiped again at once is the same visit or punch).
RegistroDaGravacao registroDaEntrada(const QString &aluno, const QDateTime &agora);
RegistroDaGravacao registroDoPonto(const QString &instrutor, const QDateTime &agora);

// The admission of a member already decided (or released by hand): the door pulse,
// then, for a member marked for printing, the programme ticket with the visit row
// (a release row with `porLiberacao`). With `dono` (the terminal), a visit whose
// commit was not known is settled before the next ticket (see ImprimirPrograma).
Admissao LiberaEntrada(AppContext &ctx, const QString &aluno, bool imprimir, bool porLiberacao,
                       QObject *dono = nullptr);

// ---------------------------------------------------------------- time clock

// An instructor's open shift.
struct TurnoAberto {
    qint64 regId = -1;
    QDate data;
    QTime entrada;
};

// What a punch does.
struct Batida {
    enum class Acao { Nenhuma, Entrada, Saida, Cancelamento };
    Acao acao = Acao::Nenhuma;
    QString descricao; // the time-clock text of the board (lines end with CR LF)
    QDate data;        // the day the shift was entered (also for a band begun the day before)
    QTime entrada;     // entry time stored (raised to the band start)
    QTime saida;       // Saida: exit time stored
    bool registrou() const { return acao != Acao::Nenhuma; }
};

// The punch rules for the bands of the shift's day (the day of the open shift, else
// today) and of the day before, the open shift if any and the present moment. A
// band's punch window opens an hour before its start, at 00:00 for a band that
// starts before 01:00. A band whose end is earlier than its start ends the next day:
// a punch after midnight up to its end belongs to it, and its shift closes up to two
// hours after that end. The shift keeps the day it was entered.
Batida regraPonto(const QList<Faixa> &faixas, const QList<Faixa> &vespera, const std::optional<TurnoAberto> &aberto,
                  const QDateTime &agora);

// RegistraPonto: reads the open shift and the bands, applies the rules and writes
// the shift, all in one transaction. With `dono` (the terminal), a punch whose commit
// was not known is settled before the next one of that owner: the same punch
// (instructor and minute) found stored is not written again and comes back as that
// try wrote it; still not known, nothing is written and the failure comes back.
// `tentativa`, when given, receives the punch the last try wrote (before its commit)
// and the moment its record is named by, also when it fails.
struct TentativaDePonto {
    Batida batida;
    QDateTime momento;
};
DbResult<Batida> RegistraPonto(AppContext &ctx, const Clock &relogio, const QString &instrutor,
                               QObject *dono = nullptr, TentativaDePonto *tentativa = nullptr);

// ---------------------------------------------------------------- saves not known

// A punch or a visit of the terminal whose commit was not known: the connection's
// number for it, whom and what minute it was for and, for a punch, what that try
// wrote.
struct GravacaoDaPortaria {
    enum class Tipo { Ponto, Visita };
    Tipo tipo = Tipo::Visita;
    quint64 numero = 0;
    QString codigo, nome; // the instructor or the member
    QDateTime momento;    // named to the minute, as its record is
    Batida batida;        // Ponto: as that try wrote it
    RegistroDaGravacao registro() const;
    bool de(Tipo t, const QString &pessoa) const { return tipo == t && codigo == pessoa; }
    // The same record: the same person in the same minute.
    bool mesmo(Tipo t, const QString &pessoa, const QDateTime &quando) const;
};

// The board's words for such a save: just left not known; still not known at a later
// try (nothing stored by that try); then found stored, or not stored.
// `semArquivo`: why the workstation could not keep it on its file (gravacaoNaoGuardada):
// no later word is promised; how to find out whether it was done.
QString textoPortariaIncerta(const GravacaoDaPortaria &g, const QString &semArquivo = QString());
QString textoPortariaAindaIncerta(const GravacaoDaPortaria &g, const QString &semArquivo = QString());
QString textoPortariaFeita(const GravacaoDaPortaria &g);
QString textoPortariaNaoFeita(const GravacaoDaPortaria &g);
// A punch made without knowing that the instructor's earlier one (`g`) was stored is
// not applied on top of it: what the board says of it.
QString textoPontoJaContado(const GravacaoDaPortaria &g);

// The terminal's saves whose commit was not known, kept until the server says what
// became of them (at most one: nothing is stored while one is not known), and the
// punches found stored so that their instructor has not yet been shown them.
class PendenciasDaPortaria {
public:
    const std::optional<GravacaoDaPortaria> &incerta() const { return incerta_; }
    // After a try that failed: when the connection holds a commit not known other
    // than `antes` (the one pending before the try), it is this try's, kept as `g`.
    bool guardaSeIncerta(AppContext &ctx, quint64 antes, GravacaoDaPortaria g);
    // Asks the server about the save kept, if any. Known: it is taken off (so that it
    // is told once) and comes back with whether it was stored; otherwise nothing.
    struct Apurada {
        GravacaoDaPortaria gravacao;
        bool gravada = false;
    };
    // The program's hold (AguardaGravacao::primeiraPergunta) asks apart: on a thread and
    // a connection of its own, so a server that takes new connections without answering
    // never holds the screen; waited for a moment at most. Still under way, it is taken
    // in by the apura after its answer came (respondida), or, at a punch or a visit
    // (`aguarda`), waited for under the program's plain waiting window (nothing is
    // stored while it is not known: the person would be refused for a slow answer).
    std::optional<Apurada> apura(AppContext &ctx, bool aguarda = false);
    // A question apart about the save kept is under way; its answer has come.
    bool perguntando() const;
    bool respondida() const;
    // A punch found stored that its instructor has not been shown; his next punch takes it.
    void naoVisto(const GravacaoDaPortaria &g);
    std::optional<GravacaoDaPortaria> tiraNaoVisto(const QString &instrutor);
    bool temNaoVisto(const QString &instrutor) const;

private:
    std::optional<GravacaoDaPortaria> incerta_;
    QList<GravacaoDaPortaria> naoVistos_;
    // The wait for the save kept (incerta_), whose question is asked apart.
    std::shared_ptr<EsperaGravacao> espera_;
    quint64 numeroDaEspera_ = 0;
    // An apura waiting for the answer: one its wait's event loop runs takes nothing in.
    bool aguardando_ = false;
};

} // namespace kelmo::entrada
