#pragma once
#include "data/Value.h"
#include <QDate>
#include <QString>

namespace kelmo::impcheque {

// The cheque form's date box: the text of an empty box, and its messages.
inline const QString DataVazia = QStringLiteral("__/__/____");
QString textoDataInvalida();   // style 16, with a beep
QString textoDataPassada();    // style 64, no beep

// What leaving the date box comes to.
struct SaidaData {
    enum Desfecho {
        Vazia,    // left empty: accepted here, the save refuses it
        Aceita,   // `texto` holds the date, "dd/mm/yyyy"
        Invalida, // refused: not a date; the box empties and keeps the focus
        Passada,  // refused: before today; the box empties and keeps the focus
    } desfecho = Vazia;
    QString texto; // what the box shows afterwards
    QDate data;    // the date accepted
};

// The leave step of the cheque's date box, from the text it shows ("_" where nothing
// was typed), whether Enter was pressed in it since it got the focus, and today.
// An empty box takes today after Enter and stays empty otherwise. A two-digit year
// (the last two places of the year left as prompts) is widened by its own window:
// 00 to 50 in the current century, 51 to 99 in the one before; a four-digit year is
// kept. A text that is then no date is refused, and so is a date before today.
SaidaData saidaDataCheque(const QString &mostrado, bool comEnter, const QDate &hoje);

// The two-digit-year completion alone: the text as the box shows it afterwards
// (unchanged when its year reads as a number).
QString completaAnoCheque(const QString &mostrado, const QDate &hoje);

// The cheque's amount box. It holds at most the largest amount the amount in words
// is written for (9.999.999,99), shown "##,###,##0.00"; its width in characters.
Money valorMaximoCheque();
QString textoValorMaximo();            // "9.999.999,99"
int tamanhoCaixaValor();               // 12
QString textoValorAcimaDoMaximo();     // the refusal, style 48
// The amount as the box shows it: "##,###,##0.00" (1.234,50).
QString formataValorCheque(const Money &valor);

// What the amount box's text comes to when it is formatted (Enter, leaving the box,
// or a total set by the payables selection).
struct ValorCheque {
    enum Desfecho {
        Vazio,    // nothing typed: the box stays empty
        Aceito,   // `texto` is the formatted amount ("0,00" included)
        NaoNumero,// the text does not read as a number: the box empties
        Acima,    // larger than the largest: refused with the message, the box empties
    } desfecho = Vazio;
    QString texto;
    Money valor;
};
ValorCheque leValorCheque(const QString &texto);
// The same for an amount computed by the program (a total of chosen payables).
ValorCheque valorCheque(const Money &valor);

// The amount box's key rule: a point typed becomes a comma.
QChar teclaValorCheque(QChar tecla);

} // namespace kelmo::impcheque
