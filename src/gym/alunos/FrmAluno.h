#pragma once
#include "gym/alunos/AlunoRegras.h"
#include "ui/patterns/RegisterForm.h"

class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kelmo {

class BlocoEndereco;
class DateBox;
class MaskedEdit;

// The member register "Cadastro de Alunos": the member's personal data, address,
// phones, dates, timetable, category, classification, fee terms, notes, parents,
// photo and status. The boxes are declared once in the form's field table; the
// record rules (status, checks, code, save with the photo) are alunos:: rules.
//
// The member on screen is held by the form between showing and saving: its status
// (SituacaoAtual / BloqueioAtual), parents, notes and restrictions, photo name and
// a picture chosen but not yet copied. The commands of the register (block, photo,
// parents, notes) change these and the next save or alteration stores them.
class FrmAluno : public RegisterForm {
    Q_OBJECT
public:
    FrmAluno(AppContext &ctx, QWidget *parent);

    // ---- the record procedures

    // The save's check: the code, the name and the registration date filled, and no
    // date box holding a partial or impossible date. A refusal is shown and the box
    // takes the focus; false then.
    bool ChecaCampos();
    // The member as the screen holds it.
    alunos::Aluno PreencheRegistro() const;
    // Shows a stored member in every box and label (its city and district as stored,
    // never completed) and switches to the member-on-screen mode.
    void MostraDados(const alunos::Aluno &a);
    // Saves (novo) or alters the member on screen; on success the code box and
    // CodAluno hold the code it was stored under and the photo name the name stored.
    bool GravaDados(bool novo);
    // The status label and the block button's caption for SituacaoAtual / BloqueioAtual.
    void MostraSituacao();
    // The next free code ("000008"); a failed read is reported (`lida` false) and
    // proposes nothing.
    QString proposta(bool *lida = nullptr);

    // ---- the member on screen

    const alunos::Situacao &situacao() const { return situacao_; }
    void setSituacao(const alunos::Situacao &s) { situacao_ = s; }
    QString pai() const { return pai_; }
    QString mae() const { return mae_; }
    void setFiliacao(const QString &pai, const QString &mae);
    // A picture chosen for the member: shown at once, copied into the photo folder
    // under the stored code by the next save or alteration.
    void escolheFoto(const QString &arquivo);
    QString fotoEscolhida() const { return fotoEscolhida_; }

    // Opened on one member (the register's locked mode): the code box, its lookup
    // button and the clear button stay off until the form closes.
    bool travado() const;

    QToolButton *CmdImprimir = nullptr;
    QToolButton *CmdBloqueio = nullptr;
    QToolButton *CmdFuncoes = nullptr;
    QPushButton *CmdFiliacao = nullptr;
    QPushButton *CmdProcurarPic = nullptr;
    QPushButton *cmdLimparPic = nullptr;
    // The pop-up menu of the member's operations and its items.
    QMenu *MnuFuncoes = nullptr;
    QAction *MnuTCM = nullptr, *MnuPrograma = nullptr, *MnuCarteira = nullptr, *MnuMensalidades = nullptr,
            *MnuGeracaoMensal = nullptr;
    // The picture file dialog of the photo command; made when first used.
    QFileDialog *CommonDialog = nullptr;

protected:
    // LimpaCampos: the new-member defaults, Normal status, the record buttons of a new member.
    void limpaCampos() override;
    // LimpaCamposFoco: LimpaCampos and the focus to the code box; with the code box
    // switched off (the register opened on one member) the form closes instead.
    void limpaCamposFoco() override;
    void limpa() override { limpaCamposFoco(); }
    void grava() override { salva(true); }
    void altera() override { salva(false); }
    // Deletes the member on screen, refused while it has fees.
    void exclui() override;

private:
    void salva(bool novo);
    bool abreNoAluno();
    void criaComandos();
    void criaMenu();
    void modo(Modo m);
    void mostraFoto(const QString &caminho);
    bool exigeNome();

    // The commands.
    void bloqueio();
    void funcoes();
    void imprimir();
    void procuraFoto();
    void limpaFoto();
    void email();
    void pesquisaCodigo();
    void editaTextos(const QString &botao, const QString &titulo);
    // An item of the pop-up menu that opens another screen on the member: CodAluno
    // takes the code box; `esvazia` empties it again when the screen closes. False
    // when no member is shown or the screen could not read what it shows.
    bool abreComAluno(const QString &formulario, bool esvazia);
    void tcm();
    void programa();
    void carteira();
    void mensalidades();
    void geracaoMensal();
    void focaNome();

    void entraCodigo();
    void saiCodigo();
    void enterNome();
    void saiNome();
    void saiCpf();
    void saiEmail();
    void saiDiaVencimento();
    void criaCodigosExternos();

    QLineEdit *TxtCodigo, *TxtNome, *TxtEmail, *TxtDiaVencimento;
    MaskedEdit *TxtCpf, *TxtTelefone;
    DateBox *TxtDataCadastro, *TxtDataNasc;
    QLabel *LblSituacao, *PictureBox, *lblArquivo;
    BlocoEndereco *endereco_ = nullptr;

    alunos::Situacao situacao_;  // SituacaoAtual / BloqueioAtual
    alunos::Situacao mostrada_;  // the status the member was shown with
    QString pai_, mae_;
    QString fotoEscolhida_;
    QString tagNome_, tagCpf_;
};

} // namespace kelmo
