/*
 * Edits a timetable: a code, a name and one or more bands of hours, each with a start, an end and
 * seven day boxes. Entering the code box clears the form and proposes a code; leaving it reads the
 * timetable with that code, and mostraDados shows it. Bands live in linhas_, numbered from 1, with
 * at least one row kept once the form is built. Four are visible at a time, and the scroll bar's
 * value decides which. salva gathers the rows with daTela, has checaCampos look them over and only
 * then stores them.
 */
#include "registers/horarios/FrmHorario.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "core/BusyCursor.h"
#include "core/TableGateway.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterFormA.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <array>
#include <utility>

namespace kelmo {

using namespace horarios;

namespace {
constexpr int kTopo = 1560;        // top of the first visible row, twips
// Comes to 375, so the four visible rows start at 1560, 1935, 2310 and 2685.
constexpr int kPasso = 360 + 15;   // row height plus the gap
constexpr int kVisiveis = 4;
constexpr int kFora = -5000;       // rows scrolled away are moved off the form
// Measured inside the row's frame, which stands at 240. The first box is thus at 2070 on the form
// and, being 195 wide, has its centre at 2167.5, the same as the DOM heading (1920, 495 wide).
// Both go on in steps of 540.
constexpr int kDiaLeft[7] = {1830, 2370, 2910, 3450, 3990, 4530, 5070};
const QString kNomesDias[7] = {QStringLiteral("chkDOM"), QStringLiteral("ChkSEG"), QStringLiteral("ChkTER"),
                               QStringLiteral("ChkQUA"), QStringLiteral("ChkQUI"), QStringLiteral("ChkSEX"),
                               QStringLiteral("ChkSAB")};
} // namespace

// Holds pointers to controls that belong to their Qt parents; deleting a Linha does not delete
// them. The remove button is a child of the form and not of grp, so it has to be hidden, moved and
// deleted on its own.
struct FrmHorario::Linha {
    QFrame *grp = nullptr;
    MaskedEdit *e = nullptr, *s = nullptr;
    QLabel *as = nullptr;
    std::array<QCheckBox *, 7> dias{};
    QFrame *sel = nullptr;
    QToolButton *rem = nullptr;
};

FrmHorario::FrmHorario(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmHorario"), QStringLiteral("Cadastro de Horários"))
{
    setSizeTwips(7155, 4575);
    setDica(this, QStringLiteral("Tela para cadastramento de horários."));

    QLabel *lblCodigo = rotulo(QStringLiteral("LblCodigo"), QStringLiteral("&Código.....:"), 240, 285, 1275);
    TxtCodigo = caixa(QStringLiteral("TxtCodigo"), 6, 1560, 240, 735, 330);
    lblCodigo->setBuddy(TxtCodigo);
    CmdCodigo = botaoPesquisa(QStringLiteral("CmdCodigo"), 2340, 240, 375, 330);
    QLabel *lblDescricao = rotulo(QStringLiteral("LblDescricao"), QStringLiteral("&Nome.......:"), 240, 765, 1275);
    TxtDescricao = caixa(QStringLiteral("TxtDescricao"), 50, 1560, 720, 5355, 330);
    lblDescricao->setBuddy(TxtDescricao);
    setDica(TxtCodigo, QStringLiteral("Digite aqui o código do horário."));
    setDica(TxtDescricao, QStringLiteral("Digite aqui a descrição do horário."));
    setDica(CmdCodigo, QStringLiteral("Abre uma janela de consulta de horários cadastrados."));

    const QString cabecalhos[8] = {QStringLiteral("Horário"), QStringLiteral("DOM"), QStringLiteral("SEG"),
                                   QStringLiteral("TER"), QStringLiteral("QUA"), QStringLiteral("QUI"),
                                   QStringLiteral("SEX"), QStringLiteral("SAB")};
    for (int h = 0; h < 8; ++h)
        rotulo(QStringLiteral("LblHead"), cabecalhos[h], h == 0 ? 240 : 1920 + (h - 1) * 540, 1320,
               h == 0 ? 1635 : 495);

    CmdAdicionar = new QToolButton(this);
    CmdAdicionar->setObjectName(QStringLiteral("CmdAdicionar"));
    CmdAdicionar->setText(QStringLiteral("<<"));
    CmdAdicionar->setFocusPolicy(Qt::StrongFocus);
    aoEnter(CmdAdicionar, [this] { CmdAdicionar->click(); });
    // AdicionaFaixa returns the number of the new row, which is also scrolled into view, so its
    // start box can take the focus at once.
    connect(CmdAdicionar, &QToolButton::clicked, this, [this] { TxtHoraE(AdicionaFaixa())->setFocus(); });

    scrFaixas = new QScrollBar(Qt::Vertical, this);
    scrFaixas->setObjectName(QStringLiteral("scrFaixas"));
    scrFaixas->setFocusPolicy(Qt::NoFocus);
    place(scrFaixas, 6660, kTopo, 270, 1455);
    connect(scrFaixas, &QScrollBar::valueChanged, this, [this] { posiciona(); });

    criaBotoes(120, 3600, 1500);
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar})
        b->resize(tw(915), b->height());
    setMensagemGeometry(120, 3240, 6915, 255);

