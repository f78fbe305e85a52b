// "Teste de Carga Máxima": the load-test screen.
#include "gym/tcm/FrmTCM.h"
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

KELMO_FORM(FrmTCM);

namespace {

const QString kAluno = QStringLiteral("Aluno");
const QString kInstrutor = QStringLiteral("Instrutor");
const QString kAparelho = QStringLiteral("Aparelho");

QToolButton *botaoImagem(QWidget *pai, const QString &nome, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

FrmTCM::FrmTCM(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmTCM"), QStringLiteral("Teste de Carga Máxima"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(8550, 6615);
    setCentreOffset(-210);
    setFont(fonteFixa());
    criaControles();
    ligaCabecalho();
    ligaItem();

    carregou_ = abreTabelas(ctx, {QStringLiteral("TCM"), QStringLiteral("TCMItens"), kAluno, kInstrutor, kAparelho});
    if (!carregou_) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    LimpaTeste();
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

void FrmTCM::criaControles()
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
    CmdTCM = botaoPesquisa(QStringLiteral("CmdTCM"), 3060, 780, 375, 315);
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

    const char *titulos[] = {"Aparelho", "Repetições", "Carga", "Carga Max."};
    const int esquerdas[] = {240, 3900, 5040, 6015};
    for (int i = 0; i < 4; ++i)
        rotulo(QStringLiteral("LblHeader%1").arg(i), QString::fromUtf8(titulos[i]), esquerdas[i], 1710, 1100);
    TxtAparelho = caixa(QStringLiteral("TxtAparelho"), 3, 240, 1980, 435);
    TxtDescAparelho = caixa(QStringLiteral("TxtDescAparelho"), 30, 675, 1980, 3225);
    TxtRepeticao = caixa(QStringLiteral("TxtRepeticao"), 3, 3900, 1980, 1140);
    TxtCarga = caixa(QStringLiteral("TxtCarga"), 6, 5040, 1980, 975);
    TxtCargaMax = caixa(QStringLiteral("TxtCargaMax"), 6, 6015, 1980, 1260);
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtCargaMax->setReadOnly(true);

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
    int top = 240;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar}) {
        place(b, 7500, top, 915, 855);
        top += 1005;
    }
    setMensagemGeometry(0, 6240, 8550, 375);

