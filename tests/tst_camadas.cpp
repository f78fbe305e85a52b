// The arrows between the layers run one way, down the floors of src/: app ->
// the areas (sistema, tools, registers, gym, finance, reports) -> ui -> ui/patterns
// -> core -> platform -> data. This test reads the #include lines of the source
// tree and fails on any that runs up a floor. Below the widgets (src/core,
// src/platform, src/data and the rules files of the areas: *Regras.h,
// *Regras.cpp) no file includes ui/ or a Qt Widgets header; the platform alone
// may use Qt PrintSupport's printer.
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

// The floors from the bottom up, each with its rooms: the folders of src/ (ui/patterns
// is a room of its own, a floor below the rest of ui/). A file may include from its
// own floor and from the floors below it.
const QList<QStringList> andares = {
    {QStringLiteral("data")},
    {QStringLiteral("platform")},
    {QStringLiteral("core")},
    {QStringLiteral("ui/patterns")},
    {QStringLiteral("ui")},
    {QStringLiteral("sistema"), QStringLiteral("tools"), QStringLiteral("registers"), QStringLiteral("gym"),
     QStringLiteral("finance"), QStringLiteral("reports")},
    {QStringLiteral("app")},
};
constexpr int andarCore = 2; // the highest floor below the widgets

// Rules files may include any floor below the widgets and other areas' rules, never
// ui/ nor the program's start.
const QStringList proibidosNasRegras = {QStringLiteral("ui"), QStringLiteral("ui/patterns"), QStringLiteral("app")};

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

// The room of a path below src/: its first folder, or "ui/patterns".
QString sala(const QString &caminho)
{
    const QString primeiro = caminho.section(u'/', 0, 0);
    if (primeiro == u"ui" && caminho.count(u'/') >= 2 && caminho.section(u'/', 1, 1) == u"patterns")
        return QStringLiteral("ui/patterns");
    return primeiro;
}

// The floor of a path below src/ (0 the lowest), or -1 when no floor has its room.
int andar(const QString &caminho)
{
    const QString s = sala(caminho);
    for (int i = 0; i < andares.size(); ++i)
        if (andares[i].contains(s))
            return i;
    return -1;
}

bool ehRegras(const QString &caminho)
{
    const QString nome = caminho.section(u'/', -1);
    return nome.endsWith(QLatin1String("Regras.h")) || nome.endsWith(QLatin1String("Regras.cpp"))
        || outrosArquivosDeRegras.contains(caminho);
}

// The files below the widgets: core and what it stands on, and the rules files.
bool abaixoDosWidgets(const QString &caminho)
{
    const int a = andar(caminho);
    return (a >= 0 && a <= andarCore) || ehRegras(caminho);
}

// What is wrong with an #include line of a file of src/ (its path below src/), or
// "" when nothing is. Lines that are not #include lines are never wrong.
QString violacao(const QString &caminho, const QString &linha)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    const auto m = include.match(linha);
    if (!m.hasMatch())
        return QString();
    QString alvo = QDir::cleanPath(m.captured(2).trimmed());
    while (alvo.startsWith(QLatin1String("../")))
        alvo.remove(0, 3);

    if (abaixoDosWidgets(caminho)) {
        // Qt headers: <QLabel>, <qlabel.h>, <QtWidgets/QLabel>, <QtWidgets>.
        const QString modulo = alvo.contains(u'/') ? alvo.section(u'/', 0, 0) : QString();
        const QString cabecalho = alvo.section(u'/', -1);
        const ModulosQt &q = modulos();
        if (modulo == u"QtWidgets" || modulo == u"QtOpenGLWidgets" || alvo == u"QtWidgets"
            || alvo == u"QtOpenGLWidgets" || (modulo.isEmpty() && q.widgets.contains(cabecalho)))
            return QStringLiteral("a Qt Widgets header");
        if (modulo == u"QtPrintSupport" || alvo == u"QtPrintSupport"
            || (modulo.isEmpty() && q.printSupport.contains(cabecalho))) {
            static const QStringList impressora = {QStringLiteral("QPrinter"), QStringLiteral("qprinter.h"),
                                                   QStringLiteral("QPrinterInfo"), QStringLiteral("qprinterinfo.h")};
            if (alvo == u"QtPrintSupport" || !impressora.contains(cabecalho))
                return QStringLiteral("a Qt Widgets header (the print dialogs)");
            return sala(caminho) == u"platform" ? QString() : QStringLiteral("the printer, allowed in src/platform only");
        }
    }

    // Project headers: the room of the path below src/.
    if (m.captured(1) != u"\"" || !alvo.contains(u'/'))
        return QString();
    const int de = andar(caminho);
    const int para = andar(alvo);
    if (para < 0) // no folder of src/
        return QString();
    const QString pasta = sala(alvo);
    if (ehRegras(caminho) && proibidosNasRegras.contains(pasta))
        return QStringLiteral("%1/ from a rules file").arg(pasta);
    if (de < 0)
        return QStringLiteral("src/%1 is on no floor").arg(caminho);
    return para > de ? QStringLiteral("%1/ from src/%2, a floor up").arg(pasta, sala(caminho)) : QString();
}

} // namespace

