#include "finance/cheques/PesquisaNotaSelecionada.h"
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

PesquisaNotaSelecionada::PesquisaNotaSelecionada(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaNotaSelecionada"), QStringLiteral("Tela de Consulta"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setSizeTwips(8400, 5100);
    legenda(this, QStringLiteral("LblCodigo"), QStringLiteral("Código"), 120, 120, 800);
    legenda(this, QStringLiteral("LblVencimento"), QStringLiteral("Vencimento"), 1080, 120, 1300);
    legenda(this, QStringLiteral("LblValorAtual"), QStringLiteral("Valor "), 3000, 120, 1000);
    legenda(this, QStringLiteral("LblJuros"), QStringLiteral("Juros"), 4500, 120, 800);
    legenda(this, QStringLiteral("Label1"), QStringLiteral("Valor Total"), 5600, 120, 1400);
    legenda(this, QStringLiteral("LblCodigoVenda"), QStringLiteral("Venda n.º"), 7000, 120, 1300);
    LstDados = new QListWidget(this);
    LstDados->setObjectName(QStringLiteral("LstDados"));
    LstDados->setFont(fonteFixa());
    LstDados->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstDados, 120, 420, 8160, 3000);
    legenda(this, QStringLiteral("Label2"), QStringLiteral("Totais:"), 1080, 3480, 1300);
    LblTotalValor = legenda(this, QStringLiteral("LblTotalValor"), QStringLiteral("0,00"), 2400, 3480, 1600);
    LblTotalJuros = legenda(this, QStringLiteral("LblTotalJuros"), QStringLiteral("0,00"), 4100, 3480, 1300);
    LblTotalGeral = legenda(this, QStringLiteral("LblTotalGeral"), QStringLiteral("0,00"), 5500, 3480, 1600);
    for (QLabel *l : {LblTotalValor, LblTotalJuros, LblTotalGeral})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMensagemGeometry(0, 3840, 8400, 255);
    CmdRetirarNota = new QToolButton(this);
    CmdRetirarNota->setObjectName(QStringLiteral("CmdRetirarNota"));
    CmdRetirarNota->setText(QStringLiteral("Retirar nota"));
    place(CmdRetirarNota, 2400, 4200, 1500, 615);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    place(CmdVoltar, 4500, 4200, 855, 615);
    setDica(this, QStringLiteral("Tela de consulta de notas selecionadas para baixa."));
    setDica(LstDados, QStringLiteral("Listagem das notas selecionadas para baixa."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));
    connect(CmdRetirarNota, &QToolButton::clicked, this, [this] { retira(); });
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
    aoTeclar(LstDados, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Delete)
            return false;
        retira();
        return true;
    });

    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    carregou_ = abreNota();
    zera();
    Descarrega = false;
    if (!carregou_)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Table Nota opened; a failure asks whether to try again, as often as the answer is Yes.
bool PesquisaNotaSelecionada::abreNota()
{
    for (;;) {
        auto r = ctx().database().table(QStringLiteral("Nota")).first(QStringLiteral("Nota1"));
        if (r.ok())
            return true;
        const QString cr(u'\r');
        const QString texto = QStringLiteral("Atenção!!!") + cr + cr + QStringLiteral("Ocorreu um erro na abertura "
                                                                                      "desta tela:")
            + cr + u'\'' + r.status.text() + QStringLiteral("'.") + cr + cr + QStringLiteral("Deseja tentar novamente?");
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
    LblTotalValor->setText(notas::valor(TotalValor));
    LblTotalJuros->setText(notas::valor(TotalJuros));
    LblTotalGeral->setText(notas::valor(TotalGeral));
}

bool PesquisaNotaSelecionada::NotaEstaInserida(const QString &Nota) const
{
    for (int i = 0; i < LstDados->count(); ++i)
        if (LstDados->item(i)->text().left(6) == Nota)
            return true;
    return false;
}

void PesquisaNotaSelecionada::InsereNota(const QString &Nota)
{
    if (NotaEstaInserida(Nota))
        return;
    auto r = notas::buscaNota(ctx(), Nota);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    const QString linha = notas::linhaAberta(*r.value);
    LstDados->addItem(linha);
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
        const QString linha = LstDados->item(i)->text();
        if (linha.left(6) != Nota)
            continue;
        delete LstDados->takeItem(i);
        notas::Totais t{TotalValor, TotalJuros, TotalGeral, {}};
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
    descarregou_ = LstDados->count() == 0 || Descarrega;
    if (descarregou_) {
        zera();
        Descarrega = false;
    }
    FormBase::done(r);
}

KELMO_FORM(PesquisaNotaSelecionada);

} // namespace kelmo
