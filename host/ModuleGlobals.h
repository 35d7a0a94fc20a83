#pragma once
#include <QString>

namespace kolva::host {

// The module's global objects, created at load in a fixed order and freed by
// LibExit in the same order. Only the objects built so far take part.
void createGlobals();
void freeGlobals();
bool globalsCreated();

// The folder of the host executable (where the grid texts' translation file
// and the log folder live).
QString hostExecutableDir();

} // namespace kolva::host
