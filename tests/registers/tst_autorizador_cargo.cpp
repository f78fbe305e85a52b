// The payment authoriser's job title at the save and the alteration: a code typed
// without Enter is written "000" and sought as Enter does, so that no authoriser is
// stored with a job title that does not exist or with a stale description.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "ui/patterns/RegisterFormA.h"
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poe(TestContext &t, const QString &codigo, const QString &nome, const QString &codcargo,
         const QString &desccargo)
{
    QVERIFY(t.db()
                .table("Autorizacao")
                .insert(Row{{"codigo", codigo}, {"nome", nome}, {"codcargo", codcargo}, {"desccargo", desccargo}})
                .ok());
}

void poeCargo(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Cargo").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

// codigo|nome|codcargo|desccargo of a stored authoriser.
QString registro(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Autorizacao").seek("Autorizacao1", {codigo});
    if (!r.value)
        return QStringLiteral("<nenhum>");
    return QStringList{r.value->text("codigo"), r.value->text("nome"), r.value->text("codcargo"),
                       r.value->text("desccargo")}
        .join(u'|');
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmAutorizadores"))
    {
        if (form) {
            codigo = caixa(form.get(), "TxtCodigo");
            nome = caixa(form.get(), "TxtNome");
            cargo = caixa(form.get(), "TxtCodCargo");
            descCargo = rotulo(form.get(), "LblDescricao");
        }
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *codigo = nullptr, *nome = nullptr, *cargo = nullptr;
    QLabel *descCargo = nullptr;
};

const QString kPerguntaCargo = "Atenção!!! Este cargo não está cadastro. Deseja cadastrar?";

// Brings authoriser 001 (job title 001, "Gerente" as stored) onto the screen for an
// alteration, or starts a new one named Carla with job title 001 confirmed by Enter.
void prepara(TestContext &t, Tela &tela, bool altera)
{
    if (altera) {
        tela.codigo->selectAll();
        QTest::keyClicks(tela.codigo, "1");
        enter(tela.codigo);
        QCOMPARE(tela.nome->text(), QString("Ana"));
    } else {
        enter(tela.codigo);
        digita(tela.nome, "carla");
        enter(tela.nome);
        QTest::keyClicks(tela.cargo, "1");
        enter(tela.cargo);
    }
    QCOMPARE(tela.descCargo->text(), QString("Gerente"));
    t.msgs->clear();
}

// The job-title box retyped as the user does it, without Enter.
void redigitaCargo(Tela &tela, const QString &texto)
{
    foca(tela.cargo);
    tela.cargo->selectAll();
    QTest::keyClicks(tela.cargo, texto);
}

} // namespace

class TstAutorizadorCargo : public QObject {
    Q_OBJECT
private slots:
    void cargoSemEnterNaGravacao();
    void cargoCadastradoPelaPergunta();
    void falhaAoLerOCargo();
};

void TstAutorizadorCargo::cargoSemEnterNaGravacao()
{
    struct Caso {
        const char *nome;
        bool altera;
        QString digitado;
        int resposta; // to the question; 0: none is asked
        QString guardado, codigoDepois, rotuloDepois;
    };
    // Authoriser 001 "Ana" holds job title 001 "Gerente"; job titles 001 and 002 are
    // registered, 009 is not. A new authoriser receives code 002.
    const Caso casos[] = {
        {"gravação, cargo existente", false, "2", 0, "002|Carla|002|Tesoureiro", "", ""},
        {"gravação, já com zeros", false, "002", 0, "002|Carla|002|Tesoureiro", "", ""},
        {"gravação, o mesmo cargo", false, "1", 0, "002|Carla|001|Gerente Geral", "", ""},
        {"gravação, cargo inexistente, Não", false, "9", Resp::No, "<nenhum>", "", ""},
        {"alteração, cargo existente", true, "2", 0, "001|Ana|002|Tesoureiro", "", ""},
        {"alteração, cargo inexistente, Não", true, "9", Resp::No, "001|Ana|001|Gerente", "", ""},
    };
    for (const Caso &c : casos) {
        TestContext t;
        poe(t, "001", "Ana", "001", "Gerente");
        poeCargo(t, "001", "Gerente");
        poeCargo(t, "002", "Tesoureiro");
        Tela tela(t);
        QVERIFY(tela.form);
        prepara(t, tela, c.altera);
        if (QTest::currentTestFailed())
            return;
        // Another workstation renames job title 001 meanwhile: the description shown is stale.
        QVERIFY(t.db().exec("UPDATE Cargo SET Descricao = 'Gerente Geral' WHERE Codigo = '001'").ok());
        redigitaCargo(tela, c.digitado);
        if (c.resposta)
            t.msgs->answer(c.resposta);
        clica(c.altera ? tela.form->CmdAlterar : tela.form->CmdGravar);
        const QString quem = c.altera ? "001" : "002";
        QVERIFY2(registro(t, quem) == c.guardado, qPrintable(QString("%1: %2").arg(c.nome, registro(t, quem))));
        if (!c.resposta) {
            // Stored, and the screen emptied as after every save.
            QVERIFY2(t.msgs->shown.isEmpty(), c.nome);
            QCOMPARE(t.ctx.st.CodAutorizador, quem);
            QCOMPARE(tela.nome->text(), QString());
            continue;
        }
        // The question of the Enter key, with its beep; No empties the job title and
        // keeps the rest of the screen, with the focus in the job-title box.
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), kPerguntaCargo);
        QCOMPARE(t.msgs->lastStyle(), 36);
        QCOMPARE(t.msgs->beeps, 1);
        QCOMPARE(tela.cargo->text(), c.codigoDepois);
        QCOMPARE(tela.descCargo->text(), c.rotuloDepois);
        QVERIFY2(tela.cargo->hasFocus(), c.nome);
        QCOMPARE(tela.nome->text(), c.altera ? QString("Ana") : QString("Carla"));
        QVERIFY(t.nav->opened.isEmpty());
        QCOMPARE(t.db().table("Autorizacao").count().value, 1);
    }
}

