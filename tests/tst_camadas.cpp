// The arrows between the layers run one way: app -> areas -> ui -> core ->
// platform -> data. This test reads the #include lines of the source tree and
// fails on any that point the other way from the floors below the widgets:
// src/core, src/data, src/platform and the rules files of the areas (*Regras.h,
// *Regras.cpp). None of them may include ui/ or a Qt Widgets header; the platform
// alone may use Qt PrintSupport's printer.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Rules files whose names do not end in "Regras".
const QStringList outrosArquivosDeRegras = {QStringLiteral("registers/catalogo/Catalogos.h"),
                                           QStringLiteral("sistema/Usuarios.h"), QStringLiteral("sistema/Usuarios.cpp")};

// The project folders each floor may include from. Rules files may include any
// floor below the widgets and other areas' rules, never ui/ nor the program's start.
const QHash<QString, QStringList> permitidos = {
    {QStringLiteral("data"), {QStringLiteral("data")}},
    {QStringLiteral("platform"), {QStringLiteral("data"), QStringLiteral("platform")}},
    {QStringLiteral("core"), {QStringLiteral("data"), QStringLiteral("platform"), QStringLiteral("core")}},
};
const QStringList proibidosNasRegras = {QStringLiteral("ui"), QStringLiteral("app")};

struct ModulosQt {
    QSet<QString> widgets;      // header names of Qt Widgets (and OpenGL Widgets)
    QSet<QString> printSupport; // header names of Qt PrintSupport
    QString pasta;
};

const ModulosQt &modulos()
{
    static const ModulosQt m = [] {
        ModulosQt r;
        r.pasta = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        auto nomes = [&](const QString &modulo) {
            const QStringList l = QDir(r.pasta + u'/' + modulo).entryList(QDir::Files);
            return QSet<QString>(l.begin(), l.end());
        };
        // Headers also found in Qt Core or Gui (moved there, kept as forwarders) are theirs.
        const QSet<QString> base = nomes(QStringLiteral("QtCore")) | nomes(QStringLiteral("QtGui"));
        r.widgets = (nomes(QStringLiteral("QtWidgets")) | nomes(QStringLiteral("QtOpenGLWidgets"))) - base;
        r.printSupport = nomes(QStringLiteral("QtPrintSupport")) - base;
        return r;
    }();
    return m;
}

// The floor a file of src/ belongs to: "core", "data", "platform", "rules", or "".
QString andar(const QString &caminho)
{
    const QString primeiro = caminho.section(u'/', 0, 0);
    if (permitidos.contains(primeiro))
        return primeiro;
    const QString nome = caminho.section(u'/', -1);
    if (nome.endsWith(QLatin1String("Regras.h")) || nome.endsWith(QLatin1String("Regras.cpp"))
        || outrosArquivosDeRegras.contains(caminho))
        return QStringLiteral("rules");
    return QString();
}

// What is wrong with an #include line of a file of src/ (its path below src/), or
// "" when nothing is. Lines that are not #include lines are never wrong.
QString violacao(const QString &caminho, const QString &linha)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    const QString a = andar(caminho);
    const auto m = include.match(linha);
    if (a.isEmpty() || !m.hasMatch())
        return QString();
    QString alvo = QDir::cleanPath(m.captured(2).trimmed());
    while (alvo.startsWith(QLatin1String("../")))
        alvo.remove(0, 3);

    // Qt headers: <QLabel>, <qlabel.h>, <QtWidgets/QLabel>, <QtWidgets>.
    const QString modulo = alvo.contains(u'/') ? alvo.section(u'/', 0, 0) : QString();
    const QString cabecalho = alvo.section(u'/', -1);
    const ModulosQt &q = modulos();
    if (modulo == u"QtWidgets" || modulo == u"QtOpenGLWidgets" || alvo == u"QtWidgets" || alvo == u"QtOpenGLWidgets"
        || (modulo.isEmpty() && q.widgets.contains(cabecalho)))
        return QStringLiteral("a Qt Widgets header");
    if (modulo == u"QtPrintSupport" || alvo == u"QtPrintSupport" || (modulo.isEmpty() && q.printSupport.contains(cabecalho))) {
        static const QStringList impressora = {QStringLiteral("QPrinter"), QStringLiteral("qprinter.h"),
                                               QStringLiteral("QPrinterInfo"), QStringLiteral("qprinterinfo.h")};
        if (alvo == u"QtPrintSupport" || !impressora.contains(cabecalho))
            return QStringLiteral("a Qt Widgets header (the print dialogs)");
        return a == u"platform" ? QString() : QStringLiteral("the printer, allowed in src/platform only");
    }

    // Project headers: the first folder of the path below src/.
    if (m.captured(1) != u"\"" || !alvo.contains(u'/'))
        return QString();
    const QString pasta = alvo.section(u'/', 0, 0);
    if (a == u"rules")
        return proibidosNasRegras.contains(pasta) ? QStringLiteral("%1/ from a rules file").arg(pasta) : QString();
    return permitidos.value(a).contains(pasta) ? QString() : QStringLiteral("%1/ from src/%2").arg(pasta, a);
}

} // namespace

class TstCamadas : public QObject {
    Q_OBJECT
private slots:
    void classifiesIncludes_data();
    void classifiesIncludes();
    void nothingBelowTheWidgetsIncludesThem();
};

