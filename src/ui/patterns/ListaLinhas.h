#pragma once
#include "core/FonteLinhas.h"
#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <memory>

class QTimer;

namespace kelmo {

// Lines read at a time after the first screen: some tens of milliseconds of work, so
// that keys and clicks are taken between batches.
constexpr int LoteLinhas = 5000;

// The lines of a list as a model that reads them from their source as they are
// wanted: the view asks for more (canFetchMore/fetchMore) as it scrolls to the end
// of the lines in, and `garante`/`completa` read on before a move past them.
class ModeloLinhas : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ModeloLinhas(QObject *parent = nullptr);
    ~ModeloLinhas() override;

    int rowCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;

    // The lines of `fonte` in place of those listed, none of them read yet.
    void troca(std::unique_ptr<FonteLinhas> fonte);
    // No lines, and none to come.
    void limpa();
    // Reads up to `n` more lines.
    void busca(int n);
    // Reads on until line `i` (the first is 0) is in or the lines end; whether it is.
    bool garante(int i);
    // Reads every line still to come.
    void completa();
    bool completo() const;
    // How many lines there are in all when the source knows it beforehand (-1 otherwise).
    qsizetype total() const;

    QString linha(int i) const { return i >= 0 && i < linhas_.size() ? linhas_[i] : QString(); }
    const QStringList &linhas() const { return linhas_; }
    // Lines a fetch by the view reads.
    int lote = LoteLinhas;
    // A read that failed: the lines read before it stay, and no more are read.
    std::function<void(const DbStatus &)> aoFalhar;

signals:
    // The last line is in.
    void completou();

private:
    QStringList linhas_;
    std::unique_ptr<FonteLinhas> fonte_;
};

// A list of lines (a list box) that fills from a source of lines: the first screen
// as soon as it is read, the rest in batches from a zero-time timer while the window
// goes on taking keys and clicks. Keys, clicks, type-to-seek and selection act as on
// a list holding every line: a move past the lines in (Down, Page Down, End,
// Ctrl+End, a seek) reads what it needs first. The lines keep their order.
class ListaLinhas : public QListView {
    Q_OBJECT
public:
    explicit ListaLinhas(QWidget *parent = nullptr);

    ModeloLinhas *modelo() const { return modelo_; }
    // Lists the lines of `fonte` in place of those listed: the first `primeiroLote`
    // (at least a screenful) at once, then `lote` at a time from the timer.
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

    int primeiroLote = 100;
    int lote = LoteLinhas;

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
    void keyboardSearch(const QString &busca) override;

private:
    void proximoLote();
    ModeloLinhas *modelo_;
    QTimer *timer_;
};

} // namespace kelmo
