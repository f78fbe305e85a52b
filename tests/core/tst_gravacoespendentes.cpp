// The workstation's file of the saves not known: a save is on it the moment it is not
// known, beside what others left there; a program that ends without quitting leaves
// it there, and the next start tells it once, from a file as the current release
// writes it too; what is another database's, another workstation's or another running
// program's stays as it is.
#include "support/CorteNoCommit.h"
#include "support/TestContext.h"
#include "core/TableGateway.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWidget>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

QString inicioDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray l = f.readAll();
    return QString::fromLatin1(l.mid(l.lastIndexOf(')') + 2).split(' ').value(19));
}

QJsonArray entradas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value("gravacoes").toArray();
}

void escreve(const QString &arquivo, const QJsonArray &a)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(QJsonObject{{"gravacoes", a}}).toJson());
}

} // namespace

class TstGravacoesPendentes : public QObject {
    Q_OBJECT
private slots:
    void variasAteOProximoInicio_data();
    void variasAteOProximoInicio();
};

void TstGravacoesPendentes::variasAteOProximoInicio_data()
{
    linhasDoCorteNoCommit();
}

void TstGravacoesPendentes::variasAteOProximoInicio()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    CorteNoCommit corte(t);
    QVERIFY2(corte.ok(), qPrintable(corte.erro()));
    const QString arquivo = t.dir() + "/GravacoesPendentes.json";
    // What others left on the file: another database's, another workstation's, and
    // one of a program still running (this test's parent) on this workstation.
    const qint64 vivo = getppid();
    const QJsonObject outroBanco{{"banco", "postgresql://outro/banco"}, {"nome", "de outro banco"}, {"tipo", 0},
                                 {"guarda", QJsonArray{"a", "1", "2", "x", "y", ""}}};
    const QJsonObject outraEstacao{{"banco", t.ctx.config.lePathDataBase()}, {"nome", "de outra estação"}, {"tipo", 0},
                                   {"guarda", QJsonArray{"b", "1", "2", "x", "y", ""}}, {"estacao", "outra"}};
    const QJsonObject outroPrograma{{"banco", t.ctx.config.lePathDataBase()}, {"nome", "de outro programa"},
                                    {"tipo", 0}, {"guarda", QJsonArray{"c", "1", "2", "x", "y", ""}},
                                    {"estacao", t.ctx.workstation}, {"processo", vivo}, {"inicio", inicioDe(vivo)}};
    escreve(arquivo, {outroBanco, outraEstacao, outroPrograma});
    SeguraDeTeste *segura = corte.segura(1);
    t.msgs->lenient = true;
    // A form's save cut at its COMMIT and left by the way out: on the file before the
    // window's first question, beside the others' entries.
    int noArquivo = -1;
    segura->aCadaPergunta = [&](int) { noArquivo = int(entradas(arquivo).size()); };
    corte.arma(feita);
    QWidget form;
    const Resultado r = gravaDoDono(
        t.ctx, &form,
        [&] {
            Transaction tx(t.db());
            if (!tx.ok())
                return Resultado::falha(tx.status());
            if (auto i = t.db().table("LancCaixa").insert(Row{{"Codigo", "000001"}}); !i.ok())
                return Resultado::falha(i.status);
            const DbStatus st = tx.commit();
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = "lançamento 000001"});
    QVERIFY(!r.feito());
    QVERIFY(corte.cortou());
    QCoreApplication::processEvents();
    QCOMPARE(noArquivo, 4);
    QJsonArray agora = entradas(arquivo);
    QCOMPARE(agora.size(), 4);
    QVERIFY(agora.contains(outroBanco) && agora.contains(outraEstacao) && agora.contains(outroPrograma));

    // Killed; the file as the current release writes it (no workstation, no run),
    // which the next start reads the same way; the connection ends with the program.
    QJsonArray deixado;
    for (const QJsonValue &v : std::as_const(agora)) {
        QJsonObject o = v.toObject();
        if (o.value("nome").toString() == "lançamento 000001")
            for (const char *k : {"estacao", "processo", "inicio"})
                o.remove(k);
        deixado << o;
    }
    escreve(arquivo, deixado);
    t.ctx.gravacoesSoltas.clear();
    t.ctx.db.reset();
    corte.volta();

    ProximoInicio proximo(t);
    QVERIFY2(proximo.ok(), qPrintable(proximo.erro));
    QStringList ditos = proximo.retoma();
    ditos.sort();
    const auto dito = [feita](const char *nome) {
        return feita ? textoGravacaoAnteriorFeita(nome) : textoGravacaoAnteriorNaoFeita(nome);
    };
    QCOMPARE(ditos, QStringList({dito("lançamento 000001")}));
    QVERIFY(proximo.ctx.gravacoesSoltas.isEmpty());
    // Only the others' entries are left.
    agora = entradas(arquivo);
    QCOMPARE(agora.size(), 3);
    QVERIFY(agora.contains(outroBanco) && agora.contains(outraEstacao) && agora.contains(outroPrograma));
    auto linhas = corte.direta().select("SELECT Codigo FROM LancCaixa ORDER BY Codigo");
    QCOMPARE(int(linhas.value.size()), feita ? 1 : 0);
    QCOMPARE(proximo.retoma(), QStringList());
}

QTEST_MAIN(TstGravacoesPendentes)
#include "tst_gravacoespendentes.moc"
