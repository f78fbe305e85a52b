#include "ui/patterns/FormularioVideo.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/TextoInteiro.h"
#include "ui/patterns/TitulosDeColunas.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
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
        return l;
    };
    // Grey and white lines frame the band and part the heads: a sunken look. A form
    // that lays its heads out itself has no band.
    if (!cabecas.isEmpty()) {
        linha(60, 30, largura - 120, 15, Qt::gray);
        linha(60, faixa - 15, largura - 120, 15, Qt::white);
    }
    place(LstDescricao, 60, faixa + 30, largura - 120, altura - faixa - 600);
    QList<TituloDeColuna> titulos;
    for (const Cabeca &c : cabecas) {
        auto *l = new QLabel(c.texto, this);
        l->setObjectName(c.nome.isEmpty() ? QStringLiteral("Lbl") + c.texto : c.nome);
        l->setAlignment(Qt::AlignCenter);
        QFont lf(report::installedFamily(QStringLiteral("Tahoma")));
        lf.setPointSizeF(8.25);
        lf.setBold(true);
        l->setFont(lf);
        place(l, 60, 60, 0, faixa - 90);
        titulos << TituloDeColuna{l, c.de, c.ate, c.lado,
                                  {linha(0, 45, 15, faixa - 60, Qt::gray), linha(0, 45, 15, faixa - 60, Qt::white)}};
    }
    if (!titulos.isEmpty())
        cabecas_ = new TitulosDeColunas(LstDescricao, titulos);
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
    alargaParaAsLinhas();
}

void FormularioVideo::alargaParaAsLinhas()
{
    const QFontMetrics fm(LstDescricao->font());
    int linha = 0;
    for (int i = 0; i < LstDescricao->count(); ++i)
        linha = qMax(linha, fm.horizontalAdvance(LstDescricao->item(i)->text()));
    // The item's margins on both sides of its text and the room the scroll bar takes.
    const int margem = LstDescricao->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, LstDescricao) + 1;
    const int barra = LstDescricao->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LstDescricao);
    const int precisa = linha + 2 * margem + barra + 2 * LstDescricao->frameWidth();
    // As far as the smallest screen the program is laid out for.
    const int falta = qMin(precisa - LstDescricao->width(), kLarguraTela - frameGeometry().width());
    if (falta <= 0)
        return;
    // Room opened at the list's right side: what spans it (the list, the band's lines)
    // grows, what lies right of it moves, the window grows.
    abreFaixaNaJanela(this, LstDescricao->geometry().right(), falta);
    // A window already placed keeps its right side on its screen.
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (isVisible() && tela && frameGeometry().right() > tela->availableGeometry().right())
        move(qMax(tela->availableGeometry().left(), tela->availableGeometry().right() + 1 - frameGeometry().width()), y());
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
    // The heads over the columns of the list as the fitting of the window left it.
    if (cabecas_)
        cabecas_->posiciona();
}

} // namespace kelmo
