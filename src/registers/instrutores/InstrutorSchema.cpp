// The instructor register's table.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(instrutorTables)
{
    // Instrutor1 is the one unique index, so names and CPFs may repeat. The width of Codigo has to
    // agree with the four digits of codigos() and with the width PesquisaInstrutor gives its code
    // column.
    cat.addTable({QStringLiteral("Instrutor"),
                  {text("Codigo", 4), text("Nome", 40), text("Cpf", 14), text("Rg", 20), text("Endereco", 50),
                   text("Cidade", 45), text("Uf", 2), text("Bairro", 30), text("Cep", 11), text("Telefone", 14),
                   text("Celular", 14), text("Email", 40), text("Formacao", 40), text("Naturalidade", 40),
                   text("Pai", 40), text("Mae", 40), text("Horario", 6), date("DataCadastro"), date("DataNasc"),
                   memo("Observacoes")},
                  {index("Instrutor1", {"Codigo"}, true), index("Instrutor2", {"Nome"}),
                   index("Instrutor3", {"Cpf"})}});
}

} // namespace kelmo
