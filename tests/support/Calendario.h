#pragma once
// The calendar window played in form tests: opened from a date box (F2 or its
// button), it hands back the date the user picked.
#include "support/TestContext.h"
#include <QString>

namespace kelmo::test {

// The next openings of the calendar answer with `data` (dd/mm/aaaa) chosen.
inline void calendarioEscolhe(TestContext &t, const QString &data)
{
    t.nav->onOpen["FrmCalen"] = [&t, data] {
        t.ctx.st.DataCalendario = data;
        return 1;
    };
}

} // namespace kelmo::test
