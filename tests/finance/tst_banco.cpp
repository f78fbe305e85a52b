// The bank register's own rules beyond the shared register pattern (driven in
// tst_cadastrosimples): the number zero-filled on every path, the letter that
// empties the screen, a name typed before any number, and saves that fail.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "finance/bancos/BancoRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poe(TestContext &t, const QString &codigo, const QString &nome, const QString &abreviacao)
{
    QVERIFY(t.db().table("Banco").insert(Row{{"codigo", codigo}, {"nome", nome}, {"abreviacao", abreviacao}}).ok());
}

QString nomeDe(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Banco").seek("Banco1", {codigo});
    return r.value ? r.value->text("nome") + "/" + r.value->text("abreviacao") : QStringLiteral("<nenhum>");
}

int quantos(TestContext &t)
{
    return t.db().table("Banco").count().value;
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmBanco"))
    {
        if (!form)
            return;
        numero = form->chave();
        nome = form->descricao();
        abreviacao = caixa(form.get(), "TxtAbreviacao");
    }
    // The three boxes written as the program writes them, the focus away from the
    // number box: nothing sought.
    void escreveTudo(const QString &n, const QString &b, const QString &a)
    {
        foca(abreviacao);
        numero->setText(n);
        nome->setText(b);
        abreviacao->setText(a);
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *numero = nullptr, *nome = nullptr, *abreviacao = nullptr;
};

// Every insert into Banco fails with an error the system's messages do not know.
void falhaAoInserir(TestContext &t)
{
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_banco() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON Banco FOR EACH ROW EXECUTE FUNCTION falha_banco()"),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec("CREATE TRIGGER falha BEFORE INSERT ON Banco BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"),
                 qPrintable(q.lastError().text()));
    }
}

} // namespace

class TstBanco : public QObject {
    Q_OBJECT
private slots:
    void numeroDoBanco_data();
    void numeroDoBanco();
    void zerosNaBusca();
    void zerosAoGravarAlterarExcluir();
    void letraEsvaziaATela();
    void nomeAntesDoNumero();
    void numeroRepetidoNaoDevolve();
    void falhaDeGravacaoNaoDevolve();
};

void TstBanco::numeroDoBanco_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("numero");
    QTest::newRow("um dígito") << "7" << "007";
    QTest::newRow("dois") << "41" << "041";
    QTest::newRow("três") << "237" << "237";
    QTest::newRow("já com zeros") << "001" << "001";
    QTest::newRow("vazio") << "" << "";
}

void TstBanco::numeroDoBanco()
{
    QFETCH(QString, digitado);
    QFETCH(QString, numero);
    QCOMPARE(bancos::numeroBanco(digitado), numero);
    TestContext t;
    poe(t, numero.isEmpty() ? "999" : numero, "Banco", "B");
    auto r = bancos::buscaBanco(t.ctx, digitado);
    QVERIFY(r.ok());
    QCOMPARE(r.value.has_value(), !digitado.isEmpty());
}

