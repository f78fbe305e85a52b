// The member's fee list: lines and colours by state with a fixed clock, the
// commands refused with nothing chosen, settlement and reversal through the
// settlement dialog opened by name, deletion with the blocking in one transaction,
// and CodAluno as the browser hands it over.
#include "tst_mensalsuporte.h"
#include "support/Revezamento.h"
#include "support/SeguraDeTeste.h"
#include "core/Inicializacao.h"
#include "gym/alunos/ConsultaAluno.h"
#include "gym/alunos/FrmAluno.h"
#include "gym/mensalidades/FrmBaixaMensal.h"
#include "gym/mensalidades/FrmMensalidades.h"
#include "gym/mensalidades/ListaMensalidadesRegras.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/DateBox.h"
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;
using mensalidades::Estado;

namespace {

const QString kReciboPergunta = "Deseja imprimir o recibo de pagamento?";
const QString kExcluirPaga = "A mensalidade selecionada já foi baixada. Deseja excluí-la mesmo assim?";

// Today is 05/03/2024 (the context's clock). Member 000002 has four fees, two due
// the same day; member 000003 is blocked by hand and owes nothing overdue.
void dados(TestContext &t)
{
    membro(t, {.codigo = "000002", .valor = reais(5000), .dia = 10});
    membro(t, {.codigo = "000003", .valor = reais(7000), .dia = 10, .situacao = "B", .bloqueio = "M"});
    mensalidade(t, "000001", "000002", QDate(2024, 1, 10), true, reais(123450));
    mensalidade(t, "000002", "000002", QDate(2024, 3, 4));
    mensalidade(t, "000005", "000002", QDate(2024, 3, 5));
    mensalidade(t, "000007", "000002", QDate(2024, 3, 5));
    mensalidade(t, "000003", "000003", QDate(2024, 4, 10));
}

std::unique_ptr<FrmMensalidades> lista(TestContext &t, const QString &aluno)
{
    t.ctx.st.CodAluno = aluno;
    return abreForm<FrmMensalidades>(t, "FrmMensalidades");
}

// Each row as "text|text|text|text|text|r,g,b" (the colour of column 1, after
// checking every column has it).
QStringList linhas(FrmMensalidades *f)
{
    QStringList out;
    for (int i = 0; i < f->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = f->ListView1->topLevelItem(i);
        QStringList c;
        for (int col = 0; col < 5; ++col)
            c << it->text(col);
        const QColor cor = it->foreground(0).color();
        for (int col = 1; col < 5; ++col)
            if (it->foreground(col).color() != cor)
                c << "cores diferentes";
        c << QStringLiteral("%1,%2,%3").arg(cor.red()).arg(cor.green()).arg(cor.blue());
        out << c.join(u'|');
    }
    return out;
}

// Chooses the row of that fee as the user does: the list takes the focus first.
void escolhe(FrmMensalidades *f, const QString &codigo)
{
    foca(f->ListView1);
    const auto achados = f->ListView1->findItems(codigo, Qt::MatchExactly, 0);
    QVERIFY(!achados.isEmpty());
    f->ListView1->setCurrentItem(achados.first());
}

// Plays the settlement dialog when the list opens it by name: settles with the
// date and authoriser given, reverses, or cancels.
enum class NoDialogo { Baixa, Extorno, Cancela };
void dialogo(TestContext &t, NoDialogo acao, QStringList *codigos = nullptr)
{
    t.nav->driver = [acao, codigos](const QString &nome, QWidget *w) {
        auto *d = qobject_cast<FrmBaixaMensal *>(w);
        if (nome != "FrmBaixaMensal" || !d || !abre(d))
            return -1;
        if (codigos)
            *codigos << d->Codigo;
        switch (acao) {
        case NoDialogo::Baixa:
            foca(d->TxtData);
            d->TxtData->setCursorPosition(0);
            digita(d->TxtData, "05032024");
            foca(d->TxtAutoriza);
            digita(d->TxtAutoriza, "001");
            enter(d->TxtAutoriza);
            d->ChkProxima->setChecked(false);
            clica(d->CmdBaixar);
            break;
        case NoDialogo::Extorno:
            clica(d->CmdExtornar);
            break;
        case NoDialogo::Cancela:
            clica(d->CmdCancelar);
            break;
        }
        return d->result();
    };
}

} // namespace

