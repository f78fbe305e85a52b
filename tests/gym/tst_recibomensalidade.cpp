// The fee receipt: the exact bytes the printer receives (written out here by hand,
// control code by control code), the skips of centred and double-width lines, the
// amount in words cut into lines, the Config.ini bytes, the silent ends, a device
// that fails, and the bell paced by a timer the test drives.
#include "tst_mensalsuporte.h"
#include "gym/mensalidades/FrmMensalidades.h"
#include "gym/mensalidades/ReciboRegras.h"
#include "platform/TextDevices.h"
#include "support/CompassoManual.h"
#include <QPushButton>
#include <QTreeWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;
using namespace kelmo::mensalidades;

namespace {

// The default company 001 and the member 000002 with the paid fee 000123 of
// 150,00 due in March 2004.
void dados(TestContext &t, bool comEmpresa = true)
{
    membro(t, {.codigo = "000002", .valor = reais(15000), .dia = 10, .nome = "José da Silva"});
    QVERIFY(t.db().exec("UPDATE Aluno SET Nome = 'José da Silva' WHERE Codigo = '000002'").ok());
    mensalidade(t, "000123", "000002", QDate(2004, 3, 10), true, reais(15000));
    // EmpresaPadrao holds the code of a row in Empresa and is written even when that row is left
    // out. Calling dados(t, false) therefore gives a default company that is chosen but not
    // registered, which nadaAImprimir needs for its second row.
    QVERIFY(t.db().table("Parametros").insert(Row{{"Titulo", "Kelmo"}, {"EmpresaPadrao", "001"}}).ok());
    if (comEmpresa)
        QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", "001"}, {"Empresa", "Academia Forma Ltda"},
                                                   {"abreviacao", "Academia Forma"}, {"endereco", "Rua das Flores, 100"},
                                                   {"cidade", "São Paulo"}, {"uf", "SP"},
                                                   {"telefone", "(11)5555-0000"}, {"cgc", "12.345.678/0001-90"}})
                    .ok());
}

// Puts the recording device into the context and returns the same object, so a test can read in
// `received` what was sent and name a device in `failing`. It has to run before the job or the
// form prints.
std::shared_ptr<RecordingTextDevices> dispositivos(TestContext &t)
{
    auto d = std::make_shared<RecordingTextDevices>();
    t.ctx.textDevices = d;
    return d;
}

// Builds a byte string from numbers because the printer sequences contain zeros, at which a plain
// C literal would end: b({27, 't', 0}) has three bytes. A value above 127, such as a feed of 255,
// still becomes that one byte.
QByteArray b(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int c : bytes)
        out += char(c);
    return out;
}

const QByteArray CRLF("\r\n");

