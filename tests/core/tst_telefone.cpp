// The rules of a phone number apart from any box: what a pasted text gives, how a
// stored text is shown, and what a digit typed or taken out makes.
#include "core/Formatacao.h"
#include "core/Telefone.h"
#include "data/Value.h"
#include <QTest>

using namespace kelmo;

// Table-driven: QTest fills the rows from the slot ending in _data and runs the slot of the same
// name once for each. In the tests of functions that return an optional, value_or turns "no
// result" into an empty string, so an empty expected column means refused.
class TstTelefone : public QObject {
    Q_OBJECT
private slots:
    void numeroColado_data();
    void numeroColado();
    void semDdd_data();
    void semDdd();
    void pedaco_data();
    void pedaco();
    void mostrado_data();
    void mostrado();
    void digitoAlemDoFim_data();
    void digitoAlemDoFim();
    void voltaParaOito_data();
    void voltaParaOito();
    void digitoDigitado_data();
    void digitoDigitado();
    void apagados_data();
    void apagados();
    void lugarDoDigito_data();
    void lugarDoDigito();
    void vagaEntreDigitos_data();
    void vagaEntreDigitos();
};

void TstTelefone::numeroColado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos"); // empty: not a number
    QTest::newRow("eight digits bare") << "1133334444" << "1133334444";
    QTest::newRow("nine digits bare") << "11987654321" << "11987654321";
    QTest::newRow("nine digits written") << "(11) 98765-4321" << "11987654321";
    QTest::newRow("as the box shows it") << "(11)3333-4444" << "1133334444";
    QTest::newRow("points and blanks") << " 11 3333.4444\n" << "1133334444";
    QTest::newRow("en dash") << "(11) 98765\u20134321" << "11987654321";
    // A leading 55 is dropped when a whole number follows it: 55 11 3333-4444 has twelve digits
    // and leaves the ten of 1133334444.
    QTest::newRow("plus country eight") << "+55 11 3333-4444" << "1133334444";
    QTest::newRow("plus country nine") << "+55 (11) 98765-4321" << "11987654321";
    QTest::newRow("country eight") << "55 11 3333-4444" << "1133334444";
    QTest::newRow("country nine") << "5511987654321" << "11987654321";
    // Eleven digits are already area code and nine-digit number, so this 55 is kept; the row below
    // has twelve digits and loses one 55 of its two.
    QTest::newRow("area code 55 nine") << "(55) 98765-4321" << "55987654321";
    QTest::newRow("area code 55 with country") << "+55 55 3333-4444" << "5533334444";
    // The 0 dialled before an area code is dropped: 01133334444 has eleven digits and leaves ten.
    QTest::newRow("trunk prefix eight") << "(011) 3333-4444" << "1133334444";
    QTest::newRow("trunk prefix nine") << "011 98765-4321" << "11987654321";
    // Text copied from other programs may carry invisible direction and joining characters. They
    // are skipped wherever they stand, not treated as letters, which would refuse the text.
    QTest::newRow("direction marks") << "\u202A(11) 98765-4321\u202C\u200E" << "11987654321";
    QTest::newRow("marks inside") << "+55\u200F 11\u2066 3333\u2069-4444\u200B" << "1133334444";
    QTest::newRow("word joiner and byte order mark") << "\uFEFF11\u20603333\u20654444" << "1133334444";
    // Without its leading 0 this would read as area code 80, and an area code with a 0 in it is
    // refused. The 0300 row fails the same way with 30.
    QTest::newRow("0800 number") << "0800 123 4567" << "";
    QTest::newRow("0300 number") << "0300 123 4567" << "";
    QTest::newRow("letters") << "Fone: 11 3333-4444" << "";
    QTest::newRow("word") << "abc" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("another country") << "+1 212 555 1234" << "";
    // A plus promises a country code, so 11 after it is not taken as an area code although the ten
    // digits alone would be a number.
    QTest::newRow("plus without country") << "+11 3333-4444" << "";
    QTest::newRow("plus after digits") << "11+3333-4444" << "";
    // After the 55 only nine digits remain, one short of an area code with an eight-digit number.
    QTest::newRow("country and too few") << "+55 11 333-4444" << "";
    QTest::newRow("area code with 0") << "(01) 3333-4444" << "";
    QTest::newRow("area code ending in 0") << "(10) 3333-4444" << "";
    // The first digit after the area code decides: an eight-digit number may not start with 1, and
    // a nine-digit one must start with 9.
    QTest::newRow("eight starting with 1") << "(11) 1234-5678" << "";
    QTest::newRow("nine not starting with 9") << "(11) 88765-4321" << "";
    QTest::newRow("twelve digits") << "11 98765-43210" << "";
    QTest::newRow("two numbers") << "11 3333-4444 / 11 5555-6666" << "";
    QTest::newRow("without area code") << "3333-4444" << "";
    // Blanks, points, dashes and brackets are accepted between digits; a slash is not, even where
    // the digits alone would make a number.
    QTest::newRow("slash") << "11/3333-4444" << "";
}

