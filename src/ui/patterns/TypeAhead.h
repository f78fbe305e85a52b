#pragma once
#include <QObject>
#include <functional>
#include <optional>

class QLineEdit;

namespace kelmo {

// Completes what is typed in a box with the first registered name that begins with
// it, proper-cased, the completed tail selected so that the next character typed
// replaces it. Text the program writes into the box is completed too. Backspace and
// Delete stop the next completion, so that they remove the selected tail and not
// bring it back: `Alterna` flips the stop on each of them (two Backspaces remove a
// typed character and complete again), `Liga` sets it until another key.
class TypeAhead : public QObject {
    Q_OBJECT
public:
    // The registered name that begins with the text, if any.
    using Busca = std::function<std::optional<QString>(const QString &digitado)>;
    enum class Apagar { Alterna, Liga };

    TypeAhead(QLineEdit *box, Busca busca, Apagar apagar = Apagar::Alterna);

    // Runs after each change that leaves the box empty.
    std::function<void()> aoEsvaziar;
    // While true a change is not completed (SemCompletar).
    bool semCompletar = false;

private:
    void mudou(const QString &t);
    QLineEdit *box_;
    Busca busca_;
};

} // namespace kelmo
