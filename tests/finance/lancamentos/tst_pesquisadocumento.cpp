// The two entry lookups on screen: the lines of each option, the hand-back of a
// selection, and what closing leaves.
#include "finance/lancamentos/LancamentoRegras.h"
#include "support/FormDriver.h"
#include "support/PercursoLista.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/ListaLinhas.h"
#include <QRadioButton>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Opens the lookup forms PesquisaDocumento and PesquisaDocumentoG on a test database and checks
// what they list and what they write back. Except for the empty-list test, entries go into
// LancContaCorrente through entrada or entradas. presets then puts the account, the history and a
// marker document into the shared AppState; this must happen before the form opens, since the form
// takes its account from that state and hands its selection back through it. Results are read from
// the text of the ListaLinhas and from CodHistorico and CodDocumento. The last test plays one key
// sequence over a whole read and over a batched one and compares both.
void entrada(TestContext &t, const QString &hist, const QString &doc, const QString &flag, int dia,
             const QString &controle = "")
{
    // The two dates differ in the month (entry date in March, processing date in February), so a
    // line that swapped the two columns would show in the exact-text comparison of
    // geralDevolveHistorico.
    auto ins = t.db().table("LancContaCorrente")
                   .insert({{"banco", "001"},
                            {"agencia", "1234"},
                            {"conta", "5"},
                            {"historico", hist},
                            {"deschistorico", hist == u"005" ? "DEPOSITO" : "TARIFA"},
                            {"documento", doc},
                            {"data", QDate(2024, 3, dia)},
                            {"processamento", QDate(2024, 2, dia)},
                            {"valor", Money::fromCents(123450)},
                            {"conciliacao", flag},
                            {"controle", controle}});
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// A null `historico` suits the form that lists across histories. The document "antes" is a marker:
// a test that still finds it knows that the form wrote nothing.
void presets(TestContext &t, const QString &historico)
{
    AppState &st = t.ctx.st;
    st.CodBanco = "001";
    st.CodAgencia = "1234";
    st.CodConta = "5";
    st.CodHistorico = historico;
    st.CodDocumento = "antes";
}

// completa() has to come before linhas(): the list may hold just its first batch, and the tests
// compare the complete listing.
QStringList linhas(ListaLinhas *l)
{
    l->completa();
    return l->linhas();
}

} // namespace

class TstPesquisaDocumento : public QObject {
    Q_OBJECT
private slots:
    void opcoes_data();
    void opcoes();
    void selecaoDevolve();
    void enterSemLinha();
    void geralDevolveHistorico();
    void emLotesComoCompleto_data();
    void emLotesComoCompleto();
};

void TstPesquisaDocumento::opcoes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("documentos"); // the document column, trimmed
    // An empty option means that no button is clicked, so the row checks the state in which the
    // form opens. That state must equal the unreconciled listing: documents 1 and 3, but not 2,
    // whose flag is "S".
    QTest::newRow("one history, opening") << "PesquisaDocumento" << "" << QStringList{"1", "3"};
    QTest::newRow("one history, reconciled") << "PesquisaDocumento" << "OptConciliado" << QStringList{"2"};
    QTest::newRow("one history, all") << "PesquisaDocumento" << "OptGeral" << QStringList{"1", "2", "3"};
    QTest::newRow("every history, opening") << "PesquisaDocumentoG" << "" << QStringList{"1", "3", "4"};
    QTest::newRow("every history, reconciled") << "PesquisaDocumentoG" << "OptConciliado" << QStringList{"2"};
    QTest::newRow("every history, all") << "PesquisaDocumentoG" << "OptGeral" << QStringList{"1", "2", "3", "4"};
}

