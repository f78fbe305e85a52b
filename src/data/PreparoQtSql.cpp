#include "data/PreparoQtSql.h"
#include <QSqlDatabase>
#include <QStringList>
#include <mutex>

namespace kelmo {

void preparaQtSql()
{
    static std::once_flag feito;
    // Listing the drivers looks the registry up: the cleanup is noted here, once.
    std::call_once(feito, [] { (void)QSqlDatabase::drivers(); });
}

} // namespace kelmo
