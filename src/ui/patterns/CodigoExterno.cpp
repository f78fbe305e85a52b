/*
 * Ties a code box, its name label and its lookup button to one foreign table, in a single call
 * that leaves handlers behind. A typed code is dealt with by ForeignCodeField and by the leave
 * handler, a picked one by the button through devolve. The leave handler and the button search the
 * same table and index and fill the label from the same column. The handlers hold the context by
 * reference, so it must outlive them, but carry their own copy of `d`, which the caller may
 * discard.
 */
#include "ui/patterns/CodigoExterno.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Mensagens.h"
#include "core/TableGateway.h"
#include "ui/patterns/Campos.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/FormBase.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

void ligaCodigoExterno(FormBase &form, const TabelaCampos &campos, const CodigoExterno &d,
                       std::function<bool()> antesDoBotao)
{
    AppContext &ctx = form.ctx();
    auto *caixa = campos.caixa<QLineEdit>(QString::fromLatin1(d.caixa));
    auto *descricao = campos.caixa<QLabel>(QString::fromLatin1(d.descricao));
    QWidget *proxima = campos.widget(QString::fromLatin1(d.proxima));
    // Only an emptied box touches the label here; during other edits the earlier name stays until
    // a lookup replaces it.
    aoMudar(caixa, [descricao](const QString &t) {
        if (t.isEmpty())
            descricao->clear();
    });
    ForeignCodeSpec spec;
    spec.tabela = QString::fromLatin1(d.tabela);
    spec.indice = QString::fromLatin1(d.indice);
    spec.largura = d.largura;
    spec.pergunta = QString::fromUtf8(d.pergunta);
    spec.cadastro = QString::fromLatin1(d.cadastro);
    spec.pesquisa = QString::fromLatin1(d.pesquisa);
    spec.devolucao = d.devolucao;
    spec.limpaDevolucao = true;
    auto *campo = new ForeignCodeField(&form, caixa, spec);
    campo->descreveEm(descricao, QString::fromLatin1(d.campoNome));
    campo->aoEncontrar = [proxima](const Row &, ForeignCodeField::Origem) { proxima->setFocus(); };
    campo->aoRecusar = [caixa] { escreve(caixa, QString()); };
    campo->aoVoltarVazio = [](ForeignCodeField::Origem) {};
    // An empty box passes without a query, so the code is optional as far as this check goes.
    aoSair(caixa, [&ctx, d, caixa, descricao] {
        if (caixa->text().isEmpty())
            return;
        // Padding comes before the search, so the box shows the very key that is sought: with a
        // width of 3, "7" becomes "007".
        const QString codigo = formataCodigo(caixa->text(), d.largura);
        escreve(caixa, codigo);
        auto r = busca(ctx, QString::fromLatin1(d.tabela), QString::fromLatin1(d.indice), {codigo});
        // A failed read does not tell whether the code exists, so the code stays in the box and
        // the focus is not pulled back.
        if (!r.ok())
            return mostraErro(ctx, r.status);
        if (!r.value) {
            msg(ctx, 16, QString::fromUtf8(d.aviso), true);
            escreve(caixa, QString());
            caixa->setFocus();
            return;
        }
        descricao->setText(r.value->text(QString::fromLatin1(d.campoNome)));
    });
    // The picked code stays in the hand-back variable.
    QObject::connect(campos.botao(QString::fromLatin1(d.botao)), &QToolButton::clicked, &form,
                     [&ctx, d, caixa, descricao, proxima, antesDoBotao = std::move(antesDoBotao)] {
                         // An empty `antesDoBotao` counts as consent; calling an empty
                         // std::function would throw.
                         if (antesDoBotao && !antesDoBotao())
                             return;
                         devolve(ctx, {.formulario = QString::fromLatin1(d.pesquisa),
                                       .variavel = d.devolucao,
                                       .busca =
                                           [&ctx, d](const QString &k) {
                                               // The key is sought just as the dialog left it,
                                               // without the padding a typed code gets.
                                               return busca(ctx, QString::fromLatin1(d.tabela),
                                                            QString::fromLatin1(d.indice), {k});
                                           },
                                       .limpa = Devolucao::Limpa::SeNaoAchou,
                                       .aoAchar =
                                           [caixa, descricao, d](const QString &k, const Row &r) {
                                               escreve(caixa, k);
                                               descricao->setText(r.text(QString::fromLatin1(d.campoNome)));
                                           },
                                       .focoAchou = proxima,
                                       .focoVazia = caixa,
                                       .focoNaoAchou = caixa,
                                       .focoFalhou = caixa});
                     });
}

} // namespace kelmo
