/*
 * Turns a listing kind and a selection into a ModeloListagem: a bound SELECT on ChequeC plus the
 * functions that give a row its day, its group where the listing has one, and its fixed-width
 * text. modelo fills that model, and listagem joins it to the context's database and clock. The
 * query and the row functions depend on each other: rows are read by position through Coluna, and
 * the ORDER BY leads with the group, if there is one, then the day. existeRegistros shares the
 * WHERE clause and the bound values, so the pre-check and the listing agree on which cheques
 * count.
 */
#include "finance/relcheques/RelChequesRegras.h"
#include "core/AppContext.h"
#include "data/TextCompare.h"
#include <QHash>
#include <algorithm>
#include <iterator>

namespace kelmo::relcheques {

namespace {

// The columns every listing reads, in this order.
enum Coluna { Banco, Agencia, Conta, Cheque, Correntista, CodCliente, Cliente, Valor, Vencimento, Pagamento,
              Observacao, Destino };
// The names stand in the same order as Coluna, since rows are read by index: Valor is 7, so valor
// must stay the eighth name. Adding or moving a column means changing both.
const char *const kColunas = "codigo, Agencia, conta, cheque, correntista, codigocliente, cliente, valor, "
                             "vencimento, Pagamento, observacao, Destino";

// "dd/mm/yyyy" written to `t` for a date of a four-digit year; false for any other.
bool dezCaracteres(const QDate &d, char16_t (&t)[10])
{
    if (!d.isValid())
        return false;
    int a = 0, m = 0, di = 0;
    d.getDate(&a, &m, &di);
    // Only a four-digit year fits the ten characters. For any other date `t` is left unwritten, so
    // the caller must test the result before reading it.
    if (a < 1000 || a > 9999)
        return false;
    // 7 March 2024 gives 0,7 / 0,3 / and then 2024/1000 = 2, 20%10 = 0, 202%10 = 2, 2024%10 = 4:
    // "07/03/2024".
    const char16_t c[10] = {char16_t(u'0' + di / 10), char16_t(u'0' + di % 10), u'/', char16_t(u'0' + m / 10),
                            char16_t(u'0' + m % 10), u'/', char16_t(u'0' + a / 1000), char16_t(u'0' + a / 100 % 10),
                            char16_t(u'0' + a / 10 % 10), char16_t(u'0' + a % 10)};
    std::copy(std::begin(c), std::end(c), t);
    return true;
}

// "dd/mm/yyyy"; nothing for no date.
QString data(const QDate &d)
{
    char16_t t[10];
    // The array has no terminating zero, so the length 10 has to be passed.
    if (dezCaracteres(d, t))
        return QString(reinterpret_cast<const QChar *>(t), 10);
    // Reached by a valid date whose year is outside 1000 to 9999, and by an invalid date, which
    // gives an empty string.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A date left-aligned in `n`.
void esqData(LinhaListagem &l, const QDate &d, int n)
{
    char16_t t[10];
    if (dezCaracteres(d, t))
        l.esquerda(QStringView(t, 10), n);
    else
        l.esquerda(data(d), n);
}

bool digitos(QStringView t)
{
    // Empty text does not count as digits; this is what keeps a missing code blank in zeros
    // instead of turning it into "000000".
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Format "000..." of a code held as text: digits are filled with zeros on the
// left; any other text stays as it is, and nothing (Null) stays blank.
QString zeros(const QString &t, int n)
{
    // With n = 6, "42" becomes "000042", while "A42", "" and a code already six or more long come
    // back unchanged.
    return digitos(t) && t.size() < n ? QString(n - t.size(), u'0') + t : t;
}

// The text of a column, read where the row holds it when it is text.
class Texto {
public:
    // Text values are borrowed from the row without a copy, so the row must outlive this object;
    // other types are converted into proprio_. A column beyond the row's end reads as empty.
    Texto(const Row &r, int c)
    {
        const QList<Value> &v = r.values();
        const Value *valor = c < v.size() ? &v[c] : nullptr;
        if (valor && valor->textPtr()) {
            p_ = valor->textPtr();
        } else {
            proprio_ = valor ? valor->plainText() : QString();
            p_ = &proprio_;
        }
    }
    operator QStringView() const { return *p_; }
    const QString &str() const { return *p_; }

private:
    QString proprio_;
    // May point at this object's own proprio_. A copied Texto would go on pointing into the
    // original, so keep it a local or a temporary.
    const QString *p_;
};

// The amount as the detail line shows it: to the cent; Null counts as zero.
Money centavos(const Row &r)
{
    const Money m = r.values().size() > Valor ? r.values()[Valor].toMoney() : Money();
    // A raw value that is a multiple of 100 is already whole cents and skips the rounding. If
    // rounding yields no value, the amount is kept as it was.
    if (m.raw() % 100 == 0)
        return m;
    return m.rounded(2).value_or(m);
}

// Bank, agency, account and cheque number: columns 1 to 39 and the blank after them.
LinhaListagem inicioDetalhe(const Row &r)
{
    LinhaListagem l;
    const Texto banco(r, Banco);
    // A short numeric bank code is filled with zeros, "1" to "001"; anything else is right-aligned
    // in the three columns as it stands.
    if (digitos(banco) && banco.str().size() < 3)
        l.texto(QString(3 - banco.str().size(), u'0')).texto(banco);
    else
        l.direita(banco, 3);
    // Widths with their blanks add up to 3+1+10+1+15+1+8+1 = 40, so what the listings append
    // starts at column 41. The viewer's column labels count on these positions.
    l.espacos(1).direita(Texto(r, Agencia), 10).espacos(1).direita(Texto(r, Conta), 15).espacos(1);
    l.direita(Texto(r, Cheque), 8).espacos(1);
    return l;
}

// The note line: the note right-aligned in 60.
QString nota(const Row &r)
{
    LinhaListagem l;
    l.direita(Texto(r, Observacao), 60);
    return l.str();
}

} // namespace

QString nomeSelecao(Relatorio r)
{
    switch (r) {
    case Relatorio::A: return QStringLiteral("RelChequeA");
    case Relatorio::B: return QStringLiteral("RelChequeB");
    case Relatorio::PB: return QStringLiteral("RelChequePB");
    case Relatorio::CA: return QStringLiteral("RelChequeCA");
    case Relatorio::CB: return QStringLiteral("RelChequeCB");
    case Relatorio::DB: return QStringLiteral("RelChequeDB");
    }
    return {};
}

// The result must equal a name registered in RelChequeV.cpp, such as "RelChequeAV", because the
// navigator opens the viewer by it.
QString nomeViewer(Relatorio r)
{
    return nomeSelecao(r) + u'V';
}

QString titulo(Relatorio r)
{
    switch (r) {
    case Relatorio::A: return QStringLiteral("Relatório de Cheques em Aberto por Vencimento.");
    case Relatorio::B: return QStringLiteral("Relatório de Cheques Baixados por Vencimento.");
    case Relatorio::PB: return QStringLiteral("Relatório de Cheques Baixados por Data de Baixa.");
    case Relatorio::CA: return QStringLiteral("Relatório de Cheques em Aberto por Cliente.");
    case Relatorio::CB: return QStringLiteral("Relatório de Cheques Baixados por Cliente.");
    case Relatorio::DB: return QStringLiteral("Relatório de Cheques Baixados por Local de Destino.");
    }
    return {};
}

bool temFiltroCliente(Relatorio r)
{
    return r == Relatorio::CA || r == Relatorio::CB;
}

bool temFiltroDestino(Relatorio r)
{
    return r == Relatorio::DB;
}

// B is the exception among the settled listings: its period and its day headings follow the due
// date. The WHERE clause, the day function and the day heading all take their choice from here, so
// they stay in step.
bool porBaixa(Relatorio r)
{
    return r == Relatorio::PB || r == Relatorio::CB || r == Relatorio::DB;
}

static bool aberto(Relatorio r)
{
    return r == Relatorio::A || r == Relatorio::CA;
}

// The rows of a listing: open or settled, of the client or place when one is
// given, the period on the due or the settlement date; every value bound.
static QString condicao(Relatorio r, bool comFiltro)
{
    // The placeholders come in a fixed order, filter, first day, last day, which parametros
    // repeats.
    QString w = aberto(r) ? QStringLiteral(" WHERE baixado = 'N'") : QStringLiteral(" WHERE baixado = 'S'");
    if (comFiltro && temFiltroCliente(r))
        w += QStringLiteral(" AND codigocliente = ?");
    if (comFiltro && temFiltroDestino(r))
        w += QStringLiteral(" AND Destino = ?");
    const QString campo = porBaixa(r) ? QStringLiteral("Pagamento") : QStringLiteral("vencimento");
    // Both ends are included. A row with a null date satisfies neither comparison and is left out.
    return w + QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(campo);
}

// The leading columns must match the model's group and day functions: equal groups, and equal days
// within them, have to arrive as neighbours for the headings and totals to hold. In CB that means
// client, then Pagamento, then the remaining tie-breakers.
static QString ordem(Database &db, Relatorio r)
{
    switch (r) {
    case Relatorio::A: return QStringLiteral("vencimento, correntista, cheque");
    case Relatorio::B: return QStringLiteral("vencimento, Pagamento, correntista, cheque");
    case Relatorio::PB: return QStringLiteral("Pagamento, vencimento, correntista, cheque");
    // Two clients of one stored name do not interleave: the code follows the name.
    case Relatorio::CA: return QStringLiteral("cliente, codigocliente, vencimento, correntista, cheque");
    case Relatorio::CB: return QStringLiteral("cliente, codigocliente, Pagamento, vencimento, correntista, cheque");
    // One place spelt with other capitals or accents is one group: the order
    // compares the places as the grouping does.
    case Relatorio::DB:
        return db.foldExpr(QStringLiteral("Destino")) + QStringLiteral(", Pagamento, vencimento, correntista, cheque");
    }
    return {};
}

QString sqlListagem(Database &db, Relatorio r, bool comFiltro)
{
    return QStringLiteral("SELECT %1 FROM ChequeC").arg(QLatin1String(kColunas)) + condicao(r, comFiltro)
        + QStringLiteral(" ORDER BY ") + ordem(db, r);
}

// Values follow the placeholders of condicao. The filter is added whenever it is not empty,
// whatever the listing, so a selection for A, B or PB must leave it empty: their query has no
// placeholder for it.
Params parametros(const Selecao &s)
{
    Params p;
    if (!s.filtro.isEmpty())
        p << Value(s.filtro);
    p << Value(s.inicio) << Value(s.fim);
    return p;
}

// Both headings come out 104 characters wide for a ten-character date: 31+31+10+1+31 for the due
// date and 34+25+10+1+34 for the settlement date. A change of wording needs a matching change in
// the number of stars.
static QString cabecaDia(int estrelas, QLatin1String texto, const QDate &d)
{
    const QString dia = data(d);
    QString l;
    l.reserve(2 * estrelas + texto.size() + dia.size() + 1);
    l.append(QString(estrelas, u'*'));
    l += texto;
    l += dia;
    l += u' ';
    l.append(QString(estrelas, u'*'));
    return l;
}

QString cabecaVencimento(const QDate &d)
{
    return cabecaDia(31, QLatin1String(" Cheques com Vencimento no dia "), d);
}

QString cabecaBaixa(const QDate &d)
{
    return cabecaDia(34, QLatin1String(" Cheques Baixados no dia "), d);
}

QString emitente(const QString &nomeCliente, const QString &correntista, bool papel)
{
    // The comparison is exact, so a difference in capitals or spacing prints both names. With no
    // client name found, the field reads "/" and the drawer.
    if (correntista == nomeCliente)
        return campoEsquerda(nomeCliente, 45);
    QString nome = nomeCliente, sacador = correntista;
    if (nome.size() + sacador.size() > 45) {
        nome = nome.left(20).trimmed();
        // On paper the two parts are cut to fit: a 20-character name leaves 44-20 = 24 for the
        // drawer, and 20+1+24 = 45. On the screen the drawer may keep up to 40 here, and the
        // 45-wide field sets the final limit.
        sacador = sacador.left((papel ? 44 : 60) - nome.size()).trimmed();
    }
    return campoEsquerda(nome + u'/' + sacador, 45);
}

// The functions stored in the model run after this one has returned, so they capture values,
// shared pointers or the address of the database, never a local by reference. For listing A the
// database must therefore outlive the model.
ModeloListagem modelo(Database &db, Relatorio r, const Selecao &s, std::function<QDateTime()> agora)
{
    ModeloListagem m;
    m.titulo = titulo(r);
    m.inicio = s.inicio;
    m.fim = s.fim;
    m.sql = sqlListagem(db, r, !s.filtro.isEmpty());
    m.parametros = parametros(s);
    m.agora = std::move(agora);
    const bool baixa = porBaixa(r);
    m.dia = [baixa](const Row &l) { return l.at(baixa ? Pagamento : Vencimento).toDate(); };
    m.cabecaDia = baixa ? &cabecaBaixa : &cabecaVencimento;
    m.cabecalho.colunas = {{1, QStringLiteral("Bco")},
                           {8, QStringLiteral("Agência")},
                           {21, QStringLiteral("Conta")},
                           {33, QStringLiteral("Cheque")},
                           {55, QStringLiteral("Emitente")}};
    // The extra column shows the date that the day heading does not: settlement for B, due date
    // for PB, CB and DB. The open listings A and CA have no second date.
    if (r == Relatorio::B)
        m.cabecalho.colunas << qMakePair(81, QStringLiteral("Data Baixa"));
    else if (r != Relatorio::A && r != Relatorio::CA)
        m.cabecalho.colunas << qMakePair(81, QStringLiteral("Vencimento"));
    m.cabecalho.colunas << qMakePair(96, QStringLiteral("Valor"));

    if (temFiltroCliente(r)) {
        // Filling with zeros puts "42" and "000042" in one group, while the heading prints the
        // code as the row holds it.
        m.grupo = [](const Row &l) { return zeros(l.textAt(CodCliente), 6); };
        m.cabecaGrupo = [](const Row &l, bool) {
            return QStringLiteral("Cliente >>> ") + l.textAt(CodCliente) + QStringLiteral(" - ") + l.textAt(Cliente);
        };
        m.rotuloTotalGrupo = QStringLiteral("Total Cliente >> Cheques: ");
        m.cabecalho.linhasNaFonteAtual = true;
    } else if (temFiltroDestino(r)) {
        // Places are told apart as the order tells them: without regard to case or accents.
        m.grupo = [](const Row &l) { return foldText(l.textAt(Destino)); };
        m.cabecaGrupo = [](const Row &l, bool papel) {
            return (papel ? QStringLiteral("Local Destino >>> ") : QStringLiteral("Local de Destino >>> "))
                + l.textAt(Destino);
        };
        m.rotuloTotalGrupo = QStringLiteral("Total Local >>>> Cheques: ");
    }
    if (m.grupo) {
        m.regraFinal = u'=';
        m.ultimaSemQuebra = true;
    }

    switch (r) {
    case Relatorio::A: {
        // The client's name from Clientes, looked up once per client and build.
        auto nomes = std::make_shared<QHash<QString, QString>>();
        // antes and detalhe share one table through the shared pointer, even if the model is
        // copied. Clearing it here keeps names from an earlier build out of the next one.
        m.antes = [nomes] { nomes->clear(); };
        m.detalheLeBanco = true;
        Database *base = &db;
        m.detalhe = [nomes, base](const Row &l, bool papel) {
            // The six-wide form is used three times: as the key of the name table, as the value
            // bound in the lookup and as the printed field. A failed lookup is stored as an empty
            // name, so the same client is not queried again in that build.
            const QString codigo = campoDireita(l.textAt(CodCliente), 6);
            auto it = nomes->find(codigo);
            if (it == nomes->end()) {
                auto achou = base->selectOne(QStringLiteral("SELECT Nome FROM Clientes WHERE Codigo = ?"),
                                             {Value(codigo)});
                // A table or row that cannot be read gives no name; the listing goes on.
                it = nomes->insert(codigo, achou.ok() && *achou ? (*achou)->textAt(0) : QString());
            }
            const Money v = centavos(l);
            LinhaListagem d = inicioDetalhe(l);
            // After the 40 opening columns come 45+1+6+1+13, which makes this the widest line, 106
            // columns; the other listings come to 104.
            d.texto(emitente(*it, l.textAt(Correntista), papel)).espacos(1).texto(codigo).espacos(1).numero(v, 2, 13);
            return ModeloListagem::Detalhe{d.str(), nota(l), v};
        };
        break;
    }
    case Relatorio::B:
    case Relatorio::PB: {
        // The whole client code in columns 74-79, taken from the drawer's field.
        const int outra = r == Relatorio::B ? Pagamento : Vencimento;
        // `outra` is copied into the function, so one body serves both listings: B prints
        // Pagamento and PB prints Vencimento.
        m.detalhe = [outra](const Row &l, bool) {
            const Money v = centavos(l);
            LinhaListagem d = inicioDetalhe(l);
            d.esquerda(Texto(l, Correntista), 32).espacos(1).direita(Texto(l, CodCliente), 6).espacos(1);
            esqData(d, l.at(outra).toDate(), 10);
            d.espacos(1).numero(v, 2, 13);
            return ModeloListagem::Detalhe{d.str(), nota(l), v};
        };
        break;
    }
    case Relatorio::CA:
        // The group heading already names the client, so the line leaves out the code and gives
        // the drawer 50 columns. No note line is produced.
        m.detalhe = [](const Row &l, bool) {
            const Money v = centavos(l);
            LinhaListagem d = inicioDetalhe(l);
            d.esquerda(Texto(l, Correntista), 50).espacos(1).numero(v, 2, 13);
            return ModeloListagem::Detalhe{d.str(), std::nullopt, v};
        };
        break;
    case Relatorio::CB:
        m.detalhe = [](const Row &l, bool) {
            const Money v = centavos(l);
            LinhaListagem d = inicioDetalhe(l);
            // The drawer's 39 columns and a blank end at column 80, which puts the due date at 81,
            // under its heading.
            d.esquerda(Texto(l, Correntista), 39).espacos(1);
            esqData(d, l.at(Vencimento).toDate(), 10);
            d.espacos(1).numero(v, 2, 13);
            return ModeloListagem::Detalhe{d.str(), std::nullopt, v};
        };
        break;
    case Relatorio::DB:
        m.detalhe = [](const Row &l, bool) {
            const Money v = centavos(l);
            LinhaListagem d = inicioDetalhe(l);
            // Groups here are places, not clients, so the client code goes back into the line, in
            // columns 74 to 79.
            d.esquerda(Texto(l, Correntista), 32).espacos(1).direita(Texto(l, CodCliente), 6).espacos(1);
            esqData(d, l.at(Vencimento).toDate(), 10);
            d.espacos(1).numero(v, 2, 13);
            return ModeloListagem::Detalhe{d.str(), std::nullopt, v};
        };
        break;
    }
    return m;
}

std::unique_ptr<ListagemAgrupada> listagem(AppContext &ctx, Relatorio r, const Selecao &s)
{
    // The clock function keeps this pointer and reads the time when it is called, so the context
    // must outlive the returned listing.
    AppContext *c = &ctx;
    return std::make_unique<ListagemAgrupada>(ctx.database(), modelo(ctx.database(), r, s, [c] { return c->now(); }));
}

DbResult<bool> existeRegistros(Database &db, Relatorio r, const Selecao &s)
{
    auto linha = db.selectOne(QStringLiteral("SELECT 1 FROM ChequeC") + condicao(r, !s.filtro.isEmpty())
                                  + QStringLiteral(" LIMIT 1"),
                              parametros(s));
    // A failed query also gives false, so the caller has to look at the status before taking false
    // to mean that there are no cheques.
    return {linha.ok() && linha.value.has_value(), linha.status};
}

} // namespace kelmo::relcheques
