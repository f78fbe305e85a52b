// The shared part of the member-and-date records with an item list.
#include "gym/tcm/FichaAlunoForm.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <utility>

namespace kelmo {

namespace {

// These names serve the direct searches and the ForeignCodeField specs alike, so a box and its
// lookup button read the same table.
const QString kAluno = QStringLiteral("Aluno");
const QString kInstrutor = QStringLiteral("Instrutor");

// StrongFocus makes the button take the focus on a click as well as by Tab, so clicking it takes
// the focus out of the box being typed in.
QToolButton *botaoImagem(QWidget *pai, const QString &nome, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

// Only the settings are kept here; the widget pointers stay null. A derived screen has to call
// criaCabecalho and criaLista to make the widgets, then ligaCabecalho, then ligaCodigoItem, and
// abre after those, because LimpaFicha writes to the boxes and to codigo_.
FichaAlunoForm::FichaAlunoForm(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo,
                               Ficha ficha)
    : RegisterForm(ctx, parent, nome, titulo), ficha_(std::move(ficha))
{
}

void FichaAlunoForm::abre(const QStringList &tabelas)
{
    AppContext &ctx = this->ctx();
    // The result is remembered for showEvent, which gives no box the focus when the tables did not
    // open. The closing goes through adia instead of calling reject at this point.
    carregou_ = abreTabelas(ctx, tabelas);
    if (!carregou_) {
        adia(this, &QDialog::reject);
        return;
    }
    LimpaFicha();
    // A member handed in that exists is fixed for the life of the screen.
    if (!ctx.st.CodAluno.isEmpty()) {
        // The code is sought exactly as handed in, without padding. If the search fails or finds
        // nothing, the box stays empty and enabled and the user can type a member.
        auto r = busca(ctx, kAluno, QStringLiteral("Aluno1"), {ctx.st.CodAluno});
        if (!r.ok()) {
            mostraErro(ctx, r.status);
        } else if (r.value) {
            escreve(TxtAluno, ctx.st.CodAluno);
            LblDescAluno->setText(r.value->text(QStringLiteral("Nome")));
            // The disabled box doubles as the mark of a fixed member: showEvent, limpaCampos,
            // limpaCamposFoco and saiCodigo all test isEnabled() on it.
            TxtAluno->setEnabled(false);
            CmdAluno->setEnabled(false);
            // Emptied once taken, because the member lookup hands its choice back in this same
            // variable.
            ctx.st.CodAluno.clear();
        }
    }
}

// ---------------------------------------------------------------- controls

QToolButton *FichaAlunoForm::criaCabecalho(const QString &pesquisa)
{
    // Positions are in one unit throughout: the message line placed by criaLista starts at 6240
    // and is 375 high, ending at 6615, the height given here.
    setSizeTwips(8550, 6615);
    setCentreOffset(-210);
    setFont(fonteFixa());

    rotulo(QStringLiteral("LblAluno"), QStringLiteral("Aluno.......:"), 240, 270, 1395);
    TxtAluno = caixa(QStringLiteral("TxtAluno"), 6, 1680, 240, 750);
    CmdAluno = botaoPesquisa(QStringLiteral("CmdAluno"), 2460, 240, 375, 315);
    LblDescAluno = rotulo(QStringLiteral("LblDescAluno"), QString(), 2880, 270, 4560);

    rotulo(QStringLiteral("LblData"), QStringLiteral("Data........:"), 240, 810, 1395);
    // MovData is a label lying 30 units outside the date box on each side: it spans 1650 to 3030
    // across and the box 1680 to 3000. MovRevisao surrounds its box in the same way.
    MovData = rotulo(QStringLiteral("MovData"), QString(), 1650, 750, 1380, 375);
    TxtData = new DateBox(ctx(), this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setFont(fonteFixa());
    place(TxtData, 1680, 780, 1320, 315);
    corFoco(TxtData);
    // This button is not kept in a member. The caller receives it and has to pass it on to ordena
    // and ligaCabecalho, which is why its object name is a parameter.
    QToolButton *cmdPesquisa = botaoPesquisa(pesquisa, 3060, 780, 375, 315);
    CmdData = botaoImagem(this, QStringLiteral("CmdData"), QStyle::SP_FileDialogDetailedView);
    place(CmdData, 3480, 780, 375, 315);
    rotulo(QStringLiteral("LblRevisao"), QStringLiteral("Revisão.....:"), 4140, 810, 1395);
    MovRevisao = rotulo(QStringLiteral("MovRevisao"), QString(), 5550, 750, 1380, 375);
    TxtRevisao = new DateBox(ctx(), this);
    TxtRevisao->setObjectName(QStringLiteral("TxtRevisao"));
    TxtRevisao->setFont(fonteFixa());
    place(TxtRevisao, 5580, 780, 1320, 315);
    corFoco(TxtRevisao);
    CmdRevisao = botaoImagem(this, QStringLiteral("CmdRevisao"), QStyle::SP_FileDialogDetailedView);
    place(CmdRevisao, 6960, 780, 375, 315);
    // The two labels overlap the date boxes, so they go to the bottom of the stacking order and
    // leave the boxes visible and clickable.
    MovData->lower();
    MovRevisao->lower();

    rotulo(QStringLiteral("LblInstrutor"), QStringLiteral("Instrutor...:"), 240, 1230, 1395);
    TxtInstrutor = caixa(QStringLiteral("TxtInstrutor"), 4, 1680, 1200, 555);
    CmdInstrutor = botaoPesquisa(QStringLiteral("CmdInstrutor"), 2280, 1200, 375, 315);
    LblDescInstrutor = rotulo(QStringLiteral("LblDescInstrutor"), QString(), 2700, 1230, 4740);
    return cmdPesquisa;
}

void FichaAlunoForm::criaLista()
{
    LstItens = new QListWidget(this);
    LstItens->setObjectName(QStringLiteral("LstItens"));
    LstItens->setFont(fonteFixa());
    LstItens->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstItens, 240, 2400, 7035, 3360); // ends where "Remover" begins
    LblItens = rotulo(QStringLiteral("LblItens"), QStringLiteral("Nenhum item inserido."), 240, 5820, 4000);
    CmdRemover = new QPushButton(QStringLiteral("&Remover"), this);
    CmdRemover->setObjectName(QStringLiteral("CmdRemover"));
    // In a dialog, an auto-default button can be pressed by Enter typed in another widget, which
    // here would start a removal. With that off, the aoEnter below gives Enter its effect on the
    // button itself.
    CmdRemover->setAutoDefault(false);
    place(CmdRemover, 6180, 5760, 1095, 375);
    aoEnter(CmdRemover, [this] { CmdRemover->click(); });

    // The buttons are created first and then placed one by one in a column: each is 855 high and
    // the step is 1005, leaving gaps of 150. The tops run 240, 1245, 2250, 3255 and 4260.
    criaBotoes(7500, 240, 0);
    int top = 240;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar}) {
        place(b, 7500, top, 915, 855);
        top += 1005;
    }
    setMensagemGeometry(0, 6240, 8550, 375);
}

// Needs the widgets of both criaCabecalho and criaLista to exist, since it chains them around
// `linha`.
void FichaAlunoForm::ordena(QToolButton *pesquisa, const QList<QWidget *> &linha)
{
    QList<QWidget *> ordem{TxtAluno, CmdAluno, TxtData, pesquisa, CmdData, TxtRevisao, CmdRevisao, TxtInstrutor,
                           CmdInstrutor};
    ordem << linha;
    ordem << QList<QWidget *>{LstItens, CmdRemover, CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar};
    // The pairs go front to back because setTabOrder puts its second widget right after its first,
    // so each call builds on the one before.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(CmdAluno, QStringLiteral("Abre uma tela de consulta de alunos cadastrados."));
    setDica(CmdInstrutor, QStringLiteral("Abre uma tela de consulta de instrutores cadastrados."));
    setDica(CmdData, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(CmdRevisao, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(MovRevisao, QStringLiteral("Abre um calendário para seleção de uma data."));
    setDica(TxtAluno, QStringLiteral("Digite aqui o código do aluno."));
    setDica(TxtInstrutor, QStringLiteral("Digite aqui o código do instrutor."));
}

void FichaAlunoForm::showEvent(QShowEvent *ev)
{
    RegisterForm::showEvent(ev);
    // The first focus is given once. Later shows leave the focus alone, and a screen whose tables
    // did not open never gets past this test.
    if (!primeira_ || !carregou_)
        return;
    primeira_ = false;
    ponteiroPadrao(ctx());
    if (TxtAluno->isEnabled())
        TxtAluno->setFocus();
    else
        TxtData->setFocus();
}

bool FichaAlunoForm::exige(QWidget *antes)
{
    // The cast is unchecked, so `antes` must be TxtData or a real QLineEdit. TxtData is a DateBox
    // and is asked through dataVazia instead.
    const bool vazio = antes == TxtData ? dataVazia() : static_cast<QLineEdit *>(antes)->text().isEmpty();
    if (!vazio)
        return false;
    antes->setFocus();
    return true;
}

bool FichaAlunoForm::dataVazia() const
{
    return TxtData->estaVazio();
}

QDate FichaAlunoForm::data() const
{
    return lerData(TxtData->texto());
}

// The lines come in list order, so a position in the result is also a row of LstItens.
// marcaLinhaDoCodigo and incluiLinha depend on that when they use the position localizaItem
// returns.
QStringList FichaAlunoForm::linhas() const
{
    QStringList l;
    for (int i = 0; i < LstItens->count(); ++i)
        l << LstItens->item(i)->text();
    return l;
}

// ---------------------------------------------------------------- header boxes

void FichaAlunoForm::ligaCabecalho(QLineEdit *codigo, QLineEdit *valor, QToolButton *pesquisa)
{
    // ligaCodigoItem attaches its handlers to codigo_, so this method has to run before it.
    codigo_ = codigo;
    valor_ = valor;

    // Member.
    aoMudar(TxtAluno, [this](const QString &t) {
        // One wrong character empties the whole box and not just that character: typing 12a leaves
        // nothing.
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAluno, QString());
        if (t.isEmpty())
            LblDescAluno->clear();
    });
    ForeignCodeSpec sa;
    sa.tabela = kAluno;
    sa.indice = QStringLiteral("Aluno1");
    sa.largura = 6;
    sa.pergunta = QStringLiteral("Atenção!!! Este aluno não está cadastrado. Deseja cadastrar?");
    sa.cadastro = QStringLiteral("FrmAluno");
    sa.pesquisa = QStringLiteral("PesquisaAluno");
    sa.devolucao = &AppState::CodAluno;
    sa.limpaDevolucao = true;
    auto *fa = new ForeignCodeField(this, TxtAluno, sa);
    fa->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        LblDescAluno->setText(r.text(QStringLiteral("Nome")));
        // Moving to the date box also runs its entering handler, which normally clears the
        // previous record and starts a new one for this member.
        TxtData->setFocus();
    };
    fa->aoRecusar = [this] { escreve(TxtAluno, QString()); };
    // The index and the width repeat those given in `sa`, so the two places have to change
    // together.
    aoSair(TxtAluno, [this] {
        saiCodigo(TxtAluno, kAluno, QStringLiteral("Aluno1"), 6,
                  QStringLiteral("Atenção!!! Este aluno não está cadastrado."));
    });
    connect(CmdAluno, &QToolButton::clicked, this, [this] {
        // Each outcome names where the focus goes. Only a found member moves on to the date; an
        // empty answer, an unknown code or a failed search returns to the member box.
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaAluno"),
                        .variavel = &AppState::CodAluno,
                        .busca = [this](const QString &k) { return busca(ctx(), kAluno, QStringLiteral("Aluno1"), {k}); },
                        .limpa = ficha_.limpaDevolucao,
                        .aoAchar = [this](const QString &k, const Row &r) {
                            escreve(TxtAluno, k);
                            LblDescAluno->setText(r.text(QStringLiteral("Nome")));
                        },
                        .focoAchou = TxtData,
                        .focoVazia = TxtAluno,
                        .focoNaoAchou = TxtAluno,
                        .focoFalhou = TxtAluno});
    });

    // Record date: entering it starts a new record unless a record lookup handed a date back.
    TxtData->setProximo([this] { TxtRevisao->setFocus(); });
    TxtData->setCtrlEnter([this] {
        if (dataVazia())
            pesquisaFicha(false);
    });
    aoEntrar(TxtData, [this] {
        // The flag is tested first so that it is used up by this one entry, whatever the other
        // tests say. An entry caused by a refused save stops here and the typed record survives.
        // The focus test skips a call that comes when the focus has already moved on, and exige
        // sends the user back when there is no member.
        if (std::exchange(voltaDaGravacao_, false) || !TxtData->hasFocus() || exige(TxtAluno))
            return;
        // pesquisaFicha leaves a date in this variable only after its button found a record. In
        // that case entering the box keeps the record on screen instead of clearing it.
        if ((ctx().st.*ficha_.dataPesquisa).isEmpty())
            LimpaFicha();
    });
    aoSair(TxtData, [this] {
        // An empty or invalid date is not looked up. When a valid date has no stored record,
        // buscaFicha changes nothing and the screen stays as it was.
        if (!dataVazia() && !TxtData->hasFocus() && data().isValid())
            buscaFicha(data());
    });
    connect(pesquisa, &QToolButton::clicked, this, [this] {
        if (!exige(TxtAluno))
            pesquisaFicha(true);
    });
    // The calendar empties DataCalendario first; the date picked is looked up as a
    // typed one where the screen says so.
    connect(CmdData, &QToolButton::clicked, this, [this] {
        if (exige(TxtAluno))
            return;
        const QString d = escolheData(ctx());
        if (d.isEmpty())
            return TxtData->setFocus();
        escreve(TxtData, d);
        if (ficha_.calendarioBusca)
            buscaFicha(data());
        // The result of the search does not matter here: with or without a stored record, the user
        // goes on to the review date.
        TxtRevisao->setFocus();
    });

    // Review date.
    TxtRevisao->setProximo([this] { TxtInstrutor->setFocus(); });
    aoEntrar(TxtRevisao, [this] {
        if (TxtRevisao->hasFocus())
            exige(TxtData);
    });
    connect(CmdRevisao, &QToolButton::clicked, this, [this] {
        if (exige(TxtData))
            return;
        const QString d = escolheData(ctx());
        if (d.isEmpty())
            return TxtRevisao->setFocus();
        escreve(TxtRevisao, d);
        TxtInstrutor->setFocus();
    });

    // Instructor.
    aoEntrar(TxtInstrutor, [this] {
        if (TxtInstrutor->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtInstrutor, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtInstrutor, QString());
        if (t.isEmpty())
            LblDescInstrutor->clear();
    });
    ForeignCodeSpec si;
    si.tabela = kInstrutor;
    si.indice = QStringLiteral("Instrutor1");
    si.largura = 4;
    si.pergunta = QStringLiteral("Atenção!!! Este instrutor não está cadastrado. Deseja cadastrar?");
    si.cadastro = QStringLiteral("FrmInstrutor");
    si.pesquisa = QStringLiteral("PesquisaInstrutor");
    si.devolucao = &AppState::CodInstrutor;
    si.limpaDevolucao = true;
    auto *fi = new ForeignCodeField(this, TxtInstrutor, si);
    fi->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        LblDescInstrutor->setText(r.text(QStringLiteral("Nome")));
        // The entry row comes next, so a found instructor leads to the item code box.
        codigo_->setFocus();
    };
    fi->aoRecusar = [this] { escreve(TxtInstrutor, QString()); };
    aoSair(TxtInstrutor, [this] {
        saiCodigo(TxtInstrutor, kInstrutor, QStringLiteral("Instrutor1"), 4,
                  QStringLiteral("Atenção!!! Este instrutor não está cadastrado."));
    });
    connect(CmdInstrutor, &QToolButton::clicked, this, [this] {
        if (exige(TxtData))
            return;
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaInstrutor"),
                        .variavel = &AppState::CodInstrutor,
                        .busca = [this](const QString &k) {
                            return busca(ctx(), kInstrutor, QStringLiteral("Instrutor1"), {k});
                        },
                        .limpa = ficha_.limpaDevolucao,
                        .aoAchar = [this](const QString &k, const Row &r) {
                            escreve(TxtInstrutor, k);
                            LblDescInstrutor->setText(r.text(QStringLiteral("Nome")));
                        },
                        .focoAchou = codigo_,
                        .focoVazia = TxtInstrutor,
                        .focoNaoAchou = TxtInstrutor,
                        .focoFalhou = TxtInstrutor});
    });

    connect(CmdRemover, &QPushButton::clicked, this, [this] {
        fazSaidasPendentes();
        // Removing asks for the same complete header as saving. The checks then run from the
        // header to the list to the selection, and the first that fails takes the focus to where
        // it can be put right.
        const tcm::Falta f = tcm::ValidaCampos(TxtAluno->text(), dataVazia(), TxtInstrutor->text());
        if (!f.ok()) {
            using C = tcm::Falta::Campo;
            // The casts are needed because QLineEdit and DateBox pointers have no common type that
            // the conditional operator would find by itself.
            return aviso(f.texto, f.campo == C::Aluno ? static_cast<QWidget *>(TxtAluno)
                                  : f.campo == C::Data ? static_cast<QWidget *>(TxtData)
                                                       : static_cast<QWidget *>(TxtInstrutor));
        }
        if (LstItens->count() == 0) {
            msg(ctx(), 64, ficha_.semItens);
            return codigo_->setFocus();
        }
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        if (sel.isEmpty()) {
            msg(ctx(), 64, QStringLiteral("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
            return LstItens->setFocus();
        }
        if (msg(ctx(), 292, QStringLiteral("Deseja remover o item selecionado?")) == Resp::Yes) {
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete LstItens->takeItem(LstItens->row(sel.first()));
            AtualizaTotalItens();
            // Must come after the removal: Qt may then select a neighbouring line, whose code the
            // selection handler would write into the entry row. Emptying the code clears that
            // again.
            escreve(codigo_, QString());
        }
        LstItens->setFocus();
    });

    // The list: a line selected by a click or the arrow keys goes into the entry row
    // (the list taking the focus selects none).
    connect(LstItens, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        // selecionando_ is set while the code itself moves the selection. Without it, marking the
        // line of a typed code would write that code back and start the search over.
        if (selecionando_ || sel.isEmpty())
            return;
        escreve(codigo_, tcm::codigoDaLinha(sel.first()->text()));
        // Called directly because writing the code gives the box no focus to lose. It fills the
        // name, and selecionaDoItem then finds the same line and shows its values.
        saiCodigoItem();
    });
    connect(LstItens, &QListWidget::itemDoubleClicked, this, [this] { valor_->setFocus(); });
    aoEnter(LstItens, [this] {
        if (!LstItens->selectedItems().isEmpty())
            valor_->setFocus();
    });
}

