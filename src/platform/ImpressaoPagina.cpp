/*
 * Builds a printed document line by line, with a cursor in twips (1440 to the inch), and sends it
 * off when finished. Text goes through escreve, which puts a positioned item on the current page
 * and the same words in a plain-text line; imprime closes that line and moves down. Drawing goes
 * through paginaAtual, which starts a new document once the last one was finished or abandoned.
 * Paper changes are kept in folha_ and reach the printer only with the job, in fimDocumento, so
 * size and orientation should be chosen before drawing.
 */
#include "platform/ImpressaoPagina.h"
#include "platform/PlatformContext.h"
#include "platform/TrabalhoImpressao.h"
#include <QPageSize>
#include <QPrinter>
#include <cmath>

namespace kelmo {

using report::DocFont;
using report::TextItem;

// A4 in twips: 210 mm / 25.4 * 1440 is about 11906.
static const QSizeF kA4(11906, 16838);

ImpressaoPagina::ImpressaoPagina(QPrinter &printer, const QString &trabalho, const QDate &data)
    : printer_(&printer), trabalho_(trabalho), data_(data)
{
    // Twips per device pixel: 2.4 at 600 dpi.
    const double k = 1440.0 / printer.resolution();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    area_ = page.size() * k;
    offset_ = (page.topLeft() - paper.topLeft()) * k;
    doc_.pageSize = paper.size() * k;
    doc_.landscape = doc_.pageSize.width() > doc_.pageSize.height();
    inicia();
}

ImpressaoPagina::ImpressaoPagina(PlatformContext &ctx, const QString &trabalho)
    : ImpressaoPagina(ctx.printer(), trabalho, ctx.today())
{
    // With a context set, fimDocumento hands the job to it instead of printing directly.
    ctx_ = &ctx;
}

// Works without a printer: margins of 360 twips, a quarter inch, leave an area of 11186 by 16118.
ImpressaoPagina::ImpressaoPagina() : ImpressaoPagina(kA4 - QSizeF(720, 720), QPointF(360, 360), kA4) {}

ImpressaoPagina::ImpressaoPagina(QSizeF area, QPointF offset, QSizeF paper) : area_(area), offset_(offset)
{
    doc_.pageSize = paper;
    doc_.landscape = paper.width() > paper.height();
    inicia();
}

// Font, paper size and margins are left alone, so a following document keeps them.
void ImpressaoPagina::inicia()
{
    doc_.pages.clear();
    doc_.newPage();
    linhas_.clear();
    linha_.clear();
    pagina_ = 1;
    CurrentX = CurrentY = 0;
    terminado_ = abandonado_ = false;
}

void ImpressaoPagina::aplicaFolha(const QPageLayout &folha)
{
    folha_ = folha;
    const QRectF papel = folha.fullRect(QPageLayout::Point);
    const QRectF area = folha.paintRect(QPageLayout::Point);
    // A point is 20 twips.
    doc_.pageSize = papel.size() * 20;
    doc_.landscape = folha.orientation() == QPageLayout::Landscape;
    area_ = area.size() * 20;
    offset_ = (area.topLeft() - papel.topLeft()) * 20;
}

void ImpressaoPagina::setPaisagem(bool paisagem)
{
    if (printer_) {
        // Starts from the sheet chosen earlier, if there is one, so that turning the page does not
        // lose a paper size set before. The printer itself is not changed.
        QPageLayout folha = folha_ ? *folha_ : printer_->pageLayout();
        folha.setOrientation(paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
        aplicaFolha(folha);
        return;
    }
    const QSizeF papel = doc_.pageSize;
    if ((papel.width() > papel.height()) != paisagem) {
        // The margins turn with the paper: left and top change places, and the transposed area
        // does the same for right and bottom. Paper already lying the right way is left as it is.
        doc_.pageSize = papel.transposed();
        area_ = area_.transposed();
        offset_ = QPointF(offset_.y(), offset_.x());
    }
    doc_.landscape = paisagem;
}

bool ImpressaoPagina::setTamanhoPapel(QSizeF papel)
{
    if (papel.width() <= 0 || papel.height() <= 0)
        return false;
    const bool deitado = papel.width() > papel.height();
    if (printer_) {
        // Tried on a printer of the same settings; the job takes it on its own printer.
        const QSizeF pe = deitado ? papel.transposed() : papel;
        // The size is given upright and the orientation set apart, so a wide sheet is turned by
        // the layout and not described as a wide paper.
        const QPageSize tamanho(pe / 1440.0, QPageSize::Inch, QString(), QPageSize::ExactMatch);
        QPrinter prova(QPrinter::HighResolution);
        copiaAjustes(*printer_, prova);
        if (!prova.setPageSize(tamanho))
            return false;
        QPageLayout folha = prova.pageLayout();
        folha.setOrientation(deitado ? QPageLayout::Landscape : QPageLayout::Portrait);
        aplicaFolha(folha);
        return true;
    }
    // What remains after the area and the left and top margins is the right and bottom margin.
    // Both are kept: from the default A4 page, paper 8000 wide gets an area of 8000 - 360 - 360 =
    // 7280.
    const QSizeF margemFim = doc_.pageSize - area_ - QSizeF(offset_.x(), offset_.y());
    doc_.pageSize = papel;
    doc_.landscape = deitado;
    area_ = papel - QSizeF(offset_.x(), offset_.y()) - margemFim;
    return true;
}

report::DocPage &ImpressaoPagina::paginaAtual()
{
    // After abandona the page list is empty, so this restart must come before last().
    if (terminado_ || abandonado_)
        inicia();
    return doc_.pages.last();
}

void ImpressaoPagina::setFonte(const QString &nome, double tamanho, bool negrito)
{
    fonte_.family = nome;
    fonte_.size = tamanho;
    fonte_.bold = negrito;
}

double ImpressaoPagina::TextHeight(const QString &) const
{
    return fonte_.lineHeight();
}

void ImpressaoPagina::escreve(const QString &texto)
{
    report::DocPage &page = paginaAtual();
    if (texto.isEmpty())
        return;
    // A text that would run past the printable width (an amount wider than its
    // field pushes the rest of its line) is drawn in a smaller size of its font, so
    // that it ends at the edge: nothing is cut off the page.
    report::DocFont fonte = fonte_;
    // With 5000 twips left, a text 6000 wide in size 12 is drawn in size 10. Only this item
    // shrinks; fonte_ stays.
    const double largura = TextWidth(texto), cabe = area_.width() - CurrentX;
    if (largura > cabe && cabe > 0)
        fonte.size = fonte_.size * cabe / largura;
    page.items.append(TextItem{QPointF(offset_.x() + CurrentX, offset_.y() + CurrentY), fonte, texto});
    // The plain line is padded with spaces up to the cursor's column, so that it shows roughly the
    // same layout as the page.
    const int coluna = int(std::lround(CurrentX / std::max(1.0, fonte_.charWidth())));
    if (linha_.size() < coluna)
        linha_ += QString(coluna - linha_.size(), u' ');
    linha_ += texto;
    CurrentX += TextWidth(texto);
}

void ImpressaoPagina::tab(int coluna)
{
    paginaAtual();
    // Columns count from 1, and anything lower is taken as 1: with characters 120 twips wide,
    // column 11 starts at 1200. The half twip below absorbs rounding, so a text ending right at
    // the column does not cause a line break.
    const double x = std::max(0, coluna - 1) * fonte_.charWidth();
    if (CurrentX > x + 0.5)
        imprime(); // past that column already: it is on the next line
    CurrentX = x;
}

void ImpressaoPagina::imprime(const QString &texto)
{
    escreve(texto);
    paginaAtual();
    linhas_.append(Linha{pagina_, linha_});
    linha_.clear();
    CurrentX = 0;
    CurrentY += TextHeight();
}

void ImpressaoPagina::imprimeColunas(const QList<QPair<int, QString>> &itens)
{
    for (const auto &it : itens) {
        tab(it.first);
        escreve(it.second);
    }
    imprime();
}

void ImpressaoPagina::imprimeCentralizado(const QString &texto)
{
    paginaAtual();
    CurrentX = (larguraImpressao() - TextWidth(texto)) / 2;
    imprime(texto);
}

void ImpressaoPagina::novaPagina()
{
    paginaAtual();
    // A line still open belongs to the page being left, so it is stored before the page number
    // goes up.
    if (!linha_.isEmpty()) {
        linhas_.append(Linha{pagina_, linha_});
        linha_.clear();
    }
    doc_.newPage();
    ++pagina_;
    CurrentX = CurrentY = 0;
}

// Breaks once the cursor is past the height less two lines: with a height of 16118 and lines of
// 240, beyond 15638. The room kept is where marca goes, still on the old page; cabecalho then
// draws at the top of the new one. To be called before printing a line, with the font of the
// listing already set, as the line height comes from it.
bool ImpressaoPagina::quebraPagina(const QString &marca, const std::function<void()> &cabecalho)
{
    paginaAtual();
    // Compared in single precision, as the positions were.
    if (!(float(CurrentY) > float(alturaImpressao() - 2 * TextHeight(QStringLiteral("0")))))
        return false;
    imprime(marca);
    novaPagina();
    if (cabecalho)
        cabecalho();
    return true;
}

bool ImpressaoPagina::fimDocumento(QString *erro)
{
    paginaAtual();
    if (!linha_.isEmpty()) {
        linhas_.append(Linha{pagina_, linha_});
        linha_.clear();
    }
    // Set before the job is sent, so the document counts as ended even when printing fails. Its
    // lines stay readable through textos until something is drawn again.
    terminado_ = true;
    if (!printer_)
        return true;
    // Null when no paper was chosen here.
    const QPageLayout *folha = folha_ ? &*folha_ : nullptr;
    if (ctx_)
        return ctx_->imprime(doc_, trabalho_, erro, folha);
    return imprimeTrabalho(*printer_, doc_, Trabalho{trabalho_, data_, folha}, erro);
}

void ImpressaoPagina::abandona()
{
    doc_.pages.clear();
    linhas_.clear();
    linha_.clear();
    abandonado_ = true;
}

QStringList ImpressaoPagina::textos() const
{
    QStringList out;
    for (const Linha &l : linhas_)
        out << l.texto;
    return out;
}

void imprimeCabecalho(ImpressaoPagina &p, const CabecalhoListagem &c, const QDateTime &agora)
{
    const QString quando = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Each blank line is as tall as the font in force when it is printed, so the order of font
    // changes decides how far down the title starts: both lines in the caller's font, both in size
    // 10, or one in 10 and one in 9. All three ways end in size 9.
    if (c.linhasNaFonteAtual) {
        p.imprime();
        p.imprime();
        p.setFonte(QStringLiteral("Courier New"), 9, false);
    } else {
        p.setFonte(QStringLiteral("Courier New"), 10, false);
        p.imprime();
        if (!c.fonte9DepoisDasLinhas)
            p.setFonteTamanho(9);
        p.imprime();
        p.setFonteTamanho(9);
    }
    p.imprime(c.titulo);
    // A periodo that runs past colunaData pushes the date to the next line, through tab.
    p.imprimeColunas({{1, c.periodo},
                      {c.colunaData, QStringLiteral("Data - ") + quando},
                      {c.colunaFolha, QStringLiteral("Folha: ") + QString::number(p.pagina())}});
    p.imprime(QString(c.largura, u'-'));
    p.imprimeColunas(c.colunas);
    p.imprime(QString(c.largura, u'-'));
}

} // namespace kelmo
