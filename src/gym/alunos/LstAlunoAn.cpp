// Birthday listing: the normal members born between two days of the year.
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "gym/alunos/LstAlunoComum.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include "ui/patterns/MaskedEdit.h"
#include <QLabel>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

// The two boxes hold the days as "dd/mm". Leaving a box runs valida on it, Enter fills an empty
// one with today, and imprimir checks both again before their texts become the report's selection.
class LstAlunoAn : public FormularioRelatorio {
    Q_OBJECT
public:
    LstAlunoAn(AppContext &ctx, QWidget *parent);

    MaskedEdit *TxtDataInicial, *TxtDataFinal;
    QToolButton *CmdImprimir, *CmdFechar;

private:
    // Builds one caption and its masked box at the same height and hands back the box. The name
    // must carry a three-letter prefix, because the caption's object name is cut from it:
    // "TxtDataInicial" gives "LblDataInicial".
    MaskedEdit *caixa(const QString &nome, const QString &rotulo, int top);
    void enter(MaskedEdit *box, QWidget *proximo);
    bool valida(MaskedEdit *box);
    void imprimir();
};

MaskedEdit *LstAlunoAn::caixa(const QString &nome, const QString &rotulo, int top)
{
    auto *l = new QLabel(rotulo, this);
    l->setObjectName(QStringLiteral("Lbl") + nome.mid(3));
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(l, 480, top + 30, 1560, 285);
    auto *m = new MaskedEdit(QStringLiteral("##/##"), this);
    m->setObjectName(nome);
    m->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(m, 2100, top, 735, 315);
    corFoco(m);
    return m;
}

LstAlunoAn::LstAlunoAn(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("LstAlunoAn"), QStringLiteral("Listagem de Alunos"))
{
    // A failure here is shown but does not stop the construction, so the form opens either way.
    if (const DbStatus st = InicializaSistema(ctx); !st.ok())
        mostraErro(ctx, st);
    setSizeTwips(4500, 3300);

    criaTitulo(QStringLiteral("Aniversariantes"), 4500);

    TxtDataInicial = caixa(QStringLiteral("TxtDataInicial"), QStringLiteral("Data Inicial.:"), 780);
    TxtDataFinal = caixa(QStringLiteral("TxtDataFinal"), QStringLiteral("Data Final...:"), 1200);

    CmdImprimir = botaoListagem(this, QStringLiteral("CmdImprimir"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    fileiraDeBotoes({CmdImprimir, CmdFechar}, 1020, 2040);
    encadeiaTab({TxtDataInicial, TxtDataFinal, CmdImprimir, CmdFechar});

    // The second bound is always typed after the first.
    aoEntrar(TxtDataInicial, [this] { TxtDataFinal->setTexto(QString()); });
    // The second day cannot be typed while the first is missing: the focus goes back to the first
    // box. The focus test makes the handler act only while this box really holds the focus.
    aoEntrar(TxtDataFinal, [this] {
        if (TxtDataFinal->hasFocus() && TxtDataInicial->estaVazio())
            TxtDataInicial->setFocus();
    });
    aoEnter(TxtDataInicial, [this] { enter(TxtDataInicial, TxtDataFinal); });
    aoEnter(TxtDataFinal, [this] { enter(TxtDataFinal, CmdImprimir); });
    for (MaskedEdit *m : {TxtDataInicial, TxtDataFinal})
        aoSair(m, [this, m] { valida(m); });

    connect(CmdImprimir, &QToolButton::clicked, this, &LstAlunoAn::imprimir);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Qualquer, FechaTeclado::Nada);
}

void LstAlunoAn::enter(MaskedEdit *box, QWidget *proximo)
{
    // The date goes in before the focus moves, so the check made on leaving already sees it. On 5
    // March an empty box becomes "05/03".
    if (box->estaVazio())
        box->setTexto(ctx().today().toString(QStringLiteral("dd/MM")));
    proximo->setFocus();
}

bool LstAlunoAn::valida(MaskedEdit *box)
{
    // Checks one box and returns whether its text may stay. An empty box passes here, so a caller
    // that needs a day has to test for emptiness itself. A refused text is announced, wiped, and
    // the focus returns to its box.
    const std::optional<QString> t = validaDiaMes(box->texto(), ctx().today());
    if (t) {
        // The box is rewritten only when the check completed the text, as when a day typed alone
        // gains the current month.
        if (*t != box->texto())
            box->setTexto(*t);
        return true;
    }
    msg(ctx(), 16, QStringLiteral("Data inválida. Digite como no formato 'dd/mm'."));
    box->setTexto(QString());
    box->setFocus();
    return false;
}

void LstAlunoAn::imprimir()
{
    // Emptiness is tested before valida, which would let an empty box through to the selection.
    if (TxtDataInicial->estaVazio()) {
        msg(ctx(), 16, QStringLiteral("O campo referente a data inicial de anivesário do aluno não deve ficar vazio."));
        TxtDataInicial->setFocus();
        return;
    }
    if (TxtDataFinal->estaVazio()) {
        msg(ctx(), 16, QStringLiteral("O campo referente a data final de anivesário do aluno não deve ficar vazio."));
        TxtDataFinal->setFocus();
        return;
    }
    // A bound typed and not yet checked (the button pressed straight from its box).
    if (!valida(TxtDataInicial) || !valida(TxtDataFinal))
        return;
    // Both texts are complete days by now. The first may be later in the year than the second:
    // 15/12 to 15/01 is a period across the new year, not an error.
    visualizaListagem(ctx(), {QString::fromUtf8(TituloAniversario), QString::fromUtf8(ArquivoAniversario),
                              selecaoAniversario(TxtDataInicial->texto(), TxtDataFinal->texto())});
}

KELMO_FORM(LstAlunoAn);

} // namespace kelmo

#include "LstAlunoAn.moc"
