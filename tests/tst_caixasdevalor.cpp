// Every amount box of the screens that take amounts, with the largest amount that
// can be typed into it, with hundreds of millions and with an amount of millions and
// cents: shown whole after Enter and after leaving (every character drawn within the
// box, an amount that fits in the box's own font), stored to the cent, shown whole
// again, and left unchanged to the cent when another field of the record is altered. (The fee list, its
// settlement and the company register have no amount box: a fee takes the member's
// amount, which is here.)
#include "finance/ledger/LedgerFixture.h"
#include "finance/payables/LancPagarTela.h"
#include "finance/payables/PagarFixture.h"
#include "finance/emissao/EmissaoFormFixture.h"
// After the payables' fixtures, whose "cheques" are the program's.
#include "finance/cheques/ChequeFixture.h"
#include "finance/cheques/TelaChaveFixture.h"
#include "support/FormDriver.h"
#include "core/Navigator.h"
#include "finance/caixa/FrmLancCaixa.h"
#include "finance/caixa/LancCaixaRegras.h"
#include "finance/cheques/FrmCadastroCheque.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/diretos/BaixaDepCRegras.h"
#include "finance/diretos/FrmBaixaDepC.h"
#include "finance/emissao/FrmImpChequeA.h"
#include "finance/emissao/ImpressaoCheque.h"
#include "finance/lancamentos/FrmLancCCorrente.h"
#include "finance/payables/FrmLancCPagar.h"
#include "finance/payables/FrmParcelasCP.h"
#include "finance/recibos/FrmRecibo.h"
#include "finance/recibos/ReciboRegras.h"
#include "gym/alunos/FrmAluno.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/ValorInteiro.h"
#include "core/Formatacao.h"
#include <QFontMetrics>
#include <QtMath>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>

using namespace kelmo;
using namespace kelmo::test;
namespace cq = kelmo::test::cheques;

namespace {

const AccountKey kConta;

// An amount as typed, as the box shows it formatted, and in cents.
struct Amostra {
    const char *nome;
    const char *digitado;
    const char *mostrado;
    qint64 centavos;
};

// One amount box of one screen, opened with its record filled up to the amount.
class Tela {
public:
    virtual ~Tela() = default;
    virtual QWidget *janela() const = 0;
    virtual QLineEdit *caixa() const = 0;
    // Where the focus goes when the box is left.
    virtual QWidget *depois() const = 0;
    // Saves the record as the user does.
    virtual void grava() = 0;
    // The amount stored from the box.
    virtual Money guardado() = 0;
    // Whether the screen shows a stored record again, and showing it.
    virtual bool mostravel() const { return true; }
    virtual void mostra() {}
    // What the box shows once left, unless Enter formatted it: the amount formatted,
    // unless the screen leaves the text as typed.
    virtual QString saindo(const QString &, const QString &formatado) const { return formatado; }
    // What the box shows for a stored amount: formatted, unless the screen says otherwise.
    virtual QString mostrado(const Money &, const QString &formatado) const { return formatado; }
    // An amount as the box shows it formatted, given as the money format writes it
    // ("1.000,00"): what "1000" typed shows once Enter took it (or, where Enter moves
    // on without formatting, once the box was left).
    virtual QString formatado(const QString &comPontos) const { return comPontos; }
    // An amount typed before a click inside it, and what it shows (as the money format
    // writes it) once a "5" typed just after its first digit was taken.
    virtual std::pair<QString, QString> cincoDentro() const
    {
        return {QStringLiteral("850"), QStringLiteral("8.550,00")};
    }
    // The control whose Enter moves on to the box (the one Tab leaves for it, unless
    // the screen sends Enter elsewhere).
    virtual QWidget *porEnter() const { return nullptr; }
    // Whether the screen alters a shown record.
    virtual bool alteravel() const { return false; }
    // Alters another field of the shown record and saves it.
    virtual void altera() {}
};

using Fabrica = std::function<std::unique_ptr<Tela>(TestContext &, const QString &caixa)>;

// ---------------------------------------------------------------- bank entries

class LancCCorrente : public Tela {
public:
    explicit LancCCorrente(TestContext &t) : t_(t)
    {
        Database &db = t.db();
        QVERIFY(db.table("Banco").insert({{"codigo", "001"}, {"nome", "BANCO DO BRASIL"}, {"abreviacao", "BB"}}).ok());
        QVERIFY(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}}).ok());
        conta(t, kConta, reais(100000), reais(50000));
        historico(t, "005", "C", "DEPOSITO");
        QVERIFY(db.table("Empresa").insert({{"Codigo", "001"}, {"Empresa", "KELMO LTDA"}, {"abreviacao", "KELMO"}}).ok());
        QVERIFY(db.table("PlanoConta").insert({{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}}).ok());
        f_ = abreForm<FrmLancCCorrente>(t, "FrmLancCCorrente");
        QVERIFY(f_);
        chave();
        foca(f_->TxtData);
        digita("01032024");
        enter(f_->TxtData);
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->TxtValor; }
    QWidget *depois() const override { return f_->TxtEmpresa; }
    void grava() override
    {
        foca(f_->TxtEmpresa);
        digita("1");
        enter(f_->TxtEmpresa);
        digita("101");
        enter(f_->TxtGrupo);
        clica(f_->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
        saldo_ = saldos(t_.db(), kConta).saldoatual;
    }
    Money guardado() override
    {
        auto e = kelmo::test::guardado(t_.db(), kelmo::test::chave(kConta, "005", "77"));
        return e ? e->money("valor") : Money();
    }
    void mostra() override
    {
        clica(f_->CmdLimpar);
        chave();
    }
    bool alteravel() const override { return true; }
    void altera() override
    {
        foca(f_->TxtObservacao);
        f_->TxtObservacao->selectAll();
        digita("outra nota");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        auto e = kelmo::test::guardado(t_.db(), kelmo::test::chave(kConta, "005", "77"));
        QVERIFY(e);
        QCOMPARE(e->text("observacao"), QString("Outra Nota"));
        // The balance has not moved either.
        QCOMPARE(saldos(t_.db(), kConta).saldoatual, saldo_);
    }

private:
    // The account, the history and the document typed with Enter.
    void chave()
    {
        foca(f_->TxtBanco);
        digita("1");
        enter(f_->TxtBanco);
        digita("1234");
        enter(f_->TxtAgencia);
        digita(kConta.conta);
        enter(f_->TxtConta);
        foca(f_->TxtHistorico);
        digita("5");
        enter(f_->TxtHistorico);
        foca(f_->TxtDocumento);
        digita("77");
        enter(f_->TxtDocumento);
    }
    TestContext &t_;
    std::unique_ptr<FrmLancCCorrente> f_;
    Money saldo_;
};

// ---------------------------------------------------------------- payables

// The payables screen's registers over a stored title 00001 of `centavos`, with
// company 001 as the default company.
void cadastrosPagar(TestContext &t, qint64 centavos)
{
    cenario(t, centavos);
    empresaComConta(t);
    QVERIFY(t.db().table("TipoDocumento").insert({{"codigo", "001"}, {"descricao", "NOTA"}}).ok());
    QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "003"}, {"nome", "CARLOS"}}).ok());
    QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "004"}, {"nome", "ANA"}}).ok());
    QVERIFY(t.db().exec("DELETE FROM Parametros").ok());
    QVERIFY(t.db().table("Parametros").insert({{"EmpresaPadrao", "001"}}).ok());
}

