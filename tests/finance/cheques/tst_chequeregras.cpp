// The widget-free rules of the received cheques: the check order of a save, the
// due-date test, the CPF/CNPJ digits, the writes with their re-checks (a cheque
// settled or deleted after it was found, a key another cheque holds), the issuer's
// account order, the cheque lookup's lines and the customer-name completion.
#include "ChequeFixture.h"
#include "finance/cheques/ChequeRegras.h"

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;
namespace ch = kelmo::cheques;

namespace {

ch::Entrada completa()
{
    // The values follow the order of the members of `Entrada`. All ten are QStrings, so two
    // swapped values would still compile and only show up as a wrong box or message in the tests.
    return {"000001", "001", "1234", "5678-9", "10", "529.982.247-25", "Maria", "150,50", "10/02/2024", "10/01/2024"};
}

} // namespace

// Each slot with a `_data` partner runs once per row of it. The rules that need no database are
// tested on plain values; the others build a fresh TestContext, so the number "10" can be used
// again in each.
class TstChequeRegras : public QObject {
    Q_OBJECT
private slots:
    void ordemDasChecagens_data();
    void ordemDasChecagens();
    void montaLeDatasEValor();
    void testeDoVencimento_data();
    void testeDoVencimento();
    void digitosDoCpfECnpj();
    void gravaEChaveRepetida();
    void gravaQueFalhaNaoGrava();
    void alteraReconfere_data();
    void alteraReconfere();
    void alteraTudoOuNada();
    void excluiReconfere_data();
    void excluiReconfere();
    void emitenteDoPrimeiroChequeDaConta();
    void linhasDaPesquisa();
    void completaCliente_data();
    void completaCliente();
};

void TstChequeRegras::ordemDasChecagens_data()
{
    QTest::addColumn<QStringList>("vazios"); // fields emptied, as "campo=texto"
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("mensagem");
    // The base for the other rows: a complete entry has no missing field, so whatever they report
    // comes from the texts they replace.
    QTest::newRow("tudo certo") << QStringList{} << "" << "";
    QTest::newRow("cliente e banco: só o cliente")
        << QStringList{"cliente=", "banco="} << "TxtCliente"
        << "ATENÇÃO!!! O campo referente ao código do cliente não deve ficar vazio.";
    // Two fields are empty and only the bank is reported, because the check stops at the first one
    // missing and the bank comes before the account.
    QTest::newRow("banco") << QStringList{"banco=", "conta="} << "TxtBanco"
                           << "ATENÇÃO!!! O campo referente ao banco não deve ficar vazio.";
    QTest::newRow("agencia") << QStringList{"agencia="} << "TxtAgencia"
                             << "ATENÇÃO!!! O campo referente a agência não deve ficar vazio.";
    QTest::newRow("conta") << QStringList{"conta="} << "TxtConta"
                           << "ATENÇÃO!!! O campo referente a conta não deve ficar vazio.";
    QTest::newRow("cheque") << QStringList{"cheque=", "valor="} << "TxtCheque"
                            << "ATENÇÃO!!! O campo referente ao número do cheque não deve ficar vazio.";
    // An untouched mask is not an empty text, so the blank forms of both the CPF and the CNPJ have
    // to be recognised as nothing typed.
    QTest::newRow("cpf vazio") << QStringList{"cnpj=___.___.___-__"} << "TxtCnpj"
                               << "ATENÇÃO!!! O campo referente ao CGC/CPF não deve ficar vazio.";
    QTest::newRow("cnpj vazio") << QStringList{"cnpj=__.___.___/____-__"} << "TxtCnpj"
                                << "ATENÇÃO!!! O campo referente ao CGC/CPF não deve ficar vazio.";
    // One digit in the mask is enough to pass. This check only asks whether something was typed,
    // not whether the number is complete.
    QTest::newRow("cpf em parte passa") << QStringList{"cnpj=123.___.___-__"} << "" << "";
    QTest::newRow("emitente") << QStringList{"emitente="} << "TxtEmitente"
                              << "ATENÇÃO!!! O campo referente ao emitente não deve ficar vazio.";
    // A single space counts as filled: the issuer's text is not trimmed before the test.
    QTest::newRow("emitente em branco passa") << QStringList{"emitente= "} << "" << "";
    QTest::newRow("valor vazio") << QStringList{"valor="} << "TxtValor"
                                 << "ATENÇÃO!!! O campo referente ao valor não deve ficar vazio.";
    // The amount is judged by its text and not by its value: "0,00" is refused as empty, while "0"
    // and "0,0" in the rows below pass, although all three are zero.
    QTest::newRow("valor zero") << QStringList{"valor=0,00"} << "TxtValor"
                                << "ATENÇÃO!!! O campo referente ao valor não deve ficar vazio.";
    QTest::newRow("valor 0 passa") << QStringList{"valor=0"} << "" << "";
    QTest::newRow("valor 0,0 passa") << QStringList{"valor=0,0"} << "" << "";
    QTest::newRow("vencimento") << QStringList{"vencimento=__/__/____"} << "TxtVencimento"
                                << "ATENÇÃO!!! O campo referente ao vencimento não deve ficar vazio.";
    // As with the CPF, a date typed in part passes here. It is `monta` that fails on a date it
    // cannot convert.
    QTest::newRow("vencimento em parte passa") << QStringList{"vencimento=10/__/____"} << "" << "";
    QTest::newRow("processamento") << QStringList{"processamento=__/__/____"} << "TxtProcessamento"
                                   << "ATENÇÃO!!! O campo referente a data de processamento não deve ficar vazio.";
}

