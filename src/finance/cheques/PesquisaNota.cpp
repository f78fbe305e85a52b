#include "finance/cheques/PesquisaNota.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/cheques/NotaRegras.h"
#include "finance/cheques/PesquisaNotaSelecionada.h"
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

PesquisaNota::PesquisaNota(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaNota"), QStringLiteral("Tela de Consulta"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setSizeTwips(8400, 5100);
    legenda(this, QStringLiteral("LblCodigo"), QStringLiteral("Código"), 120, 120, 800);
    legenda(this, QStringLiteral("LblVencimento"), QStringLiteral("Vencimento"), 1080, 120, 1300);
    legenda(this, QStringLiteral("LblValorAtual"), QStringLiteral("Valor "), 3000, 120, 1000);
    legenda(this, QStringLiteral("LblJuros"), QStringLiteral("Juros"), 4500, 120, 800);
    auto *label1 = legenda(this, QStringLiteral("Label1"), QStringLiteral("Valor Total"), 5600, 120, 1400);
    legenda(this, QStringLiteral("LblCodigoVenda"), QStringLiteral("Venda n.º"), 7000, 120, 1300);
    LstDados = new QListWidget(this);
    LstDados->setObjectName(QStringLiteral("LstDados"));
    LstDados->setFont(fonteFixa());
    LstDados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    place(LstDados, 120, 420, 8160, 3000);
    legenda(this, QStringLiteral("Label2"), QStringLiteral("Totais:"), 1080, 3480, 1300);
    LblTotalValor = legenda(this, QStringLiteral("LblTotalValor"), QStringLiteral("0,00"), 2400, 3480, 1600);
    LblTotalJuros = legenda(this, QStringLiteral("LblTotalJuros"), QStringLiteral("0,00"), 4100, 3480, 1300);
    LblTotalGeral = legenda(this, QStringLiteral("LblTotalGeral"), QStringLiteral("0,00"), 5500, 3480, 1600);
    for (QLabel *l : {LblTotalValor, LblTotalJuros, LblTotalGeral})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMensagemGeometry(0, 3840, 8400, 255);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    place(CmdVoltar, 3772, 4200, 855, 615);
    setDica(this, QStringLiteral("Tela de consulta de notas em aberto."));
    setDica(label1, QStringLiteral("Listagem das notas em aberto do cliente."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
    connect(LstDados, &QListWidget::itemDoubleClicked, this, [this] { escolhe(); });
    aoTeclar(LstDados, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        escolhe();
        return true;
    });
}

void PesquisaNota::showEvent(QShowEvent *ev)
{
    if (!carregado_)
        Carrega();
    FormBase::showEvent(ev);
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
        carregado_ = false;
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    notas::Totais t;
    for (const Row &nota : std::as_const(r.value)) {
        const QString linha = notas::linhaAberta(nota);
        if (VerificaSelecao) {
            if (!Selecao)
                Selecao = new PesquisaNotaSelecionada(ctx(), parentWidget());
            if (Selecao->NotaEstaInserida(linha.left(6)))
                continue;
        }
        LstDados->addItem(linha);
        t.somaAberta(linha);
    }
    LblTotalValor->setText(notas::valor(t.valor));
    LblTotalJuros->setText(notas::valor(t.juros));
    LblTotalGeral->setText(notas::valor(t.geral));
    if (LstDados->count() > 0) {
        LstDados->setCurrentRow(0);
        LstDados->item(0)->setSelected(true);
    }
    VerificaSelecao = false;
    // The note-settlement screen keeps the dialog loaded; without it closing unloads.
    Descarrega = !ctx().nav().isVisible(QStringLiteral("FrmBaixaNota"));
}

void PesquisaNota::escolhe()
{
    ctx().st.NotaSelecionada = LstDados->selectedItems().isEmpty() ? QString() : QStringLiteral("Selecionou");
    accept();
}

void PesquisaNota::done(int r)
{
    if (Descarrega)
        carregado_ = false; // the next showing reads the database anew
    FormBase::done(r);
}

KELMO_FORM(PesquisaNota);

} // namespace kelmo
