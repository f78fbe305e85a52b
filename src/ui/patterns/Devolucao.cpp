/*
 * Opens a form modally and brings its result back, either through a variable of the shared state
 * or through a property of the dialog. Both functions depend on showModal returning only after the
 * form has closed, because they read the result straight afterwards.
 */
#include "ui/patterns/Devolucao.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include <QDialog>
#include <QWidget>

namespace kelmo {

Devolvido devolve(AppContext &ctx, const Devolucao &d)
{
    // A reference into the shared state, so what the form writes is seen here; `variavel` must be
    // set, as its null default cannot be dereferenced.
    QString &variavel = ctx.st.*d.variavel;
    variavel = d.inicial;
    ctx.nav().showModal(d.formulario);
    if (d.apara)
        variavel = variavel.trimmed();
    Devolvido r;
    // Copied now, because the variable may be cleared below.
    r.chave = variavel;
    if (!r.chave.isEmpty()) {
        if (!d.busca) {
            r.volta = Devolvido::Volta::Achou;
        } else {
            auto achado = d.busca(r.chave);
            if (!achado.ok()) {
                r.volta = Devolvido::Volta::Falhou;
                mostraErro(ctx, achado.status);
            } else if (achado.value) {
                r.volta = Devolvido::Volta::Achou;
                r.registro = *achado.value;
            } else {
                r.volta = Devolvido::Volta::NaoAchou;
            }
        }
    }
    // SeNaoAchou also clears after an empty return or a failed read. This precedes `aoAchar`,
    // which should therefore use the key it is passed.
    if (d.limpa == Devolucao::Limpa::Sempre || (d.limpa == Devolucao::Limpa::SeNaoAchou && !r.achou()))
        variavel.clear();
    QWidget *foco = nullptr;
    switch (r.volta) {
    case Devolvido::Volta::Vazia: foco = d.focoVazia; break;
    case Devolvido::Volta::Achou:
        if (d.aoAchar)
            d.aoAchar(r.chave, r.registro);
        foco = d.focoAchou;
        break;
    case Devolvido::Volta::NaoAchou: foco = d.focoNaoAchou; break;
    case Devolvido::Volta::Falhou: foco = d.focoFalhou; break;
    }
    if (foco)
        foco->setFocus();
    return r;
}

QString editaTexto(AppContext &ctx, const QString &texto, const QString &titulo)
{
    // Starts as the original text, which is returned if the form is no QDialog.
    QString devolvido = texto;
    ctx.nav().showModal(QStringLiteral("FrmObservacoes"), [&](QWidget *w) {
        w->setProperty("Observacoes", texto);
        w->setWindowTitle(titulo);
        if (auto *d = qobject_cast<QDialog *>(w))
            QObject::connect(d, &QDialog::finished, d, [&devolvido, d] {
                devolvido = d->property("Observacoes").toString();
            });
    });
    return devolvido;
}

} // namespace kelmo
