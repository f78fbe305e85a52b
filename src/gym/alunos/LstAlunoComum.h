#pragma once
// What the card printing and the member listings share on the screen side: the
// hand-over to the report viewer and their command buttons, both those of the
// report parameter form (ui/patterns/FormularioRelatorio.h).
#include "gym/alunos/ListagensAlunoRegras.h"
#include <QStyle>
#include <functional>
#include <initializer_list>

class QToolButton;
class QWidget;

namespace kelmo {

class FormularioRelatorio;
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

// Places a row of command buttons from `left` at `top`, 1320 twips from one left
// edge to the next, each `largura` wide and 855 high.
void fileiraDeBotoes(std::initializer_list<QToolButton *> botoes, int left, int top, int largura = 1095);

// The tab order, control after control as given.
void encadeiaTab(std::initializer_list<QWidget *> controles);

// The output of a member listing, under the busy pointer: asks whether there is
// anything to list (a failure is reported, nothing found says "Nenhum registro foi
// encontrado."), else hands the listing to the viewer; then the form is cleared
// (LimpaCampos) and the arrow comes back.
void listaSeHouver(FormularioRelatorio &form, const std::function<DbResult<bool>()> &existe,
                   const std::function<alunos::PedidoListagem()> &pedido);

} // namespace kelmo
