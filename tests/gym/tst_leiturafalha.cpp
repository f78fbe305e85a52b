// A read that fails is said wherever its lines or fields would show: the member
// browser, the member lookup, the register's fill, the fee list and a listing's
// on-screen twin each tell the user that they could not read, with the reason (or,
// when the failure came without one, that the database gave none), and none shows
// what it could not read as an empty result. A window whose lines cannot be read
// when it opens does not open; one whose lines are read again after a command says
// it once and marks the list as not read, with a way to read it again.
#include "support/FormDriver.h"
#include "core/Listagem.h"
#include "finance/cheques/ChequeFixture.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/FrmBaixaCheque.h"
#include "finance/caixa/FrmFechaCaixa.h"
#include "finance/emissao/FrmImpChequeA.h"
#include "finance/fichaforn/FrmFichaFornecedorV.h"
#include "finance/payables/PesquisaDocumentoCP.h"
#include "gym/alunos/ConsultaAluno.h"
#include "gym/alunos/ConsultaAlunoRegras.h"
#include "gym/mensalidades/FrmMensalidades.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FormularioVideo.h"
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// What a place did once its read failed, beyond the message: whether it shows the
// failure rather than an empty result.
using Lugar = std::function<bool(TestContext &)>;

// Three members, the first with two fees.
void academia(TestContext &t)
{
    for (const char *c : {"000001", "000002", "000003"})
        QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", c}, {"Nome", QStringLiteral("Membro %1").arg(c)},
                                                  {"Situacao", "N"}})
                    .ok());
    for (const char *c : {"000001", "000002"})
        QVERIFY(t.db().table("Mensalidade").insert(Row{{"Codigo", c}, {"Aluno", "000001"},
                                                        {"Vencimento", QDate(2026, 1, 10)}, {"Baixado", false}})
                    .ok());
}

// Every read of `tabela` fails with `texto` as the engine's text, but the check a
// form makes that its tables open (the first row of each), so that the reads of
// the lines and fields themselves are the ones that fail.
void falhaAoLer(TestContext &t, const QString &tabela, const QString &texto)
{
    const QRegularExpression le(QStringLiteral("\\bFROM\\s+%1\\b").arg(tabela), QRegularExpression::CaseInsensitiveOption);
    const QString abertura = QStringLiteral("SELECT * FROM %1 ORDER BY RegId LIMIT 1").arg(tabela);
    t.db().setFalhaDeLeitura([le, abertura, texto](const QString &sql) -> std::optional<DbError> {
        if (sql == abertura || !le.match(sql).hasMatch())
            return std::nullopt;
        return DbError{DbCode::Other, QString(), texto};
    });
}

