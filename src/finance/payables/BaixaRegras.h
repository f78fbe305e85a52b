#pragma once
#include "finance/payables/PagarComum.h"
#include "finance/payables/TituloRegras.h"
#include <QList>

class QObject;

namespace kelmo {
struct AppContext;
}

// The payment of a payable title apart from any widget: the panel's totals and
// checks, and the payment transaction with its postings (the payment row, the
// title, the received cheques spent, the bank entry with the account's balances,
// the cash-book row of the other means and the supplier's card row).
namespace kelmo::pagar {

// The payment panel as its boxes hold it; a means not used is absent.
struct Pagamento {
    QString controle; // the title paid
    QDate data;
    std::optional<Money> juros, desconto;
    QString autoriza, descautoriza; // who authorised the payment
    std::optional<Money> emDinheiro, emCheque, emBanco, emOutros;
    QString banco, descbanco, agencia, descagencia, conta, descconta;
    QString historico, deschistorico, documento;
    QString conciliar = QStringLiteral("N"); // "S" posts the bank entry reconciled
    QString observacaoOutros;                // replaces the title's note
};

// ---- totals and checks

struct Totais {
    Money total;    // due + interest - discount
    Money pago;     // the four means
    Money restante; // total - pago
    bool excede = false;
};
// `devido`: what the title still owes (its ValorAtual, or its Valor when that holds
// no number); absent counts as 0.
Totais calculaTotais(const std::optional<Money> &devido, const Pagamento &p);
extern const char *const TextoExcede; // style 64

enum class CampoBaixa { Pagamento, AutorizaP, EmDinheiro, Banco, Agencia, Conta, Historico, DocumentoP, Conciliar };
struct RecusaBaixa {
    CampoBaixa campo;
    QString mensagem; // style 64
};
// The checks before paying, in the panel's order; the totals are worked out and an
// overpayment refused on the first means box.
std::optional<RecusaBaixa> validaBaixa(const std::optional<Money> &devido, const Pagamento &p);

// The amount still due of a stored title: ValorAtual, or Valor when that holds none.
std::optional<Money> devidoDe(const Row &titulo);

// ---- the payment

// What a bank payment by cheque hands to cheque issuing once the payment is stored.
struct ChequeHandOver {
    QString banco, descbanco, agencia, descagencia, conta, descconta;
    QString cheque; // the bank entry's document
    Money valor;
    QDate data;
    QString empresa, descempresa, grupo, descgrupo;
    QString autoriza, descautoriza; // the payment's authoriser
    QString observacao;             // the title's note
    QString nominal;                // the supplier's corporate name
};
extern const char *const PerguntaCheque; // style 36
// Whether the payment offers cheque issuing: a bank part under history "001" or "031".
bool ofereceCheque(const Pagamento &p);

struct ResultadoBaixa {
    enum class Fim {
        Pago,
        NaoEncontrado,    // the title is gone
        JaPago,           // the title was paid meanwhile
        Excede,           // the means exceed what the stored title still owes
        ChequesMudaram,   // a chosen cheque is no longer open
        BancoRecusado,    // the bank entry was refused (`mensagem`)
        Falhou,           // the database refused a step (`frase`, `status`)
    };
    Fim fim = Fim::Pago;
    DbStatus status;
    QString frase;       // the failed step's sentence (empty: the transaction itself)
    QString mensagem;    // the refusal's text (style 16)
    QString codigoBaixa; // the payment's number, once paid
    QString codigoCaixa; // the cash-book row of the other means, when written
    std::optional<ChequeHandOver> cheque; // offered after the payment
    bool jaGravada = false; // Pago without paying: an earlier payment not known then was stored
    bool falhou() const { return fim == Fim::Falhou; }
    bool pago() const { return fim == Fim::Pago; }
};

// The payment in one transaction, all or nothing: the title is read again under its
// lock (gone or paid is refused, and the means may not exceed its balance plus the
// interest minus the discount); only this workstation's chosen cheques that are
// still open are spent. Nothing is asked here.
ResultadoBaixa efetuaBaixa(AppContext &ctx, const Pagamento &p, const InjetaFalha &falha = {});
// The same with the questions: a failed step's retry question, asked after the
// rollback (Yes runs it all again), a refusal's message, the failure of the
// transaction itself (style 48). With `dono` (the form), a payment of its whose
// commit was not known is settled first: stored, the user is told so and it is
// Pago with jaGravada, paying nothing again.
ResultadoBaixa efetuaBaixaPerguntando(AppContext &ctx, const Pagamento &p, const InjetaFalha &falha = {},
                                      QObject *dono = nullptr);

// The title `controle` read again under its lock, inside the caller's transaction;
// nothing when it is gone.
DbResult<std::optional<Row>> leTituloPreso(Database &db, const QString &controle);
// The supplier's card row of a payment of `titulo`: its supplier and authoriser;
// the caller fills in the note, the amount and the day.
PagamentoFicha fichaDoTitulo(const Row &titulo, const QString &controle);

// The next payment number (the greatest plus one, 1 on an empty table).
DbResult<qint64> novoCodigoBaixa(Database &db);
// The supplier's corporate name (fornecedor1 on the padded code); nothing when there is none.
DbResult<std::optional<QString>> descreveFornecedor(Database &db, const QString &codigo);
// The warning when the bank, agency, account, history and document already name
// an entry (style 16, with a beep): true when they do.
DbResult<bool> verificaDocumentoBanco(Database &db, const Pagamento &p);
extern const char *const TextoDocumentoBanco;

} // namespace kelmo::pagar
