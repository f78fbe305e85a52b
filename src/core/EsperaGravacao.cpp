/*
 * Follows a commit whose answer was lost until the server tells its outcome, asking either on the
 * calling thread (passo) or on a thread of its own (pergunta). The answer of a question apart
 * travels through a Resposta that thread and wait share; colhe picks it up, lets nota_ judge it
 * and toma records it. Once estado_ leaves Incerta no new question starts. Fios owns the threads
 * for the whole program, so a wait can be destroyed while its question still runs.
 * esperaRespostaNaTela links these waits to the connection through two callbacks.
 */
#include "core/EsperaGravacao.h"
#include "core/AppContext.h"
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace kelmo {

// Where a question's thread leaves its answer: shared with the wait, which may be gone
// by the time it comes.
struct EsperaGravacao::Resposta {
    std::atomic<bool> chegou{false};
    Database::Apurada valor = Database::Apurada::Incerta;
    std::mutex m;
    std::condition_variable veio;
};

namespace {

// The threads of the questions apart: each one ends by itself (its connection's limits
// bound it); those ended are joined as new ones start, the rest before the program ends.
class Fios {
public:
    static Fios &todos()
    {
        static Fios f;
        return f;
    }
    ~Fios() { aguarda(); }
    void inicia(std::function<void()> corpo)
    {
        const std::lock_guard lock(m_);
        // Only threads that have already raised acabou are joined, so the join under m_ waits for
        // no more than a thread's last instructions, not for a server.
        fios_.remove_if([](Fio &f) {
            if (!f.acabou->load())
                return false;
            f.fio.join();
            return true;
        });
        auto acabou = std::make_shared<std::atomic<bool>>(false);
        // Counted before the thread exists: a body that ended at once would otherwise take the
        // count below zero.
        ++emCurso_;
        fios_.push_back({std::thread([this, acabou, corpo = std::move(corpo)] {
                             corpo();
                             --emCurso_;
                             *acabou = true;
                         }),
                         acabou});
    }
    void aguarda()
    {
        std::list<Fio> fios;
        {
            // The list is taken out under the lock and joined outside it, so a slow question does
            // not block inicia; one started meanwhile is not waited for here.
            const std::lock_guard lock(m_);
            fios.swap(fios_);
        }
        for (Fio &f : fios)
            f.fio.join();
    }
    int emCurso() const { return emCurso_.load(); }

private:
    struct Fio {
        std::thread fio;
        std::shared_ptr<std::atomic<bool>> acabou;
    };
    std::mutex m_;
    std::list<Fio> fios_;
    std::atomic<int> emCurso_{0};
};

} // namespace

// Both callbacks hold ctx by reference, so it must outlive the connection's use of them.
// aguardaGravacao is looked up at each call, so setting or clearing it later takes effect.
void esperaRespostaNaTela(AppContext &ctx)
{
    if (!ctx.db)
        return;
    ctx.db->trocaEsperaDaResposta([&ctx](const std::function<bool(int)> &chegou) {
        if (!ctx.aguardaGravacao)
            return; // the connection waits by itself
        // A save the wait's event loop would run meanwhile is not held in turn; a hold
        // under way (a write its event loop ran) stays held after it.
        const bool antes = std::exchange(ctx.segurandoGravacao, true);
        const auto devolve = qScopeGuard([&ctx, antes] { ctx.segurandoGravacao = antes; });
        const Database &db = ctx.database();
        ctx.aguardaGravacao->esperaResposta(chegou, nullptr,
                                            db.aguardandoConexao() ? EsperaGravacao::textoConexao()
                                            : db.aguardandoLeitura()
                                                ? EsperaGravacao::textoLeitura()
                                                : EsperaGravacao::textoResposta(QString(), TipoGravacao::Gravacao));
    });
    // A commit no save holds, left not known, is asked about as a held one is first:
    // apart, waited for a moment at most; still not known, it is kept. Before the next
    // transaction the question is waited for with a word, even of a server that fell
    // silent (as a new session would be tried), bounded by the connection's limits.
    ctx.db->definePerguntaDoCommit([&ctx](quint64 n, bool aguarda) {
        Database &db = ctx.database();
        if (!ctx.aguardaGravacao)
            return db.apuraGravacao(n);
        // The wait lives only for this call. If the answer has not come when colhe looks, Incerta
        // is returned and a late answer reaches no nota_.
        EsperaGravacao espera(ctx.clk(), [&db, n] { return db.apuraGravacao(n); }, QString(), TipoGravacao::Gravacao,
                              aparteDaGravacao(ctx, n));
        // Silence is passed on only when the caller will not wait: with aguarda true the question
        // has to start even so, or aguardaPergunta would have nothing to wait for.
        ctx.aguardaGravacao->primeiraPergunta(espera, !aguarda && db.calado());
        return aguarda ? aguardaPergunta(ctx, espera) : espera.colhe();
    });
}

Database::Apurada aguardaPergunta(AppContext &ctx, EsperaGravacao &espera)
{
    if (espera.perguntando() && ctx.aguardaGravacao) {
        // A save the wait's event loop would run meanwhile is not held in turn.
        const bool antes = std::exchange(ctx.segurandoGravacao, true);
        const auto devolve = qScopeGuard([&ctx, antes] { ctx.segurandoGravacao = antes; });
        // The first test ends the wait when something the window runs has already taken the answer
        // in: aguardaResposta gives false with no question under way, so alone it would keep the
        // window up for good.
        ctx.aguardaGravacao->esperaResposta(
            [&espera](int ms) { return !espera.perguntando() || espera.aguardaResposta(ms); }, nullptr,
            espera.mensagem());
    }
    return espera.colhe();
}

EsperaGravacao::EsperaGravacao(const Clock &relogio, Pergunta pergunta, const QString &nome, TipoGravacao tipo,
                               Aparte aparte)
    : relogio_(relogio), pergunta_(std::move(pergunta)), nome_(nome), tipo_(tipo), aparte_(std::move(aparte))
{
}

EsperaGravacao::~EsperaGravacao() = default;

// ultima_ is the time the answer was taken in, not when the question was sent; an Incerta answer
// counts as a question too.
void EsperaGravacao::toma(Database::Apurada a)
{
    ++perguntas_;
    estado_ = a;
    ultima_ = relogio_.now();
}

Database::Apurada EsperaGravacao::passo()
{
    if (estado_ != Database::Apurada::Incerta)
        return estado_;
    toma(pergunta_());
    return estado_;
}

void EsperaGravacao::pergunta()
{
    // One question at a time: a second would replace emCurso_ and nota_, and the first answer
    // would be lost.
    if (estado_ != Database::Apurada::Incerta || emCurso_)
        return;
    if (!aparte_) {
        passo();
        return;
    }
    PerguntaAparte p = aparte_();
    auto resposta = std::make_shared<Resposta>();
    emCurso_ = resposta;
    nota_ = std::move(p.nota);
    // The thread captures the Resposta and the question, not this, because the wait may be
    // destroyed first. An empty question is answered Incerta, so colhe still has something to take
    // in.
    Fios::todos().inicia([resposta, pergunta = std::move(p.pergunta)] {
        resposta->valor = pergunta ? pergunta() : Database::Apurada::Incerta;
        {
            // Raised under the lock so that it cannot fall between the waiter's test and its
            // sleep, where the notification would be missed and the waiter would sleep out its
            // whole ms.
            const std::lock_guard lock(resposta->m);
            resposta->chegou = true;
        }
        resposta->veio.notify_all();
    });
}

bool EsperaGravacao::aguardaResposta(int ms)
{
    if (!emCurso_)
        return false;
    const std::shared_ptr<Resposta> r = emCurso_;
    std::unique_lock lock(r->m);
    return r->veio.wait_for(lock, std::chrono::milliseconds(ms), [&r] { return r->chegou.load(); });
}

bool EsperaGravacao::perguntando() const { return bool(emCurso_); }

Database::Apurada EsperaGravacao::colhe()
{
    if (emCurso_ && emCurso_->chegou.load()) {
        Database::Apurada a = emCurso_->valor;
        emCurso_.reset();
        // nota_ runs even when passo() settled the outcome meanwhile, so the asking side still
        // hears this answer; only estado_ stays as it was.
        if (nota_)
            a = nota_(a);
        nota_ = {};
        if (estado_ == Database::Apurada::Incerta)
            toma(a);
    }
    return estado_;
}

int EsperaGravacao::perguntasEmCurso() { return Fios::todos().emCurso(); }

void EsperaGravacao::aguardaPerguntas() { Fios::todos().aguarda(); }

QString EsperaGravacao::oQue(TipoGravacao tipo)
{
    return tipo == TipoGravacao::Alteracao ? QStringLiteral("a alteração")
        : tipo == TipoGravacao::Exclusao   ? QStringLiteral("a exclusão")
                                           : QStringLiteral("a gravação");
}

QString EsperaGravacao::entreParenteses(const QString &nome)
{
    return nome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome);
}

