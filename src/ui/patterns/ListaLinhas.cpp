#include "ui/patterns/ListaLinhas.h"
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTimer>
#include <limits>

namespace kelmo {

namespace {
constexpr int kResto = std::numeric_limits<int>::max() / 2; // "every line still to come"
}

// ---------------------------------------------------------------- ModeloLinhas

ModeloLinhas::ModeloLinhas(QObject *parent) : QAbstractListModel(parent) {}

ModeloLinhas::~ModeloLinhas() = default;

int ModeloLinhas::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(linhas_.size());
}

QVariant ModeloLinhas::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || i.row() >= linhas_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return linhas_.at(i.row());
}

Qt::ItemFlags ModeloLinhas::flags(const QModelIndex &i) const
{
    return i.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void ModeloLinhas::troca(std::unique_ptr<FonteLinhas> fonte)
{
    beginResetModel();
    linhas_.clear();
    fonte_ = std::move(fonte);
    endResetModel();
}

void ModeloLinhas::limpa()
{
    troca(nullptr);
}

bool ModeloLinhas::completo() const
{
    return !fonte_;
}

qsizetype ModeloLinhas::total() const
{
    return fonte_ ? fonte_->total() : linhas_.size();
}

void ModeloLinhas::busca(int n)
{
    if (!fonte_ || n <= 0)
        return;
    // The source is let go before anyone hears of the end or of a failure, so that a
    // message shown meanwhile cannot start another read.
    std::unique_ptr<FonteLinhas> fonte = std::move(fonte_);
    auto r = fonte->mais(n);
    const bool fim = !r.ok() || fonte->acabou();
    if (!fim)
        fonte_ = std::move(fonte);
    if (!r.value.isEmpty()) {
        const int de = int(linhas_.size());
        beginInsertRows({}, de, de + int(r.value.size()) - 1);
        for (const QString &l : std::as_const(r.value))
            linhas_.acrescenta(l);
        endInsertRows();
    }
    if (!r.ok())
        emit falhou(r.status);
    if (fim)
        emit completou();
}

bool ModeloLinhas::garante(int i)
{
    while (i >= linhas_.size() && !completo())
        busca(std::max(lote_, int(i - linhas_.size()) + 1));
    return i >= 0 && i < linhas_.size();
}

void ModeloLinhas::completa()
{
    while (!completo())
        busca(kResto);
}

int ModeloLinhas::procura(const QString &texto, int de)
{
    de = std::max(0, de);
    for (int i = de; garante(i); ++i)
        if (linhas_.comeca(i, texto))
            return i;
    for (int i = 0; i < de && i < linhas_.size(); ++i)
        if (linhas_.comeca(i, texto))
            return i;
    return -1;
}

// ---------------------------------------------------------------- ListaLinhas

ListaLinhas::ListaLinhas(QWidget *parent) : QListView(parent), modelo_(new ModeloLinhas(this)), timer_(new QTimer(this))
{
    // Every line is one row of the same font, so the view need not measure each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(modelo_);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &ListaLinhas::proximoLote);
    connect(modelo_, &ModeloLinhas::completou, this, [this] {
        timer_->stop();
        emit completou();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { emit currentRowChanged(atual.isValid() ? atual.row() : -1); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { emit linhaClicada(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit linhaDuploClique(i.row()); });
}

void ListaLinhas::preenche(std::unique_ptr<FonteLinhas> fonte)
{
    timer_->stop();
    modelo_->troca(std::move(fonte));
    modelo_->busca(std::max(primeiroLote_, linhasPorPagina() + 1));
    if (!modelo_->completo())
        timer_->start();
}

void ListaLinhas::preenche(const QStringList &linhas)
{
    preenche(fonteDeLinhas({linhas, DbStatus()}));
}

void ListaLinhas::limpa()
{
    timer_->stop();
    modelo_->limpa();
}

void ListaLinhas::completa()
{
    timer_->stop();
    modelo_->completa();
}

void ListaLinhas::para()
{
    timer_->stop();
}

void ListaLinhas::proximoLote()
{
    modelo_->busca(modelo_->lote());
    emit loteLido(count(), modelo_->total());
    if (modelo_->completo())
        timer_->stop();
}

int ListaLinhas::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListaLinhas::setCurrentRow(int i)
{
    if (i >= 0)
        modelo_->garante(i);
    selectionModel()->setCurrentIndex(modelo_->index(i, 0), QItemSelectionModel::ClearAndSelect);
}

bool ListaLinhas::atualSelecionada() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() && selectionModel()->isSelected(i);
}

int ListaLinhas::linhasPorPagina() const
{
    const int altura = count() > 0 ? sizeHintForRow(0) : fontMetrics().lineSpacing();
    return std::max(1, std::max(viewport()->height(), height()) / std::max(1, altura));
}

QRect ListaLinhas::retanguloDaLinha(int i) const
{
    return visualRect(modelo_->index(i, 0));
}

QModelIndex ListaLinhas::moveCursor(CursorAction acao, Qt::KeyboardModifiers mods)
{
    const int atual = currentRow();
    switch (acao) {
    case MoveDown:
    case MoveNext:
        modelo_->garante(atual + 1);
        break;
    case MovePageDown:
        modelo_->garante(atual + linhasPorPagina() + 1);
        break;
    case MoveEnd: // End and Ctrl+End
        completa();
        break;
    default:
        break;
    }
    return QListView::moveCursor(acao, mods);
}

void ListaLinhas::keyboardSearch(const QString &busca)
{
    // As QAbstractItemView seeks in a list holding every line: keys typed within the
    // application's keyboard interval make one text; a new text, or the same letter
    // again, starts after the current line; the line found is the first that begins
    // with the text, going round to the top. Here the lines after those in are read a
    // batch at a time only until one matches, and the top is gone round to only once
    // every line is in.
    if (count() == 0 && !modelo_->garante(0))
        return;
    const bool havia = ultimaTecla_.isValid();
    const qint64 passou = havia ? ultimaTecla_.restart() : 0;
    if (!havia)
        ultimaTecla_.start();
    const QModelIndex atual = currentIndex();
    int de = atual.isValid() ? atual.row() : 0;
    bool pula = false;
    if (busca.isEmpty() || !havia || passou > QApplication::keyboardInputInterval()) {
        digitado_ = busca;
        pula = atual.isValid();
    } else {
        digitado_ += busca;
    }
    if (digitado_.size() > 1 && digitado_.count(digitado_.back()) == digitado_.size())
        pula = true;
    if (pula)
        de = modelo_->garante(de + 1) ? de + 1 : 0;
    const int achada = modelo_->procura(digitado_, de);
    if (achada >= 0)
        setCurrentIndex(modelo_->index(achada, 0));
}

} // namespace kelmo
