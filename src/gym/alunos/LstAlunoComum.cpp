/*
 * Screen-side helpers shared by the card form and the member listings. A listing form passes
 * listaSeHouver two functions: one asks whether there are records, the other builds the request,
 * and it is called only when the answer is yes. The request then goes through visualizaListagem,
 * which the card form calls directly. The other helpers set up the classification filter, the
 * buttons and the tab order.
 */
#include "gym/alunos/LstAlunoComum.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QCoreApplication>
#include <QToolButton>

namespace kelmo {

void visualizaListagem(AppContext &ctx, const alunos::PedidoListagem &pedido)
{
    report::PedidoRelatorio p;
    p.titulo = pedido.titulo;
    p.arquivo = pedido.arquivo;
    p.selecao = pedido.selecao;
    // Set for a null selection too, which stands for every record.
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

void fileiraDeBotoes(std::initializer_list<QToolButton *> botoes, int left, int top, int largura)
{
    for (QToolButton *b : botoes) {
        // As FormBase::place, which the forms alone may call.
        b->setGeometry(FormBase::tw(left), FormBase::tw(top), FormBase::tw(largura), FormBase::tw(855));
        left += 1320;
    }
}

void encadeiaTab(std::initializer_list<QWidget *> controles)
{
    QWidget *anterior = nullptr;
    for (QWidget *w : controles) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

void listaSeHouver(FormularioRelatorio &form, const std::function<DbResult<bool>()> &existe,
                   const std::function<alunos::PedidoListagem()> &pedido)
{
    AppContext &c = form.ctx();
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const DbResult<bool> r = existe();
        if (!r.ok()) {
            // The arrow is restored before the message, so the user does not answer it under the
            // busy pointer.
            ponteiroPadrao(c);
            mostraFalhaLeitura(c, r.status);
        } else if (!r.value) {
            ponteiroPadrao(c);
            msg(c, 16, QString::fromUtf8(alunos::NenhumRegistro));
        } else {
            visualizaListagem(c, pedido());
        }
        // Reached after all three outcomes, so a failed or empty listing clears the form as well.
        form.LimpaCampos();
        QCoreApplication::processEvents();
    }
    // Stands outside the block so that the busy cursor object is already destroyed when the arrow
    // is set.
    ponteiroPadrao(c);
}

} // namespace kelmo
