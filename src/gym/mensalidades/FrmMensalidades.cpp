// "Histórico de Mensalidades": the fee list of one member.
#include "gym/mensalidades/FrmMensalidades.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "gym/mensalidades/FrmBaixaMensal.h"
#include "gym/mensalidades/ListaMensalidadesRegras.h"
#include "gym/mensalidades/ReciboRegras.h"
#include "platform/TextDevices.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/ValorInteiro.h"
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace kelmo {

using namespace mensalidades;

namespace {

const QString kPerguntaRecibo = QStringLiteral("Deseja imprimir o recibo de pagamento?");

struct Coluna {
    const char16_t *titulo;
    int largura; // twips
    Qt::Alignment alinhamento;
};
const Coluna kColunas[5] = {
    {u"Código", 750, Qt::AlignHCenter},
    {u"Mês de Referência", 1725, Qt::AlignRight},
    {u"Valor", 1500, Qt::AlignRight},
    {u"Vencimento", 1200, Qt::AlignHCenter},
    {u"Pagamento", 1200, Qt::AlignHCenter},
};

} // namespace

KELMO_FORM(FrmMensalidades);

FrmMensalidades::FrmMensalidades(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmMensalidades"), QStringLiteral("Histórico de Mensalidades"))
{
    setSizeTwips(6960, 4740);
    setCentreOffset(-210);
    // Esc closes; no other key is the form's.
    setPassFunctionKeys(false);
    setEnterMovesOn(false);

    LblAluno = new QLabel(this);
    LblAluno->setObjectName(QStringLiteral("LblAluno"));
    QFont negrito = LblAluno->font();
    negrito.setBold(true);
    LblAluno->setFont(negrito);
    place(LblAluno, 120, 120, 6720, 285);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setSectionsMovable(false);
    ListView1->header()->setStretchLastSection(false);
    place(ListView1, 120, 480, 6720, 3120);
    colunaDeValorInteira(ListView1, 0, tw(kColunas[0].largura)); // the code, to tell two fees apart
    colunaDeValorInteira(ListView1, 2, tw(kColunas[2].largura)); // the amount

    const auto botao = [&](const char *nome, const QString &texto, int left) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        place(b, left, 3720, 1215, 435);
        return b;
    };
    CmdBaixar = botao("CmdBaixar", QStringLiteral("&Baixar"), 120);
    CmdExtornar = botao("CmdExtornar", QStringLiteral("Ext&ornar"), 1395);
    CmdExcluir = botao("CmdExcluir", QStringLiteral("&Excluir"), 2670);
    CmdRecibo = botao("CmdRecibo", QStringLiteral("Recibo"), 3945);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    CmdVoltar->setFocusPolicy(Qt::StrongFocus);
    place(CmdVoltar, 6240, 3720, 600, 435);
    setMensagemGeometry(0, 4335, 6960, 405);
    mensagem();

    // The screen opens on its first button: a row counts as chosen only once the
    // user has entered the list.
    setTabOrder(CmdBaixar, CmdExtornar);
    setTabOrder(CmdExtornar, CmdExcluir);
    setTabOrder(CmdExcluir, CmdRecibo);
    setTabOrder(CmdRecibo, CmdVoltar);
    setTabOrder(CmdVoltar, ListView1);
    CmdBaixar->setFocus();

    setDica(this, QStringLiteral("Histórico de mensalidades do aluno."));
    setDica(ListView1, QStringLiteral("Selecione a mensalidade desejada."));
    setDica(CmdBaixar, QStringLiteral("Baixa a mensalidade selecionada."));
    setDica(CmdExtornar, QStringLiteral("Extorna o pagamento da mensalidade selecionada."));
    setDica(CmdExcluir, QStringLiteral("Exclui a mensalidade selecionada."));
    setDica(CmdRecibo, QStringLiteral("Imprime o recibo de pagamento da mensalidade selecionada."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    connect(CmdBaixar, &QPushButton::clicked, this, &FrmMensalidades::baixar);
    connect(CmdExtornar, &QPushButton::clicked, this, &FrmMensalidades::extornar);
    connect(CmdExcluir, &QPushButton::clicked, this, &FrmMensalidades::excluir);
    connect(CmdRecibo, &QPushButton::clicked, this, &FrmMensalidades::recibo);
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);

    naoLida_ = new AvisoNaoLida(ListView1, [this] {
        if (CarregaMensalidades())
            focaLista();
    });

    // What could not be read at opening is said once and the screen does not open:
    // the member's fees are never shown as none.
    const DbResult<QString> aluno = linhaAluno(ctx, ctx.st.CodAluno);
    if (!aluno.ok()) {
        mostraFalhaLeitura(ctx, aluno.status);
        naoAbre();
        return;
    }
    LblAluno->setText(aluno.value);
    if (!CarregaMensalidades())
        naoAbre();
}

bool FrmMensalidades::CarregaMensalidades()
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    const DbResult<QList<LinhaMensalidade>> linhas = linhasMensalidades(ctx(), ctx().st.CodAluno, ctx().today());
    ListView1->clear();
    ListView1->setColumnCount(5);
    QStringList titulos;
    for (int c = 0; c < 5; ++c) {
        titulos << QString::fromUtf16(kColunas[c].titulo);
        ListView1->setColumnWidth(c, tw(kColunas[c].largura));
    }
    ListView1->setHeaderLabels(titulos);
    for (int c = 0; c < 5; ++c)
        ListView1->headerItem()->setTextAlignment(c, kColunas[c].alinhamento | Qt::AlignVCenter);
    // A read that fails is said, and the list says in itself that it was not read,
    // with a way to read it again: the member's fees are not shown as none.
    if (!linhas.ok()) {
        mostraFalhaLeitura(ctx(), linhas.status);
        naoLida_->mostra(linhas.status);
        return false;
    }
    naoLida_->esconde();
    for (const LinhaMensalidade &l : linhas.value) {
        auto *item = new QTreeWidgetItem(ListView1, {l.codigo, l.mes, l.valor, l.vencimento, l.pagamento});
        const QBrush cor{QColor(corDe(l.estado))};
        for (int c = 0; c < 5; ++c) {
            item->setTextAlignment(c, kColunas[c].alinhamento | Qt::AlignVCenter);
            item->setForeground(c, cor);
        }
    }
    return true;
}

bool FrmMensalidades::eventFilter(QObject *obj, QEvent *ev)
{
    // Entering the list is the user's first choice of a row; it stays chosen.
    if (ev->type() == QEvent::FocusIn && (obj == ListView1 || obj == ListView1->viewport()))
        selecaoOculta_ = false;
    return FormBase::eventFilter(obj, ev);
}

std::optional<FrmMensalidades::Escolha> FrmMensalidades::escolhida() const
{
    if (selecaoOculta_)
        return std::nullopt;
    const QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return std::nullopt;
    return Escolha{item->text(0), pagaPelaColuna(item->text(4))};
}

void FrmMensalidades::nadaEscolhido(const QString &texto)
{
    msg(ctx(), 64, texto);
    ListView1->setFocus();
}

void FrmMensalidades::focaLista()
{
    if (naoLida_->ativo())
        return naoLida_->botao()->setFocus(); // the list holds nothing to choose
    if (ListView1->isVisible())
        ListView1->setFocus();
}

void FrmMensalidades::baixar()
{
    QCoreApplication::processEvents();
    if (!ChecaPermissao(ctx(), ctx().st.PermiteBaixar))
        return;
    const auto e = escolhida();
    if (!e)
        return nadaEscolhido(QStringLiteral("Por favor, selecione a mensalidade a baixar."));
    if (e->paga) {
        msg(ctx(), 64, QStringLiteral("A mensalidade selecionada já foi baixada."));
        return;
    }
    // The dialog's answer is Accepted exactly when it committed ("Finalizado").
    const int r = ctx().nav().showModal(QStringLiteral("FrmBaixaMensal"), [&](QWidget *w) {
        if (auto *d = qobject_cast<FrmBaixaMensal *>(w))
            d->Codigo = e->codigo;
    });
    // A dialog that could not come up said why and changed nothing: the list stays
    // as it was read, and the failure is not said a second time.
    if (r == NaoAbriu)
        return focaLista();
    if (r == QDialog::Accepted && msg(ctx(), 36, kPerguntaRecibo) == 6)
        imprimeComTelaDesabilitada(e->codigo, ListView1);
    CarregaMensalidades();
    focaLista();
}

void FrmMensalidades::extornar()
{
    QCoreApplication::processEvents();
    if (!ChecaPermissao(ctx(), ctx().st.PermiteExcluir))
        return;
    const auto e = escolhida();
    if (!e)
        return nadaEscolhido(QStringLiteral("Por favor, selecione a mensalidade a extornar."));
    if (!e->paga) {
        msg(ctx(), 64, QStringLiteral("A mensalidade selecionada ainda não foi baixada."));
        return;
    }
    const int r = ctx().nav().showModal(QStringLiteral("FrmBaixaMensal"), [&](QWidget *w) {
        if (auto *d = qobject_cast<FrmBaixaMensal *>(w))
            d->Codigo = e->codigo;
    });
    if (r == NaoAbriu)
        return focaLista();
    CarregaMensalidades();
    focaLista();
}

void FrmMensalidades::excluir()
{
    QCoreApplication::processEvents();
    if (!ChecaPermissao(ctx(), ctx().st.PermiteExcluir))
        return;
    const auto e = escolhida();
    if (!e)
        return nadaEscolhido(QStringLiteral("Por favor, selecione a mensalidade a excluir."));
    if (e->paga
        && msg(ctx(), 292,
               QStringLiteral("A mensalidade selecionada já foi baixada. Deseja excluí-la mesmo assim?"))
               != 6)
        return;
    // The deletion and the blocking are committed together or not at all; the
    // message comes once the transaction is rolled back. An earlier deletion whose
    // commit was not known is settled first: found made, it is said so and the list
    // goes on as after it, deleting nothing again.
    const Resultado r =
        gravaDoDono(ctx(), this, [&] { return excluiMensalidade(ctx(), e->codigo); },
                    {.nome = QStringLiteral("mensalidade %1").arg(e->codigo),
                     .chave = e->codigo,
                     .tipo = TipoGravacao::Exclusao});
    if (!r.feito())
        mostraErro(ctx(), r.status);
    CarregaMensalidades();
    focaLista();
}

void FrmMensalidades::recibo()
{
    const auto e = escolhida();
    if (!e)
        return nadaEscolhido(QStringLiteral("Por favor, selecione uma mensalidade."));
    if (!e->paga) {
        msg(ctx(), 64, QStringLiteral("A mensalidade selecionada ainda não foi paga."));
        return;
    }
    if (msg(ctx(), 36, kPerguntaRecibo) == 6)
        imprimeComTelaDesabilitada(e->codigo, focusWidget());
}

// The screen stays disabled while the receipt prints and its bell rings; the bell's
// end enables it again.
void FrmMensalidades::imprimeComTelaDesabilitada(const QString &codigo, QWidget *focoDepois)
{
    focoDepois_ = focoDepois;
    setEnabled(false);
    if (!ImprimirRecibo(codigo))
        fimDaCampainha();
}

bool FrmMensalidades::ImprimirRecibo(const QString &codigo)
{
    paraCampainha(); // a bell still ringing ends here
    QString semEmpresa;
    const auto dados = dadosRecibo(ctx(), codigo, &semEmpresa);
    if (!dados.ok()) {
        mostraErro(ctx(), dados.status);
        return false;
    }
    if (!dados.value) {
        // Without the default company the ticket has no header: said, with where to set it.
        if (!semEmpresa.isEmpty())
            msg(ctx(), 48, QStringLiteral("Atenção!!! O recibo não foi impresso.\r\r") + semEmpresa);
        return false;
    }
    const QString dispositivo = QString::fromLatin1(DispositivoRecibo);
    ImpressaoTexto job(ctx(), dispositivo);
    escreveRecibo(job, *dados.value);
    if (!job.fecha())
        return false;
    campainha_ = new Campainha(ctx(), dispositivo, fabricaTemporizador ? fabricaTemporizador() : nullptr, 10, 300, this);
    connect(campainha_, &Campainha::terminou, this, &FrmMensalidades::fimDaCampainha);
    campainha_->inicia();
    return true;
}

void FrmMensalidades::paraCampainha()
{
    if (!campainha_)
        return;
    campainha_->disconnect(this);
    campainha_->para();
    campainha_->deleteLater(); // it may be the sender of the call we are in
    campainha_ = nullptr;
}

void FrmMensalidades::fimDaCampainha()
{
    paraCampainha();
    setEnabled(true);
    if (focoDepois_ && focoDepois_->isVisible())
        focoDepois_->setFocus();
    focoDepois_ = nullptr;
}

} // namespace kelmo
