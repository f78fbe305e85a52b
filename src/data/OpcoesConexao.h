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

} // namespace kelmo
