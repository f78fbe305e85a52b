/*
 * Checks the receipt rules against a real database: how numbers are proposed and stored, changed
 * and deleted receipts, search lines, name completion, and filling in the payer and receiver.
 * Tests that need stored data build their own TestContext, put receipts in through guarda and
 * members or suppliers straight into their tables, then call the rule and read the result back.
 * Numbering expects an empty receipt table at the start, so state must not carry over from one
 * test to the next. Dates, amounts, documents and option flags are checked from tables of rows
 * without any database.
 */
#include "support/TestContext.h"
#include "core/Extenso.h"
#include "finance/recibos/ReciboRegras.h"
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::recibos;
using namespace kelmo::test;

namespace {

// QVERIFY2 returns only from the function it stands in. A failed insert marks the test as failed
// and leaves this helper, but the calling test goes on with the row absent, so the first failure
// reported is the one to read.
void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

// Sets neither optcpf nor optcnpj, so a receipt made here keeps the struct's own defaults;
// reciboDePagamento reads them back as CPF on and CNPJ off. The document is the blank CPF mask,
// which counts as not filled in. Several tests compare against the addresses "Rua A, 1" and "Av.
// B, 2", so changing them here breaks those expectations.
Recibo recibo(const QString &codigo, const QString &nome = "Maria Souza", const QString &nome2 = "Academia Kelmo")
{
    Recibo r;
    r.codigo = codigo;
    r.nome = nome;
    r.endereco = "Rua A, 1";
    r.valor = Money::fromCents(12345);
    r.extenso = "CENTO E VINTE E TRÊS REAIS E QUARENTA E CINCO CENTAVOS";
    r.proveniente = "Mensalidade";
    r.data = QDate(2024, 3, 5);
    r.nome2 = nome2;
    r.endereco2 = "Av. B, 2";
    r.cpfcnpj = "___.___.___-__";
    return r;
}

// Stores through gravaRecibo, the same call the tests examine, so the number has to be five digits
// and still free. Other refusals or database errors show up here as a test failure with the status
// text.
void guarda(TestContext &t, const QString &codigo, const QString &nome = "Maria Souza",
            const QString &nome2 = "Academia Kelmo")
{
    const Resultado r = gravaRecibo(t.db(), recibo(codigo, nome, nome2));
    QVERIFY2(r.feito(), qPrintable(r.status.text()));
}

// Rows come in the order of the index recibo1, which is by number and not by insertion: storing
// 99999 and then 00005 gives 00005, 99999.
QStringList numeros(TestContext &t)
{
    QStringList out;
    for (const Row &r : t.db().table("Recibo").rows("recibo1").value)
        out << r.text("codigo");
    return out;
}

// Turns a failed lookup into -1, which no expected number equals, so the comparison in the caller
// fails while the warning keeps the database's own message.
qint64 proximo(TestContext &t)
{
    auto p = proximoRecibo(t.db());
    if (!p.ok())
        qWarning("%s", qPrintable(p.status.text()));
    return p.ok() ? p.value : -1;
}

// Makes later inserts into the receipt table fail until the test's database goes away; reads,
// updates and deletes still work. SQLite can raise the error inside the trigger body, while
// PostgreSQL needs a separate trigger function, created first. Both carry the text "falha
// injetada", which falhaNaGravacao looks for in the status.
void falhaAoInserir(TestContext &t)
{
    QSqlQuery q(t.db().handle());
    if (!onPostgres()) {
        QVERIFY(q.exec("CREATE TRIGGER falha BEFORE INSERT ON Recibo BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
        return;
    }
    QVERIFY(q.exec("CREATE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$"));
    QVERIFY(q.exec("CREATE TRIGGER falha BEFORE INSERT ON recibo FOR EACH ROW EXECUTE FUNCTION falha_injetada()"));
}

// The default CPF is punctuated and the default CNPJ is bare digits. The receiver test expects the
// CNPJ back exactly as stored, so filling in from a member does not reformat it.
void membro(TestContext &t, const char *codigo, const QString &nome, const QString &endereco, bool fisica,
            bool juridica, const QString &cpf = "123.456.789-09", const QString &cnpj = "11222333000181")
{
    insere(t, "Aluno", Row{{"Codigo", codigo}, {"Nome", nome}, {"Endereco", endereco}, {"Fisica", fisica},
                           {"Juridica", juridica}, {"Cpf", cpf}, {"Cnpj", cnpj}});
}

// Has a single flag: cnpj true means the supplier uses the CNPJ, false means the CPF. Both
// documents are stored either way, with the CNPJ in the column cgc, so a test can see that both
// are returned whatever the flag says.
void fornecedor(TestContext &t, const char *codigo, const QString &razao, const QString &fantasia,
                const QString &endereco, bool cnpj)
{
    insere(t, "Fornecedores", Row{{"codigo", codigo}, {"fornecedor", razao}, {"fantasia", fantasia},
                                  {"endereco", endereco}, {"optcnpj", cnpj}, {"cgc", "11.222.333/0001-81"},
                                  {"cpf", "529.982.247-25"}});
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the rows for the slot of the same name without the suffix, which then runs once per row;
// renaming just one of a pair leaves QFETCH without its columns.
class TstReciboRegras : public QObject {
    Q_OBJECT
private slots:
    void numeracao();
    void numeroTomadoNoMeioTempo();
    void numerosEsgotadosSoParaNovos();
    void reciboDePagamento();
    void falhaNaGravacao();
    void alteraEExclui();
    void linhasDaPesquisa();
    void data_data();
    void data();
    void valorEExtenso_data();
    void valorEExtenso();
    void documento_data();
    void documento();
    void completa_data();
    void completa();
    void completaOrdemEntreFontes();
    void nomesDaVisao();
    void preenchimentoPagador();
    void preenchimentoRecebedor();
    void opcoes_data();
    void opcoes();
};

// The next number is the highest stored plus one, and gaps lower down are ignored. Numbers may be
// given without leading zeros when deleting: "41" removes 00041.
void TstReciboRegras::numeracao()
{
    TestContext t;
    QCOMPARE(proximo(t), qint64(1));
    for (int i = 1; i <= 41; ++i)
        guarda(t, formataNumero(i));
    QCOMPARE(proximo(t), qint64(42));
    // The highest deleted: its number is the next one again.
    QVERIFY(excluiRecibo(t.db(), "41").feito());
    QCOMPARE(proximo(t), qint64(41));
    // One below the highest deleted: the rule goes on from the highest.
    QVERIFY(excluiRecibo(t.db(), "00020").feito());
    // With 00041 and 00020 gone the highest is 00040, so the proposal stays 41 and does not fall
    // back to the gap at 20.
    QCOMPARE(proximo(t), qint64(41));
    QCOMPARE(excluiRecibo(t.db(), "00020").desfecho, Desfecho::NaoEncontrado);
    // The freed number may be typed and used.
    guarda(t, "00020");
    // 41 stored, two deleted and 00020 stored again leaves 40.
    QCOMPARE(numeros(t).size(), 40);
    QCOMPARE(proximo(t), qint64(41));
    QCOMPARE(formataNumero(7), QString("00007"));
}

// Proposing a number reserves nothing, so two stations can be offered the same one. The unique key
// settles it: the second write fails with DuplicateKey and must not overwrite the first receipt.
void TstReciboRegras::numeroTomadoNoMeioTempo()
{
    TestContext t;
    guarda(t, "00001");
    // Another workstation stored 00002 after this one proposed it.
    const qint64 n = proximo(t);
    guarda(t, formataNumero(n));
    const Resultado r = gravaRecibo(t.db(), recibo(formataNumero(n), "Outro Nome"));
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), DbCode::DuplicateKey);
    QCOMPARE(numeros(t), (QStringList{"00001", "00002"}));
    // "2" finds 00002, as the lookup pads the number. The name is still the first writer's, which
    // shows the refused write changed nothing.
    auto guardado = buscaRecibo(t.db(), "2");
    QVERIFY(guardado.ok() && guardado.value);
    QCOMPARE(guardado.value->text("nome"), QString("Maria Souza"));
    // A failed write has to close its own transaction; a depth above zero would leave the next
    // operation nested in it.
    QCOMPARE(t.db().transactionDepth(), 0);
}

// Once 99999 is taken, new receipts can't be numbered automatically, though free lower numbers can
// still be stored by hand.
void TstReciboRegras::numerosEsgotadosSoParaNovos()
{
    TestContext t;
    guarda(t, "99999");
    // proximoRecibo reports 100000 without an error; it is cabe that tells the caller the number
    // no longer fits in five digits.
    QCOMPARE(proximo(t), qint64(100000));
    QVERIFY(!cabe(proximo(t)));
    Recibo r = recibo(QString());
    const Resultado novo = gravaNovoRecibo(t.db(), r);
    QVERIFY(!novo.feito());
    QCOMPARE(novo.status.text(), QString("Todos os códigos de 00001 a 99999 já foram usados."));
    // A number freed below the highest can still be used.
    guarda(t, "00005");
    QCOMPARE(numeros(t), (QStringList{"00005", "99999"}));
    // A number that is no receipt number is refused.
    QCOMPARE(gravaRecibo(t.db(), recibo("123456")).desfecho, Desfecho::Recusado);
    // gravaRecibo wants exactly the stored form. "12" is refused and not padded to 00012, unlike
    // the lookup and the deletion, which accept short numbers.
    QCOMPARE(gravaRecibo(t.db(), recibo("12")).desfecho, Desfecho::Recusado);
}

// gravaNovoRecibo picks the number itself and writes it back into the receipt passed in, so the
// caller learns it from codigo.
void TstReciboRegras::reciboDePagamento()
{
    TestContext t;
    Recibo r = recibo(QString());
    QVERIFY(gravaNovoRecibo(t.db(), r).feito());
    QCOMPARE(r.codigo, QString("00001"));
    // Storing 00007 by hand leaves a gap from 2 to 6; the next automatic number is 8, following
    // the highest.
    guarda(t, "00007");
    Recibo s = recibo(QString());
    QVERIFY(gravaNovoRecibo(t.db(), s).feito());
    QCOMPARE(s.codigo, QString("00008"));
    auto lido = buscaRecibo(t.db(), "8");
    QVERIFY(lido.ok() && lido.value);
    const Recibo de = reciboDe(*lido.value);
    QCOMPARE(de.nome, r.nome);
    QCOMPARE(de.valor, r.valor);
    QCOMPARE(de.data, r.data);
    QCOMPARE(de.cpfcnpj, r.cpfcnpj);
    // The choice of document survives the trip through the database; neither flag was set by the
    // test, so these are the defaults.
    QVERIFY(de.optcpf && !de.optcnpj);
}

// Checks that a failed insert is undone both when the write stands alone and when it runs inside a
// transaction the caller opened.
void TstReciboRegras::falhaNaGravacao()
{
    TestContext t;
    guarda(t, "00001");
    falhaAoInserir(t);
    const Resultado r = gravaRecibo(t.db(), recibo("00002"));
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QVERIFY(r.status.text().contains("falha injetada"));
    QCOMPARE(numeros(t), QStringList{"00001"});
    QCOMPARE(t.db().transactionDepth(), 0);
    // Inside a caller's transaction the receipt's write is a savepoint: the
    // caller's own writes stay.
    Transaction tx(t.db());
    // Deletes the only receipt as the caller's own write. If the later failure rolled back the
    // whole transaction, 00001 would come back and the final empty list would not match.
    QVERIFY(t.db().table("Recibo").remove(t.db().table("Recibo").first("recibo1").value->regId()).ok());
    // On PostgreSQL an error blocks every further statement in the transaction until a rollback to
    // a savepoint, so the commit below works only because the failed write undid its own part.
    QCOMPARE(gravaRecibo(t.db(), recibo("00003")).desfecho, Desfecho::Falhou);
    // The caller's transaction is still open at depth 1; the failed write closed its own level and
    // no more.
    QCOMPARE(t.db().transactionDepth(), 1);
    QVERIFY(tx.commit().ok());
    QCOMPARE(numeros(t), QStringList());
}

// Changing a receipt addresses it by record id, not by number. The id read at the start is used
// again after the deletion, where it must give RecordDeleted instead of silently changing nothing.
void TstReciboRegras::alteraEExclui()
{
    TestContext t;
    guarda(t, "00001");
    auto r = buscaRecibo(t.db(), "1");
    QVERIFY(r.ok() && r.value);
    // Carries another number on purpose, to show that alteraRecibo leaves the stored 00001 alone
    // while the other fields change.
    Recibo novo = recibo("99999", "João Lima", "Outra Academia");
    novo.optcpf = false;
    novo.optcnpj = true;
    novo.cpfcnpj = "11.222.333/0001-81";
    QVERIFY(alteraRecibo(t.ctx, r.value->regId(), novo).ok());
    const Recibo lido = reciboDe(*buscaRecibo(t.db(), "00001").value);
    QCOMPARE(lido.codigo, QString("00001")); // the number is not rewritten
    QCOMPARE(lido.nome, QString("João Lima"));
    QCOMPARE(lido.nome2, QString("Outra Academia"));
    QVERIFY(lido.optcnpj && !lido.optcpf);
    QCOMPARE(lido.cpfcnpj, QString("11.222.333/0001-81"));
    QVERIFY(excluiRecibo(t.db(), "00001").feito());
    QCOMPARE(alteraRecibo(t.ctx, r.value->regId(), novo).code(), DbCode::RecordDeleted);
}

// Each receipt takes five lines: number with value and date, payer, receiver, origin, and a rule
// of dashes. Three receipts give 15 lines, so the second occupies indexes 5 to 9 and the third 10
// to 14.
void TstReciboRegras::linhasDaPesquisa()
{
    TestContext t;
    Recibo a = recibo("00002");
    a.valor = Money::parse("1234,5");
    guarda(t, "00001");
    QVERIFY(gravaRecibo(t.db(), a).feito());
    // Only the number is set, so this receipt shows what the lines look like with the other fields
    // empty.
    Recibo vazio;
    vazio.codigo = "00003";
    QVERIFY(gravaRecibo(t.db(), vazio).feito());
    auto l = linhasPesquisaRecibo(t.db());
    QVERIFY(l.ok());
    QCOMPARE(l.value.size(), 15);
    const QString quinze(15, u' ');
    QCOMPARE(l.value[5], "00002" + quinze + "Valor..: 1.234,50" + quinze + "05/03/2024");
    QCOMPARE(l.value[6], QString("Pagou...: Maria Souza"));
    QCOMPARE(l.value[7], QString("Recebeu.: Academia Kelmo"));
    QCOMPARE(l.value[8], QString("Proveniente.: Mensalidade"));
    QCOMPARE(l.value[9], QString(101, u'-'));
    // Empty fields leave their captions alone.
    QCOMPARE(l.value[11], QString("Pagou...: "));
    QCOMPARE(l.value[12], QString("Recebeu.: "));
    QCOMPARE(l.value[13], QString("Proveniente.: "));
    // The key is the first five characters: a number only on a receipt's first line.
    QCOMPARE(codigoDaLinha(l.value[5]), QString("00002"));
    // Lines other than a receipt's first also yield five characters, here "Pagou". The caller
    // can't take the result for a number without checking it.
    QCOMPARE(codigoDaLinha(l.value[6]), QString("Pagou"));
    QCOMPARE(codigoDaLinha(l.value[9]), QString("-----"));
    // Read for the lookup a few lines at a time: whole receipts, the same lines.
    for (int n : {1, 3, 5, 7}) {
        auto fonte = fontePesquisaRecibo(t.db());
        QStringList lidas;
        // The limit of 20 keeps a source that never reports its end from hanging the test; three
        // receipts need far fewer calls.
        for (int i = 0; i < 20 && !fonte->acabou(); ++i) {
            auto m = fonte->mais(n);
            QVERIFY(m.ok());
            QCOMPARE(m.value.size() % 5, 0);
            // The requested count is a minimum, rounded up to whole receipts: asking for 7 gives
            // at least 10 lines, asking for 1 gives at least 5. Fewer are allowed only when the
            // source has ended.
            QVERIFY(m.value.size() >= n || fonte->acabou());
            lidas << m.value;
        }
        // Joining the portions must give the full list, so no receipt is skipped or repeated where
        // one portion ends and the next begins.
        QCOMPARE(lidas, l.value);
    }
    TestContext vazia;
    auto nada = linhasPesquisaRecibo(vazia.db());
    QVERIFY(nada.ok() && nada.value.isEmpty());
    auto fonteVazia = fontePesquisaRecibo(vazia.db());
    // With no receipts the first read succeeds with no lines and marks the source as ended; an
    // empty answer is not an error.
    auto m = fonteVazia->mais(100);
    QVERIFY(m.ok() && m.value.isEmpty() && fonteVazia->acabou());
}

// Underscores are the places of the input mask left blank. A blank date becomes today's, two year
// digits are completed to 20xx, and one digit or none is refused. In refused rows the last column
// is just a filler, as the test compares the text only for accepted dates.
void TstReciboRegras::data_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QString>("fica");
    QTest::newRow("vazia: hoje") << "__/__/____" << true << "05/03/2024";
    QTest::newRow("completa") << "15/03/2023" << true << "15/03/2023";
    QTest::newRow("ano de dois digitos") << "01/02/05__" << true << "01/02/2005";
    // Three year digits are accepted, and "201" becomes 2020, so the result is not simply the
    // typed digits with a zero added.
    QTest::newRow("ano de tres digitos") << "01/02/201_" << true << "01/02/2020";
    QTest::newRow("ano de um digito") << "01/02/2___" << false << "";
    QTest::newRow("sem ano") << "01/02/____" << false << "";
    QTest::newRow("31 de fevereiro") << "31/02/2024" << false << "";
    QTest::newRow("dia incompleto") << "1_/02/2024" << false << "";
}

void TstReciboRegras::data()
{
    QFETCH(QString, digitado);
    QFETCH(bool, aceita);
    QFETCH(QString, fica);
    // Today is passed in as 5 March 2024, so the row for the blank date does not depend on the day
    // the test runs.
    const ChecagemData c = checaData(digitado, QDate(2024, 3, 5));
    QCOMPARE(c.aceita, aceita);
    if (aceita)
        QCOMPARE(c.texto, fica);
}

// The last column says whether the amount can be written in words. Zero and anything above
// 9.999.999,99 are still formatted but get no words; text that is no number formats as empty.
void TstReciboRegras::valorEExtenso_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("comPalavras");
    QTest::newRow("decimal") << "1234,5" << "1.234,50" << true;
    QTest::newRow("inteiro") << "12" << "12,00" << true;
    QTest::newRow("zero") << "0" << "0,00" << false;
    QTest::newRow("maximo") << "9999999,99" << "9.999.999,99" << true;
    QTest::newRow("acima do maximo") << "10000000" << "10.000.000,00" << false;
    QTest::newRow("nao e numero") << "abc" << "" << false;
}

