#pragma once
#include <exception>

namespace kolva::rtl {

// The silent abort: abandons the current action without any message.
// Raised after a validation message was already shown to the user; the slot
// guard swallows it, and a before-event that raises it cancels the action.
class SilentAbort : public std::exception {
public:
    ~SilentAbort() override;
    const char *what() const noexcept override;
};

} // namespace kolva::rtl
