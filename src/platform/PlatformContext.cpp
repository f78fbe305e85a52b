/*
 * Creates the application's printer on first use, hands it to each job as settings and announces
 * the file a job wrote. The one-time permission to overwrite lapses when the printer is replaced.
 */
#include "platform/PlatformContext.h"
#include "data/AberturaAdiantada.h"
#include "platform/TextDevices.h"
#include "platform/TrabalhoImpressao.h"
#include <QPrinter>

namespace kelmo {

PlatformContext::PlatformContext() : clock(std::make_unique<Clock>()) {}

// Defined here because unique_ptr needs the complete types that the header only declares.
PlatformContext::~PlatformContext() = default;

QPrinter &PlatformContext::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PlatformContext::setPrinter(std::unique_ptr<QPrinter> p)
{
    printer_ = std::move(p);
    sobrescreve_.clear();
}

bool PlatformContext::imprime(const report::Document &doc, const QString &trabalho, QString *erro,
                              const QPageLayout *folha)
{
    QPrinter &ajustes = printer();
    const bool sobrescreve = !sobrescreve_.isEmpty() && sobrescreve_ == ajustes.outputFileName();
    QString arquivo;
    if (!imprimeTrabalho(ajustes, doc, Trabalho{trabalho, today(), folha, sobrescreve}, erro, &arquivo))
        return false;
    // No name comes back when nothing went to a file, as with paper or a document without pages.
    if (arquivo.isEmpty())
        return true;
    // Written over once, as agreed; the jobs after it take names of their own.
    if (sobrescreve && arquivo == sobrescreve_)
        sobrescreve_.clear();
    aviso(64, textoArquivoGravado(arquivo));
    return true;
}

} // namespace kelmo
