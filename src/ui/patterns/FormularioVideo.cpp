#include "ui/patterns/FormularioVideo.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "ui/patterns/AvisoNaoLida.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

void SaidaLista::linha(const QString &texto)
{
    lista_->addItem(texto);
}

FormularioVideo::FormularioVideo(AppContext &ctx, QWidget *parent, const QString &nome, Fechar fechar)
    : FormBase(ctx, parent, nome)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    LstDescricao = new QListWidget(this);
    LstDescricao->setObjectName(QStringLiteral("LstDescricao"));
    LstDescricao->setSortingEnabled(false);
    report::DocFont f{QStringLiteral("Courier New"), 9};
    QFont lf(report::installedFamily(f.family));
    lf.setPointSizeF(9);
    lf.setStyleHint(QFont::Monospace);
    LstDescricao->setFont(lf);
    CmdImpressora = new QPushButton(QStringLiteral("&Imprimir"), this);
    CmdImpressora->setObjectName(QStringLiteral("CmdImpressora"));
    CmdFechar = new QPushButton(this);
    CmdFechar->setObjectName(QStringLiteral("CmdFechar"));
    CmdFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    if (fechar == Fechar::SoComMouse)
        fechaSoComMouse(this, CmdFechar);
    else
        connect(CmdFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdImpressora, &QPushButton::clicked, this, &FormularioVideo::imprime);
    naoLida_ = new AvisoNaoLida(LstDescricao, [this] { leNovamente(); });
    setCentreOffset(-200);
}

void FormularioVideo::monta(int largura, int altura, const QList<Cabeca> &cabecas)
{
    setSizeTwips(largura, altura);
    const int faixa = 330; // the label band
    auto linha = [this](int x, int y, int w, int h, const QColor &c) {
        auto *l = new QFrame(this);
        l->setObjectName(QStringLiteral("Lne"));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, c);
        l->setPalette(p);
        place(l, x, y, w, h);
    };
    // Grey and white lines frame the band and part the heads: a sunken look.
    linha(60, 30, largura - 120, 15, Qt::gray);
    linha(60, faixa - 15, largura - 120, 15, Qt::white);
    for (const Cabeca &c : cabecas) {
        auto *l = new QLabel(c.texto, this);
        l->setObjectName(c.nome.isEmpty() ? QStringLiteral("Lbl") + c.texto : c.nome);
        l->setAlignment(Qt::AlignCenter);
        QFont lf(report::installedFamily(QStringLiteral("Tahoma")));
        lf.setPointSizeF(8.25);
        lf.setBold(true);
        l->setFont(lf);
        place(l, c.esquerda, 60, c.largura, faixa - 90);
        linha(c.esquerda + c.largura, 45, 15, faixa - 60, Qt::gray);
        linha(c.esquerda + c.largura + 15, 45, 15, faixa - 60, Qt::white);
    }
    place(LstDescricao, 60, faixa + 30, largura - 120, altura - faixa - 600);
    place(CmdImpressora, largura / 2 - 1260, altura - 510, 1200, 420);
    place(CmdFechar, largura / 2 + 60, altura - 510, 1200, 420);
}

void FormularioVideo::constroiLista()
{
    if (!listagem_)
        return;
    construida_ = true;
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    setWindowTitle(listagem_->legenda());
    LstDescricao->clear();
    SaidaLista saida(LstDescricao);
    DbStatus st = listagem_->constroi(saida);
    if (!st.ok())
        return falhaAoLer(st);
    naoLida_->esconde();
}

void FormularioVideo::falhaAoLer(const DbStatus &st)
{
    // What was read before the failure is not shown as the whole listing; the
    // showing of the form does not build it again over the mark.
    construida_ = true;
    LstDescricao->clear();
    mostraFalhaLeitura(ctx(), st);
    naoLida_->mostra(st);
}

void FormularioVideo::imprime()
{
    if (listagem_)
        imprimeListagem(ctx(), *listagem_);
}

QStringList FormularioVideo::linhas() const
{
    QStringList out;
    for (int i = 0; i < LstDescricao->count(); ++i)
        out << LstDescricao->item(i)->text();
    return out;
}

bool FormularioVideo::imprimeEm(ImpressaoPagina &p)
{
    return imprimeListagem(ctx(), *listagem(), p);
}

void FormularioVideo::showEvent(QShowEvent *ev)
{
    if (!construida_)
        constroiLista();
    FormBase::showEvent(ev);
}

} // namespace kelmo
