#pragma once
// What the membership-card printing and the three member listings select and hand
// to the report viewer: the selections as typed trees (their values reach the report
// engine bound, never as text), the checks of their boxes and their pre-checks.
#include "data/Database.h"
#include "platform/report/Formula.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelmo {
struct AppContext;
}

namespace kelmo::alunos {

// One request of these forms to the report viewer.
struct PedidoListagem {
    QString titulo;
    QString arquivo;         // the report file's name, looked for in the database's folder
    report::ExprPtr selecao; // null: every record of the report
};

// ---------------------------------------------------------------- cards

enum class OpcaoCarteira { Todos, Selecionados, NaoSelecionados };

constexpr const char *ArquivoCarteira = "Carteira.rpt";
constexpr const char *TituloCarteira = "Impressão de Carteirinhas";
// Said instead of printing the cards of an empty list of picked members.
constexpr const char *NenhumAlunoNaLista = "Atenção!!! Nenhum aluno foi adicionado à lista.";

// A line of the list of picked members: the code "000000", " - ", the name.
QString linhaCarteira(const QString &codigo, const QString &nome);
// The member code a line begins with (its first six characters).
QString codigoDaLinha(const QString &linha);
// Whether a line of the list begins with that code.
bool alunoEstaInserido(const QStringList &linhas, const QString &codigo);

// The cards' selection over the codes of the listed lines, in list order:
// everyone (null), ({Aluno.Codigo} in [...]) or not ({Aluno.Codigo} in [...]).
// Nullopt for the picked members of an empty list: there is nothing to print.
std::optional<report::ExprPtr> selecaoCarteira(OpcaoCarteira opcao, const QStringList &linhas);

// ---------------------------------------------------------------- birthdays

constexpr const char *ArquivoAniversario = "LAlunoAn.rpt";
constexpr const char *TituloAniversario = "Listagem de Aluno Aniversariantes";
constexpr const char *DiaMesVazio = "__/__";

// The check made on leaving a day-and-month box ("dd/mm"): the empty box passes as it
// is; a day typed alone takes the current month when that day exists in it; the box
// is valid when its day and month exist in the year 2000 (29/02 passes). Gives the
// text to keep, or nullopt for a text refused.
std::optional<QString> validaDiaMes(const QString &texto, const QDate &hoje);
// A typed "dd/mm" as the report's bound, month first: "05/03" -> "03/05".
QString limiteAniversario(const QString &diaMes);
// Normal members born between the two typed days ("dd/mm"), both included, in any
// year. A period that crosses the new year (15/12 to 15/01) takes both its parts.
report::ExprPtr selecaoAniversario(const QString &inicial, const QString &final);

// ---------------------------------------------------------------- status

constexpr const char *ArquivoSituacao = "LAlunoSit.rpt";
constexpr const char *TituloSituacao = "Listagem de Alunos por Situação.";
constexpr const char *NenhumRegistro = "Nenhum registro foi encontrado.";

// Position of the status list: 0 every member, 1 normal ('N'), 2 blocked ('B').
QString situacaoDaPosicao(int posicao);
report::ExprPtr selecaoSituacao(int posicao);
// Whether any member is listed at that position.
DbResult<bool> existemAlunosNaSituacao(AppContext &ctx, int posicao);

// ---------------------------------------------------------------- classification

constexpr const char *ArquivoClassificacao = "LAlunoCla.rpt";
constexpr const char *TituloClassificacao = "Listagem de Alunos por Classificação.";

// A typed classification code as stored: "5" -> "005".
QString codigoClassificacao(const QString &digitado);
DbResult<std::optional<Row>> buscaClassificacao(AppContext &ctx, const QString &codigo);
// Every member ("" code) or the members of one classification.
report::ExprPtr selecaoClassificacao(const QString &codigo);
DbResult<bool> existemAlunosNaClassificacao(AppContext &ctx, const QString &codigo);

} // namespace kelmo::alunos
