#pragma once
// What the card printing and the member listings share on the screen side: the
// hand-over to the report viewer and their command buttons, both those of the
// report parameter form (ui/patterns/FormularioRelatorio.h).
#include "gym/alunos/ListagensAlunoRegras.h"
#include <QStyle>

class QToolButton;
class QWidget;

namespace kelmo {

struct FiltroRelatorio;

// The classification (modality) filter of a report form: box TxtClassificacao, its
// lookup and description, three-digit codes, the Enter message "Esta classificação
// não está cadastrada.", no beep. The form adds its style, captions and the
// other messages.
FiltroRelatorio filtroClassificacao();

// Sets the viewer's title, report file (in the database's folder), database file and
// selection, then shows the preview; returns when the preview closes.
void visualizaListagem(AppContext &ctx, const alunos::PedidoListagem &pedido);

// A command button with its caption under its picture.
QToolButton *botaoListagem(QWidget *parent, const QString &nome, const QString &texto, QStyle::StandardPixmap icone);

} // namespace kelmo