class TstListaMensalidades : public QObject {
    Q_OBJECT
private slots:
    void estados_data();
    void estados();
    void mesReferencia_data();
    void mesReferencia();
    void listaEOrdem();
    void alunoSemMensalidades();
    void nadaEscolhidoAntesDaLista();
    void baixaPeloDialogo();
    void baixaCanceladaNaoPergunta();
    void recusas();
    void extornoPeloDialogo();
    void exclusaoDesbloqueia();
    void exclusaoDaPagaPergunta();
    void exclusaoComFalhaNaoGravaNada();
    void exclusaoIncertaApuradaAntes_data();
    void exclusaoIncertaApuradaAntes();
    void semPermissao();
    void codAlunoPelaConsulta();
    void codAlunoPeloCadastro();
};

// ---------------------------------------------------------------- rules

void TstListaMensalidades::estados_data()
{
    QTest::addColumn<bool>("baixado");
    QTest::addColumn<QDate>("vencimento");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QColor>("cor");
    const QColor verde(0, 128, 0), azul(0, 0, 255), vermelho(255, 0, 0);
    QTest::newRow("due today: open") << false << QDate(2024, 3, 5) << int(Estado::Aberta) << azul;
    QTest::newRow("due tomorrow: open") << false << QDate(2024, 3, 6) << int(Estado::Aberta) << azul;
    QTest::newRow("due yesterday: overdue") << false << QDate(2024, 3, 4) << int(Estado::Vencida) << vermelho;
    QTest::newRow("last year: overdue") << false << QDate(2023, 12, 31) << int(Estado::Vencida) << vermelho;
    QTest::newRow("paid, overdue date") << true << QDate(2023, 1, 1) << int(Estado::Paga) << verde;
    QTest::newRow("paid, future date") << true << QDate(2025, 1, 1) << int(Estado::Paga) << verde;
    QTest::newRow("no due date: open") << false << QDate() << int(Estado::Aberta) << azul;
}

void TstListaMensalidades::estados()
{
    QFETCH(bool, baixado);
    QFETCH(QDate, vencimento);
    QFETCH(int, estado);
    QFETCH(QColor, cor);
    const Estado e = mensalidades::estadoDe(baixado, vencimento, QDate(2024, 3, 5));
    QCOMPARE(int(e), estado);
    QCOMPARE(QColor(mensalidades::corDe(e)), cor);
}

void TstListaMensalidades::mesReferencia_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("texto");
    QTest::newRow("março") << QDate(2004, 3, 31) << "Março/2004";
    QTest::newRow("janeiro") << QDate(2024, 1, 1) << "Janeiro/2024";
    QTest::newRow("dezembro") << QDate(1999, 12, 10) << "Dezembro/1999";
    QTest::newRow("none") << QDate() << "";
}

void TstListaMensalidades::mesReferencia()
{
    QFETCH(QDate, data);
    QFETCH(QString, texto);
    QCOMPARE(mensalidades::mesReferencia(data), texto);
}

// ---------------------------------------------------------------- the list

