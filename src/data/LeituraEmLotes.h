#pragma once
#include "data/Database.h"
#include <functional>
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
    // The order keys of each row the last `proximas` read, in the engine's form.
    const QList<QVariantList> &chaves() const { return chaves_; }

    // The rows from just after the row of order keys `chave` on (where the read goes
    // on from), and up to just before that of `chave` (where it ends).
    void continuaDepois(const QVariantList &chave);
    void terminaAntes(const QVariantList &chave);
    // Up to the last `n` rows still to come, in order, read from the end back; the
    // read then ends before the first of them.
    DbResult<QList<Row>> anteriores(int n);
    // How many rows still to come lie before the row of order keys `chave`.
    DbResult<qsizetype> contaAntes(const QVariantList &chave) const;
    // The rows still to come for which the condition `extra` (SQL with ? marks for
    // `valores`) also holds, in order, up to `lote` a statement, handed with their order
    // keys to `cada` until it returns false or they end. Where this read stands is
    // left alone. `indiceProprio`: an index finds the rows of `extra` among few, and
    // the engine is to take it rather than walk the order's.
    DbStatus procura(const QString &extra, const Params &valores, bool indiceProprio, int lote,
                     const std::function<bool(const Row &, const QVariantList &)> &cada) const;
    // Whether every row has been read. A read that failed leaves the place where
    // the reading stands (after the rows it handed over): the next one reads again.
    bool acabou() const { return acabou_; }
    // Every row at once, in the same order, in one statement (the position of the
    // batches is left alone).
    DbResult<QList<Row>> todas();
    const Consulta &consulta() const { return c_; }

private:
    // The rows still to come as conditions whose rows, taken one condition after the
    // other, follow the order (PostgreSQL's rows whose first key is null come apart).
    struct Faixa {
        QString sql;
        QList<QVariant> valores;
    };
    QList<Faixa> faixas(bool paraTras = false) const;
    QString onde(const QString &extra) const;
    QString selecao() const;
    QString ordenacao(bool descendo = false) const;
    // Order column `i` as the statements write it.
    QString colunaDaOrdem(int i) const;
    // Reads up to `limite` rows of the condition `extra` (with its values) and
    // appends them to `out`, keeping the keys of the last one.
    DbStatus le(const QString &extra, const QList<QVariant> &valores, int limite, QList<Row> &out,
                bool descendo = false);
    // The rows after (`apos`) or before the key values from column `i` on;
    // `semNulos`: the rows whose first key is null are left out where PostgreSQL puts
    // them after every other (the read ends before a key that is not null).
    void relativa(int i, const QVariantList &chave, bool apos, QString &sql, QList<QVariant> &valores,
                  bool semNulos = false) const;
    QList<QVariant> valoresBase() const;

    Database *db_;
    Consulta c_;
    std::optional<QVariantList> ultima_; // the order keys of the last row read
    std::optional<QVariantList> limite_; // those of the row the read ends before
    QList<QVariantList> chaves_;
    bool acabou_ = false;
    bool foraDaOrdem_ = false;
};

} // namespace kelmo
