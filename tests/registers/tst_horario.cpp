#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "registers/horarios/FrmHorario.h"
#include "registers/horarios/HorarioRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QCheckBox>
#include <QListWidget>
#include <QScrollBar>

using namespace kelmo;
using namespace kelmo::horarios;
using namespace kelmo::test;

namespace {
Faixa faixa(const QString &de, const QString &ate, std::array<bool, 7> dias = {1, 1, 1, 1, 1, 1, 1})
{
    Faixa f;
    f.inicio = de;
    f.fim = ate;
    f.dias = dias;
    return f;
}

// Stores a timetable directly, as another workstation would.
void poe(TestContext &t, const QString &codigo, const QString &nome, QList<Faixa> faixas = {})
{
    Horario h{codigo, nome, faixas};
    if (h.faixas.isEmpty())
        h.faixas = {faixa("08:00", "12:00")};
    QVERIFY(grava(t.ctx, h, true).feito());
    QCOMPARE(h.codigo, codigo);
}

// The bands stored for a code, as "Item HoraMin-HoraMax days" lines in item order.
QStringList itens(TestContext &t, const QString &codigo)
{
    QStringList out;
    const auto rows = t.db().table("HorarioItens").rows("HorarioItens1", {codigo});
    for (const Row &r : rows.value) {
        QString dias;
        for (const QString &d : kDias)
            dias += r.yes(d) ? u'1' : u'0';
        out << QStringLiteral("%1 %2-%3 %4")
                   .arg(r.integer("Item"))
                   .arg(r.value("HoraMin").toTime().toString("HH:mm"), r.value("HoraMax").toTime().toString("HH:mm"),
                        dias);
    }
    return out;
}

QString nomeDe(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Horario").seek("Horario1", {codigo});
    return r.value ? r.value->text("Nome") : QStringLiteral("<nenhum>");
}

const QString kFaixasFalhou = "Atenção!!! Ocorreu um problema no salvamento das faixas deste horário.";
const QString kRegistroFalhou = "Atenção!!! Ocorreu um problema no salvamento deste registro.";
const QString kSoUma = "Não é permitido remover todas as faixas de horários. Deve haver ao menos uma faixa de horário.";
const QString kHoraInvalida = "Hora inválida. Digite a hora no formato 'hh:mm'.";

// Types into a masked time box from its first position.
// Messages answered as the scripted ones are, each shown as the program's are: a
// window in front of the form while it asks, closed again; the form stays at the
// back, with no focus event, until abre() brings it to the front.
class MensagensNaFrente : public ScriptedMessages {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        QWidget caixa;
        caixa.resize(200, 100);
        caixa.show();
        QApplication::setActiveWindow(&caixa);
        (void)QTest::qWaitForWindowActive(&caixa);
        return ScriptedMessages::show(text, style, title);
    }
};

void mensagensNaFrente(TestContext &t)
{
    auto m = std::make_unique<MensagensNaFrente>();
    t.msgs = m.get();
    t.ctx.messages = std::move(m);
}

void digitaHora(MaskedEdit *box, const QString &texto)
{
    foca(box);
    box->setCursorPosition(0);
    digita(box, texto);
}

} // namespace

class TstHorario : public QObject {
    Q_OBJECT
private slots:
    void proximoCodigo_();
    void gravaComFaixas();
    void alteraRenumeraERemoveSobras();
    void codigoTomadoVaiParaOProximo();
    void checaCampos_();
    void falhaNasFaixasDesfazTudo();
    void falhaNoRegistroPerguntaETentaDeNovo();
    void excluiTudo();
    void pesquisaLinhas();
    void formAbreEmBranco();
    void caixaDoCodigo();
    void falhaAoLerOProximoCodigoEhDita();
    void grade();
    void caixasDeHora();
    void gravaPeloForm();
    void desfechoIncertoApuradoAntes_data();
    void desfechoIncertoApuradoAntes();
    void outroHorarioDepoisDoCorte_data() { linhasDoCorteEOutroRegistro(); }
    void outroHorarioDepoisDoCorte();
    void pesquisaPeloForm();
    void excluiPeloForm();
    void caixaDeMensagemNaFrente_data();
    void caixaDeMensagemNaFrente();
    void trocaDeCodigoTemLimite();
    void direitoRecusadoLimpa();
    void teclas();
    void faixasSaemComOLacoRodando_data();
    void faixasSaemComOLacoRodando();
    void linhaQueSaiNaoRecebeMaisNada();
    void corteNaExclusao_data() { linhasDoCorteEOutroRegistro(); }
    void corteNaExclusao();
};

void TstHorario::proximoCodigo_()
{
    TestContext t;
    QCOMPARE(*gerador().proximo(t.db()), 1);
    QCOMPARE(*gerador().proposta(t.db()), QString("000001"));
    poe(t, "000009", "Manhã");
    poe(t, "000002", "Tarde");
    QCOMPARE(*gerador().proximo(t.db()), 10);
}

