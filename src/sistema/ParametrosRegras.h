#pragma once
#include "core/TableGateway.h"
#include "data/Database.h"
#include <QString>
#include <optional>

namespace kelmo {

struct AppContext;

// The single record of Parametros as the parameters form shows and edits it.
struct DadosParametros {
    QString titulo;
    bool padrao = false;
    bool usaDefault = false;
    QString diasBloqueio;   // "##0", "" for none
    QString juros;          // "##0,00", "" for none
    QString dataAtualizacao; // "dd/mm/yyyy", display only
    QString localPagamento;
    QString instrucoes;
    QString empresaPadrao;  // "000" or ""
    QString horarioPadrao;  // "000000" or ""
};

namespace ParametrosRegras {

// The record in index order (Parametros1), nullopt when the table is empty. A
// database error is shown and reported in `erro`.
std::optional<DadosParametros> le(AppContext &ctx, bool *erro = nullptr);

// Stores the record: edits the first one, or creates it when the table is empty.
// DiasBloqueio is Null for an empty box; DataAtualizacao takes today only while it
// is empty. Then the system is initialised again (new message title). A failure is
// shown and returned; nothing is reported as stored unless it was.
// With `dono` (the form), a save of its whose commit was not known is settled first:
// this save found stored already (the form's boxes as they were then) counts as
// stored, writing nothing again; `tipo` tells the user whether it was a first save
// or an alteration.
DbStatus grava(AppContext &ctx, const DadosParametros &d, QObject *dono = nullptr,
               TipoGravacao tipo = TipoGravacao::Gravacao);

// Deletes the single record, whatever the title box holds.
DbStatus exclui(AppContext &ctx);

// Name of a registered company / timetable for a typed code (padded to its width);
// nullopt when it is not registered.
std::optional<QString> nomeEmpresa(AppContext &ctx, const QString &codigo);
std::optional<QString> nomeHorario(AppContext &ctx, const QString &codigo);

// Formats of the boxes: days "##0", rate "##0.00"; text that is not a number gives "".
QString formataDias(const QString &texto);
QString formataJuros(const QString &texto);

} // namespace ParametrosRegras
} // namespace kelmo
