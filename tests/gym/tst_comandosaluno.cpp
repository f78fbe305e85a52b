// The member register's commands: opening on one member, the delete with its fee
// check, the manual block, the photo, parents, notes and restrictions, the e-mail,
// the lookup and calendar buttons, the programme ticket, the operations menu with
// the screens it opens on the member, the close button and the status-line hints.
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "gym/alunos/FrmAluno.h"
#include "gym/alunos/FrmFiliacao.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include "tools/observacoes/FrmObservacoes.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/TextoInteiro.h"
#include "ui/patterns/VisRelatorio.h"
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poe(TestContext &t, const Row &extra)
{
    Row r{{"Cpf", "___.___.___-__"}, {"Cep", "0__.___-___"},         {"Telefone", "(__)____-____"},
          {"Celular", "(__)____-____"}, {"DataCadastro", QDate(2024, 1, 2)}, {"Situacao", "N"},
          {"Bloqueio", ""},             {"imprimir", true}};
    for (qsizetype i = 0; i < extra.names().size(); ++i)
        r.set(extra.names()[i], extra.values()[i]);
    QVERIFY(t.db().table("Aluno").insert(r).ok());
}

void poe(TestContext &t, const QString &codigo, const QString &nome)
{
    poe(t, Row{{"Codigo", codigo}, {"Nome", nome}});
}

std::optional<Row> aluno(TestContext &t, const QString &codigo)
{
    return t.db().table("Aluno").seek("Aluno1", {codigo}).value;
}

void mensalidade(TestContext &t, const QString &codigo, const QDate &vencimento, bool baixado)
{
    QVERIFY(t.db().table("Mensalidade").insert(Row{{"Aluno", codigo}, {"Vencimento", vencimento},
                                                   {"Baixado", baixado}}).ok());
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<FrmAluno>(t, "FrmAluno"))
    {
        if (form) {
            codigo = caixa("TxtCodigo");
            nome = caixa("TxtNome");
        }
    }
    QLineEdit *caixa(const char *n) const { return kelmo::test::caixa(form.get(), n); }
    MaskedEdit *mascara(const char *n) const { return form->findChild<MaskedEdit *>(QString::fromLatin1(n)); }
    QLabel *rotulo(const char *n) const { return kelmo::test::rotulo(form.get(), n); }
    QToolButton *botao(const char *n) const { return kelmo::test::botao(form.get(), n); }
    QLabel *foto() const { return rotulo("PictureBox"); }
    QWidget *foco() const { return form->focusWidget(); }
    // The member of that code shown through the code box.
    void mostra(const QString &c) const
    {
        foca(codigo);
        codigo->setText(c);
        foca(nome);
    }
    std::unique_ptr<FrmAluno> form;
    QLineEdit *codigo = nullptr, *nome = nullptr;
};

// A small picture file.
QString imagem(TestContext &t, const QString &nome)
{
    const QString p = QDir(t.dir()).filePath(nome);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(p, "PNG");
    return p;
}

// The programme sheet's ticket as a recorder.
struct TicketGravado : alunos::ImpressoraPrograma {
    QStringList codigos;
    QList<bool> verMsg;
    std::optional<alunos::ImpressaoPrograma> resposta;
    alunos::ImpressaoPrograma Imprimir(AppContext &, const QString &codigo, bool v) override
    {
        codigos << codigo;
        verMsg << v;
        return resposta ? *resposta : alunos::ImpressaoPrograma::impresso();
    }
};

int visitas(TestContext &t, const QString &codigo)
{
    return int(t.db().select("SELECT Aluno FROM Frequencia WHERE Aluno = ?", {codigo}).value.size());
}

} // namespace

// The mail program as the desktop would open it.
class Correio : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void abre(const QUrl &u) { abertos << u; }
};

class TstComandosAluno : public QObject {
    Q_OBJECT
private slots:
    // The file dialog is driven through its own widgets.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void abertoNumAlunoCadastrado();
    void abertoNumCodigoNaoCadastrado();
    void travadoFechaDepoisDaExclusao();
    void exclusao_data();
    void exclusao();
    void exclusaoSemCodigoEFalhas();
    void regraDaExclusao();
    void bloqueioManual_data();
    void bloqueioManual();
    void bloqueioSoGravadoPelaAlteracao();
    void fotoEscolhidaELimpa();
    void filiacao();
    void observacoesERestricoes();
    void email();
    void pesquisaDoCodigo();
    void botoesDePesquisa_data();
    void botoesDePesquisa();
    void botoesPedemNome();
    void calendario();
    void imprimePrograma();
    void menuDeOperacoes();
    void menuAbreTelasNoAluno_data();
    void menuAbreTelasNoAluno();
    void mensalidadesLeOAlunoDeNovo();
    void carteirinha();
    void fecharEDicas();
};

// ---------------------------------------------------------------- opening on a member

