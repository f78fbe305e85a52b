#include "finance/cheques/FrmExtornoCheque.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace cheques;

namespace {

const QString kNaoBaixado = QStringLiteral("ATENÇÃO!!! Este cheque ainda não foi baixado.");

// A character typed as another one (a comma as a period).
void troca(QLineEdit *box, QChar de, QChar para)
{
    aoTeclar(box, [box, de, para](QKeyEvent *ev) {
        if (ev->text() != QString(de))
            return false;
        box->insert(QString(para));
        return true;
    });
}

// A box that lends its focus to `antes` while `antes` is empty.
void guarda(QWidget *box, QLineEdit *antes)
{
    aoEntrar(box, [box, antes] {
        if (box->hasFocus() && antes->text().isEmpty())
            antes->setFocus();
    });
}

QString dataTexto(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QToolButton *comando(QWidget *pai, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

FrmExtornoCheque::FrmExtornoCheque(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmExtornoCheque"), QStringLiteral("Extorno de Cheques"))
{
    constroi();
    liga();
    const DbStatus st = InicializaSistema(ctx);
    if (!st.ok())
        mostraErro(ctx, st);
    CmdExtorna->setEnabled(false);
    CmdLimpar->setEnabled(true);
    if (!st.ok()
        || !abreTabelas(ctx, {QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("ChequeC")}))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- building

void FrmExtornoCheque::constroi()
{
    setSizeTwips(9000, 6600);
    moldura(120, 120, 7260, 5100);
    const int lx = 240, cx = 1740;
    auto linha = [](int n) { return 285 + n * 360; };
    rotulo(QStringLiteral("Label1"), QStringLiteral("Banco....:"), lx, linha(0) + 30, 1440);
    TxtBanco = caixa(QStringLiteral("TxtBanco"), 3, cx, linha(0), 540);
    CmdPesquisa3 = botaoPesquisa(QStringLiteral("CmdPesquisa3"), cx + 570, linha(0), 420, 315);
    LblDescBanco = rotulo(QStringLiteral("LblDescBanco"), QString(), cx + 1050, linha(0) + 30, 2400);

    rotulo(QStringLiteral("Label2"), QStringLiteral("Agência..:"), lx, linha(1) + 30, 1440);
    TxtAgencia = caixa(QStringLiteral("TxtAgencia"), 10, cx, linha(1), 1380);
    CmdPesquisa4 = botaoPesquisa(QStringLiteral("CmdPesquisa4"), cx + 1410, linha(1), 420, 315);
    LblDescAgencia = rotulo(QStringLiteral("LblDescAgencia"), QString(), cx + 1890, linha(1) + 30, 3400);

    rotulo(QStringLiteral("Label3"), QStringLiteral("Conta....:"), lx, linha(2) + 30, 1440);
    TxtConta = caixa(QStringLiteral("TxtConta"), 15, cx, linha(2), 1980);

    rotulo(QStringLiteral("Label4"), QStringLiteral("N Cheque.:"), lx, linha(3) + 30, 1440);
    TxtCheque = caixa(QStringLiteral("TxtCheque"), 8, cx, linha(3), 1140);
    TxtCheque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmdCheque = botaoPesquisa(QStringLiteral("CmdCheque"), cx + 1170, linha(3), 420, 315);

    rotulo(QStringLiteral("Label5"), QStringLiteral("Cliente.....:"), lx, linha(4) + 30, 1440);
    TxtCliente = caixa(QStringLiteral("TxtCliente"), 6, cx, linha(4), 900);
    TxtCliente->setAlignment(Qt::AlignCenter);
    TxtNome = caixa(QStringLiteral("TxtNome"), 60, cx + 930, linha(4), 4500);

    rotulo(QStringLiteral("Label7"), QStringLiteral("Emitente.:"), lx, linha(5) + 30, 1440);
    TxtEmitente = caixa(QStringLiteral("TxtEmitente"), 50, cx, linha(5), 5100);
    OptCpf = new QRadioButton(QStringLiteral("CPF/"), this);
    OptCpf->setObjectName(QStringLiteral("OptCpf"));
    place(OptCpf, lx, linha(6), 750, 315);
    OptCnpj = new QRadioButton(QStringLiteral("CNPJ"), this);
    OptCnpj->setObjectName(QStringLiteral("OptCnpj"));
    place(OptCnpj, lx + 750, linha(6), 690, 315);
    OptCpf->setChecked(true);
    TxtCnpj = caixaMascara(QStringLiteral("TxtCnpj"), MaskedEdit::Cpf, cx, linha(6), 1900);

    rotulo(QStringLiteral("Label8"), QStringLiteral("Processamento..:"), lx, linha(7) + 30, 1800);
    TxtProcessamento = caixaMascara(QStringLiteral("TxtProcessamento"), MaskedEdit::Data, cx + 360, linha(7), 1215);
    Label21 = rotulo(QStringLiteral("Label21"), QString(), cx + 300, linha(7) - 30, 1335, 375);
    Label21->lower();
    rotulo(QStringLiteral("Label9"), QStringLiteral("Valor....:"), lx, linha(8) + 30, 1440);
    TxtValor = caixa(QStringLiteral("TxtValor"), 32767, cx, linha(8), 1500);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo(QStringLiteral("Label10"), QStringLiteral("Data Vencimento:"), lx, linha(9) + 30, 1800);
    TxtVencimento = caixaMascara(QStringLiteral("TxtVencimento"), MaskedEdit::Data, cx + 360, linha(9), 1215);
    rotulo(QStringLiteral("Label11"), QStringLiteral("Obs......:"), lx, linha(10) + 30, 1440);
    TxtObservacao = caixa(QStringLiteral("TxtObservacao"), 60, cx, linha(10), 4200);
    Label6 = rotulo(QStringLiteral("Label6"), QString(), cx + 4260, linha(10), 1200, 315);
    rotulo(QStringLiteral("Label12"), QStringLiteral("Destino..:"), lx, linha(11) + 30, 1440);
    TxtDestino = caixa(QStringLiteral("TxtDestino"), 80, cx, linha(11), 5100);
    rotulo(QStringLiteral("Label13"), QStringLiteral("Baixado..:"), lx, linha(12) + 30, 1440);
    TxtBaixado = caixa(QStringLiteral("TxtBaixado"), 1, cx, linha(12), 420);
    TxtBaixado->setAlignment(Qt::AlignCenter);
    TxtBaixado->setText(QStringLiteral("N"));
    rotulo(QStringLiteral("Label14"), QStringLiteral("Data Baixa.....:"), cx + 900, linha(12) + 30, 1800);
    TxtDataBaixa = caixaMascara(QStringLiteral("TxtDataBaixa"), MaskedEdit::Data, cx + 2700, linha(12), 1215);
    for (QWidget *w : std::initializer_list<QWidget *>{TxtCliente, TxtNome, TxtEmitente, OptCpf, OptCnpj, TxtCnpj,
                                                       TxtProcessamento, TxtValor, TxtVencimento, TxtObservacao,
                                                       TxtDestino, TxtBaixado, TxtDataBaixa})
        w->setEnabled(false);

    CmdExtorna = comando(this, QStringLiteral("CmdExtorna"), QStringLiteral("E&xtorna"), QStyle::SP_BrowserReload);
    CmdLimpar = comando(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpa"), QStyle::SP_DialogResetButton);
    CmdFechar = comando(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    place(CmdExtorna, 7740, 300, 855, 855);
    place(CmdLimpar, 7740, 1290, 855, 855);
    place(CmdFechar, 7740, 2280, 855, 855);
    fechaSoComMouse(this, CmdFechar);
    setMensagemGeometry(0, 5400, 9000, 255);

    QWidget *ordem[] = {TxtBanco, CmdPesquisa3, TxtAgencia, CmdPesquisa4, TxtConta,
                        TxtCheque, CmdCheque,   CmdExtorna, CmdLimpar,    CmdFechar};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para extorno da baixa de cheques."));
    const std::pair<QWidget *, const char *> dicas[] = {
        {TxtBanco, "Digite aqui o banco ou Pressione <Enter> p/ consultar."},
        {TxtAgencia, "Digite aqui a agência ou Pressione <Enter> p/ consultar."},
        {TxtConta, "Digite aqui o nº da conta corrente."},
        {TxtCheque, "Digite aqui o nº do cheque ou Pressione <Enter> p/ pesquisar."},
        {CmdPesquisa3, "Abre uma janela de consulta de bancos cadastrados."},
        {CmdPesquisa4, "Abre uma janela de consulta de agências cadastradas."},
        {CmdCheque, "Abre uma janela de consulta de cheques deste emitente cadastrados."},
        {CmdLimpar, "Limpa os campos da tela."},
        {CmdFechar, "Fecha a janela atual."},
        {Label21, "Data de processamento da movimentação."},
        {Label6, "Data em que foi efetuada a baixa do cheque no sistema."},
    };
    for (const auto &[w, d] : dicas)
        setDica(w, QString::fromUtf8(d));
}

void FrmExtornoCheque::liga()
{
    for (QLineEdit *e : {TxtBanco, TxtAgencia, TxtConta, TxtCheque})
        semBrancoInicial(e);
    troca(TxtConta, u',', u'.');
    troca(TxtCheque, u',', u'.');
    // The reversal follows the key boxes: any change to them forgets the cheque found.
    for (QLineEdit *e : {TxtBanco, TxtAgencia, TxtConta, TxtCheque})
        aoMudar(e, [this](const QString &) { esqueceAchado(); });

    // Bank.
    aoMudar(TxtBanco, [this](const QString &t) {
        if (t.isEmpty()) {
            if (!limpando_) {
                LimpaCamposBanco();
                LblDescBanco->clear();
                LblDescAgencia->clear();
            }
            return;
        }
        if (!ehNumero(t))
            escreve(TxtBanco, QString());
    });
    aoClicar(TxtBanco, [this] {
        for (QLineEdit *e : {TxtBanco, TxtAgencia, TxtConta})
            escreve(e, QString());
        LblDescBanco->clear();
        LblDescAgencia->clear();
    });
    aoEnter(TxtBanco, [this] { TxtBanco->text().isEmpty() ? pesquisaBanco() : enterBanco(); });
    aoSair(TxtBanco, [this] { saiBanco(); });
    connect(CmdPesquisa3, &QToolButton::clicked, this, [this] {
        LimpaCamposBanco();
        pesquisaBanco();
    });

    // Agency.
    guarda(TxtAgencia, TxtBanco);
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (t.isEmpty() && !limpando_) {
            LblDescAgencia->clear();
            LimpaCamposAgencia();
        }
    });
    aoClicar(TxtAgencia, [this] {
        escreve(TxtAgencia, QString());
        LblDescAgencia->clear();
    });
    aoEnter(TxtAgencia, [this] { TxtAgencia->text().isEmpty() ? pesquisaAgencia() : enterAgencia(); });
    aoSair(TxtAgencia, [this] { saiAgencia(); });
    connect(CmdPesquisa4, &QToolButton::clicked, this, [this] {
        if (TxtBanco->text().isEmpty())
            return TxtBanco->setFocus();
        LimpaCamposAgencia();
        pesquisaAgencia();
    });

    // Account.
    guarda(TxtConta, TxtAgencia);
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty() && !limpando_)
            LimpaCamposConta();
    });
    aoEnter(TxtConta, [this] { enterConta(); });

    // Cheque number.
    guarda(TxtCheque, TxtConta);
    aoMudar(TxtCheque, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtCheque, QString());
        if (t.isEmpty() && !limpando_)
            LImpacamposCheque();
    });
    aoEnter(TxtCheque, [this] { TxtCheque->text().isEmpty() ? enterChequeVazio() : procura(); });
    connect(CmdCheque, &QToolButton::clicked, this, [this] { botaoCheque(); });

