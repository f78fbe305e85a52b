// The supplier ledger card on screen and on paper.
#include "finance/fichaforn/FrmFichaFornecedorV.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/ListagemLinhas.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "ui/patterns/FaixaColorida.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TitulosDeColunas.h"
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>

namespace kelmo {

// Builds and shows one supplier's ledger card as a list of fixed-width lines, and prints those
// same lines. Abre stores the supplier and period and calls MontaFicha, which reads the entries
// and hands the lines to the ListagemFicha created in the constructor; screen and paper both draw
// on that one object. Abre must run before the card means anything, since the title, the page
// header and the query take their values from p_. MontaFicha also leaves the supplier's code in
// the shared application state, where the payables lookup opened from here picks it up.
KELMO_FORM(FrmFichaFornecedorV);

using namespace fichaforn;

namespace {

// The card's lines as the list holds them, printed under the card's own header.
class ListagemFicha : public ListagemLinhas {
public:
    // Holds a reference to the form's own p_, not a copy, so a later Abre changes the caption and
    // the page header without a new listing.
    ListagemFicha(AppContext &ctx, const ParametrosFicha &p) : ctx_(ctx), p_(p) {}
    QString legenda() const override
    {
        return QStringLiteral("Ficha Financeira do fornecedor no período de ") + p_.textoInicial
            + QStringLiteral(" a ") + p_.textoFinal;
    }
    void cabecalho(ImpressaoPagina &p) override { cabecalhoFicha(p, ctx_.st.MsgTitulo, p_, ctx_.today()); }
    QString marcaQuebra() const override { return marcaQuebraFicha(); }

private:
    AppContext &ctx_;
    const ParametrosFicha &p_;
};

QLabel *cabeca(QWidget *pai, const QString &texto, const QColor &fundo)
{
    return faixaColorida(pai, texto, fundo, fonteFixa(9.75));
}

// Turns the application's printer for one job and puts it back as it was.
class OrientacaoDoTrabalho {
public:
    // The old orientation is read in the initialiser list, before the body turns the printer;
    // reading it later would store the new one and the destructor would restore nothing.
    OrientacaoDoTrabalho(QPrinter &p, QPageLayout::Orientation o) : p_(p), antes_(p.pageLayout().orientation())
    {
        p_.setPageOrientation(o);
    }
    ~OrientacaoDoTrabalho() { p_.setPageOrientation(antes_); }

private:
    QPrinter &p_;
    QPageLayout::Orientation antes_;
};

} // namespace

FrmFichaFornecedorV::FrmFichaFornecedorV(AppContext &ctx, QWidget *parent)
    : FormularioVideo(ctx, parent, QStringLiteral("FrmFichaFornecedorV"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::Ampulheta);
    setSizeTwips(11715, 7605);
    setCentreOffset(-210);
    setListagem(std::make_unique<ListagemFicha>(ctx, p_));

    auto *fornecedor = new QLabel(QStringLiteral("Fornecedor:"), this);
    fornecedor->setObjectName(QStringLiteral("LblFornecedor"));
    QFont negrito = fonteFixa(11.25);
    negrito.setBold(true);
    fornecedor->setFont(negrito);
    fornecedor->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
    place(fornecedor, 120, 120, 1755, 255);
    LblCliente = new QLabel(this);
    LblCliente->setObjectName(QStringLiteral("LblCliente"));
    LblCliente->setFont(negrito);
    LblCliente->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192)"));
    place(LblCliente, 1560, 120, 9555, 375);

    const QColor cinza(128, 128, 128), navy(0, 0, 128), vermelho(192, 0, 0), azul(0, 0, 192);
    // The heads over the columns of the 93-character lines, and under the list the
    // strips of their colours: the date, the number and history, the debit, the
    // credit, the balance.
    const struct {
        const char *texto;
        // First and last character of the column, counted from 1 with both ends included: the
        // debit at 56 to 66 is 11 characters wide, and the balance ends at 93, the length of a
        // line.
        int de, ate;
        QColor cor;
    } cabecas[] = {{"Data", 1, 10, cinza},
                   {"Histórico", 14, 53, navy},
                   {"Débito", 56, 66, vermelho},
                   {"Crédito", 70, 80, azul},
                   {"Saldo", 84, 93, cinza}};
    // A second name for the list the base class already created, not another widget; the print and
    // close buttons below are treated the same way.
    LstLanc = LstDescricao;
    LstLanc->setObjectName(QStringLiteral("LstLanc"));
    QFont lista = fonteFixa(9.75);
    lista.setBold(true);
    LstLanc->setFont(lista);
    place(LstLanc, 60, 720, 11535, 5520);
    QList<TituloDeColuna> titulos;
    int i = 0;
    for (const auto &c : cabecas) {
        QLabel *l = cabeca(this, QString::fromUtf8(c.texto), c.cor);
        l->setObjectName(QStringLiteral("LblCabeca%1").arg(i));
        place(l, 60, 480, 0, 240);
        QLabel *faixa = cabeca(this, QString(), c.cor);
        // The index moves on only here, after both names are made, so a head and its strip share a
        // number: LblCabeca2 and LblFaixa2 both belong to the debit.
        faixa->setObjectName(QStringLiteral("LblFaixa%1").arg(i++));
        place(faixa, 60, 6240, 0, 255);
        titulos << TituloDeColuna{l, c.de, c.ate, Qt::AlignHCenter, {}, faixa};
    }
    new TitulosDeColunas(LstLanc, titulos, TitulosDeColunas::Rotulos::Preenchem);

