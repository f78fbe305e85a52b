// A code box whose next code cannot be read (the server out of reach, or any other
// failed read): the form says the failure, with its reason, once, never that the
// codes are used up, and proposes nothing: the box is left empty. Once the server
// answers again, Limpa proposes the next code as before, and so does Enter in the
// empty box, which reads again (and, while the read fails, says so, the focus
// staying in the box). What the clerk typed meanwhile in the other boxes stays:
// through Grava refused for the empty code, the way back into the code box (a
// click) and the code proposed late.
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
    // What the clerk can type with the code box empty: "box:text" pairs, apart by
    // "|", typed in that order; none where every other box waits for the code.
    const char *digitacao = nullptr;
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
    {"FrmRecibo", "TxtCodigo", "Recibo", Todos, {}, 0, "TxtData:01022024|TxtCliente:ana"},
    {"FrmLancCaixa", "TxtControle", "LancCaixa", Todos},
    {"FrmLancCPagar", "TxtControle", "ContaPagar", Todos},
    {"FrmAluno", "TxtCodigo", "Aluno", Todos, {}, 0, "TxtNome:ana"},
    {"FrmFornecedor", "TxtCodigo", "Fornecedores", Todos, {}, 0, "TxtFornecedor:ana"},
    {"FrmInstrutor", "TxtCodigo", "Instrutor", Todos, {}, 0, "TxtNome:ana"},
    {"FrmHorario", "TxtCodigo", "Horario", Todos, {}, 0, "TxtDescricao:manha"},
    {"FrmPlanoConta", "TxtCodigo", "PlanoConta", Todos, {}, 0, "TxtDescricao:caixa"},
    {"FrmPrograma", "TxtCodigo", "Programa", Enter, aluno, 2},
    // RegisterFormA: a code generated on save, and one stored as the box shows it.
    {"FrmDepartamento", "TxtCodigo", "Departamento", Todos, {}, 0, "TxtDescricao:vendas"},
    {"FrmLocal", "TxtCodigo", "LocalEC", Todos, {}, 0, "TxtDescricao:banco"},
    {"FrmEmpresa", "TxtCodigo", "Empresa", Todos, {}, 0, "TxtEmpresa:acme"},
    {"FrmHistorico", "TxtCodigo", "Historico", Todos, {}, 0, "TxtDescricao:aluguel"},
    // RegisterFormB: the catalogue registers.
    {"FrmAparelho", "TxtCodigo", "Aparelho", Todos, {}, 0, "TxtDescricao:supino"},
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

QString falhaSemServidor()
{
    return Database::textoSemServidor(QStringLiteral("could not connect to server"));
}

// The form's code box left empty by a failed read, the way `gatilho` brings the
// proposal (the form opened with `falha` already set up when `gatilho` is Abertura):
// the read fails from then on.
void provocaFalha(TestContext &t, const Sitio &s, QWidget *w, QLineEdit *codigo, int gatilho, const QString &falha)
{
    const QString tabela = QString::fromLatin1(s.tabela);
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
}

// Every entry box of the form but the code box, with its text.
QList<QPair<QLineEdit *, QString>> tela(QWidget *w, const QLineEdit *codigo)
{
    QList<QPair<QLineEdit *, QString>> l;
    const QList<QLineEdit *> caixas = w->findChildren<QLineEdit *>();
    for (QLineEdit *c : caixas)
        if (c != codigo)
            l.append({c, c->text()});
    return l;
}

QString diferencas(const QList<QPair<QLineEdit *, QString>> &antes)
{
    QStringList l;
    for (const auto &[c, texto] : antes)
        if (c->text() != texto)
            l << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(c->objectName(), texto, c->text());
    return l.join(QStringLiteral("; "));
}

qint64 linhas(TestContext &t, const QString &tabela)
{
    auto r = t.db().selectOne(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(t.db().ident(tabela)));
    return r.ok() && r.value ? r.value->value(QStringLiteral("N")).toInt() : -1;
}

} // namespace