// Leaving a code box: padded with zeros and sought; not found, refused and emptied.
void FichaAlunoForm::saiCodigo(QLineEdit *box, const QString &tabela, const QString &indice, int largura,
                               const QString &aviso)
{
    // A disabled box holds the fixed member, already checked by abre.
    if (box->text().isEmpty() || box->hasFocus() || !box->isEnabled())
        return;
    // With a width of 6, 12 becomes 000012 before the search, so short codes match the stored
    // ones.
    escreve(box, formataCodigo(box->text(), largura));
    const std::optional<Row> r = confere(box, tabela, indice, aviso);
    if (!r)
        return;
    // There are only two callers, so a box other than TxtAluno is taken to be the instructor's.
    if (box == TxtAluno)
        LblDescAluno->setText(r->text(QStringLiteral("Nome")));
    else
        LblDescInstrutor->setText(r->text(QStringLiteral("Nome")));
}

// What the box holds sought by `indice`; not found, refused with `aviso`, emptied
// and given the focus. The row found.
std::optional<Row> FichaAlunoForm::confere(QLineEdit *box, const QString &tabela, const QString &indice,
                                           const QString &aviso)
{
    // A failed search and a missing row both give the caller no row, but they treat the box
    // differently: after a failure the text stays for another try, while an unknown code or name
    // is removed.
    auto r = busca(ctx(), tabela, indice, {box->text()});
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return std::nullopt;
    }
    if (!r.value) {
        msg(ctx(), 16, aviso, true);
        escreve(box, QString());
        box->setFocus();
    }
    return r.value;
}

