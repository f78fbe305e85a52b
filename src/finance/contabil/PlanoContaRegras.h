#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <QStringList>

namespace kelmo::contabil {

// The chart of accounts as a tree (table PlanoConta): every account has a
// four-digit code, a description, an optional parent (Pai), a type "C" or "D", its
// depth (Nivel) and its dotted number (Contabil), the last two kept here. No
// widget: the register and the lookup call these.

// The deepest chain of parents followed; a longer chain (only a database filled by
// other means can hold a loop) is cut there.
constexpr int ProfundidadeMaxima = 64;

// The code generator of the accounts: four digits, the last code plus one.
GeradorCodigo geradorContas();
// The next free code (1 for an empty table).
DbResult<qint64> proximoCodigo(Database &db);

DbResult<std::optional<Row>> buscaConta(Database &db, const QString &codigo);
// Depth of an account: empty code 0, a top-level or unregistered code 1, else the
// parent's depth + 1.
DbResult<int> nivelDaConta(Database &db, const QString &codigo);
// Rewrites the depth of every descendant of the account.
DbStatus recalculaNivel(Database &db, const QString &codigo);
// Rewrites the dotted numbers of the children of `pai`, in code order: the
// parent's number, ".", and the position written with the width of the biggest
// family of that depth (FilhosPorConta). The children of an unnumbered parent get
// empty numbers; the top-level family (empty `pai`) the position alone.
DbStatus renumeraContabil(Database &db, const QString &pai);
DbResult<bool> temFilhos(Database &db, const QString &codigo);
// The codes of every descendant of the account, nearest first.
DbResult<QStringList> descendentes(Database &db, const QString &codigo);
// Deletes every descendant of the account.
DbStatus excluiFilhos(Database &db, const QString &codigo);

struct Conta {
    QString codigo, descricao, pai, tipo; // tipo "C" or "D"
};

enum class RecusaConta {
    Nenhuma,
    PaiNaoCadastrado, // the parent is not a registered account
    PaiCircular,      // the parent is the account itself or one of its descendants
};

struct GravacaoConta {
    Resultado resultado;
    RecusaConta recusa = RecusaConta::Nenhuma;
    QString codigo; // the code stored: the one given, or the next free one after a duplicate
};

// Saves an account and keeps the tree: the record (a new one with `novo`, else the
// stored one altered, or added when it is gone), the depths of its subtree, the
// numbers of the family it joins and of the family it left (`paiAnterior`). All of
// it in one transaction: a failure anywhere leaves nothing written. A new account
// whose code another workstation took meanwhile moves to the next free code, a
// bounded number of times.
GravacaoConta gravaConta(Database &db, const Conta &c, bool novo, const QString &paiAnterior);
// Deletes an account (with `apaga`; with its whole subtree) and renumbers the
// family it belonged to; without `apaga` only the family is renumbered. One
// transaction.
Resultado excluiConta(Database &db, const QString &codigo, bool apaga);

// The lookup's lines: 60 characters of description (indented in the tree), " - ",
// the code "0000".
QString linhaConta(const QString &descricao, int recuo, const QString &codigo);
// The code of a line: its last four characters.
QString codigoDaLinha(const QString &linha);
// Every account by description.
DbResult<QStringList> listaAlfabetica(Database &db);
// Every account under its parent, siblings by description, two blanks deeper per
// level; an account whose parent is missing goes last, unindented.
DbResult<QStringList> listaHierarquica(Database &db);

} // namespace kelmo::contabil
