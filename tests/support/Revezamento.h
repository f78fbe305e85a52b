#pragma once
#include "platform/PlatformContext.h"
#include "core/TableGateway.h"
#include "support/SeguraDeTeste.h"
#include "support/TestContext.h"
#include <QByteArray>
#include <QTest>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelmo::test {

// A relay on 127.0.0.1 between the program and the test server, on a thread of its
// own, that passes every byte both ways until it is armed: then, at the next COMMIT
// the program sends, it cuts the connection, either after the server has answered
// it (the answer dropped: the server committed, the program never hears) or before
// passing it on (the server never sees it). Armed to refuse, it takes no connection
// after the cut (the server cannot be reached). It ends with the test, or by itself
// after a while whatever happens.
class Revezamento {
public:
    // ProximoPedido: the next request of any kind (a statement's Sync, or a plain
    // query), passed on and its answer dropped, as DepoisDaResposta does for a COMMIT.
    enum class Corte { DepoisDaResposta, AntesDeEnviar, ProximoPedido };
    explicit Revezamento(const QUrl &servidor) : porta_(quint16(servidor.port(5432)))
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(escuta_, 8) != 0
            || ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        propria_ = ntohs(a.sin_port);
        fio_ = std::thread([this] { corre(); });
    }
    ~Revezamento()
    {
        parar_ = true;
        if (fio_.joinable())
            fio_.join();
        for (Par &p : pares_)
            fecha(p);
        for (const auto &[fd, quando] : recusadas_)
            ::close(fd);
        if (escuta_ >= 0)
            ::close(escuta_);
    }
    Revezamento(const Revezamento &) = delete;
    Revezamento &operator=(const Revezamento &) = delete;
    quint16 porta() const { return propria_; }
    void arma(Corte c, bool recusaDepois)
    {
        const std::lock_guard lock(m_);
        corte_ = c;
        armado_ = true;
        recusa_ = recusaDepois;
    }
    // From now on each new connection is taken and closed, unanswered, `ms` after it
    // came (a refusal that takes a while: a busy server or network); 0: the new ones
    // are passed on again.
    void recusaDepoisDe(int ms)
    {
        const std::lock_guard lock(m_);
        recusaMs_ = ms;
    }
    // The next COMMIT cut, after the server answered it ("feita": the server committed,
    // only its answer lost) or before it gets there; no new connection taken (each
    // refused a moment after it comes) until recusaDepoisDe(0).
    void cortaNoCommit(bool feita)
    {
        recusaDepoisDe(1);
        arma(feita ? Corte::DepoisDaResposta : Corte::AntesDeEnviar, false);
    }

    // The server back for the connections taken and held so far (recusaDepoisDe): each
    // is passed on to it as a new one would be.
    void passaRecusadas() { passa_ = true; }
    bool cortou() const { return cortou_.load(); }
    // The commits the server answered and the relay dropped.
    int respostasRetidas() const { return retidas_.load(); }

