#pragma once
#include "data/Database.h"
#include <optional>

namespace kelmo {

// The rows of one query read a batch at a time, in a total order. Each batch is a
// statement of its own that starts right after the last row of the batch before
// (keyset paging): no cursor stays open and no lock is held between batches, so a
// window can take its time between them. A row stored or removed meanwhile by
// another workstation shows or not as its place is still ahead or already read.
//
// The order columns together must tell every row apart (end them with RegId). A
// null sorts where its engine puts it: first on SQLite, last on PostgreSQL, as the
// same ORDER BY read whole would give.
class LeituraEmLotes {
public:
    struct Consulta {
        QString colunas;   // what each row reads, as SQL ("a, b, c")
        QString tabela;    // what the rows are read from
        QString condicao;  // which rows (SQL with ? marks; empty: all of them)
        Params valores;    // the values of its marks, in order
        QStringList ordem; // the order, column names; RegId may be one of them
        // Columns ordered before `ordem` that every row read holds alike (the
        // condition fixes them): they let the engine follow an index that begins with
        // them, and take no part in telling where a batch starts.
        QStringList fixas;
        TypeHints tipos;
    };

    LeituraEmLotes(Database &db, Consulta c);

    // Up to `n` rows after those read so far; fewer only at the end.
    DbResult<QList<Row>> proximas(int n);
    // Whether every row has been read (or a read failed).
    bool acabou() const { return acabou_; }
    // Every row at once, in the same order, in one statement (the position of the
    // batches is left alone).
    DbResult<QList<Row>> todas();
    const Consulta &consulta() const { return c_; }

private:
    QString selecao() const;
    QString ordenacao() const;
    // Reads up to `limite` rows of the condition `extra` (with its values) and
    // appends them to `out`, keeping the keys of the last one.
    DbStatus le(const QString &extra, const QList<QVariant> &valores, int limite, QList<Row> &out);
    // The rows after the key values from column `i` on.
    void depois(int i, const QVariantList &chave, QString &sql, QList<QVariant> &valores) const;
    QList<QVariant> valoresBase() const;

    Database *db_;
    Consulta c_;
    std::optional<QVariantList> ultima_; // the order keys of the last row read
    bool acabou_ = false;
};

} // namespace kelmo