void TstPesquisaDocumento::opcoes()
{
    QFETCH(QString, form);
    QFETCH(QString, opcao);
    QFETCH(QStringList, documentos);
    TestContext t;
    // Entries go in as 3, 1, 2, 4 while the expected lists are ascending, so a listing in
    // insertion order would fail. Document 3 is the one with a `controle`, which the origin check
    // on the line endings relies on.
    entrada(t, "005", "3", "N", 3, "99999");
    entrada(t, "005", "1", "N", 1);
    entrada(t, "005", "2", "S", 2);
    entrada(t, "006", "4", "N", 4);
    presets(t, "005");
    auto d = abreForm<FormBase>(t, form);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Tela de Consulta"));
    auto *lista = d->findChild<ListaLinhas *>("LstDocumento");
    auto *nao = d->findChild<QRadioButton *>("OptNConciliado");
    // The form opens on the unreconciled option, and the underline marks the chosen button. Focus
    // starts on CmdVoltar and not in the list, so opening selects no line.
    QVERIFY(nao->isChecked());
    QVERIFY(nao->font().underline());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmdVoltar"));
    if (!opcao.isEmpty()) {
        auto *b = d->findChild<QRadioButton *>(opcao);
        b->click();
        QVERIFY(b->font().underline());
        QVERIFY(!nao->font().underline());
    }
    const bool geral = form.endsWith(u'G');
    QStringList achados;
    for (const QString &l : linhas(lista)) {
        // The general form puts 25 characters of history code and description before the same
        // 65-character line, which gives 90. The document therefore sits at offset 25 there and at
        // offset 0 in the other form, ten characters wide in both.
        QCOMPARE(l.size(), geral ? 90 : 65);
        achados << (geral ? l.mid(25, 10) : l.left(10)).trimmed();
        // The two last characters tell the origin: document 3, stored with "99999" as its
        // `controle`, ends in "CP", and the entries with an empty one end in "CC".
        QVERIFY(l.endsWith(achados.last() == u"3" ? "CP" : "CC"));
    }
    QCOMPARE(achados, documentos);
    // Neither opening the form nor switching the option may select a line, so the marker document
    // is still in the state.
    QCOMPARE(lista->currentRow(), -1);
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("antes"));
}

// A selected line hands its document back at once; switching the option or
// closing with Esc keeps it.
void TstPesquisaDocumento::selecaoDevolve()
{
    TestContext t;
    entrada(t, "005", "1", "N", 1);
    entrada(t, "005", "22", "N", 2);
    presets(t, "005");
    auto d = abreForm<FormBase>(t, "PesquisaDocumento");
    QVERIFY(d);
    auto *lista = d->findChild<ListaLinhas *>("LstDocumento");
    lista->setFocus();
    lista->setCurrentRow(1);
    // The document comes back as the ten-character column of the line, right-aligned: "22" arrives
    // with eight spaces in front. Code that compares it with a stored number has to allow for
    // that.
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("        22"));
    d->findChild<QRadioButton *>("OptConciliado")->click();
    // Both entries are unreconciled, so this option empties the list. Losing the current line this
    // way must not clear the document already handed back.
    QCOMPARE(lista->count(), 0);
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("        22"));
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("        22"));
}

// Enter on an empty list still closes the form, and it clears the document: the marker "antes"
// becomes empty. This differs from Esc, which keeps the earlier value.
void TstPesquisaDocumento::enterSemLinha()
{
    TestContext t;
    presets(t, "005");
    auto d = abreForm<FormBase>(t, "PesquisaDocumento");
    QVERIFY(d);
    auto *lista = d->findChild<ListaLinhas *>("LstDocumento");
    QCOMPARE(lista->count(), 0);
    lista->setFocus();
    enter(lista);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodDocumento, QString());
}

void TstPesquisaDocumento::geralDevolveHistorico()
{
    TestContext t;
    entrada(t, "005", "1", "N", 1);
    entrada(t, "006", "4444", "N", 4);
    // The history starts out null, so the "006" found at the end can only have come from the
    // selected line.
    presets(t, QString());
    auto d = abreForm<FormBase>(t, "PesquisaDocumentoG");
    QVERIFY(d);
    auto *lista = d->findChild<ListaLinhas *>("LstDocumento");
    // The whole line is compared to fix each column's place: history and description, document,
    // processing date (4 February), entry date (4 March), flag, value and origin.
    QCOMPARE(lista->linha(1),
             QStringLiteral("006 TARIFA                     4444 | 04/02/2024 | 04/03/2024 |   N   |      1.234,50 | CC"));
    lista->setFocus();
    lista->setCurrentRow(1);
    enter(lista);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodHistorico, QStringLiteral("006"));
    QCOMPARE(t.ctx.st.CodDocumento, QStringLiteral("      4444"));
}

