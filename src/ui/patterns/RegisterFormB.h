#pragma once
#include "core/CadastroCatalogo.h"
#include "core/AppState.h"
#include "ui/patterns/LookupDialog.h"
#include "ui/patterns/RegisterForm.h"
#include <optional>

namespace kelmo {

// ---------------------------------------------------------------- form

// A further box after the description, stored as typed (the body measure's unit).
struct CampoExtra {
    QString campo, caixa, rotulo, textoRotulo, vazio, dica;
    int tamanho = 5;
};

// Everything that makes one catalogue register.
struct CatalogoSpec {
    QString nome, titulo;
    int largura = 5415, altura = 2655; // client area, twips (one row more per extra)
    CadastroCatalogo cadastro;
    int tamanhoDescricao = 30;
    QString caixaDescricao = QStringLiteral("TxtDescricao"), rotuloDescricao = QStringLiteral("LblDescricao");
    QString textoCodigo = QStringLiteral("&Código.....:"), textoDescricao = QStringLiteral("&Descrição..:");
    std::optional<CampoExtra> extra;
    // The code box lets every control character through (Ctrl+V among them);
    // otherwise only Backspace.
    bool todosControles = false;
    QString AppState::*devolucao = nullptr;
    QString pesquisa; // the lookup dialog
    QString codigoVazio, descricaoVazia;
    struct {
        QString form, codigo, descricao, pesquisa;
        QString fecharTeclado; // a keyboard click on Fecha, when it differs from the usual sentence
    } dicas;
};

// The catalogue register: the code box proposes the next free code each time it is
// entered (unless it keeps the screen as typed: mantemTela); a stored code or description shows its record (record mode: Altera,
// Exclui); save and alter go through GravaRegistro, which moves a save taken by
// another record's code to the next free code and hands the code back; delete by
// the code shown; Limpa, Fecha and the lookup button are always on.
class RegisterFormB : public RegisterForm {
    Q_OBJECT
public:
    RegisterFormB(AppContext &ctx, QWidget *parent, CatalogoSpec spec);

    QLineEdit *TxtCodigo = nullptr;
    QLineEdit *descricao() const { return descricao_; }
    QLineEdit *extra() const { return extra_; }
    QToolButton *CmdCodigo = nullptr;

    // Saves the boxes (a new record, or the shown one); true when stored, false
    // when the user gave up after a failure.
    bool GravaRegistro(bool novo);
    void MostraDados(const Row &r);
    void LimpaCampos() { limpaCampos(); }
    void LimpaCamposFoco() { limpaCamposFoco(); }

protected:
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void limpa() override;
    void grava() override;
    void altera() override;
    void exclui() override;

private:
    void entraCodigo();
    void saiCodigo();
    void saiDescricao();
    void enterDescricao();
    // The register's own lookup; true when a record was chosen and shown.
    bool pesquisa();
    bool validaCampos();
    void salva(bool novo, const QString &flag);
    Row campos() const;
    // The next free code for the box; a failure to read it is said (`lida` false).
    QString proposta(bool *lida = nullptr);

    const CatalogoSpec spec_;
    QLineEdit *descricao_ = nullptr;
    QLineEdit *extra_ = nullptr;
};

// The lookup of a catalogue: the description index's order, lines of the
// description in `largura` characters, " - " and the code, the code cut from the
// line right after the separator and handed back in `devolucao`.
LookupSpec pesquisaCatalogo(const CadastroCatalogo &c, int largura, QString AppState::*devolucao);

} // namespace kelmo
