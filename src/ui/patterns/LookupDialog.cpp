#include "ui/patterns/LookupDialog.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "core/TableGateway.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {

QString linhaComChave(const QString &descricao, int largura, const QString &chave)
{
    return ajustaLargura(descricao, largura) + QStringLiteral(" - ") + chave;
}

std::function<QString(const QString &)> cortaChave(int inicio, int tamanho)
{
    return [inicio, tamanho](const QString &linha) { return corta(linha, inicio, tamanho); };
}

void colunasComChave(LookupSpec &spec, const QString &campoDescricao, int largura, const QString &campoChave,
                     int tamanhoChave, std::function<QString(const QString &)> formataChave)
{
    spec.colunas = {campoDescricao, campoChave};
    spec.linha = [largura, formata = std::move(formataChave)](const Row &r) {
        return linhaComChave(r.textAt(0), largura, formata ? formata(r.textAt(1)) : r.textAt(1));
    };
    spec.chave = cortaChave(largura + 4, tamanhoChave);
}

void dimensiona(LookupSpec &spec, int largura, int altura, int topo)
{
    spec.largura = largura;
    spec.altura = altura;
    spec.listaRect = QRect(120, topo, largura - 255, 2820);
    spec.mensagemRect = QRect(0, topo + 2940, largura, 255);
    spec.voltarRect = QRect((largura - 855) / 2, topo + 3300, 855, 615);
    spec.label1Rect = QRect(0, 0, largura, altura);
}

DbResult<QList<Row>> registrosDeLinhas(const DbResult<QStringList> &linhas)
{
    QList<Row> rows;
    rows.reserve(linhas.value.size());
    for (const QString &l : linhas.value)
        rows << Row{{QStringLiteral("linha"), l}};
    return {rows, linhas.status};
}

QString linhaInteira(const Row &r)
{
    return r.text(QStringLiteral("linha"));
}

DbResult<QList<Row>> registrosDaPesquisa(AppContext &ctx, const LookupSpec &spec)
{
    if (spec.registros)
        return spec.registros(ctx);
    return ctx.database().table(spec.tabela).rows(spec.indice, spec.filtro ? spec.filtro(ctx) : Params{}, spec.colunas);
}

DbResult<QStringList> linhasDaPesquisa(AppContext &ctx, const LookupSpec &spec)
{
    auto rows = registrosDaPesquisa(ctx, spec);
    DbResult<QStringList> r;
    r.status = rows.status;
    r.value.reserve(rows.value.size());
    for (const Row &row : std::as_const(rows.value))
        r.value << spec.linha(row);
    return r;
}

// ---------------------------------------------------------------- ListaSimples

ListaSimples::ListaSimples(QWidget *parent) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(edit_);
    lay->addWidget(list_);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    connect(list_, &QListWidget::itemClicked, this, &ListaSimples::escolhe);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *it) { escolhe(it); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) {
        escolhe(it);
        emit ativado();
    });
    aoEnter(edit_, [this] { emit ativado(); });
    aoTeclar(edit_, [this](QKeyEvent *ev) {
        if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const int n = count();
        if (n == 0)
            return false;
        const int pagina = std::max(1, list_->height() / std::max(1, list_->sizeHintForRow(0)) - 1);
        int i = currentIndex();
        switch (ev->key()) {
        case Qt::Key_Down: i = std::min(n - 1, i + 1); break;
        case Qt::Key_Up: i = std::max(0, i - 1); break;
        case Qt::Key_PageDown: i = std::min(n - 1, i + pagina); break;
        case Qt::Key_PageUp: i = std::max(0, i - pagina); break;
        default: return false;
        }
        setCurrentIndex(i);
        return true;
    });
}

void ListaSimples::escolhe(QListWidgetItem *it)
{
    if (!it)
        return;
    edit_->setText(it->text());
    emit selecionado(it->text());
}

QString ListaSimples::text() const
{
    return edit_->text();
}

int ListaSimples::count() const
{
    return list_->count();
}

int ListaSimples::currentIndex() const
{
    return list_->currentRow();
}

void ListaSimples::setCurrentIndex(int i)
{
    if (i < 0 || i >= count())
        return;
    if (list_->currentRow() == i)
        escolhe(list_->item(i));
    else
        list_->setCurrentRow(i);
}

// ---------------------------------------------------------------- LookupDialog

