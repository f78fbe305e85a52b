// The fee screens driven as a user drives them: the generation screen (member and
// month boxes, generate, delete, the blocking after each) and the settlement dialog
// (modes, boxes, name completion, confirming, hints in the caller's status strip).
#include "tst_mensalsuporte.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "support/SeguraDeTeste.h"
#include "core/Inicializacao.h"
#include "gym/mensalidades/FrmBaixaMensal.h"
#include "gym/mensalidades/FrmGeracaoMensal.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;

namespace {

const QString kNaoCadastrado = "Atenção!!! Este aluno não está cadastrado.";
const QString kMesInvalido = "Mês inválido. Digite o mês no formato 'mm/aaaa'.";
const QString kGerar = "Tem certeza de que deseja gerar as mensalidades?";
const QString kExcluir = "Tem certeza de que deseja EXCLUIR as mensalidades?";
const QString kGerado = "A geração das mensalidades foi concluída com sucesso.";
const QString kExcluido = "A exclusão das mensalidades foi concluída com sucesso.";

// Today is 05/03/2024.
void membros(TestContext &t)
{
    membro(t, {.codigo = "000001", .valor = reais(10000), .dia = 31});
    membro(t, {.codigo = "000002", .valor = reais(5000), .dia = 10});
    membro(t, {.codigo = "000003", .valor = reais(7000), .dia = 10, .situacao = "B", .bloqueio = "M"});
}

std::unique_ptr<FrmGeracaoMensal> geracao(TestContext &t)
{
    return abreForm<FrmGeracaoMensal>(t, "FrmGeracaoMensal");
}

// Types into a masked box from its first position.
void digitaMascara(MaskedEdit *box, const QString &texto)
{
    foca(box);
    box->setCursorPosition(0);
    digita(box, texto);
}

// The window that opens the settlement dialog, with the status strip the dialog writes its hints into.
struct Chamador {
    QWidget janela;
    QLabel *mensagem;
    Chamador() : mensagem(new QLabel(&janela)) { mensagem->setObjectName("Mensagem"); }
};

FrmBaixaMensal *baixa(TestContext &t, Chamador &c, const QString &codigo)
{
    auto *f = new FrmBaixaMensal(t.ctx, &c.janela);
    f->Codigo = codigo;
    if (!abre(f))
        return nullptr;
    return f;
}

void sai(QWidget *para)
{
    para->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TstMensalTelas : public QObject {
    Q_OBJECT
private slots:
    void geracaoAbre();
    void geracaoComAlunoDoChamador();
    void caixaDoMes();
    void teclasDoMes_data();
    void teclasDoMes();
    void caixaDoAluno();
    void geraEBloqueia();
    void geracaoRecusas();
    void geracaoSemNenhuma();
    void excluiEDesbloqueia();
    void falhaNaExclusaoMantemATela();
    void desfechoIncertoApuradoAntes_data();
    void desfechoIncertoApuradoAntes();
    void outroMesDepoisDoCorte_data() { linhasDoCorteEOutroRegistro(); }
    void outroMesDepoisDoCorte();

    void baixaComProxima();
    void extorno();
    void proximaDesabilitada();
    void checagensDaConfirmacao();
    void caixaDoResponsavel();
    void completaONome();
    void falhaMantemODialogo();
    void mensalidadeSumiu();
    void cancelaNaoGrava();
    void dicasNoChamador();
};

// ---------------------------------------------------------------- generation screen

void TstMensalTelas::geracaoAbre()
{
    TestContext t;
    auto f = geracao(t);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Geração de Mensalidades"));
    QVERIFY(f->OptTodos->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{f->LblAluno, f->TxtAluno, f->CmdAluno, f->LblDescAluno})
        QVERIFY(!w->isEnabled());
    QVERIFY(f->OptSelecionar->isEnabled());
    QCOMPARE(f->TxtMes->texto(), QString("03/2024"));
    QCOMPARE(f->LblDescMes->text(), QString("Março de 2024"));
    QVERIFY(!f->ChkBloqueados->isChecked());
    // Enter on all members goes to the month box.
    foca(f->OptTodos);
    enter(f->OptTodos);
    QVERIFY(f->TxtMes->hasFocus());
    // Selecting one member switches the member controls on; Enter goes to the member box.
    f->OptSelecionar->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{f->LblAluno, f->TxtAluno, f->CmdAluno, f->LblDescAluno})
        QVERIFY(w->isEnabled());
    foca(f->OptSelecionar);
    enter(f->OptSelecionar);
    QVERIFY(f->TxtAluno->hasFocus());
    // Back to all members: the member box keeps what it holds, switched off.
    escreve(f->TxtAluno, "000001");
    f->OptTodos->setChecked(true);
    QVERIFY(!f->TxtAluno->isEnabled());
    QCOMPARE(f->TxtAluno->text(), QString("000001"));
}

void TstMensalTelas::geracaoComAlunoDoChamador()
{
    TestContext t;
    membros(t);
    t.ctx.st.CodAluno = "000002";
    auto f = geracao(t);
    QVERIFY(f->OptSelecionar->isChecked());
    QCOMPARE(f->TxtAluno->text(), QString("000002"));
    QCOMPARE(f->LblDescAluno->text(), QString("Aluno 000002"));
    for (QWidget *w : std::initializer_list<QWidget *>{f->OptTodos, f->OptSelecionar, f->GrpAluno, f->LblAluno,
                                                      f->TxtAluno, f->CmdAluno, f->LblDescAluno})
        QVERIFY(!w->isEnabled());
    QCOMPARE(t.ctx.st.CodAluno, QString());
    // The member locked by the caller stays locked until the screen is cleared.
    clica(f->CmdLimpar);
    QVERIFY(f->OptTodos->isChecked() && f->OptTodos->isEnabled());
    QCOMPARE(f->TxtAluno->text(), QString());
    // A preset member that is not registered: all members, CodAluno as it was.
    t.ctx.st.CodAluno = "000099";
    auto g = geracao(t);
    QVERIFY(g->OptTodos->isChecked() && g->OptTodos->isEnabled());
    QCOMPARE(t.ctx.st.CodAluno, QString("000099"));
}

void TstMensalTelas::caixaDoMes()
{
    TestContext t;
    auto f = geracao(t);
    escreve(f->TxtMes, QString());
    QCOMPARE(f->LblDescMes->text(), QString());
    digitaMascara(f->TxtMes, "0524");
    sai(f->ChkBloqueados);
    QCOMPARE(f->TxtMes->texto(), QString("05/2024"));
    QCOMPARE(f->LblDescMes->text(), QString("Maio de 2024"));
    escreve(f->TxtMes, QString());
    digitaMascara(f->TxtMes, "07");
    sai(f->ChkBloqueados);
    QCOMPARE(f->TxtMes->texto(), QString("07/2024"));
    // A month that does not exist: refused, the box emptied and back in the focus.
    escreve(f->TxtMes, QString());
    digitaMascara(f->TxtMes, "132024");
    respostas(t, {Resp::Ok});
    sai(f->ChkBloqueados);
    QCOMPARE(t.msgs->lastText(), kMesInvalido);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtMes->texto(), QString("__/____"));
    QVERIFY(f->TxtMes->hasFocus());
    QCOMPARE(f->LblDescMes->text(), QString());
    // Enter in the empty box: this month, then the generate button (nothing generated).
    enter(f->TxtMes);
    QCOMPARE(f->TxtMes->texto(), QString("03/2024"));
    QVERIFY(f->CmdGerar->hasFocus());
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstMensalTelas::teclasDoMes_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("depois");
    QTest::newRow("PageUp") << "12/2024" << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "01/2025";
    QTest::newRow("PageDown") << "01/2024" << int(Qt::Key_PageDown) << int(Qt::NoModifier) << "12/2023";
    QTest::newRow("Ctrl+PageUp") << "05/2024" << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << "05/2025";
    QTest::newRow("PageUp past 2100") << "12/2100" << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "01/1900";
    QTest::newRow("Ctrl+PageDown before 1900") << "03/1900" << int(Qt::Key_PageDown) << int(Qt::ControlModifier)
                                               << "03/2100";
    QTest::newRow("Shift+PageUp does nothing") << "05/2024" << int(Qt::Key_PageUp) << int(Qt::ShiftModifier)
                                               << "05/2024";
}

