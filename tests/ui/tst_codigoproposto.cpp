// The code a form proposes in its code box, at two workstations on one database:
// a code the other workstation stored after the proposal is never taken for a
// record the user asked for; the form works the next free code out instead.
#include "support/FormDriver.h"
#include "finance/caixa/FrmLancCaixa.h"
#include "finance/payables/FrmLancCPagar.h"
#include "gym/programas/FrmPrograma.h"
#include "gym/programas/ProgramaRegras.h"
#include <QPushButton>
#include <QRadioButton>
#include "finance/recibos/FrmRecibo.h"
#include "registers/horarios/FrmHorario.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A form whose code box proposes the next code, and a record of its table as
// another workstation stores it: its name column holds "Outra Estação". The
// registers also name the box that shows a record's name, and type a record of the
// user's own into the form (named "Ana Souza").
struct Formulario {
    const char *form, *caixa, *tabela, *nome;
    Row (*outro)(const QString &codigo, const QString &nome);
    const char *caixaNome = nullptr;
    void (*preenche)(QWidget *form) = nullptr;
};

void digitaEm(QWidget *form, const char *nome, const QString &texto)
{
    QLineEdit *b = kelmo::test::caixa(form, nome);
    QVERIFY2(b, nome);
    foca(b);
    b->selectAll();
    digita(b, texto);
}

void digitaNaMascara(QWidget *form, const char *nome, const QString &texto)
{
    auto *b = form->findChild<MaskedEdit *>(QString::fromLatin1(nome));
    QVERIFY2(b, nome);
    foca(b);
    b->setCursorPosition(0);
    digita(b, texto);
}

// A member or an instructor: the name and the registration date.
void pessoa(QWidget *w)
{
    digitaEm(w, "TxtNome", "Ana Souza");
    digitaNaMascara(w, "TxtDataCadastro", "05032024");
}

void fornecedor(QWidget *w)
{
    digitaEm(w, "TxtFornecedor", "Ana Souza");
    digitaEm(w, "TxtFantasia", "Ana");
}

void horario(QWidget *w)
{
    auto *h = qobject_cast<FrmHorario *>(w);
    QVERIFY(h);
    digitaEm(w, "TxtDescricao", "Ana Souza");
    foca(h->TxtHoraE(1));
    h->TxtHoraE(1)->setTexto("08:00");
    foca(h->TxtHoraS(1));
    h->TxtHoraS(1)->setTexto("09:00");
}

void conta(QWidget *w)
{
    digitaEm(w, "TxtDescricao", "Ana Souza");
    auto *debito = w->findChild<QRadioButton *>("OptDebito");
    QVERIFY(debito);
    debito->setChecked(true);
}

Row lancamento(const QString &c, const QString &)
{
    return Row{{"codigo", c},          {"valor", Value(Money::fromCents(20000))},
               {"processamento", QDate(2024, 3, 1)},
               {"responsavel", "001"}, {"descresponsavel", "Outra Estação"},
               {"historico", "002"},   {"deschistorico", "Despesa"},
               {"observacoes", "Outra Estação"}};
}

Row recibo(const QString &c, const QString &)
{
    return Row{{"codigo", c}, {"nome", "Outra Estação"}, {"valor", Value(Money::fromCents(20000))},
               {"data", QDate(2024, 3, 1)}, {"nome2", "Academia"}, {"optcpf", true}, {"optcnpj", false}};
}

Row cadastro(const QString &c, const QString &nome)
{
    return Row{{"codigo", c}, {nome, "Outra Estação"}};
}

Row historico(const QString &c, const QString &)
{
    return Row{{"codigo", c}, {"descricao", "Outra Estação"}, {"tipo", "D"}};
}

Row titulo(const QString &c, const QString &)
{
    return Row{{"Controle", c},           {"Empresa", "001"},  {"Documento", "NF9"},
               {"Fornecedor", "00007"},   {"Grupo", "0300"},   {"Valor", Value(Money::fromCents(20000))},
               {"ValorAtual", Value(Money::fromCents(20000))}, {"Baixado", "N"},
               {"Observacao", "Outra Estação"}};
}