void TstReciboRegras::valorEExtenso()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    QFETCH(bool, comPalavras);
    QCOMPARE(formataValor(digitado), mostrado);
    // The words are made from the formatted text, not from what was typed, so "1234,5" reaches
    // extensoDoValor as "1.234,50".
    const QString palavras = extensoDoValor(mostrado);
    QCOMPARE(!palavras.isEmpty(), comPalavras);
    // Holds for every row, including those with empty words: the rule must agree with
    // EscreveExtenso in upper case. As that compares two computed texts, the decimal row below
    // also pins the literal wording.
    QCOMPARE(palavras, EscreveExtenso(Value(mostrado), true).toUpper());
    if (QByteArray(QTest::currentDataTag()) == "decimal")
        QCOMPARE(palavras, QString("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA CENTAVOS"));
}

// A blank mask of either kind is accepted, since the document is optional; a half-filled one is
// not. The wrong numbers differ from the correct ones only in the last check digit.
void TstReciboRegras::documento_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("cpf vazio") << "___.___.___-__" << false << true;
    QTest::newRow("cnpj vazio") << "__.___.___/____-__" << true << true;
    QTest::newRow("cpf correto") << "529.982.247-25" << false << true;
    // Eleven equal digits satisfy the check-digit arithmetic: for 111.111.111-11 the weighted sums
    // are 54 and 65, and 540 and 650 both leave 1 when divided by 11. They therefore need a rule
    // of their own to be refused.
    QTest::newRow("cpf digitos iguais") << "111.111.111-11" << false << false;
    QTest::newRow("cpf pela metade") << "529.982.2__-__" << false << false;
    QTest::newRow("cpf errado") << "529.982.247-26" << false << false;
    QTest::newRow("cnpj correto") << "11.222.333/0001-81" << true << true;
    QTest::newRow("cnpj errado") << "11.222.333/0001-82" << true << false;
}

