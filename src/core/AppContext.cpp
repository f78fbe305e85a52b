#include "core/AppContext.h"
#include <QSysInfo>
#include <QPrinter>

namespace kelmo {

AppContext::AppContext() : clock(std::make_unique<Clock>())
{
    workstation = QSysInfo::machineHostName();
    if (workstation.isEmpty())
        workstation = QStringLiteral("local");
}

AppContext::~AppContext() = default;

QPrinter &AppContext::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void AppContext::setPrinter(std::unique_ptr<QPrinter> p) { printer_ = std::move(p); }

} // namespace kelmo
