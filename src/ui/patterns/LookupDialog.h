#pragma once
#include "core/AppState.h"
#include "core/BusyCursor.h"
#include "core/FonteLinhas.h"
#include "data/Database.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/ListaLinhas.h"
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;

namespace kelmo {

// Everything that makes one lookup dialog. Rectangles are in twips.
struct LookupSpec {
    QString nome;
    QString titulo = QStringLiteral("Tela de Consulta");
    int largura = 4830, altura = 4215;
    QString lista = QStringLiteral("CmbEstado");
    QRect listaRect{120, 120, 4575, 2820};
    QRect mensagemRect{0, 3060, 4830, 255};
    QRect voltarRect{1987, 3420, 855, 615};
    QRect label1Rect{0, 0, 4830, 4215};
    qreal fonte = 9.75;

    QString tabela, indice; // the table, listed in the order of this index
    // The columns a line shows: one statement reads them, in this order, and `linha`
    // takes their values by position (Row::at, Row::textAt). Empty: every column.
    QStringList colunas;
    // The values of the index's first columns that bound the list (the districts of
    // one city); none: the whole table.
    std::function<Params(AppContext &)> filtro;
    // The records listed, when no index order of the table gives them.
    std::function<DbResult<QList<Row>>(AppContext &)> registros;
    // The lines listed, read in batches (a long list shows its first lines before the
    // rest are read), in place of `registros` and the table; `opcao` is the option
    // chosen (0 when the lookup has none).
    std::function<std::unique_ptr<FonteLinhas>(AppContext &, int opcao)> fonteLinhas;
    // The line of a record, and the key a line's text hands back (cut by position).
    std::function<QString(const Row &)> linha;
    std::function<QString(const QString &)> chave;
    QString AppState::*devolucao = nullptr;
    // A lookup that hands several keys back at once: writes them from the line's
    // text (in place of `chave` and `devolucao`).
    std::function<void(AppState &, const QString &linha)> devolveLinha;

    // A plain list (a list box) in place of the edit line above a list: it takes the
    // focus, and Enter or a double click chooses its selected line (the empty text
    // when none is selected).
    bool caixaDeLista = false;
    // Option buttons above the list, in a frame, that choose which lines are listed:
    // the first is chosen when the dialog opens and every click lists anew; the
    // caption of the chosen one is underlined. The list follows them in the tab order.
    struct Opcao {
        QString nome, texto, dica;
        QRect em;
    };
    QList<Opcao> opcoes;
    QRect molduraOpcoes;
    // Whether the dialog opens with the focus on the return button (on the list
    // otherwise), which then comes before the list in the tab order.
    bool focoNoVoltar = false;
    // Whether a read that fails is reported (with the message of its error).
    bool mostraFalhas = true;

    bool escreveAoSelecionar = true; // false: only a double click or Enter writes the key
    bool moveComCtrl = false;        // Ctrl+Home / Ctrl+End select the first / last line
    bool inicializa = false;         // runs InicializaSistema on load
    int deslocamento = 0;            // twips added to the centred top

    QString dicaForm, dicaLista; // dicaLista: over Label1, or over the list without it
    QString dicaVoltar = QStringLiteral("Volta a tela anterior.");
    // The return control is a picture (Image1) that takes no focus and has no hint.
    bool voltarImagem = false;

