#pragma once
// A PostgreSQL server of a test's own: a throw-away cluster in a temporary folder,
// on a free port of 127.0.0.1, made with the newest server programs installed. The
// test may stop it at once (as a crash would), copy its data folder and put the copy
// back (a server brought back from an earlier copy). It is stopped and removed with
// the object, whatever the test did; every wait on its programs is bounded.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelmo::test {

class ServidorDeTeste {
public:
    // `duravel`: each commit reaches the disk before it is answered (without it the
    // server skips its flushes, which is faster but loses what a crash of the machine
    // would).
    explicit ServidorDeTeste(bool duravel = true) : duravel_(duravel)
    {
        if (!dir_.isValid()) {
            motivo_ = QStringLiteral("no temporary folder");
            return;
        }
        QStringList versoes = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versoes.begin(), versoes.end(), [](const QString &a, const QString &b) {
            return a.toDouble() > b.toDouble(); // "17" after "9"
        });
        for (const QString &v : versoes)
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(v))) {
                bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
                break;
            }
        if (bin_.isEmpty()) {
            motivo_ = QStringLiteral("no PostgreSQL server programs");
            return;
        }
        porta_ = portaLivre();
        if (porta_ == 0) {
            motivo_ = QStringLiteral("no free port");
            return;
        }
        // The server refuses to run as root: it runs as postgres, which owns the folder.
        root_ = ::geteuid() == 0;
        if (root_ && !corre({QStringLiteral("chown"), QStringLiteral("-R"), QStringLiteral("postgres"), dir_.path()})) {
            motivo_ = QStringLiteral("the folder cannot be handed to postgres");
            return;
        }
        if (!corre({bin_ + QStringLiteral("initdb"), QStringLiteral("-D"), dados(), QStringLiteral("-A"),
                    QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("kelmo"), QStringLiteral("-E"),
                    QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")})) {
            motivo_ = QStringLiteral("initdb failed: ") + saida_;
            return;
        }
        pronto_ = true;
    }
    ~ServidorDeTeste()
    {
        if (pronto_)
            paraJa();
    }
    ServidorDeTeste(const ServidorDeTeste &) = delete;
    ServidorDeTeste &operator=(const ServidorDeTeste &) = delete;

    bool pronto() const { return pronto_; }
    // Why it is not ready, or what the last program that failed said.
    QString motivo() const { return motivo_.isEmpty() ? saida_ : motivo_; }
    quint16 porta() const { return porta_; }
    QString endereco() const
    {
        return QStringLiteral("postgresql://127.0.0.1:%1/postgres?user=kelmo&connect_timeout=5").arg(porta_);
    }
    // pg_ctl waits for the server's start or stop at most two minutes: on a loaded
    // machine a recovery after an immediate stop takes longer than usual.
    bool inicia()
    {
        QString opcoes = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(porta_).arg(dir_.path());
        if (!duravel_)
            opcoes += QStringLiteral(" -c fsync=off");
        return corre({bin_ + QStringLiteral("pg_ctl"), QStringLiteral("-D"), dados(), QStringLiteral("-w"),
                      QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                      QStringLiteral("-o"), opcoes, QStringLiteral("start")});
    }
    // A clean stop: the sessions are ended, what was committed is on disk.
    bool para() { return pare(QStringLiteral("fast")); }
    // Stopped at once, as a crash would: what was committed is recovered from the
    // write-ahead log as it starts again.
    bool paraJa() { return pare(QStringLiteral("immediate")); }
    // The data folder copied aside (the server stopped), to be put back later.
    bool copia()
    {
        return corre({QStringLiteral("cp"), QStringLiteral("-a"), dados(), dir_.filePath(QStringLiteral("copia"))});
    }
    // The copy put back in place of the data folder (the server stopped).
    bool voltaACopia()
    {
        return corre({QStringLiteral("rm"), QStringLiteral("-rf"), dados()})
            && corre({QStringLiteral("cp"), QStringLiteral("-a"), dir_.filePath(QStringLiteral("copia")), dados()});
    }

private:
    QString dados() const { return dir_.filePath(QStringLiteral("dados")); }
    bool pare(const QString &modo)
    {
        return corre({bin_ + QStringLiteral("pg_ctl"), QStringLiteral("-D"), dados(), QStringLiteral("-w"),
                      QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-m"), modo, QStringLiteral("stop")});
    }
    static quint16 portaLivre()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        quint16 porta = 0;
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&a), n) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
            porta = ntohs(a.sin_port);
        if (s >= 0)
            ::close(s);
        return porta;
    }
    // Runs a program (as postgres when the test runs as root, chown apart), three
    // minutes at most: past pg_ctl's own two, as initdb and a copy of the data
    // folder take many times their usual seconds on a busy machine.
    bool corre(QStringList comando)
    {
        QString programa = comando.takeFirst();
        if (root_ && programa != u"chown") {
            comando = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), programa}
                + comando;
            programa = QStringLiteral("runuser");
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(dir_.path());
        p.start(programa, comando);
        const bool acabou = p.waitForFinished(180000);
        if (!acabou) {
            p.kill();
            p.waitForFinished(5000);
        }
        saida_ = QString::fromLocal8Bit(p.readAll());
        return acabou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Under /tmp itself: the server's user must reach it, and a test's own temporary
    // folder may be closed to others.
    QTemporaryDir dir_{QStringLiteral("/tmp/kelmo-srv-XXXXXX")};
    QString bin_;
    quint16 porta_ = 0;
    bool duravel_ = true;
    bool root_ = false;
    bool pronto_ = false;
    QString motivo_;
    QString saida_;
};

} // namespace kelmo::test
