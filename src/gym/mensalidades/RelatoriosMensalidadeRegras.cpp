// The fee reports: their table, formulas, selections and pre-check.
#include "gym/mensalidades/RelatoriosMensalidadeRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"

namespace kelmo::mensalidades {

// Holds the fixed table of period reports and the small rules that turn a choice on a report form
// into a title, a pre-check query, selection trees and formula values. relatorioMensal finds a row
// by form name; that row's cobertura decides which query existemMensalidades runs, and its titulo
// is the start of what tituloPeriodo builds. The attendance functions share no data but take the
// same aMaisDe flag, so one run has to pass one value to all of them, or the selection, the
// FreqTipo sign and the default day count disagree.
const QList<RelatorioMensal> &relatoriosMensais()
{
    static const char *const vencInicial = "Atenção!!! Você deve preencher a data inicial de vencimento.";
    static const char *const vencFinal = "Atenção!!! Você deve preencher a data final de vencimento.";
    static const char *const pagInicial = "Atenção!!! Você deve preencher a data inicial de pagamento.";
    static const char *const pagFinal = "Atenção!!! Você deve preencher a data final de pagamento.";
    static const char *const naoEsta = "Atenção!!! Esta classificação não está cadastrada.";
    // Rows are filled by position, so a field added to RelatorioMensal must be added here at the
    // same place. Reports of paid fees carry the payment-date messages because existemMensalidades
    // filters them by Pagamento.
    static const QList<RelatorioMensal> r = {
        {"RelMensalG", "Relatório de Mensalidades", "Geral por Vencimento", Cobertura::Todas, "RMensG.rpt",
         "Relatório de Mensalidades Geral por Vencimento. De ", vencInicial, vencFinal, naoEsta, false},
        {"RelMensalB", "Relatório de Mensalidades", "Pagas por Data de Pagamento", Cobertura::Baixadas, "RMensB.rpt",
         "Relatório de Mensalidades Pagas por Data de Pagamento. De ", pagInicial, pagFinal, naoEsta, false},
        {"RelMensalA", "Relatório de Mensalidades", "a Pagar por Vencimento", Cobertura::Abertas, "RMensA.rpt",
         "Relatório de Mensalidades a Pagar por Vencimento. De ", vencInicial, vencFinal, naoEsta, false},
        {"RelMensalGM", "Relatório de Mensalidades Recebidas e a Receber", "Por Modalidade", Cobertura::Todas,
         "RMensGM.rpt", "Relatório de Mensalidades Recebidas e a Receber por Modalidade. De ", vencInicial, vencFinal,
         "Atenção!!! Esta classificação não foi cadastrada.", true},
        {"RelMensalBM", "Relatório de Mensalidades Recebidas", "Por Modalidade", Cobertura::Baixadas, "RMensBM.rpt",
         "Relatório de Mensalidades Recebidas por Modalidade. De ", pagInicial, pagFinal, naoEsta, true},
        {"RelMensalAM", "Relatório de Mensalidades a Receber", "Por Modalidade", Cobertura::Abertas, "RMensAM.rpt",
         "Relatório de Mensalidades a Receber por Modalidade. De ", vencInicial, vencFinal, naoEsta, true},
    };
    return r;
}

const RelatorioMensal *relatorioMensal(const QString &formulario)
{
    // The pointer returned leads into the static table: it stays valid until the program ends and
    // must not be deleted.
    for (const RelatorioMensal &r : relatoriosMensais())
        if (formulario.compare(QLatin1String(r.formulario), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

QString tituloPeriodo(const RelatorioMensal &r, const QString &inicial, const QString &final)
{
    // RelMensalA with 01/03/2024 and 31/03/2024 ends in "por Vencimento. De 01/03/2024 a
    // 31/03/2024."
    return QString::fromUtf8(r.titulo) + inicial + QStringLiteral(" a ") + final + u'.';
}

DbResult<bool> existemMensalidades(AppContext &ctx, Cobertura c, const QDate &inicial, const QDate &final)
{
    QString sql;
    // The values follow the order of the question marks; the cases below with a third mark append
    // the Baixado value.
    Params p{Value(inicial), Value(final)};
    switch (c) {
    case Cobertura::Todas:
        sql = QStringLiteral("SELECT Codigo FROM Mensalidade WHERE Vencimento >= ? AND Vencimento <= ?");
        break;
    case Cobertura::Baixadas:
        sql = QStringLiteral("SELECT Codigo FROM Mensalidade WHERE Pagamento >= ? AND Pagamento <= ? AND Baixado = ?");
        p << Value(true);
        break;
    case Cobertura::Abertas:
        sql = QStringLiteral("SELECT Codigo FROM Mensalidade WHERE Vencimento >= ? AND Vencimento <= ? AND Baixado = ?");
        p << Value(false);
        break;
    }
    // One row is enough to prove that the period is not empty.
    auto r = ctx.db->selectOne(sql + QStringLiteral(" LIMIT 1"), p);
    // A failed read also gives false, so the status has to be looked at before false is taken as
    // an empty period.
    return {r.ok() && r.value.has_value(), r.status};
}

report::ExprPtr selecaoModalidade(const QString &codigo)
{
    return report::sel::compara(report::sel::campo(QStringLiteral("Aluno.Classificacao")), QStringLiteral("="),
                                Value(codigo));
}

report::ExprPtr selecaoFrequencia(bool aMaisDe, qint64 dias)
{
    // Both comparisons include the limit: with 30 days, a member at exactly 30 is in either
    // report.
    return report::sel::compara(report::sel::campo(QStringLiteral("AlunoSituacao.Dias")),
                                aMaisDe ? QStringLiteral(">=") : QStringLiteral("<="), Value(dias));
}

report::NamedValue formulaDias(const QString &dias)
{
    return {QStringLiteral("Dias"), Value(dias)};
}

report::NamedValue formulaFreqTipo(bool aMaisDe)
{
    return {QStringLiteral("FreqTipo"), Value(aMaisDe ? QStringLiteral("-") : QStringLiteral("+"))};
}

QString diasAoSair(const QString &texto, bool aMaisDe)
{
    const QString t = texto.trimmed();
    // Text that is not a number falls through to the same defaults as an empty box; "007" becomes
    // "7".
    if (!t.isEmpty() && ehNumero(t))
        return FormataValor(Value(t), QStringLiteral("##0"));
    return aMaisDe ? QStringLiteral("15") : QStringLiteral("5");
}

} // namespace kelmo::mensalidades
