#include "gym/alunos/ConsultaAluno.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/GravacaoDoDono.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ValorInteiro.h"
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace kelmo {

using alunos::ListaConsultaAluno;

namespace {

// Hides the highlight of the list while no member is selected and the list does not
// have the focus.
class Destaque : public QStyledItemDelegate {
public:
    Destaque(QObject *parent, std::function<bool()> oculta) : QStyledItemDelegate(parent), oculta_(std::move(oculta)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        if (oculta_())
            o->state &= ~QStyle::State_Selected;
    }

private:
    std::function<bool()> oculta_;
};

// The list: reads more lines at either end as the user scrolls or moves there;
// Home and End go to the first and the last line of the whole list.
class TabelaAlunos : public QTableView {
public:
    TabelaAlunos(QWidget *parent, ListaConsultaAluno *modelo) : QTableView(parent), modelo_(modelo)
    {
        setModel(modelo);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setShowGrid(false);
        setWordWrap(false);
        setTabKeyNavigation(false);
        verticalHeader()->hide();
        // Every line has the same height: none is measured.
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        horizontalHeader()->setHighlightSections(false);
        connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int acao) {
            QScrollBar *b = verticalScrollBar();
            const bool sobe = acao == QAbstractSlider::SliderSingleStepSub || acao == QAbstractSlider::SliderPageStepSub
                              || acao == QAbstractSlider::SliderToMinimum || acao == QAbstractSlider::SliderMove;
            if (sobe && b->sliderPosition() <= b->minimum() && modelo_->temAnteriores())
                adia(this, [this] { anteriores(); });
            else if (b->sliderPosition() >= b->maximum() && modelo_->canFetchMore(QModelIndex()))
                adia(this, [this] { modelo_->fetchMore(QModelIndex()); });
        });
    }

    // Moves the highlight to a line and brings it into view.
    void vaiPara(int row)
    {
        if (row < 0 || row >= modelo_->rowCount())
            return;
        const QModelIndex i = modelo_->index(row, 0);
        setCurrentIndex(i);
        scrollTo(i);
    }

    void vaiParaInicio()
    {
        if (!modelo_->noInicio())
            modelo_->carregaInicio();
        vaiPara(0);
    }

    void vaiParaFim()
    {
        if (!modelo_->noFim())
            modelo_->carregaFim();
        vaiPara(modelo_->rowCount() - 1);
    }

    // Reads the lines before the first one held, the lines on screen staying where they are.
    void anteriores()
    {
        if (!modelo_->temAnteriores())
            return;
        const int topo = qMax(0, rowAt(0));
        const int n = modelo_->carregaAnteriores();
        if (n == 0)
            return;
        updateGeometries();
        scrollTo(modelo_->index(topo + n, 0), QAbstractItemView::PositionAtTop);
    }

protected:
    void keyPressEvent(QKeyEvent *ev) override
    {
        const int pagina = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()));
        const int atual = currentIndex().isValid() ? currentIndex().row() : 0;
        switch (ev->key()) {
        case Qt::Key_Home:
            vaiParaInicio();
            ev->accept();
            return;
        case Qt::Key_End:
            vaiParaFim();
            ev->accept();
            return;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            if (atual <= pagina)
                anteriores();
            break;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            if (atual + pagina + 1 >= modelo_->rowCount() && modelo_->canFetchMore(QModelIndex()))
                modelo_->fetchMore(QModelIndex());
            break;
        default:
            break;
        }
        QTableView::keyPressEvent(ev);
    }

private:
    ListaConsultaAluno *modelo_;
};

// The mark of a list that could not be read, in the status strip, before the reason.
const QString AvisoNaoLida = QStringLiteral("Não foi possível ler a lista de alunos: ");

TabelaAlunos *lista(QTableView *v)
{
    return static_cast<TabelaAlunos *>(v);
}

QToolButton *botaoComando(QWidget *parent, const char *nome, const QString &texto)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