void TstTelefone::numeroColado()
{
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    const std::optional<QString> n = numeroTelefone(texto);
    QCOMPARE(n.value_or(QString()), digitos);
}

void TstTelefone::semDdd_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos");
    QTest::newRow("eight") << "3333-4444" << "33334444";
    QTest::newRow("nine") << "98765 4321" << "987654321";
    QTest::newRow("eight starting with 1") << "1333-4444" << "";
    QTest::newRow("nine not starting with 9") << "88765-4321" << "";
    // Ten digits belong to numeroTelefone; here a text counts when it has eight or nine digits and
    // no area code.
    QTest::newRow("with area code") << "1133334444" << "";
    QTest::newRow("seven") << "333-4444" << "";
    QTest::newRow("plus") << "+3333-4444" << "";
}

void TstTelefone::semDdd()
{
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    QCOMPARE(numeroSemDdd(texto).value_or(QString()), digitos);
}

void TstTelefone::pedaco_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pedaco");
    // A piece has one to seven digits, with separators allowed. From eight digits on the text
    // could be a number by itself, so it is no longer a piece.
    QTest::newRow("area code") << "(11)" << true;
    QTest::newRow("seven digits") << "333-4444" << true;
    QTest::newRow("one digit") << "5" << true;
    QTest::newRow("eight digits") << "3333-4444" << false;
    QTest::newRow("no digit") << "()-" << false;
    QTest::newRow("a letter") << "11a" << false;
    QTest::newRow("plus") << "+55" << false;
    QTest::newRow("with direction marks") << "\u202A3232\u202C" << true;
}

void TstTelefone::pedaco()
{
    QFETCH(QString, texto);
    QFETCH(bool, pedaco);
    QCOMPARE(pedacoDeTelefone(texto), pedaco);
}

// A stored text as a phone box shows it, and as the registers' conversion of a
// phone column (FormataMascara kind 2) gives it.
void TstTelefone::mostrado_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("eight digits") << "(11)3333-4444" << "(11)3333-4444";
    QTest::newRow("nine digits") << "(11)98765-4321" << "(11)98765-4321";
    // Bare digits get the mask their count calls for: eleven give the fourteen-character form, ten
    // the thirteen-character one.
    QTest::newRow("nine bare") << "11987654321" << "(11)98765-4321";
    QTest::newRow("partly typed") << "(11)333_-____" << "(11)333_-____";
    // The empty place is kept where it is, so the text stays in the nine-digit form and its digits
    // do not close up.
    QTest::newRow("nine with a place empty") << "(11)98_65-4321" << "(11)98_65-4321";
    QTest::newRow("empty mask") << "(__)____-____" << "(__)____-____";
    QTest::newRow("empty") << "" << "(__)____-____";
    QTest::newRow("blank") << "   " << "(__)____-____";
    // Older texts have no area code; the digits stay in the number part and the area code is shown
    // empty instead of taking the first two.
    QTest::newRow("old fax") << "3333-4444" << "(__)3333-4444";
    QTest::newRow("old empty fax") << "____-____" << "(__)____-____";
    QTest::newRow("old half fax") << "3333-____" << "(__)3333-____";
    // The blank after the bracket counts as an empty first place, so 312 lands in places two to
    // four of the number.
    QTest::newRow("a space takes a place") << "(11) 312" << "(11)_312-____";
}

void TstTelefone::mostrado()
{
    QFETCH(QString, guardado);
    QFETCH(QString, mostrado);
    QCOMPARE(telefoneNaMascara(guardado), mostrado);
    QCOMPARE(FormataMascara(Value(guardado), 2), mostrado);
    // The length tells the form: eleven places with two brackets and a dash make 14 characters,
    // ten places make 13.
    QCOMPARE(mascaraDoTelefone(mostrado), QString(mostrado.size() == 14 ? "(##)#####-####" : "(##)####-####"));
}

