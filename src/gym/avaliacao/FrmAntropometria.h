#pragma once
#include "gym/avaliacao/AvaliacaoRegras.h"
#include "ui/patterns/RegisterForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kelmo {

class DateBox;

// "Antropometria": a member's physical assessment: the member, the assessment
// date, the revision date, the instructor and a list of body measures with the
// value of each. Opened with a member in CodAluno that exists, the member stays
// fixed for the life of the form.
class FrmAntropometria : public RegisterForm {
    Q_OBJECT
public:
    FrmAntropometria(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtAluno = nullptr, *TxtInstrutor = nullptr;
    DateBox *TxtData = nullptr, *TxtRevisao = nullptr;
    QLabel *LblDescAluno = nullptr, *LblDescInstrutor = nullptr, *LblItens = nullptr, *LblUnidade = nullptr;
    QLabel *MovData = nullptr, *MovRevisao = nullptr;
    QToolButton *CmdAluno = nullptr, *CmdInstrutor = nullptr, *CmdAntropometria = nullptr, *CmdData = nullptr,
                *CmdRevisao = nullptr;
    QLineEdit *TxtMedidaCorporal = nullptr, *TxtDescMedidaCorporal = nullptr, *TxtValor = nullptr;
    QListWidget *LstItens = nullptr;
    QPushButton *CmdRemover = nullptr;

    QStringList linhas() const;

protected:
    void showEvent(QShowEvent *ev) override;
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void grava() override;
    void altera() override;
    void exclui() override;
    void limpa() override;

private:
    void criaControles();
    void ligaCabecalho();
    void ligaItem();
    bool exige(QWidget *antes);
    bool dataVazia() const;
    QDate data() const;

    void LimpaAntropometria();
    void MostraAntropometria(const avaliacao::Avaliacao &a);
    bool buscaAvaliacao(const QDate &data);
    void MostraTotalItens();
    void InsereItem();
    void MostraValorItem(int i);
    void salva(bool novo);

    void saiCodigo(QLineEdit *box, const QString &tabela, const QString &indice, int largura, const QString &aviso);
    void saiMedida();
    void saiNome();
    void enterNome();
    void medidaEscolhida(const Row &r);
    void selecionaDaMedida();
    void pesquisaAvaliacao(bool doBotao);

    bool carregou_ = true;
    bool primeira_ = true;
    bool selecionando_ = false;
};

} // namespace kelmo
