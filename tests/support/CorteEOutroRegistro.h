#pragma once
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include <QStringList>
#include <QWidget>
#include <memory>
#include <functional>

namespace kelmo::test {

// What comes after a save of record A cut at its COMMIT, once the server answers again.
enum class Depois {
    MesmoRegistro, // Grava twice more while out of reach, then once back: A once
    Limpa,         // Limpa (A named as stored or not), then another record B typed and saved
    OutroPorCima,  // B typed over A's screen and saved: A named first, then B stored
    // A typed again as a new record (a look-alike, another payment of the same):
    IgualAposLimpa,   // Limpa while out of reach, back, A typed again, saved, "Sim": both stored
    IgualNoCodigo,    // back, the code box entered again, A typed over, saved, "Não": A alone
    IgualAoReabrir,   // the form closed while out of reach, opened anew, A typed again, "Sim"
    // The screen held by its window from the cut until the server answers, which it
    // asks by itself: the save goes on as saved, or fails as not stored.
    Segurada,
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
    // The look-alike rows (Depois::Igual…): what is stored when A and A typed again are
    // both stored; how the code box is entered again (the form proposes its code
    // anew); how the form is closed (Esc) and opened anew, A then typed on the new one.
    QStringList aDuasVezes = {};
    std::function<void()> entraNoCodigo = {}, fecha = {}, reabre = {};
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
inline void igualDepoisDoCorte(TestContext &t, Revezamento &relay, bool feita, Depois depois, const CasoDoCorte &c);

inline void seguradaAteSaber(TestContext &t, Revezamento &relay, bool feita, const CasoDoCorte &c);

inline void corteEOutroRegistro(TestContext &t, Revezamento &relay, bool feita, Depois depois, const CasoDoCorte &c)
{
    if (depois == Depois::Segurada)
        return seguradaAteSaber(t, relay, feita, c);
    if (depois >= Depois::IgualAposLimpa)
        return igualDepoisDoCorte(t, relay, feita, depois, c);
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
    default:
        break; // the look-alike cases: igualDepoisDoCorte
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

// A new record A's save cut at its COMMIT, then A typed again as another record (the
// next member's identical payment): never taken for A's save tried again. Once the
// server answers, what became of A is said once, naming it; found stored, the clerk is
// asked whether the record on screen is another one ("Sim" stores it beside A, "Não"
// goes on as after A's save, storing nothing); A not stored, the one on screen is
// stored without a question.
inline void igualDepoisDoCorte(TestContext &t, Revezamento &relay, bool feita, Depois depois, const CasoDoCorte &c)
{
    QVERIFY2(c.tipo == TipoGravacao::Gravacao && !c.aDuasVezes.isEmpty(), "a look-alike is a new record");
    c.digitaA();
    if (QTest::currentTestFailed())
        return;
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    t.msgs->lenient = true;
    t.msgs->clear();
    c.grava();
    QVERIFY(relay.cortou());
    QVERIFY2(t.msgs->lastText().contains("não foi possível saber se ela foi feita."), qPrintable(mensagensDe(t)));
    QCOMPARE(c.linhas(), feita ? c.soA : QStringList());
    const QString anterior =
        feita ? textoGravacaoAnteriorFeita(c.nomeA) : textoGravacaoAnteriorNaoFeita(c.nomeA);
    const QString dito = QStringLiteral("[%1] %2").arg(feita ? 64 : 48).arg(anterior);
    QStringList ditos; // what was said of A once the server answers, in order
    const auto anota = [&] {
        for (const auto &m : t.msgs->shown)
            if (m.text.contains(c.nomeA) || m.text.contains("anterior"))
                ditos << QStringLiteral("[%1] %2").arg(m.style).arg(m.text.contains("mesmos dados") ? QStringLiteral("?") : m.text);
        t.msgs->clear();
    };
    bool sim = true;
    switch (depois) {
    case Depois::IgualAposLimpa:
        t.msgs->clear();
        c.limpa(); // out of reach: nothing known of A, nothing said of it
        for (const auto &m : t.msgs->shown)
            QVERIFY2(!m.text.contains(c.nomeA), qPrintable(mensagensDe(t)));
        relay.recusaDepoisDe(0);
        t.msgs->clear();
        break;
    case Depois::IgualNoCodigo:
        QVERIFY2(c.entraNoCodigo, "the form proposes no code");
        relay.recusaDepoisDe(0);
        t.msgs->clear();
        c.entraNoCodigo();
        sim = false;
        break;
    case Depois::IgualAoReabrir: {
        QVERIFY2(c.fecha && c.reabre, "the form is not closed and opened anew");
        t.msgs->clear();
        c.fecha();
        QStringList guardada;
        for (const auto &m : t.msgs->shown)
            if (m.text.contains(c.nomeA))
                guardada << QStringLiteral("[%1] %2").arg(m.style).arg(m.text);
        QCOMPARE(guardada, QStringList{QStringLiteral("[48] ") + textoGravacaoGuardada(c.nomeA)});
        QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
        relay.recusaDepoisDe(0);
        t.msgs->clear();
        c.reabre();
        QCoreApplication::processEvents();
        break;
    }
    default:
        QFAIL("not a look-alike case");
    }
    if (QTest::currentTestFailed())
        return;
    anota();
    c.digitaA();
    if (QTest::currentTestFailed())
        return;
    anota();
    QCOMPARE(c.linhas(), feita ? c.soA : QStringList()); // nothing stored by typing
    // The messages of the save: what became of A (if not said yet), the question when A
    // is stored, then the form's own.
    t.msgs->answers.clear();
    t.msgs->answer(Resp::Ok);
    // A save the workstation kept from a form closed since is told before anything is
    // stored: A typed again after that is the clerk's own choice, never asked.
    const bool pergunta = feita && depois != Depois::IgualAoReabrir;
    if (pergunta)
        t.msgs->answer(sim ? Resp::Yes : Resp::No);
    if (c.perguntaAposGravar)
        t.msgs->answer(c.perguntaAposGravar);
    if (!ditos.isEmpty())
        t.msgs->answers.removeFirst(); // A was said as the form opened
    c.grava();
    anota();
    QStringList esperado{dito};
    if (pergunta)
        esperado << QStringLiteral("[36] ?");
    QVERIFY2(ditos == esperado, qPrintable(ditos.join(" | ") + "\n" + mensagensDe(t) + "\n" + c.linhas().join(" | ")));
    QVERIFY2(c.linhas() == (feita && sim ? c.aDuasVezes : c.soA),
             qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    t.msgs->lenient = false;
    t.msgs->answers.clear();
    t.msgs->clear();
}

// A's save cut at its COMMIT with the screen held by its window (SeguraDeTeste): the
// window names A; its first question finds the server still out, and the server is
// back for the next one. Nothing said of A being not known; the form goes on as after
// the save: A stored once, with the form's own words after a save (an exact case:
// exactly those). Not stored: the form's failure says so ("não foi feita"), a new
// record stays on the screen as tried, and the operation done again (the form's own
// "try again", or Grava, with the record brought back where the failure left it) is
// done once.
inline void seguradaAteSaber(TestContext &t, Revezamento &relay, bool feita, const CasoDoCorte &c)
{
    auto *segura = new SeguraDeTeste;
    t.ctx.aguardaGravacao.reset(segura);
    segura->aCadaPergunta = [&relay](int n) {
        if (n == 1)
            relay.recusaDepoisDe(0);
    };
    c.digitaA();
    if (QTest::currentTestFailed())
        return;
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    t.msgs->clear();
    t.msgs->lenient = true;
    if (!c.exato && c.perguntaAposGravar)
        t.msgs->answer(c.perguntaAposGravar);
    c.grava();
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->perguntas >= 1, "the server asked again by the window");
    QVERIFY2(!c.nomeA.isEmpty() && segura->mensagens.first().contains(c.nomeA.section(u',', 0, 0)),
             qPrintable(segura->mensagens.first() + " / " + c.nomeA));
    for (const auto &m : t.msgs->shown)
        QVERIFY2(!m.text.contains("não foi possível saber") && !m.text.contains("anterior"), qPrintable(mensagensDe(t)));
    bool feito = true;
    if (feita) {
        if (c.exato)
            QCOMPARE(textosDe(t), (c.antesDeGravar + c.depoisDeGravar).join(" | "));
    } else {
        QVERIFY2(mensagensDe(t).contains("não foi feita"), qPrintable(mensagensDe(t)));
        if (c.linhas() != c.soA) {
            QCOMPARE(c.linhas(), QStringList());
            // A new record stays as tried; an alteration or a deletion where the form's
            // failure keeps its record on the screen.
            if (c.tipo == TipoGravacao::Gravacao)
                QVERIFY2(!c.naTela || c.naTela(), qPrintable("A left the screen\n" + mensagensDe(t)));
            t.msgs->clear();
            if (!c.exato && c.perguntaAposGravar)
                t.msgs->answer(c.perguntaAposGravar);
            c.grava();
            if (c.linhas().isEmpty() && (!c.naTela || !c.naTela()))
                feito = false; // the failure left the record, as any failure does in that form
            else if (c.exato)
                QCOMPARE(textosDe(t), (c.antesDeGravar + c.depoisDeGravar).join(" | "));
        }
        QCOMPARE(segura->mensagens.size(), 1);
    }
    if (feito) {
        QVERIFY2(c.linhas() == c.soA, qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
        if (c.naTela)
            QVERIFY2(!c.naTela(), qPrintable("A still on the screen\n" + mensagensDe(t)));
    }
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(t.ctx.silencio, 0);
    t.ctx.aguardaGravacao.reset();
    t.msgs->lenient = false;
    t.msgs->clear();
}

// How a row names where the cut was.
inline const char *nomeDoCorte(bool feita)
{
    return feita ? "committed, answer dropped" : "cut before the server";
}

// Closes the form a test's screen holds (its `f`) with Esc, as the clerk does, and
// lets the screen go: a look-alike case's `fecha`.
template <class Tela> void fechaComEsc(std::unique_ptr<Tela> &tela)
{
    QWidget *foco = tela->f->focusWidget();
    QTest::keyClick(foco ? foco : tela->f.get(), Qt::Key_Escape);
    QVERIFY(!tela->f->isVisible());
    tela.reset();
}

// The look-alike rows: the two ways of the cut by the ways of typing A again that the
// form has (Limpa; the code box it proposes a code in; closing and opening anew).
inline void linhasDoIgualDepoisDoCorte(bool comLimpa, bool comCodigo, bool comReabre)
{
    QTest::addColumn<bool>("feita");
    QTest::addColumn<int>("depois");
    const struct {
        const char *nome;
        Depois depois;
        bool tem;
    } modos[] = {{"Limpa out of reach, then A again, Sim", Depois::IgualAposLimpa, comLimpa},
                 {"code box entered again, A typed over, Não", Depois::IgualNoCodigo, comCodigo},
                 {"closed out of reach, opened anew, A again, Sim", Depois::IgualAoReabrir, comReabre}};
    for (const auto &m : modos) {
        if (!m.tem)
            continue;
        for (const bool feita : {true, false})
            QTest::addRow("%s; %s", nomeDoCorte(feita), m.nome) << feita << int(m.depois);
    }
}

// The ways of going on after the cut, by the names their rows are given.
struct ModoDoCorte {
    const char *nome;
    Depois depois;
};
inline constexpr ModoDoCorte kModosDoCorte[] = {{"saved again", Depois::MesmoRegistro},
                                                {"Limpa, then another", Depois::Limpa},
                                                {"another typed over it", Depois::OutroPorCima},
                                                {"held until the server answers", Depois::Segurada}};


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
