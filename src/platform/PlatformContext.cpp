#include "platform/PlatformContext.h"
#include "data/AberturaAdiantada.h"
#include "platform/TextDevices.h"
#include "platform/TrabalhoImpressao.h"
#include <QPrinter>

namespace kelmo {

PlatformContext::PlatformContext() : clock(std::make_unique<Clock>()) {}

PlatformContext::~PlatformContext() = default;

QPrinter &PlatformContext::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PlatformContext::setPrinter(std::unique_ptr<QPrinter> p) { printer_ = std::move(p); }

bool PlatformContext::imprime(const report::Document &doc, const QString &trabalho, QString *erro)
{
    return imprimeTrabalho(printer(), doc, trabalho, today(), erro);
}

} // namespace kelmo
