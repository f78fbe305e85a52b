/*
 * Entry checks for the boxes of a person's register, each working on the box handed in and keeping
 * no state between calls. A check that fails gives that box the focus. The e-mail check reads its
 * details from ctx.st, where ValidaEmail leaves the text and the code of the fault. Pending events
 * are run before a question is put.
 */
#include "ui/patterns/CadastroPessoa.h"
#include "core/AppContext.h"
#include "core/CpfCnpj.h"
#include "core/Validacoes.h"
#include "platform/MessageService.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

namespace kelmo {

bool exigeTexto(QLineEdit *caixa)
{
    if (!caixa->text().isEmpty())
        return true;
    caixa->setFocus();
    return false;
}

void emailEmMinusculas(QLineEdit *email)
{
    aoMudar(email, [email](const QString &t) {
        if (!t.isEmpty() && t != t.toLower()) {
            // setText sends the caret to the end, so its place is put back: B typed into "ac"
            // after the a gives "aBc", then "abc" with the caret still after the b.
            const int pos = email->cursorPosition();
            email->setText(t.toLower());
            email->setCursorPosition(pos);
        }
    });
}

void checaEmail(AppContext &ctx, QLineEdit *email)
{
    const QString t = email->text();
    if (t.isEmpty() || ValidaEmail(ctx, t))
        return;
    msg(ctx, 64, QStringLiteral("Este endereço eletrônico não é válido.") + u'\r' + ctx.st.ErroEmail);
    email->setFocus();
    email->selectAll();
    QApplication::processEvents();
    // setCursorPosition drops the selection made above; with any other code the whole address
    // stays selected.
    if (ctx.st.CodErroEmail == 10002)
        email->setCursorPosition(0);
    else if (ctx.st.CodErroEmail == 10003)
        email->setCursorPosition(int(t.size()));
}

void abreEmail(AppContext &ctx, QLineEdit *email)
{
    const QString endereco = email->text();
    if (ValidaEmail(ctx, endereco)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(endereco);
        QDesktopServices::openUrl(url);
    }
    email->setFocus();
}

bool aceitaCpf(AppContext &ctx, MaskedEdit *cpf, const QString &aceito)
{
    const QString numero = cpf->texto();
    // A Yes below is not stored here: unless the caller passes that number back as `aceito`, in
    // the same masked form, the question comes again.
    if (ValidaCpfCnpj(numero) || numero == aceito)
        return true;
    QApplication::processEvents();
    if (msg(ctx, 68, QStringLiteral("Atenção!!! Este número de CPF não está correto. Você deseja passar mesmo assim?"),
            true)
        == Resp::Yes)
        return true;
    cpf->setFocus();
    return false;
}

bool perguntaSeMostra(AppContext &ctx, int estilo, const QString &pergunta)
{
    QApplication::processEvents();
    return msg(ctx, estilo, pergunta) == Resp::Yes;
}

} // namespace kelmo
