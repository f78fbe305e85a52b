/*
 * Two guards keep an amount box valid: trataTeclaDeValor judges a key against the box's text and
 * selection before it lands, and apagaSeNaoValor judges the whole text after a change.
 */
#include "finance/payables/CaixaDeValor.h"
#include "finance/payables/ParcelasRegras.h"
#include "ui/patterns/FieldKit.h"
#include <QLineEdit>

namespace kelmo::pagar {

bool teclaDeControle(const QString &tecla)
{
    // The empty test must come first, since tecla[0] needs a character to read.
    return tecla.isEmpty() || tecla[0].unicode() < 32;
}

bool trataTeclaDeValor(QLineEdit *caixa, const QString &tecla)
{
    if (teclaDeControle(tecla))
        return false;
    switch (teclaValor(tecla[0], caixa->text(), caixa->selectedText())) {
    case TeclaValor::Entra:
        return false;
    case TeclaValor::Virgula:
        insereDigitado(caixa, QStringLiteral(","));
        return true;
    case TeclaValor::Descarta:
        return true;
    }
    return true;
}

void apagaSeNaoValor(QLineEdit *caixa)
{
    aoMudar(caixa, [caixa](const QString &t) {
        if (valorApagaAoMudar(t))
            escreve(caixa, QString());
    });
}

} // namespace kelmo::pagar
