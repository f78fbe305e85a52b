// Every window the program opens shows its captions whole at the program's font:
// each registered form is opened offscreen on a small database, its title is
// measured against the window manager's title bar, and every label,
// button, check box, radio button and group title (hidden ones too: they show in
// another state of the window) is measured against the room it has (its width,
// less what a visible control stacked over it covers), every list column against
// its title, every column of codes against a code of full length; no label shows a
// raw "&"; no control made wider overlaps one it stood clear of before the window
// came up. Each window fits the smallest screen (1024 x 768), shows nothing past
// its edges and no control over another. Then the texts written at work: a holder's
// name in its description, a long sentence in the status strip, a long path in a
// path box; a column title changed later. The on-screen twins of the listings, each
// with one row: every column title over the text of its column; a balance of ten
// billion whole on screen and on paper. The payables screen in its payment mode and
// the About box at rest.
#include "support/CadaJanela.h"
#include "support/FormDriver.h"
#include "support/TextoPdf.h"
#include "support/ValorVisivel.h"
#include "gym/tst_mensalsuporte.h"
#include "finance/extratos/ExtratoFixture.h"
#include "finance/payables/LancPagarTela.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/extratos/RelExtratoVideo.h"
#include "finance/fichaforn/FrmFichaFornecedorV.h"
#include "finance/payables/FrmParcelasCP.h"
#include "finance/relcheques/RelChequeV.h"
#include "sistema/FrmSobre.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/TextoInteiro.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QHash>
#include <QRadioButton>
#include <QSet>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeView>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;

namespace {

// The room a control's caption is drawn in, less the part a visible control
// stacked over it covers in its row.
int espaco(const QWidget *w, const QRect &area)
{
    const QWidget *p = w->parentWidget();
    const QObjectList &filhos = p->children();
    const qsizetype eu = filhos.indexOf(const_cast<QWidget *>(w));
    const QRect g = w->geometry();
    int direita = g.left() + area.right() + 1;
    for (qsizetype i = eu + 1; i < filhos.size(); ++i) {
        auto *s = qobject_cast<QWidget *>(filhos[i]);
        if (!s || s->isWindow() || !s->isVisible() || s->objectName() == u"Mensagem")
            continue;
        const QRect r = s->geometry();
        if (r.left() > g.left() && r.left() < direita && r.top() < g.bottom() && r.bottom() > g.top())
            direita = r.left();
    }
    return direita - g.left() - area.left();
}

QString nome(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What the window shows cut, or would show in another state: "control: text".
QStringList cortados(QWidget *janela)
{
    QStringList out;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        // Hidden controls are measured too: they show in another state of the window.
        if (w->window() != janela || w->objectName().startsWith(u"qt_") || textoRola(w))
            continue;
        const QWidget *p = w->parentWidget();
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            continue;
        const QFontMetrics fm(w->font());
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            if (!l->buddy() && !mnemonico(l->text()).isNull() && l->textFormat() != Qt::RichText)
                out << QStringLiteral("%1 shows a raw \"&\": %2").arg(nome(l), l->text());
            const QRect area = areaDoTexto(l);
            const QString texto = l->buddy() ? textoVisivel(l->text()) : l->text();
            if (l->wordWrap() ? !rotuloInteiro(l) : fm.horizontalAdvance(texto) > area.width()) {
                out << QStringLiteral("%1 cut: %2").arg(nome(l), l->text());
                continue;
            }
            if (l->wordWrap() || l->objectName() == u"Mensagem" || !l->isVisible())
                continue;
            const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
            if (!(a & (Qt::AlignRight | Qt::AlignHCenter)) && fm.horizontalAdvance(texto) > espaco(l, area))
                out << QStringLiteral("%1 covered: %2").arg(nome(l), l->text());
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->text().isEmpty())
                continue;
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
            int precisa = fm.horizontalAdvance(textoVisivel(b->text()));
            if (!b->icon().isNull())
                precisa += b->iconSize().width() + 4;
            if (precisa > dentro.width())
                out << QStringLiteral("%1 cut: %2").arg(nome(b), b->text());
        } else if (auto *b = qobject_cast<QToolButton *>(w)) {
            if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly
                || (b->toolButtonStyle() == Qt::ToolButtonFollowStyle && !b->icon().isNull()))
                continue;
            if (fm.horizontalAdvance(textoVisivel(b->text())) + 4 > b->width())
                out << QStringLiteral("%1 cut: %2").arg(nome(b), b->text());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width())
                out << QStringLiteral("%1 cut: %2").arg(nome(b), b->text());
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty() && fm.horizontalAdvance(textoVisivel(g->title())) + 8 > g->width())
                out << QStringLiteral("%1 cut: %2").arg(nome(g), g->title());
        }
    }
    // The window's title, in the window manager's title bar.
    if (janela->isWindow() && janela->width() < qMin(larguraDoTitulo(janela), kLarguraTela))
        out << QStringLiteral("title cut: %1 (%2 px wide, %3 needed)")
                   .arg(janela->windowTitle()).arg(janela->width()).arg(larguraDoTitulo(janela));
    for (QAbstractItemView *v : janela->findChildren<QAbstractItemView *>()) {
        if (!v->isVisible())
            continue;
        QHeaderView *h = nullptr;
        if (auto *t = qobject_cast<QTableView *>(v))
            h = t->horizontalHeader();
        else if (auto *t = qobject_cast<QTreeView *>(v))
            h = t->header();
        if (!h || h->isHidden())
            continue;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QString titulo = v->model()->headerData(c, Qt::Horizontal).toString();
            if (h->sectionSize(c) < h->sectionSizeHint(c))
                out << QStringLiteral("%1 column title cut: %2").arg(nome(v), titulo);
            if (titulo.startsWith(u"Cód") && !colunaInteira(v, h, c))
                out << QStringLiteral("%1 code column cut").arg(nome(v));
        }
    }
    return out;
}

