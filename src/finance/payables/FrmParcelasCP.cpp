#include "finance/payables/FrmParcelasCP.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelmo {

using namespace pagar;

FrmParcelasCP::FrmParcelasCP(AppContext &ctx, const PedidoParcelas &pedido, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmParcelasCP"), QStringLiteral("Parcelamento")), pedido_(pedido)
{
    const QList<LinhaParcela> propostas = montaParcelas(pedido);
    const int n = int(propostas.size());
    const int altura = 375;
    for (int i = 1; i <= MaximoParcelas; ++i) {
        auto *pic = new QWidget(this);
        pic->setObjectName(QStringLiteral("PicParcela%1").arg(i));
        place(pic, 120, 120 + (i - 1) * altura, 5400, altura);
        auto *lbl = new QLabel(QStringLiteral("%1ª Parcela........:").arg(i, 2), pic);
        lbl->setObjectName(QStringLiteral("LblParcela%1").arg(i));
        place(lbl, 0, 60, 1900, 255);
        auto *valor = new QLineEdit(pic);
        valor->setObjectName(QStringLiteral("TxtValor%1").arg(i));
        valor->setMaxLength(10);
        valor->setAlignment(Qt::AlignRight);
        place(valor, 1920, 0, 1400, 315);
        auto *em = new QLabel(QStringLiteral("e&m"), pic);
        em->setObjectName(QStringLiteral("LblEm%1").arg(i - 1));
        place(em, 3360, 60, 360, 255);
        auto *venc = new QLineEdit(pic);
        venc->setObjectName(QStringLiteral("TxtVencimento%1").arg(i));
        venc->setMaxLength(10);
        place(venc, 3780, 0, 1400, 315);
        corFoco(valor);
        corFoco(venc);
        PicParcela << pic;
        TxtValor << valor;
        TxtVencimento << venc;
        const bool visivel = i <= n;
        pic->setVisible(visivel);
        if (visivel) {
            valor->setText(propostas[i - 1].valor);
            venc->setText(propostas[i - 1].vencimento);
        }
        const int idx = i - 1;
        aoSair(valor, [this, idx] { saiValor(idx); });
        aoSair(venc, [this, idx] { saiVencimento(idx); });
    }
    CmdFinalizar = new QPushButton(QStringLiteral("Gravar"), this);
    CmdFinalizar->setObjectName(QStringLiteral("CmdFinalizar"));
    const int fundo = 120 + n * altura + 120;
    place(CmdFinalizar, 2100, fundo, 1400, 405);
    setSizeTwips(5640, fundo + 405 + 225);
    setCentreOffset(-210);
    setDica(this, QStringLiteral("Tela de parcelamento de Contas a Pagar"));
    setDica(CmdFinalizar, QStringLiteral("Gera o parcelamento."));
    connect(CmdFinalizar, &QPushButton::clicked, this, [this] { FinalizaParcelamento(); });
    if (!TxtValor.isEmpty())
        TxtValor.first()->setFocus();
}

QList<LinhaParcela> FrmParcelasCP::linhas() const
{
    QList<LinhaParcela> out;
    for (int i = 0; i < MaximoParcelas && PicParcela[i]->isVisibleTo(this); ++i)
        out << LinhaParcela{TxtValor[i]->text(), TxtVencimento[i]->text()};
    return out;
}

void FrmParcelasCP::saiValor(int i)
{
    QLineEdit *b = TxtValor[i];
    if (b->text().isEmpty())
        return;
    const auto v = Money::parse(b->text());
    if (!v || *v <= Money()) {
        msg(ctx(), 16,
            QStringLiteral("Atenção!!! Esta valor não é válido. Digite um valor diferente de vazio e maior que zero."),
            true);
        b->clear();
        b->setFocus();
        return;
    }
    b->setText(v->format(2, true));
}

void FrmParcelasCP::saiVencimento(int i)
{
    QLineEdit *b = TxtVencimento[i];
    if (b->text().isEmpty() || b->text() == QLatin1String("__/__/____"))
        return;
    const QDate d = lerData(b->text());
    if (!d.isValid()) {
        msg(ctx(), 16, QStringLiteral("Data inválida. Digite a data no formato 'dd/mm/aaaa'."), true);
        b->setFocus();
        return;
    }
    b->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void FrmParcelasCP::FinalizaParcelamento()
{
    const QList<LinhaParcela> l = linhas();
    if (auto r = finalizaParcelamento(l)) {
        msg(ctx(), 16, r->mensagem);
        QLineEdit *b = r->noValor ? TxtValor[r->linha - 1] : TxtVencimento[r->linha - 1];
        if (r->esvazia)
            b->clear();
        b->setFocus();
        return;
    }
    {
        BusyCursor ocupado(ctx());
        Retorno = geraParcelasPerguntando(ctx(), pedido_.cabecalho, parcelasDe(l)).feito()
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
            if (Retorno.isEmpty()) {
                ev->ignore();
                return;
            }
        }
    }
    FormBase::closeEvent(ev);
}

QString abreParcelas(AppContext &ctx, const PedidoParcelas &pedido)
{
    if (auto recusa = recusaPlano(pedido)) {
        msg(ctx, 64, *recusa);
        return QString();
    }
    FrmParcelasCP f(ctx, pedido);
    f.exec();
    return f.Retorno;
}

} // namespace kelmo