    // Commands.
    connect(CmdExtorna, &QToolButton::clicked, this, [this] {
        fazSaidasPendentes();
        extorna();
    });
    connect(CmdLimpar, &QToolButton::clicked, this, [this] {
        CmdExtorna->setEnabled(false);
        CmdLimpar->setEnabled(true);
        LimpaCampos();
    });
    for (QToolButton *b : {CmdExtorna, CmdLimpar})
        aoEnter(b, [b] {
            if (b->isEnabled())
                b->click();
        });
}

// ---------------------------------------------------------------- clearing

void FrmExtornoCheque::esqueceAchado()
{
    achado_.reset();
    CmdExtorna->setEnabled(false);
}

void FrmExtornoCheque::cpfReset()
{
    TxtCnpj->setMascara(QString::fromLatin1(MaskedEdit::Cpf));
    TxtCnpj->setFixedWidth(tw(1900));
    escreve(TxtCnpj, CpfVazio);
}

void FrmExtornoCheque::limpaDesde(int nivel, bool emitente, bool cliente)
{
    QScopedValueRollback<int> g(limpando_, limpando_ + 1);
    QLineEdit *chaves[] = {TxtBanco, TxtAgencia, TxtConta, TxtCheque};
    for (int i = nivel; i < 4; ++i)
        escreve(chaves[i], QString());
    if (nivel <= 0)
        LblDescBanco->clear();
    if (nivel <= 1)
        LblDescAgencia->clear();
    if (emitente) {
        escreve(TxtEmitente, QString());
        cpfReset();
    }
    if (cliente) {
        escreve(TxtCliente, QString());
        escreve(TxtNome, QString());
    }
    for (QLineEdit *e : {TxtValor, TxtObservacao, TxtDestino, TxtBaixado})
        escreve(e, QString());
    for (MaskedEdit *m : {TxtProcessamento, TxtVencimento, TxtDataBaixa})
        escreve(m, m->vazio());
    for (QLineEdit *e : chaves)
        if (!e->hasFocus())
            e->setPalette(QPalette());
}

