/*
 * Builds a level's main window from its menu definition and keeps it running. The constructor lays
 * the strip, buttons and status labels on a surface of fixed size, puts the menu bar above it,
 * fills in the texts and starts two timers, one for the marquee and one for the clock. Buttons and
 * menu entries both end in executaComando with their own entry of the definition. Mouse moves over
 * the bare surface set the hint line, and closing the window quits the program.
 */
#include "sistema/MenuPrincipal.h"
#include "ui/patterns/TextoInteiro.h"
#include "core/AppContext.h"
#include "core/Menus.h"
#include "sistema/CaixaTexto.h"
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {

namespace {
// The window surface under the controls, with its background picture.
class Superficie : public QWidget {
public:
    // carregaFundo sets this without asking for a repaint, which suffices because it runs in the
    // constructor, before the first paint; a change made later would need update(). A null picture
    // leaves the plain background.
    QPixmap picture;
    using QWidget::QWidget;
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (picture.isNull())
            return;
        QPainter p(this);
        p.drawPixmap(0, 0, picture);
    }
};

QFont fonteFixa()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}
}

// The form name must have a definition, since the pointer is dereferenced at once. def_ is a
// reference and the click handlers keep pointers into it, so the definition must outlive the
// window unchanged.
MenuPrincipal::MenuPrincipal(AppContext &ctx, QWidget *parent, const QString &form)
    : FormBase(ctx, parent, form), def_(*definicaoMenu(form))
{
    setEscCloses(false);
    setEnterMovesOn(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setCentreOffset(-215);

    // The surface and its controls are built first and put into the window last,
    // so the form sees the keys of every one of them.
    auto *area = new Superficie();
    area_ = area;
    area->setObjectName(QStringLiteral("Superficie"));
    area->setFixedSize(tw(def_.largura), tw(def_.altura));
    // Without tracking, Qt sends moves only while a button is held, and eventFilter would not give
    // the F1 hint on a plain move.
    area->setMouseTracking(true);

    auto *faixa = new QFrame(area);
    faixa->setObjectName(QStringLiteral("pnlCentral"));
    faixa->setFrameShape(QFrame::Panel);
    faixa->setFrameShadow(QFrame::Raised);
    faixa->setAutoFillBackground(true);
    place(faixa, 60, 60, def_.faixaLargura, 360);
    auto rotulo = [](QWidget *pai, const char *nome, int left, int top, int width, int height) {
        auto *l = new QLabel(pai);
        l->setObjectName(QString::fromUtf8(nome));
        l->setFont(fonteFixa());
        place(l, left, top, width, height);
        return l;
    };
    hora_ = rotulo(faixa, "Hora", 60, 45, 1095, 255);
    data_ = rotulo(faixa, "Data", 1200, 45, 4335, 255);
    letreiro_ = rotulo(faixa, "Letreiro", 5640, 45, 10575, 255);
    textoQueRola(letreiro_); // the marquee runs past its edge

    auto *shp = new QFrame(area);
    shp->setObjectName(QStringLiteral("ShpBtns"));
    shp->setFrameShape(QFrame::Box);
    // Being transparent to the mouse, the frame is also skipped by childAt, so the gaps between
    // the buttons inside it still count as bare surface for the hint.
    shp->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(shp, def_.shpLeft, def_.shpTop, def_.shpWidth, def_.shpHeight);

    for (const BotaoMenu &b : def_.botoes) {
        auto *btn = new QToolButton(area);
        btn->setObjectName(b.cmd.controle);
        btn->setText(b.cmd.legenda);
        btn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        btn->setIcon(QIcon(iconeBotao(b.cmd.legenda, 32)));
        btn->setIconSize(QSize(32, 32));
        QFont f(def_.fonteBotao);
        f.setPointSizeF(b.pontos > 0 ? b.pontos : def_.pontosBotao);
        f.setBold(true);
        btn->setFont(f);
        place(btn, b.left, b.top, b.width, def_.botaoAltura);
        const ComandoMenu *cmd = &b.cmd;
        // this->ctx() is needed: the bare name would be the constructor's parameter, which the
        // lambda does not capture.
        connect(btn, &QToolButton::clicked, this, [this, cmd] { executaComando(this->ctx(), *cmd); });
        if (b.cmd.acao == ComandoMenu::Acao::Sair)
            setDica(btn, QStringLiteral("Encerramento da Execução do Sistema"));
    }

    status2_ = rotulo(area, "Status2", def_.statusLeft, def_.statusTop, def_.statusWidth, 300);
    QLabel *dica = mensagem();
    dica->setParent(area);
    dica->setFont(fonteFixa());
    place(dica, def_.mensagemLeft, def_.statusTop, def_.mensagemWidth, 300);
    dica->setText(QString());

    barra_ = new QMenuBar(this);
    barra_->setObjectName(QStringLiteral("BarraMenu"));
    for (const ComandoMenu &m : def_.menus) {
        QMenu *menu = barra_->addMenu(m.legenda);
        menu->setObjectName(m.controle);
        for (const ComandoMenu &i : m.itens)
            montaMenu(menu, i);
    }

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The window takes the size of the surface plus the menu bar, and the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    lay->setMenuBar(barra_);
    lay->addWidget(area);

    // Load, in the order of the frame.
    status2_->setText(textoStatus(ctx.st.NomeUsuario));
    setWindowTitle(ctx.st.NomeEmpresa);
    data_->setText(dataPorExtenso(ctx.today()));
    textoLetreiro_ = textoLetreiro(def_.letreiroBase, ctx.st.NomeEmpresa);
    letreiro_->setText(textoLetreiro_);
    // Called once directly so that the clock is not blank until the timer's first second has
    // passed.
    timer2Tick();
    carregaFundo();

    timer1_.setInterval(300);
    connect(&timer1_, &QTimer::timeout, this, &MenuPrincipal::timer1Tick);
    timer2_.setInterval(1000);
    connect(&timer2_, &QTimer::timeout, this, &MenuPrincipal::timer2Tick);
    timer1_.start();
    timer2_.start();
}

// Adds one entry of the definition to a menu. A submenu calls this again for its own items, so the
// nesting follows the table to any depth; separators and submenus get no command.
void MenuPrincipal::montaMenu(QMenu *menu, const ComandoMenu &c)
{
    using Acao = ComandoMenu::Acao;
    if (c.acao == Acao::Separador) {
        menu->addSeparator()->setObjectName(c.controle);
        return;
    }
    if (c.acao == Acao::Submenu) {
        QMenu *sub = menu->addMenu(c.legenda);
        sub->setObjectName(c.controle);
        for (const ComandoMenu &i : c.itens)
            montaMenu(sub, i);
        return;
    }
    QAction *a = menu->addAction(c.legenda);
    a->setObjectName(c.controle);
    if (!c.atalho.isEmpty()) {
        a->setShortcut(QKeySequence(c.atalho));
        addAction(a); // the shortcut works anywhere in the window
    }
    const ComandoMenu *cmd = &c;
    connect(a, &QAction::triggered, this, [this, cmd] { executaComando(ctx(), *cmd); });
}

// Picks the background: the built-in picture when the definition uses no file or the file fails to
// load, none when the file setting is empty, otherwise the file. fundoEmbutido_ stays true only
// while the built-in picture is the one in use.
void MenuPrincipal::carregaFundo()
{
    auto *area = static_cast<Superficie *>(area_);
    fundoEmbutido_ = true;
    area->picture = fundoPadrao();
    if (!def_.usaArquivoFundo)
        return;
    const QString arquivo = ctx().st.ArquivoFundo;
    if (arquivo.isEmpty()) {
        area->picture = QPixmap();
        fundoEmbutido_ = false;
        return;
    }
    QString caminho = QDir::fromNativeSeparators(arquivo);
    // A relative path counts from the program's folder, not from the current directory:
    // img/fundo.bmp is looked for in img below programDir().
    if (QFileInfo(caminho).isRelative())
        caminho = QDir(ctx().config.programDir()).filePath(caminho);
    QPixmap p;
    if (p.load(caminho)) {
        area->picture = p;
        fundoEmbutido_ = false;
    }
}

const QPixmap &MenuPrincipal::fundo() const
{
    return static_cast<Superficie *>(area_)->picture;
}

void MenuPrincipal::mostraDica(const QString &texto)
{
    if (mensagem()->text() != texto)
        mensagem()->setText(texto);
}

bool MenuPrincipal::eventFilter(QObject *obj, QEvent *ev)
{
    // Only the bare surface gives the F1 hint: moves over a control (which pass
    // on to the surface when the control ignores them) do not.
    if (obj == area_ && ev->type() == QEvent::MouseMove
        && !area_->childAt(static_cast<QMouseEvent *>(ev)->position().toPoint()))
        mostraDica(QStringLiteral("F1 - Atalhos"));
    return FormBase::eventFilter(obj, ev);
}

void MenuPrincipal::timer1Tick()
{
    // The member, not the label, is the source of each turn, so a text written to the label from
    // elsewhere is gone at the next tick.
    letreiro_->setText(giraLetreiro(textoLetreiro_));
    textoLetreiro_ = letreiro_->text();
}

void MenuPrincipal::timer2Tick()
{
    hora_->setText(textoHora(ctx().now().time()));
}

void MenuPrincipal::closeEvent(QCloseEvent *ev)
{
    // Closing the main window ends the program, with no question.
    ev->accept();
    ctx().nav().quit();
}

} // namespace kelmo