// ---- what a window shows, and where

// A line drawn on the window: a frame's side, a separator.
bool linha(const QWidget *w)
{
    const auto *f = qobject_cast<const QFrame *>(w);
    if (!f || qobject_cast<const QAbstractScrollArea *>(w))
        return false;
    if (const auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        return false;
    return f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine || w->width() <= 3 || w->height() <= 3;
}

// A band, shape or panel that other controls stand on: a frame, a group, an empty label.
bool fundo(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text().isEmpty() && l->pixmap().isNull();
    return (qobject_cast<const QFrame *>(w) && !qobject_cast<const QAbstractScrollArea *>(w))
           || qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

// The part of a control that shows something, in its container: a label with no
// frame nor background shows the ink of its text where its alignment puts it
// (nothing when it has no text); a see-through control shows nothing; any other
// control shows its whole place.
QRect parteVisivel(const QWidget *w)
{
    if (w->testAttribute(Qt::WA_TranslucentBackground))
        return {};
    const auto *l = qobject_cast<const QLabel *>(w);
    if (!l || l->autoFillBackground() || l->frameShape() != QFrame::NoFrame || !l->pixmap().isNull()
        || l->styleSheet().contains(QLatin1String("background")))
        return w->geometry();
    if (l->text().isEmpty())
        return {};
    if (l->wordWrap() || l->textFormat() == Qt::RichText)
        return l->geometry();
    const QFontMetrics fm(l->font());
    const QString texto = l->buddy() ? textoVisivel(l->text()) : l->text();
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    const QRect linha = QStyle::alignedRect(l->layoutDirection(), a, QSize(fm.horizontalAdvance(texto), fm.height()),
                                            areaDoTexto(l));
    return fm.tightBoundingRect(texto).translated(linha.left(), linha.top() + fm.ascent()).translated(l->pos());
}

// The window's controls, container by container: the visible ones, not the inner
// parts of a list, a combo or a spin box, nor (unless asked) a text that slides
// by design.
QList<QList<QWidget *>> controlesPorRecipiente(QWidget *janela, bool deslizantes = false)
{
    QList<QList<QWidget *>> out;
    QList<QWidget *> pais{janela};
    pais += janela->findChildren<QWidget *>();
    for (QWidget *p : std::as_const(pais)) {
        if (p->window() != janela || !p->isVisible() || qobject_cast<QAbstractScrollArea *>(p)
            || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)
            || qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
            continue;
        QList<QWidget *> filhos{p};
        for (QWidget *c : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisible() && !c->objectName().startsWith(u"qt_") && (deslizantes || !textoRola(c))
                && c->width() > 0 && c->height() > 0)
                filhos << c;
        out << filhos; // the container first
    }
    return out;
}

// The window on the smallest screen the program is laid out for.
QString naTela(const QWidget *janela)
{
    const QSize s = janela->frameGeometry().size();
    if (s.width() <= kLarguraTela && s.height() <= kAlturaTela)
        return {};
    return QStringLiteral("%1x%2 does not fit %3x%4").arg(s.width()).arg(s.height()).arg(kLarguraTela).arg(kAlturaTela);
}

// What a control shows past the edge of its container. A control that lies wholly
// outside it shows nothing there: a box that only holds the keyboard's focus.
QStringList foraDaJanela(QWidget *janela, bool deslizantes = false)
{
    QStringList out;
    for (const QList<QWidget *> &g : controlesPorRecipiente(janela, deslizantes)) {
        const QRect dentro = g.first()->rect();
        for (qsizetype i = 1; i < g.size(); ++i) {
            const QRect r = parteVisivel(g[i]);
            if (!r.isEmpty() && r.intersects(dentro) && !dentro.contains(r))
                out << QStringLiteral("%1 past the edge of %2").arg(nome(g[i]), nome(g.first()));
        }
    }
    return out;
}

// The controls that show over one another: two lines may meet, a control may stand
// on a band or panel (and two of these lie on each other), nothing else.
QStringList umSobreOutro(QWidget *janela, bool deslizantes = false)
{
    QStringList out;
    for (const QList<QWidget *> &g : controlesPorRecipiente(janela, deslizantes))
        for (qsizetype i = 1; i < g.size(); ++i)
            for (qsizetype j = i + 1; j < g.size(); ++j) {
                QWidget *a = g[i], *b = g[j];
                const QRect ra = a->geometry(), rb = b->geometry();
                const QRect dentro = g.first()->rect();
                if (!ra.intersects(rb) || !ra.intersects(dentro) || !rb.intersects(dentro) || (linha(a) && linha(b))
                    || (fundo(a) && fundo(b))
                    || (fundo(a) && ra.contains(rb)) || (fundo(b) && rb.contains(ra))
                    || !parteVisivel(a).intersects(parteVisivel(b)))
                    continue;
                out << nome(a) + u'/' + nome(b);
            }
    return out;
}

// Everything the window does wrong in its place: too big for the screen, a control
// past an edge, one over another.
QStringList lugaresErrados(QWidget *janela, bool deslizantes = false)
{
    QStringList out = foraDaJanela(janela, deslizantes) + umSobreOutro(janela, deslizantes);
    if (const QString t = naTela(janela); !t.isEmpty())
        out.prepend(t);
    return out;
}

// ---- titles over the columns of a listing

// Where, in the window, the text of the first line of `lista` that holds `texto`
// (and one of `ancoras`, when given) shows it: its left and right x.
std::optional<std::pair<int, int>> ondeNaLista(QListWidget *lista, const QString &texto,
                                               const QStringList &ancoras = {})
{
    const QFontMetrics fm(lista->font());
    const int margem = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1;
    for (int i = 0; i < lista->count(); ++i) {
        const QString l = lista->item(i)->text();
        const qsizetype em = l.indexOf(texto);
        if (em < 0 || (!ancoras.isEmpty() && std::none_of(ancoras.begin(), ancoras.end(), [&l](const QString &a) {
                           return l.contains(a);
                       })))
            continue;
        const QRect item = lista->visualItemRect(lista->item(i));
        const int x = item.left() + margem + fm.horizontalAdvance(l.left(em));
        const QPoint p = lista->viewport()->mapTo(lista->window(), QPoint(x, 0));
        return std::pair{p.x(), p.x() + fm.horizontalAdvance(texto)};
    }
    return std::nullopt;
}

// Where, in the window, the visible label that reads `titulo` shows its text.
std::optional<std::pair<int, int>> ondeOTitulo(QWidget *janela, const QString &titulo)
{
    for (QLabel *l : janela->findChildren<QLabel *>())
        if (l->isVisible() && l->text() == titulo) {
            const QRect r = parteVisivel(l);
            const QPoint p = l->parentWidget()->mapTo(janela, r.topLeft());
            return std::pair{p.x(), p.x() + r.width()};
        }
    return std::nullopt;
}

// The pairs of controls of the window that overlap, in one container, and the
// width of each control: a caption made wider must not run into a control it
// stood clear of (a window's own sliding texts only move).
struct Sobreposicao {
    QSet<QString> pares;
    QHash<QString, QRect> lugares;
};

Sobreposicao sobrepostos(QWidget *janela)
{
    Sobreposicao out;
    QList<QWidget *> pais{janela};
    pais += janela->findChildren<QWidget *>();
    for (QWidget *p : std::as_const(pais)) {
        if (p->window() != janela || qobject_cast<QAbstractScrollArea *>(p))
            continue;
        QList<QWidget *> filhos;
        for (QWidget *c : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && !c->isHidden() && !c->objectName().startsWith(u"qt_")
                && c->objectName() != u"Mensagem" && c->width() > 0)
                filhos << c;
        for (QWidget *c : std::as_const(filhos))
            out.lugares.insert(nome(c), c->geometry());
        for (qsizetype i = 0; i < filhos.size(); ++i)
            for (qsizetype j = i + 1; j < filhos.size(); ++j)
                if (filhos[i]->geometry().intersects(filhos[j]->geometry()))
                    out.pares << nome(filhos[i]) + u'/' + nome(filhos[j]);
    }
    return out;
}

// The pairs that overlap now and did not before, for a control made wider: at
// their widths of before, in their places of now, they would stand clear.
QStringList novasSobreposicoes(const Sobreposicao &antes, const Sobreposicao &depois)
{
    QStringList out;
    for (const QString &par : depois.pares) {
        if (antes.pares.contains(par))
            continue;
        const QString a = par.section(u'/', 0, 0), b = par.section(u'/', 1);
        QRect ra = depois.lugares.value(a), rb = depois.lugares.value(b);
        ra.setWidth(antes.lugares.value(a, ra).width());
        rb.setWidth(antes.lugares.value(b, rb).width());
        if (!ra.intersects(rb))
            out << par;
    }
    out.sort();
    return out;
}

// The window opened bare, with the controls its opening laid over one another
// (none over another as it was made) in `novos`.
std::unique_ptr<QWidget> abreVendoSobreposicoes(TestContext &t, const QString &form, QStringList &novos)
{
    return abreJanela(t, form, [&novos](QWidget *w, const std::function<bool()> &mostra) {
        const Sobreposicao antes = sobrepostos(w);
        if (!mostra())
            return false;
        novos = novasSobreposicoes(antes, sobrepostos(w));
        return true;
    });
}

// ---- the on-screen twins with one row

// One received cheque of March 2024: open, or settled on the 6th at the bank.
void umCheque(TestContext &t, bool baixado)
{
    Row r{{"codigo", "237"},
          {"Agencia", "1234"},
          {"conta", "56789-0"},
          {"cheque", "000123"},
          {"correntista", "JOAO DA SILVA SAURO"},
          {"codigocliente", "000001"},
          {"cliente", "JOAO DA SILVA SAURO"},
          {"valor", Value(Money::fromCents(123456))},
          {"vencimento", QDate(2024, 3, 5)},
          {"baixado", baixado ? "S" : "N"}};
    if (baixado) {
        r.set("Pagamento", QDate(2024, 3, 6));
        r.set("Destino", "BANCO DO BRASIL");
    }
    QVERIFY(t.db().table("ChequeC").insert(r).ok());
    QVERIFY(t.db().table("Clientes").insert(Row{{"Codigo", "000001"}, {"Nome", "JOAO DA SILVA SAURO"}}).ok());
}

// One credit of 1.000,00 on 2 March (reconciled on the 4th, or not), after one of
// 5,00 in February.
void umLancamento(TestContext &t, bool conciliado)
{
    Entrada antes = dia("005", "1", QDate(2024, 2, 10), 500);
    Entrada e = dia("005", "4567", QDate(2024, 3, 2), 100000);
    e.observacao = "NOTA DE TESTE";
    if (conciliado) {
        antes = conciliadaEm(antes, QDate(2024, 2, 11));
        e = conciliadaEm(e, QDate(2024, 3, 4));
    }
    cenarioCom(t, {antes, e});
}

const extratos::Selecao kMarco{"001", "1234", "56789-0", "01/03/2024", "31/03/2024"};

// The twin of that name opened on the listing of one row; null when it does not open.
std::unique_ptr<QWidget> abreComUmaLinha(TestContext &t, const QString &form)
{
    const FormFactory *f = FormRegistry::instance().find(form);
    if (!f)
        return nullptr;
    if (form.startsWith(u"RelCheque")) {
        umCheque(t, !form.startsWith(u"RelChequeA") && !form.startsWith(u"RelChequeCA"));
    } else if (form.startsWith(u"RelExtrato")) {
        umLancamento(t, !form.contains(u"AConciliar"));
    } else if (form == u"FrmFichaFornecedorV") {
        // A payment to the supplier: history 021 is a debit.
        const bool ok =
            t.db().table("Historico").insert(Row{{"codigo", "021"}, {"descricao", "H021"}, {"tipo", "D"}}).ok()
            && t.db().table("LancFornecedor")
                   .insert(Row{{"Codigo2", "500002"}, {"Cliente", "00007"}, {"DescCliente", "LOJA"},
                               {"Processamento", QDate(2024, 3, 5)}, {"Historico", "021"},
                               {"DescHistorico", "Pagamento Fornecedor"}, {"Valor", Value(Money::fromCents(123456))}})
                   .ok();
        if (!ok)
            return nullptr;
    } else if (form == u"FrmFechaCaixa") {
        const bool ok =
            t.db().table("Historico").insert(Row{{"codigo", "001"}, {"descricao", "Venda Avulsa"}, {"tipo", "C"}}).ok()
            && t.db().table("LancCaixa").insert(Row{{"codigo", "000123"}, {"historico", "001"},
                                                    {"valor", Value(Money::fromCents(123456))},
                                                    {"processamento", QDate(2024, 3, 5)}}).ok();
        if (!ok)
            return nullptr;
    }
    std::unique_ptr<QWidget> w((*f)(t.ctx, nullptr));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto *v = qobject_cast<RelChequeV *>(w.get()))
        v->define({QString(), QDate(2024, 3, 1), QDate(2024, 3, 31)});
    else if (auto *e = qobject_cast<RelExtratoVideo *>(w.get()))
        e->setSelecao(kMarco);
    else if (auto *c = qobject_cast<FrmFichaFornecedorV *>(w.get()))
        c->Abre({"00007", "Pesos & Cia", "01/03/2024", "31/03/2024", QDate(2024, 3, 1), QDate(2024, 3, 31)});
    if (!abre(w.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

} // namespace

class TstTextosInteiros : public QObject {
    Q_OBJECT
private slots:
    void cadaJanela_data();
    void cadaJanela();
    void parcelas();
    void descricaoEscritaNoTrabalho();
    void faixaDeMensagem();
    void caixaDeCaminhoMostraOInicio();
    void tituloMudadoDepois();
    void titulosSobreAsColunas_data();
    void titulosSobreAsColunas();
    void saldoDeDezBilhoes_data();
    void saldoDeDezBilhoes();
    void pagamentoNoContasAPagar();
    void sobreEmRepouso_data();
    void sobreEmRepouso();
};

void TstTextosInteiros::cadaJanela_data() { linhaPorJanela(); }

void TstTextosInteiros::cadaJanela()
{
    QFETCH(QString, form);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    QStringList novos;
    auto w = abreVendoSobreposicoes(t, form, novos);
    if (!w || !w->isVisible())
        QSKIP("the window does not stay open without a caller");
    const QStringList c = cortados(w.get());
    QVERIFY2(c.isEmpty(), qPrintable(form + ": " + c.join(QStringLiteral("; "))));
    QVERIFY2(novos.isEmpty(), qPrintable(form + " overlaps now: " + novos.join(QStringLiteral(", "))));
    const QStringList lugares = lugaresErrados(w.get());
    QVERIFY2(lugares.isEmpty(), qPrintable(form + ": " + lugares.join(QStringLiteral("; "))));
}

void TstTextosInteiros::parcelas()
{
    TestContext t;
    t.msgs->lenient = true;
    pagar::PedidoParcelas p;
    p.cabecalho.valor = Money::fromUnits(300);
    p.cabecalho.vencimento = QDate(2010, 1, 10);
    p.cabecalho.quantidadeParcelas = QStringLiteral("03");
    p.numero = 3;
    p.dias = QStringLiteral("30");
    FrmParcelasCP f(t.ctx, p);
    QVERIFY(abre(&f));
    const QStringList c = cortados(&f);
    QVERIFY2(c.isEmpty(), qPrintable(c.join(QStringLiteral("; "))));
    // "e&m" reads "em", its access key going to the due date beside it.
    auto *em = f.findChild<QLabel *>(QStringLiteral("LblEm0"));
    QVERIFY(em);
    QCOMPARE(em->buddy(), f.findChild<QWidget *>(QStringLiteral("TxtVencimento1")));
}

void TstTextosInteiros::descricaoEscritaNoTrabalho()
{
    // A holder's name of full length written into the account's description.
    TestContext t;
    t.msgs->lenient = true;
    auto w = abreJanela(t, QStringLiteral("FrmBaixaDepC"));
    QVERIFY(w);
    auto *l = w->findChild<QLabel *>(QStringLiteral("LblDescConta"));
    QVERIFY(l);
    l->setText(QString(u'W').repeated(40));
    QCoreApplication::processEvents();
    QVERIFY2(rotuloInteiro(l), qPrintable(l->text()));
    const QStringList c = cortados(w.get());
    QVERIFY2(c.isEmpty(), qPrintable(c.join(QStringLiteral("; "))));
}

void TstTextosInteiros::faixaDeMensagem()
{
    TestContext t;
    t.msgs->lenient = true;
    auto w = abreJanela(t, QStringLiteral("ConsultaAluno"));
    QVERIFY(w);
    auto *m = w->findChild<QLabel *>(QStringLiteral("Mensagem"));
    QVERIFY(m);
    const QRect propria = m->geometry();
    m->setText(QStringLiteral("Não foi possível ler a lista de alunos: ")
               + QStringLiteral("o servidor de banco de dados não responde. ").repeated(4));
    QCoreApplication::processEvents();
    QVERIFY2(rotuloInteiro(m), qPrintable(QString::number(m->height())));
    QCOMPARE(m->geometry().bottom(), propria.bottom());
    m->setText(QStringLiteral("Listagem dos alunos cadastrados."));
    QCoreApplication::processEvents();
    QCOMPARE(m->geometry(), propria);
}

void TstTextosInteiros::caixaDeCaminhoMostraOInicio()
{
    TestContext t;
    t.msgs->lenient = true;
    auto w = abreJanela(t, QStringLiteral("FrmBackUp2"));
    QVERIFY(w);
    auto *c = w->findChild<QLineEdit *>(QStringLiteral("TxtDestino"));
    QVERIFY(c);
    const QString longo = QStringLiteral("/home/academia/dados/copias/") + QString(u'x').repeated(80) + u'/';
    c->setText(longo);
    QCoreApplication::processEvents();
    QCOMPARE(c->cursorPosition(), 0);
    QCOMPARE(c->toolTip(), longo);
    c->setText(QStringLiteral("/tmp/"));
    QCoreApplication::processEvents();
    QCOMPARE(c->toolTip(), QStringLiteral("Local de Destino do Banco de Dados"));
}

void TstTextosInteiros::tituloMudadoDepois()
{
    // A column title the model changes after the window came up, and a model of as
    // many columns set later: each column grows to its title.
    TestContext t;
    FormBase f(t.ctx, nullptr, QStringLiteral("FrmTeste"));
    f.setFixedSize(400, 200);
    auto *v = new QTableView(&f);
    v->setGeometry(8, 8, 384, 184);
    auto *m = new QStandardItemModel(1, 2, v);
    m->setHorizontalHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Nome")});
    v->setModel(m);
    QVERIFY(abre(&f));
    QHeaderView *h = v->horizontalHeader();
    m->setHeaderData(1, Qt::Horizontal, QStringLiteral("Vencimento da última parcela em aberto"));
    QCoreApplication::processEvents();
    QVERIFY2(h->sectionSize(1) >= h->sectionSizeHint(1), qPrintable(QString::number(h->sectionSize(1))));
    auto *outro = new QStandardItemModel(1, 2, v);
    outro->setHorizontalHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Valor total das parcelas pagas no mês")});
    v->setModel(outro);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(h->sectionSize(1) >= h->sectionSizeHint(1), qPrintable(QString::number(h->sectionSize(1))));
}

void TstTextosInteiros::titulosSobreAsColunas_data()
{
    // The title, and the text its column holds in the listing's one row (on the
    // line that holds one of the anchors).
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("colunas");
    QTest::addColumn<QStringList>("ancoras");
    const QStringList inicio = {"Bco", "237", "Agência", "1234", "Conta", "56789-0", "Cheque", "000123",
                                "Emitente", "JOAO DA SILVA SAURO"};
    const QStringList cheque{"000123"}, lancamento{"HIST 005", "NOTA DE TESTE"};
    QTest::newRow("RelChequeAV") << "RelChequeAV" << inicio + QStringList{"Valor", "1.234,56"} << cheque;
    QTest::newRow("RelChequeBV") << "RelChequeBV"
                                 << inicio + QStringList{"Data Baixa", "06/03/2024", "Valor", "1.234,56"} << cheque;
    QTest::newRow("RelChequePBV") << "RelChequePBV"
                                  << inicio + QStringList{"Vencimento", "05/03/2024", "Valor", "1.234,56"} << cheque;
    QTest::newRow("RelChequeCAV") << "RelChequeCAV" << inicio + QStringList{"Valor", "1.234,56"} << cheque;
    QTest::newRow("RelChequeCBV") << "RelChequeCBV"
                                  << inicio + QStringList{"Vencimento", "05/03/2024", "Valor", "1.234,56"} << cheque;
    QTest::newRow("RelChequeDBV") << "RelChequeDBV"
                                  << inicio + QStringList{"Vencimento", "05/03/2024", "Valor", "1.234,56"} << cheque;
    const QStringList entrada = {"Historico", "HIST 005", "Crédito", "1.000,00", "Número", "4567",
                                 "Observações", "NOTA DE TESTE"};
    QTest::newRow("RelExtratoAConciliarVideo")
        << "RelExtratoAConciliarVideo" << entrada + QStringList{"Vencimento", "02/03/2024", "Saldo", "2.005,00"}
        << lancamento;
    QTest::newRow("RelExtratoConciliadoVideo")
        << "RelExtratoConciliadoVideo"
        << entrada + QStringList{"Data", "02/03/2024", "Saldo", "1.005,00", "Extrato", "04/03/2024"} << lancamento;
    QTest::newRow("RelExtratoGeralVideo")
        << "RelExtratoGeralVideo"
        << entrada + QStringList{"Data", "02/03/2024", "Saldo", "1.005,00", "Extrato", "04/03/2024"} << lancamento;
    QTest::newRow("FrmFichaFornecedorV") << "FrmFichaFornecedorV"
                                         << QStringList{"Data", "05/03/2024", "Histórico", "Pagamento Fornecedor",
                                                        "Débito", "1.234,56", "Saldo", "-1.234,56"}
                                         << QStringList{"Pagamento Fornecedor"};
    QTest::newRow("FrmFechaCaixa") << "FrmFechaCaixa"
                                   << QStringList{"Nº DOC", "1", "Histórico", "Venda Avulsa", "Entradas", "1.234,56"}
                                   << QStringList{"Venda Avulsa"};
}

void TstTextosInteiros::titulosSobreAsColunas()
{
    QFETCH(QString, form);
    QFETCH(QStringList, colunas);
    QFETCH(QStringList, ancoras);
    TestContext t;
    t.msgs->lenient = true;
    auto w = abreComUmaLinha(t, form);
    QVERIFY(w && w->isVisible());
    auto *lista = w->findChild<QListWidget *>();
    QVERIFY(lista);
    QStringList linhas;
    for (int i = 0; i < lista->count(); ++i)
        linhas << lista->item(i)->text();
    for (qsizetype i = 0; i + 1 < colunas.size(); i += 2) {
        const auto titulo = ondeOTitulo(w.get(), colunas[i]);
        const auto texto = ondeNaLista(lista, colunas[i + 1], ancoras);
        QVERIFY2(titulo, qPrintable(colunas[i]));
        QVERIFY2(texto, qPrintable(colunas[i + 1] + " in:\n" + linhas.join(u'\n')));
        QVERIFY2(titulo->first < texto->second && texto->first < titulo->second,
                 qPrintable(QStringLiteral("\"%1\" at %2-%3, \"%4\" at %5-%6")
                                .arg(colunas[i]).arg(titulo->first).arg(titulo->second)
                                .arg(colunas[i + 1]).arg(texto->first).arg(texto->second)));
    }
    const QStringList lugares = lugaresErrados(w.get()) + cortados(w.get());
    QVERIFY2(lugares.isEmpty(), qPrintable(lugares.join(QStringLiteral("; "))));
}

void TstTextosInteiros::saldoDeDezBilhoes_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("reconciled") << "RelExtratoConciliadoVideo";
    QTest::newRow("general") << "RelExtratoGeralVideo";
}

void TstTextosInteiros::saldoDeDezBilhoes()
{
    // A balance that reaches ten billion: its line, the reconciliation date at its
    // end, shows whole on screen and in the PDF the viewer prints.
    QFETCH(QString, form);
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("extrato.pdf");
    auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impressora->setOutputFormat(QPrinter::PdfFormat);
    impressora->setOutputFileName(pdf);
    t.ctx.setPrinter(std::move(impressora));
    cenarioCom(t, {conciliadaEm(dia("005", "1", QDate(2024, 12, 10), 1'000'000'000'000LL), QDate(2024, 12, 15))});
    std::unique_ptr<RelExtratoVideo> v(
        qobject_cast<RelExtratoVideo *>((*FormRegistry::instance().find(form))(t.ctx, nullptr)));
    QVERIFY(v);
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->setSelecao({"001", "1234", "56789-0", "01/12/2024", "31/12/2024"});
    QVERIFY(abre(v.get()));
    QListWidget *lista = v->LstDescricao;
    QString linha;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text().contains("10.000.000.000,00") && lista->item(i)->text().contains("/12/2024 |"))
            linha = lista->item(i)->text();
    QVERIFY2(linha.endsWith(" | 15/12/2024"), qPrintable(linha));
    const auto data = ondeNaLista(lista, linha);
    QVERIFY(data);
    const QRect vista(lista->viewport()->mapTo(v.get(), QPoint(0, 0)), lista->viewport()->size());
    QVERIFY2(data->second <= vista.right() + 1,
             qPrintable(QStringLiteral("the line ends at %1, the list shows up to %2").arg(data->second).arg(vista.right() + 1)));
    const QStringList lugares = lugaresErrados(v.get());
    QVERIFY2(lugares.isEmpty(), qPrintable(lugares.join(QStringLiteral("; "))));

    t.msgs->answer(Resp::Ok);
    v->CmdImpressora->click();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    const QString texto = textoPdf(pdf);
    bool inteira = false;
    for (const QString &l : texto.split(u'\n'))
        inteira = inteira || (l.contains("10.000.000.000,00") && l.contains("15/12/2024"));
    QVERIFY2(inteira, qPrintable(texto));
}

void TstTextosInteiros::pagamentoNoContasAPagar()
{
    // The payables screen in its payment mode: the window grows downward and the
    // button column moves; nothing is cut, past an edge or under another control.
    TELA_PAGAR(t, f, cadastrosDaTela);
    abreBaixa(f);
    QCoreApplication::processEvents();
    QVERIFY(f.FraBaixa->isVisible());
    QVERIFY(f.CmdBaixar->isVisible());
    const QStringList lugares = lugaresErrados(&f) + cortados(&f);
    QVERIFY2(lugares.isEmpty(), qPrintable(lugares.join(QStringLiteral("; "))));
    // Back to a new title: the same.
    f.CmdLimpar->click();
    QCoreApplication::processEvents();
    QVERIFY(!f.FraBaixa->isVisible());
    const QStringList limpa = lugaresErrados(&f) + cortados(&f);
    QVERIFY2(limpa.isEmpty(), qPrintable(limpa.join(QStringLiteral("; "))));
}

void TstTextosInteiros::sobreEmRepouso_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::newRow("default") << QString::fromUtf8(TituloPadrao);
    QTest::newRow("long") << QStringLiteral("Academia Corpo & Movimento - Unidade Centro Norte");
}

void TstTextosInteiros::sobreEmRepouso()
{
    // The About box once its texts have slid in: each one whole, the program's title
    // on its band, nothing over anything else nor past the window's edge.
    QFETCH(QString, titulo);
    TestContext t;
    t.ctx.st.MsgTitulo = titulo;
    FrmSobre f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    for (int i = 0; i < 10 && f.timer2().isActive(); ++i)
        f.timer2Tick();
    QVERIFY(!f.timer2().isActive());
    auto *nome = f.findChild<QLabel *>(QStringLiteral("lblNome"));
    auto *banda = f.findChild<QLabel *>(QStringLiteral("Label8"));
    QVERIFY(nome && banda);
    QCOMPARE(nome->text(), titulo);
    QVERIFY(rotuloInteiro(nome));
    QVERIFY2(banda->geometry().contains(parteVisivel(nome)), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(nome->x()).arg(nome->y())
                                                                            .arg(nome->width()).arg(nome->height())));
    const QStringList lugares = lugaresErrados(&f, true) + cortados(&f);
    QVERIFY2(lugares.isEmpty(), qPrintable(lugares.join(QStringLiteral("; "))));
}

QTEST_MAIN(TstTextosInteiros)
#include "tst_textosinteiros.moc"