bool espera(const std::function<bool()> &pronto)
{
    for (int i = 0; i < 1000 && !pronto(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pronto();
}

bool consultaDeAlunos(TestContext &t)
{
    auto f = abreForm<ConsultaAluno>(t, "ConsultaAluno");
    if (!f || !espera([&] { return f->preenchido(); }))
        return false;
    // The fill could not read: said, and the list is marked as not read.
    if (t.msgs->shown.size() != 1 || f->modelo()->lida()
        || !f->mensagem()->text().startsWith("Não foi possível ler a lista de alunos: "))
        return false;
    // Nor can a search: said again, and no member is selected.
    foca(f->TxtPesquisa);
    QTest::keyClicks(f->TxtPesquisa, "Mem");
    QCoreApplication::processEvents();
    return t.msgs->shown.size() == 4 && f->modelo()->rowCount() == 0;
}

bool pesquisaDeAlunos(TestContext &t)
{
    auto d = abreForm<LookupDialog>(t, "PesquisaAluno");
    if (!d || !espera([&] { return d->preenchido(); }))
        return false;
    return t.msgs->shown.size() == 1 && !d->falhaDeLeitura().ok() && d->listaLinhas()->count() == 0
           && d->mensagem()->text().startsWith("Não foi possível ler todas as linhas: ");
}

bool cadastroDoAluno(TestContext &t)
{
    t.ctx.st.CodAluno = "000002";
    auto f = abreForm<RegisterForm>(t, "FrmAluno");
    if (!f)
        return false;
    // The member is not shown as if the code named none: the code stays asked for.
    return !t.msgs->shown.isEmpty() && t.ctx.st.CodAluno == "000002";
}

// Builds the form as the navigator does and runs it as a modal window: false when it
// was shown at all.
bool naoAbre(TestContext &t, const QString &nome)
{
    const FormFactory *fab = FormRegistry::instance().find(nome);
    if (!fab)
        return false;
    std::unique_ptr<FormBase> f(qobject_cast<FormBase *>((*fab)(t.ctx, nullptr)));
    if (!f || !f->naoAbriu())
        return false;
    f->show();
    // exec() gives at once, the window never shown.
    return f->exec() == FormBase::NaoAbriu && !f->isVisible();
}

bool listaDeMensalidades(TestContext &t)
{
    t.ctx.st.CodAluno = "000001";
    return naoAbre(t, "FrmMensalidades") && t.msgs->shown.size() == 1;
}

// The members' listing laid on an on-screen twin.
void listagemDeAlunos(TestContext &t, FormularioVideo &f)
{
    ModeloListagem m;
    m.titulo = "Alunos";
    m.sql = "SELECT Codigo, Nome FROM Aluno ORDER BY Nome";
    m.dia = [](const Row &) { return QDate(2026, 1, 10); };
    m.cabecaDia = [](const QDate &d) { return d.toString("dd/MM/yyyy"); };
    m.detalhe = [](const Row &r, bool) { return ModeloListagem::Detalhe{r.text("Nome"), std::nullopt, Money()}; };
    m.agora = [] { return QDateTime(QDate(2026, 1, 10), QTime(8, 0)); };
    f.monta(9000, 6000, {{"Nome", 120, 3000}});
    f.setListagem(std::make_unique<ListagemAgrupada>(t.db(), m));
}

bool listagemNaTela(TestContext &t)
{
    FormularioVideo f(t.ctx, nullptr, "RelAlunosV");
    listagemDeAlunos(t, f);
    if (!abre(&f) || t.msgs->shown.size() != 1)
        return false;
    // Printed, the same read fails the same way, and the page is dropped.
    ImpressaoPagina p(QSizeF(11000, 5000), QPointF(0, 0), QSizeF(11000, 5000));
    return !imprimeListagem(t.ctx, *f.listagem(), p) && !p.terminado() && t.msgs->shown.size() == 2;
}


const QString kMotivo = QStringLiteral("server closed the connection unexpectedly");

// Every read whose statement `falha` matches fails with kMotivo.
void falhaSe(TestContext &t, std::function<bool(const QString &)> falha)
{
    t.db().setFalhaDeLeitura([falha](const QString &sql) -> std::optional<DbError> {
        if (!falha(sql))
            return std::nullopt;
        return DbError{DbCode::Other, QString(), kMotivo};
    });
}

void leTudo(TestContext &t)
{
    t.db().setFalhaDeLeitura({});
}

// The read failed: said once, with the reason, and the list marked as not read
// (holding no line), its button there to read again.
void confereMarcada(TestContext &t, AvisoNaoLida *aviso, int linhas)
{
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "Atenção!!! Não foi possível ler os dados do banco de dados:\r" + kMotivo);
    QVERIFY(aviso);
    QVERIFY(aviso->ativo());
    QVERIFY(!aviso->isHidden()); // over the list, seen whenever the list is
    QCOMPARE(aviso->texto()->text(), "Não foi possível ler as linhas desta lista:\n" + kMotivo);
    QVERIFY(!aviso->botao()->isHidden());
    QCOMPARE(linhas, 0);
}

// Each scenario opens its window with the reads working, makes them fail, runs the
// command that reads the lines again, checks the mark, then reads again with the
// button once the reads work.
using Cenario = std::function<void(TestContext &)>;

void cenarioMensalidades(TestContext &t)
{
    t.ctx.st.CodAluno = "000001";
    auto f = abreForm<FrmMensalidades>(t, "FrmMensalidades");
    QVERIFY(f);
    QCOMPARE(f->ListView1->topLevelItemCount(), 2);
    QVERIFY(!f->naoLida()->ativo());
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM Mensalidade"); });
    // "Baixar" on an open fee: the settlement dialog closes and the list is read again.
    foca(f->ListView1);
    f->ListView1->setCurrentItem(f->ListView1->topLevelItem(0));
    clica(f->CmdBaixar);
    QCOMPARE(t.nav->opened, QStringList{"FrmBaixaMensal"});
    confereMarcada(t, f->naoLida(), f->ListView1->topLevelItemCount());
    // The keys go to the button, not to an empty list.
    QCOMPARE(QApplication::focusWidget(), f->naoLida()->botao());
    leTudo(t);
    clica(f->naoLida()->botao());
    QVERIFY(!f->naoLida()->ativo());
    QCOMPARE(f->ListView1->topLevelItemCount(), 2);
    QVERIFY(f->ListView1->hasFocus());
}

void cenarioBaixaCheque(TestContext &t)
{
    namespace tc = kelmo::test::cheques;
    for (const char *n : {"1", "2"})
        tc::poeCheque(t, tc::cheque(n));
    auto f = abreForm<FrmBaixaCheque>(t, "FrmBaixaCheque");
    QVERIFY(f);
    // The open list, read again when a cheque is picked, fails.
    falhaSe(t, [](const QString &sql) { return sql.contains("NOT EXISTS"); });
    f->LstDescricao->setFocus();
    int linha = -1;
    for (int i = 0; i < f->LstDescricao->count(); ++i)
        if (kelmo::cheques::chaveDaLinha(f->LstDescricao->item(i)->text()))
            linha = i;
    QVERIFY(linha >= 0);
    f->LstDescricao->setCurrentRow(linha);
    QTest::keyClick(f->LstDescricao, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Both lists marked (the open list leaves out the choice, so neither stands alone).
    confereMarcada(t, f->abertosNaoLidos(), f->LstDescricao->count());
    QVERIFY(f->selecaoNaoLida()->ativo());
    QCOMPARE(f->LstSelecionado->count(), 0);
    QVERIFY(!f->CmdBaixar->isEnabled());
    leTudo(t);
    clica(f->abertosNaoLidos()->botao());
    QVERIFY(!f->abertosNaoLidos()->ativo());
    QVERIFY(!f->selecaoNaoLida()->ativo());
    QVERIFY(f->LstDescricao->count() > 2);
    QVERIFY(f->LstSelecionado->count() > 2);
    QVERIFY(f->CmdBaixar->isEnabled());
}

void cenarioTitulosAPagar(TestContext &t)
{
    auto f = abreForm<PesquisaTitulosPagar>(t, "PesquisaDocumentoCP");
    QVERIFY(f);
    QVERIFY(t.msgs->shown.isEmpty());
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM ContaPagar"); });
    // "Documentos Baixados" reads the list again.
    clica(f->OptConciliado);
    confereMarcada(t, f->naoLidas(), f->LstDocumento->count());
    leTudo(t);
    clica(f->naoLidas()->botao());
    QVERIFY(!f->naoLidas()->ativo());
    QCOMPARE(t.msgs->shown.size(), 1);
}

void cenarioTitulosDoCheque(TestContext &t)
{
    auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
    QVERIFY(f);
    t.msgs->shown.clear();
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM ContaSelecionada"); });
    // The chosen titles, read again after each pick or removal.
    f->ListaDados();
    confereMarcada(t, f->dadosNaoLidos(), f->LstDados->count());
    leTudo(t);
    clica(f->dadosNaoLidos()->botao());
    QVERIFY(!f->dadosNaoLidos()->ativo());
    QCOMPARE(t.msgs->shown.size(), 1);
}

void cenarioFechamento(TestContext &t)
{
    auto f = abreForm<FrmFechaCaixa>(t, "FrmFechaCaixa");
    QVERIFY(f);
    const int linhas = f->LstDescricao->count();
    QVERIFY(linhas > 0);
    QVERIFY(!f->naoLida()->ativo());
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM LancCaixa"); });
    // Another day typed and Enter: the statement is read again.
    foca(f->TxtData);
    f->TxtData->selectAll();
    digita(f->TxtData, "04032024");
    enter(f->TxtData);
    QCoreApplication::processEvents();
    confereMarcada(t, f->naoLida(), f->LstDescricao->count());
    leTudo(t);
    clica(f->naoLida()->botao());
    QVERIFY(!f->naoLida()->ativo());
    QCOMPARE(f->LstDescricao->count(), linhas);
    QCOMPARE(t.msgs->shown.size(), 1);
}

// A listing's on-screen twin whose listing cannot be read as it is shown.
void cenarioListagemNaTela(TestContext &t)
{
    FormularioVideo f(t.ctx, nullptr, "RelAlunosV");
    listagemDeAlunos(t, f);
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM Aluno"); });
    QVERIFY(abre(&f));
    confereMarcada(t, f.naoLida(), f.LstDescricao->count());
    leTudo(t);
    clica(f.naoLida()->botao());
    QVERIFY(!f.naoLida()->ativo());
    QVERIFY(f.LstDescricao->count() >= 3);
    QCOMPARE(t.msgs->shown.size(), 1);
}

// The supplier card, whose entries it reads itself: marked, then read again.
void cenarioFichaFornecedor(TestContext &t)
{
    FrmFichaFornecedorV f(t.ctx, nullptr);
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM LancFornecedor L"); });
    f.Abre({"00007", "ALFA PAPELARIA", "01/01/2024", "31/12/2024", QDate(2024, 1, 1), QDate(2024, 12, 31)});
    QVERIFY(abre(&f));
    confereMarcada(t, f.naoLida(), f.LstLanc->count());
    leTudo(t);
    clica(f.naoLida()->botao());
    QVERIFY(!f.naoLida()->ativo());
    QVERIFY(f.LstLanc->count() > 0); // the totals, with no entry
    QCOMPARE(t.msgs->shown.size(), 1);
}

} // namespace

Q_DECLARE_METATYPE(Cenario)

namespace {
} // namespace

Q_DECLARE_METATYPE(Lugar)

class TstLeituraFalha : public QObject {
    Q_OBJECT
private slots:
    void ditaComMotivo_data();
    void ditaComMotivo();
    void mensalidadesPelaConsulta();
    void marcaDaConsultaSai_data();
    void marcaDaConsultaSai();
    void naoAbrem_data();
    void naoAbrem();
    void releituraMarcada_data();
    void releituraMarcada();
    void baixaComServidorFora_data();
    void baixaComServidorFora();
};

void TstLeituraFalha::ditaComMotivo_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<Lugar>("lugar");
    QTest::addColumn<QString>("texto");
    const QList<std::tuple<const char *, QString, Lugar>> lugares{
        {"member browser", "Aluno", consultaDeAlunos},
        {"member lookup", "Aluno", pesquisaDeAlunos},
        {"register fill", "Aluno", cadastroDoAluno},
        {"fee list", "Mensalidade", listaDeMensalidades},
        {"listing twin", "Aluno", listagemNaTela},
    };
    for (const auto &[nome, tabela, lugar] : lugares) {
        QTest::addRow("%s, no text", nome) << tabela << lugar << QString();
        QTest::addRow("%s, the engine's text", nome) << tabela << lugar
                                                     << QStringLiteral("server closed the connection unexpectedly");
    }
}

