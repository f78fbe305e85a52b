#pragma once
#include "gym/entrada/EntradaRegras.h"
#include "ui/patterns/FormBase.h"
#include <QPixmap>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kelmo {

// "Ponto de Entrada": the reception terminal. A member's code admits, refuses or
// stops the member (overdue fees); an instructor's code punches the time clock. The
// board clears itself after a delay; the terminal shows no message boxes. A punch or
// a visit whose commit was not known is said to be so, never to be not done; the
// terminal asks the server about it (tmrApura, and before anything else is stored)
// and says once what became of it, opening no door for it afterwards.
class FrmPontoEntrada : public FormBase {
    Q_OBJECT
public:
    FrmPontoEntrada(AppContext &ctx, QWidget *parent);

    QLabel *lblCodigo = nullptr, *lblNome = nullptr, *lblPendencia = nullptr, *Label1 = nullptr,
           *lblMensagem = nullptr, *imgFoto = nullptr, *Image1 = nullptr;
    // An earlier person's outcome, said apart from the board of who is at the door.
    QLabel *lblAnterior = nullptr;
    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtPendencia = nullptr;
    QPlainTextEdit *txtDescricao = nullptr;
    QPushButton *cmdMensalidades = nullptr, *cmdLiberar = nullptr, *cmdFechar = nullptr;
    QTimer *TmrBlink = nullptr, *tmrClear = nullptr, *tmrApura = nullptr, *tmrAnterior = nullptr,
           *tmrColhe = nullptr;

    // The board's state.
    QString alunoAtual() const { return aluno_; }
    QString instrutorAtual() const { return instrutor_; }
    QString marcaImpressao() const { return imprimir_; }
    // Which of the two fixed pictures, or the member's photo, the board shows.
    enum class Imagem { Vazia, SemFoto, Foto };
    Imagem imagem() const { return imagem_; }
    // The punch or visit whose commit is not known yet, if any.
    const std::optional<entrada::GravacaoDaPortaria> &gravacaoIncerta() const { return pendencias_.incerta(); }

    // Enter in the code box.
    void processaCodigo();
    void LimpaPainel();
    void IniciaLimpeza(int ms);

public slots:
    void TmrBlink_Timer();
    void tmrClear_Timer();
    // Asks the server about the save not known; known, the board says what became of it.
    void tmrApura_Timer();
    void cmdLiberar_Click();
    void cmdMensalidades_Click();

private:
    void mostraFoto(const QString &arquivo);
    void verificaPendencias();
    void liberaEntrada(bool porLiberacao);
    void instrutor(const QString &codigo, const QString &nome);
    void mensagem(const QStringList &linhas);
    // Says `linhas` apart (lblAnterior) for a while: what became of an earlier person's
    // save, or of another screen's.
    void anterior(const QStringList &linhas);
    void mostraImagem(Imagem i, const QPixmap &p = QPixmap());
    void mostraBatida(const entrada::Batida &b);
    void abreFecho(QStringList &linhas);
    // The save kept, asked about; at a punch or a visit (`aguarda`) a question under way is waited for.
    std::optional<entrada::PendenciasDaPortaria::Apurada> apuraIncerta(QStringList &linhas, bool aguarda = false);
    QStringList esqueceNoForm(const entrada::GravacaoDaPortaria &g);

    QString aluno_, instrutor_, imprimir_;
    QPixmap semFoto_, vazio_;
    Imagem imagem_ = Imagem::Vazia;
    entrada::PendenciasDaPortaria pendencias_;
};

} // namespace kelmo