void TstHorario::gravaComFaixas()
{
    TestContext t;
    // Over midnight, a single instant and two identical bands are all saved as typed.
    Horario h{"000001", "Noturno",
              {faixa("22:00", "02:00", {0, 1, 0, 1, 0, 1, 0}), faixa("08:00", "08:00"), faixa("10:00", "11:00"),
               faixa("10:00", "11:00")}};
    QVERIFY(grava(t.ctx, h, true).feito());
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.ctx.st.CodHorario, QString("000001"));
    QCOMPARE(nomeDe(t, "000001"), QString("Noturno"));
    QCOMPARE(itens(t, "000001"), (QStringList{"1 22:00-02:00 0101010", "2 08:00-08:00 1111111",
                                               "3 10:00-11:00 1111111", "4 10:00-11:00 1111111"}));
    auto lido = carrega(t.ctx, "000001");
    QVERIFY(lido.ok() && lido.value);
    QCOMPARE(lido.value->faixas.size(), 4);
    QCOMPARE(lido.value->faixas[0].inicio, QString("22:00"));
    QCOMPARE(lido.value->faixas[0].fim, QString("02:00"));
    QCOMPARE(lido.value->faixas[0].dias, (std::array<bool, 7>{0, 1, 0, 1, 0, 1, 0}));
    QVERIFY(!carrega(t.ctx, "000002").value);
}

void TstHorario::alteraRenumeraERemoveSobras()
{
    TestContext t;
    poe(t, "000001", "Livre", {faixa("06:00", "07:00"), faixa("08:00", "09:00"), faixa("10:00", "11:00")});
    t.ctx.st.CodHorario.clear();
    Horario h{"000001", "Livre Dois", {faixa("06:00", "07:00"), faixa("10:00", "11:00", {1, 0, 0, 0, 0, 0, 0})}};
    QVERIFY(grava(t.ctx, h, false).feito());
    QCOMPARE(t.ctx.st.CodHorario, QString("000001"));
    QCOMPARE(nomeDe(t, "000001"), QString("Livre Dois"));
    QCOMPARE(itens(t, "000001"), (QStringList{"1 06:00-07:00 1111111", "2 10:00-11:00 1000000"}));
    QCOMPARE(t.db().table("Horario").count().value, 1);
    // A band added gets the next item.
    h.faixas << faixa("12:00", "13:00");
    QVERIFY(grava(t.ctx, h, false).feito());
    QCOMPARE(itens(t, "000001").last(), QString("3 12:00-13:00 1111111"));
}

void TstHorario::codigoTomadoVaiParaOProximo()
{
    TestContext t;
    poe(t, "000001", "Primeiro");
    t.ctx.st.CodHorario.clear();
    // The screen proposed 000001 before another workstation stored it.
    Horario h{"000001", "Segundo", {faixa("08:00", "09:00")}};
    QVERIFY(grava(t.ctx, h, true).feito());
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(h.codigo, QString("000002"));
    QCOMPARE(t.ctx.st.CodHorario, QString("000002"));
    QCOMPARE(nomeDe(t, "000001"), QString("Primeiro"));
    QCOMPARE(nomeDe(t, "000002"), QString("Segundo"));
    QCOMPARE(itens(t, "000001"), QStringList{"1 08:00-12:00 1111111"});
    QCOMPARE(itens(t, "000002"), QStringList{"1 08:00-09:00 1111111"});
}

void TstHorario::checaCampos_()
{
    using C = Falta::Campo;
    const Faixa ok = faixa("08:00", "09:00");
    struct Caso {
        Horario h;
        C campo;
        int linha;
        QString texto;
    } casos[] = {
        {{"", "Nome", {ok}}, C::Codigo, -1, "O campo referente ao código do horário não deve ficar vazio."},
        {{"000001", "", {ok}}, C::Nome, -1, "O campo referente ao nome do horário não deve ficar vazio."},
        {{"000001", "N", {ok, faixa("__:__", "09:00")}}, C::Inicio, 1, "Existe uma data mínima que não está preenchida."},
        {{"000001", "N", {ok, faixa("08:00", "__:__")}}, C::Fim, 1, "Existe uma data máxima que não está preenchida."},
        {{"000001", "N", {faixa("08:00", "09:00", {0, 0, 0, 0, 0, 0, 0}), ok}}, C::Dias, 0,
         "Você deve selecionar ao menos um dia da semana em que o intervalo será válido."},
        {{"000001", "N", {ok, faixa("23:00", "01:00", {0, 0, 0, 0, 0, 0, 1})}}, C::Nenhuma, -1, ""},
    };
    for (const Caso &c : casos) {
        const Falta f = checaCampos(c.h);
        QCOMPARE(f.campo, c.campo);
        QCOMPARE(f.linha, c.linha);
        QCOMPARE(f.texto, c.texto);
    }
}

void TstHorario::falhaNasFaixasDesfazTudo()
{
    TestContext t;
    QVERIFY(t.db().exec("DROP TABLE HorarioItens").ok());
    t.ctx.st.CodHorario = "";
    Horario h{"000001", "Manhã", {faixa("08:00", "09:00")}};
    respostas(t, {Resp::Yes, Resp::No}); // tries again once, then gives up
    const Resultado r = grava(t.ctx, h, true);
    QVERIFY(!r.feito());
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->shown[0].style, 52);
    QVERIFY(t.msgs->shown[0].text.startsWith(kFaixasFalhou + "\r\r"));
    QVERIFY(t.msgs->shown[0].text.endsWith("\r\rDeseja tentar novamente?"));
    // Nothing stored, and no code handed back for it.
    QCOMPARE(t.db().table("Horario").count().value, 0);
    QCOMPARE(t.ctx.st.CodHorario, QString());
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstHorario::falhaNoRegistroPerguntaETentaDeNovo()
{
    TestContext t;
    // The header cannot be stored: the table is gone.
    QVERIFY(t.db().exec("ALTER TABLE Horario RENAME TO HorarioFora").ok());
    Horario h{"000001", "Manhã", {faixa("08:00", "09:00")}};
    respostas(t, {Resp::No});
    QVERIFY(!grava(t.ctx, h, true).feito());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith(kRegistroFalhou + "\r\r"));
    QCOMPARE(t.ctx.st.CodHorario, QString());
    QCOMPARE(t.db().table("HorarioItens").count().value, 0);
    // Yes tries again: with the table back the save goes through.
    QVERIFY(t.db().exec("ALTER TABLE HorarioFora RENAME TO Horario").ok());
    QVERIFY(grava(t.ctx, h, true).feito());
    QCOMPARE(t.ctx.st.CodHorario, QString("000001"));
}

