// "Fechamento do Caixa": the daily cash statement on screen and on paper.
#include "finance/caixa/FrmFechaCaixa.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/ListagemLinhas.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "finance/comum/GravacaoNomeada.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FaixaColorida.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TitulosDeColunas.h"
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kelmo {

KELMO_FORM(FrmFechaCaixa);

using namespace caixa;

namespace {

// The statement's lines as the list holds them, printed under the statement's own
// header; the header shows the date box's text at the time of printing.
class ListagemFechamento : public ListagemLinhas {
public:
    ListagemFechamento(AppContext &ctx, std::function<QString()> textoData)
        : ctx_(ctx), textoData_(std::move(textoData))
    {
    }
    QString legenda() const override { return QStringLiteral("Fechamento do Caixa"); }
    void cabecalho(ImpressaoPagina &p) override { cabecalhoFechamento(p, ctx_.st.MsgTitulo, textoData_(), ctx_.now()); }
    QString marcaQuebra() const override { return marcaQuebraFechamento(); }

private:
    AppContext &ctx_;
    std::function<QString()> textoData_;
};

QLabel *faixa(QWidget *pai, const char *nome, const QString &texto, const QColor &fundo)
{
    QLabel *l = faixaColorida(pai, texto, fundo);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

FrmFechaCaixa::FrmFechaCaixa(AppContext &ctx, QWidget *parent)
    : FormularioVideo(ctx, parent, QStringLiteral("FrmFechaCaixa"), Fechar::QualquerClique)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::Ampulheta);
    monta(11040, 6600, {});
    setWindowTitle(QStringLiteral("Fechamento do Caixa"));

    LblData = new QLabel(QStringLiteral(" Fechamento do &Dia:"), this);
    LblData->setObjectName(QStringLiteral("LblData"));
    place(LblData, 120, 90, 2100, 315);
    TxtData = new DateBox(ctx, this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setFont(fonteFixa());
    place(TxtData, 2220, 60, 1335, 315);
    corFoco(TxtData, 0, 10);
    LblData->setBuddy(TxtData);

    const QColor navy(0, 0, 128), cinza(Qt::gray), azul(Qt::blue), vermelho(Qt::red);
    Label7 = faixa(this, "Label7", QStringLiteral("Nº DOC"), navy);
    Label5 = faixa(this, "Label5", QStringLiteral("Histórico"), cinza);
    Label2 = faixa(this, "Label2", QStringLiteral("Entradas"), azul);
    Label4 = faixa(this, "Label4", QStringLiteral("Saídas"), vermelho);
    for (QLabel *l : {Label7, Label5, Label2, Label4})
        place(l, 60, 480, 0, 285);
    place(LstDescricao, 60, 780, 10920, 4800);
    // The heads fill the band over the list, each over its column of the lines: the
    // line's number, the description, the entry and the outgoing amounts.
    new TitulosDeColunas(LstDescricao,
                         {{Label7, 1, 6}, {Label5, 8, 59}, {Label2, 61, 78}, {Label4, 80, 97}},
                         TitulosDeColunas::Rotulos::Preenchem);
    const char *barras[] = {"Label1", "Label3", "Label8", "Label6"};
    const QColor cores[] = {navy, cinza, navy, cinza};
    for (int i = 0; i < 4; ++i)
        place(faixa(this, barras[i], QString(), cores[i]), 60 + i * 2730, 5610, 2730, 90);

    CmdObservacao = new QPushButton(QStringLiteral("&Observação"), this);
    CmdObservacao->setObjectName(QStringLiteral("CmdObservacao"));
    CmdFechar->setText(QStringLiteral("Fecha"));
    place(CmdObservacao, 3600, 5880, 1215, 420);
    place(CmdImpressora, 4920, 5880, 1215, 420);
    place(CmdFechar, 6240, 5880, 1215, 420);
    for (QPushButton *b : {CmdObservacao, CmdImpressora, CmdFechar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(TxtData, LstDescricao);
    setTabOrder(LstDescricao, CmdObservacao);
    setTabOrder(CmdObservacao, CmdImpressora);
    setTabOrder(CmdImpressora, CmdFechar);

    // Enter gives today to an empty box and moves on to the list; leaving with a valid
    // date rebuilds the statement (an invalid one is refused by ValidaData).
    TxtData->setProximo([this] { LstDescricao->setFocus(); });
    TxtData->setCtrlEnter([] {});
    aoSair(TxtData, [this] {
        if (isVisible() && !TxtData->hasFocus() && !TxtData->estaVazio() && lerData(TxtData->texto()).isValid())
            MontaFechamento();
    });
    connect(CmdObservacao, &QPushButton::clicked, this, &FrmFechaCaixa::observacao);

    auto l = std::make_unique<ListagemFechamento>(ctx, [this] { return TxtData->texto(); });
    setListagem(std::move(l));

    const DbStatus st = InicializaSistema(ctx);
    if (!st.ok())
        mostraErro(ctx, st);
    carregou_ = st.ok() && abreTabelas(ctx, {QStringLiteral("FechamentoCaixa")});
    if (!carregou_) {
        adia(this, &QDialog::reject);
        return;
    }
    escreve(TxtData, ctx.today().toString(QStringLiteral("dd/MM/yyyy")));
    // A statement that cannot be read as the form opens is said once and the form
    // does not open: the day is never shown as one without entries.
    if (!MontaFechamento())
        naoAbre();
}

bool FrmFechaCaixa::MontaFechamento()
{
    auto *l = static_cast<ListagemFechamento *>(listagem());
    BusyCursor ocupado(ctx(), Ponteiro::Forma::Ampulheta);
    dataLida_ = TxtData->texto();
    auto f = montaFechamento(ctx().database(), lerData(TxtData->texto()));
    if (!f.ok()) {
        // Read again for another date: said once, the list marked as not read.
        l->linhas.clear();
        constroiLista();
        falhaAoLer(f.status);
        return false;
    }
    l->linhas = f.value.linhas;
    constroiLista();
    // The end of the list in view, "Saldo Atual do Dia" selected.
    LstDescricao->setCurrentRow(LstDescricao->count() - 1);
    LstDescricao->setCurrentRow(f.value.linhaSaldo());
    return true;
}

// "Ler novamente": the day whose statement could not be read, whatever the box
// was given meanwhile.
void FrmFechaCaixa::leNovamente()
{
    escreve(TxtData, dataLida_);
    MontaFechamento();
}

// The note of the day: the notes editor on the day's note, stored back afterwards.
void FrmFechaCaixa::observacao()
{
    QCoreApplication::processEvents();
    const QDate dia = lerData(TxtData->texto());
    if (dia.isValid()) {
        auto atual = observacaoDoDia(ctx().database(), dia);
        if (!atual.ok()) {
            mostraErro(ctx(), atual.status);
        } else {
            const QString texto = editaTexto(ctx(), atual.value, QStringLiteral("Observações"));
            const QString dataTexto = dia.toString(QStringLiteral("dd/MM/yyyy"));
            // The note of a day is written over: an alteration, told apart by its day
            // and its text.
            const Resultado r = gravaDoDono(
                ctx(), this,
                [&] {
                    const DbStatus st = gravaObservacao(ctx().database(), dia, texto);
                    return st.ok() ? Resultado{} : Resultado::falha(st);
                },
                {.nome = nomeDoRegistro(QStringLiteral("observação do dia"), dataTexto),
                 .chave = chaveDosCampos({dataTexto, texto}),
                 .tipo = TipoGravacao::Alteracao});
            if (r.desfecho == Desfecho::Falhou)
                mostraErro(ctx(), r.status);
        }
    }
    LstDescricao->setFocus();
}

} // namespace kelmo
