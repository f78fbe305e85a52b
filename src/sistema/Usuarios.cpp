/*
 * Holds the rules for logging in, authorising and maintaining the users in table Usuario. Reads by
 * name go through buscaUsuario, which shows a database error itself, so its callers add no message
 * of their own. Results that other forms need travel through ctx.st: registraLogin sets who is
 * logged in, and confereSenhaGeral lends NivelUsuario to an authoriser until AutorizacaoGerencial
 * puts it back. In the register, confereSenha must succeed for a name before altera or exclui
 * accepts it; both then write through escreve, which also keeps the last level-1 user from
 * disappearing.
 */
#include "sistema/Usuarios.h"
#include "core/AppContext.h"
#include "core/GravacaoDoDono.h"
#include "core/Mensagens.h"
#include "core/Senha.h"
#include "data/TextCompare.h"
#include <QCryptographicHash>

namespace kelmo {

namespace {
const QString kTabela = QStringLiteral("Usuario");
const QString kPorNome = QStringLiteral("Usuario1");

// The stored form of a password; a failure of the hashing is shown and gives "".
QString protege(AppContext &ctx, const QString &senha)
{
    const QString hash = hashSenha(senha);
    if (hash.isEmpty())
        mostraErro(ctx, DbStatus::error(DbCode::Other, QStringLiteral("Não foi possível proteger a senha.")));
    return hash;
}
}

// Text that is not a number converts to 0 and opens no menu, as do levels above 3: " 2 " gives
// "FrmMenu2", "6" gives "".
QString menuDoNivel(const QString &nivel)
{
    switch (nivel.trimmed().toInt()) {
    case 1: return QStringLiteral("FrmMenu");
    case 2: return QStringLiteral("FrmMenu2");
    case 3: return QStringLiteral("FrmMenu3");
    default: return QString();
    }
}

QString textoNivelInexistente()
{
    return QStringLiteral("Nível inexistente. Digite os seguintes números para os seguintes níveis:\r\r"
                          "        1 - Acesso Geral\r"
                          "        2 - Não definido\r"
                          "        3 - Não definido\r"
                          "        4 - Não definido\r"
                          "        5 - Não definido\r"
                          "        6 - Caixa");
}

bool semUsuarios(AppContext &ctx)
{
    auto r = ctx.database().table(kTabela).first(kPorNome);
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        return false;
    }
    return !r.value.has_value();
}

std::optional<Row> buscaUsuario(AppContext &ctx, const QString &nome, bool *erro)
{
    // Cleared before the read, so a true left in the caller's variable by an earlier call is not
    // taken for a new error.
    if (erro)
        *erro = false;
    auto r = ctx.database().table(kTabela).seek(kPorNome, {nome});
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        if (erro)
            *erro = true;
        return std::nullopt;
    }
    return r.value;
}

// An absent name, a wrong password and a failed read all come back as nullopt; only `erro` sets
// the last one apart.
std::optional<Row> usuarioComSenha(AppContext &ctx, const QString &nome, const QString &senha, bool *erro)
{
    std::optional<Row> u = buscaUsuario(ctx, nome, erro);
    if (u && !confereSenha(u->text(QStringLiteral("Senha")), senha))
        return std::nullopt;
    return u;
}