void FrmExtornoCheque::LimpaCampos()
{
    limpaDesde(0, true, true);
    TxtBanco->setFocus();
}

void FrmExtornoCheque::LimpaCamposBanco()
{
    limpaDesde(0, true, false);
}

void FrmExtornoCheque::LimpaCamposAgencia()
{
    limpaDesde(1, true, false);
}

void FrmExtornoCheque::LimpaCamposConta()
{
    limpaDesde(2, true, false);
}

void FrmExtornoCheque::LImpacamposCheque()
{
    limpaDesde(3, false, false);
}

// ---------------------------------------------------------------- bank and agency

bool FrmExtornoCheque::achaBanco()
{
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (r.value)
        LblDescBanco->setText(r.value->text(QStringLiteral("abreviacao")));
    return r.value.has_value();
}

void FrmExtornoCheque::enterBanco()
{
    if (achaBanco())
        return TxtAgencia->setFocus();
    const bool sim = perguntaPendente(QStringLiteral("ATENÇÃO!!! Este banco não está cadastro. Deseja cadastrar?"));
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    if (!sim)
        return TxtBanco->setFocus();
    ctx().st.CodBanco.clear();
    ctx().nav().showModal(QStringLiteral("FrmBanco"));
    escreve(TxtBanco, ctx().st.CodBanco);
    ctx().st.CodBanco.clear();
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    if (achaBanco())
        TxtAgencia->setFocus();
}

