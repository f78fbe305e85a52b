#pragma once
// What the three attendance report forms hand to the report viewer, and the checks
// of their month box: widget-free, the values typed (dates, codes) all the way to the
// report engine, which binds them.
#include "platform/report/Formula.h"
#include "platform/report/PedidoRelatorio.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelmo::entrada {

using report::PedidoRelatorio;

constexpr const char *ArquivoLiberacao = "RLiberacao.rpt";
constexpr const char *ArquivoPonto = "RPonto.rpt";
constexpr const char *ArquivoFrequenciaM = "RFrequenciaM.rpt";

// A "dd/mm/yyyy" box text as a date (invalid when it holds none).
QDate dataDaCaixa(const QString &texto);

// Released entrances of a period (the box texts, "dd/mm/yyyy").
PedidoRelatorio pedidoLiberacao(const QString &inicial, const QString &final);
// Instructors' punches of a period; with `selecionar`, only those of `instrutor`
// (the selection is passed even for an empty code, which lists nothing).
PedidoRelatorio pedidoPonto(const QString &inicial, const QString &final, bool selecionar, const QString &instrutor);
// A month's attendance ("mm/yyyy") by modality; with `selecionar`, one modality.
PedidoRelatorio pedidoFrequenciaM(const QString &mes, bool selecionar, const QString &classificacao);

// The month box ("mm/yyyy", "_" for the places not typed), checked on leaving it.
struct MesVerificado {
    enum class Estado { Valido, MesInvalido, AnoInvalido };
    Estado estado = Estado::Valido;
    QString texto; // the completed text, when valid
};
constexpr int AnoMinimo = 1990;
constexpr int AnoMaximo = 2100;
constexpr const char *MesVazio = "__/____";
MesVerificado verificaMes(const QString &texto, const QDate &hoje);
// Page Up / Page Down in the month box: `meses` months on (12 for a year), wrapping
// round the accepted years. Nullopt for a box that holds no month.
std::optional<QString> passoMes(const QString &texto, int meses);
// The month written out, for the label beside the box ("Outubro de 2006").
QString mesExtenso(const QString &texto);

} // namespace kelmo::entrada
