#pragma once
#include "data/Value.h"
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kelmo {
class ImpressaoPagina;
}

namespace kelmo::impcheque {

// A text at its place on the page: millimetres from the printable area's top-left
// corner (landscape for the cheque), X to the right and Y downwards; the text is
// printed with its top-left corner there.
struct CampoCheque {
    QString Texto;
    qint32 X = 0;
    qint32 Y = 0;
};

// The print record of a cheque: built empty at each run of the printing dialogue,
// filled from the form, completed by the bank's layout and read by the cheque print
// and by the copy.
struct DadosCheque {
    QString Banco;          // the account's bank, "000": selects the layout
    CampoCheque Valor;      // "(1.234,56)"
    CampoCheque Extenso1;   // the two lines of the amount in words
    CampoCheque Extenso2;
    CampoCheque Nominal;    // the payee, or empty
    CampoCheque Cidade;     // the agency's city
    CampoCheque Dia;        // "05"
    CampoCheque Mes;        // "MARÇO"
    CampoCheque Ano;        // "24"
    CampoCheque BomPara;    // "Bom P/ 25/12/24" on a post-dated cheque, else empty
    qint16 TamanhoLinha1 = 0; // characters of line 1 of the words; after the cut, those used
    qint16 TamanhoLinha2 = 0;
    qint16 BaseX = 0;       // base point of the layout, millimetres
    qint16 BaseY = 0;
};

// The base point the printing dialogue always gives the layouts.
constexpr qint16 BaseXPadrao = 2;
constexpr qint16 BaseYPadrao = 143;

// Where a bank's pre-printed cheque form takes each item, as offsets in millimetres
// from the base point, and the characters of the two lines of the amount in words.
struct LayoutBanco {
    const char *banco;
    struct Ponto {
        int x, y;
    };
    Ponto valor, extenso1, extenso2, nominal, cidade, dia, mes, ano, bomPara;
    qint16 linha1, linha2;
};
// The layout of a bank code; none for a code without one (an empty one too).
const LayoutBanco *layoutDoBanco(const QString &banco);
// Every bank code that has a layout, in the table's order.
QStringList bancosComLayout();

// The notes on the back of the cheque: five lines of 60 characters at x 30 mm,
// y 140, 145, 150, 155 and 160 mm, for every bank.
constexpr int VersoX = 30;
constexpr int VersoY[5] = {140, 145, 150, 155, 160};

// The printing unit: a position in millimetres is taken to twips as 56.7 per
// millimetre, in single precision.
double twips(double milimetros);

// "Janeiro" .. "Dezembro"; empty out of range.
QString nomeMes(int mes);

// Cuts the amount in words into two lines of at most `tamanho1` and `tamanho2`
// characters, each ending after a blank: line 1 ends with the last blank at or
// before its length (a text shorter than it is not cut and line 2 stays empty),
// line 2 likewise; the lengths become those of the cuts made. `texto` is left
// holding what followed line 1; the part of it past line 2 is not printed.
void DivideExtenso(QString &texto, qint16 &tamanho1, qint16 &tamanho2, QString &linha1, QString &linha2);

// What PosicoesBanco found while completing the record.
struct Preparo {
    bool temLayout = false;   // the bank has a layout: positions and lengths were set
    bool extensoVazio = true; // the amount could not be written out in words
    QString sobra;            // the words past the end of line 2, which the cheque would drop
    QString linhaExtenso1, linhaExtenso2; // the two pieces as cut
    bool extensoCabe() const { return !extensoVazio && sobra.trimmed().isEmpty(); }
};

// Sets the positions and both line lengths from the layout of `d.Banco` and the
// base point, then prepares the texts: the city cut to 17 characters, the amount
// between parentheses, the amount in words cut into two lines with the "X" filler,
// and the payee, city and month in upper case.
Preparo PosicoesBanco(DadosCheque &d);

// What the printing reads from the cheque form, as its boxes and variables hold it.
struct ChequeImpresso {
    QString banco;         // TxtBanco, "000"
    QString agencia;       // TxtAgencia
    QString conta;         // TxtConta, as typed
    QString numero;        // TxtCheque, as typed
    Money valor;           // TxtValor
    QString nominal;       // TxtNominal
    QDate processamento;   // LblProcessamento: the issue date
    QDate vencimento;      // TxtData: the due date
    QString observacao;    // TxtObservacao
    QString autorizador;   // LblDescAutoriza, the authoriser's name
    QString nomeBanco;     // NomeBanco, the bank's full name
    QString cidadeAgencia; // CidadeAgencia, the agency's city
};

// A post-dated cheque: its due date is after its issue date.
bool preDatado(const ChequeImpresso &c);

// The record of a run, before the layout: the bank, the amount "###,##0.00", the
// payee (when it is to be filled), the city, the issue date's day, month name and
// two-digit year, and the post-date mark when it is to be printed.
DadosCheque novoDadosCheque(const ChequeImpresso &c, bool comNominal, bool comBomPara);

// The pages, drawn on a page printer that was just started (the document is left
// open for the caller to end or abandon).
// The cheque on the bank's pre-printed form, in landscape.
void desenhaCheque(ImpressaoPagina &p, const DadosCheque &d);
// The notes on the back of the cheque, in landscape: the note in upper case, five
// lines of 60 characters.
void desenhaVerso(ImpressaoPagina &p, const QString &observacao);
// The copy on plain paper: the page size is set by the caller.
constexpr double LarguraCopia = 10773; // twips: 190 x 160 mm
constexpr double AlturaCopia = 9072;
void desenhaCopia(ImpressaoPagina &p, const DadosCheque &d, const ChequeImpresso &c);
// The place and date line of the copy: "SAO PAULO, 05 DE MARÇO DE 24".
QString localEData(const DadosCheque &d, const QString &cidadeAgencia);
// The three note pieces of the copy (characters 1-60, 61-132, 133-204), upper case.
QStringList notasCopia(const QString &observacao);

} // namespace kelmo::impcheque