    const QList<QWidget *> ordem{TxtAluno,     CmdAluno,     TxtData,         CmdTCM,       CmdData,   TxtRevisao,
                                 CmdRevisao,   TxtInstrutor, CmdInstrutor,    TxtAparelho,  TxtDescAparelho,
                                 TxtRepeticao, TxtCarga,     TxtCargaMax,     LstItens,     CmdRemover,
                                 CmdGravar,    CmdAlterar,   CmdExcluir,      CmdLimpar,    CmdFechar};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela de cadastro de testes de carga máxima."));
    setDica(CmdAluno, QStringLiteral("Abre uma tela de consulta de alunos cadastrados."));
    setDica(CmdInstrutor, QStringLiteral("Abre uma tela de consulta de instrutores cadastrados."));
    setDica(CmdTCM, QStringLiteral("Abre uma tela de consulta de TCM cadastrados."));
    setDica(CmdData, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(CmdRevisao, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(MovData, QStringLiteral("Digite aqui a data do teste de carga máxima."));
    setDica(MovRevisao, QStringLiteral("Abre um calendário para seleção de uma data."));
    setDica(TxtAluno, QStringLiteral("Digite aqui o código do aluno."));
    setDica(TxtInstrutor, QStringLiteral("Digite aqui o código do instrutor."));
    setDica(TxtAparelho, QStringLiteral("Digite aqui o código do Aparelho."));
    setDica(TxtDescAparelho, QStringLiteral("Digite aqui a descrição do aparelho."));
    setDica(TxtRepeticao, QStringLiteral("Digite aqui o número de repetições realizadas."));
    setDica(TxtCarga, QStringLiteral("Digite aqui a carga com a qual foi realizada as repetições."));
    setDica(TxtCargaMax, QStringLiteral("Digite aqui a carga máxima atingida, caso não seja a estimada."));
}

void FrmTCM::showEvent(QShowEvent *ev)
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

bool FrmTCM::exige(QWidget *antes)
{
    const bool vazio = antes == TxtData ? dataVazia() : static_cast<QLineEdit *>(antes)->text().isEmpty();
    if (!vazio)
        return false;
    antes->setFocus();
    return true;
}

bool FrmTCM::dataVazia() const
{
    return TxtData->estaVazio();
}

QDate FrmTCM::data() const
{
    return lerData(TxtData->texto());
}

QStringList FrmTCM::linhas() const
{
    QStringList l;
    for (int i = 0; i < LstItens->count(); ++i)
        l << LstItens->item(i)->text();
    return l;
}

// ---------------------------------------------------------------- header boxes

void FrmTCM::ligaCabecalho()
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
    TxtData->setValidador([this](QString &t) { return ValidaDataNascimento(ctx(), t); },
                          DateBox::Aviso::DoValidador);
    TxtData->setProximo([this] { TxtRevisao->setFocus(); });
    TxtData->setCtrlEnter([this] {
        if (dataVazia())
            pesquisaTeste(false);
    });
    aoEntrar(TxtData, [this] {
        if (!TxtData->hasFocus() || exige(TxtAluno))
            return;
        if (ctx().st.DataTCM.isEmpty())
            LimpaTeste();
    });
    aoSair(TxtData, [this] {
        if (!dataVazia() && !TxtData->hasFocus() && data().isValid())
            buscaTeste(data());
    });
    connect(CmdTCM, &QToolButton::clicked, this, [this] {
        if (!exige(TxtAluno))
            pesquisaTeste(true);
    });
    // A date picked in the calendar is looked up as a typed one.
    connect(CmdData, &QToolButton::clicked, this, [this] {
        if (exige(TxtAluno))
            return;
        const QString d = escolheData(ctx());
        if (d.isEmpty())
            return TxtData->setFocus();
        escreve(TxtData, d);
        buscaTeste(data());
        TxtRevisao->setFocus();
    });

    // Review date.
    TxtRevisao->setValidador([this](QString &t) { return ValidaDataNascimento(ctx(), t); },
                             DateBox::Aviso::DoValidador);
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
        TxtAparelho->setFocus();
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
                        .aoAchar = [this](const QString &k, const Row &r) {
                            escreve(TxtInstrutor, k);
                            LblDescInstrutor->setText(r.text(QStringLiteral("Nome")));
                        },
                        .focoAchou = TxtAparelho,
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
            msg(ctx(), 64, QStringLiteral("Nenhum item foi incluído neste TCM."));
            return TxtAparelho->setFocus();
        }
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        if (sel.isEmpty()) {
            msg(ctx(), 64, QStringLiteral("Para excluir, você deve primeiramente selecionar um item na listagem acima."));
            return LstItens->setFocus();
        }
        if (msg(ctx(), 292, QStringLiteral("Deseja remover o item selecionado?")) == Resp::Yes) {
            delete LstItens->takeItem(LstItens->row(sel.first()));
            AtualizaTotalItens();
            escreve(TxtAparelho, QString());
        }
        LstItens->setFocus();
    });
}