void TstMensalTelas::teclasDoMes()
{
    QFETCH(QString, antes);
    QFETCH(int, tecla);
    QFETCH(int, mods);
    QFETCH(QString, depois);
    TestContext t;
    auto f = geracao(t);
    foca(f->TxtMes);
    escreve(f->TxtMes, antes);
    QTest::keyClick(f->TxtMes, Qt::Key(tecla), Qt::KeyboardModifiers(mods));
    QCOMPARE(f->TxtMes->texto(), depois);
    if (depois != antes)
        QCOMPARE(f->TxtMes->selectedText(), depois);
}

void TstMensalTelas::caixaDoAluno()
{
    TestContext t;
    membros(t);
    auto f = geracao(t);
    f->OptSelecionar->setChecked(true);
    // The month box cannot take the focus while the member box is empty.
    foca(f->TxtMes);
    QVERIFY(f->TxtAluno->hasFocus());
    foca(f->TxtAluno);
    digita(f->TxtAluno, "x");
    QCOMPARE(f->TxtAluno->text(), QString());
    digita(f->TxtAluno, "2");
    enter(f->TxtAluno);
    QCOMPARE(f->TxtAluno->text(), QString("000002"));
    QVERIFY(f->TxtMes->hasFocus());
    QCOMPARE(f->LblDescAluno->text(), QString("Aluno 000002"));
    // A letter empties the box and the name.
    foca(f->TxtAluno);
    f->TxtAluno->selectAll();
    digita(f->TxtAluno, "a");
    QCOMPARE(f->TxtAluno->text(), QString());
    QCOMPARE(f->LblDescAluno->text(), QString());
    // A code not registered.
    digita(f->TxtAluno, "99");
    respostas(t, {Resp::Ok});
    enter(f->TxtAluno);
    QCOMPARE(t.msgs->lastText(), kNaoCadastrado);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtAluno->text(), QString());
    // Enter in the empty box opens the member lookup; CodAluno is empty afterwards.
    t.nav->onOpen["PesquisaAluno"] = [&] {
        t.ctx.st.CodAluno = "000003";
        return 0;
    };
    enter(f->TxtAluno);
    QCOMPARE(t.nav->opened, QStringList({"PesquisaAluno"}));
    QCOMPARE(f->TxtAluno->text(), QString("000003"));
    QVERIFY(f->TxtMes->hasFocus());
    QCOMPARE(t.ctx.st.CodAluno, QString());
    // The lookup button; a code handed back that is not registered.
    t.nav->onOpen["PesquisaAluno"] = [&] {
        t.ctx.st.CodAluno = "000077";
        return 0;
    };
    clica(f->CmdAluno);
    QCOMPARE(f->TxtAluno->text(), QString("000003"));
    QVERIFY(f->TxtAluno->hasFocus());
    QCOMPARE(t.ctx.st.CodAluno, QString());
}

