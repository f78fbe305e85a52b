// The supplier register's rules without a screen: numbering, save, alteration and
// deletion with their refusals and failures, the unique code and corporate name,
// the stored masks, the document digits, the copy of a stored supplier by path, and
// the lookup's lines.
#include "support/TestContext.h"
#include "core/AppContext.h"
#include "finance/fornecedores/FornecedorRegras.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::fornecedores;

namespace {

// Checks the supplier rules directly against a database, with no window involved. Tests build a
// Fornecedor with novo, pass it to gravaFornecedor, alteraFornecedor or excluiFornecedor, compare
// the outcome in the Resultado, and read the row back with guardado or count rows with quantos.
// poe writes rows around the rules, to set up codes and names the rules would not choose, and
// falhaAo plants a trigger that makes later writes fail. The last tests cover the functions that
// turn a stored row into screen writes and lookup lines.
Fornecedor novo(const QString &razao, const QString &fantasia = "Fantasia")
{
    Fornecedor f;
    f.fornecedor = razao;
    f.fantasia = fantasia;
    return f;
}

// A row stored as it is, outside the rules.
void poe(TestContext &t, const QString &codigo, const QString &razao, const QString &fantasia = "F")
{
    // The code is set on the row itself because a save through the rules would pick its own. A
    // failed check here only leaves this helper; the test is marked failed but goes on running.
    Row r = novo(razao, fantasia).linha();
    r.set("codigo", codigo);
    QVERIFY(t.db().table("Fornecedores").insert(r).ok());
}

// Empty when no supplier has the code, so tests check it before reading fields or use the
// emptiness itself as the result.
std::optional<Row> guardado(TestContext &t, const QString &codigo)
{
    return buscaPorCodigo(t.ctx, codigo).value;
}

int quantos(TestContext &t)
{
    return t.db().table("Fornecedores").count().value;
}

// Every INSERT or UPDATE of Fornecedores fails with an error the messages do not know.
void falhaAo(TestContext &t, const char *operacao)
{
    // The trigger goes in through the raw connection and stays for the rest of the test, so rows
    // that must exist beforehand have to be stored first. The operation is pasted into the SQL as
    // a keyword, not bound as a value.
    QSqlQuery q(t.db().handle());
    // PostgreSQL triggers can only call a function, so that is created first; SQLite takes the
    // body inline. Both raise the same text, which lets the tests look for it whichever database
    // is in use.
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_f() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON fornecedores FOR EACH ROW EXECUTE FUNCTION "
                                "falha_f()")
                            .arg(operacao)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE %1 ON Fornecedores BEGIN SELECT RAISE(ABORT, 'disco "
                                "cheio'); END")
                            .arg(operacao)),
                 qPrintable(q.lastError().text()));
    }
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Tests that touch the database build their own TestContext, so codes start again from 00001.
class TstFornecedorRegras : public QObject {
    Q_OBJECT
private slots:
    void numeracao();
    void codigosEsgotados();
    void gravacao();
    void gravacaoCpf();
    void mascarasVaziasGravadas();
    void nomeRepetido_data();
    void nomeRepetido();
    void indicesUnicos();
    void gravacaoQueFalhaNaoGuardaNada();
    void alteracao();
    void alteracaoQueFalhaNaoEscreveNada();
    void exclusao();
    void digitosDoDocumento_data();
    void digitosDoDocumento();
    void perguntasDoDocumento();
    void buscaPorDocumento();
    void copiaPorCaminho_data();
    void copiaPorCaminho();
    void copiaDoDocumento();
    void linhasDaPesquisa();
    void ordensDaPesquisa();
};

