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
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

class LstAlunoCla : public FormularioRelatorio {
    Q_OBJECT
public:
    LstAlunoCla(AppContext &ctx, QWidget *parent);

    QLabel *LblTitulo, *LblClassificacao, *LblDescClassificacao;
    QRadioButton *OptTudo, *OptSel;
    QLineEdit *TxtClassificacao;
    QToolButton *CmdClassificacao, *CmdLimpar, *CmdVideo, *CmdFechar;

    void LimpaCampos() override;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    QRadioButton *opcao(const QString &nome, const QString &texto, int top);
    void escolhe(QRadioButton *o);
    void mostraClassificacao(bool visivel);
    enum class Busca { Achou, NaoAchou, Erro };
    Busca procura(const QString &codigo);
    void pesquisa(bool doBotao);
    void enterClassificacao();
    void saiClassificacao();
    void video();
    bool mostrado_ = false;
};

QRadioButton *LstAlunoCla::opcao(const QString &nome, const QString &texto, int top)
{
    auto *o = new QRadioButton(texto, this);
    o->setObjectName(nome);
    place(o, 360, top, 3600, 300);
    aoEntrar(o, [this, o] {
        if (o->hasFocus())
            escolhe(o);
    });
    connect(o, &QRadioButton::toggled, this, [this, o](bool marcado) {
        if (marcado)
            mostraClassificacao(o == OptSel);
    });
    aoEnter(o, [this] {
        if (OptSel->isChecked())
            TxtClassificacao->setFocus();
        else
            CmdVideo->setFocus();
    });
    return o;
}

LstAlunoCla::LstAlunoCla(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("LstAlunoCla"), QStringLiteral("Listagem de Alunos"))
{
    BusyCursor ocupado(ctx);
    setSizeTwips(5700, 4200);

    LblTitulo = new QLabel(QStringLiteral("Alunos por Classificação"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont titulo = LblTitulo->font();
    titulo.setPointSize(14);
    titulo.setBold(true);
    LblTitulo->setFont(titulo);
    LblTitulo->setAlignment(Qt::AlignCenter);
    place(LblTitulo, 120, 120, 5460, 420);

    OptTudo = opcao(QStringLiteral("OptTudo"), QStringLiteral("&Todas as Classificações"), 720);
    OptSel = opcao(QStringLiteral("OptSel"), QStringLiteral("&Selecionar Classificação"), 1080);

    const QFont fixa(QStringLiteral("Courier New"), 9);
    LblClassificacao = new QLabel(QStringLiteral("Classificação.:"), this);
    LblClassificacao->setObjectName(QStringLiteral("LblClassificacao"));
    LblClassificacao->setFont(fixa);
    place(LblClassificacao, 360, 1560, 1680, 285);
    TxtClassificacao = new QLineEdit(this);
    TxtClassificacao->setObjectName(QStringLiteral("TxtClassificacao"));
    TxtClassificacao->setFont(fixa);
    TxtClassificacao->setMaxLength(3);
    place(TxtClassificacao, 2040, 1530, 495, 315);
    corFoco(TxtClassificacao);
    CmdClassificacao = botaoListagem(this, QStringLiteral("CmdClassificacao"), QString(), QStyle::SP_FileDialogContentsView);
    place(CmdClassificacao, 2580, 1530, 420, 315);
    LblDescClassificacao = new QLabel(this);
    LblDescClassificacao->setObjectName(QStringLiteral("LblDescClassificacao"));
    LblDescClassificacao->setFont(fixa);
    place(LblDescClassificacao, 3060, 1560, 2520, 285);

    CmdLimpar = botaoListagem(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    place(CmdLimpar, 960, 2880, 1095, 855);
    CmdVideo = botaoListagem(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    place(CmdVideo, 2280, 2880, 1095, 855);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 3600, 2880, 1095, 855);

    setTabOrder(OptTudo, OptSel);
    setTabOrder(OptSel, TxtClassificacao);
    setTabOrder(TxtClassificacao, CmdClassificacao);
    setTabOrder(CmdClassificacao, CmdLimpar);
    setTabOrder(CmdLimpar, CmdVideo);
    setTabOrder(CmdVideo, CmdFechar);

    aoMudar(TxtClassificacao, [this](const QString &t) {
        if (t.isEmpty())
            LblDescClassificacao->clear();
        else if (!ehNumero(t))
            TxtClassificacao->clear(); // a letter wipes what was typed
    });
    aoEnter(TxtClassificacao, [this] { enterClassificacao(); });
    aoSair(TxtClassificacao, [this] { saiClassificacao(); });
    connect(CmdClassificacao, &QToolButton::clicked, this, [this] { pesquisa(true); });
    connect(CmdLimpar, &QToolButton::clicked, this, &LstAlunoCla::LimpaCampos);
    connect(CmdVideo, &QToolButton::clicked, this, &LstAlunoCla::video);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    OptTudo->setChecked(true);
    mostraClassificacao(false);
    ponteiroPadrao(ctx);
}

void LstAlunoCla::showEvent(QShowEvent *ev)
{
    FormularioRelatorio::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        OptTudo->setFocus();
    }
}

void LstAlunoCla::escolhe(QRadioButton *o)
{
    o->setChecked(true);
    mostraClassificacao(o == OptSel);
    TxtClassificacao->clear();
}

void LstAlunoCla::mostraClassificacao(bool visivel)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LblClassificacao, TxtClassificacao, CmdClassificacao,
                                                        LblDescClassificacao})
        w->setVisible(visivel);
}

