/*
 * Describes as data the ten code boxes of the payables screens, five for the title and five for
 * its payment, so that one routine can serve them all. Each row ties a box to its button and
 * description label, the table, index and column behind it, the AppState member that carries the
 * chosen code, the boxes before and after it, and its messages. campoCodigo finds a row by the
 * box's name, and filtroDaCadeia gives the AppState member for a box that others depend on. The
 * small tests at the end judge a typed code, a history's type and a remaining amount.
 */
#include "finance/payables/CamposCodigoPagar.h"

namespace kelmo::pagar {

const char *const TextoHistoricoCredito =
    "Histórico inválido. Você selecionou um histórico que foi registrado como crédito, impossibilitando assim a "
    "baixa de uma conta, pois a mesma deve ser registrada como débito.";

// The list is built on the first call and then shared for the rest of the run. It has to stay
// unchanged, because campoCodigo hands out pointers to its elements.
const QList<CampoCodigo> &camposCodigo()
{
    // The lambda runs once, when the static is initialised, which lets the list be const although
    // it is filled row by row.
    static const QList<CampoCodigo> campos = [] {
        // The designated initialisers must follow the order in which CampoCodigo declares its
        // fields, or the row does not compile. A field left out takes its default, so what a row
        // omits matters as much as what it sets.
        QList<CampoCodigo> c;
        // ---- the title
        c.append({.caixa = "TxtEmpresa", .botao = "CmdEmpresa", .descricao = "LblDescEmpresa",
                  .tabela = "Empresa", .indice = "Empresa1", .coluna = "abreviacao", .largura = 3,
                  .devolucao = &AppState::CodEmpresa, .pesquisa = "PesquisaEmpresa", .cadastro = "FrmEmpresa",
                  .guarda = "TxtControle", .proximo = {"TxtDocumento"}, .proximoBotao = {"TxtDocumento"},
                  .pergunta = "Atenção!!! Esta empresa não está cadastrada. Deseja cadastrar?",
                  .recusa = "Atenção!!! Esta empresa não está cadastrada.",
                  .dica = "Digite aqui o código da empresa ou Pressione <Enter> p/ consultar.",
                  .dicaBotao = "Abre uma janela de consulta de empresas cadastradas."});
        // In the title's rows guarda and proximo name neighbouring boxes in opposite directions:
        // here TxtDocumento behind and TxtFornecedor ahead. Inserting or removing a box means
        // mending both neighbours' rows as well. Unlike the company's row, this one also sets
        // guardaBotao, so the button has a guard box of its own.
        c.append({.caixa = "TxtTipoDoc", .botao = "CmdTipoDoc", .descricao = "LblDescTipoDoc",
                  .tabela = "TipoDocumento", .indice = "TipoDocumento1", .coluna = "descricao", .largura = 3,
                  .devolucao = &AppState::CodTipoDocumento, .pesquisa = "PesquisaTipoDocumento",
                  .cadastro = "FrmTipoDocumento", .guarda = "TxtDocumento", .guardaBotao = "TxtDocumento",
                  .proximo = {"TxtFornecedor"}, .proximoBotao = {"TxtFornecedor"},
                  .pergunta = "Atenção!!! Este tipo de documento não está cadastrado. Deseja cadastrar?",
                  .recusa = "Atenção!!! Este tipo de documento não está cadastrado.",
                  .dica = "Digite aqui o código do tipo de documento ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de tipos de documentos cadastrados."});
        // The only row with verificaDocumento set. Its column is fantasia, so the label's text is
        // not the corporate name that descreveFornecedor gets through the same index.
        c.append({.caixa = "TxtFornecedor", .botao = "CmdFornecedor", .descricao = "LblDescFornecedor",
                  .tabela = "Fornecedores", .indice = "fornecedor1", .coluna = "fantasia", .largura = 5,
                  .devolucao = &AppState::CodFornecedor, .pesquisa = "PesquisaFornecedor",
                  .cadastro = "FrmFornecedor", .guarda = "TxtTipoDoc", .guardaBotao = "TxtTipoDoc",
                  .proximo = {"TxtGrupo"}, .proximoBotao = {"TxtGrupo"}, .verificaDocumento = true,
                  .pergunta = "Atenção!!! Este fornecedor não está cadastrado. Deseja cadastrar?",
                  .recusa = "Atenção!!! Este fornecedor não está cadastrado.",
                  .dica = "Digite aqui o código do fornecedor ou pressione <Enter> para consulta.",
                  .dicaBotao = "Abre uma janela de consulta de fornecedores cadastrados."});
        // The "conta" of these messages is an account of PlanoConta, not the bank account of
        // TxtConta. Both rows have the same refusal text, so the text cannot tell which box was
        // refused.
        c.append({.caixa = "TxtGrupo", .botao = "CmdGrupo", .descricao = "LblDescGrupo", .tabela = "PlanoConta",
                  .indice = "PlanoConta1", .coluna = "Descricao", .largura = 4,
                  .devolucao = &AppState::CodPlanoConta, .pesquisa = "PesquisaPlanoConta",
                  .cadastro = "FrmPlanoConta", .guarda = "TxtFornecedor", .guardaBotao = "TxtFornecedor",
                  // In the re-file state only the account and the note are open.
                  .proximo = {"TxtAutoriza", "TxtObservacao", "CmdMudarGrupo"},
                  .proximoBotao = {"TxtAutoriza", "TxtObservacao", "CmdMudarGrupo"},
                  .pergunta = "Atenção!!! Esta conta não está cadastrada. Deseja cadastrar?",
                  .recusa = "Atenção!!! Esta conta não está cadastrada.",
                  .dica = "Digite aqui o grupo ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de grupos cadastrados."});
        // TxtAutorizaP below uses the same table, index and AppState::CodAutorizador, so neither
        // the table nor devolucao identifies a row; only caixa does.
        c.append({.caixa = "TxtAutoriza", .botao = "CmdAutoriza", .descricao = "LblDescAutoriza",
                  .tabela = "Autorizacao", .indice = "Autorizacao1", .coluna = "nome", .largura = 3,
                  .devolucao = &AppState::CodAutorizador, .pesquisa = "PesquisaAutorizador",
                  .cadastro = "FrmAutorizadores", .guarda = "TxtGrupo", .guardaBotao = "TxtGrupo",
                  .proximo = {"TxtObservacao"}, .proximoBotao = {"TxtObservacao"},
                  .pergunta = "Atenção!!! Este autorizador não está cadastrado. Deseja cadastrar?",
                  .recusa = "Atenção!!! Este autorizador não está cadastrado.",
                  .dica = "Digite aqui o código do autorizador ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de autorizadores cadastrados."});
        // ---- the payment
        c.append({.caixa = "TxtAutorizaP", .botao = "CmdAutorizaP", .descricao = "LblDescAutorizaP",
                  .tabela = "Autorizacao", .indice = "Autorizacao1", .coluna = "nome", .largura = 3,
                  .devolucao = &AppState::CodAutorizador, .pesquisa = "PesquisaAutorizador",
                  .cadastro = "FrmAutorizadores", .guarda = "TxtPagamento", .guardaBotao = "TxtPagamento",
                  .proximo = {"TxtJuros"}, .proximoBotao = {"TxtJuros"}, .pagamento = true,
                  .botaoEsvaziaSemEscolha = true, .aposCadastro = Esvazia::Sempre,
                  .pergunta = "Atenção!!! Este autorizador não está cadastrado. Deseja cadastrar?",
                  .recusa = "Atenção!!! Este autorizador não está cadastrado.",
                  .dica = "Digite aqui código de quem autorizou o pagamento da conta.",
                  .dicaBotao = "Abre uma janela de consulta de autorizadores cadastrados."});
        // An agency belongs to a bank and an account to an agency, so apagaJunto lists both boxes:
        // a code left from another bank would no longer fit. The agency's row lists only the
        // account for the same reason.
        c.append({.caixa = "TxtBanco", .botao = "CmdBanco", .descricao = "LblDescBanco", .tabela = "Banco",
                  .indice = "Banco1", .coluna = "abreviacao", .largura = 3, .devolucao = &AppState::CodBanco,
                  .pesquisa = "PesquisaBanco", .cadastro = "FrmBanco", .guarda = "TxtAutorizaP",
                  .guardaBotao = "TxtAutorizaP", .apagaJunto = {"TxtAgencia", "TxtConta"},
                  .proximo = {"TxtAgencia"}, .proximoBotao = {"TxtAgencia"}, .pagamento = true,
                  .aposPesquisa = Esvazia::Sempre, .aposCadastro = Esvazia::Sempre,
                  .aposBotao = Esvazia::SeNaoAchou,
                  .pergunta = "Atenção!!! Este banco não está cadastrado. Deseja cadastrar?",
                  .recusa = "Atenção!!! Este banco não está cadastrado.",
                  .dica = "Digite aqui o código do banco ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de bancos cadastrados."});
        // Agency and account are the two rows with largura 0 and numerico false, as their codes
        // need not be plain digits of a fixed width. antes names the box this one depends on, here
        // the bank, and its position 0 matches filtroDaCadeia(0), which is CodBanco.
        c.append({.caixa = "TxtAgencia", .botao = "CmdAgencia", .descricao = "LblDescAgencia", .tabela = "agencia",
                  .indice = "agencia2", .coluna = "nome", .largura = 0, .devolucao = &AppState::CodAgencia,
                  .pesquisa = "PesquisaAgencia", .cadastro = "FrmAgencia", .guarda = "TxtBanco",
                  .guardaBotao = "TxtBanco", .antes = {"TxtBanco"}, .apagaJunto = {"TxtConta"},
                  .proximo = {"TxtConta"}, .proximoBotao = {"TxtConta"}, .numerico = false, .pagamento = true,
                  .aposCadastro = Esvazia::Sempre, .aposBotao = Esvazia::SeNaoAchou,
                  .pergunta = "Atenção!!! Esta agência não está cadastrada. Deseja cadastrar?",
                  .recusa = "Atenção!!! Esta agência não está cadastrada.",
                  .dica = "Digite aqui o número da agência ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de agências cadastradas."});
        // The order inside antes matters: position 0 is the bank and 1 the agency, as
        // filtroDaCadeia expects, and swapping them would pair each box with the other's code.
        // This is also the only row whose next box differs by route: TxtEmBanco after the box,
        // TxtHistorico after the button.
        c.append({.caixa = "TxtConta", .botao = "CmdConta", .descricao = "LblDescConta", .tabela = "ContaCorrente",
                  .indice = "ContaCorrente3", .coluna = "correntista", .largura = 0,
                  .devolucao = &AppState::CodConta, .pesquisa = "PesquisaConta", .cadastro = "FrmContaCorrente",
                  .guarda = "TxtAgencia", .guardaBotao = "TxtAgencia", .antes = {"TxtBanco", "TxtAgencia"},
                  .proximo = {"TxtEmBanco"}, .proximoBotao = {"TxtHistorico"}, .numerico = false,
                  .pagamento = true, .aposPesquisa = Esvazia::Sempre, .aposCadastro = Esvazia::Sempre,
                  .aposBotao = Esvazia::SeNaoAchou,
                  .pergunta = "Atenção!!! Esta conta não está cadastrada. Deseja cadastrar?",
                  .recusa = "Atenção!!! Esta conta não está cadastrada.",
                  .dica = "Digite aqui o nº da conta corrente ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de contas correntes cadastradas."});
        // The only row with soDebito, because a payment takes money out of the account and a
        // credit history would post it the wrong way; historicoDeCredito is the matching test. It
        // is also the only one with botaoVoltaACaixa, and with aposBotao set to Sempre where the
        // three bank rows have SeNaoAchou.
        c.append({.caixa = "TxtHistorico", .botao = "CmdHistorico", .descricao = "LblDescHistorico",
                  .tabela = "Historico", .indice = "historico1", .coluna = "descricao", .largura = 3,
                  .devolucao = &AppState::CodHistorico, .pesquisa = "PesquisaHistorico",
                  .cadastro = "FrmHistorico", .guarda = "TxtEmBanco", .guardaBotao = "TxtEmBanco",
                  .proximo = {"TxtDocumentoP"}, .proximoBotao = {"TxtDocumentoP"}, .pagamento = true,
                  .soDebito = true, .botaoVoltaACaixa = true, .aposCadastro = Esvazia::Sempre,
                  .aposBotao = Esvazia::Sempre,
                  .pergunta = "Atenção!!! Este histórico não está cadastrado. Deseja cadastrar?",
                  .recusa = "Atenção!!! Este histórico não está cadastrado.",
                  .dica = "Digite aqui o código do histórico ou pressione <Enter> para consultar.",
                  .dicaBotao = "Abre uma janela de consulta de históricos cadastrados."});
        return c;
    }();
    return campos;
}

// The match is exact and case-sensitive. "TxtBanco" gives its row, while "TxtJuros", which appears
// only as another row's next box, gives null, so callers must test the result. The pointer belongs
// to the shared list and must not be deleted.
const CampoCodigo *campoCodigo(const QString &caixa)
{
    for (const CampoCodigo &c : camposCodigo())
        if (c.caixa == caixa)
            return &c;
    return nullptr;
}

// Gives a pointer to member, to be applied to an AppState object, for position i of a row's antes.
// For TxtConta, 0 gives CodBanco and 1 gives CodAgencia. Every value other than 0 gives
// CodAgencia, so a third level in a chain would need a case of its own here.
QString AppState::*filtroDaCadeia(int i)
{
    return i == 0 ? &AppState::CodBanco : &AppState::CodAgencia;
}

bool ehCodigo(const QString &texto)
{
    // Without this test an empty text would pass the loop untouched and count as a code.
    if (texto.isEmpty())
        return false;
    // Only the ASCII digits pass, where QChar::isDigit would also take digits of other scripts.
    // "007" is a code; "12A", "-1" and " 12" are not, so spaces have to be trimmed beforehand. The
    // length is not checked.
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool historicoDeCredito(const Row &historico)
{
    // Trimming lets a padded "C " count as credit. Anything else, an empty type or a small "c"
    // included, is not credit.
    return historico.text(QStringLiteral("tipo")).trimmed() == QLatin1String("C");
}

bool restaPagar(const QString &restante)
{
    // Compares the text, not an amount: "0,00" gives false, but "0" or an empty text gives true.
    // The caller must therefore pass the remaining amount formatted with a comma and two decimals.
    return restante != QLatin1String("0,00");
}

} // namespace kelmo::pagar
