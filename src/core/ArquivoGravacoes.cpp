#include "core/ArquivoGravacoes.h"
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include "core/GravacoesGuardadas.h"
#include "core/Mensagens.h"
#include "platform/GravacaoArquivo.h"
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <algorithm>

// The workstation's file of the saves not known (GravacoesPendentes.json), the saves
// of this run on it, and what the program's start and end tell of them.

namespace kelmo {

namespace {

constexpr const char *ArquivoGravacoes = "GravacoesPendentes.json";

// The address of the database, as the saves kept for a later run are filed under.
QString bancoDe(AppContext &ctx) { return ctx.config.lePathDataBase(); }

QJsonArray leArquivoGravacoes(AppContext &ctx)
{
    QFile f(ctx.config.fileInProgramDir(QString::fromLatin1(ArquivoGravacoes)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("gravacoes")).toArray();
}

// When the process `pid` started (its start time as the system counts it); empty when
// there is no such process.
QString inicioDoProcesso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray linha = f.readAll();
    // The command's name, in brackets, may hold spaces: the fields after it, from the
    // state (the third), hold the start time in the 22nd.
    const qsizetype fim = linha.lastIndexOf(')');
    if (fim < 0)
        return QString();
    const QList<QByteArray> campos = linha.mid(fim + 2).split(' ');
    return campos.size() > 19 ? QString::fromLatin1(campos.at(19)) : QString();
}

// This run of the program, as the file tells one run's saves from another's (several
// runs may share a program folder): its process and when that started.
struct Execucao {
    qint64 pid;
    QString inicio;
};
Execucao estaExecucao()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return {pid, inicioDoProcesso(pid)};
}

bool daExecucao(const QJsonObject &o, const Execucao &e)
{
    return o.value(QStringLiteral("processo")).toInteger() == e.pid
        && o.value(QStringLiteral("inicio")).toString() == e.inicio;
}

// Whether an entry is of another run of the program that is still running.
bool deOutraExecucaoViva(const QJsonObject &o)
{
    if (!o.contains(QStringLiteral("processo")) || daExecucao(o, estaExecucao()))
        return false;
    const QString inicio = o.value(QStringLiteral("inicio")).toString();
    return !inicio.isEmpty() && inicioDoProcesso(o.value(QStringLiteral("processo")).toInteger()) == inicio;
}

QStringList guardaDe(const QJsonObject &o)
{
    QStringList r;
    for (const QJsonValue &g : o.value(QStringLiteral("guarda")).toArray())
        r << g.toString();
    return r;
}

} // namespace