    // Code box: digits only, a text that is not a number is emptied.
    codigoNumerico(TxtCodigo);
    // True marks a printable character that is not a digit. Keys without text and control
    // characters give false, so Backspace (8) still works while a letter does not.
    aoTeclar(TxtCodigo, [](QKeyEvent *ev) {
        const QString t = ev->text();
        return !t.isEmpty() && t[0].unicode() >= 32 && !t[0].isDigit();
    });
    // The callback's result tells whether the proposal could be read, not whether a code came of
    // it.
    enterLeDeNovo(TxtCodigo, [this] {
        bool lida = false;
        propoe(TxtCodigo, proposta(&lida));
        return lida;
    });
    aoEnter(TxtCodigo, [this] { TxtDescricao->setFocus(); });
    aoEntrar(TxtCodigo, [this] { entraCodigo(); });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    semBrancoInicial(TxtDescricao);
    nomeProprioAoDigitar(TxtDescricao);
    aoEnter(TxtDescricao, [this] { enterNome(); });
    connect(CmdCodigo, &QToolButton::clicked, this, [this] {
        pesquisa();
        TxtDescricao->setFocus();
    });

    // LimpaFaixas writes to row 1, so that row must exist before it is called.
    criaLinha();
    LimpaFaixas();

    if (!abreTabelas(ctx, {QStringLiteral("Horario"), QStringLiteral("HorarioItens")})) {
        // The form is still being built, so the rejection is put off through adia. Returning here
        // also skips the proposal, which needs the tables.
        adia(this, &QDialog::reject);
        setModo(Modo::Vazio);
        return;
    }
    entraCodigo();
}

FrmHorario::~FrmHorario()
{
    // The rows' controls go later, with the form's children: their handlers find no row.
    qDeleteAll(std::exchange(linhas_, {}));
}

// Rows count from 1 in these accessors, days from 0 (DOM) to 6 (SAB).
MaskedEdit *FrmHorario::TxtHoraE(int i) const { return linha(i).e; }
MaskedEdit *FrmHorario::TxtHoraS(int i) const { return linha(i).s; }
QCheckBox *FrmHorario::chkDia(int i, int dia) const { return linha(i).dias[dia]; }
QToolButton *FrmHorario::CmdRemover(int i) const { return linha(i).rem; }
QFrame *FrmHorario::GrpFaixa(int i) const { return linha(i).grp; }
QFrame *FrmHorario::ShpChkSel(int i) const { return linha(i).sel; }

// A row not in the list gives 0, since indexOf returns -1, and exibeFaixa ignores numbers below 1.
// The cast is there only because the list holds non-const pointers.
int FrmHorario::indiceDe(const Linha *l) const
{
    return int(linhas_.indexOf(const_cast<Linha *>(l))) + 1;
}

// ------------------------------------------------------------------ band rows

FrmHorario::Linha *FrmHorario::linhaDe(const QFrame *grp) const
{
    // The frame may be null: the handlers keep it in a QPointer, which empties itself once the
    // frame is deleted. Such a call finds no row.
    for (Linha *l : linhas_)
        if (grp && l->grp == grp)
            return l;
    return nullptr;
}