void TstChequeRegras::ordemDasChecagens()
{
    QFETCH(QStringList, vazios);
    QFETCH(QString, caixa);
    QFETCH(QString, mensagem);
    ch::Entrada e = completa();
    // Maps the names used in the data rows to the members of `e` itself, so writing through a
    // pointer changes the entry under test.
    const QHash<QString, QString *> campos = {
        {"cliente", &e.cliente}, {"banco", &e.banco},       {"agencia", &e.agencia},   {"conta", &e.conta},
        {"cheque", &e.cheque},   {"cnpj", &e.cnpj},         {"emitente", &e.emitente}, {"valor", &e.valor},
        {"vencimento", &e.vencimento}, {"processamento", &e.processamento}};
    for (const QString &v : vazios)
        *campos.value(v.section('=', 0, 0)) = v.section('=', 1);
    const auto f = ch::primeiraFalta(e);
    // The result is optional. When nothing is missing, both box and message compare as empty,
    // which is what the passing rows expect.
    QCOMPARE(f ? f->caixa : QString(), caixa);
    QCOMPARE(f ? f->mensagem : QString(), mensagem);
}

void TstChequeRegras::montaLeDatasEValor()
{
    auto c = ch::monta(completa(), {});
    QVERIFY(c.ok());
    QCOMPARE(c->valor, Money::fromCents(15050));
    // Dates are read day first: "10/02/2024" is 10 February. The 10 January of the next check
    // would also be valid the other way round, so the order matters.
    QCOMPARE(c->vencimento, QDate(2024, 2, 10));
    QCOMPARE(c->processamento, QDate(2024, 1, 10));
    QCOMPARE(c->cgccpf, QString("529.982.247-25"));
    ch::Entrada e = completa();
    e.valor = "1.234,50";
    // The dot separates thousands and the comma decimals, so "1.234,50" is 123450 cents.
    QCOMPARE(ch::monta(e, {})->valor, Money::fromCents(123450));
    // A date that does not convert is the failure of setting its field.
    e.vencimento = "10/__/2024";
    c = ch::monta(e, {});
    // The entry is otherwise complete and its amount valid, so the failure can come only from the
    // due date, and its text has to name that field.
    QVERIFY(!c.ok());
    QVERIFY(c.status.text().contains("vencimento"));
}

void TstChequeRegras::testeDoVencimento_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("passa");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("quatro dígitos") << "05/03/2023" << true << "05/03/2023";
    // Two digits followed by unfilled places are completed to a four-digit year, 24 to 2024.
    QTest::newRow("ano de dois dígitos") << "05/03/24__" << true << "05/03/2024";
    // 200 becomes 2020 and not 2000: the first two digits, 20, give the year as if they stood
    // alone.
    QTest::newRow("ano de três dígitos") << "05/03/200_" << true << "05/03/2020";
    QTest::newRow("sem ano") << "05/03/____" << false << "";
    QTest::newRow("31 de fevereiro") << "31/02/2024" << false << "";
    // The counterpart of the refused 31 February: the day is checked against the real calendar,
    // leap years included.
    QTest::newRow("29 de fevereiro bissexto") << "29/02/2024" << true << "29/02/2024";
    QTest::newRow("dia em parte") << "5_/03/2024" << false << "";
    QTest::newRow("mês 13") << "01/13/2024" << false << "";
    // The reference day handed over by the test is in 2026, so this shows that it sets no lower
    // limit for the due date.
    QTest::newRow("antes de hoje passa") << "01/01/1999" << true << "01/01/1999";
}

