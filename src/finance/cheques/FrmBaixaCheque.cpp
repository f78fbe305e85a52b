/*
 * Lets the user move open cheques into a selection and settle that selection on one date to one
 * registered place. The lists are only views: a move takes the key from the text of a line, calls
 * the rule function and then redesenha(), which reads both lists from the database again. The rows
 * last drawn below stay in selecaoNaTela_, and baixar() names its write by them. A settlement runs
 * through the field checks, the guarded write, a redraw and the deposit follow-up. In selection
 * mode the same form just closes and leaves the selection stored. While the code itself fills
 * widgets, desenhando_ and semCompletar hold back the row handler and the name completion.
 */
#include "finance/cheques/FrmBaixaCheque.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/GravacaoDoDono.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/TelaCheque.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/TypeAhead.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace cheques;

namespace {

// What follows a settlement once stored, also when it is found stored after the form
// has gone: the deposit question, and the direct posting with this screen's mode word
// and the settlement date, its amount left for the user to type.
constexpr const char *SeguimentoDeposito = "cheques.deposito";

// Works from ctx and the map alone, so it needs no living form. The key "data" has to match the
// one baixar() puts into the map, otherwise the deposit window opens with an empty date.
void perguntaDeposito(AppContext &ctx, const QVariantMap &d)
{
    if (msg(ctx, 36, QStringLiteral("Atenção!!! Deseja direcionar a baixa deste(s) cheque(s) para uma conta corrente?"),
            true)
        != Resp::Yes)
        return;
    ctx.st.Origem = QStringLiteral("BaixaCheque");
    const QString dataBaixa = d.value(QStringLiteral("data")).toString();
    // The window arrives here as a plain QWidget, so the values are handed over as properties by
    // name and this file needs no header of that form. The date is captured by value.
    ctx.nav().showModal(QStringLiteral("FrmBaixaDepC"), [dataBaixa](QWidget *w) {
        w->setProperty("Origem", QStringLiteral("BaixaCheque"));
        w->setProperty("Data", dataBaixa);
    });
}

QString faltaDeposito(const QVariantMap &)
{
    return QStringLiteral("Se os cheques baixados forem para uma conta corrente, lance o depósito em \"Lançamentos "
                          "Diretos em Conta Corrente\".");
}

// baixar() refers to this follow-up by its name alone and hands over the data map, so the two
// functions must stay free of anything that belongs to the form.
KELMO_SEGUIMENTO(SeguimentoDeposito, perguntaDeposito, faltaDeposito);

// Asked both by limpar() and by done(), so the two ways of emptying the choice use the same words.
const QString kPerguntaLimpar = QStringLiteral("Atenção!!! Deseja limpar os cheques selecionados para baixa?");

} // namespace

FrmBaixaCheque::FrmBaixaCheque(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmBaixaCheque"), QStringLiteral("Baixa de Cheques"))
{
    // constroi() must run first: liga() connects the widgets it creates, and the two notices below
    // take the list pointers.
    constroi();
    liga();
    // A list that could not be read says so in itself; reading again redraws both.
    const auto releia = [this] {
        if (redesenha())
            LstDescricao->setFocus();
    };
    // Both notices have to exist before the first redesenha(), which hides or shows them whatever
    // the reads give.
    abertosNaoLidos_ = new AvisoNaoLida(LstDescricao, releia);
    selecaoNaoLida_ = new AvisoNaoLida(LstSelecionado, releia);
    // Load: the start-up routine, settle off and clear on, the tables, both lists.
    if (!iniciaTela(*this, CmdBaixar, CmdLimpar,
                    {QStringLiteral("ChequeC"), QStringLiteral("ChequeSelecionado"), QStringLiteral("LocalEC")}))
        return;
    // Lists that cannot be read are said once and the screen does not open.
    if (!redesenha()) {
        naoAbre();
        return;
    }
    LstDescricao->setFocus();
}

// The lambda captures by reference, which holds because the call is modal: both arguments live
// until the form has closed. If the window is of another class the cast gives null and nothing is
// set.
int FrmBaixaCheque::seleciona(AppContext &ctx, const QDate &data, const QString &destino)
{
    return ctx.nav().showModal(QStringLiteral("FrmBaixaCheque"), [&](QWidget *w) {
        if (auto *f = qobject_cast<FrmBaixaCheque *>(w))
            f->modoSelecao(data, destino);
    });
}

// ParaSelecao changes three later steps: baixar() closes the form instead of writing,
// LimpaCampos() leaves the date and destination alone, and done() closes without asking about the
// choice.
void FrmBaixaCheque::modoSelecao(const QDate &data, const QString &destino)
{
    ParaSelecao = true;
    escreve(TxtDataBaixa, dataTexto(data));
    {
        // The destination is shown as the payables give it.
        QScopedValueRollback<bool> g(completa_->semCompletar, true);
        // With the guard set the type-ahead does not extend the name; the old flag comes back at
        // the end of the block.
        escreve(TxtDestino, destino);
    }
    // The calendar and lookup buttons are locked with their boxes, since both write into them and
    // would otherwise get round the lock.
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, TxtDataBaixa, CmdCalendario2, Label4, TxtDestino,
                                                       CmdPesquisa})
        w->setEnabled(false);
    CmdBaixar->setText(QStringLiteral("&Selec."));
}

