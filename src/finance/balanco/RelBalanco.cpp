#include "finance/balanco/RelBalanco.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "finance/empresas/EmpresaRegras.h"
#include "tools/relatorio/VisRelatorio.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace balanco;

namespace {

QToolButton *botao(QWidget *form, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(form);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(form->style()->standardIcon(icone));
    b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLabel *rotulo(QWidget *form, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, form);
    l->setObjectName(nome);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    return l;
}

} // namespace

RelBalanco::RelBalanco(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("RelBalanco"), QStringLiteral("Relatório Gerencial"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(5775, 3615);
    setCentreOffset(-200);

    Descricao = new QLabel(QStringLiteral("Balancete de Empresa"), this);
    Descricao->setObjectName(QStringLiteral("Descricao"));
    QFont f = Descricao->font();
    f.setPointSize(14);
    f.setBold(true);
    Descricao->setFont(f);
    Descricao->setAlignment(Qt::AlignCenter);
    place(Descricao, 120, 120, 5535, 420);

    LblEmpresa = rotulo(this, QStringLiteral("LblEmpresa"), QStringLiteral("Empresa......:"));
    place(LblEmpresa, 240, 750, 1440, 285);
    TxtEmpresa = new QLineEdit(this);
    TxtEmpresa->setObjectName(QStringLiteral("TxtEmpresa"));
    TxtEmpresa->setFont(QFont(QStringLiteral("Courier New"), 9));
    TxtEmpresa->setMaxLength(3);
    place(TxtEmpresa, 1740, 720, 495, 315);
    corFoco(TxtEmpresa);
    CmdPesquisa1 = botao(this, QStringLiteral("CmdPesquisa1"), QString(), QStyle::SP_FileDialogContentsView);
    place(CmdPesquisa1, 2280, 720, 420, 315);
    LblDescEmpresa = rotulo(this, QStringLiteral("LblDescEmpresa"), QString());
    place(LblDescEmpresa, 2760, 750, 2880, 285);

    const auto linhaData = [&](const QString &nome, const QString &texto, int top, DateBox *&box, QLabel *&lbl,
                               QToolButton *&cmd, const QString &nomeBotao) {
        lbl = rotulo(this, QStringLiteral("Lbl") + nome, texto);
        place(lbl, 240, top + 30, 1440, 285);
        box = new DateBox(ctx, this, DateBox::Tipo::Nascimento); // Enter only moves on
        box->setObjectName(QStringLiteral("Txt") + nome);
        box->setFont(QFont(QStringLiteral("Courier New"), 9));
        box->setValidador([&ctx](QString &t) { return ValidaData(ctx, t); }, DateBox::Aviso::DoValidador);
        box->setAoEntrar(MaskedEdit::AoEntrar::CaretNoInicio);
        place(box, 1740, top, 1215, 315);
        corFoco(box, 0, 0);
        cmd = botao(this, nomeBotao, QString(), QStyle::SP_FileDialogDetailedView);
        place(cmd, 3000, top, 420, 315);
    };
    linhaData(QStringLiteral("DataInicial"), QStringLiteral("Data Inicial.:"), 1140, TxtDataInicial, LblDataInicial,
              CmdCalen1, QStringLiteral("CmdCalen1"));
    linhaData(QStringLiteral("DataFinal"), QStringLiteral("Data Final...:"), 1560, TxtDataFinal, LblDataFinal,
              CmdCalen2, QStringLiteral("CmdCalen2"));

    OptAnalitico = new QRadioButton(QStringLiteral("Analítico"), this);
    OptAnalitico->setObjectName(QStringLiteral("OptAnalitico"));
    place(OptAnalitico, 1740, 2010, 1320, 300);
    OptSintetico = new QRadioButton(QStringLiteral("Sintético"), this);
    OptSintetico->setObjectName(QStringLiteral("OptSintetico"));
    place(OptSintetico, 3120, 2010, 1320, 300);

    CmdVideo = botao(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    place(CmdVideo, 600, 2580, 1335, 855);
    CmdLimpar = botao(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    place(CmdLimpar, 2220, 2580, 1335, 855);
    CmdFechar = botao(this, QStringLiteral("CmdFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 3840, 2580, 1335, 855);

    QWidget *antes = nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{TxtEmpresa, CmdPesquisa1, TxtDataInicial, CmdCalen1, TxtDataFinal,
                                                        CmdCalen2, OptAnalitico, OptSintetico, CmdVideo, CmdLimpar,
                                                        CmdFechar}) {
        if (antes)
            setTabOrder(antes, w);
        antes = w;
    }

    // The company box: digits only (anything else empties it), looked up on Enter
    // and checked on leaving.
    aoMudar(TxtEmpresa, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            TxtEmpresa->clear();
        else if (t.isEmpty())
            LblDescEmpresa->clear();
    });
    aoClicar(TxtEmpresa, [this] {
        TxtEmpresa->clear();
        LblDescEmpresa->clear();
    });
    aoEntrar(TxtEmpresa, [this] {
        if (!TxtEmpresa->hasFocus())
            return;
        TxtDataInicial->setTexto(QString());
        TxtDataFinal->setTexto(QString());
    });
    aoEnter(TxtEmpresa, [this] { enterEmpresa(); });
    aoSair(TxtEmpresa, [this] { saiEmpresa(); });
    connect(CmdPesquisa1, &QToolButton::clicked, this, &RelBalanco::pesquisa);

    // The dates: Enter moves on (the final date to the kind chosen); a date picked in
    // the calendar from the final box leaves the focus there.
    TxtDataInicial->setProximo([this] { TxtDataFinal->setFocus(); });
    TxtDataFinal->setProximo([this] { (OptAnalitico->isChecked() ? OptAnalitico : OptSintetico)->setFocus(); });
    TxtDataFinal->setAposCalendario([this] { TxtDataFinal->setFocus(); });
    aoEntrar(TxtDataInicial, [this] { entraDataInicial(); });
    aoEntrar(TxtDataFinal, [this] { entraDataFinal(); });
    connect(CmdCalen1, &QToolButton::clicked, this, &RelBalanco::calendarioInicial);
    connect(CmdCalen2, &QToolButton::clicked, this, &RelBalanco::calendarioFinal);

    for (QRadioButton *o : {OptAnalitico, OptSintetico})
        aoEnter(o, [this] { CmdVideo->setFocus(); });
    connect(CmdVideo, &QToolButton::clicked, this, &RelBalanco::video);
    connect(CmdLimpar, &QToolButton::clicked, this, &RelBalanco::LimpaCampos);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    OptAnalitico->setChecked(true);
    ponteiroPadrao(ctx);
}

void RelBalanco::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        TxtEmpresa->setFocus();
    }
}

RelBalanco::Busca RelBalanco::procura(const QString &codigo)
{
    const auto r = empresas::buscaEmpresa(ctx(), codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Erro;
    }
    if (!r.value)
        return Busca::NaoAchou;
    LblDescEmpresa->setText(r.value->text(QStringLiteral("abreviacao")));
    return Busca::Achou;
}

void RelBalanco::enterEmpresa()
{
    AppState &st = ctx().st;
    if (TxtEmpresa->text().isEmpty()) {
        // The lookup; a company it hands back that is not found is left in the box.
        LblDescEmpresa->clear();
        st.CodEmpresa.clear();
        ctx().nav().showModal(QStringLiteral("PesquisaEmpresa"));
        escreve(TxtEmpresa, st.CodEmpresa);
        if (TxtEmpresa->text().isEmpty())
            return;
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (procura(TxtEmpresa->text()) == Busca::Achou)
            TxtDataInicial->setFocus();
        return;
    }
    escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
    switch (procura(TxtEmpresa->text())) {
    case Busca::Achou:
        TxtDataInicial->setFocus();
        break;
    case Busca::NaoAchou:
        msg(ctx(), 16, QString::fromUtf8(EmpresaNaoCadastrada));
        TxtEmpresa->clear();
        LblDescEmpresa->clear();
        TxtEmpresa->setFocus();
        break;
    case Busca::Erro:
        break;
    }
}

void RelBalanco::saiEmpresa()
{
    if (!TxtEmpresa->text().isEmpty()) {
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (procura(TxtEmpresa->text()) == Busca::NaoAchou) {
            msg(ctx(), 16, QString::fromUtf8(EmpresaNaoCadastrada));
            TxtEmpresa->clear();
            LblDescEmpresa->clear();
            TxtEmpresa->setFocus();
        }
    }
    ctx().st.CodEmpresa = formataCodigo(TxtEmpresa->text(), 3);
}

void RelBalanco::pesquisa()
{
    AppState &st = ctx().st;
    TxtEmpresa->clear();
    TxtDataInicial->setTexto(QString());
    TxtDataFinal->setTexto(QString());
    st.CodEmpresa.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaEmpresa"));
    escreve(TxtEmpresa, st.CodEmpresa);
    if (!TxtEmpresa->text().isEmpty() && procura(TxtEmpresa->text()) == Busca::Achou)
        TxtDataInicial->setFocus();
    else
        TxtEmpresa->setFocus();
}

void RelBalanco::entraDataInicial()
{
    if (!TxtDataInicial->hasFocus())
        return;
    if (TxtEmpresa->text().isEmpty())
        return TxtEmpresa->setFocus();
    AppState &st = ctx().st;
    TxtDataFinal->setTexto(QString());
    if (st.DataCalendario.isEmpty())
        TxtDataInicial->setTexto(QString());
    st.DataCalendario.clear();
    TxtDataInicial->setCursorPosition(0);
}

void RelBalanco::entraDataFinal()
{
    if (!TxtDataFinal->hasFocus())
        return;
    if (TxtDataInicial->estaVazio())
        return TxtDataInicial->setFocus();
    AppState &st = ctx().st;
    if (st.DataCalendario.isEmpty())
        TxtDataFinal->setTexto(QString());
    st.DataCalendario.clear();
    TxtDataFinal->setCursorPosition(0);
}

void RelBalanco::calendarioInicial()
{
    if (TxtEmpresa->text().isEmpty())
        return TxtEmpresa->setFocus();
    TxtDataInicial->calendario();
}

void RelBalanco::calendarioFinal()
{
    if (TxtDataInicial->estaVazio())
        return TxtDataInicial->setFocus();
    TxtDataFinal->calendario();
}

void RelBalanco::LimpaCampos()
{
    TxtEmpresa->clear();
    TxtDataInicial->setTexto(QString());
    TxtDataFinal->setTexto(QString());
    OptAnalitico->setChecked(true);
    TxtEmpresa->setFocus();
}

void RelBalanco::video()
{
    AppContext &c = ctx();
    if (TxtEmpresa->text().isEmpty()) {
        msg(c, 16, QString::fromUtf8(FaltaEmpresa));
        TxtEmpresa->setFocus();
        return;
    }
    if (TxtDataInicial->estaVazio()) {
        msg(c, 16, QString::fromUtf8(FaltaDataInicial));
        TxtDataInicial->setFocus();
        return;
    }
    if (TxtDataFinal->estaVazio()) {
        msg(c, 16, QString::fromUtf8(FaltaDataFinal));
        TxtDataFinal->setFocus();
        return;
    }
    // A date typed and not yet checked (the button pressed from its box).
    if (!TxtDataInicial->valida() || !TxtDataFinal->valida())
        return;
    const QDate inicial = lerData(TxtDataInicial->texto()), final = lerData(TxtDataFinal->texto());
    if (inicial > final) {
        msg(c, 16, QString::fromUtf8(DataFinalMenor));
        TxtDataFinal->setTexto(QString());
        TxtDataFinal->setFocus();
        return;
    }
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const PedidoBalanco p =
            pedidoBalanco(formataCodigo(TxtEmpresa->text(), 3), inicial, final, TxtDataInicial->texto(),
                          TxtDataFinal->texto(), OptAnalitico->isChecked() ? Tipo::Analitico : Tipo::Sintetico);
        VisRelatorio vis(c);
        vis.setTitle(p.titulo);
        vis.setFileName(BuscaDiretorioBanco(c) + QString::fromLatin1(ArquivoBalanco));
        vis.setDataFile(c.database().name());
        for (int i = 0; i < p.formulas.size(); ++i)
            vis.setFormulas(i, p.formulas[i]);
        vis.setSelectionFormula(p.selecao);
        vis.CR().Parametros = p.parametros;
        vis.Visualizar();
    }
    ponteiroPadrao(c);
}

KELMO_FORM(RelBalanco);

} // namespace kelmo
