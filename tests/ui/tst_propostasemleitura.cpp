// A code box whose next code cannot be read (the server out of reach, or any other
// failed read): the form says the failure, with its reason, once, never that the
// codes are used up, and proposes nothing: the box is left empty. Once the server
// answers again, Limpa proposes the next code as before.
//
// The list below is every place that proposes a next code, taken from the code:
// the forms that call propoe/renovaProposta on their code box, and the two register
// patterns (RegisterFormA for the registers of a generated code, RegisterFormB for
// the catalogue registers) through one form of each kind of spec they serve.
#include "support/FormDriver.h"
#include "data/Database.h"
#include <QAbstractButton>
#include <QRegularExpression>
#include <memory>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// How the form comes to propose a code.
enum Gatilho : unsigned {
    Abertura = 1, // the form opens
    Limpa = 2,    // Limpa with the focus in the code box
    Enter = 4,    // Enter in the box that shows the code proposed, untouched
};

struct Sitio {
    const char *form, *caixa, *tabela;
    unsigned gatilhos;
    void (*prepara)(TestContext &) = nullptr;
    // Enter on the empty box proposes and, leaving it, works the proposal out
    // again: the server stops after this many reads of the table.
    int leiturasAntes = 0;
};

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

// A programme is proposed for the member the form opens on.
void aluno(TestContext &t)
{
    insere(t, "Aluno", Row{{"Codigo", "000010"}, {"Nome", "Ana"}, {"Situacao", "N"}});
    t.ctx.st.CodAluno = "000010";
}

constexpr unsigned Todos = Abertura | Limpa | Enter;

const Sitio kSitios[] = {
    {"FrmRecibo", "TxtCodigo", "Recibo", Todos},
    {"FrmLancCaixa", "TxtControle", "LancCaixa", Todos},
    {"FrmLancCPagar", "TxtControle", "ContaPagar", Todos},
    {"FrmAluno", "TxtCodigo", "Aluno", Todos},
    {"FrmFornecedor", "TxtCodigo", "Fornecedores", Todos},
    {"FrmInstrutor", "TxtCodigo", "Instrutor", Todos},
    {"FrmHorario", "TxtCodigo", "Horario", Todos},
    {"FrmPlanoConta", "TxtCodigo", "PlanoConta", Todos},
    {"FrmPrograma", "TxtCodigo", "Programa", Enter, aluno, 2},
    // RegisterFormA: a code generated on save, and one stored as the box shows it.
    {"FrmDepartamento", "TxtCodigo", "Departamento", Todos},
    {"FrmLocal", "TxtCodigo", "LocalEC", Todos},
    {"FrmEmpresa", "TxtCodigo", "Empresa", Todos},
    {"FrmHistorico", "TxtCodigo", "Historico", Todos},
    // RegisterFormB: the catalogue registers.
    {"FrmAparelho", "TxtCodigo", "Aparelho", Todos},
};

const Sitio &sitio(const QByteArray &form)
{
    for (const Sitio &s : kSitios)
        if (form == s.form)
            return s;
    qFatal("no form %s", form.constData());
}

// Every read of `tabela` fails with `texto`, but the check a form makes that its
// tables open (their first row) and the first `antes` reads: the server stops
// answering once the form is open.
void falhaAoLer(TestContext &t, const QString &tabela, const QString &texto, int antes = 0)
{
    auto lidas = std::make_shared<int>(0);
    const QRegularExpression le(QStringLiteral("\\bFROM\\s+\"?%1\\b").arg(tabela),
                                QRegularExpression::CaseInsensitiveOption);
    const QString abertura = QStringLiteral("SELECT * FROM %1 ORDER BY RegId LIMIT 1").arg(tabela);
    t.db().setFalhaDeLeitura([le, abertura, texto, antes, lidas](const QString &sql) -> std::optional<DbError> {
        if (sql == abertura || !le.match(sql).hasMatch() || (*lidas)++ < antes)
            return std::nullopt;
        return DbError{DbCode::Other, QString(), texto};
    });
}

