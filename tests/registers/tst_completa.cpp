// City and district completion by the search keys. The answers are compared with
// today's: the statement the completion ran before the keys (every name folded by
// the database and matched by LIKE, the matches in name order, a name beginning with
// the typed letters accents included preferred), run on the same database, on both
// engines. And the keys themselves: kept on every write, filled for rows stored
// before them, in the order of the text collation.
#include "support/TestContext.h"
#include "data/Schema.h"
#include "data/TextCompare.h"
#include "registers/endereco/EnderecoRegras.h"
#include <QSet>
#include <QTest>
#include <algorithm>
#include <random>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::endereco;

namespace {

// ---- today's completion, as the program ran it before the search keys

std::optional<QString> cidadeAntes(AppContext &ctx, const QString &digitado)
{
    Database &db = ctx.database();
    auto r = db.select(QStringLiteral("SELECT municipio FROM Cidade WHERE %1 ORDER BY municipio")
                           .arg(db.startsWithExpr(QStringLiteral("municipio"))),
                       {Database::likePrefix(digitado)});
    if (!r.ok() || r.value.isEmpty())
        return std::nullopt;
    for (const Row &row : std::as_const(r.value)) {
        const QString nome = row.text(QStringLiteral("municipio"));
        if (nome.startsWith(digitado, Qt::CaseInsensitive))
            return nome;
    }
    return r.value.first().text(QStringLiteral("municipio"));
}

std::optional<QString> bairroAntes(AppContext &ctx, const QString &cidade, const QString &digitado)
{
    Database &db = ctx.database();
    auto r = db.select(QStringLiteral("SELECT Descricao FROM Bairro WHERE %1 AND %2 = %3 ORDER BY Descricao")
                           .arg(db.startsWithExpr(QStringLiteral("Descricao")), db.foldExpr(QStringLiteral("Cidade")),
                                db.foldExpr(QStringLiteral("?"))),
                       {Database::likePrefix(digitado), cidade});
    if (!r.ok() || r.value.isEmpty())
        return std::nullopt;
    return r.value.first().text(QStringLiteral("Descricao"));
}

// What a seek in byte order on the lower-cased name would answer: the trap the keys
// must avoid.
std::optional<QString> emOrdemDeBytes(const QStringList &nomes, const QString &digitado)
{
    std::optional<QString> melhor;
    for (const QString &n : nomes)
        if (n.startsWith(digitado, Qt::CaseInsensitive)
            && (!melhor || n.toCaseFolded().toUtf8() < melhor->toCaseFolded().toUtf8()))
            melhor = n;
    return melhor;
}

QString mostra(const std::optional<QString> &s)
{
    return s ? QStringLiteral("\"%1\"").arg(*s) : QStringLiteral("(none)");
}

void poeCidades(TestContext &t, const QStringList &nomes)
{
    for (const QString &n : nomes) {
        auto r = t.db().table("Cidade").insert(Row{{"municipio", n}, {"estado", "SP"}});
        QVERIFY2(r.ok(), qPrintable(n + ": " + r.status.text()));
    }
}

const QStringList &cidades()
{
    static const QStringList c = {
        "Boa Açu", "Boa Alegre do Piauí", "Boa Esperança", "Boa Vista", "Bocaiúva", "Bom Jesus",
        "São Paulo", "São Pedro", "Santos", "Santo André", "Santa Rita", "Sabará", "Saúde",
        "Águas de Lindóia", "Água Boa", "Aguaí", "Agudos", "Agrestina", "Abaeté", "Álvares Machado", "Ângulo",
        "Itá", "Itaberá", "Itabuna", "Itu", "Itupeva", "Içara",
        "Lagoa Alta", "Lagoa Áurea", "Lagoa Azul", "Olho-d'Água", "Olho d'Água das Flores", "Pau-d'Arco",
        "Vila 5", "Vila 5!", "Vila 50%", "Vila 50_", "Vila_Nova", "Vila-Nova", "Vila'Nova", "Vila (Centro)",
        "Xique-Xique", "Zé Doca", "Ze Vila", "Zortéa",
    };
    return c;
}

// The typed texts a box sees: as stored, lower case, capitals, without accents, and
// with an accent the stored name lacks on its last letter.
QStringList formas(const QString &prefixo)
{
    static const QHash<QChar, QChar> acento{{u'a', u'á'}, {u'e', u'ê'}, {u'i', u'í'}, {u'o', u'õ'},
                                            {u'u', u'ú'}, {u'c', u'ç'}, {u'A', u'Ã'}, {u'O', u'Ô'}};
    QStringList f{prefixo, prefixo.toLower(), prefixo.toUpper(), foldText(prefixo)};
    if (!prefixo.isEmpty() && acento.contains(prefixo.back()))
        f << prefixo.chopped(1) + acento.value(prefixo.back());
    f.removeDuplicates();
    return f;
}

// Names made to collide: few letters, many of them accented, blanks and the
// wildcards of LIKE, unique in the text collation as the register keeps them.
QStringList nomesSorteados(int quantos, quint32 semente)
{
    static const QStringList letras = {"a", "á", "ã", "â", "à", "b", "c", "ç", "e", "é", "ê", "o", "ó", "õ",
                                       "A", "Á", "C", "Ç", "E", "É", " ", "-", "_", "%", "'", "!", "1"};
    std::mt19937 r(semente);
    QStringList out;
    while (out.size() < quantos) {
        QString n;
        const int tamanho = 1 + int(r() % 6);
        for (int i = 0; i < tamanho; ++i)
            n += letras[int(r() % quint32(letras.size()))];
        n = n.trimmed();
        if (n.isEmpty() || std::any_of(out.begin(), out.end(), [&](const QString &o) { return sameText(o, n); }))
            continue;
        out << n;
    }
    return out;
}

QByteArray bytes(const QString &s)
{
    return s.toUtf8();
}

} // namespace