void TstListaMensalidades::listaEOrdem()
{
    TestContext t;
    dados(t);
    auto f = lista(t, "000002");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Histórico de Mensalidades"));
    QCOMPARE(f->LblAluno->text(), QString("000002 - Aluno 000002"));
    QStringList titulos;
    for (int c = 0; c < 5; ++c)
        titulos << f->ListView1->headerItem()->text(c);
    QCOMPARE(titulos, QStringList({"Código", "Mês de Referência", "Valor", "Vencimento", "Pagamento"}));
    // The column's width, or its title's when that needs more.
    QCOMPARE(f->ListView1->columnWidth(1), qMax(115, f->ListView1->header()->sectionSizeHint(1)));
    // Newest first; of two due the same day the higher code first; due today is blue.
    QCOMPARE(linhas(f.get()), QStringList({
                                  "000007|Março/2024|100,00|05/03/2024||0,0,255",
                                  "000005|Março/2024|100,00|05/03/2024||0,0,255",
                                  "000002|Março/2024|100,00|04/03/2024||255,0,0",
                                  "000001|Janeiro/2024|1.234,50|10/01/2024|10/01/2024|0,128,0",
                              }));
    QCOMPARE(f->ListView1->topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    QCOMPARE(f->ListView1->topLevelItem(0)->textAlignment(0) & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
    // The list reads CodAluno and leaves it as it was.
    QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
    // The next day the fees due today are overdue once the list is built again.
    t.clock->setDate(QDate(2024, 3, 6));
    f->CarregaMensalidades();
    QVERIFY(linhas(f.get()).first().endsWith("255,0,0"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstListaMensalidades::alunoSemMensalidades()
{
    TestContext t;
    dados(t);
    struct Caso { QString codigo, linha; };
    for (const Caso &c : {Caso{"000009", "000009 - "}, Caso{"", " - "}}) {
        auto f = lista(t, c.codigo);
        QVERIFY(f);
        QCOMPARE(f->LblAluno->text(), c.linha);
        QCOMPARE(f->ListView1->topLevelItemCount(), 0);
        // With the list entered, still nothing to choose.
        foca(f->ListView1);
        respostas(t, {Resp::Ok});
        clica(f->CmdRecibo);
        QCOMPARE(t.msgs->lastText(), QString("Por favor, selecione uma mensalidade."));
        QVERIFY(f->ListView1->hasFocus());
    }
}

void TstListaMensalidades::nadaEscolhidoAntesDaLista()
{
    TestContext t;
    dados(t);
    struct Caso { QPushButton *FrmMensalidades::*botao; QString texto; };
    const Caso casos[] = {
        {&FrmMensalidades::CmdBaixar, "Por favor, selecione a mensalidade a baixar."},
        {&FrmMensalidades::CmdExtornar, "Por favor, selecione a mensalidade a extornar."},
        {&FrmMensalidades::CmdExcluir, "Por favor, selecione a mensalidade a excluir."},
        {&FrmMensalidades::CmdRecibo, "Por favor, selecione uma mensalidade."},
    };
    for (const Caso &c : casos) {
        // A fresh screen each time: only the list's first focus clears the flag.
        auto f = lista(t, "000002");
        QVERIFY(f);
        // The screen opens with the focus on its first button, not in the list.
        QVERIFY(f->CmdBaixar->hasFocus());
        QVERIFY(f->selecaoOculta());
        f->ListView1->setCurrentItem(f->ListView1->topLevelItem(0)); // highlighted, not chosen
        respostas(t, {Resp::Ok});
        (f.get()->*c.botao)->click();
        QCoreApplication::processEvents();
        QCOMPARE(t.msgs->lastText(), c.texto);
        QCOMPARE(t.msgs->lastStyle(), 64);
        // The list takes the focus, and from then on its row counts as chosen.
        QVERIFY(f->ListView1->hasFocus());
        QVERIFY(!f->selecaoOculta());
    }
    QVERIFY(t.nav->opened.isEmpty());
    QCOMPARE(gravadas(t).size(), 5);
}

// ---------------------------------------------------------------- settle and reverse

void TstListaMensalidades::baixaPeloDialogo()
{
    TestContext t;
    dados(t);
    autorizador(t, "001", "Maria");
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    auto f = lista(t, "000002");
    QVERIFY(f);
    QStringList codigos;
    dialogo(t, NoDialogo::Baixa, &codigos);
    escolhe(f.get(), "000002");
    // Committed: the receipt is offered; Yes, in a gym with no default company,
    // prints nothing and says why.
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdBaixar);
    QCOMPARE(t.nav->opened, QStringList{"FrmBaixaMensal"});
    QCOMPARE(codigos, QStringList{"000002"});
    QVERIFY(t.msgs->shown.size() >= 2);
    QCOMPARE(t.msgs->shown[t.msgs->shown.size() - 2].text, kReciboPergunta);
    QCOMPARE(t.msgs->shown[t.msgs->shown.size() - 2].style, 36);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! O recibo não foi impresso.\r\r"));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(f->isEnabled());
    QCOMPARE(linhas(f.get())[2], QString("000002|Março/2024|100,00|04/03/2024|05/03/2024|0,128,0"));
    QCOMPARE(f->focusWidget(), f->ListView1);
    // The only overdue fee is paid: the blocking ran with the settlement.
    QCOMPARE(situacao(t, "000002"), QString("N/"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
}

void TstListaMensalidades::baixaCanceladaNaoPergunta()
{
    TestContext t;
    dados(t);
    auto f = lista(t, "000002");
    QVERIFY(f);
    dialogo(t, NoDialogo::Cancela);
    escolhe(f.get(), "000005");
    // Another workstation settles a fee meanwhile: the list is refreshed anyway.
    QVERIFY(t.db().exec("UPDATE Mensalidade SET Baixado = ?, Pagamento = ? WHERE Codigo = '000007'",
                        {Value(true), Value(QDate(2024, 3, 1))})
                .ok());
    clica(f->CmdBaixar);
    QCOMPARE(t.nav->opened, QStringList{"FrmBaixaMensal"});
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(linhas(f.get()).first().endsWith("|01/03/2024|0,128,0"));
}

void TstListaMensalidades::recusas()
{
    TestContext t;
    dados(t);
    auto f = lista(t, "000002");
    QVERIFY(f);
    struct Caso { QString codigo; QPushButton *botao; QString texto; };
    const Caso casos[] = {
        {"000001", f->CmdBaixar, "A mensalidade selecionada já foi baixada."},
        {"000002", f->CmdExtornar, "A mensalidade selecionada ainda não foi baixada."},
        {"000002", f->CmdRecibo, "A mensalidade selecionada ainda não foi paga."},
    };
    for (const Caso &c : casos) {
        escolhe(f.get(), c.codigo);
        respostas(t, {Resp::Ok});
        clica(c.botao);
        QCOMPARE(t.msgs->lastText(), c.texto);
        QCOMPARE(t.msgs->lastStyle(), 64);
        // After a refusal the focus stays where it was.
        QVERIFY(c.botao->hasFocus());
    }
    // The receipt of a paid fee is asked for; No prints nothing and leaves the list.
    escolhe(f.get(), "000001");
    respostas(t, {Resp::No});
    clica(f->CmdRecibo);
    QCOMPARE(t.msgs->lastText(), kReciboPergunta);
    QVERIFY(t.nav->opened.isEmpty());
    QCOMPARE(gravadas(t).size(), 5);
}

void TstListaMensalidades::extornoPeloDialogo()
{
    TestContext t;
    dados(t);
    auto f = lista(t, "000002");
    QVERIFY(f);
    QStringList codigos;
    dialogo(t, NoDialogo::Extorno, &codigos);
    escolhe(f.get(), "000001");
    clica(f->CmdExtornar);
    QCOMPARE(codigos, QStringList{"000001"});
    // No question, no receipt; the row is overdue again with its payment column empty.
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(linhas(f.get()).last(), QString("000001|Janeiro/2024|1.234,50|10/01/2024||255,0,0"));
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    QCOMPARE(f->focusWidget(), f->ListView1);
}

// ---------------------------------------------------------------- delete

void TstListaMensalidades::exclusaoDesbloqueia()
{
    TestContext t;
    dados(t);
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    QCOMPARE(situacao(t, "000003"), QString("B/M"));
    auto f = lista(t, "000002");
    QVERIFY(f);
    // The only overdue fee, unpaid: deleted without a question, and the member is
    // unblocked with it.
    escolhe(f.get(), "000002");
    clica(f->CmdExcluir);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(f->ListView1->topLevelItemCount(), 3);
    QCOMPARE(situacao(t, "000002"), QString("N/"));
    QVERIFY(f->ListView1->hasFocus());
    // A member blocked by hand stays blocked when a fee goes.
    auto g = lista(t, "000003");
    QVERIFY(g);
    escolhe(g.get(), "000003");
    clica(g->CmdExcluir);
    QCOMPARE(g->ListView1->topLevelItemCount(), 0);
    QCOMPARE(situacao(t, "000003"), QString("B/M"));
    QCOMPARE(gravadas(t), QStringList({"000001 000002 10/01/2024 1.234,50 B", "000005 000002 05/03/2024 100,00 A",
                                       "000007 000002 05/03/2024 100,00 A"}));
}

void TstListaMensalidades::exclusaoDaPagaPergunta()
{
    TestContext t;
    dados(t);
    auto f = lista(t, "000002");
    QVERIFY(f);
    escolhe(f.get(), "000001");
    respostas(t, {Resp::No});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), kExcluirPaga);
    QCOMPARE(t.msgs->lastStyle(), 292); // No is the default
    QCOMPARE(f->ListView1->topLevelItemCount(), 4);
    QCOMPARE(gravadas(t).size(), 5);
    escolhe(f.get(), "000001");
    respostas(t, {Resp::Yes});
    clica(f->CmdExcluir);
    QCOMPARE(f->ListView1->topLevelItemCount(), 3);
    QCOMPARE(gravadas(t).size(), 4);
    QVERIFY(!gravadas(t).join(u' ').contains("000001 000002"));
}

void TstListaMensalidades::exclusaoComFalhaNaoGravaNada()
{
    TestContext t;
    dados(t);
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    const QStringList antes = gravadas(t);
    auto f = lista(t, "000002");
    QVERIFY(f);
    // The deletion goes through; the blocking that follows it fails on the member's row.
    injeta(t, "Aluno", "UPDATE", "NEW.Situacao = 'N'");
    if (QTest::currentTestFailed())
        return;
    Vigia *v = vigia(t);
    escolhe(f.get(), "000002");
    respostas(t, {Resp::Ok});
    clica(f->CmdExcluir);
    // Reported once everything is rolled back: the fee is there, the member still blocked.
    QCOMPARE(v->abertas, QList<int>{0});
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(gravadas(t), antes);
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    QCOMPARE(f->ListView1->topLevelItemCount(), 4);
    // The rule itself answers with the failure.
    const Resultado r = mensalidades::excluiMensalidade(t.ctx, "000002");
    QCOMPARE(int(r.desfecho), int(Desfecho::Falhou));
    QCOMPARE(gravadas(t), antes);
    retiraFalha(t, "Aluno");
    QVERIFY(mensalidades::excluiMensalidade(t.ctx, "000002").feito());
    QCOMPARE(situacao(t, "000002"), QString("N/"));
    QCOMPARE(gravadas(t).size(), 4);
}

void TstListaMensalidades::exclusaoIncertaApuradaAntes_data()
{
    QTest::addColumn<bool>("segura"); // the screen held by its window, as the program does
    QTest::addColumn<bool>("feita");  // the COMMIT reached the server (its answer was dropped)
    for (const bool segura : {true, false})
        for (const bool feita : {true, false})
            QTest::addRow("%s, %s", segura ? "held" : "no window to hold it",
                          feita ? "committed, answer dropped" : "cut before the server")
                << segura << feita;
}

// A fee's deletion whose COMMIT is cut, the server out of reach for a while. Held, the
// list stays as it was until the server answers: made, the list goes on as after a
// deletion, nothing said of the cut; never made, the deletion's failure says so and the
// fee stays listed. With no window to hold it, the list cannot be read again and says
// so; once the server answers and the list is read again, the next deletion tells
// first, once and naming the fee, what became of that one. Either way the next
// deletion (another fee once that one is made, the same fee chosen again otherwise)
// is done as any, and each fee is deleted once.
void TstListaMensalidades::exclusaoIncertaApuradaAntes()
{
    QFETCH(bool, segura);
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    const QStringList antes = gravadas(t);
    QStringList semA = antes;
    semA.removeIf([](const QString &l) { return l.startsWith("000002 "); });
    QStringList depois = semA;
    depois.removeIf([&](const QString &l) { return feita && l.startsWith("000005 "); });
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = lista(t, "000002");
    QVERIFY(f);
    // Held: the server out for the window's first two questions, back for the third;
    // what is stored and how many fees are listed at each.
    SeguraDeTeste *janela = nullptr;
    QList<QStringList> guardadas;
    QList<int> listadas;
    if (segura) {
        janela = new SeguraDeTeste;
        t.ctx.aguardaGravacao.reset(janela);
        janela->aCadaPergunta = [&](int n) {
            guardadas << gravadas(*direta);
            listadas << f->ListView1->topLevelItemCount();
            if (n == 3)
                relay.recusaDepoisDe(0);
        };
    }
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    escolhe(f.get(), "000002");
    if (segura) {
        if (!feita)
            t.msgs->answer(Resp::Ok);
    } else {
        t.msgs->lenient = true; // the list read again after it fails too
    }
    clica(f->CmdExcluir);
    QVERIFY(relay.cortou());
    if (segura) {
        QCOMPARE(janela->mensagens.size(), 1);
        QVERIFY2(janela->mensagens.first().contains("mensalidade 000002"), qPrintable(janela->mensagens.first()));
        QCOMPARE(janela->perguntas, 3);
        QCOMPARE(guardadas, QList<QStringList>(3, feita ? semA : antes));
        QCOMPARE(listadas, QList<int>(3, 4));
        if (feita) {
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        } else {
            QCOMPARE(t.msgs->shown.size(), 1);
            QVERIFY2(t.msgs->lastText().contains("não foi feita"), qPrintable(t.msgs->lastText()));
        }
        QVERIFY(!f->naoLida()->ativo());
        QVERIFY(f->ListView1->hasFocus());
    } else {
        QVERIFY(!t.msgs->shown.isEmpty());
        QVERIFY2(t.msgs->shown.first().text.contains("não foi possível saber se ela foi feita."),
                 qPrintable(t.msgs->shown.first().text));
        QVERIFY(f->naoLida()->ativo());
        // The server answers again; the list is read again.
        relay.recusaDepoisDe(0);
        t.msgs->clear();
        t.msgs->lenient = false;
        clica(f->naoLida()->botao());
        QVERIFY(!f->naoLida()->ativo());
    }
    QCOMPARE(gravadas(*direta), feita ? semA : antes);
    QCOMPARE(f->ListView1->topLevelItemCount(), feita ? 3 : 4);

    // The next deletion.
    t.msgs->clear();
    escolhe(f.get(), feita ? "000005" : "000002");
    if (!segura)
        t.msgs->answer(Resp::Ok);
    clica(f->CmdExcluir);
    if (segura) {
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    } else {
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastStyle(), feita ? 64 : 48);
        QCOMPARE(t.msgs->lastText(), feita ? textoGravacaoAnteriorFeita("mensalidade 000002", TipoGravacao::Exclusao)
                                           : textoGravacaoAnteriorNaoFeita("mensalidade 000002", TipoGravacao::Exclusao));
    }
    QCOMPARE(gravadas(*direta), depois);
    QCOMPARE(f->ListView1->topLevelItemCount(), feita ? 2 : 3);
    QVERIFY(f->ListView1->hasFocus());
    QCOMPARE(situacao(t, "000002"), QString("N/"));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    if (segura)
        QCOMPARE(janela->mensagens.size(), 1);
}

void TstListaMensalidades::semPermissao()
{
    TestContext t;
    dados(t);
    t.ctx.st.PermiteBaixar = "N";
    t.ctx.st.PermiteExcluir = "N";
    auto f = lista(t, "000002");
    QVERIFY(f);
    for (QPushButton *b : {f->CmdBaixar, f->CmdExtornar, f->CmdExcluir}) {
        escolhe(f.get(), b == f->CmdExtornar ? "000001" : "000002");
        respostas(t, {Resp::Ok});
        clica(b);
        QCOMPARE(t.msgs->lastText(), QString("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."));
    }
    QVERIFY(t.nav->opened.isEmpty());
    QCOMPARE(gravadas(t).size(), 5);
}

// ---------------------------------------------------------------- the caller

void TstListaMensalidades::codAlunoPelaConsulta()
{
    TestContext t;
    dados(t);
    auto c = abreForm<ConsultaAluno>(t, "ConsultaAluno");
    QVERIFY(c);
    for (int i = 0; i < 1000 && !c->preenchido(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QVERIFY(c->preenchido());
    QStringList vistos;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *f = qobject_cast<FrmMensalidades *>(w);
        if (nome != "FrmMensalidades" || !f || !abre(f))
            return -1;
        // Read while open, at opening and at every refresh.
        vistos << f->LblAluno->text() << t.ctx.st.CodAluno;
        f->CarregaMensalidades();
        vistos << QString::number(f->ListView1->topLevelItemCount()) << t.ctx.st.CodAluno;
        QTest::mouseClick(f->CmdVoltar, Qt::LeftButton);
        QCoreApplication::processEvents();
        vistos << (f->isVisible() ? "open" : "closed");
        return f->result();
    };
    digita(c->TxtPesquisa, "aluno 000003");
    clica(c->CmdMensalidades);
    QCOMPARE(t.nav->opened, QStringList{"FrmMensalidades"});
    QCOMPARE(vistos, QStringList({"000003 - Aluno 000003", "000003", "1", "000003", "closed"}));
    // The browser empties it once the list is closed.
    QCOMPARE(t.ctx.st.CodAluno, QString());
}

void TstListaMensalidades::codAlunoPeloCadastro()
{
    TestContext t;
    dados(t);
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    auto a = abreForm<FrmAluno>(t, "FrmAluno");
    QVERIFY(a);
    QLineEdit *codigo = caixa(a.get(), "TxtCodigo");
    foca(codigo);
    codigo->setText("000002");
    foca(caixa(a.get(), "TxtNome"));
    QCOMPARE(caixa(a.get(), "TxtNome")->text(), QString("Aluno 000002"));
    QStringList vistos;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *f = qobject_cast<FrmMensalidades *>(w);
        if (nome != "FrmMensalidades" || !f || !abre(f))
            return -1;
        vistos << f->LblAluno->text() << t.ctx.st.CodAluno;
        // The only overdue fee deleted here lifts the automatic block.
        escolhe(f, "000002");
        clica(f->CmdExcluir);
        vistos << QString::number(f->ListView1->topLevelItemCount()) << t.ctx.st.CodAluno;
        QTest::keyClick(f->ListView1, Qt::Key_Escape);
        vistos << (f->isVisible() ? "open" : "closed");
        return f->result();
    };
    t.ctx.st.CodAluno.clear();
    a->MnuMensalidades->trigger();
    QCOMPARE(vistos, QStringList({"000002 - Aluno 000002", "000002", "3", "000002", "closed"}));
    // The register empties it after the list closes, and shows the member as it now is.
    QCOMPARE(t.ctx.st.CodAluno, QString());
    QCOMPARE(situacao(t, "000002"), QString("N/"));
    QCOMPARE(a->situacao(), (alunos::Situacao{"N", ""}));
}

QTEST_MAIN(TstListaMensalidades)
#include "tst_listamensalidades.moc"
