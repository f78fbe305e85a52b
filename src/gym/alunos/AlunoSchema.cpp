// The members' table. The overdue blocking of the start-up reads and writes its
// code and status columns (Codigo, Situacao, Bloqueio) through AlunoSituacao.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(alunoTables)
{
    cat.addTable({QStringLiteral("Aluno"),
                  {text("Codigo", 6), text("Nome", 40), text("Cpf", 14), text("Endereco", 50), text("Cidade", 45),
                   text("Uf", 2), text("Bairro", 30), text("Cep", 11), text("Telefone", 14), text("Celular", 14),
                   text("Email", 40), date("DataCadastro"), date("DataNasc"), text("Horario", 6),
                   text("Categoria", 3), text("Classificacao", 3), text("Foto", 255), money("Valor"),
                   integer("DiaVencimento"), memo("Restricoes"), memo("Observacoes"), text("Pai", 40),
                   text("Mae", 40), text("Situacao", 1), text("Bloqueio", 1), yesno("imprimir"),
                   text("UltimoProg", 1), text("Objetivo", 3), yesno("Fisica"), yesno("Juridica"),
                   text("Cnpj", 18)},
                  // Repeated names and CPFs are allowed (blank CPFs are all the same empty mask).
                  {index("Aluno1", {"Codigo"}, true), index("Aluno2", {"Nome"}), index("Aluno3", {"Cpf"}),
                   index("AlunoSituacao", {"Situacao", "Bloqueio"})}});
}

} // namespace kelmo
