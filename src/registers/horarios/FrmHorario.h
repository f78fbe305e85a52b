#pragma once
#include "registers/horarios/HorarioRegras.h"
#include "ui/patterns/RegisterForm.h"
#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace kelmo {

class MaskedEdit;

// The access-timetable register: a code, a name and a grid of weekday time bands
// (four rows visible, a scroll bar beside them), saved together.
class FrmHorario : public RegisterForm {
    Q_OBJECT
public:
    FrmHorario(AppContext &ctx, QWidget *parent);
    ~FrmHorario() override;

    QLineEdit *TxtCodigo = nullptr;
    QLineEdit *TxtDescricao = nullptr;
    QToolButton *CmdCodigo = nullptr;
    QToolButton *CmdAdicionar = nullptr;
    QScrollBar *scrFaixas = nullptr;

    // The rows of the band editor, 1..n.
    int faixas() const { return int(linhas_.size()); }
    MaskedEdit *TxtHoraE(int i) const;
    MaskedEdit *TxtHoraS(int i) const;
    QCheckBox *chkDia(int i, int dia) const; // dia 0 = Sunday .. 6 = Saturday
    QToolButton *CmdRemover(int i) const;
    QFrame *GrpFaixa(int i) const;
    QFrame *ShpChkSel(int i) const;

    int AdicionaFaixa();
    bool RemoveFaixa(int i);
    void LimpaFaixas();

protected:
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void grava() override;
    void altera() override;
    void exclui() override;
    void limpa() override;

private:
    struct Linha;
    Linha &linha(int i) const { return *linhas_[i - 1]; }
    int indiceDe(const Linha *l) const;
    Linha *linhaDe(const QFrame *grp) const; // the row of that frame while it is on the form
    void criaLinha();
    void descarrega(int i);
    void posiciona();
    void ajustaBarra(bool paraOFim);
    void exibeFaixa(int i);
    void ordemTab();
    void mostraDados(const horarios::Horario &h);
    void mostraFaixas(const QList<horarios::Faixa> &faixas);
    void mostraFaixa(int i, const horarios::Faixa &f);
    horarios::Horario daTela() const;
    void entraCodigo();
    void saiCodigo();
    void enterNome();
    void pesquisa();
    void saiHora(MaskedEdit *box);
    void salva(bool novo);
    QString proposta(bool *lida = nullptr); // the next code for the box; "" after a failed read (`lida` false)

    QList<Linha *> linhas_;
};

} // namespace kelmo
