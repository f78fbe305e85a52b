#pragma once
#include "core/AppState.h"
#include "data/Database.h"
#include "ui/patterns/Devolucao.h"
#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;

namespace kelmo {

class FormBase;

// A field that holds the key of another register's record.
struct ForeignCodeSpec {
    QString tabela, indice; // where the key is sought
    int largura = 0;        // a numeric code is padded with zeros to this width; 0: sought as typed
    QString pergunta;       // asked when a typed key is not registered
    bool perguntaPendente = true; // through the pending question (with a beep); else style 36 directly
    QString cadastro, pesquisa;   // the entity's register and lookup dialog
    QString AppState::*devolucao = nullptr;
    bool presetDigitado = false; // the register opens with the typed text in the hand-back variable
    bool aparaCadastro = false;  // blanks at both ends of the value the register hands back are removed
    bool aparaPesquisa = false;  // the same for the value the lookup hands back
    bool limpaDevolucao = false; // the hand-back variable is cleared once read
    bool limpaAposCadastro = false; // the same, only for what the register hands back
    bool preencheAntes = false;  // Enter pads a numeric key in the field before seeking it
    // Keys that come before the field's own in the index (the bank of an agency, ...);
    // none by default.
    std::function<Params()> chaveAntes = {};
};

// The "not found: register it?" protocol of a foreign-key field:
// - Enter on a key: found, the caller shows the record; not found, the question;
//   Yes empties the field, opens the entity's register and takes back the key it
//   hands back, seeking it again.
// - Enter in the empty field: the entity's lookup dialog, then the same seek.
class ForeignCodeField : public QObject {
    Q_OBJECT
public:
    enum class Origem { Digitado, Cadastro, Pesquisa };

    ForeignCodeField(FormBase *form, QLineEdit *campo, ForeignCodeSpec spec);

    // A record found for the field's key, and where the key came from.
    std::function<void(const Row &, Origem)> aoEncontrar;
    // Any answer but Yes to the question (default: nothing, the field stays as typed).
    std::function<void()> aoRecusar;
    // Right before the register opens, the field already emptied.
    std::function<void()> antesDoCadastro;
    // The register or the lookup handed nothing back (default: the field takes the focus).
    std::function<void(Origem)> aoVoltarVazio;
    // Right before the lookup opens (the filters it reads).
    std::function<void()> antesDaPesquisa;

    void confirma(); // Enter on a key
    void pesquisa(); // Enter in the empty field, or a lookup button
    DbResult<std::optional<Row>> busca(const QString &codigo) const;
    // The field takes its key as the record found stores it, when the two differ
    // by letter case alone.
    void mostraChaveGuardada(const Row &registro);
    // The label beside the field shows `coluna` of every record found, however its
    // key came (typed, picked, or handed back by the register opened for it), before
    // `aoEncontrar` runs: the label never waits for the field to be left.
    void descreveEm(QLabel *rotulo, const QString &coluna);
    // The record's description in the label (nothing without one).
    void descreve(const Row &registro) const;

private:
    Devolucao devolucao(Origem origem, const QString &inicial);
    void volta(Origem origem, const Devolvido &r);
    FormBase *form_;
    QLineEdit *campo_;
    QLabel *rotulo_ = nullptr;
    QString colunaRotulo_;
    const ForeignCodeSpec spec_;
};

} // namespace kelmo