// Appends a row with blank hours and all days ticked. It does not place the row on the form; that
// is left to posiciona, which AdicionaFaixa reaches through ajustaBarra.
void FrmHorario::criaLinha()
{
    auto *l = new Linha;
    l->grp = new QFrame(this);
    l->grp->setObjectName(QStringLiteral("GrpFaixa"));
    // The row's handlers find their row through its frame: a row taken off the form
    // is found no more, while its controls wait for the event loop to delete them.
    const auto naLinha = [this, grp = QPointer<QFrame>(l->grp)](auto fn) {
        return [this, grp, fn] {
            if (Linha *r = linhaDe(grp))
                fn(*r);
        };
    };
    auto hora = [this, l, naLinha](const QString &nome, int left) {
        auto *b = new MaskedEdit(QString::fromLatin1(MaskedEdit::Hora), l->grp);
        b->setObjectName(nome);
        b->setFont(fonteFixa());
        place(b, left, 15, 615, 330);
        corFoco(b);
        aoSair(b, naLinha([this, b](Linha &) { saiHora(b); }));
        return b;
    };
    l->e = hora(QStringLiteral("TxtHoraE"), 15);
    l->as = new QLabel(QStringLiteral("às"), l->grp);
    l->as->setObjectName(QStringLiteral("LblAs"));
    place(l->as, 660, 60, 330, 255);
    l->s = hora(QStringLiteral("TxtHoraS"), 1020);
    l->sel = new QFrame(l->grp);
    l->sel->setObjectName(QStringLiteral("ShpChkSel"));
    l->sel->setFrameShape(QFrame::Box);
    // The marker lies over the area of the day box, so clicks have to pass through it.
    l->sel->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->sel->hide();
    for (int d = 0; d < 7; ++d) {
        auto *c = new QCheckBox(l->grp);
        c->setObjectName(kNomesDias[d]);
        c->setChecked(true);
        place(c, kDiaLeft[d], 75, 195, 195);
        // The marker starts 30 twips left of and above the box and is 270 wide against 195, so it
        // surrounds it. raise then puts the box in front of it.
        aoEntrar(c, naLinha([this, d](Linha &r) {
            place(r.sel, kDiaLeft[d] - 30, 45, 270, 270);
            r.sel->show();
            r.dias[d]->raise();
            exibeFaixa(indiceDe(&r));
        }));
        aoSair(c, naLinha([](Linha &r) { r.sel->hide(); }));
        // Enter walks through the days, and from SAB to the start of the next row or, in the last
        // row, to the add button. The row number is worked out at that moment because removals
        // change the count.
        aoEnter(c, naLinha([this, d](Linha &r) {
            if (d < 6) {
                r.dias[d + 1]->setFocus();
                return;
            }
            const int i = indiceDe(&r);
            if (i < faixas())
                TxtHoraE(i + 1)->setFocus();
            else
                CmdAdicionar->setFocus();
        }));
        l->dias[d] = c;
    }
    l->rem = new QToolButton(this);
    l->rem->setObjectName(QStringLiteral("CmdRemover"));
    l->rem->setText(QStringLiteral(">>"));
    l->rem->setFocusPolicy(Qt::StrongFocus);
    aoEnter(l->rem, naLinha([](Linha &r) { r.rem->click(); }));
    // Once RemoveFaixa returns, r may point to a deleted Linha (when it was the last row), so
    // nothing after the call may use it.
    connect(l->rem, &QToolButton::clicked, this, naLinha([this](Linha &r) {
        RemoveFaixa(indiceDe(&r));
        CmdAdicionar->setFocus();
    }));
    aoEntrar(l->rem, naLinha([this](Linha &r) { exibeFaixa(indiceDe(&r)); }));

    aoEntrar(l->e, naLinha([this](Linha &r) { exibeFaixa(indiceDe(&r)); }));
    aoEnter(l->e, naLinha([](Linha &r) { r.s->setFocus(); }));
    // The test asks the mask box itself whether it is empty. The QPointer covers the time after
    // the row is deleted, when the answer is false.
    exigePreenchido(l->s, l->e, [e = QPointer<MaskedEdit>(l->e)] { return e && e->estaVazio(); });
    aoEntrar(l->s, naLinha([this](Linha &r) { exibeFaixa(indiceDe(&r)); }));
    aoEnter(l->s, naLinha([](Linha &r) { r.dias[0]->setFocus(); }));

    linhas_.append(l);
    l->grp->show();
    l->rem->show();
    ordemTab();
}