void FrmExtornoCheque::pesquisaBanco()
{
    LblDescBanco->clear();
    ctx().st.CodBanco.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaBanco"));
    escreve(TxtBanco, bancos::numeroBanco(ctx().st.CodBanco));
    ctx().st.CodBanco.clear();
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    if (achaBanco())
        TxtAgencia->setFocus();
}

void FrmExtornoCheque::saiBanco()
{
    if (TxtBanco->text().isEmpty())
        return;
    if (!achaBanco())
        escreve(TxtBanco, QString());
}

bool FrmExtornoCheque::achaAgencia()
{
    auto r = bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (r.value)
        LblDescAgencia->setText(r.value->text(QStringLiteral("nome")));
    return r.value.has_value();
}

void FrmExtornoCheque::enterAgencia()
{
    if (achaAgencia())
        return TxtConta->setFocus();
    const bool sim = perguntaPendente(QStringLiteral("ATENÇÃO!!! Esta agência não está cadastra. Deseja cadastrar?"));
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    if (!sim)
        return TxtAgencia->setFocus();
    // The agency register hands back an agency stored there as new as well.
    ctx().st.CodAgencia.clear();
    ctx().st.CodBanco = TxtBanco->text();
    ctx().nav().showModal(QStringLiteral("FrmAgencia"));
    escreve(TxtAgencia, ctx().st.CodAgencia);
    ctx().st.CodBanco.clear();
    ctx().st.CodAgencia.clear();
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (achaAgencia())
        TxtConta->setFocus();
}

void FrmExtornoCheque::pesquisaAgencia()
{
    LblDescAgencia->clear();
    ctx().st.CodAgencia.clear();
    ctx().st.CodBanco = TxtBanco->text();
    ctx().nav().showModal(QStringLiteral("PesquisaAgencia"));
    ctx().st.CodBanco.clear();
    escreve(TxtAgencia, ctx().st.CodAgencia);
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (achaAgencia())
        TxtConta->setFocus();
}

void FrmExtornoCheque::saiAgencia()
{
    if (TxtAgencia->text().isEmpty())
        return;
    if (!achaAgencia())
        escreve(TxtAgencia, QString());
}

// ---------------------------------------------------------------- account and cheque

// The issuer of the account's first cheque; the cheque found stays the one found.
void FrmExtornoCheque::enterConta()
{
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    AppState &st = ctx().st;
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = TxtAgencia->text().trimmed();
    st.CodConta = TxtConta->text();
    auto r = primeiroDaConta(ctx(), st.CodBanco, st.CodAgencia, st.CodConta);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        const Row &c = *r.value;
        escreve(TxtEmitente, c.text(QStringLiteral("correntista")));
        if (c.yes(QStringLiteral("cgc")) || c.yes(QStringLiteral("cpf"))) {
            const bool cnpj = c.yes(QStringLiteral("cgc"));
            (cnpj ? OptCnpj : OptCpf)->setChecked(true);
            TxtCnpj->setMascara(QString::fromLatin1(cnpj ? MaskedEdit::Cnpj : MaskedEdit::Cpf));
            TxtCnpj->setFixedWidth(tw(cnpj ? 2415 : 1900));
            escreve(TxtCnpj, c.text(QStringLiteral("cgccpf")));
        }
    }
    TxtCheque->setFocus();
}

