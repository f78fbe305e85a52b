#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "core/Senha.h"
#include "platform/Fontes.h"
#include "ui/PonteiroTela.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace kelmo::test {

int ScriptedMessages::show(const QString &text, int style, const QString &title)
{
    shown.append({title, text, style});
    if (answers.isEmpty()) {
        if (!lenient)
            QTest::qFail(qPrintable(QStringLiteral("unexpected message: [%1] %2").arg(style).arg(text)), __FILE__, __LINE__);
        const int buttons = style & 7;
        return buttons == 4 || buttons == 3 ? Resp::Yes : Resp::Ok;
    }
    return answers.takeFirst();
}

int RecordingNavigator::showModal(const QString &form, const std::function<void(QWidget *)> &preset)
{
    opened.append(form);
    auto it = onOpen.find(form);
    if (it != onOpen.end())
        return it.value()();
    if (driver && ctx) {
        if (const FormFactory *f = FormRegistry::instance().find(form)) {
            QWidget *w = (*f)(*ctx, nullptr);
            if (preset)
                preset(w);
            visible.append(form);
            int r = driver(form, w);
            visible.removeOne(form);
            delete w;
            return r;
        }
    }
    return 0;
}

bool onPostgres()
{
    return qEnvironmentVariable("KELMO_TEST_ENGINE") == u"pg";
}

static QString pgBase()
{
    QString base = qEnvironmentVariable("KELMO_TEST_PG");
    return base;
}

QString freshDatabaseSpec(const QString &dir, QString *schemaOut)
{
    if (!onPostgres()) {
        if (schemaOut) schemaOut->clear();
        return QDir(dir).filePath(QStringLiteral("kelmo-test.db"));
    }
    static QAtomicInt counter;
    QString schema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    if (schemaOut) *schemaOut = schema;
    QString base = pgBase();
    return base + (base.contains(u'?') ? u'&' : u'?') + QStringLiteral("schema=") + schema;
}

void dropSchema(const QString &schema)
{
    if (schema.isEmpty())
        return;
    auto r = Database::open(pgBase());
    if (r.ok())
        r.value->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
}

TestContext::TestContext(bool runStartup)
{
    if (onPostgres() && pgBase().isEmpty())
        qFatal("KELMO_TEST_ENGINE=pg needs KELMO_TEST_PG (a postgresql:// address)");
    instalaSubstitutosDeFonte();
    // The suite stores passwords by the hundred: hash them at the least cost.
    defineCustoSenha(CustoSenha::Minimo);
    ctx.config.setProgramDir(tmp_.path());
    auto m = std::make_unique<ScriptedMessages>();
    msgs = m.get();
    ctx.messages = std::move(m);
    auto n = std::make_unique<RecordingNavigator>();
    nav = n.get();
    nav->ctx = &ctx;
    ctx.navigator = std::move(n);
    auto c = std::make_unique<FixedClock>();
    clock = c.get();
    ctx.clock = std::move(c);
    ctx.ponteiro = std::make_unique<PonteiroTela>();
    dbSpec = freshDatabaseSpec(tmp_.path(), &schema_);
    // Servidor.ini names it, so the file must be there (an empty file is an empty database).
    if (!onPostgres())
        QFile(dbSpec).open(QIODevice::WriteOnly);
    writeFile(QStringLiteral("Servidor.ini"), QStringLiteral("[DataBase]\nPathName=%1\n").arg(dbSpec).toUtf8());
    if (runStartup) {
        DbStatus st = InicializaSistema(ctx);
        if (!st.ok())
            qFatal("start-up failed: %s", qPrintable(st.text()));
    }
}

TestContext::~TestContext()
{
    ctx.db.reset();
    dropSchema(schema_);
}

void TestContext::writeFile(const QString &name, const QByteArray &content)
{
    QFile f(QDir(tmp_.path()).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

} // namespace kelmo::test
