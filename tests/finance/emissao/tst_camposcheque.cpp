// The entry boxes of the cheque form: completion, the order of entry, the resets,
// the date and amount rules, the number box's two states, the register markers and
// the hand-backs.
#include "EmissaoFormFixture.h"
#include "finance/emissao/ImpressaoCheque.h"
#include "finance/impcheque/DataValorChequeRegras.h"
#include "finance/payables/FrmLancCPagar.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::emissao;
using namespace kelmo::test;

namespace {

// Every box of a cheque filled as the program writes them (no focus moved).
void preenche(FrmImpChequeA &f)
{
    // Writing the boxes directly runs no lookup, so variables a lookup would set, such as
    // TipoGrupo, are not filled here; tests that need one set it themselves.
    preencheCheque(f);
    // preencheCheque leaves out the authoriser's description and the note. Both are added here so
    // that a reset which forgets one of them shows up.
    f.LblDescAutoriza->setText("ANA");
    escreve(f.TxtObservacao, "Nota");
}

// The registers, the authoriser among them, and the form opened with every box
// filled; none when something failed on the way.
std::unique_ptr<FrmImpChequeA> preenchido(TestContext &t)
{
    // A QVERIFY that fails inside a helper returns from that helper alone, so a failure reaches
    // the test as a null form. That is why callers check the pointer before using it.
    auto f = abreCheque(t, true);
    if (f)
        preenche(*f);
    return f;
}

// The text columns of a table of cases, in order.
void colunas(std::initializer_list<const char *> nomes)
{
    // The order of the names must match the order of the << values in the rows. Plain literals
    // streamed into a row become QString, which is why one column type serves them all.
    for (const char *n : nomes)
        QTest::addColumn<QString>(n);
}

// Null when no widget of the application has the focus; nome() accepts that.
QWidget *foco() { return QApplication::focusWidget(); }
// Comparing names instead of pointers makes a failure print which box had the focus, and a lost
// focus reads "(nada)" instead of dereferencing null.
QString nome(QWidget *w) { return w ? w->objectName() : QStringLiteral("(nada)"); }

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own TestContext and form, so registers, queued answers and
// shared state do not leak from one row to the next. Most tests start from a filled form, because
// a box whose predecessors are blank would send the focus back.
class TstCamposCheque : public QObject {
    Q_OBJECT
private slots:
    // A box entered before the one it waits for sends the focus back to it.
    void ordemDeEntrada_data()
    {
        // A row names the box entered, the box emptied beforehand, an amount to write instead of
        // 100,00, and the box that must end up with the focus. A blank second or third value
        // leaves the filled form as it is.
        colunas({"caixa", "esvazia", "valor", "destino"});
        QTest::newRow("agência sem banco") << "TxtAgencia" << "TxtBanco" << "" << "TxtBanco";
        QTest::newRow("conta sem agência") << "TxtConta" << "TxtAgencia" << "" << "TxtAgencia";
        QTest::newRow("número sem conta") << "TxtCheque" << "TxtConta" << "" << "TxtConta";
        QTest::newRow("data sem número") << "TxtData" << "TxtCheque" << "" << "TxtCheque";
        QTest::newRow("valor sem data") << "TxtValor" << "TxtData" << "" << "TxtData";
        QTest::newRow("empresa sem valor") << "TxtEmpresa" << "TxtValor" << "" << "TxtValor";
        // The company box asks for an amount other than zero: with 0,00 the focus returns to the
        // amount. The authoriser row with the same 0,00 stays where it is, since there a filled
        // amount box is enough.
        QTest::newRow("empresa com zero") << "TxtEmpresa" << "" << "0,00" << "TxtValor";
        QTest::newRow("conta contábil sem empresa") << "TxtGrupo" << "TxtEmpresa" << "" << "TxtEmpresa";
        QTest::newRow("autorizador sem valor") << "TxtAutoriza" << "TxtValor" << "" << "TxtValor";
        QTest::newRow("autorizador com zero") << "TxtAutoriza" << "" << "0,00" << "TxtAutoriza";
        QTest::newRow("nominal sem autorizador") << "TxtNominal" << "TxtAutoriza" << "" << "TxtAutoriza";
        QTest::newRow("observação sem autorizador") << "TxtObservacao" << "TxtAutoriza" << "" << "TxtAutoriza";
        // The control row: with nothing missing the focus stays in the box entered, so the other
        // rows cannot pass merely because the focus refuses to move.
        QTest::newRow("tudo preenchido") << "TxtNominal" << "" << "" << "TxtNominal";
    }
    void ordemDeEntrada()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, esvazia);
        QFETCH(QString, valor);
        QFETCH(QString, destino);
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        if (!valor.isEmpty())
            escreve(f->TxtValor, valor);
        // The date is emptied through the masked box's own setTexto; the remaining boxes named in
        // the table are line edits found by object name, so the names in the rows must match the
        // form's.
        if (esvazia == "TxtData")
            f->TxtData->setTexto(QString());
        else if (!esvazia.isEmpty())
            escreve(f->findChild<QLineEdit *>(esvazia), QString());
        // Looked up as a plain QWidget because the rows also name the date and the note, and the
        // note is a multi-line box.
        foca(f->findChild<QWidget *>(caixa));
        QCOMPARE(nome(foco()), destino);
    }

    // Leaving the date box: the two-digit-year window, the refusals, Enter's today.
    void dataAoSair_data()
    {
        // mostrado is the text with its mask blanks, comEnter chooses between Enter and moving the
        // focus away, fica is what the box must show afterwards and mensagem the message, blank
        // for none.
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("comEnter");
        QTest::addColumn<QString>("fica");
        QTest::addColumn<QString>("mensagem");
        const QString invalida = impcheque::textoDataInvalida(), passada = impcheque::textoDataPassada();
        QTest::newRow("vazia, saindo") << "" << false << "__/__/____" << "";
        // Enter on the blank date fills in the current day, which in these tests is 05/03/2024.
        // Simply leaving the blank box, as in the row above, fills nothing and complains of
        // nothing.
        QTest::newRow("vazia, Enter") << "" << true << "05/03/2024" << "";
        QTest::newRow("ano 30") << "25/12/30__" << false << "25/12/2030" << "";
        QTest::newRow("ano 50") << "25/12/50__" << true << "25/12/2050" << "";
        // The window turns between 50 and 51: "50" is read as 2050 and accepted, while "51"
        // becomes 1951, a real date that is refused for being in the past and not for being
        // malformed.
        QTest::newRow("ano 51 é 1951") << "25/12/51__" << false << "__/__/____" << passada;
        QTest::newRow("ano 75 é 1975") << "25/12/75__" << false << "__/__/____" << passada;
        // Three digits are not widened to a century. The year is taken as 204, so the refusal is
        // the one for a past date.
        QTest::newRow("três dígitos") << "25/12/204_" << false << "__/__/____" << passada;
        QTest::newRow("31 de fevereiro") << "31/02/2030" << false << "__/__/____" << invalida;
        QTest::newRow("só dia e mês") << "25/12/____" << false << "__/__/____" << invalida;
        // Together with the next row this fixes the limit: the day before the current one is
        // refused, the current day itself is accepted.
        QTest::newRow("ontem") << "04/03/2024" << false << "__/__/____" << passada;
        QTest::newRow("hoje") << "05/03/2024" << false << "05/03/2024" << "";
    }
    void dataAoSair()
    {
        QFETCH(QString, mostrado);
        QFETCH(bool, comEnter);
        QFETCH(QString, fica);
        QFETCH(QString, mensagem);
        TestContext t;
        // Some rows show a message and others none, so no answer is queued in advance; the text is
        // compared below instead.
        t.msgs->lenient = true;
        auto f = preenchido(t);
        QVERIFY(f);
        f->TxtData->setTexto(mostrado);
        foca(f->TxtData);
        QCOMPARE(foco(), f->TxtData);
        if (comEnter)
            enter(f->TxtData);
        else
            foca(f->CmdLimpar);
        // Focus moves that the form has posted to the event loop must run before the box and the
        // focus are read.
        QCoreApplication::processEvents();
        QCOMPARE(f->TxtData->texto(), fica);
        QCOMPARE(t.msgs->lastText(), mensagem);
        if (!mensagem.isEmpty()) {
            QCOMPARE(foco(), f->TxtData);
            // A date that does not exist comes with style 16 and one beep, a past one with style
            // 64 and no beep. Either way the box is emptied and keeps the focus, even when the
            // user was already on the way to another control.
            QCOMPARE(t.msgs->lastStyle(), mensagem == impcheque::textoDataInvalida() ? 16 : 64);
            QCOMPARE(t.msgs->beeps, mensagem == impcheque::textoDataInvalida() ? 1 : 0);
        }
    }

    // F2 in the date box takes the calendar's day.
    void calendarioNaData()
    {
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        foca(f->TxtData);
        // A leftover value is planted so that the handler can prove the form empties
        // DataCalendario before opening the calendar. Otherwise a calendar closed without a choice
        // could hand back an old day.
        t.ctx.st.DataCalendario = "antiga";
        QString antes = "?";
        t.nav->onOpen["FrmCalen"] = [&] {
            antes = t.ctx.st.DataCalendario;
            t.ctx.st.DataCalendario = "20/03/2024";
            return 1;
        };
        QTest::keyClick(f->TxtData, Qt::Key_F2);
        QCOMPARE(antes, QString());
        QCOMPARE(f->TxtData->texto(), QString("20/03/2024"));
        // The hand-back is emptied once it has been read, so the next user of the shared field
        // does not find this day in it.
        QVERIFY(t.ctx.st.DataCalendario.isEmpty());
        QCOMPARE(t.nav->opened.count("FrmCalen"), 1);
    }

    // The amount: the point typed as a comma, letters wiping it, Enter's format and
    // where it leads, and no more than the largest amount written out.
    void valor_data()
    {
        // digitado is typed key by key, texto is what the box shows while typing, aposEnter what
        // Enter leaves in it, and destino where the focus ends.
        colunas({"digitado", "texto", "aposEnter", "destino"});
        // Typing 1234.5 shows 1234,5 at once; Enter then adds the thousands point and the second
        // decimal, 1.234,50, and moves on to the company.
        QTest::newRow("ponto vira vírgula") << "1234.5" << "1234,5" << "1.234,50" << "TxtEmpresa";
        // The letter wipes the digits before it too, not just itself. Enter on the box left blank
        // writes 0,00, and a zero amount does not let the focus go on.
        QTest::newRow("letra apaga") << "12a" << "" << "0,00" << "TxtValor";
        QTest::newRow("vazio vira zero") << "" << "" << "0,00" << "TxtValor";
        QTest::newRow("zero fica") << "0" << "0" << "0,00" << "TxtValor";
        QTest::newRow("o maior") << "9999999,99" << "9999999,99" << "9.999.999,99" << "TxtEmpresa";
        // One cent above the row before would already be too much; here the text is accepted while
        // typed, and Enter refuses it, empties the box and keeps the focus there.
        QTest::newRow("acima do maior") << "10000000" << "10000000" << "" << "TxtValor";
    }
    void valor()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(QString, aposEnter);
        QFETCH(QString, destino);
        TestContext t;
        t.msgs->lenient = true;
        auto f = preenchido(t);
        QVERIFY(f);
        // The filled form already holds 100,00. The box is emptied before the focus enters it, so
        // the typed keys are not added to that text.
        escreve(f->TxtValor, QString());
        foca(f->TxtValor);
        digita(f->TxtValor, digitado);
        QCOMPARE(f->TxtValor->text(), texto);
        enter(f->TxtValor);
        QCoreApplication::processEvents();
        QCOMPARE(f->TxtValor->text(), aposEnter);
        QCOMPARE(nome(foco()), destino);
        if (digitado == "10000000")
            QCOMPARE(t.msgs->lastText(), impcheque::textoValorAcimaDoMaximo());
    }

    // Payee and note re-cased whoever fills them; Enter's moves; no leading blank.
    void nominalEObservacao()
    {
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        // Written by the program and not typed, to show that the re-casing does not depend on
        // keystrokes. Every word gets a capital, the short "Da" included.
        escreve(f->TxtNominal, "MARIA DA SILVA");
        QCOMPARE(f->TxtNominal->text(), QString("Maria Da Silva"));
        foca(f->TxtNominal);
        enter(f->TxtNominal);
        QCOMPARE(foco(), f->TxtObservacao);
        escreve(f->TxtObservacao, QString());
        digita(f->TxtObservacao, " pago em dia");
        QCOMPARE(f->TxtObservacao->text(), QString("Pago Em Dia"));
        // With the save button disabled Enter has nowhere to go: the focus stays in the note, and
        // the text compared below shows that no line break was added either.
        f->CmdGravar->setEnabled(false);
        enter(f->TxtObservacao);
        QCOMPARE(foco(), f->TxtObservacao);
        QCOMPARE(f->TxtObservacao->text(), QString("Pago Em Dia"));
        f->CmdGravar->setEnabled(true);
        enter(f->TxtObservacao);
        QCOMPARE(foco(), f->CmdGravar);

        // Typed inside the note, the re-casing keeps the caret where it was.
        foca(f->TxtObservacao);
        // Position 4 is just after "Pago". Typing a blank and x gives "Pago X Em Dia" with the
        // caret at 6, and y then lands at 7. Had the re-casing thrown the caret to the end, the y
        // would have been appended after "Dia".
        f->TxtObservacao->setCursorPosition(4);
        digita(f->TxtObservacao, " x");
        digita(f->TxtObservacao, "y");
        QCOMPARE(f->TxtObservacao->text(), QString("Pago Xy Em Dia"));
        QCOMPARE(f->TxtObservacao->cursorPosition(), 7);
        // Three lines that wrap, 200 characters at most, typed or pasted.
        QVERIFY(f->TxtObservacao->height() >= 3 * f->TxtObservacao->fontMetrics().lineSpacing());
        QCOMPARE(f->TxtObservacao->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // From 198 characters there is room for b and c but not for d, hence a text of 200 ending
        // in "abc". Pasting into the full box must add nothing.
        escreve(f->TxtObservacao, QString(198, u'a'));
        f->TxtObservacao->moveCursor(QTextCursor::End);
        digita(f->TxtObservacao, "bcd");
        QCOMPARE(f->TxtObservacao->text().size(), 200);
        QVERIFY(f->TxtObservacao->text().endsWith("abc"));
        cola(f->TxtObservacao, "mais");
        QCOMPARE(f->TxtObservacao->text().size(), 200);
    }

    // Entering the number box starts the cheque's details afresh, keeping what a
    // payables choice filled; entering the agency resets them and the account.
    void resets()
    {
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        // Set by hand because writing the account box runs no search. Without a value here the
        // later check that entering the number empties TipoGrupo would prove nothing.
        f->TipoGrupo = "D";
        foca(f->TxtCheque);
        QCOMPARE(foco(), f->TxtCheque);
        QCOMPARE(f->TxtCheque->text(), QString("000100"));
        QVERIFY(f->TxtData->estaVazio());
        for (QLineEdit *b : {f->TxtValor, f->TxtEmpresa, f->TxtGrupo, f->TxtAutoriza, f->TxtNominal})
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QVERIFY(f->TxtObservacao->text().isEmpty());
        QVERIFY(f->LblDescAutoriza->text().isEmpty());
        QVERIFY(f->TipoGrupo.isEmpty());
        // The digits stand for save, delete and print in that order: a new cheque can be saved,
        // but there is none stored yet to delete or print.
        QCOMPARE(botoes(*f), QString("100"));

        // "Sim" with nothing chosen falls back to "Não" on entering the number.
        foca(f->CmdLimpar);
        preenche(*f);
        f->OptSim->click();
        QVERIFY(f->TxtCp->isVisible());
        foca(f->TxtCheque);
        QVERIFY(f->OptNao->isChecked());
        QVERIFY(!f->TxtCp->isVisible());

        // With a payable chosen the amount, account and payee stay.
        preenche(*f);
        f->OptSim->click();
        // The code 1 finds title 00001 of the payables' scenario, and its 500,00 takes the place
        // of the 100,00 that preenche wrote.
        escreve(f->TxtCp, "1");
        f->enterCp();
        QCOMPARE(f->TxtValor->text(), QString("500,00"));
        foca(f->TxtAgencia); // away, then back
        // preenche writes 100,00 and "Fulano" over the boxes again. The 500,00 and "Pesos E
        // Companhia Ltda" checked below therefore come from the payable and not from the filling.
        preenche(*f);
        f->OptSim->click();
        f->ListaDados();
        foca(f->TxtCheque);
        QCOMPARE(f->TxtValor->text(), QString("500,00"));
        QCOMPARE(f->TxtGrupo->text(), QString("0300"));
        QCOMPARE(f->TxtNominal->text(), QString("Pesos E Companhia Ltda"));
        // The company and the note do not belong to what the payable supplies, so they are cleared
        // even in this state.
        QVERIFY(f->TxtEmpresa->text().isEmpty());
        QVERIFY(f->TxtObservacao->text().isEmpty());

        // The agency entered: the account and the details go, the payee stays.
        f->OptNao->click();
        preenche(*f);
        foca(f->TxtAgencia);
        QCOMPARE(foco(), f->TxtAgencia);
        QVERIFY(f->TxtConta->text().isEmpty());
        QVERIFY(f->LblDescConta->text().isEmpty());
        for (QLineEdit *b : {f->TxtCheque, f->TxtValor, f->TxtEmpresa, f->TxtGrupo})
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QVERIFY(f->TxtObservacao->text().isEmpty());
        // Here the two entry points differ: entering the number clears the authoriser and the
        // payee as well, entering the agency leaves both.
        QCOMPARE(f->TxtAutoriza->text(), QString("004"));
        QCOMPARE(f->TxtNominal->text(), QString("Fulano"));
    }

    // An issued cheque called back by its number is shown read-only; a new number
    // typed afterwards opens the boxes again.
    void numero()
    {
        TestContext t;
        cadastrosDoCheque(t, true);
        Cheque a = chequePadrao("000100", 10000);
        // chequePadrao carries the bank as "1". The cheque is stored here without passing through
        // the form, so it gets the completed code, 001, that the form works with.
        a.banco = "001";
        auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(f);
        preenche(*f);
        // No cheque issued yet: Enter on the empty box says so.
        foca(f->TxtCheque);
        escreve(f->TxtCheque, QString());
        t.msgs->answer(Resp::Ok);
        enter(f->TxtCheque);
        QCOMPARE(t.msgs->lastText(), QString("Não há nenhum cheque cadastrado."));
        QCOMPARE(t.msgs->lastStyle(), 64);
        // With no cheque issued the message takes the place of the lookup, which must not open on
        // an empty list.
        QVERIFY(t.nav->opened.isEmpty());

        // Saved through the rules while the form is already open, so finding it on Enter shows
        // that the form reads the table at that moment and not when it opens.
        QVERIFY(gravaCheque(t.ctx, a, Modo::Avulso, false).gravado());
        digita(f->TxtCheque, "000100");
        enter(f->TxtCheque);
        // With the details shown read-only there is no entry box to go on to, so the focus goes to
        // the clear button.
        QCOMPARE(foco(), f->CmdLimpar);
        QCOMPARE(f->TxtValor->text(), QString("100,00"));
        QCOMPARE(f->TxtNominal->text(), QString("Pesos E Companhia Ltda"));
        QCOMPARE(f->TxtObservacao->text(), QString("Pagamento De Halteres"));
        QCOMPARE(f->LblProcessamento->text(), QString("05/03/2024"));
        // The opposite of a new cheque: saving is off, deleting and printing are on.
        QCOMPARE(botoes(*f), QString("011"));
        // The lookup buttons are checked along with the boxes, since an enabled one could still
        // change a code of the issued cheque. The list type is spelled out because the widgets are
        // of different classes.
        for (QWidget *w : std::initializer_list<QWidget *>{f->TxtData, f->TxtValor, f->TxtEmpresa, f->TxtGrupo,
                                                           f->TxtAutoriza, f->TxtNominal, f->TxtObservacao,
                                                           f->CmdEmpresa, f->CmdGrupo, f->CmdAutoriza})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));

        // A number not issued: the new-cheque state, the boxes open, on to the date.
        foca(f->TxtCheque);
        // Entering the box is enough to leave the read-only state, before another number is typed.
        QCOMPARE(botoes(*f), QString("100"));
        escreve(f->TxtCheque, "000101");
        enter(f->TxtCheque);
        QCOMPARE(foco(), f->TxtData);
        QVERIFY(f->TxtData->isEnabled());
        QVERIFY(f->TxtValor->isEnabled());
        QCOMPARE(botoes(*f), QString("100"));

        // The lookup on Enter: the cheque cleared first, the hand-back emptied
        // before it opens; a number chosen is shown.
        foca(f->TxtCheque);
        escreve(f->TxtCheque, QString());
        t.ctx.st.NumCheque = "antigo";
        QString antes = "?", bancoDado;
        t.nav->onOpen["PesquisaCheque"] = [&] {
            antes = t.ctx.st.NumCheque;
            bancoDado = t.ctx.st.CodBanco;
            // The number comes back padded with blanks on the right; the form must trim it, or the
            // box would not show 000100.
            t.ctx.st.NumCheque = "000100    ";
            return 1;
        };
        enter(f->TxtCheque);
        QCOMPARE(antes, QString());
        // The bank travels to the lookup in the shared CodBanco. It is emptied again after the
        // lookup closes, so that it cannot be taken for a bank handed back.
        QCOMPARE(bancoDado, QString("001"));
        QCOMPARE(f->TxtCheque->text(), QString("000100"));
        QCOMPARE(botoes(*f), QString("011"));
        QVERIFY(t.ctx.st.NumCheque.isEmpty());
        QVERIFY(t.ctx.st.CodBanco.isEmpty());
        // Closed without a choice: empty, new cheque.
        foca(f->TxtCheque);
        escreve(f->TxtCheque, QString());
        t.ctx.st.NumCheque = "antigo";
        // A result of 0 means closed without a choice. The planted "antigo" must not reach the
        // box, and this time the lookup is opened by its button and not by Enter.
        t.nav->onOpen["PesquisaCheque"] = [] { return 0; };
        f->CmdCheque->click();
        QVERIFY(f->TxtCheque->text().isEmpty());
        QCOMPARE(botoes(*f), QString("100"));
    }

    // Codes completed with zeros and sought; what each box shows and where it leads.
    void completaEBusca_data()
    {
        // caixa is the box typed in, fica its text after Enter, rotulo the label that shows the
        // description, and destino the box that receives the focus.
        colunas({"caixa", "digitado", "fica", "rotulo", "descricao", "destino"});
        QTest::newRow("banco") << "TxtBanco" << "1" << "001" << "LblDescBanco" << "BB" << "TxtAgencia";
        // The agency and the account are kept as typed. Bank, company and authoriser are completed
        // to three digits, 1 becoming 001, and the budget account to four, 300 becoming 0300.
        QTest::newRow("agência") << "TxtAgencia" << "1234" << "1234" << "LblDescAgencia" << "CENTRO" << "TxtConta";
        QTest::newRow("conta") << "TxtConta" << AccountKey{}.conta << AccountKey{}.conta << "LblDescConta"
                               << "ACADEMIA KELMO" << "OptNao";
        QTest::newRow("empresa") << "TxtEmpresa" << "1" << "001" << "LblDescEmpresa" << "KELMO" << "TxtGrupo";
        QTest::newRow("conta contábil") << "TxtGrupo" << "300" << "0300" << "LblDescGrupo" << "DESPESAS"
                                        << "TxtAutoriza";
        QTest::newRow("autorizador") << "TxtAutoriza" << "4" << "004" << "LblDescAutoriza" << "ANA" << "TxtNominal";
    }
    void completaEBusca()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        QFETCH(QString, rotulo);
        QFETCH(QString, descricao);
        QFETCH(QString, destino);
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        QLineEdit *box = f->findChild<QLineEdit *>(caixa);
        foca(box);
        QCOMPARE(foco(), box);
        escreve(box, QString());
        // The old description must be gone together with the code. This also ensures that the text
        // compared after Enter comes from the search and not from the earlier filling.
        QVERIFY(f->findChild<QLabel *>(rotulo)->text().isEmpty());
        digita(box, digitado);
        enter(box);
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), fica);
        QCOMPARE(f->findChild<QLabel *>(rotulo)->text(), descricao);
        QCOMPARE(nome(foco()), destino);
        // The boxes and labels do not show these values: the bank's full name, where the label has
        // the abbreviation, the agency's city and the account's type are kept in variables of the
        // form.
        if (caixa == "TxtBanco")
            QCOMPARE(f->NomeBanco, QString("Banco do Brasil"));
        if (caixa == "TxtAgencia")
            QCOMPARE(f->CidadeAgencia, QString("Porto Alegre"));
        if (caixa == "TxtGrupo")
            QCOMPARE(f->TipoGrupo, QString("D"));
    }

    // An agency and an account typed in another letter case than stored are found,
    // by Enter or on leaving; each box then shows its key as stored.
    void outraCaixa_data()
    {
        colunas({"agencia", "conta"});
        QTest::addColumn<bool>("comEnter");
        QTest::newRow("Enter") << "ab12" << "45678-x" << true;
        QTest::newRow("leaving") << "aB12" << "45678-x" << false;
        QTest::newRow("as stored") << "AB12" << "45678-X" << true;
    }
    void outraCaixa()
    {
        QFETCH(QString, agencia);
        QFETCH(QString, conta);
        QFETCH(bool, comEnter);
        TestContext t;
        cadastrosDoCheque(t);
        // A second agency of bank 001, beside 1234, whose key contains letters; the account
        // inserted next hangs on the same key, AB12.
        QVERIFY(t.db().table("agencia").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"nome", "SUL"},
                                                {"cidade", "Canoas"}}).ok());
        QVERIFY(t.db().table("ContaCorrente").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"conta", "45678-X"},
                                                      {"correntista", "LETRAS"}}).ok());
        auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(f);
        foca(f->TxtBanco);
        digita(f->TxtBanco, "1");
        enter(f->TxtBanco);
        QCoreApplication::processEvents();
        QCOMPARE(nome(foco()), QString("TxtAgencia"));
        digita(f->TxtAgencia, agencia);
        // Moving the focus is the other way to trigger the search. Both ways must replace the
        // typed text by the stored AB12, because the account is then sought under that agency.
        if (comEnter)
            enter(f->TxtAgencia);
        else
            foca(f->TxtConta);
        QCoreApplication::processEvents();
        QCOMPARE(nome(foco()), QString("TxtConta"));
        QCOMPARE(f->TxtAgencia->text(), QString("AB12"));
        QCOMPARE(f->LblDescAgencia->text(), QString("SUL"));
        QCOMPARE(f->CidadeAgencia, QString("Canoas"));
        digita(f->TxtConta, conta);
        if (comEnter) {
            enter(f->TxtConta);
            QCoreApplication::processEvents();
            QCOMPARE(nome(foco()), QString("OptNao"));
        } else {
            foca(f->OptNao);
            QCoreApplication::processEvents();
        }
        QCOMPARE(f->TxtConta->text(), QString("45678-X"));
        QCOMPARE(f->LblDescConta->text(), QString("LETRAS"));
        // A search that minded the letter case would have ended in the question whether to
        // register the code, so silence is part of the result.
        QVERIFY(t.msgs->shown.isEmpty());
    }

    // Codes that are not registered: the question or the refusal, with its text.
    void naoCadastrados_data()
    {
        colunas({"caixa", "digitado", "texto"});
        QTest::addColumn<int>("estilo");
        QTest::newRow("banco") << "TxtBanco" << "9"
                               << "Atenção!!! Este banco não está cadastro. Deseja cadastrar?" << 36;
        QTest::newRow("agência") << "TxtAgencia" << "0123"
                                 << "Atenção!!! Esta agência não está cadastra. Deseja cadastrar?" << 36;
        QTest::newRow("conta") << "TxtConta" << "1"
                               << "Atenção!!! Esta conta não está cadastra. Deseja cadastrar?" << 36;
        // The company is the exception: its message is a plain refusal with no offer to register,
        // so it has another style and is answered with Ok.
        QTest::newRow("empresa") << "TxtEmpresa" << "9" << "Atenção!!! Esta empresa não está cadastrada. Verifique!"
                                 << 64;
        QTest::newRow("conta contábil") << "TxtGrupo" << "9"
                                        << "Atenção!!! Esta conta não está cadastrada. Deseja cadastrar?" << 36;
        QTest::newRow("autorizador") << "TxtAutoriza" << "9"
                                     << "Atenção!!! Este autorizador não está cadastrado. Deseja cadastrá-lo?" << 36;
    }
    void naoCadastrados()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(int, estilo);
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        QLineEdit *box = f->findChild<QLineEdit *>(caixa);
        foca(box);
        escreve(box, QString());
        digita(box, digitado);
        // Style 36 is the question with an offer to register, answered No here; the company's
        // refusal takes Ok.
        t.msgs->answer(estilo == 36 ? Resp::No : Resp::Ok);
        t.msgs->lenient = true; // the leave checks that may follow
        enter(box);
        QVERIFY(t.msgs->shown.size() >= 1);
        // The first message is compared, not the last, because the checks made on leaving may add
        // others after it.
        QCOMPARE(t.msgs->shown.first().text, texto);
        QCOMPARE(t.msgs->shown.first().style, estilo);
        // An unregistered code is erased and the focus held, so it cannot stay in the box and be
        // saved with the cheque.
        QVERIFY(box->text().isEmpty());
        QCOMPARE(foco(), box);
        QVERIFY(t.nav->opened.isEmpty());
    }

    // A seek the database fails is reported once; nothing is asked and the code stays.
    void erroNaBusca_data()
    {
        colunas({"caixa", "tabela", "digitado"});
        QTest::newRow("banco") << "TxtBanco" << "Banco" << "001";
        QTest::newRow("agência") << "TxtAgencia" << "agencia" << "1234";
        // The account 999 is not registered, so a failed seek mistaken for "not found" would bring
        // up the offer to register it.
        QTest::newRow("conta") << "TxtConta" << "ContaCorrente" << "999";
        QTest::newRow("empresa") << "TxtEmpresa" << "Empresa" << "001";
    }
    void erroNaBusca()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, tabela);
        QFETCH(QString, digitado);
        TestContext t;
        auto f = preenchido(t);
        QVERIFY(f);
        QLineEdit *box = f->findChild<QLineEdit *>(caixa);
        foca(box);
        escreve(box, digitado);
        // Dropped once the form is open and filled, so the seek on Enter is the step that fails
        // and not the opening.
        QVERIFY(t.db().exec("DROP TABLE " + tabela).ok());
        t.msgs->answer(Resp::Ok);
        enter(box);
        QCOMPARE(t.msgs->shown.size(), 1);
        // The offers to register contain "Deseja", so its absence shows the failure was not taken
        // for a missing code. The typed code also stays, unlike one that is not registered.
        QVERIFY(!t.msgs->lastText().contains("Deseja"));
        QCOMPARE(box->text(), digitado);
        QVERIFY(t.nav->opened.isEmpty());
    }

    // Registered on the spot: the bank and the account come back through their
    // markers when the register closes; the payables mode is not ended by them.
    void marcadores()
    {
        TestContext t;
        auto f = abreCheque(t, true);
        QVERIFY(f);
        foca(f->TxtBanco);
        digita(f->TxtBanco, "7");
        QString origem;
        t.nav->onOpen["FrmBanco"] = [&] {
            origem = t.ctx.st.Origem;
            // The handler plays the register: it adds the bank with its full code 007 but hands
            // back 7, so the form must complete the code before seeking it.
            t.db().table("Banco").insert({{"codigo", "007"}, {"nome", "Banco Sete"}, {"abreviacao", "B7"}});
            t.ctx.st.CodBanco = "7";
            return 1;
        };
        t.msgs->answer(Resp::Yes);
        enter(f->TxtBanco);
        QCoreApplication::processEvents();
        QCOMPARE(origem, QString("banco"));
        // Marker and code are both emptied once used; left behind, they could be taken for the
        // hand-back of a later opening.
        QVERIFY(t.ctx.st.Origem.isEmpty());
        QVERIFY(t.ctx.st.CodBanco.isEmpty());
        QCOMPARE(f->TxtBanco->text(), QString("007"));
        QCOMPARE(f->LblDescBanco->text(), QString("B7"));
        QCOMPARE(foco(), f->TxtAgencia);
        QCOMPARE(f->NomeBanco, QString("Banco Sete")); // the bank box left

        // The account: the marker, the bank and agency handed to the register.
        foca(f->TxtBanco);
        escreve(f->TxtBanco, "001");
        foca(f->TxtAgencia);
        escreve(f->TxtAgencia, "1234");
        foca(f->TxtConta);
        digita(f->TxtConta, "999");
        QString banco, agencia;
        t.nav->onOpen["FrmContaCorrente"] = [&] {
            origem = t.ctx.st.Origem;
            banco = t.ctx.st.CodBanco;
            agencia = t.ctx.st.CodAgencia;
            // The code handed back differs from the 999 typed, so the box must follow the register
            // and not keep what was typed.
            t.ctx.st.CodConta = AccountKey{}.conta; // an account altered there
            return 1;
        };
        t.msgs->answer(Resp::Yes);
        enter(f->TxtConta);
        QCoreApplication::processEvents();
        QCOMPARE(origem, QString("conta"));
        QCOMPARE(banco, QString("001"));
        QCOMPARE(agencia, QString("1234"));
        QVERIFY(t.ctx.st.Origem.isEmpty());
        QCOMPARE(f->TxtConta->text(), AccountKey{}.conta);
        QCOMPARE(f->LblDescConta->text(), QString("ACADEMIA KELMO"));
    }

    // Lookups on Enter in the empty boxes hand their codes back.
    void devolucoes()
    {
        TestContext t;
        auto f = abreCheque(t, true);
        QVERIFY(f);
        t.nav->onOpen["PesquisaBanco"] = [&] { t.ctx.st.CodBanco = "1"; return 1; };
        t.nav->onOpen["PesquisaAgencia"] = [&] {
            // The agency lookup answers only if the form handed over the completed bank code.
            // Otherwise it closes without a choice and the comparison of the agency below fails.
            if (t.ctx.st.CodBanco != "001")
                return 0;
            t.ctx.st.CodAgencia = "1234";
            return 1;
        };
        t.nav->onOpen["PesquisaConta"] = [&] { t.ctx.st.CodConta = AccountKey{}.conta; return 1; };
        foca(f->TxtBanco);
        enter(f->TxtBanco);
        QCOMPARE(f->TxtBanco->text(), QString("001"));
        QCOMPARE(foco(), f->TxtAgencia);
        // No focus is set between these Enters: each one relies on the previous lookup having
        // moved on to the next box, so the whole chain is tested.
        enter(f->TxtAgencia);
        QCOMPARE(f->TxtAgencia->text(), QString("1234"));
        QCOMPARE(foco(), f->TxtConta);
        enter(f->TxtConta);
        QCOMPARE(f->TxtConta->text(), AccountKey{}.conta);
        QCOMPARE(foco(), f->OptNao);
        QVERIFY(t.ctx.st.CodBanco.isEmpty());

        // The budget account and the authoriser.
        preenche(*f);
        t.nav->onOpen["PesquisaPlanoConta"] = [&] { t.ctx.st.CodPlanoConta = "300"; return 1; };
        t.nav->onOpen["PesquisaAutorizador"] = [&] { t.ctx.st.CodAutorizador = "4"; return 1; };
        escreve(f->TxtGrupo, QString());
        foca(f->TxtGrupo);
        enter(f->TxtGrupo);
        QCOMPARE(f->TxtGrupo->text(), QString("0300"));
        QCOMPARE(foco(), f->TxtAutoriza);
        QCOMPARE(f->TipoGrupo, QString("D"));
        escreve(f->TxtAutoriza, QString());
        enter(f->TxtAutoriza);
        QCOMPARE(f->TxtAutoriza->text(), QString("004"));
        QCOMPARE(f->LblDescAutoriza->text(), QString("ANA"));
        QCOMPARE(foco(), f->TxtNominal);
        QVERIFY(t.ctx.st.CodPlanoConta.isEmpty());
        QVERIFY(t.ctx.st.CodAutorizador.isEmpty());
    }

    // Handed over by the payables: straight to the date, nothing sought or reset;
    // entering the bank box afterwards resets the details.
    void modoExterno()
    {
        TestContext t;
        cadastrosDoCheque(t, true);
        const pagar::ChequeHandOver h = chequeEntregue();
        AccountKey k;
        // The origin and the handed-over cheque must both be in place before the form opens,
        // because opening is when it decides to go straight to the date.
        t.ctx.st.Origem = "CPagar";
        FrmImpChequeA f(t.ctx, nullptr);
        f.TipoGrupo = "C";
        FrmLancCPagar::entregaCheque(&f, h);
        QVERIFY(abre(&f));
        QCoreApplication::processEvents();
        QCOMPARE(foco(), f.TxtData);
        // The hand-over flag serves for the opening alone. Once it is down, entering a box resets
        // as usual, which the bank box shows next.
        QVERIFY(!f.paraExterno());
        QCOMPARE(f.TxtCheque->text(), QString("000100"));
        QCOMPARE(f.TxtEmpresa->text(), QString("001"));
        QCOMPARE(f.TxtGrupo->text(), QString("0300"));
        foca(f.TxtBanco);
        QCOMPARE(foco(), f.TxtBanco);
        QVERIFY(f.TxtCheque->text().isEmpty());
        QVERIFY(f.TxtData->estaVazio());
        QVERIFY(f.TxtValor->text().isEmpty());
        QVERIFY(f.TxtEmpresa->text().isEmpty());
        QVERIFY(f.TxtGrupo->text().isEmpty());
        // The account survives: entering the bank box clears the cheque's number and details, not
        // the account.
        QCOMPARE(f.TxtConta->text(), k.conta);

        // A bank registered on the spot replaces "CPagar" with its marker, but the
        // handed-over cheque is still the one saved without a posting.
        escreve(f.TxtBanco, QString());
        digita(f.TxtBanco, "9");
        t.nav->onOpen["FrmBanco"] = [&] {
            // Bank 1 is already among the registers as 001, so the handler has nothing to insert.
            t.ctx.st.CodBanco = "1";
            return 1;
        };
        t.msgs->answer(Resp::Yes);
        enter(f.TxtBanco);
        QCoreApplication::processEvents();
        QVERIFY(t.ctx.st.Origem.isEmpty());
        QCOMPARE(f.TxtBanco->text(), QString("001"));
        // The reset and the new bank may have changed these boxes, so the account and number of
        // the handed-over cheque are written back before asking for the mode.
        escreve(f.TxtConta, k.conta);
        escreve(f.TxtCheque, "000100");
        QVERIFY(f.modoPagar());
        f.reject();
    }

    // The bank's name and the agency's city stay for the next opening; the
    // account type does not.
    void variaveisEntreAberturas()
    {
        TestContext t;
        cadastrosDoCheque(t, true);
        {
            // The inner block destroys the first form before the second is built, so whatever the
            // second one shows was kept outside the form object.
            auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
            QVERIFY(f);
            f->NomeBanco = "Banco do Brasil";
            f->CidadeAgencia = "Porto Alegre";
            f->TipoGrupo = "D";
            f->reject();
        }
        auto g = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(g);
        QCOMPARE(g->NomeBanco, QString("Banco do Brasil"));
        QCOMPARE(g->CidadeAgencia, QString("Porto Alegre"));
        QVERIFY(g->TipoGrupo.isEmpty());
    }
};

// Starts the application object that the widgets and the focus calls need. The moc output is
// included after the class because the class is declared in a source file and not in a header.
QTEST_MAIN(TstCamposCheque)
#include "tst_camposcheque.moc"