// A past month: the fees are overdue at once and the blocking that follows blocks
// their members.
void TstMensalTelas::geraEBloqueia()
{
    TestContext t;
    membros(t);
    auto f = geracao(t);
    escreve(f->TxtMes, "02/2024");
    // No: nothing generated, the month box takes the focus.
    respostas(t, {Resp::No});
    clica(f->CmdGerar);
    QCOMPARE(t.msgs->lastText(), kGerar);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(f->TxtMes->hasFocus());
    QVERIFY(gravadas(t).isEmpty());
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdGerar);
    QCOMPARE(t.msgs->lastText(), kGerado);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(gravadas(t), QStringList({"000001 000001 29/02/2024 100,00 A", "000002 000002 10/02/2024 50,00 A"}));
    QCOMPARE(situacao(t, "000001"), QString("B/A"));
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    QCOMPARE(situacao(t, "000003"), QString("B/M"));
    // The screen is back to all members and this month.
    QCOMPARE(f->TxtMes->texto(), QString("03/2024"));
    QVERIFY(f->OptTodos->isChecked());
    QVERIFY(f->OptTodos->hasFocus());
}

void TstMensalTelas::geracaoRecusas()
{
    TestContext t;
    membros(t);
    membro(t, {.codigo = "000004", .dia = 10});
    auto f = geracao(t);
    f->OptSelecionar->setChecked(true);
    respostas(t, {Resp::Ok});
    clica(f->CmdGerar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao aluno não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(f->TxtAluno->hasFocus());
    // A blocked member chosen here; a member without a fee value.
    const QList<std::pair<QString, QString>> casos{
        {"000003", "Atenção!!! Este aluno não está com situação normal."},
        {"000004", "Atenção!!! Não foi definido o valor da mensalidade para este aluno."}};
    for (const auto &[codigo, texto] : casos) {
        escreve(f->TxtAluno, codigo);
        respostas(t, {Resp::Ok});
        clica(f->CmdGerar);
        QCOMPARE(t.msgs->lastText(), texto);
        QCOMPARE(t.msgs->lastStyle(), 48);
        QVERIFY(f->TxtAluno->hasFocus());
    }
    QVERIFY(gravadas(t).isEmpty());
    // Ticked, the blocked member gets the fee.
    escreve(f->TxtAluno, "000003");
    f->ChkBloqueados->setChecked(true);
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdGerar);
    QCOMPARE(t.msgs->lastText(), kGerado);
    QCOMPARE(gravadas(t), QStringList({"000001 000003 10/03/2024 70,00 A"}));
    // An empty month box.
    escreve(f->TxtMes, QString());
    respostas(t, {Resp::Ok});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao mês de referência não deve ficar vazio."));
    QVERIFY(f->TxtMes->hasFocus());
}

