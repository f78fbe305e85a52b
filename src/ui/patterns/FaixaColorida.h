#pragma once
#include <QColor>
#include <QFont>
#include <optional>

class QLabel;
class QWidget;

namespace kelmo {

// A centred caption in bold white on a coloured band (the column heads and bars of
// the statement screens). Without `fonte` the label keeps the font it inherits.
QLabel *faixaColorida(QWidget *pai, const QString &texto, const QColor &fundo,
                      const std::optional<QFont> &fonte = std::nullopt);

} // namespace kelmo
