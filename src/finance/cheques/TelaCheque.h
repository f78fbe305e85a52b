#pragma once
// Small pieces the cheque screens share: the date as the boxes show it, a key typed
// as another, the command buttons with an icon over the text, and the opening of a
// screen that runs the start-up routine and opens its tables.
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;

namespace kelmo {

class FormBase;

namespace cheques {

// "dd/MM/yyyy".
QString dataTexto(const QDate &d);

// A character typed as another one (a comma as a period).
void troca(QLineEdit *box, QChar de, QChar para);

// A box that lends its focus to `antes` while `vazio` says so; without `vazio`,
// while `antes` is empty.
void guarda(QWidget *box, QWidget *antes, std::function<bool()> vazio);
void guarda(QWidget *box, QLineEdit *antes);

// A command button: the icon over the text, taking the focus.
QToolButton *comando(QWidget *pai, const QString &nome, const QString &texto, QStyle::StandardPixmap icone);

// The start-up routine and the tables: the action button off and clear on whatever
// happens; a failure is said and the screen closes. True when the screen may go on.
bool iniciaTela(FormBase &f, QToolButton *acao, QToolButton *limpar, const QStringList &tabelas);

} // namespace cheques
} // namespace kelmo
