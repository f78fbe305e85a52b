#pragma once
#include "core/AppState.h"
#include "core/CadastroCatalogo.h"
#include <span>

namespace kelmo::catalogo {

// The catalogue registers (equipment, objectives, classifications, plans,
// categories, body measures, job titles), each one row of a table.

// What a catalogue keeps beside its code: a description, or (the body measures)
// a name and a unit.
enum class Forma { Descricao, NomeEUnidade };

// One catalogue register: its form, table and lookup, how it finds its next code,
// its hand-back variable and its texts.
struct Def {
    const char *form, *titulo, *tabela, *pesquisa, *lista;
    ProximoPor proximo = ProximoPor::UltimaChave;
    int largura = 30; // of the description
    QString AppState::*devolucao = nullptr;
    Forma forma = Forma::Descricao;
    struct {
        const char *codigo, *descricao;
    } vazio; // the empty-field messages
    struct {
        const char *form, *codigo, *descricao, *pesquisa;
        const char *fecharTeclado = nullptr; // a keyboard click on Fecha, when it differs from the usual sentence
    } dicas;
    struct {
        const char *form, *lista;
    } dicasPesquisa;
};

std::span<const Def> defs();
// The row of a form, lookup or table name (letter case ignored); nullptr when none.
const Def *achaDef(const QString &nome);

// The register forms, by name (FrmAparelho, ...).
QStringList formularios();
// The rules of the catalogue of a row, and of a table (Aparelho, Cargo, ...).
CadastroCatalogo cadastroDe(const Def &d);
const CadastroCatalogo &cadastro(const QString &tabela);

} // namespace kelmo::catalogo
