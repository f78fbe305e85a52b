#pragma once
// What the company trial balance hands to the report viewer: the title, the report
// file, the date formulas and the kind as typed formulas, the two dates as the
// report's indexed parameters and the company as a bound selection. Nothing typed
// reaches the report as text to parse.
#include "platform/report/Formula.h"
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace kelmo::balanco {

constexpr const char *ArquivoBalanco = "RelCCBPC.rpt";

// The kinds of trial balance: every entry under its account, or the account lines only.
enum class Tipo { Analitico, Sintetico };

constexpr const char *EmpresaNaoCadastrada = "Atenção!!! Esta empresa não está cadastrada no sistema. VERIFIQUE.";
constexpr const char *FaltaEmpresa = "Atenção!!! Você deve selecionar uma empresa.";
constexpr const char *FaltaDataInicial = "Atenção!!! Você deve preencher a Data Inicial de vencimento.";
constexpr const char *FaltaDataFinal = "Atenção!!! Você deve preencher a Data Final de vencimento.";
constexpr const char *DataFinalMenor = "A Data Final não deve ser menor que a Data Inicial.";

struct PedidoBalanco {
    QString titulo;                     // the viewer's caption
    QList<report::NamedValue> formulas; // DataInicial, DataFinal, Tipo (indexes 0, 1, 2)
    QMap<int, QString> parametros;      // 0 and 1: the dates as "yyyy-mm-dd"
    report::ExprPtr selecao;            // the entries of the company
};

// "Balancete da Empresa no período de 01/03/2024 a 31/03/2024.", the dates as typed.
QString tituloBalanco(const QString &inicial, const QString &final);
// "Tipo = 'Analítico'" or "Tipo = 'Sintético'".
report::NamedValue formulaTipo(Tipo tipo);
// {LancContaCorrente.empresa} = '001'.
report::ExprPtr selecaoEmpresa(const QString &empresa);
// Everything the form hands over for a company (its three-digit code) and a period,
// the dates also as the boxes show them.
PedidoBalanco pedidoBalanco(const QString &empresa, const QDate &inicial, const QDate &final,
                            const QString &textoInicial, const QString &textoFinal, Tipo tipo);

} // namespace kelmo::balanco
