// The fold of prefix searches is one on both engines: the database's ptbr_fold
// folds every text as the program does (Å, Ø, Ł, Ñ, the Portuguese accents in both
// cases, decomposed forms), and a prefix search through it, one through a folded
// search key and a seek by key find the same rows whichever way the text is written.
#include "support/TestContext.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TextFold.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

// The table these tests fill and search. ChaveNome is a folded key declared over Nome, so rows are
// inserted with Codigo and Nome alone. Dobra1 is the index the whole-name seek goes through;
// Dobra2 begins with the key, which the range searches compare.
KELMO_SCHEMA(testTables)
{
    cat.addTable({QStringLiteral("Dobra"),
                  {text("Codigo", 6), text("Nome", 40), foldedKey("ChaveNome", "Nome")},
                  {index("Dobra1", {"Nome"}), index("Dobra2", {"ChaveNome", "Nome"})}});
}

namespace {

// Canonical decomposition: "é" becomes "e" followed by U+0301. Letters such as Ø, Ł and Æ have no
// decomposition and come back unchanged, which is why the data functions compare the result with
// the input before adding a second row.
QString nfd(const QString &s) { return s.normalized(QString::NormalizationForm_D); }

// The database's fold of one text.
QString dobraDoBanco(Database &db, const QString &texto)
{
    // The text goes in as a bound parameter inside the fold expression, so quotes or percent signs
    // in it need no escaping.
    auto r = db.selectOne(QStringLiteral("SELECT %1 AS d").arg(db.foldExpr(QStringLiteral("?"))), {texto},
                          {{"d", ColType::Text}});
    // QVERIFY returns without a value on failure, so it cannot be used in a function that returns
    // a text. qFatal ends the whole test program instead.
    if (!r.ok() || !r.value)
        qFatal("ptbr_fold: %s", qPrintable(r.status.text()));
    return r.value->text(QStringLiteral("d"));
}

// The Codigo of each row found, in ascending order. The queries that pass through here have no
// ORDER BY, so sorting is what makes the result comparable with the expected lists; codes are two
// digits with a leading zero, so text order is also number order.
QStringList codigos(const DbResult<QList<Row>> &r)
{
    if (!r.ok())
        qFatal("%s", qPrintable(r.status.text()));
    QStringList out;
    for (const Row &row : r.value)
        out << row.text(QStringLiteral("Codigo"));
    out.sort();
    return out;
}

// The names searched, one stored decomposed.
const char16_t *const kNomes[] = {
    u"Åsa Fitness",      u"Asa Branca",     u"Øster Academia", u"Oscar Freire",   u"Łukasz Nowak",
    u"Lucas Lima",       u"Ñandu Esportes", u"Nanda Costa",    u"Depósito Central", u"Deposito Norte",
    u"CONCEIÇÃO",        u"Straße Sport",   u"Ærø Gym",        u"Jose\u0301 Alencar", u"Ótica Ímpar",
    u"Ênio Úrsula",      u"Ângela Íris",    u"àquela Güelfa",  u"ÕES Ônix",       u"Ãnimo Ü",
};

} // namespace

// Qt Test calls each _data slot first, then runs the slot of the same name once for every row it
// added. Each run makes its own TestContext, so the rows one run inserts must not show up in the
// exact result lists of the next.
class TstDobra : public QObject {
    Q_OBJECT
private slots:
    void foldsEveryFormAlike_data();
    void foldsEveryFormAlike();
    void databaseFoldsEveryCharacterAsTheProgram();
    void prefixAndKeyFindTheSameRows_data();
    void prefixAndKeyFindTheSameRows();
    void olderFoldIsReplacedOnStart();
};

