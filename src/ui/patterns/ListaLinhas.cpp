#include "ui/patterns/ListaLinhas.h"
#include "core/Adiamento.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <limits>
#include <string>
#include <utility>

namespace kelmo {

namespace {
constexpr int kResto = std::numeric_limits<int>::max() / 2; // "every line still to come"
// Lines read with a line a seek found in the database: a screenful.
constexpr int kPrimeiras = 100;

qint64 relogioMonotono()
{
    static const QElapsedTimer desde = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return desde.elapsed();
}
}

// ---------------------------------------------------------------- ModeloLinhas

ModeloLinhas::ModeloLinhas(QObject *parent) : QAbstractListModel(parent)
{
    trechos_.emplace_back();
}

ModeloLinhas::~ModeloLinhas() = default;

int ModeloLinhas::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    qsizetype n = 0;
    for (const Trecho &t : trechos_)
        n += t.tamanho();
    return int(n);
}

std::pair<size_t, qsizetype> ModeloLinhas::onde(qsizetype i) const
{
    for (size_t t = 0; t + 1 < trechos_.size(); ++t) {
        if (i < trechos_[t].tamanho())
            return {t, i};
        i -= trechos_[t].tamanho();
    }
    return {trechos_.size() - 1, i};
}

qsizetype ModeloLinhas::inicio(size_t t) const
{
    qsizetype n = 0;
    for (size_t k = 0; k < t; ++k)
        n += trechos_[k].tamanho();
    return n;
}

size_t ModeloLinhas::aLer() const
{
    for (size_t t = 0; t < trechos_.size(); ++t)
        if (trechos_[t].fonte)
            return t;
    return std::string::npos;
}

bool ModeloLinhas::lida(int i) const
{
    if (i < 0)
        return false;
    const auto [t, k] = onde(i);
    return k < trechos_[t].linhas.size();
}

QVariant ModeloLinhas::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || i.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto [t, k] = onde(i.row());
    if (k < trechos_[t].linhas.size())
        return trechos_[t].linhas.at(k);
    // A row still blank is being shown: its lines are read once the painting is over
    // (a model does not change while a view asks it for data).
    if (i.row() > mostrada_) {
        if (mostrada_ < 0)
            adia(const_cast<ModeloLinhas *>(this), [this] {
                const int ate = std::exchange(mostrada_, -1);
                const_cast<ModeloLinhas *>(this)->garante(ate);
            });
        mostrada_ = i.row();
    }
    return QString();
}

