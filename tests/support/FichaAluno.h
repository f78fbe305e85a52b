#pragma once
// What the tests of the member-and-date screens with an item list share: the
// member and the instructor they are typed with, leaving a box, typing a date,
// reading the mode buttons and a save cut at its COMMIT.
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "gym/tcm/FichaAlunoForm.h"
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

// The record on the screen (member 000001 of today, instructor 0002, one line in the
// list) saved with its COMMIT cut as gravaCortadaNoCommit drives it: while the outcome
// is not known the screen keeps it all; then one header with its one line is stored,
// and the screen is cleared for the next record as after any save.
inline void fichaCortadaNoCommit(TestContext &t, Revezamento &relay, Database &direta, bool feita, FichaAlunoForm *f,
                                 const QString &cabecalho, const QString &itens, const QString &nome)
{
    const QStringList digitadas = f->linhas();
    QCOMPARE(digitadas.size(), 1);
    gravaCortadaNoCommit(
        t, relay, feita, [f] { clica(f->CmdGravar); }, [&] { return direta.table(cabecalho).count().value; },
        [&] {
            QCOMPARE(f->linhas(), digitadas);
            QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
            QCOMPARE(f->TxtInstrutor->text(), QString("0002"));
            QCOMPARE(modo(f), QString("100"));
        },
        nome);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(direta.table(itens).count().value, 1);
    QVERIFY(f->linhas().isEmpty());
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(modo(f), QString("100"));
}

} // namespace kelmo::test