private:
    struct Par {
        int cliente = -1;
        int servidor = -1;
        QByteArray doCliente; // bytes of the client not yet passed: whole messages only
        bool inicio = true;   // the untyped messages of the start (SSL request, start-up)
        bool esperaResposta = false; // a COMMIT passed: the server's answer is read and dropped
        QByteArray doServidor;
    };

    static bool envia(int fd, const char *p, qsizetype n)
    {
        while (n > 0) {
            const ssize_t k = ::send(fd, p, size_t(n), MSG_NOSIGNAL);
            if (k <= 0)
                return false;
            p += k;
            n -= k;
        }
        return true;
    }
    static quint32 inteiro(const QByteArray &b, qsizetype i)
    {
        return (quint32(quint8(b[i])) << 24) | (quint32(quint8(b[i + 1])) << 16) | (quint32(quint8(b[i + 2])) << 8)
            | quint32(quint8(b[i + 3]));
    }
    static void fecha(Par &p)
    {
        if (p.cliente >= 0)
            ::close(p.cliente);
        if (p.servidor >= 0)
            ::close(p.servidor);
        p.cliente = p.servidor = -1;
    }
    void aceita()
    {
        const int c = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        {
            const std::lock_guard lock(m_);
            if (recusaMs_ > 0) {
                recusadas_.emplace_back(c, std::chrono::steady_clock::now() + std::chrono::milliseconds(recusaMs_));
                return;
            }
        }
        liga(c);
    }
    // The client `c` paired with a new connection to the server.
    void liga(int c)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(porta_);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s < 0 || ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(c);
            if (s >= 0)
                ::close(s);
            return;
        }
        Par p;
        p.cliente = c;
        p.servidor = s;
        pares_.push_back(std::move(p));
    }
    // The client's whole messages passed on, the armed COMMIT excepted.
    void doCliente(Par &p)
    {
        for (;;) {
            if (p.inicio) {
                if (p.doCliente.size() < 8)
                    return;
                const quint32 n = inteiro(p.doCliente, 0);
                if (quint32(p.doCliente.size()) < n)
                    return;
                const quint32 codigo = inteiro(p.doCliente, 4);
                // A request for an encrypted channel comes before the start-up itself.
                p.inicio = codigo == 80877103u || codigo == 80877104u;
                if (!envia(p.servidor, p.doCliente.constData(), n))
                    return fecha(p);
                p.doCliente.remove(0, n);
                continue;
            }
            if (p.doCliente.size() < 5)
                return;
            const quint32 n = inteiro(p.doCliente, 1) + 1;
            if (quint32(p.doCliente.size()) < n)
                return;
            const bool commit = p.doCliente[0] == 'Q' && p.doCliente.mid(5, 6).toUpper() == "COMMIT";
            const bool pedido = p.doCliente[0] == 'Q' || p.doCliente[0] == 'S';
            bool corta = false;
            Corte c = Corte::DepoisDaResposta;
            {
                const std::lock_guard lock(m_);
                if (armado_ && (corte_ == Corte::ProximoPedido ? pedido : commit)) {
                    armado_ = false;
                    corta = true;
                    c = corte_;
                }
            }
            if (corta && c == Corte::AntesDeEnviar) {
                terminaCorte();
                fecha(p);
                return;
            }
            if (!envia(p.servidor, p.doCliente.constData(), n))
                return fecha(p);
            p.doCliente.remove(0, n);
            if (corta)
                p.esperaResposta = true;
        }
    }
    // The server's answer to the armed COMMIT read to its end (ReadyForQuery) and dropped.
    void doServidor(Par &p)
    {
        for (;;) {
            if (p.doServidor.size() < 5)
                return;
            const quint32 n = inteiro(p.doServidor, 1) + 1;
            if (quint32(p.doServidor.size()) < n)
                return;
            const char tipo = p.doServidor[0];
            p.doServidor.remove(0, n);
            if (tipo == 'Z') {
                ++retidas_;
                terminaCorte();
                fecha(p);
                return;
            }
        }
    }
    // Noted before the program's end closes: the program learns of the cut from the
    // close, and the test may look at once.
    void terminaCorte()
    {
        cortou_ = true;
        const std::lock_guard lock(m_);
        if (recusa_ && escuta_ >= 0) {
            ::close(escuta_);
            escuta_ = -1;
        }
    }
    void corre()
    {
        using namespace std::chrono;
        const auto fim = steady_clock::now() + minutes(2); // a bound, whatever the test does
        char buf[65536];
        while (!parar_ && steady_clock::now() < fim) {
            if (passa_.exchange(false)) {
                decltype(recusadas_) soltas;
                {
                    const std::lock_guard lock(m_);
                    soltas.swap(recusadas_);
                }
                for (const auto &[fd, quando] : soltas)
                    liga(fd);
            }
            std::erase_if(recusadas_, [](const std::pair<int, steady_clock::time_point> &r) {
                if (steady_clock::now() < r.second)
                    return false;
                ::close(r.first);
                return true;
            });
            std::vector<pollfd> fds;
            const size_t vistos = pares_.size(); // a pair accepted below is polled from the next turn
            if (escuta_ >= 0)
                fds.push_back({escuta_, POLLIN, 0});
            for (const Par &p : pares_)
                if (p.cliente >= 0) {
                    fds.push_back({p.cliente, POLLIN, 0});
                    fds.push_back({p.servidor, POLLIN, 0});
                }
            if (::poll(fds.data(), nfds_t(fds.size()), 50) <= 0)
                continue;
            size_t i = 0;
            if (escuta_ >= 0 && fds[i++].revents)
                aceita();
            for (size_t j = 0; j < vistos; ++j) {
                Par &p = pares_[j];
                if (p.cliente < 0)
                    continue;
                const short rc = fds[i++].revents;
                const short rs = fds[i++].revents;
                if (rc) {
                    const ssize_t k = ::recv(p.cliente, buf, sizeof buf, 0);
                    if (k <= 0) {
                        fecha(p);
                        continue;
                    }
                    p.doCliente.append(buf, k);
                    doCliente(p);
                    if (p.cliente < 0)
                        continue;
                }
                if (rs) {
                    const ssize_t k = ::recv(p.servidor, buf, sizeof buf, 0);
                    if (k <= 0) {
                        fecha(p);
                        continue;
                    }
                    if (p.esperaResposta) {
                        p.doServidor.append(buf, k);
                        doServidor(p);
                    } else if (!envia(p.cliente, buf, k)) {
                        fecha(p);
                    }
                }
            }
        }
    }

    quint16 porta_;
    quint16 propria_ = 0;
    int escuta_ = -1;
    std::vector<Par> pares_;
    std::thread fio_;
    std::atomic<bool> parar_{false};
    std::atomic<bool> cortou_{false};
    std::atomic<int> retidas_{0};
    std::mutex m_;
    Corte corte_ = Corte::DepoisDaResposta;
    bool armado_ = false;
    bool recusa_ = false;
    int recusaMs_ = 0;
    std::atomic<bool> passa_{false};
    // Connections taken to be refused, and when.
    std::vector<std::pair<int, std::chrono::steady_clock::time_point>> recusadas_;
};

