#pragma once

class QApplication;

namespace kelmo {

// Builds the run's context with the real services, starts the system and opens
// the login form; returns the exit code.
int executaPrograma(QApplication &app);

} // namespace kelmo
