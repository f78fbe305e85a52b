#include "support/TestContext.h"
#include "platform/TextDevices.h"
#include <QDir>
#include <QFile>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstTextDevices : public QObject {
    Q_OBJECT
private slots:
    void jobGoesOutAsExactBytes();
    void devicesComeFromConfig();
    void failingDeviceIsReportedAndNothingElseIsLost();
    void realDevicesAreMadeOnFirstUse();
};

// ESC @ (reset), an accented line, a byte above 127 as a control code, a cut.
static void escreveTicket(ImpressaoTexto &t)
{
    t.escreveBytes(QByteArray("\x1b@", 2));
    t.imprime(QStringLiteral("Avaliação física – José"));
    t.escreveBytes(QByteArray("\x1bJ\x96", 3));
    t.escreve(QStringLiteral("Fim"));
    t.imprime();
    t.escreveBytes(QByteArray("\x1di", 2));
}

static const QByteArray kTicket = QByteArray("\x1b@", 2) + "Avalia\xe7\xe3o f\xedsica \x96 Jos\xe9\r\n"
    + QByteArray("\x1bJ\x96", 3) + "Fim\r\n" + QByteArray("\x1di", 2);

void TstTextDevices::jobGoesOutAsExactBytes()
{
    TestContext t;
    auto dev = std::make_shared<RecordingTextDevices>();
    t.ctx.textDevices = dev;
    ImpressaoTexto job(t.ctx, "COM1");
    escreveTicket(job);
    QVERIFY(job.fecha());
    QCOMPARE(dev->received.value("com1"), kTicket);
    QVERIFY(job.bytes().isEmpty());
}

void TstTextDevices::devicesComeFromConfig()
{
    TestContext t;
    // A file standing in for the device; it must exist already (devices are never created).
    const QString lpt = QDir(t.dir()).filePath("lp-fake");
    const QString com = QDir(t.dir()).filePath("tty-fake");
    for (const QString &f : {lpt, com}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    t.writeFile("Config.ini", QStringLiteral("[Dispositivos]\nlpt1=%1\nCOM1=%2\n").arg(lpt, com).toUtf8());
    LinuxTextDevices dev(t.ctx);
    QCOMPARE(dev.target("LPT1"), lpt);
    QCOMPARE(dev.target("com1"), com);
    t.ctx.textDevices = std::make_shared<LinuxTextDevices>(t.ctx);
    ImpressaoTexto job(t.ctx, "lpt1");
    escreveTicket(job);
    QVERIFY(job.fecha());
    QFile f(lpt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kTicket);
    QCOMPARE(QFileInfo(com).size(), 0);
    // Without the section the defaults hold.
    TestContext t2;
    LinuxTextDevices d2(t2.ctx);
    QCOMPARE(d2.target("lpt1"), QString("/dev/lp0"));
    QCOMPARE(d2.target("COM1"), QString("/dev/ttyS0"));
}

void TstTextDevices::failingDeviceIsReportedAndNothingElseIsLost()
{
    TestContext t;
    const QString missing = QDir(t.dir()).filePath("nao-existe");
    t.writeFile("Config.ini", QStringLiteral("[Dispositivos]\nlpt1=%1\n").arg(missing).toUtf8());
    t.ctx.textDevices = std::make_shared<LinuxTextDevices>(t.ctx);
    t.ctx.st.MsgTitulo = "Academia";
    t.msgs->answer(Resp::Ok);
    ImpressaoTexto job(t.ctx, "lpt1");
    job.imprime("Recibo");
    QVERIFY(!job.fecha());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(t.msgs->lastText().contains("\"lpt1\""));
    QVERIFY(t.msgs->lastText().contains(missing));
    QVERIFY(!QFile::exists(missing)); // never created

    // The recording fake refuses as asked and keeps the other device's job.
    auto dev = std::make_shared<RecordingTextDevices>();
    dev->failing.insert("lpt1");
    t.ctx.textDevices = dev;
    t.msgs->answer(Resp::Ok);
    ImpressaoTexto a(t.ctx, "lpt1");
    a.imprime("x");
    QVERIFY(!a.fecha());
    ImpressaoTexto b(t.ctx, "COM1");
    b.imprime("y");
    QVERIFY(b.fecha());
    QCOMPARE(dev->received.value("com1"), QByteArray("y\r\n"));
    QVERIFY(!dev->received.contains("lpt1"));
}

void TstTextDevices::realDevicesAreMadeOnFirstUse()
{
    TestContext t;
    QVERIFY(!t.ctx.textDevices);
    TextDevices &d = textDevices(t.ctx);
    QVERIFY(dynamic_cast<LinuxTextDevices *>(&d));
    QCOMPARE(&textDevices(t.ctx), &d);
}

QTEST_GUILESS_MAIN(TstTextDevices)
#include "tst_textdevices.moc"
