#pragma once
#include "support/Revezamento.h"
#include <QStringList>
#include <functional>

namespace kelmo::test {

// What comes after a save of record A cut at its COMMIT, once the server answers again.
enum class Depois {
    MesmoRegistro, // Grava twice more while out of reach, then once back: A once
    Limpa,         // Limpa (A named as stored or not), then another record B typed and saved
    OutroPorCima,  // B typed over A's screen and saved: A named first, then B stored
};

// A form's part in that case: how A and B are typed, how Grava and Limpa are pressed,
// what is stored (through the test's direct connection) and how each record is named.
struct CasoDoCorte {
    std::function<void()> digitaA, digitaB, grava, limpa;
    std::function<QStringList()> linhas;
    QString nomeA;
    QStringList soA, soB, ambos; // what is stored: A alone, B alone, A and B
    int perguntaAposGravar = 0;  // the answer to a question a save asks after storing (0: none)
    // Grava pressed this many more times while out of reach before Limpa or B (the same
    // record is saved again twice whatever this says).
    int maisVezesForaDoAlcance = 0;
    // What is said once the server answers is compared whole and in order, not just looked
    // for: Limpa says only what became of A; typing B says nothing unasked; the save says
    // `antesDeGravar` (its question), then what became of A when B was typed over it, then
    // `depoisDeGravar` once stored (A saved again and found stored: the confirmation
    // instead). Every message of a save takes the usual answer (OK, Yes), so
    // `perguntaAposGravar` is not used with it. Pressing Grava out of reach must say
    // the save is not known.
    bool exato = false;
    QStringList antesDeGravar = {}, depoisDeGravar = {};
    // B is a stored record the form brings to the screen (its Altera or Exclui comes
    // on): what became of A is said as B is shown, before B is saved. Not with `exato`.
    bool bGuardado = false;
    // What the saves do to A and B: store them, alter them or delete them (the words
    // the user is told of A in).
    TipoGravacao tipo = TipoGravacao::Gravacao;
    // Whether A is on the screen, if the form tells: it must stay there from the cut
    // for as long as its outcome is not known, and be gone once the operation is done.
    std::function<bool()> naTela = {};
    // B typed over A: what became of A is said as B is shown (a stored B turns Altera or
    // Exclui on) or at B's save, and is looked for from B's typing through its save;
    // no answer is queued for that save. Not with `exato` nor `bGuardado`.
    bool bMostradoOuGravado = false;
    // What is said once the server answers about A, or about an earlier try, is counted
    // and not just looked for: Limpa and B typed over A say what became of A once, B's
    // save after Limpa says nothing of it, and A done again says the confirmation once
    // if it was done and nothing of it otherwise.
    bool umaVezSo = false;
};

// Whether `t` shows a message whose text is `texto` with style `estilo`.
inline bool mostrou(const TestContext &t, const QString &texto, int estilo)
{
    for (const auto &m : t.msgs->shown)
        if (m.text == texto && m.style == estilo)
            return true;
    return false;
}

inline QString mensagensDe(const TestContext &t)
{
    QStringList r;
    for (const auto &m : t.msgs->shown)
        r << QStringLiteral("[%1] %2").arg(m.style).arg(m.text);
    return r.join(u'\n');
}

// What `t` showed about the record named `nome` or about an earlier try, style and text.
inline QStringList ditoSobre(const TestContext &t, const QString &nome)
{
    QStringList r;
    for (const auto &m : t.msgs->shown)
        if (m.text.contains(nome) || m.text.contains("anterior"))
            r << QStringLiteral("[%1] %2").arg(m.style).arg(m.text);
    return r;
}

// The texts `t` showed, in order, one " | " between each two.
inline QString textosDe(const TestContext &t)
{
    QStringList r;
    for (const auto &m : t.msgs->shown)
        r << m.text;
    return r.join(" | ");
}

// A's save cut at its COMMIT ("feita": the server committed and the answer was lost;
// otherwise it never got there), no new connection taken for a while; then the
// server answers and the clerk goes on as `depois` says. No entry is lost and none
// stored twice, and every message names the record it is about.
inline void corteEOutroRegistro(TestContext &t, Revezamento &relay, bool feita, Depois depois, const CasoDoCorte &c)
{
    QVERIFY2(!c.exato || !c.perguntaAposGravar, "an exact case answers every message as usual");
    QVERIFY2(!c.exato || !c.bGuardado, "an exact case says what became of A at B's save");
    QVERIFY2(!c.bMostradoOuGravado || (!c.exato && !c.bGuardado), "one place where what became of A is said");
    c.digitaA();
    if (QTest::currentTestFailed())
        return;
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    // A box left on the way may also say that it could not be read.
    t.msgs->lenient = true;
    t.msgs->clear();
    c.grava();
    QVERIFY(relay.cortou());
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY2(t.msgs->lastText().contains("não foi possível saber se ela foi feita."), qPrintable(mensagensDe(t)));
    QCOMPARE(c.linhas(), feita ? c.soA : QStringList());
    // A kept on the screen while its outcome is not known.
    QVERIFY2(!c.naTela || c.naTela(), qPrintable("A left the screen\n" + mensagensDe(t)));
    const int foraDoAlcance = depois == Depois::MesmoRegistro ? 2 : c.maisVezesForaDoAlcance;
    for (int vez = 1; vez <= foraDoAlcance; ++vez) {
        t.msgs->clear();
        c.grava();
        // Said to fail (a form may first read its proposal, and say the server does not answer).
        QVERIFY2(!t.msgs->shown.isEmpty(), "nothing said");
        const QString dito = t.msgs->lastText();
        if (c.exato)
            QVERIFY2(dito.contains("não foi possível saber se ela foi feita."), qPrintable(mensagensDe(t)));
        else
            QVERIFY2(dito.contains("não foi possível saber") || dito.contains("servidor"),
                     qPrintable(mensagensDe(t)));
        QCOMPARE(c.linhas(), feita ? c.soA : QStringList());
        QVERIFY2(!c.naTela || c.naTela(), qPrintable("A left the screen\n" + mensagensDe(t)));
    }
    // The server answers again.
    relay.recusaDepoisDe(0);
    t.msgs->clear();
    const QString anterior =
        feita ? textoGravacaoAnteriorFeita(c.nomeA, c.tipo) : textoGravacaoAnteriorNaoFeita(c.nomeA, c.tipo);
    const int estilo = feita ? 64 : 48;
    QVERIFY2(!c.nomeA.isEmpty() && anterior.contains(c.nomeA), qPrintable(anterior));
    // What `umaVezSo` expects to have been said of A since the last clear.
    const QStringList nada;
    const QStringList ditoAnterior{QStringLiteral("[%1] %2").arg(estilo).arg(anterior)};
    const QStringList ditoConfirmada{QStringLiteral("[64] %1").arg(textoGravacaoConfirmada(c.nomeA, c.tipo))};
    // An exact case's save: its messages take the usual answer and are all of what it says.
    const auto gravaExato = [&](const QStringList &esperadas) {
        t.msgs->clear();
        t.msgs->lenient = true;
        c.grava();
        t.msgs->lenient = false;
        QCOMPARE(textosDe(t), esperadas.join(" | "));
    };
    switch (depois) {
    case Depois::MesmoRegistro:
        if (c.exato) {
            gravaExato(c.antesDeGravar + (feita ? QStringList{textoGravacaoConfirmada(c.nomeA, c.tipo)} : c.depoisDeGravar));
            if (QTest::currentTestFailed())
                return;
        } else {
            if (feita)
                t.msgs->answer(Resp::Ok);
            if (c.perguntaAposGravar)
                t.msgs->answer(c.perguntaAposGravar);
            c.grava();
        }
        if (feita)
            QVERIFY2(mostrou(t, textoGravacaoConfirmada(c.nomeA, c.tipo), 64), qPrintable(mensagensDe(t)));
        if (c.umaVezSo)
            QCOMPARE(ditoSobre(t, c.nomeA), feita ? ditoConfirmada : nada);
        QCOMPARE(c.linhas(), c.soA);
        break;
    case Depois::Limpa:
        if (c.exato) {
            t.msgs->lenient = false;
            t.msgs->answer(Resp::Ok);
            c.limpa();
            QCOMPARE(textosDe(t), anterior);
        } else {
            c.limpa(); // its messages take the usual answer
        }
        QVERIFY2(mostrou(t, anterior, estilo), qPrintable(mensagensDe(t)));
        if (c.umaVezSo)
            QCOMPARE(ditoSobre(t, c.nomeA), ditoAnterior);
        t.msgs->clear();
        c.digitaB();
        if (QTest::currentTestFailed())
            return;
        if (c.exato) {
            gravaExato(c.antesDeGravar + c.depoisDeGravar);
            if (QTest::currentTestFailed())
                return;
        } else {
            if (c.perguntaAposGravar)
                t.msgs->answer(c.perguntaAposGravar);
            c.grava();
        }
        if (c.umaVezSo)
            QCOMPARE(ditoSobre(t, c.nomeA), nada);
        QVERIFY2(c.linhas() == (feita ? c.ambos : c.soB),
                 qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
        break;
    case Depois::OutroPorCima:
        if (c.exato)
            t.msgs->lenient = false;
        c.digitaB();
        if (QTest::currentTestFailed())
            return;
        if (c.exato) {
            gravaExato(c.antesDeGravar + QStringList{anterior} + c.depoisDeGravar);
            if (QTest::currentTestFailed())
                return;
        } else if (c.bMostradoOuGravado) {
            // What B's showing said is kept: A may be named then or at the save.
            if (c.perguntaAposGravar)
                t.msgs->answer(c.perguntaAposGravar);
            c.grava();
        } else {
            if (c.bGuardado) {
                QCoreApplication::processEvents();
                QVERIFY2(mostrou(t, anterior, estilo), qPrintable(mensagensDe(t)));
                if (c.umaVezSo)
                    QCOMPARE(ditoSobre(t, c.nomeA), ditoAnterior);
                for (const auto &m : t.msgs->shown)
                    QVERIFY2(!m.text.contains("deste registro"), qPrintable(mensagensDe(t)));
            }
            t.msgs->clear();
            t.msgs->answer(Resp::Ok);
            if (c.perguntaAposGravar)
                t.msgs->answer(c.perguntaAposGravar);
            c.grava();
        }
        // Said once: as B was shown, or at B's save.
        QVERIFY2(mostrou(t, anterior, estilo) != c.bGuardado, qPrintable(mensagensDe(t)));
        if (c.umaVezSo)
            QCOMPARE(ditoSobre(t, c.nomeA), c.bGuardado ? nada : ditoAnterior);
        QVERIFY2(c.linhas() == (feita ? c.ambos : c.soB),
                 qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
        break;
    }
    // The screen goes on as after the operation; "deste registro" only of the record on
    // screen; nothing left pending.
    if (c.naTela)
        QVERIFY2(!c.naTela(), qPrintable("A still on the screen\n" + mensagensDe(t)));
    if (depois != Depois::MesmoRegistro)
        for (const auto &m : t.msgs->shown)
            QVERIFY2(!m.text.contains("deste registro"), qPrintable(mensagensDe(t)));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    t.msgs->lenient = false;
    t.msgs->clear();
}

// The ways of going on after the cut, by the names their rows are given.
struct ModoDoCorte {
    const char *nome;
    Depois depois;
};
inline constexpr ModoDoCorte kModosDoCorte[] = {{"saved again", Depois::MesmoRegistro},
                                                {"Limpa, then another", Depois::Limpa},
                                                {"another typed over it", Depois::OutroPorCima}};

// How a row names where the cut was.
inline const char *nomeDoCorte(bool feita)
{
    return feita ? "committed, answer dropped" : "cut before the server";
}

// The rows of such a test: the two ways of the cut by the three ways of going on,
// less the one a form cannot do (Limpa on a form that has none; another record
// typed over the first on a form that holds its record fixed).
inline void linhasDoCorteEOutroRegistro(bool comLimpa = true, bool comOutroPorCima = true)
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    for (const auto &m : kModosDoCorte) {
        if ((!comLimpa && m.depois == Depois::Limpa) || (!comOutroPorCima && m.depois == Depois::OutroPorCima))
            continue;
        for (const bool feita : {true, false})
            QTest::addRow("%s; %s", nomeDoCorte(feita), m.nome) << feita << int(m.depois);
    }
}

// The same rows for an alteration and for a deletion ("exclui").
inline void linhasDaAlteracaoEExclusao()
{
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    for (const bool exclui : {false, true})
        for (const auto &m : kModosDoCorte)
            for (const bool feita : {true, false})
                QTest::addRow("%s; %s; %s", exclui ? "exclusão" : "alteração", nomeDoCorte(feita), m.nome)
                    << exclui << feita << int(m.depois);
}

} // namespace kelmo::test
