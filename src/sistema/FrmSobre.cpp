/*
 * Builds the About box and slides its five texts in from the right. The constructor measures the
 * texts, widens the window if the longest needs it, parks the labels just outside the right edge
 * and starts two timers. One resets the window state once; the other moves the labels in the order
 * of defs, each waiting for the one before it, and stops when all are at rest.
 */
#include "sistema/FrmSobre.h"
#include "core/AppContext.h"
#include "sistema/CaixaTexto.h"
#include "ui/patterns/TextoInteiro.h"
#include "ui/patterns/ValorInteiro.h"
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kelmo {

KELMO_FORM(FrmSobre);

FrmSobre::FrmSobre(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmSobre"), QStringLiteral("Sobre"))
{
    setPassFunctionKeys(false);
    setSizeTwips(7290, 3465);
    setCentreOffset(-200);

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlDisplay"));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Sunken);
    place(painel, 60, 45, 3345, 3345);
    auto *image1 = new QLabel(painel);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(painel->contentsRect());
    image1->setPixmap(desenhoKelmo(image1->width(), image1->height()));

    auto *line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setStyleSheet(QStringLiteral("background: white;"));
    place(line1, 3480, 620, 3720, 15);

    auto *banda = new QLabel(this);
    banda->setObjectName(QStringLiteral("Label8"));
    banda->setStyleSheet(QStringLiteral("background: #000080;"));
    place(banda, 0, 2040, 7290, 735);
    painel->raise(); // the picture's panel stands above the band

    const QColor azulEscuro(0, 0, 128);
    auto fonte = [](double pontos) {
        QFont f(QStringLiteral("Bookman Old Style"));
        f.setPointSizeF(pontos);
        f.setWeight(QFont::DemiBold);
        return f;
    };
    struct Def { const char *nome; QString texto; double pontos; QColor cor; int top; int altura; };
    // The last text is white because it rests on the blue band: 2160 to 2535 twips down, inside
    // the band's 2040 to 2775.
    const Def defs[] = {
        {"Tarsk", QStringLiteral("Kelmo"), 12, azulEscuro, 120, 300},
        {"DescTarsk", QStringLiteral("Kelmo"), 9.75, azulEscuro, 360, 255},
        {"DP", QStringLiteral("Desenvolvido por:"), 9.75, azulEscuro, 1200, 255},
        {"Vantro", QStringLiteral("Vantro Durodezi"), 9.75, Qt::black, 1440, 255},
        {"lblNome", ctx.st.MsgTitulo, 14.25, Qt::white, 2160, 375},
    };
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(defs[i].texto, this);
        l->setObjectName(QString::fromUtf8(defs[i].nome));
        l->setFont(fonte(defs[i].pontos));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, defs[i].cor);
        l->setPalette(p);
        deslizantes_[i] = l;
        topo_[i] = defs[i].top;
        place(l, Fora, defs[i].top, 3780, defs[i].altura);
        textoQueRola(l); // it slides in from outside the window: the fitting leaves it
    }

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    place(ok, 4680, 3000, 1215, 375);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // At rest every sliding text is whole: a label is as wide as its text, and the
    // window, with its band and its line, as wide as the widest one needs, up to the
    // smallest screen; a text wider still is drawn in a narrower face.
    int texto = 0;
    for (QLabel *l : deslizantes_)
        texto = qMax(texto, l->sizeHint().width());
    // Never narrower than designed. At 15 twips to the pixel the design is 486 wide; a 300-pixel
    // text needs 232 + 300 + 8 = 540, so the window, band and line grow by 54 and the button moves
    // 27.
    const int largura = qBound(width(), tw(Repouso) + texto + tw(120), kLarguraTela);
    const int cresce = largura - width();
    if (cresce > 0) {
        setFixedWidth(largura);
        banda->resize(banda->width() + cresce, banda->height());
        line1->resize(line1->width() + cresce, line1->height());
        ok->move(ok->x() + cresce / 2, ok->y()); // under the texts' middle, as designed
    }
    // The 15 turns pixels back into twips: at the design width 486 * 15 + 30 is 7320, the same as
    // Fora; at 540 the texts start from 8130.
    fora_ = qMax(Fora, largura * 15 + 30);
    for (int i = 0; i < 5; ++i) {
        QLabel *l = deslizantes_[i];
        esquerda_[i] = fora_;
        // A label grows from its designed width to that of its text, up to 60 twips short of the
        // window's edge; the text can exceed it only when the window was held at kLarguraTela.
        l->setGeometry(tw(fora_), l->y(), qMax(l->width(), qMin(l->sizeHint().width(), largura - tw(Repouso) - tw(60))),
                       l->height());
        if (l->sizeHint().width() > l->width())
            escreveValor(l, l->text());
    }

    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &FrmSobre::timer1Tick);
    timer2_.setInterval(1);
    connect(&timer2_, &QTimer::timeout, this, &FrmSobre::timer2Tick);
    timer1_.start();
    timer2_.start();
}

void FrmSobre::timer1Tick()
{
    setWindowState(Qt::WindowNoState);
    timer1_.stop();
}

void FrmSobre::timer2Tick()
{
    bool parado = false;
    // Each step moves one label by 8 twips. From 7320 to 3480 takes 480 steps, so a first tick of
    // 2001 steps brings in four labels (1920) and takes the fifth 81 steps, to 6672; the second
    // tick finishes. The widgets themselves move once a tick, after the loop.
    for (int passo = 0; passo <= 2000 && !parado; ++passo) {
        int i = 0;
        // Finds the first label not yet at rest. The test is <= because a start that is not a
        // multiple of 8 away ends a little past the mark: from 8130 the last step lands on 3474.
        while (i < 5 && esquerda_[i] <= Repouso)
            ++i;
        if (i == 5)
            parado = true;
        else
            esquerda_[i] -= 8;
    }
    if (parado)
        timer2_.stop();
    for (int i = 0; i < 5; ++i)
        deslizantes_[i]->move(tw(esquerda_[i]), tw(topo_[i]));
}

} // namespace kelmo
