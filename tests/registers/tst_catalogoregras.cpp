// The rules of the catalogue registers, apart from any form: next code, save with
// the duplicate-key cure and its bound, alteration, delete, lookup lines.
#include "support/TestContext.h"
#include "registers/catalogo/FormulariosCatalogo.h"
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// The names serve as table names, as keys for catalogo::cadastro and, with "Pesquisa" in front, as
// lookup names. A table added here enters every loop and data row below, and needs its place in
// the by-name expectations too.
const QStringList kTabelas = {"Aparelho", "Objetivo", "Classificacao", "Plano", "Categoria", "MedidaCorporal", "Cargo"};

// Inserts through the table gateway rather than through grava, so nothing pads the code or cures a
// duplicate: pass it in three digits, as stored. A failed QVERIFY here returns only from this
// helper; the calling test is marked failed but runs on.
void poe(TestContext &t, const CadastroCatalogo &c, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table(c.tabela).insert(Row{{"Codigo", codigo}, {c.campoDescricao, descricao}}).ok());
}

// "<nenhum>" stands for no row found. The status is not looked at, so a read that fails without a
// value gives the same text.
QString descricaoDe(TestContext &t, const CadastroCatalogo &c, const QString &codigo)
{
    auto r = c.buscaCodigo(t.ctx, codigo);
    return r.value ? r.value->text(c.campoDescricao) : QStringLiteral("<nenhum>");
}

int quantos(TestContext &t, const CadastroCatalogo &c)
{
    return t.db().table(c.tabela).count().value;
}
} // namespace

// Qt Test runs the private slots in declaration order. Those that touch tables build their own
// TestContext, so none relies on rows left by another.
class TstCatalogoRegras : public QObject {
    Q_OBJECT
private slots:
    void proximoCodigo_data();
    void proximoCodigo();
    void modoDoProximoCodigo();
    void codigoFormatado();
    void gravaNovo();
    void duplicadaTomaOProximoCodigo();
    void duplicadaPersistenteParaSemLaco();
    void semCodigoLivre();
    void alteraERegravaApagado();
    void excluiPeloCodigoLigado();
    void falhaNaoEhSucesso();
    void linhasDaPesquisa();
};

// Qt Test pairs this with proximoCodigo by the _data suffix. One row per table lets a failure in
// one table leave the others still tested, unlike the loops further down, which stop at the first
// failure.
void TstCatalogoRegras::proximoCodigo_data()
{
    QTest::addColumn<QString>("tabela");
    for (const QString &t : kTabelas)
        QTest::newRow(qPrintable(t)) << t;
}

void TstCatalogoRegras::proximoCodigo()
{
    QFETCH(QString, tabela);
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro(tabela);
    QCOMPARE(c.tabela, tabela);
    QCOMPARE(c.proposta(t.ctx).value, QString("001"));
    // Stored out of order on purpose: with 001, 005 and 002 the answer must be 006. Counting rows
    // would give 004, and going by the last insertion 003.
    poe(t, c, "001", "Um");
    poe(t, c, "005", "Cinco");
    poe(t, c, "002", "Dois");
    QCOMPARE(c.proposta(t.ctx).value, QString("006"));
    // proximoCodigo gives the bare number in an optional, proposta the same number as padded text.
    QCOMPARE(*c.proximoCodigo(t.ctx).value, 6);
}

void TstCatalogoRegras::modoDoProximoCodigo()
{
    // The first four take the last code in key order, the other three the SQL maximum.
    for (const QString &tabela : kTabelas) {
        const bool maximo = tabela == "Categoria" || tabela == "MedidaCorporal" || tabela == "Cargo";
        QCOMPARE(catalogo::cadastro(tabela).proximo, maximo ? ProximoPor::Maximo : ProximoPor::UltimaChave);
    }
    // Gaps are not proposed; deleting the highest code gives it back.
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("Categoria");
    poe(t, c, "001", "Um");
    poe(t, c, "003", "Tres");
    QCOMPARE(c.proposta(t.ctx).value, QString("004"));
    // With 003 gone the highest code is 001, so the proposal drops from 004 to 002.
    QVERIFY(c.exclui(t.ctx, "003").feito());
    QCOMPARE(c.proposta(t.ctx).value, QString("002"));
}

