/*
 * Checks how a form opened for an answer hands it back through a string variable of the
 * application state. The main test runs a table of cases: a callback on the test navigator plays
 * the opened form and changes the variable or leaves it alone, and the test then compares the
 * outcome, the variable, the key passed on and the box left with the focus. The other two tests
 * apply the same idea to the calendar's date and to the text of the notes editor. Each test builds
 * its own TestContext, whose navigator also records the names of the forms opened.
 */
#include "support/TestContext.h"
#include "core/Mensagens.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FormBase.h"
#include "core/TableGateway.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// A form with one box for each place the focus can go.
struct Tela {
    // The focus starts in "inicio", which no outcome points to, so a call that moves no focus
    // leaves a name that matches no row.
    explicit Tela(TestContext &t) : form(t.ctx, nullptr, "FrmTeste")
    {
        for (const char *n : {"inicio", "achou", "vazia", "naoAchou", "falhou"}) {
            auto *e = new QLineEdit(&form);
            e->setObjectName(n);
            caixas.insert(n, e);
        }
        form.show();
        QApplication::setActiveWindow(&form);
        // The result is kept for devolve() to check, since a QVERIFY here would leave only the
        // constructor and let the test go on.
        ok = QTest::qWaitForWindowActive(&form);
        caixas["inicio"]->setFocus();
    }
    QString foco() const { return form.focusWidget() ? form.focusWidget()->objectName() : QString(); }
    FormBase form;
    // The boxes belong to the form, their parent; the hash only points to them.
    QHash<QString, QLineEdit *> caixas;
    bool ok = false;
};

// SemBusca leaves the seek unset, NaTabela seeks the city table, and Falha answers with an error
// without reading anything.
enum Busca { SemBusca, NaTabela, Falha };
} // namespace

class TstDevolucao : public QObject {
    Q_OBJECT
private slots:
    void devolve_data();
    void devolve();
    void escolheDataEsvaziaAntes();
    void editaTextoPeloNome();
};

void TstDevolucao::devolve_data()
{
    QTest::addColumn<QString>("inicial");   // the variable as the form opens
    QTest::addColumn<QString>("deixa");     // what the form leaves in it ("=": nothing touched)
    QTest::addColumn<int>("busca");
    QTest::addColumn<bool>("apara");
    QTest::addColumn<int>("limpa");
    QTest::addColumn<int>("volta");
    QTest::addColumn<QString>("depois");    // the variable afterwards
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("achada");    // the key aoAchar got ("-": not called)
    using L = Devolucao::Limpa;
    using V = Devolvido::Volta;
    QTest::newRow("nothing picked") << "" << "=" << int(NaTabela) << false << int(L::SeNaoAchou) << int(V::Vazia)
                                    << "" << "vazia" << "-";
    QTest::newRow("found, kept") << "" << "Curitiba" << int(NaTabela) << false << int(L::Nunca) << int(V::Achou)
                                 << "Curitiba" << "achou" << "Curitiba";
    QTest::newRow("found, emptied") << "" << "Curitiba" << int(NaTabela) << false << int(L::Sempre) << int(V::Achou)
                                    << "" << "achou" << "Curitiba";
    // The lower-case "curitiba" finds the row stored as "Curitiba", and what stays in the variable
    // is the text handed back, not the stored spelling.
    QTest::newRow("found, kept unless not found") << "" << "curitiba" << int(NaTabela) << false
                                                  << int(L::SeNaoAchou) << int(V::Achou) << "curitiba" << "achou"
                                                  << "curitiba";
    QTest::newRow("not found, emptied") << "" << "Xique" << int(NaTabela) << false << int(L::SeNaoAchou)
                                        << int(V::NaoAchou) << "" << "naoAchou" << "-";
    QTest::newRow("not found, kept") << "" << "Xique" << int(NaTabela) << false << int(L::Nunca)
                                     << int(V::NaoAchou) << "Xique" << "naoAchou" << "-";
    QTest::newRow("trimmed") << "" << "  Curitiba  " << int(NaTabela) << true << int(L::Nunca) << int(V::Achou)
                             << "Curitiba" << "achou" << "Curitiba";
    // Trimming comes before the test for empty: three blanks become "" and count as Vazia, not as
    // a key that was not found.
    QTest::newRow("blanks only, trimmed") << "" << "   " << int(NaTabela) << true << int(L::Nunca) << int(V::Vazia)
                                          << "" << "vazia" << "-";
    // SeNaoAchou empties the variable after a failed read too, though the outcome is Falhou and
    // not NaoAchou.
    QTest::newRow("read failure reported") << "" << "Curitiba" << int(Falha) << false << int(L::SeNaoAchou)
                                           << int(V::Falhou) << "" << "falhou" << "-";
    // With no seek set, a filled variable counts as found and its text goes to aoAchar unchanged.
    QTest::newRow("no seek") << "" << "05/03/2024" << int(SemBusca) << false << int(L::Nunca) << int(V::Achou)
                             << "05/03/2024" << "achou" << "05/03/2024";
    // The initial value is taken as the answer when the form leaves the variable alone: "Curitiba"
    // is sought and passed on, though Sempre leaves the variable empty.
    QTest::newRow("preset, untouched") << "Curitiba" << "=" << int(NaTabela) << false << int(L::Sempre)
                                       << int(V::Achou) << "" << "achou" << "Curitiba";
}

