#pragma once
#include "core/TableGateway.h"
#include <QDate>
#include <QList>
#include <QRgb>
#include <QString>

namespace kelmo {
struct AppContext;
}

// The member's fee list: its lines, the colour of each fee's state, the member
// line above the list and the deletion of one fee. No widget: the screen
// FrmMensalidades and the tests call these.
namespace kelmo::mensalidades {

// A fee's state on the list. A fee due today is still open (the blocking, too,
// counts a fee as overdue only from the day after its due date).
enum class Estado { Paga, Aberta, Vencida };
Estado estadoDe(bool baixado, const QDate &vencimento, const QDate &hoje);
// Paid green (0, 128, 0), open blue (0, 0, 255), overdue red (255, 0, 0).
QRgb corDe(Estado e);

// One line of the list as the screen shows it.
struct LinhaMensalidade {
    QString codigo;      // "000000": the fee code every command uses
    QString mes;         // "Março/2004"
    QString valor;       // "1.234,50"
    QString vencimento;  // "dd/mm/yyyy"
    QString pagamento;   // "dd/mm/yyyy", "" while the fee has no payment date
    Estado estado = Estado::Aberta;
};

// The month of a due date, every word capitalised: "Março/2004".
QString mesReferencia(const QDate &vencimento);

// The member's fees, newest due date first and, on the same day, the higher code
// first, or the failure of the read.
DbResult<QList<LinhaMensalidade>> linhasMensalidades(AppContext &ctx, const QString &aluno, const QDate &hoje);

// The line above the list: the member code, " - " and the member's name ("" when
// the code names no member, or is empty), or the failure of the read (nothing said).
DbResult<QString> linhaAluno(AppContext &ctx, const QString &aluno);

// Whether the text of the list's payment column counts the fee as paid: it holds
// a valid date.
bool pagaPelaColuna(const QString &pagamento);

// Deletes one fee and brings the members' blocked state up to date, in one
// transaction: a failure in either leaves both as they were. A fee that is no
// longer stored deletes nothing and is not a failure.
Resultado excluiMensalidade(AppContext &ctx, const QString &codigo);

} // namespace kelmo::mensalidades
