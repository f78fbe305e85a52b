#pragma once
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelmo {

struct AppContext;
class MarcadorCadastro;
class TelaFixa;

namespace contas {

// The bank, agency and account boxes at the top of the bank-account screens, each
// with its caption, lookup button and description, and the "Pesquisa Contas" button
// beside the bank.
struct CaixasConta {
    QLineEdit *banco, *agencia, *conta;
    QToolButton *lupaBanco, *lupaAgencia, *lupaConta;
    QLabel *descBanco, *descAgencia, *descConta;
    QPushButton *pesquisaContas;
};

// The names the screen gives the captions and the lookup buttons, in the order
// bank, agency, account.
struct NomesCaixasConta {
    const char *rotulos[3];
    const char *lupas[3];
};

CaixasConta montaCaixasConta(const TelaFixa &tela, const NomesCaixasConta &nomes);

// The account the register or lookup handed back through `marca` (none when it
// handed nothing back); the bank and agency it left in the shared state are cleared.
std::optional<QString> tomaConta(AppContext &ctx, MarcadorCadastro &marca);

} // namespace contas
} // namespace kelmo
