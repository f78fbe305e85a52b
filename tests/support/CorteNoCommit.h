#pragma once
#include "support/IntermediarioMudo.h"
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include "support/TestContext.h"
#include "core/TableGateway.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <memory>
#include <utility>

namespace kelmo::test {

// A test of a save whose link is lost at its COMMIT. The program's connection goes
// through a relay and the test reads through a direct connection beside it, which no
// cut reaches; the screen's hold is played by SeguraDeTeste. The relay, by its kind:
// - Revezamento (Tipo::Corta): the COMMIT cut (arma) after the server answered it
//   ("feita": only the answer lost) or before it reached the server, and no new
//   connection taken (each refused a moment after it comes) until the server is back
//   (volta);
// - IntermediarioMudo (Tipo::Intermediario): armed by the test (intermediario()) to
//   fall silent or cut the program's end at a chosen point, until it is ended (encerra).
// Built after the test's context; ok() is checked first (its reason in erro()).
class CorteNoCommit {
public:
    enum class Tipo { Corta, Intermediario };

    // `itens`: query items added to the relay's address (Intermediario only).
    explicit CorteNoCommit(TestContext &t, Tipo tipo = Tipo::Corta,
                           const QList<std::pair<QString, QString>> &itens = {})
        : ctx_(t.ctx)
    {
        if (tipo == Tipo::Corta) {
            relay_ = std::make_unique<Revezamento>(QUrl(t.dbSpec));
            ok_ = atrasDaRevezamento(t.ctx, t.dbSpec, *relay_, direta_, erro_);
            return;
        }
        const QUrl servidor(t.dbSpec);
        mudo_ = std::make_unique<IntermediarioMudo>(servidor.host(), servidor.port(), -1);
        if (!mudo_->ok()) {
            erro_ = QStringLiteral("the relay has no port");
            return;
        }
        ok_ = poeAtras(t.ctx, mudo_->atraves(t.dbSpec, itens), direta_, erro_);
    }
    CorteNoCommit(const CorteNoCommit &) = delete;
    CorteNoCommit &operator=(const CorteNoCommit &) = delete;

    bool ok() const { return ok_; }
    const QString &erro() const { return erro_; }
    // The test's own connection, which no cut reaches.
    Database &direta() { return *direta_; }
    // The relay, by its kind.
    Revezamento &relay() { return *relay_; }
    IntermediarioMudo &intermediario() { return *mudo_; }

    // The hold installed on the context: the clerk takes its way out before question
    // `fechaNa` (0: never).
    SeguraDeTeste *segura(int fechaNa = 0) { return seguraEm(ctx_, fechaNa); }
    // The next COMMIT cut (Corta); `feita`: the server committed it.
    void arma(bool feita) { relay_->cortaNoCommit(feita); }
    bool cortou() const { return mudo_ ? mudo_->falhou() : relay_->cortou(); }
    // The server back for new connections (Corta).
    void volta() { relay_->recusaDepoisDe(0); }
    // The relay ended: the link gone for good, what waits on it ends.
    void encerra()
    {
        mudo_.reset();
        relay_.reset();
    }

private:
    AppContext &ctx_;
    std::unique_ptr<Revezamento> relay_;
    std::unique_ptr<IntermediarioMudo> mudo_;
    std::unique_ptr<Database> direta_;
    bool ok_ = false;
    QString erro_;
};

// The program's next start on the test's workstation: its own connection to the
// test's database and a context on the same program folder, whose messages are
// recorded (every one answered as usual). ok() is checked first (its reason in erro).
struct ProximoInicio {
    explicit ProximoInicio(TestContext &t)
    {
        auto aberta = Database::open(t.dbSpec);
        if (!aberta.ok()) {
            erro = aberta.status.text();
            return;
        }
        ctx.config.setProgramDir(t.dir());
        ctx.clock = std::make_unique<FixedClock>();
        msgs = new ScriptedMessages;
        msgs->lenient = true;
        ctx.messages.reset(msgs);
        ctx.db = std::move(aberta.value);
    }
    bool ok() const { return ctx.db != nullptr; }
    // The saves the workstation's file holds taken up and told, as the start does: the
    // texts said by this call, in order.
    QStringList retoma()
    {
        const qsizetype antes = msgs->shown.size();
        retomaGravacoes(ctx);
        QStringList ditos;
        for (qsizetype i = antes; i < msgs->shown.size(); ++i)
            ditos << msgs->shown.at(i).text;
        return ditos;
    }
    AppContext ctx;
    ScriptedMessages *msgs = nullptr;
    QString erro;
};

// The program of `t` ended without quitting (killed, crashed, the power gone) while
// the workstation's file held `conteudo`, of `quantas` entries: the file as it leaves
// it, each entry naming a process that has ended; what it kept in memory and its
// connection gone with it.
inline void programaMorto(TestContext &t, const QByteArray &conteudo, int quantas)
{
    QProcess acabado;
    acabado.start(QStringLiteral("true"));
    QVERIFY(acabado.waitForStarted());
    const qint64 pid = acabado.processId();
    QVERIFY(acabado.waitForFinished());
    QJsonObject doc = QJsonDocument::fromJson(conteudo).object();
    QJsonArray entradas = doc.value(QStringLiteral("gravacoes")).toArray();
    QCOMPARE(int(entradas.size()), quantas);
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        QJsonObject e = entradas.at(i).toObject();
        e.insert(QStringLiteral("processo"), pid);
        entradas.replace(i, e);
    }
    doc.insert(QStringLiteral("gravacoes"), entradas);
    QFile f(t.dir() + QStringLiteral("/GravacoesPendentes.json"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(doc).toJson());
    f.close();
    t.ctx.gravacoesSoltas.clear();
    t.ctx.db.reset();
}

} // namespace kelmo::test