const Formulario kFormularios[] = {
    {"FrmLancCaixa", "TxtControle", "LancCaixa", "observacoes", lancamento},
    {"FrmRecibo", "TxtCodigo", "Recibo", "nome", recibo},
    {"FrmDepartamento", "TxtCodigo", "Departamento", "descricao", cadastro}, // a register of a generated code
    {"FrmAparelho", "TxtCodigo", "Aparelho", "descricao", cadastro},         // a catalogue register
    {"FrmAluno", "TxtCodigo", "Aluno", "Nome", cadastro, "TxtNome", pessoa},
    {"FrmFornecedor", "TxtCodigo", "Fornecedores", "fornecedor", cadastro, "TxtFornecedor", fornecedor},
    {"FrmInstrutor", "TxtCodigo", "Instrutor", "Nome", cadastro, "TxtNome", pessoa},
    {"FrmHorario", "TxtCodigo", "Horario", "Nome", cadastro, "TxtDescricao", horario},
    {"FrmPlanoConta", "TxtCodigo", "PlanoConta", "Descricao", cadastro, "TxtDescricao", conta},
    {"FrmHistorico", "TxtCodigo", "Historico", "descricao", historico}, // a register that stores the box's code
};

Row outro(const Formulario &f, const QString &codigo)
{
    return f.outro(codigo, QString::fromLatin1(f.nome));
}

const Formulario &formulario(const QByteArray &nome)
{
    for (const Formulario &f : kFormularios)
        if (nome == f.form)
            return f;
    qFatal("no form %s", nome.constData());
}

QString seguinte(const QString &codigo)
{
    return QString::number(codigo.toLongLong() + 1).rightJustified(codigo.size(), u'0');
}

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

void cadastros(TestContext &t)
{
    insere(t, "Autorizacao", Row{{"codigo", "001"}, {"nome", "Carlos Lima"}});
    insere(t, "Historico", Row{{"codigo", "002"}, {"descricao", "Despesa"}, {"tipo", "D"}});
}

// The other workstation: its own connection to the same database.
struct OutraEstacao {
    explicit OutraEstacao(TestContext &t) : db(Database::open(t.dbSpec)) {}
    void grava(const QString &tabela, const Row &r)
    {
        QVERIFY2(db.ok(), qPrintable(db.status.text()));
        auto i = db.value->table(tabela).insert(r);
        QVERIFY2(i.ok(), qPrintable(i.status.text()));
    }
    DbResult<std::unique_ptr<Database>> db;
};

// The rows stored under a code, as the first workstation reads them.
QList<Row> guardados(TestContext &t, const QString &tabela, const QString &codigo,
                     const QString &chave = QStringLiteral("codigo"))
{
    auto r = t.db().select(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabela, chave), {codigo});
    if (!r.ok())
        qWarning("%s", qPrintable(r.status.text()));
    return r.value;
}

void outroIntacto(TestContext &t, const Formulario &f, const QString &codigo,
                  const QString &nome = QStringLiteral("Outra Estação"))
{
    const QList<Row> rs = guardados(t, QString::fromLatin1(f.tabela), codigo);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs[0].text(QString::fromLatin1(f.nome)), nome);
}

// A form of the table opened: its code box, its name box when the row names one,
// and the code it proposed as it opened.
struct Cadastro {
    Cadastro(TestContext &t, const QByteArray &form)
        : f(formulario(form)), w(abreForm<RegisterForm>(t, QString::fromLatin1(f.form)))
    {
        if (!w)
            return;
        codigo = kelmo::test::caixa(w.get(), f.caixa);
        nome = f.caixaNome ? kelmo::test::caixa(w.get(), f.caixaNome) : nullptr;
        if (codigo)
            proposto = codigo->text();
    }
    // Open, with its code box found and a code proposed.
    bool aberto() const { return w && codigo && !proposto.isEmpty(); }
    // The same, with its name box found too.
    bool pronto() const { return aberto() && nome; }
    const Formulario &f;
    std::unique_ptr<RegisterForm> w;
    QLineEdit *codigo = nullptr, *nome = nullptr;
    QString proposto;
};

} // namespace

class TstCodigoProposto : public QObject {
    Q_OBJECT
private slots:
    void enterNaPropostaTomada_data();
    void enterNaPropostaTomada();
    void limpaComFocoNoCodigo_data() { enterNaPropostaTomada_data(); }
    void limpaComFocoNoCodigo();
    void aberturaPropoeCodigoNovo_data() { enterNaPropostaTomada_data(); }
    void aberturaPropoeCodigoNovo();
    void cadastroComPropostaTomada_data();
    void cadastroComPropostaTomada();
    void codigoDigitadoMostraOutro_data();
    void codigoDigitadoMostraOutro();
    void lancamentoNoCaixa_data();
    void lancamentoNoCaixa();
    void reciboGravadoAntes();
    void historicoGravadoAntes();
    void tituloAPagar_data();
    void tituloAPagar();
    void programaGravadoAntes_data();
    void programaGravadoAntes();
};