// The typed fields are checked before the database is touched. The name is trimmed just for the
// emptiness test and is stored as typed.
bool gravaPrimeiroUsuario(AppContext &ctx, const QString &nome, const QString &senha, const QString &confirmacao)
{
    if (nome.trimmed().isEmpty()) {
        msg(ctx, 64, QString::fromUtf8(TextoUsuario::NomeVazio));
        return false;
    }
    if (senha.isEmpty()) {
        msg(ctx, 64, QString::fromUtf8(TextoUsuario::SenhaVazia));
        return false;
    }
    if (senha != confirmacao) {
        msg(ctx, 64, QString::fromUtf8(TextoUsuario::Confirmacao));
        return false;
    }
    // False covers both a table that already has users and a failed read. The failed read has been
    // shown by semUsuarios; the other case ends without a message.
    if (!semUsuarios(ctx))
        return false;
    const QString hash = protege(ctx, senha);
    if (hash.isEmpty())
        return false;
    // The first user gets level 1, the level escreve later refuses to leave without a holder.
    auto ins = ctx.database().table(kTabela).insert(
        Row{{QStringLiteral("Nome"), nome}, {QStringLiteral("Senha"), hash}, {QStringLiteral("Nivel"), QStringLiteral("1")}});
    if (!ins.ok()) {
        mostraErro(ctx, ins.status);
        return false;
    }
    return true;
}

// Looks the user up with buscaUsuario instead of usuarioComSenha because the login has to tell an
// unknown name from a wrong password, which the latter merges into one nullopt.
ResultadoLogin confereLogin(AppContext &ctx, const QString &nome, const QString &senha)
{
    ResultadoLogin r;
    bool erro = false;
    std::optional<Row> u = buscaUsuario(ctx, nome, &erro);
    // `tipo` starts as Erro, so returning the untouched result reports the failed read.
    if (erro)
        return r;
    if (!u) {
        r.tipo = ResultadoLogin::NomeInexistente;
        return r;
    }
    if (!confereSenha(u->text(QStringLiteral("Senha")), senha)) {
        r.tipo = ResultadoLogin::SenhaIncorreta;
        return r;
    }
    r.tipo = ResultadoLogin::Aceito;
    r.nivel = u->text(QStringLiteral("Nivel")).trimmed();
    // An accepted login can still have no menu: level "6" is Aceito with menu "".
    r.menu = menuDoNivel(r.nivel);
    return r;
}

// The level goes into two fields. NivelUsuario is replaced while an authorisation is in force,
// whereas confereSenhaGeral and AutorizacaoGerencial leave nivelLogin alone.
void registraLogin(AppContext &ctx, const QString &nome, const QString &nivel)
{
    ctx.st.NivelUsuario = nivel;
    ctx.st.nivelLogin = nivel;
    ctx.st.NomeUsuario = nome;
    ctx.st.logado = true;
}

// A failed read counts as a refusal: usuarioComSenha has shown it and SenhaGeralOk becomes "Nao".
bool confereSenhaGeral(AppContext &ctx, const QString &nome, const QString &senha)
{
    std::optional<Row> u = usuarioComSenha(ctx, nome, senha);
    if (!u) {
        ctx.st.SenhaGeralOk = QStringLiteral("Nao");
        return false;
    }
    ctx.st.UsuarioSelecionado = nome;
    ctx.st.SenhaGeralOk = QStringLiteral("Sim");
    // This overwrites the level in force. The caller must hold an AutorizacaoGerencial, or
    // otherwise keep the old level, for it to come back.
    ctx.st.NivelUsuario = u->text(QStringLiteral("Nivel")).trimmed();
    return true;
}

// The level in force is saved in the initialiser list, before the modal form can replace it. The
// form answers through ctx.st, which is read once showModal returns.
AutorizacaoGerencial::AutorizacaoGerencial(AppContext &ctx) : ctx_(ctx), nivelAnterior_(ctx.st.NivelUsuario)
{
    // Both fields are reset first, so a "Sim" left by an earlier authorisation cannot grant this
    // one when the form is closed without an answer.
    ctx_.st.UsuarioSelecionado.clear();
    ctx_.st.SenhaGeralOk = QStringLiteral("Nao");
    ctx_.nav().showModal(QStringLiteral("FrmSenhaGeral"));
    concedida_ = ctx_.st.SenhaGeralOk == u"Sim";
    if (concedida_)
        nivel_ = ctx_.st.NivelUsuario;
}

// Restores the level whether or not the authorisation was granted. Objects that overlap must
// therefore end in reverse order of creation, as local variables do.
AutorizacaoGerencial::~AutorizacaoGerencial()
{
    ctx_.st.NivelUsuario = nivelAnterior_;
}

