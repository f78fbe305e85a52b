#pragma once
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include <QStringList>
#include <QWidget>
#include <memory>
#include <functional>

namespace kelmo::test {

// What comes after a save of record A cut at its COMMIT. The screen is held by its
// window (SeguraDeTeste) from the cut until the server tells what became of A; then the
// form goes on as after A's save (stored), or A's save fails saying it was not stored.
enum class Depois {
    MesmoRegistro, // the server out for the window's first two questions, back for the third: A once
    Limpa,         // known at once, then Limpa, another record B typed and saved
    OutroPorCima,  // known at once, then B typed over the screen as it is and saved
    // A typed again as a new record (a look-alike, another payment of the same): the
    // clerk's own choice, stored as another record without a question.
    IgualAposLimpa, // Limpa, then A typed again
    IgualNoCodigo,  // the code box entered again (its code proposed anew), A typed over
    IgualAoReabrir, // the clerk closes the form while held; opened anew once the server answers, A again
    Segurada,       // the server back for the window's first question: A once
};

// A form's part in that case: how A and B are typed, how Grava and Limpa are pressed,
// what is stored (through the test's direct connection) and how each record is named.
struct CasoDoCorte {
    std::function<void()> digitaA, digitaB, grava, limpa;
    std::function<QStringList()> linhas;
    QString nomeA;
    QStringList soA, soB, ambos; // what is stored: A alone, B alone, A and B
    int perguntaAposGravar = 0;  // the answer to a question a save asks after storing (0: none)
    // What is said once the server answers is compared whole and in order: A's save
    // says `antesDeGravar` (its question), then `depoisDeGravar` once stored; Limpa
    // says nothing; B's save says the same as A's. Every message of a save takes the
    // usual answer (OK, Yes), so `perguntaAposGravar` is not used with it.
    bool exato = false;
    QStringList antesDeGravar = {}, depoisDeGravar = {};
    // What the saves do to A and B: store them, alter them or delete them (the words
    // the user is told of A in).
    TipoGravacao tipo = TipoGravacao::Gravacao;
    // Whether A is on the screen, if the form tells: it must stay there while it is
    // held, and be gone once the operation is done.
    std::function<bool()> naTela = {};
    // The look-alike rows (Depois::Igual…): what is stored when A and A typed again are
    // both stored; how the code box is entered again (the form proposes its code
    // anew); how the form is opened anew (after the clerk closed it while held).
    QStringList aDuasVezes = {};
    std::function<void()> entraNoCodigo = {}, reabre = {};
    // Set before B is typed (Depois::OutroPorCima): whether A is still on the screen as
    // tried (not stored), so that B is typed over it; otherwise the screen is as the form
    // left it after A's save, and B is typed whole.
    mutable bool sobreA = false;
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
        if (m.text.contains(nome) || m.text.contains("anterior") || m.text.contains("não foi possível saber"))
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
// otherwise it never got there), no new connection taken for a while; the window that
// holds the screen names A and asks the server until it answers, and the clerk goes on
// as `depois` says. Nothing typed while held reaches the form (the window's own tests
// show it); here A stays on the screen while held, nothing is said of A being not
// known, no entry is lost and none stored twice.
inline void corteEOutroRegistro(TestContext &t, Revezamento &relay, bool feita, Depois depois, const CasoDoCorte &c)
{
    const bool igual = depois == Depois::IgualAposLimpa || depois == Depois::IgualNoCodigo
        || depois == Depois::IgualAoReabrir;
    QVERIFY2(!igual || (c.tipo == TipoGravacao::Gravacao && !c.aDuasVezes.isEmpty()), "a look-alike is a new record");
    QVERIFY2(depois != Depois::IgualNoCodigo || c.entraNoCodigo, "the form proposes no code");
    QVERIFY2(depois != Depois::IgualAoReabrir || c.reabre, "the form is not opened anew");
    QVERIFY2(!c.exato || !c.perguntaAposGravar, "an exact case answers every message as usual");
    SeguraDeTeste *segura = seguraEm(t.ctx);
    // The question before which the server answers again, or the clerk closes the form.
    const int volta = depois == Depois::MesmoRegistro ? 3 : 1;
    if (depois == Depois::IgualAoReabrir)
        segura->fechaNa = 1;
    bool naTelaSegurada = true;
    segura->aCadaPergunta = [&](int n) {
        if (n == 1 && c.naTela)
            naTelaSegurada = c.naTela();
        if (n == volta && depois != Depois::IgualAoReabrir)
            relay.recusaDepoisDe(0);
    };
    c.digitaA();
    if (QTest::currentTestFailed())
        return;
    relay.cortaNoCommit(feita);
    t.msgs->clear();
    // A box left on the way may also say that it could not be read.
    t.msgs->lenient = true;
    if (!c.exato && c.perguntaAposGravar)
        t.msgs->answer(c.perguntaAposGravar);
    c.grava();
    QVERIFY(relay.cortou());
    // Held once, by a window that names A, asking until the server answered.
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(!c.nomeA.isEmpty() && segura->mensagens.first().contains(c.nomeA.section(u',', 0, 0)),
             qPrintable(segura->mensagens.first() + " / " + c.nomeA));
    QCOMPARE(segura->perguntas, volta);
    QVERIFY2(naTelaSegurada, qPrintable("A left the screen while held\n" + mensagensDe(t)));
    // Stored once; not stored, the form's own "try again" (answered Yes) may have stored it.
    QVERIFY2(c.linhas() == c.soA || (!feita && c.linhas().isEmpty()),
             qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));

