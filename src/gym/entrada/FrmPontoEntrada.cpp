#include "gym/entrada/FrmPontoEntrada.h"
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/GravacoesGuardadas.h"
#include "core/TableGateway.h"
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
        // No question is answered on the board: what follows a save told here is named.
        ++ctx.semSeguimento;
    }
    ~MensagensNoMural()
    {
        --ctx_.semSeguimento;
        ctx_.messages = std::move(anterior_);
    }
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
    lblAnterior = rotulo(this, "lblAnterior", QString());
    lblAnterior->setWordWrap(true);
    lblAnterior->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblAnterior, 240, 6180, 9720, 660);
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
    // While a punch or a visit is not known, the server is asked again now and then.
    tmrApura = new QTimer(this);
    tmrApura->setObjectName(QStringLiteral("tmrApura"));
    tmrApura->setInterval(10000);
    connect(tmrApura, &QTimer::timeout, this, &FrmPontoEntrada::tmrApura_Timer);
    // A question about it asked apart is looked at often: its answer is told once it comes.
    tmrColhe = new QTimer(this);
    tmrColhe->setObjectName(QStringLiteral("tmrColhe"));
    tmrColhe->setInterval(EsperaGravacao::ColheitaMs);
    connect(tmrColhe, &QTimer::timeout, this, [this] {
        if (!pendencias_.perguntando())
            tmrColhe->stop();
        else if (pendencias_.respondida())
            tmrApura_Timer();
    });
    tmrAnterior = new QTimer(this);
    tmrAnterior->setObjectName(QStringLiteral("tmrAnterior"));
    tmrAnterior->setSingleShot(true);
    tmrAnterior->setInterval(30000);
    connect(tmrAnterior, &QTimer::timeout, lblAnterior, &QLabel::clear);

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

void FrmPontoEntrada::anterior(const QStringList &linhas)
{
    if (linhas.isEmpty())
        return;
    lblAnterior->setText(linhas.join(u'\n'));
    tmrAnterior->start();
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
    // The server answered: a save not known is settled and told, when this code stores nothing.
    const auto apuraSemGravar = [this] {
        if (pendencias_.incerta())
            tmrApura_Timer();
    };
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
        apuraSemGravar();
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
        if (dec.tipo != Decisao::Tipo::Admitido)
            apuraSemGravar();
        cmdMensalidades->setEnabled(true);
        cmdLiberar->setEnabled(true);
        break;
    }
    txtCodigo->setFocus();
    txtCodigo->clear();
}

