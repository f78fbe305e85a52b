#include "gym/alunos/LstAlunoComum.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "tools/relatorio/VisRelatorio.h"
#include <QToolButton>

namespace kelmo {

void visualizaListagem(AppContext &ctx, const alunos::PedidoListagem &pedido)
{
    VisRelatorio vis(ctx);
    vis.setTitle(pedido.titulo);
    vis.setFileName(BuscaDiretorioBanco(ctx) + pedido.arquivo);
    vis.setDataFile(ctx.database().name());
    vis.setSelectionFormula(pedido.selecao);
    vis.Visualizar();
}

QToolButton *botaoListagem(QWidget *parent, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace kelmo