// ---------------------------------------------------------------- building

void FrmBaixaCheque::constroi()
{
    // Positions and sizes here are in twips, 1440 to the inch.
    setSizeTwips(11640, 8040);
    setCentreOffset(-200);
    const int largura = 11400;

    // The column headings over a list, white on alternating grey and dark blue.
    auto titulos = [this](const QStringList &nomes, int top) {
        const QStringList textos{QStringLiteral("Bco"),      QStringLiteral("Agência"),  QStringLiteral("Conta"),
                                 QStringLiteral("Cheque"),   QStringLiteral("Emitente"), QStringLiteral("Valor")};
        // Start and width of each column, in characters of the list's font.
        const int col[][2] = {{0, 4}, {4, 11}, {15, 16}, {31, 9}, {40, 50}, {90, 13}};
        // One character of the list's font counts as 109 twips. The "Emitente" heading starts at
        // 150 + 40 * 109 = 4510 and is 50 * 109 = 5450 wide; "Valor" ends at 150 + 103 * 109 =
        // 11377, inside the list's right edge at 11520.
        const int ch = 109;
        for (int i = 0; i < 6; ++i) {
            QLabel *l = rotulo(nomes[i], textos[i], 150 + col[i][0] * ch, top, col[i][1] * ch);
            l->setAlignment(Qt::AlignCenter);
            l->setAutoFillBackground(true);
            QPalette p = l->palette();
            p.setColor(QPalette::Window, i % 2 ? QColor(0, 0, 128) : QColor(128, 128, 128));
            p.setColor(QPalette::WindowText, Qt::white);
            l->setPalette(p);
        }
    };
    auto lista = [this](const QString &nome, int top, int altura) {
        auto *l = new QListWidget(this);
        l->setObjectName(nome);
        // The columns are made of character positions within one text, so a proportional font
        // would shift them away from the headings.
        l->setFont(fonteFixa());
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        place(l, 120, top, 11400, altura);
        return l;
    };

    titulos({QStringLiteral("Label17"), QStringLiteral("Label15"), QStringLiteral("Label13"), QStringLiteral("Label12"),
             QStringLiteral("Label16"), QStringLiteral("Label14")},
            120);
    LstDescricao = lista(QStringLiteral("LstDescricao"), 390, 2790);

    rotulo(QStringLiteral("Label22"), QStringLiteral("Cliente..:"), 120, 3300, 1100);
    TxtCliente = caixa(QStringLiteral("TxtCliente"), 6, 1260, 3270, 900);
    TxtNome = caixa(QStringLiteral("TxtNome"), 40, 2190, 3270, 4500);
    rotulo(QStringLiteral("Label2"), QStringLiteral("Processamento..:"), 7000, 3300, 1800);
    TxtProcessamento = caixaMascara(QStringLiteral("TxtProcessamento"), MaskedEdit::Data, 8880, 3270, 1215);
    // For display only: mostraCheque() fills these from the current line of the upper list.
    for (QWidget *w : std::initializer_list<QWidget *>{TxtCliente, TxtNome, TxtProcessamento})
        w->setEnabled(false);

    QLabel *titulo = rotulo(QStringLiteral("Label11"), QStringLiteral("Cheques selecionados para baixa"), 120, 3690,
                            largura);
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    titulos({QStringLiteral("Label1"), QStringLiteral("Label7"), QStringLiteral("Label9"), QStringLiteral("Label10"),
             QStringLiteral("Label5"), QStringLiteral("Label8")},
            3990);
    // Reaches 60 twips beyond the lower list at each side (4200 to 6570 around 4260 to 6510). It
    // is lowered further down so that it stays behind the list.
    Label21 = rotulo(QStringLiteral("Label21"), QString(), 60, 4200, 11520, 2370);
    LstSelecionado = lista(QStringLiteral("LstSelecionado"), 4260, 2250);
    Label21->lower();

    Label3 = rotulo(QStringLiteral("Label3"), QStringLiteral("Data Baixa.:"), 120, 6690, 1380);
    TxtDataBaixa = caixaMascara(QStringLiteral("TxtDataBaixa"), MaskedEdit::Data, 1620, 6660, 1215);
    // Lies behind the date box, from 1560 to 2895 around 1620 to 2835, and carries the hint about
    // the date.
    Label6 = rotulo(QStringLiteral("Label6"), QString(), 1560, 6630, 1335, 375);
    Label6->lower();
    CmdCalendario2 = botaoPesquisa(QStringLiteral("CmdCalendario2"), 2880, 6660, 420, 315);
    CmdCalendario2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Label4 = rotulo(QStringLiteral("Label4"), QStringLiteral("Destino....:"), 3360, 6690, 1300);
    CmdPesquisa = botaoPesquisa(QStringLiteral("CmdPesquisa"), 4680, 6660, 420, 315);
    TxtDestino = caixa(QStringLiteral("TxtDestino"), 50, 5130, 6660, 5700);

    CmdBaixar = comando(this, QStringLiteral("CmdBaixar"), QStringLiteral("&Baixar"), QStyle::SP_DialogApplyButton);
    CmdLimpar = comando(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpa"), QStyle::SP_DialogResetButton);
    CmdFechar = comando(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    place(CmdBaixar, 3600, 7050, 1200, 615);
    place(CmdLimpar, 5220, 7050, 1200, 615);
    place(CmdFechar, 6840, 7050, 1200, 615);
    fechaSoComMouse(this, CmdFechar);
    setMensagemGeometry(0, 7785, 11640, 255);

    QWidget *ordem[] = {LstDescricao, LstSelecionado, TxtDataBaixa, CmdCalendario2, TxtDestino,
                        CmdPesquisa,  CmdBaixar,      CmdLimpar,    CmdFechar};
    // setTabOrder() links two widgets at a time, so the chain is right only when the pairs are set
    // from first to last. A new control goes into the array at its place in the order.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para baixa de cheques."));
    const std::pair<QWidget *, const char *> dicas[] = {
        {LstDescricao, "Listagem de cheques a vencer."},
        {LstSelecionado, "Listagem de cheques selecionados para baixa."},
        {CmdLimpar, "Limpa os campos da tela."},
        {CmdFechar, "Fecha a janela atual."},
        {Label21, "Data de processamento do cheque."},
        {TxtDestino, "Digite aqui o destino do cheque."},
        {CmdPesquisa, "Abre uma janela de consulta de locais cadastrados."},
        {CmdCalendario2, "Abre um calendário p/ seleção ou visualização de datas."},
        {Label6, "Data em que foi efetuada a baixa do cheque no sistema."},
    };
    // The hints are plain char literals with accents, so they must be decoded as UTF-8.
    for (const auto &[w, d] : dicas)
        setDica(w, QString::fromUtf8(d));
}

void FrmBaixaCheque::liga()
{
    // The lists.
    connect(LstDescricao, &QListWidget::currentRowChanged, this, [this](int linha) {
        // Clearing and filling the list also change the current row. Without this test a redraw
        // would look up cheques and clients for rows the user never picked.
        if (!desenhando_)
            mostraCheque(linha);
    });
    connect(LstDescricao, &QListWidget::itemDoubleClicked, this, [this] { escolhe(); });
    connect(LstSelecionado, &QListWidget::itemDoubleClicked, this, [this] { retira(); });
    aoTeclar(LstDescricao, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        escolhe();
        return true;
    });
    aoTeclar(LstSelecionado, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        retira();
        return true;
    });

    // The commands.
    connect(CmdBaixar, &QToolButton::clicked, this, [this] {
        // The leave handlers can complete or empty the date and move the focus, so what is pending
        // is done before baixar() reads the boxes.
        fazSaidasPendentes();
        baixar();
    });
    connect(CmdLimpar, &QToolButton::clicked, this, [this] {
        fazSaidasPendentes();
        limpar();
    });
    for (QToolButton *b : {CmdBaixar, CmdLimpar})
        aoEnter(b, [b] {
            if (b->isEnabled())
                b->click();
        });

    // The settlement date.
    aoTeclar(TxtDataBaixa, [this](QKeyEvent *ev) {
        // Just these three modifiers count, so F2 with some other modifier bit set still opens the
        // calendar.
        const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (ev->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
            const QString d = escolheData(ctx());
            if (!d.isEmpty())
                escreve(TxtDataBaixa, d);
            // Here the shared date is emptied after use, while calendario() leaves the picked date
            // in it.
            ctx().st.DataCalendario.clear();
            return true;
        }
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        enterData();
        return true;
    });
    aoSair(TxtDataBaixa, [this] {
        // Checks only when the box is still on screen and the focus has really gone, so closing
        // the form with a half-typed date brings up no message.
        if (TxtDataBaixa->isVisible() && !TxtDataBaixa->hasFocus())
            checaData();
    });
    connect(CmdCalendario2, &QToolButton::clicked, this, [this] { calendario(); });

    // The destination.
    semBrancoInicial(TxtDestino);
    // modoSelecao() and trazLocal() use completa_ without a null test, so it has to be created
    // during construction.
    completa_ = new TypeAhead(TxtDestino, [this](const QString &t) { return completaLocal(ctx(), t); });
    aoEntrar(TxtDestino, [this] {
        // The date comes before the destination: while it is empty, entering this box sends the
        // focus back.
        if (TxtDestino->hasFocus() && TxtDataBaixa->estaVazio())
            TxtDataBaixa->setFocus();
    });
    // Enter in the empty box opens the lookup; with text in it, the place is searched and may be
    // offered for registration.
    aoEnter(TxtDestino, [this] { TxtDestino->text().isEmpty() ? pesquisaLocal() : enterDestino(); });
    aoSair(TxtDestino, [this] { sairDestino(); });
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisaLocal(); });
}

