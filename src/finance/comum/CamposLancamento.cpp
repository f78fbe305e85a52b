#include "finance/comum/CamposLancamento.h"
#include "core/Formatacao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

void ligaRecomecoDoNumero(QLineEdit *numero, std::function<void()> limpaAoEntrar,
                          std::function<QString()> proximo, std::function<void()> aguarda,
                          std::function<void()> limpaAoClicar)
{
    aoEntrar(numero, [numero, limpaAoEntrar, proximo, aguarda] {
        // The focus moved on before the entry ran: no entry. (A window still coming
        // up has no focused box yet, only its focus widget.)
        if (numero->window()->focusWidget() != numero)
            return;
        // Waiting for its number (none could be proposed), or showing one proposed
        // late, the box starts nothing over: the screen stays as typed.
        if (entraSemRecomecar(numero, proximo))
            return;
        limpaAoEntrar();
        propoe(numero, proximo());
        aguarda();
        numero->selectAll();
    });
    aoClicar(numero, [numero, aguarda, limpaAoClicar] {
        if (mantemTela(numero))
            return;
        aguarda();
        limpaAoClicar();
    });
}

void ligaCaixaValor(QLineEdit *valor, QWidget *proximo, std::function<void()> formata)
{
    aoTeclar(valor, [valor](QKeyEvent *ev) {
        if (ev->text() != u".")
            return false;
        insereDigitado(valor, QStringLiteral(","));
        return true;
    });
    aoMudar(valor, [valor](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            escreve(valor, QString());
    });
    aoEnter(valor, [valor, proximo, formata] {
        if (valor->text().isEmpty()) {
            escreve(valor, QStringLiteral("0,00"));
            return;
        }
        formata();
        if (valor->text() != u"0,00")
            proximo->setFocus();
    });
    aoSair(valor, [valor, formata] {
        if (!valor->text().isEmpty())
            formata();
    });
}

QToolButton *botaoImprimir(QWidget *form, const QString &texto, std::function<void()> aoPressionar)
{
    auto *b = new QToolButton(form);
    b->setObjectName(QStringLiteral("CmdImprimir"));
    b->setText(texto);
    b->setIcon(form->style()->standardIcon(QStyle::SP_FileIcon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    aoEnter(b, [b] {
        if (b->isEnabled())
            b->click();
    });
    QObject::connect(b, &QToolButton::clicked, form, std::move(aoPressionar));
    return b;
}

} // namespace kelmo
