#pragma once
#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelmo::test {

// A server on 127.0.0.1 that takes every connection and never answers: the
// system accepts the connections into the listen queue, nobody reads them.
class ServidorMudo {
public:
    ServidorMudo()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&a), n) == 0 && ::listen(fd_, 16) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~ServidorMudo()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;

    bool ok() const { return port_ > 0; }
    // Its address, with the shortest connection timeout libpq takes (it reads 1 as 2 seconds).
    QString endereco() const
    {
        return QStringLiteral("postgresql://127.0.0.1:%1/kelmo?user=kelmo&connect_timeout=1").arg(port_);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace kelmo::test
