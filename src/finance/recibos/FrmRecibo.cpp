// "Recibo": the receipts register.
#include "finance/recibos/FrmRecibo.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/comum/CamposLancamento.h"
#include "finance/comum/GravacaoNomeada.h"
#include "platform/report/Formula.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/TypeAhead.h"
#include "ui/patterns/ValorInteiro.h"
#include "ui/patterns/VisRelatorio.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(FrmRecibo);

using namespace recibos;

namespace {

// The print of a receipt: as shown (without the box to fill in) or straight to the
// printer once the clerk is ready; on the form with or without the logo.
void imprimeRecibo(AppContext &ctx, const QString &codigo, bool semLogo, bool preencher)
{
    if (codigo.isEmpty())
        return;
    VisRelatorio vis(ctx);
    vis.setTitle(QString::fromLatin1(TituloRecibo));
    vis.setFileName(BuscaDiretorioBanco(ctx) + QString::fromLatin1(semLogo ? ArquivoSemLogo : ArquivoComLogo));
    vis.setSelectionFormula(report::sel::compara(report::sel::campo(QStringLiteral("Recibo.Codigo")),
                                                 QStringLiteral("="), Value(codigo)));
    if (!preencher)
        return vis.Visualizar();
    if (msg(ctx, 65, QStringLiteral("Pronto para imprimir?")) == Resp::Ok)
        vis.Imprimir();
}

// What follows a receipt once stored, also when it is found stored after its form has
// gone: the print question, and the print of the receipt it stored.
constexpr const char *SeguimentoImpressao = "recibos.impressao";

void perguntaImpressao(AppContext &ctx, const QVariantMap &d)
{
    if (msg(ctx, 36, QStringLiteral("Deseja imprimir o recibo?")) == Resp::Yes)
        imprimeRecibo(ctx, d.value(QStringLiteral("codigo")).toString(), d.value(QStringLiteral("semLogo")).toBool(),
                      d.value(QStringLiteral("preencher")).toBool());
}

QString faltaImpressao(const QVariantMap &d)
{
    const QString codigo = d.value(QStringLiteral("codigo")).toString();
    return QStringLiteral("O recibo%1 ainda não foi impresso: imprima-o em \"Recibo\", se for preciso.")
        .arg(codigo.isEmpty() ? QString() : u' ' + codigo);
}

KELMO_SEGUIMENTO(SeguimentoImpressao, perguntaImpressao, faltaImpressao);

// Widths of the document box in twips: chosen CPF, chosen CNPJ, a CPF filled in.
constexpr int LarguraCpf = 1755, LarguraCnpj = 2175, LarguraCpfPreenchido = 1695;

bool semValor(const QLineEdit *valor)
{
    return valor->text().isEmpty() || valor->text() == u"0,00";
}

bool soDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

FrmRecibo::FrmRecibo(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmRecibo"), QStringLiteral("Recibo"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(8895, 6690);
    setFont(fonteFixa());
    // Every key goes to ExecutaAtalho, Shift, Ctrl or Alt held or not.
    setPassKeysWithModifiers(true);
    criaControles();
    ligaNumero();
    ligaData();
    ligaValor();
    ligaTextos();
    ligaDocumento();
    ligaNomes();
    limpaCampos();
    if (!carrega({QStringLiteral("Aluno"), QStringLiteral("Fornecedores"), QStringLiteral("Recibo")}))
        return;
    CmdImprimir->setEnabled(false);
    BuscaCodigo();
}

// ---------------------------------------------------------------- controls

void FrmRecibo::criaControles()
{
    const auto legenda = [this](const char *nome, const char *texto, int left, int top, int width = 1560) {
        QLabel *l = rotulo(QString::fromLatin1(nome), QString::fromUtf8(texto), left, top, width);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(p);
        return l;
    };
    legenda("Label1", "Código...:", 240, 270);
    TxtCodigo = caixa(QStringLiteral("TxtCodigo"), 5, 1800, 240, 855);
    CmdPesquisa = botaoPesquisa(QStringLiteral("CmdPesquisa"), 2700, 240, 420, 315);
    legenda("Label2", "Processamento.:", 5040, 270);
    TxtData = new DateBox(ctx(), this, DateBox::Tipo::Nascimento);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setFont(fonteFixa());
    place(TxtData, 6660, 240, 1335, 315);
    corFoco(TxtData);
    CmdCalendario2 = botaoPesquisa(QStringLiteral("CmdCalendario2"), 8040, 240, 420, 315);
    CmdCalendario2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    legenda("Label3", "Recebi(emos) de ", 240, 690);
    TxtCliente = caixa(QStringLiteral("TxtCliente"), 60, 1800, 660, 6180);
    SSCommand2 = botaoPesquisa(QStringLiteral("SSCommand2"), 8040, 660, 420, 315);
    legenda("Label4", "Endereço......:", 240, 1110);
    TxtEndereco = caixa(QStringLiteral("TxtEndereco"), 70, 1800, 1080, 6660);
    legenda("Label5", "A quantia de..:", 240, 1530);
    TxtValor = caixa(QStringLiteral("TxtValor"), 10, 1800, 1500, 1455);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblValor = rotulo(QStringLiteral("LblValor"), QString(), 3360, 1500, 5100, 615);
    LblValor->setWordWrap(true);
    LblValor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    legenda("Label6", "Proveniente...:", 240, 2190);
    TxtProveniente = caixaLinhas(QStringLiteral("TxtProveniente"), 0, 1800, 2160, 6660, 615);

    legenda("Label7", "Recebedor", 240, 2940);
    legenda("Label8", "Nome..........:", 240, 3330);
    TxtNome2 = caixa(QStringLiteral("TxtNome2"), 60, 1800, 3300, 6180);
    SSCommand1 = botaoPesquisa(QStringLiteral("SSCommand1"), 8040, 3300, 420, 315);
    legenda("Label9", "Endereço......:", 240, 3750);
    TxtEndereco2 = caixa(QStringLiteral("TxtEndereco2"), 70, 1800, 3720, 6660);
    OptCpf = new QRadioButton(QStringLiteral("CPF"), this);
    OptCpf->setObjectName(QStringLiteral("OptCpf"));
    OptCnpj = new QRadioButton(QStringLiteral("CNPJ:"), this);
    OptCnpj->setObjectName(QStringLiteral("OptCnpj"));
    // Both may be off (a member who is neither a person nor a company).
    OptCpf->setAutoExclusive(false);
    OptCnpj->setAutoExclusive(false);
    place(OptCpf, 1800, 4140, 720, 315);
    place(OptCnpj, 2580, 4140, 900, 315);
    TxtCnpj = caixaMascara(QStringLiteral("TxtCnpj"), MaskedEdit::Cpf, 3540, 4140, LarguraCpf);

    ChkPreencher = new QCheckBox(QStringLiteral("Imprimir Preenchimento"), this);
    ChkPreencher->setObjectName(QStringLiteral("ChkPreencher"));
    place(ChkPreencher, 240, 4620, 3000, 315);
    ChkSemLogo = new QCheckBox(QStringLiteral("Imprimir Sem Logo"), this);
    ChkSemLogo->setObjectName(QStringLiteral("ChkSemLogo"));
    place(ChkSemLogo, 3540, 4620, 2700, 315);
    setMensagemGeometry(0, 5040, 8895, 375);

    criaBotoes(0, 5640, 0);
    CmdImprimir = botaoImprimir(this, QStringLiteral("&Imprimir"), [this] {
        fazSaidasPendentes();
        imprime();
    });
    int x = 420;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdImprimir, CmdFechar}) {
        place(b, x, 5640, 855, 855);
        x += 1440;
    }

    const QList<QWidget *> ordem{TxtCodigo,  TxtData,    TxtCliente,  TxtEndereco, TxtValor,     TxtProveniente,
                                 TxtNome2,   TxtEndereco2, OptCpf,    OptCnpj,     TxtCnpj,      ChkPreencher,
                                 CmdGravar,  CmdAlterar, CmdExcluir,  CmdLimpar,   CmdImprimir,  CmdFechar,
                                 CmdPesquisa, CmdCalendario2, SSCommand1, SSCommand2, ChkSemLogo};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para cadastramento de recibos."));
    setDica(CmdPesquisa, QStringLiteral("Abre uma janela de consulta de clientes cadastrados."));
    setDica(CmdCalendario2, QStringLiteral("Abre um calendário p/ seleção ou visualização de datas."));
    setDica(TxtCnpj, QStringLiteral("Digite aqui o nº do CNPJ ou o CPF do recebedor."));
    setDica(TxtData, QStringLiteral("Digite aqui a data de processamento do recibo."));
    setDica(TxtCodigo, QStringLiteral("Digite o codigo do recibo ou Pressione <Enter> p/ sequencial aleatória."));
    setDica(TxtEndereco, QStringLiteral("Digite aqui o endereço."));
    setDica(TxtEndereco2, QStringLiteral("Digite aqui o endereco."));
    setDica(TxtProveniente, QStringLiteral("Digite aqui a proveniência do pagamento."));
    setDica(TxtValor, QStringLiteral("Digite aqui o valor do recibo."));
    setDica(OptCpf, QStringLiteral("Clique aqui p/ habilitar a digitação de pessoa física."));
    setDica(OptCnpj, QStringLiteral("Clique aqui p/ habilitar a digitação de pessoa jurídica."));
    setDica(SSCommand1, QStringLiteral("Abre uma janela de consulta de nomes."));
    setDica(SSCommand2, QStringLiteral("Abre uma janela de consulta de nomes."));
    setDica(TxtCliente, QStringLiteral("Digite aqui o nome do pagador."));
    setDica(TxtNome2, QStringLiteral("Digite aqui o nome do recebedor."));

    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisa(); });
    connect(CmdCalendario2, &QToolButton::clicked, this, [this] {
        const QString data = escolheData(ctx());
        if (data.isEmpty())
            return;
        escreve(TxtData, data);
        TxtData->setFocus();
    });
}

