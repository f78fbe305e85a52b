// Every window the program opens shows its captions whole at the program's font:
// each registered form is opened offscreen on a small database, and every label,
// button, check box, radio button and group title (hidden ones too: they show in
// another state of the window) is measured against the room it has (its width,
// less what a visible control stacked over it covers), every list column against
// its title, every column of codes against a code of full length; no label shows a
// raw "&"; no control made wider overlaps one it stood clear of before the window
// came up. Then the texts written at work: a holder's name in its description, a
// long sentence in the status strip, a long path in a path box.
#include "support/FormDriver.h"
#include "support/ValorVisivel.h"
#include "gym/tst_mensalsuporte.h"
#include "core/Navigator.h"
#include "finance/payables/FrmParcelasCP.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/TextoInteiro.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QHash>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeView>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;

namespace {

// Names registered that are not windows of their own to open bare.
const QStringList &naoAbertas()
{
    static const QStringList n = {"visrelatorio"};
    return n;
}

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

// The small database the windows open on: a member with two fees, whose codes are
// of full length.
void fichas(TestContext &t)
{
    membro(t, {.codigo = "000001", .valor = reais(15000), .dia = 10});
    mensalidade(t, "000001", "000001", QDate(2024, 1, 10), true, reais(15000));
    mensalidade(t, "000002", "000001", QDate(2024, 2, 10), false, reais(15000));
    t.ctx.st.CodAluno = "000001";
}

std::unique_ptr<QWidget> abreJanela(TestContext &t, const QString &form, QStringList *sobrepostosNovos = nullptr)
{
    const FormFactory *f = FormRegistry::instance().find(form);
    if (!f)
        return nullptr;
    std::unique_ptr<QWidget> w((*f)(t.ctx, nullptr));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const Sobreposicao antes = sobrepostos(w.get());
    if (!abre(w.get()))
        return nullptr;
    if (sobrepostosNovos)
        *sobrepostosNovos = novasSobreposicoes(antes, sobrepostos(w.get()));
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
};

void TstTextosInteiros::cadaJanela_data()
{
    QTest::addColumn<QString>("form");
    QStringList nomes = FormRegistry::instance().names();
    nomes.sort();
    for (const QString &n : nomes)
        if (!naoAbertas().contains(n))
            QTest::newRow(qPrintable(n)) << n;
}

void TstTextosInteiros::cadaJanela()
{
    QFETCH(QString, form);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    QStringList novos;
    auto w = abreJanela(t, form, &novos);
    if (!w || !w->isVisible())
        QSKIP("the window does not stay open without a caller");
    const QStringList c = cortados(w.get());
    QVERIFY2(c.isEmpty(), qPrintable(form + ": " + c.join(QStringLiteral("; "))));
    QVERIFY2(novos.isEmpty(), qPrintable(form + " overlaps now: " + novos.join(QStringLiteral(", "))));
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

QTEST_MAIN(TstTextosInteiros)
#include "tst_textosinteiros.moc"
