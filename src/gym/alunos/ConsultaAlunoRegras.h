#pragma once
// The member browser's list and search, without a widget: the lines of the list
// in name order, read a window at a time on the name index (never the whole table),
// and the search of the first line whose name begins with a typed text or whose
// code equals it. The browser form ConsultaAluno shows the model; the tests and the
// benchmark drive it directly.
#include "data/Database.h"
#include "data/Value.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kelmo {
struct AppContext;
}

namespace kelmo::alunos {

// ---------------------------------------------------------------- lines

// One member as the browser lists it.
struct LinhaConsulta {
    qint64 regId = -1;
    bool semNome = false; // Nome is Null: listed before every named member
    QString nome;         // "" for Null
    QString codigo;       // as stored
    Value valor;          // Money, or Null
    Value diaVencimento;  // whole number, or Null
    QString objetivo;     // the stored objective code
    QString descObjetivo; // its description ("" when none is found)
    QString situacao;
};

// The columns: "Nome", "Código", "Valor Mensal.", "Dia Venc.", "Objetivo".
enum ColunaConsulta { ColNome, ColCodigo, ColValor, ColDia, ColObjetivo, NumColunas };
QString tituloColuna(int coluna);
// Widths in twips: 3750, 825, 1575, 1050, 3375.
int larguraColuna(int coluna);
// Left, centred, right, right, left.
Qt::Alignment alinhamentoColuna(int coluna);

// A code in the "000000" form: a number zero-filled to six digits; any other text
// as stored.
QString formataCodigo(const QString &codigo);
// An objective code in the "000" form (the same rule in three digits).
QString formataObjetivo(const QString &codigo);
// The text of a column of a line: the name, the code "000000", the amount
// "##,##0.00" and the due day "00" (both empty when Null), the objective.
QString textoColuna(const LinhaConsulta &l, int coluna);
// Black for status "N" (any case), red for any other status, empty included.
bool linhaVermelha(const QString &situacao);
QColor corDaLinha(const QString &situacao);

// Where a line stands in the list order: the members without a name first (in the
// order they were stored), then by name (letter case ignored), members of the same
// name in the order they were stored.
struct PosicaoConsulta {
    bool semNome = false;
    QString nome;
    qint64 regId = -1;
};
PosicaoConsulta posicao(const LinhaConsulta &l);

// The objectives' descriptions by code, read once for a fill of the list and kept
// for the lines read after it (the catalogue is small; a line looks its objective
// up here instead of the database).
class Objetivos {
public:
    // One row of the catalogue as read.
    struct Lido {
        qint64 regId = -1;
        QString codigo;
        QString descricao;
    };
    // The description of the objective a member's code names, the code taken in the
    // "000" form; "" when the code is empty or not registered. Reads the catalogue
    // when it is not read yet.
    QString descricao(AppContext &ctx, const QString &codigoDoAluno);
    // Takes the catalogue as a statement read it, its rows in any order.
    void recebe(const QList<Lido> &catalogo);
    // Reads the catalogue when it is not read yet; the failure of the read.
    DbStatus carrega(AppContext &ctx);
    bool lido() const { return lido_; }
    // Read again at the next look-up.
    void esquece() { lido_ = false; }

private:
    bool lido_ = false;
    QHash<QString, QString> porCodigo_; // the catalogue: code (case folded) -> description
    QHash<QString, QString> porAluno_;  // code as a member holds it -> description
};

// The lines of the list in order, `n` at most: the first ones, the last ones, those
// right after or right before a line (always in list order), each read by one
// statement. Without `objetivos`, or while it has not read the objectives, the
// objectives' catalogue comes in the same statement.
DbResult<QList<LinhaConsulta>> primeirasLinhas(AppContext &ctx, int n, Objetivos *objetivos = nullptr);
DbResult<QList<LinhaConsulta>> ultimasLinhas(AppContext &ctx, int n, Objetivos *objetivos = nullptr);
DbResult<QList<LinhaConsulta>> linhasDepois(AppContext &ctx, const PosicaoConsulta &p, int n,
                                            Objetivos *objetivos = nullptr);
DbResult<QList<LinhaConsulta>> linhasAntes(AppContext &ctx, const PosicaoConsulta &p, int n,
                                           Objetivos *objetivos = nullptr);

// ---------------------------------------------------------------- search

// What the search found: the first line of the list, in list order, whose name
// begins with the text (letter case and accents ignored; every character counts as
// itself, "%", "_", "[" and "*" included) or whose code, as the list shows it,
// equals the text (letter case ignored). An empty text matches the first line.
struct AchadoConsulta {
    enum class Como { Nome, Codigo };
    Como como = Como::Nome;
    // The line found first, then the lines after it (up to the number asked).
    QList<LinhaConsulta> linhas;
};
// nullopt when no line matches.
DbResult<std::optional<AchadoConsulta>> procuraAluno(AppContext &ctx, const QString &texto, int n,
                                                     Objetivos *objetivos = nullptr);

// The stored codes that the list shows as `texto`: the text itself and, when the
// text is a code in the "000000" form, the same number written with fewer zeros.
QStringList codigosMostradosComo(const QString &texto);

// ---------------------------------------------------------------- the list

// The browser's list as a table model over a window of the lines: it holds the
// lines read so far, one page at a time, and reads more at either end as the view
// scrolls there. A failed read is told (`falhou`): the lines stay as they were, or,
// for a refill, none are held and the list is marked as not read, so that what
// could not be read is never taken for no members.
class ListaConsultaAluno : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListaConsultaAluno(AppContext &ctx, QObject *parent = nullptr);

    // Lines read per page: more than the list shows at once.
    static constexpr int Pagina = 60;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Lines after the last one held.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Lines before the first one held.
    bool temAnteriores() const { return !noInicio_; }
    // Reads a page before the first line held; the number of lines added on top.
    int carregaAnteriores();
    // Holds the first page of the list (the fill and every refresh); false when the
    // read failed (the list is then empty).
    bool carregaInicio();
    // Holds the last page of the list.
    bool carregaFim();
    // Holds the lines a search found, from the line found on: its row (0), or -1.
    int mostra(const AchadoConsulta &a);
    // Empties the list.
    void limpa();

    const LinhaConsulta &linha(int row) const { return linhas_.at(row); }
    // The objectives as this fill of the list read them (for a search).
    Objetivos *objetivos() { return &objetivos_; }
    // Whether the first line held is the first line of the list.
    bool noInicio() const { return noInicio_; }
    bool noFim() const { return noFim_; }
    // False once a refill could not be read, until one is.
    bool lida() const { return lida_; }

signals:
    // A read of lines failed, with its reason.
    void falhou(const DbStatus &st);
    // The list was read anew and holds what it read (a fill, its end, a search's lines).
    void lidaDeNovo();

private:
    void poe(QList<LinhaConsulta> linhas, bool inicio, bool fim);
    AppContext &ctx_;
    Objetivos objetivos_;
    // The texts of amounts and due days already formatted (a gym has few of each),
    // forgotten at a fill once there are more than MaxFormatados.
    static constexpr qsizetype MaxFormatados = 4096;
    mutable QHash<qint64, QString> valores_, dias_;
    QList<LinhaConsulta> linhas_;
    bool noInicio_ = true;
    bool noFim_ = true;
    bool lida_ = true;
};

} // namespace kelmo::alunos