class TstCompleta : public QObject {
    Q_OBJECT
    // One database for every row of the tables of cases.
    std::unique_ptr<TestContext> cidades_, bairros_;
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cidade_data();
    void cidade();
    void cidadeEmCadaPrefixo_data();
    void cidadeEmCadaPrefixo();
    void bairro_data();
    void bairro();
    void bairroEmCadaPrefixo();
    void chaveDobradaNaOrdemDaColacao();
    void chavesComoOPrefixo();
    void chavesEmCadaGravacao();
    void chavesDeRegistrosAntigos();
    void chavesComparadasEmBytes();
    void completaPorIndice();
};

void TstCompleta::initTestCase()
{
    cidades_ = std::make_unique<TestContext>();
    poeCidades(*cidades_, cidades());
    bairros_ = std::make_unique<TestContext>();
    const QList<std::pair<QString, QString>> bairros = {
        {"Curitiba", "Centro Cívico"}, {"Curitiba", "Centro"}, {"Curitiba", "Água Verde"}, {"Curitiba", "Agua Fria"},
        {"Curitiba", "Boa Alegre"}, {"Curitiba", "Boa Açu"}, {"Curitiba", "Vila 50%"}, {"Curitiba", "Vila 50x"},
        {"Londrina", "Centro"}, {"São Paulo", "Sé"}, {"São Paulo", "Mooca"}, {"Sao Paulo", "Moema"}};
    for (const auto &[c, b] : bairros)
        QVERIFY(bairros_->db().table("Bairro").insert(Row{{"Cidade", c}, {"Descricao", b}}).ok());
}

void TstCompleta::cleanupTestCase()
{
    cidades_.reset();
    bairros_.reset();
}