void TstDobra::foldsEveryFormAlike_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("dobra");
    // Each case is a row name, the text to fold and the fold expected. Texts mix cases so that one
    // row checks both.
    const QList<std::pair<const char *, std::pair<QString, QString>>> casos{
        {"Å", {u"Åsa Fitness å"_qs, u"asa fitness a"_qs}},
        {"Ø", {u"ØSTER ø"_qs, u"oster o"_qs}},
        {"Ł", {u"Łódź ł"_qs, u"lodz l"_qs}},
        {"Ñ", {u"Ñandu ñ"_qs, u"nandu n"_qs}},
        {"á à â ã", {u"ÁÀÂÃ áàâã"_qs, u"aaaa aaaa"_qs}},
        {"é ê", {u"ÉÊ éê"_qs, u"ee ee"_qs}},
        {"í", {u"Í í"_qs, u"i i"_qs}},
        {"ó ô õ", {u"ÓÔÕ óôõ"_qs, u"ooo ooo"_qs}},
        {"ú ü", {u"ÚÜ úü"_qs, u"uu uu"_qs}},
        {"ç", {u"Ç ç CONCEIÇÃO"_qs, u"c c conceicao"_qs}},
        {"Depó", {u"Depósito Central"_qs, u"deposito central"_qs}},
        {"ß", {u"Straße ẞ"_qs, u"strasse ss"_qs}},
        {"Æ", {u"Ærø æ"_qs, u"aero ae"_qs}},
        {"Œ", {u"Œuvre œ"_qs, u"oeuvre oe"_qs}},
        {"Đ", {u"Đorđe"_qs, u"dorde"_qs}},
        {"Ħ", {u"Ħamrun ħ"_qs, u"hamrun h"_qs}},
        {"ı İ", {u"DİYARBAKIR ı"_qs, u"diyarbakir i"_qs}},
        {"Ǿ", {u"Ǿ ǿ"_qs, u"o o"_qs}},
        {"two accents", {u"Ḗ ṏ"_qs, u"e o"_qs}},
        {"accents out of order", {u"o\u0323\u0301 o\u0301\u0323"_qs, u"o o"_qs}},
        {"final sigma", {u"ΟΔΟΣ οδος"_qs, u"οδοσ οδοσ"_qs}},
        {"ASCII", {u"Maria DA Silva 10% _!"_qs, u"maria da silva 10% _!"_qs}},
        {"Cyrillic", {u"Ёлка"_qs, u"елка"_qs}},
        {"outside the BMP", {u"\U00010400x"_qs, u"\U00010428x"_qs}},
    };
    // A case gives a second row when decomposing changes its text. "Łódź ł" gets one, because ó
    // and ź come apart while Ł stays; "Straße ẞ" does not. The accents out of order also get one:
    // decomposition puts U+0323 before U+0301, so the second "o" is reordered to match the first.
    for (const auto &[nome, c] : casos) {
        QTest::newRow(nome) << c.first << c.second;
        if (nfd(c.first) != c.first)
            QTest::addRow("%s decomposed", nome) << nfd(c.first) << c.second;
    }
}

// The program's fold, the database's, and the folded search key.
void TstDobra::foldsEveryFormAlike()
{
    // The last comparison needs no knowledge of how a key is built: the key of the text must equal
    // the key of its already folded form, so folding a second time may change nothing.
    QFETCH(QString, texto);
    QFETCH(QString, dobra);
    TestContext t;
    QCOMPARE(foldText(texto), dobra);
    QCOMPARE(dobraDoBanco(t.db(), texto), dobra);
    QCOMPARE(searchKey(KeyKind::Folded, texto), searchKey(KeyKind::Folded, dobra));
}

