#pragma once
#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <initializer_list>

namespace kelmo {

// A group of action buttons switched on and off together by the form's state: each
// state names which buttons are on, and a switch sets every button of the group in
// one step, in the group's order.
//
//   enum class Modo { Vazio, Novo, Existente };
//   ActionButtons<Modo> botoes({CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar},
//       {{Modo::Vazio, {0, 0, 0, 0}}, {Modo::Novo, {1, 0, 0, 1}}, {Modo::Existente, {0, 1, 1, 1}}});
//   botoes.set(Modo::Novo);
template <typename State>
class ActionButtons {
public:
    struct Entry {
        State state;
        QList<int> on; // one flag per button, in the group's order
    };

    ActionButtons() = default;
    ActionButtons(std::initializer_list<QAbstractButton *> buttons, std::initializer_list<Entry> table)
    {
        for (QAbstractButton *b : buttons)
            buttons_.append(b);
        for (const Entry &e : table) {
            Q_ASSERT(e.on.size() == buttons_.size());
            table_.insert(e.state, e.on);
        }
    }

    void set(State s)
    {
        const QList<int> on = table_.value(s);
        Q_ASSERT(on.size() == buttons_.size());
        for (qsizetype i = 0; i < buttons_.size() && i < on.size(); ++i)
            if (buttons_[i])
                buttons_[i]->setEnabled(on[i] != 0);
        state_ = s;
    }

    State state() const { return state_; }

private:
    QList<QPointer<QAbstractButton>> buttons_;
    QHash<State, QList<int>> table_;
    State state_{};
};

} // namespace kelmo