QString EsperaGravacao::mensagem() const
{
    // Both placeholders are filled in one call, so a %1 or %2 inside the name is left as typed.
    // With the name "Lote 7" and an Alteracao the text reads "a alteração (Lote 7) foi feita".
    const QString texto = QStringLiteral("Atenção!!! A ligação com o servidor do banco de dados caiu e não foi possível "
                                         "saber se %1%2 foi feita; o programa está perguntando ao servidor…")
                              .arg(oQue(tipo_), entreParenteses(nome_));
    return guardada() ? texto : texto + u' ' + textoSemArquivo(naoGuardada_);
}

QString EsperaGravacao::ultimaPergunta() const
{
    if (!ultima_.isValid())
        return QStringLiteral("Perguntando ao servidor…");
    return QStringLiteral("Última pergunta ao servidor: %1, sem resposta.")
        .arg(ultima_.time().toString(QStringLiteral("HH:mm:ss")));
}

QString EsperaGravacao::textoResposta(const QString &nome, TipoGravacao tipo)
{
    return QStringLiteral("Aguardando a resposta do servidor do banco de dados para concluir %1%2…")
        .arg(oQue(tipo), entreParenteses(nome));
}

QString EsperaGravacao::textoConexao()
{
    return QStringLiteral("Aguardando a resposta do servidor do banco de dados para restabelecer a ligação…");
}

