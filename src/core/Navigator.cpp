/*
 * Holds the process-wide table that turns a form name, matched in lower case, into its factory.
 */
#include "core/Navigator.h"

namespace kelmo {

FormRegistry &FormRegistry::instance()
{
    static FormRegistry r;
    return r;
}

const FormFactory *FormRegistry::find(const QString &name) const
{
    auto it = factories_.constFind(name.toLower());
    return it == factories_.constEnd() ? nullptr : &it.value();
}

} // namespace kelmo