// Every character of the Basic Multilingual Plane but the controls, surrogates,
// private use and noncharacters, alone, and each after a capital sigma (a word's
// last letter): the database folds it as the program does.
void TstDobra::databaseFoldsEveryCharacterAsTheProgram()
{
    TestContext t;
    Database &db = t.db();
    QStringList textos;
    // Starting at 0x20 also keeps the line feed out of the texts, which the PostgreSQL branch
    // relies on when it joins and splits them by line.
    for (char32_t c = 0x20; c <= 0xFFFD; ++c) {
        // Surrogates end at U+DFFF and private use begins at U+E000, so the single range D800 to
        // F8FF covers both.
        if ((c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xF8FF) || (c >= 0xFDD0 && c <= 0xFDEF))
            continue;
        const QString s = QString::fromUcs4(&c, 1);
        // Two entries per character, alone and then after Σ. A lower-casing that looks at
        // neighbouring letters may turn a closing Σ into ς, whereas the fold expected here is σ
        // wherever it stands.
        textos << s << u"Σ"_qs + s;
    }
    QStringList doBanco;
    // Both branches must leave doBanco in the order of textos, since the comparison below pairs
    // them by position.
    if (db.isSQLite()) {
        for (const QString &s : std::as_const(textos))
            doBanco << dobraDoBanco(db, s);
    } else {
        // One statement: the texts one a line, folded in their order.
        auto r = db.select(QStringLiteral("SELECT ptbr_fold(c) AS d FROM regexp_split_to_table(?, E'\\n') "
                                          "WITH ORDINALITY AS x(c, n) ORDER BY n"),
                           {textos.join(u'\n')}, {{"d", ColType::Text}});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        for (const Row &row : std::as_const(r.value))
            doBanco << row.text(QStringLiteral("d"));
    }
    // Guards the indexing below: a failed comparison returns from the test here, so doBanco[i] is
    // not read past its end if the split gave fewer lines.
    QCOMPARE(doBanco.size(), textos.size());
    // Differences are gathered and shown together, at most 40, rather than stopping at the first.
    // The last UTF-16 unit is the character under test in both entries, as these characters take
    // one unit each: å is reported as U+00e5 alone and after Σ. The three texts are replaced in
    // one arg call, so a percent sign among them is not taken for a place marker.
    QStringList diferentes;
    for (qsizetype i = 0; i < textos.size(); ++i)
        if (doBanco[i] != foldText(textos[i]))
            diferentes << QStringLiteral("U+%1 %2: %3 / %4")
                              .arg(textos[i].back().unicode(), 4, 16, QLatin1Char('0'))
                              .arg(textos[i], doBanco[i], foldText(textos[i]));
    QVERIFY2(diferentes.isEmpty(), qPrintable(diferentes.mid(0, 40).join(u'\n')));
}

// Codes follow the position in kNomes: Åsa Fitness is 01, Ãnimo Ü is 20. The two expected lists
// differ because a prefix ignores accents and case while a whole name ignores only case:
// "conceicao" begins row 11 but equals no name, and "Conceição" does both. "øs" folds to "os", so
// it finds 03 (Øster) and 04 (Oscar).
void TstDobra::prefixAndKeyFindTheSameRows_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QStringList>("comecam");  // the rows whose names begin with it
    QTest::addColumn<QStringList>("iguais");   // the rows a seek of it as a whole name finds
    const QList<std::tuple<const char *, QString, QStringList, QStringList>> casos{
        {"asa", u"asa"_qs, {"01", "02"}, {}},
        {"ÅSA", u"ÅSA"_qs, {"01", "02"}, {}},
        {"Åsa fitness", u"Åsa fitness"_qs, {"01"}, {"01"}},
        {"øst", u"øst"_qs, {"03"}, {}},
        {"øs", u"øs"_qs, {"03", "04"}, {}},
        {"os", u"os"_qs, {"03", "04"}, {}},
        {"ØSTER ACADEMIA", u"ØSTER ACADEMIA"_qs, {"03"}, {"03"}},
        {"łu", u"łu"_qs, {"05", "06"}, {}},
        {"Łukasz nowak", u"Łukasz nowak"_qs, {"05"}, {"05"}},
        {"ñ", u"ñ"_qs, {"07", "08"}, {}},
        {"Depó", u"Depó"_qs, {"09", "10"}, {}},
        {"DEPÓSITO C", u"DEPÓSITO C"_qs, {"09"}, {}},
        {"depósito central", u"depósito central"_qs, {"09"}, {"09"}},
        {"conceicao", u"conceicao"_qs, {"11"}, {}},
        {"Conceição", u"Conceição"_qs, {"11"}, {"11"}},
        {"strass", u"strass"_qs, {"12"}, {}},
        {"aero", u"aero"_qs, {"13"}, {}},
        {"josé", u"josé"_qs, {"14"}, {}},
        {"JOSÉ ALENCAR", u"JOSÉ ALENCAR"_qs, {"14"}, {"14"}},
        {"otica i", u"otica i"_qs, {"15"}, {}},
        {"Ótica Ímpar", u"Ótica Ímpar"_qs, {"15"}, {"15"}},
        {"enio u", u"enio u"_qs, {"16"}, {}},
        {"ÊNIO ÚRSULA", u"ÊNIO ÚRSULA"_qs, {"16"}, {"16"}},
        {"angela iris", u"angela iris"_qs, {"17"}, {}},
        {"ÂNGELA ÍRIS", u"ÂNGELA ÍRIS"_qs, {"17"}, {"17"}},
        {"aquela guelfa", u"aquela guelfa"_qs, {"18"}, {}},
        {"ÀQUELA GÜELFA", u"ÀQUELA GÜELFA"_qs, {"18"}, {"18"}},
        {"oes onix", u"oes onix"_qs, {"19"}, {}},
        {"Ões ônix", u"Ões ônix"_qs, {"19"}, {"19"}},
        {"an", u"an"_qs, {"17", "20"}, {}},
        {"ãnimo ü", u"ãnimo ü"_qs, {"20"}, {"20"}},
        {"accent apart", u"Asa fitness"_qs, {"01"}, {}},
        {"none", u"zz"_qs, {}, {}},
    };
    for (const auto &[nome, digitado, comecam, iguais] : casos) {
        // The decomposed spelling must find exactly the same rows. "josé" also works the other way
        // round, as name 14 is stored decomposed and typed here composed.
        QTest::newRow(nome) << digitado << comecam << iguais;
        if (nfd(digitado) != digitado)
            QTest::addRow("%s decomposed", nome) << nfd(digitado) << comecam << iguais;
    }
}