void TstCodigoProposto::enterNaPropostaTomada_data()
{
    QTest::addColumn<QByteArray>("form");
    for (const Formulario &f : kFormularios)
        QTest::newRow(f.form) << QByteArray(f.form);
}

// The form opens with the next code; another workstation stores a record under it;
// Enter in the untouched box proposes the next free code as a new record, and
// leaves the other record as it was.
void TstCodigoProposto::enterNaPropostaTomada()
{
    QFETCH(QByteArray, form);
    TestContext t;
    cadastros(t);
    Cadastro c(t, form);
    QVERIFY2(c.aberto(), "the form opens with no code proposed");
    const Formulario &f = c.f;
    const auto &w = c.w;
    QLineEdit *codigo = c.codigo;
    const QString proposto = c.proposto;

    OutraEstacao outra(t);
    outra.grava(QString::fromLatin1(f.tabela), outro(f, proposto));
    enter(codigo);

    QCOMPARE(codigo->text(), seguinte(proposto));
    QVERIFY(!w->CmdAlterar->isEnabled());
    QVERIFY(!w->CmdExcluir->isEnabled());
    outroIntacto(t, f, proposto);
}

// Limpa pressed while the code box holds the focus proposes a fresh code.
void TstCodigoProposto::limpaComFocoNoCodigo()
{
    QFETCH(QByteArray, form);
    TestContext t;
    cadastros(t);
    Cadastro c(t, form);
    QVERIFY(c.aberto());
    const Formulario &f = c.f;
    const auto &w = c.w;
    QLineEdit *codigo = c.codigo;
    foca(codigo);
    QVERIFY(codigo->hasFocus());
    const QString proposto = codigo->text();
    QVERIFY(!proposto.isEmpty());

    OutraEstacao outra(t);
    outra.grava(QString::fromLatin1(f.tabela), outro(f, proposto));
    w->CmdLimpar->setEnabled(true);
    w->CmdLimpar->click();
    rodaLaco();

    QVERIFY(codigo->hasFocus());
    QCOMPARE(codigo->text(), seguinte(proposto));
    outroIntacto(t, f, proposto);
}

// A form opened after another workstation stored a record under the code it
// proposed when it opened before proposes the next code, with the focus in its box.
void TstCodigoProposto::aberturaPropoeCodigoNovo()
{
    QFETCH(QByteArray, form);
    TestContext t;
    cadastros(t);
    QString proposto;
    {
        Cadastro antes(t, form);
        QVERIFY2(antes.aberto(), "the form opens with no code proposed");
        proposto = antes.proposto;
    }

    OutraEstacao outra(t);
    const Formulario &f = formulario(form);
    outra.grava(QString::fromLatin1(f.tabela), outro(f, proposto));
    Cadastro c(t, form);
    QVERIFY(c.w && c.codigo);
    QCOMPARE(c.codigo->text(), seguinte(proposto));
    QVERIFY(c.codigo->hasFocus());
    outroIntacto(t, f, proposto);
}

// The registers keyed by the user, as the user keys a new record: another
// workstation stores a record under the proposed code before Enter in the code box,
// or after it and before Grava. Enter proposes the next free code as a new record,
// never the other's; the save stores the user's record under a code of its own and
// the other's record stays as it was; the code proposed after the save, taken as
// well, gives way to the next one in the same way.
void TstCodigoProposto::cadastroComPropostaTomada_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("antesDoEnter");
    for (const Formulario &f : kFormularios)
        if (f.preenche) {
            QTest::addRow("%s entre a proposta e o Enter", f.form) << QByteArray(f.form) << true;
            QTest::addRow("%s entre o Enter e a gravação", f.form) << QByteArray(f.form) << false;
        }
}

