/*
 * Turns a LookupSpec into a working dialog. Lines come from a batch source, a record function or
 * an indexed table, appear as fixed-width text, and the key is cut back out of the chosen text by
 * position. The constructor builds and connects the widgets, opens the table, then fills the list
 * at once or leaves that to a timer set when the window shows. A choice passes through
 * ListaSimples or the plain list to devolve, which writes to the shared AppState. A late fill ends
 * in terminaPreenchimento, or in done when the dialog closes first, and both release the busy
 * pointer.
 */
#include "ui/patterns/LookupDialog.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "core/TableGateway.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {

// The description is cut or padded first, so the key's place depends on the width alone: "ABCDEFG"
// in width 5 with key "SP" gives "ABCDE - SP".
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
    // Positions 0 and 1 follow the order of spec.colunas set just above, so the two must change
    // together. A formatted key longer than tamanhoChave is shown whole but handed back cut.
    spec.linha = [largura, formata = std::move(formataChave)](const Row &r) {
        return linhaComChave(r.textAt(0), largura, formata ? formata(r.textAt(1)) : r.textAt(1));
    };
    // The separator takes three characters and positions count from 1, hence the 4: with width 5
    // the key starts at character 9. A different separator in linhaComChave needs a different
    // number here.
    spec.chave = cortaChave(largura + 4, tamanhoChave);
}

// With largura 4830 and topo 120 the list is 4575 wide, the message sits at 3060 and the button at
// x 1987 (3975 / 2, rounded down), y 3420. The list's height does not follow altura, so a larger
// topo needs a larger altura: the button ends at topo + 3915.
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
    // The status travels with whatever lines were read, so a failed read still reaches the caller
    // as a failure.
    return {rows, linhas.status};
}

QString linhaInteira(const Row &r)
{
    return r.text(QStringLiteral("linha"));
}

DbResult<QList<Row>> registrosDaPesquisa(AppContext &ctx, const LookupSpec &spec)
{
    // A record function replaces the table altogether: indice, filtro and colunas are then not
    // used here.
    if (spec.registros)
        return spec.registros(ctx);
    return ctx.database().table(spec.tabela).rows(spec.indice, spec.filtro ? spec.filtro(ctx) : Params{}, spec.colunas);
}

