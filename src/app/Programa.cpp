#include "app/Programa.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "platform/Fontes.h"
#include "tools/backup/CopiaSeguranca.h"
#include "ui/GuiMessageService.h"
#include "ui/JanelaEspera.h"
#include "ui/PonteiroTela.h"
#include "ui/QtNavigator.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelmo {

int executaPrograma(QApplication &app)
{
    // The platform's own dialogs (printer, files) speak Brazilian Portuguese too. The
    // default locale is set before any other thread starts.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    AppContext ctx;
    ctx.config.setProgramDir(Config::defaultProgramDir());
    limpaSobrasCopia(pastaDasCopias(caminhoBanco(ctx))); // what killed backups and restores left
    abreBancoAdiantado(ctx); // while the rest of the start and the login form are made

    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    instalaSubstitutosDeFonte();
    ctx.messages = std::make_unique<GuiMessageService>();
    ctx.navigator = std::make_unique<QtNavigator>(ctx);
    ctx.ponteiro = std::make_unique<PonteiroTela>();
    ctx.aguardaEstacao = std::make_unique<AguardaComJanela>(); // a start held up by another workstation

    // The login form runs the start-up when it loads; without one, start here.
    if (FormRegistry::instance().has(QStringLiteral("FrmSenha"))) {
        ctx.nav().showMain(QStringLiteral("FrmSenha"));
        return app.exec();
    }
    DbStatus st = InicializaSistema(ctx);
    if (!st.ok()) {
        ctx.st.MsgTitulo = QString::fromUtf8(TituloPadrao);
        msg(ctx, 16, st.text());
        return 1;
    }
    ctx.nav().showMain(QStringLiteral("FrmMenu"));
    return app.exec();
}

} // namespace kelmo