void TstCatalogoRegras::codigoFormatado()
{
    const CadastroCatalogo &c = catalogo::cadastro("Aparelho");
    QCOMPARE(c.formata("7"), QString("007"));
    QCOMPARE(c.formata("07"), QString("007"));
    QCOMPARE(c.formata("123"), QString("123"));
    // Empty stays empty instead of becoming "000", so a missing code cannot pass for a real one.
    QCOMPARE(c.formata(""), QString());
}

void TstCatalogoRegras::gravaNovo()
{
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("MedidaCorporal");
    // The true asks for a new record. The code travels apart from the Row and is padded by grava,
    // so "3" is stored and returned as 003; the unit's leading blank must survive.
    auto g = c.grava(t.ctx, true, "3", Row{{"Nome", "Braço"}, {"Unidade", " cm"}});
    QVERIFY(g.resultado.feito());
    QCOMPARE(g.codigo, QString("003"));
    auto r = c.buscaCodigo(t.ctx, "003");
    QVERIFY(r.value);
    QCOMPARE(r.value->text("Nome"), QString("Braço"));
    QCOMPARE(r.value->text("Unidade"), QString(" cm"));
}

void TstCatalogoRegras::duplicadaTomaOProximoCodigo()
{
    for (const QString &tabela : kTabelas) {
        TestContext t;
        const CadastroCatalogo &c = catalogo::cadastro(tabela);
        poe(t, c, "001", "Um");
        poe(t, c, "002", "Dois");
        // The code proposed on the screen was taken meanwhile: the next free one.
        auto g = c.grava(t.ctx, true, "002", Row{{c.campoDescricao, "Novo"}});
        // g.codigo, not the code passed in, tells where the record went: 002 was asked for and 003
        // used. The message names the table because the loop has no data row to do so.
        QVERIFY2(g.resultado.feito(), qPrintable(tabela));
        QCOMPARE(g.codigo, QString("003"));
        QCOMPARE(descricaoDe(t, c, "003"), QString("Novo"));
        QCOMPARE(descricaoDe(t, c, "002"), QString("Dois"));
    }
}

void TstCatalogoRegras::duplicadaPersistenteParaSemLaco()
{
    // A database that holds the descriptions unique: every fresh code meets the
    // duplicate again. The save stops with the failure instead of looping.
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("Aparelho");
    QVERIFY(t.db().exec("CREATE UNIQUE INDEX AparelhoDescUnica ON Aparelho (Descricao)").ok());
    poe(t, c, "001", "Esteira");
    poe(t, c, "002", "Bicicleta");
    // 002 is taken, so the cure moves to 003, where "Esteira" breaks the description index.
    // Nothing was stored, so the next code would be 003 again and a retry on every duplicate would
    // never end. The result keeps 003, the last code tried.
    auto g = c.grava(t.ctx, true, "002", Row{{"Descricao", "Esteira"}});
    QVERIFY(!g.resultado.feito());
    QCOMPARE(g.resultado.desfecho, Desfecho::Falhou);
    QCOMPARE(g.resultado.status.code(), DbCode::DuplicateKey);
    QCOMPARE(g.codigo, QString("003"));
    QCOMPARE(quantos(t, c), 2);
}

void TstCatalogoRegras::semCodigoLivre()
{
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("Cargo");
    poe(t, c, "999", "Ultimo");
    // Running out of codes is not an error: the status is ok, the value is empty, and proposta
    // turns that into empty text.
    QVERIFY(c.proximoCodigo(t.ctx).ok());
    QVERIFY(!c.proximoCodigo(t.ctx).value);
    QCOMPARE(c.proposta(t.ctx).value, QString());
    // A free code below may still be typed; a taken one has nowhere to go, and the
    // failure says so.
    QVERIFY(c.grava(t.ctx, true, "010", Row{{"Descricao", "Dez"}}).resultado.feito());
    // 010 is now taken, and the cure looks above the highest code, 999, not into the gaps, so it
    // finds none. The two rows left are 999 and 010.
    auto g = c.grava(t.ctx, true, "010", Row{{"Descricao", "Outro"}});
    QCOMPARE(g.resultado.desfecho, Desfecho::Falhou);
    QCOMPARE(g.resultado.status.text(), QString("Todos os códigos de 001 a 999 já foram usados."));
    QCOMPARE(quantos(t, c), 2);
}