// ---------------------------------------------------------------- the entry row's item

void FichaAlunoForm::ligaCodigoItem(QLineEdit *nome, ItemCadastro item)
{
    nome_ = nome;
    item_ = std::move(item);

    // Code.
    aoEntrar(codigo_, [this] {
        if (codigo_->hasFocus())
            exige(TxtData);
    });
    aoMudar(codigo_, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(codigo_, QString());
        if (!t.isEmpty())
            return;
        // Emptying the name runs its own change handler, which writes an empty text to codigo_.
        // That box is already empty, so nothing changes and the two handlers do not chase each
        // other.
        escreve(nome_, QString());
        limpaValoresItem();
        desmarcaLista();
    });
    // Enter in the empty box goes on to the name (before the register's offer).
    aoTeclar(codigo_, [this](QKeyEvent *ev) {
        // Returning false leaves the key to the other handlers, so Ctrl+Enter and Enter on a
        // filled box reach the lookup attached below. Returning true ends the key here.
        if ((ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter) || !codigo_->text().isEmpty()
            || (ev->modifiers() & Qt::ControlModifier))
            return false;
        nome_->setFocus();
        return true;
    });
    ForeignCodeSpec sp;
    sp.tabela = item_.tabela;
    sp.indice = item_.indiceCodigo;
    sp.largura = item_.largura;
    sp.pergunta = item_.perguntaCodigo;
    sp.cadastro = item_.cadastro;
    sp.pesquisa = item_.pesquisa;
    sp.devolucao = item_.devolucao;
    sp.limpaDevolucao = true;
    auto *fp = new ForeignCodeField(this, codigo_, sp);
    fp->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem o) {
        // A typed code is already in the box, and moving the focus to valor_ makes saiCodigoItem
        // complete the row. A row that came by another way is written into the boxes first.
        if (o != ForeignCodeField::Origem::Digitado)
            itemEscolhido(r);
        valor_->setFocus();
    };
    fp->aoRecusar = [this] { escreve(codigo_, QString()); };
    fp->aoVoltarVazio = [this](ForeignCodeField::Origem) { codigo_->setFocus(); };
    aoSair(codigo_, [this] { saiCodigoItem(); });

    // Name.
    aoEntrar(nome_, [this] {
        if (nome_->hasFocus())
            exige(TxtData);
    });
    aoMudar(nome_, [this](const QString &t) {
        // The code's change handler then clears the values and the selection, so emptying either
        // box empties the whole entry row.
        if (t.isEmpty())
            escreve(codigo_, QString());
    });
    aoEnter(nome_, [this] { enterNomeItem(); });
    aoSair(nome_, [this] { saiNomeItem(); });
}

