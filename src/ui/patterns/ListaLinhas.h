#pragma once
#include "core/FonteLinhas.h"
#include "core/LinhasCompactas.h"
#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kelmo {

// Lines read at a time after the first screen: some tens of milliseconds of work, so
// that keys and clicks are taken between batches.
constexpr int LoteLinhas = 5000;

// The lines of a list as a model that reads them from their source when asked:
// `busca` a batch, `garante` on to a line, `completa` to the end. The lines are kept
// compact (UTF-8) and made text again when shown.
//
// A seek the source can make in the database (`FonteLinhas::procura`) finds a line
// far ahead without reading those before it: the list then holds the lines read up
// to the seek, as many rows as the database counts still to come before the line
// found (blank until read), and the lines from the one found on. The rows left blank
// are read, in order, by the batches that follow, by a move onto them, or as soon as
// they are shown; when they are read their count is made good (a row stored or
// removed meanwhile, or turned away as it is read).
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
    // Reads up to `n` more lines (the first rows still blank, or after the last).
    void busca(int n);
    // Reads on, a batch at a time, until line `i` (the first is 0) is in or the lines
    // end; whether it is.
    bool garante(int i);
    // Reads every line still to come.
    void completa();
    bool completo() const;
    // How many lines there are in all when the source knows it beforehand (-1 otherwise).
    qsizetype total() const;

    // Line `i`, read first when it is still to come.
    QString linha(int i);
    // Every line read, in order.
    QStringList linhas() const;
    // Whether line `i` has been read (a row still blank has not).
    bool lida(int i) const;
    // The first line from `de` on that begins with `texto` (letter case aside): the
    // lines read first, then those still to come (sought in the database where the
    // source can, else read on a batch at a time until one matches), then from the top
    // to `de` once every line after it has been looked at; -1 when none does.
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
    // A run of lines in the list's order: those read, then, up to the next run, those
    // still to come from `fonte`, `previstas` of them shown as blank rows.
    struct Trecho {
        LinhasCompactas linhas;
        std::unique_ptr<FonteLinhas> fonte;
        qsizetype previstas = 0;
        qsizetype tamanho() const { return linhas.size() + previstas; }
    };
    // The run row `i` lies in and its place in it (past the last row: the last run).
    std::pair<size_t, qsizetype> onde(qsizetype i) const;
    qsizetype inicio(size_t t) const;
    // The first run with lines still to come, or npos.
    size_t aLer() const;
    // Reads up to `n` more lines of run `t`.
    void le(size_t t, int n);
    // Reads up to the last `n` lines still to come of run `t` (a run of their own
    // after it); whether its source can read so.
    bool leFim(size_t t, int n);
    // The `eram` rows from row `de` become `agora`, rows added or taken at their end
    // round `muda`, which changes the runs.
    void redimensiona(qsizetype de, qsizetype eram, qsizetype agora, const std::function<void()> &muda);
    // A read failed: nothing more is read and the blank rows go.
    void encerra();
    // Rows from `de` up to `ate` (-1: to the end) for the first line that begins with
    // `texto`.
    int procuraEntre(const QString &texto, qsizetype de, qsizetype ate);
    // Splits run `t` at a line sought in the database: `antes` lines still to come,
    // then the line found and those of `daLinha`; the row of the line found.
    int divide(size_t t, qsizetype antes, std::unique_ptr<FonteLinhas> daLinha);
    std::vector<Trecho> trechos_;
    int lote_ = LoteLinhas;
    // A blank row was shown: the lines up to the last such row are read once the
    // painting is over.
    mutable int mostrada_ = -1;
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
    // Line `i`, read first when it is still to come.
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
    // The clock, in milliseconds, keys are timed on (a monotonic one unless a test
    // sets another).
    void setRelogio(std::function<qint64()> relogio) { relogio_ = std::move(relogio); }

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
    void keyPressEvent(QKeyEvent *e) override;

private:
    void proximoLote();
    ModeloLinhas *modelo_;
    QTimer *timer_;
    int primeiroLote_ = 100;
    // A key of a seek: the time the window system gave it (0: none), and on the
    // list's clock when it came and when its seek was over.
    struct Tecla {
        quint64 hora = 0;
        qint64 chegou = 0, acabou = 0;
    };
    // The text typed so far in a seek, and its last key.
    QString digitado_;
    std::optional<Tecla> ultimaTecla_;
    // The key being handled, while it is.
    std::optional<Tecla> teclaAtual_;
    std::function<qint64()> relogio_;
};

} // namespace kelmo
