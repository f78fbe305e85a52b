#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace kelmo {

CaixaLinhas::CaixaLinhas(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, &CaixaLinhas::mudou);
}

void CaixaLinhas::setText(const QString &texto)
{
    if (texto == toPlainText())
        return;
    setPlainText(texto);
}

void CaixaLinhas::setMaxLength(int maximo)
{
    maximo_ = qMax(0, maximo);
}

void CaixaLinhas::setQuebras(Quebras q)
{
    quebras_ = q;
    mudou();
}

void CaixaLinhas::setCursorPosition(int posicao)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, posicao, int(toPlainText().size())));
    setTextCursor(c);
}

void CaixaLinhas::avisaMudanca()
{
    const QString t = toPlainText();
    if (t == anunciado_)
        return;
    anunciado_ = t;
    emit textoMudou(t);
}

int CaixaLinhas::alturaPara(int linhas) const
{
    const int margem = qCeil(document()->documentMargin());
    return linhas * fontMetrics().lineSpacing() + 2 * (frameWidth() + margem);
}

void CaixaLinhas::mudou()
{
    // A box of one line holds no line break, whoever puts it there: each becomes a
    // blank. What is typed, pasted or committed by an input method keeps to the
    // maximum length on its way in (ui/patterns/VigiaDigitacao.cpp, cola()); the
    // text the program writes is kept whole, as in a one-line box.
    const QString t = toPlainText();
    QString certo = t;
    if (quebras_ == Quebras::Nenhuma)
        certo.replace(QChar::LineFeed, QChar::Space).replace(QChar::ParagraphSeparator, QChar::Space)
            .replace(QChar::LineSeparator, QChar::Space);
    if (certo != t) {
        const int caret = cursorPosition();
        {
            const QSignalBlocker bloqueio(this);
            setPlainText(certo);
        }
        setCursorPosition(caret);
    }
    avisaMudanca();
}

void CaixaLinhas::keyPressEvent(QKeyEvent *ev)
{
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (quebras_ != Quebras::Digitadas) {
            ev->ignore(); // a line break is never typed
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(ev);
}

bool CaixaLinhas::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void CaixaLinhas::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        cola(this, source->text());
}

} // namespace kelmo