ConsultaAluno::ConsultaAluno(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("ConsultaAluno"), QStringLiteral("Consulta de Alunos"))
{
    setPassFunctionKeys(false);
    setEnterMovesOn(false);
    setCentreOffset(-210);
    // Below the commands, the strip of the bar: cut off when the first fill ends.
    setSizeTwips(11310, 6535);

    TxtPesquisa = new QLineEdit(this);
    TxtPesquisa->setObjectName(QStringLiteral("TxtPesquisa"));
    place(TxtPesquisa, 120, 120, 11070, 315);

    modelo_ = new ListaConsultaAluno(ctx, this);
    ListView1 = new TabelaAlunos(this, modelo_);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setItemDelegate(new Destaque(ListView1, [this] { return !selecionado_ && !ListView1->hasFocus(); }));
    place(ListView1, 120, 495, 11070, 4200);
    larguras();
    colunaDeValorInteira(ListView1, alunos::ColValor, tw(alunos::larguraColuna(alunos::ColValor)));

    setMensagemGeometry(0, 4815, 11310, 255);

    CmdNovo = botaoComando(this, "CmdNovo", QStringLiteral("&Novo"));
    CmdAlterar = botaoComando(this, "CmdAlterar", QStringLiteral("&Alterar"));
    CmdMensalidades = botaoComando(this, "CmdMensalidades", QStringLiteral("&Mensalidades"));
    CmdPrograma = botaoComando(this, "CmdPrograma", QStringLiteral("&Imprimir"));
    place(CmdNovo, 120, 5190, 1695, 615);
    place(CmdAlterar, 1935, 5190, 1695, 615);
    place(CmdMensalidades, 3750, 5190, 1695, 615);
    place(CmdPrograma, 5565, 5190, 1695, 615);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    CmdVoltar->setIconSize(QSize(32, 32));
    CmdVoltar->setFocusPolicy(Qt::StrongFocus);
    place(CmdVoltar, 10335, 5190, 855, 615);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    place(Progress, 120, 6160, 11070, 255);

    setTabOrder(TxtPesquisa, ListView1);
    setTabOrder(ListView1, CmdNovo);
    setTabOrder(CmdNovo, CmdAlterar);
    setTabOrder(CmdAlterar, CmdMensalidades);
    setTabOrder(CmdMensalidades, CmdPrograma);
    setTabOrder(CmdPrograma, CmdVoltar);

    setDica(this, QStringLiteral("Tela de consulta de alunos cadastrados."));
    setDica(ListView1, QStringLiteral("Listagem dos alunos cadastrados."));
    setDica(CmdNovo, QStringLiteral("Adiciona um novo aluno."));
    setDica(CmdAlterar, QStringLiteral("Altera o aluno selecionado."));
    setDica(CmdPrograma, QStringLiteral("Imprime o programa do aluno selecionado."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    connect(TxtPesquisa, &QLineEdit::textChanged, this, &ConsultaAluno::pesquisa);
    aoTeclar(TxtPesquisa, [this](QKeyEvent *ev) { return teclaPesquisa(ev); });
    aoEnter(TxtPesquisa, [this] { alterar(); });
    aoEnter(ListView1, [this] { alterar(); });
    connect(ListView1, &QAbstractItemView::clicked, this, &ConsultaAluno::linhaEscolhida);
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                // A line chosen with the keys in the list counts as a click on it.
                if (!destacando_ && atual.isValid() && ListView1->hasFocus())
                    linhaEscolhida(atual);
            });
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, [this] {
        // An emptied list has no member selected.
        if (modelo_->rowCount() == 0)
            marca(false);
    });
    // A read that fails is said, with its reason: the list is never taken for no members.
    connect(modelo_, &ListaConsultaAluno::falhou, this, [this](const DbStatus &st) {
        if (fechando_)
            return;
        mensagem()->setText(AvisoNaoLida + motivoFalha(st));
        mostraFalhaLeitura(this->ctx(), st);
    });
    // Any read that holds the list anew (a refill, the end of the list, a search's
    // lines) takes away the mark of one that could not be read.
    connect(modelo_, &ListaConsultaAluno::lidaDeNovo, this, [this] {
        if (mensagem()->text().startsWith(AvisoNaoLida))
            mensagem()->clear();
    });
    connect(CmdNovo, &QToolButton::clicked, this, &ConsultaAluno::novo);
    connect(CmdAlterar, &QToolButton::clicked, this, &ConsultaAluno::alterar);
    connect(CmdMensalidades, &QToolButton::clicked, this, &ConsultaAluno::mensalidades);
    connect(CmdPrograma, &QToolButton::clicked, this, &ConsultaAluno::programa);
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);

    TxtPesquisa->setFocus();
}

