// A save that fails again and again while the user answers Yes to the question
// whether to try again: every register tries once per answer, in a loop (each
// question is asked from the same depth of the stack), until the user says No;
// nothing is stored and the screen keeps what was typed.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "registers/horarios/FrmHorario.h"
#include "ui/patterns/MaskedEdit.h"
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The scripted messages, noting where on the stack each box was asked from.
class Perguntas : public ScriptedMessages {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        // The frame's own address: a local's address tells no depth under the
        // address sanitizer, which may keep locals off the stack.
        pilha << quintptr(__builtin_frame_address(0));
        return ScriptedMessages::show(text, style, title);
    }
    QList<quintptr> pilha;
};

// Every insert into the table fails with an error no message of the system knows.
void falhaAoInserir(TestContext &t, const QString &tabela)
{
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_teste() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION falha_teste()")
                            .arg(tabela)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                            .arg(tabela)),
                 qPrintable(q.lastError().text()));
    }
}

void escreveEm(QWidget *form, const char *nome, const QString &texto)
{
    QLineEdit *b = caixa(form, nome);
    QVERIFY2(b, nome);
    b->setText(texto);
}

const QString kErroA = "Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'";
const QString kFimA = "'\r\nDeseja tentar a gravação novamento?";
const QString kErroB = "Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r";
const QString kFimB = "\r\rDeseja tentar novamente?";

} // namespace

class TstGravacaoRepetida : public QObject {
    Q_OBJECT
private slots:
    void simAteDesistir_data();
    void simAteDesistir();
};

void TstGravacaoRepetida::simAteDesistir_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::newRow("estado") << "FrmEstado" << "Estado" << 20 << kErroA << kFimA;
    QTest::newRow("departamento") << "FrmDepartamento" << "Departamento" << 20 << kErroA << kFimA;
    QTest::newRow("autorizador") << "FrmAutorizadores" << "Autorizacao" << 20 << kErroA << kFimA;
    QTest::newRow("cidade") << "FrmCidade" << "Cidade" << 20 << kErroA << kFimA;
    QTest::newRow("bairro") << "FrmBairro" << "Bairro" << 20 << kErroA << kFimA;
    QTest::newRow("aparelho") << "FrmAparelho" << "Aparelho" << 52 << kErroB << kFimB;
    QTest::newRow("medida corporal") << "FrmMedidaCorporal" << "MedidaCorporal" << 52 << kErroB << kFimB;
    QTest::newRow("horario") << "FrmHorario" << "Horario" << 52 << kErroB << kFimB;
}

void TstGravacaoRepetida::simAteDesistir()
{
    QFETCH(QString, form);
    QFETCH(QString, tabela);
    QFETCH(int, estilo);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    constexpr int kSim = 60;

    TestContext t;
    auto p = std::make_unique<Perguntas>();
    Perguntas *perguntas = p.get();
    t.ctx.messages = std::move(p);
    t.msgs = perguntas;
    QVERIFY(t.db().table("Cargo").insert(Row{{"Codigo", "001"}, {"Descricao", "Gerente"}}).ok());

    auto f = abreForm<RegisterForm>(t, form);
    QVERIFY(f);
    QWidget *w = f.get();
    QString typed; // the box that must keep its text
    if (form == u"FrmEstado") {
        escreveEm(w, "TxtSigla", "SP");
        escreveEm(w, "TxtDescricao", "São Paulo");
        typed = "TxtDescricao";
    } else if (form == u"FrmDepartamento") {
        escreveEm(w, "TxtDescricao", "Vendas");
        typed = "TxtDescricao";
    } else if (form == u"FrmAutorizadores") {
        escreveEm(w, "TxtNome", "Ana");
        escreveEm(w, "TxtCodCargo", "001");
        typed = "TxtNome";
    } else if (form == u"FrmCidade") {
        escreveEm(w, "TxtCidade", "Santos");
        escreveEm(w, "TxtSigla", "SP");
        typed = "TxtCidade";
    } else if (form == u"FrmBairro") {
        escreveEm(w, "TxtCidade", "Santos");
        escreveEm(w, "txtBairro", "Centro");
        typed = "txtBairro";
    } else if (form == u"FrmMedidaCorporal") {
        escreveEm(w, "TxtNome", "Braço");
        escreveEm(w, "TxtUnidade", "cm");
        typed = "TxtNome";
    } else if (form == u"FrmHorario") {
        auto *h = static_cast<FrmHorario *>(w);
        h->TxtDescricao->setText("Manhã");
        h->TxtHoraE(1)->setTexto("08:00");
        h->TxtHoraS(1)->setTexto("09:00");
        typed = "TxtDescricao";
    } else {
        escreveEm(w, "TxtDescricao", "Esteira");
        typed = "TxtDescricao";
    }
    if (QTest::currentTestFailed())
        return;
    const QString texto = caixa(w, qPrintable(typed))->text();

    falhaAoInserir(t, tabela);
    if (QTest::currentTestFailed())
        return;
    perguntas->clear();
    perguntas->pilha.clear();
    for (int i = 0; i < kSim; ++i)
        perguntas->answer(Resp::Yes);
    perguntas->answer(Resp::No);
    f->CmdGravar->setEnabled(true);
    f->CmdGravar->click();
    QCoreApplication::processEvents();

    // One question per failed try, each from the same place: Yes loops, No ends.
    QCOMPARE(perguntas->shown.size(), kSim + 1);
    QVERIFY(perguntas->answers.isEmpty());
    for (const auto &s : std::as_const(perguntas->shown)) {
        QCOMPARE(s.style, estilo);
        QVERIFY2(s.text.startsWith(inicio) && s.text.endsWith(fim), qPrintable(s.text));
        QVERIFY2(s.text.contains("disco cheio"), qPrintable(s.text));
    }
    for (quintptr a : std::as_const(perguntas->pilha))
        QCOMPARE(a, perguntas->pilha.first());
    // Nothing stored, nothing left open, the screen as it was typed.
    QCOMPARE(t.db().table(tabela).count().value, 0);
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(caixa(w, qPrintable(typed))->text(), texto);
}

QTEST_MAIN(TstGravacaoRepetida)
#include "tst_gravacaorepetida.moc"
