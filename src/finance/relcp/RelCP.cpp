// The payables report forms: open and paid titles by company (RelCPEA, RelCPEB), by
// supplier (RelCPFA, RelCPFB), by entry, payment or due date (RelCPPA, RelCPPB,
// RelCPVA), by budget account with its sub-accounts (RelCPPCA, RelCPPCB) and the
// most-paid suppliers (RelCPFmP). Each is the report parameter form with its values.
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/empresas/FiltroEmpresa.h"
#include "finance/relcp/RelCPRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace kelmo {

using namespace relcp;

namespace {

// The filter records of the payables reports, one row each.
struct LinhaFiltro {
    Filtro filtro;
    CadastroFiltro cadastro;
    // The texts are UTF-8 literals, so filtroDe decodes them with fromUtf8; read as Latin-1, the
    // accents of "ATENÇÃO" would come out garbled.
    const char *optTudo, *optSel, *rotulo;
    const char *naoCadastrado, *falta;
};

// Empresa takes its register entry ready-made from CadastroEmpresa, while the other two spell
// theirs out here. Nenhum and Quantidade have no row, since they narrow the report by no single
// record.
const LinhaFiltro kFiltros[] = {
    {Filtro::Empresa, CadastroEmpresa, "&Todas as Empresas", "&Selecionar Empresa", "Empresa.......:",
     "ATENÇÃO!!! Esta empresa não está cadastrada.", "ATENÇÃO!!! Você deve selecionar uma empresa."},
    {Filtro::Fornecedor,
     {"Fornecedor", 5, "Fornecedores", "codigo", "fantasia", "PesquisaFornecedor", &AppState::CodFornecedor},
     "&Todos os Fornecedores", "&Selecionar Fornecedor", "Fornecedor....:",
     "ATENÇÃO!!! Este fornecedor não está cadastrado.", "ATENÇÃO!!! Você deve selecionar um fornecedor."},
    {Filtro::Conta, {"Grupo", 4, "PlanoConta", "Codigo", "Descricao", "PesquisaPlanoConta", &AppState::CodPlanoConta},
     "Todos as Contas", "Selecionar Conta", "Conta.........:",
     "Atenção!!! Esta conta orçamentária não está cadastrada.",
     "ATENÇÃO!!! Você deve selecionar uma conta orçamentária."},
};

// Starts from the record that filtroDoCadastro derives from the register entry and then lays the
// row's own captions and messages over it. The overrides have to come second, or the derived
// record would replace them.
FiltroRelatorio filtroDe(Filtro f)
{
    for (const LinhaFiltro &l : kFiltros) {
        if (l.filtro != f)
            continue;
        FiltroRelatorio r = filtroDoCadastro(l.cadastro);
        r.optTudo = QString::fromUtf8(l.optTudo);
        r.optSel = QString::fromUtf8(l.optSel);
        r.rotulo = QString::fromUtf8(l.rotulo);
        r.naoCadastrado = QString::fromUtf8(l.naoCadastrado);
        r.falta = QString::fromUtf8(l.falta);
        if (f == Filtro::Conta) {
            // The account's options sit in a frame, and its code stays in the variable.
            r.estilo = FiltroRelatorio::Estilo::Habilita;
            r.nomeOptTudo = QStringLiteral("OptTodos");
            r.nomeOptSel = QStringLiteral("OptSelecionar");
            r.esvaziaVariavelDepois = false;
        }
        return r;
    }
    // Reached for a filter without a row. The constructor calls this function for Empresa,
    // Fornecedor and Conta alone, and each of them has one.
    return FiltroRelatorio();
}

} // namespace

// One class serves all ten forms. The row in r_ decides which controls the constructor creates,
// and the overrides answer the base form from that same row, so a difference between two forms
// belongs in the table rather than in a subclass.
class RelatorioContasPagar : public FormularioRelatorio {
    Q_OBJECT
public:
    RelatorioContasPagar(AppContext &ctx, QWidget *parent, const RelatorioCP &r);

    // RelCPFmP: how many suppliers, in one line "Os" [n] "fornecedores que mais pagamos.".
    QLabel *Lbl = nullptr, *LblQuant = nullptr;
    // Created only by criaQuantidade, so it stays null on the other nine forms; the overrides test
    // it before they use it.
    QLineEdit *TxtQuantidade = nullptr;