// ---------------------------------------------------------------- the lists

// The open cheques not chosen here: a cheque moved to the choice leaves the list and
// its totals, and comes back when it is taken out.
DbStatus FrmBaixaCheque::desenhaAbertos()
{
    // A count and not a flag: when one redraw runs inside another muted stretch, the row handler
    // stays quiet until the outermost one ends.
    QScopedValueRollback<int> g(desenhando_, desenhando_ + 1);
    LstDescricao->clear();
    setWindowTitle(QStringLiteral("Relação de Cheques em Aberto."));
    auto r = chequesAEscolher(ctx());
    if (r.ok())
        LstDescricao->addItems(linhasCheques(r.value, FormaValor::Formatado));
    return r.status;
}

// The amounts in the money format, as in the list above.
DbStatus FrmBaixaCheque::desenhaSelecao()
{
    QScopedValueRollback<int> g(desenhando_, desenhando_ + 1);
    LstSelecionado->clear();
    selecaoNaTela_.clear();
    auto r = selecao(ctx());
    if (!r.ok()) {
        // With the choice unread there is nothing known to settle, so the button goes off before
        // the failure is handed to redesenha().
        CmdBaixar->setEnabled(false);
        return r.status;
    }
    // Taken from the same read that fills the list, so the name and key baixar() builds describe
    // exactly the cheques the user is looking at.
    selecaoNaTela_ = r.value;
    LstSelecionado->addItems(linhasCheques(r.value, FormaValor::Formatado));
    CmdBaixar->setEnabled(!r.value.isEmpty());
    LstSelecionado->scrollToBottom();
    // Makes the last but one line current: row 3 of five lines. A count below 2 gives a negative
    // row, which leaves no current line.
    LstSelecionado->setCurrentRow(LstSelecionado->count() - 2);
    return {};
}