namespace guardadas {

bool guardaNaEstacao(AppContext &ctx, QString *motivo)
{
    const QString banco = bancoDe(ctx);
    const Execucao eu = estaExecucao();
    // This run's: those it keeps (of an earlier run too, taken up at its start) and
    // those still held or kept by their owner.
    QList<const AppContext::GravacaoSolta *> nossas;
    for (const auto *lista : {&ctx.gravacoesSoltas, &ctx.gravacoesEmCurso})
        for (const AppContext::GravacaoSolta &s : *lista)
            nossas << &s;
    QList<QStringList> guardas;
    QJsonArray todas;
    for (const AppContext::GravacaoSolta *s : std::as_const(nossas)) {
        QStringList guarda = s->guarda;
        if (guarda.isEmpty() && s->numero != 0 && ctx.db)
            guarda = ctx.database().guardaDaGravacao(s->numero);
        if (guarda.isEmpty() || guardas.contains(guarda))
            continue;
        guardas << guarda;
        QJsonObject o{{QStringLiteral("banco"), banco},
                      {QStringLiteral("nome"), s->nome},
                      {QStringLiteral("tipo"), s->tipo},
                      {QStringLiteral("guarda"), QJsonArray::fromStringList(guarda)},
                      {QStringLiteral("estacao"), ctx.workstation},
                      {QStringLiteral("processo"), eu.pid},
                      {QStringLiteral("inicio"), eu.inicio}};
        if (s->apurada >= 0)
            o.insert(QStringLiteral("apurada"), s->apurada == 1);
        if (!s->seguimento.vazio())
            o.insert(QStringLiteral("seguimento"),
                     QJsonObject{{QStringLiteral("tipo"), s->seguimento.tipo},
                                 {QStringLiteral("dados"), QJsonObject::fromVariantMap(s->seguimento.dados)}});
        todas << o;
    }
    // Those of another database, another workstation or another run stay as they
    // are, unless this run has taken them up; those of this run are written above.
    QJsonArray outras;
    for (const QJsonValue &v : leArquivoGravacoes(ctx)) {
        const QJsonObject o = v.toObject();
        if (!daExecucao(o, eu) && !(o.value(QStringLiteral("banco")).toString() == banco && guardas.contains(guardaDe(o))))
            outras << v;
    }
    for (const QJsonValue &v : std::as_const(todas))
        outras << v;
    const QString nome = ctx.config.fileInProgramDir(QString::fromLatin1(ArquivoGravacoes));
    if (outras.isEmpty()) {
        if (!QFile::exists(nome) || QFile::remove(nome))
            return true;
        if (motivo)
            *motivo = QStringLiteral("não foi possível apagar o arquivo %1").arg(nome);
        return false;
    }
    const QByteArray dados = QJsonDocument(QJsonObject{{QStringLiteral("gravacoes"), outras}}).toJson();
    QString erro;
    // A file that cannot be written anew (a full disk) is written over where it stands
    // when what it holds now fits in it: a save told leaves it all the same, and is
    // never told again by the next start.
    if (!gravaArquivo(nome, dados, &erro) && !reescreveNoLugar(nome, dados, ' ')) {
        if (motivo) {
            *motivo = erro;
            if (motivo->endsWith(u'.'))
                motivo->chop(1);
        }
        return false;
    }
    return true;
}

// The save `n` of this run, left not known now, put on the workstation's file at once
// (before any window shows): a program that ends without quitting tells it at its next
// start.
// One already there (put by the connection as it was left not known) takes the
// save's name and what follows it.
bool poeEmCurso(AppContext &ctx, quint64 n, const QString &nome, TipoGravacao tipo, const Seguimento *seguimento,
                bool propria, QString *motivo)
{
    AppContext::GravacaoSolta *s = nullptr;
    for (AppContext::GravacaoSolta &k : ctx.gravacoesEmCurso)
        if (k.numero == n)
            s = &k;
    if (!s) {
        s = &ctx.gravacoesEmCurso.emplaceBack();
        s->numero = n;
        s->guarda = ctx.database().guardaDaGravacao(n);
    }
    s->nome = nome;
    s->tipo = int(tipo);
    s->seguimento = seguimento ? *seguimento : Seguimento{};
    s->propria = propria;
    return guardaNaEstacao(ctx, motivo);
}

// The commit whose answer is late, kept as `guarda` (Database::guardaDoCommitEmEspera),
// put on the workstation's file while it is waited for, under the save's name: a program
// that ends meanwhile tells it at its next start. Taken off once the answer came (the
// caller writes the file again), or once the commit, left not known, is kept as such.
bool poeEmEspera(AppContext &ctx, const QStringList &guarda, const QString &nome, TipoGravacao tipo,
                 const Seguimento *seguimento, QString *motivo)
{
    AppContext::GravacaoSolta s;
    s.guarda = guarda;
    s.nome = nome;
    s.tipo = int(tipo);
    if (seguimento)
        s.seguimento = *seguimento;
    ctx.gravacoesEmCurso << s;
    return guardaNaEstacao(ctx, motivo);
}

bool tiraEmEspera(AppContext &ctx, const QStringList &guarda)
{
    for (qsizetype i = 0; i < ctx.gravacoesEmCurso.size(); ++i)
        if (ctx.gravacoesEmCurso.at(i).numero == 0 && ctx.gravacoesEmCurso.at(i).guarda == guarda) {
            ctx.gravacoesEmCurso.removeAt(i);
            return true;
        }
    return false;
}

// Takes the save `n` off the list of this run's saves not known (the caller writes the
// file again).
std::optional<AppContext::GravacaoSolta> tiraEmCurso(AppContext &ctx, quint64 n)
{
    for (qsizetype i = 0; i < ctx.gravacoesEmCurso.size(); ++i)
        if (ctx.gravacoesEmCurso.at(i).numero == n)
            return ctx.gravacoesEmCurso.takeAt(i);
    return std::nullopt;
}

// The same, known now: off the file too.
void esqueceEmCurso(AppContext &ctx, quint64 n)
{
    if (tiraEmCurso(ctx, n))
        guardaNaEstacao(ctx);
}

} // namespace guardadas

