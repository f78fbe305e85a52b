// Members by status: every member, the normal ones or the blocked ones.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "gym/alunos/LstAlunoComum.h"
#include "core/BusyCursor.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

// Has a single choice, the position in CmbSituacao, which video passes as a number to both the
// pre-check and the selection. It places its own list and buttons instead of using the base form's
// filter.
class LstAlunoSit : public FormularioRelatorio {
    Q_OBJECT
public:
    LstAlunoSit(AppContext &ctx, QWidget *parent);

    QLabel *LblInstrucao;
    QComboBox *CmbSituacao;
    QToolButton *CmdVideo, *CmdFechar;

    // Called by listaSeHouver after each listing. It only returns the focus to the list and keeps
    // the chosen status, so the same listing can be asked for again.
    void LimpaCampos() override { CmbSituacao->setFocus(); }

private:
    void video();
};

LstAlunoSit::LstAlunoSit(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("LstAlunoSit"), QStringLiteral("Listagem de Alunos"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(5100, 3600);

    criaTitulo(QStringLiteral("Alunos por Situação"), 5100);
    LblInstrucao = new QLabel(QStringLiteral("Exibe uma listagem de alunos separados por situação."), this);
    LblInstrucao->setObjectName(QStringLiteral("LblInstrucao"));
    LblInstrucao->setWordWrap(true);
    place(LblInstrucao, 240, 660, 4620, 480);

    CmbSituacao = new QComboBox(this);
    CmbSituacao->setObjectName(QStringLiteral("CmbSituacao"));
    CmbSituacao->setEditable(false);
    // The order of these lines is a contract with situacaoDaPosicao: 0 every member, 1 normal
    // ('N'), 2 blocked ('B'). Moving or inserting a line here without changing the rules would
    // list the wrong members.
    CmbSituacao->addItems({QStringLiteral("Todos os alunos"), QStringLiteral("Alunos normais"),
                           QStringLiteral("Alunos bloqueados")});
    place(CmbSituacao, 840, 1260, 3420, 315);

    CmdVideo = botaoListagem(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    fileiraDeBotoes({CmdVideo, CmdFechar}, 1320, 2280);
    encadeiaTab({CmbSituacao, CmdVideo, CmdFechar});

    aoEnter(CmbSituacao, [this] { CmdVideo->setFocus(); });
    connect(CmdVideo, &QToolButton::clicked, this, &LstAlunoSit::video);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    CmbSituacao->setCurrentIndex(0);
    ponteiroPadrao(ctx);
}

void LstAlunoSit::video()
{
    AppContext &c = ctx();
    // Read once, before anything runs, so that the pre-check and the selection use the same
    // position.
    const int posicao = CmbSituacao->currentIndex();
    // Qt gives -1 when no line is chosen, which is not a position the rules know.
    if (posicao < 0) {
        msg(c, 16, QStringLiteral("Atenção!!! Você deve selecionar uma situação."));
        CmbSituacao->setFocus();
        return;
    }
    // Both functions capture locals by reference; listaSeHouver calls them before it returns,
    // while those locals still exist.
    listaSeHouver(*this, [&] { return existemAlunosNaSituacao(c, posicao); }, [&] {
        return PedidoListagem{QString::fromUtf8(TituloSituacao), QString::fromUtf8(ArquivoSituacao),
                              selecaoSituacao(posicao)};
    });
}

KELMO_FORM(LstAlunoSit);

} // namespace kelmo

#include "LstAlunoSit.moc"
