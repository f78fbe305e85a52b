/*
 * Lists one customer's notes and hands back the code of the one picked. The constructor lays out
 * the widgets, reads the notes, turns each into a text line and sums those lines into the total
 * labels. The customer comes in through ctx.st.CodCliente, which has to be set before
 * construction; escolhe sends the answer out through ctx.st.NotaSelecionada.
 */
#include "finance/cheques/PesquisaNotaM.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/cheques/NotaRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/ValorInteiro.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

PesquisaNotaM::PesquisaNotaM(AppContext &ctx, QWidget *parent)
    : DialogoNotas(ctx, parent, QStringLiteral("PesquisaNotaM"), 11100)
{
    const struct {
        const char *texto;
        int left;
    } titulos[] = {{"Código", 120},      {"Venda", 960},   {"Processo", 1800},   {"Vencimento", 3120},
                   {"Valor ", 4800},     {"Bx", 10680},    {"Juros", 6600},      {"Valor Pago", 7800},
                   {"Valor Atual", 9360}};
    // The index names the labels Lbl0 to Lbl8, so the array order fixes the object names, not the
    // screen order: "Bx" is sixth but stands rightmost at 10680.
    for (int i = 0; i < int(std::size(titulos)); ++i)
        legenda(QStringLiteral("Lbl%1").arg(i), QString::fromUtf8(titulos[i].texto), titulos[i].left, 120, 1300);
    criaLista(QAbstractItemView::SingleSelection, 10860);
    legenda(QStringLiteral("Label2"), QStringLiteral("Totais:"), 3120, 3480, 1300);
    LblNotas = legenda(QStringLiteral("LblNotas"), QString(), 120, 3480, 2400);
    LblTotalValor = total(QStringLiteral("LblTotalValor"), 4400, 1500);
    LblTotalJuros = total(QStringLiteral("LblTotalJuros"), 6000, 1200);
    LblTotalPago = total(QStringLiteral("LblTotalPago"), 7300, 1500);
    LblTotalAtual = total(QStringLiteral("LblTotalAtual"), 8900, 1500);
    setMensagemGeometry(0, 3840, 11100, 255);
    criaVoltar(5122);
    setDica(this, QStringLiteral("Tela de consulta de notas em aberto."));
    setDica(LstDados, QStringLiteral("Listagem das notas em aberto do cliente."));
    escolheNaLista([this] { escolhe(); });

    // Every note of the customer; a read that fails is said and the dialog closes
    // rather than show an empty list.
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    auto r = notas::notasDoCliente(ctx, ctx.st.CodCliente);
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        // The constructor is still running and the dialog is not open yet, so the closing is put
        // off.
        adia(this, &QDialog::reject);
        return;
    }
    notas::Totais t;
    for (const Row &nota : std::as_const(r.value)) {
        const QString linha = notas::linhaTodas(nota);
        LstDados->addItem(linha);
        // The sums are taken from the line's text, so linhaTodas and somaTodas have to agree on
        // its columns.
        t.somaTodas(linha);
    }
    LstDados->setCurrentRow(-1);
    LblNotas->setText(notas::textoNotas(LstDados->count()));
    escreveValor(LblTotalValor, notas::valor(t.valor));
    escreveValor(LblTotalJuros, notas::valor(t.juros));
    escreveValor(LblTotalPago, notas::valor(t.pago));
    escreveValor(LblTotalAtual, notas::valor(t.geral));
}

void PesquisaNotaM::escolhe()
{
    const QList<QListWidgetItem *> sel = LstDados->selectedItems();
    // The line has to begin with the six-character code. With nothing selected an empty code goes
    // back and the dialog is still accepted.
    ctx().st.NotaSelecionada = sel.isEmpty() ? QString() : sel.first()->text().left(6);
    accept();
}

KELMO_FORM(PesquisaNotaM);

} // namespace kelmo
