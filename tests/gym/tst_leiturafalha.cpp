// A read that fails is said wherever its lines or fields would show: the member
// browser, the member lookup, the register's fill, the fee list and a listing's
// on-screen twin each tell the user that they could not read, with the reason (or,
// when the failure came without one, that the database gave none), and none shows
// what it could not read as an empty result.
#include "support/FormDriver.h"
#include "core/Listagem.h"
#include "gym/alunos/ConsultaAluno.h"
#include "gym/alunos/ConsultaAlunoRegras.h"
#include "gym/mensalidades/FrmMensalidades.h"
#include "ui/patterns/FormularioVideo.h"
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// What a place did once its read failed, beyond the message: whether it shows the
// failure rather than an empty result.
using Lugar = std::function<bool(TestContext &)>;

// Three members, the first with two fees.
void academia(TestContext &t)
{
    for (const char *c : {"000001", "000002", "000003"})
        QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", c}, {"Nome", QStringLiteral("Membro %1").arg(c)},
                                                  {"Situacao", "N"}})
                    .ok());
    for (const char *c : {"000001", "000002"})
        QVERIFY(t.db().table("Mensalidade").insert(Row{{"Codigo", c}, {"Aluno", "000001"},
                                                        {"Vencimento", QDate(2026, 1, 10)}, {"Baixado", false}})
                    .ok());
}

// Every read of `tabela` fails with `texto` as the engine's text, but the check a
// form makes that its tables open (the first row of each), so that the reads of
// the lines and fields themselves are the ones that fail.
void falhaAoLer(TestContext &t, const QString &tabela, const QString &texto)
{
    const QRegularExpression le(QStringLiteral("\\bFROM\\s+%1\\b").arg(tabela), QRegularExpression::CaseInsensitiveOption);
    const QString abertura = QStringLiteral("SELECT * FROM %1 ORDER BY RegId LIMIT 1").arg(tabela);
    t.db().setFalhaDeLeitura([le, abertura, texto](const QString &sql) -> std::optional<DbError> {
        if (sql == abertura || !le.match(sql).hasMatch())
            return std::nullopt;
        return DbError{DbCode::Other, QString(), texto};
    });
}

bool espera(const std::function<bool()> &pronto)
{
    for (int i = 0; i < 1000 && !pronto(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pronto();
}

bool consultaDeAlunos(TestContext &t)
{
    auto f = abreForm<ConsultaAluno>(t, "ConsultaAluno");
    if (!f || !espera([&] { return f->preenchido(); }))
        return false;
    // The fill could not read: said, and the list is marked as not read.
    if (t.msgs->shown.size() != 1 || f->modelo()->lida()
        || !f->mensagem()->text().startsWith("Não foi possível ler a lista de alunos: "))
        return false;
    // Nor can a search: said again, and no member is selected.
    foca(f->TxtPesquisa);
    QTest::keyClicks(f->TxtPesquisa, "Mem");
    QCoreApplication::processEvents();
    return t.msgs->shown.size() == 4 && f->modelo()->rowCount() == 0;
}

bool pesquisaDeAlunos(TestContext &t)
{
    auto d = abreForm<LookupDialog>(t, "PesquisaAluno");
    if (!d || !espera([&] { return d->preenchido(); }))
        return false;
    return t.msgs->shown.size() == 1 && !d->falhaDeLeitura().ok() && d->listaLinhas()->count() == 0
           && d->mensagem()->text().startsWith("Não foi possível ler todas as linhas: ");
}

bool cadastroDoAluno(TestContext &t)
{
    t.ctx.st.CodAluno = "000002";
    auto f = abreForm<RegisterForm>(t, "FrmAluno");
    if (!f)
        return false;
    // The member is not shown as if the code named none: the code stays asked for.
    return !t.msgs->shown.isEmpty() && t.ctx.st.CodAluno == "000002";
}

bool listaDeMensalidades(TestContext &t)
{
    t.ctx.st.CodAluno = "000001";
    auto f = abreForm<FrmMensalidades>(t, "FrmMensalidades");
    return f && t.msgs->shown.size() == 1 && f->ListView1->topLevelItemCount() == 0;
}

bool listagemNaTela(TestContext &t)
{
    ModeloListagem m;
    m.titulo = "Alunos";
    m.sql = "SELECT Codigo, Nome FROM Aluno ORDER BY Nome";
    m.dia = [](const Row &) { return QDate(2026, 1, 10); };
    m.cabecaDia = [](const QDate &d) { return d.toString("dd/MM/yyyy"); };
    m.detalhe = [](const Row &r, bool) { return ModeloListagem::Detalhe{r.text("Nome"), std::nullopt, Money()}; };
    m.agora = [] { return QDateTime(QDate(2026, 1, 10), QTime(8, 0)); };
    FormularioVideo f(t.ctx, nullptr, "RelAlunosV");
    f.monta(9000, 6000, {{"Nome", 120, 3000}});
    f.setListagem(std::make_unique<ListagemAgrupada>(t.db(), m));
    if (!abre(&f) || t.msgs->shown.size() != 1)
        return false;
    // Printed, the same read fails the same way, and the page is dropped.
    ImpressaoPagina p(QSizeF(11000, 5000), QPointF(0, 0), QSizeF(11000, 5000));
    return !imprimeListagem(t.ctx, *f.listagem(), p) && !p.terminado() && t.msgs->shown.size() == 2;
}

} // namespace

Q_DECLARE_METATYPE(Lugar)

class TstLeituraFalha : public QObject {
    Q_OBJECT
private slots:
    void ditaComMotivo_data();
    void ditaComMotivo();
};

void TstLeituraFalha::ditaComMotivo_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<Lugar>("lugar");
    QTest::addColumn<QString>("texto");
    const QList<std::tuple<const char *, QString, Lugar>> lugares{
        {"member browser", "Aluno", consultaDeAlunos},
        {"member lookup", "Aluno", pesquisaDeAlunos},
        {"register fill", "Aluno", cadastroDoAluno},
        {"fee list", "Mensalidade", listaDeMensalidades},
        {"listing twin", "Aluno", listagemNaTela},
    };
    for (const auto &[nome, tabela, lugar] : lugares) {
        QTest::addRow("%s, no text", nome) << tabela << lugar << QString();
        QTest::addRow("%s, the engine's text", nome) << tabela << lugar
                                                     << QStringLiteral("server closed the connection unexpectedly");
    }
}

void TstLeituraFalha::ditaComMotivo()
{
    QFETCH(QString, tabela);
    QFETCH(Lugar, lugar);
    QFETCH(QString, texto);
    TestContext t;
    academia(t);
    t.msgs->lenient = true; // every message is looked at below
    falhaAoLer(t, tabela, texto);
    QVERIFY(lugar(t));
    const QString motivo =
        texto.isEmpty() ? QStringLiteral("O banco de dados não concluiu a operação e não informou o motivo.") : texto;
    for (const ScriptedMessages::Shown &m : std::as_const(t.msgs->shown)) {
        QCOMPARE(m.style, 16);
        QCOMPARE(m.text, "Atenção!!! Não foi possível ler os dados do banco de dados:\r" + motivo);
    }
}

QTEST_MAIN(TstLeituraFalha)
#include "tst_leiturafalha.moc"