class TstCamadas : public QObject {
    Q_OBJECT
private slots:
    void classifiesIncludes_data();
    void classifiesIncludes();
    void noIncludeRunsUpAFloor();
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
    // Above the widgets too: ui/patterns -> ui -> the areas -> app, and sideways
    // between the areas.
    row("an area from ui/patterns", "ui/patterns/FormularioRelatorio.cpp", "#include \"tools/backup/CopiaSeguranca.h\"", true);
    row("an area from ui/patterns, relative", "ui/patterns/FormBase.cpp", "#include \"../../gym/alunos/AlunoRegras.h\"", true);
    row("the reports area from ui/patterns", "ui/patterns/FormBase.cpp", "#include \"reports/x/RelX.h\"", true);
    row("ui from ui/patterns", "ui/patterns/FormBase.cpp", "#include \"ui/QtNavigator.h\"", true);
    row("an area from ui", "ui/QtNavigator.cpp", "#include \"sistema/FrmMenu.h\"", true);
    row("the start from ui", "ui/GuiMessageService.cpp", "#include \"app/Programa.h\"", true);
    row("the start from an area", "gym/alunos/FrmAluno.cpp", "#include \"app/Programa.h\"", true);
    row("ui/patterns from ui", "ui/QtNavigator.cpp", "#include \"ui/patterns/FormBase.h\"", false);
    row("own floor in ui/patterns", "ui/patterns/RegisterForm.h", "#include \"ui/patterns/FormBase.h\"", false);
    row("core from ui/patterns", "ui/patterns/FormBase.h", "#include \"core/AppContext.h\"", false);
    row("another area", "gym/alunos/FrmAluno.cpp", "#include \"registers/endereco/EnderecoRegras.h\"", false);
    row("ui from an area", "finance/caixa/FrmLancCaixa.cpp", "#include \"ui/GuiMessageService.h\"", false);
    row("an area from the start", "app/Programa.cpp", "#include \"tools/backup/CopiaSeguranca.h\"", false);
    row("ui from the start", "app/main.cpp", "#include \"ui/QtNavigator.h\"", false);
    row("a file on no floor", "outra/Coisa.cpp", "#include \"core/AppContext.h\"", true);
}

void TstCamadas::classifiesIncludes()
{
    QFETCH(QString, caminho);
    QFETCH(QString, linha);
    QFETCH(bool, errado);
    QVERIFY2(!modulos().widgets.isEmpty(), qPrintable(QStringLiteral("no Qt Widgets headers in ") + modulos().pasta));
    QCOMPARE(!violacao(caminho, linha).isEmpty(), errado);
}

void TstCamadas::noIncludeRunsUpAFloor()
{
    const QString src = QStringLiteral(KELMO_SOURCE_DIR "/src");
    QStringList erros;
    QHash<int, int> lidos; // files read per floor
    int regras = 0;        // rules files read
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString caminho = QDir(src).relativeFilePath(arquivo);
        const int a = andar(caminho);
        if (a < 0) {
            erros << QStringLiteral("src/%1: on no floor (its folder is none of the floors')").arg(caminho);
            continue;
        }
        QFile f(arquivo);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(arquivo));
        ++lidos[a];
        regras += ehRegras(caminho) ? 1 : 0;
        int n = 0;
        for (const QByteArray &l : f.readAll().split('\n')) {
            ++n;
            const QString linha = QString::fromUtf8(l);
            const QString v = violacao(caminho, linha);
            if (!v.isEmpty())
                erros << QStringLiteral("src/%1:%2: %3 (%4)").arg(caminho).arg(n).arg(linha.trimmed(), v);
        }
    }
    for (int a = 0; a < andares.size(); ++a)
        QVERIFY2(lidos.value(a) > 0, qPrintable(andares[a].join(u',')));
    QVERIFY(regras > 0);
    QVERIFY2(erros.isEmpty(), qPrintable(u'\n' + erros.join(u'\n')));
}

QTEST_GUILESS_MAIN(TstCamadas)
#include "tst_camadas.moc"