void ConsultaAluno::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (timerLigado_)
        return;
    // The first fill runs once the window is up.
    timerLigado_ = true;
    adia(
        this,
        [this] {
            if (fechando_)
                return;
            ListaAlunos();
        },
        1);
}

void ConsultaAluno::done(int r)
{
    fechando_ = true;
    ponteiroPadrao(ctx());
    FormBase::done(r);
}

void ConsultaAluno::ListaAlunos()
{
    if (fechando_)
        return;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        // The box is emptied without a search: the list is read again from its first
        // line, highlighted, and no member is selected.
        if (!TxtPesquisa->text().isEmpty()) {
            QSignalBlocker semPesquisa(TxtPesquisa);
            TxtPesquisa->clear();
        }
        apagando_ = false;
        marca(false);
        larguras();
        // A failed read is said and leaves the list marked as not read; the next
        // read that works takes the mark away (lidaDeNovo).
        modelo_->carregaInicio();
        destaca(0);
        if (!preenchido_) {
            const int linhas = modelo_->rowCount();
            Progress->setMaximum(qMax(1, linhas));
            Progress->setValue(linhas);
            Progress->hide();
            setFixedHeight(tw(AlturaPronta));
        }
    }
    preenchido_ = true;
    ponteiroPadrao(ctx());
}

void ConsultaAluno::larguras()
{
    // Only a width the user changed is set again: setting one costs the header's
    // measures even when it does not change.
    QHeaderView *h = ListView1->horizontalHeader();
    for (int c = 0; c < alunos::NumColunas; ++c)
        if (const int w = tw(alunos::larguraColuna(c)); h->sectionSize(c) != w)
            h->resizeSection(c, w);
}

QString ConsultaAluno::codigoSelecionado() const
{
    const QModelIndex i = ListView1->currentIndex();
    if (!selecionado_ || !i.isValid())
        return QString();
    return alunos::textoColuna(modelo_->linha(i.row()), alunos::ColCodigo);
}

void ConsultaAluno::marca(bool selecionado)
{
    selecionado_ = selecionado;
    ListView1->viewport()->update();
}

void ConsultaAluno::destaca(int row)
{
    destacando_ = true;
    lista(ListView1)->vaiPara(row);
    destacando_ = false;
}

void ConsultaAluno::destacaPrimeira()
{
    destacando_ = true;
    lista(ListView1)->vaiParaInicio();
    destacando_ = false;
}

void ConsultaAluno::pesquisa(const QString &texto)
{
    // Text the program wrote (a click on a line) starts no search.
    if (!texto.isEmpty() && QApplication::focusWidget() != TxtPesquisa)
        return;
    if (texto.isEmpty())
        destacaPrimeira();
    if (apagando_) {
        marca(false);
        return;
    }
    auto r = alunos::procuraAluno(ctx(), texto, ListaConsultaAluno::Pagina, modelo_->objetivos());
    if (!r.ok()) {
        // The search could not read: said, and no member is selected.
        marca(false);
        mostraFalhaLeitura(ctx(), r.status);
        return;
    }
    if (!r.value) {
        // Nothing matches: no member is selected.
        marca(false);
        if (!texto.isEmpty())
            destacaPrimeira();
        return;
    }
    destacando_ = true;
    const int row = modelo_->mostra(*r.value);
    lista(ListView1)->vaiPara(row);
    destacando_ = false;
    if (r.value->como == alunos::AchadoConsulta::Como::Nome) {
        // The whole name in the box, the part not typed selected: the next key
        // replaces it and the search narrows.
        const QString nome = modelo_->linha(row).nome;
        const int caret = TxtPesquisa->cursorPosition();
        {
            QSignalBlocker semPesquisa(TxtPesquisa);
            TxtPesquisa->setText(nome);
        }
        const int fim = int(nome.size());
        TxtPesquisa->setSelection(qMin(caret, fim), fim - qMin(caret, fim));
    } else {
        TxtPesquisa->selectAll();
    }
    marca(true);
}

