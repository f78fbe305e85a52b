/*
 * Gives a register form its controls and their shared behaviour: boxes built from a field table, a
 * row of action buttons, and the checks that run between a click and a store. A derived form
 * builds its boxes and buttons first and then calls carrega, which already needs the buttons
 * because the mode is kept in their enabled state alone. A click on an action button first runs
 * the leave checks still queued, then the phone check when the action stores, and last the derived
 * form's virtual operation. Refusals report through msg, and those tied to a box move the focus to
 * it.
 */
#include "ui/patterns/RegisterForm.h"
#include "core/Adiamento.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/MaskedEdit.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Telefone.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "core/TableGateway.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

// Strips the caption's trailing dots, colons and spaces in any mix, then joins only the parts that
// are not empty. With caption "&Nome...:", no key and description "Ana" the result is "nome, Ana";
// with an empty caption and key "7" it is just "7", with no leading space.
QString nomeDoRegistro(const QString &rotuloChave, const QString &chave, const QString &descricao)
{
    QString rotulo = rotuloChave;
    rotulo.remove(u'&');
    while (!rotulo.isEmpty() && (rotulo.endsWith(u'.') || rotulo.endsWith(u':') || rotulo.endsWith(u' ')))
        rotulo.chop(1);
    QString r = rotulo.toLower();
    if (!chave.isEmpty())
        r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + chave;
    if (!descricao.isEmpty())
        r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + descricao;
    return r;
}

QFont fonteFixa(qreal pontos)
{
    QFont f(QStringLiteral("Courier New"));
    // The hint and the fixed pitch steer Qt to another monospaced font where Courier New is not
    // installed, so the columns still line up.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(pontos);
    return f;
}

// Creates no control: the button pointers stay null until criaBotoes runs, so setModo, modo and
// carrega may be called only after it.
RegisterForm::RegisterForm(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo)
    : FormBase(ctx, parent, nome, titulo)
{
}

// The tables are opened only when the system start succeeded, and its error is shown before
// anything else. The form is put in the empty mode even on failure, so no action button stays
// usable until it closes.
bool RegisterForm::carrega(const QStringList &tabelas)
{
    DbStatus st = InicializaSistema(ctx());
    if (!st.ok())
        mostraErro(ctx(), st);
    setModo(Modo::Vazio);
    carregou_ = st.ok() && abreTabelas(ctx(), tabelas);
    // The close is deferred because a form may call this from its constructor, as RegisterFormA
    // does, when the dialog is not running yet and a direct reject would end nothing.
    if (!carregou_)
        adia(this, &QDialog::reject);
    return carregou_;
}

