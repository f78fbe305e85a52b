#pragma once
// What the tests of the payables screen share: the screen opened over a prepared
// context, the registers it seeks, a new title filled in, title 00001 in the
// paying mode, and the focus checks of Enter.
#include "PagarFixture.h"
#include "finance/payables/FrmLancCPagar.h"
#include "support/FormDriver.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include <QApplication>
#include <QLineEdit>
#include <functional>

// Declares the context `t`, readies it with `prepara(t)`, and declares the screen
// `f` over it, shown and active.
#define TELA_PAGAR(t, f, prepara)                                                                              \
    kelmo::test::TestContext t;                                                                                \
    prepara(t);                                                                                                \
    kelmo::FrmLancCPagar f(t.ctx, nullptr);                                                                    \
    QVERIFY(kelmo::test::abre(&f))

namespace kelmo::test {

// Company 001 (KELMO) with the fixture's bank account as its own.
inline void empresaComConta(TestContext &t)
{
    AccountKey k;
    QVERIFY(t.db().table("Empresa").insert({{"Codigo", "001"}, {"Empresa", "Academia Kelmo Ltda"},
                                           {"abreviacao", "KELMO"}, {"banco", k.banco}, {"agencia", k.agencia},
                                           {"conta", k.conta}}).ok());
}

// The fixture's registers and title, that company, document type 001 and the
// title's and the payment's authorisers, 003 and 004.
inline void cadastrosDaTela(TestContext &t)
{
    cenario(t);
    empresaComConta(t);
    QVERIFY(t.db().table("TipoDocumento").insert({{"codigo", "001"}, {"descricao", "NOTA"}}).ok());
    QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "003"}, {"nome", "CARLOS"}}).ok());
    QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "004"}, {"nome", "ANA"}}).ok());
}

// A new title with every box filled, number 00002.
inline void tituloNovo(FrmLancCPagar &f)
{
    f.LimpaTela();
    escreve(f.TxtControle, "00002");
    escreve(f.TxtEmpresa, "001");
    escreve(f.TxtDocumento, "NF90");
    escreve(f.TxtTipoDoc, "001");
    escreve(f.TxtFornecedor, "00007");
    escreve(f.TxtGrupo, "0300");
    escreve(f.TxtAutoriza, "003");
    escreve(f.TxtEmissao, "01/03/2024");
    escreve(f.TxtVencimento, "05/04/2024");
    escreve(f.TxtValor, "120,00");
}

// Title 00001 shown and the first press of the payment command given: the panel open.
inline void abreBaixa(FrmLancCPagar &f)
{
    QVERIFY(f.MostraTitulo("00001"));
    f.CmdBaixar->click();
}

// Title 00001 in the paying mode with the date and the payment's authoriser typed.
inline void pagando(FrmLancCPagar &f)
{
    abreBaixa(f);
    escreve(f.TxtPagamento, "05/03/2024");
    escreve(f.TxtAutorizaP, "004");
}

inline QString focado()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Enter in the box of that name, given the focus and then `antes`: the focus goes
// to `foco` and the box holds `depois` (a date box: its text with the mask).
inline void enterLeva(TestContext &t, FrmLancCPagar &f, const QString &caixa,
                      const std::function<void(QLineEdit *)> &antes, const QString &foco, const QString &depois)
{
    auto *c = f.findChild<QLineEdit *>(caixa);
    QVERIFY(c);
    foca(c);
    QTRY_COMPARE(focado(), caixa);
    antes(c);
    t.msgs->lenient = true;
    enter(c);
    QTRY_COMPARE(focado(), foco);
    auto *d = qobject_cast<DateBox *>(c);
    QCOMPARE(d ? d->texto() : c->text(), depois);
}

} // namespace kelmo::test