// Leaving a code box: padded with zeros and sought; not found, refused and emptied.
void FrmTCM::saiCodigo(QLineEdit *box, const QString &tabela, const QString &indice, int largura,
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

void FrmTCM::ligaItem()
{
    // Equipment code.
    aoEntrar(TxtAparelho, [this] {
        if (TxtAparelho->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtAparelho, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAparelho, QString());
        if (!t.isEmpty())
            return;
        for (QLineEdit *e : {TxtDescAparelho, TxtRepeticao, TxtCarga, TxtCargaMax})
            escreve(e, QString());
        selecionando_ = true;
        LstItens->setCurrentRow(-1);
        LstItens->clearSelection();
        selecionando_ = false;
    });
    // Enter in the empty box goes on to the description (before the register's offer).
    aoTeclar(TxtAparelho, [this](QKeyEvent *ev) {
        if ((ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter) || !TxtAparelho->text().isEmpty()
            || (ev->modifiers() & Qt::ControlModifier))
            return false;
        TxtDescAparelho->setFocus();
        return true;
    });
    ForeignCodeSpec sp;
    sp.tabela = kAparelho;
    sp.indice = QStringLiteral("Aparelho1");
    sp.largura = 3;
    sp.pergunta = QStringLiteral("Atenção!!! Este aparelho não está cadastrado. Deseja cadastrar?");
    sp.cadastro = QStringLiteral("FrmAparelho");
    sp.pesquisa = QStringLiteral("PesquisaAparelho");
    sp.devolucao = &AppState::CodAparelho;
    sp.limpaDevolucao = true;
    auto *fp = new ForeignCodeField(this, TxtAparelho, sp);
    fp->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem o) {
        if (o != ForeignCodeField::Origem::Digitado)
            aparelhoEscolhido(r);
        TxtRepeticao->setFocus();
    };
    fp->aoRecusar = [this] { escreve(TxtAparelho, QString()); };
    fp->aoVoltarVazio = [this](ForeignCodeField::Origem) { TxtAparelho->setFocus(); };
    aoSair(TxtAparelho, [this] { saiAparelho(); });

    // Equipment description.
    aoEntrar(TxtDescAparelho, [this] {
        if (TxtDescAparelho->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtDescAparelho, [this](const QString &t) {
        if (t.isEmpty())
            escreve(TxtAparelho, QString());
    });
    aoEnter(TxtDescAparelho, [this] { enterDescricao(); });
    aoSair(TxtDescAparelho, [this] { saiDescricao(); });

    // The three numbers: digits and Backspace only.
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax}) {
        aoEntrar(e, [this, e] {
            if (!e->hasFocus() || exige(TxtAparelho))
                return;
            if (e == TxtCargaMax)
                TxtCargaMax->setReadOnly(!(TxtCarga->text().isEmpty() && TxtRepeticao->text().isEmpty()));
        });
        aoTeclar(e, [](QKeyEvent *ev) {
            if (ev->matches(QKeySequence::Paste) || ev->matches(QKeySequence::Cut))
                return true;
            const QString t = ev->text();
            if (t.isEmpty() || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
                return false;
            const QChar c = t[0];
            if (c == QChar(8) || (c >= u'0' && c <= u'9'))
                return false;
            return c.isPrint() || c.unicode() < 32;
        });
        aoMudar(e, [e](const QString &t) {
            if (!t.isEmpty() && !ehNumero(t))
                escreve(e, QString());
        });
    }
    aoSair(TxtRepeticao, [this] { saiValor(TxtRepeticao, tcm::Valor::Repeticao); });
    aoSair(TxtCarga, [this] { saiValor(TxtCarga, tcm::Valor::Carga); });
    aoSair(TxtCargaMax, [this] {
        TxtCargaMax->setReadOnly(true);
        saiValor(TxtCargaMax, tcm::Valor::CargaMax);
    });
    aoEnter(TxtRepeticao, [this] {
        if (TxtRepeticao->text().isEmpty())
            TxtCargaMax->setFocus();
        else
            TxtCarga->setFocus();
    });
    aoEnter(TxtCarga, [this] {
        if (TxtRepeticao->text().isEmpty() || !TxtCarga->text().isEmpty())
            TxtCargaMax->setFocus();
    });
    aoEnter(TxtCargaMax, [this] {
        if (!TxtCargaMax->text().isEmpty())
            IncluiItem();
    });

    // The list: a line selected goes into the item row.
    // A line selected by a click or the arrow keys (the list taking the focus selects none).
    connect(LstItens, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = LstItens->selectedItems();
        if (selecionando_ || sel.isEmpty())
            return;
        escreve(TxtAparelho, tcm::codigoDaLinha(sel.first()->text()));
        saiAparelho();
    });
    connect(LstItens, &QListWidget::itemDoubleClicked, this, [this] { TxtRepeticao->setFocus(); });
    aoEnter(LstItens, [this] {
        if (!LstItens->selectedItems().isEmpty())
            TxtRepeticao->setFocus();
    });
}

