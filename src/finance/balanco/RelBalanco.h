#pragma once
#include "finance/balanco/BalancoRegras.h"
#include "ui/patterns/FormularioRelatorio.h"

namespace kelmo {

// The company trial balance: a company, a period and the kind, handed to the report
// viewer with "RelCCBPC.rpt". The report parameter form with the company always
// required and the chained period: the entry order company, initial date, final date
// is kept (a box cannot be used while the one before it is empty, and entering a box
// empties the ones after it, and a date box itself unless a date picked in the
// calendar waits in DataCalendario). The form keeps its entries after a report.
class RelBalanco : public FormularioRelatorio {
    Q_OBJECT
public:
    RelBalanco(AppContext &ctx, QWidget *parent);

    // The controls under their own names.
    QLabel *Descricao = nullptr, *LblEmpresa = nullptr, *LblDescEmpresa = nullptr;
    QLineEdit *TxtEmpresa = nullptr;
    QToolButton *CmdPesquisa1 = nullptr, *CmdCalen1 = nullptr, *CmdCalen2 = nullptr;
    QRadioButton *OptAnalitico = nullptr, *OptSintetico = nullptr;

    void LimpaCampos() override;

protected:
    QString mensagemFaltaInicial() const override;
    QString mensagemFaltaFinal() const override;
    QString mensagemDataFinalMenor() const override;
    QWidget *depoisDoPeriodo() const override;
    report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const override;
    QMap<int, QString> parametros(const Periodo &p) const override;

private:
    balanco::PedidoBalanco pedidoBalanco(const Periodo &p) const;
};

} // namespace kelmo
