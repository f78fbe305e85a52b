/*
 * Keeps a working list of notes and three running totals that change with it. InsereNota looks a
 * note up, appends its text line and adds that line's amounts; RetiraNota finds the line by its
 * code and subtracts the same amounts, and retira puts a confirmation in front of it for the user.
 * The list text is the sole record of which notes are chosen, so lines and totals have to change
 * together. The constructor probes the table and starts from zero, and done decides whether the
 * content survives a closing.
 */
#include "finance/cheques/PesquisaNotaSelecionada.h"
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

PesquisaNotaSelecionada::PesquisaNotaSelecionada(AppContext &ctx, QWidget *parent)
    : DialogoNotas(ctx, parent, QStringLiteral("PesquisaNotaSelecionada"), 8400)
{
    titulosAbertas();
    criaLista(QAbstractItemView::SingleSelection, 8160);
    legenda(QStringLiteral("Label2"), QStringLiteral("Totais:"), 1080, 3480, 1300);
    LblTotalValor = total(QStringLiteral("LblTotalValor"), 2400, 1600);
    LblTotalJuros = total(QStringLiteral("LblTotalJuros"), 4100, 1300);
    LblTotalGeral = total(QStringLiteral("LblTotalGeral"), 5500, 1600);
    setMensagemGeometry(0, 3840, 8400, 255);
    CmdRetirarNota = new QToolButton(this);
    CmdRetirarNota->setObjectName(QStringLiteral("CmdRetirarNota"));
    CmdRetirarNota->setText(QStringLiteral("Retirar nota"));
    place(CmdRetirarNota, 2400, 4200, 1500, 615);
    criaVoltar(4500);
    setDica(this, QStringLiteral("Tela de consulta de notas selecionadas para baixa."));
    setDica(LstDados, QStringLiteral("Listagem das notas selecionadas para baixa."));
    connect(CmdRetirarNota, &QToolButton::clicked, this, [this] { retira(); });
    aoTeclar(LstDados, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Delete)
            return false;
        retira();
        return true;
    });

    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    // The outcome is kept for carregou(), since a constructor cannot return it. The list and
    // totals are zeroed even after a failure, so the object is in a defined state until the
    // postponed reject runs.
    carregou_ = abreNota();
    zera();
    Descarrega = false;
    if (!carregou_)
        adia(this, &QDialog::reject);
}

// Table Nota opened; a failure asks whether to try again, as often as the answer is Yes.
bool PesquisaNotaSelecionada::abreNota()
{
    for (;;) {
        // This read is a probe: its status decides the outcome and the row itself is dropped.
        auto r = ctx().database().table(QStringLiteral("Nota")).first(QStringLiteral("Nota1"));
        if (r.ok())
            return true;
        const QString cr(u'\r');
        const QString texto = QStringLiteral("Atenção!!!") + cr + cr + QStringLiteral("Ocorreu um erro na abertura "
                                                                                      "desta tela:")
            + cr + u'\'' + motivoFalha(r.status) + QStringLiteral("'.") + cr + cr + QStringLiteral("Deseja tentar novamente?");
        if (msg(ctx(), 52, texto) != Resp::Yes)
            return false;
    }
}

void PesquisaNotaSelecionada::zera()
{
    LstDados->clear();
    TotalValor = TotalJuros = TotalGeral = Money();
    mostraTotais();
}

// The three totals written under the list. The note-settlement screen that would
// receive them is not part of this program, so they go nowhere else.
void PesquisaNotaSelecionada::mostraTotais()
{
    escreveValor(LblTotalValor, notas::valor(TotalValor));
    escreveValor(LblTotalJuros, notas::valor(TotalJuros));
    escreveValor(LblTotalGeral, notas::valor(TotalGeral));
}

// The first six characters of a line are compared as text, so the code must come in its full form:
// "000012" matches a line starting with it, "12" does not.
bool PesquisaNotaSelecionada::NotaEstaInserida(const QString &Nota) const
{
    for (int i = 0; i < LstDados->count(); ++i)
        if (LstDados->item(i)->text().left(6) == Nota)
            return true;
    return false;
}

void PesquisaNotaSelecionada::InsereNota(const QString &Nota)
{
    // A note already listed is left alone, so its amounts are not counted twice.
    if (NotaEstaInserida(Nota))
        return;
    auto r = notas::buscaNota(ctx(), Nota);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // The lookup worked but found no such note: list and totals stay as they are, without a
    // message.
    if (!r.value)
        return;
    const QString linha = notas::linhaAberta(*r.value);
    LstDados->addItem(linha);
    // Totais is filled by position, so this depends on the order of its members; the empty last
    // one is a sum this dialog does not show.
    notas::Totais t{TotalValor, TotalJuros, TotalGeral, {}};
    t.somaAberta(linha);
    TotalValor = t.valor;
    TotalJuros = t.juros;
    TotalGeral = t.geral;
    mostraTotais();
}

void PesquisaNotaSelecionada::RetiraNota(const QString &Nota)
{
    for (int i = 0; i < LstDados->count(); ++i) {
        // The text is copied first because the item is deleted below, while the subtraction still
        // needs the line.
        const QString linha = LstDados->item(i)->text();
        if (linha.left(6) != Nota)
            continue;
        // takeItem hands ownership to the caller, so the item has to be deleted here.
        delete LstDados->takeItem(i);
        notas::Totais t{TotalValor, TotalJuros, TotalGeral, {}};
        // The factor -1 takes off what InsereNota added: with 100,00 and 50,00 listed, removing
        // the second brings the total from 150,00 back to 100,00.
        t.somaAberta(linha, -1);
        TotalValor = t.valor;
        TotalJuros = t.juros;
        TotalGeral = t.geral;
        mostraTotais();
        return;
    }
}

void PesquisaNotaSelecionada::retira()
{
    QListWidgetItem *it = LstDados->currentItem();
    // A list can have a current item that is not selected, so both are checked before anything is
    // removed.
    if (!it || !it->isSelected()) {
        msg(ctx(), 64, QStringLiteral("Por favor, selecine uma nota na listagem acima."), true);
        return LstDados->setFocus();
    }
    const QString codigo = it->text().left(6);
    if (msg(ctx(), 36, QStringLiteral("Deseja retirar a nota nº ") + codigo + QStringLiteral(" da baixa de notas?"))
        == Resp::Yes)
        RetiraNota(codigo);
    LstDados->setFocus();
}

// Closing keeps the lines while any are listed, unless Descarrega says otherwise.
void PesquisaNotaSelecionada::done(int r)
{
    // Decided before zera, which empties the list and would make the count 0 every time. With
    // three lines and Descarrega false they stay; with Descarrega true they go, and the flag is
    // reset so that it serves one closing.
    descarregou_ = LstDados->count() == 0 || Descarrega;
    if (descarregou_) {
        zera();
        Descarrega = false;
    }
    DialogoNotas::done(r);
}

KELMO_FORM(PesquisaNotaSelecionada);

} // namespace kelmo
