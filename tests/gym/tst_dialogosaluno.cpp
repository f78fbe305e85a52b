// The two small dialogs that edit values of their caller: the parents dialog and
// the mobile phones dialog (driven here by a caller of its own, since no form of
// the system opens it).
#include "support/FormDriver.h"
#include "gym/alunos/FrmCelular.h"
#include "gym/alunos/FrmFiliacao.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/FieldKit.h"
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QString Vazio = "(__)____-____";

// A form that offers the three boxes the mobile phones dialog works on.
struct Chamador : QWidget {
    Chamador()
    {
        setObjectName("FrmChamador");
        for (const char *n : {"TxtCelularR1", "TxtCelularR2", "TxtCelularR3"}) {
            auto *b = new MaskedEdit(MaskedEdit::Telefone, this);
            b->setObjectName(n);
            caixas << b;
        }
    }
    QStringList textos() const
    {
        QStringList l;
        for (MaskedEdit *b : caixas)
            l << b->texto();
        return l;
    }
    void poe(const QStringList &l)
    {
        for (int i = 0; i < 3; ++i)
            caixas[i]->setTexto(l[i]);
    }
    QList<MaskedEdit *> caixas;
};

} // namespace

class TstDialogosAluno : public QObject {
    Q_OBJECT
private slots:
    void filiacaoMostraEDevolve();
    void filiacaoDigitacao();
    void filiacaoLimpaEFechaSemCancelar();
    void filiacaoPeloNavegador();
    void celularesDoChamador();
    void celularesEnterELimpa();
    void celularesPeloNavegador();
};

void TstDialogosAluno::filiacaoMostraEDevolve()
{
    TestContext t;
    // A new member: two empty boxes.
    {
        FrmFiliacao f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        QCOMPARE(f.windowTitle(), QString("Dados Filiação"));
        QCOMPARE(f.TxtPai->text(), QString());
        QCOMPARE(f.TxtMae->text(), QString());
        QVERIFY(f.TxtPai->hasFocus());
        QCOMPARE(rotulo(&f, "LblPai")->text(), QString("Pai.......:"));
        QCOMPARE(rotulo(&f, "LblMae")->text(), QString("Mãe.......:"));
        QCOMPARE(f.CmdLimpar->text(), QString("&Limpa"));
        QCOMPARE(limiteDigitacao(f.TxtPai), 40);
        QCOMPARE(limiteDigitacao(f.TxtMae), 40);
    }
    // A stored member: its names, as stored; Esc after editing keeps the edits.
    FrmFiliacao f(t.ctx, nullptr);
    f.Pai = "JOSÉ da silva";
    f.Mae = "Ana Lima";
    QVERIFY(abre(&f));
    QCOMPARE(f.TxtPai->text(), QString("JOSÉ da silva"));
    QCOMPARE(f.TxtMae->text(), QString("Ana Lima"));
    f.TxtMae->setFocus();
    f.TxtMae->end(false);
    digita(f.TxtMae, " souza");
    QTest::keyClick(f.TxtMae, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.Pai, QString("JOSÉ da silva"));
    QCOMPARE(f.Mae, QString("Ana Lima Souza"));
}

void TstDialogosAluno::filiacaoDigitacao()
{
    TestContext t;
    FrmFiliacao f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    // A blank into the empty box is dropped; proper case while typing at the end.
    digita(f.TxtPai, " maria da silva");
    QCOMPARE(f.TxtPai->text(), QString("Maria Da Silva"));
    // A letter typed in the middle keeps the case it was typed in.
    f.TxtPai->setCursorPosition(5);
    digita(f.TxtPai, "X");
    QCOMPARE(f.TxtPai->text(), QString("MariaX Da Silva"));
    digita(f.TxtPai, QString(60, u'a'));
    QCOMPARE(f.TxtPai->text().size(), 40);
    // Enter moves to the mother's box; Enter there closes.
    enter(f.TxtPai);
    QVERIFY(f.TxtMae->hasFocus());
    digita(f.TxtMae, "ana");
    enter(f.TxtMae);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.Mae, QString("Ana"));
    QCOMPARE(f.Pai.size(), 40);
}

void TstDialogosAluno::filiacaoLimpaEFechaSemCancelar()
{
    TestContext t;
    FrmFiliacao f(t.ctx, nullptr);
    f.Pai = "José";
    f.Mae = "Ana";
    QVERIFY(abre(&f));
    clica(f.CmdLimpar);
    QCOMPARE(f.TxtPai->text(), QString());
    QCOMPARE(f.TxtMae->text(), QString());
    QVERIFY(f.TxtPai->hasFocus());
    f.close(); // the window's close box
    QCOMPARE(f.Pai, QString());
    QCOMPARE(f.Mae, QString());
}

