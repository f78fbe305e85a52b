// The entrance terminal on the screen: the board's states, its buttons and timers.
// The timers' ticks are called directly; nothing waits for them.
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "gym/entrada/EntradaRegras.h"
#include "gym/entrada/FrmPontoEntrada.h"
#include "platform/DoorLock.h"
#include "ui/patterns/FieldKit.h"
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
// stored, the board says it is not known), then once the server answers: one visit,
// and the board names it when it was the earlier one that was stored. The next
// member is stored as usual. No message box at the terminal.
void TstFrmPontoEntrada::visitaCortadaNoCommit()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    Terminal m;
    Revezamento relay{QUrl(m.t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(m.t.ctx, m.t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto visitas = [&](const QString &aluno) {
        return int(direta->select("SELECT Data FROM Frequencia WHERE Aluno = ?", {aluno}).value.size());
    };
    const auto naoSabido = [&] {
        return m.f->lblMensagem->text().contains("não foi possível saber", Qt::CaseInsensitive);
    };
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    m.digitaCodigo("000010");
    QVERIFY(relay.cortou());
    QCOMPARE(m.ticket.impressos, QStringList{"000005"});
    QVERIFY2(naoSabido(), qPrintable(m.f->lblMensagem->text()));
    QCOMPARE(visitas("000010"), feita ? 1 : 0);
    for (int vez = 0; vez < 2; ++vez) {
        clica(m.f->cmdLiberar);
        QVERIFY2(naoSabido(), qPrintable(m.f->lblMensagem->text()));
        QCOMPARE(m.ticket.impressos.size(), 1);
        QCOMPARE(visitas("000010"), feita ? 1 : 0);
    }
    relay.recusaDepoisDe(0);
    clica(m.f->cmdLiberar);
    QCOMPARE(visitas("000010"), 1);
    if (feita) {
        QCOMPARE(m.ticket.impressos.size(), 1);
        QCOMPARE(m.f->lblMensagem->text(), textoGravacaoConfirmada("entrada do aluno 000010 às 09:00"));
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
// while: punched again meanwhile, nothing is written; once the server answers, the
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
    Revezamento relay{QUrl(m.t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(m.t.ctx, m.t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto abertos = [&](const QString &instrutor) {
        return int(direta->select("SELECT RegId FROM Ponto WHERE Instrutor = ? AND HoraSaida IS NULL", {instrutor})
                       .value.size());
    };
    const auto pontos = [&] { return int(direta->select("SELECT RegId FROM Ponto").value.size()); };
    m.t.clock->set(QDateTime(Segunda, QTime(7, 10)));
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    m.digitaCodigo("0001");
    QVERIFY(relay.cortou());
    QVERIFY2(m.f->lblMensagem->text().startsWith("Atenção!!! O ponto não foi realizado."),
             qPrintable(m.f->lblMensagem->text()));
    QVERIFY(m.porta->escritas.isEmpty());
    QCOMPARE(pontos(), feita ? 1 : 0);
    // Punched again while the server cannot be reached (as the terminal calls the rule).
    for (int vez = 0; vez < 2; ++vez) {
        const DbResult<entrada::Batida> b = entrada::RegistraPonto(m.t.ctx, m.t.ctx.clk(), "0001", m.f.get());
        QVERIFY(!b.ok());
        QVERIFY(!b.value.registrou());
        QCOMPARE(pontos(), feita ? 1 : 0);
    }
    relay.recusaDepoisDe(0);
    m.f->tmrClear_Timer();
    m.digitaCodigo("0001");
    QCOMPARE(abertos("0001"), 1);
    QCOMPARE(pontos(), 1);
    QCOMPARE(m.f->txtDescricao->toPlainText(), QString("PONTO DE ENTRADA\nEntrada: 08:00:00"));
    QCOMPARE(m.f->lblMensagem->text(),
             feita ? textoGravacaoConfirmada("ponto do instrutor 0001 às 07:10") : QString());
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

QTEST_MAIN(TstFrmPontoEntrada)
#include "tst_frmpontoentrada.moc"
