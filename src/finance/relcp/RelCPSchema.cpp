// The saved query of the most-paid suppliers report: every fully paid installment
// with its supplier, the amount paid and the date of its last payment. The report
// applies its own period to it as bound values; no run ever changes it.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(relcpViews)
{
    cat.addMigration({6, QStringLiteral("saved query CPC"), [](Database &db) {
                          auto d = db.exec(QStringLiteral("DROP VIEW IF EXISTS CPC"));
                          if (!d.ok())
                              return d.status;
                          auto c = db.exec(QStringLiteral(
                              "CREATE VIEW CPC AS SELECT Fornecedor, ValorPago AS Valor, DataPagamento "
                              "FROM ContaPagar WHERE Baixado = 'S'"));
                          return c.status;
                      }});
    cat.addObject({QStringLiteral("view"), QStringLiteral("CPC")});
}

} // namespace kelmo
