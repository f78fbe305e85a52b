#pragma once
#include "core/FonteLinhas.h"
#include "core/LinhasCompactas.h"
#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QListView>
#include <memory>

class QTimer;

namespace kelmo {

// Lines read at a time after the first screen: some tens of milliseconds of work, so
// that keys and clicks are taken between batches.
constexpr int LoteLinhas = 5000;

// The lines of a list as a model that reads them from their source when asked:
// `busca` a batch, `garante` on to a line, `completa` to the end. The lines are kept
// compact (UTF-8) and made text again when shown.
class ModeloLinhas : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ModeloLinhas(QObject *parent = nullptr);
    ~ModeloLinhas() override;

    int rowCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;

    // The lines of `fonte` in place of those listed, none of them read yet.
    void troca(std::unique_ptr<FonteLinhas> fonte);
    // No lines, and none to come.
    void limpa();
    // Reads up to `n` more lines.
    void busca(int n);
    // Reads on, a batch at a time, until line `i` (the first is 0) is in or the lines
    // end; whether it is.
    bool garante(int i);
    // Reads every line still to come.
    void completa();
    bool completo() const;
    // How many lines there are in all when the source knows it beforehand (-1 otherwise).
    qsizetype total() const;

    QString linha(int i) const { return linhas_.at(i); }
    QStringList linhas() const { return linhas_.todas(); }
    // The first line from `de` on that begins with `texto` (letter case aside), reading
    // on a batch at a time only until one does, then from the top to `de` once every
    // line is in; -1 when none does.
    int procura(const QString &texto, int de);

    // Lines a batch reads.
    void setLote(int n) { lote_ = std::max(1, n); }
    int lote() const { return lote_; }

signals:
    // The last line is in.
    void completou();
    // A read failed: the lines read before it stay, and no more are read.
    void falhou(const DbStatus &st);

private:
    LinhasCompactas linhas_;
    std::unique_ptr<FonteLinhas> fonte_;
    int lote_ = LoteLinhas;
};

// A list of lines (a list box) that fills from a source of lines: the first screen
// as soon as it is read, the rest in batches from a zero-time timer while the window
// goes on taking keys and clicks. Keys, clicks, type-to-seek and selection act as on
// a list holding every line: a move past the lines in (Down, Page Down, End,
// Ctrl+End) reads what it needs first, and a seek reads on only until a line matches.
// The lines keep their order.
class ListaLinhas : public QListView {
    Q_OBJECT
public:
    explicit ListaLinhas(QWidget *parent = nullptr);

    ModeloLinhas *modelo() const { return modelo_; }
    // Lists the lines of `fonte` in place of those listed: the first `primeiroLote()`
    // (at least a screenful) at once, then `lote()` at a time from the timer.
    void preenche(std::unique_ptr<FonteLinhas> fonte);
    void preenche(const QStringList &linhas);
    void limpa();
    // Reads every line still to come at once.
    void completa();
    // Whether every line is in.
    bool completo() const { return modelo_->completo(); }
    // Stops the timer's batches (a closing window); a move past the lines in still
    // reads what it needs.
    void para();

    int count() const { return modelo_->rowCount(); }
    QString linha(int i) const { return modelo_->linha(i); }
    QStringList linhas() const { return modelo_->linhas(); }
    int currentRow() const;
    // Makes line `i` current and selected, as a click does, reading on to it first;
    // -1 leaves no line current.
    void setCurrentRow(int i);
    // Whether the current line is also selected (taking the focus marks a current
    // line without selecting it).
    bool atualSelecionada() const;
    // Lines on one page of the list.
    int linhasPorPagina() const;
    QRect retanguloDaLinha(int i) const;

    // A seek of typed text (what a key typed into the list does).
    void keyboardSearch(const QString &busca) override;

    void setPrimeiroLote(int n) { primeiroLote_ = n; }
    int primeiroLote() const { return primeiroLote_; }
    void setLote(int n) { modelo_->setLote(n); }
    int lote() const { return modelo_->lote(); }

signals:
    void currentRowChanged(int linha);
    void linhaClicada(int linha);
    void linhaDuploClique(int linha);
    // The last line is in.
    void completou();
    // A batch from the timer came in (the lines so far, the lines in all or -1).
    void loteLido(int linhas, qsizetype total);

protected:
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers mods) override;

private:
    void proximoLote();
    ModeloLinhas *modelo_;
    QTimer *timer_;
    int primeiroLote_ = 100;
    // The text typed so far in a seek, and when its last key came.
    QString digitado_;
    QElapsedTimer ultimaTecla_;
};

} // namespace kelmo