void TstLeituraFalha::ditaComMotivo()
{
    QFETCH(QString, tabela);
    QFETCH(Lugar, lugar);
    QFETCH(QString, texto);
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at below
    falhaAoLer(t, tabela, texto);
    QVERIFY(lugar(t));
    const QString motivo =
        texto.isEmpty() ? QStringLiteral("O banco de dados não concluiu a operação e não informou o motivo.") : texto;
    for (const ScriptedMessages::Shown &m : std::as_const(t.msgs->shown)) {
        QCOMPARE(m.style, 16);
        QCOMPARE(m.text, "Atenção!!! Não foi possível ler os dados do banco de dados:\r" + motivo);
    }
}

// "Mensalidades" from the member browser while the fees cannot be read: one
// message, no fee window, the browser not read again; once the read works the
// window opens on the member and its two fees.
void TstLeituraFalha::mensalidadesPelaConsulta()
{
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at
    auto f = abreForm<ConsultaAluno>(t, "ConsultaAluno");
    QVERIFY(f);
    QVERIFY(espera([&] { return f->preenchido(); }));
    QVERIFY(t.msgs->shown.isEmpty());
    t.nav->ctx = &t.ctx;
    int mostradas = 0, linhas = -1;
    QString titulo;
    t.nav->driver = [&](const QString &nome, QWidget *w) -> int {
        auto *m = qobject_cast<FrmMensalidades *>(w);
        if (nome != "FrmMensalidades" || !m)
            return 0;
        if (m->naoAbriu())
            return m->exec(); // at once, never shown
        if (!abre(m))
            return 0;
        ++mostradas;
        linhas = m->ListView1->topLevelItemCount();
        titulo = m->LblAluno->text();
        m->reject();
        return m->result();
    };
    foca(f->TxtPesquisa);
    digita(f->TxtPesquisa, "Membro 000001");
    QCOMPARE(f->codigoSelecionado(), QString("000001"));
    falhaSe(t, [](const QString &sql) { return sql.contains("FROM Mensalidade"); });
    clica(f->CmdMensalidades);
    QCOMPARE(t.nav->opened, QStringList{"FrmMensalidades"});
    QCOMPARE(mostradas, 0);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "Atenção!!! Não foi possível ler os dados do banco de dados:\r" + kMotivo);
    // The browser was not read again (a refill would drop the member chosen).
    QVERIFY(f->selecionado());
    QVERIFY(f->TxtPesquisa->hasFocus());

    leTudo(t);
    clica(f->CmdMensalidades);
    QCOMPARE(mostradas, 1);
    QCOMPARE(linhas, 2);
    QCOMPARE(titulo, QString("000001 - Membro 000001"));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.ctx.st.CodAluno, QString());
}

