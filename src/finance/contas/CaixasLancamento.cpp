/*
 * Holds the box behaviour of the entry screens: a lookup's result turned into label text or an
 * error message, and the handlers that keep an amount box formatted. The handlers are installed
 * once on a box and then run on its key, Enter and leave events.
 */
#include "finance/contas/CaixasLancamento.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "ui/patterns/FieldKit.h"
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace kelmo::contas {

Achado mostraAchado(AppContext &ctx, const DbResult<std::optional<Row>> &r, QLabel *rotulo, const QString &campo)
{
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        return Achado::Erro;
    }
    if (!r.value)
        return Achado::Nao;
    rotulo->setText(r.value->text(campo));
    return Achado::Sim;
}

Achado mostraAchado(AppContext &ctx, const DbResult<std::optional<Row>> &r, QLabel *rotulo, const QString &campo,
                    QLineEdit *caixa, const QString &chave)
{
    if (r.ok() && r.value)
        mostraGuardado(caixa, r.value->text(chave));
    return mostraAchado(ctx, r, rotulo, campo);
}

bool imprimivel(const QKeyEvent *ev)
{
    const QString t = ev->text();
    // Character 32 is the blank, the first printable one: Backspace gives 8 and Enter 13, so both
    // are refused, and a key without text is refused before its first character is read.
    return !t.isEmpty() && t[0].unicode() >= 32;
}

void teclasValor(QLineEdit *valor)
{
    aoTeclar(valor, [valor](QKeyEvent *ev) {
        if (ev->text() != u".")
            return false;
        insereDigitado(valor, QStringLiteral(","));
        return true;
    });
}

void fechoValor(QLineEdit *valor, QWidget *proximo, const std::function<QString(const QString &)> &formata,
                const std::function<bool()> &segue)
{
    // The functions are captured by copy because the handler runs long after the references passed
    // in have ended.
    aoEnter(valor, [valor, proximo, formata, segue] {
        if (valor->text().isEmpty()) {
            escreve(valor, QStringLiteral("0,00"));
            // Enter on an empty box does not ask segue; a second Enter finds "0,00" there and
            // takes the path below.
            return;
        }
        escreve(valor, formata(valor->text()));
        // The text is already rewritten at this point, so a segue that reads the box sees the
        // formatted amount.
        if (segue())
            proximo->setFocus();
    });
    aoSair(valor, [valor, formata] {
        if (!valor->text().isEmpty())
            escreve(valor, formata(valor->text()));
    });
}

void pintaFoco(QWidget *caixa)
{
    caixa->setFocus();
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, QColor(0, 0, 128));
    p.setColor(QPalette::Text, Qt::white);
    caixa->setPalette(p);
}

} // namespace kelmo::contas
