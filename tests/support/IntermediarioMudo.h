#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>
#include <arpa/inet.h>
#include <fcntl.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelmo::test {

// A proxy on 127.0.0.1 between the program and the test's PostgreSQL server that
// falls silent: it passes everything on until the server has finished `respostas`
// answers (ReadyForQuery messages, the connection's own set-up counted), and from
// then on passes nothing either way, keeping both connections open and taking what
// the program sends, as a server whose machine still answers the network but that
// no longer answers the program. With `respostas` < 0 it never falls silent and
// only counts the answers.
class IntermediarioMudo {
public:
    IntermediarioMudo(const QString &host, int porta, int respostas) : respostas_(respostas)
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

private:
    // One connection: the program's side, the server's, and where the server's
    // stream of messages stands.
    struct Par {
        int programa = -1, servidor = -1;
        int pendentes = 0;      // one-byte answers to encryption requests still due
        bool inicioCliente = true; // the program's untyped first messages
        QByteArray doCliente, doServidor;
    };

    void roda()
    {
        std::vector<Par> pares;
        for (;;) {
            std::vector<pollfd> fds{{aviso_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (const Par &p : pares)
                fds.push_back({p.programa, POLLIN, 0}), fds.push_back({p.servidor, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
                break;
            if (fds[1].revents & POLLIN) {
                Par p;
                p.programa = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
                p.servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (p.programa >= 0 && p.servidor >= 0
                    && ::connect(p.servidor, reinterpret_cast<const sockaddr *>(&destino_), sizeof destino_) == 0) {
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
                    if (!(f.revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    char buf[16384];
                    const ssize_t n = ::read(f.fd, buf, sizeof buf);
                    if (n <= 0)
                        continue; // a side that closed: the other keeps waiting, as on a silent link
                    if (mudo_)
                        continue; // taken, passed on to nobody
                    const QByteArray dados(buf, int(n));
                    if (doPrograma) {
                        observaCliente(p, dados);
                        (void)!::write(p.servidor, buf, size_t(n));
                    } else {
                        // Passed on up to the end of the answer that makes it fall silent.
                        const int ate = observaServidor(p, dados);
                        (void)!::write(p.programa, buf, size_t(ate));
                    }
                }
            }
        }
        for (const Par &p : pares)
            ::close(p.programa), ::close(p.servidor);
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

    // How much of `dados` is passed on: all of it, or up to the end of the answer
    // after which the proxy falls silent.
    int observaServidor(Par &p, const QByteArray &dados)
    {
        for (int i = 0; i < dados.size(); ++i) {
            if (p.pendentes > 0 && p.doServidor.isEmpty()) {
                --p.pendentes;
                continue;
            }
            p.doServidor += dados[i];
            if (p.doServidor.size() < 5)
                continue;
            const quint32 tamanho = qFromBigEndian<quint32>(p.doServidor.constData() + 1);
            if (quint32(p.doServidor.size()) < tamanho + 1)
                continue;
            const bool pronto = p.doServidor[0] == 'Z';
            p.doServidor.clear();
            if (pronto && ++passadas_ == respostas_) {
                mudo_ = true;
                return i + 1;
            }
        }
        return int(dados.size());
    }

    sockaddr_in destino_{};
    const int respostas_;
    int escuta_ = -1;
    int aviso_[2] = {-1, -1};
    int porta_ = 0;
    bool mudo_ = false;
    std::atomic<int> passadas_{0};
    std::thread fio_;
};

} // namespace kelmo::test
