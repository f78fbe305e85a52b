#pragma once
#include "core/TableGateway.h"
#include "platform/Clock.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

namespace kelmo {

struct AppContext;

// Once the context's connection is open: the COMMIT of any write on it whose answer is
// late (the program's own writes, the entrance terminal's, any outside a form's save),
// and a new session the server is slow to answer, are waited for in the plain window of
// AguardaGravacao::esperaResposta, in the words of no record; a save of a form sets its
// own wait in its place meanwhile (gravaDoDono).
// Without an AguardaGravacao the connection waits as it would without this.
void esperaRespostaNaTela(AppContext &ctx);

// A save whose commit's answer was lost, held until the server tells what became of
// it: the screen it was made on takes nothing meanwhile. Each step asks the server
// once (bounded as every wait for it is); the window shows the record, what it waits
// for and when it last asked.
class EsperaGravacao {
public:
    // Between the end of one question and the start of the next.
    static constexpr int IntervaloMs = 1000;
    // How often the screen looks whether a question asked apart has been answered.
    static constexpr int ColheitaMs = 100;
    // How long the first question apart is waited for before a window shows: a server
    // that answers at once needs none.
    static constexpr int AntesDaJanelaMs = 300;
    using Pergunta = std::function<Database::Apurada()>;
    // A question asked apart: `pergunta` runs on a thread of its own, on a connection
    // of its own (it holds nothing of the asking thread's, and may outlive the wait);
    // `nota` takes its answer in, on the asking thread, while the wait lasts, and
    // answers the outcome to hold (what the asking side knew meanwhile stands).
    struct PerguntaAparte {
        std::function<Database::Apurada()> pergunta;
        std::function<Database::Apurada(Database::Apurada)> nota;
    };
    // Makes each question apart, on the asking thread, as it starts.
    using Aparte = std::function<PerguntaAparte()>;

    EsperaGravacao(const Clock &relogio, Pergunta pergunta, const QString &nome, TipoGravacao tipo,
                   Aparte aparte = {});
    ~EsperaGravacao();
    EsperaGravacao(const EsperaGravacao &) = delete;
    EsperaGravacao &operator=(const EsperaGravacao &) = delete;

    // Incerta while not known.
    Database::Apurada estado() const { return estado_; }
    // Asks the server once, on this thread, unless the outcome is known already.
    Database::Apurada passo();
    int perguntas() const { return perguntas_; }

    // Whether its questions can be asked apart: the screen never waits on them.
    bool aparte() const { return bool(aparte_); }
    // Starts a question apart (without one, asks here as passo() does), unless one is
    // under way or the outcome is known.
    void pergunta();
    // A question apart under way, or answered and its answer not yet taken in (colhe).
    bool perguntando() const;
    // Waits up to `ms` for the question apart under way to be answered (its answer is
    // then taken in by colhe); whether it was.
    bool aguardaResposta(int ms);
    // Takes in the answer of the question apart once it came: the outcome (Incerta
    // while not known, the question still under way or not).
    Database::Apurada colhe();
    // The questions apart under way in the whole program, whether or not their wait
    // is still there to take the answer.
    static int perguntasEmCurso();
    // Waits until each has ended (each is bounded by the connection's limits): before
    // the program ends.
    static void aguardaPerguntas();

    // What the window says: the record and what it waits for; when it last asked.
    QString mensagem() const;
    QString ultimaPergunta() const;
    // What the window says while the answer to the save's COMMIT is late.
    static QString textoResposta(const QString &nome, TipoGravacao tipo);
    // What the plain window says while a new session waits for the server's answer.
    static QString textoConexao();
    // What it says while a read waits for the server's answer.
    static QString textoLeitura();
    // The one way out, and what it does.
    static QString textoFechar();
    static QString textoSaida();