void TstHorario::excluiTudo()
{
    TestContext t;
    poe(t, "000001", "Um", {faixa("08:00", "09:00"), faixa("10:00", "11:00")});
    poe(t, "000002", "Dois");
    QVERIFY(exclui(t.ctx, "000001").feito());
    QCOMPARE(nomeDe(t, "000001"), QString("<nenhum>"));
    QVERIFY(itens(t, "000001").isEmpty());
    QCOMPARE(itens(t, "000002").size(), 1);
}

void TstHorario::pesquisaLinhas()
{
    TestContext t;
    const QString longo = QString(50, u'X');
    poe(t, "000001", "Tarde");
    poe(t, "000002", "Manhã");
    poe(t, "000003", "Tarde");
    poe(t, "000004", longo + "Y");
    auto d = abreForm<LookupDialog>(t, "PesquisaHorario");
    QVERIFY(d);
    QCOMPARE(d->lista()->objectName(), QString("CmbHorario"));
    ListaLinhas *l = d->lista()->lista();
    QCOMPARE(l->count(), 4);
    QCOMPARE(l->linha(0), QString("Manhã").leftJustified(50) + " - 000002");
    QVERIFY(l->linha(1).startsWith("Tarde ") && l->linha(2).startsWith("Tarde "));
    QCOMPARE(QSet<QString>({l->linha(1).right(6), l->linha(2).right(6)}),
             QSet<QString>({"000001", "000003"}));
    QCOMPARE(l->linha(3), longo + " - 000004");
    QCOMPARE(l->linha(3).size(), 59);
    // Selecting writes nothing; Enter writes the code and closes.
    t.ctx.st.CodHorario.clear();
    d->lista()->setCurrentIndex(3);
    QCOMPARE(t.ctx.st.CodHorario, QString());
    enter(d->lista()->edicao());
    QCOMPARE(t.ctx.st.CodHorario, QString("000004"));
    QVERIFY(!d->isVisible());

    // Esc leaves the variable as it was.
    auto e = abreForm<LookupDialog>(t, "PesquisaHorario");
    t.ctx.st.CodHorario = "antes";
    e->lista()->setCurrentIndex(0);
    QTest::keyClick(e->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!e->isVisible());
    QCOMPARE(t.ctx.st.CodHorario, QString("antes"));
}

void TstHorario::formAbreEmBranco()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Cadastro de Horários"));
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtDescricao->text(), QString());
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(f->TxtHoraE(1)->texto(), QString("__:__"));
    QCOMPARE(f->TxtHoraS(1)->texto(), QString("__:__"));
    for (int d = 0; d < 7; ++d)
        QVERIFY(f->chkDia(1, d)->isChecked());
    QCOMPARE(botoes(f.get()), QString("1001"));
    QVERIFY(!f->scrFaixas->isVisible());
    // Letters are not taken by the code box.
    digita(f->TxtCodigo, "a");
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
}

void TstHorario::caixaDoCodigo()
{
    TestContext t;
    poe(t, "000009", "Manhã", {faixa("07:00", "08:00"), faixa("18:00", "19:30", {0, 1, 1, 1, 1, 1, 0})});
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    QCOMPARE(f->TxtCodigo->text(), QString("000010"));
    struct Caso { QString digitado, fica; } casos[] = {{"7", "000007"}, {"99", "000010"}, {"", "000010"}};
    for (const Caso &c : casos) {
        foca(f->TxtCodigo);
        f->TxtCodigo->selectAll();
        if (c.digitado.isEmpty())
            QTest::keyClick(f->TxtCodigo, Qt::Key_Delete);
        else
            digita(f->TxtCodigo, c.digitado);
        foca(f->TxtDescricao);
        QCOMPARE(f->TxtCodigo->text(), c.fica);
        QCOMPARE(botoes(f.get()), QString("1001"));
    }
    // A registered code shows the timetable with its bands.
    foca(f->TxtCodigo);
    f->TxtCodigo->selectAll();
    digita(f->TxtCodigo, "9");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("000009"));
    QCOMPARE(f->TxtDescricao->text(), QString("Manhã"));
    QVERIFY(f->TxtDescricao->hasFocus());
    QCOMPARE(botoes(f.get()), QString("0111"));
    QCOMPARE(f->faixas(), 2);
    QCOMPARE(f->TxtHoraE(2)->texto(), QString("18:00"));
    QCOMPARE(f->TxtHoraS(2)->texto(), QString("19:30"));
    QVERIFY(!f->chkDia(2, 0)->isChecked() && f->chkDia(2, 1)->isChecked());
    // Entering the code box again discards it.
    foca(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("000010"));
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(f->TxtDescricao->text(), QString());
}

