#pragma once
#include <QString>

namespace kelmo {

struct AppContext;

// Key codes of the function keys as the forms pass them.
namespace Tecla {
constexpr int Esc = 27, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F12 = 123, Home = 36, End = 35;
}

// The function-key dispatcher: F1 shortcut help, F2 calendar, F3 calculator,
// F4 member browser (unless it is open), F5 entrance terminal, F12 printer setup.
void ExecutaAtalho(AppContext &ctx, const QString &codigoTecla);
// Whether the key code is one of the dispatcher's (F1-F5, F12).
bool temAtalho(int codigoTecla);

// The old key code of a Qt key (F1 -> 112, Esc -> 27, ...); 0 when it has none.
int codigoTecla(int qtKey);

} // namespace kelmo
