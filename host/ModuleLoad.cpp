// What runs when the host loads the library.
#include "host/ModuleGlobals.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

namespace {

// The module keeps its own pt-BR format settings (platform/rtl), so nothing
// process-wide is changed here. The globals need the host's QApplication,
// which the host creates before loading the module; without one they are
// created by DBSync instead.
__attribute__((constructor)) void kolvaModuleLoad()
{
    if (!QCoreApplication::instance())
        return;
    try {
        kolva::host::createGlobals();
    } catch (const std::exception &e) {
        // Nothing can be raised out of a library load: the host learns of it
        // when DBSync tries again and fails with the same error.
        std::fprintf(stderr, "kolvaexp: load: %s\n", e.what());
    }
}

} // namespace
