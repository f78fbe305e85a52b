#include "gym/alunos/LstAlunoComum.h"
#include "ui/patterns/FormularioRelatorio.h"

namespace kelmo {

void visualizaListagem(AppContext &ctx, const alunos::PedidoListagem &pedido)
{
    report::PedidoRelatorio p;
    p.titulo = pedido.titulo;
    p.arquivo = pedido.arquivo;
    p.selecao = pedido.selecao;
    p.enviaSelecao = true;
    entregaRelatorio(ctx, p);
}

QToolButton *botaoListagem(QWidget *parent, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    return FormularioRelatorio::criaBotao(parent, nome, texto, icone);
}

} // namespace kelmo
