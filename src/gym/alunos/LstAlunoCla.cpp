// Members by classification (modality): all classifications or one.
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "gym/alunos/LstAlunoComum.h"
#include "core/BusyCursor.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

// The base form supplies the filter and the buttons, and this class sets their wording, their
// places and what the output does. With no period to fill in, the focus goes from the filter to
// CmdVideo.
class LstAlunoCla : public FormularioRelatorio {
    Q_OBJECT
public:
    LstAlunoCla(AppContext &ctx, QWidget *parent);

protected:
    // No period: the filter goes on to the output.
    QWidget *depoisDoFiltro() const override { return CmdVideo; }
    void executa(report::Saida saida) override;
};

LstAlunoCla::LstAlunoCla(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("LstAlunoCla"), QStringLiteral("Listagem de Alunos"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(5700, 4200);
    criaTitulo(QStringLiteral("Alunos por Classificação"), 5700);

    // Starts from the shared classification filter and adds this form's texts. It must be complete
    // before criaFiltro, and the placing comes after it because it moves the controls of that
    // filter.
    FiltroRelatorio f = filtroClassificacao();
    f.optTudo = QStringLiteral("&Todas as Classificações");
    f.optSel = QStringLiteral("&Selecionar Classificação");
    f.rotulo = QStringLiteral("Classificação.:");
    f.naoCadastrado = QStringLiteral("Atenção!!! Esta classificação não foi cadastrada.");
    f.numerico = true;
    f.falta = QStringLiteral("Atenção!!! Você deve selecionar um classificação.");
    criaFiltro(f, 1080);
    place(OptTudo, 360, 720, 3600, 300);
    place(OptSel, 360, 1080, 3600, 300);
    place(LblFiltro, 360, 1560, 1680, 285);
    place(TxtFiltro, 2040, 1530, 495, 315);
    place(CmdFiltro, 2580, 1530, 420, 315);
    place(LblDescFiltro, 3060, 1560, 2520, 285);

    criaBotoes(2880, false, true);
    fileiraDeBotoes({CmdLimpar, CmdVideo, CmdFechar}, 960, 2880);
    // The base order is set first, so that the chain below can override its last part.
    ordemTab();
    // Limpar comes before Vídeo here.
    encadeiaTab({CmdFiltro, CmdLimpar, CmdVideo, CmdFechar});

    OptTudo->setChecked(true);
    ponteiroPadrao(ctx);
}

// The output asked for is ignored: the listing goes to the viewer whatever the argument says.
void LstAlunoCla::executa(report::Saida)
{
    AppContext &c = ctx();
    if (!verificaFiltro())
        return;
    // An empty code stands for every classification; a typed "5" becomes "005", the stored form.
    // The pre-check and the selection both use this one value, so they cover the same members.
    const QString codigo = filtroEscolhido() ? codigoClassificacao(codigoFiltro()) : QString();
    listaSeHouver(*this, [&] { return existemAlunosNaClassificacao(c, codigo); }, [&] {
        return PedidoListagem{QString::fromUtf8(TituloClassificacao), QString::fromUtf8(ArquivoClassificacao),
                              selecaoClassificacao(codigo)};
    });
}

KELMO_FORM(LstAlunoCla);

} // namespace kelmo

#include "LstAlunoCla.moc"