// A title's amount: a new title 00002, shown again, its note altered.
class TituloPagar : public Tela {
public:
    explicit TituloPagar(TestContext &t) : t_(t)
    {
        cadastrosPagar(t, 50000);
        f_ = std::make_unique<FrmLancCPagar>(t.ctx, nullptr);
        QVERIFY(abre(f_.get()));
        tituloNovo(*f_);
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->TxtValor; }
    QWidget *depois() const override { return f_->CmdGravar; }
    void grava() override
    {
        clica(f_->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QVERIFY(f_->TxtValor->text().isEmpty()); // the screen cleared
    }
    Money guardado() override
    {
        const Row r = tituloGuardado(t_, "00002");
        // The current value goes with the value.
        if (r.money("ValorAtual") != r.money("Valor"))
            return Money();
        return r.money("Valor");
    }
    void mostra() override { QVERIFY(f_->MostraTitulo("00002")); }
    bool alteravel() const override { return true; }
    void altera() override
    {
        foca(f_->TxtObservacao);
        f_->TxtObservacao->selectAll();
        digita("outra nota");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(tituloGuardado(t_, "00002").text("Observacao"), QString("Outra Nota"));
    }

private:
    TestContext &t_;
    std::unique_ptr<FrmLancCPagar> f_;
};

// An amount of a payment of title 00001, which is large enough for any of them:
// interest, discount or one of the means; the payment stored, then shown with the
// title. A payment is never altered.
class BaixaPagar : public Tela {
public:
    BaixaPagar(TestContext &t, const QString &caixa) : t_(t), nome_(caixa)
    {
        cadastrosPagar(t, kTitulo);
        f_ = std::make_unique<FrmLancCPagar>(t.ctx, nullptr);
        QVERIFY(abre(f_.get()));
        abreBaixa(*f_);
        QCOMPARE(f_->TxtValorTotal->text(), QString("19.999.999.998,00"));
        escreve(f_->TxtPagamento, "06/03/2024");
        escreve(f_->TxtAutorizaP, "004");
        f_->LblDescAutorizaP->setText("ANA");
        if (nome_ == u"TxtJuros" || nome_ == u"TxtDesconto")
            escreve(f_->TxtEmDinheiro, "1,00");
        if (nome_ == u"TxtEmBanco") {
            escreve(f_->TxtHistorico, "002");
            f_->LblDescHistorico->setText("DEBITO");
            escreve(f_->TxtDocumentoP, "000123");
        }
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->findChild<QLineEdit *>(nome_); }
    QWidget *depois() const override { return f_->TxtObservacaoOutros; }
    // Enter in the current value goes on to the interest.
    QWidget *porEnter() const override { return nome_ == u"TxtJuros" ? f_->TxtValorAtual : nullptr; }
    void grava() override
    {
        QVERIFY(f_->CalculaTotais());
        t_.msgs->answer(6); // Confirma a BAIXA?
        t_.msgs->answer(7); // no receipt
        f_->CmdBaixar->click();
        QCOMPARE(t_.msgs->shown.size(), 2);
        QVERIFY(!f_->FraBaixa->isVisibleTo(f_.get()));
    }
    Money guardado() override
    {
        const QList<Row> b = linhas(t_, "ContaPagarBaixa", "ContaPagarBaixa1");
        if (b.size() != 1)
            return Money();
        return b[0].money(nome_.mid(3));
    }
    void mostra() override { QVERIFY(f_->MostraTitulo("00001")); }