// The address of `spec` with its host and port those of the relay.
inline QString pelaRevezamento(const QString &spec, const Revezamento &r)
{
    QUrl url(spec);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(r.porta());
    return url.toString();
}

// Puts the context's connection behind the address `endereco` (a relay's): the
// program's work goes there, and `direta` keeps the connection it had, which the test
// reads through. False (with the reason in `erro`) when that address could not be opened.
inline bool poeAtras(PlatformContext &ctx, const QString &endereco, std::unique_ptr<Database> &direta, QString &erro)
{
    auto aberta = Database::open(endereco);
    if (!aberta.ok()) {
        erro = aberta.status.text();
        return false;
    }
    direta = std::move(ctx.db);
    ctx.db = std::move(aberta.value);
    return true;
}

// Puts the context's connection behind the relay: the program's work goes through
// it, and `direta` keeps the connection the test reads through, which no cut
// reaches. False (with the reason in `erro`) when the relay's connection failed.
// `conexaoS`: the connection's limit (0: the program's own); one far longer than the
// test keeps a connection the relay holds waiting until the test lets it through.
inline bool atrasDaRevezamento(PlatformContext &ctx, const QString &spec, const Revezamento &r,
                               std::unique_ptr<Database> &direta, QString &erro, int conexaoS = 0)
{
    if (r.porta() <= 0) {
        erro = QStringLiteral("the relay has no port");
        return false;
    }
    QUrl endereco(pelaRevezamento(spec, r));
    if (conexaoS > 0) {
        QUrlQuery itens(endereco);
        itens.addQueryItem(QStringLiteral("connect_timeout"), QString::number(conexaoS));
        endereco.setQuery(itens);
    }
    return poeAtras(ctx, endereco.toString(), direta, erro);
}

// The screen's hold installed on `t`: before each question `anota` records what is
// there (the rows stored, the screen), and the server is back (through `relay`) for
// question `volta`. Then the save is cut at its COMMIT ("feita": only its answer lost),
// no new connection taken until the server is back.
inline SeguraDeTeste *seguraECorta(TestContext &t, Revezamento &relay, bool feita, int volta,
                                   std::function<void()> anota)
{
    SeguraDeTeste *segura = seguraEm(t.ctx);
    segura->aCadaPergunta = [&relay, volta, anota = std::move(anota)](int n) {
        anota();
        if (n == volta)
            relay.recusaDepoisDe(0);
    };
    relay.cortaNoCommit(feita);
    return segura;
}

// The two ways a save's link is cut at its COMMIT, as a test's rows: "feita", the
// COMMIT reached the server and only its answer was dropped, or it never got there.
inline void linhasDoCorteNoCommit()
{
    QTest::addColumn<bool>("feita");
    QTest::newRow("committed, answer dropped") << true;
    QTest::newRow("cut before the server") << false;
}

// A form's save cut at its COMMIT as linhasDoCorteNoCommit's rows give it, and no new
// connection taken for a while: the screen is held by its window (SeguraDeTeste), which
// names the record (`nome`, when given) and asks the server; the server is out for its
// first two questions and back for the third. `linhas` counts the rows stored, through
// the direct connection, and `naTela` checks, while held, that the form kept what was
// typed. Stored, nothing is said of it: the form goes on as after a save; not stored,
// the form's failure says so, and Grava pressed again (unless the form's own "try
// again" did it) stores it once, without a word. One row either way. The form's state
// after that is the test's to check.
inline void gravaCortadaNoCommit(TestContext &t, Revezamento &relay, bool feita, const std::function<void()> &grava,
                                 const std::function<int()> &linhas, const std::function<void()> &naTela,
                                 const QString &nome = QString())
{
    SeguraDeTeste *segura = seguraEm(t.ctx);
    segura->aCadaPergunta = [&](int n) {
        if (n == 1)
            naTela();
        if (n == 3)
            relay.recusaDepoisDe(0);
    };
    relay.cortaNoCommit(feita);
    // A box left on the way to Grava may also say that it could not be read.
    t.msgs->lenient = true;
    t.msgs->clear();
    grava();
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(nome.isEmpty() || segura->mensagens.first().contains(nome), qPrintable(segura->mensagens.first()));
    QCOMPARE(segura->perguntas, 3);
    if (feita) {
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    } else {
        bool dito = false;
        for (const auto &m : t.msgs->shown)
            dito = dito || m.text.contains("não foi feita");
        QVERIFY2(dito, qPrintable(t.msgs->lastText()));
        if (linhas() == 0) {
            t.msgs->clear();
            t.msgs->lenient = false;
            grava();
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        }
    }
    QCOMPARE(linhas(), 1);
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    t.ctx.aguardaGravacao.reset();
    t.msgs->lenient = false;
    t.msgs->clear();
}

} // namespace kelmo::test