bool FrmBaixaCheque::redesenha()
{
    // The open list leaves out the choice: both are read, the choice first.
    DbStatus st = desenhaSelecao();
    // The second read is skipped once the first has failed, so st holds a single failure and one
    // message covers both lists.
    if (st.ok())
        st = desenhaAbertos();
    if (st.ok()) {
        for (AvisoNaoLida *a : {abertosNaoLidos_, selecaoNaoLida_})
            a->esconde();
        return true;
    }
    // Said once; neither list is shown as holding nothing.
    mostraFalhaLeitura(ctx(), st);
    {
        // The open list can fail after the choice was already drawn. Both lists and selecaoNaTela_
        // are emptied, so no half-read state can be settled.
        QScopedValueRollback<int> g(desenhando_, desenhando_ + 1);
        LstDescricao->clear();
        LstSelecionado->clear();
        selecaoNaTela_.clear();
    }
    CmdBaixar->setEnabled(false);
    for (AvisoNaoLida *a : {abertosNaoLidos_, selecaoNaoLida_})
        a->mostra(st);
    return false;
}

void FrmBaixaCheque::ListaCheque()
{
    redesenha();
}

void FrmBaixaCheque::ListaChequeSelecionado()
{
    redesenha();
}

bool FrmBaixaCheque::linhaDeCheque(QListWidget *lista, QString *linha) const
{
    // Tells only whether there is a current line. It may be a line of totals; callers find that
    // out when chaveDaLinha() gives no key.
    QListWidgetItem *it = lista->currentItem();
    if (!it)
        return false;
    *linha = it->text();
    return true;
}