static QToolButton *botao(QWidget *parent, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    // Taking the focus on a click, not only by Tab, makes the box being edited lose it, which
    // queues that box's leave check before the click is handled.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// Walks a static table whose entries point to members, so each new button lands in its own field
// and one loop serves the whole row. With left 100 and passo 900 the buttons start at 100, 1000,
// 1900, 2800 and 3700 twips.
void RegisterForm::criaBotoes(int left, int top, int passo)
{
    struct Def {
        QToolButton *RegisterForm::*campo;
        const char *nome, *texto, *dica;
        QStyle::StandardPixmap icone;
        void (RegisterForm::*acao)();
        bool grava = false; // stores the screen: its phones are checked first
    };
    static const Def defs[] = {
        {&RegisterForm::CmdGravar, "CmdGravar", "&Grava", "Grava o registro contido nos campos.",
         QStyle::SP_DialogSaveButton, &RegisterForm::grava, true},
        {&RegisterForm::CmdAlterar, "CmdAlterar", "&Altera", "Grava a alteração feita no registro.",
         QStyle::SP_BrowserReload, &RegisterForm::altera, true},
        {&RegisterForm::CmdExcluir, "CmdExcluir", "&Exclui", "Exclui o registro contido nos campos.",
         QStyle::SP_TrashIcon, &RegisterForm::exclui},
        {&RegisterForm::CmdLimpar, "CmdLimpar", "&Limpa", "Limpa os campos da tela.", QStyle::SP_DialogResetButton,
         &RegisterForm::limpa},
        {&RegisterForm::CmdFechar, "CmdFechar", "Fecha", "Fecha a janela atual.", QStyle::SP_DialogCloseButton, nullptr},
    };
    int x = left;
    for (const Def &d : defs) {
        QToolButton *b = botao(this, QString::fromLatin1(d.nome), QString::fromUtf8(d.texto), d.icone);
        this->*d.campo = b;
        place(b, x, top, 855, 855);
        setDica(b, QString::fromUtf8(d.dica));
        // The close button has no action here, so it gets neither the leave checks nor the phone
        // check; fechaSoComMouse handles it below.
        if (d.acao) {
            auto acao = d.acao;
            const bool grava = d.grava;
            // The leave checks come first because they may rewrite boxes, and the phone check and
            // the operation must read the result. The call through the member pointer is virtual,
            // so the derived form's own operation runs.
            connect(b, &QToolButton::clicked, this, [this, acao, grava] {
                fazSaidasPendentes();
                if (grava && !checaTelefones())
                    return;
                (this->*acao)();
            });
            // Enter goes through click, so it passes the same checks as the mouse.
            aoEnter(b, [b] { if (b->isEnabled()) b->click(); });
        }
        x += passo;
    }
    fechaSoComMouse(this, CmdFechar);
    // criaBotoes and criaCampos may be called in either order: whichever runs second finds the
    // other's controls and sets the tab order. A form without a field table sets its own.
    if (!campos_.itens().isEmpty())
        ordenaTab();
}

// Each row goes through the same steps: the control is created by kind, named and placed, given
// its typing rules, then its label, side button and hint, and at last added to campos_, where the
// save checks find it.
void RegisterForm::criaCampos(std::span<const Campo> tabela)
{
    for (const Campo &c : tabela) {
        TabelaCampos::Item item{c};
        const QString nome = QString::fromLatin1(c.nome);
        QWidget *w = nullptr;
        switch (c.caixa) {
        case Caixa::Texto: {
            auto *e = new QLineEdit(this);
            // Limits typing only: an amount written back on leaving may hold more
            // characters (the thousands points).
            limitaDigitacao(e, c.maximo);
            if (c.direita)
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            w = e;
            break;
        }
        case Caixa::Mascara: {
            auto *m = new MaskedEdit(QString::fromLatin1(c.mascara), this);
            if (c.selecao > 0)
                m->setAoEntrar(MaskedEdit::AoEntrar::DaPosicao1);
            // This mark is what makes checaTelefones look at the box.
            m->setTelefone(c.digitacao & Telefone);
            w = m;
            break;
        }
        case Caixa::Data:
        case Caixa::DataNascimento:
            w = new DateBox(ctx(), this, c.caixa == Caixa::Data ? DateBox::Tipo::Cadastro : DateBox::Tipo::Nascimento);
            break;
        case Caixa::Exibicao:
            w = new QLabel(this);
            break;
        case Caixa::Botao:
            w = botaoPesquisa(nome, c.em.left, c.em.top, c.em.width, c.em.height);
            break;
        case Caixa::Marcador:
            w = new QCheckBox(QString::fromUtf8(c.legenda ? c.legenda : ""), this);
            break;
        }
        w->setObjectName(nome);
        // A button row was already named and placed by botaoPesquisa, and it keeps the default
        // font.
        if (c.caixa != Caixa::Botao) {
            w->setFont(fonteFixa());
            // A shown value lines up with the labels, 30 twips below the row's top.
            const int dy = c.caixa == Caixa::Exibicao ? 30 : 0;
            place(w, c.em.left, c.em.top + dy, c.em.width, c.em.height);
        }
        // Labels, buttons and check boxes fail this cast and get no focus colours or typing rules.
        // The rules are independent flags, so one box may carry several.
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            corFoco(e, c.selecao);
            if (c.digitacao & SemBrancoInicial)
                semBrancoInicial(e);
            if (c.digitacao & NomeProprio)
                nomeProprioAoDigitar(e);
            if (c.digitacao & Maiusculas)
                maiusculasAoDigitar(e);
            // Returning true swallows the key. Keys without text and control characters below 32
            // pass, so Backspace and the arrows still work: "7" passes, "a" does not.
            if (c.digitacao & SoDigitos)
                aoTeclar(e, [](QKeyEvent *ev) {
                    const QString t = ev->text();
                    return !t.isEmpty() && t[0].unicode() >= 32 && !(t[0] >= u'0' && t[0] <= u'9');
                });
            // The whole text is tested after each change, so a number beyond the int range empties
            // the box as letters do: 2147483647 stays, 2147483648 is wiped. Empty text is tested
            // apart because toInt fails on it too.
            if (c.digitacao & SoInteiro)
                aoMudar(e, [e](const QString &t) {
                    bool ok = false;
                    t.toInt(&ok);
                    if (!t.isEmpty() && !ok)
                        escreve(e, QString());
                });
            if (c.digitacao & SoNumero)
                aoMudar(e, [e](const QString &t) {
                    if (!t.isEmpty() && !ehNumero(t))
                        escreve(e, QString());
                });
            if (c.digitacao & Decimal)
                digitaValor(e, c.conversao);
        }
        item.widget = w;
        if (c.rotulo.nome) {
            item.rotulo = rotulo(QString::fromLatin1(c.rotulo.nome), QString::fromUtf8(c.rotulo.texto), c.rotulo.left,
                                 c.em.top + 30, c.rotulo.width);
            // nomeDoTelefone also finds a phone box's caption through this buddy link.
            if (c.caixa != Caixa::Exibicao)
                item.rotulo->setBuddy(w); // an "&" in the caption is the box's access key
        }
        if (c.botao.nome) {
            item.botao = botaoPesquisa(QString::fromLatin1(c.botao.nome), c.botao.left, c.em.top, c.botao.width,
                                       c.botao.height);
            if (c.botao.dica)
                setDica(item.botao, QString::fromUtf8(c.botao.dica));
        }
        if (c.dica)
            setDica(w, QString::fromUtf8(c.dica));
        campos_.itens_.append(item);
    }
    if (CmdGravar)
        ordenaTab();
}