    static constexpr qint64 kTitulo = 2 * 999999999900;

private:
    TestContext &t_;
    QString nome_;
    std::unique_ptr<FrmLancCPagar> f_;
};

// An installment's amount typed into the plan of a bill of the largest amount; the
// installments stored, the first shown on the payables screen and its note altered.
class ParcelaPagar : public Tela {
public:
    explicit ParcelaPagar(TestContext &t) : t_(t)
    {
        cadastrosPagar(t, 50000);
        pagar::PedidoParcelas p;
        p.cabecalho = tituloPadrao(999999999900);
        p.cabecalho.controle = "00002";
        p.cabecalho.documento = "NF12345678";
        p.cabecalho.quantidadeParcelas = "02";
        p.numero = 2;
        p.dias = "30";
        d_ = std::make_unique<FrmParcelasCP>(t.ctx, p);
        QVERIFY(abre(d_.get()));
        // Each row proposes the whole bill, written by the program.
        for (QLineEdit *v : {d_->TxtValor[0], d_->TxtValor[1]})
            QCOMPARE(v->text(), QString("9.999.999.999,00"));
    }
    QWidget *janela() const override { return d_ ? static_cast<QWidget *>(d_.get()) : f_.get(); }
    QLineEdit *caixa() const override { return f_ ? f_->TxtValor : d_->TxtValor[0]; }
    QWidget *depois() const override { return d_->TxtVencimento[0]; }
    void grava() override
    {
        QTest::mouseClick(d_->CmdFinalizar, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(d_->Retorno, QString("Finalizado"));
        QVERIFY(t_.msgs->shown.isEmpty());
    }
    Money guardado() override
    {
        for (const Row &r : linhas(t_, "ContaPagar", "ContaPagar1"))
            if (r.text("Documento") == u"NF12345/1")
                return r.money("Valor");
        return Money();
    }
    void mostra() override
    {
        QString controle;
        for (const Row &r : linhas(t_, "ContaPagar", "ContaPagar1"))
            if (r.text("Documento") == u"NF12345/1")
                controle = r.text("Controle");
        QVERIFY(!controle.isEmpty());
        d_.reset();
        f_ = std::make_unique<FrmLancCPagar>(t_.ctx, nullptr);
        QVERIFY(abre(f_.get()));
        QVERIFY(f_->MostraTitulo(controle));
        controle_ = controle;
    }
    bool alteravel() const override { return true; }
    void altera() override
    {
        foca(f_->TxtObservacao);
        f_->TxtObservacao->selectAll();
        digita("outra nota");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(tituloGuardado(t_, controle_).text("Observacao"), QString("Outra Nota"));
    }

private:
    TestContext &t_;
    std::unique_ptr<FrmParcelasCP> d_;
    std::unique_ptr<FrmLancCPagar> f_;
    QString controle_;
};

// ---------------------------------------------------------------- direct postings

// A posting of the cash book's transfer, whose amount the cash book hands over; the
// posting is stored and never shown again.
class BaixaDepC : public Tela {
public:
    explicit BaixaDepC(TestContext &t) : t_(t)
    {
        Database &db = t.db();
        QVERIFY(db.table("Banco").insert({{"codigo", "001"}, {"abreviacao", "BB"}, {"nome", "BANCO DO BRASIL"}}).ok());
        QVERIFY(db.table("agencia").insert({{"codigo", "001"}, {"agencia", "1234"}, {"nome", "CENTRO"}}).ok());
        conta(t, kConta, reais(100000), reais(50000));
        historico(t, "010", "C", "DEPOSITO");
        QVERIFY(db.table("Empresa").insert({{"codigo", "001"}, {"abreviacao", "KELMO"}}).ok());
        QVERIFY(db.table("PlanoConta").insert({{"Codigo", "0101"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}}).ok());
        t.ctx.st.Origem = diretos::ModoCaixa;
        const FormFactory *fab = FormRegistry::instance().find("FrmBaixaDepC");
        QVERIFY(fab);
        f_.reset(qobject_cast<FrmBaixaDepC *>((*fab)(t.ctx, nullptr)));
        QVERIFY(f_);
        f_->setProperty(diretos::PresetOrigem, diretos::ModoCaixa);
        f_->setProperty(diretos::PresetData, "28/02/2024");
        f_->setProperty(diretos::PresetValor, "9.999.999.999,00");
        QVERIFY(abre(f_.get()));
        // The amount handed over is shown whole.
        QCOMPARE(f_->TxtValor->text(), QString("9.999.999.999,00"));
        foca(f_->TxtBanco);
        for (const char *texto : {"1", "1234", "56789-0", "10"}) {
            digita(QString::fromLatin1(texto));
            enter(QApplication::focusWidget());
        }
        QVERIFY(f_->TxtData->hasFocus());
        enter(f_->TxtData);
        enter(f_->TxtConciliar);
        QVERIFY(f_->TxtValor->hasFocus());
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->TxtValor; }
    QWidget *depois() const override { return f_->TxtEmpresa; }
    void grava() override
    {
        foca(f_->TxtEmpresa);
        enter(f_->TxtEmpresa);
        digita("101");
        enter(f_->TxtGrupo);
        QVERIFY(f_->TxtObservacao->hasFocus());
        digita("repasse");
        enter(f_->TxtObservacao);
        QVERIFY(f_->CmdGravar->hasFocus());
        enter(f_->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
    }
    Money guardado() override
    {
        auto e = kelmo::test::guardado(t_.db(), kelmo::test::chave(kConta, "010", "05031"));
        return e ? e->money("valor") : Money();
    }
    bool mostravel() const override { return false; }

private:
    TestContext &t_;
    std::unique_ptr<FrmBaixaDepC> f_;
};

// ---------------------------------------------------------------- cash book

class LancCaixa : public Tela {
public:
    explicit LancCaixa(TestContext &t) : t_(t)
    {
        QVERIFY(t.db().table("Autorizacao").insert(Row{{"codigo", "001"}, {"nome", "Carlos Lima"}}).ok());
        QVERIFY(t.db().table("Historico").insert(Row{{"codigo", "002"}, {"descricao", "Despesa"}, {"tipo", "D"}}).ok());
        f_ = abreForm<FrmLancCaixa>(t, "FrmLancCaixa");
        QVERIFY(f_);
        foca(f_->TxtControle);
        enter(f_->TxtControle);
        foca(f_->TxtAutoriza);
        digita("1");
        enter(f_->TxtAutoriza);
        digita("2");
        enter(f_->TxtHistorico);
        QVERIFY(f_->TxtValor->hasFocus());
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->TxtValor; }
    QWidget *depois() const override { return f_->TxtData; }
    // A stored amount is shown as its plain number text, formatted when next left.
    QString mostrado(const Money &m, const QString &) const override { return m.plainText(); }
    void grava() override
    {
        foca(f_->TxtObservacao);
        digita("pago em dinheiro");
        clica(f_->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
    }
    Money guardado() override
    {
        auto r = caixa::buscaLancamento(t_.db(), "1");
        return r.value ? caixa::lancamentoDe(*r.value).valor.value_or(Money()) : Money();
    }
    void mostra() override
    {
        foca(f_->TxtControle);
        f_->TxtControle->selectAll();
        digita("1");
        enter(f_->TxtControle);
    }
    bool alteravel() const override { return true; }
    void altera() override
    {
        foca(f_->TxtObservacao);
        f_->TxtObservacao->selectAll();
        digita("outra nota");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        auto r = caixa::buscaLancamento(t_.db(), "1");
        QVERIFY(r.value);
        QCOMPARE(caixa::lancamentoDe(*r.value).observacoes, QString("Outra Nota"));
    }

private:
    TestContext &t_;
    std::unique_ptr<FrmLancCaixa> f_;
};

// ---------------------------------------------------------------- receipts

class Recibo : public Tela {
public:
    explicit Recibo(TestContext &t) : t_(t)
    {
        f_ = abreForm<FrmRecibo>(t, "FrmRecibo");
        QVERIFY(f_);
        foca(f_->TxtCodigo);
        enter(f_->TxtCodigo);
        enter(f_->TxtData);
        foca(f_->TxtCliente);
        digita("maria souza");
        enter(f_->TxtCliente);
        digita(f_->TxtEndereco, "rua das flores, 10");
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->TxtValor; }
    QWidget *depois() const override { return f_->TxtProveniente; }
    void grava() override
    {
        foca(f_->TxtProveniente);
        digita("mensalidade");
        foca(f_->TxtNome2);
        digita("academia kelmo");
        enter(f_->TxtNome2);
        t_.msgs->answer(Resp::No);
        clica(f_->CmdGravar);
        QCOMPARE(t_.msgs->shown.size(), 1); // whether to print it
    }
    Money guardado() override
    {
        auto r = recibos::buscaRecibo(t_.db(), "1");
        return r.value ? recibos::reciboDe(*r.value).valor.value_or(Money()) : Money();
    }
    void mostra() override
    {
        foca(f_->TxtCodigo);
        f_->TxtCodigo->selectAll();
        digita("1");
        enter(f_->TxtCodigo);
    }
    bool alteravel() const override { return true; }
    void altera() override
    {
        t_.msgs->clear();
        escreve(f_->TxtEndereco, "Rua Nova, 5");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(recibos::reciboDe(*recibos::buscaRecibo(t_.db(), "1").value).endereco, QString("Rua Nova, 5"));
    }

private:
    TestContext &t_;
    std::unique_ptr<FrmRecibo> f_;
};

// ---------------------------------------------------------------- cheques received

class CadastroCheque : public Tela {
public:
    explicit CadastroCheque(TestContext &t) : t_(t)
    {
        cq::poeAluno(t, "000001", "Ana Lima");
        cq::poeBanco(t, "001", "BB");
        cq::poeAgencia(t, "001", "1234", "Centro");
        tela_ = std::make_unique<cq::TelaChave<FrmCadastroCheque>>(t, "FrmCadastroCheque");
        QVERIFY(tela_->f);
        chave();
        tela_->tecla(f()->TxtEmitente, "maria souza");
        foca(f()->TxtCnpj);
        QTest::keyClicks(f()->TxtCnpj, "52998224725");
        enter(f()->TxtCnpj);
        QVERIFY(f()->TxtValor->hasFocus());
    }
    QWidget *janela() const override { return f(); }
    QLineEdit *caixa() const override { return f()->TxtValor; }
    QWidget *depois() const override { return f()->TxtVencimento; }
    // A stored cheque shows its amount as plain number text.
    QString mostrado(const Money &m, const QString &) const override { return m.plainText(); }
    void grava() override
    {
        foca(f()->TxtVencimento);
        QTest::keyClicks(f()->TxtVencimento, "10042024");
        enter(f()->TxtVencimento);
        QTest::keyClicks(f()->TxtObservacao, "primeiro");
        clica(f()->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
    }
    Money guardado() override
    {
        auto g = cq::guardado(t_, "10");
        return g ? g->money("valor") : Money();
    }
    void mostra() override { chave(); }
    bool alteravel() const override { return true; }
    void altera() override
    {
        foca(f()->TxtObservacao);
        f()->TxtObservacao->selectAll();
        QTest::keyClicks(f()->TxtObservacao, "outro");
        clica(f()->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(cq::guardado(t_, "10")->text("observacao"), QString("Outro"));
    }

private:
    FrmCadastroCheque *f() const { return tela_->f.get(); }
    // Client, bank, agency, account and the cheque number, each with Enter.
    void chave()
    {
        if (f()->TxtCliente->text().isEmpty())
            tela_->tecla(f()->TxtCliente, "1");
        if (f()->TxtBanco->text().isEmpty()) {
            tela_->tecla(f()->TxtBanco, "1");
            tela_->tecla(f()->TxtAgencia, "1234");
        }
        tela_->tecla(f()->TxtConta, "5678-9");
        tela_->tecla(f()->TxtCheque, "10");
    }
    TestContext &t_;
    std::unique_ptr<cq::TelaChave<FrmCadastroCheque>> tela_;
};

// ---------------------------------------------------------------- cheques issued

// No cheque is written for more than 9.999.999,99: that is the largest amount.
const Amostra kAmostrasCheque[] = {{"maior", "9999999,99", "9.999.999,99", 999999999},
                                   {"milhoes", "1234567,89", "1.234.567,89", 123456789}};

// A cheque saved (its print recorded, not made), then called back through the
// lookup. An issued cheque is never altered.
class ImpCheque : public Tela {
public:
    explicit ImpCheque(TestContext &t) : t_(t), antes_(emissao::impressaoCheque())
    {
        emissao::impressaoCheque() = [this](AppContext &, QWidget *, const emissao::ChequeImpressao &) { ++impressos_; };
        f_ = abreCheque(t);
        QVERIFY(f_);
        preencheCheque(*f_, "000100", "100,00");
    }
    ~ImpCheque() override { emissao::impressaoCheque() = antes_; }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return f_->TxtValor; }
    QWidget *depois() const override { return f_->TxtEmpresa; }
    void grava() override
    {
        f_->CmdGravar->click();
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(impressos_, 1);
    }
    Money guardado() override
    {
        const QList<Row> c = linhas(t_, "Cheque", "Cheque1");
        return c.size() == 1 ? c[0].money("Valor") : Money();
    }
    void mostra() override
    {
        t_.nav->onOpen["PesquisaCheque"] = [this] {
            t_.ctx.st.NumCheque = "000100";
            return 1;
        };
        f_->CmdCheque->click();
        QCOMPARE(f_->TxtCheque->text(), QString("000100"));
    }

private:
    TestContext &t_;
    emissao::ImprimeCheque antes_;
    int impressos_ = 0;
    std::unique_ptr<FrmImpChequeA> f_;
};

// ---------------------------------------------------------------- the member's fee

class Aluno : public Tela {
public:
    explicit Aluno(TestContext &t) : t_(t)
    {
        f_ = abreForm<FrmAluno>(t, "FrmAluno");
        QVERIFY(f_);
        foca(kelmo::test::caixa(f_.get(), "TxtNome"));
        digita("Ana");
        auto *data = f_->findChild<MaskedEdit *>("TxtDataCadastro");
        foca(data);
        data->setTexto("05/03/2024");
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return kelmo::test::caixa(f_.get(), "TxtValor"); }
    QWidget *depois() const override { return kelmo::test::caixa(f_.get(), "TxtDiaVencimento"); }
    void grava() override
    {
        clica(f_->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
    }
    Money guardado() override
    {
        auto r = t_.db().table("Aluno").seek("Aluno1", {"000001"}).value;
        return r ? r->money("Valor") : Money();
    }
    void mostra() override
    {
        QLineEdit *codigo = kelmo::test::caixa(f_.get(), "TxtCodigo");
        foca(codigo);
        codigo->setText("1");
        foca(kelmo::test::caixa(f_.get(), "TxtNome"));
    }
    bool alteravel() const override { return true; }
    void altera() override
    {
        QLineEdit *nome = kelmo::test::caixa(f_.get(), "TxtNome");
        foca(nome);
        nome->selectAll();
        digita("Bia");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(t_.db().table("Aluno").seek("Aluno1", {"000001"}).value->text("Nome"), QString("Bia"));
    }

private:
    TestContext &t_;
    std::unique_ptr<FrmAluno> f_;
};

// ---------------------------------------------------------------- account registers

// Account 55 of bank 001, agency 1234: a new account with the amount, shown again
// through its key and its holder altered. `segunda`: the second register.
class ContaCorrente : public Tela {
public:
    ContaCorrente(TestContext &t, const QString &caixa, bool segunda) : t_(t), nome_(caixa)
    {
        QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}}).ok());
        QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "001"}, {"agencia", "1234"}, {"nome", "Centro"}}).ok());
        f_ = abreForm(t, segunda ? "FrmContaCorrenteF" : "FrmContaCorrente");
        QVERIFY(f_);
        chave();
        digita(kelmo::test::caixa(f_.get(), "TxtCorrentista"), "academia forma");
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return kelmo::test::caixa(f_.get(), qPrintable(nome_)); }
    QWidget *depois() const override { return f_->CmdGravar; }
    // Enter goes from the account's limit to the exchange limit, then to the
    // reconciled opening balance.
    QWidget *porEnter() const override
    {
        if (nome_ == u"TxtLimiteT")
            return kelmo::test::caixa(f_.get(), "TxtLimiteC");
        if (nome_ == u"TxtSaldoCInicial" && kelmo::test::caixa(f_.get(), "TxtLimiteT"))
            return kelmo::test::caixa(f_.get(), "TxtLimiteT");
        return nullptr;
    }
    // Leaving an amount box does not format it; Enter does.
    QString saindo(const QString &digitado, const QString &) const override { return digitado; }
    void grava() override
    {
        // The opening balances are required.
        for (const char *n : {"TxtSaldoInicial", "TxtSaldoCInicial"})
            if (QLineEdit *b = kelmo::test::caixa(f_.get(), n); b && b->text().isEmpty())
                escreve(b, "1,00");
        clica(f_->CmdGravar);
        QVERIFY(t_.msgs->shown.isEmpty());
    }
    Money guardado() override
    {
        auto r = contas::buscaConta(t_.ctx, "001", "1234", "55");
        return r.value ? r.value->money(coluna()) : Money();
    }
    void mostra() override { chave(); }
    bool alteravel() const override { return true; }
    void altera() override
    {
        QLineEdit *titular = kelmo::test::caixa(f_.get(), "TxtCorrentista");
        foca(titular);
        titular->selectAll();
        digita(titular, "nova academia");
        clica(f_->CmdAlterar);
        QVERIFY(t_.msgs->shown.isEmpty());
        QCOMPARE(contas::buscaConta(t_.ctx, "001", "1234", "55").value->text("correntista"), QString("Nova Academia"));
    }

