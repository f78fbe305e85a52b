#pragma once
// The screens keyed by bank, agency, account and number (the cheque register and
// the reversal) driven the same way: a box typed and entered, and the received-cheque
// lookup answered.
#include "support/FormDriver.h"
#include "support/TestContext.h"
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>

namespace kelmo::test::cheques {

template <class Form>
struct TelaChave {
    TelaChave(TestContext &t, const QString &nome) : t(t), f(abreForm<Form>(t, nome)) {}
    // The box's text replaced by `texto`, typed, and Enter.
    void tecla(QLineEdit *box, const QString &texto)
    {
        foca(box);
        box->selectAll();
        QTest::keyClicks(box, texto);
        enter(box);
    }
    // The cheque lookup, by its button or by Enter in the empty number box, handing
    // back `numero` ("" for nothing chosen); the bank, agency and account it was
    // given are returned.
    QStringList pesquisaCheque(bool botao, const QString &numero)
    {
        auto recebido = std::make_shared<QStringList>();
        t.nav->onOpen["PesquisaChequeRecebido"] = [recebido, numero, &t = t] {
            *recebido << t.ctx.st.CodBanco << t.ctx.st.CodAgencia << t.ctx.st.CodConta;
            if (!numero.isEmpty())
                t.ctx.st.NumCheque = numero;
            return 1;
        };
        if (botao)
            clica(f->CmdCheque);
        else
            tecla(f->TxtCheque, QString());
        return *recebido;
    }
    TestContext &t;
    std::unique_ptr<Form> f;
};

} // namespace kelmo::test::cheques