// The key of the line last clicked is kept in the shared key variables.
void FrmBaixaCheque::guardaChave(const QString &linha)
{
    AppState &st = ctx().st;
    // Start and length of each field in the line: bank 1 to 3, agency 4 to 14, account 16 to 30,
    // number 32 to 39, padding trimmed. These numbers depend on the layout linhasCheques() writes
    // and must change with it.
    st.CodBanco = corta(linha, 1, 3).trimmed();
    st.CodAgencia = corta(linha, 4, 11).trimmed();
    st.CodConta = corta(linha, 16, 15).trimmed();
    st.NumCheque = corta(linha, 32, 8).trimmed();
}

void FrmBaixaCheque::mostraCheque(int linha)
{
    QListWidgetItem *it = LstDescricao->item(linha);
    if (!it)
        return;
    guardaChave(it->text());
    std::optional<Row> c;
    if (const auto k = chaveDaLinha(it->text())) {
        auto r = chequeEmAberto(ctx(), *k);
        if (!r.ok())
            mostraErro(ctx(), r.status);
        c = r.value;
    }
    // Reached by a line without a key and by a cheque no longer found open. The boxes are emptied
    // so that the client of the line shown before does not stay beside this one.
    if (!c) {
        escreve(TxtCliente, QString());
        escreve(TxtNome, QString());
        escreve(TxtProcessamento, TxtProcessamento->vazio());
        return;
    }
    const QString codigo = c->text(QStringLiteral("codigocliente"));
    escreve(TxtCliente, codigo);
    auto nome = nomeCliente(ctx(), codigo);
    if (!nome.ok())
        mostraFalhaLeitura(ctx(), nome.status); // the name box is not left empty as if the client had none
    escreve(TxtNome, nome.value);
    const QDate p = c->date(QStringLiteral("processamento"));
    escreve(TxtProcessamento, p.isValid() ? dataTexto(p) : TxtProcessamento->vazio());
}

