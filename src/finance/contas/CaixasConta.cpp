/*
 * Lays out the bank, agency and account boxes on a screen, and takes back the account a register
 * or lookup handed over. The positions are fixed here, while the screen supplies the object names
 * of its captions and lookup buttons.
 */
#include "finance/contas/CaixasConta.h"
#include "core/AppContext.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MarcadorCadastro.h"
#include "ui/patterns/TelaFixa.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kelmo::contas {

CaixasConta montaCaixasConta(const TelaFixa &tela, const NomesCaixasConta &nomes)
{
    CaixasConta c{};
    tela.rotulo(nomes.rotulos[0], QStringLiteral("Banco....:"), 240, 240, 1080);
    c.banco = tela.caixa("TxtBanco", 1320, 240, 555, 3);
    c.lupaBanco = tela.lupa(nomes.lupas[0], 1920, 240);
    c.descBanco = tela.descricao("LblDescBanco", 2340, 240, 2700);
    // The screen widget is the button's parent and deletes it, so the pointer kept in the struct
    // must not outlive the screen.
    c.pesquisaContas = new QPushButton(QStringLiteral("Pesquisa Contas"), tela.tela());
    c.pesquisaContas->setObjectName(QStringLiteral("CmdPesquisaContaC"));
    c.pesquisaContas->setGeometry(FormBase::tw(5760), FormBase::tw(180), FormBase::tw(2280), FormBase::tw(375));

    tela.rotulo(nomes.rotulos[1], QStringLiteral("Agência..:"), 240, 660, 1080);
    c.agencia = tela.caixa("TxtAgencia", 1320, 660, 1335, 10);
    c.lupaAgencia = tela.lupa(nomes.lupas[1], 2700, 660);
    c.descAgencia = tela.descricao("LblDescAgencia", 3120, 660, 3600);

    tela.rotulo(nomes.rotulos[2], QStringLiteral("Conta....:"), 240, 1080, 1080);
    c.conta = tela.caixa("TxtConta", 1320, 1080, 1815, 15);
    c.lupaConta = tela.lupa(nomes.lupas[2], 3180, 1080);
    c.descConta = tela.descricao("LblDescConta", 3600, 1080, 4440);
    return c;
}

std::optional<QString> tomaConta(AppContext &ctx, MarcadorCadastro &marca)
{
    const auto codigo = marca.toma(&AppState::CodConta);
    // Leaving here keeps CodBanco and CodAgencia as they are when no account came back; they are
    // emptied only together with an account taken.
    if (!codigo)
        return codigo;
    ctx.st.CodBanco.clear();
    ctx.st.CodAgencia.clear();
    return codigo;
}

} // namespace kelmo::contas