private:
    QString coluna() const { return nome_.mid(3).toLower(); }
    // Bank, agency and account typed with Enter.
    void chave()
    {
        QLineEdit *banco = kelmo::test::caixa(f_.get(), "TxtBanco");
        foca(banco);
        digita(banco, "1");
        enter(banco);
        digita("1234");
        enter(kelmo::test::caixa(f_.get(), "TxtAgencia"));
        digita("55");
        enter(kelmo::test::caixa(f_.get(), "TxtConta"));
        QVERIFY(kelmo::test::caixa(f_.get(), "TxtCorrentista")->hasFocus());
    }
    TestContext &t_;
    QString nome_;
    std::unique_ptr<RegisterForm> f_;
};

// ---------------------------------------------------------------- parameters

// The interest rate of the parameters: a number with its cents, formatted without
// thousands points when the box is left (Enter moves on). Walked by the entries only.
class ParametrosJuros : public Tela {
public:
    explicit ParametrosJuros(TestContext &t)
    {
        f_ = abreForm<FormBase>(t, "FrmParametros");
        QVERIFY(f_);
        foca(kelmo::test::caixa(f_.get(), "TxtJuros"));
    }
    QWidget *janela() const override { return f_.get(); }
    QLineEdit *caixa() const override { return kelmo::test::caixa(f_.get(), "TxtJuros"); }
    QWidget *depois() const override { return kelmo::test::caixa(f_.get(), "TxtLocalPagamento"); }
    // Without thousands points.
    QString formatado(const QString &comPontos) const override { return QString(comPontos).remove(u'.'); }
    // The rate holds five characters: one digit, and the click between it and its comma.
    std::pair<QString, QString> cincoDentro() const override { return {QStringLiteral("8"), QStringLiteral("85,00")}; }
    void grava() override {}
    Money guardado() override { return Money(); }

private:
    std::unique_ptr<FormBase> f_;
};