bool autorizacaoNivel1(AppContext &ctx)
{
    // The answer is worked out while `a` still lives; its destructor then puts the former level
    // back before the caller goes on.
    AutorizacaoGerencial a(ctx);
    return a.nivel1();
}

// ---- user register ---------------------------------------------------------

bool CadastroUsuarios::nivelValido(const QString &nivel)
{
    // Exactly one character from 1 to 6: "", "0", "7" and "12" are refused. Levels 2 to 5 pass,
    // although textoNivelInexistente lists them as not defined.
    return nivel.size() == 1 && nivel[0] >= u'1' && nivel[0] <= u'6';
}

std::optional<QString> CadastroUsuarios::nivel(const QString &nome)
{
    // Without `erro`, a failed read looks the same as an absent user to the caller, after its
    // message has been shown.
    std::optional<Row> u = buscaUsuario(ctx_, nome);
    if (!u)
        return std::nullopt;
    return u->text(QStringLiteral("Nivel"));
}

bool CadastroUsuarios::confereSenha(const QString &nome, const QString &senha)
{
    // Empty fields are refused without a read, so conferido_ never becomes an empty name.
    if (nome.isEmpty() || senha.isEmpty() || !usuarioComSenha(ctx_, nome, senha))
        return false;
    conferido_ = nome;
    return true;
}

bool CadastroUsuarios::conferido(const QString &nome) const
{
    // The emptiness test keeps an empty name from matching the cleared state of conferido_.
    return !conferido_.isEmpty() && sameText(conferido_, nome);
}

// Shows the message and hands the code back, so a rule can refuse in a single return statement.
CadastroUsuarios::Recusa CadastroUsuarios::recusa(Recusa r, int style, const QString &texto)
{
    msg(ctx_, style, texto);
    return r;
}

bool CadastroUsuarios::ehLogado(const QString &nome) const
{
    // NomeUsuario counts only while `logado` is set.
    return ctx_.st.logado && sameText(ctx_.st.NomeUsuario, nome);
}

// Fields are checked in the order name, level, password, confirmation, and the first refusal wins.
// `linha` is filled only when all of them pass, so callers must not use it after another result.
CadastroUsuarios::Recusa CadastroUsuarios::linhaDoUsuario(const QString &nome, const QString &nivel,
                                                          const QString &senha, const QString &confirmacao, Row &linha)
{
    if (nome.trimmed().isEmpty())
        return recusa(Recusa::Nome, 64, QString::fromUtf8(TextoUsuario::NomeVazio));
    if (!nivelValido(nivel))
        return recusa(Recusa::Nivel, 64, textoNivelInexistente());
    if (senha.isEmpty())
        return recusa(Recusa::Senha, 64, QString::fromUtf8(TextoUsuario::SenhaVazia));
    if (senha != confirmacao)
        return recusa(Recusa::Confirmacao, 64, QString::fromUtf8(TextoUsuario::Confirmacao));
    const QString hash = protege(ctx_, senha);
    // Returned without recusa because protege has already shown the failure.
    if (hash.isEmpty())
        return Recusa::Erro;
    linha = Row{{QStringLiteral("Nome"), nome}, {QStringLiteral("Senha"), hash}, {QStringLiteral("Nivel"), nivel}};
    return Recusa::Nenhuma;
}

// Needs no verified password, since it adds a user and touches no existing one. It is a plain
// insert: unlike escreve it does not go through gravaPropriaDoDono.
CadastroUsuarios::Recusa CadastroUsuarios::grava(const QString &nome, const QString &nivel, const QString &senha,
                                                 const QString &confirmacao)
{
    Row linha;
    if (Recusa r = linhaDoUsuario(nome, nivel, senha, confirmacao, linha); r != Recusa::Nenhuma)
        return r;
    auto ins = ctx_.database().table(kTabela).insert(linha);
    if (!ins.ok()) {
        mostraErro(ctx_, ins.status);
        return Recusa::Erro;
    }
    return Recusa::Nenhuma;
}

