#pragma once
#include "core/TableGateway.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The maximum-load tests: the item line of the screen's list, the estimate of the
// maximum load, the checks of the values typed, and showing, saving and deleting a
// test with its items. No widget: the screen FrmTCM and the tests call these.
namespace kelmo::tcm {

// ---------------------------------------------------------------- the item line

// One piece of equipment of a test as its line shows it: the texts of the boxes.
struct Item {
    QString aparelho, descricao, repeticao, carga, cargaMax;
};

// The 64-character line: code (3), blank, description (30), blank, repetitions
// (10, right), blank, load (8, right), blank, maximum (9, right). A longer text
// keeps its leftmost characters.
constexpr int LarguraLinha = 64;
QString linhaItem(const Item &item);
// The values of a line, each taken by position and trimmed.
Item leLinha(const QString &linha);
// The equipment code of a line: its first three characters, trimmed.
QString codigoDaLinha(const QString &linha);
// The position (from 0) of the line of that equipment code (trimmed), or -1.
int localizaItem(const QStringList &linhas, const QString &codigo);
// The count line: "Nenhum item inserido.", "1 item inserido.", "3 itens inseridos.".
QString textoTotalItens(int n);

// ---------------------------------------------------------------- values

// The estimate of the maximum load, load / ((100 - 2 x repetitions) / 100), rounded
// to a whole number with a half going up and written "##,##0"; nullopt when the
// load or the repetitions do not read as numbers (the maximum box keeps its text).
// The division is done exactly, so no half is lost to a binary fraction.
std::optional<QString> cargaMaxima(const QString &carga, const QString &repeticao);

enum class Valor { Repeticao, Carga, CargaMax };
// The check of a value box when it is left: the text written "##,##0"; a text that
// holds no number becomes "" without a message; a number out of range is refused
// with its message (style 16, with a beep) and the box is emptied.
struct Checagem {
    QString texto;      // the box's new text
    QString recusa;     // the message of a refused number ("" when accepted)
    bool aceito = false; // a number in range: the estimate runs
};
Checagem checaValor(Valor campo, const QString &texto);

// ---------------------------------------------------------------- the test

// A test as the screen holds it. The lines are the list's lines, in list order.
struct Teste {
    QString aluno;                 // "000000"
    QDate data;
    std::optional<QDate> revisao;
    QString instrutor;             // "0000"
    QStringList linhas;
};

// What is missing before a save or a removal: member, test date, instructor, in
// this order (style 64). The revision date is optional; a test may have no items.
struct Falta {
    enum class Campo { Nenhuma, Aluno, Data, Instrutor } campo = Campo::Nenhuma;
    QString texto;
    bool ok() const { return campo == Campo::Nenhuma; }
};
Falta ValidaCampos(const QString &aluno, bool dataVazia, const QString &instrutor);

// The stored test of a member and date (TCM1) with its item lines (description of
// each equipment from its register, blank when it is gone; the numbers "##,##0",
// blank when Null), in equipment-code order; nullopt when there is none.
DbResult<std::optional<Teste>> carrega(AppContext &ctx, const QString &aluno, const QDate &data);

// Whether a test of that member and date is stored.
DbResult<bool> existe(AppContext &ctx, const QString &aluno, const QDate &data);

// The tables of a record kept as a header of one member and date with one item row
// per code: the load tests (TCM) and the physical assessments (Antropometria).
struct Tabelas {
    QString cabecalho, indiceCabecalho; // key Aluno, Data
    QString itens, indiceItens;         // key Aluno, Data, `codigo`
    QString codigo;                     // the item's code column
};
const Tabelas &tabelasTcm();
// One try of the save of such a record, as gravaTeste describes it; `valores` gives
// the stored values of one item line (without the key columns).
Resultado gravaCabecalhoEItens(AppContext &ctx, const Tabelas &tb, const Teste &t, bool novo,
                               const std::function<Row(const QString &linha)> &valores);
// Deletes such a record's header and items in one transaction; a failure is shown.
// With `dono` (the form), a save of its whose commit was not known is settled
// first; this deletion found done already counts as done, deleting nothing again.
// `nome` names the record to the user. The deletion's outcome is returned.
Resultado excluiCabecalhoEItens(AppContext &ctx, const Tabelas &tb, const QString &aluno, const QDate &data,
                                QObject *dono = nullptr, const QString &nome = QString());

// The refusal of a new test for a member and date already stored.
constexpr const char *JaExiste = "Atenção!!! Já existe um TCM deste aluno nesta data. Para alterá-lo, consulte-o e "
                                 "use o botão Altera.";

// One try of a save, without a question, in one transaction: the header (novo: a
// new one, refused when that member and date are stored already; otherwise the
// stored header altered under its lock, or added when it is gone), every line
// written (found on TCMItens1 and updated, or added) and the stored items whose
// equipment is no longer listed deleted. Rolled back unless every step succeeded.
Resultado gravaTeste(AppContext &ctx, const Teste &t, bool novo);
// GravaTeste: the try; a refusal is shown (style 48); a failure, once rolled back,
// asks (52) "Atenção!!! Ocorreu um problema no salvamento deste registro." with the
// database's description whether to try again, and Yes runs the whole save again
// in a new transaction. True when committed.
// With `dono` (the form), a save of its whose commit was not known is settled
// first: found stored, the user is told so and it counts as saved, storing nothing again.
bool GravaTeste(AppContext &ctx, const Teste &t, bool novo, QObject *dono = nullptr);

// Deletes a test's header and items in one transaction; a failure is shown. With
// `dono`, as excluiCabecalhoEItens.
Resultado excluiTeste(AppContext &ctx, const QString &aluno, const QDate &data, QObject *dono = nullptr);

// The member's test dates, newest first (the test lookup's list).
DbResult<QList<QDate>> datasDoAluno(AppContext &ctx, const QString &aluno);
// The date of the member's latest test; nullopt when the member has none.
DbResult<std::optional<QDate>> ultimoTeste(AppContext &ctx, const QString &aluno);

} // namespace kelmo::tcm