void TstCompleta::cidade_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperada"); // "" for none
    const auto caso = [](const char *nome, const char *digitado, const char *esperada) {
        QTest::newRow(nome) << QString::fromUtf8(digitado) << QString::fromUtf8(esperada);
    };
    // Accents after the typed text: name order, not byte order.
    caso("accent after the typed text", "Bo", "Boa Açu");
    caso("accent after, lower case", "boa a", "Boa Açu");
    caso("accent after, the name beginning typed", "Lagoa A", "Lagoa Alta");
    caso("accented letter after the typed text", "Lagoa ", "Lagoa Alta");
    caso("accented letter wanted", "Lagoa Á", "Lagoa Áurea");
    caso("shorter name with an accent", "It", "Itá");
    caso("a letter without accent typed", "Ita", "Itaberá");
    caso("accented first letter", "Á", "Água Boa");
    caso("accented first letter, folded order", "Ág", "Água Boa");
    caso("plain first letter before accented", "A", "Abaeté");
    caso("plain letters skip the accented", "Ag", "Agrestina");
    caso("plain letters among accented", "Agu", "Aguaí");
    caso("cedilla", "Iç", "Içara");
    // Case.
    caso("capitals", "SÃO PA", "São Paulo");
    caso("lower case", "itu", "Itu");
    caso("capitals without accents", "ITUP", "Itupeva");
    // The preference: accents included, else without regard to them.
    caso("accent typed", "Sã", "São Paulo");
    caso("accent typed, capitals", "SÃ", "São Paulo");
    caso("no accent typed", "Sa", "Sabará");
    caso("accent typed where the names have none", "Sá", "Sabará");
    caso("accent left out", "sao", "São Paulo");
    caso("accent left out, longer", "sao pe", "São Pedro");
    caso("another accent than stored", "Sâo", "São Paulo");
    caso("accent of the stored name", "Zé", "Zé Doca");
    caso("accent left out where a plain name exists", "Ze", "Ze Vila");
    caso("accent added on the last letter", "Itú", "Itu");
    // Punctuation and the wildcards of LIKE, typed as text.
    caso("punctuation before digits", "Vila", "Vila (Centro)");
    caso("underscore before percent", "Vila 50", "Vila 50_");
    caso("percent typed", "Vila 50%", "Vila 50%");
    caso("underscore typed", "Vila_", "Vila_Nova");
    caso("hyphen typed", "Vila-", "Vila-Nova");
    caso("apostrophe typed", "Vila'", "Vila'Nova");
    caso("exclamation typed", "Vila 5!", "Vila 5!");
    caso("parenthesis typed", "Vila (", "Vila (Centro)");
    caso("blank then apostrophe", "Olho", "Olho d'Água das Flores");
    caso("hyphen then apostrophe", "Olho-d'", "Olho-d'Água");
    caso("percent alone", "%", "");
    caso("underscore alone", "_", "");
    caso("percent as a wildcard would match", "Vila%", "");
    caso("underscore as a wildcard would match", "It_", "");
    caso("escape character", "Vila 5!!", "");
    // Past the last name, and nothing typed.
    caso("past the last name", "Zz", "");
    caso("past the last name, accented", "Zü", "");
    caso("longer than the name", "Xique-Xiquez", "");
    caso("past every letter", "ÿ", "");
    caso("the highest character", "\U0010FFFF", "");
    caso("nothing typed", "", "Abaeté");
}

void TstCompleta::cidade()
{
    QFETCH(QString, digitado);
    QFETCH(QString, esperada);
    TestContext &t = *cidades_;
    const auto agora = completaCidade(t.ctx, digitado), antes = cidadeAntes(t.ctx, digitado);
    QCOMPARE(mostra(antes), esperada.isEmpty() ? mostra(std::nullopt) : mostra(esperada));
    QCOMPARE(mostra(agora), mostra(antes));
    if (digitado == u"Bo") // the case a byte-order seek gets wrong
        QCOMPARE(mostra(emOrdemDeBytes(cidades(), digitado)), mostra(QStringLiteral("Boa Alegre do Piauí")));
}

void TstCompleta::cidadeEmCadaPrefixo_data()
{
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("cities") << cidades();
    QTest::newRow("names made to collide") << nomesSorteados(250, 7);
}

