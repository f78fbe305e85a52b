/*
 * Wires keyboard and focus behaviour onto boxes and prepares cheque screens for use. troca and
 * guarda install handlers that run later, so the widgets they capture have to outlive the wiring,
 * while iniciaTela acts at once and its result tells the caller whether to go on.
 */
#include "finance/cheques/TelaCheque.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/TableGateway.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo::cheques {

QString dataTexto(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

void troca(QLineEdit *box, QChar de, QChar para)
{
    aoTeclar(box, [box, de, para](QKeyEvent *ev) {
        if (ev->text() != QString(de))
            return false;
        insereDigitado(box, QString(para));
        return true;
    });
}

void guarda(QWidget *box, QWidget *antes, std::function<bool()> vazio)
{
    aoEntrar(box, [box, antes, vazio] {
        // The focus is checked again so that a handler running after it has moved on does not pull
        // it back.
        if (box->hasFocus() && vazio())
            antes->setFocus();
    });
}

void guarda(QWidget *box, QLineEdit *antes)
{
    // The text is read at each entry, not when the box is wired.
    guarda(box, antes, [antes] { return antes->text().isEmpty(); });
}

QToolButton *comando(QWidget *pai, const QString &nome, const QString &texto, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

bool iniciaTela(FormBase &f, QToolButton *acao, QToolButton *limpar, const QStringList &tabelas)
{
    AppContext &ctx = f.ctx();
    const DbStatus st = InicializaSistema(ctx);
    if (!st.ok())
        mostraErro(ctx, st);
    acao->setEnabled(false);
    limpar->setEnabled(true);
    // The tables are tried only after a successful start-up. On false the form still exists, since
    // its closing is postponed, so the caller has to stop by itself.
    if (st.ok() && abreTabelas(ctx, tabelas))
        return true;
    adia(&f, &QDialog::reject);
    return false;
}

} // namespace kelmo::cheques
