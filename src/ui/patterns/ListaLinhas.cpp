#include "ui/patterns/ListaLinhas.h"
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
    return linhas_[i.row()];
}

Qt::ItemFlags ModeloLinhas::flags(const QModelIndex &i) const
{
    return i.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

bool ModeloLinhas::canFetchMore(const QModelIndex &pai) const
{
    return !pai.isValid() && !completo();
}

void ModeloLinhas::fetchMore(const QModelIndex &pai)
{
    if (!pai.isValid())
        busca(lote);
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
        linhas_ << r.value;
        endInsertRows();
    }
    if (!r.ok() && aoFalhar)
        aoFalhar(r.status);
    if (fim)
        emit completou();
}

bool ModeloLinhas::garante(int i)
{
    while (i >= linhas_.size() && !completo())
        busca(std::max(lote, int(i - linhas_.size()) + 1));
    return i >= 0 && i < linhas_.size();
}

void ModeloLinhas::completa()
{
    while (!completo())
        busca(kResto);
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
    modelo_->lote = lote;
    modelo_->troca(std::move(fonte));
    modelo_->busca(std::max(primeiroLote, linhasPorPagina() + 1));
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
    modelo_->busca(lote);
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
    // The line found is the first that begins with the text after the current one,
    // going round to the top: it may lie among the lines still to come.
    if (!busca.isEmpty() && !completo())
        completa();
    QListView::keyboardSearch(busca);
}

} // namespace kelmo
