#pragma once
// What a report form hands to the report viewer: the window title, the report file,
// the formulas by slot and the selection, every value typed all the way to the
// report engine, which binds them. Built by widget-free rules, so a test reads it
// without a screen.
#include "platform/report/Formula.h"
#include <QDate>
#include <QList>
#include <QString>

namespace kelmo::report {

struct PedidoRelatorio {
    QString titulo;
    QString arquivo;              // the report file's name, looked for in the database's folder
    QList<NamedValue> formulas;   // slots 0, 1, ...
    ExprPtr selecao;              // the selection formula; null: the empty text
    // Whether the selection is handed over at all: a form that always sets it also
    // sets it to the empty text; one that never does leaves the design's own.
    // A selection that is not null is always handed over.
    bool enviaSelecao = false;
    bool temSelecao() const { return enviaSelecao || selecao; }
};

// Where a report goes.
enum class Saida { Tela, Impressora };

// A date formula, "DataInicial = Date(2024, 03, 05)", with its value typed.
inline NamedValue formulaData(const QString &nome, const QDate &data) { return {nome, Value(data)}; }

} // namespace kelmo::report