    cmdImprimir = CmdImpressora;
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    CmdConsultaNota = new QPushButton(QStringLiteral("Consulta No&ta"), this);
    CmdConsultaNota->setObjectName(QStringLiteral("CmdConsultaNota"));
    cmdVoltar = CmdFechar;
    cmdVoltar->setObjectName(QStringLiteral("cmdVoltar"));
    cmdVoltar->setText(QStringLiteral("Voltar"));
    place(cmdImprimir, 4260, 6600, 1215, 855);
    place(CmdConsultaNota, 5640, 6600, 1695, 855);
    place(cmdVoltar, 7440, 6600, 1215, 855);
    // Push buttons in a dialog are auto-default, so Enter could press one of them; here Enter on
    // the list has to open the payable of the line.
    for (QPushButton *b : {cmdImprimir, CmdConsultaNota, cmdVoltar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(LstLanc, cmdImprimir);
    setTabOrder(cmdImprimir, CmdConsultaNota);
    setTabOrder(CmdConsultaNota, cmdVoltar);

    // The print button prints the list laid landscape (and only so).
    disconnect(cmdImprimir, &QPushButton::clicked, nullptr, nullptr);
    // The disconnect before this drops whatever was already tied to the click; a handler left in
    // place would run as well as Imprime.
    connect(cmdImprimir, &QPushButton::clicked, this, &FrmFichaFornecedorV::Imprime);
    connect(CmdConsultaNota, &QPushButton::clicked, this,
            [this] { this->ctx().nav().showModal(QStringLiteral("PesquisaDocumentoCPF")); });
    connect(LstLanc, &QListWidget::itemDoubleClicked, this, [this] { mostraConta(); });
    aoEnter(LstLanc, [this] { mostraConta(); });
}

void FrmFichaFornecedorV::Abre(const ParametrosFicha &p)
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::Ampulheta);
    // Copied before the title is set, because legenda() reads the period through its reference to
    // p_.
    p_ = p;
    setWindowTitle(listagem()->legenda());
    LblCliente->setText(p.codigo + QStringLiteral(" - ") + p.nome);
    MontaFicha();
}

void FrmFichaFornecedorV::MontaFicha()
{
    // The cast relies on the constructor having installed a ListagemFicha; a listing of another
    // type set later would make it invalid.
    auto *l = static_cast<ListagemFicha *>(listagem());
    // Set again at each build, since the lookup of payables starts from this code and its own
    // supplier search overwrites it.
    ctx().st.CodFornecedor = p_.codigo;
    l->linhas.clear();
    if (!abreTabelas(ctx(), {QStringLiteral("Fornecedores"), QStringLiteral("Historico"),
                             QStringLiteral("LancFornecedor")})) {
        constroiLista();
        adia(this, &QDialog::reject);
        return;
    }
    // Two failures are told apart: with naoLida the list goes to falhaAoLer, while another fault
    // shows an empty list and then the message. In both cases linhas was cleared above, so no
    // lines of an earlier card remain.
    auto f = montaFicha(ctx().database(), p_.codigo, p_.inicio, p_.fim);
    if (!f.ok() && f.value.naoLida)
        return falhaAoLer(f.status);
    if (!f.ok()) {
        constroiLista();
        mostraErro(ctx(), f.status);
        return;
    }
    l->linhas = f.value.linhas;
    constroiLista();
    // The end of the list in view, the totals line selected.
    LstLanc->setCurrentRow(LstLanc->count() - 1);
    // With 20 lines the first call goes to row 19, bringing the end into view, and this one
    // selects row 18. With a single line the row becomes -1, which leaves nothing selected.
    LstLanc->setCurrentRow(LstLanc->count() - 2);
}

void FrmFichaFornecedorV::Imprime()
{
    // Its header rules and sheet number need the width of a landscape sheet; the
    // printer is put back as it was for the jobs that follow.
    OrientacaoDoTrabalho paisagem(ctx().printer(), QPageLayout::Landscape);
    // Declared after paisagem and therefore destroyed before it, so the printer is turned back
    // only when this print object is gone.
    ImpressaoPagina p(ctx(), windowTitle());
    imprimeEm(p);
}

void FrmFichaFornecedorV::mostraConta()
{
    QListWidgetItem *it = LstLanc->currentItem();
    if (!it)
        return;
    // Lines that carry no entry number give no value here, and a double click or Enter on them
    // does nothing.
    const std::optional<QString> numero = numeroDaLinha(it->text());
    if (!numero)
        return;
    auto conta = contaDoLancamento(ctx().database(), *numero);
    if (!conta.ok()) {
        mostraErro(ctx(), conta.status);
        return;
    }
    // An entry without a payable is no error: it ends quietly, unlike a failed read, which is
    // reported above.
    if (conta.value.isEmpty())
        return;
    msg(ctx(), 64, textoContaPagar(conta.value), true);
}

} // namespace kelmo