void TstFornecedorRegras::numeracao()
{
    TestContext t;
    QCOMPARE(proximoCodigo(t.ctx).value, QString("00001"));
    for (const char *c : {"00001", "00002", "00007"})
        poe(t, c, QString("Fornecedor %1").arg(c));
    // The number is the highest code plus one, 7 + 1 = 8; proximoCodigo pads the same number to
    // five digits.
    QCOMPARE(buscaCodigo(t.ctx).value, qint64(8));
    QCOMPARE(proximoCodigo(t.ctx).value, QString("00008"));
    // A gap below the highest code is not filled; the highest deleted is used again.
    QVERIFY(excluiFornecedor(t.ctx, "00007").feito());
    // With 00007 gone the highest code is 00002, so the next is 00003. A deleted code can
    // therefore return, but only from the top end.
    QCOMPARE(proximoCodigo(t.ctx).value, QString("00003"));
    // A save always takes the next code, whatever code it was given.
    Fornecedor f = novo("Novo");
    f.codigo = "00005";
    // Output argument: the save reports here the code it really used.
    QString codigo;
    QVERIFY(gravaFornecedor(t.ctx, f, codigo).feito());
    QCOMPARE(codigo, QString("00003"));
    QCOMPARE(guardado(t, "00003")->text("fornecedor"), QString("Novo"));
    QVERIFY(!guardado(t, "00005"));
}

void TstFornecedorRegras::codigosEsgotados()
{
    TestContext t;
    poe(t, "32767", "Acima Do Contador Antigo");
    // 32767 is the largest signed 16-bit number; the numbering must carry on past it.
    QCOMPARE(proximoCodigo(t.ctx).value, QString("32768"));
    poe(t, "99999", "Ultimo");
    // Running out of codes is not a read error: the call succeeds and hands back an empty code,
    // which callers must test for. Only the highest code counts, so the many free codes below
    // 99999 do not help.
    auto p = proximoCodigo(t.ctx);
    QVERIFY(p.ok());
    QCOMPARE(p.value, QString());
    QString codigo;
    // The save turns that empty code into a failure with its own message, and stores nothing.
    const Resultado r = gravaFornecedor(t.ctx, novo("Mais Um"), codigo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.text(), QString("Todos os códigos de 00001 a 99999 já foram usados."));
    QCOMPARE(quantos(t), 2);
}

void TstFornecedorRegras::gravacao()
{
    TestContext t;
    // The kind of document is not set here, so the default, CNPJ, decides where the number goes.
    Fornecedor f = novo("Acme Comercio Ltda", "Acme");
    f.endereco = "Rua Um";
    f.bairro = "Centro";
    f.cidade = "Campinas";
    f.uf = "SP";
    f.cep = "013.000-000";
    f.numeroDocumento = "11.222.333/0001-81";
    f.inscricao = "ABC123";
    f.telefone = "(19)3232-0000";
    f.fax = "3232-0001";
    f.contato = "Maria";
    f.email = "acme@x.com";
    f.telefoneT1 = "(19)1111-1111";
    f.telefonet2 = "(19)2222-2222";
    f.telefonet3 = "(19)3333-3333";
    QString codigo;
    QVERIFY(gravaFornecedor(t.ctx, f, codigo).feito());
    QCOMPARE(codigo, QString("00001"));
    const auto g = guardado(t, "00001");
    QVERIFY(g);
    // Pairs of column and expected text, compared one by one after reading the row back; the
    // number typed must land in cgc with its punctuation.
    const QList<std::pair<const char *, QString>> esperado{
        {"fornecedor", "Acme Comercio Ltda"}, {"fantasia", "Acme"}, {"endereco", "Rua Um"}, {"bairro", "Centro"},
        {"cidade", "Campinas"}, {"uf", "SP"}, {"cep", "013.000-000"}, {"cgc", "11.222.333/0001-81"},
        {"inscricao", "ABC123"}, {"telefone", "(19)3232-0000"}, {"fax", "3232-0001"}, {"contato", "Maria"},
        {"email", "acme@x.com"}, {"telefoneT1", "(19)1111-1111"}, {"telefonet2", "(19)2222-2222"},
        {"telefonet3", "(19)3333-3333"}};
    for (const auto &[campo, valor] : esperado)
        QCOMPARE(g->text(campo), valor);
    QVERIFY(g->yes("optcnpj"));
    // The column of the other kind of document stays Null in a new supplier, not an empty mask.
    QVERIFY(g->value("cpf").isNull());
}