// The browser's status line that says its list could not be read is cleared by
// the next read that works: a refill, or a search that holds the list anew.
void TstLeituraFalha::marcaDaConsultaSai_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("refill after a register") << "novo";
    QTest::newRow("search") << "pesquisa";
}

void TstLeituraFalha::marcaDaConsultaSai()
{
    QFETCH(QString, como);
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at
    falhaAoLer(t, "Aluno", kMotivo);
    auto f = abreForm<ConsultaAluno>(t, "ConsultaAluno");
    QVERIFY(f);
    QVERIFY(espera([&] { return f->preenchido(); }));
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(f->mensagem()->text().startsWith("Não foi possível ler a lista de alunos: "));
    leTudo(t);
    if (como == "novo") {
        clica(f->CmdNovo);
    } else {
        foca(f->TxtPesquisa);
        digita(f->TxtPesquisa, "Membro 000002");
        QCOMPARE(f->codigoSelecionado(), QString("000002"));
    }
    QCOMPARE(f->mensagem()->text(), QString());
    QVERIFY(f->modelo()->lida());
    QVERIFY(f->modelo()->rowCount() > 0);
    QCOMPARE(t.msgs->shown.size(), 1);
}

// Windows whose lines cannot be read as they open: said once, never shown.
void TstLeituraFalha::naoAbrem_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("fee list") << "FrmMensalidades" << "Mensalidade";
    QTest::newRow("fee list, the member line") << "FrmMensalidades" << "Aluno";
    QTest::newRow("cheque settlement") << "FrmBaixaCheque" << "ChequeSelecionado";
    QTest::newRow("issued-cheque lookup") << "PesquisaCheque" << "Cheque";
    QTest::newRow("user lookup") << "PesquisaUsuario" << "Usuario";
    QTest::newRow("cash statement") << "FrmFechaCaixa" << "LancCaixa";
}

