#pragma once
#include "data/Database.h"
#include "platform/report/Document.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportDesign.h"
#include <QHash>
#include <QMap>
#include <QSizeF>
#include <memory>
#include <optional>

class QPrinter;

namespace kelmo {
struct PlatformContext;
}

namespace kelmo::report {

// Error numbers a run answers with.
namespace ReportError {
constexpr int InvalidFile = 20507;    // no design of that name, or a design that does not read
constexpr int UnknownFormula = 20510; // a formula name the design does not accept
constexpr int FormulaError = 20515;   // a formula or selection that cannot be read or applied
constexpr int PrintFailed = 20520;    // the printer refused the job
constexpr int DatabaseError = 20599;  // the query failed
}

// A formula as the viewer holds it: its text, and the typed value when the
// program set it as one (the text is then only for show).
struct FormulaInput {
    QString text;
    std::optional<NamedValue> typed;
};

struct ReportRequest {
    QString fileName;
    QList<FormulaInput> formulas;
    QString selectionText;    // parsed when `selection` is not set
    ExprPtr selection;
    QMap<int, QString> parameters; // indexed text parameters
};

struct ReportResult {
    int error = 0;
    QString errorText;
    std::shared_ptr<Document> document;
    bool ok() const { return error == 0; }
};

struct CompiledQuery {
    QString sql;
    Params params;
};

// Converts a value to a column's type: 'yyyy-mm-dd' or 'dd/mm/yyyy' texts to dates
// (the latter read as the program reads dates), numeric texts to numbers, and so
// on. Nullopt when it does not convert.
std::optional<Value> convertTo(PlatformContext &ctx, const Value &v, ColType type);

// The query of a design for a request's values: the design's SQL with its :names
// bound, wrapped so that the selection filters its result columns, then sorted.
// Every value goes into `params`; none into the SQL text.
std::optional<CompiledQuery> compileQuery(const ReportDesign &design, PlatformContext &ctx,
                                          const QHash<QString, Value> &values, const ExprPtr &selection,
                                          int *error, QString *errorText);

// The page the document is laid out on: the printer's paper and orientation.
QSizeF printerPage(QPrinter &printer);

// Finds the design, takes the formulas and the selection, reads the rows and lays out the pages.
ReportResult runReport(PlatformContext &ctx, const ReportRequest &request, const QSizeF &page);
ReportResult runReport(PlatformContext &ctx, const ReportRequest &request);

} // namespace kelmo::report
