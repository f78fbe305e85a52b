// "Antropometria": the physical-assessment form.
#include "gym/avaliacao/FrmAntropometria.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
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

namespace kelmo {

KELMO_FORM(FrmAntropometria);

namespace {

const QString kAluno = QStringLiteral("Aluno");
const QString kInstrutor = QStringLiteral("Instrutor");
const QString kMedida = QStringLiteral("MedidaCorporal");

QToolButton *botaoImagem(QWidget *pai, const QString &nome, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

FrmAntropometria::FrmAntropometria(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmAntropometria"), QStringLiteral("Antropometria"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(8550, 6615);
    setCentreOffset(-210);
    setFont(fonteFixa());
    criaControles();
    ligaCabecalho();
    ligaItem();

    carregou_ = abreTabelas(ctx, {QStringLiteral("Antropometria"), QStringLiteral("AntropometriaItens"), kAluno, kInstrutor, kMedida});
    if (!carregou_) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    LimpaAntropometria();
    // A member handed in that exists is fixed for the life of the screen.
    if (!ctx.st.CodAluno.isEmpty()) {
        auto r = busca(ctx, kAluno, QStringLiteral("Aluno1"), {ctx.st.CodAluno});
        if (!r.ok()) {
            mostraErro(ctx, r.status);
        } else if (r.value) {
            escreve(TxtAluno, ctx.st.CodAluno);
            LblDescAluno->setText(r.value->text(QStringLiteral("Nome")));
            TxtAluno->setEnabled(false);
            CmdAluno->setEnabled(false);
            ctx.st.CodAluno.clear();
        }
    }
}

// ---------------------------------------------------------------- controls

void FrmAntropometria::criaControles()
{
    rotulo(QStringLiteral("LblAluno"), QStringLiteral("Aluno.......:"), 240, 270, 1395);
    TxtAluno = caixa(QStringLiteral("TxtAluno"), 6, 1680, 240, 750);
    CmdAluno = botaoPesquisa(QStringLiteral("CmdAluno"), 2460, 240, 375, 315);
    LblDescAluno = rotulo(QStringLiteral("LblDescAluno"), QString(), 2880, 270, 4560);

    rotulo(QStringLiteral("LblData"), QStringLiteral("Data........:"), 240, 810, 1395);
    MovData = rotulo(QStringLiteral("MovData"), QString(), 1650, 750, 1380, 375);
    TxtData = new DateBox(ctx(), this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setFont(fonteFixa());
    place(TxtData, 1680, 780, 1320, 315);
    corFoco(TxtData);
    CmdAntropometria = botaoPesquisa(QStringLiteral("CmdAntropometria"), 3060, 780, 375, 315);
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
    MovData->lower();
    MovRevisao->lower();

    rotulo(QStringLiteral("LblInstrutor"), QStringLiteral("Instrutor...:"), 240, 1230, 1395);
    TxtInstrutor = caixa(QStringLiteral("TxtInstrutor"), 4, 1680, 1200, 555);
    CmdInstrutor = botaoPesquisa(QStringLiteral("CmdInstrutor"), 2280, 1200, 375, 315);
    LblDescInstrutor = rotulo(QStringLiteral("LblDescInstrutor"), QString(), 2700, 1230, 4740);

    rotulo(QStringLiteral("LblHeader0"), QStringLiteral("Medida Corporal"), 240, 1710, 2000);
    rotulo(QStringLiteral("LblHeader1"), QStringLiteral("Valor"), 5040, 1710, 975);
    rotulo(QStringLiteral("LblHeader2"), QStringLiteral("Unidade"), 6120, 1710, 1155);
    TxtMedidaCorporal = caixa(QStringLiteral("TxtMedidaCorporal"), 3, 240, 1980, 435);
    TxtDescMedidaCorporal = caixa(QStringLiteral("TxtDescMedidaCorporal"), 30, 675, 1980, 4335);
    TxtValor = caixa(QStringLiteral("TxtValor"), 6, 5040, 1980, 975);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblUnidade = rotulo(QStringLiteral("LblUnidade"), QString(), 6120, 2010, 1155);

    LstItens = new QListWidget(this);
    LstItens->setObjectName(QStringLiteral("LstItens"));
    LstItens->setFont(fonteFixa());
    LstItens->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstItens, 240, 2400, 7035, 3375);
    LblItens = rotulo(QStringLiteral("LblItens"), QStringLiteral("Nenhum item inserido."), 240, 5820, 4000);
    CmdRemover = new QPushButton(QStringLiteral("&Remover"), this);
    CmdRemover->setObjectName(QStringLiteral("CmdRemover"));
    CmdRemover->setAutoDefault(false);
    place(CmdRemover, 6180, 5760, 1095, 375);
    aoEnter(CmdRemover, [this] { CmdRemover->click(); });

    criaBotoes(7500, 240, 0);
    CmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    int top = 240;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar}) {
        place(b, 7500, top, 915, 855);
        top += 1005;
    }
    setMensagemGeometry(0, 6240, 8550, 375);

