#include "host/kolvaexp.h"

#include "host/ModuleGlobals.h"
#include "platform/ui/Application.h"

extern "C" void LibExit()
{
    using namespace kolva;
    // (1) No handler may point at the objects freed next.
    ui::app().removeExceptionHandler();
    // (2) The globals in creation order; the host's session stays open.
    host::freeGlobals();
}
