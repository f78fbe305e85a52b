// Keys typed in another letter case than stored: every seek of a typed key finds
// the stored row, on both engines, and hands back the key as stored; nothing is
// padded or trimmed on the way (a zero or a blank typed, or left out, still counts).
#include "data/TextCompare.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/emissao/EmissaoRegras.h"
#include "finance/fichaforn/FichaFornecedorRegras.h"
#include "finance/impcheque/ImpressaoChequeRegras.h"
#include "registers/endereco/EnderecoRegras.h"
#include "support/TestContext.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// One row of each register, its keys in the spelling the registers stored.
void guardados(TestContext &t)
{
    Database &db = t.db();
    // Stops the silent loss of a row: a refused insert marks the test as failed with the
    // database's message, instead of showing up later as a seek that finds nothing.
    auto ok = [](const DbResult<Row> &r) { QVERIFY2(r.ok(), qPrintable(r.status.text())); };
    ok(db.table("Banco").insert({{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}}));
    // AB12 has letters, to test case, and a city, which cidadeDaAgencia reads. The 0123 below has
    // a leading zero, to test that a typed 123 does not reach it.
    ok(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"nome", "CENTRO"},
                                   {"cidade", "Porto Alegre"}}));
    ok(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "0123"}, {"nome", "COM ZERO"}}));
    ok(db.table("ContaCorrente").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"conta", "45678-X"},
                                         {"correntista", "ACADEMIA KELMO"}}));
    // Issued and received cheques are separate tables under the same bank, agency and account; the
    // bank is Banco here and codigo in ChequeC. The texts EMITIDO and RECEBIDO tell the two rows
    // apart.
    ok(db.table("Cheque").insert({{"Banco", "001"}, {"Agencia", "AB12"}, {"Conta", "45678-X"}, {"Cheque", "000100"},
                                  {"Nominal", "EMITIDO"}}));
    ok(db.table("ChequeC").insert({{"codigo", "001"}, {"Agencia", "AB12"}, {"conta", "45678-X"},
                                   {"cheque", "CX-001A"}, {"correntista", "RECEBIDO"}}));
    ok(db.table("LancContaCorrente").insert({{"banco", "001"}, {"agencia", "AB12"}, {"conta", "45678-X"},
                                             {"historico", "005"}, {"documento", "NF-12A"}, {"valor", Money::fromCents(100)}}));
    // The only key with an accent, so it is the one that shows whether the folding of case goes
    // beyond plain ASCII letters.
    ok(db.table("LocalEC").insert({{"codigo", "001"}, {"descricao", "São Leopoldo"}}));
    ok(db.table("Estado").insert({{"uf", "RS"}, {"descricao", "Rio Grande Do Sul"}}));
    ok(db.table("Cidade").insert({{"municipio", "Porto Alegre"}, {"estado", "RS"}}));
    // The trade name is not just the company name in another case, because the latter ends in
    // LTDA. A seek for "PESOS E COMPANHIA" can therefore match only fantasia.
    ok(db.table("Fornecedores").insert({{"codigo", "00001"}, {"fornecedor", "PESOS E COMPANHIA LTDA"},
                                        {"fantasia", "Pesos E Companhia"}}));
}

// A seek by its name, on the typed keys: the row it found and the column that holds
// the last key typed.
struct Achado {
    // Keeps the whole result, not just the row, so that a failed query can be told from a key not
    // found.
    DbResult<std::optional<Row>> linha;
    QString coluna;
};