void TstCompleta::cidadeEmCadaPrefixo()
{
    QFETCH(QStringList, nomes);
    TestContext t;
    poeCidades(t, nomes);
    int vistos = 0;
    for (const QString &nome : std::as_const(nomes)) {
        for (int n = 1; n <= nome.size(); ++n) {
            for (const QString &d : formas(nome.left(n))) {
                const auto agora = completaCidade(t.ctx, d), antes = cidadeAntes(t.ctx, d);
                QVERIFY2(agora == antes, qPrintable(QStringLiteral("\"%1\": today %2, by the keys %3")
                                                        .arg(d, mostra(antes), mostra(agora))));
                QVERIFY(agora.has_value());
                ++vistos;
            }
        }
    }
    QVERIFY(vistos > 500);
}

void TstCompleta::bairro_data()
{
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado");
    const auto caso = [](const char *nome, const char *cidade, const char *digitado, const char *esperado) {
        QTest::newRow(nome) << QString::fromUtf8(cidade) << QString::fromUtf8(digitado) << QString::fromUtf8(esperado);
    };
    caso("first in name order", "Curitiba", "Ce", "Centro");
    caso("city without regard to case", "CURITIBA", "cen", "Centro");
    caso("name without regard to accents", "Curitiba", "agua v", "Água Verde");
    caso("accent typed, no preference", "Curitiba", "Água", "Agua Fria");
    caso("accent after the typed text", "Curitiba", "Bo", "Boa Açu");
    caso("city without regard to accents", "Sao Paulo", "Se", "Sé");
    caso("cities that fold alike", "são paulo", "m", "Moema");
    caso("another city's district", "Londrina", "Centro C", "");
    caso("city unknown", "Maringá", "Ce", "");
    caso("percent typed", "Curitiba", "Vila 50%", "Vila 50%");
    caso("underscore as a wildcard would match", "Curitiba", "Vila 5_", "");
    caso("past the last name", "Curitiba", "Zz", "");
    caso("text as SQL", "Curitiba", "\" OR \"1\"=\"1", "");
}

void TstCompleta::bairro()
{
    QFETCH(QString, cidade);
    QFETCH(QString, digitado);
    QFETCH(QString, esperado);
    TestContext &t = *bairros_;
    const auto agora = completaBairro(t.ctx, cidade, digitado), antes = bairroAntes(t.ctx, cidade, digitado);
    QCOMPARE(mostra(antes), esperado.isEmpty() ? mostra(std::nullopt) : mostra(esperado));
    QCOMPARE(mostra(agora), mostra(antes));
}

void TstCompleta::bairroEmCadaPrefixo()
{
    TestContext t;
    const QStringList nomes = nomesSorteados(150, 11);
    for (int i = 0; i < nomes.size(); ++i) {
        const QString c = i % 3 == 0 ? QStringLiteral("São Paulo") : i % 3 == 1 ? QStringLiteral("Sao Paulo")
                                                                                 : QStringLiteral("Santos");
        QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", c}, {"Descricao", nomes[i]}}).ok());
    }
    for (const QString &cidade : {QStringLiteral("SÃO PAULO"), QStringLiteral("santos")}) {
        for (const QString &nome : nomes) {
            for (int n = 1; n <= nome.size(); ++n) {
                for (const QString &d : formas(nome.left(n))) {
                    const auto agora = completaBairro(t.ctx, cidade, d), antes = bairroAntes(t.ctx, cidade, d);
                    QVERIFY2(agora == antes, qPrintable(QStringLiteral("\"%1\" in %2: today %3, by the keys %4")
                                                            .arg(d, cidade, mostra(antes), mostra(agora))));
                }
            }
        }
    }
}

