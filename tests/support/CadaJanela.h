#pragma once
// What the tests over every registered window share: the table of windows, the
// small database they open on, and a window opened bare as the navigator opens it.
#include "support/FormDriver.h"
#include "gym/tst_mensalsuporte.h"
#include "core/Navigator.h"
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

namespace kelmo::test {

// A row "form" for each registered name that is a window of its own to open bare.
inline void linhaPorJanela()
{
    QTest::addColumn<QString>("form");
    QStringList nomes = FormRegistry::instance().names();
    nomes.sort();
    for (const QString &n : nomes)
        if (n != u"visrelatorio") // the report viewer opens only with a report
            QTest::newRow(qPrintable(n)) << n;
}

// The small database the windows open on: a member with two fees, whose codes are
// of full length.
inline void fichas(TestContext &t)
{
    mensal::membro(t, {.codigo = "000001", .valor = mensal::reais(15000), .dia = 10});
    mensal::mensalidade(t, "000001", "000001", QDate(2024, 1, 10), true, mensal::reais(15000));
    mensal::mensalidade(t, "000002", "000001", QDate(2024, 2, 10), false, mensal::reais(15000));
    t.ctx.st.CodAluno = "000001";
}

// The window made by its factory and shown; none when it is not registered or did
// not become active. `aoAbrir`, when given, runs with the window made and is
// handed the call that shows it, so that a test may look before and after.
inline std::unique_ptr<QWidget> abreJanela(TestContext &t, const QString &form,
                                           const std::function<bool(QWidget *, const std::function<bool()> &)> &aoAbrir = {})
{
    const FormFactory *f = FormRegistry::instance().find(form);
    if (!f)
        return nullptr;
    std::unique_ptr<QWidget> w((*f)(t.ctx, nullptr));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const auto mostra = [&w] { return abre(w.get()); };
    if (!(aoAbrir ? aoAbrir(w.get(), mostra) : mostra()))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

} // namespace kelmo::test
