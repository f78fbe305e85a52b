#pragma once
#include "core/AppState.h"
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelmo {

struct AppContext;

// The field marker of a key box that offers to register a missing code: just
// before the register opens, the box's word ("banco", "agencia", "conta",
// "historico") goes into Origem; the box's entering rule then finds its word,
// empties Origem and takes the code the register left in its hand-back variable.
//
// The code comes back when the register closes: a box that gets the focus back
// from a closing modal window raises no entering event here, so the marker gives
// the box the focus and runs its entering rule (`aoVoltar`) itself, while the word
// is still pending. An entering rule that runs later for any other reason takes a
// word left pending all the same.
//
//   MarcadorCadastro banco(ctx, "banco", TxtBanco);
//   banco.aoVoltar = [this] { entraBanco(); };
//   // in entraBanco(), after its colours:
//   if (auto codigo = banco.toma(&AppState::CodBanco)) { ... }
//   // on Yes to "Deseja cadastrar?":
//   banco.abreCadastro("FrmBanco");
class MarcadorCadastro {
public:
    MarcadorCadastro(AppContext &ctx, QString palavra, QWidget *caixa = nullptr);

    const QString &palavra() const { return palavra_; }
    // The box that takes the focus back (for a form that builds its boxes later).
    void setCaixa(QWidget *caixa) { caixa_ = caixa; }
    // Whether Origem holds this box's word.
    bool pendente() const;
    // Puts the word into Origem (the register is opened by the caller).
    void marca();
    // Puts the word into Origem, opens the register modally (`preset` runs on it
    // before it shows) and, once it has closed with the word still pending, gives
    // the box the focus and runs `aoVoltar`.
    void abreCadastro(const QString &formulario, const std::function<void(QWidget *)> &preset = {});
    // In the box's entering rule: when the word is pending, Origem is emptied and
    // the hand-back variable's value returned (the variable emptied when `limpa`);
    // otherwise nothing changes and nothing is returned.
    std::optional<QString> toma(QString AppState::*variavel, bool limpa = true);

    // The box's entering rule, run when the register closes with the word pending.
    std::function<void()> aoVoltar;

private:
    AppContext &ctx_;
    QString palavra_;
    QPointer<QWidget> caixa_;
};

} // namespace kelmo