void TstCompleta::chaveDobradaNaOrdemDaColacao()
{
    // With the name after it, the folded key keeps the names in the order of the text
    // collation: a smaller key is never a later name. Letters with accents, digits,
    // blanks and punctuation are held to it; not the characters the collation ignores
    // (soft hyphen, controls, direction marks) or puts before the blank (line
    // separators), those it holds equal to another that the fold keeps apart
    // (no-break spaces, U+2011, U+2024), nor letters that have no decomposition
    // (ø, æ, ß).
    QStringList textos{"", "a", "A", "á", "à", "â", "ã", "b", "ç", "c", "d", "e", "é", "z", "0", "1", "9", " "};
    for (char16_t u = 0x21; u < 0x7f; ++u)
        if (!QChar(u).isLetterOrNumber())
            textos << QString(QChar(u));
    for (char16_t u = 0xa0; u < 0x100; ++u)
        if (!QChar(u).isLetterOrNumber() && u != 0xad)
            textos << QString(QChar(u));
    for (char16_t u = 0x2010; u < 0x205f; ++u)
        if (u < 0x2028 || u > 0x202f)
            textos << QString(QChar(u));
    // Held equal to another character by the collation, kept apart by the fold.
    for (char16_t u : {u'\u00a0', u'\u2011', u'\u2024'})
        textos.removeAll(QString(QChar(u)));
    // Compared by the collation as two or three characters ("‼" as "!!").
    for (char16_t u : {u'\u2025', u'\u2026', u'\u2033', u'\u2034', u'\u2036', u'\u2037', u'\u203c', u'\u2047',
                       u'\u2048', u'\u2049', u'\u2057'})
        textos.removeAll(QString(QChar(u)));
    QStringList pares = textos;
    for (const QString &a : std::as_const(textos))
        for (const QString &b : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("-")})
            pares << QStringLiteral("x") + a + b;
    pares << cidades() << nomesSorteados(120, 3);
    QList<QByteArray> chaves;
    for (const QString &x : std::as_const(pares))
        chaves << bytes(searchKey(KeyKind::Folded, x));
    QStringList fora;
    for (int i = 0; i < pares.size(); ++i)
        for (int j = 0; j < pares.size(); ++j)
            if (chaves[i] < chaves[j] && compareText(pares[i], pares[j]) > 0)
                fora << QStringLiteral("\"%1\" keys before \"%2\"").arg(pares[i], pares[j]);
    QVERIFY2(fora.isEmpty(), qPrintable(fora.mid(0, 40).join(u'\n')));
}

void TstCompleta::chavesComoOPrefixo()
{
    // A key range is exactly the names that begin with the typed text: the folded
    // one without regard to case and accents (as the fold compares), the accented
    // one with the accents (as the preference compares).
    const QStringList nomes = cidades() + nomesSorteados(120, 5);
    struct Digitado {
        QString texto, dobrado;
        QByteArray de, ate, deAcento, ateAcento;
    };
    QList<Digitado> digitados;
    QSet<QString> vistos;
    for (const QString &outro : nomes) {
        for (int n = 0; n <= outro.size(); ++n) {
            for (const QString &d : formas(outro.left(n))) {
                if (vistos.contains(d))
                    continue;
                vistos.insert(d);
                const QString kd = searchKey(KeyKind::Folded, d), ka = searchKey(KeyKind::Accented, d);
                digitados.append({d, foldText(d), bytes(kd), bytes(foldedKeyEnd(kd)), bytes(ka),
                                  bytes(accentedKeyEnd(ka))});
            }
        }
    }
    for (const QString &nome : nomes) {
        const QByteArray dobrada = bytes(searchKey(KeyKind::Folded, nome)), acento = bytes(searchKey(KeyKind::Accented, nome));
        const QString dobrado = foldText(nome);
        for (const Digitado &d : std::as_const(digitados)) {
            if ((dobrada >= d.de && dobrada < d.ate) != dobrado.startsWith(d.dobrado))
                QFAIL(qPrintable(QStringLiteral("folded: \"%1\" typed \"%2\"").arg(nome, d.texto)));
            if ((acento >= d.deAcento && acento < d.ateAcento) != nome.startsWith(d.texto, Qt::CaseInsensitive))
                QFAIL(qPrintable(QStringLiteral("accented: \"%1\" typed \"%2\"").arg(nome, d.texto)));
        }
    }
}

