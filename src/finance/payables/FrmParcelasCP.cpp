/*
 * Builds the installment dialog from the rows that montaParcelas proposes, lets the user correct
 * them, and hands the checked rows to geraParcelasPerguntando for storing. Edits live in the boxes
 * alone: linhas() reads them back when the plan is finished. Retorno carries the state between
 * finishing, closing and the caller: while it is empty the plan is undecided, and closing asks
 * what to do. abreParcelas runs the whole sequence, from the refusal check through the modal
 * dialog to the result.
 */
#include "finance/payables/FrmParcelasCP.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "finance/payables/CaixaDeValor.h"
#include "ui/patterns/FieldKit.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kelmo {

using namespace pagar;

FrmParcelasCP::FrmParcelasCP(AppContext &ctx, const PedidoParcelas &pedido, QWidget *chamador)
    : FormBase(ctx, nullptr, QStringLiteral("FrmParcelasCP"), QStringLiteral("Parcelamento de Contas a Pagar")), pedido_(pedido)
{
    const QList<LinhaParcela> propostas = montaParcelas(pedido);
    const int n = int(propostas.size());
    const int altura = 375;
    // Every row up to MaximoParcelas is created, and those past the n proposals are hidden. The
    // three lists therefore share one index, where entry i - 1 belongs to the row numbered i, and
    // the visible rows form an unbroken run from the top.
    for (int i = 1; i <= MaximoParcelas; ++i) {
        auto *pic = new QWidget(this);
        pic->setObjectName(QStringLiteral("PicParcela%1").arg(i));
        place(pic, 120, 120 + (i - 1) * altura, 5400, altura);
        auto *lbl = new QLabel(QStringLiteral("%1ª Parcela........:").arg(i, 2), pic);
        lbl->setObjectName(QStringLiteral("LblParcela%1").arg(i));
        place(lbl, 0, 60, 1900, 255);
        auto *valor = new QLineEdit(pic);
        valor->setObjectName(QStringLiteral("TxtValor%1").arg(i));
        limitaDigitacao(valor, 10);
        valor->setAlignment(Qt::AlignRight);
        place(valor, 1920, 0, 1400, 315);
        auto *em = new QLabel(QStringLiteral("e&m"), pic);
        em->setObjectName(QStringLiteral("LblEm%1").arg(i - 1));
        place(em, 3360, 60, 360, 255);
        auto *venc = new DateBox(ctx, pic);
        venc->setObjectName(QStringLiteral("TxtVencimento%1").arg(i));
        venc->setValidador([](QString &t) { return vencimentoAoSair(t); });
        venc->setCtrlEnter([] {});
        place(venc, 3780, 0, 1400, 315);
        pic->setFocusProxy(valor);
        corFoco(valor);
        corFoco(venc);
        PicParcela << pic;
        TxtValor << valor;
        TxtVencimento << venc;
        const bool visivel = i <= n;
        pic->setVisible(visivel);
        if (visivel) {
            escreve(valor, propostas[i - 1].valor);
            venc->setTexto(propostas[i - 1].vencimento);
        }
        const int idx = i - 1;
        aoTeclar(valor, [this, valor, idx](QKeyEvent *ev) {
            if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
                if (valorSegueComEnter(valor->text()))
                    TxtVencimento[idx]->setFocus();
                return true;
            }
            return trataTeclaDeValor(valor, ev->text());
        });
        apagaSeNaoValor(valor);
        aoSair(valor, [this, idx] { saiValor(idx); });
        // Enter: today into an empty box (the date box does it), then the next row's
        // value or the finish.
        venc->setProximo([this, idx, n] {
            // The last visible row is n - 1, so with three installments index 2 goes to the finish
            // button rather than to a hidden box.
            if (idx + 1 < n)
                TxtValor[idx + 1]->setFocus();
            else
                CmdFinalizar->setFocus();
        });
    }
    CmdFinalizar = new QPushButton(QStringLiteral("Gravar"), this);
    CmdFinalizar->setObjectName(QStringLiteral("CmdFinalizar"));
    // Rows start at 120 and take 375 each, so the button follows the last visible one: three rows
    // give 120 + 1125 + 120 = 1365, and a form height of 1365 + 405 + 225 = 1995.
    const int fundo = 120 + n * altura + 120;
    place(CmdFinalizar, 2100, fundo, 1400, 405);
    setSizeTwips(5640, fundo + 405 + 225);
    setCentreOffset(-210);
    usaMensagemDe(chamador);
    setDica(this, QStringLiteral("Tela de parcelamento de Contas a Pagar"));
    setDica(CmdFinalizar, QStringLiteral("Gera o parcelamento."));
    // A click that reaches the signal came from the keyboard (Space, Enter): the
    // mouse's release is taken in eventFilter and finishes.
    connect(CmdFinalizar, &QPushButton::clicked, this,
            [this] { mensagem()->setText(QStringLiteral("Clique o mouse ou pressione <Esc>")); });
    if (!TxtValor.isEmpty())
        TxtValor.first()->setFocus();
}