void TstTelefone::digitoAlemDoFim_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("digito");
    QTest::addColumn<QString>("fica"); // empty: the digit does not fit
    // The ten digits and the new one are read together: 11 then 987654321 starts with 9, so the
    // number grows to nine digits.
    QTest::newRow("eight grows to nine") << "1198765432" << "1" << "11987654321";
    // 55 then 113333444 is no nine-digit number, but 55 may be a country code still being typed,
    // so the eleven digits are held until the next one decides.
    QTest::newRow("country code begun") << "5511333344" << "4" << "55113333444";
    QTest::newRow("not a number, no country") << "1133334444" << "5" << "";
    // The twelfth digit completes 55 11 3333-4444, and the 55 is dropped. The first row with a
    // country code begun leads here.
    QTest::newRow("country code eight") << "55113333444" << "4" << "1133334444";
    // With twelve digits the part after 55 is a whole eight-digit number, 11 9876-5432; a further
    // digit can then make it nine as in the first row.
    QTest::newRow("country code nine, first") << "55119876543" << "2" << "1198765432";
    QTest::newRow("nine full") << "11987654321" << "0" << "";
    // What follows the 55 is 0113334444 in length ten but with area code 01, so the country
    // reading fails as well.
    QTest::newRow("country code, then no number") << "55011333344" << "4" << "";
    QTest::newRow("not a digit") << "1198765432" << "x" << "";
}

void TstTelefone::digitoAlemDoFim()
{
    QFETCH(QString, digitos);
    QFETCH(QString, digito);
    QFETCH(QString, fica);
    // Inside this class the test slot hides the free function of the same name, so kelmo:: is
    // needed. front() needs a text that is not empty, and the rows give one character.
    QCOMPARE(kelmo::digitoAlemDoFim(digitos, digito.front()).value_or(QString()), fica);
}

void TstTelefone::voltaParaOito_data()
{
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("oito"); // empty: stays as it is
    // With the last place empty the ten digits left are laid out again as area code and eight:
    // 98765-432_ becomes 9876-5432.
    QTest::newRow("last digit taken") << "(11)98765-432_" << "(11)9876-5432";
    QTest::newRow("several taken") << "(11)987__-____" << "(11)987_-____";
    QTest::newRow("empty") << "(__)_____-____" << "(__)____-____";
    QTest::newRow("whole nine") << "(11)98765-4321" << "";
    // A gap with digits after it is a number being corrected, so the form must not change under
    // the user.
    QTest::newRow("a place empty between") << "(11)98_65-4321" << "";
    QTest::newRow("eight-digit form") << "(11)9876-543_" << "";
}

void TstTelefone::voltaParaOito()
{
    QFETCH(QString, mostrado);
    QFETCH(QString, oito);
    QCOMPARE(naFormaOito(mostrado).value_or(QString()), oito);
}

// A digit typed at a place of the box's places as shown ("_" an empty one).
void TstTelefone::digitoDigitado_data()
{
    QTest::addColumn<QString>("vagas");
    QTest::addColumn<int>("lugar");
    QTest::addColumn<QString>("digito");
    QTest::addColumn<QString>("fica"); // empty: refused
    QTest::newRow("into an empty place") << "__________" << 0 << "1" << "1_________";
    QTest::newRow("after the area code") << "11________" << 2 << "3" << "113_______";
    QTest::newRow("inserted into eight makes nine") << "1198765432" << 2 << "9" << "11998765432";
    // Digits from the place on move one to the right into the first empty place; the text keeps
    // its length of ten.
    QTest::newRow("inserted into a part") << "113334____" << 5 << "3" << "1133334___";
    // The shift stops at the gap: 5 goes in at place 2, 9876 moves right and fills it, and 432
    // stays where it was.
    QTest::newRow("inserted before a gap") << "119876_432" << 2 << "5" << "1159876432";
    QTest::newRow("inserted into nine with a gap") << "1198_654321" << 3 << "7" << "11978654321";
    QTest::newRow("into a whole nine") << "11987654321" << 2 << "9" << "";
    // Growing to eleven digits would give 11 333334444, a nine-digit number that does not start
    // with 9.
    QTest::newRow("into eight, making no number") << "1133334444" << 2 << "3" << "";
    // The trunk 0 is swallowed: the places come back unchanged, which is a result and not a
    // refusal, so the user can go on with the area code.
    QTest::newRow("trunk prefix") << "__________" << 0 << "0" << "__________";
    QTest::newRow("trunk prefix before a number") << "1133334444" << 0 << "0" << "1133334444";
    QTest::newRow("0800: the area code's 0") << "8_________" << 1 << "0" << "";
    QTest::newRow("before the area code's digit") << "1_________" << 0 << "2" << "21________";
    // Inserting 2 would push the 0 into second place and make area code 20.
    QTest::newRow("a 0 shifted into the area code") << "0_________" << 0 << "2" << "";
    // A place equal to the length means past the end, where the rules of digitoAlemDoFim apply.
    QTest::newRow("past a whole eight") << "1198765432" << 10 << "1" << "11987654321";
    QTest::newRow("past eight, no number") << "1133334444" << 10 << "5" << "";
    QTest::newRow("past a whole nine") << "11987654321" << 11 << "0" << "";
    // Past the end a digit is taken when the places before it are full; here one is still empty.
    QTest::newRow("past a place empty") << "11987_5432" << 10 << "1" << "";
    QTest::newRow("country code past the end") << "55113333444" << 11 << "4" << "1133334444";
    QTest::newRow("not a digit") << "__________" << 0 << "x" << "";
}