const std::map<QString, Fabrica> &fabricas()
{
    static const std::map<QString, Fabrica> m = {
        {"FrmLancCCorrente", [](TestContext &t, const QString &) { return std::make_unique<LancCCorrente>(t); }},
        {"FrmLancCPagar", [](TestContext &t, const QString &c) -> std::unique_ptr<Tela> {
             if (c == u"TxtValor")
                 return std::make_unique<TituloPagar>(t);
             return std::make_unique<BaixaPagar>(t, c);
         }},
        {"FrmParcelasCP", [](TestContext &t, const QString &) { return std::make_unique<ParcelaPagar>(t); }},
        {"FrmBaixaDepC", [](TestContext &t, const QString &) { return std::make_unique<BaixaDepC>(t); }},
        {"FrmLancCaixa", [](TestContext &t, const QString &) { return std::make_unique<LancCaixa>(t); }},
        {"FrmRecibo", [](TestContext &t, const QString &) { return std::make_unique<Recibo>(t); }},
        {"FrmCadastroCheque", [](TestContext &t, const QString &) { return std::make_unique<CadastroCheque>(t); }},
        {"FrmImpChequeA", [](TestContext &t, const QString &) { return std::make_unique<ImpCheque>(t); }},
        {"FrmAluno", [](TestContext &t, const QString &) { return std::make_unique<Aluno>(t); }},
        {"FrmContaCorrente",
         [](TestContext &t, const QString &c) { return std::make_unique<ContaCorrente>(t, c, false); }},
        {"FrmContaCorrenteF",
         [](TestContext &t, const QString &c) { return std::make_unique<ContaCorrente>(t, c, true); }},
        {"FrmParametros", [](TestContext &t, const QString &) { return std::make_unique<ParametrosJuros>(t); }},
    };
    return m;
}

// The largest amount ten characters hold, hundreds of millions, and millions with cents.
const Amostra kAmostras[] = {{"maior", "9999999999", "9.999.999.999,00", 999999999900},
                             {"cem milhoes", "100000000", "100.000.000,00", 10000000000},
                             {"milhoes", "1234567,89", "1.234.567,89", 123456789}};

struct Caso {
    const char *tela;
    const char *caixa;
    const Amostra *amostras = nullptr; // the box's own amounts, or the common ones
    int quantas = 0;
};

const Caso kCasos[] = {
    {"FrmLancCCorrente", "TxtValor"},
    {"FrmLancCPagar", "TxtValor"},
    {"FrmLancCPagar", "TxtJuros"},
    {"FrmLancCPagar", "TxtDesconto"},
    {"FrmLancCPagar", "TxtEmDinheiro"},
    {"FrmLancCPagar", "TxtEmBanco"},
    {"FrmLancCPagar", "TxtEmOutros"},
    {"FrmParcelasCP", "TxtValor1"},
    {"FrmBaixaDepC", "TxtValor"},
    {"FrmLancCaixa", "TxtValor"},
    {"FrmRecibo", "TxtValor"},
    {"FrmCadastroCheque", "TxtValor"},
    {"FrmImpChequeA", "TxtValor", kAmostrasCheque, int(std::size(kAmostrasCheque))},
    {"FrmAluno", "TxtValor"},
    {"FrmContaCorrente", "TxtLimiteC"},
    {"FrmContaCorrente", "TxtSaldoCInicial"},
    {"FrmContaCorrente", "TxtLimiteT"},
    {"FrmContaCorrenteF", "TxtSaldoInicial"},
    {"FrmContaCorrenteF", "TxtSaldoCInicial"},
};

// Selects the box's text and types the amount over it.
void digitaValor(QLineEdit *box, const QString &texto)
{
    foca(box);
    box->selectAll();
    digita(box, texto);
    QCOMPARE(box->text(), texto);
}

void sai(QWidget *para)
{
    para->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Every character of the box's text is drawn: the text's width in the font the box
// draws with, and the caret after it, within the box's text area; and the line edit
// lays it out unscrolled (its caret at the end stands the text's width from its
// caret at the start, both drawn). A text that fits in the box's own font is drawn
// in that font, which is the font the box had when the screen opened.
void inteiroVisivel(QLineEdit *b, const QFont &inicial)
{
    const QFont propria = fontePropria(b);
    QCOMPARE(propria, inicial);
    const QString t = b->text();
    const QRect area = areaDoTexto(b);
    QVERIFY(area.width() > 0 && area.width() < b->width());
    const int largura = QFontMetrics(b->font()).horizontalAdvance(t);
    QVERIFY2(largura + 2 <= area.width(),
             qPrintable(QStringLiteral("\"%1\" is %2 px wide, the box shows %3").arg(t).arg(largura).arg(area.width())));
    const int posicao = b->cursorPosition();
    b->grab();
    b->setCursorPosition(0);
    b->grab();
    const int inicio = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    b->setCursorPosition(int(t.size()));
    b->grab();
    const int fim = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    b->setCursorPosition(posicao);
    QVERIFY2(fim - inicio >= qFloor(QFontMetricsF(b->font()).horizontalAdvance(t)) - 1,
             qPrintable(QStringLiteral("\"%1\" scrolled: %2 px between its ends").arg(t).arg(fim - inicio)));
    if (QFontMetrics(propria).horizontalAdvance(t) + 2 <= area.width())
        QCOMPARE(b->font(), propria);
}

// Every box of the window the program wrote an amount into (totals, the amount
// proposed, the rest of the payment) shows it whole too.
void valoresVisiveis(QWidget *janela)
{
    for (QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        if (!e->isVisibleTo(janela) || !ehNumero(e->text()))
            continue;
        inteiroVisivel(e, fontePropria(e));
        if (QTest::currentTestFailed()) {
            qWarning() << "box" << e->objectName();
            return;
        }
    }
}

} // namespace