void FrmPontoEntrada::mostraBatida(const Batida &b)
{
    txtDescricao->setPlainText(QString(b.descricao).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void FrmPontoEntrada::abreFecho(QStringList &linhas)
{
    const QString falha = AbrirFecho(ctx(), PortaFechadura);
    if (!falha.isEmpty())
        linhas << QStringLiteral("Atenção!!! A fechadura não foi acionada: ") + falha;
}

QStringList FrmPontoEntrada::esqueceNoForm(const GravacaoDaPortaria &g)
{
    // The form's own note of that save (the save path's) goes too; the path's words
    // for it are the board's own, said by the caller, while what it tells of other
    // saves stays for the board.
    MensagensNoMural mural(ctx());
    apuraGravacoesDe(ctx(), this);
    const QString nome = g.registro().nome;
    QStringList outras;
    for (const QString &t : mural.textos())
        if (t != textoGravacaoAnteriorFeita(nome) && t != textoGravacaoAnteriorNaoFeita(nome))
            outras << t;
    return outras;
}

std::optional<PendenciasDaPortaria::Apurada> FrmPontoEntrada::apuraIncerta(QStringList &linhas, bool aguarda)
{
    auto ap = pendencias_.apura(ctx(), aguarda);
    if (pendencias_.perguntando())
        tmrColhe->start();
    else
        tmrColhe->stop();
    if (!ap)
        return ap;
    linhas << esqueceNoForm(ap->gravacao);
    // A punch found stored counts: its instructor's next punch is not applied on it
    // before he has been shown it.
    if (ap->gravada && ap->gravacao.tipo == GravacaoDaPortaria::Tipo::Ponto)
        pendencias_.naoVisto(ap->gravacao);
    if (!pendencias_.incerta())
        tmrApura->stop();
    return ap;
}

void FrmPontoEntrada::tmrApura_Timer()
{
    QStringList outras;
    const auto ap = apuraIncerta(outras);
    if (!ap) {
        if (!pendencias_.incerta())
            tmrApura->stop();
        return;
    }
    const GravacaoDaPortaria &g = ap->gravacao;
    QStringList linhas{ap->gravada ? textoPortariaFeita(g) : textoPortariaNaoFeita(g)};
    linhas << outras;
    // Shown to its instructor while he is still on the board. No door opens: the
    // person may have gone.
    if (ap->gravada && g.tipo == GravacaoDaPortaria::Tipo::Ponto && instrutor_ == g.codigo) {
        pendencias_.tiraNaoVisto(g.codigo);
        mostraBatida(g.batida);
    }
    // Another person at the door, or what the board says to whoever typed last, keeps
    // the board: it is said apart.
    const bool dele = g.tipo == GravacaoDaPortaria::Tipo::Ponto ? instrutor_ == g.codigo : aluno_ == g.codigo;
    if (!dele && (!aluno_.isEmpty() || !instrutor_.isEmpty() || !lblMensagem->text().isEmpty()))
        return anterior(linhas);
    const QString agora = lblMensagem->text();
    mensagem(agora.isEmpty() ? linhas : QStringList{agora} + linhas);
    if (!tmrClear->isActive() && aluno_.isEmpty() && instrutor_.isEmpty())
        IniciaLimpeza(15000);
}

void FrmPontoEntrada::liberaEntrada(bool porLiberacao)
{
    AppContext &c = ctx();
    MensagensNoMural mural(c);
    QStringList antes, anteriores;
    bool imprimir = imprimir_ == u"S";
    const QDateTime agora = c.now();
    const auto ap = apuraIncerta(anteriores, true);
    if (ap) {
        const GravacaoDaPortaria &g = ap->gravacao;
        // The same visit tried again, not stored: stored now without a word. Another
        // person's is said apart, never as this member's line.
        if (ap->gravada || !g.mesmo(GravacaoDaPortaria::Tipo::Visita, aluno_, agora))
            (g.de(GravacaoDaPortaria::Tipo::Visita, aluno_) ? antes : anteriores)
                .prepend(ap->gravada ? textoPortariaFeita(g) : textoPortariaNaoFeita(g));
        // The member's visit found stored counts: the door, and no second ticket or visit.
        if (ap->gravada && g.de(GravacaoDaPortaria::Tipo::Visita, aluno_))
            imprimir = false;
    }
    if (const auto &g = pendencias_.incerta()) {
        // Nothing is stored while a save of the terminal is not known; the door opens
        // as at any admission.
        if (imprimir)
            antes << textoPortariaAindaIncerta(*g, gravacaoNaoGuardada(this));
        imprimir = false;
    }
    const quint64 pendente = c.database().gravacaoPendente();
    const Admissao a = LiberaEntrada(c, aluno_, imprimir, porLiberacao, this);
    QStringList depois;
    if (a.incerta
        && pendencias_.guardaSeIncerta(
            c, pendente, {GravacaoDaPortaria::Tipo::Visita, 0, aluno_, txtNome->text(), a.momento, {}})) {
        depois << textoPortariaIncerta(*pendencias_.incerta(), gravacaoNaoGuardada(this));
        tmrApura->start();
    }
    const QStringList linhas = antes + mural.textos() + a.mensagens + depois;
    // A line about the save just settled does not stay on the board.
    if (!linhas.isEmpty() || ap)
        mensagem(linhas);
    anterior(anteriores);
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
    QStringList linhas, anteriores;
    const QDateTime agora = Portaria(c, c.clk()).agora();
    const auto mostra = [&] {
        mensagem(linhas);
        anterior(anteriores);
        IniciaLimpeza(15000);
    };
    if (const auto ap = apuraIncerta(anteriores, true)) {
        const GravacaoDaPortaria &g = ap->gravacao;
        // The same punch tried again, not stored: stored now without a word. Another
        // person's is said apart, never as this instructor's line.
        if (ap->gravada || !g.mesmo(GravacaoDaPortaria::Tipo::Ponto, codigo, agora))
            (g.de(GravacaoDaPortaria::Tipo::Ponto, codigo) ? linhas : anteriores)
                .prepend(ap->gravada ? textoPortariaFeita(g) : textoPortariaNaoFeita(g));
    }
    if (const auto &g = pendencias_.incerta()) {
        // Nothing is stored while a save of the terminal is not known.
        if (!g->de(GravacaoDaPortaria::Tipo::Ponto, codigo))
            linhas << QString::fromUtf8(PontoNaoRealizado);
        linhas << textoPortariaAindaIncerta(*g, gravacaoNaoGuardada(this));
        return mostra();
    }
    // His punch found stored, which he has not been shown, counts: this one, made
    // without knowing it, is not applied on it (it would close or cancel the shift
    // it opened). He is at the door: it opens, as after that punch.
    if (const auto g = pendencias_.tiraNaoVisto(codigo)) {
        mostraBatida(g->batida);
        if (!g->mesmo(GravacaoDaPortaria::Tipo::Ponto, codigo, agora))
            linhas << textoPontoJaContado(*g);
        abreFecho(linhas);
        return mostra();
    }
    const quint64 pendente = c.database().gravacaoPendente();
    TentativaDePonto tentativa;
    const DbResult<Batida> b = RegistraPonto(c, c.clk(), codigo, this, &tentativa);
    linhas << mural.textos();
    if (!b.ok()) {
        if (pendencias_.guardaSeIncerta(c, pendente,
                                        {GravacaoDaPortaria::Tipo::Ponto, 0, codigo, nome, tentativa.momento,
                                         tentativa.batida})) {
            // Not known: never said to be not done.
            linhas << textoPortariaIncerta(*pendencias_.incerta(), gravacaoNaoGuardada(this));
            tmrApura->start();
        } else {
            if (!kelmo::gravacaoIncerta(b.status))
                linhas << QString::fromUtf8(PontoNaoRealizado);
            linhas << falhaBanco(b.status);
        }
    } else {
        mostraBatida(b.value);
        if (b.value.registrou())
            abreFecho(linhas);
        else
            linhas << QString::fromUtf8(PontoNaoRealizado);
    }
    mostra();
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
