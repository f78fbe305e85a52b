#pragma once
#include "core/TableGateway.h"
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelmo {

struct AppContext;

// What the entry screens on a bank account do alike with their boxes: a code's
// lookup shown beside its box, the amount box's keys, Enter and leave, and the box
// a check sends the user back to painted.
namespace contas {

enum class Achado { Sim, Nao, Erro };

// A lookup's row: its field shown in the label when found, a failed read reported.
Achado mostraAchado(AppContext &ctx, const DbResult<std::optional<Row>> &r, QLabel *rotulo, const QString &campo);

// The same for the row a key box named: once found, the box shows the key as the
// row's `chave` stores it when they differ by letter case alone.
Achado mostraAchado(AppContext &ctx, const DbResult<std::optional<Row>> &r, QLabel *rotulo, const QString &campo,
                    QLineEdit *caixa, const QString &chave);

// The same, true only when the row was found and shown.
inline bool mostrouAchado(AppContext &ctx, const DbResult<std::optional<Row>> &r, QLabel *rotulo,
                          const QString &campo)
{
    return mostraAchado(ctx, r, rotulo, campo) == Achado::Sim;
}
inline bool mostrouAchado(AppContext &ctx, const DbResult<std::optional<Row>> &r, QLabel *rotulo,
                          const QString &campo, QLineEdit *caixa, const QString &chave)
{
    return mostraAchado(ctx, r, rotulo, campo, caixa, chave) == Achado::Sim;
}

// A printable character typed (not a control key).
bool imprimivel(const QKeyEvent *ev);

// The keys of an amount box: a full stop typed becomes a comma. The box's own typing
// limit (ten characters, limitaDigitacao) holds it too.
void teclasValor(QLineEdit *valor);

// Enter and leave on an amount box: Enter on the empty box writes "0,00" and stays;
// otherwise the amount is written `formata`d and, when `segue` says so, the focus
// goes on to `proximo`. Leaving a box with text writes it formatted.
void fechoValor(QLineEdit *valor, QWidget *proximo, const std::function<QString(const QString &)> &formata,
                const std::function<bool()> &segue);

// The focus put in the box, painted white on dark blue.
void pintaFoco(QWidget *caixa);

} // namespace contas
} // namespace kelmo