class TstCaixasDeValor : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::processEvents(); }
    void valorInteiro_data();
    void valorInteiro();
    void digitadoSubstituiZero_data();
    void digitadoSubstituiZero();
    void mostradoSelecionado_data();
    void mostradoSelecionado();
    void cliqueDentro_data();
    void cliqueDentro();
    void cliqueNoGuardado_data();
    void cliqueNoGuardado();
};

void TstCaixasDeValor::valorInteiro_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<qint64>("centavos");
    for (const Caso &c : kCasos) {
        const Amostra *a = c.amostras ? c.amostras : kAmostras;
        const int n = c.amostras ? c.quantas : int(std::size(kAmostras));
        for (int i = 0; i < n; ++i)
            QTest::addRow("%s %s %s", c.tela, c.caixa, a[i].nome)
                << QString::fromLatin1(c.tela) << QString::fromLatin1(c.caixa) << QString::fromLatin1(a[i].digitado)
                << QString::fromUtf8(a[i].mostrado) << a[i].centavos;
    }
}

void TstCaixasDeValor::valorInteiro()
{
    QFETCH(QString, tela);
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    QFETCH(qint64, centavos);
    TestContext t;
    std::unique_ptr<Tela> s = fabricas().at(tela)(t, caixa);
    QVERIFY(!QTest::currentTestFailed());
    QLineEdit *b = s->caixa();
    QVERIFY(b);
    // No box of the screen cuts what the program writes into it.
    for (QLineEdit *e : s->janela()->findChildren<QLineEdit *>())
        if (e->inputMask().isEmpty())
            QCOMPARE(e->maxLength(), 32767);
    const QFont propria = fontePropria(b);
    // Typed and left.
    digitaValor(b, digitado);
    sai(s->depois());
    QCOMPARE(b->text(), s->saindo(digitado, mostrado));
    inteiroVisivel(b, propria);
    // Typed again and Enter.
    digitaValor(b, digitado);
    enter(b);
    QCOMPARE(b->text(), mostrado);
    inteiroVisivel(b, propria);
    valoresVisiveis(s->janela());
    sai(s->depois());
    QCOMPARE(b->text(), mostrado);
    inteiroVisivel(b, propria);
    s->grava();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(s->guardado(), Money::fromCents(centavos));
    if (!s->mostravel())
        return;
    s->mostra();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(s->caixa()->text(), s->mostrado(Money::fromCents(centavos), mostrado));
    inteiroVisivel(s->caixa(), s->caixa() == b ? propria : fontePropria(s->caixa()));
    valoresVisiveis(s->janela());
    if (QTest::currentTestFailed())
        return;
    if (s->alteravel()) {
        s->altera();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(s->guardado(), Money::fromCents(centavos));
    }
}

// Every box of the program that takes an amount, found in the code of every window
// (not in the field tables alone): the amount boxes walked above, and the interest
// rate of the parameters, which takes a number with its cents alike. (The body
// measure of the anthropometry is no amount; the reversal of a cheque shows its
// amount in a box that is never entered; the fee list, the fee generation and
// settlement take no amount in a box.)
const Caso kEntradas[] = {
    {"FrmLancCCorrente", "TxtValor"},  {"FrmLancCPagar", "TxtValor"},     {"FrmLancCPagar", "TxtJuros"},
    {"FrmLancCPagar", "TxtDesconto"},  {"FrmLancCPagar", "TxtEmDinheiro"}, {"FrmLancCPagar", "TxtEmBanco"},
    {"FrmLancCPagar", "TxtEmOutros"},  {"FrmParcelasCP", "TxtValor1"},     {"FrmBaixaDepC", "TxtValor"},
    {"FrmLancCaixa", "TxtValor"},      {"FrmRecibo", "TxtValor"},          {"FrmCadastroCheque", "TxtValor"},
    {"FrmImpChequeA", "TxtValor"},     {"FrmAluno", "TxtValor"},           {"FrmContaCorrente", "TxtLimiteC"},
    {"FrmContaCorrente", "TxtSaldoCInicial"}, {"FrmContaCorrente", "TxtLimiteT"},
    {"FrmContaCorrenteF", "TxtSaldoInicial"}, {"FrmContaCorrenteF", "TxtSaldoCInicial"},
    {"FrmParametros", "TxtJuros"},
};

// The boxes of the payment that show an amount the program works out (the title's
// current value, the receivable notes, the totals) or takes from the cheques chosen:
// entered only by a click.
const char *const kMostrados[] = {"TxtValorAtual", "TxtEmCheque", "TxtValorTotal", "TxtValorPago",
                                  "TxtValorRestante"};

// How the clerk comes back into the box: typing on (when Enter kept the focus
// there), by the program, by Tab from the box before it, by Shift+Tab from the box
// after it, by Enter in the box before it, by a click on the amount with the press
// and the release apart, by a quick click whose release comes before the program
// runs again, and by a click whose hand trembles a pixel before the release.
enum class Volta { Segue, Programa, Tab, ShiftTab, Enter, Clique, CliqueRapido, CliqueTremido };

// The control Tab (forward) or Shift+Tab (back) reaches the box from, as Qt finds it.
QWidget *vizinho(QWidget *box, bool antes)
{
    QWidget *janela = box->window();
    for (QWidget *w = antes ? box->previousInFocusChain() : box->nextInFocusChain(); w && w != box;
         w = antes ? w->previousInFocusChain() : w->nextInFocusChain()) {
        if (w->window() == janela && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(janela)
            && !w->focusProxy())
            return w;
    }
    return nullptr;
}

// A key in a control that leaves it for the box, the program run after it.
void teclaAte(QWidget *de, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QVERIFY(de);
    foca(de);
    QTest::keyClick(de, tecla, mods);
    // The control's own Enter (a code sought, a date checked) moves the focus on
    // through the calls it defers.
    for (int i = 0; i < 4; ++i)
        rodaLaco();
}

// Whether the box shows its text wholly selected, or is empty.
void inteiraSelecionada(QLineEdit *b)
{
    QVERIFY2(b->text().isEmpty() || b->selectedText() == b->text(),
             qPrintable(QStringLiteral("\"%1\" shows \"%2\" selected").arg(b->text(), b->selectedText())));
}

// Focus into the box; a box that asks for an earlier one first: that one filled.
void chegaNaCaixa(QLineEdit *b)
{
    for (int i = 0; i < 3 && (foca(b), !b->hasFocus()); ++i) {
        auto *guarda = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(guarda && guarda->text().isEmpty());
        digita(guarda, "1");
    }
    QVERIFY(b->hasFocus());
}

// A click as the clerk makes it, the press and the release apart.
void clicaEm(QLineEdit *b, const QPoint &p)
{
    QTest::mousePress(b, Qt::LeftButton, {}, p);
    rodaLaco();
    QTest::mouseRelease(b, Qt::LeftButton, {}, p);
    rodaLaco();
}

// On the amount itself: the text is right-aligned.
QPoint pontoNoValor(const QLineEdit *b)
{
    return QPoint(b->width() - 12, b->height() / 2);
}

// Where a click puts the caret before the character at `posicao` of the box's text
// (between it and the one before): the middle of the stretch of the box that gives
// that position.
QPoint ondeOCaret(QLineEdit *b, int posicao)
{
    const int y = b->height() / 2;
    int de = -1, ate = -1;
    for (int x = 0; x < b->width(); ++x) {
        if (b->cursorPositionAt(QPoint(x, y)) == posicao) {
            if (de < 0)
                de = x;
            ate = x;
        }
    }
    return QPoint(de < 0 ? -1 : (de + ate) / 2, y);
}