    if (depois == Depois::IgualAoReabrir) {
        // The way out: one message naming A, the form closed, the save kept by the
        // workstation; told as the form opens anew once the server answers.
        QCOMPARE(ditoSobre(t, c.nomeA), QStringList{QStringLiteral("[48] ") + textoGravacaoGuardada(c.nomeA)});
        QCOMPARE(segura->fechamentos, 1);
        QCOMPARE(t.ctx.gravacoesSoltas.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(t.ctx.silencio, 0);
        relay.recusaDepoisDe(0);
        t.msgs->clear();
        c.reabre();
        QCoreApplication::processEvents();
        const QString anterior = feita ? textoGravacaoAnteriorFeita(c.nomeA) : textoGravacaoAnteriorNaoFeita(c.nomeA);
        QCOMPARE(ditoSobre(t, c.nomeA), QStringList{QStringLiteral("[%1] %2").arg(feita ? 64 : 48).arg(anterior)});
        QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
        t.msgs->clear();
        c.digitaA();
        if (QTest::currentTestFailed())
            return;
        if (c.perguntaAposGravar)
            t.msgs->answer(c.perguntaAposGravar);
        c.grava();
        QCOMPARE(ditoSobre(t, c.nomeA), QStringList());
        QVERIFY2(c.linhas() == (feita ? c.aDuasVezes : c.soA),
                 qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
    } else {
        // Known: nothing said of A being not known; stored, the form's own words after
        // a save; not stored, its failure says so.
        for (const auto &m : t.msgs->shown)
            QVERIFY2(!m.text.contains("não foi possível saber") && !m.text.contains("anterior"),
                     qPrintable(mensagensDe(t)));
        if (feita && c.exato)
            QCOMPARE(textosDe(t), (c.antesDeGravar + c.depoisDeGravar).join(" | "));
        if (!feita)
            QVERIFY2(mensagensDe(t).contains("não foi feita"), qPrintable(mensagensDe(t)));
        // Not stored, the form's own "try again" may have stored it once already.
        const bool aGravada = c.linhas() == c.soA;
        // Whether the operation ends done (the screen gone on past A).
        bool acabou = true;
        // The same operation done again, or another record, as a gym's clerk goes on.
        const auto gravaDeNovo = [&] {
            t.msgs->clear();
            if (!c.exato && c.perguntaAposGravar)
                t.msgs->answer(c.perguntaAposGravar);
            c.grava();
            if (c.exato)
                QCOMPARE(textosDe(t), (c.antesDeGravar + c.depoisDeGravar).join(" | "));
            QCOMPARE(ditoSobre(t, c.nomeA), QStringList());
        };
        switch (depois) {
        case Depois::MesmoRegistro:
        case Depois::Segurada:
            if (!aGravada) {
                // Found not done, A stays on the screen as tried.
                QVERIFY2(!c.naTela || c.naTela(), qPrintable("A left the screen\n" + mensagensDe(t)));
                gravaDeNovo();
                if (QTest::currentTestFailed())
                    return;
                // Done once; or the failure took A off the screen, as any failure of that
                // form does, and nothing was done.
                acabou = !c.linhas().isEmpty() || (c.naTela && c.naTela());
                if (acabou)
                    QVERIFY2(c.linhas() == c.soA, qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
            }
            break;
        case Depois::Limpa:
        case Depois::IgualAposLimpa:
            t.msgs->clear();
            t.msgs->lenient = !c.exato;
            c.limpa();
            t.msgs->lenient = true;
            if (c.exato)
                QCOMPARE(textosDe(t), QString());
            QCOMPARE(ditoSobre(t, c.nomeA), QStringList());
            [[fallthrough]];
        case Depois::OutroPorCima:
        case Depois::IgualNoCodigo:
            if (depois == Depois::IgualNoCodigo)
                c.entraNoCodigo();
            t.msgs->clear();
            c.sobreA = depois == Depois::OutroPorCima && !aGravada;
            if (igual)
                c.digitaA();
            else
                c.digitaB();
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(ditoSobre(t, c.nomeA), QStringList());
            gravaDeNovo();
            if (QTest::currentTestFailed())
                return;
            if (igual)
                QVERIFY2(c.linhas() == (aGravada ? c.aDuasVezes : c.soA),
                         qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
            else
                QVERIFY2(c.linhas() == (aGravada ? c.ambos : c.soB),
                         qPrintable(c.linhas().join(" | ") + "\n" + mensagensDe(t)));
            break;
        case Depois::IgualAoReabrir:
            break;
        }
        if (c.naTela && acabou && !igual)
            QVERIFY2(!c.naTela(), qPrintable("A still on the screen\n" + mensagensDe(t)));
    }
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    QCOMPARE(t.ctx.silencio, 0);
    QCOMPARE(segura->mensagens.size(), 1);
    t.ctx.aguardaGravacao.reset();
    t.msgs->lenient = false;
    t.msgs->answers.clear();
    t.msgs->clear();
}

// A form's failure once its save was found not stored: one question, saying so and
// asking to try again, that took the answer queued for it; what was shown is cleared.
inline void falhaNaoFeitaPerguntada(TestContext &t)
{
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
    QVERIFY(t.msgs->lastText().endsWith("\r\rDeseja tentar novamente?"));
    QVERIFY(t.msgs->answers.isEmpty());
    t.msgs->clear();
}

// How a row names where the cut was.
inline const char *nomeDoCorte(bool feita)
{
    return feita ? "committed, answer dropped" : "cut before the server";
}

// Closes the form a test's screen holds (its `f`) with Esc, as the clerk does, and
// lets the screen go.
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
    } modos[] = {{"Limpa, then A again", Depois::IgualAposLimpa, comLimpa},
                 {"code box entered again, A typed over", Depois::IgualNoCodigo, comCodigo},
                 {"closed while held, opened anew, A again", Depois::IgualAoReabrir, comReabre}};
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
inline constexpr ModoDoCorte kModosDoCorte[] = {{"held while the server stays out", Depois::MesmoRegistro},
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
