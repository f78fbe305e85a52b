#pragma once
#include "core/AppState.h"
#include "data/Database.h"
#include <QList>
#include <QString>
#include <QStringList>

// The code boxes of the payables screen, apart from any widget: the five of the
// title (company, document type, supplier, account, purchase authoriser) and the
// five of the payment (authoriser, bank, agency, account, history). Each names its
// box, button and description label by object name, the record it seeks, the
// lookup and register that hand a code back, the field entered before it, where
// the focus goes next, and its texts.
namespace kelmo::pagar {

// What happens to a hand-back variable once its code has been read.
enum class Esvazia { Nunca, Sempre, SeNaoAchou };

struct CampoCodigo {
    QString caixa{}, botao{}, descricao{}; // object names of the box, its lookup button, its label
    QString tabela{}, indice{}, coluna{}; // the record sought and the field its label shows
    int largura = 0;                 // padded with zeros to this width; 0: sought as typed
    QString AppState::*devolucao = nullptr;
    QString pesquisa{}, cadastro{};      // the lookup and the register form
    QString guarda{};                 // entered while this box is empty, the focus goes there
    QString guardaBotao{};            // the same for the button ("": the button has no guard)
    // The boxes of the chain before this one: their texts come before the code in
    // the key, and are handed to the lookup and the register as CodBanco, CodAgencia.
    QStringList antes{};
    QStringList apagaJunto{};  // emptied when this box becomes empty
    QStringList proximo{};     // after Enter: the first of these that is enabled
    QStringList proximoBotao{}; // after a pick with the button
    bool numerico = true;     // digits only; a text that is no number empties the box
    bool pagamento = false;   // a box of the payment panel (the button works as its own)
    bool verificaDocumento = false; // the supplier's duplicate-document check
    bool soDebito = false;    // a credit history is refused
    bool botaoVoltaACaixa = false; // after a pick the focus passes on, then comes back
    bool botaoEsvaziaSemEscolha = false; // the box takes what the button's lookup hands back, even nothing
    Esvazia aposPesquisa = Esvazia::Nunca; // the variable after Enter's lookup
    Esvazia aposCadastro = Esvazia::Nunca; // after the register
    Esvazia aposBotao = Esvazia::Nunca;    // after the button's lookup
    QString pergunta{}, recusa{}, dica{}, dicaBotao{};
};

// The ten boxes, title first, each in the order the title and the panel are filled.
const QList<CampoCodigo> &camposCodigo();
const CampoCodigo *campoCodigo(const QString &caixa);

// The hand-back variable that carries the i-th box of a chain to a lookup or a
// register: CodBanco, then CodAgencia.
QString AppState::*filtroDaCadeia(int i);

// Whether a code box's text reads as a code: digits only.
bool ehCodigo(const QString &texto);

// A history registered as a credit ("C" in tipo) cannot pay a title.
bool historicoDeCredito(const Row &historico);
extern const char *const TextoHistoricoCredito; // style 16

// Whether something is still to be paid, as the remaining total shows it: the
// bank part skipped goes on to the other means, else to the payment command.
bool restaPagar(const QString &restante);

} // namespace kelmo::pagar
