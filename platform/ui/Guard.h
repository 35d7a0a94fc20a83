#pragma once
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Application.h"

#include <stdexcept>

namespace kolva::ui {

// Runs an event handler so that no exception reaches Qt's event loop:
// a SilentAbort is swallowed (its message was already shown), any other
// exception goes to the application's exception handler.
// Returns true when the handler ran to its end.
template <typename F>
bool guard(F &&handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const rtl::SilentAbort &) {
    } catch (const std::exception &e) {
        Application::instance().handleException(e);
    } catch (...) {
        Application::instance().handleException(std::runtime_error("Exceção desconhecida"));
    }
    return false;
}

} // namespace kolva::ui
