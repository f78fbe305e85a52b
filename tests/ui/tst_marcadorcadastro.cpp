/*
 * Tests the hand-back between a box and the register it opens, which runs through two parts of the
 * shared state: the word in Origem tells which box asked, and a code field such as CodBanco
 * carries the answer. A marker sets its word, the other side leaves a code, and toma hands that
 * code over only while the word is still the marker's own. The register is played by the
 * navigator's onOpen hook.
 */
#include "support/TestContext.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MarcadorCadastro.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstMarcadorCadastro : public QObject {
    Q_OBJECT
private slots:
    void volta_data();
    void volta();
    void palavraDeOutraCaixaNaoETomada();
    void palavraPendenteTomadaNaEntradaSeguinte();
    void tomaSemLimpar();
};

// What the register does before it closes: saves (or alters, or picks with its own
// lookup) and leaves a code, or closes without any of these.
void TstMarcadorCadastro::volta_data()
{
    QTest::addColumn<QString>("deixa");     // the hand-back variable when the register closes
    QTest::addColumn<bool>("tomaAntes");    // the register's own focus chain took the word meanwhile
    QTest::addColumn<QString>("caixa");     // the box afterwards
    QTest::addColumn<int>("voltas");        // runs of the entering rule
    QTest::newRow("saved") << "007" << false << "007" << 1;
    QTest::newRow("picked in its lookup") << "012" << false << "012" << 1;
    QTest::newRow("closed empty") << "" << false << "" << 1;
    // The word is gone when the register closes, so the entering rule does not run and the box
    // stays empty although 007 was left.
    QTest::newRow("taken meanwhile") << "007" << true << "" << 0;
}

void TstMarcadorCadastro::volta()
{
    QFETCH(QString, deixa);
    QFETCH(bool, tomaAntes);
    QFETCH(QString, caixa);
    QFETCH(int, voltas);
    TestContext t;
    FormBase form(t.ctx, nullptr, "FrmTeste");
    auto *box = new QLineEdit(&form);
    auto *outra = new QLineEdit(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    outra->setFocus();

    MarcadorCadastro m(t.ctx, QStringLiteral("banco"), box);
    int n = 0;
    m.aoVoltar = [&] {
        ++n;
        if (auto c = m.toma(&AppState::CodBanco))
            box->setText(*c);
    };
    QString origemNoCadastro;
    QStringList presets;
    // The hook runs while the register counts as open, so it can catch the word set before opening
    // and then leave a code.
    t.nav->onOpen.insert(QStringLiteral("FrmBanco"), [&] {
        origemNoCadastro = t.ctx.st.Origem;
        t.ctx.st.CodBanco = deixa;
        if (tomaAntes)
            t.ctx.st.Origem.clear();
        return 0;
    });
    m.abreCadastro(QStringLiteral("FrmBanco"));
    QCOMPARE(t.nav->opened, QStringList{"FrmBanco"});
    QCOMPARE(origemNoCadastro, QStringLiteral("banco"));
    QCOMPARE(n, voltas);
    QCOMPARE(box->text(), caixa);
    QCOMPARE(t.ctx.st.Origem, tomaAntes ? QString() : QString());
    // toma has used the code up, and the focus, which was on the other box, ends on the marked
    // one.
    if (voltas) {
        QVERIFY(t.ctx.st.CodBanco.isEmpty());
        QVERIFY(box->hasFocus());
    }
}

void TstMarcadorCadastro::palavraDeOutraCaixaNaoETomada()
{
    TestContext t;
    MarcadorCadastro banco(t.ctx, QStringLiteral("banco"));
    MarcadorCadastro conta(t.ctx, QStringLiteral("conta"));
    t.ctx.st.CodBanco = "001";
    conta.marca();
    QVERIFY(!banco.pendente());
    // Asking with the wrong word has no side effect: both the word and 001 remain for the box that
    // asked.
    QVERIFY(!banco.toma(&AppState::CodBanco));
    QCOMPARE(t.ctx.st.Origem, QStringLiteral("conta"));
    QCOMPARE(t.ctx.st.CodBanco, QStringLiteral("001"));
    // A caller mode of another screen is no marker either.
    t.ctx.st.Origem = "LancCaixa";
    QVERIFY(!conta.toma(&AppState::CodConta));
    QCOMPARE(t.ctx.st.Origem, QStringLiteral("LancCaixa"));
}

void TstMarcadorCadastro::palavraPendenteTomadaNaEntradaSeguinte()
{
    TestContext t;
    MarcadorCadastro h(t.ctx, QStringLiteral("historico"));
    h.marca();
    t.ctx.st.CodHistorico = "005";
    auto c = h.toma(&AppState::CodHistorico);
    QVERIFY(c);
    QCOMPARE(*c, QStringLiteral("005"));
    QVERIFY(t.ctx.st.Origem.isEmpty());
    QVERIFY(t.ctx.st.CodHistorico.isEmpty());
    // Taken once only.
    QVERIFY(!h.toma(&AppState::CodHistorico));
}

void TstMarcadorCadastro::tomaSemLimpar()
{
    TestContext t;
    MarcadorCadastro h(t.ctx, QStringLiteral("agencia"));
    h.marca();
    t.ctx.st.CodAgencia = "0012";
    // With false as second argument the code is handed over but stays in CodAgencia.
    QCOMPARE(h.toma(&AppState::CodAgencia, false).value_or("x"), QStringLiteral("0012"));
    QCOMPARE(t.ctx.st.CodAgencia, QStringLiteral("0012"));
}

// Q_OBJECT stands in a .cpp file, so the moc output, named after this source, must be included
// below the class.
QTEST_MAIN(TstMarcadorCadastro)
#include "tst_marcadorcadastro.moc"
