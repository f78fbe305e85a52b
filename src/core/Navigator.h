#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kelmo {

struct AppContext;

// Builds the form of a name. Each module registers its forms with KELMO_FORM.
using FormFactory = std::function<QWidget *(AppContext &, QWidget *parent)>;

class FormRegistry {
public:
    static FormRegistry &instance();
    void add(const QString &name, FormFactory f) { factories_.insert(name.toLower(), std::move(f)); }
    const FormFactory *find(const QString &name) const;
    bool has(const QString &name) const { return find(name) != nullptr; }
    // The names of the forms registered, in lower case.
    QStringList names() const { return factories_.keys(); }
private:
    QHash<QString, FormFactory> factories_;
};

struct FormRegistrar {
    FormRegistrar(const char *name, FormFactory f) { FormRegistry::instance().add(QString::fromUtf8(name), std::move(f)); }
};

// Opens forms by name, modally on top of the stack, and ends the program.
class Navigator {
public:
    virtual ~Navigator() = default;
    // `preset` runs on the built form before it is shown. Returns the dialog's result.
    virtual int showModal(const QString &form, const std::function<void(QWidget *)> &preset = {}) = 0;
    virtual bool isVisible(const QString &form) const = 0;
    // Shows the main window of a level (not modal); the login closes after it.
    virtual void showMain(const QString &form) = 0;
    // Ends the run at once, without the close handlers of open forms.
    virtual void quit() = 0;
};

} // namespace kelmo

#define KELMO_FORM_CAT2(a, b) a##b
#define KELMO_FORM_CAT(a, b) KELMO_FORM_CAT2(a, b)
// Registers a form class constructible from (AppContext&, QWidget* parent).
#define KELMO_FORM(Name) \
    static ::kelmo::FormRegistrar KELMO_FORM_CAT(kelmoFormReg_, __LINE__)( \
        #Name, [](::kelmo::AppContext &c, QWidget *p) -> QWidget * { return new Name(c, p); })