void TstChequeRegras::testeDoVencimento()
{
    QFETCH(QString, digitado);
    QFETCH(bool, passa);
    QFETCH(QString, resultado);
    QString t = digitado;
    // `t` is both input and output: an accepted date is rewritten with its full year. The text
    // left behind by a refused one is not compared.
    QCOMPARE(ch::testaVencimento(t, QDate(2026, 6, 15)), passa);
    if (passa)
        QCOMPARE(t, resultado);
}

void TstChequeRegras::digitosDoCpfECnpj()
{
    QCOMPARE(ch::digitosCpf("529.982.247-25"), QString("52998224725"));
    // Only the punctuation of the mask is dropped. The blanks stay, so the result always fills the
    // eleven places: three digits and eight underscores.
    QCOMPARE(ch::digitosCpf("123.___.___-__"), QString("123________"));
    QCOMPARE(ch::digitosCnpj("11.222.333/0001-81"), QString("11222333000181"));
    QVERIFY(ch::digitosIguais("11111111111"));
    QVERIFY(ch::digitosIguais("00000000000"));
    QVERIFY(!ch::digitosIguais("11111111112"));
    // Eleven equal characters are not enough, they have to be digits; otherwise an unfilled mask
    // would be taken for a repeated number.
    QVERIFY(!ch::digitosIguais("___________"));
    // Formatting adds the thousands dot and fills up to two decimals: "1234,5" becomes "1.234,50".
    QCOMPARE(ch::formataValor("1234,5"), QString("1.234,50"));
    QCOMPARE(ch::formataValor("-12"), QString("-12,00"));
    QCOMPARE(ch::formataValor("0"), QString("0,00"));
}

void TstChequeRegras::gravaEChaveRepetida()
{
    TestContext t;
    QVERIFY(ch::grava(t.ctx, cheque("10")).feito());
    auto g = guardado(t, "10");
    QVERIFY(g);
    // A new cheque is stored as open, with no payment date, and that is the state the alteration
    // and the deletion ask for.
    QCOMPARE(g->text("baixado"), QString("N"));
    QCOMPARE(g->money("valor"), Money::fromCents(15050));
    QVERIFY(g->yes("cpf"));
    QVERIFY(!g->yes("cgc"));
    QVERIFY(g->value("Pagamento").isNullOrEmpty());
    // The same key again: refused with the duplicate-key number, nothing more stored.
    const Resultado r = ch::grava(t.ctx, cheque("10", "Outro"));
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), DbCode::DuplicateKey);
    // Still one row, and the check after it shows the first issuer's name: the refused cheque
    // neither joined nor replaced the stored one.
    QCOMPARE(t.db().table("ChequeC").count().value, 1);
    QCOMPARE(guardado(t, "10")->text("correntista"), QString("Maria Souza"));
}

void TstChequeRegras::gravaQueFalhaNaoGrava()
{
    TestContext t;
    falhaAo(t, "ChequeC", "INSERT");
    const Resultado r = ch::grava(t.ctx, cheque("10"));
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    // The text of the failure planted above has to reach the caller through the status, not be
    // swapped for a general message.
    QVERIFY(r.status.text().contains("disco cheio"));
    // A depth of 0 shows that the failed write closed its transaction. One left open would take in
    // whatever is written next.
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(t.db().table("ChequeC").count().value, 0);
}

void TstChequeRegras::alteraReconfere_data()
{
    QTest::addColumn<QString>("antes"); // what happens between the lookup and the alteration
    QTest::addColumn<QString>("numeroNovo");
    QTest::addColumn<int>("desfecho");
    QTest::addColumn<int>("codigo");
    // The number stays the same, so the new key equals the cheque's own. That must not count as a
    // key held by another.
    QTest::newRow("aberto") << "" << "10" << int(Desfecho::Feito) << 0;
    QTest::newRow("para número livre") << "" << "99" << int(Desfecho::Feito) << 0;
    // Refusal and absence are outcomes of the rule and carry code 0. Only the taken key in the
    // last row is an error of the database, with its own code.
    QTest::newRow("baixado no meio tempo") << "baixa" << "10" << int(Desfecho::Recusado) << 0;
    QTest::newRow("excluído no meio tempo") << "exclui" << "10" << int(Desfecho::NaoEncontrado) << 0;
    QTest::newRow("para a chave de outro") << "" << "11" << int(Desfecho::Falhou) << DbCode::DuplicateKey;
}