bool ConsultaAluno::teclaPesquisa(QKeyEvent *ev)
{
    const int k = ev->key();
    if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
        apagando_ = true;
        return false;
    }
    apagando_ = false;
    const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool setas = k == Qt::Key_Up || k == Qt::Key_Down;
    const bool saltos = (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_End || k == Qt::Key_Home)
                        && mods == Qt::NoModifier;
    if (!setas && !saltos)
        return false;
    // The key goes to the list instead of the box; Down with no member selected
    // goes to the first line.
    const int enviada = (k == Qt::Key_Down && !selecionado_) ? Qt::Key_Home : k;
    QKeyEvent tecla(QEvent::KeyPress, enviada, ev->modifiers());
    destacando_ = true;
    QApplication::sendEvent(ListView1, &tecla);
    destacando_ = false;
    marca(true);
    return true;
}

void ConsultaAluno::linhaEscolhida(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    {
        // The list is the active control: the box's change starts no search.
        QSignalBlocker semPesquisa(TxtPesquisa);
        TxtPesquisa->setText(modelo_->linha(index.row()).nome);
    }
    TxtPesquisa->selectAll();
    marca(true);
}

void ConsultaAluno::novo()
{
    // Reached with F4 from the member register: no second register is opened.
    if (!ctx().nav().isVisible(QStringLiteral("FrmAluno")))
        ctx().nav().showModal(QStringLiteral("FrmAluno"));
    ListaAlunos();
}

void ConsultaAluno::alterar()
{
    const QString codigo = codigoSelecionado();
    if (codigo.isEmpty()) {
        msg(ctx(), 64, QStringLiteral("Por favor, selecione o aluno a ser alterado."));
        TxtPesquisa->setFocus();
        return;
    }
    if (!ctx().nav().isVisible(QStringLiteral("FrmAluno"))) {
        ctx().st.CodAluno = codigo; // the register shows it for altering and empties it
        ctx().nav().showModal(QStringLiteral("FrmAluno"));
    }
    ListaAlunos();
}

void ConsultaAluno::mensalidades()
{
    const QString codigo = codigoSelecionado();
    if (codigo.isEmpty()) {
        msg(ctx(), 64, QStringLiteral("Por favor, selecione um aluno."));
    } else {
        // Reached with F4 from a form the fee list opened: that list stays the only one.
        if (!ctx().nav().isVisible(QStringLiteral("FrmMensalidades"))) {
            ctx().st.CodAluno = codigo; // read by the fee list as long as it is open
            const int r = ctx().nav().showModal(QStringLiteral("FrmMensalidades"));
            ctx().st.CodAluno.clear();
            // A fee list that could not read has said so and changed nothing: the
            // browser is not read again, and its failure not said a second time.
            if (r == FormBase::NaoAbriu) {
                if (TxtPesquisa->isVisible())
                    TxtPesquisa->setFocus();
                return;
            }
        }
        ListaAlunos();
    }
    if (TxtPesquisa->isVisible())
        TxtPesquisa->setFocus();
}

void ConsultaAluno::programa()
{
    const QString codigo = codigoSelecionado();
    if (codigo.isEmpty()) {
        msg(ctx(), 64, QStringLiteral("Por favor, selecione um aluno antes de imprimir."));
        TxtPesquisa->setFocus();
        return;
    }
    if (msg(ctx(), 36, QStringLiteral("Deseja imprimir o programa deste aluno?")) != Resp::Yes)
        return;
    const alunos::ResultadoPrograma r = alunos::ImprimirPrograma(ctx(), codigo, true, false, this);
    if (r.falhou())
        msg(ctx(), 48, alunos::mensagemFalhaPrograma(r));
}

KELMO_FORM(ConsultaAluno);

} // namespace kelmo
