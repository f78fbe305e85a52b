/*
 * Builds synthetic gym databases for the benchmarks, each in a SQLite file or a PostgreSQL schema,
 * and takes up again those already finished. The generator, the size and the program's schema are
 * hashed into a fingerprint; a database counts as finished when its mark table holds that
 * fingerprint. If it doesn't, one run takes a lock, looks again, migrates an empty database, fills
 * it in one transaction and writes the mark last. Small registers go through the data layer, large
 * tables through a bulk loader that handles one table at a time on the same connection. Seeded
 * generators draw the values, and failures end the process.
 */
#include "GeradorAcademia.h"
#include "core/EsperaGravacao.h"
#include "core/Navigator.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TextCompare.h"
#include "platform/MessageService.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlDriver>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <random>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelmo::bench {

// Raised whenever what is generated changes, so that kept databases are rebuilt.
static const char *const kVersaoGerador = "gerador 3";

// The name goes into the file name of a gym's turn lock, so each engine has turns of its own.
QString nomeMotor(Motor m)
{
    return m == Motor::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
}

// SQLite needs no server and is in the list in every case; PostgreSQL joins it when KELMO_BENCH_PG
// holds a connection URL.
QList<Motor> motores()
{
    QList<Motor> m{Motor::SQLite};
    if (!qEnvironmentVariable("KELMO_BENCH_PG").isEmpty())
        m << Motor::PostgreSQL;
    return m;
}

// The folder is created on each call, so callers can open files in it straight away.
QString pastaBench()
{
    const QString d = qEnvironmentVariable("KELMO_BENCH_DIR", QDir::tempPath() + QStringLiteral("/kelmo-bench"));
    QDir().mkpath(d);
    return d;
}

// Takes the schema item out of the configured URL, since postgres() appends one of its own: a
// query of schema=a&x=1 becomes x=1. The other items are kept.
static QString basePostgres()
{
    QUrl url(qEnvironmentVariable("KELMO_BENCH_PG"));
    QUrlQuery q(url);
    q.removeAllQueryItems(QStringLiteral("schema"));
    url.setQuery(q);
    return url.toString();
}

QByteArray conexaoPostgres()
{
    return basePostgres().toUtf8();
}

QString esquemaDe(const QString &spec)
{
    if (!spec.startsWith(QLatin1String("postgres")))
        return QString();
    return QUrlQuery(QUrl(spec)).queryItemValue(QStringLiteral("schema"));
}

// ---------------------------------------------------------------- names

