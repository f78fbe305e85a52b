/*
 * Builds the labels, boxes and buttons of a fixed-layout screen, each created as a child of one
 * parent widget, which then owns and deletes it. Positions arrive in twips and are converted in
 * one place; the boxes also go through a caller-supplied focus hook.
 */
#include "ui/patterns/TelaFixa.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MaskedEdit.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

namespace {
void poe(QWidget *w, int l, int t, int width, int height)
{
    w->setGeometry(FormBase::tw(l), FormBase::tw(t), FormBase::tw(width), FormBase::tw(height));
}
} // namespace

// The hook must hold a callable: the text, multi-line and date boxes invoke it unchecked, and an
// empty std::function throws.
TelaFixa::TelaFixa(QWidget *tela, const QFont &fonte, std::function<void(QWidget *, int, int)> foco)
    : tela_(tela), fonte_(fonte), foco_(std::move(foco))
{
}

QLabel *TelaFixa::rotulo(const char *nome, const QString &texto, int l, int t, int w, int h) const
{
    auto *x = new QLabel(texto, tela_);
    x->setObjectName(QString::fromLatin1(nome));
    x->setFont(fonte_);
    poe(x, l, t, w, h);
    return x;
}

// A sunken panel, 285 twips high like the single-line boxes, created empty for the caller to fill.
QLabel *TelaFixa::descricao(const char *nome, int l, int t, int w) const
{
    QLabel *x = rotulo(nome, QString(), l, t, w, 285);
    x->setFrameShape(QFrame::Panel);
    x->setFrameShadow(QFrame::Sunken);
    return x;
}

QLineEdit *TelaFixa::caixa(const char *nome, int l, int t, int w, int maximo) const
{
    auto *x = new QLineEdit(tela_);
    x->setObjectName(QString::fromLatin1(nome));
    x->setFont(fonte_);
    limitaDigitacao(x, maximo);
    poe(x, l, t, w, 285);
    foco_(x, 0, -1);
    return x;
}

CaixaLinhas *TelaFixa::linhas(const char *nome, int l, int t, int w, int linhas, int maximo) const
{
    auto *x = new CaixaLinhas(tela_);
    x->setObjectName(QString::fromLatin1(nome));
    x->setFont(fonte_);
    limitaDigitacao(x, maximo);
    poe(x, l, t, w, 285);
    // Replaces the 285 just set, and pins the height so that later resizes cannot change it.
    x->setFixedHeight(x->alturaPara(linhas));
    foco_(x, 0, -1);
    return x;
}

QToolButton *TelaFixa::lupa(const char *nome, int l, int t) const
{
    auto *b = new QToolButton(tela_);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("…"));
    // Slightly taller than a box on the same row: with t = 285 the button spans 265 to 595, the
    // box 285 to 570.
    poe(b, l, t - 20, 375, 330);
    return b;
}

MaskedEdit *TelaFixa::data(const char *nome, int l, int t) const
{
    auto *x = new MaskedEdit(QString::fromLatin1(MaskedEdit::Data), tela_);
    x->setObjectName(QString::fromLatin1(nome));
    x->setFont(fonte_);
    x->setAoEntrar(MaskedEdit::AoEntrar::TudoOuCaretNoInicio);
    poe(x, l, t, 1335, 285);
    foco_(x, 0, 0);
    return x;
}

} // namespace kelmo