void FrmRecibo::showEvent(QShowEvent *ev)
{
    RegisterForm::showEvent(ev);
    if (!primeira_ || !carregou())
        return;
    primeira_ = false;
    focaEntrando(TxtCodigo); // the form opens with the next number proposed
}

QString FrmRecibo::botoes() const
{
    QString s;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdImprimir})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

void FrmRecibo::setEstado(Estado e)
{
    setModo(e == Estado::Novo ? Modo::Novo : e == Estado::Existente ? Modo::Existente : Modo::Vazio);
    CmdImprimir->setEnabled(e == Estado::Existente);
}

// Save and clear on, alter and delete off; print as it was.
void FrmRecibo::botoesNovo()
{
    CmdGravar->setEnabled(true);
    CmdLimpar->setEnabled(true);
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
}

// ---------------------------------------------------------------- receipt number

void FrmRecibo::BuscaCodigo()
{
    auto p = recibos::proximoRecibo(ctx().database());
    if (!p.ok()) {
        proximo_.reset();
        mostraErro(ctx(), p.status);
        return;
    }
    proximo_ = p.value;
}

// The next free number as the box shows it; empty when the numbers are used up.
QString FrmRecibo::proposta() const
{
    return proximo_ && cabe(*proximo_) ? formataNumero(*proximo_) : QString();
}

