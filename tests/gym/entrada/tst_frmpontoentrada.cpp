// The entrance terminal on the screen: the board's states, its buttons and timers.
// The timers' ticks are called directly; nothing waits for them.
#include "support/AoVerEspera.h"
#include "support/FormDriver.h"
#include "support/CorteNoCommit.h"
#include "gym/entrada/EntradaRegras.h"
#include "gym/entrada/FrmPontoEntrada.h"
#include "core/EsperaGravacao.h"
#include "ui/JanelaGravacao.h"
#include "platform/DoorLock.h"
#include "ui/patterns/FieldKit.h"
#include <optional>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QDate Segunda(2024, 3, 4);

void insere(TestContext &t, const QString &tabela, const Row &row)
{
    auto r = t.db().table(tabela).insert(row);
    QVERIFY2(r.ok(), qPrintable(tabela + ": " + r.status.text()));
}

struct Ticket : alunos::ImpressoraPrograma {
    QStringList impressos;
    alunos::ImpressaoPrograma Imprimir(AppContext &, const QString &codigo, bool) override
    {
        impressos << codigo;
        return alunos::ImpressaoPrograma::impresso();
    }
};

// A gym with the lock on, a photo folder, a member of each kind and an instructor.
struct Terminal {
    TestContext t;
    std::shared_ptr<RecordingDoorLock> porta = std::make_shared<RecordingDoorLock>();
    Ticket ticket;
    alunos::TrocaImpressoraPrograma troca{ticket};
    std::unique_ptr<FrmPontoEntrada> f;