// The row leaves linhas_ before its controls are hidden, so a focus leaving one of them finds no
// row and saiHora does not run for it. deleteLater matters too: the button being clicked may
// belong to this very row.
void FrmHorario::descarrega(int i)
{
    Linha *l = linhas_.takeAt(i - 1);
    // Hidden first, so that a focus inside the row moves on before the controls go.
    l->grp->hide();
    l->rem->hide();
    l->grp->deleteLater();
    l->rem->deleteLater();
    delete l;
}

// The whole chain is rebuilt whenever rows come or go, because new controls would otherwise follow
// the register buttons in the Tab order.
void FrmHorario::ordemTab()
{
    QList<QWidget *> ordem{TxtCodigo, CmdCodigo, TxtDescricao};
    for (Linha *l : std::as_const(linhas_)) {
        ordem << l->e << l->s;
        for (QCheckBox *c : l->dias)
            ordem << c;
        ordem << l->rem;
    }
    ordem << CmdAdicionar << CmdGravar << CmdAlterar << CmdExcluir << CmdLimpar << CmdFechar;
    for (int k = 1; k < ordem.size(); ++k)
        setTabOrder(ordem[k - 1], ordem[k]);
}

// Rows v+1 .. v+4 of the bar's value v are shown, the others are moved off the form.
void FrmHorario::posiciona()
{
    const int v = scrFaixas->value();
    for (int i = 1; i <= faixas(); ++i) {
        // With the bar at 2 and six rows, rows 3 to 6 are visible; row 3 gets 1560 and row 6 gets
        // 1560 + 3 * 375 = 2685.
        const bool visivel = i >= v + 1 && i < v + 1 + kVisiveis;
        const int top = visivel ? kTopo + (i - v - 1) * kPasso : kFora;
        place(linha(i).grp, 240, top, 5415, 360);
        place(linha(i).rem, 5700, top, 435, 315);
    }
}

// Six rows give a maximum of 2, four or fewer give 0 and hide the bar. With paraOFim the last row
// comes into view; without it the bar stays where it was, as far as the new maximum allows.
void FrmHorario::ajustaBarra(bool paraOFim)
{
    const int max = faixas() > kVisiveis ? faixas() - kVisiveis : 0;
    scrFaixas->setMaximum(max);
    if (paraOFim || max == 0)
        scrFaixas->setValue(max);
    scrFaixas->setVisible(max > 0);
    // Needed besides the valueChanged handler, which does not run when the value stays the same
    // although rows were added or removed.
    posiciona();
}

// Scrolls no further than needed. With the bar at 2 (rows 3 to 6), row 1 sets it to 0 and row 7
// sets it to 3, while rows 3 to 6 leave it alone.
void FrmHorario::exibeFaixa(int i)
{
    if (i < 1 || scrFaixas->maximum() == 0)
        return;
    const int v = scrFaixas->value();
    if (i < v + 1)
        scrFaixas->setValue(i - 1);
    else if (i > v + kVisiveis)
        scrFaixas->setValue(i - kVisiveis);
}

int FrmHorario::AdicionaFaixa()
{
    criaLinha();
    ajustaBarra(true);
    const int n = faixas();
    // The add button stands beside the last row: with six rows and the bar at 2 that is (6 - 2 -
    // 1) * 375 below 1560, or 2685.
    place(CmdAdicionar, 6180, kTopo + (n - scrFaixas->value() - 1) * kPasso, 435, 315);
    return n;
}

// Returns false, after a message, when only one band is left; daTela and LimpaFaixas count on
// there being a row 1.
bool FrmHorario::RemoveFaixa(int i)
{
    if (faixas() == 1) {
        msg(ctx(), 48,
            QStringLiteral("Não é permitido remover todas as faixas de horários. Deve haver ao menos uma faixa de "
                           "horário."));
        return false;
    }
    // The controls keep their row: the values of the rows below move up.
    for (int k = i; k < faixas(); ++k) {
        Linha &a = linha(k), &b = linha(k + 1);
        a.e->setTexto(b.e->texto());
        a.s->setTexto(b.s->texto());
        for (int d = 0; d < 7; ++d)
            a.dias[d]->setChecked(b.dias[d]->isChecked());
    }
    // After the values moved up, the last row holds a duplicate, so it is the one that goes,
    // whichever band was removed.
    descarrega(faixas());
    ordemTab();
    ajustaBarra(false);
    const int ultimaVisivel = std::min(faixas(), scrFaixas->value() + kVisiveis);
    place(CmdAdicionar, 6180, kTopo + (ultimaVisivel - scrFaixas->value() - 1) * kPasso, 435, 315);
    return true;
}