void TstComandosAluno::abertoNumAlunoCadastrado()
{
    TestContext t;
    poe(t, "000001", "Ana");
    poe(t, "000003", "Caio");
    t.ctx.st.CodAluno = "000003";
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("000003"));
    QCOMPARE(tela.nome->text(), QString("Caio"));
    QVERIFY(tela.form->travado());
    QVERIFY(!tela.codigo->isEnabled());
    QVERIFY(!tela.botao("CmdCodigo")->isEnabled());
    QCOMPARE(botoes(tela.form.get()), QString("0110"));
    QVERIFY(tela.form->CmdBloqueio->isEnabled());
    QVERIFY(tela.form->CmdFuncoes->isEnabled());
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    QVERIFY(tela.nome->hasFocus());
    // Limpa stays off after another member is shown (the name's question).
    tela.form->MostraDados(*alunos::buscaAluno(t.ctx, "000001").value);
    QCOMPARE(botoes(tela.form.get()), QString("0110"));
    tela.form->MostraDados(*alunos::buscaAluno(t.ctx, "000003").value);
    // A successful alteration closes the form and hands the code back.
    foca(tela.nome);
    tela.nome->setText("Caio Lima");
    clica(tela.form->CmdAlterar);
    QVERIFY(!tela.form->isVisible());
    QCOMPARE(aluno(t, "000003")->text("Nome"), QString("Caio Lima"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000003"));
}

void TstComandosAluno::abertoNumCodigoNaoCadastrado()
{
    TestContext t;
    poe(t, "000001", "Ana");
    t.ctx.st.CodAluno = "000009";
    Tela tela(t);
    QVERIFY(tela.form);
    QVERIFY(!tela.form->travado());
    QVERIFY(tela.codigo->isEnabled());
    QCOMPARE(tela.codigo->text(), QString("000002"));
    QVERIFY(tela.codigo->hasFocus());
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000009"));
}

// In the locked mode every deletion attempt closes the form: declined, refused or done.
void TstComandosAluno::travadoFechaDepoisDaExclusao()
{
    const struct { const char *caso; bool comMensalidade; int resposta; bool apagado; } casos[] = {
        {"declined", false, Resp::No, false},
        {"refused", true, Resp::Ok, false},
        {"deleted", false, Resp::Yes, true},
    };
    for (const auto &c : casos) {
        TestContext t;
        poe(t, "000002", "Bia");
        if (c.comMensalidade)
            mensalidade(t, "000002", QDate(2099, 1, 10), false);
        t.ctx.st.CodAluno = "000002";
        Tela tela(t);
        QVERIFY2(tela.form && tela.form->travado(), c.caso);
        t.msgs->answer(c.resposta);
        clica(tela.form->CmdExcluir);
        QVERIFY2(!tela.form->isVisible(), c.caso);
        QCOMPARE(aluno(t, "000002").has_value(), !c.apagado);
        QCOMPARE(t.msgs->shown.size(), 1);
    }
}

// ---------------------------------------------------------------- delete

void TstComandosAluno::exclusao_data()
{
    QTest::addColumn<int>("mensalidades"); // 0 none, 1 open, 2 paid, 3 open and overdue
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<bool>("apagado");
    const QString recusa = "Este aluno não pode ser excluído, pois exitem mensalidades em seu nome.";
    QTest::newRow("open fee") << 1 << int(Resp::Ok) << recusa << 16 << false;
    QTest::newRow("paid fee") << 2 << int(Resp::Ok) << recusa << 16 << false;
    QTest::newRow("overdue fee") << 3 << int(Resp::Ok) << recusa << 16 << false;
    QTest::newRow("no fee, No") << 0 << int(Resp::No) << "Deseja excluir este aluno?" << 36 << false;
    QTest::newRow("no fee, Yes") << 0 << int(Resp::Yes) << "Deseja excluir este aluno?" << 36 << true;
}

void TstComandosAluno::exclusao()
{
    QFETCH(int, mensalidades);
    QFETCH(int, resposta);
    QFETCH(QString, texto);
    QFETCH(int, estilo);
    QFETCH(bool, apagado);
    TestContext t;
    t.clock->setDate(QDate(2025, 6, 10));
    poe(t, "000001", "Ana");
    poe(t, "000002", "Bia");
    // Another member's fee does not count.
    mensalidade(t, "000001", QDate(2025, 7, 10), false);
    if (mensalidades == 1)
        mensalidade(t, "000002", QDate(2025, 7, 10), false);
    else if (mensalidades == 2)
        mensalidade(t, "000002", QDate(2025, 5, 10), true);
    else if (mensalidades == 3)
        mensalidade(t, "000002", QDate(2025, 5, 10), false);
    QVERIFY(t.db().exec("INSERT INTO Frequencia (Aluno, Data) VALUES ('000002', ?)",
                        {QDateTime(QDate(2025, 6, 1), QTime(8, 0))}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("2");
    QCOMPARE(tela.nome->text(), QString("Bia"));
    t.msgs->answer(resposta);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), texto);
    QCOMPARE(t.msgs->lastStyle(), estilo);
    QCOMPARE(aluno(t, "000002").has_value(), !apagado);
    QVERIFY(aluno(t, "000001"));
    // Only the member's row goes.
    QCOMPARE(visitas(t, "000002"), 1);
    // Every way ends with the screen cleared and the next code proposed.
    QVERIFY(tela.form->isVisible());
    QVERIFY(tela.codigo->hasFocus());
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(tela.codigo->text(), QString(apagado ? "000002" : "000003"));
}

void TstComandosAluno::exclusaoSemCodigoEFalhas()
{
    TestContext t;
    poe(t, "000002", "Bia");
    Tela tela(t);
    QVERIFY(tela.form);
    // The code box emptied by the program while the member is shown.
    tela.mostra("2");
    tela.codigo->setText("");
    t.msgs->answer(Resp::Ok);
    tela.form->CmdExcluir->click();
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações ou "
                                         "exclusão no mesmo registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(aluno(t, "000002"));
    // The fee table cannot be read: reported, nothing deleted, nothing asked.
    t.msgs->clear();
    tela.mostra("2");
    QVERIFY(t.db().exec("DROP TABLE Mensalidade").ok());
    t.msgs->lenient = true;
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY(t.msgs->lastText() != QString("Deseja excluir este aluno?"));
    QVERIFY(aluno(t, "000002"));
    QVERIFY(tela.codigo->hasFocus());
}

// The delete itself checks the fees in the same statement: a fee stored after the
// screen's check still stops it.
void TstComandosAluno::regraDaExclusao()
{
    TestContext t;
    poe(t, "000001", "Ana");
    poe(t, "000002", "Bia");
    QCOMPARE(alunos::temMensalidades(t.ctx, "000001").value, false);
    mensalidade(t, "000001", QDate(2025, 1, 10), true);
    QCOMPARE(alunos::temMensalidades(t.ctx, "000001").value, true);
    QCOMPARE(alunos::excluiAluno(t.ctx, "000001").desfecho, Desfecho::Recusado);
    QVERIFY(aluno(t, "000001"));
    QCOMPARE(alunos::excluiAluno(t.ctx, "000002").desfecho, Desfecho::Feito);
    QVERIFY(!aluno(t, "000002"));
    QCOMPARE(alunos::excluiAluno(t.ctx, "000002").desfecho, Desfecho::NaoEncontrado);
    QVERIFY(t.db().exec("DROP TABLE Mensalidade").ok());
    const Resultado r = alunos::excluiAluno(t.ctx, "000001");
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QVERIFY(!r.status.ok());
    QVERIFY(aluno(t, "000001"));
    QVERIFY(!alunos::temMensalidades(t.ctx, "000001").ok());
}

// ---------------------------------------------------------------- block

void TstComandosAluno::bloqueioManual_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("bloqueio");
    QTest::addColumn<QString>("depois");  // situation/block after one click
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<bool>("recusado");
    QTest::newRow("normal is blocked by hand") << "N" << "" << "B/M" << "Bloqueio Manual" << "Des&bloquear" << false;
    QTest::newRow("manual block lifted") << "B" << "M" << "N/" << "Normal" << "&Bloquear" << false;
    QTest::newRow("block of no kind lifted") << "B" << "" << "N/" << "Normal" << "&Bloquear" << false;
    QTest::newRow("automatic block stays") << "B" << "A" << "B/A" << "Bloqueio Automático" << "Des&bloquear" << true;
}

