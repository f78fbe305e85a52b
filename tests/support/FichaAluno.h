#pragma once
// What the tests of the member-and-date screens with an item list share: the
// member and the instructor they are typed with, leaving a box, typing a date
// and reading the mode buttons.
#include "support/FormDriver.h"
#include "ui/patterns/DateBox.h"

namespace kelmo::test {

// Member 000001 "Ana Souza" and instructor 0002 "Bruno".
inline void alunoEInstrutor(TestContext &t)
{
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000001"}, {"Nome", "Ana Souza"}}).ok());
    QVERIFY(t.db().table("Instrutor").insert(Row{{"Codigo", "0002"}, {"Nome", "Bruno"}}).ok());
}

// The focus moved on to `para`, with the leave checks it sets off run.
inline void sai(QWidget *para)
{
    para->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void digitaData(DateBox *box, const QString &texto)
{
    foca(box);
    box->setCursorPosition(0);
    digita(box, texto);
}

// Grava, Altera, Exclui as "1" (on) or "0" (off).
inline QString modo(RegisterForm *f)
{
    return botoes(f).left(3);
}

} // namespace kelmo::test