CadastroUsuarios::Recusa CadastroUsuarios::altera(const QString &nomeAnterior, const QString &nome,
                                                  const QString &nivel, const QString &senha,
                                                  const QString &confirmacao)
{
    // The verification is tested against the old name, because the new one may differ and was
    // never verified.
    if (!conferido(nomeAnterior))
        return recusa(Recusa::NaoConferida, 16, QString::fromUtf8(TextoUsuario::NaoConfere));
    Row linha;
    if (Recusa r = linhaDoUsuario(nome, nivel, senha, confirmacao, linha); r != Recusa::Nenhuma)
        return r;
    // Compared under the old name, which is what NomeUsuario holds until the rename below.
    const bool logado = ehLogado(nomeAnterior);
    // What was typed tells one alteration from another; the new password only by a
    // digest of it, which stays in memory with the form and is never shown.
    const QString chave = QStringList{nomeAnterior, nome, nivel,
                                      QString::fromLatin1(QCryptographicHash::hash(senha.toUtf8(),
                                                                                   QCryptographicHash::Sha256)
                                                              .toHex())}
                              .join(QChar(0x1f));
    // The 0x1f between the key's parts keeps different inputs from joining into the same text:
    // "An" + "aB" and "Ana" + "B" would otherwise be equal.
    const Recusa r = escreve(nomeAnterior, linha, chave);
    // The logged-in user renamed is still who is logged in.
    if (r == Recusa::Nenhuma && logado)
        ctx_.st.NomeUsuario = nome;
    return r;
}

// The key passed on is the name alone, as a deletion has no other data that could tell two tries
// apart.
CadastroUsuarios::Recusa CadastroUsuarios::exclui(const QString &nome)
{
    if (!conferido(nome))
        return recusa(Recusa::NaoConferida, 16, QString::fromUtf8(TextoUsuario::NaoConfere));
    if (ehLogado(nome))
        return recusa(Recusa::UsuarioLogado, 16,
                      QStringLiteral("OPERAÇÃO ILEGAL. O usuário que está usando o sistema não pode ser excluído."));
    return escreve(nome, std::nullopt, nome);
}

