// A save whose key names its record (not held on the screen: kept on its form) whose
// commit answer was lost is settled when the form moves to a stored record: on every
// window with Altera or Exclui, that button coming on (the form shows a record it
// found) makes the form ask the server what became of the save and tell the user,
// naming its record, once the record is on screen. With no save pending, or the button
// going off, nothing is asked or said.
#include "support/CadaJanela.h"
#include "support/Revezamento.h"
#include "core/GravacaoDoDono.h"
#include "core/TableGateway.h"
#include "ui/patterns/FormBase.h"
#include <QAbstractButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A save that stores one row of the test's own table.
Resultado grava(Database &db)
{
    if (DbStatus st = db.begin(); !st.ok())
        return Resultado::falha(st);
    if (auto r = db.exec(QStringLiteral("INSERT INTO RegistroAchadoTeste (Nome) VALUES ('A')")); !r.ok()) {
        db.rollback();
        return Resultado::falha(r.status);
    }
    const DbStatus st = db.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

QStringList textos(const TestContext &t)
{
    QStringList r;
    for (const auto &m : t.msgs->shown)
        r << QStringLiteral("[%1] %2").arg(m.style).arg(m.text);
    return r;
}

} // namespace

class TstRegistroAchado : public QObject {
    Q_OBJECT
private slots:
    void cadaJanela();
};

void TstRegistroAchado::cadaJanela()
{
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    fichas(t);
    QVERIFY(t.db().exec("CREATE TABLE RegistroAchadoTeste (Nome varchar(10))").ok());
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    QStringList nomes = FormRegistry::instance().names();
    nomes.sort();
    QStringList vistas;
    for (const QString &nome : std::as_const(nomes)) {
        if (nome == u"visrelatorio")
            continue;
        t.msgs->lenient = true; // what a window says on opening is not this test's
        std::unique_ptr<QWidget> w = abreJanela(t, nome);
        t.msgs->lenient = false;
        auto *form = qobject_cast<FormBase *>(w.get());
        if (!form)
            continue;
        for (const char *botao : {"CmdAlterar", "CmdExcluir"}) {
            auto *b = form->findChild<QAbstractButton *>(QString::fromLatin1(botao));
            if (!b)
                continue;
            vistas << nome + u'.' + QString::fromLatin1(botao);
            const QString registro = QStringLiteral("registro de ") + nome;
            // Nothing pending: nothing is asked or said.
            t.msgs->clear();
            b->setEnabled(false);
            b->setEnabled(true);
            QCoreApplication::processEvents();
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(nome + ": " + textos(t).join(" | ")));
            // A save of the window cut after its COMMIT; the server answers again.
            b->setEnabled(false);
            relay.recusaDepoisDe(1);
            relay.arma(Revezamento::Corte::DepoisDaResposta, false);
            t.msgs->lenient = true;
            const Resultado r = gravaDoDono(t.ctx, form, [&] { return grava(t.db()); },
                                            {.nome = registro, .chave = QStringLiteral("A"), .chaveDoRegistro = true});
            t.msgs->lenient = false;
            QVERIFY2(relay.cortou() && !r.feito() && temGravacaoIncerta(form), qPrintable(nome));
            relay.recusaDepoisDe(0);
            t.msgs->clear();
            // The button going off says nothing; coming on (a stored record brought up),
            // the save is named once the form has done showing the record, and once only.
            b->setEnabled(true);
            b->setEnabled(false);
            b->setEnabled(true);
            QVERIFY2(t.msgs->shown.isEmpty() && temGravacaoIncerta(form),
                     qPrintable(nome + ": " + textos(t).join(" | ")));
            t.msgs->answer(Resp::Ok);
            QCoreApplication::processEvents();
            QCOMPARE(textos(t), QStringList{QStringLiteral("[64] ") + textoGravacaoAnteriorFeita(registro)});
            QVERIFY2(!temGravacaoIncerta(form), qPrintable(nome));
            t.msgs->clear();
            b->setEnabled(false);
            b->setEnabled(true);
            QCoreApplication::processEvents();
            QVERIFY2(t.msgs->shown.isEmpty(), qPrintable(nome + ": " + textos(t).join(" | ")));
        }
        t.msgs->lenient = true;
        w->close();
        w.reset();
        t.msgs->lenient = false;
    }
    // The list is the code's: the windows that show a stored record for altering or
    // deleting. A few of them, by name, so that a window lost from the registry shows.
    for (const char *n : {"frmaluno.CmdAlterar", "frmcadastrocheque.CmdAlterar", "frmfornecedor.CmdAlterar",
                          "frmlanccaixa.CmdExcluir", "frmplanoconta.CmdAlterar", "frmprograma.CmdExcluir"})
        QVERIFY2(vistas.contains(QString::fromLatin1(n)), qPrintable(vistas.join(' ')));
    auto n = direta->selectOne("SELECT count(*) AS n FROM RegistroAchadoTeste", {}, {{"n", ColType::Long}});
    QVERIFY2(n.ok() && n.value, qPrintable(n.status.text()));
    QCOMPARE(n.value->integer("n"), qint64(vistas.size()));
}

QTEST_MAIN(TstRegistroAchado)
#include "tst_registroachado.moc"