void TstHorario::grade()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    auto y = [](int twips) { return FormBase::tw(twips); };
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(f->AdicionaFaixa(), n);
    // The 5th row shows the bar and scrolls to rows 2-5, the add button beside row 5.
    QVERIFY(f->scrFaixas->isVisible());
    QCOMPARE(f->scrFaixas->maximum(), 1);
    QCOMPARE(f->scrFaixas->value(), 1);
    QCOMPARE(f->GrpFaixa(1)->y(), y(-5000));
    QCOMPARE(f->GrpFaixa(2)->y(), y(1560));
    QCOMPARE(f->GrpFaixa(5)->y(), y(2685));
    QCOMPARE(f->CmdRemover(5)->y(), y(2685));
    QCOMPARE(f->CmdAdicionar->y(), y(2685));
    // Focus on a hidden row scrolls it into view.
    foca(f->TxtHoraE(1));
    QCOMPARE(f->scrFaixas->value(), 0);
    QCOMPARE(f->GrpFaixa(1)->y(), y(1560));
    // Values shift up when a middle row goes; the bar hides with four rows.
    for (int i = 1; i <= 5; ++i)
        f->TxtHoraE(i)->setTexto(QStringLiteral("0%1:00").arg(i));
    f->chkDia(3, 2)->setChecked(false);
    QVERIFY(f->RemoveFaixa(2));
    QCOMPARE(f->faixas(), 4);
    QVERIFY(!f->scrFaixas->isVisible());
    QCOMPARE(f->CmdAdicionar->y(), y(2685));
    QStringList inicios;
    for (int i = 1; i <= 4; ++i)
        inicios << f->TxtHoraE(i)->texto();
    QCOMPARE(inicios, (QStringList{"01:00", "03:00", "04:00", "05:00"}));
    QVERIFY(!f->chkDia(2, 2)->isChecked());
    // The add button appends a row and takes the focus to its start box.
    clica(f->CmdAdicionar);
    QCOMPARE(f->faixas(), 5);
    QVERIFY(f->TxtHoraE(5)->hasFocus());
    for (int d = 0; d < 7; ++d)
        QVERIFY(f->chkDia(5, d)->isChecked());
    // Down to one row; the last one stays, with the message.
    while (f->faixas() > 1)
        QVERIFY(f->RemoveFaixa(1));
    t.msgs->answer(Resp::Ok);
    clica(f->CmdRemover(1));
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(t.msgs->lastText(), kSoUma);
    QVERIFY(f->CmdAdicionar->hasFocus());
}

void TstHorario::caixasDeHora()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    // The end box sends the focus back while the start is empty; it was not entered,
    // so its own check of what it holds does not run and take the focus back.
    foca(f->TxtHoraS(1));
    QVERIFY(f->TxtHoraE(1)->hasFocus());
    f->TxtHoraS(1)->setTexto(QStringLiteral("25:__"));
    foca(f->TxtHoraS(1));
    QVERIFY(f->TxtHoraE(1)->hasFocus());
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(f->TxtHoraS(1)->texto(), QString("25:__"));
    f->TxtHoraS(1)->setTexto(QString());
    digitaHora(f->TxtHoraE(1), "08");
    foca(f->TxtHoraS(1));
    QCOMPARE(f->TxtHoraE(1)->texto(), QString("08:00"));
    QVERIFY(f->TxtHoraS(1)->hasFocus());
    for (const QString &ruim : {QString("25"), QString("083")}) {
        t.msgs->answer(Resp::Ok);
        digitaHora(f->TxtHoraS(1), ruim);
        foca(f->chkDia(1, 0));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->lastText(), kHoraInvalida);
        QCOMPARE(f->TxtHoraS(1)->texto(), QString("__:__"));
        QVERIFY(f->TxtHoraS(1)->hasFocus());
    }
    // Enter moves along the row: start, end, the weekdays, then the add button.
    digitaHora(f->TxtHoraS(1), "1230");
    enter(f->TxtHoraS(1));
    QCOMPARE(f->TxtHoraS(1)->texto(), QString("12:30"));
    QVERIFY(f->chkDia(1, 0)->hasFocus());
    QVERIFY(f->ShpChkSel(1)->isVisible());
    for (int d = 1; d < 7; ++d) {
        enter(f->chkDia(1, d - 1));
        QVERIFY(f->chkDia(1, d)->hasFocus());
    }
    enter(f->chkDia(1, 6));
    QVERIFY(f->CmdAdicionar->hasFocus());
    QVERIFY(!f->ShpChkSel(1)->isVisible());
}

void TstHorario::gravaPeloForm()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    t.ctx.st.CodHorario.clear();
    foca(f->TxtDescricao);
    digita(f->TxtDescricao, "turno da manhã");
    QCOMPARE(f->TxtDescricao->text(), QString("Turno Da Manhã"));
    enter(f->TxtDescricao);
    QVERIFY(f->TxtHoraE(1)->hasFocus());
    digitaHora(f->TxtHoraE(1), "0600");
    digitaHora(f->TxtHoraS(1), "1200");
    // A band without a weekday is refused at save.
    clica(f->CmdAdicionar);
    digitaHora(f->TxtHoraE(2), "1300");
    digitaHora(f->TxtHoraS(2), "1400");
    for (int d = 0; d < 7; ++d)
        f->chkDia(2, d)->setChecked(false);
    t.msgs->answer(Resp::Ok);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->lastText(),
             QString("Você deve selecionar ao menos um dia da semana em que o intervalo será válido."));
    QVERIFY(f->chkDia(2, 0)->hasFocus());
    QCOMPARE(t.db().table("Horario").count().value, 0);
    f->chkDia(2, 6)->setChecked(true);
    clica(f->CmdGravar);
    QCOMPARE(nomeDe(t, "000001"), QString("Turno Da Manhã"));
    QCOMPARE(itens(t, "000001"), (QStringList{"1 06:00-12:00 1111111", "2 13:00-14:00 0000001"}));
    QCOMPARE(t.ctx.st.CodHorario, QString("000001"));
    // Back to a blank form with the next code.
    QCOMPARE(f->TxtCodigo->text(), QString("000002"));
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(botoes(f.get()), QString("1001"));

    // Altering it down to one band.
    foca(f->TxtCodigo);
    f->TxtCodigo->selectAll();
    digita(f->TxtCodigo, "1");
    enter(f->TxtCodigo);
    QCOMPARE(f->faixas(), 2);
    QVERIFY(f->RemoveFaixa(1));
    t.ctx.st.CodHorario.clear();
    clica(f->CmdAlterar);
    QCOMPARE(itens(t, "000001"), QStringList{"1 13:00-14:00 0000001"});
    QCOMPARE(t.ctx.st.CodHorario, QString("000001"));
    QVERIFY(t.msgs->answers.isEmpty());
}