void TstReciboRegras::documento()
{
    QFETCH(QString, texto);
    QFETCH(bool, cnpj);
    QFETCH(bool, aceito);
    QCOMPARE(documentoAceito(texto, cnpj), aceito);
    QCOMPARE(perguntaDocumento(false),
             QString("Atenção!!! Este número de CPF não está correto. Você deseja passar mesmo assim?"));
    QCOMPARE(perguntaDocumento(true),
             QString("Atenção!!! Este número de CNPJ não está correto. Você deseja passar mesmo assim?"));
}

// An empty second column means no completion. Letter case and accents in the typed text don't
// matter, and the answer has the spelling stored in the database.
void TstReciboRegras::completa_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("completado");
    QTest::newRow("minusculas") << "jo" << "JOSÉ DA SILVA";
    QTest::newRow("sem acento") << "jose" << "JOSÉ DA SILVA";
    QTest::newRow("com acento") << "JOSÉ D" << "JOSÉ DA SILVA";
    QTest::newRow("nome inteiro") << "josé da silva" << "JOSÉ DA SILVA";
    QTest::newRow("apostrofo") << "d'á" << "D'Ávila Materiais";
    // The percent sign must count as itself: as a wildcard, "50%" would also match "500 Gramas".
    QTest::newRow("percentual literal") << "50%" << "50% Desconto Ltda";
    // No stored name starts with the two characters "5%". Read as a pattern it would match both
    // "500 Gramas" and "50% Desconto Ltda".
    QTest::newRow("percentual nao e curinga") << "5%" << "";
    QTest::newRow("sublinhado literal") << "a_b" << "";
    // As a wildcard this would find "Ana Beatriz"; taken literally, it finds nothing.
    QTest::newRow("asterisco literal") << "ana*" << "";
    QTest::newRow("colchete") << "[" << "";
    QTest::newRow("interrogacao") << "?" << "";
    QTest::newRow("nada comeca assim") << "xyz" << "";
    // An empty field must stay empty instead of being completed with the first name of the list.
    QTest::newRow("vazio") << "" << "";
}

