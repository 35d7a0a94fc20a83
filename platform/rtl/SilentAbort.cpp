#include "platform/rtl/SilentAbort.h"

namespace kolva::rtl {

// Out of line so the type's identity lives in this library only and a
// silent abort raised in the module is caught as such by the host.
SilentAbort::~SilentAbort() = default;

const char *SilentAbort::what() const noexcept { return "Operation aborted"; }

} // namespace kolva::rtl
