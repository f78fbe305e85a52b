#pragma once
#include <QString>
#include <optional>

namespace kelmo {

// Error numbers the messages of the system are keyed on.
namespace DbCode {
constexpr int DuplicateKey = 3022;
constexpr int CannotUpdateLocked = 3218;
constexpr int RecordLocked = 3260;
constexpr int TableLocked = 3262;
constexpr int RecordDeleted = 3167;
constexpr int TableMissing = 3078;
constexpr int FileNotFound = 3024;
constexpr int Other = 3146; // any other engine failure
}

struct DbError {
    int code = 0;
    QString native; // the engine's own code
    QString text;   // the engine's own description
    // Trying again in this run cannot succeed (the database file moved, removed or
    // written by another program): no "try again" is offered.
    bool definitiva = false;
    // A commit whose answer was lost, found by asking the server again not to have
    // been stored: nothing of it was written, and what was tried may be saved again.
    bool apuradaNaoFeita = false;
};

// What a failure of that code says when the engine gave no text (never empty).
QString textoDaFalha(int code, const QString &native);

class DbStatus {
public:
    DbStatus() = default;
    // A failure always says what failed: one without a text gets its code's.
    DbStatus(DbError e) : err_(std::move(e))
    {
        if (err_->text.trimmed().isEmpty())
            err_->text = textoDaFalha(err_->code, err_->native);
    }
    static DbStatus error(int code, const QString &text, const QString &native = QString())
    { return DbStatus(DbError{code, native, text}); }
    bool ok() const { return !err_.has_value(); }
    explicit operator bool() const { return ok(); }
    int code() const { return err_ ? err_->code : 0; }
    QString text() const { return err_ ? err_->text : QString(); }
    bool definitiva() const { return err_ && err_->definitiva; }
    const std::optional<DbError> &err() const { return err_; }
private:
    std::optional<DbError> err_;
};

// The engine's code of a transaction whose outcome is not known ("transaction
// resolution unknown"): the connection was lost as its commit was under way and no
// one could say whether it was stored. Never to be offered as "try again".
inline const QString &nativoGravacaoIncerta()
{
    static const QString codigo = QStringLiteral("08007");
    return codigo;
}
inline bool gravacaoIncerta(const DbStatus &st) { return st.err() && st.err()->native == nativoGravacaoIncerta(); }
inline bool gravacaoApuradaNaoFeita(const DbStatus &st) { return st.err() && st.err()->apuradaNaoFeita; }
// A save that failed this way (not known, or found not done once the server answered)
// leaves its record on the screen as it was tried, to be done again from there.
inline bool ficaComoTentada(const DbStatus &st) { return gravacaoIncerta(st) || gravacaoApuradaNaoFeita(st); }

template <typename T>
struct DbResult {
    T value{};
    DbStatus status;
    bool ok() const { return status.ok(); }
    const T &operator*() const { return value; }
    const T *operator->() const { return &value; }
};

} // namespace kelmo