    void LimpaCampos() override;

protected:
    QString mensagemFaltaInicial() const override { return QString::fromUtf8(r_.faltaInicial); }
    QString mensagemFaltaFinal() const override { return QString::fromUtf8(r_.faltaFinal); }
    QString mensagemSemRegistros() const override { return QString::fromUtf8(r_.semRegistros); }
    DbResult<bool> preChecagem(const Periodo &p) override;
    bool antesDaEntrega(const Periodo &p) override;
    report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const override;
    QWidget *primeiroControle() const override;

private:
    void criaQuantidade(int top);

    // A reference and not a copy: it points into the static list of relatoriosCP, which outlives
    // the forms. A row built on the stack would leave it dangling.
    const RelatorioCP &r_;
    QString contabil_; // the chosen account's accounting number, read by each run
};

RelatorioContasPagar::RelatorioContasPagar(AppContext &ctx, QWidget *parent, const RelatorioCP &r)
    : FormularioRelatorio(ctx, parent, QString::fromLatin1(r.formulario), QString::fromUtf8(r.legenda)), r_(r)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    // A failed read is reported and the form is still built, as a constructor has no result to
    // return.
    if (r.inicializa) {
        // The application core read again, on this program's one connection.
        if (DbStatus st = InicializaSistema(ctx); !st.ok())
            mostraErro(ctx, st);
    }
    const int largura = 6000;
    criaTitulo(QString::fromUtf8(r.cabecalho), largura);
    // The blocks are stacked downwards, and `top` is where the next one starts. A company form
    // puts its filter at 720, the period at 1740 and the buttons at 2760, and is 3840 high; a form
    // by date alone has the period at 720, the buttons at 1740 and a height of 2820.
    int top = 720;
    if (r.filtro == Filtro::Empresa || r.filtro == Filtro::Fornecedor || r.filtro == Filtro::Conta) {
        criaFiltro(filtroDe(r.filtro), top);
        top += 1020;
    } else if (r.filtro == Filtro::Quantidade) {
        criaQuantidade(top);
        top += 540;
    }
    criaPeriodo(top, QString::fromUtf8(r.rotuloInicial), QString::fromUtf8(r.rotuloFinal));
    const bool porData = r.filtro == Filtro::Nenhum;
    const bool limpar = r.filtro != Filtro::Nenhum && r.filtro != Filtro::Quantidade;
    criaBotoes(top + 1020, true, limpar, porData ? QStringLiteral("&Fechar") : QStringLiteral("Fechar"),
               limpar ? 600 : 1200);
    setSizeTwips(largura, top + 2100);
    ordemTab({TxtQuantidade});

    setVerificacao(r.verificacaoLocal ? Verificacao::Local : Verificacao::ValidaData);
    setCalendario(r.calendarioEsvaziaAntes ? Calendario::EsvaziaAntes : Calendario::NuncaEsvazia);
    setTeclasComShift(r.teclasComShift);
    // Derived from the filter, not from a column of the row: it is on for the two budget account
    // forms.
    setCtrlEnterMes(r.filtro == Filtro::Conta);
    ponteiroPadrao(ctx);
}

void RelatorioContasPagar::criaQuantidade(int top)
{
    Lbl = criaRotulo(QStringLiteral("Lbl"), QStringLiteral("Os"), 360, top + 30, 420);
    TxtQuantidade = new QLineEdit(this);
    TxtQuantidade->setObjectName(QStringLiteral("TxtQuantidade"));
    TxtQuantidade->setFont(QFont(QStringLiteral("Courier New"), 9));
    limitaDigitacao(TxtQuantidade, 5);
    TxtQuantidade->setAlignment(Qt::AlignRight);
    place(TxtQuantidade, 840, top, 735, 315);
    corFoco(TxtQuantidade);
    LblQuant = criaRotulo(QStringLiteral("LblQuant"), QStringLiteral("fornecedores que mais pagamos."), 1680,
                          top + 30, 3960);
    // Digits and Backspace only; anything else that comes in and is not a number empties the box.
    aoTeclar(TxtQuantidade, [](QKeyEvent *ev) {
        // True refuses the key. "a" is printable and no digit, so it is refused; "7" passes, and
        // so do Backspace, which is not printable, and the arrow keys, which carry no text.
        const QString t = ev->text();
        return !t.isEmpty() && t[0].isPrint() && !t[0].isDigit();
    });
    // Pasted text does not go through the key test, so the whole content is checked on each
    // change. The empty test comes first so that the clear made here does not set off another one.
    aoMudar(TxtQuantidade, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            TxtQuantidade->clear();
    });
    aoEnter(TxtQuantidade, [this] { TxtDataInicial->setFocus(); });
    aoSair(TxtQuantidade, [this] {
        if (!TxtQuantidade->text().isEmpty() && !ehNumero(TxtQuantidade->text()))
            TxtQuantidade->clear();
    });
}

