#pragma once
// What the tests of the cheque form share besides the rules' fixture: the form
// opened on the registers, its boxes filled as the program writes them, and the
// state of its save, delete and print buttons.
#include "EmissaoFixture.h"
#include "finance/emissao/FrmImpChequeA.h"
#include "support/FormDriver.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"

namespace kelmo::test {

// The account picked and a new cheque typed (no focus moved): every box up to the
// payee, with the descriptions the lookups would show (not the authoriser's).
inline void preencheCheque(FrmImpChequeA &f, const QString &numero = "000100", const QString &valor = "100,00")
{
    AccountKey k;
    escreve(f.TxtBanco, k.banco);
    f.LblDescBanco->setText("BB");
    escreve(f.TxtAgencia, k.agencia);
    f.LblDescAgencia->setText("CENTRO");
    escreve(f.TxtConta, k.conta);
    f.LblDescConta->setText("ACADEMIA KELMO");
    escreve(f.TxtCheque, numero);
    f.TxtData->setTexto("10/03/2024");
    escreve(f.TxtValor, valor);
    escreve(f.TxtEmpresa, "001");
    f.LblDescEmpresa->setText("KELMO");
    escreve(f.TxtGrupo, "0300");
    f.LblDescGrupo->setText("DESPESAS");
    escreve(f.TxtAutoriza, "004");
    escreve(f.TxtNominal, "Fulano");
}

// The registers and the cheque form opened from the menu; none when a register failed.
inline std::unique_ptr<FrmImpChequeA> abreCheque(TestContext &t, bool comAutorizador = false)
{
    cadastrosDoCheque(t, comAutorizador);
    if (QTest::currentTestFailed())
        return nullptr;
    return abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
}

// Save, delete and print: "1" enabled, "0" not.
inline QString botoes(FrmImpChequeA &f)
{
    QString s;
    for (QToolButton *b : {f.CmdGravar, f.CmdExcluir, f.CmdImprimir})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

} // namespace kelmo::test
