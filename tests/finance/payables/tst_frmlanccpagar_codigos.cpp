// The ten code boxes of the payables screen, the title's five and the payment's
// five, from one table of cases; then what only the payment's have: the bank
// chain, the skipped bank part and the debit histories.
#include "LancPagarTela.h"
#include "core/AppContext.h"
#include "finance/payables/CamposCodigoPagar.h"
#include <QLabel>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {

// Every register the ten boxes seek, besides the fixture's supplier, account,
// histories and title 00001.
void cadastros(TestContext &t)
{
    cadastrosDaTela(t);
    AccountKey k;
    QVERIFY(t.db().table("Banco").insert({{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}}).ok());
    QVERIFY(t.db().table("Banco").insert({{"codigo", "237"}, {"nome", "Bradesco"}, {"abreviacao", "BRADESCO"}}).ok());
    QVERIFY(t.db().table("agencia").insert({{"codigo", "001"}, {"agencia", k.agencia}, {"nome", "CENTRO"}}).ok());
    historico(t, "050", "C", "DEPOSITO");
}

// One member: what is typed, the code it becomes, the description, where Enter and
// the button lead, and a code that is not registered.
struct Membro {
    QString caixa, digitado, codigo, descricao, proximo, proximoBotao, ausente;
};

QList<Membro> membros()
{
    return {
        {"TxtEmpresa", "1", "001", "KELMO", "TxtDocumento", "TxtDocumento", "9"},
        {"TxtTipoDoc", "1", "001", "NOTA", "TxtFornecedor", "TxtFornecedor", "9"},
        {"TxtFornecedor", "7", "00007", "PESOS & CIA", "TxtGrupo", "TxtGrupo", "9"},
        {"TxtGrupo", "300", "0300", "DESPESAS", "TxtAutoriza", "TxtAutoriza", "12"},
        {"TxtAutoriza", "3", "003", "CARLOS", "TxtObservacao", "TxtObservacao", "9"},
        {"TxtAutorizaP", "4", "004", "ANA", "TxtJuros", "TxtJuros", "9"},
        {"TxtBanco", "1", "001", "BB", "TxtAgencia", "TxtAgencia", "9"},
        // Agency and account are sought as typed, within the bank (and agency) before them.
        {"TxtAgencia", "1234", "1234", "CENTRO", "TxtConta", "TxtConta", "0001234"},
        {"TxtConta", "56789-0", "56789-0", "ACADEMIA KELMO", "TxtEmBanco", "TxtHistorico", "56789"},
        {"TxtHistorico", "2", "002", "DEBITO", "TxtDocumentoP", "TxtHistorico", "9"},
    };
}

// Title 00001 in the paying mode, the panel filled up to the bank document: the
// company's account preset, a bank part of 100,00 under history 002.
void noPainel(FrmLancCPagar &f)
{
    pagando(f);
    escreve(f.TxtEmBanco, "100,00");
    escreve(f.TxtHistorico, "002");
}

bool doPagamento(const QString &caixa)
{
    const CampoCodigo *c = campoCodigo(caixa);
    return c && c->pagamento;
}

} // namespace

class TstFrmLancCPagarCodigos : public QObject {
    Q_OBJECT
private slots:
    void tabelaDosDez()
    {
        QCOMPARE(camposCodigo().size(), 10);
        QStringList caixas;
        for (const CampoCodigo &c : camposCodigo())
            caixas << c.caixa;
        QStringList esperadas;
        for (const Membro &m : membros())
            esperadas << m.caixa;
        QCOMPARE(caixas, esperadas);
    }