void TstLeituraFalha::naoAbrem()
{
    QFETCH(QString, form);
    QFETCH(QString, tabela);
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at
    t.ctx.st.CodAluno = "000001";
    falhaAoLer(t, tabela, kMotivo);
    QVERIFY(naoAbre(t, form));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "Atenção!!! Não foi possível ler os dados do banco de dados:\r" + kMotivo);
}

// Windows that read their lines again after a command: the failure said once, the
// list marked as not read, and read again by its button once the reads work.
void TstLeituraFalha::releituraMarcada_data()
{
    QTest::addColumn<Cenario>("cenario");
    QTest::newRow("fee list, after a settlement") << Cenario(cenarioMensalidades);
    QTest::newRow("cheque settlement, a cheque picked") << Cenario(cenarioBaixaCheque);
    QTest::newRow("payable titles lookup, the option changed") << Cenario(cenarioTitulosAPagar);
    QTest::newRow("cheque issue, the chosen titles") << Cenario(cenarioTitulosDoCheque);
    QTest::newRow("cash statement, another day") << Cenario(cenarioFechamento);
    QTest::newRow("listing on screen, as shown") << Cenario(cenarioListagemNaTela);
    QTest::newRow("supplier card, as shown") << Cenario(cenarioFichaFornecedor);
}