void TstComandosAluno::bloqueioManual()
{
    QFETCH(QString, situacao);
    QFETCH(QString, bloqueio);
    QFETCH(QString, depois);
    QFETCH(QString, legenda);
    QFETCH(QString, botao);
    QFETCH(bool, recusado);
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    // Stored after the register opened: its start-up would lift an automatic block
    // of a member without overdue fees.
    poe(t, Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Situacao", situacao}, {"Bloqueio", bloqueio}});
    tela.mostra("1");
    if (recusado)
        t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdBloqueio);
    const alunos::Situacao s = tela.form->situacao();
    QCOMPARE(s.situacao + "/" + s.bloqueio, depois);
    QCOMPARE(tela.rotulo("LblSituacao")->text(), legenda);
    QCOMPARE(tela.form->CmdBloqueio->text(), botao);
    if (recusado) {
        QCOMPARE(t.msgs->lastText(), QString("Este aluno foi bloqueado automaticamente devido ao atrazo de mensalidade, "
                                             "portanto, ele não pode ser desbloqueado."));
        QCOMPARE(t.msgs->lastStyle(), 64);
        QVERIFY(tela.nome->hasFocus());
    } else {
        QVERIFY(t.msgs->shown.isEmpty());
    }
    // Nothing reaches the table before an alteration.
    QCOMPARE(aluno(t, "000001")->text("Situacao") + "/" + aluno(t, "000001")->text("Bloqueio"),
             situacao + "/" + bloqueio);
}

// Blocked by hand, toggled back and forth, stored by Altera only; leaving the form
// without it leaves the stored status as it was.
void TstComandosAluno::bloqueioSoGravadoPelaAlteracao()
{
    TestContext t;
    poe(t, "000001", "Ana");
    {
        Tela tela(t);
        QVERIFY(tela.form);
        tela.mostra("1");
        clica(tela.form->CmdBloqueio);
        clica(tela.form->CmdBloqueio);
        clica(tela.form->CmdBloqueio);
        QCOMPARE(tela.form->situacao(), (alunos::Situacao{"B", "M"}));
        tela.form->close();
    }
    QCOMPARE(aluno(t, "000001")->text("Situacao"), QString("N"));
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    clica(tela.form->CmdBloqueio);
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000001")->text("Situacao"), QString("B"));
    QCOMPARE(aluno(t, "000001")->text("Bloqueio"), QString("M"));
    // Shown again: blocked by hand, and unblocked the same way.
    tela.mostra("1");
    QCOMPARE(tela.rotulo("LblSituacao")->text(), QString("Bloqueio Manual"));
    clica(tela.form->CmdBloqueio);
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000001")->text("Situacao"), QString("N"));
    QCOMPARE(aluno(t, "000001")->text("Bloqueio"), QString(""));
}

// ---------------------------------------------------------------- photo, parents, texts

