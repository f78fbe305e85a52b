#pragma once
#include "gym/tcm/FichaAlunoForm.h"

namespace kelmo {

// "Teste de Carga Máxima": a member's maximum-load test: the member, the test
// date, the review date, the instructor and a list of equipment with the
// repetitions, the load and the maximum load of each. Opened with a member in
// CodAluno that exists, the member stays fixed for the life of the screen.
class FrmTCM : public FichaAlunoForm {
    Q_OBJECT
public:
    FrmTCM(AppContext &ctx, QWidget *parent);

    QToolButton *CmdTCM = nullptr;
    QLineEdit *TxtAparelho = nullptr, *TxtDescAparelho = nullptr, *TxtRepeticao = nullptr, *TxtCarga = nullptr,
              *TxtCargaMax = nullptr;

protected:
    DbResult<std::optional<tcm::Teste>> carregaFicha(const QString &aluno, const QDate &data) override;
    bool gravaFicha(const tcm::Teste &t, bool novo) override;
    Resultado excluiFicha(const QString &aluno, const QDate &data) override;
    void limpaValoresItem() override;
    void mostraValoresItem(int i) override;

private:
    void criaControles();
    void ligaItem();

    void IncluiItem();

    void saiValor(QLineEdit *box, tcm::Valor campo);
};

} // namespace kelmo