void FrmRecibo::ligaNumero()
{
    // Entering always starts over: the screen cleared, the next number proposed (a
    // box waiting for its number keeps the screen). A click empties the box: Enter
    // then proposes the number, read again when its read failed.
    ligaRecomecoDoNumero(
        TxtCodigo, [this] { limpaCampos(); },
        [this] {
            BuscaCodigo();
            return proposta();
        },
        [this] { setEstado(Estado::Ocioso); }, [this] { limpaCampos(); });
    aoMudar(TxtCodigo, [this](const QString &t) {
        if (!soDigitos(t))
            escreve(TxtCodigo, QString());
    });
    enterLeDeNovo(TxtCodigo, [this] {
        BuscaCodigo();
        propoe(TxtCodigo, proposta());
        return proximo_.has_value();
    });
    aoEnter(TxtCodigo, [this] {
        confirmaNumero();
        // No number read (the failure said): the focus stays in the box.
        if (TxtCodigo->text().isEmpty() && !proximo_)
            return;
        TxtData->setFocus();
    });
    aoSair(TxtCodigo, [this] { saiNumero(); });
}

void FrmRecibo::confirmaNumero()
{
    // No number to propose: the box left empty. The numbers are used up only when the
    // next one was read; a failed read was said as it happened.
    const auto esgotados = [this] {
        propoe(TxtCodigo, QString());
        setEstado(Estado::Ocioso);
        if (proximo_)
            msg(ctx(), 48, numerosEsgotados().text(), true);
    };
    // The number proposed, untouched, is worked out again: another workstation may
    // have stored a receipt under it since, which is not this receipt's to show.
    const bool renovada = renovaProposta(TxtCodigo, [this] {
        BuscaCodigo();
        return proposta();
    });
    if (renovada || TxtCodigo->text().isEmpty()) {
        if (proposta().isEmpty())
            return esgotados();
        propoe(TxtCodigo, proposta());
        return setEstado(Estado::Novo);
    }
    const QString codigo = formataCodigo(TxtCodigo->text(), LarguraNumero);
    if (proximo_ && codigo.toLongLong() > *proximo_) {
        if (proposta().isEmpty())
            return esgotados();
        propoe(TxtCodigo, proposta());
        return setEstado(Estado::Novo);
    }
    escreve(TxtCodigo, codigo);
    auto r = buscaRecibo(ctx().database(), codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return setEstado(Estado::Novo);
    MostraDados(*r.value);
    setEstado(Estado::Existente);
}

// Leaving the box looks nothing up: an empty box or a number at or above the next
// free one gives way to the next free number.
void FrmRecibo::saiNumero()
{
    const QString t = TxtCodigo->text();
    if (!t.isEmpty() && proximo_ && t.toLongLong() < *proximo_)
        return;
    // A number whose read failed is read again.
    if (t.isEmpty() && !proximo_)
        BuscaCodigo();
    if (proposta().isEmpty())
        return;
    if (t.isEmpty() || t.toLongLong() > *proximo_)
        propoe(TxtCodigo, proposta());
    botoesNovo();
}

// The stored receipt into the boxes, as stored.
void FrmRecibo::MostraDados(const Row &row)
{
    const Recibo r = reciboDe(row);
    escreve(TxtCodigo, formataCodigo(r.codigo, LarguraNumero));
    escreve(TxtCliente, r.nome);
    escreve(TxtEndereco, r.endereco);
    escreve(TxtValor, r.valor ? r.valor->format(2, true) : QString());
    kelmo::escreveValor(LblValor, r.extenso);
    escreve(TxtProveniente, FormataMascara(Value(r.proveniente), 7));
    escreve(TxtData, FormataMascara(r.data.isValid() ? Value(r.data) : Value::null(), 6));
    escreve(TxtNome2, r.nome2);
    escreve(TxtEndereco2, r.endereco2);
    Preenchimento p;
    p.opcoes = true;
    p.cpf = r.optcpf;
    p.cnpj = r.optcnpj;
    bool cpf = OptCpf->isChecked(), cnpj = OptCnpj->isChecked();
    aplicaOpcoes(p, cpf, cnpj);
    if (r.optcpf || r.optcnpj)
        escolheCpf(cpf, cnpj);
    if (cpf)
        TxtCnpj->setTexto(FormataMascara(Value(r.cpfcnpj), 1));
    else if (cnpj)
        TxtCnpj->setTexto(FormataMascara(Value(r.cpfcnpj), 0));
}

// ---------------------------------------------------------------- date

void FrmRecibo::ligaData()
{
    // Its own completion and check in place of the shared date rule; Enter only
    // moves on.
    TxtData->setValidador(
        [this](QString &t) {
            const ChecagemData c = checaData(t, ctx().today());
            if (!c.aceita) {
                msg(ctx(), 16, QString::fromUtf8(TextoDataInvalida), true);
                return false;
            }
            t = c.texto;
            return true;
        },
        DateBox::Aviso::DoValidador);
    TxtData->setProximo([this] { focusNextChild(); });
    // Left empty, the box takes today (not after a refusal, which keeps the focus).
    aoSair(TxtData, [this] {
        if (isVisible() && !TxtData->hasFocus() && TxtData->texto() == QLatin1String(DataVazia))
            escreve(TxtData, ctx().today().toString(QStringLiteral("dd/MM/yyyy")));
    });
}

// ---------------------------------------------------------------- amount

void FrmRecibo::escreveValor()
{
    escreve(TxtValor, formataValor(TxtValor->text()));
    kelmo::escreveValor(LblValor, extensoDoValor(TxtValor->text()));
}

void FrmRecibo::ligaValor()
{
    exigePreenchido(TxtValor, TxtCliente);
    // A zero amount keeps the focus.
    ligaCaixaValor(TxtValor, TxtProveniente, [this] { escreveValor(); });
}

// ---------------------------------------------------------------- free text

void FrmRecibo::ligaTextos()
{
    for (QLineEdit *b : {TxtEndereco, TxtEndereco2}) {
        semBrancoInicial(b);
        nomeProprioAoDigitar(b);
    }
    semBrancoInicial(TxtProveniente);
    nomeProprioAoDigitar(TxtProveniente);
    exigePreenchido(TxtEndereco, TxtCliente);
    exigePreenchido(TxtEndereco2, TxtNome2);
    aoEntrar(TxtProveniente, [this] {
        if (TxtProveniente->hasFocus() && semValor(TxtValor))
            TxtValor->setFocus();
    });
}

// ---------------------------------------------------------------- CPF or CNPJ

void FrmRecibo::mascaraDocumento(bool cnpj, int largura)
{
    TxtCnpj->setMascara(QString::fromLatin1(cnpj ? MaskedEdit::Cnpj : MaskedEdit::Cpf));
    TxtCnpj->setFixedWidth(tw(largura));
}

// The options as the program sets them, each choice running its own click handling.
void FrmRecibo::escolheCpf(bool cpf, bool cnpj)
{
    OptCpf->setChecked(cpf);
    OptCnpj->setChecked(cnpj);
    if (cnpj)
        mascaraDocumento(true, LarguraCnpj);
    else if (cpf)
        mascaraDocumento(false, LarguraCpf);
}

void FrmRecibo::ligaDocumento()
{
    connect(OptCpf, &QRadioButton::clicked, this, [this] { escolheCpf(true, false); });
    connect(OptCnpj, &QRadioButton::clicked, this, [this] { escolheCpf(false, true); });
    // The options show the focus by underlining their caption.
    for (QRadioButton *o : {OptCpf, OptCnpj}) {
        aoEntrar(o, [o] {
            QFont f = o->font();
            f.setUnderline(true);
            o->setFont(f);
        });
        aoSair(o, [o] {
            QFont f = o->font();
            f.setUnderline(false);
            o->setFont(f);
        });
    }
    exigePreenchido(TxtCnpj, TxtCliente);
    aoSair(TxtCnpj, [this] { saiDocumento(); });
}

void FrmRecibo::saiDocumento()
{
    if (!isVisible() || TxtCnpj->hasFocus())
        return;
    bool cnpj;
    if (OptCnpj->isChecked())
        cnpj = true;
    else if (OptCpf->isChecked())
        cnpj = false;
    else
        return;
    if (documentoAceito(TxtCnpj->texto(), cnpj))
        return;
    if (msg(ctx(), 68, perguntaDocumento(cnpj), true) == Resp::No)
        TxtCnpj->setFocus();
}

// ---------------------------------------------------------------- names

void FrmRecibo::ligaNomes()
{
    // The completion runs on the user's typing only: a name the program writes (a
    // stored receipt shown, the member's name of the autofill) is never lengthened.
    const auto busca = [this](QLineEdit *box) {
        return [this, box](const QString &t) -> std::optional<QString> {
            if (escritaDoPrograma(box))
                return std::nullopt;
            DbStatus falha;
            std::optional<QString> nome = completaNome(ctx().database(), t, &falha);
            mostraFalhaLeitura(ctx(), falha); // a failed read is never taken for no name
            return nome;
        };
    };
    for (QLineEdit *b : {TxtCliente, TxtNome2})
        semBrancoInicial(b);
    completaPagador_ = new TypeAhead(TxtCliente, busca(TxtCliente), TypeAhead::Apagar::Liga);
    completaPagador_->aoEsvaziar = [this] { escreve(TxtEndereco, QString()); };
    completaRecebedor_ = new TypeAhead(TxtNome2, busca(TxtNome2), TypeAhead::Apagar::Liga);
    completaRecebedor_->aoEsvaziar = [this] {
        escreve(TxtEndereco2, QString());
        const bool cpf = OptCpf->isChecked();
        TxtCnpj->setMascara(QString::fromLatin1(cpf ? MaskedEdit::Cpf : MaskedEdit::Cnpj));
        TxtCnpj->setTexto(QString());
    };

    // Entering the payer needs a date and settles the new-receipt state.
    aoEntrar(TxtCliente, [this] {
        if (!TxtCliente->hasFocus())
            return;
        if (TxtData->texto() == QLatin1String(DataVazia))
            return TxtData->setFocus();
        const QString p = proposta(), c = TxtCodigo->text();
        if (p.isEmpty() || c < p)
            return;
        if (c > p)
            propoe(TxtCodigo, p);
        botoesNovo();
    });
    aoEntrar(TxtNome2, [this] {
        if (TxtNome2->hasFocus() && semValor(TxtValor))
            TxtValor->setFocus();
    });
    aoEnter(TxtCliente, [this] {
        if (TxtCliente->text().isEmpty())
            return pesquisaNome(false, false);
        TxtEndereco->setFocus();
    });
    aoEnter(TxtNome2, [this] {
        if (TxtNome2->text().isEmpty())
            return pesquisaNome(true, false);
        TxtEndereco2->setFocus();
    });
    aoSair(TxtCliente, [this] { preenche(false); });
    aoSair(TxtNome2, [this] { preenche(true); });

    connect(SSCommand2, &QToolButton::clicked, this, [this] {
        if (TxtData->texto() == QLatin1String(DataVazia))
            return TxtData->setFocus();
        pesquisaNome(false, true);
    });
    connect(SSCommand1, &QToolButton::clicked, this, [this] {
        if (semValor(TxtValor))
            return TxtValor->setFocus();
        pesquisaNome(true, true);
    });
}

// The autofill of a name box from the first source that knows its name.
void FrmRecibo::preenche(bool recebedor)
{
    QLineEdit *box = recebedor ? TxtNome2 : TxtCliente;
    if (box->text().isEmpty())
        return;
    Database &db = ctx().database();
    auto r = recebedor ? preencheRecebedor(db, box->text()) : preenchePagador(db, box->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    aplicaPreenchimento(*r.value, recebedor);
}

// What the autofill found into a name box, its address and, for the receiver, the
// CPF or CNPJ options and the document.
void FrmRecibo::aplicaPreenchimento(const Preenchimento &p, bool recebedor)
{
    if (p.nome)
        escreve(recebedor ? TxtNome2 : TxtCliente, *p.nome);
    escreve(recebedor ? TxtEndereco2 : TxtEndereco, p.endereco);
    if (!recebedor || !p.opcoes)
        return;
    bool cpf = OptCpf->isChecked(), cnpj = OptCnpj->isChecked();
    aplicaOpcoes(p, cpf, cnpj);
    escolheCpf(cpf, cnpj);
    if (cpf) {
        mascaraDocumento(false, LarguraCpfPreenchido);
        TxtCnpj->setTexto(FormataMascara(Value(p.documentoCpf), 1));
    } else if (cnpj) {
        mascaraDocumento(true, LarguraCnpj);
        TxtCnpj->setTexto(FormataMascara(Value(p.documentoCnpj), 0));
    }
}

// The name lookup: the box emptied, the names listed, the name chosen put into the
// box and sought as the autofill seeks it. From the button an empty hand-back sends
// the focus back to the box; from Enter in the empty box the focus always goes on to
// the address (whose guard sends it back while the name is empty).
void FrmRecibo::pesquisaNome(bool recebedor, bool doBotao)
{
    QLineEdit *box = recebedor ? TxtNome2 : TxtCliente;
    QLineEdit *endereco = recebedor ? TxtEndereco2 : TxtEndereco;
    escreve(box, QString());
    if (doBotao)
        ctx().st.CodCliente.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaNomes"));
    const QString nome = ctx().st.CodCliente;
    if (nome.isEmpty()) {
        (doBotao ? box : endereco)->setFocus();
        return;
    }
    Database &db = ctx().database();
    auto r = recebedor ? preencheRecebedor(db, nome) : preenchePagador(db, nome);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        escreve(box, nome);
        return box->setFocus();
    }
    escreve(box, nome);
    if (r.value)
        aplicaPreenchimento(*r.value, recebedor);
    (r.value || !doBotao ? endereco : box)->setFocus();
}

// ---------------------------------------------------------------- clearing

// The boxes emptied, the date box's empty date, the logo option off.
void FrmRecibo::esvazia()
{
    for (QLineEdit *b : {TxtCodigo, TxtCliente, TxtEndereco, TxtValor, TxtNome2, TxtEndereco2})
        escreve(b, QString());
    escreve(TxtProveniente, QString());
    kelmo::escreveValor(LblValor, QString());
    escreve(TxtData, QString::fromLatin1(DataVazia));
    ChkSemLogo->setChecked(false);
}

void FrmRecibo::limpaCampos()
{
    esvazia();
    escolheCpf(true, false);
    TxtCnpj->setTexto(QString());
}

void FrmRecibo::limpaCamposFoco()
{
    esvazia();
    limpaCores();
    TxtCodigo->setFocus();
}

void FrmRecibo::limpa()
{
    setEstado(Estado::Ocioso);
    limpaCampos();
    focaEntrando(TxtCodigo);
}

// ---------------------------------------------------------------- save, alter, delete

bool FrmRecibo::checaCampos()
{
    if (TxtCodigo->text().isEmpty()) {
        aviso(QStringLiteral("O campo do código não deve ficar vazio."), TxtCodigo);
        return false;
    }
    if (TxtCliente->text().isEmpty()) {
        aviso(QStringLiteral("O campo referente ao pagador não deve ficar vazio."), TxtCliente);
        return false;
    }
    if (semValor(TxtValor)) {
        aviso(QStringLiteral("O campo referente ao valor do recibo não deve ficar vazio."), TxtValor);
        return false;
    }
    if (TxtNome2->text().isEmpty()) {
        aviso(QStringLiteral("O campo referente ao recebedor não deve ficar vazio."), TxtNome2);
        return false;
    }
    return true;
}

// The date before a save or an alteration: an empty box takes today, as leaving it
// does; a date left partly typed, or that is none, is refused with the screen's date
// message and the receipt kept as typed.
bool FrmRecibo::checaDataAoGravar()
{
    if (TxtData->estaVazio())
        escreve(TxtData, ctx().today().toString(QStringLiteral("dd/MM/yyyy")));
    return exigeDataInteira(ctx(), TxtData, QString::fromUtf8(TextoDataInvalida));
}

Recibo FrmRecibo::recibo() const
{
    Recibo r;
    r.codigo = formataCodigo(TxtCodigo->text(), LarguraNumero);
    r.nome = TxtCliente->text();
    r.endereco = TxtEndereco->text();
    r.valor = Money::parse(TxtValor->text());
    r.extenso = LblValor->text();
    r.proveniente = TxtProveniente->text();
    r.data = lerData(TxtData->texto());
    r.nome2 = TxtNome2->text();
    r.endereco2 = TxtEndereco2->text();
    r.optcpf = OptCpf->isChecked();
    r.optcnpj = OptCnpj->isChecked();
    r.cpfcnpj = TxtCnpj->texto();
    return r;
}

void FrmRecibo::grava()
{
    if (!permite(ctx().st.PermiteGravar))
        return;
    if (!checaCampos() || !checaDataAoGravar())
        return;
    Recibo r = recibo();
    // The number the form proposed, untouched, is taken afresh at the save: the next
    // free one if another workstation stored a receipt under it meanwhile. The receipt
    // is told from another by what was typed, and by its number when it was typed too.
    const bool novo = propostaIntocada(TxtCodigo);
    const QString chave = chaveDosCampos({novo ? QString() : r.codigo, r.nome, r.endereco,
                                          r.valor ? r.valor->format() : QString(), r.proveniente,
                                          TxtData->texto(), r.nome2, r.endereco2, r.optcpf ? QStringLiteral("1") : QStringLiteral("0"),
                                          r.optcnpj ? QStringLiteral("1") : QStringLiteral("0"), r.cpfcnpj});
    // A save whose commit was not known is settled first: found stored, the receipt
    // it stored (its number handed back) goes on as after a save, never stored twice.
    QString codigo;
    // Its print question follows it, also when it is found stored later: the receipt
    // the try stored, printed as the boxes chose.
    Seguimento seguimento{QString::fromLatin1(SeguimentoImpressao),
                          {{QStringLiteral("codigo"), r.codigo},
                           {QStringLiteral("semLogo"), ChkSemLogo->isChecked()},
                           {QStringLiteral("preencher"), ChkPreencher->isChecked()}}};
    const Resultado res = gravaNomeadaDoDono(
        ctx(), this,
        {chave, nomeDoRegistro(QStringLiteral("recibo"), TxtCodigo->text(), r.valor, r.nome), &seguimento},
        [&](QString &nome) {
            Recibo tentado = r;
            const Resultado g = novo ? gravaNovoRecibo(ctx().database(), tentado) : gravaRecibo(ctx().database(), tentado);
            codigo = tentado.codigo;
            seguimento.dados.insert(QStringLiteral("codigo"), tentado.codigo);
            nome = nomeDoRegistro(QStringLiteral("recibo"), tentado.codigo, tentado.valor, tentado.nome);
            return g;
        },
        codigo);
    if (res.feito())
        r.codigo = codigo;
    // A receipt that was not stored stays on the screen.
    if (!res.feito()) {
        if (res.desfecho == Desfecho::Recusado)
            msg(ctx(), 16, res.status.text(), true);
        else if (gravacaoIncerta(res.status))
            avisaSemNovaTentativa(ctx(), QString(), res.status); // not known: said as such, not as an error
        else
            mostraErro(ctx(), res.status);
        return;
    }
    escreve(TxtCodigo, r.codigo);
    seguimento.dados.insert(QStringLiteral("codigo"), r.codigo);
    rodaSeguimento(ctx(), seguimento);
    recomeca();
}

void FrmRecibo::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (!checaCampos() || !checaDataAoGravar())
        return;
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it.
    const Recibo r = recibo();
    bool lido = false; // the receipt was read: a failure after it clears the screen
    const Resultado res = gravaDoDono(
        ctx(), this,
        [&]() -> Resultado {
            auto achado = buscaRecibo(ctx().database(), TxtCodigo->text());
            if (!achado.ok())
                return Resultado::falha(achado.status);
            lido = true;
            if (!achado.value)
                return {Desfecho::NaoEncontrado, {}};
            const DbStatus st = alteraRecibo(ctx(), achado.value->regId(), r);
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = nomeDoRegistro(QStringLiteral("recibo"), TxtCodigo->text(), r.valor, r.nome), .chave = {},
         .tipo = TipoGravacao::Alteracao});
    // Gone meanwhile: nothing is written and nothing is said.
    if (res.desfecho == Desfecho::NaoEncontrado)
        return;
    if (res.desfecho == Desfecho::Falhou) {
        mostraErro(ctx(), res.status);
        // Not read, not known whether it was altered, or found not altered once the
        // server answered: the receipt stays on the screen as typed.
        if (!lido || ficaComoTentada(res.status))
            return;
    }
    recomeca();
}

