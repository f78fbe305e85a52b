/*
 * Runs three conversions between stored values and box text through Qt Test tables: paraTela turns
 * a value into text, paraTabela turns text into a value, and formataAoSair rewrites the text of a
 * box being left. Each slot ending in _data fills rows, and the slot it is named after then runs
 * once per row, fetches the columns by name and compares one result. The Conversao in a row picks
 * the rule by its Tipo, with a number for codes and masks; a default one means plain text. The
 * round trip chains both directions.
 */
#include "core/CampoValor.h"
#include <QTest>

using namespace kelmo;

using T = Conversao::Tipo;
// Lets a data column hold a Conversao. The macro specialises a Qt template, so it stands at global
// scope and spells out the namespace.
Q_DECLARE_METATYPE(kelmo::Conversao)

// How the register boxes show a stored value and store a box's text, one table
// per direction, and the round trip of what a box shows.
class TstCampoValor : public QObject {
    Q_OBJECT
private slots:
    void paraTela_data();
    void paraTela();
    void paraTabela_data();
    void paraTabela();
    void voltaComoMostrado_data();
    void voltaComoMostrado();
    void formataAoSair_data();
    void formataAoSair();
};

void TstCampoValor::paraTela_data()
{
    QTest::addColumn<Conversao>("conversao");
    QTest::addColumn<Value>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("text") << Conversao{} << Value("Ana") << "Ana";
    QTest::newRow("text null") << Conversao{} << Value::null() << "";
    QTest::newRow("text keeps blanks") << Conversao{} << Value(" a ") << " a ";
    // Aparado leaves blanks alone on the way to the screen; the cut happens on storing, as the
    // "trimmed" row of paraTabela_data shows.
    QTest::newRow("trimmed shows as stored") << Conversao{T::Aparado} << Value(" a ") << " a ";
    // The number is the width: 7 with width 4 is filled with zeros to 0007. Empty, null and
    // non-numeric codes below are not filled.
    QTest::newRow("code 4") << Conversao{T::Codigo, 4} << Value("7") << "0007";
    QTest::newRow("code 6 stored padded") << Conversao{T::Codigo, 6} << Value("000012") << "000012";
    QTest::newRow("code empty") << Conversao{T::Codigo, 6} << Value("") << "";
    QTest::newRow("code null") << Conversao{T::Codigo, 6} << Value::null() << "";
    QTest::newRow("code not a number") << Conversao{T::Codigo, 4} << Value("A1") << "A1";
    QTest::newRow("cpf masked") << Conversao{T::Mascara, 1} << Value("529.982.247-25") << "529.982.247-25";
    // A null shows the mask with its prompts, not an empty box.
    QTest::newRow("cpf null") << Conversao{T::Mascara, 1} << Value::null() << "___.___.___-__";
    QTest::newRow("cep empty mask kept") << Conversao{T::Mascara, 5} << Value("0__.___-___") << "0__.___-___";
    QTest::newRow("phone null") << Conversao{T::Mascara, 2} << Value::null() << "(__)____-____";
    QTest::newRow("date") << Conversao{T::Data} << Value(QDate(2024, 3, 5)) << "05/03/2024";
    QTest::newRow("date null") << Conversao{T::Data} << Value::null() << "__/__/____";
    QTest::newRow("money") << Conversao{T::Dinheiro} << Value(Money::fromCents(123450)) << "1.234,50";
    // Zero and null must stay apart on screen: a zero amount reads 0,00 and a missing one leaves
    // the box empty.
    QTest::newRow("money zero") << Conversao{T::Dinheiro} << Value(Money()) << "0,00";
    QTest::newRow("money null") << Conversao{T::Dinheiro} << Value::null() << "";
    QTest::newRow("int") << Conversao{T::Inteiro} << Value(42) << "42";
    QTest::newRow("int negative") << Conversao{T::Inteiro} << Value(-3) << "-3";
    QTest::newRow("int null") << Conversao{T::Inteiro} << Value::null() << "";
    QTest::newRow("yes") << Conversao{T::SimNao} << Value(true) << "1";
    QTest::newRow("no") << Conversao{T::SimNao} << Value(false) << "0";
    // A tick box has no third state here, so null shows the same as false.
    QTest::newRow("yes/no null") << Conversao{T::SimNao} << Value::null() << "0";
}

void TstCampoValor::paraTela()
{
    QFETCH(Conversao, conversao);
    QFETCH(Value, valor);
    QFETCH(QString, texto);
    // The kelmo:: is needed: inside the class, the slot of the same name hides the free function.
    QCOMPARE(kelmo::paraTela(conversao, valor), texto);
}