void TstTelefone::digitoDigitado()
{
    QFETCH(QString, vagas);
    QFETCH(int, lugar);
    QFETCH(QString, digito);
    QFETCH(QString, fica);
    QCOMPARE(kelmo::digitoDigitado(vagas, lugar, digito.front()).value_or(QString()), fica);
}

void TstTelefone::apagados_data()
{
    QTest::addColumn<QString>("vagas");
    QTest::addColumn<int>("lugar");
    QTest::addColumn<int>("quantos");
    QTest::addColumn<QString>("fica");
    QTest::newRow("one inside nine") << "11998765432" << 2 << 1 << "1198765432_";
    QTest::newRow("the last") << "1133334444" << 9 << 1 << "113333444_";
    QTest::newRow("in the area code") << "1133334444" << 1 << 1 << "133334444_";
    // Four digits go from place 2 and the rest closes up: 11 and 4444 remain, with four empty
    // places added at the end.
    QTest::newRow("several") << "1133334444" << 2 << 4 << "114444____";
    // Unlike an insertion, a removal does not stop at a gap: the gap moves left with the digits
    // after it.
    QTest::newRow("before a gap") << "113_334444" << 2 << 1 << "11_334444_";
}

void TstTelefone::apagados()
{
    QFETCH(QString, vagas);
    QFETCH(int, lugar);
    QFETCH(int, quantos);
    QFETCH(QString, fica);
    QCOMPARE(lugaresApagados(vagas, lugar, quantos), fica);
}

void TstTelefone::lugarDoDigito_data()
{
    QTest::addColumn<QString>("vagas");
    QTest::addColumn<int>("lugar");
    QTest::addColumn<int>("fica");
    QTest::newRow("before a digit") << "1133334444" << 4 << 4;
    QTest::newRow("the first empty") << "113333____" << 6 << 6;
    // A place among empty ones moves back to the first of them, right after the last digit before
    // it, so that typing leaves no gap.
    QTest::newRow("after empty places") << "113333____" << 8 << 6;
    QTest::newRow("past the last") << "1133334444" << 10 << 10;
    QTest::newRow("empty area code") << "__33334444" << 1 << 0;
    QTest::newRow("empty box") << "__________" << 5 << 0;
}

void TstTelefone::lugarDoDigito()
{
    QFETCH(QString, vagas);
    QFETCH(int, lugar);
    QFETCH(int, fica);
    QCOMPARE(kelmo::lugarDoDigito(vagas, lugar), fica);
}

void TstTelefone::vagaEntreDigitos_data()
{
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("vaga");
    QTest::newRow("whole eight") << "(11)3322-1100" << false;
    QTest::newRow("whole nine") << "(11)98765-4321" << false;
    QTest::newRow("empty") << "(__)____-____" << false;
    QTest::newRow("not finished") << "(11)3322-11__" << false;
    // An area code that is wholly empty is an old number without one, not a gap; half an area
    // code, as in (1_), is a gap.
    QTest::newRow("old, no area code") << "(__)3322-1100" << false;
    QTest::newRow("inside the number") << "(11)90_65-4321" << true;
    // A gap is an empty place with a digit somewhere after it; empty places at the end mean a
    // number not finished.
    QTest::newRow("after the dash") << "(11)98760-_321" << true;
    QTest::newRow("half an area code") << "(1_)3322-1100" << true;
    QTest::newRow("last place only") << "(11)3322-110_" << false;
}

void TstTelefone::vagaEntreDigitos()
{
    QFETCH(QString, mostrado);
    QFETCH(bool, vaga);
    QCOMPARE(kelmo::vagaEntreDigitos(mostrado), vaga);
}

QTEST_GUILESS_MAIN(TstTelefone)
#include "tst_telefone.moc"