// The ticket of fee 000123 as the printer must receive it, written from the layout
// table: margin and feed as given, printed on 05/03/2024 at 10:00:00.
QByteArray ticketEsperado(int desvio, int ejecao, const QByteArray &nome, const QList<QByteArray> &extenso)
{
    // The ticket is 45 characters wide, the width that the centring sums and the cut of the amount
    // in words also use.
    const QByteArray ast(45, '*'), tr(45, '-');
    QByteArray e;
    // 3, 0 is the length of the argument, low byte first, and the three bytes 0, 25, 0 follow it.
    e += b({27, '(', 't', 3, 0, 0, 25, 0});                     // table 25/0 into slot 0
    e += b({27, 't', 0});                                       // slot 0
    e += b({27, 'l', desvio});                                  // left margin
    e += b({27, 'F'}) + CRLF;                                   // bold off
    e += ast + CRLF;
    // ESC f 0 n moves n columns to the right before the text. The 14 turns double width on, and
    // the 20 after the line end turns it off again, so it has to follow CRLF here and in the other
    // two double-width lines.
    e += b({27, 'f', 0, 9, 14}) + "ACADEMIA FORMA" + CRLF + b({20}); // 14 letters: 8.64 -> 9
    e += b({27, 'f', 0, 13}) + "RUA DAS FLORES, 100" + CRLF;    // 19: 13
    // Here Ã is the single byte c3, so the line counts 33 characters and is skipped (45 - 33) / 2
    // = 6 columns. In UTF-8 it would take two bytes, which the comparison would reject.
    e += b({27, 'f', 0, 6}) + "FONE: (11)5555-0000  S\xc3O PAULO-SP" + CRLF; // 33: 6
    e += ast + CRLF;
    e += b({27, 'f', 0, 7, 14}) + "RECIBO N\xba 000123" + CRLF + b({20}); // 16: 6.66 -> 7
    e += tr + CRLF;
    e += b({27, 'f', 0, 14, 14}) + "R$ 150,00" + CRLF + b({20}); // 9: 13.59 -> 14
    e += ast + CRLF;
    e += CRLF;
    e += "Recebi(emos) de:" + CRLF;
    // The name is sent twice with a lone carriage return between, so the second pass strikes over
    // the first on the same line and prints darker. An empty name still leaves the carriage return
    // and the line end.
    e += nome + "\r" + nome + CRLF;
    e += CRLF;
    e += "A quantia de:" + CRLF;
    // Each piece of the amount is struck twice on its own line, like the name. The pieces must
    // already be at most 45 characters long, as nothing is cut here.
    for (const QByteArray &l : extenso)
        e += l + "\r" + l + CRLF;
    e += CRLF;
    e += "Proveniente de Pagamento de Mensalidade." + CRLF;
    // The month comes from the fee's date in 2004, while the place line and the last line below
    // carry the day of printing, 05/03/2024.
    const QByteArray ref("Referente ao m\xeas de Mar\xe7o/2004.");
    e += ref + "\r" + ref + CRLF;
    e += CRLF;
    e += "Para maior clareza firmamos o presente." + CRLF;
    e += CRLF;
    e += "S\xe3o Paulo-SP, 05/03/2024" + CRLF;
    e += CRLF + CRLF + CRLF + CRLF;
    e += b({27, 'f', 0, 5}) + QByteArray(35, '-') + CRLF;       // signature line: 5
    e += b({27, 'f', 0, 13}) + "ACADEMIA FORMA LTDA" + CRLF;    // 19: 13
    e += b({27, 'f', 0, 13}) + "RUA DAS FLORES, 100" + CRLF;
    e += b({27, 'f', 0, 10}) + "CNPJ: 12.345.678/0001-90" + CRLF; // 24: 10.5 -> 10
    e += CRLF;
    e += tr + CRLF;
    e += b({27, 'f', 0, 13}) + "05/03/2024 10:00:00" + CRLF;    // 19: 13
    // ESC f 1 n feeds n lines and ends the ticket. The bell is not part of it:
    // campainhaNoTemporizador appends the "\a" bytes itself.
    e += b({27, 'f', 1, ejecao});                               // feed
    return e;
}

// The literal is split after \xdc because E is a hexadecimal digit: written in one piece, \xdcE
// would be read as a single escape that does not fit in a char.
const QList<QByteArray> kCentoECinquenta{"CENTO E CINQ\xdc" "ENTA REAIS"};

// Prints the receipt as the fee list does: fee 000123 chosen, Recibo, Yes. The bell
// is paced by a timer the test fires.
struct ListaComRecibo {
    // The member code goes into the shared state before the form opens, so that the list shows
    // that member's fee when imprime picks its first item. If the form does not open, `f` stays
    // null, and each test checks `l.f` before going on.
    explicit ListaComRecibo(TestContext &t) : t(t)
    {
        t.ctx.st.CodAluno = "000002";
        f = abreForm<FrmMensalidades>(t, "FrmMensalidades");
        if (!f)
            return;
        // Replaces the form's timer by one that moves only when the test calls dispara(). The
        // function keeps `this`, so the object must stay where it was built. `temporizador`
        // remains null until the form asks for a timer, which lets impressoraQueFalha show that no
        // bell was ever started.
        f->fabricaTemporizador = [this] {
            temporizador = std::make_shared<CompassoManual>();
            return temporizador;
        };
    }
    // `depois`: the answers to the boxes that come after the question.
    void imprime(std::initializer_list<int> depois = {})
    {
        // The fee is chosen and the answers are queued before the click, since the boxes come up
        // while the click is being handled. Yes must come first, because the question is the first
        // box; `depois` follows in the order in which later boxes appear.
        foca(f->ListView1);
        f->ListView1->setCurrentItem(f->ListView1->topLevelItem(0));
        respostas(t, {Resp::Yes});
        respostas(t, depois);
        clica(f->CmdRecibo);
    }
    TestContext &t;
    std::unique_ptr<FrmMensalidades> f;
    std::shared_ptr<CompassoManual> temporizador;
};

} // namespace