// The photo button only picks and shows the file; the alteration copies it under
// the member's code. Removing the photo empties the box and the name, and leaves
// the file in the folder.
void TstComandosAluno::fotoEscolhidaELimpa()
{
    TestContext t;
    QDir(t.dir()).mkpath("fotos");
    t.writeFile("Config.ini", "[Diretórios]\r\nFotos=fotos\r\n");
    const QString escolhida = imagem(t, "retrato.jpg");
    poe(t, "000123", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("123");
    QVERIFY(tela.foto()->pixmap().isNull());
    // Cancelled: nothing happens.
    clica(tela.form->CmdProcurarPic);
    QFileDialog *dlg = tela.form->CommonDialog;
    QVERIFY(dlg);
    QCOMPARE(dlg->objectName(), QString("CommonDialog"));
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->nameFilters(), QStringList{"Imagens (*.jpg *jpeg *.bmp *.gif)"});
    dlg->reject();
    QVERIFY(tela.form->fotoEscolhida().isEmpty());
    QVERIFY(tela.foto()->pixmap().isNull());
    // Picked: shown at once, the name and the folder untouched until the alteration.
    clica(tela.form->CmdProcurarPic);
    QVERIFY(dlg->isVisible());
    // The file's name typed into the dialog's name box.
    QLineEdit *nomeArquivo = dlg->findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(nomeArquivo);
    nomeArquivo->setText(escolhida);
    static_cast<QDialog *>(dlg)->accept(); // the dialog's Open
    QVERIFY(!dlg->isVisible());
    QCOMPARE(tela.form->fotoEscolhida(), escolhida);
    QVERIFY(!tela.foto()->pixmap().isNull());
    QVERIFY(tela.rotulo("lblArquivo")->text().isEmpty());
    QVERIFY(!QFile::exists(QDir(t.dir()).filePath("fotos/000123.jpg")));
    QApplication::setActiveWindow(tela.form.get());
    clica(tela.form->CmdAlterar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(aluno(t, "000123")->text("Foto"), QString("000123.jpg"));
    QVERIFY(QFile::exists(QDir(t.dir()).filePath("fotos/000123.jpg")));
    // Removed: the box and the name emptied, stored so by the alteration; the file stays.
    tela.mostra("123");
    QCOMPARE(tela.rotulo("lblArquivo")->text(), QString("000123.jpg"));
    QVERIFY(!tela.foto()->pixmap().isNull());
    clica(tela.form->cmdLimparPic);
    QVERIFY(tela.foto()->pixmap().isNull());
    QVERIFY(tela.rotulo("lblArquivo")->text().isEmpty());
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000123")->text("Foto"), QString(""));
    QVERIFY(QFile::exists(QDir(t.dir()).filePath("fotos/000123.jpg")));
    // A picture picked then removed before saving is not copied.
    QVERIFY(QFile::remove(QDir(t.dir()).filePath("fotos/000123.jpg")));
    tela.mostra("123");
    tela.form->escolheFoto(escolhida);
    clica(tela.form->cmdLimparPic);
    QVERIFY(tela.form->fotoEscolhida().isEmpty());
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000123")->text("Foto"), QString(""));
    QVERIFY(!QFile::exists(QDir(t.dir()).filePath("fotos/000123.jpg")));
    // The photo buttons need no name.
    QVERIFY(tela.nome->text().isEmpty());
    clica(tela.form->CmdProcurarPic);
    QVERIFY(dlg->isVisible());
    dlg->reject();
}

// The parents dialog opens with no condition, on the names the form holds, and
// gives them back however it closes; the alteration stores them.
void TstComandosAluno::filiacao()
{
    TestContext t;
    poe(t, Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Pai", "João"}, {"Mae", "Maria"}});
    Tela tela(t);
    QVERIFY(tela.form);
    QStringList recebidos;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *f = qobject_cast<FrmFiliacao *>(w);
        if (nome != "FrmFiliacao" || !f)
            return 0;
        f->show();
        QCoreApplication::processEvents();
        recebidos << f->TxtPai->text() + "/" + f->TxtMae->text();
        f->TxtPai->setText("João Souza");
        f->TxtMae->setText("Maria Souza");
        f->reject();
        return 0;
    };
    // With no name on screen too.
    clica(tela.form->CmdFiliacao);
    QCOMPARE(recebidos, QStringList{"/"});
    QCOMPARE(tela.form->pai(), QString("João Souza"));
    QApplication::setActiveWindow(tela.form.get());
    tela.mostra("1");
    QCOMPARE(tela.form->pai(), QString("João"));
    clica(tela.form->CmdFiliacao);
    QCOMPARE(recebidos.last(), QString("João/Maria"));
    QApplication::setActiveWindow(tela.form.get());
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000001")->text("Pai"), QString("João Souza"));
    QCOMPARE(aluno(t, "000001")->text("Mae"), QString("Maria Souza"));
}

// Notes and restrictions go through the notes editor under their captions, come
// back however it closes, and reach the table with the save or the alteration.
void TstComandosAluno::observacoesERestricoes()
{
    TestContext t;
    poe(t, Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Observacoes", "Prefere a manhã"}, {"Restricoes", "Joelho"}});
    Tela tela(t);
    QVERIFY(tela.form);
    struct Aberto { QString titulo, texto; };
    QList<Aberto> abertos;
    QString novo;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        auto *f = qobject_cast<FrmObservacoes *>(w);
        if (nome != "FrmObservacoes" || !f)
            return 0;
        f->show();
        QCoreApplication::processEvents();
        auto *box = f->findChild<QPlainTextEdit *>();
        abertos.append({f->windowTitle(), box->toPlainText()});
        box->setPlainText(novo);
        f->reject();
        return 0;
    };
    QToolButton *restricoes = tela.botao("CmdRestricoes");
    QToolButton *observacoes = tela.botao("CmdObservacoes");
    // Without a name: the name box only.
    clica(observacoes);
    clica(restricoes);
    QVERIFY(abertos.isEmpty());
    QVERIFY(tela.nome->hasFocus());

    tela.mostra("1");
    novo = "Joelho e ombro";
    clica(restricoes);
    QCOMPARE(abertos.size(), 1);
    QCOMPARE(abertos[0].titulo, QString("Restrições"));
    QCOMPARE(abertos[0].texto, QString("Joelho"));
    QCOMPARE(tela.foco(), static_cast<QWidget *>(observacoes));
    novo = "Prefere a noite";
    QApplication::setActiveWindow(tela.form.get());
    clica(observacoes);
    QCOMPARE(abertos[1].titulo, QString("Observações"));
    QCOMPARE(abertos[1].texto, QString("Prefere a manhã"));
    QCOMPARE(tela.foco(), static_cast<QWidget *>(tela.form->CmdAlterar));
    QCOMPARE(aluno(t, "000001")->text("Restricoes"), QString("Joelho"));
    QApplication::setActiveWindow(tela.form.get());
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000001")->text("Restricoes"), QString("Joelho e ombro"));
    QCOMPARE(aluno(t, "000001")->text("Observacoes"), QString("Prefere a noite"));

    // A new member: the notes leave the focus on Grava, and are saved with it.
    QVERIFY(tela.codigo->hasFocus());
    foca(tela.nome);
    digita(tela.nome, "Bia");
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    novo = "Nova aluna";
    clica(observacoes);
    QCOMPARE(abertos.last().texto, QString());
    QCOMPARE(tela.foco(), static_cast<QWidget *>(tela.form->CmdGravar));
    QApplication::setActiveWindow(tela.form.get());
    clica(tela.form->CmdGravar);
    QCOMPARE(aluno(t, "000002")->text("Observacoes"), QString("Nova aluna"));
    QCOMPARE(aluno(t, "000002")->text("Restricoes"), QString());
}

// A valid address opens the mail program through the desktop, encoded (a "?" in
// it cannot add headers); a refused one opens nothing and says nothing; the focus
// goes back to the box. The name box is not required.
void TstComandosAluno::email()
{
    TestContext t;
    Correio correio;
    QDesktopServices::setUrlHandler("mailto", &correio, "abre");
    Tela tela(t);
    QVERIFY(tela.form);
    QLineEdit *email = tela.caixa("TxtEmail");
    QToolButton *cmd = tela.botao("CmdEmail");
    foca(tela.nome);
    digita(tela.nome, "Ana"); // the e-mail box takes the focus only after a name
    // Written while the button has the focus, so that only the command runs and
    // not the box's own check on leaving.
    t.msgs->lenient = true;
    for (const char *recusado : {"", "ana", "@x.com", "ana@"}) {
        foca(cmd);
        const qsizetype ditos = t.msgs->shown.size();
        email->setText(recusado);
        cmd->click();
        QCoreApplication::processEvents();
        QVERIFY(correio.abertos.isEmpty());
        QVERIFY(email->hasFocus());
        QCOMPARE(t.msgs->shown.size(), ditos);
    }
    foca(cmd);
    email->setText("ana@x.com.br");
    clica(cmd);
    QCOMPARE(correio.abertos.size(), 1);
    QCOMPARE(correio.abertos[0].toString(), QString("mailto:ana@x.com.br"));
    QVERIFY(email->hasFocus());
    email->setText("ana?cc=eve@x.com");
    clica(cmd);
    QCOMPARE(correio.abertos.size(), 2);
    const QUrl u = correio.abertos[1];
    QCOMPARE(u.scheme(), QString("mailto"));
    QCOMPARE(u.path(), QString("ana?cc=eve@x.com"));
    QVERIFY(!u.hasQuery());
    QCOMPARE(u.toEncoded(), QByteArray("mailto:ana%3Fcc=eve@x.com"));
    QDesktopServices::unsetUrlHandler("mailto");
}

// ---------------------------------------------------------------- lookup buttons

// The code's lookup needs no name, empties CodAluno before and after, and shows the
// member picked; nothing picked or a code not registered sends the focus to the code box.
void TstComandosAluno::pesquisaDoCodigo()
{
    TestContext t;
    poe(t, "000004", "Dora");
    Tela tela(t);
    QVERIFY(tela.form);
    QString devolve;
    t.nav->onOpen["PesquisaAluno"] = [&] {
        [&] { QVERIFY(t.ctx.st.CodAluno.isEmpty()); }();
        t.ctx.st.CodAluno = devolve;
        return 1;
    };
    t.ctx.st.CodAluno = "lixo";
    devolve = "000004";
    clica(tela.botao("CmdCodigo"));
    QCOMPARE(t.nav->opened, QStringList{"PesquisaAluno"});
    QCOMPARE(tela.codigo->text(), QString("000004"));
    QCOMPARE(tela.nome->text(), QString("Dora"));
    QVERIFY(tela.nome->hasFocus());
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    for (const char *codigo : {"000009", ""}) {
        devolve = codigo;
        clica(tela.botao("CmdCodigo"));
        QVERIFY(tela.codigo->hasFocus());
        QVERIFY(t.ctx.st.CodAluno.isEmpty());
        // Entering the code box starts a new member.
        QCOMPARE(tela.codigo->text(), QString("000005"));
    }
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstComandosAluno::botoesDePesquisa_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("pesquisa");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("proxima");
    QTest::newRow("timetable") << "CmdHorario" << "PesquisaHorario" << "TxtHorario" << "LblDescHorario" << "000012"
                               << "Manhã" << "TxtCategoria";
    QTest::newRow("category") << "CmdCategoria" << "PesquisaCategoria" << "TxtCategoria" << "LblDescCategoria"
                              << "007" << "Mensal" << "TxtClassificacao";
    QTest::newRow("classification") << "CmdClassificacao" << "PesquisaClassificacao" << "TxtClassificacao"
                                    << "LblDescClassificacao" << "003" << "Natação" << "TxtValor";
}

void TstComandosAluno::botoesDePesquisa()
{
    QFETCH(QString, botao);
    QFETCH(QString, pesquisa);
    QFETCH(QString, caixa);
    QFETCH(QString, descricao);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, proxima);
    TestContext t;
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000012"}, {"Nome", "Manhã"}}).ok());
    QVERIFY(t.db().table("Categoria").insert(Row{{"Codigo", "007"}, {"Descricao", "Mensal"}}).ok());
    QVERIFY(t.db().table("Classificacao").insert(Row{{"Codigo", "003"}, {"Descricao", "Natação"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    QString AppState::*variavel = botao == "CmdHorario"     ? &AppState::CodHorario
                                  : botao == "CmdCategoria" ? &AppState::CodCategoria
                                                            : &AppState::CodClassificacao;
    foca(tela.nome);
    digita(tela.nome, "Ana");
    QString devolve;
    t.nav->onOpen[pesquisa] = [&] {
        [&] { QVERIFY((t.ctx.st.*variavel).isEmpty()); }();
        t.ctx.st.*variavel = devolve;
        return 1;
    };
    QLineEdit *box = tela.caixa(qPrintable(caixa));
    // Found: the code and its name, the focus on the next box; the code stays in the variable.
    t.ctx.st.*variavel = "lixo";
    devolve = codigo;
    clica(tela.botao(qPrintable(botao)));
    QCOMPARE(t.nav->opened, QStringList{pesquisa});
    QCOMPARE(box->text(), codigo);
    QCOMPARE(tela.rotulo(qPrintable(descricao))->text(), nome);
    QCOMPARE(tela.foco()->objectName(), proxima);
    QCOMPARE(t.ctx.st.*variavel, codigo);
    // Not registered, or nothing picked: the variable emptied, the focus on the box,
    // the box as it was.
    for (const char *outro : {"999", ""}) {
        devolve = outro;
        clica(tela.botao(qPrintable(botao)));
        QVERIFY((t.ctx.st.*variavel).isEmpty());
        QVERIFY(box->hasFocus());
        QCOMPARE(box->text(), codigo);
    }
    QVERIFY(t.msgs->shown.isEmpty());
}

// Without a name the lookup, calendar, notes and restrictions buttons only send the
// focus to the name box.
void TstComandosAluno::botoesPedemNome()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    for (const char *b : {"CmdCidade", "CmdBairro", "CmdHorario", "CmdCategoria", "CmdClassificacao",
                          "CmdDataCadastro", "CmdObservacoes", "CmdRestricoes"}) {
        foca(tela.codigo);
        clica(tela.botao(b));
        QVERIFY2(tela.nome->hasFocus(), b);
    }
    QCOMPARE(t.nav->opened, QStringList());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstComandosAluno::calendario()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    foca(tela.nome);
    digita(tela.nome, "Ana");
    QString data = "20/05/2024";
    t.nav->onOpen["FrmCalen"] = [&] {
        if (!data.isEmpty())
            t.ctx.st.DataCalendario = data;
        return 0;
    };
    clica(tela.botao("CmdDataCadastro"));
    QCOMPARE(tela.mascara("TxtDataCadastro")->texto(), QString("20/05/2024"));
    QVERIFY(tela.mascara("TxtDataNasc")->hasFocus());
    // Closed without a pick: the box as it was, with the focus.
    data.clear();
    clica(tela.botao("CmdDataCadastro"));
    QCOMPARE(tela.mascara("TxtDataCadastro")->texto(), QString("20/05/2024"));
    QVERIFY(tela.mascara("TxtDataCadastro")->hasFocus());
    QCOMPARE(t.nav->opened, (QStringList{"FrmCalen", "FrmCalen"}));
}

// ---------------------------------------------------------------- programme ticket

void TstComandosAluno::imprimePrograma()
{
    TestContext t;
    poe(t, "000001", "Ana");
    for (auto [codigo, seq] : {std::pair{"000010", "A"}, std::pair{"000011", "B"}})
        QVERIFY(t.db().table("Programa").insert(Row{{"Codigo", codigo}, {"Aluno", "000001"}, {"Sequencia", seq}}).ok());
    TicketGravado ticket;
    alunos::TrocaImpressoraPrograma troca(ticket);
    Tela tela(t);
    QVERIFY(tela.form);
    // An empty code box: nothing asked.
    foca(tela.nome);
    tela.codigo->setText("");
    clica(tela.form->CmdImprimir);
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(tela.form->CmdImprimir->hasFocus());
    tela.mostra("1");
    // No: nothing printed or recorded.
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdImprimir);
    QCOMPARE(t.msgs->lastText(), QString("Deseja imprimir o programa deste aluno?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(ticket.codigos.isEmpty());
    QVERIFY(tela.nome->hasFocus());
    // Yes: the next programme of the rotation, with messages, and the visit.
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdImprimir);
    QCOMPARE(ticket.codigos, QStringList{"000011"});
    QCOMPARE(ticket.verMsg, QList<bool>{true});
    QCOMPARE(visitas(t, "000001"), 1);
    QCOMPARE(aluno(t, "000001")->text("UltimoProg"), QString("B"));
    QVERIFY(tela.nome->hasFocus());
    // A printer failure is shown in a box; no visit is recorded.
    ticket.resposta = alunos::ImpressaoPrograma::falha("Impressora desligada");
    respostas(t, {Resp::Yes, Resp::Ok});
    clica(tela.form->CmdImprimir);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(t.msgs->lastText().endsWith("Impressora desligada"));
    QCOMPARE(visitas(t, "000001"), 1);
    QCOMPARE(aluno(t, "000001")->text("UltimoProg"), QString("B"));
    QVERIFY(tela.nome->hasFocus());
}

// ---------------------------------------------------------------- operations menu

void TstComandosAluno::menuDeOperacoes()
{
    TestContext t;
    poe(t, "000001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    QMenu *menu = tela.form->MnuFuncoes;
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QString("MnuFuncoes"));
    QStringList itens;
    for (QAction *a : menu->actions())
        itens << a->objectName() + "=" + (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(itens, (QStringList{"MnuTCM=TCM", "MnuPrograma=Programas", "MnuCarteira=Carteirinha", "MnuStep=-",
                                 "MnuMensalidades=Mensalidades", "MnuGeracaoMensal=Gerar Mensalidade"}));
    QVERIFY(!tela.form->CmdFuncoes->isEnabled());
    tela.mostra("1");
    clica(tela.form->CmdFuncoes);
    QVERIFY(menu->isVisible());
    // Right edge at the button's left edge, top at the button's top.
    const QPoint canto = tela.form->CmdFuncoes->mapToGlobal(QPoint(0, 0));
    QCOMPARE(menu->geometry().right() + 1, canto.x());
    QCOMPARE(menu->geometry().top(), canto.y());
    QCOMPARE(tela.foco(), static_cast<QWidget *>(tela.nome));
    menu->hide();
    QCOMPARE(t.nav->opened, QStringList());
    // With the name box emptied each item only sends the focus there.
    tela.nome->setText("");
    t.ctx.st.CodAluno.clear();
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        tela.form->CmdFechar->setFocus();
        a->trigger();
        QVERIFY2(tela.nome->hasFocus(), qPrintable(a->objectName()));
    }
    QCOMPARE(t.nav->opened, QStringList());
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
}

void TstComandosAluno::menuAbreTelasNoAluno_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("depois"); // CodAluno once the screen closed
    QTest::newRow("load test") << "MnuTCM" << "FrmTCM" << "000007";
    QTest::newRow("programmes") << "MnuPrograma" << "FrmPrograma" << "000007";
    QTest::newRow("fees") << "MnuMensalidades" << "FrmMensalidades" << "";
    QTest::newRow("fee generation") << "MnuGeracaoMensal" << "FrmGeracaoMensal" << "";
}

// Each screen opens by name on the member in CodAluno; the load test and the
// programme sheet empty it themselves when they take the member, the register
// empties it after the fee list and the fee generation.
void TstComandosAluno::menuAbreTelasNoAluno()
{
    QFETCH(QString, item);
    QFETCH(QString, tela);
    QFETCH(QString, depois);
    TestContext t;
    poe(t, "000007", "Gil");
    Tela aberta(t);
    QVERIFY(aberta.form);
    aberta.mostra("7");
    QString recebido = "-";
    t.nav->onOpen[tela] = [&] {
        recebido = t.ctx.st.CodAluno;
        return 0;
    };
    aberta.form->CmdFechar->setFocus();
    aberta.form->findChild<QAction *>(item)->trigger();
    QCOMPARE(t.nav->opened, QStringList{tela});
    QCOMPARE(recebido, QString("000007"));
    QCOMPARE(t.ctx.st.CodAluno, depois);
    QVERIFY(aberta.nome->hasFocus());
    QCOMPARE(aberta.nome->text(), QString("Gil"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// After the fee list the member is read again: a status changed there is shown
// and unsaved edits give way to the stored values. The fee generation does not.
void TstComandosAluno::mensalidadesLeOAlunoDeNovo()
{
    TestContext t;
    poe(t, "000007", "Gil");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("7");
    t.nav->onOpen["FrmMensalidades"] = [&] {
        // The overdue blocking run by a settlement there.
        [&] { QVERIFY(t.db().exec("UPDATE Aluno SET Situacao = 'B', Bloqueio = 'A'").ok()); }();
        return 0;
    };
    t.nav->onOpen["FrmGeracaoMensal"] = [&] {
        [&] { QVERIFY(t.db().exec("UPDATE Aluno SET Situacao = 'N', Bloqueio = ''").ok()); }();
        return 0;
    };
    tela.nome->setText("Gil Editado");
    tela.form->MnuGeracaoMensal->trigger();
    QCOMPARE(tela.nome->text(), QString("Gil Editado"));
    tela.form->MnuMensalidades->trigger();
    QCOMPARE(tela.nome->text(), QString("Gil"));
    QCOMPARE(tela.rotulo("LblSituacao")->text(), QString("Bloqueio Automático"));
    QCOMPARE(tela.form->situacao(), (alunos::Situacao{"B", "A"}));
    QCOMPARE(tela.form->CmdBloqueio->text(), QString("Des&bloquear"));
    // The member deleted meanwhile: the screen stays as it was.
    t.nav->onOpen["FrmMensalidades"] = [&] {
        [&] { QVERIFY(t.db().exec("DELETE FROM Aluno").ok()); }();
        return 0;
    };
    tela.nome->setText("Gil Outra Vez");
    tela.form->MnuMensalidades->trigger();
    QCOMPARE(tela.nome->text(), QString("Gil Outra Vez"));
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
}

// The member's card: the card report of the database's folder, titled
// "Carteirinha", selecting that member by a bound code.
void TstComandosAluno::carteirinha()
{
    TestContext t;
    poe(t, "000007", "Gil");
    poe(t, "000008", "Hugo");
    CapturaRelatorios cap(t.ctx);
    QStringList janelas;
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&](const QString &nome, QWidget *w) {
        if (auto *j = qobject_cast<JanelaRelatorio *>(w)) {
            j->tmrLoad(); // what the window does once it is up
            janelas << nome + "=" + j->windowTitle();
        }
        return 0;
    };
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("7");
    tela.form->MnuCarteira->trigger();
    QCOMPARE(janelas, QStringList{"VisRelatorio=Carteirinha"});
    QCOMPARE(cap.execucoes.size(), 1);
    const report::ReportRequest &p = cap.execucoes[0].pedido;
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "Carteira.rpt");
    QCOMPARE(p.selectionText, QString("{Aluno.Codigo} = '000007'"));
    QVERIFY(p.selection);
    QVERIFY(tela.nome->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
}

// ---------------------------------------------------------------- close and hints

void TstComandosAluno::fecharEDicas()
{
    TestContext t;
    poe(t, "000001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    // From the keyboard the close button only says how to close.
    tela.form->CmdFechar->setFocus();
    QTest::keyClick(tela.form->CmdFechar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(tela.form->isVisible());
    QCOMPARE(tela.form->mensagem()->text(), QString("Por favor clique com o mouse ou Pressione <Esc>."));

    const std::pair<const char *, const char *> dicas[] = {
        {"CmdImprimir", "Imprime o programa de exercícios do aluno."},
        {"CmdAlterar", "Grava a alteração feita no registro."},
        {"CmdCodigo", "Abre uma janela de consulta de alunos cadastradas."},
        {"CmdHorario", "Abre uma tela de consulta de Horarios cadastrados."},
        {"CmdCategoria", "Abre uma tela de consulta de categorias cadastradas."},
        {"CmdClassificacao", "Abre uma tela de consulta de classificacões cadastradas."},
        {"CmdDataCadastro", "Clique aqui para selecionar uma data do calendário."},
        {"CmdEmail", "Abre a tela de envio de mensagem eletrônica."},
        {"CmdObservacoes", "Abre uma tela para digitação de observações sobre aluno."},
        {"CmdRestricoes", "Abre uma tela para digitação das restrições do aluno."},
        {"CmdFechar", "Fecha a janela atual."},
    };
    for (auto [b, texto] : dicas) {
        QTest::mouseMove(tela.botao(b));
        QCOMPARE(tela.form->mensagem()->text(), QString::fromUtf8(texto));
    }
    // The block button clears the line; the parents and photo buttons leave it.
    QTest::mouseMove(tela.form->CmdBloqueio);
    QVERIFY(tela.form->mensagem()->text().isEmpty());
    QTest::mouseMove(tela.botao("CmdImprimir"));
    for (QPushButton *b : {tela.form->CmdFiliacao, tela.form->CmdProcurarPic, tela.form->cmdLimparPic}) {
        QTest::mouseMove(b);
        QCOMPARE(tela.form->mensagem()->text(), QString("Imprime o programa de exercícios do aluno."));
    }
    // The captions and places of the command buttons; a button whose caption needs
    // more than its width is as wide as its caption.
    const struct { QAbstractButton *b; const char *texto; QRect twips; } botoes[] = {
        {tela.form->CmdImprimir, "&Imprimir", {6900, 5700, 855, 855}},
        {tela.form->CmdProcurarPic, "Foto", {7800, 4620, 1440, 375}},
        {tela.form->cmdLimparPic, "Limpar", {9360, 4620, 1440, 375}},
        {tela.form->CmdFiliacao, "Filiação", {7800, 5220, 3000, 375}},
        {tela.form->CmdFuncoes, "Operaçõe&s", {9400, 5700, 1400, 855}},
    };
    for (const auto &c : botoes) {
        QCOMPARE(c.b->text(), QString::fromUtf8(c.texto));
        QCOMPARE(c.b->geometry(), QRect(FormBase::tw(c.twips.x()), FormBase::tw(c.twips.y()),
                                        qMax(FormBase::tw(c.twips.width()), larguraDoTexto(c.b)),
                                        FormBase::tw(c.twips.height())));
        QVERIFY(c.b->isVisible());
    }
}

QTEST_MAIN(TstComandosAluno)
#include "tst_comandosaluno.moc"