Qt::ItemFlags ModeloLinhas::flags(const QModelIndex &i) const
{
    return i.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void ModeloLinhas::troca(std::unique_ptr<FonteLinhas> fonte)
{
    beginResetModel();
    trechos_.clear();
    trechos_.emplace_back();
    trechos_.back().fonte = std::move(fonte);
    mostrada_ = -1;
    endResetModel();
}

void ModeloLinhas::limpa()
{
    troca(nullptr);
}

bool ModeloLinhas::completo() const
{
    return aLer() == std::string::npos;
}

qsizetype ModeloLinhas::total() const
{
    if (completo())
        return rowCount();
    return trechos_.size() == 1 ? trechos_.front().fonte->total() : -1;
}

QString ModeloLinhas::linha(int i)
{
    if (!garante(i))
        return QString();
    const auto [t, k] = onde(i);
    return trechos_[t].linhas.at(k);
}

QStringList ModeloLinhas::linhas() const
{
    QStringList out;
    for (const Trecho &t : trechos_)
        out << t.linhas.todas();
    return out;
}

void ModeloLinhas::le(size_t t, int n)
{
    if (t >= trechos_.size() || !trechos_[t].fonte || n <= 0)
        return;
    // The source is let go before anyone hears of the end or of a failure, so that a
    // message shown meanwhile cannot start another read.
    std::unique_ptr<FonteLinhas> fonte = std::move(trechos_[t].fonte);
    auto r = fonte->mais(n);
    const bool fim = !r.ok() || fonte->acabou();
    Trecho &tr = trechos_[t];
    if (!fim)
        tr.fonte = std::move(fonte);
    const qsizetype de = inicio(t) + tr.linhas.size();
    const qsizetype lidas = r.value.size();
    // The lines first take the place of rows shown blank, then come as new rows.
    const qsizetype cobertas = std::min(lidas, tr.previstas);
    for (qsizetype k = 0; k < cobertas; ++k)
        tr.linhas.acrescenta(r.value[k]);
    tr.previstas -= cobertas;
    if (cobertas > 0)
        emit dataChanged(index(int(de)), index(int(de + cobertas - 1)));
    if (lidas > cobertas) {
        beginInsertRows({}, int(de + cobertas), int(de + lidas - 1));
        for (qsizetype k = cobertas; k < lidas; ++k)
            trechos_[t].linhas.acrescenta(r.value[k]);
        endInsertRows();
    }
    if (fim && trechos_[t].previstas > 0) {
        // Fewer lines than the database counted: the blank rows left go.
        beginRemoveRows({}, int(de + lidas), int(de + lidas + trechos_[t].previstas - 1));
        trechos_[t].previstas = 0;
        endRemoveRows();
    }
    if (!r.ok()) {
        encerra();
        emit falhou(r.status);
    }
    if (completo())
        emit completou();
}

void ModeloLinhas::redimensiona(qsizetype de, qsizetype eram, qsizetype agora, const std::function<void()> &muda)
{
    if (agora > eram) {
        beginInsertRows({}, int(de + eram), int(de + agora - 1));
        muda();
        endInsertRows();
    } else if (agora < eram) {
        beginRemoveRows({}, int(de + agora), int(de + eram - 1));
        muda();
        endRemoveRows();
    } else {
        muda();
    }
}

bool ModeloLinhas::leFim(size_t t, int n)
{
    if (t + 1 >= trechos_.size() || !trechos_[t].fonte)
        return false;
    auto r = trechos_[t].fonte->ultimas(n);
    if (!r)
        return false;
    const qsizetype base = inicio(t) + trechos_[t].linhas.size();
    const qsizetype eram = trechos_[t].previstas;
    const qsizetype lidas = r->value.size();
    const bool fim = !r->ok() || trechos_[t].fonte->acabou();
    // The lines read take the place of the last blank rows; when none is left to come
    // the blank rows are as many as the lines.
    const qsizetype ficam = fim ? 0 : std::max<qsizetype>(0, eram - lidas);
    Trecho novo;
    for (const QString &l : std::as_const(r->value))
        novo.linhas.acrescenta(l);
    const auto aplica = [&] {
        trechos_[t].previstas = ficam;
        if (fim)
            trechos_[t].fonte.reset();
        trechos_.insert(trechos_.begin() + qsizetype(t) + 1, std::move(novo));
    };
    const qsizetype agora = ficam + lidas;
    redimensiona(base, eram, agora, aplica);
    if (lidas > 0)
        emit dataChanged(index(int(base + ficam)), index(int(base + agora - 1)));
    if (!r->ok()) {
        encerra();
        emit falhou(r->status);
    }
    if (completo())
        emit completou();
    return true;
}

void ModeloLinhas::encerra()
{
    for (size_t t = 0; t < trechos_.size(); ++t) {
        trechos_[t].fonte.reset();
        if (trechos_[t].previstas > 0) {
            const qsizetype de = inicio(t) + trechos_[t].linhas.size();
            beginRemoveRows({}, int(de), int(de + trechos_[t].previstas - 1));
            trechos_[t].previstas = 0;
            endRemoveRows();
        }
    }
}

void ModeloLinhas::busca(int n)
{
    le(aLer(), n);
}

bool ModeloLinhas::garante(int i)
{
    if (i < 0)
        return false;
    while (!lida(i)) {
        if (i < rowCount()) {
            // A blank row: its run reads on to it, or back to it from the end when it
            // lies nearer the end.
            const auto [t, k] = onde(i);
            const Trecho &tr = trechos_[t];
            const qsizetype doInicio = k - tr.linhas.size(), doFim = tr.tamanho() - k;
            if (doFim < doInicio && leFim(t, int(std::max<qsizetype>(lote_, doFim))))
                continue;
            le(t, int(std::max<qsizetype>(lote_, doInicio + 1)));
        } else {
            const size_t t = aLer();
            if (t == std::string::npos)
                return false;
            le(t, std::max(lote_, i - rowCount() + 1));
        }
    }
    return true;
}

void ModeloLinhas::completa()
{
    for (size_t t = aLer(); t != std::string::npos; t = aLer())
        le(t, kResto);
}

int ModeloLinhas::divide(size_t t, qsizetype antes, std::unique_ptr<FonteLinhas> daLinha)
{
    const bool ultimo = t + 1 == trechos_.size();
    const qsizetype base = inicio(t) + trechos_[t].linhas.size();
    const qsizetype eram = trechos_[t].previstas;
    Trecho novo;
    novo.fonte = std::move(daLinha);
    // The rows shown blank after those still to come before the line found are the
    // new run's, the line found among them; the last run shows only what is read.
    novo.previstas = ultimo ? 0 : std::max<qsizetype>(1, eram - antes);
    const qsizetype agora = antes + novo.previstas;
    const auto aplica = [&] {
        trechos_[t].previstas = antes;
        trechos_.insert(trechos_.begin() + qsizetype(t) + 1, std::move(novo));
    };
    redimensiona(base, eram, agora, aplica);
    // The line found and a screenful after it, and a screenful before it, so that the
    // window round it shows lines (not blank rows) whatever its place.
    size_t u = t + 1;
    le(u, kPrimeiras);
    if (trechos_[t].previstas > 0 && leFim(t, kPrimeiras))
        ++u;
    return u < trechos_.size() && !trechos_[u].linhas.isEmpty() ? int(inicio(u)) : -1;
}

int ModeloLinhas::procuraEntre(const QString &texto, qsizetype de, qsizetype ate)
{
    for (size_t t = onde(de).first; t < trechos_.size(); ++t) {
        const qsizetype base = inicio(t);
        qsizetype k = std::max<qsizetype>(0, de - base);
        // The lines read, and those a read made on the way.
        for (;;) {
            for (; k < trechos_[t].linhas.size(); ++k) {
                if (ate >= 0 && base + k >= ate)
                    return -1;
                if (trechos_[t].linhas.comeca(k, texto))
                    return int(base + k);
            }
            if (!trechos_[t].fonte)
                break;
            auto achada = trechos_[t].fonte->procura(texto);
            if (!achada) {
                // A source that cannot seek is read on until a line matches.
                le(t, lote_);
                continue;
            }
            if (!achada->ok()) {
                encerra();
                emit falhou(achada->status);
                return -1;
            }
            if (achada->value.antes >= 0)
                return divide(t, achada->value.antes, std::move(achada->value.daLinha));
            break;
        }
        if (ate >= 0 && inicio(t + 1) >= ate)
            return -1;
    }
    return -1;
}

int ModeloLinhas::procura(const QString &texto, int de)
{
    de = std::max(0, de);
    const int achada = procuraEntre(texto, de, -1);
    return achada >= 0 ? achada : procuraEntre(texto, 0, de);
}

// ---------------------------------------------------------------- ListaLinhas

ListaLinhas::ListaLinhas(QWidget *parent)
    : QListView(parent), modelo_(new ModeloLinhas(this)), timer_(new QTimer(this)), relogio_(relogioMonotono)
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
    // A move onto a row still blank (up from a line a seek found) reads it first.
    const QModelIndex alvo = QListView::moveCursor(acao, mods);
    if (!alvo.isValid() || modelo_->lida(alvo.row()))
        return alvo;
    const int linha = alvo.row();
    modelo_->garante(linha);
    return modelo_->index(std::min(linha, count() - 1), 0);
}