// The search of the cheque of the four key boxes, with its state test.
void FrmExtornoCheque::procura()
{
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    auto r = buscaCheque(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text(), TxtCheque->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("ATENÇÃO!!! Cheque não cadastrado."));
        CmdExtorna->setEnabled(false);
        CmdLimpar->setEnabled(true);
        escreve(TxtCheque, QString());
        return TxtCheque->setFocus();
    }
    MostraDados(*r.value);
    const QString estado = r.value->text(QStringLiteral("baixado"));
    if (estado == u"N") {
        msg(ctx(), 16, kNaoBaixado);
        CmdExtorna->setEnabled(false);
        CmdLimpar->setEnabled(true);
        return CmdLimpar->setFocus();
    }
    if (estado == u"S") {
        escreve(TxtBaixado, estado);
        const QDate pg = r.value->date(QStringLiteral("Pagamento"));
        escreve(TxtDataBaixa, pg.isValid() ? dataTexto(pg) : TxtDataBaixa->vazio());
        achado_ = r.value->regId();
        CmdExtorna->setEnabled(true);
        CmdLimpar->setEnabled(true);
        CmdExtorna->setFocus();
    }
}

// The shown fields of the found cheque, on boxes emptied first.
void FrmExtornoCheque::MostraDados(const Row &r)
{
    for (QLineEdit *e : {TxtCliente, TxtNome, TxtValor, TxtObservacao, TxtDestino, TxtBaixado})
        escreve(e, QString());
    for (MaskedEdit *m : {TxtProcessamento, TxtVencimento, TxtDataBaixa})
        escreve(m, m->vazio());
    auto texto = [&r](QLineEdit *e, const char *campo) {
        const Value v = r.value(QString::fromLatin1(campo));
        if (!v.isNull() && !v.isEmpty())
            escreve(e, v.plainText());
    };
    texto(TxtCliente, "codigocliente");
    texto(TxtNome, "cliente");
    const QDate p = r.date(QStringLiteral("processamento"));
    if (p.isValid())
        escreve(TxtProcessamento, dataTexto(p));
    texto(TxtValor, "valor");
    const QDate v = r.date(QStringLiteral("vencimento"));
    if (v.isValid())
        escreve(TxtVencimento, dataTexto(v));
    texto(TxtObservacao, "observacao");
    texto(TxtBaixado, "baixado");
    texto(TxtDestino, "Destino");
}

// The received-cheque lookup over the account's cheques; the number chosen, or "".
QString FrmExtornoCheque::pesquisaCheque()
{
    AppState &st = ctx().st;
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = TxtAgencia->text().trimmed();
    st.CodConta = TxtConta->text();
    st.NumCheque.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaChequeRecebido"));
    escreve(TxtCheque, st.NumCheque);
    st.NumCheque.clear();
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    return TxtCheque->text();
}

void FrmExtornoCheque::enterChequeVazio()
{
    if (pesquisaCheque().isEmpty()) {
        CmdExtorna->setEnabled(false);
        CmdLimpar->setEnabled(true);
        return TxtCheque->setFocus();
    }
    procura();
}

void FrmExtornoCheque::botaoCheque()
{
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    LImpacamposCheque();
    if (pesquisaCheque().isEmpty())
        return TxtCheque->setFocus();
    procura();
}

// ---------------------------------------------------------------- the reversal

void FrmExtornoCheque::extorna()
{
    if (achado_ && msg(ctx(), 20, QStringLiteral("ATENÇÃO!!! Deseja realmente extornar a baixa deste cheque?"))
            == Resp::Yes) {
        const auto r = estorna(ctx(), *achado_);
        if (!r.ok())
            mostraErro(ctx(), r.status);
        else if (r.value == Extorno::Aberto)
            msg(ctx(), 16, kNaoBaixado);
        else if (r.value == Extorno::Excluido)
            TrataErro(ctx(), DbCode::RecordDeleted);
    }
    LimpaCampos();
    CmdExtorna->setEnabled(false);
    CmdLimpar->setEnabled(true);
}

KELMO_FORM(FrmExtornoCheque);

} // namespace kelmo