using namespace guardadas;

void vigiaGravacoesProprias(AppContext &ctx)
{
    if (!ctx.db)
        return;
    Database *db = ctx.db.get();
    db->defineAvisoPendente([&ctx, db](quint64 n, Database::Apurada a) {
        if (ctx.db.get() != db)
            return;
        if (a == Database::Apurada::Incerta) {
            // A form's save that no screen holds names it once its try ends.
            if (std::none_of(ctx.gravacoesEmCurso.cbegin(), ctx.gravacoesEmCurso.cend(),
                             [n](const AppContext::GravacaoSolta &s) { return s.numero == n; }))
                poeEmCurso(ctx, n, QString(), TipoGravacao::Gravacao, nullptr, true);
            return;
        }
        for (qsizetype i = 0; i < ctx.gravacoesEmCurso.size(); ++i)
            if (ctx.gravacoesEmCurso.at(i).numero == n && ctx.gravacoesEmCurso.at(i).propria) {
                ctx.gravacoesEmCurso.removeAt(i);
                guardaNaEstacao(ctx);
                return;
            }
        // A save still to be told: what the server said goes on the file with it.
        bool mudou = false;
        for (auto *lista : {&ctx.gravacoesSoltas, &ctx.gravacoesEmCurso})
            for (AppContext::GravacaoSolta &s : *lista)
                if (s.numero == n && s.apurada < 0) {
                    s.apurada = a == Database::Apurada::Gravada ? 1 : 0;
                    mudou = true;
                }
        if (mudou)
            guardaNaEstacao(ctx);
    });
}

