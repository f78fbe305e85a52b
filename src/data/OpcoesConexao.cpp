/*
 * Turns a PostgreSQL address's query items into libpq options, and a set of keepalive values into
 * server settings. The first path reads the waits, adds fixed client-side keepalives, then the
 * quoted security items, and hands the same options back both as a list and as one joined text.
 * The second path feeds one table of names and values to two writers, one producing SQL calls and
 * the other command-line switches, so both carry the same settings.
 */
#include "data/OpcoesConexao.h"
#include "data/Database.h"
#include <QStringList>
#include <QUrlQuery>

namespace kelmo {

namespace {

// A whole number of seconds the address names, or the default.
int segundos(const QUrlQuery &q, const QString &nome, int padrao)
{
    bool dado = false;
    // A missing item, "abc", "0" and "-5" all end in the default, since toInt clears the flag or
    // the value is not positive.
    const int s = q.queryItemValue(nome).toInt(&dado);
    return dado && s > 0 ? s : padrao;
}

} // namespace

QString entreAspas(QString v)
{
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would itself be doubled. So a'b\c becomes 'a\'b\\c'.
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

OpcoesPostgres opcoesPostgres(const QUrlQuery &q)
{
    OpcoesPostgres o;
    o.conexaoS = segundos(q, QStringLiteral("connect_timeout"), Database::DefaultConnectTimeout);
    o.respostaS = segundos(q, QStringLiteral("reply_timeout"), Database::DefaultReplyTimeout);
    // tcp_user_timeout is in milliseconds: a wait of 30 s gives 30000, multiplied in 64 bits so
    // that a large wait cannot overflow int. An idle link is probed after 10 s, then every 5 s,
    // and dropped after 3 unanswered probes, about 25 s in all.
    QStringList opcoes{QStringLiteral("connect_timeout=%1").arg(o.conexaoS),
                       QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=10"),
                       QStringLiteral("keepalives_interval=5"), QStringLiteral("keepalives_count=3"),
                       QStringLiteral("tcp_user_timeout=%1").arg(qint64(o.respostaS) * 1000)};
    // The encryption and authentication the address asks for.
    static const char *const seguranca[] = {"gssencmode", "sslmode", "krbsrvname", "gsslib"};
    // Paired by index with the names above: keep both in the same order and the loop's count in
    // step.
    static const char *const ambiente[] = {"PGGSSENCMODE", "PGSSLMODE", "PGKRBSRVNAME", "PGGSSLIB"};
    bool pedida = false;
    for (int i = 0; i < 4; ++i) {
        const QString nome = QString::fromLatin1(seguranca[i]);
        if (q.hasQueryItem(nome)) {
            opcoes << nome + u'=' + entreAspas(q.queryItemValue(nome, QUrl::FullyDecoded));
            pedida = true;
        }
        // A variable set to an empty text counts too; any one of the four, from either source,
        // keeps gssencmode=disable out.
        pedida = pedida || qEnvironmentVariableIsSet(ambiente[i]);
    }
    // Asking a server that offers none costs the start the Kerberos look-ups.
    if (!pedida)
        opcoes << QStringLiteral("gssencmode=disable");
    o.lista = opcoes;
    o.texto = opcoes.join(u';');
    return o;
}

namespace {

QList<std::pair<QLatin1String, int>> valores(const SinaisDeVida &s)
{
    return {{QLatin1String("tcp_keepalives_idle"), s.ociosoS},
            {QLatin1String("tcp_keepalives_interval"), s.intervaloS},
            {QLatin1String("tcp_keepalives_count"), s.sondas},
            {QLatin1String("tcp_user_timeout"), s.limiteMs}};
}

} // namespace

QString ajustesSinaisDeVida(const SinaisDeVida &s)
{
    QStringList out;
    for (const auto &[nome, valor] : valores(s))
        out << QStringLiteral("pg_catalog.set_config('%1', '%2', false)").arg(nome).arg(valor);
    // The false makes each setting last for the session, not just the current transaction.
    return out.join(QStringLiteral(", "));
}

QString opcoesSinaisDeVida(const SinaisDeVida &s)
{
    QStringList out;
    for (const auto &[nome, valor] : valores(s))
        out << QStringLiteral("-c %1=%2").arg(nome).arg(valor);
    return out.join(u' ');
}

} // namespace kelmo