void TstCatalogoRegras::alteraERegravaApagado()
{
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("Plano");
    poe(t, c, "001", "Basico");
    // With false the record is altered under its own code; the count of 1 shows that no second row
    // was added.
    auto g = c.grava(t.ctx, false, "001", Row{{"Descricao", "Avancado"}});
    QVERIFY(g.resultado.feito());
    QCOMPARE(g.codigo, QString("001"));
    QCOMPARE(descricaoDe(t, c, "001"), QString("Avancado"));
    QCOMPARE(quantos(t, c), 1);
    // Deleted by another workstation: the alteration stores it again under its code.
    QVERIFY(c.exclui(t.ctx, "001").feito());
    g = c.grava(t.ctx, false, "001", Row{{"Descricao", "De Novo"}});
    QVERIFY(g.resultado.feito());
    QCOMPARE(descricaoDe(t, c, "001"), QString("De Novo"));
}

void TstCatalogoRegras::excluiPeloCodigoLigado()
{
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("Objetivo");
    poe(t, c, "001", "Emagrecer");
    poe(t, c, "002", "Ganhar Massa");
    // A code that is not stored deletes nothing; a quote is just a character.
    QVERIFY(c.exclui(t.ctx, "004").feito());
    QVERIFY(c.exclui(t.ctx, "' OR '1'='1").feito());
    QCOMPARE(quantos(t, c), 2);
    // The unpadded "2" reaches the row stored as 002, so exclui formats the code before it looks.
    QVERIFY(c.exclui(t.ctx, "2").feito());
    QCOMPARE(quantos(t, c), 1);
    QCOMPARE(descricaoDe(t, c, "002"), QString("<nenhum>"));
}

void TstCatalogoRegras::falhaNaoEhSucesso()
{
    TestContext t;
    const CadastroCatalogo &c = catalogo::cadastro("Classificacao");
    // Dropping the table makes each operation below meet an engine error.
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Classificacao"));
    auto g = c.grava(t.ctx, true, "001", Row{{"Descricao", "Natacao"}});
    QCOMPARE(g.resultado.desfecho, Desfecho::Falhou);
    QVERIFY(g.resultado.status.code() != 0);
    QVERIFY(!c.exclui(t.ctx, "001").feito());
    // Here proposta itself fails, unlike in semCodigoLivre, where it succeeds with empty text.
    // Callers can tell the two apart only by the status.
    QVERIFY(!c.proposta(t.ctx).ok());
}

void TstCatalogoRegras::linhasDaPesquisa()
{
    for (const QString &tabela : kTabelas) {
        TestContext t;
        const CadastroCatalogo &c = catalogo::cadastro(tabela);
        const QString pesquisa = "Pesquisa" + tabela;
        const LookupSpec s = catalogo::pesquisa(pesquisa);
        const int largura = tabela == "Cargo" ? 25 : 30;
        poe(t, c, "002", "Zebra");
        poe(t, c, "010", "abdominal");
        poe(t, c, "001", "Uma Descrição Bem Mais Longa Que Trinta Letras");
        // The qualifier is needed: inside this slot the plain name would find the slot itself,
        // which hides the namespace function.
        auto linhas = kelmo::linhasDaPesquisa(t.ctx, s);
        QVERIFY(linhas.ok());
        QCOMPARE(linhas.value.size(), 3);
        // Description order, letter case ignored.
        QCOMPARE(linhas.value[0], QString("abdominal").leftJustified(largura) + " - 010");
        QCOMPARE(linhas.value[1], QString("Uma Descrição Bem Mais Longa Que Trinta Letras").left(largura) + " - 001");
        QCOMPARE(linhas.value[2], QString("Zebra").leftJustified(largura) + " - 002");
        for (const QString &l : linhas.value)
            QCOMPARE(l.size(), largura + 6);
        // The code is recovered from the line's text, even where the description was cut.
        QCOMPARE(s.chave(linhas.value[1]), QString("001"));
        QCOMPARE(s.chave(linhas.value[0]), QString("010"));
        QCOMPARE(s.escreveAoSelecionar, tabela != "MedidaCorporal");
    }
}

// Supplies main. The moc include after it is needed because the Q_OBJECT class is defined in a
// source file, not a header.
QTEST_MAIN(TstCatalogoRegras)
#include "tst_catalogoregras.moc"