namespace {

using Rng = std::mt19937;

// Gives a number from 0 to n - 1 and uses up exactly one output of the generator. n must be
// positive, as zero would divide by zero. An added or removed call shifts every value drawn after
// it from the same generator, which changes the generated data.
int sorteia(Rng &r, int n)
{
    return int(r() % quint32(n));
}

// The array's length is deduced, so a list can grow without a count to keep in step. A longer list
// changes the remainder taken in sorteia and so the generated data, which calls for a new
// kVersaoGerador.
template <typename T, size_t N>
const T &umDe(Rng &r, const T (&lista)[N])
{
    return lista[sorteia(r, int(N))];
}

struct Uf {
    const char *sigla, *nome;
};
// The position of a state here is also its position in kPesoUf. Both tables have 27 entries, and a
// state added or moved in one needs the same change in the other.
const Uf kUfs[] = {
    {"AC", "Acre"}, {"AL", "Alagoas"}, {"AP", "Amapá"}, {"AM", "Amazonas"}, {"BA", "Bahia"}, {"CE", "Ceará"},
    {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"}, {"MA", "Maranhão"},
    {"MT", "Mato Grosso"}, {"MS", "Mato Grosso do Sul"}, {"MG", "Minas Gerais"}, {"PA", "Pará"},
    {"PB", "Paraíba"}, {"PR", "Paraná"}, {"PE", "Pernambuco"}, {"PI", "Piauí"}, {"RJ", "Rio de Janeiro"},
    {"RN", "Rio Grande do Norte"}, {"RS", "Rio Grande do Sul"}, {"RO", "Rondônia"}, {"RR", "Roraima"},
    {"SC", "Santa Catarina"}, {"SP", "São Paulo"}, {"SE", "Sergipe"}, {"TO", "Tocantins"},
};
// Cities per state, roughly as the country has them.
const int kPesoUf[] = {22, 102, 16, 62, 417, 184, 1, 78, 246, 217, 141, 79, 853, 144,
                       223, 399, 185, 224, 92, 167, 497, 52, 15, 295, 645, 75, 139};

const char *const kPrefixos[] = {
    "São", "Santa", "Santo", "Nova", "Novo", "Bom", "Boa", "Porto", "Campo", "Rio", "Serra", "Vila",
    "Lagoa", "Alto", "Barra", "Ponte", "Monte", "Vale", "Conceição do", "Senhor do", "Cachoeira", "Ribeirão",
    "Morro", "Palmeira", "Águas de", "Pedra", "Três", "Presidente", "Governador", "Doutor", "Coronel",
    "Padre", "Capitão", "Estrela",
};
const char *const kNucleos[] = {
    "José", "João", "Paulo", "Pedro", "Antônio", "Luís", "Francisco", "Sebastião", "Vicente", "Bento",
    "Miguel", "Jorge", "Rita", "Cruz", "Esperança", "Vista", "Alegre", "Verde", "Grande", "Branco",
    "Preto", "Claro", "Bonito", "Formoso", "Jardim", "Horizonte", "Jesus", "Domingos", "Félix", "Inês",
    "Luzia", "Bárbara", "Helena", "Mariana", "Tomé", "Gonçalo", "Lourenço", "Mateus", "Joaquim", "Belém",
    "Aparecida", "Cândido", "Prudente", "Vitória", "Glória", "Amparo", "Socorro", "Paraíso", "Planalto",
    "Pinhal", "Ouro", "Prata", "Areia", "Estrela", "Ipê", "Jacarandá", "Guarani", "Tupã", "Araçá",
    "Jatobá", "Cedro", "Pinheiro", "Palmas", "Flores", "Campinas", "Cristal", "Açu", "Mirim", "Xavantes",
    "Ângelo", "Órfãos", "Índios", "Émerson", "Úrsula",
};
// Lower case throughout, since tupi() joins them into one word and raises the first letter
// afterwards.
const char *const kSilabas[] = {
    "i", "ta", "pi", "ra", "gua", "cu", "ja", "ma", "ti", "ba", "ca", "po", "ran", "ga", "ju", "ru",
    "pa", "ná", "tu", "ú", "çu", "re", "ri", "mi", "bo", "ai", "xi", "pe", "nhe", "tã", "bi", "jó",
    "cê", "pó", "ara", "ita", "uba", "una", "ema", "oca",
};
const char *const kSufixos[] = {
    "do Sul", "do Norte", "do Oeste", "de Minas", "da Serra", "do Campo", "Paulista", "Mineiro", "d'Oeste",
    "das Missões", "do Araguaia", "da Mata", "dos Campos", "do Rio", "das Flores", "de Goiás", "do Piauí",
    "da Bahia", "Velho", "Novo", "de Cima", "de Baixo", "das Palmeiras", "do Itapecuru",
};

// Raises the first letter alone and leaves the rest as it is. QString's upper case knows accents,
// so a name starting with the syllable "ú" gets "Ú".
QString capitaliza(const QString &s)
{
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

// Joins two to four syllables, which may repeat: "i", "ta" and "pi" give "Itapi".
QString tupi(Rng &r)
{
    QString s;
    const int n = 2 + sorteia(r, 3);
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf8(umDe(r, kSilabas));
    return capitaliza(s);
}

// Of a hundred names about 35 are a prefix and a core word, 30 an invented word, 20 a core word
// alone and 15 a prefix and an invented word. About 35 in a hundred of them then get a suffix,
// whatever their form. Names can repeat; cidadesGeradas() sorts that out.
QString nomeCidade(Rng &r)
{
    const auto u = [](const char *s) { return QString::fromUtf8(s); };
    QString nome;
    const int forma = sorteia(r, 100);
    if (forma < 35)
        nome = u(umDe(r, kPrefixos)) + u' ' + u(umDe(r, kNucleos));
    else if (forma < 65)
        nome = tupi(r);
    else if (forma < 85)
        nome = u(umDe(r, kNucleos));
    else
        nome = u(umDe(r, kPrefixos)) + u' ' + tupi(r);
    if (sorteia(r, 100) < 35)
        nome += u' ' + u(umDe(r, kSufixos));
    // Trimmed after the cut, because the cut at 45 characters can fall just behind a space.
    return nome.left(45).trimmed();
}

const char *const kTiposBairro[] = {
    "Jardim", "Vila", "Parque", "Conjunto", "Residencial", "Chácara", "Loteamento", "Recanto", "Setor",
    "Núcleo", "Alto", "Morada", "Bairro", "Cidade", "Sítio", "Estância",
};
const char *const kNomesBairro[] = {
    "das Flores", "São José", "Santa Rita", "Bela Vista", "Primavera", "Boa Vista", "Aeroporto", "Industrial",
    "Universitário", "América", "Europa", "Tropical", "dos Pinheiros", "das Acácias", "Paraíso", "Esperança",
    "Santo Antônio", "Nossa Senhora", "do Lago", "Ipiranga", "Itália", "Brasil", "Imperial", "Novo Horizonte",
    "Monte Verde", "Alvorada", "Progresso", "Liberdade", "Independência", "Cruzeiro", "Bandeirantes",
    "Guanabara", "Copacabana", "Atlântico", "Cachoeira", "Colina", "Eldorado", "Floresta", "Ipanema",
    "Jaraguá", "Laranjeiras", "Mangueiras", "Oliveiras", "Palmeiras", "Quintas", "Redentor", "Sumaré",
    "Tiradentes", "Umuarama", "Vitória", "São Cristóvão", "Santa Mônica", "Água Branca", "Éden", "Orquídeas",
    "Ouro Preto", "Maracanã", "Jacarandás", "Ipês", "Sabiás", "Beira-Rio", "Centenário", "Cidade Nova",
    "São Francisco", "Santa Luzia", "Boa Esperança", "Dom Bosco", "Nações", "Panorama", "Pôr do Sol",
};
// Objectives in the catalogue; the members take their codes.
constexpr int kObjetivos = 15;

// Three of the seven entries are blank, so about three names in seven carry no numeral. The others
// bring their own leading space, which lets the caller append them directly.
const char *const kOrdinais[] = {"", "", "", " I", " II", " III", " IV"};

const char *const kPrenomes[] = {
    "Maria", "José", "Ana", "João", "Antônio", "Francisca", "Carlos", "Paulo", "Adriana", "Pedro",
    "Lucas", "Juliana", "Luiz", "Márcia", "Marcos", "Fernanda", "Luís", "Patrícia", "Gabriel", "Aline",
    "Rafael", "Sandra", "Daniel", "Camila", "Marcelo", "Bruna", "Bruno", "Amanda", "Eduardo", "Letícia",
    "Felipe", "Júlia", "Raimundo", "Vitória", "Rodrigo", "Beatriz", "Sérgio", "Larissa", "Thiago", "Débora",
    "Álvaro", "Érica", "Ígor", "Otávio", "Úrsula", "Caio", "Heloísa", "Matheus", "Sônia", "Vinícius",
};
const char *const kSobrenomes[] = {
    "da Silva", "dos Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima",
    "Gomes", "Costa", "Ribeiro", "Martins", "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes", "Vieira",
    "Barbosa", "Rocha", "Dias", "Nascimento", "Andrade", "Moreira", "Nunes", "Marques", "Machado", "Mendes",
    "Freitas", "Cardoso", "Ramos", "Gonçalves", "Santana", "Teixeira", "Araújo", "Conceição", "Simões",
    "Brandão", "Assunção", "Magalhães", "Damião",
};

// Runs from 10000000 to 99999998, so there are eight digits every time and no leading zero to
// lose.
QString cep(Rng &r)
{
    return QString::number(10000000 + sorteia(r, 89999999));
}

} // namespace

// Draws cities until n different names are found. A name is unique over the whole list, not just
// within its state, because districts refer to their city by name. The request must stay well
// under the number of names nomeCidade() can form, since the loop ends only when n are found.
QList<CidadeGerada> cidadesGeradas(int n, quint32 semente)
{
    Rng r(semente);
    int pesoTotal = 0;
    for (int p : kPesoUf)
        pesoTotal += p;
    QList<CidadeGerada> out;
    out.reserve(n);
    QSet<QString> vistas;
    while (out.size() < n) {
        const QString nome = nomeCidade(r);
        // Picks a state by weight, walking down the table. With s = 130, AC takes 22 and leaves
        // 108, AL takes 102 and leaves 6, and 6 is under the 16 of AP, so u ends at 2. As s starts
        // below the sum of the weights, the walk stops inside the table.
        int s = sorteia(r, pesoTotal), u = 0;
        while (s >= kPesoUf[u])
            s -= kPesoUf[u++];
        // Drawn before the name is tested, so a rejected round uses up this number too. Moving it
        // below the test would change every city after the first rejection.
        const QString c = cep(r);
        // Compared in folded form, as the search keys are: "São José" and "Sao Jose" count as the
        // same name.
        if (nome.isEmpty() || vistas.contains(foldText(nome)))
            continue;
        vistas.insert(foldText(nome));
        out.append({nome, QString::fromLatin1(kUfs[u].sigla), QString::fromUtf8(kUfs[u].nome), c});
    }
    return out;
}

// Shares n districts out among the cities, then draws the names city by city, so the result is
// grouped by city in the order of the list. A name is unique within its city but may recur in
// another one.
QList<BairroGerado> bairrosGerados(const QList<CidadeGerada> &cidades, int n, quint32 semente)
{
    QList<BairroGerado> out;
    if (cidades.isEmpty() || n <= 0)
        return out;
    // Few cities hold many districts: the first cities of the list are the large ones.
    QList<double> peso(cidades.size());
    double soma = 0;
    // The weight falls slowly with the position, and the 20 added flattens the start: city 0
    // weighs about 0.067 and city 180 about 0.0085, some eight times less.
    for (int i = 0; i < cidades.size(); ++i)
        soma += peso[i] = std::pow(i + 20.0, -0.9);
    QList<int> quantos(cidades.size());
    int dados = 0;
    // Rounding down leaves less than one district per city undealt. With three cities and n = 10
    // the shares 3.48, 3.33 and 3.19 become 3 each, so one is left over.
    for (int i = 0; i < cidades.size(); ++i)
        dados += quantos[i] = int(n * peso[i] / soma);
    // Deals the remainder one by one from the first city on, so that the counts add up to exactly
    // n; in the example above they end as 4, 3 and 3.
    for (int i = 0; dados < n; i = (i + 1) % int(cidades.size()), ++dados)
        ++quantos[i];
    // A generator of its own, seeded apart from the cities', so the draws here don't depend on how
    // many the cities took.
    Rng r(semente + 1);
    out.reserve(n);
    for (int i = 0; i < cidades.size(); ++i) {
        const CidadeGerada &c = cidades[i];
        QSet<QString> vistos;
        // k moves on only when a name is accepted, so a repeated one is drawn again and the city
        // still gets its full count.
        for (int k = 0; k < quantos[i];) {
            // Every city that has districts starts with "Centro". It meets an empty set and so
            // can't be rejected.
            QString d = k == 0 ? QStringLiteral("Centro")
                               : QString::fromUtf8(umDe(r, kTiposBairro)) + u' ' + QString::fromUtf8(umDe(r, kNomesBairro))
                                     + QString::fromLatin1(umDe(r, kOrdinais));
            // Cut to 30 characters before the test for repeats, since two long names that differ
            // at the end can become equal once cut.
            d = d.left(30).trimmed();
            if (vistos.contains(foldText(d)))
                continue;
            vistos.insert(foldText(d));
            out.append({c.municipio, d, c.uf, cep(r)});
            ++k;
        }
    }
    return out;
}

// ---------------------------------------------------------------- bulk writes

QList<ContaGerada> contasBancarias()
{
    // lancamentosBancarios() finds an account by its position here and deals the entries by the
    // shares in its own table, so the two must keep the same length and order. The first two
    // accounts differ in the account number alone, sharing bank and branch.
    return {{"001", "1234", "56789-0"}, {"001", "1234", "11223-4"}, {"237", "0456", "7788-1"},
            {"341", "9911", "30300-2"}, {"104", "0022", "1000-5"}};
}

namespace {

// qFatal ends the process, so callers need no way back after an error. A build stopped here has no
// mark yet, and the next run starts it afresh; the file or session lock goes with the process.
[[noreturn]] void falha(const QString &o_que)
{
    qFatal("synthetic gym: %s", qPrintable(o_que));
}

// For statements whose rows don't matter. The message carries the SQL, which tells the failing
// step of a long build.
void executa(Database &db, const QString &sql)
{
    auto r = db.exec(sql);
    if (!r.ok())
        falha(sql + QStringLiteral(": ") + r.status.text());
}

// Rows written straight through the engine's own interface on the program's
// connection. A null QByteArray is NULL.
class Carga {
public:
    // Virtual because cargaDe() hands the loader out through a pointer to this base.
    virtual ~Carga() = default;
    // Names go into the SQL as they are given, so they must come from the code and not from data.
    // The order of the columns is the order linha() expects its values in. Every inicia() needs
    // its termina() before the next table begins.
    virtual void inicia(const QString &tabela, const QStringList &colunas) = 0;
    virtual void linha(const QList<QByteArray> &valores) = 0;
    virtual void termina() = 0;
};

// Prepares one INSERT per table and runs it again for each row. It relies on the transaction
// opened in preenche(): outside one, SQLite would commit every row by itself.
class CargaSqlite : public Carga {
public:
    explicit CargaSqlite(sqlite3 *h) : h_(h) {}
    void inicia(const QString &tabela, const QStringList &colunas) override
    {
        // One placeholder for each column: three columns give "?,?,?".
        QStringList q(colunas.size(), QStringLiteral("?"));
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(tabela, colunas.join(u','), q.join(u','))
                                   .toUtf8();
        if (sqlite3_prepare_v2(h_, sql.constData(), -1, &st_, nullptr) != SQLITE_OK)
            falha(QString::fromUtf8(sqlite3_errmsg(h_)));
    }
    // Everything is bound as text, and SQLite's column affinity turns digits into numbers where
    // the column is numeric. Bindings survive a reset, so a row must bring a value for every
    // column or it would repeat the previous row's.
    void linha(const QList<QByteArray> &valores) override
    {
        for (int i = 0; i < valores.size(); ++i) {
            // Null and empty differ here: QByteArray() becomes NULL, while "" is stored as an
            // empty text. SQLite counts parameters from 1, hence the i + 1.
            if (valores[i].isNull())
                sqlite3_bind_null(st_, i + 1);
            else
                sqlite3_bind_text(st_, i + 1, valores[i].constData(), int(valores[i].size()), SQLITE_TRANSIENT);
        }
        // An INSERT returns no rows, so success is SQLITE_DONE; a broken constraint shows up here,
        // at the row that caused it.
        if (sqlite3_step(st_) != SQLITE_DONE)
            falha(QString::fromUtf8(sqlite3_errmsg(h_)));
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(st_);
    }
    void termina() override
    {
        // Frees the statement, which would otherwise keep the connection from closing fully.
        sqlite3_finalize(st_);
        st_ = nullptr;
    }

private:
    sqlite3 *h_;
    sqlite3_stmt *st_ = nullptr;
};

// Streams rows with COPY in its text format. From inicia() to termina() the connection is in copy
// mode and can run no other statement, so lookups and data layer inserts have to come before or
// after a load.
class CargaPostgres : public Carga {
public:
    explicit CargaPostgres(PGconn *c) : c_(c) {}
    void inicia(const QString &tabela, const QStringList &colunas) override
    {
        const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tabela, colunas.join(u',')).toUtf8();
        PGresult *r = PQexec(c_, sql.constData());
        // This status means the server has accepted the COPY and is waiting for data; an unknown
        // table or column fails here.
        const bool ok = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!ok)
            falha(QString::fromUtf8(PQerrorMessage(c_)));
    }
    // Appends one line to the buffer: values parted by tabs, a newline at the end. The row may be
    // sent much later, so an error in it is not reported by this call.
    void linha(const QList<QByteArray> &valores) override
    {
        for (int i = 0; i < valores.size(); ++i) {
            if (i)
                buf_ += '\t';
            if (valores[i].isNull()) {
                // The two characters \N stand for NULL. A value that really holds them can't be
                // mistaken for it, because its backslash is doubled below.
                buf_ += "\\N";
                continue;
            }
            for (char ch : valores[i]) {
                // A bare tab or newline would end the column or the row too early. Each is sent as
                // a backslash and a letter, so a value of "a", tab, "b" travels as a\tb, and a
                // backslash as two.
                if (ch == '\\' || ch == '\t' || ch == '\n' || ch == '\r')
                    buf_ += '\\';
                buf_ += ch == '\t' ? 't' : ch == '\n' ? 'n' : ch == '\r' ? 'r' : ch;
            }
        }
        buf_ += '\n';
        // Sends whole rows in pieces of a little over one mebibyte, which spares a call per row
        // and keeps the memory used small.
        if (buf_.size() > (1 << 20))
            envia();
    }
    // Sends the rest of the buffer, ends the copy and collects the server's verdict. Bad values
    // and broken constraints anywhere in the table come to light here.
    void termina() override
    {
        envia();
        if (PQputCopyEnd(c_, nullptr) != 1)
            falha(QString::fromUtf8(PQerrorMessage(c_)));
        bool ok = true;
        // Results must be read until there are none left before libpq accepts another command, so
        // the loop goes on after a failure and keeps it in ok.
        while (PGresult *r = PQgetResult(c_)) {
            ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok)
            falha(QString::fromUtf8(PQerrorMessage(c_)));
    }

private:
    // An empty buffer is skipped, as happens for a table without rows.
    void envia()
    {
        if (!buf_.isEmpty() && PQputCopyData(c_, buf_.constData(), int(buf_.size())) != 1)
            falha(QString::fromUtf8(PQerrorMessage(c_)));
        buf_.clear();
    }
    PGconn *c_;
    QByteArray buf_;
};

// Chooses the loader by engine and gives it the connection the data layer already uses, so its
// rows join the open transaction. The loader doesn't own that connection and must not outlive the
// Database.
std::unique_ptr<Carga> cargaDe(Database &db)
{
    // The variant holds the connection pointer itself, so constData() is a pointer to that
    // pointer; this is why the casts below have one more level and are dereferenced.
    const QVariant h = db.handle().driver()->handle();
    if (db.isSQLite())
        return std::make_unique<CargaSqlite>(*static_cast<sqlite3 *const *>(h.constData()));
    return std::make_unique<CargaPostgres>(*static_cast<PGconn *const *>(h.constData()));
}

QByteArray u8(const QString &s)
{
    return s.toUtf8();
}

// Rows of a table with search keys, written in bulk: each key computed from its
// source as the data layer computes it on every write.
class ComChaves {
public:
    // Appends the table's key columns from the catalogue to the given ones and begins the load.
    // The caller ends it with termina() on the loader, and must do so before building another of
    // these. A table unknown to the catalogue is loaded without keys.
    ComChaves(Carga &carga, const QString &tabela, const QStringList &colunas) : carga_(carga)
    {
        QStringList todas = colunas;
        if (const TableDef *t = Catalogue::instance().table(tabela)) {
            for (const Column &c : t->columns) {
                if (c.key == KeyKind::None)
                    continue;
                // Finds the position of the column a key is made from. The case is ignored because
                // the lists here and the catalogue may spell a column differently.
                int de = -1;
                for (int i = 0; i < colunas.size() && de < 0; ++i)
                    if (colunas[i].compare(c.source, Qt::CaseInsensitive) == 0)
                        de = i;
                // Without its source column the key couldn't be computed, so the build stops here.
                if (de < 0)
                    falha(tabela + QStringLiteral(": no column for the key ") + c.name);
                todas << c.name;
                // Kept in the order in which the names were appended, so that linha() puts each
                // key under its own column.
                chaves_.append({c.key, de});
            }
        }
        carga_.inicia(tabela, todas);
    }
    void linha(const QStringList &valores)
    {
        QList<QByteArray> v;
        for (const QString &s : valores)
            v << s.toUtf8();
        for (const auto &[tipo, de] : std::as_const(chaves_))
            v << searchKey(tipo, valores[de]).toUtf8();
        carga_.linha(v);
    }
    // The same with the values already in bytes (a null one for NULL).
    void linha(const QList<QByteArray> &valores)
    {
        QList<QByteArray> v = valores;
        // Decoded again, since searchKey() works on text; values given as bytes must therefore be
        // UTF-8.
        for (const auto &[tipo, de] : std::as_const(chaves_))
            v << searchKey(tipo, QString::fromUtf8(valores[de])).toUtf8();
        carga_.linha(v);
    }

private:
    Carga &carga_;
    QList<std::pair<KeyKind, int>> chaves_;
};

// Inserts one row through the data layer. A table that doesn't exist is passed over without a
// word, while any other failure stops the build. On PostgreSQL this must not be called while a
// bulk load is open.
void insere(Database &db, const QString &tabela, const Row &r)
{
    Table t = db.table(tabela);
    if (!t.exists())
        return;
    auto i = t.insert(r);
    if (!i.ok())
        falha(tabela + QStringLiteral(": ") + i.status.text());
}

// States, the catalogue registers, departments, authorisers, timetables,
// instructors, companies and the parameters: a few hundred rows, written through
// the data layer.
void catalogos(Database &db, const QList<BairroGerado> &bairros, Rng &r)
{
    for (const Uf &u : kUfs)
        insere(db, QStringLiteral("Estado"), {{"uf", QString::fromLatin1(u.sigla)}, {"descricao", QString::fromUtf8(u.nome)}});
    // Pads with zeros on the left: codigo(7, 3) is "007". A number wider than w is kept whole.
    const auto codigo = [](int i, int w) { return QString::number(i).rightJustified(w, u'0'); };
    // quantos may exceed the number of names; the loop below then goes round the names again.
    const struct {
        const char *tabela;
        const char *campo;
        int quantos;
        QStringList nomes;
    } listas[] = {
        {"Aparelho", "Descricao", 60,
         {"Esteira", "Bicicleta ergométrica", "Elíptico", "Leg press", "Supino reto", "Supino inclinado",
          "Cadeira extensora", "Mesa flexora", "Puxador alto", "Remada baixa", "Crucifixo", "Voador",
          "Smith", "Hack", "Panturrilha sentado", "Abdutora", "Adutora", "Graviton", "Banco Scott", "Polia"}},
        {"Objetivo", "Descricao", kObjetivos,
         {"Emagrecimento", "Hipertrofia", "Condicionamento", "Reabilitação", "Qualidade de vida", "Definição"}},
        {"Classificacao", "Descricao", 8, {"Iniciante", "Intermediário", "Avançado", "Atleta"}},
        {"Plano", "Descricao", 12, {"Mensal", "Trimestral", "Semestral", "Anual", "Família", "Estudante"}},
        {"Categoria", "Descricao", 8, {"Musculação", "Natação", "Ginástica", "Lutas"}},
        {"Cargo", "Descricao", 15, {"Recepcionista", "Instrutor", "Gerente", "Caixa", "Limpeza", "Nutricionista"}},
        {"Departamento", "descricao", 12, {"Recepção", "Musculação", "Piscina", "Administração", "Financeiro"}},
    };
    for (const auto &l : listas) {
        QSet<QString> vistos;
        for (int i = 1; i <= l.quantos; ++i) {
            // From the second round on a name gets the number of the round, which keeps the
            // descriptions apart. Cargo has 6 names for 15 rows: row 7 is "Recepcionista 2" and
            // row 13 "Recepcionista 3".
            QString d = l.nomes[(i - 1) % l.nomes.size()];
            if (i > l.nomes.size())
                d += QStringLiteral(" %1").arg((i - 1) / l.nomes.size() + 1);
            insere(db, QString::fromLatin1(l.tabela),
                   {{QString::fromLatin1(l.tabela) == u"Departamento" ? "codigo" : "Codigo", codigo(i, 3)},
                    {QString::fromLatin1(l.campo), d}});
        }
    }
    const char *const medidas[][2] = {{"Peso", "kg"}, {"Altura", "m"}, {"Tórax", "cm"}, {"Cintura", "cm"},
                                      {"Abdômen", "cm"}, {"Quadril", "cm"}, {"Braço direito", "cm"},
                                      {"Braço esquerdo", "cm"}, {"Coxa direita", "cm"}, {"Coxa esquerda", "cm"},
                                      {"Panturrilha", "cm"}, {"Gordura", "%"}};
    int i = 0;
    for (const auto &m : medidas)
        insere(db, QStringLiteral("MedidaCorporal"),
               {{"Codigo", codigo(++i, 3)}, {"Nome", QString::fromUtf8(m[0])}, {"Unidade", QString::fromUtf8(m[1])}});
    // Code 003 is "Gerente" because that is the third name in the Cargo list above; reordering the
    // list would part the code from the description written here.
    for (i = 1; i <= 8; ++i)
        insere(db, QStringLiteral("Autorizacao"),
               {{"codigo", codigo(i, 3)},
                {"nome", QString::fromUtf8(umDe(r, kPrenomes)) + u' ' + QString::fromUtf8(umDe(r, kSobrenomes)) + u' ' + QString::number(i)},
                {"codcargo", "003"}, {"desccargo", "Gerente"}});
    // Each timetable has two items: 6:00 to 12:00 from Monday to Saturday, and 14:00 to 22:00 from
    // Monday to Friday.
    for (i = 1; i <= 25; ++i) {
        insere(db, QStringLiteral("Horario"), {{"Codigo", codigo(i, 6)}, {"Nome", QStringLiteral("Horário %1").arg(i)}});
        for (int k = 1; k <= 2; ++k)
            insere(db, QStringLiteral("HorarioItens"),
                   {{"Codigo", codigo(i, 6)}, {"Item", k}, {"HoraMin", QTime(k == 1 ? 6 : 14, 0)},
                    {"HoraMax", QTime(k == 1 ? 12 : 22, 0)}, {"DOM", false}, {"SEG", true}, {"TER", true},
                    {"QUA", true}, {"QUI", true}, {"SEX", true}, {"SAB", k == 1}});
    }
    // City, state, district and postcode are taken from one drawn district, so they agree with
    // each other; without districts no instructors are written. The timetable is one of the 25
    // just inserted, and the entry date lies at most 1999 days before Hoje.
    for (i = 1; i <= 40 && !bairros.isEmpty(); ++i) {
        const BairroGerado &b = bairros[sorteia(r, int(bairros.size()))];
        insere(db, QStringLiteral("Instrutor"),
               {{"Codigo", codigo(i, 4)},
                {"Nome", QString::fromUtf8(umDe(r, kPrenomes)) + u' ' + QString::fromUtf8(umDe(r, kSobrenomes))},
                {"Cidade", b.cidade}, {"Uf", b.uf}, {"Bairro", b.descricao}, {"Cep", b.cep},
                {"Horario", codigo(1 + sorteia(r, 25), 6)}, {"DataCadastro", Hoje.addDays(-sorteia(r, 2000))}});
    }
    insere(db, QStringLiteral("Empresa"), {{"Codigo", "001"}, {"Empresa", "Academia Sintética Ltda."}, {"abreviacao", "Sintética"}});
    insere(db, QStringLiteral("Empresa"), {{"Codigo", "002"}, {"Empresa", "Academia Sintética Filial"}, {"abreviacao", "Filial"}});
    // Points to company 001 and timetable 000001, both inserted above.
    insere(db, QStringLiteral("Parametros"), {{"Titulo", "Academia Sintética"}, {"Juros", "2"}, {"EmpresaPadrao", "001"},
                                              {"HorarioPadrao", "000001"}});
}

// The bare counterpart of the completions: each name with its keys, lower case
// without accents and lower case with accents, compared byte by byte.
void chavesNuas(Database &db, Carga &carga, const QList<CidadeGerada> &cidades, const QList<BairroGerado> &bairros)
{
    // The "C" collation makes PostgreSQL compare bytes, whatever the database's locale. SQLite
    // compares plain TEXT that way already.
    const QString t = db.isSQLite() ? QStringLiteral("TEXT") : QStringLiteral("text COLLATE \"C\"");
    executa(db, QStringLiteral("CREATE TABLE BenchChaveCidade (municipio %1, chave %1, chave_acento %1)").arg(t));
    executa(db, QStringLiteral("CREATE TABLE BenchChaveBairro (cidade %1, descricao %1, chave_cidade %1, chave %1, "
                               "chave_acento %1)").arg(t));
    carga.inicia(QStringLiteral("BenchChaveCidade"), {"municipio", "chave", "chave_acento"});
    for (const CidadeGerada &c : cidades)
        carga.linha({u8(c.municipio), u8(foldText(c.municipio)), u8(c.municipio.toCaseFolded())});
    carga.termina();
    carga.inicia(QStringLiteral("BenchChaveBairro"), {"cidade", "descricao", "chave_cidade", "chave", "chave_acento"});
    for (const BairroGerado &b : bairros)
        carga.linha({u8(b.cidade), u8(b.descricao), u8(foldText(b.cidade)), u8(foldText(b.descricao)),
                     u8(b.descricao.toCaseFolded())});
    carga.termina();
    // Built after the load, which costs less than keeping them up row by row. Each index ends with
    // the displayed name, so a search by key can be answered from the index alone.
    executa(db, QStringLiteral("CREATE INDEX benchchavecidade1 ON BenchChaveCidade (chave, municipio)"));
    executa(db, QStringLiteral("CREATE INDEX benchchavecidade2 ON BenchChaveCidade (chave_acento, municipio)"));
    executa(db, QStringLiteral("CREATE INDEX benchchavebairro1 ON BenchChaveBairro (chave_cidade, chave, descricao)"));
    executa(db, QStringLiteral("CREATE INDEX benchchavebairro2 ON BenchChaveBairro (chave_cidade, chave_acento, descricao)"));
}

// Members and their monthly fees. Every member pays on a day of the month of his
// own; the fees run from years back to a few months ahead. Fees due before today
// are paid, except for the defaulters' last one to three, and those members are
// blocked as the overdue blocking leaves them: a run of it changes nothing.
void alunosEMensalidades(Carga &carga, const Tamanho &t, bool sqlite)
{
    Rng r(t.semente + 2);
    struct Aluno {
        int dia, quantas, atrasadas;
    };
    // The first loop fills these in and the second reads them again, so the fees agree with the
    // blocking already written for the member.
    QList<Aluno> alunos(t.alunos);
    // The remainder goes one fee each to the first members: 10 fees for 4 members give 3, 3, 2 and
    // 2. Both values are zero when there are no members, which avoids a division by zero.
    const int porAluno = t.alunos ? t.mensalidades / t.alunos : 0;
    const int resto = t.alunos ? t.mensalidades % t.alunos : 0;
    // The share of defaulters in millionths, to compare with a whole-number draw: 0.05 becomes
    // 50000.
    const int limite = int(t.inadimplentes * 1000000);
    const QDate mesAtual(Hoje.year(), Hoje.month(), 1);
    // Gives the due date of fee j, placed so that fee quantas - 6 falls in the month of Hoje. With
    // 24 fees, j = 18 is this month, j = 0 is 18 months back and j = 23 is five months ahead.
    // Dates rise with j, which the paid test further down counts on.
    const auto vencimento = [&](const Aluno &a, int j) {
        const QDate m = mesAtual.addMonths(j - (a.quantas - 6));
        return QDate(m.year(), m.month(), std::min(a.dia, m.daysInMonth()));
    };
    // What the member browser shows besides the name: the monthly amount, the due day
    // and the objective (a code of the objective catalogue, or none), drawn apart so
    // that the names and fees stay those of the same seed.
    Rng rColunas(t.semente + 5);
    const char *const valores[] = {"89.90", "99.90", "119.90", "149.90", "199.90", "249.90"};
    // PostgreSQL takes the decimal text as it is; the SQLite column gets Money's raw whole number.
    // A text that didn't parse would come out as zero.
    const auto valor = [&](const char *v) -> QByteArray {
        if (!sqlite)
            return v;
        return QByteArray::number(Money::parseC(QString::fromLatin1(v)).value_or(Money()).raw());
    };
    // The member's name carries its search key, as the data layer writes it.
    ComChaves aluno(carga, QStringLiteral("Aluno"),
                    {"Codigo", "Nome", "Situacao", "Bloqueio", "Valor", "DiaVencimento", "Objetivo"});
    for (int i = 0; i < t.alunos; ++i) {
        Aluno &a = alunos[i];
        // At most 28, a day every month has.
        a.dia = 1 + sorteia(r, 28);
        a.quantas = porAluno + (i < resto ? 1 : 0);
        a.atrasadas = sorteia(r, 1000000) < limite ? 1 + sorteia(r, 3) : 0;
        int vencidas = 0;
        for (int j = 0; j < a.quantas; ++j)
            vencidas += vencimento(a, j) < Hoje ? 1 : 0;
        // A member can't owe more fees than have fallen due. One with none due ends at zero and so
        // isn't blocked, even if drawn as a defaulter.
        a.atrasadas = std::min(a.atrasadas, vencidas);
        // The second first name is drawn as a distance from the first, so the two differ. In a
        // list of five with p1 = 3, the draws 0 to 3 give 4, 0, 1 and 2.
        const int p1 = sorteia(r, int(std::size(kPrenomes))), p2 = (p1 + 1 + sorteia(r, int(std::size(kPrenomes)) - 1)) % int(std::size(kPrenomes));
        const QString nome = QString::fromUtf8(kPrenomes[p1]) + u' ' + QString::fromUtf8(kPrenomes[p2]) + u' '
            + QString::fromUtf8(umDe(r, kSobrenomes)) + u' ' + QString::fromUtf8(umDe(r, kSobrenomes));
        // About one member in ten has no objective. Neither has anyone when the catalogues are
        // left out, since the code would then refer to no row.
        const int objetivo = sorteia(rColunas, 10) == 0 || !t.catalogos ? 0 : 1 + sorteia(rColunas, kObjetivos);
        // The code is the member's number in six digits, formed the same way in the fee loop
        // below, which is what links the two tables. Situation and blocking are set together from
        // the overdue count.
        aluno.linha(QList<QByteArray>{QByteArray::number(i + 1).rightJustified(6, '0'), u8(nome.left(50)),
                                      a.atrasadas ? "B" : "N", a.atrasadas ? "A" : "", valor(umDe(rColunas, valores)),
                                      QByteArray::number(a.dia),
                                      objetivo ? QByteArray::number(objetivo).rightJustified(3, '0') : QByteArray()});
    }
    // The member load must end before the one for the fees begins, and it ends even if the gym has
    // no fees.
    carga.termina();
    if (t.mensalidades <= 0)
        return;
    // Written as each engine takes truth values: t and f in a PostgreSQL COPY, 1 and 0 in SQLite.
    const QByteArray sim = sqlite ? "1" : "t", nao = sqlite ? "0" : "f";
    carga.inicia(QStringLiteral("Mensalidade"), {"Aluno", "Vencimento", "Baixado"});
    for (int i = 0; i < t.alunos; ++i) {
        const Aluno &a = alunos[i];
        const QByteArray codigo = QByteArray::number(i + 1).rightJustified(6, '0');
        int vencidas = 0;
        for (int j = 0; j < a.quantas; ++j)
            vencidas += vencimento(a, j) < Hoje ? 1 : 0;
        for (int j = 0; j < a.quantas; ++j) {
            const QDate v = vencimento(a, j);
            // Due dates rise with j, so the unpaid ones are the last of those past due. With 18
            // past due and 2 overdue, fees 0 to 15 are paid and 16 and 17 open, as are all from 18
            // on. A fee due on Hoje itself counts as not yet due.
            const bool paga = v < Hoje && j < vencidas - a.atrasadas;
            carga.linha({codigo, v.toString(Qt::ISODate).toLatin1(), paga ? sim : nao});
        }
    }
    carga.termina();
}

// Cash-book entries: `lancamentosCaixa` rows spread evenly over the five years
// before Hoje, numbered in date order, under a few entry descriptions (a credit,
// debits, the change, one the cash statement leaves out, "026" and a transfer).
void lancamentosCaixa(Database &db, Carga &carga, const Tamanho &t, bool sqlite)
{
    struct Hist {
        const char *codigo, *descricao, *tipo;
    };
    const Hist hs[] = {{"001", "Venda Avulsa", "C"}, {"002", "Despesa", "D"}, {"003", "Troco", "D"},
                       {"014", "Pagamento", "D"},    {"026", "Suprimento", "C"}, {"083", "Repasse", "D"}};
    for (const Hist &h : hs) {
        // Looks the code up first, so a description already in the table is left as it stands and
        // isn't inserted twice.
        auto achado = db.table(QStringLiteral("Historico")).seek(QStringLiteral("historico1"), {QString::fromLatin1(h.codigo)});
        if (!achado.ok())
            falha(achado.status.text());
        if (!achado.value)
            insere(db, QStringLiteral("Historico"),
                   {{"codigo", QString::fromLatin1(h.codigo)}, {"descricao", QString::fromUtf8(h.descricao)},
                    {"tipo", QString::fromLatin1(h.tipo)}});
    }
    Rng r(t.semente + 7);
    // Counts both ends: the first day is 1825 days before Hoje and the last possible one is Hoje
    // itself.
    const int dias = 5 * 365 + 1;
    const QDate inicio = Hoje.addDays(-(dias - 1));
    carga.inicia(QStringLiteral("LancCaixa"), {"codigo", "valor", "processamento", "responsavel", "descresponsavel",
                                               "historico", "deschistorico", "observacoes"});
    for (int k = 0; k < t.lancamentosCaixa; ++k) {
        // Scales the row number to the days: of 10 rows, k = 3 falls 3 * 1826 / 10 = 547 days
        // after the start. The product needs 64 bits, as it passes the range of int beyond about
        // 1.17 million rows. Dates never go back as k rises, so the codes follow date order.
        const QDate dia = inicio.addDays(qint64(k) * dias / t.lancamentosCaixa);
        const Hist &h = hs[sorteia(r, int(std::size(hs)))];
        // From 1.00 to 500.99.
        const qint64 centavos = 100 + sorteia(r, 50000);
        // SQLite gets ten-thousandths in a whole number, PostgreSQL a decimal text: 1205 centavos
        // become 120500 or "12.05". The padding keeps the zero in "05".
        const QByteArray valor = sqlite ? QByteArray::number(centavos * 100)
                                        : QByteArray::number(centavos / 100) + '.'
                                              + QByteArray::number(centavos % 100).rightJustified(2, '0');
        carga.linha({QByteArray::number(k + 1).rightJustified(6, '0'), valor, dia.toString(Qt::ISODate).toLatin1(),
                     "001", "Autorizador Sintético", h.codigo, u8(QString::fromUtf8(h.descricao)), ""});
    }
    carga.termina();
}

// Receipts: `recibos` rows numbered 00001 on, spread over the five years before Hoje,
// with a few hundred suppliers. A payer is mostly a member, else a supplier or one
// of a few other names; a receiver mostly the gym, else a supplier or a member. The
// payer's and receiver's names carry their search keys, as the data layer writes them.
void recibos(Database &db, Carga &carga, const Tamanho &t, bool sqlite)
{
    Rng r(t.semente + 11);
    const QByteArray sim = sqlite ? "1" : "t", nao = sqlite ? "0" : "f";
    const char *const ramos[] = {"Suplementos", "Equipamentos", "Limpeza", "Uniformes", "Manutenção", "Papelaria"};
    const int quantosFornecedores = 400;
    // Kept while the suppliers are written, so that receipts name suppliers that exist in the
    // table.
    QStringList fantasias;
    ComChaves fornecedor(carga, QStringLiteral("Fornecedores"),
                         {"codigo", "fornecedor", "fantasia", "endereco", "optcnpj", "cgc", "cpf"});
    for (int i = 0; i < quantosFornecedores; ++i) {
        const QString sobrenome = QString::fromUtf8(umDe(r, kSobrenomes));
        const QString ramo = QString::fromUtf8(umDe(r, ramos));
        const QString fantasia = sobrenome + u' ' + ramo;
        fantasias << fantasia;
        fornecedor.linha(QList<QByteArray>{QByteArray::number(i + 1).rightJustified(5, '0'),
                                           u8(QStringLiteral("%1 %2 Ltda %3").arg(sobrenome, ramo).arg(i + 1)),
                                           u8(fantasia), u8(QStringLiteral("Rua %1, %2").arg(sobrenome).arg(i + 10)),
                                           sim, "__.___.___/____-__", "___.___.___-__"});
    }
    carga.termina();
    // Read back on the same connection, which sees the members before they are committed. This
    // needs the supplier load to be over, and the ORDER BY makes a given draw pick the same member
    // in every build.
    auto alunos = db.select(QStringLiteral("SELECT Nome FROM Aluno ORDER BY Codigo"), {},
                            {{QStringLiteral("nome"), ColType::Text}});
    if (!alunos.ok())
        falha(alunos.status.text());
    QStringList membros;
    for (const Row &a : std::as_const(alunos.value))
        membros << a.textAt(0);
    const QStringList outros{QStringLiteral("Academia Kelmo"), QStringLiteral("Prefeitura Municipal"),
                             QStringLiteral("Clube Esportivo Central"), QStringLiteral("Associação Dos Moradores")};
    // An empty list gives an empty name and takes no draw, since sorteia() can't work with zero;
    // that is the case for members in a gym without any.
    const auto qualquer = [&r](const QStringList &l) { return l.isEmpty() ? QString() : l[sorteia(r, int(l.size()))]; };
    const int dias = 5 * 365 + 1;
    const QDate inicio = Hoje.addDays(-(dias - 1));
    ComChaves recibo(carga, QStringLiteral("Recibo"),
                     {"codigo", "nome", "endereco", "valor", "extenso", "proveniente", "data", "nome2", "endereco2",
                      "optcpf", "optcnpj", "cpfcnpj"});
    for (int k = 0; k < t.recibos; ++k) {
        // 0 to 6 is a member, 7 and 8 a supplier, 9 one of the other names.
        const int p = sorteia(r, 10);
        const QString nome = p < 7 ? qualquer(membros) : p < 9 ? qualquer(fantasias) : qualquer(outros);
        const int q = sorteia(r, 10);
        // 0 to 5 is the gym, 6 and 7 a supplier, 8 and 9 a member. The gym is outros[0], so it has
        // to stay first in that list.
        const QString nome2 = q < 6 ? outros[0] : q < 8 ? qualquer(fantasias) : qualquer(membros);
        // From 10.00 to 2009.99.
        const qint64 centavos = 1000 + sorteia(r, 200000);
        const QByteArray valor = sqlite ? QByteArray::number(centavos * 100)
                                        : QByteArray::number(centavos / 100) + '.'
                                              + QByteArray::number(centavos % 100).rightJustified(2, '0');
        const QDate dia = inicio.addDays(qint64(k) * dias / std::max(1, t.recibos));
        recibo.linha(QList<QByteArray>{QByteArray::number(k + 1).rightJustified(5, '0'), u8(nome), u8("Rua Principal, 100"),
                                       valor, QByteArray(), u8("Mensalidade"), dia.toString(Qt::ISODate).toLatin1(),
                                       u8(nome2), u8("Av. Central, 1"), sim, nao, "___.___.___-__"});
    }
    carga.termina();
}

// Received cheques: `chequesRecebidos` rows, their due dates spread evenly over the
// five years before Hoje, each handed in by a member (the member's code and name),
// drawn mostly by the member, else by someone else. Cheques due more than ten days
// before Hoje are settled (nine in ten), a few days after their due date, to one of
// a few destination places; the others are open. One in eight carries a note.
void chequesRecebidos(Database &db, Carga &carga, const Tamanho &t, bool sqlite)
{
    Rng r(t.semente + 13);
    const char *const bancos[] = {"001", "033", "104", "237", "341", "399", "745"};
    const char *const destinos[] = {"Banco do Brasil", "Caixa Econômica", "Bradesco", "Itaú", "Santander",
                                    "Fornecedor"};
    // Inserted through the data layer, so this has to be done before the cheque load opens. The
    // cheques refer to a place by its description, not its code.
    for (int i = 0; i < int(std::size(destinos)); ++i)
        insere(db, QStringLiteral("LocalEC"),
               {{"codigo", QString::number(i + 1).rightJustified(3, u'0')}, {"descricao", QString::fromUtf8(destinos[i])}});
    auto alunos = db.select(QStringLiteral("SELECT Codigo, Nome FROM Aluno ORDER BY Codigo"), {},
                            {{QStringLiteral("codigo"), ColType::Text}, {QStringLiteral("nome"), ColType::Text}});
    if (!alunos.ok())
        falha(alunos.status.text());
    // Every cheque is handed in by a member, and a draw from an empty list would divide by zero.
    if (alunos.value.isEmpty())
        falha(QStringLiteral("received cheques need members"));
    const int dias = 5 * 365 + 1;
    const QDate inicio = Hoje.addDays(-(dias - 1));
    ComChaves cheque(carga, QStringLiteral("ChequeC"),
                     {"codigocliente", "cliente", "codigo", "Agencia", "conta", "cheque", "correntista", "valor",
                      "processamento", "vencimento", "baixado", "Pagamento", "Destino", "observacao"});
    for (int k = 0; k < t.chequesRecebidos; ++k) {
        const Row &a = alunos.value[sorteia(r, int(alunos.value.size()))];
        const QString nome = a.textAt(1);
        const QString correntista = sorteia(r, 10) < 8 ? nome : QString::fromUtf8(umDe(r, kSobrenomes)) + QStringLiteral(" Terceiro");
        const qint64 centavos = 2000 + sorteia(r, 300000);
        const QByteArray valor = sqlite ? QByteArray::number(centavos * 100)
                                        : QByteArray::number(centavos / 100) + '.'
                                              + QByteArray::number(centavos % 100).rightJustified(2, '0');
        const QDate vencimento = inicio.addDays(qint64(k) * dias / t.chequesRecebidos);
        // The date is tested first, so a recent cheque takes no draw here.
        const bool baixado = vencimento < Hoje.addDays(-10) && sorteia(r, 10) < 9;
        // Zero to five days after the due date. As settled cheques fell due at least eleven days
        // before Hoje, the payment is at least six days in the past. An open cheque has NULL here
        // and in the destination.
        const QByteArray pagamento = baixado ? vencimento.addDays(sorteia(r, 6)).toString(Qt::ISODate).toLatin1()
                                             : QByteArray();
        const QByteArray destino = baixado ? u8(QString::fromUtf8(umDe(r, destinos))) : QByteArray();
        const QByteArray nota = sorteia(r, 8) == 0 ? u8(QStringLiteral("Cheque pré-datado")) : QByteArray();
        // The code, the customer's name and the drawer must agree with the member drawn above. The
        // processing date is set thirty days before the due date.
        cheque.linha(QList<QByteArray>{u8(a.textAt(0)), u8(nome), umDe(r, bancos),
                                       QByteArray::number(1000 + sorteia(r, 8999)),
                                       QByteArray::number(10000 + sorteia(r, 89999)),
                                       QByteArray::number(k + 1).rightJustified(8, '0'), u8(correntista), valor,
                                       vencimento.addDays(-30).toString(Qt::ISODate).toLatin1(),
                                       vencimento.toString(Qt::ISODate).toLatin1(), baixado ? "S" : "N", pagamento,
                                       destino, nota});
    }
    carga.termina();
}

// The bank accounts, their histories and the entries: the accounts in shares of
// 40, 25, 15, 12 and 8 in a hundred, the entries of one account spread evenly over
// its twelve histories and over five years of processing dates.
void lancamentosBancarios(Database &db, Carga &carga, const Tamanho &t, bool sqlite)
{
    // Without entries the accounts and histories are left out as well, not just the rows of the
    // big table.
    if (t.lancamentos <= 0)
        return;
    Rng r(t.semente + 7);
    const QList<ContaGerada> contas = contasBancarias();
    for (const ContaGerada &c : contas)
        insere(db, QStringLiteral("ContaCorrente"),
               {{"codigo", c.banco}, {"agencia", c.agencia}, {"conta", c.conta}, {"correntista", "ACADEMIA"},
                {"saldoinicial", Money()}, {"saldoatual", Money()}, {"totalcredito", Money()},
                {"totaldebito", Money()}, {"saldocinicial", Money()}, {"saldocatual", Money()}});
    // Odd numbers are credits and even ones debits, six of each.
    for (int h = 1; h <= 12; ++h)
        insere(db, QStringLiteral("Historico"),
               {{"codigo", QString::number(h).rightJustified(3, u'0')},
                {"descricao", QStringLiteral("HISTORICO %1").arg(h)},
                {"tipo", h % 2 ? "C" : "D"}});
    // One share for each account of contasBancarias(), in the same order. They add up to 100,
    // which keeps the walk below inside the table.
    const int partes[] = {40, 25, 15, 12, 8};
    const QDate inicio = Hoje.addYears(-5);
    const int dias = int(inicio.daysTo(Hoje));
    const auto data = [sqlite](const QDate &d) { return d.toString(Qt::ISODate).toLatin1(); };
    // Goes through Money for both engines: its raw number for SQLite, its text form for
    // PostgreSQL.
    const auto valor = [sqlite](qint64 centavos) {
        const Money m = Money::fromCents(centavos);
        return sqlite ? QByteArray::number(m.raw()) : m.toCString().toLatin1();
    };
    carga.inicia(QStringLiteral("LancContaCorrente"),
                 {"banco", "descbanco", "agencia", "descagencia", "conta", "descconta", "historico", "deschistorico",
                  "documento", "data", "processamento", "valor", "empresa", "descempresa", "grupo", "descgrupo",
                  "tipogrupo", "observacao", "conciliacao", "dataconciliacao", "controle"});
    for (int i = 0; i < t.lancamentos; ++i) {
        // Subtracts the shares until the draw fits. With k = 70 the first account takes 40 and
        // leaves 30, the second takes 25 and leaves 5, and 5 is under 15, so c is 2.
        int k = sorteia(r, 100), c = 0;
        while (k >= partes[c]) {
            k -= partes[c];
            ++c;
        }
        const ContaGerada &conta = contas[c];
        const int h = 1 + sorteia(r, 12);
        // Rises with i from five years before Hoje to at most the day before it; the product is
        // taken in 64 bits so that large sizes don't overflow.
        const QDate processamento = inicio.addDays(qint64(i) * dias / t.lancamentos);
        const bool conciliado = sorteia(r, 100) < 85;
        // In the last column a payable gets i % 99999, which is at most 99998 and so never equals
        // the 99999 that marks a cheque; typed entries leave it empty.
        const int origem = sorteia(r, 10); // 0: a cheque, 1: a payable, else typed
        carga.linha({u8(conta.banco), "BANCO", u8(conta.agencia), "AGENCIA", u8(conta.conta), "ACADEMIA",
                     QByteArray::number(h).rightJustified(3, '0'), u8(QStringLiteral("HISTORICO %1").arg(h)),
                     QByteArray::number(i + 1), data(processamento.addDays(sorteia(r, 30))), data(processamento),
                     valor(100 + sorteia(r, 500000)), "001", "KELMO", "0101", "RECEITAS", "C", "",
                     conciliado ? "S" : "N", conciliado ? data(processamento.addDays(3)) : QByteArray(),
                     origem == 0 ? "99999" : origem == 1 ? QByteArray::number(i % 99999).rightJustified(5, '0') : ""});
    }
    carga.termina();
}

// Fills a migrated, empty database. The order matters: the catalogues come first, receipts and
// cheques read the members back, and the statistics wait for the commit. One loader serves all the
// tables in turn, each load ended before the next begins.
void preenche(Database &db, const Tamanho &t)
{
    // Used for the catalogues alone. The other steps seed generators of their own, so leaving the
    // catalogues out doesn't change the names or fees.
    Rng r(t.semente + 3);
    const QList<CidadeGerada> cidades = cidadesGeradas(t.cidades, t.semente);
    const QList<BairroGerado> bairros = bairrosGerados(cidades, t.bairros, t.semente);
    // One transaction for all the rows, which spares a commit per insert and leaves no half-filled
    // tables if the process ends midway.
    DbStatus st = db.begin();
    if (!st.ok())
        falha(st.text());
    if (t.catalogos)
        catalogos(db, bairros, r);
    auto carga = cargaDe(db);
    ComChaves cidade(*carga, QStringLiteral("Cidade"), {"municipio", "estado", "descestado", "cep"});
    for (const CidadeGerada &c : cidades)
        cidade.linha({c.municipio, c.uf, c.estado, c.cep});
    carga->termina();
    ComChaves bairro(*carga, QStringLiteral("Bairro"), {"Cidade", "Descricao", "estado", "cep"});
    for (const BairroGerado &b : bairros)
        bairro.linha({b.cidade, b.descricao, b.uf, b.cep});
    carga->termina();
    alunosEMensalidades(*carga, t, db.isSQLite());
    if (t.lancamentosCaixa > 0)
        lancamentosCaixa(db, *carga, t, db.isSQLite());
    if (t.recibos > 0)
        recibos(db, *carga, t, db.isSQLite());
    if (t.chequesRecebidos > 0)
        chequesRecebidos(db, *carga, t, db.isSQLite());
    lancamentosBancarios(db, *carga, t, db.isSQLite());
    chavesNuas(db, *carga, cidades, bairros);
    st = db.commit();
    if (!st.ok())
        falha(st.text());
    // Both engines get fresh planner statistics. On PostgreSQL this has to follow the commit,
    // since VACUUM can't run inside a transaction.
    if (db.isSQLite()) {
        executa(db, QStringLiteral("ANALYZE"));
    } else {
        // Named table by table, because a bare VACUUM ANALYZE would go through the whole database.
        // Vacuuming also marks the pages as visible to all, which index-only scans need to skip
        // the table.
        for (const TableDef &td : Catalogue::instance().tables())
            executa(db, QStringLiteral("VACUUM ANALYZE %1").arg(td.name));
        executa(db, QStringLiteral("VACUUM ANALYZE BenchChaveCidade"));
        executa(db, QStringLiteral("VACUUM ANALYZE BenchChaveBairro"));
    }
}

// The mark of a finished gym, written last: what it was built from. A database
// without it (a build cut short) or with another one is never used.
void marcaPronta(Database &db, const QString &assinatura)
{
    // PostgreSQL folds the unquoted name to benchpronto, the spelling postgresPronto() looks for.
    executa(db, QStringLiteral("CREATE TABLE BenchPronto (assinatura text)"));
    // A process ended between the two statements leaves the table without a row, and the readers
    // take that as unfinished.
    auto r = db.exec(QStringLiteral("INSERT INTO BenchPronto (assinatura) VALUES (?)"), {assinatura});
    if (!r.ok())
        falha(r.status.text());
}

// What the database depends on: the generator, the size, and the program's schema.
// The first ten digits name the file or schema; the whole is its mark when done.
QString impressao(const Tamanho &t)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The separator keeps neighbouring parts from running together: without it "ab" and "c" would
    // hash like "a" and "bc".
    const auto add = [&h](const QString &s) { h.addData(s.toUtf8() + '\x1f'); };
    add(QString::fromLatin1(kVersaoGerador));
    add(QStringLiteral("%1/%2/%3/%4/%5/%6/%7").arg(t.alunos).arg(t.mensalidades).arg(t.inadimplentes).arg(t.cidades)
            .arg(t.bairros).arg(t.catalogos).arg(t.semente));
    if (t.lancamentosCaixa > 0)
        add(QStringLiteral("caixa %1").arg(t.lancamentosCaixa));
    if (t.recibos > 0)
        add(QStringLiteral("recibos %1").arg(t.recibos));
    if (t.chequesRecebidos > 0)
        add(QStringLiteral("cheques %1").arg(t.chequesRecebidos));
    if (t.lancamentos > 0) // gyms without bank entries keep the databases they had
        add(QStringLiteral("lancamentos %1").arg(t.lancamentos));
    const Catalogue &cat = Catalogue::instance();
    // Takes in the order of the tables, columns and indexes too. The column type counts as its
    // enum number, so reordering that enum also makes the kept databases stale.
    for (const TableDef &td : cat.tables()) {
        add(td.name);
        for (const Column &c : td.columns)
            add(QStringLiteral("%1:%2:%3").arg(c.name).arg(int(c.type)).arg(c.size));
        for (const IndexDef &i : td.indexes)
            add(i.name + u':' + i.columns.join(u',') + (i.unique ? QStringLiteral("!") : QString()));
    }
    for (const ViewDef &v : cat.views())
        add(v.name + v.sql + v.pgSql);
    for (const Migration &m : cat.migrations())
        add(QStringLiteral("%1:%2").arg(m.version).arg(m.name));
    // All 40 hexadecimal digits; callers cut the first ten for the name.
    return QString::fromLatin1(h.result().toHex());
}