QString mensagens(const TestContext &t)
{
    QStringList l;
    for (const auto &m : t.msgs->shown)
        l << m.text;
    return l.join(QStringLiteral(" | "));
}

} // namespace

class TstPropostaSemLeitura : public QObject {
    Q_OBJECT
private slots:
    void semLeituraNadaProposto_data();
    void semLeituraNadaProposto();
};

void TstPropostaSemLeitura::semLeituraNadaProposto_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<int>("gatilho");
    QTest::addColumn<QString>("falha"); // the engine's text of the failed read
    const QList<QPair<const char *, QString>> falhas = {
        {"servidor fora de alcance", Database::textoSemServidor(QStringLiteral("could not connect to server"))},
        {"leitura recusada", QStringLiteral("disk I/O error")},
    };
    const QList<QPair<Gatilho, const char *>> gatilhos = {
        {Abertura, "abertura"}, {Limpa, "Limpa"}, {Enter, "Enter na proposta"}};
    for (const Sitio &s : kSitios)
        for (const auto &[g, nomeG] : gatilhos)
            if (s.gatilhos & g)
                for (const auto &[nomeF, texto] : falhas)
                    QTest::addRow("%s, %s, %s", s.form, nomeG, nomeF) << QByteArray(s.form) << int(g) << texto;
}

void TstPropostaSemLeitura::semLeituraNadaProposto()
{
    QFETCH(QByteArray, form);
    QFETCH(int, gatilho);
    QFETCH(QString, falha);
    const Sitio &s = sitio(form);
    TestContext t;
    t.msgs->lenient = true;
    if (s.prepara)
        s.prepara(t);
    if (QTest::currentTestFailed())
        return;
    const QString tabela = QString::fromLatin1(s.tabela);

    if (gatilho == Abertura)
        falhaAoLer(t, tabela, falha);
    auto w = abreForm<QWidget>(t, QString::fromLatin1(s.form));
    QVERIFY2(w, "the form does not open");
    QLineEdit *codigo = caixa(w.get(), s.caixa);
    QVERIFY(codigo);
    auto *limpa = w->findChild<QAbstractButton *>(QStringLiteral("CmdLimpar"));
    if (gatilho == Limpa)
        QVERIFY(limpa);
    if (gatilho == Enter && s.leiturasAntes > 0) {
        // The proposal and its second reading in one Enter, the server stopping between.
        falhaAoLer(t, tabela, falha, s.leiturasAntes);
        enter(codigo);
    } else if (gatilho != Abertura) {
        // The code proposed as the clerk reaches the box.
        if (gatilho == Enter && codigo->text().isEmpty())
            enter(codigo);
        QVERIFY2(!codigo->text().isEmpty(), "no code proposed while the server answers");
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagens(t)));
        falhaAoLer(t, tabela, falha);
        foca(codigo);
        if (gatilho == Limpa) {
            limpa->setEnabled(true);
            limpa->click();
            rodaLaco();
        } else {
            enter(codigo);
        }
    }

    // The failure said as the failure it is, once for the clerk's key or click (the
    // opening window reads as it is built and again as its code box is entered);
    // never that the codes are used up; nothing proposed.
    QVERIFY2(gatilho == Abertura ? !t.msgs->shown.isEmpty() : t.msgs->shown.size() == 1, qPrintable(mensagens(t)));
    for (const auto &m : std::as_const(t.msgs->shown)) {
        QVERIFY2(m.text.contains(falha), qPrintable(m.text));
        QVERIFY2(!m.text.contains(QStringLiteral("já foram usados")), qPrintable(m.text));
    }
    QVERIFY2(codigo->text().isEmpty(), qPrintable(codigo->text()));

    // The server answers again: Limpa proposes the next code.
    if (limpa && (s.gatilhos & Limpa)) {
        t.db().setFalhaDeLeitura({});
        t.msgs->clear();
        foca(codigo);
        limpa->setEnabled(true);
        limpa->click();
        rodaLaco();
        QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagens(t)));
        QVERIFY(!codigo->text().isEmpty());
    }
}

QTEST_MAIN(TstPropostaSemLeitura)
#include "tst_propostasemleitura.moc"