void ListaLinhas::keyPressEvent(QKeyEvent *e)
{
    // A key that seeks is timed when it was pressed, or else when it came.
    teclaAtual_ = Tecla{e->timestamp(), relogio_(), 0};
    const auto fim = qScopeGuard([this] { teclaAtual_.reset(); });
    QListView::keyPressEvent(e);
}

void ListaLinhas::keyboardSearch(const QString &busca)
{
    // As QAbstractItemView seeks in a list holding every line: keys typed within the
    // application's keyboard interval make one text; a new text, or the same letter
    // again, starts after the current line; the line found is the first that begins
    // with the text, going round to the top. Here the lines after those in are read a
    // batch at a time only until one matches, and the top is gone round to only once
    // every line is in.
    //
    // The interval is the user's pause between two keys, not the time the list took
    // to seek: keys pressed while a seek was slow wait in the queue and still make
    // one text. It is told by the times the window system gave the keys; a key
    // without one is timed from the end of the last key's seek to when it came.
    if (count() == 0 && !modelo_->garante(0))
        return;
    const Tecla tecla = teclaAtual_.value_or(Tecla{0, relogio_(), 0});
    qint64 pausa = 0;
    if (ultimaTecla_) {
        if (tecla.hora != 0 && ultimaTecla_->hora != 0)
            pausa = tecla.hora >= ultimaTecla_->hora ? qint64(tecla.hora - ultimaTecla_->hora)
                                                     : std::numeric_limits<qint64>::max();
        else
            pausa = tecla.chegou - ultimaTecla_->acabou;
    }
    const bool havia = ultimaTecla_.has_value();
    ultimaTecla_ = tecla;
    const auto acaba = qScopeGuard([this] { ultimaTecla_->acabou = relogio_(); });
    const QModelIndex atual = currentIndex();
    int de = atual.isValid() ? atual.row() : 0;
    bool pula = false;
    if (busca.isEmpty() || !havia || pausa > QApplication::keyboardInputInterval()) {
        digitado_ = busca;
        pula = atual.isValid();
    } else {
        digitado_ += busca;
    }
    if (digitado_.size() > 1 && digitado_.count(digitado_.back()) == digitado_.size())
        pula = true;
    if (pula)
        ++de; // past the last line: the seek goes round to the top
    const int achada = modelo_->procura(digitado_, de);
    if (achada >= 0)
        setCurrentIndex(modelo_->index(achada, 0));
}

} // namespace kelmo
