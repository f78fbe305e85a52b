/*
 * Reverses the settlement of a received cheque. The four key boxes (bank, agency, account, number)
 * name it, procura reads it and shows its data in disabled boxes, and extorna writes the reversal
 * after a confirmation. The two halves are joined by achado_, which procura sets only for a cheque
 * in state S and which a change to a key box drops again. The clearing routines all go through
 * limpaDesde, which raises limpando_ while it empties the boxes. After a reversal, refused or
 * done, the form is empty and a new lookup is needed.
 */
#include "finance/cheques/FrmExtornoCheque.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/GravacaoDoDono.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/TelaCheque.h"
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

// Shared by procura, which finds the cheque unsettled on lookup, and extorna, which may find it so
// only at the write.
const QString kNaoBaixado = QStringLiteral("ATENÇÃO!!! Este cheque ainda não foi baixado.");

} // namespace

FrmExtornoCheque::FrmExtornoCheque(AppContext &ctx, QWidget *parent)
    : FormChaveCheque(ctx, parent, QStringLiteral("FrmExtornoCheque"), QStringLiteral("Extorno de Cheques"))
{
    // The order matters: liga and iniciaTela use the widgets that constroi creates, and the focus
    // can go to TxtBanco only once it exists.
    constroi();
    liga();
    iniciaTela(*this, CmdExtorna, CmdLimpar,
               {QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("ChequeC")});
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- building

void FrmExtornoCheque::constroi()
{
    setSizeTwips(9000, 6600);
    moldura(120, 120, 7260, 5100);
    const int lx = 240, cx = 1740;
    // Top of row n, rows being 360 twips apart: row 4 starts at 285 + 4 * 360 = 1725. The key
    // starts at row 0 and the client at row 4.
    auto linha = [](int n) { return 285 + n * 360; };
    const QString chave[] = {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3"),
                             QStringLiteral("Label4")};
    constroiChave(linha(0), chave);
    TxtCheque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    rotulo(QStringLiteral("Label5"), QStringLiteral("Cliente.....:"), lx, linha(4) + 30, 1440);
    TxtCliente = caixa(QStringLiteral("TxtCliente"), 6, cx, linha(4), 900);
    TxtCliente->setAlignment(Qt::AlignCenter);
    TxtNome = caixa(QStringLiteral("TxtNome"), 60, cx + 930, linha(4), 4500);

    constroiEmitente(linha(5), QStringLiteral("Label7"));

    rotulo(QStringLiteral("Label8"), QStringLiteral("Processamento..:"), lx, linha(7) + 30, 1800);
    TxtProcessamento = caixaMascara(QStringLiteral("TxtProcessamento"), MaskedEdit::Data, cx + 360, linha(7), 1215);
    Label21 = rotulo(QStringLiteral("Label21"), QString(), cx + 300, linha(7) - 30, 1335, 375);
    // The label is a frame 60 twips wider than the date box on either side. It is created after
    // the box and would lie over it, so it is sent to the back.
    Label21->lower();
    rotulo(QStringLiteral("Label9"), QStringLiteral("Valor....:"), lx, linha(8) + 30, 1440);
    TxtValor = caixa(QStringLiteral("TxtValor"), 0, cx, linha(8), 1500);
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
    // Only the key is typed here. These boxes are filled by code, which still works while they are
    // disabled.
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
    // setTabOrder links just two widgets, so each one is chained to the one before it. The
    // disabled boxes are left out of the chain.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para extorno da baixa de cheques."));
    dicasChave();
    const std::pair<QWidget *, const char *> dicas[] = {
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

    // Bank, agency and account.
    ligaChave();
    connect(CmdPesquisa3, &QToolButton::clicked, this, [this] {
        LimpaCamposBanco();
        pesquisaBanco();
    });
    guarda(TxtAgencia, TxtBanco);
    connect(CmdPesquisa4, &QToolButton::clicked, this, [this] {
        // An agency is searched within a bank, so without one the focus goes back to the bank and
        // nothing is cleared.
        if (TxtBanco->text().isEmpty())
            return TxtBanco->setFocus();
        LimpaCamposAgencia();
        pesquisaAgencia();
    });
    guarda(TxtConta, TxtAgencia);

    // Cheque number.
    guarda(TxtCheque, TxtConta);
    aoMudar(TxtCheque, [this](const QString &t) {
        // Text that ehNumero rejects empties the whole box, not just the last character typed.
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtCheque, QString());
        // When the user empties the number, the rest of the cheque goes too. The limpando_ test
        // keeps limpaDesde, which empties this same box, from starting a second clearing inside
        // the first.
        if (t.isEmpty() && !limpando_)
            LImpacamposCheque();
    });
    aoEnter(TxtCheque, [this] { TxtCheque->text().isEmpty() ? enterChequeVazio() : procura(); });
    connect(CmdCheque, &QToolButton::clicked, this, [this] { botaoCheque(); });

    // Commands.
    connect(CmdExtorna, &QToolButton::clicked, this, [this] {
        // Done before extorna looks at achado_: if a pending exit changes a key box, the found
        // cheque is already forgotten and nothing is reversed.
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
    // The id and the button are dropped together, so that the button doesn't stay enabled for a
    // cheque the key boxes no longer name.
    achado_.reset();
    CmdExtorna->setEnabled(false);
}

// Empties the key from position nivel on (0 bank, 1 agency, 2 account, 3 number), and the amount,
// note, destination, state and dates at any level. For example, limpaDesde(1, true, false) empties
// agency, account, number, the agency description and the issuer, but keeps the bank, its
// description and the client.
void FrmExtornoCheque::limpaDesde(int nivel, bool emitente, bool cliente)
{
    // A counter rather than a flag, so a nested clearing doesn't end the outer one; the rollback
    // restores it on any way out.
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
        cpfVazio();
    }
    if (cliente) {
        escreve(TxtCliente, QString());
        escreve(TxtNome, QString());
    }
    for (QLineEdit *e : {TxtValor, TxtObservacao, TxtDestino, TxtBaixado})
        escreve(e, QString());
    // Masked boxes get their own empty text, not an empty string.
    for (MaskedEdit *m : {TxtProcessamento, TxtVencimento, TxtDataBaixa})
        escreve(m, m->vazio());
    // All four key boxes return to the default palette whatever the level, except the one with the
    // focus, which keeps its current colours.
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

// ---------------------------------------------------------------- the cheque

// The search of the cheque of the four key boxes, with its state test.
void FrmExtornoCheque::procura()
{
    auto r = buscaChave();
    // A failed read is not the same as a missing cheque: here the boxes stay as they are, while a
    // good read without a row goes on to the next test.
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("ATENÇÃO!!! Cheque não cadastrado."));
        CmdExtorna->setEnabled(false);
        CmdLimpar->setEnabled(true);
        // Only the number is emptied, so another one can be tried under the same bank, agency and
        // account.
        escreve(TxtCheque, QString());
        return TxtCheque->setFocus();
    }
    MostraDados(*r.value);
    const QString estado = r.value->text(QStringLiteral("baixado"));
    // An unsettled cheque stays on show but can't be reversed, so the focus goes to the clear
    // button.
    if (estado == u"N") {
        msg(ctx(), 16, kNaoBaixado);
        CmdExtorna->setEnabled(false);
        CmdLimpar->setEnabled(true);
        return CmdLimpar->setFocus();
    }
    if (estado == u"S") {
        escreve(TxtBaixado, estado);
        // MostraDados leaves the settlement date empty; it is filled only here, from Pagamento,
        // and stays empty if that date is not valid.
        const QDate pg = r.value->date(QStringLiteral("Pagamento"));
        escreve(TxtDataBaixa, pg.isValid() ? dataTexto(pg) : TxtDataBaixa->vazio());
        // The record's own id is kept, so extorna acts on the row shown here and not on a new
        // search by the key texts.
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
    // A null or empty column writes nothing, which is why the boxes are emptied above: otherwise
    // the previous cheque's value would remain beside the new one's. The date tests below rely on
    // the same.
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

void FrmExtornoCheque::enterChequeVazio()
{
    // An empty result means no cheque was chosen. Otherwise procura runs as if the number had been
    // typed, with the same state tests.
    if (abrePesquisaCheque().isEmpty()) {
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
    // Cleared before the search opens, so leaving it without a choice also loses the cheque shown
    // before.
    LImpacamposCheque();
    if (abrePesquisaCheque().isEmpty())
        return TxtCheque->setFocus();
    procura();
}

// ---------------------------------------------------------------- the reversal

void FrmExtornoCheque::extorna()
{
    // Without a found cheque the question isn't asked. A refusal also falls through to the
    // clearing at the end.
    if (achado_ && msg(ctx(), 20, QStringLiteral("ATENÇÃO!!! Deseja realmente extornar a baixa deste cheque?"))
            == Resp::Yes) {
        // Kept with this form when its commit is not known, and settled by what the
        // server holds before the next reversal is written.
        const qint64 regId = *achado_;
        // Starts as done because the lambda may not run: when the earlier reversal proves to be
        // already written, this value stands and no message is shown.
        DbResult<Extorno> r{Extorno::Feito, {}};
        // An empty result means no earlier reversal stood in the way. The key joins the record id
        // and the four key texts: id 57 with 001, 1234, 5678 and 100 gives
        // estorno:57:001/1234/5678/100.
        const std::optional<Resultado> antes = gravaPropriaDoDono(
            ctx(), this,
            [&]() -> std::optional<DbStatus> {
                // The outcome leaves through r, while the return value tells the caller only
                // whether the write failed. Aberto and Excluido come with a good status, so they
                // count as no failure here and are told apart below.
                r = estorna(ctx(), regId);
                return r.ok() ? std::nullopt : std::optional<DbStatus>(r.status);
            },
            {.nome = nomeDoEstorno(TxtCheque->text(), Money::parse(TxtValor->text())),
             .chave = QStringLiteral("estorno:%1:%2/%3/%4/%5")
                          .arg(regId)
                          .arg(TxtBanco->text(), TxtAgencia->text(), TxtConta->text(), TxtCheque->text())});
        if (antes && !antes->jaGravada)
            r.status = antes->status; // the earlier reversal is still not known: nothing written
        if (!r.ok()) {
            // Not known: said as such, not as an error.
            if (!gravacaoIncerta(r.status) || !avisaSemNovaTentativa(ctx(), QString(), r.status))
                mostraErro(ctx(), r.status);
        } else if (r.value == Extorno::Aberto) {
            // The cheque may have changed since procura read it, so the answer of estorna decides:
            // no longer settled, or deleted. Feito gives no message.
            msg(ctx(), 16, kNaoBaixado);
        } else if (r.value == Extorno::Excluido) {
            TrataErro(ctx(), DbCode::RecordDeleted);
        }
    }
    // Reached on every path, errors included, so no reversal can be repeated without looking the
    // cheque up again.
    LimpaCampos();
    CmdExtorna->setEnabled(false);
    CmdLimpar->setEnabled(true);
}

KELMO_FORM(FrmExtornoCheque);

} // namespace kelmo
