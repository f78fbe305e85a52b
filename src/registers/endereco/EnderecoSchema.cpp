// Tables of the address registers: states, cities and districts.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(enderecoTables)
{
    cat.addTable({QStringLiteral("Estado"),
                  {text("uf", 2), text("descricao", 30)},
                  {index("Estado1", {"uf"}, true), index("Estado2", {"descricao"}, true)}});
    // A city is found, altered and deleted by its name: the name is unique. The
    // completion of a typed name seeks its search keys: the folded one for a name
    // that begins with the typed letters, the accented one for one that begins with
    // them accents included. With the name after the key, each index holds the names
    // in the order of the text collation; the other key rides along, so that the
    // completion reads the indexes only.
    cat.addTable({QStringLiteral("Cidade"),
                  {text("municipio", 45), text("estado", 2), text("descestado", 30), text("cep", 11),
                   foldedKey("ChaveMunicipio", "municipio"), accentedKey("AcentoMunicipio", "municipio")},
                  {index("Cidade2", {"municipio"}, true),
                   index("CidadeChave", {"ChaveMunicipio", "municipio", "AcentoMunicipio"}),
                   index("CidadeAcento", {"AcentoMunicipio", "municipio", "ChaveMunicipio"})}});
    // A district name is unique within its city. The completion seeks the districts
    // of a city (its name folded) by the folded key of their names.
    cat.addTable({QStringLiteral("Bairro"),
                  {text("Cidade", 45), text("Descricao", 30), text("estado", 2), text("cep", 11),
                   foldedKey("ChaveCidade", "Cidade"), foldedKey("ChaveDescricao", "Descricao")},
                  {index("Bairro2", {"Cidade", "Descricao"}, true),
                   index("BairroChave", {"ChaveCidade", "ChaveDescricao", "Descricao"})}});
    // Cities and districts stored before their search keys existed.
    cat.addMigration({3, QStringLiteral("search keys of cities and districts"), [](Database &db) {
                          DbStatus st = fillSearchKeys(db, QStringLiteral("Cidade"));
                          return st.ok() ? fillSearchKeys(db, QStringLiteral("Bairro")) : st;
                      }});
}

} // namespace kelmo
