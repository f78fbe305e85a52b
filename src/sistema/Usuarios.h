#pragma once
#include "data/Database.h"
#include <QString>
#include <optional>

class QObject;

namespace kelmo {

struct AppContext;

// Rules of the user table: the login, the manager authorisation and the user
// register. A password is never compared in clear: the user is sought by name on
// Usuario1 and the typed text is checked against the stored hash.

// The menu form a level opens at the login: "FrmMenu", "FrmMenu2", "FrmMenu3", or
// "" for a level that opens none.
QString menuDoNivel(const QString &nivel);

// Texts the user rules and the user register share.
namespace TextoUsuario {
inline constexpr const char *NomeVazio = "O campo referente ao nome do usuário não deve ser vazio.";
inline constexpr const char *SenhaVazia = "O campo referente a senha não deve ser vazio.";
inline constexpr const char *Confirmacao = "A confirmação da senha não foi feita corretamente.";
inline constexpr const char *NaoConfere =
    "ATENÇÃO!!! A senha informada não confere com a do usuário em evidência, VERIFIQUE.";
}

// The level message of the register ("Nível inexistente. ...").
QString textoNivelInexistente();

// Whether the table has no user at all (the first start). A database error is
// shown and counts as "not empty", so no second first user is ever created.
bool semUsuarios(AppContext &ctx);

// The user of that name (Usuario1, letter case ignored); nullopt when absent.
// A database error is shown and reported in `erro`.
std::optional<Row> buscaUsuario(AppContext &ctx, const QString &nome, bool *erro = nullptr);

// The user of that name when `senha` is theirs; nullopt otherwise.
std::optional<Row> usuarioComSenha(AppContext &ctx, const QString &nome, const QString &senha, bool *erro = nullptr);

// First start: stores the first user at level 1, only while the table is empty.
// Refusals (empty name or password, a confirmation that differs) are shown.
bool gravaPrimeiroUsuario(AppContext &ctx, const QString &nome, const QString &senha, const QString &confirmacao);

// The login's password check.
struct ResultadoLogin {
    enum Tipo { NomeInexistente, SenhaIncorreta, Aceito, Erro } tipo = Erro;
    QString nivel; // the user's level when accepted
    QString menu;  // the menu of that level, "" when the level opens none
};
ResultadoLogin confereLogin(AppContext &ctx, const QString &nome, const QString &senha);

// After a successful login: the name and level of whoever logged in.
void registraLogin(AppContext &ctx, const QString &nome, const QString &nivel);

// The manager authorisation's check: on success SenhaGeralOk "Sim",
// UsuarioSelecionado the name and NivelUsuario the authoriser's level; otherwise
// SenhaGeralOk "Nao" and nothing else changes.
bool confereSenhaGeral(AppContext &ctx, const QString &nome, const QString &senha);

// Runs the manager authorisation (FrmSenhaGeral) for one operation. While the
// object lives NivelUsuario holds the authoriser's level; when it goes, the level
// in force before (the logged-in user's) is back.
class AutorizacaoGerencial {
public:
    explicit AutorizacaoGerencial(AppContext &ctx);
    ~AutorizacaoGerencial();
    AutorizacaoGerencial(const AutorizacaoGerencial &) = delete;
    AutorizacaoGerencial &operator=(const AutorizacaoGerencial &) = delete;

    bool concedida() const { return concedida_; }   // SenhaGeralOk was "Sim"
    const QString &nivel() const { return nivel_; } // the authoriser's level
    bool nivel1() const { return concedida_ && nivel_ == u"1"; }

private:
    AppContext &ctx_;
    QString nivelAnterior_;
    QString nivel_;
    bool concedida_ = false;
};

// Runs the authorisation and tells whether a level-1 user granted it; the level
// in force afterwards is the one before.
bool autorizacaoNivel1(AppContext &ctx);

// The user register's rules. The register verifies a user's current password
// before it alters or deletes that user; the verification is bound to the name it
// was made for, so one user's password never alters or deletes another user.
// With `dono` (the register's form), an alteration or deletion whose commit was not
// known is kept with it and settled before the next one: found done, the same
// alteration or deletion counts as made (Nenhuma) and writes nothing again.
class CadastroUsuarios {
public:
    enum class Recusa { Nenhuma, Nome, Nivel, Senha, Confirmacao, NaoConferida, NaoEncontrado,
                        UltimoNivel1, UsuarioLogado, Erro };

    explicit CadastroUsuarios(AppContext &ctx, QObject *dono = nullptr) : ctx_(ctx), dono_(dono) {}

    // The level of the user of that name; nullopt when there is none.
    std::optional<QString> nivel(const QString &nome);

    // Checks the password of `nome`; on success that name counts as verified.
    // A wrong password leaves an earlier verification as it was.
    bool confereSenha(const QString &nome, const QString &senha);
    bool conferido(const QString &nome) const;
    void esquece() { conferido_.clear(); }

    // Each shows its refusal and returns Nenhuma when the write was made.
    Recusa grava(const QString &nome, const QString &nivel, const QString &senha, const QString &confirmacao);
    // Alters the user found by `nomeAnterior` (which must be the verified name).
    Recusa altera(const QString &nomeAnterior, const QString &nome, const QString &nivel, const QString &senha,
                  const QString &confirmacao);
    // Deletes the user of that name (which must be the verified name).
    Recusa exclui(const QString &nome);

    static bool nivelValido(const QString &nivel);

private:
    Recusa recusa(Recusa r, int style, const QString &texto);
    // Checks the fields of a save or alteration and builds the row to store.
    Recusa linhaDoUsuario(const QString &nome, const QString &nivel, const QString &senha,
                          const QString &confirmacao, Row &linha);
    // `chave` tells this write from another of the same user (RegistroDaGravacao::chave).
    Recusa escreve(const QString &nome, const std::optional<Row> &mudancas, const QString &chave);
    bool ehLogado(const QString &nome) const;

    AppContext &ctx_;
    QObject *dono_ = nullptr;
    QString conferido_;
};

} // namespace kelmo