QList<LinhaParcela> FrmParcelasCP::linhas() const
{
    QList<LinhaParcela> out;
    // isVisibleTo(this) asks whether the row itself was hidden, so the answer is also right while
    // the dialog is not on screen. The loop stops at the first hidden row.
    for (int i = 0; i < MaximoParcelas && PicParcela[i]->isVisibleTo(this); ++i)
        out << LinhaParcela{TxtValor[i]->text(), TxtVencimento[i]->texto()};
    return out;
}

void FrmParcelasCP::saiValor(int i)
{
    QLineEdit *b = TxtValor[i];
    const auto f = valorAoSair(b->text());
    // No result means the amount was refused: the box is emptied and takes the focus back.
    if (!f) {
        msg(ctx(), 16, QString::fromUtf8(TextoValorInvalido), true);
        escreve(b, QString());
        b->setFocus();
        return;
    }
    if (*f != b->text())
        escreve(b, *f);
}

bool FrmParcelasCP::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == CmdFinalizar && ev->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(ev);
        if (me->button() == Qt::LeftButton && CmdFinalizar->rect().contains(me->position().toPoint())) {
            // The release is consumed here, so the button never handles it: its pressed look must
            // be cleared by hand, and clicked, with its hint, does not fire.
            CmdFinalizar->setDown(false);
            FinalizaParcelamento();
            return true;
        }
    }
    return FormBase::eventFilter(obj, ev);
}

void FrmParcelasCP::FinalizaParcelamento()
{
    const QList<LinhaParcela> l = linhas();
    // A refusal names its row counting from 1, hence the - 1 below. Returning early leaves Retorno
    // empty, so the dialog stays open and a later close asks again.
    if (auto r = finalizaParcelamento(l)) {
        msg(ctx(), 16, r->mensagem);
        QLineEdit *b = r->noValor ? TxtValor[r->linha - 1] : TxtVencimento[r->linha - 1];
        if (r->esvazia)
            escreve(b, QString());
        b->setFocus();
        return;
    }
    {
        BusyCursor ocupado(ctx());
        // Retorno must be set before close(), because closeEvent takes an empty one as undecided
        // and would ask the question. The inner block ends the busy cursor first.
        Retorno = geraParcelasPerguntando(ctx(), pedido_.cabecalho, parcelasDe(l), {}, dono).feito()
            ? QStringLiteral("Finalizado")
            : QStringLiteral("Cancelado");
    }
    close();
}

void FrmParcelasCP::closeEvent(QCloseEvent *ev)
{
    if (Retorno.isEmpty()) {
        if (!perguntaPendente(QStringLiteral("Atenção!!! Deseja gerar o parcelamento?"))) {
            Retorno = QStringLiteral("Cancelado");
        } else {
            FinalizaParcelamento();
            // Still empty means a row was refused, so the close is cancelled and the user can
            // correct it. A failed storing sets "Cancelado" and lets the dialog close.
            if (Retorno.isEmpty()) {
                ev->ignore();
                return;
            }
        }
    }
    FormBase::closeEvent(ev);
}

QString abreParcelas(AppContext &ctx, const PedidoParcelas &pedido, QWidget *chamador, QObject *dono)
{
    if (auto recusa = recusaPlano(pedido)) {
        msg(ctx, 64, *recusa);
        return QString();
    }
    FrmParcelasCP f(ctx, pedido, chamador);
    // Must be set before exec(), since the storing that runs inside it passes dono on.
    f.dono = dono;
    f.exec();
    return f.Retorno;
}

} // namespace kelmo