void TstCamadas::classifiesIncludes_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<bool>("errado");
    auto row = [](const char *nome, const char *caminho, const char *linha, bool errado) {
        QTest::newRow(nome) << QString::fromUtf8(caminho) << QString::fromUtf8(linha) << errado;
    };
    // Widgets, however the header is named.
    row("widget in core", "core/Mensagens.cpp", "#include <QMessageBox>", true);
    row("widget, lower-case header", "core/Mensagens.cpp", "#include <qmessagebox.h>", true);
    row("widget with its module", "data/Database.cpp", "#include <QtWidgets/QLabel>", true);
    row("the whole widgets module", "platform/Fontes.cpp", "#  include <QtWidgets>", true);
    row("application object", "core/Programa.cpp", "#include <QApplication>", true);
    row("widget in a rules file", "registers/x/AlunoRegras.cpp", "#include <QLineEdit>", true);
    row("widget in a listed rules file", "registers/catalogo/Catalogos.h", "#include <QWidget>", true);
    row("widget in a form", "registers/x/FrmAluno.cpp", "#include <QLineEdit>", false);
    row("widget in ui", "ui/patterns/FormBase.cpp", "#include <QDialog>", false);
    row("commented out", "core/Mensagens.cpp", "// #include <QMessageBox>", false);
    // Qt Core and Gui are no widgets; headers moved to Gui stay Gui's.
    row("core header", "data/Value.h", "#include <QDate>", false);
    row("gui header", "platform/report/Document.cpp", "#include <QPainter>", false);
    row("moved to gui", "core/Atalhos.cpp", "#include <QAction>", false);
    // The printer: in the platform only; the print dialogs are widgets everywhere.
    row("printer in platform", "platform/report/ReportEngine.cpp", "#include <QPrinter>", false);
    row("printer with its module", "platform/ImpressaoPagina.cpp", "#include <QtPrintSupport/QPrinter>", false);
    row("printer in core", "core/AppContext.cpp", "#include <QPrinter>", true);
    row("printer in a rules file", "registers/x/ReciboRegras.cpp", "#include <QPrinter>", true);
    row("print dialog in platform", "platform/report/ReportEngine.cpp", "#include <QPrintDialog>", true);
    row("preview in platform", "platform/report/Document.cpp", "#include <qprintpreviewwidget.h>", true);
    // Project headers: down the floors only.
    row("ui from core", "core/Inicializacao.cpp", "#include \"ui/patterns/BusyCursor.h\"", true);
    row("ui from data", "data/Database.h", "#include \"ui/patterns/TableGateway.h\"", true);
    row("ui from platform, relative", "platform/report/ReportEngine.cpp", "#include \"../ui/Janela.h\"", true);
    row("core from platform", "platform/TextDevices.cpp", "#include \"core/AppContext.h\"", true);
    row("core from data", "data/Schema.cpp", "#include \"core/Codigo.h\"", true);
    row("platform from data", "data/Database.cpp", "#include \"platform/IniFile.h\"", true);
    row("an area from core", "core/Menus.cpp", "#include \"sistema/FrmMenu.h\"", true);
    row("the start from core", "core/Menus.cpp", "#include \"app/Programa.h\"", true);
    row("data from core", "core/Consultas.h", "#include \"data/Database.h\"", false);
    row("platform from core", "core/AppContext.h", "#include \"platform/PlatformContext.h\"", false);
    row("data from platform", "platform/report/ReportDesign.h", "#include \"data/Schema.h\"", false);
    row("own floor", "platform/ImpressaoPagina.h", "#include \"platform/report/Document.h\"", false);
    row("moc output", "core/Atalhos.cpp", "#include \"Atalhos.moc\"", false);
    row("ui from a rules header", "registers/endereco/EnderecoRegras.h", "#include \"ui/patterns/RegisterFormA.h\"", true);
    row("ui from rules", "registers/horarios/HorarioRegras.h", "#include \"ui/patterns/TableGateway.h\"", true);
    row("core keeps to core", "core/Menus.cpp", "#include \"sistema/FrmParametros.h\"", true);
    row("core from rules", "registers/horarios/HorarioRegras.cpp", "#include \"core/AppContext.h\"", false);
    row("other area's rules", "registers/instrutores/InstrutorRegras.cpp", "#include \"registers/endereco/EnderecoRegras.h\"", false);
    row("ui from a form", "registers/horarios/FrmHorario.h", "#include \"ui/patterns/RegisterForm.h\"", false);
}

void TstCamadas::classifiesIncludes()
{
    QFETCH(QString, caminho);
    QFETCH(QString, linha);
    QFETCH(bool, errado);
    QVERIFY2(!modulos().widgets.isEmpty(), qPrintable(QStringLiteral("no Qt Widgets headers in ") + modulos().pasta));
    QCOMPARE(!violacao(caminho, linha).isEmpty(), errado);
}

void TstCamadas::nothingBelowTheWidgetsIncludesThem()
{
    const QString src = QStringLiteral(KELMO_SOURCE_DIR "/src");
    QStringList erros;
    QHash<QString, int> lidos; // files read per floor
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString caminho = QDir(src).relativeFilePath(arquivo);
        const QString a = andar(caminho);
        if (a.isEmpty())
            continue;
        QFile f(arquivo);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(arquivo));
        ++lidos[a];
        int n = 0;
        for (const QByteArray &l : f.readAll().split('\n')) {
            ++n;
            const QString linha = QString::fromUtf8(l);
            const QString v = violacao(caminho, linha);
            if (!v.isEmpty())
                erros << QStringLiteral("src/%1:%2: %3 (%4)").arg(caminho).arg(n).arg(linha.trimmed(), v);
        }
    }
    for (const char *a : {"core", "data", "platform", "rules"})
        QVERIFY2(lidos.value(QString::fromLatin1(a)) > 0, a);
    QVERIFY2(erros.isEmpty(), qPrintable(u'\n' + erros.join(u'\n')));
}

QTEST_GUILESS_MAIN(TstCamadas)
#include "tst_camadas.moc"