// Save, alter, delete and clear off; print as it was.
void FrmRecibo::desligaBotoes()
{
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar})
        b->setEnabled(false);
}

// After a save or an alteration: the screen cleared, the buttons off, the number box
// ready for the next receipt.
void FrmRecibo::recomeca()
{
    limpaCampos();
    desligaBotoes();
    focaEntrando(TxtCodigo);
}

void FrmRecibo::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    if (!confirmaExclusao()) {
        desligaBotoes();
        limpaCamposFoco();
        return;
    }
    if (TxtCodigo->text().isEmpty()) {
        recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer modificações ou "
                              "exclusão no mesmo registro."));
        BuscaCodigo();
        limpaCamposFoco();
        desligaBotoes();
        TxtCodigo->setFocus();
        return;
    }
    // Likewise for the deletion.
    const Recibo rec = recibo();
    const Resultado r = gravaDoDono(ctx(), this, [&] { return excluiRecibo(ctx().database(), TxtCodigo->text()); },
                                    {.nome = nomeDoRegistro(QStringLiteral("recibo"), TxtCodigo->text(), rec.valor, rec.nome),
                                     .chave = {},
                                     .tipo = TipoGravacao::Exclusao});
    if (r.desfecho == Desfecho::Falhou) {
        mostraErro(ctx(), r.status);
        // Not known whether the receipt is gone, or found not done: it stays on the screen.
        if (ficaComoTentada(r.status))
            return;
    }
    if (r.desfecho != Desfecho::NaoEncontrado)
        BuscaCodigo();
    desligaBotoes();
    limpaCamposFoco();
}

// ---------------------------------------------------------------- lookup and print

void FrmRecibo::pesquisa()
{
    limpaCampos();
    desligaBotoes();
    ctx().st.CodRecibo.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaRecibo"));
    escreve(TxtCodigo, ctx().st.CodRecibo);
    if (TxtCodigo->text().isEmpty())
        return TxtCodigo->setFocus();
    auto r = buscaRecibo(ctx().database(), TxtCodigo->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    ctx().st.Carregando = 1;
    MostraDados(*r.value);
    ctx().st.Carregando = 0;
    setEstado(Estado::Existente);
    TxtCliente->setFocus();
}

// The receipt stored under the number in the box, on the design with the logo or
// without it; a preview, or after a question straight to the printer.
void FrmRecibo::imprime()
{
    imprimeRecibo(ctx(), TxtCodigo->text(), ChkSemLogo->isChecked(), ChkPreencher->isChecked());
}

} // namespace kelmo