void TstDialogosAluno::filiacaoPeloNavegador()
{
    TestContext t;
    t.nav->driver = [](const QString &, QWidget *w) {
        auto *f = qobject_cast<FrmFiliacao *>(w);
        if (!f || !abre(f))
            return 0;
        f->TxtMae->setFocus();
        f->TxtMae->selectAll();
        digita(f->TxtMae, "beatriz");
        QTest::keyClick(f->TxtMae, Qt::Key_Escape);
        return 0;
    };
    QString pai = "José", mae = "Ana";
    editaFiliacao(t.ctx, pai, mae);
    QCOMPARE(t.nav->opened, QStringList{"FrmFiliacao"});
    QCOMPARE(pai, QString("José"));
    QCOMPARE(mae, QString("Beatriz"));
}

void TstDialogosAluno::celularesDoChamador()
{
    TestContext t;
    Chamador c;
    const QStringList numeros{"(19)9123-4567", "(11)3232-1000", Vazio};
    c.poe(numeros);
    {
        FrmCelular f(t.ctx, &c);
        QVERIFY(abre(&f));
        QCOMPARE(f.windowTitle(), QString("Cadastro de Celular"));
        QCOMPARE(f.TxtTelefoneR1->texto(), numeros[0]);
        QCOMPARE(f.TxTTelefoneR2->texto(), numeros[1]);
        QCOMPARE(f.TxtTelefoneR3->texto(), numeros[2]);
        QCOMPARE(rotulo(&f, "LblCelular")->text(), QString("Celular..:"));
        QTest::keyClick(f.TxtTelefoneR1, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }
    QCOMPARE(c.textos(), numeros);

    // A partly typed number goes back as typed, prompts included.
    FrmCelular f(t.ctx, &c);
    QVERIFY(abre(&f));
    f.TxtTelefoneR3->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(f.TxtTelefoneR3->cursorPosition(), 1); // an empty box: the caret in its first place
    QVERIFY(!f.TxtTelefoneR3->hasSelectedText());
    QTest::keyClicks(f.TxtTelefoneR3, "119");
    f.close();
    QCOMPARE(c.textos(), (QStringList{numeros[0], numeros[1], "(11)9___-____"}));
}

void TstDialogosAluno::celularesEnterELimpa()
{
    TestContext t;
    Chamador c;
    c.poe({Vazio, Vazio, Vazio});
    FrmCelular f(t.ctx, &c);
    QVERIFY(abre(&f));
    QVERIFY(f.TxtTelefoneR1->hasFocus());
    // Enter on an empty box leaves the focus there; on a number it moves on.
    enter(f.TxtTelefoneR1);
    QVERIFY(f.TxtTelefoneR1->hasFocus());
    QTest::keyClicks(f.TxtTelefoneR1, "1991234567");
    enter(f.TxtTelefoneR1);
    QVERIFY(f.TxTTelefoneR2->hasFocus());
    enter(f.TxTTelefoneR2);
    QVERIFY(f.TxTTelefoneR2->hasFocus());
    // Entering a box with a number selects it whole.
    f.TxtTelefoneR1->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(f.TxtTelefoneR1->selectedText(), QString("(19)9123-4567"));
    // Clear: three empty masks and the focus in the first box.
    clica(f.CmdLimpar);
    QCOMPARE(f.TxtTelefoneR1->texto(), Vazio);
    QCOMPARE(f.TxTTelefoneR2->texto(), Vazio);
    QCOMPARE(f.TxtTelefoneR3->texto(), Vazio);
    QVERIFY(f.TxtTelefoneR1->hasFocus());
    // Enter in the third box closes, empty or not; the caller gets the empty masks.
    c.poe({"(19)9123-4567", Vazio, Vazio});
    f.TxtTelefoneR3->setFocus();
    enter(f.TxtTelefoneR3);
    QVERIFY(!f.isVisible());
    QCOMPARE(c.textos(), (QStringList{Vazio, Vazio, Vazio}));
}

void TstDialogosAluno::celularesPeloNavegador()
{
    TestContext t;
    Chamador c;
    c.poe({"(19)9123-4567", Vazio, Vazio});
    t.nav->driver = [](const QString &, QWidget *w) {
        auto *f = qobject_cast<FrmCelular *>(w);
        if (!f || !abre(f))
            return 0;
        f->TxTTelefoneR2->setFocus();
        QTest::keyClicks(f->TxTTelefoneR2, "1132321000");
        QTest::keyClick(f->TxTTelefoneR2, Qt::Key_Escape);
        return 0;
    };
    editaCelulares(t.ctx, &c);
    QCOMPARE(t.nav->opened, QStringList{"FrmCelular"});
    QCOMPARE(c.textos(), (QStringList{"(19)9123-4567", "(11)3232-1000", Vazio}));
}

QTEST_MAIN(TstDialogosAluno)
#include "tst_dialogosaluno.moc"
