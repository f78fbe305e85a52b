#pragma once
// The payables report forms: what each one checks before its report and what it
// hands to the report viewer. Widget-free; every value typed and bound.
#include "data/Database.h"
#include "platform/report/PedidoRelatorio.h"
#include <QDate>
#include <QList>
#include <QString>

namespace kelmo::relcp {

// The one record a form may narrow its report to, or its quantity of suppliers.
enum class Filtro { Nenhum, Empresa, Fornecedor, Conta, Quantidade };

struct RelatorioCP {
    const char *formulario;   // "RelCPEA"
    const char *legenda;      // the form's caption
    const char *cabecalho;    // LblTitulo
    Filtro filtro;
    const char *baixado;      // the titles covered: "N" open or partly paid, "S" paid
    const char *colunaData;   // the column of ContaPagar the period applies to
    bool preChecagem;         // whether the period is checked for titles first
    const char *faltaInicial; // the start date empty
    const char *faltaFinal;   // the end date empty
    const char *semRegistros; // the pre-check finds nothing
    const char *titulo;       // the viewer's title; with the period unless `tituloFixo`
    bool tituloFixo;
    const char *arquivo;      // the report file for the printer, and the screen unless `arquivoTela`
    const char *arquivoTela;
    bool verificacaoLocal;    // the date check that completes nothing from today
    bool teclasComShift;      // function keys passed whatever the Shift state
    bool calendarioEsvaziaAntes; // the calendar buttons empty the hand-back first
    bool inicializa;          // the application core read again when the form opens
    const char *rotuloInicial;
    const char *rotuloFinal;
};

const QList<RelatorioCP> &relatoriosCP();
const RelatorioCP *relatorioCP(const QString &formulario);

constexpr const char *SemRegistros = "Não existe registros para este intervalo de datas.";

// Whether the period holds a title of the report's state by its date column, both
// ends included; with a code, one of that company or supplier.
DbResult<bool> existemTitulos(Database &db, const RelatorioCP &r, const QDate &inicial, const QDate &final,
                              const QString &codigo = QString());

// The accounting number of a budget account ("1.02"); empty when the account is
// missing or has none.
DbResult<QString> contabilDaConta(Database &db, const QString &codigo);

// What the form chose beyond the period.
struct Escolha {
    bool selecionado = false; // "Selecionar" chosen
    QString codigo;           // the company or supplier
    QString contabil;         // the account's accounting number
    QString quantidade;       // the suppliers wanted, as typed; empty: all
};

// The account and every account under it: {PlanoConta.Contabil} = 'N' Or
// {PlanoConta.Contabil}[1 to L] = 'N.' with L the length of N plus one.
report::ExprPtr selecaoContabil(const QString &contabil);
// "Registros <= 007": the number bound, the text as typed.
report::ExprPtr selecaoRegistros(const QString &quantidade);

// The request of one output: title, file, the two date formulas, the screen's
// Contabil formula, and the selection where the form hands one over.
report::PedidoRelatorio pedidoCP(const RelatorioCP &r, report::Saida saida, const QDate &inicial,
                                 const QDate &final, const QString &textoInicial, const QString &textoFinal,
                                 const Escolha &escolha);

} // namespace kelmo::relcp