class TstReciboMensalidade : public QObject {
    Q_OBJECT
private slots:
    void saltos_data();
    void saltos();
    void bytesDoConfig_data();
    void bytesDoConfig();
    void extensoEmPedacos_data();
    void extensoEmPedacos();
    void ticketByteAByte_data();
    void ticketByteAByte();
    void nadaAImprimir_data();
    void nadaAImprimir();
    void alunoQueNaoExisteMais();
    void campainhaNoTemporizador();
    void impressoraQueFalha();
    void campainhaQueFalha();
};

// A centred line skips (45 - n) / 2 columns. In double width each character counts 1.98 columns,
// so the skip is (45 - 1.98 n) / 2: for 16 characters, (45 - 31.68) / 2 = 6.66, rounded to 7. An
// exact half goes to the even number, 12.5 to 12 and 9.5 to 10, and a negative result becomes 0.
void TstReciboMensalidade::saltos_data()
{
    QTest::addColumn<bool>("expandido");
    QTest::addColumn<int>("caracteres");
    QTest::addColumn<int>("salto");
    QTest::newRow("centred 20: 12.5 to the even 12") << false << 20 << 12;
    QTest::newRow("centred 21: 12") << false << 21 << 12;
    QTest::newRow("centred 19: 13") << false << 19 << 13;
    QTest::newRow("centred 24: 10.5 to the even 10") << false << 24 << 10;
    QTest::newRow("centred 26: 9.5 to the even 10") << false << 26 << 10;
    QTest::newRow("signature line 35: 5") << false << 35 << 5;
    QTest::newRow("centred 45: 0") << false << 45 << 0;
    QTest::newRow("centred 46: -0.5 to 0") << false << 46 << 0;
    QTest::newRow("centred 60: never negative") << false << 60 << 0;
    QTest::newRow("centred empty: 22.5 to 22") << false << 0 << 22;
    QTest::newRow("receipt number 16: 6.66 to 7") << true << 16 << 7;
    QTest::newRow("amount 9: 13.59 to 14") << true << 9 << 14;
    QTest::newRow("heading 22: 0.72 to 1") << true << 22 << 1;
    QTest::newRow("heading 23: -0.27 to 0") << true << 23 << 0;
    QTest::newRow("heading 40: never negative") << true << 40 << 0;
    QTest::newRow("heading 14: 8.64 to 9") << true << 14 << 9;
    QTest::newRow("heading empty: 22.5 to 22") << true << 0 << 22;
}

void TstReciboMensalidade::saltos()
{
    QFETCH(bool, expandido);
    QFETCH(int, caracteres);
    QFETCH(int, salto);
    QCOMPARE(expandido ? saltoExpandido(caracteres) : saltoCentrado(caracteres), salto);
}