void FrmBaixaCheque::escolhe()
{
    QString linha;
    if (!linhaDeCheque(LstDescricao, &linha))
        return;
    guardaChave(linha);
    const auto k = chaveDaLinha(linha);
    if (!k)
        return;
    // Qualified because the plain name would find this method itself; retira() below does the
    // same.
    const auto r = cheques::escolhe(ctx(), *k);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value == Escolha::NaoEncontrado)
        return;
    // No return after the message: the cheque was still in the upper list although already chosen,
    // and the redraw below puts that right.
    if (r.value == Escolha::JaEscolhido)
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este registro já foi selecionado para baixa."));
    // Both lists follow the move, their totals too; the line under the one taken
    // becomes the current one.
    const int linhaAtual = LstDescricao->currentRow();
    if (!redesenha())
        return;
    // Muted, so landing on this row does not run mostraCheque(); the client boxes keep the cheque
    // shown before.
    QScopedValueRollback<int> g(desenhando_, desenhando_ + 1);
    LstDescricao->setCurrentRow(qMin(linhaAtual, LstDescricao->count() - 1));
}

void FrmBaixaCheque::retira()
{
    QString linha;
    if (!linhaDeCheque(LstSelecionado, &linha))
        return;
    guardaChave(linha);
    const auto k = chaveDaLinha(linha);
    if (!k)
        return;
    const auto r = cheques::retira(ctx(), *k);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    redesenha();
}

// ---------------------------------------------------------------- commands

void FrmBaixaCheque::focoErro(QWidget *w)
{
    // These colours stay after the focus has left; LimpaCampos() takes them off again.
    w->setFocus();
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(0, 0, 128));
    p.setColor(QPalette::Text, Qt::white);
    w->setPalette(p);
}

// The checks run in a fixed order: empty date, empty destination, then the exit of selection mode,
// then the whole date and the registered place. Nothing is written until the last of them has
// passed, and a check that fails leaves the selection as it was.
void FrmBaixaCheque::baixar()
{
    if (TxtDataBaixa->estaVazio()) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! O campo referente a data de baixa do cheque não deve ficar vazio."));
        return focoErro(TxtDataBaixa);
    }
    if (TxtDestino->text().isEmpty()) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! O campo referente ao destino do cheque."));
        return focoErro(TxtDestino);
    }
    if (ParaSelecao) {
        // Closing goes through adia() and not directly from inside the click handler. No
        // settlement is written; the choice stays stored for the caller of seleciona().
        adia(this, &QDialog::accept);
        return;
    }
    // A date left partly typed, or that is none, settles nothing: the screen's date
    // message, the box focused, the selection and the boxes kept. A place not
    // registered settles nothing either.
    if (!exigeDataInteira(ctx(), TxtDataBaixa, TextoDataInvalida, [this](QWidget *w) { focoErro(w); }))
        return;
    bool achou = false;
    // Two different answers: false means the search itself failed and was already reported, while
    // achou left at false means there is no such place.
    if (!achaLocal(&achou))
        return;
    if (!achou)
        return TxtDestino->setFocus();

    // The optional may be dereferenced only because exigeDataInteira() has just accepted the same
    // text.
    const QDate data = *dataInteira(TxtDataBaixa->texto());

    // The settlement of the cheques on screen, kept with this form when its commit is
    // not known: settled, by what the server holds, before the next one is written.
    // Its deposit question follows it, also when it is found stored later.
    const Seguimento seguimento{QString::fromLatin1(SeguimentoDeposito),
                                {{QStringLiteral("data"), TxtDataBaixa->texto()}}};
    // Lives outside the lambda because the switch below needs more than a status: which end was
    // reached and, for Mudou, what has changed.
    Baixa b;
    const std::optional<Resultado> antes = gravaPropriaDoDono(
        ctx(), this,
        [&]() -> std::optional<DbStatus> {
            b = cheques::baixa(ctx(), data, TxtDestino->text());
            // Only a failed write hands back a status. Vazia and Mudou are definite answers with
            // nothing left in doubt, so they count as finished here and are told apart in the
            // switch.
            if (b.fim == Baixa::Fim::Falhou)
                return b.status;
            return std::nullopt;
        },
        {.nome = nomeDaBaixa(selecaoNaTela_),
         .chave = chaveDaBaixa(selecaoNaTela_, data, TxtDestino->text()),
         .seguimento = &seguimento});
    // An earlier settlement found stored has jaGravada set and is not turned into a failure, so it
    // goes on to the deposit question.
    if (antes && !antes->jaGravada) {
        // The earlier settlement is still not known: nothing written.
        b.fim = Baixa::Fim::Falhou;
        b.status = antes->status;
    }
    // Only Baixado goes on below the switch. The other ends redraw the lists and return, keeping
    // the date and destination typed.
    switch (b.fim) {
    case Baixa::Fim::Baixado: break; // also when found stored by the server
    case Baixa::Fim::Vazia: redesenha(); return;
    case Baixa::Fim::Mudou:
        // Settled, spent or deleted elsewhere since it was chosen: nothing was written.
        msg(ctx(), 16, textoMudou(b.mudou));
        redesenha();
        return;
    case Baixa::Fim::Falhou:
        // Not known: said as such, not as an error.
        if (!gravacaoIncerta(b.status) || !avisaSemNovaTentativa(ctx(), QString(), b.status))
            mostraErro(ctx(), b.status);
        redesenha();
        return;
    }
    // The first redraw takes the settled cheques off the screen before the deposit window opens;
    // the second picks up what changed meanwhile. It is skipped when the first failed, so the same
    // failure is not said twice.
    const bool lidas = redesenha();
    rodaSeguimento(ctx(), seguimento);
    if (lidas)
        redesenha();
    LimpaCampos();
    CmdBaixar->setEnabled(false);
}