// Alters (with `mudancas`) or deletes the user of that name. The check that a
// level-1 user remains and the write are one transaction that locks what the check
// reads, so two workstations removing each other's level-1 user at the same moment
// cannot both pass it: on PostgreSQL the level-1 rows and the user's own row are
// selected FOR UPDATE (and counted here, since PostgreSQL locks no COUNT); on SQLite
// the transaction begins IMMEDIATE and holds the write lock from its first
// statement. A workstation that comes second waits for the first to end and then
// reads what it left (or, past the lock timeout, reports the record as locked).
// Messages wait until the transaction has ended.
CadastroUsuarios::Recusa CadastroUsuarios::escreve(const QString &nome, const std::optional<Row> &mudancas,
                                                   const QString &chave)
{
    Database &db = ctx_.database();
    Recusa r = Recusa::Nenhuma;
    DbStatus st;
    // Returns nullopt when no database error occurred, which includes a refusal by the rules. That
    // refusal is left in `r`, so the code after the call has to look at both `st` and `r`.
    const auto umaVez = [&]() -> std::optional<DbStatus> {
        r = Recusa::Nenhuma;
        Transaction tx(db);
        st = tx.status();
        std::optional<Row> u;
        if (st.ok()) {
            // This read comes before the lock and serves to find the RegId. The level is taken
            // from the locked rows further down, since it may have changed in between.
            auto found = db.table(kTabela).seek(kPorNome, {nome});
            st = found.status;
            u = found.value;
        }
        if (st.ok() && !u)
            r = Recusa::NaoEncontrado;
        QList<Row> travados;
        if (st.ok() && r == Recusa::Nenhuma) {
            // Selects the user's own row whatever its level, plus all level-1 rows, so one
            // statement locks both what is written and what the rule counts.
            QString sql = QStringLiteral("SELECT RegId, Nivel FROM Usuario WHERE RegId = ? OR Nivel = ?");
            if (!db.isSQLite())
                sql += QStringLiteral(" FOR UPDATE");
            auto lidos = db.select(sql, {Value(u->regId()), QStringLiteral("1")});
            st = lidos.status;
            travados = lidos.value;
        }
        // The user's level as it stands now that its row is held.
        std::optional<QString> nivelAtual;
        int outrosNivel1 = 0;
        for (const Row &l : std::as_const(travados)) {
            const bool nivel1 = l.text(QStringLiteral("Nivel")).trimmed() == u"1";
            // The user's own row gives the current level and is left out of the count, even when
            // it is at level 1.
            if (l.regId() == u->regId())
                nivelAtual = l.text(QStringLiteral("Nivel")).trimmed();
            else if (nivel1)
                ++outrosNivel1;
        }
        if (st.ok() && r == Recusa::Nenhuma && !nivelAtual)
            r = Recusa::NaoEncontrado; // deleted by another workstation meanwhile
        // A level-1 user changed to "6", or deleted, loses the level; one merely renamed with "1"
        // kept does not. With outrosNivel1 at 0 the loss is refused, with 1 or more it goes ahead.
        const bool perdeNivel1 = nivelAtual == u"1" && (!mudancas || mudancas->text(QStringLiteral("Nivel")) != u"1");
        if (st.ok() && r == Recusa::Nenhuma && perdeNivel1 && outrosNivel1 == 0)
            r = Recusa::UltimoNivel1;
        // Addressed by RegId, so a change of name still reaches the same row.
        if (st.ok() && r == Recusa::Nenhuma)
            st = mudancas ? db.table(kTabela).update(u->regId(), *mudancas) : db.table(kTabela).remove(u->regId());
        if (st.ok() && r == Recusa::Nenhuma)
            st = tx.commit();
        return st.ok() ? std::nullopt : std::optional<DbStatus>(st);
    }; // rolled back unless committed, before any message
    // Given the form, the label for the user and the key of this write, it either runs umaVez or
    // returns a result without running it. In the second case `st` and `r` say nothing and must
    // not be read.
    const std::optional<Resultado> semRodar = gravaPropriaDoDono(
        ctx_, dono_, umaVez,
        {.nome = QStringLiteral("usuário %1").arg(nome),
         .chave = chave,
         .tipo = mudancas ? TipoGravacao::Alteracao : TipoGravacao::Exclusao});
    if (semRodar) {
        // Found made by the earlier try of this same write (the user was told), or
        // that earlier one still not known.
        if (!semRodar->jaGravada) {
            mostraErro(ctx_, semRodar->status);
            return Recusa::Erro;
        }
        // Same ending as a write made just now: the verification is used up.
        conferido_.clear();
        return Recusa::Nenhuma;
    }
    // Tested before `r`, because a database error leaves `r` at Nenhuma and would otherwise pass
    // for a write.
    if (!st.ok()) {
        mostraErro(ctx_, st);
        return Recusa::Erro;
    }
    if (r == Recusa::UltimoNivel1)
        return recusa(r, 16, mudancas
                          ? QStringLiteral("OPERAÇÃO ILEGAL. Este é o único usuário de nível 1 - Acesso Geral; "
                                           "o seu nível não pode ser alterado.")
                          : QStringLiteral("OPERAÇÃO ILEGAL. Este é o único usuário de nível 1 - Acesso Geral "
                                           "e não pode ser excluído."));
    // One verification serves one write; the next alteration or deletion needs the password again.
    // After a refusal it is kept, so the user can correct the level and retry.
    if (r == Recusa::Nenhuma)
        conferido_.clear();
    return r;
}

} // namespace kelmo
