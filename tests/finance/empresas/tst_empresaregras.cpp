// The company rules without a screen: the CNPJ check, the code generator of the
// companies (next code, gaps, the last code, a code taken by another workstation),
// the legal name held by one company only, and the account seek.
#include "support/TestContext.h"
#include "finance/empresas/EmpresaRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poe(TestContext &t, const QString &codigo, const QString &nome)
{
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", codigo}, {"Empresa", nome}, {"abreviacao", nome.left(10)}}).ok());
}

QStringList codigos(TestContext &t)
{
    QStringList l;
    auto r = t.db().select("SELECT Codigo FROM Empresa ORDER BY Codigo");
    for (const Row &row : std::as_const(r.value))
        l << row.text("Codigo");
    return l;
}

} // namespace

class TstEmpresaRegras : public QObject {
    Q_OBJECT
private slots:
    void cnpj_data();
    void cnpj();
    void proximoCodigo_data();
    void proximoCodigo();
    void gravaSempreComCodigoNovo();
    void nomeDeOutraEmpresaRecusado();
    void outraEstacaoTomaOCodigo();
    void contaDoBancoEDaAgencia();
};

void TstEmpresaRegras::cnpj_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("vazio") << "__.___.___/____-__" << "______________" << true;
    QTest::newRow("válido") << "11.222.333/0001-81" << "11222333000181" << true;
    QTest::newRow("outro válido") << "45.997.418/0001-53" << "45997418000153" << true;
    QTest::newRow("dígito errado") << "11.222.333/0001-82" << "11222333000182" << false;
    QTest::newRow("primeiro dígito errado") << "11.222.333/0001-71" << "11222333000171" << false;
    QTest::newRow("zeros") << "00.000.000/0000-00" << "00000000000000" << false;
    QTest::newRow("dígitos iguais") << "11.111.111/1111-11" << "11111111111111" << false;
    QTest::newRow("em parte") << "11.222.333/0001-__" << "112223330001__" << false;
    // Eleven digits that a CPF check would accept are still a CNPJ typed in part.
    QTest::newRow("em parte, um CPF válido") << "52.998.224/725_-__" << "52998224725___" << false;
    QTest::newRow("um só dígito") << "1_.___.___/____-__" << "1_____________" << false;
}

void TstEmpresaRegras::cnpj()
{
    QFETCH(QString, caixa);
    QFETCH(QString, digitos);
    QFETCH(bool, aceito);
    QCOMPARE(empresas::digitosCnpj(caixa), digitos);
    QCOMPARE(empresas::cnpjAceito(caixa), aceito);
}

void TstEmpresaRegras::proximoCodigo_data()
{
    QTest::addColumn<QStringList>("guardados");
    QTest::addColumn<int>("proximo");
    QTest::addColumn<QString>("proposta");
    QTest::newRow("tabela vazia") << QStringList{} << 1 << "001";
    QTest::newRow("um a cinco") << QStringList{"001", "002", "003", "004", "005"} << 6 << "006";
    QTest::newRow("com um buraco") << QStringList{"001", "002", "004"} << 5 << "005";
    QTest::newRow("o último código") << QStringList{"001", "999"} << 1000 << "";
}

void TstEmpresaRegras::proximoCodigo()
{
    QFETCH(QStringList, guardados);
    QFETCH(int, proximo);
    QFETCH(QString, proposta);
    TestContext t;
    for (const QString &c : guardados)
        poe(t, c, "Empresa " + c);
    auto n = empresas::empresas().proximoCodigo(t.ctx);
    QVERIFY(n.ok());
    QCOMPARE(n.value, proximo);
    auto p = empresas::codigos().proposta(t.db());
    QVERIFY(p.ok());
    QCOMPARE(p.value, proposta);
}