void TstCodigoProposto::cadastroComPropostaTomada()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, antesDoEnter);
    TestContext t;
    Cadastro c(t, form);
    QVERIFY2(c.pronto(), "the form opens with no code proposed");
    const auto &[f, w, codigo, nome, proposto] = c;
    QVERIFY(codigo->hasFocus());

    OutraEstacao outra(t);
    const auto outraGrava = [&] { outra.grava(QString::fromLatin1(f.tabela), outro(f, proposto)); };
    if (antesDoEnter)
        outraGrava();
    enter(codigo);
    QCOMPARE(codigo->text(), antesDoEnter ? seguinte(proposto) : proposto);
    QVERIFY(nome->text().isEmpty());
    QVERIFY(!w->CmdAlterar->isEnabled());
    QVERIFY(!w->CmdExcluir->isEnabled());

    f.preenche(w.get());
    if (QTest::currentTestFailed())
        return;
    if (!antesDoEnter)
        outraGrava();
    QVERIFY(w->CmdGravar->isEnabled());
    t.msgs->answer(Resp::No); // a save refused is not tried again
    clica(w->CmdGravar);

    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    outroIntacto(t, f, proposto);
    const QList<Row> meu = guardados(t, QString::fromLatin1(f.tabela), seguinte(proposto));
    QCOMPARE(meu.size(), 1);
    QCOMPARE(meu[0].text(QString::fromLatin1(f.nome)).trimmed(), QString("Ana Souza"));
    QCOMPARE(t.db().table(QString::fromLatin1(f.tabela)).count().value, 2);

    // The code the box proposes after the save, stored by the other meanwhile, is
    // not shown either: Enter proposes the next one.
    QVERIFY(codigo->hasFocus());
    const QString depois = codigo->text();
    QCOMPARE(depois, seguinte(seguinte(proposto)));
    Row segundo = outro(f, depois);
    segundo.set(QString::fromLatin1(f.nome), "Outra Estação 2");
    outra.grava(QString::fromLatin1(f.tabela), segundo);
    enter(codigo);
    QCOMPARE(codigo->text(), seguinte(depois));
    QVERIFY(nome->text().isEmpty());
    QVERIFY(!w->CmdAlterar->isEnabled());
    outroIntacto(t, f, depois, "Outra Estação 2");
}

// A code the user types is sought: the record another workstation stored under it
// is shown, to be altered.
void TstCodigoProposto::codigoDigitadoMostraOutro_data()
{
    QTest::addColumn<QByteArray>("form");
    for (const Formulario &f : kFormularios)
        if (f.caixaNome)
            QTest::newRow(f.form) << QByteArray(f.form);
}

void TstCodigoProposto::codigoDigitadoMostraOutro()
{
    QFETCH(QByteArray, form);
    TestContext t;
    Cadastro c(t, form);
    QVERIFY2(c.pronto(), "the form opens with no code proposed");
    const auto &[f, w, codigo, nome, proposto] = c;

    OutraEstacao outra(t);
    outra.grava(QString::fromLatin1(f.tabela), outro(f, proposto));
    foca(codigo);
    codigo->selectAll();
    digita(codigo, proposto);
    enter(codigo);

    QCOMPARE(codigo->text(), proposto);
    QCOMPARE(nome->text(), QString("Outra Estação"));
    QVERIFY(w->CmdAlterar->isEnabled());
    QVERIFY(!w->CmdGravar->isEnabled());
    outroIntacto(t, f, proposto);
}

// The cash book as the clerk keys it: the other workstation stores entries under
// the proposed number before Enter, or after Enter and before Grava; the clerk's
// entry is stored under a number of its own, the other's entries unchanged.
void TstCodigoProposto::lancamentoNoCaixa_data()
{
    QTest::addColumn<bool>("antesDoEnter");
    QTest::newRow("entre a proposta e o Enter") << true;
    QTest::newRow("entre o Enter e a gravação") << false;
}