void TstLeituraFalha::releituraMarcada()
{
    QFETCH(Cenario, cenario);
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at
    cenario(t);
}

// "Baixar" or "Extornar" on the fee list while the server is down: the settlement
// dialog cannot open its tables and says so, once; it changed nothing, so the list
// keeps the fees it shows, unmarked, and says nothing more.
void TstLeituraFalha::baixaComServidorFora_data()
{
    QTest::addColumn<bool>("paga");
    QTest::newRow("settle") << false;
    QTest::newRow("reverse") << true;
}

void TstLeituraFalha::baixaComServidorFora()
{
    QFETCH(bool, paga);
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at
    t.ctx.st.CodAluno = "000001";
    if (paga)
        QVERIFY(t.db().exec("UPDATE Mensalidade SET Baixado = ?, Pagamento = ?", {true, QDate(2026, 1, 9)}).ok());
    auto f = abreForm<FrmMensalidades>(t, "FrmMensalidades");
    QVERIFY(f);
    QCOMPARE(f->ListView1->topLevelItemCount(), 2);
    // The dialog itself is built and run, as the program runs it.
    t.nav->ctx = &t.ctx;
    t.nav->driver = [](const QString &, QWidget *w) { return qobject_cast<QDialog *>(w)->exec(); };
    falhaSe(t, [](const QString &) { return true; });
    foca(f->ListView1);
    f->ListView1->setCurrentItem(f->ListView1->topLevelItem(0));
    clica(paga ? f->CmdExtornar : f->CmdBaixar);
    QCOMPARE(t.nav->opened, QStringList{"FrmBaixaMensal"});
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.\r\r" + kMotivo);
    QVERIFY(!f->naoLida()->ativo());
    QCOMPARE(f->ListView1->topLevelItemCount(), 2);
    QVERIFY(f->ListView1->hasFocus());
}

QTEST_MAIN(TstLeituraFalha)
#include "tst_leiturafalha.moc"