void TstHorario::desfechoIncertoApuradoAntes_data()
{
    QTest::addColumn<bool>("feita"); // the COMMIT reached the server (its answer was dropped)
    QTest::addColumn<bool>("deNovo"); // not stored: the failure's "try again?" answered Yes
    QTest::newRow("committed, answer dropped") << true << false;
    QTest::newRow("cut before the server") << false << false;
    QTest::newRow("cut before the server, tried again") << false << true;
}

// The link cut at the save's COMMIT and no new connection taken for a while: the
// screen is held, the timetable as typed and nothing handed back, while the server is
// out (the window's first two questions). Once it answers, a committed timetable is
// that save's success, nothing said, and the form goes on exactly as after a save
// (its code handed back, a blank form with the next code), one record; one the server
// never committed is the save's failure, saying so, the screen as tried, and it is
// stored once (by the failure's "try again", or by Grava).
void TstHorario::desfechoIncertoApuradoAntes()
{
    QFETCH(bool, feita);
    QFETCH(bool, deNovo);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    const auto guardados = [&] {
        QStringList out;
        for (const Row &r : direta->table("Horario").rows("Horario1").value)
            out << r.text("Codigo") + ' ' + r.text("Nome") + ' '
                    + QString::number(direta->table("HorarioItens").count().value);
        return out;
    };
    const QStringList um{"000001 Manhã 1"};
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    escreve(f->TxtDescricao, "Manhã");
    digitaHora(f->TxtHoraE(1), "0600");
    digitaHora(f->TxtHoraS(1), "0730");
    t.ctx.st.CodHorario.clear();
    // While held: the stored rows, the screen and what is handed back, at each question.
    QStringList naEspera;
    SeguraDeTeste *segura = seguraECorta(t, relay, feita, 3, [&] {
        naEspera << guardados().join(',') + " | " + f->TxtCodigo->text() + ' ' + f->TxtDescricao->text() + ' '
                + f->TxtHoraS(1)->texto() + " | " + t.ctx.st.CodHorario;
    });
    if (!feita)
        t.msgs->answer(deNovo ? Resp::Yes : Resp::No); // Deseja tentar novamente?
    clica(f->CmdGravar);
    QVERIFY(relay.cortou());
    QCOMPARE(segura->mensagens.size(), 1);
    QVERIFY2(segura->mensagens.first().contains("horário 000001, Manhã"), qPrintable(segura->mensagens.first()));
    const QString esperando = (feita ? um.first() : QString()) + " | 000001 Manhã 07:30 | ";
    QCOMPARE(naEspera, QStringList({esperando, esperando, esperando}));
    if (feita) {
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    } else {
        // The form's failure: its question, once, saying the save was not made.
        falhaNaoFeitaPerguntada(t);
        if (QTest::currentTestFailed())
            return;
        if (!deNovo) {
            // The screen as tried, the focus back in the name; Grava stores it once.
            QCOMPARE(guardados(), QStringList());
            QCOMPARE(f->TxtCodigo->text(), QString("000001"));
            QCOMPARE(f->TxtDescricao->text(), QString("Manhã"));
            QCOMPARE(f->TxtHoraS(1)->texto(), QString("07:30"));
            QVERIFY(f->TxtDescricao->hasFocus());
            QCOMPARE(t.ctx.st.CodHorario, QString());
            clica(f->CmdGravar);
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
        }
    }
    QCOMPARE(segura->mensagens.size(), 1);
    QCOMPARE(guardados(), um);
    QCOMPARE(t.ctx.st.CodHorario, QString("000001"));
    QCOMPARE(f->TxtCodigo->text(), QString("000002"));
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtDescricao->text(), QString());
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(botoes(f.get()), QString("1001"));
    QCOMPARE(t.db().gravacaoPendente(), quint64(0));
    QVERIFY(t.ctx.gravacoesSoltas.isEmpty());
}

void TstHorario::pesquisaPeloForm()
{
    TestContext t;
    poe(t, "000001", "Manhã");
    poe(t, "000002", "Tarde", {faixa("13:00", "14:00"), faixa("15:00", "16:00")});
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    for (int n = 0; n < 4; ++n)
        f->AdicionaFaixa();
    QCOMPARE(f->faixas(), 5);
    t.nav->onOpen["PesquisaHorario"] = [&] {
        t.ctx.st.CodHorario = "000002";
        return 1;
    };
    foca(f->TxtDescricao);
    enter(f->TxtDescricao); // Enter in the empty name box opens the lookup
    QCOMPARE(t.nav->opened, QStringList{"PesquisaHorario"});
    QCOMPARE(f->TxtCodigo->text(), QString("000002"));
    QCOMPARE(f->faixas(), 2);
    QCOMPARE(f->TxtHoraS(2)->texto(), QString("16:00"));
    QVERIFY(!f->scrFaixas->isVisible());
    QCOMPARE(botoes(f.get()), QString("0111"));
    QVERIFY(f->TxtDescricao->hasFocus());
    QCOMPARE(t.ctx.st.CodHorario, QString());
    // Nothing chosen: the form stays as it was.
    t.nav->onOpen["PesquisaHorario"] = [] { return 0; };
    clica(f->CmdCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("000002"));
    QVERIFY(f->TxtDescricao->hasFocus());
}

