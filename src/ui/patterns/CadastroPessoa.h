#pragma once
#include "core/Mensagens.h"
#include <QString>
#include <optional>

class QLineEdit;

namespace kelmo {

struct AppContext;
class MaskedEdit;

// The boxes a register of people shares (members, instructors): name, CPF, phone
// and e-mail.

// True when the box holds text; otherwise the box takes the focus.
bool exigeTexto(QLineEdit *caixa);

// The e-mail box keeps what is typed in lower case.
void emailEmMinusculas(QLineEdit *email);
// Leaving the e-mail box: an address that is not valid is shown with the reason and
// the box takes the focus, the caret where the fault is.
void checaEmail(AppContext &ctx, QLineEdit *email);
// The user's mail program opened on the address; a refused address opens nothing.
void abreEmail(AppContext &ctx, QLineEdit *email);

// A CPF that is not valid (and not the one already let through) is asked about;
// refused, the box takes the focus and false is returned.
bool aceitaCpf(AppContext &ctx, MaskedEdit *cpf, const QString &aceito);

// Asks the question with style `estilo` and tells whether the answer was Yes.
bool perguntaSeMostra(AppContext &ctx, int estilo, const QString &pergunta);

// What became of another record found by name or CPF.
enum class Outro { Nenhum, Mostrado, Recusado };

// Another record found (by `codigoDe`, under another code than the one on screen):
// asked whether to show it, and shown by `mostra` on Yes. A failed read is reported.
template <class Registro, class CodigoDe, class Mostra>
Outro ofereceOutro(AppContext &ctx, const DbResult<std::optional<Registro>> &achado, const QString &codigoNaTela,
                   CodigoDe codigoDe, int estilo, const QString &pergunta, Mostra mostra)
{
    if (!achado.ok()) {
        mostraErro(ctx, achado.status);
        return Outro::Nenhum;
    }
    if (!achado.value || codigoDe(*achado.value) == codigoNaTela)
        return Outro::Nenhum;
    if (!perguntaSeMostra(ctx, estilo, pergunta))
        return Outro::Recusado;
    mostra(*achado.value);
    return Outro::Mostrado;
}

} // namespace kelmo