void TstCampoValor::paraTabela_data()
{
    QTest::addColumn<Conversao>("conversao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Value>("valor");
    QTest::newRow("text as shown") << Conversao{} << " Ana " << Value(" Ana ");
    // Empty plain text is stored as an empty string, while an empty date, amount or integer is
    // stored as null.
    QTest::newRow("text empty") << Conversao{} << "" << Value("");
    QTest::newRow("trimmed") << Conversao{T::Aparado} << "  Centro  " << Value("Centro");
    QTest::newRow("code as typed") << Conversao{T::Codigo, 4} << "0007" << Value("0007");
    // Masked text is stored as it stands, prompts included, so an untouched mask does not become
    // null.
    QTest::newRow("mask with prompts") << Conversao{T::Mascara, 2} << "(__)____-____" << Value("(__)____-____");
    QTest::newRow("date") << Conversao{T::Data} << "05/03/2024" << Value(QDate(2024, 3, 5));
    QTest::newRow("date empty mask") << Conversao{T::Data} << "__/__/____" << Value::null();
    // A date is stored whole or not at all: missing digits and days the calendar lacks, such as 31
    // February, both give null.
    QTest::newRow("date half typed") << Conversao{T::Data} << "05/03/____" << Value::null();
    QTest::newRow("date impossible") << Conversao{T::Data} << "31/02/2024" << Value::null();
    QTest::newRow("money") << Conversao{T::Dinheiro} << "1.234,56" << Value(Money::fromCents(123456));
    QTest::newRow("money empty") << Conversao{T::Dinheiro} << "" << Value::null();
    // The comma is the decimal mark, so 12.5 gives null and is read neither as 12,50 nor as 125.
    QTest::newRow("money point refused") << Conversao{T::Dinheiro} << "12.5" << Value::null();
    QTest::newRow("int") << Conversao{T::Inteiro} << "42" << Value(qint64(42));
    QTest::newRow("int blanks") << Conversao{T::Inteiro} << " 42 " << Value(qint64(42));
    QTest::newRow("int empty") << Conversao{T::Inteiro} << "" << Value::null();
    QTest::newRow("int not a number") << Conversao{T::Inteiro} << "4a" << Value::null();
    QTest::newRow("ticked") << Conversao{T::SimNao} << "1" << Value(true);
    QTest::newRow("not ticked") << Conversao{T::SimNao} << "0" << Value(false);
}

void TstCampoValor::paraTabela()
{
    QFETCH(Conversao, conversao);
    QFETCH(QString, texto);
    QFETCH(Value, valor);
    QCOMPARE(kelmo::paraTabela(conversao, texto), valor);
}

// Rows must hold text already in the form a box shows. A code typed as 7 with width 4 would come
// back as 0007 and fail, though both conversions were right.
void TstCampoValor::voltaComoMostrado_data()
{
    QTest::addColumn<Conversao>("conversao");
    QTest::addColumn<QString>("texto");
    QTest::newRow("text") << Conversao{} << "Ana Souza";
    QTest::newRow("code") << Conversao{T::Codigo, 6} << "000012";
    QTest::newRow("cpf") << Conversao{T::Mascara, 1} << "529.982.247-25";
    QTest::newRow("empty cpf") << Conversao{T::Mascara, 1} << "___.___.___-__";
    QTest::newRow("cep") << Conversao{T::Mascara, 5} << "080.420-000";
    QTest::newRow("date") << Conversao{T::Data} << "29/02/2024";
    // Passes through null and returns as the empty mask, whereas the empty cpf above is stored as
    // its prompts.
    QTest::newRow("no date") << Conversao{T::Data} << "__/__/____";
    QTest::newRow("money") << Conversao{T::Dinheiro} << "1.234.567,89";
    QTest::newRow("int") << Conversao{T::Inteiro} << "15";
    QTest::newRow("yes") << Conversao{T::SimNao} << "1";
    QTest::newRow("no") << Conversao{T::SimNao} << "0";
}

// What a box shows, stored and shown again, comes back the same.
void TstCampoValor::voltaComoMostrado()
{
    QFETCH(Conversao, conversao);
    QFETCH(QString, texto);
    QCOMPARE(kelmo::paraTela(conversao, kelmo::paraTabela(conversao, texto)), texto);
}

// What an amount box shows once it is left.
void TstCampoValor::formataAoSair_data()
{
    QTest::addColumn<Conversao>("conversao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("fica");
    QTest::newRow("money") << Conversao{T::Dinheiro} << "150" << "150,00";
    QTest::newRow("money, decimals") << Conversao{T::Dinheiro} << "1234,5" << "1.234,50";
    // Text with no digit in it is cleared on leaving, not turned into 0,00.
    QTest::newRow("money, lone comma") << Conversao{T::Dinheiro} << "," << "";
    QTest::newRow("money, empty") << Conversao{T::Dinheiro} << "" << "";
    QTest::newRow("int") << Conversao{T::Inteiro} << "10" << "10";
    QTest::newRow("int, rounded") << Conversao{T::Inteiro} << "1,6" << "2";
    // Leaving the box groups thousands, so 1000 becomes 1.000; the row above rounds 1,6 to 2.
    QTest::newRow("int, thousands") << Conversao{T::Inteiro} << "1000" << "1.000";
    QTest::newRow("int, not a number") << Conversao{T::Inteiro} << "x" << "";
    QTest::newRow("text kept") << Conversao{} << " a " << " a ";
}

void TstCampoValor::formataAoSair()
{
    QFETCH(Conversao, conversao);
    QFETCH(QString, texto);
    QFETCH(QString, fica);
    QCOMPARE(kelmo::formataAoSair(conversao, texto), fica);
}

QTEST_MAIN(TstCampoValor)
#include "tst_campovalor.moc"
