#pragma once
#include "support/Revezamento.h"
#include <QStringList>

namespace kelmo::test {

// The clerk's case of a save cut at its COMMIT, as the rows of linhasOutroRegistro give
// it: record A saved (`grava`), the link cut after the server committed it or before it
// got there, Grava pressed once more while the server cannot be reached; then the server
// answers and, with Limpa (`limpa`) or typing over A's screen, another record B is typed
// (`digitaB`) and saved. The user is told what became of A, naming it, then B is stored
// as any save: A stored once (or not at all), B stored once.
struct OutroRegistro {
    std::function<void()> grava;
    std::function<void()> limpa;
    std::function<void()> digitaB;
    std::function<int()> linhasA;
    std::function<int()> linhasB;
    QString nomeA;
    // The messages a save of B says of itself: before anything is stored (its
    // question), and once stored (after the one about A).
    QStringList antesDeB = {};
    QStringList depoisDeB = {};
    // The rows one record stores (a month's fees: one for each member).
    int porRegistro = 1;
};

inline void linhasOutroRegistro()
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("comLimpa");
    QTest::newRow("committed, answer dropped; Limpa") << true << true;
    QTest::newRow("cut before the server; Limpa") << false << true;
    QTest::newRow("committed, answer dropped; typed over") << true << false;
    QTest::newRow("cut before the server; typed over") << false << false;
}

inline QStringList textosMostrados(const TestContext &t)
{
    QStringList r;
    for (const auto &s : t.msgs->shown)
        r << s.text;
    return r;
}

inline void outroRegistroAposCorte(TestContext &t, Revezamento &relay, bool feita, bool comLimpa,
                                   const OutroRegistro &o)
{
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    t.msgs->lenient = true;
    for (int vez = 1; vez <= 2; ++vez) {
        t.msgs->clear();
        o.grava();
        QVERIFY(relay.cortou());
        QVERIFY2(t.msgs->lastText().contains("não foi possível saber se ela foi feita."),
                 qPrintable(t.msgs->lastText()));
        QCOMPARE(o.linhasA(), feita ? o.porRegistro : 0);
    }
    t.msgs->clear();
    t.msgs->lenient = false;
    relay.recusaDepoisDe(0);
    const QString sobreA = feita ? textoGravacaoAnteriorFeita(o.nomeA) : textoGravacaoAnteriorNaoFeita(o.nomeA);
    QVERIFY2(sobreA.contains(o.nomeA) && !o.nomeA.isEmpty(), qPrintable(sobreA));
    if (comLimpa) {
        t.msgs->answer(Resp::Ok);
        o.limpa();
        QCOMPARE(textosMostrados(t).join(" | "), sobreA);
        t.msgs->clear();
    }
    o.digitaB();
    if (QTest::currentTestFailed())
        return;
    t.msgs->clear(); // what typing B asked is not the save's
    t.msgs->lenient = true; // B's own messages answered as the form asks them
    o.grava();
    t.msgs->lenient = false;
    QStringList esperadas = o.antesDeB;
    if (!comLimpa)
        esperadas << sobreA;
    esperadas << o.depoisDeB;
    QCOMPARE(textosMostrados(t).join(" | "), esperadas.join(" | "));
    QCOMPARE(o.linhasA(), feita ? o.porRegistro : 0);
    QCOMPARE(o.linhasB(), o.porRegistro);
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    t.msgs->clear();
}

} // namespace kelmo::test
