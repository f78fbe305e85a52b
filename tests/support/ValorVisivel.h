#pragma once
// Whether an amount a label or a list column shows is seen whole.
#include "ui/patterns/ValorInteiro.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QTest>

namespace kelmo::test {

// The rows of a test of an amount shown whole: the amount in cents (column
// "centavos") and its text (column `coluna`): the largest, a large negative one,
// and an ordinary one (`comum` cents written `comumTexto`).
inline void valoresLargos(const char *coluna, qint64 comum, const QString &comumTexto)
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>(coluna);
    QTest::newRow("bilhões") << qint64(999999999900) << QStringLiteral("9.999.999.999,00");
    QTest::newRow("menos cem milhões") << qint64(-10000000000) << QStringLiteral("-100.000.000,00");
    QTest::newRow("comum") << comum << comumTexto;
}

// Whether a label draws its whole text within its text area: on one line, or in
// the lines a wrapping label holds.
inline bool rotuloInteiro(const QLabel *l)
{
    const QRect area = areaDoTexto(l);
    const QFontMetrics fm(l->font());
    if (!l->wordWrap())
        return fm.horizontalAdvance(l->text()) <= area.width();
    const QRect usado = fm.boundingRect(area, Qt::TextWordWrap | l->alignment(), l->text());
    return usado.width() <= area.width() && usado.height() <= area.height();
}

// Whether every text of a view's column fits its width less the item margins (and
// the grid line of a table), so none is elided.
inline bool colunaInteira(const QAbstractItemView *view, const QHeaderView *h, int coluna)
{
    const int margem = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
                       (qobject_cast<const QTableView *>(view) && qobject_cast<const QTableView *>(view)->showGrid() ? 1 : 0);
    const QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, coluna);
        const QFont f = i.data(Qt::FontRole).isValid() ? i.data(Qt::FontRole).value<QFont>() : view->font();
        if (QFontMetrics(f).horizontalAdvance(i.data().toString()) > h->sectionSize(coluna) - margem)
            return false;
    }
    return true;
}

} // namespace kelmo::test
