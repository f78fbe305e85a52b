#include "gym/entrada/FrmPontoEntrada.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "gym/alunos/AlunoRegras.h"
#include "gym/entrada/EntradaRegras.h"
#include "ui/patterns/FieldKit.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <utility>

namespace kelmo {

using namespace entrada;

namespace {

QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QLineEdit *exibicao(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // A text longer than the box shows its start (a name's first names), never its end.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
    return e;
}

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// A picture of the program folder's photo folder; a missing file gives an empty one.
QPixmap fixa(AppContext &ctx, const QString &nome)
{
    return QPixmap(QDir(ctx.config.programDir()).filePath(QStringLiteral("fotos/") + nome));
}

// The terminal shows no message box: while a save runs, what the save's path tells
// (what became of an earlier visit or punch whose commit was not known) is kept for
// the board instead.
class MensagensNoMural {
public:
    explicit MensagensNoMural(AppContext &ctx) : ctx_(ctx)
    {
        auto c = std::make_unique<Coleta>();
        coleta_ = c.get();
        anterior_ = std::exchange(ctx.messages, std::move(c));
    }
    ~MensagensNoMural() { ctx_.messages = std::move(anterior_); }
    MensagensNoMural(const MensagensNoMural &) = delete;
    MensagensNoMural &operator=(const MensagensNoMural &) = delete;
    const QStringList &textos() const { return coleta_->textos; }

private:
    struct Coleta : MessageService {
        QStringList textos;
        int show(const QString &text, int, const QString &) override
        {
            textos << text;
            return Resp::Ok;
        }
    };
    AppContext &ctx_;
    std::unique_ptr<MessageService> anterior_;
    Coleta *coleta_ = nullptr;
};

// The message of a database failure on the board.
QString falhaBanco(const DbStatus &st)
{
    return QStringLiteral("Atenção!!! Ocorreu um erro no banco de dados: ") + motivoFalha(st);
}

} // namespace

FrmPontoEntrada::FrmPontoEntrada(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmPontoEntrada"), QStringLiteral("Ponto de Entrada"))
{
    if (const DbStatus st = InicializaSistema(ctx); !st.ok())
        mostraErro(ctx, st);
    // The terminal passes no function key on and places itself nowhere in particular.
    setPassFunctionKeys(false);
    setEnterMovesOn(false);
    setCentreOnShow(false);
    setSizeTwips(10200, 6900);

    QFont grande = font();
    grande.setPointSize(12);
    grande.setBold(true);

    lblCodigo = rotulo(this, "lblCodigo", QStringLiteral("Digite o código:"));
    lblCodigo->setFont(grande);
    place(lblCodigo, 240, 240, 2400, 360);
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    limitaDigitacao(txtCodigo, 16);
    txtCodigo->setFont(grande);
    place(txtCodigo, 2700, 180, 2400, 420);

    lblNome = rotulo(this, "lblNome", QStringLiteral("Nome:"));
    place(lblNome, 240, 840, 2400, 300);
    txtNome = exibicao(this, "txtNome");
    txtNome->setFont(grande);
    place(txtNome, 2700, 780, 4800, 420);
    lblPendencia = rotulo(this, "lblPendencia", QStringLiteral("Pendências:"));
    place(lblPendencia, 240, 1440, 2400, 300);
    txtPendencia = exibicao(this, "txtPendencia");
    txtPendencia->setFont(grande);
    QPalette vermelho = txtPendencia->palette();
    vermelho.setColor(QPalette::Text, Qt::red);
    txtPendencia->setPalette(vermelho);
    place(txtPendencia, 2700, 1380, 4800, 420);

    Label1 = rotulo(this, "Label1", QStringLiteral("Mural de Recados"));
    Label1->setFont(grande);
    place(Label1, 240, 2100, 7260, 360);
    lblMensagem = rotulo(this, "lblMensagem", QString());
    lblMensagem->setWordWrap(true);
    lblMensagem->setFont(grande);
    place(lblMensagem, 240, 2520, 7260, 1080);
    txtDescricao = new QPlainTextEdit(this);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setReadOnly(true);
    txtDescricao->setFocusPolicy(Qt::NoFocus);
    place(txtDescricao, 240, 3660, 7260, 1500);

    imgFoto = rotulo(this, "imgFoto", QString());
    imgFoto->setScaledContents(true);
    imgFoto->setFrameShape(QFrame::Box);
    place(imgFoto, 7740, 180, 2220, 2700);
    Image1 = rotulo(this, "Image1", QString());
    Image1->setScaledContents(true);
    place(Image1, 7740, 3000, 2220, 2160);

    cmdMensalidades = botao(this, "cmdMensalidades", QStringLiteral("Mensalidades"));
    place(cmdMensalidades, 240, 5520, 2400, 600);
    cmdLiberar = botao(this, "cmdLiberar", QStringLiteral("Liberar Acesso"));
    place(cmdLiberar, 2880, 5520, 2400, 600);
    cmdFechar = botao(this, "cmdFechar", QStringLiteral("Fechar"));
    place(cmdFechar, 7560, 5520, 2400, 600);
    cmdMensalidades->setEnabled(false);
    cmdLiberar->setEnabled(false);
    setTabOrder(txtCodigo, cmdMensalidades);
    setTabOrder(cmdMensalidades, cmdLiberar);
    setTabOrder(cmdLiberar, cmdFechar);

    TmrBlink = new QTimer(this);
    TmrBlink->setObjectName(QStringLiteral("TmrBlink"));
    TmrBlink->setInterval(350);
    tmrClear = new QTimer(this);
    tmrClear->setObjectName(QStringLiteral("tmrClear"));
    tmrClear->setInterval(10000);
    connect(TmrBlink, &QTimer::timeout, this, &FrmPontoEntrada::TmrBlink_Timer);
    connect(tmrClear, &QTimer::timeout, this, &FrmPontoEntrada::tmrClear_Timer);

    aoEnter(txtCodigo, [this] { processaCodigo(); });
    connect(cmdLiberar, &QPushButton::clicked, this, &FrmPontoEntrada::cmdLiberar_Click);
    connect(cmdMensalidades, &QPushButton::clicked, this, &FrmPontoEntrada::cmdMensalidades_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);

    // The two fixed pictures; a missing one leaves the picture empty.
    semFoto_ = fixa(ctx, QStringLiteral("~without.jpg"));
    vazio_ = fixa(ctx, QStringLiteral("~clear.jpg"));
    mostraImagem(Imagem::Vazia);
    txtCodigo->setFocus();
}

void FrmPontoEntrada::mostraImagem(Imagem i, const QPixmap &p)
{
    imagem_ = i;
    const QPixmap &mostra = i == Imagem::Vazia ? vazio_ : i == Imagem::SemFoto ? semFoto_ : p;
    if (mostra.isNull())
        imgFoto->clear();
    else
        imgFoto->setPixmap(mostra);
}

void FrmPontoEntrada::mostraFoto(const QString &arquivo)
{
    mostraImagem(Imagem::SemFoto);
    // Only a plain file name of the photo folder: no folder, no way out of it.
    if (arquivo.isEmpty() || arquivo.contains(u'/') || arquivo.contains(u'\\') || arquivo.contains(QLatin1String(".."))
        || arquivo == QLatin1String("."))
        return;
    const QPixmap p(QDir(alunos::pastaFotos(ctx())).filePath(arquivo));
    if (!p.isNull())
        mostraImagem(Imagem::Foto, p);
}

void FrmPontoEntrada::mensagem(const QStringList &linhas)
{
    lblMensagem->setText(linhas.join(u'\n'));
}

void FrmPontoEntrada::LimpaPainel()
{
    aluno_.clear();
    instrutor_.clear();
    imprimir_.clear();
    txtNome->clear();
    txtPendencia->clear();
    txtDescricao->clear();
    mostraImagem(Imagem::Vazia);
    cmdMensalidades->setEnabled(false);
    cmdLiberar->setEnabled(false);
}

void FrmPontoEntrada::IniciaLimpeza(int ms)
{
    tmrClear->setInterval(ms);
    tmrClear->start();
}

void FrmPontoEntrada::tmrClear_Timer()
{
    tmrClear->stop();
    TmrBlink->stop();
    // The delay text of the next member must not start hidden.
    txtPendencia->setVisible(true);
    lblMensagem->clear();
    LimpaPainel();
}

void FrmPontoEntrada::TmrBlink_Timer()
{
    const bool visivel = !txtPendencia->isHidden();
    TmrBlink->setInterval(visivel ? 200 : 700);
    txtPendencia->setVisible(!visivel);
}

void FrmPontoEntrada::processaCodigo()
{
    AppContext &c = ctx();
    tmrClear_Timer();
    const QString digitado = txtCodigo->text();
    Portaria portaria(c, c.clk());
    const DbResult<Decisao> d = portaria.decide(digitado);
    if (!d.ok()) {
        mensagem({falhaBanco(d.status)});
        IniciaLimpeza(5000);
        txtCodigo->clear();
        return;
    }
    const Decisao &dec = d.value;
    switch (dec.tipo) {
    case Decisao::Tipo::NaoEncontrado:
        mensagem({dec.mensagem()});
        LimpaPainel();
        IniciaLimpeza(5000);
        break;
    case Decisao::Tipo::Instrutor:
        instrutor(dec.pessoa.codigo, dec.pessoa.nome);
        break;
    default:
        aluno_ = dec.pessoa.codigo;
        txtNome->setText(dec.pessoa.nome);
        imprimir_ = dec.pessoa.imprimir ? QStringLiteral("S") : QStringLiteral("N");
        txtPendencia->clear();
        mostraFoto(dec.pessoa.foto);
        if (dec.tipo == Decisao::Tipo::Inadimplente) {
            // Stopped: no door, no ticket, and the board stays.
            mensagem({dec.mensagem()});
            txtPendencia->setText(textoAtraso(dec.diasAtraso));
            TmrBlink->start();
        } else if (dec.tipo == Decisao::Tipo::Admitido) {
            liberaEntrada(false);
        } else {
            mensagem({dec.mensagem()});
            IniciaLimpeza(3000);
        }
        cmdMensalidades->setEnabled(true);
        cmdLiberar->setEnabled(true);
        break;
    }
    txtCodigo->setFocus();
    txtCodigo->clear();
}

void FrmPontoEntrada::liberaEntrada(bool porLiberacao)
{
    MensagensNoMural mural(ctx());
    const Admissao a = LiberaEntrada(ctx(), aluno_, imprimir_ == u"S", porLiberacao, this);
    const QStringList linhas = mural.textos() + a.mensagens;
    if (!linhas.isEmpty())
        mensagem(linhas);
    IniciaLimpeza(3000);
    txtCodigo->setFocus();
}

void FrmPontoEntrada::instrutor(const QString &codigo, const QString &nome)
{
    AppContext &c = ctx();
    instrutor_ = codigo;
    txtNome->setText(nome);
    txtPendencia->setText(QStringLiteral("Instrutor"));
    MensagensNoMural mural(c);
    const DbResult<Batida> b = RegistraPonto(c, c.clk(), codigo, this);
    QStringList linhas = mural.textos();
    if (!b.ok()) {
        linhas << QString::fromUtf8(PontoNaoRealizado) << falhaBanco(b.status);
    } else {
        txtDescricao->setPlainText(QString(b.value.descricao).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        if (b.value.registrou()) {
            const QString falha = AbrirFecho(c, PortaFechadura);
            if (!falha.isEmpty())
                linhas << QStringLiteral("Atenção!!! A fechadura não foi acionada: ") + falha;
        } else {
            linhas << QString::fromUtf8(PontoNaoRealizado);
        }
    }
    if (!linhas.isEmpty())
        mensagem(linhas);
    IniciaLimpeza(15000);
}

void FrmPontoEntrada::cmdLiberar_Click()
{
    if (aluno_.isEmpty())
        return;
    liberaEntrada(true);
}

void FrmPontoEntrada::verificaPendencias()
{
    Portaria portaria(ctx(), ctx().clk());
    const auto a = portaria.atraso(aluno_);
    if (!a.ok()) {
        mensagem({falhaBanco(a.status)});
        return;
    }
    if (!a.value) {
        lblMensagem->clear();
        txtPendencia->clear();
        return;
    }
    mensagem({QString::fromUtf8(UsuarioPendencias)});
    txtPendencia->setText(textoAtraso(*a.value));
    TmrBlink->start();
}

void FrmPontoEntrada::cmdMensalidades_Click()
{
    AppContext &c = ctx();
    c.st.CodAluno = aluno_;
    c.nav().showModal(QStringLiteral("FrmMensalidades"));
    // The member on the board may have been cleared meanwhile: read it again.
    verificaPendencias();
    txtCodigo->setFocus();
}

KELMO_FORM(FrmPontoEntrada);

} // namespace kelmo