// The typing, change and leave rules of an amount box (Digitacao::Decimal).
void RegisterForm::digitaValor(QLineEdit *e, const Conversao &conversao)
{
    // Digits pass (within the box's limit); a point or comma enters one comma.
    aoTeclar(e, [e](QKeyEvent *ev) {
        const QString t = ev->text();
        if (t.isEmpty() || t[0].unicode() < 32)
            return false; // Backspace, Enter and the other control keys
        if (t[0] >= u'0' && t[0] <= u'9')
            return false;
        // A second comma is let in only when the selection about to be replaced holds the first.
        // In "12,5" a typed point does nothing, but with ",5" selected it gives "12,". The key
        // itself is swallowed below, so the point typed is not inserted as well.
        if ((t[0] == u'.' || t[0] == u',') && (!e->text().contains(u',') || e->selectedText().contains(u',')))
            insereDigitado(e, QStringLiteral(","));
        return true;
    });
    aoMudar(e, [e](const QString &t) {
        // A lone comma is let through as the start of an amount such as ",5".
        if (!t.isEmpty() && t != u"," && !ehNumero(t))
            escreve(e, QString());
    });
    // The conversion rule is captured by copy because the handler runs long after this call has
    // returned.
    aoSair(e, [e, conversao] {
        const QString f = formataAoSair(conversao, e->text());
        if (f != e->text())
            escreve(e, f);
    });
}

