#pragma once
#include "finance/extratos/RelExtratoVideo.h"

namespace kelmo {

// The unreconciled statement on screen, "por Vencimento": the account's
// unreconciled entries selected by their due date, debits and credits in columns of
// their own, and a print with each entry's note on a line of its own.
class RelExtratoAConciliarVideo : public RelExtratoVideo {
    Q_OBJECT
public:
    RelExtratoAConciliarVideo(AppContext &ctx, QWidget *parent);

protected:
    std::unique_ptr<Listagem> criaListagem(const extratos::Selecao &s) override;
    DbStatus imprimeEm(ImpressaoPagina &p, const extratos::Selecao &s) override;
};

} // namespace kelmo
