#pragma once
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include <optional>

// Between the kept saves (GravacoesGuardadas.cpp) and the workstation's file of them
// (ArquivoGravacoes.cpp); no caller outside the two.

namespace kelmo::guardadas {

// --- The workstation's file (ArquivoGravacoes.cpp)

// Writes the workstation's file of the saves not known (those it keeps, and those of
// this run still held or kept by their owner), for a later run; false, with `motivo`,
// when it could not be written whole.
bool guardaNaEstacao(AppContext &ctx, QString *motivo = nullptr);

// Each puts a save on this run's list and writes the file: whether it was written
// (false: `motivo`, when given, says why).
bool poeEmCurso(AppContext &ctx, quint64 n, const QString &nome, TipoGravacao tipo, const Seguimento *seguimento,
                bool propria = false, QString *motivo = nullptr);
bool poeEmEspera(AppContext &ctx, const QStringList &guarda, const QString &nome, TipoGravacao tipo,
                 const Seguimento *seguimento, QString *motivo = nullptr);
// Takes the entry of the commit waited for as `guarda` off this run's list (the caller
// writes the file again); whether it was there.
bool tiraEmEspera(AppContext &ctx, const QStringList &guarda);
std::optional<AppContext::GravacaoSolta> tiraEmCurso(AppContext &ctx, quint64 n);
void esqueceEmCurso(AppContext &ctx, quint64 n);

// --- Asking and telling (GravacoesGuardadas.cpp)

// What became of a save the workstation keeps, asked of the server once.
Database::Apurada perguntaDe(AppContext &ctx, const AppContext::GravacaoSolta &s, DbStatus *st = nullptr);
// What the clerk is told of the save `s`, known now; found stored with a step to
// follow that cannot run here, what is still to do is said with it.
QString textoDoDesfecho(const AppContext::GravacaoSolta &s, bool gravada, bool rodaSeguimento);
// The question about the kept save `s`, asked apart.
EsperaGravacao::Aparte aparteDe(AppContext &ctx, const AppContext::GravacaoSolta &s);
// Whether two entries are the same kept save.
bool mesmaSolta(const AppContext::GravacaoSolta &a, const AppContext::GravacaoSolta &b);

} // namespace kelmo::guardadas
