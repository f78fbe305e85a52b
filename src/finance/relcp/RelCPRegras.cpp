/*
 * Keeps one fixed row per payables report and works out, from that row, the period and the user's
 * choice, what to look up in the database and what to hand to the report viewer. A form finds its
 * row by name once and holds on to it. For each run it may ask existemTitulos whether the period
 * has titles and contabilDaConta for an account's number, and then has pedidoCP build the request.
 * That last step makes no query, so the account number must have been read before it. Database
 * failures travel back in the status of the DbResult.
 */
#include "finance/relcp/RelCPRegras.h"

namespace kelmo::relcp {

namespace {

// The dots pad these two labels to 15 characters, the length of filter labels such as
// "Empresa.......:". IniData and FimData are 14 long and serve the three forms that have dates
// alone.
constexpr const char *Ini = "Data Inicial..:";
constexpr const char *Fim = "Data Final....:";
constexpr const char *IniData = "Data Inicial.:";
constexpr const char *FimData = "Data Final...:";
constexpr const char *APagar = "Relatório de Contas a Pagar";
constexpr const char *Pagas = "Relatório de Contas Pagas";
constexpr const char *IniVenc = "ATENÇÃO!!! Você deve preencher a data inicial de vencimento.";
constexpr const char *FimVenc = "ATENÇÃO!!! Você deve preencher a data final de vencimento.";
constexpr const char *IniPag = "ATENÇÃO!!! Você deve preencher a data inicial de pagamento.";
constexpr const char *FimPag = "ATENÇÃO!!! Você deve preencher a data final de pagamento.";

} // namespace

// Built on the first call and unchanged afterwards, so references and pointers to its rows stay
// valid while the forms use them.
const QList<RelatorioCP> &relatoriosCP()
{
    // The values are matched to the fields of RelatorioCP by position. The four flags before the
    // labels are verificacaoLocal, teclasComShift, calendarioEsvaziaAntes and inicializa; two of
    // them swapped would still compile, and so would two of the texts.
    static const QList<RelatorioCP> lista{
        {"RelCPEA", APagar, "Títulos em Aberto por Empresa", Filtro::Empresa, "N", "Data", true, IniVenc, FimVenc,
         SemRegistros, "Relatório de Contas a Pagar por Empresa. De ", false, "RelCPEA.rpt", nullptr, false, true,
         false, false, Ini, Fim},
        {"RelCPEB", Pagas, "Títulos Baixados por Empresa", Filtro::Empresa, "S", "DataPagamento", true, IniPag, FimPag,
         SemRegistros, "Relatório de Contas Pagas por Empresa. De ", false, "RelCPEB.rpt", nullptr, true, true, false,
         false, Ini, Fim},
        {"RelCPFA", APagar, "Títulos em Aberto por Fornecedor", Filtro::Fornecedor, "N", "Data", true, IniVenc,
         FimVenc, SemRegistros, "Relatório de Contas a Pagar por Fornecedor. De ", false, "RelCPFA.rpt", nullptr,
         false, true, false, false, Ini, Fim},
        {"RelCPFB", Pagas, "Títulos Baixados por Fornecedor", Filtro::Fornecedor, "S", "DataPagamento", true, IniPag,
         FimPag, SemRegistros, "Relatório de Contas Pagas por Fornecedor. De ", false, "RelCPFB.rpt", nullptr, true,
         true, false, true, Ini, Fim},
        {"RelCPPA", APagar, "Entradas do Dia", Filtro::Nenhum, "N", "Processamento", true,
         "ATENÇÃO!!! Você deve preencher a data inicial de processamento.",
         "ATENÇÃO!!! Você deve preencher a data final de processamento.", SemRegistros,
         "Relatório de Contas a Pagar por Processamento. De ", false, "RelCPPA.rpt", nullptr, true, true, false, false,
         IniData, FimData},
        {"RelCPPB", Pagas, "Por Pagamento", Filtro::Nenhum, "S", "DataPagamento", true, IniPag, FimPag, SemRegistros,
         "Relatório de Contas Pagas por Pagamento. De ", false, "RelCPPB.rpt", nullptr, true, true, false, false,
         IniData, FimData},
        {"RelCPVA", APagar, "Por Vencimento", Filtro::Nenhum, "N", "Data", true, IniVenc, FimVenc, SemRegistros,
         "Relatório de Contas a Pagar por Vencimento. De ", false, "RelCPVA.rpt", nullptr, false, true, false, false,
         IniData, FimData},
        {"RelCPPCA", APagar, "Títulos em Aberto por Conta Orçamentária", Filtro::Conta, "N", "Data", false, IniVenc,
         FimVenc, SemRegistros, "Relatório de Contas a Pagar por Conta Orçamentária.", true, "RelCPPCA.rpt",
         "RelCPPCAd.rpt", false, false, true, true, Ini, Fim},
        {"RelCPPCB", Pagas, "Títulos Baixados por Conta Orçamentária", Filtro::Conta, "S", "DataPagamento", false,
         IniPag, FimPag, SemRegistros, "Relatório de Contas Pagas por Conta Orçamentária.", true, "RelCPPCB.rpt",
         nullptr, false, false, true, true, Ini, Fim},
        {"RelCPFmP", APagar, "Fornecedores que mais pagamos", Filtro::Quantidade, "S", "DataPagamento", true,
         "Atenção!!! Você deve preencher a data inicial de pagamento.",
         "Atenção!!! Você deve preencher a data final de pagamento.", "Nenhum registro foi encontrado.",
         "Relatório de Contas Pagas, Fornecedores que mais pagamos. De ", false, "RCPFmP.rpt", nullptr, true, false,
         false, false, Ini, Fim},
    };
    return lista;
}

// The loop runs over references into the static list, so the address returned is that of the row
// itself and not of a copy. The name is compared with case, and an unknown one gives null.
const RelatorioCP *relatorioCP(const QString &formulario)
{
    for (const RelatorioCP &r : relatoriosCP())
        if (formulario == QLatin1String(r.formulario))
            return &r;
    return nullptr;
}

DbResult<bool> existemTitulos(Database &db, const RelatorioCP &r, const QDate &inicial, const QDate &final,
                              const QString &codigo)
{
    const QString coluna = QString::fromLatin1(r.colunaData);
    // A column name cannot be bound as a parameter, so it is put into the text, and it comes only
    // from the fixed rows. For RelCPEB both places of %1 become DataPagamento; the dates and the
    // state stay bound.
    QString sql = QStringLiteral("SELECT Controle FROM ContaPagar WHERE %1 >= ? AND %1 <= ? AND Baixado = ?").arg(coluna);
    Params p{Value(inicial), Value(final), Value(QString::fromLatin1(r.baixado))};
    if (!codigo.isEmpty()) {
        // Whatever is not the supplier filter falls to the Empresa column, so a code may come only
        // from those two filters. Its value is appended last, matching the position of the new
        // question mark.
        sql += r.filtro == Filtro::Fornecedor ? QStringLiteral(" AND Fornecedor = ?") : QStringLiteral(" AND Empresa = ?");
        p << Value(codigo);
    }
    auto row = db.selectOne(sql, p);
    if (!row.ok())
        return {false, row.status};
    // An ok status with false means that the period holds no such title; a failed query has
    // already left above with its own status.
    return {row.value.has_value(), DbStatus()};
}

DbResult<QString> contabilDaConta(Database &db, const QString &codigo)
{
    auto row = db.selectOne(QStringLiteral("SELECT Contabil FROM PlanoConta WHERE Codigo = ?"), {Value(codigo)});
    if (!row.ok())
        return {QString(), row.status};
    return {row.value ? row.value->text(QStringLiteral("Contabil")) : QString(), DbStatus()};
}

report::ExprPtr selecaoContabil(const QString &contabil)
{
    using namespace report::sel;
    // For "1.02" the width is 5, and the first five characters are compared with "1.02.". Account
    // "1.02.01" matches, while "1.020" does not, which it would if the closing dot were left out.
    // The equality is needed as well, because "1.02" itself has no dot after it and fails the
    // prefix test.
    const int largura = int(contabil.size()) + 1;
    return ou(compara(campo(QStringLiteral("PlanoConta.Contabil")), QStringLiteral("="), Value(contabil)),
              compara(parte(campo(QStringLiteral("PlanoConta.Contabil")), 1, largura), QStringLiteral("="),
                      Value(contabil + u'.')));
}

report::ExprPtr selecaoRegistros(const QString &quantidade)
{
    auto numero = std::make_shared<report::Expr>();
    numero->kind = report::Expr::Kind::Literal;
    // toLongLong gives 0 for text that is no whole number and raises no error, so the text has to
    // be digits by the time it gets here.
    numero->value = Value(quantidade.toLongLong());
    numero->literalText = quantidade;
    return report::sel::compara(report::sel::nome(QStringLiteral("Registros")), QStringLiteral("<="),
                                report::ExprPtr(numero));
}

report::PedidoRelatorio pedidoCP(const RelatorioCP &r, report::Saida saida, const QDate &inicial,
                                 const QDate &final, const QString &textoInicial, const QString &textoFinal,
                                 const Escolha &escolha)
{
    report::PedidoRelatorio p;
    p.titulo = QString::fromUtf8(r.titulo);
    // Titles that take the period end in "De ", so the two dates and the full stop complete the
    // sentence. The account titles are whole sentences already and stay as they are.
    if (!r.tituloFixo)
        p.titulo += textoInicial + QStringLiteral(" a ") + textoFinal + u'.';
    const bool tela = saida == report::Saida::Tela;
    // Only RelCPPCA has a separate screen file; where arquivoTela is null, one file serves both
    // outputs.
    p.arquivo = QString::fromLatin1(tela && r.arquivoTela ? r.arquivoTela : r.arquivo);
    // Apart from the title, the period reaches the report only through these two formulas: none of
    // the selections below mentions a date.
    p.formulas = {report::formulaData(QStringLiteral("DataInicial"), inicial),
                  report::formulaData(QStringLiteral("DataFinal"), final)};
    using report::sel::campo;
    using report::sel::compara;
    switch (r.filtro) {
    case Filtro::Empresa:
    case Filtro::Fornecedor:
        // Always handed over, the empty text for every record.
        p.enviaSelecao = true;
        if (escolha.selecionado)
            p.selecao = compara(campo(r.filtro == Filtro::Empresa ? QStringLiteral("ContaPagar.Empresa")
                                                                  : QStringLiteral("ContaPagar.Fornecedor")),
                                QStringLiteral("="), Value(escolha.codigo));
        break;
    case Filtro::Conta:
        // The chosen account travels by a different road for each output: as a formula for the
        // screen, with "all" standing for no choice, and as a selection for the others.
        if (tela) {
            // The screen designs select by their Contabil formula themselves.
            p.formulas << report::NamedValue{QStringLiteral("Contabil"),
                                             Value(escolha.selecionado ? escolha.contabil : QStringLiteral("all"))};
        } else {
            p.enviaSelecao = true;
            if (escolha.selecionado)
                p.selecao = selecaoContabil(escolha.contabil);
        }
        break;
    case Filtro::Quantidade:
        // An empty box means no limit, so no condition is built. The test also keeps empty text
        // away from selecaoRegistros, where it would turn into a limit of 0.
        if (!escolha.quantidade.isEmpty())
            p.selecao = selecaoRegistros(escolha.quantidade);
        break;
    case Filtro::Nenhum:
        break;
    }
    return p;
}

} // namespace kelmo::relcp
