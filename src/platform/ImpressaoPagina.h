#pragma once
#include "platform/report/Document.h"
#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;

namespace kelmo {

struct PlatformContext;

// Page printing as the listings use it: a current font, a current position in
// twips from the printable area's top-left corner (CurrentX, CurrentY), lines that
// advance by the height of the current font, columns in character positions, new
// pages, and an end of document that hands the pages to the printer. Everything
// is kept until the end of the document, so an abandoned job prints nothing.
//
// One kind prints on a QPrinter (paper, or PDF when the printer is set so), as a
// job of its own built from the printer's settings; the other only records (its
// pages and lines stay readable for tests).
class ImpressaoPagina {
public:
    // The printable area of `printer`; the job, when printed to a file that exists
    // already, takes a new name from `trabalho` and `data` (see arquivoDoTrabalho).
    explicit ImpressaoPagina(QPrinter &printer, const QString &trabalho = QString(), const QDate &data = QDate());
    // The application's printer, for the job named `trabalho` of today, printed as
    // the context prints (PlatformContext::imprime).
    ImpressaoPagina(PlatformContext &ctx, const QString &trabalho);
    // Records only: an A4 sheet with a printable area 1/4 inch inside its edges,
    // or the area given (twips).
    ImpressaoPagina();
    ImpressaoPagina(QSizeF area, QPointF offset, QSizeF paper);

    // The page in landscape (true) or portrait: the paper and the printable area
    // turn with it, and a printer takes the job so (its own setting is put back
    // after the job).
    void setPaisagem(bool paisagem);
    bool paisagem() const { return doc_.landscape; }
    // A paper of its own size, width x height in twips as the page lies (wider than
    // high lies in landscape); the printable area keeps the margins. False when the
    // printer cannot take that size, and nothing changes; a printer takes the job
    // on it and has its own paper back afterwards.
    bool setTamanhoPapel(QSizeF papel);
    QSizeF tamanhoPapel() const { return doc_.pageSize; }

    // Font: name as the system names it ("Courier New", "Times New Roman"), size in points.
    void setFonte(const QString &nome, double tamanho, bool negrito = false);
    void setFonteNome(const QString &nome) { fonte_.family = nome; }
    void setFonteTamanho(double tamanho) { fonte_.size = tamanho; }
    void setNegrito(bool negrito) { fonte_.bold = negrito; }
    const report::DocFont &fonte() const { return fonte_; }

    double CurrentX = 0;
    double CurrentY = 0;
    double larguraImpressao() const { return area_.width(); }  // ScaleWidth
    double alturaImpressao() const { return area_.height(); }  // ScaleHeight
    double TextWidth(const QString &texto) const { return fonte_.textWidth(texto); }
    double TextHeight(const QString &texto = QStringLiteral("0")) const;
    double larguraCaractere() const { return fonte_.charWidth(); }
    int pagina() const { return pagina_; }

    // Writes at the current position and stays on the line (Print texto;). A text
    // that would run past the printable width is drawn smaller, to end at its edge.
    void escreve(const QString &texto);
    // Moves to character column n (1 = the left edge) in the current font (Tab(n)).
    void tab(int coluna);
    // Writes and ends the line (Print texto); an empty text is an empty line in the current font.
    void imprime(const QString &texto = QString());
    // Writes each text at its column, then ends the line.
    void imprimeColunas(const QList<QPair<int, QString>> &itens);
    // Writes a text centred on the printable width and ends the line.
    void imprimeCentralizado(const QString &texto);

    void novaPagina();
    // The page check before a body line: when CurrentY is past the printable height
    // less twice the height of "0", prints `marca`, starts a new page and runs the
    // header. True when it broke the page.
    bool quebraPagina(const QString &marca, const std::function<void()> &cabecalho);

    // Ends the document: a printer gets the pages as one job. False with the reason
    // when the printer refuses it.
    bool fimDocumento(QString *erro = nullptr);
    // Drops the pages of the job; nothing is printed.
    void abandona();

    // What was printed so far (or by the last finished job, for a recorder).
    const report::Document &documento() const { return doc_; }
    // Every printed line as text (columns filled with blanks), and the page it went on.
    struct Linha {
        int pagina;
        QString texto;
    };
    const QList<Linha> &linhas() const { return linhas_; }
    QStringList textos() const;
    bool terminado() const { return terminado_; }
    bool abandonado() const { return abandonado_; }

private:
    void inicia();
    report::DocPage &paginaAtual();
    void aplicaFolha(const QPageLayout &folha);

    QPrinter *printer_ = nullptr;
    PlatformContext *ctx_ = nullptr; // prints through the context, which says where a file went
    QString trabalho_;
    QDate data_;
    std::optional<QPageLayout> folha_; // the printer's page for this job, when set here
    QSizeF area_;
    QPointF offset_;
    report::DocFont fonte_;
    report::Document doc_;
    QList<Linha> linhas_;
    QString linha_; // the text of the current line
    int pagina_ = 0;
    bool terminado_ = false;
    bool abandonado_ = false;
};

// The page header of the listings: two empty lines (Courier New 10, then 9 pt),
// the title, the period with the date and time of printing and the page number at
// their columns, a rule, the column heads at their columns and another rule.
struct CabecalhoListagem {
    QString titulo;
    QString periodo;            // "Período de 01/03/2004 a 31/03/2004"
    int colunaData = 50;
    int colunaFolha = 94;
    int largura = 104;          // dashes of the rules
    QList<QPair<int, QString>> colunas;
    bool fonte9DepoisDasLinhas = false; // both empty lines in 10 pt
    // Both empty lines in the font the printer has, then Courier New 9 for the rest.
    bool linhasNaFonteAtual = false;
};
void imprimeCabecalho(ImpressaoPagina &p, const CabecalhoListagem &c, const QDateTime &agora);

} // namespace kelmo