    const QList<QWidget *> ordem{TxtAluno,     CmdAluno,     TxtData,         CmdAntropometria,       CmdData,   TxtRevisao,
                                 CmdRevisao,   TxtInstrutor, CmdInstrutor,    TxtMedidaCorporal,  TxtDescMedidaCorporal,
                                 TxtValor,     LstItens,     CmdRemover,
                                 CmdGravar,    CmdAlterar,   CmdExcluir,      CmdLimpar,    CmdFechar};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela de registro de antropometrias."));
    setDica(CmdAluno, QStringLiteral("Abre uma tela de consulta de alunos cadastrados."));
    setDica(CmdInstrutor, QStringLiteral("Abre uma tela de consulta de instrutores cadastrados."));
    setDica(CmdAntropometria, QStringLiteral("Abre uma tela de consulta de antropometria registradas."));
    setDica(CmdData, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(CmdRevisao, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(MovData, QStringLiteral("Digite aqui a data de realização das medidas corporais."));
    setDica(MovRevisao, QStringLiteral("Abre um calendário para seleção de uma data."));
    setDica(TxtAluno, QStringLiteral("Digite aqui o código do aluno."));
    setDica(TxtInstrutor, QStringLiteral("Digite aqui o código do instrutor."));
    setDica(TxtMedidaCorporal, QStringLiteral("Digite aqui o código da medida corporal."));
    setDica(TxtDescMedidaCorporal, QStringLiteral("Digite aqui o código do MedidaCorporal."));
    setDica(TxtValor, QStringLiteral("Digite aqui a valor da medida."));
}

void FrmAntropometria::showEvent(QShowEvent *ev)
{
    RegisterForm::showEvent(ev);
    if (!primeira_ || !carregou_)
        return;
    primeira_ = false;
    ponteiroPadrao(ctx());
    if (TxtAluno->isEnabled())
        TxtAluno->setFocus();
    else
        TxtData->setFocus();
}

bool FrmAntropometria::exige(QWidget *antes)
{
    const bool vazio = antes == TxtData ? dataVazia() : static_cast<QLineEdit *>(antes)->text().isEmpty();
    if (!vazio)
        return false;
    antes->setFocus();
    return true;
}

bool FrmAntropometria::dataVazia() const
{
    return TxtData->estaVazio();
}

QDate FrmAntropometria::data() const
{
    return lerData(TxtData->texto());
}

QStringList FrmAntropometria::linhas() const
{
    QStringList l;
    for (int i = 0; i < LstItens->count(); ++i)
        l << LstItens->item(i)->text();
    return l;
}

// ---------------------------------------------------------------- header boxes

void FrmAntropometria::ligaCabecalho()
{
    // Member.
    aoMudar(TxtAluno, [this](const QString &t) {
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
        TxtData->setFocus();
    };
    fa->aoRecusar = [this] { escreve(TxtAluno, QString()); };
    aoSair(TxtAluno, [this] {
        saiCodigo(TxtAluno, kAluno, QStringLiteral("Aluno1"), 6,
                  QStringLiteral("Atenção!!! Este aluno não está cadastrado."));
    });
    connect(CmdAluno, &QToolButton::clicked, this, [this] {
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaAluno"),
                        .variavel = &AppState::CodAluno,
                        .busca = [this](const QString &k) { return busca(ctx(), kAluno, QStringLiteral("Aluno1"), {k}); },
                        .limpa = Devolucao::Limpa::SeNaoAchou,
                        .aoAchar = [this](const QString &k, const Row &r) {
                            escreve(TxtAluno, k);
                            LblDescAluno->setText(r.text(QStringLiteral("Nome")));
                        },
                        .focoAchou = TxtData,
                        .focoVazia = TxtAluno,
                        .focoNaoAchou = TxtAluno,
                        .focoFalhou = TxtAluno});
    });

    // Test date: entering it starts a new test unless a test lookup handed a date back.
    TxtData->setProximo([this] { TxtRevisao->setFocus(); });
    TxtData->setCtrlEnter([this] {
        if (dataVazia())
            pesquisaAvaliacao(false);
    });
    aoEntrar(TxtData, [this] {
        if (!TxtData->hasFocus() || exige(TxtAluno))
            return;
        if (ctx().st.DataAntropometria.isEmpty())
            LimpaAntropometria();
    });
    aoSair(TxtData, [this] {
        if (!dataVazia() && !TxtData->hasFocus() && data().isValid())
            buscaAvaliacao(data());
    });
    connect(CmdAntropometria, &QToolButton::clicked, this, [this] {
        if (!exige(TxtAluno))
            pesquisaAvaliacao(true);
    });
    // The calendar empties DataCalendario first; the date picked is not looked up
    // (a new assessment of a stored date is refused when it is saved).
    connect(CmdData, &QToolButton::clicked, this, [this] {
        if (exige(TxtAluno))
            return;
        const QString d = escolheData(ctx());
        if (d.isEmpty())
            return TxtData->setFocus();
        escreve(TxtData, d);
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
        TxtMedidaCorporal->setFocus();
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
                        .limpa = Devolucao::Limpa::SeNaoAchou,
                        .aoAchar = [this](const QString &k, const Row &r) {
                            escreve(TxtInstrutor, k);
                            LblDescInstrutor->setText(r.text(QStringLiteral("Nome")));
                        },
                        .focoAchou = TxtMedidaCorporal,
                        .focoVazia = TxtInstrutor,
                        .focoNaoAchou = TxtInstrutor,
                        .focoFalhou = TxtInstrutor});
    });