void TstBanco::zerosNaBusca()
{
    TestContext t;
    poe(t, "007", "Banco Sete", "SETE");
    Tela tela(t);
    QVERIFY(tela.form);
    // Enter.
    QTest::keyClicks(tela.numero, "7");
    enter(tela.numero);
    QCOMPARE(tela.numero->text(), QString("007"));
    QCOMPARE(tela.nome->text(), QString("Banco Sete"));
    QCOMPARE(tela.abreviacao->text(), QString("SETE"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.nome->hasFocus());
    // Leaving the box seeks nothing: the number stays as typed until it is sought
    // or stored.
    clica(tela.form->CmdLimpar);
    QTest::keyClicks(tela.numero, "7");
    foca(tela.abreviacao);
    QCOMPARE(tela.numero->text(), QString("7"));
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBanco::zerosAoGravarAlterarExcluir()
{
    TestContext t;
    poe(t, "001", "Banco Um", "UM");
    Tela tela(t);
    QVERIFY(tela.form);
    // A save of a number never sought: stored zero-filled and handed back so.
    tela.escreveTudo("7", "Banco Sete", "SETE");
    tela.form->CmdGravar->setEnabled(true);
    clica(tela.form->CmdGravar);
    QCOMPARE(nomeDe(t, "007"), QString("Banco Sete/SETE"));
    QCOMPARE(nomeDe(t, "7"), QString("<nenhum>"));
    QCOMPARE(t.ctx.st.CodBanco, QString("007"));
    // An alteration.
    tela.escreveTudo("1", "Banco Primeiro", "PRI");
    tela.form->CmdAlterar->setEnabled(true);
    clica(tela.form->CmdAlterar);
    QCOMPARE(nomeDe(t, "001"), QString("Banco Primeiro/PRI"));
    QCOMPARE(t.ctx.st.CodBanco, QString("001"));
    QCOMPARE(quantos(t), 2);
    // A delete.
    tela.escreveTudo("7", "", "");
    tela.form->CmdExcluir->setEnabled(true);
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QCOMPARE(nomeDe(t, "007"), QString("<nenhum>"));
    QCOMPARE(quantos(t), 1);
}

void TstBanco::letraEsvaziaATela()
{
    TestContext t;
    poe(t, "001", "Banco Um", "UM");
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.numero, "1");
    enter(tela.numero);
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    foca(tela.numero);
    tela.numero->setText("1");
    tela.numero->end(false);
    QTest::keyClicks(tela.numero, "a");
    QCOMPARE(tela.numero->text(), QString());
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.abreviacao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    // The abbreviation is typed in capitals, never starting with a blank.
    foca(tela.abreviacao);
    QTest::keyClicks(tela.abreviacao, " bb");
    QCOMPARE(tela.abreviacao->text(), QString("BB"));
}

void TstBanco::nomeAntesDoNumero()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    // A name not stored and no number: a new bank, on to the abbreviation, no message.
    foca(tela.nome);
    digita(tela.nome, "banco novo");
    enter(tela.nome);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.abreviacao->hasFocus());
    // The save then asks for the number, and keeps what was typed.
    digita(tela.abreviacao, "nv");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo do código do banco não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(tela.numero->hasFocus());
    QCOMPARE(tela.nome->text(), QString("Banco Novo"));
    QCOMPARE(quantos(t), 0);
}

void TstBanco::numeroRepetidoNaoDevolve()
{
    // Another workstation stored the number between the seek and the save: the
    // unique index refuses it, the refusal is said and nothing is handed back.
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.numero, "7");
    enter(tela.numero);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    digita(tela.nome, "banco sete");
    foca(tela.abreviacao);
    digita(tela.abreviacao, "sete");
    poe(t, "007", "Outro Banco", "OUTRO");
    t.ctx.st.CodBanco = "antes";
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::DuplicateKey));
    QCOMPARE(nomeDe(t, "007"), QString("Outro Banco/OUTRO"));
    QCOMPARE(t.ctx.st.CodBanco, QString("antes"));
    QCOMPARE(tela.numero->text(), QString("007"));
    QCOMPARE(tela.nome->text(), QString("Banco Sete"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstBanco::falhaDeGravacaoNaoDevolve()
{
    TestContext t;
    falhaAoInserir(t);
    if (QTest::currentTestFailed())
        return;
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.numero, "7");
    enter(tela.numero);
    digita(tela.nome, "banco sete");
    foca(tela.abreviacao);
    digita(tela.abreviacao, "sete");
    t.ctx.st.CodBanco = "antes";
    // Yes tries again, No gives up: nothing stored, nothing handed back.
    respostas(t, {Resp::Yes, Resp::No});
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    for (const auto &m : t.msgs->shown) {
        QCOMPARE(m.style, 20);
        QVERIFY(m.text.startsWith("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'"));
        QVERIFY(m.text.endsWith("'\r\nDeseja tentar a gravação novamento?"));
    }
    QCOMPARE(quantos(t), 0);
    QCOMPARE(t.ctx.st.CodBanco, QString("antes"));
    QCOMPARE(tela.numero->text(), QString("007"));
    QCOMPARE(tela.abreviacao->text(), QString("SETE"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

QTEST_MAIN(TstBanco)
#include "tst_banco.moc"