// The caller owns the connection. sqlite() and postgres() rely on that to close it at the end of a
// block.
std::unique_ptr<Database> abre(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        falha(spec + QStringLiteral(": ") + r.status.text());
    return std::move(r.value);
}

} // namespace

namespace {

// Whether a SQLite file holds a finished gym of that mark (read without changing it).
bool sqlitePronto(const QString &arquivo, const QString &assinatura)
{
    if (!QFile::exists(arquivo))
        return false;
    sqlite3 *h = nullptr;
    bool pronto = false;
    // Opened for reading alone, so a missing file isn't created.
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // Preparing fails if the mark table isn't there, which simply means not finished. The
        // first row alone is read.
        if (sqlite3_prepare_v2(h, "SELECT assinatura FROM BenchPronto", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            pronto = assinatura == QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Needed even after a failed open, since SQLite usually hands out a handle then too.
    sqlite3_close(h);
    return pronto;
}

// The side files go with the database: SQLite could take a leftover journal or log of that name
// for part of the new file.
void removeSqlite(const QString &arquivo)
{
    for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(arquivo + s);
}

// Returns the path of a finished gym, building it if there is none. The first look takes no lock,
// so runs that find their gym ready don't wait for each other.
QString sqlite(const QString &nome, const Tamanho &t, const QString &assinatura)
{
    const QString pasta = pastaBench();
    // The name carries ten digits of the fingerprint, the mark inside the file all of it.
    const QString arquivo = QStringLiteral("%1/%2-%3.db").arg(pasta, nome, assinatura.left(10));
    if (sqlitePronto(arquivo, assinatura))
        return arquivo;
    // One run builds (holding the gym's lock), the others wait for it and then take
    // what it built.
    TravaArquivo trava(QStringLiteral("%1/%2.lock").arg(pasta, nome));
    // Looked at again because another run may have finished this very gym while this one waited
    // for the lock.
    if (sqlitePronto(arquivo, assinatura))
        return arquivo;
    // Nothing else builds this gym now: what is there is a build cut short or not
    // this generator's, and goes.
    const QDir dir(pasta);
    // The ten question marks stand for the fingerprint digits, so a gym whose name merely starts
    // the same isn't matched. The final star takes in side files and partial builds left by
    // processes that ended early.
    for (const QString &velho : dir.entryList({nome + QStringLiteral("-??????????.db*")}, QDir::Files))
        QFile::remove(dir.filePath(velho));
    removeSqlite(arquivo);
    // Built under a name of this process's own, named as the gym only once finished.
    const QString parcial = QStringLiteral("%1.parcial-%2").arg(arquivo).arg(QCoreApplication::applicationPid());
    removeSqlite(parcial);
    std::fprintf(stderr, "generating %s ...\n", qPrintable(arquivo));
    QElapsedTimer relogio;
    relogio.start();
    {
        // The block closes the connection before the file is renamed.
        auto db = abre(parcial);
        DbStatus st = db->migrate();
        if (!st.ok())
            falha(st.text());
        preenche(*db, t);
        // Written after preenche() has committed, so a file with a mark holds all its rows.
        marcaPronta(*db, assinatura);
        // Moves what is in the write-ahead log into the database file and empties the log, since
        // only the main file is renamed.
        executa(*db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // The connection closed, the file holds everything (no write-ahead log is left).
    if (QFile::exists(parcial + QStringLiteral("-wal")) && QFileInfo(parcial + QStringLiteral("-wal")).size() > 0)
        falha(QStringLiteral("%1 kept a write-ahead log").arg(parcial));
    QFile::remove(parcial + QStringLiteral("-wal"));
    QFile::remove(parcial + QStringLiteral("-shm"));
    // Both names are in the same folder, so the rename is one step: another run sees no gym or a
    // whole one.
    if (::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(arquivo).constData()) != 0)
        falha(QStringLiteral("cannot rename %1").arg(parcial));
    // Reads the mark back from the file under its final name before anyone is given it.
    if (!sqlitePronto(arquivo, assinatura))
        falha(QStringLiteral("%1 is not complete").arg(arquivo));
    std::fprintf(stderr, "  done in %.1f s\n", relogio.elapsed() / 1000.0);
    return arquivo;
}

// Whether a schema holds a finished gym of that mark.
bool postgresPronto(Database &db, const QString &esquema, const QString &assinatura)
{
    // Asks the system catalogue first, as selecting from a table that isn't there would be an
    // error.
    auto existe = db.selectOne(QStringLiteral("SELECT 1 AS um FROM pg_tables WHERE schemaname = ? AND tablename = 'benchpronto'"),
                               {esquema});
    if (!existe.ok() || !existe.value)
        return false;
    // A schema name can't be a bound parameter, so it goes into the text; it comes from
    // postgres(), which builds it.
    auto marca = db.selectOne(QStringLiteral("SELECT assinatura FROM %1.benchpronto").arg(esquema), {},
                              {{QStringLiteral("assinatura"), ColType::Text}});
    return marca.ok() && marca.value && marca.value->text(QStringLiteral("assinatura")) == assinatura;
}

// The session lock on building one gym's schema, shared by every run on the
// database; the server lets it go when the connection ends, however it ends.
class TravaPostgres {
public:
    TravaPostgres(Database &db, const QString &nome) : db_(db), nome_(nome)
    {
        // A build takes a while: this connection waits for it as long as it lasts.
        executa(db_, QStringLiteral("SET lock_timeout = 0"));
        // The outer SELECT gives an integer column in place of the lock function's void result.
        // The lock is a pair of a fixed class and a hash of the name; two names with the same hash
        // would just wait for each other.
        auto r = db_.select(QStringLiteral("SELECT 1 AS feito FROM (SELECT pg_advisory_lock(%1, hashtext(?))) t").arg(kClasse),
                            {nome_});
        if (!r.ok())
            falha(QStringLiteral("cannot lock the gym %1: %2").arg(nome_, r.status.text()));
    }
    ~TravaPostgres()
    {
        // Must give the same pair of numbers as the constructor. A session lock isn't released by
        // a commit, so this call ends it while the connection lives on.
        db_.select(QStringLiteral("SELECT 1 AS feito FROM (SELECT pg_advisory_unlock(%1, hashtext(?))) t").arg(kClasse),
                   {nome_});
    }
    // Copies are ruled out, as each one would release the lock again.
    TravaPostgres(const TravaPostgres &) = delete;
    TravaPostgres &operator=(const TravaPostgres &) = delete;

private:
    static constexpr int kClasse = 0x4b42454e; // the benchmarks' gyms
    // Held by reference, so the connection must outlive the lock; in postgres() it is declared
    // first and so destroyed last.
    Database &db_;
    QString nome_;
};

// The same steps as for SQLite, with one difference: the schema bears its final name from the
// start, so the mark alone tells a finished gym from one still being built.
QString postgres(const QString &nome, const Tamanho &t, const QString &assinatura)
{
    // In lower case because the name is used unquoted, which PostgreSQL folds, and is also
    // compared as text with the system tables.
    const QString esquema = QStringLiteral("bench_%1_%2").arg(nome.toLower(), assinatura.left(10));
    const QString base = basePostgres();
    // The base may or may not have a query already, and the schema item is joined to it
    // accordingly.
    const QString spec = base + (base.contains(u'?') ? u'&' : u'?') + QStringLiteral("schema=") + esquema;
    // This connection looks, locks and drops; the rows are written on another one, opened below
    // with the schema in its spec.
    auto db = abre(base);
    if (postgresPronto(*db, esquema, assinatura))
        return spec;
    TravaPostgres trava(*db, nome.toLower());
    if (postgresPronto(*db, esquema, assinatura))
        return spec;
    // Nothing else builds this gym now: a schema of it that is there is a build cut
    // short or not this generator's, and goes, with those of other versions.
    auto velhos = db->select(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ ?"),
                             {QStringLiteral("^bench_%1_[0-9a-f]{10}$").arg(nome.toLower())});
    if (!velhos.ok())
        falha(velhos.status.text());
    // CASCADE takes the tables, indexes and views along, for an older fingerprint as well as for a
    // cut build of this one.
    for (const Row &v : std::as_const(velhos.value))
        executa(*db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(v.text(QStringLiteral("nspname"))));
    std::fprintf(stderr, "generating schema %s ...\n", qPrintable(esquema));
    QElapsedTimer relogio;
    relogio.start();
    {
        // Closed at the end of the block, while the first connection still holds the lock; a
        // waiting run therefore finds the mark already written.
        auto gym = abre(spec);
        DbStatus st = gym->migrate();
        if (!st.ok())
            falha(st.text());
        preenche(*gym, t);
        marcaPronta(*gym, assinatura);
    }
    std::fprintf(stderr, "  done in %.1f s\n", relogio.elapsed() / 1000.0);
    return spec;
}

} // namespace

// Returns what contexto() opens: a file path for SQLite, a URL with the schema for PostgreSQL.
// Asking again for the same size gives the kept database.
QString geraAcademia(Motor motor, const QString &nome, const Tamanho &t)
{
    const QString assinatura = impressao(t);
    return motor == Motor::SQLite ? sqlite(nome, t, assinatura) : postgres(nome, t, assinatura);
}

// Waits until no other holder has the file locked. The file is created if need be and stays
// afterwards: deleting it could leave two runs holding locks on different files of the same name.
TravaArquivo::TravaArquivo(const QString &caminho)
{
    // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor, and with it the
    // lock.
    fd_ = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        falha(QStringLiteral("cannot open %1").arg(caminho));
    // A signal can interrupt the wait, which is then taken up again; any other error ends the
    // process.
    while (::flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR)
            falha(QStringLiteral("cannot lock %1").arg(caminho));
}

// Closing the descriptor releases the lock, and so does the end of the process.
TravaArquivo::~TravaArquivo()
{
    ::close(fd_);
}

// Locks another file than the build does, so geraAcademia() can be called while the turn is held.
// On the same file it would wait for itself, since flock treats two separate opens as two holders.
// The object is built in the caller's place, with no copy to close the descriptor early.
TravaArquivo vezNaAcademia(Motor motor, const QString &nome)
{
    return TravaArquivo(QStringLiteral("%1/%2-%3.vez").arg(pastaBench(), nome, nomeMotor(motor)));
}

// ---------------------------------------------------------------- context

namespace {

// Prints the message to the error stream and answers Ok at once, so no benchmark stops at a
// dialogue.
class MensagensBench : public MessageService {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        std::fprintf(stderr, "message [%d] %s: %s\n", style, qPrintable(title), qPrintable(text));
        return Resp::Ok;
    }
};

// Opens nothing: showModal() returns 0 without calling the function it is given, and no screen
// counts as visible.
class NavegadorBench : public Navigator {
public:
    int showModal(const QString &, const std::function<void(QWidget *)> &) override { return 0; }
    bool isVisible(const QString &) const override { return false; }
    void showMain(const QString &) override {}
    void quit() override {}
};

} // namespace

// Builds the context a benchmark runs the program's code in: a folder with its own settings, a
// fixed clock, silent navigation and an open, migrated database. Any failure ends the process, so
// the result is never null.
std::unique_ptr<AppContext> contexto(const QString &spec)
{
    auto ctx = std::make_unique<AppContext>();
    // A folder for each database, named by eight digits of the spec's hash, so benchmarks on
    // different databases don't overwrite each other's Servidor.ini.
    const QString pasta = pastaBench() + QStringLiteral("/programa-")
        + QString::fromLatin1(QCryptographicHash::hash(spec.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    QDir().mkpath(pasta);
    // Written whole under another name and then put in place: a run starting
    // meanwhile reads the old file or the new one, never half of one.
    QSaveFile ini(pasta + QStringLiteral("/Servidor.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        falha(ini.fileName());
    ini.write(QStringLiteral("[DataBase]\nPathName=%1\n").arg(spec).toUtf8());
    // The rename into place happens here; without the commit QSaveFile would drop what was
    // written.
    if (!ini.commit())
        falha(ini.fileName());
    ctx->config.setProgramDir(pasta);
    // Nine in the morning of Hoje, the day the data was generated around. Overdue fees and open
    // cheques thus stay the same whatever the real date.
    ctx->clock = std::make_unique<FixedClock>(QDateTime(Hoje, QTime(9, 0)));
    ctx->messages = std::make_unique<MensagensBench>();
    ctx->navigator = std::make_unique<NavegadorBench>();
    // Opened here rather than from Servidor.ini: the context is the benchmark's own.
    ctx->db = abre(spec);
    DbStatus st = ctx->db->migrate();
    if (!st.ok())
        falha(st.text());
    // As the program's start leaves it: a late answer is waited for where the screen
    // can say so, each statement sent from the connection's own thread.
    esperaRespostaNaTela(*ctx);
    return ctx;
}

} // namespace kelmo::bench