// The margin and the feed each travel as one byte in a printer sequence, so any text must end up
// between 0 and 255. The comma is the decimal sign, halves go to the even number, and text that is
// not a number gives 0 and no error.
void TstReciboMensalidade::bytesDoConfig_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("byte");
    QTest::newRow("missing key") << "0" << 0;
    QTest::newRow("whole number") << "3" << 3;
    QTest::newRow("blanks around") << " 7 " << 7;
    QTest::newRow("2,5 to the even 2") << "2,5" << 2;
    QTest::newRow("3,5 to the even 4") << "3,5" << 4;
    QTest::newRow("2,6 rounded") << "2,6" << 3;
    QTest::newRow("largest byte") << "255" << 255;
    QTest::newRow("above a byte held at 255") << "300" << 255;
    QTest::newRow("negative held at 0") << "-2" << 0;
    QTest::newRow("not a number counts as 0") << "abc" << 0;
    QTest::newRow("empty counts as 0") << "" << 0;
}

void TstReciboMensalidade::bytesDoConfig()
{
    QFETCH(QString, texto);
    QFETCH(int, byte);
    QCOMPARE(byteDeConfig(texto), byte);
}

// Amounts are given in cents. The text is cut at every 45th character, wherever that falls: 270,50
// fills one line exactly, while 260,50 is one letter longer and leaves a lone "S" on the second.
// Zero gives an empty list, not an empty string, so the ticket gets no blank line for it.
void TstReciboMensalidade::extensoEmPedacos_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QStringList>("linhas");
    QTest::newRow("150,00") << qint64(15000) << QStringList{"CENTO E CINQÜENTA REAIS"};
    QTest::newRow("exactly 45 characters: one line")
        << qint64(27050) << QStringList{"DUZENTOS E SETENTA REAIS E CINQÜENTA CENTAVOS"};
    QTest::newRow("46 characters: the second line holds one")
        << qint64(26050) << QStringList{"DUZENTOS E SESSENTA REAIS E CINQÜENTA CENTAVO", "S"};
    QTest::newRow("cut without regard to words")
        << qint64(123456789)
        << QStringList{"UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL, QU", "INHENTOS E SESSENTA E SETE REAIS E OITENTA E ",
                       "NOVE CENTAVOS"};
    QTest::newRow("nothing: no line") << qint64(0) << QStringList{};
}

void TstReciboMensalidade::extensoEmPedacos()
{
    QFETCH(qint64, centavos);
    QFETCH(QStringList, linhas);
    QCOMPARE(extensoEmLinhas(Value(reais(centavos))), linhas);
    for (const QString &l : linhas)
        QVERIFY(l.size() <= 45);
}

void TstReciboMensalidade::ticketByteAByte_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("desvio");
    QTest::addColumn<int>("ejecao");
    QTest::newRow("no Config.ini: ESC l 0 and ESC f 1 0") << QByteArray() << 0 << 0;
    QTest::newRow("margin 3, feed 5") << QByteArray("[Programa]\nDesvio=3\nEjecao=5\n") << 3 << 5;
    // -4 becomes a margin of 0 and 999 a feed of 255, the same limits as in bytesDoConfig, now
    // seen in the bytes that reach the printer.
    QTest::newRow("values beyond a byte held") << QByteArray("[Programa]\nDesvio=-4\nEjecao=999\n") << 0 << 255;
}

void TstReciboMensalidade::ticketByteAByte()
{
    QFETCH(QByteArray, config);
    QFETCH(int, desvio);
    QFETCH(int, ejecao);
    TestContext t;
    dados(t);
    // The file is written before the receipt is read and the job opened, so either step finds it.
    // The first row writes none and so covers the defaults of 0 and 0.
    if (!config.isEmpty())
        t.writeFile("Config.ini", config);
    auto dev = dispositivos(t);
    // The result has a status and a value that may be empty. Both are checked, since the value is
    // dereferenced below.
    const auto d = dadosRecibo(t.ctx, "000123");
    QVERIFY(d.ok());
    QVERIFY(d.value);
    ImpressaoTexto job(t.ctx, DispositivoRecibo);
    escreveRecibo(job, *d.value);
    QVERIFY(job.fecha());
    // Accented capitals and "º" go out as their code-page bytes, unconverted.
    QCOMPARE(dev->received.value("lpt1"), ticketEsperado(desvio, ejecao, "JOS\xc9 DA SILVA", kCentoECinquenta));
    QVERIFY(t.msgs->shown.isEmpty());
}

