/*
 * Lays out the trial balance form over FormularioRelatorio and supplies what is particular to it:
 * the messages, the box after the period and the request. The constructor sets up the base's
 * company filter and period, then keeps their controls under this form's names. For a report,
 * pedido and parametros each build the same PedidoBalanco from the period, the company box and the
 * kind buttons, and hand over different parts of it.
 */
#include "finance/balanco/RelBalanco.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "finance/empresas/FiltroEmpresa.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace balanco;

RelBalanco::RelBalanco(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("RelBalanco"), QStringLiteral("Relatório Gerencial"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(5775, 3615);
    setCentreOffset(-200);

    Descricao = criaTitulo(QStringLiteral("Balancete de Empresa"), 5775);
    Descricao->setObjectName(QStringLiteral("Descricao"));

    FiltroRelatorio f = filtroDoCadastro(CadastroEmpresa);
    f.estilo = FiltroRelatorio::Estilo::Obrigatorio;
    f.rotulo = QStringLiteral("Empresa......:");
    f.esvaziaVariavelDepois = false;
    f.naoCadastrado = QString::fromUtf8(EmpresaNaoCadastrada);
    f.bipeNaoCadastrado = false;
    f.falta = QString::fromUtf8(FaltaEmpresa);
    criaFiltro(f, 270);
    // These are the base's own controls under second names, not new widgets, so they are taken
    // after criaFiltro has set them up.
    TxtEmpresa = TxtFiltro;
    LblEmpresa = LblFiltro;
    LblDescEmpresa = LblDescFiltro;
    CmdPesquisa1 = CmdFiltro;
    CmdPesquisa1->setObjectName(QStringLiteral("CmdPesquisa1"));
    place(LblEmpresa, 240, 750, 1440, 285);
    place(TxtEmpresa, 1740, 720, 495, 315);
    place(CmdPesquisa1, 2280, 720, 420, 315);
    place(LblDescEmpresa, 2760, 750, 2880, 285);

    setPeriodoEncadeado(true);
    criaPeriodo(1140, QStringLiteral("Data Inicial.:"), QStringLiteral("Data Final...:"), 1740);
    CmdCalen1 = CmdDataInicial;
    CmdCalen1->setObjectName(QStringLiteral("CmdCalen1"));
    CmdCalen2 = CmdDataFinal;
    CmdCalen2->setObjectName(QStringLiteral("CmdCalen2"));
    for (QLabel *l : {LblDataInicial, LblDataFinal})
        place(l, 240, l == LblDataInicial ? 1170 : 1590, 1440, 285);
    place(CmdCalen1, 3000, 1140, 420, 315);
    place(CmdCalen2, 3000, 1560, 420, 315);
    // A date picked in the calendar from the final box leaves the focus there.
    TxtDataFinal->setAposCalendario([this] { TxtDataFinal->setFocus(); });

    OptAnalitico = new QRadioButton(QStringLiteral("Analítico"), this);
    OptAnalitico->setObjectName(QStringLiteral("OptAnalitico"));
    place(OptAnalitico, 1740, 2010, 1320, 300);
    OptSintetico = new QRadioButton(QStringLiteral("Sintético"), this);
    OptSintetico->setObjectName(QStringLiteral("OptSintetico"));
    place(OptSintetico, 3120, 2010, 1320, 300);
    for (QRadioButton *o : {OptAnalitico, OptSintetico})
        aoEnter(o, [this] { CmdVideo->setFocus(); });

    criaBotoes(2580, false, true);
    // Evenly spread over the 5775 width: 600 at each side and 285 between buttons (600 + 1335 +
    // 285 = 2220).
    place(CmdVideo, 600, 2580, 1335, 855);
    place(CmdLimpar, 2220, 2580, 1335, 855);
    place(CmdFechar, 3840, 2580, 1335, 855);
    ordemTab({}, {OptAnalitico, OptSintetico});
    setLimpaAposSaida(false);

    // One kind has to be marked from the start: with neither marked, the request would go out as
    // Sintetico.
    OptAnalitico->setChecked(true);
    ponteiroPadrao(ctx);
}

void RelBalanco::LimpaCampos()
{
    OptAnalitico->setChecked(true);
    FormularioRelatorio::LimpaCampos();
}

QString RelBalanco::mensagemFaltaInicial() const
{
    // The texts hold accented letters as UTF-8 bytes; fromLatin1 would garble them.
    return QString::fromUtf8(FaltaDataInicial);
}

QString RelBalanco::mensagemFaltaFinal() const
{
    return QString::fromUtf8(FaltaDataFinal);
}

QString RelBalanco::mensagemDataFinalMenor() const
{
    return QString::fromUtf8(DataFinalMenor);
}

// Enter in the final date goes to the kind chosen.
QWidget *RelBalanco::depoisDoPeriodo() const
{
    // The marked button takes the focus, so a further Enter moves on to CmdVideo without changing
    // the kind.
    return OptAnalitico->isChecked() ? OptAnalitico : OptSintetico;
}

PedidoBalanco RelBalanco::pedidoBalanco(const Periodo &p) const
{
    // The selection compares the code with "=", so "1" has to become "001" first. The namespace is
    // spelled out because this member's own name would otherwise hide the free function.
    return balanco::pedidoBalanco(formataCodigo(codigoFiltro(), 3), p.inicial, p.final, p.textoInicial,
                                  p.textoFinal, OptAnalitico->isChecked() ? Tipo::Analitico : Tipo::Sintetico);
}

report::PedidoRelatorio RelBalanco::pedido(const Periodo &p, report::Saida saida) const
{
    Q_UNUSED(saida);
    const PedidoBalanco b = pedidoBalanco(p);
    // b.parametros is left out here: the indexed dates travel through the parametros override.
    report::PedidoRelatorio r;
    r.titulo = b.titulo;
    r.arquivo = QString::fromLatin1(ArquivoBalanco);
    r.formulas = b.formulas;
    r.selecao = b.selecao;
    r.enviaSelecao = true;
    return r;
}

QMap<int, QString> RelBalanco::parametros(const Periodo &p) const
{
    return pedidoBalanco(p).parametros;
}

KELMO_FORM(RelBalanco);

} // namespace kelmo
