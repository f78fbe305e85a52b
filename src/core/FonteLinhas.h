#pragma once
// The lines of a list handed over a batch at a time, in their order, each built once:
// what a lookup's list reads as it fills, so that its first lines show before the
// rest are read.
#include "data/Database.h"
#include "data/LeituraEmLotes.h"
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kelmo {

class FonteLinhas;

// A line sought among those still to come.
struct LinhaAchada {
    // Lines before it, as the database counts them: those read later may differ by
    // rows stored or removed meanwhile, or turned away as they are read. -1: no line
    // begins with the text.
    qsizetype antes = -1;
    // The line found and those after it, up to where the source would have ended.
    std::unique_ptr<FonteLinhas> daLinha;
};

// A condition of SQL (with ? marks for `valores`) that holds for every row whose line
// begins with a text, and may hold for others.
struct FiltroDeBusca {
    QString sql;
    Params valores;
    // An index finds the rows of the condition among few: the seek takes it and sorts
    // them, rather than walk the list's order.
    bool indiceProprio = false;
};
// The filter of a text; none when it cannot be told from the text.
using BuscaDoRegistro = std::function<std::optional<FiltroDeBusca>(const QString &texto)>;

class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    // `n` more lines after those handed over, fewer only at the end (a record of
    // several lines hands them over together, which may make a few more). A failure
    // comes with the lines read before it and ends the lines.
    virtual DbResult<QStringList> mais(int n) = 0;
    // Whether every line has been handed over.
    virtual bool acabou() const = 0;
    // How many lines there are in all, when that is known beforehand; -1 otherwise.
    virtual qsizetype total() const { return -1; }
    // Seeks in the database, without reading the lines before it, the first line still
    // to come that begins with `texto` (letter case aside); when one does, this source
    // then ends before it. None when this source cannot seek so (the caller reads on
    // instead).
    virtual std::optional<DbResult<LinhaAchada>> procura(const QString &texto)
    {
        Q_UNUSED(texto);
        return std::nullopt;
    }
    // Up to the last `n` lines still to come, in order, read from the end back; this
    // source then ends before them. None when this source cannot read so.
    virtual std::optional<DbResult<QStringList>> ultimas(int n)
    {
        Q_UNUSED(n);
        return std::nullopt;
    }
};

using LinhaDoRegistro = std::function<QString(const Row &)>;
using LinhasDoRegistro = std::function<QStringList(const Row &)>;

// The lines of records read already, each built when it is handed over; a failure
// of the read comes with the first batch.
std::unique_ptr<FonteLinhas> fonteDeRegistros(DbResult<QList<Row>> registros, LinhaDoRegistro linha);
// Lines given whole.
std::unique_ptr<FonteLinhas> fonteDeLinhas(DbResult<QStringList> linhas);
// The lines of the rows a batched read gives, in its order: those rows for which
// `fica` holds (every row without it). With `busca`, a line is sought in the
// database: the rows its filter lets through, a few at a time, until one's line
// begins with the text.
std::unique_ptr<FonteLinhas> fonteEmLotes(LeituraEmLotes leitura, LinhaDoRegistro linha,
                                          std::function<bool(const Row &)> fica = {}, BuscaDoRegistro busca = {});
// The same for records of several lines each.
std::unique_ptr<FonteLinhas> fonteEmLotesDeVarias(LeituraEmLotes leitura, LinhasDoRegistro linhas,
                                                  std::function<bool(const Row &)> fica = {});
// Every line of a source at once.
DbResult<QStringList> todasAsLinhas(FonteLinhas &fonte);

} // namespace kelmo