QString EsperaGravacao::textoLeitura()
{
    return QStringLiteral("Aguardando a resposta do servidor do banco de dados…");
}

QString EsperaGravacao::textoFechar() { return QStringLiteral("Fechar a janela"); }

QString EsperaGravacao::textoSaida()
{
    return QStringLiteral("Fechar a janela não grava nada agora: o programa dirá o que aconteceu com essa gravação "
                          "assim que o servidor responder.");
}

QString EsperaGravacao::saida() const
{
    return guardada() ? textoSaida()
                      : QStringLiteral("Fechar a janela não grava nada agora. ") + comoVerificar(nome_, tipo_);
}

// Fits the reason into the middle of a sentence: "Disco cheio." becomes "disco cheio", and the
// closing period is the text's own. An empty reason skips the indexing, which would be out of
// range.
QString EsperaGravacao::textoSemArquivo(const QString &motivo)
{
    QString porque = motivo;
    if (porque.endsWith(u'.'))
        porque.chop(1);
    if (!porque.isEmpty())
        porque[0] = porque[0].toLower();
    return QStringLiteral("Esta estação não conseguiu guardá-la para dizer depois o que aconteceu com ela: %1.")
        .arg(porque);
}

QString EsperaGravacao::comoVerificar(const QString &nome, TipoGravacao tipo)
{
    switch (tipo) {
    case TipoGravacao::Alteracao:
        return QStringLiteral("Quando o servidor voltar, veja se a alteração está nesse registro%1 antes de alterá-lo "
                              "novamente.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Exclusao:
        return QStringLiteral("Quando o servidor voltar, veja se esse registro%1 ainda existe antes de excluí-lo "
                              "novamente.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Gravacao:
        break;
    }
    return QStringLiteral("Quando o servidor voltar, veja se esse registro%1 já está gravado antes de digitá-lo "
                          "novamente.")
        .arg(entreParenteses(nome));
}

} // namespace kelmo
