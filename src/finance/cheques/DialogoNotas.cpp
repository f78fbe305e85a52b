/*
 * Puts together the common parts of the note dialogs: captions and headings, the list, the totals
 * and the back button, placed in twips. The constructor settles just the key behaviour and the
 * size; a derived dialog calls the builders it needs. criaLista has to run before escolheNaLista,
 * which attaches its handlers to LstDados, null until then. A double click and Enter both end in
 * the one callback the derived dialog passes in.
 */
#include "finance/cheques/DialogoNotas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

DialogoNotas::DialogoNotas(AppContext &ctx, QWidget *parent, const QString &nome, int largura)
    : FormBase(ctx, parent, nome, QStringLiteral("Tela de Consulta"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setSizeTwips(largura, 5100);
}

QLabel *DialogoNotas::legenda(const QString &nome, const QString &texto, int left, int top, int width)
{
    auto *l = new QLabel(texto, this);
    l->setObjectName(nome);
    l->setFont(fonteFixa());
    l->setGeometry(tw(left), tw(top), tw(width), tw(255));
    return l;
}

QLabel *DialogoNotas::titulosAbertas()
{
    legenda(QStringLiteral("LblCodigo"), QStringLiteral("Código"), 120, 120, 800);
    legenda(QStringLiteral("LblVencimento"), QStringLiteral("Vencimento"), 1080, 120, 1300);
    legenda(QStringLiteral("LblValorAtual"), QStringLiteral("Valor "), 3000, 120, 1000);
    legenda(QStringLiteral("LblJuros"), QStringLiteral("Juros"), 4500, 120, 800);
    QLabel *total = legenda(QStringLiteral("Label1"), QStringLiteral("Valor Total"), 5600, 120, 1400);
    legenda(QStringLiteral("LblCodigoVenda"), QStringLiteral("Venda n.º"), 7000, 120, 1300);
    return total;
}

QLabel *DialogoNotas::total(const QString &nome, int left, int width)
{
    // Starts as a caption, so it keeps the fixed font and the one-line height.
    QLabel *l = legenda(nome, QStringLiteral("0,00"), left, 3480, width);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void DialogoNotas::criaLista(QAbstractItemView::SelectionMode modo, int largura)
{
    LstDados = new QListWidget(this);
    LstDados->setObjectName(QStringLiteral("LstDados"));
    LstDados->setFont(fonteFixa());
    LstDados->setSelectionMode(modo);
    place(LstDados, 120, 420, largura, 3000);
}

void DialogoNotas::criaVoltar(int left)
{
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    place(CmdVoltar, left, 4200, 855, 615);
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
}

void DialogoNotas::escolheNaLista(std::function<void()> escolhe)
{
    // Each handler holds its own copy of the callback; what it captures by pointer or reference
    // must live as long as these connections.
    connect(LstDados, &QListWidget::itemDoubleClicked, this, [escolhe] { escolhe(); });
    aoTeclar(LstDados, [escolhe](QKeyEvent *ev) {
        // The main Enter key (Key_Return) and the keypad's (Key_Enter) both choose.
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        escolhe();
        return true;
    });
}

} // namespace kelmo
