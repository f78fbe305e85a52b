#pragma once
// What the tests of the member-and-date screens with an item list share: the
// member and the instructor they are typed with, leaving a box, typing a date,
// reading the mode buttons, and a save or a deletion cut at its COMMIT.
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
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

// The deletion of the record of 01/02/2024 (one line; named `nomeA`) cut at its
// COMMIT, then the clerk goes on with the one of 15/02/2024 as `depois` says
// (corteEOutroRegistro): while not known the screen keeps the first; each is deleted
// once or not at all; cleared at the end as after any deletion. `excluidos` gives
// the dates no longer stored, as "dd/MM/yyyy".
inline void exclusaoDeFichaCortada(TestContext &t, Revezamento &relay, FichaAlunoForm *f, bool feita, Depois depois,
                                   const QString &nomeA, const std::function<QStringList()> &excluidos)
{
    const auto traz = [&](const QString &digitada, const QString &mostrada) {
        digitaData(f->TxtData, digitada);
        sai(f->TxtRevisao);
        QCOMPARE(f->TxtData->texto(), mostrada);
        QCOMPARE(modo(f), QString("011"));
    };
    CasoDoCorte c;
    c.digitaA = [&] { traz("01022024", "01/02/2024"); };
    c.digitaB = [&] { traz("15022024", "15/02/2024"); };
    c.grava = [&] {
        t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(f->CmdExcluir);
    };
    c.limpa = [&] { clica(f->CmdLimpar); };
    c.linhas = excluidos;
    c.nomeA = nomeA;
    c.soA = {"01/02/2024"};
    c.soB = {"15/02/2024"};
    c.ambos = {"01/02/2024", "15/02/2024"};
    c.tipo = TipoGravacao::Exclusao;
    c.naTela = [&] {
        return f->TxtData->texto() == u"01/02/2024" && f->linhas().size() == 1 && modo(f) == u"011";
    };
    corteEOutroRegistro(t, relay, feita, depois, c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->linhas().isEmpty());
    QCOMPARE(modo(f), QString("100"));
}

} // namespace kelmo::test