void TstEmpresaRegras::gravaSempreComCodigoNovo()
{
    TestContext t;
    for (const char *c : {"001", "002", "003", "004", "005"})
        poe(t, c, QString("Empresa %1").arg(c));
    QString codigo;
    const Resultado r = empresas::empresas().gravaComCodigoNovo(
        t.ctx, 3, "Academia Nova Ltda", Row{{"abreviacao", "Nova"}, {"cep", "0__.___-___"}}, &codigo);
    QVERIFY(r.feito());
    QCOMPARE(codigo, QString("006"));
    auto e = empresas::buscaEmpresa(t.ctx, "006");
    QVERIFY(e.ok() && e.value);
    QCOMPARE(e.value->text("Empresa"), QString("Academia Nova Ltda"));
    QCOMPARE(e.value->text("cep"), QString("0__.___-___"));
    // Past 999 nothing is stored and no code comes back.
    poe(t, "999", "A Última");
    codigo.clear();
    const Resultado esgotado =
        empresas::empresas().gravaComCodigoNovo(t.ctx, 3, "Mais Uma", Row{{"abreviacao", "Mais"}}, &codigo);
    QVERIFY(!esgotado.feito());
    QVERIFY(codigo.isEmpty());
    QVERIFY(!codigos(t).contains("1000"));
}

void TstEmpresaRegras::nomeDeOutraEmpresaRecusado()
{
    TestContext t;
    poe(t, "001", "Academia Forte Ltda");
    QString codigo;
    // The legal name is compared without regard to letter case.
    const Resultado r =
        empresas::empresas().gravaComCodigoNovo(t.ctx, 3, "ACADEMIA FORTE LTDA", Row{{"abreviacao", "Forte"}}, &codigo);
    QCOMPARE(r.desfecho, Desfecho::Recusado);
    QVERIFY(codigo.isEmpty());
    QCOMPARE(codigos(t), QStringList{"001"});
    // The alteration of another company to that name is refused too.
    poe(t, "002", "Academia Leve Ltda");
    QCOMPARE(empresas::empresas().altera(t.ctx, "002", "Academia Forte Ltda", {}).desfecho, Desfecho::Recusado);
    QCOMPARE(empresas::empresas().altera(t.ctx, "002", "Academia Leve S.A.", {}).desfecho, Desfecho::Feito);
    QCOMPARE(empresas::buscaEmpresa(t.ctx, "002").value->text("Empresa"), QString("Academia Leve S.A."));
}

void TstEmpresaRegras::outraEstacaoTomaOCodigo()
{
    // Another workstation stores the proposed code just before this one does: the
    // save moves on to the next free code and hands that back. A second connection
    // writes while this one holds a transaction: PostgreSQL only, since SQLite's
    // immediate transaction keeps the other writer out.
    if (!onPostgres())
        QSKIP("two workstations share a database on PostgreSQL");
    TestContext t;
    auto outra = Database::open(t.dbSpec);
    QVERIFY(outra.ok());
    poe(t, "001", "Academia Um");
    bool tomou = false;
    QString codigo;
    const Resultado r = empresas::codigos().grava(t.db(), codigo, [&](const QString &c) {
        if (!tomou) {
            tomou = true;
            const auto o = outra.value->table("Empresa").insert(
                Row{{"Codigo", c}, {"Empresa", "Da Outra Estação"}, {"abreviacao", "Outra"}});
            if (!o.ok())
                return Resultado::falha(o.status);
        }
        return empresas::empresas().grava(t.ctx, c, "Desta Estação", Row{{"abreviacao", "Esta"}});
    });
    QVERIFY(r.feito());
    QCOMPARE(codigo, QString("003"));
    QCOMPARE(codigos(t), (QStringList{"001", "002", "003"}));
    QCOMPARE(empresas::buscaEmpresa(t.ctx, "003").value->text("Empresa"), QString("Desta Estação"));
}

void TstEmpresaRegras::contaDoBancoEDaAgencia()
{
    TestContext t;
    QVERIFY(t.db().table("ContaCorrente").insert(
        Row{{"codigo", "001"}, {"agencia", "0123"}, {"conta", "45678-9"}, {"correntista", "Academia Forte"}}).ok());
    const struct { const char *banco, *agencia, *conta; bool acha; } casos[] = {
        {"001", "0123", "45678-9", true},
        {"001", "123", "45678-9", false},  // the agency as typed
        {"001", "0124", "45678-9", false}, // another agency of the bank
        {"237", "0123", "45678-9", false}, // another bank
        {"001", "0123", "45678", false},
    };
    for (const auto &c : casos) {
        auto r = empresas::buscaConta(t.ctx, c.banco, c.agencia, c.conta);
        QVERIFY(r.ok());
        QCOMPARE(r.value.has_value(), c.acha);
    }
}

QTEST_MAIN(TstEmpresaRegras)
#include "tst_empresaregras.moc"