// Spreads the names over payers, receivers, members and suppliers, so the rows draw on more than
// one source. value_or turns "no match" into an empty string, to fit the empty cells of the table.
void TstReciboRegras::completa()
{
    QFETCH(QString, digitado);
    QFETCH(QString, completado);
    TestContext t;
    guarda(t, "00001", "JOSÉ DA SILVA", "Academia Kelmo");
    guarda(t, "00002", "500 Gramas", "50% Desconto Ltda");
    membro(t, "000001", "Ana Beatriz", "Rua C", true, false);
    membro(t, "000002", "Anabela", "Rua D", true, false);
    fornecedor(t, "00001", "Materiais Davila Ltda", "D'Ávila Materiais", "Rua E", true);
    const auto r = completaNome(t.db(), digitado);
    QCOMPARE(r.value_or(QString()), completado);
}

// The first name in name order among the four sources, whatever source holds it.
void TstReciboRegras::completaOrdemEntreFontes()
{
    TestContext t;
    guarda(t, "00001", "Mariana Souza", "Marcos Receptor");
    membro(t, "000001", "Maria Clara", "Rua A", true, false);
    fornecedor(t, "00001", "Abc Comercio Ltda", "Marco Polo Suplementos", "Rua F", true);
    // All four names start with "mar", one in each source. "Marco Polo" comes before "Marcos"
    // because the space sorts ahead of the s; each longer prefix below then leaves a different
    // source to win.
    QCOMPARE(completaNome(t.db(), "mar").value_or(QString()), QString("Marco Polo Suplementos"));
    QCOMPARE(completaNome(t.db(), "mari").value_or(QString()), QString("Maria Clara"));
    QCOMPARE(completaNome(t.db(), "marcos").value_or(QString()), QString("Marcos Receptor"));
    QCOMPARE(completaNome(t.db(), "marian").value_or(QString()), QString("Mariana Souza"));
    // The supplier's corporate name is not offered.
    QVERIFY(!completaNome(t.db(), "abc"));
    // Accented names sort as the language sorts them: Álvaro before Alves, before Amélia.
    membro(t, "000002", "Alves Pinto", "Rua G", true, false);
    guarda(t, "00002", "Amélia Dias", "Álvaro Reis");
    // Sorting by raw character codes would put Á after every plain A and give "Alves Pinto" here.
    QCOMPARE(completaNome(t.db(), "a").value_or(QString()), QString("Álvaro Reis"));
    QCOMPARE(completaNome(t.db(), "alv").value_or(QString()), QString("Álvaro Reis"));
    QCOMPARE(completaNome(t.db(), "alve").value_or(QString()), QString("Alves Pinto"));
    // The answer is the view's first row in name order.
    const QStringList nomes = nomesRecibo(t.db()).value;
    // Works out the expected name separately, by walking the ordered list and taking the first
    // whose folded form starts with the folded prefix. Completion and the name list must thus
    // agree on both order and folding.
    for (const char *d : {"a", "al", "m", "ma", "mar", "marc"}) {
        QString esperado;
        for (const QString &n : nomes)
            if (searchKey(KeyKind::Folded, n).startsWith(searchKey(KeyKind::Folded, QString::fromUtf8(d)))) {
                esperado = n;
                break;
            }
        QCOMPARE(completaNome(t.db(), d).value_or(QString()), esperado);
    }
}