void TstDevolucao::devolve()
{
    QFETCH(QString, inicial);
    QFETCH(QString, deixa);
    QFETCH(int, busca);
    QFETCH(bool, apara);
    QFETCH(int, limpa);
    QFETCH(int, volta);
    QFETCH(QString, depois);
    QFETCH(QString, foco);
    QFETCH(QString, achada);
    TestContext t;
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Curitiba"}, {"estado", "PR"}}).ok());
    Tela tela(t);
    QVERIFY(tela.ok);
    // Old text is planted here so that the check on naAbertura proves the initial value replaced
    // it before the form opened.
    t.ctx.st.NomeCidade = "lixo de antes";
    QString naAbertura = "-";
    t.nav->onOpen["PesquisaCidade"] = [&] {
        naAbertura = t.ctx.st.NomeCidade;
        if (deixa != "=")
            t.ctx.st.NomeCidade = deixa;
        return 1;
    };
    // "-" stands for a callback that never ran, which an empty string could not tell from an empty
    // key.
    QString recebida = "-";
    Devolucao d{.formulario = "PesquisaCidade",
                .variavel = &AppState::NomeCidade,
                .inicial = inicial,
                .apara = apara,
                .limpa = Devolucao::Limpa(limpa),
                .aoAchar = [&](const QString &k, const Row &) { recebida = k; },
                .focoAchou = tela.caixas["achou"],
                .focoVazia = tela.caixas["vazia"],
                .focoNaoAchou = tela.caixas["naoAchou"],
                .focoFalhou = tela.caixas["falhou"]};
    if (busca == NaTabela)
        d.busca = [&](const QString &k) { return kelmo::busca(t.ctx, "Cidade", "Cidade2", {k}); };
    else if (busca == Falha)
        d.busca = [](const QString &) {
            // An error status with no record: the status alone tells this from a read that went
            // well and found nothing.
            DbResult<std::optional<Row>> r;
            r.status = DbStatus::error(DbCode::RecordLocked, "travado");
            return r;
        };
    t.msgs->lenient = true;
    const Devolvido r = kelmo::devolve(t.ctx, d);
    QCOMPARE(t.nav->opened, QStringList{"PesquisaCidade"});
    QCOMPARE(naAbertura, inicial);
    QCOMPARE(int(r.volta), volta);
    QCOMPARE(t.ctx.st.NomeCidade, depois);
    QCOMPARE(recebida, achada);
    QCOMPARE(tela.foco(), foco);
    // A failed read is reported, never taken for "not found".
    QCOMPARE(t.msgs->shown.size(), busca == Falha ? 1 : 0);
    // Without a seek the outcome can be Achou with no record read, so the record is checked only
    // for the table's rows.
    if (r.achou() && busca == NaTabela)
        QCOMPARE(r.registro.text("estado"), QString("PR"));
}

// The calendar's date is emptied before each opening: a calendar closed without a
// pick hands back nothing, not the date picked the time before.
void TstDevolucao::escolheDataEsvaziaAntes()
{
    TestContext t;
    QStringList naAbertura;
    QString escolhe = "05/03/2024";
    // escolhe is captured by reference, so clearing it between the two calls makes the second
    // opening write nothing.
    t.nav->onOpen["FrmCalen"] = [&] {
        naAbertura << t.ctx.st.DataCalendario;
        if (!escolhe.isEmpty())
            t.ctx.st.DataCalendario = escolhe;
        return 0;
    };
    t.ctx.st.DataCalendario = "01/01/2020";
    QCOMPARE(escolheData(t.ctx), QString("05/03/2024"));
    escolhe.clear(); // closed with Esc
    QCOMPARE(escolheData(t.ctx), QString());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(naAbertura, (QStringList{"", ""}));
    QCOMPARE(t.nav->opened, (QStringList{"FrmCalen", "FrmCalen"}));
}

// The notes editor opened by name: the text goes in and comes back however it closes.
void TstDevolucao::editaTextoPeloNome()
{
    TestContext t;
    t.nav->ctx = &t.ctx;
    QString titulo, recebido;
    t.nav->driver = [&](const QString &, QWidget *w) {
        w->show();
        QCoreApplication::processEvents();
        titulo = w->windowTitle();
        auto *box = w->findChild<QPlainTextEdit *>();
        recebido = box->toPlainText();
        box->setPlainText("Joelho operado");
        // The window is closed without pressing a button, so the text must come back on a plain
        // close.
        w->close();
        return 0;
    };
    QCOMPARE(editaTexto(t.ctx, "Sem restrições", "Restrições"), QString("Joelho operado"));
    QCOMPARE(titulo, QString("Restrições"));
    QCOMPARE(recebido, QString("Sem restrições"));
    QCOMPARE(t.nav->opened, QStringList{"FrmObservacoes"});
}

QTEST_MAIN(TstDevolucao)
#include "tst_devolucao.moc"
