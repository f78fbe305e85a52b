// Every phone and fax box of every register, entered each way a user enters a box
// (Tab, Enter, a click) and typed each way a user types (fast, key by key, with
// Backspace, pasted, after a click into the box): the digits land whole and in
// order, as shown and as stored once the register is saved. On each screen the
// phone box and its neighbour (the mobile or the fax) are typed alike.
#include "support/FormDriver.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/TelefonesExtras.h"
#include <QClipboard>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A box of a register: its name, the box whose Enter leads into it, where it is
// stored, and the digits typed with the text they make.
struct Fone {
    const char *nome, *antesPorEnter, *coluna;
};

const QString kFone = QStringLiteral("1133334444"), kFoneMostrado = QStringLiteral("(11)3333-4444");
const QString kFax = QStringLiteral("33335555"), kFaxMostrado = QStringLiteral("3333-5555");

struct Registro {
    const char *form, *tabela, *indice;
    Fone caixas[2];
    // Stores what the screen needs and fills it up to its phone boxes.
    std::function<void(TestContext &, RegisterForm *)> prepara;
};

void cidade(TestContext &t)
{
    QVERIFY(endereco::gravaCidade(t.ctx, {"Campinas", "SP", QString(), "013.000-000"}).feito());
}

QLineEdit *box(QWidget *f, const char *nome)
{
    return f->findChild<QLineEdit *>(QString::fromLatin1(nome));
}

// Typed into the box as keys, then Enter.
void confirma(QWidget *f, const char *nome, const QString &texto)
{
    QLineEdit *b = box(f, nome);
    foca(b);
    b->selectAll();
    QTest::keyClicks(b, texto);
    enter(b);
}

void nomeado(QWidget *f, const char *nome, const QString &texto)
{
    QLineEdit *b = box(f, nome);
    foca(b);
    digita(b, texto);
}

const QList<Registro> &registros()
{
    static const QList<Registro> r{
        {"FrmAluno", "Aluno", "Aluno1",
         {{"TxtTelefone", "TxtCep", "Telefone"}, {"TxtCelular", "TxtTelefone", "Celular"}},
         [](TestContext &, RegisterForm *f) {
             nomeado(f, "TxtNome", "Ana Souza");
             static_cast<MaskedEdit *>(box(f, "TxtDataCadastro"))->setTexto("05/03/2024");
         }},
        {"FrmInstrutor", "Instrutor", "Instrutor1",
         {{"TxtTelefone", "TxtCep", "Telefone"}, {"TxtCelular", "TxtTelefone", "Celular"}},
         [](TestContext &, RegisterForm *f) {
             nomeado(f, "TxtNome", "Carlos Lima");
             static_cast<MaskedEdit *>(box(f, "TxtDataCadastro"))->setTexto("05/03/2024");
         }},
        {"FrmAgencia", "agencia", "agencia2",
         {{"TxtTelefone", "TxtCep", "telefone"}, {"TxtFax", "TxtTelefone", "fax"}},
         [](TestContext &t, RegisterForm *f) {
             QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "001"}, {"nome", "Banco Do Brasil"},
                                                      {"abreviacao", "BB"}}).ok());
             cidade(t);
             confirma(f, "TxtBanco", "1");
             confirma(f, "TxtAgencia", "55");
             nomeado(f, "TxtNome", "agencia centro");
             confirma(f, "Txtcidade", "Campinas");
         }},
        {"FrmEmpresa", "Empresa", "Empresa1",
         {{"TxtTelefone", "txtCep", "telefone"}, {"TxtFax", "TxtTelefone", "fax"}},
         [](TestContext &, RegisterForm *f) {
             QLineEdit *codigo = box(f, "TxtCodigo");
             foca(codigo);
             enter(codigo);
             digita(box(f, "TxtEmpresa"), "Academia Nova");
             enter(box(f, "TxtEmpresa"));
             digita(box(f, "TxtFantasia"), "Nova");
         }},
        {"FrmFornecedor", "Fornecedores", "fornecedor1",
         {{"TxtTelefone", "txtCep", "telefone"}, {"TxtFax", "TxtTelefone", "fax"}},
         [](TestContext &t, RegisterForm *f) {
             cidade(t);
             QLineEdit *codigo = box(f, "TxtCodigo");
             foca(codigo);
             enter(codigo);
             nomeado(f, "TxtFornecedor", "acme comercio");
             nomeado(f, "TxtFantasia", "acme");
         }},
    };
    return r;
}