// Seven names go in and five come out: "Carla Dias" is payer of two receipts and "Bruno Alves" is
// both receiver and member, and each appears once. The supplier shows up by trade name only, and
// Érico sorts with the letter E.
void TstReciboRegras::nomesDaVisao()
{
    TestContext t;
    guarda(t, "00001", "Carla Dias", "Academia Kelmo");
    guarda(t, "00002", "Carla Dias", "Bruno Alves");
    membro(t, "000001", "Bruno Alves", "Rua A", true, false);
    membro(t, "000002", "Érico Lima", "Rua B", true, false);
    fornecedor(t, "00001", "Razao Social Ltda", "Zeta Limpeza", "Rua C", true);
    auto n = nomesRecibo(t.db());
    QVERIFY2(n.ok(), qPrintable(n.status.text()));
    QCOMPARE(n.value, (QStringList{"Academia Kelmo", "Bruno Alves", "Carla Dias", "Érico Lima", "Zeta Limpeza"}));
}

// The payer's data comes from the first source that knows the name, and fonte tells which. Three
// outcomes must be kept apart: a database error (not ok), an unknown name (ok without a value) and
// a match.
void TstReciboRegras::preenchimentoPagador()
{
    TestContext t;
    // A name that is an earlier payer and a member: the receipt decides.
    guarda(t, "00001", "Paulo Reis", "Academia Kelmo");
    membro(t, "000001", "Paulo Reis", "Rua Do Aluno", true, false);
    auto r = preenchePagador(t.db(), "paulo reis");
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->fonte, Fonte::Pagadores);
    QCOMPARE(r.value->endereco, QString("Rua A, 1"));
    // A match from a receipt brings only the address and leaves the typed name alone; a member
    // match, further down, also supplies the registered spelling.
    QVERIFY(!r.value->nome);
    // An earlier receiver: its receiver's address.
    r = preenchePagador(t.db(), "ACADEMIA KELMO");
    QCOMPARE(r.value->fonte, Fonte::Recebedores);
    QCOMPARE(r.value->endereco, QString("Av. B, 2"));
    // A member typed in other letter case and accents: the name as registered.
    membro(t, "000002", "José Antônio", "Rua Do José", true, false);
    r = preenchePagador(t.db(), "JOSÉ ANTÔNIO");
    QCOMPARE(r.value->fonte, Fonte::Alunos);
    QCOMPARE(r.value->nome.value_or(QString()), QString("José Antônio"));
    QCOMPARE(r.value->endereco, QString("Rua Do José"));
    // Filling in a payer leaves the CPF and CNPJ choice untouched, even though the member record
    // has both.
    QVERIFY(!r.value->opcoes);
    // A supplier by its trade name only.
    fornecedor(t, "00001", "Comercial Lima Ltda", "Lima Suplementos", "Rua Do Fornecedor", true);
    r = preenchePagador(t.db(), "Lima Suplementos");
    QCOMPARE(r.value->fonte, Fonte::Fornecedores);
    QCOMPARE(r.value->endereco, QString("Rua Do Fornecedor"));
    r = preenchePagador(t.db(), "Comercial Lima Ltda");
    QVERIFY(r.ok() && !r.value);
    r = preenchePagador(t.db(), QString());
    QVERIFY(r.ok() && !r.value);
}

