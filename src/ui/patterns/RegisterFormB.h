#pragma once
#include "core/AppState.h"
#include "ui/patterns/LookupDialog.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TableGateway.h"
#include <optional>

namespace kelmo {

// ---------------------------------------------------------------- rules

// How a catalogue finds its next free code.
enum class ProximoPor {
    UltimaChave, // the last code in key order plus 1
    Maximo,      // the SQL maximum of the code plus 1
};

// The code as stored: digits padded with zeros to three ("7" -> "007").
QString codigoCatalogo(const QString &texto);
// The highest code a catalogue holds.
constexpr int MaiorCodigo = 999;

// A catalogue of a generated three-digit code and a description, with optional
// further text fields: the table, its key index ("...1", unique, on Codigo) and
// its description index ("...2"). No widget: the register form calls it.
struct CadastroCatalogo {
    QString tabela, indiceChave, indiceDescricao;
    QString campoDescricao = QStringLiteral("Descricao");
    QStringList extras; // further fields, stored as typed
    ProximoPor proximo = ProximoPor::UltimaChave;

    static inline const QString campoChave = QStringLiteral("Codigo");

    // The next free code; nullopt when every code up to 999 above the last is
    // taken (the register holds at most 999 codes). A code that does not read as
    // a number gives 1.
    DbResult<std::optional<int>> proximoCodigo(AppContext &ctx) const;
    // The proposal as the code box shows it ("006"), or "" when there is none.
    DbResult<QString> proposta(AppContext &ctx) const;

    DbResult<std::optional<Row>> buscaCodigo(AppContext &ctx, const QString &codigo) const;
    DbResult<std::optional<Row>> buscaDescricao(AppContext &ctx, const QString &descricao) const;

    // How many times a save taken by another record's code moves on to the next free code.
    static constexpr int TentativasDuplicada = 3;

    struct Gravacao {
        Resultado resultado;
        QString codigo; // the code used: the one given, or the next free one after a duplicate
    };
    // Stores the description (and the extras, by name) under the code. `novo`: a new
    // record; otherwise the record of the code is altered, or stored again when it
    // is gone. A code taken meanwhile moves the record to the next free code, at
    // most TentativasDuplicada times; a duplicate that persists (or no free code
    // left) comes back as the failure it is.
    Gravacao grava(AppContext &ctx, bool novo, const QString &codigo, const Row &campos) const;
    // Deletes the record of the code; nothing to delete is no failure.
    Resultado exclui(AppContext &ctx, const QString &codigo) const;
};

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
// entered; a stored code or description shows its record (record mode: Altera,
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
    // The next free code for the box; a failure to read it is said.
    QString proposta();

    const CatalogoSpec spec_;
    QLineEdit *descricao_ = nullptr;
    QLineEdit *extra_ = nullptr;
};

// The lookup of a catalogue: the description index's order, lines of the
// description in `largura` characters, " - " and the code, the code cut from the
// line right after the separator and handed back in `devolucao`.
LookupSpec pesquisaCatalogo(const CadastroCatalogo &c, int largura, QString AppState::*devolucao);

} // namespace kelmo