namespace {
// `n` entries of the account, one a day; every third reconciled. Under "varias" the
// last two are of history "009", their documents begin with "Z" and they come last
// by processing date, the two before them have documents that begin with "M"; eight
// entries share a processing day and one has none.
void entradas(TestContext &t, int n, bool varias)
{
    // One transaction spans the inserts. A failing QVERIFY in the loop returns from this helper
    // before the commit, but the calling test goes on unless it checks for itself.
    Transaction tr(t.db());
    Table lanc = t.db().table("LancContaCorrente");
    const QDate d0(2020, 1, 1);
    for (int i = 0; i < n; ++i) {
        // With n = 100 under "varias", entries 98 and 99 get history "009" and a "Z" document, and
        // entries 96 and 97 keep "005" with an "M" document. In the one-history lookup the "M"
        // lines thus have the latest processing dates.
        const bool fim = varias && i >= n - 2;
        Row r{{"banco", "001"},
              {"agencia", "1234"},
              {"conta", "5"},
              {"historico", fim ? "009" : "005"},
              {"deschistorico", fim ? "TARIFA" : "DEPOSITO"},
              {"documento", QString("%1%2").arg(fim ? "Z" : varias && i >= n - 4 ? "M" : "A").arg(i, 9, 10, QChar('0'))},
              {"data", d0.addDays(i)},
              {"valor", Money::fromCents(100 * (i + 1))},
              {"conciliacao", i % 3 == 2 ? "S" : "N"},
              {"controle", i % 4 == 0 ? "99999" : ""}};
        // Under "varias", entries 0 to 2 and 4 to 7 are processed on 6 January 2020 and entry 3
        // has no processing date. Ties and a null are where a batched read could repeat or skip a
        // line when it resumes.
        r.set("processamento", varias && i == 3 ? Value::null() : Value(d0.addDays(varias && i < 8 ? 5 : i)));
        QVERIFY(lanc.insert(r).ok());
    }
    QVERIFY(tr.commit().ok());
}

// Measures the page size on the real form, with one entry present, and then deletes that entry so
// the caller starts from an empty table. It returns -1 if the form does not open, which the
// caller's `tela > 2` check catches.
int linhasPorTela(TestContext &t)
{
    entradas(t, 1, false);
    presets(t, "005");
    auto d = abreForm<LookupDialog>(t, "PesquisaDocumento");
    const int n = d ? d->listaLinhas()->linhasPorPagina() : -1;
    d.reset();
    t.db().exec("DELETE FROM LancContaCorrente");
    return n;
}
} // namespace

// Read in batches of three lines after the first screen, both lookups list, select
// and hand back what they do with every line read at once, key by key: moves past
// the lines in, End, and a seek that finds a line still to be read.
void TstPesquisaDocumento::emLotesComoCompleto_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QString>("tamanho"); // vazia, uma, tela (one screen), varias (five screens)
    QTest::addColumn<QStringList>("teclas");
    const QStringList moves{"Down", "PageDown", "PageDown", "Down", "Down", "End", "Up", "Return"};
    for (const char *form : {"PesquisaDocumento", "PesquisaDocumentoG"}) {
        const QString f = form;
        // The general lookup seeks by history and the other one by document. Both targets belong
        // to entries near the end of the data, beyond the first batch.
        const QStringList busca{QString("seek:") + (f.endsWith('G') ? "009" : "M"), "Down", "Return"};
        for (const char *tamanho : {"vazia", "uma", "tela", "varias"})
            QTest::newRow(qPrintable(f + ", all, " + tamanho)) << f << "OptGeral" << QString(tamanho) << moves;
        QTest::newRow(qPrintable(f + ", all, seek")) << f << "OptGeral" << "varias" << busca;
        QTest::newRow(qPrintable(f + ", not reconciled")) << f << "OptNConciliado" << "varias" << moves;
        QTest::newRow(qPrintable(f + ", reconciled")) << f << "OptConciliado" << "varias" << moves;
    }
}