// The receiver also gets the document and the CPF or CNPJ choice, and the sources are tried in
// another order. "Paulo Reis" is receiver in 00001 and payer in 00002 with different addresses, so
// the address shows which receipt was used.
void TstReciboRegras::preenchimentoRecebedor()
{
    TestContext t;
    // Earlier receivers come before earlier payers.
    Recibo a = recibo("00001", "Rita Gomes", "Paulo Reis");
    a.endereco = "Endereco Do Pagador";
    a.endereco2 = "Endereco Do Recebedor";
    a.optcpf = false;
    a.optcnpj = true;
    a.cpfcnpj = "11.222.333/0001-81";
    QVERIFY(gravaRecibo(t.db(), a).feito());
    Recibo b = recibo("00002", "Paulo Reis", "Outro");
    b.endereco = "Outro Endereco";
    QVERIFY(gravaRecibo(t.db(), b).feito());
    auto r = preencheRecebedor(t.db(), "Paulo Reis");
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->fonte, Fonte::Recebedores);
    QCOMPARE(r.value->endereco, QString("Endereco Do Recebedor"));
    // The flags come from the stored receipt, where the CNPJ was chosen, and the receipt's one
    // document field is returned as the CNPJ.
    QVERIFY(r.value->opcoes && !r.value->cpf && r.value->cnpj);
    QCOMPARE(r.value->documentoCnpj, QString("11.222.333/0001-81"));
    // Known only as a payer: the address alone.
    r = preencheRecebedor(t.db(), "Rita Gomes");
    QCOMPARE(r.value->fonte, Fonte::Pagadores);
    QCOMPARE(r.value->endereco, QString("Endereco Do Pagador"));
    // A receipt's document belongs to its receiver, so a name known only as payer brings no choice
    // of document with it.
    QVERIFY(!r.value->opcoes);
    // A member: name, address, both flags and both documents.
    membro(t, "000001", "Célia Mota", "Rua Da Célia", false, true, "___.___.___-__", "11222333000181");
    r = preencheRecebedor(t.db(), "CÉLIA MOTA");
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->fonte, Fonte::Alunos);
    QCOMPARE(r.value->nome.value_or(QString()), QString("Célia Mota"));
    // cpfPrimeiro gives the order in which the two flags are to be applied. A member has two
    // independent flags, so the order matters when both are set; see the rows of opcoes.
    QVERIFY(r.value->opcoes && r.value->cpfPrimeiro && !r.value->cpf && r.value->cnpj);
    QCOMPARE(r.value->documentoCnpj, QString("11222333000181"));
    // A supplier: CNPJ first, CPF its opposite.
    fornecedor(t, "00001", "Empresa Ltda", "Loja Boa", "Rua Da Loja", false);
    r = preencheRecebedor(t.db(), "Loja Boa");
    QCOMPARE(r.value->fonte, Fonte::Fornecedores);
    // The supplier was stored with optcnpj false, so CPF is the inverse, true. Both documents come
    // back regardless of the choice.
    QVERIFY(r.value->opcoes && !r.value->cpfPrimeiro && r.value->cpf && !r.value->cnpj);
    QCOMPARE(r.value->documentoCpf, QString("529.982.247-25"));
    QCOMPARE(r.value->documentoCnpj, QString("11.222.333/0001-81"));
    r = preencheRecebedor(t.db(), "Ninguem Conhecido");
    QVERIFY(r.ok() && !r.value);
}

