/*
 * Builds the shared parts of a fixed-width lookup, with positions given in twips and converted by
 * poe. LetraPesquisa measures one character first, and tituloColuna uses that width to set each
 * caption over its column of text.
 */
#include "finance/comum/PesquisaLinhas.h"
#include "ui/patterns/FormBase.h"
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace kelmo {

namespace {
void poe(QWidget *w, int l, int t, int width, int height)
{
    w->setGeometry(FormBase::tw(l), FormBase::tw(t), FormBase::tw(width), FormBase::tw(height));
}
} // namespace

LetraPesquisa::LetraPesquisa() : lista(QStringLiteral("Courier New"))
{
    lista.setPointSizeF(9.75);
    // The hint asks for another monospaced font where Courier New is absent; columns line up only
    // with equal character widths.
    lista.setStyleHint(QFont::Monospace);
    negrito = lista;
    negrito.setBold(true);
    // Measured after the size is set. A digit 8 pixels wide gives 120 twips.
    letra = QFontMetrics(lista).horizontalAdvance(u'0') * 15; // twips per character
}

QLabel *tituloColuna(QWidget *pai, const LetraPesquisa &l, const char *nome, const QString &texto, int posicao,
                     int topo, int colunas)
{
    auto *t = new QLabel(texto, pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setFont(l.negrito);
    // With 120 twips per character, position 1 starts at 180 and position 11 at 180 + 10 * 120 =
    // 1380.
    poe(t, 180 + (posicao - 1) * l.letra, topo, colunas * l.letra, 255);
    return t;
}

QListWidget *listaDocumentos(QWidget *pai, const LetraPesquisa &l, int topo, int largura, int altura)
{
    auto *lista = new QListWidget(pai);
    lista->setObjectName(QStringLiteral("LstDocumento"));
    lista->setFont(l.lista);
    poe(lista, 120, topo, largura, altura);
    return lista;
}

QToolButton *rodapePesquisa(FormBase &f, int largura)
{
    f.setMensagemGeometry(0, 3960, largura, 255);
    auto *voltar = new QToolButton(&f);
    voltar->setObjectName(QStringLiteral("CmdVoltar"));
    voltar->setText(QStringLiteral("Voltar"));
    voltar->setFocusPolicy(Qt::StrongFocus);
    poe(voltar, (largura - 855) / 2, 4320, 855, 615);
    return voltar;
}

} // namespace kelmo