void TstCompleta::chavesEmCadaGravacao()
{
    TestContext t;
    Database &db = t.db();
    Table tabela = db.table("Cidade");
    const auto chaves = [&](qint64 id) {
        auto r = db.selectOne("SELECT ChaveMunicipio, AcentoMunicipio FROM Cidade WHERE RegId = ?", {Value(id)});
        return r.value ? r.value->text("ChaveMunicipio") + u'|' + r.value->text("AcentoMunicipio") + u'|'
                       + QString::number(r.value->value("ChaveMunicipio").isNull())
                       : QStringLiteral("(gone)");
    };
    const auto deveSer = [](const QString &nome) {
        return searchKey(KeyKind::Folded, nome) + u'|' + searchKey(KeyKind::Accented, nome) + QStringLiteral("|0");
    };
    // A key handed in is not taken: the data layer computes it.
    auto i = tabela.insert(Row{{"municipio", "São Paulo"}, {"ChaveMunicipio", "x"}, {"AcentoMunicipio", "y"}});
    QVERIFY(i.ok());
    const qint64 id = i.value.regId();
    QCOMPARE(chaves(id), deveSer("São Paulo"));
    QVERIFY(tabela.update(id, Row{{"municipio", "Santos"}}).ok());
    QCOMPARE(chaves(id), deveSer("Santos"));
    QCOMPARE(completaCidade(t.ctx, "são").value_or("-"), QString("-"));
    QCOMPARE(completaCidade(t.ctx, "sa").value_or("-"), QString("Santos"));
    // Other columns leave the keys as they are, whatever is handed in for them.
    QVERIFY(tabela.update(id, Row{{"estado", "SP"}, {"ChaveMunicipio", "x"}}).ok());
    QCOMPARE(chaves(id), deveSer("Santos"));
    QVERIFY(tabela.update(id, Row{{"municipio", Value::null()}}).ok());
    QCOMPARE(chaves(id), QStringLiteral("||1"));
    QVERIFY(!completaCidade(t.ctx, "").has_value());
    // Through the registers: a city stored, a district stored and renamed.
    QVERIFY(gravaCidade(t.ctx, {"Guarujá", "SP", "São Paulo", CepNovo}).feito());
    QCOMPARE(completaCidade(t.ctx, "GUA").value_or("-"), QString("Guarujá"));
    QVERIFY(gravaBairro(t.ctx, {"Guarujá", "Enseada", "SP", CepNovo}).feito());
    QCOMPARE(completaBairro(t.ctx, "guaruja", "ens").value_or("-"), QString("Enseada"));
    QVERIFY(alteraBairro(t.ctx, {"Guarujá", "Pitangueiras", "SP", CepNovo}, {"Guarujá", "Enseada"}).feito());
    QCOMPARE(completaBairro(t.ctx, "Guarujá", "pit").value_or("-"), QString("Pitangueiras"));
    QVERIFY(!completaBairro(t.ctx, "Guarujá", "ens").has_value());
}