void LstAlunoCla::LimpaCampos()
{
    TxtClassificacao->clear();
    LblDescClassificacao->clear();
    OptTudo->setFocus();
    escolhe(OptTudo);
}

LstAlunoCla::Busca LstAlunoCla::procura(const QString &codigo)
{
    auto r = buscaClassificacao(ctx(), codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Erro;
    }
    if (!r.value)
        return Busca::NaoAchou;
    TxtClassificacao->setText(codigo);
    LblDescClassificacao->setText(r.value->text(QStringLiteral("Descricao")));
    return Busca::Achou;
}

void LstAlunoCla::pesquisa(bool doBotao)
{
    AppContext &c = ctx();
    c.st.CodClassificacao.clear();
    c.nav().showModal(QStringLiteral("PesquisaClassificacao"));
    const QString codigo = c.st.CodClassificacao;
    c.st.CodClassificacao.clear();
    if (!codigo.isEmpty() && procura(codigo) == Busca::Achou)
        CmdVideo->setFocus();
    else if (doBotao)
        TxtClassificacao->setFocus();
}

void LstAlunoCla::enterClassificacao()
{
    if (TxtClassificacao->text().isEmpty()) {
        pesquisa(false);
        return;
    }
    const Busca b = procura(codigoClassificacao(TxtClassificacao->text()));
    if (b == Busca::Achou) {
        CmdVideo->setFocus();
    } else if (b == Busca::NaoAchou) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta classificação não está cadastrada."));
        TxtClassificacao->clear();
    }
}

void LstAlunoCla::saiClassificacao()
{
    if (TxtClassificacao->text().isEmpty() || !TxtClassificacao->isVisible())
        return;
    if (procura(codigoClassificacao(TxtClassificacao->text())) == Busca::NaoAchou) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta classificação não foi cadastrada."));
        TxtClassificacao->clear();
        TxtClassificacao->setFocus();
    }
}

void LstAlunoCla::video()
{
    AppContext &c = ctx();
    const bool uma = OptSel->isChecked();
    if (uma && TxtClassificacao->text().isEmpty()) {
        msg(c, 16, QStringLiteral("Atenção!!! Você deve selecionar um classificação."));
        TxtClassificacao->setFocus();
        return;
    }
    const QString codigo = uma ? codigoClassificacao(TxtClassificacao->text()) : QString();
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const DbResult<bool> existe = existemAlunosNaClassificacao(c, codigo);
        if (!existe.ok()) {
            ponteiroPadrao(ctx());
            mostraErro(c, existe.status);
        } else if (!existe.value) {
            ponteiroPadrao(ctx());
            msg(c, 16, QString::fromUtf8(NenhumRegistro));
        } else {
            visualizaListagem(c, {QString::fromUtf8(TituloClassificacao), QString::fromUtf8(ArquivoClassificacao),
                                  selecaoClassificacao(codigo)});
        }
        LimpaCampos();
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(ctx());
}

KELMO_FORM(LstAlunoCla);

} // namespace kelmo

#include "LstAlunoCla.moc"