// The name picks the seek and k holds its keys in index order, from one for a city to five for a
// document. Each data row must give as many keys as its branch reads, since k is indexed without a
// check on its size.
Achado busca(TestContext &t, const QString &qual, const QStringList &k)
{
    AppContext &c = t.ctx;
    Database &db = t.db();
    if (qual == "agência")
        return {bancos::buscaAgencia(c, k[0], k[1]), "agencia"};
    if (qual == "conta")
        return {contas::buscaConta(c, k[0], k[1], k[2]), "conta"};
    if (qual == "banco pelo nome")
        return {bancos::bancos().buscaDescricao(c, k[0]), "nome"};
    if (qual == "local")
        return {cheques::buscaLocal(c, k[0]), "descricao"};
    if (qual == "estado")
        return {endereco::estados().buscaChave(c, k[0]), "uf"};
    if (qual == "cidade")
        return {endereco::buscaCidade(c, k[0]), "municipio"};
    // The account is the column compared here: the cheque number 000100 is all digits and reads
    // the same in either case, while 45678-X shows that the stored letter came back.
    if (qual == "cheque emitido")
        return {emissao::buscaCheque(db, {k[0], k[1], k[2], k[3]}), "Conta"};
    if (qual == "cheque recebido")
        return {cheques::buscaCheque(c, k[0], k[1], k[2], k[3]), "cheque"};
    // Goes straight to the table's Lancamento2 index, with bank, agency, account, historico and
    // documento in that order, so it tests the seek itself without a register function between.
    if (qual == "documento")
        return {db.table("LancContaCorrente").seek("Lancamento2", {k[0], k[1], k[2], k[3], k[4]}), "documento"};
    if (qual == "fornecedor")
        return {fichaforn::fornecedorPorFantasia(db, k[0]), "fantasia"};
    // Reached when no branch knows the name, so a new kind of seek in buscas_data needs its branch
    // above.
    return {};
}

} // namespace

// grafiaGuardada checks the spelling rule on plain text, without a database; the other tests run
// the real seeks over the rows that guardados stores.
class TstChavesDigitadas : public QObject {
    Q_OBJECT
private slots:
    void grafiaGuardada_data();
    void grafiaGuardada();
    void buscas_data();
    void buscas();
    void contasDaAgencia();
    void cidadeDaAgencia();
};

void TstChavesDigitadas::grafiaGuardada_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mostra");
    QTest::newRow("letras") << "ab12" << "AB12" << "AB12";
    QTest::newRow("com hífen") << "45678-x" << "45678-X" << "45678-X";
    // The ã must fold to Ã like any other letter; folding ASCII alone would leave the two texts
    // different and show the typed one.
    QTest::newRow("acentuada") << "são leopoldo" << "SÃO LEOPOLDO" << "SÃO LEOPOLDO";
    QTest::newRow("igual") << "1234" << "1234" << "1234";
    // 123 and 0123 differ by more than case, so the typed text stays. The same goes for the
    // trailing blank and the missing accent in the next two rows.
    QTest::newRow("sem o zero") << "123" << "0123" << "123";
    QTest::newRow("com branco") << "ab12 " << "AB12" << "ab12 ";
    QTest::newRow("sem acento") << "sao leopoldo" << "São Leopoldo" << "sao leopoldo";
    // With nothing stored there is no spelling to take over, and the typed key must not be wiped.
    QTest::newRow("nada guardado") << "ab12" << "" << "ab12";
}

// The spelling a found key takes: the stored one where the two differ by letter
// case alone, the typed text otherwise.
void TstChavesDigitadas::grafiaGuardada()
{
    QFETCH(QString, digitado);
    QFETCH(QString, guardado);
    QFETCH(QString, mostra);
    QCOMPARE(storedSpelling(digitado, guardado), mostra);
}