// A blocked member preset by the caller passes no member check: the generation adds
// nothing and says so.
void TstMensalTelas::geracaoSemNenhuma()
{
    TestContext t;
    membros(t);
    t.ctx.st.CodAluno = "000003";
    auto f = geracao(t);
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdGerar);
    QCOMPARE(t.msgs->lastText(), QString("Nenhuma mensalidade foi gerada."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(gravadas(t).isEmpty());
}

void TstMensalTelas::excluiEDesbloqueia()
{
    TestContext t;
    membros(t);
    mensalidade(t, "000001", "000001", QDate(2024, 2, 29));
    mensalidade(t, "000002", "000002", QDate(2024, 2, 10));
    mensalidade(t, "000003", "000002", QDate(2024, 1, 10));
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(situacao(t, "000001"), QString("B/A"));
    auto f = geracao(t);
    escreve(f->TxtMes, "02/2024");
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->shown.at(0).text, kExcluir);
    QCOMPARE(t.msgs->lastText(), kExcluido);
    QCOMPARE(gravadas(t), QStringList({"000003 000002 10/01/2024 100,00 A"}));
    // Whose only overdue fees went is free; the other still owes January.
    QCOMPARE(situacao(t, "000001"), QString("N/"));
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    QCOMPARE(f->TxtMes->texto(), QString("03/2024"));
}

void TstMensalTelas::falhaNaExclusaoMantemATela()
{
    TestContext t;
    membros(t);
    mensalidade(t, "000001", "000001", QDate(2024, 2, 29));
    mensalidade(t, "000002", "000002", QDate(2024, 2, 10));
    injeta(t, "Mensalidade", "DELETE", "OLD.Codigo = '000002'");
    auto f = geracao(t);
    escreve(f->TxtMes, "02/2024");
    respostas(t, {Resp::Yes, Resp::No});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->shown.size(), 2);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema no extorno das mensalidades.\r\r"));
    QCOMPARE(gravadas(t).size(), 2);
    QCOMPARE(f->TxtMes->texto(), QString("02/2024"));
    QVERIFY(f->TxtMes->hasFocus());
}

void TstMensalTelas::desfechoIncertoApuradoAntes_data()
{
    QTest::addColumn<QString>("operacao"); // a settlement, its reversal, a month's fees deleted
    QTest::addColumn<bool>("feita");       // the COMMIT reached the server (its answer was dropped)
    for (const char *operacao : {"baixa", "extorno", "exclusao"})
        for (const bool feita : {true, false})
            QTest::addRow("%s, %s", operacao, feita ? "committed, answer dropped" : "cut before the server")
                << QString::fromLatin1(operacao) << feita;
}