DbResult<QStringList> linhasDaPesquisa(AppContext &ctx, const LookupSpec &spec)
{
    // The source is a temporary that lives only until this statement ends, so the reading must
    // finish inside it. Option 0 is the one listed, whatever options the spec has.
    if (spec.fonteLinhas)
        return todasAsLinhas(*spec.fonteLinhas(ctx, 0));
    auto rows = registrosDaPesquisa(ctx, spec);
    DbResult<QStringList> r;
    // The status is copied before the lines are built, and records that came with a failure are
    // still turned into lines.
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
    list_ = new ListaLinhas(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(edit_);
    lay->addWidget(list_);
    // The keyboard stays in the edit line, whose key handler below moves the list; a click on the
    // list must not take the focus away.
    list_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    // Both signals are needed: a click on the line already current changes no row, yet must put
    // its text back over anything typed since.
    connect(list_, &ListaLinhas::linhaClicada, this, &ListaSimples::escolhe);
    connect(list_, &ListaLinhas::currentRowChanged, this, &ListaSimples::escolhe);
    connect(list_, &ListaLinhas::linhaDuploClique, this, [this](int linha) {
        // The text goes into the edit line first, because whoever receives ativado reads it from
        // there.
        escolhe(linha);
        emit ativado();
    });
    aoEnter(edit_, [this] { emit ativado(); });
    aoTeclar(edit_, [this](QKeyEvent *ev) {
        if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // A page keeps one line of the previous screen in view: with 10 lines to a page, PageDown
        // from row 3 asks for row 12, while PageUp asks for -6 and is held at 0 below.
        const int pagina = std::max(1, list_->linhasPorPagina() - 1);
        int i = currentIndex();
        switch (ev->key()) {
        case Qt::Key_Down: i += 1; break;
        case Qt::Key_Up: i -= 1; break;
        case Qt::Key_PageDown: i += pagina; break;
        case Qt::Key_PageUp: i -= pagina; break;
        default: return false;
        }
        // Down the list, the lines still to come are read first.
        if (i > currentIndex())
            list_->modelo()->garante(i);
        // Counted after the read above, so lines just brought in can be reached. In an empty list
        // the key is left to the edit line.
        const int n = count();
        if (n == 0)
            return false;
        setCurrentIndex(std::clamp(i, 0, n - 1));
        return true;
    });
}

// Rows outside the lines read so far, negative ones included, leave the edit line as it is. The
// text is set before the signal, so a listener that calls text() sees the new line.
void ListaSimples::escolhe(int linha)
{
    if (linha < 0 || linha >= count())
        return;
    const QString texto = list_->linha(linha);
    edit_->setText(texto);
    emit selecionado(texto);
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
    if (i < 0 || !list_->modelo()->garante(i))
        return;
    // Setting the row that is already current would signal no change, so the choice is made
    // directly. Otherwise it arrives through currentRowChanged, and calling escolhe here as well
    // would announce it twice.
    if (list_->currentRow() == i)
        escolhe(i);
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
    QLabel *label1 = nullptr;
    if (!spec_.label1Rect.isEmpty()) {
        const QRect &l1 = spec_.label1Rect;
        label1 = new QLabel(this);
        label1->setObjectName(QStringLiteral("Label1"));
        label1->setFrameShape(QFrame::Panel);
        label1->setFrameShadow(QFrame::Sunken);
        place(label1, l1.x(), l1.y(), l1.width(), l1.height());
        // Kept behind its siblings, since by default this frame covers the whole window.
        label1->lower();
    }
    if (!spec_.molduraOpcoes.isEmpty()) {
        auto *moldura = new QFrame(this);
        moldura->setFrameShape(QFrame::Box);
        moldura->setFrameShadow(QFrame::Sunken);
        const QRect &m = spec_.molduraOpcoes;
        place(moldura, m.x(), m.y(), m.width(), m.height());
    }
    for (const LookupSpec::Opcao &o : spec_.opcoes) {
        auto *b = new QRadioButton(o.texto, this);
        b->setObjectName(o.nome);
        place(b, o.em.x(), o.em.y(), o.em.width(), o.em.height());
        setDica(b, o.dica);
        // The button's position in the list is its option number; it is captured by value, so each
        // button keeps its own.
        const int n = int(opcoes_.size());
        connect(b, &QRadioButton::clicked, this, [this, n] { escolheOpcao(n); });
        opcoes_ << b;
    }

    // Built apart and then adopted, so that the form's key preview watches its edit line too.
    QWidget *listaWidget = nullptr;
    if (spec_.caixaDeLista) {
        linhas_ = new ListaLinhas(nullptr);
        listaWidget = linhas_;
    } else {
        lista_ = new ListaSimples(nullptr);
        linhas_ = lista_->lista();
        listaWidget = lista_;
    }
    listaWidget->setParent(this);
    // Changing a widget's parent hides it, so it has to be shown explicitly.
    listaWidget->show();
    listaWidget->setObjectName(spec_.lista);
    listaWidget->setFont(fonteFixa(spec_.fonte));
    // Both batch sizes must be in place before the first preenche, which comes at the end of this
    // constructor or later.
    linhas_->setPrimeiroLote(spec_.primeiroLote);
    linhas_->setLote(spec_.lote);
    const QRect &lr = spec_.listaRect;
    place(listaWidget, lr.x(), lr.y(), lr.width(), lr.height());
    if (lista_)
        lista_->layout()->activate(); // the list's height tells how many lines the first screen takes
    setMensagemGeometry(spec_.mensagemRect.x(), spec_.mensagemRect.y(), spec_.mensagemRect.width(),
                        spec_.mensagemRect.height());
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(spec_.voltarImagem ? QStringLiteral("Image1") : QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    CmdVoltar->setIconSize(QSize(32, 32));
    CmdVoltar->setFocusPolicy(spec_.voltarImagem ? Qt::NoFocus : Qt::StrongFocus);
    const QRect &vr = spec_.voltarRect;
    place(CmdVoltar, vr.x(), vr.y(), vr.width(), vr.height());
    QWidget *foco = lista_ ? static_cast<QWidget *>(lista_->edicao()) : linhas_;
    if (spec_.focoNoVoltar) {
        setTabOrder(CmdVoltar, foco);
    } else {
        setTabOrder(foco, CmdVoltar);
    }
    QWidget *antes = foco;
    for (QRadioButton *b : std::as_const(opcoes_)) {
        setTabOrder(antes, b);
        antes = b;
    }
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
    setDica(label1 ? static_cast<QWidget *>(label1) : linhas_, spec_.dicaLista);
    if (!spec_.voltarImagem)
        setDica(CmdVoltar, spec_.dicaVoltar);

    // A read that fails is never taken for the end of the lines: the list is marked
    // as not read whole (in the status strip) and, where the lookup says its
    // failures, the message says why.
    connect(linhas_->modelo(), &ModeloLinhas::falhou, this, [this](const DbStatus &st) {
        // Recorded even while closing, so falhaDeLeitura() still tells of it; only the messages
        // are held back.
        falhaDeLeitura_ = st;
        if (fechando_)
            return;
        mensagem()->setText(QStringLiteral("Não foi possível ler todas as linhas: ") + motivoFalha(st));
        if (spec_.mostraFalhas)
            mostraFalhaLeitura(this->ctx(), st);
    });
    if (lista_) {
        connect(lista_, &ListaSimples::selecionado, this, [this](const QString &linha) {
            if (spec_.escreveAoSelecionar)
                devolve(linha);
        });
        connect(lista_, &ListaSimples::ativado, this, [this] {
            // Enter hands back whatever the edit line holds, typed text included, cut at the same
            // positions as a listed line.
            devolve(lista_->text());
            accept();
        });
    } else {
        // A line selected (a click, the keys) hands its key back at once; taking the
        // focus marks a current line without selecting it, which hands nothing back.
        const auto seleciona = [this] {
            if (spec_.escreveAoSelecionar && linhas_->atualSelecionada())
                devolve(linhaEscolhida());
        };
        connect(linhas_, &ListaLinhas::currentRowChanged, this, seleciona);
        connect(linhas_, &ListaLinhas::linhaClicada, this, seleciona);
        connect(linhas_, &ListaLinhas::linhaDuploClique, this, [this](int linha) {
            // Takes the row the signal names, whether or not it is marked as selected.
            devolve(linhas_->linha(linha));
            accept();
        });
        aoEnter(linhas_, [this] {
            devolve(linhaEscolhida());
            accept();
        });
    }
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
    aoEnter(CmdVoltar, [this] { CmdVoltar->click(); });
    if (lista_)
        aoEntrar(CmdVoltar, [this] {
            if (CmdVoltar->hasFocus() && lista_->text().isEmpty())
                lista_->setFocus();
        });

    // Load.
    DbStatus st = spec_.inicializa ? InicializaSistema(ctx) : DbStatus();
    if (!st.ok())
        mostraErro(ctx, st);
    // The table is not opened when the initialisation failed. A spec without a table passes an
    // empty list.
    carregou_ = st.ok() && abreTabelas(ctx, spec_.tabela.isEmpty() ? QStringList() : QStringList{spec_.tabela});
    if (carregou_ && spec_.preencheDepois) {
        preenchido_ = false; // from the timer, once the window is up
    } else if (carregou_) {
        if (opcoes_.isEmpty())
            linhas_->preenche(fonteDaOpcao(0));
        else {
            // setChecked does not emit clicked, so the first option has to be listed by the
            // explicit call that follows.
            opcoes_.first()->setChecked(true);
            escolheOpcao(0);
        }
    } else {
        // The constructor is still running, so closing is put off; carregou() already reports the
        // failed load.
        adia(this, &QDialog::reject);
    }
    if (spec_.focoNoVoltar)
        CmdVoltar->setFocus();
    else
        foco->setFocus();
}

// The option reaches only fonteLinhas; without it each option lists the same records. Those
// records are all read here, before the list gets its first line.
std::unique_ptr<FonteLinhas> LookupDialog::fonteDaOpcao(int opcao)
{
    if (spec_.fonteLinhas)
        return spec_.fonteLinhas(ctx(), opcao);
    return fonteDeRegistros(registrosDaPesquisa(ctx(), spec_), spec_.linha);
}

// The old failure must be cleared before preenche: cleared afterwards, it could wipe the message
// of a failure met in the new read.
void LookupDialog::escolheOpcao(int opcao)
{
    opcao_ = opcao;
    for (int i = 0; i < opcoes_.size(); ++i) {
        QFont f = opcoes_[i]->font();
        f.setUnderline(i == opcao);
        opcoes_[i]->setFont(f);
    }
    // The list read anew selects nothing and leaves the hand-back alone.
    novaLeitura();
    linhas_->preenche(fonteDaOpcao(opcao));
}

void LookupDialog::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    // A window can be shown more than once, but timerLigado_ lets only the first showing start the
    // fill. preenchido_ is false here only for a late fill whose load succeeded.
    if (!preenchido_ && !timerLigado_) {
        timerLigado_ = true;
        adia(this, [this] { preenche(); }, 1);
    }
}

// accept and reject both end here, so a running fill is stopped whichever way the dialog closes.
// fechando_ is set first, so signals that arrive during the stop are ignored by the handlers that
// test it.
void LookupDialog::done(int r)
{
    fechando_ = true;
    linhas_->para();
    ocupado_.reset();
    ponteiroPadrao(ctx());
    FormBase::done(r);
}

void LookupDialog::preenche()
{
    // The dialog may have been closed between the timer's start and this call.
    if (fechando_)
        return;
    auto fonte = fonteDaOpcao(0);
    // The total is read before the source is moved into the list. A negative total becomes 0, and
    // a bar whose minimum and maximum are both 0 is drawn by Qt as busy.
    Progress->setMaximum(int(std::max<qsizetype>(0, fonte->total())));
    Progress->setValue(0);
    // The bar follows the batches; the pointer stays busy until the last is in.
    connect(linhas_, &ListaLinhas::loteLido, this, [this](int n) { Progress->setValue(n); });
    connect(linhas_, &ListaLinhas::completou, this, &LookupDialog::terminaPreenchimento);
    // Set before the fill starts: if a short list completes within preenche, terminaPreenchimento
    // must find the pointer there to release it.
    ocupado_.emplace(ctx(), Ponteiro::Forma::SetaAmpulheta);
    linhas_->preenche(std::move(fonte));
    if (!fechando_)
        Progress->setValue(linhas_->count());
}

void LookupDialog::terminaPreenchimento()
{
    // The connection to completou outlives the first fill, so preenchido_ keeps later ones, such
    // as from relista, from resizing the window again.
    if (fechando_ || preenchido_)
        return;
    preenchido_ = true;
    Progress->setValue(linhas_->count());
    Progress->hide();
    if (spec_.alturaPronta > 0)
        setFixedHeight(tw(spec_.alturaPronta));
    ocupado_.reset();
    ponteiroPadrao(ctx());
}

void LookupDialog::novaLeitura()
{
    // The strip is cleared only after a failed read, so any other message in it stays.
    if (falhaDeLeitura_.ok())
        return;
    falhaDeLeitura_ = DbStatus();
    mensagem()->clear();
}

QString LookupDialog::linhaEscolhida() const
{
    return linhas_->atualSelecionada() ? linhas_->linha(linhas_->currentRow()) : QString();
}

// With colunasComChave at width 5, "ABCDE - SP" stores "SP". An empty line stores an empty key,
// replacing the one held before. A spec without devolveLinha must set both chave and devolucao.
void LookupDialog::devolve(const QString &linha)
{
    if (spec_.devolveLinha)
        spec_.devolveLinha(ctx().st, linha);
    else
        ctx().st.*spec_.devolucao = spec_.chave(linha);
}

// Lists what ler returns, read whole in one call, in place of the spec's own source. Without
// limpaEdicao the edit line keeps its text even if the new list lacks it.
void LookupDialog::relista(const std::function<DbResult<QStringList>()> &ler, bool limpaEdicao)
{
    if (limpaEdicao && lista_)
        lista_->edicao()->clear();
    // The failure, if any, is said as the list fills.
    novaLeitura();
    linhas_->preenche(fonteDeLinhas(ler()));
    if (lista_)
        lista_->edicao()->setFocus();
    else
        linhas_->setFocus();
}

bool LookupDialog::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    // Keys act on release, as set in the constructor, so the press is passed over.
    if (pressed || !spec_.moveComCtrl || ev->key() == Qt::Key_Escape)
        return false;
    // Masking drops the keypad flag, so Ctrl+Home on the numeric keypad counts too, while adding
    // Shift or Alt does not match.
    const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::ControlModifier || (ev->key() != Qt::Key_Home && ev->key() != Qt::Key_End))
        return false;
    // The last line is known only once all are read; without this End would stop at the last line
    // read so far.
    if (ev->key() == Qt::Key_End)
        linhas_->completa();
    if (linhas_->count() > 0 && lista_)
        lista_->setCurrentIndex(ev->key() == Qt::Key_Home ? 0 : lista_->count() - 1);
    return true;
}

} // namespace kelmo