void TstCodigoProposto::lancamentoNoCaixa()
{
    QFETCH(bool, antesDoEnter);
    const Formulario &f = formulario("FrmLancCaixa");
    TestContext t;
    cadastros(t);
    insere(t, "LancCaixa", lancamento("000001", {}));
    insere(t, "LancCaixa", lancamento("000002", {}));
    auto w = abreForm<FrmLancCaixa>(t, "FrmLancCaixa");
    QVERIFY(w);
    QCOMPARE(w->TxtControle->text(), QString("000003"));

    OutraEstacao outra(t);
    const auto outraGrava = [&] {
        for (int n = 3; n <= 7; ++n)
            outra.grava("LancCaixa", lancamento(QString::number(n).rightJustified(6, u'0'), {}));
    };
    if (antesDoEnter)
        outraGrava();
    enter(w->TxtControle);
    QCOMPARE(w->TxtControle->text(), QString(antesDoEnter ? "000008" : "000003"));
    digita(w->TxtAutoriza, "1");
    enter(w->TxtAutoriza);
    digita(w->TxtHistorico, "2");
    enter(w->TxtHistorico);
    digita(w->TxtValor, "350");
    enter(w->TxtValor);
    enter(w->TxtData);
    digita(w->TxtObservacao, "da primeira estacao");
    enter(w->TxtObservacao);
    if (!antesDoEnter)
        outraGrava();
    QVERIFY(w->CmdGravar->isEnabled());
    QVERIFY(!w->CmdAlterar->isEnabled());
    w->CmdGravar->click();
    rodaLaco();

    for (int n = 3; n <= 7; ++n)
        outroIntacto(t, f, QString::number(n).rightJustified(6, u'0'));
    const QList<Row> meu = guardados(t, "LancCaixa", "000008");
    QCOMPARE(meu.size(), 1);
    QCOMPARE(meu[0].value("valor").toMoney(), Money::fromCents(35000));
    QCOMPARE(w->TxtControle->text(), QString("000009"));
}

// A receipt whose proposed number another workstation stores before the save is
// stored under the next free number.
void TstCodigoProposto::reciboGravadoAntes()
{
    const Formulario &f = formulario("FrmRecibo");
    TestContext t;
    t.msgs->lenient = true;
    auto w = abreForm<FrmRecibo>(t, "FrmRecibo");
    QVERIFY(w);
    foca(w->TxtCodigo);
    enter(w->TxtCodigo);
    QCOMPARE(w->TxtCodigo->text(), QString("00001"));
    enter(w->TxtData);
    foca(w->TxtCliente);
    digita(w->TxtCliente, "maria souza");
    enter(w->TxtCliente);
    foca(w->TxtValor);
    digita(w->TxtValor, "150");
    enter(w->TxtValor);
    foca(w->TxtNome2);
    digita(w->TxtNome2, "academia kelmo");
    enter(w->TxtNome2);

    OutraEstacao outra(t);
    outra.grava("Recibo", recibo("00001", {}));
    QVERIFY(w->CmdGravar->isEnabled());
    t.msgs->answer(7); // no print
    w->CmdGravar->click();
    rodaLaco();

    outroIntacto(t, f, "00001");
    const QList<Row> meu = guardados(t, "Recibo", "00002");
    QCOMPARE(meu.size(), 1);
    QCOMPARE(meu[0].text("nome"), QString("Maria Souza"));
}

// An entry description whose proposed code another workstation stores before the
// save is stored under the next free code, with no refusal.
void TstCodigoProposto::historicoGravadoAntes()
{
    const Formulario &f = formulario("FrmHistorico");
    TestContext t;
    auto w = abreForm<RegisterForm>(t, "FrmHistorico");
    QVERIFY(w);
    QLineEdit *codigo = kelmo::test::caixa(w.get(), "TxtCodigo");
    QVERIFY(codigo);
    QCOMPARE(codigo->text(), QString("001"));
    enter(codigo);
    QLineEdit *descricao = kelmo::test::caixa(w.get(), "TxtDescricao");
    QVERIFY(descricao);
    foca(descricao);
    digita(descricao, "Mensalidade");
    QLineEdit *tipo = kelmo::test::caixa(w.get(), "TxtTipo");
    foca(tipo);
    digita(tipo, "C");

    OutraEstacao outra(t);
    outra.grava("Historico", historico("001", {}));
    QVERIFY(w->CmdGravar->isEnabled());
    w->CmdGravar->click();
    rodaLaco();

    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    outroIntacto(t, f, "001");
    const QList<Row> meu = guardados(t, "Historico", "002");
    QCOMPARE(meu.size(), 1);
    QCOMPARE(meu[0].text("descricao").trimmed(), QString("Mensalidade"));
}

// A payable title: the number the form proposed, stored meanwhile by another
// workstation, is never shown as the other's title; Enter and Limpa with the focus
// in the box both propose the next free number.
void TstCodigoProposto::tituloAPagar_data()
{
    QTest::addColumn<bool>("limpa");
    QTest::newRow("Enter na proposta") << false;
    QTest::newRow("Limpa com o foco no número") << true;
}

