#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>
#include <arpa/inet.h>
#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <random>
#include <linux/filter.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelmo::test {

// A proxy on 127.0.0.1 between the program and the test's PostgreSQL server that
// fails at a chosen point: it passes everything on until the server has finished
// `respostas` answers (ReadyForQuery messages, the connection's own set-up counted),
// and from then on, by its kind of failure:
// - Mudo: passes nothing either way, keeping both connections open and taking what
//   the program sends, as a server whose machine still answers the network but that
//   no longer answers the program;
// - CortaPrograma: closes the program's end at once (the program sees its connection
//   gone) and keeps the server's end open and silent, its machine still answering the
//   network: a link cut that the server has not noticed, its session waiting on;
// - Surdo: passes nothing either way and takes nothing from the server's end, not
//   even at the network (its packets are dropped before the system acknowledges
//   them): a workstation gone for good, whose server only learns it from its own
//   watch of the link.
// With `respostas` < 0 it never fails until armed (arma, armaAntesDe). It may also hold
// every answer back a while (atrasa): a slow link or a loaded server.
class IntermediarioMudo {
public:
    enum class Falha { Mudo, CortaPrograma, Surdo };

    IntermediarioMudo(const QString &host, int porta, int respostas, Falha falha = Falha::Mudo)
        : respostas_(respostas), falha_(falha)
    {
        destino_.sin_family = AF_INET;
        destino_.sin_port = htons(quint16(porta));
        ::inet_pton(AF_INET, host.toLatin1().constData(), &destino_.sin_addr);
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(escuta_, 8) != 0
            || ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &n) != 0 || ::pipe2(aviso_, O_CLOEXEC) != 0)
            return;
        porta_ = ntohs(a.sin_port);
        fio_ = std::thread([this] { roda(); });
    }
    ~IntermediarioMudo()
    {
        if (fio_.joinable()) {
            const char c = 0;
            (void)!::write(aviso_[1], &c, 1);
            fio_.join();
        }
        for (int fd : {escuta_, aviso_[0], aviso_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    IntermediarioMudo(const IntermediarioMudo &) = delete;
    IntermediarioMudo &operator=(const IntermediarioMudo &) = delete;

    bool ok() const { return porta_ > 0; }
    // The address `endereco` (a postgresql:// address of the test server) through
    // this proxy, its other parts kept, with these query items added.
    QString atraves(const QString &endereco, const QList<std::pair<QString, QString>> &itens = {}) const
    {
        QUrl url(endereco);
        QUrlQuery q(url);
        // The user goes before the host: the address stays short enough for Servidor.ini.
        if (q.hasQueryItem(QStringLiteral("user"))) {
            url.setUserName(q.queryItemValue(QStringLiteral("user")));
            q.removeAllQueryItems(QStringLiteral("user"));
        }
        for (const auto &[k, v] : itens)
            q.addQueryItem(k, v);
        url.setQuery(q);
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(porta_);
        return url.toString();
    }
    // The server's answers passed on so far, over every connection.
    int respostas() const { return passadas_.load(); }
    // Fails, as `falha` says, once the server has finished `mais` answers from now
    // (0: before the next one). Armed while the program waits for nothing.
    void arma(int mais, Falha falha)
    {
        falha_ = falha;
        respostas_ = passadas_.load() + mais;
        if (mais == 0)
            agora_ = true;
    }
    // Fails, as `falha` says, at the first message of the program that holds
    // `texto`, before passing it on (the server never sees it). Armed while the
    // program waits for nothing.
    void armaAntesDe(const QByteArray &texto, Falha falha)
    {
        falha_ = falha;
        const std::lock_guard lock(m_);
        gatilho_ = texto;
    }
    // Falls silent (Mudo) once the server's next data row has been passed on: an answer
    // that stops after its first row. Armed while the program waits for nothing.
    void armaNaLinha()
    {
        falha_ = Falha::Mudo;
        naLinha_ = true;
    }
    // The server's version announced to the program on the connections made from
    // now on, in place of its own (as an older server would announce itself).
    void anunciaVersao(const QByteArray &versao)
    {
        const std::lock_guard lock(m_);
        versao_ = versao;
    }
    // From now on each piece of the server's answers reaches the program `ms` after it
    // came (0: at once again), in order: every answer late by that much.
    void atrasa(int ms) { atrasa(ms, ms); }
    // The server back for the connections made from now on (those that failed stay so).
    void volta() { voltou_ = true; }
    // Whether it has failed.
    bool falhou() const { return mudo_.load(); }
    // From now on each answer of the server reaches the program late, by a delay drawn
    // between `minMs` and `maxMs` (a slow link or a loaded server), the order kept; 0: at once.
    void atrasa(int minMs, int maxMs)
    {
        atrasoMin_ = minMs;
        atrasoMax_ = std::max(minMs, maxMs);
    }

private:
    // One connection: the program's side, the server's, and where the server's
    // stream of messages stands. A side at -1 is closed (or, on the server's side,
    // deaf: kept open but never read).
    struct Par {
        int programa = -1, servidor = -1;
        bool falhou = false;    // passes nothing more
        bool surdo = false;     // the server's side kept open and never read
        int pendentes = 0;      // one-byte answers to encryption requests still due
        bool inicioCliente = true; // the program's untyped first messages
        QByteArray doCliente, doServidor;
        // What the server said, held until its time (atrasa).
        std::deque<std::pair<std::chrono::steady_clock::time_point, QByteArray>> retidas;
    };

    // The held answers whose time came go to the program; the time until the next one.
    int soltaRetidas(std::vector<Par> &pares)
    {
        const auto agora = std::chrono::steady_clock::now();
        int espera = 50;
        for (Par &p : pares) {
            while (!p.retidas.empty() && p.retidas.front().first <= agora) {
                if (p.programa >= 0 && !p.falhou)
                    (void)!::write(p.programa, p.retidas.front().second.constData(),
                                   size_t(p.retidas.front().second.size()));
                p.retidas.pop_front();
            }
            if (!p.retidas.empty())
                espera = std::min<int>(
                    espera,
                    int(std::chrono::duration_cast<std::chrono::milliseconds>(p.retidas.front().first - agora).count())
                        + 1);
        }
        return espera;
    }

    // The failure, on every connection.
    void falha(std::vector<Par> &pares)
    {
        mudo_ = true;
        for (Par &p : pares) {
            p.falhou = true;
            if (falha_ == Falha::CortaPrograma && p.programa >= 0) {
                ::close(p.programa);
                p.programa = -1;
            }
            if (falha_ == Falha::Surdo && p.servidor >= 0 && !p.surdo) {
                // Every packet of the server dropped before the system takes it.
                sock_filter nada[] = {BPF_STMT(BPF_RET | BPF_K, 0)};
                const sock_fprog filtro{1, nada};
                ::setsockopt(p.servidor, SOL_SOCKET, SO_ATTACH_FILTER, &filtro, sizeof filtro);
                p.surdo = true;
            }
        }
    }

    void roda()
    {
        std::vector<Par> pares;
        for (;;) {
            if (agora_.exchange(false) && !mudo_)
                falha(pares);
            std::vector<pollfd> fds{{aviso_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (Par &p : pares) {
                fds.push_back({p.programa, POLLIN, 0}); // a negative descriptor is skipped
                fds.push_back({p.surdo ? -1 : p.servidor, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), soltaRetidas(pares)) < 0)
                continue;
            if (fds[0].revents)
                break;
            if (fds[1].revents & POLLIN) {
                Par p;
                p.programa = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
                p.servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (p.programa >= 0 && p.servidor >= 0
                    && ::connect(p.servidor, reinterpret_cast<const sockaddr *>(&destino_), sizeof destino_) == 0) {
                    // After a cut the link is back: new connections pass; a server that
                    // fell silent, or a link gone deaf, stays so for them too.
                    if (mudo_ && falha_ != Falha::CortaPrograma && !voltou_) {
                        std::vector<Par> nova{p};
                        falha(nova);
                        p = nova.front();
                    }
                    pares.push_back(p);
                } else {
                    for (int fd : {p.programa, p.servidor})
                        if (fd >= 0)
                            ::close(fd);
                }
                continue; // the list of sockets changed
            }
            for (size_t i = 0; i < pares.size(); ++i) {
                Par &p = pares[i];
                for (bool doPrograma : {true, false}) {
                    const pollfd &f = fds[2 + 2 * i + (doPrograma ? 0 : 1)];
                    int &fd = doPrograma ? p.programa : p.servidor;
                    if (f.fd < 0 || fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    char buf[16384];
                    const ssize_t n = ::read(fd, buf, sizeof buf);
                    if (n <= 0) {
                        // A side that closed: the other keeps waiting, as on a silent link.
                        ::close(fd);
                        fd = -1;
                        continue;
                    }
                    if (p.falhou)
                        continue; // taken, passed on to nobody
                    const QByteArray dados(buf, int(n));
                    if (doPrograma) {
                        if (dispara(dados)) {
                            falha(pares);
                            continue;
                        }
                        observaCliente(p, dados);
                        if (p.servidor >= 0)
                            (void)!::write(p.servidor, buf, size_t(n));
                    } else {
                        // Passed on up to the end of the answer that makes it fail.
                        bool falhar = false;
                        const QByteArray saida = observaServidor(p, dados, falhar);
                        if (const int min = atrasoMin_.load(); (min > 0 || !p.retidas.empty()) && !saida.isEmpty()) {
                            // Later than the one held before it, never sooner.
                            thread_local std::mt19937 sorteio(std::random_device{}());
                            const int ms =
                                min > 0 ? std::uniform_int_distribution<int>(min, atrasoMax_.load())(sorteio) : 0;
                            auto quando = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
                            if (!p.retidas.empty())
                                quando = std::max(quando, p.retidas.back().first);
                            p.retidas.emplace_back(quando, saida);
                        } else if (p.programa >= 0) {
                            (void)!::write(p.programa, saida.constData(), size_t(saida.size()));
                        }
                        if (falhar)
                            falha(pares);
                    }
                }
            }
        }
        for (const Par &p : pares)
            for (int fd : {p.programa, p.servidor})
                if (fd >= 0)
                    ::close(fd);
    }

    // Whether what the program sent holds the armed text: the failure comes now.
    bool dispara(const QByteArray &dados)
    {
        const std::lock_guard lock(m_);
        if (gatilho_.isEmpty() || !dados.contains(gatilho_))
            return false;
        gatilho_.clear();
        return true;
    }

    QByteArray anunciada()
    {
        const std::lock_guard lock(m_);
        return versao_;
    }

    // Lengths and codes are read byte by byte: they stand at any offset of the
    // stream, not aligned for a 4-byte read.
    // The program's first messages have no type byte: encryption requests (each
    // answered by one byte) and then the start-up message.
    void observaCliente(Par &p, const QByteArray &dados)
    {
        if (!p.inicioCliente)
            return;
        p.doCliente += dados;
        while (p.inicioCliente && p.doCliente.size() >= 8) {
            const quint32 tamanho = qFromBigEndian<quint32>(p.doCliente.constData());
            const quint32 codigo = qFromBigEndian<quint32>(p.doCliente.constData() + 4);
            if (quint32(p.doCliente.size()) < tamanho)
                return;
            if (tamanho == 8 && (codigo == 80877103 || codigo == 80877104)) // SSLRequest, GSSENCRequest
                ++p.pendentes;
            else
                p.inicioCliente = false;
            p.doCliente.remove(0, int(tamanho));
        }
    }

    // What of `dados` goes on to the program now: its whole messages (a message cut
    // between two reads waits for its end), the server's version rewritten when
    // another is announced; up to the end of the answer after which the proxy fails
    // (`falhar` is then set).
    QByteArray observaServidor(Par &p, const QByteArray &dados, bool &falhar)
    {
        QByteArray saida;
        for (int i = 0; i < dados.size(); ++i) {
            if (p.pendentes > 0 && p.doServidor.isEmpty()) {
                --p.pendentes;
                saida += dados[i];
                continue;
            }
            p.doServidor += dados[i];
            if (p.doServidor.size() < 5)
                continue;
            const quint32 tamanho = qFromBigEndian<quint32>(p.doServidor.constData() + 1);
            if (quint32(p.doServidor.size()) < tamanho + 1)
                continue;
            QByteArray msg = p.doServidor;
            p.doServidor.clear();
            static const QByteArray versao("server_version", int(sizeof "server_version")); // with its ending zero
            if (msg[0] == 'S' && msg.mid(5).startsWith(versao) && !anunciada().isEmpty()) {
                const QByteArray corpo = versao + anunciada() + '\0';
                const quint32 n = htonl(quint32(corpo.size() + 4));
                msg = QByteArray(1, 'S') + QByteArray(reinterpret_cast<const char *>(&n), 4) + corpo;
            }
            saida += msg;
            if (msg[0] == 'D' && naLinha_.exchange(false)) {
                falhar = true;
                return saida;
            }
            if (msg[0] == 'Z' && ++passadas_ == respostas_.load()) {
                falhar = true;
                return saida;
            }
        }
        return saida;
    }

    sockaddr_in destino_{};
    std::atomic<int> respostas_;
    std::atomic<Falha> falha_;
    int escuta_ = -1;
    int aviso_[2] = {-1, -1};
    int porta_ = 0;
    std::atomic<bool> mudo_{false};
    std::atomic<bool> agora_{false};
    std::atomic<bool> naLinha_{false};
    QByteArray versao_; // the server's version as announced to the program, when not its own
    std::atomic<int> passadas_{0};
    std::atomic<int> atrasoMin_{0}, atrasoMax_{0};
    std::atomic<bool> voltou_{false};
    std::mutex m_;
    QByteArray gatilho_;
    std::thread fio_;
};

} // namespace kelmo::test