// The link cut at the operation's COMMIT and no new connection taken for a while: the
// screen is held, naming the operation, and nothing changes while the server cannot
// be reached. Once it answers, a committed operation goes on as after it, nothing said
// of the cut (the dialog ends "Finalizado"; the generation screen says it is done and
// is cleared), made once; one the server never committed fails saying so, the screen
// as it was, and pressing the button again makes it, once.
void TstMensalTelas::desfechoIncertoApuradoAntes()
{
    QFETCH(QString, operacao);
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    const bool exclusao = operacao == "exclusao";
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10), operacao == "extorno");
    if (exclusao)
        mensalidade(t, "000002", "000001", QDate(2024, 2, 29));
    const QStringList antes = gravadas(t);
    const QStringList depois = operacao == "baixa"
        ? QStringList{"000001 000002 10/02/2024 100,00 B", "000002 000002 10/03/2024 50,00 A"}
        : operacao == "extorno" ? QStringList{"000001 000002 10/02/2024 100,00 A"}
                                : QStringList{};
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));

    Chamador c;
    FrmBaixaMensal *d = nullptr;
    std::unique_ptr<FrmGeracaoMensal> g;
    QAbstractButton *botao = nullptr;
    if (exclusao) {
        g = geracao(t);
        QVERIFY(g);
        escreve(g->TxtMes, "02/2024");
        botao = g->CmdExcluir;
    } else {
        d = baixa(t, c, "000001");
        QVERIFY(d);
        if (operacao == "baixa") {
            escreve(d->TxtData, "05/03/2024");
            escreve(d->TxtAutoriza, "001");
        }
        botao = operacao == "baixa" ? static_cast<QAbstractButton *>(d->CmdBaixar) : d->CmdExtornar;
    }
    // The screen as the clerk sees it: the dialog open and what it returns, or the month.
    const auto tela = [&] {
        return d ? QString(d->isVisible() ? "aberto " : "fechado ") + d->Retorno : g->TxtMes->texto();
    };
    const QString comoEstava = tela();
    // The server out for the window's first two questions, back for the third; what is
    // stored and the screen seen at each.
    auto *segura = new SeguraDeTeste;
    t.ctx.aguardaGravacao.reset(segura);
    QList<QStringList> guardadas;
    QStringList telas;
    segura->aCadaPergunta = [&](int n) {
        guardadas << gravadas(*direta);
        telas << tela();
        if (n == 3)
            relay.recusaDepoisDe(0);
    };
    // The earlier operation named: its month, or its fee, month and member.
    const QString nome = exclusao ? QString("mensalidades de 02/2024")
                                  : operacao + QString(" da mensalidade 000001 de 02/2024 do aluno 000002");
    // What a press that goes through says: the deletion's question, then that it is done.
    const QStringList feito = exclusao ? QStringList{kExcluir, kExcluido} : QStringList{};
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    t.msgs->clear();
    if (exclusao)
        t.msgs->answer(Resp::Yes);
    if (!feita)
        t.msgs->answer(Resp::No); // not stored: its "try again?"
    else if (exclusao)
        t.msgs->answer(Resp::Ok);
    clica(botao);
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains(nome), qPrintable(segura->mensagens.first()));
    QCOMPARE(segura->perguntas, 3);
    QCOMPARE(guardadas, QList<QStringList>(3, feita ? depois : antes));
    QCOMPARE(telas, QStringList(3, comoEstava));
    QStringList ditas;
    for (const auto &m : t.msgs->shown)
        ditas << m.text;
    if (feita) {
        QCOMPARE(ditas, feito);
    } else {
        // Said once, not stored; the screen as it was, and the next press makes it.
        QCOMPARE(ditas.size(), exclusao ? 2 : 1);
        QVERIFY2(ditas.last().contains("não foi feita"), qPrintable(ditas.last()));
        QCOMPARE(t.msgs->lastStyle(), 52); // the form's own "try again?", answered No
        QCOMPARE(gravadas(*direta), antes);
        QCOMPARE(tela(), comoEstava);
        t.msgs->clear();
        if (exclusao)
            respostas(t, {Resp::Yes, Resp::Ok});
        clica(botao);
        ditas.clear();
        for (const auto &m : t.msgs->shown)
            ditas << m.text;
        QCOMPARE(ditas, feito);
        QCOMPARE(segura->mensagens.size(), 1);
    }
    QVERIFY(t.msgs->answers.isEmpty());
    QCOMPARE(gravadas(*direta), depois);
    if (d) {
        QCOMPARE(d->Retorno, QString("Finalizado"));
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->isVisible());
    } else {
        QCOMPARE(g->TxtMes->texto(), QString("03/2024"));
    }
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
    t.ctx.aguardaGravacao.reset();
}

// April's fees generated with the COMMIT cut: the screen is held, naming the month,
// until the server answers; then April is generated again, or May is typed (after
// Limpa, or over the screen as April's generation left it) and generated as any
// generation, said so, and the screen cleared. April's fees are there once (or not at
// all), one for each member not blocked.
void TstMensalTelas::outroMesDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    membros(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    std::unique_ptr<FrmGeracaoMensal> g = geracao(t);
    QVERIFY(g);
    // B typed over April as tried; after Limpa or a save, over the month the screen proposes.
    const CasoDoCorte caso{.digitaA = [&] { escreve(g->TxtMes, "04/2024"); },
                           .digitaB =
                               [&] {
                                   QCOMPARE(g->TxtMes->texto(), caso.sobreA ? QString("04/2024") : QString("03/2024"));
                                   escreve(g->TxtMes, "05/2024");
                               },
                           .grava = [&] { clica(g->CmdGerar); },
                           .limpa = [&] { clica(g->CmdLimpar); },
                           .linhas = [&] { return gravadas(*direta); },
                           .nomeA = "mensalidades de 04/2024",
                           .soA = {"000001 000001 30/04/2024 100,00 A", "000002 000002 10/04/2024 50,00 A"},
                           .soB = {"000001 000001 31/05/2024 100,00 A", "000002 000002 10/05/2024 50,00 A"},
                           .ambos = {"000001 000001 30/04/2024 100,00 A", "000002 000002 10/04/2024 50,00 A",
                                     "000003 000001 31/05/2024 100,00 A", "000004 000002 10/05/2024 50,00 A"},
                           .exato = true,
                           .antesDeGravar = {kGerar},
                           .depoisDeGravar = {kGerado}};
    corteEOutroRegistro(t, relay, feita, Depois(depois), caso);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(g->TxtMes->texto(), QString("03/2024"));
}

