// Members by status: every member, the normal ones or the blocked ones.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "gym/alunos/LstAlunoComum.h"
#include "core/BusyCursor.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

class LstAlunoSit : public FormularioRelatorio {
    Q_OBJECT
public:
    LstAlunoSit(AppContext &ctx, QWidget *parent);

    QLabel *LblTitulo, *LblInstrucao;
    QComboBox *CmbSituacao;
    QToolButton *CmdVideo, *CmdFechar;

    void LimpaCampos() override { CmbSituacao->setFocus(); }

private:
    void video();
};

LstAlunoSit::LstAlunoSit(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("LstAlunoSit"), QStringLiteral("Listagem de Alunos"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(5100, 3600);

    LblTitulo = new QLabel(QStringLiteral("Alunos por Situação"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont titulo = LblTitulo->font();
    titulo.setPointSize(14);
    titulo.setBold(true);
    LblTitulo->setFont(titulo);
    LblTitulo->setAlignment(Qt::AlignCenter);
    place(LblTitulo, 120, 120, 4860, 420);
    LblInstrucao = new QLabel(QStringLiteral("Exibe uma listagem de alunos separados por situação."), this);
    LblInstrucao->setObjectName(QStringLiteral("LblInstrucao"));
    LblInstrucao->setWordWrap(true);
    place(LblInstrucao, 240, 660, 4620, 480);

    CmbSituacao = new QComboBox(this);
    CmbSituacao->setObjectName(QStringLiteral("CmbSituacao"));
    CmbSituacao->setEditable(false);
    CmbSituacao->addItems({QStringLiteral("Todos os alunos"), QStringLiteral("Alunos normais"),
                           QStringLiteral("Alunos bloqueados")});
    place(CmbSituacao, 840, 1260, 3420, 315);

    CmdVideo = botaoListagem(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    place(CmdVideo, 1320, 2280, 1095, 855);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 2640, 2280, 1095, 855);
    setTabOrder(CmbSituacao, CmdVideo);
    setTabOrder(CmdVideo, CmdFechar);

    aoEnter(CmbSituacao, [this] { CmdVideo->setFocus(); });
    connect(CmdVideo, &QToolButton::clicked, this, &LstAlunoSit::video);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    CmbSituacao->setCurrentIndex(0);
    ponteiroPadrao(ctx);
}

void LstAlunoSit::video()
{
    AppContext &c = ctx();
    const int posicao = CmbSituacao->currentIndex();
    if (posicao < 0) {
        msg(c, 16, QStringLiteral("Atenção!!! Você deve selecionar uma situação."));
        CmbSituacao->setFocus();
        return;
    }
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const DbResult<bool> existe = existemAlunosNaSituacao(c, posicao);
        if (!existe.ok()) {
            ponteiroPadrao(ctx());
            mostraErro(c, existe.status);
        } else if (!existe.value) {
            ponteiroPadrao(ctx());
            msg(c, 16, QString::fromUtf8(NenhumRegistro));
        } else {
            visualizaListagem(c, {QString::fromUtf8(TituloSituacao), QString::fromUtf8(ArquivoSituacao),
                                  selecaoSituacao(posicao)});
        }
        LimpaCampos();
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(ctx());
}

KELMO_FORM(LstAlunoSit);

} // namespace kelmo

#include "LstAlunoSit.moc"