class TstPropostaSemLeitura : public QObject {
    Q_OBJECT
private slots:
    void semLeituraNadaProposto_data();
    void semLeituraNadaProposto();
    void enterLeDeNovo_data();
    void enterLeDeNovo();
    void digitadoFica_data();
    void digitadoFica();
    void descricaoSemCodigo_data();
    void descricaoSemCodigo();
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
    provocaFalha(t, s, w.get(), codigo, gatilho, falha);
    if (QTest::currentTestFailed())
        return;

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

void TstPropostaSemLeitura::enterLeDeNovo_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<int>("gatilho");
    const QList<QPair<Gatilho, const char *>> gatilhos = {
        {Abertura, "abertura"}, {Limpa, "Limpa"}, {Enter, "Enter na proposta"}};
    for (const Sitio &s : kSitios)
        for (const auto &[g, nomeG] : gatilhos)
            if (s.gatilhos & g)
                QTest::addRow("%s, %s", s.form, nomeG) << QByteArray(s.form) << int(g);
}

// Enter in the code box left empty by a failed read reads the next code again: while
// the read fails, the failure is said once and the focus stays in the box; once the
// server answers, the code is proposed, with nothing said.
void TstPropostaSemLeitura::enterLeDeNovo()
{
    QFETCH(QByteArray, form);
    QFETCH(int, gatilho);
    const Sitio &s = sitio(form);
    TestContext t;
    t.msgs->lenient = true;
    if (s.prepara)
        s.prepara(t);
    if (QTest::currentTestFailed())
        return;
    const QString falha = falhaSemServidor();
    if (gatilho == Abertura)
        falhaAoLer(t, QString::fromLatin1(s.tabela), falha);
    auto w = abreForm<QWidget>(t, QString::fromLatin1(s.form));
    QVERIFY2(w, "the form does not open");
    QLineEdit *codigo = caixa(w.get(), s.caixa);
    QVERIFY(codigo);
    provocaFalha(t, s, w.get(), codigo, gatilho, falha);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(codigo->text().isEmpty(), qPrintable(codigo->text()));
    foca(codigo);

    // The server still out of reach: said, the focus kept.
    t.msgs->clear();
    enter(codigo);
    QVERIFY2(t.msgs->shown.size() == 1 && t.msgs->lastText().contains(falha), qPrintable(mensagens(t)));
    QVERIFY2(codigo->text().isEmpty(), qPrintable(codigo->text()));
    QVERIFY(codigo->hasFocus());

    // The server back: Enter proposes the next code.
    t.db().setFalhaDeLeitura({});
    t.msgs->clear();
    enter(codigo);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagens(t)));
    QVERIFY2(!codigo->text().isEmpty(), "Enter proposed nothing");
}

void TstPropostaSemLeitura::digitadoFica_data()
{
    QTest::addColumn<QByteArray>("form");
    for (const Sitio &s : kSitios)
        QTest::addRow("%s", s.form) << QByteArray(s.form);
}