// ---------------------------------------------------------------- settlement dialog

void TstMensalTelas::baixaComProxima()
{
    TestContext t;
    t.ctx.st.NomeUsuario = "Joana";
    membros(t);
    autorizador(t, "007", "Maria Souza");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Baixa de Mensalidade"));
    QCOMPARE(f->modo(), mensalidades::Modo::Baixa);
    QVERIFY(!f->CmdBaixar->isHidden() && f->CmdExtornar->isHidden());
    QVERIFY(f->ChkProxima->isChecked() && f->ChkProxima->isEnabled());
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->Retorno, QString());
    // The date typed with a two-digit year is completed on leaving.
    digitaMascara(f->TxtData, "050324");
    sai(f->TxtAutoriza);
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    digita(f->TxtAutoriza, "7");
    enter(f->TxtAutoriza);
    QCOMPARE(f->TxtAutoriza->text(), QString("007"));
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Maria Souza"));
    QVERIFY(f->CmdBaixar->hasFocus());
    clica(f->CmdBaixar);
    QCOMPARE(f->Retorno, QString("Finalizado"));
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(!f->isVisible());
    QCOMPARE(gravadas(t), QStringList({"000001 000002 10/02/2024 100,00 B", "000002 000002 10/03/2024 50,00 A"}));
    const auto m = mensalidades::buscaMensalidade(t.ctx, "000001").value;
    QCOMPARE(m->pagamento, std::optional<QDate>(QDate(2024, 3, 5)));
    QCOMPARE(m->responsavel, QString("007"));
    QCOMPARE(m->usuario, QString("Joana"));
    QCOMPARE(situacao(t, "000002"), QString("N/"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstMensalTelas::extorno()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "MARIA SOUZA");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10), true);
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    QCOMPARE(f->modo(), mensalidades::Modo::Extorno);
    QCOMPARE(f->TxtData->texto(), QString("10/02/2024"));
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    // The stored name as it is.
    QCOMPARE(f->TxtDescAutoriza->text(), QString("MARIA SOUZA"));
    for (QWidget *w : std::initializer_list<QWidget *>{f->TxtData, f->CmdData, f->TxtAutoriza, f->CmdAutoriza,
                                                      f->TxtDescAutoriza, f->ChkProxima})
        QVERIFY(!w->isEnabled());
    QVERIFY(f->CmdBaixar->isHidden() && !f->CmdExtornar->isHidden());
    QVERIFY(f->CmdExtornar->hasFocus());
    clica(f->CmdExtornar);
    QCOMPARE(f->Retorno, QString("Finalizado"));
    QCOMPARE(gravadas(t), QStringList({"000001 000002 10/02/2024 100,00 A"}));
    // Overdue again: blocked at the commit.
    QCOMPARE(situacao(t, "000002"), QString("B/A"));
    // A paid fee stored without date or authoriser is reversed all the same.
    mensalidade(t, "000002", "000001", QDate(2024, 1, 31), true);
    QVERIFY(t.db().exec("UPDATE Mensalidade SET Pagamento = NULL, Responsavel = NULL WHERE Codigo = '000002'").ok());
    FrmBaixaMensal *g = baixa(t, c, "000002");
    QCOMPARE(g->TxtData->texto(), QString("__/__/____"));
    clica(g->CmdExtornar);
    QCOMPARE(g->Retorno, QString("Finalizado"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstMensalTelas::proximaDesabilitada()
{
    TestContext t;
    membros(t);
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    mensalidade(t, "000002", "000002", QDate(2024, 3, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    QVERIFY(f->ChkProxima->isChecked());
    QVERIFY(!f->ChkProxima->isEnabled());
    FrmBaixaMensal *g = baixa(t, c, "000002");
    QVERIFY(g->ChkProxima->isEnabled());
    // Enter on the box goes to the settle button.
    foca(g->ChkProxima);
    enter(g->ChkProxima);
    QVERIFY(g->CmdBaixar->hasFocus());
}

void TstMensalTelas::checagensDaConfirmacao()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    respostas(t, {Resp::Ok});
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->lastText(), QString("Por favor, informe a data de pagamento."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(f->TxtData->hasFocus());
    // The boxes after the date send the focus back to it while it is empty, and so
    // does the lookup button.
    foca(f->TxtAutoriza);
    QVERIFY(f->TxtData->hasFocus());
    foca(f->TxtDescAutoriza);
    QVERIFY(f->TxtData->hasFocus());
    clica(f->CmdAutoriza);
    QVERIFY(f->TxtData->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    // An impossible date: refused, the box emptied.
    digitaMascara(f->TxtData, "31022024");
    respostas(t, {Resp::Ok});
    sai(f->TxtAutoriza);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(f->TxtData->texto(), QString("__/__/____"));
    QVERIFY(f->TxtData->hasFocus());
    // Enter in the empty date box: today, then the code box.
    enter(f->TxtData);
    QCOMPARE(f->TxtData->texto(), QString("05/03/2024"));
    QVERIFY(f->TxtAutoriza->hasFocus());
    respostas(t, {Resp::Ok});
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->lastText(), QString("Por favor, informe o responsável pela baixa desta mensalidade."));
    QVERIFY(f->TxtAutoriza->hasFocus());
    // A code put into the box and not sought yet is sought before anything is written.
    foca(f->ChkProxima);
    escreve(f->TxtAutoriza, "9");
    respostas(t, {Resp::Ok});
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este responsável não está cadastrado."));
    QCOMPARE(f->TxtAutoriza->text(), QString());
    QCOMPARE(f->Retorno, QString());
    QVERIFY(!mensalidades::buscaMensalidade(t.ctx, "000001").value->baixado);
}

void TstMensalTelas::caixaDoResponsavel()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    autorizador(t, "002", "Marcos Lima");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    escreve(f->TxtData, "05/03/2024");
    foca(f->TxtAutoriza);
    QVERIFY(f->TxtAutoriza->hasFocus());
    digita(f->TxtAutoriza, "a");
    QCOMPARE(f->TxtAutoriza->text(), QString());
    // Enter in the empty code box: the name box.
    enter(f->TxtAutoriza);
    QVERIFY(f->TxtDescAutoriza->hasFocus());
    foca(f->TxtAutoriza);
    digita(f->TxtAutoriza, "5");
    respostas(t, {Resp::Ok});
    enter(f->TxtAutoriza);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este responsável não está cadastrado."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(f->TxtAutoriza->text(), QString());
    // Leaving with a code: sought, the name shown.
    digita(f->TxtAutoriza, "2");
    sai(f->ChkProxima);
    QCOMPARE(f->TxtAutoriza->text(), QString("002"));
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Marcos Lima"));
    // Emptying the code empties the name, and the other way round.
    escreve(f->TxtAutoriza, QString());
    QCOMPARE(f->TxtDescAutoriza->text(), QString());
    escreve(f->TxtAutoriza, "001");
    escreve(f->TxtDescAutoriza, "Maria Souza");
    escreve(f->TxtDescAutoriza, QString());
    QCOMPARE(f->TxtAutoriza->text(), QString());
    // The lookup button: a code handed back fills both boxes; CodAutorizador emptied.
    t.nav->onOpen["PesquisaAutorizador"] = [&] {
        t.ctx.st.CodAutorizador = "002";
        return 0;
    };
    clica(f->CmdAutoriza);
    QCOMPARE(t.nav->opened, QStringList({"PesquisaAutorizador"}));
    QCOMPARE(f->TxtAutoriza->text(), QString("002"));
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Marcos Lima"));
    QCOMPARE(t.ctx.st.CodAutorizador, QString());
    // Enter in the empty name box opens the lookup too; the choice goes to the settle button.
    escreve(f->TxtAutoriza, QString());
    t.nav->onOpen["PesquisaAutorizador"] = [&] {
        t.ctx.st.CodAutorizador = "001";
        return 0;
    };
    foca(f->TxtDescAutoriza);
    enter(f->TxtDescAutoriza);
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Maria Souza"));
    QVERIFY(f->CmdBaixar->hasFocus());
}

void TstMensalTelas::completaONome()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    autorizador(t, "002", "Marcos Lima");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    escreve(f->TxtData, "05/03/2024");
    foca(f->TxtDescAutoriza);
    // A blank typed into the empty box is dropped.
    digita(f->TxtDescAutoriza, " ");
    QCOMPARE(f->TxtDescAutoriza->text(), QString());
    // "ma": the first name in alphabetical order, its tail selected.
    digita(f->TxtDescAutoriza, "ma");
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Marcos Lima"));
    QCOMPARE(f->TxtDescAutoriza->selectedText(), QString("rcos Lima"));
    // Backspace removes the tail without completing again.
    QTest::keyClick(f->TxtDescAutoriza, Qt::Key_Backspace);
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Ma"));
    // A name not registered.
    respostas(t, {Resp::Ok});
    enter(f->TxtDescAutoriza);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não existe responsável cadastrado com este nome."));
    QCOMPARE(f->TxtDescAutoriza->text(), QString());
    // Completed and found: the code box takes its code.
    digita(f->TxtDescAutoriza, "mari");
    QCOMPARE(f->TxtDescAutoriza->text(), QString("Maria Souza"));
    enter(f->TxtDescAutoriza);
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    QVERIFY(f->CmdBaixar->hasFocus());
}

void TstMensalTelas::falhaMantemODialogo()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtAutoriza, "001");
    injeta(t, "Mensalidade", "UPDATE", "OLD.Codigo = '000001'");
    respostas(t, {Resp::No});
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema na baixa desta mensalidade.\r\r'"));
    QVERIFY(f->isVisible());
    QCOMPARE(f->Retorno, QString());
    QVERIFY(f->TxtData->hasFocus());
    QCOMPARE(f->TxtAutoriza->text(), QString("001"));
    QCOMPARE(gravadas(t), QStringList({"000001 000002 10/02/2024 100,00 A"}));
    // Confirmed again once the failure is gone, it goes through.
    retiraFalha(t, "Mensalidade");
    clica(f->CmdBaixar);
    QCOMPARE(f->Retorno, QString("Finalizado"));
}