void TstChequeRegras::alteraReconfere()
{
    QFETCH(QString, antes);
    QFETCH(QString, numeroNovo);
    QFETCH(int, desfecho);
    QFETCH(int, codigo);
    TestContext t;
    // The id stands for the cheque found by the lookup. What `antes` does next happens behind its
    // back, and `altera` has to notice it.
    const qint64 id = poeCheque(t, cheque("10"));
    poeCheque(t, cheque("11", "Outro Emitente"));
    if (antes == "baixa")
        poeBaixado(t, id);
    else if (antes == "exclui")
        QVERIFY(t.db().table("ChequeC").remove(id).ok());
    ch::Cheque novo = cheque(numeroNovo, "Maria Alterada");
    novo.valor = Money::fromUnits(99);
    const Resultado r = ch::altera(t.ctx, id, novo);
    QCOMPARE(int(r.desfecho), desfecho);
    QCOMPARE(r.status.code(), codigo);
    QCOMPARE(t.db().transactionDepth(), 0);
    // The other cheque is never touched.
    QCOMPARE(guardado(t, "11")->text("correntista"), QString("Outro Emitente"));
    // Read again by id and not by number, because in one of the rows the alteration moves the
    // cheque from 10 to 99.
    auto depois = t.db().table("ChequeC").reload(id).value;
    if (r.feito()) {
        QCOMPARE(depois->text("cheque"), numeroNovo);
        QCOMPARE(depois->text("correntista"), QString("Maria Alterada"));
        QCOMPARE(depois->money("valor"), Money::fromUnits(99));
        // An alteration writes the cheque's data but leaves it open.
        QCOMPARE(depois->text("baixado"), QString("N"));
    } else if (depois) {
        // In every case but a success the row has to keep its old number and issuer. The row
        // deleted beforehand has nothing to compare, hence the test on `depois`.
        QCOMPARE(depois->text("cheque"), QString("10"));
        QCOMPARE(depois->text("correntista"), QString("Maria Souza"));
    }
}

void TstChequeRegras::alteraTudoOuNada()
{
    TestContext t;
    const qint64 id = poeCheque(t, cheque("10"));
    // The cheque is open and its key is free, so the re-check passes and the write itself is what
    // fails.
    falhaAo(t, "ChequeC", "UPDATE");
    ch::Cheque novo = cheque("10", "Maria Alterada");
    novo.valor = Money::fromUnits(99);
    const Resultado r = ch::altera(t.ctx, id, novo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(t.db().transactionDepth(), 0);
    auto g = guardado(t, "10");
    QCOMPARE(g->text("correntista"), QString("Maria Souza"));
    // The amount is back at 150,50 and not at the new 99,00, so no part of the alteration stayed.
    QCOMPARE(g->money("valor"), Money::fromCents(15050));
}

void TstChequeRegras::excluiReconfere_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("desfecho");
    QTest::newRow("aberto") << "" << int(Desfecho::Feito);
    // A settled cheque may not be deleted: the rule reads its state again at the moment of
    // deletion.
    QTest::newRow("baixado no meio tempo") << "baixa" << int(Desfecho::Recusado);
    QTest::newRow("excluído no meio tempo") << "exclui" << int(Desfecho::NaoEncontrado);
}

void TstChequeRegras::excluiReconfere()
{
    QFETCH(QString, antes);
    QFETCH(int, desfecho);
    TestContext t;
    const qint64 id = poeCheque(t, cheque("10"));
    poeCheque(t, cheque("11"));
    if (antes == "baixa")
        poeBaixado(t, id);
    else if (antes == "exclui")
        QVERIFY(t.db().table("ChequeC").remove(id).ok());
    QCOMPARE(int(ch::exclui(t.ctx, id).desfecho), desfecho);
    // Cheque 10 survives only when it was settled in the meantime. In the other two rows it is
    // gone, deleted either by `exclui` or before it was called.
    QCOMPARE(bool(guardado(t, "10")), antes == "baixa");
    QVERIFY(guardado(t, "11"));
}

