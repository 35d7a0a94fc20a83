#pragma once
#include <QStringList>

namespace kolva::hostapp {

// The "purchases" verb: opens the direct purchase order list on the
// module's own connection, made with the login data the host passed to the
// module (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY), as the export
// order's purchase tab does. With --export-order N it lists the purchase
// orders of that export order.
// A bad argument or batch mode raises UsageError; a module without its
// connection raises std::runtime_error.
int runPurchasesVerb(const QStringList &args, bool batch);

} // namespace kolva::hostapp