void TstCodigoProposto::tituloAPagar()
{
    QFETCH(bool, limpa);
    TestContext t;
    auto w = abreForm<FrmLancCPagar>(t, "FrmLancCPagar");
    QVERIFY(w);
    QCOMPARE(w->TxtControle->text(), QString("00001"));

    OutraEstacao outra(t);
    outra.grava("ContaPagar", titulo("00001", {}));
    if (limpa) {
        foca(w->TxtControle);
        QVERIFY(w->TxtControle->hasFocus());
        w->CmdLimpar->click();
        rodaLaco();
        QVERIFY(w->TxtControle->hasFocus());
    } else {
        enter(w->TxtControle);
    }
    QCOMPARE(w->TxtControle->text(), QString("00002"));
    QVERIFY(!w->CmdAlterar->isEnabled());
    QVERIFY(!w->CmdExcluir->isEnabled());
    const QList<Row> outro = guardados(t, "ContaPagar", "00001", "Controle");
    QCOMPARE(outro.size(), 1);
    QCOMPARE(outro[0].text("Observacao"), QString("Outra Estação"));
    QCOMPARE(outro[0].money("Valor"), Money::fromCents(20000));
}

// A programme whose proposed code and letter another workstation stores before the
// save: the other workstation's programme is left as it was, and the first stores its
// own under the next free code, and under the member's next letter when the other is
// of the same member. A letter the user typed is stored as typed.
void TstCodigoProposto::programaGravadoAntes_data()
{
    QTest::addColumn<QString>("alunoDaOutra");
    QTest::addColumn<QString>("digitada"); // typed over the proposed letter ("": untouched)
    QTest::addColumn<QString>("letra");    // the letter stored by the first
    QTest::newRow("de outro aluno") << "000011" << "" << "A";
    QTest::newRow("do mesmo aluno") << "000010" << "" << "B";
    QTest::newRow("do mesmo aluno, letra digitada") << "000010" << "A" << "A";
}

void TstCodigoProposto::programaGravadoAntes()
{
    QFETCH(QString, alunoDaOutra);
    QFETCH(QString, digitada);
    QFETCH(QString, letra);
    TestContext t;
    insere(t, "Aluno", Row{{"Codigo", "000010"}, {"Nome", "Ana"}, {"Situacao", "N"}});
    insere(t, "Aluno", Row{{"Codigo", "000011"}, {"Nome", "Bia"}, {"Situacao", "N"}});
    t.ctx.st.CodAluno = "000010";
    auto w = abreForm<FrmPrograma>(t, "FrmPrograma");
    QVERIFY(w);
    enter(w->TxtCodigo);
    QCOMPARE(w->TxtCodigo->text(), QString("000001"));
    QCOMPARE(w->TxtSequencia->text(), QString("A"));
    if (!digitada.isEmpty()) {
        w->TxtSequencia->selectAll();
        digita(w->TxtSequencia, digitada);
    }
    enter(w->TxtSequencia);
    foca(w->TxtData);
    digita(w->TxtData, "01022024");
    enter(w->TxtData);

    OutraEstacao outra(t);
    outra.grava("Programa", Row{{"Codigo", "000001"}, {"Aluno", alunoDaOutra}, {"Sequencia", "A"},
                                {"Observacao", "Outra Estação"}});
    QVERIFY(w->CmdGravar->isEnabled());
    t.msgs->answer(Resp::No); // a save refused is not tried again
    w->CmdGravar->click();
    rodaLaco();

    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(t.msgs->lastText()));
    const QList<Row> outro = guardados(t, "Programa", "000001", "Codigo");
    QCOMPARE(outro.size(), 1);
    QCOMPARE(outro[0].text("Aluno"), alunoDaOutra);
    QCOMPARE(outro[0].text("Sequencia"), QString("A"));
    QCOMPARE(outro[0].text("Observacao"), QString("Outra Estação"));
    const QList<Row> meu = guardados(t, "Programa", "000002", "Codigo");
    QCOMPARE(meu.size(), 1);
    QCOMPARE(meu[0].text("Aluno"), QString("000010"));
    QCOMPARE(meu[0].text("Sequencia"), letra);
}

QTEST_MAIN(TstCodigoProposto)
#include "tst_codigoproposto.moc"
