#pragma once
#include <QPlainTextEdit>

namespace kelmo {

// A text box of several lines that wraps its text and scrolls up and down: a note
// written as a paragraph. By default it holds one line of text, as a one-line box
// does: Enter and Tab never enter a line break (Tab moves to the next control, Enter
// is left to the box's key handlers and the form), and the text stops at the box's
// maximum length, whether typed, pasted or committed by an input method, as in a
// one-line box; the text the program writes is kept whole. Pasted or dropped text
// passes the box's key rules as typing would (cola() in ui/patterns/FieldKit.h).
// It offers the calls of a one-line box that the field behaviours use.
class CaixaLinhas : public QPlainTextEdit {
    Q_OBJECT
public:
    // What the box does with line breaks.
    enum class Quebras {
        Nenhuma,    // none is ever held: one line of text (the default)
        DoPrograma, // the text the program writes keeps its line breaks; typing and pasting enter none
        Digitadas,  // Enter starts a new line, and so does a line break pasted
    };

    explicit CaixaLinhas(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &texto);
    // The typing limit (limitaDigitacao in ui/patterns/FieldKit.h); 0: no limit.
    int maxLength() const { return maximo_; }
    void setMaxLength(int maximo);
    Quebras quebras() const { return quebras_; }
    void setQuebras(Quebras q);
    int cursorPosition() const { return textCursor().position(); }
    void setCursorPosition(int posicao);
    bool hasSelectedText() const { return textCursor().hasSelection(); }
    QString selectedText() const { return textCursor().selectedText(); }
    // The selection removed.
    void del() { textCursor().removeSelectedText(); }
    // The text put at the caret, in place of the selection.
    void insert(const QString &texto) { insertPlainText(texto); }
    // Sends textoMudou when the text differs from the one last announced (after
    // changes made with the box's signals blocked).
    void avisaMudanca();
    // The height, in pixels, of a box that shows `linhas` lines of its font.
    int alturaPara(int linhas) const;

signals:
    // Every change of the text, typed or written by the program.
    void textoMudou(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void mudou();

    int maximo_ = 0;
    Quebras quebras_ = Quebras::Nenhuma;
    QString anunciado_;
};

} // namespace kelmo
