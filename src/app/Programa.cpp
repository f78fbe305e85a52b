#include "app/Programa.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/TableGateway.h"
#include "platform/Fontes.h"
#include "tools/backup/CopiaSeguranca.h"
#include "ui/GuiMessageService.h"
#include "ui/JanelaEspera.h"
#include "ui/JanelaGravacao.h"
#include "ui/OrdemDasTeclas.h"
#include "ui/PonteiroTela.h"
#include "ui/QtNavigator.h"
#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <fontconfig/fontconfig.h>
#include <future>

namespace kelmo {

int executaPrograma(int &argc, char **argv, const std::function<void()> &comAplicacao)
{
    // The platform's own dialogs (printer, files) speak Brazilian Portuguese too. The
    // default locale is set before any other thread starts.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The fonts, which the first window's text needs, are looked up meanwhile: the
    // font configuration while the application object is made, then the font list
    // that the application's platform makes of it.
    std::promise<void> aplicacaoFeita;
    std::future<void> fontes = std::async(std::launch::async, [feita = aplicacaoFeita.get_future()] {
        FcInit();
        feita.wait();
        QFontDatabase::families();
    });
    QApplication app(argc, argv);
    aplicacaoFeita.set_value();
    app.setApplicationName(QStringLiteral("kelmo"));
    if (comAplicacao)
        comAplicacao();

    AppContext ctx;
    ctx.config.setProgramDir(Config::defaultProgramDir());
    // What killed backups and restores left is cleared, and the database opened,
    // while the rest of the start and the login form are made. (Not before the
    // application object: a database driver loaded while it is being made races
    // with its setting of the plugin folders.) The clearing's thread is made first:
    // no thread starts while a driver's libraries are being loaded.
    std::future<void> sobras = std::async(std::launch::async, [copias = pastaDasCopias(caminhoBanco(ctx))] {
        limpaSobrasCopia(copias);
    });
    abreBancoAdiantado(ctx);

    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    instalaSubstitutosDeFonte();
    ctx.messages = std::make_unique<GuiMessageService>();
    ctx.navigator = std::make_unique<QtNavigator>(ctx);
    ctx.ponteiro = std::make_unique<PonteiroTela>();
    ctx.aguardaEstacao = std::make_unique<AguardaComJanela>(); // a start held up by another workstation
    ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>(); // a save not known holds its form
    instalaOrdemDasTeclas(); // keys typed ahead land as typed slowly
    fontes.wait(); // before any text is measured

    // The login form runs the start-up when it loads; without one, start here.
    if (FormRegistry::instance().has(QStringLiteral("FrmSenha"))) {
        ctx.nav().showMain(QStringLiteral("FrmSenha"));
        const int r = app.exec();
        terminaGravacoes(ctx); // however the run ended
        return r;
    }
    DbStatus st = InicializaSistema(ctx);
    if (!st.ok()) {
        ctx.st.MsgTitulo = QString::fromUtf8(TituloPadrao);
        msg(ctx, 16, motivoFalha(st));
        return 1;
    }
    ctx.nav().showMain(QStringLiteral("FrmMenu"));
    const int r = app.exec();
    terminaGravacoes(ctx);
    return r;
}

} // namespace kelmo