void TstAutorizadorCargo::cargoCadastradoPelaPergunta()
{
    for (bool altera : {false, true}) {
        TestContext t;
        poe(t, "001", "Ana", "001", "Gerente");
        poeCargo(t, "001", "Gerente");
        Tela tela(t);
        QVERIFY(tela.form);
        prepara(t, tela, altera);
        if (QTest::currentTestFailed())
            return;
        // Yes opens the job-title register, which stores 010 and hands it back.
        t.nav->onOpen["FrmCargo"] = [&t] {
            poeCargo(t, "010", "Instrutor Chefe");
            t.ctx.st.CodCargo = "010";
            return 0;
        };
        redigitaCargo(tela, "9");
        t.msgs->answer(Resp::Yes);
        QToolButton *botao = altera ? tela.form->CmdAlterar : tela.form->CmdGravar;
        clica(botao);
        QCOMPARE(t.msgs->lastText(), kPerguntaCargo);
        QCOMPARE(t.nav->opened, QStringList{"FrmCargo"});
        // Nothing stored yet: the job title shows, and the focus waits on the button.
        QCOMPARE(registro(t, "001"), QString("001|Ana|001|Gerente"));
        QCOMPARE(t.db().table("Autorizacao").count().value, 1);
        QCOMPARE(tela.cargo->text(), QString("010"));
        QCOMPARE(tela.descCargo->text(), QString("Instrutor Chefe"));
        QVERIFY(botao->hasFocus());
        clica(botao);
        const QString quem = altera ? "001" : "002";
        QCOMPARE(registro(t, quem), (altera ? QString("001|Ana|010|Instrutor Chefe")
                                            : QString("002|Carla|010|Instrutor Chefe")));
        QCOMPARE(t.msgs->shown.size(), 1);
    }
}

void TstAutorizadorCargo::falhaAoLerOCargo()
{
    // The job titles cannot be read at the save: the error is said, nothing stored.
    TestContext t;
    poe(t, "001", "Ana", "001", "Gerente");
    poeCargo(t, "001", "Gerente");
    Tela tela(t);
    QVERIFY(tela.form);
    prepara(t, tela, false);
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Cargo"));
    redigitaCargo(tela, "2");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::TableMissing));
    QCOMPARE(t.db().table("Autorizacao").count().value, 1);
    QCOMPARE(tela.nome->text(), QString("Carla"));
}

QTEST_MAIN(TstAutorizadorCargo)
#include "tst_autorizador_cargo.moc"
