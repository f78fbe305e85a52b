// The payables screen "Lançamento de Contas a Pagar".
#include "finance/payables/FrmLancCPagar.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "core/Consultas.h"
#include "core/Inicializacao.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/FrmBaixaCheque.h"
#include "finance/comum/GravacaoNomeada.h"
#include "finance/ledger/DocumentNumbers.h"
#include "finance/payables/CaixaDeValor.h"
#include "finance/payables/CamposCodigoPagar.h"
#include "finance/payables/ExtornoRegras.h"
#include "finance/payables/ParcelasRegras.h"
#include "finance/payables/ReciboPagamento.h"
#include "ui/patterns/VisRelatorio.h"
#include "finance/payables/FrmParcelasCP.h"
#include "finance/payables/LancCPagarRegras.h"
#include "finance/payables/TituloRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/RegisterFormA.h"
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <tuple>

namespace kelmo {

using namespace pagar;

namespace {

// Form sizes in twips. The payment panel ends at 4140 + 3660 = 7800, so the open height has room
// for it and for the message line at 7920; the closed one ends shortly below the message line at
// 4200.
constexpr int kAlturaFechado = 4945;
constexpr int kAlturaAberto = 8610;
constexpr int kLargura = 10890;

// The date a box holds; none while it shows the empty mask.
QDate dataDa(const DateBox *c)
{
    // The commands that store a title or a payment refuse partly typed dates before they read the
    // boxes through here.
    return c->estaVazio() ? QDate() : lerData(c->texto());
}

} // namespace

FrmLancCPagar::FrmLancCPagar(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmLancCPagar"), QStringLiteral("Lançamento de Contas a Pagar"))
{
    // The widgets must exist and carry their object names before liga runs, because ligaCodigo
    // finds its boxes, buttons and labels by name.
    monta();
    liga();
    setCentreOffset(-210);
    // The designed state: the new mode, with the re-file button still enabled under
    // the alter button (clearing the screen disables it).
    aplica(comandosLimpos());
    CmdMudarGrupo->setEnabled(true);
    escreve(TxtData, ctx.today().toString(QStringLiteral("dd/MM/yyyy")));
    escreve(TxtParcela, QStringLiteral("01"));
    // Thirty days is set once, here. LimpaTela leaves this box alone, so a number the user changes
    // carries over to the next title.
    escreve(TxtQtdParcelas, QStringLiteral("30"));
    escreve(TxtConciliar, QStringLiteral("N"));
}

// ---------------------------------------------------------------- layout

void FrmLancCPagar::monta()
{
    setSizeTwips(kLargura, kAlturaFechado);
    QFont fixa(QStringLiteral("Courier New"), 9);
    fixa.setStyleHint(QFont::Monospace);

    // The helpers below capture `pai` by reference: pointing it at FraBaixa further down makes the
    // same helpers build inside the panel. `grande` is the exception and builds on the form
    // itself.
    QWidget *pai = this;
    auto rotulo = [&](const char *nome, const QString &texto, int l, int t, int w, int h = 255) {
        auto *x = new QLabel(texto, pai);
        x->setObjectName(QString::fromLatin1(nome));
        x->setFont(fixa);
        place(x, l, t, w, h);
        return x;
    };
    auto descricao = [&](const char *nome, int l, int t, int w) {
        QLabel *x = rotulo(nome, QString(), l, t, w, 285);
        x->setFrameShape(QFrame::Panel);
        x->setFrameShadow(QFrame::Sunken);
        return x;
    };
    auto caixa = [&](const char *nome, int l, int t, int w, int maximo, bool direita = false) {
        auto *x = new QLineEdit(pai);
        x->setObjectName(QString::fromLatin1(nome));
        x->setFont(fixa);
        limitaDigitacao(x, maximo);
        if (direita)
            x->setAlignment(Qt::AlignRight);
        place(x, l, t, w, 285);
        corFoco(x);
        return x;
    };
    auto data = [&](const char *nome, int l, int t) {
        auto *x = new DateBox(ctx(), pai);
        x->setObjectName(QString::fromLatin1(nome));
        x->setFont(fixa);
        x->setValidador([this](QString &s) { return ValidaData(ctx(), s); }, DateBox::Aviso::DoValidador);
        place(x, l, t, 1215, 285);
        corFoco(x, 0, 0);
        return x;
    };
    // The caption-less frame around a date box that carries its hint.
    auto moldura = [&](const char *nome, DateBox *d) {
        auto *x = new QLabel(pai);
        x->setObjectName(QString::fromLatin1(nome));
        x->setAttribute(Qt::WA_TranslucentBackground);
        const QRect g = d->geometry();
        // Four pixels larger than the date box on each side and lowered beneath it, so the margin
        // can show the hint while the box itself stays on top.
        x->setGeometry(g.adjusted(-4, -4, 4, 4));
        x->lower();
        return x;
    };
    auto lupa = [&](const char *nome, int l, int t) {
        auto *b = new QToolButton(pai);
        b->setObjectName(QString::fromLatin1(nome));
        place(b, l, t - 20, 375, 330);
        return b;
    };
    // A code box, its lookup button beside it and its description up to `fim`, named
    // after the field.
    auto codigo = [&](const char *nome, int l, int t, int w, int maximo, int fim) {
        // "Banco" gives TxtBanco, CmdBanco and LblDescBanco. The table of code boxes refers to
        // these object names, so a change of prefix or name has to be made in both places.
        auto nomeado = [nome](const char *prefixo) { return QByteArray(prefixo).append(nome); };
        QLineEdit *c = caixa(nomeado("Txt").constData(), l, t, w, maximo);
        QToolButton *b = lupa(nomeado("Cmd").constData(), l + w + 45, t);
        // The label fills what is left up to `fim`: for the bank, 4500 + 555 + 465 = 5520 is its
        // left edge and 9420 - 5520 = 3900 its width.
        QLabel *d = descricao(nomeado("LblDesc").constData(), l + w + 465, t, fim - (l + w + 465));
        return std::tuple{c, b, d};
    };
    // 840 high: the next one begins where the one above ends.
    auto grande = [&](const char *nome, const QString &texto, int t, int h = 840) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        place(b, 9780, t, 975, h);
        return b;
    };

    // The title box, row by row.
    auto linha = [](int r) { return 240 + (r - 1) * 420; };
    // Rows lie 420 twips apart: row 1 at 240, row 9 at 3600. With boxes 285 high the title ends at
    // 3885, above the payment panel at 4140.
    rotulo("Label1", QStringLiteral("Controle.......:"), 240, linha(1), 1800);
    TxtControle = caixa("TxtControle", 2040, linha(1), 735, 5);
    CmdControle = lupa("CmdControle", 2820, linha(1));
    rotulo("Label2", QStringLiteral("Empresa........:"), 240, linha(2), 1800);
    std::tie(TxtEmpresa, CmdEmpresa, LblDescEmpresa) = codigo("Empresa", 2040, linha(2), 555, 3, 9360);
    rotulo("Label3", QStringLiteral("Documento nº...:"), 240, linha(3), 1800);
    TxtDocumento = caixa("TxtDocumento", 2040, linha(3), 1455, 10, true);
    CmdGeraCodigo2 = lupa("CmdGeraCodigo2", 3540, linha(3));
    CmdGeraCodigo2->setText(QStringLiteral("&N#"));
    rotulo("Label4", QStringLiteral("Tipo Doc.:"), 4080, linha(3), 1080);
    std::tie(TxtTipoDoc, CmdTipoDoc, LblDescTipoDoc) = codigo("TipoDoc", 5160, linha(3), 555, 3, 9360);
    rotulo("Label5", QStringLiteral("Fornecedor.....:"), 240, linha(4), 1800);
    std::tie(TxtFornecedor, CmdFornecedor, LblDescFornecedor) = codigo("Fornecedor", 2040, linha(4), 735, 5, 9360);
    LblGrupo = rotulo("LblGrupo", QStringLiteral("Conta..........:"), 240, linha(5), 1800);
    std::tie(TxtGrupo, CmdGrupo, LblDescGrupo) = codigo("Grupo", 2040, linha(5), 675, 4, 9360);
    rotulo("Label6", QStringLiteral("Autoriza Compra:"), 240, linha(6), 1800);
    std::tie(TxtAutoriza, CmdAutoriza, LblDescAutoriza) = codigo("Autoriza", 2040, linha(6), 555, 3, 9360);
    LblObservacao = rotulo("LblObservacao", QStringLiteral("Observação.....:"), 240, linha(7), 1800);
    TxtObservacao = caixa("TxtObservacao", 2040, linha(7), 7320, 200);
    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    // Row 7 begins at 2760, so the line falls at 3105, between the end of the note at 3045 and row
    // 8 at 3180.
    place(sep, 120, linha(7) + 345, 9480, 30);
    rotulo("Label7", QStringLiteral("Emissão...:"), 240, linha(8), 1200);
    TxtEmissao = data("TxtEmissao", 1440, linha(8));
    MovEmissao = moldura("MovEmissao", TxtEmissao);
    CmdEmissao = lupa("CmdEmissao", 2700, linha(8));
    rotulo("Label8", QStringLiteral("Processamento:"), 3240, linha(8), 1560);
    TxtData = data("TxtData", 4800, linha(8));
    MovData = moldura("MovData", TxtData);
    CmdData = lupa("CmdData", 6060, linha(8));
    rotulo("Label9", QStringLiteral("Qtd. de Parcelas...:"), 6540, linha(8), 2160);
    TxtParcela = caixa("TxtParcela", 8760, linha(8), 435, 2);
    TxtParcela->setAlignment(Qt::AlignCenter);
    rotulo("Label10", QStringLiteral("Vencimento:"), 240, linha(9), 1200);
    TxtVencimento = data("TxtVencimento", 1440, linha(9));
    MovVencimento = moldura("MovVencimento", TxtVencimento);
    CmdVencimento = lupa("CmdVencimento", 2700, linha(9));
    LblQtdParcelas = rotulo("LblQtdParcelas", QStringLiteral("Qtd. Dias p/ demais Parcelas:"), 3240, linha(9), 3000);
    TxtQtdParcelas = caixa("TxtQtdParcelas", 6240, linha(9), 435, 2);
    TxtQtdParcelas->setAlignment(Qt::AlignCenter);
    // Label and box stay hidden while there is a single installment; leaving TxtParcela with a
    // number above 1 brings them out.
    LblQtdParcelas->hide();
    TxtQtdParcelas->hide();
    rotulo("Label11", QStringLiteral("Valor...:"), 6780, linha(9), 960);
    TxtValor = caixa("TxtValor", 7740, linha(9), 1455, 10, true);

    // The payment panel.
    FraBaixa = new QFrame(this);
    FraBaixa->setObjectName(QStringLiteral("FraBaixa"));
    FraBaixa->setFrameShape(QFrame::StyledPanel);
    place(FraBaixa, 120, 4140, 9540, 3660);
    // From here on positions are relative to the panel, and hiding or disabling FraBaixa reaches
    // everything built in it.
    pai = FraBaixa;
    auto pl = [](int r) { return 120 + (r - 1) * 390; };
    rotulo("Label20", QStringLiteral("Data Pagamento:"), 120, pl(1), 1680);
    TxtPagamento = data("TxtPagamento", 1800, pl(1));
    MovPagamento = moldura("MovPagamento", TxtPagamento);
    CmdPagamento = lupa("CmdPagamento", 3060, pl(1));
    rotulo("Label21", QStringLiteral("Autoriza Pagto:"), 3540, pl(1), 1680);
    std::tie(TxtAutorizaP, CmdAutorizaP, LblDescAutorizaP) = codigo("AutorizaP", 5220, pl(1), 555, 3, 9420);
    rotulo("Label22", QStringLiteral("Valor Atual...:"), 120, pl(2), 1680);
    TxtValorAtual = caixa("TxtValorAtual", 1800, pl(2), 1335, 12, true);
    rotulo("Label23", QStringLiteral("Juros:"), 3540, pl(2), 720);
    TxtJuros = caixa("TxtJuros", 4260, pl(2), 1215, 10, true);
    rotulo("Label24", QStringLiteral("Desconto:"), 5640, pl(2), 1080);
    TxtDesconto = caixa("TxtDesconto", 6720, pl(2), 1215, 10, true);
    rotulo("Label25", QStringLiteral("Dinheiro......:"), 120, pl(3), 1680);
    TxtEmDinheiro = caixa("TxtEmDinheiro", 1800, pl(3), 1335, 10, true);
    rotulo("Label26", QStringLiteral("Cheque....:"), 120, pl(4), 1200);
    CmdCheque = lupa("CmdCheque", 1380, pl(4));
    TxtEmCheque = caixa("TxtEmCheque", 1800, pl(4), 1335, 10, true);
    LblEmNota = rotulo("LblEmNota", QStringLiteral("Contas Receber:"), 120, pl(5), 1680);
    TxtEmNota = caixa("TxtEmNota", 1800, pl(5), 1335, 10, true);
    rotulo("Label27", QStringLiteral("Valor Total...:"), 120, pl(6), 1680);
    TxtValorTotal = caixa("TxtValorTotal", 1800, pl(6), 1335, 12, true);
    LblValorPago = rotulo("LblValorPago", QStringLiteral("Valor a Pagar.:"), 120, pl(7), 1680);
    TxtValorPago = caixa("TxtValorPago", 1800, pl(7), 1335, 12, true);
    rotulo("Label28", QStringLiteral("Valor Restante:"), 120, pl(8), 1680);
    TxtValorRestante = caixa("TxtValorRestante", 1800, pl(8), 1335, 12, true);
    rotulo("Label29", QStringLiteral("Banco..:"), 3540, pl(3), 960);
    std::tie(TxtBanco, CmdBanco, LblDescBanco) = codigo("Banco", 4500, pl(3), 555, 3, 9420);
    rotulo("Label30", QStringLiteral("Agência:"), 3540, pl(4), 960);
    std::tie(TxtAgencia, CmdAgencia, LblDescAgencia) = codigo("Agencia", 4500, pl(4), 1095, 10, 9420);
    rotulo("Label31", QStringLiteral("Conta..:"), 3540, pl(5), 960);
    std::tie(TxtConta, CmdConta, LblDescConta) = codigo("Conta", 4500, pl(5), 1455, 15, 9420);
    rotulo("Label32", QStringLiteral("Valor........:"), 3540, pl(6), 1560);
    TxtEmBanco = caixa("TxtEmBanco", 5100, pl(6), 1335, 10, true);
    rotulo("Label33", QStringLiteral("Histórico....:"), 3540, pl(7), 1560);
    std::tie(TxtHistorico, CmdHistorico, LblDescHistorico) = codigo("Historico", 5100, pl(7), 555, 3, 9420);
    rotulo("Label34", QStringLiteral("Documento....:"), 3540, pl(8), 1560);
    TxtDocumentoP = caixa("TxtDocumentoP", 5100, pl(8), 1335, 10, true);
    CmdGeraCodigo = lupa("CmdGeraCodigo", 6480, pl(8));
    CmdGeraCodigo->setText(QStringLiteral("&N#"));
    rotulo("Label35", QStringLiteral("Conciliar:"), 7020, pl(8), 1080);
    TxtConciliar = caixa("TxtConciliar", 8100, pl(8), 315, 1);
    rotulo("Label36", QStringLiteral("Outros........:"), 120, pl(9), 1680);
    TxtEmOutros = caixa("TxtEmOutros", 1800, pl(9), 1335, 10, true);
    // The label's object name is Label37, unlike its member, so a search by object name has to use
    // the former.
    LblObservacaoOutros = rotulo("Label37", QStringLiteral("Observação...:"), 3540, pl(9), 1560);
    TxtObservacaoOutros = caixa("TxtObservacaoOutros", 5100, pl(9), 4320, 200);
    FraBaixa->hide();

    // The button column; of the buttons that share a place only the one the mode
    // offers shows (mostraColuna).
    CmdBaixar = grande("CmdBaixar", QStringLiteral("&Baixar"), 120);
    CmdExtornar = grande("CmdExtornar", QStringLiteral("E&xtorna"), 960);
    CmdMudarGrupo = grande("CmdMudarGrupo", QStringLiteral("Alte&rar"), 1200, 375);
    CmdGravar = grande("CmdGravar", QStringLiteral("&Grava"), 120);
    // These are the places with the panel closed. MostraPainelBaixa sets the same figures again
    // when it closes the panel, so a moved button has to be changed there as well.
    CmdAlterar = grande("CmdAlterar", QStringLiteral("&Altera"), 960);
    CmdExcluir = grande("CmdExcluir", QStringLiteral("&Exclui"), 1800);
    CmdLimpar = grande("CmdLimpar", QStringLiteral("&Limpa"), 2640);
    cmdFechar = grande("cmdFechar", QStringLiteral("Fecha"), 3600);
    setMensagemGeometry(0, 4200, 9555, 285);

    // Tab: the panel up to the reconciliation flag, the command column, then the other
    // means and their note; the current value, the receivable notes and the totals are
    // skipped.
    for (QLineEdit *c : {TxtValorAtual, TxtEmNota, TxtValorTotal, TxtValorPago, TxtValorRestante})
        c->setFocusPolicy(Qt::ClickFocus);
    QWidget *ordem[] = {TxtConciliar, CmdBaixar,  CmdGravar, CmdAlterar, CmdExtornar, CmdMudarGrupo,
                        CmdExcluir,   CmdLimpar,  cmdFechar, TxtEmOutros, TxtObservacaoOutros};
    // Links each widget to the one after it, ten links for the eleven widgets; the array alone
    // decides the order.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    setDica(nullptr, QStringLiteral("Tela para lançamento em contas a pagar."));
    setDica(CmdGravar, QStringLiteral("Grava o registro contido nos campos."));
    setDica(CmdAlterar, QStringLiteral("Grava a alteração feita no registro."));
    setDica(CmdExcluir, QStringLiteral("Exclui o registro contido nos campos."));
    setDica(CmdLimpar, QStringLiteral("Limpa os campos da tela."));
    setDica(cmdFechar, QStringLiteral("Fecha a janela atual."));
    setDica(CmdGeraCodigo, QStringLiteral("Gera internamente um nº p/ o seu documento."));
    setDica(CmdEmissao, QStringLiteral("Abre um calendário para seleção ou visualização de datas."));
    setDica(CmdData, QStringLiteral("Abre um calendário p/ seleção ou visualização de datas."));
    setDica(CmdVencimento, QStringLiteral("Abre um calendário p/ seleção ou visualização de datas."));
}

// ---------------------------------------------------------------- wiring

void FrmLancCPagar::liga()
{
    connect(CmdGravar, &QToolButton::clicked, this, [this] { grava(); });
    connect(CmdAlterar, &QToolButton::clicked, this, [this] { altera(); });
    connect(CmdExcluir, &QToolButton::clicked, this, [this] { exclui(); });
    connect(CmdMudarGrupo, &QToolButton::clicked, this, [this] { mudaGrupo(); });
    connect(CmdBaixar, &QToolButton::clicked, this, [this] { baixa(); });
    connect(CmdExtornar, &QToolButton::clicked, this, [this] { extorna(); });
    connect(CmdCheque, &QToolButton::clicked, this, [this] { escolheCheques(); });
    connect(CmdLimpar, &QToolButton::clicked, this, [this] { LimpaTelaFoco(); });
    connect(CmdControle, &QToolButton::clicked, this, [this] { pesquisaControle(); });
    connect(CmdGeraCodigo2, &QToolButton::clicked, this, [this] { geraCodigoTitulo(); });
    connect(CmdGeraCodigo, &QToolButton::clicked, this, [this] { geraCodigoPagamento(); });
    // The three calendar buttons wait for the same boxes as typing does in ligaTitulo, and go on
    // to the same place as Enter, so both ways of entering a date follow one path.
    connect(CmdEmissao, &QToolButton::clicked, this,
            [this] { calendario(TxtEmissao, TxtGrupo, [this] { focaSeHabilitado(TxtData); }); });
    connect(CmdData, &QToolButton::clicked, this,
            [this] { calendario(TxtData, TxtEmissao, [this] { depoisDoProcessamento(); }); });
    connect(CmdVencimento, &QToolButton::clicked, this,
            [this] { calendario(TxtVencimento, TxtEmissao, [this] { depoisDoVencimento(); }); });
    fechaSoComMouse(this, cmdFechar);

    // The title number: digits only; an empty box takes the next free number.
    codigoNumerico(TxtControle);
    soDigitos(TxtControle);
    enterLeDeNovo(TxtControle, [this] { return propoeControle(); });
    aoEnter(TxtControle, [this] {
        // The number proposed is worked out again first: when it cannot be read,
        // nothing is proposed and the focus stays in the box.
        if (propostaIntocada(TxtControle)) {
            // Run directly instead of waiting for the focus to leave, so that the result can be
            // seen here: a box left empty means that the number could not be had.
            saiControle();
            if (TxtControle->text().isEmpty())
                return;
        }
        // A typed number is not looked up at this point. Moving the focus makes TxtControle lose
        // it, and saiControle then seeks the title.
        focaSeHabilitado(TxtEmpresa);
    });
    // Coming into the empty box fills it with the next number, selected so that typing replaces
    // it. A box that holds a number is left as it is.
    aoEntrar(TxtControle, [this] {
        if (!TxtControle->text().isEmpty())
            return;
        if (propoeControle())
            TxtControle->selectAll();
    });
    aoSair(TxtControle, [this] { saiControle(); });
    ligaTitulo();
    ligaPainel();
    ligaCodigos();
    // The caption of CmdMudarGrupo tells the mode. Under "&Regravar" mudaGrupo has opened the
    // account and the note for a change, so Enter leads to the button that stores them and not to
    // the dates.
    aoEnter(TxtObservacao, [this] {
        if (CmdMudarGrupo->text() == QLatin1String("&Regravar"))
            CmdMudarGrupo->setFocus();
        else if (TxtEmissao->isEnabled())
            TxtEmissao->setFocus();
        else
            CmdMudarGrupo->setFocus();
    });
}

// The title's own fields: guards, keys, formats and the Enter chain.
void FrmLancCPagar::ligaTitulo()
{
    semBrancoInicial(TxtDocumento);
    // Guards chain up: handing the focus to a guard runs that box's own guard. Entering TxtValor
    // in a blank title steps back through TxtVencimento and TxtEmissao to TxtGrupo, and from there
    // as the table of code boxes says.
    exige(TxtDocumento, TxtEmpresa);
    aoEnter(TxtDocumento, [this] { focaSeHabilitado(TxtTipoDoc); });
    semBrancoInicial(TxtObservacao);
    nomeProprioAoDigitar(TxtObservacao);
    exige(TxtObservacao, TxtAutoriza);

    // The dates: Enter in an empty box gives today (the box does it), then on.
    exige(TxtEmissao, TxtGrupo);
    exige(TxtData, TxtEmissao);
    exige(TxtVencimento, TxtEmissao);
    TxtEmissao->setProximo([this] { focaSeHabilitado(TxtData); });
    TxtData->setProximo([this] { depoisDoProcessamento(); });
    TxtVencimento->setProximo([this] { depoisDoVencimento(); });

    // The number of installments, 1 to 24; above 1 the day count shows.
    exige(TxtParcela, TxtEmissao);
    codigoNumerico(TxtParcela);
    soDigitos(TxtParcela);
    aoEnter(TxtParcela, [this] {
        if (!TxtParcela->text().isEmpty())
            focaSeHabilitado(TxtVencimento);
    });
    // An empty box passes without a message, since titulo() reads it as one installment. Otherwise
    // "3" becomes "03", while "00" and "25" are refused.
    aoSair(TxtParcela, [this] {
        if (TxtParcela->text().isEmpty())
            return;
        const QString n = FormataValor(TextoParaValor(TxtParcela->text(), Value()), QStringLiteral("00"));
        escreve(TxtParcela, n);
        const int v = n.toInt();
        if (v < 1 || v > 24) {
            msg(ctx(), 64, QStringLiteral("Por favor, digite um valor entre 1 e 24."));
            TxtParcela->setFocus();
            escreve(TxtParcela, QString());
            return;
        }
        // Going back to one installment hides the day count again but keeps its text for the next
        // time.
        LblQtdParcelas->setVisible(v > 1);
        TxtQtdParcelas->setVisible(v > 1);
    });

    // The days between the installments.
    codigoNumerico(TxtQtdParcelas);
    // A typed point is swallowed and a comma put in its place, as the decimal sign used on this
    // screen; other keys pass on to the handling set before.
    aoTeclar(TxtQtdParcelas, [this](QKeyEvent *ev) {
        if (ev->text() != QLatin1String("."))
            return false;
        insereDigitado(TxtQtdParcelas, QStringLiteral(","));
        return true;
    });
    auto dias = [this](const QString &texto) {
        return FormataValor(TextoParaValor(texto, Value()), QStringLiteral("00"));
    };
    aoEnter(TxtQtdParcelas, [this, dias] {
        escreve(TxtQtdParcelas, dias(TxtQtdParcelas->text()));
        focaSeHabilitado(TxtValor);
    });
    aoSair(TxtQtdParcelas, [this, dias] {
        if (!TxtQtdParcelas->text().isEmpty())
            escreve(TxtQtdParcelas, dias(TxtQtdParcelas->text()));
    });

    // The amount.
    exige(TxtValor, TxtVencimento);
    teclasDeValor(TxtValor);
    apagaSeNaoValor(TxtValor);
    aoEnter(TxtValor, [this] {
        if (TxtValor->text().isEmpty())
            return;
        // The order decides: Grava for a new title, else Altera, then the payment commands. A
        // button that is hidden or disabled is passed over, and if none can take the focus it goes
        // to Limpa, so that Enter still leads somewhere.
        for (QWidget *w : std::initializer_list<QWidget *>{CmdGravar, CmdAlterar, CmdBaixar, CmdExtornar})
            if (w->isEnabled() && w->isVisibleTo(this))
                return w->setFocus();
        CmdLimpar->setFocus();
    });
    // The title's amount has no totals hanging on it, hence the empty function where the payment
    // boxes pass CalculaTotais.
    aoSair(TxtValor, [this] { saiValor(TxtValor, [] {}); });

    setDica(TxtControle, QStringLiteral("Digite o código de controle ou pressione <Enter> para número sequencial."));
    setDica(TxtDocumento, QStringLiteral("Digite aqui o número do documento."));
    setDica(TxtObservacao, QStringLiteral("Digite aqui quaisquer informações sobre o lançamento."));
    setDica(TxtParcela, QStringLiteral("Informe a quantidade de parcelas para este título."));
    setDica(TxtQtdParcelas, QStringLiteral("Informe a qtd. de dias p/ vencimento das demais parcelas."));
    setDica(TxtValor, QStringLiteral("Digite aqui o valor do documento."));
    const std::pair<QLabel *, const char *> movs[] = {
        {MovEmissao, "Digite aqui a data de emissão do documento."},
        {MovData, "Digite aqui a data de processamento do documento."},
        {MovVencimento, "Digite aqui a data de vencimento do documento."},
        {MovPagamento, "Digite aqui a data de pagamento da conta."}};
    for (const auto &[mov, dica] : movs)
        setDica(mov, QString::fromUtf8(dica));
}

// After the processing date, typed or chosen: the number of installments when it can
// be changed, else the due date.
void FrmLancCPagar::depoisDoProcessamento()
{
    TxtParcela->isEnabled() ? TxtParcela->setFocus() : TxtVencimento->setFocus();
}

// After the due date, typed or chosen: the days between installments when they show,
// else the amount.
void FrmLancCPagar::depoisDoVencimento()
{
    // The day box shows only after TxtParcela was left with more than one installment, so a single
    // title goes straight to the amount.
    if (TxtQtdParcelas->isVisibleTo(this) && TxtQtdParcelas->isEnabled())
        TxtQtdParcelas->setFocus();
    else
        TxtValor->setFocus();
}

// Leaving an amount box: no number empties it without a word (`semNumero` runs
// first); otherwise it is formatted, and an amount of zero or less is refused.
// False when the box was refused or emptied.
bool FrmLancCPagar::saiValor(QLineEdit *c, const std::function<void()> &semNumero)
{
    auto m = Money::parse(c->text());
    if (!m) {
        // Called while the old text is still in the box. The totals redone here leave the box out
        // all the same, because Money::parse finds no amount in it.
        semNumero();
        escreve(c, QString());
        return false;
    }
    escreve(c, formataValor(m));
    // Zero is refused as well, so a means of payment that is not used has to stay empty instead of
    // holding 0,00. False tells the caller not to go on with this amount.
    if (*m <= Money()) {
        msg(ctx(), 64, QStringLiteral("Digite um valor maior que zero."));
        escreve(c, QString());
        c->setFocus();
        return false;
    }
    return true;
}

// Digits and the control keys only.
void FrmLancCPagar::soDigitos(QLineEdit *c)
{
    // Returning true swallows the key, false lets it through. Control keys are let through first,
    // before the character is compared, or they would be dropped as not being digits.
    aoTeclar(c, [](QKeyEvent *ev) {
        const QString t = ev->text();
        if (teclaDeControle(t))
            return false;
        return t[0] < u'0' || t[0] > u'9';
    });
}

// Digits, and one decimal comma typed with the point or the comma.
void FrmLancCPagar::teclasDeValor(QLineEdit *c)
{
    aoTeclar(c, [c](QKeyEvent *ev) { return trataTeclaDeValor(c, ev->text()); });
}

// The payment panel's own fields: the date not before today, the amounts with the
// totals, the bank document, the reconciliation flag and the note; their guards,
// keys and the Enter table.
void FrmLancCPagar::ligaPainel()
{
    // Takes the place of the plain validator the `data` helper gave this box. ValidaData runs
    // first, because comparing with today needs a date that can be read. Today itself is accepted,
    // yesterday is not.
    TxtPagamento->setValidador(
        [this](QString &s) {
            if (!ValidaData(ctx(), s))
                return false;
            if (lerData(s) < ctx().today()) {
                msg(ctx(), 64,
                    QStringLiteral("ATENÇÃO!!! Não é permitido data de pagamento de Títulos menos que a data de hoje. "
                                   "VERIFIQUE!!!"));
                return false;
            }
            return true;
        },
        DateBox::Aviso::DoValidador);
    TxtPagamento->setProximo([this] { TxtAutorizaP->setFocus(); });
    // No guard is passed: the payment date is the first box of the panel and waits for nothing.
    connect(CmdPagamento, &QToolButton::clicked, this,
            [this] { calendario(TxtPagamento, nullptr, [this] { TxtAutorizaP->setFocus(); }); });

    // Guards: the amounts and the note wait for the payment's authoriser, the bank
    // document for the bank history.
    for (QLineEdit *c : {TxtJuros, TxtDesconto, TxtEmDinheiro, TxtEmCheque, TxtEmOutros, TxtObservacaoOutros})
        exige(c, TxtAutorizaP);
    exige(TxtDocumentoP, TxtHistorico);

    for (QLineEdit *c : {TxtJuros, TxtDesconto, TxtEmDinheiro, TxtEmCheque, TxtEmBanco, TxtEmOutros})
        teclasDeValor(c);
    for (QLineEdit *c : {TxtJuros, TxtDesconto}) {
        apagaSeNaoValor(c);
        // Unlike the means of payment, interest and discount may be zero: a box without a number
        // becomes "0,00" instead of being refused, and the totals are worked out again on each
        // exit.
        aoSair(c, [this, c] {
            auto m = Money::parse(c->text());
            escreve(c, formataValor(m.value_or(Money())));
            CalculaTotais();
        });
    }
    // A means over the total is emptied and entered again. The cheque amount comes
    // from the received cheques chosen: over the total, the choice opens again.
    TxtEmCheque->setReadOnly(true);
    for (QLineEdit *c : {TxtEmDinheiro, TxtEmCheque, TxtEmBanco, TxtEmOutros}) {
        aoSair(c, [this, c] {
            if (!saiValor(c, [this] { CalculaTotais(); }))
                return;
            if (CalculaTotais())
                return;
            // The totals on the screen still count the refused amount. They are put right when the
            // box is left again, since an empty box runs CalculaTotais through saiValor.
            escreve(c, QString());
            if (c == TxtEmCheque)
                escolheCheques();
            else
                c->setFocus();
        });
    }

    // Enter, per field.
    auto zeroEAvanca = [this](QLineEdit *c, QWidget *proximo) {
        // Writes the zero before the focus moves, so that the leaving handler already finds "0,00"
        // and works out the totals with it.
        aoEnter(c, [c, proximo] {
            if (c->text().isEmpty())
                escreve(c, QStringLiteral("0,00"));
            proximo->setFocus();
        });
    };
    zeroEAvanca(TxtJuros, TxtDesconto);
    zeroEAvanca(TxtDesconto, TxtEmDinheiro);
    aoEnter(TxtEmDinheiro, [this] { TxtEmCheque->setFocus(); });
    // The rest is read from the box CalculaTotais writes. With something left the bank part comes
    // next, otherwise the payment command.
    aoEnter(TxtEmCheque, [this] {
        if (restaPagar(TxtValorRestante->text()))
            TxtBanco->setFocus();
        else
            CmdBaixar->setFocus();
    });
    // An amount paid through the bank leads on to its history and document; without one there is
    // nothing more to say about the bank.
    aoEnter(TxtEmBanco, [this] {
        if (!TxtEmBanco->text().isEmpty())
            TxtHistorico->setFocus();
        else
            CmdBaixar->setFocus();
    });
    aoEnter(TxtDocumentoP, [this] { TxtConciliar->setFocus(); });
    // An empty flag keeps the focus in the box. Otherwise the rest decides, as after the cheques,
    // but with the other means as the next step, because the bank part is done by now.
    aoEnter(TxtConciliar, [this] {
        if (TxtConciliar->text().isEmpty())
            return;
        if (restaPagar(TxtValorRestante->text()))
            TxtEmOutros->setFocus();
        else
            CmdBaixar->setFocus();
    });
    aoEnter(TxtEmOutros, [this] { TxtObservacaoOutros->setFocus(); });
    aoEnter(TxtObservacaoOutros, [this] { CmdBaixar->setFocus(); });
    TxtValorAtual->setReadOnly(true);
    aoEnter(TxtValorAtual, [this] { TxtJuros->setFocus(); });
    // The three totals are results, so they can be clicked and read but not typed in; Enter gives
    // the focus back to the cash box when the panel is open for entry.
    for (QLineEdit *c : {TxtValorTotal, TxtValorPago, TxtValorRestante}) {
        c->setReadOnly(true);
        aoEnter(c, [this] { focaSeHabilitado(TxtEmDinheiro); });
    }

    // The bank document: one already posted to the account under this history is refused.
    semBrancoInicial(TxtDocumentoP);
    // The check takes the whole payment from pagamento(), because the same document number can
    // stand under another account or history. When the check cannot be read the error is shown and
    // the number stays.
    aoSair(TxtDocumentoP, [this] {
        if (TxtDocumentoP->text().isEmpty())
            return;
        auto r = verificaDocumentoBanco(ctx().database(), pagamento());
        if (!r.ok()) {
            mostraErro(ctx(), r.status);
            return;
        }
        if (!r.value)
            return;
        msg(ctx(), 16, QString::fromUtf8(TextoDocumentoBanco), true);
        escreve(TxtDocumentoP, QString());
        TxtDocumentoP->setFocus();
    });

    // The reconciliation flag: S or N, upper case.
    limitaDigitacao(TxtConciliar, 1);
    // Apart from the control keys this swallows every key and writes the letter itself: "s" goes
    // in as "S", "x" leaves no trace.
    aoTeclar(TxtConciliar, [this](QKeyEvent *ev) {
        const QString t = ev->text();
        if (teclaDeControle(t))
            return false;
        const QString u = t.toUpper();
        if (u == QLatin1String("S") || u == QLatin1String("N"))
            insereDigitado(TxtConciliar, u);
        return true;
    });
    // Covers text that arrives without a key press: a pasted "s" becomes "S", a pasted "x" empties
    // the box.
    aoMudar(TxtConciliar, [this](const QString &texto) {
        const QString t = texto.toUpper();
        if (t != texto || (!t.isEmpty() && t != QLatin1String("S") && t != QLatin1String("N")))
            escreve(TxtConciliar, t == QLatin1String("S") || t == QLatin1String("N") ? t : QString());
    });
    // Leaves no third state: the focus returns until the flag holds one of the two letters.
    aoSair(TxtConciliar, [this] {
        if (!TxtConciliar->text().isEmpty())
            return;
        msg(ctx(), 16, QStringLiteral("Atenção!!! Você deve preencher este campo com 'S' ou 'N'."));
        TxtConciliar->setFocus();
    });
    nomeProprioAoDigitar(TxtObservacaoOutros);
    semBrancoInicial(TxtObservacaoOutros);

    const std::pair<QWidget *, const char *> dicas[] = {
        {CmdPagamento, "Abre um calendário p/ seleção ou visualização de datas."},
        {TxtJuros, "Digite aqui se houve acréscimos no valor do documento."},
        {TxtDesconto, "Digite aqui se houve desconto no valor do documento."},
        {TxtEmDinheiro, "Informa o valor total pago em dinheiro."},
        {TxtEmCheque, "Informa o valor total pago em cheque."},
        {TxtEmBanco, "Informa o valor total pago em dinheiro."},
        {TxtEmOutros, "Informa o valor total pago em outras formas."},
        {TxtObservacaoOutros, "Digite aqui quaisquer informações de pagamento sobre o lançamento."},
        {TxtDocumentoP, "Digite aqui o nº do documento."},
        {TxtConciliar, "Informe aqui se este lançamento será conciliado direto no Conta Corrente."},
        {TxtValorAtual, "Informa o valor total pago no documento."},
        {TxtValorPago, "Informa o valor total pago no documento."},
        {TxtValorRestante, "Informa o valor restante a pagar no documento."},
        {TxtValorTotal, "Informa o valor total a pagar no documento."}};
    for (const auto &[w, dica] : dicas)
        setDica(w, QString::fromUtf8(dica));
}

// The ten code boxes, the title's and the payment's, one behaviour: typed and
// sought, picked from the lookup, or registered on the spot; padded, described,
// and checked again on leaving. What differs is in the table of the fields.
void FrmLancCPagar::ligaCodigos()
{
    // Taken by reference on purpose: ligaCodigo keeps a pointer to the entry for the button's
    // handler, and a copy would be gone after the loop turn.
    for (const CampoCodigo &m : camposCodigo())
        ligaCodigo(m);
}

// Three ways lead to a code: Enter goes through ForeignCodeField, the button opens the lookup
// itself, and leaving the box searches once more. All three pad with `preencheCaixa` and describe
// from `coluna`, so a code looks the same however it came in.
void FrmLancCPagar::ligaCodigo(const CampoCodigo &m)
{
    auto *caixa = findChild<QLineEdit *>(m.caixa);
    auto *botao = findChild<QToolButton *>(m.botao);
    auto *descricao = findChild<QLabel *>(m.descricao);
    QWidget *guarda = findChild<QWidget *>(m.guarda);
    QWidget *guardaBotao = m.guardaBotao.isEmpty() ? nullptr : findChild<QWidget *>(m.guardaBotao);
    // The names in the table must match the object names given in monta; a name of these four that
    // does not stops a debug build here.
    Q_ASSERT(caixa && botao && descricao && guarda);
    QList<QLineEdit *> antes, juntos;
    for (const QString &n : m.antes)
        antes.append(findChild<QLineEdit *>(n));
    for (const QString &n : m.apagaJunto)
        juntos.append(findChild<QLineEdit *>(n));
    const int largura = m.largura;
    const QString coluna = m.coluna;
    // At width 3 a typed "7" becomes "007"; at width 0 the text is kept as typed.
    auto preencheCaixa = [largura](const QString &s) { return largura > 0 ? preenche(s, largura) : s; };

    ForeignCodeSpec spec;
    spec.tabela = m.tabela;
    spec.indice = m.indice;
    spec.largura = largura;
    spec.pergunta = m.pergunta;
    spec.perguntaPendente = false;
    spec.cadastro = m.cadastro;
    spec.pesquisa = m.pesquisa;
    spec.devolucao = m.devolucao;
    spec.preencheAntes = true;
    // Only Sempre is handed on for Enter's lookup and for the register. SeNaoAchou has an effect
    // in the button's handler alone.
    spec.limpaDevolucao = m.aposPesquisa == Esvazia::Sempre;
    spec.limpaAposCadastro = m.aposCadastro == Esvazia::Sempre;
    // The boxes are read when a search is made, not now, so the key follows whatever the chain
    // holds at that moment.
    if (!antes.isEmpty())
        spec.chaveAntes = [antes] {
            Params p;
            for (QLineEdit *c : antes)
                p.append(c->text());
            return p;
        };
    auto *campo = new ForeignCodeField(this, caixa, spec);
    campo->descreveEm(descricao, coluna);
    // The chain's earlier boxes go to the lookup and the register as their filters.
    auto filtros = [this, antes] {
        // The place in the chain picks the variable: the first earlier box goes to CodBanco, the
        // second to CodAgencia. `antes` must therefore keep that order.
        for (int i = 0; i < antes.size(); ++i)
            ctx().st.*filtroDaCadeia(i) = antes[i]->text();
    };
    if (!antes.isEmpty()) {
        campo->antesDaPesquisa = filtros;
        campo->antesDoCadastro = filtros;
    }
    const QStringList proximo = m.proximo;
    // Moving the focus on makes the box lose it, so the leaving handler below runs next. That is
    // where a code entered with Enter gets its checks for a credit history and for a repeated
    // document.
    campo->aoEncontrar = [this, caixa, preencheCaixa, proximo](const Row &, ForeignCodeField::Origem) {
        escreve(caixa, preencheCaixa(caixa->text()));
        focaPrimeiro(proximo);
    };
    campo->aoRecusar = [caixa] { escreve(caixa, QString()); };
    if (m.caixa == QLatin1String("TxtBanco"))
        // Enter in the empty bank box and nothing picked: the bank part is skipped.
        campo->aoVoltarVazio = [this, caixa](ForeignCodeField::Origem o) {
            // Coming back empty from anything but the lookup, such as the register, is no decision
            // to skip the bank, and the focus stays in the box.
            if (o != ForeignCodeField::Origem::Pesquisa)
                return caixa->setFocus();
            if (restaPagar(TxtValorRestante->text()))
                TxtEmOutros->setFocus();
            else
                CmdBaixar->setFocus();
        };

    // Change: a text that is no code empties the box; an empty box empties its
    // description and the boxes of the chain after it.
    const bool numerico = m.numerico;
    aoMudar(caixa, [caixa, descricao, juntos, numerico](const QString &texto) {
        // Catches text that did not come through the keys, such as a pasted "12a"; typed letters
        // are already stopped by soDigitos.
        if (numerico && !texto.isEmpty() && !ehCodigo(texto)) {
            escreve(caixa, QString());
            return;
        }
        if (!texto.isEmpty())
            return;
        descricao->clear();
        for (QLineEdit *j : juntos)
            escreve(j, QString());
    });
    // Keys: digits only in a numeric code; agency and account as typed, but for a
    // leading blank.
    if (numerico)
        soDigitos(caixa);
    else
        semBrancoInicial(caixa);
    exige(caixa, guarda);

    // Leaving: the code padded and sought; one not registered is refused.
    const QString recusa = m.recusa;
    const bool verifica = m.verificaDocumento, soDebito = m.soDebito;
    aoSair(caixa, [this, campo, caixa, descricao, coluna, preencheCaixa, verifica, soDebito, recusa] {
        // A box switched off under the focus (the title when the panel opens) is not
        // being left by the user.
        if (caixa->text().isEmpty() || !caixa->isEnabled())
            return;
        escreve(caixa, preencheCaixa(caixa->text()));
        auto r = campo->busca(caixa->text());
        // A failed read is not a missing code: the error is shown and the text stays, whereas a
        // code that was sought and not found is refused and emptied.
        if (!r.ok()) {
            mostraErro(ctx(), r.status);
            return;
        }
        if (!r.value) {
            msg(ctx(), 16, recusa);
            escreve(caixa, QString());
            caixa->setFocus();
            return;
        }
        campo->mostraChaveGuardada(*r.value);
        descricao->setText(r.value->text(coluna));
        if (soDebito && historicoDeCredito(*r.value)) {
            msg(ctx(), 16, QString::fromUtf8(TextoHistoricoCredito));
            escreve(caixa, QString());
            caixa->setFocus();
            return;
        }
        // Comes last because it may replace the whole screen with another title.
        if (verifica)
            verificaDocumento();
    });

    // The lookup button.
    const CampoCodigo *membro = &m; // the table lives as long as the program
    connect(botao, &QToolButton::clicked, this,
            [this, membro, campo, caixa, descricao, guardaBotao, antes, filtros, preencheCaixa] {
                const CampoCodigo &mb = *membro;
                // exige watches the box only, so the button has to ask for its guard itself.
                if (guardaBotao && vazia(guardaBotao)) {
                    focaSeHabilitado(guardaBotao);
                    return;
                }
                AppState &st = ctx().st;
                // Emptied before the lookup opens, so that closing it without a pick reads as no
                // choice and not as a code left from earlier.
                st.*mb.devolucao = QString();
                filtros();
                ctx().nav().showModal(mb.pesquisa);
                // The payment's boxes take their filters back as soon as the lookup closes, so
                // that bank and agency do not stay set for a later one.
                if (mb.pagamento)
                    for (int i = 0; i < antes.size(); ++i)
                        (st.*filtroDaCadeia(i)).clear();
                // Copied, because the variable itself may be emptied before the code is done with.
                const QString escolhido = st.*mb.devolucao;
                if (mb.botaoEsvaziaSemEscolha)
                    escreve(caixa, preencheCaixa(escolhido));
                bool achou = false;
                if (!escolhido.isEmpty()) {
                    // The code handed back is sought again under the chain's key. This gives the
                    // description and makes sure that the record can be reached from this box
                    // before the focus moves on.
                    auto r = campo->busca(escolhido);
                    if (!r.ok()) {
                        mostraErro(ctx(), r.status);
                    } else if (r.value) {
                        achou = true;
                        escreve(caixa, preencheCaixa(escolhido));
                        descricao->setText(r.value->text(mb.coluna));
                        if (mb.verificaDocumento)
                            verificaDocumento();
                    }
                }
                // After a failed read `achou` is still false, so SeNaoAchou empties the variable
                // in that case too.
                if (mb.aposBotao == Esvazia::Sempre || (mb.aposBotao == Esvazia::SeNaoAchou && !achou))
                    (st.*mb.devolucao).clear();
                if (achou) {
                    // With botaoVoltaACaixa the next box is only visited: its own handlers for
                    // entering and leaving run, and the focus ends on this box after all.
                    focaPrimeiro(mb.proximoBotao);
                    if (!mb.botaoVoltaACaixa)
                        return;
                }
                focaSeHabilitado(caixa);
            });
    setDica(caixa, m.dica);
    setDica(botao, m.dicaBotao);
}

void FrmLancCPagar::focaPrimeiro(const QStringList &nomes)
{
    // A name that is not found or is disabled is passed over; when none is left the focus stays
    // where it is.
    for (const QString &n : nomes)
        if (auto *w = findChild<QWidget *>(n); w && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

// A box of a date counts as empty while it shows the empty mask.
bool FrmLancCPagar::vazia(const QWidget *w)
{
    // Asked first because a DateBox is a QLineEdit as well, and its empty mask would count as text
    // below. Any other kind of widget counts as filled.
    if (auto *d = qobject_cast<const DateBox *>(w))
        return d->estaVazio();
    if (auto *c = qobject_cast<const QLineEdit *>(w))
        return c->text().isEmpty();
    return false;
}

// Entered while `antes` is empty, the box hands the focus to it (when it can take it).
void FrmLancCPagar::exige(QWidget *box, QWidget *antes)
{
    // Acts only while the box still has the focus, as another handler may have moved it. A
    // disabled guard is not insisted on, so the box can then be used although the guard is empty.
    aoEntrar(box, [this, box, antes] {
        if (box->hasFocus() && vazia(antes) && antes->isEnabled())
            antes->setFocus();
    });
}


// Another title of the same document, type and supplier is shown, with the warning.
void FrmLancCPagar::verificaDocumento()
{
    // The qualified name is needed: inside the class the plain one would find this method itself.
    auto r = pagar::verificaDocumento(ctx().database(), titulo());
    if (!r.ok()) {
        mostraFalhaLeitura(ctx(), r.status);
        return;
    }
    // Finding the title that is already on the screen is no repetition. Both numbers are padded
    // first, so that "42" and "00042" count as the same title.
    if (!r.value || preenche(*r.value, 5) == preenche(TxtControle->text(), 5))
        return;
    MostraTitulo(*r.value);
    // Lets the title just filled in be painted before the message box blocks the form, so that the
    // user sees what the warning is about.
    QCoreApplication::processEvents();
    msg(ctx(), 16, QString::fromUtf8(TextoDocumentoRepetido));
}

void FrmLancCPagar::focaSeHabilitado(QWidget *w)
{
    if (w->isEnabled())
        w->setFocus();
}

// True only when a number now stands in the box: 17 is proposed as "00017". When it cannot be read
// the proposal is emptied, so an outdated number is not left to be used.
bool FrmLancCPagar::propoeControle()
{
    auto n = novoControle(ctx().database());
    if (!n.ok()) {
        propoe(TxtControle, QString());
        mostraFalhaLeitura(ctx(), n.status);
        return false;
    }
    propoe(TxtControle, formata(n.value, 5));
    return true;
}

// Settles what the number in the box means. With 120 as the next free number, an untouched
// proposal or an empty box becomes "00120"; a typed 45 becomes "00045" and shows that title if it
// exists, else stays for a new one; a typed 500 without a title is brought back to "00120".
void FrmLancCPagar::saiControle()
{
    // Showing a title can switch the box off while it has the focus, which is not the user leaving
    // it.
    if (!TxtControle->isEnabled())
        return;
    Database &db = ctx().database();
    auto proximo = novoControle(db);
    if (!proximo.ok()) {
        // The number proposed may be taken by now: nothing is proposed.
        if (propostaIntocada(TxtControle))
            propoe(TxtControle, QString());
        mostraFalhaLeitura(ctx(), proximo.status);
        return;
    }
    // The number the form proposed, untouched, is the next free one as it stands now:
    // a title another workstation stored under it meanwhile is never shown for it.
    if (renovaProposta(TxtControle, [&] { return formata(proximo.value, 5); }))
        return;
    if (TxtControle->text().isEmpty()) {
        escreve(TxtControle, formata(proximo.value, 5));
        return;
    }
    const QString numero = preenche(TxtControle->text(), 5);
    escreve(TxtControle, numero);
    if (MostraTitulo(numero))
        return;
    // Keeps typed numbers from running ahead of the sequence: one beyond the next free number
    // gives way to it, a lower gap may be filled.
    if (numero.toLongLong() > proximo.value)
        escreve(TxtControle, formata(proximo.value, 5));
}

// ---------------------------------------------------------------- modes

void FrmLancCPagar::aplica(const Comandos &c)
{
    CmdGravar->setVisible(c.gravarVisivel);
    CmdGravar->setEnabled(c.gravar);
    CmdBaixar->setEnabled(c.baixar);
    CmdAlterar->setVisible(c.alterarVisivel);
    CmdAlterar->setEnabled(c.alterar);
    CmdExtornar->setEnabled(c.extornar);
    CmdExcluir->setEnabled(c.excluir);
    CmdMudarGrupo->setEnabled(c.mudarGrupo);
    // The panel comes before the header: opening or closing it sets the header to the opposite
    // state, and the line for the header then has the last word.
    MostraPainelBaixa(c.painelVisivel);
    HabilitaPainelBaixa(c.painelHabilitado);
    HabilitaCabecalho(c.cabecalhoHabilitado);
    // Set apart from the header, whose list in HabilitaCabecalho leaves this box out, so that a
    // title can be open for changes with its number of installments fixed.
    TxtParcela->setEnabled(c.parcelaHabilitada);
    // Has to follow the lines that show or hide Grava and Altera, because it derives the buttons
    // sharing their places from those two.
    mostraColuna();
    // Comes last, since a widget that is still disabled or hidden could not take the focus. An
    // empty name leaves the focus alone, which LimpaTela makes use of.
    if (!c.foco.isEmpty())
        if (auto *w = findChild<QWidget *>(c.foco))
            w->setFocus();
}

void FrmLancCPagar::mostraColuna()
{
    // "Baixar" shares its place with "Grava", "Extorna" with "Altera", and "Alterar"
    // (the re-file) lies within theirs while the panel is hidden.
    CmdBaixar->setVisible(!CmdGravar->isVisibleTo(this));
    // isVisibleTo asks whether the button would show together with the form. It therefore gives
    // the right answer in the constructor too, when the form is not on the screen yet.
    CmdExtornar->setVisible(!CmdAlterar->isVisibleTo(this));
    // With the panel open Altera has moved down to 1860, which frees the strip from 1200 to 1575
    // where this button lies.
    CmdMudarGrupo->setVisible(painelVisivel_ || !CmdAlterar->isVisibleTo(this));
}

void FrmLancCPagar::MostraPainelBaixa(bool mostra)
{
    // A repeated call neither moves the window nor touches the header, so aplica can pass the
    // state each time.
    if (mostra == painelVisivel_)
        return;
    painelVisivel_ = mostra;
    FraBaixa->setVisible(mostra);
    HabilitaCabecalho(!mostra);
    // Taken before the size changes: the difference in height is what moves the window. If it
    // grows by 240 pixels it goes up by 120, and closing the panel brings it down by the same
    // amount.
    const int x = geometry().x(), y = geometry().y(), h0 = height();
    setSizeTwips(kLargura, mostra ? kAlturaAberto : kAlturaFechado);
    if (mostra)
        setMensagemGeometry(0, 7920, 10650, 285);
    else
        setMensagemGeometry(0, 4200, 9555, 285);
    // Altera and Extorna get the same place, as mostraColuna shows only one of them. The column is
    // spread over the greater height, while the topmost button stays at 120.
    place(CmdAlterar, 9780, mostra ? 1860 : 960, 975, 840);
    place(CmdExtornar, 9780, mostra ? 1860 : 960, 975, 840);
    place(CmdExcluir, 9780, mostra ? 3540 : 1800, 975, 840);
    place(CmdLimpar, 9780, mostra ? 5280 : 2640, 975, 840);
    place(cmdFechar, 9780, mostra ? 6960 : 3600, 975, 840);
    mostraColuna();
    // Re-centred on the same middle.
    if (isVisible())
        move(x, y - (height() - h0) / 2);
}

void FrmLancCPagar::HabilitaPainelBaixa(bool habilita)
{
    // Disabling the frame disables the boxes in it. baixa() relies on this: it tells a panel open
    // for entry from a payment merely shown by whether TxtPagamento is enabled.
    FraBaixa->setEnabled(habilita);
    // The other-means note is entered with a payment; a payment shown has none.
    LblObservacaoOutros->setVisible(habilita);
    TxtObservacaoOutros->setVisible(habilita);
}

void FrmLancCPagar::HabilitaCabecalho(bool habilita)
{
    if (habilita == cabecalhoHabilitado_)
        return;
    // Remembers the last state set through this method; widgets switched one by one, as mudaGrupo
    // does, are not noted here.
    cabecalhoHabilitado_ = habilita;
    for (QWidget *w : std::initializer_list<QWidget *>{
             TxtControle, CmdControle, TxtEmpresa, CmdEmpresa, LblDescEmpresa, TxtDocumento, CmdGeraCodigo2,
             TxtTipoDoc, CmdTipoDoc, LblDescTipoDoc, TxtFornecedor, CmdFornecedor, LblDescFornecedor, LblGrupo,
             TxtGrupo, CmdGrupo, LblDescGrupo, TxtAutoriza, CmdAutoriza, LblDescAutoriza, LblObservacao,
             TxtObservacao, TxtEmissao, CmdEmissao, TxtData, CmdData, TxtVencimento, CmdVencimento, TxtValor})
        w->setEnabled(habilita);
}

// ---------------------------------------------------------------- showing and clearing

bool FrmLancCPagar::MostraTitulo(const QString &controle)
{
    // False stands for a title that does not exist and also for a failed read, which has then
    // already been reported.
    auto v = mostraTitulo(ctx().database(), controle);
    if (!v.ok()) {
        mostraFalhaLeitura(ctx(), v.status);
        return false;
    }
    if (!v.value)
        return false;
    mostraVisao(*v.value);
    return true;
}

void FrmLancCPagar::mostraVisao(const VisaoTitulo &v)
{
    // Bank, agency and account stand in the order of their chain: a box that turns empty empties
    // those after it, so the later ones must be written later.
    const std::pair<QLineEdit *, QString> caixas[] = {
        {TxtControle, v.controle},     {TxtEmpresa, v.empresa},
        {TxtDocumento, v.documento},   {TxtTipoDoc, v.tipodoc},
        {TxtFornecedor, v.fornecedor}, {TxtGrupo, v.grupo},
        {TxtAutoriza, v.autoriza},     {TxtObservacao, v.observacao},
        {TxtEmissao, v.emissao},       {TxtData, v.processamento},
        {TxtVencimento, v.vencimento}, {TxtValor, v.valor},
        {TxtParcela, v.parcela},       {TxtValorAtual, v.valorAtual},
        {TxtPagamento, v.pagamento},   {TxtJuros, v.juros},
        {TxtDesconto, v.desconto},     {TxtValorPago, v.valorPago},
        {TxtValorTotal, v.valorTotal}, {TxtValorRestante, v.valorRestante},
        {TxtEmDinheiro, v.emDinheiro}, {TxtEmCheque, v.emCheque},
        {TxtEmBanco, v.emBanco},       {TxtEmNota, v.emNota},
        {TxtEmOutros, v.emOutros},     {TxtHistorico, v.historico},
        {TxtBanco, v.banco},           {TxtAgencia, v.agencia},
        {TxtConta, v.conta},           {TxtDocumentoP, v.documentoP},
        {TxtAutorizaP, v.autorizaP}};
    for (const auto &[caixa, texto] : caixas)
        escreve(caixa, texto);
    // An open title has no payment to take the flag from, so the box keeps what it holds.
    if (v.estado != Estado::Aberto)
        escreve(TxtConciliar, v.conciliar);
    const std::pair<QLabel *, QString> rotulos[] = {
        {LblDescEmpresa, v.descempresa},   {LblDescTipoDoc, v.desctipodoc}, {LblDescFornecedor, v.descfornecedor},
        {LblDescGrupo, v.descgrupo},       {LblDescAutoriza, v.descautoriza}, {LblDescHistorico, v.deschistorico},
        {LblDescBanco, v.descbanco},       {LblDescAgencia, v.descagencia}, {LblDescConta, v.descconta},
        {LblDescAutorizaP, v.descautorizaP}};
    // The labels follow the boxes, because a code box that turns empty clears its description and
    // would wipe a text written earlier.
    for (const auto &[rotulo, texto] : rotulos)
        rotulo->setText(texto);
    if (!v.legendaValorPago.isEmpty())
        LblValorPago->setText(v.legendaValorPago);
    LblEmNota->setVisible(v.emNotaVisivel);
    TxtEmNota->setVisible(v.emNotaVisivel);
    // Kept for extorna, which hands it to the reversal as proof of which payment the user was
    // looking at.
    CodigoUltimaBaixa = v.codigoUltimaBaixa;
    // Comes after the texts, so that the focus and the enabled state are settled on a screen that
    // is already filled.
    aplica(v.comandos);
}

void FrmLancCPagar::LimpaTela()
{
    // A failure here is reported but does not stop the clearing of the widgets.
    if (DbStatus st = limpaTela(ctx()); !st.ok())
        mostraErro(ctx(), st);
    // The days between the installments keep the last text; the box is only hidden.
    for (QLineEdit *c : findChildren<QLineEdit *>())
        if (c != TxtQtdParcelas)
            escreve(c, qobject_cast<DateBox *>(c) ? QString::fromLatin1(DateBox::Vazia) : QString());
    // Listed one by one because the form's other labels are captions, which must stay.
    for (QLabel *l : {LblDescEmpresa, LblDescTipoDoc, LblDescFornecedor, LblDescGrupo, LblDescAutoriza,
                      LblDescAutorizaP, LblDescBanco, LblDescAgencia, LblDescConta, LblDescHistorico})
        l->clear();
    // The loop above emptied these boxes too, so the values a new title starts with are put back
    // after it.
    escreve(TxtData, ctx().today().toString(QStringLiteral("dd/MM/yyyy")));
    escreve(TxtParcela, QStringLiteral("01"));
    LblQtdParcelas->hide();
    TxtQtdParcelas->hide();
    escreve(TxtConciliar, QStringLiteral("N"));
    LblValorPago->setText(QStringLiteral("Valor a Pagar.:"));
    LblEmNota->hide();
    TxtEmNota->hide();
    // The generated number belongs to the title just left; if it stayed, grava would store it with
    // the next one.
    CodigoGerado.clear();
    CodigoUltimaBaixa.clear();
    limpaCores();
    // The clean state without its focus: where the focus goes is left to the caller, here
    // LimpaTelaFoco.
    Comandos c = comandosLimpos();
    c.foco.clear();
    aplica(c);
}

void FrmLancCPagar::LimpaTelaFoco()
{
    LimpaTela();
    // Entered afresh even when it holds the focus already: the next number shows.
    if (TxtControle->isEnabled())
        focaEntrando(TxtControle);
}

// ---------------------------------------------------------------- title commands

Titulo FrmLancCPagar::titulo() const
{
    // Only gathers what the boxes hold and judges nothing: an empty date gives an invalid QDate
    // and a box without a number gives no amount. validaLancamento does the checking.
    Titulo t;
    t.controle = TxtControle->text();
    t.empresa = TxtEmpresa->text();
    t.descempresa = LblDescEmpresa->text();
    t.documento = TxtDocumento->text();
    t.tipodoc = TxtTipoDoc->text();
    t.desctipodoc = LblDescTipoDoc->text();
    t.fornecedor = TxtFornecedor->text();
    t.descfornecedor = LblDescFornecedor->text();
    t.grupo = TxtGrupo->text();
    t.descgrupo = LblDescGrupo->text();
    t.emissao = dataDa(TxtEmissao);
    t.processamento = dataDa(TxtData);
    t.vencimento = dataDa(TxtVencimento);
    t.valor = Money::parse(TxtValor->text());
    t.autoriza = TxtAutoriza->text();
    t.descautoriza = LblDescAutoriza->text();
    t.observacao = TxtObservacao->text();
    // Two digits are needed here: an empty box counts as "01" and "3" goes in as "03".
    t.quantidadeParcelas = preenche(TxtParcela->text().isEmpty() ? QStringLiteral("1") : TxtParcela->text(), 2);
    return t;
}

namespace {
QLineEdit *caixaDo(FrmLancCPagar *f, pagar::Campo c)
{
    // Without a default branch the compiler can point out a Campo that is added later and has no
    // box here.
    switch (c) {
    case pagar::Campo::Controle: return f->TxtControle;
    case pagar::Campo::Empresa: return f->TxtEmpresa;
    case pagar::Campo::Documento: return f->TxtDocumento;
    case pagar::Campo::TipoDoc: return f->TxtTipoDoc;
    case pagar::Campo::Fornecedor: return f->TxtFornecedor;
    case pagar::Campo::Grupo: return f->TxtGrupo;
    case pagar::Campo::Emissao: return f->TxtEmissao;
    case pagar::Campo::Processamento: return f->TxtData;
    case pagar::Campo::Vencimento: return f->TxtVencimento;
    case pagar::Campo::Valor: return f->TxtValor;
    case pagar::Campo::Autoriza: return f->TxtAutoriza;
    }
    return f->TxtControle;
}
} // namespace

// The header for a save by `comando`, once the command can run; a refused header is
// said and its box focused, and there is none.
std::optional<Titulo> FrmLancCPagar::tituloParaGravar(QToolButton *comando)
{
    // A box can show another title on being left and thereby change which commands are on, so the
    // button is asked again before the header is read.
    if (!comandoSegueHabilitado(comando))
        return std::nullopt;
    // A date left partly typed, or that is none, is refused with the screen as typed
    // (the checks below would take it for an empty box).
    if (!exigeDatasInteiras(ctx(), {TxtEmissao, TxtData, TxtVencimento}, AvisoDataInvalida,
                            [this](QWidget *w) { focaSeHabilitado(w); }))
        return std::nullopt;
    Titulo t = titulo();
    if (auto r = validaLancamento(t)) {
        msg(ctx(), 64, r->mensagem);
        aguardaSeCodigo(caixaDo(this, r->campo));
        focaSeHabilitado(caixaDo(this, r->campo));
        return std::nullopt;
    }
    return t;
}

void FrmLancCPagar::grava()
{
    std::optional<Titulo> lido = tituloParaGravar(CmdGravar);
    if (!lido)
        return;
    Titulo &t = *lido;
    const int parcelas = TxtParcela->text().toInt();
    if (parcelas > 1) {
        PedidoParcelas p;
        p.cabecalho = t;
        p.numero = parcelas;
        p.dias = TxtQtdParcelas->text();
        // Three answers are told apart: empty for a refusal, "Cancelado" for a plan given up,
        // anything else for a plan carried through, after which the screen is cleared.
        const QString retorno = abreParcelas(ctx(), p, this, this);
        if (retorno.isEmpty())
            return; // refused before the plan opened; the screen stays
        if (retorno != QLatin1String("Cancelado")) {
            LimpaTelaFoco();
            return;
        }
        // A plan given up goes on as one single title. `t` was read before the plan opened, so its
        // count has to be set beside the box.
        escreve(TxtParcela, QStringLiteral("01"));
        t.quantidadeParcelas = QStringLiteral("01");
    } else if (!CodigoGerado.isEmpty()) {
        // The proposed document number is stored with the single title.
        t.numeroGerado = CodigoGerado.toLongLong();
        // Tells the save whether the document is still the number proposed or one the user typed
        // over it.
        t.documentoProposto = propostaIntocada(TxtDocumento);
    }
    gravaETermina(t, true);
}

// Stores the title (new or altered); a refusal is shown and the screen kept, a
// stored title clears it for the next one.
void FrmLancCPagar::gravaETermina(pagar::Titulo &t, bool novo)
{
    // The form passes itself as the owner of the save, and no injected failure. When the title is
    // not stored the boxes keep their contents, so the user can correct and try again.
    Gravacao g = gravaTituloPerguntando(ctx(), t, novo, {}, this);
    if (!g.feito()) {
        if (!g.mensagem().isEmpty())
            msg(ctx(), 16, g.mensagem());
        focaSeHabilitado(TxtValor);
        return;
    }
    LimpaTelaFoco();
}

void FrmLancCPagar::altera()
{
    if (std::optional<Titulo> t = tituloParaGravar(CmdAlterar))
        gravaETermina(*t, false);
}

void FrmLancCPagar::exclui()
{
    if (!comandoSegueHabilitado(CmdExcluir))
        return;
    // Answering no deletes nothing, but the screen is cleared just the same.
    if (perguntaPendente(QStringLiteral("Elimina o registro atual?"))) {
        // A deletion of its own kind: an earlier one whose outcome was not known is
        // settled first, and found done goes on as deleted now. The title is told
        // apart by its number.
        const QString controle = preenche(TxtControle->text(), 5);
        Exclusao e;
        // `e` is filled inside the function passed here, so it has the real outcome only if that
        // function ran. `antes` speaks for an earlier deletion that was settled in its place.
        const std::optional<Resultado> antes = gravaPropriaDoDono(
            ctx(), this,
            [&]() -> std::optional<DbStatus> {
                e = excluiTitulo(ctx(), controle);
                // Only a failure of the database is passed on as a status. A refusal is a known
                // outcome and is told further down through its message.
                return e.fim == Exclusao::Fim::Falhou ? std::optional<DbStatus>(e.status) : std::nullopt;
            },
            {.nome = nomeDoRegistro(QStringLiteral("título"), controle, Money::parse(TxtValor->text()),
                                    LblDescFornecedor->text()),
             .chave = controle,
             .tipo = TipoGravacao::Exclusao});
        // An earlier deletion that turned out not to be stored is treated as a failure of this
        // one, with its status.
        if (antes && !antes->jaGravada)
            e = {Exclusao::Fim::Falhou, antes->status};
        if (e.fim == Exclusao::Fim::Falhou) {
            mostraErro(ctx(), e.status);
            // Not known whether it was deleted, or found not done: the title stays on the screen.
            if (ficaComoTentada(e.status))
                return;
        } else if (!e.mensagem().isEmpty()) {
            msg(ctx(), 16, e.mensagem());
        }
    }
    LimpaTelaFoco();
}

void FrmLancCPagar::mudaGrupo()
{
    // The caption is the state of this button: the first press opens the account and the note for
    // a change, the second, under "&Regravar", stores them.
    if (CmdMudarGrupo->text() != QLatin1String("&Regravar")) {
        for (QWidget *w : std::initializer_list<QWidget *>{LblGrupo, TxtGrupo, CmdGrupo, LblDescGrupo, LblObservacao,
                                                           TxtObservacao})
            w->setEnabled(true);
        CmdMudarGrupo->setText(QStringLiteral("&Regravar"));
        TxtGrupo->setFocus();
        return;
    }
    // Set back before the save, so that the button starts from its first step again even when the
    // save fails.
    CmdMudarGrupo->setText(QStringLiteral("Alte&rar"));
    // Qualified because the method bears the same name. Only the account, its description and the
    // note are passed for the title.
    auto r = pagar::mudaGrupo(ctx().database(), TxtControle->text(), TxtGrupo->text(), LblDescGrupo->text(),
                              TxtObservacao->text());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    LimpaTelaFoco();
}

void FrmLancCPagar::pesquisaControle()
{
    // Emptied first, so that closing the lookup without a pick does not show the title picked the
    // time before.
    ctx().st.CodDocumento.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaDocumentoCP"));
    if (!ctx().st.CodDocumento.isEmpty())
        MostraTitulo(ctx().st.CodDocumento);
    // When the title found has switched the header off, the company box is disabled and the focus
    // stays where aplica put it.
    focaSeHabilitado(TxtEmpresa);
}

void FrmLancCPagar::geraCodigoTitulo()
{
    geraCodigo(TxtEmpresa, TxtDocumento, true);
}

void FrmLancCPagar::geraCodigoPagamento()
{
    // Waits for the bank history, the same box that typing in TxtDocumentoP waits for.
    geraCodigo(TxtHistorico, TxtDocumentoP, false);
}

// A number for the document box `caixa`, once `guarda` is filled and while `caixa` is
// empty. The title's number is only proposed (the save of a single title stores it)
// and the focus goes on to the document type; the payment's is issued at once. A
// number that could not be had is said: the database's error, or why the numbering
// gave up.
void FrmLancCPagar::geraCodigo(QLineEdit *guarda, QLineEdit *caixa, bool proposta)
{
    if (guarda->text().isEmpty()) {
        focaSeHabilitado(guarda);
        return;
    }
    if (!caixa->text().isEmpty())
        return;
    DocumentNumbers numeros(ctx());
    // The two calls differ in effect: a proposed number can be dropped with the screen, an issued
    // one is used up even if the payment is never made.
    const DocumentNumbers::Outcome o = proposta ? numeros.propose() : numeros.issue();
    if (!o.ok()) {
        if (o.result == DocumentNumbers::Outcome::Result::Failed)
            mostraErro(ctx(), o.status);
        else
            msg(ctx(), 16, o.message());
        return;
    }
    if (proposta) {
        // Kept beside the text because the user may still overwrite the box. grava needs the
        // number itself and asks propostaIntocada about the text.
        CodigoGerado = QString::number(o.number.value);
        propoe(caixa, o.number.document);
    } else {
        escreve(caixa, o.number.document);
    }
    if (proposta)
        TxtTipoDoc->setFocus();
}

// The calendar for `caixa`, once `guarda` (when there is one) is filled; a date chosen
// is written and `depois` runs, none leaves the focus on the box.
void FrmLancCPagar::calendario(DateBox *caixa, QWidget *guarda, const std::function<void()> &depois)
{
    // `vazia` is used and not the plain text, as the guard can be a date box showing its empty
    // mask.
    if (guarda && vazia(guarda)) {
        focaSeHabilitado(guarda);
        return;
    }
    const QString escolhida = escolheData(ctx());
    if (escolhida.isEmpty()) {
        // Closing the calendar without a date keeps what the box held before.
        caixa->setFocus();
        return;
    }
    escreve(caixa, escolhida);
    depois();
}

// ---------------------------------------------------------------- payment

Pagamento FrmLancCPagar::pagamento() const
{
    auto valor = [](const QLineEdit *c) { return Money::parse(c->text()); };
    // The totals, the document check and the second press all read the payment through this
    // method, so they judge the same figures.
    Pagamento p;
    p.controle = TxtControle->text();
    p.data = dataDa(TxtPagamento);
    p.juros = valor(TxtJuros);
    p.desconto = valor(TxtDesconto);
    p.autoriza = TxtAutorizaP->text();
    p.descautoriza = LblDescAutorizaP->text();
    p.emDinheiro = valor(TxtEmDinheiro);
    p.emCheque = valor(TxtEmCheque);
    p.emBanco = valor(TxtEmBanco);
    p.emOutros = valor(TxtEmOutros);
    p.banco = TxtBanco->text();
    p.descbanco = LblDescBanco->text();
    p.agencia = TxtAgencia->text();
    p.descagencia = LblDescAgencia->text();
    p.conta = TxtConta->text();
    p.descconta = LblDescConta->text();
    p.historico = TxtHistorico->text();
    p.deschistorico = LblDescHistorico->text();
    p.documento = TxtDocumentoP->text();
    p.conciliar = TxtConciliar->text();
    p.observacaoOutros = TxtObservacaoOutros->text();
    return p;
}

bool FrmLancCPagar::CalculaTotais()
{
    const Totais t = calculaTotais(Money::parse(TxtValorAtual->text()), pagamento());
    // Written before the excess is judged, so that the user sees by how much the means go over.
    // The Enter handlers later read the rest from TxtValorRestante.
    escreve(TxtValorTotal, formataValor(t.total));
    escreve(TxtValorPago, formataValor(t.pago));
    escreve(TxtValorRestante, formataValor(t.restante));
    if (t.excede) {
        msg(ctx(), 64, QString::fromUtf8(TextoExcede));
        return false;
    }
    return true;
}

void FrmLancCPagar::baixa()
{
    if (!comandoSegueHabilitado(CmdBaixar))
        return;
    // The panel open for entry makes this the second press.
    if (TxtPagamento->isEnabled() && TxtPagamento->isVisibleTo(this))
        segundaBaixa();
    else
        primeiraBaixa();
}

void FrmLancCPagar::primeiraBaixa()
{
    // Opening the panel switches the header off, so the title cannot change while its payment is
    // being entered. Opening comes first, then the boxes are enabled and emptied.
    MostraPainelBaixa(true);
    HabilitaPainelBaixa(true);
    // Altering or deleting the title is barred while a payment is being entered; Baixar stays on
    // for the second press.
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
    escreve(TxtPagamento, QString());
    escreve(TxtAutorizaP, QString());
    LblDescAutorizaP->clear();
    escreve(TxtJuros, QStringLiteral("0,00"));
    escreve(TxtDesconto, QStringLiteral("0,00"));
    // Every means is emptied, the other means too: the payment shown is not paid again.
    for (QLineEdit *c : {TxtEmDinheiro, TxtEmCheque, TxtEmBanco, TxtEmOutros})
        escreve(c, QString());
    // With interest and discount at zero the total equals the current value: a title of 500,00
    // starts with total 500,00, paid 0,00 and rest 500,00. Written directly, as no means is filled
    // in yet.
    escreve(TxtValorTotal, TxtValorAtual->text());
    escreve(TxtValorPago, QStringLiteral("0,00"));
    escreve(TxtValorRestante, TxtValorAtual->text());
    escreve(TxtHistorico, QString());
    LblDescHistorico->clear();
    escreve(TxtDocumentoP, QString());
    // The title's note is offered as the note for the other means and can be changed there.
    escreve(TxtObservacaoOutros, TxtObservacao->text());

    // The company's own bank account, when the company is there.
    auto empresa = ctx().database().table(QStringLiteral("Empresa")).seek(QStringLiteral("Empresa1"),
                                                                            {TxtEmpresa->text()});
    // A failed read is reported and the payment can still be entered; bank, agency and account
    // then stay as they were.
    if (!empresa.ok())
        mostraFalhaLeitura(ctx(), empresa.status);
    else if (empresa.value) {
        const Row &e = *empresa.value;
        const QString banco = preenche(e.text(QStringLiteral("banco")), 3);
        const QString agencia = e.text(QStringLiteral("agencia"));
        const QString conta = e.text(QStringLiteral("conta"));
        // Bank, agency and account are written in the order of their chain, because a box that
        // turns empty empties those after it.
        escreve(TxtBanco, banco);
        // The descriptions are fetched here because writing a box from code does not run its
        // leaving handler, where ligaCodigo would fill them in.
        LblDescBanco->setText(BuscaCampo(ctx(), QStringLiteral("Abreviacao"), QStringLiteral("Banco"),
                                         QStringLiteral("Codigo"), banco, QString()).plainText());
        escreve(TxtAgencia, agencia);
        LblDescAgencia->setText(BuscaCampoCondicao(ctx(), QStringLiteral("Nome"), QStringLiteral("Agencia"),
                                                   QStringLiteral("Codigo = ? AND Agencia = ?"), {banco, agencia})
                                    .plainText());
        escreve(TxtConta, conta);
        LblDescConta->setText(BuscaCampoCondicao(ctx(), QStringLiteral("Correntista"),
                                                 QStringLiteral("ContaCorrente"),
                                                 QStringLiteral("Codigo = ? AND Agencia = ? AND Conta = ?"),
                                                 {banco, agencia, conta})
                                  .plainText());
    }
    TxtPagamento->setFocus();
}

namespace {
QWidget *caixaDaBaixa(FrmLancCPagar *f, CampoBaixa c)
{
    // Turns the field named by validaBaixa into the box that gets the focus; like caixaDo it has
    // no default, so a value added later can be noticed.
    switch (c) {
    case CampoBaixa::Pagamento: return f->TxtPagamento;
    case CampoBaixa::AutorizaP: return f->TxtAutorizaP;
    case CampoBaixa::EmDinheiro: return f->TxtEmDinheiro;
    case CampoBaixa::Banco: return f->TxtBanco;
    case CampoBaixa::Agencia: return f->TxtAgencia;
    case CampoBaixa::Conta: return f->TxtConta;
    case CampoBaixa::Historico: return f->TxtHistorico;
    case CampoBaixa::DocumentoP: return f->TxtDocumentoP;
    case CampoBaixa::Conciliar: return f->TxtConciliar;
    }
    return f->TxtPagamento;
}
} // namespace

void FrmLancCPagar::segundaBaixa()
{
    // A partly typed date would otherwise reach validaBaixa as whatever dataDa makes of it, so it
    // is refused while the text is still on the screen.
    if (!exigeDataInteira(ctx(), TxtPagamento, AvisoDataInvalida, [this](QWidget *w) { focaSeHabilitado(w); }))
        return;
    // Read once: the object that is checked is the same one that is stored after the question.
    const Pagamento p = pagamento();
    if (auto r = validaBaixa(Money::parse(TxtValorAtual->text()), p)) {
        msg(ctx(), 64, r->mensagem);
        focaSeHabilitado(caixaDaBaixa(this, r->campo));
        return;
    }
    if (!pergunta(ctx(), QStringLiteral("Confirma a BAIXA?"), 36, false)) {
        // Answering no gives up the payment altogether, and the title leaves the screen with it.
        LimpaTelaFoco();
        return;
    }
    // One owner for the payments of this screen: a payment left not known is settled
    // before the next one, of whatever title, and told by the title it was for.
    ResultadoBaixa r =
        efetuaBaixaPerguntando(ctx(), p, {}, this);
    // Not paid: the panel keeps what was typed, so the payment can be corrected or tried again.
    if (!r.pago()) {
        TxtPagamento->setFocus();
        return;
    }
    // The questions come after the commit (also of a payment found stored).
    if (r.cheque && pergunta(ctx(), QString::fromUtf8(PerguntaCheque), 36, false))
        emiteCheque(*r.cheque);
    // Has to come before the screen is cleared, because the receipt is put together from the
    // boxes.
    if (msg(ctx(), 292, QString::fromUtf8(PerguntaRecibo)) == 6)
        mostraRecibo();
    LimpaTelaFoco();
}

void FrmLancCPagar::mostraRecibo()
{
    DadosRecibo d;
    d.titulo = TxtControle->text();
    d.fornecedor = TxtFornecedor->text();
    d.nomeFornecedor = LblDescFornecedor->text();
    // The amount of this payment as CalculaTotais added it up, which in a part payment is less
    // than the title's value.
    d.valor = Money::parse(TxtValorPago->text());
    d.proveniente = TxtObservacao->text();
    d.data = dataDa(TxtData);
    ResultadoRecibo r = geraReciboPerguntando(ctx(), d, this);
    if (r.fim == ResultadoRecibo::Fim::SemEmpresa)
        msg(ctx(), 48, QStringLiteral("Atenção!!! O recibo não foi gerado.\r\r") + r.semEmpresa);
    // Whatever kept the receipt from being made, the viewer is not opened without one.
    if (!r.gerado())
        return;
    VisRelatorio vis(ctx());
    vis.setTitle(QString::fromUtf8(TituloReciboPagamento));
    vis.setFileName(BuscaDiretorioBanco(ctx()) + QStringLiteral("Recibo.rpt"));
    // Narrows the report to the receipt just made, and the next line points it at the database in
    // use.
    vis.setSelectionFormula(formulaRecibo(r.codigo));
    vis.setDataFile(ctx().database().name());
    vis.Visualizar();
}

void FrmLancCPagar::emiteCheque(const ChequeHandOver &h)
{
    // Holds "CPagar" while the cheque form is open and is emptied once it has closed, so that the
    // origin does not stick to a later opening.
    ctx().st.Origem = QStringLiteral("CPagar");
    ctx().nav().showModal(QStringLiteral("FrmImpChequeA"), [h](QWidget *w) { entregaCheque(w, h); });
    ctx().st.Origem.clear();
}

void FrmLancCPagar::entregaCheque(QWidget *w, const ChequeHandOver &h)
{
    if (!w)
        return;
    // Set before the fields are filled, so that the mark already stands when their handlers run.
    w->setProperty("ParaExterno", true);
    const std::pair<const char *, QString> campos[] = {
        {"TxtBanco", h.banco},
        {"LblDescBanco", h.descbanco},
        {"TxtAgencia", h.agencia},
        {"LblDescAgencia", h.descagencia},
        {"TxtConta", h.conta},
        {"LblDescConta", h.descconta},
        {"TxtCheque", h.cheque},
        {"TxtValor", formataValor(h.valor)},
        {"TxtData", formataData(h.data)},
        {"TxtEmpresa", h.empresa},
        {"LblDescEmpresa", h.descempresa},
        {"TxtGrupo", h.grupo},
        {"LblDescGrupo", h.descgrupo},
        {"TxtAutoriza", h.autoriza},
        {"LblDescAutoriza", h.descautoriza},
        {"TxtObservacao", h.observacao},
        {"TxtNominal", h.nominal}};
    for (const auto &[nome, texto] : campos) {
        const QString n = QString::fromLatin1(nome);
        // Each name is tried as an input box, then as a label. If the form has neither, the value
        // becomes a dynamic property under that name, so that it is not lost and the form can
        // still ask for it.
        if (auto *c = w->findChild<QLineEdit *>(n))
            escreve(c, texto);
        else if (auto *l = w->findChild<QLabel *>(n))
            l->setText(texto);
        else
            w->setProperty(nome, texto);
    }
}

void FrmLancCPagar::escolheCheques()
{
    for (;;) {
        // Asked here as well, because the cheque button and the leaving handler call this method
        // without passing the guard that exige put on the box.
        if (TxtAutorizaP->text().isEmpty()) {
            focaSeHabilitado(TxtAutorizaP);
            return;
        }
        FrmBaixaCheque::seleciona(ctx(), ctx().today(), QStringLiteral("Pagamento ") + LblDescFornecedor->text());
        auto total = cheques::totalSelecionado(ctx());
        if (!total.ok()) {
            mostraFalhaLeitura(ctx(), total.status);
            return;
        }
        // No cheque selected leaves the box empty and not at "0,00", as saiValor would refuse a
        // zero with a message.
        escreve(TxtEmCheque, total.value.isZero() ? QString() : formataValor(total.value));
        if (!TxtEmCheque->text().isEmpty() && !CalculaTotais())
            continue; // over the total: the selection opens again
        // With nothing selected the totals have not been redone yet; that happens when this box is
        // left.
        TxtEmCheque->setFocus();
        return;
    }
}

void FrmLancCPagar::extorna()
{
    // The button takes part in the modes set by aplica, so a call while it is off does nothing.
    if (!CmdExtornar->isEnabled())
        return;
    // Answering no clears the screen, as it does for a payment.
    if (!pergunta(ctx(), QStringLiteral("Confirma o EXTORNO do último pagamento para este título?"), 36, false)) {
        LimpaTelaFoco();
        return;
    }
    // The number noted by mostraVisao goes along, so the reversal can refuse when another payment
    // has since become the last one.
    ResultadoExtorno r = efetuaExtornoPerguntando(ctx(), TxtControle->text(), CodigoUltimaBaixa, {},
                                                  this);
    // If it was not done the title stays in view with the focus on Limpa. A payment changed
    // elsewhere must be shown again before its reversal can pass the check on the number.
    if (r.feito())
        LimpaTelaFoco();
    else
        CmdLimpar->setFocus();
}

KELMO_FORM(FrmLancCPagar);

} // namespace kelmo
