#pragma once
// Members of the card and listing tests, and the preview run as the viewer's window
// runs it, with the request kept and the report laid out by the real engine.
#include "support/TestContext.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/VisRelatorio.h"
#include "ui/patterns/VisaoPagina.h"
#include <QRegularExpression>
#include <QTest>

namespace kelmo::test {

struct AlunoTeste {
    const char *codigo, *nome, *situacao, *bloqueio;
    QDate nascimento;
    const char *classificacao; // nullptr: Null
};

inline const QList<AlunoTeste> &alunosTeste()
{
    static const QList<AlunoTeste> a = {
        {"000012", "Ana", "N", "", QDate(1990, 3, 5), "001"},
        {"000034", "Bruno", "B", "A", QDate(1985, 3, 20), "002"},
        {"000056", "Carla", "N", "", QDate(2000, 2, 29), "001"},
        {"000078", "Davi", "N", "", QDate(1999, 12, 20), nullptr},
        {"000090", "Eva", "N", "", QDate(2001, 1, 10), "002"},
        {"000101", "Fábio", "N", "", QDate(1970, 1, 16), "003"},
        {"000123", "Gil", "N", "", QDate(), "001"},
        {"000145", "Hugo", "B", "M", QDate(1995, 12, 31), "001"},
        {"000167", "Íris", "N", "", QDate(1988, 3, 5), "002"},
        {"000189", "Joana D'Arc", "N", "", QDate(1992, 12, 15), "001"},
        {"000200", "Kátia", "N", "", QDate(1993, 1, 15), ""},
    };
    return a;
}

inline void poeAlunos(TestContext &t)
{
    Table tab = t.db().table("Aluno");
    for (const AlunoTeste &a : alunosTeste())
        QVERIFY(tab.insert(Row{{"Codigo", a.codigo}, {"Nome", a.nome}, {"Situacao", a.situacao}, {"Bloqueio", a.bloqueio},
                               {"DataNasc", a.nascimento.isValid() ? Value(a.nascimento) : Value::null()},
                               {"Classificacao", a.classificacao ? Value(a.classificacao) : Value::null()},
                               {"Telefone", "(11)5555-0000"}}).ok());
    Table cla = t.db().table("Classificacao");
    QVERIFY(cla.insert(Row{{"Codigo", "001"}, {"Descricao", "Musculação"}}).ok());
    QVERIFY(cla.insert(Row{{"Codigo", "002"}, {"Descricao", "Natação"}}).ok());
}

// The member codes of a report's lines, in order: lines that begin with a code (after
// the day and month of the birthday listing), and the cards' "Matrícula: " lines.
inline QStringList codigosDasLinhas(const QStringList &linhas)
{
    static const QRegularExpression re(QStringLiteral("^(?:Matrícula: |\\d\\d/\\d\\d )?(\\d{6})(?: |$)"));
    QStringList c;
    for (const QString &l : linhas)
        if (auto m = re.match(l); m.hasMatch())
            c << m.captured(1);
    return c;
}

// Every preview a form opens: the request it made, the window's caption and the
// text of the pages the real engine laid out.
struct Visualizacoes {
    explicit Visualizacoes(TestContext &t) : cap(t.ctx)
    {
        cap.resposta = [&t](const report::ReportRequest &r) { return report::runReport(t.ctx, r); };
        t.nav->driver = [this](const QString &nome, QWidget *w) {
            auto *j = qobject_cast<JanelaRelatorio *>(w);
            if (nome != QLatin1String("VisRelatorio") || !j) {
                qWarning("unexpected form %s", qPrintable(nome));
                return 0;
            }
            j->tmrLoad(); // what the window does once it is up
            legendas << j->windowTitle();
            paginas << (j->visao()->documento() ? j->visao()->documento()->allTextLines() : QStringList());
            return 0;
        };
    }
    CapturaRelatorios cap;
    QStringList legendas;
    QList<QStringList> paginas;
    int size() const { return int(cap.execucoes.size()); }
    const report::ReportRequest &pedido(int i = -1) const
    {
        return cap.execucoes[i < 0 ? cap.execucoes.size() - 1 : i].pedido;
    }
    QStringList codigos(int i = -1) const { return codigosDasLinhas(paginas.value(i < 0 ? paginas.size() - 1 : i)); }
};

} // namespace kelmo::test
