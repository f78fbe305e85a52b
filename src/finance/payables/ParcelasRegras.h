#pragma once
#include "finance/payables/TituloRegras.h"
#include <QStringList>

namespace kelmo {
struct AppContext;
}

// The installment plan of a bill apart from any widget: the rows it proposes, the
// checks of the finish and the storing of every installment in one transaction.
namespace kelmo::pagar {

constexpr int MaximoParcelas = 24;

// What the plan starts from: the bill's header (its installments copy it), the
// count and the days between due dates as typed ("" when the box is empty).
struct PedidoParcelas {
    Titulo cabecalho; // `vencimento` the first due date, `valor` the amount of the bill
    int numero = 2;
    QString dias;
};
// Refuses, before the dialog opens, a plan without a day count.
std::optional<QString> recusaPlano(const PedidoParcelas &p);
extern const char *const TextoSemDias;

// The rows proposed: the first due date, then each the previous plus the days; the
// whole amount of the bill in each ("##,##0.00").
struct LinhaParcela {
    QString valor;
    QString vencimento; // "dd/mm/yyyy"
};
QList<LinhaParcela> montaParcelas(const PedidoParcelas &p);
// The document of installment i: the first seven characters, "/", i.
QString documentoParcela(const QString &documento, int i);

// ---- the boxes of a row

// A character typed into a value box: entered, entered as the decimal comma, or
// dropped. A point or a comma becomes the comma unless the text already holds one
// outside the selection; digits are entered; anything else is dropped.
enum class TeclaValor { Entra, Virgula, Descarta };
TeclaValor teclaValor(QChar c, const QString &texto, const QString &selecionado);
// A change that leaves this text in a value box empties it: neither a number nor
// the lone comma.
bool valorApagaAoMudar(const QString &texto);
// Enter in a value box moves on to its due date: a number other than "0,00".
bool valorSegueComEnter(const QString &texto);
// Leaving a value box: what it then shows ("##,##0.00"; an empty box stays empty),
// or nothing when refused (TextoValorInvalido, style 16, the box emptied).
std::optional<QString> valorAoSair(const QString &texto);
extern const char *const TextoValorInvalido;

// Enter in a due-date box: an empty box ("__/__/____") takes today.
QString vencimentoComEnter(const QString &texto, const QDate &hoje);
// Leaving a due-date box: a two-digit year still followed by "__" is completed
// (00..29 as 20xx, 30..99 as 19xx), a date is written "dd/mm/yyyy"; true when the
// text is then a date or the empty mask.
bool vencimentoAoSair(QString &texto);

// The first row whose value or due date does not pass, with the message (style 16).
struct RecusaParcela {
    int linha = 0;         // 1-based
    bool noValor = true;   // the value box (else the date box)
    bool esvazia = false;  // the value box is emptied
    QString mensagem;
};
std::optional<RecusaParcela> finalizaParcelamento(const QList<LinhaParcela> &linhas);

struct Parcela {
    Money valor;
    QDate vencimento;
};
// Turns rows that passed the finish into installments.
QList<Parcela> parcelasDe(const QList<LinhaParcela> &linhas);

// The plan's save as the clerk is told of it: every installment it stores (their
// documents, "NF7003/1 a NF7003/3"), their count, the supplier and their total
// ("conta a pagar do documento NF7003 em 3 parcelas (NF7003/1 a NF7003/3), Agua Pura,
// 8.550,00"); what was typed, each installment's value and date, as its key.
RegistroDaGravacao registroDoPlano(const Titulo &cabecalho, const QList<Parcela> &parcelas);

// Stores every installment in one transaction, each under the next free number,
// with its own document, value and due date; no card row. All or nothing.
Gravacao geraParcelas(AppContext &ctx, const Titulo &cabecalho, const QList<Parcela> &parcelas,
                      const InjetaFalha &falha = {});
// The same with the retry question after a failure, the transaction closed. With
// `dono`, as gravaTituloPerguntando: the plan found stored is Gravado with jaGravada.
Gravacao geraParcelasPerguntando(AppContext &ctx, const Titulo &cabecalho, const QList<Parcela> &parcelas,
                                 const InjetaFalha &falha = {}, QObject *dono = nullptr);

} // namespace kelmo::pagar
