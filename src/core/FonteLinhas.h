#pragma once
// The lines of a list handed over a batch at a time, in their order, each built once:
// what a lookup's list reads as it fills, so that its first lines show before the
// rest are read.
#include "data/Database.h"
#include "data/LeituraEmLotes.h"
#include <QStringList>
#include <functional>
#include <memory>

namespace kelmo {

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
};

using LinhaDoRegistro = std::function<QString(const Row &)>;
using LinhasDoRegistro = std::function<QStringList(const Row &)>;

// The lines of records read already, each built when it is handed over; a failure
// of the read comes with the first batch.
std::unique_ptr<FonteLinhas> fonteDeRegistros(DbResult<QList<Row>> registros, LinhaDoRegistro linha);
// Lines given whole.
std::unique_ptr<FonteLinhas> fonteDeLinhas(DbResult<QStringList> linhas);
// The lines of the rows a batched read gives, in its order: those rows for which
// `fica` holds (every row without it).
std::unique_ptr<FonteLinhas> fonteEmLotes(LeituraEmLotes leitura, LinhaDoRegistro linha,
                                          std::function<bool(const Row &)> fica = {});
// The same for records of several lines each.
std::unique_ptr<FonteLinhas> fonteEmLotesDeVarias(LeituraEmLotes leitura, LinhasDoRegistro linhas,
                                                  std::function<bool(const Row &)> fica = {});
// Every line of a source at once.
DbResult<QStringList> todasAsLinhas(FonteLinhas &fonte);

} // namespace kelmo