    // Function keys go to ExecutaAtalho (Esc closes either way).
    bool passaAtalhos = true;
    // Labels above the list (column titles), in twips.
    struct Titulo {
        QString nome, texto;
        QRect em;
    };
    QList<Titulo> titulos;
    // Filled after the window has come up, from a timer that runs once, then a batch
    // of lines at a time with the message loop running between batches (the user may
    // choose or close meanwhile), a progress bar counting the lines in a strip at the
    // bottom. When the fill ends the bar is hidden and the window takes the height
    // `alturaPronta`, which cuts the strip off. Closing stops a fill still running.
    bool preencheDepois = false;
    QRect progressoRect;
    int alturaPronta = 0;
    // Lines read at once when the list fills, and then at a time while the window runs.
    int primeiroLote = 100;
    int lote = LoteLinhas;
};

// A line of fixed width: the description left-aligned in `largura` characters
// (cut or filled with blanks), " - ", then the key.
QString linhaComChave(const QString &descricao, int largura, const QString &chave);
// The key of a line: `tamanho` characters from character `inicio` (the first is 1).
std::function<QString(const QString &)> cortaChave(int inicio, int tamanho);
// Lines of the description field in `largura` characters, " - " and the key field
// (as `formataChave` shows it, or as stored) of `tamanhoChave` characters, the key
// cut from each line right after the separator (so the cut follows the width); the
// lookup reads these two columns only. PesquisaEstado's columns are ("descricao",
// 30, "uf", 2), cutting 2 characters from character 34.
void colunasComChave(LookupSpec &spec, const QString &campoDescricao, int largura, const QString &campoChave,
                     int tamanhoChave, std::function<QString(const QString &)> formataChave = {});
// The usual layout of a lookup `largura` twips wide and `altura` high: the list
// from `topo` (below any options above it) across the window, the message strip
// and the return button centred under it, the frame around everything.
void dimensiona(LookupSpec &spec, int largura, int altura = 4215, int topo = 120);
// Records of one column, "linha", holding lines that come whole from the rules;
// `linhaInteira` is the line of such a record.
DbResult<QList<Row>> registrosDeLinhas(const DbResult<QStringList> &linhas);
QString linhaInteira(const Row &r);
// The records a lookup lists, in order: one statement of the columns its lines show.
DbResult<QList<Row>> registrosDaPesquisa(AppContext &ctx, const LookupSpec &spec);
// The lines the dialog lists, in order.
DbResult<QStringList> linhasDaPesquisa(AppContext &ctx, const LookupSpec &spec);

// An edit line above a list that is always open. Selecting a line (a click, or the
// arrow keys in the edit line) puts it into the edit line; typing selects nothing.
class ListaSimples : public QWidget {
    Q_OBJECT
public:
    explicit ListaSimples(QWidget *parent);
    QLineEdit *edicao() const { return edit_; }
    ListaLinhas *lista() const { return list_; }
    QString text() const;
    // The lines listed so far.
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int i); // selects a line as a click does (reading on to it first)
signals:
    void selecionado(const QString &linha);
    void ativado();
private:
    void escolhe(int linha);
    QLineEdit *edit_;
    ListaLinhas *list_;
};

// The lookup dialog: a list of the records of a table, one fixed-width line each,
// that hands the key of the chosen line back through a shared variable. Every
// selection writes the key (unless configured otherwise); a double click or Enter
// writes it and closes; the return button and Esc close and leave the variable as
// the last selection left it. The list shows its first lines as soon as they are
// read and takes the rest in while the window runs; a move past the lines in reads
// what it needs first, so keys and the hand-back act as on the whole list.
class LookupDialog : public FormBase {
    Q_OBJECT
public:
    LookupDialog(AppContext &ctx, QWidget *parent, LookupSpec spec);
    // The edit line and its list (none for a plain list).
    ListaSimples *lista() const { return lista_; }
    // The list of lines, either kind.
    ListaLinhas *listaLinhas() const { return linhas_; }
    QToolButton *CmdVoltar = nullptr;
    // The bar of a fill after the window has come up (none otherwise).
    QProgressBar *Progress = nullptr;
    // The option buttons, in the order the form lists them.
    QList<QRadioButton *> opcoes() const { return opcoes_; }
    int opcao() const { return opcao_; }
    bool carregou() const { return carregou_; }
    const LookupSpec &spec() const { return spec_; }
    // Whether the lines of a fill after the window has come up are all in.
    bool preenchido() const { return preenchido_; }
    // The failure of the last read of lines that failed (success when none has).
    const DbStatus &falhaDeLeitura() const { return falhaDeLeitura_; }

protected:
    // Lists the lines `ler` gives in place of those listed (the edit line emptied
    // too with `limpaEdicao`), says a failure to read, and puts the focus in the
    // edit line.
    void relista(const std::function<DbResult<QStringList>()> &ler, bool limpaEdicao = false);
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    void showEvent(QShowEvent *ev) override;
    void done(int r) override;

private:
    void devolve(const QString &linha);
    // The plain list's line chosen: the current one when it is selected, else "".
    QString linhaEscolhida() const;
    std::unique_ptr<FonteLinhas> fonteDaOpcao(int opcao);
    void escolheOpcao(int opcao);
    // The lines are read anew: a failure of the last read is forgotten.
    void novaLeitura();
    void preenche();
    void terminaPreenchimento();
    const LookupSpec spec_;
    ListaSimples *lista_ = nullptr;
    ListaLinhas *linhas_ = nullptr;
    QList<QRadioButton *> opcoes_;
    int opcao_ = 0;
    bool carregou_ = true;
    bool preenchido_ = true;
    bool fechando_ = false; // set by the closing: a fill still running stops
    bool timerLigado_ = false;
    DbStatus falhaDeLeitura_;
    std::optional<BusyCursor> ocupado_;
};

} // namespace kelmo