LookupDialog::LookupDialog(AppContext &ctx, QWidget *parent, LookupSpec spec)
    : FormBase(ctx, parent, spec.nome, spec.titulo), spec_(std::move(spec))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setPassFunctionKeys(spec_.passaAtalhos);
    setCentreOffset(spec_.deslocamento);
    setSizeTwips(spec_.largura, spec_.altura);
    const QRect &l1 = spec_.label1Rect;
    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFrameShape(QFrame::Panel);
    label1->setFrameShadow(QFrame::Sunken);
    place(label1, l1.x(), l1.y(), l1.width(), l1.height());
    label1->lower();

    // Built apart and then adopted, so that the form's key preview watches its edit line too.
    lista_ = new ListaSimples(nullptr);
    lista_->setParent(this);
    lista_->show();
    lista_->setObjectName(spec_.lista);
    lista_->setFont(fonteFixa(spec_.fonte));
    const QRect &lr = spec_.listaRect;
    place(lista_, lr.x(), lr.y(), lr.width(), lr.height());
    setMensagemGeometry(spec_.mensagemRect.x(), spec_.mensagemRect.y(), spec_.mensagemRect.width(),
                        spec_.mensagemRect.height());
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(spec_.voltarImagem ? QStringLiteral("Image1") : QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    CmdVoltar->setIconSize(QSize(32, 32));
    CmdVoltar->setFocusPolicy(spec_.voltarImagem ? Qt::NoFocus : Qt::StrongFocus);
    const QRect &vr = spec_.voltarRect;
    place(CmdVoltar, vr.x(), vr.y(), vr.width(), vr.height());
    setTabOrder(lista_->edicao(), CmdVoltar);
    for (const LookupSpec::Titulo &t : spec_.titulos) {
        auto *l = new QLabel(t.texto, this);
        l->setObjectName(t.nome);
        place(l, t.em.x(), t.em.y(), t.em.width(), t.em.height());
    }
    if (spec_.preencheDepois) {
        Progress = new QProgressBar(this);
        Progress->setObjectName(QStringLiteral("Progress"));
        Progress->setTextVisible(false);
        const QRect &pr = spec_.progressoRect;
        place(Progress, pr.x(), pr.y(), pr.width(), pr.height());
    }

    setDica(this, spec_.dicaForm);
    setDica(label1, spec_.dicaLista);
    if (!spec_.voltarImagem)
        setDica(CmdVoltar, spec_.dicaVoltar);

    connect(lista_, &ListaSimples::selecionado, this, [this](const QString &linha) {
        if (spec_.escreveAoSelecionar)
            devolve(linha);
    });
    connect(lista_, &ListaSimples::ativado, this, [this] {
        devolve(lista_->text());
        accept();
    });
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
    aoEnter(CmdVoltar, [this] { CmdVoltar->click(); });
    aoEntrar(CmdVoltar, [this] {
        if (CmdVoltar->hasFocus() && lista_->text().isEmpty())
            lista_->setFocus();
    });

    // Load.
    DbStatus st = spec_.inicializa ? InicializaSistema(ctx) : DbStatus();
    if (!st.ok())
        mostraErro(ctx, st);
    carregou_ = st.ok() && abreTabelas(ctx, {spec_.tabela});
    if (carregou_ && spec_.preencheDepois) {
        preenchido_ = false; // from the timer, once the window is up
    } else if (carregou_) {
        auto linhas = linhasDaPesquisa(ctx, spec_);
        if (!linhas.ok())
            mostraErro(ctx, linhas.status);
        lista_->lista()->addItems(linhas.value);
    } else {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    lista_->setFocus();
}

void LookupDialog::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (!preenchido_ && !timerLigado_) {
        timerLigado_ = true;
        QTimer::singleShot(1, this, &LookupDialog::preenche);
    }
}

void LookupDialog::done(int r)
{
    fechando_ = true;
    ponteiroPadrao(ctx());
    FormBase::done(r);
}

void LookupDialog::preenche()
{
    if (fechando_)
        return;
    auto registros = registrosDaPesquisa(ctx(), spec_);
    if (!registros.ok())
        mostraErro(ctx(), registros.status);
    if (fechando_)
        return;
    Progress->setMaximum(int(registros.value.size()));
    Progress->setValue(0);
    QPointer<LookupDialog> vivo(this);
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        for (const Row &r : std::as_const(registros.value)) {
            if (!vivo || fechando_)
                return; // closed meanwhile: nothing more of the dialog is touched
            lista_->lista()->addItem(spec_.linha(r));
            Progress->setValue(Progress->value() + 1);
            QCoreApplication::processEvents();
        }
    }
    if (!vivo || fechando_)
        return;
    preenchido_ = true;
    Progress->hide();
    if (spec_.alturaPronta > 0)
        setFixedHeight(tw(spec_.alturaPronta));
    ponteiroPadrao(ctx());
}

void LookupDialog::devolve(const QString &linha)
{
    if (spec_.devolveLinha)
        spec_.devolveLinha(ctx().st, linha);
    else
        ctx().st.*spec_.devolucao = spec_.chave(linha);
}

void LookupDialog::relista(const std::function<DbResult<QStringList>()> &ler, bool limpaEdicao)
{
    QListWidget *l = lista_->lista();
    l->clear();
    if (limpaEdicao)
        lista_->edicao()->clear();
    const auto r = ler();
    if (!r.ok())
        mostraErro(ctx(), r.status);
    l->addItems(r.value);
    lista_->edicao()->setFocus();
}

bool LookupDialog::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (pressed || !spec_.moveComCtrl || ev->key() == Qt::Key_Escape)
        return false;
    const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::ControlModifier || (ev->key() != Qt::Key_Home && ev->key() != Qt::Key_End))
        return false;
    if (lista_->count() > 0)
        lista_->setCurrentIndex(ev->key() == Qt::Key_Home ? 0 : lista_->count() - 1);
    return true;
}

} // namespace kelmo