// On RelCPFmP the quantity stands above the dates and comes first; the other forms leave the
// choice to the base.
QWidget *RelatorioContasPagar::primeiroControle() const
{
    if (TxtQuantidade)
        return TxtQuantidade;
    return FormularioRelatorio::primeiroControle();
}

// The base form cannot know of the quantity box, which is declared in this class, so it is emptied
// here before the base clears the rest.
void RelatorioContasPagar::LimpaCampos()
{
    if (TxtQuantidade)
        TxtQuantidade->clear();
    FormularioRelatorio::LimpaCampos();
}

DbResult<bool> RelatorioContasPagar::preChecagem(const Periodo &p)
{
    // The account forms ask for no check, so they go on without a query.
    if (!r_.preChecagem)
        return {true, DbStatus()};
    // Only a chosen company or supplier narrows the check; otherwise the empty code makes
    // existemTitulos look at the whole period. An account code must not get there, because it
    // would be compared with the Empresa column.
    const bool umRegistro = (r_.filtro == Filtro::Empresa || r_.filtro == Filtro::Fornecedor) && filtroEscolhido();
    return existemTitulos(ctx().database(), r_, p.inicial, p.final, umRegistro ? codigoFiltro() : QString());
}

bool RelatorioContasPagar::antesDaEntrega(const Periodo &p)
{
    Q_UNUSED(p);
    // Cleared before anything else, so that a run without an account cannot pick up the number
    // left by the run before it.
    contabil_.clear();
    if (r_.filtro != Filtro::Conta || !filtroEscolhido())
        return true;
    // Read here because pedido() is const and has no way to report a failed query. An empty number
    // is passed on as it is; only a failure stops the run.
    const DbResult<QString> n = contabilDaConta(ctx().database(), codigoFiltro());
    if (!n.ok()) {
        // The normal pointer comes back before the message, so the user does not answer it under
        // the busy one.
        ponteiroPadrao(ctx());
        mostraErro(ctx(), n.status);
        return false;
    }
    contabil_ = n.value;
    return true;
}

report::PedidoRelatorio RelatorioContasPagar::pedido(const Periodo &p, report::Saida saida) const
{
    Escolha e;
    // The code is filled in whether or not a record was chosen; pedidoCP looks at it only when
    // `selecionado` is true.
    e.selecionado = filtroEscolhido();
    e.codigo = codigoFiltro();
    e.contabil = contabil_;
    if (TxtQuantidade)
        e.quantidade = TxtQuantidade->text();
    return pedidoCP(r_, saida, p.inicial, p.final, p.textoInicial, p.textoFinal, e);
}

// The class name doubles as the key of its row, and the result of relatorioCP is dereferenced
// without a test. A form added below therefore needs a row whose `formulario` is spelled exactly
// the same, case included. The generated classes carry no Q_OBJECT, so their meta-object is the
// one of RelatorioContasPagar.
#define KELMO_REL_CP(Nome)                                                                        \
    class Nome : public RelatorioContasPagar {                                                    \
    public:                                                                                       \
        Nome(AppContext &ctx, QWidget *parent)                                                    \
            : RelatorioContasPagar(ctx, parent, *relatorioCP(QStringLiteral(#Nome))) {}           \
    };                                                                                            \
    KELMO_FORM(Nome)

KELMO_REL_CP(RelCPEA);
KELMO_REL_CP(RelCPEB);
KELMO_REL_CP(RelCPFA);
KELMO_REL_CP(RelCPFB);
KELMO_REL_CP(RelCPPA);
KELMO_REL_CP(RelCPPB);
KELMO_REL_CP(RelCPVA);
KELMO_REL_CP(RelCPPCA);
KELMO_REL_CP(RelCPPCB);
KELMO_REL_CP(RelCPFmP);

} // namespace kelmo

#include "RelCP.moc"