    void casos_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("caso");
        for (const Membro &m : membros())
            for (const char *caso : {"enter achado", "enter não cadastrado, não", "enter não cadastrado, sim",
                                     "enter vazio: pesquisa", "enter vazio: pesquisa sem escolha",
                                     "sai não cadastrado", "botão", "letras"})
                QTest::newRow(qPrintable(m.caixa + ": " + caso)) << m.caixa << QString::fromUtf8(caso);
    }
    void casos()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, caso);
        Membro m;
        for (const Membro &x : membros())
            if (x.caixa == caixa)
                m = x;
        const CampoCodigo &spec = *campoCodigo(caixa);
        TELA_PAGAR(t, f, cadastros);
        if (doPagamento(caixa))
            noPainel(f);
        else
            tituloNovo(f);
        auto *c = f.findChild<QLineEdit *>(caixa);
        auto *rotulo = f.findChild<QLabel *>(spec.descricao);
        auto *botao = f.findChild<QToolButton *>(spec.botao);
        // The bank's own box is emptied last, so that its chain keeps the company's account.
        escreve(c, QString());
        foca(c);
        QTRY_COMPARE(focado(), caixa);
        QVERIFY(rotulo->text().isEmpty());
        t.nav->opened.clear();
        QString AppState::*devolucao = spec.devolucao;
        auto devolve = [&](const QString &codigo) {
            return [&t, devolucao, codigo] {
                t.ctx.st.*devolucao = codigo;
                return 1;
            };
        };

        if (caso == "enter achado") {
            escreve(c, m.digitado);
            enter(c);
            QCOMPARE(c->text(), m.codigo);
            QTRY_COMPARE(focado(), m.proximo);
            QTRY_COMPARE(rotulo->text(), m.descricao);
            QVERIFY(t.msgs->shown.isEmpty());
        } else if (caso.startsWith("enter não cadastrado")) {
            const bool sim = caso.endsWith("sim");
            escreve(c, m.ausente);
            t.msgs->answer(sim ? 6 : 7);
            if (sim)
                t.nav->onOpen[spec.cadastro] = devolve(m.codigo);
            enter(c);
            QCOMPARE(t.msgs->shown.size(), 1);
            QCOMPARE(t.msgs->lastText(), spec.pergunta);
            QCOMPARE(t.msgs->lastStyle(), 36);
            if (!sim) {
                QVERIFY(c->text().isEmpty());
                QVERIFY(t.nav->opened.isEmpty());
                QTRY_COMPARE(focado(), caixa);
            } else {
                QCOMPARE(t.nav->opened, QStringList{spec.cadastro});
                QCOMPARE(c->text(), m.codigo);
                QTRY_COMPARE(focado(), m.proximo);
                QTRY_COMPARE(rotulo->text(), m.descricao);
                // The payment's registers leave their hand-back variable empty.
                if (spec.pagamento)
                    QVERIFY((t.ctx.st.*devolucao).isEmpty());
            }
        } else if (caso == "enter vazio: pesquisa") {
            t.nav->onOpen[spec.pesquisa] = devolve(m.digitado);
            enter(c);
            QCOMPARE(t.nav->opened, QStringList{spec.pesquisa});
            QCOMPARE(c->text(), m.codigo);
            QTRY_COMPARE(focado(), m.proximo);
            QTRY_COMPARE(rotulo->text(), m.descricao);
        } else if (caso == "enter vazio: pesquisa sem escolha") {
            t.nav->onOpen[spec.pesquisa] = devolve(QString());
            enter(c);
            QCOMPARE(t.nav->opened, QStringList{spec.pesquisa});
            QVERIFY(c->text().isEmpty());
            // The bank box skips the bank part (the remainder is not "0,00").
            QTRY_COMPARE(focado(), caixa == "TxtBanco" ? QString("TxtEmOutros") : caixa);
        } else if (caso == "sai não cadastrado") {
            escreve(c, m.ausente);
            t.msgs->answer(0);
            f.CmdLimpar->setFocus();
            QTRY_COMPARE(t.msgs->lastText(), spec.recusa);
            QCOMPARE(t.msgs->lastStyle(), 16);
            QVERIFY(c->text().isEmpty());
            QTRY_COMPARE(focado(), caixa);
            QVERIFY(t.nav->opened.isEmpty());
        } else if (caso == "botão") {
            t.nav->onOpen[spec.pesquisa] = devolve(m.digitado);
            botao->click();
            QCOMPARE(t.nav->opened, QStringList{spec.pesquisa});
            QCOMPARE(c->text(), m.codigo);
            QCOMPARE(rotulo->text(), m.descricao);
            QTRY_COMPARE(focado(), m.proximoBotao);
        } else if (caso == "letras") {
            digita(c, "1x ");
            QCOMPARE(c->text(), spec.numerico ? QString("1") : QString("1x "));
            // A text that is no code written into a numeric box empties it and its label.
            rotulo->setText("ALGO");
            escreve(c, "12a");
            QCOMPARE(c->text().isEmpty(), spec.numerico);
            if (spec.numerico)
                QVERIFY(rotulo->text().isEmpty());
            // Agency and account refuse only a leading blank.
            escreve(c, QString());
            digita(c, " ");
            QVERIFY(c->text().isEmpty());
        }
    }

    // The payment's agency and account typed in another letter case than stored are
    // found, by Enter or on leaving; each box then shows its key as stored.
    void outraCaixa_data()
    {
        QTest::addColumn<bool>("comEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("leaving") << false;
    }
    void outraCaixa()
    {
        QFETCH(bool, comEnter);
        TELA_PAGAR(t, f, cadastros);
        QVERIFY(t.db().table("agencia").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"nome", "SUL"}}).ok());
        QVERIFY(t.db().table("ContaCorrente").insert({{"codigo", "001"}, {"agencia", "AB12"}, {"conta", "45678-X"},
                                                      {"correntista", "LETRAS"}}).ok());
        noPainel(f);
        escreve(f.TxtAgencia, QString());
        foca(f.TxtAgencia);
        digita(f.TxtAgencia, "ab12");
        if (comEnter)
            enter(f.TxtAgencia);
        else
            foca(f.TxtConta);
        QCoreApplication::processEvents();
        QCOMPARE(f.TxtAgencia->text(), QString("AB12"));
        QCOMPARE(f.LblDescAgencia->text(), QString("SUL"));
        QCOMPARE(focado(), QString("TxtConta"));
        digita(f.TxtConta, "45678-x");
        if (comEnter)
            enter(f.TxtConta);
        else
            f.CmdLimpar->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(f.TxtConta->text(), QString("45678-X"));
        QCOMPARE(f.LblDescConta->text(), QString("LETRAS"));
        QVERIFY(t.msgs->shown.isEmpty());
    }

    // Entered while the field before it is empty, a box sends the focus there.
    void guardas_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("guarda");
        QTest::newRow("documento") << "TxtDocumento" << "TxtEmpresa";
        QTest::newRow("empresa") << "TxtEmpresa" << "TxtControle";
        QTest::newRow("fornecedor") << "TxtFornecedor" << "TxtTipoDoc";
        QTest::newRow("observação") << "TxtObservacao" << "TxtAutoriza";
        QTest::newRow("emissão") << "TxtEmissao" << "TxtGrupo";
        QTest::newRow("vencimento") << "TxtVencimento" << "TxtEmissao";
        QTest::newRow("parcelas") << "TxtParcela" << "TxtEmissao";
        QTest::newRow("valor") << "TxtValor" << "TxtVencimento";
        QTest::newRow("autoriza pagto") << "TxtAutorizaP" << "TxtPagamento";
        QTest::newRow("banco") << "TxtBanco" << "TxtAutorizaP";
        QTest::newRow("agência") << "TxtAgencia" << "TxtBanco";
        QTest::newRow("conta") << "TxtConta" << "TxtAgencia";
        QTest::newRow("histórico") << "TxtHistorico" << "TxtEmBanco";
        QTest::newRow("juros") << "TxtJuros" << "TxtAutorizaP";
        QTest::newRow("outros") << "TxtEmOutros" << "TxtAutorizaP";
        QTest::newRow("documento do banco") << "TxtDocumentoP" << "TxtHistorico";
    }
    void guardas()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, guarda);
        TELA_PAGAR(t, f, cadastros);
        auto *c = f.findChild<QLineEdit *>(caixa);
        auto *g = f.findChild<QLineEdit *>(guarda);
        const bool painel = c->parentWidget() == f.FraBaixa;
        if (painel)
            noPainel(f);
        else
            tituloNovo(f);
        f.CmdLimpar->setFocus();
        QCoreApplication::processEvents();
        escreve(g, qobject_cast<DateBox *>(g) ? QString(DateBox::Vazia) : QString());
        foca(c);
        QTRY_COMPARE(focado(), guarda);
    }

    void cadeiaDoBanco()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        AccountKey k;
        QCOMPARE(f.TxtBanco->text(), k.banco);
        QCOMPARE(f.LblDescBanco->text(), QString("BB"));
        QCOMPARE(f.LblDescAgencia->text(), QString("CENTRO"));
        QCOMPARE(f.LblDescConta->text(), QString("ACADEMIA KELMO"));
        // Another bank keeps agency, account and labels until they are checked again.
        escreve(f.TxtBanco, "237");
        QCOMPARE(f.TxtAgencia->text(), k.agencia);
        QCOMPARE(f.TxtConta->text(), k.conta);
        QCOMPARE(f.LblDescAgencia->text(), QString("CENTRO"));
        // ... and then the agency is sought within bank 237, where it is not.
        foca(f.TxtAgencia);
        t.msgs->answer(0);
        f.TxtConta->setFocus();
        QTRY_COMPARE(t.msgs->lastText(), QString("Atenção!!! Esta agência não está cadastrada."));
        QVERIFY(f.TxtAgencia->text().isEmpty());
        QVERIFY(f.TxtConta->text().isEmpty()); // emptied with the agency
        QVERIFY(f.LblDescAgencia->text().isEmpty());
        QVERIFY(f.LblDescConta->text().isEmpty());
        // Emptying the bank empties the whole chain.
        escreve(f.TxtBanco, "001");
        escreve(f.TxtAgencia, k.agencia);
        escreve(f.TxtConta, k.conta);
        f.LblDescBanco->setText("BB");
        escreve(f.TxtBanco, QString());
        QVERIFY(f.TxtAgencia->text().isEmpty());
        QVERIFY(f.TxtConta->text().isEmpty());
        QVERIFY(f.LblDescBanco->text().isEmpty());

        // The lookups are given the chain before them; the buttons leave the filters empty.
        QString filtroBanco, filtroAgencia;
        t.nav->onOpen["PesquisaAgencia"] = [&] {
            filtroBanco = t.ctx.st.CodBanco;
            t.ctx.st.CodAgencia = k.agencia;
            return 1;
        };
        t.nav->onOpen["PesquisaConta"] = [&] {
            filtroBanco = t.ctx.st.CodBanco;
            filtroAgencia = t.ctx.st.CodAgencia;
            t.ctx.st.CodConta = k.conta;
            return 1;
        };
        escreve(f.TxtBanco, "001");
        f.CmdAgencia->click();
        QCOMPARE(filtroBanco, QString("001"));
        QCOMPARE(f.TxtAgencia->text(), k.agencia);
        QCOMPARE(f.LblDescAgencia->text(), QString("CENTRO"));
        QVERIFY(t.ctx.st.CodBanco.isEmpty());
        QCOMPARE(t.ctx.st.CodAgencia, k.agencia);
        QTRY_COMPARE(focado(), QString("TxtConta"));
        filtroBanco.clear();
        f.CmdConta->click();
        QCOMPARE(filtroBanco, QString("001"));
        QCOMPARE(filtroAgencia, k.agencia);
        QCOMPARE(f.TxtConta->text(), k.conta);
        QVERIFY(t.ctx.st.CodBanco.isEmpty());
        QVERIFY(t.ctx.st.CodAgencia.isEmpty());
        QCOMPARE(t.ctx.st.CodConta, k.conta);
        // The account's button leads to the history, which waits for the bank amount.
        escreve(f.TxtEmBanco, QString());
        f.CmdConta->click();
        QTRY_COMPARE(focado(), QString("TxtEmBanco"));
        // Enter's lookup of the agency keeps the bank it was given.
        escreve(f.TxtAgencia, QString());
        foca(f.TxtAgencia);
        enter(f.TxtAgencia);
        QCOMPARE(t.ctx.st.CodBanco, QString("001"));
        QCOMPARE(f.TxtAgencia->text(), k.agencia);
        QTRY_COMPARE(focado(), QString("TxtConta"));
    }

    // Enter in the empty bank box with nothing picked: on to the other means while
    // something is left to pay, else to the payment command.
    void bancoPulado_data()
    {
        QTest::addColumn<QString>("restante");
        QTest::addColumn<QString>("foco");
        QTest::newRow("resta pagar") << "400,00" << "TxtEmOutros";
        QTest::newRow("nada resta") << "0,00" << "CmdBaixar";
    }
    void bancoPulado()
    {
        QFETCH(QString, restante);
        QFETCH(QString, foco);
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        escreve(f.TxtBanco, QString());
        escreve(f.TxtValorRestante, restante);
        foca(f.TxtBanco);
        t.nav->onOpen["PesquisaBanco"] = [] { return 0; };
        enter(f.TxtBanco);
        QVERIFY(f.TxtBanco->text().isEmpty());
        QTRY_COMPARE(focado(), foco);
    }

    // Debit histories only: a credit history is refused when the box is left,
    // however it got there.
    void historicoDeCredito_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("digitado") << "digitado";
        QTest::newRow("pesquisa do enter") << "enter";
        QTest::newRow("botão") << "botão";
    }
    void historicoDeCredito()
    {
        QFETCH(QString, como);
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        escreve(f.TxtHistorico, QString());
        foca(f.TxtHistorico);
        t.nav->onOpen["PesquisaHistorico"] = [&] {
            t.ctx.st.CodHistorico = "050";
            return 1;
        };
        t.msgs->answer(0);
        if (como == "digitado") {
            escreve(f.TxtHistorico, "50");
            f.TxtConciliar->setFocus();
        } else if (como == "enter") {
            enter(f.TxtHistorico);
        } else {
            // As with the mouse, the focus leaves the box for the button first.
            f.CmdLimpar->setFocus();
            QCoreApplication::processEvents();
            f.CmdHistorico->click();
            // The pick shows the history and the focus ends back in its box.
            QCOMPARE(f.LblDescHistorico->text(), QString("DEPOSITO"));
            QVERIFY(t.ctx.st.CodHistorico.isEmpty());
            QTRY_COMPARE(focado(), QString("TxtHistorico"));
            f.TxtConciliar->setFocus();
        }
        QTRY_COMPARE(t.msgs->lastText(), QString::fromUtf8(TextoHistoricoCredito));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(f.TxtHistorico->text().isEmpty());
        QVERIFY(f.LblDescHistorico->text().isEmpty());
        QTRY_COMPARE(focado(), QString("TxtHistorico"));
        // A debit history passes.
        escreve(f.TxtHistorico, "1");
        f.TxtConciliar->setFocus();
        QTRY_COMPARE(f.LblDescHistorico->text(), QString("CHEQUE"));
        QCOMPARE(f.TxtHistorico->text(), QString("001"));
    }

    void autorizadorDoBotaoSemEscolha()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        f.LblDescAutorizaP->setText("ANA");
        t.nav->onOpen["PesquisaAutorizador"] = [] { return 0; };
        f.CmdAutorizaP->click();
        QVERIFY(f.TxtAutorizaP->text().isEmpty());
        QVERIFY(f.LblDescAutorizaP->text().isEmpty());
        QTRY_COMPARE(focado(), QString("TxtAutorizaP"));
        // Without a payment date the button only sends the focus there.
        escreve(f.TxtPagamento, QString(DateBox::Vazia));
        t.nav->opened.clear();
        f.CmdAutorizaP->click();
        QVERIFY(t.nav->opened.isEmpty());
        QTRY_COMPARE(focado(), QString("TxtPagamento"));
    }

    void bancoDigitadoEPreenchido()
    {
        TELA_PAGAR(t, f, cadastros);
        noPainel(f);
        escreve(f.TxtBanco, QString());
        foca(f.TxtBanco);
        digita(f.TxtBanco, "237");
        f.TxtAgencia->setFocus();
        QTRY_COMPARE(f.LblDescBanco->text(), QString("BRADESCO"));
        QCOMPARE(f.TxtBanco->text(), QString("237"));
        QVERIFY(t.msgs->shown.isEmpty());
    }
};

QTEST_MAIN(TstFrmLancCPagarCodigos)
#include "tst_frmlanccpagar_codigos.moc"