// `codigo` matters only in the first row, which calls ImprimirRecibo directly because a fee that
// does not exist cannot be picked in the list. The other rows go through the form, where the first
// item is fee 000123.
void TstReciboMensalidade::nadaAImprimir_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("padrao"); // the default company's code in the parameters
    QTest::addColumn<bool>("empresa");
    QTest::addColumn<QString>("mensagem"); // "" when nothing is said
    QTest::newRow("no fee of that code") << "000999" << "001" << true << QString();
    // Without the default company the receipt has no header: why, and where to set it.
    QTest::newRow("default company not registered")
        << "000123" << "001" << false
        << QStringLiteral("Atenção!!! O recibo não foi impresso.\r\rA empresa padrão (código 001) não está cadastrada."
                          "\rCadastre-a em Cadastros > Empresa, ou escolha outra no campo \"Empresa Padrão\" de "
                          "Cadastros > Parâmetros.");
    QTest::newRow("no default company chosen")
        << "000123" << "" << true
        << QStringLiteral("Atenção!!! O recibo não foi impresso.\r\rNão há empresa padrão definida nos parâmetros do "
                          "sistema.\rCadastre a empresa em Cadastros > Empresa e escolha-a no campo \"Empresa Padrão\" "
                          "de Cadastros > Parâmetros.");
}

void TstReciboMensalidade::nadaAImprimir()
{
    QFETCH(QString, codigo);
    QFETCH(QString, padrao);
    QFETCH(bool, empresa);
    QFETCH(QString, mensagem);
    TestContext t;
    dados(t, empresa);
    // Overwrites the "001" that dados wrote, so the empty code of the last row stands for a
    // company that was never chosen, although company 001 itself is registered.
    QVERIFY(t.db().exec("UPDATE Parametros SET EmpresaPadrao = ?", {padrao}).ok());
    auto dev = dispositivos(t);
    ListaComRecibo l(t);
    QVERIFY(l.f);
    if (mensagem.isEmpty()) {
        QVERIFY(!l.f->ImprimirRecibo(codigo));
        QVERIFY(t.msgs->shown.isEmpty());
    } else {
        // As the user gets there: "Recibo", Yes to the question, then the reason, once.
        l.imprime({Resp::Ok});
        QCOMPARE(t.msgs->shown.size(), 2);
        QCOMPARE(t.msgs->shown.first().text, QString("Deseja imprimir o recibo de pagamento?"));
        QCOMPARE(t.msgs->lastText(), mensagem);
        QCOMPARE(t.msgs->lastStyle(), 48);
    }
    // Nothing printed, no bell, the screen usable.
    QVERIFY(dev->received.isEmpty());
    QVERIFY(!l.f->campainha());
    QVERIFY(l.f->isEnabled());
}

// The fee outlives its member: with the Aluno row gone the receipt is still printed, and the name
// line shrinks to its carriage return and line end. Everything else on the ticket stays as it was.
void TstReciboMensalidade::alunoQueNaoExisteMais()
{
    TestContext t;
    dados(t);
    QVERIFY(t.db().exec("DELETE FROM Aluno").ok());
    auto dev = dispositivos(t);
    const auto d = dadosRecibo(t.ctx, "000123");
    QVERIFY(d.ok() && d.value);
    ImpressaoTexto job(t.ctx, DispositivoRecibo);
    escreveRecibo(job, *d.value);
    QVERIFY(job.fecha());
    QCOMPARE(dev->received.value("lpt1"), ticketEsperado(0, 0, "", kCentoECinquenta));
}