void terminaGravacoes(AppContext &ctx)
{
    if (!ctx.db)
        return;
    ctx.silencio = 0; // what is said now is the last word of the run
    // What follows a save found stored now is named, not run: the program is ending.
    ++ctx.semSeguimento;
    const auto devolve = qScopeGuard([&ctx] { --ctx.semSeguimento; });
    Database &db = ctx.database();
    // Those held or kept by their owner are kept as the others now.
    for (const AppContext::GravacaoSolta &s : std::as_const(ctx.gravacoesEmCurso))
        if (std::none_of(ctx.gravacoesSoltas.cbegin(), ctx.gravacoesSoltas.cend(),
                         [&s](const AppContext::GravacaoSolta &k) { return mesmaSolta(k, s); }))
            ctx.gravacoesSoltas << s;
    ctx.gravacoesEmCurso.clear();
    // A write of the program's own left not known is kept as well, unnamed.
    if (const quint64 n = db.gravacaoPendente(); n != 0
        && std::none_of(ctx.gravacoesSoltas.cbegin(), ctx.gravacoesSoltas.cend(),
                        [n](const AppContext::GravacaoSolta &s) { return s.numero == n; })) {
        AppContext::GravacaoSolta s;
        s.numero = n;
        ctx.gravacoesSoltas << s;
    }
    // Each asked once; the file then holds only those still not known, before a word
    // is said.
    QList<AppContext::GravacaoSolta> ficam;
    QList<std::pair<AppContext::GravacaoSolta, bool>> sabidas;
    while (!ctx.gravacoesSoltas.isEmpty()) {
        AppContext::GravacaoSolta s = ctx.gravacoesSoltas.takeFirst();
        Database::Apurada a;
        if (ctx.aguardaGravacao) {
            // Asked apart, the window showing it: the screen never waits on a silent server.
            EsperaGravacao espera(ctx.clk(), [&ctx, &s] { return perguntaDe(ctx, s); }, s.nome, TipoGravacao(s.tipo),
                                  aparteDe(ctx, s));
            a = ctx.aguardaGravacao->pergunta(espera);
        } else {
            a = perguntaDe(ctx, s);
        }
        if (a != Database::Apurada::Incerta) {
            sabidas.append({s, a == Database::Apurada::Gravada});
            continue;
        }
        if (s.numero != 0) {
            if (s.guarda.isEmpty())
                s.guarda = db.guardaDaGravacao(s.numero);
            s.numero = 0;
        }
        if (!s.guarda.isEmpty())
            ficam << s;
    }
    ctx.gravacoesSoltas = ficam;
    QString motivo;
    const bool guardou = guardaNaEstacao(ctx, &motivo);
    for (const auto &[s, gravada] : std::as_const(sabidas))
        msg(ctx, gravada ? 64 : 48, textoDoDesfecho(s, gravada, false), true);
    for (const AppContext::GravacaoSolta &s : std::as_const(ficam)) {
        const auto tipo = TipoGravacao(s.tipo);
        msg(ctx, 48,
            guardou ? textoGravacaoAteProximoInicio(s.nome, tipo)
                    : textoGravacaoNaoGuardada(s.nome, tipo, motivo),
            true);
    }
}

void retomaGravacoes(AppContext &ctx)
{
    const QString banco = bancoDe(ctx);
    bool tomou = false;
    for (const QJsonValue &v : leArquivoGravacoes(ctx)) {
        const QJsonObject o = v.toObject();
        // This database's, of this workstation (a file of the current release names
        // none), of no other run still running.
        const QString estacao = o.value(QStringLiteral("estacao")).toString();
        if (o.value(QStringLiteral("banco")).toString() != banco || (!estacao.isEmpty() && estacao != ctx.workstation)
            || deOutraExecucaoViva(o))
            continue;
        AppContext::GravacaoSolta s;
        s.nome = o.value(QStringLiteral("nome")).toString();
        s.tipo = o.value(QStringLiteral("tipo")).toInt();
        s.guarda = guardaDe(o);
        if (o.contains(QStringLiteral("apurada")))
            s.apurada = o.value(QStringLiteral("apurada")).toBool() ? 1 : 0;
        const QJsonObject seg = o.value(QStringLiteral("seguimento")).toObject();
        s.seguimento.tipo = seg.value(QStringLiteral("tipo")).toString();
        s.seguimento.dados = seg.value(QStringLiteral("dados")).toObject().toVariantMap();
        const auto mesma = [&s](const AppContext::GravacaoSolta &k) { return k.guarda == s.guarda; };
        if (!s.guarda.isEmpty() && std::none_of(ctx.gravacoesSoltas.cbegin(), ctx.gravacoesSoltas.cend(), mesma)
            && std::none_of(ctx.gravacoesEmCurso.cbegin(), ctx.gravacoesEmCurso.cend(), mesma)) {
            ctx.gravacoesSoltas << s;
            tomou = true;
        }
    }
    // Taken up by this run: the file holds them as its own.
    if (tomou)
        guardaNaEstacao(ctx);
    // Told now, before a login: what follows one found stored is named.
    ++ctx.semSeguimento;
    apuraGravacoesSoltas(ctx);
    --ctx.semSeguimento;
}

} // namespace kelmo
