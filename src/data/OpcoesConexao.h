#pragma once
#include <QString>
#include <QStringList>

class QUrlQuery;

namespace kelmo {

// The client library's options for a PostgreSQL address (its query items).
struct OpcoesPostgres {
    int conexaoS = 0;  // the wait for the connection (connect_timeout)
    int respostaS = 0; // the wait for any answer once connected (reply_timeout)
    QStringList lista; // each option as key=value, values quoted (a libpq connection string's parts)
    QString texto;     // for QSqlDatabase::setConnectOptions
};

// Every wait is bounded: the connection by connect_timeout; once connected, a link
// or server gone for good by TCP keepalives and a user timeout of reply_timeout
// (the program's watch of the connection takes the same limit for a server that
// stays silent). No GSSAPI negotiation unless the address (or the client library's
// environment) names gssencmode, sslmode or Kerberos: gssencmode, sslmode, krbsrvname
// and gsslib named by the address are passed on as written.
OpcoesPostgres opcoesPostgres(const QUrlQuery &consulta);
// A value as one option of the client library (key='value'), whatever it holds.
QString entreAspas(QString valor);

// What every session asks the server to watch of its workstation's link (TCP
// keepalives and a user timeout, settings any role may give its own session): a
// workstation switched off, crashed or cut from the network in the middle of a save
// is noticed within about a minute, its session ended and what its transaction held
// (row locks, the numbers it inserted) given back, instead of at the system's two
// hours. A workstation that answers the network is never cut by it, however long its
// session stays idle.
struct SinaisDeVida {
    int ociosoS = 30;     // tcp_keepalives_idle: the first probe after this much silence
    int intervaloS = 10;  // tcp_keepalives_interval
    int sondas = 3;       // tcp_keepalives_count
    int limiteMs = 60000; // tcp_user_timeout: data sent and never acknowledged, or probes unanswered
};
// The calls that set them on a session, as a select list ("set_config(...), ...").
QString ajustesSinaisDeVida(const SinaisDeVida &s);
// The same as the value of the client library's `options` (for the outside tools).
QString opcoesSinaisDeVida(const SinaisDeVida &s);

} // namespace kelmo
