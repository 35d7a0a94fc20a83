#pragma once
#include "host/kolvaexp.h"

#include <QStringList>
#include <functional>

namespace kolva::hostapp {

// The "purchases" verb: opens the direct purchase order list on the
// module's own connection, made with the login data the host passed to the
// module (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY), as the export
// order's purchase tab does. With --export-order N it lists the purchase
// orders of that export order.
// The list runs in the loaded module, reached through `entry`.
// A bad argument or batch mode raises UsageError; a module without its
// connection raises std::runtime_error.
int runPurchasesVerb(const QStringList &args, bool batch, const std::function<HostPurchasesProc()> &entry);

} // namespace kolva::hostapp