// The list is not searched here. That happens in saiCodigoItem or saiNomeItem when the focus
// leaves the code or name box.
void FichaAlunoForm::itemEscolhido(const Row &r)
{
    escreve(codigo_, formataCodigo(r.text(QStringLiteral("Codigo")), item_.largura));
    escreve(nome_, r.text(item_.campoNome));
    itemAchado(r);
}

// The item already listed: its line selected and its values in the row.
void FichaAlunoForm::selecionaDoItem()
{
    const int i = marcaLinhaDoCodigo();
    if (i >= 0)
        mostraValoresItem(i);
}

// Also when a line taken from the list wrote the code.
void FichaAlunoForm::saiCodigoItem()
{
    if (codigo_->text().isEmpty() || codigo_->hasFocus())
        return;
    escreve(codigo_, formataCodigo(codigo_->text(), item_.largura));
    const std::optional<Row> r = confere(codigo_, item_.tabela, item_.indiceCodigo, item_.avisoCodigo);
    if (!r)
        return;
    // The name goes in before the list is searched, and selecionaDoItem compares the padded code,
    // so it has to follow the formatting above.
    escreve(nome_, r->text(item_.campoNome));
    itemAchado(*r);
    selecionaDoItem();
}

// Enter has three outcomes: an empty name opens the lookup screen, a known one goes on to the
// values, and an unknown one offers the register screen.
void FichaAlunoForm::enterNomeItem()
{
    const auto escolhido = [this](const QString &k, const Row &r) { Q_UNUSED(k); itemEscolhido(r); };
    const auto buscaCodigo = [this](const QString &k) {
        return busca(ctx(), item_.tabela, item_.indiceCodigo, {formataCodigo(k, item_.largura)});
    };
    const auto abre = [&](const QString &formulario) {
        devolve(ctx(), {.formulario = formulario,
                        .variavel = item_.devolucao,
                        .busca = buscaCodigo,
                        .limpa = Devolucao::Limpa::Sempre,
                        .aoAchar = escolhido,
                        .focoAchou = valor_});
    };
    if (nome_->text().isEmpty())
        return abre(item_.pesquisa);
    auto r = busca(ctx(), item_.tabela, item_.indiceNome, {nome_->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // Only the focus moves. Leaving the box runs saiNomeItem, which writes the code and marks the
    // line if it is listed.
    if (r.value)
        return valor_->setFocus();
    // The answer is kept because the unknown name is removed either way, and before the register
    // screen opens.
    const bool sim = perguntaPendente(item_.perguntaNome);
    escreve(nome_, QString());
    if (sim)
        abre(item_.cadastro);
}

void FichaAlunoForm::saiNomeItem()
{
    if (nome_->text().isEmpty() || nome_->hasFocus())
        return;
    const std::optional<Row> r = confere(nome_, item_.tabela, item_.indiceNome, item_.avisoNome);
    if (!r)
        return;
    // The name stays as typed; the code follows it.
    escreve(codigo_, formataCodigo(r->text(QStringLiteral("Codigo")), item_.largura));
    itemAchado(*r);
    selecionaDoItem();
}

// ---------------------------------------------------------------- the list

void FichaAlunoForm::desmarcaLista()
{
    // The flag is set back to false, not to its former value, so this must not be called from
    // inside another stretch that has it set.
    selecionando_ = true;
    LstItens->setCurrentRow(-1);
    LstItens->clearSelection();
    selecionando_ = false;
}

int FichaAlunoForm::marcaLinhaDoCodigo()
{
    const int i = tcm::localizaItem(linhas(), codigo_->text());
    if (i < 0)
        return i;
    // Guarded because the code and name are already in the row; the caller shows the line's values
    // itself.
    selecionando_ = true;
    LstItens->setCurrentRow(i);
    selecionando_ = false;
    return i;
}

void FichaAlunoForm::incluiLinha(const QString &linha)
{
    // The code in the box decides between adding and replacing, so `linha` has to be the line of
    // that same code. This keeps one line per code. Answering anything but yes leaves the list and
    // the entry row as they were.
    const int i = tcm::localizaItem(linhas(), codigo_->text());
    if (i < 0) {
        if (msg(ctx(), 36, ficha_.perguntaInclui) != Resp::Yes)
            return;
        LstItens->addItem(linha);
        // The new line is made current only to bring it into view and is then deselected. The flag
        // keeps it from being copied back into the entry row.
        selecionando_ = true;
        LstItens->setCurrentRow(LstItens->count() - 1);
        LstItens->scrollToItem(LstItens->item(LstItens->count() - 1));
        LstItens->setCurrentRow(-1);
        LstItens->clearSelection();
        selecionando_ = false;
    } else {
        if (msg(ctx(), 36, ficha_.perguntaAltera) != Resp::Yes)
            return;
        LstItens->item(i)->setText(linha);
    }
    AtualizaTotalItens();
    // The change handler of the code empties the name and the values too, leaving the row ready
    // for the next item.
    escreve(codigo_, QString());
    codigo_->setFocus();
}

void FichaAlunoForm::AtualizaTotalItens()
{
    LblItens->setText(tcm::textoTotalItens(LstItens->count()));
}

// ---------------------------------------------------------------- the record

void FichaAlunoForm::pesquisaFicha(bool doBotao)
{
    QString &devolvida = ctx().st.*ficha_.dataPesquisa;
    // The member is passed to the lookup screen in CodAluno, and the returned date is cleared
    // first, so an empty text afterwards means that nothing was chosen.
    ctx().st.CodAluno = TxtAluno->text();
    devolvida.clear();
    ctx().nav().showModal(ficha_.pesquisa);
    QCoreApplication::processEvents();
    const QString escolhida = devolvida;
    const QDate d = lerData(escolhida);
    // The tests run left to right, so buscaFicha is reached only with a valid date, and it already
    // puts the record on screen.
    const bool achou = !escolhida.isEmpty() && d.isValid() && buscaFicha(d);
    if (achou)
        TxtRevisao->setFocus();
    // The lookup button keeps the date shown, so that entering the date box keeps the record.
    if (!doBotao || !achou)
        devolvida.clear();
    // Ctrl+Enter starts from the date box itself, so only the button has to send the focus there.
    if (doBotao && !achou)
        TxtData->setFocus();
}

// False covers both a failed search and no record, and in both cases the screen is left untouched;
// only the failure shows a message.
bool FichaAlunoForm::buscaFicha(const QDate &d)
{
    auto r = carregaFicha(TxtAluno->text(), d);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value)
        return false;
    MostraFicha(*r.value);
    return true;
}

void FichaAlunoForm::MostraFicha(const tcm::Teste &t)
{
    escreve(TxtAluno, t.aluno);
    escreve(TxtData, t.data.toString(QStringLiteral("dd/MM/yyyy")));
    // The review date is optional, and a record without one shows an empty box.
    escreve(TxtRevisao, t.revisao ? t.revisao->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    escreve(TxtInstrutor, t.instrutor);
    // Records hold only the instructor's code, so the name is looked up each time one is shown.
    LblDescInstrutor->setText(
        BuscaCampo(ctx(), QStringLiteral("Nome"), kInstrutor, QStringLiteral("Codigo"), t.instrutor, Value::null())
            .plainText());
    LstItens->clear();
    LstItens->addItems(t.linhas);
    AtualizaTotalItens();
    // Existing mode is set last, once the boxes and the list show the stored record.
    setModo(Modo::Existente);
}

// The member is left alone, because this also runs on entering the date box, when the member has
// just been chosen. Emptying the instructor and item codes clears what hangs on them through their
// change handlers.
void FichaAlunoForm::LimpaFicha()
{
    escreve(TxtData, QString());
    escreve(TxtRevisao, QString());
    escreve(TxtInstrutor, QString());
    escreve(codigo_, QString());
    LblItens->setText(tcm::textoTotalItens(0));
    LstItens->clear();
    setModo(Modo::Novo);
}

void FichaAlunoForm::limpaCampos()
{
    if (TxtAluno->isEnabled())
        escreve(TxtAluno, QString());
    LimpaFicha();
}

void FichaAlunoForm::limpaCamposFoco()
{
    RegisterForm::limpaCamposFoco();
    if (TxtAluno->isEnabled())
        TxtAluno->setFocus();
    else
        TxtData->setFocus();
}

// The focus back to a box the save refused; the date box taking it so starts no
// new record: the record typed so far stays.
void FichaAlunoForm::voltaACaixa(QWidget *w)
{
    // The flag is raised only when the focus will really move. If the date box already had it, no
    // entry would follow to use the flag up, and the next ordinary entry would wrongly keep the
    // old record.
    voltaDaGravacao_ = w == TxtData && !TxtData->hasFocus();
    w->setFocus();
    // If the box did not take the focus, the flag is dropped for the same reason.
    if (!TxtData->hasFocus())
        voltaDaGravacao_ = false;
}

void FichaAlunoForm::salva(bool novo)
{
    // Events already waiting are handled before the boxes are read.
    QCoreApplication::processEvents();
    // Without the permission the typed record is cleared, unlike a missing field or a bad date,
    // which leave it on screen.
    if (!ChecaPermissao(ctx(), novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return limpaCamposFoco();
    const tcm::Falta f = tcm::ValidaCampos(TxtAluno->text(), dataVazia(), TxtInstrutor->text());
    if (!f.ok()) {
        using C = tcm::Falta::Campo;
        msg(ctx(), 64, f.texto, true);
        return voltaACaixa(f.campo == C::Aluno  ? static_cast<QWidget *>(TxtAluno)
                           : f.campo == C::Data ? static_cast<QWidget *>(TxtData)
                                                : static_cast<QWidget *>(TxtInstrutor));
    }
    // A date left partly typed, or that is none, is refused with the record as typed.
    if (!exigeDatasInteiras(ctx(), {TxtData, TxtRevisao}, AvisoDataInvalida,
                            [this](QWidget *w) { voltaACaixa(w); }))
        return;
    tcm::Teste t;
    t.aluno = TxtAluno->text();
    // Dereferencing is allowed because an empty date was stopped by ValidaCampos and a partial one
    // by exigeDatasInteiras. The review date may be empty and stays optional.
    t.data = *dataInteira(TxtData->texto());
    t.revisao = dataInteira(TxtRevisao->texto());
    t.instrutor = TxtInstrutor->text();
    t.linhas = linhas();
    bool ok = false;
    {
        // The block ends the busy pointer before the form is cleared and takes the focus again.
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        ok = gravaFicha(t, novo);
    }
    // After a save that did not succeed the record stays, so it can be tried again.
    if (ok)
        limpaCamposFoco();
}

void FichaAlunoForm::grava()
{
    // The button's state is the gate, so a call that does not come from a click is held to it as
    // well.
    if (CmdGravar->isEnabled())
        salva(true);
}

void FichaAlunoForm::altera()
{
    if (CmdAlterar->isEnabled())
        salva(false);
}

void FichaAlunoForm::exclui()
{
    if (!comandoSegueHabilitado(CmdExcluir))
        return;
    // A missing permission or an unconfirmed question skips the deletion but still reaches
    // limpaCamposFoco below, so the screen is cleared in those cases too.
    if (ChecaPermissao(ctx(), ctx().st.PermiteExcluir) && confirmaExclusao()) {
        Resultado r;
        {
            BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
            r = excluiFicha(TxtAluno->text(), data());
        }
        // Not known whether it was deleted, or found not done: the record stays on screen.
        if (r.desfecho == Desfecho::Falhou && ficaComoTentada(r.status))
            return;
    }
    limpaCamposFoco();
}

void FichaAlunoForm::limpa()
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    // Clearing works in two steps: with a code in the entry row, the first call empties only that
    // row and keeps the record, and the next one clears the record.
    if (!codigo_->text().isEmpty()) {
        escreve(codigo_, QString());
        codigo_->setFocus();
        return;
    }
    limpaCamposFoco();
}

} // namespace kelmo