void TstMensalTelas::mensalidadeSumiu()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtAutoriza, "001");
    QVERIFY(t.db().exec("DELETE FROM Mensalidade").ok());
    respostas(t, {Resp::Ok});
    clica(f->CmdBaixar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!"));
    QCOMPARE(f->Retorno, QString());
    QVERIFY(gravadas(t).isEmpty());
    // A code that never was: settle mode with empty boxes, and the same failure.
    FrmBaixaMensal *g = baixa(t, c, "000009");
    QCOMPARE(g->modo(), mensalidades::Modo::NaoEncontrada);
    QVERIFY(!g->CmdBaixar->isHidden() && g->TxtData->isEnabled() && g->ChkProxima->isEnabled());
    QCOMPARE(g->TxtData->texto(), QString("__/__/____"));
    escreve(g->TxtData, "05/03/2024");
    escreve(g->TxtAutoriza, "001");
    respostas(t, {Resp::Ok});
    clica(g->CmdBaixar);
    QCOMPARE(g->Retorno, QString());
    QVERIFY(gravadas(t).isEmpty());
}

void TstMensalTelas::cancelaNaoGrava()
{
    TestContext t;
    membros(t);
    autorizador(t, "001", "Maria Souza");
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    escreve(f->TxtData, "05/03/2024");
    escreve(f->TxtAutoriza, "001");
    clica(f->CmdCancelar);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->Retorno, QString());
    QCOMPARE(f->result(), int(QDialog::Rejected));
    FrmBaixaMensal *g = baixa(t, c, "000001");
    escreve(g->TxtData, "05/03/2024");
    QTest::keyClick(g->TxtData, Qt::Key_Escape);
    QVERIFY(!g->isVisible());
    QCOMPARE(g->Retorno, QString());
    QCOMPARE(gravadas(t), QStringList({"000001 000002 10/02/2024 100,00 A"}));
}

