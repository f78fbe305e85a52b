// The folded search keys computed again whenever the fold changes: a key written
// by an older fold would keep its row out of the prefix searches that should find it.
#include "data/Database.h"
#include "data/Schema.h"
#include <algorithm>

namespace kelmo {

KELMO_SCHEMA(textFoldSchema)
{
    // The fold of Ø, Ł, Đ, Ħ, ı, Æ, Œ, ß and the other letters no decomposition
    // reaches, one on both engines (PostgreSQL's ptbr_fold is made again by the
    // schema work).
    cat.addMigration({9, QStringLiteral("chaves dobradas de novo"), [](Database &db) {
                          for (const TableDef &t : Catalogue::instance().tables()) {
                              const bool dobrada = std::any_of(t.columns.begin(), t.columns.end(), [](const Column &c) {
                                  return c.key == KeyKind::Folded;
                              });
                              if (!dobrada)
                                  continue;
                              DbStatus st = fillSearchKeys(db, t.name);
                              if (!st.ok())
                                  return st;
                          }
                          return DbStatus();
                      }});
}

} // namespace kelmo
