#pragma once
// The training programme's rules, apart from the screen: the item line of the
// exercise list, the next code and letter, loading, saving and deleting a
// programme, and the lines of the programme lookup.
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <QDate>
#include <QStringList>
#include <optional>

namespace kelmo {
struct AppContext;
}

namespace kelmo::programas {

// ---------------------------------------------------------------- item line

// One exercise as the item row of the screen holds it (texts as typed).
struct ItemPrograma {
    QString aparelho, descricao, serie, repeticao, carga, tempo, observacao;
    bool operator==(const ItemPrograma &) const = default;
};

// The 78-character line of an exercise: code (3, left), description (30, left),
// series, repetitions, load (3 each, right), time (10, right), note (20, right),
// one blank between columns. A value longer than its column keeps its leftmost
// characters.
constexpr int LarguraLinha = 78;
QString LinhaItem(const ItemPrograma &item);
// The columns of a line, each trimmed.
ItemPrograma LeItem(const QString &linha);
// The equipment code of a line: its first 3 characters, trimmed.
QString CodigoDaLinha(const QString &linha);
// The index of the line of that equipment, or -1.
int LocalizaItem(const QStringList &linhas, const QString &codigo);
// "Nenhum item inserido.", "1 item inserido.", "3 itens inseridos.".
QString TotalItens(int n);

// ---------------------------------------------------------------- code and letter

// The programme codes: six digits, the greatest stored code plus one.
const GeradorCodigo &geradorPrograma();
// The next free programme code as a number (1 on an empty table). A failed read
// comes back as the failure.
DbResult<qint64> ProximoCodigo(Database &db);
// The letter after the greatest letter `maximo` (upper-cased) a member holds: "A"
// when there is none or the character has no successor within 0..255.
QString SequenciaApos(const Value &maximo);
// The next sequence letter of a member's programmes.
DbResult<QString> ProximaSequencia(Database &db, const QString &aluno);

// ---------------------------------------------------------------- the programme

struct CabecalhoPrograma {
    QString codigo, aluno, sequencia;
    QDate data, revisao; // an invalid date is stored as Null
    QString instrutor, plano, interSerie, interAparelho, observacao;
    // The letter is the one the form proposed, untouched by the user.
    bool sequenciaProposta = false;
};

struct ProgramaCompleto {
    CabecalhoPrograma cabecalho;
    QStringList linhas; // the item lines in sheet order
};

// The header of a stored row.
CabecalhoPrograma cabecalhoDe(const Row &r);

// The programme of that code with its item lines (descriptions from Aparelho, the
// numbers formatted "##,##0", a Null leaving its column blank); nullopt when none.
DbResult<std::optional<ProgramaCompleto>> CarregaPrograma(AppContext &ctx, const QString &codigo);
DbResult<QStringList> CarregaItens(AppContext &ctx, const QString &codigo);
// The header of the member's latest programme by date (among equal dates the one of
// the greatest code); nullopt when the member has none.
DbResult<std::optional<CabecalhoPrograma>> UltimoPrograma(AppContext &ctx, const QString &aluno);

// One attempt at saving header and exercises, in one transaction. `novo` inserts
// the header, moving on to the next free code (inside a savepoint around the
// insert) when another workstation took the code meanwhile; `cabecalho.codigo`
// then holds the code used. A new header whose letter is the form's proposal
// (`sequenciaProposta`) takes the member's next letter when one of the member's
// programmes holds that letter by now (stored meanwhile by another workstation),
// worked out under the member's lock so that two saves for one member take their
// letters in turn; `cabecalho.sequencia` then holds the letter used. A letter the
// user typed is stored as it is. Otherwise the stored header is updated (inserted when
// it has vanished). The exercises follow the lines: each updated or inserted with
// its position as `Item` (1..n), and the rows of equipment no longer listed
// deleted. Nothing is asked here; a failure leaves nothing written.
Resultado GravaProgramaUmaVez(AppContext &ctx, bool novo, CabecalhoPrograma &cabecalho, const QStringList &linhas);
// The save with the question after a failure ("Atenção!!! Ocorreu um problema no
// salvamento deste registro.", the database's description, "Deseja tentar
// novamente?", style 52), asked once the failed attempt is rolled back; Yes runs
// the whole save again in a new transaction.
// With `dono` (the form), a save of its whose commit was not known is settled
// first: found stored, the user is told so and it counts as saved, storing nothing again.
Resultado GravaPrograma(AppContext &ctx, bool novo, CabecalhoPrograma &cabecalho, const QStringList &linhas,
                        QObject *dono = nullptr);
// Deletes the header and its exercises together. With `dono` (the form), a save of
// its whose commit was not known is settled first; this deletion found done already
// counts as done (jaGravada), deleting nothing again. `nome` names the programme to
// the user (nomeDoPrograma).
Resultado ExcluiPrograma(AppContext &ctx, const QString &codigo, QObject *dono = nullptr,
                         const QString &nome = QString());
// A programme as the user is told of it: "programa 000003, Ana Souza, A" (code,
// member's name, sequence letter; an empty part left out).
QString nomeDoPrograma(const QString &codigo, const QString &nomeAluno, const QString &sequencia);

// ---------------------------------------------------------------- lookup

// The 76-character line of the programme lookup: plan description (30), " | ",
// letter (1), " | ", notes (30), " | ", code (6).
QString LinhaPesquisa(const QString &descPlano, const QString &sequencia, const QString &observacao,
                      const QString &codigo);
// Characters 71 to 76 of a line ("" for a short text).
QString ChavePesquisa(const QString &linha);
// The programmes of a member (every member's when `aluno` is empty), by plan
// description and then letter, with the columns Codigo, DescPlano, Sequencia, Observacao.
DbResult<QList<Row>> ProgramasParaPesquisa(AppContext &ctx, const QString &aluno);

} // namespace kelmo::programas
