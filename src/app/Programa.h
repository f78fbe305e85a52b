#pragma once
#include <functional>

namespace kelmo {

// The program's start, from its main() on: the settings read and the database
// opened ahead before the application object exists, then the application object,
// the run's context with the real services, the system's start and the login form;
// returns the exit code. `comAplicacao`, when given, is called as soon as the
// application object exists.
int executaPrograma(int &argc, char **argv, const std::function<void()> &comAplicacao = {});

} // namespace kelmo