void TstChequeRegras::emitenteDoPrimeiroChequeDaConta()
{
    TestContext t;
    // An account without cheques gives no value, so there is no issuer to offer.
    QVERIFY(!ch::primeiroDaConta(t.ctx, "001", "1234", "5678-9").value);
    // Registered in this order; the first registered is the first of the account,
    // whatever the numbers.
    poeCheque(t, cheque("90", "Primeiro Emitente"));
    // Has a lower number than the first one but was registered later, so an order by number would
    // pick the wrong issuer.
    poeCheque(t, cheque("10", "Segundo Emitente"));
    ch::Cheque outra = cheque("5", "De Outra Conta");
    outra.conta = "1111-1";
    poeCheque(t, outra);
    auto p = ch::primeiroDaConta(t.ctx, "001", "1234", "5678-9");
    // The two conditions are separate: the read succeeded, and it found a cheque.
    QVERIFY(p.ok() && p.value);
    QCOMPARE(p.value->text("correntista"), QString("Primeiro Emitente"));
}

void TstChequeRegras::linhasDaPesquisa()
{
    TestContext t;
    poeCheque(t, cheque("20"));
    ch::Cheque c = cheque("3");
    // 123456789 cents print as 1.234.567,89, which takes twelve of the fifteen places of the
    // amount's column and tries both thousands dots.
    c.valor = Money::fromCents(123456789);
    poeCheque(t, c, "S", QDate(2024, 3, 1));
    ch::Cheque outra = cheque("7");
    outra.conta = "1111-1";
    poeCheque(t, outra);
    auto r = ch::chequesDaConta(t.ctx, "001", "1234", "5678-9");
    QVERIFY(r.ok());
    // Two of the three: the settled cheque 3 is listed along with the open one, while cheque 7
    // belongs to another account.
    QCOMPARE(r.value.size(), 2);
    QStringList linhas;
    for (const Row &row : r.value)
        linhas << ch::linhaCheque(row);
    // By number as text: "20" before "3".
    QCOMPARE(linhas, QStringList({"20        10/02/2024         150,50  N",
                                  "3         10/02/2024   1.234.567,89  S"}));
    // The number is read back from its ten-character column at the start of the line, without the
    // padding.
    QCOMPARE(ch::chequeDaLinha(linhas[1]), QString("3"));
}

void TstChequeRegras::completaCliente_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("nome");
    QTest::newRow("início") << "jo" << "JOÃO DA SILVA";
    QTest::newRow("sem acento") << "joao" << "JOÃO DA SILVA";
    QTest::newRow("com acento") << "JOÃO D" << "JOÃO DA SILVA";
    QTest::newRow("nenhum") << "xyz" << "";
    // The name "100 PESSOAS" is stored as well, and would also match if the percent sign stood for
    // any text.
    QTest::newRow("por cento é letra") << "10%" << "10% DESCONTO";
    // As a pattern this would match both names that begin with 10; as plain text no name begins
    // with it.
    QTest::newRow("por cento não é curinga") << "1%" << "";
    QTest::newRow("sublinhado não é curinga") << "MA_" << "";
    // With the underscore as a wildcard the name stored just before the percent one would match
    // too; only the name with a real underscore is expected.
    QTest::newRow("sublinhado é letra") << "M_" << "M_RIA";
    // The exclamation mark is typed and matched as an ordinary letter, and has to be found in the
    // name unchanged.
    QTest::newRow("escape é letra") << "A!" << "A!B";
    QTest::newRow("aspas") << "D'A" << "D'AVILA";
    QTest::newRow("asterisco") << "*" << "";
    QTest::newRow("Å sem acento") << "asa" << "ÅSA FITNESS";
    // The ring is typed as a separate combining character after the A, while the stored name has
    // the single letter Å.
    QTest::newRow("Å decomposto") << "A\u030ASA F" << "ÅSA FITNESS";
    // Ø does not decompose in Unicode into an o and a mark, so it needs a rule of its own besides
    // the removal of accents.
    QTest::newRow("Ø como o") << "oste" << "ØSTER ACADEMIA";
    QTest::newRow("Ñ decomposto") << "N\u0303an" << "ÑANDU";
}

void TstChequeRegras::completaCliente()
{
    QFETCH(QString, digitado);
    QFETCH(QString, nome);
    TestContext t;
    for (const char *n : {"JOÃO DA SILVA", "MARIA", "10% DESCONTO", "M_RIA", "A!B", "D'AVILA", "100 PESSOAS",
                          "ÅSA FITNESS", "ØSTER ACADEMIA", "ÑANDU"})
        poe(t, "Clientes", Row{{"Codigo", "000001"}, {"Nome", QString::fromUtf8(n)}});
    // No match gives no value, which is compared here as an empty name. All the rows share one
    // code, so only the name can decide which is found.
    QCOMPARE(ch::completaCliente(t.ctx, digitado).value_or(QString()), nome);
}

QTEST_MAIN(TstChequeRegras)
#include "tst_chequeregras.moc"