void TstFornecedorRegras::gravacaoCpf()
{
    TestContext t;
    Fornecedor f = novo("Jose Da Silva");
    f.documento = Documento::Cpf;
    f.numeroDocumento = "529.982.247-25";
    QString codigo;
    QVERIFY(gravaFornecedor(t.ctx, f, codigo).feito());
    const auto g = guardado(t, codigo);
    QVERIFY(!g->yes("optcnpj"));
    // The option has to be stored as a real No. A Null would mean that no kind was chosen, and the
    // copy to the screen would then skip the document.
    QVERIFY(!g->value("optcnpj").isNull());
    QCOMPARE(g->text("cpf"), QString("529.982.247-25"));
    // The mirror of the CNPJ case: a new CPF supplier has no cgc at all.
    QVERIFY(g->value("cgc").isNull());
}

void TstFornecedorRegras::mascarasVaziasGravadas()
{
    TestContext t;
    QString codigo;
    QVERIFY(gravaFornecedor(t.ctx, novo("Vazio"), codigo).feito());
    const auto g = guardado(t, codigo);
    // Boxes left blank are stored as their mask, so a search for missing data must look for the
    // mask and not for an empty text. The postal code's mask begins with a fixed 0.
    QCOMPARE(g->text("cep"), QString("0__.___-___"));
    QCOMPARE(g->text("telefone"), QString("(__)____-____"));
    QCOMPARE(g->text("fax"), QString("(__)____-____"));
    // With the default kind, CNPJ, an empty document goes to cgc as the blank CNPJ mask.
    QCOMPARE(g->text("cgc"), QString("__.___.___/____-__"));
    for (const char *c : {"telefoneT1", "telefonet2", "telefonet3"})
        QCOMPARE(g->text(c), QString("(__)____-____"));
    // Optional texts are stored empty, not Null.
    for (const char *c : {"endereco", "bairro", "cidade", "uf", "inscricao", "contato", "email"}) {
        // Tested apart from the text, to tell an empty string from a Null.
        QVERIFY2(!g->value(c).isNull(), c);
        QCOMPARE(g->text(c), QString());
    }
}

void TstFornecedorRegras::nomeRepetido_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("igual") << "Padaria São João";
    QTest::newRow("maiusculas") << "PADARIA SÃO JOÃO";
    QTest::newRow("sem acentos") << "padaria sao joao";
}

// A corporate name registered already, whatever its case and accents, is refused
// and nothing is stored.
void TstFornecedorRegras::nomeRepetido()
{
    QFETCH(QString, nome);
    TestContext t;
    poe(t, "00001", "Padaria São João");
    QString codigo;
    // Refused by the rule, which is a different outcome from Falhou, the one given when the
    // database reports an error.
    QCOMPARE(gravaFornecedor(t.ctx, novo(nome), codigo).desfecho, Desfecho::Recusado);
    QCOMPARE(quantos(t), 1);
    // The search by name ignores case and accents in the same way, so each of the three spellings
    // leads to the row stored.
    QCOMPARE(buscaPorNome(t.ctx, nome).value->text("codigo"), QString("00001"));
}

// What another workstation stores meanwhile is refused by the database itself.
void TstFornecedorRegras::indicesUnicos()
{
    TestContext t;
    poe(t, "00001", "Padaria São João");
    // Inserted without the rules, so only the database can object. The name differs, which leaves
    // the code as the one possible clash.
    Row mesmoCodigo = novo("Outro").linha();
    mesmoCodigo.set("codigo", "00001");
    QCOMPARE(t.db().table("Fornecedores").insert(mesmoCodigo).status.code(), DbCode::DuplicateKey);
    // Now the code is free and the name clashes, though it differs in case and accents: the unique
    // index must fold names as the rules do.
    Row mesmoNome = novo("PADARIA SAO JOAO").linha();
    mesmoNome.set("codigo", "00002");
    QCOMPARE(t.db().table("Fornecedores").insert(mesmoNome).status.code(), DbCode::DuplicateKey);
    QCOMPARE(quantos(t), 1);
}

