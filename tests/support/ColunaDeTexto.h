#pragma once
#include "data/Database.h"
#include <QStringList>
#include <QTest>

namespace kelmo::test {

// The text column `v` of every row a query returns; a failed query fails the test.
inline QStringList coluna(Database &db, const QString &consulta, const Params &p = {})
{
    auto r = db.select(consulta, p, {{"v", ColType::Text}});
    QStringList out;
    for (const Row &row : r.value)
        out << row.text("v");
    if (!r.ok())
        QTest::qFail(qPrintable(consulta + ": " + r.status.text()), __FILE__, __LINE__);
    return out;
}

} // namespace kelmo::test
