#pragma once
#include "gym/tcm/TcmRegras.h"
#include "data/Money.h"

// The physical assessments (anthropometry): the item line of the screen's list, the
// value's text, and showing, saving and deleting an assessment with its measures.
// An assessment has the shape of a load test (a header of one member and date, one
// row per code), so it is held in a tcm::Teste and saved by the same procedure. No
// widget: the screen FrmAntropometria and the tests call these.
namespace kelmo::avaliacao {

using Avaliacao = tcm::Teste;

// One measure as its line shows it.
struct Item {
    QString medida, nome, valor, unidade;
};

// The 64-character line: code (3), blank, name (35), blank, value (18, right),
// blank, unit (5). A longer text keeps its leftmost characters.
constexpr int LarguraLinha = 64;
QString linhaItem(const Item &item);
// The values of a line, each taken by position and trimmed.
Item leLinha(const QString &linha);

// The text of a stored value with its decimals and a decimal comma, no thousands
// points ("72,5", "80"): read back it gives the same value.
QString textoValor(Money valor);

const tcm::Tabelas &tabelas();

// The stored assessment of a member and date (Antropometria1) with its lines (name
// and unit of each measure from its register, blank when it is gone), in measure
// code order; nullopt when there is none.
DbResult<std::optional<Avaliacao>> carrega(AppContext &ctx, const QString &aluno, const QDate &data);

// The refusal of a new assessment for a member and date already stored.
constexpr const char *JaExiste = "Atenção!!! Já existe uma antropometria deste aluno nesta data. Para alterá-la, "
                                 "consulte-a e use o botão Altera.";

// One try of a save, without a question, in one transaction (tcm::gravaCabecalhoEItens):
// each line's value is stored exactly (four decimals), 0 when it holds none; an
// empty list stores the header with no items.
Resultado gravaAvaliacao(AppContext &ctx, const Avaliacao &a, bool novo);
// GravaAntropometria: the try; a refusal is shown (style 48); a failure, once rolled
// back, asks (52) whether to try again, and Yes runs the whole save again in a new
// transaction. True when committed.
// With `dono` (the form), a save of its whose commit was not known is settled
// first: found stored, the user is told so and it counts as saved, storing nothing again.
bool GravaAntropometria(AppContext &ctx, const Avaliacao &a, bool novo, QObject *dono = nullptr);

// Deletes an assessment's header and items in one transaction; a failure is shown.
// With `dono` (the form), as tcm::excluiCabecalhoEItens.
Resultado excluiAvaliacao(AppContext &ctx, const QString &aluno, const QDate &data, QObject *dono = nullptr);

} // namespace kelmo::avaliacao