// The choice is emptied only when the list has more than two lines and the user agrees. The boxes
// are cleared in either case.
void FrmBaixaCheque::limpar()
{
    if (LstSelecionado->count() > 2 && pergunta(ctx(), kPerguntaLimpar, 36, false)) {
        esvaziaSelecao();
        CmdBaixar->setEnabled(false);
    }
    LimpaCampos();
    LstDescricao->setFocus();
}

// Redraws after a failure too, so the lists show what is really stored and not what was asked for.
void FrmBaixaCheque::esvaziaSelecao()
{
    const DbStatus st = limpaSelecao(ctx());
    if (!st.ok())
        mostraErro(ctx(), st);
    redesenha();
}

// In selection mode the date and destination belong to the caller, so they are neither emptied nor
// unlocked here.
void FrmBaixaCheque::LimpaCampos()
{
    escreve(TxtCliente, QString());
    escreve(TxtNome, QString());
    if (!ParaSelecao) {
        for (QWidget *w : std::initializer_list<QWidget *>{TxtDataBaixa, TxtDestino, CmdCalendario2, CmdPesquisa})
            w->setEnabled(true);
        escreve(TxtDataBaixa, TxtDataBaixa->vazio());
        escreve(TxtDestino, QString());
    }
    // A default palette drops the colours focoErro() set, and the box takes its inherited ones
    // again.
    for (QWidget *w : std::initializer_list<QWidget *>{TxtDataBaixa, TxtDestino})
        w->setPalette(QPalette());
    LstDescricao->setFocus();
}

// Whatever closes the form: in settlement mode a choice still listed may be emptied
// first; the close goes on in every case.
void FrmBaixaCheque::done(int r)
{
    // isVisible() keeps a form that is not on screen from asking. The choice is emptied by the
    // rule function directly, because the redraw in esvaziaSelecao() would be wasted on a closing
    // form.
    if (!ParaSelecao && isVisible() && LstSelecionado->count() > 2 && pergunta(ctx(), kPerguntaLimpar, 36, false)) {
        const DbStatus st = limpaSelecao(ctx());
        if (!st.ok())
            mostraErro(ctx(), st);
    }
    RegisterForm::done(r);
}

// ---------------------------------------------------------------- the settlement date

