/*
 * Shows a customer's open notes with their totals and lets several be selected. The first show
 * calls Carrega, which reads the notes, drops those already selected if asked, and fills the list
 * and sums; later shows reuse that list until done marks it unloaded. Choosing leaves a marker in
 * the shared state and accepts the dialog.
 */
#include "finance/cheques/PesquisaNota.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/cheques/NotaRegras.h"
#include "finance/cheques/PesquisaNotaSelecionada.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/ValorInteiro.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

PesquisaNota::PesquisaNota(AppContext &ctx, QWidget *parent)
    : DialogoNotas(ctx, parent, QStringLiteral("PesquisaNota"), 8400)
{
    QLabel *label1 = titulosAbertas();
    criaLista(QAbstractItemView::ExtendedSelection, 8160);
    legenda(QStringLiteral("Label2"), QStringLiteral("Totais:"), 1080, 3480, 1300);
    LblTotalValor = total(QStringLiteral("LblTotalValor"), 2400, 1600);
    LblTotalJuros = total(QStringLiteral("LblTotalJuros"), 4100, 1300);
    LblTotalGeral = total(QStringLiteral("LblTotalGeral"), 5500, 1600);
    setMensagemGeometry(0, 3840, 8400, 255);
    criaVoltar(3772);
    setDica(this, QStringLiteral("Tela de consulta de notas em aberto."));
    setDica(label1, QStringLiteral("Listagem das notas em aberto do cliente."));
    escolheNaLista([this] { escolhe(); });
}

// The load comes before the base handler, so the list is filled by the time that handler runs.
void PesquisaNota::showEvent(QShowEvent *ev)
{
    if (!carregado_)
        Carrega();
    DialogoNotas::showEvent(ev);
}

// The open notes of the customer, less those already selected when asked; a read
// that fails is said and the dialog closes rather than show an empty list.
void PesquisaNota::Carrega()
{
    carregado_ = true;
    LstDados->clear();
    auto r = notas::notasAbertas(ctx(), ctx().st.CodCliente);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        // Clearing the flag makes the next show try the read again. VerificaSelecao is still set
        // at this point, so that retry filters too.
        carregado_ = false;
        // The reject is passed to adia because this code can be running inside showEvent, while
        // the dialog is still opening.
        adia(this, &QDialog::reject);
        return;
    }
    notas::Totais t;
    for (const Row &nota : std::as_const(r.value)) {
        const QString linha = notas::linhaAberta(nota);
        if (VerificaSelecao) {
            if (!Selecao)
                Selecao = new PesquisaNotaSelecionada(ctx(), parentWidget());
            // The first six characters are the note's code. Skipping here passes over the sum as
            // well, so the totals cover just the notes listed.
            if (Selecao->NotaEstaInserida(linha.left(6)))
                continue;
        }
        LstDados->addItem(linha);
        t.somaAberta(linha);
    }
    escreveValor(LblTotalValor, notas::valor(t.valor));
    escreveValor(LblTotalJuros, notas::valor(t.juros));
    escreveValor(LblTotalGeral, notas::valor(t.geral));
    // Accepting at once thus takes the first note; an empty list leaves nothing selected.
    if (LstDados->count() > 0) {
        LstDados->setCurrentRow(0);
        LstDados->item(0)->setSelected(true);
    }
    // The request holds for one load, so a caller sets it again before the next.
    VerificaSelecao = false;
    // The note-settlement screen keeps the dialog loaded; without it closing unloads.
    Descarrega = !ctx().nav().isVisible(QStringLiteral("FrmBaixaNota"));
}

void PesquisaNota::escolhe()
{
    // This is a yes-or-no marker, not a code: the selected rows themselves stay in LstDados.
    ctx().st.NotaSelecionada = LstDados->selectedItems().isEmpty() ? QString() : QStringLiteral("Selecionou");
    accept();
}

// QDialog sends both accept and reject through done, so either way of closing can unload the list.
void PesquisaNota::done(int r)
{
    if (Descarrega)
        carregado_ = false; // the next showing reads the database anew
    DialogoNotas::done(r);
}

KELMO_FORM(PesquisaNota);

} // namespace kelmo
