#pragma once
// The chart-of-accounts code box shared by the bank entry, the direct posting and
// the cheque issue: four digits, sought on PlanoConta1, the offer to register an
// unknown account (no beep), its lookup and the code handed back.
#include "ui/patterns/ForeignCodeField.h"

namespace kelmo {

inline ForeignCodeSpec campoPlanoConta()
{
    ForeignCodeSpec fk;
    fk.tabela = QStringLiteral("PlanoConta");
    fk.indice = QStringLiteral("PlanoConta1");
    fk.largura = 4;
    fk.preencheAntes = true;
    fk.pergunta = QStringLiteral("Atenção!!! Esta conta não está cadastrada. Deseja cadastrar?");
    fk.perguntaPendente = false;
    fk.cadastro = QStringLiteral("FrmPlanoConta");
    fk.pesquisa = QStringLiteral("PesquisaPlanoConta");
    fk.devolucao = &AppState::CodPlanoConta;
    fk.limpaDevolucao = true;
    return fk;
}

} // namespace kelmo
