/*
 * Ties a transaction to an object's lifetime: open_ is true only between a successful begin and
 * the first commit or rollback, so the object ends it once.
 */
#include "data/Database.h"

namespace kelmo {

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : db_(db)
{
    begun_ = db_.begin();
    open_ = begun_.ok();
}

Transaction::~Transaction()
{
    if (open_)
        db_.rollback();
}

DbStatus Transaction::commit()
{
    // A failed begin comes back here with its own status, so callers may check only the commit.
    if (!open_)
        return begun_.ok() ? DbStatus::error(DbCode::Other, QStringLiteral("transaction already ended")) : begun_;
    open_ = false;
    return db_.commit();
}

void Transaction::rollback()
{
    if (open_) {
        open_ = false;
        db_.rollback();
    }
}

} // namespace kelmo