enum class Entrada { Tab, Enter, Clique };
enum class Jeito { Rapida, TeclaATecla, Backspace, Colada, CliqueNoFim };

// The control before the box in the tab order that a user can Tab from.
QWidget *antesPorTab(QWidget *b)
{
    for (QWidget *w = b->previousInFocusChain(); w && w != b; w = w->previousInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == b->window())
            return w;
    return nullptr;
}

// Brings the focus into the box; `espera` runs the events that follow, otherwise
// the typing comes before them, as from a fast typist.
void entra(QWidget *f, MaskedEdit *b, const Fone &c, Entrada e, bool espera)
{
    switch (e) {
    case Entrada::Tab: {
        QWidget *antes = antesPorTab(b);
        QVERIFY(antes);
        foca(antes);
        QTest::keyClick(antes, Qt::Key_Tab);
        break;
    }
    case Entrada::Enter: {
        if (!c.antesPorEnter)
            break; // the box the focus starts in
        QLineEdit *antes = box(f, c.antesPorEnter);
        QVERIFY(antes);
        if (!antes->hasFocus())
            foca(antes);
        QTest::keyClick(antes, Qt::Key_Return);
        break;
    }
    case Entrada::Clique:
        QTest::mousePress(b, Qt::LeftButton);
        if (espera)
            QCoreApplication::processEvents();
        QTest::mouseRelease(b, Qt::LeftButton);
        break;
    }
    QVERIFY2(b->hasFocus(), c.nome);
    if (espera)
        QCoreApplication::processEvents();
}

void teclas(MaskedEdit *b, const QString &t)
{
    for (QChar ch : t) {
        QTest::keyClick(b, ch.toLatin1());
        QCoreApplication::processEvents();
    }
}

