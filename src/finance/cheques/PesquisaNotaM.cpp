#include "finance/cheques/PesquisaNotaM.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/cheques/NotaRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

namespace {

QLabel *legenda(QWidget *pai, const QString &nome, const QString &texto, int left, int top, int width)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setFont(fonteFixa());
    l->setGeometry(FormBase::tw(left), FormBase::tw(top), FormBase::tw(width), FormBase::tw(255));
    return l;
}

} // namespace

PesquisaNotaM::PesquisaNotaM(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaNotaM"), QStringLiteral("Tela de Consulta"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setSizeTwips(11100, 5100);
    const struct {
        const char *texto;
        int left;
    } titulos[] = {{"Código", 120},      {"Venda", 960},   {"Processo", 1800},   {"Vencimento", 3120},
                   {"Valor ", 4800},     {"Bx", 10680},    {"Juros", 6600},      {"Valor Pago", 7800},
                   {"Valor Atual", 9360}};
    for (int i = 0; i < int(std::size(titulos)); ++i)
        legenda(this, QStringLiteral("Lbl%1").arg(i), QString::fromUtf8(titulos[i].texto), titulos[i].left, 120, 1300);
    LstDados = new QListWidget(this);
    LstDados->setObjectName(QStringLiteral("LstDados"));
    LstDados->setFont(fonteFixa());
    LstDados->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstDados, 120, 420, 10860, 3000);
    legenda(this, QStringLiteral("Label2"), QStringLiteral("Totais:"), 3120, 3480, 1300);
    LblNotas = legenda(this, QStringLiteral("LblNotas"), QString(), 120, 3480, 2400);
    LblTotalValor = legenda(this, QStringLiteral("LblTotalValor"), QStringLiteral("0,00"), 4400, 3480, 1500);
    LblTotalJuros = legenda(this, QStringLiteral("LblTotalJuros"), QStringLiteral("0,00"), 6000, 3480, 1200);
    LblTotalPago = legenda(this, QStringLiteral("LblTotalPago"), QStringLiteral("0,00"), 7300, 3480, 1500);
    LblTotalAtual = legenda(this, QStringLiteral("LblTotalAtual"), QStringLiteral("0,00"), 8900, 3480, 1500);
    for (QLabel *l : {LblTotalValor, LblTotalJuros, LblTotalPago, LblTotalAtual})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMensagemGeometry(0, 3840, 11100, 255);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    place(CmdVoltar, 5122, 4200, 855, 615);
    setDica(this, QStringLiteral("Tela de consulta de notas em aberto."));
    setDica(LstDados, QStringLiteral("Listagem das notas em aberto do cliente."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
    connect(LstDados, &QListWidget::itemDoubleClicked, this, [this] { escolhe(); });
    aoTeclar(LstDados, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        escolhe();
        return true;
    });

    // Every note of the customer; a read that fails is said and the dialog closes
    // rather than show an empty list.
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    auto r = notas::notasDoCliente(ctx, ctx.st.CodCliente);
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    notas::Totais t;
    for (const Row &nota : std::as_const(r.value)) {
        const QString linha = notas::linhaTodas(nota);
        LstDados->addItem(linha);
        t.somaTodas(linha);
    }
    LstDados->setCurrentRow(-1);
    LblNotas->setText(notas::textoNotas(LstDados->count()));
    LblTotalValor->setText(notas::valor(t.valor));
    LblTotalJuros->setText(notas::valor(t.juros));
    LblTotalPago->setText(notas::valor(t.pago));
    LblTotalAtual->setText(notas::valor(t.geral));
}

void PesquisaNotaM::escolhe()
{
    const QList<QListWidgetItem *> sel = LstDados->selectedItems();
    ctx().st.NotaSelecionada = sel.isEmpty() ? QString() : sel.first()->text().left(6);
    accept();
}

KELMO_FORM(PesquisaNotaM);

} // namespace kelmo