void TstMensalTelas::dicasNoChamador()
{
    TestContext t;
    membros(t);
    mensalidade(t, "000001", "000002", QDate(2024, 2, 10));
    Chamador c;
    FrmBaixaMensal *f = baixa(t, c, "000001");
    const auto sobre = [&](QWidget *w, QPoint p = QPoint()) {
        QTest::mouseMove(w, p.isNull() ? w->rect().center() : p);
        return c.mensagem->text();
    };
    QCOMPARE(sobre(f->TxtAutoriza), QString("Digite aqui o código do responsável."));
    QCOMPARE(sobre(f->TxtDescAutoriza),
             QString("Digite aqui o nome do responsável ou pressione <Enter> para consultar."));
    QCOMPARE(sobre(f->CmdAutoriza), QString("Abre uma tela de consulta de responsáveis cadastrados."));
    QCOMPARE(sobre(f->CmdData), QString("Clique aqui para selecionar uma data do calendário."));
    QCOMPARE(sobre(f, QPoint(FormBase::tw(4500), FormBase::tw(1450))), QString("Tela de baixa de mensalidade."));
    // The dialog has no status strip of its own.
    QVERIFY(!f->findChild<QLabel *>("Mensagem"));
}

QTEST_MAIN(TstMensalTelas)
#include "tst_mensaltelas.moc"