// Row 1 is blanked and not removed, which keeps the rule of at least one band.
void FrmHorario::LimpaFaixas()
{
    while (faixas() > 1)
        descarrega(faixas());
    mostraFaixa(1, Faixa{});
    ordemTab();
    ajustaBarra(false);
    place(CmdAdicionar, 6180, kTopo, 435, 315);
}

void FrmHorario::mostraFaixa(int i, const Faixa &f)
{
    Linha &l = linha(i);
    l.e->setTexto(f.inicio);
    l.s->setTexto(f.fim);
    for (int d = 0; d < 7; ++d)
        l.dias[d]->setChecked(f.dias[d]);
}

// Expects LimpaFaixas to have run: the first band reuses row 1 and the others add rows. An empty
// list leaves the single blank row. The parameter hides the method faixas() in here.
void FrmHorario::mostraFaixas(const QList<Faixa> &faixas)
{
    for (int k = 0; k < faixas.size(); ++k)
        mostraFaixa(k == 0 ? 1 : AdicionaFaixa(), faixas[k]);
}

// ------------------------------------------------------------------ record

QString FrmHorario::proposta(bool *lida)
{
    // A failed read is said, and nothing is proposed.
    auto r = gerador().proposta(ctx().database());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    // The pointer is optional; entraCodigo and saiCodigo do without it, while the Enter handler
    // needs to know that the read failed.
    if (lida)
        *lida = r.ok();
    return r.value;
}

void FrmHorario::limpaCampos()
{
    escreve(TxtCodigo, QString());
    escreve(TxtDescricao, QString());
    LimpaFaixas();
    setModo(Modo::Novo);
}

void FrmHorario::limpaCamposFoco()
{
    RegisterForm::limpaCamposFoco();
    // Already the window's focused box (also behind a message box still closing): no
    // entry is coming, so the box is entered here.
    if (focusWidget() == TxtCodigo)
        entraCodigo();
    else
        TxtCodigo->setFocus();
}

void FrmHorario::limpa()
{
    BusyCursor espera(ctx());
    limpaCamposFoco();
}

// Entering the code box discards what the form showed and proposes the next code;
// a box waiting for its code, or showing one proposed late, keeps the screen
// (entraSemRecomecar).
void FrmHorario::entraCodigo()
{
    if (entraSemRecomecar(TxtCodigo, [this] { return proposta(); }))
        return;
    // Clearing comes first, since it empties the code box as well and would wipe a code proposed
    // before it. The proposal is then selected so that typing replaces it.
    limpaCampos();
    propoe(TxtCodigo, proposta());
    TxtCodigo->selectAll();
}

// Settles what the code in the box stands for. An empty box gets a proposal, a stored code brings
// its timetable, and a code not found is kept or replaced by comparison with the next one.
void FrmHorario::saiCodigo()
{
    // The code proposed, untouched, is worked out again (another workstation may
    // have stored a timetable under it since), never sought.
    if (renovaProposta(TxtCodigo, [this] { return proposta(); }))
        return;
    const QString texto = TxtCodigo->text();
    if (texto.isEmpty()) {
        propoe(TxtCodigo, proposta());
        return;
    }
    const QString codigo = gerador().formata(texto);
    escreve(TxtCodigo, codigo);
    auto h = horarios::carrega(ctx(), codigo);
    if (!h.ok()) {
        mostraErro(ctx(), h.status);
        return;
    }
    if (h.value) {
        mostraDados(*h.value);
        return;
    }
    // A free code below the next one may be reused; one above it is not.
    const QString prox = proposta();
    // Compared as numbers, because as text "9" would come after "12". With 12 as the next code, 9
    // stays and 15 becomes 12. Without a proposal the typed code stays.
    if (!prox.isEmpty() && texto.toLongLong() > prox.toLongLong())
        propoe(TxtCodigo, prox);
}

// The old rows go first because mostraFaixas only adds to row 1. Both saiCodigo and pesquisa show
// a timetable this way.
void FrmHorario::mostraDados(const Horario &h)
{
    escreve(TxtCodigo, h.codigo);
    escreve(TxtDescricao, h.nome);
    LimpaFaixas();
    mostraFaixas(h.faixas);
    TxtDescricao->setFocus();
    setModo(Modo::Existente);
}