    connect(CmdRemover, &QPushButton::clicked, this, [this] {
        fazSaidasPendentes();
        const tcm::Falta f = tcm::ValidaCampos(TxtAluno->text(), dataVazia(), TxtInstrutor->text());
        if (!f.ok()) {
            using C = tcm::Falta::Campo;
            return aviso(f.texto, f.campo == C::Aluno ? static_cast<QWidget *>(TxtAluno)
                                  : f.campo == C::Data ? static_cast<QWidget *>(TxtData)
                                                       : static_cast<QWidget *>(TxtInstrutor));
        }
        if (LstItens->count() == 0) {
            msg(ctx(), 64, QStringLiteral("Nenhum item foi incluído nesta antropometria."));
            return TxtMedidaCorporal->setFocus();
        }
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        if (sel.isEmpty()) {
            msg(ctx(), 64, QStringLiteral("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
            return LstItens->setFocus();
        }
        if (msg(ctx(), 292, QStringLiteral("Deseja remover o item selecionado?")) == Resp::Yes) {
            delete LstItens->takeItem(LstItens->row(sel.first()));
            MostraTotalItens();
            escreve(TxtMedidaCorporal, QString());
        }
        LstItens->setFocus();
    });
}

// Leaving a code box: padded with zeros and sought; not found, refused and emptied.
void FrmAntropometria::saiCodigo(QLineEdit *box, const QString &tabela, const QString &indice, int largura,
                       const QString &aviso)
{
    if (box->text().isEmpty() || box->hasFocus() || !box->isEnabled())
        return;
    escreve(box, formataCodigo(box->text(), largura));
    auto r = busca(ctx(), tabela, indice, {box->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, aviso, true);
        escreve(box, QString());
        box->setFocus();
        return;
    }
    if (box == TxtAluno)
        LblDescAluno->setText(r.value->text(QStringLiteral("Nome")));
    else
        LblDescInstrutor->setText(r.value->text(QStringLiteral("Nome")));
}

// ---------------------------------------------------------------- item row and list

void FrmAntropometria::ligaItem()
{
    // Measure code.
    aoEntrar(TxtMedidaCorporal, [this] {
        if (TxtMedidaCorporal->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtMedidaCorporal, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtMedidaCorporal, QString());
        if (!t.isEmpty())
            return;
        escreve(TxtDescMedidaCorporal, QString());
        escreve(TxtValor, QString());
        LblUnidade->clear();
        selecionando_ = true;
        LstItens->setCurrentRow(-1);
        LstItens->clearSelection();
        selecionando_ = false;
    });
    // Enter in the empty box goes on to the name (before the register's offer).
    aoTeclar(TxtMedidaCorporal, [this](QKeyEvent *ev) {
        if ((ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter) || !TxtMedidaCorporal->text().isEmpty()
            || (ev->modifiers() & Qt::ControlModifier))
            return false;
        TxtDescMedidaCorporal->setFocus();
        return true;
    });
    ForeignCodeSpec sp;
    sp.tabela = kMedida;
    sp.indice = QStringLiteral("MedidaCorporal1");
    sp.largura = 3;
    sp.pergunta = QStringLiteral("Atenção!!! Esta medida corporal não está cadastrada. Deseja cadastrar?");
    sp.cadastro = QStringLiteral("FrmMedidaCorporal");
    sp.pesquisa = QStringLiteral("PesquisaMedidaCorporal");
    sp.devolucao = &AppState::CodMedidaCorporal;
    sp.limpaDevolucao = true;
    auto *fp = new ForeignCodeField(this, TxtMedidaCorporal, sp);
    fp->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem o) {
        if (o != ForeignCodeField::Origem::Digitado)
            medidaEscolhida(r);
        TxtValor->setFocus();
    };
    fp->aoRecusar = [this] { escreve(TxtMedidaCorporal, QString()); };
    fp->aoVoltarVazio = [this](ForeignCodeField::Origem) { TxtMedidaCorporal->setFocus(); };
    aoSair(TxtMedidaCorporal, [this] { saiMedida(); });

    // Measure name.
    aoEntrar(TxtDescMedidaCorporal, [this] {
        if (TxtDescMedidaCorporal->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtDescMedidaCorporal, [this](const QString &t) {
        if (t.isEmpty())
            escreve(TxtMedidaCorporal, QString());
    });
    aoEnter(TxtDescMedidaCorporal, [this] { enterNome(); });
    aoSair(TxtDescMedidaCorporal, [this] { saiNome(); });

    // Value: digits, one decimal comma ("." is taken as ","), Backspace.
    aoEntrar(TxtValor, [this] {
        if (TxtValor->hasFocus())
            exige(TxtMedidaCorporal);
    });
    aoTeclar(TxtValor, [this](QKeyEvent *ev) {
        if (ev->matches(QKeySequence::Paste) || ev->matches(QKeySequence::Cut))
            return true;
        const QString t = ev->text();
        if (t.isEmpty() || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
            return false;
        const QChar c = t[0];
        if (c == QChar(8) || (c >= u'0' && c <= u'9'))
            return false;
        if (c == u'.' || c == u',') {
            const QString sel = TxtValor->selectedText();
            if (!TxtValor->text().contains(u',') || sel.contains(u','))
                TxtValor->insert(QStringLiteral(","));
            return true;
        }
        return c.isPrint() || c.unicode() < 32;
    });
    aoMudar(TxtValor, [this](const QString &t) {
        if (!t.isEmpty() && t != u"," && !ehNumero(t))
            escreve(TxtValor, QString());
    });
    aoSair(TxtValor, [this] {
        if (!TxtValor->hasFocus() && !TxtValor->text().isEmpty() && !ehNumero(TxtValor->text()))
            escreve(TxtValor, QString());
    });
    aoEnter(TxtValor, [this] {
        if (!TxtValor->text().isEmpty())
            InsereItem();
    });

    // The list: a line selected goes into the entry line.
    connect(LstItens, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        if (selecionando_ || sel.isEmpty())
            return;
        escreve(TxtMedidaCorporal, tcm::codigoDaLinha(sel.first()->text()));
        saiMedida();
    });
    connect(LstItens, &QListWidget::itemDoubleClicked, this, [this] { TxtValor->setFocus(); });
    aoEnter(LstItens, [this] {
        if (!LstItens->selectedItems().isEmpty())
            TxtValor->setFocus();
    });
}

void FrmAntropometria::medidaEscolhida(const Row &r)
{
    escreve(TxtMedidaCorporal, formataCodigo(r.text(QStringLiteral("Codigo")), 3));
    escreve(TxtDescMedidaCorporal, r.text(QStringLiteral("Nome")));
    LblUnidade->setText(r.text(QStringLiteral("Unidade")));
}

// The measure already listed: its line selected and its value in the value box.
void FrmAntropometria::selecionaDaMedida()
{
    const int i = tcm::localizaItem(linhas(), TxtMedidaCorporal->text());
    if (i < 0)
        return;
    selecionando_ = true;
    LstItens->setCurrentRow(i);
    selecionando_ = false;
    MostraValorItem(i);
}

void FrmAntropometria::saiMedida()
{
    if (TxtMedidaCorporal->text().isEmpty() || TxtMedidaCorporal->hasFocus())
        return;
    escreve(TxtMedidaCorporal, formataCodigo(TxtMedidaCorporal->text(), 3));
    auto r = busca(ctx(), kMedida, QStringLiteral("MedidaCorporal1"), {TxtMedidaCorporal->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta medida corporal não está cadastrada."), true);
        escreve(TxtMedidaCorporal, QString());
        TxtMedidaCorporal->setFocus();
        return;
    }
    escreve(TxtDescMedidaCorporal, r.value->text(QStringLiteral("Nome")));
    LblUnidade->setText(r.value->text(QStringLiteral("Unidade")));
    selecionaDaMedida();
}

void FrmAntropometria::enterNome()
{
    const auto escolhida = [this](const QString &k, const Row &r) { Q_UNUSED(k); medidaEscolhida(r); };
    const auto buscaCodigo = [this](const QString &k) {
        return busca(ctx(), kMedida, QStringLiteral("MedidaCorporal1"), {formataCodigo(k, 3)});
    };
    if (TxtDescMedidaCorporal->text().isEmpty()) {
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaMedidaCorporal"),
                        .variavel = &AppState::CodMedidaCorporal,
                        .busca = buscaCodigo,
                        .limpa = Devolucao::Limpa::Sempre,
                        .aoAchar = escolhida,
                        .focoAchou = TxtValor});
        return;
    }
    auto r = busca(ctx(), kMedida, QStringLiteral("MedidaCorporal2"), {TxtDescMedidaCorporal->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        return TxtValor->setFocus();
    const bool sim = perguntaPendente(
        QStringLiteral("Atenção!!! Nenhuma medida corporal foi encontrada com este nome. Deseja cadastrar?"));
    escreve(TxtDescMedidaCorporal, QString());
    if (!sim)
        return;
    devolve(ctx(), {.formulario = QStringLiteral("FrmMedidaCorporal"),
                    .variavel = &AppState::CodMedidaCorporal,
                    .busca = buscaCodigo,
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = escolhida,
                    .focoAchou = TxtValor});
}

void FrmAntropometria::saiNome()
{
    if (TxtDescMedidaCorporal->text().isEmpty() || TxtDescMedidaCorporal->hasFocus())
        return;
    auto r = busca(ctx(), kMedida, QStringLiteral("MedidaCorporal2"), {TxtDescMedidaCorporal->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Nenhuma medida corporal foi encontrada com este nome."), true);
        escreve(TxtDescMedidaCorporal, QString());
        TxtDescMedidaCorporal->setFocus();
        return;
    }
    // The name stays as typed; the code and the unit follow it.
    escreve(TxtMedidaCorporal, formataCodigo(r.value->text(QStringLiteral("Codigo")), 3));
    LblUnidade->setText(r.value->text(QStringLiteral("Unidade")));
    selecionaDaMedida();
}

void FrmAntropometria::InsereItem()
{
    const QString unidade = BuscaCampo(ctx(), QStringLiteral("Unidade"), kMedida, QStringLiteral("Codigo"),
                                       TxtMedidaCorporal->text(), Value::null())
                                .plainText();
    const QString linha = avaliacao::linhaItem(
        {TxtMedidaCorporal->text(), TxtDescMedidaCorporal->text(), TxtValor->text(), unidade});
    const int i = tcm::localizaItem(linhas(), TxtMedidaCorporal->text());
    if (i < 0) {
        if (msg(ctx(), 36, QStringLiteral("Deseja incluir esta medida corporal?")) != Resp::Yes)
            return;
        LstItens->addItem(linha);
        selecionando_ = true;
        LstItens->setCurrentRow(LstItens->count() - 1);
        LstItens->scrollToItem(LstItens->item(LstItens->count() - 1));
        LstItens->setCurrentRow(-1);
        LstItens->clearSelection();
        selecionando_ = false;
    } else {
        if (msg(ctx(), 36, QStringLiteral("Deseja alterar esta medida corporal?")) != Resp::Yes)
            return;
        LstItens->item(i)->setText(linha);
    }
    MostraTotalItens();
    escreve(TxtMedidaCorporal, QString());
    TxtMedidaCorporal->setFocus();
}

void FrmAntropometria::MostraValorItem(int i)
{
    escreve(TxtValor, avaliacao::leLinha(LstItens->item(i)->text()).valor);
}

void FrmAntropometria::MostraTotalItens()
{
    LblItens->setText(tcm::textoTotalItens(LstItens->count()));
}

// ---------------------------------------------------------------- the test

void FrmAntropometria::pesquisaAvaliacao(bool doBotao)
{
    ctx().st.CodAluno = TxtAluno->text();
    ctx().st.DataAntropometria.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaAntropometria"));
    QCoreApplication::processEvents();
    const QString escolhida = ctx().st.DataAntropometria;
    const QDate d = lerData(escolhida);
    const bool achou = !escolhida.isEmpty() && d.isValid() && buscaAvaliacao(d);
    if (achou)
        TxtRevisao->setFocus();
    // The lookup button keeps the date shown, so that entering the date box keeps the test.
    if (!doBotao || !achou)
        ctx().st.DataAntropometria.clear();
    if (doBotao && !achou)
        TxtData->setFocus();
}

bool FrmAntropometria::buscaAvaliacao(const QDate &d)
{
    auto r = avaliacao::carrega(ctx(), TxtAluno->text(), d);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value)
        return false;
    MostraAntropometria(*r.value);
    return true;
}

void FrmAntropometria::MostraAntropometria(const avaliacao::Avaliacao &t)
{
    escreve(TxtAluno, t.aluno);
    escreve(TxtData, t.data.toString(QStringLiteral("dd/MM/yyyy")));
    escreve(TxtRevisao, t.revisao ? t.revisao->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    escreve(TxtInstrutor, t.instrutor);
    LblDescInstrutor->setText(
        BuscaCampo(ctx(), QStringLiteral("Nome"), kInstrutor, QStringLiteral("Codigo"), t.instrutor, Value::null())
            .plainText());
    LstItens->clear();
    LstItens->addItems(t.linhas);
    MostraTotalItens();
    setModo(Modo::Existente);
}

void FrmAntropometria::LimpaAntropometria()
{
    escreve(TxtData, QString());
    escreve(TxtRevisao, QString());
    escreve(TxtInstrutor, QString());
    escreve(TxtMedidaCorporal, QString());
    LblItens->setText(tcm::textoTotalItens(0));
    LstItens->clear();
    setModo(Modo::Novo);
}

void FrmAntropometria::limpaCampos()
{
    if (TxtAluno->isEnabled())
        escreve(TxtAluno, QString());
    LimpaAntropometria();
}

void FrmAntropometria::limpaCamposFoco()
{
    RegisterForm::limpaCamposFoco();
    if (TxtAluno->isEnabled())
        TxtAluno->setFocus();
    else
        TxtData->setFocus();
}

void FrmAntropometria::salva(bool novo)
{
    QCoreApplication::processEvents();
    if (!ChecaPermissao(ctx(), novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return limpaCamposFoco();
    const QDate d = data();
    const tcm::Falta f = tcm::ValidaCampos(TxtAluno->text(), dataVazia() || !d.isValid(), TxtInstrutor->text());
    if (!f.ok()) {
        using C = tcm::Falta::Campo;
        return aviso(f.texto, f.campo == C::Aluno  ? static_cast<QWidget *>(TxtAluno)
                              : f.campo == C::Data ? static_cast<QWidget *>(TxtData)
                                                   : static_cast<QWidget *>(TxtInstrutor));
    }
    avaliacao::Avaliacao t;
    t.aluno = TxtAluno->text();
    t.data = d;
    const QDate rev = lerData(TxtRevisao->texto());
    if (rev.isValid())
        t.revisao = rev;
    t.instrutor = TxtInstrutor->text();
    t.linhas = linhas();
    bool ok = false;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        ok = avaliacao::GravaAntropometria(ctx(), t, novo);
    }
    if (ok)
        limpaCamposFoco();
}

void FrmAntropometria::grava()
{
    if (CmdGravar->isEnabled())
        salva(true);
}

void FrmAntropometria::altera()
{
    if (CmdAlterar->isEnabled())
        salva(false);
}

void FrmAntropometria::exclui()
{
    if (!CmdExcluir->isEnabled())
        return;
    QCoreApplication::processEvents();
    if (ChecaPermissao(ctx(), ctx().st.PermiteExcluir) && confirmaExclusao()) {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        avaliacao::excluiAvaliacao(ctx(), TxtAluno->text(), data());
    }
    limpaCamposFoco();
}

void FrmAntropometria::limpa()
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    if (!TxtMedidaCorporal->text().isEmpty()) {
        escreve(TxtMedidaCorporal, QString());
        TxtMedidaCorporal->setFocus();
        return;
    }
    limpaCamposFoco();
}

} // namespace kelmo
