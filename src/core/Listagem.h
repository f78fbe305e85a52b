#pragma once
// The widget-free side of the printed listings and their on-screen twins: the
// fixed-width fields of a line, the sinks a listing emits its lines to (the list of
// the twin, the page printer, a recorder) and one grouped listing builder that the
// listings configure with their query, groups, headings, detail and heads.
#include "data/Database.h"
#include "data/Money.h"
#include "platform/ImpressaoPagina.h"
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVarLengthArray>
#include <functional>

namespace kelmo {

struct AppContext;

// Fixed-width fields of a listing line: padded with blanks on the left (right-aligned)
// or on the right; a longer text keeps its first `largura` characters.
QString campoDireita(const QString &texto, int largura);
QString campoEsquerda(const QString &texto, int largura);
// A number's text right-aligned in `largura`; a wider one is shown whole, never cut.
QString campoNumero(const QString &texto, int largura);

// A listing line built field by field in one buffer, made a string once at the end.
class LinhaListagem {
public:
    LinhaListagem &texto(QStringView t);
    LinhaListagem &espacos(qsizetype n);
    // The same fields as campoDireita and campoEsquerda.
    LinhaListagem &direita(QStringView t, qsizetype largura);
    LinhaListagem &esquerda(QStringView t, qsizetype largura);
    // An amount as formataValor2 (2 decimals) or formataContagem (0) writes it,
    // right-aligned in `largura`; a wider one whole.
    LinhaListagem &numero(const Money &m, int decimais, qsizetype largura);
    qsizetype tamanho() const { return buf_.size(); }
    QString str() const { return QString(reinterpret_cast<const QChar *>(buf_.constData()), buf_.size()); }

private:
    QVarLengthArray<char16_t, 160> buf_;
};

// Where the lines of a listing go: the on-screen list, the printer, or a recorder.
class SaidaListagem {
public:
    virtual ~SaidaListagem() = default;
    // Called once the query has run, before the first line (paper prints its header).
    virtual void inicio() {}
    virtual void linha(const QString &texto) = 0;
    // A line printed without the page check (the closing rule of some listings);
    // anywhere but on paper the same as linha().
    virtual void linhaSemQuebra(const QString &texto) { linha(texto); }
    // Whether the lines go on paper (some listings word a line otherwise there).
    virtual bool papel() const { return false; }
};

class SaidaGravada : public SaidaListagem {
public:
    SaidaGravada() = default;
    explicit SaidaGravada(bool comoPapel) : comoPapel_(comoPapel) {}
    void linha(const QString &texto) override { linhas << texto; }
    bool papel() const override { return comoPapel_; }
    QStringList linhas;

private:
    bool comoPapel_ = false;
};

// A listing built once and emitted to any sink: the rule side of a printed report
// and its on-screen twin. It takes no widget.
class Listagem {
public:
    virtual ~Listagem() = default;
    // The caption of the on-screen twin.
    virtual QString legenda() const = 0;
    // The page header (Cabecalho), at the start and after every page break.
    virtual void cabecalho(ImpressaoPagina &p) = 0;
    // The mark printed before a page break.
    virtual QString marcaQuebra() const { return QString(101, u'-') + QStringLiteral(">>>"); }
    // Runs the query and emits the lines, calling `saida.inicio()` once the rows are read.
    virtual DbStatus constroi(SaidaListagem &saida) = 0;
};

// Paper: the header after the query, the page check before every line, each line in
// the body font (Courier New 9 unless the listing sets another in its header).
class SaidaImpressa : public SaidaListagem {
public:
    SaidaImpressa(ImpressaoPagina &p, Listagem &l) : p_(p), l_(l) {}
    void inicio() override;
    void linha(const QString &texto) override;
    void linhaSemQuebra(const QString &texto) override;
    bool papel() const override { return true; }
private:
    ImpressaoPagina &p_;
    Listagem &l_;
};

// Prints a listing as one document. A failing query or printer is shown (through
// the message service) and the job is dropped; true when it went to the printer.
bool imprimeListagem(AppContext &ctx, Listagem &listagem, ImpressaoPagina &p);
bool imprimeListagem(AppContext &ctx, Listagem &listagem); // on the application's printer

// pt-BR number texts of the listings: "##,##0" (1.234) and "#,##0.00" (1.234,50).
QString formataContagem(qint64 n);
QString formataValor2(const Money &m);

// A listing of rows grouped by day, optionally inside an outer group (a client, a
// place), each day and outer group closed by its count and sum, the whole by the
// grand total. Screen and paper get the same lines; paper adds the page header.
struct ModeloListagem {
    QString titulo;              // header title; the caption begins with it
    QDate inicio, fim;           // the period of the caption and the header
    QString sql;                 // the rows, in the order of the groups
    Params parametros;
    TypeHints tipos;

    // The outer group: its key, how two keys compare (default: equal texts), its
    // heading (screen or paper) and the label of its total. No key: no outer group.
    std::function<QString(const Row &)> grupo;
    std::function<bool(const QString &, const QString &)> mesmoGrupo;
    std::function<QString(const Row &, bool papel)> cabecaGrupo;
    QString rotuloTotalGrupo;

    // The day group: the row's date and the heading of a day.
    std::function<QDate(const Row &)> dia;
    std::function<QString(const QDate &)> cabecaDia;

    // The detail: its line, any note line below it, and the amount as the line
    // shows it, which is what the sums add.
    struct Detalhe {
        QString linha;
        std::optional<QString> nota;
        Money valor;
    };
    std::function<Detalhe(const Row &, bool papel)> detalhe;
    // Runs before each build (caches of one build).
    std::function<void()> antes;
    // Whether the detail reads the database: then the rows are read whole before the
    // first line is built (otherwise each line is built as its row is read).
    bool detalheLeBanco = false;

    QString rotuloTotalDia = QStringLiteral("Total da Data >> Cheques: ");
    QString rotuloTotalGeral = QStringLiteral("Total Geral >>>> Cheques: ");
    int largura = 104;                 // the rules and totals
    QChar regraFinal = u'-';          // after the last outer total and the grand total
    bool ultimaSemQuebra = false;      // paper prints the closing rule without the page check
    CabecalhoListagem cabecalho;       // columns and font order; title and period are filled in
    std::function<QDateTime()> agora;  // the moment of each page header
};

// "Total da Data >> Cheques: " + count in 10 + 48 blanks + "Valor: " + sum in 13.
QString linhaTotal(const QString &rotulo, qint64 contagem, const Money &soma);

class ListagemAgrupada : public Listagem {
public:
    ListagemAgrupada(Database &db, ModeloListagem m) : db_(db), m_(std::move(m)) {}
    QString legenda() const override;
    void cabecalho(ImpressaoPagina &p) override;
    DbStatus constroi(SaidaListagem &saida) override;
    const ModeloListagem &modelo() const { return m_; }
    // The body lines built from rows already read (what constroi emits after its query).
    void emite(const QList<Row> &linhas, SaidaListagem &saida);

private:
    class Emissor;

    Database &db_;
    ModeloListagem m_;
};

} // namespace kelmo