// Ways in a screen does not offer to a box: no control's Enter leads into it in the
// state the walk leaves the screen in (the plan's first amount is entered as the
// plan opens; the payables title's amount after a due date checked against the
// issue; the bank amount of a payment after an account sought; the other means after
// the reconciliation flag; the cash book's and the member's after a code sought),
// or Shift+Tab from the box after it stops first on a button the payment enables.
struct SemEntrada {
    const char *tela, *caixa;
    Volta volta;
};
const SemEntrada kSemEntrada[] = {
    {"FrmParcelasCP", "TxtValor1", Volta::Enter},   {"FrmLancCPagar", "TxtValor", Volta::Enter},
    {"FrmLancCPagar", "TxtEmBanco", Volta::Enter},  {"FrmLancCPagar", "TxtEmBanco", Volta::ShiftTab},
    {"FrmLancCPagar", "TxtEmOutros", Volta::Enter}, {"FrmLancCaixa", "TxtValor", Volta::Enter},
    {"FrmAluno", "TxtValor", Volta::Enter},
};

bool semEntrada(const Caso &c, Volta v)
{
    for (const SemEntrada &s : kSemEntrada)
        if (qstrcmp(s.tela, c.tela) == 0 && qstrcmp(s.caixa, c.caixa) == 0 && s.volta == v)
            return true;
    return false;
}

void TstCaixasDeValor::digitadoSubstituiZero_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("volta");
    const std::pair<Volta, const char *> voltas[] = {{Volta::Segue, "digitando"},
                                                    {Volta::Programa, "pelo programa"},
                                                    {Volta::Tab, "por Tab"},
                                                    {Volta::ShiftTab, "por Shift+Tab"},
                                                    {Volta::Enter, "por Enter"},
                                                    {Volta::Clique, "por um clique"},
                                                    {Volta::CliqueRapido, "por um clique rapido"},
                                                    {Volta::CliqueTremido, "por um clique tremido"}};
    for (const Caso &c : kEntradas)
        for (const char *antes : {"", "5"})
            for (const auto &[v, nome] : voltas) {
                if (semEntrada(c, v))
                    continue;
                QTest::addRow("%s %s %s %s", c.tela, c.caixa, *antes ? "com valor" : "vazia", nome)
                    << QString::fromLatin1(c.tela) << QString::fromLatin1(c.caixa) << QString::fromLatin1(antes)
                    << int(v);
            }
}

// The box emptied (or given an amount), Enter, back into the box, "1000" typed key
// by key: the box entered shows what it holds wholly selected, and the digits take
// the place of what it showed ("0,00" or the amount), never land before its cents.
// A box that keeps the focus while it holds no amount (or that the screen gives the
// focus back to) is entered by the program, and a click lands on it with the focus
// already there: the click selects the amount so too.
void TstCaixasDeValor::digitadoSubstituiZero()
{
    QFETCH(QString, tela);
    QFETCH(QString, caixa);
    QFETCH(QString, antes);
    QFETCH(int, volta);
    TestContext t;
    std::unique_ptr<Tela> s = fabricas().at(tela)(t, caixa);
    QVERIFY(!QTest::currentTestFailed());
    QLineEdit *b = s->caixa();
    QVERIFY(b);
    chegaNaCaixa(b);
    if (QTest::currentTestFailed())
        return;
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QVERIFY(b->text().isEmpty());
    digita(b, antes);
    enter(b);
    const Volta v = Volta(volta);
    if (v == Volta::Segue) {
        if (!b->hasFocus())
            QSKIP("Enter moves on from this box");
    } else {
        const QString mostrado = b->text();
        if (b->hasFocus())
            sai(s->depois());
        // On the amount itself: the text is right-aligned.
        const QPoint noValor(b->width() - 12, b->height() / 2);
        const bool clique = v == Volta::Clique || v == Volta::CliqueRapido || v == Volta::CliqueTremido;
        if (b->hasFocus()) {
            // The screen sent the focus back, as it does while the box holds no
            // amount: the box was entered again by the program.
            inteiraSelecionada(b);
            if (QTest::currentTestFailed())
                return;
        } else {
            // The box shows what it showed (or emptied a zero it refuses).
            QVERIFY2(b->text() == mostrado || b->text().isEmpty(), qPrintable(b->text()));
            switch (v) {
            case Volta::Segue:
            case Volta::Programa:
                b->setFocus(Qt::OtherFocusReason);
                rodaLaco();
                break;
            case Volta::Tab:
                teclaAte(vizinho(b, true), Qt::Key_Tab);
                break;
            case Volta::ShiftTab:
                teclaAte(vizinho(b, false), Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Volta::Enter:
                teclaAte(s->porEnter() ? s->porEnter() : vizinho(b, true), Qt::Key_Return);
                break;
            default:
                break;
            }
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(b->hasFocus() || clique,
                     qPrintable(QStringLiteral("the focus went to %1 (%2)")
                                    .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                     : QStringLiteral("nothing"),
                                         t.msgs->lastText())));
            if (!clique)
                inteiraSelecionada(b);
        }
        switch (v) {
        case Volta::Clique:
            QTest::mousePress(b, Qt::LeftButton, {}, noValor);
            rodaLaco();
            QTest::mouseRelease(b, Qt::LeftButton, {}, noValor);
            break;
        case Volta::CliqueRapido:
            QTest::mousePress(b, Qt::LeftButton, {}, noValor);
            QTest::mouseRelease(b, Qt::LeftButton, {}, noValor);
            break;
        case Volta::CliqueTremido:
            QTest::mousePress(b, Qt::LeftButton, {}, noValor);
            rodaLaco();
            QTest::mouseMove(b, noValor - QPoint(1, 0));
            rodaLaco();
            QTest::mouseRelease(b, Qt::LeftButton, {}, noValor - QPoint(1, 0));
            break;
        default:
            break;
        }
        rodaLaco();
    }
    QVERIFY(b->hasFocus());
    inteiraSelecionada(b);
    if (QTest::currentTestFailed())
        return;
    for (QChar c : QStringLiteral("1000"))
        QTest::keyClick(b, c.toLatin1());
    QCOMPARE(b->text(), QString("1000"));
    enter(b);
    if (b->hasFocus() && b->text() == u"1000")
        sai(s->depois()); // Enter took the amount as typed: leaving formats it
    QCOMPARE(b->text(), s->formatado(QStringLiteral("1.000,00")));
}

void TstCaixasDeValor::mostradoSelecionado_data()
{
    QTest::addColumn<QString>("caixa");
    for (const char *c : kMostrados)
        QTest::newRow(c) << QString::fromLatin1(c);
}

// A box of the payment showing an amount the program wrote, entered by a click and
// clicked again, shows it wholly selected each time.
void TstCaixasDeValor::mostradoSelecionado()
{
    QFETCH(QString, caixa);
    TestContext t;
    std::unique_ptr<Tela> s = fabricas().at(QStringLiteral("FrmLancCPagar"))(t, QStringLiteral("TxtEmDinheiro"));
    QVERIFY(!QTest::currentTestFailed());
    QLineEdit *b = kelmo::test::caixa(s->janela(), qPrintable(caixa));
    QVERIFY(b);
    if (b->text().isEmpty())
        escreve(b, QStringLiteral("1.234,56"));
    QVERIFY(!b->text().isEmpty());
    for (int vez = 0; vez < 2; ++vez) {
        const QPoint noValor(b->width() - 12, b->height() / 2);
        QTest::mousePress(b, Qt::LeftButton, {}, noValor);
        rodaLaco();
        QTest::mouseRelease(b, Qt::LeftButton, {}, noValor);
        rodaLaco();
        QVERIFY(b->hasFocus());
        inteiraSelecionada(b);
        if (QTest::currentTestFailed())
            return;
    }
}