bool FrmBaixaCheque::checaData()
{
    QString t = TxtDataBaixa->texto();
    if (TxtDataBaixa->estaVazio())
        return true;
    // completaDataBaixa() may complete t in place. The box is rewritten only when the text
    // differs. An empty box has passed above, since enterData() and baixar() deal with it in their
    // own ways.
    if (completaDataBaixa(t, ctx().today())) {
        if (t != TxtDataBaixa->texto())
            escreve(TxtDataBaixa, t);
        return true;
    }
    msg(ctx(), 16, TextoDataInvalida, true);
    escreve(TxtDataBaixa, TxtDataBaixa->vazio());
    // In selection mode the box is locked and cannot take the focus.
    if (TxtDataBaixa->isEnabled())
        focoErro(TxtDataBaixa);
    return false;
}

// Enter in the empty box means today; a typed date must pass checaData() before the focus goes on.
void FrmBaixaCheque::enterData()
{
    if (TxtDataBaixa->estaVazio()) {
        escreve(TxtDataBaixa, dataTexto(ctx().today()));
        return TxtDestino->setFocus();
    }
    if (checaData())
        TxtDestino->setFocus();
}

// A cancelled calendar leaves the date as it was. The focus goes to the destination regardless,
// and if the date is still empty that box sends it back.
void FrmBaixaCheque::calendario()
{
    const QString d = escolheData(ctx());
    if (!d.isEmpty()) {
        escreve(TxtDataBaixa, d);
        ctx().st.DataCalendario = d;
    }
    TxtDestino->setFocus();
}

// ---------------------------------------------------------------- the destination

bool FrmBaixaCheque::achaLocal(bool *achou)
{
    // The return value says whether the search worked, *achou whether the place exists. On a
    // failed search *achou is left untouched and the error has been shown.
    auto r = buscaLocal(ctx(), TxtDestino->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    *achou = r.value.has_value();
    return true;
}

// The settle button is off while the choice is empty or unread and cannot take the focus then, so
// the clear button gets it.
void FrmBaixaCheque::segueDestino()
{
    (CmdBaixar->isEnabled() ? CmdBaixar : CmdLimpar)->setFocus();
}

void FrmBaixaCheque::enterDestino()
{
    bool achou = false;
    if (!achaLocal(&achou))
        return;
    if (achou)
        return segueDestino();
    // No empties the box and keeps the focus there; Yes opens the register through trazLocal().
    if (!perguntaPendente(QStringLiteral("Atenção!!! Este local não está cadastro. Deseja cadastrar?"))) {
        escreve(TxtDestino, QString());
        return TxtDestino->setFocus();
    }
    cadastraLocal();
}

void FrmBaixaCheque::cadastraLocal()
{
    trazLocal(QStringLiteral("FrmLocal"));
}

void FrmBaixaCheque::pesquisaLocal()
{
    trazLocal(QStringLiteral("PesquisaLocal"));
}

// The place register (opened for a new place) or the place lookup; the place chosen
// there comes back by its name.
void FrmBaixaCheque::trazLocal(const QString &tela)
{
    escreve(TxtDestino, QString());
    // The other window answers through this shared variable. It is emptied before, so that an old
    // value is not taken for a choice, and again after reading, so that none is left for the next
    // window.
    ctx().st.CodLocal.clear();
    ctx().nav().showModal(tela);
    {
        QScopedValueRollback<bool> g(completa_->semCompletar, true);
        escreve(TxtDestino, ctx().st.CodLocal);
    }
    ctx().st.CodLocal.clear();
    if (TxtDestino->text().isEmpty())
        return TxtDestino->setFocus();
    bool achou = false;
    if (achaLocal(&achou) && achou)
        segueDestino();
}

// Unlike enterDestino(), leaving the box offers no registration: an unknown place just brings the
// focus back. An empty or locked box can be left freely.
void FrmBaixaCheque::sairDestino()
{
    if (TxtDestino->text().isEmpty() || !TxtDestino->isEnabled())
        return;
    bool achou = false;
    if (!achaLocal(&achou))
        return;
    if (!achou)
        return TxtDestino->setFocus();
    segueDestino();
}

KELMO_FORM(FrmBaixaCheque);

} // namespace kelmo