void apaga(MaskedEdit *b, int vezes)
{
    for (int i = 0; i < vezes; ++i) {
        QTest::keyClick(b, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
}

// Enters the box and types the digits.
void preenche(QWidget *f, MaskedEdit *b, const Fone &c, Entrada e, Jeito d, const QString &digitos)
{
    entra(f, b, c, e, d != Jeito::Rapida);
    if (QTest::currentTestFailed())
        return;
    switch (d) {
    case Jeito::Rapida:
        QTest::keyClicks(b, digitos);
        break;
    case Jeito::TeclaATecla:
        teclas(b, digitos);
        break;
    case Jeito::Backspace:
        // A wrong digit after the first two taken back, then the last four again.
        teclas(b, digitos.left(2) + u'9');
        apaga(b, 1);
        teclas(b, digitos.mid(2));
        apaga(b, 4);
        teclas(b, digitos.right(4));
        break;
    case Jeito::Colada:
        QApplication::clipboard()->setText(digitos);
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        break;
    case Jeito::CliqueNoFim: {
        // After the first two digits a click at the box's right end, past them.
        teclas(b, digitos.left(2));
        const QPoint fim(b->width() - 3, b->height() / 2);
        QTest::mousePress(b, Qt::LeftButton, {}, fim);
        QCoreApplication::processEvents();
        QTest::mouseRelease(b, Qt::LeftButton, {}, fim);
        QCoreApplication::processEvents();
        teclas(b, digitos.mid(2));
        break;
    }
    }
    QCoreApplication::processEvents();
}

} // namespace

class TstCaixasTelefone : public QObject {
    Q_OBJECT
private slots:
    void digitosInteirosEmOrdem_data();
    void digitosInteirosEmOrdem();
    void dialogosDeTelefones_data();
    void dialogosDeTelefones();
};

void TstCaixasTelefone::digitosInteirosEmOrdem_data()
{
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("digitacao");
    const char *entradas[] = {"tab", "enter", "clique"};
    const char *digitacoes[] = {"rapida", "tecla a tecla", "backspace", "colada", "clique no fim"};
    for (int r = 0; r < registros().size(); ++r)
        for (int e = 0; e < 3; ++e)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s %s %s", registros()[r].form, entradas[e], digitacoes[d]) << r << e << d;
}

void TstCaixasTelefone::digitosInteirosEmOrdem()
{
    QFETCH(int, registro);
    QFETCH(int, entrada);
    QFETCH(int, digitacao);
    const Registro &reg = registros()[registro];
    TestContext t;
    auto f = abreForm<RegisterForm>(t, QString::fromLatin1(reg.form));
    QVERIFY(f);
    reg.prepara(t, f.get());
    if (QTest::currentTestFailed())
        return;
    QStringList esperado;
    for (const Fone &c : reg.caixas) {
        auto *b = f->findChild<MaskedEdit *>(QString::fromLatin1(c.nome));
        QVERIFY2(b, c.nome);
        const bool fax = b->mascara() == u"####-####";
        preenche(f.get(), b, c, Entrada(entrada), Jeito(digitacao), fax ? kFax : kFone);
        if (QTest::currentTestFailed())
            return;
        esperado << (fax ? kFaxMostrado : kFoneMostrado);
        QCOMPARE(b->texto(), esperado.last());
    }
    QVERIFY(t.msgs->shown.isEmpty());
    clica(f->CmdGravar);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    auto r = t.db().table(QString::fromLatin1(reg.tabela)).first(QString::fromLatin1(reg.indice));
    QVERIFY(r.ok() && r.value);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(r.value->text(QString::fromLatin1(reg.caixas[i].coluna)), esperado[i]);
}

// The extra phones' dialogs of the registers: every box, entered by Tab, Enter or
// a click and typed each way, hands back the number whole.
void TstCaixasTelefone::dialogosDeTelefones_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("digitacao");
    const char *entradas[] = {"tab", "enter", "clique"};
    const char *digitacoes[] = {"rapida", "tecla a tecla", "backspace", "colada", "clique no fim"};
    for (const char *form : {"FrmTelefonesAgencia", "FrmTelefoneF", "FrmCelular"})
        for (int e = 0; e < 3; ++e)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s %s %s", form, entradas[e], digitacoes[d]) << QString(form) << e << d;
}

void TstCaixasTelefone::dialogosDeTelefones()
{
    QFETCH(QString, form);
    QFETCH(int, entrada);
    QFETCH(int, digitacao);
    TestContext t;
    auto f = abreForm<QWidget>(t, form);
    QVERIFY(f);
    QList<MaskedEdit *> caixas = f->findChildren<MaskedEdit *>();
    QCOMPARE(caixas.size(), 3);
    std::sort(caixas.begin(), caixas.end(), [](MaskedEdit *a, MaskedEdit *b) { return a->y() < b->y(); });
    // The focus starts in the first box, which is so entered by Enter; Enter moves
    // from a box to the next.
    QVERIFY(caixas[0]->hasFocus());
    QStringList mostrados;
    for (int i = 0; i < 3; ++i) {
        MaskedEdit *b = caixas[i];
        const QByteArray nome = b->objectName().toLatin1();
        const QByteArray antes = i > 0 ? caixas[i - 1]->objectName().toLatin1() : QByteArray();
        const Fone c{nome.constData(), i > 0 ? antes.constData() : nullptr, nullptr};
        preenche(f.get(), b, c, Entrada(entrada), Jeito(digitacao), kFone);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b->texto(), kFoneMostrado);
        mostrados << b->texto();
    }
    if (auto *d = qobject_cast<DialogoTelefones *>(f.get())) {
        QStringList devolvidos;
        connect(d, &DialogoTelefones::fechado, this, [&devolvidos](const QStringList &l) { devolvidos = l; });
        d->close();
        QCOMPARE(devolvidos, mostrados);
    }
}

QTEST_MAIN(TstCaixasTelefone)
#include "tst_caixastelefone.moc"
