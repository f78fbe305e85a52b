#pragma once
#include "gym/tcm/FichaAlunoForm.h"

namespace kelmo {

// "Antropometria": a member's physical assessment: the member, the assessment
// date, the revision date, the instructor and a list of body measures with the
// value of each. Opened with a member in CodAluno that exists, the member stays
// fixed for the life of the form.
class FrmAntropometria : public FichaAlunoForm {
    Q_OBJECT
public:
    FrmAntropometria(AppContext &ctx, QWidget *parent);

    QLabel *LblUnidade = nullptr;
    QToolButton *CmdAntropometria = nullptr;
    QLineEdit *TxtMedidaCorporal = nullptr, *TxtDescMedidaCorporal = nullptr, *TxtValor = nullptr;

protected:
    DbResult<std::optional<tcm::Teste>> carregaFicha(const QString &aluno, const QDate &data) override;
    bool gravaFicha(const tcm::Teste &t, bool novo) override;
    Resultado excluiFicha(const QString &aluno, const QDate &data) override;
    void limpaValoresItem() override;
    void mostraValoresItem(int i) override;
    void itemAchado(const Row &r) override;

private:
    void criaControles();
    void ligaItem();

    void InsereItem();
};

} // namespace kelmo
