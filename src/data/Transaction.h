#pragma once
#include "data/DbStatus.h"

namespace kelmo {

class Database;

// RAII transaction on the one connection; rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    const DbStatus &status() const { return begun_; }
    bool ok() const { return begun_.ok(); }
    DbStatus commit();
    void rollback();
private:
    Database &db_;
    DbStatus begun_;
    bool open_ = false;
};

} // namespace kelmo
