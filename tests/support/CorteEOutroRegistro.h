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

// A's save cut at its COMMIT ("feita": the server committed and the answer was lost;
// otherwise it never got there), no new connection taken for a while; then the
// server answers and the clerk goes on as `depois` says. No entry is lost and none
// stored twice, and every message names the record it is about.
inline void corteEOutroRegistro(TestContext &t, Revezamento &relay, bool feita, Depois depois, const CasoDoCorte &c)
{
    c.digitaA();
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
    if (depois == Depois::MesmoRegistro) {
        for (int vez = 1; vez <= 2; ++vez) {
            t.msgs->clear();
            c.grava();
            // Said to fail (a form may first read its proposal, and say the server does not answer).
            QVERIFY2(!t.msgs->shown.isEmpty(), "nothing said");
            QVERIFY2(t.msgs->lastText().contains("não foi possível saber") || t.msgs->lastText().contains("não responde")
                         || t.msgs->lastText().contains("servidor"),
                     qPrintable(mensagensDe(t)));
            QCOMPARE(c.linhas(), feita ? c.soA : QStringList());
        }
    }
    // The server answers again.
    relay.recusaDepoisDe(0);
    t.msgs->clear();
    const QString anterior =
        feita ? textoGravacaoAnteriorFeita(c.nomeA) : textoGravacaoAnteriorNaoFeita(c.nomeA);
    const int estilo = feita ? 64 : 48;
    switch (depois) {
    case Depois::MesmoRegistro:
        if (feita)
            t.msgs->answer(Resp::Ok);
        if (c.perguntaAposGravar)
            t.msgs->answer(c.perguntaAposGravar);
        c.grava();
        if (feita)
            QVERIFY2(mostrou(t, textoGravacaoConfirmada(c.nomeA), 64), qPrintable(mensagensDe(t)));
        QCOMPARE(c.linhas(), c.soA);
        break;
    case Depois::Limpa:
        c.limpa(); // its messages take the usual answer
        QVERIFY2(mostrou(t, anterior, estilo), qPrintable(mensagensDe(t)));
        t.msgs->clear();
        c.digitaB();
        if (c.perguntaAposGravar)
            t.msgs->answer(c.perguntaAposGravar);
        c.grava();
        QVERIFY2(c.linhas() == (feita ? c.ambos : c.soB),
                 qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
        break;
    case Depois::OutroPorCima:
        c.digitaB();
        t.msgs->clear();
        t.msgs->answer(Resp::Ok);
        if (c.perguntaAposGravar)
            t.msgs->answer(c.perguntaAposGravar);
        c.grava();
        QVERIFY2(mostrou(t, anterior, estilo), qPrintable(mensagensDe(t)));
        QVERIFY2(c.linhas() == (feita ? c.ambos : c.soB),
                 qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
        break;
    }
    // "deste registro" only of the record on screen, and nothing left pending.
    if (depois != Depois::MesmoRegistro)
        for (const auto &m : t.msgs->shown)
            QVERIFY2(!m.text.contains("deste registro"), qPrintable(mensagensDe(t)));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    t.msgs->lenient = false;
    t.msgs->clear();
}

// The rows of such a test: the two ways of the cut by the three ways of going on
// (without Limpa for a form that has none).
inline void linhasDoCorteEOutroRegistro(bool comLimpa = true)
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    const std::pair<const char *, Depois> modos[] = {{"saved again", Depois::MesmoRegistro},
                                                      {"Limpa, then another", Depois::Limpa},
                                                      {"another typed over it", Depois::OutroPorCima}};
    for (const auto &[nome, d] : modos) {
        if (!comLimpa && d == Depois::Limpa)
            continue;
        QTest::newRow(qPrintable(QStringLiteral("committed, answer dropped; %1").arg(nome))) << true << int(d);
        QTest::newRow(qPrintable(QStringLiteral("cut before the server; %1").arg(nome))) << false << int(d);
    }
}

} // namespace kelmo::test
