// The department register's own rules: the next code and the save under a fresh
// code. Its form is driven with the other registers of a key and a description in
// tst_cadastrosimples.
#include "support/TestContext.h"
#include "registers/pessoal/PessoalRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
void poe(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Departamento").insert(Row{{"codigo", codigo}, {"descricao", descricao}}).ok());
}

QString descricaoDe(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Departamento").seek("Departamento1", {codigo});
    return r.value ? r.value->text("descricao") : QStringLiteral("<nenhum>");
}

int quantos(TestContext &t)
{
    return t.db().table("Departamento").count().value;
}
} // namespace

class TstDepartamento : public QObject {
    Q_OBJECT
private slots:
    void proximoCodigo();
    void gravaSempreComCodigoNovo();
    void codigoTomadoNaoGiraSemFim();
};

void TstDepartamento::proximoCodigo()
{
    TestContext t;
    const CadastroSimples &d = pessoal::departamentos();
    QCOMPARE(d.proximoCodigo(t.ctx).value, 1);
    poe(t, "001", "Vendas");
    poe(t, "003", "Compras");
    QCOMPARE(d.proximoCodigo(t.ctx).value, 4); // the gap 002 is never proposed
    poe(t, "XYZ", "Outro"); // a key that is no number is passed over
    QCOMPARE(d.proximoCodigo(t.ctx).value, 4);
}

void TstDepartamento::gravaSempreComCodigoNovo()
{
    TestContext t;
    const CadastroSimples &d = pessoal::departamentos();
    QString codigo;
    QVERIFY(d.gravaComCodigoNovo(t.ctx, 3, "Vendas", {}, &codigo).feito());
    QCOMPARE(codigo, QString("001"));
    poe(t, "005", "Compras");
    QVERIFY(d.gravaComCodigoNovo(t.ctx, 3, "Caixa", {}, &codigo).feito());
    QCOMPARE(codigo, QString("006"));
    QCOMPARE(descricaoDe(t, "006"), QString("Caixa"));
    // A description already stored, whatever its letter case: refused, no code.
    codigo.clear();
    QCOMPARE(d.gravaComCodigoNovo(t.ctx, 3, "VENDAS", {}, &codigo).desfecho, Desfecho::Recusado);
    QCOMPARE(codigo, QString());
    QCOMPARE(quantos(t), 3);
}

void TstDepartamento::codigoTomadoNaoGiraSemFim()
{
    TestContext t;
    // "01" stands last in key order, so the next code is 002, which is taken: every
    // attempt finds it taken. The save stops after its attempts and says why.
    poe(t, "002", "A");
    poe(t, "01", "B");
    QString codigo;
    Resultado r = pessoal::departamentos().gravaComCodigoNovo(t.ctx, 3, "Nova", {}, &codigo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), int(DbCode::DuplicateKey));
    QCOMPARE(codigo, QString());
    QCOMPARE(quantos(t), 2);
}

QTEST_MAIN(TstDepartamento)
#include "tst_departamento.moc"