void TstFornecedorRegras::gravacaoQueFalhaNaoGuardaNada()
{
    TestContext t;
    falhaAo(t, "INSERT");
    QString codigo;
    const Resultado r = gravaFornecedor(t.ctx, novo("Acme"), codigo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    // The database's own text has to reach the caller, since no message of the rules covers this
    // error.
    QVERIFY(r.status.text().contains("disco cheio"));
    // A failed save must close its transaction; one left open would swallow the writes that
    // follow.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFornecedorRegras::alteracao()
{
    TestContext t;
    QString a, b;
    Fornecedor fa = novo("Acme", "A");
    fa.numeroDocumento = "11.222.333/0001-81";
    QVERIFY(gravaFornecedor(t.ctx, fa, a).feito());
    // The second supplier is there to own a name that the first will try to take further down.
    QVERIFY(gravaFornecedor(t.ctx, novo("Beta", "B"), b).feito());

    // Keeping the name: stored, every field written.
    fa.codigo = a;
    fa.fantasia = "Acme Nova";
    // The name is found in the table, but on the supplier's own row, so it does not count as
    // repeated.
    QVERIFY(alteraFornecedor(t.ctx, fa).feito());
    QCOMPARE(guardado(t, a)->text("fantasia"), QString("Acme Nova"));
    // From CNPJ to CPF: the CPF stored, the CNPJ kept.
    fa.documento = Documento::Cpf;
    fa.numeroDocumento = "529.982.247-25";
    QVERIFY(alteraFornecedor(t.ctx, fa).feito());
    QVERIFY(!guardado(t, a)->yes("optcnpj"));
    QCOMPARE(guardado(t, a)->text("cpf"), QString("529.982.247-25"));
    // An alteration writes only the column of the chosen kind. A new supplier would have Null
    // here; an altered one keeps the number it had before.
    QCOMPARE(guardado(t, a)->text("cgc"), QString("11.222.333/0001-81"));
    // A new name: the supplier of the code.
    fa.fornecedor = "Acme Renomeada";
    QVERIFY(alteraFornecedor(t.ctx, fa).feito());
    QCOMPARE(guardado(t, a)->text("fornecedor"), QString("Acme Renomeada"));
    // The name of another supplier.
    fa.fornecedor = "BETA";
    // BETA equals Beta once case is ignored, and that row belongs to another code, hence the
    // refusal.
    QCOMPARE(alteraFornecedor(t.ctx, fa).desfecho, Desfecho::Recusado);
    QCOMPARE(guardado(t, a)->text("fornecedor"), QString("Acme Renomeada"));
    // A code that does not exist, under a new name.
    Fornecedor x = novo("Ninguem");
    x.codigo = "00099";
    // No name clashes, so the rules go on to the code and find no row; an alteration never turns
    // into an insertion, as the count below confirms.
    QCOMPARE(alteraFornecedor(t.ctx, x).desfecho, Desfecho::NaoEncontrado);
    QCOMPARE(quantos(t), 2);
}

void TstFornecedorRegras::alteracaoQueFalhaNaoEscreveNada()
{
    TestContext t;
    QString a;
    QVERIFY(gravaFornecedor(t.ctx, novo("Acme", "A"), a).feito());
    // Planted after the first save, so that there is a good row whose values can be compared
    // afterwards.
    falhaAo(t, "UPDATE");
    // The name is kept, so the check for a repeated name passes and the failure comes from the
    // write itself.
    Fornecedor f = novo("Acme", "Mudada");
    f.codigo = a;
    f.endereco = "Rua Dois";
    const Resultado r = alteraFornecedor(t.ctx, f);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    // Two changed fields are read back, and both must hold their old values.
    QCOMPARE(guardado(t, a)->text("fantasia"), QString("A"));
    QCOMPARE(guardado(t, a)->text("endereco"), QString());
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFornecedorRegras::exclusao()
{
    TestContext t;
    poe(t, "00001", "Acme");
    // Deleting a code that is not there is told apart from a deletion done.
    QCOMPARE(excluiFornecedor(t.ctx, "00002").desfecho, Desfecho::NaoEncontrado);
    QVERIFY(excluiFornecedor(t.ctx, "00001").feito());
    QCOMPARE(quantos(t), 0);
}

void TstFornecedorRegras::digitosDoDocumento_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<bool>("valido");
    // The kinds travel through the table as int and are cast back in the test, which spares
    // registering the enum with Qt's type system.
    const int cnpj = int(Documento::Cnpj), cpf = int(Documento::Cpf);
    // First check digit: weights 5,4,3,2,9,8,7,6,5,4,3,2 over 112223330001 give 102, remainder 3
    // by 11, and 11 - 3 = 8. Second: weights 6,5,4,3,2,9,8,7,6,5,4,3,2 with that 8 added give 120,
    // remainder 10, and 11 - 10 = 1.
    QTest::newRow("cnpj certo") << cnpj << "11.222.333/0001-81" << "11222333000181" << true;
    QTest::newRow("cnpj ultimo digito errado") << cnpj << "11.222.333/0001-82" << "11222333000182" << false;
    // Only the punctuation is removed; unfilled places stay as underscores, so the result keeps
    // its 14 characters even for a blank box.
    QTest::newRow("cnpj vazio") << cnpj << "__.___.___/____-__" << "______________" << false;
    QTest::newRow("cnpj de um digito so") << cnpj << "11.111.111/1111-11" << "11111111111111" << false;
    // 11 digits typed into the CNPJ box are judged as a CPF.
    QTest::newRow("cnpj incompleto que e cpf") << cnpj << "52.998.224/725_-__" << "52998224725___" << true;
    // Weights 10 down to 2 over 529982247 give 295, remainder 9 by 11, so 2; weights 11 down to 2
    // with that 2 added give 347, remainder 6, so 5.
    QTest::newRow("cpf certo") << cpf << "529.982.247-25" << "52998224725" << true;
    QTest::newRow("cpf errado") << cpf << "529.982.247-24" << "52998224724" << false;
    // The arithmetic alone would accept this number: 3 * 54 = 162 and 3 * 65 = 195 both leave
    // remainder 8, giving 3 and 3. Repeated digits therefore need a refusal of their own.
    QTest::newRow("cpf repetido") << cpf << "333.333.333-33" << "33333333333" << false;
    QTest::newRow("cpf incompleto") << cpf << "529.982.___-__" << "529982_____" << false;
}

void TstFornecedorRegras::digitosDoDocumento()
{
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    QFETCH(bool, valido);
    QCOMPARE(digitosDocumento(texto, Documento(tipo)), digitos);
    QCOMPARE(documentoValido(texto, Documento(tipo)), valido);
}

void TstFornecedorRegras::perguntasDoDocumento()
{
    QCOMPARE(tipo(Documento::Cnpj).pergunta,
             QString("( CNPJ Informado não está Correto ) Você deseja passar o CNPJ mesmo assim?"));
    QCOMPARE(tipo(Documento::Cpf).pergunta,
             QString("( Cpf Informado não está Correto ) Você deseja passar o CPF mesmo assim?\""));
    // These are the blank masks the document box starts from; the CNPJ one is also what a save
    // stores in cgc when no number is typed.
    QCOMPARE(tipo(Documento::Cnpj).vazio, QString("__.___.___/____-__"));
    QCOMPARE(tipo(Documento::Cpf).vazio, QString("___.___.___-__"));
    QCOMPARE(tipo(Documento::Cnpj).largura, 2415);
    QCOMPARE(tipo(Documento::Cpf).largura, 1900);
}

void TstFornecedorRegras::buscaPorDocumento()
{
    TestContext t;
    Fornecedor a = novo("A");
    a.numeroDocumento = "11.222.333/0001-81";
    Fornecedor b = novo("B");
    b.documento = Documento::Cpf;
    b.numeroDocumento = "529.982.247-25";
    QString ca, cb;
    QVERIFY(gravaFornecedor(t.ctx, a, ca).feito());
    QVERIFY(gravaFornecedor(t.ctx, b, cb).feito());
    // The namespace must be spelled out, because inside this class the plain name finds the test
    // slot and hides the function.
    QCOMPARE(fornecedores::buscaPorDocumento(t.ctx, "11.222.333/0001-81", Documento::Cnpj).value->text("codigo"), ca);
    QCOMPARE(fornecedores::buscaPorDocumento(t.ctx, "529.982.247-25", Documento::Cpf).value->text("codigo"), cb);
    // The kind picks the column searched, so a CPF asked for as a CNPJ is not found although it is
    // stored.
    QVERIFY(!fornecedores::buscaPorDocumento(t.ctx, "529.982.247-25", Documento::Cnpj).value);
    // One place left unfilled is enough for no match: the text is compared whole, not by its
    // beginning.
    QVERIFY(!fornecedores::buscaPorDocumento(t.ctx, "11.222.333/0001-8_", Documento::Cnpj).value);
}

// The copy by path: which boxes each path writes, from a supplier with an empty
// CPF, state registration and phone, and a Null e-mail.
void TstFornecedorRegras::copiaPorCaminho_data()
{
    QTest::addColumn<int>("caminho");
    QTest::addColumn<QStringList>("escritas");
    // The expected lists are in writing order and are compared in that order, so moving a box in
    // the copy breaks the test. These six are written by all the paths.
    const QStringList comuns{"TxtFantasia", "TxtEndereco", "TxtBairro", "Txtcidade", "LblEstado", "txtCep"};
    const QStringList resto{"TxtFax", "TxtContato", "TxtTelefoneT1", "TxtTelefoneT2", "TxtTelefoneT3"};
    // The number goes to TxtCnpj for a CPF too; the option written before it tells which kind it
    // is.
    const QStringList doc{"OptCpf", "TxtCnpj"};
    const QStringList insc{"TxtInscricao", "TxtTelefone"};
    QTest::newRow("enter no codigo") << int(Caminho::EnterCodigo)
                                     << QStringList{"TxtFornecedor"} + comuns + doc + insc + resto;
    QTest::newRow("saindo do codigo") << int(Caminho::SaiCodigo)
                                      << QStringList{"TxtFornecedor"} + comuns + doc + insc + resto;
    QTest::newRow("enter no nome") << int(Caminho::EnterNome) << QStringList{"TxtCodigo"} + comuns + doc + insc + resto;
    // The shortest copy: neither the document nor the state registration and phone.
    QTest::newRow("pesquisa pelo nome") << int(Caminho::PesquisaNome) << QStringList{"TxtFornecedor"} + comuns + resto;
    // Registration and phone are written here, but the document is not.
    QTest::newRow("botao de pesquisa") << int(Caminho::BotaoPesquisa)
                                       << QStringList{"TxtFornecedor"} + comuns + insc + resto;
    // Reached from a repeated document, this path writes both code and name, and leaves the
    // document out.
    QTest::newRow("documento repetido") << int(Caminho::Duplicado)
                                        << QStringList{"TxtCodigo", "TxtFornecedor"} + comuns + insc + resto;
}

void TstFornecedorRegras::copiaPorCaminho()
{
    QFETCH(int, caminho);
    QFETCH(QStringList, escritas);
    Fornecedor f = novo("Acme", "A");
    f.codigo = "00004";
    f.documento = Documento::Cpf;
    f.numeroDocumento = QString();
    f.telefone = QString();
    Row r = f.linha();
    // No expected list has a box for the e-mail: a Null writes nothing, while the empty CPF and
    // phone still produce their writes.
    r.set("email", Value::null());
    QStringList controles;
    // Only the names of the boxes are gathered; the values written are checked in
    // copiaDoDocumento.
    for (const Escrita &e : copiaParaTela(r, Caminho(caminho)))
        controles << e.controle;
    QCOMPARE(controles, escritas);
}

void TstFornecedorRegras::copiaDoDocumento()
{
    Fornecedor f = novo("Acme");
    Row cnpj = f.linha();
    cnpj.set("cgc", "11.222.333/0001-81");
    const QList<Escrita> c = copiaParaTela(cnpj, Caminho::SaiCodigo);
    // An option is chosen by its name alone, so its write carries an empty text.
    QVERIFY(c.contains(Escrita{"OptCnpj", ""}));
    QVERIFY(c.contains(Escrita{"TxtCnpj", "11.222.333/0001-81"}));
    // No option stored: neither the option nor the box.
    cnpj.set("optcnpj", Value::null());
    // The number is still in cgc, but without a stored option there is no telling its kind, so all
    // three writes are left out.
    for (const Escrita &e : copiaParaTela(cnpj, Caminho::SaiCodigo))
        QVERIFY(e.controle != "OptCnpj" && e.controle != "OptCpf" && e.controle != "TxtCnpj");
    // The name path: the code in place of the name, kept as typed.
    const QList<Escrita> n = copiaParaTela(f.linha(), Caminho::EnterNome);
    // novo gives no code, so the text is empty; what matters is that TxtCodigo comes first and
    // TxtFornecedor does not.
    QCOMPARE(n.first(), (Escrita{"TxtCodigo", ""}));
}

void TstFornecedorRegras::linhasDaPesquisa()
{
    // The corporate name is 45 long on purpose, to show the cut at 40.
    Row r{{"codigo", "00042"}, {"fornecedor", QString(45, u'R')}, {"fantasia", "Acme"}};
    const QString l = linhaFornecedor(r, false);
    // 40 + 3 + 40 + 3 + 5 = 91: two names padded or cut to 40, two separators and the code, which
    // therefore starts at position 86.
    QCOMPARE(l.size(), 91);
    QCOMPARE(l.left(43), QString("Acme").leftJustified(40) + " | ");
    QCOMPARE(l.mid(43, 40), QString(40, u'R'));
    QCOMPARE(l.mid(83, 3), QString(" | "));
    QCOMPARE(codigoDaLinha(l), QString("00042"));
    // The flag puts the corporate name in the first column; the code stays at the end, so
    // codigoDaLinha works for both layouts.
    QCOMPARE(linhaFornecedor(r, true).left(40), QString(40, u'R'));
    // Null names are listed empty.
    Row nulo{{"codigo", "00001"}, {"fornecedor", Value::null()}, {"fantasia", Value::null()}};
    QCOMPARE(linhaFornecedor(nulo, false), QString(40, u' ') + " | " + QString(40, u' ') + " | 00001");
    // A text shorter than the line hands back nothing.
    QCOMPARE(codigoDaLinha("Acm"), QString());
    QCOMPARE(codigoDaLinha(QString()), QString());
}

void TstFornecedorRegras::ordensDaPesquisa()
{
    TestContext t;
    poe(t, "00001", "Zeta Ltda", "Mesmo");
    poe(t, "00002", "Alfa Ltda", "Mesmo");
    poe(t, "00003", "Beta Ltda", "acme");
    {
        // The inner block ends the query, and frees its statement, before the table is read again.
        QSqlQuery q(t.db().handle());
        QVERIFY(q.exec("UPDATE Fornecedores SET fantasia = NULL WHERE codigo = '00001'"));
    }
    auto f = linhasFornecedores(t.ctx, false);
    QVERIFY(f.ok());
    QStringList codigos;
    // as_const keeps the loop from detaching, and so copying, Qt's shared list.
    for (const QString &l : std::as_const(f.value))
        codigos << codigoDaLinha(l);
    // By trade name: the Null comes first, then acme before Mesmo, which a comparison by character
    // code would reverse. PostgreSQL puts Nulls last by default and SQLite first, so the order has
    // to be the same on both.
    QCOMPARE(codigos, (QStringList{"00001", "00003", "00002"}));
    auto r = linhasFornecedores(t.ctx, true);
    codigos.clear();
    for (const QString &l : std::as_const(r.value))
        codigos << codigoDaLinha(l);
    // By corporate name: Alfa, Beta, Zeta; the Null trade name plays no part.
    QCOMPARE(codigos, (QStringList{"00002", "00003", "00001"}));
    // The same trade name: by the corporate name.
    poe(t, "00004", "Aaa", "Mesmo");
    codigos.clear();
    for (const QString &l : linhasFornecedores(t.ctx, false).value)
        codigos << codigoDaLinha(l);
    // 00004 and 00002 share the name Mesmo; Aaa goes before Alfa, so the later code is listed
    // first.
    QCOMPARE(codigos, (QStringList{"00001", "00003", "00004", "00002"}));
}

// No widget is used in these tests, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TstFornecedorRegras)

#include "tst_fornecedorregras.moc"
