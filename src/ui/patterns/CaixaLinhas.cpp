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
    mudou();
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
    // A safety net for what comes in by other ways than typing and pasting (an input
    // method): no line breaks in a box of one line and nothing past the maximum length.
    const QString t = toPlainText();
    QString certo = t;
    if (quebras_ == Quebras::Nenhuma)
        certo.replace(QChar::LineFeed, QChar::Space).replace(QChar::ParagraphSeparator, QChar::Space)
            .replace(QChar::LineSeparator, QChar::Space);
    if (maximo_ > 0 && certo.size() > maximo_)
        certo.truncate(certo.at(maximo_ - 1).isHighSurrogate() ? maximo_ - 1 : maximo_);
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
    const QString t = ev->text();
    const bool quebra = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    const bool escreve = !t.isEmpty() && (quebra || t.at(0).isPrint())
                         && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (escreve && maximo_ > 0) {
        const QTextCursor c = textCursor();
        const qsizetype depois =
            toPlainText().size() - (c.selectionEnd() - c.selectionStart()) + (quebra ? 1 : t.size());
        if (depois > maximo_) {
            ev->accept(); // a full box takes no more, as a one-line box
            return;
        }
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
