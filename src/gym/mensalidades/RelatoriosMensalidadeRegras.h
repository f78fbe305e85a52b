#pragma once
// What the seven fee reports check and hand to the report viewer: the period
// reports (all fees, paid, unpaid), the unpaid fees by the members' last attendance
// and the three reports by classification (modality). Selections are typed trees
// and formulas typed values: nothing typed reaches the report as text to parse.
#include "data/Database.h"
#include "platform/report/Formula.h"
#include "platform/report/PedidoRelatorio.h"
#include <QDate>
#include <QList>
#include <QString>

namespace kelmo {
struct AppContext;
}

namespace kelmo::mensalidades {

// Which fees a report covers.
enum class Cobertura {
    Todas,    // every fee due in the period, paid or not
    Baixadas, // paid fees whose payment date is in the period
    Abertas,  // unpaid fees due in the period
};

// One report of a period, with or without the choice of a classification.
struct RelatorioMensal {
    const char *formulario;   // "RelMensalA"
    const char *legenda;      // the form's caption
    const char *cabecalho;    // LblTitulo
    Cobertura cobertura;
    const char *arquivo;      // "RMensA.rpt"
    const char *titulo;       // the viewer's title before the dates
    const char *faltaInicial; // the message of a missing initial date
    const char *faltaFinal;
    const char *naoCadastrada; // a classification not found on leaving its box
    bool porModalidade;
};

// RelMensalA, RelMensalB, RelMensalG, RelMensalAM, RelMensalBM, RelMensalGM.
const QList<RelatorioMensal> &relatoriosMensais();
const RelatorioMensal *relatorioMensal(const QString &formulario);

constexpr const char *NenhumaMensalidade = "Nenhum registro foi encontrado.";
constexpr const char *DataFinalMenor = "A data final não deve ser menor que a data inicial.";
constexpr const char *ModalidadeObrigatoria = "Atenção!!! Você deve seleionar uma modalidade.";

// "DataInicial = Date(2024, 03, 05)".
using report::formulaData;
// The viewer's title: the report's text, the two dates as typed, " a " and ".".
QString tituloPeriodo(const RelatorioMensal &r, const QString &inicial, const QString &final);

// Whether the period holds any fee the report covers (both ends included). The
// period reports run only when it does.
DbResult<bool> existemMensalidades(AppContext &ctx, Cobertura c, const QDate &inicial, const QDate &final);

// The members of one classification, by the member's present classification.
report::ExprPtr selecaoModalidade(const QString &codigo);

// ---------------------------------------------------------------- by attendance

constexpr const char *ArquivoFrequencia = "RMensAF.rpt";
constexpr const char *TituloFrequencia = "Relatório de Mensalidades a Receber por Frequência.";
constexpr const char *FaltaDias = "Atenção!!! Você deve preencher a quantidade de dias.";

// "a mais de" n days: {AlunoSituacao.Dias} >= n; "nos últimos" n days: <= n.
report::ExprPtr selecaoFrequencia(bool aMaisDe, qint64 dias);
// "Dias = '30'" and "FreqTipo = '-'" ("+" for "nos últimos").
report::NamedValue formulaDias(const QString &dias);
report::NamedValue formulaFreqTipo(bool aMaisDe);
// The day count as leaving its box leaves it: leading zeros dropped; an empty box
// takes 15 with "a mais de" and 5 with "nos últimos".
QString diasAoSair(const QString &texto, bool aMaisDe);

} // namespace kelmo::mensalidades
