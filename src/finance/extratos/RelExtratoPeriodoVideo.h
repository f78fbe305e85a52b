#pragma once
#include "finance/extratos/RelExtratoVideo.h"

namespace kelmo {

// The reconciled or general statement on screen: the entries of the period with
// debits and credits in columns of their own and each one's reconciliation date,
// the balance brought forward, the closing balance and the totals; a print with two
// lines and an empty one per entry.
class RelExtratoPeriodoVideo : public RelExtratoVideo {
    Q_OBJECT
public:
    RelExtratoPeriodoVideo(AppContext &ctx, QWidget *parent, extratos::Extrato tipo, const QString &nome);

protected:
    std::unique_ptr<Listagem> criaListagem(const extratos::Selecao &s) override;
    DbStatus imprimeEm(ImpressaoPagina &p, const extratos::Selecao &s) override;

private:
    extratos::Extrato tipo_;
};

class RelExtratoConciliadoVideo : public RelExtratoPeriodoVideo {
    Q_OBJECT
public:
    RelExtratoConciliadoVideo(AppContext &ctx, QWidget *parent);
};

class RelExtratoGeralVideo : public RelExtratoPeriodoVideo {
    Q_OBJECT
public:
    RelExtratoGeralVideo(AppContext &ctx, QWidget *parent);
};

} // namespace kelmo