// A prefix search through the database's fold and one through the folded search
// key find the rows the fold says; a seek by key the names equal but for case.
void TstDobra::prefixAndKeyFindTheSameRows()
{
    QFETCH(QString, digitado);
    QFETCH(QStringList, comecam);
    QFETCH(QStringList, iguais);
    TestContext t;
    Database &db = t.db();
    Table tabela = db.table(QStringLiteral("Dobra"));
    // The counter is raised before use, so the first name gets "01". These codes are what the
    // expected lists hold; reordering kNomes or inserting a name in the middle shifts them.
    int n = 0;
    for (const char16_t *nome : kNomes)
        QVERIFY(tabela.insert(Row{{"Codigo", QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0'))},
                                  {"Nome", QString::fromUtf16(nome)}})
                    .ok());
    // First way: the database folds Nome itself while searching, without using the stored key.
    const QStringList porDobra =
        codigos(db.select(QStringLiteral("SELECT Codigo FROM Dobra WHERE %1").arg(db.startsWithExpr(QStringLiteral("Nome"))),
                          {Database::likePrefix(digitado)}));
    QCOMPARE(porDobra, comecam);
    // Second way: a half-open range over the stored key, from the folded prefix up to, but not
    // including, the end computed from it. It finds the same rows only if the insert filled
    // ChaveNome from Nome.
    const QString chave = searchKey(KeyKind::Folded, digitado);
    const QStringList porChave = codigos(db.select(QStringLiteral("SELECT Codigo FROM Dobra WHERE ChaveNome >= ? AND "
                                                                  "ChaveNome < ?"),
                                                   {chave, foldedKeyEnd(chave)}));
    QCOMPARE(porChave, comecam);
    // Third way: plain equality on Nome with no fold in the statement, so "Asa fitness" must not
    // find "Åsa Fitness", while "Åsa fitness" must.
    const QStringList porIgualdade =
        codigos(db.select(QStringLiteral("SELECT Codigo FROM Dobra WHERE Nome = ?"), {digitado}));
    QCOMPARE(porIgualdade, iguais);
    // A seek yields one row or none, and none is still a successful result. Taking the first
    // expected code with mid gives an empty list when no name matches, so both outcomes compare
    // the same way.
    auto achado = tabela.seek(QStringLiteral("Dobra1"), {digitado});
    QVERIFY(achado.ok());
    QCOMPARE(achado.value ? QStringList{achado.value->text(QStringLiteral("Codigo"))} : QStringList{},
             iguais.mid(0, 1));
}

// A database of the version before this fold (8): the start makes PostgreSQL's
// ptbr_fold again and computes every folded key again from its name.
void TstDobra::olderFoldIsReplacedOnStart()
{
    // The context's database starts out current, so the rows are inserted normally and then set
    // back by the statements below.
    TestContext t;
    Table tabela = t.db().table(QStringLiteral("Dobra"));
    QVERIFY(tabela.insert(Row{{"Codigo", "01"}, {"Nome", u"Øster Academia"_qs}}).ok());
    QVERIFY(tabela.insert(Row{{"Codigo", "02"}, {"Nome", u"Asa Branca"_qs}}).ok());
    // The stale key keeps its ø, so a search for "oster" would miss row 01 until the key is
    // computed again. The version and the signature are set back as well, so the next start finds
    // a schema that does not match the program's.
    QStringList antigo{QStringLiteral("UPDATE Dobra SET ChaveNome = 'øster academia' WHERE Codigo = '01'"),
                       QStringLiteral("UPDATE VersaoEsquema SET Versao = 8"),
                       QStringLiteral("DELETE FROM AssinaturaEsquema")};
    // On PostgreSQL the function lives in the database and is replaced by one whose translate list
    // lacks Ø and ø, so "Øster" is only lower-cased, to "øster".
    if (!t.db().isSQLite())
        antigo << QStringLiteral("CREATE OR REPLACE FUNCTION ptbr_fold(text) RETURNS text AS $$ SELECT "
                                 "lower(translate($1, 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', "
                                 "'AAAAAEEEEIIIIOOOOOUUUUCNaaaaaeeeeiiiiooooouuuucn')) $$ LANGUAGE sql IMMUTABLE");
    for (const QString &sql : std::as_const(antigo)) {
        auto r = t.db().exec(sql);
        QVERIFY2(r.ok(), qPrintable(sql + u": "_qs + r.status.text()));
    }
    // Confirms the starting point before the upgrade: the old fold is in force on PostgreSQL,
    // while SQLite already gives the current one and has only its stored key out of date.
    QCOMPARE(dobraDoBanco(t.db(), u"Øster"_qs), t.db().isSQLite() ? u"oster"_qs : u"øster"_qs);
    // A second opening of the same database, whose migrate does the work under test; the checks
    // from here on go through this connection.
    auto aberta = Database::open(t.dbSpec);
    QVERIFY(aberta.ok());
    QVERIFY(aberta.value->migrate().ok());
    QCOMPARE(aberta.value->storedSchemaVersion(), Catalogue::instance().schemaVersion());
    // Keeps the test meaningful: the 8 written above must be older than the program's version.
    QVERIFY(Catalogue::instance().schemaVersion() >= 9);
    Database &db = *aberta.value;
    QCOMPARE(dobraDoBanco(db, u"Øster"_qs), u"oster"_qs);
    auto r = db.select(QStringLiteral("SELECT Codigo, Nome, ChaveNome FROM Dobra ORDER BY Codigo"));
    QVERIFY(r.ok());
    QCOMPARE(r.value.size(), 2);
    // Compares each stored key with the one the program computes from the stored name. Row 02 was
    // not altered, so this also shows that the upgrade leaves a correct key correct.
    for (const Row &row : std::as_const(r.value))
        QCOMPARE(row.text(QStringLiteral("ChaveNome")), searchKey(KeyKind::Folded, row.text(QStringLiteral("Nome"))));
    // Finally the two kinds of prefix search, by key range and by the database's fold, must both
    // reach row 01 from "oster".
    const QString chave = searchKey(KeyKind::Folded, u"oster"_qs);
    QCOMPARE(codigos(db.select(QStringLiteral("SELECT Codigo FROM Dobra WHERE ChaveNome >= ? AND ChaveNome < ?"),
                               {chave, foldedKeyEnd(chave)})),
             QStringList{"01"});
    QCOMPARE(codigos(db.select(QStringLiteral("SELECT Codigo FROM Dobra WHERE %1").arg(db.startsWithExpr(QStringLiteral("Nome"))),
                               {Database::likePrefix(u"oster"_qs)})),
             QStringList{"01"});
}

// Defines main, which runs the slots of the class. The moc output is included after it because a
// Q_OBJECT class declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TstDobra)
#include "tst_dobra.moc"