    Terminal()
    {
        QDir(t.dir()).mkpath("fotos/alunos");
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(QDir(t.dir()).filePath("fotos/alunos/000010.png"));
        img.save(QDir(t.dir()).filePath("fotos/segredo.png"));
        t.writeFile("Config.ini", QString("[Fechadura]\nAtiva=1\n[Diretórios]\nFotos=fotos/alunos\n").toUtf8());
        t.ctx.doorLock = porta;
        Row faixa{{"Codigo", "000002"}, {"Item", 1}, {"HoraMin", QTime(8, 0)}, {"HoraMax", QTime(12, 0)}};
        for (const char *d : {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"})
            faixa.set(d, QString(d) != "DOM");
        insere(t, "HorarioItens", faixa);
        insere(t, "Aluno", Row{{"Codigo", "000010"}, {"Nome", "Ana"}, {"Horario", "000002"}, {"imprimir", true},
                               {"Situacao", "N"}, {"Bloqueio", ""}, {"Foto", "000010.png"}});
        insere(t, "Aluno", Row{{"Codigo", "000011"}, {"Nome", "Bruno"}, {"Horario", "000002"}, {"imprimir", true},
                               {"Situacao", "N"}, {"Bloqueio", ""}, {"Foto", "../segredo.png"}});
        insere(t, "Programa", Row{{"Codigo", "000005"}, {"Aluno", "000010"}, {"Sequencia", "A"}, {"Data", QDate(2024, 3, 1)}});
        insere(t, "Programa", Row{{"Codigo", "000006"}, {"Aluno", "000011"}, {"Sequencia", "A"}, {"Data", QDate(2024, 3, 1)}});
        insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000002"}});
        t.clock->set(QDateTime(Segunda, QTime(9, 0)));
        f = abreForm<FrmPontoEntrada>(t, "FrmPontoEntrada");
    }

    void digitaCodigo(const QString &codigo)
    {
        foca(f->txtCodigo);
        digita(f->txtCodigo, codigo);
        enter(f->txtCodigo);
    }
    int visitas(const QString &aluno, bool liberacao)
    {
        auto r = t.db().selectOne("SELECT COUNT(*) AS n FROM Frequencia WHERE Aluno = ? AND PorLiberacao = ?",
                                  {aluno, liberacao}, {{"n", ColType::Long}});
        return int(r.value->integer("n"));
    }
    bool botoes() const { return f->cmdMensalidades->isEnabled() && f->cmdLiberar->isEnabled(); }
};

// The terminal's record of a punch and of a visit on the test's Monday, named as the board names it.
entrada::GravacaoDaPortaria pontoDe(const QString &codigo, const QString &nome, const QTime &t)
{
    return {entrada::GravacaoDaPortaria::Tipo::Ponto, 0, codigo, nome, QDateTime(Segunda, t), {}};
}
entrada::GravacaoDaPortaria visitaDe(const QString &codigo, const QString &nome, const QTime &t)
{
    return {entrada::GravacaoDaPortaria::Tipo::Visita, 0, codigo, nome, QDateTime(Segunda, t), {}};
}

// A yes-or-no column of a data table, and the words that name a row by its value.
struct Escolha {
    const char *coluna;
    const char *sim;
    const char *nao;
};

// The eight rows of three such columns, each named by `formato` from its three words.
void linhasDasEscolhas(const Escolha (&e)[3], const char *formato)
{
    for (const Escolha &x : e)
        QTest::addColumn<bool>(x.coluna);
    for (const bool a : {true, false})
        for (const bool b : {true, false})
            for (const bool c : {true, false})
                QTest::addRow(formato, a ? e[0].sim : e[0].nao, b ? e[1].sim : e[1].nao, c ? e[2].sim : e[2].nao)
                    << a << b << c;
}

} // namespace

class TstFrmPontoEntrada : public QObject {
    Q_OBJECT
private slots:
    void abreVazio();
    void codigoNaoEncontrado();
    void alunoAdmitidoERecusado();
    void alunoInadimplente();
    void fotoSoDaPasta();
    void instrutorBatePonto();
    void limpezaDoPainel();
    void nomeLongoMostraOInicio();
    void visitaCortadaNoCommit_data() { linhasDoCorteNoCommit(); }
    void visitaCortadaNoCommit();
    void pontoCortadoNoCommit_data() { linhasDoCorteNoCommit(); }
    void pontoCortadoNoCommit();
    void cortadoNoCommitEDepois_data();
    void cortadoNoCommitEDepois();
    void outraPessoaNaPorta_data();
    void outraPessoaNaPorta();
    void perguntaAparteComServidorMudo_data();
    void perguntaAparteComServidorMudo();
    void perguntaDoCorteAparte_data();
    void perguntaDoCorteAparte();
};

void TstFrmPontoEntrada::abreVazio()
{
    Terminal m;
    QVERIFY(m.f);
    QCOMPARE(m.f->windowTitle(), QString("Ponto de Entrada"));
    QCOMPARE(QApplication::focusWidget(), m.f->txtCodigo);
    QCOMPARE(limiteDigitacao(m.f->txtCodigo), 16);
    QVERIFY(!m.botoes());
    QVERIFY(!m.f->TmrBlink->isActive() && !m.f->tmrClear->isActive());
    QCOMPARE(m.f->TmrBlink->interval(), 350);
    QCOMPARE(m.f->imagem(), FrmPontoEntrada::Imagem::Vazia);
    // The function keys go nowhere from here; Esc closes.
    QTest::keyClick(m.f->txtCodigo, Qt::Key_F5);
    QTest::keyClick(m.f->txtCodigo, Qt::Key_F2);
    QVERIFY(m.t.nav->opened.isEmpty());
    QTest::keyClick(m.f->txtCodigo, Qt::Key_Escape);
    QVERIFY(!m.f->isVisible());
}

void TstFrmPontoEntrada::codigoNaoEncontrado()
{
    Terminal m;
    // Without its zeros the member is not found; nor is an empty code.
    for (const QString &codigo : {QString("10"), QString()}) {
        m.digitaCodigo(codigo);
        QCOMPARE(m.f->lblMensagem->text(), QString("Usuário não encontrado"));
        QVERIFY(m.f->tmrClear->isActive());
        QCOMPARE(m.f->tmrClear->interval(), 5000);
        QVERIFY(m.f->txtCodigo->text().isEmpty());
        QVERIFY(!m.botoes());
    }
    QVERIFY(m.porta->escritas.isEmpty());
}

void TstFrmPontoEntrada::alunoAdmitidoERecusado()
{
    Terminal m;
    m.digitaCodigo("000010");
    QCOMPARE(m.f->txtNome->text(), QString("Ana"));
    QCOMPARE(m.f->alunoAtual(), QString("000010"));
    QCOMPARE(m.f->marcaImpressao(), QString("S"));
    QVERIFY(m.f->lblMensagem->text().isEmpty());
    QCOMPARE(m.porta->escritas.size(), 2);
    QCOMPARE(m.ticket.impressos, QStringList{"000005"});
    QCOMPARE(m.visitas("000010", false), 1);
    QCOMPARE(m.f->tmrClear->interval(), 3000);
    QVERIFY(m.f->tmrClear->isActive());
    QVERIFY(m.botoes());
    QVERIFY(m.f->txtCodigo->text().isEmpty());

    // Again in the same band: refused, no door.
    m.t.clock->set(QDateTime(Segunda, QTime(10, 0)));
    m.digitaCodigo("000010");
    QCOMPARE(m.f->lblMensagem->text(), QString("Atenção!!! Entrada já processada. Não é permitido mais de uma entrada."));
    QCOMPARE(m.porta->escritas.size(), 2);
    QCOMPARE(m.f->tmrClear->interval(), 3000);
    QVERIFY(m.botoes());
    // Released by hand all the same: the door, the ticket, a release row.
    clica(m.f->cmdLiberar);
    QCOMPARE(m.porta->escritas.size(), 4);
    QCOMPARE(m.ticket.impressos.size(), 2);
    QCOMPARE(m.visitas("000010", true), 1);

    // Outside the band.
    m.t.clock->set(QDateTime(Segunda, QTime(13, 0)));
    m.digitaCodigo("000010");
    QCOMPARE(m.f->lblMensagem->text(), QString("Atenção!!! Seu plano não oferece acesso neste horário."));
    QCOMPARE(m.porta->escritas.size(), 4);
}

void TstFrmPontoEntrada::alunoInadimplente()
{
    Terminal m;
    insere(m.t, "Mensalidade", Row{{"Codigo", "000001"}, {"Aluno", "000010"}, {"Vencimento", Segunda.addDays(-1)},
                                   {"Baixado", false}, {"Valor", Money::fromDouble(90)}});
    m.digitaCodigo("000010");
    QCOMPARE(m.f->lblMensagem->text(), QString("Usuário possui pendências"));
    QCOMPARE(m.f->txtPendencia->text(), QString("Atraso de 1 dias"));
    QVERIFY(m.f->TmrBlink->isActive());
    QVERIFY(!m.f->tmrClear->isActive()); // the board stays
    QVERIFY(m.porta->escritas.isEmpty() && m.ticket.impressos.isEmpty());
    QVERIFY(m.botoes());

    // The blink: hidden 200 ms, shown 700 ms.
    m.f->TmrBlink_Timer();
    QVERIFY(m.f->txtPendencia->isHidden());
    QCOMPARE(m.f->TmrBlink->interval(), 200);
    m.f->TmrBlink_Timer();
    QVERIFY(!m.f->txtPendencia->isHidden());
    QCOMPARE(m.f->TmrBlink->interval(), 700);

    // The fee list, where the fee is paid: the overdue texts go, nobody is admitted.
    QString codAluno;
    m.t.nav->onOpen["FrmMensalidades"] = [&] {
        codAluno = m.t.ctx.st.CodAluno;
        m.t.db().exec("UPDATE Mensalidade SET Baixado = ?", {true});
        return 0;
    };
    clica(m.f->cmdMensalidades);
    QCOMPARE(codAluno, QString("000010"));
    QVERIFY(m.f->lblMensagem->text().isEmpty() && m.f->txtPendencia->text().isEmpty());
    QVERIFY(m.porta->escritas.isEmpty());
    QCOMPARE(QApplication::focusWidget(), m.f->txtCodigo);

    // Unpaid again and released by hand: door, ticket, release row.
    m.t.db().exec("UPDATE Mensalidade SET Baixado = ?", {false});
    m.digitaCodigo("000010");
    clica(m.f->cmdLiberar);
    QCOMPARE(m.porta->escritas.size(), 2);
    QCOMPARE(m.ticket.impressos.size(), 1);
    QCOMPARE(m.visitas("000010", true), 1);
    QCOMPARE(m.f->tmrClear->interval(), 3000);
}

void TstFrmPontoEntrada::fotoSoDaPasta()
{
    Terminal m;
    m.t.clock->set(QDateTime(Segunda, QTime(13, 0)));
    m.digitaCodigo("000010");
    QCOMPARE(m.f->imagem(), FrmPontoEntrada::Imagem::Foto);
    // A name that climbs out of the photo folder is not loaded.
    m.digitaCodigo("000011");
    QCOMPARE(m.f->imagem(), FrmPontoEntrada::Imagem::SemFoto);
}

void TstFrmPontoEntrada::instrutorBatePonto()
{
    Terminal m;
    m.t.clock->set(QDateTime(Segunda, QTime(7, 10)));
    m.digitaCodigo("0001");
    QCOMPARE(m.f->txtNome->text(), QString("Davi"));
    QCOMPARE(m.f->txtPendencia->text(), QString("Instrutor"));
    QCOMPARE(m.f->txtDescricao->toPlainText(), QString("PONTO DE ENTRADA\nEntrada: 08:00:00"));
    QCOMPARE(m.f->instrutorAtual(), QString("0001"));
    QVERIFY(m.f->lblMensagem->text().isEmpty());
    QCOMPARE(m.porta->escritas.size(), 2);
    QCOMPARE(m.f->tmrClear->interval(), 15000);
    QVERIFY(!m.botoes());
    QCOMPARE(m.f->imagem(), FrmPontoEntrada::Imagem::Vazia);
    // Outside every window: nothing recorded, no door.
    m.t.clock->set(QDateTime(Segunda, QTime(19, 0)));
    m.t.db().exec("DELETE FROM Ponto");
    m.digitaCodigo("0001");
    QCOMPARE(m.f->lblMensagem->text(), QString("Atenção!!! O ponto não foi realizado."));
    QVERIFY(m.f->txtDescricao->toPlainText().startsWith("O ponto de entrada não pode ser associado"));
    QCOMPARE(m.porta->escritas.size(), 2);
    QCOMPARE(m.f->tmrClear->interval(), 15000);
}

void TstFrmPontoEntrada::limpezaDoPainel()
{
    Terminal m;
    insere(m.t, "Mensalidade", Row{{"Codigo", "000001"}, {"Aluno", "000010"}, {"Vencimento", Segunda.addDays(-3)},
                                   {"Baixado", false}, {"Valor", Money::fromDouble(90)}});
    m.digitaCodigo("000010");
    m.f->TmrBlink_Timer(); // stopped while hidden
    m.f->IniciaLimpeza(3000);
    m.f->tmrClear_Timer();
    QVERIFY(!m.f->tmrClear->isActive() && !m.f->TmrBlink->isActive());
    QVERIFY(m.f->lblMensagem->text().isEmpty() && m.f->txtNome->text().isEmpty() && m.f->txtPendencia->text().isEmpty());
    QVERIFY(!m.f->txtPendencia->isHidden()); // the next delay text is not born hidden
    QVERIFY(m.f->alunoAtual().isEmpty() && m.f->marcaImpressao().isEmpty());
    QVERIFY(!m.botoes());
    QCOMPARE(m.f->imagem(), FrmPontoEntrada::Imagem::Vazia);
}

// The character shown at the left edge of a box, as painted.
static int primeiroVisivel(QLineEdit *e)
{
    e->grab(); // painted, so the box has scrolled to its caret
    return e->cursorPositionAt(QPoint(e->contentsRect().left() + 4, e->height() / 2));
}

// A name longer than the board's box shows its start, a member's and an instructor's.
void TstFrmPontoEntrada::nomeLongoMostraOInicio()
{
    Terminal m;
    const QString aluna = QStringLiteral("Maria Da Conceição Gonçalves Araújo Sá Pereira Dos Santos");
    const QString instrutor = QStringLiteral("Davi Bartolomeu Albuquerque Cavalcanti De Oliveira E Souza");
    m.t.db().exec("UPDATE Aluno SET Nome = ? WHERE Codigo = ?", {aluna, QString("000010")});
    m.t.db().exec("UPDATE Instrutor SET Nome = ? WHERE Codigo = ?", {instrutor, QString("0001")});
    QVERIFY(m.f->txtNome->fontMetrics().horizontalAdvance(aluna) > m.f->txtNome->width());
    QVERIFY(m.f->txtNome->fontMetrics().horizontalAdvance(instrutor) > m.f->txtNome->width());
    m.digitaCodigo("000010");
    QCOMPARE(m.f->txtNome->text(), aluna); // whole in the box
    QCOMPARE(primeiroVisivel(m.f->txtNome), 0);
    m.t.clock->set(QDateTime(Segunda, QTime(8, 30)));
    m.digitaCodigo("0001");
    QCOMPARE(m.f->txtNome->text(), instrutor);
    QCOMPARE(primeiroVisivel(m.f->txtNome), 0);
}

// A member's visit whose COMMIT is cut, the server out of reach for a while: the
// attendant releases the member by hand twice meanwhile (nothing printed, nothing
// stored, the board says it is not known, never that the visit was not registered),
// then once the server answers: one visit, and the board names it when it was the
// earlier one that was stored. The next
// member is stored as usual. No message box at the terminal.
void TstFrmPontoEntrada::visitaCortadaNoCommit()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    CorteNoCommit corte(m.t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto visitas = [&](const QString &aluno) {
        return int(corte.direta().select("SELECT Data FROM Frequencia WHERE Aluno = ?", {aluno}).value.size());
    };
    const auto naoSabido = [&] {
        return m.f->lblMensagem->text().contains("não foi possível saber", Qt::CaseInsensitive);
    };
    corte.arma(feita);
    m.digitaCodigo("000010");
    QVERIFY(corte.cortou());
    QCOMPARE(m.ticket.impressos, QStringList{"000005"});
    QVERIFY2(naoSabido(), qPrintable(m.f->lblMensagem->text()));
    QVERIFY2(!m.f->lblMensagem->text().contains("Não foi possível registrar"), qPrintable(m.f->lblMensagem->text()));
    QCOMPARE(visitas("000010"), feita ? 1 : 0);
    for (int vez = 0; vez < 2; ++vez) {
        clica(m.f->cmdLiberar);
        QVERIFY2(naoSabido(), qPrintable(m.f->lblMensagem->text()));
        QCOMPARE(m.ticket.impressos.size(), 1);
        QCOMPARE(visitas("000010"), feita ? 1 : 0);
    }
    corte.volta();
    clica(m.f->cmdLiberar);
    QCOMPARE(visitas("000010"), 1);
    if (feita) {
        QCOMPARE(m.ticket.impressos.size(), 1);
        QCOMPARE(m.f->lblMensagem->text(), entrada::textoPortariaFeita(visitaDe("000010", "Ana", QTime(9, 0))));
    } else {
        // Stored now, without a word (a release by hand leaves the board's line as it was).
        QCOMPARE(m.ticket.impressos.size(), 2);
        QVERIFY2(!m.f->lblMensagem->text().contains("000010"), qPrintable(m.f->lblMensagem->text()));
    }
    QCOMPARE(m.t.db().gravacaoPendente(), quint64(0));
    QCOMPARE(m.porta->escritas.size(), 8); // the door opened at each admission

    m.t.clock->set(QDateTime(Segunda, QTime(9, 1)));
    m.digitaCodigo("000011");
    QCOMPARE(visitas("000011"), 1);
    QCOMPARE(m.ticket.impressos.last(), QString("000006"));
    QVERIFY2(m.f->lblMensagem->text().isEmpty(), qPrintable(m.f->lblMensagem->text()));
    QCOMPARE(visitas("000010"), 1);
    QVERIFY(m.t.msgs->shown.isEmpty());
}

// An instructor's entry punch whose COMMIT is cut, the server out of reach for a
// while: the board says it is not known (never that it was not done); punched again
// meanwhile, nothing is written; once the server answers, the
// same punch in the same minute is the one entry (never taken for the exit, which
// would cancel the shift), the board naming it when it was stored; another
// instructor's punch after it is stored. No message box at the terminal.
void TstFrmPontoEntrada::pontoCortadoNoCommit()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    insere(m.t, "Instrutor", Row{{"Codigo", "0002"}, {"Nome", "Eva"}, {"Horario", "000002"}});
    CorteNoCommit corte(m.t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto abertos = [&](const QString &instrutor) {
        return int(corte.direta()
                       .select("SELECT RegId FROM Ponto WHERE Instrutor = ? AND HoraSaida IS NULL", {instrutor})
                       .value.size());
    };
    const auto pontos = [&] { return int(corte.direta().select("SELECT RegId FROM Ponto").value.size()); };
    m.t.clock->set(QDateTime(Segunda, QTime(7, 10)));
    corte.arma(feita);
    m.digitaCodigo("0001");
    QVERIFY(corte.cortou());
    QCOMPARE(m.f->lblMensagem->text(), entrada::textoPortariaIncerta(pontoDe("0001", "Davi", QTime(7, 10))));
    QVERIFY(m.porta->escritas.isEmpty());
    QCOMPARE(pontos(), feita ? 1 : 0);
    // Punched again while the server cannot be reached (as the terminal calls the rule).
    for (int vez = 0; vez < 2; ++vez) {
        const DbResult<entrada::Batida> b = entrada::RegistraPonto(m.t.ctx, m.t.ctx.clk(), "0001", m.f.get());
        QVERIFY(!b.ok());
        QVERIFY(!b.value.registrou());
        QCOMPARE(pontos(), feita ? 1 : 0);
    }
    corte.volta();
    m.f->tmrClear_Timer();
    m.digitaCodigo("0001");
    QCOMPARE(abertos("0001"), 1);
    QCOMPARE(pontos(), 1);
    QCOMPARE(m.f->txtDescricao->toPlainText(), QString("PONTO DE ENTRADA\nEntrada: 08:00:00"));
    QCOMPARE(m.f->lblMensagem->text(),
             feita ? entrada::textoPortariaFeita(pontoDe("0001", "Davi", QTime(7, 10))) : QString());
    QCOMPARE(m.porta->escritas.size(), 2);
    QCOMPARE(m.t.db().gravacaoPendente(), quint64(0));

    m.t.clock->set(QDateTime(Segunda, QTime(7, 11)));
    m.digitaCodigo("0002");
    QCOMPARE(abertos("0002"), 1);
    QCOMPARE(abertos("0001"), 1);
    QCOMPARE(pontos(), 2);
    QVERIFY2(m.f->lblMensagem->text().isEmpty(), qPrintable(m.f->lblMensagem->text()));
    QVERIFY(m.t.msgs->shown.isEmpty());
}

void TstFrmPontoEntrada::cortadoNoCommitEDepois_data()
{
    // An instructor's punch, else a member's visit; the COMMIT reached the server (stored),
    // else cut before it; the terminal asks the server by itself, else the person comes back first.
    linhasDasEscolhas({{"ponto", "punch", "visit"},
                       {"feita", "stored", "not stored"},
                       {"peloTerminal", "told by the terminal", "told at the next code"}},
                      "%s, %s, %s");
}

// A punch or a visit at 08:00:21 whose COMMIT is cut, the server out of reach: the
// board says that it is not known, naming the person and the minute, never that it
// was not done; the person goes. The server answers: the terminal, asking by itself,
// says the outcome once and opens no door; or the same person comes back a minute
// later and the outcome is said then. A punch found stored counts: the next one a
// minute later neither closes the shift it opened nor is written, and the door opens
// for the instructor there; the one after that is his exit. A visit found stored is
// that member's visit of the band. Not stored: the next code a minute later is an
// ordinary entry or admission.
void TstFrmPontoEntrada::cortadoNoCommitEDepois()
{
    QFETCH(bool, ponto);
    QFETCH(bool, feita);
    QFETCH(bool, peloTerminal);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    CorteNoCommit corte(m.t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const auto linhas = [&](const QString &sql, const QString &quem) {
        return corte.direta()
            .select(sql, {quem},
                    {{"horaentrada", ColType::Time}, {"horasaida", ColType::Time}, {"data", ColType::DateTime}})
            .value;
    };
    const QString codigo = ponto ? "0001" : "000010";
    const entrada::GravacaoDaPortaria g =
        ponto ? pontoDe("0001", "Davi", QTime(8, 0)) : visitaDe("000010", "Ana", QTime(8, 0));
    const QString desfecho = feita ? entrada::textoPortariaFeita(g) : entrada::textoPortariaNaoFeita(g);
    const auto quadro = [&] { return m.f->lblMensagem->text(); };
    const auto naoDizNaoFeito = [&] {
        return !quadro().contains("O ponto não foi realizado") && !quadro().contains("Não foi possível registrar");
    };

    m.t.clock->set(QDateTime(Segunda, QTime(8, 0, 21)));
    corte.arma(feita);
    m.digitaCodigo(codigo);
    QVERIFY(corte.cortou());
    QCOMPARE(quadro(), entrada::textoPortariaIncerta(g));
    QVERIFY(m.f->gravacaoIncerta().has_value());
    QVERIFY(m.f->tmrApura->isActive());
    // The member's door opens before the visit is stored; the instructor's only after his punch.
    const qsizetype portaAntes = ponto ? 0 : 2;
    QCOMPARE(m.porta->escritas.size(), portaAntes);
    if (ponto)
        QCOMPARE(linhas("SELECT HoraEntrada FROM Ponto WHERE Instrutor = ?", codigo).size(), feita ? 1 : 0);
    else
        QCOMPARE(linhas("SELECT Data FROM Frequencia WHERE Aluno = ?", codigo).size(), feita ? 1 : 0);

    // Asked while the server still does not answer: nothing said, nothing opens.
    m.f->tmrApura_Timer();
    QCOMPARE(quadro(), entrada::textoPortariaIncerta(g));
    QVERIFY(m.f->gravacaoIncerta().has_value());
    m.f->tmrClear_Timer(); // the person has gone
    corte.volta();

    if (peloTerminal) {
        m.f->tmrApura_Timer();
        QCOMPARE(quadro(), desfecho);
        QVERIFY(!m.f->gravacaoIncerta().has_value());
        QVERIFY(!m.f->tmrApura->isActive());
        QVERIFY(m.f->tmrClear->isActive());
        QCOMPARE(m.porta->escritas.size(), portaAntes); // no door for who has gone
        m.f->tmrApura_Timer();                          // said once
        QCOMPARE(quadro(), desfecho);
        m.f->tmrClear_Timer();
    }

    // The same person a minute later.
    m.t.clock->set(QDateTime(Segunda, QTime(8, 1, 0)));
    m.digitaCodigo(codigo);
    QVERIFY2(naoDizNaoFeito(), qPrintable(quadro()));
    QCOMPARE(quadro().count(desfecho), peloTerminal ? 0 : 1);
    QVERIFY(!m.f->gravacaoIncerta().has_value());
    QVERIFY(!temGravacaoIncerta(m.f.get()));
    QCOMPARE(m.t.db().gravacaoPendente(), quint64(0));
    if (ponto) {
        const auto turnos = linhas("SELECT HoraEntrada, HoraSaida FROM Ponto WHERE Instrutor = ?", codigo);
        QCOMPARE(turnos.size(), 1);
        QVERIFY(turnos[0].value("HoraSaida").isNullOrEmpty()); // the shift stays open
        QCOMPARE(turnos[0].value("HoraEntrada").toTime(), feita ? QTime(8, 0, 21) : QTime(8, 1, 0));
        QCOMPARE(m.f->txtDescricao->toPlainText(),
                 QString("PONTO DE ENTRADA\nEntrada: %1").arg(feita ? "08:00:21" : "08:01:00"));
        QCOMPARE(quadro().contains(entrada::textoPontoJaContado(g)), feita);
        QCOMPARE(m.porta->escritas.size(), 2); // he is at the door
        // His next punch is his exit.
        m.t.clock->set(QDateTime(Segunda, QTime(11, 0, 0)));
        m.f->tmrClear_Timer();
        m.digitaCodigo(codigo);
        const auto fechados = linhas("SELECT HoraSaida FROM Ponto WHERE Instrutor = ? AND HoraSaida IS NOT NULL", codigo);
        QCOMPARE(fechados.size(), 1);
        QCOMPARE(fechados[0].value("HoraSaida").toTime(), QTime(11, 0, 0));
        QVERIFY2(quadro().isEmpty(), qPrintable(quadro()));
        QCOMPARE(m.porta->escritas.size(), 4);
    } else {
        QCOMPARE(linhas("SELECT Data FROM Frequencia WHERE Aluno = ?", codigo).size(), 1);
        if (feita) {
            // The visit of this band is stored: no second entrance, no door.
            QVERIFY2(quadro().startsWith(QString::fromUtf8(entrada::EntradaJaProcessada)), qPrintable(quadro()));
            QCOMPARE(m.porta->escritas.size(), 2);
            QCOMPARE(m.ticket.impressos.size(), 1);
        } else {
            QCOMPARE(m.porta->escritas.size(), 4);
            QCOMPARE(m.ticket.impressos.size(), 2);
        }
    }
    QVERIFY(m.t.msgs->shown.isEmpty());
}

void TstFrmPontoEntrada::outraPessoaNaPorta_data()
{
    QTest::addColumn<bool>("instrutora"); // the next person is an instructor (Eva), else a member (Ana)
    QTest::addColumn<bool>("feita");
    QTest::addColumn<bool>("pelaPorta"); // told as she comes, else by the terminal while she is on the board
    for (const bool instrutora : {true, false})
        for (const bool feita : {true, false})
            for (const bool pelaPorta : {true, false})
                QTest::addRow("%s, %s, %s", instrutora ? "Eva punches" : "Ana comes in", feita ? "stored" : "not stored",
                              pelaPorta ? "told at her code" : "told by the terminal")
                    << instrutora << feita << pelaPorta;
}

// Davi's punch at 08:00 cut at its COMMIT; he goes. The next person at the door sees
// her own outcome on the board; what became of Davi's punch is said apart, never as
// her line, whether it is found as she comes or by the terminal while she is there.
void TstFrmPontoEntrada::outraPessoaNaPorta()
{
    QFETCH(bool, instrutora);
    QFETCH(bool, feita);
    QFETCH(bool, pelaPorta);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    insere(m.t, "Instrutor", Row{{"Codigo", "0002"}, {"Nome", "Eva"}, {"Horario", "000002"}});
    CorteNoCommit corte(m.t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const entrada::GravacaoDaPortaria davi = pontoDe("0001", "Davi", QTime(8, 0));
    const QString desfecho = feita ? entrada::textoPortariaFeita(davi) : entrada::textoPortariaNaoFeita(davi);
    m.t.clock->set(QDateTime(Segunda, QTime(8, 0)));
    corte.arma(feita);
    m.digitaCodigo("0001");
    QVERIFY(corte.cortou());
    m.f->tmrClear_Timer(); // Davi has gone
    QVERIFY(m.f->lblAnterior->text().isEmpty());

    m.t.clock->set(QDateTime(Segunda, QTime(8, 1)));
    if (pelaPorta)
        corte.volta();
    m.digitaCodigo(instrutora ? "0002" : "000010");
    // Found as she comes, nothing of Davi is on her board; still not known, her board
    // may say why nothing of hers was stored.
    const QString dela = m.f->lblMensagem->text();
    if (pelaPorta)
        QVERIFY2(!dela.contains("Davi") && !dela.contains("0001"), qPrintable(dela));
    if (!pelaPorta) {
        QVERIFY(m.f->lblAnterior->text().isEmpty());
        corte.volta();
        m.f->tmrApura_Timer();
        QCOMPARE(m.f->lblMensagem->text(), dela); // her line stays
    }
    QCOMPARE(m.f->lblAnterior->text(), desfecho);
    if (pelaPorta) {
        QCOMPARE(m.f->txtNome->text(), instrutora ? QString("Eva") : QString("Ana"));
        // Her own outcome: stored as on any morning.
        if (instrutora) {
            QCOMPARE(m.f->txtDescricao->toPlainText(), QString("PONTO DE ENTRADA\nEntrada: 08:01:00"));
            QVERIFY2(dela.isEmpty(), qPrintable(dela));
        } else {
            QCOMPARE(int(corte.direta().select("SELECT Data FROM Frequencia WHERE Aluno = ?", {"000010"}).value.size()),
                     1);
        }
    }
    QVERIFY(m.t.msgs->shown.isEmpty());
}

void TstFrmPontoEntrada::perguntaAparteComServidorMudo_data()
{
    QTest::addColumn<bool>("ponto"); // an instructor's punch, else a member's visit
    QTest::addColumn<bool>("feita");
    for (const bool ponto : {true, false})
        for (const bool feita : {true, false})
            QTest::addRow("%s, %s", ponto ? "punch" : "visit", feita ? "stored" : "not stored") << ponto << feita;
}

// The server ends the connection at a punch's or a visit's COMMIT, then takes new
// connections without answering them (far longer than the test) when the terminal asks. With the program's
// hold, the terminal's question is asked apart: each tick of its timer returns to the
// event loop while the question is still under way, and asks no second one meanwhile.
// The server back, the answer is taken in as it comes and the outcome said once.
void TstFrmPontoEntrada::perguntaAparteComServidorMudo()
{
    QFETCH(bool, ponto);
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    auto relay = std::make_unique<Revezamento>(QUrl(m.t.dbSpec));
    std::unique_ptr<Database> direta;
    QString erro;
    // A connection limit far longer than the test: a question the relay holds stays under way.
    QVERIFY2(atrasDaRevezamento(m.t.ctx, m.t.dbSpec, *relay, direta, erro, 600), qPrintable(erro));
    m.t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>();
    const QString codigo = ponto ? "0001" : "000010";
    const entrada::GravacaoDaPortaria g =
        ponto ? pontoDe("0001", "Davi", QTime(8, 0)) : visitaDe("000010", "Ana", QTime(8, 0));
    const QString desfecho = feita ? entrada::textoPortariaFeita(g) : entrada::textoPortariaNaoFeita(g);
    const auto quadro = [&] { return m.f->lblMensagem->text(); };
    const int antes = EsperaGravacao::perguntasEmCurso();

    m.t.clock->set(QDateTime(Segunda, QTime(8, 0, 21)));
    relay->recusaDepoisDe(1);
    relay->arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    m.digitaCodigo(codigo);
    QVERIFY(relay->cortou());
    QCOMPARE(quadro(), entrada::textoPortariaIncerta(g));
    QVERIFY(m.f->gravacaoIncerta().has_value());
    // From now on new connections are taken and never answered.
    relay->recusaDepoisDe(600000);

    // The tick returns with its question still under way; the next ones ask no other.
    m.f->tmrApura_Timer();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes + 1);
    QVERIFY(m.f->tmrColhe->isActive());
    QCoreApplication::processEvents();
    m.f->tmrApura_Timer();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes + 1);
    QCOMPARE(quadro(), entrada::textoPortariaIncerta(g));
    QVERIFY(m.f->gravacaoIncerta().has_value());
    m.f->tmrClear_Timer(); // the person has gone

    // The server back: the question held is answered, and its answer told as it comes.
    relay->recusaDepoisDe(0);
    relay->passaRecusadas();
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    QTRY_VERIFY_WITH_TIMEOUT(!m.f->gravacaoIncerta().has_value(), 600000);
    QCOMPARE(quadro(), desfecho);
    QVERIFY(!m.f->tmrApura->isActive());
    m.f->tmrApura_Timer(); // said once
    QCoreApplication::processEvents();
    QCOMPARE(quadro(), desfecho);
    QVERIFY(!m.f->tmrColhe->isActive());
    QCOMPARE(m.t.db().gravacaoPendente(), quint64(0));
    QVERIFY(m.t.msgs->shown.isEmpty());
    m.t.ctx.aguardaGravacao.reset();
}

void TstFrmPontoEntrada::perguntaDoCorteAparte_data()
{
    // Davi's punch first, then Ana comes in, else the other way round; stored or not; the
    // terminal asked meanwhile, its question still under way, or not.
    linhasDasEscolhas({{"ponto", "punch", "visit"},
                       {"feita", "stored", "not stored"},
                       {"perguntando", "a question under way", "no question"}},
                      "%s first, %s, %s");
}

// The server ends the connection at a punch's or a visit's COMMIT and takes new
// connections without answering them (far longer than the test). The question made
// at the cut is asked apart: the terminal comes back at once, the save not known. The
// next person at the door is neither refused nor kept waiting without a word: the
// plain waiting window shows, for the new session the code's reading needs or, once
// the server takes connections again, for the terminal's question about the save kept
// still under way, each in its words. The server back, that person's own save is
// stored and the earlier outcome said apart, once.
void TstFrmPontoEntrada::perguntaDoCorteAparte()
{
    QFETCH(bool, ponto);
    QFETCH(bool, feita);
    QFETCH(bool, perguntando);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    auto relay = std::make_unique<Revezamento>(QUrl(m.t.dbSpec));
    std::unique_ptr<Database> direta;
    QString erro;
    // A connection limit far longer than the test: a question the relay holds stays under way.
    QVERIFY2(atrasDaRevezamento(m.t.ctx, m.t.dbSpec, *relay, direta, erro, 600), qPrintable(erro));
    m.t.ctx.aguardaGravacao = std::make_unique<AguardaGravacaoComJanela>();
    esperaRespostaNaTela(m.t.ctx);
    const entrada::GravacaoDaPortaria g =
        ponto ? pontoDe("0001", "Davi", QTime(8, 0)) : visitaDe("000010", "Ana", QTime(8, 0));
    const QString desfecho = feita ? entrada::textoPortariaFeita(g) : entrada::textoPortariaNaoFeita(g);
    const int antes = EsperaGravacao::perguntasEmCurso();

    m.t.clock->set(QDateTime(Segunda, QTime(8, 0, 21)));
    relay->recusaDepoisDe(600000);
    relay->arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    m.digitaCodigo(ponto ? "0001" : "000010");
    QVERIFY(relay->cortou());
    QCOMPARE(m.f->lblMensagem->text(), entrada::textoPortariaIncerta(g));
    QVERIFY(m.f->gravacaoIncerta().has_value());
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes + 1);
    QVERIFY(!m.t.db().calado());
    m.f->tmrClear_Timer(); // the person has gone
    if (perguntando) {
        m.f->tmrApura_Timer();
        QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes + 2);
        relay->recusaDepoisDe(0); // new connections answered; the questions' still held
    }

    // The next person: the plain window of what is waited for brings the server back.
    const EsperaGravacao palavras(m.t.ctx.clk(), {}, g.registro().nome, TipoGravacao::Gravacao);
    const QString esperado = perguntando ? palavras.mensagem() : EsperaGravacao::textoConexao();
    QStringList vistos;
    std::optional<AoVerEspera> vista(std::in_place, [&](JanelaResposta *j) {
        const QString texto = j->LblMensagem->text();
        if (!vistos.contains(texto))
            vistos << texto;
        if (texto == esperado) {
            relay->recusaDepoisDe(0);
            relay->passaRecusadas();
        }
    });
    m.t.clock->set(QDateTime(Segunda, QTime(8, 1)));
    m.digitaCodigo(ponto ? "000010" : "0001");
    vista.reset();
    QVERIFY2(vistos.contains(esperado), qPrintable(vistos.join(" | ")));
    QVERIFY(!m.f->gravacaoIncerta().has_value());
    QCOMPARE(m.f->lblAnterior->text(), desfecho);
    // Her or his own save, stored.
    if (ponto) {
        QCOMPARE(m.visitas("000010", false), 1);
    } else {
        QCOMPARE(m.f->txtDescricao->toPlainText(), QString("PONTO DE ENTRADA\nEntrada: 08:01:00"));
        QCOMPARE(m.visitas("000010", false), feita ? 1 : 0);
    }
    EsperaGravacao::aguardaPerguntas();
    QCOMPARE(EsperaGravacao::perguntasEmCurso(), antes);
    m.f->tmrApura_Timer(); // said once
    QCOMPARE(m.f->lblAnterior->text(), desfecho);
    QCOMPARE(m.t.db().gravacaoPendente(), quint64(0));
    QVERIFY(m.t.msgs->shown.isEmpty());
    m.t.ctx.aguardaGravacao.reset();
}

QTEST_MAIN(TstFrmPontoEntrada)
#include "tst_frmpontoentrada.moc"
