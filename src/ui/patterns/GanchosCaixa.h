#pragma once
// The key rules a box was given through aoTeclar() (ui/patterns/FieldKit.h), for
// the other parts of the box layer: typing, pasting and the input method run a
// character through them as a key would.

class QKeyEvent;
class QWidget;

namespace kelmo {

// Whether the box has key rules.
bool temRegrasDeTecla(const QWidget *box);
// Runs the box's key rules on the key; true when one took it.
bool aplicaRegrasDeTecla(QWidget *box, QKeyEvent *ke);
// Whether the box's rules see its keys before the application's filters do: a box
// on a form, whose key preview runs them first. A box elsewhere runs them from a
// filter of its own, after the application's.
bool regrasAntesDaAplicacao(const QWidget *box);
// Whether the form of `box`, coming back to the front with the focus in `box`, had
// another control focused when it went to the back: the program moved the focus
// while a message box or another form was in front, and the box is entered.
bool voltaNoutroControle(QWidget *box);

} // namespace kelmo
