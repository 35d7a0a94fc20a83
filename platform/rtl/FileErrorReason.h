#pragma once
#include <QString>

namespace kolva::rtl {

// Why a call on a file or a folder failed, in words a person reads ("não há
// espaço livre no disco") instead of the system's English; `error` is the
// call's errno.
QString fileErrorReason(int error);

} // namespace kolva::rtl