void TstHorario::excluiPeloForm()
{
    TestContext t;
    poe(t, "000001", "Manhã", {faixa("08:00", "09:00"), faixa("10:00", "11:00")});
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    foca(f->TxtCodigo);
    f->TxtCodigo->selectAll();
    digita(f->TxtCodigo, "1");
    enter(f->TxtCodigo);
    QCOMPARE(botoes(f.get()), QString("0111"));
    t.msgs->answer(Resp::No);
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(nomeDe(t, "000001"), QString("Manhã"));
    QCOMPARE(f->TxtCodigo->text(), QString("000002"));
    foca(f->TxtCodigo);
    f->TxtCodigo->selectAll();
    digita(f->TxtCodigo, "1");
    enter(f->TxtCodigo);
    t.msgs->answer(Resp::Yes);
    clica(f->CmdExcluir);
    QCOMPARE(nomeDe(t, "000001"), QString("<nenhum>"));
    QVERIFY(itens(t, "000001").isEmpty());
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    QCOMPARE(botoes(f.get()), QString("1001"));
}

void TstHorario::caixaDeMensagemNaFrente_data()
{
    QTest::addColumn<bool>("exclui");
    QTest::newRow("exclui, Sim") << true;
    QTest::newRow("direito recusado") << false;
}

// The message boxes of the program take the window to the back while they ask: the
// code box, given the focus meanwhile, is entered when the window comes back, and
// proposes the next code as after every clearing.
void TstHorario::caixaDeMensagemNaFrente()
{
    QFETCH(bool, exclui);
    TestContext t;
    poe(t, "000001", "Manhã", {faixa("08:00", "09:00")});
    poe(t, "000002", "Noite", {faixa("18:00", "22:00"), faixa("12:00", "13:00")});
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    foca(f->TxtCodigo);
    f->TxtCodigo->selectAll();
    digita(f->TxtCodigo, "2");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtDescricao->text(), QString("Noite"));
    mensagensNaFrente(t);
    if (exclui) {
        t.msgs->answer(Resp::Yes);
        QVERIFY(atalho(f->CmdExcluir, Qt::Key_E));
    } else {
        t.ctx.st.PermiteAlterar = "N";
        t.msgs->answer(Resp::Ok);
        QVERIFY(atalho(f->CmdAlterar, Qt::Key_A));
    }
    QVERIFY(!f->isActiveWindow());
    QVERIFY(abre(f.get()));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(nomeDe(t, "000002"), QString(exclui ? "<nenhum>" : "Noite"));
    QCOMPARE(f->TxtCodigo->text(), QString(exclui ? "000002" : "000003"));
    QCOMPARE(f->TxtCodigo->selectedText(), f->TxtCodigo->text());
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtDescricao->text(), QString());
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(botoes(f.get()), QString("1001"));
}

void TstHorario::trocaDeCodigoTemLimite()
{
    TestContext t;
    poe(t, "000001", "Um");
    // A code that is not a number makes every proposal 000001, which is taken: the
    // swaps stop after their limit and the failure is put to the user.
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "ABCDEF"}, {"Nome", "Estranho"}}).ok());
    t.ctx.st.CodHorario.clear();
    Horario h{"000001", "Dois", {faixa("08:00", "09:00")}};
    t.msgs->answer(Resp::No);
    QVERIFY(!grava(t.ctx, h, true, 3).feito());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith(kRegistroFalhou));
    QCOMPARE(t.db().table("Horario").count().value, 2);
    QCOMPARE(t.ctx.st.CodHorario, QString());
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstHorario::direitoRecusadoLimpa()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    t.ctx.st.PermiteGravar = "N";
    foca(f->TxtDescricao);
    digita(f->TxtDescricao, "Tarde");
    digitaHora(f->TxtHoraE(1), "1300");
    digitaHora(f->TxtHoraS(1), "1400");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->lastText(), QString("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."));
    QCOMPARE(t.db().table("Horario").count().value, 0);
    QCOMPARE(f->TxtDescricao->text(), QString());
    QCOMPARE(f->TxtHoraE(1)->texto(), QString("__:__"));
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    QVERIFY(f->TxtCodigo->hasFocus());
}

void TstHorario::falhaAoLerOProximoCodigoEhDita()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    // The next code can no longer be read: the failure is said and no code is
    // proposed (never code 1 for a failure).
    foca(f->TxtDescricao);
    QVERIFY(t.db().exec("ALTER TABLE Horario RENAME COLUMN Codigo TO CodigoFora").ok());
    t.msgs->answer(Resp::Ok);
    foca(f->TxtCodigo);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um erro no banco de dados:"));
    QCOMPARE(f->TxtCodigo->text(), QString());
}

void TstHorario::teclas()
{
    TestContext t;
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    QTest::keyClick(f->TxtDescricao, Qt::Key_F3);
    QCOMPARE(t.nav->opened, QStringList{"FrmCalc"});
    QTest::keyClick(f->chkDia(1, 3), Qt::Key_Escape);
    QVERIFY(!f->isVisible());
}