void TstPesquisaDocumento::emLotesComoCompleto()
{
    QFETCH(QString, form);
    QFETCH(QString, opcao);
    QFETCH(QString, tamanho);
    QFETCH(QStringList, teclas);
    TestContext t;
    const int tela = linhasPorTela(t);
    QVERIFY(tela > 2);
    // Sizes follow the measured page: with 20 lines a page, "tela" gives 20 entries and "varias"
    // 100. Since a page has more than two lines, "varias" has at least 15 entries, enough for the
    // special ones at both ends.
    const int n = tamanho == "vazia" ? 0 : tamanho == "uma" ? 1 : tamanho == "tela" ? tela : 5 * tela;
    entradas(t, n, tamanho == "varias");
    const bool geral = form.endsWith('G');

    const auto roda = [&](int primeiroLote, QStringList *linhas, bool *completoAntes) {
        presets(t, geral ? QString() : QString("005"));
        // Replaces what presets stored. In the general form the history gets its own marker, so a
        // hand-back that left it alone shows up in the recorded steps.
        t.ctx.st.CodHistorico = geral ? "antes" : "005";
        auto d = abreForm<LookupDialog>(t, form);
        if (!d)
            return QStringList{"not opened"};
        ListaLinhas *l = d->listaLinhas();
        // The batch sizes are set before the option is clicked, so that the listing made by the
        // click is read with them.
        l->setPrimeiroLote(primeiroLote);
        l->setLote(3);
        d->findChild<QRadioButton *>(opcao)->click();
        *completoAntes = l->completo();
        l->setFocus();
        // The callback adds the handed-back values to the record of the steps, so the two runs are
        // compared key by key and not just at the end.
        const QStringList passos = percorre(*d, teclas, [&] {
            return (geral ? t.ctx.st.CodHistorico + "/" : QString()) + t.ctx.st.CodDocumento;
        });
        l->completa();
        *linhas = l->linhas();
        return passos;
    };
    QStringList linhasCompleto, linhasLotes;
    bool completo = false, lotesCompleto = false;
    // 100000 exceeds the number of entries, so this run holds the complete listing from the start
    // and serves as the reference for the batched run.
    const QStringList esperado = roda(100000, &linhasCompleto, &completo);
    const QStringList passos = roda(1, &linhasLotes, &lotesCompleto);
    QVERIFY(completo);
    QCOMPARE(passos, esperado);
    QCOMPARE(linhasLotes, linhasCompleto);
    // Only this size is certain to outgrow the first read. Without the check, a list that read
    // everything at once would pass and batching would go untested.
    if (tamanho == "varias")
        QVERIFY(!lotesCompleto);
    // Enter handed a line back.
    if (tamanho == "tela" || tamanho == "varias")
        QVERIFY(!esperado.last().section('|', -1).remove('/').trimmed().isEmpty());

    // The lines are those of the whole read, in its order.
    const lancamentos::Opcao o = opcao == "OptGeral"      ? lancamentos::Opcao::Geral
                                 : opcao == "OptConciliado" ? lancamentos::Opcao::Conciliados
                                                            : lancamentos::Opcao::NaoConciliados;
    // Both runs could agree and still be wrong, so the lines are also built from a direct read of
    // the same option, which does not go through the form.
    auto todas = geral ? lancamentos::documentosDaContaG(t.db(), "001", "1234", "5", o)
                       : lancamentos::documentosDaConta(t.db(), "001", "1234", "5", "005", o);
    QVERIFY(todas.ok());
    QStringList esperadas;
    for (const Row &e : std::as_const(todas.value))
        esperadas << lancamentos::linhaDocumento(e, geral);
    QCOMPARE(linhasCompleto, esperadas);
}

QTEST_MAIN(TstPesquisaDocumento)
#include "tst_pesquisadocumento.moc"