void TstChavesDigitadas::buscas_data()
{
    QTest::addColumn<QString>("qual");
    QTest::addColumn<QStringList>("digitado");
    QTest::addColumn<QString>("guardado"); // the key found, as stored; "" none
    QTest::newRow("agência em minúsculas") << "agência" << QStringList{"001", "ab12"} << "AB12";
    QTest::newRow("agência misturada") << "agência" << QStringList{"001", "Ab12"} << "AB12";
    // Finds nothing although 0123 is stored for this bank: no zero is added to the typed number.
    QTest::newRow("agência sem o zero") << "agência" << QStringList{"001", "123"} << "";
    QTest::newRow("agência com branco") << "agência" << QStringList{"001", "ab12 "} << "";
    // AB12 exists only under bank 001, so matching the agency's letters must not make the seek
    // ignore the bank.
    QTest::newRow("agência de outro banco") << "agência" << QStringList{"002", "ab12"} << "";
    QTest::newRow("conta") << "conta" << QStringList{"001", "AB12", "45678-x"} << "45678-X";
    // Two keys are in the other case at once, so each part of the key must be compared without
    // case, not just the last.
    QTest::newRow("conta e agência") << "conta" << QStringList{"001", "ab12", "45678-x"} << "45678-X";
    QTest::newRow("conta sem o hífen") << "conta" << QStringList{"001", "ab12", "45678x"} << "";
    QTest::newRow("banco pelo nome") << "banco pelo nome" << QStringList{"banco do brasil"} << "BANCO DO BRASIL";
    // SQLite's built-in NOCASE folds ASCII letters only, so a seek resting on it would miss this
    // row. The row after it shows the limit: case is ignored, the accent is not.
    QTest::newRow("local acentuado") << "local" << QStringList{"SÃO LEOPOLDO"} << "São Leopoldo";
    QTest::newRow("local sem acento") << "local" << QStringList{"sao leopoldo"} << "";
    QTest::newRow("estado") << "estado" << QStringList{"rs"} << "RS";
    QTest::newRow("cidade") << "cidade" << QStringList{"PORTO ALEGRE"} << "Porto Alegre";
    QTest::newRow("cheque emitido") << "cheque emitido" << QStringList{"001", "ab12", "45678-x", "000100"}
                                    << "45678-X";
    // 100 is not filled up to 000100, so the cheque is not found even though the other three keys
    // match.
    QTest::newRow("cheque emitido sem zeros") << "cheque emitido" << QStringList{"001", "ab12", "45678-x", "100"}
                                              << "";
    QTest::newRow("cheque recebido") << "cheque recebido" << QStringList{"001", "ab12", "45678-x", "cx-001a"}
                                     << "CX-001A";
    QTest::newRow("documento") << "documento" << QStringList{"001", "ab12", "45678-x", "005", "nf-12a"} << "NF-12A";
    // The blank after nf-12a counts as part of the key; trimming it would wrongly find NF-12A.
    QTest::newRow("documento com branco") << "documento" << QStringList{"001", "ab12", "45678-x", "005", "nf-12a "}
                                          << "";
    QTest::newRow("fornecedor") << "fornecedor" << QStringList{"PESOS E COMPANHIA"} << "Pesos E Companhia";
}

void TstChavesDigitadas::buscas()
{
    QFETCH(QString, qual);
    QFETCH(QStringList, digitado);
    QFETCH(QString, guardado);
    // Each data row gets a fresh database filled anew, so no seek depends on the one before it.
    TestContext t;
    guardados(t);
    const Achado a = busca(t, qual, digitado);
    // Checked before the value, because a failed query would otherwise pass for a key rightly not
    // found.
    QVERIFY2(a.linha.ok(), qPrintable(a.linha.status.text()));
    // An empty expected key means the seek must find no row; that is a normal result, not an
    // error. Only the rows that expect a key go on to compare its spelling.
    QCOMPARE(a.linha.value.has_value(), !guardado.isEmpty());
    if (a.linha.value)
        QCOMPARE(a.linha.value->text(a.coluna), guardado);
}

// The account lookup lists the agency's accounts whatever the case of the agency
// it was given; a blank given still counts.
void TstChavesDigitadas::contasDaAgencia()
{
    TestContext t;
    guardados(t);
    // Both spellings must give the same single account. The size is compared before first() is
    // called, which needs a list that is not empty.
    for (const QString &agencia : {QStringLiteral("ab12"), QStringLiteral("AB12")}) {
        auto r = contas::contasDaAgencia(t.ctx, "001", agencia);
        QVERIFY(r.ok());
        QCOMPARE(r.value.size(), 1);
        QCOMPARE(r.value.first().text("conta"), QString("45678-X"));
    }
    // The trailing blank makes it another agency, so the list is empty.
    QVERIFY(contas::contasDaAgencia(t.ctx, "001", "ab12 ").value.isEmpty());
}

// The cheque's print seeks the agency again for its city.
void TstChavesDigitadas::cidadeDaAgencia()
{
    TestContext t;
    guardados(t);
    // The last argument is the city to fall back on. Here ab12 finds AB12 and its city replaces
    // "antes"; below, xy99 is not stored and "antes" comes back unchanged.
    QCOMPARE(impcheque::cidadeDaAgencia(t.ctx, "001", "ab12", "antes"), QString("Porto Alegre"));
    QCOMPARE(impcheque::cidadeDaAgencia(t.ctx, "001", "xy99", "antes"), QString("antes"));
}

QTEST_MAIN(TstChavesDigitadas)
#include "tst_chavesdigitadas.moc"