// How the typed amount is taken before the click inside: Enter, or Tab leaving the
// box; or Enter in the empty box, which writes the zero.
enum class Fecho { Enter, Tab, Zero };

void TstCaixasDeValor::cliqueDentro_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("fecho");
    const std::pair<Fecho, const char *> fechos[] = {
        {Fecho::Enter, "digitada e Enter"}, {Fecho::Tab, "digitada e Tab"}, {Fecho::Zero, "vazia e Enter"}};
    for (const Caso &c : kEntradas)
        for (const auto &[f, nome] : fechos)
            QTest::addRow("%s %s %s", c.tela, c.caixa, nome)
                << QString::fromLatin1(c.tela) << QString::fromLatin1(c.caixa) << int(f);
}

// Every amount box, entered by a click (the amount it holds selected, as Tab selects
// it), "850" typed key by key and taken by Enter or Tab; back in by a click when the
// box was left, which selects the amount again; then a click between its first two
// digits places the caret there, as in any text box, and the "5" typed lands there:
// 8.550,00. The zero Enter writes into an empty box is selected by that click
// instead, and the "7" typed replaces it: 7,00.
void TstCaixasDeValor::cliqueDentro()
{
    QFETCH(QString, tela);
    QFETCH(QString, caixa);
    QFETCH(int, fecho);
    const Fecho f = Fecho(fecho);
    TestContext t;
    std::unique_ptr<Tela> s = fabricas().at(tela)(t, caixa);
    QVERIFY(!QTest::currentTestFailed());
    QLineEdit *b = s->caixa();
    QVERIFY(b);
    chegaNaCaixa(b);
    if (QTest::currentTestFailed())
        return;
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QVERIFY(b->text().isEmpty());
    // Left empty, and entered by a click (unless the screen keeps the focus there).
    sai(s->depois());
    if (!b->hasFocus())
        clicaEm(b, pontoNoValor(b));
    QVERIFY(b->hasFocus());
    inteiraSelecionada(b);
    if (QTest::currentTestFailed())
        return;
    const auto [digitado, esperadoDepois] =
        f == Fecho::Zero ? std::pair<QString, QString>() : s->cincoDentro();
    // (Left empty, the box may show the zero, selected: taken out.)
    if (f == Fecho::Zero && !b->text().isEmpty())
        QTest::keyClick(b, Qt::Key_Backspace);
    for (QChar c : digitado)
        QTest::keyClick(b, c.toLatin1());
    QCOMPARE(b->text(), digitado);
    if (f == Fecho::Tab) {
        QTest::keyClick(b, Qt::Key_Tab);
        for (int i = 0; i < 4; ++i)
            rodaLaco();
    } else {
        enter(b);
    }
    const QString mostrado = b->text();
    if (f == Fecho::Zero && mostrado != u"0,00")
        QSKIP("Enter writes no zero into this empty box");
    if (f != Fecho::Zero)
        QVERIFY2(mostrado == digitado + QStringLiteral(",00") || mostrado == digitado, qPrintable(mostrado));
    if (!b->hasFocus()) {
        // The click that enters the box selects its amount.
        clicaEm(b, pontoNoValor(b));
        QVERIFY(b->hasFocus());
        QCOMPARE(b->text(), mostrado);
        QVERIFY(b->hasSelectedText());
        inteiraSelecionada(b);
        if (QTest::currentTestFailed())
            return;
    }
    // A click between the first two characters, the focus in the box.
    const QPoint entre = ondeOCaret(b, 1);
    QVERIFY(entre.x() >= 0);
    clicaEm(b, entre);
    QVERIFY(b->hasFocus());
    QString esperado;
    if (f == Fecho::Zero) {
        QVERIFY(b->hasSelectedText());
        inteiraSelecionada(b);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(b, '7');
        QCOMPARE(b->text(), QString("7"));
        esperado = QStringLiteral("7,00");
    } else {
        QVERIFY2(!b->hasSelectedText(), qPrintable(QStringLiteral("\"%1\" selected").arg(b->selectedText())));
        QCOMPARE(b->cursorPosition(), 1);
        QTest::keyClick(b, '5');
        QCOMPARE(b->text(), mostrado.left(1) + u'5' + mostrado.mid(1));
        esperado = s->formatado(esperadoDepois);
    }
    const QString antes = b->text();
    enter(b);
    if (b->hasFocus() && b->text() == antes)
        sai(s->depois()); // Enter took the amount as typed: leaving formats it
    QCOMPARE(b->text(), esperado);
}

void TstCaixasDeValor::cliqueNoGuardado_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("caixa");
    for (const Caso &c : kCasos)
        QTest::addRow("%s %s", c.tela, c.caixa) << QString::fromLatin1(c.tela) << QString::fromLatin1(c.caixa);
}

// An amount stored and shown again for an alteration: the click that enters its box
// selects it, and a click between its first two digits, once in the box, places the
// caret there; the "5" typed lands there.
void TstCaixasDeValor::cliqueNoGuardado()
{
    QFETCH(QString, tela);
    QFETCH(QString, caixa);
    TestContext t;
    std::unique_ptr<Tela> s = fabricas().at(tela)(t, caixa);
    QVERIFY(!QTest::currentTestFailed());
    if (!s->mostravel() || !s->alteravel())
        QSKIP("the screen shows no stored amount for an alteration");
    QLineEdit *b = s->caixa();
    QVERIFY(b);
    digitaValor(b, QStringLiteral("850"));
    enter(b);
    sai(s->depois());
    s->grava();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(s->guardado(), Money::fromCents(85000));
    s->mostra();
    QVERIFY(!QTest::currentTestFailed());
    b = s->caixa();
    if (!b->isEnabled())
        QSKIP("the stored amount is shown closed to the alteration");
    if (b->hasFocus()) {
        b->clearFocus();
        rodaLaco();
    }
    const QString mostrado = b->text();
    QVERIFY2(mostrado.startsWith(u"850"), qPrintable(mostrado));
    clicaEm(b, pontoNoValor(b));
    QVERIFY(b->hasFocus());
    QCOMPARE(b->text(), mostrado);
    inteiraSelecionada(b);
    if (QTest::currentTestFailed())
        return;
    const QPoint entre = ondeOCaret(b, 1);
    QVERIFY(entre.x() >= 0);
    clicaEm(b, entre);
    QVERIFY(b->hasFocus());
    QVERIFY2(!b->hasSelectedText(), qPrintable(QStringLiteral("\"%1\" selected").arg(b->selectedText())));
    QCOMPARE(b->cursorPosition(), 1);
    QTest::keyClick(b, '5');
    QCOMPARE(b->text(), mostrado.left(1) + u'5' + mostrado.mid(1));
}

QTEST_MAIN(TstCaixasDeValor)
#include "tst_caixasdevalor.moc"
