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

FiltroRelatorio filtroClassificacao()
{
    FiltroRelatorio f;
    f.nome = QStringLiteral("Classificacao");
    f.largura = 3;
    f.tabela = QStringLiteral("Classificacao");
    f.chave = QStringLiteral("Codigo");
    f.descricao = QStringLiteral("Descricao");
    f.pesquisa = QStringLiteral("PesquisaClassificacao");
    f.variavel = &AppState::CodClassificacao;
    f.naoCadastradoEnter = QStringLiteral("Atenção!!! Esta classificação não está cadastrada.");
    f.bipeNaoCadastrado = false;
    return f;
}

QToolButton *botaoListagem(QWidget *parent, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    return FormularioRelatorio::criaBotao(parent, nome, texto, icone);
}

} // namespace kelmo