void TstReciboMensalidade::campainhaNoTemporizador()
{
    TestContext t;
    dados(t);
    auto dev = dispositivos(t);
    ListaComRecibo l(t);
    QVERIFY(l.f);
    l.imprime();
    QCOMPARE(t.msgs->lastText(), QString("Deseja imprimir o recibo de pagamento?"));
    // The ticket and the first bell at once; the screen waits for the others.
    const QByteArray ticket = ticketEsperado(0, 0, "JOS\xc9 DA SILVA", kCentoECinquenta);
    QCOMPARE(dev->received.value("lpt1"), ticket + "\a");
    QVERIFY(l.f->campainha());
    QVERIFY(l.temporizador && l.temporizador->ativo());
    QCOMPARE(l.temporizador->intervalo, 300);
    QVERIFY(!l.f->isEnabled());
    // `i` is the number of bells heard so far. The first came with the ticket, so nine firings
    // bring the total to ten, and one more firing rings nothing and frees the screen. Comparing
    // the whole content each time also proves that a firing adds a single "\a" and no other byte.
    for (int i = 2; i <= 10; ++i) {
        l.temporizador->dispara();
        QCOMPARE(dev->received.value("lpt1"), ticket + QByteArray(i, '\a'));
        QVERIFY(!l.f->isEnabled());
    }
    // One interval after the tenth bell the screen takes input again.
    l.temporizador->dispara();
    QCOMPARE(dev->received.value("lpt1"), ticket + QByteArray(10, '\a'));
    QVERIFY(l.f->isEnabled());
    QVERIFY(!l.f->campainha());
    QCOMPARE(l.f->focusWidget(), l.f->CmdRecibo);
    QCOMPARE(t.msgs->shown.size(), 1);
    // The list is not refreshed by a receipt, and stays usable.
    QCOMPARE(l.f->ListView1->topLevelItemCount(), 1);
}

void TstReciboMensalidade::impressoraQueFalha()
{
    TestContext t;
    dados(t);
    auto dev = dispositivos(t);
    // The device has to fail before the click, so that the ticket itself is refused.
    // campainhaQueFalha makes it fail later, when the ticket is already out.
    dev->failing.insert("lpt1");
    ListaComRecibo l(t);
    QVERIFY(l.f);
    l.imprime({Resp::Ok}); // the device's message, after the question
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastText(), "Não foi possível imprimir: dispositivo indisponível.\r\rDispositivo: \"lpt1\" (lpt1).");
    QCOMPARE(t.msgs->lastStyle(), 48);
    // No bell, and the screen is usable at once.
    QVERIFY(dev->received.isEmpty());
    QVERIFY(!l.f->campainha());
    QVERIFY(!l.temporizador);
    QVERIFY(l.f->isEnabled());
    // Called directly, ImprimirRecibo does not ask whether to print: one answer is enough, and the
    // count of boxes goes from 2 to 3 with the device's message alone.
    respostas(t, {Resp::Ok});
    QVERIFY(!l.f->ImprimirRecibo("000123"));
    QCOMPARE(t.msgs->shown.size(), 3);
}

void TstReciboMensalidade::campainhaQueFalha()
{
    TestContext t;
    dados(t);
    auto dev = dispositivos(t);
    ListaComRecibo l(t);
    QVERIFY(l.f);
    l.imprime();
    l.temporizador->dispara();
    // One firing after the bell that came with the ticket makes two. This is read while the bell
    // still exists, because campainha() is null once it has ended.
    QCOMPARE(l.f->campainha()->tocadas(), 2);
    // The printer goes off line after the second bell: said once, the bell ends.
    dev->failing.insert("lpt1");
    respostas(t, {Resp::Ok});
    l.temporizador->dispara();
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(!l.temporizador->ativo());
    QVERIFY(l.f->isEnabled());
    QVERIFY(!l.f->campainha());
    // Fires the timer once more although it has been stopped. The count stays at 2, the question
    // and the failure, so a late firing neither rings nor repeats the message. The test still
    // holds the timer through `l`, which is why it can be fired after the form has dropped its
    // bell.
    l.temporizador->dispara();
    QCOMPARE(t.msgs->shown.size(), 2);
    QVERIFY(dev->received.value("lpt1").endsWith("\a\a"));
    QVERIFY(!dev->received.value("lpt1").endsWith("\a\a\a"));
}

QTEST_MAIN(TstReciboMensalidade)
#include "tst_recibomensalidade.moc"