// Needs the five buttons to exist. Each call places one widget right after the one before it, so
// the pairs must be linked in sequence. The side buttons come last so that Tab goes from box to
// box without stopping at them.
void RegisterForm::ordenaTab()
{
    QList<QWidget *> ordem = campos_.ordem();
    ordem << CmdGravar << CmdAlterar << CmdExcluir << CmdLimpar << CmdFechar;
    ordem << campos_.botoes();
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

bool RegisterForm::checaExigidos()
{
    const TabelaCampos::Item *i = campos_.faltando();
    if (!i)
        return true;
    // The row's exigido is the message text itself.
    aviso(QString::fromUtf8(i->def.exigido), i->widget);
    return false;
}

bool RegisterForm::checaDatas()
{
    for (const TabelaCampos::Item &i : campos_.itens())
        if (i.def.caixa == Caixa::Data || i.def.caixa == Caixa::DataNascimento)
            if (!exigeDataInteira(ctx(), static_cast<MaskedEdit *>(i.widget)))
                return false;
    return true;
}

// The name a refusal gives a phone box: its label's caption without the access key
// mark, the dots and the colon ("Celular.....:" is "Celular"); a box without one (a
// register's extra phones, edited in their own dialog) is "Telefone" and its number
// ("TxtTelefone2": "Telefone 2").
static QString nomeDoTelefone(const QWidget *form, const MaskedEdit *b)
{
    const QList<QLabel *> rotulos = form->findChildren<QLabel *>();
    for (const QLabel *l : rotulos) {
        if (l->buddy() != b)
            continue;
        QString t = l->text();
        t.remove(u'&');
        while (!t.isEmpty() && (t.back() == u'.' || t.back() == u':' || t.back().isSpace()))
            t.chop(1);
        // A caption made only of dots or colons is left empty by the trimming and is passed over,
        // so the name then comes from the box's object name.
        if (!t.isEmpty())
            return t;
    }
    const QString n = b->objectName();
    if (!n.isEmpty() && n.back().isDigit())
        return QStringLiteral("Telefone ") + n.back();
    return QStringLiteral("Telefone");
}

bool RegisterForm::checaTelefones()
{
    const QList<MaskedEdit *> caixas = findChildren<MaskedEdit *>();
    for (MaskedEdit *b : caixas) {
        // findChildren also reaches the boxes of dialogs owned by this form; the window test
        // leaves those out.
        if (!b->telefone() || b->window() != this || !vagaEntreDigitos(b->texto()))
            continue;
        msg(ctx(), 16, avisoTelefoneComVaga(nomeDoTelefone(this, b)), true);
        // A hidden or disabled box cannot take the focus, but its gap still stops the save.
        if (b->isVisibleTo(this) && b->isEnabled())
            b->setFocus();
        return false;
    }
    return true;
}

// The leave checks are deferred calls queued on the control that lost the focus
// (FieldKit's aoSair); the control that holds the focus has none pending, and an
// entry handler queued on it stays queued.
void RegisterForm::fazSaidasPendentes()
{
    QWidget *foco = focusWidget();
    // Guarded pointers, because a leave handler run below may delete a widget still waiting in the
    // list. The focus holder was noted beforehand, so a handler that moves the focus does not
    // change which widgets are served.
    QList<QPointer<QWidget>> filhos;
    for (QWidget *w : findChildren<QWidget *>())
        if (w != foco)
            filhos << w;
    for (const QPointer<QWidget> &w : std::as_const(filhos))
        if (w)
            QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
}

// The enabled states set here are the only record of the mode, and modo() reads them back.
// Enabling or disabling the save or alter button elsewhere would therefore change the mode.
void RegisterForm::setModo(Modo m)
{
    CmdGravar->setEnabled(m == Modo::Novo);
    CmdAlterar->setEnabled(m == Modo::Existente);
    CmdExcluir->setEnabled(m == Modo::Existente);
    CmdLimpar->setEnabled(m != Modo::Vazio);
    if (m == Modo::Existente)
        registroNaTela();
}

RegisterForm::Modo RegisterForm::modo() const
{
    if (CmdGravar->isEnabled())
        return Modo::Novo;
    if (CmdAlterar->isEnabled())
        return Modo::Existente;
    return Modo::Vazio;
}

// modo() does not look at this button, so the mode still reads as Vazio, and the next setModo sets
// the button anew.
void RegisterForm::ligaLimpar()
{
    CmdLimpar->setEnabled(true);
}

void RegisterForm::focaPrimeiroBotao(std::initializer_list<QAbstractButton *> ordem)
{
    for (QAbstractButton *b : ordem) {
        if (b->isEnabled()) {
            b->setFocus();
            return;
        }
    }
    // The fallback works in every mode because setModo leaves the close button alone.
    CmdFechar->setFocus();
}

// A box of the register's own: named, in the fixed font, placed in twips, painted
// in the focus colours.
template <class Caixa> Caixa *RegisterForm::assenta(Caixa *e, const QString &nome, int left, int top, int width,
                                                    int height)
{
    // Hands back the pointer in its own type, so the callers can create and place a box in one
    // expression.
    e->setObjectName(nome);
    e->setFont(fonteFixa());
    place(e, left, top, width, height);
    corFoco(e);
    return e;
}

QLineEdit *RegisterForm::caixa(const QString &nome, int maximo, int left, int top, int width, int height)
{
    auto *e = assenta(new QLineEdit(this), nome, left, top, width, height);
    limitaDigitacao(e, maximo);
    return e;
}

CaixaLinhas *RegisterForm::caixaLinhas(const QString &nome, int maximo, int left, int top, int width, int height)
{
    auto *e = assenta(new CaixaLinhas(this), nome, left, top, width, height);
    limitaDigitacao(e, maximo);
    return e;
}

MaskedEdit *RegisterForm::caixaMascara(const QString &nome, const char *mascara, int left, int top, int width,
                                       int height)
{
    return assenta(new MaskedEdit(QString::fromLatin1(mascara), this), nome, left, top, width, height);
}

QLabel *RegisterForm::rotulo(const QString &nome, const QString &texto, int left, int top, int width, int height)
{
    auto *l = new QLabel(texto, this);
    l->setObjectName(nome);
    l->setFont(fonteFixa());
    place(l, left, top, width, height);
    return l;
}

// Only Enter is wired here; what the click does is connected by the form that asks for the button.
QToolButton *RegisterForm::botaoPesquisa(const QString &nome, int left, int top, int width, int height)
{
    QToolButton *b = botao(this, nome, QString(), QStyle::SP_FileDialogContentsView);
    place(b, left, top, width, height);
    aoEnter(b, [b] { b->click(); });
    return b;
}

// The lines are 30 twips thick and lie inside the rectangle. With left 120 and width 5000 the
// right one starts at 5090 and ends at 5120, the rectangle's edge.
void RegisterForm::moldura(int left, int top, int width, int height)
{
    auto linha = [this](int n, int l, int t, int w, int h, QFrame::Shape s) {
        auto *f = new QFrame(this);
        f->setObjectName(QStringLiteral("Line%1").arg(n));
        f->setFrameShape(s);
        f->setFrameShadow(QFrame::Sunken);
        place(f, l, t, w, h);
    };
    linha(1, left, top, width, 30, QFrame::HLine);
    linha(2, left, top + height - 30, width, 30, QFrame::HLine);
    linha(3, left, top, 30, height, QFrame::VLine);
    linha(4, left + width - 30, top, 30, height, QFrame::VLine);
}

// `foco` must not be null. The box is marked as waiting before it gets the focus, so its entry
// handler finds the mark whenever it runs; without it RegisterFormA's entraCodigo would clear the
// description and propose a code afresh.
void RegisterForm::aviso(const QString &texto, QWidget *foco)
{
    msg(ctx(), 64, texto, true);
    // A code box refused empty keeps the screen as typed when it is entered.
    aguardaSeCodigo(foco);
    foco->setFocus();
}

void RegisterForm::recusa(const QString &texto, bool beep)
{
    msg(ctx(), 16, texto, beep);
}

bool RegisterForm::confirmaExclusao()
{
    return msg(ctx(), 36, QStringLiteral("Elimina o registro atual?")) == Resp::Yes;
}

// A refusal clears the fields but leaves the mode as it was; the caller must return on false
// without touching the record.
bool RegisterForm::permite(const QString &flag)
{
    if (ChecaPermissao(ctx(), flag))
        return true;
    limpaCampos();
    return false;
}

// The colours go first because limpaCampos may put the focus into a box, as RegisterFormA's does,
// and painting afterwards would wipe that box's focus colour.
void RegisterForm::limpaCamposFoco()
{
    limpaCores();
    limpaCampos();
}

// The empty mode disables the clear button, which may hold the focus after the click; limpaCampos
// runs second so that it decides where the focus ends.
void RegisterForm::limpa()
{
    setModo(Modo::Vazio);
    limpaCampos();
}

} // namespace kelmo
