#include "EmissaoFormFixture.h"
#include "core/TableGateway.h"
#include "support/CorteNoCommit.h"
#include "support/CorteEOutroRegistro.h"
#include "finance/emissao/ImpressaoCheque.h"
#include "finance/impcheque/ImpressaoChequeRegras.h"
#include "finance/payables/FrmLancCPagar.h"
#include "ui/patterns/FieldKit.h"
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::emissao;
using kelmo::impcheque::ChequeImpresso;
using namespace kelmo::test;

namespace {

// Records the print step's calls while a test runs.
struct Impressoes {
    QList<ChequeImpressao> feitas;
    ImprimeCheque antes = impressaoCheque();
    Impressoes()
    {
        impressaoCheque() = [this](AppContext &, QWidget *, const ChequeImpressao &c) { feitas << c; };
    }
    ~Impressoes() { impressaoCheque() = antes; }
};

} // namespace

class TstFrmImpChequeA : public QObject {
    Q_OBJECT
private slots:
    // From the menu: a cheque saved, posted and printed, found again through the
    // lookup and deleted with the balance restored.
    void gravaMostraExclui()
    {
        TestContext t;
        Impressoes imp;
        auto f = abreCheque(t);
        QVERIFY(f);
        QCOMPARE(botoes(*f), QString("111"));
        QVERIFY(f->OptNao->isChecked());
        QVERIFY(!f->LstDados->isVisible());
        QCOMPARE(f->LblProcessamento->text(), QString("05/03/2024"));
        preencheCheque(*f, "000100", "100,00");
        f->CmdGravar->click();
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, Money::fromCents(90000));
        QCOMPARE(imp.feitas.size(), 1);
        QCOMPARE(imp.feitas[0].cheque.cheque, QString("000100"));
        QCOMPARE(imp.feitas[0].cheque.tipogrupo, QString("D"));
        // Cleared to the account for the next cheque.
        QCOMPARE(f->TxtBanco->text(), QString("001"));
        QCOMPARE(f->TxtConta->text(), AccountKey{}.conta);
        QCOMPARE(f->TxtCheque->text(), QString());
        QVERIFY(f->TxtData->estaVazio());
        QCOMPARE(botoes(*f), QString("000"));

        // Shown again through the lookup.
        QString banco, conta;
        t.nav->onOpen["PesquisaCheque"] = [&] {
            banco = t.ctx.st.CodBanco;
            conta = t.ctx.st.CodConta;
            t.ctx.st.NumCheque = "000100    ";
            return 1;
        };
        f->CmdCheque->click();
        QCOMPARE(banco, QString("001"));
        QCOMPARE(conta, AccountKey{}.conta);
        QVERIFY(t.ctx.st.CodBanco.isEmpty());
        QCOMPARE(f->TxtCheque->text(), QString("000100"));
        QCOMPARE(f->TxtValor->text(), QString("100,00"));
        QCOMPARE(f->TxtData->texto(), QString("10/03/2024"));
        QCOMPARE(f->TxtGrupo->text(), QString("0300"));
        QVERIFY(!f->TxtValor->isEnabled());
        QVERIFY(!f->CmdEmpresa->isEnabled());
        QCOMPARE(botoes(*f), QString("011"));
        QVERIFY(t.ctx.st.NumCheque.isEmpty());
        f->CmdImprimir->click();
        QCOMPARE(imp.feitas.size(), 2);