    // The workstation could not keep the save on its file (`motivo`: why): a program
    // closed before the server answers could never tell it. The window says so, and
    // its way out says how to find out whether the save was done, instead of a later
    // word.
    void naoGuardada(const QString &motivo) { naoGuardada_ = motivo; }
    bool guardada() const { return naoGuardada_.isEmpty(); }
    // What the way out says (textoSaida for a save the workstation keeps).
    QString saida() const;
    // What is said of a save the workstation could not keep (`motivo`: why).
    static QString textoSemArquivo(const QString &motivo);
    // How the clerk finds out, once the server is back, whether the save of `nome` was
    // done, before doing it again.
    static QString comoVerificar(const QString &nome, TipoGravacao tipo);
    // How the texts of a save name it: what it does ("a gravação", "a alteração", "a
    // exclusão"), and its record, " (nome)" (nothing for no name).
    static QString oQue(TipoGravacao tipo);
    static QString entreParenteses(const QString &nome);

private:
    struct Resposta;
    void toma(Database::Apurada a);
    const Clock &relogio_;
    Pergunta pergunta_;
    QString nome_;
    TipoGravacao tipo_;
    Aparte aparte_;
    Database::Apurada estado_ = Database::Apurada::Incerta;
    QDateTime ultima_;
    QString naoGuardada_;
    int perguntas_ = 0;
    // The question apart under way: where its thread leaves the answer, and what takes it in.
    std::shared_ptr<Resposta> emCurso_;
    std::function<Database::Apurada(Database::Apurada)> nota_;
};

// The question about this connection's save numbered `numero`, asked apart (on a
// connection of its own); its answer, taken in, is this connection's to tell.
EsperaGravacao::Aparte aparteDaGravacao(AppContext &ctx, quint64 numero);

// At a save that must know first what became of an earlier one: the question apart
// about it still under way is waited for under the program's plain waiting window (in
// the words of `espera`), and its answer taken in; the outcome (Incerta: not known).
// Not waited for with no question under way or no window.
Database::Apurada aguardaPergunta(AppContext &ctx, EsperaGravacao &espera);

// Holds the screen while a save is not known: the program's window over the form, or a
// test's stand-in.
class AguardaGravacao {
public:
    virtual ~AguardaGravacao() = default;
    // Holds `form` and the windows above it (nothing typed, pasted, chosen or clicked
    // reaches them) until the wait knows the outcome (true), or the clerk takes the
    // way out (false: the form is to be closed).
    virtual bool aguarda(EsperaGravacao &espera, QObject *form) = 0;
    // Asks once what became of the save, as the program ends: the program's window
    // shows the question while it is under way, and its way out stops waiting for it.
    // The answer (Incerta: not known).
    virtual Database::Apurada pergunta(EsperaGravacao &espera) { return espera.passo(); }
    // Asks once before the hold, so that a server that answers at once needs no window;
    // `calado`: the server fell silent (a question on this thread would keep it waiting).
    // A test's stand-in asks on this thread, unless calado; the program's window asks
    // apart (a question that needs a new session may wait the connection's whole limit),
    // waiting for it a moment at most.
    virtual void primeiraPergunta(EsperaGravacao &espera, bool calado)
    {
        if (!calado)
            espera.passo();
    }
    // The answer to the COMMIT of a save of `form` is late (Database::EsperaDaResposta):
    // the program's window says so (`mensagem`) until `chegou` tells it came, nothing
    // reaching the form meanwhile (what is typed waits for it), nothing of the
    // program's own running; the window is gone when this returns. A test's stand-in
    // just waits.
    virtual void esperaResposta(const std::function<bool(int ms)> &chegou, QObject *form, const QString &mensagem)
    {
        (void)form;
        (void)mensagem;
        while (!chegou(1000)) {
        }
    }
    // Closes `form` and the windows above it, from the top down, once the save that
    // was held has unwound (later, from the event loop); then calls `feito`.
    virtual void fecha(QObject *form, std::function<void()> feito) = 0;

    // The waits of the kept saves (AppContext::gravacoesSoltas) whose question is asked
    // apart, each with the save's number or guard: an answer that comes later is taken
    // in when the workstation next tells of them.
    struct PerguntaSolta {
        quint64 numero = 0;
        QStringList guarda;
        std::shared_ptr<EsperaGravacao> espera;
        std::shared_ptr<DbStatus> falha; // the last question's failure, asked on this thread
    };
    QList<PerguntaSolta> perguntasSoltas;
};

} // namespace kelmo