// The code box left empty by a failed read, the clerk types the rest of the record
// (where a box can be typed into before the code). A click back into the code box
// clears nothing; the server answering again, Grava refuses the empty code and puts
// the focus into the code box; the code comes late (entering or leaving the box, or
// Enter in it): neither that nor a click back into the code box clears anything typed.
void TstPropostaSemLeitura::digitadoFica()
{
    QFETCH(QByteArray, form);
    const Sitio &s = sitio(form);
    TestContext t;
    t.msgs->lenient = true;
    if (s.prepara)
        s.prepara(t);
    if (QTest::currentTestFailed())
        return;
    const QString tabela = QString::fromLatin1(s.tabela);
    auto w = abreForm<QWidget>(t, QString::fromLatin1(s.form));
    QVERIFY2(w, "the form does not open");
    QLineEdit *codigo = caixa(w.get(), s.caixa);
    auto *grava = w->findChild<QAbstractButton *>(QStringLiteral("CmdGravar"));
    QVERIFY(codigo && grava);
    const qint64 antes = linhas(t, tabela);
    provocaFalha(t, s, w.get(), codigo, (s.gatilhos & Limpa) ? Limpa : Enter, falhaSemServidor());
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(codigo->text().isEmpty(), qPrintable(codigo->text()));

    // The rest typed, the server still out of reach.
    const QString digitacao = QString::fromLatin1(s.digitacao ? s.digitacao : "");
    for (const QString &par : digitacao.split(u'|', Qt::SkipEmptyParts)) {
        const QString nome = par.section(u':', 0, 0);
        QLineEdit *box = caixa(w.get(), qPrintable(nome));
        QVERIFY2(box, qPrintable(nome));
        foca(box);
        QVERIFY2(box->hasFocus(), qPrintable(nome + QStringLiteral(" not entered")));
        digita(box, par.section(u':', 1));
        rodaLaco();
    }
    QVERIFY2(codigo->text().isEmpty(), qPrintable(codigo->text()));
    const auto digitado = tela(w.get(), codigo);

    // A click back into the code box, the server still out of reach: nothing cleared.
    clicaNaCaixa(codigo);
    QVERIFY(codigo->hasFocus());
    QVERIFY2(codigo->text().isEmpty(), qPrintable(codigo->text()));
    QVERIFY2(diferencas(digitado).isEmpty(), qPrintable(diferencas(digitado)));
    foca(grava);

    // The server back, Grava refuses the empty code, and only that: the screen as
    // typed, the focus in the code box (entering it may bring the code late).
    t.db().setFalhaDeLeitura({});
    t.msgs->clear();
    grava->setEnabled(true); // on or not, the check sits behind it
    grava->click();
    rodaLaco();
    static const QRegularExpression codigoVazio(QStringLiteral("c[oó]digo.*não deve ficar vazio"));
    QVERIFY2(t.msgs->shown.size() == 1 && codigoVazio.match(t.msgs->lastText()).hasMatch(), qPrintable(mensagens(t)));
    QVERIFY(codigo->hasFocus());
    QVERIFY2(diferencas(digitado).isEmpty(), qPrintable(diferencas(digitado)));

    // Out of the code box and back by a click, then Enter: the code proposed, nothing
    // cleared, nothing stored.
    t.msgs->clear();
    foca(grava);
    clicaNaCaixa(codigo);
    QVERIFY(codigo->hasFocus());
    QVERIFY2(diferencas(digitado).isEmpty(), qPrintable(diferencas(digitado)));
    enter(codigo);
    QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(mensagens(t)));
    QVERIFY2(!codigo->text().isEmpty(), "no code proposed");
    QVERIFY2(diferencas(digitado).isEmpty(), qPrintable(diferencas(digitado)));
    QCOMPARE(linhas(t, tabela), antes);
}

void TstPropostaSemLeitura::descricaoSemCodigo_data()
{
    QTest::addColumn<QByteArray>("form");
    for (const char *f : {"FrmDepartamento", "FrmLocal", "FrmEmpresa", "FrmHistorico"})
        QTest::addRow("%s", f) << QByteArray(f);
}

// A register of a code and a description (RegisterFormA): the code box left empty by
// a failed read, a description not stored typed and Enter there, the server back.
// Where the register asks for the code first, the description stays and the code box,
// entered, takes the code late; nothing cleared either way.
void TstPropostaSemLeitura::descricaoSemCodigo()
{
    QFETCH(QByteArray, form);
    const Sitio &s = sitio(form);
    TestContext t;
    t.msgs->lenient = true;
    auto w = abreForm<QWidget>(t, QString::fromLatin1(s.form));
    QVERIFY2(w, "the form does not open");
    QLineEdit *codigo = caixa(w.get(), s.caixa);
    QVERIFY(codigo);
    provocaFalha(t, s, w.get(), codigo, Limpa, falhaSemServidor());
    if (QTest::currentTestFailed())
        return;
    const QString par = QString::fromLatin1(s.digitacao);
    QLineEdit *descricao = caixa(w.get(), qPrintable(par.section(u':', 0, 0)));
    QVERIFY(descricao);
    foca(descricao);
    digita(descricao, par.section(u':', 1));
    const QString digitado = descricao->text();
    QVERIFY(!digitado.isEmpty());

    t.db().setFalhaDeLeitura({});
    t.msgs->clear();
    enter(descricao);
    QVERIFY2(t.msgs->shown.size() <= 1, qPrintable(mensagens(t)));
    if (!t.msgs->shown.isEmpty()) {
        QVERIFY2(t.msgs->lastText().contains(QStringLiteral("Você deve preencher o codigo")), qPrintable(mensagens(t)));
        QVERIFY(codigo->hasFocus());
    }
    QCOMPARE(descricao->text(), digitado);
    QVERIFY2(!codigo->text().isEmpty(), "no code proposed");
}

QTEST_MAIN(TstPropostaSemLeitura)
#include "tst_propostasemleitura.moc"