void TstCompleta::chavesDeRegistrosAntigos()
{
    // A database of the version before the keys (2): the start adds the key columns
    // and their indexes, and the migration fills them.
    TestContext t;
    poeCidades(t, cidades());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Curitiba"}, {"Descricao", "Água Verde"}}).ok());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Curitiba"}, {"Descricao", "Centro"}}).ok());
    for (const char *sql : {"DROP INDEX ix_cidade_cidadechave", "DROP INDEX ix_cidade_cidadeacento",
                            "DROP INDEX ix_bairro_bairrochave", "ALTER TABLE Cidade DROP COLUMN ChaveMunicipio",
                            "ALTER TABLE Cidade DROP COLUMN AcentoMunicipio", "ALTER TABLE Bairro DROP COLUMN ChaveCidade",
                            "ALTER TABLE Bairro DROP COLUMN ChaveDescricao", "UPDATE VersaoEsquema SET Versao = 2",
                            "DELETE FROM AssinaturaEsquema"}) {
        auto r = t.db().exec(QString::fromLatin1(sql));
        QVERIFY2(r.ok(), qPrintable(QString::fromLatin1(sql) + ": " + r.status.text()));
    }
    auto aberta = Database::open(t.dbSpec);
    QVERIFY(aberta.ok());
    QVERIFY(aberta.value->migrate().ok());
    QCOMPARE(aberta.value->storedSchemaVersion(), Catalogue::instance().schemaVersion());
    QVERIFY(Catalogue::instance().schemaVersion() >= 3);
    aberta.value.reset();
    auto reaberta = Database::open(t.dbSpec);
    QVERIFY(reaberta.ok());
    t.ctx.db = std::move(reaberta.value);
    auto r = t.db().select("SELECT municipio, ChaveMunicipio, AcentoMunicipio FROM Cidade");
    QVERIFY(r.ok());
    QCOMPARE(r.value.size(), cidades().size());
    for (const Row &row : std::as_const(r.value)) {
        QCOMPARE(row.text("ChaveMunicipio"), searchKey(KeyKind::Folded, row.text("municipio")));
        QCOMPARE(row.text("AcentoMunicipio"), searchKey(KeyKind::Accented, row.text("municipio")));
    }
    QCOMPARE(completaCidade(t.ctx, "Bo").value_or("-"), QString("Boa Açu"));
    QCOMPARE(completaCidade(t.ctx, "sao").value_or("-"), QString("São Paulo"));
    QCOMPARE(completaBairro(t.ctx, "curitiba", "agua").value_or("-"), QString("Água Verde"));
}

void TstCompleta::chavesComparadasEmBytes()
{
    // The keys compare byte by byte in the database, not by the text collation, and
    // the accented key puts a letter before any accent on the letter before it.
    TestContext t;
    Database &db = t.db();
    if (db.isSQLite()) {
        auto e = db.selectOne("PRAGMA encoding");
        QVERIFY(e.ok() && e.value);
        QCOMPARE(e.value->values().first().plainText(), QString("UTF-8"));
    }
    poeCidades(t, {"ab", "áa", "b"});
    auto r = db.select("SELECT municipio FROM Cidade WHERE AcentoMunicipio >= ? ORDER BY AcentoMunicipio",
                       {searchKey(KeyKind::Accented, u"a")});
    QVERIFY(r.ok());
    QStringList ordem;
    for (const Row &row : std::as_const(r.value))
        ordem << row.text("municipio");
    // Letters before accents: "a" + "b" before "a" + acute + "a".
    QCOMPARE(ordem, (QStringList{"ab", "áa", "b"}));
    auto f = db.select("SELECT municipio FROM Cidade ORDER BY ChaveMunicipio, municipio");
    QVERIFY(f.ok());
    ordem.clear();
    for (const Row &row : std::as_const(f.value))
        ordem << row.text("municipio");
    QCOMPARE(ordem, (QStringList{"áa", "ab", "b"}));
}

void TstCompleta::completaPorIndice()
{
    // Each seek reads the indexes only, in their order: no scan of a table, no sort.
    // (PostgreSQL plans by its statistics; the benchmark measures it at size.)
    TestContext t;
    Database &db = t.db();
    if (!db.isSQLite())
        QSKIP("plans by statistics");
    for (const QString &sql : {sqlCompletaCidade(db), sqlCompletaBairro(db)}) {
        auto r = db.select("EXPLAIN QUERY PLAN " + sql, {QStringLiteral("x"), QStringLiteral("y")});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        QStringList passos;
        for (const Row &row : std::as_const(r.value))
            passos << row.text("detail");
        const QString plano = passos.join(u'\n');
        QVERIFY2(!plano.contains("SCAN Cidade") && !plano.contains("SCAN Bairro") && !plano.contains("TEMP B-TREE"),
                 qPrintable(plano));
        QVERIFY2(plano.count("USING COVERING INDEX") == (sql.contains("FROM Cidade") ? 3 : 1), qPrintable(plano));
    }
}

QTEST_GUILESS_MAIN(TstCompleta)
#include "tst_completa.moc"
