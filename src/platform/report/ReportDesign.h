#pragma once
#include "data/Schema.h"
#include "data/Value.h"
#include "platform/report/Document.h"
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelmo {
struct PlatformContext;
}

namespace kelmo::report {

// One report design: a text file in our own format (see reports/*.rpt), holding the
// query with named parameters, the formula names a request may set, the result
// columns a selection may name, groups, totals and the bands of the page layout.
//
//   [report]            orientation, margins (twips: left top right bottom), font
//   [formulas]          Name = type [default value]      e.g. DataInicial = date Date(2000, 01, 01)
//   [parameters]        index = type                     indexed text parameters, :Parametro0 ...
//   [columns]           Column = type [{Tabela.Campo}] [{@Nome}] [Nome]
//   [query]             SELECT ... with :Name parameters  ([query postgresql] overrides it there);
//                       :Hoje is the program's today unless a formula has that name
//   [order]             Column [desc], ...
//   [group Name]        key = Column, newpage = yes|no
//   [totals]            Name = count|sum|min|max [Column] [per Group]
//   [page header] [report header] [group header Name] [detail]
//   [group footer Name] [report footer] [page footer]
//       font Courier New 9 [bold] [italic]
//       line <anchor> "text {Column} {Total:#,##0.00} {Formula}" ...
//            anchor: 720 (left edge), R9000 (right edge), C5000 (centre), C / R (of the width)
//       blank | rule [x1 x2] | space twips | box x dy w h | image x dy w h "file"
struct BandItem {
    enum class Anchor { Left, Right, Centre };
    Anchor anchor = Anchor::Left;
    std::optional<double> x; // none: the printable width's centre or right edge
    QString text;
};

struct BandLine {
    enum class Kind { Font, Line, Blank, Rule, Space, Box, Image };
    Kind kind = Kind::Line;
    DocFont font;
    QList<BandItem> items;
    double a = 0, b = 0, c = 0, d = 0; // rule x1 x2; space; box/image x dy w h
    bool hasRange = false;
    QString file;
};

struct Band {
    QList<BandLine> lines;
    bool isEmpty() const { return lines.isEmpty(); }
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    QStringList aliases; // "{aluno.codigo}", "{@datanasc}", "registros" (lower case)
};

struct FormulaDef {
    QString name;
    ColType type = ColType::Text;
    Value defaultValue; // Empty when none
};

struct GroupDef {
    QString name;
    QString key;
    bool newPage = false;
};

struct TotalDef {
    enum class Fn { Count, Sum, Min, Max };
    QString name;
    Fn fn = Fn::Count;
    QString column;
    QString group; // "" = the whole report
};

class ReportDesign {
public:
    QString path;
    std::optional<bool> landscape;
    double margins[4] = {720, 720, 720, 720};
    DocFont font;
    QList<FormulaDef> formulas;
    QMap<int, ColType> parameters;
    QList<ColumnDef> columns;
    QString query, queryPostgres;
    QStringList order;
    QList<GroupDef> groups;
    QList<TotalDef> totals;
    Band pageHeader, reportHeader, detail, reportFooter, pageFooter;
    QHash<QString, Band> groupHeaders, groupFooters; // by group name, lower case

    const FormulaDef *formula(const QString &name) const;
    const ColumnDef *column(const QString &name) const;
    const ColumnDef *columnByAlias(const QString &alias) const;

    static std::optional<ReportDesign> parse(const QString &text, QString *error);
    static std::optional<ReportDesign> load(const QString &path, QString *error);
};

// Where the design of a report file name is: the file as the caller names it (in
// the database's folder), else the same file name in the database's folder, else
// in the reports folder beside the executable (the build copies the designs
// there). Names match without regard to case. Empty when there is none.
QString findDesign(PlatformContext &ctx, const QString &fileName);

std::optional<ColType> parseColType(const QString &word);

} // namespace kelmo::report
