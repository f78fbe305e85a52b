// Tables of the application core, and the first fields of the company and
// timetable tables that the core reads before their own modules declare the rest.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(coreTables)
{
    cat.addTable({QStringLiteral("Usuario"),
                  {text("Nome", 30), text("Senha", 128), text("Nivel", 1)},
                  {index("Usuario1", {"Nome"}, true), index("Usuario2", {"Nome", "Senha"})}});
    cat.addTable({QStringLiteral("Parametros"),
                  {text("Titulo", 25), yesno("Padrao"), yesno("Default"), integer("DiasBloqueio"), text("Juros", 10),
                   date("DataAtualizacao"), text("LocalPagamento", 100), memo("Instrucoes"), text("EmpresaPadrao", 3),
                   text("HorarioPadrao", 6)},
                  {index("Parametros1", {"Titulo"})}});
    cat.addTable({QStringLiteral("Empresa"),
                  {text("Codigo", 3), text("Empresa", 60), text("abreviacao", 25)},
                  {index("Empresa1", {"Codigo"}, true), index("empresa3", {"abreviacao"})}});
    cat.addTable({QStringLiteral("Horario"),
                  {text("Codigo", 6), text("Nome", 50)},
                  {index("Horario1", {"Codigo"}, true), index("Horario2", {"Nome"})}});
}

} // namespace kelmo
