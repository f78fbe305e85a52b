#include "support/TestContext.h"
#include "platform/GravacaoArquivo.h"
#include "platform/TextDevices.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

class TstTextDevices : public QObject {
    Q_OBJECT
private slots:
    void jobGoesOutAsExactBytes();
    void devicesComeFromConfig();
    void failingDeviceIsReportedAndNothingElseIsLost();
    void controlCodesWrittenAsCharactersKeepTheirBytes();
    void deviceThatTakesNoMoreBytesIsGivenUp();
    void realDevicesAreMadeOnFirstUse();
    void causeIsSaidInPortuguese_data();
    void causeIsSaidInPortuguese();
    void everyCauseHasItsWords();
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
    // The cause in the user's words first, then the device.
    QCOMPARE(t.msgs->lastText(), QStringLiteral("Não foi possível imprimir: o dispositivo não existe neste computador "
                                                "(a impressora não está instalada).\r\rDispositivo: \"lpt1\" (%1).")
                                     .arg(missing));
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

void TstTextDevices::controlCodesWrittenAsCharactersKeepTheirBytes()
{
    TestContext t;
    auto dev = std::make_shared<RecordingTextDevices>();
    t.ctx.textDevices = dev;
    ImpressaoTexto job(t.ctx, "lpt1");
    // ESC f 0 n with n = 13, a margin byte of 130 and one of 157 (no character in the
    // code page), the double-width pair around text, and "–" as text.
    job.escreve(QString(QChar(27)) + "f" + QChar(0) + QChar(13));
    job.escreve(QString(QChar(27)) + "l" + QChar(130) + QChar(27) + "l" + QChar(157));
    job.imprime(QString(QChar(14)) + QStringLiteral("Ação – º") + QChar(20));
    QVERIFY(job.fecha());
    QCOMPARE(dev->received.value("lpt1"), QByteArray("\x1b" "f\0\x0d" "\x1bl\x82\x1bl\x9d" "\x0e" "A\xe7\xe3o \x96 \xba\x14\r\n", 22));
}

// A device that stops taking bytes is given up after a while, with the reason.
void TstTextDevices::deviceThatTakesNoMoreBytesIsGivenUp()
{
    TestContext t;
    const QString fifo = QDir(t.dir()).filePath("fila");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK); // never reads
    QVERIFY(leitor >= 0);
    t.writeFile("Config.ini", QStringLiteral("[Dispositivos]\nCOM1=%1\n").arg(fifo).toUtf8());
    auto dev = std::make_shared<LinuxTextDevices>(t.ctx);
    dev->timeoutMs = 200;
    QString erro;
    QVERIFY(!dev->write("COM1", QByteArray(1 << 20, 'x'), &erro));
    QCOMPARE(erro, QString("o dispositivo não respondeu"));
    QVERIFY(dev->write("COM1", QByteArray("ok"), &erro) == false); // still full: refused again, no hang
    ::close(leitor);
}

void TstTextDevices::realDevicesAreMadeOnFirstUse()
{
    TestContext t;
    QVERIFY(!t.ctx.textDevices);
    TextDevices &d = textDevices(t.ctx);
    QVERIFY(dynamic_cast<LinuxTextDevices *>(&d));
    QCOMPARE(&textDevices(t.ctx), &d);
}

// A device that cannot be opened is said by its cause, in Portuguese, never by the
// system's own (English) text.
void TstTextDevices::causeIsSaidInPortuguese_data()
{
    QTest::addColumn<QString>("caminho"); // under the test folder; "%" stands for it
    QTest::addColumn<int>("erro");
    QTest::addColumn<QString>("causa");
    QTest::newRow("missing") << "%/nao-existe" << ENOENT
                             << "o dispositivo não existe neste computador (a impressora não está instalada)";
    QTest::newRow("a folder") << "%" << EISDIR << "o caminho configurado para o dispositivo é uma pasta";
    QTest::newRow("through a file") << "%/arquivo/lp0" << ENOTDIR
                                    << "o caminho configurado para o dispositivo não é válido";
}

void TstTextDevices::causeIsSaidInPortuguese()
{
    QFETCH(QString, caminho);
    QFETCH(int, erro);
    QFETCH(QString, causa);
    TestContext t;
    {
        QFile f(QDir(t.dir()).filePath("arquivo"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString alvo = QString(caminho).replace("%", t.dir());
    t.writeFile("Config.ini", QStringLiteral("[Dispositivos]\nlpt1=%1\n").arg(alvo).toUtf8());
    LinuxTextDevices dev(t.ctx);
    QString e;
    QVERIFY(!dev.write("lpt1", "x", &e));
    QCOMPARE(e, causa);
    QCOMPARE(causaDaFalha(erro), causa);
    QCOMPARE(textoFalhaImpressao(dev, "lpt1", e),
             "Não foi possível imprimir: " + causa + ".\r\rDispositivo: \"lpt1\" (" + alvo + ").");
}

// Every cause the system may give has its words, none the system's own text; one
// of no text of a device's own is said in words too, never by its number.
void TstTextDevices::everyCauseHasItsWords()
{
    for (int n : {ENOENT, ENXIO, ENODEV, EIO, EACCES, EPERM, EBUSY, EAGAIN, EPIPE, ENOSPC, EROFS, EISDIR, ENOTDIR,
                  ELOOP, EMFILE}) {
        const QString c = causaDaFalha(n);
        QVERIFY2(!c.isEmpty() && !c.contains(QString::fromLocal8Bit(std::strerror(n)), Qt::CaseInsensitive),
                 qPrintable(c));
    }
    QCOMPARE(causaDaFalha(EDOM), motivoDoErroDoSistema(EDOM));
    QVERIFY2(!causaDaFalha(EDOM).contains(QString::number(EDOM)), qPrintable(causaDaFalha(EDOM)));
}

QTEST_GUILESS_MAIN(TstTextDevices)
#include "tst_textdevices.moc"