void FrmHorario::enterNome()
{
    if (TxtDescricao->text().isEmpty())
        pesquisa();
    else
        TxtHoraE(1)->setFocus();
}

// The lookup hands a code back in CodHorario; the form clears it again after use.
void FrmHorario::pesquisa()
{
    // An earlier code must not pass for a choice when the lookup is closed without one.
    ctx().st.CodHorario.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaHorario"));
    const QString codigo = ctx().st.CodHorario;
    if (!codigo.isEmpty()) {
        auto h = horarios::carrega(ctx(), codigo);
        if (!h.ok())
            mostraErro(ctx(), h.status);
        else if (h.value)
            mostraDados(*h.value);
    }
    ctx().st.CodHorario.clear();
}

// An empty hour may be left, and salva has the whole timetable checked later. A refused hour is
// emptied and the focus brought back to its box; an accepted one is written back as ValidaHora
// left it.
void FrmHorario::saiHora(MaskedEdit *box)
{
    if (box->estaVazio())
        return;
    QString t = box->texto();
    if (ValidaHora(ctx(), t)) {
        box->setTexto(t);
        return;
    }
    box->setTexto(QString());
    box->setFocus();
}

// Bands are collected in row order, so band k of the list comes from row k + 1. salva relies on
// this to find the control of a faulty band.
Horario FrmHorario::daTela() const
{
    Horario h;
    h.codigo = TxtCodigo->text();
    h.nome = TxtDescricao->text();
    for (const Linha *l : linhas_) {
        Faixa f;
        f.inicio = l->e->texto();
        f.fim = l->s->texto();
        for (int d = 0; d < 7; ++d)
            f.dias[d] = l->dias[d]->isChecked();
        h.faixas.append(f);
    }
    return h;
}

void FrmHorario::salva(bool novo)
{
    QToolButton *botao = novo ? CmdGravar : CmdAlterar;
    if (!botao->isEnabled())
        return;
    if (!permite(novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar)) {
        limpaCamposFoco();
        return;
    }
    Horario h = daTela();
    const Falta falta = checaCampos(h);
    if (!falta.ok()) {
        using C = Falta::Campo;
        // The casts give the branches one common pointer type, and falta.linha counts from 0 while
        // the accessors count from 1.
        QWidget *foco = falta.campo == C::Codigo ? static_cast<QWidget *>(TxtCodigo)
            : falta.campo == C::Nome            ? static_cast<QWidget *>(TxtDescricao)
            : falta.campo == C::Inicio          ? static_cast<QWidget *>(TxtHoraE(falta.linha + 1))
            : falta.campo == C::Fim             ? static_cast<QWidget *>(TxtHoraS(falta.linha + 1))
                                                : static_cast<QWidget *>(chkDia(falta.linha + 1, 0));
        // Scrolled into view before the message, as a control on a row moved off the form could
        // not be seen when it gets the focus.
        exibeFaixa(falta.linha + 1);
        aviso(falta.texto, foco);
        return;
    }
    BusyCursor espera(ctx());
    const Resultado r = horarios::grava(ctx(), h, novo, 5, this);
    // Shows the code that h holds after the save, whether or not it was done.
    escreve(TxtCodigo, h.codigo);
    if (r.feito())
        limpaCamposFoco();
    else
        TxtDescricao->setFocus();
}

void FrmHorario::grava() { salva(true); }
void FrmHorario::altera() { salva(false); }

void FrmHorario::exclui()
{
    if (!CmdExcluir->isEnabled())
        return;
    if (permite(ctx().st.PermiteExcluir) && confirmaExclusao()) {
        const QString codigo = TxtCodigo->text();
        if (codigo.isEmpty()) {
            recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações ou "
                                  "exclusão no mesmo registro."));
        } else {
            const Resultado r = horarios::exclui(ctx(), codigo, this, TxtDescricao->text());
            if (!r.feito()) {
                mostraErro(ctx(), r.status);
                // Not known whether it was removed, or found not done: the timetable
                // stays on screen, and Exclui pressed again does it.
                if (ficaComoTentada(r.status))
                    return;
            }
        }
    }
    // Also reached without permission, with the question declined, with an empty code, or after a
    // failure that ficaComoTentada does not hold on screen; the form starts afresh in each case.
    limpaCamposFoco();
}

KELMO_FORM(FrmHorario);

} // namespace kelmo