        // Deleted: the balance back, the screen cleared and editable again.
        t.msgs->answer(6);
        f->CmdExcluir->click();
        QCOMPARE(t.msgs->shown.last().text, QString::fromUtf8(PerguntaExclui));
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 0);
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, Money::fromCents(100000));
        QVERIFY(f->TxtValor->isEnabled());
        QVERIFY(f->CmdEmpresa->isEnabled());
        QCOMPARE(f->TxtCheque->text(), QString());
    }

    void incertoSegueComoGravado_data()
    {
        linhasDoCorteNoCommit();
    }

    // A cheque whose COMMIT's answer is lost, the server out of reach for a while: the
    // screen is held with the cheque on it, unprinted, until the server answers. A
    // cheque it committed goes on as one saved now (printed, the screen cleared for
    // the next cheque of the account); one it never saw fails saying so, stays on the
    // screen and is saved by the next Grava. One cheque, printed once, either way.
    void incertoSegueComoGravado()
    {
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        Impressoes imp;
        CorteNoCommit corte(t);
        QVERIFY2(corte.ok(), qPrintable(corte.erro()));
        const auto cheques = [&] { return int(corte.direta().table("Cheque").count().value); };
        auto f = abreCheque(t);
        QVERIFY(f);
        preencheCheque(*f);
        // After the held Grava: cheques printed, cheques stored.
        int impressasAoGravar = -1, gravadosAoGravar = -1;
        gravaCortadaNoCommit(
            t, corte.relay(), feita,
            [&] {
                f->CmdGravar->click();
                if (impressasAoGravar < 0) {
                    impressasAoGravar = imp.feitas.size();
                    gravadosAoGravar = cheques();
                }
            },
            cheques,
            [&] {
                QCOMPARE(f->TxtCheque->text(), QString("000100"));
                QCOMPARE(f->TxtValor->text(), QString("100,00"));
                QVERIFY(imp.feitas.isEmpty());
            },
            "cheque 000100, Fulano, 100,00");
        if (QTest::currentTestFailed())
            return;
        // Printed by the save that stored it: the held one when the server had it (or
        // its own "try again" stored it); a failed one printed nothing.
        QCOMPARE(impressasAoGravar, gravadosAoGravar);
        if (feita)
            QCOMPARE(impressasAoGravar, 1);
        QCOMPARE(imp.feitas.size(), 1);
        QCOMPARE(imp.feitas[0].cheque.banco, QString("001"));
        QCOMPARE(imp.feitas[0].cheque.cheque, QString("000100"));
        QCOMPARE(imp.feitas[0].cheque.valor, Money::fromCents(10000));
        QCOMPARE(imp.feitas[0].cheque.tipogrupo, QString("D"));
        QCOMPARE(imp.feitas[0].nomeBanco, f->NomeBanco);
        QCOMPARE(saldos(corte.direta(), AccountKey{}).saldoatual, Money::fromCents(90000));
        QCOMPARE(f->TxtCheque->text(), QString());
        QCOMPARE(f->TxtBanco->text(), QString("001"));
        QCOMPARE(f->TxtConta->text(), AccountKey{}.conta);
        QCOMPARE(botoes(*f), QString("000"));
    }

    void impressoDepoisDaSaida_data()
    {
        linhasDoCorteNoCommit();
    }

    // A cheque cut at its COMMIT and the hold's way out taken: nothing printed. The
    // server back and the form opened anew, found stored, it is told once and printed
    // once, as it was saved (without the form that saved it); not stored, it says to
    // type it again and nothing is printed.
    void impressoDepoisDaSaida()
    {
        QFETCH(bool, feita);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        Impressoes imp;
        cadastrosDoCheque(t, false);
        CorteNoCommit corte(t);
        QVERIFY2(corte.ok(), qPrintable(corte.erro()));
        SeguraDeTeste *segura = corte.segura(2);
        auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(f);
        f->show();
        preencheCheque(*f);
        corte.arma(feita);
        t.msgs->lenient = true;
        f->CmdGravar->click();
        QVERIFY(corte.cortou());
        const QString nome("cheque 000100, Fulano, 100,00");
        QCOMPARE(textosDe(t), textoGravacaoGuardada(nome));
        QCoreApplication::processEvents();
        f.reset();
        QVERIFY(imp.feitas.isEmpty());
        corte.volta();
        t.msgs->clear();
        segura->fechaNa = 0;
        f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        f->show();
        QCoreApplication::processEvents();
        QCOMPARE(textosDe(t), feita ? textoGravacaoAnteriorFeita(nome) : textoGravacaoAnteriorNaoFeita(nome));
        QCOMPARE(imp.feitas.size(), feita ? 1 : 0);
        if (feita) {
            QCOMPARE(imp.feitas[0].cheque.banco, QString("001"));
            QCOMPARE(imp.feitas[0].cheque.cheque, QString("000100"));
            QCOMPARE(imp.feitas[0].cheque.valor, Money::fromCents(10000));
            QCOMPARE(imp.feitas[0].cheque.vencimento, QDate(2024, 3, 10));
        }
        // Told once: the form opened again prints nothing more.
        t.msgs->clear();
        f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        f->show();
        QCoreApplication::processEvents();
        QCOMPARE(textosDe(t), QString());
        QCOMPARE(imp.feitas.size(), feita ? 1 : 0);
        QCOMPARE(int(corte.direta().table("Cheque").count().value), feita ? 1 : 0);
        t.msgs->lenient = false;
    }

    void outroChequeDepoisDoCorte_data()
    {
        linhasDoCorteEOutroRegistro();
    }

    // A cheque whose save was cut at its COMMIT is issued once, and the next cheque is
    // never lost: the screen is held, naming the cheque (number, payee and amount),
    // until the server answers; then the next cheque, typed over the one not stored or
    // whole on the screen cleared after a save, is issued as any other.
    void outroChequeDepoisDoCorte()
    {
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        Impressoes imp;
        CorteNoCommit corte(t);
        QVERIFY2(corte.ok(), qPrintable(corte.erro()));
        auto f = abreCheque(t);
        QVERIFY(f);
        CasoDoCorte c;
        c.digitaA = [&] { preencheCheque(*f); };
        c.digitaB = [&] {
            if (c.sobreA) {
                escreve(f->TxtCheque, "000101");
                escreve(f->TxtValor, "200,00");
            } else {
                preencheCheque(*f, "000101", "200,00");
            }
        };
        c.grava = [&] { f->CmdGravar->click(); };
        c.limpa = [&] { f->CmdLimpar->click(); };
        c.linhas = [&] {
            QStringList out;
            for (const Row &r : corte.direta().table("Cheque").rows("Cheque1").value)
                out << r.text("Cheque").trimmed() + ' ' + r.money("Valor").format();
            return out;
        };
        c.nomeA = "cheque 000100, Fulano, 100,00";
        c.soA = {"000100 100,00"};
        c.soB = {"000101 200,00"};
        c.ambos = c.soA + c.soB;
        corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
    }

    void corteNaExclusao_data()
    {
        linhasDoCorteEOutroRegistro();
    }

    // An issued cheque whose deletion was cut at its COMMIT is deleted once (its entry
    // and the account's balance with it), and the next cheque's deletion is never
    // lost. Until it is known, the screen is held with the cheque on it, naming it
    // (number, payee and amount); then the form goes on as after the deletion or its
    // failure, and the next cheque brought up is deleted.
    void corteNaExclusao()
    {
        QFETCH(bool, feita);
        QFETCH(int, depois);
        if (!onPostgres())
            QSKIP("a commit's answer is a server's");
        TestContext t;
        cadastrosDoCheque(t);
        for (const auto &[numero, centavos] : {std::pair{"000100", 10000}, std::pair{"000101", 20000}}) {
            Cheque ch = chequePadrao(numero, centavos);
            QVERIFY(gravaCheque(t.ctx, ch, Modo::Avulso, false).gravado());
        }
        QCOMPARE(saldos(t.db(), AccountKey{}).saldoatual, Money::fromCents(70000));
        CorteNoCommit corte(t);
        QVERIFY2(corte.ok(), qPrintable(corte.erro()));
        auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(f);
        // The issued cheque brought to the screen through the lookup.
        const auto mostra = [&](const QString &numero) {
            t.nav->onOpen["PesquisaCheque"] = [&t, numero] {
                t.ctx.st.NumCheque = numero;
                return 1;
            };
            clica(f->CmdCheque);
            QCOMPARE(f->TxtCheque->text(), numero);
            QCOMPARE(botoes(*f), QString("011"));
        };
        CasoDoCorte c;
        c.digitaA = [&] {
            preencheCheque(*f);
            mostra("000100");
        };
        // Over A as tried, the lookup alone; otherwise the account is typed first, as
        // Limpa on an emptied cheque clears it too.
        c.digitaB = [&] {
            if (!c.sobreA)
                preencheCheque(*f);
            mostra("000101");
        };
        c.grava = [&] {
            t.msgs->answers.prepend(Resp::Yes); // the deletion's question
            clica(f->CmdExcluir);
        };
        c.limpa = [&] { clica(f->CmdLimpar); };
        // The cheques deleted, row and bank entry.
        c.linhas = [&] {
            QStringList out;
            for (const QString &n : {QString("000100"), QString("000101")})
                if (!buscaCheque(corte.direta(), {"001", AccountKey{}.agencia, AccountKey{}.conta, n}).value
                    && !corte.direta().table("LancContaCorrente").seek("Lancamento2", {"001", AccountKey{}.agencia,
                                                                                AccountKey{}.conta, "001", n})
                            .value)
                    out << n;
            return out;
        };
        c.nomeA = "cheque 000100, Pesos E Companhia Ltda, 100,00";
        c.soA = {"000100"};
        c.soB = {"000101"};
        c.ambos = c.soA + c.soB;
        c.tipo = TipoGravacao::Exclusao;
        c.naTela = [&] { return f->TxtCheque->text() == "000100" && botoes(*f) == "011"; };
        corteEOutroRegistro(t, corte.relay(), feita, Depois(depois), c);
        if (QTest::currentTestFailed())
            return;
        // Each deleted cheque gave its amount back once (which ones were deleted, the
        // driver checked).
        const QStringList excluidos = c.linhas();
        QCOMPARE(saldos(corte.direta(), AccountKey{}).saldoatual,
                 Money::fromCents(70000 + (excluidos.contains("000100") ? 10000 : 0)
                                  + (excluidos.contains("000101") ? 20000 : 0)));
        QCOMPARE(f->TxtCheque->text(), QString());
        QCOMPARE(f->TxtConta->text(), AccountKey{}.conta);
    }

    // The print step runs the printing dialogue on the form's printer: after a save,
    // and for an issued cheque called back, from the print button.
    void imprimeNaImpressora()
    {
        TestContext t;
        impcheque::ImpressoraGravadora impressora;
        auto f = abreCheque(t);
        QVERIFY(f);
        f->setImpressora(&impressora);
        f->CidadeAgencia = "Outra";
        f->NomeBanco = "Banco do Brasil";
        preencheCheque(*f, "000100", "100,00");
        // The payee filled, no post-date mark, the cheque, no copy.
        respostas(t, {Resp::Yes, Resp::No, Resp::Yes, Resp::No});
        f->CmdGravar->click();
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
        QVERIFY(t.msgs->answers.isEmpty());
        QCOMPARE(impressora.impressos().size(), 1);
        QCOMPARE(f->CidadeAgencia, QString("Porto Alegre")); // sought again by the dialogue

        // Called back and printed again: the cheque and one copy (no note, no back).
        t.nav->onOpen["PesquisaCheque"] = [&] {
            t.ctx.st.NumCheque = "000100";
            return 1;
        };
        f->CmdCheque->click();
        QVERIFY(f->CmdImprimir->isEnabled());
        respostas(t, {Resp::No, Resp::No, Resp::Yes, Resp::Yes, Resp::No});
        f->CmdImprimir->click();
        QVERIFY(t.msgs->answers.isEmpty());
        QCOMPARE(impressora.impressos().size(), 3); // the saved one, the cheque again, one copy
    }

    // What the printing reads of the form's cheque.
    void chequeImpressoDoFormulario()
    {
        const ChequeImpresso c = chequeImpresso({chequePadrao(), "Banco do Brasil", "Porto Alegre"});
        QCOMPARE(c.banco, QString("1"));
        QCOMPARE(c.agencia, AccountKey{}.agencia);
        QCOMPARE(c.conta, AccountKey{}.conta);
        QCOMPARE(c.numero, QString("000100"));
        QCOMPARE(c.valor, Money::fromCents(10000));
        QCOMPARE(c.nominal, QString("Pesos e Companhia Ltda"));
        QCOMPARE(c.processamento, QDate(2024, 3, 5));
        QCOMPARE(c.vencimento, QDate(2024, 3, 10));
        QCOMPARE(c.observacao, QString("pagamento de halteres"));
        QCOMPARE(c.autorizador, QString("ANA"));
        QCOMPARE(c.nomeBanco, QString("Banco do Brasil"));
        QCOMPARE(c.cidadeAgencia, QString("Porto Alegre"));
    }

    // A refused save prints nothing and keeps the cheque on the screen.
    void recusaNaoImprime()
    {
        TestContext t;
        Impressoes imp;
        auto f = abreCheque(t);
        QVERIFY(f);
        preencheCheque(*f, "000100", "0,00");
        t.msgs->answer(0);
        f->CmdGravar->click();
        QCOMPARE(t.msgs->lastStyle(), 64);
        QCOMPARE(t.msgs->lastText(), QString("O campo referente ao valor não deve ficar vazio ou ser igual a zero."));
        QCOMPARE(QApplication::focusWidget(), f->TxtValor);
        escreve(f->TxtValor, "100,00");
        f->CmdGravar->click();
        QCOMPARE(imp.feitas.size(), 1);
        // The same number again: refused after the message, nothing printed.
        preencheCheque(*f, "000100", "100,00");
        t.msgs->answer(0);
        f->CmdGravar->click();
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoRepetido));
        QCOMPARE(imp.feitas.size(), 1);
        QCOMPARE(f->TxtCheque->text(), QString("000100"));
        QCOMPARE(f->TxtValor->text(), QString("100,00"));
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
    }

    // Handed over by the payables: the handed-over cheque is saved without a second
    // posting; a second cheque saved afterwards posts its entry and its debit.
    void modoPagar()
    {
        TestContext t;
        cadastrosDoCheque(t);
        Impressoes imp;
        pagar::Pagamento p = pagamento();
        comBanco(p, 20000, "001", "N", "000100");
        pagar::ResultadoBaixa pago = pagar::efetuaBaixa(t.ctx, p);
        QVERIFY(pago.pago() && pago.cheque);
        const Saldos s0 = saldos(t.db(), AccountKey{});
        t.ctx.st.Origem = "CPagar";
        FrmImpChequeA f(t.ctx, nullptr);
        FrmLancCPagar::entregaCheque(&f, *pago.cheque);
        QVERIFY(abre(&f));
        QCoreApplication::processEvents();
        QVERIFY(!f.paraExterno());
        QVERIFY(f.modoPagar());
        QVERIFY(!f.OptSim->isEnabled());
        QCOMPARE(f.TxtCheque->text(), QString("000100"));
        QCOMPARE(f.TxtValor->text(), QString("200,00"));
        QCOMPARE(f.TxtNominal->text(), QString("Pesos E Companhia Ltda")); // re-cased as filled
        QCOMPARE(QApplication::focusWidget(), f.TxtData);
        f.CmdGravar->click();
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 1);
        Saldos s1 = saldos(t.db(), AccountKey{});
        QCOMPARE(s1.saldoatual, s0.saldoatual);
        QCOMPARE(s1.totaldebito, s0.totaldebito);
        QVERIFY(!f.modoPagar());
        QVERIFY(f.OptSim->isEnabled());
        // The next cheque is a cheque of its own.
        escreve(f.TxtCheque, "000101");
        f.TxtData->setTexto("10/03/2024");
        escreve(f.TxtValor, "50,00");
        escreve(f.TxtEmpresa, "001");
        escreve(f.TxtGrupo, "0300");
        f.CmdGravar->click();
        QCOMPARE(linhas(t, "Cheque", "Cheque1").size(), 2);
        QVERIFY(guardado(t.db(), chave(AccountKey{}, "001", "000101")));
        s1 = saldos(t.db(), AccountKey{});
        QCOMPARE(s1.saldoatual, s0.saldoatual - Money::fromCents(5000));
        QCOMPARE(s1.totaldebito, s0.totaldebito + Money::fromCents(5000));
        f.reject();
        QVERIFY(t.ctx.st.Origem.isEmpty());
    }

    // A changed number is no longer the handed-over cheque: it posts.
    void modoPagarSoDoChequeEntregue()
    {
        TestContext t;
        cadastrosDoCheque(t);
        Impressoes imp;
        const pagar::ChequeHandOver h = chequeEntregue();
        AccountKey k;
        t.ctx.st.Origem = "CPagar";
        FrmImpChequeA f(t.ctx, nullptr);
        FrmLancCPagar::entregaCheque(&f, h);
        QVERIFY(abre(&f));
        QVERIFY(f.modoPagar());
        escreve(f.TxtCheque, "000777");
        QVERIFY(!f.modoPagar());
        f.CmdGravar->click();
        QVERIFY(guardado(t.db(), chave(k, "001", "000777")));
        f.reject();
        QVERIFY(t.ctx.st.Origem.isEmpty());
    }

    // The list follows this workstation's choice: one title, two, one removed, none.
    void listaPorQuantidade()
    {
        TestContext t;
        t.ctx.workstation = "CAIXA1";
        cadastrosDoCheque(t);
        outroTitulo(t, "00002", 10000);
        auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(f);
        f->OptSim->click();
        QVERIFY(f->TxtCp->isVisible());
        QVERIFY(f->LstDados->isVisible());

        // Typed: unknown, then title 1.
        escreve(f->TxtCp, "99");
        t.msgs->answer(0);
        f->enterCp();
        QCOMPARE(t.msgs->lastText(),
                 QString("Atenção!!! Esta codigo de conta não está cadastrado no sistema. Verifique!!!"));
        QCOMPARE(f->TxtCp->text(), QString());
        escreve(f->TxtCp, "1");
        f->enterCp();
        QCOMPARE(f->QtdSelecionadas, 1);
        QCOMPARE(f->LstDados->count(), 1);
        QCOMPARE(f->TxtValor->text(), QString("500,00"));
        QVERIFY(f->TxtValor->isEnabled());
        QCOMPARE(f->TxtGrupo->text(), QString("0300"));
        QCOMPARE(f->LblDescGrupo->text(), QString("DESPESAS"));
        QVERIFY(!f->TxtGrupo->isEnabled());
        QVERIFY(!f->CmdGrupo->isEnabled());
        QCOMPARE(f->TxtNominal->text(), QString("Pesos E Companhia Ltda"));
        QCOMPARE(f->TxtObservacao->text(), QString("Compra De Halteres"));
        // The same again, typed.
        escreve(f->TxtCp, "00001");
        t.msgs->answer(0);
        f->enterCp();
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este codigo de conta já foi selecionado para baixa."));
        QCOMPARE(f->LstDados->count(), 1);

        // Title 2 through the lookup.
        t.nav->onOpen["PesquisaDocumentoCP"] = [&] {
            t.ctx.st.CodDocumento = "00002";
            return 1;
        };
        f->CmdPesquisaCP->click();
        QCOMPARE(f->QtdSelecionadas, 2);
        QCOMPARE(f->TxtValor->text(), QString("600,00"));
        QVERIFY(!f->TxtValor->isEnabled());
        QCOMPARE(f->TxtGrupo->text(), QString());
        QVERIFY(f->TxtGrupo->isEnabled());
        QCOMPARE(f->TxtNominal->text(), QString());
        QCOMPARE(f->TxtObservacao->text(), QString());
        // Again through the lookup: refused with its own wording.
        t.msgs->answer(0);
        f->CmdPesquisaCP->click();
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este código de conta já foi selecionado para baixa."));

        // Another workstation's choice does not show here.
        t.ctx.workstation = "CAIXA2";
        QCOMPARE(escolheTitulo(t.ctx, "1").value, Escolha::Escolhido);
        t.ctx.workstation = "CAIXA1";

        // Title 1 removed: back to one title, the remaining one's balance.
        f->LstDados->setCurrentRow(0);
        f->retiraDaLista();
        QCOMPARE(f->QtdSelecionadas, 1);
        QCOMPARE(f->TxtValor->text(), QString("100,00"));
        QVERIFY(f->TxtValor->isEnabled());
        QCOMPARE(f->TxtGrupo->text(), QString("0300"));
        // The last one removed: nothing chosen, the amount and account free again.
        f->LstDados->setCurrentRow(0);
        f->retiraDaLista();
        QCOMPARE(f->QtdSelecionadas, 0);
        QCOMPARE(f->LstDados->count(), 0);
        QCOMPARE(f->TxtValor->text(), QString());
        QCOMPARE(f->TxtGrupo->text(), QString());
        QVERIFY(f->TxtGrupo->isEnabled());
        // A lookup closed without a choice moves on to the number, which sends the
        // focus back along the boxes it waits for: no account, agency or bank yet.
        t.nav->onOpen["PesquisaDocumentoCP"] = [] { return 0; };
        f->CmdPesquisaCP->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtCheque);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f->TxtBanco);
        f->reject();
        t.ctx.workstation = "CAIXA2";
        QCOMPARE(selecionados(t.ctx).value.size(), 1); // closing CAIXA1 kept CAIXA2's
    }

    // A new number typed with titles chosen opens the boxes but for what the titles
    // fix: one title its budget account, several their total. Typed on as the clerk
    // does, the company's Enter skips a closed account; the cheque and its bank entry
    // keep the account and the amount the titles gave.
    void numeroNovoComTitulos_data()
    {
        QTest::addColumn<int>("titulos");
        // Before the number: the lookup button closed without a choice, or "Não" and
        // a new number (which open every box), then "Sim" again.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("grupo"); // the account stored
        QTest::addColumn<qint64>("valor");
        QTest::newRow("um título") << 1 << "" << "0300" << qint64(50000);
        QTest::newRow("um título, depois da pesquisa") << 1 << "pesquisa" << "0300" << qint64(50000);
        QTest::newRow("um título, Não e Sim de novo") << 1 << "não" << "0300" << qint64(50000);
        QTest::newRow("dois títulos") << 2 << "" << "0001" << qint64(60000);
        QTest::newRow("dois títulos, Não e Sim de novo") << 2 << "não" << "0001" << qint64(60000);
    }
    void numeroNovoComTitulos()
    {
        QFETCH(int, titulos);
        QFETCH(QString, antes);
        QFETCH(QString, grupo);
        QFETCH(qint64, valor);
        TestContext t;
        Impressoes imp;
        auto f = abreCheque(t, true);
        QVERIFY(f);
        QVERIFY(t.db().table("PlanoConta").insert({{"Codigo", "0001"}, {"Descricao", "RECEITAS"}, {"Tipo", "C"}}).ok());
        outroTitulo(t, "00002", 10000);
        preencheCheque(*f, "", "");
        f->OptSim->click();
        for (int i = 1; i <= titulos; ++i) {
            escreve(f->TxtCp, QString::number(i));
            f->enterCp();
        }
        QCOMPARE(f->QtdSelecionadas, titulos);
        if (antes == "pesquisa") {
            t.nav->onOpen["PesquisaCheque"] = [] { return 0; };
            f->CmdCheque->click();
        } else if (antes == "não") {
            f->OptNao->click();
            foca(f->TxtCheque);
            digita(f->TxtCheque, "000199");
            enter(f->TxtCheque);
            QVERIFY(f->TxtGrupo->isEnabled() && f->TxtValor->isEnabled());
            QVERIFY(f->TxtGrupo->text().isEmpty());
            f->OptSim->click();
        }
        QCOMPARE(f->TxtGrupo->text(), titulos == 1 ? QString("0300") : QString());
        QCOMPARE(f->TxtValor->text(), titulos == 1 ? QString("500,00") : QString("600,00"));
        QWidget *fechada = titulos == 1 ? static_cast<QWidget *>(f->TxtGrupo) : f->TxtValor;
        QVERIFY(!fechada->isEnabled());

        foca(f->TxtCheque);
        escreve(f->TxtCheque, QString());
        digita(f->TxtCheque, "000200");
        enter(f->TxtCheque);
        QCOMPARE(QApplication::focusWidget(), f->TxtData);
        QVERIFY(!fechada->isEnabled());
        QCOMPARE(f->CmdGrupo->isEnabled(), titulos > 1);
        QCOMPARE(f->TxtValor->isEnabled(), titulos == 1);
        QCOMPARE(f->TxtGrupo->isEnabled(), titulos > 1);
        for (QWidget *w : std::initializer_list<QWidget *>{f->TxtData, f->TxtEmpresa, f->TxtAutoriza, f->TxtNominal,
                                                           f->TxtObservacao, f->CmdEmpresa, f->CmdAutoriza})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // Leaving the number box keeps them so as well.
        foca(f->TxtCheque);
        foca(f->TxtData);
        QVERIFY(!fechada->isEnabled());

        digita(f->TxtData, "10032024");
        enter(f->TxtData);
        if (titulos == 1) {
            QCOMPARE(QApplication::focusWidget(), f->TxtValor);
            enter(f->TxtValor);
        }
        // With the total fixed the account comes next, and it waits for the company.
        QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
        digita("001");
        enter(f->TxtEmpresa);
        if (titulos > 1) {
            QCOMPARE(QApplication::focusWidget(), f->TxtGrupo);
            digita("1");
            enter(f->TxtGrupo);
        }
        QCOMPARE(QApplication::focusWidget(), f->TxtAutoriza);
        digita("004");
        enter(f->TxtAutoriza);
        QCOMPARE(QApplication::focusWidget(), f->TxtNominal);
        QCOMPARE(f->TxtGrupo->text(), grupo);
        QVERIFY(f->CmdGravar->isEnabled());
        f->CmdGravar->click();

        auto c = buscaCheque(t.db(), chaveCheque("000200"));
        QVERIFY(c.ok());
        QVERIFY(c.value);
        QCOMPARE(c.value->text("Grupo"), grupo);
        QCOMPARE(c.value->money("Valor"), Money::fromCents(valor));
        const auto e = guardado(t.db(), chave(AccountKey{}, "001", "000200"));
        QVERIFY(e);
        QCOMPARE(e->text("grupo"), grupo);
        QCOMPARE(e->money("valor"), Money::fromCents(valor));
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("S"));
    }

    // Chosen titles paid by the cheque and reopened by its delete.
    void pagaEReabre()
    {
        TestContext t;
        Impressoes imp;
        auto f = abreCheque(t);
        QVERIFY(f);
        preencheCheque(*f, "000100", "");
        f->OptSim->click();
        escreve(f->TxtCp, "1");
        f->enterCp();
        escreve(f->TxtCheque, "000100");
        escreve(f->TxtEmpresa, "001");
        f->CmdGravar->click();
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("S"));
        QVERIFY(!f->OptSim->isChecked());
        QVERIFY(selecionados(t.ctx).value.isEmpty());
        t.nav->onOpen["PesquisaCheque"] = [&] {
            t.ctx.st.NumCheque = "000100";
            return 1;
        };
        f->CmdCheque->click();
        t.msgs->answer(6);
        f->CmdExcluir->click();
        QCOMPARE(tituloGuardado(t).text("Baixado"), QString("N"));
        QCOMPARE(tituloGuardado(t).money("ValorAtual"), Money::fromCents(50000));
    }

    // The buttons wait for the boxes they depend on.
    void botoesEsperam()
    {
        TestContext t;
        auto f = abreCheque(t);
        QVERIFY(f);
        f->CmdAgencia->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtBanco);
        f->CmdEmpresa->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtValor);
        f->CmdGrupo->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtCheque);
        f->CmdAutoriza->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtGrupo);
        f->CmdCalendario1->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtCheque);
        f->CmdCheque->click();
        QCOMPARE(QApplication::focusWidget(), f->TxtConta);
        QVERIFY(t.nav->opened.isEmpty());

        // The bank lookup hands back "1": written "001" with its short name.
        t.nav->onOpen["PesquisaBanco"] = [&] {
            t.ctx.st.CodBanco = "1";
            return 1;
        };
        f->CmdBanco->click();
        QCOMPARE(f->TxtBanco->text(), QString("001"));
        QCOMPARE(f->LblDescBanco->text(), QString("BB"));
        QCOMPARE(f->NomeBanco, QString("Banco do Brasil"));
        t.nav->onOpen["PesquisaAgencia"] = [&] {
            t.ctx.st.CodAgencia = "1234";
            return 1;
        };
        f->CmdAgencia->click();
        QCOMPARE(f->LblDescAgencia->text(), QString("CENTRO"));
        QCOMPARE(f->CidadeAgencia, QString("Porto Alegre"));
        // The company lookup closed without a choice.
        escreve(f->TxtValor, "10,00");
        t.nav->onOpen["PesquisaEmpresa"] = [] { return 0; };
        f->CmdEmpresa->click();
        QCOMPARE(f->TxtEmpresa->text(), QString());
        QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
        // The calendar closed without a date keeps the box.
        escreve(f->TxtCheque, "000100");
        f->TxtData->setTexto("01/03/2024");
        t.nav->onOpen["FrmCalen"] = [] { return 0; };
        f->CmdCalendario1->click();
        QCOMPARE(f->TxtData->texto(), QString("01/03/2024"));
        // The account-plan lookup: type and description.
        t.nav->onOpen["PesquisaPlanoConta"] = [&] {
            t.ctx.st.CodPlanoConta = "300";
            return 1;
        };
        f->CmdGrupo->click();
        QCOMPARE(f->TxtGrupo->text(), QString("0300"));
        QCOMPARE(f->TipoGrupo, QString("D"));
        QVERIFY(t.ctx.st.CodPlanoConta.isEmpty());
    }

    // The issued-cheque lookup lists the account's cheques and hands one back.
    void pesquisaCheque()
    {
        TestContext t;
        cadastrosDoCheque(t);
        Cheque a = chequePadrao("000100", 10000);
        Cheque b = chequePadrao("000200", 5000);
        QVERIFY(gravaCheque(t.ctx, a, Modo::Avulso, false).gravado());
        QVERIFY(gravaCheque(t.ctx, b, Modo::Avulso, false).gravado());
        AccountKey k;
        t.ctx.st.CodBanco = k.banco;
        t.ctx.st.CodAgencia = k.agencia;
        t.ctx.st.CodConta = k.conta;
        auto d = abreForm<FormBase>(t, "PesquisaCheque");
        QVERIFY(d);
        auto *lista = d->findChild<QListWidget *>("LstDocumento");
        QCOMPARE(lista->count(), 4);
        QCOMPARE(d->windowTitle(), QString("Pesquisa de Cheques Emitidos"));
        // A single click hands nothing back.
        lista->setCurrentRow(1);
        QVERIFY(t.ctx.st.NumCheque.isEmpty());
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(t.ctx.st.NumCheque, QString("000200    "));
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The total line hands back blanks.
        t.ctx.st.NumCheque.clear();
        auto e = abreForm<FormBase>(t, "PesquisaCheque");
        auto *l2 = e->findChild<QListWidget *>("LstDocumento");
        l2->setCurrentRow(3);
        QTest::keyClick(l2, Qt::Key_Return);
        QCOMPARE(t.ctx.st.NumCheque.trimmed(), QString());
        // The return button leaves the hand-back as it was.
        t.ctx.st.NumCheque = "x";
        auto g = abreForm<FormBase>(t, "PesquisaCheque");
        g->findChild<QListWidget *>("LstDocumento")->setCurrentRow(0);
        g->findChild<QToolButton *>("CmdVoltar")->click();
        QCOMPARE(g->result(), int(QDialog::Rejected));
        QCOMPARE(t.ctx.st.NumCheque, QString("x"));
    }

    // A delete refused by the bank side changes nothing and clears the cheque.
    void exclusaoRecusada()
    {
        TestContext t;
        cadastrosDoCheque(t);
        Cheque a = chequePadrao("000100", 10000);
        QVERIFY(gravaCheque(t.ctx, a, Modo::Avulso, false).gravado());
        QVERIFY(BankLedger(t.ctx).reconcile(chave(AccountKey{}, "001", "000100")).done());
        const QString antes = retratoEmissao(t.db());
        auto f = abreForm<FrmImpChequeA>(t, "FrmImpChequeA");
        QVERIFY(f);
        preencheCheque(*f, "000100", "100,00");
        t.msgs->answer(6);
        t.msgs->answer(0);
        f->CmdExcluir->click();
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoConciliado));
        QCOMPARE(retratoEmissao(t.db()), antes);
        QCOMPARE(f->TxtCheque->text(), QString());
        QCOMPARE(f->TxtConta->text(), AccountKey{}.conta);
        // A number changed to one not issued: the refusal before the question.
        preencheCheque(*f, "000999", "100,00");
        t.msgs->answer(0);
        f->exclui();
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(TextoNaoEncontrado));
        QCOMPARE(f->TxtCheque->text(), QString());
    }
};

QTEST_MAIN(TstFrmImpChequeA)
#include "tst_frmimpchequea.moc"
