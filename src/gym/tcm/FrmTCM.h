#pragma once
#include "gym/tcm/TcmRegras.h"
#include "ui/patterns/RegisterForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kelmo {

class DateBox;
class ForeignCodeField;

// "Teste de Carga Máxima": a member's maximum-load test: the member, the test
// date, the review date, the instructor and a list of equipment with the
// repetitions, the load and the maximum load of each. Opened with a member in
// CodAluno that exists, the member stays fixed for the life of the screen.
class FrmTCM : public RegisterForm {
    Q_OBJECT
public:
    FrmTCM(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtAluno = nullptr, *TxtInstrutor = nullptr;
    DateBox *TxtData = nullptr, *TxtRevisao = nullptr;
    QLabel *LblDescAluno = nullptr, *LblDescInstrutor = nullptr, *LblItens = nullptr;
    QLabel *MovData = nullptr, *MovRevisao = nullptr;
    QToolButton *CmdAluno = nullptr, *CmdInstrutor = nullptr, *CmdTCM = nullptr, *CmdData = nullptr,
                *CmdRevisao = nullptr;
    QLineEdit *TxtAparelho = nullptr, *TxtDescAparelho = nullptr, *TxtRepeticao = nullptr, *TxtCarga = nullptr,
              *TxtCargaMax = nullptr;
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
    // The box takes the focus only when `antes` holds something; otherwise the focus
    // goes there. True when it was sent on.
    bool exige(QWidget *antes);
    bool dataVazia() const;
    QDate data() const;

    void LimpaTeste();
    void MostraTeste(const tcm::Teste &t);
    // Seeks the member's test of `data` and shows it; true when found.
    bool buscaTeste(const QDate &data);
    void AtualizaTotalItens();
    void IncluiItem();
    void MostraItem(int i);
    void salva(bool novo);

    void saiCodigo(QLineEdit *box, const QString &tabela, const QString &indice, int largura, const QString &aviso);
    void saiAparelho();
    void saiDescricao();
    void enterDescricao();
    void aparelhoEscolhido(const Row &r);
    void selecionaDoAparelho();
    void saiValor(QLineEdit *box, tcm::Valor campo);
    void pesquisaTeste(bool doBotao);

    bool carregou_ = true;
    bool primeira_ = true;
    bool selecionando_ = false;
};

} // namespace kelmo