// The program returns to its event loop after every user action: the band rows a
// save, a clearing, a removal, a deletion or another timetable takes off the form
// are deleted there, while the form and its key preview go on.
void TstHorario::faixasSaemComOLacoRodando_data()
{
    QTest::addColumn<QString>("acao");
    for (const char *a : {"grava", "limpa", "remove a primeira", "remove a segunda", "exclui", "outro codigo",
                          "altera"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TstHorario::faixasSaemComOLacoRodando()
{
    QFETCH(QString, acao);
    TestContext t;
    poe(t, "000001", "Manhã", {faixa("08:00", "09:00"), faixa("10:00", "11:00")});
    poe(t, "000002", "Tarde", {faixa("13:00", "14:00")});
    t.ctx.st.CodHorario.clear();
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    QVERIFY(f->TxtCodigo->hasFocus());
    QCOMPARE(f->TxtCodigo->text(), QString("000003"));

    if (acao == "grava") {
        // A new timetable of two bands typed key by key, and Alt+G.
        pressiona(Qt::Key_Return);
        QVERIFY(f->TxtDescricao->hasFocus());
        digita("Noturno");
        pressiona(Qt::Key_Return);
        QVERIFY(f->TxtHoraE(1)->hasFocus());
        digita("1800");
        pressiona(Qt::Key_Return);
        QVERIFY(f->TxtHoraS(1)->hasFocus());
        digita("2200");
        clica(f->CmdAdicionar);
        QCOMPARE(f->faixas(), 2);
        QVERIFY(f->TxtHoraE(2)->hasFocus());
        digita("1200");
        pressiona(Qt::Key_Return);
        digita("1300");
        QVERIFY(atalho(f->CmdGravar, Qt::Key_G));
        QCOMPARE(nomeDe(t, "000003"), QString("Noturno"));
        QCOMPARE(itens(t, "000003"), (QStringList{"1 18:00-22:00 1111111", "2 12:00-13:00 1111111"}));
        QCOMPARE(f->TxtCodigo->text(), QString("000004"));
    } else {
        // The timetable of two bands, by its code.
        digita("1");
        pressiona(Qt::Key_Return);
        QCOMPARE(f->TxtDescricao->text(), QString("Manhã"));
        QCOMPARE(f->faixas(), 2);
        if (acao == "limpa") {
            QVERIFY(atalho(f->CmdLimpar, Qt::Key_L));
            QCOMPARE(f->TxtCodigo->text(), QString("000003"));
        } else if (acao == "remove a primeira" || acao == "remove a segunda") {
            const int i = acao == "remove a primeira" ? 1 : 2;
            foca(f->CmdRemover(i));
            pressiona(Qt::Key_Return);
            QVERIFY(f->CmdAdicionar->hasFocus());
            QCOMPARE(f->TxtHoraE(1)->texto(), QString(i == 1 ? "10:00" : "08:00"));
        } else if (acao == "exclui") {
            t.msgs->answer(Resp::Yes);
            QVERIFY(atalho(f->CmdExcluir, Qt::Key_E));
            QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
            QCOMPARE(nomeDe(t, "000001"), QString("<nenhum>"));
            QVERIFY(itens(t, "000001").isEmpty());
        } else if (acao == "outro codigo") {
            foca(f->TxtCodigo);
            f->TxtCodigo->selectAll();
            digita("2");
            pressiona(Qt::Key_Return);
            QCOMPARE(f->TxtDescricao->text(), QString("Tarde"));
            QCOMPARE(f->TxtHoraE(1)->texto(), QString("13:00"));
        } else if (acao == "altera") {
            foca(f->TxtDescricao);
            f->TxtDescricao->selectAll();
            digita("Cedo");
            QVERIFY(atalho(f->CmdAlterar, Qt::Key_A));
            QCOMPARE(nomeDe(t, "000001"), QString("Cedo"));
            QCOMPARE(itens(t, "000001"), (QStringList{"1 08:00-09:00 1111111", "2 10:00-11:00 1111111"}));
        }
        QCOMPARE(f->faixas(), 1);
    }
    QVERIFY(t.msgs->answers.isEmpty());
    // The form goes on: a band added and typed into, the event loop run between.
    clica(f->CmdAdicionar);
    QCOMPARE(f->faixas(), 2);
    QVERIFY(f->TxtHoraE(2)->hasFocus());
    digita("0700");
    pressiona(Qt::Key_Return);
    QCOMPARE(f->TxtHoraE(2)->texto(), QString("07:00"));
    QVERIFY(f->TxtHoraS(2)->hasFocus());
}

// The lookup button clicked with the mouse (it takes no focus) while a weekday of
// the last band holds the focus: the timetable chosen takes that row off the form
// with the focus in it. The row's leave handler, run afterwards by the event loop,
// finds no row and does nothing; the rows shown are those of the timetable read.
void TstHorario::linhaQueSaiNaoRecebeMaisNada()
{
    TestContext t;
    poe(t, "000001", "Manhã", {faixa("08:00", "09:00"), faixa("10:00", "11:00"), faixa("12:00", "13:00")});
    poe(t, "000002", "Tarde", {faixa("13:00", "14:00")});
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    digita("1");
    pressiona(Qt::Key_Return);
    QCOMPARE(f->faixas(), 3);
    foca(f->chkDia(3, 1));
    QVERIFY(f->ShpChkSel(3)->isVisible());
    t.nav->onOpen["PesquisaHorario"] = [&] {
        t.ctx.st.CodHorario = "000002";
        return 1;
    };
    QPointer<QCheckBox> seg = f->chkDia(3, 1);
    f->CmdCodigo->click();
    rodaLaco();
    QVERIFY(!seg);
    QCOMPARE(t.nav->opened, QStringList{"PesquisaHorario"});
    QCOMPARE(f->TxtDescricao->text(), QString("Tarde"));
    QVERIFY(f->TxtDescricao->hasFocus());
    QCOMPARE(f->faixas(), 1);
    QCOMPARE(f->TxtHoraE(1)->texto(), QString("13:00"));
    QVERIFY(!f->ShpChkSel(1)->isVisible());
    QVERIFY(t.msgs->shown.isEmpty());
    // A band added gets a row of its own that works.
    clica(f->CmdAdicionar);
    foca(f->chkDia(2, 3));
    QVERIFY(f->ShpChkSel(2)->isVisible());
    enter(f->chkDia(2, 3));
    QVERIFY(f->chkDia(2, 4)->hasFocus());
    QVERIFY(!f->ShpChkSel(1)->isVisible());
}

QTEST_MAIN(TstHorario)
// A timetable saved with its COMMIT cut, Grava pressed again while the server is out
// of reach; once it answers, the same timetable is saved again, or another one is typed
// (after Limpa, or over the first one's screen) and saved: the user is told what became
// of the first one, naming its code and name, and the second one is stored; the first
// is stored once (or not at all). The code proposed was taken meanwhile by another
// workstation: the try moved on to the next one, and the screen still shows the code as
// typed, so that Grava pressed again is for the same timetable.
void TstHorario::outroHorarioDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    const auto poe = [&](const QString &nome, const QString &entrada, const QString &saida) {
        escreve(f->TxtDescricao, nome);
        digitaHora(f->TxtHoraE(1), entrada);
        digitaHora(f->TxtHoraS(1), saida);
    };
    QCOMPARE(f->TxtCodigo->text(), QString("000001"));
    corteEOutroRegistro(t, relay, feita, Depois(depois),
                        {.digitaA =
                             [&] {
                                 poe("Manhã", "0600", "0730");
                                 ::poe(t, "000001", "Noite"); // by another workstation
                             },
                         .digitaB = [&] { poe("Tarde", "1400", "1530"); },
                         .grava = [&] { clica(f->CmdGravar); },
                         .limpa = [&] { clica(f->CmdLimpar); },
                         // The timetables this test typed, in the order of their codes.
                         .linhas =
                             [&] {
                                 QStringList r;
                                 const auto lidas = direta->select(
                                     "SELECT Nome FROM Horario WHERE Nome <> ? ORDER BY Codigo", {QString("Noite")});
                                 for (const Row &l : lidas.value)
                                     r << l.text("Nome");
                                 return r;
                             },
                         .nomeA = "horário 000001, Manhã",
                         .soA = {"Manhã"},
                         .soB = {"Tarde"},
                         .ambos = {"Manhã", "Tarde"},
                         .exato = true});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(direta->select("SELECT Codigo FROM Horario WHERE Nome = ?", {QString("Noite")}).value.size(), 1);
}

// A timetable's deletion cut at its COMMIT: the screen keeps the timetable while that
// is not known, it is deleted once with its bands, and another timetable deleted after
// it is never lost; the earlier deletion is named (code and name) as done or not.
void TstHorario::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    poe(t, "000001", "Manhã", {faixa("08:00", "09:00"), faixa("10:00", "11:00")});
    poe(t, "000002", "Tarde", {faixa("13:00", "14:00")});
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreForm<FrmHorario>(t, "FrmHorario");
    QVERIFY(f);
    const auto traz = [&](const QString &digitado, const QString &codigo) {
        foca(f->TxtCodigo);
        f->TxtCodigo->selectAll();
        digita(f->TxtCodigo, digitado);
        enter(f->TxtCodigo);
        QCOMPARE(f->TxtCodigo->text(), codigo);
        QCOMPARE(botoes(f.get()), QString("0111"));
    };
    CasoDoCorte c;
    // A on the screen, as it stays while held.
    c.naTela = [&] {
        return f->TxtCodigo->text() == "000001" && f->TxtDescricao->text() == "Manhã" && f->faixas() == 2
            && botoes(f.get()) == "0111";
    };
    c.digitaA = [&] { traz("1", "000001"); };
    c.digitaB = [&] { traz("2", "000002"); };
    c.grava = [&] {
        t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        clica(f->CmdExcluir);
    };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // The timetables gone, with their bands alike; one gone by half is named so.
    c.linhas = [&] {
        QStringList out;
        for (const QString &codigo : {QString("000001"), QString("000002")}) {
            const auto ha = [&](const char *tabela) {
                return !direta->select(QString("SELECT Codigo FROM %1 WHERE Codigo = ?").arg(tabela), {codigo})
                            .value.isEmpty();
            };
            const bool cabecalho = ha("Horario"), faixas = ha("HorarioItens");
            if (cabecalho != faixas)
                out << codigo + " pela metade";
            else if (!cabecalho)
                out << codigo;
        }
        return out;
    };
    c.nomeA = "horário 000001, Manhã";
    c.soA = {"000001"};
    c.soB = {"000002"};
    c.ambos = {"000001", "000002"};
    c.tipo = TipoGravacao::Exclusao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Cleared as after any deletion, on a new timetable.
    QVERIFY(f->TxtDescricao->text().isEmpty());
    QCOMPARE(botoes(f.get()), QString("1001"));
}

#include "tst_horario.moc"