// The flags before and after differ in every row, so an aplicaOpcoes that did nothing would fail
// them all.
void TstReciboRegras::opcoes_data()
{
    QTest::addColumn<bool>("cpfPrimeiro");
    QTest::addColumn<bool>("cpf");
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<bool>("antesCpf");
    QTest::addColumn<bool>("antesCnpj");
    QTest::addColumn<bool>("depoisCpf");
    QTest::addColumn<bool>("depoisCnpj");
    QTest::newRow("cpf") << true << true << false << false << true << true << false;
    QTest::newRow("cnpj") << true << false << true << true << false << false << true;
    // Switching one option on switches the other off, so the last one applied wins: CPF first,
    // then CNPJ, ends with CNPJ alone.
    QTest::newRow("ambos: o segundo fica") << true << true << true << true << false << false << true;
    // Applying two false flags switches off the CPF that was on and puts nothing in its place, so
    // both may end up off.
    QTest::newRow("nenhum: nenhum fica") << true << false << false << true << false << false << false;
    QTest::newRow("fornecedor cnpj") << false << false << true << true << false << false << true;
    QTest::newRow("fornecedor cpf") << false << true << false << false << true << true << false;
}

// aplicaOpcoes changes the two flags through its arguments, so they are copied into a and b and
// the fetched values stay available for the second half.
void TstReciboRegras::opcoes()
{
    QFETCH(bool, cpfPrimeiro);
    QFETCH(bool, cpf);
    QFETCH(bool, cnpj);
    QFETCH(bool, antesCpf);
    QFETCH(bool, antesCnpj);
    QFETCH(bool, depoisCpf);
    QFETCH(bool, depoisCnpj);
    Preenchimento p;
    p.opcoes = true;
    p.cpfPrimeiro = cpfPrimeiro;
    p.cpf = cpf;
    p.cnpj = cnpj;
    bool a = antesCpf, b = antesCnpj;
    aplicaOpcoes(p, a, b);
    QCOMPARE(a, depoisCpf);
    QCOMPARE(b, depoisCnpj);
    // Without options nothing changes.
    p.opcoes = false;
    // The first call has changed both flags; they are put back so that the comparison shows the
    // second call left them as they were.
    a = antesCpf;
    b = antesCnpj;
    aplicaOpcoes(p, a, b);
    QCOMPARE(a, antesCpf);
    QCOMPARE(b, antesCnpj);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, after the declaration; without it the meta-object code is missing at
// link time.
QTEST_MAIN(TstReciboRegras)
#include "tst_reciboregras.moc"