void FrmTCM::aparelhoEscolhido(const Row &r)
{
    escreve(TxtAparelho, formataCodigo(r.text(QStringLiteral("Codigo")), 3));
    escreve(TxtDescAparelho, r.text(QStringLiteral("Descricao")));
}

// The equipment already listed: its line selected and its values in the row.
void FrmTCM::selecionaDoAparelho()
{
    const int i = tcm::localizaItem(linhas(), TxtAparelho->text());
    if (i < 0)
        return;
    selecionando_ = true;
    LstItens->setCurrentRow(i);
    selecionando_ = false;
    MostraItem(i);
}

void FrmTCM::saiAparelho()
{
    if (TxtAparelho->text().isEmpty() || TxtAparelho->hasFocus())
        return;
    escreve(TxtAparelho, formataCodigo(TxtAparelho->text(), 3));
    auto r = busca(ctx(), kAparelho, QStringLiteral("Aparelho1"), {TxtAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este aparelho não está cadastrado."), true);
        escreve(TxtAparelho, QString());
        TxtAparelho->setFocus();
        return;
    }
    escreve(TxtDescAparelho, r.value->text(QStringLiteral("Descricao")));
    selecionaDoAparelho();
}

void FrmTCM::enterDescricao()
{
    const auto escolhido = [this](const QString &k, const Row &r) { Q_UNUSED(k); aparelhoEscolhido(r); };
    if (TxtDescAparelho->text().isEmpty()) {
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaAparelho"),
                        .variavel = &AppState::CodAparelho,
                        .busca = [this](const QString &k) {
                            return busca(ctx(), kAparelho, QStringLiteral("Aparelho1"), {formataCodigo(k, 3)});
                        },
                        .limpa = Devolucao::Limpa::Sempre,
                        .aoAchar = escolhido,
                        .focoAchou = TxtRepeticao});
        return;
    }
    auto r = busca(ctx(), kAparelho, QStringLiteral("Aparelho2"), {TxtDescAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        return TxtRepeticao->setFocus();
    const bool sim = perguntaPendente(
        QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome. Deseja cadastrar?"));
    escreve(TxtDescAparelho, QString());
    if (!sim)
        return;
    devolve(ctx(), {.formulario = QStringLiteral("FrmAparelho"),
                    .variavel = &AppState::CodAparelho,
                    .busca = [this](const QString &k) {
                        return busca(ctx(), kAparelho, QStringLiteral("Aparelho1"), {formataCodigo(k, 3)});
                    },
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = escolhido,
                    .focoAchou = TxtRepeticao});
}

void FrmTCM::saiDescricao()
{
    if (TxtDescAparelho->text().isEmpty() || TxtDescAparelho->hasFocus())
        return;
    auto r = busca(ctx(), kAparelho, QStringLiteral("Aparelho2"), {TxtDescAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome."), true);
        escreve(TxtDescAparelho, QString());
        TxtDescAparelho->setFocus();
        return;
    }
    // The description stays as typed; only the code follows it.
    escreve(TxtAparelho, formataCodigo(r.value->text(QStringLiteral("Codigo")), 3));
    selecionaDoAparelho();
}

void FrmTCM::saiValor(QLineEdit *box, tcm::Valor campo)
{
    if (box->hasFocus())
        return;
    const tcm::Checagem c = tcm::checaValor(campo, box->text());
    if (!c.recusa.isEmpty()) {
        msg(ctx(), 16, c.recusa, true);
        escreve(box, QString());
        box->setFocus();
        return;
    }
    if (box->text() != c.texto)
        escreve(box, c.texto);
    if (!c.aceito)
        return;
    if (const auto max = tcm::cargaMaxima(TxtCarga->text(), TxtRepeticao->text()))
        escreve(TxtCargaMax, *max);
}

void FrmTCM::IncluiItem()
{
    const QString linha = tcm::linhaItem({TxtAparelho->text(), TxtDescAparelho->text(), TxtRepeticao->text(),
                                          TxtCarga->text(), TxtCargaMax->text()});
    const int i = tcm::localizaItem(linhas(), TxtAparelho->text());
    if (i < 0) {
        if (msg(ctx(), 36, QStringLiteral("Deseja incluir este aparelho?")) != Resp::Yes)
            return;
        LstItens->addItem(linha);
        selecionando_ = true;
        LstItens->setCurrentRow(LstItens->count() - 1);
        LstItens->scrollToItem(LstItens->item(LstItens->count() - 1));
        LstItens->setCurrentRow(-1);
        LstItens->clearSelection();
        selecionando_ = false;
    } else {
        if (msg(ctx(), 36, QStringLiteral("Deseja alterar este aparelho?")) != Resp::Yes)
            return;
        LstItens->item(i)->setText(linha);
    }
    AtualizaTotalItens();
    escreve(TxtAparelho, QString());
    TxtAparelho->setFocus();
}

void FrmTCM::MostraItem(int i)
{
    const tcm::Item it = tcm::leLinha(LstItens->item(i)->text());
    escreve(TxtRepeticao, it.repeticao);
    escreve(TxtCarga, it.carga);
    escreve(TxtCargaMax, it.cargaMax);
}

void FrmTCM::AtualizaTotalItens()
{
    LblItens->setText(tcm::textoTotalItens(LstItens->count()));
}

// ---------------------------------------------------------------- the test

void FrmTCM::pesquisaTeste(bool doBotao)
{
    ctx().st.CodAluno = TxtAluno->text();
    ctx().st.DataTCM.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaTCM"));
    QCoreApplication::processEvents();
    const QString escolhida = ctx().st.DataTCM;
    const QDate d = lerData(escolhida);
    const bool achou = !escolhida.isEmpty() && d.isValid() && buscaTeste(d);
    if (achou)
        TxtRevisao->setFocus();
    // The lookup button keeps the date shown, so that entering the date box keeps the test.
    if (!doBotao || !achou)
        ctx().st.DataTCM.clear();
    if (doBotao && !achou)
        TxtData->setFocus();
}

bool FrmTCM::buscaTeste(const QDate &d)
{
    auto r = tcm::carrega(ctx(), TxtAluno->text(), d);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value)
        return false;
    MostraTeste(*r.value);
    return true;
}

void FrmTCM::MostraTeste(const tcm::Teste &t)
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
    AtualizaTotalItens();
    setModo(Modo::Existente);
}

void FrmTCM::LimpaTeste()
{
    escreve(TxtData, QString());
    escreve(TxtRevisao, QString());
    escreve(TxtInstrutor, QString());
    escreve(TxtAparelho, QString());
    LblItens->setText(tcm::textoTotalItens(0));
    LstItens->clear();
    setModo(Modo::Novo);
}

void FrmTCM::limpaCampos()
{
    if (TxtAluno->isEnabled())
        escreve(TxtAluno, QString());
    LimpaTeste();
}

void FrmTCM::limpaCamposFoco()
{
    RegisterForm::limpaCamposFoco();
    if (TxtAluno->isEnabled())
        TxtAluno->setFocus();
    else
        TxtData->setFocus();
}

void FrmTCM::salva(bool novo)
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
    tcm::Teste t;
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
        ok = tcm::GravaTeste(ctx(), t, novo);
    }
    if (ok)
        limpaCamposFoco();
}

void FrmTCM::grava()
{
    if (CmdGravar->isEnabled())
        salva(true);
}

void FrmTCM::altera()
{
    if (CmdAlterar->isEnabled())
        salva(false);
}

void FrmTCM::exclui()
{
    if (!CmdExcluir->isEnabled())
        return;
    QCoreApplication::processEvents();
    if (ChecaPermissao(ctx(), ctx().st.PermiteExcluir) && confirmaExclusao()) {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        tcm::excluiTeste(ctx(), TxtAluno->text(), data());
    }
    limpaCamposFoco();
}

void FrmTCM::limpa()
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    if (!TxtAparelho->text().isEmpty()) {
        escreve(TxtAparelho, QString());
        TxtAparelho->setFocus();
        return;
    }
    limpaCamposFoco();
}

} // namespace kelmo
