#pragma once
#include "finance/payables/PagarComum.h"

// What the payables form shows for a stored title, apart from any widget: the
// state, the header and panel texts with their names looked up, and the commands
// the state allows.
namespace kelmo::pagar {

enum class Estado { Aberto, Parcial, Pago };

struct Comandos {
    bool gravar = false, gravarVisivel = false;
    bool alterar = false, alterarVisivel = false;
    bool excluir = false, baixar = false, extornar = false, mudarGrupo = false;
    bool painelVisivel = false, painelHabilitado = false, cabecalhoHabilitado = true;
    bool parcelaHabilitada = false;
    QString foco; // the control that takes the focus ("" leaves it)
};

struct VisaoTitulo {
    Estado estado = Estado::Aberto;
    // The header, as the boxes show it.
    QString controle, empresa, descempresa, documento, tipodoc, desctipodoc, fornecedor, descfornecedor, grupo,
        descgrupo, emissao, processamento, vencimento, valor, autoriza, descautoriza, observacao, parcela;
    // The panel: the title's totals and the last payment (paid or partly paid only).
    QString valorAtual, pagamento, juros, desconto, valorPago, valorTotal, valorRestante;
    QString emDinheiro, emCheque, emBanco, emNota, emOutros;
    QString historico, deschistorico, banco, descbanco, agencia, descagencia, conta, descconta, documentoP,
        conciliar, autorizaP, descautorizaP;
    bool emNotaVisivel = false;
    QString legendaValorPago; // "Valor Pago....:" while payments are shown
    QString codigoUltimaBaixa; // the payment the reversal takes
    Comandos comandos;
};

// The view of the title of that number; nothing when it is not stored. A paid or
// partly paid title without a payment row is shown with an empty payment.
DbResult<std::optional<VisaoTitulo>> mostraTitulo(Database &db, const QString &controle);

// The commands of the clear screen and of the first press of the pay button.
Comandos comandosLimpos();
Comandos comandosEntrandoPagamento(const Comandos &antes);

QString formataValor(const std::optional<Money> &m); // "##,##0.00", "" when absent
QString formataData(const QDate &d);                 // "dd/mm/yyyy", "__/__/____" when none

} // namespace kelmo::pagar
