#pragma once
#include "data/Value.h"
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace kelmo::report {

// A selection formula or formula value as a typed tree. Callers either build it
// with the functions of `sel` or hand a text in the report formula language, which
// `parseSelection` turns into the same tree. Values stay typed all the way to the
// query, where they are bound, so no text ever becomes SQL.
struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

struct Expr {
    enum class Kind {
        Field,      // {Tabela.Campo}
        FormulaRef, // {@Nome}
        Name,       // a bare name: Registros
        Literal,    // 'texto', 12, 1.5, Date(2024, 03, 05), true
        Substr,     // x[1 to 5]
        Compare,    // = <> < <= > >=
        In,         // x in ['a', 'b']
        And,
        Or,
        Not,
        Paren,
    };
    Kind kind = Kind::Literal;
    QString name;        // Field, FormulaRef, Name; the operator of Compare
    Value value;         // Literal
    QString literalText; // a literal as written, when it came from a text
    int from = 0, to = 0;
    QList<ExprPtr> args; // operands; In: the subject then the list items
};

// Builders of selection trees; `toText` writes them in the formula language.
namespace sel {
ExprPtr campo(const QString &tabelaCampo);  // {Aluno.Codigo}
ExprPtr formula(const QString &nome);       // {@DataNasc}
ExprPtr nome(const QString &nome);          // Registros
ExprPtr valor(const Value &v);
ExprPtr parte(ExprPtr texto, int de, int ate); // x[de to ate]
ExprPtr compara(ExprPtr a, const QString &op, ExprPtr b);
inline ExprPtr compara(ExprPtr a, const QString &op, const Value &v) { return compara(std::move(a), op, valor(v)); }
ExprPtr em(ExprPtr a, const QList<Value> &lista);
ExprPtr e(ExprPtr a, ExprPtr b);
ExprPtr ou(ExprPtr a, ExprPtr b);
ExprPtr nao(ExprPtr a);
ExprPtr parenteses(ExprPtr a);
} // namespace sel

// The formula-language text of a tree ("{Aluno.Codigo} = '000012'").
QString toText(const ExprPtr &e);
// A value written as a literal: 'text' (quotes doubled), 12, Date(2024, 03, 05), true.
QString literalText(const Value &v);

struct ParseError {
    QString message;
    int position = 0;
};

// Parses a selection formula; an empty text gives a null tree (no selection).
ExprPtr parseSelection(const QString &text, ParseError *error = nullptr);

// One "Name = value" formula with its value typed.
struct NamedValue {
    QString name;
    Value value;
};
// Parses "DataInicial = Date(2024, 03, 05)", "Contabil = '1.02'", "Dias = 30".
std::optional<NamedValue> parseFormula(const QString &text, ParseError *error = nullptr);
QString formulaText(const NamedValue &f);

} // namespace kelmo::report
