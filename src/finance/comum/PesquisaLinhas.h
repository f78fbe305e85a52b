#pragma once
#include <QFont>
#include <QString>

class QLabel;
class QListWidget;
class QToolButton;
class QWidget;

namespace kelmo {

class FormBase;

// What the lookups of fixed-width lines (issued cheques, account entries) lay out
// alike: the list's font, the bold column captions over it, the list and the
// message line with the "Voltar" button under it.
struct LetraPesquisa {
    LetraPesquisa();
    QFont lista;   // Courier New 9.75
    QFont negrito; // the same in bold, for the captions
    int letra;     // one character's width in twips
    // The width of a list of `colunas` characters.
    int larguraLista(int colunas) const { return colunas * letra + 600; }
};

// A bold caption over the column that begins at character `posicao` (the first is
// 1) of the lines, `colunas` characters wide.
QLabel *tituloColuna(QWidget *pai, const LetraPesquisa &l, const char *nome, const QString &texto, int posicao,
                     int topo, int colunas);
// The list of lines "LstDocumento" in the list's font.
QListWidget *listaDocumentos(QWidget *pai, const LetraPesquisa &l, int topo, int largura, int altura);
// The message line and the "Voltar" button centred under the list of a form
// `largura` twips wide.
QToolButton *rodapePesquisa(FormBase &f, int largura);

} // namespace kelmo
